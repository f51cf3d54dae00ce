/*
 * Checks how actions are chosen, chained and combined: the dispatcher picks an engine by the
 * element's type, and the element an engine returns is run again until one without a known type
 * remains. Tables cover filter, which gathers the results of its children, and switch, which picks
 * one case; single tests cover the other ways of branching. Several tests compare the source XML
 * before and after, because a template's element may be run more than once. EvaluateEngine adds a
 * real plan for the conditions of evaluate, and one test checks where the message texts come from.
 */
#include "ActionDoubles.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "common/Resources.h"

#include "WXN8_PlanData/plan/PlanData.h"

#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using namespace WXN8_App::Actions;
using namespace WXN8_App::Actions::tests;

namespace {

class FlowEngines : public ::testing::Test, public ActionFixture
{
protected:
    void SetUp() override
    {
        settings().set(QStringLiteral("HasProducts"), true);
        // Having one true and one false Boolean lets the branching tests show both outcomes;
        // Company is the text that cannot be read as a Boolean.
        settings().set(QStringLiteral("IsStartup"), false);
        settings().set(QStringLiteral("Company"), QStringLiteral("Acme"));
        settings().set(QStringLiteral("Employees"), qint32(12));
    }
};

TEST_F(FlowEngines, KeywordTableHoldsThirtyNineTypesInDispatchOrder)
{
    const QStringList& keywords = ActionDispatcher::keywords();
    EXPECT_EQ(keywords.size(), 39);
    EXPECT_EQ(keywords.first(), "evaluate");
    // Fixes the positions 0, 30 and 38, so adding or moving a keyword ahead of "actions" fails
    // here.
    EXPECT_EQ(keywords.at(30), "actions");
    EXPECT_EQ(keywords.last(), "url");
}

TEST_F(FlowEngines, TypeIsComparedIgnoringCaseAndAnElementWithoutTypeComesBackUnchanged)
{
    run("<a type='ACTIONS'><b type='updatesetting' id='Company' datatype='8' value='Beta'/></a>");
    EXPECT_EQ(settings().valueOf("Company").toString(), "Beta");

    const XmlNode literal = element("<note kind='x'>hello</note>");
    // An element without a type, or with one that no engine knows, is handed back as the same node
    // and not as a copy. This is also what ends a chain.
    EXPECT_EQ(dispatcher.DoAction(literal), literal);
    const XmlNode unknown = element("<note type='nosuchengine'>hello</note>");
    EXPECT_EQ(dispatcher.DoAction(unknown), unknown);
    EXPECT_TRUE(dispatcher.DoAction(XmlNode()).isNull());
}

TEST_F(FlowEngines, ActionsRunsEveryChildAndGivesNothing)
{
    EXPECT_TRUE(run("<a type='actions'/>").isNull());
    // The children run in document order and the comment between them is skipped. Their results
    // are dropped, so the effects on the helper are the only trace.
    const XmlNode result = run("<a type='actions'><x type='showitem'>one</x><!-- c --><y type='showitem'>two</y></a>");
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(app.helper.calls, QStringList({"ShowItem one", "ShowItem two"}));
}

TEST_F(FlowEngines, FirstChildSkipsTextAndReturnsTheFirstElementWhichRunsNext)
{
    // Neither the text nor the CDATA section counts as a child here. The element r has no type, so
    // the chain stops at it.
    const XmlNode result = run("<a type='firstchild'>text first<![CDATA[cd]]><r>answer</r><s>later</s></a>");
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.nodeName(), "r");
    EXPECT_TRUE(run("<a type='firstchild'>only text</a>").isNull());
}

// The expected children are written in the notation of childList(): "cdata:" and the content for a
// CDATA section, the tag in angle brackets for an element.
struct FilterCase
{
    const char* name;
    const char* xml;
    QStringList children;
};

// The separator stands only between nodes that were yielded, so three results make five children.
// White space, comments and actions without a result yield nothing and therefore bring no
// separator. The XML parser turns the line end \r\n into \n, which is why "A\r\n" is expected as
// "A\n". A result with text only becomes CDATA unless it says cdata='0'; one with child elements
// stays an element.
const FilterCase kFilterCases[] = {
    {"TextAndSettingBecomeTwoCdataSections",
     "<p type='filter'>Name: <g type='getsetting'>Company</g></p>",
     {"cdata:Name: ", "cdata:Acme"}},
    {"SeparatorStandsBetweenYieldedNodes",
     "<p type='filter' separator='-1'>Name<g type='getsetting'>Company</g><![CDATA[end]]></p>",
     {"cdata:Name", "cdata:, ", "cdata:Acme", "cdata:, ", "cdata:end"}},
    {"WhiteSpaceCommentsAndNothingYieldNothing",
     "<p type='filter' separator='-1'>\n\t <!-- note --><g type='actions'/>A\r\n</p>",
     {"cdata:A\n"}},
    {"ResultWithChildElementsIsCopiedAsElement",
     "<p type='filter'><g type='firstchild'><box><b>bold</b></box></g></p>",
     {"<box>"}},
    {"CdataZeroKeepsTheResultAsElement", "<p type='filter'><v cdata='0'>kept</v></p>", {"<v>"}},
    {"LiteralChildBecomesCdata", "<p type='filter'><v>plain</v></p>", {"cdata:plain"}},
};

class FilterTable : public FlowEngines, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(FilterTable, BuildsOneElementOfTheResults)
{
    const XmlNode source = element(QString::fromUtf8(GetParam().xml));
    // The filter must build a new element: if it wrote into the source, a second run of the same
    // template would start from the first run's results.
    const QString before = source.xml();
    const XmlNode result = dispatcher.DoAction(source);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.nodeName(), "p");
    EXPECT_FALSE(result.hasAttribute("type"));
    EXPECT_EQ(childList(result), GetParam().children);
    EXPECT_EQ(source.xml(), before);
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Filter, FilterTable, ::testing::ValuesIn(kFilterCases), testsupport::CaseName{});

struct SwitchCase
{
    const char* name;
    const char* xml;
    const char* chosen; // the id of the case returned, "" for nothing
};

// With a setting, the case values are read as Booleans, so both '-1' and 'True' match a true one.
// IsStartup is false, so case a fails on its own '-1' and is chosen through its or child with '0'.
// The id default matches wherever it stands, so cases after it are out of reach. With an
// expression, plain text is compared and "acme" does not match "Acme".
const SwitchCase kSwitchCases[] = {
    {"BooleanSettingPicksMinusOne",
     "<s type='switch' setting='HasProducts'><case id='no' value='0'/><case id='yes' value='-1'/></s>",
     "yes"},
    {"BooleanSettingComparesAsBoolean",
     "<s type='switch' setting='HasProducts'><case id='word' value='True'/><case id='n' value='-1'/></s>",
     "word"},
    {"FalseSettingMatchesAnOrChild",
     "<s type='switch' setting='IsStartup'><case id='a' value='-1'><or value='0'/></case></s>",
     "a"},
    {"DefaultCaseFirstAlwaysWins",
     "<s type='switch' setting='HasProducts'><case id='default'/><case id='yes' value='-1'/></s>",
     "default"},
    {"ExpressionComparesTextWithLetterCase",
     "<s type='switch'><expression type='getsetting'>Company</expression><case id='lower' value='acme'/>"
     "<case id='exact' value='Acme'/></s>",
     "exact"},
    {"NoCaseMatchesGivesNothing", "<s type='switch'><expression>zzz</expression><case id='a' value='acme'/></s>", ""},
};

class SwitchTable : public FlowEngines, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(SwitchTable, PicksTheFirstMatchingCase)
{
    const XmlNode result = run(QString::fromUtf8(GetParam().xml));
    // Where several cases match, as in BooleanSettingComparesAsBoolean, the earlier one is
    // returned.
    EXPECT_EQ(result.attribute("id"), QString::fromUtf8(GetParam().chosen));
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Switch, SwitchTable, ::testing::ValuesIn(kSwitchCases), testsupport::CaseName{});

TEST_F(FlowEngines, SwitchOnATextSettingThatIsNoBooleanIsReported)
{
    EXPECT_TRUE(run("<s type='switch' setting='Company'><case value='-1'/></s>").isNull());
    ASSERT_EQ(hooks.messages.size(), 1);
    EXPECT_TRUE(hooks.messages.first().startsWith("DoAction error: "));
    // The message ends with the XML of the failing element after a blank line, so that the place
    // in the template can be found.
    EXPECT_TRUE(hooks.messages.first().contains("\r\n\r\n<s type=\"switch\""));
}

TEST_F(FlowEngines, ExclusiveIfInExpressionModeReturnsTheResultChild)
{
    // The first if compares "a" with "b" and fails. The third would hold, as "Acme" equals "Acme",
    // but the second is taken before it is reached, so an else branch belongs at the end.
    const XmlNode result = run("<x type='exclusiveif'>"
                               "<if><expression1>a</expression1><expression2>b</expression2><result id='r1'/></if>"
                               "<if setting='HasProducts' value='-1'><result id='r2'/></if>"
                               "<if><expression1 type='getsetting'>Company</expression1><expression2>Acme</expression2>"
                               "<result id='r3'/></if></x>");
    EXPECT_EQ(result.nodeName(), "result");
    EXPECT_EQ(result.attribute("id"), "r2"); // lacks expressions, so it holds as an else branch
}

TEST_F(FlowEngines, ExclusiveIfInSettingModeReturnsTheIfWithoutOrChildrenAndLeavesTheSourceAlone)
{
    const XmlNode source =
        element("<x type='exclusiveif'>"
                "<if id='one' setting='HasProducts' value='0'><or setting='IsStartup' value='-1'/></if>"
                "<if id='two' setting='IsStartup' value='-1'><or setting='HasProducts' value='-1'/>"
                "<or setting='Company' value='-1'/><p/></if>"
                "<if id='else'><or setting='x' value='1'/></if></x>");
    const QString before = source.xml();
    const XmlNode result = dispatcher.DoAction(source);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.attribute("id"), "two");
    // The or children are stripped from the returned element, which leaves only p.
    EXPECT_EQ(childList(result), QStringList({"<p>"}));
    EXPECT_EQ(source.xml(), before) << "the template's element keeps its alternatives";

    // Run twice: the same answer, since the element was not changed.
    EXPECT_EQ(dispatcher.DoAction(source).attribute("id"), "two");
}

TEST_F(FlowEngines, ExclusiveIfWithoutValueKeepsItsOrChildren)
{
    // The second if has no value and so holds as an else branch, without its setting x being
    // found. On this path the or child is not removed.
    const XmlNode result =
        run("<x type='exclusiveif'><if id='a' setting='HasProducts' value='0'/><if id='b' setting='x'><or/></if></x>");
    EXPECT_EQ(result.attribute("id"), "b");
    EXPECT_EQ(childList(result), QStringList({"<or>"}));
}

TEST_F(FlowEngines, ExclusiveIfWithoutIfChildIsReported)
{
    EXPECT_TRUE(run("<x type='exclusiveif'/>").isNull());
    EXPECT_EQ(hooks.messages.size(), 1);
}

TEST_F(FlowEngines, QualifiedAsksTheOutlineAndInOutlineAlsoNeedsANode)
{
    app.document.planData.outline.qualified = {"t1", "t2"};
    app.document.planData.outline.nodes.ids = {"t1"};
    // The id t2 is qualified but has no node in the outline, so it passes the plain question and
    // fails with inoutline='-1'. The answer is always the text "-1" or "0", never null, so that a
    // switch or a filter can use it.
    EXPECT_EQ(run("<q type='qualified'>t2</q>").text(), "-1");
    EXPECT_EQ(run("<q type='qualified' inoutline='-1'>t2</q>").text(), "0");
    EXPECT_EQ(run("<q type='qualified' inoutline='-1'>t1</q>").text(), "-1");
    const XmlNode no = run("<q type='qualified'>t9</q>");
    EXPECT_EQ(no.nodeName(), "qualified");
    EXPECT_EQ(no.text(), "0");
}

TEST_F(FlowEngines, ChainRunsTheReturnedElementByItsType)
{
    // Three steps in one call: the outer firstchild returns b, b returns c, and c reads the
    // setting. The resulting element has no type, and the chain ends.
    const XmlNode result = run("<a type='firstchild'><b type='firstchild'><c type='getsetting'>Company</c></b></a>");
    EXPECT_EQ(result.nodeName(), "setting");
    EXPECT_EQ(result.text(), "Acme");
}

TEST_F(FlowEngines, AChainThatCallsItselfEndsWithAnErrorInsteadOfACrash)
{
    // The element x links to itself, so each step returns the same action again. Without a limit
    // this would go on until the stack ran out; a single message is expected, not one for each
    // step.
    app.templ.addResource("loop", "<root><a id='x' type='link' path='loop'>a.x</a></root>");
    EXPECT_TRUE(run("<a type='link' path='loop'>a.x</a>").isNull());
    ASSERT_EQ(hooks.messages.size(), 1);
    EXPECT_TRUE(hooks.messages.first().startsWith("DoAction error: "));
}

} // namespace

namespace {

TEST(ActionTextsTest, ComeFromTheProgramsResourcesWithEnglishDefaults)
{
    platform::xml::XmlDocument file;
    ASSERT_TRUE(file.load(QStringLiteral(WXN8_FIXTURES_DIR "/../../../resources/App.xml")));
    common::Resources program;
    program.setRoot(file.documentElement());
    const ActionTexts texts(program.resources("misc"), program.resources("actions"));
    EXPECT_EQ(texts.misc("separator"), ", ");
    EXPECT_EQ(texts.action("doaction_error"), "DoAction error: ");
    // Compares the text in the resource file with the built-in default, so a change to one without
    // the other is noticed.
    EXPECT_EQ(texts.action("stop_script"), ActionTexts().action("stop_script"));

    common::Resources local;
    XmlDocument changed;
    changed.loadXML("<r><resource id='stop_script'>Stop it?</resource></r>");
    local.setRoot(changed.documentElement());
    // With no misc resources and only one action text supplied, that text wins and the others fall
    // back to the English defaults one by one.
    const ActionTexts translated(nullptr, std::make_shared<common::Resources>(local));
    EXPECT_EQ(translated.action("stop_script"), "Stop it?");
    EXPECT_EQ(translated.action("missing_files"),
              "The application is missing some required files. Please reinstall and try again.");
}

} // namespace

namespace {

class EvaluateEngine : public FlowEngines
{
protected:
    void SetUp() override
    {
        FlowEngines::SetUp();
        auto plan = std::make_shared<WXN8_PlanData::PlanData>();
        ASSERT_TRUE(plan->OpenPlan(testsupport::fixture("evaluate-plan.xml")));
        app.document.realPlan = plan;
    }
};

TEST_F(EvaluateEngine, ReturnsTheFirstChildWhoseConditionsHoldAndRunsIt)
{
    // A child holds when all its numbered pairs of setting and value do. The plan's Industry is
    // Retail, so a fails at once; b fails on its second pair, as 13 is not the stored 12. The
    // child c holds, and its type then runs it, which is why "ran" comes back and not "c". Child d
    // has no conditions and would hold, but comes too late.
    const XmlNode result = run(
        "<e type='evaluate'>"
        "<c id='a' setting1='Industry' value1='Service'/>"
        "<c id='b' setting1='Industry' value1='Retail' setting2='Employees' value2='13'/>"
        "<c id='c' setting1='HasLoans' value1='-1' setting2='Employees' value2='12' type='firstchild'><r id='ran'/></c>"
        "<c id='d'/></e>");
    EXPECT_EQ(result.attribute("id"), "ran");
    EXPECT_EQ(
        run("<e type='evaluate'><c id='x' setting1='Industry' value1='Bakery'/><c id='any'/></e>").attribute("id"),
        "any");
    // That no child holds is a normal outcome and gives null without a message.
    EXPECT_TRUE(run("<e type='evaluate'><c setting1='Industry' value1='Bakery'/></e>").isNull());
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
}

TEST_F(EvaluateEngine, AConditionOnAMissingSettingIsReported)
{
    EXPECT_TRUE(run("<e type='evaluate'><c setting1='Nope' value1='1'/></e>").isNull());
    EXPECT_EQ(hooks.messages.size(), 1);
    // Without a plan even a child that sets no conditions is an error, so the plan is needed
    // before any condition is looked at.
    app.hasPlan = false;
    EXPECT_TRUE(run("<e type='evaluate'><c/></e>").isNull());
    EXPECT_EQ(hooks.messages.size(), 2);
}

} // namespace
