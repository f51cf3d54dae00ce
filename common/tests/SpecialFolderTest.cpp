/*
 * Asks for folders by number and checks the path that comes back or the error raised. One table
 * holds ids that must give a path, the other ids that must fail. Two further tests look at the
 * access rights of the temporary folder and at the environment variable that replaces the common
 * data folder.
 */
#include "common/SpecialFolder.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

using namespace common;

namespace {

struct Case
{
    const char* name;
    int id;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kKnown[] = {
    {"Temporary", SpecialFolder::Temporary},
    {"System", SpecialFolder::System},
    {"Personal", SpecialFolder::Personal},
    {"AppData", SpecialFolder::AppData},
    {"CommonAppData", SpecialFolder::CommonAppData},
    {"ProgramFiles", SpecialFolder::ProgramFiles},
};

class SpecialFolderKnown : public ::testing::TestWithParam<Case>
{
};

TEST_P(SpecialFolderKnown, IsAbsoluteWithoutTrailingSeparator)
{
    const QString path = SpecialFolder::FolderPath(GetParam().id);
    EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
    EXPECT_FALSE(path.endsWith('/')) << path.toStdString();
    // Both kinds of separator are checked, whatever the platform.
    EXPECT_FALSE(path.endsWith('\\')) << path.toStdString();
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(SpecialFolder, SpecialFolderKnown, ::testing::ValuesIn(kKnown), testsupport::CaseName{});

TEST(SpecialFolder, TemporaryFolderIsPrivateAndExists)
{
    const QFileInfo info(SpecialFolder::FolderPath(SpecialFolder::Temporary));
    EXPECT_TRUE(info.isDir());
    // Masks out the owner's rights and the execute bits; of the rest, none may be set.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST(SpecialFolder, CommonDataFollowsTheOverride)
{
    // Ends in a slash on purpose, to show that an overriding path is trimmed as well.
    qputenv("WXN8_COMMON_DATA", "/srv/wxn8/common/");
    EXPECT_EQ(SpecialFolder::FolderPath(SpecialFolder::CommonAppData), "/srv/wxn8/common");
    // Removed again because the variable would otherwise reach later tests in the same process.
    qunsetenv("WXN8_COMMON_DATA");
}

struct ErrorCase
{
    const char* name;
    int id;
    const char* description;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

// An unknown id and a known one without a folder raise the same error number, so only the
// description tells them apart.
const ErrorCase kErrors[] = {
    {"UnknownHighId", 0x7FFF, "Invalid CSIDL parameter passed."},
    {"UnknownNegativeId", -4, "Invalid CSIDL parameter passed."},
    {"KnownIdWithoutFolder", 0x14, "Folder not found."},
};

class SpecialFolderErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(SpecialFolderErrors, RaiseObjectErrorBase)
{
    try {
        SpecialFolder::FolderPath(GetParam().id);
        // Reached only when nothing was raised. An exception of another type is not caught below
        // and fails the test by itself.
        FAIL() << "no error raised";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ComError::ObjectErrorBase);
        EXPECT_EQ(e.description(), QString::fromUtf8(GetParam().description));
    }
}

INSTANTIATE_TEST_SUITE_P(SpecialFolder, SpecialFolderErrors, ::testing::ValuesIn(kErrors), testsupport::CaseName{});

} // namespace
