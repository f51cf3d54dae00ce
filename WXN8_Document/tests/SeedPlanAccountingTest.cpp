// Imports from the bookkeeping into a new plan of the sample edition: the seed plan bound to the seed workbook,
// each exchange run through the workbook binding, and the figures read back from the workbook's tables.
#include "DocumentTestSupport.h"

#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_QB2004/QBDataExchange.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "platform/odbc/tests/TestDataSources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

using namespace documenttest;
using WXN8_QB2004::QBDataExchange;

namespace {

const QString kSeedPlanAccountingCompany =
    QStringLiteral(WXN8_SOURCE_DIR "/WXN8_QB2004/tests/fixtures/LanternLaneBakery.qbxml");
const QString kSeedPlanAccountingLedger =
    QStringLiteral(WXN8_SOURCE_DIR "/WXN8_ODBCAcctg/tests/fixtures/sage-company.sql");
const QString kPast = QStringLiteral("20000000000000000000000000000800");

/** A new plan of the sample edition whose first month is `month` of `year`, as plan setup leaves it. */
struct NewPlan
{
    NewPlan(int month, int year)
    {
        EXPECT_TRUE(bound.opened);
        // Both places that plan setup writes: the plan's settings and the workbook's values.
        auto settings = bound.plan.Data()->PlanSettings();
        settings->Add(QStringLiteral("StartingMonth"), month);
        settings->Add(QStringLiteral("StartingYear"), year);
        settings->SaveAllSettings();
        EXPECT_TRUE(bound.wrapper.SetRangeValues(month, QStringLiteral("PS_StartingMonth"), 1, 1));
        EXPECT_TRUE(bound.wrapper.SetRangeValues(year, QStringLiteral("PS_StartingYear"), 1, 1));
    }
    /** Cell `col` (2 to 4: the three past years) of row `row` of a past performance range, as the workbook shows it. */
    double past(const char* range, int row, int col)
    {
        return bound.wrapper.GetRangeValues(QString::fromLatin1(range), row, col).toDouble();
    }
    /** Cells 1 to 15 of the personnel table's row named `name` (empty when there is none). */
    QList<QVariant> personnel(const QString& name)
    {
        for (int row = 1; row <= 40; ++row) {
            if (bound.wrapper.GetRangeValues(QStringLiteral("table_personnel"), row, 1).toString() != name)
                continue;
            QList<QVariant> cells;
            for (int col = 1; col <= 15; ++col)
                cells << bound.wrapper.GetRangeValues(QStringLiteral("table_personnel"), row, col);
            return cells;
        }
        return {};
    }
    QString label(const char* range, int row)
    {
        return bound.wrapper.GetRangeValues(QString::fromLatin1(range), row, 1).toString();
    }
    /** The row of `table` (a table's whole range) whose label is `name`, at or below `from`; 0 when none is. */
    int rowOf(const QString& table, const QString& name, int from = 1)
    {
        for (int row = from; row <= 80; ++row) {
            if (bound.wrapper.GetRangeValues(table, row, 1).toString() == name)
                return row;
        }
        return 0;
    }
    double cell(const QString& table, int row, int col)
    {
        return bound.wrapper.GetRangeValues(table, row, col).toDouble();
    }
    /** The labels of `table` from the row below `heading` to the blank row that ends the list. */
    QStringList listBelow(const QString& table, const QString& heading)
    {
        QStringList names;
        for (int row = rowOf(table, heading) + 1; row > 1 && row <= 80; ++row) {
            const QString name = bound.wrapper.GetRangeValues(table, row, 1).toString();
            if (name.isEmpty())
                break;
            names << name;
        }
        return names;
    }

    /** The table as the table editor shows it, saved as a screenshot in the build folder. */
    void snap(const QString& tableId, const QString& name)
    {
        WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        WXN8_Workbook::Spreadsheet editor;
        editor.resize(900, 720);
        bound.plan.Outline()->Refresh();
        bound.wrapper.InitSpreadsheet(&editor);
        bound.wrapper.setItem(tableId);
        editor.show();
        QCoreApplication::processEvents();
        QDir().mkpath(testsupport::built(QStringLiteral("screenshots")));
        EXPECT_TRUE(
            editor.grab().save(testsupport::built(QStringLiteral("screenshots/") + name + QStringLiteral(".png"))));
        WXN8_Workbook::EditorHooks::reset();
    }

    BoundPlan bound{kSeedPlan, kSeedWorkbook};
};

TEST(SeedPlanAccounting, CompanyFileFillsThePastPerformanceTableAndItsTotalsFollow)
{
    NewPlan plan(1, 2027);
    // Figures typed in before the import stand until the import replaces them.
    ASSERT_TRUE(plan.bound.wrapper.SetRangeValues(14900, QStringLiteral("db_pastperformance_shorttermassets"), 1, 4));
    ASSERT_TRUE(plan.bound.wrapper.SetRangeValues(800, QStringLiteral("db_pastperformance_liabilities"), 2, 4));
    ASSERT_EQ(plan.past("db_pastperformance_shorttermassets", 1, 4), 14900);
    const auto exchange = plan.bound.wrapper.GetQBDataExchangeObject();
    exchange->setQBCompany(kSeedPlanAccountingCompany);
    exchange->setIncludePastPerformance(true);
    exchange->setBalancesImport(QBDataExchange::BalImport_Planned);
    ASSERT_TRUE(exchange->Go()) << exchange->ErrorDescription().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(exchange->tablesWritten().contains(kPast));

    // 2024 has no transactions; 2025 and 2026 have.
    EXPECT_EQ(plan.past("db_pastperformance_sales", 1, 2), 0);
    const double sales = plan.past("db_pastperformance_sales", 1, 4);
    const double margin = plan.past("db_pastperformance_sales", 2, 4);
    EXPECT_GT(sales, 0);
    EXPECT_LT(margin, sales);
    EXPECT_NEAR(plan.past("db_pastperformance_sales", 3, 4), margin / sales, 1e-9) << "the percentage row follows";
    EXPECT_GT(plan.past("db_pastperformance_sales", 4, 4), 12 * 2310.0);
    // Balances as the company file reports them; a type the company has no account of keeps the typed figure.
    EXPECT_DOUBLE_EQ(plan.past("db_pastperformance_shorttermassets", 1, 4), 18250.4);
    EXPECT_EQ(plan.past("db_pastperformance_liabilities", 2, 4), 800);
    EXPECT_EQ(plan.past("db_pastperformance_capital", 2, 4), 0);
    EXPECT_EQ(plan.label("db_pastperformance_shorttermassets", 1), "Cash");
    // The table's totals take the imported figures in.
    double current = 0;
    for (int row = 1; row <= 4; ++row)
        current += plan.past("db_pastperformance_shorttermassets", row, 4);
    EXPECT_NEAR(plan.bound.wrapper.GetRangeValues("table_pastperformance", 16, 4).toDouble(), current, 1e-6);
    plan.snap(kPast, QStringLiteral("seed-past-performance-company-file"));
}

TEST(SeedPlanAccounting, NominalLedgerOverOdbcFillsThePastPerformanceTable)
{
    platform::odbc::testing::TestDataSources sources;
    sources.addSqlite("Catering ledger", kSeedPlanAccountingLedger);
    NewPlan plan(4, 2025);
    const auto exchange = plan.bound.wrapper.GetODBCAcctgDataExchangeObject();
    ASSERT_TRUE(exchange->Init(WXN8_ODBCAcctg::odbcApp_Sage, "Catering ledger", "en-us"))
        << exchange->ErrorDescription().toStdString();
    exchange->setIncludePastPerformance(true);
    exchange->setBalancesImport(WXN8_ODBCAcctg::BalImport_Planned);
    ASSERT_TRUE(exchange->Go()) << exchange->ErrorDescription().toStdString();
    QCoreApplication::processEvents();

    // The same three years as the exchange reads them from the ledger: each year's balances at its end, rolled back
    // from the balance now through the later months' movements.
    EXPECT_NEAR(plan.past("db_pastperformance_shorttermassets", 1, 2), -17110.92, 1e-6);
    EXPECT_NEAR(plan.past("db_pastperformance_shorttermassets", 1, 3), -5.46, 1e-6);
    EXPECT_NEAR(plan.past("db_pastperformance_shorttermassets", 1, 4), 18000, 1e-6);
    EXPECT_NEAR(plan.past("db_pastperformance_liabilities", 1, 2), -29629.08, 1e-6);
    EXPECT_NEAR(plan.past("db_pastperformance_liabilities", 1, 4), 31200, 1e-6);
    EXPECT_NEAR(plan.past("db_pastperformance_longtermassets", 1, 4), 300000, 1e-6);
    for (int col = 2; col <= 4; ++col)
        EXPECT_GT(plan.past("db_pastperformance_sales", 1, col), 0) << col;
    EXPECT_EQ(plan.bound.wrapper.GetRangeValues("table_pastperformance", 3, 2).toInt(), 2022)
        << "the years before the plan's";
    plan.snap(kPast, QStringLiteral("seed-past-performance-odbc"));
    for (int col = 2; col <= 4; ++col) {
        EXPECT_EQ(plan.bound.wrapper.GetRangeValues("table_pastperformance", 35, 1).toString(),
                  "Difference (should be zero)");
        EXPECT_EQ(plan.bound.wrapper.GetRangeValues("table_pastperformance", 35, col).toDouble(), 0) << col;
    }
    EXPECT_NEAR(plan.bound.wrapper.GetRangeValues("table_pastperformance", 21, 4).toDouble(),
                plan.bound.wrapper.GetRangeValues("table_pastperformance", 16, 4).toDouble() +
                    plan.bound.wrapper.GetRangeValues("table_pastperformance", 20, 4).toDouble(),
                1e-6);
}

TEST(SeedPlanAccounting, CompanyFilePayrollGivesEachEmployeeARowThatThePayrollTotalTakesIn)
{
    NewPlan plan(1, 2027);
    const double staff = plan.personnel(QStringLiteral("Total payroll")).value(2).toDouble();
    const QVariant headcount = plan.personnel(QStringLiteral("Total headcount")).value(14);
    const auto exchange = plan.bound.wrapper.GetQBDataExchangeObject();
    exchange->setQBCompany(kSeedPlanAccountingCompany);
    exchange->setIncludePersonnel(true);
    exchange->setIncludeExpenseAccounts(true);
    exchange->setIncludeIncomeAccounts(true);
    exchange->setBalancesImport(QBDataExchange::BalImport_Planned);
    ASSERT_TRUE(exchange->Go()) << exchange->ErrorDescription().toStdString();
    QCoreApplication::processEvents();

    // The payroll detail per employee, as the exchange reads it: December carries the bonus.
    const QList<QVariant> ana = plan.personnel(QStringLiteral("Ana Ferreira"));
    ASSERT_EQ(ana.size(), 15);
    EXPECT_DOUBLE_EQ(ana.at(2).toDouble(), 2912);
    EXPECT_DOUBLE_EQ(ana.at(13).toDouble(), 3203.2);
    double first = 0;
    for (const QString& name :
         {QStringLiteral("Ana Ferreira"), QStringLiteral("Ben Okafor"), QStringLiteral("Chloe Martin")}) {
        ASSERT_FALSE(plan.personnel(name).isEmpty()) << name.toStdString();
        first += plan.personnel(name).at(2).toDouble();
    }
    EXPECT_EQ(plan.personnel(QStringLiteral("Other")).value(2).toDouble(), 0);
    EXPECT_NEAR(plan.personnel(QStringLiteral("Total pay from your bookkeeping")).value(2).toDouble(), first, 1e-9);
    EXPECT_NEAR(plan.personnel(QStringLiteral("Total payroll")).value(2).toDouble(), staff + first, 1e-9);
    EXPECT_EQ(plan.personnel(QStringLiteral("Total headcount")).value(14), headcount) << "no headcount comes in";
    plan.snap(QStringLiteral("20000000000000000000000000000500"), QStringLiteral("seed-personnel-company-file"));
}

TEST(SeedPlanAccounting, CompanyFileAccountsGetRowsThatTheForecastAndTheProfitAndLossTakeIn)
{
    NewPlan plan(1, 2027);
    const QString sales = QStringLiteral("table_sales");
    const QString actual = QStringLiteral("table_sales_actual");
    const QString expenses = QStringLiteral("table_bookkeeping_expenses");
    const QString profit = QStringLiteral("table_profit");
    const double unitSales = plan.cell(sales, 14, 3);
    const double unitCosts = plan.cell(sales, 21, 3);
    const double typedExpenses = plan.cell(profit, 16, 3);
    const auto exchange = plan.bound.wrapper.GetQBDataExchangeObject();
    exchange->setQBCompany(kSeedPlanAccountingCompany);
    exchange->setIncludeIncomeAccounts(true);
    exchange->setIncludeExpenseAccounts(true);
    exchange->setGrowthRateIncome(10);
    exchange->setGrowthRateExpenses(5);
    exchange->setBalancesImport(QBDataExchange::BalImport_Planned | QBDataExchange::BalImport_Actual);
    ASSERT_TRUE(exchange->Go()) << exchange->ErrorDescription().toStdString();
    QCoreApplication::processEvents();

    // A row per top-level income and cost account, in the company's order, after the rows that were there.
    EXPECT_EQ(plan.listBelow(sales, QStringLiteral("Sales from your bookkeeping")),
              (QStringList{"Other sales", "Bread Sales", "Cake Sales", "Catering Income"}));
    EXPECT_EQ(plan.listBelow(sales, QStringLiteral("Cost of sales from your bookkeeping")),
              (QStringList{"Other costs", "Ingredients", "Packaging"}));
    // The planned months grow the company's months by the rate in column B; the actual table shows them as they
    // were, on rows that take the forecast's labels.
    const int bread = plan.rowOf(sales, QStringLiteral("Bread Sales"));
    ASSERT_GT(bread, 0);
    EXPECT_DOUBLE_EQ(plan.cell(sales, bread, 2), 0.1);
    EXPECT_EQ(plan.rowOf(actual, QStringLiteral("Bread Sales")), bread);
    for (int col = 3; col <= 14; ++col) {
        EXPECT_GT(plan.cell(actual, bread, col), 0) << col;
        EXPECT_NEAR(plan.cell(sales, bread, col), plan.cell(actual, bread, col) * 1.1, 1e-6) << col;
    }
    // The totals take the accounts in, on top of units times prices.
    const int salesTotal = plan.rowOf(sales, QStringLiteral("Total sales from your bookkeeping"));
    double books = 0;
    for (int row = bread - 1; row < salesTotal; ++row)
        books += plan.cell(sales, row, 3);
    EXPECT_GT(books, 0);
    EXPECT_NEAR(plan.cell(sales, salesTotal, 3), books, 1e-6);
    EXPECT_NEAR(plan.cell(sales, 14, 3), unitSales + books, 1e-6);
    const int costsTotal = plan.rowOf(sales, QStringLiteral("Total cost of sales from your bookkeeping"));
    EXPECT_GT(plan.cell(sales, costsTotal, 3), 0);
    EXPECT_NEAR(plan.cell(sales, 21, 3), unitCosts + plan.cell(sales, costsTotal, 3), 1e-6);

    // Expenses: a row per account but the payroll accounts, depreciation summed in its own row.
    EXPECT_EQ(plan.listBelow(expenses, QStringLiteral("Expenses from your bookkeeping")),
              (QStringList{"Other",
                           "Rent",
                           "Utilities",
                           "Advertising",
                           "Officers' Salaries",
                           "Insurance",
                           "Bank Service Charges",
                           "Depreciation"}));
    const int rent = plan.rowOf(expenses, QStringLiteral("Rent"));
    EXPECT_DOUBLE_EQ(plan.cell(expenses, rent, 2), 0.05);
    EXPECT_DOUBLE_EQ(plan.cell(expenses, rent, 3), 2310 * 1.05);
    EXPECT_DOUBLE_EQ(plan.cell(expenses, plan.rowOf(expenses, QStringLiteral("Depreciation")), 3), 350 * 1.05);
    const int actualRent = plan.rowOf(expenses, QStringLiteral("Rent"), rent + 1);
    ASSERT_GT(actualRent, rent) << "the actual months' row takes the account's label";
    EXPECT_DOUBLE_EQ(plan.cell(expenses, actualRent, 3), 2310);
    const double bookExpenses =
        plan.cell(expenses, plan.rowOf(expenses, QStringLiteral("Total expenses from your bookkeeping")), 3);
    EXPECT_GT(bookExpenses, 2310 * 1.05 + 350 * 1.05);
    // The profit and loss takes them in as one row, and the balance sheet still balances. The plan holds no
    // equipment: the bookkeeping's depreciation has nothing to take, and the equipment never goes below zero.
    EXPECT_EQ(plan.bound.wrapper.GetRangeValues(profit, 15, 1).toString(), "Expenses from your bookkeeping");
    const double charged = bookExpenses - 350 * 1.05;
    EXPECT_NEAR(plan.cell(profit, 15, 3), charged, 1e-6);
    EXPECT_NEAR(plan.cell(profit, 16, 3), typedExpenses + charged, 1e-6);
    EXPECT_NEAR(plan.cell(QStringLiteral("table_balance"), 16, 3), 0, 1e-6);
    plan.snap(QStringLiteral("20000000000000000000000000000400"), QStringLiteral("seed-sales-company-file"));
    plan.snap(QStringLiteral("20000000000000000000000000000600"), QStringLiteral("seed-expenses-company-file"));
}

TEST(SeedPlanAccounting, AccountingDatabaseOverOdbcGivesEmployeesTheirGrownWages)
{
    platform::odbc::testing::TestDataSources sources;
    sources.addSqlite("Riverbend Workshop Books",
                      QStringLiteral(WXN8_SOURCE_DIR "/WXN8_ODBCAcctg/tests/fixtures/myob-company.sql"));
    NewPlan plan(7, 2023);
    const auto exchange = plan.bound.wrapper.GetODBCAcctgDataExchangeObject();
    ASSERT_TRUE(exchange->Init(WXN8_ODBCAcctg::odbcApp_MYOB, "Riverbend Workshop Books", "en-us"))
        << exchange->ErrorDescription().toStdString();
    exchange->setIncludePersonnel(true);
    exchange->setGrowthRatePersonnel(5);
    // The company's year to read, as the wizard's fiscal-year step sets it.
    exchange->setStartingMonth(7);
    exchange->setStartingYear(2023);
    exchange->setBalancesImport(WXN8_ODBCAcctg::BalImport_Planned);
    ASSERT_TRUE(exchange->Go()) << exchange->ErrorDescription().toStdString();
    QCoreApplication::processEvents();

    // 3850 a month, grown by the 5 per cent on the row's own rate cell.
    const QList<QVariant> ada = plan.personnel(QStringLiteral("Okafor, Ada"));
    ASSERT_EQ(ada.size(), 15);
    EXPECT_DOUBLE_EQ(ada.at(1).toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(ada.at(2).toDouble(), 3850 * 1.05);
    EXPECT_FALSE(plan.personnel(QStringLiteral("Lindqvist, Per")).isEmpty());
    EXPECT_FALSE(plan.personnel(QStringLiteral("O'Neill, Siobhan")).isEmpty());
    EXPECT_GE(plan.personnel(QStringLiteral("Total pay from your bookkeeping")).value(2).toDouble(), 3850 * 1.05);
}

} // namespace
