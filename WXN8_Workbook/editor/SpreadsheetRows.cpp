/*
 * Inserts and deletes rows of the shown table as the numeric codes in its insert-rule column
 * allow, and edits row labels. An insertion copies a template row, makes room, then fills and
 * zeroes the new rows; a deletion checks the codes and asks before it removes anything. When the
 * same rows repeat in several ranges, the change is made in each at the same offset from the
 * range's top. The methods hand rows to each other through the grid view's selection, so the order
 * of selecting and calling matters.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/SpreadsheetUndoRedo.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/Clip.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

// Row rules: inserting rows under their insert-rule codes, duplicate insertion, deleting rows and row labels.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::Clip;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

// A step that fails leaves its results at the values they had before, which is why callers
// initialise them first.
template <typename Step> void spreadsheetRowsStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

const QString kInsertedRow = u"Inserted Row"_s;
const QString kPlannedSecondYear = u"24000000000000000000000000000400"_s;
const QString kPlannedSales = u"20000000000000000000000000000400"_s;

/** The number formats of dates: a cell of an inserted row in one of them keeps its value. */
bool isDateFormat(const QString& format)
{
    // The list is in lower case and matched whole, so the caller lowers the format before asking.
    static const QStringList dates{
        u"m/d/yyyy"_s, u"m/d/yy"_s, u"m/d"_s, u"d-mmm-yy"_s, u"d-mmm"_s, u"mmm-yy"_s, u"m-d-yy"_s, u"yyyy-m-d"_s};
    return dates.contains(format);
}

/**
 * A label formula that repeats another row's label ("=A5", "=\"\"&A5", "=\"\"&'Sales Forecast'!A5"): an inserted
 * row keeps it linked. The match holds the sheet (quoted or not, empty for the same sheet), the column and the row.
 */
QRegularExpressionMatch linkedRowLabel(const QString& formula)
{
    // The groups are 1 for a quoted sheet, 2 for a bare one, 3 for the column and 4 for the row.
    // "='Sales Forecast'!A5" gives Sales Forecast, A and 5. The anchors reject a longer formula
    // such as "=A5+1".
    static const QRegularExpression linked(
        u"^=?(?:\"\"&)?(?:'((?:[^']|'')+)'!|([A-Za-z0-9_.]+)!)?\\$?([A-Z]{1,3})\\$?([0-9]+)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    return linked.match(formula.trimmed());
}

bool isLinkedRowLabel(const QString& formula)
{
    return linkedRowLabel(formula).hasMatch();
}

/** The rows of one target of a duplicate insertion or deletion. */
struct TargetRows
{
    QString name;
    qint32 first = 0;
    qint32 last = 0;
};

} // namespace

bool Spreadsheet::hasRuleNumber(qint32 row) const
{
    // The current table is not checked here, so a table must be shown before this is called.
    return WorkbookHelper::IsNumericText(m_gridView->TextRC(row, m_currentTable->InsertRulesCol));
}

Clip Spreadsheet::copyRow(qint32 row) const
{
    // The copy is held in a Clip of its own and spans the row to the last possible column, so it
    // can be pasted into several rows later.
    return m_gridView->book().copy(m_gridView->CurrentSheet(), Area::range(row, 1, row, platform::sheet::kMaxColumn));
}

void Spreadsheet::InsertTableRows(bool wizard)
{
    if (!m_currentTable)
        return;
    TableDefItem& table = *m_currentTable;
    spreadsheetRowsStep([&] { MarkTableVariantsChanged(table.ID()); });
    m_gridView->book().setModified(true);
    // Under the structure rule plain rows go in above the selection, as many as are selected.
    // Codes, labels and values are not touched.
    if (structureRule()) {
        spreadsheetRowsStep([&] {
            const int first = m_gridView->SelStartRow();
            const int last = m_gridView->SelEndRow();
            m_gridView->book().insertRows(m_gridView->CurrentSheet(), first, last - first + 1);
            rowsMoved();
            m_gridView->setMaxRow(qMin(platform::sheet::kMaxRow, m_gridView->MaxRow() + last - first + 1));
            m_gridView->book().recalc();
            m_grid->Repaint();
        });
        return;
    }
    bool below = false;
    spreadsheetRowsStep([&] {
        const QString text = m_gridView->TextRC(m_gridView->SelStartRow(), table.InsertRulesCol);
        // Code 2 marks the first row of a list. There, and where no code is shown, room is made
        // under the selected row instead of above it.
        below = !WorkbookHelper::IsNumericText(text) || WorkbookHelper::NumericValue(text) == 2;
    });
    // This has to come before the targets are looked up, because the lookup is given the table
    // whose rules may be filled in here.
    spreadsheetRowsStep([&] { BorrowDuplicateRules(); });
    qint32 first = 0;
    qint32 last = 0;
    spreadsheetRowsStep([&] {
        first = m_gridView->SelStartRow();
        last = m_gridView->SelEndRow();
    });
    const qint32 n = last - first + 1;
    QStringList targets;
    bool duplicate = false;
    spreadsheetRowsStep(
        [&] { duplicate = WorkbookHelper::DuplicateInsertTargets(first, table, *m_masterBook, targets); });
    // The first new row, which the label step names.
    qint32 fresh = first;
    if (!duplicate) {
        Clip templateRow;
        QStringList saved;
        // The template and the saved entries must be taken before the sheet grows, while the
        // clicked row still holds its own contents.
        spreadsheetRowsStep([&] { templateRow = copyRow(first); });
        spreadsheetRowsStep([&] { m_gridView->SetSelection(first, -1, last, -1); });
        if (below)
            spreadsheetRowsStep([&] { saved = SSSaveRow(first); });
        spreadsheetRowsStep([&] { InsertSelectedRows(below); });
        // InsertSelectedRows has moved the selection, and MarkInsertedRows takes its rows from it,
        // so the original rows are selected again.
        spreadsheetRowsStep([&] { m_gridView->SetSelection(first, -1, last, -1); });
        spreadsheetRowsStep([&] { MarkInsertedRows(below, saved, templateRow); });
    } else {
        // The targets may lie on other sheets: the table's own is shown again afterwards.
        const int tableSheet = m_gridView->CurrentSheet();
        const auto backToTable =
            qScopeGuard([&] { spreadsheetRowsStep([&] { m_gridView->setCurrentSheet(tableSheet); }); });
        qint32 offset = 0;
        spreadsheetRowsStep([&] {
            m_masterBook->setSelection(targets.first());
            // The first target serves as the one clicked in. If it starts at row 20 and the click
            // is in row 23, the offset is 3, and the fourth row of every target is the place to
            // insert.
            offset = first - m_masterBook->SelStartRow();
        });
        QHash<QString, QStringList> saved;
        // Every target first grows, then its new rows are filled from the target's first row.
        for (const QString& target : targets) {
            spreadsheetRowsStep([&] {
                m_gridView->setSelection(target);
                const qint32 from = m_gridView->SelStartRow() + offset;
                m_gridView->SetSelection(from, -1, from + n - 1, -1);
                if (below)
                    saved.insert(target, SSSaveRow(from));
                InsertSelectedRows(below);
            });
        }
        for (const QString& target : targets) {
            spreadsheetRowsStep([&] {
                // The target is selected anew because growth in the targets above it may have
                // moved it down.
                m_gridView->setSelection(target);
                const qint32 top = m_gridView->SelStartRow();
                // The template here is the top row of the target, not the clicked row as in a
                // single insertion.
                const Clip templateRow = copyRow(top);
                m_gridView->SetSelection(top + offset, -1, top + offset + n - 1, -1);
                MarkInsertedRows(below, saved.value(target), templateRow);
            });
        }
        // The ranges above the one clicked in have grown too: the new row lies that much lower.
        spreadsheetRowsStep([&] {
            m_masterBook->setSelection(targets.first());
            fresh = m_masterBook->SelStartRow() + offset;
        });
    }
    spreadsheetRowsStep([&] { m_gridView->book().recalc(); });
    spreadsheetRowsStep([&] { m_grid->Repaint(); });
    if (!wizard) {
        // One new row has its label edited at once. For several rows a message explains how to do
        // it, and the wizard gets neither.
        if (first == last) {
            spreadsheetRowsStep([&] {
                m_gridView->SetSelection(fresh, -1, fresh, -1);
                EditActiveRowLabel();
            });
        } else {
            showMessage(u"editrowlabels"_s,
                        u"Editing Row Labels"_s,
                        u"To change the text for a row label select 'Row Label' from the 'Edit Menu', or double-click "
                        u"on the label."_s,
                        EditorMessage::Icon::Information);
        }
    }
    ResetDisplayInitialized();
}

void Spreadsheet::rowsMoved()
{
    // What the one-level undo kept no longer lies where it was: rows and columns are inserted and deleted for good.
    m_undoRedo->setIsUndoEnabled(false);
    m_undoRedo->setIsRedoEnabled(false);
}

void Spreadsheet::BorrowDuplicateRules()
{
    TableDefItem& table = *m_currentTable;
    // Rules are borrowed only by a second-year table that repeats rows and has a rules node with
    // nothing in it. Once it has taken over rules with content, later calls end here.
    if (table.DuplicateInsertCol == 0 || table.PAVNumber != tbPlannedYear2 || table.objInsertRules.isNull() ||
        table.objInsertRules.hasChildNodes())
        return;
    // This one table falls back to a fixed group when it names none; the group's table supplies
    // the rules below.
    if (table.ID() == kPlannedSecondYear && table.GroupID.isEmpty())
        table.GroupID = kPlannedSales;
    if (!table.GroupID.isEmpty() && m_definitions.contains(table.GroupID))
        table.objInsertRules = m_definitions.item(table.GroupID)->objInsertRules;
}

void Spreadsheet::InsertSelectedRows(bool below)
{
    const qint32 first = m_gridView->SelStartRow();
    const qint32 last = m_gridView->SelEndRow();
    m_gridView->SetSelection(first, -1, last, -1);
    const qint32 n = last - first + 1;
    if (n < 1)
        return;
    // The visible limit grows with the rows, up to the engine's maximum, so rows at the end of the
    // table are not cut off.
    m_gridView->setMaxRow(qMin(platform::sheet::kMaxRow, m_gridView->MaxRow() + n));
    Book& book = m_gridView->book();
    rowsMoved();
    // Take rows 10 and 11 as selected. Inserting below puts two rows in at 11 and leaves 10 to 12
    // selected; inserting above puts them in at 10 and selects 12 and 13, where the old rows now
    // lie.
    if (below) {
        // Rows inserted at the very top of a range push it down, while rows inserted one lower
        // fall inside it. This way formulas that start at a list's first row take in the new rows.
        book.insertRows(m_gridView->CurrentSheet(), first + 1, n);
        m_gridView->SetSelection(first, -1, last + 1, -1);
    } else {
        book.insertRows(m_gridView->CurrentSheet(), first, n);
        m_gridView->SetSelection(first + n, -1, last + n, -1);
    }
}

// Expects the new rows to be selected. In the below case the old first row is moved rather than
// the new one: with row 10 clicked and two rows added, 10 and 11 become the new rows with codes 2
// and 3, and the old entries return in row 12 with code 3.
void Spreadsheet::MarkInsertedRows(bool below, const QStringList& savedRow, const Clip& templateRow)
{
    const qint32 first = m_gridView->SelStartRow();
    const qint32 n = m_gridView->SelEndRow() - first + 1;
    // In the below case the room starts one row lower. Row first already has the formats and
    // formulas, since it is the old row itself.
    const qint32 pasteFrom = below ? first + 1 : first;
    Book& book = m_gridView->book();
    const int sheet = m_gridView->CurrentSheet();
    // The new rows take the template row's formats and formulas.
    for (qint32 row = pasteFrom; row < pasteFrom + n; ++row) {
        spreadsheetRowsStep([&] {
            book.paste(templateRow, sheet, row, 1, Book::PasteKind::Formats);
            book.paste(templateRow, sheet, row, 1, Book::PasteKind::Formulas);
        });
    }
    for (qint32 row = first; row < first + n; ++row) {
        spreadsheetRowsStep([&] {
            if (hasRuleNumber(row)) {
                m_gridView->setNumberRC(row, m_currentTable->InsertRulesCol, below && row == first ? 2 : 3);
                // A label that links to another row keeps its formula; overwriting it would cut
                // the two names apart.
                if (!isLinkedRowLabel(m_gridView->FormulaRC(row, 1)))
                    m_gridView->setTextRC(row, 1, kInsertedRow);
            }
        });
        ZeroItOut(row);
    }
    if (below) {
        // The saved entries go back only after the template is pasted, or the paste could
        // overwrite them.
        spreadsheetRowsStep([&] { RestoreSavedRow(first + n, savedRow); });
        spreadsheetRowsStep([&] {
            if (hasRuleNumber(first + n))
                m_gridView->setNumberRC(first + n, m_currentTable->InsertRulesCol, 3);
        });
        spreadsheetRowsStep([&] { m_gridView->SetSelection(first, -1, first + n - 1, -1); });
    }
}

// Sets the plain numbers of a row to 0, so a new row adds nothing to totals. Labels, formulas,
// dates and the columns that steer the table stay.
void Spreadsheet::ZeroItOut(qint32 row)
{
    QList<int> kept{1};
    if (m_currentTable) {
        const TableDefItem& t = *m_currentTable;
        // A column number of 0 in this list has no effect, as the loop starts at 1.
        kept << t.InsertRulesCol << t.DuplicateInsertCol << t.QuartersRulesCol << t.RowHelpCol << t.RowIDCol;
    }
    // Formats are read through a second view, so the grid's selection stays still.
    View formats(m_gridView->sharedBook());
    std::optional<QString> failure;
    int last = 0;
    try {
        // If this fails, last stays 0, so no cell is changed and only the message below appears.
        formats.setCurrentSheet(m_gridView->CurrentSheet());
        last = m_gridView->book().lastUsedColumn(m_gridView->CurrentSheet());
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    for (int col = 1; col <= last; ++col) {
        if (kept.contains(col))
            continue;
        try {
            // In a row holding a label, 1500 and a formula, only the 1500 becomes 0.
            if (!m_gridView->FormulaRC(row, col).isEmpty())
                continue;
            if (!WorkbookHelper::IsNumericText(m_gridView->TextRC(row, col)))
                continue;
            formats.SetSelection(row, col, row, col);
            if (isDateFormat(formats.CellNumberFormat().toLower()))
                continue;
            m_gridView->setNumberRC(row, col, 0);
        } catch (const std::exception& e) {
            // The first failure is kept for the message, and the remaining columns are still
            // worked through.
            if (!failure)
                failure = QString::fromUtf8(e.what());
        }
    }
    if (failure) {
        // One message for the row, not one per cell.
        EditorMessage message;
        message.prompt = u"ZeroItOut Subroutine: (0)"_s + *failure;
        message.owner = m_ownerForm ? m_ownerForm.data() : window();
        EditorHooks::show(message);
    }
}

// Saves what was typed in the row, one entry per column. A formula cell gives an empty entry:
// "Rent", 1200 and a formula become "Rent", "1200" and an empty string.
QStringList Spreadsheet::SSSaveRow(qint32 targetRow)
{
    QStringList saved;
    const int last = m_gridView->book().lastUsedColumn(m_gridView->CurrentSheet());
    for (int col = 1; col <= last; ++col)
        saved << (m_gridView->FormulaRC(targetRow, col).isEmpty() ? m_gridView->TextRC(targetRow, col) : QString());
    return saved;
}

void Spreadsheet::RestoreSavedRow(qint32 row, const QStringList& savedRow)
{
    for (int col = 1; col <= savedRow.size(); ++col) {
        const QString& entry = savedRow.at(col - 1);
        // Empty entries stand for formulas or blank cells. Skipping them leaves the formulas that
        // the template put there.
        if (entry.isEmpty())
            continue;
        spreadsheetRowsStep([&] {
            // Numeric text goes back as a number, so that formulas can calculate with it.
            if (WorkbookHelper::IsNumericText(entry))
                m_gridView->setNumberRC(row, col, WorkbookHelper::NumericValue(entry));
            else
                m_gridView->setTextRC(row, col, entry);
        });
    }
}

void Spreadsheet::DeleteTableRows(bool suppress)
{
    if (!m_currentTable)
        return;
    TableDefItem& table = *m_currentTable;
    spreadsheetRowsStep([&] { MarkTableVariantsChanged(table.ID()); });
    spreadsheetRowsStep([&] { BorrowDuplicateRules(); });
    const qint32 first = m_gridView->SelStartRow();
    const qint32 last = m_gridView->SelEndRow();
    const qint32 n = last - first + 1;
    QStringList names;
    bool duplicate = false;
    spreadsheetRowsStep(
        [&] { duplicate = WorkbookHelper::DuplicateInsertTargets(first, table, *m_masterBook, names); });
    if (!duplicate) {
        // A single range leaves the check and the question to DeleteSelectedRows, which returns
        // false when nothing was deleted.
        if (DeleteSelectedRows(suppress))
            ResetDisplayInitialized();
        return;
    }
    const int tableSheet = m_gridView->CurrentSheet();
    const QString tableSelection = m_gridView->Selection();
    // The guard puts the sheet back even when one of the unguarded calls below throws.
    const auto backToTable = qScopeGuard([&] { m_gridView->setCurrentSheet(tableSheet); });
    m_masterBook->setSelection(names.first());
    const qint32 offset = first - m_masterBook->SelStartRow();
    // Every target is checked before any is touched, so the ranges that keep the same rows stay in step.
    QList<TargetRows> targets;
    bool allowed = true;
    for (const QString& name : names) {
        m_gridView->setSelection(name);
        const qint32 from = m_gridView->SelStartRow() + offset;
        targets << TargetRows{name, from, from + n - 1};
        m_gridView->SetSelection(from, -1, from + n - 1, -1);
        // The check is silent here, so a refusal gives one message after the loop, with the table
        // shown again, rather than one per target.
        if (!DeletionAllowed(false)) {
            allowed = false;
            break;
        }
    }
    // The grid shows the table asked about, never the sheets its rows repeat on (hidden ones among them).
    m_gridView->setCurrentSheet(tableSheet);
    m_gridView->setSelection(tableSelection);
    if (!allowed) {
        tellDeletionHurts();
        return;
    }
    // The user is asked once for the whole set; the deletions below run without a question.
    if (!suppress && !ConfirmDeletion())
        return;
    for (const TargetRows& target : targets) {
        // Selecting by name again finds the target where it lies now, since deletions in earlier
        // targets may have moved it up.
        m_gridView->setSelection(target.name);
        const qint32 from = m_gridView->SelStartRow() + offset;
        m_gridView->SetSelection(from, -1, from + n - 1, -1);
        DeleteSelectedRows(true);
    }
    ResetDisplayInitialized();
}

bool Spreadsheet::DeleteSelectedRows(bool suppress)
{
    const qint32 first = m_gridView->SelStartRow();
    const qint32 last = m_gridView->SelEndRow();
    m_gridView->SetSelection(first, -1, last, -1);
    // The rules are checked before the question, so the user is not asked to confirm a deletion
    // that is then refused.
    if (!DeletionAllowed())
        return false;
    if (!suppress && !ConfirmDeletion())
        return false;
    // This must be read before the deletion, which removes the row holding the code. If row 10 has
    // code 2 and row 11 code 3, deleting row 10 moves the other up, and it then gets code 2.
    const bool listsFirst = m_currentTable && !m_currentTable->IsUserDefined && m_currentTable->InsertRulesCol > 0 &&
                            m_gridView->NumberRC(first, m_currentTable->InsertRulesCol) == 2;
    m_gridView->book().setModified(true);
    m_gridView->book().deleteRows(m_gridView->CurrentSheet(), first, last - first + 1);
    rowsMoved();
    m_gridView->setMaxRow(qMax(1, m_gridView->MaxRow() - (last - first + 1)));
    // The middle row that followed a list's first row becomes the first.
    if (listsFirst)
        m_gridView->setNumberRC(first, m_currentTable->InsertRulesCol, 2);
    m_gridView->book().recalc();
    m_grid->Repaint();
    return true;
}

bool Spreadsheet::DeletionAllowed(bool tell)
{
    const TableDefItem& table = *m_currentTable;
    // User tables and tables without data ranges have no protected rows.
    if (table.IsUserDefined || !table.colDataRanges)
        return true;
    const qint32 first = m_gridView->SelStartRow();
    for (qint32 row = first; row <= m_gridView->SelEndRow(); ++row) {
        const double code = m_gridView->NumberRC(row, table.InsertRulesCol);
        // Only the top row of the selection gets this exception. Codes 2, 3 with another 3 below
        // the selection may go; codes 3, 2 may not, because the 2 is further down.
        if (code == 2 && row == first && FirstOfListMayGo())
            continue;
        // One protected row refuses the whole selection. Code 3 and rows without a code pass.
        if (code == 1 || code == 2 || code == 4) {
            if (tell)
                tellDeletionHurts();
            return false;
        }
    }
    return true;
}

void Spreadsheet::tellDeletionHurts()
{
    showMessage(u"warning_hurtfinancials"_s,
                QString(),
                u"Sorry. Deleting the selected would hurt the financials, and is not allowed."_s,
                EditorMessage::Icon::Warning);
}

bool Spreadsheet::FirstOfListMayGo()
{
    // A list keeps its first and last rows; the first may go while a middle row follows the selection, which then
    // becomes the first: a row inserted at the top of a list can be deleted again.
    const qint32 rules = m_currentTable ? m_currentTable->InsertRulesCol : 0;
    return rules > 0 && m_gridView->NumberRC(m_gridView->SelStartRow(), rules) == 2 &&
           m_gridView->NumberRC(m_gridView->SelEndRow() + 1, rules) == 3;
}

bool Spreadsheet::ConfirmDeletion()
{
    // An answer other than Yes counts as a refusal.
    return showMessage(u"warning_deletingrows"_s,
                       u"Deleting Rows"_s,
                       u"There is no \"undo\" function. If you delete this row you can't get it back. Do you really "
                       u"want to delete this row?"_s,
                       EditorMessage::Icon::Critical,
                       EditorMessage::Buttons::YesNo) == EditorAnswer::Yes;
}

void Spreadsheet::EditActiveRowLabel()
{
    if (!m_currentTable)
        return;
    // The row is taken from the active cell, so InsertTableRows selects the new row before calling
    // this.
    const qint32 row = m_gridView->ActiveRow();
    const double code = m_gridView->NumberRC(row, m_currentTable->InsertRulesCol);
    const QString label = m_gridView->TextRC(row, 1);
    // Labels of rows with code 1 or without a code are fixed, and the user gets an explanation
    // instead of the edit box.
    if (code > 1) {
        QString title = u"Row label"_s;
        QString prompt = u"Please select the edit box below and type a new row label, or press Cancel to accept the "
                         u"existing label instead."_s;
        // The texts above stay in use when the resources hold no message under this id.
        LookupMessage(u"ss_editlabel"_s, title, prompt);
        EditorMessage message;
        message.id = u"ss_editlabel"_s;
        message.title = title;
        message.prompt = prompt;
        message.owner = m_ownerForm ? m_ownerForm.data() : window();
        const std::optional<QString> answer = EditorHooks::ask(message, label);
        // Cancelling or clearing the box keeps the existing label and does not mark the book as
        // modified.
        if (answer && !answer->isEmpty()) {
            m_gridView->book().setModified(true);
            // A label that repeats another row's is changed where it comes from, so the rows keep one name.
            const auto [sheet, labelRow] = labelSource(m_gridView->CurrentSheet(), row);
            // The grid view writes to its current sheet, so a label on another sheet is written
            // through the book.
            if (sheet == m_gridView->CurrentSheet())
                m_gridView->setTextRC(labelRow, 1, *answer);
            else
                m_gridView->book().setValue(sheet, labelRow, 1, platform::sheet::Value::fromText(*answer));
        }
    } else {
        showMessage(u"err_editrowlabel"_s,
                    QString(),
                    u"Sorry. Unless the row labels are in green or italics, then editing them would hurt the logic of "
                    u"the financial analysis."_s,
                    EditorMessage::Icon::Information);
    }
    m_grid->setFocus(Qt::OtherFocusReason);
    m_gridView->book().recalc();
    m_grid->Repaint();
    if (code > 1)
        m_gridView->SetSelection(row, -1, row, -1);
}

// Follows label links to the row where the text is really kept. If A12 is "=Sales!A5" and A5 there
// is plain text, the result is the index of Sales and row 5; a label without a link returns its
// own place.
std::pair<int, qint32> Spreadsheet::labelSource(int sheet, qint32 row) const
{
    const Book& book = m_gridView->book();
    // A few steps at most: a product's price row repeats its units row, which may repeat another table's.
    for (int step = 0; step < 8; ++step) {
        const QRegularExpressionMatch link = linkedRowLabel(book.formula(sheet, row, 1));
        // A link to a column other than the first is not a label link, so the search stops at the
        // row reached so far.
        if (!link.hasMatch() || platform::sheet::columnFromName(link.captured(3).toUpper()) != 1)
            break;
        QString name = link.captured(1).isEmpty() ? link.captured(2) : link.captured(1);
        // A quote inside a quoted sheet name is written twice in a formula; the lookup needs it
        // single.
        name.replace(u"''"_s, u"'"_s);
        const int target = name.isEmpty() ? sheet : book.sheetIndex(name);
        // An unknown sheet ends the search at the last row that was found.
        if (target <= 0)
            break;
        sheet = target;
        row = link.captured(4).toInt();
    }
    return {sheet, row};
}

void Spreadsheet::ResetDisplayInitialized()
{
    // The current table is cleared separately, which also covers one that is not among the
    // definitions. The other tables are cleared because an insertion or deletion can change rows
    // on their sheets too.
    if (m_currentTable)
        m_currentTable->IsDisplayInitialized = false;
    for (const TableDefPtr& definition : m_definitions)
        definition->IsDisplayInitialized = false;
}

} // namespace WXN8_Workbook
