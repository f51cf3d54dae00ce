/*
 * Gives callers reference-counted handles on libxml2 nodes and turns their calls into reads and
 * edits of the tree. Copies of a handle share one proxy, and the last to go releases it. Reads
 * look at the libxml2 structures directly, while child edits go through shared helpers such as
 * insertNode() and detachNode(); code that changes attributes or content itself also has to call
 * touched() or update the id index. Searches by id use the document's index for nodes in the
 * document tree and walk the children or the subtree for nodes outside it. A null handle gives
 * null or empty results.
 */
#include "platform/xml/XmlNode.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlHandles.h"
#include "platform/xml/XmlNodeList.h"
#include "platform/xml/detail/XPathQuery.h"

#include <libxml/xpath.h>

#include <QtCore/QDateTime>

#include <algorithm>

namespace platform::xml {

using namespace detail;

namespace {

// Registered when the library loads, so that the handle types can be named in a QVariant or an invoked call.
[[maybe_unused]] const bool s_metaTypesRegistered = [] {
    qRegisterMetaType<XmlNode>();
    qRegisterMetaType<XmlNodeList>();
    qRegisterMetaType<XmlDocument>();
    return true;
}();

bool isElementNode(xmlNodePtr node)
{
    return node && node->type == XML_ELEMENT_NODE;
}

// Attributes are left out on purpose of navigation: libxml2 keeps their values in child text
// nodes, which firstChild(), childNodes() and the like thus do not show.
bool isContainer(xmlNodePtr node)
{
    return node && (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE
                    || node->type == XML_DOCUMENT_FRAG_NODE);
}

QString dataTypeOf(xmlNodePtr element)
{
    if (!isElementNode(element))
        return QString();
    // Looked up by namespace, so it does not matter which prefix the document binds to it.
    // xmlGetNsProp returns a copy that has to be freed here.
    xmlChar* value = xmlGetNsProp(element, BAD_CAST "dt", BAD_CAST "urn:schemas-microsoft-com:datatypes");
    QString result = toQString(value);
    xmlFree(value);
    return result;
}

} // namespace

XmlNode::XmlNode(detail::NodeProxy* proxy) : m_proxy(proxy)
{
    if (m_proxy)
        ++m_proxy->refs;
}

XmlNode::XmlNode(const XmlNode& other) : m_proxy(other.m_proxy)
{
    if (m_proxy)
        ++m_proxy->refs;
}

// The reference passes over without a change of the count, and the source becomes a null handle.
XmlNode::XmlNode(XmlNode&& other) noexcept : m_proxy(std::exchange(other.m_proxy, nullptr)) {}

XmlNode& XmlNode::operator=(const XmlNode& other)
{
    if (this != &other) {
        // The copy counts the new proxy before the old one is let go. After the swap it holds the
        // old proxy and releases it at the end of the block.
        XmlNode copy(other);
        std::swap(m_proxy, copy.m_proxy);
    }
    return *this;
}

XmlNode& XmlNode::operator=(XmlNode&& other) noexcept
{
    if (this != &other) {
        // Takes over the current proxy and lets go of it at the end of the block, when the new one
        // is already in place.
        XmlNode old(std::move(*this));
        m_proxy = std::exchange(other.m_proxy, nullptr);
    }
    return *this;
}

XmlNode::~XmlNode()
{
    // Each handle counts once, so only the last one hands the proxy to releaseProxy().
    if (m_proxy && --m_proxy->refs == 0)
        releaseProxy(m_proxy);
}

void* XmlNode::rawNode() const
{
    return nodeOf(*this);
}

// Hashes the address of the node, so it stands for identity: two nodes with equal content are
// different keys.
size_t qHash(const XmlNode& node, size_t seed) noexcept
{
    return ::qHash(node.rawNode(), seed);
}

// Folds some libxml2 kinds together: an HTML document counts as Document, and both doctype kinds
// as DocumentType. Kinds without a counterpart give Other, and Null is kept for a null handle.
XmlNodeType XmlNode::nodeType() const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return XmlNodeType::Null;
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return XmlNodeType::Element;
    case XML_ATTRIBUTE_NODE:
        return XmlNodeType::Attribute;
    case XML_TEXT_NODE:
        return XmlNodeType::Text;
    case XML_CDATA_SECTION_NODE:
        return XmlNodeType::CData;
    case XML_ENTITY_REF_NODE:
        return XmlNodeType::EntityReference;
    case XML_PI_NODE:
        return XmlNodeType::ProcessingInstruction;
    case XML_COMMENT_NODE:
        return XmlNodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return XmlNodeType::Document;
    case XML_DTD_NODE:
    case XML_DOCUMENT_TYPE_NODE:
        return XmlNodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE:
        return XmlNodeType::DocumentFragment;
    default:
        return XmlNodeType::Other;
    }
}

QString XmlNode::nodeName() const
{
    xmlNodePtr node = nodeOf(*this);
    return node ? qualifiedName(node) : QString();
}

QString XmlNode::baseName() const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return QString();
    if (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) {
        QString name = toQString(node->name);
        // An attribute set with an undeclared prefix keeps it in its name.
        const qsizetype colon = name.indexOf(u':');
        // With a namespace bound, libxml2 holds the prefix in ns and the name is returned as it
        // is. Without one, "p:x" gives "x".
        return colon >= 0 && !node->ns ? name.mid(colon + 1) : name;
    }
    if (node->type == XML_PI_NODE)
        return toQString(node->name);
    return QString();
}

QString XmlNode::prefix() const
{
    xmlNodePtr node = nodeOf(*this);
    if (node && (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns)
        return toQString(node->ns->prefix);
    return QString();
}

QString XmlNode::namespaceURI() const
{
    xmlNodePtr node = nodeOf(*this);
    if (node && (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns)
        return toQString(node->ns->href);
    return QString();
}

QString XmlNode::nodeValue() const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node || node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE
        || node->type == XML_DOCUMENT_FRAG_NODE)
        return QString();
    xmlChar* content = xmlNodeGetContent(node);
    // Missing content becomes an empty string. The null string is kept for what has no value at
    // all: elements, documents, fragments and null handles.
    QString result = content ? toQString(content) : QStringLiteral("");
    xmlFree(content);
    return result;
}

void XmlNode::setNodeValue(const QString& value)
{
    xmlNodePtr node = nodeOf(*this);
    // setText() would replace the children of an element, so containers are turned away before it
    // is called.
    if (!node || isContainer(node))
        return;
    setText(value);
}

QString XmlNode::text() const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return QString();
    // A document stands for its root element here. Without a root the text is empty, but not null.
    if (node->type == XML_DOCUMENT_NODE)
        node = xmlDocGetRootElement(node->doc);
    if (!node)
        return QStringLiteral("");
    // An element of one text or CDATA child, the usual case, is read in place.
    const xmlNode* only = node->type == XML_ELEMENT_NODE ? node->children : nullptr;
    if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE))
        return only->content ? toQString(only->content) : QStringLiteral("");
    // The general case joins the text of all descendants: "<a>x<b>y</b></a>" gives "xy". The
    // result is a new string that has to be freed.
    xmlChar* content = xmlNodeGetContent(node);
    QString result = content ? toQString(content) : QStringLiteral("");
    xmlFree(content);
    return result;
}

void XmlNode::setText(const QString& text)
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return;
    // Called ahead of the change, as in setAttributeNS() and setDataType(). Code that writes to a
    // node by itself should keep this order.
    touched(node);
    const QByteArray value = text.toUtf8();
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
        removeChildren(node);
        // An empty value leaves the element without children instead of with an empty text node.
        // The null reference node makes insertNode() append.
        if (!value.isEmpty())
            insertNode(node, xmlNewDocTextLen(node->doc, BAD_CAST value.constData(), int(value.size())), nullptr);
        return;
    case XML_ATTRIBUTE_NODE: {
        // An attribute on an element is set by name through that element, the same way as
        // setAttribute() takes.
        if (node->parent) {
            setAttributeValue(node->parent, nodeName(), text);
        } else {
            // A detached attribute has no element to go through, so its value nodes are swapped by
            // hand. Parent, children and last must agree afterwards, or later walks and frees
            // would go astray.
            xmlFreeNodeList(node->children);
            node->children = node->last = nullptr;
            xmlNodePtr child = xmlNewDocText(node->doc, BAD_CAST value.constData());
            child->parent = node;
            node->children = node->last = child;
        }
        return;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        // For these kinds the content is stored as given, without parsing entities, so "&" needs
        // no escape.
        xmlNodeSetContentLen(node, BAD_CAST value.constData(), int(value.size()));
        return;
    default:
        return;
    }
}

QString XmlNode::xml() const
{
    xmlNodePtr node = nodeOf(*this);
    return node ? nodeMarkup(node) : QString();
}

namespace {

// A name as UTF-8, on the stack when it is a short ASCII one (as nearly every name is).
class Utf8Name
{
public:
    explicit Utf8Name(const QString& name)
    {
        // The first character outside ASCII switches to a full conversion. Nothing has been stored
        // by then, so m_bytes holds just the converted name.
        for (const QChar c : name) {
            if (c.unicode() >= 0x80) {
                const QByteArray utf8 = name.toUtf8();
                m_bytes.append(utf8.constData(), utf8.size());
                return;
            }
        }
        // Each ASCII character is one byte in UTF-8, so the number of characters is also the
        // number of bytes.
        m_bytes.resize(name.size());
        std::transform(name.cbegin(), name.cend(), m_bytes.begin(), [](QChar c) { return char(c.unicode()); });
    }
    // Points into this object, so the Utf8Name must live as long as the view is used. Callers keep
    // it in a local variable.
    QByteArrayView view() const { return QByteArrayView(m_bytes.constData(), m_bytes.size()); }

private:
    QVarLengthArray<char, 64> m_bytes;
};

// The namespace declared under an "xmlns" or "xmlns:p" name, or null when the name is none of those. Found
// tells whether such a name is declared.
xmlNsPtr declaredNamespace(xmlNodePtr element, QByteArrayView qname, bool* declaration)
{
    *declaration = qname == QByteArrayView("xmlns") || qname.startsWith("xmlns:");
    if (!*declaration)
        return nullptr;
    // "xmlns:p" has 6 characters before its prefix, which leaves "p". Plain "xmlns" has only 5, so
    // min() keeps the cut in range and the prefix is empty.
    const QByteArrayView prefix = qname.sliced(std::min<qsizetype>(6, qname.size()));
    for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
        // A default declaration has a null prefix in libxml2, which is what an empty prefix looks
        // for. Only declarations on this element are searched, not those it inherits.
        if (prefix.isEmpty() ? !ns->prefix : (ns->prefix && prefix == QByteArrayView(ns->prefix)))
            return ns;
    }
    return nullptr;
}

} // namespace

QString XmlNode::attribute(const QString& name) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!isElementNode(node))
        return QString();
    const Utf8Name qname(name);
    bool declaration = false;
    // libxml2 keeps namespace declarations apart from the attributes, so findAttribute() is not
    // the place to look for them.
    if (const xmlNsPtr ns = declaredNamespace(node, qname.view(), &declaration))
        return toQString(ns->href);
    // The name is an xmlns one but is not declared here. It must not go on to be looked up as an
    // ordinary attribute.
    if (declaration)
        return QString();
    const xmlAttrPtr attribute = findAttribute(node, qname.view());
    return attribute ? attributeText(attribute) : QString();
}

QString XmlNode::attributeNS(const QString& namespaceUri, const QString& localName) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!isElementNode(node))
        return QString();
    const QByteArray uri = namespaceUri.toUtf8();
    const QByteArray local = localName.toUtf8();
    // A null URI asks for an attribute that is in no namespace.
    xmlAttrPtr attribute = xmlHasNsProp(node, BAD_CAST local.constData(),
                                        uri.isEmpty() ? nullptr : BAD_CAST uri.constData());
    if (!attribute)
        return QString();
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
    QString result = value ? toQString(value) : QStringLiteral("");
    xmlFree(value);
    // An attribute that exists but is empty gives an empty string, so that a null string means
    // there is no such attribute.
    if (result.isNull())
        result = QStringLiteral("");
    return result;
}

bool XmlNode::hasAttribute(const QString& name) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!isElementNode(node))
        return false;
    const Utf8Name qname(name);
    bool declaration = false;
    if (const xmlNsPtr ns = declaredNamespace(node, qname.view(), &declaration))
        return ns->href != nullptr;
    return !declaration && findAttribute(node, qname.view());
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    xmlNodePtr node = nodeOf(*this);
    if (isElementNode(node) && !name.isEmpty())
        setAttributeValue(node, name, value);
}

void XmlNode::setAttributeNS(const QString& namespaceUri, const QString& qualifiedName, const QString& value)
{
    xmlNodePtr node = nodeOf(*this);
    if (!isElementNode(node) || qualifiedName.isEmpty())
        return;
    if (namespaceUri.isEmpty()) {
        setAttributeValue(node, qualifiedName, value);
        return;
    }
    const QByteArray uri = namespaceUri.toUtf8();
    const qsizetype colon = qualifiedName.indexOf(u':');
    const QByteArray prefix = colon > 0 ? qualifiedName.left(colon).toUtf8() : QByteArray();
    const QByteArray local = qualifiedName.mid(colon + 1).toUtf8();
    // A default namespace does not apply to attributes, so a binding without a prefix is no use
    // and a prefixed one is declared. A binding already in scope wins over the prefix asked for:
    // if "q" is bound to the URI, "p:x" is stored as "q:x".
    xmlNsPtr ns = xmlSearchNsByHref(node->doc, node, BAD_CAST uri.constData());
    if (!ns || !ns->prefix)
        ns = xmlNewNs(node, BAD_CAST uri.constData(), prefix.isEmpty() ? BAD_CAST "ns0" : BAD_CAST prefix.constData());
    // xmlNewNs gives null when this element already declares the prefix. The attribute is then not
    // set.
    if (!ns)
        return;
    touched(node);
    xmlSetNsProp(node, ns, BAD_CAST local.constData(), BAD_CAST value.toUtf8().constData());
}

void XmlNode::removeAttribute(const QString& name)
{
    xmlNodePtr node = nodeOf(*this);
    if (!isElementNode(node))
        return;
    const QByteArray qname = name.toUtf8();
    if (qname == "xmlns" || qname.startsWith("xmlns:"))
        return; // declarations stay: nodes may still use them
    if (xmlAttrPtr attribute = findAttribute(node, qname))
        removeAttributeNode(attribute);
}

XmlNode XmlNode::attributeNode(const QString& name) const
{
    xmlNodePtr node = nodeOf(*this);
    return wrap(reinterpret_cast<xmlNodePtr>(findAttribute(node, name.toUtf8())));
}

// Moves the attribute node itself, not a copy, so handles on it stay good. Returns the attribute
// of the same name that it displaced. The result is a null handle if there was none, if the
// arguments do not fit, or if the attribute is on this element already.
XmlNode XmlNode::setAttributeNode(const XmlNode& attribute)
{
    xmlNodePtr node = nodeOf(*this);
    xmlNodePtr attr = nodeOf(attribute);
    if (!isElementNode(node) || !attr || attr->type != XML_ATTRIBUTE_NODE)
        return XmlNode();
    if (attr->parent == node)
        return XmlNode();
    const QString name = attribute.nodeName();
    const QString value = attribute.nodeValue();
    XmlNode replaced = attributeNode(name);
    // Keeps the proxy counted for the whole move, whatever becomes of the caller's handle.
    XmlNode keepNew = attribute;
    if (attr->parent)
        detachNode(attr);
    if (!replaced.isNull())
        removeAttributeNode(reinterpret_cast<xmlAttrPtr>(nodeOf(replaced)));
    // Holds the tree the attribute comes from. Pointing the proxy to another tree below may drop
    // the last other reference to it while it is still needed.
    std::shared_ptr<TreeData> source = treeOf(attr->doc)->shared_from_this();
    if (attr->doc != node->doc) {
        // Adoption makes the node part of the target document. The proxy has to follow, since its
        // tree is what ownerDocument() goes by.
        xmlDOMWrapAdoptNode(nullptr, attr->doc, attr, node->doc, nullptr, 0);
        NodeProxy* proxy = attribute.proxy();
        proxy->tree = treeOf(node->doc)->shared_from_this();
    }
    // The node is linked by hand at the end of the element's attribute list. libxml2 keeps no
    // pointer to the last attribute, hence the walk, and next and prev must both be right for a
    // later removal.
    auto* link = reinterpret_cast<xmlAttrPtr>(attr);
    link->parent = node;
    link->next = nullptr;
    link->prev = nullptr;
    if (!node->properties) {
        node->properties = link;
    } else {
        xmlAttrPtr last = node->properties;
        while (last->next)
            last = last->next;
        last->next = link;
        link->prev = last;
    }
    TreeData* tree = treeOf(node->doc);
    // Linking by hand bypasses the helpers, so the index is told here. An index that is not built
    // yet needs no entry, and elements outside the document tree do not belong in it.
    if (name == u"id" && tree->ids.built && detail::isInDocumentTree(node))
        tree->ids.add(node, QByteArrayView(value.toUtf8()));
    return replaced;
}

// Namespace declarations are not in this list, because libxml2 does not keep them among the
// properties. attribute() can still read them by name.
XmlNodeList XmlNode::attributes() const
{
    XmlNodeList result;
    xmlNodePtr node = nodeOf(*this);
    if (isElementNode(node))
        for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
            result.append(wrap(reinterpret_cast<xmlNodePtr>(attribute)));
    return result;
}

void XmlNode::visitAttributes(const std::function<void(const XmlAttributeValue&)>& visit) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!isElementNode(node))
        return;
    // No handles are made for the attributes. The next pointer is read after the visitor returns,
    // so the visitor must not remove the attribute it is given.
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        XmlAttributeValue read;
        const xmlNs* ns = attribute->ns;
        // Prefix and local name are views into the tree, so a visitor that wants to keep them must
        // copy them.
        read.prefix = QByteArrayView(ns && ns->prefix ? reinterpret_cast<const char*>(ns->prefix) : "");
        read.localName = QByteArrayView(reinterpret_cast<const char*>(attribute->name));
        // A namespace with an empty URI counts as none.
        read.inNamespace = ns && ns->href && ns->href[0];
        read.value = attributeText(attribute);
        visit(read);
    }
}

XmlNode XmlNode::parentNode() const
{
    xmlNodePtr node = nodeOf(*this);
    // libxml2 points an attribute's parent at its element, but in the DOM an attribute has no
    // parent.
    if (!node || node->type == XML_ATTRIBUTE_NODE)
        return XmlNode();
    return wrap(node->parent);
}

XmlNode XmlNode::firstChild() const
{
    xmlNodePtr node = nodeOf(*this);
    return isContainer(node) ? wrap(node->children) : XmlNode();
}

XmlNode XmlNode::lastChild() const
{
    xmlNodePtr node = nodeOf(*this);
    return isContainer(node) ? wrap(node->last) : XmlNode();
}

XmlNode XmlNode::nextSibling() const
{
    xmlNodePtr node = nodeOf(*this);
    // For an attribute, next would be the following attribute of the element, which is not a
    // sibling in the DOM sense.
    return node && node->type != XML_ATTRIBUTE_NODE ? wrap(node->next) : XmlNode();
}

XmlNode XmlNode::previousSibling() const
{
    xmlNodePtr node = nodeOf(*this);
    return node && node->type != XML_ATTRIBUTE_NODE ? wrap(node->prev) : XmlNode();
}

XmlNodeList XmlNode::childNodes() const
{
    XmlNodeList result;
    xmlNodePtr node = nodeOf(*this);
    if (isContainer(node))
        for (xmlNodePtr child = node->children; child; child = child->next)
            result.append(wrap(child));
    return result;
}

int XmlNode::childCount() const
{
    xmlNodePtr node = nodeOf(*this);
    int count = 0;
    if (isContainer(node))
        for (xmlNodePtr child = node->children; child; child = child->next)
            ++count;
    return count;
}

XmlNode XmlNode::childAt(int index) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!isContainer(node) || index < 0)
        return XmlNode();
    xmlNodePtr child = node->children;
    // Walks from the first child on each call, so going through all children by index takes
    // quadratic time, where nextSibling() does not. An index past the end runs out of children and
    // gives a null handle.
    for (; child && index > 0; --index)
        child = child->next;
    return wrap(child);
}

bool XmlNode::hasChildNodes() const
{
    xmlNodePtr node = nodeOf(*this);
    return isContainer(node) && node->children;
}

XmlDocument XmlNode::ownerDocument() const
{
    return m_proxy ? documentOf(m_proxy->tree) : XmlDocument(std::shared_ptr<DocData>());
}

bool XmlNode::isInDocumentTree() const
{
    return detail::isInDocumentTree(nodeOf(*this));
}

// A node is not its own ancestor. The walk follows the raw parent pointers, so unlike with
// parentNode() an attribute counts as lying below its element.
bool XmlNode::isAncestorOf(const XmlNode& other) const
{
    xmlNodePtr node = nodeOf(*this);
    xmlNodePtr walk = nodeOf(other);
    if (!node || !walk || walk == node)
        return false;
    for (walk = walk->parent; walk; walk = walk->parent)
        if (walk == node)
            return true;
    return false;
}

XmlNode XmlNode::appendChild(const XmlNode& newChild)
{
    // Holds the node during the move and is the result on success. When insertNode() refuses, the
    // caller gets a null handle.
    XmlNode keep = newChild;
    return insertNode(nodeOf(*this), nodeOf(newChild), nullptr) ? keep : XmlNode();
}

// With a null refChild the new node goes to the end, as in appendChild().
XmlNode XmlNode::insertBefore(const XmlNode& newChild, const XmlNode& refChild)
{
    XmlNode keep = newChild;
    return insertNode(nodeOf(*this), nodeOf(newChild), nodeOf(refChild)) ? keep : XmlNode();
}

XmlNode XmlNode::replaceChild(const XmlNode& newChild, const XmlNode& oldChild)
{
    xmlNodePtr parent = nodeOf(*this);
    xmlNodePtr fresh = nodeOf(newChild);
    xmlNodePtr old = nodeOf(oldChild);
    if (!parent || !fresh || !old || old->parent != parent || old->type == XML_ATTRIBUTE_NODE)
        return XmlNode();
    // Taken before the node is detached, so that the old node still has a handle to be returned
    // by.
    XmlNode keepOld = oldChild;
    if (fresh == old)
        return keepOld;
    // At the document level the old root must go first, or the new one would be a second root.
    if (parent->type == XML_DOCUMENT_NODE && old->type == XML_ELEMENT_NODE) {
        // Marks the old root's place and has to be read before the detach. If the new node is that
        // very sibling, such as a comment after the root, it cannot be inserted before itself, and
        // the one after it is used instead.
        xmlNodePtr next = old->next;
        detachNode(old);
        if (!insertNode(parent, fresh, next == fresh ? fresh->next : next)) {
            // The insert was refused, so the old root goes back to where it was.
            insertNode(parent, old, next);
            return XmlNode();
        }
        return keepOld;
    }
    // Below the document level the new node goes in first, right before the old one. A refusal
    // then leaves the old child in place, and no position has to be remembered.
    if (!insertNode(parent, fresh, old))
        return XmlNode();
    detachNode(old);
    return keepOld;
}

XmlNode XmlNode::removeChild(const XmlNode& oldChild)
{
    xmlNodePtr parent = nodeOf(*this);
    xmlNodePtr old = nodeOf(oldChild);
    if (!parent || !old || old->parent != parent || old->type == XML_ATTRIBUTE_NODE)
        return XmlNode();
    // The detached node stays with this handle, so the caller can insert it somewhere else.
    XmlNode keep = oldChild;
    detachNode(old);
    return keep;
}

XmlNode XmlNode::cloneNode(bool deep) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return XmlNode();
    if (node->type == XML_DOCUMENT_NODE) {
        xmlDocPtr copy = xmlCopyDoc(node->doc, deep ? 1 : 0);
        // The copy gets a tree of its own. The declaration flag lives in TreeData and not in the
        // libxml2 document, so xmlCopyDoc does not bring it along.
        auto tree = newTree(copy);
        tree->hasDeclaration = treeOf(node->doc)->hasDeclaration;
        return wrap(reinterpret_cast<xmlNodePtr>(copy));
    }
    if (node->type == XML_ATTRIBUTE_NODE)
        return wrap(reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(node))));
    // For xmlDocCopyNode, 1 copies the whole subtree and 2 only the node with its attributes and
    // namespaces. A shallow clone of an element thus keeps its attributes but has no children.
    return wrap(xmlDocCopyNode(node, node->doc, deep ? 1 : 2));
}

XmlNode XmlNode::selectSingleNode(const QString& xpath, XPathError* error) const
{
    return selectSingleNode(xpath, QVariantMap(), error);
}

XmlNodeList XmlNode::selectNodes(const QString& xpath, XPathError* error) const
{
    return selectNodes(xpath, QVariantMap(), error);
}

XmlNodeList XmlNode::selectNodes(const QString& xpath, const QVariantMap& variables, XPathError* error) const
{
    XmlNodeList found;
    for (xmlNodePtr node : XPathQuery::all(nodeOf(*this), xpath, variables, error))
        found.append(wrap(node));
    return found;
}

XmlNode XmlNode::selectSingleNode(const QString& xpath, const QVariantMap& variables, XPathError* error) const
{
    return wrap(XPathQuery::first(nodeOf(*this), xpath, variables, error));
}

XmlNode XmlNode::findDescendantById(const QString& id, const QString& elementName) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return XmlNode();
    if (!detail::isInDocumentTree(node)) {
        // Outside the document tree the index does not reach: walk the subtree.
        return findDescendantsByAttribute(elementName, QStringLiteral("id"), id).item(0);
    }
    QVarLengthArray<xmlNodePtr, 4> candidates;
    // The index covers the whole document, so a hit counts only if the way up from it meets this
    // node. The walk starts at the parent, so the node is not found as its own descendant.
    for (xmlNodePtr element : indexedElements(node->doc, id, elementName)) {
        for (xmlNodePtr walk = element->parent; walk; walk = walk->parent) {
            if (walk == node) {
                candidates.append(element);
                break;
            }
        }
    }
    // Puts duplicates of an id in document order, so that the earliest one is returned.
    sortInDocumentOrder(candidates);
    return candidates.isEmpty() ? XmlNode() : wrap(candidates.first());
}

XmlNode XmlNode::findChildById(const QString& id, const QString& elementName) const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return XmlNode();
    // The index does not cover nodes outside the document tree, so the children are compared one
    // by one. The first match is the earliest already and needs no sorting.
    if (!detail::isInDocumentTree(node)) {
        const QByteArray key = id.toUtf8();
        const QByteArray name = elementName.toUtf8();
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE || !nameMatches(child, name))
                continue;
            xmlAttrPtr attribute = findAttribute(child, "id");
            if (attribute && wrap(reinterpret_cast<xmlNodePtr>(attribute)).nodeValue().toUtf8() == key)
                return wrap(child);
        }
        return XmlNode();
    }
    QVarLengthArray<xmlNodePtr, 4> candidates;
    for (xmlNodePtr element : indexedElements(node->doc, id, elementName))
        if (element->parent == node)
            candidates.append(element);
    sortInDocumentOrder(candidates);
    return candidates.isEmpty() ? XmlNode() : wrap(candidates.first());
}

XmlNodeList XmlNode::findDescendantsByAttribute(const QString& elementName, const QString& attributeName,
                                                const QString& value) const
{
    XmlNodeList result;
    xmlNodePtr top = nodeOf(*this);
    if (!isContainer(top))
        return result;
    const QByteArray name = elementName.toUtf8();
    const QByteArray attributeKey = attributeName.toUtf8();
    // Starts with the children, so the node itself is not part of the result even if it would
    // match.
    for (xmlNodePtr child = top->children; child; child = child->next) {
        forEachElement(child, [&](xmlNodePtr element) {
            if (!nameMatches(element, name))
                return;
            if (xmlAttrPtr attribute = findAttribute(element, attributeKey)) {
                xmlChar* content = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
                // The values must be equal as they stand, without trimming or folding of case.
                if (toQString(content) == value)
                    result.append(wrap(element));
                xmlFree(content);
            }
        });
    }
    return result;
}

QString XmlNode::dataType() const
{
    return dataTypeOf(nodeOf(*this));
}

void XmlNode::setDataType(const QString& dataType)
{
    xmlNodePtr node = nodeOf(*this);
    if (!isElementNode(node))
        return;
    const QByteArray uri = QString::fromUtf16(kDataTypesNamespace).toUtf8();
    // An empty type means no type: the attribute is removed, and its namespace declaration stays.
    if (dataType.isEmpty()) {
        if (xmlAttrPtr attribute = xmlHasNsProp(node, BAD_CAST "dt", BAD_CAST uri.constData()))
            removeAttributeNode(attribute);
        return;
    }
    // As in setAttributeNS(), an attribute needs a namespace with a prefix, so a default
    // declaration of the same URI is not enough and "dt" is declared here.
    xmlNsPtr ns = xmlSearchNsByHref(node->doc, node, BAD_CAST uri.constData());
    if (!ns || !ns->prefix)
        ns = xmlNewNs(node, BAD_CAST uri.constData(), BAD_CAST "dt");
    if (!ns) // the prefix "dt" names another namespace here
        ns = xmlNewNs(node, BAD_CAST uri.constData(), BAD_CAST "dt1");
    touched(node);
    xmlSetNsProp(node, ns, BAD_CAST "dt", BAD_CAST dataType.toUtf8().constData());
}

// The declared type picks the conversion. A number or date that does not parse comes back as its
// text, so callers should look at the type of the variant: "i4" with "12" gives the int 12, with
// "abc" the string "abc". An unknown type gives the text as well.
QVariant XmlNode::nodeTypedValue() const
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return QVariant();
    const QString type = dataTypeOf(node);
    const QString content = text();
    if (type.isEmpty() || type == u"string")
        return content;
    if (type == u"bin.base64")
        return QByteArray::fromBase64(content.toLatin1());
    if (type == u"bin.hex")
        return QByteArray::fromHex(content.toLatin1());
    bool ok = false;
    // The integer types up to four bytes all come back as int.
    if (type == u"int" || type == u"i4" || type == u"i2" || type == u"i1") {
        const int value = content.trimmed().toInt(&ok);
        return ok ? QVariant(value) : QVariant(content);
    }
    if (type == u"i8") {
        const qlonglong value = content.trimmed().toLongLong(&ok);
        return ok ? QVariant(value) : QVariant(content);
    }
    if (type == u"number" || type == u"r8" || type == u"r4" || type == u"float" || type == u"fixed.14.4") {
        const double value = content.trimmed().toDouble(&ok);
        return ok ? QVariant(value) : QVariant(content);
    }
    if (type == u"boolean") {
        const QString trimmed = content.trimmed();
        // There is no way back to the text here: "1" and "true" in any case are true, and all else
        // is false.
        return QVariant(trimmed == u"1" || trimmed.compare(u"true", Qt::CaseInsensitive) == 0);
    }
    if (type == u"date") {
        // Ten characters are the length of yyyy-MM-dd, so a time that follows the day is cut off.
        const QDate value = QDate::fromString(content.trimmed().left(10), Qt::ISODate);
        return value.isValid() ? QVariant(value) : QVariant(content);
    }
    if (type == u"dateTime") {
        const QDateTime value = QDateTime::fromString(content.trimmed(), Qt::ISODate);
        return value.isValid() ? QVariant(value) : QVariant(content);
    }
    return content;
}

// The counterpart of nodeTypedValue(): the type already on the node decides how the value is
// written, and it is not changed here. Call setDataType() first if both are to be set. Without a
// type, or with one not named below, the variant's own string form is stored.
void XmlNode::setNodeTypedValue(const QVariant& value)
{
    xmlNodePtr node = nodeOf(*this);
    if (!node)
        return;
    const QString type = dataTypeOf(node);
    if (type == u"bin.base64") {
        setText(QString::fromLatin1(value.toByteArray().toBase64()));
    } else if (type == u"bin.hex") {
        setText(QString::fromLatin1(value.toByteArray().toHex()));
    } else if (type == u"boolean") {
        // Written as a digit, which nodeTypedValue() reads back as the same boolean.
        setText(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (type == u"date") {
        setText(value.toDate().toString(Qt::ISODate));
    } else if (type == u"dateTime") {
        setText(value.toDateTime().toString(Qt::ISODate));
    } else {
        setText(value.toString());
    }
}

quint64 XmlNode::editStamp() const
{
    const NodeProxy* proxy = proxyOf(nodeOf(*this));
    return proxy ? proxy->stamp : 0;
}

} // namespace platform::xml
