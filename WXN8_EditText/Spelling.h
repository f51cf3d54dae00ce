#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace WXN8_EditText {

/**
 * The spelling engine: a Hunspell dictionary (`name.dic` with `name.aff` beside it) and the user's own words (a
 * text file, one word a line). CheckText checks one text; a word found in neither asks the user in the spelling
 * dialog. Events in order: Checking (the caller may cancel), Changed when the user replaced the word, Complete.
 */
class SpellChecker : public QObject
{
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog* dialog)>;

    SpellChecker();
    ~SpellChecker() override;

    /** Loads the dictionary; false when its files are missing or unreadable. */
    bool setMainDictionary(const QString& dicPath);
    bool isReady() const;
    /** Reads the user's words from the file (which need not exist yet); Add appends to it. */
    void setCustomDictionary(const QString& path);
    /** Whether the dictionary, the user's words or Ignore All take the word; a word with a figure always passes. */
    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;

    void setText(const QString& text) { m_text = text; }
    /** The corrected text after Changed. */
    QString text() const { return m_text; }
    /** Checks the text; asks the user in the dialog when it is misspelled. */
    void CheckText();
    /** The number of misspelled words the last check found. */
    int misspelledWords() const { return m_misspelled; }
    void setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

signals:
    void Checking(int& cancel);
    void Changed();
    void Complete(bool cancelled);
    void HelpBtnClick();

private:
    void addWord(const QString& word);

    struct Engine;
    std::unique_ptr<Engine> m_engine;
    QString m_customPath;
    QSet<QString> m_ignored;
    QHash<QString, QString> m_changeAll;
    QString m_text;
    int m_misspelled = 0;
    DialogRunner m_runner;
};

/** The spelling dialog: the word not found, its suggestions, and what to do with it. */
class SpellDialog : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Cancel, Change, ChangeAll, Ignore, IgnoreAll, Add };

    SpellDialog(const QString& word, const QStringList& suggestions, QWidget* parent = nullptr);

    Answer answer() const { return m_answer; }
    QString replacement() const;
    QLineEdit* changeTo() const { return m_changeTo; }
    QListWidget* suggestionList() const { return m_list; }
    QPushButton* helpButton() const { return m_help; }
    /** Presses the button of that answer. */
    void press(Answer answer);
    /** Whether the first suggestion is surely the word meant: one slip of the keys from it, two in a longer word.
     *  Change is then the default button, else Ignore. */
    static bool isConfident(const QString& word, const QStringList& suggestions);

private:
    QLineEdit* m_changeTo = nullptr;
    QListWidget* m_list = nullptr;
    QHash<int, QPushButton*> m_buttons;
    QPushButton* m_help = nullptr;
    Answer m_answer = Cancel;

signals:
    void helpRequested();
};

/**
 * The thesaurus: a MyThes index and data file (`name.idx` beside `name.dat`). LookUp shows the thesaurus dialog
 * for a word; Changed tells that the user chose a word (`chosenWord`), Complete that the dialog closed.
 */
class Thesaurus : public QObject
{
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog* dialog)>;
    struct Meaning
    {
        QString definition;
        QStringList synonyms;
    };

    Thesaurus();
    ~Thesaurus() override;

    bool setThesaurusFile(const QString& datPath);
    bool isReady() const;
    QList<Meaning> meanings(const QString& word) const;
    void LookUp(const QString& word);
    QString chosenWord() const { return m_chosen; }
    void setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

signals:
    void Changed();
    void Complete(bool cancelled);
    void HelpBtnClick();

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    QString m_chosen;
    DialogRunner m_runner;
};

/** The thesaurus dialog: the meanings of a word, the synonyms of the chosen meaning and the word to put in. */
class ThesaurusDialog : public QDialog
{
    Q_OBJECT
public:
    ThesaurusDialog(const Thesaurus& thesaurus, const QString& word, QWidget* parent = nullptr);

    QString replacement() const;
    QLineEdit* replaceWith() const { return m_replaceWith; }
    QListWidget* meaningList() const { return m_meanings; }
    QListWidget* synonymList() const { return m_synonyms; }
    QPushButton* replaceButton() const { return m_replace; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    /** Looks up the word in the replace box. */
    void lookUp(const QString& word);

private:
    const Thesaurus& m_thesaurus;
    QLabel* m_word = nullptr;
    QListWidget* m_meanings = nullptr;
    QListWidget* m_synonyms = nullptr;
    QLineEdit* m_replaceWith = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QList<Thesaurus::Meaning> m_found;
};

} // namespace WXN8_EditText
