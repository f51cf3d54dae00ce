// Opening XML plans that are large in two ways: many topics (1,000 to 10,000, with the outline built), and one
// attribute of 10, 20 and 40 MB on a topic.
#include "BenchPlan.h"

#include "WXN8_PlanData/outline/PlanOutline.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

/** An XML plan of `topics` topics in chapters of ten; the first topic carries an attribute of `noteBytes` bytes. */
QString writeXmlPlan(const QTemporaryDir& folder, int topics, qint64 noteBytes)
{
    // The path lies inside the caller's temporary folder, which is deleted with its QTemporaryDir,
    // so the folder must outlive the use of the path.
    const QString path = folder.filePath(QStringLiteral("plan.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the plan");
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plandata ver=\"8.00.00\" product=\"VZT\"><plansettings/>"
               "<topics>\r\n");
    for (int i = 0; i < topics; ++i) {
        file.write("<topicitem id=\"" + benchplan::id('5', i) + '"');
        if (i == 0 && noteBytes > 0) {
            file.write(" note=\"");
            const QByteArray block(1024 * 1024, 'n');
            // Written in blocks of 1 MB so that the long value is never held in memory whole; the
            // last block is cut to what is left. For 10 MB the loop writes ten full blocks.
            for (qint64 left = noteBytes; left > 0; left -= block.size())
                file.write(block.left(qsizetype(std::min<qint64>(left, block.size()))));
            file.write("\"");
        }
        file.write("><title><![CDATA[Topic " + QByteArray::number(i) + "]]></title><text><![CDATA[<P>Paragraph " +
                   QByteArray::number(i) + ".</P>]]></text></topicitem>\r\n");
    }
    file.write("</topics><tables/><relationships>\r\n");
    for (int i = 0; i < topics; ++i) {
        // Topics whose number divides by ten are chapters. Topic 20 has no parent and order 3 (20
        // / 10 + 1); topic 23 goes under topic 20 with order 3 (23 % 10).
        const QByteArray parent = i % 10 == 0 ? QByteArray() : benchplan::id('5', i - i % 10);
        file.write("<parentchild id=\"" + benchplan::id('5', i) + "\" type=\"topic\" parentid=\"" + parent +
                   "\" order=\"" + QByteArray::number(i % 10 == 0 ? i / 10 + 1 : i % 10) + "\"/>\r\n");
    }
    file.write("</relationships></plandata>\r\n");
    // The local QFile closes and flushes as the function returns, so the caller opens a finished
    // file.
    return path;
}

// Shared by both benchmarks. The plan is new in each iteration, so the outline is built from
// scratch and closing the plan is timed too.
void openAndOutline(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        WXN8_PlanData::PlanData plan;
        if (!plan.OpenPlan(path)) {
            state.SkipWithError("the plan did not open");
            break;
        }
        plan.Outline()->Refresh();
    }
}

void OpenXmlPlan(benchmark::State& state)
{
    QTemporaryDir folder;
    // The file is written while the arguments are evaluated, before timing starts; 0 leaves the
    // note attribute out.
    openAndOutline(state, writeXmlPlan(folder, int(state.range(0)), 0));
    state.counters["topics"] = double(state.range(0));
}

void OpenPlanWithLongAttribute(benchmark::State& state)
{
    QTemporaryDir folder;
    // Twenty topics make two chapters, few enough for the attribute to dominate the time.
    openAndOutline(state, writeXmlPlan(folder, 20, state.range(0) * 1024 * 1024));
    state.counters["MB"] = double(state.range(0));
}

BENCHMARK(OpenXmlPlan)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPlanWithLongAttribute)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
