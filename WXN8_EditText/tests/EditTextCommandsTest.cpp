/*
 * Drives the editor's commands against a recording surface, so a test can read from a log what
 * reached the document. A command enters through DoAction or a menu click, is announced by
 * ButtonClicked, and then runs an overridden routine, which writes its call down, or an
 * execCommand on the surface; key presses come from the surface and are not announced. The
 * Commands fixture gathers the log, the messages and the announced keys, and empties the log once
 * the editor is set up. Case tables cover dispatch, the raw HTML view, enabling, walking the
 * titles and key presses, while single tests cover cancelling, failures and nested commands.
 */
#include "WXN8_EditText/EditText.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/htmledit/EditEvent.h"
#include "platform/htmledit/RecordingEditSurface.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;
using platform::htmledit::RecordingEditSurface;
using testsupport::PrintTo;

namespace {

/** The editor with the routines of the formats, tables, paste, find and spelling writing down their calls. */
class RoutineRecorder : public EditText
{
public:
    // Editor and test share this one surface: the test sets its answers and reads its log, the
    // editor calls it.
    explicit RoutineRecorder(RecordingEditSurface* surface) : EditText(nullptr, surface) {}

    // In the order the routines ran; a routine that runs twice appears twice, so a doubled
    // dispatch shows up.
    QStringList calls;
    int wordHtml = 0; // 0 none, 1 word-processor HTML, 2 with picture data

protected:
    void ChooseForeColor() override { calls << QStringLiteral("ChooseForeColor"); }
    bool SpellCheck(bool init) override
    {
        // The flag is written as a digit, so SpellCheck(false) becomes SpellCheck(0) in the
        // tables. The other routines with a bool do the same.
        calls << QStringLiteral("SpellCheck(%1)").arg(init);
        // True stands for a check that ran to its end, which makes the editor show its completion
        // message.
        return true;
    }
    bool ThesaurusCheck() override
    {
        calls << QStringLiteral("ThesaurusCheck");
        return false;
    }
    void ShowInsertTableDialog() override { calls << QStringLiteral("ShowInsertTableDialog"); }
    void ShowEditTableDialog() override { calls << QStringLiteral("ShowEditTableDialog"); }
    // The key is written down untouched, so the tables can tell DELETE_COLUMN from a key the
    // editor has lowered.
    void InsertDeleteRowColumn(const QString& key) override { calls << u"InsertDeleteRowColumn(" + key + u')'; }
    void ShowFontDialog() override { calls << QStringLiteral("ShowFontDialog"); }
    void ShowParagraphDialog() override { calls << QStringLiteral("ShowParagraphDialog"); }
    void SetBlockSpacing(bool doubleSpacing) override
    {
        calls << QStringLiteral("SetBlockSpacing(%1)").arg(doubleSpacing);
    }
    void FindAndReplace(bool replace) override { calls << QStringLiteral("FindAndReplace(%1)").arg(replace); }
    void ShowPasteSpecial(bool word) override { calls << QStringLiteral("ShowPasteSpecial(%1)").arg(word); }
    void PasteFiltered() override { calls << QStringLiteral("PasteFiltered"); }
    void PasteText() override { calls << QStringLiteral("PasteText"); }
    bool ClipboardHasWordHTML(bool& hasPictures) override
    {
        // Set on every call, also when the answer is no. With wordHtml 1 the result is true
        // without pictures, with 2 it is true with them, which sends PasteOverride to
        // PasteStripVML.
        hasPictures = wordHtml == 2;
        return wordHtml > 0;
    }
    void PasteStripVML() override { calls << QStringLiteral("PasteStripVML"); }
    void ApplyStyle(const QVariant& style) override { calls << u"ApplyStyle(" + style.toString() + u')'; }
    void ModifyStyles() override { calls << QStringLiteral("ModifyStyles"); }
};

class Commands : public ::testing::Test
{
protected:
    Commands()
    {
        surface = new RecordingEditSurface;
        editor = std::make_unique<RoutineRecorder>(surface);
        editor->setTempPath(dir.path());
        editor->setMessageHandler(
            [this](const QString& title, const QString& text) { messages << title + u": " + text; });
        // Leaves the cancel flag alone, so commands go on. Slots run in the order they were
        // connected, so a key is noted here even when a test's later slot cancels it.
        QObject::connect(editor.get(), &EditText::ButtonClicked, [this](const QString& tag, bool&) { clicks << tag; });
        editor->setText(QStringLiteral("<P>x</P>"));
        // Flag and log are reset last, so that nothing setText left in them counts as the work of
        // a command under test.
        editor->setIsDirty(false);
        surface->clearLog();
    }

    // Toolbars are reached by position: the first holds the howdoi, Title and Cut items used
    // below, the second holds Bold.
    CommandBar& mainBar() { return *editor->Toolbars().at(0); }
    CommandBar& formatBar() { return *editor->Toolbars().at(1); }
    /** The surface's editing commands since the fixture was made. */
    QStringList surfaceCommands() const { return surface->log().filter(QStringLiteral("document.execCommand(")); }
    // A refresh is recognised by its trace in the log, where it asks the surface for the command
    // states. Clearing the log therefore also forgets earlier refreshes.
    bool refreshed() const { return !surface->log().filter(QStringLiteral("queryCommandStates")).isEmpty(); }
    // Scripts the climb from the caret through its parent elements: the caret's element is a TD,
    // and its parent is either a TABLE or an empty answer, which ends the climb outside any table.
    // Call it before the command, since the answers are read while the command runs.
    void caretInTable(bool inside)
    {
        surface->setAnswer(QStringLiteral("range.parentElement"), QStringLiteral("cell"));
        surface->setAnswer(QStringLiteral("cell.tagName"), QStringLiteral("TD"));
        surface->setAnswer(QStringLiteral("cell.parentElement"), inside ? QStringLiteral("table") : QString());
        surface->setAnswer(QStringLiteral("table.tagName"), QStringLiteral("TABLE"));
    }

    // Declared before the editor and so destroyed after it; the folder is there as long as the
    // editor may use it.
    QTemporaryDir dir;
    // The fixture keeps this plain pointer for scripting and reading, and never deletes the object
    // itself.
    RecordingEditSurface* surface;
    std::unique_ptr<RoutineRecorder> editor;
    QStringList messages;
    QStringList clicks;
};

// ---------------------------------------------------------------------------------------------------------------

struct DispatchCase
{
    const char* name;
    const char* key;
    const char* value; // nullptr: no value
    // The key then travels as the tag of a clicked item instead of as an argument of DoAction, and
    // the editor treats some keys differently: Paste from such an entry runs no paste.
    bool underMenu;    // sent by an entry that hangs under a menu button
    bool inTable;
    // Copied to RoutineRecorder::wordHtml, with the same three values.
    int wordHtml;
    const char* routines; // the routines run, joined by " "
    const char* surface;  // the surface's command, "" for none
    // The expected flag after the command; it is false before.
    bool dirty;
};

// Keys are recognised in any letter case but handed on as received: PASTE reaches the surface as
// PASTE, whereas pasteoverride is turned into paste. The paste rows depend on the clipboard: paste
// with wordHtml 1 runs ShowPasteSpecial(1) and nothing on the surface, while pasteoverride with
// the same clipboard pastes directly. A key without a row of its own, such as Bold, goes to the
// surface and marks the text changed.
const DispatchCase kDispatchCases[] = {
    {"EmptyKeyOnlyMarksDirty", "", nullptr, false, false, 0, "", "", true},
    {"FontBoxesOnlyMarkDirty", "FontName", nullptr, false, false, 0, "", "", true},
    {"FontSizeBoxOnlyMarksDirty", "fontsize", nullptr, false, false, 0, "", "", true},
    {"ParagraphTagsDoNothing", "ptags", nullptr, false, false, 0, "", "", false},
    {"PropertiesAreTheHosts", "Properties", nullptr, false, false, 0, "", "", false},
    {"ForeColor", "ForeColor", nullptr, false, false, 0, "ChooseForeColor", "", true},
    // Only a correction or a word chosen marks the text changed, not the check itself.
    {"SpellCheck", "spellcheck", nullptr, false, false, 0, "SpellCheck(0)", "", false},
    {"Thesaurus", "Thesaurus", nullptr, false, false, 0, "ThesaurusCheck", "", false},
    {"InsertTableOutsideATable", "InsertTable", nullptr, false, false, 0, "ShowInsertTableDialog", "", false},
    {"InsertTableInsideATableEditsIt", "InsertTable", nullptr, false, true, 0, "ShowEditTableDialog", "", false},
    {"EditTable", "Edit_Table", nullptr, false, true, 0, "ShowEditTableDialog", "", false},
    {"EditTableOtherSpelling", "edittable", nullptr, false, true, 0, "ShowEditTableDialog", "", false},
    {"RowsKeepTheKeyAsReceived",
     "Insert_Rows",
     nullptr,
     false,
     true,
     0,
     "InsertDeleteRowColumn(Insert_Rows)",
     "",
     false},
    {"ColumnsKeepTheKeyAsReceived",
     "DELETE_COLUMN",
     nullptr,
     false,
     true,
     0,
     "InsertDeleteRowColumn(DELETE_COLUMN)",
     "",
     false},
    {"Font", "Font", nullptr, false, false, 0, "ShowFontDialog", "", false},
    {"Paragraph", "Paragraph", nullptr, false, false, 0, "ShowParagraphDialog", "", false},
    {"FormatParagraph", "format_paragraph", nullptr, false, false, 0, "ShowParagraphDialog", "", false},
    {"DoubleSpacing", "ParaDoubleSpace", nullptr, false, false, 0, "SetBlockSpacing(1)", "", false},
    {"SingleSpacing", "parasinglespace", nullptr, false, false, 0, "SetBlockSpacing(0)", "", false},
    {"Find", "edit_find", nullptr, false, false, 0, "FindAndReplace(0)", "", false},
    {"Replace", "Replace", nullptr, false, false, 0, "FindAndReplace(1)", "", false},
    {"PasteSpecial", "edit_pastespecial", nullptr, false, false, 0, "ShowPasteSpecial(0)", "", false},
    {"PasteFiltered", "edit_pastefiltered", nullptr, false, false, 0, "PasteFiltered", "", false},
    {"PasteText", "edit_pastetext", nullptr, false, false, 0, "PasteText", "", false},
    {"PasteGoesToTheSurfaceAsReceived", "PASTE", nullptr, false, false, 0, "", "PASTE", true},
    {"PasteOfWordProcessorHtmlAsksHow", "paste", nullptr, false, false, 1, "ShowPasteSpecial(1)", "", true},
    {"PasteFromAMenuEntryOnlyMarksDirty", "Paste", nullptr, true, false, 0, "", "", true},
    {"PasteOverridePastes", "pasteoverride", nullptr, false, false, 1, "", "paste", true},
    {"PasteOverrideStripsPictureMarkup", "PasteOverride", nullptr, false, false, 2, "PasteStripVML", "", true},
    {"ApplyStyleWithoutAValue", "applystyle", nullptr, false, false, 0, "", "", false},
    {"ApplyStyle", "ApplyStyle", "H1", false, false, 0, "ApplyStyle(H1)", "", false},
    {"ModifyStyles", "modifystyles", nullptr, false, false, 0, "ModifyStyles", "", false},
    {"BoldGoesToTheSurface", "Bold", nullptr, false, false, 0, "", "Bold", true},
    {"CopyGoesToTheSurface", "Copy", nullptr, false, false, 0, "", "Copy", true},
    {"StyleKeysEndAtTheSurface", "style_heading1", nullptr, false, false, 0, "", "style_heading1", true},
    {"HelpTagOfAMenuEntryStaysOutOfTheSurface", "HDI_631", nullptr, true, false, 0, "", "", true},
};

// Commands already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Dispatch : public Commands, public ::testing::WithParamInterface<DispatchCase>
{
};

TEST_P(Dispatch, EveryKeyRunsItsRowOnceTheHostHeardIt)
{
    const DispatchCase& c = GetParam();
    caretInTable(c.inTable);
    editor->wordHtml = c.wordHtml;
    const QString key = QString::fromLatin1(c.key);
    if (c.underMenu) {
        // A real entry is hung under the howdoi button, because the editor has to see from the
        // item itself that it belongs to a menu.
        Item* entry = mainBar()
                          .item(QStringLiteral("howdoi"))
                          .subItems()
                          .add(QStringLiteral("entry"), QStringLiteral("Entry"), ItemKind::Command);
        // The tag, not the item's key "entry", is what the host hears and what is dispatched.
        entry->setTag(key);
        mainBar().item(QStringLiteral("howdoi")).setVisibility(1);
        // Stops the test if the click was not taken, as the checks below would then describe a
        // command that was never sent.
        ASSERT_TRUE(mainBar().click(entry));
    } else {
        // A null value gives an invalid QVariant, which is how ApplyStyle tells that no style was
        // passed and does nothing.
        editor->DoAction(key, c.value ? QVariant(QString::fromLatin1(c.value)) : QVariant());
    }
    // Holds for all rows, also those that do nothing: the empty key is heard once, as an empty
    // string.
    EXPECT_EQ(clicks, QStringList{key});
    EXPECT_EQ(editor->calls.join(u' '), QString::fromLatin1(c.routines));
    const QString command = QString::fromLatin1(c.surface);
    // Compares the whole list, so a second command would fail too. Bold is expected as
    // document.execCommand(Bold,false,), with nothing after the last comma because no value is
    // passed.
    EXPECT_EQ(surfaceCommands(),
              command.isEmpty() ? QStringList() : QStringList{u"document.execCommand(" + command + u",false,)"});
    EXPECT_EQ(editor->IsDirty(), c.dirty);
    EXPECT_TRUE(refreshed()) << "the tool bars follow every command";
}

INSTANTIATE_TEST_SUITE_P(Commands, Dispatch, ::testing::ValuesIn(kDispatchCases), testsupport::CaseName{});

// The recorder's SpellCheck returns true without showing anything, so the message comes from the
// dispatch and not from the routine.
TEST_F(Commands, ACompletedSpellCheckSaysSo)
{
    editor->DoAction(QStringLiteral("spellcheck"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Spellcheck: The spelling check is complete")});
}

TEST_F(Commands, AFailingCommandEndsSilentlyWithoutARefreshKeepingWhatItDid)
{
    // Frob has no row of its own and goes to the surface like Bold; the failure is tied to the
    // exact text of that call.
    surface->setFailure(QStringLiteral("document.execCommand(Frob,false,)"));
    editor->DoAction(QStringLiteral("Frob"));
    EXPECT_EQ(clicks, QStringList{QStringLiteral("Frob")});
    // The failed call does not take the changed mark back, whereas the refresh that would follow
    // the call is skipped.
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_FALSE(refreshed());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Commands, ACancelledCommandLeavesTheTextAndTheToolBarsAlone)
{
    // The flag is passed by reference, so the editor sees the refusal as soon as the signal
    // returns, before it marks or runs anything.
    QObject::connect(editor.get(), &EditText::ButtonClicked, [](const QString&, bool& cancel) { cancel = true; });
    editor->DoAction(QStringLiteral("Bold"));
    EXPECT_TRUE(surfaceCommands().isEmpty());
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_FALSE(refreshed());
}

// A refresh changes buttons, and a changed button can raise a command. If that command ran, merely
// showing that the caret stands in bold text would switch the bold off.
TEST_F(Commands, ACommandRaisedWhileTheToolBarsRefreshIsDropped)
{
    // The button starts unchecked, so this answer makes the refresh change its Checked property
    // and sets off the slot below.
    surface->setAnswer(QStringLiteral("document.queryCommandState(Bold)"), true);
    QObject::connect(&formatBar(), &CommandBar::itemChanged, [this](Item* item, const QString& property) {
        if (item->key() == u"Bold" && property == u"Checked")
            editor->DoAction(QStringLiteral("Bold"));
    });
    editor->RefreshToolbars();
    // Shows that the refresh did reach the button; without it the two empty lists would prove
    // nothing.
    EXPECT_TRUE(formatBar().item(QStringLiteral("Bold")).isChecked());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(surfaceCommands().isEmpty());
}

TEST_F(Commands, TheSymbolCommandOpensAPickerBesideTheEditorThatInsertsAtTheSelection)
{
    editor->DoAction(QStringLiteral("Symbol"));
    ASSERT_NE(editor->symbolPicker(), nullptr);
    EXPECT_TRUE(editor->symbolPicker()->isVisible());
    // Not modal, so DoAction returns while the picker is open and the text can still be used
    // beside it.
    EXPECT_FALSE(editor->symbolPicker()->isModal());
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    editor->symbolPicker()->grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/symbol-picker.png"));
    auto* euro = editor->symbolPicker()->findChild<QAbstractButton*>(QStringLiteral("symbol1"));
    // An assertion rather than an expectation, because the next line uses the pointer.
    ASSERT_NE(euro, nullptr);
    euro->click();
    // Only the end of the entry is matched, so the test does not depend on the name of the range
    // that receives the symbol.
    EXPECT_FALSE(surface->log().filter(QString::fromUtf8(".text=€")).isEmpty())
        << surface->log().join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------------------------------------------

struct RawCase
{
    const char* name;
    const char* key;
    const char* rawAfter;       // the raw view's text afterwards; nullptr when the view is left
    const char* clipboardAfter; // nullptr: unchanged
};

// The raw view holds "<P>ab</P>" with "ab" selected; the clipboard holds "cd".
const RawCase kRawCases[] = {
    {"DeleteClearsTheSelection", "Delete", "<P></P>", nullptr},
    {"CutMovesTheSelectionToTheClipboard", "cut", "<P></P>", "ab"},
    {"CopyTakesTheSelection", "COPY", "<P>ab</P>", "ab"},
    {"PastePutsTheClipboardsText", "paste", "<P>cd</P>", nullptr},
    {"FormatsDoNothing", "Bold", "<P>ab</P>", nullptr},
    {"SelectAllSelectsTheWholeText", "selectall", "<P>ab</P>", nullptr},
    {"HtmlLeavesTheView", "html", nullptr, nullptr},
};

// Takes the fixture's editor into the raw view in the test body, since the other Commands tests
// need the browsing view.
class RawView : public Commands, public ::testing::WithParamInterface<RawCase>
{
};

TEST_P(RawView, EveryKeyIsHeardMarksDirtyAndActsOnTheSourceOnly)
{
    const RawCase& c = GetParam();
    // The clipboard is shared by the whole process, so each row sets it instead of relying on what
    // an earlier test left.
    QApplication::clipboard()->setText(QStringLiteral("cd"));
    editor->DoAction(QStringLiteral("html"));
    // Entering the view is a command too and was heard; only the key under test may remain.
    clicks.clear();
    QPlainTextEdit* raw = editor->rawHtmlBox();
    raw->setPlainText(QStringLiteral("<P>ab</P>"));
    QTextCursor cursor = raw->textCursor();
    // In "<P>ab</P>" position 3 lies before the a and position 5 after the b, so keeping the
    // anchor at 3 selects "ab".
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    // textCursor() returned a copy; the selection counts only once it is set back.
    raw->setTextCursor(cursor);
    // Filling the box and entering the view may leave traces of their own, so the flag and the log
    // start afresh here.
    editor->setIsDirty(false);
    surface->clearLog();

    editor->DoAction(QString::fromLatin1(c.key));
    EXPECT_EQ(clicks, QStringList{QString::fromLatin1(c.key)});
    EXPECT_TRUE(editor->IsDirty());
    // Cut, copy and the others act on the text box; the hidden document must not get the same
    // command, or its text would change behind the view.
    EXPECT_TRUE(surfaceCommands().isEmpty());
    // A null text marks the html row, which leaves the view and so has no raw text to compare.
    if (c.rawAfter) {
        EXPECT_TRUE(editor->rawViewShown());
        EXPECT_EQ(raw->toPlainText(), QString::fromLatin1(c.rawAfter));
        EXPECT_FALSE(refreshed()) << "no refresh follows in the raw view";
    } else {
        EXPECT_FALSE(editor->rawViewShown());
        // On leaving, the source goes back into the document exactly as it stood in the box.
        EXPECT_TRUE(surface->log().contains(QStringLiteral("body.innerHTML=<P>ab</P>")));
    }
    // A null entry means the clipboard must still hold "cd"; this also catches a Delete that
    // copies what it removes.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(c.clipboardAfter ? c.clipboardAfter : "cd"));
    // Select all changes neither text nor clipboard, so only the selection can show that it
    // worked.
    if (QString::fromLatin1(c.key) == u"selectall") {
        EXPECT_EQ(raw->textCursor().selectedText(), u"<P>ab</P>");
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, RawView, ::testing::ValuesIn(kRawCases), testsupport::CaseName{});

// The raw view marks the text changed before the host is asked, unlike the browsing view, where a
// cancelled Bold leaves the mark off.
TEST_F(Commands, CancellingInTheRawViewStopsTheCommandButTheTextCountsAsChanged)
{
    editor->DoAction(QStringLiteral("html"));
    editor->rawHtmlBox()->setPlainText(QStringLiteral("<P>ab</P>"));
    // Gives delete something to remove; with nothing selected the text would stay the same even if
    // the command ran.
    editor->rawHtmlBox()->selectAll();
    editor->setIsDirty(false);
    QObject::connect(editor.get(), &EditText::ButtonClicked, [](const QString&, bool& cancel) { cancel = true; });
    editor->DoAction(QStringLiteral("delete"));
    EXPECT_EQ(editor->rawHtmlBox()->toPlainText(), u"<P>ab</P>");
    EXPECT_TRUE(editor->IsDirty());
}

// ---------------------------------------------------------------------------------------------------------------

struct EnabledCase
{
    const char* name;
    const char* key;
    // True asks about the raw view, false about the browsing view; the same key can get different
    // answers, as Undo does.
    bool raw;
    bool inTable;
    bool clipboardText;
    bool expected;
};

// In the raw view only the clipboard, selection and delete keys are on, and paste needs text on
// the clipboard. In the browsing view Paste is the document's decision, while edit_pastespecial
// and edit_pastetext look at the clipboard. InsertTable is off inside a table although DoAction
// accepts it there and opens the edit dialog. Bold and unknown keys both answer no.
const EnabledCase kEnabledCases[] = {
    {"RawPasteWithText", "paste", true, false, true, true},
    {"RawPasteWithoutText", "Paste", true, false, false, false},
    {"RawCopy", "copy", true, false, false, true},
    {"RawSelectAll", "SelectAll", true, false, false, true},
    {"RawDelete", "delete", true, false, false, true},
    {"RawBold", "Bold", true, false, false, false},
    {"RawUndo", "Undo", true, false, false, false},
    {"BrowserPasteAsksTheDocument", "Paste", false, false, false, false},
    {"BrowserPasteSpecialWithText", "edit_pastespecial", false, false, true, true},
    {"BrowserPasteTextWithoutText", "edit_pastetext", false, false, false, false},
    {"BrowserUndo", "Undo", false, false, false, true},
    {"BrowserInsertImage", "InsertImage", false, false, false, true},
    {"BrowserSearch", "search", false, false, false, true},
    {"BrowserStyleHeading", "style_heading2", false, false, false, true},
    {"BrowserInsertTableOutsideATable", "InsertTable", false, false, false, true},
    {"BrowserInsertTableInsideATable", "InsertTable", false, true, false, false},
    {"BrowserEditTableInsideATable", "edit_table", false, true, false, true},
    {"BrowserEditTableOutsideATable", "EditTable", false, false, false, false},
    {"BrowserRowsInsideATable", "Insert_Rows", false, true, false, true},
    {"BrowserColumnsOutsideATable", "delete_columns", false, false, false, false},
    {"BrowserBoldIsNotOffered", "Bold", false, false, false, false},
    {"BrowserUnknownKey", "frob", false, false, false, false},
};

class Enabled : public Commands, public ::testing::WithParamInterface<EnabledCase>
{
};

TEST_P(Enabled, AnswersForTheViewThatShowsAndChangesNothing)
{
    const EnabledCase& c = GetParam();
    caretInTable(c.inTable);
    // Fixes the document's own answer to no, so the browsing view's Paste row has a known outcome.
    surface->setAnswer(QStringLiteral("document.queryCommandEnabled(Paste)"), false);
    // Both branches act, because text left on the clipboard by an earlier test would turn the rows
    // without text round.
    if (c.clipboardText)
        QApplication::clipboard()->setText(QStringLiteral("text"));
    else
        QApplication::clipboard()->clear();
    if (c.raw)
        editor->ShowHTML(true);
    // Comes after the switch of view, so that only the question itself could set the flag.
    editor->setIsDirty(false);
    EXPECT_EQ(editor->ActionEnabled(QString::fromLatin1(c.key)), c.expected);
    // Asking is not doing: the host hears nothing, or each enabling check would look like a
    // command.
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_FALSE(editor->IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Commands, Enabled, ::testing::ValuesIn(kEnabledCases), testsupport::CaseName{});

// The failure ends inside ActionEnabled; had it come through, this call would break off the test
// instead of giving false.
TEST_F(Commands, AFailingQuestionAnswersNo)
{
    surface->setFailure(QStringLiteral("document.queryCommandEnabled"));
    EXPECT_FALSE(editor->ActionEnabled(QStringLiteral("paste")));
}

// ---------------------------------------------------------------------------------------------------------------

struct NavigateCase
{
    const char* name;
    const char* shown;   // the title box's text
    // Decides between equal titles only: with Same shown and s2 stored, next starts at the third
    // entry and reaches z; with nothing stored it starts at the first Same.
    const char* id;      // the stored item id, "" for none
    const char* key;     // next or previous
    const char* reached; // nullptr: no move
};

// Titles in list order: Alpha (a), Same (s1), Same (s2), Zeta (z).
const NavigateCase kNavigateCases[] = {
    {"NextMovesOn", "Alpha", "a", "next", "s1"},
    {"PreviousOnTheFirstStays", "alpha", "a", "Previous", "a"},
    {"NextOnTheLastStays", "Zeta", "z", "NEXT", "z"},
    {"EqualTitlesAreToldApartByTheStoredId", "Same", "s2", "next", "z"},
    {"WithoutAStoredIdTheFirstEqualTitleCounts", "Same", "", "previous", "a"},
    {"ATitleOutsideTheListGoesNowhere", "Other", "", "next", nullptr},
};

class Navigate : public Commands, public ::testing::WithParamInterface<NavigateCase>
{
};

TEST_P(Navigate, PreviousAndNextWalkTheTitleList)
{
    const NavigateCase& c = GetParam();
    // Keeps the entries in the order loaded, which the expected neighbours rely on.
    editor->setSorted(false);
    editor->LoadTitles({{QStringLiteral("a"), QStringLiteral("Alpha")},
                        {QStringLiteral("s1"), QStringLiteral("Same")},
                        {QStringLiteral("s2"), QStringLiteral("Same")},
                        {QStringLiteral("z"), QStringLiteral("Zeta")}});
    editor->setTitle(QString::fromLatin1(c.shown));
    // Stores the id after the title is set, so the id belongs to the title shown.
    editor->Execute(QStringLiteral("ID"), {QString::fromLatin1(c.id)});
    QStringList moves;
    QObject::connect(
        editor.get(), &EditText::SelectedItemChange, [&](const QVariant& key) { moves << key.toString(); });
    editor->DoAction(QString::fromLatin1(c.key));
    // At either end the signal is still raised with the same key: previous on Alpha gives one move
    // to a. A title that is not in the list gives no signal.
    EXPECT_EQ(moves, c.reached ? QStringList{QString::fromLatin1(c.reached)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Commands, Navigate, ::testing::ValuesIn(kNavigateCases), testsupport::CaseName{});

// The text is read inside the slot, as a host saving the old item would do. The edited source must
// therefore be back in the editor before the move is announced, or the edit would be lost.
TEST_F(Commands, NextFromTheRawViewLoadsItsTextFirst)
{
    editor->LoadTitles({{QStringLiteral("a"), QStringLiteral("Alpha")}, {QStringLiteral("b"), QStringLiteral("Beta")}});
    editor->setTitle(QStringLiteral("Alpha"));
    editor->DoAction(QStringLiteral("html"));
    editor->rawHtmlBox()->setPlainText(QStringLiteral("<P>edited</P>"));
    QStringList moves;
    QObject::connect(editor.get(), &EditText::SelectedItemChange, [&](const QVariant& key) {
        moves << key.toString() + u' ' + editor->Text();
    });
    editor->DoAction(QStringLiteral("next"));
    EXPECT_FALSE(editor->rawViewShown());
    EXPECT_EQ(moves, QStringList{QStringLiteral("b <P>edited</P>")});
}

TEST_F(Commands, TheTitleListIsSortedByTheToolBarUnlessTold)
{
    editor->LoadTitles({{QStringLiteral("z"), QStringLiteral("zeta")}, {QStringLiteral("a"), QStringLiteral("Alpha")}});
    // A reference to the live collection, so it also shows the titles of the second load below.
    const auto& entries = mainBar().item(QStringLiteral("Title")).subItems();
    ASSERT_EQ(entries.count(), 2);
    // The collection counts from 1: item(1) is Alpha, although zeta was loaded first.
    EXPECT_EQ(entries.item(1)->key(), u"a");
    EXPECT_EQ(entries.item(2)->caption(), u"zeta");
    editor->setSorted(false);
    editor->LoadTitles({{QStringLiteral("z"), QStringLiteral("zeta")}, {QStringLiteral("a"), QStringLiteral("Alpha")}});
    // With sorting off the order given stands, so zeta comes first.
    EXPECT_EQ(entries.item(1)->key(), u"z");
}

// ---------------------------------------------------------------------------------------------------------------

struct KeyCase
{
    const char* name;
    int keyCode;
    bool shift;
    const char* surface; // the command run, "" for none
    // True when the editor sets the event's key code to 0, which keeps the surface from handling
    // the key as well.
    bool dropped;
    // Whether the surface takes the focus back when it loses it right after this key.
    bool keepsFocus;
    bool changesText; // marks the text changed
};

// Tab and the arrows would otherwise move the focus to another widget, so they hold it. Arrows
// only move the caret and leave the text unchanged; a letter marks it changed without any command.
const KeyCase kKeyCases[] = {
    {"TabIndents", 9, false, "Indent", true, true, true},
    {"ShiftTabOutdents", 9, true, "Outdent", true, true, true},
    {"DownArrowKeepsTheFocus", 40, false, "", false, true, false},
    {"UpArrowKeepsTheFocus", 38, false, "", false, true, false},
    {"ALetterLetsTheFocusGo", 65, false, "", false, false, true},
};

class Keys : public Commands, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(Keys, TabIndentsAndTheFocusStaysInTheSurface)
{
    const KeyCase& c = GetParam();
    platform::htmledit::EditEvent event;
    event.keyCode = c.keyCode;
    event.shiftKey = c.shift;
    // The slot works on this same event object, so what it does to the key code can be read
    // afterwards.
    emit surface->keyDown(event);
    EXPECT_EQ(editor->IsDirty(), c.changesText);
    const QString command = QString::fromLatin1(c.surface);
    EXPECT_EQ(surfaceCommands(),
              command.isEmpty() ? QStringList() : QStringList{u"document.execCommand(" + command + u",false,)"});
    // Tab is turned into Indent and must not act a second time; arrows and letters keep their code
    // and go on to the surface.
    EXPECT_EQ(event.keyCode == 0, c.dropped);
    EXPECT_TRUE(clicks.isEmpty()) << "no command is heard";
    // Losing the focus: kept, the surface takes it back; let go, the clipboard buttons go off.
    mainBar().item(QStringLiteral("Cut")).setEnabled(true);
    emit surface->focusOut();
    // Cut was switched on just before: after Tab it stays on because the focus is held, after a
    // letter it goes off.
    EXPECT_EQ(mainBar().item(QStringLiteral("Cut")).isEnabled(), c.keepsFocus);
}

INSTANTIATE_TEST_SUITE_P(Commands, Keys, ::testing::ValuesIn(kKeyCases), testsupport::CaseName{});

} // namespace
