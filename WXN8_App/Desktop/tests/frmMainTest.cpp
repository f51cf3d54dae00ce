/*
 * Drives the real main window against doubles of the application, the helper, the navigator and
 * the menu bar, and checks layout, stored settings, binding, plan events, autosave and closing.
 * The fixture clears the settings, then a test creates the window with open() or shown() and,
 * where it needs an application, calls bind(). From there the tests raise the application's events
 * or send mouse and close events, and read the outcome from the widgets, from the calls the
 * doubles recorded and from the settings written on close. Settings to be read at start must be
 * stored before the window is created.
 */
#include "WXN8_App/Desktop/tests/DesktopDoubles.h"
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Desktop/frmTimer.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/Dispatch.h"
#include "platform/com/FakeClock.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Screenshot.h"

#include <gtest/gtest.h>

#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>

namespace {

using namespace desktoptest;
using platform::xml::XmlNode;
using WXN8_App::Desktop::frmMain;

// The browser engine needs its scheme before the first page view exists.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

// SetUp deletes these before each test, because closing a window writes many of them and the next
// window would start from them. A setting that the window newly reads or writes has to be added
// here, or tests begin to depend on their order.
const QStringList kStoredValues = {"Desktop.Maximized",
                                   "Desktop.Left",
                                   "Desktop.Top",
                                   "Desktop.Width",
                                   "Desktop.Height",
                                   "Navigator.Width",
                                   "Navigator.Visible",
                                   "Navigator.Mode",
                                   "Instructions.Visible",
                                   "Instructions.Height",
                                   "ContextHelp.Height",
                                   "Toolbar.Visible",
                                   "AutoSave",
                                   "AutoSaveInterval",
                                   "DockedManager.Width",
                                   "DockedOutline.Width",
                                   "DockedWizard.Height"};

QString stored(const QString& name)
{
    return common::AppGlobal::GetSetting(true, QString(), name, QStringLiteral("<none>"));
}

void store(const QString& name, const QString& value)
{
    common::AppGlobal::SaveSetting(true, QString(), name, value);
}

// The parsed documents are kept in a static list until the program ends, so the document behind
// the returned element is still there after the call.
XmlNode dispatcherElement(const QString& xml)
{
    static std::vector<platform::xml::XmlDocument> documents;
    documents.emplace_back();
    documents.back().loadXML(xml);
    return documents.back().documentElement();
}

// Finds a descendant by its Qt object name and gives null if there is none. Callers use the result
// unchecked, so renaming a widget in the window crashes these tests instead of failing an
// expectation.
QWidget* child(const frmMain& window, const char* name)
{
    return window.findChild<QWidget*>(QString::fromLatin1(name));
}

// x counts from the target's own left edge, and the global position is worked out when the event
// is sent. If the target has moved since the last event, the same x therefore means another place
// on the screen. A move passes NoButton with the held buttons; a release passes the button with
// none held.
void sendMouse(QWidget* target, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(x, 5);
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void screenshot(QWidget& window, const QString& name)
{
    EXPECT_TRUE(testsupport::saveScreenshot(window, name));
}

// Members are destroyed in reverse order, so the window goes first, while the dispatcher, hooks,
// application and panes it was given still exist. Keep the window as the last member.
class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WXN8_App::appResources().setResourceFolder(sourceFolder(QStringLiteral("WXN8_App/resources")));
        for (const QString& name : kStoredValues)
            common::AppGlobal::DeleteSetting(true, QString(), name);
    }

    // Called a second time, it builds the new window before the old one is deleted, so the new one
    // reads what the old one has stored by then. References to the earlier window are invalid
    // afterwards.
    frmMain& open()
    {
        window = std::make_unique<frmMain>();
        return *window;
    }

    // Waits for the window to be exposed, since tests of pane geometry and focus need it really on
    // the screen. The check is an EXPECT because googletest's ASSERT macros cannot be used in a
    // function that returns a value.
    frmMain& shown()
    {
        open().Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    /** Binds the window with the page view running its actions on the application's engine. */
    void bind()
    {
        // Needs open() or shown() first, as both lines use the window pointer. Calling it again on
        // the same window is allowed and repeats Init with the same application.
        app.desktop = window.get();
        window->Init(&app, &dispatcher);
    }

    InstalledPanes panes;
    TestApplication app;
    WXN8_App::Actions::tests::FakeHooks hooks;
    WXN8_App::Actions::ActionDispatcher dispatcher{&app, &hooks};
    std::unique_ptr<frmMain> window;
};

// The expected rectangle is 80 percent of a 1280 x 1024 screen, centred, so the test relies on a
// test screen of that size.
TEST_F(MainWindow, FirstStartTakesTheDefaults)
{
    frmMain& w = open();
    EXPECT_EQ(QRect(w.pos(), w.size()), QRect(128, 102, 1024, 819));
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(panes.navigator->width(), 180);
    EXPECT_EQ(panes.navigator->visible, true);
    EXPECT_EQ(panes.navigator->NavigationMode(), 0);
    EXPECT_TRUE(w.Instructions()->IsVisible());
    EXPECT_TRUE(panes.menuBar->ShowToolbar());
    ASSERT_TRUE(w.AutoSaveTimer());
    EXPECT_TRUE(w.AutoSaveTimer()->isOn());
    // The target is in seconds: 600 is the default interval of ten minutes.
    EXPECT_EQ(w.AutoSaveTimer()->target(), 600);
    EXPECT_FALSE(child(w, "BlankScreen")->isHidden());
    EXPECT_EQ(w.windowTitle(), "Plan");
    EXPECT_EQ(panes.navigator->tasksCaption, "Tasks");
    EXPECT_EQ(panes.navigator->outlineCaption, "Outline");
    EXPECT_EQ(panes.menuBar->states.last(), "visible 0");
}

// The interval is stored in minutes, so 5 gives 300 seconds. The second window still has that
// interval and differs only by AutoSave "0": its timer exists but is off.
TEST_F(MainWindow, StoredAutosaveSettingsSetTheTimer)
{
    store("AutoSaveInterval", "5");
    EXPECT_EQ(open().AutoSaveTimer()->target(), 300);
    store("AutoSave", "0");
    EXPECT_FALSE(open().AutoSaveTimer()->isOn());
}

// The sums start from a 2 pixel border, a menu bar of 52 pixels with its toolbar and a splitter 4
// pixels wide. A navigator of 180 thus ends at 182, and the page view begins at 186. The cover
// spans the whole area between the borders.
TEST_F(MainWindow, PanesFillTheAreaInsideTheBorders)
{
    frmMain& w = shown();
    const int menu = 52;
    const int below = w.height() - 2;
    EXPECT_EQ(panes.menuBar->geometry(), QRect(0, 0, w.width(), menu));
    EXPECT_EQ(panes.navigator->geometry(), QRect(2, menu + 2, 180, below - menu - 2));
    EXPECT_EQ(child(w, "Split_Navigator")->geometry(), QRect(182, menu + 2, 4, below - menu - 2));
    EXPECT_EQ(w.PageView()->geometry(), QRect(186, menu + 2, w.width() - 2 - 186, below - menu - 2));
    EXPECT_EQ(child(w, "BlankScreen")->geometry(), QRect(2, menu + 2, w.width() - 4, below - menu - 2));
    EXPECT_EQ(child(w, "Block_Right")->geometry(), QRect(w.width() - 2, menu + 2, 2, below - menu - 2));

    // Hiding the navigator also hides the splitter, and the page view takes the space of both,
    // starting at the border again.
    panes.navigator->setIsVisible(false);
    EXPECT_TRUE(panes.navigator->isHidden());
    EXPECT_TRUE(child(w, "Split_Navigator")->isHidden());
    EXPECT_EQ(w.PageView()->geometry(), QRect(2, menu + 2, w.width() - 4, below - menu - 2));
    EXPECT_EQ(panes.menuBar->states.last(), "hidden 0");

    // Without its toolbar the menu bar is 24 pixels high, and the panes move up at once without a
    // resize of the window.
    panes.menuBar->setShowToolbar(false);
    EXPECT_EQ(w.PageView()->y(), 24 + 2);
}

// The factories are cleared before shown() creates the window. The window then has to do without
// both panes: the accessors give null, the page view starts right at the 2 pixel border, and
// closing leaves the settings of the absent panes unwritten.
TEST_F(MainWindow, WithoutNavigatorOrMenuBarThePageViewTakesThePaneArea)
{
    WXN8_App::DesktopPanes::installNavigator(nullptr);
    WXN8_App::DesktopPanes::installMenuBar(nullptr);
    frmMain& w = shown();
    EXPECT_EQ(w.Navigator(), nullptr);
    EXPECT_EQ(w.MenuBar(), nullptr);
    EXPECT_EQ(w.ProgressBar(), nullptr);
    EXPECT_EQ(w.PageView()->geometry(), QRect(2, 2, w.width() - 4, w.height() - 4));
    EXPECT_EQ(w.ActiveComponent(), static_cast<WXN8_App::Actions::IComponent*>(&w));
    w.close();
    EXPECT_EQ(stored("Navigator.Width"), "<none>");
    EXPECT_EQ(stored("Toolbar.Visible"), "<none>");
}

// move is the whole way of the pointer in pixels, and width is the navigator's width after the
// release, starting from 180.
struct DragCase
{
    const char* name;
    int move;
    int width;
};

// The minimum of 20 is itself allowed: 180 - 160 = 20 is taken, while 180 - 161 = 19 is refused. A
// refused width is not cut to the nearest limit; the navigator goes back to 180.
const DragCase kDragCases[] = {
    {"WiderWithinThePaneArea", 60, 240},
    {"NarrowerDownToTheMinimum", -160, 20},
    {"BelowTheMinimumKeepsTheWidth", -161, 180},
    {"BeyondThePaneAreaKeepsTheWidth", 2000, 180},
};

class SplitterDrag : public MainWindow, public ::testing::WithParamInterface<DragCase>
{
};

// The drag is made in two halves. During the move the splitter just follows the pointer, even past
// the limits; the width is judged at the release, after which the splitter sits at the navigator's
// edge again.
TEST_P(SplitterDrag, SetsTheNavigatorWidthWithinItsLimits)
{
    frmMain& w = shown();
    QWidget* splitter = child(w, "Split_Navigator");
    sendMouse(splitter, QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(splitter->palette().color(QPalette::Window), QColor(Qt::black));
    sendMouse(splitter, QEvent::MouseMove, 2 + GetParam().move / 2, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(splitter->x(), 182 + GetParam().move / 2);
    // The splitter has already moved by the first half, so its local x needs only the rest of the
    // way. For -161 the halves are -80 and -81, as integer division drops the fraction, and
    // together they make the full distance.
    sendMouse(splitter, QEvent::MouseButtonRelease, 2 + GetParam().move - GetParam().move / 2, Qt::LeftButton, {});
    EXPECT_EQ(panes.navigator->width(), GetParam().width);
    EXPECT_EQ(splitter->x(), 2 + GetParam().width);
    EXPECT_EQ(w.PageView()->x(), 2 + GetParam().width + 4);
    EXPECT_NE(splitter->palette().color(QPalette::Window), QColor(Qt::black));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Table, SplitterDrag, ::testing::ValuesIn(kDragCases), testsupport::CaseName{});

// The move reports the left button as held, but no press reached the splitter. Only a press on it
// starts a drag, so neither the move nor the release may change anything.
TEST_F(MainWindow, MovesWithoutAPressedSplitterDoNothing)
{
    frmMain& w = shown();
    QWidget* splitter = child(w, "Split_Navigator");
    sendMouse(splitter, QEvent::MouseMove, 50, Qt::NoButton, Qt::LeftButton);
    sendMouse(splitter, QEvent::MouseButtonRelease, 50, Qt::LeftButton, {});
    EXPECT_EQ(splitter->x(), 182);
    EXPECT_EQ(panes.navigator->width(), 180);
}

struct CloseCase
{
    const char* name;
    Qt::WindowState state;
    QString maximized;
    QString left;
    QString top;
};

// Lengths are stored at 15 to the pixel, so left 50 becomes 750 and top 60 becomes 900. The
// maximized and minimized rows expect 999 and 888, the values stored beforehand, which shows that
// the edges were left alone. True is stored as "-1".
const CloseCase kCloseCases[] = {
    {"Normal", Qt::WindowNoState, "0", "750", "900"},
    {"Maximized", Qt::WindowMaximized, "-1", "999", "888"},
    {"Minimized", Qt::WindowMinimized, "0", "999", "888"},
};

class LayoutOnClose : public MainWindow, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(LayoutOnClose, StoresTheNormalSizeAndTheEdgesOnlyWhenNormal)
{
    store("Desktop.Left", "999");
    store("Desktop.Top", "888");
    frmMain& w = shown();
    w.setGeometry(50, 60, 700, 500);
    w.setWindowState(GetParam().state);
    // The window system may apply the new state with a delay; closing at once could store the
    // state from before the change.
    QTest::qWait(50);
    w.close();
    EXPECT_EQ(stored("Desktop.Maximized"), GetParam().maximized);
    EXPECT_EQ(stored("Desktop.Left"), GetParam().left);
    EXPECT_EQ(stored("Desktop.Top"), GetParam().top);
    // Width and height are those of the normal window in all three states: 700 * 15 = 10500 and
    // 500 * 15 = 7500.
    EXPECT_EQ(stored("Desktop.Width"), "10500");
    EXPECT_EQ(stored("Desktop.Height"), "7500");
    EXPECT_EQ(w.AutoSaveTimer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutOnClose, ::testing::ValuesIn(kCloseCases), testsupport::CaseName{});

// Unlike the window's own rectangle, the navigator's width is stored in plain pixels, 240 as
// "240". The changes are made on the panes themselves, and it is close() that writes them.
TEST_F(MainWindow, PaneLayoutComesBackOnTheNextStart)
{
    frmMain& first = shown();
    panes.navigator->resize(240, 100);
    panes.navigator->setNavigationMode(1);
    panes.navigator->setIsVisible(false);
    panes.menuBar->setShowToolbar(false);
    first.Instructions()->setIsVisible(false);
    first.close();
    EXPECT_EQ(stored("Navigator.Width"), "240");
    EXPECT_EQ(stored("Navigator.Visible"), "0");
    EXPECT_EQ(stored("Navigator.Mode"), "1");
    EXPECT_EQ(stored("Toolbar.Visible"), "0");
    EXPECT_EQ(stored("Instructions.Visible"), "0");

    // This replaces the first window, so the reference "first" must not be used from here on.
    frmMain& second = open();
    EXPECT_EQ(panes.navigator->width(), 240);
    EXPECT_EQ(panes.navigator->visible, false);
    EXPECT_EQ(panes.navigator->NavigationMode(), 1);
    EXPECT_FALSE(panes.menuBar->ShowToolbar());
    EXPECT_FALSE(second.Instructions()->IsVisible());
}

// Uses shown() because the stored heights are expected once the window is visible. Closing writes
// the current heights back in pixels: the changed 180 for the instructions and the untouched 60
// for the context help.
TEST_F(MainWindow, PageViewHeightsComeFromTheStoredValuesOnceShown)
{
    store("Instructions.Height", "200");
    store("ContextHelp.Height", "60");
    frmMain& w = shown();
    EXPECT_EQ(w.PageView()->InstructionHeight(), 200);
    EXPECT_EQ(w.Instructions()->height(), 200);
    EXPECT_EQ(w.PageView()->GetWorkspace()->ContextHelpHeight(), 60);
    w.PageView()->setInstructionHeight(180);
    w.close();
    EXPECT_EQ(stored("Instructions.Height"), "180");
    EXPECT_EQ(stored("ContextHelp.Height"), "60");
}

// Restore() deletes the stored placement and applies the defaults to the open window at once.
// DockedManager.Width is deleted as well, while the navigator keeps its width of 250 and its
// setting.
TEST_F(MainWindow, RestoreForgetsThePlacementAndKeepsThePaneSizes)
{
    store("Desktop.Left", "1500");
    store("Desktop.Width", "6000");
    store("Navigator.Width", "250");
    store("DockedManager.Width", "77");
    frmMain& w = open();
    EXPECT_EQ(w.x(), 100);
    w.Restore();
    EXPECT_EQ(QRect(w.pos(), w.size()), QRect(128, 102, 1024, 819));
    EXPECT_EQ(panes.navigator->width(), 250);
    EXPECT_EQ(stored("Desktop.Left"), "<none>");
    EXPECT_EQ(stored("DockedManager.Width"), "<none>");
    EXPECT_EQ(stored("Navigator.Width"), "250");
}

// Init is told apart by the template's ID. Repeating it with the same ID neither binds the panes
// again nor takes over a changed product name; a new ID does both.
TEST_F(MainWindow, InitBindsThePanesOncePerTemplate)
{
    open();
    bind();
    EXPECT_EQ(panes.navigator->inits.size(), 1);
    EXPECT_EQ(panes.menuBar->inits.size(), 1);
    EXPECT_EQ(window->windowTitle(), "WXN8 Plan Writer");
    EXPECT_FALSE(window->windowIcon().isNull());

    app.templ.Mode()->setProductName(QStringLiteral("Renamed"));
    bind();
    EXPECT_EQ(panes.navigator->inits.size(), 1);
    EXPECT_EQ(window->windowTitle(), "WXN8 Plan Writer");

    app.templ.setID(QStringLiteral("OTHER"));
    bind();
    EXPECT_EQ(panes.navigator->inits.size(), 2);
    EXPECT_EQ(panes.menuBar->inits.size(), 2);
    EXPECT_EQ(window->windowTitle(), "Renamed");
}

// Init gets no dispatcher here, unlike in bind(). Running an action through the application's own
// dispatcher afterwards shows that the window has connected itself to that engine.
TEST_F(MainWindow, BindsToTheProgramsApplicationAndItsActionEngine)
{
    shelltest::ShellMachine machine;
    WXN8_App::appResources().setResourceFolder(sourceFolder(QStringLiteral("WXN8_App/resources")));
    machine.registerEdition(QStringLiteral("SBP"), sourceFolder(QStringLiteral("templates/SmallBusinessPlan")));
    WXN8_App::Application application;
    ASSERT_TRUE(application.Init(QStringLiteral("SBP")));
    open().Init(&application);
    EXPECT_EQ(window->windowTitle(), application.Template()->ProductName());
    EXPECT_EQ(panes.navigator->inits.value(0), &application);
    EXPECT_EQ(panes.menuBar->inits.value(0), &application);
    EXPECT_EQ(window->PageView()->instructionController()->text(), "Hide Instructions");
    const XmlNode page = application.Dispatcher().DoAction(
        dispatcherElement(QStringLiteral("<action type=\"display\"><html>Ready</html></action>")));
    EXPECT_FALSE(page.isNull());
}

// The caption is the product name, a dash and the file's name without its folders. It is brought
// up to date by the event after saving.
TEST_F(MainWindow, CaptionNamesTheSavedPlanFile)
{
    open();
    bind();
    app.openSeedPlan();
    app.document.master = QStringLiteral("/home/owner/plans/Corner Bakery.wxp");
    app.raiseAfterSave();
    EXPECT_EQ(window->windowTitle(), "WXN8 Plan Writer - Corner Bakery.wxp");
}

// "navigator" reaches Navigator() although the case differs, and MenuBar and ProgressBar lead to
// the same object. The interval may arrive as a 16-bit integer: 5 minutes become a target of 300
// seconds.
TEST_F(MainWindow, ByNameMembersReachThePanes)
{
    open();
    EXPECT_EQ(com::objectOf(com::Dispatch::get(window.get(), QStringLiteral("PageView"))), window->PageView());
    EXPECT_EQ(com::objectOf(com::Dispatch::get(window.get(), QStringLiteral("navigator"))), panes.navigator.data());
    EXPECT_EQ(com::objectOf(com::Dispatch::get(window.get(), QStringLiteral("MenuBar"))), panes.menuBar.data());
    EXPECT_EQ(com::objectOf(com::Dispatch::get(window.get(), QStringLiteral("ProgressBar"))), panes.menuBar.data());
    EXPECT_EQ(com::objectOf(com::Dispatch::get(window.get(), QStringLiteral("Instructions"))), window->Instructions());
    EXPECT_EQ(com::objectOf(com::Dispatch::get(window.get(), QStringLiteral("CDialog"))), window->CDialog());
    QVariantList args{qint16(5)};
    com::Dispatch::call(window.get(), QStringLiteral("AutoSave"), args);
    EXPECT_EQ(window->AutoSaveTimer()->target(), 300);
}

// Qt gives keyboard focus only inside the active window, hence the wait. With neither pane focused
// the window itself is the component, offering no Edit_Copy and returning an invalid value for it.
// In the navigator the mode decides: 1 gives the outline, 0 the tasks, without the focus moving.
TEST_F(MainWindow, ActiveComponentFollowsTheFocusedPane)
{
    frmMain& w = shown();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.ActiveComponent(), static_cast<WXN8_App::Actions::IComponent*>(&w));
    EXPECT_FALSE(w.ActiveComponent()->ActionAvailable(QStringLiteral("Edit_Copy")));
    EXPECT_FALSE(w.ActiveComponent()->DoAction(QStringLiteral("Edit_Copy")).isValid());

    panes.navigator->setFocusPolicy(Qt::StrongFocus);
    panes.navigator->setFocus();
    panes.navigator->setNavigationMode(1);
    EXPECT_EQ(w.ActiveComponent(), &panes.navigator->outline);
    panes.navigator->setNavigationMode(0);
    EXPECT_EQ(w.ActiveComponent(), &panes.navigator->tasks);

    w.Instructions()->setFocusPolicy(Qt::StrongFocus);
    w.Instructions()->setFocus();
    EXPECT_EQ(w.ActiveComponent(), w.Instructions()->AsComponent());
}

TEST_F(MainWindow, ProgressDisablesTheWindowUntilItEnds)
{
    frmMain& w = open();
    EXPECT_EQ(w.ProgressBar(), static_cast<WXN8_App::Actions::IProgress*>(panes.menuBar.data()));
    w.ProgressBar()->Start();
    EXPECT_FALSE(w.isEnabled());
    w.ProgressBar()->Finish();
    EXPECT_TRUE(w.isEnabled());
}

// A null task means that the plan holds no saved item. missing lists the ids the helper does not
// show, and shown the calls expected on it, in order.
struct OpenCase
{
    const char* name;
    QString task;
    QStringList missing;
    QStringList shown;
};

const OpenCase kOpenCases[] = {
    {"TheSavedItem", "setup_dates", {}, {"ShowItem setup_dates true"}},
    {"MyPlanWithoutASavedItem", QString(), {}, {"ShowItem myplan true"}},
    {"MyPlanWhenTheSavedItemIsNotShown", "gone", {"gone"}, {"ShowItem gone true", "ShowItem myplan true"}},
};

class AfterOpen : public MainWindow, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(AfterOpen, ShowsTheItemThePlanWasSavedOn)
{
    open();
    bind();
    app.openSeedPlan();
    // Asks for null rather than empty, so a row could also store an empty task.
    if (!GetParam().task.isNull())
        app.document.plan->Data()->OtherSettings()->Add(
            WXN8_PlanData::prefDesktop, QStringLiteral("task"), GetParam().task);
    app.helper.missing = GetParam().missing;
    // Binding has already recorded states. Clearing them lets the last check demand that opening a
    // plan reports exactly one.
    panes.menuBar->states.clear();
    app.raiseAfterOpen();
    EXPECT_EQ(app.helper.calls, GetParam().shown);
    EXPECT_EQ(panes.menuBar->states, QStringList{"visible 0"});
}

INSTANTIATE_TEST_SUITE_P(Table, AfterOpen, ::testing::ValuesIn(kOpenCases), testsupport::CaseName{});

// Follows an item through a full round: shown, written to the plan's settings before saving,
// covered before opening and shown again afterwards.
TEST_F(MainWindow, APlanSavedOnAnItemReopensOnIt)
{
    shown();
    bind();
    app.openSeedPlan();
    // Passes the helper's ShowItem on to the page view. Without it the double would record the
    // request, but the page view would not change its item.
    app.helper.showItem = [this](const QString& id) { return window->PageView()->ShowItem(id, true); };
    EXPECT_TRUE(window->PageView()->ShowItem(QStringLiteral("setup_dates"), true));
    EXPECT_EQ(panes.navigator->selected.last(), "setup_dates");
    EXPECT_EQ(app.helper.calls.last(), "UpdateExample setup_dates");

    app.raiseBeforeSave();
    const auto task =
        app.document.plan->Data()->OtherSettings()->Item(WXN8_PlanData::prefDesktop, QStringLiteral("task"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Value().toString(), "setup_dates");

    app.raiseBeforeOpen();
    EXPECT_TRUE(child(*window, "BlankScreen")->isVisible());
    app.helper.calls.clear();
    app.raiseAfterOpen();
    // Looks at the first call alone, because showing the item makes the page view call the helper
    // again, as with UpdateExample above.
    EXPECT_EQ(app.helper.calls.value(0), "ShowItem setup_dates true");
    EXPECT_EQ(window->PageView()->CurrentID(), "setup_dates");
}

// The first refresh still offers the item, so nothing may be requested. Once the navigator no
// longer offers it, the next refresh asks for myplan, with false where opening a plan passes true.
TEST_F(MainWindow, AnOutlineRefreshThatDropsTheShownItemShowsMyPlan)
{
    shown();
    bind();
    app.openSeedPlan();
    app.raiseAfterOpen();
    EXPECT_TRUE(window->PageView()->ShowItem(QStringLiteral("setup"), true));
    app.helper.calls.clear();
    app.document.plan->Outline()->Refresh();
    EXPECT_EQ(app.helper.calls, QStringList());
    panes.navigator->unavailable << QStringLiteral("setup");
    app.document.plan->Outline()->Refresh();
    EXPECT_EQ(app.helper.calls, QStringList{"ShowItem myplan false"});
}

// The window must follow the new outline, not just the one it met when the plan was opened. No
// handler is set on the helper, so the page view stays on "setup" and the second refresh finds the
// item unavailable again.
TEST_F(MainWindow, AfterAnOutlineSwitchThePageViewFollowsTheOutlineNowCurrent)
{
    shown();
    bind();
    app.openSeedPlan();
    app.raiseAfterOpen();
    EXPECT_TRUE(window->PageView()->ShowItem(QStringLiteral("setup"), true));
    app.helper.calls.clear();
    panes.navigator->unavailable << QStringLiteral("setup");
    app.document.plan->Data()->PlanSettings()->Add(QStringLiteral("OutlineType"), QStringLiteral("brief"));
    const auto brief = app.document.plan->Outline();
    EXPECT_EQ(app.helper.calls, QStringList{"ShowItem myplan false"}) << "the switch itself checks the item";

    app.helper.calls.clear();
    brief->Refresh();
    EXPECT_EQ(app.helper.calls, QStringList{"ShowItem myplan false"}) << "the new outline's refreshes are followed";
}

// A refused item returns false and leaves the page view on the item it had.
TEST_F(MainWindow, ItemsNoOutlineOffersAreNeverShown)
{
    shown();
    bind();
    app.openSeedPlan();
    panes.navigator->unavailable << QStringLiteral("setup_dates");
    EXPECT_TRUE(window->PageView()->ShowItem(QStringLiteral("setup"), true));
    EXPECT_FALSE(window->PageView()->ShowItem(QStringLiteral("setup_dates"), true));
    EXPECT_EQ(window->PageView()->CurrentID(), "setup");
}

TEST_F(MainWindow, TheBlankCoverHidesThePanesUntilAPlanIsShown)
{
    frmMain& w = shown();
    bind();
    QWidget* blank = child(w, "BlankScreen");
    EXPECT_TRUE(blank->isVisible());
    w.ShowPlan();
    EXPECT_FALSE(blank->isVisible());
    app.raiseBeforeOpen();
    EXPECT_TRUE(blank->isVisible());
    // Qt stacks sibling widgets in the order of the children list, so the last one lies on top.
    // Being visible is not enough: the cover has to be above the panes.
    EXPECT_EQ(w.children().last(), blank);
}

struct AutosaveCase
{
    const char* name;
    bool planOpen;
    bool progress;
    bool modal;
    bool job;
    int backups;
};

// Every skipped row but the one without a plan differs from the first in a single flag, so each of
// those conditions must stop the backup by itself.
const AutosaveCase kAutosaveCases[] = {
    {"BacksUpTheOpenPlan", true, false, false, false, 1},
    {"NothingWithoutAPlan", false, false, false, false, 0},
    {"SkippedWhileProgressRuns", true, true, false, false, 0},
    {"SkippedWhileAModalWindowIsOpen", true, false, true, false, 0},
    {"SkippedWhileAnImportOrExportRuns", true, false, false, true, 0},
};

class AutosaveFired : public MainWindow, public ::testing::WithParamInterface<AutosaveCase>
{
};

// Time is simulated: AutoSave(1) sets a target of 60 seconds, the fake clock moves on by as much,
// and the timer's handler is called directly instead of waiting for a tick.
TEST_P(AutosaveFired, BacksUpOnlyWhenNothingElseRuns)
{
    const AutosaveCase& c = GetParam();
    com::FakeClock clock{2026, 12, 14, 9, 0};
    frmMain& w = shown();
    bind();
    if (c.planOpen)
        app.openSeedPlan();
    if (c.progress)
        panes.menuBar->Start();
    QDialog dialog(&w);
    if (c.modal)
        dialog.open();
    app.setProperty(frmMain::JobRunningProperty, c.job);
    w.AutoSave(1);
    clock.advance(60);
    w.AutoSaveTimer()->Timer_Timer();
    EXPECT_EQ(app.document.backups, c.backups);
    // Ends the modal state and the progress before teardown; this runs in every row, also where
    // neither was started.
    dialog.close();
    panes.menuBar->Finish();
}

INSTANTIATE_TEST_SUITE_P(Table, AutosaveFired, ::testing::ValuesIn(kAutosaveCases), testsupport::CaseName{});

// spontaneous stands for a close event from the window system, cancel makes the application refuse
// to exit, and exits lists the calls the application should record.
struct CloseBoxCase
{
    const char* name;
    bool spontaneous;
    bool cancel;
    QStringList exits;
    bool accepted;
};

const CloseBoxCase kCloseBoxCases[] = {
    {"CloseBoxExitsTheApplication", true, false, {"0 1"}, true},
    {"CancelledExitKeepsTheWindowAndSavesNothing", true, true, {"0 1"}, false},
    {"UnloadByTheProgramDoesNotAsk", false, false, {}, true},
};

class CloseRequest : public MainWindow, public ::testing::WithParamInterface<CloseBoxCase>
{
};

TEST_P(CloseRequest, AsksTheApplicationOnlyFromTheCloseBox)
{
    const CloseBoxCase& c = GetParam();
    frmMain& w = shown();
    bind();
    app.cancelExit = c.cancel;
    QCloseEvent event;
    // Sending would mark the event as the program's own; the window system's arrives as notified.
    if (c.spontaneous)
        QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&w, &event);
    EXPECT_EQ(app.exits, c.exits);
    EXPECT_EQ(event.isAccepted(), c.accepted);
    // Both comparisons work in two directions: an accepted close must drop the timer and write the
    // layout, and a refused one must leave the timer and write nothing.
    EXPECT_EQ(w.AutoSaveTimer() == nullptr, c.accepted);
    EXPECT_EQ(stored("Desktop.Width") != "<none>", c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Table, CloseRequest, ::testing::ValuesIn(kCloseBoxCases), testsupport::CaseName{});

// Dropping the last owner closes the window and stores its layout at once, but the object itself
// lives on until Qt deletes it later. The local pointer hides the fixture's window member.
TEST_F(MainWindow, ReleasingTheWindowUnloadsIt)
{
    std::shared_ptr<WXN8_App::IDesktop> desktop = frmMain::create();
    QPointer<frmMain> window = static_cast<frmMain*>(desktop.get());
    desktop->Show();
    desktop.reset();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->AutoSaveTimer(), nullptr);
    EXPECT_NE(stored("Desktop.Width"), "<none>");
    // Delivers the pending deferred deletions and waits, for up to 30 seconds, until the QPointer
    // turns null, which it does when the window is destroyed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        },
        30000));
}

// Takes the path of a real opening: the task saved in the plan leads through the helper to the
// page view, and ShowPlan() then removes the cover, which would otherwise hide the panes in the
// picture.
TEST_F(MainWindow, ScreenshotWithAPlanShown)
{
    // The program's own menu bar, so that the picture shows the window as the user sees it.
    WXN8_App::DesktopPanes::installMenuBar(WXN8_App::MenuBar::newMenuBar);
    frmMain& w = shown();
    bind();
    app.openSeedPlan();
    app.document.plan->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefDesktop, QStringLiteral("task"), QStringLiteral("setup"));
    app.document.master = QStringLiteral("/home/owner/plans/Corner Bakery.wxp");
    app.helper.showItem = [this](const QString& id) { return window->PageView()->ShowItem(id, true); };
    app.raiseAfterOpen();
    w.ShowPlan();
    EXPECT_EQ(w.PageView()->CurrentID(), "setup");
    screenshot(w, QStringLiteral("frmMain"));
}

} // namespace
