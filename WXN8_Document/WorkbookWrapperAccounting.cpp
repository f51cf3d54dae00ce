#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_Document/WorkbookTables.h"

#include "WXN8_QB2004/QBDataExchange.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/TableDBRangesItem.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace WXN8_Document {

std::shared_ptr<WXN8_QB2004::QBDataExchange> WorkbookWrapper::GetQBDataExchangeObject()
{
    auto exchange = std::make_shared<WXN8_QB2004::QBDataExchange>();
    setQBDataExchangeObject(exchange);
    // Set-up stops at the first step that fails; the exchange is handed out as far as it got.
    try {
        const bool rzk = m_planData && m_planData->PlanProduct() == WXN8_PlanData::wxnRZK;
        exchange->setWXNProduct(rzk ? WXN8_QB2004::QBDataExchange::QBWXN_RZK : WXN8_QB2004::QBDataExchange::QBWXN_VZT);
        exchange->setWXNPlanData(m_planData);
        if (const auto tables = ImportTables())
            exchange->setPlanTables(tables);
        exchange->setWXNStartingMonth(qint16(GetRangeValues(u"PS_StartingMonth"_s, 1, 1).toInt()));
        exchange->setWXNStartingYear(qint16(GetRangeValues(u"PS_StartingYear"_s, 1, 1).toInt()));
        handEveryTableToPlan();
    } catch (const com::ComError&) {
    }
    return exchange;
}

void WorkbookWrapper::handEveryTableToPlan()
{
    // An import reads and writes some tables, and a new start it brings moves the figures of all of them.
    if (!m_master)
        return;
    for (const WXN8_Workbook::TableDBRangesItemPtr& entry : m_master->tableRegistry())
        setIsTableDirty(entry->ID, true);
    SaveTableData();
}

std::shared_ptr<WXN8_AcctgTables::PlanTables> WorkbookWrapper::ImportTables()
{
    if (!m_planData || !m_master || m_planData->PlanDataStorage() != u"WXNWordDoc"_s)
        return nullptr;
    // What an earlier exchange handed back goes in first.
    if (m_importTables && m_importTables->write())
        setIsDirty(true);
    m_importTables = std::make_shared<WorkbookTables>(*m_master);
    return m_importTables;
}

std::shared_ptr<WXN8_QB2004::QBDataExchange> WorkbookWrapper::QBDataExchangeObject()
{
    if (!m_qb)
        return GetQBDataExchangeObject();
    return m_qb;
}

void WorkbookWrapper::setQBDataExchangeObject(const std::shared_ptr<WXN8_QB2004::QBDataExchange>& exchange)
{
    if (m_qb)
        m_qb->disconnect(this);
    m_qb = exchange;
    if (!exchange)
        return;
    WXN8_QB2004::QBDataExchange* raw = exchange.get();
    // Between the import's two passes the workbook recalculates what the first pass wrote, and the plan gets
    // the recalculated tables back before the second pass reads them.
    connect(raw, &WXN8_QB2004::QBDataExchange::XMLprocessing, this, [this](QVariant&) {
        try {
            LoadTableData();
            RefreshSpreadsheet(true);
            SaveTableData();
        } catch (const com::ComError&) {
        }
    });
    connect(raw, &WXN8_QB2004::QBDataExchange::AfterImport, this, [this] {
        // The exchange is still running its Go: it is released once control is back in the event loop.
        std::shared_ptr<WXN8_QB2004::QBDataExchange> keep = m_qb;
        setQBDataExchangeObject(nullptr);
        QMetaObject::invokeMethod(
            this, [keep] {}, Qt::QueuedConnection);
        try {
            LoadTableData();
            RefreshSpreadsheet(true);
        } catch (const com::ComError&) {
        }
    });
    connect(raw, &WXN8_QB2004::QBDataExchange::ProgressBarChange, this, [this](qint16 percent, const QString& text) {
        emit ProgressBarChange(percent, text);
    });
}

} // namespace WXN8_Document
