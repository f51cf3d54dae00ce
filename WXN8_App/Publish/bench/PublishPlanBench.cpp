// The sample plan printed whole to PDF by a publishing job, in process: the plan opened with its workbook, table
// editor and chart view once, then the job run again and again (item set, print settings, layout, pictures, PDF).
// The sample with 1,000 to 10,000 topics more, spread under its chapters, exported as a word-processor document,
// as a package and as one XML file.
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_Document/WorkbookWrapper.h"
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

} // namespace
