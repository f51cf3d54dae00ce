/*
 * Hosts the chart editor for organization charts and strategy pyramids and binds it to the open
 * plan. The binding holds both the shown item and the mode, and the mode picks the instructions,
 * how-to texts and help page. Init attaches the host to the application; onAfterOpen then binds
 * the document's plan, and onAfterClose releases it. Edits reach the plan through the binding's
 * Save on focus loss, on TestDirty and before the plan is written. m_changed keeps an edit on
 * record until ShowItem is given the next chart.
 */
#include "WXN8_App/PageView/TreeChartWrap.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/PageView/HostSupport.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Treechart/control/TreeChart.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;

namespace {

// Help contexts that HelpID falls back on, by mode, when the chart has no "helpid" property of its
// own.
constexpr qint32 OrgChartHelp = 1044;
constexpr qint32 PyramidHelp = 731;

// Turns a variant into a shared pointer to the chart, so that the binding can share ownership. A
// value that is no object, or an object of another type, gives null. The chart must already be
// owned by a shared_ptr, as shared_from_this requires.
std::shared_ptr<WXN8_PlanData::TreechartItem> chartOf(const QVariant& item)
{
    auto* chart = qobject_cast<WXN8_PlanData::TreechartItem*>(com::isObject(item) ? com::objectOf(item) : nullptr);
    return chart ? chart->shared_from_this() : nullptr;
}

} // namespace

TreeChartWrap::TreeChartWrap(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TreeChartWrap"_s);
    m_editor = new WXN8_Treechart::TreeChart(this);
    m_editor->setObjectName(u"TreeChartEditor"_s);
    m_binding = new TreeChartWrapper(this);
    m_binding->setTreeChartControl(m_editor);
    // The mode is stored in the binding, so this has to come after the binding is created.
    setMode(modeAllTreecharts);

    // No refresh while the host is hidden; ShowItem and AvailableItems refresh the chart list
    // explicitly.
    connect(m_binding, &TreeChartWrapper::AutoRefresh, this, [this](bool& cancel) { cancel = !isVisible(); });
    connect(m_binding, &TreeChartWrapper::ButtonClicked, this, [this](const QString& tag, bool&) {
        log(u"Treechart.Click\t"_s + tag);
    });
    connect(m_binding,
            &TreeChartWrapper::ItemChanged,
            this,
            [this](const QString& key, const QString& property, const QVariant&) {
                if (property.toLower() != u"title")
                    return;
                // m_document is empty between plans, so the outline is refreshed only while a plan
                // is open. The rename is logged either way.
                if (m_document && m_document->Plandata())
                    m_document->Plandata()->Outline()->Refresh();
                log(u"Treechart.Rename\t"_s + key);
            });
    connect(m_binding, &TreeChartWrapper::SelectedItemChange, this, [this](const QString& key) {
        log(u"Treechart.Navigate\t"_s + key);
        // ShowItem returns at once while m_navigating is set, which keeps this navigation from
        // loading the chart again from outside.
        host::navigateTo(m_application.data(), key, m_navigating);
    });
    connect(m_editor, &WXN8_Treechart::TreeChart::ButtonClicked, this, [this](const QString& tag, bool&) {
        log(u"TreechartEditor.Click\t"_s + tag);
    });
    connect(qApp, &QApplication::focusChanged, this, &TreeChartWrap::focusMoved);
}

TreeChartWrap::~TreeChartWrap() = default;

QObject* TreeChartWrap::bindingObject() const
{
    return m_binding;
}

// Read from the binding and not copied here, so the host and the binding cannot disagree about the
// mode.
qint32 TreeChartWrap::Mode() const
{
    return m_binding->Mode();
}

void TreeChartWrap::setMode(qint32 mode)
{
    m_binding->setMode(mode);
}

// Help file and locale are fetched in separate ignoringErrors blocks, so that failing to get one
// still leaves the other set.
void TreeChartWrap::Init(Actions::ActionDispatcher* dispatcher)
{
    m_dispatcher = dispatcher;
    QObject* application = dispatcher ? dispatcher->application() : nullptr;
    connectApplication(application);
    host::ignoringErrors([&] { m_binding->setHelpfile(com::CStr(LateBound::call(application, u"Helpfile"_s))); });
    host::ignoringErrors([&] { m_binding->setLocaleID(templateLocale(application)); });
}

void TreeChartWrap::connectApplication(QObject* application)
{
    host::follow(m_application, application, this);
}

void TreeChartWrap::onAfterOpen()
{
    m_document = host::openDocument(m_application.data());
    // Done before the null check, so that handlers of the previous document are gone even when no
    // document is open now, and none is connected twice.
    host::dropConnections(m_documentConnections);
    if (!m_document)
        return;
    m_binding->Init(m_document->Plandata(), m_editor);
    // Pending edits are written to the plan when the document asks whether it changed, so that the
    // answer can take them into account.
    m_documentConnections << connect(m_document, &WXN8_Document::Document::TestDirty, this, [this] {
        host::ignoringErrors([&] { m_binding->Save(); });
    });
    m_documentConnections << connect(
        m_document, &WXN8_Document::Document::ResetDirty, this, [this] { m_editor->setIsDirty(false); });
}

// The chart is taken out of the binding while the document is still held; the connections and the
// document pointer go after it.
void TreeChartWrap::onAfterClose()
{
    host::ignoringErrors([&] { m_binding->setItem(nullptr); });
    host::dropConnections(m_documentConnections);
    m_document = nullptr;
}

void TreeChartWrap::onBeforeSave()
{
    // The program writes the plan without asking whether it changed: pending edits go to the store first.
    host::ignoringErrors([&] { m_binding->Save(); });
    if (!m_document || !m_document->Plandata() || !m_binding->item())
        return;
    // Apart from the Save above, so a failure there does not stop the chart's id from being
    // stored. The id is added before the plan is written and so goes out with it.
    host::ignoringErrors([&] {
        m_document->Plandata()->Data()->OtherSettings()->Add(
            WXN8_PlanData::prefDesktop, u"TreeChartID"_s, m_binding->item()->ID());
    });
}

// A failed refresh is ignored and the entries present under "Title" are returned. The map is
// sorted by id, not in the order of the list.
QVariantMap TreeChartWrap::AvailableItems()
{
    QVariantMap items;
    host::ignoringErrors([&] { m_binding->RefreshTreeChart(false); });
    for (const auto& entry : m_editor->Toolbars()->item(u"Title"_s).subItems().items())
        items.insert(entry->key(), entry->caption());
    return items;
}

// Without a shown chart no dialog is opened. The local shared pointer keeps the chart alive while
// the dialog works with the bare QObject pointer.
void TreeChartWrap::EditProperties()
{
    host::ignoringErrors([&] {
        if (const auto item = m_binding->item())
            m_binding->ShowPropertiesDialog(QVariant::fromValue(static_cast<QObject*>(item.get())));
    });
}

// The table is built at the first call and looked up by exact case. A key that is not in it is its
// own default: "Edit_Clear" gives "Delete", while "Format_Font" comes back unchanged.
QString TreeChartWrap::MapEditorCommand(const QString& key)
{
    static const QHash<QString, QString> commands{
        {u"Edit_SelectAll"_s, u"SelectAll"_s},
        {u"Edit_Undo"_s, u"Undo"_s},
        {u"Edit_Redo"_s, u"Redo"_s},
        {u"Edit_Cut"_s, u"Cut"_s},
        {u"Edit_Copy"_s, u"Copy"_s},
        {u"Edit_Clear"_s, u"Delete"_s},
        {u"Edit_Paste"_s, u"Paste"_s},
        {u"Insert_Image"_s, u"InsertImage"_s},
        {u"Insert_HTMLTable"_s, u"InsertTable"_s},
        {u"Insert_Symbol"_s, u"Symbol"_s},
        {u"Insert_Hyperlink"_s, u"CreateLink"_s},
        {u"Format_Bullets"_s, u"InsertUnorderedlist"_s},
        {u"Format_Numbering"_s, u"InsertOrderedlist"_s},
        {u"Format_Paragraph"_s, u"Paragraph"_s},
        {u"Help_Search"_s, u"Search"_s},
    };
    return commands.value(key, key);
}

QVariant TreeChartWrap::DoAction(const QString& key, const QVariant&)
{
    const QString lower = key.toLower();
    if (lower == u"helpid")
        return 5;
    if (lower == u"edit_properties")
        EditProperties();
    else
        m_editor->DoAction(MapEditorCommand(key));
    // Says that the key was handled, not that the editor did something; ActionAvailable asks the
    // editor whether a command is enabled.
    return true;
}

bool TreeChartWrap::ActionAvailable(const QString& key)
{
    return m_editor->ActionEnabled(MapEditorCommand(key));
}

// The pyramid has its own text; the other modes, modeAllTreecharts included, get the one for
// organization charts.
XmlNode TreeChartWrap::DefaultBehavior()
{
    return templateItem(m_application.data(),
                        u"instructions"_s,
                        Mode() == modeStrategyPyramid ? u"instruction.strategypyramid"_s : u"instruction.orgchart"_s);
}

// Parses the chart's own instructions from its property. No chart, no property, text that is not
// valid XML and an exception all end in a null node.
XmlNode TreeChartWrap::CustomBehavior()
{
    try {
        const auto item = m_binding->item();
        if (!item)
            return {};
        const auto property = item->OtherProperty()->Item(u"instructionsandexamples"_s);
        platform::xml::XmlDocument document;
        if (!property || !document.loadXML(com::CStr(property->Value())))
            return {};
        return document.documentElement();
    } catch (const std::exception&) {
        return {};
    }
}

// Returns true also when it ignores the item, which happens for a value that is no chart and while
// a navigation from this host is running.
bool TreeChartWrap::ShowItem(const QVariant& item)
{
    const auto chart = chartOf(item);
    if (m_navigating || !chart)
        return true;
    host::ignoringErrors([&] { m_binding->RefreshTreeChart(false); });
    host::ignoringErrors([&] {
        // A chart with the same id is not set again, so showing the current chart once more does
        // not reload it.
        if (!m_binding->item() || m_binding->item()->ID() != chart->ID())
            m_binding->setItem(chart);
    });
    m_changed = false;
    return true;
}

// There is a topic for each of the two specific modes; in another mode, such as modeAllTreecharts,
// the result is a null node.
XmlNode TreeChartWrap::HowDoI()
{
    if (Mode() == modeOrgChart)
        return templateItem(m_application.data(), u"howdoi"_s, u"orgcharts"_s);
    if (Mode() == modeStrategyPyramid)
        return templateItem(m_application.data(), u"howdoi"_s, u"strategypyramids"_s);
    return {};
}

// The chart's own property comes first, then the mode: without a property an organization chart
// gives 1044, a pyramid 731 and other modes 0. An error while reading the property also gives the
// fallback.
qint32 TreeChartWrap::HelpID()
{
    const qint32 fallback = Mode() == modeOrgChart ? OrgChartHelp : Mode() == modeStrategyPyramid ? PyramidHelp : 0;
    try {
        const auto item = m_binding->item();
        const auto property = item ? item->OtherProperty()->Item(u"helpid"_s) : nullptr;
        return property ? com::CLng(property->Value()) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

bool TreeChartWrap::IsFirstFocus()
{
    return false;
}

bool TreeChartWrap::ShowContextHelp()
{
    return false;
}

// The editor's flag alone would not do, because ResetDirty clears it; m_changed still tells of an
// edit noted when the focus left.
bool TreeChartWrap::HasChanged()
{
    return m_editor->IsDirty().toBool() || m_changed;
}

// Moves between the editor's own child widgets are passed over. A null `now`, as when the whole
// application loses the focus, counts as leaving and saves.
void TreeChartWrap::focusMoved(QWidget* old, QWidget* now)
{
    // Focus leaving the editor: what was edited goes to the plan.
    if (!old || !m_editor->isAncestorOf(old) || (now && m_editor->isAncestorOf(now)))
        return;
    // Noted before Save, which may clear the editor's flag. The old value is kept by the "or", so
    // leaving again without a new edit does not wipe out an earlier one.
    m_changed = m_editor->IsDirty().toBool() || m_changed;
    host::ignoringErrors([&] { m_binding->Save(); });
}

// Lines logged before Init has set the dispatcher are dropped.
void TreeChartWrap::log(const QString& line) const
{
    if (m_dispatcher)
        m_dispatcher->log(line);
}

// The editor is placed by hand over the whole host, as no layout does it.
void TreeChartWrap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_editor->setGeometry(rect());
}

} // namespace WXN8_App::PageView
