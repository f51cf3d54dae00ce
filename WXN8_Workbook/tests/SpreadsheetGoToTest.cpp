// Go to a range on the table that shows it, the formula back-step and inserting a function name.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/editor/frmInsertFunction.h"

#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/sheet/Functions.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Modal.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::Spreadsheet;

namespace {

/** Runs work on the next modal dialog once it is shown. */
void onDialog(std::function<void(QDialog&)> work)
{
    // The work is held by value because it runs after this function has returned. Call this before
    // the action that opens the dialog: the action doesn't return until the dialog is closed, so
    // the work has to be waiting by then.
    testsupport::whenModal<QDialog>([work](QDialog* dialog) { work(*dialog); });
}

// Records each SelectedItemChange, so that a test can tell a switch that was tried from one that
// never happened, even when the editor ends on the table it started from.
class GoTo : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on an unbound
        // editor.
        ASSERT_TRUE(e.bound);
        // A direct Display call adds nothing to this list, as the first test shows, so the tests
        // can display their starting table and then expect only the switches made by the go-to.
        QObject::connect(&e.editor, &Spreadsheet::SelectedItemChange, [this](const QString& id) { switched << id; });
    }
    /** Goes to a reference typed into the grid's go-to dialog. */
    void goTo(const QString& reference)
    {
        // Accepting the dialog lets DoAction below return, so the caller can check the result on
        // its next line.
        onDialog([reference](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(u"txtReference"_s)->setText(reference);
            dialog.accept();
        });
        e.editor.DoAction(u"Edit_GoTo"_s);
    }

    SeedEditor e;
    QStringList switched;
};

TEST_F(GoTo, TheCurrentSelectionOnlyFocusesTheGrid)
{
    e.editor.Display(kSales);
    // Row comes before column: (5, 3) is C5, the same cell the go-to names, so there is no other
    // table to switch to.
    e.select(5, 3);
    goTo(u"$C$5"_s);
    EXPECT_TRUE(switched.isEmpty());
    EXPECT_EQ(e.editor.CurrentID(), kSales);
}

TEST_F(GoTo, ARangeOnAnotherTablesSheetSwitchesToThatTable)
{
    e.editor.Display(kSales);
    // The sheet name contains spaces, so the reference needs single quotes around it.
    goTo(u"'Profit and Loss'!$C$9:$E$10"_s);
    EXPECT_EQ(switched, QStringList{kProfit});
    EXPECT_EQ(e.editor.CurrentID(), kProfit);
    EXPECT_EQ(e.gridView().Selection(), u"$C$9:$E$10"_s);
    EXPECT_EQ(e.gridView().FixedRows(), 3) << "the table's header rows stay in view";
    EXPECT_EQ(e.gridView().FixedCols(), 1);
    EXPECT_TRUE(e.messages.shown.isEmpty());
}

TEST_F(GoTo, ARangeNoTableShowsLeavesEverythingAsItWas)
{
    e.editor.Display(kProfit);
    e.select(11, 4);
    goTo(u"'Sales Forecast'!$C$40"_s);
    // Only the attempt is recorded. The return to the profit table sends no SelectedItemChange, so
    // CurrentID has to be checked separately.
    EXPECT_EQ(switched, QStringList{kSales}) << "the table of that sheet was tried";
    EXPECT_EQ(e.editor.CurrentID(), kProfit);
    EXPECT_EQ(e.gridView().Selection(), u"$D$11"_s);
    // Fatal on purpose, because the next lines index the first message.
    ASSERT_EQ(e.messages.shown.size(), 1);
    EXPECT_EQ(e.messages.shown[0].title, u"Can't GoTo selected range"_s);
    EXPECT_EQ(e.messages.shown[0].prompt, u"Sorry, this range is hidden and can't be displayed."_s);
}

TEST_F(GoTo, TheBackStepListsTheFormulasNamesAndGoesToTheOneChosen)
{
    e.editor.Display(kBreakEven);
    e.select(6, 2); // IF(B4<=0,"Cannot be reached",B5/B4*100)
    QStringList listed;
    // Capturing by reference works here because the handler runs inside DoAction, while the locals
    // of the test still exist.
    onDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Formula Backstep"_s);
        auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        EXPECT_TRUE(dialog.grab().save(screenshot(u"formula-backstep.png"_s)));
        // Rows count from 0, so row 1 is B5. The formula uses B4 twice, but the list shows it
        // once, in order of first use.
        list->setCurrentRow(1);
        dialog.findChild<QPushButton*>(u"cmdButton0"_s)->click();
    });
    // The action key is lower case here and mixed case in the next call; both reach the same
    // action.
    ASSERT_TRUE(e.editor.ActionEnabled(u"edit_formulabackstep"_s));
    e.editor.DoAction(u"Edit_FormulaBackstep"_s);
    EXPECT_EQ(listed, (QStringList{u"B4"_s, u"B5"_s}));
    EXPECT_EQ(e.gridView().Selection(), u"$B$5"_s);
    EXPECT_EQ(e.editor.CurrentID(), kBreakEven);
}

TEST_F(GoTo, TheBackStepStaysOpenWhenItsRangeCannotBeShown)
{
    e.editor.Display(kBreakEven);
    // The formula is given without its equals sign. B40 lies outside what the table shows, so
    // going there must fail.
    e.gridView().setFormulaRC(9, 2, u"B40*2"_s);
    e.select(9, 2);
    bool stayed = false;
    onDialog([&](QDialog& dialog) {
        dialog.findChild<QPushButton*>(u"cmdButton0"_s)->click();
        // Has to be read inside the handler, between the two clicks: by the time DoAction returns
        // the dialog is closed in any case.
        stayed = dialog.isVisible();
        // The failed go-to leaves the dialog open, so it is closed here to let DoAction return.
        dialog.findChild<QPushButton*>(u"cmdButton1"_s)->click();
    });
    e.editor.DoAction(u"edit_formulabackstep"_s);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(e.messages.ids().size(), 1);
    EXPECT_EQ(e.gridView().Selection(), u"$B$9"_s);
}

TEST_F(GoTo, AFormulaWithoutNamesHasNothingToGoTo)
{
    e.editor.Display(kBreakEven);
    e.gridView().setFormulaRC(9, 2, u"1+2"_s);
    e.select(9, 2);
    onDialog([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
        // An empty result still gives one row, the notice checked below, and the disabled button
        // keeps that notice from being used as a range.
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), u"No range name in formula"_s);
        EXPECT_FALSE(dialog.findChild<QPushButton*>(u"cmdButton0"_s)->isEnabled());
        dialog.reject();
    });
    e.editor.DoAction(u"edit_formulabackstep"_s);
}

TEST(InsertFunction, EveryListedNameIsAFunctionOfTheEngine)
{
    const QStringList& names = WXN8_Workbook::frmInsertFunction::functionNames();
    // Pins the size of the list, so adding or removing a function means changing this number too.
    EXPECT_EQ(names.size(), 116);
    for (const QString& name : names)
        EXPECT_GE(platform::sheet::functionId(name), 0) << name.toStdString();
}

TEST(InsertFunction, EveryListedFunctionSaysHowItIsCalledAndWhatItDoes)
{
    WXN8_Workbook::frmInsertFunction dialog;
    for (const QString& name : WXN8_Workbook::frmInsertFunction::functionNames()) {
        const QString syntax = dialog.functionSyntax(name);
        EXPECT_TRUE(syntax.startsWith(name + u'(') && syntax.endsWith(u')')) << syntax.toStdString();
        // Compares two yes/no answers: a syntax ending in "()", such as PI(), must belong to a
        // function without arguments, and one such as ABS(number) to a function that takes some.
        EXPECT_EQ(syntax.endsWith(u"()"_s), !platform::sheet::takesArguments(platform::sheet::functionId(name)))
            << syntax.toStdString();
        // A minimum length catches a description that is blank or only a word or two.
        EXPECT_GT(dialog.functionDescription(name).size(), 20) << name.toStdString();
    }
}

TEST(InsertFunction, TheChosenFunctionsArgumentsAndDescriptionShowBesideTheList)
{
    WXN8_Workbook::frmInsertFunction dialog;
    auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
    auto* syntax = dialog.findChild<QLabel*>(u"lblSyntax"_s);
    auto* description = dialog.findChild<QLabel*>(u"lblDescription"_s);
    ASSERT_NE(syntax, nullptr);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(syntax->text(), u"ABS(number)"_s) << "the first entry is chosen when the dialog opens";
    // The exact match matters because SUM and SUMPRODUCT begin with the same letters.
    list->setCurrentItem(list->findItems(u"SUMIF"_s, Qt::MatchExactly).value(0));
    EXPECT_EQ(syntax->text(), u"SUMIF(range, criteria, sum_range)"_s);
    EXPECT_TRUE(description->text().startsWith(u"Adds up the cells of a range that meet the criteria"_s))
        << description->text().toStdString();
    // Shown only for the screenshot; the labels already follow the list while the dialog is
    // hidden.
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(screenshot(u"insert-function.png"_s)));
}

class InsertingFunctions : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kSales);
        e.show();
    }
    // Picks the function and confirms it. On return the dialog is closed, and in a cell that can
    // be edited the cell editor is open with the call in it.
    void choose(const QString& name)
    {
        onDialog([name](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
            list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
            dialog.findChild<QPushButton*>(u"cmdButton0"_s)->click();
        });
        e.editor.DoAction(u"Insert_Function"_s);
    }

    SeedEditor e;
};

TEST_F(InsertingFunctions, TheCallGoesIntoTheCellEditorAndNotOnTheClipboard)
{
    // A marker text: if the insertion went by way of the clipboard, it would be overwritten.
    QGuiApplication::clipboard()->setText(u"kept"_s);
    e.book().setValue(e.seed.sheet(u"Sales Forecast"_s), 5, 4, platform::sheet::Value());
    e.select(5, 4);
    choose(u"SUMPRODUCT"_s);
    EXPECT_TRUE(e.grid()->isEditing());
    EXPECT_EQ(e.grid()->editorText(), u"=SUMPRODUCT()"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);
}

TEST_F(InsertingFunctions, CancelLeavesAnEditInProgressAsItWas)
{
    e.select(5, 4);
    QTest::keyClicks(e.grid(), u"=2*"_s);
    onDialog([](QDialog& dialog) { dialog.findChild<QPushButton*>(u"cmdButton1"_s)->click(); });
    e.editor.DoAction(u"Insert_Function"_s);
    ASSERT_TRUE(e.grid()->isEditing());
    EXPECT_EQ(e.grid()->editorText(), u"=2*"_s);
    // Typing on proves that the edit is still live with its caret at the end: "=2*" plus "C5" is
    // stored as 2*C5, without the equals sign.
    QTest::keyClicks(e.grid(), u"C5"_s);
    QTest::keyClick(e.grid(), Qt::Key_Return);
    EXPECT_EQ(e.book().formula(e.seed.sheet(u"Sales Forecast"_s), 5, 4), u"2*C5"_s);
}

// The tool bar's fx, clicked while a formula is typed into a cell, adds the call to that formula.
TEST_F(InsertingFunctions, TheToolBarsButtonClickedDuringAnEditAddsToIt)
{
    e.select(5, 4);
    QTest::keyClicks(e.grid(), u"=2*"_s);
    onDialog([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
        list->setCurrentItem(list->findItems(u"SUM"_s, Qt::MatchExactly).value(0));
        dialog.findChild<QPushButton*>(u"cmdButton0"_s)->click();
    });
    QWidget* tool = e.editor.toolBarView()->widgetOf(u"Insert_Function"_s);
    ASSERT_NE(tool, nullptr);
    // A real click instead of DoAction, so that whatever the click does to the keyboard focus
    // during the edit is part of the test.
    QTest::mouseClick(tool, Qt::LeftButton);
    ASSERT_TRUE(e.grid()->isEditing());
    EXPECT_EQ(e.grid()->editorText(), u"=2*SUM()"_s);
    // The caret stands between the parentheses, so the typed text turns "=2*SUM()" into
    // "=2*SUM(C5,C7)".
    QTest::keyClicks(e.grid(), u"C5,C7"_s);
    QTest::keyClick(e.grid(), Qt::Key_Return);
    EXPECT_EQ(e.book().formula(e.seed.sheet(u"Sales Forecast"_s), 5, 4), u"2*SUM(C5,C7)"_s);
}

struct FunctionCase
{
    const char* name;
    const char* typedBefore; // typed into the cell before Insert Function; empty: the cell is only selected
    const char* function;
    const char* typedAfter; // the arguments typed at once, where the caret was left
    const char* formula;    // what the cell holds after Enter
    // Follows from C5 = 900 and C7 = 920: the average is 1820 / 2 = 910, and twice the sum is 2 *
    // 1820 = 3640.
    double value;
};

// The cell holds 10; the month beside it (C5) holds 900 loaves and the total (C7) 920.
const FunctionCase kFunctionCases[] = {
    {"AValueGivesWayToAFormula", "", "AVERAGE", "C5,C7", "AVERAGE(C5,C7)", 910},
    {"AfterTheEqualsSign", "=", "ABS", "-C5", "ABS(-C5)", 900},
    {"InsideAFormula", "=2*", "SUM", "C5,C7", "2*SUM(C5,C7)", 3640},
    {"AFunctionWithoutArgumentsLeavesTheCaretAfterIt", "=", "PI", "*2", "PI()*2", 2 * M_PI},
    {"PlainTextGivesWayToAFormula", "12", "MAX", "C5,C7", "MAX(C5,C7)", 920},
};

// The base fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class InsertingAFunction : public InsertingFunctions, public testing::WithParamInterface<FunctionCase>
{
};

TEST_P(InsertingAFunction, StartsTheCallWithItsParenthesesAndTheArgumentsTypedGoInside)
{
    const FunctionCase& c = GetParam();
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    e.book().setValue(sheet, 5, 4, platform::sheet::Value::fromNumber(10));
    // The expected values of the cases rest on these two seed numbers, so a changed seed stops the
    // test here instead of failing as a wrong result.
    ASSERT_EQ(e.number(u"Sales Forecast"_s, 5, 3), 900);
    ASSERT_EQ(e.number(u"Sales Forecast"_s, 7, 3), 920);
    e.select(5, 4);
    QTest::keyClicks(e.grid(), QString::fromLatin1(c.typedBefore));
    // With nothing typed no edit has begun, so there is no editor text to compare and the cell
    // still holds its 10.
    if (*c.typedBefore) {
        ASSERT_EQ(e.grid()->editorText(), QString::fromLatin1(c.typedBefore));
    }
    choose(QString::fromLatin1(c.function));
    ASSERT_TRUE(e.grid()->isEditing());
    // Where this text lands depends on the function: "C5,C7" goes inside the parentheses of MAX,
    // while "*2" follows the closed PI().
    QTest::keyClicks(e.grid(), QString::fromLatin1(c.typedAfter));
    QTest::keyClick(e.grid(), Qt::Key_Return);
    EXPECT_EQ(e.book().formula(sheet, 5, 4), QString::fromLatin1(c.formula));
    EXPECT_NEAR(e.number(u"Sales Forecast"_s, 5, 4), c.value, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertingAFunction, testing::ValuesIn(kFunctionCases), testsupport::CaseName{});

TEST_F(InsertingFunctions, ALockedCellTakesNothing)
{
    // D7 holds the total SUM(D5:D6) and is locked. The formula check at the end shows that the
    // refusal left it unchanged.
    e.select(7, 4);
    choose(u"SUM"_s);
    EXPECT_FALSE(e.grid()->isEditing());
    EXPECT_EQ(e.messages.prompts(), QStringList{u"Locked cells cannot be modified."_s});
    EXPECT_EQ(e.book().formula(e.seed.sheet(u"Sales Forecast"_s), 7, 4), u"SUM(D5:D6)"_s);
}

} // namespace
