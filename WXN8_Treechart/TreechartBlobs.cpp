/*
 * Manages the blobitem children of one node's blobs element, with no separate list of its own.
 * BindToNode has to come first, because an unbound collection reports zero pictures and saves
 * nothing. Reading a picture goes through setCurrentItem, which connects the item to writeFile, so
 * that its Deserialize also puts the picture into the temp folder. Writing goes the other way:
 * Save turns the item into text, parses it and puts the element into the blobs element.
 */
#include "WXN8_Treechart/TreechartBlobs.h"

#include "WXN8_Treechart/TreechartBlobitem.h"
#include "WXN8_Treechart/TreechartHelper.h"
#include "common/XmlElementOf.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_Treechart {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

XmlNode parsedElement(const QString& text)
{
    // Parsed in a document of its own; the callers then put the element into the bound blobs
    // element.
    XmlDocument document;
    if (!document.loadXML(text))
        return {};
    return document.documentElement();
}

} // namespace

TreechartBlobs::TreechartBlobs(QObject* parent) : QObject(parent), m_tempPath(TreechartHelper::GetTempFolder()) {}

TreechartBlobs::~TreechartBlobs() = default;

QVariant TreechartBlobs::Execute(const QString& Action, const QVariant& Args)
{
    if (Action.compare(QLatin1String("UseInitNewItem"), Qt::CaseInsensitive) == 0)
        m_useInitNewItem = Args.toBool();
    return {};
}

std::shared_ptr<TreechartBlobitem> TreechartBlobs::Add(const QString& Key, const QString& Blob)
{
    // AddNew already places an element with this id, so the Save below replaces it rather than
    // adding a second one.
    auto item = AddNew(Key);
    item->setValue(Blob);
    const qsizetype dot = Blob.lastIndexOf(QLatin1Char('.'));
    // The part after the last dot is taken: pics/logo.png gives png. A text without a dot is used
    // whole as the extension.
    item->setExtension(dot < 0 ? Blob : Blob.mid(dot + 1));
    Save(item);
    return item;
}

qint32 TreechartBlobs::Count() const
{
    return m_blobs.isNull() ? 0 : m_blobs.childCount();
}

bool TreechartBlobs::Deserialize(const QVariant& SerialData)
{
    m_useInitNewItem = false;
    const XmlNode element = common::GetXMLElement(SerialData);
    if (!element.isNull()) {
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement() || child.nodeName() != QLatin1String("blobitem"))
                continue;
            // Made current before it is read, because the signal that writes the picture file is
            // raised inside Deserialize.
            setCurrentItem(std::make_shared<TreechartBlobitem>());
            m_currItem->Deserialize(QVariant::fromValue(child));
            Save(m_currItem);
        }
    }
    // The option ends up on, whatever Execute had set before the call.
    m_useInitNewItem = true;
    return false;
}

QList<std::shared_ptr<TreechartBlobitem>> TreechartBlobs::GetAllBlobs() const
{
    QList<std::shared_ptr<TreechartBlobitem>> items;
    if (m_blobs.isNull())
        return items;
    for (XmlNode child = m_blobs.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // These items are not connected to writeFile, so listing the pictures writes no files and
        // leaves the current item alone.
        auto item = std::make_shared<TreechartBlobitem>();
        item->Deserialize(QVariant::fromValue(child));
        items.append(item);
    }
    return items;
}

std::shared_ptr<TreechartBlobitem> TreechartBlobs::Item(const QString& vntIndexKey)
{
    const XmlNode element = findBlob(vntIndexKey);
    return element.isNull() ? nullptr : readItem(element);
}

std::shared_ptr<TreechartBlobitem> TreechartBlobs::ItemByIndex(qint32 Index)
{
    if (Index < 1 || Index > Count())
        return nullptr;
    // Positions count from 1 and child elements from 0, so Index 1 reads child 0.
    return readItem(m_blobs.childAt(Index - 1));
}

void TreechartBlobs::Remove(const QString& Key)
{
    const XmlNode element = findBlob(Key);
    // Takes out the element; a file already written to the temp folder stays there.
    if (!element.isNull())
        m_blobs.removeChild(element);
}

void TreechartBlobs::RemoveAllData()
{
    while (!m_blobs.isNull() && m_blobs.hasChildNodes())
        m_blobs.removeChild(m_blobs.firstChild());
}

void TreechartBlobs::Save(const std::shared_ptr<TreechartBlobitem>& BlobItem)
{
    if (!BlobItem || m_blobs.isNull())
        return;
    // BlobItem may refer to m_currItem itself, as it does when called from Deserialize;
    // setCurrentItem takes its own copy of the pointer, so the item stays alive.
    setCurrentItem(BlobItem);
    // For an item whose value is a path, the file is read here, so the element stores the bytes
    // and not the path.
    const XmlNode element = parsedElement(BlobItem->Serialize(1, QStringLiteral("blobitem")));
    if (element.isNull())
        return;
    const XmlNode existing = findBlob(BlobItem->ID().toString());
    if (existing.isNull())
        m_blobs.appendChild(element);
    else
        m_blobs.replaceChild(element, existing);
}

QString TreechartBlobs::Serialize(qint16, const QString&) const
{
    return m_blobs.isNull() ? QString() : m_blobs.xml();
}

void TreechartBlobs::setTempPath(const QString& path)
{
    // writeFile joins folder and name directly, so the path must end in a separator: pics gets a
    // backslash added, pics/ stays as it is.
    m_tempPath = path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('\\');
}

std::shared_ptr<TreechartBlobitem> TreechartBlobs::AddNew(const QString& Key)
{
    if (!Key.isEmpty()) {
        // A key already present returns the stored picture, which also writes its file and makes
        // it the current item.
        if (auto existing = Item(Key))
            return existing;
    }
    auto item = std::make_shared<TreechartBlobitem>();
    item->setID(Key.isEmpty() ? TreechartHelper::NewItemID() : Key);
    setCurrentItem(item);
    // The still empty picture is placed at once, so it is counted before its first Save.
    const XmlNode element = parsedElement(item->Serialize(1, QStringLiteral("blobitem")));
    if (!element.isNull() && !m_blobs.isNull())
        m_blobs.appendChild(element);
    return item;
}

void TreechartBlobs::BindToNode(const XmlNode& node)
{
    // Cleared first, so binding to a null node leaves the collection unbound instead of attached
    // to the previous node.
    m_blobs = {};
    if (node.isNull())
        return;
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == QLatin1String("blobs")) {
            m_blobs = child;
            break;
        }
    }
    // Binding alone therefore changes the node: one without pictures gains an empty blobs element,
    // created by the node's own document.
    if (m_blobs.isNull()) {
        XmlNode blobs = node.ownerDocument().createElement(QStringLiteral("blobs"));
        m_blobs = XmlNode(node).appendChild(blobs);
    }
    // Replacing the current item also disconnects the one from the earlier binding.
    setCurrentItem(std::make_shared<TreechartBlobitem>());
}

XmlNode TreechartBlobs::findBlob(const QString& id) const
{
    if (m_blobs.isNull() || id.isEmpty())
        return {};
    return m_blobs.findChildById(id, QStringLiteral("blobitem"));
}

std::shared_ptr<TreechartBlobitem> TreechartBlobs::readItem(const XmlNode& element)
{
    if (element.isNull())
        return nullptr;
    setCurrentItem(std::make_shared<TreechartBlobitem>());
    m_currItem->Deserialize(QVariant::fromValue(element));
    return m_currItem;
}

void TreechartBlobs::setCurrentItem(std::shared_ptr<TreechartBlobitem> item)
{
    // Disconnecting first keeps one item connected at a time, and setting the same item again does
    // not make it write its file twice.
    if (m_currItem)
        disconnect(m_currItem.get(), nullptr, this, nullptr);
    m_currItem = std::move(item);
    if (m_currItem)
        connect(m_currItem.get(), &TreechartBlobitem::ByteArrayToFile, this, &TreechartBlobs::writeFile);
}

void TreechartBlobs::writeFile(const QByteArray& bytes, const QString& newFileName) const
{
    if (m_tempPath.isEmpty())
        return;
    // Split at the last dot into id and extension, which pictureFileName turns into the file name;
    // an empty result means nothing is written.
    const qsizetype dot = newFileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString name = TreechartHelper::pictureFileName(newFileName.left(dot), newFileName.mid(dot + 1));
    if (name.isEmpty())
        return;
    // A folder kept with a trailing backslash is still a folder here.
    QString folder = m_tempPath;
    if (folder.endsWith(QLatin1Char('\\')))
        folder.back() = QLatin1Char('/');
    TreechartHelper::WriteFileBytes(folder + name, bytes);
}

} // namespace WXN8_Treechart
