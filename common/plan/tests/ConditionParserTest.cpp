/*
 * Checks the condition parser against a real plan loaded from a fixture file. The fixture class
 * opens the plan and hands its settings to the parser, and its helpers turn XML text into nodes
 * and a search result into an id. Two tables drive the parameterised tests, one of matches and one
 * of error numbers; the remaining tests cover missing nodes, missing settings and text gathered
 * from nested elements.
 */
#include "common/plan/ConditionParser.h"

#include "WXN8_PlanData/plan/PlanConditions.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using common::ConditionParser;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

class Conditions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto plan = std::make_shared<WXN8_PlanData::PlanData>();
        // A failed assertion here also keeps the test body from running, so no test goes on
        // without its plan.
        ASSERT_TRUE(plan->OpenPlan(testsupport::fixture("conditions-plan.xml")));
        parser.setSettings(WXN8_PlanData::conditionSettings(plan));
    }

    XmlNode parse(const QString& xml)
    {
        EXPECT_TRUE(document.loadXML(xml)) << xml.toStdString();
        return document.documentElement();
    }

    // The id of the first child that holds, "" when none does.
    QString first(const QString& xml)
    {
        const XmlNode found = parser.FindFirst(parse(xml));
        return found.isNull() ? QString() : found.attribute("id");
    }

    // Every parse loads into this one document, so finish with one tree before parsing the next,
    // as the tests here do.
    XmlDocument document;
    ConditionParser parser;
};

struct FirstCase
{
    const char* name;
    const char* xml;
    // The id expected from first, empty when no child should hold.
    const char* id;
};

// In GapEndsThePairs the pair numbered 2 is absent, so the loop ends there and never looks up
// Nope, which would raise 91. EmptySettingEndsThePairs stops in the same way at number 1. In
// OnlyDirectChildren b fails, and x is not tried because it is a grandchild of the searched node.
const FirstCase kFirst[] = {
    {"NoConditionsAlwaysHolds", "<a><x id='1'/></a>", "1"},
    {"TextComparesWithCase", "<a><x id='1' setting1='Industry' value1='retail'/><x id='2' setting1='Industry' value1='Retail'/></a>", "2"},
    {"EveryPairMustHold", "<a><x id='1' setting1='Industry' value1='Retail' setting2='HasLoans' value2='False'/>"
                          "<x id='2' setting1='Industry' value1='Retail' setting2='HasLoans' value2='True'/></a>", "2"},
    {"GapEndsThePairs", "<a><x id='1' setting1='Industry' value1='Retail' setting3='Nope' value3='x'/></a>", "1"},
    {"EmptySettingEndsThePairs", "<a><x id='1' setting1='' value1='x' setting2='Nope'/></a>", "1"},
    {"NonZeroNumberIsTrue", "<a><x id='1' setting1='HasLoans' value1='-1'/></a>", "1"},
    {"IntegerFromText", "<a><x id='1' setting1='Employees' value1='11'/><x id='2' setting1='Employees' value1='12'/></a>", "2"},
    {"LongFromText", "<a><x id='1' setting1='Months' value1='36'/></a>", "1"},
    {"DoubleFromText", "<a><x id='1' setting1='TaxRate' value1='0.25'/></a>", "1"},
    {"NoneHolds", "<a><x id='1' setting1='Industry' value1='Cafe'/></a>", ""},
    {"OnlyDirectChildren", "<a><b setting1='Industry' value1='Cafe'><x id='1'/></b></a>", ""},
    {"NoChildren", "<a>text</a>", ""},
};

class FindFirstCases : public Conditions, public ::testing::WithParamInterface<FirstCase>
{
};

TEST_P(FindFirstCases, ReturnsFirstChildThatHolds)
{
    EXPECT_EQ(first(GetParam().xml), GetParam().id);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(, FindFirstCases, ::testing::ValuesIn(kFirst), testsupport::CaseName{});

struct ErrorCase
{
    const char* name;
    const char* xml;
    qint32 number;
};

// 'abc' converts neither by the en-US form nor by the user's, so the mismatch of the second try
// comes out. 70000 is beyond the 16-bit limit of 32767, and that overflow is passed on without a
// second try.
const ErrorCase kErrors[] = {
    {"SettingThePlanLacks", "<a><x setting1='Nope' value1='1'/></a>", 91},
    {"MissingValue", "<a><x setting1='Industry'/></a>", 94},
    {"ValueOfWrongType", "<a><x setting1='Employees' value1='abc'/></a>", 13},
    {"TooLargeForInteger", "<a><x setting1='Employees' value1='70000'/></a>", 6},
};

class ConditionErrors : public Conditions, public ::testing::WithParamInterface<ErrorCase>
{
};

// Runs the same node through both searches, since each relies on holds, then checks that the same
// parser still finds a match after the two errors.
TEST_P(ConditionErrors, ReachTheCallerAndLeaveNoState)
{
    const XmlNode node = parse(GetParam().xml);
    EXPECT_EQ(testsupport::errorOf([&] { parser.FindFirst(node); }), GetParam().number);
    EXPECT_EQ(testsupport::errorOf([&] { parser.FindAll(node); }), GetParam().number);
    EXPECT_EQ(first("<a><x id='ok' setting1='Industry' value1='Retail'/></a>"), "ok");
}

INSTANTIATE_TEST_SUITE_P(, ConditionErrors, ::testing::ValuesIn(kErrors), testsupport::CaseName{});

TEST_F(Conditions, NoNodeOrNoPlanIsObjectNotSet)
{
    EXPECT_EQ(testsupport::errorOf([&] { parser.FindFirst(XmlNode()); }), 91);
    EXPECT_EQ(testsupport::errorOf([&] { parser.FindAll(XmlNode()); }), 91);
    // This parser has no settings object at all, unlike a plan that merely lacks the setting; both
    // cases give 91.
    ConditionParser noPlan;
    const XmlNode node = parse("<a><x setting1='Industry' value1='Retail'/></a>");
    EXPECT_EQ(testsupport::errorOf([&] { noPlan.FindFirst(node); }), 91);
    // Without conditions no plan is needed.
    EXPECT_EQ(noPlan.FindAll(parse("<a>plain</a>")), "plain");
}

TEST_F(Conditions, FindAllKeepsCharacterDataOfWhatHoldsAtEveryDepth)
{
    // The comment and the processing instruction add nothing. The loans element holds, but the
    // Cafe element inside it is cut, because the plan's industry is Retail. The space after
    // "Loans:" stays, as text is copied unchanged.
    const XmlNode node = parse(
        "<text>Intro. <!-- note --><![CDATA[<p>HTML kept</p>]]>"
        "<if setting1='HasLoans' value1='True'>Loans: <if setting1='Industry' value1='Cafe'>never</if>"
        "<![CDATA[<b>repay</b>]]></if>"
        "<if setting1='HasLoans' value1='False'>No loans.</if><?pi skipped?> End.</text>");
    EXPECT_EQ(parser.FindAll(node), "Intro. <p>HTML kept</p>Loans: <b>repay</b> End.");
}

} // namespace
