/*
 * Tests how the workbook wrapper ties a bookkeeping import to the plan it has open. The wrapper
 * hands out a shared exchange object already filled in from the plan and its workbook; the test
 * sets what to import and runs Go(), during which the exchange's signals and the wrapper's
 * progress reports are recorded. Once the import is over and pending events have run, the wrapper
 * gives out a different exchange.
 */
#include "DocumentTestSupport.h"

#include "WXN8_QB2004/QBDataExchange.h"

#include <QtCore/QCoreApplication>

using namespace documenttest;
using WXN8_QB2004::QBDataExchange;

namespace {

const QString kCompany = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_QB2004/tests/fixtures/LanternLaneBakery.qbxml");

TEST(AccountingBinding, SetsUpTheExchangeFromThePlanAndItsWorkbook)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    const auto exchange = bound.wrapper.GetQBDataExchangeObject();
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->WXNProduct(), QBDataExchange::QBWXN_VZT);
    EXPECT_EQ(exchange->WXNPlanData(), &bound.plan);
    EXPECT_EQ(exchange->WXNStartingMonth(), bound.wrapper.GetRangeValues("PS_StartingMonth", 1, 1).toInt());
    EXPECT_EQ(exchange->WXNStartingYear(), bound.wrapper.GetRangeValues("PS_StartingYear", 1, 1).toInt());
    // toInt() gives 0 for a cell that holds no number, so two missing years would compare equal
    // above.
    EXPECT_NE(exchange->WXNStartingYear(), 0);
    EXPECT_EQ(bound.wrapper.QBDataExchangeObject(), exchange);
}

TEST(AccountingBinding, RecalculatesBetweenThePassesAndLetsGoOfTheExchangeAfterTheImport)
{
    BoundPlan bound;
    ASSERT_TRUE(bound.opened);
    QStringList progress;
    QObject::connect(&bound.wrapper,
                     &WXN8_Document::WorkbookWrapper::ProgressBarChange,
                     [&](qint16 percent, const QString& text) { progress << QString("%1 %2").arg(percent).arg(text); });
    const auto exchange = bound.wrapper.QBDataExchangeObject();
    QStringList order;
    QObject::connect(exchange.get(), &QBDataExchange::XMLprocessing, [&](QVariant&) { order << "XMLprocessing"; });
    QObject::connect(exchange.get(), &QBDataExchange::AfterImport, [&] { order << "AfterImport"; });
    exchange->setQBCompany(kCompany);
    exchange->setIncludeIncomeAccounts(true);
    exchange->setBalancesImport(QBDataExchange::BalImport_Planned);
    exchange->setStartingYear(2025); // a year the fixture company's books hold
    ASSERT_TRUE(exchange->Go()) << exchange->ErrorDescription().toStdString();
    EXPECT_EQ(order, (QStringList{"XMLprocessing", "AfterImport"}));
    EXPECT_EQ(progress.count("17 Processing..."), 2);
    QCoreApplication::processEvents();
    // The test still holds the old exchange, so a new one cannot have the same address and the two
    // can be told apart.
    EXPECT_NE(bound.wrapper.QBDataExchangeObject(), exchange);
}

} // namespace
