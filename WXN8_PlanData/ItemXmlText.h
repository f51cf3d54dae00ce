#pragma once

#include "platform/com/Date.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

/** Text pieces shared by the page items' element writers and readers. */
namespace WXN8_PlanData::ItemXmlText {

/** "<![CDATA[text]]>", the section split around every "]]>" so that any text reads back unchanged. */
QString cdata(const QString& text);
/** A last-modified date as written: the en-US short date and long time ("12:00:00 AM" for the zero date). */
QString dateText(com::Date value);
/** Reads a written date (en-US first, then the user's regional form); false when it is no date. */
bool readDate(const QString& text, com::Date* out);
/**
 * Replaces the `blobs` child of the element by a copy of a publish `embeddedimages` list, each `image` becoming
 * a `blobitem` with the same attributes and typed content. Appends `blobs` when the element has none.
 */
void convertEmbeddedImages(platform::xml::XmlNode element, const platform::xml::XmlNode& embeddedImages);
/** The root element of the text parsed as its own document; null when the text is not well-formed. */
platform::xml::XmlNode parsedElement(const QString& text);
/** The element a variant holds; a null node for Empty or Null; raises a type mismatch for anything else. */
platform::xml::XmlNode elementValue(const QVariant& value);
/** Markup of the element's `blobs` child, or "" when there is none. */
QString blobsMarkup(const platform::xml::XmlNode& element);

} // namespace WXN8_PlanData::ItemXmlText
