/*
 * Each function checks the variant's type before taking it apart and answers a mismatch with null,
 * an empty optional or a null node, so a caller can try one form after another.
 */
#include "WXN8_App/Publish/ItemSet.h"

#include "WXN8_App/Helper/Collection.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "platform/com/Variant.h"

namespace WXN8_App::Publish {

std::shared_ptr<WXN8_PlanData::OutlineNodes> ItemSet::nodeList(const QVariant& value)
{
    if (!com::isObject(value))
        return nullptr;
    // A shared reference is tried first because it already carries ownership; a plain pointer is
    // left to the next test.
    if (auto held = std::dynamic_pointer_cast<WXN8_PlanData::OutlineNodes>(com::objectRefOf(value)))
        return held;
    // A borrowed list still belongs to its outline, which keeps it alive.
    if (auto* list = qobject_cast<WXN8_PlanData::OutlineNodes*>(com::objectOf(value)))
        return list->weak_from_this().lock();
    return nullptr;
}

std::optional<QVariantList> ItemSet::members(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (auto* collection = qobject_cast<Collection*>(com::isObject(value) ? com::objectOf(value) : nullptr)) {
        QVariantList list;
        // The collection counts from 1, so three members are Item(1) to Item(3).
        for (qint32 i = 1; i <= collection->Count(); ++i)
            list << collection->Item(i);
        return list;
    }
    return std::nullopt;
}

WXN8_PlanData::OutlineNodeItem* ItemSet::node(const QVariant& value)
{
    return com::isObject(value) ? qobject_cast<WXN8_PlanData::OutlineNodeItem*>(com::objectOf(value)) : nullptr;
}

platform::xml::XmlNode ItemSet::element(const QVariant& value)
{
    // Comparing the exact type keeps value() from attempting a conversion.
    if (value.metaType() != QMetaType::fromType<platform::xml::XmlNode>())
        return {};
    const auto node = value.value<platform::xml::XmlNode>();
    return !node.isNull() && node.isElement() ? node : platform::xml::XmlNode();
}

bool ItemSet::isObject(const QVariant& value)
{
    // A variant of object type with a null pointer does not count, while a list counts even when
    // empty.
    return (com::isObject(value) && com::objectOf(value)) || value.typeId() == QMetaType::QVariantList ||
           !element(value).isNull();
}

} // namespace WXN8_App::Publish
