/*
 * Both functions replace characters in a single pass, so the `&` of an entity just written is not
 * escaped again, but text already escaped is: `&lt;` becomes `&amp;lt;`.
 */
#include "platform/html/HtmlEscape.h"

namespace platform::html {

QString escapeHtml(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // The numeric form is used because HTML 4 does not define `&apos;`.
        case u'\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString escapeStoredText(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        // Unlike escapeHtml(), this names the no-break space and leaves the apostrophe alone.
        case 0xa0: out += QStringLiteral("&nbsp;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace platform::html
