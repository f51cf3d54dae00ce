// Applying a read plan component of many new topics to a plan, and taking it back when the apply is stopped at its
// last progress point, at 3,000, 10,000 and 30,000 topics.
#include "Wxn8_Port/document/ImportItems.h"
#include "Wxn8_Port/engine/Import.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/Interruption.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/** A component of `topics` new topics, each with a short paragraph. */
QString componentOf(int topics)
{
    QString text = QStringLiteral("<importitems EditionID=\"SBP8\" Version=\"8\">");
    for (int i = 0; i < topics; ++i) {
        // The digit 7 and i padded to 31 decimal digits make 32 characters, the length of an item
        // id, and differ for each topic: i = 12 gives 7, then 29 zeros, then 12.
        const QString id = QStringLiteral("7%1").arg(i, 31, 10, QLatin1Char('0'));
        text +=
            QStringLiteral("<importitem sourceid=\"%1\" addasnew=\"-1\" allowmap=\"0\" allowadd=\"-1\" import=\"-1\" "
                           "nodetype=\"12\"><planitem id=\"%1\"><title><![CDATA[Topic %2]]></title><text><![CDATA["
                           "<P>Paragraph of topic %2.</P>]]></text></planitem></importitem>")
                .arg(id)
                .arg(i);
    }
    return text + QStringLiteral("<editions><edition id=\"SBP\"/></editions></importitems>");
}

/** A fresh copy of the target plan and an engine that has read the component into it. */
struct Job
{
    // Leaves the engine ready for ApplyItems. A plan that does not open or a component that is not
    // read ends the program, as there would be nothing to time.
    explicit Job(const QString& component)
    {
        const QString path = dir.filePath(QStringLiteral("target.xml"));
        QFile::copy(QStringLiteral(WXN8_TARGET_PLAN), path);
        // QFile::copy takes over the source's permissions, so a read-only target plan would give a
        // read-only copy.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        target = std::make_shared<WXN8_PlanData::PlanData>();
        if (!target->OpenPlan(path))
            qFatal("cannot open the target plan");
        target->Outline()->Refresh();
        engine.setTargetPlandata(target);
        engine.setLocaleID(QStringLiteral("en-us"));
        // Connected before the component is read, and accepts whatever edition ids it names.
        QObject::connect(
            &engine, &Wxn8_Port::Import::validateEditionID, [](QStringList&, bool& allow) { allow = true; });
        engine.Init();
        QString text = component;
        engine.Deserialize(text);
        if (engine.Error())
            qFatal("the component was not read");
    }
    // Members go in reverse order: the engine first, then this reference to the plan, and the
    // folder with the plan's file last.
    QTemporaryDir dir;
    std::shared_ptr<WXN8_PlanData::PlanData> target;
    Wxn8_Port::Import engine;
};

void ComponentApply(benchmark::State& state)
{
    const QString component = componentOf(int(state.range(0)));
    for (auto _ : state) {
        // Preparing the job, counting and, further down, destroying it stay outside the measured
        // time; only ApplyItems and the test of its result are inside.
        state.PauseTiming();
        auto job = std::make_unique<Job>(component);
        const qint32 before = job->target->Data()->ParentChild()->Count();
        state.ResumeTiming();
        if (!job->engine.ApplyItems() || job->engine.Error())
            state.SkipWithError("the component was not applied");
        state.PauseTiming();
        // Every topic must have become one new entry, so a fast run that placed too few is
        // reported as an error.
        if (job->target->Data()->ParentChild()->Count() != before + state.range(0))
            state.SkipWithError("not every topic was placed");
        job.reset();
        state.ResumeTiming();
    }
    state.counters["topics"] = double(state.range(0));
}

// The whole apply, then every added topic taken back: the stop comes at the last progress point.
void ComponentApplyTakenBack(benchmark::State& state)
{
    const QString component = componentOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<Job>(component);
        const qint32 before = job->target->Data()->ParentChild()->Count();
        // Connected after Job has read the component, so only progress reported from here on can
        // ask for the stop.
        QObject::connect(&job->engine, &Wxn8_Port::Import::progressBar, [](qint32& first, qint32&, QString&) {
            if (first >= 100)
                com::Interruption::request();
        });
        state.ResumeTiming();
        const bool applied = job->engine.ApplyItems();
        state.PauseTiming();
        // The request is not tied to an engine, so it is cleared before the next iteration
        // prepares a new one.
        com::Interruption::reset();
        // Here success is an apply that returns false with Error set; a finished apply would have
        // measured no taking back.
        if (applied || !job->engine.Error())
            state.SkipWithError("the apply was not stopped");
        if (job->target->Data()->ParentChild()->Count() != before)
            state.SkipWithError("the added topics were not all taken back");
        job.reset();
        state.ResumeTiming();
    }
    state.counters["topics"] = double(state.range(0));
}

BENCHMARK(ComponentApply)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(ComponentApplyTakenBack)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
