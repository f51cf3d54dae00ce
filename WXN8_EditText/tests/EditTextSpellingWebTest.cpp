// Spelling and thesaurus on the real editing surface with the installed Hunspell and MyThes dictionaries.
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/Spelling.h"

#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using testsupport::PrintTo;

namespace {

// The comma operator runs prepareWebEngine for its effect and stores true, so the engine is
// prepared while this file's constants are initialised, ahead of the test bodies that build an
// editor. The first test asserts the constant.
const bool kEditTextSpellingWebEnginePrepared = (platform::html::prepareWebEngine(), true);

// What `hunspell -d en_US -l` lists for this text (check_spelling.sh compares them).
const char* const kFixture = "<P>Our bakry sells fresh bread and pastrys to the neighbourhood.</P>"
                             "<P>We recieve flour every morning, and our custommers pay by card. "
                             "Revenue in 2025 was 120,000 dollars.</P>";
// Kept in the order of the text, because the tests compare it as a list with the words asked
// about, one after the other. "neighbourhood" belongs here only under the American dictionary; the
// British one knows it.
const QStringList kMisspelled = {QStringLiteral("bakry"),
                                 QStringLiteral("pastrys"),
                                 QStringLiteral("neighbourhood"),
                                 QStringLiteral("recieve"),
                                 QStringLiteral("custommers")};

QString editTextSpellingWebShotPath(const char* name)
{
    // Saving a picture does not create missing folders, so the folder is made first; mkpath also
    // succeeds when it already exists.
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    return QStringLiteral(WXN8_BINARY_DIR "/screenshots/") + QLatin1String(name);
}

struct Counts
{
    // The fields stand in the order of the arguments of SpellCheckFinished, since the slot below
    // fills them by position. No real count can be -1, so an unfilled field cannot pass for a
    // zero.
    qint32 words = -1;
    qint32 bad = -1;
    qint32 corrections = -1;
};

/** An editor on the real surface whose spelling dialogs are answered by `answer`, with the user's words in a
 *  folder of its own. */
struct Speller
{
    // Declared before the editor and therefore destroyed after it: the folder with custom.dic
    // still exists while the editor is being taken down.
    QTemporaryDir folder;
    EditText editor;
    QStringList asked;
    QStringList messages;
    QList<Counts> finished;
    // Looked up at the moment a dialog comes, so a test can replace it at any time before the
    // check starts. Ignore passes over the word and leaves the text alone, which lets a check run
    // to its end.
    std::function<SpellDialog::Answer(SpellDialog&)> answer = [](SpellDialog&) { return SpellDialog::Ignore; };

    Speller()
    {
        editor.setTempPath(folder.path());
        editor.setCustomDictFile(folder.filePath(QStringLiteral("custom.dic")));
        editor.setMessageHandler(
            [this](const QString& title, const QString& text) { messages << title + u": " + text; });
        // Takes the place of showing the dialog and waiting for a user: the word is read from the
        // dialog's field, the button is pressed in code and the result goes back to the editor at
        // once. Tests of the thesaurus and of the dialog's position install a runner of their own,
        // and then neither `asked` nor `answer` is used.
        editor.setDialogRunner([this](QDialog* dialog) {
            auto* spelling = qobject_cast<SpellDialog*>(dialog);
            // A dialog of another kind is turned down without being recorded, so `asked` holds
            // words from spelling dialogs alone.
            if (!spelling)
                return int(QDialog::Rejected);
            // Recorded before `answer` is called, so inside an answer asked.size() already counts
            // the current question: 1 for the first word, 2 for the second.
            asked << spelling->findChild<QLineEdit*>(QStringLiteral("notFound"))->text();
            spelling->press(answer(*spelling));
            return spelling->result();
        });
        // Collected in a list and not in a single record, so that a test can tell one signal from
        // none or from two.
        QObject::connect(&editor, &EditText::SpellCheckFinished, [this](qint32 w, qint32 b, qint32 c) {
            finished << Counts{w, b, c};
        });
    }
};

TEST(SpellingTest, FindsTheWordsHunspellLists)
{
    ASSERT_TRUE(kEditTextSpellingWebEnginePrepared);
    Speller s;
    s.editor.setText(QString::fromUtf8(kFixture));
    EXPECT_TRUE(s.editor.SpellCheck(false));
    EXPECT_EQ(s.asked, kMisspelled);
    // Must hold before finished[0] is read. The 28 below is 10 words in the first paragraph, 11 in
    // the sentence about flour and 7 in the last one, where 2025, 120 and 000 count like other
    // words. Repeated words such as "our" and "and" count at each place.
    ASSERT_EQ(s.finished.size(), 1);
    // Every word of two or more characters once; "120,000" is the words 120 and 000.
    EXPECT_EQ(s.finished[0].words, 28);
    EXPECT_EQ(s.finished[0].bad, 5);
    EXPECT_EQ(s.finished[0].corrections, 0);
}

// A stored text read without the surface gives the words and the misspelt words the check finds in it on the surface.
TEST(SpellingTest, AStoredTextIsReadAsTheCheckMeetsItsWords)
{
    Speller s;
    // UnknownWords returns the number of unknown words and writes the number of words read through
    // its second argument; the -1 would show a call that left it unwritten.
    qint32 words = -1;
    EXPECT_EQ(s.editor.UnknownWords(QString::fromUtf8(kFixture), words), qint32(kMisspelled.size()));
    EXPECT_EQ(words, 28);
    // An apostrophe keeps "plan's" together, while the hyphen and the comma between digits split:
    // "first-year" gives two words and "12,500" gives 12 and 500.
    EXPECT_EQ(s.editor.UnknownWords(QStringLiteral("<P>The plan's first-year sales: 12,500 units.</P>"), words), 0);
    EXPECT_EQ(words, 8) << "The, plan's, first, year, sales, 12, 500, units";
    // The variable still holds 8 from the call before, so the 0 expected next proves that an empty
    // text writes its count as well.
    EXPECT_EQ(s.editor.UnknownWords(QString(), words), 0);
    EXPECT_EQ(words, 0);
    EXPECT_TRUE(s.asked.isEmpty()) << "nothing is asked";
}

TEST(SpellingTest, TheBritishDictionaryKnowsNeighbourhood)
{
    Speller s;
    s.editor.setMainDictFile(QStringLiteral("/usr/share/hunspell/en_GB.dic"));
    s.editor.setText(QString::fromUtf8(kFixture));
    EXPECT_TRUE(s.editor.SpellCheck(true));
    EXPECT_FALSE(s.asked.contains(QStringLiteral("neighbourhood"))) << s.asked.join(u',').toStdString();
    // That "bakry" is still asked about shows that the British dictionary was loaded and the check
    // did run; without this, a check that asked nothing would pass too.
    EXPECT_TRUE(s.asked.contains(QStringLiteral("bakry")));
}

TEST(SpellingTest, ChangeCorrectsTheTextAndAddedWordsAreKept)
{
    Speller s;
    s.editor.setText(QStringLiteral("<P>The bakry serves custommers daily.</P>"));
    // Cleared after the text is loaded, so that the flag found set after the check comes from the
    // correction and not from setText.
    s.editor.setIsDirty(false);
    bool shot = false;
    s.answer = [&](SpellDialog& dialog) {
        // The picture is taken for the first word only; later dialogs are answered without being
        // shown.
        if (!shot) {
            dialog.show();
            EXPECT_TRUE(dialog.grab().save(editTextSpellingWebShotPath("spelling-dialog.png")));
            shot = true;
        }
        // The two misspelt words take different ways: "bakry" is replaced by what is put into the
        // change field, and "custommers" is added to the user's words and stays in the text.
        if (dialog.findChild<QLineEdit*>(QStringLiteral("notFound"))->text() == u"bakry") {
            // The right word must stand in the suggestions exactly once, so a list that offers it
            // twice fails as well.
            EXPECT_TRUE(dialog.suggestionList()->findItems(QStringLiteral("bakery"), Qt::MatchExactly).size() == 1);
            dialog.changeTo()->setText(QStringLiteral("bakery"));
            return SpellDialog::Change;
        }
        return SpellDialog::Add;
    };
    EXPECT_TRUE(s.editor.SpellCheck(false));
    EXPECT_EQ(s.editor.Text(), QStringLiteral("<P>The bakery serves custommers daily.</P>"));
    EXPECT_TRUE(s.editor.IsDirty());
    ASSERT_EQ(s.finished.size(), 1);
    // Two words were asked about but one was changed; adding a word to the dictionary does not
    // count as a correction.
    EXPECT_EQ(s.finished[0].corrections, 1);
    QFile custom(s.folder.filePath(QStringLiteral("custom.dic")));
    ASSERT_TRUE(custom.open(QIODevice::ReadOnly));
    // The user's words are stored as plain lines, one word each with a line feed and no count at
    // the top, and they are on disk by the time SpellCheck has returned.
    EXPECT_EQ(custom.readAll(), QByteArray("custommers\n"));

    // Another editor with the same user's words asks nothing of the added word.
    Speller again;
    // The constructor has already pointed this editor to a custom.dic in its own folder, so the
    // path is set again to the file of the first one. That file is still there because `s` lives
    // until the end of the test.
    again.editor.setCustomDictFile(s.folder.filePath(QStringLiteral("custom.dic")));
    again.editor.setText(QStringLiteral("<P>Our custommers and bakry.</P>"));
    EXPECT_TRUE(again.editor.SpellCheck(false));
    EXPECT_EQ(again.asked, QStringList{QStringLiteral("bakry")});
}

TEST(SpellingTest, CancelAtTheThirdWordEndsTheCheck)
{
    Speller s;
    s.editor.setText(QStringLiteral("<P>Our plann and forcast and budgit were late.</P>"));
    QStringList tags;
    // The second argument would let the handler cancel the action; it is left untouched, so the
    // actions go ahead.
    QObject::connect(&s.editor, &EditText::ButtonClicked, [&](const QString& tag, bool&) { tags << tag; });
    bool helped = false;
    s.answer = [&](SpellDialog& dialog) {
        // std::exchange returns the old value and stores true, so Help is clicked for the first
        // word and not again.
        if (!std::exchange(helped, true))
            dialog.helpButton()->click();
        return dialog.findChild<QLineEdit*>(QStringLiteral("notFound"))->text() == u"budgit" ? SpellDialog::Cancel
                                                                                             : SpellDialog::IgnoreAll;
    };
    // Started through DoAction and not SpellCheck, which brings in the button event and the
    // closing message expected below.
    s.editor.DoAction(QStringLiteral("spellcheck"));
    EXPECT_EQ(s.messages, QStringList{QStringLiteral("Spellcheck: The spelling check is complete")})
        << "a cancelled check is complete too";
    ASSERT_EQ(s.finished.size(), 1);
    // The count stops with the word at which the check was cancelled, and that word is included:
    // Our, plann, and, forcast, and, budgit. "were" and "late" are not reached, and "budgit" still
    // counts among the 3 bad words.
    EXPECT_EQ(s.finished[0].words, 6);
    EXPECT_EQ(s.finished[0].bad, 3);
    // Three questions for three words: the click on Help did not make the first word come up a
    // second time.
    EXPECT_EQ(s.asked.size(), 3);
    EXPECT_EQ(tags, (QStringList{QStringLiteral("spellcheck"), QStringLiteral("help_spellcheck")}))
        << "Help asks the host and the check goes on";
}

TEST(SpellingTest, EmptyTextsAndOneLetterWordsAreNoWork)
{
    // One text has nothing in it and the other has only single characters and a mark, which fall
    // below the two characters a word needs. Both still count as a completed check: the call
    // returns true and the signal comes once, with zeros.
    for (const QString& text : {QString(), QStringLiteral("<P>a b c 1 2 ! I</P>")}) {
        Speller s;
        s.editor.setText(text);
        EXPECT_TRUE(s.editor.SpellCheck(false)) << text.toStdString();
        ASSERT_EQ(s.finished.size(), 1);
        EXPECT_EQ(s.finished[0].words, 0);
        EXPECT_EQ(s.finished[0].bad, 0);
        EXPECT_TRUE(s.asked.isEmpty());
    }
}

TEST(SpellingTest, SignatureLinesOfMarksAreNotWords)
{
    // The runs of underscores, dashes and dots, and those broken by slashes, must neither be asked
    // about nor counted as bad. The word count is left open, since "Signed", "Date" and
    // "Reference" are ordinary words.
    Speller s;
    s.editor.setText(QStringLiteral("<P>Signed: ______________________ Date: ____/____/________</P>"
                                    "<P>Reference: --------- ......</P>"));
    EXPECT_TRUE(s.editor.SpellCheck(false));
    EXPECT_TRUE(s.asked.isEmpty()) << s.asked.join(u", ").toStdString();
    ASSERT_EQ(s.finished.size(), 1);
    EXPECT_EQ(s.finished[0].bad, 0);
}

// The parts of a link's address in its text ("https", "www") are no words to correct; the link's other words are. A
// check that corrected nothing leaves the text unchanged.
TEST(SpellingTest, TheAddressOfALinkIsNotChecked)
{
    Speller s;
    // What decides is the text of the link, not that it is a link. "harbourbakry" and "ordrs"
    // stand inside a web address and a mail address and are passed over, as are the addresses that
    // begin with "www" and have no scheme. "Our bakry shop" is ordinary text over an address, so
    // its "bakry" is asked about.
    s.editor.setText(QStringLiteral("<P>Order at <A href=\"https://www.harbourbakry.example/order\">"
                                    "https://www.harbourbakry.example/order</A> or write to "
                                    "<A href=\"mailto:ordrs@harbourbakry.example\">ordrs@harbourbakry.example</A>. "
                                    "<A href=\"https://www.example.com/\">Our bakry shop</A>. Or see "
                                    "<A href=\"https://www.harbourbakery.co.uk/\">www.harbourbakery.co.uk</A> and "
                                    "<A href=\"https://www.harbourbakery.co.uk/menu\">www.harbourbakery.co.uk/menu</A>"
                                    "</P>"));
    s.editor.setIsDirty(false);
    s.editor.DoAction(QStringLiteral("spellcheck"));
    EXPECT_EQ(s.messages, QStringList{QStringLiteral("Spellcheck: The spelling check is complete")});
    EXPECT_EQ(s.asked, QStringList{QStringLiteral("bakry")}) << s.asked.join(u", ").toStdString();
    EXPECT_FALSE(s.editor.IsDirty()) << "a check that changed nothing leaves the text unchanged";
}

TEST(SpellingTest, AMissingDictionarySaysSoAndChecksNothing)
{
    Speller s;
    // The path lies in the test's own new folder, where no file of that name has been made, so the
    // result does not depend on the dictionaries installed.
    s.editor.setMainDictFile(s.folder.filePath(QStringLiteral("nowhere.dic")));
    s.editor.setText(QStringLiteral("<P>Our bakry.</P>"));
    s.editor.DoAction(QStringLiteral("spellcheck"));
    ASSERT_EQ(s.messages.size(), 1);
    EXPECT_TRUE(s.messages[0].contains(QStringLiteral("dictionary could not be found"))) << s.messages[0].toStdString();
    // A check that could not start is not a finished one: the message comes and the signal does
    // not, unlike a cancelled check, which still reports its counts.
    EXPECT_TRUE(s.finished.isEmpty());
    EXPECT_TRUE(s.asked.isEmpty());
}

TEST(SpellingTest, ATextEndingInATableIsCheckedToItsEnd)
{
    const QString table = QStringLiteral("<TABLE border=1><TR><TD>Bread</TD><TD>3</TD></TR>"
                                         "<TR><TD>Cake</TD><TD>4.50</TD></TR></TABLE>");
    // As the table dialog puts it in, and as an editor or a stored plan may leave what follows it.
    const QStringList endings = {QStringLiteral("<BR>"),
                                 QString(),
                                 QStringLiteral("<P></P>"),
                                 QStringLiteral("<P>&nbsp;</P>"),
                                 QStringLiteral("<P><BR></P>")};
    // The place where the check has to stop differs with what follows the table, down to nothing
    // at all, so each ending gets a new editor and has to give the same counts.
    for (const QString& ending : endings) {
        Speller s;
        s.editor.setText(QStringLiteral("<P>Our bakry prices:</P>") + table + ending);
        // The first question is answered with the correction. A second one, as would come if the
        // check started over after the table, is cancelled, so the loop ends and the extra entry
        // in `asked` makes the test fail.
        s.answer = [&](SpellDialog& dialog) {
            dialog.changeTo()->setText(QStringLiteral("bakery"));
            return s.asked.size() > 1 ? SpellDialog::Cancel : SpellDialog::Change;
        };
        EXPECT_TRUE(s.editor.SpellCheck(false)) << ending.toStdString();
        EXPECT_EQ(s.asked, QStringList{QStringLiteral("bakry")}) << ending.toStdString();
        ASSERT_EQ(s.finished.size(), 1) << ending.toStdString();
        // "3" is a single character and "4.50" splits at the point into 4 and 50, so the numbers
        // of the table add just one word.
        EXPECT_EQ(s.finished[0].words, 6) << "Our bakry prices Bread Cake 50, after " << ending.toStdString();
        EXPECT_EQ(s.finished[0].corrections, 1);
        // Only the beginning is compared, as the markup after the table differs from ending to
        // ending.
        EXPECT_TRUE(s.editor.Text().startsWith(QStringLiteral("<P>Our bakery prices:</P>")))
            << s.editor.Text().toStdString();
    }
}

TEST(ThesaurusTest, TheChosenWordReplacesTheWordAndKeepsItsBlank)
{
    Speller s;
    s.editor.setText(QStringLiteral("<P>A big market awaits us and growth is big</P>"));
    QStringList synonyms;
    s.editor.setDialogRunner([&](QDialog* dialog) {
        auto* thesaurus = qobject_cast<ThesaurusDialog*>(dialog);
        EXPECT_NE(thesaurus, nullptr);
        // Both rounds add to the same list, so it may hold a synonym twice; the test just asks
        // whether "large" is in it.
        for (int at = 0; at < thesaurus->synonymList()->count(); ++at)
            synonyms << thesaurus->synonymList()->item(at)->text();
        thesaurus->replaceWith()->setText(QStringLiteral("large"));
        thesaurus->show();
        EXPECT_TRUE(thesaurus->grab().save(editTextSpellingWebShotPath("thesaurus-dialog.png")));
        thesaurus->replaceButton()->click();
        return thesaurus->result();
    });
    // The caret inside the first "big", followed by a blank, then in the one left, the last word of the paragraph.
    for (int round = 0; round < 2; ++round) {
        // The search starts again from the whole body in each round. The first round has replaced
        // the first "big", so the same search then finds the one at the end of the paragraph.
        auto range = s.editor.Document()->bodyRange();
        ASSERT_TRUE(range->findText(QStringLiteral("big")));
        // Collapsing to the start and moving one character puts the caret between "b" and "i";
        // nothing is selected, and the editor has to find the word around the caret itself.
        range->collapse(true);
        range->move(QStringLiteral("character"), 1);
        range->select();
        s.editor.setIsDirty(false);
        // False means that a word was replaced; a cancelled dialog gives true, as the last test of
        // this file shows.
        EXPECT_FALSE(s.editor.ThesaurusCheck());
        EXPECT_TRUE(s.editor.IsDirty());
    }
    EXPECT_TRUE(synonyms.contains(QStringLiteral("large"))) << synonyms.join(u',').toStdString();
    // The first word keeps the blank before "market", and the last gets none before the closing
    // tag.
    EXPECT_EQ(s.editor.Text(), QStringLiteral("<P>A large market awaits us and growth is large</P>"));
}

struct BesideCase
{
    const char* name;
    int paragraph; // of the word asked about, among 14
    bool thesaurus;
};

// Paragraphs count from 0, so 13 is the last of the 14. The spelling check is tried near both ends
// and in the middle, where the free room lies below, above or on both sides of the line.
const BesideCase kBesideCases[] = {
    {"SpellingNearTheTop", 1, false},
    {"SpellingInTheMiddle", 7, false},
    {"SpellingNearTheFoot", 13, false},
    {"ThesaurusInTheMiddle", 7, true},
};

class DialogBesideTheWord : public testing::TestWithParam<BesideCase>
{
};

TEST_P(DialogBesideTheWord, LeavesTheLineOfTheWordInView)
{
    const BesideCase& c = GetParam();
    Speller s;
    s.editor.setGeometry(40, 40, 720, 500);
    s.editor.show();
    // Positions on the screen are settled only once the window is shown, and both rectangles
    // compared below are in screen coordinates.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.editor));
    QString text;
    // The one odd paragraph holds both the misspelt "bakry" and the "big" for the thesaurus. The
    // others have no unknown word, so exactly one dialog comes up.
    for (int p = 0; p < 14; ++p)
        text += p == c.paragraph ? QStringLiteral("<P>The bakry has a big oven.</P>")
                                 : QStringLiteral("<P>Paragraph %1 of the plan.</P>").arg(p);
    s.editor.setText(text);
    QWidget* surface = s.editor.findChild<QWidget*>(QStringLiteral("HTMLEdit"));
    ASSERT_NE(surface, nullptr);
    QRect line;
    QRect frame;
    int asked = 0;
    s.editor.setDialogRunner([&](QDialog* dialog) {
        ++asked;
        // While the dialog is up the word is the selection. Its height and vertical position are
        // taken, but the full width of the surface, so a dialog standing beside the word on the
        // same line counts as covering it.
        const QRect word = s.editor.Document()->selectionRange()->boundingRect();
        line = QRect(surface->mapToGlobal(QPoint(0, word.y())), QSize(surface->width(), word.height()));
        // The dialog has to be on the screen before frameGeometry is read, as the title bar and
        // borders are not known earlier.
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        frame = dialog->frameGeometry();
        dialog->reject();
        return int(QDialog::Rejected);
    });
    // The thesaurus works on the word at the caret, so the caret is placed first; the spelling
    // check finds its word by itself.
    if (c.thesaurus) {
        auto range = s.editor.Document()->bodyRange();
        ASSERT_TRUE(range->findText(QStringLiteral("big")));
        range->collapse(true);
        range->move(QStringLiteral("character"), 1);
        range->select();
        s.editor.ThesaurusCheck();
    } else {
        s.editor.SpellCheck(false);
    }
    // Both conditions guard the comparison below: with no dialog, or with an empty line, the
    // rectangles would not intersect and the test would pass without having compared anything.
    ASSERT_EQ(asked, 1);
    ASSERT_FALSE(line.isEmpty());
    const auto shown = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    EXPECT_FALSE(frame.intersects(line)) << "dialog " << shown(frame) << ", line " << shown(line);
    EXPECT_TRUE(s.editor.screen()->availableGeometry().contains(frame)) << shown(frame);
}

// The generator's result becomes part of the test's name, and GoogleTest wants these names unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DialogBesideTheWord, testing::ValuesIn(kBesideCases), testsupport::CaseName{});

struct ThesaurusCaseCase
{
    const char* name;
    const char* text;
    const char* word; // the caret goes into it
    const char* chosen;
    const char* expected;
};

class ThesaurusCase : public testing::TestWithParam<ThesaurusCaseCase>
{
};

// The chosen word takes the case pattern of the word it replaces.
TEST_P(ThesaurusCase, TheChosenWordTakesTheCaseOfTheWordItReplaces)
{
    Speller s;
    s.editor.setText(QString::fromUtf8(GetParam().text));
    s.editor.setDialogRunner([&](QDialog* dialog) {
        auto* thesaurus = static_cast<ThesaurusDialog*>(dialog);
        // The word goes in as written in the case, for example "large"; the capitals of "LARGE"
        // must come from the editor when it puts the word into the text.
        thesaurus->replaceWith()->setText(QString::fromUtf8(GetParam().chosen));
        thesaurus->replaceButton()->click();
        return thesaurus->result();
    });
    auto range = s.editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QString::fromUtf8(GetParam().word)));
    range->collapse(true);
    range->move(QStringLiteral("character"), 1);
    range->select();
    EXPECT_FALSE(s.editor.ThesaurusCheck());
    EXPECT_EQ(s.editor.Text(), QString::fromUtf8(GetParam().expected));
}

// A leading capital is carried over (Reach, achieve, Achieve), and so are full capitals (BIG,
// large, LARGE). A word in lower case changes nothing in the chosen one, so "Paris" is not turned
// into "paris".
const ThesaurusCaseCase kThesaurusCaseCases[] = {
    {"StartOfASentence", "<P>Reach new customers.</P>", "Reach", "achieve", "<P>Achieve new customers.</P>"},
    {"Capitals", "<P>A BIG market.</P>", "BIG", "large", "<P>A LARGE market.</P>"},
    {"LowerCase", "<P>A big market.</P>", "big", "large", "<P>A large market.</P>"},
    {"ChosenNameKeepsItsCapital", "<P>Sell in town.</P>", "town", "Paris", "<P>Sell in Paris.</P>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ThesaurusCase, testing::ValuesIn(kThesaurusCaseCases), testsupport::CaseName{});

TEST(ThesaurusTest, CancelChangesNothingAndHelpAsksTheHost)
{
    Speller s;
    s.editor.setText(QStringLiteral("<P>A big market</P>"));
    QStringList tags;
    QObject::connect(&s.editor, &EditText::ButtonClicked, [&](const QString& tag, bool&) { tags << tag; });
    s.editor.setDialogRunner([](QDialog* dialog) {
        // Help leaves the dialog open, so Cancel can still be clicked after it and gives the
        // result that is returned.
        static_cast<ThesaurusDialog*>(dialog)->helpButton()->click();
        static_cast<ThesaurusDialog*>(dialog)->cancelButton()->click();
        return dialog->result();
    });
    auto range = s.editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("big")));
    // Here the whole word is selected and the range not collapsed, so the thesaurus has to open
    // for a selection as well as for a caret.
    range->select();
    EXPECT_TRUE(s.editor.ThesaurusCheck());
    EXPECT_EQ(s.editor.Text(), QStringLiteral("<P>A big market</P>"));
    // ThesaurusCheck is called directly and not through DoAction, so the tag of the Help button is
    // the only one that arrives.
    EXPECT_EQ(tags, QStringList{QStringLiteral("help_thesaurus")});
}

} // namespace
