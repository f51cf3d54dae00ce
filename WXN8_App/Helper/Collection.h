#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>

namespace WXN8_App {

/** A plain collection for scripts: 1-based positions, optional case-insensitive keys, in the order added. */
class Collection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 Count READ Count)
public:
    Q_INVOKABLE void Add(const QVariant& Item,
        const QVariant& Key = QVariant(),
        const QVariant& Before = QVariant(),
        const QVariant& After = QVariant());
    /** By 1-based position or key; raises 9 or 5 when there is no such item. */
    Q_INVOKABLE QVariant Item(const QVariant& Index) const;
    Q_INVOKABLE void Remove(const QVariant& Index);
    qint32 Count() const { return qint32(m_items.count()); }

    const com::KeyedCollection<QVariant>& items() const { return m_items; }

private:
    com::KeyedCollection<QVariant> m_items;
};

} // namespace WXN8_App
