#pragma once

// Handles over the layer's internals, for the XML layer's own sources: the internals never make handles.

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/detail/XmlPrivate.h"

namespace platform::xml::detail {

/** The owning document handle of a tree, made when the tree has none. */
inline XmlDocument documentOf(const std::shared_ptr<TreeData>& tree)
{
    return XmlDocument(ownerOf(tree));
}

/** A handle of a node; a null handle for no node and namespace declarations. */
inline XmlNode wrap(xmlNodePtr node)
{
    return XmlNode(proxyOf(node));
}

inline xmlNodePtr nodeOf(const XmlNode& node)
{
    return node.proxy() ? node.proxy()->node : nullptr;
}

} // namespace platform::xml::detail
