/*
 * Holds XML elements as the children of one root element and moves a 1-based position over them.
 * Reading or changing the entries goes through load, root and drop, with save before drop when Add
 * has changed something. In memory, load, save and drop do nothing and the same document stays.
 * With StoreOnDisk on, the file is read anew for each such call and the document is released
 * afterwards.
 */
#include "WXN8_AppData/ResourceStack.h"

#include "WXN8_AppData/TempName.h"

#include "platform/com/ComError.h"

#include <QtCore/QFile>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_AppData {

ResourceStack::ResourceStack(QObject* parent)
    : QObject(parent)
{
    // The root element must exist from the start, because root() raises ObjectVariableNotSet
    // without one and even Count on a new stack would fail.
    XmlDocument document;
    document.appendChild(document.createElement(u"collection"_s));
    m_xmlDoc = document;
}

ResourceStack::~ResourceStack()
{
    // Only a file this stack named itself is removed; a caller's file is the caller's.
    if (m_storeOnDisk && m_generatedName)
        QFile::remove(m_filename);
}

std::optional<XmlDocument> ResourceStack::xmlDoc() const
{
    return m_xmlDoc;
}

void ResourceStack::setXmlDoc(std::optional<XmlDocument> document)
{
    m_xmlDoc = std::move(document);
}

qint16 ResourceStack::CurrentIndex() const
{
    return m_currentIndex;
}

void ResourceStack::setCurrentIndex(qint16 index)
{
    m_currentIndex = index;
}

QString ResourceStack::Filename()
{
    if (m_filename.isEmpty()) {
        m_generatedName = true;
        m_filename = newTempName();
    }
    return m_filename;
}

void ResourceStack::setFilename(const QString& NewFilename)
{
    // Deletes the file under the old generated name. Entries stored on disk are not copied to the
    // new name, so choose the name before switching StoreOnDisk on.
    if (m_generatedName) {
        QFile::remove(m_filename);
        m_generatedName = false;
    }
    m_filename = NewFilename;
}

XmlNode ResourceStack::Add(const XmlNode& Element)
{
    // Checked before anything changes, so an overflow leaves the entries and the position as they
    // were.
    if (m_currentIndex == 32767)
        com::raise(com::ComError::Overflow);
    load();
    XmlNode store = root();
    // With three entries and position 2, keep is 2 and only the third is removed. A negative
    // position keeps none; one past the end removes none. Going from the back keeps the remaining
    // indexes valid.
    const int keep = qMax(0, int(m_currentIndex));
    for (int n = store.childCount(); n > keep; --n)
        store.removeChild(store.childAt(n - 1));
    XmlNode added = store.appendChild(Element);
    ++m_currentIndex;
    save();
    drop();
    return added;
}

qint16 ResourceStack::Count()
{
    load();
    const int count = root().childCount();
    drop();
    if (count > 32767)
        com::raise(com::ComError::Overflow);
    return qint16(count);
}

XmlNode ResourceStack::CurrentItem()
{
    load();
    const XmlNode store = root();
    XmlNode item;
    if (m_currentIndex >= 1 && m_currentIndex <= store.childCount())
        item = store.childAt(m_currentIndex - 1);
    drop();
    return item;
}

XmlNode ResourceStack::NextItem()
{
    if (m_currentIndex == 32767)
        com::raise(com::ComError::Overflow);
    ++m_currentIndex;
    return CurrentItem();
}

XmlNode ResourceStack::PreviousItem()
{
    if (m_currentIndex == -32768)
        com::raise(com::ComError::Overflow);
    --m_currentIndex;
    return CurrentItem();
}

bool ResourceStack::StoreOnDisk() const
{
    return m_storeOnDisk;
}

void ResourceStack::setStoreOnDisk(bool NewValue)
{
    if (NewValue == m_storeOnDisk)
        return;
    if (NewValue) {
        if (!m_xmlDoc)
            com::raise(com::ComError::ObjectVariableNotSet);
        QString message;
        // Saved before the document is released and the flag is set, so a failed save leaves the
        // stack in memory with its entries.
        if (!m_xmlDoc->save(Filename(), &message))
            com::raise(com::ComError::PermissionDenied, u"WXN8_AppData.ResourceStack"_s, message);
        m_xmlDoc.reset();
    } else {
        XmlDocument document;
        document.load(Filename());
        m_xmlDoc = document;
    }
    m_storeOnDisk = NewValue;
}

void ResourceStack::load()
{
    if (!m_storeOnDisk)
        return;
    XmlDocument document;
    // A file that cannot be read leaves a document without a root, which root() then reports as an
    // error.
    document.load(Filename());
    m_xmlDoc = document;
}

void ResourceStack::save()
{
    if (!m_storeOnDisk || !m_xmlDoc)
        return;
    QString message;
    if (!m_xmlDoc->save(Filename(), &message))
        com::raise(com::ComError::PermissionDenied, u"WXN8_AppData.ResourceStack"_s, message);
}

void ResourceStack::drop()
{
    if (m_storeOnDisk)
        m_xmlDoc.reset();
}

XmlNode ResourceStack::root() const
{
    const XmlNode node = m_xmlDoc ? m_xmlDoc->documentElement() : XmlNode();
    if (node.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    return node;
}

} // namespace WXN8_AppData
