/*
 * Decodes URL text in one pass from left to right, so a character that came out of a code is not
 * decoded again.
 */
#include "WXN8_HTMLViewer/DecodeURLText.h"

#include "common/AnsiCodePage.h"

namespace WXN8_HTMLViewer {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Outside the range 0 to 15, so the caller can tell it from a digit.
    return -1;
}

} // namespace

QString DecodeURLText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'+') {
            out += u' ';
        } else if (c == u'%') {
            int code = 0;
            for (qsizetype k = i + 1; k <= i + 2 && k < text.size(); ++k) {
                const int digit = hexDigit(text.at(k));
                if (digit < 0)
                    break;
                // For "%41" the code goes from 0 to 4 to 65, the letter A.
                code = code * 16 + digit;
            }
            out += common::AnsiCodePage::decode(QByteArray(1, char(code)));
            // The loop's own increment then steps past the code.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace WXN8_HTMLViewer
