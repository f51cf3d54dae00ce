// The shapes a published table leaves in: print rows for the page layout, and HTML in four looks.
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/GridOperations.h"
#include "WXN8_Workbook/publish/HTMLTable.h"

#include "common/tablestyles/FontObject.h"
#include "common/tablestyles/TableStyleFormat.h"
#include "common/tablestyles/TableStyleItem.h"
#include "platform/com/Variant.h"
#include "platform/sheet/NumberFormat.h"

namespace WXN8_Workbook {

using platform::sheet::CellFormat;
using namespace WorkbookHelper;

namespace {

const QString kTableOutputCrLf = QStringLiteral("\r\n");

// Also escapes double quotes, so a font name or number format that holds one cannot end the quoted
// attribute it is written into.
QString attribute(const QString& value)
{
    return value.toHtmlEscaped();
}

/** A cell text inside a "|"-joined line: "\" and "|" are escaped so columns never shift. */
QString printText(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'|', QStringLiteral("\\|"));
    return text;
}

/** The grid's own test: group separators, a currency sign, a percent, in the user's locale or the en-US one. */
bool isNumber(const QString& text)
{
    // The parsed value is thrown away, as the caller needs just the yes or no. Blank text is ruled
    // out before parsing and so counts as text.
    double value = 0;
    return !text.trimmed().isEmpty() && platform::sheet::parseNumericText(text.trimmed(), value);
}

// Gives the one-character alignment sign that goes before a column width. General follows the
// content, as a grid does: numbers go right and text goes left. Alignments without a case of their
// own, such as justify, end as left.
QString alignmentMarker(const CellFormat& format, const QString& text)
{
    switch (format.horizontal) {
    case platform::sheet::HorizontalAlign::General:
        return isNumber(text) ? QStringLiteral(">") : QStringLiteral("<");
    case platform::sheet::HorizontalAlign::Center:
        return QStringLiteral("^");
    case platform::sheet::HorizontalAlign::Right:
        return QStringLiteral(">");
    default:
        return QStringLiteral("<");
    }
}

// Fills the formats that differ between the looks of TableToHTML; font face, font size and upright
// style are the same for all its callers.
HTMLCellData
cellData(const QString& width, const QString& color, bool bold, const QString& background, const QString& align)
{
    HTMLCellData data;
    data.Width = width;
    data.FontFace = QStringLiteral("Arial");
    data.FontSize = QStringLiteral("2");
    data.FontColor = color;
    data.Italic = false;
    data.Bold = bold;
    data.BgColor = background;
    data.Align = align;
    return data;
}

// Lays the parts of a table style over the loaded cells from general to special: bands or table
// colours, last column, first column, first row, subtotal rules, then the outer border. Where two
// parts set the same property of a cell, the later call is the one that counts, so the order of
// the blocks is part of the result. LoadArray must have run, or GetUbounds leaves both bounds at 0
// and nothing is formatted.
void applyTableStyle(HTMLTable& builder, const PublishCells& cells, const common::TableStyleFormat& f)
{
    // The band counts are the divisors of the remainders below, so a count of 0, from a missing or
    // empty list, must skip its band.
    const qsizetype a = f.AlternateColumns ? f.AlternateColumns->size() : 0;
    const qsizetype b = f.AlternateRows ? f.AlternateRows->size() : 0;
    qint32 rows = 0;
    qint32 cols = 0;
    builder.GetUbounds(rows, cols);
    // An invalid QVariant marks an argument as not given, which lets one property be set without
    // touching the others.
    const QVariant none;
    for (qint32 i = 1; i <= rows; ++i) {
        for (qint32 j = 1; j <= cols; ++j) {
            step([&] {
                if (a != 0 || b != 0) {
                    // The remainder repeats the bands across the table. With two items, column 1
                    // takes index 0, column 2 index 1 and column 3 index 0 again.
                    if (a > 0)
                        builder.FormatCell2(
                            i, j, none, nullptr, none, f.AlternateColumns->at((j + 1) % a)->ColorBackground);
                    // Row bands are applied after column bands, so with both present the row
                    // background is the last one set.
                    if (b > 0)
                        builder.FormatCell2(
                            i, j, none, nullptr, none, f.AlternateRows->at((i + 1) % b)->ColorBackground);
                } else {
                    // The colours of the whole table are used when the style has neither kind of
                    // band.
                    builder.FormatCell2(i, j, none, nullptr, f.ColorForeground, f.ColorBackground);
                }
                if (f.LastColumn && j == cols)
                    builder.FormatCell2(
                        i, j, none, nullptr, f.LastColumn->ColorForeground, f.LastColumn->ColorBackground);
                // The first column contributes just its font; the colours set above stay.
                if (f.FirstColumn && j == 1 && f.FirstColumn->Font)
                    builder.FormatCell2(i, j, none, f.FirstColumn->Font.get());
                // Comes after both column rules, so the corner cells of row 1 get the heading
                // colours.
                if (f.FirstRow && i == 1)
                    builder.FormatCell2(i, j, none, nullptr, f.FirstRow->ColorForeground, f.FirstRow->ColorBackground);
                // Written straight into the cell, whose Align holds the HTML word and not one of
                // the numeric codes FormatCell2 takes.
                if (j == 1)
                    builder.cell(i, j).Align = QStringLiteral("left");
                // A subtotal row is known by the bottom border flag on its first cell, which
                // PublishGetTable sets for a medium border outside WYSIWYG mode. Builder rows
                // count from 1 and cells from 0, hence i - 1; the size checks cover a cells list
                // shorter than the table.
                if (f.SubtotalRows && !f.SubtotalRows->isEmpty() && i - 1 < cells.size() &&
                    !cells.at(i - 1).isEmpty() && cells.at(i - 1).at(0).Format &&
                    (cells.at(i - 1).at(0).Borders & BookviewMaster::tcbBorderBottom)) {
                    const auto& subtotal = f.SubtotalRows->first();
                    builder.FormatCell2(
                        i, j, none, nullptr, none, none, subtotal->BorderColor, none, subtotal->BorderBottom);
                }
            });
        }
    }
    // The outer border is drawn after the cell loop, so on the last row the table's own bottom
    // border follows that of a subtotal. A width of 0 leaves a side as it is.
    for (qint32 i = 1; i <= rows; ++i) {
        step([&] {
            if (f.BorderLeft > 0)
                builder.FormatCell2(i, 1, none, nullptr, none, none, f.BorderColor, none, none, f.BorderLeft);
            if (f.BorderRight > 0)
                builder.FormatCell2(i, cols, none, nullptr, none, none, f.BorderColor, none, none, none, f.BorderRight);
        });
    }
    for (qint32 j = 1; j <= cols; ++j) {
        step([&] {
            if (f.BorderTop > 0)
                builder.FormatCell2(1, j, none, nullptr, none, none, f.BorderColor, f.BorderTop);
            if (f.BorderBottom > 0)
                builder.FormatCell2(rows, j, none, nullptr, none, none, f.BorderColor, none, f.BorderBottom);
        });
    }
}

} // namespace

// Turns each table row into a list of strings: the column formats, the texts, a row marker and, in
// WYSIWYG mode, the XML formats of its cells. The first row of texts fixes the number of columns
// for all rows; shorter rows are filled with empty texts and default cells.
PublishTexts BookviewMaster::TableToPrintRows(
    const PublishTexts& texts, const PublishCells& cells, qint32 targetPageWidth, bool wysiwyg, bool isUserAdded)
{
    const qsizetype columnCount = texts.isEmpty() ? 0 : texts.first().size();
    QList<qint32> widths;
    qint64 total = 0;
    for (qsizetype c = 0; c < columnCount; ++c) {
        // Widths are taken from the first row of cells, the one row for which PublishGetTable
        // measures them. A column without a cell there gets width 0.
        const qint32 width = cells.isEmpty() || c >= cells.first().size() ? 0 : cells.first().at(c).Width;
        widths << width;
        total += width;
    }
    // Columns are shrunk to the page but never stretched. Widths of 6000, 3000 and 3000 on a page
    // of 9360 become 4680, 2340 and 2340. Each is rounded by itself, so their sum can miss the
    // target by a few units.
    if (targetPageWidth < total) {
        for (qint32& width : widths)
            width = qint32(com::roundHalfEven(double(width) / double(total) * targetPageWidth));
    }
    PublishTexts rows;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QStringList columnFormats;
        QStringList line;
        QString formats = QStringLiteral("<rowCellFormats>");
        for (qsizetype c = 0; c < columnCount; ++c) {
            const QString text = c < texts.at(i).size() ? texts.at(i).at(c) : QString();
            const PublishCell cell = i < cells.size() && c < cells.at(i).size() ? cells.at(i).at(c) : PublishCell();
            // A cell without a format gets no alignment sign, so its column format is the bare
            // width. A right-aligned column of width 1200 gives ">1200".
            const QString marker = cell.Format ? alignmentMarker(*cell.Format, text) : QString();
            columnFormats << marker + QString::number(widths.at(c));
            line << printText(text);
            if (wysiwyg)
                formats += kTableOutputCrLf + CellFormatXML(cell);
        }
        formats += QStringLiteral("</rowCellFormats>");
        // The first cell speaks for the whole row: its bottom border flag puts a rule under the
        // row.
        const bool rule = i < cells.size() && !cells.at(i).isEmpty() && (cells.at(i).first().Borders & tcbBorderBottom);
        // The first row of a table the user added is one of its figures, not a title to set off.
        const bool bodyRow = i == 0 && isUserAdded;
        QString marker;
        // Both marks can stand together, the border first. With neither, the marker stays an empty
        // string, yet it still takes its place in the row.
        if (rule || bodyRow)
            marker = QStringLiteral("<f>") + (rule ? QStringLiteral("<borderbottom/>") : QString()) +
                     (bodyRow ? QStringLiteral("<bodyrow/>") : QString()) + QStringLiteral("</f>");
        // The XML formats are appended as a fourth item, so the first three keep their positions
        // in both modes.
        QStringList row{columnFormats.join(u'|'), line.join(u'|'), marker};
        if (wysiwyg)
            row << formats;
        rows << row;
    }
    return rows;
}

// Writes font, alignment, number format, borders and pattern of one cell as an XML element. A cell
// without a format is written with the values of a default CellFormat, so each column still has
// its element.
QString BookviewMaster::CellFormatXML(const PublishCell& cell)
{
    const CellFormat format = cell.Format.value_or(CellFormat());
    QString number = format.numberFormat;
    // Quotes around literal text in a number format become apostrophes before the escaping, so
    // they appear as apostrophes and not as entities.
    number.replace(u'"', u'\'');
    // Borders, alignments and patterns are written as the plain numbers of their enums, so
    // renumbering an enum changes the output.
    const auto side = [&format](platform::sheet::BorderSide s) {
        return QString::number(int(format.borders[s].style));
    };
    // The font size is rounded to a whole number, halves to the even one: 10.5 gives 10 and 11.5
    // gives 12.
    return u"<cellformat>" + kTableOutputCrLf + u"<font name=\"" + attribute(format.fontName) + u"\" size=\"" +
           QString::number(qint16(com::roundHalfEven(format.fontSize))) + u"\" color=\"" +
           QString::number(format.fontColor) + u"\" bold=\"" + BoolToText(format.bold) + u"\" italic=\"" +
           BoolToText(format.italic) + u"\"/>" + kTableOutputCrLf + u"<alignment horizontal=\"" +
           QString::number(int(format.horizontal)) + u"\" vertical=\"" + QString::number(int(format.vertical)) +
           u"\" wordwrap=\"" + BoolToText(format.wrapText) + u"\"/>" + kTableOutputCrLf + u"<number format=\"" +
           attribute(number) + u"\"/>" + kTableOutputCrLf + u"<border  left=\"" + side(platform::sheet::BorderLeft) +
           u"\" right=\"" + side(platform::sheet::BorderRight) + u"\" top=\"" + side(platform::sheet::BorderTop) +
           u"\" bottom= \"" + side(platform::sheet::BorderBottom) + u"\"/>" + kTableOutputCrLf + u"<pattern fill=\"" +
           QString::number(format.pattern) + u"\" crforeground=\"" + QString::number(format.patternForeground) +
           u"\" crbackground=\"" + QString::number(format.patternBackground) + u"\"/>" + kTableOutputCrLf +
           u"</cellformat>";
}

// Maps the number of a border style, given as text, to a border width. Every style without a line
// of its own, and also an empty or unreadable text, gives 1, so 0 is the one style that draws
// nothing.
qint16 BookviewMaster::BorderStyleToHTML(const QString& style)
{
    if (style == u"0")
        return 0;
    if (style == u"2")
        return 2;
    if (style == u"5")
        return 3;
    return 1;
}

// Loads the texts into an HTMLTable and gives them one of four looks, tested in this order: plain
// when formatting is excluded, the current table style, a black and silver default, or the formats
// of the cells themselves. A table style therefore wins over the WYSIWYG option.
QString BookviewMaster::TableToHTML(
    const PublishTexts& texts, const PublishCells& cells, bool exclude, bool wysiwyg, bool isUserAdded) const
{
    try {
        HTMLTable builder;
        builder.IsUserAdded = isUserAdded;
        const qint32 rows = qint32(texts.size());
        const qint32 cols = rows > 0 ? qint32(texts.first().size()) : 0;
        // Integer division: four columns get 18% each. The guard avoids dividing by zero for a
        // table without columns.
        const QString width = QString::number(cols > 0 ? 75 / cols : 0).trimmed() + u'%';
        // Tables of eight or more columns keep the builder's initial width of 0.
        if (cols < 8)
            builder.setTableWidth(650);
        builder.setDefaultCellData(
            cellData(width, QStringLiteral("black"), false, QStringLiteral("white"), QStringLiteral("right")));
        // LoadArray leaves index 0 of both dimensions unused, so an empty row goes first and an
        // empty text goes before each line. The text at 0, 0 thus becomes cell 1, 1.
        QList<QStringList> array{QStringList()};
        for (const QStringList& line : texts)
            array << (QStringList{QString()} + line);
        builder.LoadArray(array);
        // FormatCell2 sets the padding to 2 on every call, so 4 lasts just in the looks built with
        // FormatRow and FormatCol.
        builder.setTableCellPadding(4);
        const QString title = QStringLiteral("30%");
        // The column is formatted after the row, so the corner cell ends with the 30% width of the
        // title column.
        if (exclude) {
            builder.FormatRow(
                1, cellData(width, QStringLiteral("black"), true, QStringLiteral("white"), QStringLiteral("left")));
            builder.FormatCol(
                1, cellData(title, QStringLiteral("black"), true, QStringLiteral("white"), QStringLiteral("left")));
        } else if (m_tableStyle && m_tableStyle->Format) {
            applyTableStyle(builder, cells, *m_tableStyle->Format);
        } else if (!wysiwyg) {
            // Shaded rows come first, then column 1, then row 1. The later calls overlap the
            // earlier ones, so a shaded row still has a left-aligned first cell.
            for (qint32 i = 1; i <= rows; ++i) {
                const PublishCell* first =
                    i - 1 < cells.size() && !cells.at(i - 1).isEmpty() ? &cells.at(i - 1).first() : nullptr;
                // A row whose first cell is filled is a shaded heading row.
                if (first && first->Format && first->Format->pattern != 0)
                    builder.FormatRow(
                        qint16(i),
                        cellData(
                            width, QStringLiteral("black"), true, QStringLiteral("silver"), QStringLiteral("right")));
            }
            builder.FormatCol(
                1, cellData(title, QStringLiteral("black"), true, QStringLiteral("silver"), QStringLiteral("left")));
            builder.FormatRow(
                1, cellData(width, QStringLiteral("white"), true, QStringLiteral("black"), QStringLiteral("left")));
            // FormatRow has just given the corner cell the common column width; this call gives it
            // back the 30% of its column.
            builder.FormatCell(
                1, 1, cellData(title, QStringLiteral("white"), true, QStringLiteral("black"), QStringLiteral("left")));
        } else {
            for (qint32 i = 1; i <= rows; ++i) {
                for (qint32 j = 1; j <= cols; ++j) {
                    // The cells may cover less than the texts; a position without a cell or a
                    // format keeps what the builder already has.
                    if (i - 1 >= cells.size() || j - 1 >= cells.at(i - 1).size() || !cells.at(i - 1).at(j - 1).Format)
                        continue;
                    const CellFormat& f = *cells.at(i - 1).at(j - 1).Format;
                    // FormatCell2 reads the font by member name from an object, so the cell's font
                    // is copied into one that lives for this pass of the loop.
                    common::FontObject font;
                    font.Name = f.fontName;
                    font.Size = f.fontSize;
                    font.Bold = f.bold;
                    font.Italic = f.italic;
                    // No pattern gives white, as 16777215 is 0xFFFFFF. Pattern 1 shows its
                    // foreground colour, and other patterns are reduced to their background
                    // colour.
                    const qint32 background = f.pattern == 0   ? 16777215
                                              : f.pattern == 1 ? qint32(f.patternForeground)
                                                               : qint32(f.patternBackground);
                    const auto border = [&f](platform::sheet::BorderSide s) {
                        return BorderStyleToHTML(QString::number(int(f.borders[s].style)));
                    };
                    // The border colour 0 is black. The alignment enum is passed on as a number,
                    // so its values must agree with the codes FormatCell2 knows: 3, 4 and 6.
                    builder.FormatCell2(i,
                                        j,
                                        width,
                                        &font,
                                        qint32(f.fontColor),
                                        background,
                                        0,
                                        border(platform::sheet::BorderTop),
                                        border(platform::sheet::BorderBottom),
                                        border(platform::sheet::BorderLeft),
                                        border(platform::sheet::BorderRight),
                                        int(f.horizontal));
                }
            }
        }
        return builder.getHTMLString();
    } catch (const std::exception&) {
        // A failure anywhere above gives an empty text in place of a half-built table.
        return QString();
    }
}

} // namespace WXN8_Workbook
