// Speed of the editing surface: loading a 50 KB topic, its stored text, one synchronous read of the page, the
// tool bars' states in one call, and a search over the topic.
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"

#include "platform/html/WebEngineSetup.h"

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>

using namespace platform::htmledit;

namespace {

// Exists for its side effect: static initialisation runs the preparation before main, and so
// before any QApplication created there. The comma operator then supplies the value true.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

// A long topic as users write them: paragraphs with formats, a list and a table, about 50 KB of markup.
QString topic()
{
    const QString paragraph = QStringLiteral(
        "<P>Our bakery serves <B>two neighbourhoods</B> with fresh bread, pastries and cakes. Sales grew "
        "<FONT color=\"#c00000\">12%</FONT> last year, driven by <I>office workers</I> who buy lunch and by "
        "families who order cakes for birthdays and holidays. The second oven lets us bake in the afternoon, so "
        "that shelves stay full until closing time. We expect the catering line to add a quarter of our revenue "
        "within two years, with margins above those of the shop counter.</P>");
    QString html;
    int i = 0;
    // Size counts UTF-16 units and is tested before each round, so the text ends somewhat past
    // 51,200 units. Every tenth paragraph is followed by a list and a table: i = 10 gives "Year
    // 2021", i = 20 gives "Year 2022".
    while (html.size() < 50 * 1024) {
        html += paragraph;
        if (++i % 10 == 0) {
            html += QStringLiteral("<UL><LI>Families near the market</LI><LI>Office workers at lunch</LI></UL>"
                                   "<TABLE border=\"1\"><TR><TD>Year %1</TD><TD align=\"right\">$120,000</TD></TR>"
                                   "</TABLE>")
                        .arg(2020 + i / 10);
        }
    }
    // The word "sourdough" occurs nowhere else in the topic, so a search for it from the start has
    // to run through to the last paragraph.
    return html + QStringLiteral("<P>The closing word is sourdough.</P>");
}

struct Surface
{
    // The order matters: the page has to finish loading before its document and body are fetched,
    // and the body must exist before the topic is put into it.
    Surface()
    {
        surface.resize(800, 600);
        surface.show();
        surface.waitWhileBusy();
        doc = surface.document();
        body = doc->body();
        html = topic();
        body->setInnerHTML(html);
    }
    // Declared first so that it is destroyed last, after the document and body obtained from it.
    WebEditSurface surface;
    std::shared_ptr<EditDocument> doc;
    std::shared_ptr<EditElement> body;
    QString html;
};

Surface& shared()
{
    // Built on the first call and then reused by the other benchmarks. They call it before their
    // timing loops, which keeps the engine's start out of the measurements, but changes one makes
    // to the page remain for the next.
    static Surface surface;
    return surface;
}

void BM_LoadTopic(benchmark::State& state)
{
    Surface& s = shared();
    for (auto _ : state)
        s.body->setInnerHTML(s.html);
    // The topic is plain ASCII, so its number of characters equals its number of UTF-8 bytes and
    // the rate can be read as bytes of markup.
    state.SetBytesProcessed(state.iterations() * s.html.size());
}
BENCHMARK(BM_LoadTopic)->Unit(benchmark::kMillisecond);

void BM_StoredText(benchmark::State& state)
{
    Surface& s = shared();
    // Loads the topic afresh outside the timed loop, so that the result does not depend on what
    // earlier benchmarks left in the body.
    s.body->setInnerHTML(s.html);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.body->innerHTML());
}
BENCHMARK(BM_StoredText)->Unit(benchmark::kMillisecond);

void BM_OneDomRead(benchmark::State& state)
{
    Surface& s = shared();
    // Looked up before the loop so that only the attribute read is timed. On an empty list
    // value(0) would give a null pointer; the topic has its first table after ten paragraphs.
    const auto table = s.doc->elementsByTagName(QStringLiteral("TABLE")).value(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(table->attribute(QStringLiteral("border")));
}
BENCHMARK(BM_OneDomRead)->Unit(benchmark::kMicrosecond);

void BM_ToolBarStates(benchmark::State& state)
{
    Surface& s = shared();
    // Ten commands go into a single call, so the reported time covers all ten states together, not
    // one of them.
    const QStringList commands{QStringLiteral("Bold"),
                               QStringLiteral("Italic"),
                               QStringLiteral("Underline"),
                               QStringLiteral("InsertOrderedList"),
                               QStringLiteral("InsertUnorderedList"),
                               QStringLiteral("JustifyLeft"),
                               QStringLiteral("JustifyCenter"),
                               QStringLiteral("JustifyRight"),
                               QStringLiteral("Superscript"),
                               QStringLiteral("Subscript")};
    for (auto _ : state)
        benchmark::DoNotOptimize(s.doc->queryCommandStates(commands));
}
BENCHMARK(BM_ToolBarStates)->Unit(benchmark::kMicrosecond);

void BM_FindText(benchmark::State& state)
{
    Surface& s = shared();
    for (auto _ : state) {
        // A fresh range over the whole body is needed each round, because a successful search
        // moves the range onto the match. Its creation is part of the measured time.
        auto range = s.doc->bodyRange();
        benchmark::DoNotOptimize(range->findText(QStringLiteral("sourdough")));
    }
}
BENCHMARK(BM_FindText)->Unit(benchmark::kMillisecond);

// The first search after a change reads the text anew.
void BM_FindTextAfterAnEdit(benchmark::State& state)
{
    Surface& s = shared();
    // Kept outside the loop so that the previous round's range is let go by the assignment below,
    // while the timer is paused.
    auto last = s.doc->bodyRange();
    for (auto _ : state) {
        state.PauseTiming();
        last = s.doc->bodyRange();
        last->findText(QStringLiteral("sourdough"));
        // Replaces the found word with itself: the page is edited, yet the text stays the same and
        // the next round finds the word again.
        last->setText(QStringLiteral("sourdough"));
        state.ResumeTiming();
        auto range = s.doc->bodyRange();
        benchmark::DoNotOptimize(range->findText(QStringLiteral("sourdough")));
    }
}
BENCHMARK(BM_FindTextAfterAnEdit)->Unit(benchmark::kMillisecond);

} // namespace
