#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

class QObject;

namespace WXN8_Workbook {

/** The eight formats the Format calls set. */
struct HTMLCellData
{
    QString Width;
    QString FontFace;
    QString FontSize;
    QString FontColor;
    bool Italic = false;
    bool Bold = false;
    QString BgColor;
    QString Align;
};

/** One cell of an HTML table: its HTML contents, its formats and borders in tenths of a millimetre. */
struct HTMLTableCell : HTMLCellData
{
    QString Contents;
    QString BorderColor;
    qint16 BorderLeft = 0;
    qint16 BorderTop = 0;
    qint16 BorderRight = 0;
    qint16 BorderBottom = 0;
};

/**
 * Builds the text of one HTML table from a 1-based array of cell texts. Unless IsUserAdded, row 1 is a title: its
 * first cell spans the table and its other texts move to a line of their own. Rows and columns outside the array,
 * and any cell read before LoadArray, raise subscript out of range (9). The title layout rewrites cells, so the
 * text is taken once per loaded array.
 */
class HTMLTable
{
public:
    bool IsUserAdded = false;

    void FormatCell(qint32 iRow, qint32 iCol, const HTMLCellData& data);
    void FormatCol(qint16 iCol, const HTMLCellData& data);
    void FormatRow(qint16 iRow, const HTMLCellData& data);
    void setDefaultCellData(const HTMLCellData& data) { m_defaults = data; }
    void setTableSpacing(qint16 iTableSpacing) { m_spacing = iTableSpacing; }
    qint16 getTableSpacing() const { return m_spacing; }
    void setTableCellPadding(qint16 iCellPading) { m_padding = iCellPading; }
    qint16 GetTableCellPadding() const { return m_padding; }
    void setTableWidth(qint16 iWidth) { m_width = iWidth; }
    qint16 getTableWidth() const { return m_width; }

    QString GetHTMLHeader() const;
    QString GetCellFormatting(qint16 iRow, qint16 iCol) const;
    QString GetCellContents(qint16 iRow, qint16 iCol, qint16 nColSpan) const;
    QString GetHTMLRow(qint16 iRow);
    QString getHTMLString();

    /** Replaces the common fragments of the generated HTML by one character each, and back. */
    QString EncodeHTMLString(const QString& ToEncode) const;
    QString DecodeHTMLString(QString& DecodeMe) const;
    QString getHTMLEncodedString();

    /** Rows 1..R, columns 1..C: index 0 of each dimension is not used. */
    void LoadArray(const QList<QStringList>& ArrayToLoad);

    /**
     * Formats one cell from plan formats; an invalid QVariant is an argument not given. vFont is read by member
     * name (Name, Size, Bold, Italic). Align codes: 3 center, 4 right, 6 justify, anything else left. Every call
     * sets the cell padding to 2.
     */
    void FormatCell2(qint32 iRow, qint32 iCol, const QVariant& width = {}, const QObject* vFont = nullptr,
                     const QVariant& ColorForeground = {}, const QVariant& ColorBackground = {},
                     const QVariant& BorderColor = {}, const QVariant& BorderTop = {},
                     const QVariant& BorderBottom = {}, const QVariant& BorderLeft = {},
                     const QVariant& BorderRight = {}, const QVariant& Align = {});
    /** R and C; both left unchanged before LoadArray. */
    void GetUbounds(qint32& RowUbound, qint32& ColUbound) const;

    /** "#RRGGBB" of a 0x00BBGGRR colour. */
    static QString ColorToHTML(qint32 colour);

    HTMLTableCell& cell(qint32 row, qint32 column);
    const HTMLTableCell& cell(qint32 row, qint32 column) const;

private:
    bool hasFurtherContent(qint32 row) const;

    bool m_loaded = false;
    qint32 m_rows = 0;
    qint32 m_columns = 0;
    QList<HTMLTableCell> m_cells;
    qint16 m_spacing = 0;
    qint16 m_border = 0;
    qint16 m_padding = 0;
    qint16 m_width = 0;
    HTMLCellData m_defaults;
};

} // namespace WXN8_Workbook
