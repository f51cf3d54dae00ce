#pragma once

#include <QtWidgets/QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace WXN8_PlanData {
class OutlineNodeItem;
}

namespace WXN8_Outline {

/** Asks for a new item with a title, or one of the existing items offered, of one item type. */
class frmInsert : public QDialog
{
    Q_OBJECT
public:
    explicit frmInsert(QWidget* parent = nullptr);
    ~frmInsert() override;

    /** Enables or disables the "New Item" choice. */
    void setAddNew(bool allow);
    /** The existing items offered, in list order; set before Init. */
    void setAvailableItems(const QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>>& items);
    void Init(qint32 NodeType);
    void DisableHelp();

    bool OK() const { return m_ok; }
    bool IsNew() const { return m_isNew; }
    QString Title() const { return m_title; }
    QString Key() const { return m_key; }

    /** Accepts as the OK button does. */
    void accept() override;
    void reject() override;

private:
    void choose(int option);

    QLabel* m_image;
    QRadioButton* m_optNew;
    QLineEdit* m_txtTitle;
    QRadioButton* m_optExisting;
    QListWidget* m_lstExisting;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>> m_items;
    bool m_ok = false;
    bool m_isNew = false;
    QString m_title;
    QString m_key;
};

} // namespace WXN8_Outline
