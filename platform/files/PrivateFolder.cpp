/*
 * Keeps one temporary folder per process and clears away those that ended processes left. The
 * folder's state lives in a single static object, which makes the folder on first request, holds
 * its lock, and deletes the tree at normal exit. A process that is killed skips that step, so the
 * sweep over a root folder judges each candidate by the process id and start time in its name and
 * by its lock. The names built here and the pattern used by the sweep must therefore stay in step.
 */
#include "platform/files/PrivateFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform::files {

namespace {

Q_LOGGING_CATEGORY(lcFiles, "wxn8.files")

const QString kLockName = u".lock"_s;

// Uses lstat, so a link to a directory does not count as one, whoever owns its target.
bool isOwnDirectory(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

/** True while some process holds the folder's lock file. */
bool lockHeld(const QString& folder)
{
    // O_NOFOLLOW refuses a link under the lock's name, and O_NONBLOCK keeps the open from waiting
    // if a pipe lies there.
    const int fd = ::open(QFile::encodeName(folder + u'/' + kLockName).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    // Only EWOULDBLOCK means that somebody else has the lock. When the probe gets the lock itself,
    // closing the descriptor gives it up again.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

class Holder
{
public:
    ~Holder()
    {
        // The tree goes first and the descriptor is closed last, so the lock is not given up while
        // the contents are still being removed.
        if (!m_path.isEmpty())
            PrivateFolder::removeTree(m_path);
        if (m_lock >= 0)
            ::close(m_lock);
    }

    QString path()
    {
        if (m_path.isEmpty())
            make();
        return m_path;
    }

private:
    void make()
    {
        const qint64 pid = ::getpid();
        // The start time tells this process from an earlier one that had the same id.
        const QString base = QDir::tempPath() + u"/wxn8-"_s + QString::number(pid) + u'-' +
                             QString::number(PrivateFolder::startTimeOf(pid));
        QString made;
        if (::mkdir(QFile::encodeName(base).constData(), 0700) == 0) {
            made = base;
        } else {
            // Someone else's folder, or a link, under our name: a folder of our own with a random tail instead.
            QByteArray pattern = QFile::encodeName(base + u"-XXXXXX"_s);
            if (::mkdtemp(pattern.data()))
                made = QFile::decodeName(pattern);
        }
        if (made.isEmpty())
            return;
        const int fd = ::open(QFile::encodeName(made + u'/' + kLockName).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                              0600);
        // Without the lock the folder is still used; m_lock stays -1, and a sweep then has only
        // the id and start time to see that the folder is in use.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lock = fd;
        } else if (fd >= 0) {
            ::close(fd);
        }
        m_path = made;
    }

    QString m_path;
    int m_lock = -1;
};

Holder& holder()
{
    static Holder instance;
    return instance;
}

} // namespace

QString PrivateFolder::path()
{
    return holder().path();
}

QString PrivateFolder::newSubfolder(const QString& prefix)
{
    const QString folder = path();
    if (folder.isEmpty())
        return QString();
    // mkdtemp replaces the six X in place and creates the folder with mode 0700, so the name is
    // read back from the same buffer.
    QByteArray pattern = QFile::encodeName(folder + u'/' + prefix + u"-XXXXXX"_s);
    return ::mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : QString();
}

quint64 PrivateFolder::startTimeOf(qint64 pid)
{
    const int fd = ::open(QFile::encodeName(u"/proc/%1/stat"_s.arg(pid)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    QByteArray text;
    char buffer[1024];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(fd);
    // The command name may hold blanks and parentheses: the fields are counted after its last ')'.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    // Skipping ") " makes the first entry field 3 of the line, so field 22 is at index 19.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // Field 22 of the line, the start time, is the 20th after the name.
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

bool PrivateFolder::removeTree(const QString& folder)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    // A link is itself unlinked here, as lstat did not follow it; what it points to stays.
    if (!S_ISDIR(info.st_mode))
        return ::unlink(QFile::encodeName(folder).constData()) == 0;
    // Listing a folder needs its read bit, and removing its entries needs write and search, so the
    // owner gets all three before the listing.
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(QFile::encodeName(folder).constData(), (info.st_mode & 07777) | S_IRWXU);
    // Hidden brings in names such as the lock file, and System brings in broken links, pipes and
    // sockets; an entry missed here would make the rmdir below fail.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        removeTree(folder + u'/' + entry);
    // Failures further down are not collected: whatever remains keeps the folder from being empty,
    // and rmdir reports that.
    return ::rmdir(QFile::encodeName(folder).constData()) == 0;
}

int PrivateFolder::removeStale(const QString& root)
{
    static const QRegularExpression name(u"^wxn8-([0-9]{1,10})-([0-9]{1,20})(-[A-Za-z0-9]{6})?$"_s);
    // Asking for the path also makes this process's own folder if there is none yet.
    const QString own = path();
    int removed = 0;
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const QString folder = root + u'/' + entry;
        if (folder == own || !isOwnDirectory(folder))
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        const quint64 start = match.captured(2).toULongLong();
        const quint64 running = startTimeOf(pid);
        // With "wxn8-4242-9000", a process 4242 that started at 9000 keeps the folder, but one
        // that started at 12000 merely reuses the id. A start of 0 in the name never matches,
        // which leaves the decision to the lock.
        if ((running != 0 && running == start) || lockHeld(folder))
            continue;
        if (removeTree(folder)) {
            ++removed;
            qCInfo(lcFiles).noquote() << "Removed the private folder of an ended process:" << folder;
        }
    }
    return removed;
}

} // namespace platform::files
