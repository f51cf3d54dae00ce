/*
 * Checks the spelling of a word with Hunspell and looks up synonyms with MyThes, each behind an
 * object that owns the engine and a dialog that asks the user. A dictionary or thesaurus file must
 * load before lookups find anything. CheckText and LookUp run their dialog to its end, store the
 * outcome, then emit Changed when there is a new word, followed by Complete. Text crosses into and
 * out of the engines through a Codec, in the encoding that the loaded file names.
 */
#include "WXN8_EditText/Spelling.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <hunspell/hunspell.hxx>
#include <mythes.hxx>

#include <algorithm>

namespace WXN8_EditText {

namespace {

/** Converts between the dictionary's encoding and Unicode. */
struct Codec
{
    QString encoding = QStringLiteral("UTF-8");
    std::string encode(const QString& text) const
    {
        QStringEncoder encoder(encoding.toLatin1().constData());
        // An encoding name Qt doesn't know falls back to UTF-8 here and in decode, so both
        // directions still agree.
        if (!encoder.isValid())
            return text.toStdString();
        const QByteArray bytes = encoder.encode(text);
        return std::string(bytes.constData(), size_t(bytes.size()));
    }
    QString decode(const std::string& bytes) const
    {
        QStringDecoder decoder(encoding.toLatin1().constData());
        if (!decoder.isValid())
            return QString::fromStdString(bytes);
        return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }
};

int run(const std::function<int(QDialog*)>& runner, QDialog* dialog)
{
    return runner ? runner(dialog) : dialog->exec();
}

/** The keys' slips between two words, letter case aside: letters added, dropped, changed, or two neighbours swapped. */
qsizetype slips(const QString& typed, const QString& meant)
{
    const QString a = typed.toLower();
    const QString b = meant.toLower();
    // d[i][j] is the fewest slips that turn the first i letters of a into the first j of b; row 0
    // and column 0 are pure additions or drops.
    QList<QList<qsizetype>> d(a.size() + 1, QList<qsizetype>(b.size() + 1, 0));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype changed = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            // Two swapped neighbours cost one slip, not two: for "teh" and "the", d[3][3] becomes
            // d[1][1] + 1 = 1.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

// A null hunspell means that no dictionary is loaded, and the methods that use it test for that.
struct SpellChecker::Engine
{
    std::unique_ptr<Hunspell> hunspell;
    Codec codec;
};

SpellChecker::SpellChecker() : m_engine(std::make_unique<Engine>()) {}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::setMainDictionary(const QString& dicPath)
{
    // The old dictionary goes first, so a failed load leaves the checker not ready instead of
    // using the former one.
    m_engine->hunspell.reset();
    QString aff = dicPath;
    // Keeps the dot and swaps the last three letters: "en.dic" needs "en.aff" beside it.
    if (aff.endsWith(u".dic", Qt::CaseInsensitive))
        aff.replace(aff.size() - 3, 3, QStringLiteral("aff"));
    if (!QFileInfo(dicPath).isFile() || !QFileInfo(aff).isFile())
        return false;
    m_engine->hunspell =
        std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dicPath).constData());
    // Must be set before the custom words are added, because they're encoded with it.
    m_engine->codec.encoding = QString::fromStdString(m_engine->hunspell->get_dict_encoding());
    // The user's words go into the new dictionary too.
    setCustomDictionary(m_customPath);
    return true;
}

bool SpellChecker::isReady() const
{
    return m_engine->hunspell != nullptr;
}

// Remembers the path even with no dictionary loaded; setMainDictionary calls this again to add the
// words then. Words from an earlier custom file stay in the loaded dictionary.
void SpellChecker::setCustomDictionary(const QString& path)
{
    m_customPath = path;
    if (!m_engine->hunspell || path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The file is UTF-8 with one word to a line, as addWord writes it; blank lines are skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            m_engine->hunspell->add(m_engine->codec.encode(word));
    }
}

bool SpellChecker::isCorrect(const QString& word) const
{
    // This test comes first, so with no dictionary even ignored words and words with digits count
    // as wrong.
    if (!m_engine->hunspell)
        return false;
    // A word with a figure in it is a postcode, a reference or a model, not a word a dictionary knows.
    if (std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }))
        return true;
    // Ignored words match by exact letter case: ignoring "Teh" doesn't cover "teh".
    return m_ignored.contains(word) || m_engine->hunspell->spell(m_engine->codec.encode(word));
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList list;
    // Order matters: SpellDialog fills in the first suggestion and isConfident judges that one
    // alone.
    if (m_engine->hunspell)
        for (const std::string& suggestion : m_engine->hunspell->suggest(m_engine->codec.encode(word)))
            list << m_engine->codec.decode(suggestion);
    return list;
}

// Adds the word to the loaded dictionary, where it counts at once, and to the custom file for
// later loads. Without a custom path the word lasts only as long as the loaded dictionary.
void SpellChecker::addWord(const QString& word)
{
    if (m_engine->hunspell)
        m_engine->hunspell->add(m_engine->codec.encode(word));
    if (m_customPath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_customPath).absolutePath());
    QFile file(m_customPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(word.toUtf8() + '\n');
}

// Checks m_text as one word and leaves the outcome in m_text and m_misspelled. A check stopped by
// Checking, or a correct word, returns without Changed or Complete; a wrong word ends in Complete,
// with true just when the answer was Cancel.
void SpellChecker::CheckText()
{
    m_misspelled = 0;
    int cancel = 0;
    emit Checking(cancel);
    if (cancel)
        return;
    const QString word = m_text;
    if (isCorrect(word))
        return;
    m_misspelled = 1;
    if (m_changeAll.contains(word)) {
        m_text = m_changeAll.value(word);
        emit Changed();
        emit Complete(false);
        return;
    }
    SpellDialog dialog(word, suggestions(word));
    connect(&dialog, &SpellDialog::helpRequested, this, &SpellChecker::HelpBtnClick);
    run(m_runner, &dialog);
    switch (dialog.answer()) {
    case SpellDialog::ChangeAll:
        m_changeAll.insert(word, dialog.replacement());
        // Change All also changes the word at hand; the map serves the later ones.
        [[fallthrough]];
    case SpellDialog::Change:
        // Confirming the word as typed isn't a change, so Changed stays silent.
        if (dialog.replacement() != word) {
            m_text = dialog.replacement();
            emit Changed();
        }
        break;
    case SpellDialog::IgnoreAll:
        m_ignored.insert(word);
        break;
    case SpellDialog::Add:
        addWord(word);
        break;
    case SpellDialog::Ignore:
    case SpellDialog::Cancel:
        break;
    }
    emit Complete(dialog.answer() == SpellDialog::Cancel);
}

SpellDialog::SpellDialog(const QString& word, const QStringList& suggestions, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Spelling"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0);
    auto* notFound = new QLineEdit(word, this);
    notFound->setReadOnly(true);
    notFound->setObjectName(QStringLiteral("notFound"));
    grid->addWidget(notFound, 0, 1);
    auto* changeLabel = new QLabel(QStringLiteral("C&hange to:"), this);
    grid->addWidget(changeLabel, 1, 0);
    m_changeTo = new QLineEdit(suggestions.value(0, word), this);
    changeLabel->setBuddy(m_changeTo);
    grid->addWidget(m_changeTo, 1, 1);
    auto* listLabel = new QLabel(QStringLiteral("Su&ggestions:"), this);
    grid->addWidget(listLabel, 2, 0, Qt::AlignTop);
    m_list = new QListWidget(this);
    m_list->addItems(suggestions);
    if (!suggestions.isEmpty())
        m_list->setCurrentRow(0);
    listLabel->setBuddy(m_list);
    grid->addWidget(m_list, 2, 1, 6, 1);
    connect(m_list, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { press(Change); });
    const std::pair<Answer, const char*> buttons[] = {{Ignore, "&Ignore"},
                                                      {IgnoreAll, "I&gnore All"},
                                                      {Change, "&Change"},
                                                      {ChangeAll, "Change A&ll"},
                                                      {Add, "&Add"},
                                                      {Cancel, "Cancel"}};
    int row = 0;
    for (const auto& [answer, caption] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setAutoDefault(false);
        grid->addWidget(button, row++, 2);
        m_buttons.insert(answer, button);
        // a copies the answer, since the loop variable is gone by the time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, a = answer] { press(a); });
    }
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setAutoDefault(false);
    grid->addWidget(m_help, row, 2);
    connect(m_help, &QPushButton::clicked, this, &SpellDialog::helpRequested);
    // Enter takes the default button: Change when the first suggestion is close to the typed word,
    // otherwise Ignore.
    m_buttons.value(isConfident(word, suggestions) ? Change : Ignore)->setDefault(true);
    m_buttons.value(Change)->setEnabled(!m_changeTo->text().isEmpty());
    connect(m_changeTo, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_buttons.value(Change)->setEnabled(!text.isEmpty());
        m_buttons.value(ChangeAll)->setEnabled(!text.isEmpty());
    });
    resize(420, 240);
}

// Words of six letters or more may differ by two slips, shorter ones by one. "teh" and "the"
// differ by 1, so Change is the default; "cta" and "coat" differ by 2, so it's Ignore.
bool SpellDialog::isConfident(const QString& word, const QStringList& suggestions)
{
    if (suggestions.isEmpty())
        return false;
    const qsizetype letters = std::count_if(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); });
    return slips(word, suggestions.first()) <= (letters >= 6 ? 2 : 1);
}

QString SpellDialog::replacement() const
{
    return m_changeTo->text();
}

void SpellDialog::press(Answer answer)
{
    // Stored before the dialog closes, so CheckText can read it as soon as the run returns.
    m_answer = answer;
    if (answer == Cancel)
        reject();
    else
        accept();
}

struct Thesaurus::Engine
{
    std::unique_ptr<MyThes> mythes;
    Codec codec;
};

Thesaurus::Thesaurus() : m_engine(std::make_unique<Engine>()) {}

Thesaurus::~Thesaurus() = default;

bool Thesaurus::setThesaurusFile(const QString& datPath)
{
    // As with the dictionary, a failed load leaves nothing loaded; the .idx index must lie beside
    // the .dat file.
    m_engine->mythes.reset();
    QString idx = datPath;
    if (idx.endsWith(u".dat", Qt::CaseInsensitive))
        idx.replace(idx.size() - 3, 3, QStringLiteral("idx"));
    if (!QFileInfo(datPath).isFile() || !QFileInfo(idx).isFile())
        return false;
    m_engine->mythes =
        std::make_unique<MyThes>(QFile::encodeName(idx).constData(), QFile::encodeName(datPath).constData());
    if (const char* encoding = m_engine->mythes->get_th_encoding())
        m_engine->codec.encoding = QString::fromLatin1(encoding);
    return true;
}

bool Thesaurus::isReady() const
{
    return m_engine->mythes != nullptr;
}

// Returns copies decoded into Unicode, one Meaning per entry in the engine's order; empty when no
// thesaurus is loaded, the word is empty or nothing is found.
QList<Thesaurus::Meaning> Thesaurus::meanings(const QString& word) const
{
    QList<Meaning> found;
    if (!m_engine->mythes || word.isEmpty())
        return found;
    // The index holds words in lower case.
    const std::string key = m_engine->codec.encode(word.toLower());
    mentry* entries = nullptr;
    const int count = m_engine->mythes->Lookup(key.c_str(), int(key.size()), &entries);
    for (int at = 0; at < count; ++at) {
        Meaning meaning;
        meaning.definition = m_engine->codec.decode(entries[at].defn ? entries[at].defn : "");
        for (int s = 0; s < entries[at].count; ++s)
            if (entries[at].psyns[s])
                meaning.synonyms << m_engine->codec.decode(entries[at].psyns[s]);
        found << meaning;
    }
    // Frees what Lookup allocated, so it has to follow the copying above and needs the same count.
    if (count > 0)
        m_engine->mythes->CleanUpAfterLookup(&entries, count);
    return found;
}

void Thesaurus::LookUp(const QString& word)
{
    // Cleared first, so a cancelled lookup leaves no word from an earlier one.
    m_chosen.clear();
    ThesaurusDialog dialog(*this, word);
    connect(dialog.helpButton(), &QPushButton::clicked, this, &Thesaurus::HelpBtnClick);
    const int result = run(m_runner, &dialog);
    // An accepted but empty replacement isn't a change, yet Complete still gets false.
    if (result == QDialog::Accepted && !dialog.replacement().isEmpty()) {
        m_chosen = dialog.replacement();
        emit Changed();
    }
    emit Complete(result != QDialog::Accepted);
}

ThesaurusDialog::ThesaurusDialog(const Thesaurus& thesaurus, const QString& word, QWidget* parent)
    : QDialog(parent), m_thesaurus(thesaurus)
{
    setWindowTitle(QStringLiteral("Thesaurus"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Looked up:"), this), 0, 0);
    m_word = new QLabel(this);
    m_word->setObjectName(QStringLiteral("lookedUp"));
    grid->addWidget(m_word, 0, 1);
    auto* meaningsLabel = new QLabel(QStringLiteral("&Meanings:"), this);
    auto* synonymsLabel = new QLabel(QStringLiteral("&Synonyms:"), this);
    grid->addWidget(meaningsLabel, 1, 0);
    grid->addWidget(synonymsLabel, 1, 1);
    m_meanings = new QListWidget(this);
    m_synonyms = new QListWidget(this);
    meaningsLabel->setBuddy(m_meanings);
    synonymsLabel->setBuddy(m_synonyms);
    grid->addWidget(m_meanings, 2, 0);
    grid->addWidget(m_synonyms, 2, 1);
    auto* replaceLabel = new QLabel(QStringLiteral("&Replace with:"), this);
    grid->addWidget(replaceLabel, 3, 0);
    m_replaceWith = new QLineEdit(this);
    replaceLabel->setBuddy(m_replaceWith);
    grid->addWidget(m_replaceWith, 3, 1);
    auto* buttons = new QHBoxLayout;
    auto* lookUpButton = new QPushButton(QStringLiteral("&Look Up"), this);
    lookUpButton->setAutoDefault(false);
    m_replace = new QPushButton(QStringLiteral("R&eplace"), this);
    m_replace->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setAutoDefault(false);
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(lookUpButton);
    buttons->addWidget(m_replace);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Choosing a meaning fills the synonyms, and choosing a synonym fills the replacement field;
    // lookUp starts this chain by selecting row 0.
    connect(m_meanings, &QListWidget::currentRowChanged, this, [this](int row) {
        m_synonyms->clear();
        // The row indexes m_found directly; the bounds also cover -1 for no selection and the
        // notice row shown when nothing was found.
        if (row >= 0 && row < m_found.size())
            m_synonyms->addItems(m_found[row].synonyms);
        if (m_synonyms->count() > 0)
            m_synonyms->setCurrentRow(0);
    });
    // A synonym goes in without its note ("(similar term)").
    connect(m_synonyms, &QListWidget::currentTextChanged, this, [this](const QString& synonym) {
        // "large (similar term)" becomes "large"; brackets earlier in the text stay.
        static const QRegularExpression note(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
        m_replaceWith->setText(QString(synonym).remove(note));
    });
    // Selecting the synonym put it in the field without its note, and that bare form is looked up;
    // the dialog stays open.
    connect(m_synonyms, &QListWidget::itemDoubleClicked, this, [this] { lookUp(m_replaceWith->text()); });
    connect(lookUpButton, &QPushButton::clicked, this, [this] { lookUp(m_replaceWith->text()); });
    connect(m_replace, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_replaceWith, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_replace->setEnabled(!text.isEmpty());
    });
    resize(520, 300);
    // Runs last because it relies on the connections above to fill the synonyms and the
    // replacement field.
    lookUp(word);
}

QString ThesaurusDialog::replacement() const
{
    return m_replaceWith->text();
}

void ThesaurusDialog::lookUp(const QString& word)
{
    m_word->setText(word);
    m_found = m_thesaurus.meanings(word);
    m_meanings->clear();
    for (const auto& meaning : std::as_const(m_found))
        m_meanings->addItem(meaning.definition + u": " + meaning.synonyms.value(0));
    if (m_found.isEmpty()) {
        m_synonyms->clear();
        m_meanings->addItem(QStringLiteral("(no meanings found)"));
        m_meanings->setEnabled(false);
        // Put back after the lists are cleared, so the field shows the word that was looked up,
        // not a leftover synonym.
        m_replaceWith->setText(word);
    } else {
        m_meanings->setEnabled(true);
        m_meanings->setCurrentRow(0);
    }
}

} // namespace WXN8_EditText
