/*
 * Writes the bytes to a QSaveFile in pieces, flushes them, and only then commits the rename, so
 * that a failure on the way leaves the target as it was.
 */
#include "platform/sheet/io/AtomicFile.h"

#include <QtCore/QSaveFile>

namespace platform::sheet::io {

bool AtomicFile::writeFully(QIODevice& device, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        // Each call offers at most 1 << 20 = 1048576 bytes and may take fewer, so 2500000 bytes
        // need at least three calls.
        const qint64 written = device.write(data.constData() + done, qMin<qint64>(data.size() - done, 1 << 20));
        if (written <= 0)
            return false;
        done += written;
    }
    // Buffered bytes may meet a full disk only at the flush, after write has accepted them.
    if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        if (!file->flush() || file->error() != QFileDevice::NoError)
            return false;
    }
    return true;
}

bool AtomicFile::save(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"The file " + path + u" cannot be written: " + file.errorString();
        return false;
    }
    // A failed write must never reach commit(): it would rename the truncated file over the target.
    if (!writeFully(file, data)) {
        if (error)
            *error = u"The file " + path + u" could not be written completely: " + file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = u"The file " + path + u" could not be replaced: " + file.errorString();
        return false;
    }
    return true;
}

} // namespace platform::sheet::io
