// The waits of a spelling check on the real editing surface with the installed American dictionary: from the last
// word the user changes to the end of a long topic, from the last word of one topic to the first word asked about in
// the next one, which the host loads into the editor, and the reading of a stored topic that has no word to ask
// about, which a check of the whole plan passes over without showing it, in topics of 150, 300 and 600 words.
#include "WXN8_EditText/Dictionaries.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/Spelling.h"

#include "platform/html/WebEngineSetup.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>

namespace {

const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

/** A topic as plan writers write it, about `words` words in paragraphs of 50, `first` as its first word. */
QString topic(int words, const QString& first)
{
    const QStringList sentence =
        QStringLiteral("Our shop repairs and services bicycles for commuters, families and clubs in the city, "
                       "with parts from two trusted wholesalers and a workshop that is open six days a week.")
            .split(u' ');
    QString html = QStringLiteral("<P>") + first;
    for (int i = 1; i < words; ++i) {
        html += u' ' + sentence.at(i % sentence.size());
        if (i % 50 == 0)
            html += QStringLiteral("</P><P>");
    }
    return html + QStringLiteral("</P>");
}

/** An editor shown on the real surface, with the installed dictionary and a user dictionary of its own. */
struct Speller
{
    Speller()
    {
        editor.setTempPath(folder.path());
        editor.setCustomDictFile(folder.filePath(QStringLiteral("custom.dic")));
        editor.setMainDictFile(WXN8_EditText::Dictionaries::dictionaryFile(QStringLiteral("en_US")));
        editor.setMessageHandler([](const QString&, const QString&) {});
        editor.resize(900, 700);
        editor.show();
    }
    QTemporaryDir folder;
    WXN8_EditText::EditText editor;
};

// The first word is changed; the rest of the topic is checked up to its end.
void BM_FromTheLastChangeToTheEnd(benchmark::State& state)
{
    if (!kEnginePrepared) {
        state.SkipWithError("no browser engine");
        return;
    }
    Speller s;
    const QString text = topic(int(state.range(0)), QStringLiteral("Bicycel"));
    s.editor.setDialogRunner([](QDialog* dialog) {
        auto* spelling = qobject_cast<WXN8_EditText::SpellDialog*>(dialog);
        spelling->changeTo()->setText(QStringLiteral("Bicycle"));
        spelling->press(WXN8_EditText::SpellDialog::Change);
        return spelling->result();
    });
    for (auto _ : state) {
        state.PauseTiming();
        s.editor.setText(text);
        state.ResumeTiming();
        s.editor.SpellCheck(false);
    }
    state.counters["words"] = double(state.range(0));
}
BENCHMARK(BM_FromTheLastChangeToTheEnd)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

// The previous topic's check goes on past its last word asked about, the host loads the next topic, and the check of
// that one runs to its first word asked about (in its second paragraph), where the user stops.
void BM_FromTheLastWordToTheNextTopicsWord(benchmark::State& state)
{
    if (!kEnginePrepared) {
        state.SkipWithError("no browser engine");
        return;
    }
    Speller s;
    const int words = int(state.range(0));
    const QString previous = topic(words, QStringLiteral("Bicycel"));
    QString next = topic(words, QStringLiteral("Our"));
    next.replace(next.indexOf(QStringLiteral("workshop"), next.indexOf(QStringLiteral("</P><P>"))),
                 8,
                 QStringLiteral("worksop"));
    bool stop = false;
    s.editor.setDialogRunner([&](QDialog* dialog) {
        auto* spelling = qobject_cast<WXN8_EditText::SpellDialog*>(dialog);
        spelling->press(stop ? WXN8_EditText::SpellDialog::Cancel : WXN8_EditText::SpellDialog::IgnoreAll);
        return spelling->result();
    });
    for (auto _ : state) {
        state.PauseTiming();
        s.editor.setText(previous);
        stop = false;
        state.ResumeTiming();
        s.editor.SpellCheck(false);
        stop = true;
        s.editor.setText(next);
        s.editor.SpellCheck(false);
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_FromTheLastWordToTheNextTopicsWord)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_ReadingATopicWithNoWordToAsk(benchmark::State& state)
{
    if (!kEnginePrepared) {
        state.SkipWithError("no browser engine");
        return;
    }
    Speller s;
    const QString text = topic(int(state.range(0)), QStringLiteral("Our"));
    qint32 words = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.editor.UnknownWords(text, words));
    state.counters["words"] = double(words);
}
BENCHMARK(BM_ReadingATopicWithNoWordToAsk)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace
