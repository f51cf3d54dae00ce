#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_Treechart {

class Outline;
class TreeChartItem;

enum MoveEnums : qint16 { MoveIn = 1, MoveOut = 2, MoveUp = 3, MoveDown = 4 };
enum SiblingEnum : qint16 { sibFirst = 1, sibLast = 2, sibBefore = 3, sibAfter = 4 };

/**
 * One organisation chart or strategy pyramid: a treechart document of nested nodes, with the edits the control
 * makes on it. Every edit but DetachNode leaves the outline refreshed. An edit that would drop a subtree (a parent
 * inside the moved node, an id that names no node) is refused with an error before anything changes.
 */
class TreeChartXML
{
public:
    TreeChartXML();
    ~TreeChartXML();
    TreeChartXML(const TreeChartXML&) = delete;
    TreeChartXML& operator=(const TreeChartXML&) = delete;

    /** Moves node ID with its subtree under ParentID, at sibPosition relative to SiblingID (or among the
     *  parent's children when SiblingID is empty). Raises com::ComError 5 when an id names no node or the
     *  parent lies inside the moved subtree. */
    void SetRelationship(const QString& ID, const QString& ParentID, const QString& SiblingID, SiblingEnum sibPosition);
    /** Moves the node one step; nothing moves when the step is not possible. */
    void MoveNode(const QString& ID, MoveEnums MoveMode);
    /** Adds a node with the item's id and content beside SiblingID. */
    void AddNewTreeChartItem(TreeChartItem& oTreeChartItem, SiblingEnum sibPosition, const QString& SiblingID);

    Outline& outline();
    /** False when the file or text does not parse; the document is then empty. */
    bool LoadFile(const QString& FilePath);
    bool LoadXML(const QString& XMLText);
    /** Writes to FilePath (then remembered) or, when empty, to the remembered path. */
    bool SaveFile(const QString& FilePath = QString());
    std::shared_ptr<TreeChartItem> GetTreeChartItem(const QString& ID) const;
    /** Replaces the node by the item's serialised form; the item is then bound to the new element. */
    void UpdateTreeChartItem(TreeChartItem& oTreeChartItem);
    void RemoveNode(const QString& ID);
    platform::xml::XmlNode FindNode(const QString& ID) const;
    platform::xml::XmlNode FindElement(const QString& ID) const { return FindNode(ID); }
    /** Takes node ID out of its parent element; raises com::ComError 5 when there is no such node. */
    void DetachNode(const QString& ID);
    /** Puts NewNode beside SiblingNode; a position outside SiblingEnum appends it, so it is never lost. */
    void InsertSibling(const platform::xml::XmlNode& NewNode,
                       const platform::xml::XmlNode& SiblingNode,
                       SiblingEnum sibPosition);

    platform::xml::XmlDocument XMLDocument() const { return m_document; }
    void setXMLDocument(const platform::xml::XmlDocument& document);
    platform::xml::XmlNode RootElement() const { return m_root; }
    void setRootElement(const platform::xml::XmlNode& root) { m_root = root; }
    /** The whole document as text. */
    QString xml() const { return m_document.xml(); }

private:
    void refresh();

    platform::xml::XmlDocument m_document;
    platform::xml::XmlNode m_root;
    QString m_path;
    std::unique_ptr<Outline> m_outline;
};

/** The element's child of that name, or a null node. */
platform::xml::XmlNode childElement(const platform::xml::XmlNode& parent, const QString& name);

} // namespace WXN8_Treechart
