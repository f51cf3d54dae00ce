#pragma once

#include "Wxn8_Port/PlanRef.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {
class OutlineNodeItem;
}

namespace Wxn8_Port {

/** Outline nodes a document offers as targets; read from documents, consulted by nothing else. */
class MapOptions
{
public:
    using Node = std::shared_ptr<WXN8_PlanData::OutlineNodeItem>;

    void Add(const Node& Item) { m_options.append(Item); }
    void Remove(const QVariant& Index);
    qint32 Count() const { return qint32(m_options.size()); }
    Node Item(const QVariant& Index) const;
    /** A `mapoptions` element with one `item` per option; empty text when there is none. */
    QString Serialize() const;
    /** Each child's `id` as a qualified item of the plan's outline (none when it holds none). */
    void Deserialize(const PlanRef& PlanData, const QString& SerializedData);
    void KillChildren() { m_options.clear(); }

private:
    QList<Node> m_options;
};

} // namespace Wxn8_Port
