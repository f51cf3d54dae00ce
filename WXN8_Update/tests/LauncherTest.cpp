/*
 * Checks how a launcher decides, from what the machine settings record, whether the main program
 * may start and with which arguments. The in-process tests write the program's path and version
 * through an UpdateMachine and then call LaunchPlan::make, which is handed no machine and finds
 * those records itself, so they have to be set before the call. Two tests run the sample edition's
 * launcher as a process instead and look at its exit code, its error output and the user settings.
 * The last test covers the reading and comparing of versions on its own.
 */
#include "UpdateMachine.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "WXN8_Update/Engine/Versions.h"
#include "WXN8_Update/Launcher/LaunchPlan.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

using namespace Qt::StringLiterals;
using updatetest::Hive;
using updatetest::UpdateMachine;
using WXN8_Update::LaunchPlan;

namespace {

struct VersionCase
{
    const char* name;
    // An empty text stands for a version that is not recorded at all: the test then leaves the
    // setting unwritten instead of writing a blank.
    const char* recorded;
    bool starts;
};

// The launcher of these cases needs at least 8.1.
const VersionCase kVersionCases[] = {
    {"EightOne", "8.1", true},
    {"EightTwo", "8.2", true},
    {"EightTen", "8.10", true},
    {"Ten", "10.0", true},
    {"ThreeParts", "8.1.0", true},
    {"EightZero", "8.0", false},
    {"EightZeroNine", "8.0.9", false},
    {"Missing", "", false},
    {"NotANumber", "8.x", false},
    {"Injected", "9 & x", false},
};

class LauncherVersion : public ::testing::TestWithParam<VersionCase>
{
};

// Makes a file in the machine's work folder that passes for a program. The owner's execute bit has
// to be added, as a newly created file has none. The name is used as given, so that a test can ask
// for a wrong one.
QString makeProgram(const UpdateMachine& machine, const QString& name)
{
    const QString program = machine.path("work") + u'/' + name;
    QFile file(program);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return program;
}

} // namespace

// Parts are compared from the left: against 8.1, 10.0 starts because 10 is more than 8, although
// as text "10.0" sorts before "8.1"; 8.0.9 is refused at its second part, 0 against 1, whatever
// follows. A missing or unreadable version counts as too old as well, so "9 & x" does not start on
// the strength of its leading 9.
TEST_P(LauncherVersion, StartsTheProgramOnlyFromTheLeastVersionOnComparedAsNumbers)
{
    const VersionCase& c = GetParam();
    UpdateMachine machine;
    machine.setProgramPath(u"WXN8_App"_s, makeProgram(machine, u"WXN8_App"_s));
    if (*c.recorded)
        machine.setMachine(u"Version"_s, QString::fromUtf8(c.recorded));

    const LaunchPlan plan = LaunchPlan::make(u"SBP"_s, {}, u"8.1"_s);

    EXPECT_EQ(plan.outcome, c.starts ? LaunchPlan::Outcome::Start : LaunchPlan::Outcome::TooOld);
    EXPECT_EQ(plan.messageId(), c.starts ? u""_s : u"tooold"_s);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, LauncherVersion, ::testing::ValuesIn(kVersionCases), testsupport::CaseName{});

TEST(Launcher, RefusesAProgramPathThatIsMissingOrNamesAnotherFile)
{
    UpdateMachine machine;
    // The version is new enough here, so the path alone can cause the refusal. At first no path is
    // recorded; then come an executable whose name differs in case, one with an extension, a file
    // that was not made, and a folder.
    machine.setMachine(u"Version"_s, u"8.1"_s);
    EXPECT_EQ(LaunchPlan::make(u"SBP"_s, {}, u"8.1"_s).outcome, LaunchPlan::Outcome::NotInstalled);

    for (const QString& path : QStringList{makeProgram(machine, u"wxn8_app"_s),
                                           makeProgram(machine, u"WXN8_App.sh"_s),
                                           machine.path("work") + u"/WXN8_App"_s,
                                           machine.path("work")}) {
        machine.setProgramPath(u"WXN8_App"_s, path);
        const LaunchPlan plan = LaunchPlan::make(u"SBP"_s, {}, u"8.1"_s);
        EXPECT_EQ(plan.outcome, LaunchPlan::Outcome::NotInstalled) << path.toStdString();
        EXPECT_EQ(plan.messageId(), u"notinstalled"_s);
    }
}

TEST(Launcher, PassesTheEditionThenItsOwnArgumentsUnchanged)
{
    UpdateMachine machine;
    const QString program = makeProgram(machine, u"WXN8_App"_s);
    machine.setProgramPath(u"WXN8_App"_s, program);
    machine.setMachine(u"Version"_s, u"8.1"_s);

    EXPECT_EQ(LaunchPlan::make(u"SBP"_s, {}, u"8.1"_s).arguments, QStringList{u"/id=SBP"_s});
    // The quotes are part of the argument and have to arrive with it.
    const QStringList own{u"\"my plan.sbp\""_s, u"/afterupdate"_s};
    const LaunchPlan plan = LaunchPlan::make(u"SBP"_s, own, u"8.1"_s);
    EXPECT_EQ(plan.program, program);
    EXPECT_EQ(plan.arguments, QStringList({u"/id=SBP"_s, u"\"my plan.sbp\""_s, u"/afterupdate"_s}));
}

// The staged edition's own launcher starts the real program on its edition, which stamps the edition's last use.
TEST(Launcher, TheEditionsLauncherStartsTheProgramOnItsEdition)
{
    UpdateMachine machine;
    machine.registerEdition(u"SBP"_s, UpdateMachine::sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    machine.setMachine(u"Version"_s, QStringLiteral(WXN8_VERSION));
    machine.setProgramPath(u"WXN8_App"_s, UpdateMachine::mainProgram());

    const auto result = machine.run(UpdateMachine::sampleEdition() + u"/Launcher"_s, {});

    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(u"StartApp SBP"_s)) << result.errors.toStdString();
    bool number = false;
    machine.value(Hive::User, u"LastUse"_s, u"SBP"_s).toDouble(&number);
    EXPECT_TRUE(number);
}

TEST(Launcher, AnOlderProgramGetsTheMessageBoxAndNothingStarts)
{
    UpdateMachine machine;
    machine.registerEdition(u"SBP"_s, UpdateMachine::sampleEdition());
    machine.setMachine(u"Version"_s, u"7.9"_s);
    machine.setProgramPath(u"WXN8_App"_s, UpdateMachine::mainProgram());

    const auto result = machine.run(UpdateMachine::sampleEdition() + u"/Launcher"_s, {u"/afterupdate"_s});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(u"An newer version"_s)) << result.errors.toStdString();
    EXPECT_EQ(machine.value(Hive::User, u"LastUse"_s), u"<none>"_s);
    const QImage picture(machine.path("pictures") + u"/Launcher.png"_s);
    EXPECT_FALSE(picture.isNull());
    picture.save(testsupport::built(u"WXN8_Update/tests/Launcher.png"_s));
}

TEST(Versions, ReadOnlyDotSeparatedWholeNumbers)
{
    for (const char* text : {"1", "8.0.2", "2.00", "10.20.30.40"})
        EXPECT_TRUE(WXN8_Update::Versions::isVersion(QString::fromUtf8(text))) << text;
    // Four parts are the limit, so five are refused; an empty part, a sign, a blank or a comma
    // spoils a version, and so does a part of ten digits.
    for (const char* text : {"", "1 & x", "8.", ".8", "../x", "8.0.0.0.1", "8,1", "-1", " 8.1", "1234567890"})
        EXPECT_FALSE(WXN8_Update::Versions::isVersion(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(WXN8_Update::Versions::isNewer(u"8.0.10"_s, u"8.0.9"_s));
    // As numbers 00 and 0 are equal, so 2.00 is not newer than 2.0. An empty version counts as
    // older than 2.01.
    EXPECT_FALSE(WXN8_Update::Versions::isNewer(u"2.00"_s, u"2.0"_s));
    EXPECT_TRUE(WXN8_Update::Versions::isNewer(u"2.01"_s, QString()));
}
