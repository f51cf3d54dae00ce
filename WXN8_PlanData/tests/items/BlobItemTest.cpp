/*
 * Checks how a picture item is written as XML and read back. A value may be raw bytes, the path of
 * a file or text found in the XML, and the tests fix which of these become base64 and which stay
 * as text. Most round trips write one item with Serialize and load the result into a second one.
 * Where the file event matters, record is connected before Deserialize, because the event is
 * raised during loading.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/items/BlobItem.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::fileBytes;
using testsupport::fixture;

namespace {

// Both lists grow together, so entry i of one belongs to entry i of the other.
struct Recorded
{
    QList<QVariant> bytes;
    QStringList names;
};

void record(BlobItem& item, Recorded& into)
{
    // The lambda keeps a reference to the caller's Recorded, which must therefore still exist
    // whenever the item raises the event.
    QObject::connect(&item, &BlobItem::ByteArrayToFile, [&into](const QVariant& bytes, const QString& name) {
        into.bytes.append(bytes);
        into.names.append(name);
    });
}

// The level sets the number of tabs before the element, and its children get one more: level 3
// gives three tabs and then four. The data line has no indent at either level.
struct LayoutCase
{
    const char* name;
    qint16 level;
    const char* expected;
};

const LayoutCase kDefaults[] = {
    {"LevelOne",
     1,
     "\t<blobitem id=\"\">\r\n\t\t<groupid>0</groupid>\r\n\t\t<miscid></miscid>\r\n\t\t<extension></extension>\r\n"
     "<data/>\r\n\t</blobitem>"},
    {"LevelThree",
     3,
     "\t\t\t<blobitem id=\"\">\r\n\t\t\t\t<groupid>0</groupid>\r\n\t\t\t\t<miscid></miscid>\r\n"
     "\t\t\t\t<extension></extension>\r\n<data/>\r\n\t\t\t</blobitem>"},
};

class BlobItemDefaults : public testing::TestWithParam<LayoutCase>
{};

TEST_P(BlobItemDefaults, WritesEmptyDataAndZeroGroup)
{
    BlobItem item;
    EXPECT_EQ(item.Serialize(0, GetParam().level), QString::fromUtf8(GetParam().expected));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Layout, BlobItemDefaults, testing::ValuesIn(kDefaults), testsupport::CaseName{});

// The six bytes of GIF89a fill two base64 groups exactly, giving the eight characters R0lGODlh
// with no padding.
TEST(BlobItem, WritesBytesAsTypedBase64AtTwoLevels)
{
    BlobItem item;
    item.setId(QStringLiteral("ABC"));
    item.setGroupId(12);
    item.setMiscId(QStringLiteral("OWNER"));
    item.setExtension(QStringLiteral("gif"));
    item.setValue(QByteArray("GIF89a"));
    const QString data =
        QStringLiteral("<data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">R0lGODlh</data>");
    EXPECT_EQ(item.Serialize(0, 1),
              "\t<blobitem id=\"ABC\">\r\n\t\t<groupid>12</groupid>\r\n\t\t<miscid>OWNER</miscid>\r\n"
              "\t\t<extension>gif</extension>\r\n" +
                  data + "\r\n\t</blobitem>");
    // The third argument replaces the element name in both the start and end tags. With this
    // option the data line is still expected in full.
    EXPECT_EQ(item.Serialize(sxmlExcludeBinaryContent, 2, "picture"),
              "\t\t<picture id=\"ABC\">\r\n\t\t\t<groupid>12</groupid>\r\n\t\t\t<miscid>OWNER</miscid>\r\n"
              "\t\t\t<extension>gif</extension>\r\n" +
                  data + "\r\n\t\t</picture>");
}

TEST(BlobItem, NamesAreEscapedSoTheElementStaysWellFormed)
{
    BlobItem item;
    item.setId(QStringLiteral("a\"b<"));
    item.setMiscId(QStringLiteral("x&y"));
    item.setExtension(QStringLiteral("<png>"));
    platform::xml::XmlDocument document;
    // Parsing the text first separates a badly formed element from a value that is merely read
    // back wrongly.
    ASSERT_TRUE(document.loadXML(item.Serialize(0, 1)));
    BlobItem back;
    back.Deserialize(item.Serialize(0, 1));
    EXPECT_EQ(back.id().toString(), "a\"b<");
    EXPECT_EQ(back.miscId().toString(), "x&y");
    EXPECT_EQ(back.extension(), "<png>");
}

TEST(BlobItem, FileValueReadsBackAsItsBytesWithTheFileEvent)
{
    BlobItem item;
    item.setId(QStringLiteral("0F0E0D0C0B0A09080706050403020100"));
    item.setExtension(QStringLiteral("png"));
    // The value is set to a path, but the written element carries the file's contents, so the
    // second item gets bytes and not a name.
    item.setValue(fixture("topics/red.png"));
    BlobItem back;
    Recorded events;
    record(back, events);
    back.Deserialize(item.Serialize(0, 1));
    EXPECT_EQ(back.value().toByteArray(), fileBytes(fixture("topics/red.png")));
    ASSERT_EQ(events.names.size(), 1);
    // The event's file name is the id, a dot and the extension.
    EXPECT_EQ(events.names.at(0), "0F0E0D0C0B0A09080706050403020100.png");
}

TEST(BlobItem, MissingFileWritesNoDataAndReadsNothing)
{
    BlobItem item;
    item.setId(QStringLiteral("X"));
    item.setValue(fixture("topics/none.png"));
    const QString text = item.Serialize(0, 1);
    // The data element is left out but its line ending remains, which leaves an empty line before
    // the closing tag.
    EXPECT_TRUE(text.contains("</extension>\r\n\r\n\t</blobitem>"));
    BlobItem back;
    back.setValue(QByteArray("old"));
    Recorded events;
    record(back, events);
    back.Deserialize(text);
    // With no data element to read, the earlier value survives and no event is raised.
    EXPECT_EQ(back.value().toByteArray(), QByteArray("old"));
    EXPECT_TRUE(events.names.isEmpty());
}

TEST(BlobItem, AttributeFormReadsAsTheSamePicture)
{
    BlobItem back;
    Recorded events;
    record(back, events);
    // Here the base64 is the text of the blobitem itself and the extension is an attribute. The
    // line break in the middle of the base64 must be ignored when decoding.
    back.Deserialize(QStringLiteral("<blobitem id=\"P1\" extension=\"gif\" xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" "
                                    "dt:dt=\"bin.base64\">R0lG\nODlh</blobitem>"));
    EXPECT_EQ(back.value().toByteArray(), QByteArray("GIF89a"));
    EXPECT_EQ(back.extension(), "gif");
    EXPECT_EQ(events.names, QStringList{"P1.gif"});
}

TEST(BlobItem, EmptyDataRaisesTheEventWithAnEmptyValue)
{
    BlobItem back;
    Recorded events;
    record(back, events);
    // An empty data element differs from a missing one: it still raises the event, with an empty
    // value.
    back.Deserialize(QStringLiteral("<blobitem id=\"E\"><extension>png</extension><data/></blobitem>"));
    ASSERT_EQ(events.bytes.size(), 1);
    EXPECT_TRUE(events.bytes.at(0).toString().isEmpty());
    EXPECT_EQ(events.names.at(0), "E.png");
}

// Start tags that do not declare base64, so the content has to be taken as plain text even when it
// happens to be the path of a real file.
struct NamedFileCase
{
    const char* name;
    const char* open; // the data element's start tag
};

const NamedFileCase kNamedFileCases[] = {
    {"Untyped", "<data>"},
    {"TypedAsText", "<data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"string\">"},
};

class BlobItemNamingAFile : public testing::TestWithParam<NamedFileCase>
{};

TEST_P(BlobItemNamingAFile, KeepsTheTextAndNeverReadsTheFile)
{
    const QString file = fixture("topics/red.png");
    BlobItem item;
    const QString element =
        QString("<blobitem id=\"P\"><extension>png</extension>") + GetParam().open + file + "</data></blobitem>";
    item.Deserialize(QVariant(element));
    EXPECT_TRUE(item.isTextFromData());
    EXPECT_EQ(item.value().toString(), file);
    const QString text = item.Serialize(0, 1);
    // The text goes back out in an untyped data element, whichever start tag it came in with.
    EXPECT_TRUE(text.contains("\r\n<data>" + file + "</data>\r\n")) << text.toStdString();
    // Sixteen base64 characters stand for the file's first 12 bytes, enough to show that its
    // contents did not reach the output.
    EXPECT_FALSE(text.contains(QString::fromLatin1(fileBytes(file).toBase64().left(16))));
    // Asking for the bytes of such text raises a type mismatch instead of opening the path that
    // the XML supplied.
    EXPECT_EQ(plantest::errorOf([&] { (void)item.pictureBytes(); }), com::ComError::TypeMismatch);

    // A file name that the program itself hands over is read.
    item.setValue(file);
    // Setting the value from code clears the mark left by loading, and that is what lets
    // pictureBytes open the same path.
    EXPECT_FALSE(item.isTextFromData());
    EXPECT_EQ(item.pictureBytes(), fileBytes(file));
}

INSTANTIATE_TEST_SUITE_P(DataForms, BlobItemNamingAFile, testing::ValuesIn(kNamedFileCases), testsupport::CaseName{});

} // namespace
