#pragma once

#include "platform/xml/XmlParseError.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QIODevice;

namespace platform::xml {

class SaxContentHandler;

/**
 * A streaming parser that calls a content handler. Same safety as document loads: no external entities, no
 * DTD loading, no network. CDATA content arrives through characters(); white space is reported as it stands;
 * namespace declarations come first among an element's attributes as "xmlns" / "xmlns:p".
 */
class SaxReader
{
public:
    SaxReader() = default;

    void setContentHandler(SaxContentHandler* handler) { m_handler = handler; }
    SaxContentHandler* contentHandler() const { return m_handler; }

    /** True when the input was read to its end or the handler stopped the parse. */
    bool parseFile(const QString& path);
    /** Bytes as a file holds them; the encoding declaration (or a BOM) decides the encoding. */
    bool parseBytes(const QByteArray& bytes, const QString& url = QString());
    /** Reads the device in chunks, no further than the parse needs: a stop ends the reading. */
    bool parseDevice(QIODevice* device, const QString& url = QString());
    /** True when the last parse ended because the handler asked it to. */
    bool wasStopped() const { return m_stopped; }
    XmlParseError parseError() const { return m_error; }

private:
    SaxContentHandler* m_handler = nullptr;
    bool m_stopped = false;
    XmlParseError m_error;
};

} // namespace platform::xml
