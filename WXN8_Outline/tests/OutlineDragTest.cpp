// Dragging nodes of the outline tree: which drops are allowed, and what an allowed drop does to the plan.
#include "OutlineTestSupport.h"

#include "WXN8_Outline/OutlineTreeView.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace outlinetest;

namespace {

// Constants in one source file are initialised in the order they are written, so these must stay
// above kDropCases, which copies them.
const QString OutlineDragT1 = topic(1), OutlineDragT11 = topic(11), OutlineDragT12 = topic(12),
              OutlineDragT2 = topic(2), OutlineDragT21 = topic(21), OutlineDragT3 = topic(3), OutlineDragS1 = table(1),
              OutlineDragS2 = table(2), OutlineDragS3 = table(3), OutlineDragC1 = chart(1), OutlineDragC2 = chart(2);
// An appendix entry has a key of its own, made of the appendix key, a dot and the item's ID. That
// lets one table stand in the outline and in the appendix at the same time.
const QString kOutlineDragEntry = kAppendix + u'.' + table(2);

// An empty dest means that the drag is over no node.
struct DropCase
{
    const char* name;
    QString source;
    QString dest;
    bool allowed;
};

// A group takes items of its own kind: a table may go to "tables", a chart may not. Tables and
// charts take no topic beneath them. The appendix takes table 1 but refuses table 2, which already
// has an entry there, and refuses topics. A node is refused on itself, on its present parent and
// on its own descendant, where the move would close a loop.
const DropCase kDropCases[] = {
    {"TableOnTablesGroup", OutlineDragS1, QStringLiteral("tables"), true},
    {"TableOnOthersGroup", OutlineDragS1, QStringLiteral("others"), true},
    {"ChartOnTablesGroup", OutlineDragC1, QStringLiteral("tables"), false},
    {"ChartOnChartsGroup", OutlineDragC1, QStringLiteral("charts"), true},
    {"AnythingOnTopicsGroup", OutlineDragT12, QStringLiteral("topics"), false},
    {"TopicOnPlan", OutlineDragT12, QStringLiteral("plan"), true},
    {"TableOnTopic", OutlineDragS1, OutlineDragT2, true},
    {"TopicOnTable", OutlineDragT12, OutlineDragS2, false},
    {"TopicOnChart", OutlineDragT12, OutlineDragC1, false},
    {"NewTableOnAppendix", OutlineDragS1, kAppendix, true},
    {"TableAlreadyInAppendix", OutlineDragS2, kAppendix, false},
    {"TopicOnAppendix", OutlineDragT12, kAppendix, false},
    {"OnOwnParent", OutlineDragT12, OutlineDragT1, false},
    {"OnItself", OutlineDragT1, OutlineDragT1, false},
    {"OnOwnDescendant", OutlineDragT1, OutlineDragT11, false},
    {"NoDestination", OutlineDragT12, QString(), false},
};

class OutlineDragOver : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(OutlineDragOver, AllowsOnlyWhatTheRulesAllow)
{
    const DropCase& c = GetParam();
    // The "others" destination is tested with allowothers set; the rest of this file uses the
    // fixture's default rules.
    TreeFixture f(rules({{QStringLiteral("allowothers"), QStringLiteral("-1")}}));
    // The empty key is passed as an invalid QVariant, not as an empty string.
    EXPECT_EQ(f.tree.CanDragOver(c.source, c.dest.isEmpty() ? QVariant() : QVariant(c.dest)), c.allowed);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, OutlineDragOver, ::testing::ValuesIn(kDropCases), testsupport::CaseName{});

// Table 2 may be dragged by its own key but not by its appendix entry's key, so the answer depends
// on the node and not just on the item behind it.
TEST(Outline, OnlyMovableItemsOutsideTheAppendixStartADrag)
{
    TreeFixture f;
    EXPECT_TRUE(f.tree.CanStartDrag(OutlineDragT12));
    EXPECT_TRUE(f.tree.CanStartDrag(OutlineDragS2));
    EXPECT_FALSE(f.tree.CanStartDrag(kOutlineDragEntry));
    EXPECT_FALSE(f.tree.CanStartDrag(kCover));
    EXPECT_FALSE(f.tree.CanStartDrag(QStringLiteral("plan")));
    EXPECT_FALSE(f.tree.CanStartDrag(QStringLiteral("tables")));
}

// The list of an import's items is an outline without item rules: a drag across it moves nothing and stops nothing.
TEST(Outline, WithoutItemRulesAMouseDragStartsNothing)
{
    // Null rules make CanStartDrag answer false, where a drag with rules would be allowed for the
    // same topic.
    TreeFixture f(nullptr);
    EXPECT_FALSE(f.tree.CanStartDrag(OutlineDragT12));
    auto* view = f.tree.treeView();
    f.tree.show();
    const QPoint at = view->visualItemRect(f.tree.nodeItem(OutlineDragT12)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The move covers 80 + 60 = 140 pixels, far beyond Qt's default start distance of 10, so the
    // distance is not what holds the drag back.
    QTest::mouseMove(view->viewport(), at + QPoint(80, 60));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(80, 60));
    EXPECT_TRUE(f.tree.nodeItem(OutlineDragT12)) << "the item stays where it was";
}

TEST(Outline, TheHostsAnswerDecidesAboutTheAppendix)
{
    TreeFixture f;
    // The signal hands the host its answer by reference, so the slot must run directly, within the
    // emit. With no host connected, the same table on the appendix is among the allowed cases
    // above.
    QObject::connect(
        &f.tree, &WXN8_Outline::Outline::hasAppendixView, [](const QString&, bool& result) { result = false; });
    EXPECT_FALSE(f.tree.CanDragOver(OutlineDragS1, kAppendix));
}

/** Drags `source` onto `dest` through the tree's own drag events, as the mouse would. */
bool drag(TreeFixture& f, const QString& source, const QString& dest, QMimeData* data = nullptr)
{
    auto* view = f.tree.treeView();
    // Takes ownership of data passed in, or makes it from the source. The events keep a bare
    // pointer, so it has to outlive all three of them.
    std::unique_ptr<QMimeData> owned(data ? data : f.tree.dragData(source));
    // The row needs a visible place in the view: visualItemRect is empty for an item inside a
    // collapsed parent.
    const QPoint at = view->visualItemRect(f.tree.nodeItem(dest)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, owned.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, owned.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // The answer to the move event is what the function returns. The drop is sent even after a
    // refusal, so the refusal tests also show that the drop handler itself changes nothing.
    const bool accepted = move.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, owned.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    // An accepted drop leaves the source nothing to remove.
    if (accepted) {
        EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction);
    }
    return accepted;
}

TEST(Outline, DraggingATopicUnderAnotherIsSavedInThePlan)
{
    TreeFixture f;
    f.tree.show();
    // The focus checks below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    QStringList dragged;
    QObject::connect(&f.tree, &WXN8_Outline::Outline::dragItem, [&](const QString& source, const QString& dest) {
        dragged << source << dest;
    });
    // The press picks the node a drag starts from.
    QTest::mousePress(f.tree.treeView()->viewport(),
                      Qt::LeftButton,
                      {},
                      f.tree.treeView()->visualItemRect(f.tree.nodeItem(OutlineDragT12)).center());
    QTest::mouseRelease(f.tree.treeView()->viewport(),
                        Qt::LeftButton,
                        {},
                        f.tree.treeView()->visualItemRect(f.tree.nodeItem(OutlineDragT12)).center());
    ASSERT_TRUE(f.tree.treeView()->hasFocus()) << "the press gives the outline the keys";
    EXPECT_TRUE(drag(f, OutlineDragT12, OutlineDragT3));
    EXPECT_EQ(dragged, (QStringList{OutlineDragT12, OutlineDragT3}));
    EXPECT_TRUE(f.events.contains(QStringLiteral("before_move")));
    // The parent is read from the tree after its rebuild; the saved text below then shows that the
    // plan agrees.
    EXPECT_EQ(f.tree.GetParentID(OutlineDragT12), OutlineDragT3);
    const QString saved = f.copy.savedOutline();
    // A saved line holds level, number, type, ID and title, parted by tabs. Mission was 1.2 and
    // becomes 3.1: Market's table and chart carry no number, so the topic is the first numbered
    // child.
    EXPECT_TRUE(saved.contains(QStringLiteral("2\t3.1\ttopic\t") + OutlineDragT12 + QStringLiteral("\tMission")));
    // Qt takes the focus from a widget while it is disabled, so the enabled state and the focus
    // are checked together.
    EXPECT_TRUE(f.tree.treeView()->isEnabled());
    EXPECT_TRUE(f.tree.treeView()->hasFocus()) << "the keys stay with the outline the drag was made in";
}

// A press that becomes a drag is no click: the row shown keeps the highlight while the drag runs and after its drop
// has rebuilt the tree.
TEST(Outline, ADragFromAnotherRowLeavesTheHighlightOnTheRowShown)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    auto* view = f.tree.treeView();
    // Looks the item up on each call, because a drop rebuilds the tree and an item pointer or
    // position kept from before would be stale.
    const auto at = [&](const QString& key) { return view->visualItemRect(f.tree.nodeItem(key)).center(); };
    QStringList clicked;
    QObject::connect(&f.tree, &WXN8_Outline::Outline::itemClick, [&](const QString& key, bool&) { clicked << key; });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(OutlineDragT2));
    ASSERT_EQ(f.tree.SelectedItem(), OutlineDragT2);

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(OutlineDragT12));
    // With the default start distance of 10, this move of 6 pixels stays below it and the next one
    // of 20 passes it.
    QTest::mouseMove(view->viewport(), at(OutlineDragT12) + QPoint(0, 6));
    QTest::mouseMove(view->viewport(), at(OutlineDragT12) + QPoint(0, 2 * QApplication::startDragDistance()));
    EXPECT_EQ(f.tree.SelectedItem(), OutlineDragT2) << "while the drag runs";
    EXPECT_TRUE(drag(f, OutlineDragT12, OutlineDragT3));
    EXPECT_EQ(f.tree.GetParentID(OutlineDragT12), OutlineDragT3);
    EXPECT_EQ(f.tree.SelectedItem(), OutlineDragT2) << "after the drop";
    // The press on the dragged row must not have reported a click, so the list still holds just
    // the first one.
    EXPECT_EQ(clicked, QStringList{OutlineDragT2});
}

TEST(Outline, ARefusedDropChangesNothing)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    const QStringList before = f.copy.savedRows();
    EXPECT_FALSE(drag(f, OutlineDragC1, QStringLiteral("tables")));
    EXPECT_FALSE(drag(f, OutlineDragT1, OutlineDragT11));
    // A refusal comes before the move events, so a host hears nothing of it.
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_EQ(f.copy.savedRows(), before);
}

TEST(Outline, ADropFromAnotherControlIsRefused)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    // The same topic and destination are accepted when the data comes from the tree itself, so the
    // refusal here rests on which control made the data.
    WXN8_Outline::Outline other;
    EXPECT_FALSE(drag(f, OutlineDragT12, OutlineDragT3, other.dragData(OutlineDragT12)));
    EXPECT_EQ(f.tree.GetParentID(OutlineDragT12), OutlineDragT1);
}

TEST(Outline, DroppingOnAGroupTakesTheItemOutOfTheOutline)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    EXPECT_TRUE(drag(f, OutlineDragS1, QStringLiteral("tables")));
    // Table 1 stood at level 3 under Objectives. It now hangs under its group in the tree and its
    // line is gone from the saved outline.
    EXPECT_EQ(f.tree.nodeItem(OutlineDragS1)->parent(), f.tree.nodeItem(QStringLiteral("tables")));
    EXPECT_FALSE(f.copy.savedTitles().contains(QStringLiteral("3:Start-up")));
}

TEST(Outline, DroppingATableOnTheAppendixAddsAnEntry)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    EXPECT_TRUE(drag(f, OutlineDragS1, kAppendix));
    // Unlike a drop on a topic or a group, this one leaves the table where it was and adds a
    // second node for it, which is why a second drop is then refused.
    EXPECT_TRUE(f.tree.IsAvailable(kAppendix + u'.' + OutlineDragS1));
    EXPECT_EQ(f.tree.GetParentID(OutlineDragS1), OutlineDragT11);
    EXPECT_FALSE(f.tree.CanDragOver(OutlineDragS1, kAppendix));
}

TEST(Outline, HoldingADragNearTheBottomScrollsOneLine)
{
    TreeFixture f;
    // Low enough that the rows do not fit. Without a scroll range the wait below would run its
    // full 30 seconds, so the range is asserted first.
    f.tree.resize(240, 90);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    auto* view = f.tree.treeView();
    std::unique_ptr<QMimeData> data(f.tree.dragData(OutlineDragT12));
    const QPoint nearBottom(20, view->viewport()->height() - 4);
    QDragEnterEvent enter(nearBottom, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(nearBottom, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    const int before = view->verticalScrollBar()->value();
    // One move event is sent and no more, so the scrolling has to come from the tree while the
    // event loop runs. The value is compared right after its first change, when exactly one step
    // has been made.
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->value() != before; }, 30000));
    EXPECT_EQ(view->verticalScrollBar()->value(), before + view->verticalScrollBar()->singleStep());
}

} // namespace
