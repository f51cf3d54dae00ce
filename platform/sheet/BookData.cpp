/*
 * Keeps the storage behind a book: a pool of cells addressed by id, each sheet's index into that
 * pool, and tables that turn sheet and name text into ids. Creating or removing a cell clears
 * graphValid, while markChanged queues a cell id and leaves the graph alone.
 */
#include "platform/sheet/BookData.h"

namespace platform::sheet {

BookData::BookData()
    : clock([] { return QDateTime::currentDateTime(); })
{
    formats.emplace_back();
    // Format 0 has to exist from the start because a fresh Cell carries format 0.
    formatIds.insert(formats.front(), 0);
}

BookData::~BookData() = default;

int BookData::sheetIdByName(QStringView name) const
{
    for (const auto& sheet : sheets) {
        if (QStringView(sheet->name).compare(name, Qt::CaseInsensitive) == 0)
            return sheet->id;
    }
    return -1;
}

QString BookData::sheetNameById(int id) const
{
    const Sheet* sheet = sheetById(id);
    return sheet ? sheet->name : QString();
}

int BookData::nameId(QStringView name)
{
    const QString key = name.toString().toUpper();
    if (const auto it = nameIdsByKey.constFind(key); it != nameIdsByKey.cend())
        return it.value();
    const int id = int(names.size());
    // An unseen name gets an undefined entry, so it has an id before any definition. Ids are
    // positions in names, so erasing or reordering entries would break them.
    names.push_back(NameEntry{name.toString(), false, {}});
    nameIdsByKey.insert(key, id);
    return id;
}

QString BookData::nameText(int id) const
{
    return id >= 0 && id < int(names.size()) ? names[id].text : QString();
}

int BookData::findName(QStringView name) const
{
    return nameIdsByKey.value(name.toString().toUpper(), -1);
}

// Row and col must be at least 1. The returned reference may dangle once a later call creates
// another cell and cells reallocates.
Cell& BookData::cellAt(Sheet& sheet, int row, int col)
{
    if (int(sheet.columns.size()) < col)
        sheet.columns.resize(col);
    auto& column = sheet.columns[col - 1];
    if (int(column.size()) < row)
        column.resize(row, 0);
    if (column[row - 1] != 0)
        return cells[column[row - 1] - 1];
    int id = 0;
    if (!freeCells.empty()) {
        id = freeCells.back();
        freeCells.pop_back();
    } else {
        id = int(cells.size());
        cells.emplace_back();
    }
    Cell& cell = cells[id];
    cell = Cell{};
    cell.used = true;
    cell.sheet = sheet.id;
    cell.row = row;
    cell.col = col;
    // With id 0 at row 3, column 2, columns[1][2] becomes 1, since 0 means no cell.
    column[row - 1] = id + 1;
    // A new cell may fall inside a range some formula reads.
    graphValid = false;
    return cell;
}

void BookData::removeCell(Sheet& sheet, int row, int col)
{
    const int id = sheet.cellId(row, col);
    if (id < 0)
        return;
    sheet.columns[col - 1][row - 1] = 0;
    // The reset destroys the formula and clears used; the slot stays, so other ids remain valid.
    cells[id] = Cell{};
    freeCells.push_back(id);
    graphValid = false;
}

void BookData::markChanged(int cellId)
{
    // Repeated writes to one cell queue its id repeatedly.
    changed.push_back(cellId);
    modified = true;
}

void BookData::invalidateGraph()
{
    graphValid = false;
    modified = true;
}

} // namespace platform::sheet
