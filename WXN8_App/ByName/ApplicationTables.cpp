/*
 * Lists the members that the application, its helper and its session offer by name, one table for
 * each object. A row gives the kind of access (get reads, let writes, call invokes), the member
 * name and, where there are any, the number of arguments. Each function builds its table on the
 * first call and afterwards returns a reference to that same object.
 */
#include "WXN8_App/ByName/MemberTables.h"
#include "WXN8_App/ByName/Rows.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::ByName {

using namespace rows;

// PrintObject and PortEngine can be read and written, which takes a get row and a let row each.
// The other properties, such as Document and TempFolder, have only a get row.
const com::MemberContract& application()
{
    // A function-local static is initialised once, even when threads race for the first call, and
    // the reference stays valid after return. OpenPlanReview has two rows because it can be called
    // with one argument or with none.
    static const com::MemberContract table(u"Application"_s,
                                           {
                                               get("Document"),
                                               get("Template"),
                                               get("Helper"),
                                               get("Desktop"),
                                               get("Session"),
                                               get("TempFolder"),
                                               get("PrintObject"),
                                               let("PrintObject"),
                                               call("DoAction", 2),
                                               call("ExitApp", 3),
                                               call("OpenPlan", 5),
                                               call("SavePlan", 2),
                                               call("SavePlanAs", 1),
                                               call("StartApp", 2),
                                               call("Restore"),
                                               call("WebUpdate", 1),
                                               call("GetMRUList"),
                                               call("OpenSamplesBrowser", 1),
                                               call("OpenPlanReview", 1),
                                               call("OpenPlanReview"),
                                               get("PortEngine"),
                                               let("PortEngine"),
                                               call("DoImport", 1),
                                               call("ImportWizard"),
                                               call("Collaborate"),
                                           });
    return table;
}

// The menu bar and the command engines call these; they move to the table above once the application has them.
const com::MemberContract& applicationToCome()
{
    // Carries the same object name as the table above, so the two are told apart by function and
    // not by name. ExportWizard takes one argument here, whereas ImportWizard above takes none.
    static const com::MemberContract table(u"Application"_s,
                                           {
                                               call("ExportWizard", 1),
                                               call("SaveAsTemplate"),
                                           });
    return table;
}

// Methods only: the helper has no get or let row, so nothing on it is read or assigned as a
// property.
const com::MemberContract& helper()
{
    static const com::MemberContract table(u"Helper"_s,
                                           {
                                               call("ShowItem", 2),
                                               call("ShowResources", 5),
                                               call("ShowExample", 1),
                                               call("ShowWizard", 1),
                                               call("UpdateExample", 1),
                                               call("SerializeAll", 5),
                                               call("SaveAs", 5),
                                               call("GetPublishXML", 1),
                                               call("GetExportType", 1),
                                               call("GetSelectedItems", 2),
                                               call("CreateDirectory", 1),
                                               call("LaunchEmail", 4),
                                               call("LaunchURL", 1),
                                               call("PrintPlan"),
                                               call("PrintPreviewPlan"),
                                               call("ReportWriter"),
                                               call("ShowPlanActivities"),
                                               call("PlanSetup"),
                                           });
    return table;
}

// The session dictionary: a value read, and written under a key.
const com::MemberContract& session()
{
    // The 1 counts the key alone. Writing an entry passes a key and a value, yet the let row has
    // the same number as the get row.
    static const com::MemberContract table(u"Session"_s, {get("Item", 1), let("Item", 1)});
    return table;
}

} // namespace WXN8_App::ByName
