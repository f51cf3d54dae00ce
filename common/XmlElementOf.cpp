/*
 * Turns a variant holding either XML text or a node into one checked element, with a null node as
 * the answer to every failure, and makes the tab indentation for serialised text.
 */
#include "common/XmlElementOf.h"

#include "platform/xml/XmlDocument.h"

#include <exception>

namespace common {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

XmlNode GetXMLElement(const QVariant& SerialData, const QString& RootName)
{
    try {
        XmlNode element;
        // The stored type must match exactly: a number, say, is not converted, so element stays
        // null.
        if (SerialData.metaType() == QMetaType::fromType<XmlNode>()) {
            element = SerialData.value<XmlNode>();
        } else if (SerialData.metaType() == QMetaType::fromType<QString>()) {
            XmlDocument document;
            if (!document.loadXML(SerialData.toString()))
                return {};
            element = document.documentElement();
        }
        if (element.isNull() || !element.isElement())
            return {};
        if (!RootName.isEmpty() && element.nodeName() != RootName)
            return {};
        return element;
    } catch (const std::exception&) {
        return {};
    }
}

// Zero and negative levels give an empty string.
QString Indent(qint32 Level)
{
    return Level > 0 ? QString(Level, QLatin1Char('\t')) : QString();
}

} // namespace common
