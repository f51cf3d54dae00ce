/*
 * Keeps a print range on the shown table and prints that table on one page. Setting and clearing
 * the range write it to the current table and then report it through ItemChanged, while showing it
 * only moves the grid's selection. SSFitToPage fills the grid's print settings in separate guarded
 * steps and then passes the grid to EditorHooks::print. It takes its area from the sheet's extent,
 * not from the stored print range.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/print/PaperSize.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <stdexcept>

// The shown table's print area, and printing it fitted to one page with a header and a footer.
using namespace Qt::StringLiterals;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

// Swallows standard exceptions so that a failed step does not stop the ones after it.
template <typename Step> void spreadsheetPrintingStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

} // namespace

void Spreadsheet::SSSetPrintArea()
{
    // Without a table there is nowhere to keep the range, so the caller gets an exception.
    if (!m_currentTable)
        throw std::runtime_error("no table is shown");
    const QString area = m_gridView->Selection();
    m_currentTable->PrintRange = area;
    emit ItemChanged(m_currentTable->ID(), u"printrange"_s, area);
}

void Spreadsheet::SSClearPrintArea()
{
    if (!m_currentTable)
        throw std::runtime_error("no table is shown");
    m_currentTable->PrintRange.clear();
    emit ItemChanged(m_currentTable->ID(), u"printrange"_s, QString());
}

void Spreadsheet::SSShowPrintArea()
{
    const QString area = m_currentTable ? m_currentTable->PrintRange : QString();
    // A missing table and an empty range are treated alike: the used part of the sheet is selected
    // from its first cell.
    if (!area.isEmpty()) {
        spreadsheetPrintingStep([&] { m_gridView->setSelection(area); });
    } else {
        spreadsheetPrintingStep([&] {
            int row = 3;
            int col = 3;
            WorkbookHelper::UsedExtent(*m_gridView, row, col);
            m_gridView->SetSelection(1, 1, row, col);
        });
    }
    spreadsheetPrintingStep([&] {
        m_grid->Repaint();
        m_grid->setFocus(Qt::OtherFocusReason);
    });
}

void Spreadsheet::SSFitToPage(bool preview)
{
    platform::sheet::grid::PrintSettings& settings = m_grid->printSettings();
    spreadsheetPrintingStep([&] {
        settings.title = u"Printing Table"_s;
        settings.scale = 100;
        settings.fitToPages = true;
        settings.pagesAcross = 1;
        settings.pagesDown = 1;
        settings.gridLines = true;
        settings.paper = platform::print::PaperSize::documentPaper();
    });
    spreadsheetPrintingStep([&] {
        // Predefined tables print from the first row of their usable area; user tables print what they hold.
        View book;
        book.AttachBook(m_gridView->BookHandle());
        book.setCurrentSheet(m_gridView->CurrentSheet());
        // The defaults reach to the grid's last row and column. A predefined table changes only
        // the first row: with a top row of 12, 60 rows and 9 columns, it prints rows 12 to 60 and
        // columns 1 to 9.
        int firstRow = 1;
        int lastRow = m_gridView->MaxRow();
        int lastCol = m_gridView->MaxCol();
        if (m_currentTable && m_currentTable->IsUserDefined) {
            WorkbookHelper::UsedExtent(book, lastRow, lastCol);
        } else if (m_currentTable) {
            if (View* table = tableView(m_currentTable->ID()))
                firstRow = table->TopRow();
        }
        settings.hasPrintArea = true;
        settings.printArea = platform::sheet::Area{};
        settings.printArea.row1 = firstRow;
        settings.printArea.col1 = 1;
        settings.printArea.row2 = lastRow;
        settings.printArea.col2 = lastCol;
    });
    spreadsheetPrintingStep([&] {
        if (!m_currentTable || !m_titles || !m_titles->contains(m_currentTable->ID()))
            return;
        // A plan title "Plan" and a table title "Sales" give "Plan:  Sales Table", bold and
        // centred. Without a known title the step returns early and the header keeps its earlier
        // text.
        const QString title = m_titles->item(m_currentTable->ID()).Title;
        const QString lead = m_planTitle.isEmpty() ? QString() : m_planTitle + u":  "_s;
        settings.header = u"&B&C"_s + lead + title + u" Table"_s;
    });
    spreadsheetPrintingStep([&] { settings.footer = u"&R&D  &T"_s; });
    spreadsheetPrintingStep([&] {
        settings.title = preview ? u"Preview Table"_s : u"Print Table"_s;
        EditorHooks::print(*m_grid, preview);
    });
    settings.title = u"Table Error"_s;
}

} // namespace WXN8_Workbook
