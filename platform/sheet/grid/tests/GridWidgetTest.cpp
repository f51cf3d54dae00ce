/*
 * Exercises GridWidget as a user and a host program would: synthetic mouse and key events go to
 * the widget, commands are called directly, and the results are read from the book, the view and
 * the emitted signals. The fixture's grid supplies its own view and book, reached through view()
 * and book(). Changes made straight on those do not repaint the grid, so tests call Repaint() or
 * syncTabs() where the display has to catch up. Rows, columns and sheets count from 1.
 */
#include "platform/sheet/grid/GridWidget.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridPainter.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QShortcut>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtCore/QDate>
#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace platform::sheet;
using namespace Qt::StringLiterals;
using platform::sheet::grid::GridWidget;

namespace {

class GridWidgetTest : public ::testing::Test
{
protected:
    // The grid is shown, activated and focused before each test because the tests send it real key
    // and mouse events and follow the focus. Running the event loop once lets the layout settle
    // before cell positions are asked for.
    void SetUp() override
    {
        grid.resize(640, 400);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        QApplication::processEvents();
    }

    View& view() { return grid.view(); }
    Book& book() { return grid.view().book(); }
    QLineEdit* editor() { return grid.findChild<QLineEdit*>("cellEditor"); }
    // cellRect() answers in the grid's coordinates, while the mouse events go to the viewport, so
    // the viewport's offset is taken off.
    QPoint centre(int row, int col)
    {
        return grid.cellRect(row, col).center() - grid.viewport()->geometry().topLeft();
    }
    void click(int row, int col, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, centre(row, col));
    }

    GridWidget grid;
};

TEST_F(GridWidgetTest, TypingIntoACellWritesTheEntryAndMovesDown)
{
    QStringList started;
    QStringList ended;
    // The entry and the cancel flag are passed by reference, so a connected host can change them;
    // this one only records.
    QObject::connect(&grid, &GridWidget::StartEditing, [&](QString& entry, bool&) { started << entry; });
    QObject::connect(&grid, &GridWidget::EndEditing, [&](QString& entry, bool&) { ended << entry; });
    click(2, 2);
    QTest::keyClicks(&grid, "42");
    EXPECT_TRUE(grid.isEditing());
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(book().value(1, 2, 2), Value::fromNumber(42));
    EXPECT_EQ(view().ActiveRow(), 3);
    // Typing starts from an empty entry instead of the cell's text, and the signal comes before
    // the typed characters are in it.
    EXPECT_EQ(started, QStringList{""});
    EXPECT_EQ(ended, QStringList{"42"});

    // Return has left the active cell at B3, so the formula lands there and gives 42 * 2 = 84. Tab
    // then commits to the right instead of down.
    QTest::keyClicks(&grid, "=B2*2");
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(book().formula(1, 3, 2), "B2*2");
    EXPECT_EQ(book().value(1, 3, 2), Value::fromNumber(84));
    EXPECT_EQ(view().ActiveCol(), 3);
}

// A table's input cells: C2:E3 and C5:E5 unlocked, column D hidden, a locked total in column F of each row and a
// locked row 4 between them, as a plan's table lays out its months and its year.
struct TabCase
{
    const char* name;
    bool onlyUnlocked;
    int row, col;
    Qt::Key key;
    int toRow, toCol;
};

class GridTabStops : public GridWidgetTest, public ::testing::WithParamInterface<TabCase>
{
};

TEST_P(GridTabStops, MoveAmongTheCellsThatTakeTypingWhenAsked)
{
    const TabCase& c = GetParam();
    FormatChange unlocked;
    unlocked.setLocked(false);
    // Only these input cells are unlocked. Cells are locked by default, so the totals and row 4
    // need no format.
    book().applyFormat(1, {Area::range(2, 3, 3, 5), Area::range(5, 3, 5, 5)}, unlocked);
    for (int row = 2; row <= 5; ++row)
        book().setValue(1, row, 6, Value::fromNumber(row));
    book().setColumnHidden(1, 4, true);
    // Hiding the column in the book does not refresh the grid, and the click below needs current
    // cell positions.
    grid.Repaint();
    grid.setTabToUnlockedCells(c.onlyUnlocked);
    click(c.row, c.col);
    const int left = view().LeftCol();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier held, so the same pair is sent
    // here.
    QTest::keyClick(&grid, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(view().ActiveRow(), c.toRow);
    EXPECT_EQ(view().ActiveCol(), c.toCol);
    if (c.toRow == c.row && c.toCol == c.col) {
        EXPECT_EQ(view().LeftCol(), left) << "the view stays";
    }
}

// For example, Tab from C2 passes hidden D2 and lands on E2; from E2 it passes the locked total in
// F2 and lands on C3; from E3 it also passes locked row 4 and lands on C5. With the option off,
// Tab from E2 stops at F2 like any other cell.
const TabCase kTabCases[] = {
    {"AlongTheRowOverAHiddenColumn", true, 2, 3, Qt::Key_Tab, 2, 5},
    {"PastTheTotalToTheNextRowsFirstInput", true, 2, 5, Qt::Key_Tab, 3, 3},
    {"OverALockedRow", true, 3, 5, Qt::Key_Tab, 5, 3},
    {"FromATotal", true, 3, 6, Qt::Key_Tab, 5, 3},
    {"BackToThePreviousRowsLastInput", true, 3, 3, Qt::Key_Backtab, 2, 5},
    {"NoInputFurtherOnLeavesTheCell", true, 5, 5, Qt::Key_Tab, 5, 5},
    {"NoInputBeforeLeavesTheCell", true, 2, 3, Qt::Key_Backtab, 2, 3},
    {"EveryCellWhenNotAsked", false, 2, 5, Qt::Key_Tab, 2, 6},
};
INSTANTIATE_TEST_SUITE_P(Cases, GridTabStops, ::testing::ValuesIn(kTabCases), testsupport::CaseName{});

// B2:C3 take typing and D2 is a locked, filled neighbour. Ending the entry in C2 with Tab must
// therefore go to B3, by the same rule as a Tab pressed while no entry is open.
TEST_F(GridWidgetTest, TabEndingAnEntryGoesOnToTheNextCellThatTakesTyping)
{
    FormatChange unlocked;
    unlocked.setLocked(false);
    book().applyFormat(1, {Area::range(2, 2, 3, 3)}, unlocked);
    book().setValue(1, 2, 4, Value::fromNumber(1));
    grid.setTabToUnlockedCells(true);
    click(2, 3);
    QTest::keyClicks(&grid, "7");
    ASSERT_TRUE(grid.isEditing());
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(book().value(1, 2, 3), Value::fromNumber(7));
    EXPECT_EQ(view().ActiveRow(), 3);
    EXPECT_EQ(view().ActiveCol(), 2);
}

TEST_F(GridWidgetTest, EditingStartsAndEndsByName)
{
    click(2, 1);
    bool ok = false;
    // The call is looked up by name at run time, so StartEdit and EndEdit must stay invokable with
    // these parameter types; a change would fail here and not in the compiler.
    ASSERT_TRUE(QMetaObject::invokeMethod(&grid, "StartEdit", Q_RETURN_ARG(bool, ok), Q_ARG(bool, true),
        Q_ARG(bool, true), Q_ARG(bool, true)));
    EXPECT_TRUE(ok);
    // Pastes the text without an equals sign and then puts one in front, so the entry becomes
    // =SUM(1,2) and gives 3.
    grid.pasteIntoEditor("SUM(1,2)");
    editor()->setCursorPosition(0);
    editor()->insert("=");
    ASSERT_TRUE(QMetaObject::invokeMethod(&grid, "EndEdit", Q_RETURN_ARG(bool, ok)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(book().value(1, 2, 1), Value::fromNumber(3));
}

// F2 opens the editor with the cell's entry in it, unlike typing, which starts empty. Escape
// raises CancelEditing once and leaves the book as it was.
TEST_F(GridWidgetTest, F2EditsTheEntryAndEscapeAbandonsIt)
{
    book().setEntry(1, 1, 1, "old");
    int abandoned = 0;
    QObject::connect(&grid, &GridWidget::CancelEditing, [&] { ++abandoned; });
    click(1, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.isEditing());
    EXPECT_EQ(editor()->text(), "old");
    QTest::keyClicks(&grid, "er");
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(abandoned, 1);
    EXPECT_EQ(book().entry(1, 1, 1), "old");
}

struct CommittedEntry
{
    const char* name;
    QString held;  // the cell's entry before the edit
    QString typed; // typed over it; empty: F2 and the entry as it stands
    bool modified;
    QString after;
};

// NumberTypedAgain tells the two possible rules apart: keys were pressed, yet the entry equals the
// old one, so the book stays unmodified.
const CommittedEntry kCommittedEntries[] = {
    {"TextLeftAsItWas", u"old"_s, QString(), false, u"old"_s},
    {"FormulaLeftAsItWas", u"=A2*2"_s, QString(), false, u"=A2*2"_s},
    {"NumberTypedAgain", u"42"_s, u"42"_s, false, u"42"_s},
    {"NumberChanged", u"42"_s, u"43"_s, true, u"43"_s},
    {"TextChanged", u"old"_s, u"new"_s, true, u"new"_s},
};

class CommittedEntryTest : public GridWidgetTest, public testing::WithParamInterface<CommittedEntry>
{
};

// The book counts as modified only when a committed entry differs from what the cell held.
TEST_P(CommittedEntryTest, ModifiesTheBookOnlyWhenItDiffers)
{
    const CommittedEntry& c = GetParam();
    book().setEntry(1, 1, 1, c.held);
    // setEntry() above modifies the book itself, so the flag is cleared after it and before the
    // edit.
    book().setModified(false);
    click(1, 1);
    if (c.typed.isEmpty())
        QTest::keyClick(&grid, Qt::Key_F2);
    else
        QTest::keyClicks(&grid, c.typed);
    ASSERT_TRUE(grid.isEditing());
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(view().ActiveRow(), 2) << "the commit moves down as always";
    EXPECT_EQ(book().entry(1, 1, 1), c.after);
    EXPECT_EQ(book().isModified(), c.modified);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommittedEntryTest, testing::ValuesIn(kCommittedEntries), testsupport::CaseName{});

// The host steers the edit through the cancel flags. It first refuses the start, then keeps an
// unfinished formula open on Return; one more typed digit makes it =1+1, and the edit ends with 2
// in the cell.
TEST_F(GridWidgetTest, HostCancelsTheStartOrKeepsTheEditorOpen)
{
    bool refuseStart = true;
    bool keepOpen = true;
    QObject::connect(&grid, &GridWidget::StartEditing, [&](QString&, bool& cancel) { cancel = refuseStart; });
    QObject::connect(&grid, &GridWidget::EndEditing, [&](QString& entry, bool& cancel) {
        cancel = keepOpen && entry.startsWith(u'=');
    });
    click(1, 1);
    QTest::keyClicks(&grid, "7");
    EXPECT_FALSE(grid.isEditing());
    EXPECT_TRUE(book().value(1, 1, 1).isEmpty());

    refuseStart = false;
    QTest::keyClicks(&grid, "=1+");
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_TRUE(grid.isEditing()) << "the host keeps a formula open";
    EXPECT_TRUE(book().value(1, 1, 1).isEmpty());
    keepOpen = false;
    QTest::keyClicks(&grid, "1");
    EXPECT_TRUE(grid.EndEdit());
    EXPECT_EQ(book().value(1, 1, 1), Value::fromNumber(2));
}

// KeyDown passes the key code by reference, and a handler that sets it to 0 stops the grid from
// acting on the key. Delete arrives as 46, with 0 for no modifier and 1 for Shift.
TEST_F(GridWidgetTest, AZeroedKeyCodeDoesNothing)
{
    book().setEntry(1, 1, 1, "keep");
    book().setEntry(1, 2, 1, "gone");
    QList<int> codes;
    QObject::connect(&grid, &GridWidget::KeyDown, [&](int& code, int shift) {
        if (code == 46)
            codes << code << shift;
        if (code == 46 && shift == 0)
            code = 0;
    });
    click(1, 1);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(book().entry(1, 1, 1), "keep");
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(book().value(1, 1, 1).isEmpty()) << "Shift+Delete is not zeroed";
    EXPECT_EQ(codes, (QList<int>{46, 0, 46, 1}));
}

TEST_F(GridWidgetTest, CtrlClickAddsAreasAndDragExtendsTheLast)
{
    int changes = 0;
    QObject::connect(&grid, &GridWidget::SelChange, [&] { ++changes; });
    // Two clicks give B2 and D4, and the Ctrl+drag adds A6:B7. The active cell is where the last
    // drag began, A6.
    click(2, 2);
    click(4, 4, Qt::ControlModifier);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(6, 1));
    QTest::mouseMove(grid.viewport(), centre(7, 2));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(7, 2));
    ASSERT_EQ(view().SelectionCount(), 3);
    EXPECT_EQ(view().Selection(), "$B$2,$D$4,$A$6:$B$7");
    EXPECT_EQ(view().ActiveRow(), 6);
    EXPECT_EQ(view().ActiveCol(), 1);
    // A lower bound only, for three new areas and one extension by the drag, since the number of
    // signals during a drag is not pinned down.
    EXPECT_GE(changes, 4);

    click(3, 3, Qt::ShiftModifier);
    // From active cell A6 to C3 the area runs upwards, and it is still written from its top left
    // corner.
    EXPECT_EQ(view().Selection(), "$B$2,$D$4,$A$3:$C$6") << "Shift extends the last area from its active cell";
}

TEST_F(GridWidgetTest, FrozenRowsStayWhileTheRestScrolls)
{
    view().setFixedRows(2);
    view().setFixedCols(1);
    grid.Repaint();
    const QRect frozen = grid.cellRect(1, 1);
    int topChanges = 0;
    QObject::connect(&grid, &GridWidget::TopLeftChanged, [&] { ++topChanges; });
    // The bar moves in rows. With two frozen rows the first scrolling row is 3, so 20 further on
    // is 23.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() + 20);
    EXPECT_EQ(view().TopRow(), 23);
    EXPECT_EQ(topChanges, 1);
    EXPECT_EQ(grid.cellRect(1, 1), frozen);
    // cellAt() must undo cellRect() in the frozen part and in the scrolled part, where the same
    // screen height stands for another row.
    EXPECT_EQ(grid.cellAt(grid.cellRect(2, 1).center()).row, 2);
    EXPECT_EQ(grid.cellAt(grid.cellRect(23, 2).center()).row, 23);
    EXPECT_TRUE(grid.cellRect(3, 2).isEmpty()) << "row 3 scrolled away";
    // Row 23 begins directly under frozen row 2, with no gap.
    EXPECT_EQ(grid.cellRect(23, 2).top(), grid.cellRect(2, 2).bottom() + 1);

    // Value 0 stands for the first column after the frozen one, so 3 gives 2 + 3 = 5.
    grid.horizontalScrollBar()->setValue(3);
    EXPECT_EQ(view().LeftCol(), 5);
    EXPECT_EQ(grid.cellRect(1, 1), frozen);
}

// A key the line edit ignores passes to its parent, the grid. If the grid sent it back to the
// editor, the two would hand it to each other without end; the upper bound on KeyDown rules that
// out.
TEST_F(GridWidgetTest, AKeyTheCellEditorLeavesGoesOnUpAndNotRoundAgain)
{
    int keyDowns = 0;
    QObject::connect(&grid, &GridWidget::KeyDown, [&](int&, int) { ++keyDowns; });
    ASSERT_TRUE(grid.StartEdit());
    QTest::keyClick(editor(), Qt::Key_F5); // the line editor has no use for it
    EXPECT_TRUE(grid.isEditing());
    EXPECT_LE(keyDowns, 2);
}

TEST_F(GridWidgetTest, RowAndColumnHeadingsHideApart)
{
    const QRect both = grid.cellRect(1, 1);
    grid.setShowRowHeadings(false);
    // With the row headings gone, the first cell starts at the viewport's left edge.
    EXPECT_EQ(grid.cellRect(1, 1).left(), grid.viewport()->geometry().left());
    EXPECT_EQ(grid.cellRect(1, 1).top(), both.top()) << "the column headings stay";
    grid.setShowColumnHeadings(false);
    EXPECT_EQ(grid.cellRect(1, 1).topLeft(), grid.viewport()->geometry().topLeft());
    // showHeadings() is false once both kinds are hidden, and setShowHeadings(true) brings both
    // back to the first layout.
    EXPECT_FALSE(grid.showHeadings());
    grid.setShowHeadings(true);
    EXPECT_EQ(grid.cellRect(1, 1), both);
}

// Row 2 is hidden and row 3 has no height, so Down from row 1 lands on 4. Both kinds have an empty
// cell rectangle, but only row 2 carries the hidden flag.
TEST_F(GridWidgetTest, MovingTheActiveCellSkipsHiddenAndZeroSizedRows)
{
    book().setRowHidden(1, 2, true);
    book().setRowHeight(1, 3, 0);
    click(1, 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(view().ActiveRow(), 4);
    EXPECT_TRUE(grid.cellRect(2, 1).isEmpty());
    EXPECT_TRUE(grid.cellRect(3, 1).isEmpty());
    EXPECT_TRUE(book().isRowHidden(1, 2));
    EXPECT_FALSE(book().isRowHidden(1, 3)) << "a zero height is not the hidden flag";
}

TEST_F(GridWidgetTest, ScrollingToTheActiveCellRaisesTopRowChanged)
{
    int topChanges = 0;
    QObject::connect(&grid, &GridWidget::TopLeftChanged, [&] { ++topChanges; });
    // Selecting through the view does not scroll; ShowActiveCell() does, and raises one signal
    // although both the row and the column have to move.
    view().SetSelection(200, 30, 200, 30);
    grid.ShowActiveCell();
    EXPECT_FALSE(grid.cellRect(200, 30).isEmpty());
    EXPECT_TRUE(grid.viewport()->geometry().contains(grid.cellRect(200, 30)));
    EXPECT_EQ(topChanges, 1);
}

TEST_F(GridWidgetTest, RowInsertThroughTheGridMovesCellsAndGrowsNames)
{
    for (int row = 1; row <= 3; ++row)
        book().setValue(1, row, 1, Value::fromNumber(row));
    book().setFormula(1, 5, 1, "SUM(A1:A3)");
    book().defineName("block", "Sheet1!$A$1:$A$3");
    book().recalc();
    // An x of 5 lies in the row heading and the y is taken from a cell of row 2, so the click
    // selects the whole row.
    const QPoint heading(5, centre(2, 1).y());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, heading);
    EXPECT_EQ(view().Selection(), "$2:$2");
    grid.InsertRows();
    EXPECT_TRUE(book().value(1, 2, 1).isEmpty());
    EXPECT_EQ(book().value(1, 3, 1), Value::fromNumber(2));
    // One row inserted inside A1:A3 stretches the range to A1:A4 and moves the formula from row 5
    // to row 6. The name grows in the same way.
    EXPECT_EQ(book().formula(1, 6, 1), "SUM(A1:A4)");
    EXPECT_EQ(book().nameRefersTo("block"), "Sheet1!$A$1:$A$4");
    // The new blank row is still the selected one, so this removes it and the 2 comes back up to
    // row 2.
    grid.DeleteRows();
    EXPECT_EQ(book().value(1, 2, 1), Value::fromNumber(2));
}

TEST_F(GridWidgetTest, CopyAndPasteValuesAndFormats)
{
    book().setValue(1, 1, 1, Value::fromNumber(3));
    book().setFormula(1, 1, 2, "A1*2");
    book().recalc();
    view().SetSelection(1, 1, 1, 2);
    grid.setSelectionBold(true);
    grid.EditCopy();
    // Cells are separated by tabs and each row ends in CR LF, with the formula given as its
    // result.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "3\t6\r\n");

    view().SetSelection(4, 1, 4, 1);
    // 2 pastes values only: the 6 arrives without its formula and without bold. 3 below pastes
    // formats only, which then adds the bold.
    grid.EditPasteSpecial(2);
    EXPECT_EQ(book().value(1, 4, 2), Value::fromNumber(6));
    EXPECT_TRUE(book().formula(1, 4, 2).isEmpty());
    EXPECT_FALSE(book().format(1, 4, 2).bold);
    grid.EditPasteSpecial(3);
    EXPECT_TRUE(book().format(1, 4, 2).bold);

    view().SetSelection(6, 1, 6, 1);
    // A plain paste brings formulas and formats. From row 1 to row 6 the relative reference shifts
    // by five, so A1*2 becomes A6*2.
    grid.EditPaste();
    EXPECT_EQ(book().formula(1, 6, 2), "A6*2");
    EXPECT_TRUE(book().format(1, 6, 1).bold);
}

TEST_F(GridWidgetTest, CtrlCCopiesWhenTheWindowHasCopyShortcutsOfItsOwn)
{
    // A menu and a tool bar of the same window, each with Ctrl+C for Copy.
    int shortcutsFired = 0;
    // With two shortcuts on the same keys Qt finds them ambiguous and activates neither, so a copy
    // happens only if the grid claims the key ahead of them.
    for (int i = 0; i < 2; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(u"Ctrl+C"_s), &grid);
        QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcutsFired; });
    }
    book().setValue(1, 1, 1, Value::fromNumber(4.5));
    click(1, 1);
    // Puts other text on the clipboard first, so the check below proves that a new copy was made.
    QGuiApplication::clipboard()->setText(u"older"_s);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "4.5\r\n");
    EXPECT_EQ(shortcutsFired, 0);
}

// Focus coming back to the grid while an entry is open (a message about the entry has closed) goes on to the cell's
// editor: the keys, Delete among them, reach the entry, not a shortcut of the window.
TEST_F(GridWidgetTest, FocusBackOnTheGridDuringAnEntryGoesToTheEntry)
{
    int shortcutsFired = 0;
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Delete), &grid);
    QObject::connect(clear, &QShortcut::activated, [&] { ++shortcutsFired; });
    book().setValue(1, 1, 1, Value::fromNumber(5));
    click(1, 1);
    QTest::keyClicks(&grid, u"12"_s);
    ASSERT_TRUE(grid.isEditing());
    // The cursor goes to the front so that Delete has a character to remove: "12" becomes "2".
    editor()->setCursorPosition(0);
    grid.setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(shortcutsFired, 0);
    EXPECT_EQ(editor()->text(), u"2"_s);
    EXPECT_EQ(book().value(1, 1, 1).number(), 5) << "the cell keeps its figure while the entry is open";
}

TEST_F(GridWidgetTest, OutsideTextPastesAsPlainValues)
{
    // Text put on the clipboard by something other than a grid: tabs split the columns and line
    // ends the rows. "=A1" must arrive as text and not as a formula, and the pasted 2 by 2 block
    // becomes the selection.
    QGuiApplication::clipboard()->setText("1.5\tword\r\n=A1\t\r\n");
    EXPECT_TRUE(GridWidget::isClipboardPlainText());
    view().SetSelection(2, 2, 2, 2);
    grid.EditPaste();
    EXPECT_EQ(book().value(1, 2, 2), Value::fromNumber(1.5));
    EXPECT_EQ(book().value(1, 2, 3), Value::fromText("word"));
    EXPECT_EQ(book().value(1, 3, 2), Value::fromText("=A1"));
    EXPECT_TRUE(book().formula(1, 3, 2).isEmpty());
    EXPECT_EQ(view().Selection(), "$B$2:$C$3");
}

// The same refusal takes two routes. A key press by the user is reported through the Error signal,
// once for typing and once for Delete, while a command called by the host throws SheetError.
TEST_F(GridWidgetTest, LockedCellsRefuseEditsWithError20016)
{
    QList<int> errors;
    QObject::connect(&grid, &GridWidget::Error, [&](int number, const QString&) { errors << number; });
    view().setEnableProtection(true);
    book().setEntry(1, 1, 1, "fixed");
    click(1, 1);
    QTest::keyClicks(&grid, "x");
    EXPECT_FALSE(grid.isEditing());
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(book().entry(1, 1, 1), "fixed");
    EXPECT_EQ(errors, (QList<int>{20016, 20016}));
    try {
        grid.EditClear(GridWidget::ClearContents);
        FAIL() << "the host's command must raise";
    } catch (const SheetError& error) {
        EXPECT_EQ(error.number(), 20016);
    }
}

TEST_F(GridWidgetTest, FormatCommandsChangeTheSelection)
{
    view().SetSelection(2, 2, 3, 3);
    grid.toggleSelectionBold();
    grid.toggleSelectionItalic();
    grid.setSelectionFontName("Arial");
    grid.setSelectionNumberFormat("0.00");
    grid.setSelectionBorder(BorderBottom, BorderStyle::Medium, 0xFF);
    const CellFormat f = book().format(1, 3, 3);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_EQ(f.fontName, "Arial");
    EXPECT_EQ(f.numberFormat, "0.00");
    EXPECT_EQ(f.borders[BorderBottom].style, BorderStyle::Medium);
    // The bottom edge belongs to the selection as a whole, so row 3 has it and row 2 inside the
    // selection does not.
    EXPECT_EQ(book().format(1, 2, 3).borders[BorderBottom].style, BorderStyle::None) << "only the bottom edge";
    // The whole selection is bold by now, so toggling again takes it off.
    grid.toggleSelectionBold();
    EXPECT_FALSE(book().format(1, 2, 2).bold);
}

TEST_F(GridWidgetTest, FillSortClearAndAutofit)
{
    book().setValue(1, 1, 1, Value::fromNumber(3));
    book().setFormula(1, 1, 2, "A1+1");
    book().setValue(1, 2, 1, Value::fromNumber(1));
    book().setValue(1, 3, 1, Value::fromNumber(2));
    view().SetSelection(1, 2, 3, 2);
    // Copies B1 down with its reference moved along: B3 gets A3+1, which is 2 + 1 = 3.
    grid.FillDown();
    EXPECT_EQ(book().formula(1, 3, 2), "A3+1");
    EXPECT_EQ(book().value(1, 3, 2), Value::fromNumber(3));
    view().SetSelection(1, 1, 3, 1);
    // The column holds 3, 1, 2 and comes out in rising order.
    grid.Sort(1);
    EXPECT_EQ(book().value(1, 1, 1), Value::fromNumber(1));
    EXPECT_EQ(book().value(1, 3, 1), Value::fromNumber(3));

    // Longer than the column's width of nine digits, so the autofit has to widen it.
    book().setEntry(1, 5, 3, "A much longer text than nine digits");
    const int before = view().ColWidth(3);
    grid.AutofitColumns(3, 3);
    EXPECT_GT(view().ColWidth(3), before);
    view().SetSelection(5, 3, 5, 3);
    grid.EditClear(GridWidget::ClearContents);
    EXPECT_TRUE(book().value(1, 5, 3).isEmpty());
}

TEST_F(GridWidgetTest, SheetTabsSwitchTheViewsSheet)
{
    book().setSheetCount(2);
    view().setShowTabs(true);
    // Neither the new sheet count nor the view's tab setting reaches the grid by itself, so the
    // tab bar is brought up to date here and again after the tabs are switched off.
    grid.syncTabs();
    auto* tabs = grid.findChild<QTabBar*>("sheetTabs");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->count(), 2);
    // The tab bar counts from 0 and the view's sheets from 1, so index 1 is sheet 2.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(view().CurrentSheet(), 2);
    view().setShowTabs(false);
    grid.syncTabs();
    EXPECT_FALSE(tabs->isVisible());
}

TEST_F(GridWidgetTest, MouseEventsCarryButtonShiftAndPosition)
{
    QStringList events;
    QObject::connect(&grid, &GridWidget::MouseDown, [&](int button, int shift, int x, int y) {
        // The signal gives viewport coordinates, while cellAt() expects the grid's, so the
        // viewport's position is added back.
        events << QString("down %1 %2 %3").arg(button).arg(shift).arg(grid.cellAt(QPoint(x, y) + grid.viewport()->pos()).row);
    });
    QObject::connect(&grid, &GridWidget::MouseUp, [&](int button, int shift, int, int) {
        events << QString("up %1 %2").arg(button).arg(shift);
    });
    QObject::connect(&grid, &GridWidget::Click, [&](int row, int col) { events << QString("click %1 %2").arg(row).arg(col); });
    QObject::connect(&grid, &GridWidget::DblClick, [&](int row, int col) { events << QString("dbl %1 %2").arg(row).arg(col); });
    book().setEntry(1, 3, 2, "abc");
    click(3, 2, Qt::ShiftModifier);
    // A plain click first makes B3 the active cell, so that the double click after it opens the
    // editor there.
    click(3, 2);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(3, 2));
    EXPECT_EQ(events.first(), "down 1 1 3");
    EXPECT_TRUE(events.contains("up 1 1"));
    EXPECT_TRUE(events.contains("click 3 2"));
    EXPECT_EQ(events.last(), "dbl 3 2");
    EXPECT_TRUE(grid.isEditing()) << "a double click on the active cell edits it";
    EXPECT_EQ(grid.editorText(), "abc");
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, centre(8, 4));
    EXPECT_FALSE(grid.isEditing()) << "a click elsewhere ends the edit";
    EXPECT_EQ(view().Selection(), "$D$8") << "a right click outside the selection selects the cell";
}

TEST_F(GridWidgetTest, DraggingAHeadingEdgeSizesTheColumnOrRow)
{
    // Moved into viewport coordinates for the mouse events. QRect::right() is the last pixel
    // inside the cell, so one more is the edge to drag, and a y of 5 lies in the column heading.
    const QRect b2 = grid.cellRect(2, 2).translated(-grid.viewport()->pos());
    const QPoint columnEdge(b2.right() + 1, 5);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, columnEdge);
    QTest::mouseMove(grid.viewport(), columnEdge + QPoint(70, 0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, columnEdge + QPoint(70, 0));
    // Allows two pixels of difference, since the width is stored in fractions of a character and
    // converted back to pixels.
    EXPECT_NEAR(grid.cellRect(2, 2).width(), b2.width() + 70, 2);
    EXPECT_EQ(view().Selection(), "$A$1") << "sizing selects nothing";

    const QPoint rowEdge(5, b2.bottom() + 1);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, rowEdge);
    // Dragging up by 100 pixels goes past the row's own top, and the height must stop at 0 and not
    // become negative.
    QTest::mouseMove(grid.viewport(), rowEdge - QPoint(0, 100));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, rowEdge - QPoint(0, 100));
    EXPECT_EQ(book().rowHeight(1, 2), 0);
    EXPECT_FALSE(book().isRowHidden(1, 2)) << "dragged to nothing is size 0, not hidden";
}

// The code is passed as for KeyDown; the Up key arrives as 38, and the active cell has moved from
// row 5 to row 4.
TEST_F(GridWidgetTest, KeyUpFollowsKeyDown)
{
    QList<int> ups;
    QObject::connect(&grid, &GridWidget::KeyUp, [&](int& code, int) { ups << code; });
    click(5, 1);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(ups, QList<int>{38});
    EXPECT_EQ(view().ActiveRow(), 4);
}

// Clicking still works, but neither typing nor StartEdit() opens an editor. A host command such as
// InsertRows() must not switch the mode back.
TEST_F(GridWidgetTest, SelectOnlyModeRefusesEditsAndStaysSet)
{
    grid.setInteraction(GridWidget::Interaction::SelectOnly);
    click(1, 1);
    QTest::keyClicks(&grid, "5");
    EXPECT_FALSE(grid.isEditing());
    EXPECT_FALSE(grid.StartEdit());
    grid.InsertRows();
    EXPECT_EQ(grid.interaction(), GridWidget::Interaction::SelectOnly);
}

/** Counts the paint events a widget receives. */
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Letting the event go on means the viewport still paints itself; the counter only
        // watches.
        return false;
    }
};

TEST_F(GridWidgetTest, ViewReadsAndWritesPaintNothingUntilAsked)
{
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    int selections = 0;
    QObject::connect(&grid, &GridWidget::SelChange, [&] { ++selections; });
    // Runs the paints still pending from showing the grid, so the counter can start from zero.
    QApplication::processEvents();
    counter.paints = 0;
    for (int row = 1; row <= 200; ++row) {
        view().SetSelection(row, 1, row, 1);
        view().setNumberRC(row, 1, row);
        (void)view().FormattedTextRC(row, 1);
        (void)view().GetCellFormat();
    }
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(selections, 0);
    // One Repaint() leads to a single paint once the event loop runs, however many cells were
    // changed before it.
    grid.Repaint();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);

    grid.setRepaintEnabled(false);
    grid.InsertRows();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1) << "screen updating is off";
    // Switching painting back on makes up for the insertion that was not drawn, with one paint.
    grid.setRepaintEnabled(true);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

/** An active window holding a grid and, below it, a line edit the focus can move to. */
struct GridBesideAnEdit
{
    GridBesideAnEdit()
    {
        other->move(0, 300);
        window.resize(640, 400);
        host->resize(640, 280);
        window.show();
        window.activateWindow();
    }
    // A window becomes active only when the window system answers, so tests that depend on focus
    // wait for it first.
    bool active() { return QTest::qWaitForWindowActive(&window); }

    // Declared first because it is the parent of the two widgets below, which it also deletes.
    QWidget window;
    GridWidget* host = new GridWidget(nullptr, &window);
    QLineEdit* other = new QLineEdit(&window);
};

TEST_F(GridWidgetTest, FocusSignalsIgnoreTheGridsOwnEditor)
{
    GridBesideAnEdit shown;
    ASSERT_TRUE(shown.active());
    GridWidget* host = shown.host;
    QLineEdit* other = shown.other;
    // The focus starts on the other widget, so that giving it to the grid raises GotFocus after
    // the handlers are connected.
    other->setFocus();
    QStringList focus;
    QObject::connect(host, &GridWidget::GotFocus, [&] { focus << "in"; });
    QObject::connect(host, &GridWidget::LostFocus, [&] { focus << "out"; });
    host->setFocus();
    ASSERT_TRUE(host->StartEdit(true));
    QTest::keyClicks(host, "9");
    ASSERT_TRUE(host->EndEdit());
    EXPECT_EQ(host->view().book().value(1, 1, 1), Value::fromNumber(9));
    other->setFocus();
    // Starting and ending the edit moves the focus between the grid and its editor, which counts
    // as staying inside: one signal on entering and one on leaving.
    EXPECT_EQ(focus, (QStringList{"in", "out"}));
}

// An entry the host refuses is put back when the focus goes elsewhere in the window, so no editor stays open behind
// it; while another window has the focus (a message about the entry) it waits in its cell.
TEST_F(GridWidgetTest, ARefusedEntryIsPutBackWhenTheFocusLeavesForTheWindowAndKeptForAnother)
{
    GridBesideAnEdit shown;
    ASSERT_TRUE(shown.active());
    QWidget& window = shown.window;
    GridWidget* host = shown.host;
    QLineEdit* other = shown.other;
    host->view().book().setValue(1, 1, 1, Value::fromNumber(5));
    // The host refuses exactly the entry "x", so Return leaves the editor open with it.
    QObject::connect(host, &GridWidget::EndEditing, [](QString& entry, bool& cancel) { cancel = entry == u"x"_s; });
    host->setFocus();
    ASSERT_TRUE(host->StartEdit(true));
    QTest::keyClicks(host, "x");
    QTest::keyClick(host, Qt::Key_Return);
    ASSERT_TRUE(host->isEditing()) << "refused where it is typed";

    // A separate top-level window stands for the message, and a line edit serves as something in
    // it that can take the focus.
    QWidget message;
    auto* button = new QLineEdit(&message);
    message.show();
    message.activateWindow();
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }));
    EXPECT_TRUE(host->isEditing()) << "kept while another window has the focus";
    EXPECT_EQ(host->editorText(), u"x"_s);
    message.hide();

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the focus back into the open entry, so the next step is a move within the same window
    // and not a return from another.
    host->findChild<QLineEdit*>("cellEditor")->setFocus();
    other->setFocus();
    EXPECT_FALSE(host->isEditing()) << "put back when the window's focus moves on";
    EXPECT_EQ(host->view().book().value(1, 1, 1), Value::fromNumber(5));
}

struct NumberWidthCase
{
    const char* name;
    int width;    // the column's width before, in 1/256 of a digit
    double value; // in the $#,##0 format
    bool widens;
};

// 1234567 shows as $1,234,567, ten characters, and cannot fit a width of four. A width of 0 means
// the column was collapsed on purpose, so even a long number must not open it.
const NumberWidthCase kNumberWidths[] = {
    {"ANumberTooWideWidens", 4 * 256, 1234567, true},
    {"ANumberThatFitsLeavesTheColumn", 20 * 256, 12, false},
    {"ACollapsedColumnStaysCollapsed", 0, 1234567, false},
};

class NumberWidths : public GridWidgetTest, public testing::WithParamInterface<NumberWidthCase>
{
};

// A column whose number would show as "#" widens to show it whole, on screen as in print; none narrows.
TEST_P(NumberWidths, WidenOnlyTheColumnsTheirNumbersNeed)
{
    const NumberWidthCase& c = GetParam();
    book().setValue(1, 2, 3, Value::fromNumber(c.value));
    FormatChange money;
    money.setNumberFormat(u"$#,##0_);[Red]($#,##0)"_s);
    book().applyFormat(1, {Area::cell(2, 3)}, money);
    view().setColWidth(3, c.width);
    // The result says whether any column was widened, which is why the second call on the same
    // cells must return false.
    EXPECT_EQ(platform::sheet::grid::widenColumnsForNumbers(view(), Area::range(1, 1, 5, 5)), c.widens);
    if (!c.widens) {
        EXPECT_EQ(view().ColWidth(3), c.width);
        return;
    }
    EXPECT_GT(view().ColWidth(3), c.width);
    grid.Repaint();
    // The grid keeps three pixels clear at each side of a cell's text.
    const platform::sheet::grid::GridPainter painter(book(), 1);
    const QFontMetrics metrics(painter.fontOf(book().format(1, 2, 3)));
    // Three pixels at each side make 6 on top of the text's own width.
    EXPECT_LE(metrics.horizontalAdvance(painter.shownText(2, 3)) + 6, grid.cellRect(2, 3).width());
    EXPECT_FALSE(platform::sheet::grid::widenColumnsForNumbers(view(), Area::range(1, 1, 5, 5)))
        << "once wide enough it stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberWidths, testing::ValuesIn(kNumberWidths), testsupport::CaseName{});

TEST_F(GridWidgetTest, FrozenPanesScreenshot)
{
    for (int col = 2; col <= 14; ++col) {
        book().setEntry(1, 1, col, QDate(2025, col - 1, 1).toString("MMM"));
        // Every seventh row is lowered by 900, which takes row 7 below zero (702 - 900 = -198 in
        // column 2) and so brings the red negative format into the picture.
        for (int row = 2; row <= 60; ++row)
            book().setValue(1, row, col, Value::fromNumber(row * 100 + col - (row % 7 == 0 ? 900 : 0)));
    }
    for (int row = 2; row <= 60; ++row)
        book().setEntry(1, row, 1, QString("Line %1").arg(row - 1));
    FormatChange money;
    money.setNumberFormat("$#,##0_);[Red]($#,##0)");
    book().applyFormat(1, {Area::range(2, 2, 60, 14)}, money);
    FormatChange heading;
    heading.setBold(true);
    heading.setPattern(1, 0xF0E0D0, 0xFFFFFF);
    heading.setHorizontal(HorizontalAlign::Center);
    book().applyFormat(1, {Area::range(1, 1, 1, 14)}, heading);
    view().setFixedRows(1);
    view().setFixedCols(1);
    grid.Repaint();
    grid.verticalScrollBar()->setValue(20);
    // With one frozen column this puts column 2 + 4 = 6 at the left, so the columns 7 and 8
    // selected next are in view.
    grid.horizontalScrollBar()->setValue(4);
    view().SetSelection(25, 7, 27, 8);
    grid.Repaint();
    QApplication::processEvents();
    EXPECT_EQ(grid.cellAt(grid.cellRect(1, 1).center()).row, 1);
    ASSERT_TRUE(grid.grab().save(testsupport::built("platform/sheet/grid/grid-frozen.png")));
}

// The book loses sheet 2 while the view still points at it. Painting and copying must both turn
// the failure into the Error signal, because an exception must not escape through Qt's event
// handling.
TEST_F(GridWidgetTest, ASheetDeletedUnderTheGridReportsInsteadOfCrashing)
{
    book().setSheetCount(2);
    view().setCurrentSheet(2);
    grid.Repaint();
    QList<int> errors;
    QObject::connect(&grid, &GridWidget::Error, [&](int number, const QString&) { errors << number; });
    book().setSheetCount(1);
    grid.viewport()->repaint();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(errors.isEmpty());
}

TEST_F(GridWidgetTest, SeedWorkbookScreenshot)
{
    const QString seed = QDir::cleanPath(testsupport::fixture("../../../../../templates/SmallBusinessPlan/default.xlsx"));
    auto loaded = io::WorkbookFile::load(seed);
    View seedView(loaded);
    grid.setView(&seedView);
    grid.resize(900, 560);
    seedView.setCurrentSheet(loaded->sheetIndex("Profit and Loss"));
    seedView.SetSelection(3, 2, 5, 3);
    // Adds B8:D8 to B3:C5, so the picture shows a selection of two separate areas.
    seedView.AddSelection(8, 2, 8, 4);
    grid.Repaint();
    QApplication::processEvents();
    const QString path = testsupport::built("platform/sheet/grid/grid-seed.png");
    ASSERT_TRUE(grid.grab().save(path));
}

} // namespace

namespace {

// The usable area is rows 1 to 10 and columns 1 to 5. Rows 2 to 3 count as shown because row 2 is
// visible although row 3 is hidden, and the range from E9 counts because its start lies inside,
// even though it runs on to row 20.
TEST_F(GridWidgetTest, ARangeIsShownWhenItStartsInTheUsableAreaAndHoldsAShownCell)
{
    view().setMaxRow(10);
    view().setMaxCol(5);
    view().setRowHidden(3, true);
    view().setColWidth(4, 0);
    EXPECT_TRUE(grid.isRangeShown(Area::range(2, 2, 3, 3)));
    EXPECT_TRUE(grid.isRangeShown(Area::range(9, 5, 20, 9))) << "reaching past the area";
    EXPECT_FALSE(grid.isRangeShown(Area::range(3, 1, 3, 5))) << "a hidden row";
    EXPECT_FALSE(grid.isRangeShown(Area::range(1, 4, 9, 4))) << "a column of no width";
    EXPECT_FALSE(grid.isRangeShown(Area::cell(11, 1))) << "below the usable area";
}

} // namespace
