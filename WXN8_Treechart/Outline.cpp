/*
 * Turns the chart's XML into a flat list of entries in document order, with an index by ID beside
 * it. List and index share the same entry objects and are always replaced together.
 */
#include "WXN8_Treechart/Outline.h"

#include "WXN8_Treechart/TreeChartXML.h"
#include "platform/xml/XmlNodeList.h"

namespace WXN8_Treechart {

using platform::xml::XmlNode;

// These entries last until the next Refresh, which clears them even when there is no chart. If an
// ID repeats, the index keeps the last entry.
void Outline::setNodes(QList<std::shared_ptr<OutlineNode>> nodes)
{
    m_nodes = std::move(nodes);
    m_byId.clear();
    for (const auto& entry : std::as_const(m_nodes))
        m_byId.insert(entry->ID, entry);
}

void Outline::Refresh()
{
    m_nodes.clear();
    m_byId.clear();
    if (!m_chart || m_chart->RootElement().isNull())
        return;
    const auto elements = m_chart->RootElement().selectNodes(QStringLiteral("//node"));
    for (const XmlNode& element : elements) {
        auto entry = std::make_shared<OutlineNode>();
        entry->ID = element.attribute(QStringLiteral("id"));
        // Here the first node with an ID wins, and later ones enter neither list nor index.
        if (m_byId.contains(entry->ID))
            continue;
        entry->Title = childElement(element, QStringLiteral("title")).text();
        entry->Subtitle = childElement(element, QStringLiteral("subtitle")).text();
        const XmlNode container = element.parentNode();
        const XmlNode parent = container.isNull() ? XmlNode() : container.parentNode();
        if (!parent.isNull() && parent.isElement() && parent.nodeName() == QLatin1String("node")) {
            entry->ParentID = parent.attribute(QStringLiteral("id"));
            // Document order puts a parent before its children, so its level is already known:
            // below level 2 comes 3.
            const auto parentEntry = m_byId.value(entry->ParentID);
            entry->Level = parentEntry ? qint16(parentEntry->Level + 1) : qint16(1);
        }
        const XmlNode nodes = childElement(element, QStringLiteral("nodes"));
        if (!nodes.isNull()) {
            qint16 count = 0;
            for (XmlNode child = nodes.firstChild(); !child.isNull(); child = child.nextSibling())
                ++count;
            entry->ChildrenCount = count;
        }
        m_nodes.append(entry);
        m_byId.insert(entry->ID, entry);
    }
}

} // namespace WXN8_Treechart
