/*
 * Rebuilds HTML so that only listed elements, attributes, links, pictures and style declarations
 * come out. `clean` carries namespace prefixes past libxml, has it parse the markup into a tree,
 * and lets `Writer` walk the body and append what it accepts to one string. Nothing of the source
 * markup is copied through: tags are written anew and text is escaped again after the parser has
 * decoded it. The walk asks a picture rule about each picture source, by default
 * `planPictureName`, and `isAllowedLink` and `cleanStyle` about links and styles. The tree must
 * live until the walk ends, as the nodes belong to it.
 */
#include "platform/htmledit/TopicMarkup.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <libxml/HTMLparser.h>

using namespace Qt::StringLiterals;

namespace platform::htmledit {

namespace {

// Deeper markup is kept as its text only.
constexpr int kMaxDepth = 200;

// The elements the editor writes.
const QSet<QString> kElements{
    u"p"_s,      u"div"_s,   u"span"_s,    u"font"_s,     u"b"_s,    u"strong"_s,     u"i"_s,     u"em"_s,
    u"u"_s,      u"s"_s,     u"strike"_s,  u"sub"_s,      u"sup"_s,  u"small"_s,      u"big"_s,   u"code"_s,
    u"tt"_s,     u"kbd"_s,   u"samp"_s,    u"var"_s,      u"cite"_s, u"dfn"_s,        u"abbr"_s,  u"acronym"_s,
    u"q"_s,      u"ins"_s,   u"del"_s,     u"nobr"_s,     u"wbr"_s,  u"br"_s,         u"hr"_s,    u"h1"_s,
    u"h2"_s,     u"h3"_s,    u"h4"_s,      u"h5"_s,       u"h6"_s,   u"blockquote"_s, u"pre"_s,   u"address"_s,
    u"center"_s, u"dir"_s,   u"menu"_s,    u"ul"_s,       u"ol"_s,   u"li"_s,         u"dl"_s,    u"dt"_s,
    u"dd"_s,     u"table"_s, u"caption"_s, u"colgroup"_s, u"col"_s,  u"thead"_s,      u"tbody"_s, u"tfoot"_s,
    u"tr"_s,     u"td"_s,    u"th"_s,      u"a"_s,        u"img"_s};
// Elements that go with everything inside them: what runs, loads, asks for input or is no text at all.
const QSet<QString> kDropped{u"script"_s,   u"style"_s,  u"title"_s,  u"head"_s,     u"iframe"_s,   u"frame"_s,
                             u"frameset"_s, u"object"_s, u"applet"_s, u"noscript"_s, u"noembed"_s,  u"noframes"_s,
                             u"template"_s, u"svg"_s,    u"math"_s,   u"audio"_s,    u"video"_s,    u"canvas"_s,
                             u"xml"_s,      u"portal"_s, u"select"_s, u"button"_s,   u"textarea"_s, u"datalist"_s,
                             u"map"_s,      u"dialog"_s, u"option"_s, u"optgroup"_s};
// These are written without an end tag, and anything the parser hung below them is not visited.
const QSet<QString> kVoid{u"br"_s, u"hr"_s, u"img"_s, u"col"_s, u"wbr"_s};
// The formatting attributes the editor writes; a link's address and a picture's source are decided apart.
const QSet<QString> kAttributes{
    u"align"_s,       u"valign"_s, u"style"_s, u"class"_s,   u"id"_s,      u"name"_s,        u"title"_s,
    u"dir"_s,         u"lang"_s,   u"alt"_s,   u"width"_s,   u"height"_s,  u"border"_s,      u"hspace"_s,
    u"vspace"_s,      u"face"_s,   u"size"_s,  u"color"_s,   u"bgcolor"_s, u"bordercolor"_s, u"cellpadding"_s,
    u"cellspacing"_s, u"frame"_s,  u"rules"_s, u"colspan"_s, u"rowspan"_s, u"nowrap"_s,      u"span"_s,
    u"type"_s,        u"start"_s,  u"value"_s, u"noshade"_s, u"clear"_s,   u"summary"_s};
// The parser drops the prefix of a name ("v:imagedata"): such names are carried past it in this form.
const QString kPrefixed = u"wxn-ns-"_s;
// Must stay in lower case, because `node` lowers the name before it rebuilds the prefix and
// compares.
const QString kPrefixedPicture = u"v:imagedata"_s;

// libxml hands out UTF-8 and uses null for absent content, which becomes a null string here.
QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

/** Text in the form the editor stores it: & < > and " as entities, a no-break space as &nbsp;. */
QString stored(const QString& text)
{
    // The parser has already decoded entities, so a literal "&lt;" typed as "&amp;lt;" arrives as
    // "&lt;" and must have its ampersand escaped again to keep its meaning. The extra eighth is
    // only room for some entities; the string still grows when it needs more.
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        case 0xa0:
            out += u"&nbsp;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Walks the parsed tree in document order and appends to `m_out`. `node` decides what becomes of
// an element, `open` writes its start tag and `picture` settles its source. One instance gathers
// one result, as `m_out` is never reset.
class Writer
{
public:
    // Only a reference to the rule is kept, so the rule must outlive the writer.
    explicit Writer(const TopicMarkup::PictureRule& pictures) : m_pictures(pictures) {}

    // Passes `depth` on unchanged: it is the level of the children, so callers inside an element
    // add one themselves.
    void children(xmlNodePtr parent, int depth)
    {
        for (xmlNodePtr n = parent->children; n; n = n->next)
            node(n, depth);
    }

    void node(xmlNodePtr n, int depth)
    {
        switch (n->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            m_out += stored(fromXml(n->content));
            return;
        case XML_ELEMENT_NODE:
            break;
        default:
            return; // comments, instructions and the like say nothing to a reader
        }
        // Lowered once here, since the sets hold lower-case names and their lookups are exact.
        QString name = fromXml(n->name).toLower();
        // Comes before the depth check because `textOnly` tests only the children of the node it
        // is given; the other way round, a script at the limit would have its code written out as
        // text.
        if (kDropped.contains(name))
            return;
        // The body's children are at depth 0, so levels 0 to 199 keep their tags and an element at
        // level 200 is reduced to its text. Unwrapped elements count as levels too.
        if (depth >= kMaxDepth) {
            textOnly(n);
            return;
        }
        if (name.startsWith(kPrefixed)) {
            // Word processors' namespaces carry no content of their own, except their pictures.
            const QString rest = name.mid(kPrefixed.size());
            // The prefix pattern in `clean` admits no dash, so the first dash is the one put in
            // place of the colon: "wxn-ns-v-imagedata" gives "v" and "imagedata", joined again as
            // "v:imagedata".
            const qsizetype dash = rest.indexOf(u'-');
            if (rest.left(dash) + u':' + rest.mid(dash + 1) == kPrefixedPicture)
                picture(n);
            children(n, depth + 1);
            return;
        }
        // An unknown element loses its tags but not its content, so its text and listed
        // descendants survive.
        if (!kElements.contains(name)) {
            children(n, depth + 1);
            return;
        }
        if (name == u"img"_s) {
            picture(n);
            return;
        }
        // The end tag below is written from the same name, so tags stay balanced however badly the
        // source was nested.
        open(name, n);
        if (kVoid.contains(name))
            return;
        children(n, depth + 1);
        m_out += u"</"_s + name.toUpper() + u'>';
    }

    QString m_out;

private:
    // The first attribute of that name without a namespace, in any letter case; a null string when
    // there is none.
    static QString attribute(xmlNodePtr n, const char* name)
    {
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            if (!a->ns && xmlStrcasecmp(a->name, reinterpret_cast<const xmlChar*>(name)) == 0)
                return value(a);
        }
        return QString();
    }

    static QString value(xmlAttrPtr a)
    {
        // The string is allocated by libxml and has to be released with `xmlFree` after it is
        // copied. An attribute without a value yields null, so `nowrap` alone ends up as
        // nowrap="".
        xmlChar* raw = xmlNodeListGetString(a->doc, a->children, 1);
        const QString text = fromXml(raw);
        xmlFree(raw);
        return text;
    }

    // `source` is the address the picture rule returned. The element's own src is not in
    // `kAttributes`, so the loop skips it and the tag carries only the rule's answer.
    void open(const QString& name, xmlNodePtr n, const QString& source = QString())
    {
        m_out += u'<' + name.toUpper();
        if (!source.isEmpty())
            m_out += u" src=\""_s + stored(source) + u'"';
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            if (a->ns)
                continue;
            const QString attribute = fromXml(a->name).toLower();
            QString text = value(a);
            // A refused address costs only the attribute: the A element and its text remain. The
            // accepted one is trimmed, as `isAllowedLink` judged it trimmed.
            if (attribute == u"href"_s) {
                if (name != u"a"_s || !TopicMarkup::isAllowedLink(text))
                    continue;
                text = text.trimmed();
            } else if (attribute == u"style"_s) {
                text = TopicMarkup::cleanStyle(text);
                if (text.isEmpty())
                    continue;
            } else if (!kAttributes.contains(attribute)) {
                continue;
            }
            m_out += u' ' + attribute + u"=\""_s + stored(text) + u'"';
        }
        m_out += u'>';
    }

    /** A picture whose source the rule keeps; one it does not keep is left out. */
    void picture(xmlNodePtr n)
    {
        // No source or no rule means no picture. For a prefixed picture element this also writes
        // an IMG, with whatever listed attributes that element has.
        const QString source = attribute(n, "src").trimmed();
        const QString kept = source.isEmpty() || !m_pictures ? QString() : m_pictures(source);
        if (!kept.isEmpty())
            open(u"img"_s, n, kept);
    }

    // Below the depth limit no tags are written, so pictures and line breaks vanish as well, while
    // dropped elements are still left out with their content.
    void textOnly(xmlNodePtr n)
    {
        for (xmlNodePtr c = n->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
                m_out += stored(fromXml(c->content));
            else if (c->type == XML_ELEMENT_NODE && !kDropped.contains(fromXml(c->name).toLower()))
                textOnly(c);
        }
    }

    const TopicMarkup::PictureRule& m_pictures;
};

} // namespace

QString TopicMarkup::clean(const QString& html)
{
    // The temporary rule made from the lambda lives until the call returns, which is as long as
    // the writer refers to it.
    return clean(html, [](const QString& source) { return planPictureName(source); });
}

QString TopicMarkup::clean(const QString& html, const PictureRule& pictures)
{
    if (html.trimmed().isEmpty())
        return {};
    QString source = html;
    // A document's text ends with its body.
    if (const qsizetype end = source.indexOf(u"</body"_s, 0, Qt::CaseInsensitive); end >= 0)
        source.truncate(end);
    // The first group keeps the slash, so start and end tags are renamed alike and still match:
    // "<o:p>" becomes "<wxn-ns-o-p>" and "</o:p>" becomes "</wxn-ns-o-p>". A letter must follow
    // the colon.
    static const QRegularExpression prefixed(u"<(/?)([A-Za-z][A-Za-z0-9]*):(?=[A-Za-z])"_s);
    source.replace(prefixed, u"<\\1"_s + kPrefixed + u"\\2-"_s);
    const QByteArray bytes = u"<html><body>"_s.toUtf8() + source.toUtf8();
    // The leading body tag makes a fragment parse as body content. The options let the parser
    // carry on past malformed markup without printing messages, and keep it off the network.
    xmlDocPtr doc = htmlReadMemory(bytes.constData(),
                                   int(bytes.size()),
                                   nullptr,
                                   "UTF-8",
                                   HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER |
                                       HTML_PARSE_NODEFDTD);
    if (!doc)
        return {};
    Writer writer(pictures);
    if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
        // The body only: libxml puts stray head content in the head, which is no text.
        xmlNodePtr body = nullptr;
        for (xmlNodePtr n = root->children; n && !body; n = n->next) {
            if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>("body")) == 0)
                body = n;
        }
        if (body)
            writer.children(body, 0);
        else
            writer.node(root, 0);
    }
    // Comes after the walk, which reads the nodes; `m_out` holds its own copies and outlasts the
    // tree.
    xmlFreeDoc(doc);
    return writer.m_out;
}

// Reduces a source to a bare file name, or gives an empty string when no acceptable name is left;
// `Writer` then leaves the picture out.
QString TopicMarkup::planPictureName(const QString& source)
{
    QString name = source.trimmed();
    // Texts of older editors put a blank page's address before the name.
    if (name.startsWith(u"about:blank"_s, Qt::CaseInsensitive))
        name = name.mid(11);
    // A web address or data is never one of the plan's pictures; a file's path or address may be (a drive letter is
    // no scheme).
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.-]+):"_s);
    if (const QRegularExpressionMatch found = scheme.match(name);
        found.hasMatch() && found.captured(1).compare(u"file"_s, Qt::CaseInsensitive) != 0)
        return QString();
    // Each pass keeps what follows the last separator of its kind; without one, `lastIndexOf`
    // gives -1 and the name stays whole. The colon handles a drive with no slash, "C:map.png".
    for (const QChar separator : {QChar(u'/'), QChar(u'\\'), QChar(u':')})
        name = name.mid(name.lastIndexOf(separator) + 1);
    static const QRegularExpression picture(u"^[A-Za-z0-9_-]{1,64}\\.(png|jpe?g|gif|bmp|wmf|emf)$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return picture.match(name).hasMatch() ? name : QString();
}

// Accepts mailto with a non-empty path, and http or https with a host. Relative addresses and bare
// anchors have no scheme and are refused.
bool TopicMarkup::isAllowedLink(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto"_s)
        return !url.path().isEmpty();
    return (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

// Splits the style into declarations, drops each doubtful one whole and joins the rest in a
// uniform form: "COLOR : red; background: url(x.png)" gives "color: red".
QString TopicMarkup::cleanStyle(const QString& style)
{
    QStringList parts;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    // A semicolon ends a declaration only outside quotes and parentheses, so "url(data:a;b)" stays
    // in one piece and is dropped in one piece. A quote that is never closed takes in the rest of
    // the text.
    for (qsizetype i = 0; i < style.size(); ++i) {
        const QChar c = style.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = qMax(0, depth - 1);
        else if (c == u';' && depth == 0) {
            parts.append(style.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last declaration needs no semicolon; after a trailing one this adds an empty part, which
    // the colon check discards.
    parts.append(style.mid(start));
    static const QRegularExpression loads(u"url\\s*\\(|expression\\s*\\(|javascript:|vbscript:|@import|behavior|"
                                          u"-moz-binding|image-set\\s*\\(|image\\s*\\("_s,
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString& part : std::as_const(parts)) {
        const qsizetype colon = part.indexOf(u':');
        if (colon <= 0)
            continue;
        const QString name = part.left(colon).trimmed().toLower();
        const QString value = part.mid(colon + 1).trimmed();
        static const QRegularExpression validName(u"^-?[a-z][a-z0-9-]*$"_s);
        // The patterns are tried on the whole part, as some, like "behavior", are property names.
        // A backslash rules a value out because CSS escapes can spell a word in a form the
        // patterns do not match.
        if (value.isEmpty() || !validName.match(name).hasMatch() || loads.match(part).hasMatch() ||
            value.contains(u'\\') || value.contains(u'<'))
            continue;
        kept.append(name + u": "_s + value);
    }
    return kept.join(u"; "_s);
}

} // namespace platform::htmledit
