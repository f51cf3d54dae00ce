/*
 * Pins down how a collection of blobs is written as XML and read back, and how its temporary files
 * come and go with it. Reading creates a file named after the blob's id and extension, Remove
 * deletes it, and End reports the files still held through a signal. The tests compare the exact
 * text, the bytes on disk and the signals sent.
 */
#include "WXN8_EditText/Blobs.h"

#include "WXN8_EditText/Helpers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace WXN8_EditText;

namespace {

// Both ids have 32 characters, the length of the ids that Add makes up itself.
const QString kId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString kOther = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");

// Gives each test a new collection with a new, empty folder. The folder is set before a test loads
// anything, because Deserialize writes its files there.
class BlobsTest : public ::testing::Test
{
protected:
    void SetUp() override { blobs.setTempPath(dir.path()); }
    void load(const QString& xml) { blobs.Deserialize(xml); }
    QString file(const QString& id, const QString& ext) const { return dir.path() + u'/' + id + u'.' + ext; }

    // Declared before blobs, so it is destroyed after it and the folder outlives the collection.
    QTemporaryDir dir;
    colBlobItems blobs;
};

TEST_F(BlobsTest, EmptyCollectionAndEmptyBlobHaveTheirStoredForm)
{
    // The argument is the depth in tabs: 1 puts one tab before the element, and 2 below puts two
    // before blobitem and three before its extension.
    EXPECT_EQ(blobs.Serialize(1), QStringLiteral("\t<blobs>\r\n\t</blobs>"));
    BlobItem blob;
    blob.ID = kId;
    blob.Extension = QStringLiteral("gif");
    EXPECT_EQ(blob.Serialize(2, QStringLiteral("blobitem"), dir.path()),
              u"\t\t<blobitem id=\"" + kId + u"\">\r\n\t\t\t<extension>gif</extension>\r\n<data/>\r\n\t\t</blobitem>");
    // A path to a file that doesn't exist drops the data element and leaves an empty line, whereas
    // a blob without a value writes an unindented <data/>.
    blob.Value = QString(dir.path() + QStringLiteral("/missing.gif"));
    EXPECT_EQ(blob.Serialize(2, QStringLiteral("blobitem"), dir.path()),
              u"\t\t<blobitem id=\"" + kId + u"\">\r\n\t\t\t<extension>gif</extension>\r\n\r\n\t\t</blobitem>");
}

TEST_F(BlobsTest, BytesRoundTripThroughBase64AndWriteTheTemporaryFile)
{
    const QByteArray bytes("\x89PNG\r\n\x1a\n\x00\x01picture", 19);
    // An empty key makes Add create an id, and the extension is what follows the last dot, so
    // "pic.one.png" gives "png".
    auto blob = blobs.Add(QString(), QStringLiteral("c:/x/pic.one.png"));
    EXPECT_EQ(blob->Extension, u"png");
    EXPECT_EQ(blob->ID.size(), 32);
    blob->Value = bytes;
    const QString xml = blobs.Serialize(1);

    QTemporaryDir other;
    colBlobItems read;
    // This path ends in a slash while the one in SetUp doesn't; the collection has to take both.
    read.setTempPath(other.path() + u'/');
    read.Deserialize(xml);
    ASSERT_EQ(read.Count(), 1);
    // ItemByIndex counts from 1.
    EXPECT_EQ(read.ItemByIndex(1)->Value.toByteArray(), bytes);
    QFile written(other.path() + u'/' + blob->ID + u".png");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

TEST_F(BlobsTest, AddWithAHeldKeyInOtherCaseReusesTheBlob)
{
    blobs.Add(kId, QStringLiteral("a.gif"));
    // Ids match regardless of case, so no second blob appears, but the held one takes its
    // extension from the new name.
    auto again = blobs.Add(kId.toLower(), QStringLiteral("b.jpg"));
    EXPECT_EQ(blobs.Count(), 1);
    EXPECT_EQ(again->Extension, u"jpg");
    // A name without a dot counts as the extension as a whole.
    EXPECT_EQ(blobs.Add(QString(), QStringLiteral("nodot"))->Extension, u"nodot");
}

TEST_F(BlobsTest, ReadingKeepsTheLaterOfTwoEqualIdsAndEarlierBlobs)
{
    // Reading adds to what is held: this blob stays first, and the two equal ids after it make one
    // more, hence a count of 2 with "png" at index 2.
    blobs.Add(kOther, QStringLiteral("x.gif"));
    load(u"<blobs><blobitem id=\"" + kId +
         u"\"><extension>gif</extension><data/></blobitem>"
         u"<blobitem id=\"" +
         kId +
         u"\"><groupid>1</groupid><extension>png</extension><data/>"
         u"</blobitem></blobs>");
    ASSERT_EQ(blobs.Count(), 2);
    EXPECT_EQ(blobs.ItemByIndex(2)->Extension, u"png");
    // Empty data still makes a file. Its existence is checked first, since QFile also gives size 0
    // for a file that isn't there.
    EXPECT_TRUE(QFile::exists(file(kId, QStringLiteral("png"))));
    EXPECT_EQ(QFile(file(kId, QStringLiteral("png"))).size(), 0);
}

TEST_F(BlobsTest, NamesThatWouldLeaveTheFolderWriteNoFile)
{
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"../../evil\"><extension>png</extension>"
                                     "<data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"
                                     "QUJD</data></blobitem></blobs>"));
    // The blob itself is kept although its id yields no file.
    EXPECT_EQ(blobs.Count(), 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/..")).entryList({QStringLiteral("evil*")}).isEmpty());
}

TEST_F(BlobsTest, PathsOutsideTheFolderAreNotRead)
{
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    WriteFileBytes(secret, QByteArray("secret"));
    blobs.Add(QString(), secret);
    // Searching for the opening "<data" covers both the empty element and one with attributes and
    // content.
    EXPECT_FALSE(blobs.Serialize(1).contains(QStringLiteral("<data")));
}

TEST_F(BlobsTest, RemoveDeletesTheFileAndEndingReportsTheRest)
{
    // One blob has its extension as an attribute and its bytes as direct text, the other uses
    // child elements; both forms must be read.
    load(u"<blobs><blobitem id=\"" + kId +
         u"\" extension=\"gif\">R0lG</blobitem>"
         u"<blobitem id=\"" +
         kOther + u"\"><extension>gif</extension><data/></blobitem></blobs>");
    ASSERT_TRUE(QFile::exists(file(kId, QStringLiteral("gif"))));
    blobs.Remove(kId);
    EXPECT_FALSE(QFile::exists(file(kId, QStringLiteral("gif"))));
    // The spy starts after Remove, so the single signal comes from End and names the remaining
    // blob's file.
    QSignalSpy reported(&blobs, &colBlobItems::BlobTempFile);
    blobs.End();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.at(0).at(0).toString(), file(kOther, QStringLiteral("gif")));
}

TEST_F(BlobsTest, UseBuilderKeepsFilesAndReportsNothing)
{
    blobs.setUseBuilder(true);
    load(u"<blobs><blobitem id=\"" + kId + u"\"><extension>gif</extension><data/></blobitem></blobs>");
    blobs.RemoveAllData();
    EXPECT_TRUE(QFile::exists(file(kId, QStringLiteral("gif"))));
    // Loaded again because RemoveAllData has run; End should have a blob it could report, or a
    // count of zero would prove little.
    load(u"<blobs><blobitem id=\"" + kId + u"\"><extension>gif</extension><data/></blobitem></blobs>");
    QSignalSpy reported(&blobs, &colBlobItems::BlobTempFile);
    blobs.End();
    EXPECT_EQ(reported.count(), 0);
}

} // namespace
