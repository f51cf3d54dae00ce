#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_Outline {
class Outline;
class SuperOutline;
} // namespace WXN8_Outline

namespace WXN8_App::Navigator {

/** The inner tree's members by name. An `Item` left out means the selected entry. */
class InnerOutlineMembers : public QObject
{
    Q_OBJECT

public:
    InnerOutlineMembers(WXN8_Outline::Outline* outline, QObject* parent);

    Q_INVOKABLE QString SelectedItem() const;
    Q_INVOKABLE qint32 ItemType(const QVariant& Item = QVariant()) const;
    Q_INVOKABLE QString GetTitle(const QVariant& Item = QVariant()) const;
    Q_INVOKABLE bool IsItemGroup(const QVariant& Item = QVariant()) const;
    Q_INVOKABLE void MoveLeft(const QVariant& Item = QVariant());
    Q_INVOKABLE void MoveRight(const QVariant& Item = QVariant());
    Q_INVOKABLE void MoveUp(const QVariant& Item = QVariant());
    Q_INVOKABLE void MoveDown(const QVariant& Item = QVariant());

private:
    QPointer<WXN8_Outline::Outline> m_outline;
};

/**
 * The plan outline control's members by name, for the callers that reach it late-bound through the outline page's
 * `Outline` (the menu bar, template scripts).
 */
class OutlineMembers : public QObject
{
    Q_OBJECT

public:
    OutlineMembers(WXN8_Outline::SuperOutline* outline, QObject* parent);

    Q_INVOKABLE QObject* Outline() const;
    Q_INVOKABLE QString SelectedItem() const;
    Q_INVOKABLE QString GetTitle() const;
    Q_INVOKABLE void SelectItem(const QString& ID);
    Q_INVOKABLE bool IsAvailable(const QString& ID) const;
    Q_INVOKABLE bool ActionAvailable(const QString& Key) const;
    Q_INVOKABLE void InsertNode(qint32 NodeType);
    Q_INVOKABLE void RemoveItem();
    Q_INVOKABLE void Rename();
    Q_INVOKABLE bool CanPrint() const;
    Q_INVOKABLE bool CanRemove() const;
    Q_INVOKABLE bool CanRename() const;
    Q_INVOKABLE bool CanShowProperties() const;
    Q_INVOKABLE bool CanInsert(qint32 NodeType) const;
    Q_INVOKABLE bool CanMoveUp() const;
    Q_INVOKABLE bool CanMoveDown() const;
    Q_INVOKABLE bool CanMoveLeft() const;
    Q_INVOKABLE bool CanMoveRight() const;

    WXN8_Outline::SuperOutline* control() const { return m_outline; }

private:
    WXN8_Outline::SuperOutline* m_outline;
    InnerOutlineMembers* m_inner;
};

} // namespace WXN8_App::Navigator
