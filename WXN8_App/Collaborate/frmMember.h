#pragma once

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QDialog>

class QLineEdit;

namespace WXN8_App::Collaborate {

/** One team member's name and e-mail address; OK writes both into the member element. */
class frmMember : public QDialog
{
    Q_OBJECT
public:
    explicit frmMember(QWidget* parent = nullptr);

    platform::xml::XmlNode MemberXML() const { return m_member; }
    /** Keeps the element and shows its texts. */
    void setMemberXML(const platform::xml::XmlNode& member);

    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* emailBox() const { return m_email; }

protected:
    void reject() override;

private:
    void ok();

    platform::xml::XmlNode m_member;
    QLineEdit* m_name;
    QLineEdit* m_email;
};

} // namespace WXN8_App::Collaborate
