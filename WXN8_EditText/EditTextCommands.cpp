/*
 * Turns commands and keystrokes into edits on the surface, or on the raw HTML view while that is
 * shown. A command enters through DoAction or DispatchAction, is offered to the host through
 * ButtonClicked, which may cancel it, and then reaches runCommand, which opens a dialog or tool or
 * hands the key to surfaceCommand. The raw view has its own path in DispatchRawHTMLAction. Key
 * handlers mark the text changed in m_dirty and feed shortcuts back into DoAction. m_keepFocus
 * links a key going down to the focus loss that may follow it, and m_ready holds back tool bar
 * refreshes.
 */
#include "WXN8_EditText/EditText.h"

#include "WXN8_EditText/Spelling.h"
#include "WXN8_EditText/SymbolPicker.h"
#include "common/IgnoringErrors.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/EditEvent.h"
#include "platform/htmledit/EditSurface.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QPlainTextEdit>

#include <exception>

namespace WXN8_EditText {

using common::ignoringErrors;

using platform::commandbar::Item;

namespace {

// Looks at text alone: a clipboard holding just a picture gives false, and ActionEnabled then
// disables the special, filtered and plain text pastes.
bool clipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

// The comparison is exact and case-sensitive, so callers pass a key already in lower case. An
// empty string in the list matches an empty key.
bool oneOf(const QString& key, std::initializer_list<const char16_t*> keys)
{
    for (const char16_t* k : keys)
        if (key == QStringView(k))
            return true;
    return false;
}

constexpr int kTabKey = 9;
constexpr int kUpKey = 38;
constexpr int kDownKey = 40;

/** Whether a key may change the text: not a modifier going down, a move of the caret, a function key, Escape, nor
 *  copy or select all (the Ctrl of Ctrl+O is a key of its own). */
bool mayChangeText(const platform::htmledit::EditEvent& event)
{
    const int code = event.keyCode;
    // Shift, Ctrl, Alt, Pause and Caps Lock; Page Up to the arrows; the function keys.
    constexpr int kShift = 16, kCapsLock = 20, kEscape = 27, kPageUp = 33, kF1 = 112, kF24 = 135;
    if ((code >= kShift && code <= kCapsLock) || code == kEscape || (code >= kPageUp && code <= kDownKey) ||
        (code >= kF1 && code <= kF24))
        return false;
    // Ctrl+C and Ctrl+A are ruled out with Ctrl alone; adding Shift or Alt makes them count as a
    // possible change. Ctrl+V gives true, as does a plain letter.
    return !(event.ctrlKey && !event.altKey && !event.shiftKey && (code == 'C' || code == 'A'));
}

} // namespace

// Needs m_surface to be set already. Each slot is tied to this editor, so Qt drops the connections
// when either side is destroyed.
void EditText::connectSurface()
{
    using platform::htmledit::EditSurface;
    connect(m_surface, &EditSurface::keyDown, this, &EditText::onKeyDown);
    connect(m_surface, &EditSurface::contextMenu, this, &EditText::showContextMenu);
    // The first report sets m_selectionChanged, which retires the mouse and select fallback below.
    // The flag is set even before m_ready, while the refresh waits for it.
    connect(m_surface, &EditSurface::selectionChange, this, [this] {
        m_selectionChanged = true;
        if (m_ready)
            RefreshToolbars();
    });
    // Until the surface reports selection changes, mouse and selection events keep the tool bars in step.
    const auto refreshUntilSelectionEvents = [this] {
        if (m_ready && !m_selectionChanged)
            RefreshToolbars();
    };
    connect(m_surface, &EditSurface::mouseUp, this, refreshUntilSelectionEvents);
    connect(m_surface, &EditSurface::select, this, refreshUntilSelectionEvents);
    // onKeyDown sets m_keepFocus for the arrows and Tab. It is cleared before focus is taken back,
    // so it undoes one focus loss and the next one goes through and disables the clipboard
    // buttons.
    connect(m_surface, &EditSurface::focusOut, this, [this] {
        if (m_keepFocus) {
            m_keepFocus = false;
            m_surface->setFocus();
        } else {
            EnableClipboardButtons(false);
        }
    });
}

void EditText::showEvent(QShowEvent* event)
{
    // The pending page is tested at every show, ahead of the m_shownOnce guard, so a later show
    // can bind one too. The queued call is made for what get() does, not for its result, and Qt
    // discards it if the editor is destroyed first.
    QWidget::showEvent(event);
    // A shown editor takes typing: its page is bound once the showing is done.
    if (m_pagePending)
        QMetaObject::invokeMethod(this, [this] { m_document.get(); }, Qt::QueuedConnection);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    EnableClipboardButtons(false);
}

// Passes no parent item, and that matters: runCommand hands paste and the plain surface commands
// on only when the parent is null.
void EditText::DoAction(const QString& key, const QVariant& value)
{
    DispatchAction(key, nullptr, value);
}

// The raw view is tested first because its path emits ButtonClicked itself; the host thus hears of
// a command once. While m_refreshing is set, a command for the formatted view is dropped before
// the host hears of it.
void EditText::DispatchAction(const QString& key, const Item* parent, const QVariant& value)
{
    if (rawViewShown()) {
        DispatchRawHTMLAction(key);
        return;
    }
    if (m_refreshing)
        return;
    // Goes out by reference, so a directly connected handler can veto the command before it has
    // changed anything.
    bool cancel = false;
    emit ButtonClicked(key, cancel);
    if (cancel)
        return;
    // A failing command ends here, silently and without a refresh; what it did so far stays.
    try {
        runCommand(key, parent, value);
    } catch (const std::exception&) {
        return;
    }
    RefreshToolbars();
}

// Matches the key in lower case but passes it on in its own spelling. Where a branch sets m_dirty,
// it does so before its call, so a command that throws halfway still leaves the text marked
// changed.
void EditText::runCommand(const QString& key, const Item* parent, const QVariant& value)
{
    const QString lower = key.toLower();
    // These keys run no command here; they mark the text changed, and DispatchAction then
    // refreshes the tool bars.
    if (oneOf(lower, {u"", u"fontname", u"fontsize"})) {
        m_dirty = true;
    } else if (lower == u"html") {
        toggleRawView();
    } else if (lower == u"insertimage") {
        m_dirty = true;
        InsertEmbeddedImage();
    } else if (lower == u"ptags" || lower == u"properties") {
        // The host acts on the click.
    } else if (lower == u"symbol") {
        m_dirty = true;
        showSymbols();
    } else if (lower == u"forecolor") {
        m_dirty = true;
        ChooseForeColor();
    } else if (lower == u"spellcheck") {
        // A correction marks the text changed; a check that corrects nothing leaves it as it was.
        // The check says it is complete when it ran, to its end or until the user cancelled it; not when it had
        // no dictionary to check with.
        if (SpellCheck(false) || (m_spell && m_spell->isReady()))
            showMessage(QStringLiteral("Spellcheck"), QStringLiteral("The spelling check is complete"));
    } else if (lower == u"thesaurus") {
        ThesaurusCheck();
    } else if (lower == u"inserttable") {
        // With the selection in a table, the insert command edits that table instead of nesting a
        // new one.
        if (IsSelectionInTable())
            ShowEditTableDialog();
        else
            ShowInsertTableDialog();
    } else if (oneOf(lower, {u"edittable", u"edit_table"})) {
        ShowEditTableDialog();
    } else if (oneOf(lower,
                     {u"insert_row",
                      u"insert_rows",
                      u"insert_column",
                      u"insert_columns",
                      u"delete_row",
                      u"delete_rows",
                      u"delete_column",
                      u"delete_columns"})) {
        InsertDeleteRowColumn(key);
    } else if (lower == u"next" || lower == u"previous") {
        NavigateTopic(lower == u"next" ? 1 : -1);
    } else if (lower == u"font") {
        ShowFontDialog();
    } else if (oneOf(lower, {u"paragraph", u"format_paragraph"})) {
        ShowParagraphDialog();
    } else if (lower == u"paradoublespace" || lower == u"parasinglespace") {
        SetBlockSpacing(lower == u"paradoublespace");
    } else if (lower == u"find" || lower == u"edit_find") {
        FindAndReplace(false);
    } else if (lower == u"replace" || lower == u"edit_replace") {
        FindAndReplace(true);
    } else if (lower == u"edit_pastespecial") {
        ShowPasteSpecial(false);
    } else if (lower == u"edit_pastefiltered") {
        PasteFiltered();
    } else if (lower == u"edit_pastetext") {
        PasteText();
    } else if (lower == u"paste") {
        m_dirty = true;
        bool pictures = false;
        // Under a parent item the key just marks the text changed. Otherwise Word HTML on the
        // clipboard goes to the paste special dialog and other content straight to the surface;
        // the pictures answer is not used in this branch.
        if (!parent) {
            if (ClipboardHasWordHTML(pictures))
                ShowPasteSpecial(true);
            else
                surfaceCommand(key);
        }
    } else if (lower == u"pasteoverride") {
        m_dirty = true;
        bool pictures = false;
        if (!parent) {
            // Called for its pictures answer alone, unlike the paste branch. The plain paste is
            // named outright, since surfaceCommand would not recognise "pasteoverride" as a
            // clipboard command.
            ClipboardHasWordHTML(pictures);
            if (pictures)
                PasteStripVML();
            else
                surfaceCommand(QStringLiteral("paste"));
        }
    } else if (lower == u"applystyle") {
        if (value.isValid() && !value.isNull())
            ApplyStyle(value);
    } else if (lower == u"modifystyles") {
        ModifyStyles();
    } else {
        // Keys not listed above, such as Bold or Undo, are taken to be surface commands.
        m_dirty = true;
        if (!parent)
            surfaceCommand(key);
    }
}

void EditText::surfaceCommand(const QString& key)
{
    // The throw is caught in DispatchAction, which then skips the refresh.
    if (!m_document)
        throw std::runtime_error("no document");
    // On a web surface the clipboard commands go through the surface's own calls instead of
    // execCommand. The cast gives null for other surfaces, and they take the common path below.
    if (auto* web = qobject_cast<platform::htmledit::WebEditSurface*>(m_surface)) {
        if (key.compare(u"paste", Qt::CaseInsensitive) == 0) {
            web->pasteClipboard();
            return;
        }
        if (key.compare(u"cut", Qt::CaseInsensitive) == 0 || key.compare(u"copy", Qt::CaseInsensitive) == 0) {
            web->clipboardCommand(key.compare(u"cut", Qt::CaseInsensitive) == 0);
            return;
        }
    }
    m_document->execCommand(key, false, QVariant());
}

// Serves the raw view in place of runCommand, working on the plain text box through its cursor. A
// key not listed does nothing.
void EditText::DispatchRawHTMLAction(const QString& key)
{
    m_dirty = true;
    bool cancel = false;
    emit ButtonClicked(key, cancel);
    if (cancel)
        return;
    const QString lower = key.toLower();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A copy of the box's cursor, but its edits go to the shared document, so the box shows them
    // without setTextCursor.
    QTextCursor cursor = m_raw->textCursor();
    if (lower == u"delete") {
        cursor.removeSelectedText();
    } else if (lower == u"cut") {
        // QTextCursor separates selected lines with U+2029, which other programs would not read as
        // a line break; "a", U+2029, "b" is put on the clipboard as "a\nb". The copy comes before
        // the removal because removing the text empties the selection.
        clipboard->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
        cursor.removeSelectedText();
    } else if (lower == u"copy") {
        clipboard->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    } else if (lower == u"paste") {
        cursor.insertText(clipboard->text());
    } else if (lower == u"html") {
        toggleRawView();
    } else if (lower == u"selectall") {
        m_raw->selectAll();
    } else if (lower == u"next" || lower == u"previous") {
        // Moving to another topic needs the formatted view, so the raw view is left first. If it
        // is still shown after the toggle, the topic stays.
        toggleRawView();
        if (!rawViewShown())
            NavigateTopic(lower == u"next" ? 1 : -1);
    }
}

// Answers for the view now shown. Keys not listed count as disabled, and so does a key whose query
// throws, so callers need no handling of their own.
bool EditText::ActionEnabled(const QString& key)
{
    const QString lower = key.toLower();
    try {
        if (rawViewShown()) {
            if (lower == u"paste")
                return clipboardHasText();
            return oneOf(lower, {u"cut", u"copy", u"selectall", u"delete"});
        }
        if (lower == u"paste")
            return m_document && m_document->queryCommandEnabled(key);
        if (oneOf(lower, {u"edit_pastespecial", u"edit_pastefiltered", u"edit_pastetext"}))
            return clipboardHasText();
        if (oneOf(lower,
                  {u"undo",
                   u"redo",
                   u"cut",
                   u"copy",
                   u"insertimage",
                   u"createlink",
                   u"insertunorderedlist",
                   u"insertorderedlist",
                   u"spellcheck",
                   u"thesaurus",
                   u"delete",
                   u"font",
                   u"symbol",
                   u"paragraph",
                   u"format_paragraph",
                   u"selectall",
                   u"style",
                   u"search",
                   u"find",
                   u"replace",
                   u"edit_find",
                   u"edit_replace",
                   u"applystyle",
                   u"modifystyles",
                   u"style_heading1",
                   u"style_heading2",
                   u"style_heading3",
                   u"style_normal",
                   u"style_modify"}))
            return true;
        // Inserting a table is offered outside tables and the row, column and edit commands inside
        // them, so the two groups are never enabled together.
        if (lower == u"inserttable")
            return !IsSelectionInTable();
        if (oneOf(lower,
                  {u"edittable",
                   u"edit_table",
                   u"insert_row",
                   u"insert_rows",
                   u"insert_column",
                   u"insert_columns",
                   u"delete_row",
                   u"delete_rows",
                   u"delete_column",
                   u"delete_columns"}))
            return IsSelectionInTable();
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Finds the current topic among the entries under the Title item and moves one step. At either end
// it stays put but still reports the topic: with three entries, the last current and direction 1,
// 2 + 1 < 3 fails and index 2 is taken again. If no entry matches, nothing is changed or emitted.
void EditText::NavigateTopic(int direction)
{
    const QString shown = m_mainBar->item(QStringLiteral("Title")).value().toString();
    const auto& entries = m_mainBar->item(QStringLiteral("Title")).subItems().items();
    for (qsizetype at = 0; at < entries.size(); ++at) {
        const Item* entry = entries[at].get();
        if (entry->caption().compare(shown, Qt::CaseInsensitive) != 0)
            continue;
        // Two topics may share a title, so a known current id must match the entry's key as well.
        // Without an id the first entry with the title wins.
        if (!m_currentId.isEmpty() && entry->key().compare(m_currentId, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype taken = at;
        if (direction < 0 && at > 0)
            taken = at - 1;
        else if (direction > 0 && at + 1 < entries.size())
            taken = at + 1;
        const QString key = entries[taken]->key();
        // Stays up just while the title is set by code, then returns to its former value, so a
        // load already under way keeps its mark.
        const bool wasLoading = m_loading;
        m_loading = true;
        m_mainBar->item(QStringLiteral("Title")).setValue(entries[taken]->caption());
        m_loading = wasLoading;
        emit SelectedItemChange(key);
        m_titleEdited = false;
        return;
    }
}

// Acts on "id" alone, matched in any case, and keeps its first argument for NavigateTopic. Other
// actions, or "id" without an argument, change nothing; the answer is an invalid QVariant either
// way.
QVariant EditText::Execute(const QString& action, const QVariantList& args)
{
    if (action.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0 && !args.isEmpty())
        m_currentId = args.first().toString();
    return QVariant();
}

// Tests the key for a text change first, since keys handled further on have their code set to 0 to
// mark them as used up.
void EditText::onKeyDown(platform::htmledit::EditEvent& event)
{
    if (mayChangeText(event))
        m_dirty = true;
    // The arrow keeps its code and so its normal effect; if it carries focus out of the surface,
    // the focusOut slot brings it back.
    if (event.keyCode == kDownKey || event.keyCode == kUpKey) {
        m_keepFocus = true;
        return;
    }
    if (event.keyCode == kTabKey && !event.ctrlKey && !event.altKey) {
        // In a table the key goes to the next (or the previous) cell; elsewhere it indents (or outdents).
        bool inTable = false;
        // A failed move leaves inTable false, so the key falls back to indenting. Shift+Tab asks
        // for the previous cell and otherwise outdents.
        ignoringErrors([&] { inTable = MoveToNeighbourCell(event.shiftKey); });
        if (!inTable)
            ignoringErrors([&] {
                m_document->execCommand(event.shiftKey ? QStringLiteral("Outdent") : QStringLiteral("Indent"));
            });
        event.keyCode = 0;
        m_keepFocus = true;
        return;
    }
    // Another key withdraws an earlier arrow's or Tab's claim on the focus, so leaving the surface
    // later works normally.
    m_keepFocus = false;
    if (!event.ctrlKey || event.altKey || event.shiftKey)
        return;
    // Shortcut keys run as commands so that hosts see them.
    static const QHash<int, QString> keys = {{'B', QStringLiteral("Bold")},
                                             {'I', QStringLiteral("Italic")},
                                             {'U', QStringLiteral("Underline")},
                                             {'K', QStringLiteral("CreateLink")}};
    // An unmapped key gives an empty string and is left to the surface. Ctrl+B gives "Bold", which
    // travels through DoAction and runCommand to execCommand.
    const QString key = keys.value(event.keyCode);
    if (key.isEmpty())
        return;
    event.keyCode = 0;
    DoAction(key);
}

// Watches the raw text box; events of other objects go straight to the base class.
bool EditText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_raw && event->type() == QEvent::FocusIn)
        EnableClipboardButtons(true);
    if (watched == m_raw && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        m_dirty = true;
        // Compares the whole modifier set, so Ctrl+Shift+C is no shortcut here and goes to the
        // text box.
        if (key->modifiers() == Qt::ControlModifier) {
            static const QHash<int, QString> commands = {{Qt::Key_A, QStringLiteral("selectall")},
                                                         {Qt::Key_C, QStringLiteral("copy")},
                                                         {Qt::Key_P, QStringLiteral("paste")},
                                                         {Qt::Key_X, QStringLiteral("cut")}};
            const QString command = commands.value(key->key());
            if (!command.isEmpty()) {
                DoAction(command);
                // Stops the text box from handling the same key, which would carry out a cut or
                // copy a second time.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the picker on first use and keeps it. It is shown without waiting, so the user can go on
// editing and pick several symbols; each goes where the selection stands at that moment.
void EditText::showSymbols()
{
    if (!m_symbols) {
        auto* picker = new SymbolPicker(this);
        connect(picker, &SymbolPicker::symbolChosen, this, [this](const QString& symbol) {
            m_dirty = true;
            ignoringErrors([&] {
                auto range = m_document->selectionRange();
                // Replaces whatever is selected. Collapsing to the end and selecting puts the
                // caret after the symbol, so the next one follows it.
                range->setText(symbol);
                range->collapse(false);
                range->select();
            });
        });
        m_symbols = picker;
    }
    m_symbols->show();
    m_symbols->raise();
}

// Routines that the formats, tables, paste, find and spelling bring; until then they say so.

} // namespace WXN8_EditText
