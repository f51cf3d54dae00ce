#pragma once

#include "Wxn8_ImportWizard/UserSet.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

#include <memory>

namespace platform::sheet {
class Book;
}

namespace Wxn8_ImportWizard {

class ImportWizard;
struct RangeFit;

/**
 * A spreadsheet's figures into a block of an existing plan table, for an "excel" option whose kind element holds a
 * "table" element: the file, the sheet (one ticked in the sheet picker), the cells (they must have the block's
 * shape and hold numbers) and, when the option names a growth value, its rate. Nothing reaches the plan before
 * Finish, and then only when every check has passed. Made afresh at every Next, like the driver's other sequences.
 */
class SheetToTable
{
public:
    /** The target as the option names it. */
    struct Target
    {
        QString range;  // the workbook name of the block ("db_sales_units")
        QString title;  // how the pages name it to the user
        QString growth; // the workbook name of the growth rate, empty for none
        int firstColumn = 1;
        int columns = 0;
        bool units = false; // the figures are counts of units: whole numbers of zero or more
    };
    static bool applies(const platform::xml::XmlNode& option);
    static Target target(const platform::xml::XmlNode& option);

    SheetToTable(ImportWizard& parent, const platform::xml::XmlNode& option);
    void StepCase();

private:
    bool chooseSheet();
    void showRange();
    void showGrowth();
    void import();
    /** The stored cells checked against the block; a refusal is told to the user. */
    RangeFit checkedCells(const platform::sheet::Book& book, int sheet, int rows);
    /**
     * Whether cells that give lines of the plan holding figures nothing but empty cells go in: the user is asked,
     * naming those lines; true when there are none.
     */
    bool emptyRowsAccepted(const RangeFit& fit);
    std::shared_ptr<platform::sheet::Book> openBook(int& sheet);
    int targetRows();
    QVariant callBook(const QString& member, QVariantList args);

    ImportWizard& m_parent;
    Target m_target;
    // Cells of the sheet opened ("D7") whose formulas the file gives no result for and the book cannot work out.
    QStringList m_unworked;
};

} // namespace Wxn8_ImportWizard
