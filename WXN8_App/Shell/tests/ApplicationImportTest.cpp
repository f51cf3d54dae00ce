// The application's hosting of the import engine: a job's engine, its event handlers and applying a received
// plan component to the open plan, on the sample edition.

#include "SamplePlanInProgram.h"

#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/RangeStep.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/ItemMap.h"
#include "Wxn8_Port/dialogs/OverwritePrompt.h"
#include "Wxn8_Port/document/ImportItem.h"
#include "Wxn8_Port/document/ImportItems.h"
#include "Wxn8_Port/document/PlanItems.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/WorkbookModel.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>

#include "testsupport/CaseNames.h"
#include "testsupport/Modal.h"
#include "testsupport/OpenWatch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

// The ids of the Executive Summary topic and the Start-up table in the sample plan. The component
// below names the same ids as source and target, and the tests read the items back by them.
const QString kSummary = u"10000000000000000000000000000100"_s;
const QString kStartup = u"20000000000000000000000000000100"_s;

class PortHosting : public SamplePlanInProgram
{
protected:
    void TearDown() override
    {
        // The runner belongs to the library and not to the fixture, and tests give it lambdas that
        // capture their own locals. It is cleared before the plan is closed, so no later dialog
        // can call into a test that has ended.
        Wxn8_Port::PortLibrary::setModalRunner({});
        SamplePlanInProgram::TearDown();
    }
};

// A received component with two items, a topic and a table. Source and target ids are equal and
// addasnew is 0, so each item is meant to replace the plan's own item of that id. The words "Sent
// by Ann." and the figure 18000 are what the test looks for afterwards.
const QString kComponent = uR"(<importitems EditionID="SBP8" Version="8">
<importitem sourceid="10000000000000000000000000000100" targetid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">
<planitem id="10000000000000000000000000000100"><title><![CDATA[Executive Summary]]></title><text><![CDATA[<P>Sent by Ann.</P>]]></text></planitem></importitem>
<importitem sourceid="20000000000000000000000000000100" targetid="20000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="13">
<tableitem id="20000000000000000000000000000100"><title><![CDATA[Start-up]]></title><tableblocks><columns><w>12</w></columns><block id="StartupRange"><r><c>Oven</c><c>18000</c></r></block></tableblocks></tableitem></importitem>
<editions><edition id="SBP"/></editions></importitems>)"_s;

TEST_F(PortHosting, AReceivedComponentIsAskedAboutAndApplied)
{
    QStringList asked;
    // Stands in for the modal loop: each dialog is answered by a click instead of being shown. The
    // cast takes every dialog run here for an overwrite prompt, so a step that opened another kind
    // of dialog would need a runner of its own.
    Wxn8_Port::PortLibrary::setModalRunner([&](QDialog& dialog) {
        auto& prompt = static_cast<Wxn8_Port::OverwritePrompt&>(dialog);
        asked << prompt.findChild<QLabel*>(u"lblTargetTitle"_s)->text();
        prompt.button("btnYestoAll")->click();
    });
    const auto engine = app->PortEngine();
    platform::xml::XmlDocument component;
    ASSERT_TRUE(component.loadXML(kComponent));
    // Opening the plan has already reported progress. Those calls are dropped so that the list
    // starts with the import's own.
    progress.calls.clear();
    app->DoImport(component.documentElement());

    EXPECT_EQ(asked.size(), 1); // Yes to All answers the table too
    EXPECT_TRUE(itemXml(kSummary).contains(u"Sent by Ann."_s));
    EXPECT_TRUE(itemXml(kStartup).contains(u"18000"_s));
    // The engine's reports of reading the two items (staged, then read) and of applying them, among those of the
    // workbook around the apply.
    QStringList steps = progress.calls;
    // The status texts are taken out, which leaves the starts, percentages and finishes to compare
    // as one string.
    steps.removeIf([](const QString& call) { return call.startsWith(u"status "_s); });
    const QString shown = steps.join(u',');
    // Two items in two passes make four steps of 25 percent for the reading; applying takes one
    // step for each item, so 50 and 100. The second sequence is searched for behind the first,
    // because reports of the workbook may stand between them.
    const QString read = u"start,percent 25,percent 50,percent 75,percent 100,finish"_s;
    const QString applied = u"start,percent 50,percent 100,finish"_s;
    EXPECT_TRUE(shown.startsWith(read)) << shown.toStdString();
    EXPECT_TRUE(shown.indexOf(applied, read.size()) > 0) << shown.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_NE(app->PortEngine(), engine); // the job dropped its engine
}

TEST_F(PortHosting, ARefusedComponentIsReportedAndChangesNothing)
{
    // The whole plan as text, taken before the import, is what shows that nothing changed. Both
    // sides go through withoutSaveIds when compared, so a difference in save ids alone does not
    // count.
    const QString before = plan().Data()->Serialize();
    platform::xml::XmlDocument component;
    // The component is well formed but names the edition XYZ alone, so the refusal comes from the
    // edition and not from the reading of the XML.
    ASSERT_TRUE(component.loadXML(
        u"<importitems EditionID=\"XYZ8\" Version=\"8\"><editions><edition id=\"XYZ\"/></editions></importitems>"_s));
    app->DoImport(component.documentElement());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().startsWith(u"Import.Error "_s));
    EXPECT_TRUE(messages.shown.first().contains(u"edition"_s));
    EXPECT_EQ(withoutSaveIds(plan().Data()->Serialize()), withoutSaveIds(before));
}

TEST_F(PortHosting, WritingAComponentKeepsThePlansChangeFlag)
{
    app->Document()->Workbook()->SaveTableData(); // no table has changes of its own
    const auto engine = app->PortEngine();
    // The same open plan serves as source and target. The engine only borrows it; the application
    // goes on owning the plan.
    engine->setSourcePlandata(Wxn8_Port::borrowed(&plan()));
    engine->setTargetPlandata(Wxn8_Port::borrowed(&plan()));
    engine->Init();
    // Both states are tried, since writing could go wrong either way: by marking a saved plan as
    // changed, or by clearing the mark of a changed one.
    for (bool dirty : {false, true}) {
        plan().Data()->setIsDirty(dirty);
        engine->Serialize(0, 1, u"planitem"_s);
        EXPECT_EQ(plan().Data()->IsDirty(), dirty);
    }
}

TEST_F(PortHosting, TheEditionAndTemplateResourcesAreTheRunningTemplates)
{
    const auto engine = app->PortEngine();
    struct Check
    {
        QStringList editions;
        bool allowed;
    };
    for (const Check& check : {Check{{u"XYZ"_s, u"SBP"_s}, true}, Check{{u"XYZ"_s}, false}}) {
        QStringList editions = check.editions;
        // The flag starts as the opposite of what is expected, so a signal that no handler answers
        // fails the check in both cases.
        bool allow = !check.allowed;
        // The signal is sent by the test in the engine's place. The handler answers through its
        // arguments, so it has to run within the emit. One matching edition in the list is enough:
        // XYZ with SBP is allowed, XYZ alone is not.
        emit engine->validateEditionID(editions, allow);
        EXPECT_EQ(allow, check.allowed) << editions.join(u',').toStdString();
    }
    // The name comes with backslashes and is still found. A name that climbs out of the folder
    // with dots gives an empty document, as does a name the template does not have.
    for (const auto& [name, found] : {std::pair{u"help\\contextmap.xml"_s, true},
                                      std::pair{u"..\\..\\etc\\x.xml"_s, false},
                                      std::pair{u"Import\\sbp88.xml"_s, false}}) {
        QString asked = name;
        platform::xml::XmlDocument document;
        emit engine->getAppDataXML(asked, document);
        EXPECT_EQ(!document.documentElement().isNull(), found) << name.toStdString();
    }
}

TEST_F(PortHosting, ThePortEngineIsReachedByName)
{
    const auto held = app->PortEngine(); // kept, so that a new engine cannot take its address
    QObject* first = com::objectOf(com::Dispatch::get(app.get(), u"PortEngine"_s));
    ASSERT_TRUE(qobject_cast<Wxn8_Port::Import*>(first));
    // Reading the property again gives the same engine. Setting it to Nothing drops that engine,
    // and the next read gives another one.
    EXPECT_EQ(com::objectOf(com::Dispatch::get(app.get(), u"PortEngine"_s)), first);
    com::Dispatch::set(app.get(), u"PortEngine"_s, com::Nothing());
    EXPECT_NE(com::objectOf(com::Dispatch::get(app.get(), u"PortEngine"_s)), first);
}

/** File, Import: runs the wizard, whose window the script drives; the window is closed after it when still open. */
class ImportWizardRun : public PortHosting
{
protected:
    void SetUp() override
    {
        PortHosting::SetUp();
        // The wizard's messages are collected in `boxes` instead of being shown, so a test can
        // count them and read their text while the wizard's window is still open.
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
        // Questions about overwriting are answered with Yes to All, so that Finish runs through
        // without a person. A test that needs another answer has to set its own runner.
        Wxn8_Port::PortLibrary::setModalRunner(
            [](QDialog& dialog) { static_cast<Wxn8_Port::OverwritePrompt&>(dialog).button("btnYestoAll")->click(); });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is taken back before the fixture goes.
        Wxn8_Port::PortLibrary::setMessageHook({});
        PortHosting::TearDown();
    }
    /** Another plan of the edition, whose summary says something of its own. */
    QString otherPlan(const QString& summary, const QString& edition = u"SBP8"_s)
    {
        QFile sample(machine.sampleEdition() + u"/default.xml"_s);
        if (!sample.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(sample.readAll());
        const QString anchor = u"<topicitem id=\""_s + kSummary + u"\">"_s;
        // The search for the empty text starts at the summary's own id, so the words go into that
        // topic and not into an earlier one that is empty too. The 25 replaced below are the
        // length of the empty text element, counted with its CDATA marks.
        const qsizetype at = text.indexOf(u"<text><![CDATA[]]></text>"_s, text.indexOf(anchor));
        text.replace(at, 25, u"<text><![CDATA[<P>"_s + summary + u"</P>]]></text>"_s);
        // The pattern includes the line break and the tabs of default.xml. If the layout of that
        // file changes, nothing is replaced, the copy stays an SBP8 plan and the tests of other
        // editions no longer test what they say.
        text.replace(u"<setting id=\"EditionID\">\n\t\t\t\t<type>8</type><value>SBP8</value>"_s,
                     u"<setting id=\"EditionID\">\n\t\t\t\t<type>8</type><value>"_s + edition + u"</value>"_s);
        const QString path = machine.path("work") + u"/older.sbp"_s;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The file is written out and closed when `file` goes out of scope, before the caller gets
        // to use the path. An empty path means that the sample could not be read or the copy not
        // written.
        file.write(text.toUtf8());
        return path;
    }
    /** Unit sales from `file`, through its pages with nothing ticked, to the cells page. */
    Wxn8_ImportWizard::ShowRange* unitSalesCells(QDialog& window, const QString& file)
    {
        // Row 2 is the unit sales option. Each page is looked up by its type with `shown`, which
        // gives null when another page is up, so callers check the page they get back.
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(2);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(file);
        next(window);
        // Null here mostly means that the file page refused the file; the reason then stands in
        // `boxes`, which is why callers print them.
        if (!shown<Wxn8_ImportWizard::ShowXlsStep>(window))
            return nullptr;
        // Goes on without ticking a sheet. That works for a file whose only sheet needs no choice;
        // with two sheets the page would stay and ask.
        next(window);
        return shown<Wxn8_ImportWizard::ShowRange>(window);
    }
    /** Unit sales from `file`'s cells B2:M3 through to Finish, without a box; the first figure as the cells page
        previews it in `preview`. */
    void importUnitSales(const QString& file, QString* preview = nullptr)
    {
        runImportWizard([&](QDialog& window) {
            auto* cells = unitSalesCells(window, file);
            // An ASSERT inside the lambda leaves the lambda alone. The wizard's run then ends, and
            // the checks after it still take place.
            ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
            EXPECT_EQ(cells->Text()->text(), u"B2:M3"_s);
            // The grid counts from 0, so row 1 and column 1 are cell B2, the first month of the
            // first line. The text is copied because the page is gone once the wizard has
            // finished.
            if (QTableWidgetItem* first = cells->Grid()->item(1, 1); preview && first)
                *preview = first->text();
            next(window);
            ASSERT_NE(shown<Wxn8_ImportWizard::GradeBox>(window), nullptr) << boxes.join(u'\n').toStdString();
            next(window);
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    }
    /** The forecast's two first rows hold the units of the fixtures: 1,000 rising by 25, and 30 rising by 3. */
    void expectForecastOfTheFixtureUnits()
    {
        const platform::sheet::Book& book = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
        // Sheets are counted from 1, and 0 means that there is no sheet of that name.
        const int sheet = book.sheetIndex(u"Sales Forecast"_s);
        ASSERT_NE(sheet, 0);
        for (int month = 0; month < 12; ++month) {
            // The twelve months stand in columns 3 to 14. January gives 1000 and 30, December 1000
            // + 25 * 11 = 1275 and 30 + 3 * 11 = 63.
            EXPECT_EQ(book.value(sheet, 5, 3 + month).number(), 1000 + 25 * month) << month;
            EXPECT_EQ(book.value(sheet, 6, 3 + month).number(), 30 + 3 * month) << month;
        }
    }
    QStringList boxes;
};

TEST_F(ImportWizardRun, AnotherPlanIsMappedAndItsTopicsComeIn)
{
    const QString source = otherPlan(u"Written in the older plan."_s);
    ASSERT_FALSE(source.isEmpty());
    runImportWizard([&](QDialog& window) {
        auto* kinds = shown<Wxn8_ImportWizard::ImportTypeStep>(window);
        ASSERT_NE(kinds, nullptr);
        EXPECT_EQ(kinds->Listbox()->count(), 9);
        snap(window, u"1-kind"_s);
        next(window);
        auto* file = shown<Wxn8_ImportWizard::GetFileStep>(window);
        ASSERT_NE(file, nullptr);
        next(window); // nothing chosen yet
        // Going on without a file brings one message and leaves the file page up, so the same page
        // object takes the path afterwards. The count is still one at the end of the test, so the
        // later pages said nothing.
        EXPECT_EQ(boxes.size(), 1);
        file->Text()->setText(source);
        snap(window, u"2-file"_s);
        next(window);
        auto* map = shown<Wxn8_ImportWizard::ShowMapStep>(window);
        ASSERT_NE(map, nullptr) << boxes.join(u'\n').toStdString();
        snap(window, u"3-map"_s);
        next(window);
        ASSERT_NE(shown<Wxn8_ImportWizard::FinishMapStep>(window), nullptr);
        snap(window, u"4-finish"_s);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    // The text is read from the open plan after the window has closed, so this covers the applying
    // as well as the mapping.
    EXPECT_TRUE(itemXml(kSummary).contains(u"Written in the older plan."_s)) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(boxes.size(), 1);
}

// The plans that come with the edition are plans of this edition: another plan's import takes them.
class ImportWizardSample : public ImportWizardRun, public testing::WithParamInterface<const char*>
{
};

TEST_P(ImportWizardSample, ABundledSamplePlanIsTakenAsAnotherPlan)
{
    const QString source = machine.sampleEdition() + u"/Samples/"_s + QLatin1StringView(GetParam()) + u".sbp"_s;
    ASSERT_TRUE(QFile::exists(source)) << source.toStdString();
    // The kind is left at its first row, another plan. The run stops at the map page: the test is
    // about the plan being accepted, and nothing is imported.
    runImportWizard([&](QDialog& window) {
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(source);
        next(window);
        EXPECT_NE(shown<Wxn8_ImportWizard::ShowMapStep>(window), nullptr) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Samples,
                         ImportWizardSample,
                         testing::Values("HarbourStreetBakery", "GreenLaneGardenServices"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A file that does not open as what its kind expects: the row chosen on the first page, the name
// whose ending goes with that kind, and the bytes to write.
struct DamagedCase
{
    const char* name;
    int kind; // the row of the import kind
    const char* file;
    QByteArray content;
};

class ImportWizardDamaged : public ImportWizardRun, public testing::WithParamInterface<DamagedCase>
{
};

TEST_P(ImportWizardDamaged, AFileThatDoesNotOpenIsReportedAndChangesNothing)
{
    const QString path = machine.path("work") + u'/' + QLatin1StringView(GetParam().file);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    const QString before = withoutSaveIds(plan().Data()->Serialize());
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(GetParam().kind);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(path);
        next(window);
        // Neither of the pages that could follow is up, so the wizard has not gone past the file
        // page with a file it could not read.
        EXPECT_EQ(shown<Wxn8_ImportWizard::ShowMapStep>(window), nullptr);
        EXPECT_EQ(shown<Wxn8_ImportWizard::ShowXlsStep>(window), nullptr);
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes.first().isEmpty());
    EXPECT_EQ(withoutSaveIds(plan().Data()->Serialize()), before);
}

// The first three are offered as another plan, the next two as sheets and the last two as unit
// sales. "PK" with the bytes 3 and 4 is how a zip archive begins, so those files look like an
// archive at first and fail only when it is opened.
const DamagedCase kDamaged[] = {
    {"TruncatedPlan", 0, "damaged.sbp", QByteArray("<?xml version=\"1.0\"?><plan><planinfo>")},
    {"ArchiveAsPlan", 0, "damaged.sbp", QByteArray("PK\x03\x04 not a plan")},
    {"EmptyPlan", 0, "damaged.sbp", QByteArray()},
    {"BrokenXlsx", 1, "damaged.xlsx", QByteArray("PK\x03\x04 not a workbook")},
    {"TextAsOds", 1, "damaged.ods", QByteArray("plain words")},
    {"BrokenXlsxForTheSales", 2, "damaged.xlsx", QByteArray("PK\x03\x04 not a workbook")},
    {"EmptyOdsForTheSales", 2, "damaged.ods", QByteArray()},
};
INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardDamaged, testing::ValuesIn(kDamaged), testsupport::CaseName{});

struct RefusedCase
{
    const char* name;
    QString edition;
    QString message;
};

class ImportWizardRefused : public ImportWizardRun, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(ImportWizardRefused, APlanOfAnotherEditionIsRefusedOnTheFilePage)
{
    // The plan is the edition's own sample with just the edition's id exchanged, so the id is what
    // gets it refused.
    const QString source = otherPlan(u"Not for this plan."_s, GetParam().edition);
    const QString before = withoutSaveIds(plan().Data()->Serialize());
    runImportWizard([&](QDialog& window) {
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(source);
        next(window);
        EXPECT_NE(shown<Wxn8_ImportWizard::GetFileStep>(window), nullptr);
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(GetParam().message)) << boxes.first().toStdString();
    EXPECT_EQ(withoutSaveIds(plan().Data()->Serialize()), before);
}

// An id that shares the product's start, SBP, but not its region gives the message about the
// country. An id with another start gives the one about the edition.
const RefusedCase kRefused[] = {
    {"OtherRegion", u"SBPFRA"_s, u"another country"_s},
    {"OtherProduct", u"XYZBP8"_s, u"another edition"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardRefused, testing::ValuesIn(kRefused), testsupport::CaseName{});

struct PipeSourceCase
{
    const char* name;
    int kind; // the row of the import kind
};

class ImportWizardPipeSource : public ImportWizardRun, public testing::WithParamInterface<PipeSourceCase>
{
};

// A named pipe given as the file to import would keep the program waiting for a writer: it is refused on the file
// page, with a message that says why, and nothing opens it.
TEST_P(ImportWizardPipeSource, IsRefusedOnTheFilePageWithoutWaitingOnIt)
{
    // The pipe has the name of a workbook for every kind, so its ending gives no hint that it is
    // not a regular file.
    const QString pipe = machine.path("work") + u"/figures.xlsx"_s;
    // Nobody ever writes to this pipe. Opening it to read in the usual way would block until a
    // writer came, and the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Set up before the wizard starts, so that an attempt to open the pipe on any page is noticed.
    testsupport::OpenWatch watch(pipe);
    const QString before = withoutSaveIds(plan().Data()->Serialize());
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(GetParam().kind);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(pipe);
        next(window);
        EXPECT_NE(shown<Wxn8_ImportWizard::GetFileStep>(window), nullptr);
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(u"not a file that can be imported"_s)) << boxes.first().toStdString();
    EXPECT_FALSE(watch.opened());
    EXPECT_EQ(withoutSaveIds(plan().Data()->Serialize()), before);
}

// The four kinds lead to different readers, and the check has to come before each of them.
const PipeSourceCase kPipeSources[] = {{"AnotherPlan", 0}, {"Sheets", 1}, {"UnitSales", 2}, {"PlanComponent", 3}};
INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardPipeSource, testing::ValuesIn(kPipeSources), testsupport::CaseName{});

// A received spreadsheet named as markup for a picture beside it: the program's own error box names the file as
// written and never loads the picture.
TEST_F(ImportWizardRun, AFileNamedWithMarkupIsNamedAsWrittenInTheErrorBox)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(u"canary.png"_s);
    {
        QImage dot(4, 4, QImage::Format_RGB32);
        dot.fill(Qt::red);
        ASSERT_TRUE(dot.save(picture));
        QFile sheet(folder.filePath(u"<img src=\"canary.png\">.xlsx"_s));
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        sheet.write("PK\x03\x04 not a workbook");
    }
    // The picture's name is relative: a box reading its text as markup would look for it in the current folder.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    testsupport::OpenWatch watch(picture);
    // The hook set by SetUp is removed, so the library shows its real message box, whose text
    // format can then be examined.
    Wxn8_Port::PortLibrary::setMessageHook({});
    QString boxText;
    // Starts with a value other than the expected one, so the test fails if no box appears.
    Qt::TextFormat format = Qt::AutoText;
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(1);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(
            folder.filePath(u"<img src=\"canary.png\">.xlsx"_s));
        // Arranged before the click on Next, because that click does not return while the box is
        // open. The box is read, photographed and accepted from inside its own event loop.
        testsupport::whenModal<QMessageBox>([&](QMessageBox* box) {
            boxText = box->text();
            format = box->textFormat();
            snap(*box, u"markup-name-box"_s);
            box->accept();
        });
        next(window);
    });
    // The former folder is restored before the checks and before the temporary folder is deleted,
    // so the tests that follow do not run in a folder that is gone.
    QDir::setCurrent(current);
    EXPECT_TRUE(boxText.contains(u"<img src=\"canary.png\">.xlsx"_s)) << boxText.toStdString();
    // Plain text is what keeps the name from being read as markup. The watch on the picture checks
    // the same thing from outside: no one opened the file.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_FALSE(watch.opened()) << "the box loaded the picture its text names";
}

// The open plan has a cover page with the first id and no item with the second. The cases below
// rest on this: one page is listed in the map, the other is not.
const QString kImportCoverPage = u"40000000000000000000000000000001"_s;
const QString kImportGoals = u"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"_s;

/** One item of a plan kept in a word-processor document: a topic or a cover page. */
struct DocumentPlanItem
{
    WXN8_PlanData::NodeTypeEnum type;
    QString id;
    QString title;
    QString text;
};

/** Writes a plan kept in a word-processor document, with the items given, to the path. */
bool writeDocumentPlan(const QString& path, const QList<DocumentPlanItem>& items)
{
    WXN8_PlanData::PlanData plan;
    // The plan gets its word-processor document before any item is added, so the items saved below
    // go into that document.
    plan.setDocument(QVariant::fromValue(std::make_shared<platform::wordproc::WordDocument>()));
    for (const DocumentPlanItem& item : items) {
        // Topics go to the plan's topics, and an item of any other type is written as a cover
        // page. A further type would need a branch of its own.
        if (item.type == WXN8_PlanData::nodeTopic) {
            auto topic = plan.Data()->Topics()->Add(item.id);
            topic->setTitle(item.title);
            topic->setText(item.text);
            // An added item is saved back after its title and text are set; adding comes first
            // because it gives the object to fill.
            plan.Data()->Topics()->Save(topic);
        } else {
            auto page = plan.Data()->CoverPage()->Add(item.id);
            page->setTitle(item.title);
            page->setValue(item.text);
            plan.Data()->CoverPage()->Save(page);
        }
    }
    // The document is taken back out of the plan's variant as the shared pointer put in above, now
    // filled, and written as a docx file. False means that the file could not be written.
    return platform::wordproc::DocxWriter::save(
        *plan.Document().value<std::shared_ptr<platform::wordproc::WordDocument>>(), path);
}

TEST_F(ImportWizardRun, APlanKeptInADocumentIsMappedByItsIdsAndItsTopicsComeIn)
{
    const QString source = machine.path("work") + u"/kept.docx"_s;
    // One topic has an id the open plan knows and the other an id it does not, so a single run
    // covers replacing and adding.
    ASSERT_TRUE(writeDocumentPlan(
        source,
        {{WXN8_PlanData::nodeTopic, kSummary, u"Executive Summary"_s, u"<P>Written in a document.</P>"_s},
         {WXN8_PlanData::nodeTopic, kImportGoals, u"Goals"_s, u"<P>A second shop.</P>"_s}}));
    runImportWizard([&](QDialog& window) {
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(source);
        next(window);
        auto* map = shown<Wxn8_ImportWizard::ShowMapStep>(window);
        ASSERT_NE(map, nullptr) << boxes.join(u'\n').toStdString();
        snap(window, u"3-document-map"_s);
        Wxn8_Port::ImportItems* items = map->map()->Items();
        ASSERT_EQ(items->Count(), 2);
        // The summary is proposed for the open plan's summary; the new topic may only be added.
        EXPECT_EQ(items->Item(kSummary)->TargetItem()->ID(), kSummary);
        EXPECT_EQ(items->Item(kImportGoals)->TargetItem(), nullptr);
        // Everything is ticked before going on, so that the Goals topic, which has no counterpart
        // to replace, is taken in as well.
        map->findChild<QPushButton*>(u"CheckAll"_s)->click();
        next(window);
        ASSERT_NE(shown<Wxn8_ImportWizard::FinishMapStep>(window), nullptr);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(itemXml(kSummary).contains(u"Written in a document."_s));
    // Found by its title, because the topic gets a new id when it is added and a search by the
    // document's id would miss it.
    const auto goals = plan().Data()->Topics()->ItemByPropertyValue(u"title"_s, u"Goals"_s);
    ASSERT_NE(goals, nullptr);
    EXPECT_NE(goals->ID(), kImportGoals); // added as a new item
    EXPECT_TRUE(goals->Text().contains(u"A second shop."_s));
}

struct DocumentPlanCase
{
    const char* name;
    QList<DocumentPlanItem> items;
    bool mapped;        // the map page follows the file page
    QStringList listed; // the ids in the map
};

class ImportWizardDocumentPlan : public ImportWizardRun, public testing::WithParamInterface<DocumentPlanCase>
{
};

TEST_P(ImportWizardDocumentPlan, ADocumentWithoutItemsIsRefusedAndPagesAreListedOnlyWhereTheOpenPlanHasThem)
{
    const QString source = machine.path("work") + u"/kept.docx"_s;
    ASSERT_TRUE(writeDocumentPlan(source, GetParam().items));
    const QString before = withoutSaveIds(plan().Data()->Serialize());
    runImportWizard([&](QDialog& window) {
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(source);
        next(window);
        auto* map = shown<Wxn8_ImportWizard::ShowMapStep>(window);
        // Compares whether there is a map page with whether the case expects one. A page that
        // comes up unexpectedly therefore fails here as much as a missing one.
        ASSERT_EQ(map != nullptr, GetParam().mapped) << boxes.join(u'\n').toStdString();
        if (!map) {
            // The refused document leaves the user on the file page, where another file can be
            // chosen.
            EXPECT_NE(shown<Wxn8_ImportWizard::GetFileStep>(window), nullptr);
            // The refused plan is closed and let go of.
            EXPECT_TRUE(app->PortEngine()->SourcePlandata()->PlanDataStorage().isEmpty());
            return;
        }
        QStringList listed;
        for (const auto& entry : map->map()->Items()->Items())
            listed << entry->SourceItem()->ID();
        EXPECT_EQ(listed, GetParam().listed);
    });
    if (GetParam().mapped) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().contains(u"holds no topics"_s)) << boxes.first().toStdString();
    }
    // Holds for all cases: the accepted documents are followed only as far as the map page, and
    // mapping alone must not touch the open plan.
    EXPECT_EQ(withoutSaveIds(plan().Data()->Serialize()), before);
}

// An empty document is refused because it holds no topics. A cover page is accepted and listed if
// the open plan has a page with its id; with a foreign id the map page still opens, but with an
// empty list.
const DocumentPlanCase kDocumentPlans[] = {
    {"NothingInIt", {}, false, {}},
    {"OnlyTheCoverPage",
     {{WXN8_PlanData::nodeCoverPage, kImportCoverPage, u"Cover Page"_s, u"<P>Ours</P>"_s}},
     true,
     {kImportCoverPage}},
    {"ACoverPageTheOpenPlanLacks",
     {{WXN8_PlanData::nodeCoverPage, kImportGoals, u"Cover Page"_s, u"<P>Ours</P>"_s}},
     true,
     {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardDocumentPlan, testing::ValuesIn(kDocumentPlans), testsupport::CaseName{});

struct SheetCase
{
    const char* name;
    const char* file;
};

class ImportWizardSheets : public ImportWizardRun, public testing::WithParamInterface<SheetCase>
{
};

TEST_P(ImportWizardSheets, AChosenSheetBecomesATableWithItsValues)
{
    // The fixtures are read from the source tree, through the path the build passes in, and are
    // never written to.
    const QString path =
        QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/") + QLatin1StringView(GetParam().file);
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(1);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(path);
        next(window);
        auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
        ASSERT_NE(sheets, nullptr) << boxes.join(u'\n').toStdString();
        QListWidget* list = sheets->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), u"Inputs"_s);
        // The sheets are not ticked beforehand; the tick is what makes Finish take this one.
        list->item(0)->setCheckState(Qt::Checked);
        snap(window, u"5-sheets"_s);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    const auto table = plan().Data()->Tables()->ItemByPropertyValue(u"title"_s, u"Inputs"_s);
    ASSERT_NE(table, nullptr);
    // The sheet's values are in the workbook's sheet of the new table.
    const platform::sheet::Book& book = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    // Zero stands for a sheet that was not found, as the book counts its sheets from 1.
    int sheet = 0;
    for (int at = 1; at <= book.sheetCount(); ++at) {
        if (book.sheetName(at) == u"Inputs"_s)
            sheet = at;
    }
    ASSERT_NE(sheet, 0);
    // 12.5 is the telling figure for the semicolon file, where it is written with a comma: read
    // under the wrong rules it would come out as text or as another number.
    EXPECT_EQ(book.value(sheet, 1, 2).number(), 12.5);
    EXPECT_EQ(book.value(sheet, 2, 2).number(), 40.0);
}

// A file separated by semicolons, with decimal commas, as a spreadsheet set to such a region writes it.
const SheetCase kSheets[] = {
    {"Xlsx", "libreoffice-made.xlsx"}, {"Ods", "libreoffice-made.ods"}, {"SemicolonsAndDecimalCommas", "Inputs.csv"}};
INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardSheets, testing::ValuesIn(kSheets), testsupport::CaseName{});

// Finish on the sheets page with nothing ticked says what to do and stays; ticked, the sheet comes in.
TEST_F(ImportWizardRun, FinishWithNoSheetTickedSaysSoAndStaysOnTheSheets)
{
    const QString path = QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/libreoffice-made.xlsx");
    // Counted before the wizard opens, to show later that the refused Finish has added no table.
    const qint32 tables = plan().Data()->Tables()->Count();
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(1);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(path);
        next(window);
        ASSERT_NE(shown<Wxn8_ImportWizard::ShowXlsStep>(window), nullptr) << boxes.join(u'\n').toStdString();
        // On this path the sheets page is the last one, so the same button finishes the import.
        // With no tick it has to explain itself and keep the window open.
        next(window);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().startsWith(u"Tick the sheets"_s)) << boxes.first().toStdString();
        EXPECT_TRUE(window.isVisible());
        auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
        ASSERT_NE(sheets, nullptr) << "the sheets page stays";
        EXPECT_EQ(plan().Data()->Tables()->Count(), tables);
        sheets->findChild<QListWidget*>()->item(0)->setCheckState(Qt::Checked);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    // Still the one message from the first attempt, so the second Finish went through without
    // another.
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_NE(plan().Data()->Tables()->ItemByPropertyValue(u"title"_s, u"Inputs"_s), nullptr);
}

TEST_F(ImportWizardRun, ASheetWhoseNameNoBookHoldsComesInUnderANameItMayHoldBesideTheOthers)
{
    // The file's second sheet is named "<i>Markup</i>": a "/" is no character of a sheet's name.
    const QString file =
        QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Shell/tests/fixtures/unitsales/sheet-name-markup.xlsx");
    QStringList offered;
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(1);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(file);
        next(window);
        auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
        ASSERT_NE(sheets, nullptr) << boxes.join(u'\n').toStdString();
        QListWidget* list = sheets->findChild<QListWidget*>();
        for (int row = 0; row < list->count(); ++row) {
            offered << list->item(row)->text();
            list->item(row)->setCheckState(Qt::Checked);
        }
        snap(window, u"5-sheets-markup"_s);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    // The list already offers the changed name, with "_" where the file has "/", so the user sees
    // the name the table will get. The angle brackets stay as they are.
    EXPECT_EQ(offered, QStringList({u"Notes"_s, u"<i>Markup<_i>"_s}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    const platform::sheet::Book& book = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    for (const QString& title : offered) {
        EXPECT_NE(plan().Data()->Tables()->ItemByPropertyValue(u"title"_s, title), nullptr) << title.toStdString();
        // The table's title and the sheet's name have to be the same text, since the sheet is
        // looked up by the title. More than one used row shows that the contents came along and
        // not just an empty sheet.
        const int sheet = book.sheetIndex(title);
        ASSERT_NE(sheet, 0) << title.toStdString();
        EXPECT_GT(book.lastUsedRow(sheet), 1) << title.toStdString();
    }
}

/** A sheet of three columns and four rows, imported as a table of its own. */
class ImportedCostsSheet : public ImportWizardRun
{
protected:
    void importCosts()
    {
        const QString source = machine.path("work") + u"/costs.xlsx"_s;
        platform::sheet::Book costs;
        costs.setSheetName(1, u"Costs"_s);
        const QStringList entries = {
            u"Item"_s, u"Jan"_s, u"Feb"_s, u"Flour"_s, u"120"_s, u"130"_s, u"Sugar"_s, u"40"_s, u"45"_s, u"Total"_s};
        // The entries are laid out three to a row: number 4, "120", goes to row 4 / 3 + 1 = 2 and
        // column 4 % 3 + 1 = 2, which is B2. The tenth, "Total", lands alone at A4, and the two
        // sums are put beside it.
        for (int i = 0; i < entries.size(); ++i)
            costs.setEntry(1, i / 3 + 1, i % 3 + 1, entries.at(i));
        costs.setEntry(1, 4, 2, u"=B2+B3"_s);
        costs.setEntry(1, 4, 3, u"=C2+C3"_s);
        // Works out the totals before saving, 120 + 40 = 160 in B4 and 130 + 45 = 175 in C4, so
        // the file carries results along with its formulas.
        costs.recalc();
        platform::sheet::io::WorkbookFile::save(costs, source);
        runImportWizard([&](QDialog& window) {
            shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(1);
            next(window);
            shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(source);
            next(window);
            auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
            ASSERT_NE(sheets, nullptr) << boxes.join(u'\n').toStdString();
            sheets->findChild<QListWidget*>()->item(0)->setCheckState(Qt::Checked);
            next(window);
            EXPECT_FALSE(window.isVisible());
        });
    }
    const platform::sheet::Book& book() const
    {
        return app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    }
    static int costsSheet(const platform::sheet::Book& book) { return book.sheetIndex(u"Costs"_s); }
    /** The saved workbook of the plan saved as `file`: its Costs sheet's last row and column. */
    static QPair<int, int> savedExtent(const QString& file)
    {
        // A plan's workbook lies beside it under the same name. The last four characters, ".sbp",
        // are cut off, so after.sbp leads to after.xlsx.
        const auto saved = platform::sheet::io::WorkbookFile::load(file.chopped(4) + u".xlsx"_s);
        const int sheet = costsSheet(*saved);
        // A workbook without the sheet gives 0 and 0, which no expected extent matches, so the
        // comparison fails instead of reading a wrong sheet.
        return sheet ? qMakePair(saved->lastUsedRow(sheet), saved->lastUsedColumn(sheet)) : qMakePair(0, 0);
    }
    void reopen(const QString& file)
    {
        // The running application is destroyed before the next one is made, so two never exist
        // side by side and nothing held in memory can stand in for what was saved.
        app.reset();
        app = std::make_unique<Application>();
        app->Init(u"SBP"_s);
        app->ShowDesktop();
        ASSERT_TRUE(
            app->OpenPlan(file, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
    }
};

TEST_F(ImportedCostsSheet, IsSavedAsTheCellsItHoldsAndShownAsBeforeWhenOpenedAgain)
{
    const QString before = machine.path("work") + u"/before.sbp"_s;
    // Saved before the import, as the measure for the size of the workbook afterwards.
    ASSERT_TRUE(app->SavePlan(before, true));
    importCosts();
    ASSERT_NE(costsSheet(book()), 0);
    // An empty cell of the table takes what is typed in the table's own plain format.
    const platform::sheet::CellFormat typing = book().format(costsSheet(book()), 20, 5);
    EXPECT_EQ(typing.fontName, u"Arial"_s);
    EXPECT_FALSE(typing.locked);

    const QString after = machine.path("work") + u"/after.sbp"_s;
    ASSERT_TRUE(app->SavePlan(after, true));
    // The extent is that of the data, four rows by three columns, although the sheet in memory has
    // prepared cells far beyond it. The size check below guards the same thing: the workbook may
    // grow by less than 8192 bytes.
    EXPECT_EQ(savedExtent(after), qMakePair(4, 3));
    EXPECT_LT(QFileInfo(after.chopped(4) + u".xlsx"_s).size(), QFileInfo(before.chopped(4) + u".xlsx"_s).size() + 8192);

    // Opened again, the table's empty cells are as they were.
    reopen(after);
    ASSERT_NE(costsSheet(book()), 0);
    // The empty cells are not in the file, so their format has to be set up again on opening.
    // Comparing the whole format also covers what the two checks above leave out.
    EXPECT_EQ(book().format(costsSheet(book()), 20, 5), typing);
    EXPECT_EQ(book().value(costsSheet(book()), 4, 3).number(), 175);
    // Setting up the empty cells while opening must not count as a change, or the user would be
    // asked to save a plan nobody touched.
    EXPECT_FALSE(app->Document()->IsDirty());
}

TEST_F(ImportedCostsSheet, AWorkbookThatKeptEveryPreparedCellIsSavedAsTheCellsTheTableHolds)
{
    importCosts();
    const QString file = machine.path("work") + u"/kept.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    // The workbook as saves wrote it before: every prepared cell of the table's sheet kept.
    platform::sheet::io::WorkbookFile::save(book(), file.chopped(4) + u".xlsx"_s);
    // Makes sure of the starting point: the file put in place of the saved one really holds all
    // 256 by 256 cells. Without this the last check could pass for a file that was small from the
    // start.
    ASSERT_EQ(savedExtent(file), qMakePair(256, 256));
    reopen(file);
    const QString again = machine.path("work") + u"/again.sbp"_s;
    ASSERT_TRUE(app->SavePlan(again, true));
    // Opening and saving once is enough to bring such a file down to the cells in use.
    EXPECT_EQ(savedExtent(again), qMakePair(4, 3));
}

/** The edition's unit sales option: a sheet's monthly figures into the sales forecast, through the sheet, cells and
 * growth pages, from files LibreOffice wrote (fixtures/unitsales). */
class ImportWizardUnitSales : public ImportWizardRun, public testing::WithParamInterface<SheetCase>
{
protected:
    static constexpr int kUnitSales = 2;  // the option's row
    static constexpr int kFirstMonth = 3; // column C of the forecast
    QString workbookFile() const
    {
        return QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Shell/tests/fixtures/unitsales/") +
               QLatin1StringView(GetParam().file);
    }
    const platform::sheet::Book& book() const
    {
        return app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    }
    int forecast() const
    {
        for (int at = 1; at <= book().sheetCount(); ++at) {
            if (book().sheetName(at) == u"Sales Forecast"_s)
                return at;
        }
        return 0;
    }
    /** The two unit lines' months and years, and the growth rate. */
    QList<double> salesFigures() const
    {
        QList<double> figures;
        // Rows 5 and 6 are the two unit lines. Columns 3 to 14 are their months and 15 to 17 their
        // years, which makes 15 figures a line and, with the growth rate, 31 in all.
        for (int row : {5, 6}) {
            for (int col = kFirstMonth; col <= 17; ++col)
                figures << book().value(forecast(), row, col).number();
        }
        figures << app->Document()
                       ->Workbook()
                       ->BookViewMaster()
                       ->GetRangeValues(u"PS_SalesGrowth"_s, 1, 1, true)
                       .toDouble();
        return figures;
    }
    /** Through the file and sheet pages to the cells page. */
    Wxn8_ImportWizard::ShowRange* toCells(QDialog& window)
    {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(kUnitSales);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(workbookFile());
        next(window);
        auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
        if (!sheets)
            return nullptr;
        QListWidget* list = sheets->findChild<QListWidget*>();
        // These files have two sheets, and the figures are on the second. With another number of
        // sheets the row ticked below could be the wrong one, so the helper gives up with null.
        if (!list || list->count() != 2)
            return nullptr;
        list->item(1)->setCheckState(Qt::Checked);
        next(window);
        return shown<Wxn8_ImportWizard::ShowRange>(window);
    }
};

TEST_P(ImportWizardUnitSales, TheSheetsMonthsFillTheForecastAndTheRateGrowsTheLaterYears)
{
    ASSERT_NE(forecast(), 0);
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(kUnitSales);
        snap(window, u"6-unit-sales-kind"_s);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(workbookFile());
        next(window);
        auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
        ASSERT_NE(sheets, nullptr) << boxes.join(u'\n').toStdString();
        QListWidget* list = sheets->findChild<QListWidget*>();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), u"Monthly units"_s);
        // With two sheets the wizard cannot choose by itself, so going on without a tick brings a
        // message and the page stays. This is the one box counted at the end.
        next(window); // no sheet ticked yet
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_NE(shown<Wxn8_ImportWizard::ShowXlsStep>(window), nullptr);
        list->item(1)->setCheckState(Qt::Checked);
        snap(window, u"7-unit-sales-sheet"_s);
        next(window);
        auto* cells = shown<Wxn8_ImportWizard::ShowRange>(window);
        ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(cells->Text()->text(), u"B2:M3"_s); // proposed from the sheet's first figure
        snap(window, u"8-unit-sales-cells"_s);
        next(window);
        auto* growth = shown<Wxn8_ImportWizard::GradeBox>(window);
        ASSERT_NE(growth, nullptr) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(growth->rateBox(0)->text(), u"10%"_s); // the plan's rate now
        // The sample plan has a single growth rate, so the page's second box stays hidden.
        EXPECT_FALSE(growth->rateBox(1)->isVisible());
        // The bar runs the other way round: 999 minus the wanted percentage is its position, so
        // 979 stands for 20%. The rate read from the plan further down, 0.2, confirms it.
        growth->scrollBar(0)->setValue(999 - 20);
        snap(window, u"9-unit-sales-growth"_s);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    // The real workbook's cells (unit-sales-check.txt), the first catering month computed by LibreOffice.
    const int sheet = forecast();
    for (int month = 0; month < 12; ++month) {
        EXPECT_EQ(book().value(sheet, 5, kFirstMonth + month).number(), 1000 + 25 * month) << month;
        EXPECT_EQ(book().value(sheet, 6, kFirstMonth + month).number(), 30 + 3 * month) << month;
    }
    // Twelve months from 1000 in steps of 25 add up to 12000 + 25 * 66 = 13650, and 20 percent
    // more makes 16380. The second line gives 360 + 3 * 66 = 558, and its next year, 669.6, is
    // kept with its fraction, hence the comparison with a tolerance.
    EXPECT_EQ(book().value(sheet, 5, 15).number(), 13650); // the year's total
    EXPECT_EQ(book().value(sheet, 5, 16).number(), 16380); // the next year grows by 20%
    EXPECT_NEAR(book().value(sheet, 6, 16).number(), 558 * 1.2, 1e-9) << "in fractions of a unit too";
    EXPECT_NEAR(
        app->Document()->Workbook()->BookViewMaster()->GetRangeValues(u"PS_SalesGrowth"_s, 1, 1, true).toDouble(),
        0.2,
        1e-12);
    {
        // A picture of the forecast's cells as they now stand, to be looked at.
        Wxn8_ImportWizard::ShowRange cells;
        // The wizard's own cells page serves as a viewer here. Nothing is checked in this block,
        // and a picture that cannot be saved does not fail the test.
        cells.showSheet(book(), sheet);
        cells.resize(1000, 420);
        cells.show();
        const QString folder = QCoreApplication::applicationDirPath() + u"/screenshots"_s;
        cells.grab().save(folder + u"/import-10-forecast-"_s + QLatin1StringView(GetParam().name) + u".png"_s);
    }
    // The plan asks to be saved, and keeps the figures when it is.
    EXPECT_TRUE(app->Document()->IsDirty());
    // Taken before the plan is saved and the application is replaced. The figures of the reopened
    // plan have to equal these exactly, with no tolerance.
    const QList<double> imported = salesFigures();
    const QString file = machine.path("work") + u"/with-units.sbp"_s;
    ASSERT_TRUE(app->SavePlan(file, true));
    // A new run of the program opens the saved plan.
    app.reset();
    app = std::make_unique<Application>();
    app->Init(u"SBP"_s);
    app->ShowDesktop();
    ASSERT_TRUE(app->OpenPlan(file, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
    ASSERT_NE(app->Document()->Workbook()->BookViewMaster(), nullptr);
    EXPECT_EQ(salesFigures(), imported);
}

TEST_F(ImportWizardRun, AWorkbookThatCannotBeReadSaysWhyAndLeadsBackToTheFilePage)
{
    const QString folder = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Shell/tests/fixtures/unitsales/");
    // The first half of a workbook, as a copy cut short leaves it.
    QFile whole(folder + u"unit-sales.xlsx"_s);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = machine.path("work") + u"/cut-units.xlsx"_s;
    QFile half(cut);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write(bytes.left(bytes.size() / 2));
    // Closed by hand, because the wizard reads the file while this object still exists and the
    // last bytes might not be written yet.
    half.close();
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(1);
        next(window);
        auto* file = shown<Wxn8_ImportWizard::GetFileStep>(window);
        ASSERT_NE(file, nullptr);
        file->Text()->setText(cut);
        next(window);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().contains(u"damaged"_s)) << boxes.first().toStdString();
        snap(window, u"2-unreadable-workbook"_s);
        // The page is asked for again after the message, since the wizard might have moved on. It
        // has to be the file page, with Next still usable, so that another file can be tried in
        // the same window.
        file = shown<Wxn8_ImportWizard::GetFileStep>(window);
        ASSERT_NE(file, nullptr) << "the file page, not an empty sheet page";
        EXPECT_TRUE(nextButton(window)->isEnabled());
        file->Text()->setText(folder + u"unit-sales.xlsx"_s);
        next(window);
        auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
        ASSERT_NE(sheets, nullptr) << boxes.join(u'\n').toStdString();
        // The whole workbook is read after the damaged one in the same run, so nothing of the
        // failed attempt is left in the way.
        EXPECT_EQ(sheets->findChild<QListWidget*>()->count(), 2);
    });
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
}

TEST_F(ImportWizardRun, AFilesOnlySheetIsTheOneForTheForecast)
{
    const QString file =
        QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Shell/tests/fixtures/unitsales/unit-sales-single.xlsx");
    runImportWizard([&](QDialog& window) {
        // The helper ticks nothing on the sheets page. Reaching the cells page without a message
        // shows that a file's only sheet is taken as chosen.
        auto* cells = unitSalesCells(window, file);
        ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(cells->Text()->text(), u"B2:M3"_s);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(ImportWizardRun, UnitSalesFromAFileSeparatedBySemicolonsFillTheForecast)
{
    const QString file =
        QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Shell/tests/fixtures/unitsales/unit-sales-semicolons.csv");
    importUnitSales(file);
    expectForecastOfTheFixtureUnits();
}

// A workbook a script wrote: the first line's months are formulas whose results the file does not store. The preview
// shows them worked out, and Finish writes those figures, never zeros.
TEST_F(ImportWizardRun, UnitSalesThatAreFormulasWithoutStoredResultsAreWorkedOut)
{
    platform::sheet::Book units;
    units.setSheetName(1, u"Monthly units"_s);
    // Columns 2 to 13 are B to M, the twelve months. In B the formula gives 1000 + 25 * 0 = 1000
    // and in M 1000 + 25 * 11 = 1275, the same figures as in the fixtures, so the shared check of
    // the forecast can be used.
    for (int col = 2; col <= 13; ++col) {
        units.setEntry(1, 2, col, u"=1000+25*(COLUMN()-2)"_s);
        units.setEntry(1, 3, col, QString::number(30 + 3 * (col - 2)));
    }
    const QString file = machine.path("work") + u"/scripted-units.xlsx"_s;
    // Saved without working the book out first, unlike the costs sheet above, since the missing
    // results are the point of this test.
    platform::sheet::io::WorkbookFile::save(units, file);
    {
        const auto written = platform::sheet::io::WorkbookFile::load(file);
        // Checks the written file itself: had the formula been replaced by its value on saving,
        // the rest would pass without testing anything.
        ASSERT_EQ(written->formula(1, 2, 2), u"1000+25*(COLUMN()-2)"_s) << "the file holds the formula";
    }
    QString preview;
    importUnitSales(file, &preview);
    EXPECT_EQ(preview, u"1000"_s) << "the preview shows the figure worked out";
    expectForecastOfTheFixtureUnits();
}

// A cell whose formula the file gives no result for, and which no engine of this program works out (an intersection
// of ranges, which it cannot read; a function it does not know, which it names): it is named, not taken as 0, and
// the forecast stays as it was.
struct UnworkedCase
{
    const char* name;
    QString formula;
    QString said;
};

class ImportWizardUnworked : public ImportWizardRun, public testing::WithParamInterface<UnworkedCase>
{
};

TEST_P(ImportWizardUnworked, AFormulaWithoutItsResultThatCannotBeWorkedOutIsRefused)
{
    // Built from plain cell records and not from a Book, so that a formula can be written down
    // with no value beside it, even one that a book could not read.
    platform::sheet::io::WorkbookModel model;
    platform::sheet::io::SheetModel units;
    units.name = u"Monthly units"_s;
    for (int row = 2; row <= 3; ++row) {
        for (int col = 2; col <= 13; ++col) {
            platform::sheet::io::CellRecord cell{
                row, col, platform::sheet::io::CellValue::fromNumber(100 + col), {}, 0};
            // Row 2 and column 4 is D2, the cell the messages name. The other cells hold 102 in
            // column B up to 113 in column M, so this is the only one that can be refused.
            if (row == 2 && col == 4)
                cell = {row, col, {}, GetParam().formula, 0};
            units.cells.push_back(cell);
        }
    }
    model.sheets.push_back(units);
    const QString file = machine.path("work") + u"/unworked.xlsx"_s;
    platform::sheet::io::WorkbookFile::save(model, file);
    const platform::sheet::Book& plan = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const int forecast = plan.sheetIndex(u"Sales Forecast"_s);
    QStringList before;
    // The first unit line's twelve months as text, read from the open plan's book. That book stays
    // the same through the wizard, so the reference can be used again afterwards.
    for (int col = 3; col <= 14; ++col)
        before << plan.value(forecast, 5, col).toText();
    runImportWizard([&](QDialog& window) {
        auto* cells = unitSalesCells(window, file);
        ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
        // The cells are typed in, so that the test does not depend on what the page proposes for a
        // row with an unreadable cell.
        cells->Text()->setText(u"B2:M3"_s);
        next(window);
        EXPECT_NE(shown<Wxn8_ImportWizard::ShowRange>(window), nullptr) << "the cells page stays";
    });
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.first().startsWith(GetParam().said)) << boxes.first().toStdString();
    QStringList after;
    for (int col = 3; col <= 14; ++col)
        after << plan.value(forecast, 5, col).toText();
    EXPECT_EQ(after, before);
}

// The space between the two ranges is the spreadsheet's operator for the cells they share. For it
// the message speaks only of the missing result, while for the unknown function it gives the name.
const UnworkedCase kUnworked[] = {
    {"AnIntersection", u"SUM(B2:C2 C2:D2)"_s, u"Cell D2 holds a formula whose result the file does not keep"_s},
    {"AnUnknownFunction",
     u"GROWTHRATE(C2)*2"_s,
     u"Cell D2 holds a formula that calls GROWTHRATE, a function this program does not know"_s},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardUnworked, testing::ValuesIn(kUnworked), testsupport::CaseName{});

// The same months in the other forms separated files come in: split by vertical bars, with thousands grouped by
// commas in quotes (read so in a region that writes its numbers otherwise too), and saved as "Unicode text" (UTF-16
// with its mark).
struct SeparatedUnitsCase
{
    const char* name;
    // A function and not the bytes themselves, so that each case carries its own way of encoding
    // the text and the content is built when its test runs.
    QByteArray (*bytes)();
    QLocale::Language region = QLocale::English;
};

QString unitSalesLines(QChar separator, bool groupedThousands)
{
    QStringList lines{u"Units sold"_s + separator +
                      QStringList{u"January"_s,
                                  u"February"_s,
                                  u"March"_s,
                                  u"April"_s,
                                  u"May"_s,
                                  u"June"_s,
                                  u"July"_s,
                                  u"August"_s,
                                  u"September"_s,
                                  u"October"_s,
                                  u"November"_s,
                                  u"December"_s}
                          .join(separator)};
    for (const auto& [name, first, step] : {std::tuple{u"Catering"_s, 1000, 25}, std::tuple{u"Drinks"_s, 30, 3}}) {
        QStringList fields{name};
        for (int month = 0; month < 12; ++month) {
            const int units = first + step * month;
            // Groups by hand: 1025 becomes 1 and 25, the rest is filled up to three digits, and
            // the field reads "1,025" in its quotes. Without the quotes the comma would split the
            // field in two. Figures under 1000, all those of Drinks, are written plainly.
            fields << (groupedThousands && units >= 1000
                           ? u"\"%1,%2\""_s.arg(units / 1000).arg(units % 1000, 3, 10, QChar(u'0'))
                           : QString::number(units));
        }
        lines << fields.join(separator);
    }
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

// The grouped figures are read under a German locale, in which a comma is the decimal sign: taken
// that way, "1,025" would be about one unit instead of a thousand and twenty-five.
const SeparatedUnitsCase kSeparatedUnits[] = {
    {"VerticalBars", [] { return unitSalesLines(u'|', false).toUtf8(); }},
    {"QuotedThousands", [] { return unitSalesLines(u',', true).toUtf8(); }, QLocale::German},
    {"Utf16",
     [] {
         const QString text = unitSalesLines(u'\t', false);
         // The two bytes are the mark of little-endian UTF-16. Each character then follows with
         // its low byte first, so a tab becomes 9 and 0.
         QByteArray bytes("\xFF\xFE");
         for (const QChar c : text)
             bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
         return bytes;
     }},
};

class ImportWizardSeparatedUnits : public ImportWizardRun, public testing::WithParamInterface<SeparatedUnitsCase>
{
};

TEST_P(ImportWizardSeparatedUnits, FillTheForecast)
{
    const QString file = machine.path("work") + u"/units.csv"_s;
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(GetParam().bytes());
    }
    // A default QLocale is a copy of the one in force, so this keeps the setting to go back to.
    // The guard restores it however the test is left, since the default holds for the whole
    // process.
    const QLocale before;
    QLocale::setDefault(QLocale(GetParam().region));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    importUnitSales(file);
    expectForecastOfTheFixtureUnits();
}

INSTANTIATE_TEST_SUITE_P(Files,
                         ImportWizardSeparatedUnits,
                         testing::ValuesIn(kSeparatedUnits),
                         testsupport::CaseName{});

const SheetCase kUnitSalesFiles[] = {{"Xlsx", "unit-sales.xlsx"}, {"Ods", "unit-sales.ods"}};
TEST_P(ImportWizardUnitSales, BackFromTheLastPageLeadsOnAgainAndTheImportStillWorks)
{
    runImportWizard([&](QDialog& window) {
        auto* cells = toCells(window);
        ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
        // One button serves as both Next and Finish and only its caption changes, so the pointer
        // stays good through all pages. The local variable hides the helper of the same name
        // within this lambda.
        auto* nextButton = window.findChild<QPushButton*>(u"cmdNext"_s);
        const QString nextCaption = nextButton->text();
        next(window);
        ASSERT_NE(shown<Wxn8_ImportWizard::GradeBox>(window), nullptr);
        EXPECT_NE(nextButton->text(), nextCaption); // the finish button
        // Going back has to bring the earlier caption with it; otherwise the cells page would
        // offer to finish although the growth page is still to come.
        window.findChild<QPushButton*>(u"cmdBack"_s)->click();
        ASSERT_NE(shown<Wxn8_ImportWizard::ShowRange>(window), nullptr);
        EXPECT_EQ(nextButton->text(), nextCaption);
        next(window);
        auto* growth = shown<Wxn8_ImportWizard::GradeBox>(window);
        ASSERT_NE(growth, nullptr);
        EXPECT_EQ(growth->rateBox(0)->text(), u"10%"_s);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // December of the second line, 30 + 3 * 11 = 63. The last month is enough to show that the
    // whole row was written after the way back and forth.
    EXPECT_EQ(book().value(forecast(), 6, 14).number(), 63);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardUnitSales, testing::ValuesIn(kUnitSalesFiles), testsupport::CaseName{});

// Cells typed on the cells page that cannot be imported, and a part of the message they have to
// bring.
struct MisfitCase
{
    const char* name;
    QString cells;
    QString message;
};

TEST_F(ImportWizardRun, CellsThatHoldNoUnitCountsAreNamedBeforeFinishAndTheForecastStaysAsItWas)
{
    // Two lines of twelve months, among them a date, a percentage, a number below zero, a fraction and a number no
    // count reaches.
    platform::sheet::Book units;
    units.setSheetName(1, u"Notes"_s);
    // The figures stand on the second sheet, behind one called Notes, so the sheet has to be
    // ticked by hand further down.
    const int sheet = units.addSheet(u"Monthly units"_s);
    for (int row = 2; row <= 3; ++row) {
        // Sound counts go everywhere first, 102 to 113 in each row; then five single cells are
        // spoiled.
        for (int col = 2; col <= 13; ++col)
            units.setValue(sheet, row, col, platform::sheet::Value::fromNumber(100 + col));
    }
    const auto formatted = [&](int row, int col, double number, const QString& code) {
        units.setValue(sheet, row, col, platform::sheet::Value::fromNumber(number));
        // The cell's present format is taken and just its number code exchanged. The code matters
        // as much as the number: 45658 is a fair count of units until it is shown as a date.
        platform::sheet::CellFormat format = units.format(sheet, row, col);
        format.numberFormat = code;
        units.setFormat(sheet, platform::sheet::Area::cell(row, col), format);
    };
    formatted(2, 3, 45658, u"m/d/yyyy"_s);
    formatted(2, 4, 0.15, u"0%"_s);
    formatted(3, 5, -3, u"General"_s);
    formatted(3, 6, 2.5, u"0.0"_s);
    formatted(3, 7, 1e15, u"General"_s);
    const QString file = machine.path("work") + u"/not-units.xlsx"_s;
    platform::sheet::io::WorkbookFile::save(units, file);

    const platform::sheet::Book& plan = app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const int forecast = plan.sheetIndex(u"Sales Forecast"_s);
    ASSERT_GT(forecast, 0);
    QStringList before;
    // Both the text and the number of each month are kept, so a change in either shows up.
    for (int col = 3; col <= 14; ++col)
        before << plan.value(forecast, 5, col).text() + QString::number(plan.value(forecast, 5, col).number());
    runImportWizard([&](QDialog& window) {
        shown<Wxn8_ImportWizard::ImportTypeStep>(window)->Listbox()->setCurrentRow(2);
        next(window);
        shown<Wxn8_ImportWizard::GetFileStep>(window)->Text()->setText(file);
        next(window);
        auto* sheets = shown<Wxn8_ImportWizard::ShowXlsStep>(window);
        ASSERT_NE(sheets, nullptr) << boxes.join(u'\n').toStdString();
        sheets->findChild<QListWidget*>()->item(1)->setCheckState(Qt::Checked);
        next(window);
        auto* cells = shown<Wxn8_ImportWizard::ShowRange>(window);
        ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
        cells->Text()->setText(u"B2:M3"_s);
        next(window);
        snap(window, u"8-unit-sales-not-units"_s);
        EXPECT_NE(shown<Wxn8_ImportWizard::ShowRange>(window), nullptr) << "the cells page stays";
    });
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    // All five cells are named in the one message, so the user can put them right in one go
    // instead of meeting them one after another.
    for (const QString& cell : {u"C2: a date"_s,
                                u"D2: a percentage"_s,
                                u"E3: a number below zero"_s,
                                u"F3: a fraction"_s,
                                u"G3: a number larger than any count of units"_s})
        EXPECT_TRUE(boxes.first().contains(cell)) << cell.toStdString() << "\n" << boxes.first().toStdString();
    QStringList after;
    for (int col = 3; col <= 14; ++col)
        after << plan.value(forecast, 5, col).text() + QString::number(plan.value(forecast, 5, col).number());
    EXPECT_EQ(after, before);
}

// A suite of its own with the same fixture and files. Tests declared for the parent run under the
// parent's name alone, so they are not repeated here.
class ImportWizardMisfit : public ImportWizardUnitSales
{
};

TEST_P(ImportWizardMisfit, CellsThatDoNotFitAreRefusedAndTheForecastStaysAsItWas)
{
    // The forecast takes two lines of twelve months. B2:M2 is one row short, A2:L3 has the right
    // size but begins on the labels, and the last two give no range at all: words that are no
    // reference, and an empty field.
    static const MisfitCase kMisfits[] = {
        {"OneRow", u"B2:M2"_s, u"choose 2 rows and 12 columns"_s},
        {"Labels", u"A2:L3"_s, u"Cell A2 holds text"_s},
        {"Words", u"the sales"_s, u"not a reference"_s},
        {"Nothing", QString(), u"Type the cells"_s},
    };
    const QList<double> before = salesFigures();
    const QString plan = withoutSaveIds(this->plan().Data()->Serialize());
    for (const MisfitCase& misfit : kMisfits) {
        // Emptied for each case, because exactly one message is expected from every run.
        boxes.clear();
        runImportWizard([&](QDialog& window) {
            auto* cells = toCells(window);
            ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
            cells->Text()->setText(misfit.cells);
            next(window);
            EXPECT_NE(shown<Wxn8_ImportWizard::ShowRange>(window), nullptr) << misfit.name;
            if (QLatin1StringView(misfit.name) == "OneRow")
                snap(window, u"8-unit-sales-misfit"_s);
        });
        ASSERT_EQ(boxes.size(), 1) << misfit.name;
        EXPECT_TRUE(boxes.first().contains(misfit.message)) << misfit.name << ": " << boxes.first().toStdString();
    }
    // Looked at once after all four refusals; a single cell written by any of them would show.
    EXPECT_EQ(salesFigures(), before);
    EXPECT_EQ(withoutSaveIds(this->plan().Data()->Serialize()), plan);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportWizardMisfit, testing::ValuesIn(kUnitSalesFiles), testsupport::CaseName{});

// Files whose products are set apart by empty lines: a CSV with an empty line under its heading and a line of commas
// between the products, and a workbook LibreOffice wrote with a blank row between them. The bakery sample, whose
// catering orders hold figures.
struct SpacedUnitsCase
{
    const char* name;
    const char* file;
    QString proposed;
};

// In the CSV the empty line is row 2, so the products stand in rows 3 and 5 with the line of
// commas between them. The workbook has no empty line under its heading, which puts its products
// in rows 2 and 4.
const SpacedUnitsCase kSpacedUnits[] = {
    {"CsvWithEmptyLines", "unit-sales-empty-row.csv", u"B3:M5"_s},
    {"XlsxWithASpacerRow", "unit-sales-spaced.xlsx", u"B2:M4"_s},
};

class ImportWizardSpacedUnits : public ImportWizardRun, public testing::WithParamInterface<SpacedUnitsCase>
{
protected:
    // Opens the bakery sample in place of the usual plan, because its catering line already holds
    // figures that an import could wipe out.
    QString planFile() override { return machine.copySample(u"HarbourStreetBakery"_s); }
    void SetUp() override
    {
        ImportWizardRun::SetUp();
        // Questions are recorded apart from the messages, so a test can tell the two kinds of box
        // from each other. The answer is read when the question comes, so changing `answerYes`
        // between runs is enough.
        Wxn8_Port::PortLibrary::setYesNoHook([this](const QString& prompt, const QString&) {
            questions << prompt;
            return answerYes;
        });
    }
    void TearDown() override
    {
        Wxn8_Port::PortLibrary::setYesNoHook({});
        ImportWizardRun::TearDown();
    }
    static QString fixture(const char* name)
    {
        return QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Shell/tests/fixtures/unitsales/") + QLatin1StringView(name);
    }
    /** The forecast's unit rows as the plan saved as `name` holds them. */
    QStringList savedUnits(const QString& name)
    {
        const QString file = machine.path("work") + u'/' + name + u".sbp"_s;
        // The rows are read from the saved workbook and not from memory, so each call writes a
        // plan under the given name; callers use a new name each time.
        EXPECT_TRUE(app->SavePlan(file, true));
        return savedRows(file.chopped(4) + u".xlsx"_s, u"db_sales_units"_s);
    }
    static QString months(const char* label, int first)
    {
        QStringList figures;
        // Twelve figures rising by one, in the form the saved rows are read in: for 301 the line
        // ends with 301 up to 312.
        for (int month = 0; month < 12; ++month)
            figures << QString::number(first + month);
        return QString::fromUtf8(label) + u": "_s + figures.join(u' ');
    }
    QStringList questions;
    bool answerYes = false;
};

TEST_P(ImportWizardSpacedUnits, TheProposalLeavesTheEmptyRowsOutAndTheSavedWorkbookHoldsEachProductsMonths)
{
    runImportWizard([&](QDialog& window) {
        auto* cells = unitSalesCells(window, fixture(GetParam().file));
        ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
        // The proposal spans the empty row but does not take it for a product. Two rows of figures
        // remain, which is what the forecast needs, so no question about zeros comes up either.
        EXPECT_EQ(cells->Text()->text(), GetParam().proposed);
        snap(window, u"8-unit-sales-spaced-"_s + QLatin1StringView(GetParam().name));
        next(window);
        ASSERT_NE(shown<Wxn8_ImportWizard::GradeBox>(window), nullptr) << boxes.join(u'\n').toStdString();
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(questions.isEmpty()) << questions.join(u'\n').toStdString();
    EXPECT_EQ(savedUnits(u"spaced"_s), QStringList({months("Loaves and cakes", 1101), months("Catering orders", 301)}));
}

INSTANTIATE_TEST_SUITE_P(Files, ImportWizardSpacedUnits, testing::ValuesIn(kSpacedUnits), testsupport::CaseName{});

// Cells chosen with the empty line for the catering orders, which hold figures: the import says so before anything
// is written. No keeps the plan and the cells page; Yes writes the zeros the user chose.
TEST_F(ImportWizardSpacedUnits, CellsWithAnEmptyRowForALineThatHoldsFiguresAreAskedAboutBeforeFinish)
{
    const QStringList before = savedUnits(u"before"_s);
    // Makes sure that the catering line has figures to lose. Without them there would be no reason
    // to ask, and the test would prove nothing.
    ASSERT_TRUE(before.value(1).startsWith(u"Catering orders: 20 22"_s)) << before.join(u'\n').toStdString();
    // No comes first, so the plan is still as it was when the run with Yes begins.
    for (const bool yes : {false, true}) {
        answerYes = yes;
        questions.clear();
        runImportWizard([&](QDialog& window) {
            auto* cells = unitSalesCells(window, fixture("unit-sales-empty-row.csv"));
            ASSERT_NE(cells, nullptr) << boxes.join(u'\n').toStdString();
            // Row 3 holds the loaves and row 4 is the line of commas, so the second line of the
            // forecast would receive nothing but empty cells.
            cells->Text()->setText(u"B3:M4"_s);
            next(window);
            ASSERT_EQ(questions.size(), 1) << yes;
            EXPECT_TRUE(questions.first().startsWith(u"Catering orders would become 0 in every month"_s))
                << questions.first().toStdString();
            // The loaves have figures in the chosen cells, so the question must name the catering
            // orders alone.
            EXPECT_FALSE(questions.first().contains(u"Loaves"_s)) << questions.first().toStdString();
            if (!yes) {
                EXPECT_NE(shown<Wxn8_ImportWizard::ShowRange>(window), nullptr) << "the cells page stays";
                return;
            }
            ASSERT_NE(shown<Wxn8_ImportWizard::GradeBox>(window), nullptr) << boxes.join(u'\n').toStdString();
            next(window);
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        // With No the saved rows equal those from before the run, loaves included: the question
        // comes before anything is written. With Yes the loaves get their new months and the
        // catering line twelve zeros.
        const QStringList after = savedUnits(yes ? u"zeros"_s : u"kept"_s);
        if (yes)
            EXPECT_EQ(after, QStringList({months("Loaves and cakes", 1101), u"Catering orders: 0 0 0 0 0 0 0 0 0 0 0 0"_s}));
        else
            EXPECT_EQ(after, before);
    }
}

} // namespace
