#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;

/**
 * Picks one name from a list or takes one typed: a range name to go to, a new table's worksheet, the planned table
 * or chart that gives a definition its group, a template's title; renames and deletes table templates. The mode
 * given to Init decides what the list holds; the owner reads GoToReference or the list in its ButtonClicked handler.
 */
class frmGoToRange : public QDialog
{
    Q_OBJECT

public:
    explicit frmGoToRange(QWidget* parent = nullptr);
    ~frmGoToRange() override;

    /** Set before Init for the modes that list definitions or templates. */
    QPointer<Builder> BuilderObject;

    /** Keeps the workbook view and the mode (compared exactly), fills the list and labels the window. */
    void Init(platform::sheet::View* bookView, const QString& mode);
    QString GoToReference() const;
    void setGoToReference(const QString& reference);
    QString mode() const { return m_mode; }

    QListWidget* list() const { return m_list; }
    QLabel* listLabel() const { return m_listLabel; }
    QLabel* boxLabel() const { return m_boxLabel; }
    QLineEdit* referenceBox() const { return m_reference; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* closeButton() const { return m_close; }
    /** The shown texts of the list, in list order. */
    QStringList entries() const;
    /** The 1-based position in its collection of a listed definition or template; 0 for other entries. */
    static int itemNumber(const QListWidgetItem* entry);
    /** The selected entry's item number; 0 without a selection. */
    int selectedNumber() const;

signals:
    /** "ok", "ok_newtemplate" or "cancel"; raised just before the dialog closes. */
    void ButtonClicked(const QString& tag, bool& cancel);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();
    void label();
    void addEntry(const QString& text, int number);
    void press(const QString& tag, int result);
    void deleteTemplate();
    void renameTemplate();

    platform::sheet::View* m_book = nullptr;
    QString m_mode;
    QLabel* m_listLabel = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_defaultPanel = nullptr;
    QLabel* m_boxLabel = nullptr;
    QLineEdit* m_reference = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_editPanel = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace WXN8_Workbook
