// The table editor's tool bar: the title list and its renaming, previous and next, the How-do-I menu and the
// grid's context menu, on the sample edition's seed workbook.
#include "EditorTestSupport.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ToolBarView.h"

#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using namespace WXN8_Workbook;
using platform::commandbar::Item;

namespace {

/** The context menu's items whose enabled state depends on the selection. */
const QStringList kRuledItems = {u"PopupInsertRows"_s,
                                 u"PopupDeleteRows"_s,
                                 u"PopupEditRowLabel"_s,
                                 u"PopupCut"_s,
                                 u"PopupCopy"_s,
                                 u"PopupPaste"_s,
                                 u"PopupPasteSpecial"_s,
                                 u"PopupGoTo"_s,
                                 u"PopupBackstep"_s,
                                 u"PopupForecaster"_s,
                                 u"PopupCashPilot"_s,
                                 u"Popup_FormulaReset"_s,
                                 u"PopupFormulaResetRow"_s,
                                 u"PopupFormulaResetCell"_s,
                                 u"PopupFillRight"_s,
                                 u"PopupFillDown"_s};

/** Runs work on the next menu that pops up, then closes it. */
void onMenu(bool& shown, const std::function<void(QMenu&)>& work)
{
    // The timer is armed before the menu opens, because the call that opens it does not return
    // until the menu closes. The callback holds `shown` by reference, so the caller's variable
    // must outlive the menu.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &shown, work] {
        // With no popup, or with one that is not a menu, the cast gives null and the next tick 5
        // ms later looks again.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before `work` runs: if `work` lets events through, a further tick would run it a
        // second time. The timer is in the middle of its own signal, so it is deleted later rather
        // than at once.
        timer->stop();
        timer->deleteLater();
        shown = true;
        work(*menu);
        // Closing the menu ends its event loop and lets the opening call return to the test.
        menu->close();
    });
    timer->start(5);
}

/** Right-clicks a cell of the shown grid; while the menu shows, `work` runs on it, then the menu closes. */
void rightClick(SeedEditor& e, int row, int col, const std::function<void(QMenu&)>& work)
{
    // An empty rectangle means the cell is not on screen, so there is nothing to click. The
    // assertion leaves only this helper; the calling test records the failure and carries on.
    const QRect cell = e.grid()->cellRect(row, col);
    ASSERT_FALSE(cell.isEmpty());
    bool shown = false;
    onMenu(shown, work);
    // `cellRect` is measured from the grid widget but `mouseClick` from the viewport, so the
    // viewport's origin is taken off. With a viewport at (40, 20), a cell centred on (100, 50) is
    // clicked at (60, 30).
    QTest::mouseClick(
        e.grid()->viewport(), Qt::RightButton, {}, cell.center() - e.grid()->viewport()->geometry().topLeft());
    EXPECT_TRUE(shown);
}

// Asks the command bar's items rather than the popup's actions, so the result is made of keys, not
// captions. It follows the order of `kRuledItems`, and expected lists must be written in that
// order to compare equal.
QStringList enabledItems(Spreadsheet& editor)
{
    QStringList enabled;
    for (const QString& key : kRuledItems) {
        if (editor.Toolbars()->item(key).isEnabled())
            enabled << key;
    }
    return enabled;
}

struct PopupCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    QString table;
    // Compared as text with what the grid reports after the click, so it must be written in the
    // same absolute form, such as $C$5 or $C$9:$D$9.
    QString selection;
    // Items missing from this list are expected to be disabled, as the comparison is for the whole
    // list.
    QStringList enabled;
};

class ContextMenu : public testing::TestWithParam<PopupCase>
{
};

// Each case selects a range, right-clicks inside it and compares every ruled item's state, so an
// item wrongly enabled fails as surely as one wrongly disabled.
TEST_P(ContextMenu, EnablesItsItemsForTheSelection)
{
    const PopupCase& c = GetParam();
    SeedEditor e;
    e.show();
    e.editor.Display(c.table);
    e.gridView().setSelection(c.selection);
    // The click lands on the first cell of the selection: $C$5:$E$7 gives row 5, column 3. A click
    // inside the range is what lets the last check ask for an unchanged selection.
    const auto [row, col] = std::pair{e.gridView().SelStartRow(), e.gridView().SelStartCol()};
    QStringList enabled;
    // The states are read while the menu is still open and compared only after it has closed.
    rightClick(e, row, col, [&](QMenu&) { enabled = enabledItems(e.editor); });
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(e.gridView().Selection(), c.selection) << "a right click keeps the selection";
}

// Sales: C5 is a typed unit count (rule 2), C7 the locked total (rule 5). Profit: C9 lies in the payroll rows
// that a formula reset puts back.
const PopupCase kPopups[] = {
    {"TypedCellOfAnInsertableRow",
     kSales,
     u"$C$5"_s,
     {u"PopupInsertRows"_s,
      u"PopupEditRowLabel"_s,
      u"PopupCut"_s,
      u"PopupCopy"_s,
      u"PopupPaste"_s,
      u"PopupPasteSpecial"_s,
      u"PopupGoTo"_s,
      u"PopupForecaster"_s,
      u"PopupCashPilot"_s,
      u"PopupFillRight"_s,
      u"PopupFillDown"_s}},
    {"LockedTotalKeepsCopyOnly",
     kSales,
     u"$C$7"_s,
     {u"PopupEditRowLabel"_s,
      u"PopupCopy"_s,
      u"PopupGoTo"_s,
      u"PopupBackstep"_s,
      u"PopupForecaster"_s,
      u"PopupCashPilot"_s}},
    {"FormulaResetOfOneCell",
     kProfit,
     u"$C$9"_s,
     {u"PopupCut"_s,
      u"PopupCopy"_s,
      u"PopupPaste"_s,
      u"PopupPasteSpecial"_s,
      u"PopupGoTo"_s,
      u"PopupBackstep"_s,
      u"PopupForecaster"_s,
      u"PopupCashPilot"_s,
      u"Popup_FormulaReset"_s,
      u"PopupFormulaResetRow"_s,
      u"PopupFormulaResetCell"_s,
      u"PopupFillRight"_s,
      u"PopupFillDown"_s}},
    {"TwoColumnsResetTheRowButNoCell",
     kProfit,
     u"$C$9:$D$9"_s,
     {u"PopupCut"_s,
      u"PopupCopy"_s,
      u"PopupPaste"_s,
      u"PopupPasteSpecial"_s,
      u"PopupGoTo"_s,
      u"PopupBackstep"_s,
      u"PopupForecaster"_s,
      u"PopupCashPilot"_s,
      u"Popup_FormulaReset"_s,
      u"PopupFormulaResetRow"_s,
      u"PopupFillRight"_s,
      u"PopupFillDown"_s}},
    {"RangeOverTheLockedTotalOffersNoFill",
     kSales,
     u"$C$5:$E$7"_s,
     {u"PopupInsertRows"_s,
      u"PopupEditRowLabel"_s,
      u"PopupCopy"_s,
      u"PopupGoTo"_s,
      u"PopupForecaster"_s,
      u"PopupCashPilot"_s}},
};

INSTANTIATE_TEST_SUITE_P(Selections, ContextMenu, testing::ValuesIn(kPopups), [](const auto& info) {
    return std::string(info.param.name);
});

// A separator is kept as "-", so positions in the result match positions in the menu.
QStringList captions(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() ? u"-"_s : action->text());
    return out;
}

TEST(ContextMenuItems, AChosenItemRunsItsActionKey)
{
    SeedEditor e;
    e.show();
    e.editor.Display(kSales);
    e.select(5, 3);
    QStringList clicked;
    // Connected after the selection is made, so the list holds only what the menu choice sends.
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&](const QString& tag, bool&) { clicked << tag; });
    rightClick(e, 5, 3, [&](QMenu& menu) {
        EXPECT_TRUE(menu.grab().save(screenshot(u"table-editor-context-menu.png"_s)));
        EXPECT_EQ(captions(menu).first(), u"Fill Right"_s) << "no builder tools outside builder mode";
        for (QAction* action : menu.actions()) {
            // Triggering the action runs it without a mouse click on the popup; the menu itself is
            // closed afterwards by `onMenu`. The signal must then carry the action key Edit_Copy,
            // and only once.
            if (action->text() == u"Copy"_s)
                action->trigger();
        }
    });
    EXPECT_EQ(clicked, QStringList{u"Edit_Copy"_s});
}

TEST(ContextMenuItems, BuilderModeLeadsWithTheDefinitionTools)
{
    SeedEditor e;
    // Builder mode is on before the editor is shown and the table displayed, so the first menu
    // opened already has the three definition tools ahead of Fill Right.
    e.editor.setUseBuilder(true);
    e.show();
    e.editor.Display(kSales);
    rightClick(e, 5, 3, [&](QMenu& menu) {
        EXPECT_TRUE(menu.grab().save(screenshot(u"table-editor-context-menu-builder.png"_s)));
        const QStringList shown = captions(menu);
        EXPECT_EQ(shown.mid(0, 3), (QStringList{u"Table Definition"_s, u"Chart Definitions"_s, u"Table Templates"_s}));
        EXPECT_TRUE(shown.contains(u"Fill Right"_s));
    });
    // Leaving builder mode must take the tools out of the POPUP item at once, without the menu
    // being opened again. Sub-items count from 1, so `item(1)` is the first entry.
    e.editor.setUseBuilder(false);
    EXPECT_EQ(e.editor.Toolbars()->item(u"POPUP"_s).subItems().item(1)->key(), u"PopupFillRight"_s);
}

TEST(ToolBar, TheGridsFocusEnablesCutCopyAndPasteButNotUndo)
{
    SeedEditor e;
    e.show();
    e.editor.activateWindow();
    // A widget gets keyboard focus only in an active window, so without this wait the focus checks
    // below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.editor));
    e.editor.Display(kSales);
    e.grid()->setFocus();
    QApplication::processEvents();
    auto& bar = *e.editor.Toolbars();
    EXPECT_TRUE(bar.item(u"Edit_Cut"_s).isEnabled());
    EXPECT_TRUE(bar.item(u"PopupCopy"_s).isEnabled());
    // Undo is not expected to have a fixed state here. It is noted while the grid has the focus
    // and must be the same after the focus moves to the title box.
    const bool undo = bar.item(u"Edit_Undo"_s).isEnabled();
    // Takes the focus away from the grid, which must disable the editing keys of the tool bar and
    // of the context menu alike.
    e.editor.toolBarView()->findChild<QComboBox*>(u"Title"_s)->setFocus();
    QApplication::processEvents();
    for (const QString& key : {u"Edit_Cut"_s, u"Edit_Copy"_s, u"Edit_Paste"_s, u"PopupCut"_s, u"PopupFillDown"_s})
        EXPECT_FALSE(bar.item(key).isEnabled()) << key.toStdString();
    EXPECT_EQ(bar.item(u"Edit_Undo"_s).isEnabled(), undo);
}

TEST(ToolBar, HowDoIItemsOnlyTellTheHost)
{
    SeedEditor e;
    auto& bar = *e.editor.Toolbars();
    Item& menu = bar.item(u"howdoi"_s);
    // Checked with a fatal assertion because `item(18)` is read two lines on; entries count from
    // 1, so 18 is the last.
    ASSERT_EQ(menu.subItems().count(), 18);
    EXPECT_EQ(menu.subItems().item(1)->caption(), u"Get specific help for each row"_s);
    EXPECT_EQ(menu.subItems().item(18)->tag(), u"Help_Search"_s);
    EXPECT_FALSE(menu.isShown()) << "a host shows it when it wants it";
    // The item starts hidden and is made visible before the editor is shown, so its button can be
    // found and opened further down.
    menu.setVisibility(1);
    e.show();
    e.editor.Display(kSales);
    QStringList clicked;
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&](const QString& tag, bool&) { clicked << tag; });
    const QString before = e.gridView().Selection();
    // Clicks the third entry through the command bar, without opening the menu. The host must hear
    // its tag, HDI_616, while the selection and the 32 rows stay as they were.
    bar.click(menu.subItems().item(3));
    EXPECT_EQ(clicked, QStringList{u"HDI_616"_s});
    EXPECT_EQ(e.gridView().Selection(), before);
    EXPECT_EQ(e.grid()->view().MaxRow(), 32) << "no row was inserted";

    auto* button = e.editor.toolBarView()->findChild<QToolButton*>(u"howdoi"_s);
    ASSERT_NE(button, nullptr);
    bool shown = false;
    onMenu(shown, [](QMenu& popup) { EXPECT_TRUE(popup.grab().save(screenshot(u"table-editor-how-do-i.png"_s))); });
    // `showMenu` returns only when the popup has closed, so the timer has to be armed first and
    // `shown` can be checked straight after.
    button->showMenu();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(e.editor.toolBarView()->grab().save(screenshot(u"table-editor-tool-bar.png"_s)));
}

TEST(ToolBar, TheCashPilotToolIsOfferedOnlyByAWorkbookThatCarriesThePilot)
{
    SeedEditor e;
    e.show();
    e.editor.Display(kSales);
    auto& bar = *e.editor.Toolbars();
    EXPECT_TRUE(bar.item(u"cashpilot"_s).isShown());
    EXPECT_EQ(bar.item(u"cashpilot"_s).tag(), u"Edit_CashPilot"_s);
    QAction* tool = e.editor.toolBarView()->actionOf(u"cashpilot"_s);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    // A widget counts as visible only when its window is too, which is why the editor is shown at
    // the start of the test.
    EXPECT_TRUE(e.editor.toolBarView()->widgetOf(u"cashpilot"_s)->isVisible());

    // The same book without either form of the pilot.
    e.book().deleteName(u"CP_CollectionDays_Variable1"_s);
    // Both names have to go, since either one marks the workbook as carrying the pilot.
    e.book().deleteName(u"tool_cash_pilot"_s);
    // The workbook is read again by `Init`, after which the tool must be gone. `bar` is used again
    // below, so the command bar has to be the same object across this call.
    ASSERT_TRUE(e.editor.Init(&e.seed.master));
    EXPECT_FALSE(bar.item(u"cashpilot"_s).isShown());
    EXPECT_FALSE(e.editor.toolBarView()->actionOf(u"cashpilot"_s)->isVisible());
}

// Plays the host for the title list: it records renames and requests for a table, and answers each
// request by displaying that table. Every test gets a fresh editor showing the sales table.
class TitleList : public testing::Test
{
protected:
    void SetUp() override
    {
        e.show();
        e.editor.Display(kSales);
        // Connected after the first `Display`, so both lists start empty. A rename is recorded as
        // key, property and value joined by bars, ending for example in "|title|Bakery Sales".
        QObject::connect(&e.editor,
                         &Spreadsheet::ItemChanged,
                         [this](const QString& key, const QString& property, const QVariant& value) {
                             changes << key + u'|' + property + u'|' + value.toString();
                         });
        // The host shows the table asked for.
        QObject::connect(&e.editor, &Spreadsheet::SelectedItemChange, [this](const QString& id) {
            // The editor only asks for a table by its id; the id is noted before the table is
            // shown, so `chosen` keeps the order of the requests.
            chosen << id;
            e.editor.Display(id);
        });
        box = e.editor.toolBarView()->findChild<QComboBox*>(u"Title"_s);
        // A fatal failure in `SetUp` keeps the test body from running, so the tests can use `box`
        // without checking it.
        ASSERT_NE(box, nullptr);
    }

    SeedEditor e;
    // Belongs to the tool bar view inside `e`; the fixture never deletes it.
    QComboBox* box = nullptr;
    QStringList changes;
    QStringList chosen;
};

TEST_F(TitleList, ATypedTitleRenamesTheShownTableOnce)
{
    // Cleared first, so that a dirty table at the end can only come from the rename.
    e.seed.master.tableRegistry().item(kSales)->IsDirty = false;
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), u"Bakery Sales"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // Return has already committed the title, and losing the focus ends the editing a second time.
    // Exactly one change must be recorded for the two.
    e.grid()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(changes, QStringList{kSales + u"|title|Bakery Sales"_s});
    EXPECT_TRUE(e.seed.master.tableRegistry().item(kSales)->IsDirty);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(TitleList, ACommitWithoutTypingRenamesNothing)
{
    // Goes through the same two commits, Return and loss of focus, with the text untouched;
    // neither may count as a rename.
    box->lineEdit()->setFocus();
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    e.grid()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TitleList, AChosenEntryAsksForItsTableAndReturnsTheFocus)
{
    const int profit = box->findText(u"Profit and Loss"_s);
    ASSERT_GE(profit, 0);
    // The focus is put in the list first, so that finding it in the grid at the end shows it was
    // handed back.
    box->setFocus();
    box->setCurrentIndex(profit);
    // Setting the index from code does not emit `activated`, which Qt keeps for a user's choice,
    // so the test emits it itself.
    emit box->activated(profit);
    QApplication::processEvents();
    EXPECT_EQ(chosen, QStringList{kProfit});
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(e.grid()->hasFocus());
}

TEST_F(TitleList, PreviousAndNextStopAtTheEndsOfTheList)
{
    const auto& entries = e.editor.Toolbars()->item(u"Title"_s).subItems();
    const QString first = entries.item(1)->key();
    // Entries count from 1, so the last one sits at `count()`.
    const QString last = entries.item(entries.count())->key();
    e.editor.Display(first);
    e.editor.DoAction(u"previous"_s);
    e.editor.Display(last);
    e.editor.DoAction(u"next"_s);
    // At either end the step still asks for a table, namely the one already shown. Two requests in
    // all also show that `Display` sends none of its own.
    EXPECT_EQ(chosen, (QStringList{first, last}));
}

TEST_F(TitleList, NextFromAnActualTableMovesOnFromItsFamilysEntry)
{
    const auto& entries = e.editor.Toolbars()->item(u"Title"_s).subItems();
    ASSERT_EQ(entries.find(kSalesActual), nullptr) << "a family is listed once, under its planned table";
    // The position counts from 1 like `item()`, so `sales + 1` is the entry after the family's,
    // although the table on show has no entry itself.
    const qint32 sales = entries.item(kSales)->position();
    e.editor.Display(kSalesActual);
    e.editor.DoAction(u"next"_s);
    EXPECT_EQ(chosen, QStringList{entries.item(sales + 1)->key()});
}

} // namespace
