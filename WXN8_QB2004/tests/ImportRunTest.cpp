/*
 * Runs whole imports with Go() on a plan and a company file and checks the rows, amounts and
 * signals that result. Without balances a run makes one pass, which adds rows; with balances it
 * then raises XMLprocessing so that the host can recalculate, makes a second pass for the amounts,
 * and ends with AfterImport. The ImportRun fixture holds the plan, the exchange and the list of
 * signals that its helpers and derived suites share. Failed and interrupted runs are compared with
 * the tables as they stood before Go().
 */
#include "PlanFixture.h"

#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/PlanDataTables.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/acctg/CompanyFileProcessor.h"
#include "platform/com/Interruption.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

using namespace WXN8_AcctgTables;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_QB2004::QBDataExchange;

namespace {

using testsupport::PrintTo;

const QString kImportRunBakery = QStringLiteral(WXN8_FIXTURES_DIR "/LanternLaneBakery.qbxml");
const QString kSales = "20000000000000000000000000000400";
const QString kPersonnel = "20000000000000000000000000000500";
const QString kExpenses = "20000000000000000000000000000600";

// Sets up a product, a plan and a company but no include option: a test chooses what to import,
// and must do so before it calls Go().
class ImportRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.loadXML(accountingPlanXml()));
        plan.setDocument(QVariant::fromValue(document));
        exchange.setWXNProduct(QBDataExchange::QBWXN_VZT);
        exchange.setWXNPlanData(&plan);
        // The plan starts in January 2027, so the amounts come from the year before, 2026, and the
        // growth rates below carry them over.
        exchange.setWXNStartingMonth(1);
        exchange.setWXNStartingYear(2027);
        exchange.setQBCompany(kImportRunBakery);
        // The rates are percentages: 5 shows up in a row as 0.05 and turns 2310 into 2310 * 1.05 =
        // 2425.5.
        exchange.setGrowthRateExpenses(5);
        exchange.setGrowthRateIncome(10);
        exchange.setGrowthRatePersonnel(3);
        // Progress and the two other signals go into one list, so that a test can check the order
        // between them. A step is kept as its percent, a blank and its text.
        QObject::connect(&exchange, &QBDataExchange::ProgressBarChange, [this](qint16 percent, const QString& text) {
            events << QString("%1 %2").arg(percent).arg(text);
        });
        QObject::connect(&exchange, &QBDataExchange::XMLprocessing, [this](QVariant&) { events << "XMLprocessing"; });
        QObject::connect(&exchange, &QBDataExchange::AfterImport, [this] { events << "AfterImport"; });
    }
    // Past performance is left out; it has an option of its own.
    void includeAll()
    {
        exchange.setIncludeExpenseAccounts(true);
        exchange.setIncludeIncomeAccounts(true);
        exchange.setIncludePersonnel(true);
    }
    // Changes a copy in the temporary folder, so the shared fixture file stays as it is for other
    // tests. The ASSERTs leave this helper only: after a failed load the test itself goes on, with
    // the company from SetUp.
    void useCompany(const std::function<void(XmlDocument&)>& change)
    {
        XmlDocument company;
        ASSERT_TRUE(company.load(kImportRunBakery));
        change(company);
        const QString path = dir.filePath("company.qbxml");
        ASSERT_TRUE(company.save(path));
        exchange.setQBCompany(path);
    }
    // Cells 0..last of every row of a block of a plan table.
    QList<QStringList> rows(const QString& tableId, const QString& blockId)
    {
        // The table is parsed again on each call, so the result shows the plan at that moment and
        // does not follow later changes. That is what lets a handler look at the plan in the
        // middle of a run.
        XmlDocument item;
        EXPECT_TRUE(item.loadXML(tables.tableText(tableId)));
        QList<QStringList> found;
        for (const XmlNode& r : BlockRows::elementChildren(
                 BlockRows::findBlock(item.documentElement().selectSingleNode("tableblocks"), blockId))) {
            QStringList cells;
            for (const XmlNode& c : BlockRows::elementChildren(r))
                cells << c.text();
            found << cells;
        }
        return found;
    }
    // The first cell of each row is its name; a row without cells gives an empty string and keeps
    // its place in the list.
    QStringList names(const QString& tableId, const QString& blockId)
    {
        QStringList found;
        for (const QStringList& cells : rows(tableId, blockId))
            found << cells.value(0);
        return found;
    }
    // Gives the first row of that exact name, or an empty list when there is none. Callers that go
    // on with at() rely on the row being there.
    QStringList row(const QString& tableId, const QString& blockId, const QString& name)
    {
        for (const QStringList& cells : rows(tableId, blockId)) {
            if (cells.value(0) == name)
                return cells;
        }
        return {};
    }
    QString allTables()
    {
        QString text;
        // A table whose text cannot be read is left out. This happens alike before and after a
        // run, so the rest can still be compared, but a table the run newly made readable would
        // show as a difference.
        for (const QString& id : exchange.GetTablesAffected()) {
            try {
                text += tables.tableText(id);
            } catch (const std::exception&) {
            }
        }
        // The stamps change with every save; the blocks are what the run may not change.
        text.remove(QRegularExpression("<lastsavedid>[^<]*</lastsavedid>|<lastmodified>[^<]*</lastmodified>"));
        return text;
    }

    QTemporaryDir dir;
    XmlDocument document;
    // Both tables and exchange get this plan's address, so it is declared before them and
    // destroyed after them.
    WXN8_PlanData::PlanData plan;
    PlanDataTables tables{&plan};
    QBDataExchange exchange;
    QStringList events;
};

TEST_F(ImportRun, WithoutOptionsReturnsTrueAndSendsNothing)
{
    int created = 0;
    exchange.setProcessorFactory([&created] {
        ++created;
        return platform::acctg::createRequestProcessor();
    });
    // Nothing chosen counts as success: no processor is created and not even AfterImport is
    // raised.
    EXPECT_TRUE(exchange.Go());
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(events.isEmpty());
    // The path set in SetUp is gone after this run too, so a further run needs it set again.
    EXPECT_EQ(exchange.QBCompany(), "");
}

TEST_F(ImportRun, RowsOnlyComeInOnePassWithSixProgressSteps)
{
    includeAll();
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    // Six equal steps, rounded: 100 / 6 = 16.7 gives 17, 200 / 6 = 33.3 gives 33, and so on to
    // 100. XMLprocessing is missing, because without balances there is no second pass for the host
    // to prepare.
    EXPECT_EQ(events,
              (QStringList{"17 Processing...",
                           "33 Processing...",
                           "50 Processing...",
                           "67 Processing...",
                           "83 Processing...",
                           "100 Processing...",
                           "AfterImport"}));
    // The accounts stand between the block's first row and its total, so a total at the foot stays
    // last.
    EXPECT_EQ(names(kSales, "db_sales_values_sales"),
              (QStringList{"Other sales", "Bread Sales", "Cake Sales", "Catering Income", "Total Sales"}));
    // Cost accounts get rows only in a run with amounts.
    EXPECT_EQ(names(kSales, "db_sales_values_costs"), (QStringList{"Other costs", "Total Costs"}));
    EXPECT_EQ(names(kExpenses, "db_income_range_cat3"),
              (QStringList{"Depreciation",
                           "Rent",
                           "Utilities",
                           "Advertising",
                           "Officers' Salaries",
                           "Insurance",
                           "Bank Service Charges",
                           "Total Expenses",
                           "Expense check"}));
    EXPECT_EQ(names(kPersonnel, "db_personnel_medium"),
              (QStringList{"Other", "Ana Ferreira", "Ben Okafor", "Chloe Martin", "Total Payroll"}));
    // The block of actual figures must get the same rows as the planned one: Other, three
    // employees and the total.
    EXPECT_EQ(names(kPersonnel, "db_personnel_medium_actual").size(), 5);
    EXPECT_EQ(exchange.QBCompany(), "") << "the run releases its session";
    // Each table is listed once, in the order expenses, sales, personnel.
    EXPECT_EQ(exchange.tablesWritten(), (QStringList{kExpenses, kSales, kPersonnel}));
}

TEST_F(ImportRun, AmountsComeInTheSecondPassAfterTheHostRecalculated)
{
    includeAll();
    // The two flags are combined, so the amounts go into the planned blocks and into the actual
    // ones.
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned | QBDataExchange::BalImport_Actual);
    QStringList rowsSeenByHost;
    // Reads the plan while the signal is being raised. Finding Rent there proves that the rows of
    // the first pass are already in the plan when the host gets its turn.
    QObject::connect(&exchange, &QBDataExchange::XMLprocessing, [&](QVariant&) {
        rowsSeenByHost = names(kExpenses, "db_income_range_cat3");
    });
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_TRUE(rowsSeenByHost.contains("Rent"));
    const qsizetype between = events.indexOf("XMLprocessing");
    // The first pass ends with its sixth step before the signal, and the second starts its
    // percentages anew at 17.
    EXPECT_EQ(events.mid(0, between).size(), 6);
    EXPECT_EQ(events.at(between + 1), "17 Processing...");
    EXPECT_EQ(events.last(), "AfterImport");
    EXPECT_TRUE(events.contains("8 Importing personnel balances..."));

    // Expense rows: constant amounts of the fixture company in 2026, grown by formulas on column B.
    const QStringList rent = row(kExpenses, "db_income_range_cat3", "Rent");
    // Cell 1 holds the rate and cells 2 to 13 the twelve months, so at(13) is December. B9 is the
    // sheet cell of this row's own rate; a user who changes it moves all months of the row.
    EXPECT_EQ(rent.mid(1, 3), (QStringList{"0.05", "=2310* (1 + B9)", "=2310* (1 + B9)"}));
    EXPECT_EQ(rent.at(13), "=2310* (1 + B9)");
    // The sheet row in the formula follows the place in the block: Depreciation, at index 0,
    // refers to B8, Rent at 1 to B9 and Officers' Salaries at 4 to B12. A row put in at the wrong
    // place would point at another account's rate.
    EXPECT_EQ(row(kExpenses, "db_income_range_cat3", "Depreciation").at(2), "=350* (1 + B8)");
    EXPECT_EQ(row(kExpenses, "db_income_range_cat3", "Officers' Salaries").at(7), "=3000* (1 + B12)");
    // The actual block keeps the same row order, so index 1 is Rent again, but it holds the plain
    // amounts without growth.
    EXPECT_EQ(rows(kExpenses, "db_income_range_cat3_actual").at(1).mid(1, 2), (QStringList{"2310", "2310"}));
    // Personnel from the payroll detail per employee; December carries the bonus.
    const QStringList ana = row(kPersonnel, "db_personnel_medium", "Ana Ferreira");
    // Ana's row is the second of the block and Other, at B5, the first. Her December is 2912 +
    // 291.2 = 3203.2.
    EXPECT_EQ(ana.at(2), "=2912* (1 + B6)");
    EXPECT_EQ(ana.at(13), "=3203.2* (1 + B6)");
    // With amounts per employee at hand, the Other row keeps the value the plan had.
    EXPECT_EQ(row(kPersonnel, "db_personnel_medium", "Other").at(2), "500");
    // Sales and cost rows get formulas; the sub-account's sales are in its parent's row.
    EXPECT_TRUE(row(kSales, "db_sales_values_sales", "Catering Income").at(2).startsWith("="));
    // Catering Income is the fourth row of its block, which starts at B6, hence B9.
    EXPECT_TRUE(row(kSales, "db_sales_values_sales", "Catering Income").at(2).endsWith(" * (1 + B9)"));
    EXPECT_EQ(names(kSales, "db_sales_values_costs"),
              (QStringList{"Other costs", "Ingredients", "Packaging", "Total Costs"}));
    EXPECT_TRUE(row(kSales, "db_sales_values_costs", "Ingredients").at(3).endsWith("* (1 + B21)"));
}

TEST_F(ImportRun, PastPerformanceGetsThreeYearsOfTotalsAndBalances)
{
    exchange.setIncludePastPerformance(true);
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    const QString past = "20000000000000000000000000000800";
    // Cells 1 to 3 are the years 2024, 2025 and 2026, the three before the plan's start in 2027.
    // The plan's own cells hold 1, 2 and 3, so an untouched cell can be told from a written one.
    const QList<QStringList> sales = rows(past, "db_pastperformance_sales");
    // 2024 has no transactions, it is before the books begin: its cells stay; 2025 and 2026 have.
    EXPECT_EQ(sales.at(0).at(1), "1");
    EXPECT_EQ(rows(past, "db_pastperformance_shorttermassets").at(0).at(1), "1");
    EXPECT_EQ(exchange.PastYearsLeft(), "January 2024 to December 2024");
    const double income = sales.at(0).at(3).toDouble();
    EXPECT_GT(income, 0);
    EXPECT_LT(sales.at(1).at(3).toDouble(), income);
    EXPECT_EQ(sales.at(2).mid(1, 3), (QStringList{"1", "2", "3"})) << "row 2 is never written";
    // Rent alone comes to 12 * 2310 = 27720 for 2026, so a total of all expenses has to be larger.
    EXPECT_GT(sales.at(3).at(3).toDouble(), 12 * 2310.0);
    // Balances as the company file reports them; types the company has no account of keep their cells.
    EXPECT_EQ(rows(past, "db_pastperformance_shorttermassets").at(0).at(3), "18250.4");
    EXPECT_EQ(rows(past, "db_pastperformance_liabilities").at(1).mid(1, 3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(rows(past, "db_pastperformance_capital").at(1).at(3), "0");
    EXPECT_TRUE(exchange.tablesWritten().contains(past));
}

// Past performance alone from the company file (2025 and 2026), of the product and processor version of the case,
// for a plan that starts in January of the case's year.
struct PastYearsCase
{
    const char* name;
    qint16 product;
    QString major;
    qint16 year;
    const char* lacking; // the years the refusal names; null when the run takes the table's years
    const char* left;    // the years before the books the run leaves as they were, when it takes none
};

// ImportRun already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class PastYears : public ImportRun, public ::testing::WithParamInterface<PastYearsCase>
{
};

// The two nullable texts tell three outcomes apart. With lacking set, the run is refused and the
// table stays as it was; with left set, the run succeeds but leaves the table's blocks unchanged;
// with neither, it succeeds and the figures are not compared.
TEST_P(PastYears, YearsTheBooksLackAfterTheirFirstAreNamedAndThePlanKept)
{
    const PastYearsCase& c = GetParam();
    useCompany([&](XmlDocument& company) { company.documentElement().setAttribute("majorVersion", c.major); });
    // These calls replace the product and year from SetUp, and have to come before Go().
    exchange.setWXNProduct(c.product);
    exchange.setWXNStartingYear(c.year);
    exchange.setIncludePastPerformance(true);
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned);
    const QString past = "20000000000000000000000000000800";
    // Compares the blocks alone, as the saved stamps outside them may change even when no figure
    // does.
    const auto cells = [&] {
        XmlDocument item;
        EXPECT_TRUE(item.loadXML(tables.tableText(past)));
        return item.documentElement().selectSingleNode("tableblocks").xml();
    };
    const QString before = cells();
    const bool taken = exchange.Go();
    if (!c.lacking) {
        EXPECT_TRUE(taken) << exchange.ErrorDescription().toStdString();
        // The table counts as written even when all its years were left as they were.
        EXPECT_TRUE(exchange.tablesWritten().contains(past));
        if (c.left) {
            EXPECT_EQ(cells(), before);
            EXPECT_EQ(exchange.PastYearsLeft(), QString::fromLatin1(c.left));
        }
        return;
    }
    EXPECT_FALSE(taken);
    EXPECT_EQ(exchange.ErrorNumber(), QBDataExchange::kNoPastFigures);
    EXPECT_EQ(exchange.ErrorDescription(), "Your books hold no figures for " + QString::fromLatin1(c.lacking) + ".");
    EXPECT_EQ(cells(), before);
    EXPECT_FALSE(events.contains("AfterImport"));
}

// The books cover 2025 and 2026. The first product looks at the three years before the plan: for
// 2028 that is 2025 to 2027, and only 2027 is lacking; for 2030 it is 2027 to 2029, and all three
// are. Years before the books begin are left alone without an error, whereas years after them
// refuse the run.
const PastYearsCase kPastYears[] = {
    // The books begin in 2025, after the three years before the plan: they keep what they held.
    {"EveryYearBeforeTheBooksBegin", QBDataExchange::QBWXN_VZT, "3", 2025, nullptr, "January 2022 to December 2024"},
    {"AYearAfterTheBooksEnd", QBDataExchange::QBWXN_VZT, "3", 2028, "January 2027 to December 2027", nullptr},
    // Two years and the last year's twelve months.
    {"TheMonthsOfTheLastYear", QBDataExchange::QBWXN_YOV, "3", 2027, nullptr, nullptr},
    {"MonthsAfterTheBooksEnd", QBDataExchange::QBWXN_YOV, "3", 2028, "January 2027 to December 2027", nullptr},
    // The first version reads no income for the last year's months: that year is not judged.
    {"MonthsTheFirstVersionDoesNotRead", QBDataExchange::QBWXN_YOV, "1", 2027, nullptr, nullptr},
    {"YearsTheFirstVersionReads", QBDataExchange::QBWXN_VZT, "1", 2030, "January 2027 to December 2029", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Cases, PastYears, ::testing::ValuesIn(kPastYears), testsupport::CaseName{});

TEST(ContributionMargin, SelectedExpensesMarkTheTablesAccountsWhateverTheirCase)
{
    // A plan with a single table and block: one account written in lower case, followed by a total
    // and a check row.
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(
        "<plandata ver=\"8.00.00\" product=\"RZK\"><tables><tableitem id=\"20000000000000000000000000002090\">"
        "<title>Margin</title><tableblocks><block id=\"db_contributionmargin_cat2\" startrow=\"4\">"
        "<r><c>officers' salaries</c><c>0.1</c><c>5</c></r><r><c>Total</c><c>*null*</c><c>=SUM(C4)</c></r>"
        "<r><c>Check</c><c>*null*</c><c>0</c></r></block></tableblocks></tableitem></tables></plandata>"));
    WXN8_PlanData::PlanData plan;
    plan.setDocument(QVariant::fromValue(document));
    QBDataExchange exchange;
    exchange.setWXNPlanData(&plan);
    exchange.setWXNProduct(QBDataExchange::QBWXN_RZK);
    exchange.setQBCompany(kImportRunBakery);
    // SelectedExpenses() needs the plan, the product and the company set first, because it
    // compares the company's expense accounts with the names in the plan's table.
    const XmlNode list = exchange.SelectedExpenses();
    ASSERT_FALSE(list.isNull());
    QStringList selected;
    for (const XmlNode& account : list.selectNodes("account[@selected = 'True']/name"))
        selected << account.text();
    // Case is ignored when marking: the plan's "officers' salaries" marks the company's "Officers'
    // Salaries". The list still carries all eight accounts, seven of them unmarked.
    EXPECT_EQ(selected, QStringList{"Officers' Salaries"});
    EXPECT_EQ(list.selectNodes("account").size(), 8);

    exchange.setIncludeExpenseAccounts(true);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    PlanDataTables tables(&plan);
    XmlDocument item;
    ASSERT_TRUE(item.loadXML(tables.tableText("20000000000000000000000000002090")));
    QStringList names;
    // XPath counts from 1, so c[1] is the name cell that the fixture's helper reads as value(0).
    for (const XmlNode& cell : item.selectNodes("//block/r/c[1]"))
        names << cell.text();
    // Only the selected account gets a row; exact names differ, so it is a row of its own.
    EXPECT_EQ(names, (QStringList{"officers' salaries", "Officers' Salaries", "Total", "Check"}));
}

TEST_F(ImportRun, RunningTwiceAddsNoRowsAndRewritesTheAmounts)
{
    includeAll();
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned);
    ASSERT_TRUE(exchange.Go());
    const QStringList before = names(kExpenses, "db_income_range_cat3");
    // The first run released its session and the path with it, so the company has to be set again.
    exchange.setQBCompany(kImportRunBakery);
    ASSERT_TRUE(exchange.Go());
    EXPECT_EQ(names(kExpenses, "db_income_range_cat3"), before);
    // The amount is written afresh from the company's books; it is neither added to the earlier
    // one nor grown a second time.
    EXPECT_EQ(row(kExpenses, "db_income_range_cat3", "Rent").at(2), "=2310* (1 + B9)");
}

struct VersionCase
{
    const char* name;
    QString edition;
    QString major;
    QString rent;      // Rent, first month
    QString insurance; // an account with a balance and no transactions
    QString other;     // the personnel table's Other row, first month
};

class Versions : public ImportRun, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(Versions, ChooseReportsTransactionsAndValueMode)
{
    const VersionCase& c = GetParam();
    // Edition and major version are attributes of the company file's root, so changing them in a
    // copy is enough to send the run down another way of reading the same books.
    useCompany([&](XmlDocument& company) {
        company.documentElement().setAttribute("edition", c.edition);
        company.documentElement().setAttribute("majorVersion", c.major);
    });
    includeAll();
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned);
    ASSERT_TRUE(exchange.Go()) << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(row(kExpenses, "db_income_range_cat3", "Rent").at(2), c.rent);
    EXPECT_EQ(row(kExpenses, "db_income_range_cat3", "Insurance").at(2), c.insurance);
    EXPECT_EQ(row(kPersonnel, "db_personnel_medium", "Other").at(2), c.other);
}

// Rent is 2310 whether it comes from reports or from transactions, so the other two columns tell
// the ways apart: Insurance turns from 0 to 200, and Other from an untouched 500 to a formula. The
// Canadian value is the formula worked out, 2310 * 1.05 = 2425.5.
const VersionCase kVersions[] = {
    // Payroll detail per employee: the Other row keeps its value.
    {"ReportsAndPayroll", "US", "3", "=2310* (1 + B9)", "=0* (1 + B13)", "500"},
    // No payroll report: the payroll accounts' sum goes into the Other row.
    {"ReportsWithoutPayroll", "US", "2", "=2310* (1 + B9)", "=0* (1 + B13)", "=6372.8 * (1 + B5)"},
    // Amounts from transactions (paychecks are none of them); a balance without transactions is spread over the
    // months of activity.
    {"Transactions", "US", "1", "=2310* (1 + B9)", "=200* (1 + B13)", "=0 * (1 + B5)"},
    // A Canadian company file gets grown values and no formulas.
    {"CanadianValues", "CA", "3", "2425.5", "0", "500"},
};
INSTANTIATE_TEST_SUITE_P(Cases, Versions, ::testing::ValuesIn(kVersions), testsupport::CaseName{});

struct FailureCase
{
    const char* name;
    int afterRequests;
    qint16 balances;
};

class MidRunFailure : public ImportRun, public ::testing::WithParamInterface<FailureCase>
{
};

// A lost connection must undo the run: the tables, the list of written tables and the session all
// end as if nothing had been imported, and the processor's own number and text reach the caller.
TEST_P(MidRunFailure, LeavesThePlanAsItWasAndSaysWhy)
{
    useCompany([&](XmlDocument& company) {
        // The element is created by the document it is appended to, as a DOM node belongs to one
        // document.
        XmlNode failure = company.createElement("ProcessorFailure");
        failure.setAttribute("afterRequests", QString::number(GetParam().afterRequests));
        failure.setAttribute("number", "-2147220470");
        failure.setAttribute("description", "The connection to the company file was lost.");
        company.documentElement().appendChild(failure);
    });
    includeAll();
    exchange.setBalancesImport(GetParam().balances);
    // Taken before Go(), so that the comparison covers what both passes may have changed.
    const QString before = allTables();
    EXPECT_FALSE(exchange.Go());
    EXPECT_EQ(exchange.ErrorNumber(), -2147220470);
    EXPECT_EQ(exchange.ErrorDescription(), "The connection to the company file was lost.");
    EXPECT_EQ(allTables(), before);
    EXPECT_FALSE(events.contains("AfterImport"));
    EXPECT_TRUE(exchange.tablesWritten().isEmpty());
    EXPECT_EQ(exchange.QBCompany(), "");
}

// The first case stops while the accounts are being listed and asks for no balances. The second
// lets twelve requests through and needs balances, as there is no second pass without them; by
// then the rows of the first pass are in the plan and have to be taken back.
const FailureCase kFailures[] = {
    {"WhileListingAccounts", 4, 0},
    {"InTheSecondPass", 12, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, MidRunFailure, ::testing::ValuesIn(kFailures), testsupport::CaseName{});

TEST_F(ImportRun, ACutCompanyFileFailsTheRunWithTheReasonItCannotBeRead)
{
    QFile whole(kImportRunBakery);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.filePath("cut.qbxml"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Half of the bytes end in the middle of the XML, so the root element is not closed and the
    // file cannot be parsed.
    cut.write(bytes.left(bytes.size() / 2));
    // Closing writes out what is still buffered; the exchange would otherwise read a shorter file
    // than intended.
    cut.close();
    exchange.setQBCompany(cut.fileName());
    includeAll();
    // Balances are asked for as well, so a run that got past the opening would have changed both
    // rows and amounts.
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned);
    const QString before = allTables();
    EXPECT_FALSE(exchange.Go());
    EXPECT_EQ(exchange.ErrorNumber(), qint32(0x80040408u)) << exchange.ErrorDescription().toStdString();
    EXPECT_TRUE(exchange.ErrorDescription().startsWith("The company file could not be opened"))
        << exchange.ErrorDescription().toStdString();
    EXPECT_EQ(allTables(), before);
}

TEST_F(ImportRun, AnInterruptionAtAProgressStepInTheSecondPassLeavesThePlanAsItWas)
{
    includeAll();
    exchange.setBalancesImport(1);
    const QString before = allTables();
    // Asked for once the first pass has written its rows into the plan.
    const auto press =
        QObject::connect(&exchange, &QBDataExchange::XMLprocessing, [](QVariant&) { com::Interruption::request(); });
    // The request comes during the signal, after the first pass, and takes effect at the next
    // progress step. The plan has new rows by then, which the check on allTables() below expects
    // to be gone.
    const bool ran = exchange.Go();
    // Left connected, the handler would interrupt the last run of this test as well.
    QObject::disconnect(press);
    // The request is held by static functions and not by the exchange, so it would outlast this
    // run and stop later ones.
    com::Interruption::reset();

    EXPECT_FALSE(ran);
    EXPECT_EQ(exchange.ErrorNumber(), com::Interruption::ErrorNumber);
    EXPECT_EQ(exchange.ErrorDescription(), "The import was canceled. Your plan's tables are as they were before it.");
    EXPECT_EQ(allTables(), before);
    EXPECT_FALSE(events.contains("AfterImport"));
    EXPECT_TRUE(exchange.tablesWritten().isEmpty());
    // The interrupted run released the path too. Balances are still set, so this run goes through
    // both passes.
    exchange.setQBCompany(kImportRunBakery);
    EXPECT_TRUE(exchange.Go()) << "the next run goes through";
}

TEST_F(ImportRun, ASecondCallDuringTheHostsTurnIsRefused)
{
    includeAll();
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned);
    // Starts as true, so the test also fails if the handler is not called at all.
    bool nested = true;
    // Calls Go() from inside the signal, while the outer run waits between its passes. The inner
    // call must return false and leave the outer one able to finish.
    QObject::connect(&exchange, &QBDataExchange::XMLprocessing, [&](QVariant&) { nested = exchange.Go(); });
    EXPECT_TRUE(exchange.Go());
    EXPECT_FALSE(nested);
}

} // namespace
