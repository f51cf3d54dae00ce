/*
 * Presents the plan's tables and charts as a collection with exactly one fixed member. Lookups by
 * key or index return that member, while adding, removing and saving leave it as it is. The
 * constructor creates the set without collections, so Init has to run before its tables or charts
 * are used.
 */
#include "WXN8_PlanData/store/XMLTableSets.h"

#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/store/XMLCharts.h"
#include "WXN8_PlanData/store/XMLTables.h"

#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

XMLTableSets::XMLTableSets() : m_tableSet(std::make_shared<TableSetItem>()) {}

XMLTableSets::~XMLTableSets()
{
    m_store = nullptr;
    m_tableSet.reset();
}

void XMLTableSets::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    m_store = oData;
    m_tableSet->setID(u"1"_s);
    // The null checks make a repeated Init keep the collections already there: they stay bound to
    // the root element and store of the first call, and only the store pointer held here is
    // replaced.
    if (!m_tableSet->Tables()) {
        auto tables = std::make_shared<XMLTables>();
        m_tableSet->setTables(tables);
        tables->Init(oData, oXMLDocumentElement, PlanType);
    }
    if (!m_tableSet->Charts()) {
        auto charts = std::make_shared<XMLCharts>();
        m_tableSet->setCharts(charts);
        charts->Init(oData, oXMLDocumentElement, PlanType);
    }
}

std::shared_ptr<TableSetItem> XMLTableSets::Add(const QVariant& /*Key*/, const QVariant& /*Order*/)
{
    // The set is fixed, so nothing is created and callers must expect null.
    return nullptr;
}

std::shared_ptr<TableSetItem> XMLTableSets::Item(const QVariant& /*Key*/)
{
    return m_tableSet;
}

std::shared_ptr<TableSetItem> XMLTableSets::ItemByIndex(qint32 /*Index*/)
{
    return m_tableSet;
}

std::shared_ptr<TableSetItem> XMLTableSets::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    // No property is compared; the answer is null even for the id "1", unlike Item and
    // ItemByIndex.
    return nullptr;
}

qint32 XMLTableSets::Count()
{
    return 1;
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

QString XMLTableSets::Serialize(qint32 SerializeOptions, qint16 /*Level*/)
{
    return u"<tablesets>\r\n"_s + m_tableSet->Serialize(SerializeOptions, 1) + u"\r\n</tablesets>"_s;
}

DeserXMLStatus XMLTableSets::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

QVariant XMLTableSets::Execute(const QString& Action, const QVariant& Args)
{
    // The action name is compared case-sensitively. Any other name is ignored, and the result is
    // an invalid QVariant in both cases.
    if (Action == u"UseInitNewItem"_s)
        m_useNewItem = com::CBool(Args);
    return QVariant();
}

} // namespace WXN8_PlanData
