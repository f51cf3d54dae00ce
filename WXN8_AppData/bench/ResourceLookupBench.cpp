// Streamed element-path lookup against the whole-document XPath lookup on a large instruction file.
#include "WXN8_AppData/AppData.h"
#include "WXN8_AppData/ResourceCollection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/** A folder holding "instructions.xml" with `count` instruction elements of about 1 KB each. */
class LargeResource
{
public:
    // The file is closed when the constructor returns, so its data is flushed before a benchmark
    // looks anything up.
    explicit LargeResource(int count)
    {
        QFile file(m_dir.filePath("instructions.xml"));
        file.open(QIODevice::WriteOnly);
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<instructions>\n");
        const QByteArray body(1000, 'x');
        // The ids run from i0 to i(count - 1), which the benchmark keys rely on.
        for (int i = 0; i < count; ++i)
            file.write("<instruction id=\"i" + QByteArray::number(i) + "\"><p>" + body + "</p></instruction>\n");
        file.write("</instructions>\n");
        m_store.setPath(m_dir.path());
    }
    std::shared_ptr<WXN8_AppData::ResourceCollection> collection() { return m_store.Resources("instructions"); }

private:
    // Declared before the store, so the store is destroyed first and the folder removed after it.
    QTemporaryDir m_dir;
    WXN8_AppData::AppData m_store;
};

// The match is the eleventh element, so the streamed read can stop after a small part of the file.
// Building the file lies outside the timed loop.
void StreamedLookupNearTheStart(benchmark::State& state)
{
    LargeResource resource(int(state.range(0)));
    auto collection = resource.collection();
    for (auto _ : state)
        benchmark::DoNotOptimize(collection->Item("instruction.i10"));
}

void StreamedLookupAtTheEnd(benchmark::State& state)
{
    LargeResource resource(int(state.range(0)));
    auto collection = resource.collection();
    // For 10000 elements the key is "instruction.i9999", the last one, so the whole file is
    // streamed before the match ends.
    const QString key = "instruction.i" + QString::number(state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(collection->Item(key));
}

void XPathLookupNearTheStart(benchmark::State& state)
{
    LargeResource resource(int(state.range(0)));
    auto collection = resource.collection();
    // The key has no point, so it is taken as XPath and the whole document is loaded although the
    // element is near the start.
    for (auto _ : state)
        benchmark::DoNotOptimize(collection->Item("instruction[@id='i10']"));
}

} // namespace

// The argument is the element count, which gives a file of about 10 MB.
BENCHMARK(StreamedLookupNearTheStart)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamedLookupAtTheEnd)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(XPathLookupNearTheStart)->Arg(10000)->Unit(benchmark::kMillisecond);
