// Find and replace on the real editing surface, within one text and across a host's items.
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/FindReplaceDialog.h"

#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using testsupport::PrintTo;

namespace {

// Initialised before main starts the tests, because Qt WebEngine needs its setup ahead of the
// application object. The comma only turns the call into a value that can start a constant.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

QString shotPath(const char* name)
{
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    return QStringLiteral(WXN8_BINARY_DIR "/screenshots/") + QLatin1String(name);
}

/** An editor whose host holds a few texts and walks them as the topic host does, once round. */
struct Host
{
    // Declared before the editor, so the folder is removed only after the editor is gone.
    QTemporaryDir pictures;
    EditText editor;
    QStringList texts;
    // Index of the text now in the editor; its entry in texts is stale until store() runs.
    int shown = 0;
    // Index at which the current search began, noted on FindReplaceInit and used to tell when the
    // round is complete.
    int start = 0;
    int dirtied = 0;
    QStringList messages;

    // Needs at least one text, since the first is loaded at once and the walk takes the remainder
    // by the number of texts.
    explicit Host(QStringList items) : texts(std::move(items))
    {
        editor.setTempPath(pictures.path());
        editor.setText(texts.first());
        editor.setMessageHandler(
            [this](const QString& title, const QString& text) { messages << title + u": " + text; });
        QObject::connect(&editor, &EditText::FindReplaceInit, [this] { start = shown; });
        // The old text is stored before the index moves, or it would land in the next item's
        // place. With three texts and a start at 0 the walk goes 1, 2, 0, and the third step
        // reports finished. That step still loads the text, so the editor ends on the item where
        // it began; a single text is finished on the first step.
        QObject::connect(&editor, &EditText::FindReplaceMoveNext, [this](bool& finished) {
            store();
            shown = (shown + 1) % texts.size();
            finished = shown == start;
            editor.setText(texts[shown]);
        });
    }
    void store() { texts[shown] = editor.Text(); }
    QString selected() const { return editor.Document()->selectionRange()->text(); }
    /** Opens the dialog in the mode given and hands it to `drive`, which presses its buttons. */
    void run(bool replace, const std::function<void(FindReplaceDialog&)>& drive)
    {
        // Stands in for the dialog's own modal loop, so the test can press buttons in place
        // instead of waiting for a user. The cast holds because run() only sends find or replace.
        editor.setDialogRunner([&](QDialog* dialog) {
            drive(*static_cast<FindReplaceDialog*>(dialog));
            return 0;
        });
        editor.DoAction(replace ? QStringLiteral("replace") : QStringLiteral("find"));
        // The last item's changes are still only in the editor; tests read them from texts.
        store();
    }
};

TEST(FindReplaceTest, TheCaretsWordIsOfferedAndTheFirstMatchIsFoundFromTheStart)
{
    ASSERT_TRUE(kEnginePrepared);
    Host host({QStringLiteral("<P>The market grows. Our market share is small.</P>")});
    auto range = host.editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("share")));
    // Collapses to the end of "share" and goes back two characters, so the caret stands between
    // "sha" and "re", inside the word and behind both matches of "market".
    range->collapse(false);
    range->move(QStringLiteral("character"), -2);
    range->select();
    host.run(false, [&](FindReplaceDialog& dialog) {
        EXPECT_EQ(dialog.findBox()->text(), QStringLiteral("share"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find"));
        // The dialog is not shown yet, so isVisible() would be false for any button; isVisibleTo()
        // tells whether this one is hidden by itself.
        EXPECT_FALSE(dialog.replaceAllButton()->isVisibleTo(&dialog));
        dialog.show();
        EXPECT_TRUE(dialog.grab().save(shotPath("find-dialog.png")));
        dialog.findBox()->setText(QStringLiteral("market"));
        dialog.currentTextOnly()->setChecked(true);
        dialog.findNextButton()->click();
        EXPECT_EQ(host.selected(), QStringLiteral("market"));
        // Tells the two matches apart by what follows: from the first, "market grows" can still be
        // found, from the second it cannot. The search runs on a duplicate, so the selection the
        // next click starts from stays put.
        EXPECT_TRUE(host.editor.Document()->selectionRange()->duplicate()->findText(QStringLiteral("market grows")));
        dialog.findNextButton()->click();
        EXPECT_EQ(host.selected(), QStringLiteral("market"));
        EXPECT_FALSE(host.editor.Document()->selectionRange()->duplicate()->findText(QStringLiteral("market grows")))
            << "the second match is the second word market";
        // No third match is left, so this click shows the message and closes the dialog.
        dialog.findNextButton()->click();
        EXPECT_TRUE(dialog.isUnloaded());
    });
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Find: Finished searching.")});
}

TEST(FindReplaceTest, AnEmptyFindTextIsAnError)
{
    // Only spaces, so there is no word at the caret to offer.
    Host host({QStringLiteral("<P>  </P>")});
    host.editor.setIsDirty(false);
    host.run(true, [&](FindReplaceDialog& dialog) {
        dialog.findBox()->clear();
        dialog.findNextButton()->click();
        // The dialog stays open after the error, so the user can type a word and go on.
        EXPECT_FALSE(dialog.isUnloaded());
        dialog.replaceButton()->click(); // nothing found yet: nothing happens
        dialog.show();
        EXPECT_TRUE(dialog.grab().save(shotPath("replace-dialog.png")));
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Find error: You need to enter a word to find.")});
    EXPECT_FALSE(host.editor.IsDirty());
}

struct FlagCase
{
    const char* name;
    bool matchCase;
    bool wholeWords;
    // The whole text after Replace All, so wrong replacements show as well as missing ones.
    const char* expected;
};

class FindFlags : public testing::TestWithParam<FlagCase>
{
};

TEST_P(FindFlags, ReplaceAllInTheCurrentTextHonoursTheOptions)
{
    Host host({QStringLiteral("<P>Plan the plan; planning plans.</P>")});
    host.editor.setIsDirty(false);
    host.run(true, [&](FindReplaceDialog& dialog) {
        dialog.findBox()->setText(QStringLiteral("plan"));
        // The new text contains the one sought, so the search has to go on behind each
        // replacement; starting inside it would find "plan" again without end. "planning" becomes
        // "plansning" unless whole words are asked for.
        dialog.replaceBox()->setText(QStringLiteral("plans"));
        dialog.currentTextOnly()->setChecked(true);
        dialog.matchCase()->setChecked(GetParam().matchCase);
        dialog.wholeWords()->setChecked(GetParam().wholeWords);
        dialog.replaceAllButton()->click();
        EXPECT_TRUE(dialog.isUnloaded());
    });
    EXPECT_EQ(host.texts.first(), QString::fromUtf8(GetParam().expected));
    EXPECT_TRUE(host.editor.IsDirty());
    EXPECT_TRUE(host.messages.isEmpty()) << "Replace All in one text ends without a message";
}

// A search that ignores letter case keeps the case pattern of each word it replaces.
const FlagCase kFlagCases[] = {
    {"Neither", false, false, "<P>Plans the plans; plansning planss.</P>"},
    {"MatchCase", true, false, "<P>Plan the plans; plansning planss.</P>"},
    {"WholeWords", false, true, "<P>Plans the plans; planning plans.</P>"},
    {"Both", true, true, "<P>Plan the plans; planning plans.</P>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FindFlags, testing::ValuesIn(kFlagCases), testsupport::CaseName{});

TEST(FindReplaceTest, ReplaceChangesTheMatchAndFindsTheNext)
{
    Host host({QStringLiteral("<P>Cash in, CASH out, cash kept</P>")});
    host.run(true, [&](FindReplaceDialog& dialog) {
        dialog.findBox()->setText(QStringLiteral("cash"));
        dialog.replaceBox()->setText(QStringLiteral("money"));
        dialog.currentTextOnly()->setChecked(true);
        dialog.findNextButton()->click();
        // Replaces the match already selected and then moves on, so one Find Next and two Replace
        // clicks change two words and leave the third selected but untouched.
        dialog.replaceButton()->click();
        EXPECT_EQ(host.selected(), QStringLiteral("CASH")) << "the next match is selected";
        dialog.replaceButton()->click();
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(host.texts.first(), QStringLiteral("<P>Money in, MONEY out, cash kept</P>"));
}

TEST(FindReplaceTest, FindWalksTheItemsOnceAndSaysWhenItIsBackAtTheStart)
{
    Host host({QStringLiteral("<P>Our prices are fair.</P>"),
               QStringLiteral("<P>Nothing here.</P>"),
               QStringLiteral("<P>New prices in spring.</P>")});
    QStringList found;
    host.run(false, [&](FindReplaceDialog& dialog) {
        dialog.findBox()->setText(QStringLiteral("prices"));
        // The limit of four keeps a search that never finishes from hanging the test; three clicks
        // are enough here.
        for (int click = 0; click < 4 && !dialog.isUnloaded(); ++click) {
            dialog.findNextButton()->click();
            // The closing click selects no new match, so it is not noted. The second click passes
            // over the item without a match and stops in item 2.
            if (!dialog.isUnloaded())
                found << QString::number(host.shown) + u':' + host.selected();
        }
    });
    EXPECT_EQ(found, (QStringList{QStringLiteral("0:prices"), QStringLiteral("2:prices")}));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Find: Finished searching.")});
    EXPECT_EQ(host.shown, 0) << "the search ends on the item where it began";
}

TEST(FindReplaceTest, ReplaceAllAcrossItemsChangesEveryItem)
{
    Host host({QStringLiteral("<P>Bakery A sells bread.</P>"),
               QStringLiteral("<P>No match.</P>"),
               QStringLiteral("<P>Bakery B, bakery C.</P>")});
    host.run(true, [&](FindReplaceDialog& dialog) {
        dialog.findBox()->setText(QStringLiteral("bakery"));
        dialog.replaceBox()->setText(QStringLiteral("shop"));
        dialog.replaceAllButton()->click();
    });
    // Letter case is taken from each match separately: "Bakery B" gives "Shop B" and "bakery C"
    // gives "shop C" within one item.
    EXPECT_EQ(host.texts,
              (QStringList{QStringLiteral("<P>Shop A sells bread.</P>"),
                           QStringLiteral("<P>No match.</P>"),
                           QStringLiteral("<P>Shop B, shop C.</P>")}));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Find: Finished searching.")});
}

TEST(FindReplaceTest, CancelDuringReplaceAllLeavesWholeReplacements)
{
    Host host({QStringLiteral("<P>one one one one one one</P>")});
    int replaced = 0;
    host.run(true, [&](FindReplaceDialog& dialog) {
        dialog.findBox()->setText(QStringLiteral("one"));
        dialog.replaceBox()->setText(QStringLiteral("two"));
        dialog.currentTextOnly()->setChecked(true);
        // The user presses Cancel while the second replacement is made.
        QObject::connect(&dialog, &FindReplaceDialog::MakeDirty, [&] {
            // The click is queued, not made inside the signal, so it arrives when the dialog next
            // lets events through. Replace All must do that between replacements, or Cancel would
            // come too late.
            if (++replaced == 2)
                QTimer::singleShot(0, dialog.cancelButton(), &QPushButton::click);
        });
        dialog.replaceAllButton()->click();
    });
    // Neither a third replacement nor a half-made one: of six words exactly the first two are
    // changed.
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(host.texts.first(), QStringLiteral("<P>two two one one one one</P>"));
}

} // namespace
