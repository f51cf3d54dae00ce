/*
 * Stores one table style as XML: the id as an attribute, the description as character data and the
 * format as a child element. Writing and reading of the format are left to TableStyleFormat, one
 * indentation level deeper.
 */
#include "common/tablestyles/TableStyleItem.h"

#include "common/XmlElementOf.h"
#include "common/tablestyles/TableStyleFormat.h"

#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"

namespace common {

using platform::xml::XmlNode;

// Starts with a default format rather than null, so even a new item writes a format element.
TableStyleItem::TableStyleItem(QObject* parent)
    : QObject(parent)
    , Format(std::make_shared<TableStyleFormat>())
{
}

TableStyleItem::~TableStyleItem() = default;

QString TableStyleItem::Serialize(qint16 Level, const QString& RootTagName) const
{
    // Escaped so that any id and description read back; plain ids and descriptions are written as they stand.
    QString description = Description;
    // The end mark is split over two sections: "a]]>b" becomes one section holding "a]]" and a
    // second holding ">b".
    description.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    QString s = Indent(Level) + QLatin1Char('<') + RootTagName + QStringLiteral(" id=\"")
        + platform::xml::escapeAttribute(ID) + QStringLiteral("\">");
    s += QStringLiteral("\r\n") + Indent(Level + 1) + QStringLiteral("<description><![CDATA[") + description
        + QStringLiteral("]]></description>");
    // The field is public and may be set to null; the element is then left out.
    if (Format)
        s += QStringLiteral("\r\n") + Format->Serialize(qint16(Level + 1), QStringLiteral("tableStyleFormat"));
    s += QStringLiteral("\r\n") + Indent(Level) + QStringLiteral("</") + RootTagName + QLatin1Char('>');
    s.remove(QChar(0));
    return s;
}

qint16 TableStyleItem::Deserialize(const QVariant& SerialData)
{
    const XmlNode element = GetXMLElement(SerialData);
    if (element.isNull())
        return 0;
    try {
        // An absent id keeps the current one, but an empty id replaces it.
        if (element.hasAttribute(QStringLiteral("id")))
            ID = element.attribute(QStringLiteral("id"));
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            if (child.nodeName() == QLatin1String("description")) {
                Description = child.text();
            } else if (child.nodeName() == QLatin1String("tableStyleFormat")) {
                // Reads into a new format, so no value of the old one shows through where the XML
                // is silent.
                auto format = std::make_shared<TableStyleFormat>();
                format->Deserialize(QVariant::fromValue(child));
                Format = format;
            }
        }
    } catch (const std::exception&) {
        // What was read so far stays.
    }
    return 0;
}

} // namespace common
