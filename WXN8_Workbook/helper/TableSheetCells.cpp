// The cells a new table sheet prepares for typing, which a workbook file does not keep one by one.
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/FormatChange.h"

#include <vector>

namespace WXN8_Workbook::WorkbookHelper {

namespace {

using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::CellFormat;
using platform::sheet::FormatChange;

// The rows and columns a new table sheet prepares; the table editor shows at least as many.
constexpr int kPreparedExtent = 256;

const FormatChange& tableSheetFormat()
{
    static const FormatChange change = [] {
        FormatChange format;
        format.setLocked(false);
        format.setHidden(false);
        format.setFontName(QStringLiteral("Arial"));
        format.setFontSize(10);
        format.setBold(false);
        format.setItalic(false);
        format.setUnderline(false);
        format.setFontColor(0);
        return format;
    }();
    return change;
}

bool holdsNothing(const Book& book, int sheet, int row, int col)
{
    return book.value(sheet, row, col).isEmpty() && book.formula(sheet, row, col).isEmpty();
}

// The format with the book's default font spelt out: a file read back leaves out what equals the default.
CellFormat withBookFont(CellFormat format, const Book& book)
{
    if (format.fontName.isEmpty())
        format.fontName = book.defaultFontName();
    if (format.fontSize == 0)
        format.fontSize = book.defaultFontSize();
    return format;
}

} // namespace

void PrepareTableSheet(Book& book, int sheet)
{
    const CellFormat plain;
    std::vector<Area> areas;
    for (int col = 1; col <= kPreparedExtent; ++col) {
        int first = 0;
        for (int row = 1; row <= kPreparedExtent + 1; ++row) {
            const bool prepare =
                row <= kPreparedExtent && holdsNothing(book, sheet, row, col) && book.format(sheet, row, col) == plain;
            if (prepare && first == 0)
                first = row;
            if (!prepare && first != 0) {
                areas.push_back(Area::range(first, col, row - 1, col));
                first = 0;
            }
        }
    }
    if (!areas.empty())
        book.applyFormat(sheet, areas, tableSheetFormat());
}

bool IsPreparedCell(const Book& book, int sheet, int row, int col)
{
    static const CellFormat prepared = [] {
        CellFormat format;
        tableSheetFormat().applyTo(format);
        return format;
    }();
    return row <= kPreparedExtent && col <= kPreparedExtent && holdsNothing(book, sheet, row, col) &&
           withBookFont(book.format(sheet, row, col), book) == withBookFont(prepared, book);
}

} // namespace WXN8_Workbook::WorkbookHelper
