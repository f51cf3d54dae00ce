#pragma once

#include <QtCore/QByteArray>

#include <iconv.h>

namespace testsupport {

/** UTF-8 text in another encoding by its iconv name ("IBM037" for EBCDIC); empty when it cannot be converted. */
inline QByteArray encoded(const char* encoding, const QByteArray& utf8)
{
    const iconv_t converter = ::iconv_open(encoding, "UTF-8");
    if (converter == iconv_t(-1))
        return QByteArray();
    QByteArray in = utf8;
    QByteArray out(utf8.size() * 4 + 16, '\0');
    char* from = in.data();
    size_t fromLeft = size_t(in.size());
    char* to = out.data();
    size_t toLeft = size_t(out.size());
    const size_t result = ::iconv(converter, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(converter);
    if (result == size_t(-1))
        return QByteArray();
    out.truncate(out.size() - qsizetype(toLeft));
    return out;
}

/** The text as an EBCDIC file (IBM037) declared so. */
inline QByteArray ebcdic(const QByteArray& utf8WithoutDeclaration)
{
    return encoded("IBM037", "<?xml version=\"1.0\" encoding=\"IBM037\"?>\n" + utf8WithoutDeclaration);
}

} // namespace testsupport
