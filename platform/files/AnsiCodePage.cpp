/*
 * Converts between QString and single Windows-1252 bytes, with one table of 32 entries serving
 * both directions: encoding searches it and decoding indexes it. Codes outside 0x80..0x9F have the
 * same value on both sides and bypass it. File text is tried as UTF-8 before the table is used,
 * while URL text sends each percent code through the single-byte decoding.
 */
#include "platform/files/AnsiCodePage.h"

#include <QtCore/QStringDecoder>

namespace platform::files::AnsiCodePage {

namespace {

// Bytes 0x80..0x9F; the five unassigned ones map to the C1 control of the same number, as the system does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The index found is the offset from 0x80: U+201C stands at index 19 and gives 0x93. U+0080 is
    // not in the table and so becomes "?", while U+0081 is and keeps its value.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character the code page cannot hold: one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(encodeChar(c.unicode()));
    }
    return bytes;
}

QString decode(const QByteArray& bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the size is final from the start and the loop
    // fills every uninitialized place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QString decodeText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would keep it as state for a next call and the fallback below would not be taken.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString decodeUrl(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'+') {
            result += u' ';
        } else if (c == u'%') {
            // The next two characters are read as far as they are hexadecimal digits; none gives code 0.
            int code = 0;
            // For "%E9" the code goes from 0 to 14 and then to 14 * 16 + 9 = 233, which decodes to
            // U+00E9.
            for (qsizetype k = i + 1; k <= i + 2 && k < text.size(); ++k) {
                const int digit = hexValue(text.at(k));
                if (digit < 0)
                    break;
                code = code * 16 + digit;
            }
            result += decode(QByteArray(1, char(code)));
            // Both characters after the "%" are passed over, whether or not they were digits.
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace platform::files::AnsiCodePage
