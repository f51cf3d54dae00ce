// The cash flow, balance sheet and cash pilot of the edition's workbooks after plan setup's answers on sales on
// credit, paying suppliers, stock, sales tax and a business already trading, and after they are saved and reopened.

#include "MasterTestSupport.h"

#include "platform/sheet/Value.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr int kCashSales = 5;
constexpr int kCollections = 6;
constexpr int kSupplierPayments = 10;
constexpr int kCashBalance = 26;
constexpr int kReceivables = 6; // Balance Sheet rows
constexpr int kInventory = 7;
constexpr int kPayables = 12;
constexpr int kCheck = 19;
constexpr int kTaxCollected = 8; // Cash Flow rows
constexpr int kTaxPaid = 16;
constexpr int kCashReceivedTotal[] = {5, 6, 7, 8};
constexpr int kTotalExpenditures = 17;
constexpr int kLoanRepayment = 20;
constexpr int kNetCashFlow = 24;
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
    /** The master, or the one that reopened its saved file. */
    WXN8_Workbook::BookviewMaster& live() { return reopened ? *reopened : master; }
    double at(const QString& sheet, int row, int col)
    {
        auto& book = live().BookView()->book();
        return book.value(book.sheetIndex(sheet), row, col).number();
    }
    /** Month `m` (1-12) of a cash flow row; 0 before the first month. */
    double cash(int row, int m) { return m < 1 ? 0 : at(QStringLiteral("Cash Flow"), row, m + 2); }
    double sales(int m) { return m < 1 ? 0 : at(QStringLiteral("Profit and Loss"), 4, m + 2); }
    double directCost(int m) { return m < 1 ? 0 : at(QStringLiteral("Profit and Loss"), 5, m + 2); }
    /** The forecast's direct cost of month `m`, which the profit and loss counts on the accrual basis. */
    double forecastCost(int m) { return m < 1 ? 0 : at(QStringLiteral("Sales Forecast"), 21, m + 2); }
    /** What is bought from suppliers in month `m`: the direct costs less the opening stock sold, plus stock bought. */
    double purchases(int m)
    {
        return m < 1 ? 0
                     : at(QStringLiteral("Cash Flow"),
                          rowOf(QStringLiteral("Cash Flow"), QStringLiteral("Purchases")),
                          m + 2);
    }
    double balance(int row, int col) { return at(QStringLiteral("Balance Sheet"), row, col); }
    double openingStock() { return at(QStringLiteral("Start-up"), 13, 2); }
    /** The row whose label in column A is `label`. */
    int rowOf(const QString& sheet, const QString& label)
    {
        auto& book = live().BookView()->book();
        const int index = book.sheetIndex(sheet);
        for (int row = 1; row <= book.lastUsedRow(index); ++row) {
            if (book.value(index, row, 1).toText() == label)
                return row;
        }
        ADD_FAILURE() << sheet.toStdString() << " has no row " << label.toStdString();
        return 0;
    }
    /** Month `m` (1-12) of a row of the cash pilot's first year. */
    double pilot(int row, int m) { return at(QStringLiteral("Cash Pilot"), row, m + 2); }
    void set(const QString& sheet, int row, int col, double value)
    {
        auto& book = master.BookView()->book();
        book.setValue(book.sheetIndex(sheet), row, col, platform::sheet::Value::fromNumber(value));
    }
    /** Saves the workbook and opens the saved file in the master's place. */
    void saveAndReopen()
    {
        const QString saved = dir.filePath(QStringLiteral("saved.xlsx"));
        master.Save(saved);
        ASSERT_TRUE(QFile::exists(saved));
        reopened = std::make_unique<WXN8_Workbook::BookviewMaster>();
        ASSERT_TRUE(reopened->Init(saved));
        reopened->Recalc();
    }

    QTemporaryDir dir;
    WXN8_Workbook::BookviewMaster master;
    std::unique_ptr<WXN8_Workbook::BookviewMaster> reopened;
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
        EXPECT_NEAR(cash(kSupplierPayments, m), purchases(m - 1), 1e-6) << m;
    }
    // What is still owed at the year's end: a quarter of December and half that of November; December's costs.
    EXPECT_EQ(balance(kReceivables, kStart), 0);
    EXPECT_NEAR(balance(kReceivables, kEnd), 0.25 * sales(12) + 0.125 * sales(11), 1e-6);
    EXPECT_EQ(balance(kPayables, kStart), 0);
    EXPECT_NEAR(balance(kPayables, kEnd), directCost(12), 1e-6);
    EXPECT_EQ(balance(kInventory, kEnd), 0) << "no stock kept: the opening stock is sold first";
    // The opening stock covers the first month's costs and part of the second's: nothing is bought until it runs out.
    EXPECT_EQ(purchases(1), 0);
    EXPECT_NEAR(purchases(1) + purchases(2), directCost(1) + directCost(2) - openingStock(), 1e-6);
    EXPECT_EQ(balance(kCheck, kStart), 0);
    EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
}

// With nobody buying on credit, suppliers paid at once and no stock kept, the cash flow is the forecast, the opening
// stock sold first.
TEST_F(WorkingCapital, NoCreditAndPayingAtOnceLeaveCashSalesAsSalesAndPaymentsAsDirectCosts)
{
    ASSERT_TRUE(open());
    for (const Answers& none : {Answers{}, Answers{false, 25, 45, true, 0, false, 0.5}}) {
        answer(none);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(cash(kCashSales, m), sales(m)) << m;
            EXPECT_EQ(cash(kCollections, m), 0) << m;
            EXPECT_EQ(cash(kSupplierPayments, m), purchases(m)) << m;
        }
        EXPECT_EQ(balance(kReceivables, kEnd), 0);
        EXPECT_EQ(balance(kPayables, kEnd), 0);
        EXPECT_EQ(balance(kInventory, kStart), openingStock());
        EXPECT_EQ(balance(kInventory, kEnd), 0);
        double bought = 0;
        double costs = 0;
        for (int m = 1; m <= 12; ++m) {
            bought += purchases(m);
            costs += forecastCost(m);
        }
        EXPECT_NEAR(bought, costs - openingStock(), 1e-6);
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
     {true, 100, 400, true, 0, false, 0}},
    {"GardenEveryAnswerWithFractionalDays",
     "Samples/GreenLaneGardenServices.xlsx",
     {true, 40, 20, true, 50, true, 1.5}},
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
    EXPECT_NEAR(balance(kReceivables, kEnd), balance(kReceivables, kStart) + credit - collected, 1e-6);
    EXPECT_NEAR(balance(5, kEnd), cash(kCashBalance, 12), 1e-6) << "the cash is the cash flow's";
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkingCapitalBalances, testing::ValuesIn(kBalanceCases), testsupport::CaseName{});

// A business already trading: the last year of its past performance holds its balances, and the plan opens with them.
TEST_F(WorkingCapital, ABusinessAlreadyTradingOpensWithItsLastPastYearsBalances)
{
    ASSERT_TRUE(open("default.xlsx"));
    ASSERT_TRUE(master.SetRangeValues(false, QStringLiteral("PS_Startup"), 1, 1));
    const QString past = QStringLiteral("Past Performance");
    // Two years of history; the later one (column C) is the last: cash, receivables, long-term assets, capital.
    for (const auto& [row, earlier, last] : {std::tuple{12, 20000.0, 35000.0},
                                             std::tuple{13, 5000.0, 8000.0},
                                             std::tuple{18, 70000.0, 75000.0},
                                             std::tuple{19, 10000.0, 15000.0},
                                             std::tuple{23, 2000.0, 3000.0},
                                             std::tuple{27, 30000.0, 25000.0},
                                             std::tuple{30, 40000.0, 40000.0},
                                             std::tuple{31, 13000.0, 35000.0}}) {
        set(past, row, 2, earlier);
        set(past, row, 3, last);
    }
    answer({});
    const auto check = [&] {
        EXPECT_EQ(balance(5, kStart), 35000) << "cash";
        EXPECT_EQ(balance(kReceivables, kStart), 8000);
        EXPECT_EQ(balance(9, kStart), 60000) << "long-term assets net of their depreciation";
        EXPECT_EQ(balance(kPayables, kStart), 3000);
        EXPECT_EQ(balance(15, kStart), 25000) << "the loan";
        EXPECT_EQ(balance(16, kStart), 40000) << "paid-in capital";
        EXPECT_EQ(balance(17, kStart), 35000) << "the retained earnings typed in";
        EXPECT_EQ(balance(kCheck, kStart), 0);
        EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
        // Nobody buys on credit and suppliers are paid at once: the opening balances are settled in the first month.
        EXPECT_EQ(at(QStringLiteral("Cash Flow"), kCashBalance, 2), 35000) << "the cash flow's opening balance";
        EXPECT_EQ(cash(kCollections, 1), 8000);
        EXPECT_EQ(cash(kSupplierPayments, 1), 3000);
        EXPECT_NEAR(cash(kCashBalance, 1), 35000 + cash(kNetCashFlow, 1) + cash(kNetCashFlow + 1, 1), 0.01)
            << "the first month runs on from the opening cash";
        EXPECT_EQ(balance(kReceivables, kEnd), 0);
        EXPECT_EQ(balance(kPayables, kEnd), 0);
    };
    check();
    saveAndReopen();
    check();
    // A start-up has no past: it opens with its start-up table alone.
    ASSERT_TRUE(live().SetRangeValues(true, QStringLiteral("PS_Startup"), 1, 1));
    live().Recalc();
    EXPECT_EQ(balance(5, kStart), 0);
    EXPECT_EQ(balance(kReceivables, kStart), 0);
    EXPECT_EQ(balance(kCheck, kStart), 0);
}

// Sales tax at 20 % paid over quarterly from March: collected with the money customers pay, owed until its quarter's
// month, and paid then.
TEST_F(WorkingCapital, SalesTaxIsCollectedWithThePaymentsAndPaidOverOnItsSchedule)
{
    ASSERT_TRUE(open()); // the bakery's plan starts in January
    ASSERT_TRUE(master.SetRangeValues(4, QStringLiteral("PS_vat_pp"), 1, 1));
    ASSERT_TRUE(master.SetRangeValues(20, QStringLiteral("PS_SalesTaxRate"), 1, 1));
    answer({true, 40, 45, true, 0, false, 0});
    const auto check = [&] {
        double owed = 0;
        for (int m = 1; m <= 12; ++m) {
            const double collected = 0.2 * (cash(kCashSales, m) + cash(kCollections, m));
            EXPECT_NEAR(cash(kTaxCollected, m), collected, 1e-6) << m;
            const bool due = m % 3 == 0;
            EXPECT_NEAR(cash(kTaxPaid, m), due ? owed : 0, 1e-6) << m;
            owed += collected - cash(kTaxPaid, m);
            double received = 0;
            for (int row : kCashReceivedTotal)
                received += cash(row, m);
            EXPECT_NEAR(cash(kNetCashFlow, m), received - cash(kTotalExpenditures, m) - cash(kLoanRepayment, m), 1e-6)
                << m;
        }
        EXPECT_GT(cash(kTaxPaid, 3), 0);
        EXPECT_NEAR(balance(13, kEnd), owed, 1e-6) << "December's tax is paid with it: nothing is owed";
        EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
    };
    check();
    saveAndReopen();
    check();
    // Without sales tax, nothing is collected or paid.
    ASSERT_TRUE(live().SetRangeValues(0, QStringLiteral("PS_vat_pp"), 1, 1));
    live().Recalc();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(cash(kTaxCollected, m), 0) << m;
        EXPECT_EQ(cash(kTaxPaid, m), 0) << m;
    }
}

// The receivables a business already trading opens with were invoiced, and charged their sales tax, before the plan:
// collecting them brings no sales tax in; the sales of the plan do, when their money comes in.
TEST_F(WorkingCapital, SalesTaxIsNotChargedAgainOnTheReceivablesThePlanOpensWith)
{
    ASSERT_TRUE(open("Samples/GreenLaneGardenServices.xlsx"));
    ASSERT_TRUE(master.SetRangeValues(1, QStringLiteral("PS_vat_pp"), 1, 1));
    ASSERT_TRUE(master.SetRangeValues(20, QStringLiteral("PS_SalesTaxRate"), 1, 1));
    answer({true, 50, 45, true, 30, false, 0});
    const double opening = balance(kReceivables, kStart);
    ASSERT_GT(opening, 0);
    double collectedOfTheOpening = 0;
    for (int m = 1; m <= 12; ++m) {
        // Half of the opening receivables come in a month later, half two months later, as the plan's own do.
        const double ofTheOpening = m == 1 || m == 2 ? opening / 2 : 0;
        collectedOfTheOpening += ofTheOpening;
        EXPECT_NEAR(cash(kTaxCollected, m), 0.2 * (cash(kCashSales, m) + cash(kCollections, m) - ofTheOpening), 1e-6)
            << m;
    }
    EXPECT_EQ(collectedOfTheOpening, opening);
    EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
}

// The basis decides when the profit and loss counts a sale or a cost, never when money arrives: with half the sales
// on credit at 60 days and suppliers paid in 30, the cash basis receives and pays what the accrual basis does, month
// by month, and counts a sale when its money comes in and a cost when it is paid; its balance sheet holds nothing
// owed, balances every month and at each year's end, in the saved workbook too.
TEST_F(WorkingCapital, OnTheCashBasisMoneyArrivesAsOnTheAccrualBasisAndASaleCountsWhenPaid)
{
    ASSERT_TRUE(open());
    // No tax on profit: the bases then keep the same cash to the cent.
    ASSERT_TRUE(master.SetRangeValues(0, QStringLiteral("PS_TaxRate"), 1, 1));
    const Answers credit{true, 50, 60, true, 30, true, 0.5};
    answer(credit);
    const QString cashFlow = QStringLiteral("Cash Flow");
    const int flows[] = {kCashSales, kCollections, kSupplierPayments, kCashBalance};
    std::vector<double> accrual;
    for (int row : flows) {
        for (int m = 1; m <= 12; ++m)
            accrual.push_back(cash(row, m));
    }
    ASSERT_GT(sales(1), 0);
    EXPECT_NEAR(cash(kCashSales, 1), 0.5 * sales(1), 1e-6) << "half the first month's sales are paid at once";
    EXPECT_EQ(cash(kCollections, 1), 0);
    Answers onCash = credit;
    onCash.accrual = false;
    answer(onCash);
    const auto check = [&] {
        size_t i = 0;
        for (int row : flows) {
            for (int m = 1; m <= 12; ++m)
                EXPECT_NEAR(cash(row, m), accrual.at(i++), 0.01) << "row " << row << " month " << m;
        }
        const int monthCheck = rowOf(cashFlow, QStringLiteral("Assets less liabilities and capital"));
        double paid = 0;
        double costs = 0;
        for (int m = 1; m <= 12; ++m) {
            EXPECT_NEAR(sales(m), cash(kCashSales, m) + cash(kCollections, m), 1e-6) << "sales counted when paid " << m;
            paid += cash(kSupplierPayments, m);
            costs += directCost(m);
            EXPECT_NEAR(cash(monthCheck, m), 0, 0.01) << m;
        }
        EXPECT_NEAR(costs, paid + openingStock(), 1e-6) << "costs counted when paid, the opening stock as it is sold";
        for (int end = kEnd; end <= kEnd + 2; ++end) {
            EXPECT_EQ(balance(kReceivables, end), 0) << end;
            EXPECT_EQ(balance(kPayables, end), 0) << end;
            EXPECT_EQ(balance(kInventory, end), 0) << end;
            EXPECT_NEAR(balance(kCheck, end), 0, 0.01) << end;
        }
    };
    check();
    saveAndReopen();
    check();
    ASSERT_TRUE(live().SetRangeValues(true, QStringLiteral("PS_Accrual"), 1, 1));
    live().Recalc();
    EXPECT_GT(balance(kReceivables, kEnd), 0);
    EXPECT_GT(balance(kPayables, kEnd), 0);
    EXPECT_NEAR(balance(kCheck, kEnd), 0, 0.01);
}

// The cash pilot's balances (rows 3-5: receivables, inventory on hand, payables) follow the same answers as the
// cash flow, on either basis.
TEST_F(WorkingCapital, TheCashPilotCountsOnlyTheBalancesTheAnswersAskFor)
{
    ASSERT_TRUE(open());
    for (const Answers& a :
         {Answers{}, Answers{true, 40, 45, true, 30, true, 0.5}, Answers{true, 40, 45, false, 30, true, 0.5}}) {
        answer(a);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(pilot(3, m) != 0, a.receivables) << m;
            EXPECT_EQ(pilot(5, m) != 0, a.paymentDays > 0) << m;
            if (!a.inventory)
                EXPECT_EQ(pilot(4, m), m == 1 ? openingStock() - forecastCost(1) : 0)
                    << "no stock kept: the opening stock is sold first; " << m;
            else
                EXPECT_NEAR(pilot(4, m), 0.5 * forecastCost(m), 1e-6) << m;
        }
    }
}

} // namespace
