/*
 * Turns a grid of texts into the HTML of a table. LoadArray comes first: it sizes the grid,
 * escapes the texts and gives each cell the default format, and until then access to a cell
 * throws. The format methods then change single cells, columns or rows, and getHTMLString joins
 * the header and the rows, each row being built cell by cell. Writing row 1 can move texts between
 * the first two rows, so rows must be written in order from the first. Rows and columns count from
 * 1.
 */
#include "WXN8_Workbook/publish/HTMLTable.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QObject>

#include <cmath>

namespace WXN8_Workbook {

namespace {

const QString kHTMLTableCrLf = QStringLiteral("\r\n");
// Cells are right-aligned by their row, which is why GetCellContents writes text-align only for
// other alignments.
const QString kRowStart = QStringLiteral("<tr align=right>");
const QString kBlank = QStringLiteral("&nbsp;");

// Fragments of the generated HTML with the character that stands for each; private-use characters never occur in
// the table's text.
struct Code
{
    QString fragment;
    QChar code;
};

const QList<Code>& codeTable()
{
    static const QList<Code> table = [] {
        const QStringList fragments = {
            QStringLiteral("<p align ="),  QStringLiteral("<FONT face ="), QStringLiteral("<td width ="),
            QStringLiteral("</FONT></STRONG></P>"), QStringLiteral("</FONT></P>"), QStringLiteral("black"),
            QStringLiteral("white"), QStringLiteral("silver"), QStringLiteral("color ="), QStringLiteral("valign ="),
            QStringLiteral("\"top\""), QStringLiteral("size"), QStringLiteral("\"left\""), QStringLiteral("\"right\""),
            QStringLiteral("\"Arial\""), QStringLiteral("</td>"), QStringLiteral("<STRONG>"),
        };
        QList<Code> codes;
        // A fragment's code follows from its place in the list: the first gets U+E000, the second
        // U+E001. Reordering the list or inserting into it changes the meaning of text that is
        // already encoded.
        for (qsizetype i = 0; i < fragments.size(); ++i)
            codes.append({fragments[i], QChar(0xE000 + int(i))});
        return codes;
    }();
    return table;
}

void apply(HTMLTableCell& cell, const HTMLCellData& data)
{
    // Assigns only the HTMLCellData part, so what HTMLTableCell adds to it is left alone.
    // LoadArray relies on this when it applies the defaults after setting the text.
    static_cast<HTMLCellData&>(cell) = data;
}

// Tells whether an optional argument was passed; both an invalid variant and COM's missing value
// count as left out.
bool given(const QVariant& value)
{
    return value.isValid() && !com::isMissing(value);
}

// A number with up to four decimals and no trailing zeros: 10 gives "10", 8.25 gives "8.25".
QString shortNumber(double value)
{
    QString text = QString::number(std::round(value * 10000.0) / 10000.0, 'f', 4);
    // The four fixed decimals guarantee a point, and the loop stops there: 10 goes from "10.0000"
    // to "10." and then to "10", without losing the zero of the number itself.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Tenths of a millimetre as millimetres, with a point as CSS needs it.
QString millimetres(qint16 tenths)
{
    return shortNumber(tenths / 10.0);
}

// LoadArray stores an empty text as a non-breaking space, so that counts as blank too.
bool isBlank(const QString& contents)
{
    return contents.isEmpty() || contents == kBlank;
}

} // namespace

// The one way to a cell, with the bounds check for all the others. Cells lie row after row, so
// with four columns row 2, column 3 is at index 1 * 4 + 2 = 6.
HTMLTableCell& HTMLTable::cell(qint32 row, qint32 column)
{
    if (!m_loaded || row < 1 || row > m_rows || column < 1 || column > m_columns)
        throw com::ComError(com::ComError::SubscriptOutOfRange);
    return m_cells[qsizetype(row - 1) * m_columns + (column - 1)];
}

// Reuses the check and index of the other overload. The cast changes nothing, as that overload
// only returns a reference.
const HTMLTableCell& HTMLTable::cell(qint32 row, qint32 column) const
{
    return const_cast<HTMLTable*>(this)->cell(row, column);
}

void HTMLTable::FormatCell(qint32 iRow, qint32 iCol, const HTMLCellData& data)
{
    apply(cell(iRow, iCol), data);
}

void HTMLTable::FormatCol(qint16 iCol, const HTMLCellData& data)
{
    // Tested here as well because cell is reached only inside the loop, and a loop without rows
    // would let the call pass unnoticed.
    if (!m_loaded)
        throw com::ComError(com::ComError::SubscriptOutOfRange);
    for (qint32 row = 1; row <= m_rows; ++row)
        FormatCell(row, iCol, data);
}

void HTMLTable::FormatRow(qint16 iRow, const HTMLCellData& data)
{
    if (!m_loaded)
        throw com::ComError(com::ComError::SubscriptOutOfRange);
    for (qint32 column = 1; column <= m_columns; ++column)
        FormatCell(iRow, column, data);
}

QString HTMLTable::GetHTMLHeader() const
{
    // A width of 0 stands for the full width and is written as 100%.
    return QStringLiteral("<table cellspacing = ") + QString::number(m_spacing) + QStringLiteral(" border = ") +
           QString::number(m_border) + QStringLiteral(" cellpadding = ") + QString::number(m_padding) +
           QStringLiteral(" width = ") + (m_width != 0 ? QString::number(m_width) : QStringLiteral("100%")) +
           QStringLiteral(">") + kHTMLTableCrLf;
}

// Wraps the cell's text in the tags for bold, italic and colour. The text goes in as it is, since
// LoadArray has escaped it.
QString HTMLTable::GetCellFormatting(qint16 iRow, qint16 iCol) const
{
    const HTMLTableCell& c = cell(iRow, iCol);
    QString opening;
    QString closing;
    if (c.Bold) {
        opening = QStringLiteral("<STRONG>");
        closing = QStringLiteral("</STRONG>");
    }
    if (c.Italic) {
        opening += QStringLiteral("<I>");
        // The closing tag goes in front, so that tags close in reverse order: bold italic x gives
        // <STRONG><I>x</I></STRONG>.
        closing.prepend(QStringLiteral("</I>"));
    }
    // Black is taken as the default and gets no FONT tag. Only the word counts, in any case; a
    // black given as #000000 is still written out.
    if (c.FontColor.toUpper() != QLatin1String("BLACK")) {
        return QStringLiteral("<FONT color = \"") + c.FontColor + QStringLiteral("\">") + opening + c.Contents + closing
            + QStringLiteral("</FONT>");
    }
    return opening + c.Contents + closing;
}

// Builds a td element whose style lists only what differs from the defaults, a white background
// and right alignment. A column span of 0 leaves the attribute out.
QString HTMLTable::GetCellContents(qint16 iRow, qint16 iCol, qint16 nColSpan) const
{
    const HTMLTableCell& c = cell(iRow, iCol);
    QString s = QStringLiteral("<td style=\"width:") + c.Width + QLatin1Char(';');
    if (c.BgColor.toUpper() != QLatin1String("WHITE"))
        s += QStringLiteral("background-color:") + c.BgColor + QLatin1Char(';');
    if (c.Align.toUpper() != QLatin1String("RIGHT"))
        s += QStringLiteral("text-align:") + c.Align + QLatin1Char(';');
    // One side with a border brings all four into the style, the others with a width of 0mm.
    // Widths are in tenths of a millimetre, so 5 is written as 0.5mm.
    if (c.BorderBottom > 0 || c.BorderTop > 0 || c.BorderLeft > 0 || c.BorderRight > 0) {
        const QString solid = QStringLiteral("mm solid ") + c.BorderColor + QLatin1Char(';');
        s += QStringLiteral("border-top:") + millimetres(c.BorderTop) + solid;
        s += QStringLiteral("border-left:") + millimetres(c.BorderLeft) + solid;
        s += QStringLiteral("border-right:") + millimetres(c.BorderRight) + solid;
        s += QStringLiteral("border-bottom:") + millimetres(c.BorderBottom) + solid;
    }
    s += QLatin1Char('"');
    if (nColSpan > 0)
        s += QStringLiteral(" colspan=") + QString::number(nColSpan);
    return s + QLatin1Char('>') + GetCellFormatting(iRow, iCol) + QStringLiteral("</td>");
}

// Column 1 is left out because it holds the title or row label; the question is whether anything
// stands beside it.
bool HTMLTable::hasFurtherContent(qint32 row) const
{
    for (qint32 column = 2; column <= m_columns; ++column) {
        if (!isBlank(cell(row, column).Contents))
            return true;
    }
    return false;
}

// Writes one row. Row 1 is special unless the table is user-added or has no columns: its first
// cell becomes a title across all columns, and its other texts go on a line below or move into row
// 2.
QString HTMLTable::GetHTMLRow(qint16 iRow)
{
    if (!m_loaded || iRow < 1 || iRow > m_rows)
        throw com::ComError(com::ComError::SubscriptOutOfRange);
    if (iRow != 1 || IsUserAdded || m_columns == 0) {
        QString s = kRowStart;
        for (qint32 column = 1; column <= m_columns; ++column)
            s += GetCellContents(iRow, qint16(column), 0);
        return s + QStringLiteral("</tr>") + kHTMLTableCrLf;
    }

    QString s = kRowStart + GetCellContents(1, 1, qint16(m_columns));
    const bool hasRow2 = m_rows >= 2;
    // A label in row 2 that repeats the title is blanked, as it would stand directly below it.
    if (hasRow2 && cell(2, 1).Contents == cell(1, 1).Contents)
        cell(2, 1).Contents = kBlank;
    if (hasFurtherContent(1)) {
        if (!hasRow2 || hasFurtherContent(2)) {
            // Row 1's other texts as a second line under the title, formatted like row 2 when there is one.
            s += QStringLiteral("</tr>") + kHTMLTableCrLf + kRowStart;
            // The title has been written in the spanning cell already and must not appear again on
            // the second line.
            cell(1, 1).Contents = kBlank;
            for (qint32 column = 1; column <= m_columns; ++column) {
                if (hasRow2) {
                    // Takes row 2's cell for its format and puts row 1's text into it, so row 2
                    // itself stays unchanged.
                    HTMLTableCell formats = cell(2, column);
                    formats.Contents = cell(1, column).Contents;
                    cell(1, column) = formats;
                }
                s += GetCellContents(1, qint16(column), 0);
            }
        } else {
            // Row 2 is blank beside its label, so it takes over row 1's texts and shows them when
            // it is written next. A title row with years in columns 2 to 4 thus gives the title
            // line and then one line with the years.
            for (qint32 column = 2; column <= m_columns; ++column)
                cell(2, column).Contents = cell(1, column).Contents;
        }
    }
    return s + QStringLiteral("</tr>") + kHTMLTableCrLf;
}

QString HTMLTable::getHTMLString()
{
    QString s = GetHTMLHeader();
    for (qint32 row = 1; row <= m_rows; ++row)
        s += GetHTMLRow(qint16(row));
    return s + QStringLiteral("</table>");
}

// Replaces the fragments in a copy of the text; DecodeHTMLString reverses it with the same table.
QString HTMLTable::EncodeHTMLString(const QString& ToEncode) const
{
    QString s = ToEncode;
    for (const Code& entry : codeTable())
        s.replace(entry.fragment, QString(entry.code));
    return s;
}

// Changes the caller's string in place and returns it as well, unlike EncodeHTMLString.
QString HTMLTable::DecodeHTMLString(QString& DecodeMe) const
{
    for (const Code& entry : codeTable())
        DecodeMe.replace(entry.code, entry.fragment);
    return DecodeMe;
}

QString HTMLTable::getHTMLEncodedString()
{
    return EncodeHTMLString(getHTMLString());
}

// Index 0 of the outer list and of each row is not used, so four lists of three texts give a grid
// of 3 rows by 2 columns. The longest row sets the width, and missing texts in shorter rows become
// blanks. Earlier texts and formats are discarded.
void HTMLTable::LoadArray(const QList<QStringList>& ArrayToLoad)
{
    m_rows = qint32(std::max<qsizetype>(ArrayToLoad.size() - 1, 0));
    m_columns = 0;
    for (const QStringList& row : ArrayToLoad)
        m_columns = std::max(m_columns, qint32(std::max<qsizetype>(row.size() - 1, 0)));
    m_cells = QList<HTMLTableCell>(qsizetype(m_rows) * m_columns);
    // Set before the loop, because cell throws while the table is not loaded.
    m_loaded = true;
    for (qint32 row = 1; row <= m_rows; ++row) {
        const QStringList& texts = ArrayToLoad[row];
        for (qint32 column = 1; column <= m_columns; ++column) {
            HTMLTableCell& c = cell(row, column);
            QString text = column < texts.size() ? texts[column] : QString();
            // "&" first, so that a text such as "&lt;" shows as typed.
            text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
                .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
                .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
            c.Contents = text.isEmpty() ? kBlank : text;
            apply(c, m_defaults);
        }
    }
}

// Formats a cell from optional arguments; those left out keep what the cell has.
void HTMLTable::FormatCell2(qint32 iRow, qint32 iCol, const QVariant& width, const QObject* vFont,
                            const QVariant& ColorForeground, const QVariant& ColorBackground,
                            const QVariant& BorderColor, const QVariant& BorderTop, const QVariant& BorderBottom,
                            const QVariant& BorderLeft, const QVariant& BorderRight, const QVariant& Align)
{
    // Padding belongs to the whole table, so one call changes it for all cells.
    m_padding = 2;
    HTMLTableCell& c = cell(iRow, iCol);
    // The font is read through its Qt properties by name, so any QObject with these properties
    // will do. Without a font the cell's font settings stay.
    if (vFont) {
        c.Bold = vFont->property("Bold").toBool();
        c.Italic = vFont->property("Italic").toBool();
        c.FontFace = vFont->property("Name").toString();
        c.FontSize = shortNumber(vFont->property("Size").toDouble());
    }
    if (given(ColorBackground))
        c.BgColor = ColorToHTML(com::CLng(ColorBackground));
    if (given(ColorForeground))
        c.FontColor = ColorToHTML(com::CLng(ColorForeground));
    if (given(width))
        c.Width = com::CStr(width);
    if (given(Align)) {
        // A given code other than these three means left. If no code is given, an alignment
        // already set is kept and only an empty one becomes left.
        const QString code = com::CStr(Align);
        if (code == QLatin1String("3"))
            c.Align = QStringLiteral("center");
        else if (code == QLatin1String("4"))
            c.Align = QStringLiteral("right");
        else if (code == QLatin1String("6"))
            c.Align = QStringLiteral("justify");
        else
            c.Align = QStringLiteral("left");
    } else if (c.Align.isEmpty()) {
        c.Align = QStringLiteral("left");
    }
    if (given(BorderColor))
        c.BorderColor = ColorToHTML(com::CLng(BorderColor));
    if (given(BorderLeft))
        c.BorderLeft = com::CInt(BorderLeft);
    if (given(BorderRight))
        c.BorderRight = com::CInt(BorderRight);
    if (given(BorderTop))
        c.BorderTop = com::CInt(BorderTop);
    if (given(BorderBottom))
        c.BorderBottom = com::CInt(BorderBottom);
}

void HTMLTable::GetUbounds(qint32& RowUbound, qint32& ColUbound) const
{
    // Before loading, the caller's variables keep the values they had.
    if (!m_loaded)
        return;
    RowUbound = m_rows;
    ColUbound = m_columns;
}

// The number holds red in its lowest byte and blue in its third, the reverse of HTML's order, so
// the pairs are swapped: 255 is padded to 0000FF and gives #FF0000. Taking the last six digits
// drops the top byte, which also covers negative numbers.
QString HTMLTable::ColorToHTML(qint32 colour)
{
    const QString digits = QString::number(quint32(colour), 16).toUpper().rightJustified(6, QLatin1Char('0')).right(6);
    return QLatin1Char('#') + digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
}

} // namespace WXN8_Workbook
