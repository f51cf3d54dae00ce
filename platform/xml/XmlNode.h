#pragma once

#include "platform/xml/XPathError.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>

namespace platform::xml {

class XmlDocument;
class XmlNodeList;
namespace detail {
struct NodeProxy;
}

/** Node kinds, numbered as the DOM numbers them. */
enum class XmlNodeType
{
    Null = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    EntityReference = 5,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 10,
    DocumentFragment = 11,
    Other = 12,
};

/** The data-type namespace of typed element content. */
inline constexpr const char16_t* kDataTypesNamespace = u"urn:schemas-microsoft-com:datatypes";

/** One attribute of an element, read without a node handle of its own. The name's bytes (UTF-8) are the
 *  document's own, valid while the attribute is visited. */
struct XmlAttributeValue
{
    QByteArrayView prefix; // empty when the name has none; then nodeName() is the local name
    QByteArrayView localName;
    QString value; // as nodeValue() gives it
    bool inNamespace = false; // namespaceURI() is not empty
};

/**
 * A cheap, reference-counted handle to one node of a document. The node stays valid while any handle points
 * into it, even after other code removed or replaced it; the document lives as long as any of its nodes is held.
 * A default-constructed handle is null; reading a null handle gives empty values, editing it does nothing.
 */
class XmlNode
{
public:
    XmlNode() = default;
    XmlNode(const XmlNode& other);
    XmlNode(XmlNode&& other) noexcept;
    XmlNode& operator=(const XmlNode& other);
    XmlNode& operator=(XmlNode&& other) noexcept;
    ~XmlNode();

    bool isNull() const { return m_proxy == nullptr; }
    XmlNodeType nodeType() const;
    bool isElement() const { return nodeType() == XmlNodeType::Element; }

    /** Qualified name ("dt:dt", "topicitem"); "#text", "#cdata-section", "#comment", "#document" for the others. */
    QString nodeName() const;
    /** Local name without prefix. */
    QString baseName() const;
    QString prefix() const;
    QString namespaceURI() const;
    /** Value of a text, CDATA, comment, PI or attribute node; null for elements and documents. */
    QString nodeValue() const;
    void setNodeValue(const QString& value);

    /** All descendant text (text and CDATA) in document order. */
    QString text() const;
    /** Replaces the children of an element by one text node (nothing for empty text); sets the value of others. */
    void setText(const QString& text);
    /** Outer markup of the node (for a document: the whole document with its declaration). */
    QString xml() const;

    // Attributes. A missing attribute reads as a null QString, distinct from an empty one.
    QString attribute(const QString& name) const;
    QString attributeNS(const QString& namespaceUri, const QString& localName) const;
    bool hasAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    void setAttributeNS(const QString& namespaceUri, const QString& qualifiedName, const QString& value);
    void removeAttribute(const QString& name);
    XmlNode attributeNode(const QString& name) const;
    /** Attaches an attribute node (made by createAttribute); returns the one it replaced, if any. */
    XmlNode setAttributeNode(const XmlNode& attribute);
    XmlNodeList attributes() const;
    /** Hands over the element's attributes in order, as attributes() would read them; cheaper when only their
     *  texts count. */
    void visitAttributes(const std::function<void(const XmlAttributeValue&)>& visit) const;

    // Navigation.
    XmlNode parentNode() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    /** All child nodes (elements, text, CDATA, comments, PIs). */
    XmlNodeList childNodes() const;
    int childCount() const;
    XmlNode childAt(int index) const;
    bool hasChildNodes() const;
    XmlDocument ownerDocument() const;
    /** True while the node hangs in its document's tree (not removed, not a fresh node). */
    bool isInDocumentTree() const;
    bool isAncestorOf(const XmlNode& node) const;

    // Edits. A node of another document is adopted into this one. Each returns the node it names in the DOM
    // (the inserted node, the replaced or removed old child), or a null node when the edit is not allowed.
    XmlNode appendChild(const XmlNode& newChild);
    XmlNode insertBefore(const XmlNode& newChild, const XmlNode& refChild);
    XmlNode replaceChild(const XmlNode& newChild, const XmlNode& oldChild);
    XmlNode removeChild(const XmlNode& oldChild);
    /** Copy of the node (with attributes; with its descendants when deep) belonging to the same document. */
    XmlNode cloneNode(bool deep) const;

    // XPath 1.0 with this node as context. A path of "//" searches the whole document. An expression that does
    // not compile, fails or selects no node set gives nothing; *error (when given) then says why, else it is cleared.
    XmlNode selectSingleNode(const QString& xpath, XPathError* error = nullptr) const;
    XmlNodeList selectNodes(const QString& xpath, XPathError* error = nullptr) const;
    /** As selectNodes, with $name variables bound to string, number or boolean values. */
    XmlNodeList selectNodes(const QString& xpath, const QVariantMap& variables, XPathError* error = nullptr) const;
    XmlNode selectSingleNode(const QString& xpath, const QVariantMap& variables, XPathError* error = nullptr) const;

    // Elements by their "id" attribute, through the document's index.
    /** First descendant element (document order) with that id and, when given, that element name. */
    XmlNode findDescendantById(const QString& id, const QString& elementName = QString()) const;
    /** First child element with that id and, when given, that element name. */
    XmlNode findChildById(const QString& id, const QString& elementName = QString()) const;
    /**
     * A number that every edit of this node or of anything below it changes and that no other node shares (0 for
     * no node): what was worked out from the node's subtree holds while it stays the same. Keep the handle, since
     * a node that no handle holds starts with a new number.
     */
    quint64 editStamp() const;
    /** Descendant elements whose attribute equals the value, compared in code (never pasted into XPath). */
    XmlNodeList findDescendantsByAttribute(const QString& elementName, const QString& attributeName,
                                           const QString& value) const;

    // Typed content, marked by the attribute dt of the data-type namespace.
    /** "bin.base64", "bin.hex", "string", "int", ... or a null string when the element is untyped. */
    QString dataType() const;
    /** Marks the element's type, declaring the data-type namespace on it when needed; empty removes it. */
    void setDataType(const QString& dataType);
    /** Bytes (QByteArray) for the binary types, a number, Boolean or date for those types, else the text. */
    QVariant nodeTypedValue() const;
    /** Writes a value as the element's type gives it (base64 or hex text for bytes). */
    void setNodeTypedValue(const QVariant& value);

    /** Same underlying node. */
    bool operator==(const XmlNode& other) const { return m_proxy == other.m_proxy; }
    bool operator!=(const XmlNode& other) const { return m_proxy != other.m_proxy; }

    /** Opaque pointer to the libxml2 node, for the layer's own code. */
    void* rawNode() const;
    explicit XmlNode(detail::NodeProxy* proxy);
    detail::NodeProxy* proxy() const { return m_proxy; }

private:
    detail::NodeProxy* m_proxy = nullptr;
};

size_t qHash(const XmlNode& node, size_t seed = 0) noexcept;

} // namespace platform::xml

Q_DECLARE_METATYPE(platform::xml::XmlNode)
