#pragma once

#include <QtCore/QString>

#include <optional>

namespace platform::files {

/**
 * The temporaries of a save that replaces a user's file whole. Each lies beside its target, hidden, named after the
 * target, the machine and the process that made it (".plan.sbp.wxn8-<host>-<pid>-XXXXXX"), so that the next save or
 * open of the file can tell the ones a dead process left from those of a save still running.
 */
class SaveTemporary
{
public:
    /** The file a write to `path` reaches: links are followed to their last target, which need not exist yet. */
    static QString finalTarget(const QString& path);
    /** A new empty temporary (mode 0600) beside `target`; empty, with `error` set, when it cannot be made. */
    static QString create(const QString& target, QString* error = nullptr);
    /**
     * Puts `temporary` in the place of `target`. An existing target hands on its mode and group; a new one gets
     * `newFileMode`, or what the process's file-creation mask allows.
     */
    static bool replace(const QString& temporary,
                        const QString& target,
                        std::optional<uint> newFileMode = std::nullopt,
                        QString* error = nullptr);
    /** Removes the temporaries of `target` that a process of this machine left when it died; how many went. */
    static int removeStale(const QString& target);
    /**
     * True when `fileName` names a temporary of `target` that a process of this machine left when it died: a
     * regular file of this user beside `target`.
     */
    static bool isLeftOver(const QString& fileName, const QString& target);
    /**
     * True when `fileName` is the name of a temporary of `target`, or of the copy that a writer replacing such a
     * temporary whole links beside it before renaming it over the temporary.
     */
    static bool isTemporaryOf(const QString& fileName, const QString& target);
    /** `text` with every path of a temporary of `target` in it (or of its second name) given as `target`. */
    static QString namingTarget(const QString& text, const QString& target);
    /** The permission bits of `path` (links followed); nothing when it does not exist. */
    static std::optional<uint> modeOf(const QString& path);
};

} // namespace platform::files
