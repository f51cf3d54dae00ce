#include "WXN8_PlanData/docstore/WordDocCharts.h"

#include "WXN8_PlanData/items/ChartItem.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WordDocCharts::WordDocCharts() = default;

WordDocCharts::~WordDocCharts() = default;

void WordDocCharts::Init(IData* oData,
                         const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                         qint32 /*PlanType*/,
                         const QString& /*InitXML*/)
{
    m_items.setCurrent(std::make_shared<ChartItem>());
    m_items.init(oData, oWordDocument, u"WxnChart"_s, QString(), nodeChart, [this] {
        auto item = std::make_shared<ChartItem>();
        m_items.forwardPlanComponent(*item);
        return item;
    });
}

std::shared_ptr<ChartItem> WordDocCharts::Add(const QVariant& Key,
                                              const QVariant& ParentKey,
                                              const QVariant& /*Order*/,
                                              bool /*RemoveRelationships*/)
{
    // Charts follow the item before them: the caller's order is not handed on.
    return m_items.addItem(Key, ParentKey, QString());
}

std::shared_ptr<ChartItem> WordDocCharts::Item(const QVariant& Key)
{
    return m_items.typedItem(Key);
}

std::shared_ptr<ChartItem> WordDocCharts::ItemByIndex(qint32 Index)
{
    return m_items.typedItemByIndex(Index);
}

qint32 WordDocCharts::Count()
{
    return m_items.count();
}

void WordDocCharts::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocCharts::Save(std::shared_ptr<ChartItem>& Item)
{
    m_items.saveItem(Item);
}

DeserXMLStatus WordDocCharts::Deserialize(const QVariant& SerialData)
{
    m_items.deserializeItems(
        SerialData,
        u"chartitem"_s,
        u"charts"_s,
        [this](const QString& id) { return Add(id); },
        [this](std::shared_ptr<ChartItem>& item) { Save(item); });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
