#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_Treechart {

class TreechartBlobs;

/** One node's data, a detached copy read from and written back to the chart document. */
class TreeChartItem
{
public:
    TreeChartItem();
    ~TreeChartItem();

    QString ID;
    QString ParentID; // empty for the top node
    QString Title;
    QString Subtitle;
    QString Text;
    /** The node's pictures, bound to SourceNode (an empty node element is made when there is none). */
    std::shared_ptr<TreechartBlobs> Blobs();
    void setBlobs(std::shared_ptr<TreechartBlobs> blobs) { m_blobs = std::move(blobs); }
    /** The node element's text, its blobs and nodes taken from SourceNode. */
    QString Serialize(qint16 Level) const;
    /** Reads a node element or its text. */
    void Deserialize(const QVariant& SerialData);

    platform::xml::XmlNode SourceNode;

private:
    std::shared_ptr<TreechartBlobs> m_blobs;
};

} // namespace WXN8_Treechart
