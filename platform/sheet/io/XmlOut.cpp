/*
 * Builds XML text by appending to one growing byte array that starts with the XML declaration. raw
 * adds markup unchanged, so its caller answers for it being well formed, while text and the string
 * form of attr pass through escape, which also turns characters XML cannot hold into _xHHHH_
 * codes. isEscapeAt serves both directions: the writer uses it to protect texts that look like
 * such a code, and decodeEscapes to find the codes to turn back.
 */
#include "platform/sheet/io/XmlOut.h"

#include <charconv>
#include <cmath>

namespace platform::sheet::io {
namespace {

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Needs all seven characters, from _x to the closing underscore, to lie within text; _x41_ is no
// escape.
bool isEscapeAt(QStringView text, qsizetype i)
{
    return i + 6 < text.size() && text[i] == u'_' && text[i + 1] == u'x' && isHex(text[i + 2]) && isHex(text[i + 3])
           && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_';
}

void appendEscape(QByteArray& out, char16_t code)
{
    // Seven characters and the closing null: a char16_t never needs more than four hex digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "_x%04X_", unsigned(code));
    out.append(buffer, 7);
}

// Writes the shortest text that reads back as value (0 for infinities and NaN); returns its length.
qsizetype shortestDouble(double value, char (&buffer)[32])
{
    if (!std::isfinite(value)) {
        buffer[0] = '0';
        return 1;
    }
    return std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer;
}

} // namespace

XmlOut::XmlOut(qsizetype expectedSize)
{
    m_out.reserve(expectedSize);
    m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

XmlOut& XmlOut::raw(const char* text)
{
    m_out.append(text);
    return *this;
}

XmlOut& XmlOut::raw(QByteArrayView text)
{
    m_out.append(text);
    return *this;
}

// Collects runs that need no change and copies each when a character needs replacing or the text
// ends. Attributes also escape quotes, tabs and line feeds, as an XML parser turns raw tabs and
// line feeds in their values into blanks.
void XmlOut::escape(QStringView text, bool attribute)
{
    qsizetype plainFrom = 0;
    auto flush = [&](qsizetype to) {
        if (to <= plainFrom)
            return;
        const QStringView part = text.mid(plainFrom, to - plainFrom);
        // Plain ASCII, as formulas and most texts are, goes in byte by byte without a converted copy.
        const qsizetype at = m_out.size();
        m_out.resize(at + part.size());
        char* out = m_out.data() + at;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const char16_t c = part[i].unicode();
            if (c >= 0x80) {
                // Gives back the room not filled and converts the rest of the run in one call. In
                // "aé" the a stays and é is appended as two bytes.
                m_out.resize(at + i);
                m_out.append(part.mid(i).toUtf8());
                return;
            }
            out[i] = char(c);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* replacement = nullptr;
        bool code = false;
        switch (c) {
        case u'&': replacement = "&amp;"; break;
        case u'<': replacement = "&lt;"; break;
        case u'>': replacement = "&gt;"; break;
        case u'"': replacement = attribute ? "&quot;" : nullptr; break;
        case u'\n': replacement = attribute ? "&#10;" : nullptr; break;
        // A parser reads a raw carriage return as a line feed, so it is escaped in texts too.
        case u'\r': replacement = "&#13;"; break;
        case u'\t': replacement = attribute ? "&#9;" : nullptr; break;
        // A text that already reads _x0041_ is written as _x005F_x0041_, so decodeEscapes gives
        // back the same seven characters instead of A.
        case u'_': code = isEscapeAt(text, i); break;
        default: code = c < 0x20 || c == 0xFFFE || c == 0xFFFF; break;
        }
        if (!replacement && !code)
            continue;
        flush(i);
        if (replacement)
            m_out.append(replacement);
        else
            appendEscape(m_out, c);
        plainFrom = i + 1;
    }
    flush(text.size());
}

XmlOut& XmlOut::text(QStringView text)
{
    escape(text, false);
    return *this;
}

XmlOut& XmlOut::attr(const char* name, QStringView value)
{
    m_out.append(' ').append(name).append("=\"");
    escape(value, true);
    m_out.append('"');
    return *this;
}

XmlOut& XmlOut::attr(const char* name, qint64 value)
{
    m_out.append(' ').append(name).append("=\"");
    integer(value);
    m_out.append('"');
    return *this;
}

XmlOut& XmlOut::attrNumber(const char* name, double value)
{
    m_out.append(' ').append(name).append("=\"");
    number(value);
    m_out.append('"');
    return *this;
}

XmlOut& XmlOut::number(double value)
{
    char buffer[32];
    m_out.append(buffer, shortestDouble(value, buffer));
    return *this;
}

XmlOut& XmlOut::integer(qint64 value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
    return *this;
}

QByteArray doubleText(double value)
{
    char buffer[32];
    return QByteArray(buffer, shortestDouble(value, buffer));
}

QString decodeEscapes(const QString& text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapeAt(text, i)) {
            out.append(QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16))));
            // Lands on the closing underscore, which the loop's own step passes, so a decoded
            // underscore never joins the text after it to form a new escape.
            i += 6;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

} // namespace platform::sheet::io
