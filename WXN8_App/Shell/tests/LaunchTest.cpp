#include "ShellMachine.h"

#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/PlanLifecycle.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

/** The plan lifecycle and main window as a record of the calls made. */
class FakeLifecycle : public WXN8_App::PlanLifecycle
{
public:
    class Desktop : public WXN8_App::IDesktop
    {
    public:
        explicit Desktop(QStringList& calls) : m_calls(calls) {}
        ~Desktop() override { m_calls << u"Desktop.Unload"_s; }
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
        QStringList& m_calls;
    };

    QString GetTemplateID(const QString&) override { return planTemplateId; }
    std::shared_ptr<WXN8_Template::Template>
    FindTemplate(const QString& TemplateID, const std::shared_ptr<WXN8_Template::Template>&, bool) override
    {
        calls << u"FindTemplate "_s + TemplateID;
        const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
        return templates->contains(TemplateID) ? templates->item(TemplateID) : nullptr;
    }
    std::shared_ptr<WXN8_App::IDesktop> NewDesktop() override { return std::make_shared<Desktop>(calls); }
    bool OpenPlan(Application&,
                  const QString& Filename,
                  bool UpdateMaster,
                  bool,
                  const std::shared_ptr<WXN8_Template::Template>&,
                  int) override
    {
        calls << u"OpenPlan %1 %2"_s.arg(QFileInfo(Filename).fileName()).arg(UpdateMaster);
        hasDocument = openSucceeds;
        return openSucceeds;
    }
    bool StartApp(Application&, const QString& TemplateID, bool DefaultNew) override
    {
        calls << u"StartApp %1 %2"_s.arg(TemplateID).arg(DefaultNew);
        return true;
    }
    bool CanClose(Application&) override
    {
        calls << u"CanClose"_s;
        return canClose;
    }
    bool HasDocument(const Application&) const override { return hasDocument; }
    void ClosePlan(Application&) override
    {
        calls << u"ClosePlan"_s;
        hasDocument = false;
    }

    QStringList calls;
    QString planTemplateId;
    bool openSucceeds = true;
    bool canClose = true;
    bool hasDocument = false;
};

class Answers : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString&, Icon) override { asked << id; }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return yes;
    }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    QStringList asked;
    bool yes = false;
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
        WXN8_App::PlanLifecycle::install(&lifecycle);
        WXN8_App::ShellPrompts::install(&answers);
        QFile::copy(testsupport::fixture(u"plan.sbp"_s), plan);
    }
    void TearDown() override
    {
        WXN8_App::AppPool::Items().clear();
        WXN8_App::PlanLifecycle::install(nullptr);
        WXN8_App::ShellPrompts::install(nullptr);
    }

    void launch(QString& templateId, const QString& file) { WXN8_App::AppPool::Launch(templateId, file); }

    ShellMachine machine;
    FakeLifecycle lifecycle;
    Answers answers;
    QString plan = machine.path("work") + u"/plan.sbp"_s;
};

TEST_F(Launch, APlanOpensUnderItsOwnTemplateWithoutStartDialog)
{
    lifecycle.planTemplateId = u"FRE"_s;
    QString id = u"SBP"_s;
    launch(id, plan);
    EXPECT_EQ(id, "FRE");
    EXPECT_EQ(lifecycle.calls,
              QStringList({u"FindTemplate FRE"_s,
                           u"Desktop.Init"_s,
                           u"Desktop.Show"_s,
                           u"Desktop.Init"_s,
                           u"OpenPlan plan.sbp 1"_s}));
}

TEST_F(Launch, AnUnreadablePlanKeepsTheGivenTemplate)
{
    lifecycle.planTemplateId = u"XYZ"_s;
    QString id = u"SBP"_s;
    launch(id, plan);
    EXPECT_EQ(id, "SBP");
    EXPECT_TRUE(lifecycle.calls.contains(u"OpenPlan plan.sbp 1"_s));
}

TEST_F(Launch, AFailedRecoveryOpenLeadsToTheStartDialog)
{
    common::RegAPI::SetValue(Hive::User,
                             common::AppGlobal::SettingsKey(u"SBP"_s),
                             u"AutoRecover"_s,
                             QString(machine.path("work") + u"/backup.sbp"_s),
                             common::RegAPI::String);
    answers.yes = true;
    lifecycle.openSucceeds = false;
    QString id = u"SBP"_s;
    launch(id, QString());
    EXPECT_EQ(answers.asked, QStringList({u"autorecover"_s}));
    EXPECT_TRUE(lifecycle.calls.contains(u"OpenPlan backup.sbp 0"_s));
    EXPECT_EQ(lifecycle.calls.last(), "StartApp SBP 0");
}

TEST_F(Launch, RecoveryIsNotOfferedWithASecondApplicationInTheProcess)
{
    common::RegAPI::SetValue(Hive::User,
                             common::AppGlobal::SettingsKey(u"SBP"_s),
                             u"AutoRecover"_s,
                             QString(machine.path("work") + u"/backup.sbp"_s),
                             common::RegAPI::String);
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
    auto application = WXN8_App::AppPool::Items().at(0);
    lifecycle.calls.clear();

    bool cancel = false;
    application->ExitApp(cancel, true, true);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(lifecycle.calls, QStringList({u"CanClose"_s, u"Desktop.Unload"_s, u"ClosePlan"_s}));
    EXPECT_FALSE(application->Desktop());
    EXPECT_FALSE(application->Template());
    EXPECT_FALSE(application->Helper());
    EXPECT_EQ(WXN8_App::AppPool::Items().count(), 0);

    lifecycle.calls.clear();
    application->ExitApp(cancel, true, false);
    EXPECT_TRUE(lifecycle.calls.isEmpty());
}

TEST_F(Launch, ACancelledSaveQuestionKeepsTheApplication)
{
    QString id = u"SBP"_s;
    launch(id, plan);
    auto application = WXN8_App::AppPool::Items().at(0);
    lifecycle.canClose = false;

    bool cancel = false;
    application->ExitApp(cancel, true, true);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(application->Desktop());
    EXPECT_TRUE(lifecycle.hasDocument);
    EXPECT_EQ(WXN8_App::AppPool::Items().count(), 1);
}

TEST_F(Launch, AMissingFileIsAnError)
{
    QString id = u"SBP"_s;
    try {
        launch(id, machine.path("work") + u"/gone.sbp"_s);
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.description(), "The file " + machine.path("work") + "/gone.sbp does not exist.");
    }
}

} // namespace
