/*
 * Builds the tables for printing and publishing: the object that runs the job, the dialog window
 * and the control with the user's choices. Each table is a local static, created when its function
 * is first called and then handed out by reference. Window and control have separate tables
 * because they are separate classes, and the contract test checks each table against one class at
 * a time.
 */
#include "WXN8_App/ByName/MemberTables.h"
#include "WXN8_App/ByName/Rows.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::ByName {

using namespace rows;

// The publishing object that Application.PrintObject hands out: the helper's print and preview, the outline's
// print and export and the "print" action run their job on it.
const com::MemberContract& publisher()
{
    // Go appears with three and with five arguments. A row carries a single argument count, so
    // each form that callers use needs its own row; dropping one would leave that form unchecked.
    static const com::MemberContract table(u"PublishWrapper"_s,
                                           {
                                               call("Go", 3),
                                               call("Go", 5),
                                               call("ShowDialog", 2),
                                               get("UseTOC"),
                                               let("UseTOC"),
                                               get("PrinterDevice"),
                                               let("PrinterDevice"),
                                               call("LoadPrintSettings"),
                                               call("GetValue", 3),
                                               call("GetPublishXML", 2),
                                           });
    return table;
}

// The print dialog that the publishing job shows and reads: the window and the choices inside it.
const com::MemberContract& printDialog()
{
    // Data and Mode are only assigned, while ExportFileName is both assigned and read back, hence
    // its two rows.
    static const com::MemberContract table(u"frmPrintPlanDialog"_s,
                                           {
                                               call("DeserializeResources", 1),
                                               get("ExportFileName"),
                                               let("ExportFileName"),
                                               let("Data"),
                                               let("Mode"),
                                               get("PrintPlanDialog1"),
                                           });
    return table;
}

// The rows are all reads: callers take the choices from the control and assign none of them by
// name. A caller that starts to preset a choice, Copies for example, needs a let row beside the
// get row.
const com::MemberContract& printDialogControl()
{
    static const com::MemberContract table(u"PrintPlanDialog"_s,
                                           {
                                               get("Device"),
                                               get("PrintEntirePlan"),
                                               get("UsePrintRange"),
                                               get("PrintRangeFrom"),
                                               get("PrintRangeTo"),
                                               get("FirstPageNumber"),
                                               get("Copies"),
                                               get("SelectedItems"),
                                               get("ExportFormat"),
                                               get("ContentType"),
                                           });
    return table;
}

} // namespace WXN8_App::ByName
