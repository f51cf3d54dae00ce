#pragma once

#include <QtCore/QString>

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

/** The value of an attribute (separator "=") or style property (separator ":") in a tag text; "" when absent. */
QString GetAttributeValue(const QString& name, const QString& tag, const QString& separator);
/** Line height and the space before and after a paragraph from the tag's style attribute. */
void ApplyParagraphStyle(platform::print::PrintControl& control, const QString& tag);
/** The label of an ordered list item: letters for "a" and "A", Roman numerals for "i" and "I", else digits. */
QString GetListItemLabel(qint32 number, const QString& type);
/** Upper-case Roman numeral, subtractive forms included; empty below 1. */
QString ToRomanNumeral(qint32 number);

} // namespace WXN8_Publish

namespace WXN8_Publish {

/** Sets the font of the FONT tags that open a list item's text (before its first text character). */
void ApplyLeadingFontTags(platform::print::PrintControl& control, const QString& fragment);
/** Font family, size and a normal weight from a SPAN tag's style. */
void ApplySpanStyle(platform::print::PrintControl& control, const QString& tag);
/** Points of an HTML font size 1 and up. */
double htmlFontPoints(qint32 size);
/** A "#RRGGBB" value as a colour 0x00BBGGRR; black for anything else. */
qint32 htmlColor(QStringView value);

} // namespace WXN8_Publish
