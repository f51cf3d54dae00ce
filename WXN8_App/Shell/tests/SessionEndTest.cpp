#include "ShellMachine.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>

#include <csignal>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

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
    for (int i = 0; i < 600 && !written.contains(text); ++i) {
        program.waitForReadyRead(100);
        written += QString::fromUtf8(program.readAllStandardError());
    }
    return written;
}

} // namespace

TEST_P(SessionEndSignal, EndsTheProgramAsACloseDoesAndKeepsARecoveryCopyForTheNextStart)
{
    ShellMachine machine;
    machine.registerSampleEdition();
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
    ASSERT_TRUE(waitFor(program, u"actions done"_s, written).contains(u"actions done"_s)) << written.toStdString();
    ::kill(pid_t(program.processId()), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(60000));
    written += QString::fromUtf8(program.readAllStandardError());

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
    const QDateTime written = QFileInfo(plan).lastModified();
    for (int i = 0; i < 1500 && QFileInfo(plan).lastModified() == written; ++i)
        QThread::msleep(20);
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_FALSE(program.waitForFinished(1000));
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
}
