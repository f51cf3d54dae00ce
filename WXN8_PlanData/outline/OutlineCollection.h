#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class PlanOutline;

/** The plan's outlines, one per relationship group, keyed by group id. Ending disposes every outline. */
class OutlineCollection : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OutlineCollection(QObject* parent = nullptr);
    ~OutlineCollection() override;

    /** Stores a new empty outline when `outline` is nothing; raises 457 when the key is taken. */
    void Add(const std::shared_ptr<PlanOutline>& outline, const QString& Key);
    /** The outline of that key, or nothing. */
    std::shared_ptr<PlanOutline> Item(const QString& Key) const;
    /** The outline at a 1-based position, or nothing. */
    std::shared_ptr<PlanOutline> ItemByIndex(qint32 Index) const;
    Q_INVOKABLE qint32 Count() const { return qint32(m_outlines.count()); }
    /** Raises 5 for a missing key. */
    Q_INVOKABLE void Remove(const QString& Key);
    /** The outlines in insertion order. */
    QList<std::shared_ptr<PlanOutline>> items() const { return m_outlines.items(); }

private:
    com::KeyedCollection<std::shared_ptr<PlanOutline>> m_outlines;
};

} // namespace WXN8_PlanData
