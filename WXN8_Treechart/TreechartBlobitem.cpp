/*
 * Turns one picture into a blobitem element's text and back, with the bytes held as base64. The
 * type of the value decides how it is written: a string is taken as a file path and read at that
 * moment, anything else as the bytes themselves. Reading an element also raises ByteArrayToFile,
 * through which the owning collection writes the picture to disk.
 */
#include "WXN8_Treechart/TreechartBlobitem.h"

#include "WXN8_Treechart/TreechartHelper.h"
#include "common/XmlElementOf.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

namespace WXN8_Treechart {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

TreechartBlobitem::TreechartBlobitem(QObject* parent) : QObject(parent) {}

QString TreechartBlobitem::DataXML() const
{
    QByteArray bytes;
    // A newly created item holds an empty string, so it counts as a path with no file and gives an
    // empty data element.
    if (m_value.metaType() == QMetaType::fromType<QString>()) {
        const QString text = m_value.toString();
        if (text.isEmpty())
            return QStringLiteral("<data/>");
        bytes = TreechartHelper::ReadFileBytes(text);
    } else {
        bytes = m_value.toByteArray();
    }
    XmlDocument document;
    XmlNode data = document.createElement(QStringLiteral("data"));
    document.appendChild(data);
    // The type is set before the value so that the bytes are encoded as base64 text.
    data.setDataType(QStringLiteral("bin.base64"));
    if (!bytes.isEmpty())
        data.setNodeTypedValue(bytes);
    return data.xml();
}

QString TreechartBlobitem::Serialize(qint16 Level, const QString& RootTagName) const
{
    const QString crlf = QStringLiteral("\r\n");
    return common::Indent(Level) + QLatin1Char('<') + RootTagName + QStringLiteral(" id=\"") + m_id.toString() +
           QStringLiteral("\">") + crlf + common::Indent(Level + 1) + QStringLiteral("<extension>") + m_extension +
           QStringLiteral("</extension>") + crlf + DataXML() + crlf + common::Indent(Level) + QStringLiteral("</") +
           RootTagName + QLatin1Char('>');
}

bool TreechartBlobitem::Deserialize(const QVariant& SerialData)
{
    const XmlNode element = common::GetXMLElement(SerialData, QStringLiteral("blobitem"));
    if (element.isNull())
        return false;
    m_id = element.attribute(QStringLiteral("id"));
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.nodeName() == QLatin1String("extension")) {
            m_extension = child.text();
        } else if (child.nodeName() == QLatin1String("data")) {
            m_value = child.nodeTypedValue();
            // The name uses the extension read so far, so the extension element has to come before
            // data, as Serialize writes them. An id ab with extension png gives ab.png.
            emit ByteArrayToFile(m_value.toByteArray(), m_id.toString() + QLatin1Char('.') + m_extension);
        }
    }
    return false;
}

} // namespace WXN8_Treechart
