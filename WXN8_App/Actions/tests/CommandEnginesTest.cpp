/*
 * These tests run command actions, written as XML, through the dispatcher and compare what the
 * fake application, the hooks and the log received. Two tables cover the short cases: one where a
 * command runs and ends with a null node, and one where it fails with a single reported error. The
 * separate tests deal with prompts, launching, wizards and anchors, where several runs or extra
 * state matter. Wizard components are created from their registered names, so RecordingWizard
 * keeps its record in static members, which SetUp resets before each test.
 */
#include "ActionDoubles.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "platform/com/ClassRegistry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_App::Actions;
using namespace WXN8_App::Actions::tests;

namespace {

/** A wizard component: records what Init received; it can start a further wizard action while it runs. */
class RecordingWizard : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void Init(QObject* document) { record(document, {}); }
    Q_INVOKABLE void Init(QObject* document, const QVariant& value) { record(document, value); }

    // Static because the test never holds the instance that receives Init; the record also
    // outlives that instance.
    static inline QStringList calls;
    static inline std::function<void()> whileRunning;

private:
    // Turns one Init call into one line: "doc" or "nodoc", then the values received, each after a
    // space. A list with 7 and true becomes "doc 7 true", and a call without a value becomes just
    // "doc".
    void record(QObject* document, const QVariant& value)
    {
        QString line = document ? QStringLiteral("doc") : QStringLiteral("nodoc");
        // The exact type is compared because toList would also accept other convertible types, and
        // an XML node has to be written out as markup.
        if (value.metaType() == QMetaType::fromType<QVariantList>()) {
            for (const QVariant& v : value.toList())
                line += u' ' + v.toString();
        } else if (value.metaType() == QMetaType::fromType<XmlNode>()) {
            line += u' ' + value.value<XmlNode>().xml();
        } else if (value.isValid()) {
            line += u' ' + value.toString();
        }
        // The line is stored before the callback runs, so a nested wizard that did start would add
        // its line after this one.
        calls.append(line);
        if (whileRunning)
            whileRunning();
    }
};

// Has no Init at all, for the case where a component can be created but not started.
class NoInitComponent : public QObject
{
    Q_OBJECT
};

// The same class is registered under a listed and an unlisted name. When the unlisted one is
// refused, the cause can only be the policy, as the class itself works.
const com::ClassRegistry::TypedRegistrar<RecordingWizard> kWizard("Tests.RecordingWizard");
const com::ClassRegistry::TypedRegistrar<RecordingWizard> kUnlisted("Tests.UnlistedWizard");
const com::ClassRegistry::TypedRegistrar<NoInitComponent> kNoInit("Tests.NoInit");

ActionPolicy commandPolicy()
{
    ActionPolicy policy;
    policy.launchPrograms = {QStringLiteral("viewer")};
    // Tests.Missing is listed but not registered, and Tests.NoInit is listed and registered but
    // lacks Init. With the unlisted name this gives one component for each way a wizard can be
    // turned down.
    policy.wizardClasses = {
        QStringLiteral("Tests.RecordingWizard"), QStringLiteral("Tests.NoInit"), QStringLiteral("Tests.Missing")};
    return policy;
}

class CommandEngines : public ::testing::Test, public ActionFixture
{
protected:
    CommandEngines() : ActionFixture(commandPolicy()) {}
    void SetUp() override
    {
        // Static state survives from one test to the next, so it has to be reset here or an
        // earlier test's calls would be counted.
        RecordingWizard::calls.clear();
        RecordingWizard::whileRunning = nullptr;
        ASSERT_TRUE(folder.isValid());
        installed = folder.filePath("guide.htm");
        QFile file(installed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>guide</p>");
        // Only guide.htm is really written to disk. The two names below are mapped to paths
        // without files, which is enough where just the path handed to a hook is checked.
        app.templ.files.insert("guide.htm", installed);
        app.templ.files.insert("manual.pdf", folder.filePath("manual.pdf"));
        app.templ.files.insert("plan.chm", folder.filePath("plan.chm"));
        app.templ.addResource("examples",
                              "<examples><examples id='mission'><example>Be the best</example></examples></examples>");
    }

    // The directory and its contents are removed when the fixture is destroyed.
    QTemporaryDir folder;
    QString installed;
};

struct CommandCase
{
    const char* name;
    const char* xml;
    // The parts must follow the order in which CommandTable::seen collects them, not the order of
    // the calls. An empty string means that nothing was called.
    const char* calls; // what the Application's objects and the hooks saw, joined by "|"
    // The whole log expected, with a tab between command and detail; empty means that no line may
    // be written.
    const char* logLine;
};

// Rows come in groups that show a default beside its override: a resources action without sizes
// opens at 750x550 under the name "resources", while the next row sets its own size and name. The
// trailing space in "pdf manual.pdf " is the empty destination.
const CommandCase kCommandCases[] = {
    {"InvokeMenuBar", "<i type='invoke' id='MenuBar'>File_Save</i>", "menu File_Save", ""},
    {"InvokeWithoutId", "<i type='invoke'>Edit_Copy</i>", "menu Edit_Copy", ""},
    {"InvokeOtherIdDoesNothing", "<i type='invoke' id='pane'>Edit_Copy</i>", "", ""},
    {"ShowItemByText", "<s type='showitem' id=''>t1</s>", "helper ShowItem t1", "LinkShowItem\tt1"},
    {"ShowItemByIdForcingOutline",
     "<s type='showitem' id='t2' forceoutline='-1'>x</s>",
     "helper ShowItem t2|navigator visible",
     "LinkShowItem\tt2"},
    {"ReportPreselects", "<r type='report' report='cash'/>", "report cash", "Report\tcash"},
    {"ResourcesDefaultWindow",
     "<r type='resources'>links.htm</r>",
     "helper ShowResources links.htm 750x550 resources false",
     "Resources\tlinks.htm"},
    {"ResourcesSizedModal",
     "<r type='resources' id='big' width='900' height='700' modal='-1'>a.htm</r>",
     "helper ShowResources a.htm 900x700 big true",
     "Resources\ta.htm"},
    {"ExamplesShowsTheResource",
     "<e type='examples'>mission</e>",
     "helper ShowExample <examples id=\"mission\"><example>Be the best</example></examples>",
     "ShowExample\tmission"},
    {"PdfWithDestination",
     "<p type='pdf'>manual.pdf#chapter2</p>",
     "pdf manual.pdf chapter2",
     "ShowPDF\tmanual.pdf#chapter2"},
    {"PdfWithoutDestination", "<p type='pdf'>manual.pdf</p>", "pdf manual.pdf ", "ShowPDF\tmanual.pdf"},
    {"HelpPrefersTheIdAttribute", "<h type='help' id='915'>42</h>", "help 915 ", "ShowHelp\t915"},
    {"HelpWithTemplateFile", "<h type='help' file='plan.chm'>42</h>", "help 42 plan.chm", "ShowHelp\t42"},
    {"PlanReview", "<p type='planreview'>all</p>", "app OpenPlanReview all", "PlanReview\tall"},
    {"ShowSample", "<p type='showsample'>bakery</p>", "app OpenSamplesBrowser bakery", "ShowSample\tbakery"},
    {"WizardFromTemplate", "<w type='wizard'>setup</w>", "helper ShowWizard setup", "ShowWizard\tsetup"},
    {"PrintPreviewByDefault",
     "<p type='print'><printjob type='firstchild'><x><printjob version='2.0'/></x></printjob></p>",
     "print <printjob version=\"2.0\"/> 2",
     "Print\t2"},
    {"PrintToPdf",
     "<p type='print' action='6'><printjob><printjob/></printjob></p>",
     "print <printjob/> 6",
     "Print\t6"},
};

class CommandTable : public CommandEngines, public ::testing::WithParamInterface<CommandCase>
{
protected:
    // Gathers the recorders into one list, source by source, so calls to different objects do not
    // appear in time order. Launched targets in hooks.shell are left out, and so are checked in
    // tests of their own.
    QStringList seen() const
    {
        QStringList calls;
        for (const QString& key : app.desktop.menuBar.keys)
            calls.append("menu " + key);
        for (const QString& call : app.helper.calls)
            calls.append("helper " + call);
        if (app.desktop.navigator.visible)
            calls.append("navigator visible");
        for (const QString& report : hooks.reports)
            calls.append("report " + report);
        // The temporary folder differs on each run, so paths are made relative to it and can be
        // compared with fixed text.
        for (const QStringList& pdf : hooks.pdf)
            calls.append("pdf " + QDir(folder.path()).relativeFilePath(pdf.at(0)) + ' ' + pdf.at(1));
        // An empty file name is kept empty instead of being turned into a path, which is why the
        // expected text is "help 915 " with a space at the end.
        for (const QStringList& help : hooks.help)
            calls.append("help " + help.at(0) + ' ' +
                         (help.at(1).isEmpty() ? "" : QDir(folder.path()).relativeFilePath(help.at(1))));
        for (const QString& call : app.calls)
            calls.append("app " + call);
        for (const QStringList& job : app.publisher.jobs)
            calls.append("print " + job.join(' '));
        return calls;
    }
};

TEST_P(CommandTable, RunsTheCommandAndEndsTheChain)
{
    // The null node is how a command tells that no further action follows from it.
    EXPECT_TRUE(run(QString::fromUtf8(GetParam().xml)).isNull());
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
    const QString expected = QString::fromUtf8(GetParam().calls);
    // Splitting an empty string would give a list with one empty entry, which never equals the
    // empty list from seen, so that case is handled apart.
    EXPECT_EQ(seen(), expected.isEmpty() ? QStringList() : expected.split('|'));
    const QString logLine = QString::fromUtf8(GetParam().logLine);
    EXPECT_EQ(log, logLine.isEmpty() ? QStringList() : QStringList{logLine});
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Commands, CommandTable, ::testing::ValuesIn(kCommandCases), testsupport::CaseName{});

struct FailingCase
{
    const char* name;
    const char* xml;
};

// Each row leaves out or spoils one thing the command needs. For example, the resources row gives
// an id but no width and height, though the same command without an id falls back to default
// sizes.
const FailingCase kFailingCases[] = {
    {"PromptWithoutPrompt", "<p type='promptaction'><action type='showitem'>x</action></p>"},
    {"ResourcesWithIdNeedsSize", "<r type='resources' id='big'>a.htm</r>"},
    {"HelpIdNotNumeric", "<h type='help'>intro</h>"},
    {"ExamplesMissing", "<e type='examples'>nothing</e>"},
    {"PrintWithoutJob", "<p type='print'/>"},
    {"PrintActionNotNumeric", "<p type='print' action='x'><printjob><printjob/></printjob></p>"},
    {"AnchorWithoutRequest", "<a type='anchor'>#top</a>"},
    {"WizardParamWithoutType",
     "<w type='wizard'><progid>Tests.RecordingWizard</progid><params><param>1</param></params></w>"},
};

class FailingCommandTable : public CommandEngines, public ::testing::WithParamInterface<FailingCase>
{
};

TEST_P(FailingCommandTable, IsReportedAsDoActionError)
{
    EXPECT_TRUE(run(QString::fromUtf8(GetParam().xml)).isNull());
    // This must stop the test on failure, because first() below may not be called on an empty
    // list. Exactly one message also shows that the error was not reported twice.
    ASSERT_EQ(hooks.messages.size(), 1);
    EXPECT_TRUE(hooks.messages.first().startsWith("DoAction error: ")) << hooks.messages.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, FailingCommandTable, ::testing::ValuesIn(kFailingCases), testsupport::CaseName{});

// The same action is run twice with a different reply each time. After Cancel the helper has seen
// nothing and the log holds only the prompt's line; after Ok the inner action adds its own line
// behind the prompt's.
TEST_F(CommandEngines, PromptActionRunsTheActionOnOkOnly)
{
    const char* xml = "<p type='promptaction'><prompt>Show the table?</prompt><action type='showitem'>t1</action></p>";
    hooks.answers = {ActionHooks::Answer::Cancel, ActionHooks::Answer::Ok};
    run(xml);
    EXPECT_TRUE(app.helper.calls.isEmpty());
    run(xml);
    EXPECT_EQ(app.helper.calls, QStringList({"ShowItem t1"}));
    EXPECT_EQ(hooks.messages, QStringList({"Show the table?", "Show the table?"}));
    EXPECT_EQ(log, QStringList({"Prompt\tCancel", "Prompt\tOK", "LinkShowItem\tt1"}));
}

// Covers each path mode in turn. Five actions give only four launches, because the unknown mode
// "elsewhere" opens nothing.
TEST_F(CommandEngines, LaunchUrlPathModes)
{
    run("<l type='launchurl' path='install'>guide.htm</l>");
    run("<l type='launchurl' path='static'>" + installed + "</l>");
    run("<l type='launchurl'>www.example.org/a b</l>");
    run("<l type='launchurl' path='Install'>missing.htm</l>");
    run("<l type='launchurl' path='elsewhere'>x</l>");
    // Stops here if a launch is missing, as the indexes used below would otherwise run past the
    // end.
    ASSERT_EQ(hooks.shell.size(), 4);
    EXPECT_EQ(hooks.shell.at(0), QStringList({installed, QString()}));
    EXPECT_EQ(hooks.shell.at(1), QStringList({installed, QString()}));
    // The address is percent-encoded as a whole, dots and slashes included: "/a b" becomes
    // "%2Fa%20b". Only the end is compared, so whatever is put in front of it stays open.
    EXPECT_TRUE(hooks.shell.at(2).at(0).endsWith("www%2Eexample%2Eorg%2Fa%20b"))
        << hooks.shell.at(2).at(0).toStdString();
    // The template maps no file for missing.htm, so a generated page is opened in its place;
    // reading it back shows the notice. The mode is spelled "Install" here, which shows that case
    // does not matter.
    const QString page = hooks.shell.at(3).at(0);
    EXPECT_TRUE(page.endsWith(".htm"));
    QFile notInstalled(page);
    ASSERT_TRUE(notInstalled.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(notInstalled.readAll());
    EXPECT_TRUE(html.startsWith("<div class=\"header\">\r\nThis page is not installed")) << html.toStdString();
    EXPECT_TRUE(html.endsWith("</div>\r\n"));
    EXPECT_EQ(log.first(), "LaunchURL\tguide.htm");
}

// The program named by an action is started only if the policy lists it. The second run must leave
// the launch count at 1 and name the refused program in its message.
TEST_F(CommandEngines, LaunchUrlStartsOnlyListedPrograms)
{
    run("<l type='launchurl' path='install' program='viewer'>guide.htm</l>");
    ASSERT_EQ(hooks.shell.size(), 1);
    EXPECT_EQ(hooks.shell.at(0), QStringList({installed, "viewer"}));

    run("<l type='launchurl' path='install' program='/bin/sh'>guide.htm</l>");
    EXPECT_EQ(hooks.shell.size(), 1);
    ASSERT_EQ(hooks.messages.size(), 1);
    EXPECT_TRUE(hooks.messages.first().contains("/bin/sh"));
}

// Each run has a different parameter list: none, one, two, three and one holding an element. The
// parameter of type 8 is dropped without an error, so the second run passes just the 7.
TEST_F(CommandEngines, WizardHandsItsParametersToInit)
{
    run("<w type='wizard'><progid>Tests.RecordingWizard</progid></w>");
    run("<w type='wizard'><progid>Tests.RecordingWizard</progid><params><param type='2'>7</param>"
        "<param type='8'>skipped</param></params></w>");
    run("<w type='wizard'><progid>Tests.RecordingWizard</progid><params><param type='2'>7</param>"
        "<param type='11'>true</param></params></w>");
    run("<w type='wizard'><progid>Tests.RecordingWizard</progid><params><param type='2'>1</param>"
        "<param type='11'>0</param><param type='2'>3</param></params></w>");
    run("<w type='wizard'><progid>Tests.RecordingWizard</progid><params><param type='101' a='b'/></params></w>");
    // The text "0" with type 11 arrives as false, and the type 101 parameter arrives as the whole
    // param element, attributes included.
    EXPECT_EQ(RecordingWizard::calls,
              QStringList({"doc", "doc 7", "doc 7 true", "doc 1 false 3", "doc <param type=\"101\" a=\"b\"/>"}));
    // The progress display is started and finished once per run, whatever parameters were given.
    EXPECT_EQ(app.desktop.progress.starts, 5);
    EXPECT_EQ(app.desktop.progress.finishes, 5);
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join('\n').toStdString();
}

// The three names fail for different reasons: not listed, not registered, and without Init. Each
// still produces one message.
TEST_F(CommandEngines, WizardCreatesOnlyListedRegisteredComponentsWithInit)
{
    for (const char* name : {"Tests.UnlistedWizard", "Tests.Missing", "Tests.NoInit"})
        run(QStringLiteral("<w type='wizard'><progid>%1</progid></w>").arg(QString::fromUtf8(name)));
    EXPECT_TRUE(RecordingWizard::calls.isEmpty());
    ASSERT_EQ(hooks.messages.size(), 3);
    EXPECT_EQ(hooks.messages.first(),
              "The application is missing some required files. Please reinstall and try again.");
    EXPECT_EQ(hooks.icons.front(), ActionHooks::Icon::Error);
    // A refused component must not start the progress display, since no run follows that would
    // finish it.
    EXPECT_EQ(app.desktop.progress.starts, 0);
}

// Init starts a second wizard action from inside the first. One recorded call afterwards shows
// that the inner action was ignored, and the later run, which does record a call, shows that the
// block lasts only as long as the outer run.
TEST_F(CommandEngines, AWizardActionWhileOneRunsDoesNothing)
{
    RecordingWizard::whileRunning = [this] {
        RecordingWizard::whileRunning = nullptr;
        run("<w type='wizard'><progid>Tests.RecordingWizard</progid></w>");
    };
    run("<w type='wizard'><progid>Tests.RecordingWizard</progid></w>");
    EXPECT_EQ(RecordingWizard::calls.size(), 1);
    run("<w type='wizard'><progid>Tests.RecordingWizard</progid></w>");
    EXPECT_EQ(RecordingWizard::calls.size(), 2) << "the mark is cleared when the run ends";
}

// The target is written to the location of the request's document, so the action needs the page
// that raised it; the failing table has the same command without one.
TEST_F(CommandEngines, AnchorMovesTheRequestsPage)
{
    FakeRequest page;
    run("<a type='anchor'>#section2</a>", &page);
    EXPECT_EQ(page.doc.location, "#section2");
    EXPECT_EQ(log, QStringList({"AnchorClick\t#section2"}));
}

} // namespace

#include "CommandEnginesTest.moc"
