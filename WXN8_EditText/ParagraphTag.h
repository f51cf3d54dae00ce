#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_EditText {

enum ParaAlignment : qint32 { paraAlignLeft = 0, paraAlignCenter = 1, paraAlignRight = 2 };
enum ParaSpacing : qint32 {
    paraSpacing0pt = 0,
    paraSpacing6pt = 6,
    paraSpacing12pt = 12,
    paraSpacing18pt = 18,
    paraSpacing24pt = 24,
    paraSpacing30pt = 30,
    paraSpacing36pt = 36,
    paraSpacing42pt = 42,
};
enum ParaLineSpacing : qint32 { paraLineSpacingSingle = 0, paraLineSpacingDouble = 1, paraLineSpacing1pt5 = 2 };
enum serParaTag : qint32 { sptDefault = 0, sptHTMLStartTag = 1 };

/** One paragraph format: read from the format XML, written as the start tag of a paragraph. */
class ParagraphTag
{
public:
    qint32 Align = paraAlignLeft;
    qint32 SpacingAfter = paraSpacing12pt;
    qint32 SpacingBefore = paraSpacing0pt;
    qint32 LineSpacing = paraLineSpacingSingle;
    qint32 DefaultSpacingAfter = 12;

    /**
     * Reads `<formatParagraph><alignment/><spacing/></formatParagraph>` (text or element); another root changes
     * nothing. Raises com::ComError when the data holds no element or a margin is not a number.
     */
    QVariant Deserialize(const QVariant& SerialData);
    /** sptHTMLStartTag: the `<P ...>` start tag; anything else: empty. */
    QString Serialize(qint32 SerializeOptions = sptDefault) const;
};

} // namespace WXN8_EditText
