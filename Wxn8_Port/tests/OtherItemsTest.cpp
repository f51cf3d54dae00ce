// The settings groups that travel beside the items: taken, written, read and applied after a question.

#include "PortTestSupport.h"

#include "Wxn8_Port/PortEnums.h"
#include "Wxn8_Port/document/OtherItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;
using namespace WXN8_PlanData;

// One row of the table below: a group of settings, the user's answer, and what the target plan
// must hold once the group has been applied.
struct Applied
{
    const char* name;
    qint32 group;
    bool answer;
    // Also decides where the test reads the result: 0 goes through planSetting(), any other value
    // through the copy's otherSetting().
    qint32 settingType; // 0: a plan setting
    const char* key;
    const char* expected;     // the target's value afterwards
    const char* untouchedKey; // another setting of the group, "" when none
    bool untouchedKept;
};

// Each group taken from the source plan and applied to the target plan with the user's answer.
const Applied kApplied[] = {
    {"TableSettingsYesReplacesTheGroup",
     EnumTableSettings,
     true,
     prefTables,
     "tablefont",
     "Georgia 9",
     "entrycellformat2",
     false},
    {"TableSettingsNoKeepsTheGroup", EnumTableSettings, false, prefTables, "tablefont", "", "entrycellformat2", true},
    {"PrintingSettingsYes", EnumPrintingSettings, true, prefPrinting, "margintop", "1.5", "", false},
    {"PrintingSettingsNo", EnumPrintingSettings, false, prefPrinting, "margintop", "1", "", false},
    {"TopicSettingsYes", EnumTopicSettings, true, prefTopics, "fontname", "Georgia", "", false},
    {"PlanSettingsYes", EnumPlanSettings, true, 0, "PlanTitle", "Harbour Street Bakery", "", false},
    {"PlanSettingsNo", EnumPlanSettings, false, 0, "PlanTitle", "Corner Bakery", "", false},
};

class OtherItemsApplied : public testing::TestWithParam<Applied>
{
};

// Gives a null string when the plan has no such item. That compares equal to "", so an expected
// value of "" matches both a missing setting and an empty one.
QString planSetting(PlanCopy& copy, const QString& key)
{
    const auto item = copy.plan->Data()->PlanSettings()->Item(key);
    return item ? com::CStr(item->Value()) : QString();
}

TEST_P(OtherItemsApplied, FollowsTheAnswer)
{
    const Applied& c = GetParam();
    PlanCopy source(QStringLiteral("source-plan.xml"));
    PlanCopy target(QStringLiteral("target-plan.xml"));
    OtherItems items;
    // The target comes first and the source second; the group is read from the source and applied
    // to the target.
    items.init(target.plan, source.plan, QStringLiteral("en-us"));
    qint32 group = c.group;
    items.IncludeSetting(group);
    QList<qint32> events;
    // Collects every group the signal announces, so the last check can tell one announcement after
    // a yes from none after a no.
    QObject::connect(&items, &OtherItems::afterOtherItems, [&](qint32& applied) { events.append(applied); });

    // The scripted answer has to be in place before ApplyOtherItems(), which puts its question
    // while it runs.
    ScriptedUser user({c.answer});
    items.ApplyOtherItems();

    // Stops here unless exactly one question was put, since first() on an empty list is invalid.
    ASSERT_EQ(user.questions.size(), 1);
    EXPECT_FALSE(user.questions.first().isEmpty());
    const QString key = QString::fromUtf8(c.key);
    const QString value = c.settingType == 0 ? planSetting(target, key) : target.otherSetting(c.settingType, key);
    EXPECT_EQ(value, QString::fromUtf8(c.expected));
    // Shows that a yes replaces the whole group and does not merge it: entrycellformat2 is gone
    // from the target after a yes, although tablefont is the key being compared, and is still
    // there after a no.
    if (*c.untouchedKey) {
        EXPECT_EQ(!target.otherSetting(c.settingType, QString::fromUtf8(c.untouchedKey)).isEmpty(), c.untouchedKept);
    }
    EXPECT_EQ(events, c.answer ? QList<qint32>{c.group} : QList<qint32>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherItemsApplied, testing::ValuesIn(kApplied), testsupport::CaseName{});

// Takes four groups from one plan, writes them as text, and reads that text into a second
// OtherItems that works on another plan.
TEST(OtherItems, GroupsTravelThroughTheirElementAndAreAskedInOrder)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    PlanCopy target(QStringLiteral("target-plan.xml"));
    OtherItems writer;
    writer.init(source.plan, source.plan, QStringLiteral("en-us"));
    // Included in a different order from the one expected below, so the written order is shown not
    // to depend on the order of these calls.
    for (qint32 group : {EnumMyTeamSettings, EnumTableSettings, EnumPlanSettings, EnumPrintingSettings}) {
        qint32 g = group;
        writer.IncludeSetting(g);
    }
    const QString text = writer.Serialize();
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(text));
    QStringList children;
    for (auto child = document.documentElement().firstChild(); !child.isNull(); child = child.nextSibling())
        children.append(child.nodeName());
    // The table and printing groups share the element name "othersettings", so names alone cannot
    // tell which comes first; the questions checked further down settle that.
    EXPECT_EQ(children,
              (QStringList{QStringLiteral("plansettings"),
                           QStringLiteral("othersettings"),
                           QStringLiteral("othersettings"),
                           QStringLiteral("myteam")}));

    OtherItems reader;
    // No source plan is given, so whatever this reader applies can only come from the text.
    reader.init(target.plan, nullptr, QStringLiteral("en-us"));
    reader.Deserialize(nullptr, text);
    // Answers are used in the order of the questions: no to the plan, table and printing groups,
    // yes to the team.
    ScriptedUser user({false, false, false, true});
    reader.ApplyOtherItems();
    EXPECT_EQ(user.questions,
              (QStringList{portText(QStringLiteral("import-misc-prompt"), QStringLiteral("PlanSettings")),
                           portText(QStringLiteral("import-misc-prompt"), QStringLiteral("TableSettings")),
                           portText(QStringLiteral("import-misc-prompt"), QStringLiteral("PrintingSettings")),
                           portText(QStringLiteral("import-misc-prompt"), QStringLiteral("MyTeamSettings"))}));
    // The team is added under "myteam" of the plan group.
    const auto team = target.plan->Data()->OtherSettings()->Item(prefPlan, QStringLiteral("myteam"));
    // Must hold before the next line reads through the pointer.
    ASSERT_TRUE(team);
    EXPECT_TRUE(team->Value().value<platform::xml::XmlNode>().xml().contains(QStringLiteral("ann@example.org")));
}

TEST(OtherItems, NothingHeldAsksNothingAndRefreshesTheTargetOnce)
{
    PlanCopy target(QStringLiteral("target-plan.xml"));
    OtherItems items;
    items.init(target.plan, nullptr, QStringLiteral("en-us"));
    int refreshes = 0;
    // Counts refreshes of the target's outline. One is expected even though no group is held and
    // no question is put.
    QObject::connect(target.plan->Outline().get(), &PlanOutline::afterRefresh, [&] { ++refreshes; });
    ScriptedUser user;
    items.ApplyOtherItems();
    EXPECT_TRUE(user.questions.isEmpty());
    EXPECT_EQ(refreshes, 1);
}

// Including a group the source plan has nothing for leaves no element behind, so the collection
// still counts as empty and would ask nothing about it.
TEST(OtherItems, RemindersOfAPlanWithoutThemAreNotKept)
{
    PlanCopy source(QStringLiteral("source-plan.xml"));
    OtherItems items;
    items.init(source.plan, source.plan, QStringLiteral("en-us"));
    qint32 group = EnumPlanActivitiesSettings;
    items.IncludeSetting(group);
    EXPECT_TRUE(items.element(EnumPlanActivitiesSettings).isNull());
    EXPECT_TRUE(items.isEmpty());
    // A number that stands for no group is ignored in the same way.
    qint32 outside = 10;
    items.IncludeSetting(outside);
    EXPECT_TRUE(items.isEmpty());
}

} // namespace
