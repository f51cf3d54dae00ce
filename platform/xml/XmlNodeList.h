#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>

namespace platform::xml {

/** A list of node handles taken when it was asked for (it does not follow later edits). */
class XmlNodeList
{
public:
    XmlNodeList() = default;
    explicit XmlNodeList(QList<XmlNode> nodes) : m_nodes(std::move(nodes)) {}

    qsizetype length() const { return m_nodes.size(); }
    qsizetype size() const { return m_nodes.size(); }
    bool isEmpty() const { return m_nodes.isEmpty(); }
    /** The node at a 0-based index, or a null node when the index is out of range. */
    XmlNode item(qsizetype index) const { return index >= 0 && index < m_nodes.size() ? m_nodes.at(index) : XmlNode(); }
    XmlNode operator[](qsizetype index) const { return item(index); }
    const QList<XmlNode>& nodes() const { return m_nodes; }
    void append(const XmlNode& node) { m_nodes.append(node); }

    QList<XmlNode>::const_iterator begin() const { return m_nodes.cbegin(); }
    QList<XmlNode>::const_iterator end() const { return m_nodes.cend(); }

private:
    QList<XmlNode> m_nodes;
};

} // namespace platform::xml

Q_DECLARE_METATYPE(platform::xml::XmlNodeList)
