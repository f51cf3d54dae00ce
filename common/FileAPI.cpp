#include "common/FileAPI.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace common::FileAPI {

QByteArray File2ByteArray(const QString& filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool ByteArray2File(const QString& filename, const QByteArray& data, bool failIfExists)
{
    if (failIfExists && QFileInfo(filename).isFile())
        return false;
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace common::FileAPI
