#pragma once

#include "platform/xml/SaxAttributes.h"

#include <QtCore/QString>

namespace platform::xml {

/**
 * Receives the events of a SAX parse. Each callback returns true to go on; returning false stops the parse
 * at once, and the parse then reports success whatever follows in the input.
 */
class SaxContentHandler
{
public:
    virtual ~SaxContentHandler() = default;

    virtual bool startDocument() { return true; }
    virtual bool endDocument() { return true; }
    virtual bool startElement(const QString& namespaceUri,
                              const QString& localName,
                              const QString& qName,
                              const SaxAttributes& attributes)
    {
        Q_UNUSED(namespaceUri) Q_UNUSED(localName) Q_UNUSED(qName) Q_UNUSED(attributes) return true;
    }
    virtual bool endElement(const QString& namespaceUri, const QString& localName, const QString& qName)
    {
        Q_UNUSED(namespaceUri) Q_UNUSED(localName) Q_UNUSED(qName) return true;
    }
    virtual bool characters(const QString& text)
    {
        Q_UNUSED(text) return true;
    }
};

} // namespace platform::xml
