/*
 * Turns SAX events into a libxml2 tree, with m_current as the element now open. A start tag adds a
 * child there and moves down, character data goes into it, and an end tag tidies blank text and
 * moves back up. While m_current is null, the next element becomes the root.
 */
#include "platform/xml/SaxDomWriter.h"

#include "platform/xml/XmlHandles.h"

namespace platform::xml {

using namespace detail;

SaxDomWriter::SaxDomWriter() = default;

void SaxDomWriter::reset()
{
    m_document = XmlDocument();
    m_current = XmlNode();
}

bool SaxDomWriter::startDocument()
{
    reset();
    return true;
}

bool SaxDomWriter::endDocument()
{
    m_current = XmlNode();
    return true;
}

bool SaxDomWriter::startElement(const QString& namespaceUri,
                                const QString& localName,
                                const QString& qName,
                                const SaxAttributes& attributes)
{
    Q_UNUSED(namespaceUri)
    auto* doc = static_cast<xmlDocPtr>(m_document.rawDocument());
    // With no open element the document node itself serves as the parent.
    xmlNodePtr parent = m_current.isNull() ? reinterpret_cast<xmlNodePtr>(doc) : nodeOf(m_current);
    const QString name = localName.isEmpty() ? qName : localName;
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, BAD_CAST name.toUtf8().constData(), nullptr);
    XmlNode handle = wrap(element);
    if (!insertNode(parent, element, nullptr))
        return false; // a second root element
    // Declarations first, so the prefixes of the element and its attributes resolve.
    for (int i = 0; i < attributes.length(); ++i) {
        const QString attributeName = attributes.qName(i);
        if (attributeName == u"xmlns" || attributeName.startsWith(u"xmlns:"))
            setAttributeValue(element, attributeName, attributes.value(i));
    }
    const qsizetype colon = qName.indexOf(u':');
    const QByteArray prefix = colon > 0 ? qName.left(colon).toUtf8() : QByteArray();
    // The search climbs through the parents, so the element must already be in the tree. Without a
    // prefix it looks for the default namespace.
    if (xmlNsPtr ns = xmlSearchNs(doc, element, prefix.isEmpty() ? nullptr : BAD_CAST prefix.constData()))
        xmlSetNs(element, ns);
    else if (colon > 0) {
        // An undeclared prefix stays part of the name: "w:p" without xmlns:w becomes an element
        // named "w:p".
        xmlNodeSetName(element, BAD_CAST qName.toUtf8().constData());
        treeOf(doc)->names.invalidate();
        touched(element);
    }
    for (int i = 0; i < attributes.length(); ++i) {
        const QString attributeName = attributes.qName(i);
        if (attributeName != u"xmlns" && !attributeName.startsWith(u"xmlns:"))
            setAttributeValue(element, attributeName, attributes.value(i));
    }
    m_current = handle;
    return true;
}

bool SaxDomWriter::endElement(const QString& namespaceUri, const QString& localName, const QString& qName)
{
    Q_UNUSED(namespaceUri) Q_UNUSED(localName) Q_UNUSED(qName)
    xmlNodePtr element = nodeOf(m_current);
    // An end tag with no open element is ignored.
    if (!element)
        return true;
    // Same white-space rule as a load: blank text beside other nodes is dropped.
    if (!m_document.preserveWhiteSpace()) {
        for (xmlNodePtr child = element->children; child;) {
            // Taken first, because child may be freed below.
            xmlNodePtr next = child->next;
            if (!child->_private && detail::isDroppedBlank(child)) {
                detail::touched(element);
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            }
            child = next;
        }
    }
    xmlNodePtr parent = element->parent;
    // The root's parent is the document node, not an element, so closing the root leaves m_current
    // null.
    m_current = parent && parent->type == XML_ELEMENT_NODE ? wrap(parent) : XmlNode();
    return true;
}

bool SaxDomWriter::characters(const QString& text)
{
    xmlNodePtr element = nodeOf(m_current);
    // Text outside the root element is dropped.
    if (!element || text.isEmpty())
        return true;
    const QByteArray bytes = text.toUtf8();
    xmlNodePtr last = element->last;
    // A run of text can arrive in pieces, so "a" followed by "b" extends one node to "ab" instead
    // of making two.
    if (last && last->type == XML_TEXT_NODE && !last->_private) {
        touched(element);
        xmlNodeAddContentLen(last, BAD_CAST bytes.constData(), int(bytes.size()));
        return true;
    }
    insertNode(element, xmlNewDocTextLen(element->doc, BAD_CAST bytes.constData(), int(bytes.size())), nullptr);
    return true;
}

} // namespace platform::xml
