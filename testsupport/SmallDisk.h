#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace testsupport {

/**
 * A small file system of its own (tmpfs) for a test: one that fills up, or that is mounted read-only. It is mounted
 * in a mount namespace private to the calling thread, so nothing outside this process (and the programs it starts
 * from that thread) sees it, and it goes with the object. Mounting needs the rights of an administrator:
 * isValid() is false without them.
 */
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        static const bool isolated =
            ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_mounted = isolated && m_folder.isValid() &&
                    ::mount("tmpfs",
                            QFile::encodeName(m_folder.path()).constData(),
                            "tmpfs",
                            MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isValid() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    /** Bytes that can still be written. */
    qint64 room() const
    {
        struct statvfs fileSystem = {};
        if (::statvfs(QFile::encodeName(path()).constData(), &fileSystem) != 0)
            return -1;
        return qint64(fileSystem.f_bavail) * qint64(fileSystem.f_frsize);
    }

    /** Fills the disk with the file "filler" until no more than `leave` bytes are left. */
    bool fill(qint64 leave)
    {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (room() > leave) {
            if (filler.write(block) != block.size())
                break;
        }
        return room() <= leave;
    }

    /** Mounts the disk again, read-only. */
    bool makeReadOnly()
    {
        return ::mount(nullptr,
                       QFile::encodeName(path()).constData(),
                       nullptr,
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

} // namespace testsupport
