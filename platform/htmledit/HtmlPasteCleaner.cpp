#include "platform/htmledit/HtmlPasteCleaner.h"

#include "platform/html/HtmlEscape.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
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

// Elements that go with everything inside them.
const QSet<QString> kDropped{u"script"_s,   u"style"_s,  u"title"_s,   u"head"_s,     u"iframe"_s,   u"frame"_s,
                             u"frameset"_s, u"object"_s, u"applet"_s,  u"noscript"_s, u"template"_s, u"svg"_s,
                             u"math"_s,     u"audio"_s,  u"video"_s,   u"xml"_s,      u"portal"_s,   u"noframes"_s,
                             u"select"_s,   u"button"_s, u"textarea"_s};
// Elements whose tags go but whose content stays; the void ones among them hold, as the parser reads them,
// what follows them.
const QSet<QString> kUnwrapped{u"html"_s,
                               u"body"_s,
                               u"form"_s,
                               u"fieldset"_s,
                               u"label"_s,
                               u"embed"_s,
                               u"param"_s,
                               u"source"_s,
                               u"track"_s,
                               u"link"_s,
                               u"meta"_s,
                               u"base"_s,
                               u"basefont"_s,
                               u"bgsound"_s,
                               u"keygen"_s};
// The parser drops the prefix of a name ("v:shape"): such names are carried past it in this form.
const QString kPrefixed = QStringLiteral("wxn-ns-");
const QSet<QString> kVoid{u"br"_s, u"img"_s, u"hr"_s, u"input"_s, u"col"_s, u"wbr"_s, u"area"_s};
const QSet<QString> kSourceAttributes{
    u"src"_s, u"background"_s, u"lowsrc"_s, u"dynsrc"_s, u"poster"_s, u"data"_s, u"codebase"_s, u"o:href"_s};
const QSet<QString> kDroppedAttributes{u"srcdoc"_s,
                                       u"srcset"_s,
                                       u"ping"_s,
                                       u"formaction"_s,
                                       u"action"_s,
                                       u"contenteditable"_s,
                                       u"is"_s,
                                       u"nonce"_s,
                                       u"integrity"_s};

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

bool isScriptAddress(const QString& value)
{
    QString compact;
    for (const QChar c : value) {
        if (c.unicode() > 0x20)
            compact.append(c);
    }
    static const QRegularExpression script(u"^(javascript|vbscript|livescript|mocha|data):"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    return script.match(compact).hasMatch();
}

class Writer
{
public:
    explicit Writer(const QString& pictureFolder) : m_folder(pictureFolder) {}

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
            m_out += platform::html::escapeStoredText(fromXml(n->content));
            return;
        case XML_ELEMENT_NODE:
            break;
        default:
            return; // comments, instructions and the like say nothing to a reader
        }
        QString name = fromXml(n->name).toLower();
        if (kDropped.contains(name))
            return;
        if (depth >= kMaxDepth) {
            textOnly(n);
            return;
        }
        // Word-processor namespaces carry no content of their own, except the picture markup that the editor
        // turns into pictures.
        bool foreign = false;
        if (name.startsWith(kPrefixed)) {
            const QString rest = name.mid(kPrefixed.size());
            const qsizetype dash = rest.indexOf(u'-');
            name = rest.left(dash) + u':' + rest.mid(dash + 1);
            foreign = !name.startsWith(u"v:");
        }
        if (kUnwrapped.contains(name) || foreign || name.isEmpty()) {
            children(n, depth + 1);
            return;
        }
        static const QRegularExpression validName(u"^[a-z][a-z0-9:_-]*$"_s);
        if (!validName.match(name).hasMatch()) {
            children(n, depth + 1);
            return;
        }
        m_out += u'<' + name.toUpper();
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            attribute(name, a);
        m_out += u'>';
        if (kVoid.contains(name))
            return;
        children(n, depth + 1);
        m_out += u"</"_s + name.toUpper() + u'>';
    }

    void attribute(const QString& element, xmlAttrPtr a)
    {
        QString name = fromXml(a->name).toLower();
        if (a->ns && a->ns->prefix)
            name = fromXml(a->ns->prefix).toLower() + u':' + name;
        static const QRegularExpression validName(u"^[a-z][a-z0-9:_.-]*$"_s);
        if (!validName.match(name).hasMatch() || name.startsWith(u"on") || name.startsWith(u"xmlns") ||
            kDroppedAttributes.contains(name))
            return;
        xmlChar* raw = xmlNodeListGetString(a->doc, a->children, 1);
        QString value = fromXml(raw);
        xmlFree(raw);
        if (kSourceAttributes.contains(name) && !HtmlPasteCleaner::isAllowedSource(value, m_folder))
            return;
        if ((name == u"href" || name == u"cite" || name == u"longdesc" || name == u"usemap") && isScriptAddress(value))
            return;
        if (name == u"style") {
            value = HtmlPasteCleaner::cleanStyle(value);
            if (value.isEmpty())
                return;
        }
        Q_UNUSED(element)
        m_out += u' ' + name + u"=\""_s + platform::html::escapeStoredText(value) + u'"';
    }

    void textOnly(xmlNodePtr n)
    {
        xmlChar* text = xmlNodeGetContent(n);
        m_out += platform::html::escapeStoredText(fromXml(text));
        xmlFree(text);
    }

    QString m_out;

private:
    QString m_folder;
};

// The part a word processor marks as the copied fragment, when it marks one.
QString fragmentOf(const QString& html)
{
    static const QRegularExpression start(u"<!--\\s*StartFragment\\s*-->"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(u"<!--\\s*EndFragment\\s*-->"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch from = start.match(html);
    if (!from.hasMatch())
        return html;
    const QRegularExpressionMatch to = end.match(html, from.capturedEnd());
    return html.mid(from.capturedEnd(), to.hasMatch() ? to.capturedStart() - from.capturedEnd() : -1);
}

} // namespace

bool HtmlPasteCleaner::isAllowedSource(const QString& source, const QString& pictureFolder)
{
    const QString value = source.trimmed();
    if (value.isEmpty())
        return false;
    static const QRegularExpression data(u"^data:image/(png|jpe?g|gif|bmp);base64,[A-Za-z0-9+/=\\s]*$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    if (data.match(value).hasMatch())
        return true;
    static const QRegularExpression plainName(u"^[A-Za-z0-9_][A-Za-z0-9_.-]*$"_s);
    if (plainName.match(value).hasMatch())
        return !pictureFolder.isEmpty();
    const QUrl url(value);
    if (!url.isValid() || url.scheme().compare(u"file"_s, Qt::CaseInsensitive) != 0 || pictureFolder.isEmpty() ||
        !url.host().isEmpty())
        return false;
    const QString folder = QFileInfo(pictureFolder).canonicalFilePath();
    QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(url.toLocalFile());
    return !folder.isEmpty() && path.startsWith(folder + u'/') && !path.contains(u"/../"_s);
}

QString HtmlPasteCleaner::cleanStyle(const QString& style)
{
    QStringList parts;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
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
        if (value.isEmpty() || !validName.match(name).hasMatch() || loads.match(part).hasMatch() ||
            value.contains(u'\\') || value.contains(u'<'))
            continue;
        kept.append(name + u": "_s + value);
    }
    return kept.join(u"; "_s);
}

QString HtmlPasteCleaner::clean(const QString& html, const QString& pictureFolder)
{
    QString source = fragmentOf(html);
    // Sections that only some readers show ("<![if !vml]>...<![endif]>") are shown.
    static const QRegularExpression revealed(u"<!\\[(if[^\\]]*|endif)\\]>"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    source.remove(revealed);
    static const QRegularExpression prefixed(u"<(/?)([A-Za-z][A-Za-z0-9]*):(?=[A-Za-z])"_s);
    source.replace(prefixed, u"<\\1"_s + kPrefixed + u"\\2-"_s);
    if (source.trimmed().isEmpty())
        return {};
    const QByteArray bytes = u"<html><body>"_s.toUtf8() + source.toUtf8();
    xmlDocPtr doc = htmlReadMemory(bytes.constData(),
                                   int(bytes.size()),
                                   nullptr,
                                   "UTF-8",
                                   HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER |
                                       HTML_PARSE_NODEFDTD);
    if (!doc)
        return {};
    Writer writer(pictureFolder);
    if (xmlNodePtr rootElement = xmlDocGetRootElement(doc)) {
        // The body (libxml puts stray head content in the head, which is dropped).
        xmlNodePtr body = nullptr;
        for (xmlNodePtr n = rootElement->children; n && !body; n = n->next) {
            if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>("body")) == 0)
                body = n;
        }
        if (body)
            writer.children(body, 0);
        else
            writer.node(rootElement, 0);
    }
    xmlFreeDoc(doc);
    return writer.m_out;
}

} // namespace platform::htmledit
