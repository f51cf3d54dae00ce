/*
 * Builds the one table for the wizard runner, on the first call, and keeps it from then on. The
 * signals that the helper listens to are not rows here, since rows describe reads, assignments and
 * calls; the contract test checks them separately.
 */
#include "WXN8_App/ByName/MemberTables.h"
#include "WXN8_App/ByName/Rows.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::ByName {

using namespace rows;

// The runner of the edition's XML wizards, as the helper drives it.
const com::MemberContract& xmlWizard()
{
    static const com::MemberContract table(u"Activator"_s,
                                           {
                                               get("HTMLViewer"),
                                               call("Init", 2),
                                               call("Deserialize", 1),
                                               call("MoveFirst"),
                                               call("Show"),
                                           });
    return table;
}

} // namespace WXN8_App::ByName
