/*
 * Checks that a save either replaces a file whole or leaves the old contents where they were. The
 * replacement tests share one course: a first save in a fresh temporary folder sets the scene, a
 * second one is made to succeed or fail, and the contents, the error text or the folder listing
 * are then read back. Failures come from a file size limit, from a writer that returns false, from
 * a path below a plain file and from targets that are no regular files. The last test asks instead
 * whether a target is locked, and that the question leaves the files as they are.
 */
#include "platform/files/AtomicFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

using platform::files::AtomicFile;

namespace {

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also proves
// that the file is there.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Caps the size of any file this process writes, as a full disk would.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, so the object should live just around the save under
    // test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write fails with EFBIG and the save gets an error it can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the saved values keeps the hard limit, so the destructor may raise the
        // soft limit again without special rights.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so the signal's default action is never in force
        // together with the small limit.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(AtomicFile, ReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xml");
    ASSERT_TRUE(AtomicFile::save(path, QByteArray("old")));
    ASSERT_TRUE(AtomicFile::save(path, QByteArray("new content")));
    EXPECT_EQ(readAll(path), QByteArray("new content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFile, FullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.xml");
    ASSERT_TRUE(AtomicFile::save(path, QByteArray("old")));
    QString error;
    {
        FileSizeLimit limit(4096);
        // The 65536 bytes are sixteen times the limit of 4096, so the data cannot fit whatever the
        // size of the single writes.
        EXPECT_FALSE(AtomicFile::save(path, QByteArray(64 * 1024, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A writer that goes on after a write the disk cut short, and clears the device's error with a later call (as a
// PDF writer does), still leaves the old file.
TEST(AtomicFile, AWriteCutShortFailsEvenWhenALaterCallClearsTheDevicesError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.pdf");
    ASSERT_TRUE(AtomicFile::save(path, QByteArray("old")));
    QString error;
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(AtomicFile::save(
            path,
            [](QIODevice& device) {
                // The result of the write is dropped, and the seek to the current position is what
                // the writer returns. The save therefore has to notice the short write by itself.
                device.write(QByteArray(64 * 1024, 'x'));
                return device.seek(device.pos());
            },
            &error));
    }
    // The text must be that of the first failure, EFBIG, although the device's own error has been
    // cleared by then.
    EXPECT_TRUE(error.contains("too large")) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFile, WriterFailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    ASSERT_TRUE(AtomicFile::save(path, QByteArray("old")));
    EXPECT_FALSE(AtomicFile::save(path, [](QIODevice& device) {
        // These few bytes are written without trouble; the false returned below is what must stop
        // the replacement.
        device.write("partial");
        return false;
    }));
    EXPECT_EQ(readAll(path), QByteArray("old"));
}

TEST(AtomicFile, UnwritableFolderReportsAnError)
{
    QTemporaryDir dir;
    // A plain file stands where a folder is needed, so "sub" cannot be made below it. This fails
    // for the superuser too, unlike a folder without write permission.
    const QString blocker = dir.filePath("file");
    ASSERT_TRUE(AtomicFile::save(blocker, QByteArray("x")));
    QString error;
    EXPECT_FALSE(AtomicFile::save(blocker + "/sub/plan.xml", QByteArray("y"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AtomicFile, TargetThatIsNoRegularFileIsLeftAlone)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {fifo, folder}) {
        QString error;
        EXPECT_FALSE(AtomicFile::save(path, QByteArray("data"), &error)) << path.toStdString();
        EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
    }
    struct stat info
    {
    };
    // Renaming a temporary over the pipe would have turned it into a regular file, so its type is
    // checked after the refused save.
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // QDir::System adds the pipe to the listing, while "folder" is not listed because directories
    // are not asked for. The pipe alone makes the count 1.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 1) << "no temporary file is left behind";
}

TEST(AtomicFile, LinkToARegularFileIsFollowed)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.xml");
    ASSERT_TRUE(AtomicFile::save(real, QByteArray("old")));
    const QString link = dir.filePath("link.xml");
    ASSERT_TRUE(QFile::link(real, link));
    // Had the link itself been replaced, real.xml would still hold "old" and link.xml would be a
    // regular file.
    ASSERT_TRUE(AtomicFile::save(link, QByteArray("new")));
    EXPECT_EQ(readAll(real), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(AtomicFile, LockedTargetsAreFoundWithoutChangingThem)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    const QString readOnly = dir.filePath(QStringLiteral("readonly.pdf"));
    const QString held = dir.filePath(QStringLiteral("held.pdf"));
    for (const QString& path : {plain, readOnly, held}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // Set after the loop above, since that opens the file for writing.
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    // Must stay open until the checks are done: closing it would release the lock.
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // Another open file description holds the lock, as another program would.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    // A missing file does not count as locked, whereas the folder asked about last does.
    EXPECT_FALSE(AtomicFile::isLocked(dir.filePath(QStringLiteral("missing.pdf"))));
    EXPECT_FALSE(AtomicFile::isLocked(plain));
    EXPECT_TRUE(AtomicFile::isLocked(readOnly));
    EXPECT_TRUE(AtomicFile::isLocked(held));
    EXPECT_TRUE(AtomicFile::isLocked(dir.path()));
    // A check that opened its target with truncation would leave it empty, which shows here.
    for (const QString& path : {plain, readOnly, held})
        EXPECT_EQ(readAll(path), QByteArray("old"));
}
