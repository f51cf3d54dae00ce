/*
 * Checks how outline rules are read from XML and written back. Rows of two tables supply XML
 * snippets with the switch values or the error number expected of them, and rulesElement turns
 * each snippet into the element that Deserialize takes. Other tests use the outline.xml fixture
 * for the attributes of single types and for a round trip through Serialize. New, unread rules are
 * covered too, since they behave differently from rules read from an empty element.
 */
#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"

#include "WXN8_Template/tests/TemplateTestSupport.h"

#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using namespace WXN8_Template;
using namespace templatetest;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The document goes out of scope on return, so the returned node has to keep its tree alive by
// itself. Text that does not load is reported here but does not stop the calling test.
XmlNode rulesElement(const QByteArray& text)
{
    XmlDocument document;
    EXPECT_TRUE(document.loadBytes(text));
    return document.documentElement();
}

// Rows are filled by position, so the eight booleans must keep this order. The NoAttributes row,
// for example, reads as outline on, variance off, year2 off, numbering on, others off, tables on,
// topics off, charts on.
struct SwitchCase
{
    const char* name;
    const char* attributes;
    bool showOutline, allowActualVariance, allowYear2, useNumbering, allowOthers, allowOtherTables,
        allowOtherTopics, allowOtherCharts;
};

// Failures name the case.
using testsupport::PrintTo;

// There are two kinds of switch. Outline, numbering, other tables and other charts are on by
// default and go off with "0". Variance, year2, others and other topics are off by default and go
// on with "-1". That is why the text "1" leaves showoutline on but allowothers off, and why "true"
// does not switch allowothers on either.
const SwitchCase kSwitches[] = {
    {"NoAttributes", "", true, false, false, true, false, true, false, true},
    {"OneReadsTrueOnlyForTrueUnlessZero",
     "showoutline=\"1\" allowothers=\"1\" allowothertopics=\"1\"",
     true, false, false, true, false, true, false, true},
    {"TrueTextIsNotMinusOne", "allowothers=\"true\" allowyear2=\"True\"", true, false, false, true, false, true, false, true},
    {"ZeroSwitchesOff",
     "showoutline=\"0\" usenumbering=\"0\" allowothertables=\"0\" allowothercharts=\"0\"",
     false, false, false, false, false, false, false, false},
    {"MinusOneSwitchesOn",
     "allowactualvariance=\"-1\" allowyear2=\"-1\" allowothers=\"-1\" allowothertopics=\"-1\"",
     true, true, true, true, true, true, true, true},
};

class RuleSwitches : public ::testing::TestWithParam<SwitchCase>
{
};

} // namespace

TEST_P(RuleSwitches, HaveMixedDefaults)
{
    const SwitchCase& c = GetParam();
    ItemTypeRules rules;
    rules.Deserialize(rulesElement(QByteArray("<rules ") + c.attributes + "/>"));
    EXPECT_EQ(rules.ShowOutline(), c.showOutline);
    EXPECT_EQ(rules.AllowActualVariance(), c.allowActualVariance);
    EXPECT_EQ(rules.AllowYear2(), c.allowYear2);
    EXPECT_EQ(rules.UseNumbering(), c.useNumbering);
    EXPECT_EQ(rules.AllowOthers(), c.allowOthers);
    EXPECT_EQ(rules.AllowOtherTables(), c.allowOtherTables);
    EXPECT_EQ(rules.AllowOtherTopics(), c.allowOtherTopics);
    EXPECT_EQ(rules.AllowOtherCharts(), c.allowOtherCharts);
}

using testsupport::PrintTo;
// The case names become part of the test names, for which gtest demands unique names without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Switches, RuleSwitches, ::testing::ValuesIn(kSwitches), testsupport::CaseName{});

TEST(ItemTypeRules, NewRulesHaveEverythingOffAndNoRules)
{
    ItemTypeRules rules;
    // These four are off in a new object, yet reading an element without attributes turns them on,
    // as the NoAttributes row shows.
    EXPECT_FALSE(rules.ShowOutline() || rules.UseNumbering() || rules.AllowOtherTables() || rules.AllowOtherCharts());
    EXPECT_EQ(rules.Item(12), nullptr);
    // A type without a rule counts as available, although Item gives null for it.
    EXPECT_TRUE(rules.IsAvailable(12));
    // Nothing has been read, so there is no rule list to write, and Serialize raises an error
    // instead of giving an empty element.
    EXPECT_EQ(errorOf([&] { rules.Serialize(); }), com::ComError::ObjectVariableNotSet);
}

TEST(ItemTypeRules, TypeAttributesDefaultLikeANewRule)
{
    XmlDocument document;
    ASSERT_TRUE(document.load(testsupport::fixture("outline.xml")));
    ItemTypeRules rules;
    rules.Deserialize(document.documentElement());

    const auto topic = rules.Item(12);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->Name(), "Topic");
    EXPECT_TRUE(topic->AllowAddNew() && topic->AllowDelete() && topic->AllowMove() && topic->Enabled());
    EXPECT_TRUE(topic->PotentialParent());
    const auto table = rules.Item(13);
    EXPECT_FALSE(table->AllowAddNew());
    EXPECT_FALSE(table->AllowDelete());
    EXPECT_TRUE(table->AllowMove());
    EXPECT_FALSE(table->PotentialParent());
    // Type 10 has a rule that makes it unavailable, while type 15 has no rule at all and is
    // therefore available.
    EXPECT_FALSE(rules.IsAvailable(10));
    EXPECT_TRUE(rules.IsAvailable(15));
    EXPECT_EQ(rules.Item(15), nullptr);
    EXPECT_TRUE(rules.AllowYear2());
    EXPECT_FALSE(rules.UseNumbering());
}

TEST(ItemTypeRules, SerializeThenDeserializeKeepsSwitchesRulesAndOrder)
{
    XmlDocument document;
    ASSERT_TRUE(document.load(testsupport::fixture("outline.xml")));
    ItemTypeRules rules;
    rules.Deserialize(document.documentElement());
    // Changed after reading, so the attribute checked below must come from the object's current
    // state and not from the XML it was read from.
    rules.setAllowOthers(true);
    const XmlNode written = rules.Serialize();
    EXPECT_EQ(written.nodeName(), "rules");
    // True has to be written as "-1". With "1" this switch would come back as off.
    EXPECT_EQ(written.attribute("allowothers"), "-1");
    EXPECT_EQ(written.firstChild().attribute("new"), "-1");

    ItemTypeRules copy;
    copy.Deserialize(written);
    // Comparing the XML of a second write covers all that is written in one check, without naming
    // each member.
    EXPECT_EQ(copy.Serialize().xml(), written.xml());
    QList<qint32> order;
    for (const auto& rule : copy.rules())
        order << rule->ItemType();
    // The rules stay in document order, 12, 13, 10, and are not sorted by type.
    EXPECT_EQ(order, QList<qint32>({12, 13, 10}));
}

namespace {

struct RuleErrorCase
{
    const char* name;
    const char* text;
    qint32 error;
};

// Failures name the case.
using testsupport::PrintTo;

class RuleErrors : public ::testing::TestWithParam<RuleErrorCase>
{
};

// Every row has a good type 12 first and the fault in the second type. The read adds rules as it
// goes and stops at the fault, so rule 12 is there afterwards and the switch set beforehand is
// still on.
TEST_P(RuleErrors, KeepRulesBeforeTheFaultAndEarlierSwitches)
{
    ItemTypeRules rules;
    rules.setAllowYear2(true);
    EXPECT_EQ(errorOf([&] { rules.Deserialize(rulesElement(GetParam().text)); }), GetParam().error);
    EXPECT_TRUE(rules.AllowYear2());
    EXPECT_NE(rules.Item(12), nullptr);
}

// A missing attribute gives InvalidUseOfNull, text that cannot be converted gives TypeMismatch,
// and a second rule for the same type gives KeyAlreadyAssociated.
const RuleErrorCase kRuleErrors[] = {
    {"NoName", "<rules><type name=\"a\" id=\"12\"/><type id=\"13\"/></rules>", com::ComError::InvalidUseOfNull},
    {"NoId", "<rules><type name=\"a\" id=\"12\"/><type name=\"b\"/></rules>", com::ComError::InvalidUseOfNull},
    {"IdNotANumber", "<rules><type name=\"a\" id=\"12\"/><type name=\"b\" id=\"x\"/></rules>", com::ComError::TypeMismatch},
    {"BadBoolean",
     "<rules><type name=\"a\" id=\"12\"/><type name=\"b\" id=\"13\" move=\"maybe\"/></rules>",
     com::ComError::TypeMismatch},
    {"DuplicateId", "<rules><type name=\"a\" id=\"12\"/><type name=\"b\" id=\"12\"/></rules>", com::ComError::KeyAlreadyAssociated},
};

INSTANTIATE_TEST_SUITE_P(Errors, RuleErrors, ::testing::ValuesIn(kRuleErrors), testsupport::CaseName{});

} // namespace

TEST(ItemTypeRule, TypeBeyond16BitsCannotBeWritten)
{
    ItemTypeRule rule;
    // The setter takes 70000, but 16 bits hold no more than 65535 even unsigned, so the error
    // comes only when the rule is written.
    rule.setItemType(70000);
    EXPECT_EQ(errorOf([&] { rule.Serialize(); }), com::ComError::Overflow);
}
