/*
 * Carries a paragraph's alignment, spacing and line height from format XML into a start tag.
 * Deserialize overwrites just the fields whose parts it finds, so the rest keep their earlier
 * values, and Serialize builds its text from the fields without changing them.
 */
#include "WXN8_EditText/ParagraphTag.h"

#include "WXN8_EditText/Helpers.h"

#include "platform/com/ComError.h"

namespace WXN8_EditText {

namespace {

constexpr qint32 kObjectNotSet = 91;
constexpr qint32 kParagraphTagTypeMismatch = 13;

qint32 points(QString word)
{
    // "6pt" gives 6; a missing word arrives as an empty string, which is no number and raises the
    // type mismatch.
    word.remove(QStringLiteral("pt"));
    bool ok = false;
    const double value = word.trimmed().toDouble(&ok);
    if (!ok)
        throw com::ComError(kParagraphTagTypeMismatch);
    return qint32(qRound(value));
}

QStringList words(const QString& part)
{
    return part.trimmed().split(QLatin1Char(' '));
}

} // namespace

QVariant ParagraphTag::Deserialize(const QVariant& SerialData)
{
    const platform::xml::XmlNode element = GetXMLElement(SerialData);
    if (element.isNull())
        throw com::ComError(kObjectNotSet);
    if (element.baseName() != QStringLiteral("formatParagraph"))
        return QVariant();
    const platform::xml::XmlNode alignment = element.selectSingleNode(QStringLiteral("alignment"));
    if (!alignment.isNull()) {
        const QString value = alignment.text().toLower();
        // Letter case is ignored, and a value other than these two means left.
        Align = value == u"justifyright" ? paraAlignRight : value == u"justifycenter" ? paraAlignCenter : paraAlignLeft;
    }
    const platform::xml::XmlNode spacing = element.selectSingleNode(QStringLiteral("spacing"));
    if (!spacing.isNull()) {
        // "margin: 6pt 0in 12pt; line-height: 150%" splits into a margin part and a height part,
        // in that order.
        const QStringList parts = spacing.text().split(QLatin1Char(';'));
        const QStringList margin = words(parts.value(0));
        if (margin.value(0).contains(QStringLiteral("margin"), Qt::CaseInsensitive)) {
            // Word 0 is the property name, word 1 the top margin and word 3 the bottom one, so
            // single spaces must separate them: the text above gives 6 and 12.
            SpacingBefore = points(margin.value(1));
            SpacingAfter = points(margin.value(3));
        }
        if (parts.size() > 1) {
            const QStringList height = words(parts.value(1));
            if (height.value(0).contains(QStringLiteral("line-height"), Qt::CaseInsensitive)) {
                const QString value = height.value(1);
                LineSpacing = value == u"150%"   ? paraLineSpacing1pt5
                              : value == u"200%" ? paraLineSpacingDouble
                                                 : paraLineSpacingSingle;
            }
        }
    }
    return QVariant();
}

QString ParagraphTag::Serialize(qint32 SerializeOptions) const
{
    if (SerializeOptions != sptHTMLStartTag)
        return QString();
    QString tag = QStringLiteral("<P");
    bool styled = false;
    // With the starting field values this is false (0 before, 12 after), and single line spacing
    // then leaves the tag without a style.
    if (SpacingBefore > 0 || SpacingAfter != DefaultSpacingAfter) {
        tag += QStringLiteral(" style=\"MARGIN: ");
        tag += SpacingBefore != 0 ? QString::number(SpacingBefore) + QStringLiteral("pt ") : QStringLiteral("0in ");
        tag += QStringLiteral("0in ") + QString::number(SpacingAfter) + QStringLiteral("pt");
        styled = true;
    } else if (LineSpacing != paraLineSpacingSingle) {
        // Opens the style attribute so that the line height below has one to go into.
        tag += QStringLiteral(" style=\"MARGIN: 0in 0in 0pt");
        styled = true;
    }
    // 6 before, 12 after and double give MARGIN: 6pt 0in 12pt; LINE-HEIGHT: 200%.
    if (LineSpacing == paraLineSpacingDouble)
        tag += QStringLiteral("; LINE-HEIGHT: 200%");
    else if (LineSpacing == paraLineSpacing1pt5)
        tag += QStringLiteral("; LINE-HEIGHT: 150%");
    if (styled)
        tag += QLatin1Char('"');
    if (Align != paraAlignLeft)
        tag += Align == paraAlignCenter ? QStringLiteral(" align=\"center\"") : QStringLiteral(" align=\"right\"");
    return tag + QLatin1Char('>');
}

} // namespace WXN8_EditText
