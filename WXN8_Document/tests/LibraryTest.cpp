/*
 * Checks the path and file helpers of the Library namespace: splitting paths, telling files from
 * folders, creating folder chains and detecting locks. Path splitting runs from a table of cases;
 * the other tests work on real files in a temporary folder that is removed when the test ends.
 */
#include "WXN8_Document/Library.h"

#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace WXN8_Document::Library;

namespace {

// A path with its expected parts. A null folderName means that GetFolderName must raise an error,
// while an empty one is a valid result.
struct PathCase
{
    const char* path;
    const char* fileName;
    const char* folderName;
};

void PrintTo(const PathCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.path);
}

class PathParts : public testing::TestWithParam<PathCase>
{
};

TEST_P(PathParts, SplitAtTheLastSlash)
{
    const PathCase& c = GetParam();
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(GetFileName(path), QString::fromUtf8(c.fileName));
    // "A.sbp" has no slash, hence error 5; "/A.sbp" has one at the start, so its folder is the
    // empty string.
    if (c.folderName)
        EXPECT_EQ(GetFolderName(path), QString::fromUtf8(c.folderName));
    else
        EXPECT_EQ(testsupport::errorOf([&] { GetFolderName(path); }), 5);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Library,
                         PathParts,
                         testing::Values(PathCase{"/home/plans/A.sbp", "A.sbp", "/home/plans"},
                                         PathCase{"A.sbp", "A.sbp", nullptr},
                                         PathCase{"/A.sbp", "A.sbp", ""},
                                         PathCase{"/home/plans/", "", "/home/plans"}),
                         testsupport::NameFrom<&PathCase::path>{});

TEST(Library, FileExistsCountsHiddenFilesButNeitherFoldersNorEmptyPaths)
{
    QTemporaryDir dir;
    const QString hidden = dir.filePath(QStringLiteral(".hidden.sbp"));
    QFile file(hidden);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(hidden));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing.sbp"))));
    EXPECT_TRUE(IsFolder(dir.path()));
    EXPECT_FALSE(IsFolder(hidden));
}

TEST(Library, MakePathCreatesEveryMissingFolder)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("A/B/C"));
    // With A already present, MakePath has to continue from a partly existing path and add only B
    // and C.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("A")));
    MakePath(deep);
    EXPECT_TRUE(IsFolder(dir.filePath(QStringLiteral("A/B"))));
    EXPECT_TRUE(IsFolder(deep));
    // A repeated call on an existing folder must pass quietly, whereas a relative path raises an
    // error.
    MakePath(deep);
    EXPECT_NE(testsupport::errorOf([] { MakePath(QStringLiteral("relative")); }), 0);
}

TEST(Library, IsFileLockedSeesMissingUnreadableAndExclusivelyLockedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.sbp"));
    EXPECT_TRUE(IsFileLocked(path)) << "a missing file cannot be read";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<plandata/>");
    file.close();
    EXPECT_FALSE(IsFileLocked(path));
    // A flock lock belongs to the open file description, so one taken here conflicts with a
    // separate open even within the same process. Closing the descriptor releases it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileLocked(path));
    ::close(fd);
    EXPECT_FALSE(IsFileLocked(path));
}

} // namespace
