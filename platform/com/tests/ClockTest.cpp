/*
 * Checks that a FakeClock replaces the time Clock reports while it lives, that a nested one hands
 * back to the outer one, and that system time returns at the end.
 */
#include "platform/com/Clock.h"
#include "platform/com/FakeClock.h"

#include <gtest/gtest.h>

using namespace com;

TEST(Clock, FakeClockRulesWhileItLivesAndAdvances)
{
    {
        FakeClock clock{2024, 1, 31, 23, 59};
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 1, 31), QTime(23, 59)));
        // 23:59 plus 60 seconds is midnight: the day becomes 1 February and the seconds restart at
        // 0.
        clock.advance(60);
        EXPECT_EQ(Clock::today(), QDate(2024, 2, 1));
        EXPECT_DOUBLE_EQ(Clock::secondsSinceMidnight(), 0.0);
        {
            FakeClock inner{2000, 6, 1};
            EXPECT_EQ(Clock::today(), QDate(2000, 6, 1));
        }
        EXPECT_EQ(Clock::today(), QDate(2024, 2, 1));
    }
    // Back on the system clock.
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 5);
}
