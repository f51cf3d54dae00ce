#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace WXN8_Document {

using WXN8_ODBCAcctg::ODBCAcctgDataExchange;

std::shared_ptr<ODBCAcctgDataExchange> WorkbookWrapper::GetODBCAcctgDataExchangeObject()
{
    auto exchange = std::make_shared<ODBCAcctgDataExchange>();
    setODBCAcctgDataExchangeObject(exchange);
    // Set-up stops at the first step that fails; the exchange is handed out as far as it got.
    try {
        const bool rzk = m_planData && m_planData->PlanProduct() == WXN8_PlanData::wxnRZK;
        exchange->setWXNProduct(rzk ? WXN8_ODBCAcctg::AcctgWXN_RZK : WXN8_ODBCAcctg::AcctgWXN_VZT);
        exchange->setWXNPlanData(QVariant::fromValue(static_cast<QObject*>(m_planData.data())));
        if (const auto tables = ImportTables())
            exchange->setPlanTables(tables);
        exchange->setWXNStartingMonth(qint16(GetRangeValues(u"PS_StartingMonth"_s, 1, 1).toInt()));
        exchange->setWXNStartingYear(qint16(GetRangeValues(u"PS_StartingYear"_s, 1, 1).toInt()));
        handEveryTableToPlan();
    } catch (const com::ComError&) {
    }
    return exchange;
}

std::shared_ptr<ODBCAcctgDataExchange> WorkbookWrapper::ODBCAcctgDataExchangeObject()
{
    if (!m_odbc)
        return GetODBCAcctgDataExchangeObject();
    return m_odbc;
}

void WorkbookWrapper::setODBCAcctgDataExchangeObject(const std::shared_ptr<ODBCAcctgDataExchange>& exchange)
{
    if (m_odbc)
        m_odbc->disconnect(this);
    m_odbc = exchange;
    if (!exchange)
        return;
    ODBCAcctgDataExchange* raw = exchange.get();
    // Between the import's two passes the workbook recalculates what the first pass wrote, and the plan gets
    // the recalculated tables back before the second pass reads them.
    connect(raw, &ODBCAcctgDataExchange::XMLprocessing, this, [this](QVariant&) {
        try {
            LoadTableData();
            RefreshSpreadsheet(true);
            SaveTableData();
        } catch (const com::ComError&) {
        }
    });
    connect(raw, &ODBCAcctgDataExchange::AfterImport, this, [this] {
        // The exchange is still running its Go: it is released once control is back in the event loop.
        std::shared_ptr<ODBCAcctgDataExchange> keep = m_odbc;
        setODBCAcctgDataExchangeObject(nullptr);
        QMetaObject::invokeMethod(
            this, [keep] {}, Qt::QueuedConnection);
        try {
            LoadTableData();
            RefreshSpreadsheet(true);
        } catch (const com::ComError&) {
        }
    });
    connect(raw, &ODBCAcctgDataExchange::ProgressBarChange, this, [this](qint16 percent, const QString& text) {
        emit ProgressBarChange(percent, text);
    });
}

} // namespace WXN8_Document
