// The Reports window over the program's application with the sample plan open: the edition's report groups, each
// report's items and description, the empty report, the temporary plan a report builds, the report exported
// through the export wizard, and the "report" action opening the window on a named report.
#include "ExportWizardWalk.h"
#include "PublishTestSupport.h"

#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Publish/frmReports.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ApplicationHooks.h"
#include "WXN8_App/Shell/ScriptedPrompts.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "platform/com/Dispatch.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

// Gives each test its own machine and program. The message hook and the installed publisher are
// static state outside the fixture, so TearDown has to put them back or they would leak into the
// next test.
class SampleReports : public testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        // Answers document messages with Ok in code, so that a test does not wait for a user.
        WXN8_Document::DocumentHooks::current().message = [](const WXN8_Document::MessageRequest&) {
            return WXN8_Document::MessageAnswer::Ok;
        };
        app = publishtest::programOnSamplePlan(machine);
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with an empty app.
        ASSERT_TRUE(app);
    }
    void TearDown() override
    {
        // The program goes first, while the publisher and the document hooks it may still use are
        // in place.
        app.reset();
        WXN8_App::IPublisher::install(nullptr);
        WXN8_Document::DocumentHooks::reset();
    }

    // Builds a fresh window on each call, not yet shown. With an empty name the choice is left to
    // Init, which the first test expects to be the first report. The window works on a raw pointer
    // to the fixture's program, so it must be gone before TearDown; a local in the test body is.
    std::unique_ptr<frmReports> reports(const QString& select = QString())
    {
        auto window = std::make_unique<frmReports>();
        window->Init(app.get(), select);
        return window;
    }
    static QStringList rows(const frmReports& window)
    {
        QStringList texts;
        for (int i = 0; i < window.items()->count(); ++i)
            texts << window.items()->item(i)->text();
        return texts;
    }
    // Refers to the open plan's own outline, not a copy, so a count taken later shows whether a
    // test changed the plan.
    WXN8_PlanData::OutlineNodes& nodes() { return *app->Document()->Plandata()->Outline()->Nodes(); }

    // Declared before app, so it is destroyed after it.
    shelltest::ShellMachine machine;
    std::unique_ptr<WXN8_App::Application> app;
};

TEST_F(SampleReports, TheFirstReportOfTheFirstGroupIsChosenAndShowsTheWholeOutline)
{
    auto window = reports();
    EXPECT_EQ(window->windowTitle(), u"Reports"_s);
    ASSERT_EQ(window->panel()->topLevelItemCount(), 3);
    EXPECT_EQ(window->panel()->topLevelItem(0)->text(0), u"Plan"_s);
    EXPECT_EQ(window->title()->text(), u"Whole plan"_s);
    // One row per outline node: the whole plan leaves nothing out.
    EXPECT_EQ(rows(*window).size(), nodes().Count());
    EXPECT_TRUE(window->description()->text().startsWith(u"Every section"_s));
    EXPECT_TRUE(window->printButton()->isEnabled());
    window->resize(640, 320);
    window->show();
    const QString picture = testsupport::built(u"WXN8_App/Publish/tests/windows/frmReports.png"_s);
    // Saving a picture does not create missing folders, so the folder is made first.
    QDir().mkpath(QFileInfo(picture).path());
    EXPECT_TRUE(window->grab().save(picture));
    // A group entry changes nothing.
    window->panel()->setCurrentItem(window->panel()->topLevelItem(1));
    EXPECT_EQ(window->title()->text(), u"Whole plan"_s);
}

TEST_F(SampleReports, EveryReportOfTheEditionListsItsItems)
{
    struct Case
    {
        const char* id;
        QString title;
        // Left empty where the first row is not compared; the list must still have rows.
        QString firstRow;
    };
    for (const Case& c : {Case{"summary", u"Executive summary"_s, u"Executive Summary"_s},
                          Case{"outlinetables", u"Tables of the plan"_s, u"Start-up"_s},
                          Case{"appendixtables", u"Monthly tables"_s, QString()},
                          Case{"financialstatements", u"Financial statements"_s, QString()},
                          Case{"outlinecharts", u"All charts"_s, u"Highlights"_s}}) {
        auto window = reports(QString::fromLatin1(c.id));
        EXPECT_EQ(window->title()->text(), c.title) << c.id;
        const QStringList listed = rows(*window);
        // Fatal, because first() on an empty list below would be invalid.
        ASSERT_FALSE(listed.isEmpty()) << c.id;
        if (!c.firstRow.isEmpty()) {
            EXPECT_EQ(listed.first(), c.firstRow) << c.id;
        }
        EXPECT_TRUE(window->printButton()->isEnabled()) << c.id;
        EXPECT_FALSE(window->description()->text().isEmpty()) << c.id;
        if (QString::fromLatin1(c.id) == u"appendixtables"_s) {
            EXPECT_TRUE(listed.first().endsWith(u")"_s)) << "appendix rows name the appendix";
        }
    }
}

TEST_F(SampleReports, AReportWithoutItemsSaysSoAndCannotBePrinted)
{
    // The plan's charts taken out of the outline: "All charts" finds none.
    const auto rows = app->Document()->Plandata()->Data()->ParentChild();
    QStringList charts;
    // The ids are collected before anything is removed, so the node collection does not change
    // while it is being walked.
    for (const auto& node : nodes().items()) {
        if (node->NodeType() == WXN8_PlanData::nodeChart)
            charts << node->ID();
    }
    // Without charts to remove, the empty report would prove nothing about the removal.
    ASSERT_FALSE(charts.isEmpty());
    for (const QString& id : charts)
        rows->RemoveRelationship(id);
    // The relationships were changed in the plan's data, beneath the outline. It is refreshed
    // before the window is built from it.
    app->Document()->Plandata()->Outline()->Refresh();
    auto window = reports(u"outlinecharts"_s);
    // The message is itself a list row, so an empty report shows one row, not none. The helper is
    // named through its class because the local variable rows hides it.
    EXPECT_EQ(SampleReports::rows(*window), QStringList{u"This plan has nothing for this report yet."_s});
    for (QPushButton* button : {window->printButton(), window->previewButton(), window->exportButton()})
        EXPECT_FALSE(button->isEnabled());
}

TEST_F(SampleReports, TheReportPlanHoldsTheReportsItemsFlatAndTheAppendixTablesUnderTheAppendix)
{
    auto window = reports(u"wholeplan"_s);
    const auto plan = window->BuildReportPlan();
    const auto built = plan->Outline()->Nodes();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->Count(), nodes().Count());
    for (const auto& node : built->items()) {
        // Nodes at level 1 need no check. A deeper one is accepted only if its parent is the
        // appendix, so an ordinary topic nested under another fails here.
        if (node->Level() > 1) {
            EXPECT_EQ(built->Item(node->ParentID())->NodeType(), WXN8_PlanData::nodeAppendix)
                << node->Title().toStdString();
        }
    }
    EXPECT_EQ(nodes().Count(), built->Count()) << "the open plan is unchanged";
}

TEST_F(SampleReports, ExportRunsTheExportWizardOnTheReportsItemsOnly)
{
    const QString file = machine.path("work") + u"/summary.pdf"_s;
    int fileDialogs = 0;
    // Counts requests for a file dialog and answers with no file. The count must stay 0, since the
    // wizard already has its target from the scripted answers.
    WXN8_App::FileDialogs::setHook([&](const WXN8_App::FileDialogs::Request&) {
        ++fileDialogs;
        return std::optional<QString>();
    });
    // The wizard answered as an unattended run answers it: PDF, into that file.
    WXN8_App::ScriptedPrompts wizardAnswers(u"pdf|"_s + file);
    // The scripted prompts are a local object, so the previous prompts are put back before it goes
    // out of scope.
    WXN8_App::ShellPrompts* previous = WXN8_App::ShellPrompts::install(&wizardAnswers);
    auto window = reports(u"summary"_s);
    const qsizetype before = nodes().Count();
    // The click returns after the export has run, so the file can be read straight away.
    window->exportButton()->click();
    WXN8_App::ShellPrompts::install(previous);
    WXN8_App::FileDialogs::setHook({});
    EXPECT_EQ(fileDialogs, 0) << "the wizard asks where the file goes";
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects but not the page tree: "/Type /Page" followed by a line break matches,
    // while "/Type /Pages" is ruled out by [^s]. Reading the bytes as Latin-1 keeps binary content
    // from upsetting the conversion.
    const qsizetype pages = QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s));
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 6) << "the summary, not the whole plan";
    EXPECT_EQ(nodes().Count(), before);
}

TEST_F(SampleReports, ExportStartsTheWizardOnPdfAndOffersTheWholeReportNotThePlan)
{
    auto window = reports(u"summary"_s);
    QString format;
    QString whole;
    publishtest::walkExportWizard(
        *app,
        [&](const QString& step, WXN8_Wizard::frmWizard& form) {
            // Returning true lets the walk go on to the next step. The format is read before that,
            // while it is still the wizard's own preselection.
            if (step == u"choices"_s) {
                format = form.findChild<QListWidget*>(u"lstFormats"_s)->currentItem()->text();
                return true;
            }
            // If the step has no such button, the text stays empty and the comparison at the end
            // fails.
            if (auto* all = form.findChild<QRadioButton*>(u"optAll"_s))
                whole = all->text();
            // Closes the wizard before anything is exported; the texts are already copied out.
            form.reject();
            return false;
        },
        [&] { window->exportButton()->click(); });
    EXPECT_EQ(format, u"PDF document"_s);
    EXPECT_EQ(whole, u"Export the entire report"_s);
}

TEST_F(SampleReports, ExportOffersOnlyTheReportsItemsNoGroupsOfUnplacedItems)
{
    // The report plan holds all of the plan's tables and charts, most of them outside its outline.
    for (const QString& report : {u"summary"_s, u"outlinetables"_s, u"outlinecharts"_s}) {
        auto window = reports(report);
        QStringList groups;
        QStringList offered;
        publishtest::walkExportWizard(
            *app,
            [&](const QString& step, WXN8_Wizard::frmWizard& form) {
                if (step == u"choices"_s)
                    return true;
                if (auto* outline = form.findChild<WXN8_Outline::Outline*>(u"Outline"_s)) {
                    // Top-level entries are gathered apart from the full walk below, because extra
                    // groups of unplaced items would show up as further top-level entries.
                    QTreeWidget* tree = outline->treeView();
                    for (int i = 0; i < tree->topLevelItemCount(); ++i)
                        groups << tree->topLevelItem(i)->text(0);
                    for (QTreeWidgetItemIterator it(tree); *it; ++it)
                        offered << (*it)->text(0);
                }
                form.reject();
                return false;
            },
            [&] { window->exportButton()->click(); });
        EXPECT_EQ(groups.size(), 1) << report.toStdString() << ": " << groups.join(u", "_s).toStdString();
        EXPECT_FALSE(offered.contains(u"Unplaced Tables"_s)) << report.toStdString();
        EXPECT_FALSE(offered.contains(u"Unplaced Charts"_s)) << report.toStdString();
        // The walk includes the top-level entry itself, so with one group a count above 1 means
        // that at least one item stands beneath it.
        EXPECT_GT(offered.size(), 1) << report.toStdString() << ": the report's items are offered";
    }
}

// A step of the window that fails (here, no publishing to hand the report to) is said once the window closes, with its
// reason, not left to the run log.
TEST_F(SampleReports, AStepThatFailsIsSaidOnceTheWindowCloses)
{
    RecordedPrompts prompts;
    // Runs in place of a user while the window is open. The cast is unchecked and relies on the
    // reports window being the one dialog this test opens.
    prompts.onDialog = [](QDialog& dialog) {
        auto& window = static_cast<frmReports&>(dialog);
        // Removed only now, after the window has been built, so the preview step is what fails.
        // The answer names the report, then the step: "summary:preview".
        WXN8_App::IPublisher::install(nullptr);
        window.applyAnswer(u"summary:preview"_s);
    };
    auto window = reports();
    QVariantList modal{1};
    com::Dispatch::call(window.get(), u"Show"_s, modal);
    // The order matters: the window's own entry comes first, and the failure message follows once
    // it has closed.
    EXPECT_EQ(prompts.messages, (QStringList{u"frmReports"_s, u"publish_stepsfailed"_s}));
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(prompts.texts.first().contains(u"not available in this version"_s)) << prompts.texts.first().toStdString();
}

TEST_F(SampleReports, TheReportActionOpensTheWindowOnTheNamedReport)
{
    QString title;
    // showReports does not return until the modal window closes, so the window has to be read and
    // closed from its own event loop. The timer is started beforehand and keeps looking until the
    // active modal widget is a reports window.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &title] {
        auto* window = qobject_cast<frmReports*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Stopped before the click so that it cannot fire again, and deleted later because this
        // code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        title = window->title()->text();
        window->closeButton()->click();
    });
    poll->start(10);
    WXN8_App::ApplicationHooks hooks;
    // Blocks until the timer has closed the window; title is filled by the time the call returns.
    hooks.showReports(app.get(), u"financialstatements"_s);
    EXPECT_EQ(title, u"Financial statements"_s);
}

} // namespace
