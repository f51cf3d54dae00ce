/*
 * Keeps a plan's topics in a word-processor document by passing each operation to a shared item
 * collection, which is set up with the topic key prefix, node type and item factory. Init must
 * come before the other calls, since it binds the collection to its document. Loading runs through
 * the same add and save paths as single edits.
 */
#include "WXN8_PlanData/docstore/WordDocTopics.h"

#include "WXN8_PlanData/items/TopicItem.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

const QString kKeyPrefix = u"WxnTopic"_s;

// Passed to the collection at Init as its way to make an empty item of the right type.
std::shared_ptr<IXMLObjectLoad> newTopic()
{
    return std::make_shared<TopicItem>();
}

} // namespace

WordDocTopics::WordDocTopics() = default;

WordDocTopics::~WordDocTopics() = default;

void WordDocTopics::Init(IData* oData,
                         const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                         qint32 /*PlanType*/,
                         const QString& /*InitXML*/)
{
    // Gives the collection an empty topic as its current item before it is bound.
    m_items.setCurrent(std::make_shared<TopicItem>());
    m_items.init(oData, oWordDocument, kKeyPrefix, QString(), nodeTopic, newTopic);
}

void WordDocTopics::Init(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument)
{
    Init(nullptr, oWordDocument);
}

std::shared_ptr<TopicItem>
WordDocTopics::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool /*RemoveRelationships*/)
{
    return m_items.addItem(Key, ParentKey, Order);
}

std::shared_ptr<TopicItem> WordDocTopics::Item(const QVariant& Key)
{
    return m_items.typedItem(Key);
}

std::shared_ptr<TopicItem> WordDocTopics::ItemByIndex(qint32 Index)
{
    return m_items.typedItemByIndex(Index);
}

qint32 WordDocTopics::Count()
{
    return m_items.count();
}

void WordDocTopics::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocTopics::Save(std::shared_ptr<TopicItem>& Item)
{
    m_items.saveItem(Item);
}

DeserXMLStatus WordDocTopics::Deserialize(const QVariant& SerialData)
{
    // Each id is added without parent or order, then saved through Save(). The result is the same
    // whether or not topics were loaded, so callers cannot tell success from it.
    m_items.deserializeItems(
        SerialData,
        u"topicitem"_s,
        u"topics"_s,
        [this](const QString& id) { return Add(id); },
        [this](std::shared_ptr<TopicItem>& item) { Save(item); });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
