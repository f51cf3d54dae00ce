/*
 * These tests run the real program as a child process on a temporary machine and check how it
 * ends: by a signal while idle, busy or importing, or by itself after a scripted run. Each test
 * registers the edition, copies a plan into the work folder and starts the program with scripted
 * actions. The signal tests then wait for a sign of progress, on standard error or in the plan's
 * file time, before they signal, so the signal lands in the intended state. The outcome is read
 * from the exit status, the collected error output, the files and the user settings.
 */
#include "ShellMachine.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>

#include <csignal>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

// One signal to send, with the name that becomes the last part of the test's name; GoogleTest
// accepts only letters, digits and underscores there.
struct SignalCase
{
    const char* name;
    int signal;
};

class SessionEndSignal : public ::testing::TestWithParam<SignalCase>
{
};

/** Waits until the program has written `text` to standard error; what it wrote so far. */
QString waitFor(QProcess& program, const QString& text, QString& written)
{
    // At most 600 rounds of up to 100 ms, so about a minute. The wait's result is ignored because
    // it watches the read channel, standard output by default, while standard error is fetched in
    // every round. The search runs over all text collected so far, so a text split between two
    // reads is still found.
    for (int i = 0; i < 600 && !written.contains(text); ++i) {
        program.waitForReadyRead(100);
        written += QString::fromUtf8(program.readAllStandardError());
    }
    // The same text stays in `written`, to which the callers append what the program writes while
    // ending.
    return written;
}

/** A copy of the sample edition in the machine's folder, with a received component of `topics` new topics. */
QString editionWithComponent(const ShellMachine& machine, int topics)
{
    const QString edition = machine.path("edition");
    const QDir source(machine.sampleEdition());
    QDirIterator it(source.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = edition + u'/' + source.relativeFilePath(from);
        // QFile::copy creates no folders, so the target's folder must exist first.
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
    QFile component(edition + u"/Import/received.xml"_s);
    QDir().mkpath(QFileInfo(component).path());
    if (!component.open(QIODevice::WriteOnly))
        return QString();
    component.write("<importitems EditionID=\"SBP8\" Version=\"8\">");
    for (int i = 0; i < topics; ++i) {
        // The number is padded to 31 digits behind a 7, giving distinct ids of 32 characters:
        // topic 12 becomes 7, then 29 zeros, then 12.
        const QString id = u"7%1"_s.arg(i, 31, 10, QLatin1Char('0'));
        // The first arg fills both places of the id, the second both places of the topic's number.
        component.write(u"<importitem sourceid=\"%1\" addasnew=\"-1\" allowmap=\"0\" allowadd=\"-1\" import=\"-1\" "
                        u"nodetype=\"12\"><planitem id=\"%1\"><title><![CDATA[Received topic %2]]></title><text>"
                        u"<![CDATA[<P>Paragraph of topic %2.</P>]]></text></planitem></importitem>"_s.arg(id)
                            .arg(i)
                            .toUtf8());
    }
    component.write("<editions><edition id=\"SBP\"/></editions></importitems>");
    return edition;
}

} // namespace

TEST_P(SessionEndSignal, EndsTheProgramAsACloseDoesAndKeepsARecoveryCopyForTheNextStart)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    // The plan lies in the machine's work folder, so the edition's own default plan is not
    // touched.
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    QFile original(plan);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    // Started as a user starts it: the main window shows and the program waits for the user.
    QProcess program;
    machine.start(program,
                  {u"/id=SBP"_s, plan},
                  QString(),
                  u"<actions><a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\"Changed Bakery\"/>"
                  u"</actions>"_s,
                  true);
    QString written;
    // The signal must not come before the title is changed, or there would be no change for a
    // recovery copy to hold.
    ASSERT_TRUE(waitFor(program, u"actions done"_s, written).contains(u"actions done"_s)) << written.toStdString();
    ::kill(pid_t(program.processId()), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(60000));
    written += QString::fromUtf8(program.readAllStandardError());

    // QProcess reports CrashExit for a process that a signal killed, so NormalExit shows that the
    // program handled the signal and returned by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << written.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << written.toStdString();
    QFile unchanged(plan);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), before) << "nothing is saved without the user";
    const QString recovery = machine.value(Hive::User, u"AutoRecover"_s, u"SBP"_s);
    QFile copy(recovery);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << recovery.toStdString() << "\n" << written.toStdString();
    EXPECT_TRUE(copy.readAll().contains("Changed Bakery"));
    EXPECT_TRUE(machine.temporaryEntries().filter(u"wxn8-"_s).isEmpty())
        << machine.temporaryEntries().join(u' ').toStdString();

    // The same machine keeps the user settings, so this start finds the entry left by the first
    // run. It names no plan, and "no" is the scripted answer to the prompt.
    const RunResult next = machine.run({u"/id=SBP"_s}, u"no"_s);
    EXPECT_TRUE(next.contains(u"prompt autorecover"_s)) << next.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals,
                         SessionEndSignal,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM}, SignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionEnd, ASecondSignalEndsAProgramThatIsBusyAtOnce)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);

    // A script that saves for a long time: the first signal only asks the program to end when it can.
    QProcess program;
    machine.start(program,
                  {u"/id=SBP"_s, plan},
                  QString(),
                  u"<actions><a type=\"script\"><![CDATA[For i = 1 To 100000\nApplication.SavePlan \"\", True\nNext]]>"
                  u"</a></actions>"_s);
    ASSERT_TRUE(program.waitForStarted());
    // A later file time shows that the script is saving; the loop below waits up to 1500 times 20
    // ms, 30 seconds, for it.
    const QDateTime written = QFileInfo(plan).lastModified();
    for (int i = 0; i < 1500 && QFileInfo(plan).lastModified() == written; ++i)
        QThread::msleep(20);
    ::kill(pid_t(program.processId()), SIGTERM);
    // Still running a second after the first signal: the script keeps the program busy.
    EXPECT_FALSE(program.waitForFinished(1000));
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    // Here the death by signal is the expected result, unlike in the other signal tests.
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
}

TEST(ProgramEnd, EndsCleanlyAfterATopicWithAPictureWasShownAndThePlanPrintedToPdfAndSaved)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.copySamplePlan(u"pictures.sbp"_s);

    // The topic shown first holds a picture of the plan's own.
    const QString topic = u"10000000000000000000000000000110"_s;
    const QString blob = u"0F0E0D0C0B0A09080706050403020100"_s;
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype item = xml.indexOf(u"<topicitem id=\""_s + topic);
    ASSERT_GE(item, 0);
    const QString emptyText = u"<text><![CDATA[]]></text>"_s;
    // Searched from the topic's start, so that an empty text of an earlier topic is not taken.
    const qsizetype text = xml.indexOf(emptyText, item);
    ASSERT_GE(text, 0);
    xml.replace(
        text,
        emptyText.size(),
        u"<text><![CDATA[<P>Fresh bread every morning. <IMG id=\"WXN://%1\" src=\"%1.png\"></P>]]></text>"_s.arg(blob));
    const QString deleted = u"<deleted>False</deleted>"_s;
    // Searched only after the replacement, because the longer text moves everything behind it.
    const qsizetype end = xml.indexOf(deleted, text);
    ASSERT_GE(end, 0);
    xml.insert(end + deleted.size(),
               u"<blobs><blobitem id=\"%1\"><extension>png</extension><data "
               u"xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"
               u"iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAEElEQVR4nGM4IacBQQxwFgBDHAZVhuWbagAAAABJRU5ErkJggg=="
               u"</data></blobitem></blobs>"_s.arg(blob));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();

    const QString pdf = machine.path("work") + u"/plan.pdf"_s;
    // The actions show the topic, print to the PDF, change the title and save, in that order. The
    // title found in the file afterwards proves that the save came through after the printing.
    const RunResult run =
        machine.run({u"/id=SBP"_s, plan},
                    QString(),
                    u"<actions><a type=\"showitem\" id=\"%1\"/>"
                    u"<a type=\"script\"><![CDATA[Set job = Application.PrintObject\n"
                    u"job.Go Application.Document.Plandata.Outline.Nodes, 6, \"%2\"\n"
                    u"Set Application.PrintObject = Nothing]]></a>"
                    u"<a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\"Pictures Bakery\"/>"
                    u"<a type=\"script\"><![CDATA[Application.SavePlan \"\", True]]></a></actions>"_s.arg(topic, pdf));

    EXPECT_EQ(run.exitCode, 0) << "a crash reads -1: " << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"actions done"_s)) << run.errors.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    QFile saved(plan);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("Pictures Bakery"));
    EXPECT_TRUE(bytes.contains(blob.toLatin1())) << "the picture stays in the saved plan";
}

TEST(SessionEnd, ASignalDuringTheImportOfAReceivedComponentStopsTheReadAndEndsTheProgramAsACloseDoes)
{
    ShellMachine machine;
    machine.registerSampleEdition();
    const QString edition = editionWithComponent(machine, 3000);
    ASSERT_FALSE(edition.isEmpty());
    // Replaces the folder registered for SBP just before, while the other settings of
    // registerSampleEdition stay in force.
    machine.registerEdition(u"SBP"_s, edition);
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    QFile original(plan);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    QProcess program;
    machine.start(program,
                  {u"/id=SBP"_s, plan},
                  QString(),
                  u"<actions><a type=\"script\"><![CDATA[Application.DoImport "
                  u"Application.Template.ResourceDom(\"Import/received.xml\")]]></a></actions>"_s,
                  true);
    QString written;
    // The import must have begun before the signal is sent, since the test is about stopping it
    // midway.
    ASSERT_TRUE(waitFor(program, u"DoImport"_s, written).contains(u"DoImport"_s)) << written.toStdString();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000)) << "one signal ends the program";
    written += QString::fromUtf8(program.readAllStandardError());

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << written.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << written.toStdString();
    EXPECT_TRUE(written.contains(u"SessionEnd"_s)) << written.toStdString();
    EXPECT_TRUE(written.contains(u"Import.Error The import was canceled."_s))
        << "the read was stopped: " << written.toStdString();
    EXPECT_FALSE(written.contains(u"prompt "_s)) << "an ending program asks nothing: " << written.toStdString();
    QFile unchanged(plan);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), before);
    // The read stopped before anything reached the plan: nothing changed, so no recovery copy either.
    const QString recovery = machine.value(Hive::User, u"AutoRecover"_s, u"SBP"_s);
    QFile copy(recovery);
    // Passes when there is no entry, when its file can't be opened, or when the copy holds none of
    // the received topics.
    EXPECT_FALSE(!recovery.isEmpty() && copy.open(QIODevice::ReadOnly) && copy.readAll().contains("Received topic"))
        << recovery.toStdString();
}
