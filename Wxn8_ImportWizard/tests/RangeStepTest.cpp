// The cells of a sheet that go into a block of a plan table, and the page that names them.

#include "Wxn8_ImportWizard/steps/RangeStep.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/Value.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "PageShots.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;
using platform::sheet::Value;

namespace {

/** A sheet of two product lines by four months from C5, a label column, a text cell at E7 and nothing beyond. */
std::shared_ptr<platform::sheet::Book> figures()
{
    // setValue() takes sheet, row and column, all counted from 1, so (1, 5, 1) is A5 on the first
    // sheet.
    auto book = std::make_shared<platform::sheet::Book>();
    book->addSheet(u"Units"_s);
    book->setValue(1, 5, 1, Value::fromText(u"Bread"_s));
    book->setValue(1, 6, 1, Value::fromText(u"Cakes"_s));
    // Columns 3 to 6 are C to F, so row 5 holds 300, 400, 500, 600 and row 6 holds 30, 40, 50, 60.
    for (int col = 3; col <= 6; ++col) {
        book->setValue(1, 5, col, Value::fromNumber(100 * col));
        book->setValue(1, 6, col, Value::fromNumber(10 * col));
    }
    // E7 sits right under the figures, so a range reaching into row 7 at column E meets text. It
    // also makes row 7 the last used row, which the page test counts on.
    book->setValue(1, 7, 5, Value::fromText(u"n/a"_s));
    return book;
}

struct FitCase
{
    const char* name;
    QString text;
    // Empty when the cells fit, otherwise the key of the reason.
    QString refusal;
    QString cell;
};

class CellsForABlock : public testing::TestWithParam<FitCase>
{
};

// Each text is checked against the same block of two rows by four columns, so only the text
// decides the outcome.
TEST_P(CellsForABlock, FitOrAreRefusedWithTheirReason)
{
    const auto book = figures();
    const RangeFit fit = RangeFit::check(*book, 1, GetParam().text, 2, 4);
    EXPECT_EQ(fit.refusal, GetParam().refusal);
    EXPECT_EQ(fit.cell, GetParam().cell);
}

// The order of the checks shows in these cases. C5:F7 takes in the text at E7 but is refused for
// its size, so the size is judged before the content. D6:G7, A5:D6 and C20:F21 all have the two by
// four shape and get as far as their cells.
const FitCase kFits[] = {
    {"Fits", u"C5:F6"_s, QString(), QString()},
    {"AbsoluteAndLowerCase", u" $c$5:$f$6 "_s, QString(), QString()},
    {"TextInside", u"D6:G7"_s, u"range-text"_s, u"E7"_s},
    {"Nothing", u"  "_s, u"no-range"_s, QString()},
    {"Words", u"the sales"_s, u"not-a-range"_s, QString()},
    {"WithSheet", u"Units!C5:F6"_s, u"not-a-range"_s, QString()},
    {"WholeColumns", u"C:F"_s, u"not-a-range"_s, QString()},
    {"TrailingText", u"C5:F6 x"_s, u"not-a-range"_s, QString()},
    {"TooFewColumns", u"C5:E6"_s, u"range-size"_s, QString()},
    {"TooManyRows", u"C5:F7"_s, u"range-size"_s, QString()},
    {"OneCell", u"C5"_s, u"range-size"_s, QString()},
    {"Labels", u"A5:D6"_s, u"range-text"_s, u"A5"_s},
    {"AllEmpty", u"C20:F21"_s, u"range-empty"_s, QString()},
};
INSTANTIATE_TEST_SUITE_P(Cases, CellsForABlock, testing::ValuesIn(kFits), testsupport::CaseName{});

struct FormulaCellCase
{
    const char* name;
    QString formula;
    QString refusal;
    QString function; // the unknown function the refusal names
};

class FormulaInTheCells : public testing::TestWithParam<FormulaCellCase>
{
};

// A formula that gives no figure is refused with its cell named, and one that calls a function the engine does not
// know names the function.
TEST_P(FormulaInTheCells, ThatGivesNoFigureIsRefusedWithWhatItCalls)
{
    auto book = figures();
    // The formula replaces the 40 in D6, inside the checked C5:F6, and recalc() then works it out
    // before the check looks at the cell.
    book->setEntry(1, 6, 4, GetParam().formula);
    book->recalc();
    const RangeFit fit = RangeFit::check(*book, 1, u"C5:F6"_s, 2, 4);
    EXPECT_EQ(fit.refusal, GetParam().refusal);
    EXPECT_EQ(fit.cell, GetParam().refusal.isEmpty() ? QString() : u"D6"_s);
    EXPECT_EQ(fit.function, GetParam().function);
}

// With 30 in C6 the first formula gives 60 and fits. The unknown function is found inside SUM too,
// and is named in capitals however it was typed. A division by zero calls nothing unknown, so it
// is refused like a text and names no function.
const FormulaCellCase kFormulaCells[] = {
    {"AFigure", u"=C6*2"_s, QString(), QString()},
    {"AnUnknownFunction", u"=GROWTHRATE(C6)"_s, u"range-unknown-function"_s, u"GROWTHRATE"_s},
    {"AnUnknownFunctionInsideAKnownOne", u"=SUM(C6,plan_units(C5))"_s, u"range-unknown-function"_s, u"PLAN_UNITS"_s},
    {"ADivisionByZero", u"=C6/0"_s, u"range-text"_s, QString()},
};
INSTANTIATE_TEST_SUITE_P(Cases, FormulaInTheCells, testing::ValuesIn(kFormulaCells), testsupport::CaseName{});

// TEST puts this under CellsForABlock, while the parameterised cases run as Cases/CellsForABlock,
// so the plain tests and the fixture of the same name do not meet in one suite.
TEST(CellsForABlock, ANumberNoBusinessReachesIsRefusedWithItsCellNamedAsFigureAndAsCount)
{
    auto book = figures();
    // The number is negative, yet both refusals below speak of its size: the limit applies to the
    // magnitude.
    book->setValue(1, 6, 4, Value::fromNumber(-1e15));
    const RangeFit figures = RangeFit::check(*book, 1, u"C5:F6"_s, 2, 4);
    EXPECT_EQ(figures.refusal, u"range-too-large"_s);
    EXPECT_EQ(figures.cell, u"D6"_s);
    // The last argument asks for counts. The same cell is then refused as range-units, and
    // notUnits pairs each cell with its own reason.
    const RangeFit counts = RangeFit::check(*book, 1, u"C5:F6"_s, 2, 4, true);
    EXPECT_EQ(counts.refusal, u"range-units"_s);
    // An assertion that stops the test, because first() must not be called on an empty list.
    ASSERT_EQ(counts.notUnits.size(), 1);
    EXPECT_EQ(counts.notUnits.first(), std::make_pair(u"D6"_s, u"too-large"_s));
}

TEST(CellsForABlock, GiveTheirNumbersRowByRowWithZeroForEmptyCells)
{
    const auto book = figures();
    const RangeFit fit = RangeFit::check(*book, 1, u"E6:F7"_s, 2, 2);
    ASSERT_EQ(fit.refusal, u"range-text"_s);
    // E5:G6 reaches one column past the figures. G5 and G6 are empty and fit all the same, so
    // values() gives 500, 600, 0 and 50, 60, 0.
    const RangeFit good = RangeFit::check(*book, 1, u"E5:G6"_s, 2, 3);
    ASSERT_TRUE(good.refusal.isEmpty());
    const QList<QList<double>> values = good.values(*book, 1);
    EXPECT_EQ(values, (QList<QList<double>>{{500, 600, 0}, {50, 60, 0}}));
}

TEST(CellsForABlock, TheProposalStartsAtTheFirstNumberWhenTheBlockFits)
{
    const auto book = figures();
    EXPECT_EQ(RangeFit::propose(*book, 1, 2, 4), u"C5:F6"_s);
    // Twelve columns from C would end at N, while the used cells end at F.
    EXPECT_EQ(RangeFit::propose(*book, 1, 2, 12), QString()); // runs past the used cells
}

/** Two product lines by four months from C5 with an empty row between them, as a spreadsheet spaces its lines. */
std::shared_ptr<platform::sheet::Book> spacedFigures()
{
    auto book = std::make_shared<platform::sheet::Book>();
    book->addSheet(u"Units"_s);
    for (int col = 3; col <= 6; ++col) {
        book->setValue(1, 5, col, Value::fromNumber(100 * col));
        book->setValue(1, 7, col, Value::fromNumber(10 * col));
    }
    // The note in A9 carries the used cells on past the last line of figures, so a proposal for
    // three lines has rows left to search and fails for want of figures.
    book->setValue(1, 9, 1, Value::fromText(u"Notes"_s));
    return book;
}

// Empty rows are treated by the height of the range. A range taller than the block drops them, and
// sheetRows keeps the sheet's own row numbers of the lines used. A range of the block's height
// keeps them as zeros, and emptyRows gives their position in the block from 1, so row 6 of the
// sheet is 2 in C5:F6.
TEST(CellsForABlock, TheProposalAndTallerCellsLeaveEmptyRowsOutAndCellsOfTheBlocksShapeNameThem)
{
    const auto book = spacedFigures();
    EXPECT_EQ(RangeFit::propose(*book, 1, 2, 4), u"C5:F7"_s);
    EXPECT_EQ(RangeFit::propose(*book, 1, 3, 4), QString()) << "the sheet has two lines of figures";

    const RangeFit taller = RangeFit::check(*book, 1, u"C5:F7"_s, 2, 4);
    ASSERT_TRUE(taller.refusal.isEmpty()) << taller.refusal.toStdString();
    EXPECT_EQ(taller.sheetRows, QList<int>({5, 7}));
    EXPECT_TRUE(taller.emptyRows.isEmpty());
    EXPECT_EQ(taller.values(*book, 1), (QList<QList<double>>{{300, 400, 500, 600}, {30, 40, 50, 60}}));

    const RangeFit shaped = RangeFit::check(*book, 1, u"C5:F6"_s, 2, 4);
    ASSERT_TRUE(shaped.refusal.isEmpty()) << shaped.refusal.toStdString();
    EXPECT_EQ(shaped.emptyRows, QList<int>({2}));
    EXPECT_EQ(shaped.values(*book, 1), (QList<QList<double>>{{300, 400, 500, 600}, {0, 0, 0, 0}}));

    // Taller cells hold as many lines of figures as the block has rows, or they do not fit.
    EXPECT_EQ(RangeFit::check(*book, 1, u"C4:F8"_s, 3, 4).refusal, u"range-size"_s);
    // Two lines of figures for a block of one row: the surplus line is not silently dropped.
    EXPECT_EQ(RangeFit::check(*book, 1, u"C5:F9"_s, 1, 4).refusal, u"range-size"_s);
}

TEST(CellsForABlock, ARowOfFormulasWithoutResultsIsNoEmptyRow)
{
    const auto book = spacedFigures();
    // D6 is passed as a formula without a result, so row 6 counts as a line. C5:F7 then has three
    // lines for two rows, where the same range without that list fits.
    const RangeFit fit = RangeFit::check(*book, 1, u"C5:F7"_s, 2, 4, false, {u"D6"_s});
    EXPECT_EQ(fit.refusal, u"range-size"_s);
}

TEST(RangePage, ASelectionInTheSheetNamesTheCellsAndStoresThem)
{
    auto store = std::make_shared<UserSet>();
    ShowRange page;
    // The store and its key are set before anything is selected, so the selection has a place to
    // go.
    page.setUserSet(store);
    page.setUserSetID(UserSetEnum(28));
    const auto book = figures();
    page.showSheet(*book, 1);
    EXPECT_EQ(page.Grid()->rowCount(), 7);
    EXPECT_EQ(page.Grid()->columnCount(), 6);
    EXPECT_EQ(page.Grid()->item(4, 0)->text(), u"Bread"_s);
    // The grid counts from 0 and the range is given as top, left, bottom, right: rows 4 to 5 and
    // columns 2 to 5 are C5:F6.
    page.Grid()->setRangeSelected(QTableWidgetSelectionRange(4, 2, 5, 5), true);
    EXPECT_EQ(page.Text()->text(), u"C5:F6"_s);
    EXPECT_EQ(store->item(UserSetEnum(28)).toString(), u"C5:F6"_s);
    // The blanks typed around the range are not stored. D is column 3 of the grid, and D to F
    // makes three columns.
    page.Text()->setText(u" D5:F6 "_s);
    EXPECT_EQ(store->item(UserSetEnum(28)).toString(), u"D5:F6"_s);
    // Typed cells show selected in the sheet.
    ASSERT_EQ(page.Grid()->selectedRanges().size(), 1);
    EXPECT_EQ(page.Grid()->selectedRanges().first().leftColumn(), 3);
    EXPECT_EQ(page.Grid()->selectedRanges().first().columnCount(), 3);
    page.resize(576, 270);
    page.show();
    snapPage(page, u"range"_s);
}

} // namespace
