#pragma once

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QDialog>

class QListWidget;

namespace WXN8_App::Collaborate {

/**
 * The plan's team members with Add, Remove and Edit. It works on the `members` element it is given; the changes
 * reach the plan only when its opener stores that element after OK.
 */
class frmCollaborateTeam : public QDialog
{
    Q_OBJECT
public:
    explicit frmCollaborateTeam(QWidget* parent = nullptr);

    platform::xml::XmlNode Members() const { return m_members; }
    void setMembers(const platform::xml::XmlNode& members);
    /** True once the user confirmed with OK. */
    bool OK = false;

    QListWidget* list() const { return m_list; }
    /** The program's team dialog: the members element edited here, or nothing after Cancel. */
    static void install();

protected:
    void reject() override;

private:
    void fill();
    platform::xml::XmlNode memberAt(int row) const;
    void add();
    void edit();
    void remove();

    platform::xml::XmlNode m_members;
    QListWidget* m_list;
};

} // namespace WXN8_App::Collaborate
