// Opening a word-processor plan and building its outline, at 250 to 10,000 topics.
#include "BenchPlan.h"

#include "WXN8_PlanData/outline/PlanOutline.h"

#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/** A word-processor plan of `topics` topics, every fourth one a chapter with the next three under it. */
QString writeWordDocPlan(const QTemporaryDir& folder, int topics)
{
    WXN8_PlanData::PlanData plan;
    plan.setDocument(QVariant::fromValue(std::make_shared<platform::wordproc::WordDocument>()));
    benchplan::addTopicsTo(plan, topics);
    const QString path = folder.filePath(QStringLiteral("plan.docx"));
    if (!platform::wordproc::DocxWriter::save(
            *plan.Document().value<std::shared_ptr<platform::wordproc::WordDocument>>(), path))
        qFatal("cannot write the plan");
    return path;
}

void OpenWordDocPlan(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = writeWordDocPlan(folder, int(state.range(0)));
    for (auto _ : state) {
        WXN8_PlanData::PlanData plan;
        if (!plan.OpenPlan(path)) {
            state.SkipWithError("the plan did not open");
            break;
        }
        plan.Outline()->Refresh();
    }
    state.counters["topics"] = double(state.range(0));
}

BENCHMARK(OpenWordDocPlan)->Arg(250)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
