/*
 * Joins a plan's data to its open workbook and to the editor and chart that show it. Opening sets
 * the plan, builds a master, connects its signals and registers the user's tables. Plan settings
 * then flow into the workbook's named ranges, while table blocks pass between the plan's table
 * items and the master in slots that answer by writing to their reference arguments. Events from
 * the plan and refreshes of its outline bring the workbook and its views up to date. Many steps
 * run in `ignoringErrors`, so a step that throws leaves its result at the default and the work
 * goes on.
 */
#include "WXN8_Document/WorkbookWrapper.h"

#include "common/IgnoringErrors.h"

#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/WorkbookTables.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableBlocks.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;
using WXN8_PlanData::TableItem;

namespace WXN8_Document {

using common::ignoringErrors;

namespace {

constexpr qint32 kPlannedYear2View = 4;
constexpr qint32 kConvertedDatabasePlanType = 100;

/** The node held under the key, or none. */
std::shared_ptr<WXN8_PlanData::OutlineNodeItem> nodeOf(const std::shared_ptr<WXN8_PlanData::OutlineNodes>& nodes,
                                                       const QString& key)
{
    // A lookup that throws leaves this null, so callers need only test for null.
    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node;
    if (nodes)
        ignoringErrors([&] { node = nodes->Item(key); });
    return node;
}

} // namespace

WorkbookWrapper::WorkbookWrapper(QObject* parent) : QObject(parent) {}

WorkbookWrapper::~WorkbookWrapper() = default;

void WorkbookWrapper::setWorkbookVersion(const QString& version)
{
    // Kept as well as passed on, so that a master built later by `InitBookviewMaster` starts with
    // the same version.
    m_workbookVersion = version;
    if (m_master)
        m_master->setWorkBookVersion(version);
}

void WorkbookWrapper::setPlanDataObject(WXN8_PlanData::PlanData* planData)
{
    m_planData = planData;
    // The former plan is disconnected before the new one is connected, so the wrapper answers one
    // plan at a time, and none when `planData` is null.
    disconnect(m_planConnection);
    std::shared_ptr<WXN8_PlanData::PlanOutline> outline;
    if (planData) {
        ignoringErrors([&] { outline = planData->Outline(); });
        m_planConnection =
            connect(planData, &WXN8_PlanData::PlanData::forceEvent, this, &WorkbookWrapper::PlanForceEvent);
    }
    followOutline(std::move(outline));
}

void WorkbookWrapper::followOutline(std::shared_ptr<WXN8_PlanData::PlanOutline> outline)
{
    disconnect(m_outlineConnection);
    // A null outline is allowed: nothing is connected then, and `InitUserDefinedTables` falls back
    // on the plan's own table list.
    m_planOutline = std::move(outline);
    if (m_planOutline)
        m_outlineConnection = connect(m_planOutline.get(),
                                      &WXN8_PlanData::PlanOutline::afterRefresh,
                                      this,
                                      &WorkbookWrapper::OutlineAfterRefresh);
    connectPlanRequests();
}

void WorkbookWrapper::PlanForceEvent(const QString& actionID, std::shared_ptr<QObject>& eventArgs)
{
    if (actionID == u"CurrOutlineChange"_s) {
        clearPlanSettings();
        // The new outline comes in the event's arguments. An object that is not a `PlanOutline`
        // casts to null, which leaves the wrapper following no outline.
        followOutline(std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(eventArgs));
    } else if (actionID.compare(u"tableitemchanged"_s, Qt::CaseInsensitive) == 0) {
        // The workbook's cells were written from outside the editor (an import): the open table shows them now.
        if (m_spreadsheet) {
            ignoringErrors([&] {
                if (auto* grid = m_spreadsheet->Workbook())
                    grid->Repaint();
            });
        }
        emit SelectedItemChange(m_item);
    } else if (actionID.compare(u"tabledatachanged"_s, Qt::CaseInsensitive) == 0) {
        // The plan's table items were changed outside the workbook (an import readying them for the plan's new
        // start): the workbook reads again those whose save id changed, before anything reads its cells.
        ignoringErrors([&] { LoadTableData(); });
    }
}

QObject* WorkbookWrapper::masterObject() const
{
    return m_master.get();
}

QVariant WorkbookWrapper::itemValue() const
{
    if (m_item.isEmpty() || !m_planData || !m_planData->Data())
        return com::Nothing();
    std::shared_ptr<QObject> item;
    // The selected id does not tell a table from a chart, so tables are searched first and a chart
    // is looked for only when no table answers.
    ignoringErrors([&] { item = m_planData->Data()->Item(m_item, WXN8_PlanData::nodeTable); });
    if (!item)
        ignoringErrors([&] { item = m_planData->Data()->Item(m_item, WXN8_PlanData::nodeChart); });
    return item ? com::fromObject(item) : com::Nothing();
}

void WorkbookWrapper::setItemValue(const QVariant& item)
{
    // Three forms are taken: an object gives its `ID` property, Nothing becomes the empty id, and
    // any other value is converted to text and used as the id.
    if (QObject* object = com::objectOf(item))
        setItem(com::CStr(object->property("ID")));
    else
        setItem(com::isNothing(item) ? QString() : com::CStr(item));
}

QObject* WorkbookWrapper::planDataQObject() const
{
    return m_planData.data();
}

void WorkbookWrapper::setPlanDataQObject(QObject* planData)
{
    auto* plan = qobject_cast<WXN8_PlanData::PlanData*>(planData);
    // Null passes and detaches the plan. An object of another class raises the error before the
    // current plan is touched.
    if (planData && !plan)
        com::raise(com::ComError::TypeMismatch);
    setPlanDataObject(plan);
}

void WorkbookWrapper::DeserializeResources(const XmlNode& resourceData)
{
    // Names are compared in code: the dialogs' items are found by their type attribute.
    const auto dialog = [&resourceData](const QString& type) {
        XmlNode found;
        if (!resourceData.isNull()) {
            // Only the first match is used. With no match, or no resource data, the dialog's node
            // stays null.
            for (const XmlNode& item : resourceData.findDescendantsByAttribute(u"item"_s, u"type"_s, type)) {
                found = item;
                break;
            }
        }
        return found;
    };
    m_chartDialogResources = dialog(u"frmPropsChartItem"_s);
    m_tableDialogResources = dialog(u"frmPropsTableItem"_s);
}

void WorkbookWrapper::DeserializeResources(const QVariant& resourceData)
{
    DeserializeResources(resourceData.value<XmlNode>());
}

QVariant WorkbookWrapper::Evaluate(const QString& evaluateString)
{
    return m_master ? m_master->Evaluate(evaluateString) : QVariant();
}

bool WorkbookWrapper::InitBookviewMaster(const QString& workbookPathName, WXN8_PlanData::PlanData* planData)
{
    setPlanDataObject(planData);
    m_workbookPath = workbookPathName;
    // With the former workbook's answers still here, the first settings pass would take the
    // difference between two plans for a changed answer and rework the sales groups.
    m_salesGroupAnswers.reset();
    m_master = std::make_unique<WXN8_Workbook::BookviewMaster>();
    m_master->setWorkBookVersion(m_workbookVersion);
    // Connected before `Init`, so that what the master asks while it opens the file is already
    // answered here.
    connectMaster();
    // A failed `Init` is tried once more on the same master. After a second failure the master
    // stays held until `CloseWorkbook` or the next opening replaces it.
    if (!m_master->Init(workbookPathName) && !m_master->Init(workbookPathName))
        return false;
    InitUserDefinedTables();
    return true;
}

void WorkbookWrapper::connectMaster()
{
    using WXN8_Workbook::BookviewMaster;
    BookviewMaster* master = m_master.get();
    // Several of these signals pass references the slot must fill in for the sender, so the
    // connections have to stay direct: a queued slot would answer too late.
    connect(master, &BookviewMaster::GetTableTitle, this, &WorkbookWrapper::onGetTableTitle);
    connect(master, &BookviewMaster::LoadTableDataBlocks, this, &WorkbookWrapper::onLoadTableDataBlocks);
    connect(master, &BookviewMaster::SaveTableDataBlocks, this, &WorkbookWrapper::onSaveTableDataBlocks);
    connect(master, &BookviewMaster::SaveTableVerify, this, &WorkbookWrapper::onSaveTableVerify);
    connect(master, &BookviewMaster::UpdateLastSavedID, this, &WorkbookWrapper::onUpdateLastSavedID);
    connect(master, &BookviewMaster::NewSheet, this, [this](QString& sheetName) { NewSheet(sheetName); });
    connect(master, &BookviewMaster::TablesLoadedPercent, this, [this](qint16 percent) {
        emit ProgressBarChange(percent, DocumentTexts::text(u"loadingtables"_s, u"loading tables"_s));
    });
    connect(master, &BookviewMaster::TablesSavedPercent, this, [this](qint16 percent) {
        emit ProgressBarChange(percent, DocumentTexts::text(u"savingtables"_s, u"saving tables"_s));
    });
}

void WorkbookWrapper::InitUserDefinedTables()
{
    if (!m_master || !m_planData)
        return;
    std::shared_ptr<WXN8_PlanData::OutlineNodes> nodes;
    ignoringErrors([&] {
        // The outline's qualified items are used only when there is at least one. With none, or
        // with no outline, the plan's table list is read instead.
        if (m_planOutline && m_planOutline->QualifiedItems() && m_planOutline->QualifiedItems()->Count() > 0)
            nodes = m_planOutline->QualifiedItems();
    });
    if (!nodes) {
        std::shared_ptr<WXN8_PlanData::IcolTables> tables;
        ignoringErrors([&] { tables = m_planData->Data()->Tables(); });
        if (!tables)
            return;
        for (qint32 i = 1; i <= tables->Count(); ++i) {
            // Guarded one by one, so that a table that throws loses only its own registration.
            ignoringErrors([&] {
                const auto item = tables->ItemByIndex(i);
                if (item && item->IsAddedByUser())
                    m_master->AddToDBRangesCollection(item->ID(), item->Title(), item->PrintRange());
            });
        }
        return;
    }
    for (qint32 i = 1; i <= nodes->Count(); ++i) {
        ignoringErrors([&] {
            const auto node = nodes->Item(i);
            if (!node || node->NodeType() != WXN8_PlanData::nodeTable || !isUsersTable(*node))
                return;
            // Id and title come from the outline node. The data item adds only the print range,
            // which is left empty when the node holds no `TableItem`.
            const auto item = std::dynamic_pointer_cast<TableItem>(node->GetDataItem());
            m_master->AddToDBRangesCollection(node->ID(), node->Title(), item ? item->PrintRange() : QString());
        });
    }
}

void WorkbookWrapper::CloseWorkbook()
{
    // These are the values last written to the workbook being closed. Dropping them makes the next
    // `UpdatePlanSettingRanges` write every setting, as a newly opened workbook needs.
    m_planSettings.reset();
    m_salesGroupAnswers.reset();
    // The chart view outlives the plan: the next plan's wrapper binds it, and a closed one must not answer it.
    if (m_chart) {
        disconnect(m_chart, nullptr, this, nullptr);
        m_chart = nullptr;
    }
    m_currentChart.reset();
    if (m_spreadsheet) {
        // The editor is disposed of while the master still exists. The guard lets the lines below
        // drop the pointer even when this throws.
        ignoringErrors([&] { m_spreadsheet->Dispose(); });
        m_spreadsheet->disconnect(this);
        m_spreadsheet = nullptr;
    }
    if (m_master) {
        ignoringErrors([&] { m_master->disconnect(this); });
        m_master.reset();
    }
}

void WorkbookWrapper::Save(const QString& workbookPath)
{
    if (!m_master)
        throw com::ComError(91, u"WorkbookWrapper"_s, u"No workbook is open."_s);
    // An edit under way is committed first and opened again afterwards.
    const bool editing = commitEdit();
    // An empty path means the one given to `InitBookviewMaster`. Saving to another path leaves
    // `m_workbookPath` as it was.
    m_master->Save(workbookPath.isEmpty() ? m_workbookPath : workbookPath);
    if (editing)
        resumeEdit();
}

bool WorkbookWrapper::commitEdit()
{
    bool editing = false;
    if (m_spreadsheet) {
        ignoringErrors([&] {
            // The mode has to be read before `EndEdit` ends it. It also survives a throw from
            // `EndEdit`, so the caller still learns that an edit was under way.
            editing = com::CBool(m_spreadsheet->Execute(u"editmode"_s));
            m_spreadsheet->Workbook()->EndEdit();
        });
    }
    return editing;
}

void WorkbookWrapper::resumeEdit()
{
    if (m_spreadsheet)
        ignoringErrors([&] { m_spreadsheet->Workbook()->StartEdit(false, true, true); });
}

void WorkbookWrapper::Refresh()
{
    ignoringErrors([&] { UpdatePlanSettingRanges(); });
    QString shown;
    bool dirty = false;
    if (m_spreadsheet) {
        ignoringErrors([&] {
            // Both are read before `InitSpreadsheet` rebuilds the editor, and put back afterwards.
            shown = m_spreadsheet->CurrentID();
            dirty = m_spreadsheet->IsDirty();
        });
    }
    ignoringErrors([&] { InitSpreadsheet(nullptr); });
    // The editor's table views are built anew and its grid hidden: the table it showed is shown again on them.
    if (m_spreadsheet && !shown.isEmpty()) {
        ignoringErrors([&] { m_spreadsheet->Display(shown); });
        // Restored after `Display`, so that showing the table again does not pass for an edit, and
        // guarded apart from it, so that the flag returns even when the table cannot be shown.
        ignoringErrors([&] { m_spreadsheet->setIsDirty(dirty); });
    }
}

// Writes the plan's settings into the workbook's named ranges, but only those that differ from
// what the last pass wrote. It then fits the sales groups to the answers and recalculates once at
// the end.
void WorkbookWrapper::UpdatePlanSettingRanges()
{
    if (m_planData) {
        ignoringErrors([&] {
            const auto setting =
                m_planData->Data()->OtherSettings()->Item(WXN8_PlanData::prefTables, u"currencysymbol"_s);
            const QString symbol = setting ? setting->Value().toString() : QString();
            if (symbol.isEmpty() || !m_master)
                return;
            // Compared before any setting is written below, while the workbook still holds its own
            // symbol. "$" in the workbook against "£" in the plan sets the flag; an empty range or
            // an empty setting does not.
            const QString inBook = m_master->GetRangeValues(u"ps_currencysymbol"_s, 1, 1, true).toString();
            if (!inBook.isEmpty() && inBook != symbol)
                m_currencyChanged = true;
        });
    }
    if (!m_master)
        return;
    std::shared_ptr<WXN8_PlanData::IcolPlanSettings> settings;
    if (m_planData)
        ignoringErrors([&] { settings = m_planData->Data()->PlanSettings(); });
    const qint32 count = settings ? settings->Count() : 0;
    // A different count means that settings came or went, so the kept values are dropped and all
    // are written again. With 40 kept, 41 settings force a full pass, while 40 are compared one by
    // one.
    if (m_planSettings && m_planSettings->size() != count)
        m_planSettings.reset();
    const bool fullPass = !m_planSettings;
    // The loop reads and fills this map through the optional, so it has to exist even when there
    // is nothing to compare with.
    if (fullPass)
        m_planSettings.emplace();
    bool salesGroupsAnswered = false;
    for (qint32 i = 1; i <= count; ++i) {
        ignoringErrors([&] {
            const auto setting = settings->ItemByIndex(i);
            if (!setting)
                return;
            const QString name = setting->Name();
            const QVariant value = setting->Value();
            // The values written last are kept as copies: the live setting object would always compare equal.
            const auto stored = m_planSettings->constFind(name);
            // Decided before the insert below, which overwrites the value `stored` points at. A
            // kept 2 against a current 3 is a change; a kept 3 against 3 is not.
            const bool changed = fullPass || stored == m_planSettings->constEnd() || *stored != value;
            m_planSettings->insert(name, value);
            if (changed && (name.compare(u"SalesBreakdown"_s, Qt::CaseInsensitive) == 0 ||
                            name.compare(u"SalesBreakdownKind"_s, Qt::CaseInsensitive) == 0))
                salesGroupsAnswered = true;
            // The `IS_` name is tried first, and `PS_` only when that write answers false:
            // `SalesBreakdown` goes to `IS_SalesBreakdown` or else to `PS_SalesBreakdown`.
            // Unchanged settings are not written at all.
            if (changed && !m_master->SetRangeValues(value, u"IS_"_s + name, 1, 1))
                m_master->SetRangeValues(value, u"PS_"_s + name, 1, 1);
        });
    }
    // The sales forecast holds a product for each sales group plan setup asks for.
    const QStringList groupLabels{
        u"=\"\"&PS_SalesBreakdown1"_s, u"=\"\"&PS_SalesBreakdown2"_s, u"=\"\"&PS_SalesBreakdown3"_s};
    // A full pass marks the answers as changed as well, so a newly opened workbook gets its groups
    // here. When the breakdown is off, nothing is grown.
    if (salesGroupsAnswered && settings) {
        ignoringErrors([&] {
            const auto grouped = settings->Item(u"SalesBreakdown"_s);
            const auto groups = settings->Item(u"SalesBreakdownKind"_s);
            if (grouped && groups && com::CBool(grouped->Value()))
                m_master->GrowInsertGroup(u"insertgroup_sales"_s, com::CLng(groups->Value()), groupLabels);
        });
    }
    // An answer changed since the workbook opened: the third group's product comes in beside the products the user
    // inserted, or leaves with fewer groups; the first two are the list's own rows, whatever their labels now say.
    if (settings) {
        ignoringErrors([&] {
            const auto grouped = settings->Item(u"SalesBreakdown"_s);
            const auto groups = settings->Item(u"SalesBreakdownKind"_s);
            const QVariantList answers{grouped ? grouped->Value() : QVariant(), groups ? groups->Value() : QVariant()};
            // On the first pass after opening there are no former answers, so they are only
            // recorded. Going later from (true, 2) to (true, 3) counts as a change and passes 3
            // groups; going to (false, 3) passes 1. The pair is kept apart from `m_planSettings`,
            // because a full pass there makes every setting look changed.
            const bool changed = m_salesGroupAnswers && *m_salesGroupAnswers != answers;
            // Recorded before the call below, so that a throw there does not make the next pass
            // see the same change again.
            m_salesGroupAnswers = answers;
            if (changed && grouped && groups)
                m_master->FollowInsertGroupLabels(u"insertgroup_sales"_s,
                                                  com::CBool(grouped->Value()) ? com::CLng(groups->Value()) : 1,
                                                  groupLabels,
                                                  2);
        });
    }
    ignoringErrors([&] { m_master->Recalc(); });
}

bool WorkbookWrapper::LoadTableData()
{
    // Settings go in before the tables, so that they are in their ranges when the table data is
    // loaded and recalculated.
    UpdatePlanSettingRanges();
    if (!m_master)
        return false;
    // What an import handed back of a plan kept in a document goes into the cells, the only place that keeps it.
    if (m_importTables && m_importTables->write())
        setIsDirty(true);
    const bool result = m_master->LoadTableData();
    m_master->Recalc();
    // Only a table is selected again, because its cells may be new. A chart's id finds no table
    // item and is left alone.
    if (!m_item.isEmpty() && tableItem(m_item))
        setItem(m_item);
    return result;
}

bool WorkbookWrapper::SaveTableData()
{
    return m_master && m_master->SaveTableData();
}

QVariant WorkbookWrapper::GetRangeValues(const QString& rangeName, qint32 row, qint32 col)
{
    // Reading with no workbook open is an error, whereas `SetRangeValues` just answers false.
    if (!m_master)
        throw com::ComError(91, u"WorkbookWrapper"_s, u"No workbook is open."_s);
    return m_master->GetRangeValues(rangeName, row, col, true);
}

bool WorkbookWrapper::SetRangeValues(const QVariant& newValue, const QString& rangeName, qint32 row, qint32 col)
{
    return m_master && m_master->SetRangeValues(newValue, rangeName, row, col);
}

bool WorkbookWrapper::IsTableDirty(const QString& key)
{
    return m_master && m_master->IsTableDirty(key);
}

void WorkbookWrapper::setIsTableDirty(const QString& key, bool dirty)
{
    if (m_master)
        m_master->setIsTableDirty(key, dirty);
}

// With no workbook open there is nothing unsaved: this answers false, and the setter below does
// nothing.
bool WorkbookWrapper::IsDirty()
{
    return m_master && m_master->IsDirty();
}

void WorkbookWrapper::setIsDirty(bool dirty)
{
    if (m_master)
        m_master->setIsDirty(dirty);
}

bool WorkbookWrapper::UseLoadSaveOptimization()
{
    return m_master && m_master->UseLoadSaveOptimization();
}

void WorkbookWrapper::setUseLoadSaveOptimization(bool on)
{
    if (m_master)
        m_master->setUseLoadSaveOptimization(on);
}

std::shared_ptr<TableItem> WorkbookWrapper::tableItem(const QString& id) const
{
    if (!m_planData || id.isEmpty())
        return nullptr;
    std::shared_ptr<TableItem> item;
    // A lookup that throws counts as no such table, so callers test for null. Nothing is added to
    // the plan here.
    ignoringErrors([&] { item = m_planData->Data()->Tables()->Item(id); });
    return item;
}

// Both "appendix.budget" and plain "budget" are tested as "budget", since the last part of an id
// without a dot is the whole id. With no master open, the node's own flag decides.
bool WorkbookWrapper::isUsersTable(const WXN8_PlanData::OutlineNodeItem& node) const
{
    // An appendix row ("appendix.table") stands for the table its last part names; a table the workbook defines is
    // the workbook's, whatever the row says.
    return node.IsAddedByUser() && !(m_master && m_master->definesTable(node.ID().section(u'.', -1)));
}

// Tells whether a table has cells of its own or shows those of the table its group is named after.
// `onLoadTableDataBlocks` uses the answer to keep such a sharer from being loaded over the group's
// cells.
bool WorkbookWrapper::hasOwnTableRange(const TableItem& item) const
{
    try {
        const QString group = item.GroupID().toString();
        // The table that gives the group its id is the owner of the cells, so no ranges need
        // comparing.
        if (item.ID() == group)
            return true;
        const auto own = m_master->GetDBRangesCollection(item.ID());
        if (!own || own->isEmpty())
            return false;
        const auto shared = m_master->GetDBRangesCollection(group);
        if (!shared)
            return false;
        // The group has no range to share, so the table's own range stands.
        if (shared->isEmpty())
            return true;
        // Only the first range of each is compared, and the same one in both means shared cells.
        return own->item(1) != shared->item(1);
    } catch (const std::exception&) {
        // When the ranges cannot be read, the table counts as having its own, so its load is not
        // held back.
        return true;
    }
}

void WorkbookWrapper::onGetTableTitle(const QString& tableID, QString& title)
{
    // For an id the plan does not know, the title stays as the master passed it.
    if (const auto item = tableItem(tableID))
        title = item->Title();
}

void WorkbookWrapper::onLoadTableDataBlocks(const QString& tableID,
                                            QString& lastSavedID,
                                            bool& cancel,
                                            XmlNode& tableBlocks)
{
    try {
        const auto item = tableItem(tableID);
        if (!item)
            throw com::ComError(5);
        const QString stored = item->LastSavedID().toString();
        // `lastSavedID` comes in as the master's id for this table. A stored "8" against "7" goes
        // on to load; "8" against "8", or a table never given an id, is cancelled, which spares
        // the cells a needless rewrite.
        if (stored.isEmpty() || stored == lastSavedID) {
            cancel = true;
            return;
        }
        // Listeners are asked only about tables that have something new to load.
        emit BeforeTableDataLoad(tableID, cancel);
        if (!cancel && item->View() == kPlannedYear2View)
            cancel = !hasOwnTableRange(*item);
        if (cancel)
            return;
        // Set only after the cancels above, so a load refused by a listener leaves the master's id
        // as it came.
        lastSavedID = stored;
        tableBlocks = item->XMLObject().selectSingleNode(u"./tableblocks"_s);
        if (tableBlocks.isNull())
            cancel = true;
    } catch (const std::exception&) {
        // Nothing is thrown back into the master: a table missing from the plan, raised above,
        // also ends here as a cancelled load.
        cancel = true;
    }
}

void WorkbookWrapper::NewSheet(QString& sheetName)
{
    if (!m_planData)
        return;
    std::shared_ptr<WXN8_PlanData::IcolTables> tables;
    ignoringErrors([&] { tables = m_planData->Data()->Tables(); });
    if (!tables)
        return;
    std::shared_ptr<TableItem> item;
    // Added with an empty id. The id the item then carries is read back below and used for the
    // rest of the method.
    ignoringErrors([&] { item = tables->Add(QString(), QString(), QString(), false); });
    QString id;
    ignoringErrors([&] {
        id = item->ID();
        item->setTitle(sheetName);
        tables->Save(item);
    });
    // Fetched again after the save, so that the text handed back is that of the item the plan now
    // holds.
    ignoringErrors([&] { item = tables->Item(id); });
    ignoringErrors([&] {
        // `sheetName` works both ways: it brings in the new table's title and takes back the
        // item's serialized text.
        if (item)
            sheetName = item->Serialize(0, 1);
    });
    ignoringErrors([&] {
        if (m_planOutline)
            m_planOutline->Refresh();
    });
    // A hidden table view puts its refresh off: it learns of the new table here, so that it can show it now.
    ignoringErrors([&] { LoadTableTitles(); });
    // Selected last, once the outline and the table titles have been refreshed. The id is empty
    // when the table could not be added, and the selection then stays.
    if (!id.isEmpty())
        setItem(id);
}

void WorkbookWrapper::onSaveTableDataBlocks(const QString& tableID, bool& cancel, XmlNode& tableBlocks)
{
    // Listeners can refuse before the plan is touched. Blocks that are null or not an element also
    // leave the plan's table as it was.
    emit BeforeTableDataSave(tableID, cancel);
    if (cancel || tableBlocks.isNull() || !tableBlocks.isElement())
        return;
    auto blocks = std::make_shared<WXN8_PlanData::TableBlocks>();
    blocks->Deserialize(tableBlocks.xml());
    auto tables = m_planData->Data()->Tables();
    auto item = tables->Add(tableID, QString(), QString(), false);
    // For this plan type alone, the XML the item holds is cleared before the new blocks are
    // stored.
    if (m_planData->PlanType() == kConvertedDatabasePlanType)
        item->setXMLObject(QVariant());
    item->SaveBlocks(blocks);
}

void WorkbookWrapper::onSaveTableVerify(const QString& tableID, bool& saveTable)
{
    // A table without an item in the plan is not saved. With no plan set, the master's own choice
    // stands.
    if (m_planData)
        saveTable = tableItem(tableID) != nullptr;
}

void WorkbookWrapper::onUpdateLastSavedID(const QString& tableID, const QString& lastSavedID)
{
    ignoringErrors([&] {
        auto item = tableItem(tableID);
        if (!item)
            return;
        // Gives the plan's item the id of the save just made. With equal ids on both sides,
        // `onLoadTableDataBlocks` cancels, so figures just written are not read straight back.
        item->setLastSavedID(lastSavedID);
        m_planData->Data()->Tables()->Save(item);
        // A document's table was just written with the figures it publishes now.
        if (keptInDocument())
            m_documentTables.insert(tableID, tableFigures(tableID));
    });
}

void WorkbookWrapper::SpreadsheetItemChanged(const QString& key, const QString& propName, const QVariant& value)
{
    try {
        auto item = tableItem(key);
        if (item && propName == u"title"_s) {
            item->setTitle(value.toString());
            m_planData->Data()->Tables()->Save(item);
            ignoringErrors([&] {
                // The same table can have a node in both collections, so the title is set wherever
                // one is found.
                for (const auto& nodes : {m_planOutline->Nodes(), m_planOutline->QualifiedItems()}) {
                    if (const auto node = nodeOf(nodes, key))
                        node->setTitle(value.toString());
                }
            });
            ignoringErrors([&] { LoadTableTitles(); });
            emit TableTitlesChanged();
        } else if (item && propName == u"printrange"_s) {
            item->setPrintRange(value.toString());
            m_planData->Data()->Tables()->Save(item);
            // Registered again under the same id, so that the master learns the new print range.
            if (m_master)
                m_master->AddToDBRangesCollection(item->ID(), item->Title(), item->PrintRange());
        }
    } catch (const std::exception&) {
        // A change that could not be stored is not announced. Other properties, and keys that are
        // not tables, pass straight through to the signal below.
        return;
    }
    emit TableItemChanged(key, propName, value);
}

void WorkbookWrapper::SpreadsheetButtonClicked(const QString& tag, bool& cancel)
{
    // Listeners see each button first and can cancel what the wrapper would do with it.
    emit SpreadsheetButtonClickedEvent(tag, cancel);
    if (cancel)
        return;
    if (tag.compare(u"properties"_s, Qt::CaseInsensitive) == 0) {
        if (m_currentTable)
            ShowPropertiesDialog(m_currentTable);
    } else if (tag.compare(u"force_workbook_save"_s, Qt::CaseInsensitive) == 0) {
        // The cells go to the plan's tables before the file is written, and `Save` without a path
        // writes to the workbook's own.
        SaveTableData();
        Save();
    }
}

void WorkbookWrapper::TableQualified(const QString& tableID, bool& qualified)
{
    // With no outline there is nothing to judge by, so the caller's value stands.
    if (!m_planOutline)
        return;
    try {
        qualified = nodeOf(m_planOutline->QualifiedItems(), tableID) != nullptr;
    } catch (const std::exception&) {
        qualified = false;
    }
}

void WorkbookWrapper::OutlineAfterRefresh()
{
    bool editorDirty = false;
    // Read before the settings and views below are refreshed, since those steps may mark the
    // editor as changed.
    if (m_spreadsheet)
        editorDirty = m_spreadsheet->IsDirty();
    if (m_master) {
        // Guarded apart, so that a failure in one step does not keep the next from running.
        ignoringErrors([&] { UpdatePlanSettingRanges(); });
        ignoringErrors([&] { InitUserDefinedTables(); });
        ignoringErrors([&] { m_master->Execute(u"PrintColumnsReInit"_s, {}); });
    }
    // Marked before listeners are asked, so the mark is already there if one of them cancels to
    // put the refresh off.
    m_tableRefreshPending = true;
    bool cancel = false;
    emit AutoRefreshTable(cancel);
    if (!cancel)
        ignoringErrors([&] { RefreshSpreadsheet(false); });
    // A refresh never counts as an edit of the table.
    if (m_spreadsheet)
        ignoringErrors([&] { m_spreadsheet->setIsDirty(editorDirty); });
    m_chartRefreshPending = true;
    // Cleared again, so that a refused table refresh does not also stop the chart's.
    cancel = false;
    emit AutoRefreshChart(cancel);
    if (!cancel)
        ignoringErrors([&] { RefreshChart(false); });
}

// Serves table and chart preferences alike: it looks the name up in its group and adds it with the
// default when it is absent. An invalid stored value also gives the default.
QVariant
WorkbookWrapper::viewSetting(WXN8_PlanData::PreferencesEnum group, const QString& name, const QVariant& defaultValue)
{
    QVariant value;
    ignoringErrors([&] {
        const auto data = m_planData->Data();
        const auto settings = data->OtherSettings();
        auto item = settings->Item(group, name);
        if (!item) {
            // A preference first read is stored with its default; that alone is no change the user must save.
            const bool wasDirty = data->IsDirty();
            item = settings->Add(group, name, defaultValue);
            data->setIsDirty(wasDirty);
        }
        if (item)
            value = item->Value();
    });
    // A plan whose preferences cannot be read works with the default.
    return value.isValid() ? value : defaultValue;
}

QVariant WorkbookWrapper::GetTableSetting(const QString& name, const QVariant& defaultValue)
{
    return viewSetting(WXN8_PlanData::prefTables, name, defaultValue);
}

QVariant WorkbookWrapper::GetChartSetting(const QString& name, const QVariant& defaultValue)
{
    return viewSetting(WXN8_PlanData::prefCharts, name, defaultValue);
}

// Writes the name and size only. `FontFromFormatXML` also reads bold and italic, which it leaves
// at their defaults for text made here.
QString WorkbookWrapper::FontFormatXML(const QString& fontName, qint16 pointSize)
{
    // Built as a document, so that a font name with "&", "<" or a quote stays well-formed.
    platform::xml::XmlDocument document;
    document.loadXML(u"<fontformat/>"_s);
    auto element = document.documentElement();
    element.setAttribute(u"name"_s, fontName);
    element.setAttribute(u"ptsize"_s, QString::number(pointSize));
    return element.xml();
}

QFont WorkbookWrapper::FontFromFormatXML(const QString& text)
{
    // Starts as the default font, and each attribute that is missing or unreadable leaves its part
    // of it unchanged.
    QFont font;
    platform::xml::XmlDocument document;
    if (!document.loadXML(text) || document.documentElement().isNull())
        return font;
    const auto element = document.documentElement();
    // Gives three answers: "True", "1" and "-1" are true, "false" and "0" are false, and a missing
    // attribute or a word such as "yes" gives none, so the font's own setting is kept.
    const auto flag = [&](const QString& name) -> std::optional<bool> {
        if (!element.hasAttribute(name))
            return std::nullopt;
        const QString value = element.attribute(name).trimmed();
        if (value.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (value.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? std::optional<bool>(number != 0.0) : std::nullopt;
    };
    if (element.hasAttribute(u"name"_s))
        font.setFamily(element.attribute(u"name"_s));
    bool ok = false;
    const double size = element.attribute(u"ptsize"_s).toDouble(&ok);
    // A missing or non-numeric size leaves `ok` false, and zero or less is passed over because Qt
    // takes only positive point sizes. Fractions such as "10.5" are kept.
    if (ok && size > 0)
        font.setPointSizeF(size);
    if (const auto bold = flag(u"bold"_s))
        font.setBold(*bold);
    if (const auto italic = flag(u"italic"_s))
        font.setItalic(*italic);
    return font;
}

} // namespace WXN8_Document
