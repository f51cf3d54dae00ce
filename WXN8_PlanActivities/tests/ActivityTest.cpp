/*
 * Pins down when a single reminder falls due, how its start date moves afterwards, and how it is
 * written to and read from XML. Each test that builds a reminder sets a fake clock first, because
 * a new reminder takes its default dates from today and the due rules compare against today. Due
 * windows are scripted, so a test reads which ones opened from a list of strings. Two tables drive
 * most of the date rules, one for due checks and one for date texts, and each row becomes a test
 * of its own.
 */
#include "ScriptedWindows.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/ActivityDates.h"

#include "platform/com/FakeClock.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanActivities;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

com::Date day(int year, int month, int dayOfMonth)
{
    return com::Date::fromParts(year, month, dayOfMonth);
}

// One row of the due table: the reminder as it stands before the check, then what must hold after
// it. The end date counts only when useEndDate is set.
struct DueCase
{
    const char* name;
    QDate today;
    QDate start;
    QDate end;
    bool useEndDate;
    int pattern;
    bool active;
    bool due;
    // The start date expected after Check; a reminder that is not due keeps the one it had.
    QDate startAfter;
    bool activeAfter;
};

// A due reminder without repetition keeps its start and goes inactive; a repeating one stays
// active and steps on until its start lies after today. Weekly from 9 February with today 15 March
// passes 16 and 23 February, 1, 8 and 15 March, and stops at 22 March. Monthly steps build on the
// previous result, so 31 January becomes 29 February and then 29 March, not 31 March.
const DueCase kDueCases[] = {
    {"StartTodayIsDueAndEndsASingleReminder",
     {2024, 3, 15},
     {2024, 3, 15},
     {2024, 3, 16},
     false,
     Repeat_None,
     true,
     true,
     {2024, 3, 15},
     false},
    {"EndDateTodayIsStillDue",
     {2024, 3, 15},
     {2024, 3, 1},
     {2024, 3, 15},
     true,
     Repeat_None,
     true,
     true,
     {2024, 3, 1},
     false},
    {"EndDateYesterdayIsNotDue",
     {2024, 3, 15},
     {2024, 3, 1},
     {2024, 3, 14},
     true,
     Repeat_Daily,
     true,
     false,
     {2024, 3, 1},
     true},
    {"EndDateCountsWithoutRepetition",
     {2024, 3, 15},
     {2024, 3, 1},
     {2024, 3, 14},
     true,
     Repeat_None,
     true,
     false,
     {2024, 3, 1},
     true},
    {"StartTomorrowIsNotDue",
     {2024, 3, 15},
     {2024, 3, 16},
     {2024, 3, 16},
     false,
     Repeat_None,
     true,
     false,
     {2024, 3, 16},
     true},
    {"InactiveIsNeverDue",
     {2024, 3, 15},
     {2024, 3, 1},
     {2024, 3, 16},
     false,
     Repeat_None,
     false,
     false,
     {2024, 3, 1},
     false},
    {"DailyMovesToTomorrowNotOldStartPlusOne",
     {2024, 3, 15},
     {2024, 3, 5},
     {2024, 3, 16},
     false,
     Repeat_Daily,
     true,
     true,
     {2024, 3, 16},
     true},
    {"WeeklyFiveWeeksBackMovesToFirstWeekAfterToday",
     {2024, 3, 15},
     {2024, 2, 9},
     {2024, 3, 16},
     false,
     Repeat_Weekly,
     true,
     true,
     {2024, 3, 22},
     true},
    {"WeeklyDueTodayMovesOneWeek",
     {2024, 3, 15},
     {2024, 3, 15},
     {2024, 3, 16},
     false,
     Repeat_Weekly,
     true,
     true,
     {2024, 3, 22},
     true},
    {"MonthlyThirtyFirstClampsToFebruary",
     {2023, 1, 31},
     {2023, 1, 31},
     {2023, 2, 1},
     false,
     Repeat_Monthly,
     true,
     true,
     {2023, 2, 28},
     true},
    {"MonthlyInALeapYearClampsToTheTwentyNinth",
     {2024, 1, 31},
     {2024, 1, 31},
     {2024, 2, 1},
     false,
     Repeat_Monthly,
     true,
     true,
     {2024, 2, 29},
     true},
    {"MonthlyClampedDayStaysClamped",
     {2024, 3, 1},
     {2024, 1, 31},
     {2024, 2, 1},
     false,
     Repeat_Monthly,
     true,
     true,
     {2024, 3, 29},
     true},
    {"MonthlyThirtyFirstInAThirtyDayMonth",
     {2023, 4, 15},
     {2023, 3, 31},
     {2023, 4, 16},
     false,
     Repeat_Monthly,
     true,
     true,
     {2023, 4, 30},
     true},
    {"UnknownPatternChangesNothingButStillFires",
     {2024, 3, 15},
     {2024, 3, 1},
     {2024, 3, 16},
     false,
     7,
     true,
     true,
     {2024, 3, 1},
     true},
};

class DueRules : public ::testing::TestWithParam<DueCase>
{
};

// The clock has to exist before the reminder, whose constructor reads it. The end date is set in
// every row, even where the flag makes it irrelevant.
TEST_P(DueRules, CheckMovesTheReminderAsItsRepetitionSays)
{
    const DueCase& c = GetParam();
    com::FakeClock clock(c.today.year(), c.today.month(), c.today.day(), 9, 30);
    tests::ScriptedWindows windows;
    Activity activity;
    activity.setID(QStringLiteral("x1"));
    activity.setStartDate(com::Date::fromDate(c.start));
    activity.setEndDate(com::Date::fromDate(c.end));
    activity.setUseEndDate(c.useEndDate);
    activity.setRepeatPattern(c.pattern);
    activity.setActive(c.active);

    // Test goes first because Check moves the date or turns the reminder off, which would change
    // the answer. It must open no window itself, since one entry at most is expected after both
    // calls.
    EXPECT_EQ(activity.Test(), c.due);
    EXPECT_EQ(activity.Check(), c.due);
    EXPECT_EQ(activity.StartDate().date(), c.startAfter);
    EXPECT_EQ(activity.Active(), c.activeAfter);
    EXPECT_EQ(windows.shown, c.due ? QStringList{QStringLiteral("fire x1")} : QStringList());
    // The setters leave the reminder unchanged in this sense, so only the check can mark it.
    // Pattern 7 lies above Repeat_Monthly: it fires, but nothing is altered and nothing needs
    // saving.
    EXPECT_EQ(activity.Dirty(), c.due && c.pattern <= Repeat_Monthly);
}

using testsupport::PrintTo;
// The generator supplies the test names, which gtest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Activity, DueRules, ::testing::ValuesIn(kDueCases), testsupport::CaseName{});

// One month after 31 January 2024 is clamped to 29 February. The default end, 1 February, lies
// before that start, which does no harm while UseEndDate is false.
TEST(Activity, NewReminderIsDueInAMonthAndEndsTomorrow)
{
    com::FakeClock clock(2024, 1, 31, 18, 0);
    Activity activity;
    EXPECT_EQ(activity.Title(), QStringLiteral("New Activity"));
    EXPECT_EQ(activity.StartDate(), day(2024, 2, 29));
    EXPECT_EQ(activity.EndDate(), day(2024, 2, 1));
    EXPECT_TRUE(activity.Active());
    EXPECT_FALSE(activity.UseEndDate());
    EXPECT_FALSE(activity.Dirty());
    EXPECT_EQ(activity.RepeatPattern(), int(Repeat_None));
}

// A daily reminder would normally stay active. The answer in the window turns it off, yet the
// start still moves on to 16 March.
TEST(Activity, DontShowAgainInTheDueWindowTurnsARepeatingReminderOff)
{
    com::FakeClock clock(2024, 3, 15);
    tests::ScriptedWindows windows;
    windows.dontShowAgain = true;
    Activity activity;
    activity.setStartDate(day(2024, 3, 15));
    activity.setRepeatPattern(Repeat_Daily);
    ASSERT_TRUE(activity.Check());
    EXPECT_FALSE(activity.Active());
    EXPECT_EQ(activity.StartDate(), day(2024, 3, 16));
}

// Booleans are written as -1, dates as month/day/year without leading zeros, and an empty date as
// an empty element. The carriage return goes out as a character reference, because an XML parser
// would otherwise fold CR LF into a bare LF. Without a condition there is no Available child.
TEST(Activity, ValueWritesEveryChildInOrder)
{
    com::FakeClock clock(2024, 3, 15);
    Activity activity;
    activity.setID(QStringLiteral("x3"));
    activity.setTitle(QStringLiteral("VAT return <Q1>"));
    activity.setReminder(QStringLiteral("File the return.\r\nPay by the 7th."));
    activity.setStartDate(day(2007, 1, 5));
    activity.setEndDate(com::Date());
    activity.setRepeatPattern(Repeat_Monthly);
    activity.setUseEndDate(true);
    EXPECT_EQ(
        activity.Value().xml().toStdString(),
        QStringLiteral("<Activity ID=\"x3\"><Title>VAT return &lt;Q1&gt;</Title>"
                       "<Reminder>File the return.&#13;\nPay by the 7th.</Reminder><StartDate>1/5/2007</StartDate>"
                       "<EndDate/><RepeatPattern>3</RepeatPattern><Active>-1</Active>"
                       "<UseEndDate>-1</UseEndDate></Activity>")
            .toStdString());
}

TEST(Activity, ValueReadBackKeepsCrLfAndTheCondition)
{
    com::FakeClock clock(2024, 3, 15);
    XmlDocument document;
    // The text holds a bare line feed, the end date is empty and UseEndDate is not a boolean, so
    // one load covers both plain values and fallbacks.
    ASSERT_TRUE(document.loadXML(QStringLiteral(
        "<Activity ID=\"x2\"><Title>Stock count</Title><Reminder>Count the shelves.\nUpdate the table.</Reminder>"
        "<StartDate>12/31/2024</StartDate><EndDate/><RepeatPattern>2</RepeatPattern><Active>false</Active>"
        "<UseEndDate>yes</UseEndDate><Available><action type=\"evaluate\"/></Available></Activity>")));
    Activity activity;
    activity.setValue(document.documentElement());
    EXPECT_EQ(activity.ID(), QStringLiteral("x2"));
    EXPECT_EQ(activity.Reminder(), QStringLiteral("Count the shelves.\r\nUpdate the table."));
    EXPECT_EQ(activity.StartDate(), day(2024, 12, 31));
    // An empty end date keeps the default (tomorrow) and marks the reminder changed.
    EXPECT_EQ(activity.EndDate(), day(2024, 3, 16));
    EXPECT_TRUE(activity.Dirty());
    EXPECT_EQ(activity.RepeatPattern(), int(Repeat_Weekly));
    EXPECT_FALSE(activity.Active());
    EXPECT_FALSE(activity.UseEndDate()); // unreadable: the default stays
    ASSERT_FALSE(activity.Available().isNull());
    EXPECT_EQ(activity.Available().xml(), QStringLiteral("<Available><action type=\"evaluate\"/></Available>"));
    // The condition is carried through untouched and written after all other children.
    EXPECT_EQ(activity.Value().lastChild().xml(), activity.Available().xml());
}

// One date text and its result; expected stays a null date in the rows that must fail.
struct DateTextCase
{
    const char* name;
    const char* text;
    QDate expected;
    bool ok;
};

// Out-of-range months and days roll over rather than fail: month 13 of 2023 is January 2024, and
// day 0 of March 2024 is 29 February. A part must still be a number that fits in 16 signed bits,
// so 70000 is refused.
const DateTextCase kDateTexts[] = {
    {"MonthDayYear", "1/5/2007", {2007, 1, 5}, true},
    {"MonthThirteenIsJanuaryNextYear", "13/1/2023", {2024, 1, 1}, true},
    {"DayZeroIsTheLastDayBefore", "3/0/2024", {2024, 2, 29}, true},
    {"TwoPartsAreNoDate", "5/2007", {}, false},
    {"LettersAreNoDate", "May/5/2007", {}, false},
    {"PartsBeyondSixteenBitsAreNoDate", "1/1/70000", {}, false},
};

class DateTexts : public ::testing::TestWithParam<DateTextCase>
{
};

TEST_P(DateTexts, ReadMonthDayYearWithOverflowRules)
{
    const DateTextCase& c = GetParam();
    bool ok = false;
    const com::Date date = ActivityDates::fromText(QString::fromLatin1(c.text), &ok);
    EXPECT_EQ(ok, c.ok);
    // On failure only the flag is checked, so callers must look at ok before using the date.
    if (c.ok) {
        EXPECT_EQ(date.date(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(ActivityDates, DateTexts, ::testing::ValuesIn(kDateTexts), testsupport::CaseName{});

} // namespace
