// Load, id lookups and save of a ~20 MB plan-like document, beside plain libxml2 doing the same load and save;
// documents with one long attribute value.

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace platform::xml;

namespace {

// Lookup ids are taken modulo kTopics and relations point at topics by number, so changing one of
// these counts can make lookups miss or relations point nowhere.
constexpr int kTopics = 10000;
constexpr int kRelations = 20000;
constexpr int kLookups = 10000;

// Builds the text in memory: about 18 MB of topics and 1.4 MB of relations, which fits the
// reserved 22 MB without the buffer growing.
QByteArray planText()
{
    QByteArray text;
    text.reserve(22 * 1024 * 1024);
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plandata ver=\"8.00.00\" product=\"1\">\r\n\t<topics>\r\n";
    const QByteArray paragraph = QByteArray("Our market is growing steadily & our sales plan follows it closely. ")
                                     .repeated(25);
    for (int i = 0; i < kTopics; ++i) {
        const QByteArray id = QByteArray::number(i);
        // The paragraph, 68 bytes repeated 25 times, holds a bare "&" and sits between <p> tags.
        // It is well-formed as text only because it is inside CDATA.
        text += "\t\t<topicitem id=\"" + id + "\" nodetype=\"5\">\r\n\t\t\t<title>Topic " + id
              + "</title>\r\n\t\t\t<text><![CDATA[<p>" + paragraph + "</p>]]></text>\r\n\t\t</topicitem>\r\n";
    }
    text += "\t</topics>\r\n\t<relationships>\r\n";
    // Both ends stay within the topic ids: i / 2 gives each topic two relations as parent (4 and 5
    // both give 2), and i % kTopics wraps round. The "r" keeps relation ids apart from topic ids,
    // so a lookup of "5" cannot meet relation "r5".
    for (int i = 0; i < kRelations; ++i)
        text += "\t\t<parentchild id=\"r" + QByteArray::number(i) + "\" parent=\"" + QByteArray::number(i / 2)
              + "\" child=\"" + QByteArray::number(i % kTopics) + "\" position=\"" + QByteArray::number(i % 7)
              + "\"/>\r\n";
    text += "\t</relationships>\r\n</plandata>\r\n";
    return text;
}

// The input document and the output path shared by the load, save and lookup benchmarks. The
// temporary directory removes both files when the object is destroyed at exit.
struct Files
{
    Files()
    {
        input = dir.filePath("plan.xml");
        output = dir.filePath("saved.xml");
        // This local file is flushed and closed when the constructor ends, before a benchmark can
        // read it.
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        const QByteArray text = planText();
        file.write(text);
        size = text.size();
    }
    QTemporaryDir dir;
    QString input;
    QString output;
    qint64 size = 0;
};

// The document is written on the first call, so a benchmark has to call this before its timed loop
// or pay for the writing.
Files& files()
{
    static Files instance;
    return instance;
}

void BM_LoadLayer(benchmark::State& state)
{
    // Creates the document now, because timing starts with the loop.
    files();
    for (auto _ : state) {
        XmlDocument doc;
        if (!doc.load(files().input))
            state.SkipWithError("load failed");
        // Keeps the compiler from dropping the otherwise unused result.
        benchmark::DoNotOptimize(doc.documentElement());
    }
    state.SetBytesProcessed(state.iterations() * files().size);
}
BENCHMARK(BM_LoadLayer)->Unit(benchmark::kMillisecond);

void BM_LoadPlainLibxml2(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(files().input);
    for (auto _ : state) {
        // Blank text nodes are dropped and network access is off; the load for the plain save uses
        // the same options.
        xmlDocPtr doc = xmlReadFile(path.constData(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        if (!doc)
            state.SkipWithError("load failed");
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * files().size);
}
BENCHMARK(BM_LoadPlainLibxml2)->Unit(benchmark::kMillisecond);

void BM_SaveLayer(benchmark::State& state)
{
    // Loaded once outside the loop, so just the saving is timed; each iteration overwrites the
    // same output file.
    XmlDocument doc;
    doc.load(files().input);
    for (auto _ : state) {
        if (!doc.save(files().output))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * files().size);
}
BENCHMARK(BM_SaveLayer)->Unit(benchmark::kMillisecond);

void BM_SavePlainLibxml2(benchmark::State& state)
{
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(files().input).constData(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    const QByteArray path = QFile::encodeName(files().output);
    for (auto _ : state) {
        // A negative return means failure; otherwise it is the number of bytes written.
        if (xmlSaveFileEnc(path.constData(), doc, "UTF-8") < 0)
            state.SkipWithError("save failed");
    }
    xmlFreeDoc(doc);
    state.SetBytesProcessed(state.iterations() * files().size);
}
BENCHMARK(BM_SavePlainLibxml2)->Unit(benchmark::kMillisecond);

// 10,000 key queries as the store makes them ("topics/topicitem[@id='X']" under the root, and
// "//topicitem[@id='X']"), on a freshly loaded document, through the index its load built.
void BM_LookupsById(benchmark::State& state)
{
    QStringList ids;
    // 7919 shares no factor with 10000, so the ids run through every topic once in scattered
    // order: 0, 7919, 5838 and so on. The largest product, 9999 * 7919, still fits an int.
    for (int i = 0; i < kLookups; ++i)
        ids << QString::number((i * 7919) % kTopics);
    for (auto _ : state) {
        state.PauseTiming();
        // The document and node are on the heap so that they can be destroyed while the timer is
        // paused. As plain locals they would be freed at the end of the loop body, after timing
        // has resumed.
        auto doc = std::make_unique<XmlDocument>();
        doc->load(files().input);
        auto topics = std::make_unique<XmlNode>(doc->documentElement().selectSingleNode(QStringLiteral("topics")));
        state.ResumeTiming();
        int found = 0;
        for (int i = 0; i < kLookups; ++i) {
            // Odd rounds search below the topics node and even rounds search the whole document,
            // so the two kinds of query share the time equally in number.
            const XmlNode node = (i % 2) ? topics->findChildById(ids.at(i), QStringLiteral("topicitem"))
                                         : doc->elementById(ids.at(i), QStringLiteral("topicitem"));
            found += node.isNull() ? 0 : 1;
        }
        // Every id exists, so a lower count means a lookup failed and the timing is worthless.
        if (found != kLookups)
            state.SkipWithError("lookup missed");
        state.PauseTiming();
        topics.reset(); // the document is freed outside the timing
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LookupsById)->Unit(benchmark::kMillisecond);

// For scale: the same query as XPath with a variable, 100 times.
void BM_XPathLookups100(benchmark::State& state)
{
    XmlDocument doc;
    doc.load(files().input);
    const XmlNode topics = doc.documentElement().selectSingleNode(QStringLiteral("topics"));
    for (auto _ : state) {
        // The highest id asked for is 99 * 97 = 9603, so each query has a match. One iteration
        // covers 100 queries against 10,000 in BM_LookupsById; scale the times before comparing
        // them.
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(topics.selectSingleNode(QStringLiteral("topicitem[@id=$id]"),
                                                             {{QStringLiteral("id"), QString::number(i * 97)}}));
    }
}
BENCHMARK(BM_XPathLookups100)->Unit(benchmark::kMillisecond);

// A document whose one attribute holds range(0) MB ('>' among its characters, as a value may hold it), loaded
// through the layer and read through the reader, beside plain libxml2 reading the same file.
QString longAttributeFile(const QTemporaryDir& dir, qint64 megabytes)
{
    const QString path = dir.filePath(QStringLiteral("long-attribute.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the document");
    file.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plandata>\r\n\t<topics>\r\n\t\t<topicitem id=\"1\" note=\"");
    // The 8 bytes become 12 once "&" is escaped, and padding brings the block to 1024. An
    // attribute value may hold ">" as it stands, but not "&".
    const QByteArray block = QByteArray("x > y & ", 8).replace("&", "&amp;").leftJustified(1024, 'a');
    // 1024 blocks make one megabyte, so an argument of 10 writes 10240 blocks, or 10,485,760
    // bytes.
    for (qint64 i = 0; i < megabytes * 1024; ++i)
        file.write(block);
    file.write("\"><title>Topic</title></topicitem>\r\n\t</topics>\r\n</plandata>\r\n");
    return path;
}

void BM_LoadLongAttribute(benchmark::State& state)
{
    // The directory must outlive the loop, since its destructor deletes the file being read.
    QTemporaryDir dir;
    const QString path = longAttributeFile(dir, state.range(0));
    for (auto _ : state) {
        XmlDocument doc;
        if (!doc.load(path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.documentElement());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
// The size doubles at each step, so with linear work the time doubles too and the bytes per second
// stay level; a falling rate shows work that grows faster than the input.
BENCHMARK(BM_LoadLongAttribute)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_ReadLongAttribute(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = longAttributeFile(dir, state.range(0));
    // One handler serves all iterations, while the reader is new in each.
    SaxContentHandler handler;
    for (auto _ : state) {
        SaxReader reader;
        reader.setContentHandler(&handler);
        if (!reader.parseFile(path))
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReadLongAttribute)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_LoadLongAttributePlainLibxml2(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(longAttributeFile(dir, state.range(0)));
    for (auto _ : state) {
        // XML_PARSE_HUGE is needed even for the smallest size: without it libxml2 refuses values
        // above 10,000,000 bytes, and 10 MB here is more than that.
        xmlDocPtr doc = xmlReadFile(path.constData(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE);
        if (!doc)
            state.SkipWithError("load failed");
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_LoadLongAttributePlainLibxml2)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main(), which has to be at global scope and so stands outside the unnamed namespace.
BENCHMARK_MAIN();
