/*
 * Stores the plan's blobs as `blobitem` elements in a `blobs` section and writes their bytes out
 * as picture files. Init binds the section and has to come before items are used. Single items
 * pass through m_items, and setCurrent makes the result the current blob, whose ByteArrayToFile
 * signal is connected to writeFile. Deserialize, GetAllBlobs and RemoveByMiscID work on the
 * section's elements directly and leave the current blob alone.
 */
#include "WXN8_PlanData/store/XMLBlobs.h"

#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"
#include "platform/com/Variant.h"

#include <QtCore/QDebug>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

XMLBlobs::XMLBlobs()
{
    // When m_items needs an object, newItem supplies a new BlobItem that is already the current
    // one, so its file signal is connected before m_items fills it.
    answerNewObjects([this] { return newItem(); });
}

XMLBlobs::~XMLBlobs()
{
    // The blob is shared and may outlive this object, while the connected lambda holds `this`;
    // without the disconnect a later signal could call into a destroyed object.
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem.reset();
}

void XMLBlobs::Init(IData* oData,
                    const platform::xml::XmlNode& oXMLDocumentElement,
                    qint32 PlanType,
                    const QString& source)
{
    // A folder given through setPictureFolder before this call is kept; the store's folder is
    // taken only when there is none.
    if (!m_pictureFolder) {
        if (auto* store = dynamic_cast<XMLData*>(oData))
            m_pictureFolder = store->pictureFolder();
    }
    const QString query = source.isEmpty() ? u"./blobs"_s : source;
    bindSection(oData, oXMLDocumentElement, PlanType, query, u"blobs"_s, u"blobitem"_s);
    startItems();
}

std::shared_ptr<IXMLObjectLoad> XMLBlobs::newItem()
{
    return setCurrent(std::make_shared<BlobItem>());
}

// Makes the item current and moves the file signal over to it. Null, or an object that is not a
// BlobItem, leaves no current blob and returns null.
std::shared_ptr<BlobItem> XMLBlobs::setCurrent(const std::shared_ptr<IXMLObjectLoad>& item)
{
    auto blob = std::dynamic_pointer_cast<BlobItem>(item);
    // Returning early for the same blob avoids a second connection, which would write each of its
    // files twice.
    if (blob == m_currItem)
        return blob;
    // The previous blob may still be held by a caller; disconnecting it means that only the
    // current blob writes files through this object.
    if (m_currItem)
        QObject::disconnect(m_currItem.get(), nullptr, &m_items, nullptr);
    m_currItem = blob;
    if (m_currItem) {
        QObject::connect(m_currItem.get(),
                         &BlobItem::ByteArrayToFile,
                         &m_items,
                         [this](const QVariant& bytes, const QString& name) { writeFile(bytes, name); });
    }
    return blob;
}

void XMLBlobs::writeFile(const QVariant& bytes, const QString& fileName)
{
    // Called from a signal: nothing may escape. A refused or failed file is kept as the last error.
    try {
        // The last dot separates the id from the extension: "a.b.png" gives "a.b" and "png", while
        // "abc" gives "abc" and an empty extension.
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString id = dot < 0 ? fileName : fileName.left(dot);
        const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);
        // A chart's saved format is read from the item's bytes; it gets no file among the pictures.
        if (extension.compare(BlobItem::chartFormatExtension(), Qt::CaseInsensitive) == 0) {
            // Both are cleared so that a path or error from an earlier file is not taken for the
            // result of this one.
            m_lastFilePath.clear();
            m_lastFileError.clear();
            return;
        }
        // Raw bytes are written as they are; a value of another type is written as its text in
        // UTF-8.
        const QByteArray data =
            bytes.metaType() == QMetaType::fromType<QByteArray>() ? bytes.toByteArray() : bytes.toString().toUtf8();
        // A path set by setTempPath goes before the picture folder. Without either, an unattached
        // folder is created and kept in m_pictureFolder, so later files go through the same one.
        if (!m_tempPath.isEmpty()) {
            m_lastFilePath = PlanPictureFolder::writePictureIn(m_tempPath, id, extension, data);
        } else {
            if (!m_pictureFolder)
                m_pictureFolder = PlanPictureFolder::unattached();
            m_lastFilePath = m_pictureFolder->writePicture(id, extension, data);
        }
        m_lastFileError.clear();
    } catch (const com::ComError& error) {
        // After a failure the error is set and the path empty; after a written file it is the
        // other way round.
        m_lastFileError = error.description();
        m_lastFilePath.clear();
        qWarning().noquote() << m_lastFileError;
    }
}

QVariant XMLBlobs::Add(const QVariant& Key, NodeTypeEnum GroupID, QVariant& MiscID, const QVariant& Blob)
{
    markDirty();
    setCurrent(m_items.AddNew(Key, 0));
    if (!m_currItem)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_currItem->setValue(Blob);
    m_currItem->setMiscId(MiscID);
    m_currItem->setGroupId(qint16(GroupID));
    // The extension is taken from the blob's text: "logo.png" gives "png", and text without a dot,
    // such as "png", is used whole. Byte arrays are not searched and get an empty extension.
    const QString text = Blob.metaType() == QMetaType::fromType<QByteArray>() ? QString() : com::CStr(Blob);
    const qsizetype dot = text.lastIndexOf(u'.');
    m_currItem->setExtension(dot < 0 ? text : text.mid(dot + 1));
    // Save receives a reference and passes it to setCurrent, which may reassign m_currItem; a
    // separate pointer keeps the item apart from that member.
    const std::shared_ptr<BlobItem> item = m_currItem;
    Save(item);
    // Wrapped as a shared pointer to QObject, the exact type a caller must ask the QVariant for.
    return QVariant::fromValue(std::static_pointer_cast<QObject>(item));
}

std::shared_ptr<BlobItem> XMLBlobs::Item(const QVariant& vntIndexKey)
{
    // The blob found becomes the current one; a miss clears the current blob. The other two
    // lookups do the same.
    return setCurrent(m_items.Item(vntIndexKey));
}

std::shared_ptr<BlobItem> XMLBlobs::ItemByIndex(qint32 Index)
{
    return setCurrent(m_items.ItemByIndex(Index));
}

std::shared_ptr<BlobItem> XMLBlobs::ItemByPropertyValue(const QString& prop, const QString& propvalue)
{
    return setCurrent(m_items.ItemByPropertyValue(prop, propvalue));
}

qint32 XMLBlobs::Count()
{
    return m_items.Count();
}

void XMLBlobs::Save(const std::shared_ptr<BlobItem>& Item)
{
    markDirty();
    // This comes before the null test, so saving null also clears the current blob before it
    // raises.
    setCurrent(Item);
    if (!Item)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_items.Save(Item->ID(), Item);
}

void XMLBlobs::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLBlobs::RemoveAllData()
{
    markDirty();
    // Each blob fetched through ItemByIndex becomes the current one in turn.
    removeItemsFromLast([this](qint32 n) { return ItemByIndex(n); });
}

void XMLBlobs::RemoveByMiscID(const QVariant& Key)
{
    const QString wanted = Key.toString();
    platform::xml::XmlNode section = container();
    for (platform::xml::XmlNode child = section.lastChild(); !child.isNull();) {
        // The neighbour is fetched before the removal, since a removed node no longer leads to its
        // former siblings.
        platform::xml::XmlNode previous = child.previousSibling();
        if (child.isElement() && child.nodeName() == u"blobitem"_s) {
            const XmlNode misc = child.selectSingleNode(u"./miscid"_s);
            // A blob without a `miscid` element is kept, even when the key is empty; an empty key
            // matches only an element that is present and empty.
            if (!misc.isNull() && misc.text() == wanted)
                section.removeChild(child);
        }
        child = previous;
    }
}

QVariant XMLBlobs::NewEnum()
{
    return QVariant();
}

QString XMLBlobs::Serialize(qint32 SerializeOptions,
                            qint16 Level,
                            const QString& /*RootTagName*/,
                            NodeTypeEnum /*NodeType*/,
                            const QVariant& /*MiscID*/)
{
    // A blob that cannot be loaded raises instead of being left out, so the text does not silently
    // lack an item. Items are written one level deeper than the section.
    return sectionText(u"blobs"_s, Level, OnItemError::Raise, false, [&](qint32 index) {
        const std::shared_ptr<BlobItem> item = ItemByIndex(index);
        if (!item)
            com::raise(com::ComError::ObjectVariableNotSet);
        return item->Serialize(SerializeOptions, qint16(Level + 1), u"blobitem"_s);
    });
}

// Merges the incoming blobs into the section by id. A stored blob with the same id is replaced in
// its place, a new one is appended, and stored blobs that the data does not mention stay.
DeserXMLStatus XMLBlobs::Deserialize(const QVariant& SerialData)
{
    m_useNewItem = false;
    try {
        XmlNode section = container();
        const XmlNode incoming = Helper::GetXMLElement(SerialData, QString());
        if (!incoming.isNull() && !section.isNull()) {
            QList<XmlNode> blobs;
            for (XmlNode child = incoming.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isElement() && child.nodeName() == u"blobitem"_s)
                    blobs.append(child);
            }
            for (const XmlNode& blob : blobs) {
                // Caught for each blob, so one that fails is logged and the rest are still merged.
                try {
                    // Matched in code: the id comes from the data and never enters an XPath expression.
                    const QString id = blob.attribute(u"id"_s);
                    XmlNode found;
                    for (XmlNode old = section.firstChild(); !old.isNull(); old = old.nextSibling()) {
                        if (old.isElement() && old.nodeName() == u"blobitem"_s && old.attribute(u"id"_s) == id) {
                            found = old;
                            break;
                        }
                    }
                    // A deep copy goes into the section, so the incoming data keeps its own
                    // elements. If an id occurs twice in the data, the later blob replaces the
                    // earlier one.
                    const XmlNode copy = blob.cloneNode(true);
                    if (found.isNull())
                        section.appendChild(copy);
                    else
                        section.replaceChild(copy, found);
                } catch (const com::ComError& error) {
                    logIgnoredError(error, u"XMLBlobs::Deserialize"_s);
                }
            }
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"XMLBlobs::Deserialize"_s);
    }
    m_useNewItem = true;
    return dxmlFailed;
}

// Returns the matching blobs in document order, as new objects apart from the current blob; their
// file signal is not connected to writeFile here. Without a section the collection is empty, not
// null.
std::shared_ptr<com::KeyedCollection<std::shared_ptr<BlobItem>>> XMLBlobs::GetAllBlobs(NodeTypeEnum NodeType,
                                                                                       const QVariant& MiscID)
{
    auto result = std::make_shared<com::KeyedCollection<std::shared_ptr<BlobItem>>>();
    const XmlNode section = container();
    if (section.isNull())
        return result;
    const QString misc = MiscID.toString();
    // An empty MiscID means every blob only together with nodePlansetting. With another node type
    // it selects blobs whose `miscid` element is present and empty; apart from this test NodeType
    // plays no part.
    const bool all = misc.isEmpty() && NodeType == nodePlansetting;
    for (XmlNode child = section.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"blobitem"_s)
            continue;
        if (!all) {
            const XmlNode node = child.selectSingleNode(u"./miscid"_s);
            if (node.isNull() || node.text() != misc)
                continue;
        }
        auto item = std::make_shared<BlobItem>();
        item->Deserialize(QVariant(child.xml()));
        result->add(item);
    }
    return result;
}

QVariant XMLBlobs::SaveBlobs(QVariant& /*RHS*/)
{
    return QVariant();
}

QString XMLBlobs::TempPath() const
{
    // The order is the same as in writeFile: the set path first, then the picture folder, then an
    // unattached one, which is not kept here because the method is const.
    if (!m_tempPath.isEmpty())
        return m_tempPath;
    const std::shared_ptr<PlanPictureFolder> folder =
        m_pictureFolder ? m_pictureFolder : PlanPictureFolder::unattached();
    return folder->path();
}

void XMLBlobs::setTempPath(const QString& value)
{
    // The stored path ends in a separator: "C:/tmp" becomes "C:/tmp/", while a path that already
    // ends in a slash or backslash is kept as given.
    m_tempPath =
        (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\'))) ? value : value + QLatin1Char('/');
}

void XMLBlobs::setPictureFolder(const std::shared_ptr<PlanPictureFolder>& folder)
{
    // Applies to the next file written, as long as no temp path is set, since that goes first.
    m_pictureFolder = folder;
}

} // namespace WXN8_PlanData
