/*
 * Checks how launching through the application pool and leaving with ExitApp behave, without a
 * real main window or a user at the keyboard. The fixture registers two editions, then installs a
 * desktop factory, a prompt object and a document message hook, which write down what they are
 * asked to do. A test launches an edition with or without a file, takes the application from the
 * pool and compares the recorded calls and prompt ids with what it expects. The pool and the
 * installed hooks outlive a single test, so TearDown has to empty and reset them.
 */
#include "ShellMachine.h"

#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

/** The main window as a record of the calls made. */
class RecordedDesktop : public WXN8_App::IDesktop
{
public:
    explicit RecordedDesktop(QStringList& calls) : m_calls(calls) {}
    // Destruction stands for unloading: the entry appears when the last shared pointer to the
    // window is released, so its place in the list shows when the application let go of it.
    ~RecordedDesktop() override { m_calls << u"Desktop.Unload"_s; }
    void Init(Application*) override { m_calls << u"Desktop.Init"_s; }
    void Show() override { m_calls << u"Desktop.Show"_s; }
    WXN8_App::PageView::PageView* PageView() const override { return nullptr; }
    QObject* CDialog() const override { return nullptr; }
    WXN8_App::Actions::IComponent* ActiveComponent() const override { return nullptr; }
    void AutoSave(qint16) override {}
    WXN8_App::Actions::IProgress* ProgressBar() const override { return nullptr; }
    void Restore() override {}
    WXN8_App::INavigator* Navigator() const override { return nullptr; }
    WXN8_App::PageView::Instructions* Instructions() const override { return nullptr; }
    WXN8_App::IMenuBar* MenuBar() const override { return nullptr; }
    WId hwnd() const override { return 0; }
    void ShowPlan() override { m_calls << u"Desktop.ShowPlan"_s; }

private:
    // Refers to the fixture's list, which must outlive each window because even the destructor
    // appends to it.
    QStringList& m_calls;
};

// Gives the same fixed answer however often it is asked, and keeps the ids in order. Unless a test
// changes the fields, questions are answered with no and save prompts with Cancel.
class Answers : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString&, Icon) override { asked << id; }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return yes;
    }
    Reply YesNoCancel(const QString& id, const QString&) override
    {
        asked << id;
        return reply;
    }
    void ShowDialog(const QString& id, QDialog&) override { asked << id; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    QStringList asked;
    bool yes = false;
    Reply reply = Reply::Cancel;
};

class Launch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        machine.registerEdition(u"FRE"_s, machine.firstRunEdition());
        machine.setMachine(u"RanOnce"_s, u"-1"_s);
        machine.setMachine(u"WebUpdate"_s, u"0"_s);
        machine.setMachine(u"FMK"_s, u"0"_s);
        // Each call builds a new window that writes to the same list, so with two applications in
        // the pool their calls are mixed in calls.
        WXN8_App::DesktopPanes::installDesktop([this] { return std::make_shared<RecordedDesktop>(calls); });
        WXN8_App::ShellPrompts::install(&answers);
        // Messages from the document layer go into the same list as the shell's prompts, so a test
        // can check for either in one place.
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            answers.asked << request.id;
            return WXN8_Document::MessageAnswer::Ok;
        };
        QFile::copy(testsupport::fixture(u"plan.sbp"_s), unreadable);
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
        // QFile::copy carries over the permissions of its source; without this a read-only edition
        // file would give a plan that cannot be written.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        // The pool goes first: windows destroyed with it still append to calls, and the prompts
        // are still installed while applications are torn down.
        WXN8_App::AppPool::Items().clear();
        WXN8_App::DesktopPanes::installDesktop(nullptr);
        WXN8_App::ShellPrompts::install(nullptr);
        WXN8_Document::DocumentHooks::reset();
    }

    // The id is passed by reference and Launch may change it, so tests hand in a named variable
    // and can compare it afterwards.
    void launch(QString& templateId, const QString& file) { WXN8_App::AppPool::Launch(templateId, file); }

    // Declared first because the initializers of plan and unreadable below call machine.path.
    ShellMachine machine;
    QStringList calls;
    Answers answers;
    QString plan = machine.path("work") + u"/plan.sbp"_s;
    QString unreadable = machine.path("work") + u"/unreadable.sbp"_s;
};

TEST_F(Launch, APlanOpensAsTheUsersFileWithoutStartDialog)
{
    QString id = u"SBP"_s;
    launch(id, plan);
    EXPECT_EQ(id, "SBP");
    // Init is expected twice, before and after Show, and the plan is shown only once the window
    // has had both.
    EXPECT_EQ(calls, QStringList({u"Desktop.Init"_s, u"Desktop.Show"_s, u"Desktop.Init"_s, u"Desktop.ShowPlan"_s}));
    auto application = WXN8_App::AppPool::Items().at(0);
    ASSERT_TRUE(application->Document());
    EXPECT_EQ(application->Document()->MasterDatabase(), plan);
    EXPECT_FALSE(answers.asked.contains(u"frmNew"_s));
}

TEST_F(Launch, AnUnreadablePlanKeepsTheGivenTemplate)
{
    QString id = u"SBP"_s;
    launch(id, unreadable);
    EXPECT_EQ(id, "SBP");
    auto application = WXN8_App::AppPool::Items().at(0);
    EXPECT_FALSE(application->Document());
    EXPECT_FALSE(calls.contains(u"Desktop.ShowPlan"_s));
    EXPECT_FALSE(answers.asked.isEmpty());
}

TEST_F(Launch, AFailedRecoveryOpenLeadsToTheStartDialog)
{
    // The setting names a backup that this test never creates, so accepting the recovery leads to
    // an open that fails.
    common::RegAPI::SetValue(Hive::User,
                             common::AppGlobal::SettingsKey(u"SBP"_s),
                             u"AutoRecover"_s,
                             QString(machine.path("work") + u"/backup.sbp"_s),
                             common::RegAPI::String);
    answers.yes = true;
    QString id = u"SBP"_s;
    launch(id, QString());
    ASSERT_GE(answers.asked.size(), 2);
    EXPECT_EQ(answers.asked.first(), u"autorecover"_s);
    // Only the first and last prompts are fixed; messages about the failed open may come between
    // them. The recorded start dialog chooses nothing, hence no document at the end.
    EXPECT_EQ(answers.asked.last(), u"frmNew"_s);
    EXPECT_FALSE(WXN8_App::AppPool::Items().at(0)->Document());
}

TEST_F(Launch, RecoveryIsNotOfferedWithASecondApplicationInTheProcess)
{
    common::RegAPI::SetValue(Hive::User,
                             common::AppGlobal::SettingsKey(u"SBP"_s),
                             u"AutoRecover"_s,
                             QString(machine.path("work") + u"/backup.sbp"_s),
                             common::RegAPI::String);
    // The first launch only fills the pool. The recovery entry belongs to SBP, so the second
    // launch is the one that would have offered it.
    QString first = u"FRE"_s;
    launch(first, QString());
    QString second = u"SBP"_s;
    launch(second, QString());
    EXPECT_FALSE(answers.asked.contains(u"autorecover"_s));
    EXPECT_EQ(WXN8_App::AppPool::Items().count(), 2);
}

TEST_F(Launch, ExitAppClosesThePlanUnloadsTheWindowAndLeavesThePool)
{
    QString id = u"SBP"_s;
    launch(id, plan);
    // This shared pointer keeps the application alive after it leaves the pool, so its emptied
    // state can still be examined.
    auto application = WXN8_App::AppPool::Items().at(0);
    ASSERT_TRUE(WXN8_App::Library::IsFileLocked(plan));
    QObject::connect(application.get(), &Application::BeforeClose, [this] { calls << u"BeforeClose"_s; });
    QObject::connect(application.get(), &Application::AfterClose, [this] { calls << u"AfterClose"_s; });
    calls.clear();

    bool cancel = false;
    application->ExitApp(cancel, true, true);
    EXPECT_FALSE(cancel);
    // BeforeClose is expected twice, once before the window is unloaded and once just ahead of
    // AfterClose.
    EXPECT_EQ(calls, QStringList({u"BeforeClose"_s, u"Desktop.Unload"_s, u"BeforeClose"_s, u"AfterClose"_s}));
    EXPECT_FALSE(WXN8_App::Library::IsFileLocked(plan));
    EXPECT_FALSE(application->Desktop());
    EXPECT_FALSE(application->Document());
    EXPECT_FALSE(application->Template());
    EXPECT_FALSE(application->Helper());
    EXPECT_EQ(WXN8_App::AppPool::Items().count(), 0);

    calls.clear();
    // A repeated exit must find nothing left to close: no signal is raised and no window is
    // unloaded again.
    application->ExitApp(cancel, true, false);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Launch, ACancelledSaveQuestionKeepsTheApplication)
{
    QString id = u"SBP"_s;
    launch(id, plan);
    auto application = WXN8_App::AppPool::Items().at(0);
    // Marking the plan as changed is what brings up the save question; the Cancel reply must then
    // come back through the cancel argument.
    application->Document()->setIsDirty(true);
    answers.reply = Answers::Reply::Cancel;

    bool cancel = false;
    application->ExitApp(cancel, true, true);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(answers.asked.contains(u"prompt_savechanges"_s));
    EXPECT_TRUE(application->Desktop());
    EXPECT_TRUE(application->Document());
    EXPECT_EQ(WXN8_App::AppPool::Items().count(), 1);
}

TEST_F(Launch, AMissingFileIsAnError)
{
    QString id = u"SBP"_s;
    // Caught by hand because the description is compared, not just the type; FAIL makes the test
    // fail if Launch returns normally.
    try {
        launch(id, machine.path("work") + u"/gone.sbp"_s);
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.description(), "The file " + machine.path("work") + "/gone.sbp does not exist.");
    }
}

} // namespace
