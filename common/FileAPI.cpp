/*
 * Reads and replaces whole files through the platform's file helpers, turning failures into plain
 * results.
 */
#include "common/FileAPI.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace common::FileAPI {

QByteArray File2ByteArray(const QString& filename)
{
    QFile file(filename);
    if (platform::files::RegularFile::openForReading(file) != platform::files::RegularFile::Open::Opened)
        return QByteArray();
    return file.readAll();
}

bool ByteArray2File(const QString& filename, const QByteArray& data, bool failIfExists)
{
    // Only a regular file, or a link to one, counts as existing here; a folder does not.
    if (failIfExists && QFileInfo(filename).isFile())
        return false;
    return platform::files::AtomicFile::save(filename, data);
}

} // namespace common::FileAPI
