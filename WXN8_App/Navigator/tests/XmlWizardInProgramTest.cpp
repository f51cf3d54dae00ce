// A wizard of the sample edition described in XML, run in the program from the instruction tool that names it:
// the real application, main window, action engine and plan, the wizard window driven as a user would.
#include "../../Shell/tests/ShellMachine.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "WXN8_WizardFramework/NavBar.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/EventLoop.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace {

const bool kXmlWizardInProgramEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kPersonnelPlan = u"10000000000000000000000000000620"_s;

class RecordedPrompts : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override { asked << id + u": "_s + text; }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return false;
    }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }
    QStringList asked;
};

/** The wizard's window as the user sees it. */
class WizardWindow
{
public:
    explicit WizardWindow(QWidget* window) : m_window(window) {}

    QString title() const { return m_window->findChild<QLabel*>(u"lblTaskTitle"_s)->text(); }
    QPushButton* button(const char* name) const { return m_window->findChild<QPushButton*>(QLatin1StringView(name)); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    WXN8_HTMLViewer::HTMLViewer* viewer() const
    {
        for (auto* viewer : m_window->findChildren<WXN8_HTMLViewer::HTMLViewer*>()) {
            if (viewer->isVisible())
                return viewer;
        }
        return nullptr;
    }
    /** The shown page's text, once it has loaded. */
    QString pageText() const
    {
        QString text;
        [[maybe_unused]] const bool loaded = QTest::qWaitFor(
            [&] {
                const auto body = viewer() ? viewer()->view()->document()->object(u"body"_s) : nullptr;
                text = body ? com::CStr(body->get(u"innerText"_s)).simplified() : QString();
                return !text.isEmpty();
            },
            30000);
        return text;
    }
    /** A click on the page's radio button of that position, once the shown page has it. */
    void choose(int option) const
    {
        std::shared_ptr<platform::html::HtmlObject> button;
        const bool shown = QTest::qWaitFor(
            [&] {
                const auto page = viewer() ? viewer()->view()->document() : nullptr;
                button = page ? page->object(u"getElementById"_s, {QString::number(option)}) : nullptr;
                return button != nullptr;
            },
            30000);
        if (!shown) {
            ADD_FAILURE() << "the page shows no option " << option << ": " << pageText().toStdString();
            return;
        }
        button->call(u"click"_s);
    }
    void screenshot(const QString& name) const { testsupport::saveScreenshot(*m_window, name); }
    QWidget* widget() const { return m_window; }

private:
    QWidget* m_window;
};

class XmlWizardInTheProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kXmlWizardInProgramEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        const QString plan = machine.copySamplePlan(u"plan.sbp"_s);
        WXN8_App::DesktopPanes::installDesktop(&WXN8_App::Desktop::frmMain::create);
        WXN8_App::DesktopPanes::installNavigator(
            [](QWidget* parent) { return new WXN8_App::Navigator::Navigator(parent); });
        WXN8_App::ShellPrompts::install(&prompts);
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            prompts.asked << request.id;
            return WXN8_Document::MessageAnswer::Ok;
        };
        app = std::make_unique<WXN8_App::Application>();
        ASSERT_TRUE(app->Init(u"SBP"_s));
        app->ShowDesktop();
        ASSERT_TRUE(
            app->OpenPlan(plan, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
    }

    void TearDown() override
    {
        app.reset();
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
        WXN8_App::DesktopPanes::installNavigator(nullptr);
        WXN8_App::DesktopPanes::installDesktop(nullptr);
    }

    /** The tool of the Personnel Plan's instruction that opens the staffing guide. */
    XmlNode staffingTool() const
    {
        const XmlNode instruction =
            app->Template()->Resources(u"instructions"_s)->Item(u"instruction."_s + kPersonnelPlan);
        for (const XmlNode& tool : instruction.selectNodes(u"tools/tool"_s)) {
            if (tool.selectSingleNode(u"caption"_s).text() == u"Staffing guide"_s)
                return tool.selectSingleNode(u"action"_s);
        }
        return {};
    }

    /** Runs the tool's action; `drive` works the wizard's window once it shows, inside its modal loop. */
    void runWizard(const std::function<void(const WizardWindow&)>& drive)
    {
        const XmlNode action = staffingTool();
        ASSERT_EQ(action.attribute(u"type"_s), u"wizard"_s);
        bool driven = false;
        QTimer driver; // ends with the test, should the window never show
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // The program holds back what the user does while it waits on a page: the user acts after the wait.
            if (platform::html::SyncWait::isWaiting())
                return;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->objectName() == u"frmWizard"_s) {
                    driver.stop();
                    driven = true;
                    drive(WizardWindow(window));
                    return;
                }
            }
        });
        driver.start(20);
        app->DoAction(action);
        EXPECT_TRUE(driven);
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible() && window->objectName() == u"frmWizard"_s) << "the wizard closed";
    }

    QString setting(const QString& name) const
    {
        return com::CStr(app->Document()->Plandata()->Data()->PlanSettings()->Item(name)->Value());
    }

    shelltest::ShellMachine machine;
    RecordedPrompts prompts;
    std::unique_ptr<WXN8_App::Application> app;
};

TEST_F(XmlWizardInTheProgram, TheStaffingGuideWalksItsStepsByTheAnswerAndWritesItToThePlan)
{
    ASSERT_EQ(setting(u"HasEmployees"_s), u"True"_s);
    runWizard([&](const WizardWindow& wizard) {
        EXPECT_EQ(wizard.widget()->windowTitle(), u"Staffing guide"_s);
        EXPECT_EQ(wizard.title(), u"Plan your staff"_s);
        EXPECT_TRUE(wizard.pageText().startsWith(u"Who does the work?"_s)) << wizard.pageText().toStdString();
        EXPECT_FALSE(wizard.button("cmdBack")->isEnabled());
        // The modal host shows no section bar.
        EXPECT_FALSE(wizard.widget()->findChild<WXN8_WizardFramework::NavBar*>()->isVisible());
        wizard.screenshot(u"xml-wizard-display"_s);

        wizard.click("cmdNext");
        EXPECT_EQ(wizard.title(), u"Do you employ staff?"_s);
        wizard.choose(2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return setting(u"HasEmployees"_s) == u"False"_s; }, 30000));
        wizard.screenshot(u"xml-wizard-choice"_s);

        // Without staff the wage page is left out, and the last page finishes.
        wizard.click("cmdNext");
        EXPECT_EQ(wizard.title(), u"Paying the owners"_s);
        EXPECT_EQ(wizard.button("cmdNext")->text(), u"Finish"_s);

        wizard.click("cmdBack");
        EXPECT_EQ(wizard.title(), u"Do you employ staff?"_s);
        EXPECT_EQ(wizard.button("cmdNext")->text(), u"Next >>"_s);
        wizard.choose(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return setting(u"HasEmployees"_s) == u"True"_s; }, 30000));
        wizard.click("cmdNext");
        EXPECT_EQ(wizard.title(), u"Wages and employer costs"_s);
        EXPECT_TRUE(wizard.pageText().startsWith(u"One row per position"_s));
        wizard.click("cmdNext");
        EXPECT_EQ(wizard.title(), u"Paying the owners"_s);
        wizard.screenshot(u"xml-wizard-finish"_s);
        wizard.click("cmdNext");
    });
    EXPECT_EQ(setting(u"HasEmployees"_s), u"True"_s);
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();

    // Cancel closes the window; the answer given before stays in the plan.
    runWizard([&](const WizardWindow& wizard) {
        wizard.click("cmdNext");
        wizard.choose(2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return setting(u"HasEmployees"_s) == u"False"_s; }, 30000));
        wizard.click("cmdCancel");
    });
    EXPECT_EQ(setting(u"HasEmployees"_s), u"False"_s);
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
}

// A question of a guide that cannot be worked out (the plan holds "Yes" where a true or false answer belongs) breaks
// Next off: the user is told so in the program's words, never with the bare runtime error, and the program's error
// log names the button and the page; the guide stays on its page for another try.
TEST_F(XmlWizardInTheProgram, AnErrorOnAPageIsToldInThePlainWordsOfTheProgramAndLoggedWithWhereItBrokeOff)
{
    app->Document()->Plandata()->Data()->PlanSettings()->Add(u"HasEmployees"_s, u"Yes"_s);
    ASSERT_EQ(setting(u"HasEmployees"_s), u"Yes"_s);
    QStringList boxes;
    QTimer watcher; // a box of its own would wait for a click: noted and closed
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->reject();
        }
    });
    watcher.start(20);
    runWizard([&](const WizardWindow& wizard) {
        wizard.click("cmdNext");
        ASSERT_EQ(wizard.title(), u"Do you employ staff?"_s);
        wizard.click("cmdNext");
        EXPECT_EQ(wizard.title(), u"Do you employ staff?"_s) << "the guide stays on its page";
        wizard.click("cmdCancel");
    });
    // Told once the event that broke off is over.
    EXPECT_TRUE(testsupport::loopUntil([&] { return !prompts.asked.isEmpty(); }, 5000));
    watcher.stop();

    EXPECT_EQ(boxes, QStringList());
    const QString log = machine.path("home") + u"/.local/share/Quendral Software/8.0/Errors.txt"_s;
    ASSERT_EQ(prompts.asked.size(), 1) << prompts.asked.join(u'\n').toStdString();
    EXPECT_EQ(prompts.asked.first(),
              u"action: This could not be finished because of an error inside the program. The error was recorded "
              u"in the program's error log, "_s +
                  QDir::toNativeSeparators(log) + u'.');
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(written.readAll()).trimmed();
    EXPECT_EQ(line.section(u'\t', 1, 1), u"Wizard.Next employees"_s) << line.toStdString();
    EXPECT_TRUE(line.section(u'\t', 2).contains(u"Type mismatch"_s)) << line.toStdString();
}

} // namespace
