/*
 * Builds registry trees in memory, turns them into text with serialize, reads that text back with
 * parse and compares the result with what went in. A table of awkward key names, value names and
 * data drives the round trip. Separate tests cover values on the root, a hand-edited fixture file
 * and path splitting. Nothing here pins the exact text that serialize writes, only that parse
 * recovers the same content.
 */
#include "platform/settings/RegistryTree.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

using namespace platform::settings;

namespace {

// Gives an empty array when the file cannot be opened, so a caller must assert that the result is
// not empty before it parses it.
QByteArray readFixture(const QString& name)
{
    QFile file(testsupport::fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct RoundTripCase
{
    const char* name;
    QString keyName;
    QString valueName;
    RegistryValue value;
};

// Most rows hold text that a line-based format could mistake for its own syntax, such as section
// brackets, "=", ";", "@", "%" or line breaks. The rest cover empty, negative and untyped data. A
// new escape rule in the writer should get a row here.
const RoundTripCase kRoundTripCases[] = {
    {"DefaultValue", "Key", "", RegistryValue::fromString("/opt/x")},
    {"NameThatLooksLikeTheDefaultMarker", "Key", "@", RegistryValue::fromString("at")},
    {"NameWithEquals", "Key", "a=b", RegistryValue::fromString("c=d")},
    {"NameThatLooksLikeASection", "Key", "[Key]", RegistryValue::fromString("]")},
    {"NameThatLooksLikeAComment", "Key", ";note", RegistryValue::fromString("; not a comment")},
    {"PercentSigns", "100%", "50%", RegistryValue::fromString("%20 stays %20")},
    {"LineBreaksAndTabs", "Key", "two\nlines", RegistryValue::fromString("a\r\nb\tc\n")},
    {"OuterSpaces", " Key ", " name ", RegistryValue::fromString("  ")},
    {"NonAsciiText", "Größe", "Währung", RegistryValue::fromString("€ ✓ 日本")},
    {"EmptyString", "Key", "Empty", RegistryValue::fromString("")},
    {"WindowsPath", "Key", "Folder", RegistryValue::fromString("C:\\Program Files\\Plan\\")},
    {"KeyNameWithBrackets", "a]b[c", "x", RegistryValue::fromString("y")},
    {"NegativeNumber", "Key", "n", RegistryValue::fromNumber(-2)},
    {"OtherType", "Key", "bin", RegistryValue{3, "raw data", 0}},
};

void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegistryTreeRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

// The awkward name sits in the middle of the path, so it has to survive as part of a longer
// section name. The neighbour key shows that an awkward value does not swallow or spill into
// another section.
TEST_P(RegistryTreeRoundTrip, ValueSurvivesWriteAndRead)
{
    const RoundTripCase& c = GetParam();
    const QStringList path{"Software", c.keyName, "Sub"};
    RegistryTree tree;
    tree.create(path)->setValue(c.valueName, c.value);
    tree.create({"Software", "Neighbour"})->setValue("n", RegistryValue::fromString("v"));

    const RegistryTree read = RegistryTree::parse(tree.serialize());

    const RegistryTree::Node* node = read.find(path);
    ASSERT_TRUE(node) << tree.serialize().constData();
    // Exactly one value must come back; a line break that was written raw could split the entry
    // into two.
    ASSERT_EQ(node->values.size(), 1u) << tree.serialize().constData();
    EXPECT_EQ(node->values.front().first, c.valueName);
    EXPECT_EQ(node->values.front().second, c.value);
    EXPECT_EQ(read.find({"Software", c.keyName})->name, c.keyName);
    ASSERT_TRUE(read.find({"Software", "Neighbour"}));
    EXPECT_EQ(read.find({"Software", "Neighbour"})->values.size(), 1u);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, RegistryTreeRoundTrip, ::testing::ValuesIn(kRoundTripCases), testsupport::CaseName{});

TEST(RegistryTree, ValuesOfTheRootSurviveWriteAndRead)
{
    RegistryTree tree;
    tree.create({})->setValue("top", RegistryValue::fromNumber(7));
    // A key without values must still be written, or it would vanish on reading.
    tree.create({"Child"});

    const RegistryTree read = RegistryTree::parse(tree.serialize());

    EXPECT_EQ(*read.find({})->value("top"), RegistryValue::fromNumber(7));
    EXPECT_TRUE(read.find({"Child"}));
}

TEST(RegistryTree, HandEditedFileKeepsWhatParses)
{
    const QByteArray lf = readFixture("hand-edited.ini");
    ASSERT_FALSE(lf.isEmpty());
    QByteArray crlfWithMark = lf;
    // The same text with Windows line ends and a UTF-8 byte order mark has to give the same tree.
    crlfWithMark.replace("\n", "\r\n").prepend("\xEF\xBB\xBF");

    for (const QByteArray& text : {lf, crlfWithMark}) {
        const RegistryTree tree = RegistryTree::parse(text);
        // The lookup is in lower case while the name checked below is "ABC", so find ignores case
        // but the node keeps its spelling.
        const RegistryTree::Node* abc = tree.find({"software", "quendral software", "8.0", "abc"});
        ASSERT_TRUE(abc);
        EXPECT_EQ(abc->name, "ABC");
        ASSERT_EQ(abc->values.size(), 4u);
        EXPECT_EQ(abc->values[0].first, "");
        EXPECT_EQ(abc->values[0].second, RegistryValue::fromString("/opt/templates/abc/"));
        EXPECT_EQ(abc->values[1].second, RegistryValue::fromString("8.0.2")) << "a repeated name keeps the last line";
        EXPECT_EQ(abc->values[2].second, RegistryValue::fromNumber(260));
        EXPECT_EQ(abc->values[3].second.type, 3u);
        EXPECT_EQ(abc->values[3].second.toText(), "");
        EXPECT_TRUE(tree.find({"Software", "Quendral Software", "8.0", "ABC", "Child"}));
        EXPECT_TRUE(tree.find({})->values.empty()) << "a value before any section belongs nowhere";
    }
}

TEST(RegistryTree, SplitPathSkipsEmptyParts)
{
    // Leading, doubled and trailing backslashes add no empty parts, and a forward slash is an
    // ordinary character.
    EXPECT_EQ(RegistryTree::splitPath("\\a\\\\b\\"), QStringList({"a", "b"}));
    EXPECT_EQ(RegistryTree::splitPath("a/b"), QStringList({"a/b"}));
    EXPECT_EQ(RegistryTree::splitPath(""), QStringList());
}

} // namespace
