#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QIODevice;

namespace platform::sheet::io {

/** Replaces files whole: the bytes go to a temporary file beside the target, which is renamed over it. */
class AtomicFile
{
public:
    /** Writes every byte and flushes; false when any write or the flush fails. */
    static bool writeFully(QIODevice& device, const QByteArray& data);
    /**
     * Replaces path with data; on any failure (folder not writable, disk full) the old file stays as it was and
     * error tells why.
     */
    static bool save(const QString& path, const QByteArray& data, QString* error);
};

} // namespace platform::sheet::io
