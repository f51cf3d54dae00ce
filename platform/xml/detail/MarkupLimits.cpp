/*
 * Counts nesting, attributes and text lengths in a document and stops at the first limit passed.
 * scan() works on raw bytes: it finds the character width from the first four, then feed() drives
 * a small state machine in which skip() jumps over bytes of no interest and step() handles the
 * rest. element(), endElement() and text() keep separate counts for what the parser reports. Both
 * sides end in fail(), and from then on scan(), element() and text() return false. State is
 * carried between calls, so chunks must arrive in document order and one object serves one
 * document.
 */
#include "platform/xml/detail/MarkupLimits.h"

#include <algorithm>
#include <cstring>

namespace platform::xml::detail {

namespace {

QString tooManyAttributes()
{
    return QStringLiteral("An element of the document has more than %1 attributes.").arg(MarkupLimits::kMaxAttributes);
}

QString tooDeep()
{
    return QStringLiteral("Elements in the document are nested more than %1 deep.").arg(MarkupLimits::kMaxDepth);
}

QString tooLong()
{
    return QStringLiteral("A text in the document is longer than %1 bytes.").arg(MarkupLimits::kMaxTextBytes);
}

QString tooLongValue()
{
    return QStringLiteral("An attribute value in the document is longer than %1 bytes.").arg(MarkupLimits::kMaxTextBytes);
}

} // namespace

// The reason must not be empty, because exceeded() takes a non-empty reason as the mark of
// failure. The constant false lets callers fail and return in one expression.
bool MarkupLimits::fail(const QString& reason)
{
    m_reason = reason;
    return false;
}

bool MarkupLimits::element(int attributes, qint64 longestValue)
{
    if (exceeded())
        return false;
    m_parsedText = 0;
    // The limit itself is allowed: depth 1024 passes and 1025 fails. Each element() that succeeds
    // needs a matching endElement(), or siblings would add up as depth.
    if (++m_parsedDepth > kMaxDepth)
        return fail(tooDeep());
    if (attributes > kMaxAttributes)
        return fail(tooManyAttributes());
    if (longestValue > kMaxTextBytes)
        return fail(tooLongValue());
    return true;
}

void MarkupLimits::endElement()
{
    --m_parsedDepth;
    m_parsedText = 0;
}

bool MarkupLimits::text(qint64 length)
{
    if (exceeded())
        return false;
    // Adds up over calls, since a parser may hand on one text in several pieces; a start or end
    // tag begins a new count.
    m_parsedText += length;
    return m_parsedText <= kMaxTextBytes || fail(tooLong());
}

// Overwrites the position that scan() has counted.
void MarkupLimits::setPlace(int line, int column, qint64 offset)
{
    m_line = line;
    m_column = column;
    m_offset = offset;
}

void MarkupLimits::detectEncoding()
{
    // char may be signed, and 0xFF would then never compare equal without the cast.
    const auto b = [this](int i) { return quint8(m_head[i]); };
    // UTF-16 is known by its byte order mark or by "<" beside a zero byte. The extra tests keep
    // UTF-32 out: FF FE 00 00 and 3C 00 00 00 both begin like little-endian UTF-16, and end up
    // with width -1, for which feed() counts nothing.
    if ((b(0) == 0xFF && b(1) == 0xFE && (b(2) != 0 || b(3) != 0)) || (b(0) == '<' && b(1) == 0 && b(2) != 0)) {
        m_width = 2;
    } else if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == '<' && b(2) == 0)) {
        m_width = 2;
        m_bigEndian = true;
    } else {
        m_width = (b(0) == 0 || b(1) == 0 || b(2) == 0 || b(3) == 0) ? -1 : 1;
    }
}

bool MarkupLimits::scan(const char* data, qint64 length)
{
    if (exceeded())
        return false;
    qint64 i = 0;
    // The first four bytes may come in several calls. With 3 bytes and then 5, the first call only
    // stores, and the second takes one more, feeds the four held bytes and then the remaining
    // four. Even the shortest document, "<a/>", has four.
    if (m_width == 0) {
        while (i < length && m_headSize < 4)
            m_head[m_headSize++] = data[i++];
        if (m_headSize < 4)
            return true;
        detectEncoding();
        if (!feed(m_head, m_headSize))
            return false;
    }
    return feed(data + i, length - i);
}

bool MarkupLimits::feed(const char* data, qint64 length)
{
    if (m_width == 1) {
        qint64 i = 0;
        bool within = true;
        while (i < length) {
            // skip() stops at a byte that step() must see, or at the end of the chunk. When it
            // takes nothing, step() still moves on by one, so the loop always advances.
            i += skip(data + i, length - i);
            if (i == length)
                break;
            within = step(data[i]);
            ++i;
            if (!within)
                break;
        }
        // Lines are counted once over the bytes taken, up to and with the one that passed a limit.
        countLines(data, i);
        return within;
    } else if (m_width == 2) {
        for (qint64 i = 0; i < length; ++i) {
            const int byte = quint8(data[i]);
            if (m_pending < 0) {
                m_pending = byte;
                continue;
            }
            // Whole units are compared, not bytes: in little-endian order 3C 00 is "<", but 00 3C
            // is the letter U+3C00, whose second byte must not pass for markup. An odd byte at the
            // end of a chunk waits in m_pending.
            const int unit = m_bigEndian ? (m_pending << 8 | byte) : (byte << 8 | m_pending);
            m_pending = -1;
            ++m_column;
            if (unit == '\n') {
                ++m_line;
                m_column = 0;
            }
            // Only markup characters matter; anything else stands for a name or text character.
            if (!step(unit < 0x80 ? char(unit) : 'x'))
                return false;
        }
    }
    return true;
}

qint64 MarkupLimits::skip(const char* data, qint64 length)
{
    const char* end = data + length;
    const char* found = end;
    bool text = false;
    const auto upTo = [data, end](char stop) {
        const auto* at = static_cast<const char*>(std::memchr(data, stop, size_t(end - data)));
        return at ? at : end;
    };
    // The bytes before the next one that step() acts on in this state: they only count.
    switch (m_state) {
    case State::Text:
        found = upTo('<');
        text = true;
        break;
    case State::CData:
        // Only ">" can complete "]]>", so a jump to the next one is enough; step() then looks at
        // the two characters before it.
        found = upTo('>');
        text = true;
        break;
    case State::Quoted:
        // Up to the limit at once: the byte past it goes to step(), which reports it where it stands.
        found = data + std::min<qint64>(upTo(m_quote) - data, kMaxTextBytes - m_value);
        m_value += found - data;
        break;
    case State::EndTag:
    case State::Instruction:
    case State::Comment:
        found = upTo('>');
        break;
    case State::StartTag:
        // "/" is not a stop, because it matters only just before ">". It is then the last byte
        // skipped and reaches step() as m_previous.
        found = data;
        while (found != end && *found != '"' && *found != '\'' && *found != '=' && *found != '>')
            ++found;
        break;
    default:
        return 0;
    }
    const qint64 count = found - data;
    if (count == 0 || (text && m_text + count > kMaxTextBytes))
        return 0; // byte by byte, so that the limit is reported where it is passed
    if (text)
        m_text += count;
    m_offset += count;
    // Set before m_previous is overwritten: after a skip of one byte, the character before it is
    // the old m_previous. The endings "]]>", "-->" and "/>" depend on this, also across chunks.
    m_beforePrevious = count >= 2 ? found[-2] : m_previous;
    m_previous = found[-1];
    return count;
}

void MarkupLimits::countLines(const char* data, qint64 length)
{
    // Line breaks are sparse: memchr jumps between them faster than a count visits every byte.
    const char* end = data + length;
    const char* lastBreak = nullptr;
    for (const char* at = data; at != end; ++at) {
        at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!at)
            break;
        ++m_line;
        lastBreak = at;
    }
    // The column is the number of bytes after the last break: for "ab\ncd" that is 5 - 1 - 2 = 2.
    // Without a break the bytes add to the column carried over from the last chunk.
    if (lastBreak)
        m_column = int(end - 1 - lastBreak);
    else
        m_column += int(length);
}

bool MarkupLimits::step(char c)
{
    m_offset += m_width;
    switch (m_state) {
    case State::Text:
        if (c == '<')
            m_state = State::Open;
        else if (++m_text > kMaxTextBytes)
            return fail(tooLong());
        break;
    case State::Open:
        if (c == '/') {
            m_state = State::EndTag;
        } else if (c == '!') {
            m_state = State::Special;
        } else if (c == '?') {
            m_state = State::Instruction;
        } else {
            m_state = State::StartTag;
            m_attributes = 0;
            // A new element starts a new text count. The ends of comments, instructions and CDATA
            // sections do not reset it, so text on both sides of them counts as one run.
            m_text = 0;
            if (++m_depth > kMaxDepth)
                return fail(tooDeep());
        }
        break;
    case State::StartTag:
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_state = State::Quoted;
            m_value = 0;
        } else if (c == '=') {
            // Outside quotes each attribute has one "=", and those inside values are met in the
            // Quoted state. So <a x="1=2" y="3"> counts two, and namespace declarations count as
            // well.
            if (++m_attributes > kMaxAttributes)
                return fail(tooManyAttributes());
        } else if (c == '>') {
            // An empty element such as <a/> has no end tag, so the level added at its first name
            // character is taken back here.
            if (m_previous == '/')
                --m_depth;
            m_state = State::Text;
            m_text = 0;
        }
        break;
    case State::Quoted:
        if (c == m_quote)
            m_state = State::StartTag;
        else if (++m_value > kMaxTextBytes)
            return fail(tooLongValue());
        break;
    case State::EndTag:
        if (c == '>') {
            --m_depth;
            m_state = State::Text;
            m_text = 0;
        }
        break;
    case State::Special:
        // "<!-" opens a comment, "<![" a CDATA section, anything else a declaration.
        if (c == '-') {
            m_state = State::Comment;
        } else if (c == '[') {
            m_state = State::CData;
        } else {
            m_state = State::Doctype;
            m_doctypeBrackets = 0;
            // In a declaration zero means outside quotes, and the quote of an earlier attribute
            // may still be stored.
            m_quote = 0;
        }
        break;
    case State::Instruction:
        if (c == '>' && m_previous == '?')
            m_state = State::Text;
        break;
    case State::Comment:
        if (c == '>' && m_previous == '-' && m_beforePrevious == '-')
            m_state = State::Text;
        break;
    case State::CData:
        if (c == '>' && m_previous == ']' && m_beforePrevious == ']') {
            m_state = State::Text;
        } else if (++m_text > kMaxTextBytes) {
            return fail(tooLong());
        }
        break;
    case State::Doctype:
        // A ">" ends the declaration only outside quotes and brackets. In <!DOCTYPE a [<!ENTITY b
        // ">">]> the first is quoted, the second is inside the brackets, and the third closes it.
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '[') {
            ++m_doctypeBrackets;
        } else if (c == ']') {
            --m_doctypeBrackets;
        } else if (c == '>' && m_doctypeBrackets <= 0) {
            m_state = State::Text;
        }
        break;
    }
    m_beforePrevious = m_previous;
    m_previous = c;
    return true;
}

} // namespace platform::xml::detail
