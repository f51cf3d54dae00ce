/*
 * Holds the parts of an outline node that need more than plain storage: a flag converted from a
 * variant and properties made on demand.
 */
#include "WXN8_PlanData/OutlineNodeItem.h"

#include "WXN8_PlanData/LinkObject.h"
#include "WXN8_PlanData/OtherProperties.h"
#include "WXN8_PlanData/OutlineNodes.h"

#include "platform/com/Variant.h"

namespace WXN8_PlanData {

OutlineNodeItem::OutlineNodeItem(QObject* parent) : QObject(parent) {}

OutlineNodeItem::~OutlineNodeItem() = default;

void OutlineNodeItem::setHasRelationship(const QVariant& value)
{
    m_hasRelationship = com::CBool(value);
}

// Creates the properties at the first request and keeps them, so callers never receive null.
std::shared_ptr<OtherProperties> OutlineNodeItem::ItemProperties()
{
    if (!m_itemProperties)
        m_itemProperties = std::make_shared<OtherProperties>();
    return m_itemProperties;
}

} // namespace WXN8_PlanData
