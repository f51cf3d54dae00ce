/*
 * Reads and writes the XML pieces that plan items have in common. For reading, readChildElements
 * walks an item's element and hands each child element to a callback, which can pass it to
 * readCommonChild to fill the item's fields. For writing, small functions return lines that the
 * item joins into its own text. Attachments stay in the element's blobs child, which is copied out
 * as markup, wrapped in a collection or built from older embedded images. Reading an item and
 * writing its other properties log a ComError and carry on, so one bad part does not lose the
 * rest.
 */
#include "WXN8_PlanData/items/ItemXmlText.h"

#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/store/XMLBlobs.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

#include <QtCore/QLocale>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData::ItemXmlText {

namespace {

const QString kNewLine = u"\r\n"_s;
const QString kCdataEnd = u"]]>"_s;
const QString kCdataEndWritten = u"]]&gt;"_s;

bool readFlag(const XmlNode& child, bool* field)
{
    *field = Helper::TextToBool(child.text());
    return true;
}

bool readText(const XmlNode& child, QString* field)
{
    *field = child.text();
    return true;
}

} // namespace

// A null pointer in the fields means the item does not take that child. The name then matches
// nothing and false is returned, which leaves the child to the caller. True means the name was
// recognised, not that the value was readable.
bool readCommonChild(const XmlNode& child, const CommonFields& fields)
{
    const QString name = child.nodeName();
    if (name == u"title"_s && fields.title)
        return readText(child, fields.title);
    if (name == u"customtitle"_s && fields.isCustomTitle)
        return readFlag(child, fields.isCustomTitle);
    if (name == u"notes"_s && fields.notes)
        return readText(child, fields.notes);
    if (name == u"lastmodified"_s && fields.lastModified) {
        // Read into a local first, so an unreadable date leaves the item's former one in place.
        com::Date date;
        if (readDate(child.text(), &date))
            *fields.lastModified = date;
        return true;
    }
    if (name == u"lastmodifiedby"_s && fields.lastModifiedBy)
        return readText(child, fields.lastModifiedBy);
    if (name == u"useradded"_s && fields.isAddedByUser)
        return readFlag(child, fields.isAddedByUser);
    if (name == u"importcomponent"_s && fields.isImportComponent)
        return readFlag(child, fields.isImportComponent);
    if (name == u"pagebreak"_s && fields.printPageBreak)
        return readFlag(child, fields.printPageBreak);
    if (name == u"otherproperties"_s && fields.otherProperty) {
        // The new object replaces the item's only after it has been read; if Deserialize raises,
        // the old properties remain.
        auto properties = std::make_shared<OtherProperties>();
        properties->Deserialize(QVariant::fromValue(child));
        *fields.otherProperty = properties;
        return true;
    }
    return false;
}

void readChildElements(const XmlNode& element, QString* id, const std::function<void(const XmlNode&)>& read)
{
    if (element.hasAttribute(u"id"_s))
        *id = element.attribute(u"id"_s);
    // The next sibling is taken after the callback has run, so the callback must not detach or
    // move the child it is given, or the walk loses its place.
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // The try sits inside the loop so that a failing child is skipped and its later siblings
        // are still read.
        try {
            read(child);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"readChildElements"_s);
        }
    }
}

void readChildElementsAndRebuild(XmlNode& element,
                                 QString* id,
                                 const std::function<void(const XmlNode&, bool&)>& read,
                                 const std::function<QString()>& serialize)
{
    // One flag serves all children: a callback should set it to true and not clear it, or it would
    // cancel the request of an earlier child.
    bool rebuild = false;
    readChildElements(element, id, [&](const XmlNode& child) { read(child, rebuild); });
    if (!rebuild)
        return;
    try {
        // Runs after the whole walk because serialize writes the item's fields, which are complete
        // only then. If serialize raises, the element that was read stays in use.
        element = parsedElement(serialize());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"readChildElementsAndRebuild"_s);
    }
}

XmlNode readContent(const XmlNode& content, QString* text)
{
    const XmlNode textNode = content.selectSingleNode(u"./text"_s);
    // A content element without a text child leaves the caller's text as it was. The returned node
    // is null when there are no embedded images.
    if (!textNode.isNull())
        *text = textNode.text();
    return content.selectSingleNode(u"./embeddedimages"_s);
}

QString startTag(qint16 Level, const QString& name, const QString& id)
{
    // The id is escaped, the name is not, so the name must already be a valid tag. No line break
    // comes first here, unlike in endTag and line, so the caller places the opening tag.
    return Helper::Indent(Level) + u'<' + name + u" id=\""_s + platform::xml::escapeAttribute(id) + u"\">"_s;
}

QString endTag(qint16 Level, const QString& name)
{
    return kNewLine + Helper::Indent(Level) + u"</"_s + name + u'>';
}

QString line(const QString& tabs, const QString& tag, const QString& value)
{
    // The value goes in as markup without escaping. Free text has to be wrapped by cdata or
    // escaped before it gets here.
    return kNewLine + tabs + u'<' + tag + u'>' + value + u"</"_s + tag + u'>';
}

QString notesAndFlagLines(
    const QString& tabs, const QString& notes, bool isAddedByUser, bool isImportComponent, bool printPageBreak)
{
    return line(tabs, u"notes"_s, cdata(notes)) + line(tabs, u"useradded"_s, Helper::BoolToText(isAddedByUser)) +
           line(tabs, u"importcomponent"_s, Helper::BoolToText(isImportComponent)) +
           line(tabs, u"pagebreak"_s, Helper::BoolToText(printPageBreak));
}

QString valueLine(const QString& tabs, const QString& value)
{
    QString body = value;
    // An end mark within the value would close the CDATA section early, so "a]]>b" is stored as
    // "a]]&gt;b". A parser does not decode entities inside CDATA, hence valueFromText has to turn
    // the mark back. Change the two together.
    body.replace(kCdataEnd, kCdataEndWritten);
    return line(tabs, u"value"_s, u"<![CDATA["_s + body + kCdataEnd);
}

QString valueFromText(const QString& text)
{
    QString value = text;
    value.replace(kCdataEndWritten, kCdataEnd);
    return value;
}

QString otherPropertiesText(const std::shared_ptr<OtherProperties>& properties,
                            qint32 SerializeOptions,
                            qint16 Level,
                            bool empty)
{
    const qint16 inner = qint16(Level + 1);
    // The empty flag wins over the properties given, so existing ones are not written. Without the
    // flag, a null pointer leaves the element out altogether.
    if (empty)
        return kNewLine + Helper::Indent(inner) + u"<otherproperties/>"_s;
    if (!properties)
        return QString();
    try {
        return properties->Serialize(SerializeOptions, inner, u"otherproperties"_s);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"otherPropertiesText"_s);
        return QString();
    }
}

QString blobsLine(const XmlNode& element, qint16 Level)
{
    const QString blobs = blobsMarkup(element);
    // No blobs child means no line at all, not a blank one.
    return blobs.isEmpty() ? QString() : kNewLine + Helper::Indent(qint16(Level + 1)) + blobs;
}

std::shared_ptr<IcolBlobs>
attachments(XmlNode& element, const QString& rootTag, const std::shared_ptr<PlanPictureFolder>& folder)
{
    // The caller's own node is filled in, so the item and the collection work on the same element
    // and blobsMarkup on it later finds what the collection put there.
    if (element.isNull())
        element = parsedElement(u'<' + rootTag + u"/>"_s);
    auto blobs = std::make_shared<XMLBlobs>();
    blobs->setPictureFolder(folder);
    blobs->Init(nullptr, element, 103, QString());
    return blobs;
}

QString cdata(const QString& text)
{
    QString body = text;
    // Splits the end mark over two CDATA sections: "a]]>b" becomes one section ending in "a]]" and
    // a second starting with ">b". A parser joins them again, so unlike valueLine this needs no
    // step on reading.
    body.replace(u"]]>"_s, u"]]]]><![CDATA[>"_s);
    return u"<![CDATA["_s + body + u"]]>"_s;
}

QString dateText(com::Date value)
{
    return com::dateText(value, com::invariantLocale());
}

bool readDate(const QString& text, com::Date* out)
{
    return com::readDate(text, QLocale(), out);
}

XmlNode elementValue(const QVariant& value)
{
    // An absent value is allowed and gives a null node. A value of another type, or a node that is
    // not an element, raises a type mismatch.
    if (!value.isValid() || value.isNull())
        return XmlNode();
    if (value.metaType() != QMetaType::fromType<XmlNode>())
        com::raise(com::ComError::TypeMismatch);
    const XmlNode node = value.value<XmlNode>();
    if (!node.isNull() && !node.isElement())
        com::raise(com::ComError::TypeMismatch);
    return node;
}

XmlNode parsedElement(const QString& text)
{
    platform::xml::XmlDocument document;
    // Text that does not parse gives a null node instead of an error, so callers have to test for
    // it.
    if (!document.loadXML(text))
        return XmlNode();
    return document.documentElement();
}

void convertEmbeddedImages(XmlNode element, const XmlNode& embeddedImages)
{
    // The new nodes are made by the element's own document so that they can be attached to it. The
    // element parameter is a handle, so the caller's tree changes although it is passed by value.
    const platform::xml::XmlDocument document = element.ownerDocument();
    XmlNode blobs = document.createElement(u"blobs"_s);
    for (XmlNode image = embeddedImages.firstChild(); !image.isNull(); image = image.nextSibling()) {
        if (!image.isElement())
            continue;
        // Only image is renamed; a child with another name keeps it.
        XmlNode blob = document.createElement(image.nodeName() == u"image"_s ? u"blobitem"_s : image.nodeName());
        if (image.hasAttribute(u"id"_s))
            blob.setAttribute(u"id"_s, image.attribute(u"id"_s));
        if (image.hasAttribute(u"extension"_s))
            blob.setAttribute(u"extension"_s, image.attribute(u"extension"_s));
        if (image.dataType().isNull()) {
            blob.setText(image.text());
        } else {
            // The type is set before the value, since it decides how the value is written as text.
            blob.setDataType(image.dataType());
            blob.setNodeTypedValue(image.nodeTypedValue());
        }
        blobs.appendChild(blob);
    }
    // Existing blobs are replaced, not merged, even when there were no images to convert.
    const XmlNode old = element.selectSingleNode(u"./blobs"_s);
    if (old.isNull())
        element.appendChild(blobs);
    else
        element.replaceChild(blobs, old);
}

QString blobsMarkup(const XmlNode& element)
{
    if (element.isNull())
        return QString();
    const XmlNode blobs = element.selectSingleNode(u"./blobs"_s);
    return blobs.isNull() ? QString() : blobs.xml();
}

} // namespace WXN8_PlanData::ItemXmlText
