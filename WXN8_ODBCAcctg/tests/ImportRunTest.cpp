/*
 * Drives ODBCAcctgDataExchange::Go() over sample MYOB and Sage books and checks the plan tables,
 * events and errors it leaves behind. A test connects the exchange to a source, sets options and a
 * starting month, calls Go() and reads table text back from the plan that fixture and exchange
 * share. Handlers connected once record the progress, the pause between two passes and the end of
 * a run, and a hook lets a test act in that pause. Later fixtures build on the first: one breaks
 * the source midway, others import past performance. Tests of runs that must write nothing compare
 * table text taken before Go().
 */
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"

#include "WXN8_AcctgTables/PlanDataTables.h"
#include "WXN8_ODBCAcctg/tests/CompanySources.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_ODBCAcctg;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const QString kSales = "20000000000000000000000000000400";
const QString kSales2 = "21000000000000000000000000000400";
const QString kPersonnel = "20000000000000000000000000000500";
const QString kExpenses = "20000000000000000000000000000600";
const QString kMargin = "20000000000000000000000000002090";
const QString kRzkExpenses = "20000000000000000000000000003500";

/** An import into a plan holding the financial tables, with the run's events recorded. */
class ImportRun : public CompanySources
{
protected:
    // The order matters: the document is loaded and given to the plan, Data() shows that the plan
    // took it, and then the exchange receives the plan. The handlers are connected before a test
    // calls Go(), so no event of a run is missed.
    void SetUp() override
    {
        CompanySources::SetUp();
        ASSERT_TRUE(document.load(testsupport::fixture("plan-tables.xml")));
        plan = std::make_shared<WXN8_PlanData::PlanData>();
        plan->setDocument(QVariant::fromValue(document));
        ASSERT_TRUE(plan->Data());
        exchange.setWXNPlanData(com::fromObject(plan));
        // Each progress event of this exchange passes through here, so its text is checked even in
        // tests that look at nothing but the outcome.
        QObject::connect(
            &exchange, &ODBCAcctgDataExchange::ProgressBarChange, [this](qint16 percent, const QString& text) {
                progress.append(percent);
                EXPECT_EQ(text, "Processing...");
            });
        QObject::connect(&exchange, &ODBCAcctgDataExchange::XMLprocessing, [this](QVariant& xml) {
            EXPECT_FALSE(com::isObject(xml));
            ++processing;
            // Calling an empty std::function throws, and a test need not set a hook. What is
            // called here runs in the middle of Go(), after the pass that adds rows and before the
            // one that fills in balances.
            if (betweenPasses)
                betweenPasses();
        });
        QObject::connect(&exchange, &ODBCAcctgDataExchange::AfterImport, [this] { ++finished; });
    }

    // Sets all four choices together, so a second call in one test replaces the earlier ones
    // entirely. The last argument is a set of flags: BalImport_Planned | BalImport_2ndYear asks
    // for both. Past performance is not among the choices and is switched on separately.
    void options(bool expenses, bool income, bool personnel, qint32 balances)
    {
        exchange.setIncludeExpenseAccounts(expenses);
        exchange.setIncludeIncomeAccounts(income);
        exchange.setIncludePersonnel(personnel);
        exchange.setBalancesImport(balances);
    }

    // A new PlanDataTables is built over the plan at each call, so the text shows the plan as it
    // is at that moment, and texts from before and after a run can be compared.
    QString tableText(const QString& id)
    {
        WXN8_AcctgTables::PlanDataTables tables(plan.get());
        return tables.tableText(id);
    }

    /** The rows of a block: each row's cells up to index `cells`, joined by "^". */
    QStringList rows(const QString& tableId, const QString& blockId, int cells = 1)
    {
        // With cells = 4 a row comes back as its name, its growth rate and its first two months.
        // An id that no block has gives an empty list, not a failure.
        XmlDocument table;
        EXPECT_TRUE(table.loadXML(tableText(tableId)));
        QStringList result;
        const platform::xml::XmlNodeList blocks = table.documentElement().selectNodes("tableblocks/block");
        for (int b = 0; b < blocks.length(); ++b) {
            // Every block with the id adds its rows, in document order; the search does not stop
            // at the first one.
            if (blocks.item(b).attribute("id") != blockId)
                continue;
            const platform::xml::XmlNodeList found = blocks.item(b).selectNodes("r");
            for (int r = 0; r < found.length(); ++r) {
                QStringList texts;
                const platform::xml::XmlNodeList cellNodes = found.item(r).selectNodes("c");
                // A row with fewer cells than asked for gives just those it has.
                for (int c = 0; c < cells && c < cellNodes.length(); ++c)
                    texts.append(cellNodes.item(c).text());
                result.append(texts.join('^'));
            }
        }
        return result;
    }

    /** The table's blocks as text. */
    QString blocksOf(const QString& tableId)
    {
        XmlDocument table;
        EXPECT_TRUE(table.loadXML(tableText(tableId)));
        // The whole element is returned, so a comparison notices a changed rate, amount or row
        // order as well as an added row.
        return table.documentElement().selectSingleNode("tableblocks").xml();
    }

    /** Cells 0 to 3 of the row named `name`. */
    QString rowStart(const QString& tableId, const QString& blockId, const QString& name)
    {
        for (const QString& row : rows(tableId, blockId, 4)) {
            // The name is matched together with the "^" behind it, so "Rent" finds "Rent^..." but
            // not "Rent and Rates^...". The first match wins; without one the result is an empty
            // string, which equals none of the expected rows.
            if (row.startsWith(name + '^'))
                return row;
        }
        return QString();
    }

    XmlDocument document;
    // Shared with the exchange through com::fromObject(). It is declared before the exchange, so
    // this reference is released after the exchange is destroyed.
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    ODBCAcctgDataExchange exchange;
    // This list and the two counters below grow over all Go() calls of a test; nothing resets them
    // between runs.
    QList<qint16> progress;
    int processing = 0;
    int finished = 0;
    std::function<void()> betweenPasses;
};

// The percentages one pass reports, two sixths to six sixths, rounded. A run that imports planned
// balances makes two passes and reports the list twice, starting again at 33.
const QList<qint16> kOnePass = {33, 50, 67, 83, 100};

} // namespace

// With no option set Go() succeeds but raises neither progress nor AfterImport, so a caller cannot
// wait for AfterImport to learn that a successful call is over.
TEST_F(ImportRun, NothingToImportRaisesNoEvent)
{
    connect(exchange, odbcApp_MYOB);
    EXPECT_TRUE(exchange.Go());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(finished, 0);
}

// The balances are what calls for a second pass: with BalImport_None there is one pass,
// XMLprocessing is not raised, and AfterImport still comes once.
TEST_F(ImportRun, WithoutBalancesEveryAccountAndEmployeeGetsARow)
{
    connect(exchange, odbcApp_MYOB);
    options(true, true, true, BalImport_None);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(progress, kOnePass);
    EXPECT_EQ(processing, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(
        rows(kSales, "db_sales_values_sales"),
        QStringList({"Walk-in Customers", "Bicycle Sales", "Repair Services", "Parts & Accessories", "Total Sales"}));
    EXPECT_EQ(rows(kSales, "db_sales_values_costs"),
              QStringList({"Direct Cost of Walk-ins", "Bicycles Purchased", "Parts Purchased", "Total Cost of Sales"}));
    // Accounts named for depreciation or payroll reach the plan through its own rows, not rows of their own.
    EXPECT_EQ(
        rows(kExpenses, "db_income_range_cat3"),
        QStringList(
            {"Depreciation", "Shop Rent", "Advertising", "Owner's Travel", "Rent", "Total Expenses", "Net Profit"}));
    EXPECT_EQ(rows(kPersonnel, "db_personnel_medium"),
              QStringList({"Other", "Okafor, Ada", "Lindqvist, Per", "O'Neill, Siobhan", "Total Payroll"}));
    // Only the number of rows is compared: five, as many as the first year's sales block has
    // above. A row added to one table needs its companion in the other.
    EXPECT_EQ(rows(kSales2, "db_sales_values_sales_actual").size(), 5) << "companion rows in the second year";
}

// Cell 1 holds the rate as a fraction, 10 percent as 0.1, and each month's cell a formula that
// multiplies the amount read by one plus the rate in column B of the same row. April's 3485.23 for
// Sales - Cafe becomes "=3485.23 * (1 + B12)". The number after B follows the row's place in the
// table, so a row added above it changes the expected text.
TEST_F(ImportRun, PlannedBalancesFillTheMonthsWithGrowthFormulasInASecondPass)
{
    connect(exchange, odbcApp_Sage);
    options(true, true, false, BalImport_Planned);
    exchange.setLocaleID("en-us");
    exchange.setStartingMonth(4);
    exchange.setStartingYear(2024);
    exchange.setGrowthRateIncome(10);
    exchange.setGrowthRateExpenses(3);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(progress, kOnePass + kOnePass);
    EXPECT_EQ(processing, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rowStart(kSales, "db_sales_values_sales", "Sales - Cafe"),
              "Sales - Cafe^0.1^=3485.23 * (1 + B12)^=3034.91 * (1 + B12)");
    // Cost of sales takes neither growth rate: its rate cell is 0, though the formula still refers
    // to it. These formulas and those of the expenses have no space before the asterisk, unlike
    // the sales ones, and the comparison is literal.
    EXPECT_EQ(rowStart(kSales, "db_sales_values_costs", "Food Purchases"),
              "Food Purchases^0^=2465.41* (1 + B21)^=2146.99* (1 + B21)");
    EXPECT_EQ(rowStart(kExpenses, "db_income_range_cat3", "Gross Wages"),
              "Gross Wages^0.03^=5185.07* (1 + B13)^=4515.31* (1 + B13)");
    // value(2) is the third row of the companion block. Planned balances alone leave its cells at
    // 0.
    EXPECT_EQ(rows(kSales, "db_sales_values_sales_actual", 3).value(2), "*null*^0^0") << "no actual months";
}

// With en-gb the growth is worked into the amounts and no formula is written: 3485.23 * 1.1 =
// 3833.753 and 3034.91 * 1.1 = 3338.401. The rate cell stays 0, as the growth is already in the
// amounts.
TEST_F(ImportRun, ABritishLocaleWritesGrownAmountsAndLeavesTheRate)
{
    connect(exchange, odbcApp_Sage);
    options(false, true, false, BalImport_Planned);
    exchange.setLocaleID("en-gb");
    exchange.setStartingMonth(4);
    exchange.setStartingYear(2024);
    exchange.setGrowthRateIncome(10);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(rowStart(kSales, "db_sales_values_sales", "Sales - Cafe"), "Sales - Cafe^0^3833.753^3338.401");
}

TEST_F(ImportRun, EmployeesGetTheirWagesAndOnlyTheirRowsTheRate)
{
    connect(exchange, odbcApp_MYOB);
    options(false, false, true, BalImport_Planned | BalImport_2ndYear);
    exchange.setStartingMonth(7);
    exchange.setStartingYear(2023);
    exchange.setGrowthRatePersonnel(5);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(rowStart(kPersonnel, "db_personnel_medium", "Okafor, Ada"),
              "Okafor, Ada^0.05^=3850 * (1 + B9)^=3850 * (1 + B9)");
    // This row belongs to no employee, so its rate of 0.02 and its amounts of 100 stay, although
    // the personnel rate set above is 5 percent.
    EXPECT_EQ(rowStart(kPersonnel, "db_personnel_medium", "Other"), "Other^0.02^100^100");
}

// The row takes both the amounts and the rate from the import: 2 percent gives 0.02, and B12 is
// the row's own rate cell. Shop Rent is the next row of the block, hence B13 in its formulas.
TEST_F(ImportRun, DepreciationAccountsFillThePlansDepreciationRow)
{
    connect(exchange, odbcApp_MYOB);
    options(true, false, false, BalImport_Planned);
    exchange.setStartingMonth(7);
    exchange.setStartingYear(2023);
    exchange.setGrowthRateExpenses(2);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(rowStart(kExpenses, "db_income_range_cat3", "Depreciation"),
              "Depreciation^0.02^=264.72* (1 + B12)^=258.71* (1 + B12)");
    EXPECT_EQ(rowStart(kExpenses, "db_income_range_cat3", "Shop Rent"),
              "Shop Rent^0.02^=1800* (1 + B13)^=1800* (1 + B13)");
}

// The Sage source yields no employees, and asking for personnel alone is then no error: Go()
// succeeds and AfterImport is raised once, while the text of both tables stays the same.
TEST_F(ImportRun, PersonnelFromALedgerWithoutEmployeesWritesNothing)
{
    connect(exchange, odbcApp_Sage);
    options(false, false, true, BalImport_Planned);
    const QString personnel = blocksOf(kPersonnel);
    const QString expenses = blocksOf(kExpenses);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(blocksOf(kPersonnel), personnel);
    EXPECT_EQ(blocksOf(kExpenses), expenses) << "the expense rows are not written in the employees' stead";
    EXPECT_EQ(finished, 1);
}

TEST_F(ImportRun, BooksWithoutWagesRefusePersonnelInWordsAndWriteNothing)
{
    // The table goes before the exchange connects, so the exchange finds books without wages from
    // the start.
    ASSERT_TRUE(platform::odbc::testing::executeSql(workshopDatabase, "DROP TABLE WageDollarHistory"));
    connect(exchange, odbcApp_MYOB);
    EXPECT_FALSE(exchange.KeepsWages());
    EXPECT_FALSE(exchange.YearsHeld().isEmpty()) << "the activities hold the years";
    const QString sales = blocksOf(kSales);
    const QString personnel = blocksOf(kPersonnel);
    // Accounts are asked for along with personnel, yet the refusal covers the whole run: the sales
    // table stays as it was, although the books could supply its rows.
    options(true, true, true, BalImport_Planned);
    exchange.setStartingMonth(7);
    exchange.setStartingYear(2024);
    EXPECT_FALSE(exchange.Go());
    EXPECT_EQ(exchange.ErrorNumber(), ODBCAcctgDataExchange::kNoWages);
    EXPECT_TRUE(exchange.ErrorDescription().startsWith("Your books keep no wages"))
        << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(blocksOf(kSales), sales);
    EXPECT_EQ(blocksOf(kPersonnel), personnel);
    // Without personnel they import what they hold.
    options(true, true, false, BalImport_Planned);
    // A refusal leaves the exchange usable: the same object, still connected, runs again once the
    // options are changed.
    EXPECT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
}

// The planned block gets the new row with zeros for the rate and the months. XMLprocessing is
// raised here too, so the second pass is not tied to planned balances.
TEST_F(ImportRun, ActualBalancesAloneAddRowsButNoAmounts)
{
    connect(exchange, odbcApp_Sage);
    options(false, true, false, BalImport_Actual);
    exchange.setStartingMonth(4);
    exchange.setStartingYear(2024);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(processing, 1);
    EXPECT_EQ(rowStart(kSales, "db_sales_values_sales", "Sales - Cafe"), "Sales - Cafe^0^0^0");
}

// Choosing AcctgWXN_RZK is not enough to write its table: the first Go() succeeds and leaves the
// rows alone. After setSelectedExpenses() has been given an element, the second Go() writes them.
TEST_F(ImportRun, TheRzkProductWritesItsExpenseTableOnlyWithASelection)
{
    connect(exchange, odbcApp_MYOB);
    options(true, false, false, BalImport_None);
    exchange.setWXNProduct(AcctgWXN_RZK);
    const QStringList before = rows(kRzkExpenses, "db_contributionmargin_cat2");
    ASSERT_TRUE(exchange.Go());
    EXPECT_EQ(rows(kRzkExpenses, "db_contributionmargin_cat2"), before);

    XmlDocument selection;
    // The element names no account, yet the full list of rows is expected below: its presence
    // opens the table, and an empty one holds no account back.
    selection.loadXML("<expenseAccounts/>");
    exchange.setSelectedExpenses(selection.documentElement());
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    // Unlike db_income_range_cat3 in the usual expense table, this block gives "Depreciation of
    // Tools" and "Payroll Taxes" rows of their own.
    EXPECT_EQ(rows(kRzkExpenses, "db_contributionmargin_cat2"),
              QStringList({"Depreciation",
                           "Shop Rent",
                           "Advertising",
                           "Owner's Travel",
                           "Depreciation of Tools",
                           "Payroll Taxes",
                           "Rent",
                           "Total Expenses",
                           "Net Profit"}));
    // The list was taken from the other table, so this check also relies on both tables starting
    // with the same rows in this block.
    EXPECT_EQ(rows(kMargin, "db_contributionmargin_cat2"), before);
}

// rows() reads only the names here, so the test covers which rows exist and in what order, not
// their amounts.
TEST_F(ImportRun, ASecondRunAddsNoRowTwice)
{
    connect(exchange, odbcApp_MYOB);
    options(false, false, true, BalImport_None);
    ASSERT_TRUE(exchange.Go());
    const QStringList once = rows(kPersonnel, "db_personnel_medium");
    ASSERT_TRUE(exchange.Go());
    EXPECT_EQ(rows(kPersonnel, "db_personnel_medium"), once);
}

// A list is recognised by its address, not by its content: a copy holding the same records gives
// the empty tables element, just as null does. Callers have to pass the pointer that the exchange
// itself holds.
TEST_F(ImportRun, OnlyTheExchangesOwnListsWriteRows)
{
    connect(exchange, odbcApp_MYOB);
    options(false, false, true, BalImport_None);
    // Go() is not called in this test, so the lists have to be built here before employeeList() is
    // dereferenced.
    exchange.LoadAccountLists();
    const SubtotalsList copy = *exchange.employeeList();
    EXPECT_EQ(exchange.WXNDeserialize(&copy), "<tables>\r\n\r\n</tables>");
    EXPECT_EQ(exchange.WXNDeserialize(nullptr), "<tables>\r\n\r\n</tables>");
    // From here on this local hides the fixture's rows().
    const QString rows = exchange.WXNDeserialize(exchange.employeeList().get());
    EXPECT_TRUE(rows.contains("20000000000000000000000000000500") && rows.contains("Siobhan")) << rows.toStdString();
}

// The hook calls Go() from inside the XMLprocessing event of the outer run. The result starts as
// true, so the test also fails if the hook is never reached.
TEST_F(ImportRun, GoDuringItsOwnRunIsRefusedAndTheRunGoesOn)
{
    connect(exchange, odbcApp_Sage);
    options(false, true, false, BalImport_Planned);
    exchange.setStartingMonth(4);
    exchange.setStartingYear(2024);
    bool nested = true;
    betweenPasses = [&] { nested = exchange.Go(); };
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_FALSE(nested);
    // The outer run succeeds, yet the number of the refused call is still there. After a
    // successful Go() the error number can therefore be other than 0; the return value is what
    // tells success.
    EXPECT_EQ(exchange.ErrorNumber(), ODBCAcctgDataExchange::kRunning);
    EXPECT_EQ(finished, 1);
}

// A local exchange is used because SetUp() has already given the fixture's one a plan. Income is
// switched on so that there is something to import.
TEST_F(ImportRun, WithoutAPlanTheRunFails)
{
    ODBCAcctgDataExchange planless;
    connect(planless, odbcApp_MYOB);
    planless.setIncludeIncomeAccounts(true);
    EXPECT_FALSE(planless.Go());
    EXPECT_EQ(planless.ErrorNumber(), com::ComError::ObjectVariableNotSet);
}

namespace {

// A source that fails midway: the statement is run on the application's database while Go() pauses
// between its passes.
struct StopCase
{
    const char* name;
    AccountingApp application;
    const char* statement;
};
using testsupport::PrintTo;

// The Sage case drops the table that holds accounts and months alike, the MYOB case only the one
// that holds the monthly amounts.
const StopCase kStopCases[] = {
    {"LedgerGoneBeforeTheSecondPass", odbcApp_Sage, "DROP TABLE Nominal_Ledger"},
    {"ActivitiesGoneBeforeTheMonthlySums", odbcApp_MYOB, "DROP TABLE AccountActivities"},
};

class SourceStops : public ImportRun, public testing::WithParamInterface<StopCase>
{
};

// The first pass is over when the source fails, and still none of its rows may be in the plan. Any
// error number will do, but AfterImport must not be raised for a failed run.
TEST_P(SourceStops, MidRunLeavesThePlanAsItWas)
{
    const StopCase& c = GetParam();
    connect(exchange, c.application);
    options(true, true, false, BalImport_Planned);
    const QString sales = blocksOf(kSales);
    const QString expenses = blocksOf(kExpenses);
    // This has to be the database that connect() opened for the application; otherwise the DROP
    // would hit the other one and the run would not be disturbed.
    const QString database = c.application == odbcApp_MYOB ? workshopDatabase : cateringDatabase;
    // A failing ASSERT_TRUE returns from this lambda only, so Go() would carry on and the checks
    // below would still run.
    betweenPasses = [&] { ASSERT_TRUE(platform::odbc::testing::executeSql(database, c.statement)); };
    EXPECT_FALSE(exchange.Go());
    EXPECT_NE(exchange.ErrorNumber(), 0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(blocksOf(kSales), sales);
    EXPECT_EQ(blocksOf(kExpenses), expenses);
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceStops, testing::ValuesIn(kStopCases), testsupport::CaseName{});

} // namespace

namespace {

const QString kPastPerformance = "20000000000000000000000000000800";

// Imports past performance alone: run() turns the other groups off, and years() reads a row as the
// three past years, oldest first.
class PastPerformance : public ImportRun
{
protected:
    void run(AccountingApp application, qint32 product)
    {
        connect(exchange, application);
        options(false, false, false, BalImport_Planned);
        exchange.setIncludePastPerformance(true);
        exchange.setWXNProduct(product);
        // This is the plan's own start, set apart from setStartingMonth() of the monthly import.
        // April 2025 makes the past years those ending in March 2023, March 2024 and March 2025.
        exchange.setWXNStartingMonth(4);
        exchange.setWXNStartingYear(2025);
        ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    }

    /** Cells 1 to 3 of row `row` of a past performance block, as numbers. */
    QList<double> years(const QString& blockId, int row)
    {
        QList<double> values;
        // mid(1) drops the name, so "Gross Margin %^7^7^7" gives 7, 7, 7. Text that is no number
        // counts as 0, and a missing row gives an empty list.
        for (const QString& cell : rows(kPastPerformance, blockId, 4).value(row).split('^').mid(1))
            values.append(cell.toDouble());
        return values;
    }
};

} // namespace

TEST_F(PastPerformance, SageLedgerRangesGiveThreePastYears)
{
    run(odbcApp_Sage, AcctgWXN_VZT);
    // Each year's balances are those at its end, March: the balance now less the movements of every later month,
    // April 2024 to March 2025 for the second year, April 2023 to March 2025 for the first.
    const QList<double> bank = years("db_pastperformance_shorttermassets", 0);
    // The values are indexed directly below, so a missing row has to end the test here.
    ASSERT_EQ(bank.size(), 3);
    EXPECT_NEAR(bank[0], -17110.92, 1e-6);
    EXPECT_NEAR(bank[1], -5.46, 1e-6);
    EXPECT_NEAR(bank[2], 18000, 1e-6);
    const QList<double> payable = years("db_pastperformance_liabilities", 0);
    EXPECT_NEAR(payable[0], -29629.08, 1e-6);
    EXPECT_NEAR(payable[2], 31200, 1e-6);
    EXPECT_NEAR(years("db_pastperformance_longtermassets", 0).value(2), 300000, 1e-6);
    EXPECT_EQ(years("db_pastperformance_longtermassets", 1), QList<double>({0, 0, 0}));
    // The percentage row is not written by the import and keeps the 7s of the fixture, while the
    // rows around it get new figures.
    EXPECT_EQ(rows(kPastPerformance, "db_pastperformance_sales", 4).value(2), "Gross Margin %^7^7^7");

    const QList<double> sales = years("db_pastperformance_sales", 0);
    const QList<double> margin = years("db_pastperformance_sales", 1);
    const auto totals = exchange.accountTypeTotals();
    ASSERT_TRUE(totals);
    // The years are counted from 0 in the cells and from 1 in the totals: p = 0 compares the first
    // year with SubTotal(1). The margin row must be sales less cost of goods sold.
    for (int p = 0; p < 3; ++p) {
        EXPECT_GT(sales[p], 0);
        EXPECT_NEAR(margin[p], sales[p] - totals->find("CostOfGoodsSold")->SubTotal(qint16(p + 1)), 1e-6);
    }
}

TEST_F(PastPerformance, EachYearHoldsItsClosingBalancesAndTheTableBalances)
{
    sources.addSqlite("Quince Ledger", testsupport::fixture("ledger-three-years.sql"));
    ASSERT_TRUE(exchange.Init(odbcApp_Sage, "Quince Ledger")) << exchange.ErrorDescription().toStdString();
    options(false, false, false, BalImport_Planned);
    exchange.setIncludePastPerformance(true);
    exchange.setWXNStartingMonth(1);
    exchange.setWXNStartingYear(2025);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    // 2022 is before the books and keeps the plan's 7s; 2023 and 2024 close with the bank and loan rolled back
    // from now through 2025's movements and 2024's.
    EXPECT_EQ(exchange.PastYearsLeft(), "January 2022 to December 2022");
    EXPECT_EQ(years("db_pastperformance_sales", 0), QList<double>({7, 12000, 14400}));
    EXPECT_EQ(years("db_pastperformance_sales", 3), QList<double>({7, 7200, 10800}));
    EXPECT_EQ(years("db_pastperformance_shorttermassets", 0), QList<double>({7, 28600, 31000}));
    EXPECT_EQ(years("db_pastperformance_longtermliabilities", 0), QList<double>({7, 18800, 17600}));
    // The paid-in capital is the same in both years, and the row checked next follows from the
    // figures above: 28600 - 18800 - 5000 = 4800 for 2023 and 31000 - 17600 - 5000 = 8400 for
    // 2024.
    EXPECT_EQ(years("db_pastperformance_capital", 0), QList<double>({7, 5000, 5000}));
    // The profits kept: assets less liabilities and the paid-in capital.
    EXPECT_EQ(years("db_pastperformance_capital", 1), QList<double>({7, 4800, 8400}));
    EXPECT_EQ(exchange.UnreadAmounts(), QStringList()) << "the empty months of 2022 are before the books";
}

// The balance is rolled back year by year: 32,200 less the 1,100 that can be read for 2025 gives
// 31,100 at the end of 2024, and less 2024's 2,400 gives 28,700 at the end of 2023.
TEST_F(PastPerformance, BalancesAreReadAsBooksWriteThemAndWhatIsNoNumberIsListedForTheYearsItRollsBack)
{
    const QString database = sources.addSqlite("Quince Ledger", testsupport::fixture("ledger-three-years.sql"));
    // The bank's balance as books print it, and a month of 2025 that holds no number.
    ASSERT_TRUE(platform::odbc::testing::executeSql(database,
                                                    "UPDATE Nominal_Ledger SET Balance = '32,200.00',"
                                                    " Balance_Mth5 = 'n/a' WHERE Account_Ref = 1200"));
    ASSERT_TRUE(exchange.Init(odbcApp_Sage, "Quince Ledger")) << exchange.ErrorDescription().toStdString();
    options(false, false, false, BalImport_Planned);
    exchange.setIncludePastPerformance(true);
    exchange.setWXNStartingMonth(1);
    exchange.setWXNStartingYear(2025);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    // May 2025's 100 is not taken off: each year closes 100 higher.
    EXPECT_EQ(years("db_pastperformance_shorttermassets", 0), QList<double>({7, 28700, 31100}));
    // The month affects the closing balance of both years but is listed once, as account, month
    // and the text the books hold.
    EXPECT_EQ(exchange.UnreadAmounts(), QStringList({"Bank Current Account, May 2025: n/a"}));
}

// run() asserts that Go() succeeds, so an unsuitable source or product is passed over without an
// error. The Sage source is used with the second product to show that the books alone do not
// decide.
TEST_F(PastPerformance, OnlySageDataForTheFirstProductReachTheTable)
{
    const QString before = rows(kPastPerformance, "db_pastperformance_shorttermassets", 4).join('|');
    run(odbcApp_MYOB, AcctgWXN_VZT);
    EXPECT_EQ(rows(kPastPerformance, "db_pastperformance_shorttermassets", 4).join('|'), before);
    run(odbcApp_Sage, AcctgWXN_YOV);
    EXPECT_EQ(rows(kPastPerformance, "db_pastperformance_shorttermassets", 4).join('|'), before);
}

namespace {

// Past performance from the catering ledger, which holds April 2022 to March 2025 and keeps the two years before
// empty, for a plan that starts in the month and year of the case: the three years before it.
struct PastYearsCase
{
    const char* name;
    qint16 month;
    qint16 year;
    const char* lacking; // the years the refusal names; null when the run takes the three
    const char* left;    // the years before the ledger that the run leaves as they were
    int yearsLeft;       // how many they are
};

// WithParamInterface adds the parameter to a fixture that is already a test class, so the helpers
// of PastPerformance stay available.
class PastYears : public PastPerformance, public testing::WithParamInterface<PastYearsCase>
{
};

} // namespace

// The two ends of the ledger are treated differently. Years before its first figures are left as
// they were and reported by PastYearsLeft(), and the run succeeds; years after its last figures
// make Go() refuse, and nothing is written.
TEST_P(PastYears, YearsTheLedgerLacksAfterItsFirstAreNamedAndTheTableKept)
{
    const PastYearsCase& c = GetParam();
    connect(exchange, odbcApp_Sage);
    options(false, false, false, BalImport_Planned);
    exchange.setIncludePastPerformance(true);
    exchange.setWXNStartingMonth(c.month);
    exchange.setWXNStartingYear(c.year);
    const QString before = blocksOf(kPastPerformance);
    const bool taken = exchange.Go();
    if (!c.lacking) {
        EXPECT_TRUE(taken) << exchange.ErrorDescription().toStdString();
        EXPECT_EQ(exchange.PastYearsLeft(), QString::fromLatin1(c.left));
        // The years before the ledger keep the fixture's 7s; a year it holds is written.
        const QList<double> sales = years("db_pastperformance_sales", 0);
        const QList<double> bank = years("db_pastperformance_shorttermassets", 0);
        EXPECT_EQ(sales.mid(0, c.yearsLeft), QList<double>(c.yearsLeft, 7));
        EXPECT_EQ(bank.mid(0, c.yearsLeft), QList<double>(c.yearsLeft, 7));
        // With all three years left there is no written year to look at. Otherwise the last year,
        // at index 2, is one the ledger holds.
        if (c.yearsLeft < 3) {
            EXPECT_GT(sales.value(2), 0);
            EXPECT_NE(bank.value(2), 7);
        }
        // What the ledger holds that is no number is listed with its year, and only for the years written.
        const QDate firstWritten = QDate(c.year - 3, c.month, 1).addYears(c.yearsLeft);
        // For a plan starting in April 2023 with two years left, the first written month is April
        // 2020 plus two years, April 2022.
        for (const QString& entry : exchange.UnreadAmounts()) {
            // From "Bank Current Account, May 2025: n/a" the part before ": " is taken, then what
            // follows its last ", ", which gives "May 2025". Taking the last comma matters because
            // a name may hold one itself. Without a day in the format the date is the first of the
            // month.
            const QDate month = QDate::fromString(entry.section(": ", 0, 0).section(", ", -1), "MMMM yyyy");
            ASSERT_TRUE(month.isValid()) << entry.toStdString();
            EXPECT_GE(month, firstWritten) << entry.toStdString();
        }
        return;
    }
    // The refusal names the missing years in its message, keeps the table's text and raises no
    // AfterImport.
    EXPECT_FALSE(taken);
    EXPECT_EQ(exchange.ErrorNumber(), ODBCAcctgDataExchange::kNoPastFigures);
    EXPECT_EQ(exchange.ErrorDescription(), "Your books hold no figures for " + QString::fromLatin1(c.lacking) + ".");
    EXPECT_EQ(blocksOf(kPastPerformance), before);
    EXPECT_EQ(finished, 0);
}

// A start in January 2027 asks for 2024, 2025 and 2026. The ledger ends in March 2025, and 2025,
// held in part, is not named as lacking; only 2026 is. A start in January 2029 asks for 2026 to
// 2028, which are named as one range.
const PastYearsCase kPastYears[] = {
    // The first two years are before the ledger's first.
    {"TheYearsBeforeTheLedgerBegins", 4, 2023, nullptr, "April 2020 to March 2022", 2},
    {"AYearAfterTheLedgerEnds", 1, 2027, "January 2026 to December 2026", nullptr, 0},
    {"YearsAfterTheLedgerEnds", 1, 2029, "January 2026 to December 2028", nullptr, 0},
    // The ledger keeps these years empty: all three come before its first figures, of April 2022.
    {"EveryYearBeforeTheLedgerBegins", 1, 2022, nullptr, "January 2019 to December 2021", 3},
};
INSTANTIATE_TEST_SUITE_P(Cases, PastYears, testing::ValuesIn(kPastYears), testsupport::CaseName{});
