#pragma once

#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"
#include "platform/xml/XmlParseError.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace platform::xml {

class XmlSchema;
namespace detail {
struct DocData;
}

/**
 * An XML document. Copies share the same document (a handle, as node handles are). A new document is empty.
 * Every parse refuses external entities, DTD loading and network access. Whitespace-only text between
 * elements is dropped on load unless preserveWhiteSpace is set: a text node that consists of white space
 * alone is removed when it has a sibling (so "<a>\r\n\t<b/>\r\n</a>" has one child) or when it spans lines
 * ("<a>\r\n\t</a>" has none), and kept when it is the only child of its element and on one line ("<x> </x>"
 * keeps its text). CDATA sections are always kept.
 */
class XmlDocument
{
public:
    XmlDocument();
    XmlDocument(const XmlDocument& other);
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(const XmlDocument& other);
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    ~XmlDocument();

    // Loading. Each replaces the content; on failure the document is empty and parseError() says why.
    bool load(const QString& path);
    bool loadXML(const QString& text);
    /** Bytes as a file holds them; the encoding declaration (or a BOM) decides the encoding. */
    bool loadBytes(const QByteArray& bytes, const QString& url = QString());
    XmlParseError parseError() const;

    /** Validates each later load against this schema; a violation fails the load as a parse error. */
    void setSchema(const XmlSchema& schema);
    void clearSchema();
    /** Checks the current content against a schema; the result is also kept as parseError(). */
    XmlParseError validate(const XmlSchema& schema);

    bool preserveWhiteSpace() const;
    void setPreserveWhiteSpace(bool preserve);

    // Saving, through a temporary file renamed over the target. Keeps the loaded encoding and declaration; a
    // document read in an encoding that does not write markup as ASCII (EBCDIC, UTF-16) is written in UTF-8 with a
    // declaration that says so.
    bool save(const QString& path, QString* errorMessage = nullptr) const;
    /** The whole document as text, with its declaration when it has one. */
    QString xml() const;
    QByteArray toBytes() const;
    /** Encoding named by the declaration ("UTF-8", "windows-1252", ...), or a null string. */
    QString encoding() const;
    void setEncoding(const QString& encoding);

    XmlNode documentElement() const;
    /** Sets (or replaces) the root element; a node of another document is adopted. */
    void setDocumentElement(const XmlNode& element);
    /** The document node itself, parent of the root element. */
    XmlNode node() const;

    // Node factories. The new node belongs to this document and hangs nowhere until inserted.
    XmlNode createElement(const QString& name) const;
    XmlNode createElementNS(const QString& namespaceUri, const QString& qualifiedName) const;
    XmlNode createTextNode(const QString& text) const;
    XmlNode createCDATASection(const QString& text) const;
    XmlNode createComment(const QString& text) const;
    XmlNode createProcessingInstruction(const QString& target, const QString& data) const;
    XmlNode createAttribute(const QString& name) const;

    // Edits on the document node (a root element, comments, PIs).
    XmlNode appendChild(const XmlNode& newChild);
    XmlNode removeChild(const XmlNode& oldChild);
    XmlNodeList childNodes() const;

    XmlNode selectSingleNode(const QString& xpath, XPathError* error = nullptr) const;
    XmlNodeList selectNodes(const QString& xpath, XPathError* error = nullptr) const;
    XmlNodeList selectNodes(const QString& xpath, const QVariantMap& variables, XPathError* error = nullptr) const;

    /** Elements of the document tree whose "id" attribute equals the id (and whose name matches, when given),
     *  in document order. The index behind it follows every edit made through this layer. */
    XmlNodeList elementsById(const QString& id, const QString& elementName = QString()) const;
    XmlNode elementById(const QString& id, const QString& elementName = QString()) const;

    /** Same underlying document. */
    bool operator==(const XmlDocument& other) const { return m_data == other.m_data; }
    bool operator!=(const XmlDocument& other) const { return m_data != other.m_data; }

    /** Opaque pointer to the libxml2 document, for the layer's own code. */
    void* rawDocument() const;
    explicit XmlDocument(std::shared_ptr<detail::DocData> data);
    const std::shared_ptr<detail::DocData>& data() const { return m_data; }

private:
    std::shared_ptr<detail::DocData> m_data;
};

} // namespace platform::xml

Q_DECLARE_METATYPE(platform::xml::XmlDocument)
