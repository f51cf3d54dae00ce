#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

class QIODevice;

namespace platform::files {

/**
 * Replaces files whole: the bytes go to a temporary file beside the target, which is renamed over it only when every
 * write and the final flush succeeded. On any failure the old file stays as it was.
 */
class AtomicFile
{
public:
    /** Writes the content through writer, which returns false when it could not write everything. */
    using Writer = std::function<bool(QIODevice& device)>;

    static bool save(const QString& path, const QByteArray& data, QString* error = nullptr);
    static bool save(const QString& path, const Writer& writer, QString* error = nullptr);

    /**
     * True when an existing file at path must not be replaced: it is read-only (no owner write bit), not a regular
     * file, or another holder locks it (flock). A missing file is not locked. The file is never changed.
     */
    static bool isLocked(const QString& path);

    /** Writes every byte of data; false when a write fails. */
    static bool writeFully(QIODevice& device, const QByteArray& data);
};

} // namespace platform::files
