#pragma once

#include <QtCore/QString>

namespace platform::xml {

/** What went wrong when a document was loaded or validated; errorCode() 0 means no error. */
class XmlParseError
{
public:
    // Codes of faults found before the parser sees any text; parser faults are 0xC00CE000 + libxml2's code.
    static constexpr qint32 ErrorFileNotFound = qint32(0x800C0006);
    static constexpr qint32 ErrorFileUnreadable = qint32(0x800C0005);
    static constexpr qint32 ErrorEmptyDocument = qint32(0xC00CE558);
    static constexpr qint32 ErrorParserBase = qint32(0xC00CE000);
    static constexpr qint32 ErrorSchemaBase = qint32(0xC00CE800);
    /** The document passes a limit no sane document needs (attributes, nesting, the length of one value). */
    static constexpr qint32 ErrorTooLarge = qint32(0x800C0100);

    XmlParseError() = default;
    XmlParseError(qint32 errorCode, const QString& reason, const QString& url, int line, int linePos, qint64 filePos);

    qint32 errorCode() const { return m_errorCode; }
    QString reason() const { return m_reason; }
    QString url() const { return m_url; }
    int line() const { return m_line; }
    int linePos() const { return m_linePos; }
    /** Byte offset of the fault: 0 when the input is missing, unreadable, empty or not XML at all. */
    qint64 filePos() const { return m_filePos; }
    bool isError() const { return m_errorCode != 0; }

private:
    qint32 m_errorCode = 0;
    QString m_reason;
    QString m_url;
    int m_line = 0;
    int m_linePos = 0;
    qint64 m_filePos = 0;
};

} // namespace platform::xml
