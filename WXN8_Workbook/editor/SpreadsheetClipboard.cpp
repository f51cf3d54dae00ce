/*
 * Pastes the clipboard into the grid and tidies up the defined names that arrive with it. Both
 * paste commands hand over to an open cell entry if there is one; otherwise they check protection,
 * ask for an undo step and mark the book modified before any cell is written.
 * SpreadsheetProgramPaste gets the first try at a block, and the grid's own paste steps in when it
 * declines. The names are counted before the paste, because the difference afterwards tells
 * FixPastedNames how many to fold back.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/editor/SpreadsheetProgramPaste.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridClipboard.h"
#include "platform/sheet/grid/GridWidget.h"

// Paste and paste special: text, the grid's own copy and blocks from other spreadsheet programs.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::grid::GridClipboard;

namespace WXN8_Workbook {

namespace {

// Ends a std::exception inside the step, so the work after it, such as restoring the selection,
// recalculating and repainting, still runs. Other exception types pass through.
template <typename Step> void spreadsheetClipboardStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

} // namespace

void Spreadsheet::PasteCells()
{
    // Into an open entry the clipboard's text goes in at the caret.
    if (m_grid->isEditing()) {
        m_grid->EditPaste();
        return;
    }
    const int namesBefore = m_gridView->DefinedNameCount();
    const QString text = GridClipboard::text();
    // A CR LF pair counts once: "a\r\n" gives 1 + 1 - 1 = 1. One break is still taken as a single
    // cell, since copied cells often end with a line end.
    const qsizetype lineBreaks = text.count(u'\n') + text.count(u'\r') - text.count(u"\r\n"_s);
    const bool singleCell = m_gridView->SelStartRow() == m_gridView->SelEndRow() &&
                            m_gridView->SelStartCol() == m_gridView->SelEndCol() && lineBreaks <= 1;
    if (singleCell) {
        // Every paste is undoable and marks the table changed, also into one cell.
        if (CheckProtectedCells(true) || !m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
            return;
        m_gridView->book().setModified(true);
        writeCells([&] {
            spreadsheetClipboardStep([&] {
                SpreadsheetProgramPaste paste;
                if (!paste.ProcessPaste(*m_gridView))
                    m_grid->EditPaste();
            });
        });
    } else {
        // Comes before the protection check and the undo request, so that both see the enlarged
        // selection and not just the cell the user clicked.
        FitSelectionToClipboard();
        const QString selection = m_gridView->Selection();
        if (CheckProtectedCells(true) || !m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
            return;
        m_gridView->book().setModified(true);
        if (GridClipboard::isPlainText()) {
            // Plain text arrives as values; the cells keep their protection.
            writeCells([&] { spreadsheetClipboardStep([&] { m_grid->PasteValues(); }); });
            // FixPastedNames rewrites the formulas of the selected area, so the selection must be
            // back on the pasted block first.
            spreadsheetClipboardStep([&] { m_gridView->setSelection(selection); });
            m_gridView->book().recalc();
            m_grid->Repaint();
            if (m_gridView->DefinedNameCount() > namesBefore)
                FixPastedNames(m_gridView->DefinedNameCount() - namesBefore);
            return;
        }
        writeCells([&] {
            spreadsheetClipboardStep([&] {
                SpreadsheetProgramPaste paste;
                if (!paste.ProcessPaste(*m_gridView))
                    m_grid->EditPaste();
            });
        });
        spreadsheetClipboardStep([&] { m_gridView->setSelection(selection); });
    }
    spreadsheetClipboardStep([&] {
        m_gridView->setSelectionLocked(false);
        m_gridView->setSelectionHidden(false);
    });
    if (m_gridView->DefinedNameCount() > namesBefore)
        spreadsheetClipboardStep([&] { FixPastedNames(m_gridView->DefinedNameCount() - namesBefore); });
    m_gridView->book().recalc();
    m_grid->Repaint();
}

void Spreadsheet::PasteSpecialCells()
{
    if (m_grid->isEditing()) {
        m_grid->EditPaste();
        return;
    }
    const int namesBefore = m_gridView->DefinedNameCount();
    if (CheckProtectedCells(true) || !m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
        return;
    m_gridView->book().setModified(true);
    // Declared outside the write step because pasteKind is read after it.
    SpreadsheetProgramPaste paste;
    writeCells([&] {
        if (!paste.ProcessPasteSpecial(*m_gridView, m_ownerForm ? m_ownerForm.data() : window()))
            m_grid->PasteSpecialDlg(u"Paste Special"_s);
    });
    // A cancelled paste changes nothing: the cells keep their protection then.
    if (paste.pasteKind() != u"cancel"_s) {
        m_gridView->setSelectionLocked(false);
        m_gridView->setSelectionHidden(false);
    }
    if (m_gridView->DefinedNameCount() > namesBefore)
        spreadsheetClipboardStep([&] { FixPastedNames(m_gridView->DefinedNameCount() - namesBefore); });
    m_gridView->book().recalc();
    m_grid->Repaint();
}

// Grows the first selected area to the size of the clipboard text, never shrinking an ordinary
// selection. An area from row 1 past row 1000, or from column 1 past column 200, is first cut to
// one row or column: a whole column with five lines to paste ends at row 1 + 5 - 1 = 5. The width
// follows the first line alone.
void Spreadsheet::FitSelectionToClipboard()
{
    Area area = m_gridView->selectionArea(0);
    if (area.row2 > 1000 && area.row1 == 1)
        area.row2 = 1;
    if (area.col2 > 200 && area.col1 == 1)
        area.col2 = 1;
    const std::vector<QStringList> rows = GridClipboard::parseText(GridClipboard::text());
    if (!rows.empty()) {
        spreadsheetClipboardStep([&] {
            const int count = int(rows.size());
            const int columns = int(rows.front().size());
            area.row2 = qMax(area.row2, qMin(platform::sheet::kMaxRow, area.row1 + count - 1));
            area.col2 = qMax(area.col2, qMin(platform::sheet::kMaxColumn, area.col1 + columns - 1));
        });
    }
    m_gridView->SetSelection(area.row1, area.col1, area.row2, area.col2);
}

// Folds the names a paste added back onto the names they were numbered from, in the formulas of
// the first selected area, and then deletes the added names.
void Spreadsheet::FixPastedNames(int added)
{
    const int before = m_gridView->DefinedNameCount() - added;
    QList<std::pair<QString, QString>> folds;
    for (int i = 1; i <= added; ++i) {
        // The added names are taken to be the last ones: with 10 before and 2 added, positions 11
        // and 12 are read. Nothing is deleted while reading, as that would shift the positions.
        const QString name = m_gridView->DefinedNameByIndex(before + i);
        QString target = name.startsWith(u"PS_AnnualDetail_"_s) ? u"PS_AnnualDetail_2"_s : name;
        const qsizetype last = name.lastIndexOf(u'_');
        if (last >= 0) {
            const QString suffix = target.mid(last + 1);
            bool numeric = false;
            const int number = suffix.toInt(&numeric);
            // Counts the suffix down by one and drops it at 2: Sales_3 becomes Sales_2, and
            // Sales_2 becomes Sales. PS_AnnualDetail_7 was set to PS_AnnualDetail_2 above and so
            // ends as PS_AnnualDetail.
            if (numeric)
                target = number == 2 ? target.left(last) : target.left(last + 1) + QString::number(number - 1);
        }
        folds << std::pair{name, target};
    }
    const Area area = m_gridView->selectionArea(0);
    for (int row = area.row1; row <= area.row2; ++row) {
        for (int col = area.col1; col <= area.col2; ++col) {
            QString formula = m_gridView->FormulaRC(row, col);
            if (formula.isEmpty())
                continue;
            for (const auto& [from, to] : folds)
                formula.replace(from, to);
            m_gridView->setFormulaRC(row, col, formula);
        }
    }
    // Deleted only after the formulas have been rewritten, since until then they may still use
    // these names.
    for (const auto& [name, target] : folds)
        m_gridView->DeleteDefinedName(name);
}

} // namespace WXN8_Workbook
