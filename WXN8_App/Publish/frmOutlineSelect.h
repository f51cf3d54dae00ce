#pragma once

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

class QPushButton;

namespace common {
class Divider;
}
namespace WXN8_Outline {
class Outline;
}

namespace WXN8_App::Publish {

/**
 * The item chooser: the open plan's outline with check boxes, in which the user ticks the items to print or export.
 * The caller sets the keys to tick first (SelectedItems), shows the window and, after OK, reads the keys ticked.
 */
class frmOutlineSelect : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QVariant SelectedItems READ SelectedItems WRITE setSelectedItems)
    Q_PROPERTY(bool OK READ OK)
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    Q_INVOKABLE explicit frmOutlineSelect(QWidget* parent = nullptr);
    ~frmOutlineSelect() override;

    /** Takes the texts, and the template's outline rules and the open plan from the application; builds the tree. */
    Q_INVOKABLE void Init(QObject* AppObject);
    /** A collection of outline keys: ticked when the window first shows; after OK, every key ticked. */
    QVariant SelectedItems() const { return m_selectedItems; }
    void setSelectedItems(const QVariant& items) { m_selectedItems = items; }
    /** True once the user pressed OK. */
    bool OK() const { return m_ok; }

    WXN8_Outline::Outline* outline() const { return m_outline; }
    QPushButton* selectAll() const { return m_selectAll; }
    QPushButton* unselectAll() const { return m_unselectAll; }
    QPushButton* expandAll() const { return m_expandAll; }
    QPushButton* collapseAll() const { return m_collapseAll; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pressOK();

    WXN8_Outline::Outline* m_outline = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_unselectAll = nullptr;
    QPushButton* m_expandAll = nullptr;
    QPushButton* m_collapseAll = nullptr;
    common::Divider* m_divider = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPointer<QObject> m_application;
    QVariant m_selectedItems;
    bool m_ok = false;
    bool m_activated = false;
};

} // namespace WXN8_App::Publish
