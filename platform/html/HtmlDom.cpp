/*
 * Keeps a libxml2 tree behind a shared DomData. loadHtml() builds a new tree and then swaps it in,
 * while HtmlNode handles share the tree they came from and keep it alive after the swap. Copies of
 * an HtmlDom share one page until either loads another.
 */
#include "platform/html/HtmlDom.h"
#include "platform/html/HtmlDomData.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

namespace platform::html {

namespace detail {

DomData::~DomData()
{
    // Removed nodes are unlinked, so xmlFreeDoc() would not reach them. They go first because
    // xmlFreeNode() looks into the node's document for its string dictionary.
    for (xmlNodePtr node : removed)
        xmlFreeNode(node);
    if (doc)
        xmlFreeDoc(doc);
}

xmlDocPtr parseHtml(const QString& html)
{
    const QByteArray bytes = html.toUtf8();
    // The caller owns the result, which can be null.
    return htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                          HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

xmlNodePtr findElement(xmlNodePtr from, const char* name)
{
    // Goes depth first through `from`, its descendants and its following siblings; a null start
    // finds nothing.
    for (xmlNodePtr node = from; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            return node;
        if (xmlNodePtr inner = findElement(node->children, name))
            return inner;
    }
    return nullptr;
}

} // namespace detail

HtmlDom::HtmlDom()
    : m_dom(std::make_shared<detail::DomData>())
{
    loadHtml(QString());
}

void HtmlDom::loadHtml(const QString& html)
{
    auto dom = std::make_shared<detail::DomData>();
    dom->doc = detail::parseHtml(html.trimmed().isEmpty() ? QStringLiteral("<html><body></body></html>") : html);
    if (!dom->doc)
        dom->doc = detail::parseHtml(QStringLiteral("<html><body></body></html>"));
    xmlNodePtr root = xmlDocGetRootElement(dom->doc);
    // A page may parse without a body, a frameset for one; body() would then answer a null node.
    if (root && !detail::findElement(root, "body"))
        xmlAddChild(root, xmlNewDocNode(dom->doc, nullptr, reinterpret_cast<const xmlChar*>("body"), nullptr));
    m_dom = dom;
}

QString HtmlDom::html() const
{
    xmlChar* text = nullptr;
    int size = 0;
    // Format 0 adds no indentation. The buffer belongs to the caller and is released with
    // xmlFree().
    htmlDocDumpMemoryFormat(m_dom->doc, &text, &size, 0);
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}

HtmlNode HtmlDom::documentElement() const
{
    return HtmlNode(m_dom, xmlDocGetRootElement(m_dom->doc));
}

HtmlNode HtmlDom::body() const
{
    return HtmlNode(m_dom, detail::findElement(xmlDocGetRootElement(m_dom->doc), "body"));
}

} // namespace platform::html
