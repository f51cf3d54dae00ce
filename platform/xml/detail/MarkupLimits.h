#pragma once

// Internals of the XML layer, shared by its sources only; never included by a public header.

#include <QtCore/QString>

namespace platform::xml::detail {

/**
 * Watches the raw bytes of a document on their way to the parser and stops it before an element with too many
 * attributes, too deep a nesting, or too long a text or attribute value costs more than a sane document ever needs.
 * Works on the markup characters alone: bytes of an ASCII-compatible encoding, or 16-bit units of UTF-16 (found from
 * the first bytes). The same limits are also counted on what the parser hands on (element(), endElement(), text()),
 * so that a document in any other encoding (EBCDIC, UTF-32) is held to them too.
 */
class MarkupLimits
{
public:
    static constexpr int kMaxAttributes = 10000;
    static constexpr int kMaxDepth = 1024;
    static constexpr qint64 kMaxTextBytes = qint64(128) << 20;

    /** Scans the next bytes of the document; false once a limit is passed (then reason() tells which). */
    bool scan(const char* data, qint64 length);

    /** An element the parser read, with its attributes and namespace declarations; false once a limit is passed. */
    bool element(int attributes, qint64 longestValue);
    void endElement();
    /** Text the parser read inside the current element; false once a limit is passed. */
    bool text(qint64 length);
    /** Where the parser was when element() or text() passed a limit. */
    void setPlace(int line, int column, qint64 offset);

    bool exceeded() const { return !m_reason.isEmpty(); }
    QString reason() const { return m_reason; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    qint64 offset() const { return m_offset; }

private:
    enum class State { Text, Open, StartTag, Quoted, EndTag, Special, Instruction, Comment, CData, Doctype };

    Q_DECL_COLD_FUNCTION Q_NEVER_INLINE bool fail(const QString& reason);
    void detectEncoding();
    bool feed(const char* data, qint64 length);
    /** Moves on over one markup character; lines and columns are counted by the caller. */
    Q_ALWAYS_INLINE bool step(char c);
    /** Counts the lines and columns of bytes taken in one piece. */
    void countLines(const char* data, qint64 length);
    /** Takes at once the bytes before the next one that matters in the current state; how many. */
    Q_ALWAYS_INLINE qint64 skip(const char* data, qint64 length);

    // Bytes per character: 0 until the first bytes are seen, -1 when the encoding is not followed.
    int m_width = 0;
    bool m_bigEndian = false;
    char m_head[4] = {}; // held back until the encoding is known
    int m_headSize = 0;
    int m_pending = -1; // first byte of a 16-bit unit split between two chunks
    State m_state = State::Text;
    char m_quote = 0;
    char m_previous = 0;
    char m_beforePrevious = 0;
    int m_depth = 0;
    int m_attributes = 0;
    int m_doctypeBrackets = 0;
    qint64 m_text = 0;
    qint64 m_value = 0; // bytes of the attribute value being read
    int m_parsedDepth = 0;
    qint64 m_parsedText = 0;
    qint64 m_offset = 0;
    int m_line = 1;
    int m_column = 0;
    QString m_reason;
};

} // namespace platform::xml::detail
