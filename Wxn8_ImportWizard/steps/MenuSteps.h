#pragma once

#include "Wxn8_ImportWizard/UserSet.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace Wxn8_ImportWizard {

/** The entries of a list page and which of them are selected, as the store keeps them; updated while the page
 * lives, kept after it has gone. */
class ListSelection : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE qint32 ListCount() const { return qint32(m_entries.size()); }
    Q_INVOKABLE QString List(qint32 index) const { return m_entries.value(index); }
    Q_INVOKABLE bool Selected(qint32 index) const { return m_selected.value(index); }

    void take(const QListWidget& list);

private:
    QStringList m_entries;
    QList<bool> m_selected;
};

/** One entry picked from a drop-down list; its position goes to the store under UserSetID. */
class MenuDropdown : public QWidget
{
    Q_OBJECT
public:
    explicit MenuDropdown(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    void setUserSetID(UserSetEnum key) { m_key = key; }
    UserSetEnum UserSetID() const { return m_key; }
    QLabel* Instruction() const { return m_instruction; }
    QLabel* Footer() const { return m_footer; }
    QComboBox* Dropdown() const { return m_dropdown; }

protected:
    bool event(QEvent* event) override;

private:
    void layOut();

    std::shared_ptr<UserSet> m_store;
    UserSetEnum m_key = Useless;
    QLabel* m_instruction;
    QComboBox* m_dropdown;
    QLabel* m_footer;
    bool m_filling = false;
    int m_before = -1;
};

/** Any number of entries picked from a list; the store holds a ListSelection under UserSetID. */
class MenuListbox : public QWidget
{
    Q_OBJECT
public:
    explicit MenuListbox(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    void setUserSetID(UserSetEnum key) { m_key = key; }
    UserSetEnum UserSetID() const { return m_key; }
    QLabel* Instruction() const { return m_instruction; }
    QLabel* Footer() const { return m_footer; }
    QListWidget* Listbox() const { return m_list; }
    std::shared_ptr<ListSelection> selection() const { return m_selection; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void write();

    std::shared_ptr<UserSet> m_store;
    UserSetEnum m_key = Useless;
    QLabel* m_instruction;
    QListWidget* m_list;
    QLabel* m_footer;
    std::shared_ptr<ListSelection> m_selection;
};

/**
 * A user name and a password for a data source, written to the store under DEUsername and DEPassword at every
 * keystroke. The password is only ever held in memory: the box shows "*" for each character and nothing logs it.
 */
class Login : public QWidget
{
    Q_OBJECT
public:
    explicit Login(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    QLabel* Instruction() const { return m_instruction; }
    QLabel* Footer() const { return m_footer; }
    QLineEdit* Username() const { return m_user; }
    QLineEdit* Password() const { return m_password; }

protected:
    bool event(QEvent* event) override;

private:
    void layOut();

    std::shared_ptr<UserSet> m_store;
    QLabel* m_instruction;
    QLabel* m_userLabel;
    QLineEdit* m_user;
    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    QLabel* m_footer;
};

} // namespace Wxn8_ImportWizard
