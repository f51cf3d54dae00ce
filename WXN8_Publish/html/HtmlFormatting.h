#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

class PrintSettings;

/**
 * Keeps the page surface's format (font, indents, margins, spacing) under the name "msoScratch" from Init on and
 * puts it back when destroyed. There is one such name, so two objects alive together share one saved format.
 */
class MsoStyle
{
public:
    MsoStyle() = default;
    MsoStyle(const MsoStyle&) = delete;
    MsoStyle& operator=(const MsoStyle&) = delete;
    ~MsoStyle();

    void Init(platform::print::PrintControl& control);

    /** Kept for callers; nothing reads it. */
    qint32 MarginLeft = 0;
    /** Line height of the paragraph in per cent; 0 when the style names none. */
    qint16 LineHeightPercent = 0;

private:
    QPointer<platform::print::PrintControl> m_control;
};

/** The value of an attribute (separator "=") or style property (separator ":") in a tag text; "" when absent. */
QString GetAttributeValue(const QString& name, const QString& tag, const QString& separator);
/** Line height and the space before and after a paragraph from the tag's style attribute; a tag with a class and
 *  a style is word-processor markup, whose style is applied by ParseStyleAttribute and handed back in style. */
void ApplyParagraphStyle(platform::print::PrintControl& control,
                         const QString& tag,
                         const PrintSettings& settings,
                         std::unique_ptr<MsoStyle>& style);
/**
 * Applies the style of a word-processor paragraph or list item: line height, margins (the top moves the position
 * down, the left sets the indent), text indent and, for a list item, the tab stop at which its text starts, with
 * the label printed in front of it ("." after an ordered label). The returned object puts the format back.
 */
std::unique_ptr<MsoStyle> ParseStyleAttribute(platform::print::PrintControl& control,
                                              const QString& tag,
                                              const PrintSettings& settings,
                                              const QString& label,
                                              QChar kind);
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
