/*
 * Exercises XMLBlobs, which keeps pictures as blobitem elements under an item element and writes
 * them out as files when they are read. Tests fill the collection with Add or Deserialize, then
 * check the stored XML, the file on disk, or both. Reading an item is the step that matters for
 * files: it sets the last path or the last error, so these are checked right after the read. The
 * remaining tests cover merging, selection by owner, the written layout and the choice of folder.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/store/XMLBlobs.h"

#include "testsupport/Fixtures.h"

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::fileBytes;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testsupport::fixture;

namespace {

// Returns the ids in document order, so one comparison checks both which children are left and
// where they stand.
QStringList blobIds(const XmlNode& container)
{
    QStringList ids;
    for (XmlNode child = container.firstChild(); !child.isNull(); child = child.nextSibling())
        ids.append(child.attribute(QStringLiteral("id")));
    return ids;
}

/** A `blobs` collection over an item element, writing into its own picture folder. */
class XMLBlobsFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.loadXML(QStringLiteral("<topicitem id=\"T\"/>")));
        // The folder is given before Init, so the collection has its place for files from the
        // start.
        blobs.setPictureFolder(folder);
        blobs.Init(nullptr, document.documentElement(), 103, QString());
    }
    // Looks the container up again on each call and so shows the document as it is at that moment.
    XmlNode container() const { return document.documentElement().selectSingleNode(QStringLiteral("./blobs")); }

    XmlDocument document;
    std::shared_ptr<PlanPictureFolder> folder = std::make_shared<PlanPictureFolder>();
    XMLBlobs blobs;
};

TEST_F(XMLBlobsFixture, AddStoresTheFileAndItemWritesTheSameBytes)
{
    QVariant misc = QStringLiteral("OWNER");
    // With no key given, the id is generated, which is why the test reads it back from the XML.
    // The extension comes from the file name and the owner from misc.
    blobs.Add(QVariant(), nodeTopic, misc, fixture("topics/dot.gif"));
    ASSERT_EQ(blobs.Count(), 1);
    const XmlNode stored = container().firstChild();
    const QString id = stored.attribute(QStringLiteral("id"));
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(stored.selectSingleNode(QStringLiteral("groupid")).text(), "12");
    EXPECT_EQ(stored.selectSingleNode(QStringLiteral("miscid")).text(), "OWNER");
    EXPECT_EQ(stored.selectSingleNode(QStringLiteral("extension")).text(), "gif");
    // Reading the item produces the file, named by id and extension.
    const auto item = blobs.Item(id);
    ASSERT_TRUE(item);
    EXPECT_EQ(blobs.lastFilePath(), blobs.TempPath() + id + ".gif");
    EXPECT_EQ(fileBytes(blobs.lastFilePath()), fileBytes(fixture("topics/dot.gif")));
    // With no path chosen by the test, files go under the picture folder.
    EXPECT_TRUE(blobs.TempPath().startsWith(folder->path()));
}

TEST_F(XMLBlobsFixture, RefusedNamesWriteNothingAndSayWhy)
{
    // The first id contains steps to a parent folder, and the second item has an extension that is
    // not accepted. Each refusal stops only the file: both items are still returned.
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"../../evil\"><extension>png</extension>"
                                     "<data>x</data></blobitem><blobitem id=\"ok\"><extension>sh</extension>"
                                     "<data>x</data></blobitem></blobs>"));
    ASSERT_TRUE(blobs.ItemByIndex(1));
    // Each error is checked before the next read, because the second read reports its own.
    EXPECT_TRUE(blobs.lastFileError().contains("../../evil"));
    ASSERT_TRUE(blobs.ItemByIndex(2));
    EXPECT_TRUE(blobs.lastFileError().contains("sh"));
    EXPECT_TRUE(QDir(folder->path()).isEmpty());
}

// Qt takes a plain function as message handler, so the lambda cannot capture, and the list has to
// live outside the test.
QStringList g_blobWarnings;

TEST_F(XMLBlobsFixture, AChartsSavedFormatKeepsItsBytesWithoutAFileOrAWord)
{
    g_blobWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        g_blobWarnings.append(text);
    });
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"C1\"><extension>s</extension>"
                                     "<data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"
                                     "Zm9ybWF0</data></blobitem></blobs>"));
    const auto item = blobs.ItemByIndex(1);
    // The handler applies to the whole process. It is put back before the assertions, since a
    // failed ASSERT would leave the test with it still installed.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->extension(), BlobItem::chartFormatExtension());
    // The data element is marked as base64, and the item returns the decoded bytes.
    EXPECT_EQ(item->pictureBytes(), QByteArray("format"));
    EXPECT_TRUE(blobs.lastFileError().isEmpty()) << blobs.lastFileError().toStdString();
    // No path and no error together mean that writing a file was not attempted, as opposed to
    // refused.
    EXPECT_TRUE(blobs.lastFilePath().isEmpty());
    EXPECT_EQ(g_blobWarnings, QStringList());
    EXPECT_TRUE(QDir(folder->path()).isEmpty()) << "no file among the pictures";
    EXPECT_FALSE(PlanPictureFolder::isAllowedExtension(BlobItem::chartFormatExtension())) << "nor is it a picture";
}

TEST_F(XMLBlobsFixture, DeserializeMergesInPlaceAndAppendsNewOnes)
{
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"A\"><miscid>1</miscid></blobitem>"
                                     "<blobitem id=\"B\"><miscid>2</miscid></blobitem></blobs>"));
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"C\"/><blobitem id=\"A\"><miscid>9</miscid></blobitem>"
                                     "</blobs>"));
    // A is updated where it stands, and B stays although the second text leaves it out. C is
    // listed first there but is new, so it goes to the end.
    EXPECT_EQ(blobIds(container()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(container().firstChild().selectSingleNode(QStringLiteral("miscid")).text(), "9");
}

TEST_F(XMLBlobsFixture, SelectionAndRemovalByOwner)
{
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"A\"><miscid>X</miscid></blobitem>"
                                     "<blobitem id=\"B\"><miscid></miscid></blobitem>"
                                     "<blobitem id=\"C\"><miscid>X</miscid></blobitem>"
                                     "<blobitem id=\"D\"><miscid>Y</miscid></blobitem></blobs>"));
    // An empty owner means two things: for nodePlansetting it selects all four items, while for
    // nodeTopic it selects only items whose miscid is empty, here B.
    EXPECT_EQ(blobs.GetAllBlobs(nodePlansetting, QString())->count(), 4);
    EXPECT_EQ(blobs.GetAllBlobs(nodePlansetting, QStringLiteral("X"))->count(), 2);
    const auto emptyOwner = blobs.GetAllBlobs(nodeTopic, QString());
    ASSERT_EQ(emptyOwner->count(), 1);
    // The returned collection counts from 1.
    EXPECT_EQ(emptyOwner->item(1)->ID(), "B");
    blobs.RemoveByMiscID(QStringLiteral("X"));
    EXPECT_EQ(blobIds(container()), (QStringList{"B", "D"}));
}

TEST_F(XMLBlobsFixture, SerializeWritesTheContainerAtItsLevel)
{
    // The element is called blobs even when another name is passed. The second argument is the
    // depth in tabs: 1 here, 2 below.
    EXPECT_EQ(blobs.Serialize(0, 1, QStringLiteral("other"), nodePlansetting, QString()), "\t<blobs>\r\n\t</blobs>");
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"A\"><extension>png</extension><data/></blobitem></blobs>"));
    // Fields absent from the stored item are filled in, groupid as 0 and miscid as empty. The data
    // element is written without indentation, and lines end in CR LF.
    EXPECT_EQ(blobs.Serialize(0, 2, QStringLiteral("blobs"), nodePlansetting, QString()),
              "\t\t<blobs>\r\n\t\t\t<blobitem id=\"A\">\r\n\t\t\t\t<groupid>0</groupid>\r\n\t\t\t\t<miscid></miscid>\r\n"
              "\t\t\t\t<extension>png</extension>\r\n<data/>\r\n\t\t\t</blobitem>\r\n\t\t</blobs>");
}

TEST_F(XMLBlobsFixture, TempPathGetsATrailingSeparator)
{
    QTemporaryDir chosen;
    blobs.setTempPath(chosen.path());
    EXPECT_EQ(blobs.TempPath(), chosen.path() + u'/');
    // A path that already ends in a separator must not get a second one.
    blobs.setTempPath(chosen.path() + u'/');
    EXPECT_EQ(blobs.TempPath(), chosen.path() + u'/');
    blobs.Deserialize(QStringLiteral("<blobs><blobitem id=\"A\"><extension>png</extension><data>pic</data>"
                                     "</blobitem></blobs>"));
    // Called for its effect of writing the file, so the result is not used. The data has no base64
    // mark, and its text is written as it is.
    blobs.Item(QStringLiteral("A"));
    EXPECT_EQ(fileBytes(chosen.filePath(QStringLiteral("A.png"))), QByteArray("pic"));
}

} // namespace
