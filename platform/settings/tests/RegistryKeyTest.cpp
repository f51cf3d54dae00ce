/*
 * Checks keys and values mainly through RegistryKey, the way callers use it. The first fixture
 * runs each of its tests once per scope, so both scopes are held to the same rules; the second
 * runs one number test over a table of values. Each test gets a new fixture, and with it a new
 * ScopeFolders, and builds the keys it needs. Set-up writes use ASSERT, because the later checks
 * mean nothing once such a write has failed.
 */
#include "platform/settings/RegistryKey.h"
#include "platform/settings/tests/ScopeFolders.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <limits>

using namespace platform::settings;
using platform::settings::test::ScopeFolders;

namespace platform::settings {
// Lets GoogleTest print the parameter by name; it must stand in the namespace of Scope to be found
// by argument-dependent lookup.
void PrintTo(Scope scope, std::ostream* out)
{
    *out << (scope == Scope::User ? "User" : "Machine");
}
} // namespace platform::settings

namespace {

const QString kBase = "Software\\Quendral Software\\8.0";

class RegistryKeyTest : public ::testing::TestWithParam<Scope>
{
protected:
    RegistryKey key(const QString& path) const { return RegistryKey(GetParam(), path); }
    Scope otherScope() const { return GetParam() == Scope::User ? Scope::Machine : Scope::User; }

    ScopeFolders m_folders;
};

TEST_P(RegistryKeyTest, CreatedKeyAndItsParentsExist)
{
    const RegistryKey edition = key(kBase + "\\Edition");
    ASSERT_FALSE(edition.exists());

    ASSERT_EQ(edition.create(), Status::Ok);

    EXPECT_TRUE(edition.exists());
    // Creating the deepest key is enough, since create() adds a node for every missing part on the
    // way.
    EXPECT_TRUE(key(kBase).exists());
    EXPECT_TRUE(key("Software").exists());
    // An existing key without values gives an empty list, not nullopt.
    EXPECT_EQ(edition.valueNames(), QStringList());
    EXPECT_EQ(edition.create(), Status::Ok) << "creating an existing key is no error";
    EXPECT_TRUE(QFile::exists(Registry::filePath(GetParam())));
}

TEST_P(RegistryKeyTest, ScopesAreSeparate)
{
    ASSERT_EQ(key(kBase).setString("Version", "8.0.1"), Status::Ok);

    // The same path in the other scope must not even exist, as each scope has its own store and
    // file.
    EXPECT_FALSE(RegistryKey(otherScope(), kBase).exists());
    EXPECT_FALSE(RegistryKey(otherScope(), kBase).value("Version"));
}

TEST_P(RegistryKeyTest, SubkeysAreSortedIgnoringCaseAndMissingKeyHasNone)
{
    for (const char* name : {"zeta", "Alpha", "beta", "_under", "Beta2"})
        ASSERT_EQ(key(kBase).subkey(name).create(), Status::Ok);
    // Runs through the existing "Alpha" in other letter case, so no sixth subkey may appear.
    ASSERT_EQ(key(kBase + "\\alpha\\deeper").create(), Status::Ok);

    // The order comes from the folded names: "_" sorts before "alpha", though it would follow an
    // unfolded "Alpha".
    EXPECT_EQ(key(kBase).subkeyNames(), QStringList({"_under", "Alpha", "beta", "Beta2", "zeta"}));
    EXPECT_EQ(key(kBase + "\\zeta").subkeyNames(), QStringList());
    EXPECT_FALSE(key(kBase + "\\missing").subkeyNames());
    EXPECT_FALSE(key(kBase + "\\missing").valueNames());
}

TEST_P(RegistryKeyTest, ValuesEnumerateInTheOrderFirstSet)
{
    const RegistryKey base = key(kBase);
    ASSERT_EQ(base.setString("b", "1"), Status::Ok);
    ASSERT_EQ(base.setString("", "folder"), Status::Ok);
    ASSERT_EQ(base.setNumber("a", 2), Status::Ok);
    // "B" is "b" in other case: its data is replaced in place, so the list keeps three names in
    // their old order.
    ASSERT_EQ(base.setString("B", "again"), Status::Ok);

    EXPECT_EQ(base.valueNames(), QStringList({"b", "", "a"}));
    EXPECT_EQ(base.value("b"), RegistryValue::fromString("again"));
}

TEST_P(RegistryKeyTest, StringValueReadsBackAsStored)
{
    const RegistryKey base = key(kBase);
    const QString longText(100000, QChar(u'x'));
    // The texts cover empty data, outer spaces that must be kept, a colon with a closing
    // backslash, and a size far beyond usual settings.
    for (const QString& text : {QString(), QString("  padded  "), QString("C:\\Program Files\\Plan\\"), longText}) {
        ASSERT_EQ(base.setString("Text", text), Status::Ok);
        const auto value = base.value("Text");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, RegistryValue::String);
        EXPECT_EQ(value->toText(), text);
    }
}

TEST_P(RegistryKeyTest, DefaultValueIsTheUnnamedOne)
{
    const RegistryKey templ = key(kBase + "\\ABC");
    ASSERT_FALSE(templ.value(""));

    ASSERT_EQ(templ.setString("", "/opt/templates/abc/"), Status::Ok);

    EXPECT_EQ(templ.value("")->toText(), "/opt/templates/abc/");
    // "@" marks the default value only in the file; asked for by name it is an ordinary value,
    // which is not set here.
    EXPECT_FALSE(templ.value("@"));
    ASSERT_EQ(templ.deleteValue(""), Status::Ok);
    EXPECT_FALSE(templ.value(""));
    EXPECT_TRUE(templ.exists());
}

TEST_P(RegistryKeyTest, KeysAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ASSERT_EQ(key(kBase + "\\MyEdition").setString("InstallDir", "/opt/x"), Status::Ok);
    // Reaches the same key and value as the write above, so the data changes while each spelling
    // stays.
    ASSERT_EQ(key("SOFTWARE\\quendral software\\8.0\\myedition").setString("INSTALLDIR", "/opt/y"), Status::Ok);

    EXPECT_TRUE(key("software\\QUENDRAL SOFTWARE\\8.0\\MYEDITION").exists());
    EXPECT_EQ(key(kBase).subkeyNames(), QStringList({"MyEdition"}));
    EXPECT_EQ(key("Software").subkeyNames(), QStringList({"Quendral Software"}));
    EXPECT_EQ(key(kBase + "\\MyEdition").valueNames(), QStringList({"InstallDir"}));
    EXPECT_EQ(key(kBase + "\\MYEDITION").value("installdir")->toText(), "/opt/y");
}

TEST_P(RegistryKeyTest, EmptyPathPartsAreSkipped)
{
    ASSERT_EQ(key("\\Software\\\\Quendral Software\\8.0\\").setString("Version", "8"), Status::Ok);

    EXPECT_EQ(key(kBase).value("Version")->toText(), "8");
    // The joined path ends in two backslashes, which add no parts, so this is the base key again.
    EXPECT_EQ(key(kBase).subkey("\\").value("Version")->toText(), "8");
}

TEST_P(RegistryKeyTest, DeleteValueRemovesOnlyThatValue)
{
    const RegistryKey base = key(kBase);
    ASSERT_EQ(base.setString("Keep", "1"), Status::Ok);
    ASSERT_EQ(base.setString("Drop", "2"), Status::Ok);

    EXPECT_EQ(base.deleteValue("DROP"), Status::Ok);
    EXPECT_EQ(base.valueNames(), QStringList({"Keep"}));
    EXPECT_EQ(base.deleteValue("Drop"), Status::NotFound);
    EXPECT_EQ(key(kBase + "\\Missing").deleteValue("Drop"), Status::NotFound);
    EXPECT_FALSE(key(kBase + "\\Missing").exists()) << "deleting a value creates no key";
}

TEST_P(RegistryKeyTest, RemoveTakesTheSubtreeAndNothingElse)
{
    ASSERT_EQ(key(kBase + "\\Gone\\Child\\Grandchild").setString("x", "1"), Status::Ok);
    ASSERT_EQ(key(kBase + "\\Gone").setString("y", "2"), Status::Ok);
    ASSERT_EQ(key(kBase + "\\Stays").setString("z", "3"), Status::Ok);

    // Removed in other letter case than created; the erased node owns its children, so the
    // grandchild goes with it.
    EXPECT_EQ(key(kBase + "\\GONE").remove(), Status::Ok);

    EXPECT_FALSE(key(kBase + "\\Gone").exists());
    EXPECT_FALSE(key(kBase + "\\Gone\\Child\\Grandchild").exists());
    EXPECT_EQ(key(kBase).subkeyNames(), QStringList({"Stays"}));
    EXPECT_EQ(key(kBase + "\\Stays").value("z")->toText(), "3");
    EXPECT_EQ(key(kBase + "\\Gone").remove(), Status::NotFound);
    // A lone backslash has no parts and so names the root, which remove() refuses before asking
    // the store.
    EXPECT_EQ(key("\\").remove(), Status::InvalidKey);
    EXPECT_TRUE(key(kBase).exists());
}

TEST_P(RegistryKeyTest, RecreatedKeyStartsEmpty)
{
    ASSERT_EQ(key(kBase + "\\Test").setString("old", "1"), Status::Ok);
    ASSERT_EQ(key(kBase + "\\Test").remove(), Status::Ok);

    // The old node is gone, so the new spelling "test" counts as the first one.
    ASSERT_EQ(key(kBase + "\\test").create(), Status::Ok);

    EXPECT_EQ(key(kBase + "\\Test").valueNames(), QStringList());
    EXPECT_EQ(key(kBase).subkeyNames(), QStringList({"test"}));
}

TEST_P(RegistryKeyTest, ProbeAnswersTrueOnAWritableFolder)
{
    EXPECT_TRUE(Registry::isWritable(GetParam()));
    EXPECT_FALSE(key(kBase).exists()) << "the probe leaves no key behind";
}

using testsupport::PrintTo;
// The lambda's result becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothScopes,
                         RegistryKeyTest,
                         ::testing::Values(Scope::User, Scope::Machine),
                         [](const auto& info) { return info.param == Scope::User ? "User" : "Machine"; });

struct NumberCase
{
    const char* name;
    qint32 number;
    QString text;
};

// Both ends of the 32-bit range and -1 test the sign: -1 is written as ffffffff and the smallest
// number as 80000000.
const NumberCase kNumberCases[] = {
    {"Small", 260, "260"},
    {"One", 1, "1"},
    {"Zero", 0, "0"},
    {"Negative", -1, "-1"},
    {"Largest", std::numeric_limits<qint32>::max(), "2147483647"},
    {"Smallest", std::numeric_limits<qint32>::min(), "-2147483648"},
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegistryNumberTest : public ::testing::TestWithParam<NumberCase>
{
protected:
    ScopeFolders m_folders;
};

TEST_P(RegistryNumberTest, NumberReadsBackAsDecimalText)
{
    const RegistryKey base(Scope::Machine, kBase);
    ASSERT_EQ(base.setNumber("Count", GetParam().number), Status::Ok);

    const auto value = base.value("count");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, RegistryValue::Number);
    EXPECT_EQ(value->number, GetParam().number);
    EXPECT_EQ(value->toText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, RegistryNumberTest, ::testing::ValuesIn(kNumberCases), testsupport::CaseName{});

} // namespace
