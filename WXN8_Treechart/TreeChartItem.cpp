/*
 * Converts one chart node between its XML element and plain string fields. Deserialize fills the
 * fields and keeps the element in SourceNode; Serialize writes the fields back as text but copies
 * the blobs and nodes children from SourceNode, so pictures and child nodes survive a round trip.
 * Blobs binds a picture collection to that same element, which is how picture changes reach the
 * next Serialize.
 */
#include "WXN8_Treechart/TreeChartItem.h"

#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/TreechartBlobs.h"
#include "common/XmlElementOf.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_Treechart {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// A text holding the section's end marker is split over two sections, so it is stored as it is.
QString cdata(const QString& text)
{
    QString escaped = text;
    // For the text a]]>b the first section ends up holding a]] and the second >b, which a parser
    // joins back into the original.
    escaped.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + escaped + QStringLiteral("]]>");
}

} // namespace

TreeChartItem::TreeChartItem() = default;
TreeChartItem::~TreeChartItem() = default;

std::shared_ptr<TreechartBlobs> TreeChartItem::Blobs()
{
    if (!m_blobs) {
        m_blobs = std::make_shared<TreechartBlobs>();
        // The new element is kept in SourceNode, so pictures added to an item that was not read
        // from a chart are still found by Serialize.
        if (SourceNode.isNull()) {
            XmlDocument document;
            document.loadXML(QStringLiteral("<node/>"));
            SourceNode = document.documentElement();
        }
        m_blobs->BindToNode(SourceNode);
    }
    return m_blobs;
}

QString TreeChartItem::Serialize(qint16 Level) const
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = common::Indent(Level) + QStringLiteral("<node id=\"") + ID + QStringLiteral("\">");
    text += crlf + common::Indent(Level + 1) + QStringLiteral("<title>") + cdata(Title) + QStringLiteral("</title>");
    text += crlf + common::Indent(Level + 1) + QStringLiteral("<subtitle>") + cdata(Subtitle) +
            QStringLiteral("</subtitle>");
    text += crlf + common::Indent(Level + 1) + QStringLiteral("<text>") + cdata(Text) + QStringLiteral("</text>");
    // An item without a SourceNode is written with its id and three texts and has neither pictures
    // nor children.
    if (!SourceNode.isNull()) {
        const XmlNode blobs = childElement(SourceNode, QStringLiteral("blobs"));
        if (!blobs.isNull())
            text += crlf + common::Indent(Level + 1) + blobs.xml();
        const XmlNode nodes = childElement(SourceNode, QStringLiteral("nodes"));
        if (!nodes.isNull())
            text += crlf + common::Indent(Level + 1) + nodes.xml();
    }
    return text + QStringLiteral("</node>");
}

void TreeChartItem::Deserialize(const QVariant& SerialData)
{
    SourceNode = common::GetXMLElement(SerialData, QStringLiteral("node"));
    // The old collection is bound to the previous element; the next call to Blobs binds one to the
    // new SourceNode.
    m_blobs.reset();
    if (SourceNode.isNull())
        return;
    ID = SourceNode.attribute(QStringLiteral("id"));
    // The parent node is two steps up, because child nodes sit inside a nodes element.
    const XmlNode container = SourceNode.parentNode();
    const XmlNode parent = container.isNull() ? XmlNode() : container.parentNode();
    ParentID = !parent.isNull() && parent.isElement() ? parent.attribute(QStringLiteral("id")) : QString();
    // A child element that is missing leaves its field at the earlier value.
    for (XmlNode child = SourceNode.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        if (name == QLatin1String("title"))
            Title = child.text();
        else if (name == QLatin1String("subtitle"))
            Subtitle = child.text();
        else if (name == QLatin1String("text"))
            Text = child.text();
    }
}

} // namespace WXN8_Treechart
