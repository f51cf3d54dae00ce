// The tree's building, node queries, selection and check boxes on the small fixture plan.
#include "OutlineTestSupport.h"

#include "WXN8_Outline/OutlineTreeView.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace outlinetest;

namespace {

// One run of Update: rules replaces single values of the fixture's rule set, excluded holds item
// type numbers, and expected is the whole tree as text lines.
struct UpdateCase
{
    const char* name;
    QList<std::pair<QString, QString>> rules;
    QSet<qint32> excluded;
    QStringList expected;
};

// Keys of the fixture's topics, tables and charts. The case table below is built from them during
// static initialization, which follows the order of definition within a file, so they must stay
// above it.
const QString T1 = topic(1), T11 = topic(11), T12 = topic(12), T2 = topic(2), T21 = topic(21), T3 = topic(3),
              T9 = topic(9), S1 = table(1), S2 = table(2), S3 = table(3), C1 = chart(1), C2 = chart(2);

// Builds the expected lines for the plan node and what hangs below it. Each line is two spaces per
// level, the node's key, the number if wanted, and the title. Only topics carry numbers; the cover
// page, contents, tables, charts and appendix have none in either form.
QStringList outlinePart(bool numbered, bool withTables = true)
{
    // The separating space belongs to the number, so leaving the number out does not leave a
    // double space.
    const auto n = [&](const QString& number) { return numbered ? number + u' ' : QString(); };
    QStringList lines = {
        QStringLiteral("plan Riverside Bakery"),
        QStringLiteral("  ") + kCover + QStringLiteral(" Cover Page"),
        QStringLiteral("  ") + kToc + QStringLiteral(" Table of Contents"),
        QStringLiteral("  ") + T1 + u' ' + n(QStringLiteral("1.0")) + QStringLiteral("Executive Summary"),
        QStringLiteral("    ") + T11 + u' ' + n(QStringLiteral("1.1")) + QStringLiteral("Objectives"),
    };
    if (withTables)
        lines.append(QStringLiteral("      ") + S1 + QStringLiteral(" Start-up"));
    // The + operator binds tighter than <<, so each << appends one complete line.
    lines << QStringLiteral("    ") + T12 + u' ' + n(QStringLiteral("1.2")) + QStringLiteral("Mission")
          << QStringLiteral("  ") + T2 + u' ' + n(QStringLiteral("2.0")) + QStringLiteral("Company")
          << QStringLiteral("    ") + T21 + u' ' + n(QStringLiteral("2.1")) + QStringLiteral("Owners")
          << QStringLiteral("  ") + T3 + u' ' + n(QStringLiteral("3.0")) + QStringLiteral("Market")
          << QStringLiteral("    ") + C1 + QStringLiteral(" Sales Monthly");
    if (withTables)
        lines << QStringLiteral("    ") + S2 + QStringLiteral(" Sales Forecast");
    lines << QStringLiteral("  ") + kAppendix + QStringLiteral(" Appendix");
    // The same table already stands under T3. Its appendix entry has the appendix key and a dot in
    // front, which keeps the two node keys distinct. Without tables the appendix node itself
    // stays, empty.
    if (withTables)
        lines << QStringLiteral("    ") + kAppendix + u'.' + S2 + QStringLiteral(" Sales Forecast");
    return lines;
}

// The groups are top-level nodes beside the plan, so their own lines have no indent.
const QStringList kTablesGroup = {QStringLiteral("tables Unplaced Tables"),
                                  QStringLiteral("  ") + table(3) + QStringLiteral(" Unplaced Table")};
const QStringList kChartsGroup = {QStringLiteral("charts Unplaced Charts"),
                                  QStringLiteral("  ") + chart(2) + QStringLiteral(" Unplaced Chart")};

// An empty rules list leaves the fixture's rules as they are, which number the topics and show
// both groups. In the OthersGroup case "-1" switches a rule on, and the tables group still appears
// but has no children, since its only table is already listed under the others group.
const UpdateCase kUpdateCases[] = {
    {"EditionRules", {}, {}, outlinePart(true) + kTablesGroup + kChartsGroup},
    {"WithoutNumbering",
     {{QStringLiteral("usenumbering"), QStringLiteral("0")}},
     {},
     outlinePart(false) + kTablesGroup + kChartsGroup},
    {"WithoutGroups",
     {{QStringLiteral("allowothertables"), QStringLiteral("0")},
      {QStringLiteral("allowothercharts"), QStringLiteral("0")}},
     {},
     outlinePart(true)},
    // Items outside the outline, sorted by title; the table without row is listed once, under "others".
    {"OthersGroup",
     {{QStringLiteral("allowothers"), QStringLiteral("-1")}, {QStringLiteral("allowothercharts"), QStringLiteral("0")}},
     {},
     outlinePart(true) + QStringList{QStringLiteral("others Items Outside the Outline"),
                                     QStringLiteral("  ") + topic(9) + QStringLiteral(" Orphan Notes"),
                                     QStringLiteral("  ") + chart(2) + QStringLiteral(" Unplaced Chart"),
                                     QStringLiteral("  ") + table(3) + QStringLiteral(" Unplaced Table"),
                                     QStringLiteral("tables Unplaced Tables")}},
    // An excluded type is shown nowhere, and its group is missing.
    {"TablesExcluded", {}, {13}, outlinePart(true, false) + kChartsGroup},
};

class OutlineUpdate : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(OutlineUpdate, BuildsTheTreeFromTheOutlineAndTheRules)
{
    const UpdateCase& c = GetParam();
    TreeFixture f(rules(c.rules));
    // ExcludedTypes gives access to the tree's own set, and the change shows only once Update
    // rebuilds the nodes.
    f.tree.ExcludedTypes() = c.excluded;
    f.tree.Update();
    // Joined into one string, a mismatch is reported as a line by line difference of the whole
    // tree.
    EXPECT_EQ(f.shape().join(u'\n'), c.expected.join(u'\n'));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, OutlineUpdate, ::testing::ValuesIn(kUpdateCases), testsupport::CaseName{});

TEST(Outline, PlanNodeShowsTheCaptionWhenThePlanHasNoTitle)
{
    TreeFixture f;
    // The fixture's title has to go from the plan data first; Update then falls back to the
    // caption.
    f.copy.plan.Data()->PlanSettings()->Remove(QStringLiteral("PlanTitle"));
    f.tree.Update();
    EXPECT_EQ(f.text(QStringLiteral("plan")), QStringLiteral("Business Plan"));
}

TEST(Outline, NoPlanGivesAnEmptyTree)
{
    WXN8_Outline::Outline tree;
    tree.Update();
    EXPECT_EQ(tree.treeView()->topLevelItemCount(), 0);
}

// Covers keys of each kind: the plan, topics on two levels, a table in the appendix, a table in a
// group and a key that is not in the tree.
TEST(Outline, NodeQueriesFollowKeysAndPlaces)
{
    TreeFixture f;
    const QString entry = kAppendix + u'.' + S2;
    // The id is what follows the last dot, so a key of several parts comes down to its final one,
    // and a key without a dot is its own id.
    EXPECT_EQ(f.tree.GetID(QString(QStringLiteral("a.b.") + S2)), S2);
    EXPECT_EQ(f.tree.GetID(QStringLiteral("plan")), QStringLiteral("plan"));
    EXPECT_EQ(f.tree.ItemLevel(QStringLiteral("plan")), 0);
    EXPECT_EQ(f.tree.ItemLevel(T1), 1);
    EXPECT_EQ(f.tree.ItemLevel(T11), 2);
    // The type belongs to the item behind the entry, so the prefixed key still gives the table's
    // 13, the number the TablesExcluded case uses. Group nodes have type 0.
    EXPECT_EQ(f.tree.ItemType(entry), 13);
    EXPECT_EQ(f.tree.ItemType(QStringLiteral("tables")), 0);
    EXPECT_TRUE(f.tree.IsParentAppendix(entry));
    EXPECT_FALSE(f.tree.IsParentAppendix(QStringLiteral("plan")));
    EXPECT_TRUE(f.tree.IsParentPlan(T1));
    EXPECT_TRUE(f.tree.IsParentGroup(S3));
    EXPECT_FALSE(f.tree.IsParentGroup(T11));
    EXPECT_TRUE(f.tree.IsInPlan(T11));
    EXPECT_FALSE(f.tree.IsInPlan(S3));
    EXPECT_EQ(f.tree.GetParentID(T11), T1);
    // A topic directly under the plan has no parent id, although its node does have a parent; an
    // appendix entry, by contrast, names the appendix.
    EXPECT_EQ(f.tree.GetParentID(T1), QString());
    EXPECT_EQ(f.tree.GetParentID(entry), kAppendix);
    EXPECT_EQ(f.tree.GetTitle(T11), QStringLiteral("Objectives"));
    EXPECT_TRUE(f.tree.IsItemGroup(QStringLiteral("tables")));
    // Unknown keys are treated in two ways: IsItemGroup and GetNodeKey answer with false and an
    // empty string, while ItemLevel and IsItemFirst throw.
    EXPECT_FALSE(f.tree.IsItemGroup(QStringLiteral("missing")));
    EXPECT_EQ(f.tree.GetNodeKey(QStringLiteral("missing")), QString());
    EXPECT_THROW(f.tree.ItemLevel(QStringLiteral("missing")), com::ComError);
    EXPECT_THROW(f.tree.IsItemFirst(QStringLiteral("missing")), com::ComError);
}

TEST(Outline, UpdateKeepsTheSelectionUnlessToldNot)
{
    TreeFixture f;
    f.select(T12);
    f.tree.Update();
    EXPECT_EQ(f.tree.SelectedItem(), T12);
    f.tree.Update(false);
    EXPECT_EQ(f.tree.SelectedItem(), QString());
    // Neither rebuild reports a click, whether the selection is restored or dropped.
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(Outline, SelectingAnUnknownIdLeavesNoSelection)
{
    TreeFixture f;
    f.select(T1);
    // The earlier selection of T1 is dropped, not kept, when the new id is not found.
    f.tree.setSelectedItem(QStringLiteral("nothing"));
    EXPECT_FALSE(f.tree.IsItemSelected());
}

TEST(Outline, MoveNextAndBackFollowTheOrderNodesWereAdded)
{
    TreeFixture f;
    // With nothing selected the first move lands on the first node, and it is reported like a
    // click.
    f.tree.MoveNext();
    EXPECT_EQ(f.tree.SelectedItem(), QStringLiteral("plan"));
    EXPECT_EQ(f.events, QStringList{QStringLiteral("click plan")});
    // Moving back from the first node stays there instead of wrapping round or clearing the
    // selection.
    f.tree.MoveBack();
    EXPECT_EQ(f.tree.SelectedItem(), QStringLiteral("plan"));
    // The step from S1 to T12 crosses levels: S1 is a child of T11, and T12 is the next sibling of
    // T11.
    f.select(S1);
    f.tree.MoveNext();
    EXPECT_EQ(f.tree.SelectedItem(), T12);
    f.tree.MoveBack();
    EXPECT_EQ(f.tree.SelectedItem(), S1);
}

TEST(Outline, ACancelledClickPutsTheSelectionBack)
{
    TreeFixture f;
    f.tree.show();
    // The clicks below need real item rectangles, so the window must be on screen and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    bool refuse = false;
    QStringList menus;
    // Takes refuse by reference, so the test can switch between refusing and accepting without
    // connecting again.
    QObject::connect(
        &f.tree, &WXN8_Outline::Outline::itemClick, [&](const QString&, bool& cancel) { cancel = refuse; });
    QObject::connect(&f.tree, &WXN8_Outline::Outline::onContextMenu, [&](float x, float y) {
        menus.append(QString::number(x) + u',' + QString::number(y));
    });
    auto* view = f.tree.treeView();
    const auto click = [&](const QString& key, Qt::MouseButton button) {
        // visualItemRect is in viewport coordinates, which is why the click goes to the viewport
        // and not to the view.
        const QRect rect = view->visualItemRect(f.tree.nodeItem(key));
        QTest::mouseClick(view->viewport(), button, {}, rect.center());
    };
    click(T11, Qt::LeftButton);
    EXPECT_EQ(f.tree.SelectedItem(), T11);
    refuse = true;
    // A refused right click must neither move the selection nor open the menu; the same click
    // accepted below does both.
    click(T2, Qt::RightButton);
    EXPECT_EQ(f.tree.SelectedItem(), T11);
    EXPECT_TRUE(menus.isEmpty());
    refuse = false;
    click(T2, Qt::RightButton);
    EXPECT_EQ(f.tree.SelectedItem(), T2);
    // The menu position is expected in viewport coordinates as well, equal to the point clicked.
    const QPoint centre = view->visualItemRect(f.tree.nodeItem(T2)).center();
    EXPECT_EQ(menus, QStringList{QString::number(centre.x()) + u',' + QString::number(centre.y())});
}

TEST(Outline, AutoCheckCarriesAChangeDownAndClearsTheTopNode)
{
    TreeFixture f;
    f.tree.setCheckboxes(true);
    f.tree.setAutoCheck(true);
    f.tree.CheckAll();
    // Unchecking T1 reaches its child T11 and, one level further, S1. The plan node loses its
    // check too, since not everything below it is checked any more.
    f.tree.nodeItem(T1)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(f.tree.IsChecked(T11));
    EXPECT_FALSE(f.tree.IsChecked(S1));
    EXPECT_FALSE(f.tree.IsChecked(QStringLiteral("plan")));
    f.tree.CheckAll();
    // One level deeper the change does not travel upwards: T1 and the plan node keep their checks.
    // CheckAll comes first to give both halves the same starting state.
    f.tree.nodeItem(T11)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(f.tree.IsChecked(T1));
    EXPECT_TRUE(f.tree.IsChecked(QStringLiteral("plan")));
}

TEST(Outline, ARefusedCheckIsUndoneAtTheNextKeyRelease)
{
    TreeFixture f;
    f.tree.setCheckboxes(true);
    QObject::connect(&f.tree, &WXN8_Outline::Outline::itemCheck, [](const QString&, bool& cancel) { cancel = true; });
    f.tree.nodeItem(T2)->setCheckState(0, Qt::Checked);
    // The refusal does not act at once; the box stays checked until the view gets the key release.
    EXPECT_TRUE(f.tree.IsChecked(T2));
    QTest::keyRelease(f.tree.treeView(), Qt::Key_Space);
    EXPECT_FALSE(f.tree.IsChecked(T2));
}

TEST(Outline, CheckedItemsRoundTrip)
{
    TreeFixture f;
    f.tree.setCheckboxes(true);
    f.tree.setCheckedItems({T3, QStringLiteral("plan"), C2});
    // The result comes in tree order, not in the order given. The extra parentheses keep the macro
    // from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(f.tree.CheckedItems(), (QStringList{QStringLiteral("plan"), T3, C2}));
    EXPECT_THROW(f.tree.IsChecked(QStringLiteral("missing")), com::ComError);
}

TEST(Outline, PropertyBagWritesOnlyWhatDiffersFromTheDefaults)
{
    WXN8_Outline::Outline tree;
    // Checkboxes is written even while it is false; the other properties appear only once they
    // differ.
    EXPECT_EQ(tree.WriteProperties(), (QVariantMap{{QStringLiteral("Checkboxes"), false}}));
    tree.ReadProperties({{QStringLiteral("AutoCheck"), true},
                         {QStringLiteral("WhatsThisHelpID2"), 21400},
                         {QStringLiteral("BorderStyle"), 0}});
    // BorderStyle is written with the value 0, so zero is not its default. Checkboxes was not in
    // the bag that was read and stays false.
    EXPECT_EQ(tree.WriteProperties(),
              (QVariantMap{{QStringLiteral("Checkboxes"), false},
                           {QStringLiteral("AutoCheck"), true},
                           {QStringLiteral("WhatsThisHelpID2"), 21400},
                           {QStringLiteral("BorderStyle"), 0}}));
}

TEST(Outline, ScreenshotOfTheSeedPlan)
{
    // The tree is given a pointer to this plan, so the copy is declared first and outlives the
    // tree.
    PlanCopy copy(QStringLiteral(WXN8_FIXTURES_DIR "/../../../templates/SmallBusinessPlan/default.xml"));
    WXN8_Outline::Outline tree;
    // Without the fixture the test does the setup itself: language, rules and plan data are all in
    // place before Update builds the nodes.
    tree.Init(QStringLiteral("en-us"));
    tree.setRules(rules());
    tree.setPlandata(&copy.plan);
    tree.resize(340, 760);
    tree.Update();
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    EXPECT_TRUE(tree.IsAvailable(QStringLiteral("10000000000000000000000000000100")));
    // Checks only that the picture could be saved; its content is not compared with anything.
    EXPECT_TRUE(tree.grab().save(testsupport::built(QStringLiteral("WXN8_Outline/outline-seed-plan.png"))));
}

} // namespace
