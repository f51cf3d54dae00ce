#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace WXN8_PlanData {
class OutlineNodeItem;
class OutlineNodes;
} // namespace WXN8_PlanData

namespace WXN8_App::Publish {

/** The forms an item set comes in: a node list, a collection (or list), one object, an XML element, a text. */
struct ItemSet
{
    /** The node list the value holds, or null. */
    static std::shared_ptr<WXN8_PlanData::OutlineNodes> nodeList(const QVariant& value);
    /** The members of a collection (the program's Collection or a list), in order; none for other values. */
    static std::optional<QVariantList> members(const QVariant& value);
    /** The outline node the value holds, or null. */
    static WXN8_PlanData::OutlineNodeItem* node(const QVariant& value);
    /** An XML element the value holds, or a null node. */
    static platform::xml::XmlNode element(const QVariant& value);
    /** Whether the value is an object in the scripting sense: a node list, collection, item or element. */
    static bool isObject(const QVariant& value);
};

} // namespace WXN8_App::Publish
