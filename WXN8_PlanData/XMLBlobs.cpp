/*
 * Gives access to the blob section inside an item's XML element. Init must come first, since it
 * binds the section that the removal methods work on. Each of those marks the section dirty before
 * it changes anything.
 */
#include "WXN8_PlanData/XMLBlobs.h"

#include "WXN8_PlanData/Helper.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

// The folder from Helper is a starting value that setTempPath can replace.
XMLBlobs::XMLBlobs() : m_tempPath(Helper::GetTempFolder()) {}

void XMLBlobs::Init(IData* oData,
                    const platform::xml::XmlNode& oXMLDocumentElement,
                    qint32 PlanType,
                    const QString& source)
{
    // A caller may name another place for the section; an empty source selects the "blobs" child
    // of the element. The section and item names stay the same either way.
    const QString query = source.isEmpty() ? u"./blobs"_s : source;
    bindSection(oData, oXMLDocumentElement, PlanType, query, u"blobs"_s, u"blobitem"_s);
}

QVariant
XMLBlobs::Add(const QVariant& /*Key*/, NodeTypeEnum /*GroupID*/, QVariant& /*MiscID*/, const QVariant& /*Blob*/)
{
    return QVariant();
}

std::shared_ptr<BlobItem> XMLBlobs::Item(const QVariant& /*vntIndexKey*/)
{
    return nullptr;
}

std::shared_ptr<BlobItem> XMLBlobs::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

std::shared_ptr<BlobItem> XMLBlobs::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLBlobs::Count()
{
    // Counts the entries of m_items, not the nodes of the section.
    return m_items.Count();
}

void XMLBlobs::Save(const std::shared_ptr<BlobItem>& /*Item*/) {}

void XMLBlobs::Remove(const QVariant& Key)
{
    // Set before the removal, so the section counts as changed even if the key matches nothing.
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLBlobs::RemoveAllData()
{
    markDirty();
    removeAllChildren();
}

void XMLBlobs::RemoveByMiscID(const QVariant& Key)
{
    markDirty();
    platform::xml::XmlNode section = container();
    // Walks from the last child to the first and removes every match, since several blobs may
    // share one miscid.
    for (platform::xml::XmlNode child = section.lastChild(); !child.isNull();) {
        // Fetched before the removal, because a node taken out of its parent no longer has
        // siblings to step to.
        platform::xml::XmlNode previous = child.previousSibling();
        // Compared as text, so a numeric key 12 matches a miscid of "12" but not "012".
        if (child.isElement() && child.selectSingleNode(u"./miscid"_s).text() == Key.toString())
            section.removeChild(child);
        child = previous;
    }
}

QVariant XMLBlobs::NewEnum()
{
    return QVariant();
}

QString XMLBlobs::Serialize(qint32 /*SerializeOptions*/,
                            qint16 Level,
                            const QString& /*RootTagName*/,
                            NodeTypeEnum /*NodeType*/,
                            const QVariant& /*MiscID*/)
{
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLBlobs::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

std::shared_ptr<com::KeyedCollection<std::shared_ptr<BlobItem>>> XMLBlobs::GetAllBlobs(NodeTypeEnum /*NodeType*/,
                                                                                       const QVariant& /*MiscID*/)
{
    return nullptr;
}

QVariant XMLBlobs::SaveBlobs(QVariant& /*RHS*/)
{
    return QVariant();
}

QString XMLBlobs::TempPath() const
{
    return m_tempPath;
}

void XMLBlobs::setTempPath(const QString& value)
{
    // Makes the path end in a separator so that a file name can be appended directly: "work"
    // becomes "work/", while "work/" and "work\" are kept as given.
    m_tempPath =
        (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\'))) ? value : value + QLatin1Char('/');
}

} // namespace WXN8_PlanData
