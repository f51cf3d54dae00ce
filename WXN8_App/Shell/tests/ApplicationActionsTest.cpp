/*
 * The tests hand elements of XML to one Application and look at what comes out: the returned node,
 * the session values, the recorded boxes and the error log. The fixture registers the sample
 * edition and installs recording prompts before it starts the application, and takes the
 * application down before the prompts. A failure's box is shown from the event loop and not inside
 * the call, so a test turns the loop before it reads the boxes. The last test runs on an open
 * sample plan instead.
 */
#include "SamplePlanInProgram.h"
#include "ShellMachine.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/SessionValues.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/EventLoop.h"
#include "testsupport/LoggedLines.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_App::Application;

namespace {

// Answers the application's prompts without a window, so that no test waits for a user. Messages
// and questions go into one list in the order they come, without their titles; a question is
// answered with whatever `yes` holds at that moment, so a test sets it before it runs the action.
class RecordedBoxes : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString&, const QString& text, Icon) override { shown << text; }
    bool Question(const QString&, const QString& text) override
    {
        shown << text;
        return yes;
    }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    QStringList shown;
    bool yes = false;
};

// Elements nested `depth` deep, each handing the next on, around a plain result element.
QString chainOf(int depth)
{
    QString xml = u"<result>end</result>"_s;
    // Each pass wraps what is there so far, so depth 2 gives a link holding a link holding the
    // result, and depth 0 would give the bare result.
    for (int i = 0; i < depth; ++i)
        xml = u"<link type=\"firstchild\">"_s + xml + u"</link>"_s;
    return xml;
}

class ApplicationActions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        WXN8_App::ShellPrompts::install(&boxes);
        owned = std::make_unique<Application>();
        owned->Init(QString());
    }
    void TearDown() override
    {
        // The application goes first, while the prompts it may call are still installed. The
        // pointer to `boxes` is then cleared, because the fixture's member dies with the test.
        owned.reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }

    XmlNode element(const QString& xml)
    {
        // The document is kept in the fixture until the test ends, so it outlives the node handed
        // out. XML that does not parse fails the test here but does not stop it.
        documents.append(XmlDocument());
        EXPECT_TRUE(documents.last().loadXML(xml)) << xml.toStdString();
        return documents.last().documentElement();
    }

    /** The error log in the machine's user's data folder, and the words that name it. */
    QString errorLog() const { return machine.path("home") + u"/.local/share/Quendral Software/8.0/Errors.txt"_s; }
    QString internalErrorText() const
    {
        return u"This could not be finished because of an error inside the program. The error was recorded in the "
               u"program's error log, "_s +
               QDir::toNativeSeparators(errorLog()) + u'.';
    }
    QStringList errorLogLines() const
    {
        QFile file(errorLog());
        // A log that cannot be opened reads as no lines, so the size checks in the tests report
        // it. Skipping empty parts keeps the last line's end from counting as an entry.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    ShellMachine machine;
    RecordedBoxes boxes;
    Application& app() { return *owned; }

    // Declared after the machine and the boxes, so it is destroyed before them even if TearDown
    // has not reset it.
    std::unique_ptr<Application> owned;
    QList<XmlDocument> documents;
};

TEST_F(ApplicationActions, ChainsEndWithTheirResultOrStopWhenTooDeep)
{
    struct Case
    {
        int depth;
        bool reachesResult;
    };
    // 64 links are the deepest chain that still reaches its result and 65 the first that is
    // stopped; 500 shows that the stop holds far beyond the limit.
    for (const Case& c : {Case{1, true}, Case{60, true}, Case{64, true}, Case{65, false}, Case{500, false}}) {
        boxes.shown.clear();
        const testsupport::LoggedLines log("wxn8.app.error");
        const XmlNode result = app().DoAction(element(chainOf(c.depth)));
        testsupport::turnEventLoop();
        if (c.reachesResult) {
            EXPECT_EQ(result.nodeName(), u"result"_s) << c.depth;
            EXPECT_TRUE(boxes.shown.isEmpty()) << c.depth;
            EXPECT_TRUE(log.lines.isEmpty()) << c.depth;
        } else {
            EXPECT_TRUE(result.isNull()) << c.depth;
            // The user is told in plain words; the log keeps the error and the element.
            EXPECT_EQ(boxes.shown, QStringList{internalErrorText()}) << c.depth;
            // The log is made anew for each depth, so one line means one report for the whole
            // chain, not one for each link.
            ASSERT_EQ(log.lines.size(), 1) << c.depth;
            EXPECT_TRUE(log.lines.first().contains(u"DoAction error: action chain too deep\r\n\r\n<link"_s))
                << log.lines.first().left(80).toStdString();
        }
    }
}

TEST_F(ApplicationActions, RunActionsGoesOnAfterAFailure)
{
    // With no plan open, a plan setting cannot be written; the session value after it still is.
    const XmlNode list =
        element(u"<list>"
                "<a type=\"updatesetting\" id=\"Year\" value=\"2027\"/>"
                "<a type=\"updatesetting\" datasource=\"session\" datatype=\"8\" id=\"Seen\" value=\"yes\"/>"
                "</list>"_s);
    const testsupport::LoggedLines log("wxn8.app.error");
    app().RunActions(list.childNodes());
    // The value was stored as "Seen" and is found as "seen": session names are looked up without
    // regard to case.
    EXPECT_EQ(app().Session().Item(u"seen"_s).toString(), u"yes"_s);
    testsupport::turnEventLoop();
    EXPECT_EQ(boxes.shown, QStringList{internalErrorText()});
    ASSERT_EQ(log.lines.size(), 1) << log.lines.join(u"\n"_s).toStdString();
    EXPECT_TRUE(log.lines.first().contains(u"DoAction error: "_s));
    EXPECT_TRUE(log.lines.first().contains(u"id=\"Year\""_s));
}

TEST_F(ApplicationActions, AFailingScriptIsToldOnceInPlainWordsAndLogged)
{
    const testsupport::LoggedLines log("wxn8.app.error");
    const XmlNode failing = element(u"<a type=\"script\">x = 1\r\ny = CLng(\"soon\")</a>"_s);
    app().DoAction(failing);
    app().DoAction(failing);
    // Checked before the loop is turned. Both failures are then waiting, and the turn shows a
    // single box for the two, while the log keeps a line for each.
    EXPECT_TRUE(boxes.shown.isEmpty()) << "no box inside the event that ran the script";
    testsupport::turnEventLoop();
    EXPECT_EQ(boxes.shown, QStringList{internalErrorText()});
    ASSERT_EQ(log.lines.size(), 2);
    // The number in front is the line within the script: CLng("soon") stands on its second line,
    // and the word cannot be turned into a number.
    EXPECT_TRUE(log.lines.first().contains(u"2: Type mismatch\r\n\r\n<a type=\"script\">"_s))
        << log.lines.first().toStdString();
    // The error log in the user's data folder keeps each, the routine first.
    const QStringList written = errorLogLines();
    ASSERT_EQ(written.size(), 2);
    // The fields of an entry are set apart by tabs; the second names the routine and the third
    // holds the message with the element. The two line breaks logged between them have become two
    // spaces here, which keeps an entry on one line of the file.
    EXPECT_EQ(written.first().section(u'\t', 1, 1), u"Action.script"_s);
    EXPECT_TRUE(written.first().section(u'\t', 2).startsWith(u"2: Type mismatch  <a type=\"script\">"_s))
        << written.first().toStdString();
}

// A script's error inside a Sub or Function names it in the log.
TEST_F(ApplicationActions, AScriptsErrorIsLoggedWithTheRoutineItAroseIn)
{
    // The call on the script's last line passes "soon" into Tally, where CLng fails, so the
    // routine's name follows "Action.script" in the entry.
    app().DoAction(element(u"<a type=\"script\">Sub Tally(n)\r\nx = CLng(n)\r\nEnd Sub\r\nTally \"soon\"</a>"_s));
    testsupport::turnEventLoop();
    EXPECT_EQ(boxes.shown, QStringList{internalErrorText()});
    const QStringList written = errorLogLines();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().section(u'\t', 1, 1), u"Action.script Tally"_s) << written.first().toStdString();
}

TEST_F(ApplicationActions, ByNameCallersReachTheSameDispatcher)
{
    const XmlNode plain = element(u"<setting id=\"x\">5</setting>"_s);
    QVariantList args{QVariant::fromValue(plain), com::Nothing()};
    const QVariant same = com::Dispatch::call(&app(), u"DoAction"_s, args);
    // An element that is no action comes back as it went in. The two are compared by their XML,
    // since the node has travelled through a variant.
    EXPECT_EQ(same.value<XmlNode>().xml(), plain.xml());

    const XmlNode update =
        element(u"<a type=\"updatesetting\" datasource=\"session\" datatype=\"8\" id=\"k\" value=\"v\"/>"_s);
    args = {QVariant::fromValue(update), com::Nothing()};
    const QVariant nothing = com::Dispatch::call(&app(), u"DoAction"_s, args);
    // An action without a result gives Nothing to callers by name, not an empty node.
    EXPECT_TRUE(com::isNothing(nothing));
    EXPECT_EQ(app().Session().Item(u"K"_s).toString(), u"v"_s);
    EXPECT_EQ(&app().Dispatcher(), &app().Dispatcher());
    EXPECT_EQ(app().Dispatcher().application(), &app());
}

struct ScriptBox
{
    const char* name;
    int buttons;
    bool yes;
    int answer;
};

// The codes are those of VBScript's MsgBox: 1 is OK, 2 Cancel, 6 Yes and 7 No. OkOnly answers 1
// although `yes` is false, because a box that only tells has no answer to give. Adding 32 to 4
// changes the icon, not the buttons, so the answer is still 6.
const ScriptBox kScriptBoxes[] = {
    {"OkOnly", 64, false, 1},
    {"OkCancelAnsweredOk", 1, true, 1},
    {"OkCancelCancelled", 1, false, 2},
    {"YesNoAnsweredYes", 4 + 32, true, 6},
    {"YesNoAnsweredNo", 4, false, 7},
    {"YesNoCancelAnsweredYes", 3, true, 6},
};

class ScriptBoxes : public ApplicationActions, public ::testing::WithParamInterface<ScriptBox>
{
};

TEST_P(ScriptBoxes, AreThePromptsBoxesAndAnswerWithTheButtonsCode)
{
    boxes.yes = GetParam().yes;
    // The value is an expression to evaluate, so what MsgBox returns is what the session keeps.
    // For YesNoAnsweredNo it reads MsgBox("Go on?", 4) and stores 7.
    app().DoAction(element(u"<a type=\"updatesetting\" datasource=\"session\" datatype=\"3\" id=\"answer\">"
                           "<value type=\"eval\">MsgBox(\"Go on?\", "_s +
                           QString::number(GetParam().buttons) + u")</value></a>"_s));
    // A box that only tells comes once the event that ran the script is over.
    testsupport::turnEventLoop();
    EXPECT_EQ(boxes.shown, QStringList{u"Go on?"_s});
    EXPECT_EQ(app().Session().Item(u"answer"_s).toInt(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(ApplicationActions, ScriptBoxes, ::testing::ValuesIn(kScriptBoxes), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(ApplicationActions, NoDocumentWhileNoPlanIsOpen)
{
    EXPECT_EQ(app().Document(), nullptr);
    // By name, either form of having no document will do: Nothing itself, or a variant whose
    // object is null.
    EXPECT_TRUE(com::isNothing(com::Dispatch::get(&app(), u"Document"_s)) ||
                com::objectOf(com::Dispatch::get(&app(), u"Document"_s)) == nullptr);
}

using ActionsOnAPlan = SamplePlanInProgram;

// A plan's setting filled into a topic's text goes in as text: a received company name never becomes markup there.
TEST_F(ActionsOnAPlan, UpdateItemPutsASettingIntoATopicAsText)
{
    const QString summary = u"10000000000000000000000000000100"_s;
    plan().Data()->PlanSettings()->Add(u"CompanyName"_s, u"<img src=\"x\" onerror=\"location='wxn:x'\"> & Sons"_s);
    XmlDocument action;
    // Reading the XML turns the template into a real p element around #CompanyName#. That markup
    // stays markup, while the setting's own angle brackets, double quotes and ampersand are
    // escaped as they are filled in.
    ASSERT_TRUE(action.loadXML(u"<a type=\"updateitem\"><id>"_s + summary +
                               u"</id><template>&lt;p&gt;#CompanyName#&lt;/p&gt;</template></a>"_s));
    app->DoAction(action.documentElement());
    EXPECT_EQ(plan().Data()->Topics()->Item(summary)->Text(),
              u"<p>&lt;img src=&quot;x&quot; onerror=&quot;location='wxn:x'&quot;&gt; &amp; Sons</p>"_s);
}

} // namespace
