#pragma once

#include <QtCore/QString>

#include <memory>

namespace common {

class Resources;

/**
 * One library's resource settings: its locale, the base name and folder of its resource file, and whether the
 * first loaded collection is kept. Each library (and the main program) holds its own instance, so their
 * settings never mix:
 *
 *     common::ResourcesGlobal& resourcesGlobal()
 *     {
 *         static common::ResourcesGlobal global(u"HTMLViewer"_s, common::ResourcesGlobal::moduleFolder(&anchor));
 *         return global;
 *     }
 */
class ResourcesGlobal
{
public:
    /** `title` names the resource file when no ResourceName is set; an empty folder means the program's folder. */
    explicit ResourcesGlobal(QString title = QString(), QString libraryFolder = QString());

    /** A collection for the current locale; a new one each call unless ShareResources keeps the first. */
    std::shared_ptr<Resources> GetResources();
    /** The first existing of base-locale.ext, base-language.ext and the path itself; empty when none exists. */
    QString LocalizedFileName(const QString& path) const;
    /** True when a file or folder of that name exists, hidden ones included. */
    static bool FileExists(const QString& path);

    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& locale) { m_localeId = locale; }
    /** Base name of the resource file; empty means the title. */
    QString ResourceName() const { return m_resourceName; }
    void setResourceName(const QString& name) { m_resourceName = name; }
    /** Folder searched first; empty means the library's folder. */
    QString ResourceFolder() const { return m_resourceFolder; }
    void setResourceFolder(const QString& folder) { m_resourceFolder = folder; }
    bool ShareResources() const { return m_shareResources; }
    /** Switching sharing on or off drops a kept collection. */
    void setShareResources(bool share);

    QString Title() const { return m_title; }
    /** The folder beside the library, without a trailing separator. */
    QString LibraryFolder() const;
    void setLibraryFolder(const QString& folder) { m_libraryFolder = folder; }

    /** Folder of the program or shared library that holds the code at `address`. */
    static QString moduleFolder(const void* address);

private:
    QString m_title;
    QString m_libraryFolder;
    QString m_localeId;
    QString m_resourceName;
    QString m_resourceFolder;
    bool m_shareResources = false;
    std::shared_ptr<Resources> m_shared;
};

} // namespace common
