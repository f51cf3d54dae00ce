/*
 * Converts a view's row heights and column widths to pixels and lays the shown rows and columns
 * out as lists of Span. rowPixels and columnPixels give 0 for a hidden or zero-sized line, and the
 * list builders leave such lines out, so each Span they return has a positive size. rows and
 * columns put the frozen block first and carry on from its end with the scrolled part.
 */
#include "platform/sheet/grid/GridGeometry.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include <QtGui/QFontMetrics>

#include <algorithm>

namespace platform::sheet::grid {

namespace {
constexpr int kCellMargin = 5;
}

// The sheet number is taken once, so an instance keeps measuring the sheet that was current when
// it was built. The digit width is held at 1 or more because widthUnits and fittingUnits divide by
// it.
GridGeometry::GridGeometry(const View& view, const QFont& defaultFont)
    : m_view(view)
    , m_book(view.book())
    , m_sheet(view.CurrentSheet())
    , m_digitWidth(qMax(1, QFontMetrics(defaultFont).horizontalAdvance(u'0')))
{
}

int GridGeometry::rowPixels(int row) const
{
    if (m_book.isRowHidden(m_sheet, row))
        return 0;
    return pixelsFromTwips(m_book.rowHeight(m_sheet, row));
}

int GridGeometry::columnPixels(int col) const
{
    if (m_book.isColumnHidden(m_sheet, col))
        return 0;
    const int width = m_book.columnWidth(m_sheet, col);
    // Adding 128 before the division rounds to the nearest pixel: 2048 units with a 7 pixel digit
    // give 56, and 61 with the margin.
    return width <= 0 ? 0 : (width * m_digitWidth + 128) / 256 + kCellMargin;
}

int GridGeometry::widthUnits(int pixels) const
{
    return pixels <= 0 ? 0 : qMax(0, (pixels - kCellMargin) * 256 / m_digitWidth);
}

// Adding m_digitWidth - 1 rounds the division up: 61 pixels with a 7 pixel digit need 2030 units,
// since 2029 come out at 60.
int GridGeometry::fittingUnits(int pixels) const
{
    // columnPixels rounds units * digit / 256 to the nearest pixel.
    return pixels <= kCellMargin ? 0 : ((pixels - kCellMargin) * 256 - 128 + m_digitWidth - 1) / m_digitWidth;
}

std::vector<Span> GridGeometry::rowsFrom(int first, int height, int pos) const
{
    std::vector<Span> spans;
    // The test is on the start position, so the last span may reach past height and be shown in
    // part.
    for (int row = first; row <= m_view.MaxRow() && pos < height; ++row) {
        const int size = rowPixels(row);
        if (size > 0) {
            spans.push_back({row, pos, size});
            pos += size;
        }
    }
    return spans;
}

std::vector<Span> GridGeometry::columnsFrom(int first, int width, int pos) const
{
    std::vector<Span> spans;
    for (int col = first; col <= m_view.MaxCol() && pos < width; ++col) {
        const int size = columnPixels(col);
        if (size > 0) {
            spans.push_back({col, pos, size});
            pos += size;
        }
    }
    return spans;
}

int GridGeometry::frozenHeight() const
{
    int height = 0;
    for (int row = 1; row <= m_view.FixedRows(); ++row)
        height += rowPixels(row);
    return height;
}

int GridGeometry::frozenWidth() const
{
    int width = 0;
    for (int col = 1; col <= m_view.FixedCols(); ++col)
        width += columnPixels(col);
    return width;
}

std::vector<Span> GridGeometry::rows(int height) const
{
    const int fixed = qMin(m_view.FixedRows(), m_view.MaxRow());
    std::vector<Span> spans = rowsFrom(1, qMin(height, frozenHeight()));
    spans.erase(std::remove_if(spans.begin(), spans.end(), [fixed](const Span& s) { return s.index > fixed; }),
        spans.end());
    const int pos = spans.empty() ? 0 : spans.back().pos + spans.back().size;
    // Starting past the frozen rows keeps a row from being listed twice: with 2 frozen rows and a
    // top row of 1, the rest starts at row 3.
    const std::vector<Span> rest = rowsFrom(qMax(m_view.TopRow(), fixed + 1), height, pos);
    spans.insert(spans.end(), rest.begin(), rest.end());
    return spans;
}

std::vector<Span> GridGeometry::columns(int width) const
{
    const int fixed = qMin(m_view.FixedCols(), m_view.MaxCol());
    std::vector<Span> spans = columnsFrom(1, qMin(width, frozenWidth()));
    spans.erase(std::remove_if(spans.begin(), spans.end(), [fixed](const Span& s) { return s.index > fixed; }),
        spans.end());
    const int pos = spans.empty() ? 0 : spans.back().pos + spans.back().size;
    const std::vector<Span> rest = columnsFrom(qMax(m_view.LeftCol(), fixed + 1), width, pos);
    spans.insert(spans.end(), rest.begin(), rest.end());
    return spans;
}

QFont cellFont(const QString& name, double pointSize, bool bold, bool italic, bool underline)
{
    QFont font(name);
    // At 96 dots an inch 10 points make 13 pixels. Qt needs a pixel size above 0, hence the lower
    // bound.
    font.setPixelSize(qMax(1, qRound(pointSize * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace platform::sheet::grid
