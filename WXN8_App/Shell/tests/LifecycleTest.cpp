/*
 * Drives one Application through opening, saving, closing, restoring and starting, and checks its
 * signals, prompts, file locks and recent file list. A script object supplies the answers that a
 * user would give and records the id of each prompt, while a recorder notes the application's
 * signals by name. SetUp installs the hooks before it creates the application, and each test then
 * opens one of two prepared plans or starts without any. Tests often clear the recorded lists
 * after their preparation, so that only the step under test is compared. Some tests build damaged
 * editions, hold locks from another process or limit file sizes to force a failure, and the last
 * ones examine the start and restore dialogs directly.
 */
#include "ShellMachine.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/frmNew.h"
#include "WXN8_App/Shell/frmRestore.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

/** Answers given in order; every question, box, file dialog and dialog shown is recorded by its id. */
class Script : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString&, Icon) override { asked << id; }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return take() == u"yes"_s;
    }
    Reply YesNoCancel(const QString& id, const QString&) override
    {
        asked << id;
        const QString answer = take();
        return answer == u"yes"_s ? Reply::Yes : answer == u"no"_s ? Reply::No : Reply::Cancel;
    }
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        asked << id;
        // Taken before the answer is applied, so the picture shows the dialog as it was offered.
        // Every dialog shown while a name is set writes to that same file, so the last one
        // remains.
        if (!screenshot.isEmpty())
            dialog.grab().save(testsupport::built(screenshot));
        // The dialog is driven by its invokable method applyAnswer, found by name at run time. A
        // dialog without it would go unanswered, yet the answer would still be taken from the
        // list.
        QMetaObject::invokeMethod(&dialog, "applyAnswer", Q_ARG(QString, take()));
    }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    // Once the list is used up it yields an empty string, which means no to a question, Cancel to
    // a three-way prompt and a cancelled file dialog. Tests rely on this when they script nothing.
    QString take() { return answers.isEmpty() ? QString() : answers.takeFirst(); }

    QStringList answers;
    QStringList asked;
    QString screenshot;
};

class Lifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        WXN8_App::ShellPrompts::install(&script);
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            script.asked << request.id;
            return WXN8_Document::MessageAnswer::Ok;
        };
        // File dialogs draw on the same answers as the prompts, so the order of the scripted
        // answers must follow the order in which both appear.
        WXN8_App::FileDialogs::setHook([this](const WXN8_App::FileDialogs::Request& request) {
            script.asked << (request.save ? u"SaveAs"_s : u"Open"_s);
            const QString answer = script.take();
            return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
        });
        app = std::make_unique<Application>();
        app->Init(u"SBP"_s);
        // Connected after Init, so signals raised while the application initializes are not in the
        // list.
        record();
        first = planFile(u"first.sbp"_s);
        second = planFile(u"second.sbp"_s);
    }
    void TearDown() override
    {
        // The application goes while the hooks and the script still exist, as closing it may still
        // call on them.
        app.reset();
        WXN8_App::FileDialogs::setHook({});
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }

    // Every event of the application, by name, in the order raised.
    void record()
    {
        const auto on = [this](auto signal, const QString& name) {
            // The recorder is the context object, so the connections end with it as well as with
            // the application.
            QObject::connect(app.get(), signal, &recorder, [this, name] { events << name; });
        };
        on(&Application::BeforeOpen, u"BeforeOpen"_s);
        on(&Application::AfterOpen, u"AfterOpen"_s);
        on(&Application::BeforeClose, u"BeforeClose"_s);
        on(&Application::AfterClose, u"AfterClose"_s);
        on(&Application::BeforeSave, u"BeforeSave"_s);
        on(&Application::AfterSave, u"AfterSave"_s);
    }

    // A plan of the sample edition written as the user's file.
    QString planFile(const QString& name)
    {
        const QString path = machine.path("work") + u'/' + name;
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    bool open(const QString& file)
    {
        return app->OpenPlan(file, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal);
    }

    ShellMachine machine;
    Script script;
    QObject recorder;
    QStringList events;
    std::unique_ptr<Application> app;
    QString first;
    QString second;
};

// The new plan announces itself first, the old one is closed within that, and AfterOpen comes
// last. The lock moves along with it, from the first file to the second.
TEST_F(Lifecycle, OpeningAnotherPlanClosesTheOldOneBetweenItsEvents)
{
    ASSERT_TRUE(open(first));
    events.clear();
    ASSERT_TRUE(open(second));
    EXPECT_EQ(events, QStringList({u"BeforeOpen"_s, u"BeforeClose"_s, u"AfterClose"_s, u"AfterOpen"_s}));
    EXPECT_EQ(app->Document()->MasterDatabase(), second);
    EXPECT_FALSE(WXN8_App::Library::IsFileLocked(first));
    EXPECT_TRUE(WXN8_App::Library::IsFileLocked(second));
}

TEST_F(Lifecycle, AFailedOpenKeepsThePlanThatWasOpen)
{
    ASSERT_TRUE(open(first));
    const auto before = app->Document();
    events.clear();
    EXPECT_FALSE(open(machine.path("work") + u"/missing.sbp"_s));
    // Not even BeforeOpen may be raised: a missing file has to be noticed before anything is
    // announced or closed.
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
    EXPECT_EQ(app->Document(), before);
    EXPECT_TRUE(WXN8_App::Library::IsFileLocked(first));
    EXPECT_TRUE(script.asked.contains(u"prompt_filenotfound"_s));
}

TEST_F(Lifecycle, AnOpenThatRunsOutOfTemporarySpaceKeepsThePlanThatWasOpenAndItSavesAfterwards)
{
    ASSERT_TRUE(open(first));
    const auto before = app->Document();
    bool opened = true;
    {
        // Copying the plan (31 KB) into the temporary folder fails as on a full disk.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        // The plan of 31 KB exceeds 16 * 1024 = 16384 bytes, so its copy breaks off partway. Only
        // the soft limit is lowered; the hard limit stays, which lets the process raise the soft
        // one again.
        limit.rlim_cur = 16 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The result is kept and checked later, so that nothing but the open runs under the limit.
        opened = open(second);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The handler comes back only after the limit is lifted. The default action of SIGXFSZ
        // ends the process, so the other order would leave a gap in which a large write could kill
        // the test.
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(app->Document(), before);
    EXPECT_TRUE(script.asked.contains(u"prompt_notempspace"_s)) << script.asked.join(u' ').toStdString();
    // The failed open must leave the old document usable, which is shown by an actual save and not
    // only by the pointer being the same.
    app->Document()->setIsDirty(true);
    EXPECT_TRUE(app->SavePlan(QString(), true));
    EXPECT_FALSE(app->Document()->IsDirty());
}

TEST_F(Lifecycle, AnOpenThatTheDocumentFailsWithAnErrorKeepsThePlanThatWasOpen)
{
    // An edition whose conversion style sheet is damaged: a plan of the older version cannot be converted.
    const QString broken = machine.path("work") + u"/broken"_s;
    QDir().mkpath(broken + u"/Conversion"_s);
    // QDir::Files leaves out subfolders, so the Conversion folder is not copied here and gets its
    // two files separately below.
    for (const QFileInfo& file : QDir(machine.sampleEdition()).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), broken + u'/' + file.fileName());
    QFile::copy(machine.sampleEdition() + u"/Conversion/seed7.xml"_s, broken + u"/Conversion/seed7.xml"_s);
    QFile sheet(broken + u"/Conversion/convert6to7.xsl"_s);
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("not a style sheet");
    sheet.close();
    machine.registerEdition(u"SBP"_s, broken);
    // The templates are shared across the process. Without this reset the new application could
    // still work with the intact edition that SetUp registered.
    WXN8_Template::GlobalTemplates::instance().setTemplates(nullptr);
    // Signals are not connected for this second application, so events says nothing about it; the
    // test looks only at prompts and the document.
    app = std::make_unique<Application>();
    app->Init(u"SBP"_s);
    const QString older = machine.path("work") + u"/older.sbp"_s;
    QFile plan(older);
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    // Version 6.00.00 is what sends this plan through the damaged 6 to 7 style sheet, while the
    // first plan opens without it.
    plan.write("<plandata ver=\"6.00.00\" product=\"VZT\"><plansettings/><othersettings><planinfo>"
               "<setting id=\"EditionID\"><type>8</type><value>SBP</value></setting></planinfo></othersettings>"
               "</plandata>");
    plan.close();
    ASSERT_TRUE(open(first)) << script.asked.join(u' ').toStdString();
    const auto before = app->Document();

    EXPECT_FALSE(open(older));
    EXPECT_EQ(app->Document(), before);
    EXPECT_EQ(script.asked.last(), u"prompt_openfailed"_s);
    app->Document()->setIsDirty(true);
    EXPECT_TRUE(app->SavePlan(QString(), true));
}

TEST_F(Lifecycle, OpeningThePlanThatIsOpenBringsItToTheFront)
{
    ASSERT_TRUE(open(first));
    const auto before = app->Document();
    events.clear();
    script.asked.clear();
    const QString link = machine.path("work") + u"/first-link.sbp"_s;
    ASSERT_TRUE(QFile::link(first, link));
    // Both the path itself and a symbolic link to it must be recognized as the open file. The
    // master keeps the name it was opened under, even when the link is given.
    for (const QString& name : {first, link}) {
        EXPECT_TRUE(open(name));
        EXPECT_EQ(app->Document(), before);
        EXPECT_EQ(app->Document()->MasterDatabase(), first);
    }
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
    EXPECT_TRUE(script.asked.isEmpty()) << script.asked.join(u' ').toStdString();
}

TEST_F(Lifecycle, AFolderNamedLikeAPlanIsSaidToBeNoPlanFile)
{
    ASSERT_TRUE(open(first));
    script.asked.clear();
    const QString folder = machine.path("work") + u"/x.sbp"_s;
    // The path exists and has the right extension, so a check for existence or for the name alone
    // would let it through.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(open(folder));
    EXPECT_EQ(script.asked, QStringList{u"prompt_notaplanfile"_s});
    EXPECT_EQ(app->Document()->MasterDatabase(), first);
}

TEST_F(Lifecycle, TwoEqualRecentFileEntriesStopNoOpen)
{
    // Written as raw settings to get the same path into two slots.
    app->Template()->SetSetting(true, u"MRU1"_s, first);
    app->Template()->SetSetting(true, u"MRU2"_s, first);
    ASSERT_TRUE(open(second));
    // The open plan is left out of the list: the slots hold second and first, but only first is
    // returned.
    EXPECT_EQ(app->GetMRUList(), QStringList({first}));
    EXPECT_EQ(app->Template()->GetSetting(true, u"MRU1"_s), second);
    EXPECT_EQ(app->Template()->GetSetting(true, u"MRU2"_s), first);
    // The third slot must not exist, so reading it gives back the default passed in. This shows
    // that the duplicate was dropped and not merely pushed down.
    EXPECT_EQ(app->Template()->GetSetting(true, u"MRU3"_s, u"gone"_s), u"gone"_s);
}

TEST_F(Lifecycle, SavesRaiseTheirEventsEvenWhenTheWriteFails)
{
    ASSERT_TRUE(open(first));
    const QString elsewhere = machine.path("work") + u"/copy.sbp"_s;
    // Its folder would have to be a plain file: nothing can be written there.
    const QString unwritable = first + u"/plan.sbp"_s;
    struct Case
    {
        QString target;
        bool updateMaster;
        bool written;
        QStringList events;
    };
    // An empty target means the master file. Saving a copy elsewhere without updating the master
    // raises BeforeSave but no AfterSave.
    const Case cases[] = {
        {QString(), true, true, {u"BeforeSave"_s, u"AfterSave"_s}},
        {elsewhere, false, true, {u"BeforeSave"_s}},
    };
    for (const Case& c : cases) {
        app->Document()->setIsDirty(true);
        events.clear();
        EXPECT_EQ(app->SavePlan(c.target, c.updateMaster), c.written) << c.target.toStdString();
        EXPECT_EQ(events, c.events) << c.target.toStdString();
        // Only a save to the master clears the changes; the master stays the user's file throughout.
        EXPECT_EQ(app->Document()->IsDirty(), !(c.written && c.updateMaster)) << c.target.toStdString();
        EXPECT_EQ(app->Document()->MasterDatabase(), first);
        EXPECT_TRUE(WXN8_App::Library::IsFileLocked(first));
    }
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    // Neither the open plan nor the copy just written may turn up among the recent files.
    EXPECT_EQ(app->GetMRUList(), QStringList());

    app->Document()->setIsDirty(true);
    events.clear();
    // A failed write to a new master throws, but AfterSave is still raised, so listeners that
    // began something on BeforeSave can finish it. The changes, the old master and its lock all
    // stay.
    EXPECT_THROW(app->SavePlan(unwritable, true), com::ComError);
    EXPECT_EQ(events, QStringList({u"BeforeSave"_s, u"AfterSave"_s}));
    EXPECT_TRUE(app->Document()->IsDirty());
    EXPECT_EQ(app->Document()->MasterDatabase(), first);
    EXPECT_TRUE(WXN8_App::Library::IsFileLocked(first));
}

TEST_F(Lifecycle, APlanAnotherProcessHoldsOpensUntitledAndSavesThroughSaveAs)
{
    // The lock stays with flock alone (-o). Its sleep outlives the test: it must hold none of this process's
    // descriptors (the browser engine's among them), or whatever waits on those waits for the sleep.
    QProcess holder;
    holder.setStandardOutputFile(QProcess::nullDevice());
    holder.setStandardErrorFile(QProcess::nullDevice());
    holder.setChildProcessModifier([] { ::closefrom(3); });
    holder.start(u"flock"_s, {u"-o"_s, first, u"sleep"_s, u"30"_s});
    ASSERT_TRUE(holder.waitForStarted());
    // The started process needs a moment to take the lock. The loop polls up to 100 times at 20
    // ms, about two seconds, and the assertion after it catches a lock that never came.
    for (int i = 0; i < 100 && !WXN8_App::Library::IsFileLocked(first); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(WXN8_App::Library::IsFileLocked(first));

    ASSERT_TRUE(open(first));
    EXPECT_EQ(script.asked.first(), u"prompt_filelocked_write"_s);
    // The plan opens without a master because another process holds the file, which is why the
    // later save has no target of its own and must ask for one.
    EXPECT_TRUE(app->Document()->MasterDatabase().isEmpty());
    EXPECT_TRUE(app->GetMRUList().isEmpty());

    script.asked.clear();
    const QString chosen = machine.path("work") + u"/mine.sbp"_s;
    script.answers << chosen;
    EXPECT_TRUE(app->SavePlan(QString(), true));
    EXPECT_EQ(script.asked, QStringList({u"SaveAs"_s}));
    EXPECT_EQ(app->Document()->MasterDatabase(), chosen);
    holder.kill();
    holder.waitForFinished();
}

TEST_F(Lifecycle, SaveAsOntoAFileInUseSaysWhyTheDialogComesBack)
{
    QProcess holder;
    holder.setStandardOutputFile(QProcess::nullDevice());
    holder.setStandardErrorFile(QProcess::nullDevice());
    holder.setChildProcessModifier([] { ::closefrom(3); });
    // Here it is the target of the save that is held, while the plan being saved is opened
    // normally.
    holder.start(u"flock"_s, {u"-o"_s, second, u"sleep"_s, u"30"_s});
    ASSERT_TRUE(holder.waitForStarted());
    for (int i = 0; i < 100 && !WXN8_App::Library::IsFileLocked(second); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(open(first));
    script.asked.clear();
    // The first answer picks the locked file; the empty one cancels when the dialog returns.
    // Expected are therefore two SaveAs entries with the reason between them.
    script.answers << second << QString();
    EXPECT_FALSE(app->SavePlanAs(true));
    EXPECT_EQ(script.asked, QStringList({u"SaveAs"_s, u"prompt_filelocked_save"_s, u"SaveAs"_s}));
    holder.kill();
    holder.waitForFinished();
}

TEST_F(Lifecycle, AReadOnlyMasterLeadsToSaveAsAndACancelKeepsTheChanges)
{
    ASSERT_TRUE(open(first));
    // The lock is released before the file is made read-only, so the save meets a master that is
    // write-protected and no longer held by the document.
    app->Document()->UnlockMaster();
    QFile::setPermissions(first, QFile::ReadOwner);
    app->Document()->setIsDirty(true);
    events.clear();
    EXPECT_FALSE(app->SavePlan(QString(), true));
    EXPECT_EQ(script.asked.last(), u"SaveAs"_s);
    // With the dialog cancelled no save has begun, so not even BeforeSave may be raised.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(app->Document()->IsDirty());
}

TEST_F(Lifecycle, ANewPlanIsTheEditionsSeedUntitled)
{
    ASSERT_TRUE(app->NewPlan(u"SBP"_s, false));
    EXPECT_TRUE(app->Document()->MasterDatabase().isEmpty());
    EXPECT_EQ(app->GetMRUList(), QStringList());
    EXPECT_EQ(events, QStringList({u"BeforeOpen"_s, u"AfterOpen"_s}));
    script.asked.clear();
    // No answer is scripted, so the SaveAs dialog counts as cancelled and the save reports
    // failure.
    EXPECT_FALSE(app->SavePlan(QString(), true));
    EXPECT_EQ(script.asked, QStringList({u"SaveAs"_s}));
}

TEST_F(Lifecycle, RecentFilesNeverListTheOpenPlan)
{
    const QString other = machine.path("work") + u"/other.sbp"_s;
    ASSERT_TRUE(open(first));
    app->Template()->InsertMRU(other);
    // The same path in capitals takes the place of the entry for the open plan, and is hidden like
    // it: paths are compared without regard to case.
    app->Template()->InsertMRU(first.toUpper());
    EXPECT_EQ(app->GetMRUList(), QStringList({other}));
    ASSERT_TRUE(open(second));
    // Once second is open, it is the one left out. The slots run second, the capitalized first,
    // other, and the last two are returned in that order.
    EXPECT_EQ(app->GetMRUList(), QStringList({first.toUpper(), other}));
}

TEST_F(Lifecycle, CanCloseAsksOnlyAboutChanges)
{
    // With no document open there is nothing to lose, so closing is allowed at once and without a
    // signal.
    EXPECT_TRUE(app->CanClose());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(open(first));
    struct Case
    {
        bool dirty;
        QString answer;
        bool result;
        bool asked;
    };
    // An unchanged plan closes without a question. With changes, no and yes allow the close and
    // cancel forbids it. The yes case comes last because the check after the loop relies on its
    // save having cleared the changes.
    for (const Case& c : {Case{false, QString(), true, false},
                          Case{true, u"no"_s, true, true},
                          Case{true, u"cancel"_s, false, true},
                          Case{true, u"yes"_s, true, true}}) {
        app->Document()->setIsDirty(c.dirty);
        script.asked.clear();
        // Assigned, not appended: the unchanged plan never uses its answer, which would otherwise
        // be left over for the next case.
        script.answers = QStringList{c.answer};
        EXPECT_EQ(app->CanClose(), c.result) << c.answer.toStdString();
        EXPECT_EQ(script.asked.contains(u"prompt_savechanges"_s), c.asked) << c.answer.toStdString();
    }
    EXPECT_FALSE(app->Document()->IsDirty());
}

TEST_F(Lifecycle, TheStartDialogComesBackAfterAFailedOpen)
{
    script.screenshot = u"frmNew.png"_s;
    // The first answer leads to a missing file, so the dialog must appear again and take the
    // second, which starts a new plan. That makes two showings in one StartApp call.
    script.answers << u"open:"_s + machine.path("work") + u"/missing.sbp"_s << u"new"_s;
    EXPECT_TRUE(app->StartApp(u"SBP"_s, false));
    EXPECT_EQ(script.asked.count(u"frmNew"_s), 2);
    ASSERT_TRUE(app->Document());
    EXPECT_TRUE(app->Document()->MasterDatabase().isEmpty());

    // An empty answer leaves the dialog without a choice, and StartApp then reports false.
    script.answers << QString();
    EXPECT_FALSE(app->StartApp(u"SBP"_s, false));
}

TEST_F(Lifecycle, TheStartDialogOffersRecentFilesAndTheSampleGroupOnlyWhenThereAreSamples)
{
    app->Template()->InsertMRU(first);
    WXN8_App::frmNew dialog;
    dialog.setApplication(app.get());
    dialog.setDefaultTemplate(app->Template());
    dialog.Init(false);
    auto* list = dialog.findChild<QTreeWidget*>(u"lstExisting"_s);
    // One recent plan gives two rows, because the first row is not a recent file. The recent plan
    // is nevertheless the one selected.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->currentItem()->toolTip(0), first);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(u"opt1"_s)->isChecked());
    // The dialog is never shown, so isVisible would be false for every child. isVisibleTo tells
    // whether the child would appear if the dialog did.
    EXPECT_FALSE(dialog.findChild<QComboBox*>(u"cmbNew"_s)->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.findChild<QRadioButton*>(u"opt0"_s)->text(), app->Template()->Title());
    EXPECT_TRUE(dialog.findChild<QGroupBox*>(u"Frame_Samples"_s)->isVisibleTo(&dialog));
    const int fullHeight = dialog.height();

    // The same edition, but its sample resource says there are none.
    const QString copy = machine.path("work") + u"/edition"_s;
    QDir().mkpath(copy);
    for (const QFileInfo& file : QDir(machine.sampleEdition()).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), copy + u'/' + file.fileName());
    // The copy may have inherited read-only permissions from the edition, so it is removed and
    // created anew instead of overwritten.
    QFile::remove(copy + u"/Sampleplans.xml"_s);
    QFile samples(copy + u"/Sampleplans.xml"_s);
    ASSERT_TRUE(samples.open(QIODevice::WriteOnly));
    samples.write("<?xml version=\"1.0\"?><sampleplans type=\"none\"/>");
    samples.close();
    auto bare = std::make_shared<WXN8_Template::Template>();
    ASSERT_TRUE(bare->Init(u"SBP"_s, copy));
    WXN8_App::frmNew without;
    without.setApplication(app.get());
    without.setDefaultTemplate(bare);
    without.Init(true);
    EXPECT_FALSE(without.findChild<QGroupBox*>(u"Frame_Samples"_s)->isVisibleTo(&without));
    // Hiding the samples must close the gap: the group below moves up to where the samples were,
    // and the dialog gets shorter.
    EXPECT_EQ(without.findChild<QGroupBox*>(u"Frame_Existing"_s)->y(),
              dialog.findChild<QGroupBox*>(u"Frame_Samples"_s)->y());
    EXPECT_LT(without.height(), fullHeight);
    EXPECT_TRUE(without.findChild<QRadioButton*>(u"opt0"_s)->isChecked());
    without.grab().save(testsupport::built(u"frmNew-nosamples.png"_s));
}

// The start dialog names the recent plans as the File menu does: by file name, same-named ones with their folders.
TEST_F(Lifecycle, TheStartDialogNamesRecentPlansByTheirFiles)
{
    const QString work = machine.path("work");
    const QStringList recent{work + u"/a/Bakery.sbp"_s, work + u"/b/Bakery.sbp"_s, work + u"/Window Cleaning.sbp"_s};
    for (const QString& path : recent)
        app->Template()->InsertMRU(path);
    WXN8_App::frmNew dialog;
    dialog.setApplication(app.get());
    dialog.setDefaultTemplate(app->Template());
    dialog.Init(false);
    auto* list = dialog.findChild<QTreeWidget*>(u"lstExisting"_s);
    QStringList shown;
    QStringList tips;
    // Starts at 1 because row 0 is not a recent plan.
    for (int row = 1; row < list->topLevelItemCount(); ++row) {
        shown << list->topLevelItem(row)->text(0);
        tips << list->topLevelItem(row)->toolTip(0);
    }
    // The latest insertion comes first. Window Cleaning.sbp is unique and stands alone, while the
    // two Bakery.sbp entries get their folder, b or a, in brackets; the tooltips keep the full
    // paths.
    EXPECT_EQ(shown, QStringList({u"Window Cleaning.sbp"_s, u"Bakery.sbp (b)"_s, u"Bakery.sbp (a)"_s}));
    EXPECT_EQ(tips, QStringList({recent[2], recent[1], recent[0]}));
}

TEST_F(Lifecycle, RestoreListsTheEditionsBackupsAndOpensOneUntitled)
{
    const QString folder = app->Template()->GetBackupFolder();
    QDir().mkpath(folder);
    QFile::copy(first, folder + u"/Kept.SBP"_s);
    // A file with another extension in the backup folder, which the list must leave out.
    QFile::copy(first, folder + u"/notes.txt"_s);
    WXN8_App::frmRestore dialog;
    dialog.Init(app.get());
    auto* list = dialog.findChild<QTreeWidget*>(u"ListView"_s);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"Kept.SBP"_s);
    EXPECT_TRUE(dialog.findChild<QPushButton*>(u"cmdRestore"_s)->isEnabled());
    dialog.grab().save(testsupport::built(u"frmRestore.png"_s));

    script.answers << u"restore"_s;
    // Shows a restore dialog of its own through the script; the local one above is used only to
    // look at the list.
    app->Restore();
    ASSERT_TRUE(app->Document());
    EXPECT_TRUE(app->Document()->MasterDatabase().isEmpty());
    // The backup is a source and not the plan's master, so opening it must not leave it locked.
    EXPECT_FALSE(WXN8_App::Library::IsFileLocked(folder + u"/Kept.SBP"_s));

    QFile::remove(folder + u"/Kept.SBP"_s);
    // The open dialog does not have to notice the deletion by itself; the refresh must empty the
    // list and disable the button along with it.
    dialog.RefreshList();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.findChild<QPushButton*>(u"cmdRestore"_s)->isEnabled());
}

TEST_F(Lifecycle, RestoreTellsTwoBackupsOfOneMinuteApartByTheirNamesEndAndTheSecond)
{
    const QString folder = app->Template()->GetBackupFolder();
    QDir().mkpath(folder);
    // A long common start: the two names differ only in the last digit before the closing brace,
    // so cutting them at the end would make them look the same.
    const QString stem = u"Ridgeway Landscaping Ltd - Business Plan 2027-"_s;
    const QStringList names{stem + u"{5D1C0A3E-7B42-4C1A-9E0F-2A6B8C4D1E01}.SBP"_s,
                            stem + u"{5D1C0A3E-7B42-4C1A-9E0F-2A6B8C4D1E02}.SBP"_s};
    const QDateTime minute(QDate(2027, 9, 16), QTime(14, 32, 5));
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder + u'/' + names.at(i);
        ASSERT_TRUE(QFile::copy(first, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The files are set to 14:32:05 and, 36 seconds on, 14:32:41. Both fall in the same
        // minute, so only a time with seconds can tell them apart.
        ASSERT_TRUE(file.setFileTime(minute.addSecs(36 * i), QFileDevice::FileModificationTime));
    }
    WXN8_App::frmRestore dialog;
    dialog.Init(app.get());
    // Shown for real, because the column widths and positions measured below depend on the
    // finished layout.
    dialog.show();
    auto* list = dialog.findChild<QTreeWidget*>(u"ListView"_s);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* rows[] = {list->topLevelItem(0), list->topLevelItem(1)};
    EXPECT_NE(rows[0]->text(1), rows[1]->text(1)) << rows[0]->text(1).toStdString();
    const QHeaderView* header = list->header();
    for (const QTreeWidgetItem* row : rows) {
        EXPECT_TRUE(names.contains(row->text(0))) << row->text(0).toStdString();
        EXPECT_EQ(row->toolTip(0), row->text(0)) << "the whole name on pointing at it";
        // The order of the two rows is left open, so each may carry either time.
        EXPECT_TRUE(row->text(1).contains(u"32:05"_s) || row->text(1).contains(u"32:41"_s)) << "to the second";
        // The column must be at least as wide as its text, or the seconds would be cut off.
        EXPECT_GE(header->sectionSize(1), list->fontMetrics().horizontalAdvance(row->text(1)));
    }
    EXPECT_LE(header->sectionViewportPosition(1) + header->sectionSize(1), list->viewport()->width())
        << "the time is in view";
    // Drawn without a selection, the two rows' names do not look alike.
    list->clearSelection();
    // A highlighted row would differ from the other by its colour alone, and the comparison of the
    // pictures would prove nothing about the names.
    list->setCurrentItem(nullptr);
    const QImage shown = list->viewport()->grab().toImage();
    const QRect first = list->visualItemRect(rows[0]);
    const QRect second = list->visualItemRect(rows[1]);
    // Images of different size are unequal in any case, so equal sizes are required before the
    // comparison means anything.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(shown.copy(first), shown.copy(second));
    list->setCurrentItem(list->topLevelItem(0));
    dialog.grab().save(testsupport::built(u"frmRestore-two.png"_s));
    EXPECT_EQ(list->headerItem()->text(1), WXN8_App::appText(u"restore"_s, u"collastbackup"_s));
}

} // namespace
