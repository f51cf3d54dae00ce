// The sample plan printed whole to PDF by a publishing job, in process: the plan opened with its workbook, table
// editor and chart view once, then the job run again and again (item set, print settings, layout, pictures, PDF).
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_Document/WorkbookWrapper.h"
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

void SamplePlanToPdf(benchmark::State& state)
{
    WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
        return WXN8_Workbook::EditorAnswer::Ok;
    };
    QTemporaryDir dir;
    WXN8_PlanData::PlanData plan;
    WXN8_Document::WorkbookWrapper workbook;
    WXN8_Workbook::Spreadsheet editor;
    WXN8_Workbook::Chart chart;
    if (!plan.OpenPlan(
            copied(dir, kEdition + QStringLiteral("/Samples/HarbourStreetBakery.sbp"), QStringLiteral("plan.sbp"))) ||
        !workbook.InitBookviewMaster(
            copied(dir, kEdition + QStringLiteral("/Samples/HarbourStreetBakery.xlsx"), QStringLiteral("plan.xlsx")),
            &plan)) {
        state.SkipWithError("the sample plan did not open");
        return;
    }
    plan.Outline()->Refresh();
    editor.resize(800, 400);
    workbook.InitSpreadsheet(&editor);
    QDir().mkpath(dir.filePath(QStringLiteral("charts")));
    chart.setTempPath(dir.filePath(QStringLiteral("charts")) + u'/');
    workbook.InitChart(&chart);
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    for (auto _ : state) {
        WXN8_App::Publish::PublishWrapper job;
        job.Init(&workbook, nullptr, &plan, nullptr);
        job.Go(com::fromObject(plan.Outline()->Nodes()), WXN8_App::Publish::pdtPDF, pdf, com::Missing(), true);
    }
    state.counters["pdfKiB"] = double(QFileInfo(pdf).size()) / 1024.0;
    WXN8_Workbook::EditorHooks::reset();
}
BENCHMARK(SamplePlanToPdf)->Unit(benchmark::kMillisecond);

} // namespace
