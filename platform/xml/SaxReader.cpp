/*
 * Feeds a file, a byte array or a device to libxml2's push parser in chunks and passes the events
 * on to a SaxContentHandler. The file and byte entry points both end in parseDevice(), which keeps
 * a SaxState on its stack for the callbacks to share. Size limits are checked on the raw bytes and
 * again on the parsed events. Once the handler or a limit stops the parse, later events are held
 * back from the handler, and parseDevice() works out the result from the flags left behind.
 */
#include "platform/xml/SaxReader.h"

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/XmlHandles.h"
#include "platform/xml/detail/MarkupLimits.h"

#include "platform/files/RegularFile.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>

#include <cctype>
#include <cstring>

namespace platform::xml {

using platform::files::RegularFile;

using namespace detail;

namespace {

constexpr qint64 kChunkSize = 64 * 1024;

// Lives for one parseDevice() call. The error fields describe the first error only, and stopped is
// set both by the handler and by a limit.
struct SaxState
{
    SaxContentHandler* handler = nullptr;
    xmlParserCtxtPtr context = nullptr;
    MarkupLimits* limits = nullptr;
    bool stopped = false;
    bool hasError = false;
    int code = 0;
    QString message;
    int line = 0;
    int column = 0;
    qint64 offset = 0;
    SaxAttributes attributes;
};

SaxState* stateOf(void* userData)
{
    return static_cast<SaxState*>(userData);
}

void stop(SaxState* state)
{
    if (!state->stopped) {
        // Set before the parser is told, so that callbacks and errors which still arrive are
        // ignored.
        state->stopped = true;
        xmlStopParser(state->context);
    }
}

// The limits are held again on what the parser hands on: the byte scan cannot follow every encoding.
bool withinLimits(SaxState* state, bool within)
{
    if (within)
        return true;
    // The place is noted before stop(), while the parser still has its input. The parse counts as
    // failed, not stopped, because parseDevice() looks at limits.exceeded() before it looks at
    // stopped.
    state->limits->setPlace(xmlSAX2GetLineNumber(state->context),
                            xmlSAX2GetColumnNumber(state->context),
                            state->context->input ? qMax<qint64>(0, xmlByteConsumed(state->context)) : 0);
    stop(state);
    return false;
}

QString qualified(const xmlChar* prefix, const xmlChar* local)
{
    return prefix ? toQString(prefix) + u':' + toQString(local) : toQString(local);
}

void onStartDocument(void* userData)
{
    SaxState* state = stateOf(userData);
    if (!state->stopped && !state->handler->startDocument())
        stop(state);
}

void onEndDocument(void* userData)
{
    SaxState* state = stateOf(userData);
    if (!state->stopped && !state->handler->endDocument())
        stop(state);
}

void onStartElement(void* userData, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                    int namespaceCount, const xmlChar** namespaces, int attributeCount, int, const xmlChar** attributes)
{
    SaxState* state = stateOf(userData);
    if (state->stopped || !withinLimits(state, state->limits->element(namespaceCount + attributeCount,
                                                                  longestAttributeValue(attributeCount, attributes))))
        return;
    // The list is reused for each start tag, so the reference a handler receives holds its
    // contents only until the next one.
    state->attributes.clear();
    // Namespaces come as pairs of prefix and URI. A null prefix is the default namespace and is
    // passed on as plain "xmlns".
    for (int i = 0; i < namespaceCount; ++i) {
        const xmlChar* nsPrefix = namespaces[2 * i];
        state->attributes.append({QStringLiteral("http://www.w3.org/2000/xmlns/"),
                                  nsPrefix ? toQString(nsPrefix) : QStringLiteral("xmlns"),
                                  nsPrefix ? QStringLiteral("xmlns:") + toQString(nsPrefix) : QStringLiteral("xmlns"),
                                  toQString(namespaces[2 * i + 1])});
    }
    // Each attribute takes five pointers: local name, prefix, URI, start of value and end of
    // value. The value has no terminating zero, so its length is the difference of the last two.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        const int length = int(attribute[4] - attribute[3]);
        QString value;
        // Values without an ampersand skip the decoding and its extra allocation.
        if (std::memchr(attribute[3], '&', size_t(length))) {
            // Character and predefined entity references arrive undecoded.
            xmlChar* decoded = xmlStringLenDecodeEntities(state->context, attribute[3], length, XML_SUBSTITUTE_REF,
                                                          0, 0, 0);
            value = toQString(decoded);
            xmlFree(decoded);
        } else {
            value = QString::fromUtf8(reinterpret_cast<const char*>(attribute[3]), length);
        }
        state->attributes.append(
            {toQString(attribute[2]), toQString(attribute[0]), qualified(attribute[1], attribute[0]), value});
    }
    if (!state->handler->startElement(
            toQString(uri), toQString(localName), qualified(prefix, localName), state->attributes))
        stop(state);
}

void onEndElement(void* userData, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    SaxState* state = stateOf(userData);
    state->limits->endElement();
    if (!state->stopped &&
        !state->handler->endElement(toQString(uri), toQString(localName), qualified(prefix, localName)))
        stop(state);
}

// Also serves CDATA sections, so a handler cannot tell them from ordinary text. One run of text
// may take several calls.
void onCharacters(void* userData, const xmlChar* text, int length)
{
    SaxState* state = stateOf(userData);
    if (!state->stopped && withinLimits(state, state->limits->text(length)) &&
        !state->handler->characters(QString::fromUtf8(reinterpret_cast<const char*>(text), length)))
        stop(state);
}

// Entity declarations are dropped here; the content handler has no event for them.
void onEntityDeclaration(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}

// The parse now running on this thread, where captureError() finds its state.
thread_local SaxState* t_state = nullptr;

void captureError(void*, xmlErrorPtr error)
{
    SaxState* state = t_state;
    // Keeps the first real error, since later ones are often only its consequences. Warnings and
    // the error of a deliberate stop are passed over.
    if (!state || state->hasError || state->stopped || !error || error->level < XML_ERR_ERROR
        || error->code == XML_ERR_USER_STOP)
        return;
    state->hasError = true;
    state->code = error->code;
    state->message = QString::fromUtf8(error->message).trimmed();
    state->line = error->line;
    // For parser errors libxml2 puts the column in int2.
    state->column = error->int2;
    if (state->context && state->context->input)
        state->offset = xmlByteConsumed(state->context);
}

} // namespace

bool SaxReader::parseFile(const QString& path)
{
    // Reset here too, because a file that cannot be opened returns before parseDevice() does it.
    m_stopped = false;
    QFile file(path);
    const RegularFile::Open opened = RegularFile::openForReading(file);
    if (opened != RegularFile::Open::Opened) {
        m_error = XmlParseError(opened == RegularFile::Open::Missing ? XmlParseError::ErrorFileNotFound
                                                                     : XmlParseError::ErrorFileUnreadable,
                                QStringLiteral("The system cannot locate the object specified."), path, 0, 0, 0);
        return false;
    }
    return parseDevice(&file, path);
}

// Nothing is read from url; it names the source for the parser and in errors.
bool SaxReader::parseBytes(const QByteArray& bytes, const QString& url)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return parseDevice(&buffer, url);
}

bool SaxReader::parseDevice(QIODevice* device, const QString& url)
{
    ensureInitialised();
    m_stopped = false;
    m_error = XmlParseError();
    if (!m_handler || !device || !device->isReadable())
        return false;

    xmlSAXHandler sax;
    // Callbacks left null are skipped by libxml2, so comments and processing instructions reach
    // nobody. The magic number below is what makes it use the namespace-aware callbacks and
    // serror.
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startDocument = onStartDocument;
    sax.endDocument = onEndDocument;
    sax.startElementNs = onStartElement;
    sax.endElementNs = onEndElement;
    sax.characters = onCharacters;
    sax.cdataBlock = onCharacters;
    sax.entityDecl = onEntityDeclaration;
    sax.serror = captureError;
    detail::MarkupLimits limits;
    SaxState state;
    state.handler = m_handler;
    state.limits = &limits;
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    bool onlySpace = true;
    bool readFailed = false;
    xmlParserCtxtPtr context = nullptr;
    // Returns 0 at the end of input, on a failed read and when the scan exceeds a limit;
    // readFailed and limits.exceeded() tell these apart afterwards. The context is captured by
    // reference, as it is still null at the first call.
    auto readChunk = [&]() -> int {
        const qint64 wanted = nextPushSize(context, kChunkSize);
        if (chunk.size() < wanted)
            chunk.resize(wanted);
        const qint64 length = device->read(chunk.data(), wanted);
        readFailed = readFailed || length < 0;
        if (length > 0 && !limits.scan(chunk.constData(), length))
            return 0;
        // Stays true only while all bytes read are white space, which includes input with no bytes
        // at all.
        for (qint64 i = 0; onlySpace && i < length; ++i)
            onlySpace = std::isspace(static_cast<unsigned char>(chunk.at(i))) != 0;
        return int(qMax<qint64>(0, length));
    };

    // Put back after the parse, so a handler may run another parse from inside a callback.
    SaxState* previous = t_state;
    t_state = &state;
    int length = readChunk();
    // The first bytes go in with the context, so that a BOM or the encoding declaration decides the encoding.
    const int head = qMin(length, 4);
    const QByteArray urlBytes = url.toUtf8();
    context =
        xmlCreatePushParserCtxt(&sax, &state, chunk.constData(), head, url.isEmpty() ? nullptr : urlBytes.constData());
    if (!context) {
        t_state = previous;
        return false;
    }
    state.context = context;
    // The huge option lifts libxml2's own size limits, leaving MarkupLimits to set them, and the
    // first option forbids network access.
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOWARNING);
    // Skips the bytes already handed over: of a first chunk of 10 bytes, 4 went in with the
    // context and 6 follow from offset 4. Later chunks start at 0.
    int offset = head;
    // Reading ends as soon as the handler stops or the text is found broken.
    while (length > 0) {
        if (length > offset)
            xmlParseChunk(context, chunk.constData() + offset, length - offset, 0);
        if (state.stopped || !context->wellFormed)
            break;
        length = readChunk();
        offset = 0;
    }
    // The closing call lets the parser notice a document that breaks off, such as one with an open
    // element, and raises the end of the document.
    if (!state.stopped && context->wellFormed)
        xmlParseChunk(context, nullptr, 0, 1);
    t_state = previous;
    // Must be read before the context is freed.
    const bool wellFormed = context->wellFormed;
    xmlFreeParserCtxt(context);

    // The order of these checks decides which cause is reported. A failed read or a limit also
    // cuts the text short, so they come before any error the parser drew from that.
    if (readFailed) {
        m_error = XmlParseError(XmlParseError::ErrorFileUnreadable, device->errorString(), url, 0, 0, 0);
        return false;
    }
    if (limits.exceeded()) {
        m_error = XmlParseError(
            XmlParseError::ErrorTooLarge, limits.reason(), url, limits.line(), limits.column(), limits.offset());
        return false;
    }
    // Reached only when no limit was exceeded, so true means that the handler itself ended the
    // parse.
    m_stopped = state.stopped;
    if (state.stopped)
        return true;
    // Checked before the parser's own error, so blank input gets its own error code.
    if (onlySpace) {
        m_error = XmlParseError(XmlParseError::ErrorEmptyDocument, QStringLiteral("The document is empty."), url, 0,
                                0, 0);
        return false;
    }
    // Some errors, such as an undeclared namespace prefix, leave wellFormed set, yet they fail the
    // parse as well.
    if (wellFormed && !state.hasError)
        return true;
    if (!state.hasError) {
        state.code = XML_ERR_DOCUMENT_EMPTY;
        state.message = QStringLiteral("The document is not well-formed.");
    }
    qint64 position = state.offset;
    // An unknown position, which libxml2 gives as -1, is reported as 0.
    if (state.code == XML_ERR_DOCUMENT_EMPTY || position < 1)
        position = 0;
    // The libxml2 code is shifted by ErrorParserBase; subtracting it gives the code back.
    m_error = XmlParseError(XmlParseError::ErrorParserBase + state.code, state.message, url, state.line, state.column,
                            position);
    return false;
}

} // namespace platform::xml
