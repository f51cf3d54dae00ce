/*
 * Turns text into the bytes of a Windows code page and back, for fonts marked with a character set
 * number. encode tries the Western set through its own table first, then goes down kCharsets with
 * Qt's converters and takes the first page that gives the text back unchanged. decode looks up the
 * page by its number and falls back to Western. No state is kept between calls, but the order of
 * kCharsets decides which character set a text gets.
 */
#include "platform/wmf/WmfCodePage.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

#include <array>
#include <memory>

namespace platform::wmf::WmfCodePage {

namespace {

// Pairs the character set number stored in a font record with the converter name passed to Qt.
struct Charset
{
    quint8 id;
    const char* codePage;
};

// The Western set first: most texts fit it, and every reader knows it.
constexpr std::array<Charset, 14> kCharsets{{
    {0, "windows-1252"},
    {238, "windows-1250"},
    {204, "windows-1251"},
    {161, "windows-1253"},
    {162, "windows-1254"},
    {177, "windows-1255"},
    {178, "windows-1256"},
    {186, "windows-1257"},
    {163, "windows-1258"},
    {222, "windows-874"},
    {128, "Shift_JIS"},
    {134, "GBK"},
    {129, "windows-949"},
    {136, "Big5"},
}};

// The code points of bytes 0x80-0x9F in Windows-1252; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kHigh1252{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
}};

// Each byte becomes one character: 0x80 gives U+20AC through the table, while 0xE9 stays U+00E9.
QString decodeWestern(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = quint8(byte);
        *out++ = QChar(code >= 0x80 && code < 0xA0 ? kHigh1252[code - 0x80] : char16_t(code));
    }
    return text;
}

// Writes one byte per UTF-16 unit, so a character outside the basic plane becomes two question
// marks. Returns false when something was replaced, but bytes is filled either way, and encode
// relies on that for its fallback.
bool encodeWestern(const QString& text, QByteArray& bytes)
{
    bytes.resize(text.size());
    bool complete = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes[i] = char(code);
            continue;
        }
        // A real question mark is below 0x80 and was copied above, so here this value can only
        // mean that the table has no match.
        char byte = '?';
        for (int high = 0; high < 32; ++high) {
            if (kHigh1252[high] == code) {
                byte = char(0x80 + high);
                break;
            }
        }
        if (byte == '?')
            complete = false;
        bytes[i] = byte;
    }
    return complete;
}

const char* codePageOf(quint8 charset)
{
    for (const Charset& entry : kCharsets) {
        if (entry.id == charset)
            return entry.codePage;
    }
    return nullptr;
}

} // namespace

Encoded encode(const QString& text)
{
    Encoded result;
    if (encodeWestern(text, result.bytes))
        return result;
    for (const Charset& entry : kCharsets) {
        // The Western set has already failed in encodeWestern.
        if (entry.id == 0)
            continue;
        QStringEncoder encoder(entry.codePage, QStringConverter::Flag::Stateless);
        if (!encoder.isValid())
            continue;
        const QByteArray bytes = encoder.encode(text);
        QStringDecoder decoder(entry.codePage, QStringConverter::Flag::Stateless);
        // Reading the bytes back must give the same text, so a page that substitutes a similar
        // character is passed over. Cyrillic text fails in windows-1250 and is taken by
        // windows-1251 as charset 204.
        if (!encoder.hasError() && decoder.isValid() && QString(decoder.decode(bytes)) == text)
            return {bytes, entry.id};
    }
    return result;
}

QString decode(const QByteArray& bytes, quint8 charset)
{
    const char* codePage = codePageOf(charset);
    // An unlisted number such as 1, the default character set, is read as Western too.
    if (!codePage || charset == 0)
        return decodeWestern(bytes);
    QStringDecoder decoder(codePage, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return decodeWestern(bytes);
    return decoder.decode(bytes);
}

bool isDoubleByte(quint8 charset)
{
    // These numbers must stay in step with the Shift_JIS, windows-949, GBK and Big5 entries of
    // kCharsets.
    return charset == 128 || charset == 129 || charset == 134 || charset == 136;
}

} // namespace platform::wmf::WmfCodePage
