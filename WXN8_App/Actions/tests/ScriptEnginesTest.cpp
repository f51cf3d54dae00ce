/*
 * Checks how template text becomes script statements and how eval, script and asp actions run. The
 * parser half compares the text from GetCode with exact expected strings. The engine half sends
 * small XML elements through the fixture's dispatcher, then looks at the node that comes back and
 * at hooks, which collects error boxes and stop questions. Those tests share a fixture with a 50
 * ms script budget.
 */
#include "ActionDoubles.h"

#include "WXN8_App/Actions/ASPParser.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "platform/com/ComError.h"
#include "platform/script/ScriptUi.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace WXN8_App::Actions;
using namespace WXN8_App::Actions::tests;

namespace {

struct CodeCase
{
    const char* name;
    const char* source;
    const char* code;
};

// Pins down where vbCrLf appears. Text before a line break or a following block gets it, so "mid"
// between two blocks gains a line end its source lacks, while text that ends the source, such as
// "two", gets none. Empty lines vanish. Inside a block, each CR LF pair becomes a single CR.
const CodeCase kCodeCases[] = {
    {"Empty", "", ""},
    {"OneLineWithQuote", "He said \"hi\"", "Response.Output \"He said \"\"hi\"\"\""},
    {"EmptyLineGivesNoStatement", "one\r\n\r\ntwo", "Response.Output \"one\" & vbCrLf\r\nResponse.Output \"two\""},
    {"LineFeedsAloneAsPairs", "one\n\ntwo", "Response.Output \"one\" & vbCrLf\r\nResponse.Output \"two\""},
    {"EndingWithCodeKeepsItsLineEnd", "a\n<% x = 1 %>", "Response.Output \"a\" & vbCrLf\r\n x = 1 \r\n"},
    {"TextBetweenBlocksIsAStatement", "<% a %>mid<% b %>", " a \r\nResponse.Output \"mid\" & vbCrLf\r\n b \r\n"},
    {"ExpressionFirstHasNoEmptyLiteral", "<%= name %> is here", "Response.Output  name  & \" is here\""},
    {"ExpressionBetweenLiterals",
     "Hi <%=who%>!\r\nBye",
     "Response.Output \"Hi \" & who & \"!\" & vbCrLf\r\nResponse.Output \"Bye\""},
    {"BlockKeepsItsLineBreaks", "<% If x Then\r\ny = 1\r\nEnd If %>", " If x Then\ry = 1\rEnd If \r\n"},
};

class GetCodeTable : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(GetCodeTable, GivesTheExactStatements)
{
    // The comparison is exact, spaces included: "<%= name %>" keeps the blanks around name, which
    // gives two spaces after Response.Output.
    EXPECT_EQ(ASPParser().GetCode(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().code));
}

using testsupport::PrintTo;
// GoogleTest wants generated suffixes to be unique and made of letters, digits and underscores, so
// new rows need names of that form.
INSTANTIATE_TEST_SUITE_P(ASPParser, GetCodeTable, ::testing::ValuesIn(kCodeCases), testsupport::CaseName{});

TEST(ASPParser, ABlockOrExpressionLeftOpenFails)
{
    for (const char* source : {"text <% a = 1", "<%= a", "ok %> <% fine %> <%= open"}) {
        try {
            ASPParser().GetCode(QString::fromUtf8(source));
            // Reached only when GetCode returns normally. The failure is recorded without leaving
            // the loop, so the remaining sources are still tried.
            ADD_FAILURE() << source;
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), com::ComError::InvalidProcedureCall) << source;
        }
    }
}

// A free function, because the fixture must hand the finished policy to its base before its own
// constructor body runs.
ActionPolicy quickBudget()
{
    ActionPolicy policy;
    policy.scriptBudgetMs = 50;
    return policy;
}

class ScriptEngines : public ::testing::Test, public ActionFixture
{
protected:
    ScriptEngines() : ActionFixture(quickBudget()) {}
};

struct EvalCase
{
    const char* name;
    const char* xml;
    const char* value;
};

// Expressions are escaped for XML, so &amp; reaches the script as the joining operator. In the
// second row the Boolean from SavePlan becomes "True" and TempFolder adds "/tmp/plan".
const EvalCase kEvalCases[] = {
    {"Arithmetic", "<v type='eval'>1 + 2</v>", "3"},
    {"ApplicationMembersWithoutTheName", "<v type='eval'>SavePlan(\"a\", True) &amp; TempFolder</v>", "True/tmp/plan"},
    {"ApplicationByName", "<v type='eval'>Application.TempFolder</v>", "/tmp/plan"},
    {"IIFIsDefined", "<v type='eval'>IIF(2 &gt; 1, \"yes\", \"no\")</v>", "yes"},
    {"Request", "<v type='eval'>Request.Name</v>", "page"},
};

// Takes WithParamInterface rather than TestWithParam, since ScriptEngines already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class EvalTable : public ScriptEngines, public ::testing::WithParamInterface<EvalCase>
{
};

TEST_P(EvalTable, AnswersTheValueInACdataSection)
{
    FakeRequest page;
    const XmlNode result = run(QString::fromUtf8(GetParam().xml), &page);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.nodeName(), "v");
    EXPECT_FALSE(result.hasAttribute("type"));
    EXPECT_EQ(childList(result), QStringList({"cdata:" + QString::fromUtf8(GetParam().value)}));
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Eval, EvalTable, ::testing::ValuesIn(kEvalCases), testsupport::CaseName{});

TEST_F(ScriptEngines, AFailingEvalShowsLineDescriptionAndXmlAndAnswersEmpty)
{
    // No request is passed here, unlike in the table test, so the same expression that gave "page"
    // fails.
    const XmlNode result = run("<v type='eval'>Request.Name</v>");
    EXPECT_EQ(childList(result), QStringList({"cdata:"}));
    ASSERT_EQ(hooks.messages.size(), 1);
    const QString& box = hooks.messages.first();
    EXPECT_TRUE(box.contains(QRegularExpression("^\\d+: \\S"))) << box.toStdString();
    // The box shows the element written out again from its node: the single quotes of the input
    // appear as double quotes.
    EXPECT_TRUE(box.endsWith("\r\n\r\n<v type=\"eval\">Request.Name</v>")) << box.toStdString();
}

TEST_F(ScriptEngines, XmlResultsAreParsedOrGiveNothing)
{
    // With xml set, an eval's parsed text replaces the element, so the answer is r and not v. A
    // script keeps its s element and receives the parsed nodes as children. Unparsable text gives
    // a null node without an error box.
    const XmlNode parsed = run("<v type='eval' xml='-1'>\"&lt;r a='1'&gt;x&lt;/r&gt;\"</v>");
    EXPECT_EQ(parsed.nodeName(), "r");
    EXPECT_EQ(parsed.attribute("a"), "1");
    EXPECT_TRUE(run("<v type='eval' xml='-1'>\"not xml\"</v>").isNull());

    const XmlNode script = run("<s type='script' xml='-1'>Response.Output \"&lt;b&gt;bold&lt;/b&gt;\"</s>");
    EXPECT_EQ(script.nodeName(), "s");
    EXPECT_EQ(childList(script), QStringList({"<b>"}));
    EXPECT_TRUE(run("<s type='script' xml='-1'>Response.Output \"&lt;open\"</s>").isNull());
    EXPECT_TRUE(hooks.messages.isEmpty());
}

TEST_F(ScriptEngines, ScriptAnswersWhatItWroteBeforeAnError)
{
    // The division stands on the third line, hence "3:" in the box. Output from the first two
    // lines survives and "b" is never written.
    const XmlNode result = run("<s type='script'>Response.Output \"a\"\nResponse.OutputLine TempFolder\nx = 1 / 0\n"
                               "Response.Output \"b\"</s>");
    EXPECT_EQ(childList(result), QStringList({"cdata:a/tmp/plan\r\n"}));
    ASSERT_EQ(hooks.messages.size(), 1);
    EXPECT_TRUE(hooks.messages.first().startsWith("3: Division by zero")) << hooks.messages.first().toStdString();
}

TEST_F(ScriptEngines, EachActionStartsWithFreshGlobalsAndAnEmptyResponse)
{
    run("<s type='script'>Dim kept\nkept = 5\nResponse.Output \"first\"</s>");
    // An undeclared variable is Empty in VBScript and joins as "", so "[]" shows that the 5 was
    // forgotten and "first" was not carried over.
    const XmlNode second = run("<s type='script'>Response.Output \"[\" &amp; kept &amp; \"]\"</s>");
    EXPECT_EQ(childList(second), QStringList({"cdata:[]"}));
}

TEST_F(ScriptEngines, AspIsRetypedToScriptAndRunsNext)
{
    const XmlNode source = element("<a type='asp'><![CDATA[Hello <%= TempFolder %>\n<% Response.Output \"!\" %>]]></a>");
    // Calls the dispatcher directly to keep hold of the source node, which the action rewrites in
    // place: its type and text are checked below.
    const XmlNode result = dispatcher.DoAction(source);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(childList(result), QStringList({"cdata:Hello /tmp/plan\r\n!"}));
    EXPECT_EQ(source.attribute("type"), "script");
    EXPECT_EQ(source.text(), "Response.Output \"Hello \" &  TempFolder  & vbCrLf\r\n Response.Output \"!\" \r\n");
    EXPECT_TRUE(run("<a type='asp'>broken &lt;% x</a>").isNull());
    // One box in total: the unclosed block caused it, and the successful run before it added none.
    EXPECT_EQ(hooks.messages.size(), 1);
}

class RecordingScriptUi : public platform::script::ScriptUi
{
public:
    int messageBox(const QString& prompt, int, const QString&) override
    {
        prompts.append(prompt);
        return 7; // No
    }
    QVariant inputBox(const QString& prompt, const QString&, const QString&) override
    {
        prompts.append(prompt);
        return QStringLiteral("typed");
    }
    QStringList prompts;
};

TEST_F(ScriptEngines, ScriptsAskTheUserThroughTheInstalledHook)
{
    RecordingScriptUi ui;
    dispatcher.setScriptUi(&ui);
    const XmlNode result = run("<s type='script'>Response.Output MsgBox(\"Sure?\", 4) &amp; InputBox(\"Name?\")</s>");
    EXPECT_EQ(childList(result), QStringList({"cdata:7typed"}));
    EXPECT_EQ(ui.prompts, QStringList({"Sure?", "Name?"}));
}

TEST_F(ScriptEngines, AScriptThatLoopsForeverIsStoppedWhenTheUserSaysSo)
{
    // The first answer lets the script continue and the second stops it, which accounts for
    // exactly two questions.
    hooks.stopAnswers = {false, true};
    const XmlNode result = run("<s type='script'>Response.Output \"started\"\nDo\nLoop</s>");
    EXPECT_EQ(hooks.stopQuestions.size(), 2);
    EXPECT_EQ(hooks.stopQuestions.first(),
              "A script of this template is taking a long time. Do you want to stop the script?");
    EXPECT_EQ(childList(result), QStringList({"cdata:started"}));
    EXPECT_TRUE(hooks.messages.isEmpty()) << "the user stopped it; no error box";

    // The program goes on: the next action runs normally.
    EXPECT_EQ(childList(run("<v type='eval'>1 + 1</v>")), QStringList({"cdata:2"}));
    // Still two, so the short action after the stopped one raised no question of its own.
    EXPECT_EQ(hooks.stopQuestions.size(), 2);
}

} // namespace
