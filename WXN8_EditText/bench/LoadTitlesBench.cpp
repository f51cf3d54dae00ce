// The topic editor's title list loaded with a plan's topics, as the editor does when a plan opens, at 1,000, 2,000,
// 4,000 and 10,000 topics.
#include "WXN8_EditText/EditText.h"

#include "platform/htmledit/RecordingEditSurface.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/** Titles in outline order, which is not their sorted order. */
QList<QPair<QString, QString>> titles(int count)
{
    QList<QPair<QString, QString>> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("1%1").arg(i, 31, 10, QLatin1Char('0')),
                     QStringLiteral("Topic %1").arg((i * 7919) % count, 5, 10, QLatin1Char('0'))});
    return list;
}

void LoadTitles(benchmark::State& state)
{
    const auto list = titles(int(state.range(0)));
    QTemporaryDir folder;
    auto* surface = new platform::htmledit::RecordingEditSurface;
    WXN8_EditText::EditText editor(nullptr, surface);
    editor.setTempPath(folder.path());
    editor.setText(QStringLiteral("<P>x</P>"));
    editor.setTitle(list.first().second);
    for (auto _ : state)
        editor.LoadTitles(list);
    state.counters["titles"] = double(list.size());
}

BENCHMARK(LoadTitles)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
