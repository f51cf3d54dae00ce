// Outline building of a generated plan of 2,000 topics and 200 tables, beside libxml2 parsing the same file.

#include "WXN8_PlanData/bench/BenchPlan.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace WXN8_PlanData;

namespace {

using benchplan::planText;

struct PlanFile
{
    PlanFile()
    {
        path = dir.filePath("plan.xml");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the plan");
        const QByteArray text = planText();
        file.write(text);
        bytes = text.size();
    }
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
};

const PlanFile& planFile()
{
    static const PlanFile file;
    return file;
}

void ParsePlanWithLibxml2(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(planFile().path);
    for (auto _ : state) {
        xmlDocPtr document = xmlReadFile(path.constData(), nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(document);
        xmlFreeDoc(document);
    }
    state.SetBytesProcessed(state.iterations() * planFile().bytes);
}
BENCHMARK(ParsePlanWithLibxml2)->Unit(benchmark::kMillisecond);

// The XML layer's own reading of the same file (limits, white space, id and name indexes), for the part of an
// open that is parsing.
void LoadPlanDocument(benchmark::State& state)
{
    for (auto _ : state) {
        platform::xml::XmlDocument document;
        if (!document.load(planFile().path))
            qFatal("cannot read the plan");
        benchmark::DoNotOptimize(document.documentElement());
    }
    state.SetBytesProcessed(state.iterations() * planFile().bytes);
}
BENCHMARK(LoadPlanDocument)->Unit(benchmark::kMillisecond);

void openPlan(PlanData& plan)
{
    if (!plan.OpenPlan(planFile().path))
        qFatal("cannot open the plan");
}

void OutlineRefresh(benchmark::State& state)
{
    PlanData plan;
    openPlan(plan);
    const std::shared_ptr<PlanOutline> outline = plan.Outline();
    for (auto _ : state)
        outline->Refresh();
    state.counters["nodes"] = outline->Nodes()->Count();
    state.counters["qualified"] = outline->QualifiedItems()->Count();
}
BENCHMARK(OutlineRefresh)->Unit(benchmark::kMillisecond);

// What a user waits for: the plan opened from its file and its outline built the first time.
void OpenAndFirstOutline(benchmark::State& state)
{
    for (auto _ : state) {
        auto plan = std::make_unique<PlanData>();
        openPlan(*plan);
        const std::shared_ptr<PlanOutline> outline = plan->Outline();
        outline->Refresh();
        benchmark::DoNotOptimize(outline->Nodes()->Count());
        state.PauseTiming(); // closing the plan is no part of it
        plan.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * planFile().bytes);
}
BENCHMARK(OpenAndFirstOutline)->Unit(benchmark::kMillisecond);

void OutlineRefreshOptimized(benchmark::State& state)
{
    PlanData plan;
    openPlan(plan);
    const std::shared_ptr<PlanOutline> outline = plan.Outline();
    outline->Refresh();
    for (auto _ : state)
        outline->RefreshOptimized();
}
BENCHMARK(OutlineRefreshOptimized)->Unit(benchmark::kMillisecond);

} // namespace
