// Plan components imported in the running program: one of many topics shows in the progress area, and the
// progress's Cancel stops it with the plan as it was; a table exported by the program and imported again prints and
// exports its cells.
#include "ProgramInProcess.h"

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_App/Publish/tests/ExportWizardWalk.h"
#include "WXN8_Document/Document.h"
#include "WXN8_ExportWizard/ExportTypes.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"
#include "WXN8_ExportWizard/pages/SelectItems.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The comma expression runs prepareWebEngine while the globals are initialized, ahead of an
// application object made in main, and yields true whatever the call does. Both tests assert the
// constant first.
const bool kComponentImportEnginePrepared = (platform::html::prepareWebEngine(), true);

/** Keeps the text of each message as well as its id. */
class MessagePrompts : public programtest::QuietPrompts
{
public:
    // Each message adds one entry to the inherited asked list and one to texts, so a test can
    // check which message came and then what it said.
    void Message(const QString& id, const QString& text, Icon) override
    {
        asked << id;
        texts << text;
    }
    QStringList texts;
};

/** A component of `topics` new topics, each with a short paragraph. */
platform::xml::XmlDocument componentOf(int topics)
{
    QString text = u"<importitems EditionID=\"SBP8\" Version=\"8\">"_s;
    for (int i = 0; i < topics; ++i) {
        // The id is a 7 followed by the index in decimal, padded with zeros to 31 places, which
        // makes 32 characters in all. For i = 2 it is a 7, thirty zeros and a 2, so no two topics
        // of a component share an id.
        const QString id = u"7%1"_s.arg(i, 31, 10, QLatin1Char('0'));
        // The first arg() fills both places marked %1 with the id, the second both places marked
        // %2 with the index. The order matters, since arg() replaces the lowest marker still left.
        // For i = 2 the title becomes "Received topic 2", which the cancel test looks for.
        text += u"<importitem sourceid=\"%1\" addasnew=\"-1\" allowmap=\"0\" allowadd=\"-1\" import=\"-1\" "
                u"nodetype=\"12\"><planitem id=\"%1\"><title><![CDATA[Received topic %2]]></title><text><![CDATA["
                u"<P>Paragraph of topic %2.</P>]]></text></planitem></importitem>"_s.arg(id)
                    .arg(i);
    }
    platform::xml::XmlDocument document;
    // The edition id named here is the one the test registers on its machine.
    document.loadXML(text + u"<editions><edition id=\"SBP\"/></editions></importitems>"_s);
    return document;
}

/** The Cancel button the progress area shows beside its bar. */
QPushButton* cancelButton()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The button sits in a top-level window of its own, so the main window's children would
        // not lead to it. A hidden window counts as no button, which lets a caller poll this
        // function until the strip is on screen.
        if (window->objectName() == u"ProgressCancel"_s && window->isVisible())
            return window->findChild<QPushButton*>(u"cmdCancel"_s);
    }
    return nullptr;
}

} // namespace

// The press happens inside the import: DoImport emits progressBar while it reads, the handler
// waits there for the Cancel and clicks it, and the read then goes on to the point where it
// notices. The checks run after DoImport has returned.
TEST(ComponentImportInTheProgram, CancelInTheProgressAreaStopsTheReadAndLeavesThePlanAsItWas)
{
    ASSERT_TRUE(kComponentImportEnginePrepared);
    // Declared before the program, which is built on it, so the machine is destroyed after the
    // program.
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    programtest::ProgramInProcess program(machine);
    MessagePrompts prompts;
    WXN8_App::ShellPrompts::install(&prompts);
    ASSERT_TRUE(program.open(plan));
    program.window()->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    const auto data = program.app->Document()->Plandata()->Data();
    // Every import first writes the tables into the plan, each under a new save id; the rest stays as it was.
    const auto written = [&data]() -> QString {
        // The pattern also matches an empty id, and remove() drops each match with its tags. Two
        // serializations that differ in the save id alone therefore compare equal.
        static const QRegularExpression saveId(u"<lastsavedid>[0-9A-F]*</lastsavedid>"_s);
        return data->Serialize().remove(saveId);
    };
    const QString before = written();
    WXN8_App::Actions::IProgress* bar = program.window()->ProgressBar();
    ASSERT_NE(bar, nullptr);

    // The user presses Cancel once the read has shown some progress.
    const platform::xml::XmlDocument component = componentOf(1500);
    QList<qint32> shown;
    // The handler works on references to locals and has to run within the emit, while the read
    // waits for it. That wait is what lets the click arrive before the next step.
    const auto pressCancel = QObject::connect(program.app->PortEngine().get(),
                                              &Wxn8_Port::Import::progressBar,
                                              program.window(),
                                              [&](qint32& first, qint32&, QString&) {
                                                  // Negative values are not positions of the read and
                                                  // stay out of the list, so its last entry is a real
                                                  // one.
                                                  if (first < 0)
                                                      return;
                                                  // The value is recorded before the conditions below
                                                  // are looked at, so a step reported after the press
                                                  // would be listed too. If the read went on past 20,
                                                  // the last entry would be larger than 20 and the
                                                  // check below would fail.
                                                  shown << first;
                                                  // Nothing is pressed below 20, without a running
                                                  // progress, or a second time once the bar is
                                                  // canceled.
                                                  if (first < 20 || !bar->InProgress() || bar->Canceled())
                                                      return;
                                                  // The Cancel shows once the read has run a moment; the click comes
                                                  // as the window system hands it on, while the main window is held.
                                                  if (!QTest::qWaitFor([] { return cancelButton() != nullptr; }, 30000))
                                                      return;
                                                  // The overload of mouseClick that takes a QWindow
                                                  // sends the event through Qt's window system layer
                                                  // instead of straight to the button, so it passes
                                                  // the same blocking of windows as a user's click. It
                                                  // needs window coordinates, hence the mapping of the
                                                  // button's centre to the strip.
                                                  QWidget* strip = cancelButton()->window();
                                                  QTest::mouseClick(
                                                      strip->windowHandle(),
                                                      Qt::LeftButton,
                                                      {},
                                                      cancelButton()->mapTo(strip, cancelButton()->rect().center()));
                                              });
    program.app->DoImport(component.documentElement());
    // The handler must be gone before the second import, where it could press Cancel again and add
    // to the list.
    QObject::disconnect(pressCancel);

    // This has to be fatal, because last() may not be called on an empty list.
    ASSERT_FALSE(shown.isEmpty()) << "the read shows in the progress area";
    EXPECT_EQ(shown.last(), 20) << "stopped at the point after the press";
    EXPECT_FALSE(bar->InProgress());
    EXPECT_EQ(written(), before) << "nothing of the component is in the plan";
    EXPECT_FALSE(program.app->Document()->IsDirty());
    // The cancel reaches the user as one message under the id Import.Error; only its text tells it
    // from another failure. The check is fatal because first() below needs an entry.
    ASSERT_EQ(prompts.asked, QStringList{u"Import.Error"_s});
    EXPECT_TRUE(prompts.texts.first().contains(u"canceled"_s)) << prompts.texts.first().toStdString();

    // The program goes on: the next import reads the whole component.
    program.app->DoImport(componentOf(3).documentElement());
    // Still the one message of the canceled import: the second import raised none.
    EXPECT_EQ(prompts.asked.size(), 1);
    // Topics count from 0, so a component of three ends with topic 2; finding it shows the read
    // got to the last one.
    EXPECT_TRUE(data->Serialize().contains(u"Received topic 2"_s));
    // The local prompts are declared after the program and are destroyed before it. Putting the
    // program's own back keeps the installed pointer valid while the program shuts down.
    WXN8_App::ShellPrompts::install(&program.prompts);
}

namespace {

const QString kComponentStartupTable = u"20000000000000000000000000000100"_s;

/** File, Export of one item as a plan component, the export wizard's pages answered as a user answers them. */
void exportComponent(WXN8_App::Application& app, const QString& item, const QString& target)
{
    // The callback is run with the name of each step and its form. A step that no branch names is
    // left as the wizard presents it.
    publishtest::walkExportWizard(app, [&](const QString& step, WXN8_Wizard::frmWizard& form) {
        if (step == u"choices"_s) {
            publishtest::chooseExportFormat(form, WXN8_ExportWizard::Export_Plancomponent);
        } else if (step == u"selectitems"_s) {
            auto* page = form.findChild<WXN8_ExportWizard::SelectItems*>();
            page->findChild<QRadioButton*>(u"optSelected"_s)->setChecked(true);
            page->setSelectedItems({item});
        } else if (step == u"saveas"_s) {
            form.findChild<WXN8_ExportWizard::SaveAs*>()->setPath(target);
        }
        return true;
    });
}

/** File, Import of a plan-component file through the import wizard. */
void importComponent(WXN8_App::Application& app, const QString& file)
{
    // The timer has to be set before ImportWizard is called, since that call blocks in the modal
    // window's event loop and the lambda runs inside it. The file name is captured by value for
    // the later run.
    QTimer::singleShot(0, [file] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // The parameter only tells the compiler which page type to look for; callers pass a null
        // pointer and it is never read. Visibility is checked because the window may hold pages
        // other than the current one.
        const auto shownPage = [window]<class Page>(Page*) -> Page* {
            for (Page* page : window->findChildren<Page*>()) {
                if (page->isVisible())
                    return page;
            }
            return nullptr;
        };
        const auto next = [window] { window->findChild<QPushButton*>(u"cmdNext"_s)->click(); };
        auto* kinds = shownPage(static_cast<Wxn8_ImportWizard::ImportTypeStep*>(nullptr));
        ASSERT_NE(kinds, nullptr);
        const auto found = kinds->Listbox()->findItems(u"Plan components from a file"_s, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        kinds->Listbox()->setCurrentItem(found.first());
        next();
        // The file page is looked up only after Next, when it has become the visible one.
        auto* page = shownPage(static_cast<Wxn8_ImportWizard::GetFileStep*>(nullptr));
        ASSERT_NE(page, nullptr);
        page->Text()->setText(file);
        next();
        // A window still open after the last Next would keep ImportWizard from returning, so it is
        // closed here.
        if (window->isVisible())
            window->reject();
    });
    app.ImportWizard();
}

/** The text of a PDF file as pdftotext lays it out. */
QString pdfText(const QString& pdf)
{
    QProcess tool;
    // The final "-" sends the text to standard output, where it is read back. If the tool cannot
    // start or does not finish within 60 seconds, the result is empty, and the caller's search for
    // the heading fails.
    tool.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    return tool.waitForFinished(60000) ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
}

} // namespace

TEST(ComponentImportInTheProgram, AnExportedTableImportedIntoThePlanIsPrintedAndExportedWithItsCells)
{
    ASSERT_TRUE(kComponentImportEnginePrepared);
    WXN8_App::Publish::install();
    // The destructor takes the publisher out on every way out of the test, including a failed
    // ASSERT and the skip further down. The object is declared before the machine and the program,
    // so it runs after both are destroyed.
    struct NoPublishingAfter
    {
        ~NoPublishingAfter() { WXN8_App::IPublisher::install(nullptr); }
    } noPublishingAfter;
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    programtest::ProgramInProcess program(machine);
    QStringList boxes;
    Wxn8_Port::PortLibrary::setMessageHook(
        [&boxes](const QString& prompt, qint32, const QString&) { boxes << prompt; });
    // The hook writes to the local list of boxes by reference. The guard is declared after that
    // list and so clears the hook before the list is destroyed.
    const auto noHookAfter = qScopeGuard([] { Wxn8_Port::PortLibrary::setMessageHook({}); });
    ASSERT_TRUE(program.open(plan));
    program.window()->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    WXN8_App::Application& app = *program.app;

    const QString component = machine.path("work") + u"/startup.pdp"_s;
    exportComponent(app, kComponentStartupTable, component);
    // Checked on its own so that a failed export is not mistaken for a failed import.
    ASSERT_TRUE(QFileInfo::exists(component));
    importComponent(app, component);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    const auto tables = app.Document()->Plandata()->Data()->Tables();
    QString imported;
    // ItemByIndex counts from 1, so the loop includes Count() itself. The imported table is found
    // by its title, and its id then leads to it in the published XML.
    for (qint32 i = 1; i <= tables->Count(); ++i) {
        if (tables->ItemByIndex(i)->Title() == u"Start-up-2"_s)
            imported = tables->ItemByIndex(i)->ID();
    }
    ASSERT_FALSE(imported.isEmpty()) << "the table comes in as a new one beside the plan's own";

    // File, Export as a document reads the publishing XML; File, Print writes the pages.
    const auto publisher = app.PrintObject();
    QVariantList options{0};
    platform::xml::XmlDocument published;
    ASSERT_TRUE(published.loadXML(com::CStr(com::Dispatch::call(publisher.get(), u"GetPublishXML"_s, options))));
    const platform::xml::XmlNode item =
        published.documentElement().selectSingleNode(u"//planitem[@id = $id]"_s, {{u"id"_s, imported}});
    ASSERT_FALSE(item.isNull());
    for (const QString& cell : {u"Start-up expenses"_s, u"Licences and permits"_s, u"Total start-up expenses"_s})
        EXPECT_TRUE(item.selectSingleNode(u"content"_s).text().contains(cell)) << cell.toStdString();

    // The skip comes after the checks of the published XML, so those run on machines without the
    // tool as well.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the printed pages are not read back";
    const QString pdf = machine.path("work") + u"/plan.pdf"_s;
    QVariantList job{com::fromObject(app.Document()->Plandata()->Outline()->Nodes()), 6, pdf};
    com::Dispatch::call(app.PrintObject().get(), u"Go"_s, job);
    const QString printed = pdfText(pdf);
    const qsizetype heading = printed.indexOf(u"Table: Start-up-2"_s);
    ASSERT_GE(heading, 0) << printed.toStdString();
    // The plan's own table holds the same cells, so a search through the whole print would prove
    // nothing about the imported one. Only the 1500 characters from its heading count: with a
    // heading at 4000, for example, positions 4000 to 5499.
    const QString below = printed.mid(heading, 1500);
    for (const QString& cell : {u"Start-up expenses"_s, u"Licences and permits"_s, u"Total start-up expenses"_s})
        EXPECT_TRUE(below.contains(cell)) << below.toStdString();
}
