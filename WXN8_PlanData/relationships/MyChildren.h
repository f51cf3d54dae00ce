#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/KeyedCollection.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class AttachedItem;

/**
 * An item's children as relationship rows, in insertion order, keyed by "type!id" (the node type in decimal,
 * "!", the item id); keys ignore letter case.
 */
class MyChildren : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("Enumerator", "NewEnum")
public:
    Q_INVOKABLE explicit MyChildren(QObject* parent = nullptr);
    ~MyChildren() override;

    /** The new row, or nothing (list unchanged) when a row with the same type and id is already there. */
    std::shared_ptr<AttachedItem> Add(qint32 NodeType,
                                      const QVariant& Key,
                                      qint16 Order = 0,
                                      const QVariant& ParentKey = QStringLiteral(""));
    /** Raises 5 for a type and id not in the list. */
    std::shared_ptr<AttachedItem> Item(qint32 NodeType, const QVariant& Key) const;
    /** 1-based; raises 9 outside 1 to Count. */
    std::shared_ptr<AttachedItem> ItemByIndex(qint32 Index) const;
    /** All rows for 0, else the rows of that node type. */
    Q_INVOKABLE qint32 Count(qint32 NodeType = 0) const;
    /** Raises 5 for a type and id not in the list. */
    void Remove(qint32& NodeType, const QVariant& Key);
    /** The rows in insertion order, as objects. */
    Q_INVOKABLE QVariantList NewEnum() const;

    /** The rows in insertion order. */
    const QList<std::shared_ptr<AttachedItem>>& rows() const { return m_rows.items(); }
    /** "type!id" */
    static QString composeKey(qint32 NodeType, const QVariant& Key);

private:
    com::KeyedCollection<std::shared_ptr<AttachedItem>> m_rows;
};

} // namespace WXN8_PlanData
