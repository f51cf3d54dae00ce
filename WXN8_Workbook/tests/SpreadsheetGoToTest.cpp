// Go to a range on the table that shows it, the formula back-step and inserting a function name.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/editor/frmInsertFunction.h"

#include "platform/sheet/Functions.h"

#include "testsupport/Modal.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::Spreadsheet;

namespace {

/** Runs work on the next modal dialog once it is shown. */
void onDialog(std::function<void(QDialog&)> work)
{
    testsupport::whenModal<QDialog>([work](QDialog* dialog) { work(*dialog); });
}

class GoTo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        QObject::connect(&e.editor, &Spreadsheet::SelectedItemChange, [this](const QString& id) { switched << id; });
    }
    /** Goes to a reference typed into the grid's go-to dialog. */
    void goTo(const QString& reference)
    {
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
    e.select(5, 3);
    goTo(u"$C$5"_s);
    EXPECT_TRUE(switched.isEmpty());
    EXPECT_EQ(e.editor.CurrentID(), kSales);
}

TEST_F(GoTo, ARangeOnAnotherTablesSheetSwitchesToThatTable)
{
    e.editor.Display(kSales);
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
    EXPECT_EQ(switched, QStringList{kSales}) << "the table of that sheet was tried";
    EXPECT_EQ(e.editor.CurrentID(), kProfit);
    EXPECT_EQ(e.gridView().Selection(), u"$D$11"_s);
    ASSERT_EQ(e.messages.shown.size(), 1);
    EXPECT_EQ(e.messages.shown[0].title, u"Can't GoTo selected range"_s);
    EXPECT_EQ(e.messages.shown[0].prompt, u"Sorry, this range is hidden and can't be displayed."_s);
}

TEST_F(GoTo, TheBackStepListsTheFormulasNamesAndGoesToTheOneChosen)
{
    e.editor.Display(kBreakEven);
    e.select(6, 2); // IF(B4<=0,"Cannot be reached",B5/B4*100)
    QStringList listed;
    onDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Formula Backstep"_s);
        auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        EXPECT_TRUE(dialog.grab().save(screenshot(u"formula-backstep.png"_s)));
        list->setCurrentRow(1);
        dialog.findChild<QPushButton*>(u"cmdButton0"_s)->click();
    });
    ASSERT_TRUE(e.editor.ActionEnabled(u"edit_formulabackstep"_s));
    e.editor.DoAction(u"Edit_FormulaBackstep"_s);
    EXPECT_EQ(listed, (QStringList{u"B4"_s, u"B5"_s}));
    EXPECT_EQ(e.gridView().Selection(), u"$B$5"_s);
    EXPECT_EQ(e.editor.CurrentID(), kBreakEven);
}

TEST_F(GoTo, TheBackStepStaysOpenWhenItsRangeCannotBeShown)
{
    e.editor.Display(kBreakEven);
    e.gridView().setFormulaRC(9, 2, u"B40*2"_s);
    e.select(9, 2);
    bool stayed = false;
    onDialog([&](QDialog& dialog) {
        dialog.findChild<QPushButton*>(u"cmdButton0"_s)->click();
        stayed = dialog.isVisible();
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
    EXPECT_EQ(names.size(), 116);
    for (const QString& name : names)
        EXPECT_GE(platform::sheet::functionId(name), 0) << name.toStdString();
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
    void choose(const QString& name)
    {
        onDialog([name](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(u"List1"_s);
            list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
            EXPECT_TRUE(dialog.grab().save(screenshot(u"insert-function.png"_s)));
            dialog.findChild<QPushButton*>(u"cmdButton0"_s)->click();
        });
        e.editor.DoAction(u"Insert_Function"_s);
    }

    SeedEditor e;
};

TEST_F(InsertingFunctions, TheChosenNameGoesIntoTheCellEditorAndNotOnTheClipboard)
{
    QGuiApplication::clipboard()->setText(u"kept"_s);
    e.book().setValue(e.seed.sheet(u"Sales Forecast"_s), 5, 4, platform::sheet::Value());
    e.select(5, 4);
    choose(u"SUMPRODUCT"_s);
    EXPECT_TRUE(e.grid()->isEditing());
    EXPECT_EQ(e.grid()->editorText(), u"SUMPRODUCT"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);
}

TEST_F(InsertingFunctions, ALockedCellTakesNothing)
{
    e.select(7, 4);
    choose(u"SUM"_s);
    EXPECT_FALSE(e.grid()->isEditing());
    EXPECT_EQ(e.messages.prompts(), QStringList{u"Locked cells cannot be modified."_s});
    EXPECT_EQ(e.book().formula(e.seed.sheet(u"Sales Forecast"_s), 7, 4), u"SUM(D5:D6)"_s);
}

} // namespace
