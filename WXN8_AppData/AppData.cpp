/*
 * Finds a resource file by key under Path and wraps it in a new ResourceCollection that may not
 * write back to that file. The collections share this store's temporary folder. It is deleted with
 * the store, so files cut out into it last no longer than the AppData object.
 */
#include "WXN8_AppData/AppData.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_AppData/ResourceStack.h"

#include "common/TempFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

using namespace Qt::StringLiterals;

namespace WXN8_AppData {

WXN8_REGISTER_CLASS("WXN8_AppData.AppData", AppData);
WXN8_REGISTER_CLASS("WXN8_AppData.ResourceStack", ResourceStack);

AppData::AppData(QObject* parent) : QObject(parent) {}

// Defined here because the header only forward-declares QTemporaryDir, which unique_ptr must see
// complete to delete.
AppData::~AppData() = default;

QString AppData::Path() const
{
    return m_path;
}

void AppData::setPath(const QString& path)
{
    m_path = path;
}

std::shared_ptr<ResourceCollection> AppData::Resources(const QString& key) const
{
    QString file = m_path + u'/' + key + u".xml"_s;
    if (!QFileInfo::exists(file))
        file += u'c';
    if (!QFileInfo::exists(file))
        return nullptr;
    auto collection = std::make_shared<ResourceCollection>();
    collection->setTempFolder(tempFolder());
    collection->setFilename(file);
    // FlushStream refuses this file until setFilename points elsewhere.
    collection->setProtectedFile(file);
    return collection;
}

QString AppData::tempFolder() const
{
    if (!m_tempFolder) {
        const QString root = common::TempFolder::path();
        if (root.isEmpty())
            return QString();
        auto folder = std::make_unique<QTemporaryDir>(root + u"/res-XXXXXX"_s);
        if (!folder->isValid())
            return QString();
        // Kept only once valid, so a failed attempt is repeated on the next call.
        m_tempFolder = std::move(folder);
    }
    return m_tempFolder->path();
}

} // namespace WXN8_AppData
