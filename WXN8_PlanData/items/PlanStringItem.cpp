/*
 * Converts one page item to and from its XML element, keeping the element it was read from beside
 * the plain fields. Deserialize stores the element and has readChild fill the fields child by
 * child. Serialize builds new text from the fields but takes the blobs from the stored element, or
 * from a listener of SerializeOther when there is no element. Blobs() binds a collection to that
 * same element on first use, which is why Deserialize drops the old collection when it takes a new
 * element.
 */
#include "WXN8_PlanData/items/PlanStringItem.h"

#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/MyChildren.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"
#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.PlanStringItem", PlanStringItem);

namespace {

const QString kPlanStringItemNewLine = u"\r\n"_s;

} // namespace

PlanStringItem::PlanStringItem(QObject* parent) : QObject(parent) {}

PlanStringItem::~PlanStringItem()
{
    // The collection is released before the element it is bound to.
    m_blobs.reset();
    m_xmlObject = XmlNode();
}

std::shared_ptr<MyChildren> PlanStringItem::Children()
{
    if (!m_children)
        m_children = std::make_shared<MyChildren>();
    return m_children;
}

QString PlanStringItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    // Remembered for Blobs(), which uses it as the tag when it has to create an element.
    m_rootName = RootTagName;
    const qint16 inner = qint16(Level + 1);
    const QString tabs = Helper::Indent(inner);
    // A plan component gets a new id in the text only. m_id stays as it was, and SerializeChildren
    // is still emitted with it, so a listener can find the children under the id it knows.
    const QString id = (SerializeOptions & sxmlPlanComponent) ? Helper::NewItemID() : m_id;
    QString text = ItemXmlText::startTag(Level, RootTagName, id);
    text += ItemXmlText::line(tabs, u"title"_s, ItemXmlText::cdata(m_title));
    text += ItemXmlText::line(tabs, u"customtitle"_s, Helper::BoolToText(m_isCustomTitle));
    text += ItemXmlText::line(tabs, u"type"_s, QString::number(m_typeId));
    text += ItemXmlText::line(tabs, u"lastmodified"_s, ItemXmlText::dateText(m_lastModified));
    text += ItemXmlText::line(tabs, u"lastmodifiedby"_s, platform::xml::escapeText(m_lastModifiedBy));
    // The value keeps its own "]]&gt;" form, which readers of this element expect and undo.
    text += ItemXmlText::valueLine(tabs, m_value);
    text += ItemXmlText::notesAndFlagLines(tabs, m_notes, m_isAddedByUser, m_isImportComponent, m_printPageBreak);
    text += serializeBlobs(Level);
    if (SerializeOptions & sxmlIncludeChildren) {
        QString children;
        emit SerializeChildren(m_id, children, inner);
        if (!children.isEmpty())
            text += kPlanStringItemNewLine + children;
    }
    text += ItemXmlText::endTag(Level, RootTagName);
    return text;
}

QString PlanStringItem::serializeBlobs(qint16 Level)
{
    try {
        // The two sources count levels differently: for Level 1, blobsLine writes at 2 by adding
        // one itself, while a SerializeOther listener is given 3.
        if (m_xmlObject.isNull()) {
            QString other;
            emit SerializeOther(other, qint16(Level + 2));
            return other;
        }
        return ItemXmlText::blobsLine(m_xmlObject, Level);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanStringItem::serializeBlobs"_s);
        return QString();
    }
}

void PlanStringItem::Deserialize(const QVariant& SerialData)
{
    m_xmlObject = Helper::GetXMLElement(SerialData, QString());
    m_blobs.reset();
    // Data without an element still clears the stored element and the blobs, but leaves the other
    // fields as they were.
    if (m_xmlObject.isNull())
        return;
    // The id is taken before the children are read, which readChild relies on when it emits
    // DerializeChildren with m_id. The element is passed by reference because a rebuild replaces
    // it with the text from the lambda.
    ItemXmlText::readChildElementsAndRebuild(
        m_xmlObject,
        &m_id,
        [this](const XmlNode& child, bool& rebuild) { readChild(child, rebuild); },
        [this] { return Serialize(sxmlDefault, 1, u"planstringitem"_s); });
}

void PlanStringItem::readChild(const XmlNode& child, bool& rebuild)
{
    const ItemXmlText::CommonFields common{.title = &m_title,
                                           .isCustomTitle = &m_isCustomTitle,
                                           .notes = &m_notes,
                                           .lastModified = &m_lastModified,
                                           .lastModifiedBy = &m_lastModifiedBy,
                                           .isAddedByUser = &m_isAddedByUser,
                                           .isImportComponent = &m_isImportComponent,
                                           .printPageBreak = &m_printPageBreak};
    if (ItemXmlText::readCommonChild(child, common))
        return;
    const QString name = child.nodeName();
    if (name == u"type"_s) {
        bool ok = false;
        // Text that is no number or is outside the qint16 range keeps the earlier type: " 7 "
        // gives 7, "40000" changes nothing.
        const qint16 type = child.text().trimmed().toShort(&ok);
        if (ok)
            m_typeId = type;
    } else if (name == u"value"_s || name == u"body"_s) {
        // Only the writer's own escape is undone, so HTML holding "&lt;" as text reads back unchanged.
        m_value = ItemXmlText::valueFromText(child.text());
    } else if (name == u"children"_s) {
        // The listener gets the child's whole markup; the item itself stores none of it.
        emit DerializeChildren(m_id, child.xml());
    } else if (name == u"content"_s) {
        const XmlNode images = ItemXmlText::readContent(child, &m_value);
        // Blobs() is called here for its side effect of making sure the element has a `blobs`
        // child. The conversion then replaces that child, so the collection bound to the old one
        // is dropped and the next Blobs() call binds to the new one.
        if (!images.isNull() && Blobs()) {
            ItemXmlText::convertEmbeddedImages(m_xmlObject, images);
            m_blobs.reset();
            rebuild = true;
        }
    }
}

std::shared_ptr<IcolBlobs> PlanStringItem::Blobs()
{
    // On an item without an element this creates one in m_xmlObject, so a later Serialize reads
    // the blobs from there and no longer emits SerializeOther.
    if (!m_blobs)
        m_blobs = ItemXmlText::attachments(m_xmlObject, m_rootName, m_pictureFolder);
    return m_blobs;
}

void PlanStringItem::setXMLObject(const QVariant& value)
{
    // Stores the node without reading the fields from it; that is left to Deserialize.
    m_xmlObject = ItemXmlText::elementValue(value);
}

QString PlanStringItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"planstringitem"_s);
}

std::shared_ptr<QObject> PlanStringItem::Myself()
{
    // Throws std::bad_weak_ptr when no shared_ptr owns the item.
    return shared_from_this();
}

} // namespace WXN8_PlanData
