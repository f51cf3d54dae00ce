/*
 * Draws a block of cells of one sheet and works out the text, font and width a cell needs.
 * paintCells takes Span lists, reads the formats and values of the block once, then paints in
 * three passes: fills and grid lines, texts, borders. The order lets a text run on over its
 * neighbours' fills and puts the borders on top of both. Parsed number formats and fonts are
 * cached in the painter, so using one instance for many cells saves work.
 */
#include "platform/sheet/grid/GridPainter.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/CellFormat.h"

#include <QtGui/QPainter>

namespace platform::sheet::grid {

namespace {

const QColor kGridLineColor(0xD0, 0xD7, 0xE5);
constexpr int kTextMargin = 3;

// Pattern numbers start at 1, which is solid. Numbers past the 14 in the table are painted solid
// too; 0 means no fill and is sorted out by paintCells beforehand.
Qt::BrushStyle patternBrush(quint8 pattern)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::Dense4Pattern, Qt::Dense3Pattern,
        Qt::Dense5Pattern, Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern,
        Qt::DiagCrossPattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::Dense2Pattern, Qt::Dense1Pattern};
    const int index = pattern - 1;
    return index >= 0 && index < int(std::size(styles)) ? styles[index] : Qt::SolidPattern;
}

/**
 * The width of a short one-line text from the font's cached character advances, which spares a shaping pass per
 * cell; longer texts, and texts that need shaping, are measured whole.
 */
int advance(const QFontMetrics& metrics, const QString& text)
{
    if (text.size() > 40)
        return metrics.horizontalAdvance(text);
    int width = 0;
    for (const QChar c : text) {
        // From U+0300 on come combining marks and scripts whose glyphs join or stack, where the
        // sum of single advances would be wrong.
        if (c.unicode() >= 0x0300)
            return metrics.horizontalAdvance(text);
        width += metrics.horizontalAdvance(c);
    }
    return width;
}

void drawBorder(QPainter& painter, const CellFormat::Border& border, QPoint a, QPoint b, bool horizontal)
{
    if (border.style == BorderStyle::None)
        return;
    QPen pen(GridPainter::colorOf(border.color));
    // Square caps carry each line a little past its ends, so that thick borders close at the
    // corners.
    pen.setCapStyle(Qt::SquareCap);
    switch (border.style) {
    case BorderStyle::Medium:
        pen.setWidth(2);
        break;
    case BorderStyle::Thick:
        pen.setWidth(3);
        break;
    case BorderStyle::Dashed:
        pen.setStyle(Qt::DashLine);
        break;
    case BorderStyle::Dotted:
    case BorderStyle::Hair:
        pen.setStyle(Qt::DotLine);
        break;
    default:
        break;
    }
    painter.setPen(pen);
    if (border.style == BorderStyle::Double) {
        // A double border is two lines one pixel to either side of the edge: for an edge at y 19
        // they run at 18 and 20, with 19 left free.
        const QPoint shift = horizontal ? QPoint(0, 1) : QPoint(1, 0);
        painter.drawLine(a - shift, b - shift);
        painter.drawLine(a + shift, b + shift);
    } else {
        painter.drawLine(a, b);
    }
}

} // namespace

GridPainter::GridPainter(const Book& book, int sheet, const QLocale& locale)
    : m_book(book)
    , m_sheet(sheet)
    , m_locale(locale)
{
}

// The lowest byte is red and the third is blue, so 0x0000FF is red and 0xFF0000 is blue.
QColor GridPainter::colorOf(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Each code is parsed once. The reference points into the cache, and shownText uses it at once and
// does not hold on to it.
const NumberFormat& GridPainter::numberFormat(const QString& code) const
{
    auto it = m_formats.find(code);
    if (it == m_formats.end())
        it = m_formats.insert(code, NumberFormat(code));
    return *it;
}

QString GridPainter::shownText(int row, int col, QColor* color) const
{
    const Value value = m_book.value(m_sheet, row, col);
    if (value.isEmpty())
        return {};
    return shownText(value, m_book.format(m_sheet, row, col), color);
}

QString GridPainter::shownText(const Value& value, const CellFormat& format, QColor* color) const
{
    switch (value.type()) {
    case Value::Type::Empty:
        return {};
    case Value::Type::Number: {
        // All bits set stands for no colour from the format, which a real 24-bit colour cannot
        // equal. *color is then left untouched, so paintCells finds it invalid and takes the
        // cell's font colour.
        quint32 bgr = 0xFFFFFFFF;
        const QString text = numberFormat(format.numberFormat).format(value.number(), m_locale, &bgr);
        if (color && bgr != 0xFFFFFFFF)
            *color = colorOf(bgr);
        return text;
    }
    case Value::Type::Text:
        return format.numberFormat == u"General" ? value.text()
                                                 : numberFormat(format.numberFormat).formatText(value.text());
    default:
        return value.toText();
    }
}

// The key joins name, size and one character for the four style flags: bold with underline adds 1
// and 4 and gives '5'. A style that changes the font has to be part of the key, or cells would
// share the wrong font.
QFont GridPainter::fontOf(const CellFormat& format) const
{
    const QString key = format.fontName + u'|' + QString::number(format.fontSize) + u'|'
        + QChar(u'0' + (format.bold ? 1 : 0) + (format.italic ? 2 : 0) + (format.underline ? 4 : 0)
            + (format.strikeout ? 8 : 0));
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return *it;
    // An empty name or a size of 0 takes the book's default. The result is cached under the empty
    // name or zero size, so this painter keeps the default it met first.
    QFont font = cellFont(format.fontName.isEmpty() ? m_book.defaultFontName() : format.fontName,
        format.fontSize > 0 ? format.fontSize : m_book.defaultFontSize(), format.bold, format.italic,
        format.underline);
    font.setStrikeOut(format.strikeout);
    return *m_fonts.insert(key, font);
}

// Both lists are taken to be in order and without gaps, as GridGeometry builds them, because the
// painted area is worked out from the first and last span alone. The painter's state is restored
// at the end.
void GridPainter::paintCells(QPainter& painter, const std::vector<Span>& rows, const std::vector<Span>& columns,
    const QPoint& origin, bool gridLines) const
{
    if (rows.empty() || columns.empty())
        return;
    painter.save();
    const QRect all(origin.x() + columns.front().pos, origin.y() + rows.front().pos,
        columns.back().pos + columns.back().size - columns.front().pos,
        rows.back().pos + rows.back().size - rows.front().pos);
    painter.setClipRect(all, Qt::IntersectClip);
    painter.fillRect(all, Qt::white);

    const size_t nCols = columns.size();
    // One flat array row by row, so cell (r, c) is at r * nCols + c. The values are needed for
    // neighbouring cells too, when a text looks for room to its right.
    std::vector<CellFormat> formats(rows.size() * nCols);
    std::vector<Value> values(rows.size() * nCols);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < nCols; ++c) {
            formats[r * nCols + c] = m_book.format(m_sheet, rows[r].index, columns[c].index);
            values[r * nCols + c] = m_book.value(m_sheet, rows[r].index, columns[c].index);
        }
    }
    auto rectOf = [&](size_t r, size_t c) {
        return QRect(origin.x() + columns[c].pos, origin.y() + rows[r].pos, columns[c].size, rows[r].size);
    };

    // Patterns and grid lines
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < nCols; ++c) {
            const CellFormat& f = formats[r * nCols + c];
            const QRect rect = rectOf(r, c);
            if (f.pattern != 0) {
                // A pattern brush leaves the gaps between its dots or lines unpainted, so the
                // background goes in first; a solid fill covers the cell by itself.
                if (f.pattern != 1)
                    painter.fillRect(rect, colorOf(f.patternBackground));
                painter.fillRect(rect, QBrush(colorOf(f.patternForeground), patternBrush(f.pattern)));
            } else if (gridLines) {
                painter.setPen(kGridLineColor);
                // A cell draws just its right and bottom lines, on its own last pixels; the other
                // two sides come from the cells to the left and above. A filled cell draws none of
                // its own.
                painter.drawLine(rect.topRight(), rect.bottomRight());
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            }
        }
    }

    // Texts; a left-aligned text that does not fit runs on over the empty cells to its right.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < nCols; ++c) {
            const Value& value = values[r * nCols + c];
            if (value.isEmpty())
                continue;
            const CellFormat& f = formats[r * nCols + c];
            QColor color;
            const QString text = shownText(value, f, &color);
            if (text.isEmpty())
                continue;
            const Value::Type type = value.type();
            int flags = 0;
            switch (f.horizontal) {
            case HorizontalAlign::Left:
            case HorizontalAlign::Fill:
            case HorizontalAlign::Justify:
                flags |= Qt::AlignLeft;
                break;
            case HorizontalAlign::Center:
            case HorizontalAlign::CenterAcross:
                flags |= Qt::AlignHCenter;
                break;
            case HorizontalAlign::Right:
                flags |= Qt::AlignRight;
                break;
            default:
                // Without a set alignment numbers go right, text goes left and the other types are
                // centred.
                flags |= type == Value::Type::Number ? Qt::AlignRight
                    : type == Value::Type::Text      ? Qt::AlignLeft
                                                     : Qt::AlignHCenter;
                break;
            }
            flags |= f.vertical == VerticalAlign::Top ? Qt::AlignTop
                : f.vertical == VerticalAlign::Center ? Qt::AlignVCenter
                                                      : Qt::AlignBottom;
            if (f.wrapText)
                flags |= Qt::TextWordWrap;
            QRect rect = rectOf(r, c);
            const QFont font = fontOf(f);
            if (painter.font() != font)
                painter.setFont(font);
            if (!f.wrapText && (flags & Qt::AlignLeft) && type == Value::Type::Text) {
                const int needed = painter.fontMetrics().horizontalAdvance(text) + 2 * kTextMargin;
                // Each empty neighbour adds its width until the text fits: a need of 150 pixels
                // over columns of 61 takes three. The first filled cell or the last column of the
                // block ends the run, and the text is then clipped.
                for (size_t next = c + 1; next < nCols && rect.width() < needed; ++next) {
                    if (!values[r * nCols + next].isEmpty())
                        break;
                    rect.setRight(rectOf(r, next).right());
                }
            }
            QString shown = text;
            const QFontMetrics metrics = painter.fontMetrics();
            const int textWidth = advance(metrics, text);
            const int room = rect.width() - 2 * kTextMargin;
            if (!f.wrapText && type == Value::Type::Number && textWidth > room && f.numberFormat == u"General") {
                // General numbers give up decimals before they give up the cell.
                const qsizetype point = text.indexOf(m_locale.decimalPoint());
                const bool plain = point >= 0 && !text.contains(u'E', Qt::CaseInsensitive);
                QLocale locale = m_locale;
                locale.setNumberOptions(QLocale::OmitGroupSeparator);
                // Starts with one decimal fewer than shown: "3.14159" has 7 characters and its
                // point at 1, so the first try has 4 decimals, "3.1416". The last try has none. A
                // text with no decimal point or with an exponent starts at -1 and skips the loop.
                for (int decimals = plain ? int(text.size() - point - 2) : -1; decimals >= 0; --decimals) {
                    const QString shorter = locale.toString(value.number(), 'f', decimals);
                    if (advance(metrics, shorter) <= room) {
                        shown = shorter;
                        break;
                    }
                }
            }
            if (!f.wrapText && type == Value::Type::Number && shown == text && textWidth > room) {
                // A number that does not fit shows as hashes rather than a misleading part of it.
                const int hash = qMax(1, metrics.horizontalAdvance(u'#'));
                // With 20 pixels of room and a hash 7 wide, two are shown. At least one appears
                // even where the margins leave no room at all.
                shown = QString(qMax(1, room / hash), u'#');
            }
            painter.setPen(color.isValid() ? color : colorOf(f.fontColor));
            // Clipping costs; only a text that may leave its cell needs it.
            const bool fits = !f.wrapText && textWidth <= room && metrics.height() <= rect.height() - 2;
            if (!fits) {
                // The font was set before this save, so the matching restore undoes the clip but
                // keeps the font, and the comparison for the next cell still holds.
                painter.save();
                painter.setClipRect(rect, Qt::IntersectClip);
            }
            const QRect inner = rect.adjusted(kTextMargin, 1, -kTextMargin, -1);
            if (f.wrapText) {
                painter.drawText(inner, flags, shown);
            } else {
                // One line placed by hand: the laid-out form of drawText costs several times more.
                const int width = shown == text ? textWidth : advance(metrics, shown);
                // QRect's right() is the last pixel inside, hence the 1 added before the width is
                // taken off.
                const int x = flags & Qt::AlignRight ? inner.right() + 1 - width
                    : flags & Qt::AlignHCenter       ? inner.left() + (inner.width() - width) / 2
                                                     : inner.left();
                // drawText with a point expects the baseline, so the ascent is added from the top
                // and the descent taken off from the bottom. Centred in a height of 18 with ascent
                // 12 and descent 3, the baseline lies 13 below the top.
                const int y = flags & Qt::AlignTop ? inner.top() + metrics.ascent()
                    : flags & Qt::AlignVCenter     ? inner.top() + (inner.height() + metrics.ascent() - metrics.descent()) / 2
                                                   : inner.bottom() + 1 - metrics.descent();
                painter.drawText(QPoint(x, y), shown);
            }
            if (!fits)
                painter.restore();
        }
    }

    // Borders
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < nCols; ++c) {
            const CellFormat& f = formats[r * nCols + c];
            const QRect rect = rectOf(r, c);
            // One pixel up and to the left is the last row and column of the neighbouring cells. A
            // cell's left border therefore falls on the same pixels as the right border of the
            // cell before it, and neither doubles the other.
            const QPoint tl = rect.topLeft() - QPoint(1, 1);
            const QPoint br = rect.bottomRight();
            drawBorder(painter, f.borders[BorderTop], tl, QPoint(br.x(), tl.y()), true);
            drawBorder(painter, f.borders[BorderLeft], tl, QPoint(tl.x(), br.y()), false);
            drawBorder(painter, f.borders[BorderBottom], QPoint(tl.x(), br.y()), br, true);
            drawBorder(painter, f.borders[BorderRight], QPoint(br.x(), tl.y()), br, false);
        }
    }
    painter.restore();
}

// Gives 0 for a cell that shows nothing. Otherwise it uses the same measure and margins as
// paintCells, so a cell of this width leaves exactly the room its text needs and shows a number
// without hashes. Wrapping is not considered; the text counts as one line.
int GridPainter::neededWidth(int row, int col) const
{
    const QString text = shownText(row, col);
    if (text.isEmpty())
        return 0;
    return advance(QFontMetrics(fontOf(m_book.format(m_sheet, row, col))), text) + 2 * kTextMargin;
}

} // namespace platform::sheet::grid
