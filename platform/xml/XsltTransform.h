#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlParseError.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

namespace platform::xml {

namespace detail {
struct StylesheetData;
}

/**
 * An XSLT 1.0 stylesheet. Transforms never write files, create folders or reach the network; document()
 * may read only the stylesheet's own document.
 */
class XsltTransform
{
public:
    XsltTransform();
    ~XsltTransform();
    XsltTransform(const XsltTransform& other);
    XsltTransform& operator=(const XsltTransform& other);

    bool load(const QString& path);
    bool loadXML(const QString& text);
    bool loadDocument(const XmlDocument& stylesheet);
    bool isValid() const;
    XmlParseError error() const;

    /** Result as text, serialised as the stylesheet's xsl:output says. Parameters are passed as strings
     *  (numbers and Booleans as their values), never evaluated as XPath. */
    QString transformToText(const XmlNode& source, const QVariantMap& parameters = QVariantMap());
    QString transformToText(const XmlDocument& source, const QVariantMap& parameters = QVariantMap());
    /** Result as a new document; a null-root document with error() set when the transform fails. A node given
     *  as source is transformed as a document of its own (the transform always reads a private copy). */
    XmlDocument transformToDocument(const XmlNode& source, const QVariantMap& parameters = QVariantMap());
    XmlDocument transformToDocument(const XmlDocument& source, const QVariantMap& parameters = QVariantMap());

private:
    std::shared_ptr<detail::StylesheetData> m_data;
    XmlParseError m_error;
};

} // namespace platform::xml
