// The navigator pane with its outline and task pages, over the sample edition and its plan.
#include "NavigatorDoubles.h"

#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/Navigator/Navigator_Wizard.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/items/TaskStatusItem.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "common/ResourcesGlobal.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace navigatortest;
using WXN8_App::Navigator::Navigator;
using WXN8_App::Navigator::TaskWizardParts;

namespace {

// Ids of sample plan entries whose titles are Objectives, Mission and Start-up. The first two
// double as item ids of steps in the task list.
const QString kObjectives = QStringLiteral("10000000000000000000000000000110");
const QString kNavigatorMission = QStringLiteral("10000000000000000000000000000120");
const QString kStartupTable = QStringLiteral("20000000000000000000000000000100");

/** The pane with the task-tree stand-in installed, on the sample edition with its plan open. */
class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factories go in before the pane is created, because its task page gets both the
        // control and the trees from them.
        TaskWizardParts::install([](QWidget* parent) { return new FakeWizardOutline(parent); },
                                 [] { return std::make_shared<FakeTaskTree>(); });
        ASSERT_TRUE(
            app.templ->Init(QStringLiteral("SBP"), sourceFolder(QStringLiteral("templates/SmallBusinessPlan"))));
        pane = std::make_unique<Navigator>();
        pane->resize(260, 520);
        // Init comes before open(), so the pane is already attached when AfterOpen announces the
        // plan.
        pane->Init(&app);
        app.open();
    }
    void TearDown() override
    {
        // The pane goes first, while the application it was given still exists. Clearing the
        // factories afterwards keeps these doubles out of the tests that follow.
        pane.reset();
        TaskWizardParts::install(nullptr, nullptr);
    }

    // The unchecked cast holds because the factory installed in SetUp creates nothing but
    // FakeWizardOutline.
    FakeWizardOutline& tasks() { return *static_cast<FakeWizardOutline*>(pane->planWizard()->wizardOutline()); }
    WXN8_Outline::SuperOutline& outline() { return *pane->planOutline()->superOutline(); }
    platform::commandbar::Item& tab(const char* key) { return pane->tabs()->item(QString::fromLatin1(key)); }
    FakePageView& page() { return app.desktop.pageView; }
    std::shared_ptr<WXN8_PlanData::IData> data() { return app.document.plan->Data(); }
    qint32 storedStatus(const QString& stepId)
    {
        // 99 is this fixture's own mark for "nothing stored". It keeps a missing entry apart from
        // a stored 0, which means that a task was set back to unfinished.
        const auto item = data()->TaskStatuses()->Item(stepId);
        return item ? item->Status : 99;
    }
    void select(const QString& key)
    {
        // The selection is set directly on the inner tree, and the command states are then brought
        // up to date by hand, so that the commands a test runs next go by the new selection.
        outline().outline()->setSelectedItem(key);
        outline().UpdateCommandStates();
    }

    // Declared before the pane, so it is destroyed after it even when a test ends early.
    FakeApplication app;
    std::unique_ptr<Navigator> pane;
};

// ---- The pane ---------------------------------------------------------------------------------------------------

struct VisibleCase
{
    const char* name;
    QList<bool> writes;
    // The number of Show signals expected for the writes, and below it the number of Hide signals.
    int shows;
    int hides;
};

class PaneVisibility : public NavigatorTest, public ::testing::WithParamInterface<VisibleCase>
{
};

TEST_P(PaneVisibility, FirstWriteAlwaysCountsThenOnlyChanges)
{
    // The value reads as true before any write, yet the first write of true must still raise Show.
    // In the Toggled case, true raises Show, false raises Hide, the second false raises nothing
    // and the last true raises Show again: two and one.
    EXPECT_TRUE(pane->IsVisible()); // the start value reads as true
    QSignalSpy shown(pane.get(), &Navigator::Show);
    QSignalSpy hidden(pane.get(), &Navigator::Hide);
    for (bool value : GetParam().writes)
        pane->setIsVisible(value);
    EXPECT_EQ(shown.count(), GetParam().shows);
    EXPECT_EQ(hidden.count(), GetParam().hides);
    EXPECT_EQ(pane->IsVisible(), GetParam().writes.last());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Navigator,
                         PaneVisibility,
                         ::testing::Values(VisibleCase{"TrueAtOnce", {true}, 1, 0},
                                           VisibleCase{"TrueTwice", {true, true}, 1, 0},
                                           VisibleCase{"FalseAtOnce", {false}, 0, 1},
                                           VisibleCase{"Toggled", {true, false, false, true}, 2, 1}),
                         testsupport::CaseName{});

// The active component has its own field because it can part from the page on screen: with mode 2
// the outline stays visible and checked while the task page is active.
struct ModeCase
{
    const char* name;
    QList<int> writes;
    const char* caption;
    bool outlineShown;
    bool outlineChecked;
    bool outlineActive;
};

class PaneModes : public NavigatorTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(PaneModes, CaptionChecksShownPageAndActiveComponentFollowTheMode)
{
    pane->setNavigate_Tasks(QStringLiteral("Tasks"));
    pane->setNavigate_Outline(QStringLiteral("Outline"));
    // A child widget reports isVisible() as true only while its window is shown, so the page
    // checks below need the pane on screen.
    pane->show();
    QSignalSpy changed(pane.get(), &Navigator::NavigationModeChanged);
    // Starts at -1, which no case writes, so a signal that never arrives can't pass for a stored
    // mode.
    int seenAtEvent = -1;
    QObject::connect(pane.get(), &Navigator::NavigationModeChanged, [&] { seenAtEvent = pane->NavigationMode(); });
    for (int value : GetParam().writes)
        pane->setNavigationMode(value);

    EXPECT_EQ(changed.count(), GetParam().writes.size()); // every write, the same value too
    EXPECT_EQ(seenAtEvent, GetParam().writes.last());     // stored before the event
    EXPECT_EQ(pane->NavigationMode(), GetParam().writes.last());
    // The expected captions end in a space: the heading entry shows the caption of the current
    // page with a space added.
    EXPECT_EQ(tab("NavigationMode").caption(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(pane->planOutline()->isVisible(), GetParam().outlineShown);
    EXPECT_EQ(pane->planWizard()->isVisible(), !GetParam().outlineShown);
    EXPECT_EQ(tab("planoutline").isChecked(), GetParam().outlineChecked);
    EXPECT_EQ(tab("taskwizard").isChecked(), !GetParam().outlineChecked);
    // The two pages are different types, so one branch is cast to IComponent to give the
    // conditional expression a common type.
    EXPECT_EQ(pane->ActiveComponent(),
              GetParam().outlineActive ? static_cast<WXN8_App::Actions::IComponent*>(pane->planOutline())
                                       : pane->planWizard());
}

// Writes go through setNavigationMode one by one, and each raises a signal. BackToTasks writes 1
// and then 0, so two signals are expected and the mode seen last is 0.
INSTANTIATE_TEST_SUITE_P(
    Navigator,
    PaneModes,
    ::testing::Values(ModeCase{"Outline", {1}, "Outline ", true, true, true},
                      ModeCase{"BackToTasks", {1, 0}, "Tasks ", false, false, false},
                      ModeCase{"SameModeAgain", {1, 1}, "Outline ", true, true, true},
                      // 2 is stored and raised but changes nothing on screen; the task page is the active component.
                      ModeCase{"OtherValueKeepsTheScreen", {1, 2}, "Outline ", true, true, false}),
    testsupport::CaseName{});

TEST_F(NavigatorTest, CaptionsReachTheTabEntries)
{
    // The ampersands must come through unchanged, both on the tab entries and when the caption is
    // read back.
    pane->setNavigate_Tasks(QStringLiteral("&Wizard Tasks"));
    pane->setNavigate_Outline(QStringLiteral("Plan &Outline"));
    EXPECT_EQ(tab("taskwizard").caption(), QStringLiteral("&Wizard Tasks"));
    EXPECT_EQ(tab("planoutline").caption(), QStringLiteral("Plan &Outline"));
    EXPECT_EQ(pane->Navigate_Outline(), QStringLiteral("Plan &Outline"));
}

TEST_F(NavigatorTest, TabClicksSwitchTheModeOrCloseThePane)
{
    // Written once up front, so that the Hide at the end comes from a real change and not from the
    // rule that a first write always counts.
    pane->setIsVisible(true);
    QSignalSpy changed(pane.get(), &Navigator::NavigationModeChanged);
    QSignalSpy hidden(pane.get(), &Navigator::Hide);

    pane->tabs()->click(&tab("planoutline"));
    EXPECT_EQ(pane->NavigationMode(), 1);
    pane->tabs()->click(&tab("planoutline")); // the page already shown: set again
    pane->tabs()->click(&tab("NavigationMode"));
    // Two signals so far: one for the switch to the outline and one for the repeated click on it.
    // A click on the heading entry adds none.
    EXPECT_EQ(changed.count(), 2);
    pane->tabs()->click(&tab("taskwizard"));
    EXPECT_EQ(pane->NavigationMode(), 0);
    EXPECT_EQ(changed.count(), 3);

    pane->tabs()->click(&tab("close"));
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(pane->IsVisible());
}

TEST_F(NavigatorTest, ShowItemSelectsInBothPagesWhicheverIsShown)
{
    pane->setNavigationMode(1);
    pane->ShowItem(kObjectives);
    // The selection is a dotted path down the outline, and the part after the last dot is the
    // item's own id.
    EXPECT_EQ(outline().SelectedItem().section(u'.', -1), kObjectives);
    // The control raises ShowItem as it selects. An empty page view log below therefore means that
    // the pane held the signal back, not that none came.
    EXPECT_EQ(tasks().selectAsks, QStringList{kObjectives});
    EXPECT_EQ(tasks().CurrentTask()->property("Caption").toString(), QStringLiteral("Objectives"));
    EXPECT_TRUE(page().shown.isEmpty()); // selecting for the page view does not show anything again
}

struct AvailableCase
{
    const char* name;
    const char* id;
    bool available;
};

class PaneAvailability : public NavigatorTest, public ::testing::WithParamInterface<AvailableCase>
{
};

TEST_P(PaneAvailability, EitherPageOffersTheItemAndBothAreAsked)
{
    const QString id = QString::fromUtf8(GetParam().id);
    EXPECT_EQ(pane->IsAvailable(id), GetParam().available);
    // The task control is asked exactly once in every case, also when the outline alone could have
    // answered, so the two checks must not be joined in a way that skips the second.
    EXPECT_EQ(tasks().availabilityAsks, QStringList{id});
}

INSTANTIATE_TEST_SUITE_P(Navigator,
                         PaneAvailability,
                         ::testing::Values(AvailableCase{"InBoth", "10000000000000000000000000000110", true},
                                           AvailableCase{"OnlyInTheTasks", "setup_company", true},
                                           AvailableCase{"OnlyInTheOutline", "plan", true},
                                           AvailableCase{"InNeither", "nosuchitem", false}),
                         testsupport::CaseName{});

struct TitleCase
{
    const char* name;
    const char* id;
    // A null here leaves the control without a current task, as setWizard sets current to -1.
    const char* selectTask; // the task made current first, or null
    const char* title;
};

class PaneTitles : public NavigatorTest, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(PaneTitles, StepsFirstThenPlanItemsThenTheOutlineSelection)
{
    // A step whose id is also a plan item's id.
    tasks().tree->steps.append(Step{kNavigatorMission, QStringLiteral("other"), QStringLiteral("Step over Mission")});
    // The outline is the page shown and has a selection of its own, so a title taken from the task
    // list proves that steps go first whatever the mode.
    pane->setNavigationMode(1);
    select(kStartupTable);
    if (GetParam().selectTask)
        tasks().SelectItem(QString::fromUtf8(GetParam().selectTask));
    EXPECT_EQ(pane->GetTitle(QString::fromUtf8(GetParam().id)), QString::fromUtf8(GetParam().title));
}

// Id ...120 belongs both to the added step and to the plan's Mission, and the step's caption wins.
// Id ...130 is no step's id, so the plan item's title is used. An empty id asks about the
// selection: the current task if there is one, otherwise the outline's Start-up.
INSTANTIATE_TEST_SUITE_P(
    Navigator,
    PaneTitles,
    ::testing::Values(TitleCase{"StepCaption", "task_0110", nullptr, "Objectives"},
                      TitleCase{"StepBeforeItem", "10000000000000000000000000000120", nullptr, "Step over Mission"},
                      TitleCase{"PlanItemTitle", "10000000000000000000000000000130", nullptr, "Keys to Success"},
                      TitleCase{"Neither", "nosuchitem", nullptr, ""},
                      TitleCase{"CurrentTaskEvenInOutlineMode", "", "setup_dates", "Choose the plan's start date"},
                      TitleCase{"OutlineSelectionWithoutTask", "", nullptr, "Start-up"}),
    testsupport::CaseName{});

TEST_F(NavigatorTest, TitlesWithoutAPlanAreEmpty)
{
    // Without a plan the application hands out no document. The id used is an item id and not a
    // step id, so the step lookup finds nothing and the title would have to come from the plan.
    app.document.plan.reset();
    EXPECT_EQ(pane->GetTitle(kObjectives), QString());
}

TEST_F(NavigatorTest, BackAndForwardMoveThroughTheTasks)
{
    // The step for the start date follows this one in the list, so one move forward and one back
    // must end where they began.
    tasks().SelectItem(QStringLiteral("setup_company"));
    pane->MoveForward();
    EXPECT_EQ(tasks().CurrentTask()->property("Caption").toString(), QStringLiteral("Choose the plan's start date"));
    pane->MoveBack();
    EXPECT_EQ(tasks().CurrentTask()->property("Caption").toString(), QStringLiteral("Describe your company"));
}

// ---- The task page ----------------------------------------------------------------------------------------------

TEST_F(NavigatorTest, TheCurrentOutlinesTasksAreLoadedWithTheirStoredStates)
{
    // The sample's task list holds one tree per outline; the plan's outline is "main".
    ASSERT_TRUE(tasks().tree);
    EXPECT_EQ(tasks().tree->source.attribute(QStringLiteral("id")), QStringLiteral("main"));
    EXPECT_EQ(tasks().tree->steps.first().id, QStringLiteral("myplan"));
    // Opening the plan must refresh the items exactly once; a second refresh here would mean that
    // the pane reacts twice to the same opening.
    EXPECT_EQ(tasks().refreshes, 1);

    data()->TaskStatuses()->Add(QStringLiteral("task_0120"), WXN8_PlanData::TaskStatusEnum(2));
    // Stored to show the opposite of what the name suggests: this state must not tick task_0130.
    // Only task_0120, stored as 2, is expected in the list, since 0 alone counts as unfinished.
    data()->TaskStatuses()->Add(QStringLiteral("task_0130"), WXN8_PlanData::TaskStatus_Complete);
    // Loading again makes the control ask for the state of each step, which is when the two stored
    // states reach its list.
    pane->planWizard()->LoadTaskWizard();
    EXPECT_EQ(tasks().checked, QStringList{QStringLiteral("task_0120")}); // any state but 0 is finished
}

TEST_F(NavigatorTest, OnlyTheExactOutlineChangeEventReloadsTheTasks)
{
    // Opening the plan has already loaded and refreshed once, so the checks compare with these
    // counts instead of fixed numbers.
    const int loads = tasks().loads;
    const int refreshes = tasks().refreshes;
    std::shared_ptr<QObject> outline = app.document.plan->Outline();
    // The event name is matched with its case, so this spelling must leave the load count as it
    // is.
    emit app.document.plan->forceEvent(QStringLiteral("curroutlinechange"), outline);
    EXPECT_EQ(tasks().loads, loads);
    emit app.document.plan->forceEvent(QStringLiteral("CurrOutlineChange"), outline);
    EXPECT_EQ(tasks().loads, loads + 1);
    EXPECT_EQ(tasks().refreshes, refreshes + 1);

    app.document.plan->Outline()->Refresh();
    EXPECT_EQ(tasks().refreshes, refreshes + 2); // availability follows the outline
}

TEST_F(NavigatorTest, TheTreesActionsRunThroughTheApplication)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(QStringLiteral("<initialize type=\"updatesetting\"/>")));
    // Starts as a valid element, so finding it null afterwards proves that the pane wrote the
    // application's answer, which is Nothing, into the reference.
    XmlNode result = document.documentElement();
    emit tasks().tree->Execute(document.documentElement(), result);
    EXPECT_EQ(app.actions, QStringList{QStringLiteral("updatesetting")});
    EXPECT_TRUE(result.isNull()); // what the dispatcher gave back
}

TEST_F(NavigatorTest, StatusChangesAreStoredInThePlanAsMinusOneOrZero)
{
    emit tasks().UpdateStatus(QStringLiteral("task_0110"), true);
    EXPECT_EQ(storedStatus(QStringLiteral("task_0110")), -1);
    EXPECT_TRUE(pane->planWizard()->GetStatus(QStringLiteral("task_0110")));
    emit tasks().UpdateStatus(QStringLiteral("task_0110"), false);
    // Clearing a task keeps its entry and stores 0 in it. Had the entry been removed, storedStatus
    // would give 99.
    EXPECT_EQ(storedStatus(QStringLiteral("task_0110")), 0);
    EXPECT_FALSE(pane->planWizard()->GetStatus(QStringLiteral("task_0110")));
    EXPECT_FALSE(pane->planWizard()->GetStatus(QStringLiteral("never_stored")));

    // With no plan open there is nowhere to look up a state, and the answer is a plain false.
    app.document.plan.reset();
    EXPECT_FALSE(pane->planWizard()->GetStatus(QStringLiteral("task_0110")));
}

struct NextCase
{
    const char* name;
    const char* from;
    bool changed;
    // Whether the step that was left must end up stored as -1; otherwise nothing may be stored for
    // it.
    bool marked;
};

class TaskNext : public NavigatorTest, public ::testing::WithParamInterface<NextCase>
{
};

TEST_P(TaskNext, MarksTheTaskLeftOnlyWhenThePageChangedAndItHasNoSubSteps)
{
    const QString from = QString::fromUtf8(GetParam().from);
    tasks().moveTo(tasks().indexOfItem(from));
    // This flag belongs to the page view's active component. The pane reads it as it moves on and
    // passes it to the control as IsDone.
    page().workspace.shown.changed = GetParam().changed;
    // Taken before the move, while the step is still current. States are stored under the step id,
    // so the item id in from would not find them.
    const QString stepLeft = tasks().steps()[tasks().current].id;

    pane->MoveForward();

    EXPECT_EQ(tasks().nextAsks, QList<bool>{GetParam().changed});
    // For Objectives with a change, -1 is expected under task_0110. Without a change IsDone is
    // false and nothing is stored, so 99 comes back. Item ...100 has sub steps and stays at 99
    // although its page changed.
    EXPECT_EQ(storedStatus(stepLeft), GetParam().marked ? -1 : 99);
}

INSTANTIATE_TEST_SUITE_P(Navigator,
                         TaskNext,
                         ::testing::Values(NextCase{"Changed", "10000000000000000000000000000110", true, true},
                                           NextCase{"Unchanged", "10000000000000000000000000000110", false, false},
                                           NextCase{"WithSubSteps", "10000000000000000000000000000100", true, false}),
                         testsupport::CaseName{});

TEST_F(NavigatorTest, ATaskClickShowsItsItemAndARefusalKeepsThePreviousTask)
{
    tasks().SelectItem(QStringLiteral("setup_company"));
    // SelectItem on the control raises ShowItem just as a click does, so the page view has already
    // logged an item that must not count below.
    page().shown.clear();

    EXPECT_TRUE(tasks().moveTo(tasks().indexOfItem(kObjectives)));
    EXPECT_EQ(page().shown, QStringList{kObjectives});

    // The refusal comes back through the cancel flag of ShowItem, and moveTo then makes Objectives
    // current again.
    page().refuse = true;
    EXPECT_FALSE(tasks().moveTo(tasks().indexOfItem(kNavigatorMission)));
    EXPECT_EQ(tasks().CurrentTask()->property("Caption").toString(), QStringLiteral("Objectives"));
}

TEST_F(NavigatorTest, SelectingWhileATaskClickIsShownLeavesTheTreeButSetsTheButtons)
{
    tasks().SelectItem(QStringLiteral("setup_company"));
    // Starts as true, so the false expected below also proves that the callback ran.
    bool answer = true;
    // The page view has the pane select the item it shows, while the click is still being shown.
    page().onShow = [&](const QString& id) { answer = pane->planWizard()->SelectItem(id); };
    // Set to false by hand, so that finding it true afterwards shows that the pane wrote it during
    // the click.
    page().backEnabled = false;
    tasks().selectAsks.clear();

    tasks().moveTo(tasks().indexOfItem(kObjectives));

    EXPECT_FALSE(answer);
    // The inner call must not reach the control's SelectItem, which would raise ShowItem again in
    // the middle of the first one.
    EXPECT_TRUE(tasks().selectAsks.isEmpty());
    EXPECT_TRUE(page().backEnabled); // the task being left was not the first
    EXPECT_TRUE(page().nextEnabled);
}

TEST_F(NavigatorTest, TheButtonsFollowTheEndsOfTheTaskList)
{
    // This is the first step, so IsFirst switches Back off while Next stays on; the last step
    // gives the reverse.
    pane->planWizard()->SelectItem(QStringLiteral("myplan"));
    EXPECT_FALSE(page().backEnabled);
    EXPECT_TRUE(page().nextEnabled);
    const QString last = tasks().steps().last().itemId;
    pane->planWizard()->SelectItem(last);
    EXPECT_TRUE(page().backEnabled);
    EXPECT_FALSE(page().nextEnabled);
}

TEST_F(NavigatorTest, TheTaskPageTakesNoCommands)
{
    // An invalid variant means that the key was not handled at all, unlike the outline page, which
    // answers true for this same key.
    EXPECT_FALSE(pane->planWizard()->DoAction(QStringLiteral("File_Print")).isValid());
    EXPECT_FALSE(pane->planWizard()->ActionAvailable(QStringLiteral("Edit_Properties")));
}

// Stands outside the fixture, whose SetUp would install the task doubles. It shows that the pane
// must cope with a null control and still serve the outline.
TEST(NavigatorWithoutTasks, TheTaskPageIsEmptyAndOffersNothing)
{
    // The task wizard's library gives no control and no tree.
    TaskWizardParts::install([](QWidget*) { return nullptr; }, [] { return nullptr; });
    // Runs however the test ends, also when the assertion below returns early. Declared before the
    // application and the pane, it clears the factories after both are gone.
    const auto restore = qScopeGuard([] { TaskWizardParts::install(nullptr, nullptr); });
    FakeApplication app;
    ASSERT_TRUE(app.templ->Init(QStringLiteral("SBP"), sourceFolder(QStringLiteral("templates/SmallBusinessPlan"))));
    Navigator pane;
    pane.Init(&app);
    app.open();
    EXPECT_EQ(pane.planWizard()->Outline(), nullptr);
    EXPECT_FALSE(pane.planWizard()->IsAvailable(QStringLiteral("setup")));
    EXPECT_TRUE(pane.IsAvailable(kObjectives)); // the outline still answers
    pane.ShowItem(kObjectives);
    // Both flags start as true, so the pane must have switched the buttons off itself although
    // there is no control to ask.
    EXPECT_FALSE(app.desktop.pageView.backEnabled);
    EXPECT_FALSE(app.desktop.pageView.nextEnabled);
    // Must do nothing without a control. The title below then comes from the outline's selection,
    // which ShowItem made.
    pane.MoveForward();
    EXPECT_EQ(pane.GetTitle(), QStringLiteral("Objectives"));
}

// ---- The outline page -------------------------------------------------------------------------------------------

TEST_F(NavigatorTest, AClickShowsTheItemAndARefusalCancelsIt)
{
    bool cancel = false;
    // The flag is passed by reference. The pane sets it to true when the page view's ShowItem
    // returns false, and otherwise leaves the click to go on.
    emit outline().outline()->itemClick(kObjectives, cancel);
    EXPECT_EQ(page().shown, QStringList{kObjectives});
    EXPECT_FALSE(cancel);

    page().refuse = true;
    emit outline().outline()->itemClick(kNavigatorMission, cancel);
    EXPECT_TRUE(cancel);
}

struct KeyCase
{
    const char* name;
    const char* key;
    // Whether DoAction must answer true for the key; an unknown key has to leave both logs empty
    // as well.
    bool known;
    const char* effect;
};

class OutlineKeys : public NavigatorTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(OutlineKeys, OnlyTheOutlinesKeysActExactlyAsWritten)
{
    select(kStartupTable);
    const QVariant result = pane->planOutline()->DoAction(QString::fromUtf8(GetParam().key));
    EXPECT_EQ(result.toBool(), GetParam().known);
    // Joins the publisher's log with the editors asked for. Each key should touch at most one of
    // them, so a key that did both would give a longer text and fail.
    const QString effect = app.published.join(u';') + page().workspace.asked.join(u';');
    EXPECT_EQ(effect, QString::fromUtf8(GetParam().effect));
    EXPECT_FALSE(app.held); // the publisher is released after use
}

// The selected item is a table, so the property key asks for the table editor and both print keys
// publish that table as type 1. Keys are matched with their case: edit_delete does nothing, while
// Edit_Delete is a known key.
INSTANTIATE_TEST_SUITE_P(
    Navigator,
    OutlineKeys,
    ::testing::Values(
        KeyCase{"Print", "File_Print", true, "Go 20000000000000000000000000000100 1 [] silent=False"},
        KeyCase{"PrintItem", "Print_CurrentItem", true, "Go 20000000000000000000000000000100 1 [] silent=False"},
        KeyCase{"Properties", "Edit_Properties", true, "table"},
        KeyCase{"OtherCase", "edit_delete", false, ""},
        KeyCase{"Unknown", "Insert_Table", false, ""}),
    testsupport::CaseName{});

struct DeleteCase
{
    const char* name;
    const char* key;
    bool yes;
};

class OutlineDelete : public NavigatorTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(OutlineDelete, TheOutlineAsksAndRemovesTheSelectedItemOnYes)
{
    QStringList prompts;
    // The asker is shared by the whole program and refers to local variables here. It is cleared
    // right after the action, ahead of the assertion that could leave the test early.
    WXN8_Outline::OutlineLibrary::setYesNoAsker([&](const QString& prompt, const QString&) {
        prompts.append(prompt);
        return GetParam().yes;
    });
    select(kNavigatorMission);
    // True says that the key was recognised, not that something was removed, so the answer is the
    // same when the user says no.
    EXPECT_TRUE(pane->planOutline()->DoAction(QString::fromUtf8(GetParam().key)).toBool());
    WXN8_Outline::OutlineLibrary::setYesNoAsker({});
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts.first().contains(QStringLiteral("Mission")));
    EXPECT_EQ(outline().IsAvailable(kNavigatorMission), !GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(Navigator,
                         OutlineDelete,
                         ::testing::Values(DeleteCase{"DeleteYes", "Delete_CurrentItem", true},
                                           DeleteCase{"EditDeleteYes", "Edit_Delete", true},
                                           DeleteCase{"EditDeleteNo", "Edit_Delete", false}),
                         testsupport::CaseName{});

TEST_F(NavigatorTest, TheOutlineAnswersCallersByName)
{
    QObject* control = pane->planOutline()->Outline();
    using WXN8_App::Actions::LateBound::call;
    call(control, QStringLiteral("SelectItem"), {kNavigatorMission});
    EXPECT_EQ(call(control, QStringLiteral("GetTitle")).toString(), QStringLiteral("Mission"));
    EXPECT_TRUE(call(control, QStringLiteral("CanMoveUp")).toBool());
    // 12 is the type that the tree reports below for the selected topic, so this asks whether a
    // sibling of the same kind may be inserted.
    EXPECT_TRUE(call(control, QStringLiteral("CanInsert"), {12}).toBool());

    QObject* tree = com::objectOf(call(control, QStringLiteral("Outline")));
    // The calls below go through this pointer, so the test stops here if the control gives no
    // tree.
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(call(tree, QStringLiteral("ItemType")).toInt(), 12);
    call(tree, QStringLiteral("MoveUp"));
    EXPECT_FALSE(call(control, QStringLiteral("CanMoveUp")).toBool()); // now the first child
    // The selection must stay with the item that moved, not with its old place in the tree.
    EXPECT_EQ(call(tree, QStringLiteral("SelectedItem")).toString(), kNavigatorMission);
}

TEST_F(NavigatorTest, TheOutlinesPreviewAndPropertiesReachTheNavigator)
{
    select(kObjectives);
    emit outline().printItem(kObjectives, true);
    // The second argument of printItem asks for a preview, which is published as type 2; the print
    // keys publish type 1.
    EXPECT_EQ(app.published, QStringList{QStringLiteral("Go %1 2 [] silent=False").arg(kObjectives)});
    emit outline().editProperties(kObjectives);
    EXPECT_EQ(page().workspace.asked, QStringList{QStringLiteral("topic")});
    // The topic editor's dialog must open exactly once. The count is still 1 after the request for
    // the whole plan, which shows that nothing opened then.
    EXPECT_EQ(page().workspace.editor.dialogs, 1);

    select(QStringLiteral("plan")); // no property dialog for the whole plan
    pane->planOutline()->EditProperties();
    EXPECT_EQ(page().workspace.editor.dialogs, 1);
}

struct ExportCase
{
    const char* name;
    const char* selected;
    // The dialog filter expected for the selection. It must not contain a space, because the test
    // cuts the logged request at spaces.
    const char* filter;
    const char* chosen; // the file the user picks, empty for Cancel
    const char* published;
};

class OutlineExport : public NavigatorTest, public ::testing::WithParamInterface<ExportCase>
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        // The texts are shared by the whole program, so the folder in use is kept here and put
        // back in TearDown.
        textsBefore = WXN8_App::appResources().ResourceFolder();
        WXN8_App::appResources().setResourceFolder(testsupport::fixture(QStringLiteral("texts")));
        // Takes the place of the file dialog. It logs the request and answers with a path in the
        // temporary folder, or with nothing for Cancel. It refers to this fixture, so TearDown
        // removes it before the fixture goes.
        WXN8_App::FileDialogs::setHook([this](const WXN8_App::FileDialogs::Request& request) {
            asked.append(request.filter + u' ' + request.title + u' ' + request.fileName);
            const QString chosen = QString::fromUtf8(GetParam().chosen);
            return chosen.isEmpty() ? std::nullopt : std::optional<QString>(app.temp.filePath(chosen));
        });
    }
    void TearDown() override
    {
        WXN8_App::FileDialogs::setHook({});
        // The program's own texts again for the tests after this one.
        WXN8_App::appResources().setResourceFolder(textsBefore);
        NavigatorTest::TearDown();
    }
    QStringList asked;
    QString textsBefore;
};

TEST_P(OutlineExport, TheFilterFollowsTheSelectionAndTheTypeTheChosenFile)
{
    // Taking the table out of the outline puts it in the separate tables group, which the
    // TablesGroup case needs. The group appears only once the outline has been refreshed.
    data()->ParentChild()->RemoveRelationship(kStartupTable);
    app.document.plan->Outline()->Refresh();
    select(QString::fromUtf8(GetParam().selected));
    pane->planOutline()->ExportCurrentItem();
    ASSERT_EQ(asked.size(), 1);
    // The first two words of the logged request are the filter and the start of the title, for
    // example "Plan|*.pdp Export".
    EXPECT_EQ(asked.first().section(u' ', 0, 1), QString::fromUtf8(GetParam().filter) + QStringLiteral(" Export"));
    // The temporary folder differs on each run, so it is cut from the log and the bare file name
    // is compared.
    EXPECT_EQ(app.published.join(u';').replace(app.temp.path() + u'/', QString()),
              QString::fromUtf8(GetParam().published));
    EXPECT_FALSE(app.held);
}

// The type follows the ending of the chosen file: pdf gives 6, htm 3, rtf 4, gif 21 and an unknown
// ending 0. The plan's job has no items, which leaves two spaces after Go. Nothing follows silent=
// because an export does not pass that argument, while printing passes False.
INSTANTIATE_TEST_SUITE_P(
    Navigator,
    OutlineExport,
    ::testing::Values(
        ExportCase{"Plan", "plan", "Plan|*.pdp", "plan.pdf", "Go  6 [plan.pdf] silent="},
        ExportCase{
            "TablesGroup", "tables", "Topic|*.pdp", "t.htm", "Go 20000000000000000000000000000100 3 [t.htm] silent="},
        ExportCase{"Table",
                   "20000000000000000000000000000400",
                   "Table|*.pdp",
                   "t.rtf",
                   "Go 20000000000000000000000000000400 4 [t.rtf] silent="},
        ExportCase{"Chart",
                   "30000000000000000000000000000100",
                   "Chart|*.pdp",
                   "c.gif",
                   "Go 30000000000000000000000000000100 21 [c.gif] silent="},
        ExportCase{"Topic",
                   "10000000000000000000000000000110",
                   "Topic|*.pdp",
                   "x.abc",
                   "Go 10000000000000000000000000000110 0 [x.abc] silent="},
        ExportCase{"Cancelled", "10000000000000000000000000000110", "Topic|*.pdp", "", ""}),
    testsupport::CaseName{});

// ---- Sending by mail --------------------------------------------------------------------------------------------

/** Puts the capturing xdg-email first on PATH. */
class SendToTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        // Environment values are inherited by the programs the pane starts, so they must be set
        // before anything is mailed. The old path is kept so that TearDown can put it back.
        m_path = qgetenv("PATH");
        qputenv("PATH", QByteArray(WXN8_FIXTURES_DIR "/bin:") + m_path);
        qputenv("WXN8_CAPTURE", capture().toUtf8());
        qputenv("FAKE_MAILTO", "mailer.desktop");
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        qunsetenv("FAKE_MAILTO");
        NavigatorTest::TearDown();
    }
    QString capture() const { return m_dir.path() + QStringLiteral("/args"); }
    /** What xdg-email was given, once it ran. */
    QStringList mailed()
    {
        // The mail program runs as a separate process, so its file appears some time after SendTo
        // returns. A timeout is not reported here: the file then fails to open and the caller gets
        // an empty list.
        static_cast<void>(QTest::qWaitFor([&] { return QFileInfo::exists(capture()); }, 30000));
        QFile file(capture());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Each argument ends with a zero character, so splitting leaves an empty piece at the end.
        // Two arguments give three pieces, and the last is dropped.
        QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
        args.removeLast();
        return args;
    }
    /** The attachment of the mail, read back. */
    platform::xml::XmlDocument attachment(const QStringList& args)
    {
        platform::xml::XmlDocument document;
        const qsizetype at = args.indexOf(QStringLiteral("--attach"));
        // The fatal assertions can't be used in a method that returns a value. A missing
        // attachment is reported here, and the caller goes on with an empty document.
        EXPECT_GE(at, 0);
        if (at >= 0) {
            EXPECT_TRUE(document.load(args.value(at + 1)));
        }
        return document;
    }
    /** The source ids of the component's entries, in order. */
    QStringList itemIds(const platform::xml::XmlDocument& document)
    {
        QStringList ids;
        for (XmlNode item = document.documentElement().firstChild(); !item.isNull(); item = item.nextSibling()) {
            // The root also holds other elements, such as editions, which are passed over.
            if (item.nodeName() == QStringLiteral("importitem"))
                ids.append(item.attribute(QStringLiteral("sourceid")));
        }
        return ids;
    }

    // Kept apart from the application's temporary folder, so the capture file can't disturb the
    // check that this folder is empty.
    QTemporaryDir m_dir;
    QByteArray m_path;
};

TEST_F(SendToTest, NothingSelectedWritesAndSendsNothing)
{
    pane->planOutline()->SendTo(QStringLiteral("ann@example.org"));
    // There is nothing to wait for when no mail is sent, so a short fixed pause gives a wrongly
    // started program time to leave its file.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(capture()));
    EXPECT_TRUE(QDir(app.temp.path()).isEmpty());
}

TEST_F(SendToTest, AnItemIsMailedWithItsChildrenAsASharedDataFile)
{
    select(QStringLiteral("10000000000000000000000000000100"));
    pane->planOutline()->SendTo(QStringLiteral("ann@example.org"));
    const QStringList args = mailed();
    // Stops the test before last() is called on an empty list, which is what mailed() returns when
    // nothing was sent.
    ASSERT_GE(args.size(), 2);
    EXPECT_EQ(args.last(), QStringLiteral("ann@example.org"));
    const QString file = args.value(args.indexOf(QStringLiteral("--attach")) + 1);
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Executive Summary.pdc"));
    // The parent of the file's folder is the temporary folder, so the file lies one level down in
    // a folder of its own. It can then carry the plain title as its name.
    EXPECT_EQ(QFileInfo(QFileInfo(file).path()).path(), app.temp.path());

    // The plan-component form the receiving plan imports: each entry replaces its own copy there.
    const auto document = attachment(args);
    const XmlNode root = document.documentElement();
    EXPECT_EQ(root.nodeName(), QStringLiteral("importitems"));
    EXPECT_EQ(root.attribute(QStringLiteral("Version")), QStringLiteral("8"));
    EXPECT_EQ(root.attribute(QStringLiteral("EditionID")), QStringLiteral("SBP8"));
    EXPECT_EQ(root.selectSingleNode(QStringLiteral("editions/edition/@id")).nodeValue(), QStringLiteral("SBP"));
    EXPECT_EQ(itemIds(document).first(), QStringLiteral("10000000000000000000000000000100"));
    EXPECT_TRUE(itemIds(document).contains(kObjectives)); // the children follow
    const XmlNode first = root.firstChild();
    EXPECT_EQ(first.attribute(QStringLiteral("targetid")), first.attribute(QStringLiteral("sourceid")));
    EXPECT_EQ(first.attribute(QStringLiteral("import")), QStringLiteral("-1"));
    EXPECT_EQ(first.firstChild().nodeName(), QStringLiteral("planitem"));
    EXPECT_FALSE(app.engine); // the job's engine is dropped
    // One engine must have been created for the whole job, children included. Together with the
    // check above, it was used and then released.
    EXPECT_EQ(app.engines, 1);
}

TEST_F(SendToTest, ThePlanSendsEveryTopLevelEntryWithItsChildren)
{
    select(QStringLiteral("plan"));
    pane->planOutline()->SendTo(QStringLiteral("ann@example.org"));
    const auto document = attachment(mailed());
    QStringList ids = itemIds(document);
    EXPECT_TRUE(ids.contains(QStringLiteral("10000000000000000000000000000100")));
    EXPECT_TRUE(ids.contains(QStringLiteral("10000000000000000000000000000200")));
    EXPECT_TRUE(ids.contains(kObjectives)); // a child follows its entry
    // removeDuplicates returns how many entries it removed. Zero means that no child was sent both
    // with its parent and a second time by itself.
    EXPECT_EQ(ids.removeDuplicates(), 0);
}

TEST_F(SendToTest, TheTopicsGroupSendsNoItems)
{
    // Other topics have to be allowed and one topic taken out of the outline, so that there is a
    // topics group to select.
    app.templ->ItemTypeRules()->setAllowOtherTopics(true);
    data()->ParentChild()->RemoveRelationship(kNavigatorMission);
    app.document.plan->Outline()->Refresh();
    select(QStringLiteral("topics"));
    // Makes sure that the group really is selected; otherwise an empty result below could come
    // from a failed selection.
    ASSERT_EQ(outline().SelectedItem(), QStringLiteral("topics"));
    pane->planOutline()->SendTo(QStringLiteral("ann@example.org"));
    const auto document = attachment(mailed());
    EXPECT_TRUE(itemIds(document).isEmpty());
    // With no entries ahead of it, the editions element comes first. When an item is sent, an
    // importitem stands in this place.
    EXPECT_EQ(document.documentElement().firstChild().nodeName(), QStringLiteral("editions"));
}

TEST_F(SendToTest, TheTablesGroupSendsOnlyTablesOutsideTheOutline)
{
    // Leaves exactly one table outside the outline, the only id expected in the attachment.
    data()->ParentChild()->RemoveRelationship(kStartupTable);
    app.document.plan->Outline()->Refresh();
    select(QStringLiteral("tables"));
    pane->planOutline()->SendTo(QStringLiteral("ann@example.org"));
    // The seed plan's Past Performance table stands in the outline, for a business already trading.
    EXPECT_EQ(itemIds(attachment(mailed())), QStringList{kStartupTable});
}

TEST_F(SendToTest, ATitleIsMadeSafeForAFileName)
{
    const QString path = WXN8_App::Navigator::Navigator_Outline::sendToPath(
        app.temp.path(), QStringLiteral("Sales: 2027/Q1?"), QStringLiteral("id1"));
    // The colon, slash and question mark are dropped while the space stays, so the slash does not
    // create another folder level.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Sales 2027Q1.pdc"));
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).path(), app.temp.path());
    // A title made of path parts is not shortened to "etc"; the item's id becomes the file name
    // instead.
    EXPECT_EQ(QFileInfo(WXN8_App::Navigator::Navigator_Outline::sendToPath(
                            app.temp.path(), QStringLiteral("../../etc"), QStringLiteral("id1")))
                  .fileName(),
              QStringLiteral("id1.pdc"));
}

// ---- A look -----------------------------------------------------------------------------------------------------

TEST_F(NavigatorTest, TheOutlineModeShowsTheShownItemSelectedInAPaneThatFits)
{
    pane->setNavigate_Tasks(QStringLiteral("Tasks"));
    pane->setNavigate_Outline(QStringLiteral("Outline"));
    pane->setNavigationMode(1);
    // Shown before the item is selected, since isVisible() below needs the pane on screen and the
    // picture is taken from this state.
    pane->show();
    pane->ShowItem(kObjectives);
    EXPECT_TRUE(outline().isVisible());
    EXPECT_EQ(outline().SelectedItem().section(u'.', -1), kObjectives);
    // Checks the pane at the size that SetUp gave it, 260 by 520, so longer captions or wider
    // contents can make this fail.
    EXPECT_TRUE(testsupport::fitsItsContents(*pane));
    EXPECT_TRUE(testsupport::saveScreenshot(*pane, QStringLiteral("navigator-outline")));
}

} // namespace
