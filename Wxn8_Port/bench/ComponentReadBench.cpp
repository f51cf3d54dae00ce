// Reading a received plan component of many topics into the import list, at 1x, 4x and 16x the topics.
#include "Wxn8_Port/engine/Import.h"
#include "Wxn8_Port/document/ImportItems.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

/** A component of `topics` new topics, each with a short paragraph. */
QString componentOf(int topics)
{
    QString text = QStringLiteral("<importitems EditionID=\"SBP8\" Version=\"8\">");
    for (int i = 0; i < topics; ++i) {
        // For i = 250 this gives 7, then 28 zeros, then 250: 32 characters, and no two topics
        // share an id.
        const QString id = QStringLiteral("7%1").arg(i, 31, 10, QLatin1Char('0'));
        text += QStringLiteral("<importitem sourceid=\"%1\" addasnew=\"-1\" allowmap=\"0\" allowadd=\"-1\" import=\"-1\" "
                               "nodetype=\"12\"><planitem id=\"%1\"><title><![CDATA[Topic %2]]></title><text><![CDATA["
                               "<P>Paragraph of topic %2.</P>]]></text></planitem></importitem>")
                    .arg(id)
                    .arg(i);
    }
    return text + QStringLiteral("<editions><edition id=\"SBP\"/></editions></importitems>");
}

// One target plan is opened before the loop and shared by all iterations, since nothing here
// applies items to it. The engine is new each time, so its construction, Init and destruction
// count in the measured time along with the reading.
void ComponentRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.xml"));
    QFile::copy(QStringLiteral(WXN8_TARGET_PLAN), path);
    // The copy inherits the source file's permissions, which may forbid writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto target = std::make_shared<WXN8_PlanData::PlanData>();
    if (!target->OpenPlan(path))
        qFatal("cannot open the target plan");
    target->Outline()->Refresh();
    const QString component = componentOf(int(state.range(0)));
    for (auto _ : state) {
        Wxn8_Port::Import engine;
        engine.setTargetPlandata(target);
        engine.setLocaleID(QStringLiteral("en-us"));
        QObject::connect(&engine, &Wxn8_Port::Import::validateEditionID, [](QStringList&, bool& allow) {
            allow = true;
        });
        engine.Init();
        // Each Deserialize gets its own string, so the component stays whole for the next
        // iteration.
        QString text = component;
        engine.Deserialize(text);
        // Each topic must give one list entry, so a read cut short is not reported as a fast one.
        if (engine.Error() || engine.Items()->Count() != state.range(0))
            state.SkipWithError("the component was not read whole");
    }
    state.counters["topics"] = double(state.range(0));
}

// Each size is four times the one before, so reading in linear time shows about four times the
// milliseconds.
BENCHMARK(ComponentRead)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
