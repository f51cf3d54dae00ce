// The cash pilot on the seed workbook (new mode, years 1 and 2) and on a small old-mode book.
#include "../MasterTestSupport.h"

#include "WXN8_Workbook/tools/CashPilot.h"
#include "WXN8_Workbook/tools/ToolHooks.h"

#include "platform/chart/ChartControl.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/Value.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_Workbook::CashPilot;
using WXN8_Workbook::ToolHooks;

namespace {

// These must match the workbook's sheet names letter for letter, and kYears below repeats them for
// the parameterised tests.
const QString kYear1 = u"Cash Pilot"_s;
const QString kYear2 = u"Cash Pilot Year 2"_s;

/** The pilot in a window over a master of the seed workbook. */
struct SeedPilot
{
    // Init3 is left to each test, so that a test can first change the plan and recalculate it, or
    // check what happens before any initialisation.
    SeedPilot()
    {
        pilot.resize(640, 420);
        pilot.show();
        // EXPECT rather than ASSERT: a failing ASSERT returns from the function, which a
        // constructor cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pilot));
    }

    // Rows and columns count from 1. On the pilot sheets month m lies in column 2 + m, so January
    // is column 3 and December column 14.
    double number(const QString& sheet, int row, int col)
    {
        return seed.book().value(seed.sheet(sheet), row, col).number();
    }
    // Comes back empty for a cell that holds a plain value, which is how the tests tell a copied
    // or typed number from a calculated one.
    QString formula(const QString& sheet, int row, int col) { return seed.book().formula(seed.sheet(sheet), row, col); }
    /** Types into a box and leaves it. */
    void type(int box, const QString& text)
    {
        QLineEdit* edit = pilot.input(box);
        edit->setFocus();
        // With the old text selected, the first key replaces it; otherwise 45 would be added to
        // the 30 already there.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        // Runs the events still waiting, so that the checks after this call see the pilot settled.
        QApplication::processEvents();
    }

    // Declared before the pilot, so it is built first and destroyed last: the pilot is given a
    // pointer to this master and must not outlive it.
    mastertest::SampleMaster seed;
    CashPilot pilot;
};

TEST(CashPilot, NewModeStartsFromThePlansAssumptionsAndShowsOnlyItsTable)
{
    SeedPilot f;
    // Without a loaded workbook the checks below would only fail one after the other, so the test
    // stops here.
    ASSERT_TRUE(f.seed.ok);
    f.pilot.Init3(&f.seed.master, 1);
    EXPECT_FALSE(f.pilot.IsOldMode());
    EXPECT_FALSE(f.pilot.IsDirty());
    EXPECT_EQ(f.pilot.input(0)->text(), u"30"_s);
    EXPECT_EQ(f.pilot.input(1)->text(), u"30"_s) << "the bakery pays its suppliers in 30 days";
    EXPECT_EQ(f.pilot.input(2)->text(), u"0.5"_s);
    // The plan's balances were copied as values to the rows the pilot compares with.
    EXPECT_EQ(f.formula(kYear1, 38, 3), QString());
    EXPECT_EQ(f.number(kYear1, 38, 3), f.number(kYear1, 28, 3));
    // Row 44 is held against the cash row of the plan's own Cash Flow sheet in December, to the
    // cent.
    EXPECT_NEAR(f.number(kYear1, 44, 14), f.number(u"Cash Flow"_s, 26, 14), 0.01);
    // A second view of the book, limited to the table, with its first row and column frozen.
    auto& view = f.pilot.grid()->view();
    // The pilot narrows its view, so it must not share the master's; the limit checked on the
    // master's view further down would break with a shared one.
    EXPECT_NE(&view, f.seed.master.BookView());
    EXPECT_EQ(view.SheetName(view.CurrentSheet()), kYear1);
    // Row 1 is the heading, rows 2 to 5 are the balances and row 6 is the line below; columns 3 to
    // 14 are the months.
    EXPECT_EQ(view.MaxRow(), 6) << "the balances and the line below them";
    EXPECT_EQ(view.MaxCol(), 14);
    EXPECT_EQ(view.FixedRows(), 1);
    EXPECT_EQ(view.FixedCols(), 1);
    EXPECT_FALSE(f.pilot.grid()->showRowHeadings());
    EXPECT_FALSE(f.pilot.grid()->showColumnHeadings());
    EXPECT_EQ(f.seed.master.BookView()->MaxRow(), platform::sheet::kMaxRow) << "the master's view keeps its limits";
    // The chart: twelve months, four balances.
    const auto& data = f.pilot.chart()->state().data;
    // The table is turned on its side for the chart: chart row r, column c is sheet row c + 1,
    // column r + 2. So value(1, 1) is row 2, column 3, January's cash. The tolerance of 0.5 allows
    // for amounts shown in whole units.
    ASSERT_EQ(data.rows, 12);
    ASSERT_EQ(data.columns, 4);
    EXPECT_EQ(data.columnLabel(1), u"Cash balance"_s);
    EXPECT_EQ(data.columnLabel(2), u"Accounts receivable"_s);
    EXPECT_EQ(data.rowLabel(1), u"Jan"_s);
    EXPECT_NEAR(data.value(1, 1), f.number(kYear1, 2, 3), 0.5) << "shown as $18,591, drawn as its number";
    EXPECT_EQ(f.pilot.chart()->GetChartType(), 12);
    EXPECT_EQ(f.pilot.chart()->GetAxisLabelFormat(1), u"$#,##0_);[Red]($#,##0)"_s);
}

// The value axis of the pilot's chart reads as amounts, none cut short to an ellipsis: in a low window, and with a
// cash balance that runs deep into the red.
TEST(CashPilot, TheChartsValueAxisShowsItsAmountsWhole)
{
    // The owners draw each month's amount (Cash Flow row 22).
    for (const auto& [height, repayment] : {std::pair{420, 0.0}, std::pair{260, 0.0}, std::pair{420, 20000.0}}) {
        SeedPilot f;
        f.pilot.resize(640, height);
        for (int col = 3; col <= 14; ++col)
            f.seed.book().setValue(
                f.seed.sheet(u"Cash Flow"_s), 22, col, platform::sheet::Value::fromNumber(repayment));
        // Done before Init3, so that the pilot opens on balances that already include the draws.
        f.seed.master.Recalc();
        f.pilot.Init3(&f.seed.master, 1);
        QApplication::processEvents();
        // The picture is for looking at. The result of save is not checked, so a missing
        // screenshots folder does not fail the test.
        f.pilot.grab().save(
            QDir::current().filePath(u"screenshots/cash-pilot-axis-%1-%2.png"_s).arg(height).arg(repayment));
        QStringList labels;
        // The scene mixes lines, areas and texts, so the cast picks out the text items; hidden
        // ones are left out because nobody sees them.
        for (QGraphicsItem* item : f.pilot.chart()->view()->scene()->items()) {
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                labels << text->toPlainText();
        }
        // Makes sure that there are axis amounts to look at; with no labels the loop below would
        // pass without checking anything. The filter takes a plain string, so the dollar sign is
        // matched as it stands.
        EXPECT_GE(labels.filter(u"$"_s).size(), 2) << height << " " << labels.join(u'|').toStdString();
        // A shortened label can end in the single ellipsis character, 0x2026, or in three full
        // stops, so both are looked for.
        for (const QString& label : labels)
            EXPECT_FALSE(label.contains(QChar(0x2026)) || label.contains(u"..."_s))
                << height << " " << repayment << ": " << label.toStdString();
    }
}

// One plan year to run a test on. The sheet must be the one that Init3 works on for that year. The
// year also picks the year-end column of the Cash Flow sheet, 14 + year: column 15 for the first
// and 16 for the second.
struct YearCase
{
    const char* name;
    int year;
    const char* sheet;
};

const YearCase kYears[] = {{"FirstYear", 1, "Cash Pilot"}, {"SecondYear", 2, "Cash Pilot Year 2"}};

// An empty fixture, there to carry the parameter and to give the suite a name of its own; the
// window and workbook are a SeedPilot local to the test.
class CashPilotYears : public testing::TestWithParam<YearCase>
{
};

TEST_P(CashPilotYears, AnInputFillsItsRowRecalculatesAndCancelPutsTheRowBack)
{
    SeedPilot f;
    const QString sheet = QString::fromUtf8(GetParam().sheet);
    f.pilot.Init3(&f.seed.master, GetParam().year);
    // Taken after Init3 and before typing. Column 5 is March, the same month as row 3 of the chart
    // data read below.
    const double cashBefore = f.number(sheet, 2, 5);
    const double receivablesBefore = f.number(sheet, 3, 5);
    const double chartBefore = f.pilot.chart()->state().data.value(3, 2);
    f.type(0, u"45"_s);
    EXPECT_TRUE(f.pilot.IsDirty());
    // Column 16 is column P, where the sheet keeps the plan's own term. The row's first month
    // normally reads it through the formula $P7, which the cancel check below expects back.
    EXPECT_EQ(f.number(sheet, 7, 16), 45) << "tried as the plan's own term";
    // The first month takes the number, the others follow it through formulas filled right.
    EXPECT_EQ(f.formula(sheet, 7, 3), QString());
    // Box 0 fills row 7, box 1 row 8 and box 2 row 9; later tests rely on the same layout.
    EXPECT_EQ(f.number(sheet, 7, 3), 45);
    EXPECT_FALSE(f.formula(sheet, 7, 4).isEmpty());
    for (int col = 4; col <= 14; ++col)
        EXPECT_EQ(f.number(sheet, 7, col), 45) << col;
    // 45 days instead of 30 is a factor of 45 / 30 = 1.5. The added half of the receivables is
    // money not yet received, so the next check takes just that half off the cash.
    EXPECT_NEAR(f.number(sheet, 3, 5), receivablesBefore * 1.5, 1e-6) << "the book recalculated";
    EXPECT_NEAR(f.number(sheet, 2, 5), cashBefore - receivablesBefore * 0.5, 1e-6) << "receivables tie up cash";
    EXPECT_NEAR(f.pilot.chart()->state().data.value(3, 2), chartBefore * 1.5, 1) << "the chart follows";
    // The pilot's view and the master's book must show the same text, since both stand on one book
    // and not on a copy.
    EXPECT_EQ(f.pilot.grid()->view().FormattedTextRC(3, 5), f.seed.book().formattedText(f.seed.sheet(sheet), 3, 5));

    f.pilot.CancelChanges();
    EXPECT_EQ(f.formula(sheet, 7, 3), u"$P7"_s) << "the row as it was";
    EXPECT_EQ(f.number(sheet, 7, 16), 30) << "the plan's term as it was";
    EXPECT_EQ(f.number(sheet, 7, 9), 30);
    EXPECT_DOUBLE_EQ(f.number(sheet, 2, 5), cashBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, CashPilotYears, testing::ValuesIn(kYears), testsupport::CaseName{});

// The first year's pilot shows the balances of the plan's own cash flow, the balance sheet's year-end figures its
// last month, and a term tried runs through that cash flow: customers who take 90 days owe the first month's sales
// at its end, not three months of them.
TEST(CashPilot, TheFirstYearsBalancesAreThePlansOwnAndATriedTermRunsThroughItsCashFlow)
{
    // Sales on credit are switched on and recalculated before the pilot opens. Otherwise customers
    // owe nothing and the collection days have nothing to act on.
    SeedPilot f;
    f.seed.master.SetRangeValues(true, u"PS_Receivables"_s, 1, 1);
    f.seed.master.Recalc();
    const auto balanceSheet = [&](int row) { return f.number(u"Balance Sheet"_s, row, 3); };
    const auto sales = [&](int month) { return f.number(u"Profit and Loss"_s, 4, 2 + month); };
    // Takes a month from 1 to 12; the two leading columns are added here, so pilot(3, 1) reads row
    // 3, column 3.
    const auto pilot = [&](int row, int month) { return f.number(kYear1, row, 2 + month); };
    // Run after opening, after each term tried and after cancelling, so the pilot may not drift
    // from the balance sheet at any of these steps. Row 19 is expected to be zero, which shows
    // that the plan itself still balances.
    const auto balancesAgree = [&] {
        EXPECT_NEAR(pilot(2, 12), balanceSheet(5), 0.01) << "cash";
        EXPECT_NEAR(pilot(3, 12), balanceSheet(6), 0.01) << "receivables";
        EXPECT_NEAR(pilot(4, 12), balanceSheet(7), 0.01) << "inventory";
        EXPECT_NEAR(pilot(5, 12), balanceSheet(12), 0.01) << "payables";
        EXPECT_NEAR(balanceSheet(19), 0, 0.01) << "the balance sheet balances";
    };
    f.pilot.Init3(&f.seed.master, 1);
    ASSERT_EQ(f.pilot.input(0)->text(), u"30"_s);
    balancesAgree();
    ASSERT_GT(sales(1), 0);
    EXPECT_NEAR(pilot(3, 1), sales(1), 0.01) << "every sale on credit, paid the month after";
    EXPECT_NEAR(pilot(3, 3), sales(3), 0.01);
    // Kept from before any typing: the lower limit for the 90-day case and the figure that
    // cancelling has to bring back.
    const double cash = pilot(2, 12);

    f.type(0, u"90"_s);
    EXPECT_EQ(com::CDbl(f.seed.master.GetRangeValues(u"CP_CollectionDays_Variable1"_s, 1, 1, true)), 90);
    EXPECT_NEAR(pilot(3, 1), sales(1), 0.01) << "the first month's sales, not three months of them";
    // 90 days are three months, so at the end of March the sales of January, February and March
    // are all still owed. At the end of January only one month has been sold, which the check
    // above covers.
    EXPECT_NEAR(pilot(3, 3), sales(1) + sales(2) + sales(3), 0.01);
    EXPECT_LT(pilot(2, 12), cash) << "money owed is not in the bank";
    balancesAgree();

    // 400 days reach back more than twelve months, further than the plan has sales, so the amount
    // owed has to stop at the year's total in column 15.
    f.type(0, u"400"_s);
    EXPECT_LE(pilot(3, 12), f.number(u"Profit and Loss"_s, 4, 15) + 0.01) << "never more than the year's sales";
    balancesAgree();

    f.pilot.CancelChanges();
    // The plan is recalculated here before the figures are compared, so they follow from the
    // restored term.
    f.seed.master.Recalc();
    EXPECT_EQ(com::CDbl(f.seed.master.GetRangeValues(u"CP_CollectionDays_Variable1"_s, 1, 1, true)), 30);
    EXPECT_NEAR(pilot(2, 12), cash, 0.01);
    balancesAgree();
}

class CashPilotWithoutCredit : public testing::TestWithParam<YearCase>
{
};

// A plan whose customers all pay at once: the collection days change nothing, and the pilot's table says why, until
// Plan Setup is told of sales on credit.
TEST_P(CashPilotWithoutCredit, SaysWhyTheCollectionDaysChangeNothing)
{
    const YearCase& c = GetParam();
    SeedPilot f;
    f.pilot.Init3(&f.seed.master, c.year);
    const auto& view = f.pilot.grid()->view();
    // Asks for the last row at each call and reads the text afresh, so the same lambda serves
    // before and after the plan changes.
    const auto note = [&] { return view.FormattedTextRC(view.MaxRow(), 1); };
    EXPECT_EQ(note(), u"No sales on credit: collection days count once Plan Setup says some sales are."_s)
        << note().toStdString();
    const double cash = f.number(QString::fromLatin1(c.sheet), 2, 14);
    f.type(0, u"90"_s);
    EXPECT_NEAR(f.number(QString::fromLatin1(c.sheet), 2, 14), cash, 0.01) << "nothing changes";
    f.pilot.CancelChanges();

    // The pilot is not opened again: the note must vanish through recalculation alone.
    f.seed.master.SetRangeValues(true, u"PS_Receivables"_s, 1, 1);
    f.seed.master.Recalc();
    EXPECT_EQ(note(), QString()) << "sales on credit: the days count";
}

INSTANTIATE_TEST_SUITE_P(Years, CashPilotWithoutCredit, testing::ValuesIn(kYears), testsupport::CaseName{});

class CashPilotAgainstTheCashFlow : public testing::TestWithParam<YearCase>
{
};

// The pilot runs on the plan's own cash flow: with the plan's terms it shows the cash flow's balances (the second
// year's last month is the cash flow's second year), and a term tried shows what the cash flow shows with that term
// as the plan's own. Half the bakery's sales on credit at 30 days; 90 tried.
TEST_P(CashPilotAgainstTheCashFlow, ShowsThePlansBalancesAndWhatItsCashFlowWouldShowWithATermTried)
{
    const YearCase& c = GetParam();
    const QString sheet = QString::fromLatin1(c.sheet);
    SeedPilot f;
    // A second, separate workbook serves as the yardstick: it gets 90 days as the plan's own term,
    // while the first only has them tried in the pilot.
    mastertest::SampleMaster other;
    ASSERT_TRUE(other.ok);
    // Both plans need the same credit settings, or their balances would differ for reasons other
    // than the term. The 90 days are set after the loop, in the second plan alone.
    for (auto* master : {&f.seed.master, &other.master}) {
        master->SetRangeValues(true, u"PS_Receivables"_s, 1, 1);
        master->SetRangeValues(50, u"CP_CreditShare_Variable1"_s, 1, 1);
        master->Recalc();
    }
    other.master.SetRangeValues(90, u"CP_CollectionDays_Variable1"_s, 1, 1);
    other.master.Recalc();
    // The cash flow's balance rows: cash, receivables, stock, payables; by month and for the year.
    const QString cashFlow = u"Cash Flow"_s;
    // In the order of pilot rows 2 to 5, not of the Cash Flow sheet, hence 49 before 47. Sorting
    // them would compare receivables with stock.
    const int rows[] = {26, 49, 47, 50};
    // The first year is checked month by month and at its end, 4 x 13 = 52 comparisons; the second
    // at its end alone, 4 comparisons of pilot column 14 with Cash Flow column 16.
    const auto agree = [&](mastertest::SampleMaster& plan, const char* what) {
        const auto planAt = [&](int row, int col) {
            return plan.book().value(plan.sheet(cashFlow), row, col).number();
        };
        for (int i = 0; i < 4; ++i) {
            if (c.year == 1) {
                for (int m = 1; m <= 12; ++m)
                    EXPECT_NEAR(f.number(sheet, 2 + i, 2 + m), planAt(rows[i], 2 + m), 0.01)
                        << what << " balance " << i << " month " << m;
            }
            EXPECT_NEAR(f.number(sheet, 2 + i, 14), planAt(rows[i], 14 + c.year), 0.01)
                << what << " balance " << i << " at the year's end";
        }
    };
    // Run before Init3, so this checks the workbook's own formulas without any work by the pilot.
    agree(f.seed, "the workbook as saved and exported, before the pilot opens");
    f.pilot.Init3(&f.seed.master, c.year);
    ASSERT_EQ(f.pilot.input(0)->text(), u"30"_s) << "the plan's own term";
    // With nothing owed, trying 90 days would change nothing and the cash check further down could
    // not hold.
    ASSERT_GT(f.number(sheet, 3, 14), 0) << "customers owe at the year's end";
    agree(f.seed, "the plan's terms");
    const double cash = f.number(sheet, 2, 14);

    f.type(0, u"90"_s);
    // The yardstick plan is passed here; the calls for the plan's own terms and after cancelling
    // compare with the pilot's own plan.
    agree(other, "90 days tried");
    EXPECT_LT(f.number(sheet, 2, 14), cash) << "money owed is not in the bank";

    f.pilot.CancelChanges();
    f.seed.master.Recalc();
    agree(f.seed, "cancelled");
    EXPECT_NEAR(f.number(sheet, 2, 14), cash, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Years, CashPilotAgainstTheCashFlow, testing::ValuesIn(kYears), testsupport::CaseName{});

TEST(CashPilot, ShowsThePlansCurrency)
{
    SeedPilot f;
    // Set before Init3, so the first load already has to show the symbol in table and chart.
    f.pilot.setCurrencySymbol(u"\u20AC"_s);
    f.pilot.Init3(&f.seed.master, 1);
    const QString cash = f.pilot.grid()->view().FormattedTextRC(2, 3);
    EXPECT_TRUE(cash.contains(u"\u20AC"_s) && !cash.contains(u'$')) << cash.toStdString();
    // Row 5, column 14 is the far corner of the balances, so both the first and the last amount
    // are checked for a leftover dollar sign.
    EXPECT_FALSE(f.pilot.grid()->view().FormattedTextRC(5, 14).contains(u'$'));
    EXPECT_EQ(f.pilot.chart()->GetAxisLabelFormat(1), u"\u20AC#,##0_);[Red](\u20AC#,##0)"_s);
    EXPECT_NEAR(f.pilot.chart()->state().data.value(1, 1), f.number(kYear1, 2, 3), 0.5) << "drawn as its number";
    f.pilot.grab().save(QDir::current().filePath(u"screenshots/cash-pilot-euro.png"_s));
}

struct TypingCase
{
    const char* name;
    const char* typed;
    const char* shown;
};

// In "12.5.3" everything from the second point on is dropped, giving 12.5 and not 12.53; in
// "4a-5," the digits on both sides of the dropped signs join to 45.
const TypingCase kTypings[] = {
    {"LettersMinusAndCommasAreDropped", "4a-5,", "45"},
    {"DecimalPointIsKept", "12.5", "12.5"},
    {"SecondDecimalPointEndsTheNumber", "12.5.3", "12.5"},
    {"LeadingZerosGo", "007", "7"},
};

class CashPilotTyping : public testing::TestWithParam<TypingCase>
{
};

TEST_P(CashPilotTyping, TheBoxKeepsANumberAndWritesIt)
{
    SeedPilot f;
    f.pilot.Init3(&f.seed.master, 1);
    f.type(1, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(f.pilot.input(1)->text(), QString::fromUtf8(GetParam().shown));
    // Box 1 belongs to row 8, and column 3 is the first month, which takes the number itself.
    EXPECT_EQ(f.number(kYear1, 8, 3), QString::fromUtf8(GetParam().shown).toDouble());
}

INSTANTIATE_TEST_SUITE_P(Cases, CashPilotTyping, testing::ValuesIn(kTypings), testsupport::CaseName{});

TEST(CashPilot, AnEmptiedBoxBecomesZeroAndNothingIsWrittenBeforeAnInitialisation)
{
    SeedPilot f;
    f.type(2, u"3"_s);
    EXPECT_FALSE(f.pilot.IsDirty()) << "not loaded yet";
    // The row still has its formula, so typing ahead of Init3 has not touched the book.
    EXPECT_EQ(f.formula(kYear1, 9, 3), u"$P9"_s);
    // A business that keeps stock: the months of stock on hand count.
    ASSERT_TRUE(f.seed.master.SetRangeValues(true, u"PS_Inventory"_s, 1, 1));
    f.seed.master.Recalc();
    f.pilot.Init3(&f.seed.master, 1);
    f.pilot.input(2)->setFocus();
    // The type helper cannot empty a box: with no text to type, the selected old number would
    // stay.
    f.pilot.input(2)->clear();
    QTest::keyClick(f.pilot.input(2), Qt::Key_Tab);
    EXPECT_EQ(f.pilot.input(2)->text(), u"0"_s);
    EXPECT_EQ(f.number(kYear1, 9, 3), 0);
    // Row 4 is the stock balance. With zero months held, January ends with the opening stock less
    // what that month used up.
    EXPECT_EQ(f.number(kYear1, 4, 3), f.number(u"Start-up"_s, 13, 2) - f.number(u"Sales Forecast"_s, 21, 3))
        << "no months on hand: what is left of the opening stock, sold first";
    f.pilot.ApplyToPlan();
    EXPECT_EQ(f.number(kYear1, 9, 3), 0) << "applying does nothing in new mode";
}

/** A small old-mode book: three input cells, three pilot balance rows and the plan rows they go to. */
struct OldBook
{
    OldBook() : view(std::make_shared<platform::sheet::Book>())
    {
        auto& book = view.book();
        book.setSheetName(1, u"Pilot"_s);
        const int s = 1;
        book.setEntry(s, 1, 2, u"Cash"_s);
        book.setEntry(s, 1, 3, u"Receivables"_s);
        for (int m = 1; m <= 12; ++m) {
            book.setEntry(s, 1 + m, 1, QStringLiteral("M%1").arg(m));
            // With 30 in B20, month 1 gives 1000 - 30 = 970 in cash and 30 in receivables, month 2
            // gives 940 and 60, so each expected figure can be worked out in the head.
            book.setEntry(s, 1 + m, 2, QStringLiteral("=1000-$B$20*%1").arg(m));
            book.setEntry(s, 1 + m, 3, QStringLiteral("=$B$20*%1").arg(m));
        }
        book.setEntry(s, 20, 2, u"30"_s);
        book.setEntry(s, 21, 2, u"20"_s);
        book.setEntry(s, 22, 2, u"2"_s);
        // Pilot balances start in column B: their months lie in columns 3 to 14 of the sheet.
        for (int c = 2; c <= 28; ++c) {
            // Each value carries its own column number: column 3 holds 30 x 3 = 90, column 4 holds
            // 120. A copy that lands one column off therefore shows at once. Stock in row 31 hangs
            // on B22 and payables in row 32 on B21.
            book.setEntry(s, 30, c, QStringLiteral("=$B$20*%1").arg(c));
            book.setEntry(s, 31, c, QStringLiteral("=$B$22*%1").arg(c));
            book.setEntry(s, 32, c, QStringLiteral("=$B$21*%1").arg(c));
        }
        // The pilot ranges start in column B but the plan rows in column A, so the same position
        // within the two ranges means different months; amounts have to be matched by worksheet
        // column.
        const QString names[][2] = {{u"chart_cash_pilot"_s, u"Pilot!$A$1:$C$13"_s},
                                    {u"tool_cash_pilot"_s, u"Pilot!$A$1:$C$13"_s},
                                    {u"cp_CollectionDays"_s, u"Pilot!$B$20"_s},
                                    {u"cp_PaymentDays"_s, u"Pilot!$B$21"_s},
                                    {u"cp_InventoryTurns"_s, u"Pilot!$B$22"_s},
                                    {u"pilot_accounts_receivable_balance"_s, u"Pilot!$B$30:$AB$30"_s},
                                    {u"pilot_inventory_balance"_s, u"Pilot!$B$31:$AB$31"_s},
                                    {u"pilot_accounts_payable_balance"_s, u"Pilot!$B$32:$AB$32"_s},
                                    {u"accounts_receivable"_s, u"Pilot!$A$40:$AB$40"_s},
                                    {u"inventory"_s, u"Pilot!$A$41:$AB$41"_s},
                                    {u"accounts_payable"_s, u"Pilot!$A$42:$AB$42"_s}};
        for (const auto& name : names)
            book.defineName(name[0], name[1]);
        book.recalcAll();
    }
    double number(int row, int col) const { return view.book().value(1, row, col).number(); }

    platform::sheet::View view;
};

TEST(CashPilot, OldModeWritesItsInputCellsAndAppliesTheThreeBalanceRows)
{
    // Declared before the pilot, which is given a pointer to this view, so the view is destroyed
    // after it.
    OldBook old;
    CashPilot pilot;
    pilot.Init(&old.view, u"tool_cash_pilot"_s, u"chart_cash_pilot"_s);
    EXPECT_TRUE(pilot.IsOldMode());
    EXPECT_EQ(pilot.input(0)->text(), u"30"_s);
    EXPECT_EQ(pilot.input(2)->text(), u"2"_s);
    EXPECT_EQ(pilot.chart()->state().data.rows, 12);
    EXPECT_EQ(pilot.chart()->state().data.columns, 2);
    // setText sends no key and does not leave the box, so the book has to follow the change of
    // text itself.
    pilot.input(0)->setText(u"40"_s);
    EXPECT_EQ(old.number(20, 2), 40);
    EXPECT_EQ(old.number(2, 3), 40) << "recalculated";
    EXPECT_EQ(pilot.chart()->state().data.value(1, 2), 40);
    pilot.CancelChanges();
    EXPECT_EQ(old.number(20, 2), 40) << "old mode leaves restoring to its host";

    pilot.ApplyToPlan();
    // With 40 in B20, column 3 must receive 40 x 3 = 120 in receivables, 2 x 3 = 6 in stock and 20
    // x 3 = 60 in payables.
    for (int c = 3; c <= 14; ++c) {
        EXPECT_EQ(old.number(40, c), 40 * c) << "receivables by worksheet column " << c;
        EXPECT_EQ(old.number(41, c), 2 * c);
        EXPECT_EQ(old.number(42, c), 20 * c);
    }
    // The pilot row holds 40 x 15 = 600 in this column, so a copy running one month too far would
    // be seen.
    EXPECT_EQ(old.number(40, 15), 0) << "twelve months only";
}

TEST(CashPilot, ASecondYearCollectionRangeAppliesToTheSecondYearsColumns)
{
    OldBook old;
    // The new name points to the same cell as cp_CollectionDays, so the numbers stay as they were
    // and the different target columns cannot come from the input's value.
    old.view.book().defineName(u"CP2_Collection"_s, u"Pilot!$B$20"_s);
    CashPilot pilot;
    // The order counts: table range, chart range, then the input ranges for boxes 0, 1 and 2.
    pilot.Init2(&old.view,
                QVariantList{u"tool_cash_pilot"_s,
                             u"chart_cash_pilot"_s,
                             u"CP2_Collection"_s,
                             u"cp_PaymentDays"_s,
                             u"cp_InventoryTurns"_s});
    EXPECT_EQ(pilot.inputRangeName(0), u"CP2_Collection"_s);
    pilot.ApplyToPlan();
    // Column 14 is December of the first year and must stay empty. The second year runs from
    // column 17, 30 x 17 = 510, to column 28, 30 x 28 = 840.
    EXPECT_EQ(old.number(40, 14), 0);
    EXPECT_EQ(old.number(40, 17), 30 * 17);
    EXPECT_EQ(old.number(40, 28), 30 * 28);
}

TEST(CashPilot, ANonNumericChartCellIsAGapAndTheRestIsStillDrawn)
{
    OldBook old;
    // Sheet row 3 is the second month and column 2 its cash, so the gap is expected at chart row
    // 2, column 1, with the receivables beside it intact.
    old.view.book().setEntry(1, 3, 2, u"n/a"_s);
    CashPilot pilot;
    pilot.Init(&old.view, u"tool_cash_pilot"_s, u"chart_cash_pilot"_s);
    const auto& data = pilot.chart()->state().data;
    EXPECT_TRUE(data.isNull(2, 1));
    EXPECT_FALSE(data.isNull(2, 2));
    EXPECT_EQ(data.value(12, 1), 1000 - 30 * 12) << "cells after it keep coming";
}

TEST(CashPilot, ReadsShownAmountsAsNumbers)
{
    OldBook old;
    auto& book = old.view.book();
    book.setEntry(1, 50, 1, u"1234"_s);
    book.setEntry(1, 50, 2, u"-1234"_s);
    book.setEntry(1, 50, 3, u"text"_s);
    platform::sheet::FormatChange money;
    money.setNumberFormat(u"$#,##0_);($#,##0)"_s);
    // Just the two numbers get the money format; the third cell stays plain text, to show that
    // text passes through unchanged.
    book.applyFormat(1, {platform::sheet::Area::range(50, 1, 50, 2)}, money);
    book.defineName(u"amounts"_s, u"Pilot!$A$50:$C$50"_s);
    CashPilot pilot;
    pilot.Init(&old.view, u"tool_cash_pilot"_s, u"chart_cash_pilot"_s);
    // With -1 for row and column the whole range comes back as an array; with a row and a column,
    // as further down, a single value does.
    const auto shown = pilot.ReadRangeValues(u"amounts"_s, -1, -1, false).value<com::VariantArray>();
    // Index pairs of row and column, both counted from 1.
    const qint32 first[2] = {1, 1};
    const qint32 second[2] = {1, 2};
    const qint32 third[2] = {1, 3};
    EXPECT_EQ(shown.at(first, 2).toDouble(), 1234) << "$1,234";
    EXPECT_EQ(shown.at(second, 2).toDouble(), -1234) << "($1,234)";
    EXPECT_EQ(shown.at(third, 2).toString(), u"text"_s);
    EXPECT_EQ(pilot.ReadRangeValues(u"amounts"_s, 1, 2, false).toDouble(), -1234);
    // An unknown name gives an invalid QVariant, which a caller can tell from an empty cell or a
    // zero.
    EXPECT_FALSE(pilot.ReadRangeValues(u"no such range"_s, -1, -1, true).isValid());
}

TEST(CashPilot, PrintsTheChartAndTheTableOrSaysThereIsNoPrinter)
{
    SeedPilot f;
    f.pilot.Init3(&f.seed.master, 1);
    QStringList asked;
    // The hooks are shared by the whole program and these lambdas hold references to locals of
    // this test, so they must be reset before it returns.
    ToolHooks::current().message = [&](const WXN8_Workbook::ToolMessage& message) {
        asked << message.title;
        return WXN8_Workbook::ToolAnswer::Ok;
    };
    ToolHooks::current().printer = [](const QString&) { return std::unique_ptr<QPrinter>(); };
    EXPECT_FALSE(f.pilot.Print());
    EXPECT_EQ(asked, QStringList{u"No Printer is Available"_s});

    // Each job goes to a PDF of its own in the build folder; check_cash_pilot_print.sh reads them.
    const QString folder = QDir::current().filePath(u"cash-pilot-print"_s);
    // Old PDFs go first, or the size checks below could pass on files left by an earlier run.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    int job = 0;
    QStringList names;
    ToolHooks::current().printer = [&](const QString& name) {
        names << name;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The counter goes up with each printer asked for, so the second job cannot overwrite the
        // first.
        printer->setOutputFileName(QDir(folder).filePath(QStringLiteral("job%1.pdf").arg(++job)));
        return printer;
    };
    f.type(0, u"45"_s);
    EXPECT_TRUE(f.pilot.Print());
    // Up to here the test uses EXPECT, which carries on after a failure; an ASSERT would return
    // early and leave hooks that point to dead locals.
    ToolHooks::reset();
    // Two requests under the same name: chart and table are separate jobs, each with its own
    // printer.
    EXPECT_EQ(names, QStringList({u"Cash Pilot"_s, u"Cash Pilot"_s}));
    // A missing file has size 0, so the limit of 1000 bytes catches a job that was never written
    // as well as one that is nearly empty.
    EXPECT_GT(QFileInfo(QDir(folder).filePath(u"job1.pdf"_s)).size(), 1000) << "the chart";
    EXPECT_GT(QFileInfo(QDir(folder).filePath(u"job2.pdf"_s)).size(), 1000) << "the table";
    // Still the one message from the run without a printer; successful printing asks nothing.
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
