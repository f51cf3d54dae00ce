/*
 * Exercises PlanPictureFolder against the real file system. A parameterized suite feeds pairs of
 * id and extension to writePicture, which returns the path of the written file or throws
 * com::ComError. Two single tests then follow a folder through close and put a link in the way of
 * a write. Each test builds its own folder, so the checks on its content don't depend on test
 * order.
 */
#include "WXN8_PlanData/items/PlanPictureFolder.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using WXN8_PlanData::PlanPictureFolder;

namespace {

struct NameCase
{
    const char* name;
    const char* id;
    const char* extension;
    bool accepted;
};

// LongestId and TooLongId sit on either side of the length limit and must move together if it
// changes. Extensions are matched without regard to case, as the "JPEG" row shows.
const NameCase kNames[] = {
    {"ItemId", "0F0E0D0C0B0A09080706050403020100", "png", true},
    {"EditorId", "logo_1-a", "JPEG", true},
    {"LongestId", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "emf", true},
    {"TooLongId", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "png", false},
    {"Traversal", "../x", "png", false},
    {"Separator", "a/b", "png", false},
    {"Backslash", "a\\b", "png", false},
    {"EmptyId", "", "png", false},
    {"DotId", "a.b", "png", false},
    {"StrangeExtension", "abc", "desktop", false},
    {"EmptyExtension", "abc", "", false},
    {"ExtensionWithPath", "abc", "png/../../x", false},
};

class PlanPictureFolderNames : public testing::TestWithParam<NameCase>
{};

TEST_P(PlanPictureFolderNames, AcceptsOnlyStrictIdsAndPictureExtensions)
{
    PlanPictureFolder folder;
    const NameCase& c = GetParam();
    if (c.accepted) {
        const QString path = folder.writePicture(QString::fromUtf8(c.id), QString::fromUtf8(c.extension), "x");
        // absolutePath() has no trailing slash while folder.path() ends in one, so it is added
        // before comparing. Equality means the file lies directly in the folder, not in a
        // subfolder.
        EXPECT_EQ(QFileInfo(path).absolutePath() + u'/', folder.path());
    } else {
        EXPECT_THROW(folder.writePicture(QString::fromUtf8(c.id), QString::fromUtf8(c.extension), "x"),
                     com::ComError);
        // The folder was created for this case, so an empty directory proves that the refused call
        // left no partial file.
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Rules, PlanPictureFolderNames, testing::ValuesIn(kNames), testsupport::CaseName{});

TEST(PlanPictureFolder, IsPrivateAndGoneAfterClose)
{
    PlanPictureFolder folder;
    const QString path = folder.writePicture(QStringLiteral("A1"), QStringLiteral("gif"), "GIF89a");
    const QFileInfo dir(folder.path());
    EXPECT_EQ(dir.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("GIF89a"));
    // Closed before the folder goes, because on Windows an open handle can keep a file from being
    // deleted.
    file.close();
    folder.close();
    EXPECT_FALSE(QFileInfo::exists(dir.absoluteFilePath()));
    EXPECT_THROW(folder.writePicture(QStringLiteral("A1"), QStringLiteral("gif"), "x"), com::ComError);
}

TEST(PlanPictureFolder, ReplacesAPlantedLinkInsteadOfFollowingIt)
{
    QTemporaryDir outside;
    PlanPictureFolder folder;
    const QString target = outside.filePath(QStringLiteral("victim.txt"));
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    // The link bears the name that writePicture builds from its arguments, "A2" plus "." plus
    // "png", so the write below meets it.
    ASSERT_TRUE(QFile::link(target, folder.path() + QStringLiteral("A2.png")));
    folder.writePicture(QStringLiteral("A2"), QStringLiteral("png"), "new");
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(folder.path() + QStringLiteral("A2.png")).isSymLink());
}

} // namespace
