/*
 * Keeps a chart as an XML document and edits it by moving, copying and replacing node elements.
 * Edits look nodes up by id below m_root, change the tree through DetachNode, InsertSibling or a
 * replacement, and then rebuild the outline through refresh. MoveNode turns a one-step move into a
 * SetRelationship call, and AddNewTreeChartItem inserts a copied element that UpdateTreeChartItem
 * then fills. A load must come before the edits, since with a null m_root FindNode finds nothing.
 */
#include "WXN8_Treechart/TreeChartXML.h"

#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlNodeList.h"

#include <exception>

namespace WXN8_Treechart {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Looks at direct children and stops at the first match, so a nodes or blobs element deeper in the
// subtree is not mistaken for the parent's own.
XmlNode childElement(const XmlNode& parent, const QString& name)
{
    if (parent.isNull())
        return {};
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child;
    }
    return {};
}

namespace {

XmlNode previousElement(const XmlNode& node)
{
    // Text between elements, such as line breaks and indentation, also counts as a sibling and is
    // skipped.
    XmlNode sibling = node.previousSibling();
    while (!sibling.isNull() && !sibling.isElement())
        sibling = sibling.previousSibling();
    return sibling;
}

XmlNode nextElement(const XmlNode& node)
{
    XmlNode sibling = node.nextSibling();
    while (!sibling.isNull() && !sibling.isElement())
        sibling = sibling.nextSibling();
    return sibling;
}

// The node element that holds this node in its nodes child, or a null node for a top node.
XmlNode parentNodeElement(const XmlNode& node)
{
    const XmlNode container = node.parentNode();
    const XmlNode parent = container.isNull() ? XmlNode() : container.parentNode();
    // The name check matters for a top node: two steps up there may be an element that is not a
    // node.
    return !parent.isNull() && parent.isElement() && parent.nodeName() == QLatin1String("node") ? parent : XmlNode();
}

[[noreturn]] void refuse(const QString& description)
{
    throw com::ComError(com::ComError::InvalidProcedureCall, QStringLiteral("TreeChartXML"), description);
}

} // namespace

TreeChartXML::TreeChartXML() = default;
TreeChartXML::~TreeChartXML() = default;

void TreeChartXML::SetRelationship(const QString& ID,
                                   const QString& ParentID,
                                   const QString& SiblingID,
                                   SiblingEnum sibPosition)
{
    XmlNode node = FindNode(ID);
    XmlNode parent = FindNode(ParentID);
    if (node.isNull() || parent.isNull())
        refuse(QStringLiteral("No node has that id."));
    // Detaching first would drop the subtree together with a parent that lies inside it.
    if (node == parent || node.isAncestorOf(parent))
        refuse(QStringLiteral("A node cannot move below itself."));
    // The local handle node still holds the element after it leaves the tree, so the same element
    // with its subtree is inserted again below.
    DetachNode(ID);
    // A parent that had no children yet may lack the container, which is then created.
    XmlNode nodes = childElement(parent, QStringLiteral("nodes"));
    if (nodes.isNull())
        nodes = parent.appendChild(m_document.createElement(QStringLiteral("nodes")));
    // Looked up after the detach, so a SiblingID equal to ID is no longer found and the move is
    // handled as one without a sibling.
    const XmlNode sibling = SiblingID.isEmpty() ? XmlNode() : FindNode(SiblingID);
    if (sibling.isNull()) {
        // With no sibling to refer to, sibLast appends and the other positions put the node first.
        if (!nodes.hasChildNodes() || sibPosition == sibLast)
            nodes.appendChild(node);
        else
            nodes.insertBefore(node, nodes.firstChild());
    } else {
        // The sibling's own container decides where the node lands, so SiblingID has to name a
        // child of ParentID.
        InsertSibling(node, sibling, sibPosition);
    }
    refresh();
}

void TreeChartXML::MoveNode(const QString& ID, MoveEnums MoveMode)
{
    // Standard exceptions raised during the move end here, so the caller gets no sign that a step
    // was refused.
    try {
        const XmlNode node = FindNode(ID);
        if (node.isNull())
            return;
        const XmlNode parent = parentNodeElement(node);
        switch (MoveMode) {
        case MoveIn:
            // The node becomes the last child of the sibling before it: with siblings A, B, C,
            // moving C in puts it after B's children.
            if (const XmlNode previous = previousElement(node); !previous.isNull())
                SetRelationship(ID, previous.attribute(QStringLiteral("id")), QString(), sibLast);
            break;
        case MoveOut:
            if (!parent.isNull()) {
                const XmlNode grandparent = parentNodeElement(parent);
                // A child of the top node has no grandparent node and stays where it is, so it
                // does not become a second top node. The id is needed because SetRelationship
                // finds its target by id.
                if (grandparent.isNull() || !grandparent.hasAttribute(QStringLiteral("id")))
                    break;
                // The former parent serves as the sibling, so the node lands directly after it.
                SetRelationship(
                    ID, grandparent.attribute(QStringLiteral("id")), parent.attribute(QStringLiteral("id")), sibAfter);
            }
            break;
        case MoveUp:
            // The parent test keeps a top node in place, as SetRelationship needs a parent id.
            if (const XmlNode previous = previousElement(node); !previous.isNull() && !parent.isNull())
                SetRelationship(
                    ID, parent.attribute(QStringLiteral("id")), previous.attribute(QStringLiteral("id")), sibBefore);
            break;
        case MoveDown:
            // With siblings A, B, C, moving A down inserts it after B and gives B, A, C.
            if (const XmlNode next = nextElement(node); !next.isNull() && !parent.isNull())
                SetRelationship(
                    ID, parent.attribute(QStringLiteral("id")), next.attribute(QStringLiteral("id")), sibAfter);
            break;
        }
        refresh();
    } catch (const std::exception&) {
    }
}

void TreeChartXML::AddNewTreeChartItem(TreeChartItem& oTreeChartItem, SiblingEnum sibPosition, const QString& SiblingID)
{
    if (m_root.isNull())
        return;
    const auto allNodes = m_root.selectNodes(QStringLiteral("//node"));
    // This is the second nodes element in document order. Where a single top node sits in an outer
    // nodes element, the first one holds that top node and the second holds its children.
    const XmlNode topChildren = m_root.selectNodes(QStringLiteral("//nodes")).item(1);
    // With one node in the chart there is no sibling to copy, so the top node is cloned and the
    // clone becomes its child; sibPosition and SiblingID play no part.
    if (allNodes.size() == 1) {
        XmlNode top = allNodes.item(0);
        // Cloned before a nodes container is added or filled below, so the copy does not contain
        // itself.
        XmlNode copy = top.cloneNode(true);
        copy.setAttribute(QStringLiteral("id"), oTreeChartItem.ID);
        // A top node written without a nodes element still takes the child.
        XmlNode children = childElement(top, QStringLiteral("nodes"));
        if (children.isNull())
            children = top.appendChild(m_document.createElement(QStringLiteral("nodes")));
        children.appendChild(copy);
    } else {
        XmlNode sibling;
        // Without a SiblingID the first child of the top node serves as the pattern, and the new
        // node goes to the end of that row whatever position was asked for.
        if (SiblingID.isEmpty()) {
            XmlNode first = topChildren.isNull() ? XmlNode() : topChildren.firstChild();
            while (!first.isNull() && !first.isElement())
                first = first.nextSibling();
            sibling = first;
            sibPosition = sibLast;
        } else {
            sibling = FindNode(SiblingID);
        }
        // An unknown SiblingID inserts nothing.
        if (!sibling.isNull()) {
            XmlNode copy = sibling.cloneNode(true);
            // The sibling's children must not come along, or their ids would occur twice in the
            // chart.
            const XmlNode nodes = childElement(copy, QStringLiteral("nodes"));
            if (!nodes.isNull())
                copy.removeChild(nodes);
            copy.setAttribute(QStringLiteral("id"), oTreeChartItem.ID);
            InsertSibling(copy, sibling, sibPosition);
        }
    }
    // The inserted copy is a placeholder that carries the item's id; this call finds it by that id
    // and replaces it with the item's own content.
    UpdateTreeChartItem(oTreeChartItem);
}

Outline& TreeChartXML::outline()
{
    // Created on first use, also by refresh. The outline holds a plain pointer back to this chart,
    // which owns it.
    if (!m_outline) {
        m_outline = std::make_unique<Outline>();
        m_outline->setTreeChartXML(this);
    }
    return *m_outline;
}

bool TreeChartXML::LoadFile(const QString& FilePath)
{
    // Kept for a later SaveFile without a path. Loading does not refresh the outline.
    m_path = FilePath;
    m_document = XmlDocument();
    const bool loaded = m_document.load(FilePath);
    m_root = m_document.documentElement();
    return loaded && !m_root.isNull();
}

// The remembered path stays as it was, so SaveFile without an argument still writes to the earlier
// file.
bool TreeChartXML::LoadXML(const QString& XMLText)
{
    m_document = XmlDocument();
    const bool loaded = m_document.loadXML(XMLText);
    m_root = m_document.documentElement();
    return loaded && !m_root.isNull();
}

bool TreeChartXML::SaveFile(const QString& FilePath)
{
    if (!FilePath.isEmpty())
        m_path = FilePath;
    if (m_path.isEmpty())
        return false;
    return m_document.save(m_path);
}

std::shared_ptr<TreeChartItem> TreeChartXML::GetTreeChartItem(const QString& ID) const
{
    const XmlNode node = FindNode(ID);
    if (node.isNull())
        return nullptr;
    auto item = std::make_shared<TreeChartItem>();
    item->Deserialize(QVariant::fromValue(node));
    return item;
}

void TreeChartXML::UpdateTreeChartItem(TreeChartItem& oTreeChartItem)
{
    const XmlNode node = FindNode(oTreeChartItem.ID);
    if (!node.isNull()) {
        XmlDocument parsed;
        // The text is parsed in a separate document first; if that fails, the existing element
        // stays untouched.
        if (parsed.loadXML(oTreeChartItem.Serialize(1))) {
            XmlNode container = node.parentNode();
            // The whole element is swapped, children included, so the subtree afterwards is the
            // one Serialize took from the item's SourceNode.
            const XmlNode replaced = container.replaceChild(parsed.documentElement(), node);
            if (!replaced.isNull()) {
                // The item still pointed at its former element. Binding it to the one now in the
                // chart and dropping its picture collection makes later picture changes land in
                // this document.
                oTreeChartItem.SourceNode = FindNode(oTreeChartItem.ID);
                oTreeChartItem.setBlobs(nullptr);
            }
        }
    }
    refresh();
}

void TreeChartXML::RemoveNode(const QString& ID)
{
    try {
        // An unknown id raises here, which skips the refresh and is swallowed below.
        DetachNode(ID);
        refresh();
    } catch (const std::exception&) {
    }
}

XmlNode TreeChartXML::FindNode(const QString& ID) const
{
    if (m_root.isNull() || ID.isEmpty())
        return {};
    return m_root.findDescendantById(ID, QStringLiteral("node"));
}

void TreeChartXML::DetachNode(const QString& ID)
{
    const XmlNode node = FindNode(ID);
    if (node.isNull())
        refuse(QStringLiteral("No node has that id."));
    XmlNode(node.parentNode()).removeChild(node);
}

void TreeChartXML::InsertSibling(const XmlNode& NewNode, const XmlNode& SiblingNode, SiblingEnum sibPosition)
{
    XmlNode container = SiblingNode.parentNode();
    if (container.isNull())
        return;
    switch (sibPosition) {
    case sibFirst:
        if (container.hasChildNodes())
            container.insertBefore(NewNode, container.firstChild());
        else
            container.appendChild(NewNode);
        break;
    case sibBefore:
        container.insertBefore(NewNode, SiblingNode);
        break;
    case sibAfter:
        // The next sibling of whatever kind is used, not the next element, so the new node stands
        // directly after its sibling, ahead of following white space.
        if (const XmlNode next = SiblingNode.nextSibling(); !next.isNull())
            container.insertBefore(NewNode, next);
        else
            container.appendChild(NewNode);
        break;
    case sibLast:
    default:
        container.appendChild(NewNode);
        break;
    }
}

void TreeChartXML::setXMLDocument(const XmlDocument& document)
{
    // m_root is left as it was, and FindNode searches from m_root, so setRootElement has to be
    // called as well.
    m_document = document;
}

void TreeChartXML::refresh()
{
    outline().Refresh();
}

} // namespace WXN8_Treechart
