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

const QString T1 = topic(1), T11 = topic(11), T12 = topic(12), T2 = topic(2), T21 = topic(21), T3 = topic(3),
              S1 = table(1), S2 = table(2), S3 = table(3), C1 = chart(1), C2 = chart(2);
const QString kEntry = kAppendix + u'.' + table(2);

struct DropCase
{
    const char* name;
    QString source;
    QString dest;
    bool allowed;
};

const DropCase kDropCases[] = {
    {"TableOnTablesGroup", S1, QStringLiteral("tables"), true},
    {"TableOnOthersGroup", S1, QStringLiteral("others"), true},
    {"ChartOnTablesGroup", C1, QStringLiteral("tables"), false},
    {"ChartOnChartsGroup", C1, QStringLiteral("charts"), true},
    {"AnythingOnTopicsGroup", T12, QStringLiteral("topics"), false},
    {"TopicOnPlan", T12, QStringLiteral("plan"), true},
    {"TableOnTopic", S1, T2, true},
    {"TopicOnTable", T12, S2, false},
    {"TopicOnChart", T12, C1, false},
    {"NewTableOnAppendix", S1, kAppendix, true},
    {"TableAlreadyInAppendix", S2, kAppendix, false},
    {"TopicOnAppendix", T12, kAppendix, false},
    {"OnOwnParent", T12, T1, false},
    {"OnItself", T1, T1, false},
    {"OnOwnDescendant", T1, T11, false},
    {"NoDestination", T12, QString(), false},
};

class OutlineDragOver : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(OutlineDragOver, AllowsOnlyWhatTheRulesAllow)
{
    const DropCase& c = GetParam();
    TreeFixture f(rules({{QStringLiteral("allowothers"), QStringLiteral("-1")}}));
    EXPECT_EQ(f.tree.CanDragOver(c.source, c.dest.isEmpty() ? QVariant() : QVariant(c.dest)), c.allowed);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, OutlineDragOver, ::testing::ValuesIn(kDropCases), testsupport::CaseName{});

TEST(Outline, OnlyMovableItemsOutsideTheAppendixStartADrag)
{
    TreeFixture f;
    EXPECT_TRUE(f.tree.CanStartDrag(T12));
    EXPECT_TRUE(f.tree.CanStartDrag(S2));
    EXPECT_FALSE(f.tree.CanStartDrag(kEntry));
    EXPECT_FALSE(f.tree.CanStartDrag(kCover));
    EXPECT_FALSE(f.tree.CanStartDrag(QStringLiteral("plan")));
    EXPECT_FALSE(f.tree.CanStartDrag(QStringLiteral("tables")));
}

TEST(Outline, TheHostsAnswerDecidesAboutTheAppendix)
{
    TreeFixture f;
    QObject::connect(
        &f.tree, &WXN8_Outline::Outline::hasAppendixView, [](const QString&, bool& result) { result = false; });
    EXPECT_FALSE(f.tree.CanDragOver(S1, kAppendix));
}

/** Drags `source` onto `dest` through the tree's own drag events, as the mouse would. */
bool drag(TreeFixture& f, const QString& source, const QString& dest, QMimeData* data = nullptr)
{
    auto* view = f.tree.treeView();
    std::unique_ptr<QMimeData> owned(data ? data : f.tree.dragData(source));
    const QPoint at = view->visualItemRect(f.tree.nodeItem(dest)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, owned.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, owned.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    QStringList dragged;
    QObject::connect(&f.tree, &WXN8_Outline::Outline::dragItem, [&](const QString& source, const QString& dest) {
        dragged << source << dest;
    });
    // The press picks the node a drag starts from.
    QTest::mousePress(f.tree.treeView()->viewport(),
                      Qt::LeftButton,
                      {},
                      f.tree.treeView()->visualItemRect(f.tree.nodeItem(T12)).center());
    QTest::mouseRelease(f.tree.treeView()->viewport(),
                        Qt::LeftButton,
                        {},
                        f.tree.treeView()->visualItemRect(f.tree.nodeItem(T12)).center());
    EXPECT_TRUE(drag(f, T12, T3));
    EXPECT_EQ(dragged, (QStringList{T12, T3}));
    EXPECT_TRUE(f.events.contains(QStringLiteral("before_move")));
    EXPECT_EQ(f.tree.GetParentID(T12), T3);
    const QString saved = f.copy.savedOutline();
    EXPECT_TRUE(saved.contains(QStringLiteral("2\t3.1\ttopic\t") + T12 + QStringLiteral("\tMission")));
    EXPECT_TRUE(f.tree.treeView()->isEnabled());
}

TEST(Outline, ARefusedDropChangesNothing)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    const QStringList before = f.copy.savedRows();
    EXPECT_FALSE(drag(f, C1, QStringLiteral("tables")));
    EXPECT_FALSE(drag(f, T1, T11));
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_EQ(f.copy.savedRows(), before);
}

TEST(Outline, ADropFromAnotherControlIsRefused)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    WXN8_Outline::Outline other;
    EXPECT_FALSE(drag(f, T12, T3, other.dragData(T12)));
    EXPECT_EQ(f.tree.GetParentID(T12), T1);
}

TEST(Outline, DroppingOnAGroupTakesTheItemOutOfTheOutline)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    EXPECT_TRUE(drag(f, S1, QStringLiteral("tables")));
    EXPECT_EQ(f.tree.nodeItem(S1)->parent(), f.tree.nodeItem(QStringLiteral("tables")));
    EXPECT_FALSE(f.copy.savedTitles().contains(QStringLiteral("3:Start-up")));
}

TEST(Outline, DroppingATableOnTheAppendixAddsAnEntry)
{
    TreeFixture f;
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    EXPECT_TRUE(drag(f, S1, kAppendix));
    EXPECT_TRUE(f.tree.IsAvailable(kAppendix + u'.' + S1));
    EXPECT_EQ(f.tree.GetParentID(S1), T11);
    EXPECT_FALSE(f.tree.CanDragOver(S1, kAppendix));
}

TEST(Outline, HoldingADragNearTheBottomScrollsOneLine)
{
    TreeFixture f;
    f.tree.resize(240, 90);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    auto* view = f.tree.treeView();
    std::unique_ptr<QMimeData> data(f.tree.dragData(T12));
    const QPoint nearBottom(20, view->viewport()->height() - 4);
    QDragEnterEvent enter(nearBottom, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(nearBottom, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    const int before = view->verticalScrollBar()->value();
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->value() != before; }, 30000));
    EXPECT_EQ(view->verticalScrollBar()->value(), before + view->verticalScrollBar()->singleStep());
}

} // namespace
