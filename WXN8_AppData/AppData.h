#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class QTemporaryDir;

namespace WXN8_AppData {

class ResourceCollection;

/**
 * The resource store of one folder; owns a folder for files cut out of resources, made inside the process's private
 * temporary folder when first needed.
 */
class AppData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ Path WRITE setPath)

public:
    explicit AppData(QObject* parent = nullptr);
    ~AppData() override;

    QString Path() const;
    void setPath(const QString& path);
    /** The collection of key + ".xml" in Path, else key + ".xmlc", else nothing. A new one on each call. */
    std::shared_ptr<ResourceCollection> Resources(const QString& key) const;

    /** The store's own temporary folder; empty while it cannot be made. */
    QString tempFolder() const;

private:
    QString m_path;
    mutable std::unique_ptr<QTemporaryDir> m_tempFolder;
};

} // namespace WXN8_AppData
