#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

/**
 * "Define Range": lists the workbook's range names (those that contain a prefix), shows what a chosen name refers
 * to and lets the user add, delete or confirm a name. The owner defines and deletes the names in answer to
 * ButtonClicked and tells the reference of a name through GetRefersTo.
 */
class frmDefineRange : public QDialog
{
    Q_OBJECT

public:
    explicit frmDefineRange(QWidget* parent = nullptr);
    ~frmDefineRange() override;

    /** Keeps the workbook view, shows `refersTo`, puts the prefix into the name box and lists the names. */
    void Init(platform::sheet::View* bookView, const QString& prefix, const QString& refersTo);
    QString RangeName() const;
    void setRangeName(const QString& name);
    QString RefersTo() const;
    void setRefersTo(const QString& reference);
    QString RangePrefix() const { return m_prefix; }
    void setRangePrefix(const QString& prefix) { m_prefix = prefix; }

    QListWidget* list() const { return m_list; }
    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* refersToBox() const { return m_refersTo; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QStringList entries() const;

signals:
    /** "add", "delete", "ok" or "cancel"; the dialog ignores `cancel`. */
    void ButtonClicked(const QString& tag, bool& cancel);
    /** Asks the owner for the reference of a name; an empty answer shows "Range not defined". */
    void GetRefersTo(const QString& rangeName, QString& refersTo);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillNameList(const QString& select);
    void chosen(const QString& name);
    void press(const QString& tag);

    platform::sheet::View* m_book = nullptr;
    QString m_prefix;
    QLineEdit* m_name = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_refersTo = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace WXN8_Workbook
