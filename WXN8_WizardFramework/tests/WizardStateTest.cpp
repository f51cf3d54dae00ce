/*
 * Checks how a wizard's progress is kept, written as XML and read back. The parameterized test
 * completes and resets ids, compares the XML text with the expected one and loads that text into a
 * second state, so writing and reading must agree. The separate tests use hand-made elements and
 * an unusable id to reach what a round trip cannot.
 */
#include "WXN8_WizardFramework/WizardState.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

using WXN8_WizardFramework::WizardState;

namespace {

struct StateCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    QStringList complete;
    QStringList reset;
    const char* xml;
};

class WizardStateForm : public testing::TestWithParam<StateCase>
{
};

TEST_P(WizardStateForm, KeepsTheOrderOfCompletionAndIgnoresCase)
{
    const StateCase& c = GetParam();
    WizardState state;
    // Completions run before the first reset. With A, b, a the third id matches the first, so A
    // keeps its spelling and its place before b.
    for (const QString& id : c.complete)
        state.Complete(id);
    for (const QString& id : c.reset)
        state.Reset(id);
    const QString xml = state.Serialize().xml();
    EXPECT_EQ(xml, QString::fromUtf8(c.xml));

    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(xml));
    WizardState restored;
    restored.Deserialize(document.documentElement());
    EXPECT_EQ(restored.completedIds(), state.completedIds());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    WizardStateForm,
    testing::Values(StateCase{"Empty", {}, {}, "<states/>"},
                    StateCase{"SameIdInOtherCase", {"A", "b", "a"}, {}, "<states><A/><b/></states>"},
                    StateCase{
                        "ResetFirst", {"Intro", "Sales", "Costs"}, {"intro"}, "<states><Sales/><Costs/></states>"},
                    StateCase{"ResetMissing", {"Intro"}, {"Other"}, "<states><Intro/></states>"}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The root's name is not checked, and its text, the comment, the attribute and the words inside x
// add nothing: only x and y remain.
TEST(WizardState, DeserializeTakesTheChildElementNamesOnly)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(QStringLiteral("<anything>text<x>words</x><!--c--><y flag=\"1\"/></anything>")));
    WizardState state;
    state.Complete(QStringLiteral("old"));
    state.Deserialize(document.documentElement());
    EXPECT_EQ(state.completedIds(), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_TRUE(state.IsCompleted(QStringLiteral("X")));
    EXPECT_FALSE(state.IsCompleted(QStringLiteral("old")));

    state.Deserialize(platform::xml::XmlNode());
    EXPECT_TRUE(state.completedIds().isEmpty());
}

// A matches a, so reading stops at the third child and c is not reached.
TEST(WizardState, DuplicateNamesFailKeepingTheOnesBefore)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(QStringLiteral("<states><a/><b/><A/><c/></states>")));
    WizardState state;
    EXPECT_EQ(testsupport::errorOf([&] { state.Deserialize(document.documentElement()); }),
              com::ComError::KeyAlreadyAssociated);
    EXPECT_EQ(state.completedIds(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

// An XML name cannot start with a digit. Complete still accepts the id, so the error comes only
// when the element is built.
TEST(WizardState, AnIdThatIsNoElementNameCannotBeSerialized)
{
    WizardState state;
    state.Complete(QStringLiteral("1"));
    EXPECT_NE(testsupport::errorOf([&] { state.Serialize(); }), 0);
}

} // namespace
