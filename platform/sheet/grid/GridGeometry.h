#pragma once

#include <QtGui/QFont>

#include <vector>

namespace platform::sheet {
class Book;
class View;
}

namespace platform::sheet::grid {

/** A shown row or column: its number, where it starts and its size, in pixels. */
struct Span
{
    int index;
    int pos;
    int size;
};

/**
 * Pixel sizes of rows and columns of a view's current sheet at 96 dots an inch: rows in twips / 15, columns in
 * 1/256 of the default font's digit width plus the cell margins. Hidden rows and columns take no room.
 */
class GridGeometry
{
public:
    GridGeometry(const View& view, const QFont& defaultFont);

    int rowPixels(int row) const;
    int columnPixels(int col) const;
    /** Column width units for a width in pixels. */
    int widthUnits(int pixels) const;
    /** The fewest column width units that give a column of at least that many pixels. */
    int fittingUnits(int pixels) const;
    int digitWidth() const { return m_digitWidth; }

    /** The rows shown from pos 0 over height: the frozen rows, then the rows from the view's top row. */
    std::vector<Span> rows(int height) const;
    std::vector<Span> columns(int width) const;
    /** Rows from first on, until height is filled or the usable area ends. */
    std::vector<Span> rowsFrom(int first, int height, int pos = 0) const;
    std::vector<Span> columnsFrom(int first, int width, int pos = 0) const;
    int frozenHeight() const;
    int frozenWidth() const;

    static int pixelsFromTwips(int twips) { return (twips + 7) / 15; }
    static int twipsFromPixels(int pixels) { return pixels * 15; }

private:
    const View& m_view;
    const Book& m_book;
    int m_sheet;
    int m_digitWidth;
};

/** The font a cell shows in, in pixels at 96 dots an inch. */
QFont cellFont(const QString& name, double pointSize, bool bold, bool italic, bool underline);

} // namespace platform::sheet::grid
