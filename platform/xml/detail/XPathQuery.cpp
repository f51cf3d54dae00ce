/*
 * Runs an XPath expression from a context node and passes the selected nodes to a collector, which
 * returns false to stop. Without variables, a simple path of plain names is first tried by walking
 * the tree. Other paths go through an expression compiled by libxml2 and kept in a thread's cache,
 * with a stack-held capture receiving the faults of that run. The two public functions share this
 * route and differ in their collector. The caller's error object, if given, is reset first and
 * filled when the expression fails or does not select nodes.
 */
#include "platform/xml/detail/XPathQuery.h"

#include "platform/xml/detail/XmlPrivate.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QtCore/QHash>

#include <cstring>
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
    // The order follows libxml2's numbering from XML_XPATH_EXPRESSION_OK upwards, so an entry may
    // not be moved or left out: code 1207 less 1200 gives index 7, "Invalid expression".
    static const char* const messages[] = {
        "Ok", "Number encoding", "Unfinished literal", "Start of literal", "Expected $ for variable reference",
        "Undefined variable", "Invalid predicate", "Invalid expression", "Missing closing curly brace",
        "Unregistered function", "Invalid operand", "Invalid type", "Invalid number of arguments",
        "Invalid context size", "Invalid context position", "Memory allocation error", "Syntax error",
        "Resource error", "Sub resource error", "Undefined namespace prefix", "Encoding error",
        "Char out of XML range", "Invalid or incomplete context", "Stack usage error", "Forbidden variable"};
    const int index = code - XML_XPATH_EXPRESSION_OK;
    // Index 0 means no fault, so it takes the general text, as do codes outside the table.
    if (index > 0 && index < int(std::size(messages)))
        return QString::fromLatin1(messages[index]);
    return QStringLiteral("Invalid expression");
}

void captureXPathError(void* userData, xmlErrorPtr error)
{
    auto* capture = static_cast<ErrorCapture*>(userData);
    // The first fault is kept, as later ones tend to be consequences of it.
    if (!capture || capture->hasError || !error)
        return;
    capture->hasError = true;
    capture->reason = error->message ? QString::fromUtf8(error->message).trimmed() : messageOf(error->code);
    // With the expression text in str1, int1 is the place within it; without that text the number
    // has no meaning here and -1 stands for an unknown place.
    capture->position = error->str1 ? error->int1 : -1;
}

// Compiled expressions, kept per thread; the set is small in practice, so it is simply dropped when full.
class ExpressionCache
{
public:
    ~ExpressionCache() { clear(); }

    // The cache keeps ownership, so callers must not free the result, and a later call on the same
    // cache may drop it. A path that fails to compile is not stored: asking for it again compiles
    // it again and raises its fault anew.
    xmlXPathCompExprPtr get(const QString& xpath)
    {
        if (auto found = m_expressions.constFind(xpath); found != m_expressions.cend())
            return found.value();
        // Done before compiling, so the expression about to be returned is not among those freed.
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

// "//a/b" and "./a/b" with plain names: the paths that stores ask most, answered by walking the tree instead of
// building the node sets of every step. The result is what XPath gives: elements without a namespace, in
// document order.
struct PlainPath
{
    bool anywhere = false; // "//": anywhere in the document; else "./": below the context
    QList<QByteArray> steps;
};

// Accepts ASCII names alone, which makes the later byte comparison with libxml2's UTF-8 names
// exact. Anything with XPath syntax fails here: "*", "..", "@id", "p:a" and "a[1]" all contain a
// character or a start that is refused.
bool isPlainName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

bool plainPath(const QString& xpath, PlainPath& path)
{
    QStringView rest;
    if (xpath.startsWith(u"//"))
        path.anywhere = true;
    else if (!xpath.startsWith(u"./"))
        return false;
    rest = QStringView(xpath).mid(2);
    // Empty pieces are kept by the split and refused as names: "//a/b" gives the steps a and b,
    // while "//a//b" or a trailing slash sends the path to libxml2.
    for (const QStringView step : rest.split(u'/')) {
        const QString name = step.toString();
        if (!isPlainName(name))
            return false;
        path.steps.append(name.toLatin1());
    }
    return !path.steps.isEmpty();
}

// An unprefixed name in XPath 1.0 means no namespace, hence the test on ns. The name must not be
// empty, which isPlainName has ensured.
bool named(xmlNodePtr node, const QByteArray& name)
{
    // The first letters are compared here: most elements differ there, without a call.
    return node->type == XML_ELEMENT_NODE && !node->ns && node->name && node->name[0] == xmlChar(name[0])
        && std::strcmp(reinterpret_cast<const char*>(node->name), name.constData()) == 0;
}

// Below `parent`, the children that match steps from `step` on; false once `collect` asked to stop.
template<typename Collect>
bool collectBelow(xmlNodePtr parent, const PlainPath& path, qsizetype step, Collect& collect)
{
    // The recursion goes one level per step, so its depth is bounded by the length of the path and
    // not by the tree.
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (!named(child, path.steps[step]))
            continue;
        if (step + 1 == path.steps.size()) {
            if (!collect(child))
                return false;
        } else if (!collectBelow(child, path, step + 1, collect)) {
            return false;
        }
    }
    return true;
}

// Whether `element`, named as the last step, has the ancestors the earlier steps name.
bool ancestorsMatch(xmlNodePtr element, const PlainPath& path)
{
    xmlNodePtr node = element;
    // The last step was matched by the caller. For "//a/b/c" the parent of c must be b and the
    // grandparent a; a path of one step skips the loop and matches.
    for (qsizetype step = path.steps.size() - 2; step >= 0; --step) {
        node = node->parent;
        if (!node || !named(node, path.steps[step]))
            return false;
    }
    return true;
}

// False means that the path was not answered and nothing was collected, so the caller can still
// run the full evaluation without getting nodes twice.
template<typename Collect>
bool evaluatePlain(xmlNodePtr context, const PlainPath& path, Collect& collect)
{
    if (!path.anywhere) {
        if (context->type != XML_ELEMENT_NODE && context->type != XML_DOCUMENT_NODE)
            return false;
        collectBelow(context, path, 0, collect);
        return true;
    }
    auto* doc = reinterpret_cast<xmlNodePtr>(context->doc);
    if (!doc)
        return false;
    const QByteArray& last = path.steps.last();
    if (TreeData* tree = treeOf(context->doc)) {
        // A null list means the index cannot answer now, and the walk below takes over; an empty
        // list is a full answer.
        if (const std::vector<xmlNodePtr>* elements = tree->names.find(context->doc, last.constData())) {
            for (xmlNodePtr node : *elements) {
                if (named(node, last) && ancestorsMatch(node, path) && !collect(node))
                    break;
            }
            return true;
        }
    }
    // Walks in document order without recursion, so deep trees cost no stack. Children of elements
    // alone are entered, which leaves out the content of a DTD.
    xmlNodePtr node = doc->children;
    while (node) {
        if (node->type == XML_ELEMENT_NODE) {
            if (named(node, last) && ancestorsMatch(node, path) && !collect(node))
                return true;
            if (node->children) {
                node = node->children;
                continue;
            }
        }
        // Climbs until an ancestor has a next sibling; reaching the document ends the walk.
        while (node && !node->next) {
            node = node->parent;
            if (node == doc)
                node = nullptr;
        }
        if (node)
            node = node->next;
    }
    return true;
}

template<typename Collect>
void evaluate(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error,
              Collect collect)
{
    if (error)
        *error = XPathError();
    if (!context)
        return;
    if (PlainPath path; variables.isEmpty() && plainPath(xpath, path) && evaluatePlain(context, path, collect))
        return;
    if (xpath.isEmpty()) {
        report(error, xpath, ErrorCapture(), QStringLiteral("Empty expression"));
        return;
    }
    ensureInitialised();
    // Being local to a template, this is one cache per thread for each collector type.
    thread_local ExpressionCache cache;
    ErrorCapture capture;
    // The handler points to a local object, so it has to be cleared on each way out below.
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
    // An attribute sees the namespaces of its element, and a document those of its root.
    xmlNodePtr scope = context->type == XML_ATTRIBUTE_NODE ? context->parent : context;
    if (scope && scope->type == XML_DOCUMENT_NODE)
        scope = xmlDocGetRootElement(context->doc);
    if (scope && scope->type == XML_ELEMENT_NODE) {
        if (xmlNsPtr* namespaces = xmlGetNsList(context->doc, scope)) {
            // A default namespace has no prefix and is skipped, since unprefixed names in XPath
            // 1.0 do not refer to it.
            for (xmlNsPtr* ns = namespaces; *ns; ++ns)
                if ((*ns)->prefix)
                    xmlXPathRegisterNs(xpathContext, (*ns)->prefix, (*ns)->href);
            // Frees the array; the declarations in it still belong to the tree.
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
            // XPath numbers are doubles, so integers beyond 2^53 may be rounded.
            object = xmlXPathNewFloat(value.toDouble());
            break;
        default:
            object = xmlXPathNewString(BAD_CAST value.toString().toUtf8().constData());
            break;
        }
        // The context takes over the object and frees it when it is freed itself.
        xmlXPathRegisterVariable(xpathContext, BAD_CAST name.constData(), object);
    }
    xmlXPathObjectPtr result = xmlXPathCompiledEval(compiled, xpathContext);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // A captured fault counts even when a result came back.
    if (!result || capture.hasError)
        report(error, xpath, capture, QStringLiteral("Invalid expression"));
    else if (result->type != XPATH_NODESET)
        report(error, xpath, capture, QStringLiteral("Expression does not select nodes"));
    else if (result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            // Namespace nodes in a node set are copies that die with the result below, so they
            // must not reach the collector; the other nodes belong to the tree and outlive it.
            if (node->type != XML_NAMESPACE_DECL && !collect(node))
                break;
        }
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(xpathContext);
}

} // namespace

xmlNodePtr XPathQuery::first(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error)
{
    xmlNodePtr found = nullptr;
    evaluate(context, xpath, variables, error, [&found](xmlNodePtr node) {
        found = node;
        return false;
    });
    return found;
}

std::vector<xmlNodePtr>
XPathQuery::all(xmlNodePtr context, const QString& xpath, const QVariantMap& variables, XPathError* error)
{
    std::vector<xmlNodePtr> found;
    evaluate(context, xpath, variables, error, [&found](xmlNodePtr node) {
        found.push_back(node);
        return true;
    });
    return found;
}

} // namespace platform::xml::detail
