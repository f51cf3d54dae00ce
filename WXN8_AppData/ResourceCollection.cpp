/*
 * Reads items from one XML resource file, plain or packed, and writes a new file from elements
 * gathered in memory. ItemPicture builds on ItemFile, that on ItemValue and that on Item, which
 * treats a key without a dot as XPath and one with a dot as a streamed search. For that search the
 * object is its own SAX handler, and the callbacks share its depth, path and capture fields, so
 * two searches cannot overlap. Writing takes InitStream, AddToStream and FlushStream, in that
 * order.
 */
#include "WXN8_AppData/ResourceCollection.h"

#include "WXN8_AppData/Compression.h"
#include "WXN8_AppData/TempName.h"

#include "common/FileAPI.h"

#include "platform/com/ComError.h"
#include "platform/xml/SaxReader.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_AppData {

namespace {

// The XML parser's number for an expression it cannot use.
constexpr qint32 kXPathError = qint32(0x80004005u);

bool isNamespaceDeclaration(const QString& qName)
{
    return qName == u"xmlns"_s || qName.startsWith(u"xmlns:"_s);
}

// Accepts 1 to 128 ASCII letters, digits, dots, underscores and hyphens. Separators, "." and ".."
// fail, so an accepted name stays directly inside the folder it is joined to.
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > 128 || name == u"."_s || name == u".."_s)
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'.' || u == u'_' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

// Puts the low byte first whatever the machine's own order, without a byte order mark: U+20AC
// becomes AC 20.
QByteArray utf16LittleEndian(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

ResourceCollection::ResourceCollection(QObject* parent)
    : QObject(parent)
{
}

ResourceCollection::~ResourceCollection()
{
    if (m_generatedName && !m_filename.isEmpty())
        QFile::remove(m_filename);
}

QString ResourceCollection::TempFolder() const
{
    return m_tempFolder;
}

void ResourceCollection::setTempFolder(const QString& folder)
{
    m_tempFolder = folder;
}

// The first call on an unnamed collection makes up a name and marks it as owned, which lets the
// destructor and setFilename delete that file.
QString ResourceCollection::Filename()
{
    if (m_filename.isEmpty()) {
        m_generatedName = true;
        m_filename = newTempName();
    }
    return m_filename;
}

void ResourceCollection::setFilename(const QString& NewFilename)
{
    // Only a name made up here is ever deleted; one that was never written is simply dropped.
    if (m_generatedName) {
        QFile::remove(m_filename);
        m_generatedName = false;
    }
    m_filename = NewFilename;
}

// Reads the file again on each call. A failed load is not reported here; Item notices it by the
// missing root element.
XmlDocument ResourceCollection::DomDocument() const
{
    XmlDocument document;
    if (isCompressed())
        document.loadBytes(uncompressToBytes(), m_filename);
    else
        document.load(m_filename);
    return document;
}

void ResourceCollection::InitStream()
{
    XmlDocument document;
    document.appendChild(document.createElement(u"collection"_s));
    m_stream = document;
}

void ResourceCollection::AddToStream(const XmlNode& Element)
{
    if (!m_stream)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_stream->documentElement().appendChild(Element);
}

void ResourceCollection::FlushStream()
{
    if (!m_stream)
        com::raise(com::ComError::ObjectVariableNotSet);
    const QString target = Filename();
    // Comparing file infos rather than strings also catches another spelling of the same path,
    // such as a relative one.
    if (!m_protectedFile.isEmpty() && QFileInfo(target) == QFileInfo(m_protectedFile))
        com::raise(com::ComError::PermissionDenied);
    QString message;
    if (!m_stream->save(target, &message))
        com::raise(com::ComError::PermissionDenied, u"WXN8_AppData.ResourceCollection"_s, message);
    // Reached only after a successful save, so a failed one keeps the elements for another try.
    // From here AddToStream raises until InitStream runs again.
    m_stream.reset();
}

// Both routes return a null node when nothing matches, but they fail differently: XPath raises on
// a missing root, a bad expression or a match that is not an element, while the streamed search
// also returns null for a broken file.
XmlNode ResourceCollection::Item(const QString& key)
{
    if (key.contains(u'.'))
        return streamedItem(key);
    const XmlDocument document = DomDocument();
    const XmlNode root = document.documentElement();
    if (root.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    platform::xml::XPathError error;
    const XmlNode node = root.selectSingleNode(key, &error);
    if (error.isError())
        com::raise(kXPathError, u"WXN8_AppData.ResourceCollection"_s, error.reason() + u": "_s + key);
    if (!node.isNull() && !node.isElement())
        com::raise(com::ComError::TypeMismatch);
    return node;
}

// A file already at the path is returned as it is, without reading the resource, so a changed
// resource does not refresh it. Otherwise binary values are written unchanged and text as UTF-16;
// other types raise TypeMismatch.
QString ResourceCollection::ItemFile(const QString& key, const QString& Filename)
{
    QString path = Filename;
    if (path.isEmpty()) {
        if (m_tempFolder.isEmpty())
            com::raise(com::ComError::PathNotFound);
        path = QDir(m_tempFolder).filePath(safeFileName(key));
    }
    if (!QFileInfo::exists(path)) {
        const QVariant value = ItemValue(key);
        QByteArray bytes;
        if (value.typeId() == QMetaType::QByteArray)
            bytes = value.toByteArray();
        else if (value.typeId() == QMetaType::QString)
            bytes = utf16LittleEndian(value.toString());
        else
            com::raise(com::ComError::TypeMismatch);
        common::FileAPI::ByteArray2File(path, bytes, false);
    }
    return path;
}

QImage ResourceCollection::ItemPicture(const QString& key)
{
    const QString path = ItemFile(key);
    QImage picture(path);
    if (picture.isNull())
        com::raise(481); // Invalid picture
    // The image is already in memory. ItemFile gives this same path for the key, so a path
    // obtained from it earlier has no file after this.
    QFile::remove(path);
    return picture;
}

QVariant ResourceCollection::ItemValue(const QString& key)
{
    const XmlNode element = Item(key);
    if (element.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    return element.nodeTypedValue();
}

QByteArray ResourceCollection::File2ByteArray(const QString& Filename)
{
    return common::FileAPI::File2ByteArray(Filename);
}

void ResourceCollection::setProtectedFile(const QString& path)
{
    m_protectedFile = path;
}

QString ResourceCollection::safeFileName(const QString& key)
{
    if (isPlainName(key))
        return key;
    // Anything else becomes letters, digits and "_", plus a digest so that two keys never share a file.
    QString safe;
    for (QChar c : key.left(64))
        safe += isPlainName(QString(c)) && c != u'.' ? c : QChar(u'_');
    // The digest covers the whole key, so it also tells apart keys that differ only after
    // character 64. "a/b" gives "a_b-" and 12 hex digits.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return safe + u'-' + QString::fromLatin1(digest);
}

bool ResourceCollection::isCompressed() const
{
    // Case matters: "a.xmlc" is unpacked, "a.XMLC" is read as plain XML.
    return m_filename.right(4) == u"xmlc"_s;
}

QByteArray ResourceCollection::uncompressToBytes() const
{
    return Compression::unpack(common::FileAPI::File2ByteArray(m_filename));
}

// Parses until the element whose path equals the key has ended, so the first match in document
// order wins. m_matchedLevel starts at 1 because the root, at depth 0, is not part of the path.
XmlNode ResourceCollection::streamedItem(const QString& key)
{
    m_searchKey = key;
    m_capturing = false;
    m_depth = 0;
    m_matchedLevel = 1;
    m_path = std::make_unique<pathStack>();
    m_declarations.clear();
    XmlNode result;
    try {
        platform::xml::SaxReader reader;
        reader.setContentHandler(this);
        if (isCompressed())
            reader.parseBytes(uncompressToBytes(), m_filename);
        else
            reader.parseFile(m_filename);
        // Taken only after the parse has returned, so an error in mid-capture leaves the result
        // null rather than partial.
        if (m_writer)
            result = m_writer->output().documentElement();
    } catch (const com::ComError& error) {
        // The streamed search reports no error: a broken or missing file finds nothing.
        qInfo().noquote() << u"Streamed search for %1 in %2 went on after error %3: %4"_s.arg(
            key, m_filename, QString::number(error.number()), error.description());
    }
    m_searchKey.clear();
    m_declarations.clear();
    m_path.reset();
    m_writer.reset();
    m_capturing = false;
    return result;
}

bool ResourceCollection::startElement(const QString& namespaceUri,
                                      const QString& localName,
                                      const QString& qName,
                                      const platform::xml::SaxAttributes& attributes)
{
    // m_depth counts the open ancestors; m_matchedLevel is the deepest level still compared. When
    // an element at depth 1 matches the start of the key, the level rises to 2 and its children
    // are compared; on a mismatch it is 1 and they are skipped.
    if (m_depth > 0 && m_matchedLevel >= m_depth) {
        const QString id = attributes.value(u"id"_s);
        m_path->AddPath(qName, id);
        const QString path = m_path->Path();
        if (m_searchKey.startsWith(path)) {
            if (m_searchKey == path) {
                m_capturing = true;
                m_writer = std::make_unique<platform::xml::SaxDomWriter>();
                m_writer->startDocument();
                // Holding the level here keeps the copied element's descendants out of the
                // comparison and lets endElement recognise its end tag.
                m_matchedLevel = m_depth;
            } else {
                m_matchedLevel = qint16(m_depth + 1);
            }
        } else {
            m_matchedLevel = m_depth;
        }
    }
    if (m_capturing) {
        if (m_matchedLevel == m_depth && !m_declarations.isEmpty()) {
            // The copy stands alone: it takes the declarations in scope that it does not make itself.
            platform::xml::SaxAttributes copied = attributes;
            QStringList declared;
            for (int i = 0; i < attributes.length(); ++i)
                declared << attributes.qName(i);
            // Innermost ancestor first, so a prefix redeclared nearer to the element hides the
            // outer declaration.
            for (qsizetype level = m_declarations.size() - 1; level >= 0; --level) {
                for (const auto& declaration : m_declarations.at(level)) {
                    if (declared.contains(declaration.qName))
                        continue;
                    declared << declaration.qName;
                    copied.append(declaration);
                }
            }
            m_writer->startElement(namespaceUri, localName, qName, copied);
        } else {
            m_writer->startElement(namespaceUri, localName, qName, attributes);
        }
    }
    QList<platform::xml::SaxAttributes::Attribute> declarations;
    for (int i = 0; i < attributes.length(); ++i) {
        if (isNamespaceDeclaration(attributes.qName(i)))
            declarations.append({attributes.uri(i), attributes.localName(i), attributes.qName(i), attributes.value(i)});
    }
    // Added even when empty, to keep one entry per open element, and after the copy above, which
    // must see the ancestors' declarations only.
    m_declarations.append(declarations);
    ++m_depth;
    return true;
}

bool ResourceCollection::endElement(const QString& namespaceUri, const QString& localName, const QString& qName)
{
    if (m_capturing) {
        m_writer->endElement(namespaceUri, localName, qName);
        // m_depth still counts the element being closed. One matched at depth 1 closes at 2, so 1
        // + 1 == 2 marks its end, while its child closes at 3. Returning false stops the reader.
        if (m_matchedLevel + 1 == m_depth) {
            m_writer->endDocument();
            return false;
        }
    }
    --m_depth;
    if (!m_declarations.isEmpty())
        m_declarations.removeLast();
    // Mirrors the test in startElement, with m_depth back at the closed element's own depth: an
    // element skipped there leaves the path alone here.
    if (m_matchedLevel >= m_depth)
        m_path->RemovePath();
    return true;
}

bool ResourceCollection::characters(const QString& text)
{
    if (m_capturing)
        m_writer->characters(text);
    return true;
}

} // namespace WXN8_AppData
