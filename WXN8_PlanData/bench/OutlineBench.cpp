// Outline building of a generated plan of 2,000 topics and 200 tables, beside libxml2 parsing the same file.

#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace WXN8_PlanData;

namespace {

constexpr int kChapters = 20;
constexpr int kTopics = 2000;
constexpr int kTables = 200;

QByteArray id(char kind, int n)
{
    return kind + QByteArray::number(n).rightJustified(31, '0');
}

/** Chapters of 100 topics (ten sections of ten), a table under every tenth topic; a quarter of the topics
 *  carry a qualifier, which half of them fail. */
QByteArray planText()
{
    QByteArray text;
    text.reserve(4 * 1024 * 1024);
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plandata ver=\"8.00.00\" product=\"VZT\">\r\n";
    text += "\t<plansettings>\r\n\t\t<setting id=\"Inventory\"><type>11</type><value>True</value></setting>\r\n"
            "\t\t<setting id=\"appdataversion\"><type>3</type><value>905</value></setting>\r\n\t</plansettings>\r\n";
    const QByteArray paragraph =
        QByteArray("<p>Our market is growing steadily &amp; our sales plan follows it closely.</p>").repeated(8);
    text += "\t<topics>\r\n";
    for (int i = 0; i < kTopics; ++i) {
        text += "\t\t<topicitem id=\"" + id('T', i) + "\">\r\n\t\t\t<title><![CDATA[Topic " + QByteArray::number(i) +
                "]]></title>\r\n\t\t\t<useradded>False</useradded>\r\n\t\t\t<text><![CDATA[" + paragraph +
                "]]></text>\r\n";
        if (i % 4 == 0)
            text += "\t\t\t<otherproperties>\r\n\t\t\t\t<prop name=\"Inventory\" qualify=\"True\"><type>11</type>"
                    "<value>" +
                    QByteArray(i % 8 == 0 ? "False" : "True") + "</value></prop>\r\n\t\t\t</otherproperties>\r\n";
        text += "\t\t</topicitem>\r\n";
    }
    text += "\t</topics>\r\n\t<tables>\r\n";
    for (int i = 0; i < kTables; ++i)
        text += "\t\t<tableitem id=\"" + id('S', i) + "\">\r\n\t\t\t<title><![CDATA[Table " + QByteArray::number(i) +
                "]]></title>\r\n\t\t\t<useradded>False</useradded>\r\n\t\t\t<views>1</views>\r\n"
                "\t\t\t<groupid>G</groupid>\r\n\t\t</tableitem>\r\n";
    text += "\t</tables>\r\n\t<relationships>\r\n";
    const auto row = [&](const QByteArray& key, const char* type, const QByteArray& parent, int order) {
        text += "\t\t<parentchild id=\"" + key + "\" type=\"" + type + "\" parentid=\"" + parent + "\" order=\"" +
                QByteArray::number(order) + "\"/>\r\n";
    };
    const int perChapter = kTopics / kChapters;
    for (int i = 0; i < kTopics; ++i) {
        const int inChapter = i % perChapter;
        if (inChapter == 0)
            row(id('T', i), "topic", QByteArray(), i / perChapter + 1);
        else if (inChapter % 10 == 1)
            row(id('T', i), "topic", id('T', i - inChapter), inChapter / 10 + 1);
        else
            row(id('T', i), "topic", id('T', i - (inChapter - 1) % 10), (inChapter - 1) % 10);
        if (i % 10 == 9)
            row(id('S', i / 10), "table", id('T', i), 20);
    }
    text += "\t</relationships>\r\n</plandata>\r\n";
    return text;
}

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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
