// The library's resource lookup through the shared module, its font size rule and its GUIDs.
#include "WXN8_Outline/OutlineLibrary.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using WXN8_Outline::OutlineLibrary;

// Creates or overwrites one file with the given text. An ASSERT_ macro returns from the enclosing
// function, so this helper must return void, and a failed open ends only the helper, not the test
// that called it. The QFile closes as it goes out of scope, so the text is on disk before the
// caller runs init.
void write(const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Points the library's shared resources at a temporary folder for one test. The destructor's body
// runs before dir is destroyed, so the setting is withdrawn while the folder still exists. The
// second init then replaces the texts taken from it, which later tests in the same process would
// otherwise still see.
struct Folder
{
    Folder() { OutlineLibrary::resourcesGlobal().setResourceFolder(dir.path()); }
    ~Folder()
    {
        OutlineLibrary::resourcesGlobal().setResourceFolder(QString());
        OutlineLibrary::init(QStringLiteral("en-us"), QString());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST(OutlineLibrary, TextsComeFromTheLibrarysResourceFile)
{
    OutlineLibrary::init(QStringLiteral("en-us"), QString());
    EXPECT_EQ(OutlineLibrary::text(QStringLiteral("plan")), QStringLiteral("Business Plan"));
    EXPECT_TRUE(OutlineLibrary::commandText(QStringLiteral("prompt_removeitem")).contains(QStringLiteral("#title#")));
    // An unknown id gives an empty string rather than an error.
    EXPECT_EQ(OutlineLibrary::text(QStringLiteral("missing")), QString());
}

// The file field holds the XML content itself, not a file name.
struct RegionCase
{
    const char* name;
    const char* locale;
    const char* file;
    const char* expected;
};

// The region is the part after the hyphen: for "en-us" the entry marked 'us' wins though it stands
// last, while 'US' does not match and the entry without a region is used.
const RegionCase kRegionCases[] = {
    {"RegionMatchWins",
     "en-us",
     "<r><resource id='x' region='gb'>gb</resource><resource id='x'>plain</resource>"
     "<resource id='x' region='us'>us</resource></r>",
     "us"},
    {"RegionComparedExactly",
     "en-us",
     "<r><resource id='x' region='gb'>gb</resource><resource id='x'>plain</resource>"
     "<resource id='x' region='US'>US</resource></r>",
     "plain"},
    {"LastPlainOneIsTheFallback",
     "en-us",
     "<r><resource id='x'>first</resource><resource id='x'>second</resource></r>",
     "second"},
    {"NoLocaleUsesOnlyPlainOnes",
     "",
     "<r><resource id='x' region='us'>us</resource><resource id='x'>plain</resource></r>",
     "plain"},
};

class OutlineLibraryRegion : public ::testing::TestWithParam<RegionCase>
{
};

TEST_P(OutlineLibraryRegion, ChoosesTheEntryForTheLocale)
{
    const RegionCase& c = GetParam();
    Folder folder;
    write(folder.path("Outline.xml"), c.file);
    // The file has to be written before init, as the texts are looked up in what init finds.
    OutlineLibrary::init(QString::fromLatin1(c.locale), QString());
    EXPECT_EQ(OutlineLibrary::text(QStringLiteral("x")), QString::fromLatin1(c.expected));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, OutlineLibraryRegion, ::testing::ValuesIn(kRegionCases), testsupport::CaseName{});

TEST(OutlineLibrary, LocalizedFileComesFirstAndTheLastInitDecides)
{
    Folder folder;
    write(folder.path("Outline.xml"), "<r><resource id='x'>plain</resource></r>");
    write(folder.path("Outline-en-us.xml"), "<r><resource id='x'>english</resource></r>");
    write(folder.path("Outline-fr-ca.xml"), "<r><resource id='x'>french</resource></r>");
    OutlineLibrary::init(QStringLiteral("fr-ca"), QString());
    EXPECT_EQ(OutlineLibrary::text(QStringLiteral("x")), QStringLiteral("french"));
    // A second init replaces both the texts and the help file of the first.
    OutlineLibrary::init(QStringLiteral("en-us"), QStringLiteral("help.chm"));
    EXPECT_EQ(OutlineLibrary::text(QStringLiteral("x")), QStringLiteral("english"));
    EXPECT_EQ(OutlineLibrary::helpfile(), QStringLiteral("help.chm"));
}

TEST(OutlineLibrary, FontSizeRoundsHalfToEven)
{
    EXPECT_EQ(OutlineLibrary::fontPointSize(-11, 96), 8);
    EXPECT_EQ(OutlineLibrary::fontPointSize(-10, 96), 8);  // 7.5 rounds to even
    EXPECT_EQ(OutlineLibrary::fontPointSize(-14, 96), 10); // 10.5 rounds to even
    // QFont reports -1 here when its size was set in pixels, so this also shows that the size is
    // in points.
    EXPECT_GT(OutlineLibrary::SystemFont(5).pointSizeF(), 0);
}

TEST(OutlineLibrary, GuidsHaveBothForms)
{
    const QString plain = OutlineLibrary::NewGUID(false);
    EXPECT_EQ(plain.size(), 32);
    EXPECT_EQ(plain, plain.toUpper());
    const QString braced = OutlineLibrary::NewGUID(true);
    // 32 digits, four hyphens and two braces make 38.
    EXPECT_EQ(braced.size(), 38);
    EXPECT_TRUE(braced.startsWith(u'{') && braced.endsWith(u'}'));
    EXPECT_NE(plain, OutlineLibrary::NewGUID(false));
}

} // namespace
