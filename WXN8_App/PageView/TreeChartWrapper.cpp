/*
 * Ties a chart editor control to the org charts and strategy pyramids of one plan. Init binds the
 * plan, then the control, and loads font, dictionary and title list; afterwards signals from the
 * plan, its outline and the control drive the work. A chart is read from the plan's data by
 * storeItem or from its outline node, shown by setItem, and written back by Save from the
 * control's XML whenever the control is dirty. m_item is the chart on display and the target of
 * Save, so pending edits must be saved before it changes. Calls that may throw mostly run inside
 * ignoringErrors, so one failure does not stop the later steps.
 */
#include "WXN8_App/PageView/TreeChartWrapper.h"

#include "WXN8_App/PageView/HostSupport.h"
#include "WXN8_App/PageView/frmPropsItem.h"
#include "common/IgnoringErrors.h"

#include "WXN8_EditText/EditText.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "WXN8_Treechart/control/TreeChart.h"

#include "common/widgets/PlainMessageBox.h"
#include "platform/com/Clock.h"
#include "platform/com/Date.h"
#include "platform/com/Variant.h"
#include "platform/print/PaperSize.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <exception>

using namespace Qt::StringLiterals;
using WXN8_PlanData::TreechartItem;

namespace WXN8_App::PageView {

using common::ignoringErrors;

namespace {

// Carries a font setting from its XML text to the control. parseFont overwrites field by field, so
// a text that gives only a name keeps size 10 and plain style.
struct ChartFont
{
    // Used where a font text lacks the name or size, or cannot be read.
    QString name = u"Times New Roman"_s;
    double size = 10;
    bool bold = false;
    bool italic = false;
};

// Reads an XML flag: "TRUE" and "-1" give true, "0" gives false, all with ok set. Text that is
// neither a word nor a number, the empty text included, returns false with ok cleared, which lets
// the caller keep its default instead of taking the false as an answer.
bool treeChartWrapperToBool(const QString& text, bool& ok)
{
    const QString trimmed = text.trimmed();
    ok = true;
    if (trimmed.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    const double number = trimmed.toDouble(&ok);
    return ok && number != 0;
}

ChartFont parseFont(const QString& text)
{
    ChartFont font;
    platform::xml::XmlDocument document;
    if (!document.loadXML(text) || document.documentElement().isNull())
        return font;
    const platform::xml::XmlNode element = document.documentElement();
    if (element.hasAttribute(u"name"_s))
        font.name = element.attribute(u"name"_s);
    bool ok = false;
    const double size = element.attribute(u"ptsize"_s).trimmed().toDouble(&ok);
    if (ok)
        font.size = size;
    const bool bold = treeChartWrapperToBool(element.attribute(u"bold"_s), ok);
    if (ok && element.hasAttribute(u"bold"_s))
        font.bold = bold;
    const bool italic = treeChartWrapperToBool(element.attribute(u"italic"_s), ok);
    if (ok && element.hasAttribute(u"italic"_s))
        font.italic = italic;
    return font;
}

// Inches written with a period, whatever the user's locale.
double inches(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

// Stored as the setting's value when a font setting is first read. It names the same font and size
// as the ChartFont defaults, so a first read and an unreadable text end in the same look; keep the
// two in step.
const QString TreeChartWrapper::DefaultFontText = u"<fontformat name=\"Times New Roman\" ptsize=\"10\"/>"_s;

// Both message boxes are held as callables and tested before each call. An unset m_question counts
// as the answer No, and an unset m_information shows nothing.
TreeChartWrapper::TreeChartWrapper(QObject* parent) : QObject(parent)
{
    m_question = [](const QString& title, const QString& text) {
        return common::PlainMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    m_information = [](const QString& title, const QString& text) {
        common::PlainMessageBox::information(nullptr, title, text);
    };
}

TreeChartWrapper::~TreeChartWrapper() = default;

// The order matters: InitFont reads its setting from the plan and hands it to the control, so both
// must be bound before it. Each step has its own guard, InitSpellingFiles inside itself, so a
// failing font still leaves the titles loaded.
void TreeChartWrapper::Init(WXN8_PlanData::PlanData* oPlanData, WXN8_Treechart::TreeChart* TreeChartCtl)
{
    ignoringErrors([&] { bindPlan(oPlanData); });
    ignoringErrors([&] { setTreeChartControl(TreeChartCtl); });
    ignoringErrors([&] { InitFont(); });
    InitSpellingFiles();
    ignoringErrors([&] { Refresh(); });
}

// Drops the connections to the former plan and outline before making new ones; otherwise their
// signals would still arrive, or arrive twice after binding the same plan again. A null plan
// leaves the wrapper unconnected, and the other methods test m_plan and m_outline for that state.
void TreeChartWrapper::bindPlan(WXN8_PlanData::PlanData* plan)
{
    for (const auto& connection : m_planConnections)
        disconnect(connection);
    m_planConnections.clear();
    m_plan = plan;
    m_outline = plan ? plan->Outline() : nullptr;
    if (plan)
        m_planConnections << connect(plan,
                                     &WXN8_PlanData::PlanData::serializePublishTreeChart,
                                     this,
                                     &TreeChartWrapper::serializePublishTreeChart);
    if (m_outline)
        m_planConnections << connect(
            m_outline.get(), &WXN8_PlanData::PlanOutline::afterRefresh, this, &TreeChartWrapper::outlineRefreshed);
}

// Only swaps the plan and its signals. Font, dictionary and titles are loaded by the further steps
// that Init runs.
void TreeChartWrapper::setPlanDataObject(WXN8_PlanData::PlanData* plan)
{
    bindPlan(plan);
}

void TreeChartWrapper::setTreeChartControl(WXN8_Treechart::TreeChart* control)
{
    // The same control again is a no-op, so its signals are not connected a second time.
    if (m_control == control)
        return;
    for (const auto& connection : m_controlConnections)
        disconnect(connection);
    m_controlConnections.clear();
    m_control = control;
    if (!control)
        return;
    using WXN8_Treechart::TreeChart;
    m_controlConnections << connect(control, &TreeChart::ButtonClicked, this, &TreeChartWrapper::controlButtonClicked);
    m_controlConnections << connect(
        control, &TreeChart::SelectedItemChange, this, &TreeChartWrapper::controlSelectedItemChange);
    // The first argument is dropped because TitleChanged applies the change to m_item, the chart
    // on display.
    m_controlConnections << connect(
        control,
        &TreeChart::ItemChanged,
        this,
        [this](const QVariant&, const QString& property, const QVariant& value) { TitleChanged(property, value); });
    // Locale and help file may have been set while there was no control; the members kept them and
    // they are applied here. The help file goes through a static call, so it is not tied to this
    // one control.
    control->setLocaleID(m_localeId);
    if (!m_helpfile.isEmpty())
        WXN8_Treechart::TreeChart::setHelpFile(m_helpfile);
}

// Switches the control to another chart, or reloads the current one when given m_item itself. Page
// limits are refreshed on each switch because the plan's paper or margins may have changed since
// the last one.
void TreeChartWrapper::setItem(const std::shared_ptr<TreechartItem>& value)
{
    // Must run while m_item is still the old chart, since Save writes the control's XML into
    // m_item. After the assignment below, the old drawing would land in the new chart.
    Save();
    // Shown during a switch, the workspace is disabled: what the user does waits rather than being dropped.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    InitHeightandWidth();
    m_item = value;
    if (!m_control)
        return;
    if (value) {
        const qint16 type = value->TypeID();
        // A host fixed to one kind does not draw a chart of the other kind; mode 0 takes both.
        // Every type other than nodeOrgChart is handled as a pyramid.
        if ((type == WXN8_PlanData::nodeOrgChart && m_mode == modeStrategyPyramid) ||
            (type != WXN8_PlanData::nodeOrgChart && m_mode == modeOrgChart))
            return;
        m_control->setMode(type == WXN8_PlanData::nodeOrgChart ? WXN8_Treechart::modeOrg
                                                               : WXN8_Treechart::modeStrategy);
        m_control->setTreeXML(value->Value());
        m_control->setTitle(value->Title());
    }
    // Comes after the setters above so that loading does not count as an edit; the next Save then
    // returns at its dirty test until something really changes.
    m_control->setIsDirty(false);
}

// Does nothing unless there is a control with changes and a chart to receive them, so callers may
// call it freely before any switch or read.
void TreeChartWrapper::Save()
{
    if (!m_control || !m_control->IsDirty().toBool() || !m_item)
        return;
    m_item->setValue(m_control->TreeXML());
    m_item->setLastModified(com::Date::fromDateTime(com::Clock::now()));
    // A listener of BeforeSaveItem can veto the write to the plan. The item already holds the new
    // XML and date then, and the control stays dirty, so the next Save tries again.
    bool cancel = false;
    emit BeforeSaveItem(m_item, cancel);
    if (cancel)
        return;
    ignoringErrors([&] {
        if (!m_plan || !m_plan->Data())
            return;
        // The plan's Save takes this base-class pointer, and what it holds afterwards becomes
        // m_item if it is still a chart. Later edits then go to the object the store returned.
        std::shared_ptr<QObject> stored = m_item;
        m_plan->Data()->Save(stored);
        if (auto saved = std::dynamic_pointer_cast<TreechartItem>(stored))
            m_item = saved;
    });
    m_control->setIsDirty(false);
}

// Builds the control's title list from the outline nodes, not from the items, as pairs of id and
// title. Whoever renames a chart must therefore update its node before calling this.
void TreeChartWrapper::Refresh()
{
    if (!m_outline || !m_outline->Nodes() || m_outline->Nodes()->Count() == 0)
        return;
    QVariantList titles;
    for (const auto& node : m_outline->Nodes()->items()) {
        const qint32 type = node->NodeType();
        const bool org = type == WXN8_PlanData::nodeOrgChart && (m_mode == 0 || m_mode == modeOrgChart);
        const bool pyramid =
            type == WXN8_PlanData::nodeStrategyPyramid && (m_mode == 0 || m_mode == modeStrategyPyramid);
        if (org || pyramid)
            titles << QVariant(QVariantList{node->ID(), node->Title()});
    }
    if (m_control)
        m_control->LoadTitles(titles);
}

void TreeChartWrapper::outlineRefreshed()
{
    // Set before listeners are asked: if one cancels, the flag stays up and a later
    // RefreshTreeChart(false) still does the work.
    m_stale = true;
    bool cancel = false;
    emit AutoRefresh(cancel);
    if (!cancel)
        RefreshTreeChart(false);
}

// Without Force it runs only if the outline was refreshed since the last run, so repeated calls
// cost nothing. It reloads the titles, then fetches the shown chart anew through its outline node;
// if that node or its chart is not found, the present chart stays on display.
void TreeChartWrapper::RefreshTreeChart(bool Force)
{
    if (!m_control || (!Force && !m_stale))
        return;
    m_stale = false;
    ignoringErrors([&] { Refresh(); });
    if (!m_item || !m_outline || !m_outline->Nodes())
        return;
    std::shared_ptr<TreechartItem> fetched;
    ignoringErrors([&] {
        const auto node = m_outline->Nodes()->itemByKey(m_item->ID());
        if (node)
            fetched = std::dynamic_pointer_cast<TreechartItem>(node->GetDataItem());
    });
    if (!fetched)
        return;
    // The old object is dropped first, so the save step of loading writes nothing into it.
    m_item.reset();
    setItem(fetched);
}

// Returns an empty string if the plan has no settings or reading fails, unlike printSetting, which
// then returns the fallback. The callers pass the result to parseFont, which turns unusable text
// into the default font.
QString TreeChartWrapper::chartSetting(const QString& key, const QString& fallback) const
{
    const auto group = WXN8_PlanData::PreferencesEnum(
        m_mode == modeStrategyPyramid ? WXN8_PlanData::prefStrategyPyramids : WXN8_PlanData::prefOrgCharts);
    QString value;
    ignoringErrors([&] {
        const auto data = m_plan ? m_plan->Data() : nullptr;
        const auto settings = data ? data->OtherSettings() : nullptr;
        if (!settings)
            return;
        auto setting = settings->Item(group, key);
        if (!setting) {
            // A setting first read is stored with its default; that alone is no change the user must save.
            const bool wasDirty = data->IsDirty();
            setting = settings->Add(group, key, fallback);
            data->setIsDirty(wasDirty);
        }
        if (setting)
            value = com::CStr(setting->Value());
    });
    return value;
}

// Starts from the fallback, so the margins and paper size have a value even without a plan or
// after an error.
QString TreeChartWrapper::printSetting(const QString& key, const QString& fallback) const
{
    QString value = fallback;
    ignoringErrors([&] {
        const auto data = m_plan ? m_plan->Data() : nullptr;
        const auto settings = data ? data->OtherSettings() : nullptr;
        if (!settings)
            return;
        auto setting = settings->Item(WXN8_PlanData::prefPrinting, key);
        if (!setting) {
            // A setting first read is stored with its default; that alone is no change the user must save.
            const bool wasDirty = data->IsDirty();
            setting = settings->Add(WXN8_PlanData::prefPrinting, key, fallback);
            data->setIsDirty(wasDirty);
        }
        if (setting)
            value = com::CStr(setting->Value());
    });
    return value;
}

void TreeChartWrapper::InitFont()
{
    if (!m_plan)
        return;
    const bool pyramid = m_control && m_control->mode() == WXN8_Treechart::modeStrategy;
    const ChartFont font =
        parseFont(chartSetting(pyramid ? u"defaultFontPyramid"_s : u"defaultFontOrgchart"_s, DefaultFontText));
    if (m_control) {
        m_control->setFontName(font.name);
        m_control->setFontSize(qint16(com::roundHalfEven(font.size)));
        m_control->setFontBold(font.bold);
        m_control->setFontItalic(font.italic);
    }
    // Reloads the shown chart after the font change. Unsaved edits survive because setItem saves
    // first; and since m_item is passed by reference, a replacement made by that save is the
    // object that gets loaded.
    if (m_item)
        setItem(m_item);
}

// Derives the largest drawing from paper and margins in twips, 1440 to the inch. With Letter
// paper, 12240 by 15840 twips, and the default margins, the height is 15840 - 1.5 * 1440 = 13680
// and the width 12240 - 2.0 * 1440 = 9360, each plus PageAllowance. The indent takes from the
// width only.
void TreeChartWrapper::InitHeightandWidth()
{
    if (!m_control || !m_plan)
        return;
    const double top = inches(printSetting(u"margintop"_s, u"1.0"_s));
    const double bottom = inches(printSetting(u"marginbottom"_s, u"0.5"_s));
    const double left = inches(printSetting(u"marginleft"_s, u"1.0"_s));
    const double right = inches(printSetting(u"marginright"_s, u"0.5"_s));
    const double indent = inches(printSetting(u"marginindent"_s, u"0.5"_s));
    // The drawing fits the page of the plan's paper.
    using platform::print::PaperSize;
    const QString fallback = PaperSize::key(PaperSize::defaultPaper());
    QPageSize paper = PaperSize::fromKey(printSetting(u"papersize"_s, fallback));
    // A stored key that names no known paper gives an invalid size, which would make the limits
    // meaningless, so the default paper steps in.
    if (!paper.isValid())
        paper = PaperSize::fromKey(fallback);
    const QSize sheet = PaperSize::twips(paper);
    m_control->setMaxHeight(qint32(sheet.height() - com::roundHalfEven((top + bottom) * 1440) + PageAllowance));
    m_control->setMaxWidth(qint32(sheet.width() - com::roundHalfEven((left + right + indent) * 1440) + PageAllowance));
}

// Keeps the first matching item node for later use by the properties dialog. The old node is
// cleared first, so resources without a match leave a null node rather than a stale one.
void TreeChartWrapper::DeserializeResources(const platform::xml::XmlNode& ResourceData)
{
    m_dialogResources = platform::xml::XmlNode();
    for (platform::xml::XmlNode child = ResourceData.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == u"item" &&
            child.attribute(u"type"_s) == u"frmPropsTreeChartItem") {
            m_dialogResources = child;
            return;
        }
    }
}

// Edits the title and notes of the given chart, looked up afresh by its id, or of the shown chart
// if none is given or found. The opening Save puts pending drawing changes into the plan before
// the item is read.
void TreeChartWrapper::ShowPropertiesDialog(const QVariant& vItem)
{
    ignoringErrors([&] { Save(); });
    std::shared_ptr<WXN8_PlanData::TreechartItem> item;
    if (auto* given = qobject_cast<WXN8_PlanData::TreechartItem*>(com::objectOf(vItem)))
        item = storeItem(given->ID());
    if (!item)
        item = m_item;
    if (!item)
        return;
    frmPropsItem dialog(frmPropsItem::Kind::TreeChart, m_control ? m_control->window() : nullptr);
    ignoringErrors([&] { dialog.DeserializeResources(m_dialogResources); });
    const QString oldTitle = item->Title();
    dialog.setMode(item->TypeID());
    dialog.setTitle(item->Title());
    ignoringErrors([&] { dialog.setNotes(item->Notes()); });
    // Stays "cancel" unless a button reports otherwise, so closing the dialog by other means
    // changes nothing.
    QString button = u"cancel"_s;
    connect(&dialog, &frmPropsItem::ButtonClick, &dialog, [&button](const QString& key, bool&) { button = key; });
    const com::Date modified = item->LastModified();
    dialog.setLastModified(modified.hasDate() ? QLocale().toString(modified.toDateTime(), QLocale::ShortFormat)
                                              : u"n/a"_s);
    // Filling in the fields above must not count as an edit, since OK writes only when the dialog
    // is dirty.
    dialog.setIsDirty(false);
    dialog.showModal();
    if (button == u"ok"_s && dialog.IsDirty()) {
        const QString title = dialog.Title();
        if (title != item->Title()) {
            item->setIsCustomTitle(true);
            item->setTitle(title);
        }
        item->setLastModified(com::Date::fromDateTime(com::Clock::now()));
        ignoringErrors([&] { item->setNotes(dialog.Notes()); });
        ignoringErrors([&] {
            std::shared_ptr<QObject> stored = item;
            if (m_plan && m_plan->Data())
                m_plan->Data()->Save(stored);
        });
        // Compared with the title read before the dialog opened, because item->Title() already
        // returns the new one here. The node is renamed before Refresh, which takes its titles
        // from the nodes.
        if (title != oldTitle) {
            ignoringErrors([&] {
                if (const auto node = m_outline ? m_outline->Nodes()->itemByKey(item->ID()) : nullptr)
                    node->setTitle(title);
            });
            ignoringErrors([&] { Refresh(); });
            emit ItemChanged(item->ID(), u"title"_s, title);
            if (m_item && m_item->ID() == item->ID())
                ignoringErrors([&] { setItem(item); });
        }
    }
    if (m_control)
        ignoringErrors([&] { m_control->setIsDirty(false); });
}

// The mode decides which charts are listed and which settings group holds the font, so the font is
// read again, which also reloads the shown chart.
void TreeChartWrapper::setMode(qint32 mode)
{
    m_mode = mode;
    InitFont();
}

void TreeChartWrapper::InitSpellingFiles()
{
    ignoringErrors([&] {
        WXN8_EditText::EditText* editor =
            m_control && m_control->EditText() ? m_control->EditText()->editor() : nullptr;
        if (editor)
            host::setPlanDictionary(*editor, m_plan ? m_plan->Data().get() : nullptr, m_localeId);
    });
}

void TreeChartWrapper::setLocaleID(const QString& locale)
{
    m_localeId = locale;
    if (m_control)
        m_control->setLocaleID(locale);
}

void TreeChartWrapper::setHelpfile(const QString& file)
{
    m_helpfile = file;
    if (m_control)
        WXN8_Treechart::TreeChart::setHelpFile(file);
}

QString TreeChartWrapper::StripImgSRCTempPath(const QString& sHTML, const QString& TempPath)
{
    QString folder = TempPath;
    folder.replace(u'\\', u'/');
    QString html = sHTML;
    if (folder.isEmpty())
        return html;
    html.remove(u"file:///"_s + folder);
    html.remove(folder);
    return html;
}

// Null covers a missing plan, an unknown id and an object that is not a chart alike; callers need
// only the one test.
std::shared_ptr<TreechartItem> TreeChartWrapper::storeItem(const QString& id) const
{
    if (!m_plan || !m_plan->Data())
        return nullptr;
    return std::dynamic_pointer_cast<TreechartItem>(m_plan->Data()->Item(id, WXN8_PlanData::nodePlansetting));
}

// Listeners go first and can take over any button by setting Cancel. Here Cancel is set only once
// the user agrees to the check of the whole plan; after a No it stays false.
void TreeChartWrapper::controlButtonClicked(const QString& Tag, bool& Cancel)
{
    emit ButtonClicked(Tag, Cancel);
    if (Cancel)
        return;
    if (Tag == u"properties" || Tag == u"Properties") {
        ShowPropertiesDialog(QVariant());
        return;
    }
    if (Tag != u"spellcheck" && Tag != u"Spellcheck" && Tag != u"SpellCheck")
        return;
    if (!m_question || !m_question(u"Spellcheck"_s, u"Do you want to check spelling for your entire plan document?"_s))
        return;
    Cancel = true;
    spellCheckPlan();
}

void TreeChartWrapper::spellCheckPlan()
{
    // The ids are collected before any chart is shown, because switching charts saves and
    // processes events, which may change the outline while it is being walked.
    QStringList ids;
    ignoringErrors([&] {
        if (!m_outline || !m_outline->Nodes())
            return;
        for (const auto& node : m_outline->Nodes()->items()) {
            const qint32 type = node->NodeType();
            if ((type == WXN8_PlanData::nodeOrgChart && m_mode != modeStrategyPyramid) ||
                (type == WXN8_PlanData::nodeStrategyPyramid && m_mode != modeOrgChart))
                ids << node->ID();
        }
    });
    for (const QString& id : std::as_const(ids)) {
        bool goOn = true;
        // Saves before storeItem reads the next chart; the save inside setItem would come too
        // late, as its argument is already fetched by then.
        ignoringErrors([&] { Save(); });
        ignoringErrors([&] {
            setItem(storeItem(id));
            emit SelectedItemChange(id);
            bool init = false;
            // Assigned only when the check returns, so an error in one chart leaves goOn true and
            // the loop moves on to the next; a false result ends it.
            goOn = SpellCheck(init);
        });
        if (!goOn)
            break;
    }
    if (m_information)
        m_information(u"Spellcheck"_s, u"The spelling check is complete"_s);
}

// Walks all nodes of the shown chart and returns true only if the editor finished each of them.
// Init reaches the editor with the caller's value for the first node and as false from then on.
bool TreeChartWrapper::SpellCheck(bool& Init)
{
    if (!m_control)
        return false;
    WXN8_Treechart::ChartTreeView* tree = m_control->TreeView1();
    WXN8_EditText::EditText* editor = m_control->EditText()->editor();
    // Each node's text is checked in the description page's editor, as the user would edit it.
    QTabWidget* tabs = m_control->SSTab1();
    const int shownTab = tabs->currentIndex();
    QTreeWidgetItem* shownNode = tree->currentItem();
    // The node's text goes into the editor even when the tree already had it selected.
    const auto show = [&](QTreeWidgetItem* node) {
        tree->setCurrentItem(node);
        m_control->setCurrentItem(
            m_control->ChartDocument().GetTreeChartItem(WXN8_Treechart::ChartTreeView::nodeId(node)));
    };
    tabs->setCurrentIndex(1);
    bool reachedEnd = true;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        show(*it);
        if (!editor->SpellCheck(Init)) {
            reachedEnd = false;
            break;
        }
        Init = false;
    }
    // Runs after an early stop too, so the user gets back the node and tab that were open before
    // the check.
    if (shownNode)
        show(shownNode);
    tabs->setCurrentIndex(shownTab);
    return reachedEnd;
}

// Saves before fetching, so choosing the chart already shown reads back its latest edits rather
// than an older copy. An empty key still saves but leaves the chart in place.
void TreeChartWrapper::controlSelectedItemChange(const QVariant& Key)
{
    ignoringErrors([&] { Save(); });
    const QString key = Key.toString();
    if (key.isEmpty())
        return;
    ignoringErrors([&] { setItem(storeItem(key)); });
    emit SelectedItemChange(key);
}

// Carries a title typed in the control to the item, the outline node and the title list, in that
// order; Refresh would list the old title if the node were not renamed first. Changes of other
// properties are ignored.
void TreeChartWrapper::TitleChanged(const QString& PropName, const QVariant& Value)
{
    if (PropName != u"title" || !m_item)
        return;
    m_item->setTitle(Value.toString());
    Save();
    ignoringErrors([&] {
        if (const auto node = m_outline ? m_outline->Nodes()->itemByKey(m_item->ID()) : nullptr)
            node->setTitle(Value.toString());
    });
    Refresh();
    emit ItemChanged(m_item->ID(), PropName, Value);
}

// Answers the plan's request for a chart as published text through DataString, which stays empty
// if there is no control, no such chart or an error. Saving first matters because the chart is
// drawn from the stored item's XML, which need not be the chart on display.
void TreeChartWrapper::serializePublishTreeChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions)
{
    ignoringErrors([&] { Save(); });
    DataString.clear();
    if (!m_control)
        return;
    // The images flag is one bit of SerializeOptions, so it is tested with a mask; the other
    // options do not affect the choice between WMF and JPEG.
    const QString file = m_control->TempPath() +
                         ((SerializeOptions & WXN8_PlanData::sxmlImagesAsWMF) ? u"SerChart.wmf"_s : u"SerChart.jpg"_s);
    std::shared_ptr<TreechartItem> chart;
    ignoringErrors([&] { chart = storeItem(ID.toString()); });
    if (!chart)
        return;
    const ChartFont font = parseFont(chartSetting(
        chart->TypeID() == WXN8_PlanData::nodeOrgChart ? u"defaultFontOrgchart"_s : u"defaultFontPyramid"_s,
        DefaultFontText));
    ignoringErrors([&] {
        DataString =
            m_control->CreatePublishChart(chart->Value(), file, font.name, qint16(com::roundHalfEven(font.size)));
    });
}

} // namespace WXN8_App::PageView
