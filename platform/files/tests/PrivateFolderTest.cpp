/*
 * Checks the folder a process keeps for itself under the temporary path: its name, its mode, its
 * held lock, its removal and the clearing of folders that ended processes left behind. The names
 * carry a process id and a start time, and the helpers build such names and probe the lock file.
 * The stale folder test sets up its own root with one folder for each reason to go or to stay,
 * then compares both the count returned and what is left.
 */
#include "platform/files/PrivateFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::files::PrivateFolder;

namespace {

// The start time tells apart two processes that had the same id one after the other.
QString folderName(qint64 pid, quint64 start)
{
    return QStringLiteral("wxn8-%1-%2").arg(pid).arg(start);
}

/** The id of a process that has ended. */
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    process.waitForStarted();
    // The id must be read while QProcess still has it, as it is 0 after the end. Waiting for the
    // end also reaps the child, so that no zombie keeps the id in use.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// Opening the file anew gives a separate open file description, so even a lock held by this same
// process gets in the way. A lock gained here goes again with the close. A missing file also gives
// false.
bool canLock(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

} // namespace

TEST(PrivateFolder, OneOwnerOnlyFolderPerProcessNamedAfterIt)
{
    const QString path = PrivateFolder::path();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(PrivateFolder::path(), path);
    EXPECT_EQ(QFileInfo(path).fileName(), folderName(::getpid(), PrivateFolder::startTimeOf(::getpid())));
    EXPECT_EQ(QFileInfo(path).path(), QDir::tempPath());
    // lstat looks at the entry itself, so a link to a suitable folder would not pass for the
    // folder.
    struct stat info = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(canLock(path + QStringLiteral("/.lock"))) << "the lock is held while the process lives";

    const QString sub = PrivateFolder::newSubfolder(QStringLiteral("pictures"));
    EXPECT_EQ(QFileInfo(sub).path(), path);
    EXPECT_TRUE(QFileInfo(sub).isDir());
}

TEST(PrivateFolder, AFolderGoesWithEverythingInItButNotWhatLinksPointTo)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/kept")));
    const QString tree = dir.filePath(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/locked/deeper")));
    // The unnamed QFile creates an empty file and closes it at the end of the statement.
    QFile(tree + QStringLiteral("/locked/deeper/file")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/link")));
    ::chmod(QFile::encodeName(tree + QStringLiteral("/locked")).constData(), 0500);
    // "locked" has mode 0500, so without superuser rights its contents can be deleted only after
    // write permission is given back. The link must be removed as a link, or "outside/kept" would
    // go too.
    EXPECT_TRUE(PrivateFolder::removeTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/kept")).isDir());
}

TEST(PrivateFolder, StaleFoldersOfEndedProcessesGoAndEveryOtherStays)
{
    QTemporaryDir root;
    // Builds a folder as a process would leave it: a lock file that nobody holds and a file one
    // level down, whose survival shows that a kept folder was not emptied.
    const auto make = [&](const QString& name) {
        const QString path = root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/sub")));
        QFile(path + QStringLiteral("/.lock")).open(QIODevice::WriteOnly);
        QFile(path + QStringLiteral("/sub/wxn1.tmp")).open(QIODevice::WriteOnly);
        return path;
    };
    const qint64 ended = endedProcess();
    const QString dead = make(folderName(ended, 12345));
    const QString deadWithTail = make(folderName(ended, 12345) + QStringLiteral("-aB3xYz"));
    const QString live = make(folderName(::getpid(), PrivateFolder::startTimeOf(::getpid())));
    // Our own id but another start time: a process of that id that has ended.
    const QString reused = make(folderName(::getpid(), PrivateFolder::startTimeOf(::getpid()) + 1));
    // This shares the prefix but has no id and start time to judge by, so it must stay.
    const QString otherName = make(QStringLiteral("wxn8-aBcDeF"));

    // A process of another system (its id means nothing here) that holds its lock.
    const QString locked = make(folderName(ended, 777));
    QProcess holder;
    holder.start(
        QStringLiteral("flock"),
        {QStringLiteral("-x"), locked + QStringLiteral("/.lock"), QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    // waitForStarted() does not mean that the lock is taken yet, so this polls for it, for up to
    // 200 times 10 ms, about 2 seconds.
    for (int i = 0; i < 200 && canLock(locked + QStringLiteral("/.lock")); ++i)
        QThread::msleep(10);

    // A link under a stale name: neither it nor what it points to is touched.
    const QString target = make(QStringLiteral("elsewhere"));
    const QString link = root.filePath(folderName(ended, 999));
    ASSERT_TRUE(QFile::link(target, link));

    // Another user's folder.
    const QString foreign = make(folderName(ended, 555));
    // Giving a file away normally needs superuser rights. Where it fails, the folder stays ours
    // and is stale like the others.
    const bool chowned = ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;

    // The three are dead, deadWithTail and reused; foreign is the fourth when its owner could not
    // be changed.
    EXPECT_EQ(PrivateFolder::removeStale(root.path()), chowned ? 3 : 4);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(deadWithTail));
    EXPECT_FALSE(QFileInfo::exists(reused));
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/sub/wxn1.tmp")));
    EXPECT_TRUE(QFileInfo::exists(locked + QStringLiteral("/sub/wxn1.tmp")));
    EXPECT_TRUE(QFileInfo::exists(otherName));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/sub/wxn1.tmp")));
    if (chowned) {
        EXPECT_TRUE(QFileInfo::exists(foreign + QStringLiteral("/sub/wxn1.tmp")));
    }
    holder.kill();
    holder.waitForFinished();
    ::chown(QFile::encodeName(foreign).constData(), ::geteuid(), ::getegid());
}
