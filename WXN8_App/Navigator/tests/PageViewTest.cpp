// The navigators on the program's own page view.
#include "NavigatorDoubles.h"

#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/Navigator/Navigator_Wizard.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "platform/html/WebEngineSetup.h"

#include <gtest/gtest.h>

using namespace navigatortest;

namespace {

// The page view's panes need the browser engine set up before the application object exists.
const bool kPageViewEnginePrepared = (platform::html::prepareWebEngine(), true);

// Runs the navigator pane against a real page view, with the application, wizard outline, task
// tree and chart editor faked. Showing tasks must switch the page's own Back and Next buttons, and
// editing a chart must reach the editor hosted in its workspace.
TEST(NavigatorOnThePageView, TheButtonsHostsAndChangeFlagAreTheProgramsOwn)
{
    ASSERT_TRUE(kPageViewEnginePrepared);
    // These factories are shared by the whole process, so they go in before the pane is set up and
    // come out at the end.
    WXN8_App::Navigator::TaskWizardParts::install([](QWidget* parent) { return new FakeWizardOutline(parent); },
                                                  [] { return std::make_shared<FakeTaskTree>(); });
    FakeApplication app;
    ASSERT_TRUE(app.templ->Init(QStringLiteral("SBP"), sourceFolder(QStringLiteral("templates/SmallBusinessPlan"))));
    WXN8_App::PageView::PageView page;
    FakeEditor chartEditor;
    page.GetWorkspace()->setHost(QStringLiteral("ChartWrap"), {&chartEditor, nullptr, nullptr});
    app.desktop.programPage = &page;
    {
        // The inner scope destroys the pane while the page, the editor and the factories it relies
        // on are still in place.
        WXN8_App::Navigator::Navigator pane;
        pane.Init(&app);
        app.open();
        // The cast holds only because the factory installed above makes this type.
        auto& tasks = *static_cast<FakeWizardOutline*>(pane.planWizard()->wizardOutline());

        pane.ShowItem(QStringLiteral("setup_dates"));
        EXPECT_TRUE(page.BackEnabled());
        EXPECT_TRUE(page.NextEnabled());
        pane.ShowItem(QStringLiteral("myplan"));
        EXPECT_FALSE(page.BackEnabled());

        pane.ShowItem(tasks.steps().last().itemId);
        EXPECT_FALSE(page.NextEnabled());
        pane.MoveForward(); // no host shown: nothing changed (and the last task stays)
        // One request, carrying false for "nothing changed".
        EXPECT_EQ(tasks.nextAsks, QList<bool>{false});

        pane.planOutline()->superOutline()->outline()->setSelectedItem(
            QStringLiteral("30000000000000000000000000000100"));
        pane.planOutline()->EditProperties();
        // The dialog count rises only if the request reached the host registered as ChartWrap.
        EXPECT_EQ(chartEditor.dialogs, 1);
    }
    WXN8_App::Navigator::TaskWizardParts::install(nullptr, nullptr);
}

} // namespace
