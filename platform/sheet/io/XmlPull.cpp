/*
 * Reads XML as a stream of start and end tags. Parser feeds the bytes to libxml2 in pieces, its
 * callbacks queue events, and XmlPull takes them from the queue one at a time through readNode.
 * The name, depth and start flag that next leaves behind are what attributes, the text readers and
 * skip work from: they act just on a start tag, and in well-formed input the text readers and skip
 * end on its matching end tag. The source bytes are held by reference and must outlive the reader.
 */
#include "platform/sheet/io/XmlPull.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <string>
#include <vector>

namespace platform::sheet::io {
namespace {

std::string_view view(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// libxml2's push parser fed a piece at a time; its callbacks queue the piece's elements and texts, which the
// reader then hands out one by one. Far cheaper than the text reader, which builds a node for everything.
struct Parser
{
    // Refers to attributes and bytes by index, not by address, as both buffers may move while a
    // piece is still being parsed.
    struct Event
    {
        enum class Kind : quint8
        {
            Start,
            End,
            Text,
        };
        Kind kind;
        int depth;
        const xmlChar* name; // from the parser's dictionary: valid while the parser lives
        size_t from;         // Start: first attribute; Text: first byte
        size_t count;        // Start: attributes; Text: bytes
    };
    struct Attribute
    {
        const xmlChar* name;
        size_t from;
        size_t size;
    };

    static constexpr qsizetype kPiece = 1 << 16;

    const QByteArray& xml;
    xmlParserCtxtPtr ctxt = nullptr;
    qsizetype fed = 0;
    bool finished = false;
    bool broken = false;
    bool docType = false;
    // Becomes 0 at the root: onStart raises it before use and onEnd lowers it after, so both tags
    // of an element carry the same depth.
    int depth = -1;
    std::vector<Event> events;
    size_t next = 0;
    std::vector<Attribute> attributes;
    std::string bytes; // attribute values and texts of the queued events

    explicit Parser(const QByteArray& source) : xml(source) {}

    ~Parser()
    {
        if (ctxt)
            xmlFreeParserCtxt(ctxt);
    }

    static Parser& of(void* ctx) { return *static_cast<Parser*>(ctx); }

    static void onStart(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*, int namespaceCount,
                        const xmlChar** namespaces, int attributeCount, int, const xmlChar** values)
    {
        Parser& p = of(ctx);
        Event e{Event::Kind::Start, ++p.depth, localname, p.attributes.size(),
                size_t(namespaceCount) + size_t(attributeCount)};
        // Namespace declarations come first, as attributes named by their prefix ("xmlns" for the default one).
        static const xmlChar kXmlns[] = "xmlns";
        for (int i = 0; i < namespaceCount; ++i) {
            const std::string_view uri = view(namespaces[2 * i + 1]);
            p.attributes.push_back({namespaces[2 * i] ? namespaces[2 * i] : kXmlns, p.bytes.size(), uri.size()});
            p.bytes.append(uri);
        }
        // Five pointers an attribute: local name, prefix, URI, value start, value end.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar* const* a = values + 5 * i;
            const std::string_view value(reinterpret_cast<const char*>(a[3]), size_t(a[4] - a[3]));
            const size_t from = p.bytes.size();
            if (value.find('&') == std::string_view::npos) {
                p.bytes.append(value);
            } else {
                // Without entity substitution the parser leaves an ampersand as "&#38;", every other reference
                // decoded (an unknown entity is an error).
                for (size_t at = 0; at < value.size();) {
                    if (value.compare(at, 5, "&#38;") == 0) {
                        p.bytes.push_back('&');
                        at += 5;
                    } else {
                        p.bytes.push_back(value[at++]);
                    }
                }
            }
            // Just the local name is kept, so r:id is handed out as id.
            p.attributes.push_back({a[0], from, p.bytes.size() - from});
        }
        p.events.push_back(e);
    }

    static void onEnd(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*)
    {
        Parser& p = of(ctx);
        p.events.push_back({Event::Kind::End, p.depth--, localname, 0, 0});
    }

    // libxml2 may deliver one text in several calls; those in a row extend the last event, whose
    // bytes lie at the end of the buffer. Text cut by the end of a piece still becomes two events,
    // which collectText joins.
    static void onText(void* ctx, const xmlChar* text, int size)
    {
        Parser& p = of(ctx);
        if (p.events.empty() || p.events.back().kind != Event::Kind::Text)
            p.events.push_back({Event::Kind::Text, p.depth, nullptr, p.bytes.size(), 0});
        p.bytes.append(reinterpret_cast<const char*>(text), size_t(size));
        p.events.back().count += size_t(size);
    }

    static void onDocType(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        Parser& p = of(ctx);
        p.docType = true;
        // Ends the parse at the declaration; docType makes read() treat the part as broken and
        // readNode choose its own message.
        xmlStopParser(p.ctxt);
    }

    // Errors are taken from the context once parsing stops; nothing is printed.
    static void onError(void*, xmlErrorPtr) {}

    bool start()
    {
        xmlSAXHandler sax{};
        // Without this mark libxml2 takes the structure for its older interface and ignores the Ns
        // callbacks.
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = onStart;
        sax.endElementNs = onEnd;
        sax.characters = onText;
        sax.ignorableWhitespace = onText;
        sax.cdataBlock = onText;
        sax.internalSubset = onDocType;
        sax.serror = onError;
        // Up to four bytes go in at creation, for libxml2 to detect the encoding; fed starts past
        // them so that they are not parsed twice.
        const int head = int(qMin<qsizetype>(xml.size(), 4));
        ctxt = xmlCreatePushParserCtxt(&sax, this, xml.constData(), head, nullptr);
        if (!ctxt)
            return false;
        xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_COMPACT);
        fed = head;
        return true;
    }

    // The next queued event, parsing the next piece when the queue is empty; null at the end or on an error.
    const Event* read()
    {
        // A loop, since a piece may end inside a long tag or comment and queue nothing. Clearing
        // the queue invalidates earlier events and views of their values. A part of 100000 bytes
        // takes 4 at creation, then 65536, then 34460 with the terminate flag.
        while (next >= events.size()) {
            if (finished || broken)
                return nullptr;
            events.clear();
            attributes.clear();
            bytes.clear();
            next = 0;
            const qsizetype size = qMin(kPiece, xml.size() - fed);
            const bool last = fed + size >= xml.size();
            const int status = xmlParseChunk(ctxt, xml.constData() + fed, int(size), last ? 1 : 0);
            fed += size;
            finished = last;
            // Events queued before the fault are still handed out, as a reader would.
            broken = status != 0 || docType || !ctxt->wellFormed;
        }
        return &events[next++];
    }
};

Parser* parser(void* p)
{
    return static_cast<Parser*>(p);
}

} // namespace

XmlPull::XmlPull(const QByteArray& xml)
{
    auto* p = new Parser(xml);
    m_reader = p;
    if (!p->start()) {
        m_failed = true;
        m_error = QStringLiteral("The XML part cannot be read");
    }
}

XmlPull::~XmlPull()
{
    delete parser(m_reader);
}

// Advances by one event, texts included. False means either the end or a failure, told apart by
// m_failed, which stays set so that later calls do not parse on.
bool XmlPull::readNode()
{
    if (m_failed)
        return false;
    Parser& p = *parser(m_reader);
    if (p.read())
        return true;
    if (p.broken) {
        m_failed = true;
        if (p.docType)
            m_error = QStringLiteral("The XML part declares a document type, which is not allowed");
        else if (const xmlError* e = p.ctxt ? xmlCtxtGetLastError(p.ctxt) : nullptr; e && e->level >= XML_ERR_ERROR)
            m_error = QStringLiteral("XML error at line %1: %2")
                          .arg(e->line)
                          .arg(QString::fromUtf8(e->message ? e->message : "").trimmed());
        else
            m_error = QStringLiteral("The XML part is malformed");
    }
    return false;
}

bool XmlPull::next()
{
    while (readNode()) {
        const Parser::Event& e = parser(m_reader)->events[parser(m_reader)->next - 1];
        if (e.kind == Parser::Event::Kind::Text)
            continue;
        m_name = view(e.name);
        m_depth = e.depth;
        m_start = e.kind == Parser::Event::Kind::Start;
        return true;
    }
    return false;
}

// Works on a start tag until the reader moves on. The value views passed to visit point into a
// buffer that the next piece overwrites, so visit must copy what it keeps and must not advance the
// reader.
void XmlPull::attributes(const std::function<void(std::string_view, std::string_view)>& visit)
{
    if (!m_start || m_failed)
        return;
    const Parser& p = *parser(m_reader);
    const Parser::Event& e = p.events[p.next - 1];
    for (size_t i = e.from; i < e.from + e.count; ++i) {
        const Parser::Attribute& a = p.attributes[i];
        visit(view(a.name), std::string_view(p.bytes.data() + a.from, a.size));
    }
}

// Visits all attributes, so the last one of that local name wins; null when there is none.
QString XmlPull::attribute(std::string_view localName)
{
    QString value;
    attributes([&](std::string_view name, std::string_view text) {
        if (name == localName)
            value = QString::fromUtf8(text.data(), qsizetype(text.size()));
    });
    return value;
}

QString XmlPull::readText()
{
    collectText(nullptr);
    return m_text.isEmpty() ? QString() : QString::fromUtf8(m_text);
}

QString XmlPull::readText(const std::function<QString(XmlPull&)>& onChild)
{
    collectText(onChild ? &onChild : nullptr);
    return m_text.isEmpty() ? QString() : QString::fromUtf8(m_text);
}

std::string_view XmlPull::readTextUtf8()
{
    collectText(nullptr);
    return std::string_view(m_text.constData(), size_t(m_text.size()));
}

// Gathers text up to the matching end tag into m_text. Without onChild, texts of nested elements
// are joined in; with it, a child start tag goes to the callback, and whatever the callback leaves
// unread is gathered too. For an element holding x, a child with a, then y, the result is xay
// without a callback, and xy with one that skips the child and returns an empty string.
void XmlPull::collectText(const std::function<QString(XmlPull&)>* onChild)
{
    m_text.resize(0);
    if (!m_start)
        return;
    const int depth = m_depth;
    const std::string_view name = m_name;
    std::string_view endName;
    while (readNode()) {
        const Parser& p = *parser(m_reader);
        const Parser::Event& e = p.events[p.next - 1];
        if (e.kind == Parser::Event::Kind::Text) {
            m_text.append(p.bytes.data() + e.from, qsizetype(e.count));
        } else if (e.kind == Parser::Event::Kind::Start && onChild) {
            m_name = view(e.name);
            m_depth = e.depth;
            m_start = true;
            // The child's own text reading must not clobber what is collected here.
            QByteArray collected = std::move(m_text);
            collected.append((*onChild)(*this).toUtf8());
            m_text = std::move(collected);
        } else if (e.kind == Parser::Event::Kind::End && e.depth == depth) {
            endName = view(e.name);
            break;
        }
    }
    // The callback path leaves m_name and m_depth on a child, so both are set back to the element
    // that was read; the false m_start makes a second read come back empty.
    m_name = m_failed || endName.empty() ? name : endName;
    m_depth = depth;
    m_start = false;
}

// Nested elements lie deeper, so the first end tag at the starting depth is the element's own. The
// following next() then gives what comes after it; called on an end tag, this does nothing.
void XmlPull::skip()
{
    if (!m_start)
        return;
    const int depth = m_depth;
    while (next()) {
        if (!m_start && m_depth == depth)
            return;
    }
}

} // namespace platform::sheet::io
