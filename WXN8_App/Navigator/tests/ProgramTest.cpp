// The program's own main window, menu bar, navigator and task list on a real application running the registered
// sample edition, as the program puts them together.
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "WXN8_App/Desktop/DesktopPlacement.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/Options/PropsDesktop.h"
#include "WXN8_App/Navigator/IWizardOutline.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Wizard.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/AppPoolPlans.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/DialogPrompts.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_WordWizards/RefreshContent.h"
#include "Wxn8_WordWizards/frmRefreshWizard.h"
#include "platform/commandbar/widgets/MenuBarView.h"
#include "platform/draw/FontFamilies.h"

#include "WXN8_Document/DocumentHooks.h"
#include "platform/com/Dispatch.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebBrowser.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

// The page view's panes need the browser engine set up before the application object exists.
const bool kProgramEnginePrepared = (platform::html::prepareWebEngine(), true);

/** Questions answered no, messages recorded by their id. */
class Prompts : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override
    {
        asked << id;
        messages << text;
    }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return false;
    }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }
    QStringList asked;
    QStringList messages;
};

class Program : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kProgramEnginePrepared);
        machine.registerSampleEdition();
        ASSERT_TRUE(shelltest::ShellMachine::copyWritable(machine.sampleEdition() + u"/default.xml"_s, plan));
        WXN8_App::ShellPrompts::install(&prompts);
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            prompts.asked << request.id;
            return WXN8_Document::MessageAnswer::Ok;
        };
        WXN8_App::DesktopPanes::installMenuBar(WXN8_App::MenuBar::newMenuBar);
        WXN8_App::DesktopPanes::installDesktop(&WXN8_App::Desktop::frmMain::create);
        WXN8_App::DesktopPanes::installNavigator(
            [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });

        QString id = u"SBP"_s;
        WXN8_App::AppPool::Launch(id, plan);
        ASSERT_EQ(WXN8_App::AppPool::Items().count(), 1);
        app = WXN8_App::AppPool::Items().at(0);
        window = dynamic_cast<WXN8_App::Desktop::frmMain*>(app->Desktop().get());
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        if (app) {
            bool cancel = false;
            app->ExitApp(cancel, true, false);
        }
        app.reset();
        WXN8_App::AppPool::Items().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WXN8_App::Navigator::TaskWizardParts::install(nullptr, nullptr);
        WXN8_App::DesktopPanes::installNavigator(nullptr);
        WXN8_App::DesktopPanes::installDesktop(nullptr);
        WXN8_App::DesktopPanes::installMenuBar(nullptr);
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }

    QWidget* menuWidget(const QString& key) const
    {
        QWidget* found = window->findChild<QWidget*>(key);
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }

    void screenshot(const QString& name) const { testsupport::saveScreenshot(*window, name); }

    shelltest::ShellMachine machine;
    QString plan = machine.path("work") + u"/plan.sbp"_s;
    Prompts prompts;
    std::shared_ptr<Application> app;
    WXN8_App::Desktop::frmMain* window = nullptr;
};

TEST_F(Program, HowDoIStaysAvailableWithAPlanOpen)
{
    ASSERT_TRUE(app->Document());
    auto* howDoI = qobject_cast<QToolButton*>(menuWidget(u"HowDoI"_s));
    ASSERT_NE(howDoI, nullptr);
    EXPECT_TRUE(howDoI->isEnabled());
    EXPECT_TRUE(howDoI->defaultAction() && howDoI->defaultAction()->isEnabled());
}

TEST_F(Program, SwitchingTheOutlineKeepsTheCurrentTask)
{
    auto* navigator = qobject_cast<WXN8_App::Navigator::Navigator*>(window->Navigator());
    ASSERT_NE(navigator, nullptr);
    WXN8_App::Navigator::IWizardOutline* tasks = navigator->planWizard()->wizardOutline();
    WXN8_App::PageView::PageView* page = window->PageView();
    ASSERT_TRUE(page->ShowItem(u"setup_outline"_s, false));
    ASSERT_NE(tasks->CurrentTask(), nullptr);

    // The user chooses the brief plan on the page.
    const auto brief = page->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view()->element(u"2"_s);
    ASSERT_NE(brief, nullptr);
    brief->call(u"click"_s);
    const auto outlineType = [this] {
        return app->Document()->Plandata()->Data()->PlanSettings()->Item(u"OutlineType"_s)->Value().toString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return outlineType() == u"brief"_s; }, 30000)) << outlineType().toStdString();

    ASSERT_NE(tasks->CurrentTask(), nullptr);
    EXPECT_EQ(tasks->CurrentTask()->property("Caption").toString(), u"Choose the outline"_s);
    EXPECT_TRUE(page->BackEnabled());
    EXPECT_TRUE(page->NextEnabled());
    screenshot(u"program-brief-outline"_s);

    // Back and Next go on from that task, and Next marks the page left finished.
    navigator->MoveBack();
    EXPECT_EQ(page->CurrentID(), u"setup_finance"_s);
    navigator->MoveForward();
    EXPECT_EQ(page->CurrentID(), u"setup_outline"_s);
    EXPECT_TRUE(navigator->planWizard()->GetStatus(u"setup_finance"_s));
}

TEST_F(Program, TheTaskOutlineSkipsPastSubTasksAndStartsAgainAtTheTop)
{
    auto* navigator = qobject_cast<WXN8_App::Navigator::Navigator*>(window->Navigator());
    ASSERT_NE(navigator, nullptr);
    QObject* tasks = navigator->planWizard()->Outline();
    ASSERT_NE(tasks, nullptr);
    EXPECT_STREQ(tasks->metaObject()->className(), "WXN8_TaskWizard::WizardOutline") << "created by name";
    WXN8_App::PageView::PageView* page = window->PageView();
    const auto call = [tasks](const QString& member, QVariantList args = {}) {
        return com::Dispatch::invoke(tasks, member, com::Dispatch::Method, args);
    };
    const auto caption = [tasks] {
        const QObject* task = tasks->property("CurrentTask").value<QObject*>();
        return task ? task->property("Caption").toString() : QString();
    };

    // From the executive summary, past its three sub-topics to the next chapter.
    ASSERT_TRUE(page->ShowItem(u"10000000000000000000000000000100"_s, false));
    EXPECT_EQ(caption(), u"Write the Executive Summary"_s);
    call(u"Nav_Skip"_s);
    EXPECT_EQ(caption(), u"Write the Company Summary"_s);
    EXPECT_EQ(page->CurrentID(), u"10000000000000000000000000000200"_s);
    EXPECT_EQ(call(u"GetTopLevelID"_s, {u"task_0220"_s}).toString(), u"task_0200"_s);

    call(u"MoveFirst"_s);
    EXPECT_EQ(caption(), u"Your plan at a glance"_s);
    EXPECT_EQ(page->CurrentID(), u"myplan"_s);
    EXPECT_TRUE(navigator->planWizard()->AtBeginning());

    // A task checked off by its key is kept in the plan.
    call(u"SetStatus"_s, {u"task_0300"_s, true, true});
    EXPECT_TRUE(navigator->planWizard()->GetStatus(u"task_0310"_s));
    navigator->setNavigationMode(0);
    screenshot(u"program-task-outline"_s);
}

TEST_F(Program, ANumberFieldRefusesTextSaysSoAndKeepsItsValue)
{
    WXN8_App::PageView::PageView* page = window->PageView();
    ASSERT_TRUE(page->ShowItem(u"setup_finance"_s, false));
    WXN8_HTMLViewer::HTMLViewerBasic* html = page->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view();
    const auto field = html->element(u"PS_SalesTaxRate"_s);
    ASSERT_NE(field, nullptr);
    const auto type = [&](const QString& keys) {
        // As a click into the field gives it: the page gets the keyboard, then the field.
        html->browser()->view()->setFocus();
        field->call(u"focus"_s);
        field->call(u"select"_s);
        QWidget* input = html->browser()->view()->focusProxy();
        QTest::keyClicks(input, keys);
        QTest::keyClick(input, Qt::Key_Tab);
    };
    const auto stored = [this] { return app->Document()->Workbook()->GetRangeValues(u"PS_SalesTaxRate"_s, 1, 1); };

    type(u"abc<>&"_s);
    ASSERT_TRUE(testsupport::loopUntil([&] { return prompts.asked.contains(u"script"_s); }))
        << prompts.asked.join(u',').toStdString() << prompts.messages.join(u'\n').toStdString()
        << stored().toString().toStdString();
    EXPECT_TRUE(prompts.messages.last().contains(u"number"_s)) << prompts.messages.last().toStdString();
    EXPECT_EQ(field->get(u"value"_s).toString(), u"0"_s);
    EXPECT_EQ(stored().toDouble(), 0.0);
    screenshot(u"program-number-field"_s);

    prompts.asked.clear();
    type(u"7.5"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(stored().toDouble() - 7.5) < 1e-9; }, 30000))
        << stored().toString().toStdString();
    EXPECT_FALSE(prompts.asked.contains(u"script"_s));
}

struct RefusalKey
{
    const char* name;
    Qt::Key key;
};

const RefusalKey kRefusalKeys[] = {{"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape}};

/** Counts the message boxes that show while it lives, and those that show while a wait of the page runs. */
class MessageBoxesShown : public QObject
{
public:
    MessageBoxesShown() { QCoreApplication::instance()->installEventFilter(this); }
    ~MessageBoxesShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) {
            ++count;
            if (platform::html::SyncWait::isWaiting())
                ++insideAWait;
        }
        return false;
    }
    int count = 0;
    int insideAWait = 0;
};

class NumberFieldRefusal : public Program, public testing::WithParamInterface<RefusalKey>
{
};

// The page's script refuses the text in one of the program's boxes: the box comes once, when the events of the
// field's change and blur are over, and the user's key answers it.
TEST_P(NumberFieldRefusal, TheBoxComesOnceAfterTheEventsAndAnswersTheUsersKey)
{
    WXN8_App::DialogPrompts boxes;
    WXN8_App::ShellPrompts::install(&boxes);
    const auto restore = qScopeGuard([&] { WXN8_App::ShellPrompts::install(&prompts); });
    WXN8_App::PageView::PageView* page = window->PageView();
    ASSERT_TRUE(page->ShowItem(u"setup_finance"_s, false));
    WXN8_HTMLViewer::HTMLViewerBasic* html = page->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view();
    const auto field = html->element(u"PS_SalesTaxRate"_s);
    ASSERT_NE(field, nullptr);

    // The user presses the key while the box is up and the program takes keys; a box still up long after that is
    // closed for the user.
    const MessageBoxesShown shown;
    bool pressed = false;
    bool closedForTheUser = false;
    QDeadlineTimer patience(15000);
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (patience.hasExpired()) {
            closedForTheUser = true;
            box->done(0);
        } else if (!pressed && !platform::html::SyncWait::isWaiting()) {
            pressed = true;
            patience.setRemainingTime(5000);
            QTest::keyClick(box, GetParam().key);
        }
    });
    user.start(20);

    html->browser()->view()->setFocus();
    field->call(u"focus"_s);
    field->call(u"select"_s);
    QWidget* input = html->browser()->view()->focusProxy();
    QTest::keyClicks(input, u"abc"_s);
    QTest::keyClick(input, Qt::Key_Tab);

    ASSERT_TRUE(testsupport::loopUntil([&] { return shown.count > 0 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(pressed) << "the box never took the user's keys";
    EXPECT_FALSE(closedForTheUser) << GetParam().name << " left the box up";
    EXPECT_EQ(shown.insideAWait, 0);
    ASSERT_TRUE(testsupport::loopUntil([&] { return field->get(u"value"_s).toString() == u"0"_s; }));
    // Whatever the page does once the box is gone, no second one comes.
    testsupport::turnEventLoop();
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(app->Document()->Workbook()->GetRangeValues(u"PS_SalesTaxRate"_s, 1, 1).toDouble(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Keys, NumberFieldRefusal, testing::ValuesIn(kRefusalKeys), testsupport::CaseName{});

TEST_F(Program, PlanSetupFinishedFromTheMenuTicksTheSetUpTasks)
{
    auto* navigator = qobject_cast<WXN8_App::Navigator::Navigator*>(window->Navigator());
    ASSERT_NE(navigator, nullptr);
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(window->MenuBar());
    ASSERT_NE(bar, nullptr);
    const QStringList tasks{
        u"setup"_s, u"setup_company"_s, u"setup_dates"_s, u"setup_sales"_s, u"setup_finance"_s, u"setup_outline"_s};
    for (const QString& task : tasks)
        ASSERT_FALSE(navigator->planWizard()->GetStatus(task)) << task.toStdString();
    // The setup window is taken through every page to Finish.
    Wxn8_SettingRZK::SetupHooks::setModalRunner([](QDialog& dialog) {
        QMetaObject::invokeMethod(&dialog, "applyAnswer", Qt::DirectConnection, Q_ARG(QString, u"finish"_s));
    });
    bar->DoAction(u"File_PlanSetup"_s);
    Wxn8_SettingRZK::SetupHooks::setModalRunner({});
    for (const QString& task : tasks)
        EXPECT_TRUE(navigator->planWizard()->GetStatus(task)) << task.toStdString();
    navigator->setNavigationMode(0);
    screenshot(u"program-setup-tasks-ticked"_s);
}

TEST_F(Program, CommandsThatCannotActHereAreDisabled)
{
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(window->MenuBar());
    ASSERT_NE(bar, nullptr);
    const auto action = [&](const QString& key) {
        QAction* found = bar->menuStripView()->actionOf(key);
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    };
    // The topic editor is there to check spelling and find words in.
    for (const QString& key : {u"Tools_Spellcheck"_s, u"Tools_Thesaurus"_s})
        EXPECT_TRUE(action(key)->isEnabled()) << key.toStdString();
    // Nothing on a set-up page can be filled, deleted, sorted or reset.
    ASSERT_TRUE(window->PageView()->ShowItem(u"setup_sales"_s, false));
    QMenu* edit = bar->menuStripView()->menuOf(u"Desktop_Edit"_s);
    emit edit->aboutToShow();
    for (const QString& key : {u"Edit_Fill"_s, u"Edit_Delete"_s, u"Edit_Sort"_s, u"Edit_FormulaReset"_s})
        EXPECT_FALSE(action(key)->isEnabled()) << key.toStdString();
    edit->popup(window->mapToGlobal(QPoint(10, 30)));
    QTest::qWait(300);
    QDir().mkpath(testsupport::built(u"screenshots"_s));
    edit->grab().save(testsupport::built(u"screenshots/program-edit-menu.png"_s));
    edit->hide();
    emit edit->aboutToHide();
    for (const QString& key : {u"Tools_Spellcheck"_s, u"Tools_Thesaurus"_s})
        EXPECT_TRUE(action(key)->isEnabled()) << key.toStdString();
}

TEST_F(Program, SendToOffersNoReviewerWizardTheEditionLacks)
{
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(window->MenuBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(app->Template()->Resources(u"wizard.tarnwell"_s), nullptr);
    QAction* reviewer = bar->menuStripView()->actionOf(u"SendTo_Tarnwell"_s);
    ASSERT_NE(reviewer, nullptr);
    EXPECT_FALSE(reviewer->isVisible());
    for (const QString& key : {u"SendTo_Email"_s, u"SendTo_File"_s})
        EXPECT_TRUE(bar->menuStripView()->actionOf(key)->isVisible()) << key.toStdString();
}

TEST_F(Program, ASmallWindowGivesThePageItsRoomBeforeTheNavigator)
{
    // The user had widened the navigator in a large window.
    WXN8_App::Desktop::DesktopPlacement::save(u"Navigator.Width"_s, 400.0);
    window->Restore();
    window->setWindowState(Qt::WindowNoState);
    QWidget* navigator = window->Navigator();
    QWidget* page = window->PageView();
    ASSERT_TRUE(page->isVisible());

    window->resize(500, 350);
    QApplication::processEvents();
    EXPECT_GE(page->width(), 300) << "navigator " << navigator->width();
    EXPECT_LT(navigator->width(), 400);
    EXPECT_GE(navigator->width(), 20);
    EXPECT_EQ(page->geometry().right() + 1, window->width() - 2) << "the page reaches the right border";
    screenshot(u"program-small-window"_s);

    // The navigator comes back to the width the user gave it, and that width is what is kept.
    window->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(navigator->width(), 400);
    window->resize(500, 350);
    QApplication::processEvents();
    window->SaveLayout();
    EXPECT_EQ(WXN8_App::Desktop::DesktopPlacement::number(u"Navigator.Width"_s, 0), 400.0);
}

TEST_F(Program, TheWindowTitleNamesTheProductOnce)
{
    EXPECT_EQ(window->windowTitle(), u"WXN8 Plan Writer - plan.sbp"_s);
    // The window system's title: Qt adds the application's display name, once one is set, to every window title
    // that does not end with it.
    const QString display = QGuiApplication::applicationDisplayName();
    const bool added = display != QCoreApplication::applicationName() && !window->windowTitle().endsWith(display);
    const QString shown = added ? window->windowTitle() + u" \u2014 "_s + display : window->windowTitle();
    EXPECT_EQ(shown.count(u"WXN8 Plan Writer"_s), 1) << shown.toStdString();
    // Boxes and dialogs still carry the product's name.
    EXPECT_EQ(common::AppGlobal::ProgramTitle(), u"WXN8 Plan Writer"_s);
}

TEST_F(Program, TheRecentPlansAreNamedByTheirFilesAndSameNamedOnesByTheirFolders)
{
    const QString work = machine.path("work");
    const QStringList opened{work + u"/a/HarbourStreetBakery.sbp"_s,
                             work + u"/b/HarbourStreetBakery.sbp"_s,
                             work + u"/Window Cleaning.sbp"_s};
    for (const QString& path : opened) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(shelltest::ShellMachine::copyWritable(plan, path));
        ASSERT_TRUE(app->OpenPlan(path, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal))
            << path.toStdString();
    }
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(window->MenuBar());
    ASSERT_NE(bar, nullptr);
    emit bar->menuStripView()->menuOf(u"Desktop_File"_s)->aboutToShow();
    QStringList shown;
    for (int n = 1; n <= 4; ++n) {
        QAction* entry = bar->menuStripView()->actionOf(u"File_MRU"_s + QString::number(n));
        ASSERT_NE(entry, nullptr);
        if (entry->isVisible())
            shown << entry->text();
    }
    // Newest first, without the plan that is open.
    EXPECT_EQ(
        shown,
        QStringList({u"&1 HarbourStreetBakery.sbp (b)"_s, u"&2 HarbourStreetBakery.sbp (a)"_s, u"&3 plan.sbp"_s}));
}

/** Counts what the screen gets of the main window while a progress runs: its paints, the bar's and the showings of
 *  the progress area's Cancel window. */
class ProgressOnScreen : public QObject
{
public:
    explicit ProgressOnScreen(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~ProgressOnScreen() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"ProgressCancel"_s)
            ++cancelShows;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == m_window || m_window->isAncestorOf(widget))) {
            ++paints;
            if (qobject_cast<QProgressBar*>(widget))
                ++barPaints;
        }
        return false;
    }
    int paints = 0;
    int barPaints = 0;
    int cancelShows = 0;

private:
    QWidget* m_window;
};

// A progress that ends at once (opening a small plan, starting Plan Setup) changes nothing on screen but its outcome:
// no greyed window, bar or Cancel window flashes by.
TEST_F(Program, AProgressThatEndsAtOnceLeavesTheWindowAsItWas)
{
    WXN8_App::Actions::IProgress* progress = window->ProgressBar();
    ASSERT_NE(progress, nullptr);
    ProgressOnScreen screen(window);
    progress->Start();
    progress->setPercentFinished(40);
    progress->setPercentFinished(90);
    EXPECT_EQ(screen.paints, 0) << "nothing of the window is drawn while it runs";
    progress->Finish();
    EXPECT_EQ(screen.barPaints, 0);
    EXPECT_EQ(screen.cancelShows, 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.paints > 0; }, 30000)) << "drawn as usual once it has ended";
}

TEST_F(Program, AProgressThatLastsShowsTheWindowBusyWithItsBarAndCancel)
{
    WXN8_App::Actions::IProgress* progress = window->ProgressBar();
    ASSERT_NE(progress, nullptr);
    ProgressOnScreen screen(window);
    progress->Start();
    progress->setPercentFinished(40);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.cancelShows > 0 && screen.barPaints > 0; }, 30000));
    progress->Finish();
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Program, TheInstructionsAreDrawnInTheFontTheDesktopOptionsName)
{
    const QString drawn = window->PageView()->GetInstructions()->GetHTMLView()->DefaultFontName();
    // The page can only draw a font the system has; any other name falls back to the engine's own face.
    EXPECT_TRUE(QFontDatabase::hasFamily(drawn)) << drawn.toStdString();
    WXN8_App::Options::PropsDesktop options;
    options.Init(app.get());
    const QString named = options.findChild<WXN8_App::Options::FontPage*>()->description();
    EXPECT_EQ(named, drawn + u", Normal, 10pt"_s);
}

/** The face the page's first paragraph is drawn in, as the page itself computes it. */
QString paragraphFont(WXN8_HTMLViewer::HTMLViewerBasic* viewer)
{
    const auto doc = viewer->document();
    const auto paragraph = doc ? doc->object(u"querySelector"_s, {u"p"_s}) : nullptr;
    const auto view = doc ? doc->object(u"defaultView"_s) : nullptr;
    if (!paragraph || !view)
        return {};
    const auto style = view->object(u"getComputedStyle"_s, {com::fromObject(paragraph)});
    return style ? com::CStr(style->get(u"fontFamily"_s)) : QString();
}

// The workspace's own pages ("Your plan at a glance" below the instructions) read in the instructions' face, and
// follow it when the desktop options change it.
TEST_F(Program, TheWorkspacesOwnPagesAreDrawnInTheInstructionsFont)
{
    WXN8_App::PageView::PageView* page = window->PageView();
    ASSERT_TRUE(page->ShowItem(u"myplan"_s, false));
    auto* pages = page->GetWorkspace()->GetMiscEditor()->GetHTMLView()->view();
    const QString instructions = page->GetInstructions()->GetHTMLView()->DefaultFontName();
    ASSERT_TRUE(QFontDatabase::hasFamily(instructions)) << instructions.toStdString();
    QString drawn;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (drawn = paragraphFont(pages)).contains(instructions); }, 30000))
        << drawn.toStdString() << " is not " << instructions.toStdString();

    // Another face of this machine, picked with "Modify Font..." as the font dialog names it where two foundries
    // share the family ("C059 [urw]"): the pages draw the family itself.
    const QStringList families = platform::draw::installedFamilies();
    const QString other = families.value(families.indexOf(instructions) == 0 ? 1 : 0);
    ASSERT_FALSE(other.isEmpty());
    WXN8_App::Options::FontPage::setChooser([&](QFont& font, QWidget*) {
        font.setFamily(other + u" [foundry]"_s);
        return true;
    });
    const auto restoreChooser = qScopeGuard([] { WXN8_App::Options::FontPage::setChooser({}); });
    WXN8_App::Options::PropsDesktop options;
    options.Init(app.get());
    auto* fontPage = options.findChild<WXN8_App::Options::FontPage*>();
    QTest::mouseClick(fontPage->findChild<QPushButton*>(u"cmdModifyFont"_s), Qt::LeftButton);
    EXPECT_EQ(fontPage->description(), other + u", Normal, 10pt"_s);
    options.Save();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QString(drawn = paragraphFont(pages)).remove(u'"') == other; }, 30000))
        << drawn.toStdString() << " is not " << other.toStdString();
}

TEST_F(Program, TheContentRefreshTakesTheRunningPlanAsItsSource)
{
    // A plan made with an older version of the edition's content, held by a caller outside the program.
    const QString older = machine.path("work") + u"/older.sbp"_s;
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(
        QStringLiteral(WXN8_FIXTURES_DIR "/../../../../Wxn8_WordWizards/tests/fixtures/older-content.sbp"), older));
    auto target = std::make_shared<WXN8_PlanData::PlanData>();
    ASSERT_TRUE(target->OpenPlan(older));
    target->Outline()->Refresh();
    const QString sales = u"20000000000000000000000000000400"_s;
    const QString usersSummary = target->Data()->Topics()->Item(u"10000000000000000000000000000100"_s)->Text();
    ASSERT_EQ(target->Data()->Tables()->Item(sales)->Title(), u"Sales Plan"_s);

    Wxn8_WordWizards::RefreshContent refresh;
    refresh.setTargetPlandata(target);
    refresh.setApplicationPool(std::make_shared<WXN8_App::AppPoolPlans>());
    Wxn8_WordWizards::frmRefreshWizard form;
    form.setParentClass(&refresh);
    form.Init();
    form.show();
    auto* plans = form.findChild<QListWidget*>(u"List1"_s);
    ASSERT_EQ(plans->count(), 1);
    EXPECT_EQ(plans->item(0)->text(), u"Business Plan"_s);
    auto* next = form.findChild<QPushButton*>(u"cmdNext"_s);
    QTest::mouseClick(next, Qt::LeftButton); // the running plan
    QTest::mouseClick(next, Qt::LeftButton); // refresh by kind
    // Tables and charts only: the topics hold the user's own text.
    QTest::mouseClick(form.findChild<QCheckBox*>(u"chkByType(2)"_s), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(form.Wizard1()->CurrentStep()->ID(), u"Finish"_s);
    QTest::mouseClick(next, Qt::LeftButton);

    EXPECT_EQ(refresh.SourcePlanData().get(), app->Document()->Plandata());
    EXPECT_EQ(target->Data()->Tables()->Item(sales)->Title(), u"Sales Forecast"_s);
    EXPECT_EQ(target->Data()->Topics()->Item(u"10000000000000000000000000000100"_s)->Text(), usersSummary);
    EXPECT_FALSE(usersSummary.isEmpty());
}

/** The start dialog recorded, not shown: Ctrl+N has reached File, New. Other dialogs are shown as the program
 *  shows them. */
class StartRecorded : public Prompts
{
public:
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        if (id == u"frmNew"_s)
            asked << id;
        else
            dialog.exec();
    }
};

struct ClosedWindow
{
    const char* name;
    const char* command; // a menu command that opens a dialog of the program, or none
    bool ownedByTheMainWindow;
    bool hiddenFirst; // hidden before it ends, as some forms end
};

const ClosedWindow kClosedWindows[] = {
    {"About", "Help_About", true, false},
    {"ProgramOptions", "Options_Desktop", true, false},
    {"DialogWithoutOwner", nullptr, false, false},
    {"DialogHiddenBeforeItEnds", nullptr, true, true},
};

class KeysAfterADialog : public Program, public testing::WithParamInterface<ClosedWindow>
{
};

// Without a window manager nothing gives the main window the keyboard back when a dialog closes.
TEST_P(KeysAfterADialog, CtrlNReachesFileNewAtOnce)
{
    const ClosedWindow& closed = GetParam();
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(window->MenuBar());
    ASSERT_NE(bar, nullptr);
    QWidget* focused = QApplication::focusWidget();
    StartRecorded recorded;
    WXN8_App::ShellPrompts::install(&recorded);
    const auto restore = qScopeGuard([&] { WXN8_App::ShellPrompts::install(&prompts); });

    // The user ends the dialog as soon as it is up.
    bool ended = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (ended || !dialog || !dialog->isVisible())
            return;
        ended = true;
        if (closed.hiddenFirst)
            dialog->hide();
        dialog->reject();
    });
    user.start(20);
    if (closed.command) {
        bar->DoAction(QString::fromLatin1(closed.command));
    } else {
        QDialog dialog(closed.ownedByTheMainWindow ? window : nullptr);
        dialog.exec();
    }
    user.stop();
    ASSERT_TRUE(ended);

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000));
    if (focused) {
        EXPECT_EQ(QApplication::focusWidget(), focused) << "the widget that had the keyboard has it again";
    }
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(recorded.asked, QStringList{u"frmNew"_s});
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysAfterADialog, testing::ValuesIn(kClosedWindows), testsupport::CaseName{});

struct MenuForm
{
    const char* name;
    const char* command;
};

const MenuForm kMenuForms[] = {
    {"About", "Help_About"},
    {"Templates", "Tools_Templates"},
    {"SaveAsTemplate", "File_SaveAsTemplate"},
    {"ProgramOptions", "Options_Desktop"},
    {"TableOptions", "Options_Tables"},
};

class FormFromTheMenu : public Program, public testing::WithParamInterface<MenuForm>
{
};

// No window is active without a window manager or just after a dialog closed: the form still opens over the main
// window, never behind it.
TEST_P(FormFromTheMenu, OpensOverTheMainWindowWhenNoWindowIsActive)
{
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(window->MenuBar());
    ASSERT_NE(bar, nullptr);
    StartRecorded shownAsInTheProgram;
    WXN8_App::ShellPrompts::install(&shownAsInTheProgram);
    const auto restore = qScopeGuard([&] { WXN8_App::ShellPrompts::install(&prompts); });
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 5000));

    bool shown = false;
    QWidget* owner = nullptr;
    QWindow* transientParent = nullptr;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (shown || !dialog || !dialog->isVisible())
            return;
        shown = true;
        owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        transientParent = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
        testsupport::saveScreenshot(*dialog, u"program/menu-form-"_s + QLatin1StringView(GetParam().name));
        dialog->reject();
    });
    user.start(20);
    bar->DoAction(QString::fromLatin1(GetParam().command));
    user.stop();
    ASSERT_TRUE(shown);
    EXPECT_EQ(owner, window);
    EXPECT_EQ(transientParent, window->windowHandle());
}

INSTANTIATE_TEST_SUITE_P(Forms, FormFromTheMenu, testing::ValuesIn(kMenuForms), testsupport::CaseName{});

} // namespace
