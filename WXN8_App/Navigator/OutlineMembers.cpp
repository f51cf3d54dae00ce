/*
 * Passes calls made by name on to the plan outline control and its inner tree. Each method hands
 * its arguments on unchanged and returns the control's answer, so what a command does and when it
 * is allowed is decided there. The outer object creates the inner one and gives it out through
 * Outline. They hold their targets differently: the inner one notices when its tree is gone and
 * raises an error, while the outer one keeps a plain pointer and needs the control to outlive it.
 */
#include "WXN8_App/Navigator/OutlineMembers.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "platform/com/ComError.h"

namespace WXN8_App::Navigator {

namespace {

// The QPointer turns null when the tree is destroyed, so a call that comes too late ends in an
// error the caller can handle instead of reaching a deleted object.
WXN8_Outline::Outline& tree(const QPointer<WXN8_Outline::Outline>& outline)
{
    if (!outline)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *outline;
}

} // namespace

InnerOutlineMembers::InnerOutlineMembers(WXN8_Outline::Outline* outline, QObject* parent)
    : QObject(parent), m_outline(outline)
{
}

QString InnerOutlineMembers::SelectedItem() const
{
    return tree(m_outline).SelectedItem();
}
qint32 InnerOutlineMembers::ItemType(const QVariant& Item) const
{
    return tree(m_outline).ItemType(Item);
}
QString InnerOutlineMembers::GetTitle(const QVariant& Item) const
{
    return tree(m_outline).GetTitle(Item);
}
bool InnerOutlineMembers::IsItemGroup(const QVariant& Item) const
{
    return tree(m_outline).IsItemGroup(Item);
}
void InnerOutlineMembers::MoveLeft(const QVariant& Item)
{
    tree(m_outline).MoveLeft(Item);
}
void InnerOutlineMembers::MoveRight(const QVariant& Item)
{
    tree(m_outline).MoveRight(Item);
}
void InnerOutlineMembers::MoveUp(const QVariant& Item)
{
    tree(m_outline).MoveUp(Item);
}
void InnerOutlineMembers::MoveDown(const QVariant& Item)
{
    tree(m_outline).MoveDown(Item);
}

// The control must not be null and must already have its inner tree, since outline() is read once,
// here; a tree created later would not be noticed. As a child, m_inner is deleted together with
// this object.
OutlineMembers::OutlineMembers(WXN8_Outline::SuperOutline* outline, QObject* parent)
    : QObject(parent), m_outline(outline), m_inner(new InnerOutlineMembers(outline->outline(), this))
{
}

QObject* OutlineMembers::Outline() const
{
    return m_inner;
}
QString OutlineMembers::SelectedItem() const
{
    return m_outline->SelectedItem();
}
QString OutlineMembers::GetTitle() const
{
    return m_outline->GetTitle();
}
void OutlineMembers::SelectItem(const QString& ID)
{
    m_outline->SelectItem(ID);
}
bool OutlineMembers::IsAvailable(const QString& ID) const
{
    return m_outline->IsAvailable(ID);
}
bool OutlineMembers::ActionAvailable(const QString& Key) const
{
    return m_outline->ActionAvailable(Key);
}
void OutlineMembers::InsertNode(qint32 NodeType)
{
    m_outline->InsertNode(NodeType);
}
void OutlineMembers::RemoveItem()
{
    m_outline->RemoveItem();
}
void OutlineMembers::Rename()
{
    m_outline->Rename();
}
bool OutlineMembers::CanPrint() const
{
    return m_outline->CanPrint();
}
bool OutlineMembers::CanRemove() const
{
    return m_outline->CanRemove();
}
bool OutlineMembers::CanRename() const
{
    return m_outline->CanRename();
}
bool OutlineMembers::CanShowProperties() const
{
    return m_outline->CanShowProperties();
}
bool OutlineMembers::CanInsert(qint32 NodeType) const
{
    return m_outline->CanInsert(NodeType);
}
bool OutlineMembers::CanMoveUp() const
{
    return m_outline->CanMoveUp();
}
bool OutlineMembers::CanMoveDown() const
{
    return m_outline->CanMoveDown();
}
bool OutlineMembers::CanMoveLeft() const
{
    return m_outline->CanMoveLeft();
}
bool OutlineMembers::CanMoveRight() const
{
    return m_outline->CanMoveRight();
}

} // namespace WXN8_App::Navigator
