#include "platform/xml/SaxReader.h"

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/detail/XmlPrivate.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstring>

namespace platform::xml {

using namespace detail;

namespace {

struct SaxState
{
    SaxContentHandler* handler = nullptr;
    xmlParserCtxtPtr context = nullptr;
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
        state->stopped = true;
        xmlStopParser(state->context);
    }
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
    if (state->stopped)
        return;
    state->attributes.clear();
    for (int i = 0; i < namespaceCount; ++i) {
        const xmlChar* nsPrefix = namespaces[2 * i];
        state->attributes.append({QStringLiteral("http://www.w3.org/2000/xmlns/"),
                                  nsPrefix ? toQString(nsPrefix) : QStringLiteral("xmlns"),
                                  nsPrefix ? QStringLiteral("xmlns:") + toQString(nsPrefix) : QStringLiteral("xmlns"),
                                  toQString(namespaces[2 * i + 1])});
    }
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        const int length = int(attribute[4] - attribute[3]);
        QString value;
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
    if (!state->handler->startElement(toQString(uri), toQString(localName), qualified(prefix, localName),
                                      state->attributes))
        stop(state);
}

void onEndElement(void* userData, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    SaxState* state = stateOf(userData);
    if (!state->stopped && !state->handler->endElement(toQString(uri), toQString(localName), qualified(prefix, localName)))
        stop(state);
}

void onCharacters(void* userData, const xmlChar* text, int length)
{
    SaxState* state = stateOf(userData);
    if (!state->stopped
        && !state->handler->characters(QString::fromUtf8(reinterpret_cast<const char*>(text), length)))
        stop(state);
}

void onEntityDeclaration(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}

thread_local SaxState* t_state = nullptr;

void captureError(void*, xmlErrorPtr error)
{
    SaxState* state = t_state;
    if (!state || state->hasError || state->stopped || !error || error->level < XML_ERR_ERROR
        || error->code == XML_ERR_USER_STOP)
        return;
    state->hasError = true;
    state->code = error->code;
    state->message = QString::fromUtf8(error->message).trimmed();
    state->line = error->line;
    state->column = error->int2;
    if (state->context && state->context->input)
        state->offset = xmlByteConsumed(state->context);
}

} // namespace

bool SaxReader::parseFile(const QString& path)
{
    m_stopped = false;
    QFile file(path);
    if (!QFileInfo::exists(path) || !file.open(QIODevice::ReadOnly)) {
        m_error = XmlParseError(QFileInfo::exists(path) ? XmlParseError::ErrorFileUnreadable
                                                        : XmlParseError::ErrorFileNotFound,
                                QStringLiteral("The system cannot locate the object specified."), path, 0, 0, 0);
        return false;
    }
    return parseBytes(file.readAll(), path);
}

bool SaxReader::parseBytes(const QByteArray& bytes, const QString& url)
{
    ensureInitialised();
    m_stopped = false;
    m_error = XmlParseError();
    if (!m_handler)
        return false;
    if (bytes.trimmed().isEmpty()) {
        m_error = XmlParseError(XmlParseError::ErrorEmptyDocument, QStringLiteral("The document is empty."), url, 0,
                                0, 0);
        return false;
    }
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size()));
    if (!context)
        return false;
    xmlSAXHandler sax;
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
    std::memcpy(context->sax, &sax, sizeof sax);
    SaxState state;
    state.handler = m_handler;
    state.context = context;
    context->userData = &state;
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOWARNING);

    SaxState* previous = t_state;
    t_state = &state;
    xmlParseDocument(context);
    t_state = previous;
    const bool wellFormed = context->wellFormed;
    context->userData = nullptr;
    xmlFreeParserCtxt(context);

    m_stopped = state.stopped;
    if (state.stopped)
        return true;
    if (wellFormed && !state.hasError)
        return true;
    if (!state.hasError) {
        state.code = XML_ERR_DOCUMENT_EMPTY;
        state.message = QStringLiteral("The document is not well-formed.");
    }
    qint64 position = state.offset;
    if (state.code == XML_ERR_DOCUMENT_EMPTY || position < 1)
        position = 0;
    m_error = XmlParseError(XmlParseError::ErrorParserBase + state.code, state.message, url, state.line, state.column,
                            position);
    return false;
}

} // namespace platform::xml
