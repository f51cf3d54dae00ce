#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_Template {

/** What the user may do with items of one outline node type. */
class ItemTypeRule : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(qint32 ItemType READ ItemType WRITE setItemType)
    Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)
    Q_PROPERTY(bool AllowDelete READ AllowDelete WRITE setAllowDelete)
    Q_PROPERTY(bool AllowMove READ AllowMove WRITE setAllowMove)
    Q_PROPERTY(bool PotentialParent READ PotentialParent WRITE setPotentialParent)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    explicit ItemTypeRule(QObject* parent = nullptr);

    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    qint32 ItemType() const { return m_itemType; }
    void setItemType(qint32 value) { m_itemType = value; }
    bool AllowAddNew() const { return m_allowAddNew; }
    void setAllowAddNew(bool value) { m_allowAddNew = value; }
    bool AllowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool value) { m_allowDelete = value; }
    bool AllowMove() const { return m_allowMove; }
    void setAllowMove(bool value) { m_allowMove = value; }
    bool PotentialParent() const { return m_potentialParent; }
    void setPotentialParent(bool value) { m_potentialParent = value; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool value) { m_enabled = value; }
    /** A new `type` element; raises 6 when ItemType does not fit in 16 bits. */
    platform::xml::XmlNode Serialize() const;
    /** Reads `name` and `id` (94 / 13 when missing or not a number), then each Boolean attribute present. */
    void Deserialize(const platform::xml::XmlNode& Value);

private:
    QString m_name;
    qint32 m_itemType = 0;
    bool m_allowAddNew = true;
    bool m_allowDelete = true;
    bool m_allowMove = true;
    bool m_potentialParent = false;
    bool m_enabled = true;
};

} // namespace WXN8_Template
