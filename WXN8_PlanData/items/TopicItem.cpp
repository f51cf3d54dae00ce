/*
 * Converts a topic between its fields and its XML element. Loading keeps the source element and
 * passes its children to `readChild`; the topic's pictures are later bound to that same element.
 * Writing builds the text from the fields but takes the blobs markup from the kept element, or
 * asks a signal handler when there is none. Child topics also travel through signals, since the
 * topic does not hold them.
 */
#include "WXN8_PlanData/items/TopicItem.h"

#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"

#include "platform/com/ComError.h"
#include "platform/com/ClassRegistry.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.TopicItem", TopicItem);

namespace {

const QString kTopicItemNewLine = u"\r\n"_s;

} // namespace

TopicItem::TopicItem(QObject* parent) : QObject(parent) {}

TopicItem::~TopicItem()
{
    // Members are destroyed in reverse order of declaration, which would drop the element first;
    // the explicit reset releases the collection bound to it beforehand.
    m_blobs.reset();
    m_xmlObject = XmlNode();
}

std::shared_ptr<OtherProperties> TopicItem::OtherProperty()
{
    if (!m_otherProperty)
        m_otherProperty = std::make_shared<OtherProperties>();
    return m_otherProperty;
}

QVariant TopicItem::otherPropertyObject()
{
    return QVariant::fromValue(std::static_pointer_cast<QObject>(OtherProperty()));
}

QString TopicItem::Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName)
{
    const qint16 inner = qint16(Level + 1);
    const QString tabs = Helper::Indent(inner);
    const bool component = SerializeOptions & sxmlPlanComponent;
    // A plan component asks for a new id on each write, and `m_id` itself stays unchanged.
    const QString id = component ? Helper::NewItemID() : m_id;
    QString text = ItemXmlText::startTag(Level, RootTagName, id);
    text += ItemXmlText::line(tabs, u"title"_s, ItemXmlText::cdata(Helper::TrimNull(m_title)));
    text += ItemXmlText::line(tabs, u"customtitle"_s, Helper::BoolToText(m_isCustomTitle));
    if (SerializeOptions & sxmlExcludeTopicContent)
        text += kTopicItemNewLine + tabs + u"<text/>"_s;
    else
        text += ItemXmlText::line(tabs, u"text"_s, ItemXmlText::cdata(m_text));
    // A date that cannot be turned into text costs only this line; the rest of the element is
    // still written.
    try {
        text += ItemXmlText::line(tabs, u"lastmodified"_s, ItemXmlText::dateText(m_lastModified));
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TopicItem::Serialize"_s);
    }
    text += ItemXmlText::notesAndFlagLines(tabs, m_notes, m_isAddedByUser, m_isImportComponent, m_printPageBreak);
    text += ItemXmlText::line(tabs, u"deleted"_s, Helper::BoolToText(m_isDeleted));
    // Passes the field, not `OtherProperty()`, so writing does not create an empty collection.
    text += ItemXmlText::otherPropertiesText(m_otherProperty, SerializeOptions, Level, component);
    text += serializeBlobs(SerializeOptions, Level);
    if (SerializeOptions & sxmlIncludeChildren) {
        try {
            QString children;
            // The handler answers through `children`, so it must run directly within the emit;
            // `inner` is 2 for a topic at level 1.
            emit SerializeChildren(id, children, inner);
            if (!children.isEmpty())
                text += kTopicItemNewLine + children;
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"TopicItem::Serialize"_s);
        }
    }
    text += ItemXmlText::endTag(Level, RootTagName);
    text.remove(QChar(0));
    return text;
}

QString TopicItem::serializeBlobs(qint32 SerializeOptions, qint16 Level)
{
    if (SerializeOptions & sxmlExcludeTopicContent)
        return QString();
    try {
        // An element kept from loading wins over the signal, so handlers are asked only for topics
        // without one.
        if (m_xmlObject.isNull()) {
            QString other;
            emit SerializeOther(other, qint16(Level + 2));
            return other;
        }
        return ItemXmlText::blobsMarkup(m_xmlObject);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"TopicItem::serializeBlobs"_s);
        return QString();
    }
}

void TopicItem::Deserialize(const QVariant& SerialData)
{
    XmlNode element = Helper::GetXMLElement(SerialData, u"topicitem"_s);
    if (element.isNull())
        element = Helper::GetXMLElement(SerialData, u"planitem"_s);
    // Stored even when null: input without a matching element clears the old element and its
    // blobs, but leaves the other fields as they were.
    m_xmlObject = element;
    m_blobs.reset();
    if (m_xmlObject.isNull())
        return;
    // The first callback handles one child and may raise its rebuild flag; the second supplies the
    // topic's text as `topicitem`, even when the source was a `planitem`.
    ItemXmlText::readChildElementsAndRebuild(
        m_xmlObject,
        &m_id,
        [this](const XmlNode& child, bool& rebuild) { readChild(child, rebuild); },
        [this] { return Serialize(sxmlDefault, 1, u"topicitem"_s); });
}

void TopicItem::readChild(const XmlNode& child, bool& rebuild)
{
    const ItemXmlText::CommonFields common{.title = &m_title,
                                           .isCustomTitle = &m_isCustomTitle,
                                           .notes = &m_notes,
                                           .lastModified = &m_lastModified,
                                           .isAddedByUser = &m_isAddedByUser,
                                           .isImportComponent = &m_isImportComponent,
                                           .printPageBreak = &m_printPageBreak,
                                           .otherProperty = &m_otherProperty};
    if (ItemXmlText::readCommonChild(child, common))
        return;
    const QString name = child.nodeName();
    if (name == u"text"_s || name == u"body"_s) {
        m_text = child.text();
    } else if (name == u"deleted"_s) {
        m_isDeleted = Helper::TextToBool(child.text());
    } else if (name == u"children"_s) {
        emit DerializeChildren(m_id, child.xml());
    } else if (name == u"content"_s) {
        const XmlNode images = ItemXmlText::readContent(child, &m_text);
        // `Blobs()` is called for its effect too: it binds the collection, making a missing
        // `blobs` child, before the images are converted. The reset makes the next read bind
        // afresh to the converted element.
        if (!images.isNull() && Blobs()) {
            ItemXmlText::convertEmbeddedImages(m_xmlObject, images);
            m_blobs.reset();
            rebuild = true;
        }
    }
}

std::shared_ptr<IcolBlobs> TopicItem::Blobs()
{
    if (!m_blobs)
        m_blobs = ItemXmlText::attachments(m_xmlObject, u"topicitem"_s, m_pictureFolder);
    return m_blobs;
}

void TopicItem::setXMLObject(const QVariant& value)
{
    m_xmlObject = ItemXmlText::elementValue(value);
}

QString TopicItem::Serialize()
{
    return Serialize(sxmlDefault, 1, u"topicitem"_s);
}

std::shared_ptr<QObject> TopicItem::Myself()
{
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the topic.
    return shared_from_this();
}

} // namespace WXN8_PlanData
