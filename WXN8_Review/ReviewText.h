#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

namespace WXN8_Document {
class Document;
}

namespace WXN8_Review {

/** The character data of `element` with the parts whose plan-setting conditions fail cut out; raises for none. */
QString filteredText(const std::shared_ptr<WXN8_Document::Document>& document, const platform::xml::XmlNode& element);

/** Whether a name is an item id: 32 hexadecimal digits once dashes and braces are dropped. */
bool isItemId(const QString& name);

/**
 * Replaces each name between two "#" by `value(name)`, scanning inserted values again, then writes every line feed
 * as CR LF. Raises 5 for a "#" without its partner and when replacing never ends.
 */
QString replacePlaceholders(const QString& text, const std::function<QString(const QString&)>& value);

/** The title of the plan item `id` among the qualified items, looked up as written; raises 91 when none. */
QString qualifiedTitle(const std::shared_ptr<WXN8_Document::Document>& document, const QString& id);

/** A title or a value placed in a page: shown as text, never markup; it brings no "#" of its own. */
QString pageText(const QString& value);

/**
 * The page's HTML as the viewer takes it: the text as character data of an inner "html" element. The heading, which
 * the window shows above the page, heads the page when it is printed.
 */
platform::xml::XmlDocument pageDocument(const QString& text, const QString& heading);

} // namespace WXN8_Review
