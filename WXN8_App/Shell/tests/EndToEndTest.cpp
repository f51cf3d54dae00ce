/*
 * Runs the whole program as a separate process on a prepared machine and judges it by its exit
 * code, the lines it reports and the files it leaves. Each test builds its own ShellMachine,
 * registers the sample edition, and then starts the program with arguments, answers to its prompts
 * and a document of actions. Saved plans are read back through the separate plantool program, so
 * the checks do not depend on the process that wrote them. The tests that kill the program use
 * start instead of run, because they must act while it is still saving.
 */
#include "ShellMachine.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <cstdio>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

// What the plan probe says of a plan file.
QString probe(const QString& plan)
{
    // If the tool cannot start or prints nothing, the result is an empty string, and the callers'
    // contains checks fail on it.
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"open"_s, plan});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The ids of the plan's tasks marked done, as the plan's own text holds them.
QStringList doneTasks(const QString& plan)
{
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"serialize"_s, plan});
    tool.waitForFinished(60000);
    // Unreadable output gives a marker entry instead of an empty list, so a broken plan cannot
    // pass for one with no task done.
    platform::xml::XmlDocument document;
    if (!document.loadXML(QString::fromUtf8(tool.readAllStandardOutput())))
        return {u"<unreadable plan>"_s};
    QStringList done;
    const platform::xml::XmlNodeList items = document.selectNodes(u"//tasks/taskitem"_s);
    for (qsizetype i = 0; i < items.length(); ++i) {
        const platform::xml::XmlNode item = items.item(i);
        // Any status other than 0 counts as done, after blanks and line breaks around the number
        // are removed.
        if (item.selectSingleNode(u"status"_s).text().trimmed() != u"0"_s)
            done << item.attribute(u"id"_s);
    }
    // Sorted so that the result can be compared with a fixed list, whatever order the plan keeps
    // its tasks in.
    done.sort();
    return done;
}

// The plan's settings as the plan probe lists them.
QString settings(const QString& plan)
{
    // Each setting is a line of name, type and value with tabs between them. Expected strings that
    // include the tabs therefore tie a value to its name.
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"settings"_s, plan});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Changes the plan's title first, so there is something to save, and then runs the statements as a
// script. CDATA lets them hold quotes and line breaks as they are, but not "]]>". The title goes
// unescaped into an attribute, so it must not contain a double quote, an ampersand or a less-than
// sign.
QString saveActions(const QString& title, const QString& statements)
{
    return u"<actions><a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\""_s + title +
           u"\"/><a type=\"script\"><![CDATA["_s + statements + u"]]></a></actions>"_s;
}

TEST(EndToEnd, ANewPlanGoesThroughPlanSetupAndTheToolBarOpensItAgain)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    machine.setMachine(u"FMK"_s, u"0"_s);
    const QString plan = machine.path("work") + u"/setup.sbp"_s;

    // The new plan starts the setup wizard, which is taken through every page to Finish.
    const RunResult first = machine.run({u"/id=SBP"_s},
                                        u"new,finish"_s,
                                        u"<actions><a type=\"script\"><![CDATA[Application.SavePlan \""_s + plan +
                                            u"\", True]]></a></actions>"_s);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.contains(u"prompt frmWizard"_s)) << first.errors.toStdString();
    ASSERT_TRUE(QFileInfo::exists(plan)) << first.errors.toStdString();
    const QString answered = settings(plan);
    for (const QString& line : {u"PSComplete\t11\tTrue"_s,
                                u"ProductsServices_IsModified\t11\tTrue"_s,
                                u"Startup_IsModified\t11\tTrue"_s,
                                u"SalesBreakdown_IsModified\t11\tTrue"_s})
        EXPECT_TRUE(answered.contains(line)) << line.toStdString() << "\n" << answered.toStdString();
    // Finishing it ticks "Set up your plan" and every question under it.
    EXPECT_EQ(doneTasks(plan),
              QStringList({u"setup"_s,
                           u"setup_company"_s,
                           u"setup_dates"_s,
                           u"setup_finance"_s,
                           u"setup_outline"_s,
                           u"setup_sales"_s}))
        << first.errors.toStdString();

    // Plan Setup on the tool bar opens it again on the saved plan; an unanswered run leaves the plan alone.
    const RunResult again =
        machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions><a type=\"invoke\">File_PlanSetup</a></actions>"_s);
    // No answer is supplied for the wizard in this run, and the program still has to end normally.
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_TRUE(again.contains(u"prompt frmWizard"_s)) << again.errors.toStdString();
    EXPECT_FALSE(again.contains(u"DoAction error"_s)) << again.errors.toStdString();
}

TEST(EndToEnd, ANewPlanIsSavedSurvivesAKillDuringASaveAndIsOfferedBackAfterwards)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;

    // A new plan from the start dialog, changed and saved under a name.
    const RunResult first =
        machine.run({u"/id=SBP"_s},
                    u"new"_s,
                    saveActions(u"Harbour Bakery"_s, u"Application.SavePlan \""_s + plan + u"\", True"_s));
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.contains(u"prompt frmNew"_s)) << first.errors.toStdString();
    EXPECT_FALSE(first.contains(u"DoAction error"_s)) << first.errors.toStdString();
    // Fatal because every later stage of the test opens this file again.
    ASSERT_TRUE(QFileInfo::exists(plan)) << first.errors.toStdString();
    EXPECT_TRUE(probe(plan).contains(u"OpenPlan=True"_s)) << probe(plan).toStdString();
    EXPECT_EQ(machine.value(Hive::User, u"AutoRecover"_s, u"SBP"_s), u"<none>"_s);

    // Reopened, changed, and saved through the menu bar's File_Save command.
    const RunResult menuSave = machine.run(
        {u"/id=SBP"_s, plan},
        QString(),
        u"<actions><a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\"Harbour Bakery Ltd\"/>"
        u"<a type=\"invoke\">File_Save</a></actions>"_s);
    EXPECT_EQ(menuSave.exitCode, 0) << menuSave.errors.toStdString();
    EXPECT_TRUE(menuSave.contains(u"window frmMain"_s)) << menuSave.errors.toStdString();
    // The new title is read from the file, so it shows that the menu command wrote to the plan's
    // existing path.
    EXPECT_TRUE(settings(plan).contains(u"Harbour Bakery Ltd"_s)) << settings(plan).toStdString();

    // Saved again and again, and killed while it saves: the plan file stays whole.
    QProcess saving;
    // Started without waiting, since the test has to act during the saves. The loop of 100000
    // saves is there to keep the program busy until the kill.
    machine.start(
        saving,
        {u"/id=SBP"_s, plan},
        QString(),
        saveActions(u"Harbour Bakery and Cafe"_s, u"For i = 1 To 100000\nApplication.SavePlan \"\", True\nNext"_s));
    ASSERT_TRUE(saving.waitForStarted());
    const QDateTime written = QFileInfo(plan).lastModified();
    // Looks every 20 ms for up to 30 seconds and stops at the first new time stamp, which marks a
    // completed write.
    for (int i = 0; i < 1500 && QFileInfo(plan).lastModified() == written; ++i)
        QThread::msleep(20);
    ASSERT_NE(QFileInfo(plan).lastModified(), written) << "no save happened";
    // Killed within the run of saves, once the copy to offer back is registered.
    const QDateTime firstSave = QFileInfo(plan).lastModified();
    QDeadlineTimer deadline(60000);
    // Goes on until the file has changed once more and a recovery copy is registered; either one
    // alone is not enough. The loop also ends when the program stops or 60 seconds have passed, so
    // a hang cannot block the test.
    while ((QFileInfo(plan).lastModified() == firstSave ||
            machine.value(Hive::User, u"AutoRecover"_s, u"SBP"_s) == u"<none>"_s) &&
           saving.state() == QProcess::Running && !deadline.hasExpired())
        QThread::msleep(5);
    // The program gets no chance to tidy up. Waiting for its end matters, because the file must
    // not change any more while probe reads it.
    saving.kill();
    saving.waitForFinished();
    EXPECT_TRUE(probe(plan).contains(u"OpenPlan=True"_s)) << probe(plan).toStdString();

    // The next start offers the copy the killed program left.
    EXPECT_NE(machine.value(Hive::User, u"AutoRecover"_s, u"SBP"_s), u"<none>"_s);
    // Started without a plan path, so that the recovery offer does not depend on the plan being
    // named; "no" declines it.
    const RunResult restart = machine.run({u"/id=SBP"_s}, u"no"_s);
    EXPECT_TRUE(restart.contains(u"prompt autorecover"_s)) << restart.errors.toStdString();
}

struct ExitCase
{
    const char* name;
    bool changed;
    const char* answers;
    // False only where the save question is cancelled, in which case the main window has to stay.
    bool ends;
    /** Actions run before File, Exit: windows opened beside the main window. */
    const char* before = "";
};

// Only the rows that change the plan carry an answer, because the save question is expected for
// those alone. The last row opens a second window first, to show that it does not keep the program
// alive.
const ExitCase kExitCases[] = {
    {"Unchanged", false, "", true},
    {"ChangedAndSaved", true, "yes", true},
    {"ChangedAndNotSaved", true, "no", true},
    {"ChangedAndCancelled", true, "cancel", false},
    {"HelpWindowOpen", false, "", true, "<a type=\"invoke\">Help_Contents</a>"},
};

class FileExit : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(FileExit, EndsTheProgramUnlessTheSaveQuestionIsCancelled)
{
    const ExitCase& c = GetParam();
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.copySamplePlan(u"plan.sbp"_s);
    // Left empty for unchanged rows, so File_Exit then meets a plan with nothing to save.
    const QString change =
        c.changed ? u"<a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\"Corner Cafe\"/>"_s : QString();

    // Nothing ends the event loop after the actions but the program itself: a run that hangs is killed.
    const RunResult result = machine.run({u"/id=SBP"_s, plan},
                                         QString::fromUtf8(c.answers),
                                         u"<actions>"_s + QString::fromUtf8(c.before) + change +
                                             u"<a type=\"invoke\">File_Exit</a></actions>"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // A line for the main window is expected exactly when the exit was cancelled.
    EXPECT_EQ(result.contains(u"window frmMain"_s), !c.ends) << result.errors.toStdString();
    // An exit leaves no window of the program open, the help window included.
    if (c.ends) {
        // With the multiline option ^ matches at the start of each line. Without it only the very
        // beginning of the output would be tested.
        EXPECT_FALSE(result.errors.contains(QRegularExpression(u"^window "_s, QRegularExpression::MultilineOption)))
            << result.errors.toStdString();
    }
    EXPECT_EQ(result.contains(u"prompt prompt_savechanges"_s), c.changed) << result.errors.toStdString();
    // The new title may be on disk only after "yes". The answer is wrapped in a QByteArray because
    // comparing two plain char pointers would compare addresses, not text.
    EXPECT_EQ(settings(plan).contains(u"Corner Cafe"_s), QByteArray(c.answers) == "yes")
        << settings(plan).toStdString();
}

// googletest builds the test name from this text, so each row's name must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EndToEnd, FileExit, ::testing::ValuesIn(kExitCases), [](const auto& info) {
    return std::string(info.param.name);
});

// One way to open a page: the actions to run, the window expected to show it, and the page's path
// below the edition folder.
struct EditionPage
{
    const char* name;
    const char* action;
    const char* window;
    const char* page;
};

// The context rows need two actions in this order: ShowItem puts something in the workspace, and
// Help_Context then picks the page by what is shown there.
const EditionPage kEditionPages[] = {
    {"HelpTopic", "<a type=\"help\" id=\"1024\"/>", "frmHelp", "/help/plansetup.htm"},
    {"HelpContents", "<a type=\"invoke\">Help_Contents</a>", "frmHelp", "/help/welcome.htm"},
    {"HelpIndex", "<a type=\"invoke\">Help_Index</a>", "frmHelp", "/help/welcome.htm"},
    {"Resources", "<a type=\"invoke\">Tools_Resources</a>", "frmHTMLView", "/resources.htm"},
    // F1 opens the page of what the workspace shows.
    {"ContextHelpOnATopic",
     "<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"10000000000000000000000000000110\", False]]></a>"
     "<a type=\"invoke\">Help_Context</a>",
     "frmHelp",
     "/help/topics.htm"},
    {"ContextHelpOnATable",
     "<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"20000000000000000000000000000400\", False]]></a>"
     "<a type=\"invoke\">Help_Context</a>",
     "frmHelp",
     "/help/tables.htm"},
    {"ContextHelpOnAChart",
     "<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"30000000000000000000000000000100\", False]]></a>"
     "<a type=\"invoke\">Help_Context</a>",
     "frmHelp",
     "/help/charts.htm"},
    {"ContextHelpOnTheOrganizationChart",
     "<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"50000000000000000000000000000100\", False]]></a>"
     "<a type=\"invoke\">Help_Context</a>",
     "frmHelp",
     "/help/orgcharts.htm"},
};

class EditionPages : public ::testing::TestWithParam<EditionPage>
{
};

TEST_P(EditionPages, OpenFromTheRegisteredEditionFolder)
{
    const EditionPage& c = GetParam();
    ShellMachine machine;
    machine.registerSampleEdition();
    machine.screenshots = testsupport::built(u"WXN8_App/Shell/tests"_s);
    const QString plan = machine.copySamplePlan(u"plan.sbp"_s);

    const RunResult result =
        machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions>"_s + QString::fromUtf8(c.action) + u"</actions>"_s);
    // The page line names the address loaded and the start of its text.
    const QString shown = u"page "_s + QString::fromUtf8(c.window) + u" file://"_s + machine.sampleEdition() +
                          QString::fromUtf8(c.page) + u" | "_s;
    EXPECT_TRUE(result.contains(shown)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"not installed"_s)) << result.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EditionPages, ::testing::ValuesIn(kEditionPages), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(EndToEnd, TheSalesTableIsShownInTheProgramAndThePlanIsSavedAndClosedWithIt)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);

    const RunResult run = machine.run({u"/id=SBP"_s, plan},
                                      QString(),
                                      u"<actions><a type=\"script\"><![CDATA[Application.Helper.ShowItem "
                                      u"\"20000000000000000000000000000400\", False]]>"
                                      u"</a><a type=\"invoke\">File_Save</a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"window frmMain"_s)) << run.errors.toStdString();
    // Looks for the word anywhere in the output, so a script error fails the test even when the
    // exit code is 0.
    EXPECT_FALSE(run.contains(u"error"_s)) << run.errors.toStdString();
    // The plan remembers the table shown last.
    QFile saved(plan);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The file is searched as plain text, and the quotes around the name keep longer names that
    // contain it from matching.
    const qsizetype remembered = text.indexOf(u"\"TableID\""_s);
    ASSERT_GE(remembered, 0) << text.left(3000).toStdString();
    // Only the 200 characters after the name are searched. The table's id may also stand elsewhere
    // in the plan, and finding it there would prove nothing.
    EXPECT_TRUE(text.mid(remembered, 200).contains(u"20000000000000000000000000000400"_s))
        << text.mid(remembered, 200).toStdString();
}

TEST(EndToEnd, APlanLeftOnACustomFormatChartOpensInPlaceOfAnotherPlan)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString first = machine.copySamplePlan(u"first.sbp"_s);
    const QString second = machine.copySamplePlan(u"custom.sbp"_s);
    // The second plan was saved showing its market chart in a format of its own.
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Finds where this chart begins, so that the flag changed below is the first one after it and
    // not that of an earlier chart.
    const qsizetype chart = text.indexOf(u"<chartitem id=\"30000000000000000000000000000200\">"_s);
    ASSERT_GE(chart, 0);
    const QString format = u"<defaultformat>True</defaultformat>"_s;
    text.replace(text.indexOf(format, chart), format.size(), u"<defaultformat>False</defaultformat>"_s);
    // Stores the same chart id as the item last shown, so that opening the plan leads straight to
    // the changed chart.
    text.replace(u"<desktopsettings/>"_s,
                 u"<desktopsettings><setting id=\"task\"><type>8</type>"
                 u"<value>30000000000000000000000000000200</value></setting></desktopsettings>"_s);
    // Opened a second time only after the close above, since a QFile that is already open cannot
    // be opened again. Truncate drops the old text before the edited one is written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();

    // The first plan is already open when the script opens the second, so the custom chart has to
    // come up while one plan replaces another.
    const RunResult run = machine.run({u"/id=SBP"_s, first},
                                      QString(),
                                      u"<actions><a type=\"script\"><![CDATA[Application.OpenPlan \""_s + second +
                                          u"\", True, True, Nothing, 0]]></a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"OpenPlan "_s + second)) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"window frmMain"_s)) << run.errors.toStdString();
}

TEST(EndToEnd, CtrlShiftPWritesThePlansPublishXmlWhereTheUserChose)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    const QString target = machine.path("work") + u"/published.xml"_s;

    // The "file:" answer supplies the path for the save dialog, which is expected to report itself
    // as file_save.
    const RunResult run = machine.run(
        {u"/id=SBP"_s, plan}, u"file:"_s + target, u"<actions><a type=\"invoke\">Help_PublishXML</a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt file_save"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"error"_s)) << run.errors.toStdString();
    platform::xml::XmlDocument published;
    // A successful load shows both that the file is where the user chose and that it is
    // well-formed XML.
    ASSERT_TRUE(published.load(target)) << run.errors.toStdString();
    EXPECT_EQ(published.documentElement().nodeName(), u"publishplan"_s);
    EXPECT_FALSE(published.documentElement().selectNodes(u"//planitem"_s).nodes().isEmpty());
}

// Values the program reads by name, each kept in a plan setting of its own so that the saved plan shows them.
TEST(EndToEnd, TheRunningProgramReadsAndWritesTheWorkbookAndTheTemplateByName)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/probe.sbp"_s;
    // Builds an action whose value is itself an action: the inner element is evaluated and its
    // result is stored as text in the named setting. Within this test the name hides the probe
    // function above.
    const auto probe = [](const QString& name, const QString& value) -> QString {
        return u"<a type=\"updatesetting\" datatype=\"8\" id=\""_s + name + u"\">"_s + value + u"</a>"_s;
    };
    // The order matters: the company name is written to the workbook before ProbeCompany reads it
    // back, and SavePlan comes last so that the file holds all the probes.
    const RunResult run = machine.run(
        {u"/id=SBP"_s},
        u"new"_s,
        u"<actions>"_s +
            probe(u"ProbeYear"_s, u"<value type=\"getsetting\" datasource=\"workbook\">PS_StartingYear</value>"_s) +
            probe(u"ProbeFormula"_s,
                  u"<value type=\"getsetting\" datasource=\"workbook\" formula=\"-1\">profit_payroll</value>"_s) +
            u"<a type=\"updatesetting\" datasource=\"workbook\" datatype=\"8\" id=\"PS_CompanyName\" "
            "value=\"Harbour Bakery\"/>"_s +
            probe(u"ProbeCompany"_s, u"<value type=\"getsetting\" datasource=\"workbook\">PS_CompanyName</value>"_s) +
            probe(u"ProbeTemplate"_s, u"<value type=\"template\">title</value>"_s) +
            u"<a type=\"script\"><![CDATA[Application.SavePlan \""_s + plan + u"\", True]]></a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"message "_s)) << run.errors.toStdString();
    const QString values = settings(plan);
    // The workbook's year is the plan's starting year, which the plan took from the clock when it opened.
    const QString year = values.section(u"StartingYear\t"_s, 1, 1).section(u'\n', 0, 0).section(u'\t', 1, 1);
    // The sections above take the text after "StartingYear" and its tab, cut it at the line's end
    // and keep the second field, so a type of 3 and a value of 2025 would leave "2025". An empty
    // year has to fail here, because the next check would then accept an empty ProbeYear.
    EXPECT_FALSE(year.isEmpty()) << values.toStdString();
    // The line break at the end makes the whole value match, not just its beginning.
    EXPECT_TRUE(values.contains(u"ProbeYear\t8\t"_s + year + u'\n')) << values.toStdString();
    EXPECT_TRUE(values.contains(u"ProbeFormula\t8\t=Personnel!C8"_s)) << values.toStdString();
    EXPECT_TRUE(values.contains(u"ProbeCompany\t8\tHarbour Bakery"_s)) << values.toStdString();
    EXPECT_TRUE(values.contains(u"ProbeTemplate\t8\tSmall Business Plan"_s)) << values.toStdString();
}

TEST(EndToEnd, SavesKilledAtRandomMomentsLeaveOnlyThePlanAndItsWorkbookOnceThePlanIsOpenedAgain)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString work = machine.path("work");
    const QString plan = work + u"/myplan.sbp"_s;
    QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
    // QFile::copy carries the permissions of the source along, so a read-only seed would give a
    // plan that cannot be saved.
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    // Kept in name order, because folder() lists by name and the two lists are compared as they
    // are.
    const QStringList pair{u"myplan.sbp"_s, u"myplan.xlsx"_s};
    // Hidden and system entries are listed as well, since a temporary with a leading dot would
    // otherwise go unseen.
    const auto folder = [&] { return QDir(work).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); };

    // Saved again and again and, once the plan and its workbook are there, killed the moment a save has its
    // temporaries in the folder, until a kill has left some behind.
    QStringList leftovers;
    // Whatever is in the folder besides the plan and its workbook counts as a temporary.
    const auto temporaries = [&] {
        QStringList names = folder();
        for (const QString& name : pair)
            names.removeAll(name);
        return names;
    };
    // A kill can fall between two saves and leave nothing, so up to eight rounds are tried and the
    // first one with leftovers ends the loop.
    for (int round = 0; round < 8 && leftovers.isEmpty(); ++round) {
        QProcess saving;
        // The round number in the title gives each round a real change to save.
        machine.start(saving,
                      {u"/id=SBP"_s, plan},
                      QString(),
                      saveActions(u"Harbour Bakery %1"_s.arg(round),
                                  u"For i = 1 To 100000\nApplication.SavePlan \"\", True\nNext"_s));
        ASSERT_TRUE(saving.waitForStarted());
        const QDateTime written = QFileInfo(plan).lastModified();
        QDeadlineTimer deadline(60000);
        // Waits for a finished save and for the workbook, so that both files of the pair exist
        // before the kill. Giving up after 60 seconds or at the program's end keeps the loop
        // finite.
        while ((QFileInfo(plan).lastModified() == written || !QFileInfo::exists(work + u"/myplan.xlsx"_s)) &&
               saving.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(5);
        // Polls every 200 microseconds, much faster than the loop above, because a save's
        // temporaries may exist only briefly.
        while (temporaries().isEmpty() && saving.state() == QProcess::Running && !deadline.hasExpired())
            QThread::usleep(200);
        saving.kill();
        saving.waitForFinished();
        leftovers = temporaries();
    }
    // Prints what the kills left, so a run in which no round caught a save can be told from one
    // that had something to remove.
    std::printf("temporaries left by the killed saves: %s\n", qPrintable(leftovers.join(u' ')));

    // The next open of the plan removes them, and the private folders of the killed runs go at its start.
    const RunResult next = machine.run({u"/id=SBP"_s, plan});
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
    // An exact comparison: both files must still be there and nothing else may be.
    EXPECT_EQ(folder(), pair);
    EXPECT_TRUE(probe(plan).contains(u"OpenPlan=True"_s)) << probe(plan).toStdString();
    EXPECT_TRUE(machine.temporaryEntries().filter(u"wxn8-"_s).isEmpty())
        << machine.temporaryEntries().join(u' ').toStdString();
}

} // namespace
