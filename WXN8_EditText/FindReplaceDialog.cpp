/*
 * Searches the body of an edit document for a text, selects what it finds and replaces it on
 * request, topic after topic unless limited to the current one. Init has to supply the document
 * and reset the state before a search. The find and replace buttons share searchStep, which keeps
 * its place between clicks in m_range. unload and closeEvent set m_stop and m_finished, which end
 * a search that is still running.
 */
#include "WXN8_EditText/FindReplaceDialog.h"
#include "WXN8_EditText/Helpers.h"

#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <exception>

namespace WXN8_EditText {

namespace {

// Handed to findText as the search distance, large enough not to cut the search off before the end
// of the text.
constexpr int kFindReplaceDialogWholeText = 1073741823;

} // namespace

// The widgets are children of the dialog and are deleted with it. They sit at fixed coordinates
// without a layout, which is why Init has to move and hide them by hand for the plain find mode.
FindReplaceDialog::FindReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find and Replace"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(388, 154);
    m_findLabel = new QLabel(QStringLiteral("Find what:"), this);
    m_findLabel->setGeometry(8, 14, 83, 21);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("Text1"));
    m_find->setGeometry(96, 12, 173, 23);
    m_findLabel->setBuddy(m_find);
    m_replaceLabel = new QLabel(QStringLiteral("Replace with:"), this);
    m_replaceLabel->setGeometry(8, 46, 83, 21);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("Text2"));
    m_replace->setGeometry(96, 44, 173, 23);
    m_replaceLabel->setBuddy(m_replace);
    m_currentOnly = new QCheckBox(QStringLiteral("Current &topic text only"), this);
    m_currentOnly->setObjectName(QStringLiteral("Check1"));
    m_currentOnly->setGeometry(96, 78, 180, 21);
    m_matchCase = new QCheckBox(QStringLiteral("Matc&h case"), this);
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    m_matchCase->setGeometry(96, 100, 180, 21);
    m_wholeWords = new QCheckBox(QStringLiteral("Find whole words onl&y"), this);
    m_wholeWords->setObjectName(QStringLiteral("chkWholeWords"));
    m_wholeWords->setGeometry(96, 122, 180, 21);
    m_findNext = new QPushButton(QStringLiteral("&Find Next"), this);
    m_findNext->setObjectName(QStringLiteral("Command1"));
    m_findNext->setGeometry(288, 12, 87, 23);
    m_findNext->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_cancel->setGeometry(288, 44, 87, 23);
    m_replaceOne = new QPushButton(QStringLiteral("Replace"), this);
    m_replaceOne->setObjectName(QStringLiteral("Command3"));
    m_replaceOne->setGeometry(288, 84, 87, 23);
    m_replaceAll = new QPushButton(QStringLiteral("Replace All"), this);
    m_replaceAll->setObjectName(QStringLiteral("Command4"));
    m_replaceAll->setGeometry(288, 116, 87, 23);

    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(m_cancel, &QPushButton::clicked, this, &FindReplaceDialog::unload);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindReplaceDialog::replaceOne);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
}

FindReplaceDialog::~FindReplaceDialog() = default;

// Prepares the dialog for one search session. Clearing m_finished is what lets searchStep work
// again after an earlier session ended, and m_firstSearch makes it start at the top of the body.
// The find layout is not turned back here, so a dialog set up for finding is not to be reused for
// replacing.
void FindReplaceDialog::Init(bool bReplace,
                             std::shared_ptr<platform::htmledit::EditDocument> document,
                             const QString& findWhat)
{
    m_replaceMode = bReplace;
    m_firstSearch = true;
    m_stop = false;
    m_finished = false;
    m_replacingAll = false;
    m_find->setText(findWhat.trimmed());
    m_document = std::move(document);
    emit FindReplaceInit();
    if (!bReplace) {
        setWindowTitle(QStringLiteral("Find"));
        // The hidden m_currentOnly still counts: left unchecked, it makes a plain search go on
        // through the other topics.
        for (QWidget* widget : {static_cast<QWidget*>(m_replaceLabel),
                                static_cast<QWidget*>(m_replace),
                                static_cast<QWidget*>(m_replaceOne),
                                static_cast<QWidget*>(m_replaceAll),
                                static_cast<QWidget*>(m_currentOnly)})
            widget->hide();
        // The search options move up into the shorter dialog.
        m_matchCase->move(96, 44);
        m_wholeWords->move(96, 66);
        setFixedSize(388, 96);
    }
}

int FindReplaceDialog::flags() const
{
    return (m_wholeWords->isChecked() ? platform::htmledit::TextRange::FindWholeWord : 0) |
           (m_matchCase->isChecked() ? platform::htmledit::TextRange::FindMatchCase : 0);
}

QString FindReplaceDialog::replacementOf(const QString& found) const
{
    // A search that ignores letter case keeps the case pattern of what it found: "Posts" becomes "Poles".
    return m_matchCase->isChecked() ? m_replace->text() : InCasePatternOf(found, m_replace->text());
}

// A function set in m_message takes the place of the modal message box.
void FindReplaceDialog::message(const QString& title, const QString& text)
{
    if (m_message)
        m_message(title, text);
    else
        QMessageBox::information(this, title, text);
}

void FindReplaceDialog::findNext()
{
    if (m_find->text().isEmpty()) {
        message(QStringLiteral("Find error"), QStringLiteral("You need to enter a word to find."));
        return;
    }
    try {
        searchStep();
    } catch (const std::exception&) {
    }
}

// Replaces the match found before and goes on to the next one. Before a first search, and after
// the search has ended, m_range is null and nothing happens.
void FindReplaceDialog::replaceOne()
{
    try {
        if (!m_range)
            return;
        m_range->setText(replacementOf(m_range->text()));
        emit MakeDirty();
        searchStep();
    } catch (const std::exception&) {
    }
}

// Runs the search with m_replacingAll set, which makes searchStep loop instead of stopping at a
// match. The dialog closes afterwards in any case, also after an error or with an empty search
// text.
void FindReplaceDialog::replaceAll()
{
    m_replacingAll = true;
    try {
        if (!m_find->text().isEmpty())
            searchStep();
    } catch (const std::exception&) {
    }
    unload();
}

// Continues from m_range, or from the top of the body if there is none, until it has a match to
// show or the search ends. Moving on by a word first keeps the present match from being found
// again.
void FindReplaceDialog::searchStep()
{
    if (!m_document)
        return;
    const bool allItems = !m_currentOnly->isChecked();
    bool moved = true;
    if (m_firstSearch || !m_range) {
        m_range = m_document->bodyRange();
        m_range->collapse(true);
        m_firstSearch = false;
    } else {
        moved = m_range->move(QStringLiteral("word"), 1) != 0;
        // A match that ends the text is not found again.
        if (!moved)
            m_range->collapse(false);
    }
    const QString findText = m_find->text();
    for (;;) {
        // Tested before m_range is used, because unload may have reset it while events were being
        // processed. In a search limited to the current topic, a range that cannot move on ends
        // here without a message, and the next click starts at the top again.
        if (m_finished || (!moved && !allItems)) {
            m_range.reset();
            return;
        }
        if (m_stop) {
            unload();
            return;
        }
        if (m_range->findText(findText, kFindReplaceDialogWholeText, flags())) {
            m_range->select();
            m_range->scrollIntoView(true);
            if (!m_replacingAll)
                return;
            // The range ends up collapsed after the replacement, so a replacement holding the text is not found.
            m_range->setText(replacementOf(m_range->text()));
            emit MakeDirty();
            // Lets clicks through during a long run, so that Cancel or closing the dialog can set
            // the flags tested at the head of the loop.
            QCoreApplication::processEvents();
            continue;
        }
        if (allItems) {
            // The handler answers through this variable, so it has to run directly within the
            // emit. It must load the next topic into the same document, whose body is searched
            // next, or set the variable to true when no topic is left. A false answer does not
            // undo an m_finished set in the meantime.
            bool finished = m_finished;
            emit FindReplaceMoveNext(finished);
            m_finished = m_finished || finished;
            m_range = m_document->bodyRange();
            m_range->collapse(true);
            if (m_finished) {
                message(QStringLiteral("Find"), QStringLiteral("Finished searching."));
                unload();
                return;
            }
            QCoreApplication::processEvents();
            continue;
        }
        if (!m_replacingAll)
            message(QStringLiteral("Find"), QStringLiteral("Finished searching."));
        unload();
        return;
    }
}

// Ends the session for Cancel and for a finished search alike, so the result is Rejected in both
// cases and tells nothing about matches. A repeated call, as after replaceAll, does no more than
// set the same state again.
void FindReplaceDialog::unload()
{
    m_stop = true;
    m_finished = true;
    m_range.reset();
    done(QDialog::Rejected);
}

// Closing from the title bar does not pass through unload, so the flags are set here too.
// Otherwise a search loop that is processing events would go on behind the closed dialog.
void FindReplaceDialog::closeEvent(QCloseEvent* event)
{
    m_stop = true;
    m_finished = true;
    QDialog::closeEvent(event);
}

void FindReplaceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_replaceMode)
        m_find->setFocus();
}

} // namespace WXN8_EditText
