#pragma once

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace platform::htmledit {
class EditDocument;
class EditElement;
} // namespace platform::htmledit

namespace WXN8_EditText {

/**
 * The table dialog: the size and layout of a new table, written as markup at the caret, or of the table that holds
 * the selection, changed in place. OK checks every field first; a refused field is emptied and focused.
 */
class InsertTableDialog : public QDialog
{
    Q_OBJECT
public:
    using MessageHandler = std::function<void(const QString& title, const QString& text)>;

    explicit InsertTableDialog(QWidget* parent = nullptr);
    ~InsertTableDialog() override;

    void setTargetDocument(std::shared_ptr<platform::htmledit::EditDocument> document)
    {
        m_document = std::move(document);
    }
    /** With true, edits the outermost table that holds the selection; raises error 0x80040000 when there is none. */
    void Init(bool EditExistingTable);
    /** Applies the fields to the table being edited. */
    void UpdateExistingTable();
    /** The markup of a new table from the fields as they stand. */
    QString newTableMarkup() const;
    /** Checks the fields in order; false after the first refusal (shown, field emptied and focused). */
    bool validate();
    void DeserializeResources(const platform::xml::XmlNode& ResourceData);
    void setMessageHandler(MessageHandler handler) { m_message = std::move(handler); }

    /** The outermost table holding the selection of the document, or nullptr. */
    static std::shared_ptr<platform::htmledit::EditElement> selectedTable(platform::htmledit::EditDocument& document);

    QLineEdit* rows() const { return m_rows; }
    QLineEdit* cols() const { return m_cols; }
    QComboBox* alignment() const { return m_align; }
    QLineEdit* border() const { return m_border; }
    QLineEdit* cellPadding() const { return m_cellPadding; }
    QLineEdit* cellSpacing() const { return m_cellSpacing; }
    QLineEdit* width() const { return m_width; }
    QRadioButton* pixels() const { return m_pixels; }
    QRadioButton* percent() const { return m_percent; }
    /** Presses OK: checks, then inserts or changes the table and closes; a failure closes without a message. */
    void ok();

private:
    void widthUnitRule();
    void refuse(QLineEdit* field, const char* message);
    void placeCaretInNewTable(const QList<std::shared_ptr<platform::htmledit::EditElement>>& before);

    QLineEdit* m_rows = nullptr;
    QLineEdit* m_cols = nullptr;
    QComboBox* m_align = nullptr;
    QLineEdit* m_border = nullptr;
    QLineEdit* m_cellPadding = nullptr;
    QLineEdit* m_cellSpacing = nullptr;
    QLineEdit* m_width = nullptr;
    QRadioButton* m_pixels = nullptr;
    QRadioButton* m_percent = nullptr;
    std::shared_ptr<platform::htmledit::EditDocument> m_document;
    std::shared_ptr<platform::htmledit::EditElement> m_table;
    bool m_editing = false;
    MessageHandler m_message;
};

/** The number rules of the table dialog. */
namespace tablenumbers {
/** The number its longest leading decimal part gives (blanks before it skipped); 0 when there is none. */
double numberValue(const QString& text);
/** Whether the whole text, blanks around it allowed, is a number. */
bool readsAsNumber(const QString& text);
/** The nearest whole number, halves to the even one. */
qint64 whole(double value);
} // namespace tablenumbers

} // namespace WXN8_EditText
