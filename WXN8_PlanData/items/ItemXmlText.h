#pragma once

#include "platform/com/Date.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace WXN8_PlanData {
class IcolBlobs;
class OtherProperties;
class PlanPictureFolder;
} // namespace WXN8_PlanData

/** Text pieces shared by the page items' element writers and readers. */
namespace WXN8_PlanData::ItemXmlText {

/** Where an item keeps the children that item elements share; a null field leaves that child unread. */
struct CommonFields
{
    QString* title = nullptr;
    bool* isCustomTitle = nullptr;
    QString* notes = nullptr;
    com::Date* lastModified = nullptr;
    QString* lastModifiedBy = nullptr;
    bool* isAddedByUser = nullptr;
    bool* isImportComponent = nullptr;
    bool* printPageBreak = nullptr;
    std::shared_ptr<OtherProperties>* otherProperty = nullptr;
};

/** Reads the child into its field; false when it is none of the shared children the fields ask for. */
bool readCommonChild(const platform::xml::XmlNode& child, const CommonFields& fields);
/** Takes the element's `id` when it has one, then hands each child element to `read`; a failing child is skipped. */
void readChildElements(const platform::xml::XmlNode& element,
                       QString* id,
                       const std::function<void(const platform::xml::XmlNode&)>& read);
/**
 * As readChildElements, for items whose publish pictures turn into attachments: a child that set `rebuild`
 * makes the item's own text, from `serialize`, replace `element` once all are read.
 */
void readChildElementsAndRebuild(platform::xml::XmlNode& element,
                                 QString* id,
                                 const std::function<void(const platform::xml::XmlNode&, bool&)>& read,
                                 const std::function<QString()>& serialize);
/** A publish `content` child: its `text` goes to `text`; returns its `embeddedimages` (null when none). */
platform::xml::XmlNode readContent(const platform::xml::XmlNode& content, QString* text);

/** `Level` tabs and `<name id="id">`. */
QString startTag(qint16 Level, const QString& name, const QString& id);
/** A line break, `Level` tabs and `</name>`. */
QString endTag(qint16 Level, const QString& name);
/** A line break, the tabs and `<tag>value</tag>`. */
QString line(const QString& tabs, const QString& tag, const QString& value);
/** The `notes`, `useradded`, `importcomponent` and `pagebreak` lines. */
QString notesAndFlagLines(
    const QString& tabs, const QString& notes, bool isAddedByUser, bool isImportComponent, bool printPageBreak);
/** The `value` line: the text in one CDATA section, each "]]>" written as "]]&gt;". */
QString valueLine(const QString& tabs, const QString& value);
/** A read `value`: only the writer's "]]&gt;" is turned back, any other entity text stays as it is. */
QString valueFromText(const QString& text);
/**
 * The `otherproperties` lines at `Level` + 1: an empty element when `empty`, else the properties when there are
 * any; a failing write gives "".
 */
QString otherPropertiesText(const std::shared_ptr<OtherProperties>& properties,
                            qint32 SerializeOptions,
                            qint16 Level,
                            bool empty);
/** The element's `blobs` child on its own line at `Level` + 1, or "" when there is none. */
QString blobsLine(const platform::xml::XmlNode& element, qint16 Level);
/**
 * An item's attachments: a blob collection bound to the `blobs` child of the element (added when missing),
 * the element first made as an empty `<rootTag/>` when there is none.
 */
std::shared_ptr<IcolBlobs>
attachments(platform::xml::XmlNode& element, const QString& rootTag, const std::shared_ptr<PlanPictureFolder>& folder);

/** "<![CDATA[text]]>", the section split around every "]]>" so that any text reads back unchanged. */
QString cdata(const QString& text);
/** A last-modified date as written: the en-US short date and long time ("12:00:00 AM" for the zero date). */
QString dateText(com::Date value);
/** Reads a written date (en-US first, then the user's regional form); false when it is no date. */
bool readDate(const QString& text, com::Date* out);
/**
 * Replaces the `blobs` child of the element by a copy of a publish `embeddedimages` list, each `image` becoming
 * a `blobitem` with the same attributes and typed content. Appends `blobs` when the element has none.
 */
void convertEmbeddedImages(platform::xml::XmlNode element, const platform::xml::XmlNode& embeddedImages);
/** The root element of the text parsed as its own document; null when the text is not well-formed. */
platform::xml::XmlNode parsedElement(const QString& text);
/** The element a variant holds; a null node for Empty or Null; raises a type mismatch for anything else. */
platform::xml::XmlNode elementValue(const QVariant& value);
/** Markup of the element's `blobs` child, or "" when there is none. */
QString blobsMarkup(const platform::xml::XmlNode& element);

} // namespace WXN8_PlanData::ItemXmlText
