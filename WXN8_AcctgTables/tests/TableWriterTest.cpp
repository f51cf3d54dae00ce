/*
 * Checks how account rows are added to plan tables and how subtotals are filled into them, using
 * small table items built as XML text by row, block and table. The RowWriting tests load a plan,
 * pass the result of writeRows through tableBatch and deserialize, and read the stored blocks back
 * with rows. The other tests need no plan: they hand a batch text to fillValues or
 * fillPersonnelValues with a SubtotalsSet and inspect the text that comes back. Row positions
 * matter there, since the expected formulas name the rate cell of their own sheet row, such as
 * B13.
 */
#include "WXN8_AcctgTables/TableWriter.h"
#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/PlanDataTables.h"

#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_AcctgTables;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

using testsupport::PrintTo;

// Passed to writeRows as the save time; a fixed value keeps the saved id in the batch predictable.
const QDateTime kMorning(QDate(2024, 1, 1), QTime(9, 0));
// The two sales ids, like the two expense ids, differ only in their second digit, so telling them
// apart takes the whole id.
const QString kSales = "20000000000000000000000000000400";
const QString kSales2 = "21000000000000000000000000000400";
const QString kPersonnel = "20000000000000000000000000000500";
const QString kExpenses = "20000000000000000000000000000600";
const QString kExpenses2 = "21000000000000000000000000000600";

// A row of 33 cells: the given ones first, "*null*" after them.
QString row(const QStringList& cells)
{
    // A given empty string stays an empty cell, which the tests tell apart from "*null*". Entries
    // past the 33rd are dropped.
    QString text = "<r>";
    for (int i = 0; i < 33; ++i)
        text += "<c>" + (i < cells.size() ? cells.at(i) : QString("*null*")).toHtmlEscaped() + "</c>";
    return text + "</r>";
}

// `startRow` is the sheet row of the block's first row: with 10, the row at position 3 is sheet
// row 13, and its formulas refer to B13.
QString block(const QString& id, int startRow, const QList<QStringList>& rows)
{
    QString text = QString("<block id=\"%1\" startrow=\"%2\" startcol=\"1\">").arg(id).arg(startRow);
    for (const QStringList& cells : rows)
        text += row(cells);
    return text + "</block>";
}

// The title is "T" and the id's last four characters, so both sales tables are titled "T0400".
QString table(const QString& id, const QString& blocks)
{
    return "<tableitem id=\"" + id + "\"><title>T" + id.right(4) + "</title><tableblocks>" + blocks +
           "</tableblocks></tableitem>";
}

class RowWriting : public ::testing::Test
{
protected:
    // A failed ASSERT here leaves only this helper, and the calling test runs on. A test may call
    // it again to give the plan a document made from other tables.
    void load(const QStringList& tables)
    {
        ASSERT_TRUE(document.loadXML("<plandata ver=\"8.00.00\" product=\"VZT\"><tables>" + tables.join("") +
                                     "</tables></plandata>"));
        plan.setDocument(QVariant::fromValue(document));
        ASSERT_TRUE(plan.Data());
    }
    // The rows of one block of one plan table, cells joined by "^" up to the last one that is not "*null*".
    QStringList rows(const QString& tableId, const QString& blockId, int cells = 33)
    {
        XmlDocument item;
        EXPECT_TRUE(item.loadXML(tables.tableText(tableId)));
        QStringList found;
        for (const XmlNode& r : BlockRows::elementChildren(
                 BlockRows::findBlock(item.documentElement().selectSingleNode("tableblocks"), blockId))) {
            QStringList texts;
            for (const XmlNode& c : BlockRows::elementChildren(r))
                texts << c.text();
            // The cut comes before the trimming, so with `cells` at 1 a row whose name is "*null*"
            // reads as an empty string, whatever stands in its later cells.
            texts = texts.mid(0, cells);
            // Only "*null*" cells at the end go. An inner one stays, as in "*null*^0", and so does
            // an empty cell, as in "Total^".
            while (!texts.isEmpty() && texts.last() == "*null*")
                texts.removeLast();
            found << texts.join('^');
        }
        return found;
    }

    XmlDocument document;
    WXN8_PlanData::PlanData plan;
    // Declared after `plan`, whose address it takes, so it is destroyed first.
    PlanDataTables tables{&plan};
};

TEST_F(RowWriting, SalesRowsReachBothTablesAndThePlan)
{
    // "Bread Sales" already has a row and "Cake Sales" has none, so one call covers both a row
    // that is kept and a row that is added.
    load({table(kSales,
                block("db_sales_values_sales", 10, {{"Bread Sales", "0.05", "=C9"}, {"Total", "", "=SUM(C10)"}}) +
                    block("db_sales_values_sales_actual", 40, {{"Bread Sales", "7"}, {"Total"}}) +
                    block("db_sales_values_costs", 20, {{"Ingredients"}, {"Total"}})),
          table(kSales2, block("db_sales_values_annual_growth", 5, {{"x", "1"}, {"Total"}}))});
    const QString batch = tableBatch(writeRows(tables, Writers::sales(), {"Bread Sales", "Cake Sales"}, kMorning));
    // 45292 is the day of kMorning as an OLE date serial; the check stops there and leaves the
    // rest of the id open.
    EXPECT_TRUE(batch.startsWith("<tables>\r\n\r\n<tableitem id=\"" + kSales + "\">\r\n<lastsavedid>QB45292"));
    EXPECT_TRUE(batch.contains("<tableitem id=\"" + kSales2 + "\">"));
    tables.deserialize(batch);
    // The new row goes in before "Total" with a rate of 0. The formulas in the third cells, "=C9"
    // and "=SUM(C10)", are gone after writing, while the typed rate 0.05 stays.
    EXPECT_EQ(rows(kSales, "db_sales_values_sales"), (QStringList{"Bread Sales^0.05", "Cake Sales^0", "Total^"}));
    // In the actual block the added row has no name, only a 0 in its second cell, and the 7
    // already there is kept.
    EXPECT_EQ(rows(kSales, "db_sales_values_sales_actual"), (QStringList{"Bread Sales^7", "*null*^0", "Total"}));
    // The costs block lies in the same table but gets no row from the sales writer.
    EXPECT_EQ(rows(kSales, "db_sales_values_costs"), (QStringList{"Ingredients", "Total"}));
    EXPECT_EQ(rows(kSales2, "db_sales_values_annual_growth"), (QStringList{"x^1", "*null*^0", "Total"}));
}

TEST_F(RowWriting, WithoutTheFirstTableNothingIsWrittenAndWithoutTheSecondOnlyTheFirst)
{
    // The second table is present here, yet without the first one the result is empty.
    load({table(kSales2, block("db_sales_values_sales_actual", 5, {{"x"}}))});
    EXPECT_EQ(writeRows(tables, Writers::sales(), {"A"}, kMorning), "");
    load({table(kSales, block("db_sales_values_sales", 10, {{"Total"}}))});
    const QString items = writeRows(tables, Writers::sales(), {"A"}, kMorning);
    EXPECT_TRUE(items.contains(kSales));
    EXPECT_FALSE(items.contains(kSales2));
}

TEST_F(RowWriting, ExpenseRowsLeaveOutNewDepreciationAndPayrollAccounts)
{
    // The named block ends in rows that new accounts must not follow: a typed payroll row,
    // "Depreciation", "Total" and "Check". Its companions have other names or fewer rows, which
    // shows whether the new rows go by position.
    load({table(kExpenses,
                block("db_income_range_cat3",
                      8,
                      {{"Rent"}, {"Payroll Expenses (typed)"}, {"Depreciation"}, {"Total"}, {"Check"}}) +
                    block("db_income_range_cat3_actual", 30, {{"Rent"}, {"a"}, {"b"}, {"Total"}, {"Check"}})),
          table(kExpenses2, block("db_income_range_cat3_actual", 60, {{"Rent"}, {"Total"}, {"Check"}}))});
    tables.deserialize(
        tableBatch(writeRows(tables,
                             Writers::expenses(),
                             {"Rent", "Depreciation Expense", "Utilities", "payroll taxes", "Advertising"},
                             kMorning)));
    // Of the five names, "Rent" exists, and "Depreciation Expense" and "payroll taxes" are left
    // out, the latter despite its lower case. "Utilities" and "Advertising" follow "Rent" in the
    // order given.
    EXPECT_EQ(rows(kExpenses, "db_income_range_cat3", 1),
              (QStringList{
                  "Rent", "Utilities", "Advertising", "Payroll Expenses (typed)", "Depreciation", "Total", "Check"}));
    // Both companions get a blank row per name kept, in the same places, so their rows stay beside the named
    // block's.
    EXPECT_EQ(rows(kExpenses, "db_income_range_cat3_actual", 1),
              (QStringList{"Rent", "", "", "a", "b", "Total", "Check"}));
    // This companion had three rows and still gets its two blank ones at positions 1 and 2.
    EXPECT_EQ(rows(kExpenses2, "db_income_range_cat3_actual", 1), (QStringList{"Rent", "", "", "Total", "Check"}));
}

struct FillCase
{
    const char* name;
    ValueFiller filler;
    // Flags that add up: in the cases 1 fills the planned months, 4 the actual row, and 5 does
    // both.
    qint16 balances;
    // False expects formulas that refer to the rate cell; true expects the grown numbers
    // themselves.
    bool valueMode;
    QStringList salesRow;  // cells 0-13 of the row at position 3
    QStringList actualRow; // cells 0-12 of its actual row
};

class Fill : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(Fill, WritesGrownMonthsRateAndActualsByTheBalanceFlags)
{
    // The Sales row stands at position 3 of a block starting at sheet row 10, so its formulas name
    // B13. Growth is passed as 5 percent and appears as the rate 0.05.
    const FillCase& c = GetParam();
    const QString named = c.filler.namedBlock;
    const QString batch =
        "<tables><tableitem id=\"T\"><tableblocks>" +
        block(named, 10, {{"A", "7"}, {"B"}, {"C"}, {"Sales", "0.2", "9"}, {"Total", "", "=SUM(C10:C13)"}}) +
        block(c.filler.actualBlock, 40, {{"A"}, {"B"}, {"C"}, {"Sales", "3"}, {"Total"}}) +
        "</tableblocks></tableitem></tables>";
    SubtotalsSet sums;
    // Added in lower case and found in upper case, while the table says "Sales": names match
    // without regard to case.
    sums.add("sales");
    sums.find("SALES")->setSubTotal(1, 1200);
    // Months 1 and 2 have amounts; month 3 is never set and must come out as 0.
    sums.find("SALES")->setSubTotal(2, 100.5);
    FillOptions options;
    options.balances = c.balances;
    options.valueMode = c.valueMode;
    const QString result = fillValues(batch, c.filler, &sums, Period::First, 5, options);
    XmlDocument out;
    // The output of a `wrapAlways` filler is put under an extra root element before parsing, and
    // the blocks are then searched for from that root.
    ASSERT_TRUE(out.loadXML(c.filler.wrapAlways ? "<x>" + result + "</x>" : result));
    auto cells = [&](const QString& id, int count) {
        QStringList texts;
        const auto rowsOf = BlockRows::elementChildren(BlockRows::findBlockAnywhere(out.documentElement(), id));
        for (const XmlNode& cell : BlockRows::elementChildren(rowsOf.at(3)))
            texts << cell.text();
        return texts.mid(0, count);
    };
    // Planned months start at cell 2, after name and rate, so five cells cover three months. In
    // the actual row they start at cell 1, and four cells do.
    EXPECT_EQ(cells(named, 5), c.salesRow);
    EXPECT_EQ(cells(c.filler.actualBlock, 4), c.actualRow);
}

// The sales filler writes "1200 * (" and the others "1200* (", and the comparison is exact, so the
// spacing counts. In value mode 1200 * 1.05 gives 1260 and 100.5 * 1.05 gives 105.525, while the
// old rate 0.2 stays. With flag 4 alone the planned months stay as they were, but the rate still
// becomes 0.05.
const FillCase kFills[] = {
    {"SalesPlannedFormula",
     Fillers::sales(),
     1,
     false,
     {"Sales", "0.05", "=1200 * (1 + B13)", "=100.5 * (1 + B13)", "=0 * (1 + B13)"},
     {"Sales", "3", "*null*", "*null*"}},
    {"CostPlannedFormula",
     Fillers::costOfSales(),
     1,
     false,
     {"Sales", "0.05", "=1200* (1 + B13)", "=100.5* (1 + B13)", "=0* (1 + B13)"},
     {"Sales", "3", "*null*", "*null*"}},
    {"SalesValueModeGrowsAndKeepsRate",
     Fillers::sales(),
     1,
     true,
     {"Sales", "0.2", "1260", "105.525", "0"},
     {"Sales", "3", "*null*", "*null*"}},
    {"ActualOnlyKeepsPlannedMonths",
     Fillers::sales(),
     4,
     false,
     {"Sales", "0.05", "9", "*null*", "*null*"},
     {"Sales", "1200", "100.5", "0"}},
    {"ExpenseFillerWrapsItsBatch",
     Fillers::expenses(),
     5,
     false,
     {"Sales", "0.05", "=1200* (1 + B13)", "=100.5* (1 + B13)", "=0* (1 + B13)"},
     {"Sales", "1200", "100.5", "0"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, Fill, ::testing::ValuesIn(kFills), testsupport::CaseName{});

TEST(FillValues, SecondPeriodAndLaterYearsLandInTheirColumns)
{
    // The only row is the block's first, at sheet row 10, so its formulas name B10.
    const QString batch = "<tables>" + block("db_sales_values_sales", 10, {{"Sales"}}) + "</tables>";
    SubtotalsSet sums;
    sums.add("Sales");
    sums.find("Sales")->setSubTotal(1, 10);
    sums.find("Sales")->setSubTotal(13, 120);
    FillOptions options;
    options.balances = 9;
    options.annualColumns = true;
    // Subtotal 13 belongs to the first annual column, cell 29. The second year is not available,
    // so cell 30 must stay "*null*".
    options.annualAvailable = {true, false, false, false};
    XmlDocument first;
    ASSERT_TRUE(first.loadXML(fillValues(batch, Fillers::sales(), &sums, Period::First, 0, options)));
    XmlNode r = first.selectSingleNode("//r");
    EXPECT_EQ(BlockRows::cellText(r, 2), "=10 * (1 + B10)");
    EXPECT_EQ(BlockRows::cellText(r, 16), "*null*");
    EXPECT_EQ(BlockRows::cellText(r, 29), "=120 * (1 + B10)");
    EXPECT_EQ(BlockRows::cellText(r, 30), "*null*");
    XmlDocument second;
    // The second pass works on the output of the first. The same subtotal 1 now lands in cell 16
    // instead of cell 2, and the twelfth month, cell 27, has no amount and gives 0.
    ASSERT_TRUE(
        second.loadXML(fillValues(first.documentElement().xml(), Fillers::sales(), &sums, Period::Second, 0, options)));
    r = second.selectSingleNode("//r");
    EXPECT_EQ(BlockRows::cellText(r, 16), "=10 * (1 + B10)");
    EXPECT_EQ(BlockRows::cellText(r, 27), "=0 * (1 + B10)");
}

TEST(FillValues, DepreciationRowCollectsEveryDepreciationAccount)
{
    // Neither depreciation account has a row of its own name. Their amounts add up in the
    // "Depreciation" row, 100 + 100 = 200, and "Rent" keeps its own 100.
    const QString batch = "<tables>" + block("db_income_range_cat3", 1, {{"Depreciation"}, {"Rent"}}) + "</tables>";
    SubtotalsSet sums;
    for (const char* name : {"Depreciation Expense", "Vehicle depreciation", "Rent"}) {
        sums.add(name);
        sums.find(name)->setSubTotal(1, 100);
    }
    FillOptions options;
    options.balances = 1;
    options.valueMode = true;
    XmlDocument out;
    ASSERT_TRUE(out.loadXML(fillValues(batch, Fillers::expenses(), &sums, Period::First, 0, options)));
    EXPECT_EQ(BlockRows::cellText(out.selectSingleNode("//r[1]"), 2), "200");
    EXPECT_EQ(BlockRows::cellText(out.selectSingleNode("//r[2]"), 2), "100");
}

TEST(FillValues, UnparsableBatchComesBackUnchanged)
{
    // A text that is not well-formed XML is returned as it came, not as an empty result.
    SubtotalsSet sums;
    EXPECT_EQ(fillValues("<tables><broken", Fillers::sales(), &sums, Period::First, 5, {}), "<tables><broken");
}

struct PersonnelCase
{
    const char* name;
    QList<QStringList> rows;
    bool employees;
    bool valueMode;
    QStringList expected; // cells 0-3 of each row after filling
};

class Personnel : public ::testing::TestWithParam<PersonnelCase>
{
};

TEST_P(Personnel, FillsEmployeesOrTheOtherRow)
{
    const PersonnelCase& c = GetParam();
    SubtotalsSet sums;
    // With employees the records are people; otherwise they are accounts, of which only those with
    // "payroll" in the name count: 100 + 20 = 120, without the 900 of "Salaries".
    const QList<std::pair<QString, double>> records =
        c.employees
            ? QList<std::pair<QString, double>>{{"Ann", 2500}, {"Cy", 1000}}
            : QList<std::pair<QString, double>>{{"Payroll Expenses", 100}, {"payroll taxes", 20}, {"Salaries", 900}};
    for (const auto& [name, amount] : records) {
        sums.add(name);
        sums.find(name)->setSubTotal(1, amount);
    }
    FillOptions options;
    options.balances = 1;
    options.valueMode = c.valueMode;
    XmlDocument out;
    // The block starts at sheet row 12, so position 1 is row 13. Growth is 10 percent, which makes
    // the 120 in value mode 132.
    ASSERT_TRUE(out.loadXML(fillPersonnelValues("<tables>" + block("db_personnel_medium", 12, c.rows) + "</tables>",
                                                &sums,
                                                c.employees,
                                                Period::First,
                                                10,
                                                options)));
    QStringList found;
    for (const XmlNode& r : BlockRows::elementChildren(out.selectSingleNode("//block")))
        found << QStringList{BlockRows::cellText(r, 0),
                             BlockRows::cellText(r, 1),
                             BlockRows::cellText(r, 2),
                             BlockRows::cellText(r, 3)}
                     .join('^');
    EXPECT_EQ(found, c.expected);
}

// Employees fill the rows of their own names without writing a rate, and "Bob", who has no record,
// keeps his figures. Accounts go to "Other", which is added at the end when missing and gets the
// rate 0.1 only with formulas. "OTHER" is not filled, and no second row is added beside it.
const PersonnelCase kPersonnelCases[] = {
    {"EmployeesFromPayroll",
     {{"Bob", "0.1", "5"}, {"Ann"}, {"Cy"}, {"Other"}},
     true,
     false,
     {"Bob^0.1^5^*null*",
      "Ann^*null*^=2500* (1 + B13)^=0* (1 + B13)",
      "Cy^*null*^=1000* (1 + B14)^=0* (1 + B14)",
      "Other^*null*^*null*^*null*"}},
    {"PayrollAccountsIntoOther",
     {{"Ann", "", "7"}, {"Other"}},
     false,
     false,
     {"Ann^^7^*null*", "Other^0.1^=120 * (1 + B13)^=0 * (1 + B13)"}},
    {"OtherMadeWhenMissing", {{"Ann", "", "7"}}, false, true, {"Ann^^7^*null*", "Other^*null*^132^0"}},
    {"UpperCaseOtherGetsNothing",
     {{"Ann", "", "7"}, {"OTHER"}},
     false,
     false,
     {"Ann^^7^*null*", "OTHER^*null*^*null*^*null*"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, Personnel, ::testing::ValuesIn(kPersonnelCases), testsupport::CaseName{});

} // namespace
