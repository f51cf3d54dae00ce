/*
 * Edits the `member` children of an XML element in place and shows them as a list. The list holds
 * display text only: row n stands for the nth `member` element, so changes to the XML are followed
 * by fill() to keep the two in step. Adding and editing hand one element to frmMember, which
 * writes into that same element. install() registers the hook that runs the dialog on a given
 * element and returns the element only if the OK flag was set.
 */
#include "WXN8_App/Collaborate/frmCollaborateTeam.h"

#include "WXN8_App/Collaborate/CollaborateTexts.h"
#include "WXN8_App/Collaborate/frmMember.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/TeamDialog.h"

#include "common/widgets/Divider.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App::Collaborate {

namespace {

// Gives an empty string both for a missing child and for an empty one; hasChild() tells the two
// apart.
QString frmCollaborateTeamChildText(const XmlNode& element, const QString& name)
{
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node.text();
    }
    return QString();
}

// A member confirmed with blank boxes still has an `email` element, so this is true for it
// although its text is empty.
bool hasChild(const XmlNode& element, const QString& name)
{
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return true;
    }
    return false;
}

} // namespace

frmCollaborateTeam::frmCollaborateTeam(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmCollaborateTeam"_s);
    setWindowTitle(collaborateText(u"caption"_s, u"members"_s));
    m_list = new QListWidget(this);
    m_list->setObjectName(u"lstMembers"_s);
    auto button = [this](const char* name, const QString& id) {
        auto* b = new QPushButton(collaborateText(id, u"members"_s), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // then take the Enter key from OK.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* addButton = button("cmdAdd", u"add"_s);
    QPushButton* removeButton = button("cmdRemove", u"remove"_s);
    QPushButton* editButton = button("cmdEdit", u"edit"_s);
    QPushButton* okButton = button("cmdOK", u"ok"_s);
    okButton->setDefault(true);
    QPushButton* cancelButton = button("cmdCancel", u"cancel"_s);

    auto* grid = new QGridLayout;
    grid->addWidget(m_list, 0, 0, 4, 1);
    grid->addWidget(addButton, 0, 1);
    grid->addWidget(removeButton, 1, 1);
    grid->addWidget(editButton, 2, 1);
    grid->setRowStretch(3, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new common::Divider(this));
    layout->addLayout(bottom);
    resize(420, 260);

    connect(addButton, &QPushButton::clicked, this, &frmCollaborateTeam::add);
    connect(editButton, &QPushButton::clicked, this, &frmCollaborateTeam::edit);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &frmCollaborateTeam::edit);
    connect(removeButton, &QPushButton::clicked, this, &frmCollaborateTeam::remove);
    connect(okButton, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.ModifyMembers.OK"_s);
        // The hook in install() reads this flag after the run, not the dialog's result code.
        OK = true;
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.ModifyMembers.Cancel"_s);
        // Calls the base class directly, because the override would log a Close on top of the
        // Cancel.
        QDialog::reject();
    });
}

void frmCollaborateTeam::setMembers(const XmlNode& members)
{
    m_members = members;
    // Without this, fill() would carry the row selected for an earlier element over to the new
    // one.
    m_list->setCurrentRow(-1);
    fill();
}

// Counts `member` elements only, so text nodes or other elements between them do not shift the
// rows. With the children text, member, text, member, row 1 gives the second member. A row of -1
// or past the end gives a null node.
XmlNode frmCollaborateTeam::memberAt(int row) const
{
    int at = 0;
    for (XmlNode node = m_members.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.nodeName() != u"member"_s)
            continue;
        if (at++ == row)
            return node;
    }
    return {};
}

void frmCollaborateTeam::fill()
{
    // Has to be read before clear(), which drops the current row.
    const int selected = m_list->currentRow();
    m_list->clear();
    for (XmlNode node = m_members.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.nodeName() != u"member"_s)
            continue;
        QString entry = frmCollaborateTeamChildText(node, u"name"_s);
        const QString email = frmCollaborateTeamChildText(node, u"email"_s);
        if (!email.isEmpty())
            entry += u" ("_s + email + u')';
        m_list->addItem(entry);
    }
    if (m_list->count() == 0)
        return;
    // Removing the last of three rows leaves `selected` at 2 with a count of 2, so the new last
    // row, 1, is selected. With no earlier selection (-1) it is row 0.
    m_list->setCurrentRow(selected < 0 ? 0 : std::min(selected, m_list->count() - 1));
}

void frmCollaborateTeam::add()
{
    AppCalls::log(u"Collaborate.ModifyMembers.Add"_s);
    // Created by the document that owns the list, so that it can be appended there later. Until
    // then it hangs free, and a cancelled dialog leaves the list unchanged.
    XmlNode member = m_members.ownerDocument().createElement(u"member"_s);
    frmMember dialog(this);
    dialog.setMemberXML(member);
    runModal(dialog);
    // Only the member dialog's OK gives the new element its children.
    if (hasChild(member, u"email"_s)) {
        m_members.appendChild(member);
        fill();
    }
}

void frmCollaborateTeam::edit()
{
    AppCalls::log(u"Collaborate.ModifyMembers.Edit"_s);
    const XmlNode member = memberAt(m_list->currentRow());
    if (m_list->currentRow() < 0 || member.isNull())
        return;
    frmMember dialog(this);
    dialog.setMemberXML(member);
    runModal(dialog);
    // frmMember has changed the element itself, so only the display text has to be rebuilt.
    fill();
}

void frmCollaborateTeam::remove()
{
    AppCalls::log(u"Collaborate.ModifyMembers.Remove"_s);
    const XmlNode member = memberAt(m_list->currentRow());
    if (m_list->currentRow() < 0 || member.isNull())
        return;
    m_members.removeChild(member);
    fill();
}

void frmCollaborateTeam::reject()
{
    // Closed from the frame or with Esc; the buttons do not come here.
    AppCalls::log(u"Collaborate.ModifyMembers.Close"_s);
    QDialog::reject();
}

void frmCollaborateTeam::install()
{
    TeamDialog::setHook([](QWidget* owner, const XmlNode& members) -> std::optional<XmlNode> {
        frmCollaborateTeam dialog(owner);
        dialog.setMembers(members);
        runModal(dialog);
        // Cancel, Esc and closing from the frame all leave the flag false and so end here.
        if (!dialog.OK)
            return std::nullopt;
        return dialog.Members();
    });
}

} // namespace WXN8_App::Collaborate
