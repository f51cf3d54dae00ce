/*
 * Packs and unpacks an XML document in a password-protected zip archive and checks both directions
 * against other tools. A fixture archive tests reading, the unzip program tests writing, and a
 * table of unusable archives and passwords tests that unpack returns no value.
 */
#include "common/CompressedResource.h"

#include "common/FileAPI.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

using namespace common;

namespace {

const QString kPassword = "Vumo Brex Yardwork, Ltd. R.1987";

TEST(CompressedResource, BuiltInPasswordHas31Characters)
{
    EXPECT_EQ(CompressedResource::password().size(), 31);
}

TEST(CompressedResource, UnpacksArchiveMadeByTheZipTool)
{
    const auto xml = CompressedResource::unpack(FileAPI::File2ByteArray(testsupport::fixture("App.xmlc")), kPassword);
    ASSERT_TRUE(xml.has_value());
    EXPECT_TRUE(xml->contains("<resource id=\"source\">compressed</resource>"));
    // The single byte E9 must survive unpacking as it is; a conversion to UTF-8 would turn it into
    // C3 A9.
    EXPECT_TRUE(xml->contains("caf\xe9"));
}

TEST(CompressedResource, PackedArchiveRoundTripsAndOpensWithUnzip)
{
    const QByteArray document =
        "<?xml version=\"1.0\"?>\n<resources><resource id=\"a\">packed</resource></resources>\n";
    const QByteArray archive = CompressedResource::pack(document, "App.xml", kPassword);
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_EQ(CompressedResource::unpack(archive, kPassword), document);

    QTemporaryDir dir;
    const QString path = dir.filePath("App.xmlc");
    ASSERT_TRUE(FileAPI::ByteArray2File(path, archive, false));
    QProcess unzip;
    // The option -p writes the entry to standard output, so it can be compared with the document
    // byte for byte. A program that cannot be started fails at the wait below.
    unzip.start("unzip", {"-P", kPassword, "-p", path});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.exitCode(), 0);
    EXPECT_EQ(unzip.readAllStandardOutput(), document);
}

struct BadCase
{
    const char* name;
    QByteArray archive;
    QString password;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompressedResourceRefuses : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(CompressedResourceRefuses, AndGivesNothing)
{
    EXPECT_FALSE(CompressedResource::unpack(GetParam().archive, GetParam().password).has_value());
}

// Runs when the suite is registered, before any test body.
std::vector<BadCase> badCases()
{
    const QByteArray good = CompressedResource::pack("<a/>", "a.xml", kPassword);
    // An empty password gives the archive for the UnprotectedArchive row: passing a password for
    // it must fail too. The Truncated row loses the central directory, which a zip file keeps at
    // its end.
    const QByteArray plain = CompressedResource::pack("<a/>", "a.xml", QString());
    return {
        {"WrongPassword", good, "Not the password"},
        {"NoPassword", good, ""},
        {"UnprotectedArchive", plain, kPassword},
        {"Empty", QByteArray(), kPassword},
        {"NotAZip", "<resources/>", kPassword},
        {"Truncated", good.left(good.size() / 2), kPassword},
    };
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(CompressedResource,
                         CompressedResourceRefuses,
                         ::testing::ValuesIn(badCases()),
                         testsupport::CaseName{});

} // namespace
