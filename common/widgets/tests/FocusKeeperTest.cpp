#include "common/widgets/FocusKeeper.h"
#include "testsupport/CaseNames.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

/** A window with a box outside the area and two boxes inside it, the second of which has the keys. */
struct Window
{
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(outside);
        layout->addWidget(area);
        auto* inner = new QVBoxLayout(area);
        inner->addWidget(first);
        inner->addWidget(second);
        window.show();
        window.activateWindow();
    }
    QWidget window;
    QLineEdit* outside = new QLineEdit;
    QWidget* area = new QWidget;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
};

/** What happens to the area, and to the keys, between the keeper's look and its giving back. */
struct KeeperCase
{
    const char* name;
    void (*meanwhile)(Window& w);
    /** Which box has the keys at the end: 1 the first, 2 the second, 0 the box outside. */
    int expected;
};

const KeeperCase kKeeperCases[] = {
    {"DisabledAndEnabledAgain",
     [](Window& w) {
         w.area->setEnabled(false);
         w.area->setEnabled(true);
     },
     2},
    {"TheBoxThatHadTheKeysHidden",
     [](Window& w) {
         w.area->setEnabled(false);
         w.second->hide();
         w.area->setEnabled(true);
     },
     1},
    {"KeysInsideAlready",
     [](Window& w) {
         w.area->setEnabled(false);
         w.area->setEnabled(true);
         w.first->setFocus();
     },
     1},
};

class FocusKeeperCases : public testing::TestWithParam<KeeperCase>
{
};

TEST_P(FocusKeeperCases, GivesTheKeysBackToTheBoxThatHadThem)
{
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.second->setFocus();
    ASSERT_TRUE(w.second->hasFocus());
    const common::FocusKeeper keeper(w.area);
    EXPECT_TRUE(keeper.hadFocus());
    GetParam().meanwhile(w);
    keeper.giveBack(w.first);
    const QWidget* boxes[] = {w.outside, w.first, w.second};
    EXPECT_EQ(QApplication::focusWidget(), boxes[GetParam().expected]);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, FocusKeeperCases, testing::ValuesIn(kKeeperCases), testsupport::CaseName{});

TEST(FocusKeeper, LeavesKeysThatWereOutsideTheArea)
{
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.outside->setFocus();
    const common::FocusKeeper keeper(w.area);
    EXPECT_FALSE(keeper.hadFocus());
    w.area->setEnabled(false);
    w.area->setEnabled(true);
    keeper.giveBack(w.first);
    EXPECT_TRUE(w.outside->hasFocus());
}

// A box of another window has the keys (a file dialog closing) while the area is held: once the window is active
// again, the keys are the box's that had them in it.
TEST(FocusKeeper, GivesTheKeysBackWhenTheWindowIsActiveAgain)
{
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.second->setFocus();
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    const common::FocusKeeper keeper(w.area);
    w.area->setEnabled(false);
    w.area->setEnabled(true);
    keeper.giveBack(w.first);
    EXPECT_TRUE(other.hasFocus()) << "the other window keeps its keys";
    other.hide();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_EQ(QApplication::focusWidget(), w.second);
}

} // namespace
