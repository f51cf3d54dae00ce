// The navigator pane in the program's main window, over the sample edition's plan.
#include "WXN8_App/Desktop/tests/DesktopDoubles.h"
#include "testsupport/PrintQt.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/ActionTexts.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/NotReady.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/SuperOutline.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/html/WebEngineSetup.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace {

// The page view's panes need the browser engine set up before the application object exists.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

class TopicHost : public QWidget, public WXN8_App::Actions::IWorkspaceComponent, public WXN8_App::Actions::IComponent
{
public:
    bool ShowItem(const QVariant& item) override
    {
        shown += item.isValid() ? 1 : 0;
        return true;
    }
    int shown = 0;
};

TEST(NavigatorInTheMainWindow, AClickInTheOutlineShowsThatItemInThePageView)
{
    ASSERT_TRUE(kEnginePrepared);
    WXN8_App::appResources().setResourceFolder(desktoptest::sourceFolder(QStringLiteral("WXN8_App/resources")));
    WXN8_App::DesktopPanes::installNavigator(
        [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });
    const QString objectives = QStringLiteral("10000000000000000000000000000110");
    {
        desktoptest::TestApplication app;
        WXN8_App::Actions::tests::FakeHooks hooks;
        WXN8_App::Actions::ActionDispatcher dispatcher{&app, &hooks};
        WXN8_App::Desktop::frmMain window;
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        app.desktop = &window;
        window.Init(&app, &dispatcher);
        app.openSeedPlan();
        app.raiseAfterOpen();
        window.ShowPlan();
        app.helper.showItem = [&](const QString& id) { return window.PageView()->ShowItem(id, false); };

        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window.Navigator());
        ASSERT_NE(pane, nullptr);
        pane->setNavigationMode(1);
        WXN8_Outline::SuperOutline* outline = pane->planOutline()->superOutline();
        // The topic host is not built yet: one that takes every topic stands in.
        TopicHost topics;
        window.PageView()->GetWorkspace()->setHost(QStringLiteral("TopicWrap"), {&topics, &topics, &topics});
        bool cancel = false;
        emit outline->outline()->itemClick(objectives, cancel);

        EXPECT_FALSE(cancel);
        EXPECT_EQ(topics.shown, 1);
        EXPECT_EQ(window.PageView()->CurrentID(), objectives);
        // An item the page view shows from elsewhere is selected in the outline.
        const QString mission = QStringLiteral("10000000000000000000000000000120");
        EXPECT_TRUE(window.PageView()->ShowItem(mission, false));
        EXPECT_EQ(outline->SelectedItem().section(u'.', -1), mission);
        QTest::qWait(1500);
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(window.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/navigator-in-main-window.png")));
    }
    WXN8_App::DesktopPanes::installNavigator(nullptr);
}

// The program's window on the seed plan, with the navigator's plan outline shown; topics have no host yet.
class OutlineInTheMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kEnginePrepared);
        WXN8_App::appResources().setResourceFolder(desktoptest::sourceFolder(QStringLiteral("WXN8_App/resources")));
        WXN8_App::DesktopPanes::installNavigator(
            [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });
        const auto texts = WXN8_App::appResources().GetResources();
        dispatcher = std::make_unique<WXN8_App::Actions::ActionDispatcher>(
            &app, &hooks, WXN8_App::Actions::ActionTexts(texts->resources(QStringLiteral("misc")), nullptr));
        window = std::make_unique<WXN8_App::Desktop::frmMain>();
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        app.desktop = window.get();
        window->Init(&app, dispatcher.get());
        app.openSeedPlan();
        app.raiseAfterOpen();
        window->ShowPlan();
        app.helper.showItem = [this](const QString& id) { return window->PageView()->ShowItem(id, false); };
        auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(window->Navigator());
        ASSERT_NE(pane, nullptr);
        pane->setNavigationMode(1);
        outline = pane->planOutline()->superOutline();
    }
    void TearDown() override
    {
        window.reset();
        dispatcher.reset();
        WXN8_App::DesktopPanes::installNavigator(nullptr);
    }

    /** A press and release of a mouse button on the first entry whose caption ends with that title. */
    void click(const QString& title, Qt::MouseButton button = Qt::LeftButton)
    {
        QTreeWidget* tree = outline->outline()->treeView();
        const QList<QTreeWidgetItem*> found = tree->findItems(title, Qt::MatchEndsWith | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << title.toStdString();
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(found.first()).center());
    }

    QString selected() const { return outline->SelectedItem().section(u'.', -1); }

    desktoptest::TestApplication app;
    WXN8_App::Actions::tests::FakeHooks hooks;
    std::unique_ptr<WXN8_App::Actions::ActionDispatcher> dispatcher;
    std::unique_ptr<WXN8_App::Desktop::frmMain> window;
    WXN8_Outline::SuperOutline* outline = nullptr;
};

TEST_F(OutlineInTheMainWindow, AClickOnAnItemWithoutItsEditorSelectsItAndShowsTheNotReadyPage)
{
    const QString sales = QStringLiteral("20000000000000000000000000000400");
    click(QStringLiteral("Sales Forecast"));
    EXPECT_EQ(selected(), sales);
    EXPECT_EQ(window->PageView()->CurrentID(), sales);
    WXN8_App::PageView::Workspace* workspace = window->PageView()->GetWorkspace();
    EXPECT_TRUE(workspace->notReady()->isVisible());
    EXPECT_EQ(workspace->notReady()->link()->text(),
              QStringLiteral("This page is not ready yet. Answer the set-up questions first."));
    EXPECT_EQ(window->PageView()->caption()->text(), QStringLiteral("Sales Forecast"));

    const QString objectives = QStringLiteral("10000000000000000000000000000110");
    click(QStringLiteral("Objectives"));
    EXPECT_EQ(selected(), objectives);
    EXPECT_EQ(window->PageView()->CurrentID(), objectives);
    EXPECT_EQ(workspace->notReady()->geometry(), workspace->rect());
    EXPECT_TRUE(workspace->notReady()->link()->isVisible());
    QTest::qWait(1500);
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(window->grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/outline-topic-not-ready.png")));
}

} // namespace
