#include "platform/xml/detail/XPathQuery.h"

#include "platform/xml/detail/XmlPrivate.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QtCore/QHash>

#include <iterator>

namespace platform::xml::detail {

namespace {

// Keeps the first fault of one evaluation; nothing reaches stderr.
struct ErrorCapture
{
    bool hasError = false;
    QString reason;
    int position = -1;
};

// libxml2's texts for its XPath codes: faults found while running arrive with the code alone.
QString messageOf(int code)
{
    static const char* const messages[] = {
        "Ok", "Number encoding", "Unfinished literal", "Start of literal", "Expected $ for variable reference",
        "Undefined variable", "Invalid predicate", "Invalid expression", "Missing closing curly brace",
        "Unregistered function", "Invalid operand", "Invalid type", "Invalid number of arguments",
        "Invalid context size", "Invalid context position", "Memory allocation error", "Syntax error",
        "Resource error", "Sub resource error", "Undefined namespace prefix", "Encoding error",
        "Char out of XML range", "Invalid or incomplete context", "Stack usage error", "Forbidden variable"};
    const int index = code - XML_XPATH_EXPRESSION_OK;
    if (index > 0 && index < int(std::size(messages)))
        return QString::fromLatin1(messages[index]);
    return QStringLiteral("Invalid expression");
}

void captureXPathError(void* userData, xmlErrorPtr error)
{
    auto* capture = static_cast<ErrorCapture*>(userData);
    if (!capture || capture->hasError || !error)
        return;
    capture->hasError = true;
    capture->reason = error->message ? QString::fromUtf8(error->message).trimmed() : messageOf(error->code);
    capture->position = error->str1 ? error->int1 : -1;
}

// Compiled expressions, kept per thread; the set is small in practice, so it is simply dropped when full.
class ExpressionCache
{
public:
    ~ExpressionCache() { clear(); }

    xmlXPathCompExprPtr get(const QString& xpath)
    {
        if (auto found = m_expressions.constFind(xpath); found != m_expressions.cend())
            return found.value();
        if (m_expressions.size() >= 512)
            clear();
        xmlXPathCompExprPtr compiled = xmlXPathCompile(BAD_CAST xpath.toUtf8().constData());
        if (compiled)
            m_expressions.insert(xpath, compiled);
        return compiled;
    }

private:
    void clear()
    {
        for (xmlXPathCompExprPtr expression : std::as_const(m_expressions))
            xmlXPathFreeCompExpr(expression);
        m_expressions.clear();
    }

    QHash<QString, xmlXPathCompExprPtr> m_expressions;
};

void report(XPathError* error, const QString& xpath, const ErrorCapture& capture, const QString& fallback)
{
    if (error)
        *error = XPathError(xpath, capture.reason.isEmpty() ? fallback : capture.reason, capture.position);
}

template<typename Collect>
void evaluate(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error,
              Collect collect)
{
    if (error)
        *error = XPathError();
    if (!context)
        return;
    if (xpath.isEmpty()) {
        report(error, xpath, ErrorCapture(), QStringLiteral("Empty expression"));
        return;
    }
    ensureInitialised();
    thread_local ExpressionCache cache;
    ErrorCapture capture;
    xmlSetStructuredErrorFunc(&capture, captureXPathError);
    xmlXPathCompExprPtr compiled = cache.get(xpath);
    if (!compiled) {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        report(error, xpath, capture, QStringLiteral("Invalid expression"));
        return;
    }
    xmlXPathContextPtr xpathContext = xmlXPathNewContext(context->doc);
    xpathContext->error = captureXPathError;
    xpathContext->userData = &capture;
    xpathContext->node = context;
    xmlNodePtr scope = context->type == XML_ATTRIBUTE_NODE ? context->parent : context;
    if (scope && scope->type == XML_DOCUMENT_NODE)
        scope = xmlDocGetRootElement(context->doc);
    if (scope && scope->type == XML_ELEMENT_NODE) {
        if (xmlNsPtr* namespaces = xmlGetNsList(context->doc, scope)) {
            for (xmlNsPtr* ns = namespaces; *ns; ++ns)
                if ((*ns)->prefix)
                    xmlXPathRegisterNs(xpathContext, (*ns)->prefix, (*ns)->href);
            xmlFree(namespaces);
        }
    }
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const QVariant& value = it.value();
        xmlXPathObjectPtr object = nullptr;
        switch (value.typeId()) {
        case QMetaType::Bool:
            object = xmlXPathNewBoolean(value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
            object = xmlXPathNewFloat(value.toDouble());
            break;
        default:
            object = xmlXPathNewString(BAD_CAST value.toString().toUtf8().constData());
            break;
        }
        xmlXPathRegisterVariable(xpathContext, BAD_CAST name.constData(), object);
    }
    xmlXPathObjectPtr result = xmlXPathCompiledEval(compiled, xpathContext);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!result || capture.hasError)
        report(error, xpath, capture, QStringLiteral("Invalid expression"));
    else if (result->type != XPATH_NODESET)
        report(error, xpath, capture, QStringLiteral("Expression does not select nodes"));
    else if (result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            if (node->type != XML_NAMESPACE_DECL && !collect(node))
                break;
        }
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(xpathContext);
}

} // namespace

XmlNode XPathQuery::first(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error)
{
    XmlNode found;
    evaluate(context, xpath, variables, error, [&found](xmlNodePtr node) {
        found = wrap(node);
        return false;
    });
    return found;
}

XmlNodeList XPathQuery::all(xmlNodePtr context, const QString& xpath, const QVariantMap& variables,
                             XPathError* error)
{
    XmlNodeList found;
    evaluate(context, xpath, variables, error, [&found](xmlNodePtr node) {
        found.append(wrap(node));
        return true;
    });
    return found;
}

} // namespace platform::xml::detail
