// The cash flow and balance sheet of the edition's workbooks after plan setup's answers on sales on credit, paying
// suppliers and stock.

#include "MasterTestSupport.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCashSales = 5;
constexpr int kCollections = 6;
constexpr int kSupplierPayments = 9;
constexpr int kCashBalance = 18;
constexpr int kReceivables = 6; // Balance Sheet rows
constexpr int kInventory = 7;
constexpr int kPayables = 11;
constexpr int kCheck = 16;
constexpr int kStart = 2; // Balance Sheet columns
constexpr int kEnd = 3;

/** Plan setup's answers: each figure counts only when its question was answered yes. */
struct Answers
{
    bool receivables = false;
    double creditShare = 0; // per cent
    double collectionDays = 0;
    bool accrual = false;
    double paymentDays = 0;
    bool inventory = false;
    double stockMonths = 0;
};

class WorkingCapital : public testing::Test
{
protected:
    /** Opens the master over a private copy of one of the edition's workbooks, the bakery sample's by default: the
     *  seed's inputs are all zero. */
    bool open(const char* workbook = "Samples/HarbourStreetBakery.xlsx")
    {
        const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
        if (!QFile::copy(
                QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/") + QString::fromLatin1(workbook), path))
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return master.Init(path);
    }
    void answer(const Answers& a)
    {
        ASSERT_TRUE(master.SetRangeValues(a.receivables, QStringLiteral("PS_Receivables"), 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.creditShare, QStringLiteral("CP_CreditShare_Variable1"), 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.collectionDays, QStringLiteral("CP_CollectionDays_Variable1"), 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.accrual, QStringLiteral("PS_Accrual"), 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.paymentDays, QStringLiteral("CP_PaymentDays_Variable1"), 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.inventory, QStringLiteral("PS_Inventory"), 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.stockMonths, QStringLiteral("CP_InventoryTurns_Variable1"), 1, 1));
        master.Recalc();
    }
    double at(const QString& sheet, int row, int col)
    {
        auto& book = master.BookView()->book();
        return book.value(book.sheetIndex(sheet), row, col).number();
    }
    /** Month `m` (1-12) of a cash flow row; 0 before the first month. */
    double cash(int row, int m) { return m < 1 ? 0 : at(QStringLiteral("Cash Flow"), row, m + 2); }
    double sales(int m) { return m < 1 ? 0 : at(QStringLiteral("Profit and Loss"), 4, m + 2); }
    double directCost(int m) { return m < 1 ? 0 : at(QStringLiteral("Profit and Loss"), 5, m + 2); }
    double balance(int row, int col) { return at(QStringLiteral("Balance Sheet"), row, col); }
    double openingStock() { return at(QStringLiteral("Start-up"), 13, 2); }

    QTemporaryDir dir;
    WXN8_Workbook::BookviewMaster master;
};

TEST_F(WorkingCapital, AQuarterOnCreditAt45DaysComesInHalfOneMonthAndHalfTwoMonthsLater)
{
    ASSERT_TRUE(open());
    answer({true, 25, 45, true, 30, false, 0});
    ASSERT_GT(sales(1), 0);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NEAR(cash(kCashSales, m), 0.75 * sales(m), 1e-6) << m;
        EXPECT_NEAR(cash(kCollections, m), 0.125 * (sales(m - 1) + sales(m - 2)), 1e-6) << m;
        // Suppliers are paid a month after each purchase.
        EXPECT_NEAR(cash(kSupplierPayments, m), directCost(m - 1), 1e-6) << m;
    }
    // What is still owed at the year's end: a quarter of December and half that of November; December's costs.
    EXPECT_EQ(balance(kReceivables, kStart), 0);
    EXPECT_NEAR(balance(kReceivables, kEnd), 0.25 * sales(12) + 0.125 * sales(11), 1e-6);
    EXPECT_EQ(balance(kPayables, kStart), 0);
    EXPECT_NEAR(balance(kPayables, kEnd), directCost(12), 1e-6);
    EXPECT_EQ(balance(kInventory, kEnd), openingStock()) << "no stock kept: the opening stock stays";
    EXPECT_EQ(balance(kCheck, kStart), 0);
    EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
}

// With nobody buying on credit, suppliers paid at once and no stock kept, the cash flow is the profit and loss.
TEST_F(WorkingCapital, NoCreditAndPayingAtOnceLeaveCashSalesAsSalesAndPaymentsAsDirectCosts)
{
    ASSERT_TRUE(open());
    for (const Answers& none : {Answers{}, Answers{false, 25, 45, true, 0, false, 0.5}}) {
        answer(none);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(cash(kCashSales, m), sales(m)) << m;
            EXPECT_EQ(cash(kCollections, m), 0) << m;
            EXPECT_EQ(cash(kSupplierPayments, m), directCost(m)) << m;
        }
        EXPECT_EQ(balance(kReceivables, kEnd), 0);
        EXPECT_EQ(balance(kPayables, kEnd), 0);
        EXPECT_EQ(balance(kInventory, kStart), openingStock());
        EXPECT_EQ(balance(kInventory, kEnd), openingStock());
        EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
    }
}

TEST_F(WorkingCapital, StockKeptFollowsTheMonthsDirectCostsAndIsBoughtAhead)
{
    ASSERT_TRUE(open());
    answer({false, 0, 0, true, 0, true, 0.25});
    // The first month buys its costs and a quarter month's stock, less the opening stock it sells first.
    EXPECT_NEAR(cash(kSupplierPayments, 1), 1.25 * directCost(1) - openingStock(), 1e-6);
    for (int m = 2; m <= 12; ++m)
        EXPECT_NEAR(cash(kSupplierPayments, m), directCost(m) + 0.25 * (directCost(m) - directCost(m - 1)), 1e-6);
    EXPECT_NEAR(balance(kInventory, kEnd), 0.25 * directCost(12), 1e-6);
    EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
}

struct BalanceCase
{
    const char* name;
    const char* workbook; // from the edition's folder
    Answers answers;
};

const BalanceCase kBalanceCases[] = {
    {"SeedAsShipped", "default.xlsx", {false, 100, 30, true, 20, false, 0.5}},
    {"GardenAllOnCreditNeverCollectedThisYear",
     "Samples/GreenLaneGardenServices.xlsx",
     {true, 100, 400, false, 0, false, 0}},
    {"GardenEveryAnswerWithFractionalDays", "Samples/GreenLaneGardenServices.xlsx", {true, 40, 20, true, 50, true, 1.5}},
    {"SampleAsShipped", "Samples/HarbourStreetBakery.xlsx", {false, 100, 30, true, 20, false, 0.5}},
    {"SampleEveryAnswer", "Samples/HarbourStreetBakery.xlsx", {true, 25, 45, true, 30, true, 0.25}},
};

class WorkingCapitalBalances : public WorkingCapital, public testing::WithParamInterface<BalanceCase>
{
};

TEST_P(WorkingCapitalBalances, TheBalanceSheetBalancesAndHoldsWhatTheCashFlowLeftOwing)
{
    const BalanceCase& c = GetParam();
    ASSERT_TRUE(open(c.workbook));
    answer(c.answers);
    EXPECT_EQ(balance(kCheck, kStart), 0);
    EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
    double credit = 0;
    double collected = 0;
    for (int m = 1; m <= 12; ++m) {
        credit += sales(m) - cash(kCashSales, m);
        collected += cash(kCollections, m);
    }
    EXPECT_NEAR(balance(kReceivables, kEnd), credit - collected, 1e-6);
    EXPECT_NEAR(balance(5, kEnd), cash(kCashBalance, 12), 1e-6) << "the cash is the cash flow's";
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkingCapitalBalances, testing::ValuesIn(kBalanceCases), testsupport::CaseName{});

} // namespace
