/*
 * Binds the table editor to the master workbook and keeps it in step with the plan's current item.
 * InitSpreadsheet attaches the editor, replays the plan's table settings and registers the table
 * titles; afterwards selections run from setItem to the editor, and from the editor's signals back
 * into setItemObject. Publishing takes a view from the editor and hands it to the master, which
 * renders the table. Editor, chart and plan may be absent, so methods test for them, and steps of
 * a sequence are wrapped one by one so that a failure in one leaves the next to run.
 */
#include "WXN8_Document/WorkbookWrapper.h"

#include "common/IgnoringErrors.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QWidget>

// The table half of the wrapper's views: the table editor bound to the workbook, the plan's table list and view
// settings, the editor's events, and the tables the plan asks for when it exports or publishes.
using namespace Qt::StringLiterals;
using platform::xml::XmlNode;
using WXN8_PlanData::TableItem;
using WXN8_Workbook::BookviewMaster;

namespace WXN8_Document {

using common::ignoringErrors;

namespace {

// Options the plan's serialisation passes.
constexpr qint32 sxmlValuesOnly = 4096;
// The sxml values are single bits, so one serializeOptions number can carry several: 4096 + 131072
// = 135168 sets the values-only and the quarterly bit, and each is tested with &.
constexpr qint32 sxmlFormattedText = 8192;
constexpr qint32 sxmlExcludeTableFormatting = 65536;
constexpr qint32 sxmlTableQuarterlyView = 131072;
constexpr qint32 sxmlWysiwig = 524288;
// A whole style number rather than a bit: it is compared with PublishStyle() by equality.
constexpr qint32 kWysiwygStyle = 1000;

} // namespace

WXN8_Workbook::Spreadsheet* WorkbookWrapper::Spreadsheet() const
{
    return m_spreadsheet;
}

// Can be called again at any time: a null or unchanged editor keeps the present binding and only
// repeats the set-up, while a different one replaces it.
void WorkbookWrapper::InitSpreadsheet(WXN8_Workbook::Spreadsheet* spreadsheet, QWidget* ownerForm)
{
    m_planSettings.reset();
    // The plan's dirty flag is remembered here and written back near the end, so that setting up a
    // view does not count as an edit of the plan.
    bool planDirty = false;
    if (m_planData)
        ignoringErrors([&] { planDirty = m_planData->Data()->IsDirty(); });
    // Connecting the same editor a second time would deliver its signals twice, hence the test for
    // a different one.
    if (spreadsheet && spreadsheet != m_spreadsheet) {
        // Cuts the old editor's signals to this wrapper, so that it can no longer change the
        // current item.
        if (m_spreadsheet)
            m_spreadsheet->disconnect(this);
        m_spreadsheet = spreadsheet;
        connectSpreadsheet();
    }
    if (m_spreadsheet) {
        WXN8_Workbook::Spreadsheet& editor = *m_spreadsheet;
        ignoringErrors([&] { editor.Init(m_master.get()); });
        ignoringErrors([&] {
            if (ownerForm)
                editor.setOwnerForm(ownerForm);
        });
        // Row labels have no setting of their own here: they follow whatever the editor reports
        // for the column headers after the setting is applied.
        ignoringErrors([&] {
            editor.setLockColumnHeaders(com::CBool(GetTableSetting(u"lockcolumnheaders"_s, true)));
            editor.setLockRowLabels(editor.LockColumnHeaders());
        });
        ignoringErrors([&] { editor.setShowGridLines(com::CBool(GetTableSetting(u"showgridlines"_s, true))); });
        // The setting's name doubles as the editor's command name, so a single string serves both
        // the lookup and the call.
        for (const QString& heading : {u"showrowheading"_s, u"showcolheading"_s})
            ignoringErrors([&] { editor.Execute(heading, QVariantList{com::CBool(GetTableSetting(heading, true))}); });
        // The editor's Init knows only the workbook's own tables: the plan's added tables (an imported one too) are
        // registered again, or printing and exporting would find no view of them.
        ignoringErrors([&] { LoadTableTitles(); });
    }
    // Iteration settles the model's circular references over several passes.
    if (m_master) {
        for (int pass = 0; pass < 6; ++pass)
            ignoringErrors([&] { m_master->Recalc(); });
    }
    if (m_planData) {
        // Restored after the recalculations, so that these are covered as well.
        ignoringErrors([&] { m_planData->Data()->setIsDirty(planDirty); });
        ignoringErrors([&] { InitCurrencySymbol(); });
    }
}

void WorkbookWrapper::connectSpreadsheet()
{
    using WXN8_Workbook::Spreadsheet;
    Spreadsheet* editor = m_spreadsheet;
    connect(editor, &Spreadsheet::ProgressBarChange, this, &WorkbookWrapper::ProgressBarChange);
    // Direct listeners hear the key while m_itemObject still holds the previous object. The key is
    // then resolved to a table, and one that yields no item clears the selection in setItemObject.
    connect(editor, &Spreadsheet::SelectedItemChange, this, [this](const QString& key) {
        emit SelectedItemChange(key);
        setItemObject(tableItem(key));
    });
    connect(editor, &Spreadsheet::ItemChanged, this, &WorkbookWrapper::SpreadsheetItemChanged);
    connect(editor, &Spreadsheet::ButtonClicked, this, &WorkbookWrapper::SpreadsheetButtonClicked);
    connect(editor, &Spreadsheet::RowChanged, this, &WorkbookWrapper::RowChanged);
    connect(editor, &Spreadsheet::NewSheet, this, &WorkbookWrapper::NewSheet);
    connect(editor, &Spreadsheet::TableQualified, this, &WorkbookWrapper::TableQualified);
    connect(editor, &Spreadsheet::CellChanged, this, &WorkbookWrapper::CellChanged);
}

// Gathers the tables among the outline's qualified items and hands them to the editor in one list.
// The ID serves both as a field of the entry and as its key.
void WorkbookWrapper::LoadTableTitles()
{
    if (!m_spreadsheet || !m_planOutline)
        return;
    auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
    std::shared_ptr<WXN8_PlanData::OutlineNodes> nodes;
    ignoringErrors([&] { nodes = m_planOutline->QualifiedItems(); });
    const qint32 count = nodes ? nodes->Count() : 0;
    // The outline's items count from 1, so the last index is count itself.
    for (qint32 i = 1; i <= count; ++i) {
        ignoringErrors([&] {
            const auto node = nodes->Item(i);
            // This return leaves the lambda and not the loop: a node that is no table is skipped
            // and the next one follows.
            if (!node || node->NodeType() != WXN8_PlanData::nodeTable)
                return;
            QString printRange;
            const bool usersTable = isUsersTable(*node);
            if (usersTable) {
                // The lookup has its own guard, so a table whose print range cannot be read is
                // still listed, with an empty range.
                ignoringErrors([&] {
                    if (const auto item = tableItem(node->ID()))
                        printRange = item->PrintRange();
                });
            }
            titles->add({node->ID(), node->Title(), usersTable, printRange}, node->ID());
        });
    }
    // An empty list is not passed on; the editor then keeps the titles it already has.
    if (!titles->isEmpty())
        m_spreadsheet->LoadTitles(titles);
}

// Selects by ID: the ID is resolved to a plan object, and setItemObject does the showing. An empty
// ID clears the selection.
void WorkbookWrapper::setItem(const QString& id)
{
    // A chart left with format changes keeps them.
    ignoringErrors([&] { SaveChart(); });
    // Stored before the lookup, so m_item keeps the requested ID even when the plan yields no
    // object for it and the views are cleared.
    m_item = id;
    if (id.isEmpty()) {
        setItemObject(nullptr);
        return;
    }
    std::shared_ptr<QObject> item;
    if (m_planData)
        ignoringErrors([&] { item = m_planData->Data()->Item(id, WXN8_PlanData::nodePlansetting); });
    setItemObject(item);
}

// Makes an object current and picks the view by its type. A table goes to the editor, a chart to
// ShowChartItem, null empties the current ID of both views, and an object of another type is
// merely stored.
void WorkbookWrapper::setItemObject(const std::shared_ptr<QObject>& item)
{
    // Must come before m_itemObject changes, while the item being left is still the current one.
    ignoringErrors([&] { SaveChart(); });
    m_itemObject = item;
    if (!item) {
        if (m_spreadsheet)
            ignoringErrors([&] { m_spreadsheet->setCurrentID(QString()); });
        if (m_chart)
            ignoringErrors([&] { m_chart->setCurrentID(QString()); });
        return;
    }
    if (const auto table = std::dynamic_pointer_cast<TableItem>(item)) {
        m_item = table->ID();
        // Kept when a chart or nothing is selected later, so that RefreshSpreadsheet still knows
        // which table to show again.
        m_currentTable = table;
        if (m_spreadsheet)
            ignoringErrors([&] { m_spreadsheet->Display(table->ID()); });
    } else if (const auto chart = std::dynamic_pointer_cast<WXN8_PlanData::ChartItem>(item)) {
        ignoringErrors([&] { ShowChartItem(chart->ID()); });
    }
}

// Rebuilds the editor when forced or when a refresh is pending. With force false and nothing
// pending, the call does nothing.
void WorkbookWrapper::RefreshSpreadsheet(bool force)
{
    // Without an editor the method leaves before the pending mark is cleared, so the refresh is
    // still due once an editor is bound.
    if (!(force || m_tableRefreshPending) || !m_spreadsheet)
        return;
    m_tableRefreshPending = false;
    ignoringErrors([&] { m_spreadsheet->Init(); });
    ignoringErrors([&] { LoadTableTitles(); });
    if (m_currentTable)
        ignoringErrors([&] { ShowItemAgain(m_currentTable); });
}

// Looks the table up afresh by its ID instead of reusing the object passed in, which must not be
// null. If the ID no longer yields a table, the first table in the outline with a data item takes
// its place; if there is none, the selection stays as it is.
void WorkbookWrapper::ShowItemAgain(const std::shared_ptr<TableItem>& table)
{
    std::shared_ptr<QObject> item = tableItem(table->ID());
    if (!item && m_planOutline) {
        const auto nodes = m_planOutline->QualifiedItems();
        for (qint32 i = 1; nodes && i <= nodes->Count() && !item; ++i) {
            const auto node = nodes->Item(i);
            if (node && node->NodeType() == WXN8_PlanData::nodeTable)
                item = node->GetDataItem();
        }
    }
    if (item)
        setItemObject(item);
}

// Brings the editor's currency symbol in line with the plan's setting, and reformats only when the
// symbol differs from the workbook's or m_currencyChanged is set.
void WorkbookWrapper::InitCurrencySymbol()
{
    if (!m_spreadsheet || !m_planData)
        return;
    try {
        const auto setting = m_planData->Data()->OtherSettings()->Item(WXN8_PlanData::prefTables, u"currencysymbol"_s);
        const QString symbol = setting ? com::CStr(setting->Value()) : QString();
        // No symbol in the plan leaves the formats alone, and m_currencyChanged stays set for a
        // later call.
        if (symbol.isEmpty())
            return;
        const QString inBook = com::CStr(m_master->GetRangeValues(u"ps_currencysymbol"_s, 1, 1, true));
        const QVariantList args{symbol};
        // With "$" in the workbook and "€" in the plan, the custom currency format is applied and
        // the chart redrawn. With the same symbol in both, or none in the workbook, the editor is
        // just told the symbol, unless m_currencyChanged forces the full path.
        if ((!inBook.isEmpty() && inBook.compare(symbol, Qt::CaseInsensitive) != 0) || m_currencyChanged) {
            m_currencyChanged = false;
            m_spreadsheet->Execute(u"initcurrencysymbols"_s, args);
            m_spreadsheet->DoAction(u"Format_ApplyCustomCurrency"_s);
            if (m_chart) {
                m_chart->Execute(u"initcurrencysymbols"_s, args);
                m_chart->Execute(u"refreshchart"_s);
            }
        } else {
            m_spreadsheet->Execute(u"initcurrencysymbols"_s, args);
        }
    } catch (const std::exception&) {
    }
}

// Unlike the event handlers here, this reports a missing editor, workbook or view by throwing, so
// callers that cannot pass an error on must catch it.
QVariant WorkbookWrapper::PublishGetTable(const QString& key,
                                          qint32 publishOptions,
                                          const QObject* defaultTableFont,
                                          qint32 targetPageWidth)
{
    if (!m_spreadsheet || !m_master)
        throw com::ComError(91, u"WorkbookWrapper"_s, u"No table view is bound."_s);
    // The editor's answer arrives as a QVariant; a value that holds no View turns into null
    // through the cast and ends in the error below.
    auto* view =
        qobject_cast<platform::sheet::View*>(m_spreadsheet->Execute(u"initforpublishing"_s, key).value<QObject*>());
    if (!view)
        throw com::ComError(91, u"WorkbookWrapper"_s, u"The table has no view."_s);
    return m_master->PublishGetTable(*view, key, publishOptions, defaultTableFont, targetPageWidth);
}

// currRow goes by reference, so a row the editor writes into it reaches the caller.
QVariant WorkbookWrapper::GetRowHelpID(qint32& currRow)
{
    if (!m_spreadsheet)
        throw com::ComError(91, u"WorkbookWrapper"_s, u"No table view is bound."_s);
    return m_spreadsheet->GetRowHelpID(currRow);
}

QVariant WorkbookWrapper::GetRowID(qint32& currRow)
{
    if (!m_spreadsheet)
        throw com::ComError(91, u"WorkbookWrapper"_s, u"No table view is bound."_s);
    return m_spreadsheet->GetRowID(currRow);
}

QWidget* WorkbookWrapper::Ownerform() const
{
    return m_ownerForm;
}

// Remembers the form and passes it to whichever views exist. The form given to InitSpreadsheet
// goes to the editor alone and does not change m_ownerForm.
void WorkbookWrapper::setOwnerform(QWidget* form)
{
    m_ownerForm = form;
    if (m_chart)
        m_chart->setOwnerForm(form);
    if (m_spreadsheet)
        m_spreadsheet->setOwnerForm(form);
}

// The editor's answer wins when both views exist; with neither, the result is false.
bool WorkbookWrapper::ShowTabs() const
{
    if (m_spreadsheet)
        return m_spreadsheet->ShowTabs();
    return m_chart ? m_chart->ShowTabs() : false;
}

void WorkbookWrapper::setShowTabs(bool show)
{
    if (m_spreadsheet)
        m_spreadsheet->setShowTabs(show);
    if (m_chart)
        m_chart->setShowTabs(show);
}

// Lives in the editor alone: without one this reads false, and a value set meanwhile is not
// remembered.
bool WorkbookWrapper::AllowFormatCellsProtection() const
{
    return m_spreadsheet ? m_spreadsheet->AllowFormatCellsProtection() : false;
}

void WorkbookWrapper::setAllowFormatCellsProtection(bool allow)
{
    if (m_spreadsheet)
        m_spreadsheet->setAllowFormatCellsProtection(allow);
}

// The locale is kept in m_localeID even when no view is there to take it.
void WorkbookWrapper::setLocaleID(const QString& locale)
{
    m_localeID = locale;
    if (m_spreadsheet)
        m_spreadsheet->setLocaleID(locale);
    if (m_chart)
        m_chart->setLocaleID(locale);
}

void WorkbookWrapper::setHelpfile(const QString& file)
{
    m_helpfile = file;
    if (m_spreadsheet)
        m_spreadsheet->setHelpFile(file);
    if (m_chart)
        m_chart->setHelpFile(file);
}

// Ties the plan's serialising and removal signals to this wrapper. The old connections are dropped
// first, or a second call for the same plan would have each request handled twice; with no plan,
// the wrapper simply ends up disconnected.
void WorkbookWrapper::connectPlanRequests()
{
    for (const auto& connection : m_planConnections)
        disconnect(connection);
    m_planConnections.clear();
    if (!m_planData)
        return;
    using WXN8_PlanData::PlanData;
    PlanData* plan = m_planData;
    m_planConnections
        << connect(plan, &PlanData::serializePlanComponent, this, &WorkbookWrapper::SerializePlanComponent)
        << connect(plan, &PlanData::serializePublishChart, this, &WorkbookWrapper::SerializePublishChart)
        << connect(plan, &PlanData::serializePublishChartData, this, &WorkbookWrapper::SerializePublishChartData)
        << connect(plan, &PlanData::serializePublishTable, this, &WorkbookWrapper::SerializePublishTable)
        << connect(plan, &PlanData::beforeItemRemove, this, &WorkbookWrapper::BeforeItemRemove);
}

// Completes a plan element in place while the plan is being written: charts are handed on, tables
// get freshly published blocks, and elements of other names are left alone.
void WorkbookWrapper::SerializePlanComponent(XmlNode& element, qint32 serializeOptions)
{
    if (element.baseName() == u"chartitem"_s) {
        serializeChartComponent(element);
        return;
    }
    if (element.baseName() != u"tableitem"_s)
        return;
    // The plan's call cannot carry an error back: a table without a view keeps the element as it is.
    try {
        const XmlNode old = element.selectSingleNode(u"./tableblocks"_s);
        qint32 options = BookviewMaster::pubTableXML;
        // Values-only is tested first and wins: 4096 + 8192 = 12288 has both bits, yet the
        // formatted-text option is not added.
        if (serializeOptions & sxmlValuesOnly)
            options |= BookviewMaster::PubTableValuesOnly;
        else if (serializeOptions & sxmlFormattedText)
            options |= BookviewMaster::PubTableFormattedText;
        const QVariant blocks = PublishGetTable(element.attribute(u"id"_s), options);
        if (!blocks.canConvert<XmlNode>())
            return;
        const XmlNode fresh = blocks.value<XmlNode>();
        if (fresh.isNull() || !fresh.isElement())
            return;
        // Replacing the old blocks keeps their position and avoids a second tableblocks child
        // beside them.
        if (old.isNull())
            element.appendChild(fresh);
        else
            element.replaceChild(fresh, old);
    } catch (const std::exception&) {
    }
}

// Fills the caller's list in place: index 1 receives the annual table, index 2 the monthly one,
// and index 0 is untouched. A list of two entries gets just the annual table, a shorter one
// nothing.
void WorkbookWrapper::SerializePublishTable(const QVariant& id, QVariant& arrayDataString, qint32 serializeOptions)
{
    const QString key = com::CStr(id);
    qint32 options = serializeOptions & sxmlExcludeTableFormatting ? BookviewMaster::PubTableExcludeFormatting : 0;
    bool wysiwyg = serializeOptions & sxmlWysiwig;
    const auto item = tableItem(key);
    QVariant savedStyle;
    // A publish style of 0 means the table has none of its own, and the workbook's current style
    // is used unchanged.
    const bool styled = item && item->PublishStyle() != 0;
    if (styled) {
        // The workbook has one current table style, so it is saved before the table's own is set
        // and put back at the end, also when no view was found.
        ignoringErrors([&] { savedStyle = m_master->Execute(u"serializedtablestyleitem"_s, {}); });
        ignoringErrors([&] { m_master->Execute(u"settablestyleitembyid"_s, {QString::number(item->PublishStyle())}); });
        // The table's style overrules the caller's bit in both directions: style 1000 turns it on,
        // and any other non-zero style turns it off even if 524288 was passed.
        wysiwyg = item->PublishStyle() == kWysiwygStyle;
    }
    if (wysiwyg)
        options |= BookviewMaster::pubWysiwig;
    if ((serializeOptions & sxmlTableQuarterlyView) || m_documentQuarters)
        options |= BookviewMaster::PubTableQuarterly;
    platform::sheet::View* view = nullptr;
    ignoringErrors([&] {
        if (m_spreadsheet)
            view = qobject_cast<platform::sheet::View*>(
                m_spreadsheet->Execute(u"initforpublishing"_s, key).value<QObject*>());
    });
    if (view && m_master) {
        QVariantList parts = arrayDataString.toList();
        const qint32 annual = BookviewMaster::PubTableAnnual | BookviewMaster::PubTableHTML;
        const qint32 monthly = BookviewMaster::PubTableMonthly | BookviewMaster::PubTableHTML;
        if (parts.size() >= 2)
            ignoringErrors([&] { parts[1] = m_master->PublishGetTable(*view, key, options + annual, nullptr, 0); });
        if (parts.size() >= 3)
            ignoringErrors([&] { parts[2] = m_master->PublishGetTable(*view, key, options + monthly, nullptr, 0); });
        arrayDataString = parts;
    }
    if (styled)
        ignoringErrors([&] { m_master->Execute(u"deserializetablestyleitem"_s, {savedStyle}); });
}

// Drops the table from the workbook before the plan loses the item. The bool reference is left as
// it came, so this handler does not object to the removal.
void WorkbookWrapper::BeforeItemRemove(const QString& itemID, qint16, bool&)
{
    if (m_master)
        ignoringErrors([&] { m_master->RemoveTable(itemID); });
}

QObject* WorkbookWrapper::spreadsheetObject() const
{
    return m_spreadsheet.data();
}

} // namespace WXN8_Document
