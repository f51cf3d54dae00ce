/*
 * Implements a handle to one libxml2 node, together with a share in the page that owns it. A null
 * handle reads as empty and ignores edits. Text crosses as UTF-8 in both directions, and new HTML
 * is parsed in a document of its own and copied over by parseFragment(). Edits park replaced nodes
 * in DomData::removed instead of freeing them, since other handles may still point there.
 */
#include "platform/html/HtmlNode.h"
#include "platform/html/HtmlDomData.h"

#include <libxml/HTMLtree.h>

namespace platform::html {

namespace {

xmlNodePtr nodeOf(void* node)
{
    return static_cast<xmlNodePtr>(node);
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

const xmlChar* chars(const QByteArray& bytes)
{
    // Borrows the bytes: the pointer holds only as long as the array does. A temporary passed in
    // lives to the end of the full expression, which covers the libxml2 call around it.
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

QString dump(xmlDocPtr doc, xmlNodePtr node)
{
    // Without an encoder the buffer keeps libxml2's internal UTF-8, which is what fromUtf8() below
    // expects. The text must be copied before the close, which frees the buffer.
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    htmlNodeDumpFormatOutput(out, doc, node, "UTF-8", 0);
    xmlOutputBufferFlush(out);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                                           qsizetype(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return text;
}

// The nodes that `html` parses to, copied into `doc`, in order.
std::vector<xmlNodePtr> parseFragment(xmlDocPtr doc, const QString& html)
{
    std::vector<xmlNodePtr> nodes;
    xmlDocPtr parsed = detail::parseHtml(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
    if (!parsed)
        return nodes;
    if (xmlNodePtr body = detail::findElement(xmlDocGetRootElement(parsed), "body")) {
        // The copies are deep (1) and belong to `doc`, because `parsed` is freed below. The caller
        // must link them into the tree, or nothing frees them.
        for (xmlNodePtr child = body->children; child; child = child->next)
            nodes.push_back(xmlDocCopyNode(child, doc, 1));
    }
    xmlFreeDoc(parsed);
    return nodes;
}

void collect(xmlNodePtr from, const QByteArray& tag, QList<xmlNodePtr>& out)
{
    // Walks `from` and its following siblings, adding an element before its descendants, which
    // gives document order. Callers pass a node's children to leave the node itself out.
    for (xmlNodePtr node = from; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (tag == "*" || xmlStrcasecmp(node->name, chars(tag)) == 0)
            out.append(node);
        collect(node->children, tag, out);
    }
}

} // namespace

HtmlNode::HtmlNode(std::shared_ptr<detail::DomData> dom, void* node)
    : m_dom(std::move(dom))
    , m_node(node)
{
}

QString HtmlNode::tagName() const
{
    return m_node ? QString::fromUtf8(reinterpret_cast<const char*>(nodeOf(m_node)->name)).toUpper() : QString();
}

QString HtmlNode::attribute(const QString& name) const
{
    if (!m_node)
        return {};
    // The HTML parser stores attribute names in lower case, so the name is lowered to match. A
    // missing attribute gives null and ends as an empty string, just like an empty one;
    // hasAttribute() tells them apart.
    xmlChar* value = xmlGetProp(nodeOf(m_node), chars(utf8(name.toLower())));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool HtmlNode::hasAttribute(const QString& name) const
{
    return m_node && xmlHasProp(nodeOf(m_node), chars(utf8(name.toLower())));
}

void HtmlNode::setAttribute(const QString& name, const QString& value)
{
    if (m_node)
        xmlSetProp(nodeOf(m_node), chars(utf8(name.toLower())), chars(utf8(value)));
}

void HtmlNode::removeAttribute(const QString& name)
{
    if (m_node)
        xmlUnsetProp(nodeOf(m_node), chars(utf8(name.toLower())));
}

QString HtmlNode::innerHTML() const
{
    QString html;
    if (m_node) {
        for (xmlNodePtr child = nodeOf(m_node)->children; child; child = child->next)
            html += dump(m_dom->doc, child);
    }
    return html;
}

void HtmlNode::setInnerHTML(const QString& html)
{
    if (!m_node)
        return;
    xmlNodePtr node = nodeOf(m_node);
    // Unlinking moves the next child to the front, so the loop ends when none is left.
    while (xmlNodePtr child = node->children) {
        xmlUnlinkNode(child);
        m_dom->removed.push_back(child);
    }
    for (xmlNodePtr child : parseFragment(m_dom->doc, html))
        xmlAddChild(node, child);
}

QString HtmlNode::outerHTML() const
{
    return m_node ? dump(m_dom->doc, nodeOf(m_node)) : QString();
}

void HtmlNode::setOuterHTML(const QString& html)
{
    // An element that an edit took out itself has no parent, so there is no place to put the new
    // nodes and the call does nothing.
    if (!m_node || !nodeOf(m_node)->parent)
        return;
    xmlNodePtr node = nodeOf(m_node);
    // Each node goes directly before the old element, so they keep their order: for
    // `<b></b><i></i>`, b is placed first and i then lands between b and the old element.
    for (xmlNodePtr child : parseFragment(m_dom->doc, html))
        xmlAddPrevSibling(node, child);
    xmlUnlinkNode(node);
    // This handle still points to the old element, not to what replaced it.
    m_dom->removed.push_back(node);
}

QString HtmlNode::innerText() const
{
    if (!m_node)
        return {};
    // Joins the text of all descendants into a new string, which must be freed here.
    xmlChar* content = xmlNodeGetContent(nodeOf(m_node));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

QList<HtmlNode> HtmlNode::children() const
{
    QList<HtmlNode> result;
    if (m_node) {
        for (xmlNodePtr child = nodeOf(m_node)->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE)
                result.append(HtmlNode(m_dom, child));
        }
    }
    return result;
}

QList<HtmlNode> HtmlNode::elementsByTagName(const QString& tag) const
{
    QList<HtmlNode> result;
    if (!m_node)
        return result;
    QList<xmlNodePtr> nodes;
    collect(nodeOf(m_node)->children, utf8(tag), nodes);
    for (xmlNodePtr node : nodes)
        result.append(HtmlNode(m_dom, node));
    return result;
}

HtmlNode HtmlNode::elementById(const QString& id) const
{
    if (!m_node)
        return {};
    QList<xmlNodePtr> nodes;
    // The node itself is looked at first, so a search from the root element can also answer the
    // root.
    nodes.append(nodeOf(m_node));
    collect(nodeOf(m_node)->children, QByteArrayLiteral("*"), nodes);
    for (xmlNodePtr node : nodes) {
        if (HtmlNode(m_dom, node).id().compare(id, Qt::CaseInsensitive) == 0)
            return HtmlNode(m_dom, node);
    }
    return {};
}

} // namespace platform::html
