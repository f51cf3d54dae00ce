#include "platform/xml/XmlEscape.h"

namespace platform::xml {

QString escapeText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString escapeAttribute(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        case u'\t':
            result += QStringLiteral("&#9;");
            break;
        case u'\n':
            result += QStringLiteral("&#10;");
            break;
        case u'\r':
            result += QStringLiteral("&#13;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace platform::xml
