#include "UpdateFixtures.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include "WXN8_Update/Engine/InstallQueue.h"
#include "WXN8_Update/Manager/frmMain.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDirIterator>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;
using namespace updatetest;
using WXN8_Update::frmMain;

namespace {

const QByteArray kNote = "Your edition now has a cash-flow checklist.\n";

QString manager()
{
    return testsupport::built(u"WXN8_Update/WXN8_Update"_s);
}

/** A machine with the content edition CNT registered, its update key and an offer of CNT 2.01 on the service. */
struct ManagerSite
{
    UpdateMachine machine;
    TestService service;
    UpdateKeys keys{machine};
    QString edition = machine.path("work") + u"/CNT"_s;
    QByteArray archive;

    ManagerSite()
    {
        QDir().mkpath(edition);
        const QDir fixture(testsupport::fixture(u"ContentEdition"_s));
        for (const QString& name : fixture.entryList(QDir::Files)) {
            QFile source(fixture.filePath(name));
            source.open(QIODevice::ReadOnly);
            QFile target(edition + u'/' + name);
            target.open(QIODevice::WriteOnly);
            target.write(source.readAll().replace("@SERVICE@", service.address().toUtf8()));
        }
        machine.registerEdition(u"CNT"_s, edition, u"2.00"_s);
        archive = makeArchive(machine.path("work") + u"/offer.zip"_s, {{u"note.txt"_s, kNote}});
        const QString hash = sha256(archive);
        Offer offer{u"2.01"_s,
                    archive,
                    hash,
                    keys.sign(u"CNT"_s, u"2.01"_s, hash),
                    service.address() + u"/dl?offset=#offset#"_s};
        service.handle(u"/check"_s, [offer](const Request&) {
            return TestService::Answer{200, offer.answer(), "text/xml", -1};
        });
        service.handle(u"/dl"_s, [this](const Request& request) { return serveFrom(archive, request); });
    }
};

QStringList rowTexts(const frmMain& window)
{
    QStringList texts;
    const auto* list = window.findChild<QTreeWidget*>(u"ProductList"_s);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        for (int column = 0; column < list->columnCount(); ++column)
            texts.append(list->topLevelItem(i)->text(column));
    }
    return texts;
}

bool waitFor(const std::function<bool()>& done, int seconds)
{
    for (int i = 0; i < seconds * 10 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    return done();
}

/**
 * A copy of the bundled edition, launcher included, registered as SBP 2.00 with the programs recorded as an installer
 * records them, and the first questions answered; its folder.
 */
QString installSampleEdition(const UpdateMachine& machine)
{
    const QString edition = machine.path("work") + u"/SBP"_s;
    QDirIterator files(UpdateMachine::sampleEdition(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = edition + source.mid(UpdateMachine::sampleEdition().size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
    machine.registerEdition(u"SBP"_s, edition, u"2.00"_s);
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    machine.setMachine(u"Version"_s, QStringLiteral(WXN8_VERSION));
    machine.setProgramPath(u"WXN8_App"_s, UpdateMachine::mainProgram());
    machine.setProgramPath(u"Wxn8_Update"_s, manager());
    return edition;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** What the runs left in the machine's temporary folder, Qt's own run-time folder aside. */
QStringList temporaryEntries(const UpdateMachine& machine)
{
    QStringList left;
    QDirIterator entries(machine.path("tmp"),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next().mid(machine.path("tmp").size() + 1);
        if (!entry.startsWith(u"runtime-"_s))
            left.append(entry);
    }
    return left;
}

/** Queues CNT 2.01, verified and signed, in the updates folder as a check and download would. */
void queueContentUpdate(const ManagerSite& site)
{
    const QString updates = WXN8_Update::UpdateSettings::updatesFolder();
    const QByteArray archive = makeArchive(updates + u"/CNT 2.01.zip"_s, {{u"note.txt"_s, kNote}});
    const QString hash = sha256(archive);
    WXN8_Update::InstallQueue::append(
        updates, {u"CNT 2.01.zip"_s, u"CNT"_s, u"2.01"_s, hash, site.keys.sign(u"CNT"_s, u"2.01"_s, hash)});
}

/** A stand-in for the main program that is still closing: it runs until the test closes its input. */
struct ClosingProgram
{
    QProcess process;
    ClosingProgram()
    {
        process.start(u"/bin/sh"_s, {u"-c"_s, u"read line"_s});
        process.waitForStarted();
    }
    ~ClosingProgram()
    {
        process.kill();
        process.waitForFinished();
    }
    QString pidArgument() const { return u"/pid="_s + QString::number(process.processId()); }
};

/** Runs the window unattended (no message boxes) for the test's time. */
struct ManagerUnattended
{
    QByteArray saved = qgetenv("WXN8_TEST_ANSWERS");
    bool wasSet = qEnvironmentVariableIsSet("WXN8_TEST_ANSWERS");
    ManagerUnattended() { qputenv("WXN8_TEST_ANSWERS", ""); }
    ~ManagerUnattended()
    {
        if (wasSet)
            qputenv("WXN8_TEST_ANSWERS", saved);
        else
            qunsetenv("WXN8_TEST_ANSWERS");
    }
};

} // namespace

TEST(UpdateManager, TheWindowChecksDownloadsAndShowsEachEditionsStatus)
{
    ManagerSite site;
    site.machine.setMachine(u"WebUpdate"_s, u"0"_s);
    site.machine.setMachine(u"FMK"_s, u"-1"_s);
    frmMain window;
    window.RunCommandline({u"/show"_s, u"/id=CNT"_s});
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), u"Update Manager"_s);
    EXPECT_EQ(rowTexts(window), QStringList({u"Content Planner"_s, u"2.00"_s, QString(), QString(), QString()}));
    EXPECT_TRUE(window.findChild<QCheckBox*>(u"chkFMK"_s)->isChecked());
    EXPECT_FALSE(window.findChild<QCheckBox*>(u"chkAuto"_s)->isChecked());

    window.findChild<QPushButton*>(u"cmdDownload"_s)->click();

    EXPECT_EQ(rowTexts(window),
              QStringList({u"Content Planner"_s, u"2.00"_s, u"2.01"_s, u"0.0 MB"_s, u"Ready to install"_s}));
    EXPECT_TRUE(window.isTimerRunning()) << "every run starts the timer again";
    EXPECT_EQ(window.findChild<QPushButton*>(u"cmdDownload"_s)->text(), u"Check and Download"_s);
    window.resize(720, 360);
    EXPECT_TRUE(window.grab().save(testsupport::built(u"WXN8_Update/tests/UpdateManager.png"_s)));
}

// A service that sends far more than it offered, without announcing it: the download stops at the offered size.
TEST(UpdateManager, ADownloadLongerThanItsOfferStopsThereAndSaysSo)
{
    ManagerSite site;
    site.machine.setMachine(u"WebUpdate"_s, u"0"_s);
    site.service.handle(u"/dl"_s, [&site](const Request& request) {
        TestService::Answer answer = serveFrom(site.archive + QByteArray(32 << 20, 'j'), request);
        answer.unannounced = true;
        return answer;
    });
    frmMain window;
    window.RunCommandline({u"/show"_s, u"/id=CNT"_s});

    window.findChild<QPushButton*>(u"cmdDownload"_s)->click();

    const QString status = rowTexts(window).value(4);
    EXPECT_EQ(status,
              u"Not installed: the download is longer than the %1 bytes the update service gave; it was stopped "
              u"there."_s.arg(site.archive.size()));
    const QFileInfoList kept = QDir(WXN8_Update::UpdateSettings::updatesFolder()).entryInfoList(QDir::Files);
    for (const QFileInfo& file : kept)
        EXPECT_LE(file.size(), site.archive.size()) << file.fileName().toStdString();
    EXPECT_FALSE(WXN8_Update::UpdateCheck::hasQueuedUpdates());
}

TEST(UpdateManager, ClosingHidesItWhileAutomaticUpdatesAreOnAndEndsItOtherwise)
{
    ManagerSite site;
    {
        frmMain window;
        bool ended = false;
        QObject::connect(&window, &frmMain::ended, [&] { ended = true; });
        window.RunCommandline({u"/show"_s, u"/id=CNT"_s});
        EXPECT_TRUE(window.findChild<QCheckBox*>(u"chkAuto"_s)->isChecked()) << "on while the setting is missing";
        EXPECT_TRUE(window.isTimerRunning());
        EXPECT_FALSE(window.RequestClose());
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(ended);
        EXPECT_TRUE(window.isTimerRunning());
    }
    site.machine.setMachine(u"WebUpdate"_s, u"0"_s);
    frmMain window;
    bool ended = false;
    QObject::connect(&window, &frmMain::ended, [&] { ended = true; });
    window.RunCommandline({u"/show"_s, u"/id=CNT"_s});
    EXPECT_TRUE(window.RequestClose());
    EXPECT_TRUE(ended);
}

// A service that sends its headers and then a byte now and then: Close ends the check and the manager at once, with
// nothing fetched or sent after it.
TEST(UpdateManager, CloseDuringACheckThatGetsNoWholeAnswerEndsItAtOnce)
{
    ManagerSite site;
    site.machine.setMachine(u"WebUpdate"_s, u"0"_s);
    site.service.handle(u"/check"_s, [](const Request&) {
        return TestService::Answer{200, QByteArray(300, ' '), "text/xml", -1, false, 100};
    });
    frmMain window;
    bool ended = false;
    QObject::connect(&window, &frmMain::ended, [&] { ended = true; });
    window.RunCommandline({u"/show"_s, u"/id=CNT"_s});
    auto* close = window.findChild<QPushButton*>(u"cmdClose"_s);
    site.service.onTrickle = [close] { QTimer::singleShot(0, close, &QPushButton::click); };

    window.findChild<QPushButton*>(u"cmdDownload"_s)->click();

    EXPECT_TRUE(ended);
    EXPECT_TRUE(QTest::qWaitFor([&] { return site.service.abandoned() == 1; }, 10000))
        << "the check waited for the whole answer";
    EXPECT_EQ(site.service.requests().size(), 1) << "something was fetched or sent after Close";
}

TEST(UpdateManager, TheMinuteTimerChecksOnEveryTenthTickOnceTheFirstQuestionsWereAsked)
{
    ManagerSite site;
    frmMain window;
    window.RunCommandline({u"/id=CNT"_s});
    for (int i = 0; i < 12; ++i)
        window.tick();
    EXPECT_EQ(window.tickCount(), 0) << "RanOnce missing: nothing counts";
    EXPECT_TRUE(site.service.requests().isEmpty());

    site.machine.setMachine(u"RanOnce"_s, u"-1"_s);
    for (int i = 0; i < 9; ++i)
        window.tick();
    EXPECT_TRUE(site.service.requests().isEmpty());
    window.tick();
    EXPECT_EQ(site.service.requestsTo(u"/check"_s).size(), 1);
    EXPECT_EQ(window.tickCount(), 0);
}

TEST(UpdateManager, AnUnregisteredEditionEndsTheProgram)
{
    ManagerSite site;
    frmMain window;
    bool ended = false;
    QObject::connect(&window, &frmMain::ended, [&] { ended = true; });
    window.RunCommandline({u"/show"_s, u"/id=NOPE"_s});
    EXPECT_TRUE(ended);
}

// The program that hands updates over starts the manager while it is still closing: nothing is installed until its
// process has ended, and the manager ends only after installing.
TEST(UpdateManager, QueuedUpdatesAreInstalledOnlyOnceTheProgramThatHandedThemOverHasEnded)
{
    ManagerUnattended unattended;
    ManagerSite site;
    site.machine.setMachine(u"WebUpdate"_s, u"0"_s);
    queueContentUpdate(site);
    const QString queue = WXN8_Update::InstallQueue::queueFile(WXN8_Update::UpdateSettings::updatesFolder());
    ClosingProgram program;
    frmMain window;
    bool ended = false;
    QObject::connect(&window, &frmMain::ended, [&] { ended = true; });

    window.RunCommandline({u"/installupdates"_s, u"/id=CNT"_s, program.pidArgument()});

    EXPECT_TRUE(window.isWaitingForProgram());
    EXPECT_EQ(site.machine.value(Hive::Machine, u"Version"_s, u"CNT"_s), u"2.00"_s);
    EXPECT_TRUE(QFileInfo::exists(queue));
    EXPECT_FALSE(ended);

    program.process.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isWaitingForProgram(); }, 30000));
    EXPECT_EQ(site.machine.value(Hive::Machine, u"Version"_s, u"CNT"_s), u"2.01"_s);
    EXPECT_FALSE(QFileInfo::exists(queue));
    QFile note(site.edition + u"/note.txt"_s);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(note.readAll(), kNote);
    EXPECT_TRUE(window.installMessage().isEmpty()) << window.installMessage().toStdString();
    EXPECT_TRUE(ended);
}

TEST(UpdateManager, AProgramStillRunningAtTheTimeLimitLeavesTheQueueWithAMessage)
{
    ManagerUnattended unattended;
    ManagerSite site;
    site.machine.setMachine(u"WebUpdate"_s, u"0"_s);
    queueContentUpdate(site);
    const QString queue = WXN8_Update::InstallQueue::queueFile(WXN8_Update::UpdateSettings::updatesFolder());
    ClosingProgram program;
    frmMain window;
    bool ended = false;
    QObject::connect(&window, &frmMain::ended, [&] { ended = true; });
    window.setProgramEndLimit(300);

    window.RunCommandline({u"/installupdates"_s, u"/id=CNT"_s, program.pidArgument()});

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isWaitingForProgram(); }, 30000));
    EXPECT_EQ(program.process.state(), QProcess::Running);
    EXPECT_EQ(window.installMessage(),
              u"The updates were not installed: the program that handed them over was still running 1 seconds "
              u"later. They stay ready, and the program offers them again the next time it starts."_s);
    EXPECT_EQ(site.machine.value(Hive::Machine, u"Version"_s, u"CNT"_s), u"2.00"_s);
    EXPECT_TRUE(QFileInfo::exists(queue));
    EXPECT_TRUE(QFileInfo::exists(WXN8_Update::UpdateSettings::updatesFolder() + u"/CNT 2.01.zip"_s));
    EXPECT_TRUE(ended);
}

// ---- the program ----

TEST(UpdateManagerProgram, ASecondStartHandsItsCommandLineToTheFirst)
{
    ManagerSite site;
    QProcess first;
    first.setProcessEnvironment(site.machine.environment());
    first.start(manager(), {u"/id=CNT"_s});
    ASSERT_TRUE(first.waitForStarted());
    // Automatic updates are on (the setting is missing): the first stays, hidden.
    EXPECT_FALSE(first.waitForFinished(1500));

    EXPECT_EQ(site.machine.run(manager(), {u"/show"_s, u"/id=SBP"_s}).exitCode, 0);
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(site.machine.path("pictures") + u"/WXN8_Update.png"_s); }, 20));
    EXPECT_EQ(first.state(), QProcess::Running);

    const auto shutdown = site.machine.run(manager(), {u"/shutdown"_s});
    EXPECT_EQ(shutdown.exitCode, 0);
    EXPECT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(first.readAllStandardError()).contains(u"window frmMain"_s));
    const QImage picture(site.machine.path("pictures") + u"/WXN8_Update.png"_s);
    EXPECT_FALSE(picture.isNull());
}

// The whole hand-off: the program asks, ends and starts the update manager, which verifies and installs the queued
// update into a copy of the bundled edition and starts the edition again through its launcher with "/afterupdate";
// the program then empties the updates folder.
TEST(UpdateManagerProgram, TheProgramHandsAQueuedUpdateOverAndStartsAgainAfterIt)
{
    UpdateMachine machine;
    UpdateKeys keys(machine);
    const QString edition = installSampleEdition(machine);
    const QString updates = WXN8_Update::UpdateSettings::updatesFolder();
    const QByteArray archive = makeArchive(updates + u"/SBP 2.01.zip"_s, {{u"note.txt"_s, kNote}});
    const QString hash = sha256(archive);
    WXN8_Update::InstallQueue::append(
        updates, {u"SBP 2.01.zip"_s, u"SBP"_s, u"2.01"_s, hash, keys.sign(u"SBP"_s, u"2.01"_s, hash)});
    // Only the program started with "/afterupdate" removes this one.
    QFile(updates + u"/CNT 3.0.zip"_s).open(QIODevice::WriteOnly);

    QProcess program;
    QProcessEnvironment environment = machine.environment();
    environment.insert(u"WXN8_TEST_ANSWERS"_s, u"yes"_s);
    program.setProcessEnvironment(environment);
    // A file, not a pipe: the programs it starts write there too, and a full pipe that nobody reads would stop them.
    const QString log = machine.path("work") + u"/programs.log"_s;
    program.setStandardErrorFile(log);
    program.start(UpdateMachine::mainProgram(), {u"/id=SBP"_s});
    ASSERT_TRUE(program.waitForFinished(120000));
    QFile written(log);
    written.open(QIODevice::ReadOnly);
    const QString said = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(said.contains(u"prompt prompt_installupdate"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"UpdateManager /installupdates /id=SBP"_s)) << said.toStdString();

    const auto installed = [&] {
        return machine.value(Hive::Machine, u"Version"_s, u"SBP"_s) == u"2.01"_s &&
               QDir(updates).entryList(QDir::Files).isEmpty();
    };
    EXPECT_TRUE(waitFor(installed, 90)) << QDir(updates).entryList(QDir::Files).join(u',').toStdString() << " version "
                                        << machine.value(Hive::Machine, u"Version"_s, u"SBP"_s).toStdString();
    QFile note(edition + u"/note.txt"_s);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(note.readAll(), kNote);
}

// A signed update whose content does not read is refused as the manager installs it: the edition stays as it was,
// and the program that the manager starts again afterwards starts on it.
TEST(UpdateManagerProgram, AnUpdateWhoseContentDoesNotReadIsRefusedAndTheEditionStillStarts)
{
    UpdateMachine machine;
    UpdateKeys keys(machine);
    const QString edition = installSampleEdition(machine);
    const QByteArray description = contentOf(edition + u"/appdata.xml"_s);
    const QString updates = WXN8_Update::UpdateSettings::updatesFolder();
    const QByteArray archive = makeArchive(updates + u"/SBP 2.01.zip"_s,
                                           {{u"note.txt"_s, kNote}, {u"appdata.xml"_s, "Edition description v2"}});
    const QString hash = sha256(archive);
    WXN8_Update::InstallQueue::append(
        updates, {u"SBP 2.01.zip"_s, u"SBP"_s, u"2.01"_s, hash, keys.sign(u"SBP"_s, u"2.01"_s, hash)});
    QProcess handedOver;
    handedOver.start(u"true"_s, QStringList());
    ASSERT_TRUE(handedOver.waitForFinished());

    QProcess update;
    update.setProcessEnvironment(machine.environment());
    const QString log = machine.path("work") + u"/programs.log"_s;
    update.setStandardErrorFile(log);
    update.start(manager(), {u"/installupdates"_s, u"/id=SBP"_s, u"/pid="_s + QString::number(handedOver.processId())});
    ASSERT_TRUE(update.waitForFinished(60000));

    // The program started again with "/afterupdate" empties the updates folder once it is up.
    const auto started = [&] {
        return QString::fromUtf8(contentOf(log)).contains(u"window frmMain"_s) &&
               QDir(updates).entryList(QDir::Files).isEmpty();
    };
    EXPECT_TRUE(waitFor(started, 90)) << contentOf(log).toStdString();
    const QString said = QString::fromUtf8(contentOf(log));
    EXPECT_TRUE(said.contains(u"update SBP 2.01: Not installed: the update's file \"appdata.xml\" cannot be read"_s))
        << said.toStdString();
    EXPECT_FALSE(said.contains(u"\nerror "_s)) << said.toStdString();
    EXPECT_EQ(contentOf(edition + u"/appdata.xml"_s), description);
    EXPECT_FALSE(QFileInfo::exists(edition + u"/note.txt"_s));
    EXPECT_EQ(machine.value(Hive::Machine, u"Version"_s, u"SBP"_s), u"2.00"_s);
}

// A stop request (the end of the desktop session) ends the hidden manager as "/shutdown" does: its private
// temporary folder and its socket go with it.
TEST(UpdateManagerProgram, AStopRequestEndsItAndWhatItKeptInTheTemporaryFolderGoes)
{
    ManagerSite site;
    QProcess first;
    first.setProcessEnvironment(site.machine.environment());
    first.start(manager(), {u"/id=CNT"_s});
    ASSERT_TRUE(first.waitForStarted());
    const auto ownFolder = [&] {
        return !QDir(site.machine.path("tmp")).entryList({u"wxn8-%1-*"_s.arg(first.processId())}, QDir::Dirs).isEmpty();
    };
    ASSERT_TRUE(waitFor(ownFolder, 20)) << temporaryEntries(site.machine).join(u' ').toStdString();

    first.terminate();

    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(temporaryEntries(site.machine), QStringList());
}

// The main program's check of its browser engine writes a probe page; a run that the engine ends (here: as root
// with the engine's sandbox on, which the engine refuses) leaves no probe behind once the manager has started.
TEST(UpdateManagerProgram, NoProbePageOutlivesTheRunsThatMadeIt)
{
    ManagerSite site;
    site.machine.registerEdition(u"SBP"_s, UpdateMachine::sampleEdition());
    site.machine.setMachine(u"RanOnce"_s, u"-1"_s);
    site.machine.setMachine(u"WebUpdate"_s, u"0"_s);
    QProcess program;
    QProcessEnvironment environment = site.machine.environment();
    environment.remove(u"QTWEBENGINE_DISABLE_SANDBOX"_s);
    environment.remove(u"QTWEBENGINE_CHROMIUM_FLAGS"_s);
    program.setProcessEnvironment(environment);
    program.start(UpdateMachine::mainProgram(), {u"/id=SBP"_s});
    ASSERT_TRUE(program.waitForFinished(120000));

    EXPECT_EQ(site.machine.run(manager(), {u"/id=CNT"_s}).exitCode, 0);

    EXPECT_EQ(temporaryEntries(site.machine), QStringList());
}

// Tools, Check for Updates in the running program shows the update manager on the program's edition.
TEST(UpdateManagerProgram, ToolsCheckForUpdatesShowsTheUpdateManager)
{
    UpdateMachine machine;
    machine.registerEdition(u"SBP"_s, UpdateMachine::sampleEdition());
    machine.setMachine(u"RanOnce"_s, u"-1"_s);
    machine.setMachine(u"WebUpdate"_s, u"0"_s);
    machine.setProgramPath(u"Wxn8_Update"_s, manager());

    QProcess program;
    QProcessEnvironment environment = machine.environment();
    environment.insert(u"WXN8_TEST_ACTIONS"_s, u"<actions><a type=\"invoke\">Tools_Update</a></actions>"_s);
    program.setProcessEnvironment(environment);
    // A file, not a pipe: the programs it starts write there too, and a full pipe that nobody reads would stop them.
    const QString log = machine.path("work") + u"/programs.log"_s;
    program.setStandardErrorFile(log);
    program.start(UpdateMachine::mainProgram(), {u"/id=SBP"_s});
    ASSERT_TRUE(program.waitForFinished(120000));
    QFile written(log);
    written.open(QIODevice::ReadOnly);
    const QString said = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(said.contains(u"UpdateManager /show /id=SBP"_s)) << said.toStdString();

    const QString picture = machine.path("pictures") + u"/WXN8_Update.png"_s;
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(picture); }, 30));
    const QImage window(picture);
    EXPECT_FALSE(window.isNull());
    window.save(testsupport::built(u"WXN8_Update/tests/UpdateManagerFromTheProgram.png"_s));
}
