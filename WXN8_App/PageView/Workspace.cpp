/*
 * Switches the lower page area between editors and sizes the pane below them. ShowItem first asks
 * the shown host to let go of its item, then hostFor maps the id to a host name and m_hosts turns
 * that name into a control with its two interfaces. The control becomes m_shown and m_active
 * before it receives the item, because showComponent and layOut read both to decide about the help
 * pane and the geometry. The not-ready placeholder may cover a host that has been loaded behind
 * it. Init must run before ShowItem, since the lookups go through the dispatcher's application
 * object.
 */
#include "WXN8_App/PageView/Workspace.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/PageView/ChartWrap.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/NotReady.h"
#include "WXN8_App/PageView/SplitBar.h"
#include "WXN8_App/PageView/TreeChartWrap.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"

#include "common/widgets/FocusKeeper.h"
#include "platform/com/Variant.h"
#include "platform/html/SyncWait.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;

namespace {

// Reduces the class name to what follows the last "::", so "WXN8_PlanData::ChartItem" gives
// "ChartItem", the form hostFor compares with.
QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className()).section(QStringLiteral("::"), -1);
}

} // namespace

Workspace::Workspace(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Workspace"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, palette().color(QPalette::Dark));
    setPalette(background);

    m_notReady = new NotReady(this);
    m_splitbar = new SplitBar(this);
    connect(m_splitbar, &SplitBar::Released, this, [this] {
        // Inverse of the calculation in layOut: with a height of 400 and the bar dropped at 300,
        // the pane gets 400 - 300 - 4 = 96, and layOut puts the bar back at 300. A bar dropped too
        // near an edge is corrected there.
        m_contextHelpHeight = float(qMax(0, height() - m_splitbar->y() - SplitterHeight));
        layOut();
    });
    m_contextHelp = new WXN8_HTMLViewer::HTMLViewerBasic(this);
    m_contextHelp->setObjectName(QStringLiteral("ContextHelp"));
    m_contextHelp->setBgColor(QStringLiteral("infobackground"));
    m_contextHelp->setMargin(2);
    m_contextHelp->setCatchShortcuts(false);
    m_contextHelp->setDefaultFontSize(QStringLiteral("8pt"));
    // The row help shows the table's own labels: its page runs no script and reads no other file.
    m_contextHelp->browser()->setShowsData(true);
    m_misc = new MiscWrap(this);
    // Qt shows a child together with its parent unless the child was hidden explicitly, so without
    // this all four would appear on top of each other before the first item.
    for (QWidget* child : QList<QWidget*>{m_notReady, m_splitbar, m_contextHelp, m_misc})
        child->hide();
    connect(m_notReady, &NotReady::ShowWizard, this, &Workspace::ShowWizard);
    connect(m_contextHelp,
            &WXN8_HTMLViewer::HTMLViewerBasic::LoadURLEvent,
            this,
            [this](const QString& url, const QString&, bool& cancel) {
                // Links of the form "wxn:name" are commands: the browser's own load is cancelled
                // and the active host gets "name", the text after the four characters "wxn:".
                // Other addresses load normally.
                if (url.section(u':', 0, 0) != u"wxn")
                    return;
                cancel = true;
                if (m_active.component)
                    m_active.component->DoAction(url.mid(4));
            });
    try {
        // The browser shows a page by its file name's extension.
        m_contextHelpFile = WXN8_App::Library::NewTempPath() + QStringLiteral(".htm");
    } catch (const std::exception&) {
        // Without a file the context help shows nothing.
    }
}

Workspace::~Workspace()
{
    if (!m_contextHelpFile.isEmpty())
        QFile::remove(m_contextHelpFile);
}

// Hosts put in with setHost beforehand are kept, because the defaults are created just for names
// still missing. The casts then pass the dispatcher on to hosts of the expected class; a
// replacement of another class has to be initialised by whoever installed it. "TopicWrap" and
// "TableWrap" get no default here.
void Workspace::Init(Actions::ActionDispatcher* dispatcher)
{
    m_dispatcher = dispatcher;
    m_notReady->setLog([dispatcher](const QString& line) { dispatcher->log(line); });
    m_notReady->setCaption(dispatcher->texts().misc(QStringLiteral("notready_caption")));
    m_hosts.insert(QStringLiteral("MiscWrap"), Host{m_misc, m_misc, m_misc});
    m_misc->Init(dispatcher);
    if (!m_hosts.contains(QStringLiteral("ChartWrap"))) {
        auto* chart = new ChartWrap(this);
        setHost(QStringLiteral("ChartWrap"), Host{chart, chart, chart});
    }
    if (auto* chart = qobject_cast<ChartWrap*>(hostControl(QStringLiteral("ChartWrap"))))
        chart->Init(dispatcher);
    // One host per kind of tree chart.
    for (const auto& [name, mode] : {std::pair{QStringLiteral("OrgChartWrap"), modeOrgChart},
                                     std::pair{QStringLiteral("PyramidWrap"), modeStrategyPyramid}}) {
        if (!m_hosts.contains(name)) {
            auto* host = new TreeChartWrap(this);
            host->setObjectName(name);
            host->setMode(mode);
            setHost(name, Host{host, host, host});
        }
        if (auto* host = qobject_cast<TreeChartWrap*>(hostControl(name)))
            host->Init(dispatcher);
    }
}

void Workspace::setHost(const QString& name, const Host& host)
{
    // Hosts must be direct children: showComponent looks for the controls to hide among those, and
    // layOut sets their geometry in this widget's coordinates.
    host.control->setParent(this);
    host.control->hide();
    m_hosts.insert(name, host);
}

QWidget* Workspace::hostControl(const QString& name) const
{
    // An unknown name yields a default Host, hence a null control, which the casts in Init pass
    // over.
    return m_hosts.value(name).control;
}

// An item counts as not ready when its "IsReady_" setting holds a non-empty value that converts to
// false. A missing setting, an empty value or an exception during the lookup all count as ready,
// so the placeholder needs an explicit no.
bool Workspace::notReadyFor(const QString& id) const
{
    try {
        const QVariant settings = Actions::PlanAccess(m_dispatcher->application()).planSettings();
        const QVariant item =
            LateBound::call(settings, QStringLiteral("Item"), {QString(QStringLiteral("IsReady_") + id)});
        if (!com::isObject(item) || !com::objectOf(item))
            return false;
        const QVariant value = LateBound::call(item, QStringLiteral("Value"));
        return !com::CStr(value).isEmpty() && !com::CBool(value);
    } catch (const std::exception&) {
        return false;
    }
}

// Resolves an id in two stages: a "behavior." entry in the workspace template wins, and its XML
// node becomes the item; otherwise the plan data is asked and the class of the object found
// decides. The item is handed back through the reference, ready for the host's ShowItem. An
// exception, an unknown class or a tree chart of another type ends in no host.
std::optional<QString> Workspace::hostFor(const QString& id, QVariant& item) const
{
    const platform::xml::XmlNode page =
        templateItem(m_dispatcher->application(), QStringLiteral("workspace"), QStringLiteral("behavior.") + id);
    if (!page.isNull()) {
        item = QVariant::fromValue(page);
        return QStringLiteral("MiscWrap");
    }
    try {
        const QVariant data = Actions::PlanAccess(m_dispatcher->application()).data();
        item = LateBound::call(data, QStringLiteral("Item"), QVariantList{id, 0});
        const QObject* object = com::isObject(item) ? com::objectOf(item) : nullptr;
        if (!object)
            return std::nullopt;
        const QString kind = className(object);
        if (kind == u"ChartItem")
            return QStringLiteral("ChartWrap");
        if (kind == u"TableItem")
            return QStringLiteral("TableWrap");
        if (kind == u"TopicItem" || kind == u"PlanStringItem")
            return QStringLiteral("TopicWrap");
        if (kind == u"TreechartItem") {
            // Both kinds of tree chart share one class, so the type number decides; 15 and 16
            // equal modeOrgChart and modeStrategyPyramid, the modes Init gives the two hosts.
            const qint32 type = com::CLng(LateBound::call(item, QStringLiteral("TypeID")));
            if (type == 15)
                return QStringLiteral("OrgChartWrap");
            if (type == 16)
                return QStringLiteral("PyramidWrap");
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool Workspace::ShowItem(const QString& ID)
{
    // An empty item asks the current host to release what it shows. This has to come before any
    // other change, so that on a refusal the host, its item and m_currentId are all still in
    // place.
    m_leaveRefused = m_active.workspace && !m_active.workspace->ShowItem(QVariant());
    if (m_leaveRefused)
        return false;
    bool placeholder = false;
    if (notReadyFor(ID)) {
        // isVisibleTo ignores whether the workspace itself is on screen, so the test also works
        // while the page is hidden. It spares a second switch when the same id is requested again.
        if (!(m_notReady->isVisibleTo(this) && m_placeholderId == ID))
            showComponent(m_notReady);
        m_placeholderId = ID;
        placeholder = true;
    }
    QVariant item;
    const std::optional<QString> name = hostFor(ID, item);
    if (!name)
        return false; // no host for this item: the workspace keeps what it shows
    if (!m_hosts.contains(*name)) {
        // An item whose kind has no host in this program yet: the placeholder stands for it.
        m_active = {};
        m_shown = nullptr;
        if (!(m_notReady->isVisibleTo(this) && m_placeholderId == ID))
            showComponent(m_notReady);
        m_placeholderId = ID;
        m_currentId = ID;
        return true;
    }
    const Host host = m_hosts.value(*name);
    const bool table = *name == u"TableWrap";
    // Disabled, the workspace loses the keys: a switch begun in it (the editor's own Next) leaves them to the page.
    // What the user did while a page was busy goes once it can be taken.
    const common::FocusKeeper keys(this);
    const platform::html::SyncWait::InputHold hold;
    setEnabled(false);
    // The host is the shown one before it is made visible, so that it is laid out and asked for its help pane.
    m_shown = host.control;
    m_active = host;
    // The table host is made visible and sized before it gets its item, the others afterwards.
    // With the placeholder up, neither call runs: the host loads its item out of sight.
    if (!placeholder && table)
        showComponent(host.control);
    const bool shown = m_active.workspace->ShowItem(item);
    // The id moves on after a successful load; on failure m_currentId still names the previous
    // item, although m_active is already the new host.
    if (shown)
        m_currentId = ID;
    if (!placeholder && !table)
        showComponent(host.control);
    // Enabling comes before the keys are given back, because a disabled widget cannot take the
    // focus.
    setEnabled(true);
    keys.giveBack();
    return shown;
}

void Workspace::showComponent(QWidget* control)
{
    // The search stays at direct children so that widgets inside a host keep their own visibility.
    // It hides the help pane and the splitter too; they return below if the host asks for them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != control)
            child->hide();
    }
    control->show();
    bool help = false;
    if (control != m_notReady && control == m_shown && m_active.workspace) {
        try {
            help = m_active.workspace->ShowContextHelp();
        } catch (const std::exception&) {
        }
    }
    // Visibility is settled before layOut, which reads it to choose between the full height and
    // the part above the splitter.
    m_contextHelp->setVisible(help);
    m_splitbar->setVisible(help);
    layOut();
    // What the user does meanwhile waits for the workspace to take it: a disabled one would drop it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Workspace::toggleContextHelp()
{
    // Showing the same host again makes showComponent ask it anew about the help pane. While the
    // placeholder is up nothing happens, as the switch would uncover the host.
    if (m_shown && !m_notReady->isVisibleTo(this))
        showComponent(m_shown);
}

void Workspace::showContextHelpFragment(const QString& fragment)
{
    try {
        const QVariant templ = LateBound::call(m_dispatcher->application(), QStringLiteral("Template"));
        const QString file =
            com::CStr(LateBound::call(templ, QStringLiteral("ResourceFile"), {QStringLiteral("rowbyrow.htm"), true}));
        QFile source(file);
        if (file.isEmpty() || m_contextHelpFile.isEmpty() || !source.open(QIODevice::ReadOnly))
            return;
        QString page = QString::fromUtf8(source.readAll());
        // The fragment goes in right behind a plain "<body>" tag; a template whose tag carries
        // attributes would be shown without it.
        page.replace(QStringLiteral("<body>"), QStringLiteral("<body>") + fragment);
        QSaveFile out(m_contextHelpFile);
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(page.toUtf8());
        // The page is loaded after a successful commit, so a failed write leaves the earlier file
        // and the displayed help as they were.
        if (out.commit())
            m_contextHelp->LoadURL(m_contextHelpFile, false);
    } catch (const std::exception&) {
    }
}

void Workspace::setContextHelpHeight(float height)
{
    // The wish is stored unclamped; layOut limits the position alone. A height of 300 in a window
    // of 200 puts the bar at 8, and once the window grows to 600 the pane gets its 300 back.
    m_contextHelpHeight = height;
    layOut();
}

void Workspace::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Workspace::layOut()
{
    const int h = height();
    m_contextHelp->resize(width(), m_contextHelp->height());
    m_splitbar->setGeometry(0, m_splitbar->y(), width(), SplitterHeight);
    // With a height of 400 and a help height of 49 the bar lands at 347 and the pane fills 351 to
    // 400. A help height of 0 would give 396, which the first limit lowers to 388 so that 8 pixels
    // remain. The limit at the top is applied last and wins in a tiny window: at a height of 10
    // the bar stays at 8 and the pane's height is cut to 0.
    int top = h - int(m_contextHelpHeight) - SplitterHeight;
    if (h - SplitterHeight - MinimumPane < top)
        top = h - SplitterHeight - MinimumPane;
    if (top < MinimumPane)
        top = MinimumPane;
    m_splitbar->move(0, top);
    m_contextHelp->setGeometry(0, top + SplitterHeight, width(), qMax(0, h - top - SplitterHeight));
    if (m_shown)
        m_shown->setGeometry(0, 0, width(), m_contextHelp->isVisibleTo(this) ? top : h);
    if (m_notReady->isVisibleTo(this))
        m_notReady->setGeometry(rect());
}

} // namespace WXN8_App::PageView
