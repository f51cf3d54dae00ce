/*
 * Compiles XSLT stylesheets with libxslt and runs them over copies of source nodes. load() and
 * loadXML() parse their input and end in loadDocument(), which compiles a copy of the tree into a
 * StylesheetData. The transform functions need that to have succeeded; they go through
 * runTransform() and turn its result tree into text or a new document. Copies of an XsltTransform
 * share the compiled stylesheet, but each has its own m_error, which loads and transforms
 * overwrite.
 */
#include "platform/xml/XsltTransform.h"

#include "platform/xml/XmlHandles.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform::xml {

namespace detail {

// Held through a shared_ptr, so the stylesheet is freed once, when its last user goes.
// xsltFreeStylesheet also frees the document the stylesheet was compiled from.
struct StylesheetData
{
    ~StylesheetData()
    {
        if (style)
            xsltFreeStylesheet(style);
    }
    xsltStylesheetPtr style = nullptr;
};

} // namespace detail

using namespace detail;

namespace {

// The literal is above the largest qint32, so the cast makes it the negative value -2147467259;
// compare it as a qint32.
constexpr qint32 kTransformError = qint32(0x80004005);

// No file writes, no folders, no network, no files read through document().
xsltSecurityPrefsPtr lockedDownPrefs()
{
    static xsltSecurityPrefsPtr prefs = nullptr;
    static std::once_flag once;
    // The preferences are built once even if several threads create transforms together, and are
    // never freed because the process default keeps pointing at them.
    std::call_once(once, [] {
        prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        // The default covers libxslt work done without a transform context, such as parsing a
        // stylesheet. runTransform() also sets the same preferences on its own context.
        xsltSetDefaultSecurityPrefs(prefs);
    });
    return prefs;
}

// libxslt keeps its generic error handler in one process-wide variable, so the target string is
// per thread: a message reaches the string registered by the thread that raised it.
thread_local QString* t_xsltMessage = nullptr;

void captureXsltMessage(void*, const char* format, ...)
{
    // The first message that is not blank wins. A blank one leaves the string empty after
    // trimming, so the next still gets its place.
    if (!t_xsltMessage || !t_xsltMessage->isEmpty())
        return;
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 1023 bytes and a terminating zero.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    *t_xsltMessage = QString::fromUtf8(buffer).trimmed();
}

// Directs libxslt messages to one string for the life of the object. The earlier target is put
// back at the end, so scopes may nest; the handler itself stays installed and ignores messages
// while no target is set.
struct MessageScope
{
    explicit MessageScope(QString* message) : previous(t_xsltMessage)
    {
        t_xsltMessage = message;
        xsltSetGenericErrorFunc(nullptr, captureXsltMessage);
    }
    ~MessageScope() { t_xsltMessage = previous; }
    QString* previous;
};

} // namespace

XsltTransform::XsltTransform()
{
    ensureInitialised();
    lockedDownPrefs();
}

XsltTransform::~XsltTransform() = default;
XsltTransform::XsltTransform(const XsltTransform& other) = default;
XsltTransform& XsltTransform::operator=(const XsltTransform& other) = default;

bool XsltTransform::load(const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path) || !file.open(QIODevice::ReadOnly)) {
        m_data.reset();
        m_error = XmlParseError(XmlParseError::ErrorFileNotFound,
                                QStringLiteral("The system cannot locate the object specified."), path, 0, 0, 0);
        return false;
    }
    ParseOptions options;
    // Blank text has to survive the parse, or an xsl:text holding a single space would produce
    // nothing.
    options.preserveWhiteSpace = true;
    xmlDocPtr doc = parseDocument(file, QFileInfo(path).absoluteFilePath(), options, m_error);
    if (!doc) {
        m_data.reset();
        return false;
    }
    // The parsed tree is wrapped as a document so that it takes the same path as any other
    // stylesheet; loadDocument() copies it, so the wrapper is needed only during the call.
    XmlDocument holder(std::make_shared<DocData>());
    holder.data()->tree = newTree(doc);
    return loadDocument(holder);
}

bool XsltTransform::loadXML(const QString& text)
{
    XmlDocument stylesheet;
    stylesheet.setPreserveWhiteSpace(true);
    if (!stylesheet.loadXML(text)) {
        m_data.reset();
        m_error = stylesheet.parseError();
        return false;
    }
    return loadDocument(stylesheet);
}

bool XsltTransform::loadDocument(const XmlDocument& stylesheet)
{
    // The old stylesheet is dropped before anything can fail, so after a failed load isValid() is
    // false instead of describing the previous stylesheet.
    m_data.reset();
    m_error = XmlParseError();
    if (!stylesheet.data())
        return false;
    // The stylesheet owns its own copy, so later edits of the document do not reach it.
    xmlDocPtr copy = xmlCopyDoc(static_cast<xmlDocPtr>(stylesheet.rawDocument()), 1);
    QString message;
    xsltStylesheetPtr style = nullptr;
    {
        MessageScope scope(&message);
        LocalFileAccess access;
        style = xsltParseStylesheetDoc(copy);
    }
    // A stylesheet can be returned and still carry errors. In that case it owns the copy and
    // freeing it frees both; when null is returned the copy still belongs to this function.
    if (!style || style->errors > 0) {
        if (style)
            xsltFreeStylesheet(style);
        else
            xmlFreeDoc(copy);
        m_error = XmlParseError(kTransformError,
                                message.isEmpty() ? QStringLiteral("The stylesheet is not valid.") : message,
                                QString(), 0, 0, 0);
        return false;
    }
    m_data = std::make_shared<StylesheetData>();
    m_data->style = style;
    return true;
}

bool XsltTransform::isValid() const
{
    return m_data && m_data->style;
}

XmlParseError XsltTransform::error() const
{
    return m_error;
}

namespace {

// Runs the stylesheet over a private copy of the source, so the transform never sees or marks live nodes.
xmlDocPtr runTransform(xsltStylesheetPtr style, xmlNodePtr source, const QVariantMap& parameters,
                       XmlParseError& error)
{
    xmlDocPtr input = nullptr;
    if (source->type == XML_DOCUMENT_NODE) {
        input = xmlCopyDoc(source->doc, 1);
    } else {
        // A node other than a document becomes the content of a new document, so a pattern such as
        // "/" matches there and the node's former ancestors and siblings are out of reach. An
        // element is made the root; another kind of node is just appended.
        input = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr copy = xmlDocCopyNode(source, input, 1);
        if (copy && copy->type == XML_ELEMENT_NODE)
            xmlDocSetRootElement(input, copy);
        else if (copy)
            xmlAddChild(reinterpret_cast<xmlNodePtr>(input), copy);
    }
    QString message;
    MessageScope scope(&message);
    xsltTransformContextPtr context = xsltNewTransformContext(style, input);
    xsltSetCtxtSecurityPrefs(lockedDownPrefs(), context);
    // Errors during a transform go to the context's handler when it has one, so setting the
    // generic handler alone would not be enough.
    xsltSetTransformErrorFunc(context, nullptr, captureXsltMessage);
    QList<QByteArray> keep;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        const QVariant& value = it.value();
        QString text;
        if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            text = value.toString();
        // Name and value are appended as a pair, so after the first parameter they are keep[0] and
        // keep[1]. The list holds the UTF-8 bytes until the transform is over; growing it moves
        // the QByteArray objects but not the bytes they point to. A value without a string form is
        // passed as an empty string.
        keep.append(it.key().toUtf8());
        keep.append(text.toUtf8());
        xsltQuoteOneUserParam(context, BAD_CAST keep[keep.size() - 2].constData(), BAD_CAST keep.last().constData());
    }
    xmlDocPtr result = xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, context);
    // A result tree alone does not prove success: xsl:message with terminate="yes" stops the run
    // and can leave a partial tree, which is freed below.
    const bool failed = !result || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
    // The context refers to the input document, so it is freed first.
    xsltFreeTransformContext(context);
    xmlFreeDoc(input);
    if (failed) {
        if (result)
            xmlFreeDoc(result);
        error = XmlParseError(kTransformError,
                              message.isEmpty() ? QStringLiteral("The transformation failed.") : message, QString(),
                              0, 0, 0);
        return nullptr;
    }
    error = XmlParseError();
    return result;
}

} // namespace

QString XsltTransform::transformToText(const XmlNode& source, const QVariantMap& parameters)
{
    xmlNodePtr node = nodeOf(source);
    // This early return leaves m_error as it was, so an empty string with no error can mean a
    // missing stylesheet or node as well as an empty result.
    if (!isValid() || !node)
        return QString();
    xmlDocPtr result = runTransform(m_data->style, node, parameters, m_error);
    if (!result)
        return QString();
    xmlChar* buffer = nullptr;
    int length = 0;
    xsltSaveResultToString(&buffer, &length, result, m_data->style);
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), length);
    xmlFree(buffer);
    // The encoding name belongs to the result document, so it is read before that is freed.
    QString encoding = result->encoding ? toQString(result->encoding) : QString();
    xmlFreeDoc(result);
    if (encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(bytes);
    // The bytes are in the encoding named by xsl:output. With ISO-8859-1, for example, byte 0xE9
    // decodes to "é", where reading it as UTF-8 would give a replacement character. An encoding Qt
    // does not know falls back to UTF-8.
    QStringDecoder decoder(encoding.toLatin1().constData());
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromUtf8(bytes);
}

QString XsltTransform::transformToText(const XmlDocument& source, const QVariantMap& parameters)
{
    return transformToText(source.node(), parameters);
}

XmlDocument XsltTransform::transformToDocument(const XmlNode& source, const QVariantMap& parameters)
{
    xmlNodePtr node = nodeOf(source);
    // The condition groups as (isValid() && node), so m_data is dereferenced only when a
    // stylesheet is present.
    xmlDocPtr result = isValid() && node ? runTransform(m_data->style, node, parameters, m_error) : nullptr;
    if (!result)
        return XmlDocument();
    auto data = std::make_shared<DocData>();
    data->tree = newTree(result);
    data->tree->owner = data;
    data->tree->hasDeclaration = true;
    return XmlDocument(data);
}

XmlDocument XsltTransform::transformToDocument(const XmlDocument& source, const QVariantMap& parameters)
{
    return transformToDocument(source.node(), parameters);
}

} // namespace platform::xml
