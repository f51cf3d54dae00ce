#pragma once

#include "platform/settings/Registry.h"
#include "platform/settings/RegistryTree.h"

#include <QtCore/QString>

#include <functional>

namespace platform::settings {

/**
 * The settings file of one scope, shared by all keys of that scope in this process.
 *
 * Reads use the content in memory while the file's identity on disk (inode, size, times) is unchanged, and re-read
 * it otherwise. A write takes the lock file beside it, re-reads the file, applies its one change to that content
 * and replaces the file atomically, so concurrent writers in other processes keep each other's changes.
 */
class RegistryStore
{
public:
    static RegistryStore& of(Scope scope);

    /** The current content of the scope. Valid until the next call on this store. */
    const RegistryTree& tree();

    /**
     * Applies a change to the latest content and writes it. The change returns Ok when it changed the tree;
     * any other status leaves the tree as it was, skips the write and is passed on.
     */
    Status modify(const std::function<Status(RegistryTree&)>& change);

    bool probeWritable();

private:
    struct FileStamp
    {
        bool operator==(const FileStamp&) const = default;

        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
    };

    explicit RegistryStore(Scope scope);
    static FileStamp stampOf(const QString& filePath);
    bool followFolder();
    void refresh();

    Scope m_scope;
    QString m_folder;
    QString m_filePath;
    FileStamp m_stamp;
    bool m_loaded = false;
    bool m_readable = true;
    RegistryTree m_tree;
};

} // namespace platform::settings
