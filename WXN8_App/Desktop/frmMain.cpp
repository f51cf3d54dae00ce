/*
 * Builds the main window from menu bar, navigator, splitter, page view and blank screen, and ties
 * them to an application object and its open plan. The constructor creates the panes, restores
 * their settings and starts the autosave timer; Init() then binds them to the application's
 * template. From there the application's events lead: opening makes the page view follow the plan
 * and shows an item, saving stores the current item in the plan. The application is mostly reached
 * by member name, and failures there are caught where the window can go on without the answer.
 * Unload() ends the timer and saves the layout once.
 */
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Shell/ShellLog.h"

#include "WXN8_App/Desktop/DesktopPlacement.h"
#include "WXN8_App/Desktop/KeyboardReturn.h"
#include "WXN8_App/Desktop/frmTimer.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/PageView/Behaviors.h"
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_App/PageView/TreeChartWrap.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;

namespace WXN8_App::Desktop {

namespace {

constexpr int kBlockSize = 2;
constexpr int kSplitterWidth = 4;

// Null when the program has no resources loaded; the result is handed on to the panes unchecked.
std::shared_ptr<common::Resources> programResources(const QString& group)
{
    const auto resources = appResources().GetResources();
    return resources ? resources->resources(group) : nullptr;
}

// The colour shows only on a widget that fills its own background, hence the
// setAutoFillBackground(true) beside the calls.
void paint(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

/** Whether `widget` is `pane` or lies inside it. */
bool within(const QWidget* pane, const QWidget* widget)
{
    // isAncestorOf() is false for the widget itself, so equality is tested too. A null pane gives
    // false, which lets callers pass m_navigator or m_menuBar without a check.
    return pane && widget && (widget == pane || pane->isAncestorOf(widget));
}

/** A binding's questions (Yes and No) and messages go to the program's prompts, each under the binding's title. */
template <typename Binding> void askThroughThePrompts(Binding& binding)
{
    // The prompts are looked up when the question comes up, not when the binding is set, so
    // prompts exchanged later are the ones used.
    binding.setQuestion([](const QString& title, const QString& text) {
        return ShellPrompts::current().TitledQuestion(title, text, ShellPrompts::Icon::Question);
    });
    binding.setInformation([](const QString& title, const QString& text) {
        ShellPrompts::current().TitledMessage(title, text, ShellPrompts::Icon::Information);
    });
}

} // namespace

// The order matters: the panes must exist before their settings are read, and the settings come
// before the layout that depends on which panes are visible.
frmMain::frmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmMain"_s);
    createPanes();

    setWindowTitle(appText(u"desktop"_s, u"caption"_s));
    if (m_navigator) {
        m_navigator->setNavigate_Tasks(appText(u"desktop"_s, u"caption_wizard"_s));
        m_navigator->setNavigate_Outline(appText(u"desktop"_s, u"caption_outline"_s));
    }
    // The page view and the blank screen are created after the splitter and would lie above it;
    // raising it keeps it within reach of the mouse.
    m_splitNavigator->raise();
    // Owned by this window as its QObject parent, so it needs no member and goes when the window
    // goes.
    new KeyboardReturn(this);
    // Only focus inside the navigator or the page view is recorded. Focus moving to the menu bar
    // leaves m_paneFocus alone, which is what ActiveComponent() relies on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (within(m_navigator, now) || within(m_pageView, now))
            m_paneFocus = now;
    });
    readPaneSettings();
    ApplyLayout();

    m_timer = std::make_unique<frmTimer>();
    connect(m_timer.get(), &frmTimer::TimerFired, this, &frmMain::AutoSaveTimer_TimerFired);
    if (DesktopPlacement::truth(u"AutoSave"_s, true)) {
        const double minutes = DesktopPlacement::number(u"AutoSaveInterval"_s, 10);
        // Bounded before the cast, because converting a double outside the target's range is
        // undefined. A stored 7.9 becomes 7, and 100000 becomes 32767.
        AutoSave(qint16(qBound(-32768.0, minutes, 32767.0)));
    } else {
        AutoSave(0);
    }
}

frmMain::~frmMain()
{
    // QObject would cut these connections only in its own destructor, when the members of this
    // class are already gone. Cutting them here keeps a late signal from reaching a half-destroyed
    // window.
    for (const auto& connection : std::as_const(m_applicationConnections))
        disconnect(connection);
    for (const auto& connection : std::as_const(m_planConnections))
        disconnect(connection);
    m_timer.reset();
}

// Siblings stack in the order of creation, later ones on top, so moving a block here changes what
// covers what. The menu bar and the navigator may come back null, and the rest of the class tests
// for that.
void frmMain::createPanes()
{
    m_menuBar = DesktopPanes::newMenuBar(this);
    if (m_menuBar) {
        m_menuBar->setObjectName(u"MenuBar"_s);
        connect(m_menuBar, &IMenuBar::Resize, this, &frmMain::layOut);
        // The window is left undrawn until the progress shows: a quick one changes nothing on screen but its
        // outcome, with no greyed window and no bar that flash by.
        // Disabled, the window loses the keys: the user types on where the keys were once it is done. What the user
        // does in the window meanwhile, which a disabled one would drop, goes after it; the Cancel strip, a window of
        // its own, takes its clicks.
        connect(m_menuBar, &IMenuBar::ProgressStarted, this, [this] {
            setUpdatesEnabled(false);
            // Filled only when empty, so a second start before the end keeps the first record. It
            // has to be taken before setEnabled(false), which drives the focus out of the window.
            if (!m_keysBeforeProgress)
                m_keysBeforeProgress.emplace(this);
            if (!m_inputDuringProgress)
                m_inputDuringProgress.emplace(this);
            setEnabled(false);
        });
        connect(m_menuBar, &IMenuBar::ProgressShown, this, &frmMain::drawAgain);
        connect(m_menuBar, &IMenuBar::ProgressEnded, this, [this] {
            // Enabled first, as a disabled widget cannot take the focus that giveBack() returns.
            setEnabled(true);
            if (m_keysBeforeProgress)
                m_keysBeforeProgress->giveBack();
            m_keysBeforeProgress.reset();
            m_inputDuringProgress.reset();
            drawAgain();
        });
    }
    const auto block = [this](const QString& name) {
        auto* panel = new QWidget(this);
        panel->setObjectName(name);
        panel->resize(kBlockSize, kBlockSize);
        return panel;
    };
    m_blockTop = block(u"Block_Top"_s);
    m_blockBottom = block(u"Block_Bottom"_s);
    m_blockLeft = block(u"Block_Left"_s);
    m_blockRight = block(u"Block_Right"_s);

    m_navigator = DesktopPanes::newNavigator(this);
    if (m_navigator) {
        m_navigator->setObjectName(u"Navigator"_s);
        connect(m_navigator, &INavigator::Hide, this, &frmMain::Navigator_Hide);
        connect(m_navigator, &INavigator::Show, this, &frmMain::Navigator_Show);
        connect(m_navigator, &INavigator::NavigationModeChanged, this, &frmMain::tellMenuBarNavigatorState);
        m_navigatorWidth = m_navigatorShownWidth = int(m_navigator->DefaultWidth());
        m_navigator->resize(m_navigatorWidth, m_navigator->height());
    }
    // A plain widget, not a QSplitter: its events reach this window through the event filter
    // installed below.
    m_splitNavigator = new QWidget(this);
    m_splitNavigator->setObjectName(u"Split_Navigator"_s);
    m_splitNavigator->resize(kSplitterWidth, m_splitNavigator->height());
    m_splitNavigator->setCursor(Qt::SplitHCursor);
    m_splitNavigator->setAutoFillBackground(true);
    paint(m_splitNavigator, palette().color(QPalette::Button));
    m_splitNavigator->installEventFilter(this);
    // With no navigator there is nothing to resize.
    if (!m_navigator)
        m_splitNavigator->hide();

    m_pageView = new WXN8_App::PageView::PageView(this);
    connect(m_pageView, &WXN8_App::PageView::PageView::BeforeShow, this, &frmMain::PageView_BeforeShow);
    connect(m_pageView, &WXN8_App::PageView::PageView::AfterShow, this, &frmMain::PageView_AfterShow);

    // Created after the panes, so it lies above them and can cover them while no plan is on show.
    m_blankScreen = new QWidget(this);
    m_blankScreen->setObjectName(u"BlankScreen"_s);
    m_blankScreen->setAutoFillBackground(true);
    paint(m_blankScreen, palette().color(QPalette::Dark));

    m_cdialog = new QWidget(this);
    m_cdialog->setObjectName(u"CDialog"_s);
    m_cdialog->hide();
}

void frmMain::readPaneSettings()
{
    // The navigator starts neither shown nor hidden: this first write raises Show or Hide.
    if (m_navigator)
        m_navigator->setIsVisible(DesktopPlacement::truth(u"Navigator.Visible"_s, true));
    m_pageView->GetInstructions()->setIsVisible(DesktopPlacement::truth(u"Instructions.Visible"_s, true));
    if (m_menuBar)
        m_menuBar->setShowToolbar(DesktopPlacement::truth(u"Toolbar.Visible"_s, true));
    // The stored mode is held to the 16-bit range before it becomes an int: 1e9 arrives as 32767
    // and a missing entry as 0.
    if (m_navigator)
        m_navigator->setNavigationMode(
            int(qBound(-32768.0, DesktopPlacement::number(u"Navigator.Mode"_s, 0), 32767.0)));
}

// The pointer's deleter does not delete the window on the spot: it unloads, closes and leaves the
// deletion to the event loop, so that handlers still running on the window can finish.
std::shared_ptr<IDesktop> frmMain::create()
{
    auto* window = new frmMain;
    // The window may already be gone when the program ends with its windows deleted first.
    return std::shared_ptr<IDesktop>(window, [guard = QPointer<frmMain>(window)](IDesktop*) {
        if (!guard)
            return;
        // Unloading first sets m_unloaded, so the close event that follows neither asks the
        // application nor saves the layout again.
        guard->Unload();
        // Closed rather than hidden: the last window closing is what ends the program's event loop.
        guard->close();
        guard->deleteLater();
    });
}

// ---- IDesktop

Actions::IComponent* frmMain::ActiveComponent() const
{
    // The window's own focusWidget() answers even while another window is active, unlike
    // QApplication::focusWidget().
    QWidget* focus = focusWidget();
    // The menu bar holds the keyboard only while its menus are walked with keys: the pane the user worked in
    // stays the active one.
    if (within(m_menuBar, focus))
        focus = m_paneFocus;
    if (within(m_navigator, focus)) {
        if (Actions::IComponent* component = m_navigator->ActiveComponent())
            return component;
    } else if (within(m_pageView, focus)) {
        if (Actions::IComponent* component = m_pageView->ActiveComponent())
            return component;
    }
    // With the focus in no pane, or in a pane without an active component, the window itself is
    // the answer; it refuses every action key.
    return const_cast<frmMain*>(this);
}

void frmMain::Init(Application* AppObject)
{
    Init(static_cast<QObject*>(AppObject));
}

// An object that is not an Application gets a null dispatcher. The page view and its hosts then
// stay unbound, while the menu bar, the navigator and the events are still connected.
void frmMain::Init(QObject* AppObject)
{
    Actions::ActionDispatcher* dispatcher = nullptr;
    if (auto* application = qobject_cast<Application*>(AppObject))
        dispatcher = &application->Dispatcher();
    Init(AppObject, dispatcher);
}

void frmMain::Init(QObject* AppObject, Actions::ActionDispatcher* dispatcher)
{
    QObject* templ = AppObject ? AppCalls::objectMember(AppObject, u"Template"_s) : nullptr;
    const QString templateId = templ ? com::CStr(com::Dispatch::get(templ, u"ID"_s)) : QString();
    // An unset m_templateId means never initialised, an empty one means no template. So the first
    // call goes through even without a template, and a repeat with the same id does nothing.
    if (m_templateId && *m_templateId == templateId)
        return;
    m_templateId = templateId;

    if (m_navigator)
        m_navigator->Init(AppObject);
    if (dispatcher) {
        // The page's behaviours run on the application's engine; installing them again replaces them.
        WXN8_App::PageView::registerBehaviors(*dispatcher);
        m_pageView->Init(dispatcher, programResources(u"pageview"_s), programResources(u"misc"_s));
        // Application_AfterOpen() and followPlan() leave the page view alone until this is set.
        m_pageViewBound = true;
        installTableHost(dispatcher);
        installTopicHost(dispatcher);
        installTreeChartPrompts();
    }
    if (m_menuBar)
        m_menuBar->Init(AppObject);
    // Also sets m_application, which RefreshCaption() below needs.
    connectApplication(AppObject);
    if (templ) {
        QVariantList args{u"icon.ico"_s, true};
        SetWindowIcons(com::CStr(com::Dispatch::call(templ, u"ResourceFile"_s, args)));
    }
    RefreshCaption();
}

void frmMain::installTableHost(Actions::ActionDispatcher* dispatcher)
{
    using WXN8_App::PageView::TableWrap;
    using WXN8_App::PageView::Workspace;
    Workspace* workspace = m_pageView->GetWorkspace();
    // The host is made and connected once. A later Init() with another template only hands it the
    // new dispatcher and resources, so its signals are not connected twice.
    if (!m_tableHost) {
        m_tableHost = new TableWrap;
        workspace->setHost(u"TableWrap"_s, {m_tableHost, m_tableHost, m_tableHost});
        connect(m_tableHost, &TableWrap::ShowContextHelpEvent, workspace, &Workspace::showContextHelpFragment);
        connect(m_tableHost, &TableWrap::ToggleContextHelp, workspace, &Workspace::toggleContextHelp);
        m_tableHost->setHelpHandler([](qint32 context) { HelpLib::ShowContext(context, QString()); });
        // m_application is read when the options are opened, not here: it is set by
        // connectApplication(), which runs after this method, and may change with a later Init().
        m_tableHost->setPrintOptionsHandler([this] { Options::showPrintOptions(m_application, u"table settings"_s); });
    }
    m_tableHost->Init(dispatcher, programResources(u"menubar"_s));
}

void frmMain::installTopicHost(Actions::ActionDispatcher* dispatcher)
{
    using WXN8_App::PageView::TopicWrap;
    if (!m_topicHost) {
        m_topicHost = new TopicWrap;
        m_pageView->GetWorkspace()->setHost(u"TopicWrap"_s, {m_topicHost, m_topicHost, m_topicHost});
        m_topicHost->setHelpHandler([](qint32 context) { HelpLib::ShowContext(context, QString()); });
        // Asked for at each use. The answer is null when there is no menu bar.
        m_topicHost->setProgress([this] { return ProgressBar(); });
    }
    m_topicHost->Init(dispatcher, programResources(u"edittext"_s));
    // The binding asks before it checks the spelling of the whole plan and before it rewrites every text item with
    // the default font, and says when the spelling check is done.
    if (PageView::EditTextWrapper* binding = m_topicHost->EditTextWrap())
        askThroughThePrompts(*binding);
}

void frmMain::installTreeChartPrompts()
{
    // The tree chart bindings ask before checking the spelling of the whole plan and say when it is done.
    PageView::Workspace* workspace = m_pageView ? m_pageView->GetWorkspace() : nullptr;
    if (!workspace)
        return;
    // qobject_cast gives null both for a missing editor and for one of another type, so either is
    // passed over.
    for (QWidget* host : {workspace->GetOrgchartEditor(), workspace->GetPyramidEditor()}) {
        auto* wrap = qobject_cast<PageView::TreeChartWrap*>(host);
        if (!wrap)
            continue;
        askThroughThePrompts(*wrap->binding());
    }
}

// After Unload() there is no timer any more; the call then only writes the log line.
void frmMain::AutoSave(qint16 Interval)
{
    if (m_timer)
        m_timer->setInterval(Interval);
    qCInfo(lcShell).noquote() << "Autosave interval" << Interval << "minutes";
}

void frmMain::drawAgain()
{
    // ProgressEnded comes here too. When ProgressShown has already released the window, the second
    // call stops here and saves a needless repaint.
    if (updatesEnabled())
        return;
    setUpdatesEnabled(true);
    // An update asked for while the window was held can be lost on the way: the window is drawn now.
    repaint();
}

Actions::IProgress* frmMain::ProgressBar() const
{
    return m_menuBar ? m_menuBar->GetProgress() : nullptr;
}

// The entries are deleted rather than overwritten, so that the next reading falls back on defaults
// worked out from the present screen. Settings such as Navigator.Visible or Toolbar.Visible are
// not touched.
void frmMain::Restore()
{
    for (const QString& name : {u"Desktop.Maximized"_s,
                                u"Desktop.Left"_s,
                                u"Desktop.Top"_s,
                                u"Desktop.Width"_s,
                                u"Desktop.Height"_s,
                                u"DockedManager.Width"_s,
                                u"DockedOutline.Width"_s,
                                u"DockedWizard.Height"_s})
        DesktopPlacement::remove(name);
    ApplyLayout();
}

void frmMain::Show()
{
    // A window already on screen is only brought to the front; raising the blank screen again
    // would cover an open plan.
    if (isVisible()) {
        show();
        raise();
        activateWindow();
        return;
    }
    m_blankScreen->raise();
    show();
    layOut();
    applyInstructionHeight();
}

WXN8_App::PageView::Instructions* frmMain::Instructions() const
{
    return m_pageView->GetInstructions();
}

// Takes away the cover that Show() and Application_BeforeOpen() put over the panes. Until this is
// called, an opened plan stays hidden behind it.
void frmMain::ShowPlan()
{
    m_blankScreen->hide();
}

// The window is a component only so that ActiveComponent() has something to return when no pane
// answers; it carries out no action of its own.
QVariant frmMain::DoAction(const QString& key, const QVariant& info)
{
    Q_UNUSED(key);
    Q_UNUSED(info);
    return {};
}

bool frmMain::ActionAvailable(const QString& key)
{
    Q_UNUSED(key);
    return false;
}

QObject* frmMain::pageViewObject() const
{
    return m_pageView;
}

QObject* frmMain::progressObject() const
{
    // The menu bar serves here because it is the object that raises the progress signals;
    // ProgressBar() gives the IProgress interface instead.
    return m_menuBar;
}

QObject* frmMain::navigatorObject() const
{
    return m_navigator;
}

QObject* frmMain::instructionsObject() const
{
    return Instructions();
}

QObject* frmMain::menuBarObject() const
{
    return m_menuBar;
}

// ---- binding

void frmMain::connectApplication(QObject* application)
{
    // Connections to the former application are dropped first. Otherwise a second Init() would run
    // each handler twice, or keep listening to an application no longer in use.
    for (const auto& connection : std::as_const(m_applicationConnections))
        disconnect(connection);
    m_applicationConnections.clear();
    m_application = application;
    if (!application)
        return;
    // By signature, so that any application object with these events serves.
    for (const char* event : {"BeforeOpen()", "AfterOpen()", "BeforeSave()", "AfterSave()"}) {
        const int signal = application->metaObject()->indexOfSignal(event);
        // "BeforeOpen()" is paired with the slot "Application_BeforeOpen()". A name missing on
        // either side gives index -1 and is skipped without a message, so renaming one of these
        // slots silently cuts the event.
        const QByteArray slotName = QByteArray("Application_") + event;
        const int slot = metaObject()->indexOfSlot(slotName.constData());
        if (signal >= 0 && slot >= 0)
            m_applicationConnections << QMetaObject::connect(application, signal, this, slot, Qt::DirectConnection);
    }
}

void frmMain::SetWindowIcons(const QString& iconFile)
{
    if (iconFile.isEmpty())
        return;
    // The two sizes are written to temporary files, 32 pixels for the big icon and 16 for the
    // small one. Both files are removed at the end, also when the icon could not be loaded.
    const QString big = Library::NewTempFile();
    const QString small = Library::NewTempFile();
    try {
        Library::SaveIconSize(iconFile, big, 32);
        Library::SaveIconSize(iconFile, small, 16);
        // The big icon goes to the top-level window found for this one, or to this window when
        // there is none.
        QWidget* owner = Library::TopLevelWindow(this);
        Library::SetWindowIcon(owner ? owner : this, Library::LoadIconFile(big), true);
        Library::SetWindowIcon(this, Library::LoadIconFile(small), false);
    } catch (const std::exception&) {
        // A broken icon file leaves the program's own icon.
    }
    QFile::remove(big);
    QFile::remove(small);
}

// Null stands for no application, no document and a failed lookup alike, so callers need a single
// test.
QObject* frmMain::document() const
{
    if (!m_application)
        return nullptr;
    try {
        return AppCalls::objectMember(m_application, u"Document"_s);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void frmMain::RefreshCaption()
{
    if (!m_application)
        return;
    QString caption;
    try {
        // When the product name cannot be read, the title stays as it was. Further down, a failing
        // MasterDatabase costs only the file name.
        caption =
            com::CStr(com::Dispatch::call(AppCalls::objectMember(m_application, u"Template"_s), u"ProductName"_s));
    } catch (const std::exception&) {
        return;
    }
    if (QObject* open = document()) {
        try {
            const QString master = com::CStr(com::Dispatch::get(open, u"MasterDatabase"_s));
            // With the product name P and the master /data/base.mdb the title reads "P -
            // base.mdb"; the folder is left out.
            if (!master.isEmpty())
                caption += u" - "_s + QFileInfo(master).fileName();
        } catch (const std::exception&) {
        }
    }
    setWindowTitle(caption);
}

void frmMain::tellMenuBarNavigatorState()
{
    if (!m_menuBar)
        return;
    try {
        // A missing navigator is reported as hidden and in mode 0, so the menu bar needs no case
        // of its own for it.
        if (m_navigator)
            m_menuBar->NavigationModeChanged(m_navigator->IsVisible(), m_navigator->NavigationMode());
        else
            m_menuBar->NavigationModeChanged(false, 0);
    } catch (const std::exception&) {
        // The tool bar's check marks stay as they were.
    }
}

// ---- events of the application, the panes and the timer

void frmMain::Application_BeforeOpen()
{
    m_blankScreen->show();
    m_blankScreen->raise();
}

// The old plan's connections are cut before the new plan is looked up, so a document without a
// plan leaves the page view following nothing.
void frmMain::followPlan()
{
    for (const auto& connection : std::as_const(m_planConnections))
        disconnect(connection);
    m_planConnections.clear();
    disconnect(m_outlineConnection);
    if (!m_pageViewBound)
        return;
    const auto plan = AppCalls(m_application).plan();
    if (!plan)
        return;
    // The page view follows the current outline; after a switch it checks that its item is still offered.
    const auto followOutline = [this](const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline) {
        disconnect(m_outlineConnection);
        if (outline)
            m_outlineConnection = connect(outline.get(),
                                          &WXN8_PlanData::PlanOutline::afterRefresh,
                                          m_pageView,
                                          &WXN8_App::PageView::PageView::AfterRefresh);
    };
    m_planConnections << connect(plan.get(),
                                 &WXN8_PlanData::PlanData::forceEvent,
                                 this,
                                 [this, followOutline](const QString& actionID, std::shared_ptr<QObject>& args) {
                                     // forceEvent is shared by several kinds of events told apart
                                     // by their id; the others are ignored here.
                                     if (actionID != u"CurrOutlineChange"_s)
                                         return;
                                     // Arguments of another type make the cast null, which cuts
                                     // the old outline and connects none.
                                     followOutline(std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(args));
                                     // The switch itself raises no afterRefresh on the new outline
                                     // in time for the connection just made, so the page view is
                                     // told directly.
                                     m_pageView->AfterRefresh();
                                 });
    m_planConnections << connect(plan.get(),
                                 &WXN8_PlanData::PlanData::afterPlanSettingChange,
                                 this,
                                 [this](std::shared_ptr<WXN8_PlanData::ValueItem>& setting, const QString& action) {
                                     if (setting)
                                         m_pageView->AfterPlanSettingChange(setting->Name(), action);
                                 });
    // The outline current at opening is joined here, without waiting for a CurrOutlineChange.
    followOutline(plan->Outline());
}

void frmMain::Application_AfterOpen()
{
    // The page view starts on the new plan before an item is shown.
    if (m_pageViewBound)
        m_pageView->AfterOpen();
    try {
        followPlan();
    } catch (const std::exception&) {
        // A document without a plan store: there is nothing to follow.
    }
    const AppCalls app(m_application);
    // An exception counts as not shown, so the caller can go on to its second choice.
    const auto showItem = [&app](const QString& id) {
        try {
            QVariantList args{id, true};
            QObject* helper = AppCalls::objectMember(app.application(), u"Helper"_s);
            return com::CBool(com::Dispatch::call(helper, u"ShowItem"_s, args));
        } catch (const std::exception&) {
            return false;
        }
    };
    // The item stored by Application_BeforeSave() is tried first. With no such setting, or when it
    // cannot be shown, shown stays false and "myplan" is opened instead.
    bool shown = false;
    try {
        const auto task = app.planStore()->OtherSettings()->Item(WXN8_PlanData::prefDesktop, u"task"_s);
        if (task)
            shown = showItem(com::CStr(task->Value()));
    } catch (const std::exception&) {
    }
    if (!shown)
        showItem(u"myplan"_s);
    tellMenuBarNavigatorState();
    RefreshCaption();
}

// Runs before the plan is written, so that the id is saved with it and Application_AfterOpen() can
// return to the same item.
void frmMain::Application_BeforeSave()
{
    try {
        AppCalls(m_application)
            .planStore()
            ->OtherSettings()
            ->Add(WXN8_PlanData::prefDesktop, u"task"_s, m_pageView->CurrentID());
    } catch (const std::exception&) {
        // No plan open: nothing to remember.
    }
}

void frmMain::Application_AfterSave()
{
    // Reads MasterDatabase again, in case the save has given the plan another file.
    RefreshCaption();
}

// The navigator only announces the change; hiding the widget is done here. The splitter goes with
// it, and the layout must follow so that the freed width is used.
void frmMain::Navigator_Hide()
{
    m_navigator->hide();
    m_splitNavigator->hide();
    layOut();
    tellMenuBarNavigatorState();
}

void frmMain::Navigator_Show()
{
    m_navigator->show();
    m_splitNavigator->show();
    layOut();
    tellMenuBarNavigatorState();
}

// The answer goes back through the Cancel reference. It is only set to true here, so a refusal
// made elsewhere is not undone.
void frmMain::PageView_BeforeShow(const QString& ID, bool& Cancel)
{
    // Without a navigator there is no outline to ask; an outline that cannot answer offers nothing.
    try {
        if (m_navigator && !m_navigator->IsAvailable(ID))
            Cancel = true;
    } catch (const std::exception&) {
        Cancel = true;
    }
}

void frmMain::PageView_AfterShow(const QString& ID)
{
    // The new caption may need more of the window's width.
    layOut();
    try {
        // Both steps share one try: when the navigator fails to follow, UpdateExample is left out
        // for this item as well.
        if (m_navigator)
            m_navigator->ShowItem(ID);
        QVariantList args{ID};
        com::Dispatch::call(AppCalls::objectMember(m_application, u"Helper"_s), u"UpdateExample"_s, args);
    } catch (const std::exception&) {
    }
}

void frmMain::AutoSaveTimer_TimerFired()
{
    QObject* open = document();
    if (!open)
        return;
    // Skipped for this interval, not postponed: the plan may be half changed while these run.
    if (const Actions::IProgress* progress = ProgressBar(); progress && progress->InProgress())
        return;
    if (QApplication::activeModalWidget())
        return;
    // An application without this property yields an invalid QVariant, which reads as false and
    // does not hold up the backup.
    if (m_application && m_application->property(JobRunningProperty).toBool())
        return;
    try {
        com::Dispatch::call(open, u"Backup"_s);
    } catch (const std::exception&) {
        // The document reports a failed backup itself.
    }
}

// ---- closing

void frmMain::closeEvent(QCloseEvent* event)
{
    // Only the user's close box asks the application; an unload by the application just goes on.
    if (event->spontaneous() && !m_unloaded && m_application) {
        bool cancel = false;
        try {
            if (auto* application = qobject_cast<Application*>(m_application.data())) {
                // ExitApp reports a refusal through its first argument, which is taken by
                // reference.
                application->ExitApp(cancel, false, true);
            } else {
                QVariantList args{false, false, true};
                com::Dispatch::call(m_application, u"ExitApp"_s, args);
                // For other application objects the call goes by name, and the refusal is read
                // back from the first entry of the argument list, which starts as false.
                cancel = com::CBool(args.value(0));
            }
        } catch (const std::exception&) {
            // When the question itself fails, the window stays open rather than closing on a plan
            // whose state is unknown.
            cancel = true;
        }
        if (cancel) {
            event->ignore();
            return;
        }
    }
    // Does nothing if the application has already unloaded the window during ExitApp.
    Unload();
    event->accept();
}

void frmMain::Unload()
{
    if (m_unloaded)
        return;
    // Set before the work, so that a nested call returns at once. The timer goes next, so no
    // automatic backup starts during closing, and the layout is saved while the panes still exist.
    m_unloaded = true;
    m_timer.reset();
    SaveLayout();
}

} // namespace WXN8_App::Desktop
