/*
 * Drives a real PageView over the fake application and checks which item is current, what its
 * panes show and which actions ran. The fixture loads template resources and settings, initialises
 * the view, hangs a recording topic host into its workspace and opens it, and connects the event
 * recorders last. Tests then swap resources or settings and call ShowItem, which has to pick up
 * the new values. An item switch passes the leave event, the BeforeShow veto and the old host's
 * consent before the new item becomes current; the tests follow that path and its refusals, then
 * the splitters, the instruction pane and the fallback pages.
 */
#include "WXN8_App/PageView/tests/PageFixture.h"

#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/NotReady.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_HTMLViewer/tests/ViewerFixture.h"

#include "common/Resources.h"
#include "testsupport/CaseNames.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace WXN8_App::PageView::tests {
namespace {

using viewertest::waitFor;

/** A host for plan topics until the topic editor exists: it shows every item and records what it was given. */
class TopicHost : public QWidget, public Actions::IComponent, public Actions::IWorkspaceComponent
{
public:
    // An object is an item to show and is accepted even while leave is false. Anything else, such
    // as an empty variant, is the request to let go of the current item, and leave alone answers
    // it.
    bool ShowItem(const QVariant& item) override
    {
        shown.append(com::isObject(item) ? QStringLiteral("item") : QStringLiteral("leave"));
        return leave || com::isObject(item);
    }
    // Keeps no focus state, so a second call reports a first focus again.
    bool IsFirstFocus() override { return true; }
    QStringList shown;
    bool leave = true;
};

/** The sample edition's instructions without the one of the given page. */
QString sampleInstructionsWithout(const QString& id)
{
    // An id without an instruction gives the text back unchanged.
    QString text = sampleFile(QStringLiteral("instructions.xml"));
    const QString start = QStringLiteral("<instruction id=\"") + id + QStringLiteral("\">");
    const qsizetype from = text.indexOf(start);
    // The closing tag is searched from the opening one, because earlier instructions end with the
    // same tag. With the start at 100 and the end tag found at 180, 180 + 14 - 100 = 94 characters
    // go, both tags included.
    if (from >= 0) {
        const QString end = QStringLiteral("</instruction>");
        text.remove(from, text.indexOf(end, from) + end.size() - from);
    }
    return text;
}

// The static document is parsed on the first call and lives until the program ends, so the nodes
// given out as roots keep their document. Later calls set another root on a new Resources object
// over the same tree.
std::shared_ptr<common::Resources> programResources(const QString& group)
{
    static platform::xml::XmlDocument app = [] {
        platform::xml::XmlDocument doc;
        doc.load(testsupport::fixture(QStringLiteral("../../../resources/App.xml")));
        return doc;
    }();
    auto resources = std::make_shared<common::Resources>();
    resources->setRoot(app.documentElement().findDescendantById(group));
    return resources;
}

class PageViewTest : public ::testing::Test
{
protected:
    // The order matters: resources and settings are in place before Init, the host before
    // AfterOpen, and the recorders are connected last, so that opening the view leaves nothing in
    // events.
    PageViewTest()
    {
        actions.app.templ.addResource(QStringLiteral("workspace"), sampleFile(QStringLiteral("workspace.xml")));
        // The edition's own setup_dates instruction is cut out and a new one is put before the
        // root's closing tag, which leaves one instruction with that id. Its first tool starts
        // datesguide and has no autoload; the second starts datessetup and has it. A test can thus
        // tell an automatic start from a click that takes the first wizard tool.
        actions.app.templ.addResource(
            QStringLiteral("instructions"),
            sampleInstructionsWithout(QStringLiteral("setup_dates"))
                .replace(QStringLiteral("</instructions>"),
                         QStringLiteral("<instruction id=\"setup_dates\"><tools><tool><caption>Guide</caption>"
                                        "<action type=\"wizard\">datesguide</action></tool><tool autoload=\"-1\">"
                                        "<caption>Set up</caption><action type=\"wizard\">datessetup</action></tool>"
                                        "</tools><html>Dates.</html></instruction></instructions>")));
        // Leaving setup writes LeftSetup, which the BeforeShow recorder reads back. The recorded
        // text therefore proves whether the leave event ran before the signal.
        actions.app.templ.addResource(
            QStringLiteral("events"),
            QStringLiteral("<events><item id=\"setup\"><event id=\"onexit\"><action type=\"updatesetting\" "
                           "id=\"LeftSetup\" datatype=\"8\" value=\"yes\"/></event></item>"
                           "<item id=\"10000000000000000000000000000100\"><event id=\"onfirstfocus\">"
                           "<action type=\"wizard\">firstfocus</action></event></item></events>"));
        actions.settings().set(QStringLiteral("StartMonth"), qint16(3));
        actions.settings().set(QStringLiteral("StartYear"), qint16(2026));
        actions.settings().set(QStringLiteral("PlanPurpose"), QStringLiteral("loan"));
        topicItem.title = QStringLiteral("Executive Summary");
        // The fake plan gets the address of a member. topicItem is declared before view and so
        // destroyed after it, which keeps the address valid as long as the view can ask for the
        // item.
        actions.app.document.planData.data.items.insert(QStringLiteral("10000000000000000000000000000100"), &topicItem);
        view.resize(760, 560);
        // Qt reports a child as visible only when its window is shown too, so the isVisible checks
        // need this call.
        view.show();
        view.Init(&actions.dispatcher,
                  programResources(QStringLiteral("pageview")),
                  programResources(QStringLiteral("misc")));
        // One object fills the three places of the host, as widget and as both interfaces, so that
        // the workspace's calls and the widget's visibility can be checked on the same pointer.
        view.GetWorkspace()->setHost(QStringLiteral("TopicWrap"), Workspace::Host{topic, topic, topic});
        view.AfterOpen();
        QObject::connect(&view, &PageView::BeforeShow, [this](const QString& id, bool& cancel) {
            events.append(QStringLiteral("BeforeShow ") + id + QStringLiteral(" left setup: ") +
                          actions.settings().valueOf(QStringLiteral("LeftSetup")).toString());
            // A test names the item to refuse in cancelled. The plain assignment gives the flag a
            // definite value at each emission.
            cancel = id == cancelled;
        });
        QObject::connect(&view, &PageView::AfterShow, [this](const QString& id) {
            events.append(QStringLiteral("AfterShow ") + id);
        });
    }

    // A test that does not call this has a plan without the setting, which is a different case
    // from a stored false.
    void setAutoShow(const QVariant& value)
    {
        actions.app.document.planData.data.otherSettings.Add(106, QStringLiteral("autoShowWizards"), value);
    }
    // Filters by substring, so that other helper calls do not disturb the comparison, and keeps
    // the order of the starts.
    QStringList wizards() const { return actions.app.helper.calls.filter(QStringLiteral("ShowWizard")); }

    PageActions actions;
    TopicItem topicItem;
    PageView view;
    TopicHost* topic = new TopicHost; // the workspace owns it

    QStringList events;
    QString cancelled;
};

// LeftSetup is still unset at the first BeforeShow and holds yes at the second, so the exit event
// of setup ran in between. The repeated call answers true without adding an event, and an empty id
// is refused.
TEST_F(PageViewTest, ShowItemRunsTheLeaveEventBeforeBeforeShowThenAfterShow)
{
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup"), false));
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup_dates"), false));
    EXPECT_TRUE(view.ShowItem(QStringLiteral("setup_dates"), false)); // the same item: nothing happens
    EXPECT_EQ(events,
              QStringList({QStringLiteral("BeforeShow setup left setup: "),
                           QStringLiteral("AfterShow setup"),
                           QStringLiteral("BeforeShow setup_dates left setup: yes"),
                           QStringLiteral("AfterShow setup_dates")}));
    EXPECT_EQ(view.CurrentID(), QStringLiteral("setup_dates"));
    EXPECT_FALSE(view.ShowItem(QString(), false));
}

TEST_F(PageViewTest, ACancelledOrRefusedSwitchKeepsTheItemAndItsCaption)
{
    ASSERT_TRUE(view.ShowItem(QStringLiteral("10000000000000000000000000000100"), true));
    const QString caption = view.caption()->text();
    // The switch is refused in two ways, first by the signal and then by the host. The veto is
    // cleared before the host starts to refuse, so that the second false can come from the host
    // alone.
    cancelled = QStringLiteral("setup");
    EXPECT_FALSE(view.ShowItem(QStringLiteral("setup"), false));
    cancelled.clear();
    topic->leave = false;
    EXPECT_FALSE(view.ShowItem(QStringLiteral("setup"), false));
    EXPECT_EQ(view.CurrentID(), QStringLiteral("10000000000000000000000000000100"));
    EXPECT_EQ(view.caption()->text(), caption);
    EXPECT_EQ(view.GetWorkspace()->shownControl(), topic);
}

TEST_F(PageViewTest, TheCaptionShowsAnAmpersandAsItself)
{
    // The entity makes the id R&D. A label takes a single ampersand as the mark of a shortcut
    // letter, so the caption has to hold two for one to appear.
    actions.app.templ.addResource(QStringLiteral("workspace"),
                                  QStringLiteral("<workspace><behavior id=\"R&amp;D\"><html>x</html></behavior>"
                                                 "</workspace>"));
    ASSERT_TRUE(view.ShowItem(QStringLiteral("R&D"), true));
    EXPECT_EQ(view.caption()->text(), QStringLiteral("Task R&&D"));
}

// One row of the automatic start table. The two settings are variants because a missing setting is
// a case of its own beside true and false.
struct AutoWizardCase
{
    const char* name;
    QVariant autoShow; // invalid: the plan has no such setting
    QVariant finished;
    bool ignorePrompts;
    bool runs;
};

// A missing finished setting counts as not finished, so the wizard runs, while a missing autoShow
// counts as off. Ignoring prompts suppresses the start even when both settings would allow it.
const AutoWizardCase kAutoWizards[] = {
    {"OnAndNotFinished", true, false, false, true},
    {"OnWithoutFinishedSetting", true, QVariant(), false, true},
    {"OnButFinished", true, true, false, false},
    {"Off", false, false, false, false},
    {"Missing", QVariant(), false, false, false},
    {"IgnorePrompts", true, false, true, false},
};

class AutoWizards : public PageViewTest, public ::testing::WithParamInterface<AutoWizardCase>
{
};

TEST_P(AutoWizards, StartOnlyWhenThePlanAsksAndTheItemIsNotFinished)
{
    const AutoWizardCase& c = GetParam();
    // An invalid variant must leave the setting absent; storing it would test another case.
    if (c.autoShow.isValid())
        setAutoShow(c.autoShow);
    if (c.finished.isValid())
        actions.settings().set(QStringLiteral("IsFinished_setup_dates"), c.finished);
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup_dates"), c.ignorePrompts));
    // Comparing the whole list also shows that a single wizard started and that it was the
    // autoload tool, not the first one.
    EXPECT_EQ(wizards(), c.runs ? QStringList({QStringLiteral("ShowWizard datessetup")}) : QStringList());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(PageView, AutoWizards, ::testing::ValuesIn(kAutoWizards), testsupport::CaseName{});

TEST_F(PageViewTest, ANotReadyItemShowsThePlaceholderWhoseLinkRunsTheFirstWizardTool)
{
    // A stored false brings the placeholder forward over the full workspace. The page's host is
    // hidden but stays the active component, unlike an item whose kind has no host, where the
    // active component is null.
    actions.settings().set(QStringLiteral("IsReady_setup_dates"), false);
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup_dates"), true));
    Workspace* workspace = view.GetWorkspace();
    EXPECT_TRUE(workspace->notReady()->isVisible());
    EXPECT_EQ(workspace->notReady()->geometry(), workspace->rect());
    EXPECT_FALSE(workspace->GetMiscEditor()->isVisible());
    EXPECT_FALSE(workspace->contextHelp()->isVisible());
    EXPECT_EQ(workspace->ActiveComponent(), workspace->GetMiscEditor());
    QTest::mouseClick(workspace->notReady()->link(), Qt::LeftButton);
    EXPECT_EQ(wizards(), QStringList({QStringLiteral("ShowWizard datesguide")}));
    EXPECT_TRUE(actions.log.contains(QStringLiteral("NotReady.ShowWizard")));

    // Once the setting says ready, the host comes forward.
    actions.settings().set(QStringLiteral("IsReady_setup_dates"), true);
    // The test hands the change to the view itself; this call makes the workspace look at the
    // setting again.
    view.AfterPlanSettingChange(QStringLiteral("IsReady_setup_dates"), QStringLiteral("change"));
    EXPECT_FALSE(workspace->notReady()->isVisible());
    EXPECT_TRUE(workspace->GetMiscEditor()->isVisible());
}

TEST_F(PageViewTest, AnItemWhoseKindHasNoHostYetShowsThePlaceholderAndBecomesCurrent)
{
    const QString sales = QStringLiteral("20000000000000000000000000000400");
    TableItem table;
    table.title = QStringLiteral("Sales Forecast");
    actions.app.document.planData.data.items.insert(sales, &table);
    ASSERT_TRUE(view.ShowItem(QStringLiteral("10000000000000000000000000000100"), true));
    // Drops the entry from showing the topic, so that the next check sees just the request to
    // leave.
    topic->shown.clear();

    EXPECT_TRUE(view.ShowItem(sales, true));
    Workspace* workspace = view.GetWorkspace();
    EXPECT_EQ(view.CurrentID(), sales);
    EXPECT_EQ(topic->shown, QStringList({QStringLiteral("leave")})) << "the topic host was let go";
    EXPECT_TRUE(workspace->notReady()->isVisible());
    EXPECT_FALSE(topic->isVisible());
    EXPECT_EQ(workspace->notReady()->link()->text(), actions.dispatcher.texts().misc(QStringLiteral("notready_caption")));
    EXPECT_EQ(workspace->ActiveComponent(), nullptr);

    // The next item with a host takes the workspace again, without asking the placeholder.
    EXPECT_TRUE(view.ShowItem(QStringLiteral("10000000000000000000000000000100"), true));
    EXPECT_FALSE(workspace->notReady()->isVisible());
    EXPECT_TRUE(topic->isVisible());
}

TEST_F(PageViewTest, TheSplitterStopsEightPixelsFromTheTopAndTwentyFromTheBottom)
{
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup"), true));
    // The expected positions depend on the laid out height, so it is read after the item is shown.
    const int h = view.background()->height();
    view.setInstructionHeight(2);
    EXPECT_EQ(view.splitbar()->y(), 8);
    view.setInstructionHeight(qint16(h));
    // With h at 500 the bar stands at 476; its own 4 pixels end at 480 and leave 20 for the
    // workspace.
    EXPECT_EQ(view.splitbar()->y(), h - 20 - 4);
    // QRect::bottom is the last row inside the rectangle, hence the 1 to reach the edge.
    EXPECT_EQ(view.GetWorkspace()->geometry().bottom() + 1, h);

    // A drag moves the bar by the pointer's travel, within the same limits.
    view.setInstructionHeight(200);
    QWidget* bar = view.splitbar();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 2));
    // As in Qt's own move events, no button caused the move but the left one is held. The pointer
    // travels from 2 to -300, which is -302, so a bar at 200 would land at -102 and is stopped at
    // 8.
    QMouseEvent move(QEvent::MouseMove,
                     QPointF(10, -300),
                     bar->mapToGlobal(QPointF(10, -300)),
                     Qt::NoButton,
                     Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(bar->y(), 8);
    EXPECT_EQ(view.GetInstructions()->height(), 8);
}

TEST_F(PageViewTest, TheContextHelpPaneKeepsEightPixels)
{
    Workspace* workspace = view.GetWorkspace();
    workspace->setContextHelpHeight(0);
    // A height of 0 is raised to 8: in a workspace 400 high the bar would stand at 388, with 4
    // pixels for itself and 8 for the pane. The oversized request below is stopped by the same
    // distance at the top.
    EXPECT_EQ(workspace->splitbar()->y(), workspace->height() - 4 - 8);
    workspace->setContextHelpHeight(100000);
    EXPECT_EQ(workspace->splitbar()->y(), 8);
}

TEST_F(PageViewTest, HidingAndShowingTheInstructionsBringsThemBackAtTheirHeight)
{
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup"), true));
    view.setInstructionHeight(180);
    // Hiding gives the workspace the whole background but keeps the height of 180 in
    // InstructionHeight, from which the second click restores the pane.
    view.instructionController()->click();
    EXPECT_FALSE(view.GetInstructions()->isVisible());
    EXPECT_EQ(view.instructionController()->text(), QStringLiteral("Show Instructions"));
    EXPECT_EQ(view.GetWorkspace()->geometry(), view.background()->rect());
    EXPECT_EQ(view.InstructionHeight(), 180);
    view.instructionController()->click();
    EXPECT_TRUE(view.GetInstructions()->isVisible());
    EXPECT_EQ(view.GetInstructions()->height(), 180);
    EXPECT_EQ(view.instructionController()->text(), QStringLiteral("Hide Instructions"));
    EXPECT_EQ(actions.log.filter(QStringLiteral("Instructions")),
              QStringList({QStringLiteral("HideInstructions"), QStringLiteral("ShowInstructions")}));
}

TEST_F(PageViewTest, AnItemGoneFromTheOutlineAfterARefreshSwitchesToMyPlan)
{
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup"), true));
    // The first refresh, with setup still available, must ask for nothing. Once the navigator
    // lists it as unavailable, the switch goes through the application's helper and not straight
    // to the view.
    view.AfterRefresh();
    EXPECT_TRUE(actions.app.helper.calls.isEmpty());
    actions.app.desktop.navigator.unavailable = QStringList({QStringLiteral("setup")});
    view.AfterRefresh();
    EXPECT_EQ(actions.app.helper.calls, QStringList({QStringLiteral("ShowItem myplan")}));
}

TEST_F(PageViewTest, AHostWithoutInstructionsGivesThePaneTheDefaultInstruction)
{
    actions.app.templ.addResource(QStringLiteral("instructions"), sampleInstructionsWithout(QStringLiteral("finish")));
    ASSERT_TRUE(view.ShowItem(QStringLiteral("finish"), true));
    // This phrase identifies the default instruction; the setup page tests use the same phrase to
    // prove its absence.
    EXPECT_TRUE(view.GetInstructions()->GetHTMLView()->Source().xml().contains(QStringLiteral("outline on the left")));
}

// A page id and a heading expected in that page's own instruction.
struct SetupPage
{
    const char* id;
    const char* header;
};

const SetupPage kSetupPages[] = {
    {"myplan", "Your plan at a glance"},
    {"setup_company", "Describe your company"},
    {"setup_sales", "Say what you sell"},
    {"setup_finance", "Taxes and purpose of the plan"},
    {"setup_outline", "Choose the outline"},
    {"finish", "Review and print the plan"},
};

class SetupInstructions : public PageViewTest, public ::testing::WithParamInterface<SetupPage>
{
};

TEST_P(SetupInstructions, AreThePagesOwnNotTheDefault)
{
    // Puts the edition's unmodified instructions in place of the ones the fixture altered. Both
    // checks are needed: the heading proves the page's own text, and the missing phrase proves
    // that the default was not shown with it.
    actions.app.templ.addResource(QStringLiteral("instructions"), sampleFile(QStringLiteral("instructions.xml")));
    ASSERT_TRUE(view.ShowItem(QString::fromUtf8(GetParam().id), true));
    const QString shown = view.GetInstructions()->GetHTMLView()->Source().xml();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(GetParam().header))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("outline on the left"))) << shown.toStdString();
}

// The id serves as the test's name, so it has to be unique and consist of letters, digits and
// underscores, as in setup_company.
INSTANTIATE_TEST_SUITE_P(PageView, SetupInstructions, ::testing::ValuesIn(kSetupPages), [](const auto& info) {
    return std::string(info.param.id);
});

// The pictures are saved for looking at and no check compares them; the assertions cover the
// host's record, the caption and the visible page.
TEST_F(PageViewTest, ShowsAnInstructionPageOfTheSampleEdition)
{
    view.GetWorkspace()->setFocus();
    ASSERT_TRUE(view.ShowItem(QStringLiteral("10000000000000000000000000000100"), false));
    EXPECT_EQ(topic->shown, QStringList({QStringLiteral("item")}));
    EXPECT_EQ(view.caption()->text(), QStringLiteral("Task 10000000000000000000000000000100"));
    waitFor([] { return false; }, 700); // let the page paint before the screenshot
    view.grab().save(testsupport::built(QStringLiteral("WXN8_App/PageView/tests/pageview.png")));
    ASSERT_TRUE(view.ShowItem(QStringLiteral("setup_dates"), true));
    waitFor([] { return false; }, 700);
    view.grab().save(testsupport::built(QStringLiteral("WXN8_App/PageView/tests/pageview-setup.png")));
    // The page a plan opens on when it has no page of its own.
    ASSERT_TRUE(view.ShowItem(QStringLiteral("myplan"), true));
    EXPECT_TRUE(view.GetWorkspace()->GetMiscEditor()->isVisible());
    waitFor([] { return false; }, 700);
    view.grab().save(testsupport::built(QStringLiteral("WXN8_App/PageView/tests/pageview-myplan.png")));
}

} // namespace
} // namespace WXN8_App::PageView::tests
