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
    m_current = std::make_shared<TreechartItem>();
    m_items.init(oData, oWordDocument, keyPrefix, QString(), m_nodeType, newItem);
}

std::shared_ptr<TreechartItem> WordDocTreecharts::Add(const QVariant& Key,
                                                      const QVariant& ParentKey,
                                                      const QVariant& Order,
                                                      bool /*RemoveRelationships*/)
{
    m_current = std::dynamic_pointer_cast<TreechartItem>(m_items.add(Key, ParentKey, Order));
    return m_current;
}

std::shared_ptr<TreechartItem> WordDocTreecharts::Item(const QVariant& Key)
{
    const auto item = std::dynamic_pointer_cast<TreechartItem>(m_items.item(Key));
    if (item)
        m_current = item;
    return item;
}

std::shared_ptr<TreechartItem> WordDocTreecharts::ItemByIndex(qint32 Index)
{
    const auto item = std::dynamic_pointer_cast<TreechartItem>(m_items.itemByIndex(Index));
    if (item)
        m_current = item;
    return item;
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
    if (!Item)
        return;
    m_current = Item;
    m_items.save(Item);
}

DeserXMLStatus WordDocTreecharts::Deserialize(const QVariant& SerialData)
{
    m_items.deserialize(
        SerialData, u"treechartitem"_s, u"treecharts"_s, [this](const QString& id, const QVariant& element) {
            auto item = Add(id);
            if (!item)
                return;
            item->Deserialize(element);
            Save(item);
        });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
