#include "WXN8_PlanData/docstore/WordDocTopics.h"

#include "WXN8_PlanData/items/TopicItem.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

const QString kKeyPrefix = u"WxnTopic"_s;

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
    m_current = std::make_shared<TopicItem>();
    m_items.init(oData, oWordDocument, kKeyPrefix, QString(), nodeTopic, newTopic);
}

void WordDocTopics::Init(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument)
{
    Init(nullptr, oWordDocument);
}

std::shared_ptr<TopicItem>
WordDocTopics::Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool /*RemoveRelationships*/)
{
    m_current = std::dynamic_pointer_cast<TopicItem>(m_items.add(Key, ParentKey, Order));
    return m_current;
}

std::shared_ptr<TopicItem> WordDocTopics::Item(const QVariant& Key)
{
    const auto item = std::dynamic_pointer_cast<TopicItem>(m_items.item(Key));
    if (item)
        m_current = item;
    return item;
}

std::shared_ptr<TopicItem> WordDocTopics::ItemByIndex(qint32 Index)
{
    const auto item = std::dynamic_pointer_cast<TopicItem>(m_items.itemByIndex(Index));
    if (item)
        m_current = item;
    return item;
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
    if (!Item)
        return;
    m_current = Item;
    m_items.save(Item);
}

DeserXMLStatus WordDocTopics::Deserialize(const QVariant& SerialData)
{
    m_items.deserialize(SerialData, u"topicitem"_s, u"topics"_s, [this](const QString& id, const QVariant& element) {
        auto item = Add(id);
        if (!item)
            return;
        item->Deserialize(element);
        Save(item);
    });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
