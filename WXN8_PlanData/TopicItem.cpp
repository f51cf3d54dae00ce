/*
 * Reads a topic from XML into members and writes it back. Deserialize keeps the source element in
 * m_xmlObject and lets readChild fill one member per child; Serialize writes the members, then the
 * blob markup of the kept element, then the children supplied by a signal. Option flags decide
 * whether the topic's content, its children and its own id go out. Blobs() and the writer share
 * the kept element, so the cached collection is dropped when another element is read.
 */
#include "WXN8_PlanData/TopicItem.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/ItemXmlText.h"
#include "WXN8_PlanData/OtherProperties.h"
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

TopicItem::TopicItem(QObject* parent) : QObject(parent) {}

TopicItem::~TopicItem()
{
    // Released ahead of the element it was initialised over.
    m_blobs.reset();
    m_xmlObject = XmlNode();
}

std::shared_ptr<OtherProperties> TopicItem::OtherProperty()
{
    // Creating the object here has an effect on output: from then on Serialize also asks it for
    // its text, where a null pointer is passed over.
    if (!m_otherProperty)
        m_otherProperty = std::make_shared<OtherProperties>();
    return m_otherProperty;
}

QVariant TopicItem::otherPropertyObject()
{
    // The variant holds a shared_ptr<QObject>, so callers must take out exactly that type and cast
    // from there.
    return QVariant::fromValue(std::static_pointer_cast<QObject>(OtherProperty()));
}

QString TopicItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    const qint16 inner = qint16(Level + 1);
    const QString tabs = Helper::Indent(inner);
    // Plan components get a new id in the text only. The same local id goes to SerializeChildren
    // below, so the children are asked for under the id that was written.
    const QString id = (SerializeOptions & sxmlPlanComponent) ? Helper::NewItemID() : m_id;
    QString text = Helper::Indent(Level) + u'<' + RootTagName + u" id=\""_s +
                   platform::xml::escapeAttribute(id) + u"\">"_s;
    text += kNewLine + tabs + u"<title>"_s + ItemXmlText::cdata(Helper::TrimNull(m_title)) + u"</title>"_s;
    text += kNewLine + tabs + u"<customtitle>"_s + Helper::BoolToText(m_isCustomTitle) + u"</customtitle>"_s;
    // Leaves the tag in place but empty; serializeBlobs tests the same flag, so text and
    // attachments are left out together.
    if (SerializeOptions & sxmlExcludeTopicContent)
        text += kNewLine + tabs + u"<text/>"_s;
    else
        text += kNewLine + tabs + u"<text>"_s + ItemXmlText::cdata(m_text) + u"</text>"_s;
    // The whole right side is built before it is appended, so a date that throws leaves out this
    // line and no half-written tag.
    try {
        text += kNewLine + tabs + u"<lastmodified>"_s + ItemXmlText::dateText(m_lastModified) + u"</lastmodified>"_s;
    } catch (...) {
    }
    text += kNewLine + tabs + u"<notes>"_s + ItemXmlText::cdata(m_notes) + u"</notes>"_s;
    text += kNewLine + tabs + u"<useradded>"_s + Helper::BoolToText(m_isAddedByUser) + u"</useradded>"_s;
    text += kNewLine + tabs + u"<importcomponent>"_s + Helper::BoolToText(m_isImportComponent) +
            u"</importcomponent>"_s;
    text += kNewLine + tabs + u"<pagebreak>"_s + Helper::BoolToText(m_printPageBreak) + u"</pagebreak>"_s;
    text += kNewLine + tabs + u"<deleted>"_s + Helper::BoolToText(m_isDeleted) + u"</deleted>"_s;
    // A component carries an empty element in place of the properties held here.
    if (SerializeOptions & sxmlPlanComponent) {
        text += kNewLine + tabs + u"<otherproperties/>"_s;
    } else if (m_otherProperty) {
        try {
            text += m_otherProperty->Serialize(SerializeOptions, inner, u"otherproperties"_s);
        } catch (...) {
        }
    }
    text += serializeBlobs(SerializeOptions, Level);
    if (SerializeOptions & sxmlIncludeChildren) {
        try {
            QString children;
            // Filled by reference during the emit, which calls for a directly connected slot.
            emit SerializeChildren(id, children, inner);
            if (!children.isEmpty())
                text += kNewLine + children;
        } catch (...) {
        }
    }
    text += kNewLine + Helper::Indent(Level) + u"</"_s + RootTagName + u'>';
    // XML does not allow a NUL character, and one could arrive in any field or from a slot, so the
    // finished text is stripped as a whole.
    text.remove(QChar(0));
    return text;
}

QString TopicItem::serializeBlobs(qint32 SerializeOptions, qint16 Level)
{
    if (SerializeOptions & sxmlExcludeTopicContent)
        return QString();
    try {
        // The kept element is the source of the markup; the holder is asked through the signal
        // only when there is none.
        if (m_xmlObject.isNull()) {
            QString other;
            emit SerializeOther(other, qint16(Level + 2));
            return other;
        }
        return ItemXmlText::blobsMarkup(m_xmlObject);
    } catch (...) {
        return QString();
    }
}

void TopicItem::Deserialize(const QVariant& SerialData)
{
    // Two root names are accepted: planitem is tried only when topicitem yields nothing.
    XmlNode element = Helper::GetXMLElement(SerialData, u"topicitem"_s);
    if (element.isNull())
        element = Helper::GetXMLElement(SerialData, u"planitem"_s);
    // Assigned even when null, so a failed read also drops the earlier element, while the text and
    // other members stay.
    m_xmlObject = element;
    m_blobs.reset();
    if (m_xmlObject.isNull())
        return;
    if (m_xmlObject.hasAttribute(u"id"_s))
        m_id = m_xmlObject.attribute(u"id"_s);
    bool rebuild = false;
    for (XmlNode child = m_xmlObject.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // Each child is guarded by itself, so a field that throws leaves the following ones
        // readable.
        try {
            readChild(child, rebuild);
        } catch (...) {
        }
    }
    if (rebuild) {
        try {
            // Runs after the loop because it replaces the element whose children the loop is
            // walking. On an exception the element keeps the state readChild gave it.
            m_xmlObject = ItemXmlText::parsedElement(Serialize(sxmlDefault, 1, u"topicitem"_s));
        } catch (...) {
        }
    }
}

void TopicItem::readChild(const XmlNode& child, bool& rebuild)
{
    const QString name = child.nodeName();
    if (name == u"title"_s) {
        m_title = child.text();
    } else if (name == u"text"_s || name == u"body"_s) {
        m_text = child.text();
    } else if (name == u"notes"_s) {
        m_notes = child.text();
    } else if (name == u"useradded"_s) {
        m_isAddedByUser = Helper::TextToBool(child.text());
    } else if (name == u"importcomponent"_s) {
        m_isImportComponent = Helper::TextToBool(child.text());
    } else if (name == u"pagebreak"_s) {
        m_printPageBreak = Helper::TextToBool(child.text());
    } else if (name == u"customtitle"_s) {
        m_isCustomTitle = Helper::TextToBool(child.text());
    } else if (name == u"deleted"_s) {
        m_isDeleted = Helper::TextToBool(child.text());
    } else if (name == u"lastmodified"_s) {
        com::Date date;
        // The member is touched only when the text could be read as a date, so bad text leaves the
        // former date.
        if (ItemXmlText::readDate(child.text(), &date))
            m_lastModified = date;
    } else if (name == u"otherproperties"_s) {
        auto properties = std::make_shared<OtherProperties>();
        // Stored before it is read: if Deserialize throws, the new object remains with whatever it
        // had taken in, and the earlier properties are gone.
        m_otherProperty = properties;
        properties->Deserialize(QVariant::fromValue(child));
    } else if (name == u"children"_s) {
        emit DerializeChildren(m_id, child.xml());
    } else if (name == u"content"_s) {
        // The nested layout fills the same member as a direct text or body child, so the later of
        // them in document order decides m_text.
        const XmlNode text = child.selectSingleNode(u"./text"_s);
        if (!text.isNull())
            m_text = text.text();
        const XmlNode images = child.selectSingleNode(u"./embeddedimages"_s);
        if (!images.isNull()) {
            if (!Blobs())
                return;
            ItemXmlText::convertEmbeddedImages(m_xmlObject, images);
            // Forces the next Blobs() call to build over the element that Deserialize parses after
            // the loop, not over the one just converted.
            m_blobs.reset();
            rebuild = true;
        }
    }
}

std::shared_ptr<IcolBlobs> TopicItem::Blobs()
{
    if (!m_blobs) {
        // An item that was never read gets an empty element, so there is something to attach blobs
        // to; from then on serializeBlobs uses it and no longer emits SerializeOther.
        if (m_xmlObject.isNull())
            m_xmlObject = ItemXmlText::parsedElement(u"<topicitem/>"_s);
        auto blobs = std::make_shared<XMLBlobs>();
        blobs->setPictureFolder(m_pictureFolder);
        blobs->Init(nullptr, m_xmlObject, 103, QString());
        m_blobs = blobs;
    }
    return m_blobs;
}

void TopicItem::setXMLObject(const QVariant& value)
{
    // Replaces the element without reading it, so the text and the other members are left alone.
    m_xmlObject = ItemXmlText::elementValue(value);
}

QString TopicItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"topicitem"_s);
}

std::shared_ptr<QObject> TopicItem::Myself()
{
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the item.
    return shared_from_this();
}

} // namespace WXN8_PlanData
