#include "platform/files/AtomicFile.h"

#include "platform/files/CheckedSaveFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::files {

bool AtomicFile::writeFully(QIODevice& device, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 written = device.write(data.constData() + done, qMin<qint64>(data.size() - done, 1 << 20));
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool AtomicFile::isLocked(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Without the owner's write bit the file is read-only, even for a user who could override it.
    if (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return true;
    // Another holder's lock; this probe's own lock goes with the descriptor.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

bool AtomicFile::save(const QString& path, const QByteArray& data, QString* error)
{
    return save(
        path, [&data](QIODevice& device) { return writeFully(device, data); }, error);
}

bool AtomicFile::save(const QString& path, const Writer& writer, QString* error)
{
    // A device, pipe or folder at the path is never replaced by a file (a link to a regular file is followed).
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        if (error)
            *error = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A write cut short counts even when the writer went on and a later call cleared the device's error.
    if (!writer(file)) {
        if (error)
            *error = file.failure();
        file.cancelWriting();
        return false;
    }
    if (!file.commitWhole()) {
        if (error)
            *error = file.failure();
        return false;
    }
    return true;
}

} // namespace platform::files
