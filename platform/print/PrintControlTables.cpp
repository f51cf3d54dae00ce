/*
 * Collects table cells and sets them on the pages of a print document. Outside events, layoutTable
 * settles the column widths, fitTable shrinks the type or splits the columns into groups, and
 * placeTable sets each part; inside an event the table goes straight to placeTable. layoutCells
 * turns cells into wrapped boxes and row heights, from which placeTable chooses page breaks and
 * adds fills, text and lines. When the flow is recorded, flowTable describes the same part for it.
 * A table opened by startTable is laid out at endTable, while addTable with no table open lays out
 * its own at once.
 */
#include "platform/print/PrintControl.h"

#include "platform/print/TextMetrics.h"

#include "platform/com/ComError.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <vector>

namespace platform::print {

namespace {

// Room between a cell's edges and its text.
constexpr qint32 kCellPaddingX = 60;
constexpr qint32 kCellPaddingY = 20;

// Values of m_tableBorder, which setTableBorder stores unchecked. They choose the table's outer
// frame, and BorderAll adds lines between the cells; a code not listed, such as 5, matches no test
// and gives no frame. Borders that a cell sets for itself are drawn under any code.
enum TableBorderCode : qint32 {
    BorderNone = 0,
    BorderBottom = 1,
    BorderTop = 2,
    BorderTopBottom = 3,
    BorderBox = 4,
    BorderAll = 7,
};

/** One cell as laid out: where it stands in the row and what it shows. */
struct CellBox
{
    qint32 row = 0;
    qint32 column = 0;
    qint32 rowSpan = 1;
    // Measured from the table's left edge, not the page's, so boxes stay valid when a page turn
    // moves the table.
    qint32 offset = 0;
    qint32 width = 0;
    QStringList lines;
    FontSpec font;
    quint32 color = 0;
    // One code for both directions: align % 3 is 0 left, 1 center, 2 right, and align / 3 is 0
    // top, 1 bottom, 2 middle. A 5 is bottom right, a 7 middle center.
    qint32 align = 0;
    quint32 backColor = 0;
    qint32 textHeight = 0;
    qint32 borderTop = 0;
    qint32 borderBottom = 0;
    qint32 borderLeft = 0;
    qint32 borderRight = 0;
};

// Lays the cell's own settings over the font passed in; an unknown family or a size of 0 or less
// leaves the passed value. Measuring and placing both resolve fonts here, so that text is placed
// in the font it was measured in.
FontSpec cellFont(const TableCellData& cell, FontSpec font)
{
    if (cell.fontName && TextMetrics::hasFamily(*cell.fontName))
        font.name = *cell.fontName;
    if (cell.fontSize && *cell.fontSize > 0)
        font.size = *cell.fontSize;
    font.bold = cell.bold.value_or(font.bold);
    font.italic = cell.italic.value_or(font.italic);
    font.underline = cell.underline.value_or(font.underline);
    font.strikethrough = cell.strikethrough.value_or(font.strikethrough);
    return font;
}

QStringList clippedLines(const TextMetrics& metrics, const QString& text, qint32 width)
{
    QStringList lines;
    for (const QString& line : TextMetrics::lines(text))
        lines << line.left(metrics.fittingLength(line, width, false));
    return lines;
}

/** A table's columns as they are placed: which columns of the table, how wide, and the share of its type size. */
struct TablePart
{
    TableModel table;
    QList<qint32> widths;
    // Already applied to the cells' sizes by tableColumns; layoutCells uses it only for the least
    // row height.
    double typeScale = 1;
};

/**
 * The room each column needs so that no word of its cells is cut or runs into the next: the widest word; the first
 * column, which holds the row labels, asks for its longest line up to a sixth of the room.
 */
QList<qint32> columnNeeds(const TableModel& table, const FontSpec& baseFont, qint32 room)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QList<qint32> needs(table.columnCount(), 0);
    for (qint32 r = 1; r <= table.rowCount(); ++r) {
        for (qint32 c = 1; c <= table.columnCount(); ++c) {
            const TableCellData& cell = table.cell(r, c);
            // Clipped cells are cut at their edge on purpose; spanning cells have the room of several columns.
            if (cell.clip || qMin(cell.columnSpan, table.columnCount() - c + 1) > 1 || cell.text.trimmed().isEmpty())
                continue;
            const TextMetrics& metrics = TextMetrics::of(cellFont(cell, baseFont));
            double widest = 0;
            for (const QString& word : cell.text.split(space, Qt::SkipEmptyParts))
                widest = qMax(widest, metrics.width(word));
            // In a room of 9000 a row label asks for at most 1500 as a whole line, but its widest
            // word counts in full.
            if (c == 1) {
                for (const QString& line : TextMetrics::lines(cell.text))
                    widest = qMax(widest, qMin(metrics.width(line.trimmed()), room / 6.0));
            }
            // A widest word of 500.2 gives 501 + 120 + 1 = 622, so the word still fits once
            // layoutCells takes the padding off again.
            needs[c - 1] = qMax(needs.at(c - 1), qint32(std::ceil(widest)) + 2 * kCellPaddingX + 1);
        }
    }
    return needs;
}

/** Widths within the room: each column its own width or at least its need, narrowed where they would overrun. */
QList<qint32> fittedWidths(const QList<qint32>& widths, const QList<qint32>& needs, qint32 room)
{
    QList<qint32> result;
    qint64 total = 0;
    qint64 needTotal = 0;
    qint64 extraTotal = 0;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        result << qMax(widths.at(c), needs.at(c));
        total += result.last();
        needTotal += needs.at(c);
        extraTotal += result.last() - needs.at(c);
    }
    // Without extra there is nothing to narrow and the share below would divide by 0; the needs
    // are returned even if they overrun.
    if (total <= room || extraTotal == 0)
        return result;
    // Each column keeps its need and a share of the room left, by how much more than its need it asked for.
    const double share = double(qMax<qint64>(0, room - needTotal)) / double(extraTotal);
    for (qsizetype c = 0; c < result.size(); ++c)
        result[c] = needs.at(c) + qint32((result.at(c) - needs.at(c)) * share);
    return result;
}

/** The columns of a table given by number (from 1), with spans cut at the part's edge, in a type size scaled. */
TableModel
tableColumns(const TableModel& table, const QList<qint32>& columns, double typeScale, const FontSpec& baseFont)
{
    TableModel part;
    part.setColumnCount(qint32(columns.size()));
    part.setRowCount(table.rowCount());
    for (qint32 r = 1; r <= table.rowCount(); ++r) {
        for (qint32 k = 0; k < qint32(columns.size()); ++k) {
            TableCellData cell = table.cell(r, columns.at(k));
            qint32 span = 1;
            // A span goes on only over columns that are neighbors in the table too. For columns
            // {1, 4, 5}, a cell in column 4 spanning 3 keeps 2, and one in column 1 spanning 2
            // keeps 1.
            while (k + span < qint32(columns.size()) && columns.at(k + span) == columns.at(k) + span &&
                   span < cell.columnSpan)
                ++span;
            cell.columnSpan = span;
            // The scaled size is written into the cell because cellFont is later given the
            // unscaled base font. At 0.75 a size of 10 becomes 7.5.
            if (typeScale < 1)
                cell.fontSize = cell.fontSize.value_or(baseFont.size) * typeScale;
            part.cell(r, k + 1) = cell;
        }
    }
    return part;
}

/**
 * A table made to fit its room: as it is when every column has the room for its widest word; else in smaller
 * type, down to three quarters of its size; else split into groups of columns, each led by the first column.
 */
QList<TablePart> fitTable(const TableModel& table, const QList<qint32>& widths, const FontSpec& baseFont, qint32 room)
{
    constexpr double kSmallestType = 0.75;
    const QList<qint32> needs = columnNeeds(table, baseFont, room);
    qint64 total = 0;
    qint64 needTotal = 0;
    bool cut = false;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        total += widths.at(c);
        needTotal += needs.at(c);
        // One column below its need sends the table on even when the total fits. The scale can
        // then still come out as 1, and only the widths change.
        cut = cut || widths.at(c) < needs.at(c);
    }
    if (!cut && total <= room)
        return {TablePart{table, widths, 1}};
    QList<qint32> all;
    for (qint32 c = 1; c <= table.columnCount(); ++c)
        all << c;
    // Smaller type narrows the text, not the cell's padding.
    const auto scaled = [](const QList<qint32>& values, double scale) {
        QList<qint32> result;
        for (qint32 value : values) {
            const qint32 padding = value > 0 ? 2 * kCellPaddingX + 1 : 0;
            result << qint32(std::ceil((value - padding) * scale)) + padding;
        }
        return result;
    };
    qint64 paddingTotal = 0;
    for (qint32 need : needs)
        paddingTotal += need > 0 ? 2 * kCellPaddingX + 1 : 0;
    const qint64 textTotal = needTotal - paddingTotal;
    // Needs of 1121, 2121 and 2121 hold 363 of padding and 5000 of text. A room of 4363 gives a
    // scale of 4000 / 5000 = 0.8 and one part; a room of 3363 gives 0.6, and the columns are
    // split.
    const double scale = textTotal > 0 ? qBound(0.0, double(room - paddingTotal) / double(textTotal), 1.0) : 1.0;
    // Each group repeats the first column, so splitting one or two columns gains nothing: such a
    // table stays whole at 0.75 or more, even where it overruns.
    if (scale >= kSmallestType || table.columnCount() < 3)
        return {TablePart{tableColumns(table, all, qMax(scale, kSmallestType), baseFont),
                          fittedWidths(widths, scaled(needs, qMax(scale, kSmallestType)), room),
                          qMax(scale, kSmallestType)}};

    // Column groups in the smallest type, each repeating the first column.
    const QList<qint32> smallNeeds = scaled(needs, kSmallestType);
    // The first column gets its width up to a third of the room, or its need if that is more. A
    // width of 4000 with a need of 1000 in a room of 9000 gives 3000.
    const qint32 lead = qMin(qMax(smallNeeds.first(), widths.first()), qMax(smallNeeds.first(), room / 3));
    QList<TablePart> parts;
    QList<qint32> group{1};
    qint64 used = lead;
    // Makes a part of the gathered columns and starts the next group with column 1. Groups are
    // filled by need, but the columns ask for their full widths here, so fittedWidths can hand out
    // the room left over.
    const auto close = [&] {
        QList<qint32> groupWidths{lead};
        QList<qint32> groupNeeds{smallNeeds.first()};
        for (qsizetype k = 1; k < group.size(); ++k) {
            groupWidths << widths.at(group.at(k) - 1);
            groupNeeds << smallNeeds.at(group.at(k) - 1);
        }
        parts << TablePart{tableColumns(table, group, kSmallestType, baseFont),
                           fittedWidths(groupWidths, groupNeeds, room),
                           kSmallestType};
        group = {1};
        used = lead;
    };
    for (qint32 c = 2; c <= table.columnCount(); ++c) {
        // The size test gives each group at least one column beside the first, even one that
        // overruns. With a room of 9000, a lead of 3000 and needs of 2500, two columns fit (8000)
        // and a third (10500) starts a new group.
        if (group.size() > 1 && used + smallNeeds.at(c - 1) > room)
            close();
        group << c;
        used += smallNeeds.at(c - 1);
    }
    close();
    return parts;
}

/** The cells of a table laid out in its columns, and the height of each row. */
struct CellLayout
{
    // The outer index is row - 1. A row lists only the cells that start in it, so the inner index
    // is not the column.
    std::vector<std::vector<CellBox>> boxes;
    QList<qint32> heights;
};

// Wraps each cell and sets row heights from the cells of a single row, then adds what row spans
// still lack. It places nothing, so layoutTable can also call it just for the heights. There must
// be a width for each column.
CellLayout layoutCells(const TableModel& table,
                       const QList<qint32>& widths,
                       const FontSpec& baseFont,
                       double typeScale,
                       quint32 textColor)
{
    const qint32 rows = table.rowCount();
    const qint32 columns = table.columnCount();
    FontSpec rowFont = baseFont;
    rowFont.size *= typeScale;
    // Has one entry more than there are columns, so that a span's right edge can be looked up:
    // widths of 1000 and 2000 give 0, 1000, 3000.
    QList<qint32> offsets{0};
    for (qint32 width : widths)
        offsets << offsets.last() + width;

    // Cells, with the places that spans cover.
    std::vector<std::vector<bool>> covered(size_t(rows), std::vector<bool>(size_t(columns), false));
    std::vector<std::vector<CellBox>> boxes(static_cast<size_t>(rows));
    QList<qint32> heights(rows, 0);
    const qint32 baseHeight = TextMetrics::of(rowFont).lineHeight() + 2 * kCellPaddingY;
    for (qint32 r = 1; r <= rows; ++r) {
        heights[r - 1] = baseHeight;
        for (qint32 c = 1; c <= columns; ++c) {
            if (covered[size_t(r - 1)][size_t(c - 1)])
                continue;
            const TableCellData& cell = table.cell(r, c);
            // Spans are held within the table because they index the covered grid and the offsets.
            const qint32 span = qBound(1, cell.columnSpan, columns - c + 1);
            const qint32 rowSpan = qBound(1, cell.rowSpan, rows - r + 1);
            for (qint32 rr = r; rr < r + rowSpan; ++rr) {
                for (qint32 cc = c; cc < c + span; ++cc)
                    covered[size_t(rr - 1)][size_t(cc - 1)] = true;
            }
            CellBox box;
            box.row = r;
            box.column = c;
            box.rowSpan = rowSpan;
            box.offset = offsets.at(c - 1);
            box.width = offsets.at(c - 1 + span) - offsets.at(c - 1);
            // The base font is passed unscaled: in a part of smaller type each cell already
            // carries its scaled size.
            box.font = cellFont(cell, baseFont);
            box.color = cell.foreColor.value_or(textColor);
            box.align = cell.align.value_or(cell.formatAlign);
            box.backColor = cell.backColor;
            box.borderTop = cell.borderTop;
            box.borderBottom = cell.borderBottom;
            box.borderLeft = cell.borderLeft;
            box.borderRight = cell.borderRight;
            const TextMetrics& metrics = TextMetrics::of(box.font);
            const qint32 inner = qMax(1, box.width - 2 * kCellPaddingX);
            box.lines = cell.clip ? clippedLines(metrics, cell.text, inner) : metrics.wrap(cell.text, inner, false);
            box.textHeight = qint32(box.lines.size()) * metrics.lineHeight();
            // The text of a row span waits for the second pass; counted here it would stretch the
            // first row alone.
            if (rowSpan == 1)
                heights[r - 1] = qMax(heights[r - 1], box.textHeight + 2 * kCellPaddingY);
            boxes[size_t(r - 1)].push_back(box);
        }
    }
    // A cell spanning rows that needs more room than they give grows the last of them.
    for (qint32 r = 1; r <= rows; ++r) {
        for (const CellBox& box : boxes[size_t(r - 1)]) {
            if (box.rowSpan == 1)
                continue;
            qint32 sum = 0;
            for (qint32 rr = r; rr < r + box.rowSpan; ++rr)
                sum += heights[rr - 1];
            const qint32 need = box.textHeight + 2 * kCellPaddingY;
            // With two rows of 300 and a need of 800, the second row grows to 500. Going from the
            // top lets later spans count what earlier ones added.
            if (need > sum)
                heights[r + box.rowSpan - 2] += need - sum;
        }
    }
    return {std::move(boxes), heights};
}

/**
 * The height of the rows a group of columns keeps together: all of them when they fit on a page, else its first
 * rows (its title and a few of its figures).
 */
qint32 keptHeight(const QList<qint32>& heights, qint32 pageRoom)
{
    constexpr qsizetype kKeptRows = 6;
    qint64 total = 0;
    for (qint32 height : heights)
        total += height;
    // With a page room of 11000, 30 rows of 300 are kept whole at 9000; 40 rows make 12000, so
    // only the first six count, 1800, and placeTable breaks the rest.
    if (total <= pageRoom)
        return qint32(total);
    qint32 first = 0;
    for (qsizetype r = 0; r < qMin(kKeptRows, heights.size()); ++r)
        first += heights.at(r);
    return first;
}

} // namespace

// A table still open is dropped without being laid out.
void PrintControl::startTable()
{
    ensureDocument();
    m_table.emplace();
}

void PrintControl::endTable()
{
    if (!m_table)
        return;
    // m_table is emptied before the layout because page turns run handlers: an addTable from one
    // lays out a table of its own instead of adding to this one.
    const TableModel table = std::move(*m_table);
    m_table.reset();
    layoutTable(table);
}

void PrintControl::addTable(const QString& format, const QString&, const QString& body)
{
    ensureDocument();
    if (m_table) {
        m_table->addRow(format, body);
        return;
    }
    TableModel row;
    row.addRow(format, body);
    layoutTable(row);
}

void PrintControl::setTableCell(
    CellSetting setting, const QVariant& value, qint32 row, qint32 column, qint32 row2, qint32 column2)
{
    // Cells can be reached only between startTable and endTable.
    if (!m_table)
        com::raise(com::ComError::InvalidProcedureCall);
    m_table->set(setting, value, row, column, row2, column2);
}

QVariant PrintControl::tableCell(CellSetting setting, qint32 row, qint32 column) const
{
    if (!m_table)
        com::raise(com::ComError::InvalidProcedureCall);
    return m_table->value(setting, row, column);
}

// Read when a table is laid out, so the code in force at endTable decides the frame, not the one
// at startTable.
void PrintControl::setTableBorder(qint32 code)
{
    m_tableBorder = code;
}

void PrintControl::setTableLineWidth(qint32 twips)
{
    m_tableLineWidth = qMax(0, twips);
}

void PrintControl::setTableInnerBorderWidth(qint32 twips)
{
    m_tableInnerBorderWidth = qMax(0, twips);
}

void PrintControl::setTableBorderWidth(qint32 twips)
{
    m_tableBorderWidth = qMax(0, twips);
}

// An open text line is ended first, even if the table proves empty, so that nothing stands beside
// the table. Font, margins and indent are those in force now, not at startTable.
void PrintControl::layoutTable(const TableModel& table)
{
    ensureDocument();
    if (m_lineOpen)
        endParagraph(false);
    m_paragraphOpen = false;
    const qint32 rows = table.rowCount();
    const qint32 columns = table.columnCount();
    if (rows == 0 || columns == 0)
        return;

    const FontSpec baseFont = m_font->spec();
    const qint32 left = m_marginLeft + m_indentLeft;
    const qint32 room = pageWidth() - m_marginRight - left;

    // Column widths; columns never given a width share the rest of the line.
    QList<qint32> widths;
    qint32 given = 0;
    qint32 unset = 0;
    for (qint32 c = 1; c <= columns; ++c) {
        widths << table.columnWidth(c);
        given += widths.last();
        unset += widths.last() == 0 ? 1 : 0;
    }
    if (unset > 0) {
        // A room of 9000 with one column of 3000 and two unset gives those 3000 each. If the given
        // widths fill the line the share is 0, which fitTable raises to the column's need.
        const qint32 share = qMax(0, (pageWidth() - m_marginRight - left - given) / unset);
        for (qint32& width : widths) {
            if (width == 0)
                width = share;
        }
    }
    // In an event placeTable turns no page, and the table keeps its widths without being fitted or
    // split.
    if (inEvent()) {
        placeTable(table, widths, 1);
        return;
    }
    const QList<TablePart> parts = fitTable(table, widths, baseFont, qMax(1, room));
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const TablePart& part = parts.at(k);
        // Column groups stand one under the other, a blank line apart. A later group keeps its title rows with its
        // rows: it starts a page when what it keeps together does not fit below the one before.
        if (k > 0) {
            const qint32 gap = TextMetrics::of(baseFont).lineHeight();
            const qint32 kept = keptHeight(
                layoutCells(part.table, part.widths, baseFont, part.typeScale, m_textColor).heights,
                bodyBottom() - m_marginTop);
            // At the top of a page a turn would gain no room, so the part goes there however tall
            // it is. After a turn the blank line is left out.
            if (m_y + gap + kept > bodyBottom() && m_y > m_marginTop) {
                turnPage(false);
            } else {
                m_y += gap;
            }
        }
        placeTable(part.table, part.widths, part.typeScale);
    }
}

// Moves down the rows with a local y and writes m_y only at the end; a page turn sets m_y, and y
// is read from it again. Nothing is narrowed here, so the widths must already fit.
void PrintControl::placeTable(const TableModel& table, const QList<qint32>& widths, double typeScale)
{
    const qint32 rows = table.rowCount();
    const FontSpec baseFont = m_font->spec();
    // Copied once, so a page handler that sets another pen color does not change this table's
    // lines.
    const quint32 pen = m_penColor;
    qint32 left = m_marginLeft + m_indentLeft;
    qint32 tableWidth = 0;
    for (qint32 width : std::as_const(widths))
        tableWidth += width;

    const CellLayout cells = layoutCells(table, widths, baseFont, typeScale, m_textColor);
    const std::vector<std::vector<CellBox>>& boxes = cells.boxes;
    const QList<qint32>& heights = cells.heights;

    const qint32 outer = m_tableBorderWidth;
    const qint32 inner = m_tableInnerBorderWidth;
    const auto line = [&](qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 width) {
        if (width <= 0)
            return;
        PageItem item;
        item.kind = PageItem::Line;
        item.x1 = x1;
        item.y1 = y1;
        item.x2 = x2;
        item.y2 = y2;
        item.color = pen;
        item.penWidth = width;
        addItem(item);
    };
    // Frames the piece of the table on one page. The box codes close each piece on four sides; the
    // top and bottom codes draw only at the table's own start and end. It uses left as it stands,
    // so it must run before a page turn moves it.
    const auto closeSegment = [&](qint32 top, qint32 bottom, bool tableStart, bool tableEnd) {
        const qint32 right = left + tableWidth;
        const bool box = m_tableBorder == BorderBox || m_tableBorder == BorderAll;
        if (box || ((m_tableBorder == BorderTop || m_tableBorder == BorderTopBottom) && tableStart))
            line(left, top, right, top, outer);
        if (box || ((m_tableBorder == BorderBottom || m_tableBorder == BorderTopBottom) && tableEnd))
            line(left, bottom, right, bottom, outer);
        if (box) {
            line(left, top, left, bottom, outer);
            line(right, top, right, bottom, outer);
        }
    };

    qint32 y = m_y;
    qint32 segmentTop = y;
    bool tableStart = true;
    for (qint32 r = 1; r <= rows;) {
        // Rows joined by a row span stay together.
        qint32 last = r;
        // last can grow while the loop runs, which joins linked spans: a cell in row 1 spanning 2
        // rows and one in row 2 spanning 3 keep rows 1 to 4 together.
        for (qint32 rr = r; rr <= last; ++rr) {
            for (const CellBox& box : boxes[size_t(rr - 1)])
                last = qMax(last, rr + box.rowSpan - 1);
        }
        qint32 groupHeight = 0;
        for (qint32 rr = r; rr <= last; ++rr)
            groupHeight += heights[rr - 1];
        // A group taller than the page is placed at its top and runs past the end; without the
        // margin test no page would ever take it.
        if (!inEvent() && y + groupHeight > bodyBottom() && y > m_marginTop) {
            // If none of the table stands on this page there is nothing to frame, and tableStart
            // stays true so that the top line is drawn on the next.
            if (y > segmentTop) {
                closeSegment(segmentTop, y, tableStart, false);
                tableStart = false;
            }
            turnPage(false);
            // The page event may move the table's left edge.
            left = m_marginLeft + m_indentLeft;
            y = m_y;
            segmentTop = y;
        }
        for (qint32 rr = r; rr <= last; ++rr) {
            for (const CellBox& box : boxes[size_t(rr - 1)]) {
                qint32 height = 0;
                for (qint32 k = rr; k < rr + box.rowSpan; ++k)
                    height += heights[k - 1];
                const qint32 x = left + box.offset;
                if (box.backColor) {
                    PageItem fill;
                    fill.kind = PageItem::Rectangle;
                    fill.x1 = x;
                    fill.y1 = y;
                    fill.x2 = x + box.width;
                    fill.y2 = y + height;
                    fill.filled = true;
                    fill.fill = box.backColor;
                    addItem(fill);
                }
                const TextMetrics& metrics = TextMetrics::of(box.font);
                const qint32 vertical = box.align / 3;
                qint32 top = y + kCellPaddingY;
                if (vertical == 1)
                    top = y + height - kCellPaddingY - box.textHeight;
                else if (vertical == 2)
                    top = y + (height - box.textHeight) / 2;
                const qint32 fontIndex = m_document.fontIndex(box.font);
                for (const QString& text : box.lines) {
                    // A blank line adds no item but still moves top, so the lines below it keep
                    // their places.
                    if (!text.trimmed().isEmpty()) {
                        const qint32 width = qint32(metrics.width(text) + 0.5);
                        qint32 tx = x + kCellPaddingX;
                        if (box.align % 3 == 1)
                            tx = x + (box.width - width) / 2;
                        else if (box.align % 3 == 2)
                            tx = x + box.width - kCellPaddingX - width;
                        PageItem item;
                        item.kind = PageItem::Text;
                        item.x1 = tx;
                        item.x2 = tx + width;
                        item.y1 = top;
                        item.y2 = top + metrics.lineHeight();
                        item.baseline = top + metrics.ascent();
                        item.font = fontIndex;
                        item.color = box.color;
                        item.text = text;
                        addItem(item);
                    }
                    top += metrics.lineHeight();
                }
                line(x, y, x + box.width, y, box.borderTop);
                line(x, y + height, x + box.width, y + height, box.borderBottom);
                line(x, y, x, y + height, box.borderLeft);
                line(x + box.width, y, x + box.width, y + height, box.borderRight);
                // A cell draws only its left and top inner lines, so neighbors do not both draw
                // the line between them. The first column and the first row of a piece are left to
                // closeSegment and the outer width.
                if (m_tableBorder == BorderAll) {
                    if (box.column > 1)
                        line(x, y, x, y + height, inner);
                    if (rr > r || y > segmentTop)
                        line(x, y, x + box.width, y, inner);
                }
            }
            y += heights[rr - 1];
        }
        // Each row counts as one, as a text line does in finishLine; output made during events is
        // not counted.
        if (!inEvent())
            countFollowing(last - r + 1);
        r = last + 1;
    }
    closeSegment(segmentTop, y, tableStart, true);
    m_y = y;
    m_x = lineLeft();
    m_xSet = false;
    if (recordsFlow()) {
        // The flow measures from its section's margin, which may differ from the present one: a
        // margin of 1440, an indent of 360 and a section margin of 1200 give 600.
        const FlowSection section = m_flow.segments().isEmpty() ? currentSection() : m_flow.segments().last().section;
        m_flow.addTable(flowTable(table, widths, m_marginLeft + m_indentLeft - section.marginLeft));
    }
}

// Describes the table row by row, without page breaks. A 2 by 2 cell over columns of 1000 gives
// one cell of 2000 in its first row and one of 2000 marked mergedWithAbove in the second; the
// other places it covers give none.
FlowTable PrintControl::flowTable(const TableModel& table, const QList<qint32>& widths, qint32 left) const
{
    FlowTable flow;
    flow.left = left;
    flow.borderColor = m_penColor;
    const qint32 rows = table.rowCount();
    const qint32 columns = table.columnCount();
    // Where a cell spanning rows continues: its first column and width, by row.
    std::vector<std::vector<qint32>> continued(size_t(rows), std::vector<qint32>(size_t(columns), 0));
    std::vector<std::vector<bool>> covered(size_t(rows), std::vector<bool>(size_t(columns), false));
    const FontSpec baseFont = m_font->spec();
    const bool box = m_tableBorder == BorderBox || m_tableBorder == BorderAll;
    for (qint32 r = 1; r <= rows; ++r) {
        QList<FlowTableCell> cells;
        for (qint32 c = 1; c <= columns; ++c) {
            if (continued[size_t(r - 1)][size_t(c - 1)] > 0) {
                FlowTableCell cell;
                cell.mergedWithAbove = true;
                cell.width = continued[size_t(r - 1)][size_t(c - 1)];
                cells << cell;
                continue;
            }
            if (covered[size_t(r - 1)][size_t(c - 1)])
                continue;
            const TableCellData& data = table.cell(r, c);
            const qint32 span = qBound(1, data.columnSpan, columns - c + 1);
            const qint32 rowSpan = qBound(1, data.rowSpan, rows - r + 1);
            FlowTableCell cell;
            for (qint32 k = c; k < c + span; ++k)
                cell.width += widths.at(k - 1);
            for (qint32 rr = r; rr < r + rowSpan; ++rr) {
                for (qint32 cc = c; cc < c + span; ++cc)
                    covered[size_t(rr - 1)][size_t(cc - 1)] = true;
                if (rr > r)
                    continued[size_t(rr - 1)][size_t(c - 1)] = cell.width;
            }
            cell.text = data.text;
            cell.font = cellFont(data, baseFont);
            cell.color = data.foreColor.value_or(m_textColor);
            cell.align = data.align.value_or(data.formatAlign);
            cell.backColor = data.backColor;
            cell.startsRowSpan = rowSpan > 1;
            const bool top = r == 1;
            // A row span meets the bottom edge with its last row. Edges are those of the whole
            // table here, while placeTable frames the piece on each page.
            const bool bottom = r + rowSpan - 1 == rows;
            // The wider of the cell's own border and the table's wins. Under BorderAll with 30
            // outside and 15 inside, an own border of 20 stays 20 between cells and yields to 30
            // at the edge.
            cell.borderTop = qMax(data.borderTop,
                                  m_tableBorder == BorderAll ? (top ? m_tableBorderWidth : m_tableInnerBorderWidth)
                                  : top && (box || m_tableBorder == BorderTop || m_tableBorder == BorderTopBottom)
                                      ? m_tableBorderWidth
                                      : 0);
            cell.borderBottom =
                qMax(data.borderBottom,
                     m_tableBorder == BorderAll ? (bottom ? m_tableBorderWidth : m_tableInnerBorderWidth)
                     : bottom && (box || m_tableBorder == BorderBottom || m_tableBorder == BorderTopBottom)
                         ? m_tableBorderWidth
                         : 0);
            cell.borderLeft = qMax(data.borderLeft,
                                   m_tableBorder == BorderAll ? (c == 1 ? m_tableBorderWidth : m_tableInnerBorderWidth)
                                   : box && c == 1            ? m_tableBorderWidth
                                                              : 0);
            cell.borderRight = qMax(data.borderRight,
                                    m_tableBorder == BorderAll
                                        ? (c + span - 1 == columns ? m_tableBorderWidth : m_tableInnerBorderWidth)
                                    : box && c + span - 1 == columns ? m_tableBorderWidth
                                                                     : 0);
            cells << cell;
        }
        flow.rows << cells;
    }
    return flow;
}

} // namespace platform::print
