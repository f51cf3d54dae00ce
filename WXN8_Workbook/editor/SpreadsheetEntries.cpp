/*
 * Guards what reaches the input cells of a plan table, at two points. refusesEntry judges typed
 * text before the grid stores it, while writeCells lets a command write first and then judges the
 * cells whose entry changed. Both rely on CellEntryRule, and refusalMessage turns its refusal into
 * the message shown. A command write that fails is rolled back from a clip taken beforehand; one
 * that passes goes on to keepInputFormats and widenForFigures.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/CellEntryRule.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/Clip.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <vector>

// What reaches the table's input cells: the one check of a typed entry and of what a command writes.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::Clip;
using platform::sheet::Value;

namespace WXN8_Workbook {

namespace {

/** The sheet's used cells, from A1. */
Area usedCells(const Book& book, int sheet)
{
    // The lower bound of 1 keeps the area at one cell or more, so writeCells has a valid block to
    // copy and index even when nothing is used.
    return Area::range(1, 1, qMax(1, book.lastUsedRow(sheet)), qMax(1, book.lastUsedColumn(sheet)));
}

} // namespace

bool Spreadsheet::isPlanTable() const
{
    // No current table also gives false, and writeCells then runs the write without any check.
    return m_currentTable && !m_currentTable->IsUserDefined && !m_useBuilder;
}

// True tells the caller that the entry is refused and that sayRefusal already has the message.
bool Spreadsheet::refusesEntry(QString& entry)
{
    // The cell the grid writes: the active cell of its view.
    const int sheet = m_gridView->CurrentSheet();
    const CellEntryRule rule = CellEntryRule::of(
        m_gridView->book(), sheet, m_gridView->ActiveRow(), m_gridView->ActiveCol(), isPlanTable(), m_currencySymbol);
    const std::optional<CellEntryRule::Refusal> refusal = rule.readTyped(entry, m_gridView->book(), sheet);
    if (!refusal)
        return false;
    sayRefusal(refusalMessage(*refusal));
    return true;
}

EditorMessage Spreadsheet::refusalMessage(const CellEntryRule::Refusal& refusal) const
{
    EditorMessage message;
    message.id = refusal.id;
    message.title = refusal.title;
    message.prompt = refusal.prompt;
    LookupMessage(refusal.id, message.title, message.prompt);
    // The placeholders are filled after the lookup, so a prompt that LookupMessage puts in place
    // of the rule's own gets them too.
    message.prompt.replace(u"#text#"_s, refusal.text).replace(u"#function#"_s, refusal.function);
    message.icon = EditorMessage::Icon::Warning;
    message.owner = m_ownerForm ? m_ownerForm.data() : window();
    return message;
}

// Returns true when the write stands and false when the sheet was put back. The write itself runs
// exactly once either way.
bool Spreadsheet::writeCells(const std::function<void()>& write)
{
    if (!isPlanTable()) {
        write();
        return true;
    }
    Book& book = m_gridView->book();
    const int sheet = m_gridView->CurrentSheet();
    const Area before = usedCells(book, sheet);
    const Clip kept = book.copy(sheet, before);
    // Entries lie row by row from A1: a cell's index is (row - 1) * columns + (col - 1), so with 4
    // columns B3 is at 2 * 4 + 1 = 9.
    std::vector<QString> entries;
    entries.reserve(size_t(before.rows()) * size_t(before.columns()));
    for (int row = before.row1; row <= before.row2; ++row) {
        for (int col = before.col1; col <= before.col2; ++col)
            entries.push_back(book.entry(sheet, row, col));
    }
    write();
    book.recalc();
    const Area now = usedCells(book, sheet);
    // The larger of both extents is compared, so cells the write emptied are seen as well as cells
    // it added: 10 x 4 before and 12 x 3 now gives 12 x 4.
    const Area written = Area::range(1, 1, qMax(before.row2, now.row2), qMax(before.col2, now.col2));
    std::optional<CellEntryRule::Refusal> refusal;
    bool locked = false;
    bool read = false;
    for (int row = 1; row <= written.row2 && !refusal && !locked; ++row) {
        for (int col = 1; col <= written.col2 && !refusal && !locked; ++col) {
            // A cell outside the earlier area counts as empty before the write. Unchanged entries
            // are passed over, so older content cannot make this command fail.
            const bool known = row <= before.row2 && col <= before.col2;
            const QString entry = book.entry(sheet, row, col);
            if (entry == (known ? entries[size_t(row - 1) * size_t(before.columns()) + size_t(col - 1)] : QString()))
                continue;
            // What the cell was decides what it takes: a paste may have brought another cell's format with it.
            const Clip::Entry& old = known ? kept.at(row - 1, col - 1) : Clip::Entry();
            const platform::sheet::CellFormat format = old.hasCell ? old.format : platform::sheet::CellFormat();
            if (format.locked) {
                locked = true;
                break;
            }
            // Everything the rule looks at in the surroundings comes from the clip: the text in
            // the row's first column and the neighbours' formats are those from before the write.
            // The clip counts from 0, hence the - 1.
            CellEntryRule rule(format, old.value, kept.at(row - 1, 0).value.toText(), true, m_currencySymbol, [&] {
                return CellEntryRule::neighboursTake(before.row2, before.col2, row, col, [&](int r, int c) {
                    const Clip::Entry& cell = kept.at(r - 1, c - 1);
                    return cell.hasCell ? cell.format : platform::sheet::CellFormat();
                });
            });
            rule.setAtLeastZero(CellEntryRule::atLeastZeroOf(book, sheet, row, col));
            Value value = book.value(sheet, row, col);
            const QString formula = book.formula(sheet, row, col);
            refusal = rule.readStored(
                value, formula, formula.isEmpty() ? QStringList() : book.unknownFunctions(sheet, row, col));
            // A value that differs from the cell's after readStored is stored in its place. Cells
            // with a formula are left out, since a plain value would replace the formula.
            if (!refusal && formula.isEmpty() && !(value == book.value(sheet, row, col))) {
                book.setValue(sheet, row, col, value);
                read = true;
            }
        }
    }
    if (!refusal && !locked) {
        keepInputFormats(kept, sheet);
        if (read)
            book.recalc();
        widenForFigures();
        return true;
    }
    // Put the sheet back as it was, and say why once the event under way is over.
    book.paste(kept, sheet, before.row1, before.col1, Book::PasteKind::All);
    // The clip covers only the earlier area, so what the write added outside it is cleared in two
    // strips. From 10 x 4 to 12 x 6 these are A11:F12 and then E1:F10.
    if (written.row2 > before.row2)
        book.clear(sheet, Area::range(before.row2 + 1, 1, written.row2, written.col2));
    if (written.col2 > before.col2)
        book.clear(sheet, Area::range(1, before.col2 + 1, before.row2, written.col2));
    book.recalc();
    m_grid->Repaint();
    if (locked) {
        QString title = u"Table command not allowed"_s;
        QString prompt = u"There are protected cells in your current selection that prevents this table command from "
                         u"taking place."_s;
        sayRefusal(refusalMessage({u"err_protectedcells"_s, title, prompt, QString(), QString()}));
    } else {
        sayRefusal(refusalMessage(*refusal));
    }
    return false;
}

void Spreadsheet::keepInputFormats(const Clip& kept, int sheet)
{
    // An input cell keeps what it takes: a number format of another kind that a write brought goes back to its own.
    Book& book = m_gridView->book();
    // An entry's offset counts row by row within the clip: with 4 columns and a clip from A1,
    // offset 9 is row 1 + 2 and column 1 + 1, that is B3.
    for (const auto& [offset, old] : kept.entries) {
        if (old.format.locked)
            continue;
        const int row = kept.row + int(offset / size_t(kept.columns));
        const int col = kept.col + int(offset % size_t(kept.columns));
        const QString now = book.format(sheet, row, col).numberFormat;
        // Only the kind of format is compared, so a new format that shownBy puts in the same kind
        // stays.
        if (CellEntryRule::shownBy(now) == CellEntryRule::shownBy(old.format.numberFormat))
            continue;
        platform::sheet::FormatChange change;
        change.setNumberFormat(old.format.numberFormat);
        book.applyFormat(sheet, {Area::cell(row, col)}, change);
    }
}

void Spreadsheet::widenForFigures()
{
    // Widths that fit the figures are the view's affair: they change nothing the plan holds.
    Book& book = m_gridView->book();
    const bool modified = book.isModified();
    // A failure to widen is dropped, so that the modified flag is still put back and the accepted
    // write still counts as done.
    try {
        widenTablesForNumbers();
    } catch (const std::exception&) {
    }
    book.setModified(modified);
    m_grid->Repaint();
}

} // namespace WXN8_Workbook
