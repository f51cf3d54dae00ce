#pragma once

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

/** How the range dialog takes its value: names picked from the list, or typed text (a formula, say). */
enum RangeEntryEnum : qint32 { RangeEntrySelect = 1, RangeEntryEdit = 2 };

/**
 * Edits one range-valued property of a definition: range names picked from the list of the workbook's names
 * (those holding a prefix), or text typed. The owner reads Value on "save".
 */
class frmBuilderRange : public QDialog
{
    Q_OBJECT

public:
    explicit frmBuilderRange(QWidget* parent = nullptr);
    ~frmBuilderRange() override;

    /** Second filter of the listed names, set before Init. */
    QString RangePrefix2;

    void Init(platform::sheet::View* bookView, const QString& prefix, const QVariant& value, qint32 mode);
    /** The picked names joined by "," (the current entry alone when one is picked), or the typed text. */
    QVariant Value() const;
    /** Lists the names again and puts the value into the text box. */
    void setValue(const QVariant& value);
    qint32 Mode() const { return m_mode; }
    void setMode(qint32 mode);
    QString RangePrefix() const { return m_prefix; }
    void setRangePrefix(const QString& prefix) { m_prefix = prefix; }

    QListWidget* list() const { return m_list; }
    QPlainTextEdit* textBox() const { return m_text; }
    QRadioButton* selectOption() const { return m_select; }
    QRadioButton* editOption() const { return m_edit; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    /** "save" only, just before the dialog closes. */
    void ButtonClicked(const QString& tag, bool& cancel);

private:
    void LoadRangeNames();

    platform::sheet::View* m_book = nullptr;
    QString m_prefix;
    qint32 m_mode = RangeEntrySelect;
    QRadioButton* m_select = nullptr;
    QListWidget* m_list = nullptr;
    QRadioButton* m_edit = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace WXN8_Workbook
