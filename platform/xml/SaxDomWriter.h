#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

namespace platform::xml {

/**
 * A content handler that builds a document from the events it receives, so a handler can forward the events
 * of one element to capture it. Namespace declarations arrive as xmlns attributes.
 */
class SaxDomWriter : public SaxContentHandler
{
public:
    SaxDomWriter();

    bool startDocument() override;
    bool endDocument() override;
    bool startElement(const QString& namespaceUri,
                      const QString& localName,
                      const QString& qName,
                      const SaxAttributes& attributes) override;
    bool endElement(const QString& namespaceUri, const QString& localName, const QString& qName) override;
    bool characters(const QString& text) override;

    /** The document built so far. */
    XmlDocument output() const { return m_document; }
    /** Starts a new, empty output document. */
    void reset();

private:
    XmlDocument m_document;
    XmlNode m_current;
};

} // namespace platform::xml
