/*
 * Reads "&" markers in one pass from left to right, consuming "&&" as a pair so that its second
 * half is never taken for a marker.
 */
#include "platform/commandbar/CaptionText.h"

namespace platform::commandbar {

QChar captionAccessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        // A marker before a space names no key; the scan goes on to later markers.
        if (!caption[i + 1].isSpace())
            return caption[i + 1].toLower();
    }
    return {};
}

QString captionPlainText(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                ++i;
            else
                continue;
        }
        text += caption[i];
    }
    return text;
}

} // namespace platform::commandbar
