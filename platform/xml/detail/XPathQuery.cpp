#include "platform/xml/detail/XPathQuery.h"

#include "platform/xml/detail/XmlPrivate.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QtCore/QHash>

namespace platform::xml::detail {

namespace {

void silentXPathError(void*, xmlErrorPtr) {}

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

template<typename Collect>
void evaluate(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, Collect collect)
{
    if (!context || xpath.isEmpty())
        return;
    ensureInitialised();
    thread_local ExpressionCache cache;
    // Compile errors must not reach stderr either.
    xmlSetStructuredErrorFunc(nullptr, silentXPathError);
    xmlXPathCompExprPtr compiled = cache.get(xpath);
    if (!compiled) {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        return;
    }
    xmlXPathContextPtr xpathContext = xmlXPathNewContext(context->doc);
    xpathContext->error = silentXPathError;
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
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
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

XmlNode XPathQuery::first(xmlNodePtr context, const QString& xpath, const QVariantMap& variables)
{
    XmlNode found;
    evaluate(context, xpath, variables, [&found](xmlNodePtr node) {
        found = wrap(node);
        return false;
    });
    return found;
}

XmlNodeList XPathQuery::all(xmlNodePtr context, const QString& xpath, const QVariantMap& variables)
{
    XmlNodeList found;
    evaluate(context, xpath, variables, [&found](xmlNodePtr node) {
        found.append(wrap(node));
        return true;
    });
    return found;
}

} // namespace platform::xml::detail
