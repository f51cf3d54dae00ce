// The navigator pane in the program's main window, over the sample edition's plan.
#include "WXN8_App/Desktop/tests/DesktopDoubles.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/IWorkspaceComponent.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "common/ResourcesGlobal.h"
#include "platform/html/WebEngineSetup.h"

#include <QtTest/QTest>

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

} // namespace
