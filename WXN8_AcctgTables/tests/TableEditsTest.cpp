#include "WXN8_AcctgTables/TableEdits.h"
#include "WXN8_AcctgTables/BlockRows.h"

#include "TableItemText.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_AcctgTables;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

using acctgtablestest::monthsRow;
using acctgtablestest::numbers;
using acctgtablestest::zeros;
using testsupport::PrintTo;

// A table item written compactly, with the save id "S1".
QString item(const QStringList& specs)
{
    return acctgtablestest::tableItemText(
        specs, "<title>Table</title><lastsavedid>S1</lastsavedid>", "startrow=\"5\" startcol=\"1\"");
}

// The blocks of an item text in the same compact form, and its title and save id.
QStringList read(const QString& text)
{
    XmlDocument document;
    if (!document.loadXML(text))
        return {"(no item)"};
    const XmlNode root = document.documentElement();
    QStringList parts{root.selectSingleNode("title").text(), root.selectSingleNode("lastsavedid").text()};
    for (const XmlNode& block : BlockRows::elementChildren(root.selectSingleNode("tableblocks"))) {
        QStringList rows;
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            QStringList cells;
            for (const XmlNode& cell : BlockRows::elementChildren(row))
                cells << cell.text();
            rows << cells.join('^');
        }
        parts << block.attribute("id") + '|' + rows.join(';');
    }
    return parts;
}

TEST(WithoutUnits, TheProductsUnitsPricesAndUnitCostsReadZeroAndEverythingElseStays)
{
    const QStringList after = read(TableEdits::withoutUnits(item({
        "db_sales_units|Loaves^units^100^120.5^=C5*2^*null*^=SUM(C5:E5);Orders^units^3^1,200^0^4^=SUM(C6:E6)",
        "db_sales_prices|Loaves^$^2.5^2.5^2.5^2.5^=F9",
        "db_sales_costs|Loaves^$^1^1^1^1^=F16",
        "db_sales_values_sales|Bread Sales^0.05^3010^3020^3030^3040^*null*",
    })));
    ASSERT_EQ(after.size(), 6) << after.join('\n').toStdString();
    EXPECT_EQ(after.at(0), "Table");
    EXPECT_NE(after.at(1), "S1") << "a new save id makes the workbook read the table again";
    EXPECT_FALSE(after.at(1).isEmpty());
    EXPECT_EQ(after.at(2), "db_sales_units|Loaves^units^0^0^=C5*2^*null*^=SUM(C5:E5);Orders^units^0^0^0^0^=SUM(C6:E6)");
    EXPECT_EQ(after.at(3), "db_sales_prices|Loaves^$^0^0^0^0^=F9");
    EXPECT_EQ(after.at(4), "db_sales_costs|Loaves^$^0^0^0^0^=F16");
    EXPECT_EQ(after.at(5), "db_sales_values_sales|Bread Sales^0.05^3010^3020^3030^3040^*null*");
}

struct MoveCase
{
    const char* name;
    int years;
    QStringList rows;     // the sales block's rows before
    QStringList expected; // and after
    bool dropped;
};

class PastYearsMoved : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(PastYearsMoved, KeepEachYearsFiguresUnderItsOwnYear)
{
    const MoveCase& c = GetParam();
    bool dropped = !c.dropped;
    const QStringList after = read(TableEdits::pastYearsMoved(
        item({"db_pastperformance_sales|" + c.rows.join(';'), "db_pastperformance_capital|Equity^5^6^0"}),
        c.years,
        &dropped));
    ASSERT_EQ(after.size(), 4) << after.join('\n').toStdString();
    EXPECT_NE(after.at(1), "S1");
    EXPECT_EQ(after.at(2), "db_pastperformance_sales|" + c.expected.join(';'));
    EXPECT_EQ(dropped, c.dropped);
}

const MoveCase kMoves[] = {
    {"OneYearBack",
     1,
     {"Sales^111^222^333", "Gross margin^11^22^33"},
     {"Sales^0^111^222", "Gross margin^0^11^22"},
     true},
    {"TwoYearsBack", 2, {"Sales^111^222^333"}, {"Sales^0^0^111"}, true},
    {"NothingTypedForTheYearThatLeaves",
     1,
     {"Sales^111^222^0", "Expenses^*null*^5^*null*"},
     {"Sales^0^111^222", "Expenses^0^*null*^5"},
     false},
    {"ARowOfFormulasStays",
     1,
     {"Sales^111^222^333", "Margin %^=B5/B6^=C5/C6^=D5/D6"},
     {"Sales^0^111^222", "Margin %^=B5/B6^=C5/C6^=D5/D6"},
     true},
    {"OneYearOn", -1, {"Sales^111^222^333"}, {"Sales^222^333^0"}, true},
    {"TheSameYear", 0, {"Sales^111^222^333"}, {"Sales^111^222^333"}, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, PastYearsMoved, ::testing::ValuesIn(kMoves), testsupport::CaseName{});

struct MonthsCase
{
    const char* name;
    int months;
    QStringList rows;     // the block's rows before
    QStringList expected; // and after; empty when nothing moves
    QStringList left;
};

class MonthsMoved : public ::testing::TestWithParam<MonthsCase>
{
};

TEST_P(MonthsMoved, KeepEachFigureUnderItsOwnMonthAndNameTheRowsWhoseFiguresLeave)
{
    const MonthsCase& c = GetParam();
    TableEdits::MonthsNotes notes;
    const QString moved =
        TableEdits::monthsMoved(item({"db_sales_values_sales|" + c.rows.join(';')}), c.months, &notes);
    if (c.expected.isEmpty()) {
        EXPECT_EQ(moved, QString()) << "nothing moved, nothing for the workbook to read again";
    } else {
        const QStringList after = read(moved);
        ASSERT_EQ(after.size(), 3) << after.join('\n').toStdString();
        EXPECT_NE(after.at(1), "S1");
        EXPECT_EQ(after.at(2).section('|', 1).split(';'), c.expected);
    }
    EXPECT_EQ(notes.rowsLeft, c.left);
    EXPECT_FALSE(notes.filled) << "the months that come in read 0 unless asked to be filled";
}

const QString kGrowth = "=1010* (1 + B5)";

const MonthsCase kMonthMoves[] = {
    // A calendar year's figures in a plan that now starts the July before: January stands under the seventh month.
    {"SixMonthsEarlier",
     -6,
     {monthsRow("Scones", numbers(1, 12))},
     {monthsRow("Scones", zeros(6) + numbers(1, 6))},
     {"Scones"}},
    // A plan that now starts in April: what stood under April stands first, and the last three months are empty.
    {"ThreeMonthsLater",
     3,
     {monthsRow("Scones", numbers(1, 12)), monthsRow("Pies", zeros(3) + numbers(4, 12))},
     {monthsRow("Scones", numbers(4, 12) + zeros(3)), monthsRow("Pies", numbers(4, 12) + zeros(3))},
     {"Scones"}},
    {"AYearEarlier", -12, {monthsRow("Scones", numbers(1, 12))}, {monthsRow("Scones", zeros(12))}, {"Scones"}},
    // An import's growth formulas read only the row's rate.
    {"GrowthFormulasMove",
     -1,
     {monthsRow("Bread", QStringList(12, kGrowth))},
     {monthsRow("Bread", QStringList{"0"} + QStringList(11, kGrowth))},
     {"Bread"}},
    // Totals, and rows whose months read other months, stay as they are; a row of zeros has nothing to move.
    {"TotalsAndRowsOfNothingStay",
     -6,
     {monthsRow("Rate", QStringList{"5"} + QStringList(11, "=C5")),
      monthsRow("Other", zeros(12)),
      monthsRow("Total", QStringList(12, "=SUM(C5:C6)"))},
     {},
     {}},
    {"TheSameStart", 0, {monthsRow("Scones", numbers(1, 12))}, {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MonthsMoved, ::testing::ValuesIn(kMonthMoves), testsupport::CaseName{});

TEST(MonthsMoved, OnlyTheBlocksAskedForMoveAndActualMonthsFromColumnBToo)
{
    const QString text =
        "<tableitem id=\"T\"><lastsavedid>S1</lastsavedid><tableblocks>"
        "<block id=\"db_sales_units\" startrow=\"5\" startcol=\"1\"><r><c val=\"Loaves\">=PS_Product1</c><c>units</c>" +
        QStringList(12, "<c>7</c>").join("") +
        "</r></block>"
        "<block id=\"db_sales_values_sales_actual\" startrow=\"26\" startcol=\"2\"><r><c>*null*</c>" +
        "<c>1</c><c>2</c>" + QStringList(10, "<c>0</c>").join("") + "</r></block></tableblocks></tableitem>";
    TableEdits::MonthsNotes notes;
    const QStringList after =
        read(TableEdits::monthsMoved(text, -1, &notes, {"DB_SALES_VALUES_SALES_ACTUAL", "db_sales_values_sales"}));
    ASSERT_EQ(after.size(), 4) << after.join('\n').toStdString();
    EXPECT_EQ(after.at(2), "db_sales_units|=PS_Product1^units^" + QStringList(12, "7").join('^'));
    EXPECT_EQ(after.at(3), "db_sales_values_sales_actual|*null*^0^1^2^" + zeros(9).join('^'));
    EXPECT_EQ(notes.rowsLeft, QStringList()) << "the actual months' rows repeat the names of planned rows";
    // Without a list every block of months moves; a row named by a formula is named as it showed.
    notes = {};
    EXPECT_EQ(read(TableEdits::monthsMoved(text, 11, &notes)).at(2),
              "db_sales_units|=PS_Product1^units^7^" + zeros(11).join('^'));
    EXPECT_EQ(notes.rowsLeft, QStringList({"Loaves"}));
}

struct MonthFillCase
{
    const char* name;
    int months;
    QStringList before; // one row's twelve months
    QStringList after;
    QStringList typedLeft; // "month: figure" of the typed numbers that left
    bool oneOff;           // the figure copied is not that of the month beside its own
};

class MonthsFilled : public ::testing::TestWithParam<MonthFillCase>
{
};

// Months that come into the plan take the inputs of the month next to them, as Edit, Fill gives them; the actual
// months of the same table are only moved.
TEST_P(MonthsFilled, TakeTheInputsOfTheMonthNextToThemAndActualMonthsStayEmpty)
{
    const MonthFillCase& c = GetParam();
    TableEdits::MonthsNotes notes;
    QString months;
    for (const QString& figure : c.before)
        months += "<c>" + figure + "</c>";
    const QString text =
        "<tableitem id=\"T\"><lastsavedid>S1</lastsavedid><tableblocks>"
        "<block id=\"db_personnel_medium\" startrow=\"5\" startcol=\"1\"><r><c>Baker</c><c>*null*</c>" +
        months +
        "</r></block>"
        "<block id=\"db_personnel_medium_actual\" startrow=\"20\" startcol=\"2\"><r><c>*null*</c>" +
        months + "</r></block></tableblocks></tableitem>";
    const QStringList after = read(TableEdits::monthsMoved(text, c.months, &notes, {}, true));
    ASSERT_EQ(after.size(), 4) << after.join('\n').toStdString();
    EXPECT_EQ(after.at(2), "db_personnel_medium|Baker^*null*^" + c.after.join('^'));
    // The actual months move as the planned ones do, and those that come in read 0.
    QStringList actual = c.after;
    for (int month = 0; month < 12; ++month) {
        const int from = month + c.months;
        if (from < 0 || from >= 12)
            actual[month] = "0";
    }
    EXPECT_EQ(after.at(3), "db_personnel_medium_actual|*null*^" + actual.join('^'));
    EXPECT_TRUE(notes.filled);
    QStringList typed;
    for (const TableEdits::FigureLeft& figure : notes.typedLeft) {
        EXPECT_EQ(figure.row, "Baker");
        EXPECT_EQ(figure.block, "db_personnel_medium");
        typed << QString::number(figure.month) + ": " + figure.figure;
    }
    EXPECT_EQ(typed, c.typedLeft);
    EXPECT_EQ(notes.oneOffs, c.oneOff ? QStringList{"Baker"} : QStringList());
}

const QString kImported = "=2500* (1 + B5)";

// "month: figure" of the months `from` to `to` of numbers(1, 12).
QStringList typedMonths(int from, int to)
{
    QStringList months;
    for (int month = from; month <= to; ++month)
        months << QString::number(month) + ": " + QString::number(month + 1);
    return months;
}

const MonthFillCase kMonthFills[] = {
    // A month later: the new last month takes December's pay.
    {"AMonthLater", 1, numbers(1, 12), numbers(2, 12) + QStringList{"12"}, typedMonths(0, 0), true},
    // A month earlier: the new first month takes January's, the first month held.
    {"AMonthEarlier", -1, numbers(1, 12), QStringList{"1"} + numbers(1, 11), typedMonths(11, 11), true},
    // A year later: every month takes December's; a year earlier, January's.
    {"AYearLater", 12, numbers(1, 12), QStringList(12, "12"), typedMonths(0, 11), true},
    {"AYearEarlier", -12, numbers(1, 12), QStringList(12, "1"), typedMonths(0, 11), true},
    // An import's growth formula is an input as a typed figure is, but no typed figure of its own.
    {"AnImportedMonth",
     1,
     QStringList(11, "2000") + QStringList{kImported},
     QStringList(10, "2000") + QStringList(2, kImported),
     {"0: 2000"},
     true},
    // A figure the month beside it holds too carries on: no one-off, however it is written.
    {"ASteadyFirstMonth",
     -2,
     QStringList{"2100", "2100.00"} + QStringList(10, "2200"),
     QStringList{"2100", "2100", "2100", "2100.00"} + QStringList(8, "2200"),
     {"10: 2200", "11: 2200"},
     false},
    {"ASteadyLastMonth",
     1,
     QStringList(11, "=2000* (1 + B5)") + QStringList{"=2000* (1 + B5)"},
     QStringList(12, "=2000* (1 + B5)"),
     {},
     false},
    // A launch campaign of January, copied into the month before it.
    {"AOneOffFirstMonth",
     -1,
     QStringList{"1700"} + QStringList(11, "400"),
     QStringList{"1700", "1700"} + QStringList(10, "400"),
     {"11: 400"},
     true},
};
INSTANTIATE_TEST_SUITE_P(Cases, MonthsFilled, ::testing::ValuesIn(kMonthFills), testsupport::CaseName{});

// Of the numbers that leave, those an import wrote are no typed figures: their rows are named as the import's.
TEST(MonthsMoved, TheNumbersAnImportWroteLeaveAsTheImportsAndTheOthersAsTyped)
{
    TableEdits::MonthsNotes notes;
    QStringList asked;
    const auto imported =
        [&](const QString& table, const QString& block, const QString& row, int month, const QString& figure) {
            asked << table + ' ' + block + ' ' + row + ' ' + QString::number(month) + ' ' + figure;
            return row == "Bread Sales" && month == 0;
        };
    const QString moved =
        TableEdits::monthsMoved(item({"db_sales_values_sales|" + monthsRow("Bread Sales", numbers(1, 12)) + ';' +
                                      monthsRow("Other sales", QStringList{"4444"} + zeros(11))}),
                                2,
                                &notes,
                                {},
                                false,
                                imported);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(asked,
              QStringList({"T db_sales_values_sales Bread Sales 0 1",
                           "T db_sales_values_sales Bread Sales 1 2",
                           "T db_sales_values_sales Other sales 0 4444"}));
    QStringList typed;
    for (const TableEdits::FigureLeft& figure : notes.typedLeft)
        typed << figure.row + ' ' + QString::number(figure.month) + ": " + figure.figure;
    EXPECT_EQ(typed, QStringList({"Bread Sales 1: 2", "Other sales 0: 4444"}));
    EXPECT_EQ(notes.importedLeft, QStringList({"Bread Sales"}));
    EXPECT_EQ(notes.rowsLeft, QStringList({"Bread Sales", "Other sales"}));
}

// The units sold so far are actual figures: they move with their months, and a month that comes in holds none.
TEST(MonthsFilled, TheActualUnitsSoldAreNeverCopied)
{
    TableEdits::MonthsNotes notes;
    const QStringList after = read(TableEdits::monthsMoved(
        item({"db_sales_actual_units|Loaves^units^870^925^980^" + zeros(9).join('^') + "^=SUM(C5:N5)"}),
        -1,
        &notes,
        {},
        true));
    ASSERT_EQ(after.size(), 3) << after.join('\n').toStdString();
    EXPECT_EQ(after.at(2), "db_sales_actual_units|Loaves^units^0^870^925^980^" + zeros(8).join('^') + "^=SUM(C5:N5)");
    EXPECT_FALSE(notes.filled);
    EXPECT_EQ(notes.oneOffs, QStringList());
}

// The blocks whose months the books fill are moved, and the months that come in there read 0.
TEST(MonthsMoved, TheBlocksLeftUnfilledReadZeroInTheMonthsThatComeIn)
{
    TableEdits::MonthsNotes notes;
    const QStringList after = read(TableEdits::monthsMoved(
        item({"db_sales_values_sales|" + monthsRow("Bread Sales", numbers(1, 12)),
              "db_sales_values_costs|" + monthsRow("Flour", numbers(1, 12))}),
        -2,
        &notes,
        {},
        true,
        {},
        {"DB_SALES_VALUES_SALES"}));
    ASSERT_EQ(after.size(), 4) << after.join('\n').toStdString();
    EXPECT_EQ(after.at(2).section('|', 1), monthsRow("Bread Sales", zeros(2) + numbers(1, 10)));
    EXPECT_EQ(after.at(3).section('|', 1), monthsRow("Flour", QStringList(3, "1") + numbers(2, 10)));
    EXPECT_EQ(notes.oneOffs, QStringList({"Flour"}));
}

TEST(TableEdits, ATextThatIsNoTableGivesNothing)
{
    EXPECT_EQ(TableEdits::withoutUnits("<tableitem"), QString());
    EXPECT_EQ(TableEdits::pastYearsMoved("", 1), QString());
    EXPECT_EQ(TableEdits::monthsMoved("", 1), QString());
}

} // namespace
