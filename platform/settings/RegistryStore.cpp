#include "platform/settings/RegistryStore.h"

#include "platform/files/AtomicFile.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QSaveFile>

#include <sys/stat.h>

namespace platform::settings {

using namespace Qt::StringLiterals;

namespace {

// Writers hold the lock for one read and one write of a small file; a lock older than this is taken over,
// and a writer waits long enough to see that happen.
constexpr int kStaleLockMs = 10000;
constexpr int kLockWaitMs = kStaleLockMs + 2000;

// A writer killed between creating the lock file and writing its owner into it leaves an empty file. The owner
// of a live lock holds a native lock on it, so such a file is removed early only when nobody does. A fresh empty
// file may belong to a writer that has created it and not yet locked it, so it is left to that writer.
constexpr qint64 kEmptyLockGraceMs = 2000;

bool takeLock(QLockFile& lock, const QString& path)
{
    lock.setStaleLockTime(kStaleLockMs);
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && info.size() == 0
        && info.lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockGraceMs)
        lock.removeStaleLockFile();
    return lock.tryLock(kLockWaitMs);
}

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

RegistryStore& RegistryStore::of(Scope scope)
{
    static RegistryStore user(Scope::User);
    static RegistryStore machine(Scope::Machine);
    return scope == Scope::User ? user : machine;
}

RegistryStore::RegistryStore(Scope scope) : m_scope(scope) {}

RegistryStore::FileStamp RegistryStore::stampOf(const QString& filePath)
{
    FileStamp stamp;
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(filePath).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    return stamp;
}

// The folder comes from the environment each time, so a changed WXN8_*_SETTINGS takes effect at once.
// Returns false when the scope has no folder at all.
bool RegistryStore::followFolder()
{
    const QString folder = Registry::folder(m_scope);
    if (folder != m_folder) {
        m_folder = folder;
        m_filePath = Registry::filePath(m_scope);
        m_loaded = false;
    }
    return !m_folder.isEmpty();
}

void RegistryStore::refresh()
{
    if (!followFolder()) {
        m_tree = RegistryTree();
        m_readable = false;
        return;
    }
    const FileStamp stamp = stampOf(m_filePath);
    if (m_loaded && stamp == m_stamp)
        return;

    m_stamp = stamp;
    m_loaded = true;
    m_readable = true;
    m_tree = RegistryTree();
    if (!stamp.exists)
        return;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        return;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readable = false;
        return;
    }
    m_tree = RegistryTree::parse(content);
}

const RegistryTree& RegistryStore::tree()
{
    refresh();
    return m_tree;
}

Status RegistryStore::modify(const std::function<Status(RegistryTree&)>& change)
{
    if (!followFolder() || !QDir().mkpath(m_folder))
        return Status::WriteFailed;
    QLockFile lock(m_filePath + u".lock"_s);
    if (!takeLock(lock, m_filePath + u".lock"_s))
        return Status::WriteFailed;

    refresh();
    // A file that exists but cannot be read is never overwritten with what little we know.
    if (!m_readable)
        return Status::WriteFailed;
    const Status status = change(m_tree);
    if (status != Status::Ok)
        return status;

    if (!files::AtomicFile::save(m_filePath, m_tree.serialize())) {
        // Memory holds a change the file lacks: read the file again next time.
        m_loaded = false;
        return Status::WriteFailed;
    }
    m_stamp = stampOf(m_filePath);
    return Status::Ok;
}

bool RegistryStore::probeWritable()
{
    if (!followFolder() || !QDir().mkpath(m_folder))
        return false;
    QLockFile lock(m_filePath + u".lock"_s);
    if (!takeLock(lock, m_filePath + u".lock"_s))
        return false;
    refresh();
    if (!m_readable)
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting();
    return true;
}

} // namespace platform::settings
