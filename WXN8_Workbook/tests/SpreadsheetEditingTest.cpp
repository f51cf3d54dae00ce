// Editing in the table editor's grid, driven by keys and mouse as a user would.
#include "EditorTestSupport.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/EventLoop.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::Spreadsheet;

namespace {

// Drives the table editor with simulated keys, clicks and commands, then checks the workbook's
// numbers, the messages collected and whether a cell editor is open. Each test gets a fresh seeded
// workbook showing the sales table, and the parameterised fixtures below build on the same start.
// Entries go through the grid into the workbook, while tests that need an unusual state write to
// the workbook directly. A refused figure is reported only after the event loop has turned, so
// those tests wait for the message and then turn the loop again to catch a second one.
class Editing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kSales);
        e.show();
    }

    /** Types a text into the selected cell and confirms it with Enter. */
    void type(const QString& text, bool confirm = true)
    {
        // The keys go to the grid itself, and the first one opens the cell editor. Without the
        // confirming Return the entry is left open for the test to end in its own way.
        QTest::keyClicks(e.grid(), text);
        if (confirm)
            QTest::keyClick(e.grid(), Qt::Key_Return);
    }
    // Gives the text as formatted, so 1234 units read "1,234"; use e.number where the exact value
    // matters.
    QString sales(int row, int col) { return e.shown(u"Sales Forecast"_s, row, col); }

    SeedEditor e;
};

TEST_F(Editing, ANewMonthOfUnitsRecalculatesTheYearAndTheProfitAndLoss)
{
    // Column 15 holds the year's total. Raising C5 from 900 to 1500 adds 600 units to it and 600 *
    // 5 = 3000 to the first month's sales in the profit and loss.
    const double yearBefore = e.number(u"Sales Forecast"_s, 5, 15);
    const double profitSalesBefore = e.number(u"Profit and Loss"_s, 4, 3);
    e.select(5, 3);
    type(u"1500"_s);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 5, 3), 1500);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 5, 15), yearBefore + 600);
    EXPECT_EQ(e.number(u"Profit and Loss"_s, 4, 3), profitSalesBefore + 600 * 5) << "600 loaves more at $5";
    EXPECT_EQ(e.gridView().Selection(), u"$C$6"_s) << "Enter moves down";
    EXPECT_TRUE(e.editor.IsDirty());
    EXPECT_TRUE(e.messages.shown.isEmpty());
}

// A locked cell refuses the very first key, at once and without opening an editor. That differs
// from a bad figure, which is refused when the edit ends.
TEST_F(Editing, TypingIntoALockedCellIsRefusedWithItsMessage)
{
    const QString total = sales(7, 3);
    e.select(7, 3);
    type(u"5"_s, false);
    ASSERT_EQ(e.messages.shown.size(), 1);
    EXPECT_EQ(e.messages.shown[0].prompt, u"Locked cells cannot be modified."_s);
    EXPECT_EQ(e.messages.shown[0].title, u"This cell is locked"_s);
    EXPECT_EQ(e.messages.shown[0].icon, WXN8_Workbook::EditorMessage::Icon::Information);
    EXPECT_FALSE(e.grid()->isEditing());
    EXPECT_EQ(sales(7, 3), total);
    EXPECT_EQ(e.book().formula(e.seed.sheet(u"Sales Forecast"_s), 7, 3), u"SUM(C5:C6)"_s);
}

// One bad entry for a figure's cell of the cash flow, and the id of the message that must refuse
// it.
struct RefusedEntryCase
{
    const char* name;
    int row; // a row of figures of the cash flow
    const char* typed;
    const char* message;
    /** Filled right into February from January, which holds the entry as a workbook may, instead of typed into
     * January. */
    bool filled = false;
};

const RefusedEntryCase kRefusedEntries[] = {
    {"AWordForDrawings", 22, "fifteen hundred", "err_notafigure"},
    {"AHugeEquipmentPurchase", 23, "1e308", "err_figuretoolarge"},
    {"AHugeNegativeLoanRate", 30, "-1e308", "err_figuretoolarge"},
    {"AWordForALoanRate", 30, "seven", "err_notafigure"},
    {"SpacesThatGroupNoThousands", 22, "12 34", "err_notafigure"},
    {"APerCentSignOutsideAPerCentCell", 22, "5%", "err_percentsign"},
    {"AFormulaCallingAnUnknownFunction", 22, "=PAYMENTS(2)", "err_unknownfunction"},
    {"AFormulaCallingAnUnknownFunctionFilled", 22, "=PAYMENTS(2)", "err_unknownfunction", true},
};

// Editing is already a test class, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second testing::Test base.
class RefusedEntries : public Editing, public testing::WithParamInterface<RefusedEntryCase>
{
};

// A figure's cell takes a figure: a word, a number beyond any plan's or a formula calling a function the program does
// not know is refused where it is typed or filled, with a message, the cell keeps its figure and the statements stay
// clear of errors.
TEST_P(RefusedEntries, AreSaidAtTheCellAndLeaveTheFigure)
{
    const RefusedEntryCase& c = GetParam();
    e.editor.Display(kCash);
    const QString cashFlow = u"Cash Flow"_s;
    // The cell under test is February when filling and January when typing, and its figure is
    // noted before anything is changed.
    const int col = c.filled ? 4 : 3;
    const double before = e.number(cashFlow, c.row, col);
    e.select(c.row, 3);
    if (c.filled) {
        // Writing straight to the workbook passes by the grid's check, so January really holds the
        // bad formula when the fill copies it.
        e.book().setEntry(e.seed.sheet(cashFlow), c.row, 3, QString::fromLatin1(c.typed));
        e.gridView().SetSelection(c.row, 3, c.row, col);
        e.editor.DoAction(u"Fill_Right"_s);
    } else {
        type(QString::fromLatin1(c.typed));
        EXPECT_TRUE(e.messages.shown.isEmpty()) << "said once the key that ended the edit is over";
    }
    // The message arrives from the event loop. One more turn after it gives a repeated message the
    // chance to show up before the ids are compared.
    ASSERT_TRUE(testsupport::loopUntil([&] { return !e.messages.shown.isEmpty(); }));
    testsupport::turnEventLoop();
    ASSERT_EQ(e.messages.ids(), QStringList{QString::fromLatin1(c.message)}) << "said once";
    EXPECT_TRUE(e.messages.shown[0].prompt.contains(QString::fromLatin1(c.typed))) << "the message names the entry";
    if (!c.filled) {
        EXPECT_TRUE(e.grid()->isEditing()) << "the entry stays open to be put right";
        // While an edit is open the focus is on the editor inside the grid, so Escape is sent
        // there to drop the entry.
        QTest::keyClick(e.grid()->focusWidget(), Qt::Key_Escape);
    }
    EXPECT_FALSE(e.grid()->isEditing());
    EXPECT_EQ(e.number(cashFlow, c.row, col), before);
    // The fill's source goes back to a figure: what the statements make of the refused cell alone.
    if (c.filled) {
        e.book().setEntry(e.seed.sheet(cashFlow), c.row, 3, u"0"_s);
        e.book().recalc();
    }
    // Column 15 is the year's column of each statement, and an error in a month would carry
    // through the sums into it.
    for (const QString& sheet : {u"Profit and Loss"_s, cashFlow, u"Balance Sheet"_s}) {
        for (int row = 4; row <= 30; ++row)
            EXPECT_FALSE(e.book().value(e.seed.sheet(sheet), row, 15).isError()) << sheet.toStdString() << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedEntries, testing::ValuesIn(kRefusedEntries), [](const auto& info) {
    return std::string(info.param.name);
});

// A later year's pay is the personnel plan's own figure: typed in its Year 2 cell, it is taken at once, with no
// message, and the profit and loss's second year pays it.
TEST_F(Editing, ALaterYearsPayTypedIsTakenAndPaid)
{
    const QString personnel = u"Personnel"_s;
    constexpr int kBaker = 6;
    constexpr int kYear2 = 16;
    e.editor.Display(kPersonnel);
    // The grown pay is 2200 * 12 * 1.03 = 27192.
    EXPECT_NEAR(e.number(personnel, kBaker, kYear2), (2100 + 100) * 12 * 1.03, 1e-6) << "December's pay for a year, grown";
    const double payroll = e.number(u"Profit and Loss"_s, 9, kYear2);
    e.select(kBaker, kYear2);
    type(u"30000"_s);
    EXPECT_TRUE(e.messages.shown.isEmpty());
    EXPECT_EQ(e.number(personnel, kBaker, kYear2), 30000);
    // The typed 30000 replaces 27192, so the second year's payroll must rise by 2808. The next
    // check ties the same row to the personnel table's total.
    EXPECT_NEAR(e.number(u"Profit and Loss"_s, 9, kYear2), payroll - (2200 * 12 * 1.03 - 30000), 1e-6);
    EXPECT_EQ(e.number(u"Profit and Loss"_s, 9, kYear2), e.number(personnel, 8, kYear2));
}

// The rate is the fraction the workbook must hold, and the word is the remark expected in the next
// column, empty when the rate is taken as typed.
struct RateCase
{
    const char* name;
    const char* typed;
    double rate;
    const char* word; // what the column beside the rate says
};

// The cell reads a plain number as per cent, so "0.5" is half a per cent, 0.005, and not a half.
// Rates out of range are stored as typed and only remarked on.
const RateCase kRates[] = {
    {"APlainNumberIsItsPerCent", "30", 0.3, ""},
    {"APerCentSignIsTheSame", "30%", 0.3, ""},
    {"AFraction", "0.5", 0.005, ""},
    {"BelowZeroCountsAsNone", "-25", -0.25, "Taken as 0 %: a rate below zero counts as none"},
    {"AboveAllIsTakenAsAll", "200", 2.0, "Taken as 100 %: tax takes at most all of the profit"},
};

class TypedRates : public Editing, public testing::WithParamInterface<RateCase>
{
};

// The General Assumptions table takes a rate in per cent as it shows it, opens it for editing the same way, and says
// beside a rate it cannot take as typed how it takes it: the statements charge no tax at a rate below zero, and at
// a rate above all no more than the profit.
TEST_P(TypedRates, AreTakenInPerCentAndSaidBesideWhenOutOfRange)
{
    const RateCase& c = GetParam();
    const QString assumptions = u"General Assumptions"_s;
    constexpr int kTaxRate = 10;
    constexpr int kRate = 3;
    e.editor.Display(kAssumptions);
    EXPECT_EQ(e.shown(assumptions, kTaxRate, kRate), u"25.0%"_s);
    e.select(kTaxRate, kRate);
    type(QString::fromLatin1(c.typed));
    EXPECT_TRUE(e.messages.shown.isEmpty());
    // The rate is read through its name in the workbook, which shows that the name refers to the
    // cell just typed into.
    EXPECT_DOUBLE_EQ(e.book().evaluate(u"PS_TaxRate"_s).number(), c.rate);
    EXPECT_EQ(e.book().value(e.seed.sheet(assumptions), kTaxRate, kRate + 1).toText(), QString::fromLatin1(c.word));
    // Columns 15 to 17 are the yearly ones. In each, tax is never negative, it is zero for a
    // negative rate, and where tax is due the row below may fall under zero only by rounding.
    for (int col = 15; col <= 17; ++col) {
        const double taxes = e.number(u"Profit and Loss"_s, 26, col);
        EXPECT_GE(taxes, 0) << col;
        if (c.rate < 0) {
            EXPECT_EQ(taxes, 0) << col;
        }
        if (taxes > 0) {
            EXPECT_GE(e.number(u"Profit and Loss"_s, 27, col), -1e-9) << "tax takes no more than the profit, " << col;
        }
    }
    // Opened again, the rate reads as it shows.
    e.select(kTaxRate, kRate);
    QTest::keyClick(e.grid(), Qt::Key_F2);
    ASSERT_TRUE(e.grid()->isEditing());
    auto* box = e.grid()->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    // Twelve significant digits hide the rounding noise of multiplying by 100, so 0.3 reads "30%"
    // and 0.005 reads "0.5%".
    EXPECT_EQ(box->text(), QString::number(c.rate * 100, 'g', 12) + u'%');
    // Confirming the text just opened must give the same rate; reading it on another scale than it
    // was shown in would change it by a factor of a hundred.
    QTest::keyClick(e.grid()->focusWidget(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(e.book().evaluate(u"PS_TaxRate"_s).number(), c.rate) << "confirmed unchanged, it stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedRates, testing::ValuesIn(kRates), [](const auto& info) {
    return std::string(info.param.name);
});

// The symbol is set for each case before typing, and the stored value is the plain number that
// must be left once separators, symbol and brackets are read.
struct TypedFigureCase
{
    const char* name;
    int row; // a row of the cash flow: 22 owner money drawn, an amount; 30 the loan rate, turned per cent here
    const char* symbol;
    const char* typed;
    double stored;
};

// Written as tables write figures: group separators (commas or spaces), the plan's currency symbol, brackets for a
// negative.
const TypedFigureCase kTypedFigures[] = {
    {"GroupSeparators", 22, "$", "1,250", 1250},
    {"TheTablesSymbol", 22, "$", "$4,500", 4500},
    {"BracketsForANegative", 22, "$", "($1,250)", -1250},
    {"ASignBeforeTheSymbol", 22, "$", "-$1,250", -1250},
    {"TheDecimalsOfAnAmount", 22, "$", "$1,250.50", 1250.5},
    {"ThousandsGroupedBySpaces", 22, "$", "1 234 567", 1234567},
    {"ThousandsGroupedByNoBreakSpaces", 22, "$", "(12\u00a0500)", -12500},
    {"APlansSymbolOfSeveralLetters", 22, "C$", "C$12,000", 12000},
    {"APlansSymbolAfterADollar", 22, "$A", "$A12,000", 12000},
    {"APerCentInAPerCentCell", 30, "$", "7.5%", 0.075},
    {"APlainNumberInAPerCentCellIsItsPerCent", 30, "$", "7", 0.07},
};

class TypedFigures : public Editing, public testing::WithParamInterface<TypedFigureCase>
{
};

TEST_P(TypedFigures, AreTakenAsTheNumbersTheyShow)
{
    const TypedFigureCase& c = GetParam();
    e.editor.Display(kCash);
    // The currency symbol is handed to the editor by command, so that "C$12,000" and "$A12,000"
    // are read with the plan's own symbol.
    e.editor.Execute(u"initcurrencysymbols"_s, QVariantList{QString::fromUtf8(c.symbol)});
    const int sheet = e.seed.sheet(u"Cash Flow"_s);
    // The loan rate's own format shows a stored 6.5 as "6.50%". This format makes it a true per
    // cent cell, where "7" is stored as 0.07.
    platform::sheet::FormatChange percent;
    percent.setNumberFormat(u"0.0%"_s);
    e.book().applyFormat(sheet, {platform::sheet::Area::cell(30, 3)}, percent);
    e.select(c.row, 3);
    // The text is decoded as UTF-8 because one case groups its digits with a no-break space.
    type(QString::fromUtf8(c.typed));
    // A refusal would come from the event loop, so the loop is turned before checking that nothing
    // was said.
    testsupport::turnEventLoop();
    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.prompts().join(u'|').toStdString();
    EXPECT_FALSE(e.grid()->isEditing());
    // An entry kept as text would look right on screen but drop out of sums, so the type is
    // checked before the value.
    ASSERT_TRUE(e.book().value(sheet, c.row, 3).isNumber()) << e.book().value(sheet, c.row, 3).toText().toStdString();
    EXPECT_DOUBLE_EQ(e.number(u"Cash Flow"_s, c.row, 3), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedFigures, testing::ValuesIn(kTypedFigures), [](const auto& info) {
    return std::string(info.param.name);
});

struct LoanRateCase
{
    const char* name;
    /** The row's label as the user has renamed it; none keeps the table's. */
    const char* label;
    const char* typed;
};

// The last case takes the per cent sign out of the row's label, so accepting "7.25%" cannot depend
// on the label's wording.
const LoanRateCase kLoanRates[] = {
    {"APlainFigure", nullptr, "7.25"},
    {"WithItsSign", nullptr, "7.25%"},
    {"WithItsSignInARowRenamedWithoutOne", "Bank loan rate", "7.25%"},
};

class TypedLoanRates : public Editing, public testing::WithParamInterface<LoanRateCase>
{
};

// The cash flow's loan rate is a figure in per cent a year, shown with its sign: typed with the sign or without it,
// it is the figure typed, and it opens for editing as that figure.
TEST_P(TypedLoanRates, AreTheFigureTypedAndShowTheirSign)
{
    const LoanRateCase& c = GetParam();
    constexpr int kLoanRate = 30;
    const QString cashFlow = u"Cash Flow"_s;
    e.editor.Display(kCash);
    const int sheet = e.seed.sheet(cashFlow);
    EXPECT_EQ(e.shown(cashFlow, kLoanRate, 3), u"6.50%"_s);
    // The label is renamed in the workbook itself, without going through an edit in the grid.
    if (c.label)
        e.book().setEntry(sheet, kLoanRate, 1, QString::fromLatin1(c.label));
    e.select(kLoanRate, 3);
    type(QString::fromLatin1(c.typed));
    testsupport::turnEventLoop();
    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.prompts().join(u'|').toStdString();
    // The stored figure is 7.25 and not 0.0725: here the sign belongs to the display and does not
    // divide the number.
    EXPECT_DOUBLE_EQ(e.number(cashFlow, kLoanRate, 3), 7.25);
    EXPECT_EQ(e.shown(cashFlow, kLoanRate, 3), u"7.25%"_s);
    EXPECT_EQ(e.shown(cashFlow, kLoanRate, 4), u"7.25%"_s) << "the next month keeps the rate";
    e.select(kLoanRate, 3);
    QTest::keyClick(e.grid(), Qt::Key_F2);
    ASSERT_TRUE(e.grid()->isEditing());
    auto* box = e.grid()->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    // The editor opens with the bare figure, unlike the tax rate, which opens with its sign.
    EXPECT_EQ(box->text(), u"7.25"_s);
    QTest::keyClick(e.grid()->focusWidget(), Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedLoanRates, testing::ValuesIn(kLoanRates), [](const auto& info) {
    return std::string(info.param.name);
});

// Focus taken elsewhere in the window (the outline, the menu bar) puts the cell's value back: no editor stays behind;
// the refusal is said once, after the focus change, never inside it.
TEST_F(Editing, ARefusedEntryLeftForAnotherControlPutsTheValueBackAndIsSaidAfterwards)
{
    // The line edit is a child of the editor and stands for any other control in the window. Being
    // local, it is destroyed before the fixture's editor, which then no longer lists it as a
    // child.
    QLineEdit outline(&e.editor);
    outline.show();
    e.select(5, 3);
    type(u"AAAAAAAA"_s, false);
    ASSERT_TRUE(e.grid()->isEditing());
    // Losing the focus ends the edit. The checks that follow run without turning the event loop,
    // so they see the state straight after the focus change.
    outline.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(e.messages.shown.isEmpty()) << "nothing shown inside the focus change";
    EXPECT_FALSE(e.grid()->isEditing());
    EXPECT_EQ(e.editor.Execute(u"editmode"_s), QVariant(false));
    EXPECT_EQ(sales(5, 3), u"900"_s);
    ASSERT_TRUE(testsupport::loopUntil([&] { return !e.messages.shown.isEmpty(); }));
    testsupport::turnEventLoop();
    EXPECT_EQ(e.messages.ids(), QStringList{u"err_notafigure"_s});
}

// A menu command that takes the focus (Alt+F, then Return on an item) ends the edit inside the menu's own handling of
// the keys: the message waits until the menu is done with them.
TEST_F(Editing, ARefusalMetByAMenuShortcutIsSaidAfterTheMenuIsDone)
{
    auto* bar = new QMenuBar(&e.editor);
    QMenu* file = bar->addMenu(u"&File"_s);
    QLineEdit outline(&e.editor);
    outline.show();
    // Minus one means that the command has not run yet; from then on it holds the number of
    // messages already shown at that moment, which must be 0.
    int shownDuringTheCommand = -1;
    QObject::connect(file->addAction(u"&Outline"_s), &QAction::triggered, [&] {
        outline.setFocus(Qt::OtherFocusReason);
        shownDuringTheCommand = int(e.messages.shown.size());
    });
    bar->show();
    e.select(5, 3);
    type(u"AAAAAAAA"_s, false);
    // The shortcut is sent to the open cell editor, which holds the focus, and has to reach the
    // menu bar from there.
    QTest::keyClick(e.grid()->focusWidget(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    QTest::keyClick(file, Qt::Key_Return);
    // Waiting on the counter makes sure the command has run before its result is judged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownDuringTheCommand >= 0; }));
    EXPECT_EQ(shownDuringTheCommand, 0);
    ASSERT_TRUE(testsupport::loopUntil([&] { return !e.messages.shown.isEmpty(); }));
    testsupport::turnEventLoop();
    EXPECT_EQ(e.messages.ids(), QStringList{u"err_notafigure"_s});
    EXPECT_FALSE(e.grid()->isEditing());
    EXPECT_EQ(sales(5, 3), u"900"_s);
}

// With the program's own message box: one Return opens one box, the box's focus change says nothing more, and the
// entry waits in its cell to be put right.
TEST_F(Editing, OneReturnOnARefusedEntryOpensOneBoxAndKeepsTheEntry)
{
    // Takes away the test's message hooks, so a refusal opens a real message box and is read from
    // there instead of from e.messages.
    WXN8_Workbook::EditorHooks::reset();
    // Every box that comes is read and answered.
    QStringList said;
    // A modal box runs its own event loop while the typing call waits, so it has to be answered by
    // a timer, started before the Return is sent.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer also fires when no box is open or before it is visible; those ticks are
        // skipped.
        if (!box || !box->isVisible())
            return;
        said << box->text();
        box->accept();
    });
    answerer.start(10);
    e.select(5, 3);
    type(u"AAAAAAAA"_s);
    ASSERT_TRUE(testsupport::loopUntil([&] { return !said.isEmpty() && !QApplication::activeModalWidget(); }));
    // A few more turns, with the timer still running, let a second box appear and be counted.
    for (int i = 0; i < 5; ++i)
        testsupport::turnEventLoop();
    answerer.stop();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].contains(u"AAAAAAAA"_s)) << said[0].toStdString();
    EXPECT_TRUE(e.grid()->isEditing());
    EXPECT_EQ(e.grid()->editorText(), u"AAAAAAAA"_s);
    QTest::keyClick(e.grid()->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(sales(5, 3), u"900"_s);
}

// Showing another table while a refused entry is open puts the cell's value back: the editor never goes with the
// grid to a cell of another table.
TEST_F(Editing, AnEditorNeverFollowsTheGridToAnotherTable)
{
    e.select(5, 3);
    type(u"AAAAAAAA"_s, false);
    // The entry is still open and was not confirmed; showing the other table is what ends it. The
    // sales cell must read 900 again and the refusal is said once, afterwards.
    e.editor.Display(kProfit);
    EXPECT_EQ(e.editor.CurrentID(), kProfit);
    EXPECT_FALSE(e.grid()->isEditing());
    EXPECT_EQ(sales(5, 3), u"900"_s);
    ASSERT_TRUE(testsupport::loopUntil([&] { return !e.messages.shown.isEmpty(); }));
    testsupport::turnEventLoop();
    EXPECT_EQ(e.messages.ids(), QStringList{u"err_notafigure"_s});
}

// An edit in place needs a single cell. With C5:D5 selected StartEdit answers false, and no
// message is shown.
TEST_F(Editing, TwoSelectedCellsCannotBeEditedInPlace)
{
    e.gridView().SetSelection(5, 3, 5, 4);
    EXPECT_FALSE(e.grid()->StartEdit());
    EXPECT_TRUE(e.messages.shown.isEmpty());
    EXPECT_EQ(e.editor.Execute(u"editmode"_s), QVariant(false));
}

// The forced end treats the two kinds of entry differently: an open formula stays open until
// Return, while a plain number is committed at once.
TEST_F(Editing, AFormulaEntryStaysOpenWhenTheEndIsForcedAndANumberIsCommitted)
{
    e.select(5, 3);
    type(u"=C6*2"_s, false);
    e.editor.Execute(u"endedit"_s);
    EXPECT_EQ(e.editor.Execute(u"editmode"_s), QVariant(true));
    EXPECT_TRUE(e.grid()->isEditing());
    QTest::keyClick(e.grid(), Qt::Key_Return);
    // C6 holds 20, so the formula C6*2 gives 40.
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 5, 3), 40) << "20 catering orders in month 1, twice";

    e.select(5, 4);
    type(u"777"_s, false);
    e.editor.Execute(u"endedit"_s);
    EXPECT_EQ(e.editor.Execute(u"editmode"_s), QVariant(false));
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 5, 4), 777);
}

// An open formula outlives a change of table, unlike a refused figure. Return then writes it to
// the cell where it began, 2 * 700 = 1400 in C5, and brings the sales table back.
TEST_F(Editing, AnEditEndedOnAnotherTableGoesBackToItsTable)
{
    QStringList chosen;
    // Collects the ids that the editor raises, to show that the return to the sales table is
    // announced exactly once.
    QObject::connect(&e.editor, &Spreadsheet::SelectedItemChange, [&](const QString& id) { chosen << id; });
    e.select(5, 3);
    type(u"=2*700"_s, false);
    e.editor.Display(kProfit); // the formula stays open while the profit and loss is shown
    EXPECT_EQ(e.editor.CurrentID(), kProfit);
    EXPECT_TRUE(e.grid()->isEditing());
    QTest::keyClick(e.grid(), Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{kSales});
    EXPECT_EQ(e.editor.CurrentID(), kSales);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 5, 3), 1400);

    e.select(5, 4);
    type(u"950"_s);
    EXPECT_EQ(chosen, QStringList{kSales}) << "an edit ended where it began raises nothing";
}

// One key pressed on one cell, with the clipboard before and after it, the cell's shown text
// afterwards and the number of messages expected.
struct KeyCase
{
    const char* name;
    int row;
    int col;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString clipboardBefore;
    QString cellAfter;
    QString clipboardAfter;
    int messages;
};

class EditingKeys : public Editing, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(EditingKeys, FollowTheirRules)
{
    const KeyCase& c = GetParam();
    // The clipboard is shared by all tests in the process, so each case sets it first; that also
    // shows when a key has left it untouched.
    QGuiApplication::clipboard()->setText(c.clipboardBefore);
    e.select(c.row, c.col);
    QTest::keyClick(e.grid(), c.key, c.modifiers);
    EXPECT_EQ(sales(c.row, c.col), c.cellAfter);
    // The text is trimmed so that white space around a copied cell does not count.
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), c.clipboardAfter);
    EXPECT_EQ(e.messages.shown.size(), c.messages) << e.messages.prompts().join(u'|').toStdString();
}

// C5 holds 900 units and is unlocked; C7 is their locked total.
const KeyCase kKeys[] = {
    {"CtrlCCopies", 5, 3, Qt::Key_C, Qt::ControlModifier, u"x"_s, u"900"_s, u"900"_s, 0},
    {"CtrlXNeverCuts", 5, 3, Qt::Key_X, Qt::ControlModifier, u"x"_s, u"900"_s, u"x"_s, 0},
    {"CtrlVPastes", 5, 3, Qt::Key_V, Qt::ControlModifier, u"1234"_s, u"1,234"_s, u"1234"_s, 0},
    {"CtrlVIntoALockedCellIsRefused", 7, 3, Qt::Key_V, Qt::ControlModifier, u"1"_s, u"920"_s, u"1"_s, 1},
    {"DeleteClears", 5, 3, Qt::Key_Delete, Qt::NoModifier, u"x"_s, QString(), u"x"_s, 0},
    {"ShiftDeleteClears", 5, 3, Qt::Key_Delete, Qt::ShiftModifier, u"x"_s, QString(), u"x"_s, 0},
    {"CtrlDeleteDoesNothing", 5, 3, Qt::Key_Delete, Qt::ControlModifier, u"x"_s, u"900"_s, u"x"_s, 0},
    {"DeleteOnALockedCellIsRefused", 7, 3, Qt::Key_Delete, Qt::NoModifier, u"x"_s, u"920"_s, u"x"_s, 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, EditingKeys, testing::ValuesIn(kKeys), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(Editing, APasteIntoOneCellMarksTheTableChangedAndCanBeUndone)
{
    // Seeding may have marked the workbook as changed, so the mark is cleared and IsDirty can then
    // be put down to the paste.
    e.book().setModified(false);
    QGuiApplication::clipboard()->setText(u"1111"_s);
    e.select(6, 5);
    QTest::keyClick(e.grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 6, 5), 1111);
    EXPECT_TRUE(e.editor.IsDirty());
    e.editor.DoAction(u"edit_undo"_s);
    // One undo brings back the 24 that E6 held before the paste.
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 6, 5), 24);
}

// Deleting in a locked cell is a table command, so it gives a warning with its own title, where
// typing into the same cell gives an information message.
TEST_F(Editing, TheLockedCellMessageOfTableCommandsComesFromTheResources)
{
    e.select(7, 3);
    QTest::keyClick(e.grid(), Qt::Key_Delete);
    ASSERT_EQ(e.messages.shown.size(), 1);
    EXPECT_EQ(e.messages.shown[0].id, u"err_protectedcells"_s);
    EXPECT_EQ(e.messages.shown[0].title, u"Table command not allowed"_s);
    EXPECT_EQ(e.messages.shown[0].icon, WXN8_Workbook::EditorMessage::Icon::Warning);
}

TEST_F(Editing, CtrlCDuringAnEditIsLeftToTheCellEditor)
{
    QGuiApplication::clipboard()->setText(u"x"_s);
    e.select(5, 3);
    type(u"12"_s, false);
    // The editor is looked up by its object name so that the keys go straight to it and not
    // through the grid.
    auto* editor = e.grid()->findChild<QLineEdit*>(u"cellEditor"_s);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // With the entry selected the clipboard must receive "12"; had the grid taken the key, it
    // would not hold the unfinished entry.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"12"_s);
    EXPECT_TRUE(e.grid()->isEditing());
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(e.grid()->isEditing()) << "Delete edits the entry";
}

// The shortcut works on the grid's selection wherever the focus is: the first Ctrl+B is sent to a
// toolbar widget, the second to the grid, with Shift held, and still toggles.
TEST_F(Editing, BoldAndItalicToggleFromAnywhereInTheControl)
{
    e.gridView().SetSelection(5, 3, 6, 4);
    QWidget* title = e.editor.toolBarView()->widgetOf(u"Title"_s);
    ASSERT_NE(title, nullptr);
    QTest::keyClick(title, Qt::Key_B, Qt::ControlModifier);
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    EXPECT_TRUE(e.book().format(sheet, 6, 4).bold);
    QTest::keyClick(e.grid(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(e.book().format(sheet, 5, 3).bold);
    QTest::keyClick(e.grid(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(e.book().format(sheet, 5, 3).italic);
    EXPECT_FALSE(e.editor.ActionEnabled(u"edit_undo"_s)) << "formats set by keys take no snapshot";
}

// Starts from C5. Right moves to D5, Shift+Down only extends the selection, and Down moves to D6:
// two cell reports from three keys. The row reports come from the two Down keys, first 5 and then
// 6; Right gives none.
TEST_F(Editing, TheFirstCellOfTheSelectionIsReportedWhenItMoves)
{
    QList<QPair<int, int>> cells;
    QObject::connect(&e.editor, &Spreadsheet::CellChanged, [&](qint32 row, qint32 col) { cells.append({row, col}); });
    QList<qint32> rows;
    QObject::connect(&e.editor, &Spreadsheet::RowChanged, [&](qint32 row) { rows << row; });
    QTest::keyClick(e.grid(), Qt::Key_Right);
    QTest::keyClick(e.grid(), Qt::Key_Down, Qt::ShiftModifier); // extends from the same first cell
    QTest::keyClick(e.grid(), Qt::Key_Down);
    EXPECT_EQ(cells, (QList<QPair<int, int>>{{5, 4}, {6, 4}}));
    EXPECT_EQ(rows, (QList<qint32>{5, 6})) << "released Up and Down keys report the active row";
}

// Only column 1 holds the row labels, so of the two double clicks just the first may raise the
// edit request.
TEST_F(Editing, ADoubleClickOnARowLabelAsksToEditIt)
{
    QStringList keys;
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&](const QString& tag, bool&) { keys << tag; });
    const auto click = [&](int row, int col) {
        const QPoint point = e.grid()->cellRect(row, col).center() - e.grid()->viewport()->geometry().topLeft();
        QTest::mouseDClick(e.grid()->viewport(), Qt::LeftButton, {}, point);
        // The test library leaves the button down after a double click; a real mouse lets it go.
        QTest::mouseRelease(e.grid()->viewport(), Qt::LeftButton, {}, point);
    };
    click(5, 1);
    click(5, 2);
    EXPECT_EQ(keys, QStringList{u"Edit_RowLabel"_s});
}

TEST_F(Editing, UndoAndRedoOfATypedValueAndOfAFormula)
{
    e.select(6, 3);
    type(u"25"_s);
    EXPECT_TRUE(e.editor.ActionEnabled(u"edit_undo"_s));
    // The action is named with other capitals here than in the checks around it and must be found
    // all the same.
    EXPECT_EQ(e.editor.DoAction(u"Edit_Undo"_s), QVariant(true));
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 6, 3), 20);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 7, 3), 920) << "the total follows the undo";
    EXPECT_FALSE(e.editor.ActionEnabled(u"edit_undo"_s));
    EXPECT_TRUE(e.editor.ActionEnabled(u"edit_redo"_s));
    e.editor.DoAction(u"edit_redo"_s);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 6, 3), 25);
    // The total follows the redo as well: 900 + 25 = 925.
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 7, 3), 925);

    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    // The formula is given without its equals sign, and a recalculation is asked for so that the
    // cell has a value before it is replaced.
    e.book().setFormula(sheet, 6, 4, u"C6+1"_s);
    e.book().recalc();
    e.select(6, 4);
    type(u"30"_s);
    e.editor.DoAction(u"edit_undo"_s);
    EXPECT_EQ(e.book().formula(sheet, 6, 4), u"C6+1"_s);
    // C6 still holds 25 from the redo above, so the restored formula gives 26. This shows that
    // undo brings back the formula and not just its last number.
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 6, 4), 26);
    e.editor.DoAction(u"edit_redo"_s);
    EXPECT_EQ(e.book().formula(sheet, 6, 4), QString());
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 6, 4), 30);
}

TEST_F(Editing, UndoPutsBackTheExactNumberAndTheFormatAndRedoTheirChange)
{
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    e.book().setValue(sheet, 9, 3, platform::sheet::Value::fromNumber(1234.5678));
    const auto before = e.book().format(sheet, 9, 3);
    e.select(9, 3);
    auto* undo = e.editor.undoRedo();
    // The snapshot has to be taken before the changes below, because they go to the grid view
    // directly and not through an edit.
    ASSERT_TRUE(undo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s));
    platform::sheet::FormatChange red;
    red.setFontColor(0x0000FF);
    red.setNumberFormat(u"0.0"_s);
    e.gridView().SetCellFormat(red);
    e.gridView().setNumberRC(9, 3, 7);
    e.editor.DoAction(u"edit_undo"_s);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 9, 3), 1234.5678) << "not the $1,235 it shows";
    EXPECT_EQ(e.book().format(sheet, 9, 3), before);
    e.editor.DoAction(u"edit_redo"_s);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 9, 3), 7);
    EXPECT_EQ(e.book().format(sheet, 9, 3).fontColor, 0x0000FFu);
}

// One snapshot covers both areas, C5:C6 and E9:F9. Undo must put back all four cells and leave
// C10, which belongs to neither, at zero.
TEST_F(Editing, ASelectionOfSeveralAreasIsRestoredAreaByArea)
{
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    e.gridView().SetSelection(5, 3, 6, 3);
    e.gridView().AddSelection(9, 5, 9, 6);
    ASSERT_TRUE(e.editor.undoRedo()->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s));
    for (const auto& [row, col] : {std::pair{5, 3}, std::pair{6, 3}, std::pair{9, 5}, std::pair{9, 6}})
        e.book().setValue(sheet, row, col, platform::sheet::Value::fromNumber(0));
    e.book().setValue(sheet, 10, 3, platform::sheet::Value::fromNumber(0)); // outside the snapshot
    e.editor.DoAction(u"edit_undo"_s);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 5, 3), 900);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 6, 3), 20);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 9, 5), 5);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 9, 6), 5);
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 10, 3), 0);
}

// The limit of 256 is inclusive: 16 x 16 is taken without a question, while 19 x 15 = 285 cells
// ask first.
TEST_F(Editing, OperationsOverTwoHundredFiftySixCellsAskFirstAndCannotBeUndone)
{
    auto* undo = e.editor.undoRedo();
    e.gridView().SetSelection(5, 2, 20, 17); // 16 x 16
    EXPECT_TRUE(undo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s));
    EXPECT_TRUE(e.messages.shown.isEmpty());
    EXPECT_TRUE(undo->IsUndoEnabled());

    e.gridView().SetSelection(5, 3, 23, 20); // 19 rows by 15 columns of the table
    // The answer is laid down before the call. No makes the call return false, which tells the
    // caller not to go on.
    e.messages.answers = {WXN8_Workbook::EditorAnswer::No};
    EXPECT_FALSE(undo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s));
    ASSERT_EQ(e.messages.shown.size(), 1);
    EXPECT_EQ(e.messages.shown[0].prompt,
              u"You will be unable to undo such a large operation, are you sure you wish to proceed?"_s);
    EXPECT_EQ(e.messages.shown[0].title, u"Confirm change to table"_s);
    EXPECT_EQ(e.messages.shown[0].buttons, WXN8_Workbook::EditorMessage::Buttons::YesNo);

    e.messages.answers = {WXN8_Workbook::EditorAnswer::Yes};
    // After Yes the operation may proceed without a snapshot. Undo and redo are both off, so the
    // snapshot taken earlier in this test cannot be put back over it.
    EXPECT_TRUE(undo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s));
    EXPECT_FALSE(e.editor.ActionEnabled(u"edit_undo"_s));
    EXPECT_FALSE(e.editor.ActionEnabled(u"edit_redo"_s));
}

TEST_F(Editing, AWholeRowSelectionIsCutBackToTheTableBeforeItIsCounted)
{
    // Minus one for the columns selects the whole row. It is cut to the table's 17 columns before
    // counting, which keeps it well under the limit.
    e.gridView().SetSelection(5, -1, 5, -1);
    EXPECT_TRUE(e.editor.undoRedo()->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s));
    EXPECT_TRUE(e.messages.shown.isEmpty()) << "17 columns, no prompt";
    EXPECT_EQ(e.gridView().SelEndCol(), 17);
}

TEST_F(Editing, ShowingAnotherTableSwitchesUndoOff)
{
    e.select(5, 3);
    type(u"1000"_s);
    e.editor.Display(kProfit);
    EXPECT_FALSE(e.editor.ActionEnabled(u"edit_undo"_s));
    // The toolbar's item has to follow the action's state, not only the answer to ActionEnabled.
    EXPECT_FALSE(e.editor.Toolbars()->item(u"Edit_Undo"_s).isEnabled());
}

// Recalculation after single edits must end at the same values as a full one. Edits on two tables,
// an undo and a redo come first, so a dependent cell left behind would show up as a difference.
TEST_F(Editing, TotalsAfterEditsEqualAFreshFullRecalculation)
{
    e.select(5, 3);
    type(u"1300"_s);
    e.select(9, 7);
    type(u"5.5"_s);
    e.editor.Display(kProfit);
    e.select(11, 5);
    type(u"1450"_s);
    e.editor.DoAction(u"edit_undo"_s);
    e.editor.DoAction(u"edit_redo"_s);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"edited.xlsx"_s);
    // Saving and loading gives a second workbook with the same entries, whose formulas are then
    // all computed anew while the edited one stays as it is.
    platform::sheet::io::WorkbookFile::save(e.book(), path);
    const auto fresh = platform::sheet::io::WorkbookFile::load(path);
    fresh->recalcAll();
    // Counts the formula cells compared, so that the test cannot pass by finding none.
    int compared = 0;
    for (int sheet = 1; sheet <= e.book().sheetCount(); ++sheet) {
        for (int row = 1; row <= e.book().lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= e.book().lastUsedColumn(sheet); ++col) {
                if (e.book().formula(sheet, row, col).isEmpty())
                    continue;
                ++compared;
                const auto ours = e.book().value(sheet, row, col);
                const auto theirs = fresh->value(sheet, row, col);
                // The tolerance grows with the value: 0.000001 up to 1, and 0.1 for a figure of
                // 100,000. Texts, errors and mixed kinds must be equal exactly.
                if (ours.isNumber() && theirs.isNumber())
                    EXPECT_NEAR(ours.number(), theirs.number(), 1e-6 * std::max(1.0, std::abs(theirs.number())))
                        << e.book().sheetName(sheet).toStdString() << " " << row << "," << col;
                else
                    EXPECT_EQ(ours, theirs) << e.book().sheetName(sheet).toStdString() << " " << row << "," << col;
            }
        }
    }
    EXPECT_GT(compared, 500);
    // The redo came last, so the typed 1450 must still stand in the edited workbook.
    EXPECT_EQ(e.number(u"Profit and Loss"_s, 11, 5), 1450);
}

} // namespace
