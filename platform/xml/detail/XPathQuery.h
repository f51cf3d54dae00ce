#pragma once

#include "platform/xml/XPathError.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <libxml/tree.h>

namespace platform::xml::detail {

/** XPath 1.0 evaluation with a node as context; prefixes in scope at the node are usable in the path. */
class XPathQuery
{
public:
    static XmlNode first(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error);
    static XmlNodeList all(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error);
};

} // namespace platform::xml::detail
