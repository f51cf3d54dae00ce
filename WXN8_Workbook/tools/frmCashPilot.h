#pragma once

#include "common/widgets/ResXMLMessageItem.h"
#include "common/widgets/ResourceReceiver.h"
#include "platform/com/KeyedCollection.h"

#include <QtWidgets/QDialog>

#include <memory>

class QPushButton;

namespace WXN8_Workbook {

class CashPilot;

/**
 * The cash pilot's dialog: the pilot above Help, OK and Cancel. OK asks whether to apply the balances; Cancel and
 * the close box take the pilot's changes back unless the owner cancels that.
 */
class frmCashPilot : public QDialog, public common::ResourceReceiver
{
    Q_OBJECT

public:
    using Messages = com::KeyedCollection<std::shared_ptr<common::ResXMLMessageItem>>;

    explicit frmCashPilot(QWidget* parent = nullptr);
    ~frmCashPilot() override;

    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;

    CashPilot* CashPilot1() const { return m_pilot; }
    /** The buttons: 0 OK, 1 Cancel, 2 Help. */
    QPushButton* cmdButton(int index) const;
    QWidget* buttonStrip() const { return m_strip; }

signals:
    void ButtonClicked(const QString& tag, bool& cancel);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buttonClicked(int index);
    void cancelled();

    CashPilot* m_pilot = nullptr;
    QWidget* m_strip = nullptr;
    QList<QPushButton*> m_buttons;
    std::shared_ptr<Messages> m_messages;
    bool m_closing = false;
};

} // namespace WXN8_Workbook
