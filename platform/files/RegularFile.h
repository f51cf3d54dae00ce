#pragma once

#include <QtCore/QString>

class QFile;

namespace platform::files {

/**
 * Reading files that the user names: only a regular file (or a link to one) is opened. A named pipe, a device, a
 * socket or a folder is refused at once, before anything can wait on it.
 */
class RegularFile
{
public:
    enum class Open {
        Opened,
        Missing,
        /** It exists but is no regular file: a pipe, a device, a socket or a folder. */
        NotRegular,
        /** A regular file that cannot be opened (permissions). */
        Unreadable,
    };

    /** Opens `file` (its name set) read-only when it is a regular file; the answer says why not otherwise. */
    static Open openForReading(QFile& file);
    /** Whether `path` names a regular file or a link to one. */
    static bool isRegular(const QString& path);
};

} // namespace platform::files
