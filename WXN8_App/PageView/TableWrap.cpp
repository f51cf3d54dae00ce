/*
 * Hosts the spreadsheet editor as the workspace's view of plan tables and keeps it in step with
 * the open document. Init sets up the editor from user settings and template, onAfterOpen ties it
 * to the document's workbook, and onAfterClose undoes that. Selection runs both ways: ShowItem
 * puts a table into the editor, and a table chosen in the editor navigates the application, with
 * m_showing and m_navigating keeping one from setting off the other. Row changes start a timer
 * whose end builds the row's help text and emits it.
 */
#include "WXN8_App/PageView/TableWrap.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/PageView/HostSupport.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "common/AppGlobal.h"
#include "common/Resources.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/html/HtmlEscape.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QTimer>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;

namespace {

const QString kRowHelpSetting = u"rowbyrowhelp.visible"_s;
// Template authors switch the table editor's builder mode on with this per-user setting; the program never sets it.
const QString kBuilderSetting = u"TableBuilder"_s;
constexpr qint32 kDesktopPreferences = 105;
constexpr qint32 kForecasterHelp = 388;
constexpr qint32 kCashPilotHelp = 915;

} // namespace

TableWrap::TableWrap(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TableWrap"_s);
    m_editor = new WXN8_Workbook::Spreadsheet(this);
    m_editor->setObjectName(u"TableEditor"_s);
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer"_s);
    m_timer->setInterval(kRowHelpDelay);
    // Each row change restarts the single-shot timer, so moving quickly through the rows builds
    // help only for the row where the user stops.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TableWrap::BuildRowHelp);
    connect(m_editor, &WXN8_Workbook::Spreadsheet::RowChanged, this, [this] { m_timer->start(); });
    connect(m_editor, &WXN8_Workbook::Spreadsheet::ButtonClicked, this, &TableWrap::editorButtonClicked);
}

TableWrap::~TableWrap() = default;

// Each setting is applied in its own guard, so one that fails leaves the editor's default for it
// and the others still take effect.
void TableWrap::Init(Actions::ActionDispatcher* dispatcher, std::shared_ptr<common::Resources> menubar)
{
    m_dispatcher = dispatcher;
    m_menubar = std::move(menubar);
    QObject* application = dispatcher ? dispatcher->application() : nullptr;
    // Must come before the template lookups below, because templateResource reads m_application.
    connectApplication(application);
    host::ignoringErrors([&] {
        // Row help is on unless switched off: a missing setting reads as -1, any other number but
        // 0 also means on, and text that is no number counts as 0.
        const QString setting = common::AppGlobal::GetSetting(true, QString(), kRowHelpSetting, u"-1"_s);
        m_editor->DoAction(u"rowhelpinit"_s, setting.trimmed().toInt() != 0);
    });
    host::ignoringErrors(
        [&] { m_editor->setUseBuilder(common::AppGlobal::GetBoolSetting(true, QString(), kBuilderSetting, false)); });
    host::ignoringErrors([&] {
        const XmlNode protect = templateResource(u"application"_s, u"protectcells"_s);
        // A template without the setting (or with no number there) lets the user protect cells.
        bool ok = false;
        const int value = protect.isNull() ? 0 : protect.text().trimmed().toInt(&ok);
        // So "-1" takes the choice away from the user, while "0" leaves it.
        m_editor->setAllowFormatCellsProtection(!ok || value == 0);
    });
    host::ignoringErrors([&] { m_editor->setLocaleID(templateLocale(application)); });
    host::ignoringErrors([&] { m_editor->setHelpFile(com::CStr(LateBound::call(application, u"Helpfile"_s))); });
    host::ignoringErrors([&] {
        auto* templ =
            qobject_cast<WXN8_Template::Template*>(com::objectOf(LateBound::call(application, u"Template"_s)));
        const auto rules = templ ? templ->ItemTypeRules() : nullptr;
        if (!rules)
            return;
        // This assignment replaces the whole mask, while the second year is added to it with an
        // OR, so the order of the two matters.
        if (rules->AllowActualVariance())
            m_editor->setViewMode(WXN8_Workbook::tcvPlanned | WXN8_Workbook::tcvActual | WXN8_Workbook::tcvVariance);
        if (rules->AllowYear2())
            m_editor->setViewMode(m_editor->ViewMode() | WXN8_Workbook::tcvYear2);
    });
    // Has to follow the rules above: the tabs appear only if at least one view was switched on.
    m_editor->setShowTabs(m_editor->ViewMode() != 0);
}

void TableWrap::connectApplication(QObject* application)
{
    host::follow(m_application, application, this);
}

// Null while no plan is open, so callers test it before use.
WXN8_Document::WorkbookWrapper* TableWrap::Workbook() const
{
    return m_document ? m_document->Workbook() : nullptr;
}

// Runs for each opened plan. Without a workbook nothing is connected, and the editor stays as it
// was.
void TableWrap::onAfterOpen()
{
    m_document = host::openDocument(m_application.data());
    if (!Workbook())
        return;
    // The handlers are connected before the editor is filled, so signals raised during
    // InitSpreadsheet already reach them.
    bindDocument();
    host::ignoringErrors([&] { Workbook()->InitSpreadsheet(m_editor); });
    host::ignoringErrors([&] {
        const XmlNode embedded = templateResource(u"application"_s, u"embeddedcontrols"_s);
        // Embedded controls need a number other than 0 in the template; a missing entry or plain
        // text leaves them off.
        m_editor->setUseEmbeddedControls(!embedded.isNull() && embedded.text().trimmed().toDouble() != 0);
    });
    // The open marked the plan clean before this host followed the document: what the open itself wrote into the
    // workbook (the plan's settings mirrored into a fresh book) is no table change.
    if (auto* master = m_editor->bookviewMaster())
        host::ignoringErrors([&] { master->setIsDirty(false); });
}

void TableWrap::bindDocument()
{
    // Connections of an earlier plan go first, since otherwise a second open would leave two
    // handlers for one signal.
    host::dropConnections(m_planConnections);
    WXN8_Document::Document* document = m_document;
    WXN8_Document::WorkbookWrapper* workbook = Workbook();
    using WXN8_Document::WorkbookWrapper;
    // Edits still held in the workbook are saved to the plan's tables when the document asks
    // whether it is dirty.
    m_planConnections << connect(document, &WXN8_Document::Document::TestDirty, this, [this] {
        if (Workbook())
            host::ignoringErrors([&] { Workbook()->SaveTableData(); });
    });
    m_planConnections << connect(document, &WXN8_Document::Document::ResetDirty, this, [this] {
        if (auto* master = m_editor->bookviewMaster())
            host::ignoringErrors([&] { master->setIsDirty(false); });
    });
    m_planConnections << connect(workbook, &WorkbookWrapper::SelectedItemChange, this, [this](const QString& key) {
        // During ShowItem the change comes from the application itself, so navigating again would
        // only send it back to where it came from.
        if (m_showing)
            return;
        log(u"Spreadsheet.Navigate\t"_s + key);
        host::navigateTo(m_application.data(), key, m_navigating);
        // The editor showed another table itself: the help of the last one's row goes with it.
        clearRowHelp();
    });
    m_planConnections << connect(workbook,
                                 &WorkbookWrapper::SpreadsheetButtonClickedEvent,
                                 this,
                                 [this](const QString& tag, bool&) {
                                     log(u"Spreadsheet.Click\t"_s + tag);
                                     // The editor's print-options button, or the one of the table's property
                                     // dialog.
                                     if (tag == u"printoptions"_s && m_printOptions)
                                         m_printOptions();
                                 });
    m_planConnections << connect(workbook,
                                 &WorkbookWrapper::TableItemChanged,
                                 this,
                                 [this](const QString& key, const QString& property, const QVariant&) {
                                     // Only a new title, in any letter case of the property name,
                                     // refreshes the outline; other properties leave it alone.
                                     if (property.toLower() != u"title"_s)
                                         return;
                                     log(u"Spreadsheet.Rename\t"_s + key);
                                     if (m_document && m_document->Plandata())
                                         host::ignoringErrors([&] { m_document->Plandata()->Outline()->Refresh(); });
                                 });
    // A hidden host cancels the automatic refresh, and ShowItem refreshes the spreadsheet when a
    // table is shown again.
    m_planConnections << connect(
        workbook, &WorkbookWrapper::AutoRefreshTable, this, [this](bool& cancel) { cancel = !isVisible(); });
}

// The order matters: Workbook() works only while m_document is set, so the table is released
// before the pointer is cleared. The stopped timer keeps a waiting row help from running after the
// close.
void TableWrap::onAfterClose()
{
    m_timer->stop();
    if (auto* workbook = Workbook())
        host::ignoringErrors([&] { workbook->setItem(QString()); });
    host::dropConnections(m_planConnections);
    m_document = nullptr;
}

// Puts the ID of the table in the editor into the plan's other settings, so that it is saved along
// with the plan.
void TableWrap::onBeforeSave()
{
    if (!m_document || !m_document->Plandata())
        return;
    host::ignoringErrors([&] {
        m_document->Plandata()->Data()->OtherSettings()->Add(
            WXN8_PlanData::PreferencesEnum(kDesktopPreferences), u"TableID"_s, m_editor->CurrentID());
    });
}

// An invalid range is swallowed and leaves the selection to the view; the repaint follows in
// either case.
void TableWrap::SelectRange(const QString& range)
{
    host::ignoringErrors([&] { m_editor->Workbook()->view().setSelection(range); });
    m_editor->Workbook()->Repaint();
}

// Takes the tables from the toolbar's Title menu, key to caption, after the workbook has loaded
// the titles there. The map sorts by key, so the menu's order is lost.
QVariantMap TableWrap::AvailableItems()
{
    QVariantMap items;
    if (auto* workbook = Workbook())
        host::ignoringErrors([&] { workbook->LoadTableTitles(); });
    for (const auto& entry : m_editor->Toolbars()->item(u"Title"_s).subItems().items())
        items.insert(entry->key(), entry->caption());
    return items;
}

void TableWrap::EditProperties()
{
    log(u"TableWrap.EditProperties\t"_s + m_editor->CurrentID());
    auto* workbook = Workbook();
    if (!workbook || !workbook->PlanDataObject())
        return;
    host::ignoringErrors([&] {
        const auto item = workbook->PlanDataObject()->Data()->Tables()->Item(m_editor->CurrentID());
        workbook->ShowPropertiesDialog(item);
    });
}

// Handles two keys itself, in any letter case, and hands the others to the editor as they were
// written. The result is an invalid QVariant for each key; what the editor returns is not passed
// on.
QVariant TableWrap::DoAction(const QString& key, const QVariant& info)
{
    const QString lower = key.toLower();
    if (lower == u"setfocus"_s)
        m_editor->setFocus(Qt::OtherFocusReason);
    else if (lower == u"edit_properties"_s)
        EditProperties();
    else
        m_editor->DoAction(key, info);
    return QVariant();
}

bool TableWrap::ActionAvailable(const QString& key)
{
    return m_editor->ActionEnabled(key);
}

XmlNode TableWrap::templateResource(const QString& resource, const QString& key) const
{
    return templateItem(m_application.data(), resource, key);
}

XmlNode TableWrap::DefaultBehavior()
{
    return templateResource(u"instructions"_s, u"instruction.table"_s);
}

// The pointer is borrowed from the plan's tables. Callers here use it at once and don't keep it;
// null stands for no plan, no tables or a failed lookup.
QObject* TableWrap::currentItem() const
{
    // A closed plan has no data left to look in.
    const auto data = m_document && m_document->Plandata() ? m_document->Plandata()->Data() : nullptr;
    const auto tables = data ? data->Tables() : nullptr;
    if (!tables)
        return nullptr;
    try {
        return tables->Item(m_editor->CurrentID()).get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A table can carry its own instructions as XML text in a property. A missing property or text
// that doesn't parse gives a null node, which makes PageView::ShowItem turn to DefaultBehavior.
XmlNode TableWrap::CustomBehavior()
{
    try {
        auto* table = qobject_cast<WXN8_PlanData::TableItem*>(currentItem());
        if (!table)
            return {};
        const auto property = table->OtherProperty()->Item(u"instructionsandexamples"_s);
        platform::xml::XmlDocument document;
        if (!property || !document.loadXML(com::CStr(property->Value())))
            return {};
        return document.documentElement();
    } catch (const std::exception&) {
        return {};
    }
}

// Returns true in each case, also when an error was swallowed on the way. While m_navigating is
// set the request comes from the editor's own selection, so there is nothing to load.
bool TableWrap::ShowItem(const QVariant& item)
{
    QObject* object = item.isValid() && com::isObject(item) ? com::objectOf(item) : nullptr;
    if (m_navigating || !object) {
        // Leaving the table: an edit under way is committed first.
        if (!object)
            host::ignoringErrors([&] { m_editor->Execute(u"endedit"_s); });
        return true;
    }
    host::ignoringErrors([&] {
        auto* workbook = Workbook();
        if (!workbook)
            return;
        // The refresh comes before the ID is compared, so it also happens when the table is
        // already in the editor; only the reload and the clearing of the row help are skipped
        // then.
        workbook->RefreshSpreadsheet(false);
        const QString id = com::CStr(com::Dispatch::get(object, u"ID"_s));
        if (m_editor->CurrentID() == id)
            return;
        m_showing = true;
        // The inner guard makes sure the line that resets m_showing is reached. If an error
        // escaped here, the flag would stay set and later selections in the editor would no longer
        // navigate.
        host::ignoringErrors([&] { workbook->setItem(id); });
        clearRowHelp();
        m_showing = false;
        // Loading a table changes the editor but is no edit by the user, and HasChanged reports
        // this flag.
        m_editor->setIsDirty(false);
    });
    return true;
}

XmlNode TableWrap::HowDoI()
{
    return templateResource(u"howdoi"_s, u"tables"_s);
}

// A table may name its own help page in the "helpid" property; no table, no property or an
// unreadable value gives the default.
qint32 TableWrap::HelpID()
{
    try {
        auto* table = qobject_cast<WXN8_PlanData::TableItem*>(currentItem());
        const auto property = table ? table->OtherProperty()->Item(u"helpid"_s) : nullptr;
        return property ? com::CLng(property->Value()) : kDefaultHelpID;
    } catch (const std::exception&) {
        return kDefaultHelpID;
    }
}

// True for a table never touched: its modification date has a day count of 0 and neither the
// workbook nor the editor holds changes. PageView::focusCheck asks the active host this before it
// fires onfirstfocus.
bool TableWrap::IsFirstFocus()
{
    try {
        auto* table = qobject_cast<WXN8_PlanData::TableItem*>(currentItem());
        return table && table->LastModified().days() == 0 && !Workbook()->IsTableDirty(table->ID()) &&
               !m_editor->IsDirty();
    } catch (const std::exception&) {
        return false;
    }
}

bool TableWrap::ShowContextHelp()
{
    return com::CBool(m_editor->DoAction(u"rowhelpstatus"_s));
}

bool TableWrap::HasChanged()
{
    return m_editor->IsDirty();
}

// Replaces the shown help with the text for no selection, so help for a row of the former table
// doesn't stay on screen.
void TableWrap::clearRowHelp()
{
    // A row help still waiting for its pause belongs to the table that was shown.
    m_timer->stop();
    if (m_dispatcher)
        emit ShowContextHelpEvent(m_dispatcher->texts().misc(u"rowbyrow_noselection"_s));
}

// Finds the help page for the active row, fills in its "#...#" fields and emits it. The page comes
// from the row's help ID; failing that, a general page is used, and if that is missing too nothing
// is emitted.
void TableWrap::BuildRowHelp()
{
    m_timer->stop();
    // The pause may end while the plan is closing: a closed plan has no row help.
    if (!m_document || !m_document->Plandata() || !m_document->Plandata()->Data())
        return;
    XmlNode behavior;
    host::ignoringErrors([&] {
        qint32 row = 0;
        QString id = com::CStr(Workbook()->GetRowHelpID(row));
        // Turns the ID into a resource key: "Sales % Total" becomes "Sales_%_Total", then
        // "Sales_Percent_Total", and is looked up as "behavior.sales_percent_total".
        id.replace(u' ', u'_');
        id.replace(u"%"_s, u"Percent"_s);
        behavior = templateResource(u"rowbyrow"_s, u"behavior."_s + id.toLower());
    });
    if (behavior.isNull()) {
        host::ignoringErrors([&] {
            auto* table = qobject_cast<WXN8_PlanData::TableItem*>(currentItem());
            // Tables the user added have a fallback page of their own, apart from template tables
            // whose row has no help.
            const bool userTable = table && table->IsAddedByUser();
            behavior = templateResource(u"rowbyrow"_s,
                                        userTable ? u"behavior.user_added_table"_s : u"behavior.not_available"_s);
        });
    }
    if (behavior.isNull())
        return;
    QString text = behavior.text();
    const platform::sheet::View& grid = m_editor->Workbook()->view();
    const int row = grid.ActiveRow();
    text.replace(u"#RowNo#"_s, QString::number(row));
    // The menu caption without its access-key mark, as text of the page.
    QString caption = m_menubar ? m_menubar->ItemValue(u"Edit_FormulaBackstep"_s) : QString();
    // A doubled "&" is parked as a control character while the single marks are removed, so "Cut
    // && &Paste" becomes "Cut & Paste" and not "Cut  Paste".
    caption.replace(u"&&"_s, QChar(0x1)).remove(u'&').replace(QChar(0x1), u'&');
    caption = platform::html::escapeHtml(caption);
    // The link stays in the text when the command is unavailable but is drawn disabled, so the
    // sentence around it still reads the same.
    const QString link =
        m_editor->ActionEnabled(u"Edit_FormulaBackstep"_s)
            ? u"<b><a href=\"wxn:Edit_FormulaBackstep\">"_s + caption + u"</a></b>"_s
            : u"<b><a href=\"wxn:Edit_FormulaBackstep\" disabled style=\"cursor:default\">"_s + caption + u"</a></b>"_s;
    text.replace(u"#Edit_FormulaBackstep#"_s, link);
    // The label goes in last: a "#...#" written in it stays text, never a field of the page.
    QString label;
    // The label is the text in the editor's first column of that row; without an active row, or on
    // an error, it stays empty.
    if (row > 0)
        host::ignoringErrors([&] { label = grid.TextRC(row, m_editor->GetFirstColumn()); });
    text.replace(u"#RowLabel#"_s, platform::html::escapeHtml(label));
    emit ShowContextHelpEvent(text);
}

void TableWrap::editorButtonClicked(const QString& tag, bool&)
{
    log(u"TableEditor.Click\t"_s + tag);
    if (tag == u"help_forecaster"_s || tag == u"help_cashpilot"_s) {
        if (m_help)
            m_help(tag == u"help_forecaster"_s ? kForecasterHelp : kCashPilotHelp);
    } else if (tag == u"rowbyrowhelp"_s) {
        // The state comes from the editor, and is saved as -1 or 0, the form Init reads back at
        // the next start.
        const bool on = com::CBool(m_editor->DoAction(u"rowhelpstatus"_s));
        emit ToggleContextHelp(on);
        common::AppGlobal::SaveSetting(true, QString(), kRowHelpSetting, on ? -1 : 0);
    }
}

void TableWrap::log(const QString& line) const
{
    if (m_dispatcher)
        m_dispatcher->log(line);
}

void TableWrap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_editor->setGeometry(rect());
}

} // namespace WXN8_App::PageView
