/*
 * Drives the built program from outside through its start and checks what it leaves behind. Nearly
 * every test sets up a ShellMachine with registered editions and stored values, puts files in its
 * folders, runs the program with chosen arguments and canned answers, then reads back the exit
 * code, the traced lines, the stored values and the files. The preparation has to come before the
 * run, since the program sees only what is on disk and in the settings by then. Tables of cases
 * cover command lines, unreadable edition files, first-run questions, queued updates; single tests
 * cover temporary folders, recovery, recent files and template packages.
 */
#include "ShellMachine.h"

#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/files/PrivateFolder.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

// Looked for behind the prefix "error " when the id belongs to no registered edition, as with
// /id=NOPE.
const QString kNoFileSBP = u"The plan you are opening requires files that are not installed."_s;

// A copy of the fixture plan under a name with blanks in the machine's work folder.
QString planWithBlanks(const ShellMachine& machine)
{
    // The blank shows whether the name stays one argument. QFile::copy never overwrites, so a
    // second call with the same machine returns the path of the copy already there.
    const QString target = machine.path("work") + u"/my plan.sbp"_s;
    QFile::copy(testsupport::fixture(u"plan.sbp"_s), target);
    return target;
}

// One command line with the traces it must and must not leave. The texts are matched as pieces of
// the output, so a short word such as "error" rules out a whole family of lines.
struct LineCase
{
    const char* name;
    // Each entry is passed as one argument, so an entry with blanks arrives whole, while "my" and
    // "plan.sbp" arrive as two and have to be joined by the program.
    QStringList arguments;
    int exitCode;
    // Both placeholders are filled in before the search. A closing newline pins the end of the
    // name too.
    QStringList expected;
    // Searched for exactly as written: placeholders are not filled in here, so an entry holding
    // one would never match and would check nothing.
    QStringList unexpected;
};

// GoogleTest finds this overload through the namespace of the type and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// "@PLAN@" stands for the plan with blanks in its name, "@WORK@" for the folder it lies in.
const LineCase kLineCases[] = {
    {"BareEmbeddingStartsNothing", {"-Embedding"}, 0, {"wxn8.shell: Embedding"}, {"Launch", "window"}},
    {"EmbeddingBeforeTheIdIsAMissingFile",
     {"-Embedding", "/id=SBP"},
     1,
     {"error The file -Embedding does not exist."},
     {"StartApp"}},
    {"IdInCapitalsLaunches", {"/ID=SBP"}, 0, {"Launch SBP", "StartApp SBP choice"}, {"error"}},
    {"UpdateSwitchInCapitalsIsAFile",
     {"/id=SBP", "/AfterUpdate"},
     1,
     {"error The file /AfterUpdate does not exist."},
     {"StartApp"}},
    {"QuotedPlanAfterTheIdOpens", {"/id=SBP", "@PLAN@"}, 0, {"OpenPlan @PLAN@"}, {"StartApp", "error"}},
    {"QuotedPlanBeforeTheIdOpens", {"@PLAN@", "/id=SBP"}, 0, {"OpenPlan @PLAN@"}, {"StartApp", "error"}},
    {"UnquotedPlanIsTakenWhole", {"/id=SBP", "my", "plan.sbp"}, 0, {"OpenPlan my plan.sbp"}, {"error"}},
    {"IdWithoutValueShowsTheManager", {"/id="}, 0, {"AppManager", "window frmAppManager"}, {"Launch"}},
    {"NothingShowsTheManager", {}, 0, {"AppManager", "window frmAppManager"}, {"Launch"}},
    {"CollaborationFileInCapitals", {"/tmp/team data.PDC"}, 0, {"prompt prompt_openpdc"}, {"Launch", "AppManager"}},
    {"PlanComponentFile", {"/tmp/part.pdp"}, 0, {"prompt prompt_openpdp"}, {"Launch", "AppManager"}},
    {"UnknownEditionFails", {"/id=NOPE"}, 1, {"error " + kNoFileSBP}, {"StartApp"}},
    // A switch is a whole argument, never a piece of a path.
    {"AFolderNamedAfterupdateIsPartOfThePath",
     {"/id=SBP", "@WORK@/afterupdate/plan.sbp"},
     0,
     {"OpenPlan @WORK@/afterupdate/plan.sbp\n"},
     {"StartApp", "error"}},
    {"AFolderNamedIdIsPartOfThePath",
     {"@WORK@/id=7/plan.sbp", "/id=SBP"},
     0,
     {"Launch SBP @WORK@/id=7/plan.sbp\n", "OpenPlan @WORK@/id=7/plan.sbp\n"},
     {"StartApp", "error"}},
    {"AQuoteIsPartOfTheName",
     {"/id=SBP", "@WORK@/the \"best\" plan.sbp"},
     0,
     {"OpenPlan @WORK@/the \"best\" plan.sbp\n"},
     {"StartApp", "error"}},
    {"APlanBeforeTheIdKeepsNoTrailingBlank",
     {"@WORK@/plain.sbp", "/id=SBP"},
     0,
     {"OpenPlan @WORK@/plain.sbp\n"},
     {"StartApp", "error"}},
    {"APipeIsNoPlanAndIsNotWaitedOn", {"/id=SBP", "@WORK@/pipe.sbp"}, 0, {"prompt prompt_notaplanfile"}, {"error"}},
};

class StartupCommandLine : public ::testing::TestWithParam<LineCase>
{
};

// The same files are laid out for every case, so the cases differ in their arguments alone and a
// plan that fails to open cannot be blamed on a missing file.
TEST_P(StartupCommandLine, EndsWhereTheCommandLineSays)
{
    const LineCase& c = GetParam();
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    // With RanOnce at -1 the first-run questions do not come up; an unexpected prompt would
    // otherwise stand between the launch and the traces checked here.
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    const QString plan = planWithBlanks(machine);
    const QString work = machine.path("work");
    for (const char* name : {"afterupdate/plan.sbp", "id=7/plan.sbp", "the \"best\" plan.sbp", "plain.sbp"}) {
        const QString path = work + u'/' + QString::fromUtf8(name);
        // QFile::copy makes no folders, so the folder of each plan has to exist first. For
        // "plain.sbp" that is the work folder itself, and mkpath succeeds on a folder that is
        // already there.
        QDir().mkpath(QFileInfo(path).path());
        QFile::copy(testsupport::fixture(u"plan.sbp"_s), path);
    }
    ::mkfifo(QFile::encodeName(work + u"/pipe.sbp"_s).constData(), 0600);

    // The case is const and shared, so the placeholders are filled in on a copy. replaceInStrings
    // changes the list in place and returns it, which allows the chained second call.
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(u"@PLAN@"_s, plan).replaceInStrings(u"@WORK@"_s, work);
    const RunResult result = machine.run(arguments);

    EXPECT_EQ(result.exitCode, c.exitCode) << result.errors.toStdString();
    // Taken by value because replace changes the string in place. For the case of the plain plan
    // the text becomes "OpenPlan <work>/plain.sbp" and a newline, which a blank left behind the
    // name would break.
    for (QString text : c.expected)
        EXPECT_TRUE(result.contains(text.replace(u"@PLAN@"_s, plan).replace(u"@WORK@"_s, work)))
            << text.toStdString() << "\n"
            << result.errors.toStdString();
    for (const QString& text : c.unexpected)
        EXPECT_FALSE(result.contains(text)) << text.toStdString() << "\n" << result.errors.toStdString();
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, StartupCommandLine, ::testing::ValuesIn(kLineCases), testsupport::CaseName{});

// The first run uses an id that was never registered, the second a registered one, and the stamps
// are compared between the general settings and those of the edition.
TEST(Startup, LaunchStampsLastUseOnlyUnderARegisteredTemplate)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);

    EXPECT_EQ(machine.run({u"/id=NOPE"_s}).exitCode, 1);
    EXPECT_NE(machine.value(Hive::User, u"LastUse"_s), "<none>");
    // The failed launch may stamp the general settings but must not create a key for the unknown
    // id, or a mistyped id would leave settings behind.
    EXPECT_FALSE(common::RegAPI::KeyExists(Hive::User, common::AppGlobal::SettingsKey(u"NOPE"_s)));

    EXPECT_EQ(machine.run({u"/id=SBP"_s}).exitCode, 0);
    bool number = false;
    machine.value(Hive::User, u"LastUse"_s, u"SBP"_s).toDouble(&number);
    EXPECT_TRUE(number) << machine.value(Hive::User, u"LastUse"_s, u"SBP"_s).toStdString();
}

TEST(Startup, AfterUpdateClearsTheUpdateFilesAndLaunches)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    // A folder among the update files shows that the clearing takes files only.
    QDir().mkpath(machine.updatesFolder() + u"/kept"_s);
    // The unnamed QFile is destroyed at the end of the statement, which closes it and leaves an
    // empty file on disk.
    QFile(machine.updatesFolder() + u"/setup-1.run"_s).open(QIODevice::WriteOnly);
    QFile(machine.updatesFolder() + u"/InstallUpdates.queue"_s).open(QIODevice::WriteOnly);

    const RunResult result = machine.run({u"/id=SBP"_s, u"/afterupdate"_s});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.contains(u"StartApp SBP"_s)) << result.errors.toStdString();
    // Hidden files are listed too, so one left behind is noticed. Folders are not in the filter,
    // hence "kept" does not count and is checked on its own.
    EXPECT_TRUE(QDir(machine.updatesFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo(machine.updatesFolder() + u"/kept"_s).isDir());
}

// Counterpart of the test with the real switch: "/afterupdate" occurs here only inside a longer
// argument, so the waiting update file must survive.
TEST(Startup, APathThroughAFolderNamedAfterupdateLeavesTheUpdateFiles)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    QDir().mkpath(machine.updatesFolder());
    QFile(machine.updatesFolder() + u"/setup-1.run"_s).open(QIODevice::WriteOnly);
    const QString plan = machine.path("work") + u"/afterupdate/plan.sbp"_s;
    QDir().mkpath(QFileInfo(plan).path());
    // The edition's default.xml serves as a plan the program can load fully, far enough to show
    // the main window.
    QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);

    const RunResult result = machine.run({u"/id=SBP"_s, plan});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"window frmMain"_s)) << result.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(machine.updatesFolder() + u"/setup-1.run"_s));
}

// Only the bare name is passed while the results are looked for in the work folder, so both
// opening and saving have to resolve the name against the same place.
TEST(Startup, APlanNamedRelativeToTheWorkingFolderOpensAndSaves)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    // The second name begins with a dash and must still be taken as a file, not as a switch.
    for (const QString& name : {u"rel.sbp"_s, u"-plan.sbp"_s}) {
        const QString plan = machine.path("work") + u'/' + name;
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
        // QFile::copy carries over the permissions of the source. Where default.xml is read-only
        // the copy would be too, and File_Save could not write it.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        // The third argument scripts the session: it sets PlanTitle and then invokes File_Save.
        // The order matters, since a title set after the save would not reach the file.
        const RunResult result = machine.run(
            {u"/id=SBP"_s, name},
            QString(),
            u"<actions><a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\"Relative Bakery\"/>"
            u"<a type=\"invoke\">File_Save</a></actions>"_s);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_FALSE(result.contains(u"error"_s)) << result.errors.toStdString();
        EXPECT_FALSE(result.contains(u"prompt_errorsavingplan"_s)) << result.errors.toStdString();
        // The workbook takes the plan's name without its last extension: "rel.sbp" gives
        // "rel.xlsx" and "-plan.sbp" gives "-plan.xlsx", next to the plan.
        EXPECT_TRUE(QFileInfo::exists(machine.path("work") + u'/' + QFileInfo(name).completeBaseName() + u".xlsx"_s))
            << name.toStdString() << "\n"
            << result.errors.toStdString();
        // Read back from disk, because a run without an error line does not yet prove that the new
        // title was written.
        QFile saved(plan);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains("Relative Bakery")) << name.toStdString();
    }
}

TEST(Startup, AFullTemporaryFolderIsNamedAndTheProgramGoesOn)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    // A plan of 3 MB, and no file of the program may grow beyond 1 MB: its copy cannot be made.
    QFile seed(machine.sampleEdition() + u"/default.xml"_s);
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    QByteArray text = seed.readAll();
    // The note is 3 << 20 = 3145728 bytes long. The text ends with the closing tag it replaces, so
    // the setting lands inside plansettings and the XML stays well formed.
    const QByteArray notes =
        "<setting id=\"Notes\"><type>8</type><value>" + QByteArray(3 << 20, 'x') + "</value></setting></plansettings>";
    text.replace("</plansettings>", notes);
    const QString plan = machine.path("work") + u"/big.sbp"_s;
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    QProcess program;
    // The modifier runs in the child between fork and exec, so it must be set before the start and
    // may make only calls that are allowed there. The limit then binds the program and not this
    // test.
    program.setChildProcessModifier([] {
        // Writing past the limit raises SIGXFSZ, which ends a process by default. An ignored
        // signal stays ignored across exec, so the program gets a failed write it can report
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 1 << 20 = 1048576 bytes, a third of the note. The limit
        // holds for each file, not for their sum, so small files can still be written.
        rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    // Started through start instead of run, because the QProcess has to carry the modifier.
    machine.start(program, {u"/id=SBP"_s, plan}, QString(), QString());
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"prompt prompt_notempspace"_s)) << errors.toStdString();
    // The blank behind the word keeps this to error lines; the lack of space must show up as a
    // prompt, after which the main window still opens.
    EXPECT_FALSE(errors.contains(u"error "_s)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"window frmMain"_s)) << errors.toStdString();
}

// A file where the temporary folder should be stands for a full or unwritable one: nothing can be made in it.
TEST(Startup, ATemporaryFolderWhereNothingCanBeMadeIsNamedAndTheStartEnds)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    // Has to be set before the run. A path below a plain file cannot be created by any user, root
    // included, whereas permission bits would not hold root back.
    machine.temporaryFolder = machine.path("work") + u"/plain"_s;
    QFile plain(machine.temporaryFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    const RunResult result = machine.run({u"/id=SBP"_s});
    const QString message =
        WXN8_App::appText(u"startup"_s, u"prerequisite_tempfolder"_s).replace(u"#folder#"_s, machine.temporaryFolder);
    // Makes sure the text has the #folder# placeholder and that it was filled in; otherwise the
    // search below could pass without the folder being named.
    ASSERT_TRUE(message.contains(machine.temporaryFolder));
    EXPECT_TRUE(result.contains(u"error "_s + message)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"window frmMain"_s)) << result.errors.toStdString();
    // These texts would mean that the failure surfaced somewhere later as a general one instead of
    // at the check of the folder.
    EXPECT_FALSE(result.contains(u"Invalid procedure call"_s)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"Reinstall"_s)) << result.errors.toStdString();
}

TEST(Startup, TwoEqualRecentFileEntriesDoNotStopThePlanOnTheCommandLine)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    const QString plan = planWithBlanks(machine);
    const QString other = machine.path("work") + u"/other.sbp"_s;
    QFile::copy(machine.sampleEdition() + u"/default.xml"_s, other);
    // Both entries hold the same path, a state in which a list keyed by path meets a duplicate.
    for (const char* name : {"MRU1", "MRU2"})
        common::RegAPI::SetValue(Hive::User,
                                 common::AppGlobal::SettingsKey(u"SBP"_s),
                                 QString::fromLatin1(name),
                                 plan,
                                 common::RegAPI::String);

    const RunResult result = machine.run({u"/id=SBP"_s, other});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"error"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"window frmMain"_s)) << result.errors.toStdString();
    // The plan just opened moves to the front and the two equal entries shrink to one: plan, plan
    // becomes other, plan, and no third entry is written.
    EXPECT_EQ(machine.value(Hive::User, u"MRU1"_s, u"SBP"_s), other);
    EXPECT_EQ(machine.value(Hive::User, u"MRU2"_s, u"SBP"_s), plan);
    EXPECT_EQ(machine.value(Hive::User, u"MRU3"_s, u"SBP"_s), u"<none>"_s);
}

// Started directly with an environment of its own making, since the variables that lead to a
// display have to be absent.
TEST(Startup, WithoutADisplayTheProgramSaysSoAndEnds)
{
    ShellMachine machine;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: a value such as offscreen would let Qt start without any
    // display and the message would never be due.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(u"TMPDIR"_s, machine.path("tmp"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(testsupport::built(u"WXN8_App/WXN8_App"_s), {u"/id=SBP"_s});
    ASSERT_TRUE(program.waitForFinished(60000));
    // Without a usable platform Qt itself aborts the process, which counts as a crash. A normal
    // exit with a nonzero code shows that the program noticed first.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QString message = WXN8_App::appText(u"startup"_s, u"nodisplay"_s);
    // Every string contains the empty one, so a missing text would make the next check pass for
    // nothing.
    ASSERT_FALSE(message.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(message));
}

// Folder names have the form wxn8-<process id>-<start time>. The test lays out one of an ended
// process, one of a running process, an unrelated folder and a link, then checks which survive a
// start.
TEST(Startup, TheFoldersThatEndedRunsLeftGoAndNoOthers)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    const QString tmp = machine.path("tmp");
    QProcess ended;
    ended.start(u"true"_s, QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    // Must be read while the QProcess still counts as running; once it has finished, processId
    // returns 0.
    const QString endedPid = QString::number(ended.processId());
    // Waiting also collects the ended child. Until then it would linger as a zombie whose id still
    // counts as taken.
    ended.waitForFinished();
    // Fills each folder alike, with a subfolder, a lock and a temporary file, so only its name can
    // decide its fate and removing it has to reach into the contents.
    const auto make = [&](const QString& name) -> QString {
        QDir().mkpath(tmp + u'/' + name + u"/res-abcdef"_s);
        QFile(tmp + u'/' + name + u"/.lock"_s).open(QIODevice::WriteOnly);
        QFile(tmp + u'/' + name + u"/wxnAbCdEf.tmp"_s).open(QIODevice::WriteOnly);
        return tmp + u'/' + name;
    };
    // No process has this id any more, so the made-up start time 4242 does not matter.
    const QString dead = make(u"wxn8-"_s + endedPid + u"-4242"_s);
    // This test's own process runs: its folder stays, whatever is in it.
    const QString live =
        make(u"wxn8-%1-%2"_s.arg(QCoreApplication::applicationPid())
                 .arg(platform::files::PrivateFolder::startTimeOf(QCoreApplication::applicationPid())));
    const QString elsewhere = make(u"elsewhere"_s);
    // The link has the name of an ended run but points to the unrelated folder. Following it
    // during the clearing would empty "elsewhere".
    const QString link = tmp + u"/wxn8-"_s + endedPid + u"-4343"_s;
    ASSERT_TRUE(QFile::link(elsewhere, link));

    const RunResult result = machine.run({u"/id=SBP"_s});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(live + u"/wxnAbCdEf.tmp"_s));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + u"/wxnAbCdEf.tmp"_s)) << "a link is not followed";
    // Qt's own run-time folder aside, only the three are left: the run removed its own folder as it ended.
    QStringList left;
    for (const QString& entry : machine.temporaryEntries()) {
        if (!entry.startsWith(u"runtime-"_s))
            left << entry;
    }
    // Both lists are sorted because the order of the link and the live folder depends on process
    // ids, which differ from run to run.
    left.sort();
    QStringList expected{u"elsewhere"_s, QFileInfo(link).fileName(), QFileInfo(live).fileName()};
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST(Startup, StoredValuesThatDoNotReadStopNoStart)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    // A recovery copy that is a pipe, places that are no numbers, a list naming one plan twice.
    const QString pipe = machine.path("work") + u"/recovery.sbp"_s;
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString key = common::AppGlobal::SettingsKey(u"SBP"_s);
    const QString plan = planWithBlanks(machine);
    const QList<QPair<QString, QString>> edition = {
        {u"AutoRecover"_s, pipe}, {u"MRU1"_s, plan}, {u"MRU2"_s, plan.toUpper()}, {u"Mode"_s, u"\u0001"_s}};
    for (const auto& [name, value] : edition)
        common::RegAPI::SetValue(Hive::User, key, name, value, common::RegAPI::String);
    // Two of these are words and 1e400 lies beyond the largest double, about 1.8e308, so none of
    // the three converts to a usable number.
    const QList<QPair<QString, QString>> product = {
        {u"Desktop.Left"_s, u"left"_s}, {u"Desktop.Width"_s, u"1e400"_s}, {u"AutoSaveInterval"_s, u"soon"_s}};
    for (const auto& [name, value] : product)
        common::RegAPI::SetValue(Hive::User, common::AppGlobal::ProductKey(), name, value, common::RegAPI::String);

    // The answer "yes" accepts the recovery, which leads the program on to the pipe; it is refused
    // as no plan file and the start dialog follows.
    const RunResult result = machine.run({u"/id=SBP"_s}, u"yes"_s);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt autorecover"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"prompt prompt_notaplanfile"_s)) << result.errors.toStdString();
    EXPECT_TRUE(result.contains(u"StartApp SBP choice"_s)) << result.errors.toStdString();
    EXPECT_FALSE(result.contains(u"error"_s)) << result.errors.toStdString();
}

namespace {

struct UnreadableCase
{
    const char* name;
    const char* file;
    // When true, the plan is the only argument and no id is given, so the edition has to be found
    // another way before its broken file is met.
    bool withPlan;
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}

// An edition file that is no XML (an update that replaced it, a damaged disk), the start given the edition or a plan.
const UnreadableCase kUnreadableCases[] = {
    {"DescriptionOpeningAPlan", "appdata.xml", true},
    {"DescriptionOfTheEdition", "appdata.xml", false},
    {"ProgramTexts", "application.xml", false},
    {"OutlineRules", "outline.xml", false},
};

class UnreadableEditionFile : public ::testing::TestWithParam<UnreadableCase>
{
};

} // namespace

TEST_P(UnreadableEditionFile, IsNamedWhenTheStartEnds)
{
    const UnreadableCase& c = GetParam();
    ShellMachine machine;
    // Works on a copy, since the test overwrites one of the edition's files.
    const QString folder = machine.copyFirstRunEdition(u"FRE"_s, {});
    machine.registerEdition(u"FRE"_s, folder);
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    const QString broken = folder + u'/' + QString::fromLatin1(c.file);
    QFile file(broken);
    // Truncate removes the old content, leaving one line of plain text that no XML parser accepts.
    // The file exists and can be opened, so only parsing it can fail.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Edition content v2\n");
    file.close();

    const RunResult result = machine.run({c.withPlan ? planWithBlanks(machine) : u"/id=FRE"_s});

    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    // The message must carry the full path of the damaged file, not just say that the start
    // failed.
    EXPECT_TRUE(result.contains(u"error The edition cannot start: its file %1 cannot be read."_s.arg(broken)))
        << result.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableEditionFile, ::testing::ValuesIn(kUnreadableCases), testsupport::CaseName{});

// Three runs share one machine, and AutoRecover is stored once, before the first. The last run
// therefore also shows that neither opening another plan nor refusing the recovery drops the
// stored path.
TEST(Startup, APlanOnTheCommandLineSkipsRecoveryAndTheStartDialog)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    // No file is made at this path, so accepting the recovery leads to an attempt to open it that
    // cannot succeed.
    common::RegAPI::SetValue(Hive::User,
                             common::AppGlobal::SettingsKey(u"SBP"_s),
                             u"AutoRecover"_s,
                             QString(machine.path("work") + u"/backup.sbp"_s),
                             common::RegAPI::String);

    // The answer "yes" would accept a recovery if it were offered, so the missing prompt is not
    // the result of a refusal.
    const RunResult withPlan = machine.run({u"/id=SBP"_s, planWithBlanks(machine)}, u"yes"_s);
    EXPECT_TRUE(withPlan.contains(u"OpenPlan"_s));
    EXPECT_FALSE(withPlan.contains(u"prompt autorecover"_s));
    EXPECT_FALSE(withPlan.contains(u"StartApp"_s));

    const RunResult refused = machine.run({u"/id=SBP"_s}, u"no"_s);
    EXPECT_TRUE(refused.contains(u"prompt autorecover"_s));
    EXPECT_FALSE(refused.contains(u"OpenPlan"_s));
    EXPECT_TRUE(refused.contains(u"StartApp SBP choice"_s));

    // The copy is missing, so the start dialog follows.
    const RunResult accepted = machine.run({u"/id=SBP"_s}, u"yes"_s);
    EXPECT_TRUE(accepted.contains(u"OpenPlan " + machine.path("work") + u"/backup.sbp"_s));
    EXPECT_TRUE(accepted.contains(u"StartApp SBP choice"_s));
}

// ---- first run ----

struct FirstRunCase
{
    const char* name;
    const char* edition;
    QStringList presets; // name=value per-machine values before the launch
    const char* answers;
    // An empty list is a check of its own: no prompt may appear apart from the start dialog.
    QStringList prompts;
    const char* webUpdate;
    const char* fmk;
    bool updateManagerStarted;
    // Each entry has to occur in the log; an empty list leaves the log unchecked.
    QStringList logLines;
};

void PrintTo(const FirstRunCase& c, std::ostream* os)
{
    *os << c.name;
}

// Stored -1 means yes and 0 means no, while the form's traces write 1 and 0. With WebUpdate=0 the
// form opens with "01"; the answer "ok:01" confirms that, so WebUpdate stays 0, FMK becomes -1 and
// the update manager is not started.
const FirstRunCase kFirstRunCases[] = {
    {"ProgrammeEditionOk",
     "FRE",
     {},
     "ok",
     {"prompt frmFMK", "frmFMK preset 11"},
     "-1",
     "-1",
     true,
     {"FMK.Load", "FMK.UnLoad\t-1", "FMK.EnableAutoUpdate\t-1", "FMK.EnableFMK\t-1"}},
    {"ProgrammeEditionPresetFromWebUpdate",
     "FRE",
     {"WebUpdate=0"},
     "ok:01",
     {"frmFMK preset 01"},
     "0",
     "-1",
     false,
     {"FMK.EnableAutoUpdate\t0", "FMK.EnableFMK\t-1"}},
    {"ProgrammeEditionCloseBoxStoresZero",
     "FRE",
     {},
     "close",
     {"prompt frmFMK"},
     "0",
     "0",
     false,
     {"FMK.UnLoad\t0", "FMK.EnableAutoUpdate\t0", "FMK.EnableFMK\t0"}},
    {"ProgrammeEditionAfterOkAsksNothing",
     "FRE",
     {"FMK=-1", "WebUpdate=-1", "RanOnce=-1"},
     "",
     {},
     "-1",
     "-1",
     true,
     {}},
    {"OtherEditionNo",
     "SBP",
     {},
     "no",
     {"prompt prompt_autoupdate", "prompt prompt_noautoupdate"},
     "0",
     "<none>",
     false,
     {}},
    {"OtherEditionYes", "SBP", {}, "yes", {"prompt prompt_autoupdate"}, "-1", "<none>", true, {}},
    {"OtherEditionRanOnceAsksNothing", "SBP", {"RanOnce=-1", "WebUpdate=0"}, "", {}, "0", "<none>", false, {}},
};

class FirstRun : public ::testing::TestWithParam<FirstRunCase>
{
};

TEST_P(FirstRun, AsksStoresAndStartsAsTheEditionSays)
{
    const FirstRunCase& c = GetParam();
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.registerEdition(u"FRE"_s, machine.firstRunEdition());
    // Installed in every case; without it a manager that was not started would prove nothing about
    // the stored choice.
    machine.installUpdateManager();
    // "WebUpdate=0" splits at the first equals sign into the name WebUpdate and the value 0. The
    // second call takes everything behind that sign.
    for (const QString& preset : c.presets)
        machine.setMachine(preset.section(u'=', 0, 0), preset.section(u'=', 1));

    const RunResult result = machine.run({u"/id="_s + QString::fromUtf8(c.edition)}, QString::fromUtf8(c.answers));

    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (const QString& prompt : c.prompts)
        EXPECT_TRUE(result.contains(prompt)) << prompt.toStdString() << "\n" << result.errors.toStdString();
    if (c.prompts.isEmpty()) {
        // Only the start dialog that follows the launch is shown.
        QString others = result.errors;
        // The start dialog writes a prompt line too, so its text is taken out before looking for
        // any other.
        others.remove(u"prompt frmNew"_s);
        EXPECT_FALSE(others.contains(u"prompt "_s)) << result.errors.toStdString();
    }
    EXPECT_EQ(machine.value(Hive::Machine, u"WebUpdate"_s), QString::fromUtf8(c.webUpdate));
    EXPECT_EQ(machine.value(Hive::Machine, u"FMK"_s), QString::fromUtf8(c.fmk));
    // Holds in every case, whether RanOnce was preset or set by this run, so the questions are not
    // asked again next time.
    EXPECT_EQ(machine.value(Hive::Machine, u"RanOnce"_s), "-1");
    // Nothing follows the colon: after a plain launch the manager is started without arguments,
    // unlike the hand-over of a queued update.
    EXPECT_EQ(machine.updateManagerStarts(c.updateManagerStarted), c.updateManagerStarted ? "started:" : "");
    const QString log = machine.logLines();
    for (const QString& line : c.logLines)
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << log.toStdString();
    EXPECT_TRUE(result.contains(u"StartApp "_s + QString::fromUtf8(c.edition)));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRun, ::testing::ValuesIn(kFirstRunCases), testsupport::CaseName{});

TEST(FirstRun, OnlyTheProgrammeEditionLogs)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.run({u"/id=SBP"_s});
    EXPECT_TRUE(machine.logLines().isEmpty()) << machine.logLines().toStdString();
}

// ---- pending update ----

struct UpdateCase
{
    const char* name;
    bool managerInstalled;
    const char* answers;
    bool askedToInstall;
    bool handedOver;
};

void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

const UpdateCase kUpdateCases[] = {
    {"YesHandsOverToTheUpdateManager", true, "yes", true, true},
    {"NoGoesOn", true, "no", true, false},
    {"WithoutTheUpdateManagerNothingIsAsked", false, "yes", false, false},
};

class PendingUpdate : public ::testing::TestWithParam<UpdateCase>
{
};

// Whatever the answer, the queue file must keep its place and content, because carrying it out is
// left to the update manager.
TEST_P(PendingUpdate, NeverRunsOrMovesTheQueuedBatch)
{
    const UpdateCase& c = GetParam();
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    if (c.managerInstalled)
        machine.installUpdateManager();
    QDir().mkpath(machine.updatesFolder());
    const QString batch = machine.updatesFolder() + u"/InstallUpdates.queue"_s;
    QFile file(batch);
    file.open(QIODevice::WriteOnly);
    file.write("echo queued\n");
    file.close();

    const RunResult result = machine.run({u"/id=SBP"_s}, QString::fromUtf8(c.answers));

    EXPECT_EQ(result.exitCode, 0);
    // Compared as two truth values, so a prompt that should not appear fails just as a missing one
    // does.
    EXPECT_EQ(result.contains(u"prompt prompt_installupdate"_s), c.askedToInstall) << result.errors.toStdString();
    // The manager is told which process to wait for: this program's.
    EXPECT_EQ(machine.updateManagerStarts(c.handedOver),
              c.handedOver ? u"started:/installupdates /id=SBP /pid="_s + QString::number(result.pid) : QString());
    EXPECT_EQ(result.contains(u"StartApp"_s), !c.handedOver);
    QFile kept(batch);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "echo queued\n");
    EXPECT_FALSE(QFileInfo::exists(machine.updatesFolder() + u"/InstallUpdates_InProgress.bat"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, PendingUpdate, ::testing::ValuesIn(kUpdateCases), testsupport::CaseName{});

// ---- template package ----

// A package of the first-run edition under another id, as the template export writes it.
QString makePackage(const ShellMachine& machine)
{
    // Packages carry the description format 4.
    const QString folder = machine.copyFirstRunEdition(u"package-source"_s,
                                                       {{u"id=\"FRE\""_s, u"id=\"PKG\""_s},
                                                        {u"<editionid>FRE<"_s, u"<editionid>PKG<"_s},
                                                        {u"<version>2.00<"_s, u"<version>4.00<"_s}});

    WXN8_Template::Template source;
    // An EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_TRUE(source.Init(u"PKG"_s, folder));
    const QString package = machine.path("work") + u"/edition package.pdt"_s;
    source.Export(package);
    return package;
}

// Installs the same package three times on one machine: fresh, refused and replaced. The later
// runs depend on the edition that the first one left installed.
TEST(TemplatePackage, InstallsRegistersAndStartsWithNewPlanChosen)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString package = makePackage(machine);

    const RunResult first = machine.run({package}, u"ok"_s);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    // The word "new" sets this start apart from the usual "choice": after an installation the
    // start dialog comes up with a new plan selected.
    EXPECT_TRUE(first.contains(u"StartApp PKG new"_s)) << first.errors.toStdString();
    const QString installed = machine.path("common") + u"/Quendral Software/8.0/PKG"_s;
    EXPECT_TRUE(QFileInfo::exists(installed + u"/appdata.xml"_s));
    QString registered;
    common::RegAPI::QueryValue(Hive::Machine, common::AppGlobal::SettingsKey(u"PKG"_s), QString(), registered);
    // Canonical paths make a trailing slash or a link irrelevant. They are empty for a folder that
    // does not exist, so the check of appdata.xml above is needed to give this one meaning.
    EXPECT_EQ(QDir(registered).canonicalPath(), QDir(installed).canonicalPath());

    const RunResult refused = machine.run({package}, u"no"_s);
    EXPECT_TRUE(refused.contains(u"prompt prompt_overwritetemplate"_s)) << refused.errors.toStdString();
    EXPECT_EQ(refused.exitCode, 1);
    // Refusing ends the program with code 1 instead of starting the edition already installed,
    // which stays in place.
    EXPECT_FALSE(refused.contains(u"StartApp"_s));
    EXPECT_TRUE(QFileInfo::exists(installed + u"/appdata.xml"_s));

    const RunResult replaced = machine.run({package}, u"yes"_s);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.errors.toStdString();
    EXPECT_TRUE(replaced.contains(u"StartApp PKG new"_s));
}

TEST(TemplatePackage, APackageOfAnOlderFormatSaysSo)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString package = makePackage(machine);
    QFile file(package);
    file.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Turns the 4.00 that makePackage wrote back into 2.00, so the format is all that differs from
    // a package that installs.
    text.replace(u"<version>4.00<"_s, u"<version>2.00<"_s);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
    file.close();

    const RunResult result = machine.run({package}, u"ok"_s);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.contains(u"error This template was made for"_s)) << result.errors.toStdString();
    // The refusal has to come before the registration, or the settings would name an edition that
    // was never installed.
    EXPECT_FALSE(common::RegAPI::KeyExists(Hive::Machine, common::AppGlobal::SettingsKey(u"PKG"_s)));
}

} // namespace
