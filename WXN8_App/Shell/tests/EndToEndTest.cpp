#include "ShellMachine.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>

#include <cstdio>
#include <random>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

// What the plan probe says of a plan file.
QString probe(const QString& plan)
{
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"open"_s, plan});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The plan's settings as the plan probe lists them.
QString settings(const QString& plan)
{
    QProcess tool;
    tool.start(testsupport::built(u"WXN8_PlanData/tests/tools/plantool/plantool"_s), {u"settings"_s, plan});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString saveActions(const QString& title, const QString& statements)
{
    return u"<actions><a type=\"updatesetting\" datatype=\"8\" id=\"PlanTitle\" value=\""_s + title +
           u"\"/><a type=\"script\"><![CDATA["_s + statements + u"]]></a></actions>"_s;
}

TEST(EndToEnd, ANewPlanIsSavedSurvivesAKillDuringASaveAndIsOfferedBackAfterwards)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    machine.setMachine(u"FMK"_s, u"0"_s);
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;

    // A new plan from the start dialog, changed and saved under a name.
    const RunResult first =
        machine.run({u"/id=SBP"_s},
                    u"new"_s,
                    saveActions(u"Harbour Bakery"_s, u"Application.SavePlan \""_s + plan + u"\", True"_s));
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.contains(u"prompt frmNew"_s)) << first.errors.toStdString();
    EXPECT_FALSE(first.contains(u"DoAction error"_s)) << first.errors.toStdString();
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
    EXPECT_TRUE(settings(plan).contains(u"Harbour Bakery Ltd"_s)) << settings(plan).toStdString();

    // Saved again and again, and killed while it saves: the plan file stays whole.
    QProcess saving;
    machine.start(
        saving,
        {u"/id=SBP"_s, plan},
        QString(),
        saveActions(u"Harbour Bakery and Cafe"_s, u"For i = 1 To 100000\nApplication.SavePlan \"\", True\nNext"_s));
    ASSERT_TRUE(saving.waitForStarted());
    const QDateTime written = QFileInfo(plan).lastModified();
    for (int i = 0; i < 1500 && QFileInfo(plan).lastModified() == written; ++i)
        QThread::msleep(20);
    ASSERT_NE(QFileInfo(plan).lastModified(), written) << "no save happened";
    QThread::msleep(150);
    saving.kill();
    saving.waitForFinished();
    EXPECT_TRUE(probe(plan).contains(u"OpenPlan=True"_s)) << probe(plan).toStdString();

    // The next start offers the copy the killed program left.
    EXPECT_NE(machine.value(Hive::User, u"AutoRecover"_s, u"SBP"_s), u"<none>"_s);
    const RunResult restart = machine.run({u"/id=SBP"_s}, u"no"_s);
    EXPECT_TRUE(restart.contains(u"prompt autorecover"_s)) << restart.errors.toStdString();
}

TEST(EndToEnd, SavesKilledAtRandomMomentsLeaveOnlyThePlanAndItsWorkbookOnceThePlanIsOpenedAgain)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    machine.setMachine(u"FMK"_s, u"0"_s);
    const QString work = machine.path("work");
    const QString plan = work + u"/myplan.sbp"_s;
    QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList pair{u"myplan.sbp"_s, u"myplan.xlsx"_s};
    const auto folder = [&] { return QDir(work).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); };

    // Saved again and again and killed at a random moment, until a kill has left temporaries behind.
    std::mt19937 random(80);
    QStringList leftovers;
    for (int round = 0; round < 8 && leftovers.isEmpty(); ++round) {
        QProcess saving;
        machine.start(saving,
                      {u"/id=SBP"_s, plan},
                      QString(),
                      saveActions(u"Harbour Bakery %1"_s.arg(round),
                                  u"For i = 1 To 100000\nApplication.SavePlan \"\", True\nNext"_s));
        ASSERT_TRUE(saving.waitForStarted());
        const QDateTime written = QFileInfo(plan).lastModified();
        for (int i = 0; i < 1500 && QFileInfo(plan).lastModified() == written; ++i)
            QThread::msleep(20);
        QThread::msleep(std::uniform_int_distribution<int>(0, 200)(random));
        saving.kill();
        saving.waitForFinished();
        leftovers = folder();
        for (const QString& name : pair)
            leftovers.removeAll(name);
    }
    std::printf("temporaries left by the killed saves: %s\n", qPrintable(leftovers.join(u' ')));

    // The next open of the plan removes them, and the private folders of the killed runs go at its start.
    const RunResult next = machine.run({u"/id=SBP"_s, plan});
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
    EXPECT_EQ(folder(), pair);
    EXPECT_TRUE(probe(plan).contains(u"OpenPlan=True"_s)) << probe(plan).toStdString();
    EXPECT_TRUE(machine.temporaryEntries().filter(u"wxn8-"_s).isEmpty())
        << machine.temporaryEntries().join(u' ').toStdString();
}

} // namespace
