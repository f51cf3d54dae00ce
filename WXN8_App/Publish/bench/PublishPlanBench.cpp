// The sample plan printed whole to PDF by a publishing job, in process: the plan opened with its workbook, table
// editor and chart view once, then the job run again and again (item set, print settings, layout, pictures, PDF).
// The sample with 1,000 to 10,000 topics more, spread under its chapters, exported as a word-processor document,
// as a package and as one XML file. The exported document opened as a plan and saved again and again, a figure of
// its Sales Forecast changed before each save.
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "platform/com/Variant.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

const QString kEdition = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan");

QString copied(const QTemporaryDir& dir, const QString& source, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::copy(source, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

/** The sample plan opened with its workbook, table editor and chart view, as the program binds them. */
struct BoundSample
{
    BoundSample()
    {
        WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        opened = plan.OpenPlan(copied(
                     dir, kEdition + QStringLiteral("/Samples/HarbourStreetBakery.sbp"), QStringLiteral("plan.sbp"))) &&
                 workbook.InitBookviewMaster(copied(dir,
                                                    kEdition + QStringLiteral("/Samples/HarbourStreetBakery.xlsx"),
                                                    QStringLiteral("plan.xlsx")),
                                             &plan);
        if (!opened)
            return;
        plan.Outline()->Refresh();
        editor.resize(800, 400);
        workbook.InitSpreadsheet(&editor);
        QDir().mkpath(dir.filePath(QStringLiteral("charts")));
        chart.setTempPath(dir.filePath(QStringLiteral("charts")) + u'/');
        workbook.InitChart(&chart);
    }
    ~BoundSample() { WXN8_Workbook::EditorHooks::reset(); }

    /** Adds topics, a paragraph each, under the plan's chapters in turn. */
    void addTopics(int count)
    {
        QStringList chapters;
        for (const auto& node : plan.Outline()->Nodes()->items()) {
            if (node->NodeType() == WXN8_PlanData::nodeTopic && node->Level() == 1)
                chapters << node->ID();
        }
        const auto topics = plan.Data()->Topics();
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("9%1").arg(i, 31, 10, QLatin1Char('0'));
            auto topic = topics->Add(id, chapters.at(i % chapters.size()));
            topic->setTitle(QStringLiteral("Added topic %1").arg(i));
            topic->setText(QStringLiteral("<P>What the plan says about point %1.</P>").arg(i));
            topics->Save(topic);
        }
        plan.Outline()->Refresh();
    }

    void run(WXN8_App::Publish::PrintDocTypeEnum type, const QString& file)
    {
        WXN8_App::Publish::PublishWrapper job;
        job.Init(&workbook, nullptr, &plan, nullptr);
        job.Go(com::fromObject(plan.Outline()->Nodes()), type, file, com::Missing(), true);
    }

    QTemporaryDir dir;
    WXN8_PlanData::PlanData plan;
    WXN8_Document::WorkbookWrapper workbook;
    WXN8_Workbook::Spreadsheet editor;
    WXN8_Workbook::Chart chart;
    bool opened = false;
};

void SamplePlanToPdf(benchmark::State& state)
{
    BoundSample sample;
    if (!sample.opened) {
        state.SkipWithError("the sample plan did not open");
        return;
    }
    const QString pdf = sample.dir.filePath(QStringLiteral("plan.pdf"));
    for (auto _ : state)
        sample.run(WXN8_App::Publish::pdtPDF, pdf);
    state.counters["pdfKiB"] = double(QFileInfo(pdf).size()) / 1024.0;
}
BENCHMARK(SamplePlanToPdf)->Unit(benchmark::kMillisecond);

void SamplePlusTopicsToWordDocument(benchmark::State& state)
{
    BoundSample sample;
    if (!sample.opened) {
        state.SkipWithError("the sample plan did not open");
        return;
    }
    sample.addTopics(int(state.range(0)));
    const QString docx = sample.dir.filePath(QStringLiteral("plan.docx"));
    for (auto _ : state)
        sample.run(WXN8_App::Publish::pdtWord, docx);
    state.counters["topics"] = double(state.range(0));
    state.counters["docxKiB"] = double(QFileInfo(docx).size()) / 1024.0;
}
BENCHMARK(SamplePlusTopicsToWordDocument)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void SamplePlusTopicsToWordXml(benchmark::State& state)
{
    BoundSample sample;
    if (!sample.opened) {
        state.SkipWithError("the sample plan did not open");
        return;
    }
    sample.addTopics(int(state.range(0)));
    const QString xml = sample.dir.filePath(QStringLiteral("plan.xml"));
    for (auto _ : state)
        sample.run(WXN8_App::Publish::pdtWordXML, xml);
    state.counters["topics"] = double(state.range(0));
    state.counters["xmlKiB"] = double(QFileInfo(xml).size()) / 1024.0;
}
BENCHMARK(SamplePlusTopicsToWordXml)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/**
 * The sample exported as a word-processor document, opened as a plan with its own workbook, with a table editor and
 * chart view bound as the program's panes bind them.
 */
struct OpenedDocument
{
    OpenedDocument()
    {
        WXN8_Document::DocumentHooks::current().message = [](const WXN8_Document::MessageRequest&) {
            return WXN8_Document::MessageAnswer::Ok;
        };
        BoundSample sample;
        if (!sample.opened)
            return;
        path = dir.filePath(QStringLiteral("plan.docx"));
        sample.run(WXN8_App::Publish::pdtWord, path);
        auto edition = std::make_shared<WXN8_Template::Template>();
        if (!edition->Init(QStringLiteral("SBP"), kEdition))
            return;
        document.setTemplate(edition);
        if (!document.OpenPlan(path) || !document.Workbook())
            return;
        editor.resize(800, 400);
        document.Workbook()->InitSpreadsheet(&editor);
        QDir().mkpath(dir.filePath(QStringLiteral("charts")));
        chart.setTempPath(dir.filePath(QStringLiteral("charts")) + u'/');
        document.Workbook()->InitChart(&chart);
        opened = true;
    }
    ~OpenedDocument()
    {
        document.ClosePlan();
        WXN8_Document::DocumentHooks::reset();
    }

    /** January's loaves in the Sales Forecast, as the table editor leaves a figure typed over. */
    void typeJanuaryLoaves(double loaves)
    {
        WXN8_Workbook::BookviewMaster* master = document.Workbook()->BookViewMaster();
        platform::sheet::Book& book = master->BookView()->book();
        book.setValue(book.sheetIndex(QStringLiteral("Sales Forecast")), 5, 3, platform::sheet::Value::fromNumber(loaves));
        master->Recalc();
        document.Workbook()->setIsTableDirty(QStringLiteral("20000000000000000000000000000400"), true);
    }

    QTemporaryDir dir;
    QString path;
    WXN8_Document::Document document;
    WXN8_Workbook::Spreadsheet editor;
    WXN8_Workbook::Chart chart;
    bool opened = false;
};

/** Saves the exported document again and again, `change` (not timed) made to its plan before each save. */
void saveAfterEachChange(benchmark::State& state, const std::function<void(OpenedDocument&)>& change)
{
    OpenedDocument opened;
    if (!opened.opened) {
        state.SkipWithError("the exported document did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        change(opened);
        state.ResumeTiming();
        if (!opened.document.Save(opened.path)) {
            state.SkipWithError("the document was not saved");
            break;
        }
    }
    state.counters["docxKiB"] = double(QFileInfo(opened.path).size()) / 1024.0;
}

void SavedWordDocumentWithOneChangedFigure(benchmark::State& state)
{
    double loaves = 777;
    saveAfterEachChange(state, [&loaves](OpenedDocument& opened) { opened.typeJanuaryLoaves(loaves++); });
}
BENCHMARK(SavedWordDocumentWithOneChangedFigure)->Unit(benchmark::kMillisecond);

// A save after a topic's text changed and no figure: the tables and charts stay as the document has them.
void SavedWordDocumentWithATopicChanged(benchmark::State& state)
{
    int edit = 0;
    saveAfterEachChange(state, [&edit](OpenedDocument& opened) {
        const auto topics = opened.document.Plandata()->Data()->Topics();
        auto mission = topics->Item(QStringLiteral("10000000000000000000000000000120"));
        mission->setText(QStringLiteral("<P>We bake bread for Harbour Street, morning %1.</P>").arg(++edit));
        topics->Save(mission);
    });
}
BENCHMARK(SavedWordDocumentWithATopicChanged)->Unit(benchmark::kMillisecond);

// The same save when the document's figures are not known to be the workbook's: every table and chart is written.
void SavedWordDocumentWithEveryTableWritten(benchmark::State& state)
{
    double loaves = 777;
    saveAfterEachChange(state, [&loaves](OpenedDocument& opened) {
        opened.typeJanuaryLoaves(loaves++);
        opened.document.Workbook()->rememberDocumentFigures(false);
    });
}
BENCHMARK(SavedWordDocumentWithEveryTableWritten)->Unit(benchmark::kMillisecond);

} // namespace
