/*
 * Keeps outlines under string keys, on top of a keyed collection of shared pointers, and tells
 * them to dispose when the collection itself ends.
 */
#include "WXN8_PlanData/outline/OutlineCollection.h"

#include "WXN8_PlanData/outline/PlanOutline.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

OutlineCollection::OutlineCollection(QObject* parent) : QObject(parent) {}

OutlineCollection::~OutlineCollection()
{
    for (const auto& outline : m_outlines) {
        if (outline)
            outline->Execute(u"dispose"_s);
    }
}

void OutlineCollection::Add(const std::shared_ptr<PlanOutline>& outline, const QString& Key)
{
    m_outlines.add(outline ? outline : std::make_shared<PlanOutline>(), Key);
}

std::shared_ptr<PlanOutline> OutlineCollection::Item(const QString& Key) const
{
    return m_outlines.contains(Key) ? m_outlines.item(Key) : nullptr;
}

std::shared_ptr<PlanOutline> OutlineCollection::ItemByIndex(qint32 Index) const
{
    // Positions start at 1 here but at 0 in the store: with three outlines, 1 reads slot 0, and 0
    // or 4 gives null.
    if (Index < 1 || Index > m_outlines.count())
        return nullptr;
    return m_outlines.at(Index - 1);
}

void OutlineCollection::Remove(const QString& Key)
{
    m_outlines.remove(Key);
}

} // namespace WXN8_PlanData
