/*
 * Writes a formula reset as a single XML element with two attributes and reads it back, using the
 * same attribute names in both directions.
 */
#include "WXN8_Workbook/definitions/FormulaResetItem.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/xml/XmlEscape.h"

namespace WXN8_Workbook {

QString FormulaResetItem::Serialize(int, int level) const
{
    return WorkbookHelper::Indent(level) + u"<formulaResetItem targetRange=\"" +
           platform::xml::escapeAttribute(TargetRange) + u"\" formulaResetRange=\"" +
           platform::xml::escapeAttribute(FormulaResetRange) + u"\"/>";
}

int FormulaResetItem::Deserialize(const QVariant& serialData)
{
    const platform::xml::XmlNode element =
        WorkbookHelper::GetXMLElement(serialData, QStringLiteral("formulaResetItem"));
    // Without a matching element, both ranges stay as they were.
    if (element.isNull())
        return 0;
    // Testing for presence tells an absent attribute, which keeps the old range, from an empty
    // one, which clears it.
    if (element.hasAttribute(QStringLiteral("targetRange")))
        TargetRange = element.attribute(QStringLiteral("targetRange"));
    if (element.hasAttribute(QStringLiteral("formulaResetRange")))
        FormulaResetRange = element.attribute(QStringLiteral("formulaResetRange"));
    return 0;
}

} // namespace WXN8_Workbook
