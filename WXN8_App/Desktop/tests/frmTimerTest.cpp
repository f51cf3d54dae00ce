/*
 * Drives the countdown of frmTimer by hand: a fake clock is moved and Timer_Timer is called
 * directly, so no case waits for real time. The table cases tick second by second and compare the
 * moments at which TimerFired arrives. The single tests cover ticks that come late, a clock set
 * back and the switch between on and off. Each test creates the clock before the timer.
 */
#include "WXN8_App/Desktop/frmTimer.h"

#include "platform/com/FakeClock.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using WXN8_App::Desktop::frmTimer;

struct TimerCase
{
    const char* name;
    /** Interval (minutes) set when that many seconds have been ticked. */
    std::map<int, qint16> intervals;
    int seconds;
    /** The ticks (seconds since the start) at which TimerFired was raised. */
    std::vector<int> fired;
};

// Seconds already counted survive a change of interval. Switched off after 240 of 600 seconds, the
// timer still lacks 360 when it comes on again at 500, so it fires at 860 and then at 1460. 546
// minutes are 32760 seconds, the last whole minute that fits a signed 16-bit count (547 would be
// 32820).
const TimerCase kTimerCases[] = {
    {"DefaultFiresEveryTenMinutes", {{0, 10}}, 1800, {600, 1200, 1800}},
    {"LoweredToFiveAfterSevenFiresAtTheNextTick", {{0, 10}, {420, 5}}, 1021, {421, 721, 1021}},
    {"RaisedToTenAfterThreeFiresSevenMinutesLater", {{0, 5}, {180, 10}}, 1300, {600, 1200}},
    {"OffAfterFourAndOnAgainFiresSixMinutesLater", {{0, 10}, {240, 0}, {500, 10}}, 1500, {860, 1460}},
    {"LargestIntervalIs546Minutes", {{0, 546}}, 32760, {32760}},
    {"LargerIntervalsCountAs546Minutes", {{0, 1000}}, 32760, {32760}},
    {"ZeroStopsTheTicks", {{0, 10}, {300, 0}}, 2000, {}},
    {"NegativeIntervalIsOff", {{0, -5}}, 2000, {}},
};

class AutosaveTimer : public ::testing::TestWithParam<TimerCase>
{
};

TEST_P(AutosaveTimer, FiresWhenTheIntervalHasBeenCounted)
{
    const TimerCase& c = GetParam();
    com::FakeClock clock{2026, 12, 14, 9, 0};
    frmTimer timer;
    std::vector<int> fired;
    int now = 0;
    QObject::connect(&timer, &frmTimer::TimerFired, [&] { fired.push_back(now); });
    for (int second = 1; second <= c.seconds; ++second) {
        // The key counts elapsed seconds, so a change at 420 is made just before tick 421.
        if (const auto it = c.intervals.find(second - 1); it != c.intervals.end())
            timer.setInterval(it->second);
        clock.advance(1);
        now = second;
        // The one-second timer ticks only while it is on.
        if (timer.isOn())
            timer.Timer_Timer();
    }
    EXPECT_EQ(fired, c.fired);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Table, AutosaveTimer, ::testing::ValuesIn(kTimerCases), testsupport::CaseName{});

TEST(AutosaveTimerClock, ATickAfterABusySpellCountsTheSecondsThatPassed)
{
    com::FakeClock clock{2026, 12, 14, 9, 0};
    frmTimer timer;
    int fired = 0;
    QObject::connect(&timer, &frmTimer::TimerFired, [&] { ++fired; });
    timer.setInterval(10);
    clock.advance(590);
    timer.Timer_Timer();
    EXPECT_EQ(timer.count(), 590);
    EXPECT_EQ(fired, 0);
    clock.advance(10);
    timer.Timer_Timer();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.count(), 0);
}

TEST(AutosaveTimerClock, AClockSetBackCountsNothing)
{
    com::FakeClock clock{2026, 12, 14, 9, 0};
    frmTimer timer;
    timer.setInterval(10);
    clock.advance(120);
    timer.Timer_Timer();
    // The tick at the earlier time adds nothing but becomes the new starting point, which is why
    // the next second brings 120 to 121.
    clock.advance(-3600);
    timer.Timer_Timer();
    EXPECT_EQ(timer.count(), 120);
    clock.advance(1);
    timer.Timer_Timer();
    EXPECT_EQ(timer.count(), 121);
}

TEST(AutosaveTimerClock, IntervalSetsTheTargetAndSwitchesTheTimer)
{
    com::FakeClock clock{2026, 12, 14, 9, 0};
    frmTimer timer;
    EXPECT_FALSE(timer.isOn());
    timer.setInterval(546);
    EXPECT_TRUE(timer.isOn());
    EXPECT_EQ(timer.target(), 32760);
    timer.setInterval(0);
    EXPECT_FALSE(timer.isOn());
}

} // namespace
