#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::htmledit {
class EditDocument;
class TextRange;
} // namespace platform::htmledit

namespace WXN8_EditText {

/**
 * The find-and-replace dialog over the editor's document. Searches run forward from the start of the text; at the
 * end of a text the host is asked, through FindReplaceMoveNext, to load the next item, until it reports that every
 * item has been searched. The dialog closes itself at the end of a search, after Replace All and on Cancel.
 */
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    using MessageHandler = std::function<void(const QString& title, const QString& text)>;

    explicit FindReplaceDialog(QWidget* parent = nullptr);
    ~FindReplaceDialog() override;

    /** Takes the document, fills the find box with `findWhat` trimmed, raises FindReplaceInit. */
    void Init(bool bReplace, std::shared_ptr<platform::htmledit::EditDocument> document, const QString& findWhat);
    void setMessageHandler(MessageHandler handler) { m_message = std::move(handler); }

    QLineEdit* findBox() const { return m_find; }
    QLineEdit* replaceBox() const { return m_replace; }
    QCheckBox* currentTextOnly() const { return m_currentOnly; }
    QCheckBox* matchCase() const { return m_matchCase; }
    QCheckBox* wholeWords() const { return m_wholeWords; }
    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* replaceButton() const { return m_replaceOne; }
    QPushButton* replaceAllButton() const { return m_replaceAll; }
    /** Whether the dialog ended its work (closed itself or was cancelled). */
    bool isUnloaded() const { return m_stop; }

signals:
    void FindReplaceInit();
    void FindReplaceMoveNext(bool& bFinished);
    void MakeDirty();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void findNext();
    void replaceOne();
    void replaceAll();
    void searchStep();
    void unload();
    int flags() const;
    /** What replaces the text found. */
    QString replacementOf(const QString& found) const;
    void message(const QString& title, const QString& text);

    QLabel* m_findLabel = nullptr;
    QLabel* m_replaceLabel = nullptr;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_currentOnly = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWords = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;

    std::shared_ptr<platform::htmledit::EditDocument> m_document;
    std::shared_ptr<platform::htmledit::TextRange> m_range;
    bool m_replaceMode = false;
    bool m_replacingAll = false;
    bool m_stop = false;
    bool m_finished = false;
    bool m_firstSearch = true;
    MessageHandler m_message;
};

} // namespace WXN8_EditText
