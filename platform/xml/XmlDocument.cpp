/*
 * Loads, validates, builds and writes XML trees with libxml2 behind a shared document handle. The
 * loading calls meet in one helper that parses, checks against the schema set on the handle, and
 * stores either the new tree or an empty one in DocData, so there is a tree to work on after a
 * failed load too. Copies of a handle share that DocData and see each other's loads and edits.
 * Saving to a file and dumping to bytes use the same writer, while queries and edits at the top
 * level are passed on to the document's node handle. A handle without DocData, such as one moved
 * from, answers with null or empty values.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/files/AtomicFile.h"

#include "platform/xml/XmlHandles.h"
#include "platform/xml/XmlSchema.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QIODevice>

#include <cstring>
#include <functional>

namespace platform::xml {

using namespace detail;

XmlParseError::XmlParseError(qint32 errorCode, const QString& reason, const QString& url, int line, int linePos,
                             qint64 filePos)
    : m_errorCode(errorCode), m_reason(reason), m_url(url), m_line(line), m_linePos(linePos), m_filePos(filePos)
{
}

namespace {

// Gives a handle a real libxml2 document without nodes, so that tree->doc can be used after a
// failed load. The caller still has to set the owner of the new tree.
std::shared_ptr<TreeData> emptyTree()
{
    ensureInitialised();
    return newTree(xmlNewDoc(BAD_CAST "1.0"));
}

// Works on raw bytes because the encoding is not known yet. UTF-8 and both byte orders of UTF-16
// are recognised, with or without a byte order mark. The declaration must come first, so leading
// white space gives false.
bool startsWithDeclaration(const QByteArray& bytes)
{
    // The length is passed because the literals contain zero bytes, where a plain C string would
    // end: five characters of two bytes make 10.
    static const QByteArray utf16le("<\0?\0x\0m\0l\0", 10);
    static const QByteArray utf16be("\0<\0?\0x\0m\0l", 10);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3, 5) == "<?xml";
    // The mark takes 2 bytes and the pattern 10, so the 16 bytes that loadInto() peeks are enough.
    if (bytes.startsWith("\xFF\xFE"))
        return bytes.mid(2, 10) == utf16le;
    if (bytes.startsWith("\xFE\xFF"))
        return bytes.mid(2, 10) == utf16be;
    return bytes.startsWith("<?xml") || bytes.startsWith(utf16le) || bytes.startsWith(utf16be);
}

// Validates a freshly parsed tree; the first violation becomes the load's error.
XmlParseError validateTree(xmlDocPtr doc, xmlSchemaPtr schema, const std::function<QByteArray()>& source,
                           const QString& url)
{
    // The callback below is a plain function for the C library and captures nothing, so it reaches
    // this record through its data pointer.
    struct Capture
    {
        bool has = false;
        int code = 0;
        QString message;
        int line = 0;
        int column = 0;
    } capture;
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        context,
        [](void* data, xmlErrorPtr error) {
            auto* found = static_cast<Capture*>(data);
            // Warnings are passed over, and so is everything after the first error, so that code,
            // message and line belong to the same violation.
            if (found->has || !error || error->level < XML_ERR_ERROR)
                return;
            found->has = true;
            found->code = error->code;
            // libxml2 ends its messages with a line break, which trimmed() takes off. The text is
            // copied because the library keeps it only for the time of the callback.
            found->message = QString::fromUtf8(error->message).trimmed();
            found->line = error->line;
            found->column = error->int2;
        },
        &capture);
    const int result = xmlSchemaValidateDoc(context, doc);
    xmlSchemaFreeValidCtxt(context);
    // Zero means valid. A positive code (the schema is violated) and -1 (validation itself failed)
    // both go on to become an error.
    if (result == 0)
        return XmlParseError();
    // A failure without a captured report must still fail the load, so the result stands in for
    // the code and a general message is used.
    if (!capture.has) {
        capture.code = result;
        capture.message = QStringLiteral("The document does not match the schema.");
    }
    // The offset is only worked out for a violation, from the loaded text.
    const QByteArray bytes = source ? source() : QByteArray();
    return XmlParseError(XmlParseError::ErrorSchemaBase + capture.code, capture.message, url, capture.line,
                         capture.column, offsetOfLine(bytes, capture.line, capture.column));
}

// True when the encoding writes the characters of markup as the ASCII bytes they are, so that a declaration in
// ASCII can lead text written in it (not so for EBCDIC or UTF-16, nor for an encoding that has no converter).
bool writesMarkupAsAscii(const QByteArray& encoding)
{
    // An encoding without a converter counts as false, which makes writeDocument() turn to UTF-8.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.constData());
    if (!handler)
        return false;
    // A sample of the punctuation, letters, digits and white space that markup is built from. The
    // "sizeof probe - 1" below leaves out the closing zero.
    static const char probe[] = "<?xml version=\"1.0\" encoding='-_.:;'?>\n<a_0 b=\"c\">&amp;</a_0>\t\r";
    xmlBufferPtr in = xmlBufferCreate();
    xmlBufferPtr out = xmlBufferCreate();
    xmlBufferAdd(in, BAD_CAST probe, int(sizeof probe - 1));
    const int written = xmlCharEncOutFunc(handler, out, in);
    // Length and bytes must both agree. UTF-16, for example, needs two bytes for each of these
    // characters, so its output fails on length already.
    const bool same = written >= 0 && xmlBufferLength(out) == int(sizeof probe - 1) &&
                      std::memcmp(xmlBufferContent(out), probe, sizeof probe - 1) == 0;
    xmlBufferFree(in);
    xmlBufferFree(out);
    // A handler found by name may have been allocated for this call. xmlCharEncCloseFunc releases
    // such a one and leaves the built-in handlers alone.
    xmlCharEncCloseFunc(handler);
    return same;
}

// Writes the document: declaration as it was loaded, then each top-level node in the document's encoding. A
// document read in an encoding whose text could not follow that declaration is written in UTF-8, declared so.
bool writeDocument(TreeData* tree, const std::function<bool(const char*, int)>& write)
{
    xmlDocPtr doc = tree->doc;
    Utf8WhileWriting utf8(doc);
    QByteArray encoding =
        doc->encoding ? QByteArray(reinterpret_cast<const char*>(doc->encoding)) : QByteArray("UTF-8");
    // With windows-1252 the probe comes out unchanged and the name is kept. With UTF-16 the text
    // is written in UTF-8, and a declaration is put out even if the input had none.
    const bool asUtf8 = doc->encoding && !writesMarkupAsAscii(encoding);
    if (asUtf8)
        encoding = "UTF-8";
    const bool declaredEncoding = doc->encoding != nullptr;
    if (tree->hasDeclaration || asUtf8) {
        QByteArray declaration = "<?xml version=\"";
        declaration += doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0";
        declaration += '"';
        if (declaredEncoding)
            declaration += " encoding=\"" + encoding + '"';
        // libxml2 uses negative values when the input did not state standalone, and then nothing
        // is written about it.
        if (doc->standalone == 1)
            declaration += " standalone=\"yes\"";
        else if (doc->standalone == 0)
            declaration += " standalone=\"no\"";
        declaration += "?>\n";
        if (!write(declaration.constData(), int(declaration.size())))
            return false;
    }
    // Carries the writer through libxml2's C callback and remembers a failure: once ok is false,
    // no more bytes are passed on.
    struct Sink
    {
        const std::function<bool(const char*, int)>* write;
        bool ok = true;
    } sink{&write};
    // The declaration has been written above, so XML_SAVE_NO_DECL keeps libxml2 from adding
    // another. The close callback does nothing, because the destination belongs to the caller.
    xmlSaveCtxtPtr save = xmlSaveToIO(
        [](void* context, const char* buffer, int length) -> int {
            auto* target = static_cast<Sink*>(context);
            target->ok = target->ok && (*target->write)(buffer, length);
            return target->ok ? length : -1;
        },
        [](void*) -> int { return 0; }, &sink, encoding.constData(), XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save)
        return false;
    for (xmlNodePtr child = doc->children; child; child = child->next) {
        xmlSaveTree(save, child);
        // The line break below goes straight to the writer. Without this flush it would overtake
        // node text still held in the save buffer.
        xmlSaveFlush(save);
        // The break is one ASCII byte, which fits the output because the encoding has either
        // passed the probe or is UTF-8. A comment followed by the root thus gives each its own
        // line end.
        if (!sink.ok || !write("\n", 1))
            sink.ok = false;
    }
    // Closing flushes what is left and can still fail, so ok is read only after it.
    xmlSaveClose(save);
    return sink.ok;
}

} // namespace

XmlDocument::XmlDocument() : m_data(std::make_shared<DocData>())
{
    m_data->tree = emptyTree();
    // documentOf() asks a tree for its owner, so this link is what leads from a node back to this
    // same document.
    m_data->tree->owner = m_data;
}

// The pointer may be null: ownerDocument() of a null node passes one and gets a handle without
// content.
XmlDocument::XmlDocument(std::shared_ptr<detail::DocData> data) : m_data(std::move(data)) {}
XmlDocument::XmlDocument(const XmlDocument& other) = default;
XmlDocument::XmlDocument(XmlDocument&& other) noexcept = default;
XmlDocument& XmlDocument::operator=(const XmlDocument& other) = default;
XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept = default;
XmlDocument::~XmlDocument() = default;

void* XmlDocument::rawDocument() const
{
    return m_data ? m_data->tree->doc : nullptr;
}

namespace {

// The common path of the loading calls. Error, tree and owner are replaced whatever the outcome,
// so content from before does not survive a failed load. The source function is called only for a
// schema violation, to work out its offset.
bool loadInto(const std::shared_ptr<DocData>& data, QIODevice& input, const QString& url, bool forceUtf8,
              const std::function<QByteArray()>& source, bool indexNames = false)
{
    ParseOptions options;
    options.preserveWhiteSpace = data->preserveWhiteSpace;
    options.forceUtf8 = forceUtf8;
    // Both indexes are handed to the parser by pointer and stay local until the tree is accepted.
    // After a failure they are simply dropped.
    IdIndex ids;
    options.ids = &ids;
    NameIndex names;
    if (indexNames)
        options.names = &names;
    // Peeked, not read, so that the parser still gets these bytes. It has to happen before
    // parseDocument() moves the device on.
    const QByteArray head = input.peek(16);
    XmlParseError error;
    xmlDocPtr doc = parseDocument(input, url, options, error);
    if (doc && data->schema && data->schema->schema) {
        error = validateTree(doc, data->schema->schema, source, url);
        if (error.isError()) {
            // No TreeData has taken over the tree yet, so it is freed by hand. The null pointer
            // then sends the rest down the failure path.
            xmlFreeDoc(doc);
            doc = nullptr;
        }
    }
    data->error = error;
    data->tree = doc ? newTree(doc) : emptyTree();
    data->tree->owner = data;
    data->tree->hasDeclaration = doc && startsWithDeclaration(head);
    if (doc) {
        data->tree->ids = std::move(ids);
        if (indexNames) {
            names.parsed();
            data->tree->names = std::move(names);
        }
    }
    return doc != nullptr;
}

} // namespace

bool XmlDocument::load(const QString& path)
{
    if (!m_data)
        return false;
    QFile file(path);
    if (!QFileInfo::exists(path) || !file.open(QIODevice::ReadOnly)) {
        m_data->tree = emptyTree();
        m_data->tree->owner = m_data;
        m_data->error = QFileInfo::exists(path)
                          ? XmlParseError(XmlParseError::ErrorFileUnreadable, file.errorString(), path, 0, 0, 0)
                          : XmlParseError(XmlParseError::ErrorFileNotFound,
                                          QStringLiteral("The system cannot locate the object specified."), path, 0,
                                          0, 0);
        return false;
    }
    // Files hold whole plans, searched by name many times: their elements are indexed by name as they are read.
    return loadInto(
        m_data, file, path, false,
        [&path] {
            // Runs only for a schema violation, so the file's text need not be kept in memory for
            // it. If the file cannot be opened again, the offset is worked out from empty bytes.
            QFile again(path);
            return again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray();
        },
        true);
}

// The text is converted to UTF-8 and the parser is told so, whatever the declaration says: text
// that names windows-1252 must not be decoded as windows-1252.
bool XmlDocument::loadXML(const QString& text)
{
    if (!m_data)
        return false;
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!loadInto(m_data, buffer, QString(), true, [&bytes] { return bytes; }))
        return false;
    // The text is Unicode already; the declared encoding is kept for saving only.
    static const QRegularExpression declared(
        QStringLiteral("^\\x{FEFF}?<\\?xml[^>]*?encoding\\s*=\\s*[\"']([A-Za-z0-9._\\-]+)[\"']"));
    // Searching the first 200 characters bounds the work on long texts. For a declaration with
    // encoding="windows-1252" the capture is windows-1252, which encoding() then returns.
    const QRegularExpressionMatch match = declared.match(text.left(200));
    xmlDocPtr doc = m_data->tree->doc;
    // The document owns this string, so the old one is released with xmlFree and the new one is
    // allocated by xmlStrdup.
    if (doc->encoding)
        xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = match.hasMatch() ? xmlStrdup(BAD_CAST match.captured(1).toUtf8().constData()) : nullptr;
    return true;
}

bool XmlDocument::loadBytes(const QByteArray& bytes, const QString& url)
{
    if (!m_data)
        return false;
    // QBuffer wants an array it could write to. The copy costs little, since QByteArray shares its
    // data until one side changes.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return loadInto(m_data, buffer, url, false, [&bytes] { return bytes; });
}

XmlParseError XmlDocument::parseError() const
{
    return m_data ? m_data->error : XmlParseError();
}

// Affects later loads only, since loadInto() is where the stored schema is read. Content that is
// already loaded is checked with validate().
void XmlDocument::setSchema(const XmlSchema& schema)
{
    if (m_data)
        m_data->schema = schema.data();
}

void XmlDocument::clearSchema()
{
    if (m_data)
        m_data->schema.reset();
}

// An invalid schema gives its own error instead of a result. Unlike in a load, a violation leaves
// the tree as it is, and as there is no source text the offset is worked out from empty bytes.
XmlParseError XmlDocument::validate(const XmlSchema& schema)
{
    if (!m_data)
        return XmlParseError();
    if (!schema.isValid()) {
        m_data->error = schema.error();
        return m_data->error;
    }
    m_data->error = validateTree(m_data->tree->doc, schema.data()->schema, nullptr, QString());
    return m_data->error;
}

bool XmlDocument::preserveWhiteSpace() const
{
    return m_data && m_data->preserveWhiteSpace;
}

void XmlDocument::setPreserveWhiteSpace(bool preserve)
{
    if (m_data)
        m_data->preserveWhiteSpace = preserve;
}

bool XmlDocument::save(const QString& path, QString* errorMessage) const
{
    if (!m_data)
        return false;
    return files::AtomicFile::save(
        path,
        [this](QIODevice& file) {
            // A short write counts as a failure, which stops the output and is returned to
            // AtomicFile::save().
            return writeDocument(m_data->tree.get(),
                                 [&file](const char* data, int length) { return file.write(data, length) == length; });
        },
        errorMessage);
}

QString XmlDocument::xml() const
{
    return m_data ? nodeMarkup(reinterpret_cast<xmlNodePtr>(m_data->tree->doc)) : QString();
}

QByteArray XmlDocument::toBytes() const
{
    QByteArray bytes;
    if (m_data)
        writeDocument(m_data->tree.get(), [&bytes](const char* data, int length) {
            bytes.append(data, length);
            return true;
        });
    return bytes;
}

QString XmlDocument::encoding() const
{
    return m_data ? toQString(m_data->tree->doc->encoding) : QString();
}

// Converts nothing: the name takes effect when the document is written. The declaration is
// switched on even if the input had none. An empty name clears the encoding, which leaves a
// declaration with the version but no encoding.
void XmlDocument::setEncoding(const QString& encoding)
{
    if (!m_data)
        return;
    xmlDocPtr doc = m_data->tree->doc;
    if (doc->encoding)
        xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = encoding.isEmpty() ? nullptr : xmlStrdup(BAD_CAST encoding.toUtf8().constData());
    m_data->tree->hasDeclaration = true;
}

XmlNode XmlDocument::documentElement() const
{
    return m_data ? wrap(xmlDocGetRootElement(m_data->tree->doc)) : XmlNode();
}

// Anything but an element is ignored. An existing root goes through replaceChild(), which takes it
// out before the new one is inserted.
void XmlDocument::setDocumentElement(const XmlNode& element)
{
    if (!m_data || element.nodeType() != XmlNodeType::Element)
        return;
    XmlNode root = documentElement();
    if (root.isNull())
        node().appendChild(element);
    else
        node().replaceChild(element, root);
}

XmlNode XmlDocument::node() const
{
    // A libxml2 document begins with the same fields as a node, which is what makes this cast
    // work.
    return m_data ? wrap(reinterpret_cast<xmlNodePtr>(m_data->tree->doc)) : XmlNode();
}

// The name is stored whole: "p:item" becomes an element of that literal name without a namespace.
// createElementNS() splits the prefix off.
XmlNode XmlDocument::createElement(const QString& name) const
{
    if (!m_data || name.isEmpty())
        return XmlNode();
    return wrap(xmlNewDocNode(m_data->tree->doc, nullptr, BAD_CAST name.toUtf8().constData(), nullptr));
}

XmlNode XmlDocument::createElementNS(const QString& namespaceUri, const QString& qualifiedName) const
{
    if (!m_data || qualifiedName.isEmpty())
        return XmlNode();
    if (namespaceUri.isEmpty())
        return createElement(qualifiedName);
    // For "p:item" the colon is at 1, giving prefix "p" and local name "item". Without a colon
    // indexOf() gives -1, so mid(0) takes the whole name.
    const qsizetype colon = qualifiedName.indexOf(u':');
    const QByteArray prefix = colon > 0 ? qualifiedName.left(colon).toUtf8() : QByteArray();
    const QByteArray local = qualifiedName.mid(colon + 1).toUtf8();
    xmlNodePtr element = xmlNewDocNode(m_data->tree->doc, nullptr, BAD_CAST local.constData(), nullptr);
    // Declared on the element itself, so it does not depend on where the element is inserted. A
    // null prefix makes this the default namespace.
    xmlNsPtr ns = xmlNewNs(element, BAD_CAST namespaceUri.toUtf8().constData(),
                           prefix.isEmpty() ? nullptr : BAD_CAST prefix.constData());
    xmlSetNs(element, ns);
    return wrap(element);
}

// The text is stored as it is, without parsing entities. Escaping happens when the tree is
// written.
XmlNode XmlDocument::createTextNode(const QString& text) const
{
    if (!m_data)
        return XmlNode();
    const QByteArray value = text.toUtf8();
    return wrap(xmlNewDocTextLen(m_data->tree->doc, BAD_CAST value.constData(), int(value.size())));
}

XmlNode XmlDocument::createCDATASection(const QString& text) const
{
    if (!m_data)
        return XmlNode();
    const QByteArray value = text.toUtf8();
    return wrap(xmlNewCDataBlock(m_data->tree->doc, BAD_CAST value.constData(), int(value.size())));
}

XmlNode XmlDocument::createComment(const QString& text) const
{
    return m_data ? wrap(xmlNewDocComment(m_data->tree->doc, BAD_CAST text.toUtf8().constData())) : XmlNode();
}

XmlNode XmlDocument::createProcessingInstruction(const QString& target, const QString& data) const
{
    if (!m_data || target.isEmpty())
        return XmlNode();
    return wrap(xmlNewDocPI(m_data->tree->doc, BAD_CAST target.toUtf8().constData(),
                            BAD_CAST data.toUtf8().constData()));
}

// The attribute starts with an empty value and no element. setAttributeNode() links it to one.
XmlNode XmlDocument::createAttribute(const QString& name) const
{
    if (!m_data || name.isEmpty())
        return XmlNode();
    return wrap(reinterpret_cast<xmlNodePtr>(
        xmlNewDocProp(m_data->tree->doc, BAD_CAST name.toUtf8().constData(), BAD_CAST "")));
}

XmlNode XmlDocument::appendChild(const XmlNode& newChild)
{
    return node().appendChild(newChild);
}

XmlNode XmlDocument::removeChild(const XmlNode& oldChild)
{
    return node().removeChild(oldChild);
}

XmlNodeList XmlDocument::childNodes() const
{
    return node().childNodes();
}

XmlNode XmlDocument::selectSingleNode(const QString& xpath, XPathError* error) const
{
    return node().selectSingleNode(xpath, error);
}

XmlNodeList XmlDocument::selectNodes(const QString& xpath, XPathError* error) const
{
    return node().selectNodes(xpath, error);
}

XmlNodeList XmlDocument::selectNodes(const QString& xpath, const QVariantMap& variables, XPathError* error) const
{
    return node().selectNodes(xpath, variables, error);
}

XmlNodeList XmlDocument::elementsById(const QString& id, const QString& elementName) const
{
    XmlNodeList result;
    if (!m_data)
        return result;
    // An id may occur more than once. Up to 4 hits fit in the array without a heap allocation, and
    // more still work.
    QVarLengthArray<xmlNodePtr, 4> found = indexedElements(m_data->tree->doc, id, elementName);
    sortInDocumentOrder(found);
    for (xmlNodePtr element : found)
        result.append(wrap(element));
    return result;
}

XmlNode XmlDocument::elementById(const QString& id, const QString& elementName) const
{
    if (!m_data)
        return XmlNode();
    QVarLengthArray<xmlNodePtr, 4> found = indexedElements(m_data->tree->doc, id, elementName);
    // Sorting comes before the first hit is taken, so that a duplicated id gives the element that
    // stands earliest in the document.
    sortInDocumentOrder(found);
    return found.isEmpty() ? XmlNode() : wrap(found.first());
}

} // namespace platform::xml
