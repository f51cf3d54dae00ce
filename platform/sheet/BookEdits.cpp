/*
 * Edits the structure and contents of a sheet: inserting, deleting and swapping rows or columns,
 * copying and pasting blocks, filling and sorting. A structural edit has two halves that must both
 * run, one moving the stored cells and one correcting each formula, name and print area that
 * points at the sheet. The column vectors hold cell ids counted from 1, with 0 for an empty place,
 * and each cell record repeats its own row and column, so both sides must change together. Fill
 * and sort are built on copy and paste, and get their shifted formulas from there.
 */
#include "platform/sheet/Book.h"

#include "platform/sheet/BookData.h"
#include "platform/sheet/Evaluator.h"
#include "platform/sheet/SheetError.h"

#include <algorithm>
#include <numeric>

namespace platform::sheet {

namespace {

// Moves one side of an area for rows (or columns) inserted or deleted at `at`.
void adjustArea(Area& area, bool rows, int at, int count, bool insert)
{
    // An area that is already invalid stays as it is, so a lost reference cannot come back to life
    // through a later edit.
    if (!area.isValid())
        return;
    // Whole columns span all rows, so a change of rows leaves them alone, and the same goes for
    // whole rows when columns change.
    if ((rows && area.kind == Area::Kind::Columns) || (!rows && area.kind == Area::Kind::Rows))
        return;
    // Binding lo and hi to one axis lets the arithmetic below serve rows and columns alike.
    int& lo = rows ? area.row1 : area.col1;
    int& hi = rows ? area.row2 : area.col2;
    const int max = rows ? kMaxRow : kMaxColumn;
    if (insert) {
        // An insert exactly at the first row pushes the whole area down; one further in stretches
        // it. With two rows inserted, rows 3 to 5 become 5 to 7 for at = 3, become 3 to 7 for at =
        // 4, and stay for at = 6.
        if (lo >= at) {
            lo += count;
            hi += count;
        } else if (hi >= at) {
            hi += count; // inserted strictly inside: the range grows
        }
        // Only an area whose start has left the sheet is lost; one that merely reaches over the
        // edge is cut to the last row or column.
        if (lo > max)
            area.flags |= Area::Invalid;
        hi = qMin(hi, max);
        return;
    }
    const int last = at + count - 1;
    // An area wholly inside the deleted span has nothing left to point at. This must be settled
    // first, because the formulas below would give it an end before its start.
    if (lo >= at && hi <= last) {
        area.flags |= Area::Invalid;
        return;
    }
    // A bound inside the deleted span snaps to the nearest survivor: the start to the first row
    // after the span, which slides up to at, and the end to at - 1. Deleting rows 2 to 4 turns 3
    // to 8 into 2 to 5; deleting rows 7 and 8 turns it into 3 to 6.
    const int newLo = lo < at ? lo : (lo > last ? lo - count : at);
    const int newHi = hi < at ? hi : (hi > last ? hi - count : at - 1);
    lo = newLo;
    hi = newHi;
}

// Shifts the relative parts of an area by a copy distance; #REF! when it leaves the sheet.
void rebaseArea(Area& area, int dr, int dc)
{
    if (!area.isValid())
        return;
    // Row numbers mean nothing to an area of whole columns, so only its columns move; for whole
    // rows it is the other way round.
    if (area.kind != Area::Kind::Columns) {
        if (!(area.flags & Area::AbsRow1))
            area.row1 += dr;
        if (!(area.flags & Area::AbsRow2))
            area.row2 += dr;
    }
    if (area.kind != Area::Kind::Rows) {
        if (!(area.flags & Area::AbsCol1))
            area.col1 += dc;
        if (!(area.flags & Area::AbsCol2))
            area.col2 += dc;
    }
    // Bounds can cross when just one of them is absolute: with row 5 fixed and row 7 relative, a
    // move up by three gives 5 to 4, which counts as lost.
    if (area.row1 < 1 || area.col1 < 1 || area.row2 > kMaxRow || area.col2 > kMaxColumn || area.row1 > area.row2
        || area.col1 > area.col2)
        area.flags |= Area::Invalid;
}

// Renumbers the keys through where, which answers 0 for an entry to be dropped. A second map is
// filled because keys changed in place could land on ones not yet visited.
template <typename F>
void shiftMapKeys(std::map<int, int>& map, F&& where)
{
    std::map<int, int> result;
    for (const auto& [key, value] : map) {
        const int to = where(key);
        if (to > 0)
            result[to] = value;
    }
    map.swap(result);
}

// The counterpart of shiftMapKeys for plain sets, with the same meaning of 0.
template <typename F>
void shiftSetKeys(std::set<int>& set, F&& where)
{
    std::set<int> result;
    for (int key : set) {
        const int to = where(key);
        if (to > 0)
            result.insert(to);
    }
    set.swap(result);
}

} // namespace

// Takes the sheet's id, not its position in the book. Cells of the whole book are walked, since a
// formula on any sheet can point at the changed one.
void Book::adjustReferences(int sheetId, bool rows, int at, int count, bool insert)
{
    for (Cell& cell : d->cells) {
        if (!cell.used || !cell.formula)
            continue;
        for (Area& area : cell.formula->areas()) {
            // A negative sheet in a formula's area means the sheet the formula itself stands on.
            const int target = area.sheet < 0 ? cell.sheet : area.sheet;
            if (target == sheetId)
                adjustArea(area, rows, at, count, insert);
        }
    }
    for (NameEntry& name : d->names) {
        for (Area& area : name.areas) {
            // A name has no home cell to fall back on, so only an area that states this sheet is
            // adjusted.
            if (area.sheet == sheetId)
                adjustArea(area, rows, at, count, insert);
        }
    }
    if (Sheet* sheet = d->sheetById(sheetId)) {
        for (Area& area : sheet->printArea)
            adjustArea(area, rows, at, count, insert);
    }
}

// Moves the stored cells, sizes and hidden marks of one sheet, without touching references.
// Callers check the span first; on an insert they also make sure that no cell would be pushed off
// the end.
void Book::moveCells(Sheet& sheet, bool rows, int at, int count, bool insert)
{
    const int max = rows ? kMaxRow : kMaxColumn;
    // Gives the new index of a row or column, or 0 if it disappears. Inserting two at 3 sends 3 to
    // 5 and leaves 2; deleting two at 3 drops 3 and 4 and sends 5 to 3.
    auto where = [&](int index) {
        if (insert)
            return index >= at ? (index + count <= max ? index + count : 0) : index;
        if (index < at)
            return index;
        return index >= at + count ? index - count : 0;
    };
    if (rows) {
        for (int c = 1; c <= int(sheet.columns.size()); ++c) {
            auto& column = sheet.columns[c - 1];
            // A column that ends before the edit has nothing to move, and must be skipped because
            // begin() + (at - 1) could lie beyond its end.
            if (int(column.size()) < at)
                continue;
            if (insert) {
                column.insert(column.begin() + (at - 1), count, 0);
                if (int(column.size()) > kMaxRow)
                    column.resize(kMaxRow);
            } else {
                // Cells are removed by their old position, so this has to come before the erase
                // shifts the ids beneath them.
                for (int r = at; r < at + count && r <= int(column.size()); ++r)
                    d->removeCell(sheet, r, c);
                // The column may end inside the deleted span, hence the clamp on the end of the
                // erased part.
                column.erase(column.begin() + (at - 1), column.begin() + qMin(int(column.size()), at - 1 + count));
            }
            // Each cell from the edit onwards takes its row from the slot it now occupies. Ids
            // count from 1, so the record is at id - 1.
            for (int r = at; r <= int(column.size()); ++r) {
                if (column[r - 1] != 0)
                    d->cells[column[r - 1] - 1].row = r;
            }
        }
        shiftMapKeys(sheet.rowHeights, where);
        shiftSetKeys(sheet.hiddenRows, where);
    } else {
        // The test covers the stored cells alone: widths and hidden marks can exist beyond the
        // last stored column and are shifted in any case.
        if (int(sheet.columns.size()) >= at) {
            if (insert) {
                sheet.columns.insert(sheet.columns.begin() + (at - 1), count, {});
                if (int(sheet.columns.size()) > kMaxColumn)
                    sheet.columns.resize(kMaxColumn);
            } else {
                // Every cell of the doomed columns is removed before the vectors holding the ids
                // are erased.
                for (int c = at; c < at + count && c <= int(sheet.columns.size()); ++c) {
                    for (int r = 1; r <= int(sheet.columns[c - 1].size()); ++r)
                        d->removeCell(sheet, r, c);
                }
                sheet.columns.erase(sheet.columns.begin() + (at - 1),
                    sheet.columns.begin() + qMin(int(sheet.columns.size()), at - 1 + count));
            }
            for (int c = at; c <= int(sheet.columns.size()); ++c) {
                for (qint32 id : sheet.columns[c - 1]) {
                    if (id != 0)
                        d->cells[id - 1].col = c;
                }
            }
        }
        shiftMapKeys(sheet.columnWidths, where);
        shiftSetKeys(sheet.hiddenColumns, where);
    }
    d->invalidateGraph();
}

namespace {

void checkSpan(int at, int count, int max)
{
    // The sum is taken in 64 bits, as at + count could overflow an int. The last row or column
    // itself is still allowed: at + count - 1 may equal max.
    if (count < 1 || at < 1 || qint64(at) + count - 1 > max)
        throw SheetError(SheetError::Kind::OutOfRange, QStringLiteral("Rows or columns out of range"));
}

} // namespace

void Book::insertRows(int sheet, int row, int count)
{
    checkSpan(row, count, kMaxRow);
    Sheet* s = sheetAt(sheet);
    for (const auto& column : s->columns) {
        // Looks for cells in the last count rows, which the insert would push out. checkSpan has
        // ensured that row is at most kMaxRow - count + 1, so all of these rows do move. The check
        // comes before any change, so a refused insert leaves the sheet as it was.
        for (int r = kMaxRow - count + 1; r <= int(column.size()); ++r) {
            if (column[r - 1] != 0)
                throw SheetError(SheetError::Kind::OutOfRange, QStringLiteral("Cells would move off the sheet"));
        }
    }
    adjustReferences(s->id, true, row, count, true);
    moveCells(*s, true, row, count, true);
}

void Book::deleteRows(int sheet, int row, int count)
{
    checkSpan(row, count, kMaxRow);
    Sheet* s = sheetAt(sheet);
    // The cells go first here, whereas an insert adjusts references first. Either way both calls
    // must get the same span, or formulas and cells drift apart.
    moveCells(*s, true, row, count, false);
    adjustReferences(s->id, true, row, count, false);
}

void Book::insertColumns(int sheet, int col, int count)
{
    checkSpan(col, count, kMaxColumn);
    Sheet* s = sheetAt(sheet);
    // The same test as for rows: a used cell in the last count columns stops the insert before
    // anything has changed.
    for (int c = kMaxColumn - count + 1; c <= int(s->columns.size()); ++c) {
        for (qint32 id : s->columns[c - 1]) {
            if (id != 0)
                throw SheetError(SheetError::Kind::OutOfRange, QStringLiteral("Cells would move off the sheet"));
        }
    }
    adjustReferences(s->id, false, col, count, true);
    moveCells(*s, false, col, count, true);
}

void Book::deleteColumns(int sheet, int col, int count)
{
    checkSpan(col, count, kMaxColumn);
    Sheet* s = sheetAt(sheet);
    moveCells(*s, false, col, count, false);
    adjustReferences(s->id, false, col, count, false);
}

void Book::swapRows(int sheet, int row1, int row2)
{
    checkSpan(row1, 1, kMaxRow);
    checkSpan(row2, 1, kMaxRow);
    if (row1 == row2)
        return;
    Sheet* s = sheetAt(sheet);
    // Maps each of the two rows to the other and leaves the rest alone. No two rows share a
    // target, so the key shifts below lose nothing.
    const auto other = [&](int row) { return row == row1 ? row2 : (row == row2 ? row1 : row); };
    // Ranges over more rows keep their bounds: they hold both rows or neither.
    const auto follow = [&](Area& area, int target) {
        // A reference to a single row goes along with that row's contents: after swapping 2 and 5,
        // one to row 2 points at row 5.
        if (target == s->id && area.isValid() && area.kind != Area::Kind::Columns && area.row1 == area.row2)
            area.row1 = area.row2 = other(area.row1);
    };
    for (Cell& cell : d->cells) {
        if (!cell.used || !cell.formula)
            continue;
        for (Area& area : cell.formula->areas())
            follow(area, area.sheet < 0 ? cell.sheet : area.sheet);
    }
    for (NameEntry& name : d->names) {
        for (Area& area : name.areas)
            follow(area, area.sheet);
    }
    for (Area& area : s->printArea)
        follow(area, area.sheet);
    const int low = qMin(row1, row2);
    const int high = qMax(row1, row2);
    for (auto& column : s->columns) {
        // A column shorter than the upper row holds neither of the two, so there is nothing to
        // exchange.
        if (int(column.size()) < low)
            continue;
        // If only the upper row is stored, the column is padded with empty slots so that the lower
        // one exists for the swap.
        if (int(column.size()) < high)
            column.resize(size_t(high), 0);
        std::swap(column[size_t(low - 1)], column[size_t(high - 1)]);
        for (const int r : {low, high}) {
            if (column[size_t(r - 1)] != 0)
                d->cells[size_t(column[size_t(r - 1)] - 1)].row = r;
        }
    }
    shiftMapKeys(s->rowHeights, other);
    shiftSetKeys(s->hiddenRows, other);
    d->invalidateGraph();
}

Clip Book::copy(int sheet, const Area& area) const
{
    const Sheet* s = sheetAt(sheet);
    Clip clip;
    clip.source = d.get();
    clip.sourceSheet = s->id;
    clip.row = area.row1;
    clip.col = area.col1;
    // Whole rows or columns are cut down to the used part of the sheet.
    const int lastRow = area.kind == Area::Kind::Columns ? qMax(lastUsedRow(sheet), area.row1) : area.row2;
    // Taking the larger of last used and first index keeps the block at least one row and column
    // in size, even on an empty sheet.
    const int lastCol = area.kind == Area::Kind::Rows ? qMax(lastUsedColumn(sheet), area.col1) : area.col2;
    clip.rows = lastRow - area.row1 + 1;
    clip.columns = lastCol - area.col1 + 1;
    // Only used cells are visited and kept, so a block over a nearly empty sheet stays small.
    std::vector<int> nameIds;
    const int usedCols = qMin(lastCol, int(s->columns.size()));
    for (int c = area.col1; c <= usedCols; ++c) {
        const auto& column = s->columns[c - 1];
        const int usedRows = qMin(lastRow, int(column.size()));
        for (int r = area.row1; r <= usedRows; ++r) {
            if (column[r - 1] == 0)
                continue;
            const Cell& cell = d->cells[column[r - 1] - 1];
            Clip::Entry entry;
            entry.hasCell = true;
            entry.value = cell.value;
            // The format is stored by value, not by its index, because the index has a meaning
            // only in this book.
            entry.format = d->formats[cell.format];
            if (cell.formula)
                entry.formula = cell.formula->clone();
            // The offset counts row by row: in a block three columns wide, the third cell of the
            // second row gets 1 * 3 + 2 = 5.
            clip.entries.emplace_back(size_t(r - area.row1) * size_t(clip.columns) + size_t(c - area.col1),
                                      std::move(entry));
        }
    }
    // The walk above went column by column, but Clip::at does a binary search and needs the
    // offsets ascending.
    std::sort(clip.entries.begin(), clip.entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [offset, entry] : clip.entries) {
        if (!entry.formula)
            continue;
        for (int nameId : entry.formula->nameIds()) {
            if (std::find(nameIds.begin(), nameIds.end(), nameId) == nameIds.end())
                nameIds.push_back(nameId);
        }
    }
    // Three cases are told apart for paste: an undefined name gets a null string, a defined one
    // without areas gets #REF!, and the rest get their reference written out.
    for (int nameId : nameIds) {
        const NameEntry& name = d->names[nameId];
        clip.names.push_back({nameId, name.text,
            name.defined ? (name.areas.empty() ? QStringLiteral("#REF!") : referenceListText(name.areas, *d, true))
                         : QString()});
    }
    for (const auto& sheetPtr : d->sheets)
        clip.sheetNames.emplace_back(sheetPtr->id, sheetPtr->name);
    return clip;
}

void Book::paste(const Clip& clip, int sheet, int row, int col, PasteKind kind)
{
    if (clip.isEmpty())
        return;
    Sheet* s = sheetAt(sheet);
    // Checked before the first write, so a block that does not fit changes nothing.
    if (row < 1 || col < 1 || row + clip.rows - 1 > kMaxRow || col + clip.columns - 1 > kMaxColumn)
        throw SheetError(SheetError::Kind::OutOfRange, QStringLiteral("Paste area leaves the sheet"));
    // Every relative reference in the block moves by this one distance, whichever cell it sits in.
    const int dr = row - clip.row;
    const int dc = col - clip.col;
    const bool otherBook = clip.source != d.get();

    // From another book, sheets map by name and used names come along; a name that already exists here
    // gets a numbered copy ("Name_2") so the pasted formulas keep their meaning.
    std::vector<std::pair<int, int>> sheetMap;
    // Both maps pair an id of the source book with one of this book. They stay empty for values
    // and formats, which bring no formulas.
    std::vector<std::pair<int, int>> nameMap;
    if (otherBook && kind != PasteKind::Values && kind != PasteKind::Formats) {
        for (const auto& [id, name] : clip.sheetNames)
            sheetMap.emplace_back(id, d->sheetIdByName(name));
        for (const Clip::Name& name : clip.names) {
            // An empty reference marks a name that was undefined in the source, so just its id is
            // looked up here and nothing gets defined.
            if (name.refersTo.isEmpty()) {
                nameMap.emplace_back(name.id, d->nameId(name.text));
                continue;
            }
            QString target = name.text;
            for (int n = 2; hasName(target); ++n)
                target = name.text + u'_' + QString::number(n);
            try {
                defineName(target, name.refersTo);
            } catch (const SheetError&) {
                // Its sheet is not in this book: the name stays, pointing nowhere.
                const int id = d->nameId(target);
                // The order list takes the id only if the name was not defined before, which
                // avoids a double entry.
                if (!d->names[id].defined)
                    d->nameOrder.push_back(id);
                d->names[id].text = target;
                d->names[id].defined = true;
                d->names[id].areas = {Area{}};
                d->names[id].areas.front().flags |= Area::Invalid;
            }
            nameMap.emplace_back(name.id, d->findName(target));
        }
    }

    for (int r = 0; r < clip.rows; ++r) {
        for (int c = 0; c < clip.columns; ++c) {
            const Clip::Entry& entry = clip.at(r, c);
            const int tr = row + r;
            const int tc = col + c;
            // Empty places of the block overwrite too: a cell already standing there is cleared,
            // to the extent the paste kind covers. Places without a cell are left untouched.
            if (!entry.hasCell) {
                if (s->cellId(tr, tc) >= 0)
                    clear(sheet, Area::cell(tr, tc), kind == PasteKind::Formats ? PasteKind::Formats
                            : kind == PasteKind::All                            ? PasteKind::All
                                                                                : PasteKind::Formulas);
                continue;
            }
            if (kind == PasteKind::All || kind == PasteKind::Formats)
                setFormat(sheet, Area::cell(tr, tc), entry.format);
            if (kind == PasteKind::Formats)
                continue;
            if (kind == PasteKind::Values || !entry.formula) {
                setValue(sheet, tr, tc, entry.value);
                continue;
            }
            // The clip keeps its own formula, so one clip can be pasted many times, each time
            // shifted from the original position.
            auto formula = entry.formula->clone();
            for (Area& area : formula->areas()) {
                rebaseArea(area, dr, dc);
                // An area without a sheet of its own follows the cell to its new sheet. A stated
                // sheet is looked up by its source id, and becomes invalid if this book has none
                // of that name.
                if (otherBook && area.sheet >= 0) {
                    const auto it = std::find_if(
                        sheetMap.begin(), sheetMap.end(), [&](const auto& m) { return m.first == area.sheet; });
                    area.sheet = it == sheetMap.end() ? -1 : it->second;
                    if (area.sheet < 0)
                        area.flags |= Area::Invalid;
                }
            }
            if (otherBook) {
                // Rewrite name ids of the source book into this book's, in one pass.
                std::vector<int> ids = formula->nameIds();
                for (int id : ids)
                    formula->renameName(id, -2 - id);
                for (int id : ids) {
                    const auto it = std::find_if(
                        nameMap.begin(), nameMap.end(), [&](const auto& m) { return m.first == id; });
                    formula->renameName(-2 - id, it == nameMap.end() ? d->nameId(QString()) : it->second);
                }
            }
            Cell& cell = d->cellAt(*s, tr, tc);
            cell.formula = std::move(formula);
            cell.value = entry.value;
            d->invalidateGraph();
            // markChanged gets the zero-based place in d->cells, one less than the id kept in the
            // columns.
            d->markChanged(int(&cell - d->cells.data()));
        }
    }
}

void Book::fillDown(int sheet, const Area& area)
{
    // The first row is copied once and pasted below itself, so each row is shifted from the
    // original: a relative reference to row 1 reads row 3 two rows down. An area of one row does
    // nothing.
    const Clip clip = copy(sheet, Area::range(area.row1, area.col1, area.row1, area.col2));
    for (int r = area.row1 + 1; r <= area.row2; ++r)
        paste(clip, sheet, r, area.col1);
}

void Book::fillRight(int sheet, const Area& area)
{
    // Works like fillDown, with the first column as the pattern and the shift running across.
    const Clip clip = copy(sheet, Area::range(area.row1, area.col1, area.row2, area.col1));
    for (int c = area.col1 + 1; c <= area.col2; ++c)
        paste(clip, sheet, area.row1, c);
}

// Each key is a sheet column number whose sign gives the direction, negative for descending; later
// keys decide only where earlier ones tie.
void Book::sortRows(int sheet, const Area& area, const std::vector<int>& keys)
{
    if (keys.empty() || keys.size() > 3)
        throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("Sort takes one to three keys"));
    for (int key : keys) {
        // Widened before qAbs because the smallest int has no positive counterpart. It is then
        // refused as outside the range, so the std::abs calls below never meet it.
        const qint64 column = qAbs(qint64(key));
        if (column == 0 || column < area.col1 || column > area.col2)
            throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("Sort key outside the range"));
    }
    const int count = area.rows();
    std::vector<Clip> rows;
    rows.reserve(count);
    // All rows are copied before the first paste, since the pastes overwrite rows that are still
    // needed further on.
    for (int r = area.row1; r <= area.row2; ++r) {
        Clip clip = copy(sheet, Area::range(r, area.col1, r, area.col2));
        rows.push_back(std::move(clip));
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    const int sheetId = sheetIdAt(sheet);
    // Sorts row offsets, not rows, and reads values from the sheet, which stays unchanged until
    // the order is final. Being stable, it leaves rows with equal keys in their former order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int key : keys) {
            const Value& va = d->valueAt(sheetId, area.row1 + a, std::abs(key));
            const Value& vb = d->valueAt(sheetId, area.row1 + b, std::abs(key));
            // Empty cells go last in either direction.
            if (va.isEmpty() != vb.isEmpty())
                return vb.isEmpty();
            const int c = compareValues(va, vb);
            if (c != 0)
                return key > 0 ? c < 0 : c > 0;
        }
        return false;
    });
    // Paste rebases the formulas by the distance each row travels. A row going from 5 to 2 takes
    // its relative references three rows up, and one to row 1 becomes invalid.
    for (int i = 0; i < count; ++i)
        paste(rows[order[i]], sheet, area.row1 + i, area.col1);
}

} // namespace platform::sheet
