/*
 * Cuts `<xml>` elements out of page text by scanning it, and files their content under the
 * lower-case id. extract() finds each opening tag, lets closeTagAt() find its end, and copies only
 * the text between islands. Islands of several extract() calls add up until clear(); document()
 * parses the stored text anew on each call.
 */
#include "platform/html/DataIslands.h"

#include <QtCore/QRegularExpression>

namespace platform::html {

namespace {

const QRegularExpression& openTag()
{
    // The lookahead wants a space, `>` or `/` after the name, so a tag such as `<xmlfoo>` does not
    // match.
    static const QRegularExpression re(QStringLiteral(R"re(<xml(?=[\s>/])[^>]*>)re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& idAttribute()
{
    // The space before `id` keeps `data-id` from matching. One of the three groups takes the
    // value: double-quoted, single-quoted or bare.
    static const QRegularExpression re(QStringLiteral(R"re(\sid\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool startsAt(const QString& text, qsizetype at, QStringView what)
{
    // mid() stops at the end of the text, so a shorter remainder compares unequal instead of
    // reading past it.
    return QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// End of the island's content: the first "</xml" outside CDATA sections and comments.
qsizetype closeTagAt(const QString& html, qsizetype from)
{
    qsizetype i = from;
    while (i < html.size()) {
        if (startsAt(html, i, u"<![CDATA[")) {
            const qsizetype end = html.indexOf(QStringLiteral("]]>"), i + 9);
            if (end < 0)
                return -1;
            i = end + 3;
        } else if (startsAt(html, i, u"<!--")) {
            // The search starts after the four characters of the opener, so its own dashes cannot
            // close the comment.
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            if (end < 0)
                return -1;
            i = end + 3;
        } else if (startsAt(html, i, u"</xml")
                   && (i + 5 >= html.size() || html.at(i + 5) == u'>' || html.at(i + 5).isSpace())) {
            return i;
        } else {
            ++i;
        }
    }
    return -1;
}

} // namespace

QString DataIslands::extract(const QString& html)
{
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    while (true) {
        const QRegularExpressionMatch open = openTag().match(html, pos);
        if (!open.hasMatch())
            break;
        const qsizetype contentStart = open.capturedEnd();
        const bool selfClosed = open.captured().endsWith(u"/>");
        const qsizetype close = selfClosed ? contentStart : closeTagAt(html, contentStart);
        if (close < 0)
            break; // an island without its end stays as it was
        out += QStringView(html).mid(pos, open.capturedStart() - pos);
        const QRegularExpressionMatch id = idAttribute().match(open.captured());
        if (id.hasMatch()) {
            // The groups that took no part are empty, so joining the three gives the value
            // whichever quoting was used.
            QString key = id.captured(1) + id.captured(2) + id.captured(3);
            key = key.toLower();
            if (!key.isEmpty() && !m_islands.contains(key))
                m_islands.insert(key, html.mid(contentStart, close - contentStart).trimmed());
        }
        // In `a<xml id="x">b</xml>c` the content is at 13, the close at 14 and its `>` at 19, so
        // copying goes on at 20 and the result is `ac`. Without a `>`, indexOf() gives -1 and pos
        // becomes 0, which the next check turns into the end of the text.
        pos = selfClosed ? close : html.indexOf(u'>', close) + 1;
        if (pos <= 0)
            pos = html.size();
    }
    out += QStringView(html).mid(pos);
    return out;
}

xml::XmlDocument DataIslands::document(const QString& id) const
{
    xml::XmlDocument doc;
    const QString xml = text(id);
    if (!xml.isEmpty())
        doc.loadXML(xml);
    return doc;
}

} // namespace platform::html
