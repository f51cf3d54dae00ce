#pragma once

#include "platform/sheet/CellFormat.h"
#include "platform/sheet/Value.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::sheet {

class BookData;
class Formula;

/** A copied block of cells: contents, formulas and formats, with the place it came from. */
struct Clip
{
    struct Entry
    {
        Value value;
        std::shared_ptr<const Formula> formula;
        CellFormat format;
        bool hasCell = false;
    };

    const BookData* source = nullptr; // only compared, never read after the copy
    int sourceSheet = -1;             // sheet id in the source book
    int row = 0;
    int col = 0;
    int rows = 0;
    int columns = 0;
    /** The copied cells only, each with its offset row * columns + column, in ascending order. */
    std::vector<std::pair<size_t, Entry>> entries;
    /** Names the copied formulas use: id in the source book, text, sheet-qualified reference. */
    struct Name
    {
        int id;
        QString text;
        QString refersTo;
    };
    std::vector<Name> names;
    /** Sheet ids and names of the source book, to map references on a paste into another book. */
    std::vector<std::pair<int, QString>> sheetNames;

    bool isEmpty() const { return rows == 0; }
    /** The entry at a place of the block; one without a cell where nothing was copied. */
    const Entry& at(int r, int c) const
    {
        static const Entry none;
        const size_t offset = size_t(r) * size_t(columns) + size_t(c);
        const auto it = std::lower_bound(entries.begin(), entries.end(), offset,
            [](const std::pair<size_t, Entry>& e, size_t o) { return e.first < o; });
        return it != entries.end() && it->first == offset ? it->second : none;
    }
};

} // namespace platform::sheet
