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
    m_current = std::make_shared<ChartItem>();
    m_items.init(
        oData, oWordDocument, u"WxnChart"_s, QString(), nodeChart, [] { return std::make_shared<ChartItem>(); });
}

std::shared_ptr<ChartItem> WordDocCharts::Add(const QVariant& Key,
                                              const QVariant& ParentKey,
                                              const QVariant& /*Order*/,
                                              bool /*RemoveRelationships*/)
{
    // Charts follow the item before them: the caller's order is not handed on.
    m_current = std::dynamic_pointer_cast<ChartItem>(m_items.add(Key, ParentKey, QString()));
    return m_current;
}

std::shared_ptr<ChartItem> WordDocCharts::Item(const QVariant& Key)
{
    const auto item = std::dynamic_pointer_cast<ChartItem>(m_items.item(Key));
    if (item)
        m_current = item;
    return item;
}

std::shared_ptr<ChartItem> WordDocCharts::ItemByIndex(qint32 Index)
{
    const auto item = std::dynamic_pointer_cast<ChartItem>(m_items.itemByIndex(Index));
    if (item)
        m_current = item;
    return item;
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
    if (!Item)
        return;
    m_current = Item;
    m_items.save(Item);
}

DeserXMLStatus WordDocCharts::Deserialize(const QVariant& SerialData)
{
    m_items.deserialize(SerialData, u"chartitem"_s, u"charts"_s, [this](const QString& id, const QVariant& element) {
        auto item = Add(id);
        if (!item)
            return;
        item->Deserialize(element);
        Save(item);
    });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
