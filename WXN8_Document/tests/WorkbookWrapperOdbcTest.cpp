/*
 * Checks how the wrapper hands out an accounting exchange and lets go of it after an import. The
 * exchange comes ready with the plan and with the starting month and year read from the workbook,
 * and asking again gives the same object. While Go runs, the wrapper reports progress and the
 * exchange raises its own signals in a fixed order. After the import, once pending events have
 * run, the wrapper gives out a new exchange.
 */
#include "DocumentTestSupport.h"

#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"
#include "platform/com/Variant.h"
#include "platform/odbc/tests/TestDataSources.h"

#include <QtCore/QCoreApplication>

using namespace documenttest;
using WXN8_ODBCAcctg::ODBCAcctgDataExchange;

namespace {

const QString kLedger = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_ODBCAcctg/tests/fixtures/sage-company.sql");

TEST(OdbcAccountingBinding, SetsUpTheExchangeFromThePlanAndItsWorkbook)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    const auto exchange = bound.wrapper.GetODBCAcctgDataExchangeObject();
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->WXNProduct(), WXN8_ODBCAcctg::AcctgWXN_VZT);
    EXPECT_EQ(com::objectOf(exchange->WXNPlanData()), &bound.plan);
    EXPECT_EQ(exchange->WXNStartingMonth(), bound.wrapper.GetRangeValues("PS_StartingMonth", 1, 1).toInt());
    EXPECT_EQ(exchange->WXNStartingYear(), bound.wrapper.GetRangeValues("PS_StartingYear", 1, 1).toInt());
    // Guards the comparison above, which would also hold if both sides were zero.
    EXPECT_NE(exchange->WXNStartingYear(), 0);
    EXPECT_EQ(bound.wrapper.ODBCAcctgDataExchangeObject(), exchange);
}

TEST(OdbcAccountingBinding, RecalculatesBetweenThePassesAndLetsGoOfTheExchangeAfterTheImport)
{
    platform::odbc::testing::TestDataSources sources;
    sources.addSqlite("Catering ledger", kLedger);
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    QStringList progress;
    QObject::connect(&bound.wrapper,
                     &WXN8_Document::WorkbookWrapper::ProgressBarChange,
                     [&](qint16 percent, const QString& text) { progress << QString("%1 %2").arg(percent).arg(text); });
    const auto exchange = bound.wrapper.ODBCAcctgDataExchangeObject();
    QStringList order;
    QObject::connect(
        exchange.get(), &ODBCAcctgDataExchange::XMLprocessing, [&](QVariant&) { order << "XMLprocessing"; });
    QObject::connect(exchange.get(), &ODBCAcctgDataExchange::AfterImport, [&] { order << "AfterImport"; });
    ASSERT_TRUE(exchange->Init(WXN8_ODBCAcctg::odbcApp_Sage, "Catering ledger", "en-us"))
        << exchange->ErrorDescription().toStdString();
    exchange->setIncludeIncomeAccounts(true);
    exchange->setBalancesImport(WXN8_ODBCAcctg::BalImport_Planned);
    ASSERT_TRUE(exchange->Go()) << exchange->ErrorDescription().toStdString();
    EXPECT_EQ(order, (QStringList{"XMLprocessing", "AfterImport"}));
    // This step is reported twice in one import, so the wrapper must pass on both reports.
    EXPECT_EQ(progress.count("33 Processing..."), 2);
    QCoreApplication::processEvents();
    // The local pointer keeps the finished exchange alive, so a new one can't reuse its address
    // and the comparison means what it says.
    EXPECT_NE(bound.wrapper.ODBCAcctgDataExchangeObject(), exchange);
}

} // namespace
