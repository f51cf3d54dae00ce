/*
 * Serves topics out of the plan's XML. Lookups, adds and saves go through the shared m_items, and
 * the topic they yield passes through setCurrent, which makes it the one topic wired to the store.
 * While it is current, its signals for reading and writing children are answered; a topic from an
 * earlier lookup loses that once another takes its place. Init names the section and item
 * elements, so it comes before the lookups.
 */
#include "WXN8_PlanData/store/XMLTopics.h"

#include "WXN8_PlanData/items/ItemChildrenText.h"
#include "WXN8_PlanData/items/TopicItem.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLTopics::XMLTopics()
{
    // The topic is already wired and holds its picture folder when newItem hands it back.
    answerNewObjects([this] { return newItem(); });
    stampSavesAsStoreSays();
}

XMLTopics::~XMLTopics()
{
    // A caller may still hold the topic through its shared pointer, and the connected handlers
    // capture this collection, so they are cut before it goes.
    setCurrent(nullptr);
}

void XMLTopics::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindItems(oData, oXMLDocumentElement, PlanType, u"//topics"_s, u"topics"_s, u"topicitem"_s);
    startItems();
}

std::shared_ptr<IXMLObjectLoad> XMLTopics::newItem()
{
    auto topic = std::make_shared<TopicItem>();
    topic->setPictureFolder(m_pictureFolder);
    return setCurrent(topic);
}

// A null item, or one that is not a TopicItem, casts to null and leaves the collection with no
// current topic.
std::shared_ptr<TopicItem> XMLTopics::setCurrent(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto topic = std::dynamic_pointer_cast<TopicItem>(item);
    // Connecting the same topic again would answer each of its signals twice.
    if (topic == m_currItem)
        return topic;
    // Cuts just the connections that end at m_items; those made by other receivers stay.
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem = topic;
    if (!m_currItem)
        return topic;
    QObject::connect(m_currItem.get(),
                     &TopicItem::SerializeChildren,
                     &m_items,
                     [this](const QString& TopicID, QString& sXML, qint16 Level) {
                         // Reads m_currItem when the signal arrives, which is the sender, since a
                         // replaced topic is disconnected first.
                         sXML = ItemChildrenText::answerSerialize(m_store, m_currItem.get(), TopicID, Level);
                     });
    QObject::connect(
        m_currItem.get(), &TopicItem::DerializeChildren, &m_items, [this](const QString& TopicID, const QString& sXML) {
            ItemChildrenText::answerDeserialize(m_store, m_currItem.get(), TopicID, sXML, true);
        });
    return topic;
}

std::shared_ptr<TopicItem>
XMLTopics::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships)
{
    markDirty();
    const std::shared_ptr<TopicItem> item = setCurrent(m_items.AddNew(Key, 0));
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The relationship needs the ID of the finished item, so it follows AddNew; the notice comes
    // last, when the topic has its place.
    setRelationship(nodeTopic, item->ID(), ParentKey, Order, RemoveRelationships);
    afterItemChange(item, u"add"_s);
    return item;
}

std::shared_ptr<TopicItem> XMLTopics::Item(const QVariant& Key)
{
    return setCurrent(m_items.Item(Key));
}

std::shared_ptr<TopicItem> XMLTopics::ItemByIndex(qint32 Index)
{
    return setCurrent(m_items.ItemByIndex(Index));
}

std::shared_ptr<TopicItem> XMLTopics::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return setCurrent(m_items.ItemByPropertyValue(prop, propvalue));
}

qint32 XMLTopics::Count()
{
    return m_items.Count();
}

void XMLTopics::Remove(const QVariant& Key)
{
    removeWithNotice(Key);
}

void XMLTopics::RemoveAllData()
{
    markDirty();
    // Fetching through ItemByIndex makes the topic current, and so wired, before it is removed.
    removeItemsFromLast([this](qint32 n) { return ItemByIndex(n); });
}

QVariant XMLTopics::NewEnum()
{
    return QVariant();
}

std::shared_ptr<LinkObject> XMLTopics::Link()
{
    return nullptr;
}

void XMLTopics::setLink(const std::shared_ptr<LinkObject>& /*value*/) {}

void XMLTopics::Save(std::shared_ptr<TopicItem>& Item)
{
    markDirty();
    // The topic may have lost its handlers to a later lookup; making it current again lets it get
    // answers while it is written.
    setCurrent(Item);
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_items.Save(Item->ID(), Item);
    afterItemChange(Item, u"save"_s);
}

QString XMLTopics::Serialize(qint32 SerializeOptions, qint16 Level)
{
    return sectionText(u"topics"_s, Level, OnItemError::Raise, true, [&](qint32 index) {
        // ItemByIndex also wires the topic, so its request for children is answered during
        // Serialize below.
        const std::shared_ptr<TopicItem> item = ItemByIndex(index);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        return item->Serialize(SerializeOptions, qint16(Level + 1), u"topicitem"_s);
    });
}

DeserXMLStatus XMLTopics::Deserialize(const QVariant& SerialData)
{
    loadItems(SerialData, true, [this](const XmlNode& element) {
        // Add comes first because it makes the topic current: the children found by Deserialize
        // are then passed to the store. Save follows to write the filled topic.
        std::shared_ptr<TopicItem> item = Add(element.attribute(u"id"_s), QString(), QString(), false);
        item->Deserialize(QVariant::fromValue(element));
        Save(item);
    });
    return dxmlFailed;
}

void XMLTopics::Requery() {}

QString XMLTopics::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

} // namespace WXN8_PlanData
