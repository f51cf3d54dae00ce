/*
 * Moves one item between an XML element and its members. Deserialize keeps the parsed element in
 * m_xmlObject and passes each child element to readChild; Serialize writes the members out line by
 * line, then takes the blob markup from the kept element, since no member holds it. Blobs() builds
 * its collection over that same element, so reading a new element drops the cached collection.
 * Child items, and blobs when no element is held, are exchanged with the item's holder through
 * signals.
 */
#include "WXN8_PlanData/PlanStringItem.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/ItemXmlText.h"
#include "WXN8_PlanData/MyChildren.h"
#include "WXN8_PlanData/PlanPictureFolder.h"
#include "WXN8_PlanData/XMLBlobs.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlEscape.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

const QString kNewLine = u"\r\n"_s;

} // namespace

PlanStringItem::PlanStringItem(QObject* parent) : QObject(parent) {}

PlanStringItem::~PlanStringItem()
{
    // The collection was initialised over m_xmlObject, so it is let go before the element.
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
    // Blobs() uses this name for the empty element it creates when none is held.
    m_rootName = RootTagName;
    const qint16 inner = qint16(Level + 1);
    const QString tabs = Helper::Indent(inner);
    // A plan component is written under a fresh id, while m_id itself stays as it was.
    const QString id = (SerializeOptions & sxmlPlanComponent) ? Helper::NewItemID() : m_id;
    // The value keeps its own "]]&gt;" form, which readers of this element expect and undo.
    QString value = m_value;
    // A CDATA section ends at the first "]]>", so the value may not contain one: "a]]>b" is
    // written as "a]]&gt;b", and readChild turns it back.
    value.replace(u"]]>"_s, u"]]&gt;"_s);
    QString text = Helper::Indent(Level) + u'<' + RootTagName + u" id=\""_s +
                   platform::xml::escapeAttribute(id) + u"\">"_s;
    text += kNewLine + tabs + u"<title>"_s + ItemXmlText::cdata(m_title) + u"</title>"_s;
    text += kNewLine + tabs + u"<customtitle>"_s + Helper::BoolToText(m_isCustomTitle) + u"</customtitle>"_s;
    text += kNewLine + tabs + u"<type>"_s + QString::number(m_typeId) + u"</type>"_s;
    text += kNewLine + tabs + u"<lastmodified>"_s + ItemXmlText::dateText(m_lastModified) + u"</lastmodified>"_s;
    text += kNewLine + tabs + u"<lastmodifiedby>"_s + platform::xml::escapeText(m_lastModifiedBy) +
            u"</lastmodifiedby>"_s;
    text += kNewLine + tabs + u"<value><![CDATA["_s + value + u"]]></value>"_s;
    text += kNewLine + tabs + u"<notes>"_s + ItemXmlText::cdata(m_notes) + u"</notes>"_s;
    text += kNewLine + tabs + u"<useradded>"_s + Helper::BoolToText(m_isAddedByUser) + u"</useradded>"_s;
    text += kNewLine + tabs + u"<importcomponent>"_s + Helper::BoolToText(m_isImportComponent) +
            u"</importcomponent>"_s;
    text += kNewLine + tabs + u"<pagebreak>"_s + Helper::BoolToText(m_printPageBreak) + u"</pagebreak>"_s;
    text += serializeBlobs(Level);
    if (SerializeOptions & sxmlIncludeChildren) {
        QString children;
        // The slot fills children through the reference and the text is used on the next line, so
        // the connection must be direct; a queued slot would answer too late.
        emit SerializeChildren(m_id, children, inner);
        if (!children.isEmpty())
            text += kNewLine + children;
    }
    text += kNewLine + Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
    return text;
}

QString PlanStringItem::serializeBlobs(qint16 Level)
{
    try {
        // Without a kept element the holder is asked for the markup, and its answer is used as it
        // comes, with no line break or indent added here.
        if (m_xmlObject.isNull()) {
            QString other;
            emit SerializeOther(other, qint16(Level + 2));
            return other;
        }
        const QString markup = ItemXmlText::blobsMarkup(m_xmlObject);
        return markup.isEmpty() ? QString() : kNewLine + Helper::Indent(qint16(Level + 1)) + markup;
    } catch (...) {
        // A failure costs only the blobs; Serialize still closes the element around the other
        // fields.
        return QString();
    }
}

void PlanStringItem::Deserialize(const QVariant& SerialData)
{
    // The kept element is replaced even when nothing could be read; the other members then keep
    // their former values.
    m_xmlObject = Helper::GetXMLElement(SerialData, QString());
    m_blobs.reset();
    if (m_xmlObject.isNull())
        return;
    // The id is read before the children because readChild sends m_id along with
    // DerializeChildren.
    if (m_xmlObject.hasAttribute(u"id"_s))
        m_id = m_xmlObject.attribute(u"id"_s);
    bool rebuild = false;
    for (XmlNode child = m_xmlObject.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // A child that throws is skipped, so one bad field does not stop those after it.
        try {
            readChild(child, rebuild);
        } catch (...) {
        }
    }
    if (rebuild) {
        try {
            // The converted images came from a nested layout, so the element is written afresh
            // from the members and parsed again. If this throws, the element stays as readChild
            // left it.
            m_xmlObject = ItemXmlText::parsedElement(Serialize(sxmlDefault, 1, u"planstringitem"_s));
        } catch (...) {
        }
    }
}

void PlanStringItem::readChild(const XmlNode& child, bool& rebuild)
{
    const QString name = child.nodeName();
    if (name == u"title"_s) {
        m_title = child.text();
    } else if (name == u"customtitle"_s) {
        m_isCustomTitle = Helper::TextToBool(child.text());
    } else if (name == u"type"_s) {
        bool ok = false;
        // toShort rejects text that is no number or does not fit: "40000" is above 32767, so ok is
        // false and m_typeId keeps its value.
        const qint16 type = child.text().trimmed().toShort(&ok);
        if (ok)
            m_typeId = type;
    } else if (name == u"value"_s || name == u"body"_s) {
        // Only the writer's own escape is undone, so HTML holding "&lt;" as text reads back unchanged.
        QString value = child.text();
        value.replace(u"]]&gt;"_s, u"]]>"_s);
        m_value = value;
    } else if (name == u"notes"_s) {
        m_notes = child.text();
    } else if (name == u"lastmodified"_s) {
        com::Date date;
        if (ItemXmlText::readDate(child.text(), &date))
            m_lastModified = date;
    } else if (name == u"lastmodifiedby"_s) {
        m_lastModifiedBy = child.text();
    } else if (name == u"useradded"_s) {
        m_isAddedByUser = Helper::TextToBool(child.text());
    } else if (name == u"importcomponent"_s) {
        m_isImportComponent = Helper::TextToBool(child.text());
    } else if (name == u"pagebreak"_s) {
        m_printPageBreak = Helper::TextToBool(child.text());
    } else if (name == u"children"_s) {
        emit DerializeChildren(m_id, child.xml());
    } else if (name == u"content"_s) {
        // This layout nests the text one level deeper. It sets the same member as a value or body
        // child, so whichever comes later in the element wins.
        const XmlNode text = child.selectSingleNode(u"./text"_s);
        if (!text.isNull())
            m_value = text.text();
        const XmlNode images = child.selectSingleNode(u"./embeddedimages"_s);
        if (!images.isNull()) {
            if (!Blobs())
                return;
            ItemXmlText::convertEmbeddedImages(m_xmlObject, images);
            // The cached collection was built before the conversion, and Deserialize is about to
            // replace the element; the next Blobs() call must bind to the new one.
            m_blobs.reset();
            rebuild = true;
        }
    }
}

std::shared_ptr<IcolBlobs> PlanStringItem::Blobs()
{
    if (!m_blobs) {
        if (m_xmlObject.isNull())
            m_xmlObject = ItemXmlText::parsedElement(u'<' + m_rootName + u"/>"_s);
        auto blobs = std::make_shared<XMLBlobs>();
        blobs->setPictureFolder(m_pictureFolder);
        blobs->Init(nullptr, m_xmlObject, 103, QString());
        m_blobs = blobs;
    }
    return m_blobs;
}

void PlanStringItem::setXMLObject(const QVariant& value)
{
    // Swaps the kept element only; title, value and the other members change only through
    // Deserialize or their own setters.
    m_xmlObject = ItemXmlText::elementValue(value);
}

QString PlanStringItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"planstringitem"_s);
}

std::shared_ptr<QObject> PlanStringItem::Myself()
{
    // Needs the item to be owned by a shared_ptr already; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    return shared_from_this();
}

} // namespace WXN8_PlanData
