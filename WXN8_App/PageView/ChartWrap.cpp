/*
 * Hosts the chart editor in a widget and ties it to the application, the open document and its
 * workbook. Init must come first, since it supplies the application through which the document is
 * found; onAfterOpen then connects the signals and hands the editor to the workbook, and
 * onAfterClose undoes this. Selection runs both ways, so two flags, m_showing and m_navigating,
 * keep a change made by one side from being sent back by the other. Most calls into the host
 * ignore errors, so a failed step leaves the widget usable.
 */
#include "WXN8_App/PageView/ChartWrap.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/PageView/HostSupport.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/chart/Chart.h"

#include "common/AppGlobal.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;

// The editor is a child of this widget, so Qt deletes it. These connections last as long as the
// widget, unlike those made for a document. A selection change while m_showing is set comes from
// ShowItem, and navigating on it would answer the widget's own call.
ChartWrap::ChartWrap(QWidget* parent) : QWidget(parent), m_chart(new WXN8_Workbook::Chart(this))
{
    setObjectName(QStringLiteral("ChartWrap"));
    m_chart->setObjectName(QStringLiteral("ChartEditor"));
    connect(m_chart, &WXN8_Workbook::Chart::SelectedItemChange, this, [this](const QVariant& key) {
        if (m_showing)
            return;
        log(QStringLiteral("Chart.Navigate\t") + key.toString());
        host::navigateTo(m_application.data(), key.toString(), m_navigating);
    });
    connect(m_chart, &WXN8_Workbook::Chart::ButtonClicked, this, [this](const QString& tag, bool&) {
        log(QStringLiteral("ChartEditor.Click\t") + tag);
    });
}

ChartWrap::~ChartWrap() = default;

// Lines logged before Init, or after Init with a null dispatcher, are dropped.
void ChartWrap::log(const QString& line) const
{
    if (m_dispatcher)
        m_dispatcher->log(line);
}

void ChartWrap::Init(Actions::ActionDispatcher* dispatcher)
{
    m_dispatcher = dispatcher;
    host::follow(m_application, dispatcher ? dispatcher->application() : nullptr, this);
    if (!m_application)
        return;
    host::ignoringErrors([&] { m_chart->setLocaleID(templateLocale(m_application)); });
    // The mode is built from two template rules: 28 for the first, 128 for the second, 156 for
    // both. If the second lookup fails, the 28 already set is kept; with neither rule it stays 0
    // and the tabs are hidden.
    qint32 viewMode = 0;
    host::ignoringErrors([&] {
        const QVariant templ = LateBound::call(m_application.data(), QStringLiteral("Template"));
        const QVariant rules = LateBound::call(templ, QStringLiteral("ItemTypeRules"));
        if (com::CBool(LateBound::call(rules, QStringLiteral("AllowActualVariance"))))
            viewMode = 28;
        if (com::CBool(LateBound::call(rules, QStringLiteral("AllowYear2"))))
            viewMode |= 128;
    });
    m_chart->setViewMode(viewMode);
    m_chart->setShowTabs(m_chart->ViewMode() != 0);
    // The template authors' setting of the table editor opens the chart definitions as well.
    host::ignoringErrors([&] {
        m_chart->setUseBuilder(
            common::AppGlobal::GetBoolSetting(true, QString(), QStringLiteral("TableBuilder"), false));
    });
}

// The lambdas connected here are not checked for duplicates, so onAfterClose has to run before the
// next open, or handlers would fire twice.
void ChartWrap::onAfterOpen()
{
    m_document = host::openDocument(m_application.data());
    if (!m_document)
        return;
    m_workbook = m_document->Workbook();
    // Edits still held in the editor are saved to the plan when the document asks whether it is
    // dirty. The workbook is tested at that moment, since this is connected even when there is
    // none.
    connect(m_document, &WXN8_Document::Document::TestDirty, this, [this] {
        if (m_workbook)
            host::ignoringErrors([&] { m_workbook->SaveChart(); });
    });
    connect(m_document, &WXN8_Document::Document::ResetDirty, this, [this] { m_chart->setIsDirty(false); });
    if (!m_workbook)
        return;
    connect(m_workbook, &WXN8_Document::WorkbookWrapper::ChartButtonClicked, this, [this](const QString& tag, bool&) {
        log(QStringLiteral("Chart.Click\t") + tag);
    });
    connect(m_workbook,
            &WXN8_Document::WorkbookWrapper::ChartItemChanged,
            this,
            [this](const QString& key, const QString& propName, const QVariant&) {
                if (propName.toLower() != u"title")
                    return;
                log(QStringLiteral("Chart.Rename\t") + key);
                host::ignoringErrors([&] {
                    Actions::LateBound::call(Actions::PlanAccess(m_application.data()).outline(),
                                             QStringLiteral("Refresh"));
                });
            });
    // A hidden chart skips automatic refreshes, so what it shows can be out of date; ShowItem and
    // AvailableItems ask for a refresh themselves.
    connect(m_workbook, &WXN8_Document::WorkbookWrapper::AutoRefreshChart, this, [this](bool& cancel) {
        cancel = !isVisible();
    });
    host::ignoringErrors([&] { m_workbook->InitChart(m_chart); });
}

void ChartWrap::onAfterClose()
{
    // Drops all connections from the document and the workbook to this widget, which must happen
    // while the pointers are still set. The editor's own signals stay connected.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    if (m_workbook)
        disconnect(m_workbook, nullptr, this, nullptr);
    m_workbook = nullptr;
    m_document = nullptr;
}

void ChartWrap::onBeforeSave()
{
    host::ignoringErrors([&] {
        const QVariant settings = Actions::PlanAccess(m_application.data()).otherSettings();
        LateBound::call(
            settings, QStringLiteral("Add"), {105, QStringLiteral("ChartID"), m_chart->CurrentID().toString()});
    });
}

void ChartWrap::EditProperties()
{
    if (m_workbook)
        host::ignoringErrors([&] { m_workbook->ShowPropertiesDialog(m_workbook->currentChart()); });
}

QVariant ChartWrap::DoAction(const QString& key, const QVariant& info)
{
    Q_UNUSED(info);
    if (key.toLower() == u"edit_properties")
        EditProperties();
    else
        m_chart->DoAction(key);
    return QVariant();
}

bool ChartWrap::ActionAvailable(const QString& key)
{
    return m_chart->ActionEnabled(key);
}

platform::xml::XmlNode ChartWrap::DefaultBehavior()
{
    return templateItem(m_application, QStringLiteral("instructions"), QStringLiteral("instruction.chart"));
}

// Answers null for an empty id, without a document or when the lookup throws. The pointer is
// borrowed from the plan's chart collection: callers must not delete it or keep it.
QObject* ChartWrap::chartItem(const QString& id) const
{
    if (!m_document || !m_document->Plandata() || id.isEmpty())
        return nullptr;
    try {
        return m_document->Plandata()->Data()->Charts()->Item(id).get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

platform::xml::XmlNode ChartWrap::CustomBehavior()
{
    try {
        auto* chart = qobject_cast<WXN8_PlanData::ChartItem*>(chartItem(m_chart->CurrentID().toString()));
        if (!chart)
            return {};
        const auto property = chart->OtherProperty()->Item(QStringLiteral("instructionsandexamples"));
        // The property's value is XML in text form. A missing property or text that does not parse
        // gives a null node, the same answer as for a missing chart.
        platform::xml::XmlDocument document;
        if (!property || !document.loadXML(com::CStr(property->Value())))
            return {};
        return document.documentElement();
    } catch (const std::exception&) {
        return {};
    }
}

qint32 ChartWrap::HelpID()
{
    try {
        // Without a workbook the id is empty, chartItem gives null and the default help id is
        // returned.
        auto* chart = qobject_cast<WXN8_PlanData::ChartItem*>(chartItem(m_workbook ? m_workbook->Item() : QString()));
        const auto property = chart ? chart->OtherProperty()->Item(QStringLiteral("helpid")) : nullptr;
        return property ? com::CLng(property->Value()) : kDefaultHelpID;
    } catch (const std::exception&) {
        return kDefaultHelpID;
    }
}

QVariantMap ChartWrap::AvailableItems()
{
    QVariantMap items;
    // The titles are read from the editor's toolbar, so the chart is refreshed before they are
    // collected.
    if (m_workbook)
        host::ignoringErrors([&] { m_workbook->RefreshChart(false); });
    const auto bars = m_chart->Toolbars();
    if (bars.isEmpty())
        return items;
    // An error part of the way through keeps the entries gathered so far. The map orders them by
    // key, not by their place in the menu.
    host::ignoringErrors([&] {
        for (const auto& entry : bars.first()->item(QStringLiteral("Title")).subItems().items())
            items.insert(entry->key(), entry->caption());
    });
    return items;
}

platform::xml::XmlNode ChartWrap::HowDoI()
{
    return templateItem(m_application, QStringLiteral("howdoi"), QStringLiteral("charts"));
}

bool ChartWrap::ShowItem(const QVariant& item)
{
    const bool leaving = !com::isObject(item) || !com::objectOf(item);
    // Leaving the chart: what it changed (its own format) goes into the plan, as the next chart shown would put it.
    if (leaving && !m_navigating && m_workbook)
        host::ignoringErrors([&] { m_workbook->SaveChart(); });
    if (m_navigating || leaving)
        return true;
    host::ignoringErrors([&] {
        if (!m_workbook)
            return;
        m_workbook->RefreshChart(false);
        // Set around the call so that the selection change it causes does not navigate. It is
        // cleared outside the block that ignores errors; otherwise a failed call would leave it
        // set and later selections would be ignored.
        m_showing = true;
        m_workbook->ShowChartItem(com::CStr(LateBound::call(item, QStringLiteral("ID"))));
    });
    m_showing = false;
    return true;
}

void ChartWrap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the editor, so it is fitted to the widget here.
    m_chart->setGeometry(rect());
}

} // namespace WXN8_App::PageView
