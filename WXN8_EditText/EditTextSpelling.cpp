// Spelling of the whole text word by word, and the thesaurus for the word at the caret.
#include "WXN8_EditText/Dictionaries.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/Helpers.h"
#include "WXN8_EditText/Spelling.h"

#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/EditSurface.h"
#include "platform/htmledit/TextRange.h"

#include "common/IgnoringErrors.h"

#include <QtGui/QScreen>
#include <QtGui/QTextDocumentFragment>
#include <QtWidgets/QDialog>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <exception>
#include <optional>

namespace WXN8_EditText {

using common::ignoringErrors;

namespace {

constexpr int kWholeText = 1073741823;

/** The installed dictionary or thesaurus of the user's language, else of the editor's locale. */
QString localeFile(const QString& locale, bool thesaurus)
{
    const QString dictionary = Dictionaries::inUse(QString(), locale);
    return thesaurus ? Dictionaries::thesaurusInUse(dictionary, locale) : Dictionaries::dictionaryFile(dictionary);
}

/** Whether the word stands in a link whose address holds it: "https" and "www" of an address shown as the text. */
bool isPartOfLinkAddress(const platform::htmledit::TextRange& range, const QString& word)
{
    // The word's start is inside its element; its end may already lie in the text after a link it ends.
    const auto start = range.duplicate();
    start->collapse(true);
    for (auto element = start->parentElement(); element; element = element->parentElement()) {
        const QString tag = element->tagName();
        if (tag.compare(u"A", Qt::CaseInsensitive) == 0)
            return element->attribute(QStringLiteral("href")).contains(word, Qt::CaseInsensitive);
        if (tag.compare(u"BODY", Qt::CaseInsensitive) == 0)
            return false;
    }
    return false;
}

} // namespace

void EditText::setMainDictFile(const QString& path)
{
    m_mainDictFile = path;
    if (m_spell)
        m_spell->setMainDictionary(path.isEmpty() ? localeFile(m_locale, false) : path);
}

void EditText::setCustomDictFile(const QString& path)
{
    m_customDictFile = path;
    if (m_spell)
        m_spell->setCustomDictionary(path);
}

void EditText::setMainThesFile(const QString& path)
{
    m_mainThesFile = path;
    if (m_thesaurus)
        m_thesaurus->setThesaurusFile(path.isEmpty() ? localeFile(m_locale, true) : path);
}

int EditText::runDialogBesideWord(QDialog* dialog)
{
    ignoringErrors([&] {
        const QRect word = m_spellRange ? m_spellRange->boundingRect() : QRect();
        if (word.isEmpty())
            return;
        const QRect line(m_surface->mapToGlobal(QPoint(0, word.y())), QSize(m_surface->width(), word.height()));
        // Where the dialog would open, over the middle of the window, with the frame the window manager adds.
        dialog->adjustSize();
        QRect frame(QPoint(), dialog->size() + QSize(0, dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight)));
        frame.moveCenter(window()->frameGeometry().center());
        const QScreen* screen = window()->screen();
        dialog->move(PlacedClearOf(frame, line, screen ? screen->availableGeometry() : frame.united(line)));
    });
    return runDialog(dialog);
}

void EditText::makeSpelling()
{
    m_spell = std::make_unique<SpellChecker>();
    m_spell->setDialogRunner([this](QDialog* dialog) { return runDialogBesideWord(dialog); });
    connect(m_spell.get(), &SpellChecker::Changed, this, [this] {
        if (m_spellRange && !m_spellRange->text().isEmpty()) {
            m_dirty = true;
            m_spellRange->setText(m_spell->text());
            ++m_corrections;
        }
    });
    connect(m_spell.get(), &SpellChecker::Checking, this, [this](int& cancel) {
        if (m_spellCancel)
            cancel = 1;
    });
    connect(m_spell.get(), &SpellChecker::Complete, this, [this](bool cancelled) {
        if (cancelled)
            m_spellCancel = true;
    });
    connect(m_spell.get(), &SpellChecker::HelpBtnClick, this, [this] {
        bool cancel = false;
        emit ButtonClicked(QStringLiteral("help_spellcheck"), cancel);
    });
    m_spell->setCustomDictionary(m_customDictFile);
    m_spell->setMainDictionary(m_mainDictFile.isEmpty() ? localeFile(m_locale, false) : m_mainDictFile);
}

bool EditText::bindSpelling(bool again)
{
    if (!m_spell || again)
        makeSpelling();
    if (!m_spell->isReady()) {
        showResourceMessage(QStringLiteral("nodictionary"));
        return false;
    }
    return true;
}

bool EditText::SpellCheck(bool Init)
{
    m_spellCancel = false;
    if (!m_document || !bindSpelling(Init))
        return false;
    m_corrections = 0;
    qint32 words = 0;
    qint32 misspelled = 0;
    struct Release
    {
        std::shared_ptr<platform::htmledit::TextRange>& range;
        ~Release() { range.reset(); }
    } release{m_spellRange};
    using Word = platform::htmledit::TextRange::Word;
    // The range of a word of the walk, found on the page again.
    const auto rangeOf = [this](const Word& word) {
        auto range = m_document->bodyRange();
        range->collapse(true);
        range->move(QStringLiteral("character"), word.start);
        range->moveEnd(QStringLiteral("character"), word.end - word.start);
        return range;
    };
    try {
        // The words are read from the page at once; only a word the dictionary does not know is looked for there.
        auto start = m_document->bodyRange();
        start->collapse(true);
        QList<Word> walk = start->words();
        std::optional<Word> last;
        for (qsizetype at = 0; at < walk.size(); ++at) {
            last = walk.at(at);
            const QString word = last->text.trimmed();
            // Single letters, figures and marks are never checked, nor runs of marks such as a signature line.
            const bool hasLetterOrDigit =
                std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); });
            if (word.size() > 1 && hasLetterOrDigit) {
                bool found = true;
                if (!m_spell->isCorrect(word)) {
                    m_spellRange = rangeOf(*last);
                    // Only a word the dictionary does not know is looked for in a link's address.
                    found = m_spellRange->findText(word, kWholeText, 0) && !isPartOfLinkAddress(*m_spellRange, word);
                    if (found) {
                        m_spellRange->select();
                        m_spellRange->scrollIntoView(true);
                    }
                }
                if (found) {
                    const qint32 corrections = m_corrections;
                    m_spell->setText(word);
                    m_spell->CheckText();
                    ++words;
                    misspelled += m_spell->misspelledWords();
                    // The text after a changed word has moved: its words are read again from the change on.
                    if (m_corrections != corrections && m_spellRange) {
                        walk = m_spellRange->words();
                        at = -1;
                    }
                }
            }
            if (m_spellCancel) {
                emit SpellCheckFinished(words, misspelled, m_corrections);
                return false;
            }
        }
        // The end of the text: the caret goes to the start of the last word.
        m_spellRange = last ? rangeOf(*last) : m_document->bodyRange();
        m_spellRange->collapse(true);
        m_spellRange->select();
        emit SpellCheckFinished(words, misspelled, m_corrections);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

qint32 EditText::UnknownWords(const QString& html, qint32& words)
{
    words = 0;
    if (!m_spell)
        makeSpelling();
    if (!m_spell->isReady())
        return -1;
    // The text's words as the walk meets them: runs of letters and figures (an apostrophe inside a word belongs to
    // it), each mark a word of its own.
    const QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    const auto inWord = [&text](qsizetype at) {
        if (at < 0 || at >= text.size())
            return false;
        const QChar c = text.at(at);
        return c.isLetterOrNumber() || c.isMark() || c == u'_';
    };
    qint32 unknown = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at + 1;
        if (inWord(at)) {
            while (inWord(end) ||
                   (end < text.size() && (text.at(end) == u'\'' || text.at(end) == QChar(0x2019)) && inWord(end + 1)))
                ++end;
        }
        const QString word = text.mid(at, end - at);
        at = end;
        if (word.size() < 2 || !std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            continue;
        ++words;
        if (!m_spell->isCorrect(word))
            ++unknown;
    }
    return unknown;
}

bool EditText::bindThesaurus()
{
    if (!m_thesaurus) {
        m_thesaurus = std::make_unique<Thesaurus>();
        m_thesaurus->setDialogRunner([this](QDialog* dialog) { return runDialogBesideWord(dialog); });
        connect(m_thesaurus.get(), &Thesaurus::Changed, this, [this] {
            if (!m_spellRange)
                return;
            m_dirty = true;
            // The word's own blank stays where it is: a blank written with the word would become a fixed one.
            if (m_trailingBlank)
                m_spellRange->moveEnd(QStringLiteral("character"), -1);
            // "Reach" at the start of a sentence gives "Achieve", not "achieve".
            m_spellRange->setText(InCasePatternOf(m_spellRange->text(), m_thesaurus->chosenWord()));
        });
        connect(m_thesaurus.get(), &Thesaurus::Complete, this, [this](bool cancelled) {
            if (cancelled)
                m_spellCancel = true;
        });
        connect(m_thesaurus.get(), &Thesaurus::HelpBtnClick, this, [this] {
            bool cancel = false;
            emit ButtonClicked(QStringLiteral("help_thesaurus"), cancel);
        });
        m_thesaurus->setThesaurusFile(m_mainThesFile.isEmpty() ? localeFile(m_locale, true) : m_mainThesFile);
    }
    if (!m_thesaurus->isReady()) {
        showResourceMessage(QStringLiteral("nothesaurus"));
        return false;
    }
    return true;
}

bool EditText::ThesaurusCheck()
{
    m_spellCancel = false;
    if (!m_document || !bindThesaurus())
        return false;
    struct Release
    {
        std::shared_ptr<platform::htmledit::TextRange>& range;
        ~Release() { range.reset(); }
    } release{m_spellRange};
    m_spellRange = m_document->selectionRange();
    m_spellRange->collapse(true);
    m_spellRange->expand(QStringLiteral("word"));
    m_spellRange->select();
    const QString text = m_spellRange->text();
    m_trailingBlank = text.endsWith(u' ');
    m_thesaurus->LookUp(text.trimmed());
    return m_spellCancel;
}

} // namespace WXN8_EditText
