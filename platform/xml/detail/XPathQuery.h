#pragma once

#include "platform/xml/XPathError.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <libxml/tree.h>

#include <vector>

namespace platform::xml::detail {

/** XPath 1.0 evaluation with a node as context; prefixes in scope at the node are usable in the path. */
class XPathQuery
{
public:
    /** The first node found, or nullptr. */
    static xmlNodePtr first(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error);
    /** Every node found, in document order. */
    static std::vector<xmlNodePtr>
    all(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error);
};

} // namespace platform::xml::detail
