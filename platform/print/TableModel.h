#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace platform::print {

/** What a table cell setting sets; the numbers are the setting codes callers pass. */
enum class CellSetting : qint32 {
    Rows = 1,
    Columns = 2,
    ColumnWidth = 13,
    ColumnSpan = 17,
    Text = 18,
    Align = 19,
    BackColor = 20,
    ForeColor = 21,
    FontName = 23,
    FontSize = 24,
    FontBold = 25,
    FontItalic = 26,
    FontUnderline = 27,
    FontStrikethru = 28,
    BorderTop = 36,
    BorderBottom = 37,
    RowSpan = 41,
    BorderLeft = 43,
    BorderRight = 44,
};

/** One cell: its text and what was set on it. Unset formats follow the table's font and the row's format. */
struct TableCellData
{
    QString text;
    qint32 columnSpan = 1;
    qint32 rowSpan = 1;
    /** Horizontal plus 3 times vertical alignment (vertical 0 top, 1 bottom, 2 middle). */
    std::optional<qint32> align;
    /** The alignment the row's format gives the cell's column (0 left, 1 centre, 2 right). */
    qint32 formatAlign = 0;
    /** The row's format asks the column to clip its text at the right edge instead of wrapping it. */
    bool clip = false;
    /** Background colour; none when unset or 0. */
    quint32 backColor = 0;
    std::optional<quint32> foreColor;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikethrough;
    /** Border widths in twips; 0 draws none. */
    qint32 borderTop = 0;
    qint32 borderBottom = 0;
    qint32 borderLeft = 0;
    qint32 borderRight = 0;
};

/**
 * A table as it is being defined: rows and columns, column widths and cells. Rows and columns count from 1. A
 * setting addresses the whole table (row and column 0), a row (column 0), a column (row 0), a cell, or a range of
 * cells (a second row or column 0 means the same as the first).
 */
class TableModel
{
public:
    qint32 rowCount() const { return qint32(m_rows.size()); }
    qint32 columnCount() const { return m_columns; }
    void setRowCount(qint32 rows);
    void setColumnCount(qint32 columns);
    /** Width of a column in twips; 0 when it was never given. */
    qint32 columnWidth(qint32 column) const;
    const QList<qint32>& columnWidths() const { return m_widths; }

    TableCellData& cell(qint32 row, qint32 column);
    const TableCellData& cell(qint32 row, qint32 column) const;

    /**
     * Adds a row from a format ("|"-separated entries, each alignment marks "<", "^", ">", a "~" to clip and the
     * width in twips) and a body (the cell texts separated by "|", where "\|" and "\\" stand for "|" and "\").
     * The first row's widths become the column widths that are not set yet.
     */
    void addRow(const QString& format, const QString& body);

    /** Raises InvalidProcedureCall (5) for an unknown setting or a value of the wrong kind. */
    void set(CellSetting setting, const QVariant& value, qint32 row, qint32 column, qint32 row2, qint32 column2);
    /** The value of a setting of one cell (a column's width with row 0; the counts with 0 and 0). */
    QVariant value(CellSetting setting, qint32 row, qint32 column) const;

    /** Splits a row's body into cell texts, reading "\|" and "\\". */
    static QStringList splitBody(const QString& body);

private:
    void ensureSize(qint32 rows, qint32 columns);
    void setOne(TableCellData& cell, CellSetting setting, const QVariant& value);

    qint32 m_columns = 0;
    QList<qint32> m_widths;
    QList<QList<TableCellData>> m_rows;
};

} // namespace platform::print
