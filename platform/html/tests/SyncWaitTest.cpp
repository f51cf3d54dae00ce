#include "platform/html/SyncWait.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>

using platform::html::SyncWait;

namespace {

TEST(SyncWait, TimersSeeTheWaitAndTheWaitEndsWhenDone)
{
    bool done = false;
    bool sawWait = false;
    QTimer::singleShot(10, [&] {
        sawWait = SyncWait::isWaiting();
        done = true;
    });
    EXPECT_TRUE(SyncWait::waitUntil([&] { return done; }, 5000));
    EXPECT_TRUE(sawWait);
    EXPECT_FALSE(SyncWait::isWaiting());
}

TEST(SyncWait, GivesUpAtItsBound)
{
    EXPECT_FALSE(SyncWait::waitUntil([] { return false; }, 30));
    EXPECT_FALSE(SyncWait::isWaiting());
}

} // namespace
