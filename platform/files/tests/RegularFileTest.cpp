/*
 * Checks that opening for reading accepts regular files, directly or through a link, and turns
 * away pipes, folders and devices without waiting. For each table row the fixture builds a new
 * folder with one entry of each kind, and the test compares the result of the open, the state of
 * the file and the answer of isRegular().
 */
#include "platform/files/RegularFile.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::files::RegularFile;

namespace {

struct RegularFileCase
{
    const char* name;
    const char* entry; // inside the test folder, or an absolute path
    // "plan.xml/part" counts as Missing although the system reports another error for it (ENOTDIR)
    // than for an absent name (ENOENT).
    RegularFile::Open expected;
};

// The folder holds "plan.xml" (a file), "pipe" (a named pipe with no writer), "folder", and links to the first two.
const RegularFileCase kRegularFileCases[] = {
    {"RegularFile", "plan.xml", RegularFile::Open::Opened},
    {"LinkToAFile", "link-to-plan", RegularFile::Open::Opened},
    {"NamedPipe", "pipe", RegularFile::Open::NotRegular},
    {"LinkToANamedPipe", "link-to-pipe", RegularFile::Open::NotRegular},
    {"Folder", "folder", RegularFile::Open::NotRegular},
    {"Device", "/dev/zero", RegularFile::Open::NotRegular},
    {"Missing", "nothing.xml", RegularFile::Open::Missing},
    {"InsideAFile", "plan.xml/part", RegularFile::Open::Missing},
};

class RegularFileOpen : public testing::TestWithParam<RegularFileCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile plan(path("plan.xml"));
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        plan.write("<plan/>");
        // Closing writes out the buffered bytes, which the test later reads through another QFile.
        plan.close();
        // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the
        // test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
        ASSERT_TRUE(QFile::link(path("plan.xml"), path("link-to-plan")));
        ASSERT_TRUE(QFile::link(path("pipe"), path("link-to-pipe")));
    }
    // An absolute entry such as "/dev/zero" is used as it is, while "pipe" becomes a path in the
    // test folder.
    QString path(const char* entry) const
    {
        const QString name = QString::fromUtf8(entry);
        return name.startsWith(u'/') ? name : m_folder.filePath(name);
    }

    QTemporaryDir m_folder;
};

using testsupport::PrintTo;

TEST_P(RegularFileOpen, OpensOnlyRegularFilesAndNeverWaits)
{
    QFile file(path(GetParam().entry));
    // A pipe opened the usual way would wait here for a writer that never comes.
    EXPECT_EQ(RegularFile::openForReading(file), GetParam().expected);
    // A refused file must be left closed, so that a caller cannot go on to read from it.
    EXPECT_EQ(file.isOpen(), GetParam().expected == RegularFile::Open::Opened);
    if (file.isOpen()) {
        EXPECT_EQ(file.readAll(), QByteArray("<plan/>")) << "read as usual once open";
        EXPECT_TRUE(file.atEnd());
    }
    // isRegular() must agree with the open in each row: true through a link to a file, false for a
    // missing entry.
    EXPECT_EQ(RegularFile::isRegular(path(GetParam().entry)), GetParam().expected == RegularFile::Open::Opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegularFileOpen, testing::ValuesIn(kRegularFileCases), testsupport::CaseName{});

} // namespace
