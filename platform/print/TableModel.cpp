/*
 * Builds a table in memory from format and body strings, then changes or reads its cells through
 * numbered settings. The column count, the width list and the rows move together: setColumnCount
 * resizes them all and ensureSize only grows the table, so each row holds exactly m_columns cells.
 * In addRow, text passes through parseEntry and splitBody into the newest row, while set works out
 * a range of cells and hands them one by one to setOne. Row and column arguments count from 1 but
 * the lists from 0, so an index is lowered by one before use.
 */
#include "platform/print/TableModel.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::print {

namespace {

struct FormatEntry
{
    qint32 align = 0;
    bool clip = false;
    qint32 width = 0;
};

// Marks are read up to the first other character and the remainder is the width, so marks must
// come before the number. Of several alignment marks the last one counts. "^~1440" gives align 1,
// clip true and width 1440.
FormatEntry parseEntry(const QString& entry)
{
    FormatEntry result;
    qsizetype i = 0;
    for (; i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (c == u'<')
            result.align = 0;
        else if (c == u'^')
            result.align = 1;
        else if (c == u'>')
            result.align = 2;
        else if (c == u'~')
            result.clip = true;
        else if (c != u'#' && c != u' ')
            break;
    }
    // toInt gives 0 for text that is not a whole number, and a negative width becomes 0 too;
    // addRow takes 0 as no width given.
    result.width = qMax(0, entry.mid(i).trimmed().toInt());
    return result;
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
qint32 wholeNumber(const QVariant& value)
{
    return qint32(std::lround(com::CDbl(value)));
}

} // namespace

void TableModel::setRowCount(qint32 rows)
{
    rows = qMax(0, rows);
    // Rows go from the end with all their cells; growing again later brings default cells, not the
    // old ones.
    while (m_rows.size() > rows)
        m_rows.removeLast();
    ensureSize(rows, m_columns);
}

void TableModel::setColumnCount(qint32 columns)
{
    columns = qMax(0, columns);
    m_columns = columns;
    // The widths must change with m_columns, since set and addRow index them by column number
    // without a further check. Added columns start at width 0.
    m_widths.resize(columns);
    for (QList<TableCellData>& row : m_rows)
        row.resize(columns);
}

qint32 TableModel::columnWidth(qint32 column) const
{
    return column >= 1 && column <= m_widths.size() ? m_widths.at(column - 1) : 0;
}

void TableModel::ensureSize(qint32 rows, qint32 columns)
{
    // Columns grow first, so that the rows appended below are made with the final column count.
    if (columns > m_columns)
        setColumnCount(columns);
    while (m_rows.size() < rows)
        m_rows << QList<TableCellData>(m_columns);
}

TableCellData& TableModel::cell(qint32 row, qint32 column)
{
    // An index outside the table raises an error here, whereas set grows the table to reach it.
    if (row < 1 || column < 1 || row > rowCount() || column > m_columns)
        com::raise(com::ComError::SubscriptOutOfRange);
    return m_rows[row - 1][column - 1];
}

const TableCellData& TableModel::cell(qint32 row, qint32 column) const
{
    if (row < 1 || column < 1 || row > rowCount() || column > m_columns)
        com::raise(com::ComError::SubscriptOutOfRange);
    return m_rows[row - 1][column - 1];
}

QStringList TableModel::splitBody(const QString& body)
{
    QStringList cells;
    QString current;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // A backslash is an escape only before "|" or another backslash; elsewhere, and at the
        // very end, it stays as text. The body "a\|b|c" gives the two cells "a|b" and "c".
        if (c == u'\\' && i + 1 < body.size() && (body.at(i + 1) == u'|' || body.at(i + 1) == u'\\')) {
            current += body.at(++i);
        } else if (c == u'|') {
            cells << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last cell has no separator after it, so it is added here; an empty body therefore gives
    // one empty cell.
    cells << current;
    return cells;
}

void TableModel::addRow(const QString& format, const QString& body)
{
    const QStringList entries = format.split(u'|');
    const QStringList texts = splitBody(body);
    // This must be read before ensureSize appends the new row, after which the list is no longer
    // empty.
    const bool first = m_rows.isEmpty();
    // The longer of the two lists decides: format "<3000|>2000" with body "a|b|c" needs three
    // columns, and the third gets its text but no width from this row.
    const qint32 columns = qint32(qMax(entries.size(), texts.size()));
    ensureSize(rowCount() + 1, columns);
    // The reference is taken after ensureSize, because growing the lists can move their elements.
    QList<TableCellData>& row = m_rows.last();
    for (qint32 c = 0; c < m_columns; ++c) {
        if (c < entries.size()) {
            const FormatEntry entry = parseEntry(entries.at(c));
            row[c].formatAlign = entry.align;
            row[c].clip = entry.clip;
            // A positive width in the first row replaces even a width set earlier; later rows fill
            // only columns still at 0.
            if ((first || m_widths.at(c) == 0) && entry.width > 0)
                m_widths[c] = entry.width;
        }
        if (c < texts.size())
            row[c].text = texts.at(c);
    }
}

// Converts the value to the field's type and clamps it where a range applies. Assigning to an
// optional field marks it as set, so value() then returns it instead of an empty variant or the
// row format's alignment.
void TableModel::setOne(TableCellData& cell, CellSetting setting, const QVariant& value)
{
    switch (setting) {
    case CellSetting::ColumnSpan:
        cell.columnSpan = qMax(1, wholeNumber(value));
        break;
    case CellSetting::RowSpan:
        cell.rowSpan = qMax(1, wholeNumber(value));
        break;
    case CellSetting::Text:
        cell.text = com::CStr(value);
        break;
    case CellSetting::Align:
        // The range is 0 to 8 because the code is horizontal plus 3 times vertical, each 0 to 2;
        // 12 is stored as 8.
        cell.align = qBound(0, wholeNumber(value), 8);
        break;
    case CellSetting::BackColor:
        cell.backColor = quint32(com::CDbl(value));
        break;
    case CellSetting::ForeColor:
        cell.foreColor = quint32(com::CDbl(value));
        break;
    case CellSetting::FontName:
        cell.fontName = com::CStr(value);
        break;
    case CellSetting::FontSize:
        cell.fontSize = com::CDbl(value);
        break;
    case CellSetting::FontBold:
        cell.bold = com::CBool(value);
        break;
    case CellSetting::FontItalic:
        cell.italic = com::CBool(value);
        break;
    case CellSetting::FontUnderline:
        cell.underline = com::CBool(value);
        break;
    case CellSetting::FontStrikethru:
        cell.strikethrough = com::CBool(value);
        break;
    case CellSetting::BorderTop:
        cell.borderTop = qMax(0, wholeNumber(value));
        break;
    case CellSetting::BorderBottom:
        cell.borderBottom = qMax(0, wholeNumber(value));
        break;
    case CellSetting::BorderLeft:
        cell.borderLeft = qMax(0, wholeNumber(value));
        break;
    case CellSetting::BorderRight:
        cell.borderRight = qMax(0, wholeNumber(value));
        break;
    default:
        com::raise(com::ComError::InvalidProcedureCall);
    }
}

void TableModel::set(CellSetting setting, const QVariant& value, qint32 row, qint32 column, qint32 row2, qint32 column2)
{
    if (setting == CellSetting::Rows) {
        setRowCount(wholeNumber(value));
        return;
    }
    if (setting == CellSetting::Columns) {
        setColumnCount(wholeNumber(value));
        return;
    }
    // Widths belong to columns, so the row arguments are ignored. Column 2 with column2 4 sets the
    // entries at 1 to 3, adding columns if needed.
    if (setting == CellSetting::ColumnWidth) {
        const qint32 width = qMax(0, wholeNumber(value));
        const qint32 first = column > 0 ? column : 1;
        const qint32 last = column > 0 ? qMax(column, column2) : m_columns;
        ensureSize(rowCount(), last);
        for (qint32 c = first; c <= last; ++c)
            m_widths[c - 1] = width;
        return;
    }
    // A left-out index covers every row or column; a left-out second index is the first.
    const qint32 rowFirst = row > 0 ? row : 1;
    // A second index below the first is lifted to the first, so the range is never reversed.
    const qint32 rowLast = row > 0 ? qMax(row, row2) : rowCount();
    const qint32 columnFirst = column > 0 ? column : 1;
    const qint32 columnLast = column > 0 ? qMax(column, column2) : m_columns;
    // A setting for the whole table touches only the cells that exist. With a row or column given
    // the table grows first, which the unchecked indexing in the loop below depends on: row 5 in a
    // table of 2 rows makes it 5 rows long.
    if (row > 0 || column > 0)
        ensureSize(qMax(rowLast, rowCount()), qMax(columnLast, m_columns));
    for (qint32 r = rowFirst; r <= rowLast; ++r) {
        for (qint32 c = columnFirst; c <= columnLast; ++c)
            setOne(m_rows[r - 1][c - 1], setting, value);
    }
}

QVariant TableModel::value(CellSetting setting, qint32 row, qint32 column) const
{
    if (setting == CellSetting::Rows)
        return rowCount();
    if (setting == CellSetting::Columns)
        return m_columns;
    // Answered before the cell lookup, so that row 0 is accepted and an unknown column gives 0
    // instead of an error.
    if (setting == CellSetting::ColumnWidth)
        return columnWidth(column);
    const TableCellData& c = cell(row, column);
    switch (setting) {
    case CellSetting::ColumnSpan:
        return c.columnSpan;
    case CellSetting::RowSpan:
        return c.rowSpan;
    case CellSetting::Text:
        return c.text;
    case CellSetting::Align:
        // An alignment set on the cell wins over the one from the row's format.
        return c.align.value_or(c.formatAlign);
    case CellSetting::BackColor:
        return qint64(c.backColor);
    case CellSetting::ForeColor:
        // An unset format comes back as an invalid QVariant, which lets the caller tell "not set"
        // from black, false or 0.
        return c.foreColor ? QVariant(qint64(*c.foreColor)) : QVariant();
    case CellSetting::FontName:
        return c.fontName ? QVariant(*c.fontName) : QVariant();
    case CellSetting::FontSize:
        return c.fontSize ? QVariant(*c.fontSize) : QVariant();
    case CellSetting::FontBold:
        return c.bold ? QVariant(*c.bold) : QVariant();
    case CellSetting::FontItalic:
        return c.italic ? QVariant(*c.italic) : QVariant();
    case CellSetting::FontUnderline:
        return c.underline ? QVariant(*c.underline) : QVariant();
    case CellSetting::FontStrikethru:
        return c.strikethrough ? QVariant(*c.strikethrough) : QVariant();
    case CellSetting::BorderTop:
        return c.borderTop;
    case CellSetting::BorderBottom:
        return c.borderBottom;
    case CellSetting::BorderLeft:
        return c.borderLeft;
    case CellSetting::BorderRight:
        return c.borderRight;
    default:
        com::raise(com::ComError::InvalidProcedureCall);
    }
}

} // namespace platform::print
