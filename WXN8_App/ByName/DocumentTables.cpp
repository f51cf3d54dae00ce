/*
 * Lists the members of the document and of the workbook objects behind it, one table for each
 * object. The path runs from Document.Workbook to the wrapper, from there through BookViewMaster
 * to the master, and on to its BookView. Some names recur along the way with other argument
 * counts, so a row has to be read together with its table. Every table is a function-local static
 * that is built on the first call and shared by later callers.
 */
#include "WXN8_App/ByName/MemberTables.h"
#include "WXN8_App/ByName/Rows.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::ByName {

using namespace rows;

// The document's whole interface: the shell, the action engine, the helper, the menu bar and scripts reach it.
const com::MemberContract& document()
{
    // Rows run in two columns, so a get and its let may sit on different lines, as those of
    // IsDirty do. Workbook and Plandata have no let row and are read-only; the other properties
    // can also be assigned. Template and edition IDs are each looked up by two methods, one of
    // them with the suffix FromPlandata, and all four take one argument.
    static const com::MemberContract table(u"Document"_s,
                                           {
                                               get("DatabaseFile"),      let("DatabaseFile"),
                                               get("SpreadsheetFile"),   let("SpreadsheetFile"),
                                               get("MasterDatabase"),    let("MasterDatabase"),
                                               get("MasterSpreadsheet"), let("MasterSpreadsheet"),
                                               get("Template"),          let("Template"),
                                               call("Init", 2),          call("Backup"),
                                               call("DefaultFilename"),  call("LockMaster"),
                                               call("UnlockMaster"),     get("IsDirty"),
                                               let("IsDirty"),           get("Workbook"),
                                               get("Plandata"),          call("InstallTemplate", 1),
                                               call("GetTemplateID", 1), call("GetTemplateIDFromPlandata", 1),
                                               call("GetEditionID", 1),  call("GetEditionIDFromPlandata", 1),
                                               call("FindTemplate", 3),  call("OpenPlan", 3),
                                               call("OpenWorkbook", 1),  call("Save", 1),
                                               call("SaveTo", 4),        call("ClosePlan"),
                                               call("ReassertTitles"),   call("RefreshTemplates"),
                                               get("DefaultCurrency"),   let("DefaultCurrency"),
                                               call("LogEvent", 1),      call("DoAction", 2),
                                           });
    return table;
}

// The views (Spreadsheet, Chart) are Nothing until the table and chart hosts bind theirs.
const com::MemberContract& workbookWrapper()
{
    // BookViewMaster, Spreadsheet and Chart are read-only, and every other property has both a get
    // and a let row. The let row of PlanDataObject stands apart from its get row, with
    // DeserializeResources between them. IsTableDirty takes one argument for reading and for
    // writing, and the assigned value is not counted; IsDirty takes none. GetBlockXML has two rows
    // because it can be called with one argument or with two.
    static const com::MemberContract table(u"WorkbookWrapper"_s,
                                           {
                                               get("Application"),
                                               let("Application"),
                                               get("BookViewMaster"),
                                               call("InitBookviewMaster", 2),
                                               call("InitUserDefinedTables"),
                                               get("Item"),
                                               let("Item"),
                                               get("Spreadsheet"),
                                               get("Chart"),
                                               get("WorkbookPath"),
                                               let("WorkbookPath"),
                                               call("GetRangeValues", 3),
                                               call("SetRangeValues", 4),
                                               call("CloseWorkbook"),
                                               call("Save", 1),
                                               call("Refresh"),
                                               call("UpdatePlanSettingRanges"),
                                               call("LoadTableData"),
                                               call("SaveTableData"),
                                               get("IsTableDirty", 1),
                                               let("IsTableDirty", 1),
                                               get("IsDirty"),
                                               let("IsDirty"),
                                               get("UseLoadSaveOptimization"),
                                               let("UseLoadSaveOptimization"),
                                               get("WorkbookVersion"),
                                               let("WorkbookVersion"),
                                               call("Evaluate", 1),
                                               get("LocaleID"),
                                               let("LocaleID"),
                                               get("Helpfile"),
                                               let("Helpfile"),
                                               get("PlanDataObject"),
                                               call("DeserializeResources", 1),
                                               let("PlanDataObject"),
                                               // The table block services of wizards and hosts.
                                               call("GetBlockXML", 1),
                                               call("GetBlockXML", 2),
                                               call("SaveBlockXML", 2),
                                               call("BlockInsertRows", 4),
                                               call("BlockRemoveRows", 5),
                                               call("AllowDeleteRow", 2),
                                               call("AllowInsertRow", 2),
                                               call("GetFormatMask", 3),
                                               call("InitCurrencySymbol"),
                                               call("ShowForecaster", 2),
                                               call("GetTableHTML"),
                                               call("ShowCashPilot", 1),
                                           });
    return table;
}

// The object behind the wrapper's BookViewMaster property, with a smaller set of members that
// partly share names with the wrapper's.
const com::MemberContract& bookviewMaster()
{
    // GetRangeValues takes four arguments here but three on the wrapper, so a call cannot be moved
    // from one object to the other unchanged. SetRangeValues takes four and Evaluate one on both.
    // BookView is read-only, while IsDirty can also be set.
    static const com::MemberContract table(u"BookviewMaster"_s,
                                           {
                                               get("BookView"),
                                               call("Execute", 2),
                                               call("GetRangeValues", 4),
                                               call("SetRangeValues", 4),
                                               call("Recalc"),
                                               call("Evaluate", 1),
                                               get("IsDirty"),
                                               let("IsDirty"),
                                           });
    return table;
}

// The master's book as the formula read of "getsetting" uses it: a named range selected, its first cell read.
const com::MemberContract& bookView()
{
    // The order of use matters: Selection is assigned first, because ActiveRow and ActiveCol then
    // tell where the selected range begins, and those two numbers are the arguments of FormulaRC.
    // For a range whose first cell is in row 3, column 2, the read ends in FormulaRC(3, 2).
    // Selection is write-only, and the row and column are methods without arguments, not
    // properties.
    static const com::MemberContract table(
        u"BookView"_s, {let("Selection"), call("ActiveRow"), call("ActiveCol"), call("FormulaRC", 2)});
    return table;
}

} // namespace WXN8_App::ByName
