#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace WXN8_AppData {

class ResourceCollection;

/** The resource store of one folder; owns a private temporary folder for files cut out of resources. */
class AppData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ Path WRITE setPath)

public:
    /** Throws when the temporary folder cannot be made. */
    explicit AppData(QObject* parent = nullptr);
    ~AppData() override;

    QString Path() const;
    void setPath(const QString& path);
    /** The collection of key + ".xml" in Path, else key + ".xmlc", else nothing. A new one on each call. */
    std::shared_ptr<ResourceCollection> Resources(const QString& key) const;

    QString tempFolder() const;

private:
    QString m_path;
    QTemporaryDir m_tempFolder;
};

} // namespace WXN8_AppData
