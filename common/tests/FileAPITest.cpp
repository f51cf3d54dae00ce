/*
 * Writes files into a temporary folder and reads them back to check empty, missing, existing and
 * unwritable targets. GoogleTest makes a new fixture object for each test, so no test sees
 * another's files.
 */
#include "common/FileAPI.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

using namespace common;

namespace {

class FileAPITest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(FileAPITest, EmptyMissingAndFolderReadAsNoBytes)
{
    ASSERT_TRUE(FileAPI::ByteArray2File(path("empty"), QByteArray(), false));
    EXPECT_TRUE(QFileInfo::exists(path("empty")));
    EXPECT_TRUE(FileAPI::File2ByteArray(path("empty")).isEmpty());
    EXPECT_TRUE(FileAPI::File2ByteArray(path("missing")).isEmpty());
    // Reading cannot tell a folder or a missing file from an empty one: all three give no bytes.
    EXPECT_TRUE(FileAPI::File2ByteArray(m_dir.path()).isEmpty());
}

TEST_F(FileAPITest, WriteOverLongerFileLeavesExactlyTheNewBytes)
{
    ASSERT_TRUE(FileAPI::ByteArray2File(path("f"), "a much longer old content", false));
    // The explicit length 5 keeps the zero byte and the "b" behind it; without it the array would
    // end after "new".
    EXPECT_TRUE(FileAPI::ByteArray2File(path("f"), QByteArray("new\0b", 5), false));
    EXPECT_EQ(FileAPI::File2ByteArray(path("f")), QByteArray("new\0b", 5));
}

TEST_F(FileAPITest, FailIfExistsKeepsTheOldFile)
{
    // With true as last argument the first write succeeds only because the file does not exist
    // yet.
    ASSERT_TRUE(FileAPI::ByteArray2File(path("f"), "old", true));
    EXPECT_FALSE(FileAPI::ByteArray2File(path("f"), "new", true));
    EXPECT_EQ(FileAPI::File2ByteArray(path("f")), QByteArray("old"));
}

TEST_F(FileAPITest, WriteIntoMissingFolderReportsFailure)
{
    EXPECT_FALSE(FileAPI::ByteArray2File(path("no/such/folder/f"), "x", false));
}

} // namespace
