// Sharing plan data between two plans of the sample edition in the program, and the plan's team members.

#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "WXN8_App/Collaborate/CollaborateTexts.h"
#include "WXN8_App/Collaborate/frmCollaborate.h"
#include "WXN8_App/Collaborate/frmCollaborateAdvanced.h"
#include "WXN8_App/Collaborate/frmCollaborateTeam.h"
#include "WXN8_App/Collaborate/frmMember.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/TeamDialog.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/OverwritePrompt.h"
#include "Wxn8_Port/dialogs/WebBrowserForm.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextBrowser>

#include <functional>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;
using WXN8_App::Collaborate::frmCollaborate;

namespace {

// The tests address plan items by these fixed ids, so the sample plan has to hold them. kProducts
// and kLocation are read as topics; kStartup is expected among the children sent along with
// kProducts.
const QString kCompany = u"10000000000000000000000000000200"_s;
const QString kProducts = u"10000000000000000000000000000220"_s;
const QString kLocation = u"10000000000000000000000000000230"_s;
const QString kStartup = u"20000000000000000000000000000100"_s;

// Records messages instead of showing them. Each entry is the id, a space and the text, so a test
// can check the id with startsWith(). Questions are answered with no.
class Messages : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override { shown << id + u' ' + text; }
    bool Question(const QString&, const QString&) override { return false; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }
    QStringList shown;
};

/** Drives the modal windows in the order they come: each step gets the next window shown. */
struct Windows
{
    using Step = std::function<void(QDialog&)>;
    // One runner serves both the collaboration dialogs and the port library's windows, so all of
    // them draw on the same queue of steps. It captures this object, which therefore has to live
    // as long as the runner is installed.
    Windows()
    {
        const auto run = [this](QDialog& dialog) {
            // Recorded before a step is looked for, so a window nobody expected still appears in
            // `shown` and makes the comparison there fail.
            shown << dialog.objectName();
            dialog.show();
            QTest::qWait(10);
            // The step leaves the queue before it runs. That matters because a step may open
            // another window, which enters this runner again and must get the following step,
            // while the outer step waits and then goes on.
            if (!steps.isEmpty())
                steps.takeFirst()(dialog);
            // Closes a window that its step left open, or that had no step, so the caller does not
            // go on with the window still showing.
            if (dialog.isVisible())
                dialog.done(QDialog::Rejected);
        };
        WXN8_App::Collaborate::setModalRunner(run);
        Wxn8_Port::PortLibrary::setModalRunner(run);
    }
    // The installed runners point to this object, so they are taken out before it goes.
    ~Windows()
    {
        WXN8_App::Collaborate::setModalRunner({});
        Wxn8_Port::PortLibrary::setModalRunner({});
    }
    QList<Step> steps;
    QStringList shown;
};

// Saves a picture of the window under the build's screenshots directory, which is made if it is
// not there. A failed save fails the test but lets it run on.
void screenshot(QWidget& window, const char* name)
{
    QDir().mkpath(testsupport::built(u"screenshots"_s));
    EXPECT_TRUE(window.grab().save(testsupport::built(u"screenshots/"_s + QString::fromLatin1(name) + u".png"_s)));
}

// Finds a control by the object name its dialog gave it, so renaming one in a dialog's constructor
// breaks the steps that use it. A missing control is reported by that name.
template <class Control> Control* control(QWidget& window, const char* name)
{
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

class Collaboration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered first, because openPlan() starts the application with this edition id.
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        WXN8_App::ShellPrompts::install(&messages);
        // Answers the document's own messages with OK, so none of them waits for a user.
        WXN8_Document::DocumentHooks::current().message = [](const WXN8_Document::MessageRequest&) {
            return WXN8_Document::MessageAnswer::Ok;
        };
        frmCollaborate::install();
    }
    // These hooks are global and would reach into the next test. The prompts in particular point
    // to a member of this fixture, which is destroyed right after.
    void TearDown() override
    {
        WXN8_App::TeamDialog::setHook({});
        Application::installCollaborate({});
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }
    /** A running edition with a copy of the sample plan open. */
    std::unique_ptr<Application> openPlan(const QString& name)
    {
        // Each test works on its own copy under its own name, so saving or changing a plan leaves
        // the sample as it was.
        const QString file = machine.path("work") + u'/' + name;
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, file);
        // QFile::copy carries the permissions over, so the copy of a read-only sample could not be
        // saved without this.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        auto app = std::make_unique<Application>();
        app->Init(u"SBP"_s);
        // An EXPECT, since the ASSERT macros can only be used in functions that return nothing.
        EXPECT_TRUE(
            app->OpenPlan(file, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
        return app;
    }
    static WXN8_PlanData::PlanData& plan(Application& app) { return *app.Document()->Plandata(); }
    // A missing item, or one that is not a topic, gives an empty string, so a comparison fails
    // instead of a null pointer being followed.
    static QString topicText(Application& app, const QString& id)
    {
        const auto topic =
            std::dynamic_pointer_cast<WXN8_PlanData::TopicItem>(plan(app).Data()->Item(id, WXN8_PlanData::nodeTopic));
        return topic ? topic->Text() : QString();
    }
    // Changes the text of a topic and saves it back to the plan data. The ASSERT ends only this
    // helper, not the test that called it.
    static void setTopicText(Application& app, const QString& id, const QString& text)
    {
        auto topic =
            std::dynamic_pointer_cast<WXN8_PlanData::TopicItem>(plan(app).Data()->Item(id, WXN8_PlanData::nodeTopic));
        ASSERT_TRUE(topic);
        topic->setText(text);
        std::shared_ptr<QObject> item = topic;
        plan(app).Data()->Save(item);
    }

    ShellMachine machine;
    Messages messages;
};

TEST_F(Collaboration, SendToWritesTwoTopicsAndATableThatASecondPlanReceives)
{
    // The sender's plan: the products topic holds the location topic and the start-up table, all changed.
    QString sent;
    {
        // The sender lives in this block only and is gone before the receiver opens; what passes
        // between them is the file named by `sent`.
        auto sender = openPlan(u"sender.sbp"_s);
        QVariant parent = kProducts;
        // With the location moved under the products topic, selecting that one topic has to send
        // all three items.
        plan(*sender).Data()->ParentChild()->SetRelationship(WXN8_PlanData::nodeTopic, kLocation, parent);
        plan(*sender).Outline()->Refresh();
        setTopicText(*sender, kProducts, u"<P>Sourdough, rye and seeded loaves.</P>"_s);
        setTopicText(*sender, kLocation, u"<P>Harbour Street, by the fish market.</P>"_s);
        // The receiver later reads the same range with the same two indexes and has to find 4321
        // there.
        ASSERT_TRUE(sender->Document()->Workbook()->SetRangeValues(4321.0, u"db_startup_expenses"_s, 1, 2));

        const QByteArray path = qgetenv("PATH");
        // The fixture directory goes in front of the search path, so a mail command there is found
        // before the system's. The arguments it is started with are read from the file that
        // WXN8_CAPTURE names.
        qputenv("PATH", QByteArray(WXN8_FIXTURES_DIR "/../../../Shell/tests/fixtures/bin:") + path);
        const QString capture = machine.path("work") + u"/mail-arguments"_s;
        qputenv("WXN8_CAPTURE", capture.toUtf8());
        WXN8_App::Navigator::Navigator_Outline page;
        page.Init(sender.get());
        page.superOutline()->SelectItem(kProducts);
        page.SendTo(u"bob@example.org"_s);
        // The mail command runs as a process of its own, so its output is waited for: up to 100
        // turns of 20 ms, about two seconds. qWait() keeps events running meanwhile.
        for (int i = 0; i < 100 && !QFile::exists(capture); ++i)
            QTest::qWait(20);
        // Put back before the first ASSERT, so that a failure below does not leave the changed
        // path to later tests.
        qputenv("PATH", path);
        QFile file(capture);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The captured arguments are separated by zero bytes, so a path with spaces stays in one
        // piece. The argument after `--attach` is the file that was mailed.
        const QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0), Qt::SkipEmptyParts);
        const qsizetype attach = arguments.indexOf(u"--attach"_s);
        ASSERT_GE(attach, 0);
        sent = machine.path("work") + u"/received.pdc"_s;
        // Copied under a name of the test's own, so the receiving half does not depend on how long
        // the mailed file stays where it was.
        ASSERT_TRUE(QFile::copy(arguments.at(attach + 1), sent));
    }
    platform::xml::XmlDocument component;
    ASSERT_TRUE(component.load(sent));
    QStringList entries;
    // The ids are gathered in file order and compared as a whole list, so an extra item or a
    // different order fails too.
    const auto items = component.documentElement().selectNodes(u"importitem"_s);
    for (qsizetype i = 0; i < items.length(); ++i)
        entries << items.item(i).attribute(u"sourceid"_s);
    EXPECT_EQ(entries, (QStringList{kProducts, kStartup, kLocation})); // the topic, then its children in order

    // The receiver takes the file in through Collaborate, previews the incoming topic and accepts all.
    auto receiver = openPlan(u"receiver.sbp"_s);
    QString previewed;
    Windows windows;
    windows.steps = {
        [&](QDialog& dialog) {
            control<QRadioButton>(dialog, "optImport")->click();
            control<QLineEdit>(dialog, "txtImportFile")->setText(sent);
            screenshot(dialog, "collaborate-receive");
            control<QPushButton>(dialog, "cmdOK")->click();
        },
        [&](QDialog& dialog) {
            // The cast relies on the order of the steps alone; the window names are compared only
            // after the run.
            auto& prompt = static_cast<Wxn8_Port::OverwritePrompt&>(dialog);
            screenshot(prompt, "collaborate-overwrite-prompt");
            // Opens the preview, whose step runs to its end within this click. Only then does the
            // next line answer the prompt.
            prompt.button("btnSourcePreview")->click();
            prompt.button("btnYestoAll")->click();
        },
        [&](QDialog& dialog) {
            auto& preview = static_cast<Wxn8_Port::WebBrowserForm&>(dialog);
            // Kept in a variable of the test, because the preview is closed before the text is
            // checked.
            previewed = preview.browser()->toPlainText();
            screenshot(preview, "collaborate-preview");
            preview.closeButton()->click();
        },
    };
    receiver->Collaborate();
    // Three items come in but the prompt appears once: the answer to the first one holds for the
    // rest.
    EXPECT_EQ(windows.shown, (QStringList{u"frmCollaborate"_s, u"OverwritePrompt"_s, u"WebBrowserForm"_s}));
    EXPECT_TRUE(previewed.contains(u"Sourdough"_s)) << previewed.toStdString();
    EXPECT_TRUE(topicText(*receiver, kProducts).contains(u"Sourdough, rye and seeded loaves."_s));
    EXPECT_TRUE(topicText(*receiver, kLocation).contains(u"by the fish market"_s));
    EXPECT_DOUBLE_EQ(com::CDbl(receiver->Document()->Workbook()->GetRangeValues(u"db_startup_expenses"_s, 1, 2)),
                     4321.0);
    // An import that failed would have left a message here.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// Three windows are nested here: sharing opens the team list, which opens the member dialog.
// Sharing itself ends with Cancel, yet the member has to be kept, because the team is stored by
// its own dialog's OK and not by the sharing.
TEST_F(Collaboration, TeamMembersAddedInTheDialogAreKeptByThePlan)
{
    auto app = openPlan(u"team.sbp"_s);
    QStringList recipients;
    QStringList listed;
    Windows windows;
    // Each window's step runs on while the windows it opens come and go.
    windows.steps = {
        [&](QDialog& dialog) {
            screenshot(dialog, "collaborate-share");
            // Returns after the team dialog has closed, so the list of recipients read next
            // already has to show the new member.
            control<QPushButton>(dialog, "cmdModifyMembers")->click();
            auto* list = control<QComboBox>(dialog, "cmbSendTo");
            for (int i = 0; i < list->count(); ++i)
                recipients << list->itemText(i);
            control<QPushButton>(dialog, "cmdCancel")->click();
        },
        [&](QDialog& dialog) {
            // Runs the member dialog's step before it returns, so the list read below already has
            // the new row.
            control<QPushButton>(dialog, "cmdAdd")->click();
            auto* list = control<QListWidget>(dialog, "lstMembers");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            screenshot(dialog, "collaborate-team");
            control<QPushButton>(dialog, "cmdOK")->click();
        },
        [&](QDialog& dialog) {
            auto& member = static_cast<WXN8_App::Collaborate::frmMember&>(dialog);
            member.nameBox()->setText(u"Ann Baker"_s);
            member.emailBox()->setText(u"ann@example.org"_s);
            screenshot(member, "collaborate-member");
            control<QPushButton>(dialog, "cmdOK")->click();
        },
    };
    app->Collaborate();
    EXPECT_EQ(windows.shown, (QStringList{u"frmCollaborate"_s, u"frmCollaborateTeam"_s, u"frmMember"_s}));
    EXPECT_EQ(listed, QStringList{u"Ann Baker (ann@example.org)"_s});
    // The entry for all members comes first, followed by the members in the same form as in the
    // team dialog.
    EXPECT_EQ(recipients,
              (QStringList{WXN8_App::Collaborate::collaborateText(u"ALLMEMBERS"_s), u"Ann Baker (ann@example.org)"_s}));

    ASSERT_TRUE(app->SavePlan(QString(), true));
    // Closing the application first makes sure that what is read next comes from the saved file
    // and not from the open plan.
    app.reset();
    WXN8_PlanData::PlanData reopened;
    ASSERT_TRUE(reopened.OpenPlan(machine.path("work") + u"/team.sbp"_s));
    const auto team = reopened.Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, u"myteam"_s);
    ASSERT_TRUE(team);
    // Compares the exact XML. The address stands before the name because frmMember::ok() creates a
    // new member's children in that order.
    EXPECT_EQ(
        team->Value().value<platform::xml::XmlNode>().xml(),
        u"<myteam><members><member><email>ann@example.org</email><name>Ann Baker</name></member></members></myteam>"_s);
}

// Ticks one outline item and two kinds, shares them to a file and reads it back. On the way it
// presses OK without a file name, which has to give an error and leave the dialog open for a
// second try.
TEST_F(Collaboration, ShareToAFileCarriesTheTickedItemsAndKinds)
{
    auto app = openPlan(u"share.sbp"_s);
    const QString target = machine.path("work") + u"/shared.pdc"_s;
    Windows windows;
    windows.steps = {
        [&](QDialog& dialog) {
            auto& form = static_cast<frmCollaborate&>(dialog);
            form.outline()->setIsChecked(kCompany, true);
            // The step for the advanced list runs within this click. Its ticks have to last until
            // the sharing further down, although that window is closed by then.
            control<QPushButton>(dialog, "cmdAdvanced")->click();
            control<QRadioButton>(dialog, "optSave")->click();
            control<QPushButton>(dialog, "cmdOK")->click(); // no file named yet: the dialog stays
            control<QLineEdit>(dialog, "txtExportFile")->setText(target);
            control<QPushButton>(dialog, "cmdOK")->click();
        },
        [&](QDialog& dialog) {
            auto& kinds = static_cast<WXN8_App::Collaborate::frmCollaborateAdvanced&>(dialog);
            // List rows start at 0, so rows 0 and 8 are positions 1 and 9 of the dialog's own
            // functions.
            kinds.list()->item(0)->setCheckState(Qt::Checked); // plan properties
            kinds.list()->item(8)->setCheckState(Qt::Checked); // team members
            screenshot(kinds, "collaborate-advanced");
            control<QPushButton>(dialog, "cmdOK")->click();
        },
    };
    app->Collaborate();
    // One message for the OK without a file name and one for the finished file. It is an ASSERT
    // because the next lines index into the list.
    ASSERT_EQ(messages.shown.size(), 2) << messages.shown.join(u'|').toStdString();
    EXPECT_TRUE(messages.shown[0].startsWith(u"ERROR_NOFILE "_s));
    EXPECT_TRUE(messages.shown[1].startsWith(u"SAVE_SUCCESS "_s));
    EXPECT_TRUE(messages.shown[1].contains(target));
    platform::xml::XmlDocument written;
    ASSERT_TRUE(written.load(target));
    const auto root = written.documentElement();
    // The item ticked in the outline is the first entry of the file, under its id from the
    // sender's plan.
    EXPECT_EQ(root.selectSingleNode(u"importitem/@sourceid"_s).nodeValue(), kCompany);
    EXPECT_FALSE(root.selectSingleNode(u"otheritems/plansettings"_s).isNull());
    EXPECT_EQ(root.selectSingleNode(u"editions/edition/@id"_s).nodeValue(), u"SBP"_s);
}

// Names a file that was never created, so the import has nothing to read. Exactly one message has
// to follow, and the dialog must not stay open.
TEST_F(Collaboration, AFileThatIsNoPlanDataIsReportedAndTheDialogCloses)
{
    auto app = openPlan(u"bad.sbp"_s);
    Windows windows;
    windows.steps = {[&](QDialog& dialog) {
        control<QRadioButton>(dialog, "optImport")->click();
        control<QLineEdit>(dialog, "txtImportFile")->setText(machine.path("work") + u"/missing.pdc"_s);
        control<QPushButton>(dialog, "cmdOK")->click();
        // Checked inside the step, because the runner closes any window still open afterwards and
        // would hide the difference.
        EXPECT_FALSE(dialog.isVisible());
    }};
    app->Collaborate();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().startsWith(u"prompt_badimportfile "_s));
}

} // namespace
