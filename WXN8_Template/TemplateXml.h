#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

namespace WXN8_Template::TemplateXml {

/** The text of the first child element of that name; raises 91 when there is none. */
QString requiredChildText(const platform::xml::XmlNode& parent, const QString& name);
/** An attribute that must be there; raises 94 (invalid use of Null) when it is missing. */
QString requiredAttribute(const platform::xml::XmlNode& element, const QString& name);
/** "-1", "0", "True", "False" (any case) or a number, other than 0 meaning true; raises 13 for anything else. */
bool toBoolean(const QString& text);
QString booleanText(bool value);
/** Appends a child element holding the text; returns it. */
platform::xml::XmlNode appendTextElement(platform::xml::XmlNode parent, const QString& name, const QString& text);
/** A new element that is the root of a new document. */
platform::xml::XmlNode newRootElement(const QString& name);

} // namespace WXN8_Template::TemplateXml
