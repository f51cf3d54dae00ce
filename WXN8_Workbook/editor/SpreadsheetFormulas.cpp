/*
 * Runs the table commands that fill cells, reset or show formulas, set a number format and sort
 * milestones. The fills write through writeCells, which takes the write back if an input cell
 * refuses it. ResetFormulas finds the matching source in the master book, pasteResetFormulas
 * copies it into the grid's book, and StripUnderscoreDigits then repairs names, using the list
 * recorded before the first paste. The steps hand ranges on through the views' current selection,
 * so each area must be read before the next selection replaces it.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/FormulaResetItem.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/Clip.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

// Fill down, right and as a growth series, the custom number format, formula resets, show formula and the
// milestone sort.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::Clip;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

/** A formula longer than this is shown on two lines. */
constexpr qsizetype kFormulaLineLength = 50;

} // namespace

void Spreadsheet::FillDown()
{
    // The protection check comes first, so a fill that it stops takes no undo snapshot.
    if (CheckProtectedCells(true) || !m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
        return;
    try {
        m_gridView->book().setModified(true);
        // The result can be ignored: on a refusal writeCells has already put the sheet back and
        // raised the message.
        writeCells([&] { m_grid->FillDown(); });
        // Needed for tables that are not plan tables, where writeCells writes and returns without
        // recalculating.
        m_gridView->book().recalc();
        m_grid->Repaint();
    } catch (const std::exception&) {
    }
}

void Spreadsheet::FillRight()
{
    if (CheckProtectedCells(true) || !m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
        return;
    // A std::exception from the fill is reported as a locked cell, whereas FillDown ends without a
    // message.
    try {
        m_gridView->book().setModified(true);
        writeCells([&] { m_grid->FillRight(); });
        m_gridView->book().recalc();
        m_grid->Repaint();
    } catch (const std::exception&) {
        showMessage(u"err_copyrightlockedcell"_s,
                    QString(),
                    u"Sorry, you can't copy right into a locked cell."_s,
                    EditorMessage::Icon::Warning);
    }
}

// Returns false on a cancelled or non-numeric answer and then leaves factor untouched.
bool Spreadsheet::PromptFillSeries(double& factor)
{
    QString title = u"Series Growth Factor"_s;
    QString prompt = u"Enter a growth factor of 1 or greater"_s;
    LookupMessage(u"seriesgrowthfactor"_s, title, prompt);
    EditorMessage message;
    message.id = u"seriesgrowthfactor"_s;
    message.title = title;
    message.prompt = prompt;
    message.owner = m_ownerForm ? m_ownerForm.data() : window();
    const std::optional<QString> answer = EditorHooks::ask(message, u"1"_s);
    if (!answer || !WorkbookHelper::IsNumericText(*answer))
        return false;
    factor = WorkbookHelper::NumericValue(*answer);
    return true;
}

void Spreadsheet::FillSeries(double factor)
{
    // The factor is asked for before the snapshot, so a cancelled series offers no undo.
    if (!m_undoRedo->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s))
        return;
    m_gridView->book().setModified(true);
    // Taken before the write, because the loop moves the selection from cell to cell. Only the
    // first selected area is filled.
    const Area area = m_gridView->selectionArea(0);
    writeCells([&] {
        try {
            for (int row = area.row1; row <= area.row2; ++row) {
                // The first column is the seed and is not written. Each cell grows from the one
                // just filled, so the factor compounds: a seed of 100 and a factor of 1.1 give
                // 110, then 121.
                for (int col = area.col1 + 1; col <= area.col2; ++col) {
                    m_gridView->SetSelection(row, col - 1, row, col - 1);
                    const double previous = m_gridView->NumberRC(row, col - 1);
                    // CheckProtectedCells takes no cell argument and goes by the selection, so the
                    // cell about to be written must be the selected one.
                    m_gridView->SetSelection(row, col, row, col);
                    if (CheckProtectedCells(false)) {
                        showMessage(u"err_copyrightlockedcell"_s,
                                    QString(),
                                    u"Sorry, you can't copy right into a locked cell."_s,
                                    EditorMessage::Icon::Warning);
                        // Leaves only the lambda. The cells filled so far still go through the
                        // check in writeCells, and the recalculation below still runs. The same
                        // holds when an exception is caught here.
                        return;
                    }
                    m_gridView->setNumberRC(row, col, previous * factor);
                }
            }
            m_gridView->SetSelection(area.row1, area.col1, area.row2, area.col2);
        } catch (const std::exception&) {
        }
    });
    m_gridView->book().recalc();
    m_grid->Repaint();
}

void Spreadsheet::ApplyCustomNumberFormat()
{
    m_gridView->book().setModified(true);
    try {
        const Area area = m_gridView->selectionArea(0);
        const Book& book = m_gridView->book();
        const int sheet = m_gridView->CurrentSheet();
        const int row1 = area.row1;
        const int col1 = area.col1;
        // Cuts a whole-column selection down to the used rows, yet keeps at least its first row.
        // With row 40 the last used, rows 5 to 1000 become 5 to 40, and rows 50 to 60 become row
        // 50 alone.
        const int row2 = qMin(qMin(area.row2, qMax(row1, book.lastUsedRow(sheet))), m_gridView->MaxRow());
        const int col2 = qMin(qMin(area.col2, qMax(col1, book.lastUsedColumn(sheet))), m_gridView->MaxCol());
        const int fixedCols = m_gridView->FixedCols();
        const int fixedRows = m_gridView->FixedRows();
        // The dialog works on one sample cell, taken past the fixed headings if the selection
        // reaches that far: from column 1 with 2 fixed columns it is column 3 for a selection up
        // to 6, but column 1 for one up to 2.
        const int sampleCol = col2 >= col1 + fixedCols ? col1 + fixedCols : col1;
        const int sampleRow = row2 >= row1 + fixedRows ? row1 + fixedRows : row1;
        m_gridView->SetSelection(sampleRow, sampleCol, sampleRow, sampleCol);
        // A cancelled dialog changes nothing.
        if (!m_grid->FormatNumberDlg())
            return;
        // Read from the sample cell after the dialog has set it, before the loop moves the
        // selection away.
        const QString format = m_gridView->CellNumberFormat();
        for (int row = row1; row <= row2; ++row) {
            for (int col = col1; col <= col2; ++col) {
                // Cells are set one at a time, so when one of them throws, those before it keep
                // the new format and the message follows.
                m_gridView->SetSelection(row, col, row, col);
                m_gridView->setCellNumberFormat(format);
            }
        }
    } catch (const std::exception&) {
        showMessage(u"err_selectrangeofcells"_s,
                    QString(),
                    u"You must select a range of cells.  Some cells in your current selection may be locked."_s,
                    EditorMessage::Icon::None);
    }
    m_grid->Repaint();
}

// Resets the whole table, the selected row or the selected cell to the master's formulas. Nothing
// happens for a table without reset items. In row and cell scope, the first item whose target
// holds the selection is the only one used.
void Spreadsheet::ResetFormulas(qint32 scope)
{
    if (!m_currentTable || !m_currentTable->colFormulaResets)
        return;
    struct Texts
    {
        const char16_t* id;
        const char16_t* title;
        const char16_t* prompt;
    };
    static const Texts texts[] = {
        {u"ss_formulareset",
         u"Formula Reset",
         u"The Formula Reset command will reset the formulas in this table.  Data in the cells being reset will be "
         u"lost and replaced with formulas.  Continue?"},
        {u"ss_formularesetrow",
         u"Formula Reset Row",
         u"The Formula Reset Row command will reset the formulas for the current row.  Data in the cells being reset "
         u"will be lost and replaced with formulas.  Continue?"},
        {u"ss_formularesetcell",
         u"Formula Reset Cell",
         u"The Formula Reset Cell command will reset the formulas for the current cell.  Data in the cell being reset "
         u"will be lost and replaced with a formula.  Continue?"},
    };
    // The scope is the index into texts, so the order of the entries matters. A scope out of range
    // takes the nearest text: 7 uses the last.
    const Texts& text = texts[qBound(0, scope, 2)];
    const EditorAnswer answer = showMessage(QString::fromUtf16(text.id),
                                            QString::fromUtf16(text.title),
                                            QString::fromUtf16(text.prompt),
                                            EditorMessage::Icon::Question,
                                            EditorMessage::Buttons::OkCancel);
    if (answer != EditorAnswer::Ok && answer != EditorAnswer::Yes)
        return;
    // Must be recorded before the first paste; StripUnderscoreDigits tells names that a paste
    // brought in from older ones by this list.
    m_namesBeforeReset.clear();
    for (int i = 1; i <= m_gridView->DefinedNameCount(); ++i)
        m_namesBeforeReset << m_gridView->DefinedNameByIndex(i);
    // The scopes end at their first item; the workbook is recalculated however the run ends.
    auto run = [&] {
        // The user's selection is read once, up front, as every item below selects other ranges in
        // the same view.
        const Area selected = m_gridView->selectionArea(0);
        const int r1 = selected.row1;
        const int c1 = selected.col1;
        // Row scope needs a selection within one row and cell scope a single cell; otherwise no
        // formula is pasted.
        if (scope == frRow && selected.row1 != selected.row2)
            return;
        if (scope == frCell && (selected.row1 != selected.row2 || selected.col1 != selected.col2))
            return;
        for (const auto& reset : *m_currentTable->colFormulaResets) {
            m_masterBook->setSelection(reset->TargetRange);
            // The letters stay apart throughout: t is the target as the master book has it, g the
            // same name in the grid's book, and s the source in the master.
            Area t = m_masterBook->selectionArea(0);
            const bool applies = scope == frTableDefault || (scope == frRow && t.row1 <= r1 && r1 <= t.row2) ||
                                 (scope == frCell && t.row1 <= r1 && r1 <= t.row2 && t.col1 <= c1 && c1 <= t.col2);
            if (!applies)
                continue;
            m_gridView->setSelection(reset->TargetRange);
            Area g = m_gridView->selectionArea(0);
            // Position of the selected cell inside the target: for a target D5:H20 and the
            // selection F8, d is 3 and e is 2.
            const int d = r1 - g.row1;
            const int e = c1 - g.col1;
            // Narrows the target to the selected row, and for cell scope to its column as well.
            // For the whole table g stays as it is.
            if (scope != frTableDefault)
                g.row1 = g.row2 = r1;
            if (scope == frCell)
                g.col1 = g.col2 = c1;
            m_masterBook->setSelection(reset->FormulaResetRange);
            const int sourceSheet = m_masterBook->CurrentSheet();
            Area s = m_masterBook->selectionArea(0);
            if (m_masterBook->SelectionCount() == 1) {
                if (s.columns() == t.columns()) {
                    // The source matches the target cell for cell.
                    if (scope != frTableDefault)
                        s.row1 = s.row2 = s.row1 + d;
                    // With the source B30:F45 and the offsets d = 3 and e = 2, row scope reads
                    // B33:F33 and cell scope D33.
                    if (scope == frCell)
                        s.col1 = s.col2 = s.col1 + e;
                    // Different heights mean no cell-for-cell match, so nothing is pasted; the
                    // names in the target are still cleaned below.
                    if (s.rows() == g.rows())
                        pasteResetFormulas(sourceSheet, s, g);
                    m_gridView->SetSelection(g.row1, g.col1, g.row2, g.col2);
                    StripUnderscoreDigits();
                } else if (s.rows() == 1) {
                    // One source row for every row of the target.
                    if (s.isSingleCell()) {
                        // One formula for the whole target: a clip of one cell divides every size,
                        // so pasteResetFormulas repeats it over all of g.
                        pasteResetFormulas(sourceSheet, s, g);
                        if (scope != frTableDefault)
                            return;
                        continue;
                    }
                    // A source row that sticks out of the target's columns cannot be lined up by
                    // column. Nothing is pasted then, and only the names in the target are
                    // cleaned.
                    if (s.col1 < t.col1 || s.col2 > t.col2) {
                        m_gridView->SetSelection(g.row1, g.col1, g.row2, g.col2);
                        StripUnderscoreDigits();
                        if (scope != frTableDefault)
                            return;
                        continue;
                    }
                    if (scope != frCell) {
                        // The source row lines up by column number. For the target B5:H9 and the
                        // source D40:F40, g becomes D5:H9; its 5 columns are no multiple of 3, so
                        // one copy goes across, into D:F, and five go down.
                        g.col1 = s.col1;
                    } else {
                        // A single cell takes the formula from its own column of the source row.
                        // If there is none, the cell keeps its content.
                        s.col1 = s.col2 = g.col1;
                        if (m_masterBook->book().formula(sourceSheet, s.row1, s.col1).isEmpty())
                            return;
                    }
                    pasteResetFormulas(sourceSheet, s, g);
                } else {
                    // A narrower source lines up with the right end of the target.
                    const int k = t.columns() - s.columns();
                    // For a target D:H and a source of 3 columns, k is 2 and the paste starts at
                    // F.
                    if (scope != frCell && k > 0 && g.col2 >= g.col1 + k)
                        g.col1 += k;
                    if (scope == frCell) {
                        // The source column is counted from where the source lines up: in the
                        // target D:H, cell G has e = 3, and with k = 2 it takes the second source
                        // column.
                        s.col1 = s.col2 = s.col1 + e - k;
                        s.row1 = s.row2 = s.row1 + d;
                    }
                    if (scope == frRow)
                        s.row1 = s.row2 = s.row1 + d;
                    // For the whole table the row numbers come from the source, so the formulas
                    // land in the same rows they have in the master.
                    if (scope == frTableDefault) {
                        g.row1 = s.row1;
                        g.row2 = s.row2;
                    }
                    pasteResetFormulas(sourceSheet, s, g);
                }
            } else if (scope == frTableDefault) {
                // A source of several areas is used for the whole table only. The columns line up
                // at the right, by the width of the first area.
                const int k = g.columns() - s.columns();
                if (k > 0 && g.col2 >= g.col1 + k)
                    g.col1 += k;
                const int areas = m_masterBook->SelectionCount();
                for (int a = 0; a < areas; ++a) {
                    m_masterBook->setSelection(reset->FormulaResetRange);
                    const Area part = m_masterBook->selectionArea(a);
                    // Each area goes to the rows of its own number, so an area in rows 8 to 9
                    // fills rows 8 to 9 and the rows between the areas keep their content.
                    g.row1 = part.row1;
                    g.row2 = part.row2;
                    pasteResetFormulas(m_masterBook->CurrentSheet(), part, g);
                }
            }
            // In row and cell scope the item just handled was the match, so later items are not
            // looked at.
            if (scope != frTableDefault)
                return;
        }
    };
    try {
        run();
    } catch (const std::exception&) {
    }
    m_gridView->book().recalc();
    m_grid->Repaint();
}

// Copies one source block into the grid's current sheet and leaves the target selected. The caller
// must have settled both ranges, since no check for locked cells is made here.
void Spreadsheet::pasteResetFormulas(int sourceSheet, const Area& source, Area target)
{
    Book& book = m_gridView->book();
    // A private copy: the user's clipboard is never the carrier of the model's formulas.
    const Clip clip =
        m_masterBook->book().copy(sourceSheet, Area::range(source.row1, source.col1, source.row2, source.col2));
    // The clip repeats only when it divides the target evenly: 6 rows take a clip of 2 rows three
    // times. For 5 rows it is pasted once, at its full size.
    const int down = target.rows() % clip.rows == 0 ? target.rows() / clip.rows : 1;
    const int across = target.columns() % clip.columns == 0 ? target.columns() / clip.columns : 1;
    m_gridView->book().setModified(true);
    for (int i = 0; i < down; ++i) {
        for (int j = 0; j < across; ++j)
            book.paste(clip,
                       m_gridView->CurrentSheet(),
                       target.row1 + i * clip.rows,
                       target.col1 + j * clip.columns,
                       Book::PasteKind::Formulas);
    }
    // StripUnderscoreDigits works on the selection, so the target has to be selected before the
    // call.
    m_gridView->SetSelection(target.row1, target.col1, target.row2, target.col2);
    StripUnderscoreDigits();
}

// Rewrites the names in the selected cells' formulas according to the accept rule. It depends on
// m_namesBeforeReset being filled for the current run.
void Spreadsheet::StripUnderscoreDigits()
{
    const Area area = m_gridView->selectionArea(0);
    const Book& book = m_gridView->book();
    // A numbered copy of a name is folded back only when the paste made it and its original exists.
    auto accept = [&](const QString& token, const QString& stripped) {
        // With Rate_1 as token and Rate as stripped, the name is folded back if Rate exists and
        // Rate_1 is either undefined or new since the reset began. A Rate_1 that was there before
        // stays.
        return book.hasName(stripped) && (!book.hasName(token) || !m_namesBeforeReset.contains(token));
    };
    for (int row = area.row1; row <= area.row2; ++row) {
        for (int col = area.col1; col <= area.col2; ++col) {
            // The try is inside the loops, so a formula that cannot be read or set does not stop
            // the cells after it.
            try {
                const QString formula = m_gridView->FormulaRC(row, col);
                if (formula.isEmpty())
                    continue;
                const QString rewritten = WorkbookHelper::StripUnderscoreDigits(formula, accept);
                // Formulas that come back unchanged are not written again.
                if (rewritten != formula)
                    m_gridView->setFormulaRC(row, col, rewritten);
            } catch (const std::exception&) {
            }
        }
    }
}

void Spreadsheet::SortMilestones(const QString& key)
{
    // The sort is only for tables whose first range name contains "milestones", in whatever case.
    if (!m_currentTable || !m_currentTable->RangeNames || m_currentTable->RangeNames->isEmpty() ||
        !m_currentTable->RangeNames->item(1).contains(u"milestones"_s, Qt::CaseInsensitive))
        return;
    m_gridView->book().setModified(true);
    // The same field lies 26 columns further right for the actual table and 52 for the variance
    // table. For sort_budget this gives column 4, 30 or 56; the name is in column 1 for all three.
    const int offset = m_currentTable->PAVNumber == tbActual ? 26 : m_currentTable->PAVNumber == tbVariance ? 52 : 0;
    const QString lower = key.toLower();
    int column = 0;
    if (lower == u"sort_name"_s)
        column = 1;
    else if (lower == u"sort_startdate"_s)
        column = offset + 2;
    else if (lower == u"sort_enddate"_s)
        column = offset + 3;
    else if (lower == u"sort_budget"_s)
        column = offset + 4;
    else if (lower == u"sort_manager"_s)
        column = offset + 5;
    else if (lower == u"sort_department"_s)
        column = offset + 6;
    // Column 0 marks a key that matched none of the names above, and nothing is sorted.
    if (column == 0)
        return;
    try {
        View* view = tableView(m_currentTable->ID());
        if (!view)
            return;
        // The linked tables are sorted by the same key, so their rows follow the current table's.
        // Linked IDs without a definition are left out.
        QList<TableDefPtr> tables{m_currentTable};
        if (m_currentTable->LinkedTables) {
            for (const QString& id : *m_currentTable->LinkedTables) {
                if (m_definitions.contains(id))
                    tables << m_definitions.item(id);
            }
        }
        Book& book = view->book();
        for (const TableDefPtr& table : tables) {
            if (!table->colDataRanges)
                continue;
            for (const QString& name : *table->colDataRanges) {
                if (name.contains(u"actual"_s, Qt::CaseInsensitive))
                    continue;
                view->setSelection(name);
                // The first row of a category range stays out of the sort: a range over rows 10 to
                // 20 is sorted from 11 to 20.
                if (name.contains(u"category"_s, Qt::CaseInsensitive))
                    view->SetSelection(view->SelStartRow() + 1, -1, view->SelEndRow(), -1);
                const Area area = view->selectionArea(0);
                // Each place keeps its formats while the rows' contents move.
                const Clip formats = book.copy(view->CurrentSheet(), area);
                // The sort runs to the view's last column, not just to the end of the range, so
                // cells to the right move along with their rows.
                view->Sort3(area.row1, area.col1, area.row2, view->LastCol(), true, column, 0, 0);
                book.paste(formats, view->CurrentSheet(), area.row1, area.col1, Book::PasteKind::Formats);
            }
        }
    } catch (const std::exception&) {
    }
    m_gridView->book().recalc();
    m_grid->Repaint();
}

// Shows the active cell's formula, or a message that there is none. It changes nothing in the
// book, and a message appears even if reading the formula fails.
void Spreadsheet::SSShowFormula()
{
    QString id = u"ss_formuladetails"_s;
    QString shown;
    QString title = u"Spreadsheet Formula Details"_s;
    try {
        QString formula = m_gridView->FormulaRC(m_gridView->ActiveRow(), m_gridView->ActiveCol());
        if (formula.isEmpty()) {
            // A cell without a formula says so instead of showing a lone "=".
            id = u"ss_noformula"_s;
            // Here the looked-up text becomes the message body, as there is no formula to show.
            LookupMessage(id, title, shown);
        } else {
            if (formula.size() > kFormulaLineLength) {
                // The break goes after the first "/" at or beyond the 50th character, or after the
                // first "*" there if no "/" follows. With the "/" at index 55, the new line starts
                // at index 56. Without either sign the formula stays on one line, as does one of
                // exactly 50 characters.
                qsizetype at = formula.indexOf(u'/', kFormulaLineLength - 1);
                if (at < 0)
                    at = formula.indexOf(u'*', kFormulaLineLength - 1);
                if (at >= 0)
                    formula.insert(at + 1, u'\n');
            }
            shown = u'=' + formula;
            QString prompt;
            // Only the title is wanted from this lookup; the prompt is dropped because the formula
            // itself is the body.
            LookupMessage(id, title, prompt);
        }
    } catch (const std::exception&) {
        title = u"Spreadsheet Formula Details"_s;
    }
    EditorMessage message;
    message.id = id;
    message.title = title;
    message.prompt = shown;
    message.icon = EditorMessage::Icon::Information;
    message.owner = m_ownerForm ? m_ownerForm.data() : window();
    EditorHooks::show(message);
}

} // namespace WXN8_Workbook
