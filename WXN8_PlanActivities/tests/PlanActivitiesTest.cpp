/*
 * Exercises the reminder list as a whole: reading and writing its XML, handing out keys, tracking
 * changes and checking its reminders in turn. Most tests build a list from small XML texts through
 * two helpers, then look at the list or at the reminders in it. The checking tests also fix the
 * clock, record the windows that open and connect to the list's signals, through which it reports
 * due reminders and asks for the answer to a condition.
 */
#include "ScriptedWindows.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/PlanActivities.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/FakeClock.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanActivities;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using namespace Qt::StringLiterals;

namespace {

// Returns the root after the local document has gone, so callers depend on the node keeping its
// tree alive. A non-fatal expectation is used because gtest's ASSERT macros cannot appear in a
// function that returns a value.
XmlNode element(const QString& xml)
{
    XmlDocument document;
    EXPECT_TRUE(document.loadXML(xml)) << qPrintable(xml);
    return document.documentElement();
}

// Builds a complete reminder without repetition. Active and UseEndDate are left out, so they keep
// their defaults of on and off, and the 2030 end date plays no part. The end date is filled in
// because an empty one would mark the reminder as changed on reading. Extra elements land after
// RepeatPattern.
QString activityXml(const QString& id, const QString& start, const QString& extra = QString())
{
    return QStringLiteral("<Activity ID=\"%1\"><Title>Reminder %1</Title><Reminder/><StartDate>%2</StartDate>"
                          "<EndDate>1/1/2030</EndDate><RepeatPattern>0</RepeatPattern>%3</Activity>")
        .arg(id, start, extra);
}

// Positions start at 1, so the first reminder is position 1.
std::shared_ptr<Activity> activityAt(PlanActivities& list, int position)
{
    return list.Activities()->item(position);
}

TEST(PlanActivities, EmptyListWritesAnEmptyElementAndChecksNothing)
{
    tests::ScriptedWindows windows;
    PlanActivities list;
    EXPECT_EQ(list.Value().xml(), QStringLiteral("<PlanActivities/>"));
    list.Check();
    EXPECT_TRUE(windows.shown.isEmpty());
    EXPECT_FALSE(list.Dirty());
}

// The cast gives null both when nothing was created and when the object has another type, so one
// expectation covers both.
TEST(PlanActivities, IsCreatableByName)
{
    const auto object = com::ClassRegistry::create(QStringLiteral("WXN8_PlanActivities.PlanActivities"));
    EXPECT_NE(qobject_cast<PlanActivities*>(object.get()), nullptr);
}

// With x1 and x2 taken the next key is x3; once x1 is removed, its number is handed out again. A
// key is therefore unique only among the reminders now in the list, not over time.
TEST(PlanActivities, NewKeyReusesTheFirstFreeNumber)
{
    PlanActivities list;
    list.setValue(
        element(QStringLiteral("<PlanActivities>") + activityXml(QStringLiteral("x1"), QStringLiteral("1/1/2024")) +
                activityXml(QStringLiteral("x2"), QStringLiteral("1/1/2024")) + QStringLiteral("</PlanActivities>")));
    EXPECT_EQ(list.GetNewKey(), QStringLiteral("x3"));
    list.Activities()->remove(QStringLiteral("x1"));
    EXPECT_EQ(list.GetNewKey(), QStringLiteral("x1"));
}

// x2 stands before x1 to show that the list keeps document order and does not sort by key.
TEST(PlanActivities, ValueRoundTripsInOrderWithParents)
{
    com::FakeClock clock(2024, 3, 15);
    const QString xml =
        QStringLiteral("<PlanActivities>") + activityXml(QStringLiteral("x2"), QStringLiteral("2/1/2024")) +
        activityXml(QStringLiteral("x1"), QStringLiteral("3/1/2024")) + QStringLiteral("</PlanActivities>");
    PlanActivities list;
    list.setValue(element(xml));
    ASSERT_EQ(list.Activities()->count(), 2);
    EXPECT_EQ(activityAt(list, 1)->ID(), QStringLiteral("x2"));
    EXPECT_EQ(activityAt(list, 1)->Parent(), &list);
    PlanActivities copy;
    copy.setValue(list.Value());
    // The two written forms are compared with each other, not with the input, because writing adds
    // the Active and UseEndDate children that the input lacks.
    EXPECT_EQ(copy.Value().xml(), list.Value().xml());
    // Destroy cuts each reminder's link back to the list but leaves the reminders in it, so they
    // can still be fetched afterwards.
    list.Destroy();
    EXPECT_EQ(activityAt(list, 1)->Parent(), nullptr);
}

// The list counts as changed when its own flag or that of a reminder is set. Clearing goes down to
// the reminders, while setOwnDirty marks the list alone.
TEST(PlanActivities, DirtyCoversTheListAndEveryReminder)
{
    PlanActivities list;
    list.setValue(element(QStringLiteral("<PlanActivities>") +
                          activityXml(QStringLiteral("x1"), QStringLiteral("1/1/2024")) +
                          QStringLiteral("</PlanActivities>")));
    EXPECT_FALSE(list.Dirty());
    activityAt(list, 1)->setDirty(true);
    EXPECT_TRUE(list.Dirty());
    list.setDirty(false);
    EXPECT_FALSE(activityAt(list, 1)->Dirty());
    list.setOwnDirty(true);
    EXPECT_TRUE(list.Dirty());
}

// A faulty reminder element, placed second after a valid x1.
struct FaultCase
{
    const char* name;
    const char* second;
};

// Each row spoils one thing: a part left out, an ID already used by x1, a pattern that is not a
// number, or a date of two parts.
const FaultCase kFaults[] = {
    {"MissingId", "<Activity><Title/><Reminder/><StartDate/><EndDate/><RepeatPattern>0</RepeatPattern></Activity>"},
    {"RepeatedId",
     "<Activity ID=\"x1\"><Title/><Reminder/><StartDate/><EndDate/><RepeatPattern>0</RepeatPattern></Activity>"},
    {"MissingTitle",
     "<Activity ID=\"x2\"><Reminder/><StartDate/><EndDate/><RepeatPattern>0</RepeatPattern></Activity>"},
    {"MissingReminder",
     "<Activity ID=\"x2\"><Title/><StartDate/><EndDate/><RepeatPattern>0</RepeatPattern></Activity>"},
    {"MissingRepeatPattern", "<Activity ID=\"x2\"><Title/><Reminder/><StartDate/><EndDate/></Activity>"},
    {"RepeatPatternNotANumber",
     "<Activity ID=\"x2\"><Title/><Reminder/><StartDate/><EndDate/><RepeatPattern>weekly</RepeatPattern></Activity>"},
    {"DateOfTwoParts",
     "<Activity "
     "ID=\"x2\"><Title/><Reminder/><StartDate>5/2024</StartDate><EndDate/><RepeatPattern>0</RepeatPattern></Activity>"},
};

class FaultyElements : public ::testing::TestWithParam<FaultCase>
{
};

// Reading is not all or nothing. Reminders are added as they are read, so when the second element
// raises, x1 is already in the list and stays there. The exact error number is left open; it only
// has to differ from 0.
TEST_P(FaultyElements, RaiseAndKeepTheRemindersReadBefore)
{
    PlanActivities list;
    const XmlNode faulty =
        element(QStringLiteral("<PlanActivities>") + activityXml(QStringLiteral("x1"), QStringLiteral("1/1/2024")) +
                QString::fromLatin1(GetParam().second) + QStringLiteral("</PlanActivities>"));
    EXPECT_NE(testsupport::errorOf([&] { list.setValue(faulty); }), 0);
    ASSERT_EQ(list.Activities()->count(), 1);
    EXPECT_EQ(activityAt(list, 1)->ID(), QStringLiteral("x1"));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(PlanActivities, FaultyElements, ::testing::ValuesIn(kFaults), testsupport::CaseName{});

// Today is 15 March, so x1 (today) and x3 (1 March) are due and x2 (15 April) is not. Both signals
// for one reminder come before the next is looked at, and x2 raises neither.
TEST(PlanActivities, CheckRaisesCheckThenDisableForADueSingleReminder)
{
    com::FakeClock clock(2024, 3, 15);
    tests::ScriptedWindows windows;
    PlanActivities list;
    list.setValue(
        element(QStringLiteral("<PlanActivities>") + activityXml(QStringLiteral("x1"), QStringLiteral("3/15/2024")) +
                activityXml(QStringLiteral("x2"), QStringLiteral("4/15/2024")) +
                activityXml(QStringLiteral("x3"), QStringLiteral("3/1/2024")) + QStringLiteral("</PlanActivities>")));
    QStringList events;
    // The handlers run directly inside Check, so the events are complete when it returns.
    QObject::connect(&list, &PlanActivities::CheckActivity, [&](const QString& id) { events << u"check "_s + id; });
    QObject::connect(&list, &PlanActivities::DisableActivity, [&](const QString& id) { events << u"disable "_s + id; });
    list.Check();
    EXPECT_EQ(events, (QStringList{u"check x1"_s, u"disable x1"_s, u"check x3"_s, u"disable x3"_s}));
    EXPECT_EQ(windows.shown, (QStringList{u"fire x1"_s, u"fire x3"_s}));
    EXPECT_TRUE(list.Dirty());
}

// Three reminders are equally overdue and differ only in how their condition is answered: false,
// true or not at all.
TEST(PlanActivities, AConditionAnsweredFalseKeepsAReminderFromFallingDue)
{
    com::FakeClock clock(2024, 3, 15);
    tests::ScriptedWindows windows;
    PlanActivities list;
    const QString condition = QStringLiteral("<Available><action type=\"evaluate\" id=\"%1\"/></Available>");
    list.setValue(element(QStringLiteral("<PlanActivities>") +
                          activityXml(QStringLiteral("x1"), QStringLiteral("3/1/2024"), condition.arg(u"no"_s)) +
                          activityXml(QStringLiteral("x2"), QStringLiteral("3/1/2024"), condition.arg(u"yes"_s)) +
                          activityXml(QStringLiteral("x3"), QStringLiteral("3/1/2024"), condition.arg(u"silent"_s)) +
                          QStringLiteral("</PlanActivities>")));
    // The datatype attribute types the values as booleans, 0 for false and 1 for true. The
    // document is kept outside the handler, which hands out its nodes.
    XmlDocument answers;
    ASSERT_TRUE(answers.loadXML(
        QStringLiteral("<answers xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><value dt:dt=\"boolean\">0</value>"
                       "<value dt:dt=\"boolean\">1</value></answers>")));
    QObject::connect(&list, &PlanActivities::RunAction, [&](const XmlNode& action, XmlNode& result) {
        // The handler receives the Available element, so the id sits on its first child.
        const QString id = action.firstChild().attribute(QStringLiteral("id"));
        if (id == u"no"_s)
            result = answers.documentElement().firstChild();
        else if (id == u"yes"_s)
            result = answers.documentElement().lastChild();
    });
    // For "silent" the handler leaves the result as it was passed in, and no answer counts as
    // permission: x3 fires along with x2.
    list.Check();
    EXPECT_EQ(windows.shown, (QStringList{u"fire x2"_s, u"fire x3"_s}));
    // A refused reminder is only held back, not turned off, so a later check can still fire it.
    EXPECT_TRUE(activityAt(list, 1)->Active());
}

// A missing answer lets a reminder through, but one that cannot be read as a boolean raises a type
// mismatch. The error leaves Check and reaches its caller, and it comes before any window opens.
TEST(PlanActivities, AnUnreadableConditionAnswerRaises)
{
    com::FakeClock clock(2024, 3, 15);
    tests::ScriptedWindows windows;
    PlanActivities list;
    list.setValue(element(QStringLiteral("<PlanActivities>") +
                          activityXml(QStringLiteral("x1"),
                                      QStringLiteral("3/1/2024"),
                                      QStringLiteral("<Available><action/></Available>")) +
                          QStringLiteral("</PlanActivities>")));
    XmlDocument answer;
    ASSERT_TRUE(answer.loadXML(QStringLiteral("<value>perhaps</value>")));
    QObject::connect(
        &list, &PlanActivities::RunAction, [&](const XmlNode&, XmlNode& result) { result = answer.documentElement(); });
    EXPECT_EQ(testsupport::errorOf([&] { list.Check(); }), com::ComError::TypeMismatch);
    EXPECT_TRUE(windows.shown.isEmpty());
}

} // namespace
