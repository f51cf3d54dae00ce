#include "platform/files/AtomicFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

using platform::files::AtomicFile;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Caps the size of any file this process writes, as a full disk would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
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
        EXPECT_FALSE(AtomicFile::save(path, QByteArray(64 * 1024, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFile, WriterFailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    ASSERT_TRUE(AtomicFile::save(path, QByteArray("old")));
    EXPECT_FALSE(AtomicFile::save(path, [](QIODevice& device) {
        device.write("partial");
        return false;
    }));
    EXPECT_EQ(readAll(path), QByteArray("old"));
}

TEST(AtomicFile, UnwritableFolderReportsAnError)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("file");
    ASSERT_TRUE(AtomicFile::save(blocker, QByteArray("x")));
    QString error;
    EXPECT_FALSE(AtomicFile::save(blocker + "/sub/plan.xml", QByteArray("y"), &error));
    EXPECT_FALSE(error.isEmpty());
}
