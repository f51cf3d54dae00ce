/*
 * Presents the tables and charts of an XML plan as one fixed table set. Init builds both
 * collections from the same store and root element and places them in the set. Item and
 * ItemByIndex hand out that shared set, and adding, removing and saving leave it as it is.
 */
#include "WXN8_PlanData/XMLTableSets.h"

#include "WXN8_PlanData/TableSetItem.h"
#include "WXN8_PlanData/XMLCharts.h"
#include "WXN8_PlanData/XMLTables.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

XMLTableSets::XMLTableSets() = default;

XMLTableSets::~XMLTableSets() = default;

void XMLTableSets::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    // Both collections are bound before m_tableSet is replaced, so an exception while binding
    // leaves the earlier value in place.
    auto tables = std::make_shared<XMLTables>();
    tables->Init(oData, oXMLDocumentElement, PlanType);
    auto charts = std::make_shared<XMLCharts>();
    charts->Init(oData, oXMLDocumentElement, PlanType);
    m_tableSet = std::make_shared<TableSetItem>();
    m_tableSet->setID(u"1"_s);
    m_tableSet->setTables(tables);
    m_tableSet->setCharts(charts);
}

std::shared_ptr<TableSetItem> XMLTableSets::Add(const QVariant& /*Key*/, const QVariant& /*Order*/)
{
    return nullptr;
}

std::shared_ptr<TableSetItem> XMLTableSets::Item(const QVariant& /*Key*/)
{
    // The key is not checked, so "2" gives set "1" as well. Before Init the answer is null.
    return m_tableSet;
}

std::shared_ptr<TableSetItem> XMLTableSets::ItemByIndex(qint32 /*Index*/)
{
    return m_tableSet;
}

std::shared_ptr<TableSetItem> XMLTableSets::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLTableSets::Count()
{
    // 0 before Init and 1 after it.
    return m_tableSet ? 1 : 0;
}

void XMLTableSets::Remove(const QVariant& /*Key*/) {}

QVariant XMLTableSets::NewEnum()
{
    return QVariant();
}

std::shared_ptr<LinkObject> XMLTableSets::Link()
{
    return nullptr;
}

void XMLTableSets::setLink(const std::shared_ptr<LinkObject>& /*value*/) {}

void XMLTableSets::Save(std::shared_ptr<TableSetItem>& /*Item*/) {}

QString XMLTableSets::Serialize(qint32 /*SerializeOptions*/, qint16 /*Level*/)
{
    return u"<tablesets>\r\n</tablesets>"_s;
}

DeserXMLStatus XMLTableSets::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

} // namespace WXN8_PlanData
