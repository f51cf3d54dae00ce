#include "WXN8_PlanData/docstore/WordDocTreecharts.h"

#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/plan/Helper.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

WordDocTreecharts::WordDocTreecharts() = default;

WordDocTreecharts::~WordDocTreecharts() = default;

void WordDocTreecharts::Init(IData* oData,
                             const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                             qint32 /*PlanType*/,
                             const QString& InitXML)
{
    const platform::xml::XmlNode init = Helper::GetXMLElement(InitXML, QString());
    const platform::xml::XmlNode prefix = init.isNull() ? init : init.selectSingleNode(u"./keyprefix"_s);
    if (prefix.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const QString keyPrefix = prefix.text();
    m_nodeType = keyPrefix.toLower() == u"wxnpyram"_s ? nodeStrategyPyramid : nodeOrgChart;
    const qint16 type = qint16(m_nodeType);
    const auto newItem = [type] {
        auto item = std::make_shared<TreechartItem>();
        item->setTypeID(type);
        return item;
    };
    m_items.setCurrent(std::make_shared<TreechartItem>());
    m_items.init(oData, oWordDocument, keyPrefix, QString(), m_nodeType, newItem);
}

std::shared_ptr<TreechartItem> WordDocTreecharts::Add(const QVariant& Key,
                                                      const QVariant& ParentKey,
                                                      const QVariant& Order,
                                                      bool /*RemoveRelationships*/)
{
    return m_items.addItem(Key, ParentKey, Order);
}

std::shared_ptr<TreechartItem> WordDocTreecharts::Item(const QVariant& Key)
{
    return m_items.typedItem(Key);
}

std::shared_ptr<TreechartItem> WordDocTreecharts::ItemByIndex(qint32 Index)
{
    return m_items.typedItemByIndex(Index);
}

qint32 WordDocTreecharts::Count()
{
    return m_items.count();
}

void WordDocTreecharts::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocTreecharts::Save(std::shared_ptr<TreechartItem>& Item)
{
    m_items.saveItem(Item);
}

DeserXMLStatus WordDocTreecharts::Deserialize(const QVariant& SerialData)
{
    m_items.deserializeItems(
        SerialData,
        u"treechartitem"_s,
        u"treecharts"_s,
        [this](const QString& id) { return Add(id); },
        [this](std::shared_ptr<TreechartItem>& item) { Save(item); });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
