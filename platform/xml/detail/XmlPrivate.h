#pragma once

// Internals of the XML layer, shared by its sources only; never included by a public header.

#include "platform/xml/XmlParseError.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QIODevice>
#include <QtCore/QString>
#include <QtCore/QByteArrayView>
#include <QtCore/QVarLengthArray>

#include <array>
#include <cstring>

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::xml::detail {

struct DocData;
struct TreeData;

struct SchemaData
{
    ~SchemaData();
    xmlSchemaPtr schema = nullptr;
    XmlParseError error;
};

/**
 * One per libxml2 node that some handle points to, found through the node's _private field. Holds the tree
 * alive; when the last handle goes, a node outside the document tree is freed with its subtree unless
 * another handle still points into that subtree.
 */
struct NodeProxy
{
    int refs = 0;
    xmlNodePtr node = nullptr;
    std::shared_ptr<TreeData> tree;
    /** Changed by every edit of the node or of anything below it; no two proxies share a value. */
    quint64 stamp = 0;
};

/**
 * Elements of the document tree by their "id" attribute, built on first use and kept up by every edit. An
 * open-addressing table of (hash, element, key); each key's bytes are kept in one buffer beside the table, so a
 * look-up compares them without reading the element's attributes.
 */
struct IdIndex
{
    struct Slot
    {
        size_t hash = 0;
        xmlNodePtr element = nullptr; // nullptr: empty; tombstone(): removed
        size_t key = 0; // offset in m_keys of the id's length (a quint32), then its bytes
    };

    bool built = false;
    std::vector<Slot> m_table;
    std::vector<char> m_keys;
    size_t used = 0; // live and removed slots
    size_t live = 0;

    void build(xmlDocPtr doc);
    /** Empties the index, ready to be filled (as a parse does). */
    void reset();
    void addSubtree(xmlNodePtr node);
    void removeSubtree(xmlNodePtr node);
    void add(xmlNodePtr element, QByteArrayView id);
    void remove(xmlNodePtr element, QByteArrayView id);
    /** Calls found(element) for each element whose id equals the key. */
    template<typename Found>
    void find(QByteArrayView id, Found found) const;

    static xmlNodePtr tombstone() { return reinterpret_cast<xmlNodePtr>(quintptr(1)); }
    static size_t hashOf(const char* id, size_t length);
    /** The element's id text without copying when it is one text node; else copied into the scratch. */
    static QByteArrayView idOf(xmlNodePtr element, QByteArray& scratch);

private:
    QByteArrayView keyOf(const Slot& slot) const
    {
        quint32 size = 0;
        std::memcpy(&size, m_keys.data() + slot.key, sizeof size);
        return QByteArrayView(m_keys.data() + slot.key + sizeof size, qsizetype(size));
    }
    size_t storeKey(QByteArrayView id);
    void grow();
};

template<typename Found>
void IdIndex::find(QByteArrayView id, Found found) const
{
    if (m_table.empty())
        return;
    const size_t hash = hashOf(id.constData(), size_t(id.size()));
    const size_t mask = m_table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_table[i];
        if (!slot.element)
            return;
        if (slot.element != tombstone() && slot.hash == hash && keyOf(slot) == id)
            found(slot.element);
    }
}

/**
 * Elements of the document tree by local name, in document order, for paths that search the whole document.
 * Built by one walk once such a path is asked a second time without an edit between the two. An element
 * appended behind every other element (a section added at the end of the root) joins it; any other edit that
 * adds, removes or renames an element drops it.
 */
class NameIndex
{
public:
    /** The elements with that local name, or nullptr when the tree is to be walked instead. */
    const std::vector<xmlNodePtr>* find(xmlDocPtr doc, const char* name);
    /** After `node` was linked into the document tree. */
    void inserted(xmlNodePtr node);
    /** While a document is parsed: each element as it starts, so in document order; then `parsed`. */
    void addParsed(xmlNodePtr element);
    void parsed()
    {
        m_built = true;
        m_lastName = nullptr;
        m_last = nullptr;
    }
    void invalidate()
    {
        if (m_built) {
            m_elements.clear();
            m_built = false;
        }
        m_asked = 0;
    }

private:
    void build(xmlDocPtr doc);
    void add(xmlNodePtr subtree);

    // By the address of the name: names of one document mostly share one copy of each text.
    std::unordered_map<const xmlChar*, std::vector<xmlNodePtr>> m_elements;
    const xmlChar* m_lastName = nullptr;
    std::vector<xmlNodePtr>* m_last = nullptr; // the list of m_lastName while parsing
    bool m_built = false;
    int m_asked = 0;
};

/** One libxml2 document and what the layer keeps about it. */
struct TreeData : std::enable_shared_from_this<TreeData>
{
    explicit TreeData(xmlDocPtr doc);
    ~TreeData();
    TreeData(const TreeData&) = delete;
    TreeData& operator=(const TreeData&) = delete;

    xmlDocPtr doc = nullptr;
    bool hasDeclaration = false;
    NodeProxy* docProxy = nullptr;
    IdIndex ids;
    NameIndex names;
    std::weak_ptr<DocData> owner;
    QHash<const xmlChar*, QString> nameTexts; // names of the document's dictionary, as QString
    // The last few names asked, by the bits of their address: loops ask the same few names over and over.
    struct RecentName
    {
        const xmlChar* name = nullptr;
        QString text;
    };
    std::array<RecentName, 16> recentNames;
};

/** What an XmlDocument handle shares: the current tree (a load replaces it) and the load settings. */
struct DocData
{
    std::shared_ptr<TreeData> tree;
    XmlParseError error;
    bool preserveWhiteSpace = false;
    std::shared_ptr<SchemaData> schema;
};

void ensureInitialised();

TreeData* treeOf(xmlDocPtr doc);
/** Gives the node and each of its ancestors that has a proxy a new edit stamp. */
void touched(xmlNodePtr node);
std::shared_ptr<TreeData> newTree(xmlDocPtr doc);
/** The data of a tree's owning document handle, made when the tree has none. */
std::shared_ptr<DocData> ownerOf(const std::shared_ptr<TreeData>& tree);

/** The proxy that handles of a node share, made on first use; nullptr for no node and namespace declarations. */
NodeProxy* proxyOf(xmlNodePtr node);
void releaseProxy(NodeProxy* proxy);

bool isInDocumentTree(xmlNodePtr node);
/** Frees the subtree that holds the node when it hangs outside the document and no handle points into it. */
void releaseIfOrphan(xmlNodePtr node);
/** Unlinks a node from its parent, keeping the index and namespace references right. */
void detachNode(xmlNodePtr node);
/** Links a node (of any document) under a parent before a child (nullptr: at the end); false when not allowed. */
bool insertNode(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before);
/** Removes every child of a node (children that handles point to survive). */
void removeChildren(xmlNodePtr node);

bool nameMatches(xmlNodePtr element, QByteArrayView qualifiedName);

/** Calls visit(element) on `top` (when an element) and every element below it, in document order; visit may
 * change the element's children before they are walked. */
template<typename Visit>
void forEachElement(xmlNodePtr top, Visit visit)
{
    for (xmlNodePtr node = top; node;) {
        if (node->type == XML_ELEMENT_NODE) {
            visit(node);
            if (node->children) {
                node = node->children;
                continue;
            }
        }
        while (node != top && !node->next)
            node = node->parent;
        if (node == top)
            break;
        node = node->next;
    }
}

/** UTF-8 form of a short text, kept off the heap when it is ASCII. */
class Utf8Key
{
public:
    explicit Utf8Key(const QString& text);
    QByteArrayView view() const;

private:
    QVarLengthArray<char, 64> m_inline;
    QByteArray m_heap;
};
void sortInDocumentOrder(QVarLengthArray<xmlNodePtr, 4>& nodes);
/** Elements of the document tree with that id (and name, when given), from the index (built on first use). */
QVarLengthArray<xmlNodePtr, 4> indexedElements(xmlDocPtr doc, const QString& id, const QString& elementName);

QString toQString(const xmlChar* text);
QString qualifiedName(xmlNodePtr node);
xmlAttrPtr findAttribute(xmlNodePtr element, QByteArrayView qualifiedName);
/** An attribute's value as xmlNodeGetContent gives it, read in place when it is one text; never null. */
QString attributeText(xmlAttrPtr attribute);
/** Sets an attribute (an "xmlns" or "xmlns:p" name declares a namespace), keeping the id index right. */
void setAttributeValue(xmlNodePtr element, const QString& name, const QString& value);
void removeAttributeNode(xmlAttrPtr attribute);
QString nodeMarkup(xmlNodePtr node);

/** While alive, a document without a declared encoding counts as UTF-8, so the writer keeps non-ASCII
 *  characters of attribute values as they are instead of writing character references. */
class Utf8WhileWriting
{
public:
    explicit Utf8WhileWriting(xmlDocPtr doc);
    ~Utf8WhileWriting();
    Utf8WhileWriting(const Utf8WhileWriting&) = delete;
    Utf8WhileWriting& operator=(const Utf8WhileWriting&) = delete;

private:
    xmlDocPtr m_doc;
    bool m_set = false;
};

struct ParseOptions
{
    bool preserveWhiteSpace = false;
    /** The bytes are UTF-8 whatever the declaration says (text given as a string). */
    bool forceUtf8 = false;
    /** When given, filled with the elements' ids while they are parsed (cheaper than a later walk). */
    IdIndex* ids = nullptr;
    /** When given (with ids), filled with the elements by name while they are parsed. */
    NameIndex* names = nullptr;
};
/** Parses an open device safely, streaming it; on failure returns nullptr and fills the error. */
xmlDocPtr parseDocument(QIODevice& input, const QString& url, const ParseOptions& options, XmlParseError& error);
/**
 * Bytes to read before the next push: `chunk`, or what the parser still holds unparsed when that is more. While a
 * tag or a text is unfinished the parser looks over all it holds on each push; pushes that grow with it keep a long
 * attribute value or text linear.
 */
qint64 nextPushSize(xmlParserCtxtPtr context, qint64 chunk);
/** The longest value among a start tag's attributes as the parser hands them on (five pointers each). */
qint64 longestAttributeValue(int count, const xmlChar** attributes);
/** Parse error for a fault reported at a line (schema violations), placed at that line's offset in the bytes. */
qint64 offsetOfLine(const QByteArray& bytes, int line, int column);
/**
 * True for white-space text that a load drops: text beside other nodes, or a lone text that spans lines (the
 * layout of an element written empty over two lines). A single-line blank that is an element's only text stays.
 */
bool isDroppedBlank(xmlNodePtr node);
/** Drops the element's children that isDroppedBlank names. */
void stripBlankChildren(xmlNodePtr element);

/** Lets local files (never the network) through the entity loader while alive: for schema and stylesheet
 *  includes beside their file. */
class LocalFileAccess
{
public:
    LocalFileAccess();
    ~LocalFileAccess();
    LocalFileAccess(const LocalFileAccess&) = delete;
    LocalFileAccess& operator=(const LocalFileAccess&) = delete;
};

} // namespace platform::xml::detail
