/*
 * Escapes text for markup in one pass over its characters, with a flag for the extra ones of a
 * double-quoted attribute value; text that is escaped already is escaped again, so "&lt;" becomes
 * "&amp;lt;".
 */
#include "platform/xml/XmlEscape.h"

namespace platform::xml {

namespace {

// Text escapes the markup characters; an attribute value also its quote and the white space a parser would fold.
QString escaped(const QString& text, bool attribute)
{
    QString result;
    // A starting size only: each escape is longer than its character, so the string may still
    // grow.
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            continue;
        case u'<':
            result += QStringLiteral("&lt;");
            continue;
        case u'>':
            result += QStringLiteral("&gt;");
            continue;
        }
        if (attribute) {
            switch (c.unicode()) {
            case u'"':
                result += QStringLiteral("&quot;");
                continue;
            case u'\t':
                result += QStringLiteral("&#9;");
                continue;
            case u'\n':
                result += QStringLiteral("&#10;");
                continue;
            case u'\r':
                result += QStringLiteral("&#13;");
                continue;
            }
        }
        // Reached only by characters without an escape, since each case above goes on to the next
        // character.
        result += c;
    }
    return result;
}

} // namespace

QString escapeText(const QString& text)
{
    return escaped(text, false);
}

QString escapeAttribute(const QString& text)
{
    return escaped(text, true);
}

} // namespace platform::xml
