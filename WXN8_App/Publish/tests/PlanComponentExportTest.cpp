// File, Export of plan items as a plan component, and File, Import of that file into another plan, both driven
// through the wizards as a user drives them.
#include "ExportWizardWalk.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_App/Shell/tests/SamplePlanInProgram.h"

#include "WXN8_ExportWizard/ExportTypes.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"
#include "WXN8_ExportWizard/pages/SelectItems.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/OverwritePrompt.h"

#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Key of the bakery topic that each test exports. The first test expects the same value back as
// the sourceid of the entry in the component file.
const QString kComponentSummary = u"10000000000000000000000000000100"_s;

// Fixture that opens sample plans in the running program and answers its dialogs through static
// hooks. A test exports from one copied plan, opens a second and counts its topics before and
// after the import.
class PlanComponentRun : public shelltest::SamplePlanInProgram
{
protected:
    void SetUp() override
    {
        // The publisher goes in before the base set-up and comes out after the base tear-down, so
        // it is present for as long as the sample program lives.
        WXN8_App::Publish::install();
        SamplePlanInProgram::SetUp();
        // The hook captures this fixture and records each prompt in boxes, where the import tests
        // look for unexpected questions.
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
        // Nothing of the open plan is to be replaced.
        Wxn8_Port::PortLibrary::setModalRunner(
            [](QDialog& dialog) { static_cast<Wxn8_Port::OverwritePrompt&>(dialog).button("btnNotoAll")->click(); });
    }
    void TearDown() override
    {
        // Both hooks are static and outlive the fixture, and the message hook holds a pointer to
        // it, so they are emptied before the fixture is destroyed.
        Wxn8_Port::PortLibrary::setModalRunner({});
        Wxn8_Port::PortLibrary::setMessageHook({});
        SamplePlanInProgram::TearDown();
        WXN8_App::IPublisher::install(nullptr);
    }

    /** Opens a copy of a plan that comes with the edition. */
    bool openSample(const QString& name)
    {
        // Tests work on a copy in the work folder, which leaves the edition's own sample as it
        // was.
        const QString copy = machine.path("work") + u'/' + name;
        // QFile::copy refuses to overwrite, so a copy left in the folder must go first.
        QFile::remove(copy);
        if (!QFile::copy(machine.sampleEdition() + u"/Samples/"_s + name, copy))
            return false;
        // QFile::copy also takes over the source's permissions, and a read-only sample would
        // otherwise give a read-only plan.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return app->OpenPlan(copy, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal);
    }

    /** File, Export of the chosen items as a plan component into target; the wizard's last page when it stayed. */
    QString
    exportComponent(const QStringList& chosen, const QString& target, const std::function<void()>& beforeFinish = {})
    {
        // Stays empty unless the finish step is reached a second time, so an empty result means
        // the wizard was not held on its last page.
        QString stayedOn;
        int finishes = 0;
        // Called with the name of each wizard step. Steps not named here are passed with their
        // settings as they stand, and returning true lets the walk go on.
        publishtest::walkExportWizard(*app, [&](const QString& step, WXN8_Wizard::frmWizard& form) {
            if (step == u"choices"_s) {
                publishtest::chooseExportFormat(form, WXN8_ExportWizard::Export_Plancomponent);
            } else if (step == u"selectitems"_s) {
                auto* page = form.findChild<WXN8_ExportWizard::SelectItems*>();
                page->findChild<QRadioButton*>(u"optSelected"_s)->setChecked(true);
                page->setSelectedItems(chosen);
            } else if (step == u"saveas"_s) {
                form.findChild<WXN8_ExportWizard::SaveAs*>()->setPath(target);
            } else if (step == u"finish"_s) {
                // Runs on the first visit only, after the save page has taken the path and before
                // anything is written.
                if (finishes == 0 && beforeFinish)
                    beforeFinish();
                // The first visit finds 0, raises it to 1 and lets the wizard finish. A second
                // visit finds 1, which means finishing failed and the page came back, so the form
                // is rejected to end the walk.
                if (finishes++ > 0) {
                    stayedOn = step;
                    form.reject();
                    return false;
                }
            }
            return true;
        });
        return stayedOn;
    }

    /** The open plan's topics as "title: text". */
    QStringList topics()
    {
        QStringList found;
        const auto all = plan().Data()->Topics();
        // The collection counts from 1. An index that gives no topic is skipped, so the list can
        // be shorter than Count().
        for (qint32 i = 1; i <= all->Count(); ++i) {
            if (const auto topic = all->ItemByIndex(i))
                found << topic->Title() + u": "_s + topic->Text();
        }
        return found;
    }

    // Prompts raised through PortLibrary, in order. The export's own messages arrive in
    // messages.shown instead.
    QStringList boxes;
};

TEST_F(PlanComponentRun, AnExportedTopicComesIntoAnotherPlanAsANewTopic)
{
    ASSERT_TRUE(openSample(u"HarbourStreetBakery.sbp"_s));
    const QString component = machine.path("work") + u"/summary.pdp"_s;
    EXPECT_TRUE(exportComponent({kComponentSummary}, component).isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(progress.calls.first(), u"start"_s);
    EXPECT_EQ(progress.calls.last(), u"finish"_s);
    platform::xml::XmlDocument written;
    ASSERT_TRUE(written.load(component));
    EXPECT_EQ(written.documentElement().baseName(), u"importitems"_s);
    const auto items = written.documentElement().selectNodes(u"./importitem"_s);
    ASSERT_EQ(items.size(), 1) << written.xml().left(2000).toStdString();
    // The entry must keep the key of the plan item it came from.
    EXPECT_EQ(items.item(0).attribute(u"sourceid"_s), kComponentSummary);
    EXPECT_EQ(items.item(0).attribute(u"addasnew"_s), u"-1"_s);
    EXPECT_EQ(items.item(0).attribute(u"import"_s), u"-1"_s);
    const auto topic = items.item(0).selectSingleNode(u"./planitem"_s);
    ASSERT_FALSE(topic.isNull());
    EXPECT_TRUE(topic.xml().contains(u"Harbour Street Bakery is a new"_s));

    ASSERT_TRUE(openSample(u"GreenLaneGardenServices.sbp"_s));
    const QStringList before = topics();
    // The target plan must not hold the bakery's text already, or the count after the import would
    // prove nothing.
    ASSERT_TRUE(before.filter(u"Harbour Street Bakery is a new"_s).isEmpty());
    // A failed ASSERT inside this lambda leaves only the lambda, and the checks after the call
    // still run.
    runImportWizard([&](QDialog& window) {
        auto* kinds = shown<Wxn8_ImportWizard::ImportTypeStep>(window);
        ASSERT_NE(kinds, nullptr);
        const auto found = kinds->Listbox()->findItems(u"Plan components from a file"_s, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        kinds->Listbox()->setCurrentItem(found.first());
        next(window);
        auto* file = shown<Wxn8_ImportWizard::GetFileStep>(window);
        ASSERT_NE(file, nullptr);
        file->Text()->setText(component);
        next(window);
        // Leaving the file step completes the import and closes the wizard, so no further page is
        // answered.
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    const QStringList after = topics();
    // One more topic, together with the loop below, shows that the import added an item and
    // replaced none.
    ASSERT_EQ(after.size(), before.size() + 1);
    for (const QString& topic : before)
        EXPECT_TRUE(after.contains(topic)) << "the plan's own topics stay as they were: " << topic.toStdString();
    const QStringList added = after.filter(u"Harbour Street Bakery is a new"_s);
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added.first().startsWith(u"Executive Summary"_s)) << added.first().toStdString();
}

TEST_F(PlanComponentRun, AnExportedTopicCopiedUnderFreshSourceIdsComesInOnceForEachCopy)
{
    ASSERT_TRUE(openSample(u"HarbourStreetBakery.sbp"_s));
    const QString component = machine.path("work") + u"/summary.pdp"_s;
    EXPECT_TRUE(exportComponent({kComponentSummary}, component).isEmpty());
    // The file as the program wrote it, its entry copied twice under keys of their own.
    platform::xml::XmlDocument written;
    ASSERT_TRUE(written.load(component));
    platform::xml::XmlNode root = written.documentElement();
    const platform::xml::XmlNode exported = root.selectSingleNode(u"./importitem"_s);
    ASSERT_FALSE(exported.isNull());
    // Each clone goes directly before the original, giving the order A001, A002, original.
    // insertBefore returns the inserted node, so the new key lands on the clone and the original
    // keeps its own.
    for (const QString& key : {u"7000000000000000000000000000A001"_s, u"7000000000000000000000000000A002"_s})
        root.insertBefore(exported.cloneNode(true), exported).setAttribute(u"sourceid"_s, key);
    // Saved over the exported file, because the import below reads the same path.
    ASSERT_TRUE(written.save(component));

    ASSERT_TRUE(openSample(u"GreenLaneGardenServices.sbp"_s));
    const qsizetype before = topics().size();
    runImportWizard([&](QDialog& window) {
        auto* kinds = shown<Wxn8_ImportWizard::ImportTypeStep>(window);
        ASSERT_NE(kinds, nullptr);
        const auto found = kinds->Listbox()->findItems(u"Plan components from a file"_s, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        kinds->Listbox()->setCurrentItem(found.first());
        next(window);
        auto* file = shown<Wxn8_ImportWizard::GetFileStep>(window);
        ASSERT_NE(file, nullptr);
        file->Text()->setText(component);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    const QStringList after = topics();
    // Three entries with three different source ids give three topics, although their contents are
    // identical.
    EXPECT_EQ(after.size(), before + 3);
    EXPECT_EQ(after.filter(u"Harbour Street Bakery is a new"_s).size(), 3);
}

TEST_F(PlanComponentRun, AComponentThatCannotBeWrittenKeepsTheWizardOpenAndSaysWhy)
{
    ASSERT_TRUE(openSample(u"HarbourStreetBakery.sbp"_s));
    const QString component = machine.path("work") + u"/gone/summary.pdp"_s;
    // The folder has to exist while the save page checks the path, and is removed only at the
    // finish step.
    ASSERT_TRUE(QDir().mkpath(machine.path("work") + u"/gone"_s));
    // The folder goes away once the save page accepted it.
    const auto removeFolder = [&] { QDir(machine.path("work") + u"/gone"_s).removeRecursively(); };
    // The first finish fails for want of the folder and the wizard returns to its last page, which
    // the second visit reports as "finish".
    EXPECT_EQ(exportComponent({kComponentSummary}, component, removeFolder), u"finish"_s);
    EXPECT_FALSE(QFileInfo::exists(component));
    // Exactly one message is expected, and it must name the full path that could not be written.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().contains(component)) << messages.shown.first().toStdString();
}

} // namespace
