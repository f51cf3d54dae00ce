/*
 * Carries the groundwork over libxml2 trees: parsing under limits, proxies for nodes, edits, the
 * name and id indexes, and writing markup. A parse pushes chunks into libxml2, whose callbacks
 * reach the limits and indexes through a per-thread capture; the resulting document can then be
 * wrapped in a TreeData, found again through the document's _private. A node's proxy sits in the
 * node's own _private and holds the tree alive, and a detached subtree is freed once no proxy is
 * left in it. Changes have to go through the functions here, because they stamp proxies and keep
 * both indexes in step with the tree, mostly before a node is unlinked and again after it is
 * linked.
 */
#include "platform/xml/detail/XmlPrivate.h"

#include "platform/com/KeyHash.h"
#include "platform/xml/detail/MarkupLimits.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace platform::xml::detail {

namespace {

// A count and not a flag, so that nested LocalFileAccess objects on one thread work: access ends
// when the outermost one is destroyed.
thread_local int t_localFileAccess = 0;

// A parser opening its own main document from a local file is let through (plain libxml2 file reads keep
// working); everything a document refers to (entities, DTDs) is refused, except schema and stylesheet
// files while one of those is compiled from a file. The network is never reached.
xmlParserInputPtr refusingEntityLoader(const char* url, const char* id, xmlParserCtxtPtr context)
{
    if (!url)
        return nullptr;
    const QByteArray target(url);
    // A target without a scheme is taken as a file path.
    const bool local = !target.contains("://") || target.startsWith("file://");
    if (!local)
        return nullptr;
    // No input is on the parser's stack yet, so the file being opened is the document itself and
    // not something it refers to.
    const bool mainDocument = context && context->inputNr == 0;
    const QByteArray lower = target.toLower();
    const bool includedStylesheetOrSchema =
        t_localFileAccess > 0 && (lower.endsWith(".xsd") || lower.endsWith(".xsl") || lower.endsWith(".xslt"));
    if (mainDocument || includedStylesheetOrSchema)
        return xmlNoNetExternalEntityLoader(url, id, context);
    return nullptr;
}

void silentGenericError(void*, const char*, ...) {}

// Runs without recursion, so depth costs no stack. The visitor must not unlink or free nodes, as
// the walk reads their links afterwards. When the top is an attribute, its text is visited too,
// and the walk ends there.
template<typename Visit>
void forEachInSubtree(xmlNodePtr top, Visit visit)
{
    // Visits the node, its attributes (with their text) and all descendants.
    xmlNodePtr node = top;
    while (node) {
        visit(node);
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
                visit(reinterpret_cast<xmlNodePtr>(attribute));
                for (xmlNodePtr text = attribute->children; text; text = text->next)
                    visit(text);
            }
        }
        // The children of an entity reference belong to the entity's declaration, not to this
        // subtree, and climbing from them would not lead back here.
        if (node->children && node->type != XML_ENTITY_REF_NODE && node->type != XML_ATTRIBUTE_NODE) {
            node = node->children;
            continue;
        }
        if (node->type == XML_ATTRIBUTE_NODE)
            for (xmlNodePtr text = node->children; text; text = text->next)
                visit(text);
        // Climbs to the nearest ancestor with a next sibling but not beyond the top, so siblings
        // of the top are not visited.
        while (node != top && !node->next)
            node = node->parent;
        if (node == top)
            break;
        node = node->next;
    }
}

// Takes a detached subtree: a document's _private holds its TreeData, which would be mistaken for
// a proxy.
bool hasProxyInSubtree(xmlNodePtr top)
{
    bool found = false;
    forEachInSubtree(top, [&found](xmlNodePtr node) {
        if (node->_private)
            found = true;
    });
    return found;
}

xmlNodePtr topOf(xmlNodePtr node)
{
    while (node->parent)
        node = node->parent;
    return node;
}

bool isDocumentNode(xmlNodePtr node)
{
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// The usual value is a single text node and is copied directly. Several children, such as text
// mixed with entity references, are joined by libxml2 into a string that has to be released with
// xmlFree.
QByteArray attributeValue(xmlAttrPtr attribute)
{
    xmlNodePtr child = attribute->children;
    if (child && !child->next && child->type == XML_TEXT_NODE)
        return QByteArray(reinterpret_cast<const char*>(child->content));
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
    QByteArray result(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return result;
}

// Finds the attribute named exactly "id" and without a namespace; xml:id does not count. The bytes
// are compared in place, as this runs for each element put into the id index.
xmlAttrPtr idAttribute(xmlNodePtr element)
{
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next)
        if (!attribute->ns && attribute->name[0] == 'i' && attribute->name[1] == 'd' && attribute->name[2] == 0)
            return attribute;
    return nullptr;
}

bool isIdAttribute(xmlAttrPtr attribute)
{
    return !attribute->ns && xmlStrEqual(attribute->name, BAD_CAST "id");
}

// The first fault of a parse, with its byte offset in the input.
struct ParseCapture
{
    // Null when no index is wanted; the name index is then left out as well.
    IdIndex* ids = nullptr;
    NameIndex* names = nullptr;
    MarkupLimits* limits = nullptr;
    bool stripBlanks = false;
    bool hasError = false;
    int code = 0;
    QString message;
    int line = 0;
    int column = 0;
    // Stays 0 when the parser has no input at the time of the fault.
    qint64 offset = 0;
};
// libxml2 hands its callbacks the parser context, so they find the capture through the thread. It
// is set for the duration of one parse, and the previous one is put back afterwards, which allows
// a parse within a parse.
thread_local ParseCapture* t_capture = nullptr;

void captureParseError(void* userData, xmlErrorPtr error)
{
    // Warnings are passed over, and the first real error wins, since those after it often follow
    // from it.
    if (!t_capture || t_capture->hasError || !error || error->level < XML_ERR_ERROR)
        return;
    t_capture->hasError = true;
    t_capture->code = error->code;
    t_capture->message = QString::fromUtf8(error->message).trimmed();
    t_capture->line = error->line;
    t_capture->column = error->int2;
    auto* context = static_cast<xmlParserCtxtPtr>(userData);
    // libxml2 answers -1 when it cannot tell the place, which becomes 0.
    if (context && context->input)
        t_capture->offset = qMax<qint64>(0, xmlByteConsumed(context));
}

void startElementIndexed(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                         int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                         const xmlChar** attributes)
{
    // The element must be built first: after this call the parser's current node is the new
    // element, with its attributes attached, and the indexes can take it.
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                          attributes);
    if (!t_capture || !t_capture->ids)
        return;
    if (t_capture->names) {
        xmlNodePtr element = static_cast<xmlParserCtxtPtr>(context)->node;
        if (element && element->type == XML_ELEMENT_NODE && element->name)
            t_capture->names->addParsed(element);
    }
    for (int i = 0; i < attributeCount; ++i) {
        // Each attribute takes five pointers, the first two being local name and prefix, so
        // attribute 2 starts at index 10.
        const xmlChar** attribute = attributes + 5 * i;
        if (!attribute[1] && xmlStrEqual(attribute[0], BAD_CAST "id")) {
            xmlNodePtr element = static_cast<xmlParserCtxtPtr>(context)->node;
            QByteArray scratch;
            if (element && element->type == XML_ELEMENT_NODE)
                t_capture->ids->add(element, IdIndex::idOf(element, scratch));
            // An element cannot carry the same attribute twice, so the search ends at the first
            // id.
            return;
        }
    }
}

// Each element's blank text goes when the element ends, while its children are still at hand.
void endElementStripped(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    // Read before the call below, which makes the parent the current node.
    xmlNodePtr element = static_cast<xmlParserCtxtPtr>(context)->node;
    xmlSAX2EndElementNs(context, localName, prefix, uri);
    if (element && element->type == XML_ELEMENT_NODE)
        stripBlankChildren(element);
}

// The limits are held again on what the parser hands on: the byte scan cannot follow every encoding.
bool withinLimits(void* context, bool within)
{
    if (within)
        return true;
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    t_capture->limits->setPlace(xmlSAX2GetLineNumber(context),
                                xmlSAX2GetColumnNumber(context),
                                parser->input ? qMax<qint64>(0, xmlByteConsumed(parser)) : 0);
    xmlStopParser(parser);
    return false;
}

void startElementLimited(void* context,
                         const xmlChar* localName,
                         const xmlChar* prefix,
                         const xmlChar* uri,
                         int namespaceCount,
                         const xmlChar** namespaces,
                         int attributeCount,
                         int defaultedCount,
                         const xmlChar** attributes)
{
    // Namespace declarations count as attributes: two declarations and three attributes make five.
    if (!withinLimits(context, t_capture->limits->element(namespaceCount + attributeCount,
                                                                    longestAttributeValue(attributeCount, attributes))))
        return;
    startElementIndexed(
        context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount, attributes);
}

void endElementLimited(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    t_capture->limits->endElement();
    if (t_capture->stripBlanks)
        endElementStripped(context, localName, prefix, uri);
    else
        xmlSAX2EndElementNs(context, localName, prefix, uri);
}

void charactersLimited(void* context, const xmlChar* text, int length)
{
    if (withinLimits(context, t_capture->limits->text(length)))
        xmlSAX2Characters(context, text, length);
}

// The push parser hands on a CDATA section's bytes as they stand, in blocks; line ends are made LF here, as the
// pull parser makes them. A CR LF split between two blocks leaves its LF at the start of the second, right after
// the CR in the parser's input.
void cdataBlockNormalized(void* context, const xmlChar* value, int length)
{
    if (!withinLimits(context, t_capture->limits->text(length)))
        return;
    const auto* parser = static_cast<xmlParserCtxtPtr>(context);
    // The byte before the block may be read only when the block lies inside the parser's buffer
    // and not at its start, which the comparisons with base and end establish before value[-1] is
    // touched.
    const bool splitPair = length > 0 && value[0] == '\n' && parser->input && value > parser->input->base
                        && value <= parser->input->end && value[-1] == '\r';
    const xmlChar* at = splitPair ? value + 1 : value;
    const xmlChar* end = value + length;
    // Without a CR there is nothing to change, and the block goes on without a copy.
    if (!std::memchr(at, '\r', size_t(end - at))) {
        xmlSAX2CDataBlock(context, at, int(end - at));
        return;
    }
    QVarLengthArray<xmlChar, 1024> text;
    for (; at < end; ++at) {
        // A CR LF pair and a lone CR both become one LF: "a", CR, LF, "b", CR turns into "a", LF,
        // "b", LF. A CR at the end of the block is written as LF at once; the LF that may open the
        // next block is then skipped there.
        if (*at == '\r') {
            text.append('\n');
            if (at + 1 < end && at[1] == '\n')
                ++at;
        } else {
            text.append(*at);
        }
    }
    xmlSAX2CDataBlock(context, text.constData(), int(text.size()));
}

void ignoreEntityDeclaration(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    // Entity declarations are dropped: no entity, internal or external, is ever expanded.
}

void ignoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

// Passes over a UTF-8 byte order mark and XML white space: the mark followed by a line feed and
// "<a/>" gives 4. Bytes that are all blank give their full size, which the caller reads as no
// content.
qint64 firstContentOffset(const QByteArray& bytes)
{
    qint64 offset = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (offset < bytes.size() && (bytes[offset] == ' ' || bytes[offset] == '\t' || bytes[offset] == '\r'
                                     || bytes[offset] == '\n'))
        ++offset;
    return offset;
}

} // namespace

SchemaData::~SchemaData()
{
    if (schema)
        xmlSchemaFree(schema);
}

// Has to run before libxml2 is used. The parser and the entity loader are set once for the
// process, while the silent error handler is set on each thread, because libxml2 keeps that
// handler per thread.
void ensureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refusingEntityLoader);
    });
    thread_local bool threadReady = false;
    if (!threadReady) {
        threadReady = true;
        xmlSetGenericErrorFunc(nullptr, silentGenericError);
    }
}

LocalFileAccess::LocalFileAccess()
{
    ++t_localFileAccess;
}

LocalFileAccess::~LocalFileAccess()
{
    --t_localFileAccess;
}

// ---- trees and proxies

namespace {

// Shared by all threads and counting upwards, so a new stamp differs from those given before,
// whichever tree or proxy they went to.
std::atomic<quint64> s_lastStamp{0};

} // namespace

// Takes over the document, which the destructor frees. The back pointer is how the other functions
// get from a node to its tree.
TreeData::TreeData(xmlDocPtr document) : doc(document)
{
    doc->_private = this;
}

// Gives new stamps to the proxies of the node and its ancestors, so a holder can tell that
// something below it changed. With proxies on the root and the document alone, an edit deep inside
// stamps those two. In a detached subtree the climb ends at its top.
void touched(xmlNodePtr node)
{
    for (xmlNodePtr at = node; at; at = at->parent) {
        if (isDocumentNode(at)) {
            // The document is dealt with before the cast below, since its _private is a TreeData
            // and its proxy is kept there.
            if (TreeData* tree = treeOf(reinterpret_cast<xmlDocPtr>(at)); tree && tree->docProxy)
                tree->docProxy->stamp = ++s_lastStamp;
            return;
        }
        if (at->_private)
            static_cast<NodeProxy*>(at->_private)->stamp = ++s_lastStamp;
    }
}

TreeData::~TreeData()
{
    // A document proxy holds a shared pointer to the tree, so the tree cannot end while one is in
    // use.
    Q_ASSERT(!docProxy);
    xmlFreeDoc(doc);
}

TreeData* treeOf(xmlDocPtr doc)
{
    return static_cast<TreeData*>(doc->_private);
}

std::shared_ptr<TreeData> newTree(xmlDocPtr doc)
{
    return std::make_shared<TreeData>(doc);
}

// Returns the living owner as long as it still refers to this tree, else makes a new one. The tree
// refers to its owner weakly while the owner holds the tree strongly, so the two do not keep each
// other alive.
std::shared_ptr<DocData> ownerOf(const std::shared_ptr<TreeData>& tree)
{
    if (auto owner = tree->owner.lock(); owner && owner->tree == tree)
        return owner;
    auto data = std::make_shared<DocData>();
    data->tree = tree;
    tree->owner = data;
    return data;
}

namespace {

// A plain flag without a destructor, so it can still be read at thread exit after the pool itself
// has been destroyed.
thread_local bool t_poolGone = false;

// Handles come and go by the thousand in lookups; their proxies are recycled instead of freed. Handles
// released after the pool is gone (static objects at exit) are simply deleted.
class ProxyPool
{
public:
    ~ProxyPool()
    {
        t_poolGone = true;
        for (NodeProxy* proxy : m_free)
            delete proxy;
    }
    NodeProxy* take(xmlNodePtr node, std::shared_ptr<TreeData> tree)
    {
        NodeProxy* proxy = nullptr;
        if (t_poolGone || m_free.empty()) {
            proxy = new NodeProxy;
        } else {
            proxy = m_free.back();
            m_free.pop_back();
        }
        // A recycled proxy still has its old values, so all fields are set again. The count starts
        // at 0: whoever takes the proxy adds the first reference.
        proxy->refs = 0;
        proxy->stamp = ++s_lastStamp;
        proxy->node = node;
        proxy->tree = std::move(tree);
        return proxy;
    }
    // The tree pointer must have been moved out before, as releaseProxy does; a proxy left in the
    // pool with it would keep a whole tree alive.
    void give(NodeProxy* proxy)
    {
        proxy->node = nullptr;
        // At most 256 idle proxies are kept per thread, and the rest are deleted.
        if (!t_poolGone && m_free.size() < 256)
            m_free.push_back(proxy);
        else
            delete proxy;
    }

private:
    std::vector<NodeProxy*> m_free;
};

ProxyPool& proxyPool()
{
    thread_local ProxyPool pool;
    return pool;
}

} // namespace

// A node has one proxy at a time, so two handles to a node share it. The document must already be
// wrapped in a TreeData that is held by a shared pointer.
NodeProxy* proxyOf(xmlNodePtr node)
{
    // A namespace declaration is an xmlNs, whose layout differs from that of a node, so it gets no
    // proxy.
    if (!node || node->type == XML_NAMESPACE_DECL)
        return nullptr;
    if (isDocumentNode(node)) {
        TreeData* tree = treeOf(reinterpret_cast<xmlDocPtr>(node));
        if (!tree->docProxy)
            tree->docProxy = proxyPool().take(node, tree->shared_from_this());
        return tree->docProxy;
    }
    auto* proxy = static_cast<NodeProxy*>(node->_private);
    if (!proxy) {
        proxy = proxyPool().take(node, treeOf(node->doc)->shared_from_this());
        node->_private = proxy;
    }
    return proxy;
}

void releaseProxy(NodeProxy* proxy)
{
    // Holds the tree until the function returns: the proxy may have been its last user, and the
    // node is still needed below.
    std::shared_ptr<TreeData> keep = std::move(proxy->tree);
    xmlNodePtr node = proxy->node;
    if (isDocumentNode(node)) {
        keep->docProxy = nullptr;
        proxyPool().give(proxy);
        return;
    }
    // Cleared before the orphan check, which would otherwise find this pointer and keep the
    // subtree.
    node->_private = nullptr;
    proxyPool().give(proxy);
    releaseIfOrphan(node);
}

bool isInDocumentTree(xmlNodePtr node)
{
    return node && isDocumentNode(topOf(node));
}

// Frees the whole detached tree around the node, not just the node, once no proxy is left anywhere
// in it. Nodes that hang in a document are left alone. The node may be gone after the call.
void releaseIfOrphan(xmlNodePtr node)
{
    if (!node || isDocumentNode(node))
        return;
    xmlNodePtr top = topOf(node);
    if (isDocumentNode(top) || hasProxyInSubtree(top))
        return;
    // Attributes are a different structure and need their own function to be freed.
    if (top->type == XML_ATTRIBUTE_NODE)
        xmlFreeProp(reinterpret_cast<xmlAttrPtr>(top));
    else
        xmlFreeNode(top);
}

// Takes a node out of its parent without freeing it; the caller then calls releaseIfOrphan or
// links it elsewhere. A node without a parent is left as it is.
void detachNode(xmlNodePtr node)
{
    if (!node->parent)
        return;
    // Comes first, because the way up to the ancestors is lost once the node is unlinked.
    touched(node->parent);
    TreeData* tree = treeOf(node->doc);
    if (node->type == XML_ATTRIBUTE_NODE) {
        auto* attribute = reinterpret_cast<xmlAttrPtr>(node);
        // The id is taken out while the attribute still hangs on its element, as both the element
        // and its position in the document are needed.
        if (tree->ids.built && isIdAttribute(attribute) && isInDocumentTree(node->parent))
            tree->ids.remove(node->parent, QByteArrayView(attributeValue(attribute)));
        xmlUnlinkNode(node);
        // The declaration it named stays with the element; a detached attribute keeps its plain name.
        attribute->ns = nullptr;
        return;
    }
    // Before unlinking too: afterwards the node no longer counts as part of the document.
    if (tree->ids.built && isInDocumentTree(node))
        tree->ids.removeSubtree(node);
    if (node->type == XML_ELEMENT_NODE)
        tree->names.invalidate();
    xmlUnlinkNode(node);
    // Names in the subtree may still point to declarations on former ancestors. They are declared
    // again on the node, so that it does not depend on elements that may be freed before it.
    if (node->type == XML_ELEMENT_NODE)
        xmlDOMWrapReconcileNamespaces(nullptr, node, 0);
}

namespace {

// Links a detached node into `parent` before `before`, or last when `before` is null.
void linkChild(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before)
{
    // The links are set by hand because xmlAddChild and its relatives merge neighbouring text
    // nodes and free the one added, which would leave a proxy pointing to freed memory. The node
    // must already be unlinked, and "before" must be a child of the parent.
    node->parent = parent;
    if (before) {
        node->next = before;
        node->prev = before->prev;
        if (before->prev)
            before->prev->next = node;
        else
            parent->children = node;
        before->prev = node;
    } else {
        node->next = nullptr;
        node->prev = parent->last;
        if (parent->last)
            parent->last->next = node;
        else
            parent->children = node;
        parent->last = node;
    }
}

} // namespace

// Moves or inserts a node, taking it from its old place, even from another document. A null
// "before" means at the end. Each refusal comes before the first change, so false leaves both
// trees as they were.
bool insertNode(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before)
{
    if (!parent || !node || node == parent)
        return false;
    switch (parent->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
        break;
    default:
        return false;
    }
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
        break;
    default:
        return false;
    }
    if (before && before->parent != parent)
        return false;
    // The node would go before itself, and as the check above has shown, it is already a child of
    // this parent.
    if (before == node)
        return true;
    // Refuses to put a node below itself, which would tie the tree into a loop.
    for (xmlNodePtr ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor == node)
            return false;
    if (isDocumentNode(parent)) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
            return false;
        if (node->type == XML_ELEMENT_NODE) {
            xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
            // A document has one root element, but that root may be moved among the comments and
            // instructions around it.
            if (root && root != node)
                return false;
        }
    }

    if (node->parent == parent) {
        touched(parent);
        // A move among siblings: the namespaces in scope and the ids of the tree stay as they are.
        if (node->type == XML_ELEMENT_NODE)
            treeOf(parent->doc)->names.invalidate();
        xmlUnlinkNode(node);
        linkChild(parent, node, before);
        return true;
    }

    // Keeps the old tree alive to the end: once the proxies are pointed to the new tree, nothing
    // else may hold it, and the old parent is still used below.
    std::shared_ptr<TreeData> source = treeOf(node->doc)->shared_from_this();
    xmlNodePtr oldParent = node->parent;
    detachNode(node);
    if (node->doc != parent->doc) {
        // Gives the subtree to the other document, so that its nodes and names no longer depend on
        // the old one.
        xmlDOMWrapAdoptNode(nullptr, node->doc, node, parent->doc, nullptr, 0);
        std::shared_ptr<TreeData> target = treeOf(parent->doc)->shared_from_this();
        forEachInSubtree(node, [&target](xmlNodePtr each) {
            // A proxy has to hold the tree its node now lives in, else that tree could be freed
            // while a handle still points into it.
            if (each->_private)
                static_cast<NodeProxy*>(each->_private)->tree = target;
        });
    }

    linkChild(parent, node, before);
    if (node->type == XML_ELEMENT_NODE)
        xmlDOMWrapReconcileNamespaces(nullptr, node, 0);

    TreeData* target = treeOf(parent->doc);
    // Ids are added once the node is linked, and only if the index exists; an unbuilt one is
    // filled from the tree when it is first needed.
    if (target->ids.built && isInDocumentTree(parent))
        target->ids.addSubtree(node);
    // Needs the node in its final place, because it looks at what follows it.
    if (isInDocumentTree(parent))
        target->names.inserted(node);
    touched(parent);
    if (oldParent)
        releaseIfOrphan(oldParent);
    return true;
}

void removeChildren(xmlNodePtr node)
{
    xmlNodePtr child = node->children;
    while (child) {
        // Read first, because the child may be freed two lines on. A child with a proxy somewhere
        // in it lives on as a detached tree.
        xmlNodePtr next = child->next;
        detachNode(child);
        releaseIfOrphan(child);
        child = next;
    }
}

// ---- name index

const std::vector<xmlNodePtr>* NameIndex::find(xmlDocPtr doc, const char* name)
{
    // Null tells the caller to walk the tree itself, whereas an empty list says that no element
    // has the name. After a build, the lists answer straight away.
    if (!m_built) {
        // One search walks the tree as cheaply as a build would; the second one without an edit builds.
        if (++m_asked < 2)
            return nullptr;
        build(doc);
    }
    static const std::vector<xmlNodePtr> none;
    const std::vector<xmlNodePtr>* found = &none;
    for (const auto& [key, elements] : m_elements) {
        // Keys are addresses of names, so the text has to be compared against each distinct name.
        // The same text can stand at two addresses, one in the document's dictionary and one
        // allocated by an edit.
        if (std::strcmp(reinterpret_cast<const char*>(key), name) != 0)
            continue;
        if (found != &none)
            return nullptr; // the name stands in two copies: their elements are not in one list
        found = &elements;
    }
    return found;
}

void NameIndex::add(xmlNodePtr subtree)
{
    const xmlChar* lastName = nullptr;
    std::vector<xmlNodePtr>* last = nullptr;
    forEachElement(subtree, [&](xmlNodePtr element) {
        if (!element->name)
            return;
        // Neighbouring elements often share a name, and with it the address, so the lookup is done
        // again only when the address changes.
        if (element->name != lastName) {
            lastName = element->name;
            last = &m_elements[lastName];
        }
        last->push_back(element);
    });
}

// Called in the order in which elements start, which is document order. The last list is
// remembered from one call to the next, so a run of equal names costs one lookup.
void NameIndex::addParsed(xmlNodePtr element)
{
    if (element->name != m_lastName || !m_last) {
        m_lastName = element->name;
        m_last = &m_elements[m_lastName];
    }
    m_last->push_back(element);
}

void NameIndex::build(xmlDocPtr doc)
{
    m_elements.clear();
    if (xmlNodePtr root = xmlDocGetRootElement(doc))
        add(root);
    m_built = true;
}

// Keeps the index through appends, as when a document is built from front to back. With the root
// holding a and b, a new element at the end of b is added to the lists; one at the end of a has b
// behind it, so the index is dropped and built again later.
void NameIndex::inserted(xmlNodePtr node)
{
    if (!m_built || node->type != XML_ELEMENT_NODE)
        return;
    // Behind every element of the tree when no element follows it or any of its ancestors.
    for (xmlNodePtr at = node; at && at->type == XML_ELEMENT_NODE; at = at->parent) {
        for (xmlNodePtr next = at->next; next; next = next->next) {
            if (next->type == XML_ELEMENT_NODE) {
                invalidate();
                return;
            }
        }
    }
    add(node);
}

// ---- id index

void IdIndex::reset()
{
    // The table size must remain a power of two, as positions are found by masking the hash.
    m_table.assign(1024, Slot());
    m_keys.clear();
    // "used" counts taken slots, including those of removed elements, while "live" counts elements
    // still present. The first governs when to grow, the second how far.
    used = live = 0;
    built = true;
}

void IdIndex::build(xmlDocPtr doc)
{
    reset();
    if (xmlNodePtr root = xmlDocGetRootElement(doc))
        addSubtree(root);
}

size_t IdIndex::hashOf(const char* id, size_t length)
{
    // Eight bytes at a time through a 128-bit product, seeded per process: ids are hashed on every look-up.
    static const quint64 seed = quint64(QHashSeed::globalSeed());
    // The length goes in at the start because the tail is filled up with zeros: without it, an id
    // and the same id followed by a zero byte would hash alike.
    quint64 hash = com::keyhash::start(seed, quint64(length));
    for (; length >= 8; id += 8, length -= 8) {
        quint64 block;
        std::memcpy(&block, id, 8);
        hash = com::keyhash::step(hash, block);
    }
    quint64 last = 0;
    // Takes the 0 to 7 bytes left over: an id of 11 bytes is one block of 8 and a tail of 3.
    std::memcpy(&last, id, length);
    return size_t(com::keyhash::step(hash, last));
}

// Tells a missing id from an empty one: the first gives a null view, the second an empty one that
// is not null. The view points into the tree or into scratch, so it holds while the attribute is
// unchanged and scratch is alive.
QByteArrayView IdIndex::idOf(xmlNodePtr element, QByteArray& scratch)
{
    xmlAttrPtr attribute = idAttribute(element);
    if (!attribute)
        return QByteArrayView();
    xmlNodePtr child = attribute->children;
    if (!child)
        return QByteArrayView("");
    if (!child->next && child->type == XML_TEXT_NODE)
        return QByteArrayView(reinterpret_cast<const char*>(child->content));
    scratch = attributeValue(attribute);
    return QByteArrayView(scratch);
}

// Appends the length in four bytes and then the id, so "ab" takes six. The result is an offset and
// not a pointer, because the buffer moves as it grows. The bytes are copied with memcpy since the
// length may stand at an unaligned place.
size_t IdIndex::storeKey(QByteArrayView id)
{
    const size_t at = m_keys.size();
    const quint32 size = quint32(id.size());
    m_keys.resize(at + sizeof size + size_t(size));
    std::memcpy(m_keys.data() + at, &size, sizeof size);
    if (size)
        std::memcpy(m_keys.data() + at + sizeof size, id.data(), size);
    return at;
}

// Called when more than three quarters of the slots would be taken. At 768 used slots of 1024, 600
// live entries lead to 2048 slots, while 400 keep the size and lose just the removed ones. Either
// way at most half of the table is filled afterwards.
void IdIndex::grow()
{
    // Doubles when live entries fill the table, else only sweeps out removed slots; the keys of removed slots go
    // with them.
    const size_t size = live * 2 >= m_table.size() ? m_table.size() * 2 : m_table.size();
    std::vector<Slot> old(size);
    old.swap(m_table);
    std::vector<char> oldKeys;
    oldKeys.swap(m_keys);
    m_keys.reserve(oldKeys.size());
    used = live = 0;
    const size_t mask = m_table.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.element || slot.element == tombstone())
            continue;
        quint32 keySize = 0;
        std::memcpy(&keySize, oldKeys.data() + slot.key, sizeof keySize);
        // The stored hash is used again, so no id has to be hashed for the move.
        size_t i = slot.hash & mask;
        while (m_table[i].element)
            i = (i + 1) & mask;
        m_table[i] = Slot{slot.hash, slot.element,
                          storeKey(QByteArrayView(oldKeys.data() + slot.key + sizeof keySize, qsizetype(keySize)))};
        ++used;
        ++live;
    }
}

// Enters one pair without looking for an existing one, so several elements with the same id each
// get a slot. Adding the same element twice would leave it in twice.
void IdIndex::add(xmlNodePtr element, QByteArrayView id)
{
    if (m_table.empty())
        m_table.assign(1024, Slot());
    // Removed slots count here too. This keeps some slots empty, and an empty slot is what ends a
    // search.
    if ((used + 1) * 4 > m_table.size() * 3)
        grow();
    const size_t hash = hashOf(id.data(), size_t(id.size()));
    const size_t mask = m_table.size() - 1;
    size_t i = hash & mask;
    while (m_table[i].element && m_table[i].element != tombstone())
        i = (i + 1) & mask;
    // A slot left by a removed element was counted in "used" when it was first taken.
    if (!m_table[i].element)
        ++used;
    m_table[i] = Slot{hash, element, storeKey(id)};
    ++live;
}

// The id must be the one the element was added with, since the search starts from its hash;
// callers therefore remove before they change or unlink. The entry is recognised by its element,
// which leaves others with the same id in place. An unknown pair changes nothing.
void IdIndex::remove(xmlNodePtr element, QByteArrayView id)
{
    if (m_table.empty())
        return;
    const size_t hash = hashOf(id.data(), size_t(id.size()));
    const size_t mask = m_table.size() - 1;
    for (size_t i = hash & mask; m_table[i].element; i = (i + 1) & mask) {
        if (m_table[i].element == element) {
            // Marked and not emptied: an empty slot would end the search for entries that were
            // placed further along because this one was taken.
            m_table[i].element = tombstone();
            --live;
            return;
        }
    }
}

void IdIndex::addSubtree(xmlNodePtr top)
{
    forEachElement(top, [this](xmlNodePtr element) {
        if (idAttribute(element)) {
            QByteArray scratch;
            add(element, idOf(element, scratch));
        }
    });
}

// Reads the ids from the tree as it stands, so it must run before any of them is changed.
void IdIndex::removeSubtree(xmlNodePtr top)
{
    forEachElement(top, [this](xmlNodePtr element) {
        if (idAttribute(element)) {
            QByteArray scratch;
            remove(element, idOf(element, scratch));
        }
    });
}

// An empty name matches any element. A prefixed element needs its prefix in the name: "p:item"
// finds it and "item" does not. Without a prefix the whole name is compared, even if the element
// is in a default namespace.
bool nameMatches(xmlNodePtr element, QByteArrayView name)
{
    if (name.isEmpty())
        return true;
    if (element->ns && element->ns->prefix) {
        const qsizetype colon = name.indexOf(':');
        if (colon < 0)
            return false;
        return name.first(colon) == QByteArrayView(reinterpret_cast<const char*>(element->ns->prefix))
            && name.sliced(colon + 1) == QByteArrayView(reinterpret_cast<const char*>(element->name));
    }
    return name == QByteArrayView(reinterpret_cast<const char*>(element->name));
}

Utf8Key::Utf8Key(const QString& text)
{
    // Ids and names are nearly always ASCII: converted here without touching the heap.
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
        m_inline.append(char(c.unicode()));
    }
    if (!ascii) {
        // One character outside ASCII discards what was copied so far, and the whole text is
        // converted instead.
        m_inline.clear();
        m_heap = text.toUtf8();
    }
}

QByteArrayView Utf8Key::view() const
{
    // A null heap array says that the inline copy is the valid one. The view points into this
    // object and must not outlive it.
    return m_heap.isNull() ? QByteArrayView(m_inline.constData(), m_inline.size()) : QByteArrayView(m_heap);
}

void sortInDocumentOrder(QVarLengthArray<xmlNodePtr, 4>& nodes)
{
    if (nodes.size() > 1)
        std::stable_sort(nodes.begin(), nodes.end(), [](xmlNodePtr a, xmlNodePtr b) {
            // libxml2 answers 1 when the first node comes before the second, and its other answers
            // count as not before.
            return xmlXPathCmpNodes(a, b) == 1;
        });
}

QVarLengthArray<xmlNodePtr, 4> indexedElements(xmlDocPtr doc, const QString& id, const QString& elementName)
{
    TreeData* tree = treeOf(doc);
    // Built at the first lookup and then kept up to date by the edit functions.
    if (!tree->ids.built)
        tree->ids.build(doc);
    QVarLengthArray<xmlNodePtr, 4> result;
    const Utf8Key name(elementName);
    // The elements come in the order the index finds them, which need not be document order;
    // sortInDocumentOrder is there for callers to whom it matters.
    tree->ids.find(Utf8Key(id).view(), [&](xmlNodePtr element) {
        if (nameMatches(element, name.view()))
            result.append(element);
    });
    return result;
}


// ---- names, attributes, markup

QString toQString(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

namespace {

// The names of a parsed document stand in its dictionary, where each text stays as it is while the document
// lives: the tree keeps one QString of each that is asked for. Any other text is converted each time.
QString nameText(xmlDocPtr doc, const xmlChar* name)
{
    if (!name || !doc || !doc->dict || !doc->_private)
        return toQString(name);
    // A kept address is a string of the dictionary, which no other text can share while the document lives.
    TreeData* tree = treeOf(doc);
    // A small table in front of the hash, with one place for each remainder. Addresses tend to
    // share their low bits through alignment, so higher bits are mixed in; two names falling on
    // one place just replace each other.
    const quintptr bits = reinterpret_cast<quintptr>(name);
    TreeData::RecentName& recent = tree->recentNames[(bits ^ (bits >> 6)) % tree->recentNames.size()];
    if (recent.name == name)
        return recent.text;
    QHash<const xmlChar*, QString>& texts = tree->nameTexts;
    auto found = texts.constFind(name);
    if (found == texts.cend()) {
        // A name outside the dictionary can be freed and its address reused for another text, so
        // it must not be kept under that address.
        if (xmlDictOwns(doc->dict, name) != 1)
            return toQString(name);
        found = texts.insert(name, toQString(name));
    }
    recent = {name, *found};
    return recent.text;
}

} // namespace

QString qualifiedName(xmlNodePtr node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        // A prefixed name is put together on each call; names without a prefix can come from the
        // kept texts.
        if (node->ns && node->ns->prefix)
            return toQString(node->ns->prefix) + u':' + toQString(node->name);
        return nameText(node->doc, node->name);
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE:
        return QStringLiteral("#document-fragment");
    default:
        return toQString(node->name);
    }
}

// Matches by prefix as written and not by namespace address. "name" does not find p:name, and
// "p:name" finds the attribute with that prefix, or one whose plain name contains the colon.
xmlAttrPtr findAttribute(xmlNodePtr element, QByteArrayView name)
{
    if (!element || element->type != XML_ELEMENT_NODE)
        return nullptr;
    const qsizetype colon = name.indexOf(':');
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
        const QByteArrayView local(reinterpret_cast<const char*>(attribute->name));
        const char* prefix = attribute->ns ? reinterpret_cast<const char*>(attribute->ns->prefix) : nullptr;
        if (colon < 0) {
            if (!prefix && name == local)
                return attribute;
        } else if (prefix && name.first(colon) == QByteArrayView(prefix) && name.sliced(colon + 1) == local) {
            return attribute;
        } else if (!prefix && name == local) {
            return attribute; // a literal "p:name" attribute whose prefix was never declared
        }
    }
    return nullptr;
}

QString attributeText(xmlAttrPtr attribute)
{
    const xmlNode* child = attribute->children;
    QString text;
    if (child && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && !child->next) {
        text = toQString(child->content);
    } else {
        xmlChar* content = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
        text = toQString(content);
        xmlFree(content);
    }
    // An attribute that exists but is empty gives an empty string and not a null one, so callers
    // can tell it from a missing attribute.
    return text.isNull() ? QStringLiteral("") : text;
}

void setAttributeValue(xmlNodePtr element, const QString& name, const QString& text)
{
    // Before the branches, so that namespace declarations stamp the proxies as well.
    touched(element);
    const QByteArray qname = name.toUtf8();
    const QByteArray value = text.toUtf8();
    if (qname == "xmlns" || qname.startsWith("xmlns:")) {
        // "xmlns:p" leaves "p", and plain "xmlns" leaves nothing, which stands for the default
        // namespace.
        const QByteArray prefix = qname.size() > 6 ? qname.mid(6) : QByteArray();
        for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
            const bool samePrefix = prefix.isEmpty() ? !ns->prefix
                                                     : (ns->prefix && prefix == reinterpret_cast<const char*>(ns->prefix));
            if (samePrefix) {
                // Changing the address in place affects each name that points to this declaration,
                // in the element and below it.
                if (!xmlStrEqual(ns->href, BAD_CAST value.constData())) {
                    xmlFree(const_cast<xmlChar*>(ns->href));
                    ns->href = xmlStrdup(BAD_CAST value.constData());
                }
                return;
            }
        }
        xmlNewNs(element, BAD_CAST value.constData(), prefix.isEmpty() ? nullptr : BAD_CAST prefix.constData());
        return;
    }

    TreeData* tree = treeOf(element->doc);
    // Worked out once, before the change, so that taking out the old id and entering the new one
    // go together.
    const bool trackId = qname == "id" && tree->ids.built && isInDocumentTree(element);
    if (xmlAttrPtr existing = findAttribute(element, qname)) {
        // Must come before the value is replaced, because the old id is needed to find the entry.
        if (trackId)
            tree->ids.remove(element, QByteArrayView(attributeValue(existing)));
        // The attribute's own namespace and name are passed, so libxml2 changes that node's value
        // and a proxy on it stays valid.
        xmlSetNsProp(element, existing->ns, existing->name, BAD_CAST value.constData());
    } else {
        const qsizetype colon = qname.indexOf(':');
        xmlNsPtr ns = nullptr;
        // A prefix that is not declared in scope finds nothing, and the attribute is then stored
        // under its full name with the colon, which findAttribute also recognises.
        if (colon > 0)
            ns = xmlSearchNs(element->doc, element, BAD_CAST qname.left(colon).constData());
        if (ns)
            xmlNewNsProp(element, ns, BAD_CAST qname.mid(colon + 1).constData(), BAD_CAST value.constData());
        else
            xmlNewProp(element, BAD_CAST qname.constData(), BAD_CAST value.constData());
    }
    if (trackId)
        tree->ids.add(element, QByteArrayView(value));
}

void removeAttributeNode(xmlAttrPtr attribute)
{
    auto* node = reinterpret_cast<xmlNodePtr>(attribute);
    touched(attribute->parent);
    // With a proxy on it, the attribute is detached and lives on until that proxy is released;
    // otherwise it is freed at once. A proxy that sits on the attribute itself is what counts
    // here.
    if (attribute->_private) {
        detachNode(node);
        return;
    }
    TreeData* tree = treeOf(attribute->doc);
    // Before the removal, which frees the value needed to find the entry.
    if (tree->ids.built && isIdAttribute(attribute) && isInDocumentTree(attribute->parent))
        tree->ids.remove(attribute->parent, QByteArrayView(attributeValue(attribute)));
    xmlRemoveProp(attribute);
}

Utf8WhileWriting::Utf8WhileWriting(xmlDocPtr doc) : m_doc(doc)
{
    // libxml2 writes characters beyond ASCII in attribute values as numeric references when the
    // document names no encoding. One is set for the time of writing and taken away again by the
    // destructor; a document that has its own is left alone.
    if (m_doc && !m_doc->encoding) {
        m_doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
        m_set = true;
    }
}

Utf8WhileWriting::~Utf8WhileWriting()
{
    if (m_set) {
        xmlFree(const_cast<xmlChar*>(m_doc->encoding));
        m_doc->encoding = nullptr;
    }
}

namespace {

QString saveTree(xmlNodePtr node)
{
    Utf8WhileWriting utf8(node->doc);
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveTree(save, node);
    // Closing flushes what is still pending, so the buffer can be read only after this.
    xmlSaveClose(save);
    QString result = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return result;
}

// Namespaces that the subtree uses but that are declared above it.
std::vector<xmlNsPtr> inheritedNamespaces(xmlNodePtr top)
{
    // Declarations are compared by address, because a name points to the very declaration it uses:
    // one whose address is not found inside the subtree must come from above.
    std::vector<xmlNsPtr> declared;
    std::vector<xmlNsPtr> used;
    forEachInSubtree(top, [&](xmlNodePtr node) {
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
                declared.push_back(ns);
        }
        if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns)
            used.push_back(node->ns);
    });
    std::vector<xmlNsPtr> missing;
    for (xmlNsPtr ns : used) {
        // The prefix "xml" is bound by the standard and needs no declaration.
        if (ns->prefix && xmlStrEqual(ns->prefix, BAD_CAST "xml"))
            continue;
        if (std::find(declared.begin(), declared.end(), ns) != declared.end())
            continue;
        // An element cannot declare a prefix twice, so the first declaration met for a prefix is
        // the one taken.
        bool samePrefix = false;
        for (xmlNsPtr other : missing)
            if (xmlStrEqual(other->prefix, ns->prefix))
                samePrefix = true;
        if (!samePrefix)
            missing.push_back(ns);
    }
    return missing;
}

} // namespace

// Writes a node as text without lasting changes to the tree. A document gets its declaration if it
// is marked as having one, and each top-level node is followed by a line feed.
QString nodeMarkup(xmlNodePtr node)
{
    switch (node->type) {
    case XML_DOCUMENT_NODE: {
        auto* doc = reinterpret_cast<xmlDocPtr>(node);
        QString result;
        if (treeOf(doc)->hasDeclaration) {
            result = QStringLiteral("<?xml version=\"1.0\"");
            if (doc->standalone == 1)
                result += QStringLiteral(" standalone=\"yes\"");
            result += QStringLiteral("?>\n");
        }
        for (xmlNodePtr child = node->children; child; child = child->next)
            result += saveTree(child) + u'\n';
        return result;
    }
    case XML_ATTRIBUTE_NODE: {
        xmlChar* content = xmlNodeGetContent(node);
        QString value = toQString(content);
        xmlFree(content);
        // The ampersand goes first, or those of the other replacements would be escaped again: a<b
        // has to become a&lt;b and not a&amp;lt;b.
        value.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"))
            .replace(u'"', QStringLiteral("&quot;"));
        return qualifiedName(node) + QStringLiteral("=\"") + value + u'"';
    }
    case XML_ELEMENT_NODE: {
        const std::vector<xmlNsPtr> missing = inheritedNamespaces(node);
        if (missing.empty())
            return saveTree(node);
        // A subtree taken by itself lacks the declarations of its ancestors. Copies are put in
        // front of the element's own list while it is written, and the list is restored before
        // returning.
        xmlNsPtr original = node->nsDef;
        xmlNsPtr added = nullptr;
        // Going backwards while putting each copy in front leaves them in the order of first use.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            xmlNsPtr copy = xmlNewNs(nullptr, (*it)->href, (*it)->prefix);
            copy->next = added ? added : original;
            added = copy;
        }
        node->nsDef = added;
        QString result = saveTree(node);
        xmlNsPtr last = added;
        while (last->next != original)
            last = last->next;
        // The copies are cut off from the original list before they are freed, otherwise the
        // element's own declarations would be freed along with them.
        last->next = nullptr;
        node->nsDef = original;
        xmlFreeNsList(added);
        return result;
    }
    default:
        return saveTree(node);
    }
}

// ---- parsing

qint64 offsetOfLine(const QByteArray& bytes, int line, int column)
{
    qint64 offset = 0;
    for (int current = 1; current < line && offset < bytes.size(); ++current) {
        const qsizetype next = bytes.indexOf('\n', offset);
        if (next < 0)
            break;
        offset = next + 1;
    }
    return qMax<qint64>(1, offset + qMax(0, column - 1));
}

// Blank text beside another node is dropped. Blank text that is the sole child goes only if it
// contains a line break: a single space between two tags stays, a line feed there does not.
bool isDroppedBlank(xmlNodePtr node)
{
    if (node->type != XML_TEXT_NODE || !xmlIsBlankNode(node))
        return false;
    if (node->prev || node->next)
        return true;
    return node->content && (xmlStrchr(node->content, '\n') || xmlStrchr(node->content, '\r'));
}

void stripBlankChildren(xmlNodePtr element)
{
    // Each decision sees the siblings left at that moment, after earlier blanks have gone, and the
    // next one is read before the child is freed.
    for (xmlNodePtr child = element->children; child;) {
        xmlNodePtr next = child->next;
        if (isDroppedBlank(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

qint64 longestAttributeValue(int count, const xmlChar** attributes)
{
    qint64 longest = 0;
    // Five pointers an attribute: local name, prefix, namespace, value and the value's end.
    for (int i = 0; i < count; ++i)
        longest = std::max<qint64>(longest, attributes[5 * i + 4] - attributes[5 * i + 3]);
    return longest;
}

// Reads as much as the parser still holds undigested, but at least one chunk. With 1 MiB pending
// the next push is 1 MiB, so a long unfinished piece of markup doubles per push and does not grow
// by 64 KiB at a time. Without a parser the plain chunk size is used.
qint64 nextPushSize(xmlParserCtxtPtr context, qint64 chunk)
{
    if (!context || !context->input || !context->input->cur || !context->input->end)
        return chunk;
    // Within what one push can take.
    return std::clamp<qint64>(context->input->end - context->input->cur, chunk, std::numeric_limits<int>::max() / 2);
}

// Returns a document that the caller owns, or null with the error filled in. After a null return,
// the indexes passed in the options may still refer to elements of the freed document and must not
// be used.
xmlDocPtr parseDocument(QIODevice& input, const QString& url, const ParseOptions& options, XmlParseError& error)
{
    ensureInitialised();
    error = XmlParseError();
    // Peeking leaves the bytes in place for the parse.
    const QByteArray head = input.peek(4096);
    const qint64 contentStart = firstContentOffset(head);
    // Blank bytes alone mean an empty document if nothing follows them; a longer seekable input
    // with blanks in front goes on to the parser.
    if (contentStart >= head.size() && (input.isSequential() || input.size() <= head.size())) {
        error = XmlParseError(XmlParseError::ErrorEmptyDocument, QStringLiteral("The document is empty."), url, 0,
                              0, 0);
        return nullptr;
    }
    MarkupLimits limits;
    ParseCapture capture;
    capture.ids = options.ids;
    capture.names = options.ids ? options.names : nullptr;
    capture.limits = &limits;
    capture.stripBlanks = !options.preserveWhiteSpace;
    ParseCapture* previous = t_capture;
    t_capture = &capture;
    const QByteArray urlBytes = url.toUtf8();
    // Blank text is mostly never built (NOBLANKS); each element applies the exact rule when it ends.
    const int flags = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOWARNING
                    | (options.forceUtf8 ? XML_PARSE_IGNORE_ENC : 0)
                    | (options.preserveWhiteSpace ? 0 : XML_PARSE_NOBLANKS);
    // Pushed in large chunks: the push parser hands on character data and CDATA sections a block at a time where
    // the pull parser reads them character by character, and builds the same tree.
    constexpr qint64 kChunk = 64 * 1024;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    bool readFailed = false;
    xmlParserCtxtPtr context = nullptr;
    // Gives the number of bytes read, 0 at the end, and -1 when reading failed or a limit was
    // crossed; readFailed tells these two apart. Bytes are scanned before the parser sees them.
    const auto readChunk = [&]() -> qint64 {
        const qint64 wanted = nextPushSize(context, kChunk);
        if (chunk.size() < wanted)
            chunk.resize(wanted);
        const qint64 count = input.read(chunk.data(), wanted);
        if (count < 0)
            readFailed = true;
        else if (count > 0 && !limits.scan(chunk.constData(), count))
            return -1;
        return count;
    };
    qint64 count = readChunk();
    // The first bytes go in with the context, for the parser to tell the encoding from them.
    const int given = count > 0 ? int(std::min<qint64>(count, 4)) : 0;
    context = xmlCreatePushParserCtxt(
        nullptr, nullptr, given ? chunk.constData() : nullptr, given, url.isEmpty() ? nullptr : urlBytes.constData());
    // The capture is local, so the thread's pointer is put back on this early way out too.
    if (!context) {
        t_capture = previous;
        error = XmlParseError(XmlParseError::ErrorParserBase + XML_ERR_NO_MEMORY, QStringLiteral("Out of memory."),
                              url, 0, 0, 0);
        return nullptr;
    }
    // Replaced before the first chunk is parsed, so that no content passes through the default
    // callbacks.
    context->sax->serror = captureParseError;
    context->sax->entityDecl = ignoreEntityDeclaration;
    context->sax->externalSubset = ignoreExternalSubset;
    context->sax->cdataBlock = cdataBlockNormalized;
    context->sax->characters = charactersLimited;
    context->sax->startElementNs = startElementLimited;
    context->sax->endElementNs = endElementLimited;
    // Marks the index as built before the first element arrives: the callbacks fill it during the
    // parse, and no later walk over the tree is needed.
    if (options.ids)
        options.ids->reset();
    xmlCtxtUseOptions(context, flags);
    // Kept blank text goes through the same callback as any other, counted and not told apart by the parser.
    if (options.preserveWhiteSpace)
        context->sax->ignorableWhitespace = charactersLimited;
    // The declared encoding is ignored through the flag above, and the decoder is fixed here.
    if (options.forceUtf8)
        xmlSwitchToEncoding(context, xmlFindCharEncodingHandler("UTF-8"));
    // The first bytes went in with the context and must not be pushed again: of a first chunk of
    // 10 bytes, 6 are pushed, and later chunks start at 0.
    qint64 offset = given;
    while (count > 0) {
        // A non-zero code can also stand for an error that leaves the document well formed, such
        // as a namespace fault; the parse goes on then.
        if (offset < count && xmlParseChunk(context, chunk.constData() + offset, int(count - offset), 0) != 0 &&
            (!context->wellFormed || limits.exceeded()))
            break;
        offset = 0;
        count = readChunk();
    }
    // The end is announced only when the input was read completely.
    if (count == 0 && !readFailed)
        xmlParseChunk(context, nullptr, 0, 1);
    // From here on the document belongs to this function, and each failing path below has to free
    // it.
    xmlDocPtr doc = context->myDoc;
    context->myDoc = nullptr;
    // Input that broke off counts as failed, even if what arrived was well formed so far.
    if (count != 0 || readFailed)
        context->wellFormed = 0;
    t_capture = previous;
    const bool wellFormed = context->wellFormed;
    xmlFreeParserCtxt(context);

    // Looked at before the parser's own errors, since stopping the parser makes the document look
    // broken and would hide the real reason.
    if (limits.exceeded()) {
        if (doc)
            xmlFreeDoc(doc);
        error = XmlParseError(
            XmlParseError::ErrorTooLarge, limits.reason(), url, limits.line(), limits.column(), limits.offset());
        return nullptr;
    }

    if (!doc || !wellFormed || !xmlDocGetRootElement(doc)) {
        if (doc)
            xmlFreeDoc(doc);
        if (!capture.hasError) {
            capture.code = XML_ERR_DOCUMENT_EMPTY;
            capture.message = QStringLiteral("The document has no root element.");
        }
        qint64 position = capture.offset;
        // A fault at or before the first content is reported at position 0, and so is a document
        // without content.
        if (capture.code == XML_ERR_DOCUMENT_EMPTY || position <= contentStart)
            position = 0;
        error = XmlParseError(XmlParseError::ErrorParserBase + capture.code, capture.message, url, capture.line,
                              capture.column, position);
        return nullptr;
    }
    return doc;
}

} // namespace platform::xml::detail
