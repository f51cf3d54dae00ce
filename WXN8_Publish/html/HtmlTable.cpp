/*
 * Turns the HTML of one table into a table on the print surface, in three passes over the same
 * grid. PrintHTMLTable saves the surface's spacing, margin and indent, works out the table's width
 * and position, and has ParseHTMLTable cut the markup into a rectangular grid. FillHTMLTable then
 * passes each printable cell to FormatHTMLTableCell, and FitColumns scales the columns. The column
 * widths travel between the last two steps on the surface itself, as the ColumnWidth setting of
 * row 0, so filling must come before fitting and both must happen while the table is open. Surface
 * rows and columns count from 1, the lists of the grid from 0.
 */
#include "WXN8_Publish/html/HtmlTable.h"

#include "WXN8_Publish/engine/PrintJobState.h"
#include "WXN8_Publish/html/HtmlFormatting.h"

#include "platform/com/ComError.h"
#include "platform/print/PrintControl.h"
#include "platform/print/Units.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::CellSetting;
using platform::print::kTwipsPerPixel;
using platform::print::PrintControl;

namespace WXN8_Publish::HtmlTable {

namespace {

constexpr Qt::CaseSensitivity NoCase = Qt::CaseInsensitive;
/** Spans beyond this are taken as this, so that a mistyped span cannot build a huge table. */
constexpr qint32 MaxSpan = 1000;
// Cannot be mistaken for a real cell, because the markup stored for a cell starts with its TD tag.
const QString RowSpanPlaceholder = u"rowspan"_s;

/** The number written at the start of a text; 0 when there is none. */
double numberIn(QStringView text)
{
    text = text.trimmed();
    // Measures an optional sign followed by digits and points, and converts just that part. "50%"
    // gives 50, while "auto" leaves an empty part and "1.2.3" one that does not convert, so both
    // give 0.
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.'))
        ++end;
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0;
}

qint32 rounded(double value)
{
    // In the default rounding mode a half goes to the even neighbour, so 2.5 becomes 2 and 9.5
    // becomes 10. FitColumns has to allow for this when it shrinks narrow columns.
    return qint32(std::nearbyint(value));
}

qint32 spanIn(const QString& value)
{
    // A missing attribute means one column or row. Text without a number reads as 0 and is raised
    // to 1, so callers can divide by the result.
    return value.isEmpty() ? 1 : std::clamp(qint32(numberIn(value)), 1, MaxSpan);
}

/** The colour of the six hexadecimal digits after a "#" as 0x00BBGGRR; a pair that is not hexadecimal counts 0. */
qint32 colorAfterHash(QStringView text)
{
    // The text must begin at the "#" itself, since the pairs are read from offsets 1, 3 and 5. The
    // first pair lands in the lowest byte: "#FF8000" gives 0x000080FF. Pairs missing from a short
    // text count 0 as well.
    qint32 color = 0;
    for (int part = 0; part < 3; ++part) {
        bool ok = false;
        const int channel = text.mid(1 + part * 2, 2).toInt(&ok, 16);
        color |= (ok ? channel : 0) << (8 * part);
    }
    return color;
}

void extend(QStringList& cells, qsizetype count)
{
    // Lengthens a row with empty cells where needed and leaves a longer row as it is, so cells and
    // placeholders already stored survive.
    while (cells.size() < count)
        cells.append(QString());
}

} // namespace

QString HTMLCellText(const QString& markup)
{
    QString text = markup;
    // Line ends in the source are only layout of the HTML. They go first, so that the breaks in
    // the result come from BR and P tags alone.
    text.remove(u'\r');
    text.remove(u'\n');
    text.replace(u"<BR>"_s, u"\n"_s, NoCase);
    // A P tag starts a new line; the tag itself goes with the other tags.
    text.replace(u"<P "_s, u"\r\n<X "_s, NoCase);
    text.replace(u"<P>"_s, u"\r\n<X>"_s, NoCase);
    // Removes the leftmost tag until none is left. A "<" with no ">" after it ends the loop, and
    // the text from there on stays in the cell.
    for (;;) {
        const qsizetype open = text.indexOf(u'<');
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0)
            break;
        text.remove(open, close + 1 - open);
    }
    // Entities are decoded after the tags are gone; earlier, a "&lt;" in the text would become a
    // "<" and be cut out as the start of a tag.
    text.replace(u"&nbsp;"_s, u" "_s, NoCase);
    text.replace(u"&gt;"_s, u">"_s, NoCase);
    text.replace(u"&lt;"_s, u"<"_s, NoCase);
    // A cell that opens with a P tag would otherwise begin with a blank line. Blanks are kept, so
    // a cell holding just "&nbsp;" still yields one space.
    qsizetype start = 0;
    while (start < text.size() && (text.at(start) == u'\r' || text.at(start) == u'\n'))
        ++start;
    text.remove(0, start);
    static const std::pair<const char16_t*, const char16_t*> entities[] = {
        {u"&nbsp;", u" "},
        {u"&amp;", u"&"},
        {u"&lt;", u"<"},
        {u"&gt;", u">"},
        {u"&copy;", u"\u00A9"},
        {u"&reg;", u"\u00AE"},
        {u"&trade;", u"\u2122"},
    };
    for (const auto& [entity, character] : entities)
        text.replace(QString::fromUtf16(entity), QString::fromUtf16(character), NoCase);
    return text;
}

Rows ParseHTMLTable(QString text)
{
    Rows rows;
    bool spansSeen = false;
    qsizetype r = -1;
    for (;;) {
        // Each round takes the first row off the front of the text, which is this function's own
        // copy. The loop ends when no complete TR element is left or an end tag comes before the
        // next start tag.
        const qsizetype p = text.indexOf(u"<TR"_s, 0, NoCase);
        const qsizetype q = text.indexOf(u"</TR>"_s, 0, NoCase);
        if (p < 0 || q < 0 || q < p)
            break;
        // Skips "<TR" and the one character after it. Attributes left over from a longer tag do no
        // harm, because the cells are found by searching for "<TD".
        QString rowText = text.mid(p + 4, qMax<qsizetype>(0, q - p - 4));
        const qsizetype after = text.indexOf(u'<', q + 1);
        text = after < 0 ? QString() : text.mid(after);
        // A row that an earlier row span reached already holds its placeholders.
        ++r;
        if (rows.size() <= r)
            rows.append(QStringList());
        // Number of the last column taken in this row, counted from 1, so the list index is c - 1.
        qint32 c = 0;
        for (;;) {
            const qsizetype s = rowText.indexOf(u"<TD"_s, 0, NoCase);
            const qsizetype e = rowText.indexOf(u"</TD>"_s, 0, NoCase);
            if (s < 0 || e < 0 || e < s)
                break;
            ++c;
            const QString markup = rowText.mid(s, e + 5 - s);
            const qsizetype next = rowText.indexOf(u'<', e + 1);
            rowText = next < 0 ? QString() : rowText.mid(next);
            extend(rows[r], c);
            // Columns held by a cell from an earlier row are passed over and emptied. If the row
            // above has a cell with rowSpan 2 in column 1, the first TD here goes to column 2.
            // Placeholders behind the row's last TD stay in the grid.
            while (rows[r][c - 1] == RowSpanPlaceholder) {
                rows[r][c - 1].clear();
                ++c;
                extend(rows[r], c);
            }
            rows[r][c - 1] = markup;
            qint32 span = 1;
            const QString colSpan = GetAttributeValue(u"colSpan"_s, markup, u"="_s);
            if (!colSpan.isEmpty() && colSpan != u"1"_s) {
                spansSeen = true;
                span = spanIn(colSpan);
                // Moves to the last column the cell covers; the added columns stay empty, and the
                // next TD goes after them.
                c += span - 1;
                extend(rows[r], c);
            }
            const QString rowSpan = GetAttributeValue(u"rowSpan"_s, markup, u"="_s);
            if (!rowSpan.isEmpty() && rowSpan != u"1"_s) {
                spansSeen = true;
                const qsizetype last = r + spanIn(rowSpan) - 1;
                while (rows.size() <= last)
                    rows.append(QStringList());
                // Reserves the covered columns in the rows below. A cell in column 2 with colSpan
                // 2 and rowSpan 2 has c at 3 by now, so columns 2 and 3 of the next row get the
                // placeholder.
                for (qsizetype k = r + 1; k <= last; ++k) {
                    extend(rows[k], c);
                    for (qint32 covered = c - span + 1; covered <= c; ++covered)
                        rows[k][covered - 1] = RowSpanPlaceholder;
                }
            }
        }
    }
    // Rows that a row span reaches beyond the last TR are not printed.
    rows.resize(r + 1);
    // Brings all rows to the length of the longest, on which the column test below and the callers
    // that take the column count from a single row depend.
    qsizetype columns = 0;
    for (const QStringList& row : std::as_const(rows))
        columns = qMax(columns, row.size());
    for (QStringList& row : rows)
        extend(row, columns);
    if (spansSeen) {
        // A generous colSpan can add columns that no row fills. Going from the right, the first
        // column with something in it becomes the last one: with a span reaching column 5 but
        // content only up to column 3, the rows are cut to 3. A placeholder counts as content.
        for (qsizetype column = columns; column >= 2; --column) {
            const bool used = std::any_of(
                rows.cbegin(), rows.cend(), [&](const QStringList& row) { return !row.at(column - 1).isEmpty(); });
            if (used) {
                if (column < columns) {
                    for (QStringList& row : rows)
                        row.resize(column);
                }
                break;
            }
        }
    }
    return rows;
}

void FormatHTMLTableCell(PrintControl& control,
                         const QString& markup,
                         qint32 row,
                         qint32 column,
                         qint32 tableWidth,
                         QList<qint32>& minWidths)
{
    const QString align = GetAttributeValue(u"align"_s, markup, u"="_s);
    // Picks the code by vertical position: 0 to 2 for top, 3 to 5 for bottom, 6 to 8 for middle,
    // each group in the order left, centre, right. An align value of "right" alone gives 8, and no
    // value gives 6.
    const auto vertical = [&](qint32 top, qint32 bottom, qint32 middle) {
        return align.contains(u"top"_s, NoCase) ? top : align.contains(u"bottom"_s, NoCase) ? bottom : middle;
    };
    qint32 alignment = 0;
    if (align.contains(u"center"_s, NoCase))
        alignment = vertical(1, 4, 7);
    else if (align.contains(u"right"_s, NoCase))
        alignment = vertical(2, 5, 8);
    else
        alignment = vertical(0, 3, 6);

    const QString background = GetAttributeValue(u"bgcolor"_s, markup, u"="_s);
    const qsizetype hash = background.indexOf(u'#');
    // A value without "#", such as a colour name, gives 0, and with 0 no background is set further
    // down.
    const qint32 backColor = hash < 0 ? 0 : colorAfterHash(QStringView(background).mid(hash));

    const qint32 columnSpan = spanIn(GetAttributeValue(u"colspan"_s, markup, u"="_s));
    const qint32 rowSpan = spanIn(GetAttributeValue(u"rowspan"_s, markup, u"="_s));

    const QString width = GetAttributeValue(u"width"_s, markup, u"="_s);
    qint32 wanted = 0;
    if (width.contains(u'%'))
        wanted = rounded(numberIn(width) * tableWidth / 100 / columnSpan);
    else if (!width.isEmpty())
        wanted = rounded(numberIn(width) * kTwipsPerPixel * 0.8);

    // The first FONT tag sets the font of the whole cell, because the surface is given one format
    // per cell.
    const qsizetype font = markup.indexOf(u"<FONT"_s, 0, NoCase);
    if (font >= 0) {
        const qsizetype end = markup.indexOf(u'>', font);
        const QString tag = end < 0 ? markup.mid(font) : markup.mid(font, end + 1 - font);
        const qsizetype face = tag.indexOf(u"FACE="_s, 0, NoCase);
        if (face >= 0) {
            QString value = tag.mid(face + 5);
            if (value.startsWith(u'"')) {
                const qsizetype quote = value.indexOf(u'"', 1);
                value = quote < 0 ? value.mid(1) : value.mid(1, quote - 1);
            } else {
                const qsizetype blank = value.indexOf(u' ');
                if (blank >= 0)
                    value.truncate(blank);
            }
            // Of a list of faces the first is used, so FACE="One, Two" gives One. The ">" matters
            // for an unquoted value that stands last in the tag.
            for (const QChar stop : {QChar(u','), QChar(u'>')}) {
                const qsizetype at = value.indexOf(stop);
                if (at >= 0)
                    value.truncate(at);
            }
            value = value.trimmed();
            if (!value.isEmpty())
                control.setTableCell(CellSetting::FontName, value, row, column);
        }
        const qsizetype size = tag.indexOf(u"SIZE="_s, 0, NoCase);
        if (size >= 0) {
            QStringView value = QStringView(tag).mid(size + 5);
            if (value.startsWith(u'"'))
                value = value.mid(1);
            const qint32 n = qint32(numberIn(value));
            // Maps the HTML size to a font size in steps of 3: SIZE=1 gives 6 and SIZE=3 gives 12.
            // Zero, negative or unreadable sizes leave the font size alone.
            if (n > 0)
                control.setTableCell(CellSetting::FontSize, n * 3 + 3, row, column);
        }
        qsizetype color = tag.indexOf(u"COLOR=\"#"_s, 0, NoCase);
        if (color >= 0) {
            // Moves to the "#" at the end of the matched text, where colorAfterHash expects to
            // start.
            color += 7;
        } else {
            color = tag.indexOf(u"COLOR=#"_s, 0, NoCase);
            if (color >= 0)
                color += 6;
        }
        if (color >= 0)
            control.setTableCell(CellSetting::ForeColor, colorAfterHash(QStringView(tag).mid(color)), row, column);
    }
    // A format tag anywhere in the markup applies to the whole cell.
    if (markup.contains(u"<STRONG>"_s, NoCase) || markup.contains(u"<B>"_s, NoCase))
        control.setTableCell(CellSetting::FontBold, true, row, column);
    if (markup.contains(u"<I>"_s, NoCase))
        control.setTableCell(CellSetting::FontItalic, true, row, column);
    if (markup.contains(u"<U>"_s, NoCase))
        control.setTableCell(CellSetting::FontUnderline, true, row, column);
    if (markup.contains(u"<STRIKE>"_s, NoCase))
        control.setTableCell(CellSetting::FontStrikethru, true, row, column);

    const QString text = HTMLCellText(markup);
    control.setTableCell(CellSetting::Text, text, row, column);
    control.setTableCell(CellSetting::Align, alignment, row, column);
    if (backColor > 0)
        control.setTableCell(CellSetting::BackColor, backColor, row, column);

    // A cell that spans both ways needs each span along its other edge too. At row 1, column 2
    // with colspan 3 and rowspan 2, the column span is set for rows 1 to 2 of column 2 and the row
    // span for columns 2 to 4 of row 1.
    if (columnSpan >= 2 && rowSpan >= 2) {
        control.setTableCell(CellSetting::ColumnSpan, columnSpan, row, column, row + rowSpan - 1, column);
        control.setTableCell(CellSetting::RowSpan, rowSpan, row, column, row, column + columnSpan - 1);
    } else if (columnSpan >= 2) {
        control.setTableCell(CellSetting::ColumnSpan, columnSpan, row, column);
    } else if (rowSpan >= 2) {
        control.setTableCell(CellSetting::RowSpan, rowSpan, row, column);
    }

    if (!text.isEmpty()) {
        // Text of nothing but blanks is measured whole, as splitting it would leave only empty
        // words.
        const QStringList words = text.trimmed().isEmpty() ? QStringList{text} : text.split(u' ');
        qint32 widest = 0;
        for (const QString& word : words)
            widest = qMax(widest, control.textWidth(word));
        // The extra 250 is added just to a real width, so a column without text keeps a minimum of
        // 0.
        if (widest > 0)
            widest += 250;
        if (column < minWidths.size())
            minWidths[column] = qMax(minWidths.at(column), widest);
        wanted = qMax(wanted, widest);
    }
    // Widths are only ever raised here, so a column ends up with the largest width that one of its
    // cells wants.
    if (wanted > 0 && wanted > control.tableCell(CellSetting::ColumnWidth, 0, column).toInt())
        control.setTableCell(CellSetting::ColumnWidth, wanted, 0, column);
}

void FillHTMLTable(PrintControl& control, const Rows& rows, qint32 tableWidth, QList<qint32>& minWidths)
{
    const qint32 rowCount = qint32(rows.size());
    const qint32 columnCount = rows.isEmpty() ? 0 : qint32(rows.last().size());
    // One entry more than there are columns, so that the column number is the index; entry 0 stays
    // unused.
    minWidths = QList<qint32>(columnCount + 1, 0);
    control.setTableCell(CellSetting::Rows, rowCount);
    control.setTableCell(CellSetting::Columns, columnCount);
    // Widths must start at 0, because formatting a cell raises a width but does not lower it.
    control.setTableCell(CellSetting::ColumnWidth, 0);
    for (qint32 i = 1; i <= rowCount; ++i) {
        for (qint32 j = 1; j <= columnCount; ++j) {
            QString markup = rows.at(i - 1).value(j - 1);
            // Gives a bare empty cell one space as its text, so that its column gets a width of
            // its own.
            if (markup.compare(u"<TD></TD>"_s, NoCase) == 0)
                markup = u"<TD>&nbsp;</TD>"_s;
            if (markup.isEmpty() || markup == RowSpanPlaceholder)
                continue;
            try {
                FormatHTMLTableCell(control, markup, i, j, tableWidth, minWidths);
            } catch (const com::ComError&) {
                // What was set on the cell stays; the next cell is formatted all the same.
            }
        }
    }
}

void FitColumns(PrintControl& control, qint32 count, qint32 tableWidth, const QList<qint32>& minWidths)
{
    QList<qint32> widths(count + 1, 0);
    qint64 sum = 0;
    for (qint32 k = 1; k <= count; ++k) {
        widths[k] = control.tableCell(CellSetting::ColumnWidth, 0, k).toInt();
        sum += widths.at(k);
    }
    // Keeps the local copy and the surface in step. It overwrites the old width, so any difference
    // from it must be taken before the call.
    const auto setWidth = [&](qint32 k, qint32 width) {
        widths[k] = width;
        control.setTableCell(CellSetting::ColumnWidth, width, 0, k);
    };
    if (count < 1 || sum == tableWidth)
        return;
    if (sum == 0) {
        // Columns that want no width (cells with pictures only) share the table width.
        for (qint32 k = 1; k <= count; ++k)
            setWidth(k, tableWidth / count);
        return;
    }
    if (sum < tableWidth) {
        // All columns grow by the same factor: 2000 and 1000 in a table of 4500 become 3000 and
        // 1500. Rounding can leave the sum a few units off.
        const double factor = double(tableWidth) / double(sum);
        for (qint32 k = 1; k <= count; ++k)
            setWidth(k, rounded(widths.at(k) * factor));
        return;
    }
    double excess = double(sum - tableWidth);
    bool keepMinimums = true;
    // Each sweep takes about 5 percent off the columns from left to right and stops as soon as the
    // excess is used up. The last cut can exceed what was left, so the table may end slightly
    // narrower than asked. The fixed number of sweeps bounds the work.
    for (int sweep = 0; sweep < 501; ++sweep) {
        const double before = excess;
        for (qint32 k = 1; k <= count; ++k) {
            const qint32 minimum = minWidths.value(k);
            if (keepMinimums && widths.at(k) <= minimum)
                continue;
            qint32 width = rounded(widths.at(k) * 0.95);
            // A cut that would go below the widest word stops at it: width 1000 with minimum 980
            // would become 950 and is set to 980.
            if (keepMinimums && width < minimum)
                width = minimum;
            // At 10 or less, 5 percent is too little to survive rounding (10 gives 9.5, which
            // rounds back to 10), so such a column would stop shrinking. It is dropped to 0
            // instead.
            if (width <= 10)
                width = 0;
            excess -= widths.at(k) - width;
            setWidth(k, width);
            if (excess < 1)
                return;
        }
        // A sweep without any change means every column is at its minimum. From then on the
        // minimums are ignored and words may no longer fit. The comparison is exact because the
        // excess holds whole numbers.
        if (excess == before)
            keepMinimums = false;
        if (excess <= 0)
            return;
    }
}

void PrintHTMLTable(PrintControl& control, PrintJobState& state, const QString& table, qint16& align)
{
    // Checked before anything is changed, so a text that is not a complete table leaves the
    // surface, the state and align untouched.
    if (!table.startsWith(u"<TABLE"_s, NoCase) || !table.endsWith(u"</TABLE>"_s, NoCase))
        return;
    state.InHTMLTable = true;
    const qint32 spaceBefore = control.spaceBefore();
    const qint32 spaceAfter = control.spaceAfter();
    const qint32 indentLeft = control.indentLeft();
    const qint32 marginLeft = control.marginLeft();
    bool tableOpen = false;
    // Whatever fails, an open table is ended and the spacing, margin and indent come back.
    const auto finish = [&] {
        if (tableOpen && control.isTableOpen()) {
            try {
                control.endTable();
            } catch (const com::ComError&) {
            }
        }
        control.setSpaceBefore(spaceBefore);
        control.setSpaceAfter(spaceAfter);
        control.setMarginLeft(marginLeft);
        control.setIndentLeft(indentLeft);
        state.InHTMLTable = false;
    };
    try {
        control.setSpaceBefore(20);
        control.setSpaceAfter(20);
        const qsizetype tagEnd = table.indexOf(u'>');
        const QString tag = table.left(tagEnd + 1);
        const QString rest = table.mid(tagEnd + 1);

        const QString border = GetAttributeValue(u"Border"_s, tag, u"="_s);
        if (!border.isEmpty()) {
            control.setTableBorder(7);
            control.setTableBorderWidth(rounded(numberIn(border) * kTwipsPerPixel));
            control.setTableInnerBorderWidth(control.tableBorderWidth());
            // The width is read back after it is set, so a border of 0, or one without a number,
            // turns the border off.
            if (control.tableBorderWidth() == 0)
                control.setTableBorder(0);
        } else {
            control.setTableBorder(0);
        }
        const QString alignment = GetAttributeValue(u"Align"_s, tag, u"="_s);
        if (!alignment.isEmpty()) {
            align = alignment.startsWith(u"CENTER"_s, NoCase) ? 2 : alignment.startsWith(u"RIGHT"_s, NoCase) ? 1 : 0;
        }
        // Folds the indent into the margin, so the table starts where the text line would: margin
        // 1440 and indent 360 become 1800 and 0. This precedes measuring the line.
        control.setMarginLeft(marginLeft + indentLeft);
        control.setIndentLeft(0);

        QString width = GetAttributeValue(u"Width"_s, tag, u"="_s);
        if (width.isEmpty())
            width = u"100%"_s;
        // The free line is measured for a width in pixels too, so that the table is placed in the text column.
        control.getLineExtent();
        const qint32 line = control.x2() - control.x1();
        const qint32 tableWidth = width.contains(u'%') ? rounded(line * numberIn(width.remove(u'%')) / 100)
                                                       : rounded(numberIn(width) * kTwipsPerPixel);
        // Centring adds half the free space less 200: a table of 6000 on a line of 9000 moves
        // right by 1300. A table as wide as the line or wider stays at the left margin.
        if (align == 2 && tableWidth < line)
            control.setMarginLeft(control.marginLeft() + (line - tableWidth) / 2 - 200);
        else if (align == 1 && tableWidth < line)
            control.setMarginLeft(control.pageWidth() - control.marginRight() - tableWidth);
        state.HTMLTableLeft = control.marginLeft();

        const Rows rows = ParseHTMLTable(rest);
        // Without a row or a cell no table is opened, and just the restoring at the end takes
        // place.
        if (!rows.isEmpty() && !rows.first().isEmpty()) {
            control.startTable();
            tableOpen = true;
            QList<qint32> minWidths;
            FillHTMLTable(control, rows, tableWidth, minWidths);
            FitColumns(control, qint32(rows.first().size()), tableWidth, minWidths);
            // Cleared before the call, so that if ending the table fails, finish does not try to
            // end it a second time.
            tableOpen = false;
            control.endTable();
        }
    } catch (const com::ComError&) {
        // The table ends here; the rest of the HTML is printed all the same.
    }
    // Reached after success and after a caught error alike, so the saved layout returns in both
    // cases.
    finish();
}

} // namespace WXN8_Publish::HtmlTable
