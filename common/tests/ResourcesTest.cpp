/*
 * Puts resource files into temporary folders, or uses the fixtures, and checks which file
 * ResourcesGlobal loads and which item Resources then picks. Each generated file usually holds its
 * own name in the item "source", so the value read back tells which file was chosen. The search
 * tries locale, language and plain name as .xml, then the same three as .xmlc, first in the
 * resource folder and then in the library folder. Later tests cover regions, groups, writing items
 * to files and a collection without a root.
 */
#include "common/Resources.h"
#include "common/CompressedResource.h"
#include "common/FileAPI.h"
#include "common/ResourcesGlobal.h"

#include "platform/com/ComError.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace common;

namespace {

// The text goes into the XML unescaped, so it must not contain "<" or "&".
QByteArray resourceXml(const QString& source)
{
    return "<?xml version=\"1.0\"?>\n<resources><resource id=\"source\">" + source.toUtf8() +
           "</resource></resources>\n";
}

// Writes each named file into the folder: ".xml" plainly, ".xmlc" packed; its "source" item names the file.
void makeFiles(const QString& folder, const QStringList& names)
{
    // A failed write ends this helper but not the calling test; the remaining files are then not
    // made.
    for (const QString& name : names) {
        QByteArray bytes = resourceXml(name);
        // The packed entry is called App.xml whatever the outer file is called, and
        // SettingRZK-en.xmlc still loads that way. The built-in password is needed because
        // ResourcesGlobal is given none.
        if (name.endsWith(".xmlc"))
            bytes = CompressedResource::pack(bytes, "App.xml", CompressedResource::password());
        ASSERT_TRUE(FileAPI::ByteArray2File(folder + "/" + name, bytes, false));
    }
}

struct LookupCase
{
    const char* name;
    QString locale;
    QStringList files;
    QString expected; // the "source" text, empty when nothing loads
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

const QStringList kAllSix = {"App-en-us.xml", "App-en.xml", "App.xml", "App-en-us.xmlc", "App-en.xmlc", "App.xmlc"};

// Any plain file beats any compressed one, even when it fits the locale less well: for en-us,
// App.xml wins over App-en-us.xmlc. For en-gb the region has no file, so the language part "en" is
// used. An empty locale still adds the dash, so App-.xml is tried before App.xml.
const LookupCase kLookups[] = {
    {"LocaleFirst", "en-us", kAllSix, "App-en-us.xml"},
    {"LanguageBeforePlain", "en-us", {"App-en.xml", "App.xml", "App-en-us.xmlc"}, "App-en.xml"},
    {"LanguageBeatsCompressed", "en-us", {"App-en.xml", "App.xmlc"}, "App-en.xml"},
    {"PlainBeforeCompressed", "en-us", {"App-en-us.xmlc", "App.xml"}, "App.xml"},
    {"CompressedLocaleFirst", "en-us", {"App-en-us.xmlc", "App-en.xmlc", "App.xmlc"}, "App-en-us.xmlc"},
    {"CompressedLanguage", "en-gb", {"App-en-us.xmlc", "App-en.xmlc", "App.xmlc"}, "App-en.xmlc"},
    {"OtherLanguageTakesPlain", "fr-fr", {"App-en.xml", "App.xml"}, "App.xml"},
    {"EmptyLocaleTriesDashDot", "", {"App-.xml", "App.xml"}, "App-.xml"},
    {"NoFile", "en-us", {}, ""},
    {"OtherNamesIgnored", "en-us", {"Other.xml", "App-de.xml"}, ""},
};

class ResourcesLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(ResourcesLookup, LoadsTheBestVariant)
{
    QTemporaryDir dir;
    makeFiles(dir.path(), GetParam().files);
    ResourcesGlobal global("App", dir.path());
    global.setLocaleID(GetParam().locale);
    const auto resources = global.GetResources();
    EXPECT_EQ(resources->ItemValue("source"), GetParam().expected);
    // The root is null exactly when no file was loaded, which tells that state from a loaded file
    // without the item.
    EXPECT_EQ(resources->Root().isNull(), GetParam().expected.isEmpty());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Resources, ResourcesLookup, ::testing::ValuesIn(kLookups), testsupport::CaseName{});

TEST(Resources, CompressedFileMadeByTheZipToolLoadsInTheCodePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(testsupport::fixture("App.xmlc"), dir.filePath("App.xmlc")));
    ResourcesGlobal global("App", dir.path());
    global.setLocaleID("en-us");
    const auto resources = global.GetResources();
    EXPECT_EQ(resources->ItemValue("source"), "compressed");
    // The fixture stores the last letter as the single byte E9, which is not valid UTF-8 here, so
    // this passes only if the code page is used for decoding.
    EXPECT_EQ(resources->ItemValue("accent"), QString::fromUtf8("caf\u00e9"));
}

TEST(Resources, BrokenPlainFileOrBadArchiveGivesAnEmptyCollection)
{
    QTemporaryDir dir;
    makeFiles(dir.path(), {"App.xmlc"});
    // The broken App.xml comes first in the search and ends it: the valid App.xmlc beside it is
    // not tried.
    ASSERT_TRUE(FileAPI::ByteArray2File(dir.filePath("App.xml"), "<resources><unclosed></resources>", false));
    ResourcesGlobal global("App", dir.path());
    EXPECT_TRUE(global.GetResources()->Root().isNull());

    // With the plain file gone the archive is reached, and its foreign password makes it
    // unreadable.
    QFile::remove(dir.filePath("App.xml"));
    ASSERT_TRUE(FileAPI::ByteArray2File(
        dir.filePath("App.xmlc"), CompressedResource::pack(resourceXml("x"), "App.xml", "other password"), false));
    EXPECT_TRUE(global.GetResources()->Root().isNull());
    EXPECT_EQ(global.GetResources()->ItemValue("source"), "");
}

TEST(Resources, ResourceFolderFallsBackToTheLibraryFolder)
{
    QTemporaryDir library;
    QTemporaryDir templateFolder;
    QTemporaryDir emptyFolder;
    makeFiles(library.path(), {"SettingRZK.xml"});
    makeFiles(templateFolder.path(), {"SettingRZK-en.xmlc"});
    ResourcesGlobal global("SettingRZK", library.path());
    global.setLocaleID("en-us");

    // The resource folder is searched through all its variants first, so its compressed file wins
    // over the plain one in the library folder.
    global.setResourceFolder(templateFolder.path());
    EXPECT_EQ(global.GetResources()->ItemValue("source"), "SettingRZK-en.xmlc");
    // Takes effect at the next call because collections are not shared by default and each call
    // loads again.
    global.setResourceFolder(emptyFolder.path());
    EXPECT_EQ(global.GetResources()->ItemValue("source"), "SettingRZK.xml");
    QFile::remove(library.filePath("SettingRZK.xml"));
    EXPECT_TRUE(global.GetResources()->Root().isNull());
}

TEST(Resources, ResourceNameOverridesTheTitleAndSharingKeepsTheFirst)
{
    QTemporaryDir dir;
    makeFiles(dir.path(), {"App.xml", "Other.xml"});
    ResourcesGlobal global("App", dir.path());
    // Without sharing, two calls give two separate objects.
    EXPECT_NE(global.GetResources(), global.GetResources());
    global.setResourceName("Other");
    EXPECT_EQ(global.GetResources()->ItemValue("source"), "Other.xml");
    // From here the first collection loaded is kept, so the later change of name back to "App" has
    // no effect on what is returned.
    global.setShareResources(true);
    const auto kept = global.GetResources();
    global.setResourceName("App");
    EXPECT_EQ(global.GetResources(), kept);
    EXPECT_EQ(global.GetResources()->ItemValue("source"), "Other.xml");
}

TEST(Resources, LocalizedFileNameCountsFoldersAndGivesEmptyWhenNoneExists)
{
    QTemporaryDir dir;
    // A folder of that name is enough, since only existence counts. The suffix goes before the
    // extension: "dictionary" + "-en" + ".dct", found after no en-us variant exists.
    ASSERT_TRUE(QDir(dir.path()).mkdir("dictionary-en.dct"));
    ResourcesGlobal global;
    global.setLocaleID("en-us");
    EXPECT_EQ(global.LocalizedFileName(dir.filePath("dictionary.dct")), dir.filePath("dictionary-en.dct"));
    EXPECT_EQ(global.LocalizedFileName(dir.filePath("thesaurus.the")), "");
}

struct ItemCase
{
    const char* name;
    QString locale;
    QString group; // empty: the root collection
    QString id;
    QString expected;
};

void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.name;
}

// The expected texts come from the "regions" fixture. An item for the exact locale is taken first,
// then one without a region; of two without a region the later one wins. Region names are compared
// with letter case. Typed items come back as text, such as "12" and "True".
const ItemCase kItems[] = {
    {"RegionGb", "en-gb", "", "copy", "gb"},
    {"RegionUs", "en-us", "", "copy", "us"},
    {"OtherRegionTakesNoRegion", "fr-fr", "", "copy", "any region"},
    {"LaterOfTwoWithoutRegionWins", "en-us", "", "two", "second"},
    {"RegionComparedWithCase", "en-us", "", "upper", "no region"},
    {"ApostropheInId", "en-us", "", "it's", "apostrophe"},
    {"MissingId", "en-us", "", "nothing", ""},
    {"TypedNumber", "en-us", "", "count", "12"},
    {"TypedBoolean", "en-us", "", "flag", "True"},
    {"GroupItemWithRegion", "en-gb", "group", "inner", "inner gb"},
    {"MissingGroup", "en-us", "nogroup", "inner", ""},
};

class ResourcesItems : public ::testing::TestWithParam<ItemCase>
{
};

TEST_P(ResourcesItems, ChooseByIdAndRegion)
{
    ResourcesGlobal global("regions", QString(WXN8_FIXTURES_DIR));
    global.setLocaleID(GetParam().locale);
    auto resources = global.GetResources();
    // A missing group gives an empty collection, not null, so the calls below work for the
    // MissingGroup row too.
    if (!GetParam().group.isEmpty())
        resources = resources->resources(GetParam().group);
    // Also checks that a group takes over the locale of its parent.
    EXPECT_EQ(resources->LocaleID(), GetParam().locale);
    EXPECT_EQ(resources->ItemValue(GetParam().id), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Resources, ResourcesItems, ::testing::ValuesIn(kItems), testsupport::CaseName{});

TEST(Resources, ItemFileWritesBinaryBytesOrUtf16Text)
{
    QTemporaryDir dir;
    ResourcesGlobal global("regions", QString(WXN8_FIXTURES_DIR));
    const auto resources = global.GetResources();

    EXPECT_EQ(resources->ItemFile("bin", dir.filePath("icon.bin")), dir.filePath("icon.bin"));
    // The length 4 is needed because the data starts with a zero byte.
    EXPECT_EQ(FileAPI::File2ByteArray(dir.filePath("icon.bin")), QByteArray("\x00\x01\x02\xff", 4));
    resources->ItemFile("accent", dir.filePath("text.bin"));
    // Text is written as UTF-16, low byte first and without a byte order mark: four characters
    // make eight bytes.
    EXPECT_EQ(FileAPI::File2ByteArray(dir.filePath("text.bin")), QByteArray("c\0a\0f\0\xe9\0", 8));
    // The file still holds those eight bytes, so this shows that a missing item empties it.
    resources->ItemFile("missing", dir.filePath("text.bin"));
    EXPECT_TRUE(QFile::exists(dir.filePath("text.bin")));
    EXPECT_TRUE(FileAPI::File2ByteArray(dir.filePath("text.bin")).isEmpty());
    EXPECT_THROW(resources->ItemFile("bin", dir.filePath("no/folder/icon.bin")), com::ComError);
}

TEST(Resources, ModuleFolderIsTheFolderOfTheBinary)
{
    // Static, so that its address lies inside the test program's binary; the address of a local
    // variable would lie on the stack.
    static const int anchor = 0;
    EXPECT_EQ(ResourcesGlobal::moduleFolder(&anchor), QCoreApplication::applicationDirPath());
    EXPECT_EQ(ResourcesGlobal().LibraryFolder(), QCoreApplication::applicationDirPath());
}

TEST(Resources, NewCollectionStartsWithUsEnglishAndNoRoot)
{
    Resources resources;
    EXPECT_EQ(resources.LocaleID(), "en-us");
    EXPECT_TRUE(resources.item("copy").isNull());
    EXPECT_EQ(resources.ItemValue("copy"), "");
    // Even without a root a group request returns a usable collection.
    EXPECT_TRUE(resources.resources("group")->Root().isNull());
}

} // namespace
