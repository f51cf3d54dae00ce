/*
 * Writes a file onto a small disk with too little room and checks that the commit fails with the
 * system's text for a full disk, while the old file stays. Each table row sets the room left and
 * the way the bytes are handed over, and runs as a test of its own. The test is skipped where the
 * small disk cannot be mounted.
 */
#include "platform/files/CheckedSaveFile.h"

#include "testsupport/PrintQt.h"
#include "testsupport/SmallDisk.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using platform::files::CheckedSaveFile;

namespace {

// A write onto a disk with little room left, in the ways writers hand over their bytes.
struct FullDiskCase
{
    const char* name;
    qint64 room;
    qint64 bytes;
    /** Bytes per write: small ones gather in the device's buffer and reach the disk at a flush. */
    qint64 piece;
};

// In each row the bytes exceed the room. With pieces of 100, the loop makes 2622 writes, 262200
// bytes in all, against 61440 free.
const FullDiskCase kFullDisks[] = {
    {"NoRoomLeft", 0, 64 * 1024, 64 * 1024},
    {"ASmallFileFlushedInPart", 8 * 1024, 12 * 1024, 12 * 1024},
    {"ManySmallWrites", 60 * 1024, 256 * 1024, 100},
    {"OneLargeWriteCutShort", 60 * 1024, 256 * 1024, 256 * 1024},
};

class CheckedSaveFileOnAFullDisk : public ::testing::TestWithParam<FullDiskCase>
{
};

} // namespace

TEST_P(CheckedSaveFileOnAFullDisk, SaysTheDiskIsFullAndLeavesTheOldFile)
{
    const FullDiskCase& c = GetParam();
    testsupport::SmallDisk disk(2 * 1024 * 1024);
    if (!disk.isValid())
        GTEST_SKIP() << "a file system cannot be mounted here";
    const QString path = disk.filePath(QStringLiteral("plan.xml"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The old file is written before this, while there is still room for it.
    ASSERT_TRUE(disk.fill(c.room));

    CheckedSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    const QByteArray piece(c.piece, 'x');
    // The write results are ignored on purpose: commitWhole() must remember a failure from any
    // earlier step.
    for (qint64 done = 0; done < c.bytes; done += c.piece)
        file.write(piece);
    EXPECT_FALSE(file.commitWhole());
    EXPECT_EQ(file.failure(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // QDir::Hidden makes a leftover dot file show up as well; "filler" is what takes up the room.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("filler"), QStringLiteral("plan.xml")}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckedSaveFileOnAFullDisk, ::testing::ValuesIn(kFullDisks), [](const auto& info) {
    return std::string(info.param.name);
});
