#pragma once

#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/NumberFormat.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtGui/QColor>

#include <vector>

class QPainter;

namespace platform::sheet {
class Book;
class Value;
struct CellFormat;
}

namespace platform::sheet::grid {

/** Draws cells of one sheet as their formats say: patterns, grid lines, texts, borders. */
class GridPainter
{
public:
    GridPainter(const Book& book, int sheet, const QLocale& locale = QLocale());

    /** Paints the cells of rows x columns, spans placed from origin, clipped to their union. */
    void paintCells(QPainter& painter, const std::vector<Span>& rows, const std::vector<Span>& columns,
        const QPoint& origin, bool gridLines) const;
    /** The cell's shown text and the colour its number format gives (invalid when none). */
    QString shownText(int row, int col, QColor* color = nullptr) const;
    QString shownText(const Value& value, const CellFormat& format, QColor* color = nullptr) const;
    /** The font of a cell format, the book's default font filling the gaps. */
    QFont fontOf(const CellFormat& format) const;
    /** The pixels across that a cell needs to show its text whole, its margins included; 0 when it shows none. */
    int neededWidth(int row, int col) const;

    static QColor colorOf(quint32 bgr);

private:
    const NumberFormat& numberFormat(const QString& code) const;

    const Book& m_book;
    int m_sheet;
    QLocale m_locale;
    mutable QHash<QString, NumberFormat> m_formats;
    mutable QHash<QString, QFont> m_fonts;
};

} // namespace platform::sheet::grid
