// Find and replace through the find dialog, across the host's items.
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/FindReplaceDialog.h"

#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"

namespace WXN8_EditText {

// Runs the dialog modally on the stack. The signals are connected before Init and the run, so none
// sent from either is missed; those for moving between items pass straight on to this editor's own
// signals.
void EditText::FindAndReplace(bool replace)
{
    if (!m_document)
        return;
    FindReplaceDialog dialog(window());
    dialog.setMessageHandler([this](const QString& title, const QString& text) { showMessage(title, text); });
    connect(&dialog, &FindReplaceDialog::FindReplaceInit, this, &EditText::FindReplaceInit);
    connect(&dialog, &FindReplaceDialog::FindReplaceMoveNext, this, &EditText::FindReplaceMoveNext);
    connect(&dialog, &FindReplaceDialog::MakeDirty, this, [this] { m_dirty = true; });
    QString word;
    try {
        // Seeds the search with the word at the selection's start. The range is never selected, so
        // the user's selection stays; on failure the dialog opens without a word.
        auto range = m_document->selectionRange();
        range->collapse(true);
        range->expand(QStringLiteral("word"));
        word = range->text();
    } catch (const std::exception&) {
    }
    dialog.Init(replace, m_document, word);
    runDialog(&dialog);
}

} // namespace WXN8_EditText
