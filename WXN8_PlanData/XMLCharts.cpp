/*
 * Gives access to the charts section of a plan. Init binds the section, and counting, removal and
 * title checks then go through the shared m_items collection, so Init has to come before them.
 * Both removal methods mark the data dirty before they touch the XML.
 */
#include "WXN8_PlanData/XMLCharts.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLCharts::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    // The double slash finds a charts element at any depth of the document, not just directly
    // below the given element.
    bindSection(oData, oXMLDocumentElement, PlanType, u"//charts"_s, u"charts"_s, u"chartitem"_s);
}

std::shared_ptr<ChartItem> XMLCharts::Add(const QVariant& /*Key*/,
                                          const QVariant& /*ParentKey*/,
                                          const QVariant& /*Order*/,
                                          bool /*RemoveRelationships*/)
{
    return nullptr;
}

std::shared_ptr<ChartItem> XMLCharts::Item(const QVariant& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<ChartItem> XMLCharts::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

std::shared_ptr<ChartItem> XMLCharts::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLCharts::Count()
{
    return m_items.Count();
}

void XMLCharts::Remove(const QVariant& Key)
{
    // Marked before the removal, so the data counts as changed even when the key matches nothing.
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLCharts::RemoveAllData()
{
    markDirty();
    removeAllChildren();
}

QString XMLCharts::Serialize(qint32 /*SerializeOptions*/, qint16 Level)
{
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLCharts::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

QVariant XMLCharts::NewEnum()
{
    return QVariant();
}

void XMLCharts::Save(std::shared_ptr<ChartItem>& /*Item*/) {}

QString XMLCharts::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

} // namespace WXN8_PlanData
