/*
 * Builds the tables for the running template and for its resource collection. Both are local
 * statics, built on the first call and returned by reference from then on. The template's table is
 * long because it lists the whole interface, so a member added to the class for callers by name
 * belongs here too. Rows are plain data: the compiler does not compare them with the class, and a
 * mistake in a name, a kind or a count shows only when the contract test runs.
 */
#include "WXN8_App/ByName/MemberTables.h"
#include "WXN8_App/ByName/Rows.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::ByName {

using namespace rows;

// The template's whole interface: the engines, pages, hosts and scripts reach the running one as
// Application.Template.
const com::MemberContract& templ()
{
    // The kind of a row matters as much as its name. ID and Title are properties with a read row
    // and an assignment row, Modes, Parent, SupportingTemplates and Path are only read, and
    // ProductName, Mode, ItemTypeRules and Helpfile are methods without arguments, so they are
    // written with call and not with get. The count is the number of arguments that callers pass:
    // SetSetting and GetSetting take 3, RemoveSetting takes 2. Names such as IsRootTemlate must be
    // spelt as the class spells them, because they are looked up as text.
    static const com::MemberContract table(u"Template"_s,
                                           {
                                               get("ID"),
                                               let("ID"),
                                               get("EditionID"),
                                               let("EditionID"),
                                               get("Title"),
                                               let("Title"),
                                               get("Description"),
                                               let("Description"),
                                               get("Extension"),
                                               let("Extension"),
                                               get("WorkbookExtension"),
                                               let("WorkbookExtension"),
                                               get("ParentID"),
                                               let("ParentID"),
                                               get("Version"),
                                               let("Version"),
                                               get("Modes"),
                                               get("Parent"),
                                               get("Locale"),
                                               let("Locale"),
                                               get("SupportingTemplates"),
                                               get("DefaultProductname"),
                                               let("DefaultProductname"),
                                               call("ProductName"),
                                               call("GetBackupFolder"),
                                               call("Register"),
                                               call("Unregister"),
                                               call("Mode"),
                                               call("ItemTypeRules"),
                                               call("Init", 2),
                                               call("SetSetting", 3),
                                               call("GetSetting", 3),
                                               call("RemoveSetting", 2),
                                               call("CompareVersion", 1),
                                               call("ModeExists", 1),
                                               call("TemplateSupported", 2),
                                               call("Export", 1),
                                               call("Import", 1),
                                               call("IsRootTemlate"),
                                               call("Deserialize", 1),
                                               call("Serialize"),
                                               call("Resources", 1),
                                               call("ResourceFile", 2),
                                               call("ResourceDom", 1),
                                               get("Path"),
                                               call("GetFileFilter", 1),
                                               call("ClearMRUList"),
                                               call("GetMRUList"),
                                               call("InsertMRU", 1),
                                               call("RemoveMRU", 1),
                                               call("Helpfile"),
                                               get("CanRemove"),
                                               let("CanRemove"),
                                               get("CustomConversionPrompts"),
                                               let("CustomConversionPrompts"),
                                           });
    return table;
}

const com::MemberContract& resourceCollection()
{
    // DomDocument has no count written, so it takes the default of call(), which is 0: callers
    // call it as a method with no arguments. Item is called with exactly one.
    static const com::MemberContract table(u"ResourceCollection"_s, {call("Item", 1), call("DomDocument")});
    return table;
}

} // namespace WXN8_App::ByName
