// The navigator outline: its command bars, their states, and the events it raises for its host.
#include "OutlineTestSupport.h"

#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_Outline/frmInsert.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/PlanOutline.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace outlinetest;
using platform::commandbar::CommandBar;

namespace {

// These have to stay above kInsertCases. Globals of one file are initialised in the order of their
// definition, and that table copies some of them; placed below it, they would still be empty when
// copied.
const QString SuperOutlineT1 = topic(1), SuperOutlineT11 = topic(11), SuperOutlineT3 = topic(3),
              SuperOutlineS2 = table(2), SuperOutlineS3 = table(3);

// Puts a navigator on its own plan copy and writes three of its signals as text into one list, so
// a test can check both their content and their order. The copy is declared before the outline and
// therefore destroyed after it, which keeps the plan pointer valid for the outline's whole life.
struct Navigator
{
    explicit Navigator(std::shared_ptr<WXN8_Template::ItemTypeRules> r = rules())
    {
        outline.Init(QStringLiteral("en-us"));
        outline.InitRulesFromObject(r);
        outline.setPlandata(&copy.plan);
        // The tests call OnMenuOpen themselves where they need the menu's states.
        outline.setShowsContextMenu(false);
        outline.resize(320, 480);
        QObject::connect(&outline, &WXN8_Outline::SuperOutline::doAction, [this](const QString& id) {
            events.append(QStringLiteral("DoAction ") + id);
        });
        QObject::connect(&outline, &WXN8_Outline::SuperOutline::printItem, [this](const QString& id, bool preview) {
            events.append(QStringLiteral("PrintItem ") + id + (preview ? QStringLiteral(" preview") : QString()));
        });
        // The answer goes back through the reference: true keeps the item. keepItems is read when
        // the signal arrives, so a test can set it after construction.
        QObject::connect(&outline, &WXN8_Outline::SuperOutline::removeItem, [this](const QString& id, bool& cancel) {
            events.append(QStringLiteral("RemoveItem ") + id);
            cancel = keepItems;
        });
    }
    // Updates the command states explicitly, so that checks right after this call see states that
    // fit the new selection.
    void select(const QString& key)
    {
        outline.outline()->setSelectedItem(key);
        outline.UpdateCommandStates();
    }
    // Hands the command straight to OnCommand without a mouse event, so the bar need not be on
    // screen.
    void click(CommandBar* bar, const QString& key) { outline.OnCommand(bar->find(key)); }
    bool enabled(CommandBar* bar, const QString& key) { return bar->item(key).isEnabled(); }
    // Visibility is a number here; a value other than 1 counts as hidden.
    bool shown(CommandBar* bar, const QString& key) { return bar->item(key).visibility() == 1; }

    PlanCopy copy;
    WXN8_Outline::SuperOutline outline;
    QStringList events;
    bool keepItems = false;
};

// With types 12, 13, 10 and 15 switched off, 16 is the one left of the five insertable types. The
// navigator has to fall back to it from its usual 12, and the Insert button has to take over its
// picture.
TEST(SuperOutline, OnlyPyramidsAvailableMakesThemTheInsertType)
{
    auto r = rules();
    for (const qint32 type : {12, 13, 10, 15})
        r->Item(type)->setEnabled(false);
    Navigator n(r);
    for (const char* key : {"InsertTopic", "InsertTable", "InsertChart", "InsertOrgChart"}) {
        EXPECT_FALSE(n.shown(n.outline.toolbar(), QString::fromLatin1(key))) << key;
        EXPECT_FALSE(n.shown(n.outline.popBar(), QString::fromLatin1(key))) << key;
    }
    EXPECT_TRUE(n.shown(n.outline.toolbar(), QStringLiteral("InsertPyramid")));
    EXPECT_EQ(n.outline.currentInsertType(), 16);
    EXPECT_EQ(n.outline.toolbar()->item(QStringLiteral("Insert")).imageKey(), QStringLiteral("pyramid"));
}

TEST(SuperOutline, TopicsAreTheDefaultInsertType)
{
    Navigator n;
    EXPECT_EQ(n.outline.currentInsertType(), 12);
    EXPECT_EQ(n.outline.toolbar()->item(QStringLiteral("Insert")).imageKey(), QStringLiteral("topic"));
}

// One selection and the types it accepts. A type that the test tries and that is missing from
// `allowed` has to be refused.
struct InsertCase
{
    const char* name;
    QString selected;
    QList<qint32> allowed;
};

// The charts row, for example, expects true for 10 and false for 12, 13, 15 and 16. An empty list
// expects five refusals.
const InsertCase kInsertCases[] = {
    {"NothingSelected", QString(), {}},
    {"ChartsGroup", QStringLiteral("charts"), {10}},
    {"TablesGroup", QStringLiteral("tables"), {13}},
    {"PlanRootAnyAddableType", QStringLiteral("plan"), {12, 13, 10, 15, 16}},
    {"Topic", SuperOutlineT3, {12, 13, 10, 15, 16}},
    {"TableIsNoParent", SuperOutlineS2, {}},
    {"AppendixTakesTables", kAppendix, {13}},
};

class SuperOutlineInsert : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(SuperOutlineInsert, CanInsertFollowsTheSelectionAndTheRules)
{
    const InsertCase& c = GetParam();
    // An appendix that is no parent still takes tables.
    auto r = rules();
    // Changed before the navigator gets the rules, and for every row of the table, not just the
    // appendix one.
    r->Item(7)->setPotentialParent(false);
    Navigator n(r);
    // The empty key stands for no select call at all, so that row tests the state right after
    // construction.
    if (!c.selected.isEmpty())
        n.select(c.selected);
    for (const qint32 type : {12, 13, 10, 15, 16})
        EXPECT_EQ(n.outline.CanInsert(type), c.allowed.contains(type)) << type;
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, SuperOutlineInsert, ::testing::ValuesIn(kInsertCases), testsupport::CaseName{});

// Starts at a node on level 2 that still accepts a topic and goes down until the same question is
// answered with no.
TEST(SuperOutline, ADeepNodeTakesNoChild)
{
    Navigator n;
    n.select(SuperOutlineT11);
    EXPECT_TRUE(n.outline.CanInsert(12));
    EXPECT_EQ(n.outline.outline()->ItemLevel(), 2);
    // Level 6 is the limit: build a chain of topics five deep under the plan.
    QString parent = SuperOutlineT11;
    // Each round inserts below the last node and takes the new selection as the next parent, so
    // four rounds give levels 3, 4, 5 and 6. This relies on InsertNode selecting what it inserted.
    for (int depth = 3; depth <= 6; ++depth) {
        n.select(parent);
        // The runner takes the place of showing the dialog, which would otherwise wait for a user.
        WXN8_Outline::Outline::setInsertDialogRunner([](WXN8_Outline::frmInsert& dialog) { dialog.accept(); });
        n.outline.InsertNode(12);
        parent = n.outline.SelectedItem();
    }
    // The runner is static, so without this reset later tests in the same process would run their
    // dialogs through it too.
    WXN8_Outline::Outline::setInsertDialogRunner({});
    EXPECT_EQ(n.outline.outline()->ItemLevel(), 6);
    EXPECT_FALSE(n.outline.CanInsert(12));
}

// The popup menu keeps Print, Preview and Insert enabled although CanPrint is false, so an enabled
// menu item does not tell that its action is possible.
TEST(SuperOutline, NothingSelectedDisablesTheToolbarButNotTheMenusFixedItems)
{
    Navigator n;
    n.outline.UpdateCommandStates();
    n.outline.OnMenuOpen();
    for (const char* key : {"Properties", "Remove", "Insert", "Rename", "Print"})
        EXPECT_FALSE(n.enabled(n.outline.toolbar(), QString::fromLatin1(key))) << key;
    for (const char* key : {"Print", "Preview", "Insert"})
        EXPECT_TRUE(n.enabled(n.outline.popBar(), QString::fromLatin1(key))) << key;
    EXPECT_FALSE(n.outline.CanPrint());
    EXPECT_FALSE(n.outline.CanShowProperties());
}

// The topic has a sibling before it but none after it, hence MoveUp without MoveDown. OnMenuOpen
// comes after the selection because the menu's states are brought up to date on opening.
TEST(SuperOutline, MenuStatesFollowTheTreeOnOpening)
{
    Navigator n;
    n.select(topic(12));
    n.outline.OnMenuOpen();
    EXPECT_TRUE(n.enabled(n.outline.popBar(), QStringLiteral("MoveUp")));
    EXPECT_FALSE(n.enabled(n.outline.popBar(), QStringLiteral("MoveDown")));
    EXPECT_TRUE(n.enabled(n.outline.popBar(), QStringLiteral("MoveRight")));
    EXPECT_TRUE(n.enabled(n.outline.popBar(), QStringLiteral("MoveLeft")));
    EXPECT_TRUE(n.enabled(n.outline.popBar(), QStringLiteral("Remove")));
}

// Compares the whole list, so a wrong order fails and so does an additional event. The action text
// is the command, a tab and the item's key.
TEST(SuperOutline, PreviewRaisesDoActionFirstThenPrintItem)
{
    Navigator n;
    n.select(SuperOutlineT3);
    n.click(n.outline.popBar(), QStringLiteral("Preview"));
    EXPECT_EQ(n.events,
              (QStringList{QStringLiteral("DoAction Preview\t") + SuperOutlineT3,
                           QStringLiteral("PrintItem ") + SuperOutlineT3 + QStringLiteral(" preview")}));
}

TEST(SuperOutline, MoveCommandsMoveTheSelectedItem)
{
    Navigator n;
    n.select(topic(12));
    n.click(n.outline.popBar(), QStringLiteral("MoveUp"));
    EXPECT_TRUE(n.outline.outline()->IsItemFirst(topic(12)));
    // Looks at the first event only; what the move raises afterwards is left open.
    EXPECT_EQ(n.events.first(), QStringLiteral("DoAction MoveUp\t") + topic(12));
}

// Emits the tree's signal directly instead of simulating a drag, so this covers the forwarding to
// the host and not the mouse handling. Both keys follow the action name, separated by tabs and in
// the signal's order.
TEST(SuperOutline, DraggingRaisesDoActionWithBothKeys)
{
    Navigator n;
    emit n.outline.outline()->dragItem(topic(12), SuperOutlineT3);
    EXPECT_EQ(n.events, QStringList{QStringLiteral("DoAction Drag\t") + topic(12) + u'\t' + SuperOutlineT3});
}

// Covers three outcomes. Answering no raises no RemoveItem and keeps the item; yes with a host
// that cancels raises it and still keeps the item; yes with a host that agrees removes it.
TEST(SuperOutline, RemoveAsksThenLetsTheHostKeepTheItem)
{
    for (const bool yes : {false, true}) {
        // A new navigator for each answer, so the second round starts with an empty event list and
        // an unchanged plan.
        Navigator n;
        n.keepItems = true;
        Answers answers(yes);
        n.select(SuperOutlineT3);
        n.outline.RemoveItem();
        ASSERT_EQ(answers.prompts.size(), 1);
        EXPECT_TRUE(answers.prompts.first().contains(QStringLiteral("\"Market\"")));
        EXPECT_EQ(n.events, yes ? QStringList{QStringLiteral("RemoveItem ") + SuperOutlineT3} : QStringList());
        EXPECT_TRUE(n.outline.IsAvailable(SuperOutlineT3));
    }
    Navigator n;
    // The loop's Answers objects are gone by now, so none of their destructors can take this asker
    // away.
    Answers answers(true);
    n.select(SuperOutlineT3);
    n.outline.RemoveItem();
    EXPECT_FALSE(n.outline.IsAvailable(SuperOutlineT3));
}

// The dialog is rejected and nothing is inserted, yet the button's type changes: choosing the
// command is what counts, not its result.
TEST(SuperOutline, InsertingAnOrgChartMakesItTheInsertType)
{
    Navigator n;
    n.select(SuperOutlineT3);
    WXN8_Outline::Outline::setInsertDialogRunner([](WXN8_Outline::frmInsert& dialog) { dialog.reject(); });
    n.click(n.outline.toolbar(), QStringLiteral("InsertOrgChart"));
    WXN8_Outline::Outline::setInsertDialogRunner({});
    EXPECT_EQ(n.outline.currentInsertType(), 15);
    EXPECT_EQ(n.outline.toolbar()->item(QStringLiteral("Insert")).imageKey(), QStringLiteral("orgchart"));
}

TEST(SuperOutline, ActionAvailableIgnoresLetterCase)
{
    Navigator n;
    n.select(kToc);
    EXPECT_EQ(n.outline.ActionAvailable(QStringLiteral("insert_table")),
              n.outline.ActionAvailable(QStringLiteral("INSERT_Table")));
    EXPECT_FALSE(n.outline.ActionAvailable(QStringLiteral("unknown")));
    EXPECT_TRUE(n.outline.ActionAvailable(QStringLiteral("edit_properties")));
    // ActionAvailable just said yes to edit_properties for this same selection, so the two calls
    // answer different questions and cannot replace each other.
    EXPECT_FALSE(n.outline.CanShowProperties());
    EXPECT_TRUE(n.outline.ActionAvailable(QStringLiteral("delete_currentitem")));
    // The root of the plan cannot be deleted, unlike the node selected before.
    n.select(QStringLiteral("plan"));
    EXPECT_FALSE(n.outline.ActionAvailable(QStringLiteral("delete_currentitem")));
}

// Selecting from code has to stay silent, while moving on in the tree tells the host.
TEST(SuperOutline, SelectItemRaisesNoShowItem)
{
    Navigator n;
    QStringList shown;
    QObject::connect(
        &n.outline, &WXN8_Outline::SuperOutline::showItem, [&](const QString& id, bool&) { shown.append(id); });
    n.outline.SelectItem(SuperOutlineT3);
    EXPECT_EQ(n.outline.SelectedItem(), SuperOutlineT3);
    EXPECT_TRUE(shown.isEmpty());
    // A key made of the parent's key, a dot and the item's key picks the table's node below the
    // appendix, and GetNodeKey gives back the same full form.
    n.outline.SelectItem(kAppendix + u'.' + SuperOutlineS2);
    EXPECT_EQ(n.outline.outline()->GetNodeKey(), kAppendix + u'.' + SuperOutlineS2);
    n.outline.outline()->MoveNext();
    // A total of one also proves that the second SelectItem raised nothing.
    EXPECT_EQ(shown.size(), 1);
}

// The separators have to vanish together with the print commands, or the bars would show a divider
// with nothing to divide. Properties start switched off, so only switching them on is tested.
TEST(SuperOutline, PrintAndPropertiesSwitchTheirCommands)
{
    Navigator n;
    n.outline.setPrintEnabled(false);
    EXPECT_FALSE(n.outline.PrintEnabled());
    for (const char* key : {"Print", "Outline_Sep1"})
        EXPECT_FALSE(n.shown(n.outline.toolbar(), QString::fromLatin1(key)));
    for (const char* key : {"Print", "Preview", "Outline_Popup_Sep1"})
        EXPECT_FALSE(n.shown(n.outline.popBar(), QString::fromLatin1(key)));
    EXPECT_FALSE(n.outline.PropertiesEnabled());
    n.outline.setPropertiesEnabled(true);
    EXPECT_TRUE(n.shown(n.outline.popBar(), QStringLiteral("sep_Properties")));
}

// An unrelated event must leave the tree alone; only a real change of the current outline replaces
// its nodes. SuperOutlineT11 belongs to the first outline and not to "brief", while topic(21)
// shows that the new one has been loaded.
TEST(SuperOutline, FollowsACurrentOutlineChange)
{
    Navigator n;
    const auto brief = n.copy.plan.outlineCollection()->Item(QStringLiteral("brief"));
    ASSERT_NE(brief, nullptr);
    std::shared_ptr<QObject> args = brief;
    n.copy.plan.ForceEvent(QStringLiteral("SomethingElse"), args);
    EXPECT_TRUE(n.outline.IsAvailable(SuperOutlineT11));
    const auto store = std::dynamic_pointer_cast<WXN8_PlanData::IData2>(n.copy.plan.Data());
    // The relationships are switched before the outline, so both belong to "brief" by the time
    // Refresh runs.
    n.copy.plan.Data()->setParentChild(store->ParentChildCollection()->Item(QStringLiteral("brief")));
    n.copy.plan.setOutline(brief);
    brief->Refresh();
    EXPECT_FALSE(n.outline.IsAvailable(SuperOutlineT11));
    EXPECT_TRUE(n.outline.IsAvailable(topic(21)));
}

TEST(SuperOutline, ScreenshotWithItsToolbar)
{
    // The "/" in this name makes PlanCopy take it as a path instead of looking for a fixture.
    PlanCopy copy(QStringLiteral(WXN8_FIXTURES_DIR "/../../../templates/SmallBusinessPlan/default.xml"));
    WXN8_Outline::SuperOutline outline;
    outline.Init(QStringLiteral("en-us"));
    outline.InitRulesFromFile(QStringLiteral(WXN8_FIXTURES_DIR "/rules.xml"));
    outline.setPlandata(&copy.plan);
    outline.resize(340, 760);
    outline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
    outline.SelectItem(QStringLiteral("10000000000000000000000000000220"));
    // Checks only that the picture can be written; its content is for a person to look at.
    EXPECT_TRUE(outline.grab().save(testsupport::built(QStringLiteral("WXN8_Outline/superoutline-seed-plan.png"))));
}

} // namespace
