/*
 * Keeps the plan's topics as `topicitem` elements under the `topics` section and ties them to the
 * relationships between items. One topic at a time is current, and just that one has its child
 * signals connected, so additions, lookups and saves pass through setCurrent. When a topic is
 * written or read, those signals lead to ItemChildrenText, which handles its children through the
 * store. Add, Save and Remove also report the change to the owning PlanData, when there is one.
 */
#include "WXN8_PlanData/XMLTopics.h"

#include "WXN8_PlanData/Helper.h"
#include "WXN8_PlanData/IData.h"
#include "WXN8_PlanData/IPlanProgressBar.h"
#include "WXN8_PlanData/IParentChild.h"
#include "WXN8_PlanData/ItemChildrenText.h"
#include "WXN8_PlanData/PlanData.h"
#include "WXN8_PlanData/PlanPictureFolder.h"
#include "WXN8_PlanData/TopicItem.h"
#include "WXN8_PlanData/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLTopics::XMLTopics()
{
    // A new topic gets its picture folder and becomes current before m_items receives it, so its
    // child signals are already connected when m_items starts to use it.
    QObject::connect(&m_items, &MovingCollectionXML::GetNewObject, &m_items, [this](auto& object) {
        auto topic = std::make_shared<TopicItem>();
        topic->setPictureFolder(m_pictureFolder);
        setCurrent(topic);
        object = topic;
    });
    // m_items leaves this choice to the store; without a store the answer is false.
    QObject::connect(&m_items, &MovingCollectionXML::UseAutoLastModified, &m_items, [this](bool& use) {
        use = m_store ? m_store->UseAutoLastModified() : false;
    });
}

XMLTopics::~XMLTopics()
{
    // Disconnects the handlers that capture this from the current topic, which a caller may still
    // hold.
    setCurrent(nullptr);
}

void XMLTopics::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    // Taken first, because the topic created below and those made later for m_items are given this
    // folder. A store that is not an XMLData leaves it unset.
    if (auto* store = dynamic_cast<XMLData*>(oData))
        m_pictureFolder = store->pictureFolder();
    auto first = std::make_shared<TopicItem>();
    first->setPictureFolder(m_pictureFolder);
    // Must come before InitNewItem, which is handed m_currItem.
    setCurrent(first);
    bindSection(oData, oXMLDocumentElement, PlanType, u"//topics"_s, u"topics"_s, u"topicitem"_s);
    m_items.InitNewItem(m_currItem);
}

// Moves the child signal connections from the old current topic to the new one. A topic that a
// caller still holds after another became current therefore has no handler here for its children.
// Null, or an item that is not a TopicItem, leaves no current topic.
void XMLTopics::setCurrent(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto topic = std::dynamic_pointer_cast<TopicItem>(item);
    // Returning early for the same topic keeps its connections single; connecting again would run
    // each handler twice.
    if (topic == m_currItem)
        return;
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem = topic;
    if (!m_currItem)
        return;
    QObject::connect(m_currItem.get(),
                     &TopicItem::SerializeChildren,
                     &m_items,
                     [this](const QString& TopicID, QString& sXML, qint16 Level) {
                         try {
                             // Answers for the current topic alone: while "7" is current, a
                             // request for "7" gets its serialized children and one for "9" gets
                             // an empty children element. A failure gives an empty string.
                             sXML = (m_currItem && TopicID == m_currItem->ID())
                                        ? ItemChildrenText::serialize(m_store, TopicID, Level)
                                        : u"<children/>"_s;
                         } catch (...) {
                             sXML.clear();
                         }
                     });
    QObject::connect(m_currItem.get(),
                     &TopicItem::DerializeChildren,
                     &m_items,
                     [this](const QString& TopicID, const QString& sXML) {
                         const std::shared_ptr<IParentChild> relationships =
                             m_store ? m_store->ParentChild() : nullptr;
                         if (!relationships)
                             return;
                         try {
                             // XMLTopics::Deserialize keeps this flag true while it loads. It is
                             // lowered here so the topic's children can be applied, then put back
                             // to the value found, so the rest of the load goes on as before.
                             const bool disabled = relationships->DisableSetRelationship();
                             relationships->setDisableSetRelationship(false);
                             if (m_currItem && TopicID == m_currItem->ID())
                                 ItemChildrenText::deserialize(m_store, TopicID, sXML);
                             relationships->setDisableSetRelationship(disabled);
                         } catch (...) {
                         }
                     });
}

void XMLTopics::notify(const std::shared_ptr<TopicItem>& item, const QString& action)
{
    // A collection without a store, or a store without a parent plan, stays silent.
    PlanData* plan = m_store ? m_store->Parent() : nullptr;
    if (!plan)
        return;
    std::shared_ptr<QObject> object = item;
    plan->AfterItemChange(object, action);
}

std::shared_ptr<TopicItem>
XMLTopics::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships)
{
    markDirty();
    setCurrent(m_items.AddNew(Key, 0));
    // A local reference, so the same topic is reported and returned even if a later call makes
    // another one current.
    const std::shared_ptr<TopicItem> item = m_currItem;
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    // An invalid or empty parent key means no relationship is set. Deserialize relies on this by
    // passing empty strings.
    if (ParentKey.isValid() && !ParentKey.toString().isEmpty()) {
        const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
        if (!relationships)
            com::raise(com::ComError::ObjectVariableNotSet);
        // SetRelationship takes the parent key by non-const reference, so it works on a copy and
        // the caller's key stays as it was.
        QVariant parent = ParentKey;
        relationships->SetRelationship(nodeTopic, item->ID(), parent, Order, RemoveRelationships);
    }
    notify(item, u"add"_s);
    return item;
}

std::shared_ptr<TopicItem> XMLTopics::Item(const QVariant& Key)
{
    const auto item = std::dynamic_pointer_cast<TopicItem>(m_items.Item(Key));
    // A miss passes null, which clears the current topic; the other two lookups do the same.
    setCurrent(item);
    return item;
}

std::shared_ptr<TopicItem> XMLTopics::ItemByIndex(qint32 Index)
{
    const auto item = std::dynamic_pointer_cast<TopicItem>(m_items.ItemByIndex(Index));
    setCurrent(item);
    return item;
}

std::shared_ptr<TopicItem> XMLTopics::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    const auto item = std::dynamic_pointer_cast<TopicItem>(m_items.ItemByPropertyValue(prop, propvalue));
    setCurrent(item);
    return item;
}

qint32 XMLTopics::Count()
{
    return m_items.Count();
}

void XMLTopics::Remove(const QVariant& Key)
{
    std::shared_ptr<TopicItem> removed;
    try {
        // Fetched before the removal, since afterwards the key no longer leads to the topic that
        // has to be reported. Each step has its own handler, so a failure in one does not stop the
        // next.
        removed = std::dynamic_pointer_cast<TopicItem>(m_items.Item(Key));
    } catch (...) {
    }
    try {
        markDirty();
    } catch (...) {
    }
    try {
        m_items.RemoveItem(Key);
    } catch (...) {
    }
    // Only a topic that was there is reported as removed.
    if (removed) {
        try {
            notify(removed, u"remove"_s);
        } catch (...) {
        }
    }
}

void XMLTopics::RemoveAllData()
{
    markDirty();
    // Works from the last topic to the first, so positions still to be visited do not shift.
    // Topics are removed through m_items directly, so no "remove" notice is sent for them.
    for (qint32 n = Count(); n >= 1; --n) {
        const auto item = ItemByIndex(n);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        m_items.RemoveItem(item->ID());
    }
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
    // Made current before it is stored, so a request for its children during the save is answered
    // for this topic.
    setCurrent(Item);
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_items.Save(Item->ID(), Item);
    notify(Item, u"save"_s);
}

QString XMLTopics::Serialize(qint32 SerializeOptions, qint16 Level)
{
    QString text = Helper::Indent(Level) + u"<topics>"_s;
    const qint32 count = Count();
    auto* progress = dynamic_cast<IPlanProgressBar*>(m_store);
    for (qint32 i = 1; i <= count; ++i) {
        // ItemByIndex makes the topic current, and the SerializeChildren handler needs that: for a
        // topic that is not current it would not write the children.
        const auto item = ItemByIndex(i);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        text += u"\r\n"_s + item->Serialize(SerializeOptions, qint16(Level + 1), u"topicitem"_s);
        // Rounded down: three topics report 33, 66 and 100. An empty collection skips the loop, so
        // there is no division by zero.
        if (progress)
            progress->ProgressBarChange(qint16(std::floor(double(i) / count * 100.0)), 1, u"serialize"_s);
    }
    return text + u"\r\n"_s + Helper::Indent(Level) + u"</topics>"_s;
}

DeserXMLStatus XMLTopics::Deserialize(const QVariant& SerialData)
{
    m_useNewItem = false;
    const std::shared_ptr<IParentChild> relationships = m_store ? m_store->ParentChild() : nullptr;
    try {
        // Raised for the whole load; the DerializeChildren handler lowers it briefly for each
        // topic's own children.
        if (relationships)
            relationships->setDisableSetRelationship(true);
    } catch (...) {
    }
    try {
        XmlNode element = Helper::GetXMLElement(SerialData, QString());
        // A single topic is wrapped so the loop below finds it as a child: a topicitem with id 5
        // becomes a topics element holding that one topicitem.
        if (!element.isNull() && element.baseName() == u"topicitem"_s)
            element = Helper::GetXMLElement(QVariant(u"<topics>"_s + element.xml() + u"</topics>"_s), QString());
        if (!element.isNull()) {
            // The elements are gathered first, so the sibling walk is over before Add and Save
            // change the collection.
            QList<XmlNode> topics;
            for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isElement() && child.nodeName() == u"topicitem"_s)
                    topics.append(child);
            }
            for (const XmlNode& topicElement : topics) {
                try {
                    // Add leaves the new topic current, so its DerializeChildren signal is
                    // accepted while it reads the element. Save then stores what was read. With a
                    // parent plan, each topic loaded this way is reported twice, as "add" and as
                    // "save".
                    std::shared_ptr<TopicItem> item = Add(topicElement.attribute(u"id"_s), QString(), QString(), false);
                    item->Deserialize(QVariant::fromValue(topicElement));
                    Save(item);
                } catch (...) {
                }
            }
        }
    } catch (...) {
    }
    m_useNewItem = true;
    try {
        // Ends at false whatever the flag was before the load, including after a failure above.
        if (relationships)
            relationships->setDisableSetRelationship(false);
    } catch (...) {
    }
    return dxmlFailed;
}

void XMLTopics::Requery() {}

QString XMLTopics::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

QVariant XMLTopics::Execute(const QString& Action, const QVariant& Args)
{
    if (Action == u"UseInitNewItem"_s)
        m_useNewItem = com::CBool(Args);
    return QVariant();
}

} // namespace WXN8_PlanData
