#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace platform::sheet {
class Book;
}
namespace platform::sheet::io {
struct WorkbookModel;
}

namespace WXN8_Workbook {

/** Where a table lies on its worksheet: the rows and columns it shows, and the columns it prints. */
struct ExportedTable
{
    QString id;
    QString worksheet;
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;
    int printFirstCol = 0;
    int printLastCol = 0;
};

/**
 * Lays out an exported workbook as its tables show on screen: the helper columns beside a table hidden, every
 * shown column wide enough for the numbers it shows, and each table sheet printing its tables only.
 */
class WorkbookExportLayout
{
public:
    static void apply(platform::sheet::Book& book, const std::vector<ExportedTable>& tables);
    /**
     * Hides every sheet that shows none of the tables the plan's outline shows (the settings, the bookkeeping
     * tables of a plan without an accounting program); one sheet always stays in view.
     */
    static void hideSheetsOutsideThePlan(platform::sheet::Book& book,
                                         const std::vector<ExportedTable>& tables,
                                         const QStringList& shownTables);
    /**
     * Adds each table sheet's print area to the model written from book, and its first printed column as the
     * titles every printed page repeats: the row labels stand beside the figures of every page.
     */
    static void addPrintAreas(platform::sheet::io::WorkbookModel& model,
                              const platform::sheet::Book& book,
                              const std::vector<ExportedTable>& tables);
    /** The column width (1/256 of a digit) that shows text whole in a font scale times the default size. */
    static int fittingWidth(const QString& text, double fontScale, bool bold);
};

} // namespace WXN8_Workbook
