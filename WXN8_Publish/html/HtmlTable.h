#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

struct PrintJobState;

/**
 * A TABLE of topic HTML printed as one table of the page surface. Rows are the TR elements and cells the TD
 * elements; of a cell only its text is printed, with the font, colours, alignment and spans its markup sets.
 * Columns are sized from the cells' widest words and width attributes and then fitted to the table's width.
 */
namespace HtmlTable {

/** Cells of each row, from column 1 on: a cell's markup, "" for a covered or added cell, or the placeholder
 *  "rowspan" for a column covered by a cell of an earlier row. */
using Rows = QList<QStringList>;

/** Prints a table given from "<TABLE" to "</TABLE>"; align (0 left, 1 right, 2 centre) changes only when the
 *  TABLE tag has an align attribute. */
void PrintHTMLTable(platform::print::PrintControl& control, PrintJobState& state, const QString& table, qint16& align);
/** The rows of the text that follows the TABLE start tag, all with the same number of cells. */
Rows ParseHTMLTable(QString text);
/** Sizes the surface's open table and gives every cell its text and format; minWidths gets, per column from index
 *  1, the width of the widest word of its cells plus 250. */
void FillHTMLTable(platform::print::PrintControl& control,
                   const Rows& rows,
                   qint32 tableWidth,
                   QList<qint32>& minWidths);
/** Text and format of one cell; widens its column to the width the cell wants. */
void FormatHTMLTableCell(platform::print::PrintControl& control,
                         const QString& markup,
                         qint32 row,
                         qint32 column,
                         qint32 tableWidth,
                         QList<qint32>& minWidths);
/** The cell's text: tags removed, BR and P as line breaks, a few entities decoded. */
QString HTMLCellText(const QString& markup);
/** Grows or shrinks columns 1..count of the open table to the table width, keeping the minimum widths while it can. */
void FitColumns(platform::print::PrintControl& control,
                qint32 count,
                qint32 tableWidth,
                const QList<qint32>& minWidths);

} // namespace HtmlTable

} // namespace WXN8_Publish
