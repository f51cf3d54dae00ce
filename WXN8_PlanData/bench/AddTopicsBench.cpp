// Adding topics one by one, as an import does, to an XML plan and to a word-processor plan, at 1x, 4x and 16x.
#include "BenchPlan.h"

#include "platform/wordproc/WordDocument.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using benchplan::addTopicsTo;

// The empty plan file is written once, outside the timed loop. Each iteration opens it into a new
// PlanData, because addTopicsTo stops the program unless the store ends with exactly the number of
// topics it added. The time therefore covers opening and closing the plan as well as adding to it.
void AddTopicsToXmlPlan(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the plan");
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plandata ver=\"8.00.00\" product=\"VZT\"><plansettings/>"
               "<topics/><tables/><relationships/></plandata>");
    // Closing flushes the buffered text, so OpenPlan reads a complete file.
    file.close();
    for (auto _ : state) {
        WXN8_PlanData::PlanData plan;
        if (!plan.OpenPlan(path)) {
            state.SkipWithError("the plan did not open");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        addTopicsTo(plan, int(state.range(0)));
    }
    state.counters["topics"] = double(state.range(0));
}

void AddTopicsToWordDocPlan(benchmark::State& state)
{
    for (auto _ : state) {
        WXN8_PlanData::PlanData plan;
        // A new, empty document takes the place of a file, so no reading from disk is timed here.
        plan.setDocument(QVariant::fromValue(std::make_shared<platform::wordproc::WordDocument>()));
        addTopicsTo(plan, int(state.range(0)));
    }
    state.counters["topics"] = double(state.range(0));
}

// Every topic of an XML plan looked up by its key once, as an import checks each incoming topic.
void LookUpTopicsOfXmlPlan(benchmark::State& state)
{
    const int topics = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the plan");
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plandata ver=\"8.00.00\" product=\"VZT\">"
                      "<plansettings/><topics>";
    // Each key is a 5 and the number padded with zeros to 31 digits, 32 characters in all; topic
    // 42 ends in "0042".
    for (int i = 0; i < topics; ++i)
        text += "<topicitem id=\"5" + QByteArray::number(i).rightJustified(31, '0') + "\"><title><![CDATA[Topic " +
                QByteArray::number(i) + "]]></title><text><![CDATA[<P>Paragraph.</P>]]></text></topicitem>";
    file.write(text + "</topics><tables/><relationships/></plandata>");
    file.close();
    WXN8_PlanData::PlanData plan;
    if (!plan.OpenPlan(path))
        qFatal("the plan did not open");
    const auto store = plan.Data()->Topics();
    for (auto _ : state) {
        for (int i = 0; i < topics; ++i) {
            // The key must be built exactly as in the file above, with the same padding, or the
            // lookup misses.
            if (!store->Item(QStringLiteral("5%1").arg(i, 31, 10, QLatin1Char('0'))))
                state.SkipWithError("a topic was not found");
        }
    }
    state.counters["topics"] = double(topics);
}

// The sizes grow fourfold: a linear cost takes about four times as long at each step, a quadratic
// one about sixteen times.
BENCHMARK(AddTopicsToXmlPlan)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(AddTopicsToWordDocPlan)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(LookUpTopicsOfXmlPlan)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
