// A table as it is published: the rows and columns that go on paper, their texts, formats and widths.
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/GridOperations.h"

#include "platform/com/Variant.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/View.h"

#include <QtGui/QFont>

namespace WXN8_Workbook {

using platform::sheet::View;
using platform::xml::XmlNode;
using namespace WorkbookHelper;

namespace {

/** The size of the DefaultFont an object carries, 0 when it has none. */
double defaultFontSize(const QObject* holder)
{
    if (!holder)
        return 0;
    // An object without this property gives an invalid QVariant, which passes both tests below and
    // ends in 0.
    const QVariant font = holder->property("DefaultFont");
    if (font.typeId() == QMetaType::QFont)
        return font.value<QFont>().pointSizeF();
    // A font may also be held as an object of its own, whose size is then read by property name.
    if (const QObject* object = font.value<QObject*>()) {
        const QVariant size = object->property("Size");
        if (size.isValid())
            return size.toDouble();
    }
    return 0;
}

/** The format of a cell with the book's default font filled in. */
platform::sheet::CellFormat resolvedFormat(const View& view, int row, int col)
{
    platform::sheet::CellFormat format = view.book().format(view.CurrentSheet(), row, col);
    if (format.fontName.isEmpty())
        format.fontName = view.book().defaultFontName();
    // PublishGetTable divides column widths by this size, so an unset size must not stay 0.
    if (format.fontSize <= 0)
        format.fontSize = view.book().defaultFontSize();
    return format;
}

} // namespace

// Gives the letters of the four columns that close a quarter. Two kinds of table have fixed
// columns; for the others they are the third, sixth, ninth and twelfth month. A first month in
// column 5 gives 7, 10, 13 and 16, that is G, J, M and P.
QString BookviewMaster::QuarterEndColumns(const TableDBRangesItem& entry)
{
    if (entry.PAVNumber == tbplanned)
        return QStringLiteral("E,H,K,N");
    if (entry.PAVNumber == tbPlannedYear2)
        return QStringLiteral("S,V,Y,AB");
    QStringList letters;
    for (int offset : {2, 5, 8, 11})
        letters << ColumnLetters(entry.PAVFirstMonthColumn + offset);
    return letters.join(u',');
}

// Gives the sheet columns to publish, from index 1 on; index 0 is a placeholder, so the loops here
// and in PublishGetTable start at 1. An empty column list or an exception gives an empty list.
QList<int> BookviewMaster::PublishColumns(const QString& key, bool monthly, bool quarterly)
{
    QList<int> columns;
    try {
        const TableDBRangesItemPtr entry = m_registry.item(key);
        const QString list = (monthly ? entry->AppCols : entry->PrintCols).toUpper();
        if (list.isEmpty())
            return {};
        columns = ColumnListNumbers(list, *m_view);
        // The year columns are read here, where a failure still ends in an empty list, and are
        // appended after the quarters have been reduced.
        if (monthly && m_appendixYearColumns)
            m_appendixYearList = ColumnListNumbers(entry->AppYearCols.toUpper(), *m_view);
        if (monthly && quarterly) {
            const QList<int> quarterEnds = ColumnListNumbers(entry->QuarterlyCols.toUpper(), *m_view);
            // Runs backwards so that a removal does not shift the entries still to be checked, and
            // stops before the placeholder at index 0.
            for (qsizetype i = columns.size() - 1; i >= 1; --i) {
                for (qsizetype q = 1; q < quarterEnds.size(); ++q) {
                    // Drops the two months before each quarter end. With a quarter end in column
                    // 7, columns 5 and 6 go and 7 stays, to carry the figure of the quarter.
                    if (columns.at(i) == quarterEnds.at(q) - 1 || columns.at(i) == quarterEnds.at(q) - 2) {
                        columns.removeAt(i);
                        // Index i now belongs to another entry or lies past the end, so it must
                        // not be compared again.
                        break;
                    }
                }
            }
        }
    } catch (const std::exception&) {
        return {};
    }
    if (monthly && m_appendixYearColumns) {
        // Year columns go to the end of the list. Those already listed are skipped, and mid(1)
        // keeps the placeholder out of that comparison.
        for (qsizetype i = 1; i < m_appendixYearList.size(); ++i) {
            const int year = m_appendixYearList.at(i);
            if (year > 0 && !columns.mid(1).contains(year))
                columns << year;
        }
    }
    return columns;
}

XmlNode BookviewMaster::PublishTableXML(View& bookView, qint32 publishOptions)
{
    XmlNode styles;
    XmlNode columns;
    // The call fills styles and columns through the pointers, so it has to run before the
    // enclosing element is built from them.
    const XmlNode block = SerializeTableBlock(bookView, QString(), &styles, &columns, false, publishOptions);
    if (block.isNull())
        return XmlNode();
    return buildTableBlocksElement(columns, styles, {block});
}

// Hides the rows not to be published, picks columns and selection, builds the output and then
// undoes the hiding. The result is an XML node, an HTML text or print rows, depending on the
// options. It is an empty string when there are no columns, and stays invalid when no output was
// asked for or the XML is null.
QVariant BookviewMaster::PublishGetTable(
    View& bookView, const QString& key, qint32 publishOptions, const QObject* defaultTableFont, qint32 targetPageWidth)
{
    // Rows hidden for the call are shown again: reading the table leaves the book as changed as it was.
    const bool modified = bookView.book().isModified();
    // Holds just the rows this call hides, so rows that were hidden before stay hidden at the end.
    QList<int> hiddenRows;
    QVariant result;
    TableDBRangesItemPtr entry;
    step([&] { entry = m_registry.item(key); });
    // An unknown key goes on with a default entry, so the code below needs no null checks on entry
    // itself.
    if (!entry)
        entry = std::make_shared<TableDBRangesItem>();
    if (entry->colPublishHideRanges) {
        for (const QString& range : *entry->colPublishHideRanges) {
            step([&] {
                bookView.setSelection(range);
                for (int row = bookView.SelStartRow(); row <= bookView.SelEndRow(); ++row) {
                    if (!bookView.RowHidden(row)) {
                        hiddenRows << row;
                        bookView.setRowHidden(row, true);
                    }
                }
            });
        }
    }
    // Excluding the formatting wins when both options are set.
    const bool exclude = publishOptions & PubTableExcludeFormatting;
    const bool wysiwyg = (publishOptions & pubWysiwig) && !exclude;
    // The list starts with its placeholder alone, which means no columns, in case none are found
    // below.
    QList<int> columns{0};
    QList<int> quarterEnds;
    bool quarterly = false;
    step([&] {
        // A table the user added has no column lists: its columns are those of its print range or,
        // without one, all columns up to the last used one.
        if (entry->IsUserAdded && !entry->PrintRange.isEmpty()) {
            bookView.setSelection(entry->PrintRange);
            for (int c = bookView.SelStartCol(); c <= bookView.SelEndCol(); ++c)
                columns << c;
        } else if (entry->IsUserAdded) {
            int lastRow = 0;
            int lastCol = 0;
            UsedExtent(bookView, lastRow, lastCol);
            bookView.SetSelection(1, 1, lastRow, lastCol);
            for (int c = 1; c <= lastCol; ++c)
                columns << c;
        } else {
            // The selection made here also fixes the rows, which are read back from the view
            // further down.
            bookView.setSelection(entry->RangeNames->item(1));
            bool monthly = publishOptions & PubTableMonthly;
            quarterly = publishOptions & PubTableQuarterly;
            // A table with neither appendix columns nor year columns has no monthly form, so it
            // falls back to its print columns.
            if (entry->AppCols.isEmpty() && entry->AppYearCols.isEmpty())
                monthly = quarterly = false;
            if (quarterly) {
                // Must be filled in before PublishColumns runs, since that reads QuarterlyCols to
                // decide which months to drop.
                if (entry->QuarterlyCols.isEmpty())
                    entry->QuarterlyCols = QuarterEndColumns(*entry);
                quarterEnds = ColumnListNumbers(entry->QuarterlyCols.toUpper(), *m_view);
            }
            columns = PublishColumns(key, monthly, quarterly);
            if (columns.isEmpty())
                columns = {0};
        }
    });

    if (publishOptions & pubTableXML) {
        step([&] {
            // When the first range lies in column 1 alone, the selection is widened to cover all
            // named ranges. With A5:A20 and C5:H22 it becomes rows 5 to 22 and columns 1 to 8. The
            // top row is that of the first range.
            if (bookView.SelEndCol() == 1 && !entry->IsUserAdded && entry->RangeNames->count() > 1) {
                bookView.setSelection(entry->RangeNames->item(1));
                const int row1 = bookView.SelStartRow();
                int row2 = bookView.SelEndRow();
                int col2 = bookView.SelEndCol();
                for (qsizetype i = 2; i <= entry->RangeNames->count(); ++i) {
                    bookView.setSelection(entry->RangeNames->item(int(i)));
                    row2 = qMax(row2, bookView.SelEndRow());
                    col2 = qMax(col2, bookView.SelEndCol());
                }
                bookView.SetSelection(row1, 1, row2, col2);
            }
        });
        step([&] {
            const XmlNode element = PublishTableXML(bookView, publishOptions);
            if (!element.isNull())
                result = QVariant::fromValue(element);
        });
    } else {
        const double fontSize = defaultFontSize(defaultTableFont);
        // A scale of 0, from a missing font or size, leaves the column widths unscaled.
        const qint32 scale = qint32(com::roundHalfEven(fontSize));
        // A width of 0 asks for the default, which is wider for the monthly form.
        if (targetPageWidth == 0)
            targetPageWidth = (publishOptions & PubTableMonthly) ? 14400 : 9360;
        // Both rows must be read before the loop, because SetSelection moves the selection to each
        // cell in turn.
        const int first = bookView.SelStartRow();
        const int last = bookView.SelEndRow();
        const int count = int(columns.size()) - 1;
        if (count <= 0) {
            result = QString();
        } else {
            PublishTexts texts;
            PublishCells cells;
            // Declared outside the row loop: once a header shows that the quarters start in the
            // second published column, that holds for the rest of the table.
            bool headerFlag = false;
            const int rulesColumn = entry->QuartersRulesCol;
            for (int row = first; row <= last; ++row) {
                // This is how the rows hidden above drop out. Indexes into texts and cells
                // therefore count published rows, not sheet rows.
                if (bookView.RowHidden(row) || bookView.RowHeight(row) == 0)
                    continue;
                // The first published row, which need not be the first selected one; title and
                // widths belong to it.
                const bool firstRow = texts.isEmpty();
                QStringList line;
                QList<PublishCell> cellLine;
                for (int c = 1; c <= count; ++c) {
                    const int col = columns.at(c);
                    QString text;
                    PublishCell cell;
                    step([&] {
                        bookView.SetSelection(row, col, row, col);
                        cell.Format = resolvedFormat(bookView, row, col);
                        // After the reduction a quarter-end column stands for three months, and
                        // the row's code in the rules column says how they combine. An empty or
                        // non-numeric code reads as 0.
                        if (quarterly && quarterEnds.mid(1).contains(col)) {
                            const int code = rulesColumn > 0 ? bookView.TextRC(row, rulesColumn).toInt() : 0;
                            if (code == qrAdd || code == qrAverage) {
                                // The two months dropped by PublishColumns are still read from the
                                // sheet here. Months of 10, 20 and 30 give 60 as a sum and 20 as
                                // an average.
                                double value = bookView.NumberRC(row, col - 2) + bookView.NumberRC(row, col - 1) +
                                               bookView.NumberRC(row, col);
                                if (code == qrAverage)
                                    value /= 3;
                                QString format = cell.Format->numberFormat;
                                // This code reserves the width of a closing bracket, which would
                                // leave a blank after the figure.
                                format.remove(QStringLiteral("_)"));
                                text = platform::sheet::NumberFormat::format(value, format);
                            } else if (code == qrHeader) {
                                // Quarters are numbered by published position. With one column
                                // before them, position 2 sets the flag and gives Q1, and position
                                // 3 gives Q2. With two columns before them, position 3 gives Q1
                                // without the flag.
                                if (c - 2 < 1)
                                    headerFlag = true;
                                text = u'Q' + QString::number(headerFlag ? c - 1 : c - 2);
                            } else {
                                text = bookView.FormattedTextRC(row, col);
                            }
                        } else if (!quarterly && firstRow && c == 1 && entry->PAVObject && entry->PAVNumber > 1) {
                            QString title = bookView.FormattedTextRC(row, col);
                            // The signal is emitted before the title is used, and the text is
                            // taken from the variable afterwards.
                            emit GetTableTitle(entry->ID, title);
                            text = title;
                        } else {
                            text = bookView.FormattedTextRC(row, col);
                        }
                        // Just the first cell of a row carries the flag, and just a medium border
                        // sets it; TableToPrintRows and the table style read it there. In WYSIWYG
                        // mode the borders travel in the cell formats.
                        if (!wysiwyg && c == 1)
                            cell.Borders = cell.Format->borders[platform::sheet::BorderBottom].style ==
                                                   platform::sheet::BorderStyle::Medium
                                               ? tcbBorderBottom
                                               : 0;
                        if (firstRow) {
                            cell.Width = bookView.ColWidth(col);
                            // Converts the width from the cell's font size to the default one: a
                            // width of 1200 at size 12 becomes 1000 for a default size of 10.
                            if (scale != 0 && cell.Format->fontSize > 0)
                                cell.Width = qint32(com::roundHalfEven(cell.Width * scale / cell.Format->fontSize));
                        }
                    });
                    // Added outside the step, one text and one cell per column, so both lists keep
                    // the same length and stay aligned by index.
                    line << text;
                    cellLine << cell;
                }
                texts << line;
                cells << cellLine;
            }
            // HTML is tested first and wins when both output options are set.
            if (publishOptions & PubTableHTML)
                step([&] { result = TableToHTML(texts, cells, exclude, wysiwyg, entry->IsUserAdded); });
            else if (publishOptions & pubTableVSPrinter)
                step([&] {
                    result = QVariant::fromValue(
                        TableToPrintRows(texts, cells, targetPageWidth, wysiwyg, entry->IsUserAdded));
                });
        }
    }
    for (int row : hiddenRows)
        step([&] { bookView.setRowHidden(row, false); });
    // Comes last, since showing the rows again can itself mark the book as changed.
    bookView.book().setModified(modified);
    return result;
}

} // namespace WXN8_Workbook
