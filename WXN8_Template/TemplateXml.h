#pragma once

#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlParseError.h"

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
/** True for a file that a template reads as XML: ".xml", ".xsl", ".xslt", ".xsd", or packed ".xmlc". */
bool isXmlFile(const QString& name);
/**
 * Why the file at `path`, read as the template's file `name` is read, does not load (a packed file that does not
 * unpack: ErrorFileUnreadable); no error when it loads or is no XML file.
 */
platform::xml::XmlParseError loadError(const QString& path, const QString& name);
/** The first XML file under `folder` that does not load, as loadError reports it; no error when every one loads. */
platform::xml::XmlParseError firstUnreadableFile(const QString& folder);

} // namespace WXN8_Template::TemplateXml
