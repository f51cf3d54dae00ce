#pragma once

#include <QtCore/QString>

namespace platform::files {

/**
 * The process's one private temporary folder: "wxn8-<pid>-<start time>" in the system's temporary folder, mode
 * 0700, made on first use, held with a lock file while the process lives and removed with its contents when the
 * process ends. The name tells which process made it, so a later start can remove the folders of processes that
 * died without cleaning up.
 */
class PrivateFolder
{
public:
    /** The folder, without a trailing separator; empty while it cannot be made (the call tries again). */
    static QString path();
    /** A new empty folder inside the private folder, named from `prefix`; empty when it cannot be made. */
    static QString newSubfolder(const QString& prefix);

    /**
     * Removes from `root` the private folders of processes that no longer run: only folders of this program's
     * naming, owned by this user, never a link or what it points to, never one whose process runs or whose lock is
     * held. Returns how many went.
     */
    static int removeStale(const QString& root);

    /** The start time of the process as the system counts it (clock ticks after boot); 0 when it does not run. */
    static quint64 startTimeOf(qint64 pid);
    /** Removes a folder and everything in it without following links; read-only entries are made writable first. */
    static bool removeTree(const QString& folder);
};

} // namespace platform::files
