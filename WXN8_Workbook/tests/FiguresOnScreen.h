#pragma once

// Whether the figures of a table show whole on screen, as the grid measures them, or as "#".
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/grid/GridPainter.h"

#include <QtCore/QStringList>

namespace editortest {

/** Where a number of the tables of those ids would not fit its column on screen: "sheet row,col text", one a line. */
inline QStringList
numbersThatDoNotFit(platform::sheet::Book& book, const WXN8_Workbook::Spreadsheet& editor, const QStringList& tableIds)
{
    QStringList overflowing;
    for (const QString& id : tableIds) {
        const auto table = editor.definition(id);
        if (!table || !table->RangeNames)
            continue;
        platform::sheet::View view;
        view.AttachBook(book.handle());
        view.setCurrentSheet(book.sheetIndex(table->Worksheet));
        const int sheet = view.CurrentSheet();
        const platform::sheet::grid::GridGeometry geometry(
            view, platform::sheet::grid::cellFont(book.defaultFontName(), book.defaultFontSize(), false, false, false));
        const platform::sheet::grid::GridPainter painter(book, sheet);
        for (const QString& name : *table->RangeNames) {
            for (const platform::sheet::Area& area : book.nameAreas(name)) {
                for (int row = area.row1; row <= qMin(area.row2, book.lastUsedRow(sheet)); ++row) {
                    for (int col = area.col1; col <= qMin(area.col2, book.lastUsedColumn(sheet)); ++col) {
                        if (!book.value(sheet, row, col).isNumber() || geometry.columnPixels(col) == 0 ||
                            geometry.rowPixels(row) == 0)
                            continue;
                        // The grid's own measure: the text and the margins at each side of it, against the cell.
                        if (painter.neededWidth(row, col) > geometry.columnPixels(col))
                            overflowing << table->Worksheet + u' ' + QString::number(row) + u',' +
                                               QString::number(col) + u' ' + painter.shownText(row, col);
                    }
                }
            }
        }
    }
    return overflowing;
}

} // namespace editortest
