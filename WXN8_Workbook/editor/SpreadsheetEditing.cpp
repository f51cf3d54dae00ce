/*
 * Reacts to the grid's signals and keys, and decides what an edit, a copy or a deletion may do. An
 * edit runs from gridStartEditing, which refuses or prepares it, to gridEndEditing, which keeps a
 * refused entry open or lets the grid write it and queues the follow-up work. Between the two
 * m_inCellEdit is true, and gridKeyDown then leaves Ctrl+C and Delete to the entry. Key presses
 * pass eventFilter and previewKey before they reach the grid. The row help and row ID methods at
 * the end read and write one column of the current table each.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/CellEntryRule.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"

#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/html/SyncWait.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

// Cell editing: the grid's notifications, the locked-cell check, the control's own keys and the clipboard keys.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::View;
using platform::sheet::grid::GridWidget;

namespace WXN8_Workbook {

namespace {

template <typename Step> void spreadsheetEditingStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

// Windows virtual-key codes, as the grid's KeyDown and KeyUp signals carry them. They are not
// Qt::Key values, which previewKey uses: Qt's code for Delete, for one, is not 46.
constexpr int kKeyC = 67;
constexpr int kKeyX = 88;
constexpr int kKeyDelete = 46;
constexpr int kKeyF3 = 114;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
// Compared as a whole, so Ctrl with Shift does not match; kRightButton is tested as a single bit.
constexpr int kCtrl = 2;
constexpr int kRightButton = 2;

/** A rate's cell: a figure shown in per cent, typed in per cent too (25 for 25 %). */
bool isPercentCell(const platform::sheet::Book& book, int sheet, int row, int col)
{
    return CellEntryRule::perCentShownBy(book.format(sheet, row, col).numberFormat) ==
           CellEntryRule::PerCent::Hundredths;
}

} // namespace

// Several of these signals pass references (entry, cancel, keyCode) through which the slot answers
// the grid, so the slots must run directly and not queued. A second call would connect each
// handler twice.
void Spreadsheet::connectGrid()
{
    connect(m_grid, &GridWidget::Click, this, &Spreadsheet::gridClick);
    connect(m_grid, &GridWidget::DblClick, this, &Spreadsheet::gridDblClick);
    // An abandoned entry clears the flag, so Ctrl+C and Delete work on the cells again.
    connect(m_grid, &GridWidget::CancelEditing, this, [this] { m_inCellEdit = false; });
    connect(m_grid, &GridWidget::SelChange, this, &Spreadsheet::gridSelChange);
    connect(m_grid, &GridWidget::StartEditing, this, &Spreadsheet::gridStartEditing);
    connect(m_grid, &GridWidget::EndEditing, this, &Spreadsheet::gridEndEditing);
    connect(m_grid, &GridWidget::TopLeftChanged, this, &Spreadsheet::gridTopLeftChanged);
    connect(m_grid, &GridWidget::MouseDown, this, &Spreadsheet::gridMouseDown);
    connect(m_grid, &GridWidget::MouseUp, this, &Spreadsheet::gridMouseUp);
    connect(m_grid, &GridWidget::KeyDown, this, &Spreadsheet::gridKeyDown);
    connect(m_grid, &GridWidget::KeyUp, this, &Spreadsheet::gridKeyUp);
    connect(m_grid, &GridWidget::GotFocus, this, &Spreadsheet::gridGotFocus);
    connect(m_grid, &GridWidget::LostFocus, this, &Spreadsheet::gridLostFocus);
}

void Spreadsheet::gridClick(int row, int col)
{
    RaiseRowChanged(row);
    if (com::CBool(m_useEmbeddedControls))
        ShowDropDownForCell(row, col);
}

void Spreadsheet::gridDblClick(int, int col)
{
    // Both columns count only while the grid has fixed columns.
    if ((col == 0 || col == 1) && m_gridView->FixedCols() > 0)
        DoAction(u"Edit_RowLabel"_s);
}

void Spreadsheet::gridSelChange()
{
    const int row = m_gridView->SelStartRow();
    const int col = m_gridView->SelStartCol();
    // Goes by the first cell of the selection: stretching a selection from the same start cell
    // emits nothing.
    if (row == m_lastRow && col == m_lastCol)
        return;
    m_lastRow = row;
    m_lastCol = col;
    emit CellChanged(row, col);
}

// Setting cancel keeps the cell closed. That happens for a selection of several cells, for a
// locked cell and on any std::exception on the way.
void Spreadsheet::gridStartEditing(QString& entry, bool& cancel)
{
    try {
        if (m_gridView->SelStartRow() != m_gridView->SelEndRow() ||
            m_gridView->SelStartCol() != m_gridView->SelEndCol()) {
            cancel = true;
            return;
        }
        const int sheet = m_gridView->CurrentSheet();
        if (m_gridView->book().format(sheet, m_gridView->SelStartRow(), m_gridView->SelStartCol()).locked) {
            // Fixed texts: they are not looked up.
            EditorMessage message;
            message.title = u"This cell is locked"_s;
            message.prompt = u"Locked cells cannot be modified."_s;
            message.icon = EditorMessage::Icon::Information;
            // Without an owner form, the message belongs to the top-level window.
            message.owner = m_ownerForm ? m_ownerForm.data() : window();
            EditorHooks::show(message);
            cancel = true;
            return;
        }
        // Set only once the refusals are behind, so a refused edit does not leave the flag on.
        m_inCellEdit = true;
        // A rate opens as it shows, in per cent.
        const int row = m_gridView->SelStartRow();
        const int col = m_gridView->SelStartCol();
        // A stored 0.25 opens as "25%". Twelve significant digits drop the rounding remainder:
        // 0.07 * 100 is 7.000000000000001 in binary floating point, yet shows as "7%". Empty
        // entries, formulas and texts open unchanged.
        const platform::sheet::Value value = m_gridView->book().value(sheet, row, col);
        if (!entry.isEmpty() && !entry.startsWith(u'=') && value.isNumber() &&
            isPercentCell(m_gridView->book(), sheet, row, col))
            entry = QString::number(value.number() * 100, 'g', 12) + u'%';
        // In a step of its own: if the undo record throws, the edit still opens. ClearCells is
        // stricter and stops when the record is refused.
        spreadsheetEditingStep([&] { m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s); });
        // gridEndEditing compares this with the table current by then, to notice that the edit
        // ended after a switch.
        m_editStartTable = CurrentID();
        if (com::CBool(m_useEmbeddedControls))
            ShowDropDownForCell(m_gridView->SelStartRow(), m_gridView->SelStartCol());
    } catch (const std::exception&) {
        cancel = true;
    }
}

// Runs before the grid writes the entry. The refusal check comes first, so a refused entry changes
// no flag and the edit goes on as it was.
void Spreadsheet::gridEndEditing(QString& entry, bool& cancel)
{
    bool refused = false;
    // If the check itself throws, refused stays false and the entry is accepted.
    spreadsheetEditingStep([&] { refused = refusesEntry(entry); });
    if (refused) {
        // The entry stays open in the cell, to be put right.
        cancel = true;
        return;
    }
    m_inCellEdit = false;
    // The flag serves one ending and is used up here. With it set, "=A1+B1" stays open and
    // m_inCellEdit goes back to true, whereas "12" is accepted.
    if (m_endingEdit) {
        m_endingEdit = false;
        if (entry.startsWith(u'=')) {
            // An entry that is a formula stays open in the cell.
            cancel = true;
            m_inCellEdit = true;
            return;
        }
    }
    // The grid writes the entry once this returns: then the columns widen to the figures it brought.
    QMetaObject::invokeMethod(
        this,
        [this] {
            widenForFigures();
            // A label typed over names its row anew.
            followActiveRow();
        },
        Qt::QueuedConnection);
    if (CurrentID() == m_editStartTable)
        return;
    // Held in a local, so Display and the signal name the same table even if a new edit sets the
    // member in between.
    const QString table = m_editStartTable;
    spreadsheetEditingStep([&] { Display(table); });
    emit SelectedItemChange(table);
}

// Keeps one message at a time: while one is waiting or on screen, further refusals are dropped and
// m_refusal stays as it is.
void Spreadsheet::sayRefusal(const EditorMessage& message)
{
    // The edit may end inside a focus change, a menu's shortcut or a click: the box waits for that event to be over.
    if (m_refusalPending || m_tellingRefusal)
        return;
    m_refusal = message;
    m_refusalPending = true;
    platform::html::SyncWait::afterEvent(this, [this] { tellRefusal(); });
}

void Spreadsheet::tellRefusal()
{
    m_refusalPending = false;
    m_tellingRefusal = true;
    // The step catches a failing box, so the flag below is cleared all the same; left set, it
    // would make sayRefusal drop every later message.
    spreadsheetEditingStep([&] { EditorHooks::show(m_refusal); });
    m_tellingRefusal = false;
}

// Helps a scroll past hidden rows while the grid has the focus. In m_rememberedTopRow, 0 means
// that no row is known yet, so the next change is only recorded.
void Spreadsheet::gridTopLeftChanged()
{
    if (!m_gridFocus) {
        m_rememberedTopRow = 0;
        return;
    }
    try {
        const int top = m_gridView->TopRow();
        // The top row did not move. With row 5 on top and rows 6 to 8 hidden, row 9 becomes the
        // top row; with row 6 shown nothing happens.
        if (m_rememberedTopRow != 0 && top == m_rememberedTopRow) {
            // A scroll that lands on hidden rows carries on to the next shown one.
            const int below = m_rememberedTopRow + 1;
            if (!m_gridView->RowHidden(below))
                return;
            for (int row = below; row <= m_gridView->MaxRow(); ++row) {
                if (!m_gridView->RowHidden(row)) {
                    m_grid->setTopRow(row);
                    m_rememberedTopRow = row;
                    return;
                }
            }
            // Every row below is hidden, so the view stays where it is.
            return;
        }
        m_rememberedTopRow = top;
    } catch (const std::exception&) {
        m_rememberedTopRow = 0;
    }
}

void Spreadsheet::gridMouseDown(int button, int, int x, int y)
{
    // A right click only opens the menu; the selection is not moved here.
    if (button & kRightButton) {
        ShowContextMenu(x, y);
        return;
    }
    // The click that gives the grid the focus selects its cell; one that ends an open edit leaves the entry's cell
    // selected, so the entry is checked and written where it was typed.
    if (m_gridFocus || m_grid->isEditing())
        return;
    spreadsheetEditingStep([&] {
        const auto cell = m_grid->cellAt(m_grid->mapFromParent(QPoint(x, y)) + m_grid->viewport()->pos());
        // A click beside the cells leaves the selection alone.
        if (!cell.isValid())
            return;
        m_gridView->SetSelection(cell.row, cell.col, cell.row, cell.col);
        RaiseRowChanged(cell.row);
    });
}

void Spreadsheet::gridMouseUp(int button, int, int x, int y)
{
    // The signal carries positions in this widget's coordinates, so the point is moved over from
    // the grid's viewport.
    const QPoint inControl = m_grid->viewport()->mapTo(this, QPoint(x, y));
    emit MouseUp(qint16(button), 0, float(inControl.x()), float(inControl.y()));
}

// Setting keyCode to 0 hands the grid an empty key in place of the one pressed.
void Spreadsheet::gridKeyDown(int& keyCode, int shift)
{
    if (shift == kCtrl) {
        // While an entry is open the key goes through unchanged, so that copying works on the text
        // in the entry.
        if (keyCode == kKeyC && !m_inCellEdit) {
            keyCode = 0;
            CopyCells();
        } else if (keyCode == kKeyX || keyCode == kKeyDelete) {
            // Ctrl+X never cuts and Ctrl+Delete never clears in the grid.
            keyCode = 0;
        }
        return;
    }
    if (keyCode == kKeyDelete && !m_inCellEdit) {
        ClearCells();
        // The cleared cells may include the label of the active row.
        followActiveRow();
        keyCode = 0;
    } else if (keyCode == kKeyF3) {
        SSShowFormula();
    }
}

// Reads the active row when the key is released, by which time the key press has moved it.
void Spreadsheet::gridKeyUp(int& keyCode, int)
{
    // Tab and Return may end on another row as the arrows do: its help follows.
    if (keyCode == kKeyUp || keyCode == kKeyDown || keyCode == kKeyTab || keyCode == kKeyReturn)
        RaiseRowChanged(m_gridView->ActiveRow());
}

void Spreadsheet::gridGotFocus()
{
    m_gridFocus = true;
    if (m_firstFocusLayout) {
        // Cleared before the layout runs, so a focus change during layOut does not start it a
        // second time.
        m_firstFocusLayout = false;
        spreadsheetEditingStep([&] {
            layOut();
            m_grid->Repaint();
        });
    }
    spreadsheetEditingStep([&] { SetEditToolsEnabled(true); });
    spreadsheetEditingStep([&] {
        if (com::CBool(m_useEmbeddedControls) && !m_focusFromDropDown)
            ShowDropDownForCell(m_gridView->SelStartRow(), m_gridView->SelStartCol());
    });
    // Outside the step, so it is cleared even when that step throws. The flag holds the box back
    // for one focus change only.
    m_focusFromDropDown = false;
}

void Spreadsheet::gridLostFocus()
{
    m_gridFocus = false;
    spreadsheetEditingStep([&] { SetEditToolsEnabled(false); });
}

// The box sees its events first. What dropDownEvent does not use goes on, so Ctrl+B pressed in the
// box still reaches previewKey.
bool Spreadsheet::eventFilter(QObject* watched, QEvent* event)
{
    if (m_embedded && (watched == m_embedded || watched == m_embedded->lineEdit())) {
        try {
            if (dropDownEvent(event))
                return true;
        } catch (const std::exception&) {
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys meant for this control or a widget inside it are looked at, and only while it
        // is enabled.
        if (widget && (widget == this || isAncestorOf(widget)) && isEnabled())
            return previewKey(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// True swallows the key. Ctrl+C is not among the cases and so travels on to gridKeyDown. If a
// command throws, the key counts as used, so the focused widget does not act on it as well.
bool Spreadsheet::previewKey(QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    try {
        switch (event->key()) {
        case Qt::Key_B:
            m_grid->toggleSelectionBold();
            return true;
        case Qt::Key_I:
            m_grid->toggleSelectionItalic();
            return true;
        case Qt::Key_V:
            PasteCells();
            followActiveRow();
            return true;
        default:
            return false;
        }
    } catch (const std::exception&) {
        return true;
    }
}

// Moves the master view through the first selected area and asks it about each cell, ending both
// loops at the first locked one. The master's selection stays on the last cell asked about.
bool Spreadsheet::CheckProtectedCells(bool showMessage)
{
    bool locked = false;
    try {
        m_masterBook->setCurrentSheet(m_gridView->CurrentSheet());
        const Area area = m_gridView->selectionArea(0);
        for (int row = area.row1; row <= area.row2 && !locked; ++row) {
            for (int col = area.col1; col <= area.col2 && !locked; ++col) {
                m_masterBook->SetSelection(row, col, row, col);
                locked = m_masterBook->SelectionLocked() != 0;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    // The flag has the same name as the method and hides it, hence the "this->" in the call.
    if (locked && showMessage)
        this->showMessage(u"err_protectedcells"_s,
                          u"Table command not allowed"_s,
                          u"There are protected cells in your current selection that prevents this table command from "
                          u"taking place."_s,
                          EditorMessage::Icon::Warning);
    return locked;
}

// The title and the prompt are taken by value, so LookupMessage works on copies and the caller's
// texts serve as defaults.
EditorAnswer Spreadsheet::showMessage(
    const QString& id, QString title, QString prompt, EditorMessage::Icon icon, EditorMessage::Buttons buttons)
{
    LookupMessage(id, title, prompt);
    EditorMessage message;
    message.id = id;
    message.title = title;
    message.prompt = prompt;
    message.icon = icon;
    message.buttons = buttons;
    message.owner = m_ownerForm ? m_ownerForm.data() : window();
    return EditorHooks::show(message);
}

// Cuts the first selected area to the cells from row 1 and column 1 up to the grid's limits.
// EditCopy takes no area, so the selection itself is set to the cut one, but only when something
// was cut off: rows 0 to 10 become 1 to 10.
void Spreadsheet::CopyCells()
{
    Area area = m_gridView->selectionArea(0);
    const Area limited = Area::range(qMax(area.row1, 1),
                                     qMax(area.col1, 1),
                                     qMin(area.row2, m_gridView->MaxRow()),
                                     qMin(area.col2, m_gridView->MaxCol()));
    if (limited.row1 != area.row1 || limited.col1 != area.col1 || limited.row2 != area.row2 ||
        limited.col2 != area.col2)
        m_gridView->SetSelection(limited.row1, limited.col1, limited.row2, limited.col2);
    m_grid->EditCopy();
}

void Spreadsheet::ClearCells()
{
    // Delete under an open entry deletes in the entry; the cell keeps its figure until the entry is done.
    if (m_grid->isEditing()) {
        m_grid->EditClear(GridWidget::ClearContents);
        return;
    }
    // The order matters: locked cells stop the deletion with a message before an undo record is
    // made, and without that record nothing is cleared.
    if (CheckProtectedCells(true) || !m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
        return;
    m_gridView->book().setModified(true);
    const Area area = m_gridView->selectionArea(0);
    // Contents only: a cleared input cell keeps its shade, its format and its lock, ready for the next figure.
    m_gridView->book().clear(m_gridView->CurrentSheet(),
                             Area::range(area.row1, area.col1, area.row2, qMin(area.col2, m_gridView->MaxCol())),
                             platform::sheet::Book::PasteKind::Values);
    // Formulas that use the cleared cells need new results before the repaint.
    m_gridView->book().recalc();
    m_grid->Repaint();
}

QVariant Spreadsheet::GetRowHelpID(qint32& currRow)
{
    try {
        // 0 asks for the active row, and since currRow is a reference the caller learns which row
        // was used.
        if (currRow == 0)
            currRow = m_gridView->ActiveRow();
        // Column 0 means that the table has no such column; the answer is then an invalid
        // QVariant, as it is after an exception.
        if (!m_currentTable || m_currentTable->RowHelpCol == 0)
            return {};
        return m_gridView->TextRC(currRow, m_currentTable->RowHelpCol);
    } catch (const std::exception&) {
        return {};
    }
}

void Spreadsheet::SetRowHelpID(const QString& rowHelpID, qint32 currRow)
{
    if (!m_currentTable)
        return;
    const int column = m_currentTable->RowHelpCol;
    // 0 stands for all selected rows here, not for the active row as in GetRowHelpID; any other
    // number names a single row.
    const int first = currRow == 0 ? m_gridView->SelStartRow() : currRow;
    const int last = currRow == 0 ? m_gridView->SelEndRow() : currRow;
    for (int row = first; row <= last; ++row)
        spreadsheetEditingStep([&] {
            m_gridView->book().setValue(
                m_gridView->CurrentSheet(), row, column, platform::sheet::Value::fromText(rowHelpID));
        });
}

// Works as GetRowHelpID does, on the table's RowIDCol: 0 is replaced by the active row, and a
// table without the column gives an invalid QVariant.
QVariant Spreadsheet::GetRowID(qint32& currRow)
{
    try {
        if (currRow == 0)
            currRow = m_gridView->ActiveRow();
        if (!m_currentTable || m_currentTable->RowIDCol == 0)
            return {};
        return m_gridView->TextRC(currRow, m_currentTable->RowIDCol);
    } catch (const std::exception&) {
        return {};
    }
}

void Spreadsheet::SetRowID(const QString& rowID, qint32 currRow)
{
    if (!m_currentTable || m_currentTable->RowIDCol == 0)
        return;
    const int column = m_currentTable->RowIDCol;
    const int first = currRow == 0 ? m_gridView->SelStartRow() : currRow;
    const int last = currRow == 0 ? m_gridView->SelEndRow() : currRow;
    // One step for each row, so a row that cannot be written does not stop the ones after it. The
    // ID is stored as text even when it looks like a number.
    for (int row = first; row <= last; ++row)
        spreadsheetEditingStep([&] {
            m_gridView->book().setValue(
                m_gridView->CurrentSheet(), row, column, platform::sheet::Value::fromText(rowID));
        });
}

// One entry point for three uses: the key "rowhelpstatus" only asks, a call without a valid value
// switches the help off and ends its toggle state, and a value sets it on or off. The result is
// the state afterwards, or false when the tool cannot be reached.
QVariant Spreadsheet::RowHelpToolAction(const QString& key, const QVariant& value)
{
    try {
        platform::commandbar::Item& tool = m_toolBar->item(u"rowbyrowhelp"_s);
        // Checked alone is not enough: the help counts as on only if the tool was also made a
        // toggle by an earlier call with a value.
        if (key == u"rowhelpstatus"_s)
            return tool.property("rowHelpToggle").toBool() && tool.isChecked();
        if (!value.isValid()) {
            tool.setProperty("rowHelpToggle", false);
            tool.setChecked(false);
            return false;
        }
        const bool on = com::CBool(value);
        tool.setProperty("rowHelpToggle", true);
        tool.setChecked(on);
        return on;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace WXN8_Workbook
