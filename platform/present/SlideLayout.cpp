#include "platform/present/SlideLayout.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::RunFormat;
using platform::wordproc::Table;
using platform::wordproc::TableRow;

namespace platform::present {

namespace {

// Renderers set type a little apart from our measure; each column keeps this much to spare, in points.
constexpr double kColumnSlack = 1;
constexpr double kLineHeight = 1.2;
constexpr double kWordSlack = 1.04;
// Lines longer than these shares of the width may wrap at their words: a row's label, and another cell's text.
constexpr double kLongestLabel = 0.4;
constexpr double kLongestCell = 0.12;

/** Text is measured at 100 pixels to the em and scaled to its size. */
const QFontMetricsF& metricsOf(const RunFormat& format)
{
    // Kept to the end of the process: fonts must not be released after the application object is gone.
    static auto& cache = *new QHash<QString, std::shared_ptr<QFontMetricsF>>;
    const QString family = format.font.isEmpty() ? QString::fromUtf16(SlideLayout::kDefaultFont) : format.font;
    const QString key = family + (format.bold ? u"|b"_s : u"|"_s) + (format.italic ? u"i"_s : u""_s);
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        QFont font(family);
        font.setPixelSize(100);
        font.setBold(format.bold);
        font.setItalic(format.italic);
        found = cache.insert(key, std::make_shared<QFontMetricsF>(font));
    }
    return **found;
}

struct Word
{
    double width = 0;
    /** The space before it on its line; none for a line's first word. */
    double space = 0;
    bool startsLine = false;
};

/** A paragraph's words with their widths in points; a word may run over several runs. */
QList<Word> wordsOf(const Paragraph& paragraph, double size, double scale)
{
    QList<Word> words;
    Word current;
    current.startsLine = true;
    bool open = false;
    double pendingSpace = 0;
    auto end = [&] {
        if (open) {
            words << current;
            current = Word{};
        }
        open = false;
    };
    for (const Run& run : paragraph.runs) {
        const double points = (run.format.size > 0 ? run.format.size : size) * scale / 100;
        const QFontMetricsF& metrics = metricsOf(run.format);
        if (run.kind == Run::Kind::LineBreak) {
            end();
            current.startsLine = true;
            pendingSpace = 0;
            continue;
        }
        if (run.kind == Run::Kind::Tab) {
            end();
            pendingSpace += 4 * metrics.horizontalAdvance(u' ') * points;
            continue;
        }
        const QString text = run.kind == Run::Kind::Text    ? run.text
                             : run.kind == Run::Kind::Field ? run.result
                                                            : QString();
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !text.at(i).isSpace())
                continue;
            if (i > start) {
                if (!open) {
                    current.space = current.startsLine ? 0 : pendingSpace;
                    pendingSpace = 0;
                    open = true;
                }
                current.width += metrics.horizontalAdvance(text.mid(start, i - start)) * points * kWordSlack;
            }
            if (i < text.size()) {
                end();
                pendingSpace += metrics.horizontalAdvance(u' ') * points;
            }
            start = i + 1;
        }
    }
    end();
    return words;
}

/** The type of a paragraph's tallest run, in points. */
double lineType(const Paragraph& paragraph, double size)
{
    double type = 0;
    for (const Run& run : paragraph.runs)
        type = qMax(type, run.format.size);
    return type > 0 ? type : size;
}

} // namespace

std::pair<double, double> SlideLayout::textWidths(const Paragraph& paragraph, double size, double scale)
{
    double widest = 0;
    double line = 0;
    double longest = 0;
    for (const Word& word : wordsOf(paragraph, size, scale)) {
        if (word.startsLine)
            line = 0;
        line += word.space + word.width;
        widest = qMax(widest, word.width);
        longest = qMax(longest, line);
    }
    return {widest, longest};
}

namespace {

/** The run sizes of a table's text scaled by a factor; runs that name no size get the table's type scaled. */
Table scaledTable(const Table& table, const SlideLayout::TableFit& fit)
{
    Table out = table;
    out.columns = fit.widths;
    if (fit.scale < 1) {
        for (TableRow& row : out.rows)
            for (wordproc::TableCell& cell : row.cells)
                for (Paragraph& paragraph : cell.paragraphs)
                    for (Run& run : paragraph.runs)
                        run.format.size = (run.format.size > 0 ? run.format.size : SlideLayout::kTableType) * fit.scale;
    }
    return out;
}

/** The smallest type a table's text is written in, in points. */
double smallestType(const Table& table)
{
    double smallest = SlideLayout::kTableType;
    bool any = false;
    for (const TableRow& row : table.rows)
        for (const wordproc::TableCell& cell : row.cells)
            for (const Paragraph& paragraph : cell.paragraphs)
                for (const Run& run : paragraph.runs) {
                    if (run.kind != Run::Kind::Text && run.kind != Run::Kind::Field)
                        continue;
                    const double size = run.format.size > 0 ? run.format.size : SlideLayout::kTableType;
                    smallest = any ? qMin(smallest, size) : size;
                    any = true;
                }
    return smallest;
}

/** Whether a table's type stays readable when scaled by a factor: never made smaller than the floor. */
bool readable(const Table& table, double scale)
{
    return scale >= 1 || smallestType(table) * scale >= SlideLayout::kSmallestTableType - 1e-6;
}

/** The table's first column and its columns from first to end, spanning cells cut to them. */
Table columnsOf(const Table& table, int first, int end)
{
    const int columns = qMax(1, table.columnCount());
    auto kept = [&](int c) { return c == 0 || (c >= first && c < end); };
    Table out = table;
    out.columns.clear();
    if (table.columns.size() == columns) {
        for (int c = 0; c < columns; ++c)
            if (kept(c))
                out.columns << table.columns.at(c);
    }
    QList<QList<bool>> covered(table.rows.size(), QList<bool>(columns, false));
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        out.rows[r].cells.clear();
        qsizetype index = 0;
        for (int c = 0; c < columns; ++c) {
            if (covered[r][c] || index >= table.rows.at(r).cells.size())
                continue;
            wordproc::TableCell cell = table.rows.at(r).cells.at(index++);
            const int span = qBound(1, cell.columnSpan, columns - c);
            const int rows = qBound(1, cell.rowSpan, int(table.rows.size() - r));
            for (qsizetype rr = r; rr < r + rows; ++rr)
                for (int cc = c; cc < c + span; ++cc)
                    covered[rr][cc] = true;
            int shown = 0;
            for (int cc = c; cc < c + span; ++cc)
                shown += kept(cc) ? 1 : 0;
            if (shown == 0)
                continue;
            cell.columnSpan = shown;
            out.rows[r].cells << cell;
        }
    }
    return out;
}

} // namespace

SlideLayout::TableFit SlideLayout::fitTable(const Table& table, double width)
{
    return fitColumns(table, width, false);
}

SlideLayout::TableFit SlideLayout::fitColumns(const Table& table, double width, bool wholeLines)
{
    const int columns = qMax(1, table.columnCount());
    TableFit fit;
    fit.widths = QList<double>(columns, width / columns);
    if (table.columns.size() == columns) {
        double given = 0;
        for (double column : table.columns)
            given += column;
        if (given > 0) {
            for (int c = 0; c < columns; ++c)
                fit.widths[c] = table.columns.at(c) * qMin(1.0, width / given);
        }
    }
    // What each column needs for the cells that stand in it alone; joined cells have the room of several.
    constexpr double kMargins = 2 * kCellSide + kColumnSlack;
    QList<double> texts(columns, 0);
    QList<QList<bool>> covered(table.rows.size(), QList<bool>(columns, false));
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        qsizetype index = 0;
        for (int c = 0; c < columns; ++c) {
            if (covered[r][c] || index >= table.rows.at(r).cells.size())
                continue;
            const wordproc::TableCell& cell = table.rows.at(r).cells.at(index++);
            const int span = qBound(1, cell.columnSpan, columns - c);
            const int rows = qBound(1, cell.rowSpan, int(table.rows.size() - r));
            for (qsizetype rr = r; rr < r + rows; ++rr)
                for (int cc = c; cc < c + span; ++cc)
                    covered[rr][cc] = true;
            if (span > 1)
                continue;
            for (const Paragraph& paragraph : cell.paragraphs) {
                const auto [word, line] = textWidths(paragraph, kTableType);
                const double whole = qMin(line, width * (c == 0 ? kLongestLabel : kLongestCell));
                texts[c] = qMax(texts.at(c), wholeLines ? qMax(word, whole) : word);
            }
        }
    }
    bool cut = false;
    double textTotal = 0;
    double margins = 0;
    for (int c = 0; c < columns; ++c) {
        if (texts.at(c) <= 0)
            continue;
        cut = cut || fit.widths.at(c) + 0.01 < texts.at(c) + kMargins;
        textTotal += texts.at(c);
        margins += kMargins;
    }
    if (!cut)
        return fit;
    // Type gets smaller until every column's words fit the width together.
    if (textTotal + margins > width && textTotal > 0)
        fit.scale = qMax(0.05, (width - margins) / textTotal);
    QList<double> needs(columns, 0);
    double needTotal = 0;
    double extra = 0;
    for (int c = 0; c < columns; ++c) {
        needs[c] = texts.at(c) > 0 ? texts.at(c) * fit.scale + kMargins : 0;
        fit.widths[c] = qMax(fit.widths.at(c), needs.at(c));
        needTotal += needs.at(c);
        extra += fit.widths.at(c) - needs.at(c);
    }
    // Each column keeps its need and a share of the room left, by how much more than its need it had.
    const double share = extra > 0 ? qBound(0.0, (width - needTotal) / extra, 1.0) : 0;
    for (int c = 0; c < columns; ++c)
        fit.widths[c] = needs.at(c) + (fit.widths.at(c) - needs.at(c)) * share;
    return fit;
}

Table SlideLayout::fitted(const Table& table, double width)
{
    return scaledTable(table, fitTable(table, width));
}

QList<Table> SlideLayout::columnParts(const Table& table, double width)
{
    const int columns = table.columnCount();
    if (columns <= 2)
        return {fitted(table, width)};
    // One part while every line stands whole in readable type; a table that fits as written keeps its columns.
    const TableFit whole = fitColumns(table, width, true);
    if (readable(table, whole.scale))
        return {scaledTable(table, whole)};
    // The columns after the labels go in order, as many to a part as stay readable; at most `most` a part.
    auto split = [&](int most) {
        QList<int> ends;
        for (int first = 1; first < columns;) {
            int end = first + 1;
            while (end < columns && end - first < most &&
                   readable(table, fitColumns(columnsOf(table, first, end + 1), width, true).scale))
                ++end;
            ends << end;
            first = end;
        }
        return ends;
    };
    QList<int> ends = split(columns);
    // The same number of parts with the columns spread evenly, when they all stay readable so.
    const int even = (columns - 1 + int(ends.size()) - 1) / int(ends.size());
    const QList<int> spread = split(even);
    if (spread.size() == ends.size())
        ends = spread;
    QList<Table> parts;
    int first = 1;
    for (int end : std::as_const(ends)) {
        const Table part = columnsOf(table, first, end);
        parts << scaledTable(part, fitColumns(part, width, true));
        first = end;
    }
    return parts;
}

double SlideLayout::rowHeight(const TableRow& row, double scale)
{
    const double empty = kTableType * scale * kLineHeight;
    double tallest = row.cells.isEmpty() ? empty : 0;
    for (const auto& cell : row.cells) {
        double lines = cell.paragraphs.isEmpty() ? empty : 0;
        for (const Paragraph& paragraph : cell.paragraphs) {
            const qsizetype breaks = std::count_if(paragraph.runs.cbegin(), paragraph.runs.cend(), [](const Run& run) {
                return run.kind == Run::Kind::LineBreak;
            });
            lines += lineType(paragraph, kTableType) * scale * kLineHeight * double(breaks + 1);
        }
        tallest = qMax(tallest, lines);
    }
    return tallest + 2 * kCellTop;
}

double SlideLayout::textHeight(const QList<Paragraph>& paragraphs, double size, double width)
{
    double height = 0;
    for (const Paragraph& paragraph : paragraphs) {
        const double room = width - (paragraph.list > 0 ? 18.0 * (qBound(0, paragraph.listLevel, 8) + 1) : 0);
        int lines = 1;
        double line = 0;
        for (const Word& word : wordsOf(paragraph, size, 1)) {
            if (word.startsLine && line > 0) {
                ++lines;
                line = 0;
            }
            if (line > 0 && line + word.space + word.width > room) {
                ++lines;
                line = word.width;
            } else {
                line += (line > 0 ? word.space : 0) + word.width;
            }
        }
        height += lines * lineType(paragraph, size) * kLineHeight;
    }
    return height;
}

QList<QRectF> SlideLayout::besideText(const QRectF& area, const QList<QSizeF>& pictures)
{
    constexpr double kGap = 18;
    double column = 0;
    for (const QSizeF& size : pictures)
        column = qMax(column, size.width());
    column = qMin(column, area.width() * 0.45);
    QList<QRectF> frames{QRectF(area.x(), area.y(), area.width() - column - kGap, area.height())};
    const qsizetype count = pictures.size();
    const double slot = count > 0 ? (area.height() - kGap * double(count - 1)) / double(count) : 0;
    double top = area.y();
    for (const QSizeF& size : pictures) {
        QSizeF shown = size.isEmpty() ? QSizeF(column, slot) : size;
        const double scale = qMin(1.0, qMin(column / shown.width(), slot / shown.height()));
        shown *= scale;
        frames << QRectF(area.right() - column + (column - shown.width()) / 2, top, shown.width(), shown.height());
        top += shown.height() + kGap;
    }
    return frames;
}

} // namespace platform::present
