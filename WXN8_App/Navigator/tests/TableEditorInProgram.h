#pragma once

// The program in this process with the table editor's own helpers: its host, the workbook's book and clicks on the
// grid's cells.
#include "ProgramInProcess.h"

#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <QtTest/QTest>

namespace programtest {

/** The program with the table editor's own helpers. */
struct TableEditorInProgramProgram : ProgramInProcess
{
    using ProgramInProcess::ProgramInProcess;

    WXN8_App::PageView::TableWrap* tableHost() const
    {
        return qobject_cast<WXN8_App::PageView::TableWrap*>(window()->PageView()->GetWorkspace()->GetTableEditor());
    }
    WXN8_Workbook::Spreadsheet* editor() const { return tableHost()->TableEditor(); }
    platform::sheet::Book& book() const { return app->Document()->Workbook()->BookViewMaster()->BookView()->book(); }
    double cell(const QString& sheet, int row, int col) const
    {
        return book().value(book().sheetIndex(sheet), row, col).number();
    }
    /** A click on a cell of the table editor's grid. */
    void clickCell(int row, int col)
    {
        auto* grid = editor()->Workbook();
        // A cell outside the editor's window, or partly outside it, is scrolled to first, as a user would.
        const QRect shown(QPoint(0, 0), grid->viewport()->size());
        if (!shown.contains(grid->cellRect(row, col).translated(-grid->viewport()->geometry().topLeft()))) {
            grid->setTopRow(row);
            grid->setLeftCol(col);
        }
        const QPoint point = grid->cellRect(row, col).center() - grid->viewport()->geometry().topLeft();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, point);
    }
};

} // namespace programtest
