/*
 * Holds the pictures of one text as shared items and carries them between memory, XML and
 * temporary files named by id and extension. Deserialize fills an item and writes its file in the
 * same step, so the folder must be set first; with no folder TempFileOf gives an empty path and
 * nothing is written. Serialize emits bytes held in memory as they are and reads a path only from
 * inside that folder. End takes effect once, from the owner or the destructor, and hands the file
 * paths over by signal instead of deleting them.
 */
#include "WXN8_EditText/Blobs.h"

#include "WXN8_EditText/Helpers.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QFile>

#include <exception>

namespace WXN8_EditText {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Cuts after the last dot and keeps the letter case: "a/b.PNG" gives "PNG". Without a dot the
// whole text comes back.
QString extensionOf(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.mid(dot + 1);
}

// The type of the result matters as much as its content: Serialize and writeFile look at the
// QVariant's type to tell bytes from a string.
QVariant typedValue(const platform::xml::XmlNode& element)
{
    if (element.dataType() == u"bin.base64") {
        const QByteArray base64 = element.text().toLatin1();
        return QByteArray::fromBase64(base64);
    }
    return element.text();
}

} // namespace

QString BlobItem::Serialize(qint16 Level, const QString& RootTagName, const QString& readableFolder) const
{
    QString xml = Indent(Level) + QLatin1Char('<') + RootTagName + QStringLiteral(" id=\"") + ID.toHtmlEscaped() +
                  QStringLiteral("\">");
    xml += kCrLf + Indent(Level + 1) + QStringLiteral("<extension>") + Extension.toHtmlEscaped() +
           QStringLiteral("</extension>");
    xml += kCrLf;
    QByteArray bytes;
    bool empty = false;
    // The stored type is tested, not whether a conversion exists: a QString converts to QByteArray
    // too and would yield the path's characters instead of the picture.
    if (Value.metaType() == QMetaType::fromType<QByteArray>()) {
        bytes = Value.toByteArray();
    } else if (Value.metaType() == QMetaType::fromType<QString>()) {
        const QString path = Value.toString();
        if (path.isEmpty()) {
            // Only an empty string gives the empty data element. A path outside the folder, an
            // unreadable file or zero bytes leave the element out altogether.
            empty = true;
        } else if (IsInsideFolder(path, readableFolder)) {
            // A file that cannot be read costs this item its data, not the whole list its stored
            // form.
            try {
                bytes = ReadFileBytes(path);
            } catch (const std::exception&) {
            }
        }
    }
    if (empty)
        xml += QStringLiteral("<data/>");
    else if (!bytes.isEmpty())
        xml += QStringLiteral("<data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">") +
               QString::fromLatin1(bytes.toBase64()) + QStringLiteral("</data>");
    xml += kCrLf + Indent(Level) + QStringLiteral("</") + RootTagName + QLatin1Char('>');
    return xml;
}

colBlobItems::colBlobItems(QObject* parent) : QObject(parent) {}

colBlobItems::~colBlobItems()
{
    // The QObject base is still whole here, so receivers connected to BlobTempFile get the files
    // of a list that was not ended before.
    End();
}

qsizetype colBlobItems::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i]->ID.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::shared_ptr<BlobItem> colBlobItems::Add(const QString& Key, const QVariant& Blob)
{
    // An empty key is not looked up, so each such call makes a new item with a new id.
    std::shared_ptr<BlobItem> blob = Key.isEmpty() ? nullptr : Item(Key);
    if (!blob) {
        blob = std::make_shared<BlobItem>();
        blob->ID = Key.isEmpty() ? NewItemID() : Key;
        m_items.append(blob);
    }
    blob->Value = Blob;
    // The extension is taken from the value's text, which suits a path. A caller holding bytes
    // adds the path first and sets Value afterwards, as EditText::InsertImageFile does.
    blob->Extension = extensionOf(Blob.toString());
    return blob;
}

std::shared_ptr<BlobItem> colBlobItems::Item(const QString& key) const
{
    const qsizetype index = indexOf(key);
    return index < 0 ? nullptr : m_items[index];
}

std::shared_ptr<BlobItem> colBlobItems::ItemByIndex(qint32 Index) const
{
    // Index 1 is m_items[0]; 0 and Count() + 1 both give nullptr.
    return Index >= 1 && Index <= m_items.size() ? m_items[Index - 1] : nullptr;
}

QString colBlobItems::TempFileOf(const BlobItem& blob) const
{
    // The empty result is the sign for "no file"; callers test it before they touch the disk.
    if (m_tempPath.isEmpty() || !IsPictureFileName(blob.ID, blob.Extension))
        return QString();
    return m_tempPath + blob.ID + QLatin1Char('.') + blob.Extension;
}

void colBlobItems::writeFile(const BlobItem& blob) const
{
    const QString path = TempFileOf(blob);
    if (path.isEmpty())
        return;
    // Either way a QByteArray is passed on; a string goes out as its own characters in UTF-8.
    const QVariant bytes = blob.Value.metaType() == QMetaType::fromType<QByteArray>()
                               ? blob.Value
                               : QVariant(blob.Value.toString().toUtf8());
    WriteFileBytes(path, bytes);
}

void colBlobItems::Remove(const QString& Key)
{
    const qsizetype index = indexOf(Key);
    if (index < 0)
        return;
    // The path is worked out while the item is still held, as it depends on the item's id and
    // extension. Unlike RemoveAllData, this does not look at m_useBuilder.
    const QString path = TempFileOf(*m_items[index]);
    if (!path.isEmpty())
        QFile::remove(path);
    m_items.removeAt(index);
}

void colBlobItems::RemoveAllData()
{
    if (!m_useBuilder)
        for (const auto& blob : m_items)
            if (const QString path = TempFileOf(*blob); !path.isEmpty())
                QFile::remove(path);
    m_items.clear();
}

void colBlobItems::Save(const std::shared_ptr<BlobItem>& item)
{
    if (!item)
        return;
    const qsizetype index = indexOf(item->ID);
    if (index < 0)
        return;
    m_items.removeAt(index);
    m_items.append(item);
}

// The root tag is fixed, whatever name the caller passes. Items sit one level deeper and may read
// files from m_tempPath only.
QString colBlobItems::Serialize(qint16 Level, const QString&) const
{
    QString xml = Indent(Level) + QStringLiteral("<blobs>");
    for (const auto& blob : m_items)
        xml += kCrLf + blob->Serialize(qint16(Level + 1), QStringLiteral("blobitem"), m_tempPath);
    return xml + kCrLf + Indent(Level) + QStringLiteral("</blobs>");
}

// The separator lets TempFileOf join folder and name directly. An empty value stays empty, since a
// lone "/" would turn "no folder" into the root folder.
void colBlobItems::setTempPath(const QString& value)
{
    m_tempPath = value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\')) || value.isEmpty()
                     ? value
                     : value + QLatin1Char('/');
}

// Takes two forms: extension as an attribute with the data as the element's own text, or extension
// and data as child elements. An error partway still returns true, so the item is kept with what
// was read up to then.
bool colBlobItems::ReadBlob(BlobItem& blob, const QVariant& SerialData)
{
    const platform::xml::XmlNode element = GetXMLElement(SerialData, QStringLiteral("blobitem"));
    if (element.isNull())
        return false;
    try {
        blob.ID = element.attribute(QStringLiteral("id"));
        if (element.hasAttribute(QStringLiteral("extension"))) {
            blob.Extension = element.attribute(QStringLiteral("extension"));
            blob.Value = typedValue(element);
            writeFile(blob);
        }
        for (auto child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            if (child.nodeName() == u"extension") {
                blob.Extension = child.text();
            } else if (child.nodeName() == u"data") {
                blob.Value = typedValue(child);
                // The file name needs the extension, so the extension child has to stand before
                // the data child; BlobItem::Serialize writes them in that order.
                writeFile(blob);
            }
        }
    } catch (const std::exception&) {
    }
    return true;
}

// Adds to the items already held instead of clearing them first.
void colBlobItems::Deserialize(const QVariant& SerialData)
{
    const platform::xml::XmlNode root = GetXMLElement(SerialData);
    if (root.isNull())
        return;
    for (auto child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"blobitem")
            continue;
        auto blob = std::make_shared<BlobItem>();
        if (!ReadBlob(*blob, QVariant::fromValue(child)))
            continue;
        // A blob without an id gets one of its own rather than replacing another.
        if (blob->ID.isEmpty())
            blob->ID = NewItemID();
        // For a repeated id the later element wins and moves to the end of the list.
        const qsizetype held = indexOf(blob->ID);
        if (held >= 0)
            m_items.removeAt(held);
        m_items.append(blob);
    }
}

void colBlobItems::End()
{
    if (m_ended)
        return;
    // Set before the signals go out, so a receiver that calls End again finds nothing to do.
    m_ended = true;
    if (!m_useBuilder)
        for (const auto& blob : m_items)
            if (const QString path = TempFileOf(*blob); !path.isEmpty())
                emit BlobTempFile(path, blob->ID);
    m_items.clear();
}

} // namespace WXN8_EditText
