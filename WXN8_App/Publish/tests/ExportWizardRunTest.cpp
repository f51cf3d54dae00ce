// File, Export on the program's application with the sample plan open, the export wizard driven as a user drives
// it: a write that fails on Finish keeps the wizard open with the choices made and tells the cause; Finish again
// once the cause is gone writes the file.
#include "ExportWizardWalk.h"
#include "PublishTestSupport.h"

#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_ExportWizard/ExportTypes.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"
#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

/** Messages of the program and of the print engine, as their texts. */
class ExportRunPrompts : public WXN8_App::ShellPrompts
{
public:
    // install hands back the prompts that were in force, and the destructor puts them back, so
    // objects of this kind must end in the reverse order of their making.
    ExportRunPrompts() { m_previous = install(this); }
    ~ExportRunPrompts() override { install(m_previous); }
    void Message(const QString&, const QString& text, Icon) override { messages << text; }
    bool Question(const QString&, const QString&) override { return true; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    // Filled by Message and by the print engine's hook that the fixture sets, so the count of
    // entries covers both sources in the order they spoke.
    QStringList messages;

private:
    ShellPrompts* m_previous = nullptr;
};

struct FailedWriteCase
{
    const char* name;
    qint32 type;
    const char* file;
    // Compared as a prefix of the first four bytes written: the two Office formats are zip
    // packages and start with PK, which is shorter than four bytes.
    QByteArray magic;
};

const FailedWriteCase kFailedWrites[] = {
    {"Pdf", WXN8_ExportWizard::Export_PDF, "Bakery.pdf", "%PDF"},
    {"WordProcessor", WXN8_ExportWizard::Export_Word, "Bakery.docx", "PK"},
    {"Presentation", WXN8_ExportWizard::Export_PowerPoint, "Bakery.pptx", "PK"},
};

class ExportWizardRun : public testing::TestWithParam<FailedWriteCase>
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        // Document messages are answered here and not recorded, so they don't disturb the message
        // counts the test checks.
        WXN8_Document::DocumentHooks::current().message = [](const WXN8_Document::MessageRequest&) {
            return WXN8_Document::MessageAnswer::Ok;
        };
        // The hook captures the fixture, so TearDown has to clear it before prompts is gone.
        WXN8_Publish::PublishLibrary::setMessageHook(
            [this](const QString& text, const QString&) { prompts.messages << text; });
        app = publishtest::programOnSamplePlan(machine);
        ASSERT_TRUE(app);
        // Tables and charts are published through the views the program's pages bind.
        views = std::make_unique<publishtest::ProgramViews>(*app);
        ASSERT_TRUE(views->bound);
    }
    void TearDown() override
    {
        // The views were built on a reference to the application, so they go first; the publisher
        // and the hooks are taken down only once the application has ended.
        views.reset();
        app.reset();
        WXN8_App::IPublisher::install(nullptr);
        WXN8_Publish::PublishLibrary::setMessageHook({});
        WXN8_Document::DocumentHooks::reset();
    }

    // Members are destroyed in reverse order, so the machine and the prompts outlast the
    // application even when SetUp stops halfway.
    shelltest::ShellMachine machine;
    ExportRunPrompts prompts;
    std::unique_ptr<WXN8_App::Application> app;
    std::unique_ptr<publishtest::ProgramViews> views;
};

TEST_P(ExportWizardRun, AFailedWriteKeepsTheWizardOpenWithItsChoicesAndSaysWhy)
{
    const QString folder = machine.path("work") + u"/out"_s;
    // A sibling of the target folder, so moving the folder away and back is a plain rename.
    const QString aside = machine.path("work") + u"/out-away"_s;
    const QString target = folder + u'/' + QString::fromLatin1(GetParam().file);
    ASSERT_TRUE(QDir().mkpath(folder));
    int finishes = 0;
    QString stayedOn;
    // This value and the one below start as failures: if the wizard never comes back to its finish
    // page, the checks after the walk can't pass by accident.
    qsizetype messagesAfterFailure = -1;
    bool failedFileWritten = true;
    publishtest::walkExportWizard(*app, [&](const QString& step, WXN8_Wizard::frmWizard& form) {
        if (step == u"choices"_s) {
            publishtest::chooseExportFormat(form, GetParam().type);
        } else if (step == u"saveas"_s) {
            form.findChild<WXN8_ExportWizard::SaveAs*>()->setPath(target);
        } else if (step == u"finish"_s) {
            if (auto* open = form.findChild<QCheckBox*>(u"chkOpen"_s))
                open->setChecked(false);
            // Returning true after the rename makes the walk click Finish, so the write meets a
            // missing folder that was still there when the path was entered.
            if (finishes == 0) {
                // The folder goes away after the save page accepted it.
                EXPECT_TRUE(QDir().rename(folder, aside));
            } else if (finishes == 1) {
                // Being asked about the finish page a second time shows that the wizard stayed
                // open. The state is sampled before the folder returns, because the next click
                // writes the file.
                stayedOn = step;
                messagesAfterFailure = prompts.messages.size();
                // Both places are looked at, since a file could lie in the folder that was moved
                // away or in one made anew at the old path.
                failedFileWritten = QFileInfo::exists(target) || QFileInfo::exists(aside + u'/' + GetParam().file);
                EXPECT_TRUE(QDir().rename(aside, folder));
            } else {
                // A third visit means the second Finish failed too. Closing the wizard ends the
                // walk; the count stays at 2, so the failure shows in the message count or the
                // missing file below.
                form.reject();
                return false;
            }
            ++finishes;
        }
        return true;
    });

    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(stayedOn, u"finish"_s);
    EXPECT_FALSE(failedFileWritten);
    // Fatal, because first() below needs an entry in the list.
    ASSERT_EQ(messagesAfterFailure, 1) << prompts.messages.join(u'\n').toStdString();
    const QString told = prompts.messages.first();
    EXPECT_TRUE(told.contains(folder) && told.contains(u"does not exist"_s)) << told.toStdString();
    EXPECT_EQ(prompts.messages.size(), 1) << "the second Finish wrote without a message";
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(4).startsWith(GetParam().magic));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportWizardRun, testing::ValuesIn(kFailedWrites), testsupport::CaseName{});

} // namespace
