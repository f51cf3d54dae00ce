#pragma once

#include "WXN8_Treechart/OutlineNode.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <memory>

namespace WXN8_Treechart {

class TreeChartXML;

/** The chart's nodes as a flat list in document order, each with its level; keyed by node id. */
class Outline
{
public:
    const QList<std::shared_ptr<OutlineNode>>& Nodes() const { return m_nodes; }
    void setNodes(QList<std::shared_ptr<OutlineNode>> nodes);
    /** Rebuilds Nodes from the chart. */
    void Refresh();

    /** The entry with that id, or null. */
    std::shared_ptr<OutlineNode> node(const QString& id) const { return m_byId.value(id); }
    void setTreeChartXML(TreeChartXML* chart) { m_chart = chart; }

private:
    TreeChartXML* m_chart = nullptr;
    QList<std::shared_ptr<OutlineNode>> m_nodes;
    QHash<QString, std::shared_ptr<OutlineNode>> m_byId;
};

} // namespace WXN8_Treechart
