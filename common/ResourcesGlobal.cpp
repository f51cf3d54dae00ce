/*
 * Locates and loads one library's resource file and can keep the resulting collection.
 * GetResources passes this object to Resources::Load, which calls back into LibraryFolder and
 * LocalizedFileName. With sharing on, locale, name and folder must be set before the first
 * GetResources call, since a kept collection ignores later changes until setShareResources drops
 * it.
 */
#include "common/ResourcesGlobal.h"

#include "common/Resources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace common {

ResourcesGlobal::ResourcesGlobal(QString title, QString libraryFolder)
    : m_title(std::move(title)), m_libraryFolder(std::move(libraryFolder))
{
}

std::shared_ptr<Resources> ResourcesGlobal::GetResources()
{
    if (m_shared)
        return m_shared;
    auto resources = std::make_shared<Resources>();
    resources->setLocaleID(m_localeId);
    resources->Load(*this, m_resourceName.isEmpty() ? m_title : m_resourceName, m_resourceFolder);
    if (m_shareResources)
        m_shared = resources;
    return resources;
}

QString ResourcesGlobal::LocalizedFileName(const QString& path) const
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot < 0 ? path : path.left(dot);
    const QString extension = dot < 0 ? QString() : path.mid(dot);
    // With locale "en-us", "lib/text.xml" is tried as "lib/text-en-us.xml", "lib/text-en.xml" and
    // "lib/text.xml".
    const QString candidates[] = {
        base + u'-' + m_localeId + extension,
        base + u'-' + m_localeId.left(2) + extension,
        path,
    };
    for (const QString& candidate : candidates) {
        if (FileExists(candidate))
            return candidate;
    }
    return QString();
}

bool ResourcesGlobal::FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

void ResourcesGlobal::setShareResources(bool share)
{
    m_shareResources = share;
    m_shared.reset();
}

QString ResourcesGlobal::LibraryFolder() const
{
    QString folder = m_libraryFolder;
    // applicationDirPath() needs an application object; without one the folder stays empty.
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    return QDir::cleanPath(folder);
}

QString ResourcesGlobal::moduleFolder(const void* address)
{
    Dl_info info{};
    // dladdr reports failure with zero, and its file name is in the file system's encoding, hence
    // decodeName below.
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace common
