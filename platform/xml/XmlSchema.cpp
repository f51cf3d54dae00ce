/*
 * Compiles XML Schemas with libxml2 and keeps each outcome in a shared SchemaData block, as either
 * a compiled schema or the error that prevented one. load() and loadXML() differ just in the
 * parser context they create; compile() runs the parse, collects the first error and frees the
 * context. Every load puts a new block in m_data instead of changing the old one, so copies of an
 * XmlSchema made earlier keep the schema they had.
 */
#include "platform/xml/XmlSchema.h"

#include "platform/xml/XmlHandles.h"

#include <libxml/xmlschemas.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace platform::xml {

using namespace detail;

namespace {

struct SchemaErrors
{
    bool has = false;
    XmlParseError first;
};

void captureSchemaError(void* data, xmlErrorPtr error)
{
    auto* errors = static_cast<SchemaErrors*>(data);
    // Warnings are passed over, and once an error is held later ones are dropped, since they often
    // only follow from the first.
    if (errors->has || !error || error->level < XML_ERR_ERROR)
        return;
    errors->has = true;
    errors->first = XmlParseError(XmlParseError::ErrorSchemaBase + error->code,
                                  QString::fromUtf8(error->message).trimmed(), QString::fromUtf8(error->file),
                                  error->line, error->int2, qMax(1, error->line));
}

std::shared_ptr<SchemaData> compile(xmlSchemaParserCtxtPtr context, const QString& url)
{
    auto data = std::make_shared<SchemaData>();
    if (!context) {
        data->error = XmlParseError(XmlParseError::ErrorSchemaBase, QStringLiteral("The schema cannot be read."),
                                    url, 0, 0, 0);
        return data;
    }
    SchemaErrors errors;
    xmlSchemaSetParserStructuredErrors(context, captureSchemaError, &errors);
    {
        // This object spans just the parse, because xmlSchemaParse is the call that fetches
        // includes and imports.
        LocalFileAccess access;
        data->schema = xmlSchemaParse(context);
    }
    // The context still points at the local errors object, so it has to go before this function
    // returns.
    xmlSchemaFreeParserCtxt(context);
    if (!data->schema)
        data->error = errors.has ? errors.first
                                 : XmlParseError(XmlParseError::ErrorSchemaBase,
                                                 QStringLiteral("The schema cannot be compiled."), url, 0, 0, 0);
    return data;
}

} // namespace

XmlSchema::XmlSchema() : m_data(std::make_shared<SchemaData>())
{
    ensureInitialised();
}

XmlSchema::~XmlSchema() = default;
XmlSchema::XmlSchema(const XmlSchema& other) = default;
XmlSchema& XmlSchema::operator=(const XmlSchema& other) = default;

bool XmlSchema::load(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        m_data = std::make_shared<SchemaData>();
        m_data->error = XmlParseError(XmlParseError::ErrorFileNotFound,
                                      QStringLiteral("The system cannot locate the object specified."), path, 0, 0, 0);
        return false;
    }
    m_data = compile(xmlSchemaNewParserCtxt(QFile::encodeName(path).constData()), path);
    return isValid();
}

bool XmlSchema::loadXML(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The context reads directly from this buffer without copying it, so bytes must stay alive
    // until compile() has finished.
    m_data = compile(xmlSchemaNewMemParserCtxt(bytes.constData(), int(bytes.size())), QString());
    return isValid();
}

bool XmlSchema::isValid() const
{
    return m_data && m_data->schema;
}

XmlParseError XmlSchema::error() const
{
    return m_data ? m_data->error : XmlParseError();
}

} // namespace platform::xml
