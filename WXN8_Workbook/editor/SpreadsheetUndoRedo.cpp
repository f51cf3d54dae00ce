/*
 * Saves the cells or column widths of a grid before a change, puts them back on request and can
 * then bring the change in again. setF1Book has to come first, since snapshots and restores go
 * through m_grid. A caller takes one of the two snapshots before it changes anything; Undo reads
 * the present state into the redo lists while it writes the snapshot back, and Redo writes those
 * lists. The enabled flags tell listeners which step is open, but neither Undo nor Redo checks
 * them.
 */
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"

#include "WXN8_Workbook/editor/EditorHooks.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <cstdlib>

using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::View;

namespace WXN8_Workbook {

SpreadsheetUndoRedo::SpreadsheetUndoRedo(QObject* parent) : QObject(parent)
{
    // Signals raised during construction reach no outside listener, so one that connects later has
    // to read the starting state itself.
    setIsRedoEnabled(false);
    setIsUndoEnabled(false);
}

SpreadsheetUndoRedo::~SpreadsheetUndoRedo() = default;

platform::sheet::grid::GridWidget* SpreadsheetUndoRedo::F1Book() const
{
    return m_grid;
}

// m_grid is a QPointer: it does not own the grid and turns null when the grid is destroyed.
void SpreadsheetUndoRedo::setF1Book(platform::sheet::grid::GridWidget* grid)
{
    m_grid = grid;
}

void SpreadsheetUndoRedo::setIsRedoEnabled(bool enabled)
{
    m_redoEnabled = enabled;
    emit RedoStateChange(enabled);
}

void SpreadsheetUndoRedo::setIsUndoEnabled(bool enabled)
{
    m_undoEnabled = enabled;
    emit UndoStateChange(enabled);
}

// The record carries no sheet number; row and column refer to the sheet current in the view, here
// and in restore.
SpreadsheetUndoRedo::UndoCellRecord SpreadsheetUndoRedo::record(int row, int col) const
{
    const View& view = m_grid->view();
    const platform::sheet::Book& book = view.book();
    const int sheet = view.CurrentSheet();
    return {book.format(sheet, row, col), book.formula(sheet, row, col), book.value(sheet, row, col), col, row};
}

void SpreadsheetUndoRedo::restore(const UndoCellRecord& record)
{
    View& view = m_grid->view();
    platform::sheet::Book& book = view.book();
    const int sheet = view.CurrentSheet();
    view.setActiveRow(record.row);
    view.setActiveCol(record.column);
    // A plain cell gets its value back. For a cell with a formula the saved value is left out, and
    // the recalculation in Undo or Redo yields the result.
    if (record.formula.isEmpty())
        book.setValue(sheet, record.row, record.column, record.value);
    book.setFormat(sheet, Area::cell(record.row, record.column), record.format);
    if (!record.formula.isEmpty())
        book.setFormula(sheet, record.row, record.column, record.formula);
}

std::vector<SpreadsheetUndoRedo::ColumnWidthRecord>
SpreadsheetUndoRedo::widthsNow(const std::vector<ColumnWidthRecord>& records) const
{
    std::vector<ColumnWidthRecord> now;
    for (const ColumnWidthRecord& record : records)
        now.push_back({record.column, m_grid->view().ColWidth(record.column)});
    return now;
}

void SpreadsheetUndoRedo::restoreWidths(const std::vector<ColumnWidthRecord>& records)
{
    for (const ColumnWidthRecord& record : records)
        m_grid->view().setColWidth(record.column, record.width);
}

void SpreadsheetUndoRedo::AllowUndoOfColumnWidths(int col1, int col2)
{
    // With no cell records the cell loop in Undo runs zero times, so only widths are restored.
    m_undo.clear();
    m_undoWidths.clear();
    // The ends may come in either order: 5 and 3 record columns 3, 4 and 5.
    for (int col = qMin(col1, col2); col <= qMax(col1, col2); ++col)
        m_undoWidths.push_back({col, m_grid->view().ColWidth(col)});
    setIsRedoEnabled(false);
    setIsUndoEnabled(true);
}

bool SpreadsheetUndoRedo::AllowUndoOfCurrentSelection(const QString&)
{
    m_undoWidths.clear();
    m_undo.assign(1, UndoCellRecord());
    View& view = m_grid->view();
    // A selection past the usable area (whole rows) is cut back to it.
    if (view.SelEndCol() > view.MaxCol()) {
        const Area first = view.selectionArea(0);
        // An area that starts beyond MaxCol keeps its own first column as its end: with MaxCol 8,
        // an area from column 10 on becomes column 10 alone.
        view.SetSelection(first.row1, first.col1, first.row2, qMax(first.col1, view.MaxCol()));
    }
    // The cast comes before the multiplication, so the product is formed in 64 bits. 64 rows by 4
    // columns give 256 and are still recorded; 257 cells bring up the question.
    const qint64 size = qint64(std::abs(view.SelEndRow() - view.SelStartRow() + 1)) *
                        std::abs(view.SelEndCol() - view.SelStartCol() + 1);
    if (size > kMaxCells) {
        EditorMessage question;
        question.id = u"ss_undolargeoperation"_s;
        question.title = u"Confirm change to table"_s;
        question.prompt = u"You will be unable to undo such a large operation, are you sure you wish to proceed?"_s;
        question.buttons = EditorMessage::Buttons::YesNo;
        question.owner = m_grid->window();
        if (EditorHooks::show(question) != EditorAnswer::Yes)
            return false;
        setIsRedoEnabled(false);
        setIsUndoEnabled(false);
        return true;
    }
    const int areas = view.SelectionCount();
    const QString selection = view.Selection();
    m_undo.clear();
    Area last = view.selectionArea(0);
    for (int k = 0; k < areas; ++k) {
        // The saved text is selected anew for each area, and the count is compared so that k stays
        // a valid area index.
        view.setSelection(selection);
        if (view.SelectionCount() != areas)
            break;
        last = view.selectionArea(k);
        for (int col = last.col1; col <= last.col2; ++col) {
            for (int row = last.row1; row <= last.row2; ++row)
                m_undo.push_back(record(row, col));
        }
    }
    if (m_undo.empty())
        m_undo.emplace_back();
    setIsRedoEnabled(false);
    setIsUndoEnabled(true);
    view.setActiveCol(last.col1);
    view.setActiveRow(last.row1);
    return true;
}

void SpreadsheetUndoRedo::Undo()
{
    try {
        // The present widths must be read before the next line overwrites them.
        m_redoWidths = widthsNow(m_undoWidths);
        restoreWidths(m_undoWidths);
        // Redo gets one slot per saved cell, blank until the cell has been read. If the loop stops
        // early, Redo ends at the first blank slot.
        m_redo.assign(m_undo.size(), UndoCellRecord());
        for (size_t i = 0; i < m_undo.size(); ++i) {
            const UndoCellRecord& saved = m_undo[i];
            if (saved.isEmpty())
                return;
            m_redo[i] = record(saved.row, saved.column);
            restore(saved);
        }
        m_grid->view().book().recalc();
        m_grid->Repaint();
        setIsUndoEnabled(false);
        setIsRedoEnabled(true);
    } catch (const std::exception&) {
        // Cells already written stay written; the flags keep their values.
    }
}

// The undo lists are left as they were, so the next Undo writes the same snapshot again.
void SpreadsheetUndoRedo::Redo()
{
    try {
        restoreWidths(m_redoWidths);
        for (const UndoCellRecord& saved : m_redo) {
            if (saved.isEmpty())
                return;
            restore(saved);
        }
        m_grid->view().book().recalc();
        m_grid->Repaint();
        setIsUndoEnabled(true);
        setIsRedoEnabled(false);
    } catch (const std::exception&) {
    }
}

} // namespace WXN8_Workbook
