// The master's table registry, the list of user-added tables and the dirty state.
#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

namespace WXN8_Workbook {

using platform::sheet::View;
using namespace WorkbookHelper;

namespace {

// The sheet that lists the tables the user added: key, block cell, sheet name.
const QString kTableRegistryUserTables = QStringLiteral("userdefinedinfo");

// Gives the caller a list of its own, so a later change to a registry entry's list does not reach
// the definition it was read from. A null list gives an empty one, so the entry fields filled
// through here can be walked without a null test.
StringCollectionPtr copyOfList(const StringCollectionPtr& list)
{
    auto copy = std::make_shared<StringCollection>();
    if (list) {
        for (const QString& item : *list)
            copy->add(item);
    }
    return copy;
}

} // namespace

// Rebuilds the registry from the builder's table definitions. The builder and the definitions'
// formula flag are switched for the length of the run and put back afterwards. Without definitions
// the registry ends up empty, and the result is true in that case as well.
bool BookviewMaster::BuildTableRegistry()
{
    // Remembered because the builder is switched on below just for this run; one that was on
    // before must still be on afterwards.
    const bool builderWasOn = m_useBuilder;
    setUseBuilder(true);
    std::shared_ptr<TableDefinitions> definitions = m_builder ? m_builder->tableDefinitions() : nullptr;
    // The flag is saved before it is cleared, so the definitions are read here without loading
    // formulas and later readers find the setting they had.
    const bool loadFormulas = definitions ? definitions->UseLoadFormulas() : true;
    if (definitions)
        definitions->setUseLoadFormulas(false);
    m_registry.clear();
    const int count = definitions ? definitions->Count() : 0;
    // ItemByIndex counts from 1, so the loop includes count itself.
    for (int i = 1; i <= count; ++i) {
        // The try stands inside the loop so that a definition that throws is left out by itself
        // and the ones after it are still registered.
        try {
            if (const auto definition = definitions->ItemByIndex(i))
                addEntry(*definition);
        } catch (const std::exception&) {
        }
    }
    if (definitions)
        definitions->setUseLoadFormulas(loadFormulas);
    if (!builderWasOn)
        setUseBuilder(false);
    return true;
}

// Turns one definition into a registry entry. The lists are copied, and the data ranges, the ID
// and the last saved ID depend on the workbook version: in an "rzk4" workbook the ranges come from
// LegacyDBRanges and the ID from LegacyTableID, in others they come from the definition as it
// stands.
void BookviewMaster::addEntry(const TableDefItem& definition)
{
    auto entry = std::make_shared<TableDBRangesItem>();
    entry->ID = definition.ID();
    entry->WorksheetName = definition.Worksheet;
    entry->dbRangeGroupName = definition.dbRangeGroupName;
    entry->RangeNames = copyOfList(definition.RangeNames);
    entry->DuplicateInsertCol = definition.DuplicateInsertCol;
    entry->PrintCols = definition.PrintCols;
    entry->AppCols = definition.AppCols;
    entry->LinkedTables = copyOfList(definition.LinkedTables);
    entry->InsertRulesCol = definition.InsertRulesCol;
    entry->colPublishHideRanges = copyOfList(definition.colPublishHideRanges);
    entry->AppYearCols = definition.AppYearCols;
    entry->QuartersRulesCol = definition.QuartersRulesCol;
    entry->RowHelpCol = definition.RowHelpCol;
    entry->objInsertRules = definition.objInsertRules;
    entry->PAVObject = definition.PAVObject;
    entry->PAVNumber = definition.PAVNumber;
    entry->PAVFirstMonthColumn = definition.PAVFirstMonthColumn;
    if (m_workBookVersion != u"rzk4") {
        entry->dbRanges = copyOfList(definition.colDataRanges);
        entry->LastSavedID = definition.LastSavedID;
    } else {
        // The short number is kept because entry->ID is overwritten below, while both the range
        // lookup and the user-added test work on the short form. Number "350", for example, brings
        // db_marketanalysis and db_marketforecast, and a padded ID would find neither.
        const QString oldNumber = entry->ID;
        for (const QString& range : LegacyDBRanges(oldNumber))
            entry->dbRanges->add(range);
        // These three numbers have no row in LegacyDBRanges, so such an entry gets no range from
        // there. The flag decides what definesTable answers, and with it whether
        // AddToDBRangesCollection may touch the entry.
        entry->IsUserAdded = oldNumber == u"2400" || oldNumber == u"2410" || oldNumber == u"2420";
        entry->ID = LegacyTableID(oldNumber);
        entry->LastSavedID.clear();
    }
    // Tested with the final ID, after any padding. When two definitions end up with the same ID,
    // the first one stays and the later one is dropped.
    if (!m_registry.contains(entry->ID))
        m_registry.add(entry, entry->ID);
}

// Pads a short number to the length of the pattern by putting the pattern's front before it, so
// "400" becomes a long ID that starts with 2 and ends in 400. An ID that is already as long as the
// pattern or longer comes back unchanged, so padding twice does no harm.
QString BookviewMaster::LegacyTableID(const QString& id)
{
    static const QString pattern = QStringLiteral("20000000000000000000000000000000");
    if (id.size() >= pattern.size())
        return id;
    return pattern.left(pattern.size() - id.size()) + id;
}

// Looks up the data ranges of a table by its short number. The match is exact, and a number
// without a row gives an empty list rather than an error.
QStringList BookviewMaster::LegacyDBRanges(const QString& oldNumber)
{
    // Built on the first call and shared by later ones. The order of the names within a row is the
    // order in which addEntry puts them into the entry.
    static const QHash<QString, QStringList> ranges = {
        {QStringLiteral("200"), {QStringLiteral("db_breakevenanalysis")}},
        {QStringLiteral("350"), {QStringLiteral("db_marketanalysis"), QStringLiteral("db_marketforecast")}},
        {QStringLiteral("400"),
         {QStringLiteral("db_sales_values_sales"),
          QStringLiteral("db_sales_values_costs"),
          QStringLiteral("db_sales_units_units"),
          QStringLiteral("db_sales_units_unitprice"),
          QStringLiteral("db_sales_units_unitcosts"),
          QStringLiteral("db_sales_values_sales_actual"),
          QStringLiteral("db_sales_values_costs_actual"),
          QStringLiteral("db_sales_units_units_actual"),
          QStringLiteral("db_sales_units_sales_actual"),
          QStringLiteral("db_sales_units_directcostofsales_actual")}},
        {QStringLiteral("410"),
         {QStringLiteral("db_Sales_Breakdown_1Values"),
          QStringLiteral("db_Sales_Breakdown_1Units"),
          QStringLiteral("db_Sales_Breakdown_1Values_actual"),
          QStringLiteral("db_Sales_Breakdown_1Units_actual")}},
        {QStringLiteral("420"),
         {QStringLiteral("db_Sales_Breakdown_2Values"),
          QStringLiteral("db_Sales_Breakdown_2Units"),
          QStringLiteral("db_Sales_Breakdown_2Values_actual"),
          QStringLiteral("db_Sales_Breakdown_2Units_actual")}},
        {QStringLiteral("430"),
         {QStringLiteral("db_Sales_Breakdown_3Values"),
          QStringLiteral("db_Sales_Breakdown_3Units"),
          QStringLiteral("db_Sales_Breakdown_3Values_actual"),
          QStringLiteral("db_Sales_Breakdown_3Units_actual")}},
        {QStringLiteral("1300"), {QStringLiteral("db_milestones"), QStringLiteral("db_milestones_actual")}},
        {QStringLiteral("2010"),
         {QStringLiteral("db_expense_breakdown1"), QStringLiteral("db_expense_breakdown1_actual")}},
        {QStringLiteral("2020"),
         {QStringLiteral("db_expense_breakdown2"), QStringLiteral("db_expense_breakdown2_actual")}},
        {QStringLiteral("2030"),
         {QStringLiteral("db_expense_breakdown3"), QStringLiteral("db_expense_breakdown3_actual")}},
        {QStringLiteral("2090"),
         {QStringLiteral("db_contributionmargin_range_cat1"),
          QStringLiteral("db_contributionmargin_range_cat2"),
          QStringLiteral("db_contributionmargin_range_cat1_actual"),
          QStringLiteral("db_contributionmargin_range_cat2_actual")}},
        {QStringLiteral("2100"), {QStringLiteral("db_growthandshare")}},
        {QStringLiteral("2200"),
         {QStringLiteral("db_competitive_analysis1"),
          QStringLiteral("db_competitive_analysis2"),
          QStringLiteral("db_competitive_analysis3"),
          QStringLiteral("db_competitive_analysis4"),
          QStringLiteral("db_competitive_analysis5")}},
        {QStringLiteral("2300"), {QStringLiteral("db_channel_forecast")}},
        {QStringLiteral("2310"), {QStringLiteral("db_channel_analysis")}},
        {QStringLiteral("2320"), {QStringLiteral("db_historical_data")}},
    };
    return ranges.value(oldNumber);
}

// Registers a table the user added, or renews the print range of one already registered. The steps
// depend on each other: the list sheet is cleared of stale rows, then the table's row and sheet
// are found or made, and only then is the registry changed. The returned variant is invalid on
// every path.
QVariant BookviewMaster::AddToDBRangesCollection(const QVariant& key, const QString& title, const QString& printRange)
{
    const QString id = key.toString();
    // A table the workbook defines itself is no user's table, whatever its item says (a word-processor plan's items
    // do not tell): its registry row stays as the workbook has it.
    if (definesTable(id))
        return QVariant();
    // Done before UserTableSheet, since a stale row that still names the wanted sheet would make
    // the title look taken. A failure here does not stop the table from being added.
    try {
        PurgeUserTableList();
    } catch (const std::exception&) {
    }
    QString sheet;
    // If this throws, the sheet name stays empty and the entry is still registered.
    try {
        sheet = UserTableSheet(id, title);
    } catch (const std::exception&) {
    }
    // Just user-added entries get this far, as definesTable has turned the others away. The
    // existing entry is kept, so its dirty flag and last saved ID survive.
    if (m_registry.contains(id)) {
        m_registry.item(id)->PrintRange = printRange;
        return QVariant();
    }
    auto entry = std::make_shared<TableDBRangesItem>();
    entry->WorksheetName = sheet;
    entry->ID = id;
    entry->dbRangeGroupName = u"dba_" + id;
    entry->DuplicateInsertCol = 0;
    // The group's range may not be readable yet for a new table; the last saved ID then stays as
    // the new entry had it.
    try {
        entry->LastSavedID = GetRangeValues(entry->dbRangeGroupName, 1, 1, true).toString();
    } catch (const std::exception&) {
    }
    entry->IsUserAdded = true;
    entry->Title = title;
    entry->PrintRange = printRange;
    m_registry.add(entry, id);
    return QVariant();
}

// True for a registered table that does not carry the user-added mark. An unknown ID gives false,
// which lets AddToDBRangesCollection go on and create it.
bool BookviewMaster::definesTable(const QString& id) const
{
    return m_registry.contains(id) && !m_registry.item(id)->IsUserAdded;
}

// Hands out the entry's own list, not a copy, so a change made through it shows in the registry.
// An unknown ID gives null, which callers must tell apart from an empty list.
StringCollectionPtr BookviewMaster::GetDBRangesCollection(const QString& id) const
{
    return m_registry.contains(id) ? m_registry.item(id)->dbRanges : nullptr;
}

// Searches the list sheet's third column for the sheet name and returns the key from the first
// column. The first matching row wins and the comparison is case-sensitive. No list sheet or no
// match gives an empty string.
QString BookviewMaster::UserTableIDBySheet(const QString& sheetName)
{
    platform::sheet::Book& book = m_view->book();
    const int sheet = book.sheetIndex(kTableRegistryUserTables);
    if (sheet == 0)
        return QString();
    const int last = book.lastUsedRow(sheet);
    for (int row = 1; row <= last; ++row) {
        if (book.value(sheet, row, 3).toText() == sheetName)
            return book.value(sheet, row, 1).toText();
    }
    return QString();
}

// Collects the sheets of the user's tables in list order. It reads only, so a missing list sheet
// gives an empty result and is not created here.
QList<int> BookviewMaster::userTableSheets() const
{
    const platform::sheet::Book& book = m_view->book();
    const int list = book.sheetIndex(kTableRegistryUserTables);
    QList<int> sheets;
    if (list == 0)
        return sheets;
    for (int row = 1; row <= book.lastUsedRow(list); ++row) {
        const int sheet = book.sheetIndex(book.value(list, row, 3).toText());
        // Skips rows whose sheet does not exist, a row that names the list sheet itself, and a
        // second row for a sheet already collected.
        if (sheet > 0 && sheet != list && !sheets.contains(sheet))
            sheets << sheet;
    }
    return sheets;
}

// Finds the sheet of a user table through the name "dba_" plus key, which points at the table's
// row in the list sheet. A table without that name gets a new row, name and sheet; a known one may
// have its sheet renamed to the title. Failure, or a new table without a title, gives an empty
// string.
QString BookviewMaster::UserTableSheet(const QString& key, const QString& title)
{

    View& view = *m_view;
    platform::sheet::Book& book = view.book();
    bool taken = false;
    if (!title.isEmpty()) {
        // Looked up before a row is written, because the new row would itself carry the title and
        // be found.
        const QString id = UserTableIDBySheet(title);
        taken = !id.isEmpty() && id != title;
    }
    const QString groupName = u"dba_" + key;
    bool exists = true;
    try {
        // Serves as the existence test, as a missing name ends in the catch below. It also moves
        // the selection to the table's row, and the branch for existing tables reads its sheet and
        // row from there.
        view.setSelection(groupName);
    } catch (const std::exception&) {
        exists = false;
    }
    try {
        if (!exists) {
            if (title.isEmpty())
                return QString();
            const int list = SheetIndex(view, kTableRegistryUserTables, kTableRegistryUserTables);
            // The row goes below the last used one. With three rows in use the new one is row 4,
            // and the name is defined as $B$4:$B$4.
            const int row = book.lastUsedRow(list) + 1;
            book.setValue(list, row, 1, platform::sheet::Value::fromText(key));
            book.setValue(list, row, 2, platform::sheet::Value::fromText(QString()));
            book.defineName(groupName,
                            SheetReference(kTableRegistryUserTables, QStringLiteral("$B$%1:$B$%1").arg(row)));
            // A title that already belongs to another row is not shared; the table gets a sheet
            // name made from its key instead.
            const QString sheetName = taken ? UserSheetName(key) : title;
            book.setValue(list, row, 3, platform::sheet::Value::fromText(sheetName));
            SheetIndex(view, sheetName, sheetName);
            return sheetName;
        }
        const int list = view.CurrentSheet();
        const int row = view.SelStartRow();
        QString sheetName = book.value(list, row, 3).toText();
        // Renames only when the title is new and free. A taken title leaves both the row and the
        // sheet as they are, and the old name is returned.
        if (!title.isEmpty() && title != sheetName && !taken) {
            book.setValue(list, row, 3, platform::sheet::Value::fromText(title));
            const int old = book.sheetIndex(sheetName);
            // The sheet under the old name is renamed, which keeps its contents. Only when there
            // is none is a sheet asked for under the title.
            if (old > 0 && !sheetName.isEmpty())
                book.setSheetName(old, title);
            else
                SheetIndex(view, title, title);
            sheetName = title;
        }
        return sheetName;
    } catch (const std::exception&) {
        return QString();
    }
}

// Removes the rows of the list sheet that their "dba_" name no longer points to. If two rows hold
// the same key, the one the name lands on stays.
void BookviewMaster::PurgeUserTableList()
{
    View& view = *m_view;
    platform::sheet::Book& book = view.book();
    const int list = SheetIndex(view, kTableRegistryUserTables, kTableRegistryUserTables);
    // Goes from the bottom up, since deleting a row shifts the rows below it. When row 4 goes, the
    // former row 5 moves up but has been checked already; counting upwards would skip it.
    for (int row = book.lastUsedRow(list); row >= 1; --row) {
        bool keep = false;
        try {
            // A missing name throws, keep stays false and the row is deleted. A name that leads to
            // another sheet or row has the same result.
            view.setSelection(u"dba_" + book.value(list, row, 1).toText());
            keep = view.CurrentSheet() == list && view.SelStartRow() == row;
        } catch (const std::exception&) {
        }
        if (!keep)
            book.deleteRows(list, row, 1);
    }
}

// The signal lets listeners bring the flags up to date, and directly connected slots have run by
// the time the flag is read. The key must be one the registry holds.
bool BookviewMaster::IsTableDirty(const QString& key)
{
    emit UpdateTableDirtyFlags();
    return m_registry.item(key)->IsDirty;
}

// Sets one table's flag without sending a signal. An unknown key is ignored.
void BookviewMaster::setIsTableDirty(const QString& key, bool dirty)
{
    if (m_registry.contains(key))
        m_registry.item(key)->IsDirty = dirty;
}

bool BookviewMaster::IsDirty()
{
    emit UpdateTableDirtyFlags();
    // A removed table has no entry left that could carry a flag, so its removal is kept apart and
    // makes the whole workbook dirty by itself.
    if (m_tablesRemoved)
        return true;
    for (const TableDBRangesItemPtr& entry : m_registry) {
        if (entry->IsDirty)
            return true;
    }
    return false;
}

// Gives every entry the same flag. Listeners update their flags first, so that this update comes
// before the new value and not on top of it; the second signal then passes the value on.
void BookviewMaster::setIsDirty(bool dirty)
{
    emit UpdateTableDirtyFlags();
    for (const TableDBRangesItemPtr& entry : m_registry)
        entry->IsDirty = dirty;
    emit SetTableModifiedFlag(dirty);
}

} // namespace WXN8_Workbook
