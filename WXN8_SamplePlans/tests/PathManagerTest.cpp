/*
 * Checks how PathManager turns an edition and a file name into a path in the user's or the
 * all-users sample folder, and how it tests whether a path can be written. Both folders are
 * templates under a temporary root, with the edition filling the placeholder. WritePath raises an
 * error for names that would lead outside, whereas FindExisting just returns an empty path.
 */
#include "WXN8_SamplePlans/PathManager.h"

#include "SampleFolders.h"

#include "platform/com/ComError.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {
namespace {

using tests::writeFile;

class PathManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // These are only strings; neither folder exists until a test or WritePath creates it.
        paths.LocalSamplesPath = folders.path(u"user/#EditionID#/Samples"_s);
        paths.CommonSamplesPath = folders.path(u"all/#EditionID#/Samples"_s);
    }

    tests::SampleFolders folders;
    PathManager paths;
};

TEST_F(PathManagerTest, WritePathPutsTheEditionInThePlaceholderAndMakesTheFolder)
{
    const QString path = paths.WritePath(u"SBP"_s, u"Bakery.pdf"_s);
    EXPECT_EQ(path, folders.path(u"user/SBP/Samples/Bakery.pdf"_s));
    EXPECT_TRUE(QFileInfo(folders.path(u"user/SBP/Samples"_s)).isDir());
    // Without a file name the result is the folder itself, with no trailing slash, and nothing is
    // created.
    EXPECT_EQ(paths.WritePath(u"XYZ"_s, QString()), folders.path(u"user/XYZ/Samples"_s));
    EXPECT_FALSE(QFileInfo::exists(folders.path(u"user/XYZ"_s))) << "no file name, no folder";
    paths.UseLocalSamples = false;
    EXPECT_EQ(paths.WritePath(u"SBP"_s, u"a.pdf"_s), folders.path(u"all/SBP/Samples/a.pdf"_s));
}

TEST_F(PathManagerTest, FindExistingLooksInTheUsersFolderFirstAndOnlyWhenItIsUsed)
{
    // a.pdf lies in both folders, b.pdf only in the all-users one and c.pdf at first in neither,
    // which separates search order from fallback.
    writeFile(folders.path(u"user/SBP/Samples/a.pdf"_s), "user");
    writeFile(folders.path(u"all/SBP/Samples/a.pdf"_s), "all");
    writeFile(folders.path(u"all/SBP/Samples/b.pdf"_s), "all");
    EXPECT_EQ(paths.FindExisting(u"SBP"_s, u"a.pdf"_s), folders.path(u"user/SBP/Samples/a.pdf"_s));
    EXPECT_EQ(paths.FindExisting(u"SBP"_s, u"b.pdf"_s), folders.path(u"all/SBP/Samples/b.pdf"_s));
    EXPECT_TRUE(paths.FindExisting(u"SBP"_s, u"c.pdf"_s).isEmpty());
    EXPECT_FALSE(paths.ExistsAnywhere(u"OTHER"_s, u"a.pdf"_s));
    paths.UseLocalSamples = false;
    // c.pdf now exists, but only in the user's folder, which must not be searched while it is
    // switched off.
    writeFile(folders.path(u"user/SBP/Samples/c.pdf"_s), "user");
    EXPECT_EQ(paths.FindExisting(u"SBP"_s, u"a.pdf"_s), folders.path(u"all/SBP/Samples/a.pdf"_s));
    EXPECT_FALSE(paths.ExistsAnywhere(u"SBP"_s, u"c.pdf"_s));
}

TEST_F(PathManagerTest, NamesFromOutsideNeverLeaveTheCache)
{
    // Three steps up from user/SBP/Samples is the root, where this file lies. An empty result for
    // that name below therefore means that it was refused, not that the file is absent.
    writeFile(folders.path(u"secret.pdf"_s), "not a sample");
    EXPECT_EQ(testsupport::errorOf([&] { paths.WritePath(u"../../x"_s, u"a.pdf"_s); }),
              com::ComError::BadFileNameOrNumber);
    EXPECT_EQ(testsupport::errorOf([&] { paths.WritePath(u"SBP"_s, u"../../../secret.pdf"_s); }),
              com::ComError::BadFileNameOrNumber);
    EXPECT_EQ(testsupport::errorOf([&] { paths.WritePath(u"SBP"_s, u".."_s); }), com::ComError::BadFileNameOrNumber);
    EXPECT_TRUE(paths.FindExisting(u"../.."_s, u"secret.pdf"_s).isEmpty());
    EXPECT_TRUE(paths.FindExisting(u"SBP"_s, u"../../../secret.pdf"_s).isEmpty());
    // The refused calls must not have created folders either, so the root holds nothing but the
    // file written above.
    EXPECT_EQ(QDir(folders.path(QString())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({u"secret.pdf"_s}));
}

TEST_F(PathManagerTest, CanWriteAsksWithoutMovingTheFile)
{
    const QString index = folders.path(u"all/SBP/Samples/sampleplans.xml"_s);
    writeFile(index, "<samples/>");
    EXPECT_TRUE(PathManager::CanWrite(index));
    // A folder can be asked about as well as a file.
    EXPECT_TRUE(PathManager::CanWrite(QFileInfo(index).absolutePath()));
    EXPECT_EQ(QDir(QFileInfo(index).absolutePath()).entryList(QDir::Files), QStringList({u"sampleplans.xml"_s}))
        << "the test leaves nothing behind";
    // Leaves the owner read permission only, so the file itself refuses writing although its
    // folder still allows it.
    QFile::setPermissions(index, QFile::ReadOwner);
    if (::geteuid() != 0) { // root writes any file
        EXPECT_FALSE(PathManager::CanWrite(index));
    }
    EXPECT_FALSE(PathManager::CanWrite(folders.path(u"missing/folder"_s)));
    EXPECT_FALSE(PathManager::CanWrite(QString()));
}

} // namespace
} // namespace WXN8_SamplePlans
