/*
 * Shows the name and e-mail address of one member element in two boxes and writes them back on OK.
 * setMemberXML() has to come first: it keeps the element and fills the boxes. ok() then writes
 * into that same element, so the opener finds the result in the element it passed. Cancel, Esc and
 * closing from the frame leave the element untouched, which is how the team dialog recognises a
 * new member that was given up.
 */
#include "WXN8_App/Collaborate/frmMember.h"

#include "WXN8_App/Collaborate/CollaborateTexts.h"
#include "WXN8_App/Helper/AppCalls.h"

#include "common/widgets/Divider.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App::Collaborate {

namespace {

// Finds the first child element of that name; the null node for a missing one is what makes ok()
// create it.
XmlNode child(const XmlNode& element, const QString& name)
{
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node;
    }
    return {};
}

} // namespace

frmMember::frmMember(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmMember"_s);
    setWindowTitle(collaborateText(u"caption"_s, u"member"_s));
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"txtName"_s);
    m_email = new QLineEdit(this);
    m_email->setObjectName(u"txtEmail"_s);
    auto* nameLabel = new QLabel(collaborateText(u"name"_s, u"member"_s), this);
    nameLabel->setObjectName(u"lblName"_s);
    nameLabel->setBuddy(m_name);
    auto* emailLabel = new QLabel(collaborateText(u"email"_s, u"member"_s), this);
    emailLabel->setObjectName(u"lblEmail"_s);
    emailLabel->setBuddy(m_email);
    auto* form = new QFormLayout;
    form->addRow(nameLabel, m_name);
    form->addRow(emailLabel, m_email);
    auto* okButton = new QPushButton(collaborateText(u"ok"_s, u"member"_s), this);
    okButton->setObjectName(u"cmdOK"_s);
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(collaborateText(u"cancel"_s, u"member"_s), this);
    cancelButton->setObjectName(u"cmdCancel"_s);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
    connect(okButton, &QPushButton::clicked, this, &frmMember::ok);
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.ModifyMember.Cancel"_s);
        // Goes past the override, which would log a Close as well.
        QDialog::reject();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new common::Divider(this));
    layout->addWidget(buttons);
    resize(340, sizeHint().height());
}

void frmMember::setMemberXML(const XmlNode& member)
{
    m_member = member;
    const XmlNode name = child(member, u"name"_s);
    const XmlNode email = child(member, u"email"_s);
    // A new member has no children yet, so its boxes start empty.
    m_name->setText(name.isNull() ? QString() : name.text());
    m_email->setText(email.isNull() ? QString() : email.text());
}

// Blank boxes are written too, so after OK both children exist whatever was typed.
// frmCollaborateTeam::add() depends on this when it looks for `email`.
void frmMember::ok()
{
    AppCalls::log(u"Collaborate.ModifyMember.OK"_s);
    // A new member gets its e-mail first and its name second.
    for (const auto& [name, box] : {std::pair{u"email"_s, m_email}, std::pair{u"name"_s, m_name}}) {
        XmlNode element = child(m_member, name);
        // An existing child is overwritten where it stands, so editing keeps the order of the
        // children and creates no second `email` or `name`.
        if (element.isNull())
            element = m_member.appendChild(m_member.ownerDocument().createElement(name));
        element.setText(box->text());
    }
    accept();
}

void frmMember::reject()
{
    // Closed from the frame (or Esc): it counts as Cancel.
    // Closed from the frame or with Esc; the buttons do not come here.
    AppCalls::log(u"Collaborate.ModifyMember.Close"_s);
    QDialog::reject();
}

} // namespace WXN8_App::Collaborate
