/*
 * Checks how pictures are kept as base64 data inside a chart node and how they are written out as
 * files in a temporary folder. Most tests use a small node with its own folder, add files under
 * fixed ids and then look at the XML, the item list or the folder. The last test goes through a
 * chart item instead, to show that its pictures belong to the chart's own document.
 */
#include "WXN8_Treechart/TreechartBlobs.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/TreechartBlobitem.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_Treechart;
using platform::xml::XmlNode;

namespace {

const QString kId = "0123456789ABCDEF0123456789ABCDEF";
const QString kOtherId = "FEDCBA9876543210FEDCBA9876543210";

// A single node element with pictures bound to it and a folder to write to. Members are destroyed
// in reverse order, so blobs goes before the document it is bound to and before the folder.
struct Node
{
    QTemporaryDir dir;
    platform::xml::XmlDocument document;
    TreechartBlobs blobs;
    Node()
    {
        document.loadXML("<node id=\"N\"><title/></node>");
        blobs.BindToNode(document.documentElement());
        blobs.setTempPath(dir.path() + "/");
    }
    // Returns the full path. The file is closed when it goes out of scope, so the bytes are on
    // disk before the caller passes the path to Add.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
};

} // namespace

TEST(TreechartBlobs, AddStoresTheFileBytesInBase64UnderTheNode)
{
    Node node;
    // The last byte is not printable, so the comparison below shows that the data is kept as bytes
    // and not as text.
    node.blobs.Add(kId, node.write("logo.bmp", "BM\x01"));
    const XmlNode item = node.document.documentElement().selectSingleNode("blobs/blobitem");
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(item.attribute("id"), kId);
    EXPECT_EQ(item.selectSingleNode("extension").text(), "bmp");
    EXPECT_EQ(item.selectSingleNode("data").nodeTypedValue().toByteArray(), QByteArray("BM\x01"));
}

TEST(TreechartBlobs, AddWithAKnownKeyReplacesThatPictureInPlace)
{
    Node node;
    node.blobs.Add(kId, node.write("a.bmp", "one"));
    node.blobs.Add(kOtherId, node.write("b.gif", "two"));
    // The id is already present, so the count stays 2 and the new picture keeps place 1, with the
    // extension and bytes of the last file.
    node.blobs.Add(kId, node.write("c.png", "three"));
    ASSERT_EQ(node.blobs.Count(), 2);
    EXPECT_EQ(node.blobs.ItemByIndex(1)->Extension(), "png");
    EXPECT_EQ(node.blobs.ItemByIndex(1)->Value().toByteArray(), QByteArray("three"));
}

TEST(TreechartBlobs, AddNewWithoutAKeyAppendsAnEmptyPictureWithANewId)
{
    Node node;
    const auto item = node.blobs.AddNew("");
    // An empty key makes the collection create an id itself, 32 characters long like the fixed
    // ones above.
    EXPECT_EQ(item->ID().toString().size(), 32);
    const XmlNode element = node.blobs.blobsElement().firstChild();
    EXPECT_EQ(element.selectSingleNode("extension").text(), "");
    EXPECT_EQ(element.selectSingleNode("data").xml(), "<data/>");
}

TEST(TreechartBlobs, ReadingAPictureWritesItsFileOnlyInsideTheFolder)
{
    Node node;
    node.blobs.Add(kId, node.write("in.bmp", "abc"));
    // Places count from 1. With one picture stored, 0 and 2 are both out of range and give
    // nothing, as does an unknown id.
    EXPECT_FALSE(node.blobs.ItemByIndex(0));
    EXPECT_FALSE(node.blobs.ItemByIndex(2));
    EXPECT_FALSE(node.blobs.Item(kOtherId));
    // Removed first, so the file found below can only have been written by reading the item.
    QFile::remove(node.dir.filePath(kId + ".bmp"));
    ASSERT_TRUE(node.blobs.ItemByIndex(1));
    EXPECT_TRUE(QFile::exists(node.dir.filePath(kId + ".bmp")));

    // Ids and extensions come from chart data: a crafted one writes nothing.
    QDir(node.dir.path()).mkdir("inner");
    node.blobs.setTempPath(node.dir.filePath("inner") + "/");
    node.blobs.Deserialize(QString("<blobs><blobitem id=\"../escaped\"><extension>bmp</extension><data/></blobitem>"
                                   "<blobitem id=\"" +
                                   kOtherId + "\"><extension>b/../x</extension><data/></blobitem></blobs>"));
    // Both entries join the one already stored, 1 + 2 = 3, so an item whose id or extension
    // contains a path is still listed; only its file is not written.
    EXPECT_EQ(node.blobs.Count(), 3);
    EXPECT_FALSE(QFile::exists(node.dir.filePath("escaped.bmp")));
    EXPECT_TRUE(QDir(node.dir.filePath("inner")).isEmpty());
}

TEST(TreechartBlobs, DeserializeMergesByIdAndKeepsOthers)
{
    Node node;
    node.blobs.Add(kId, node.write("a.bmp", "keep"));
    Node source;
    source.blobs.Add(kOtherId, source.write("b.gif", "two"));
    source.blobs.Add("00000000000000000000000000000001", source.write("c.jpg", "three"));
    // The source brings two ids the node does not have, so one picture becomes three and the
    // existing one keeps its bytes.
    node.blobs.Deserialize(source.blobs.Serialize(0, ""));
    EXPECT_EQ(node.blobs.Count(), 3);
    EXPECT_EQ(node.blobs.Item(kId)->Value().toByteArray(), QByteArray("keep"));
    // The source wrote its files to its own folder, so this one must have been written while the
    // node took over the data.
    EXPECT_TRUE(QFile::exists(node.dir.filePath(kOtherId + ".gif")));
    EXPECT_TRUE(node.blobs.useInitNewItem());
}

TEST(TreechartBlobs, SerializeIsTheBlobsElementAndRemoveAllEmptiesIt)
{
    Node node;
    // The indent and the second argument make no difference to the result for an empty collection.
    EXPECT_EQ(node.blobs.Serialize(3, "x"), "<blobs/>");
    node.blobs.Add(kId, node.write("a.bmp", "x"));
    // Removing an id that is not there leaves the collection as it is.
    node.blobs.Remove(kOtherId);
    EXPECT_EQ(node.blobs.Count(), 1);
    node.blobs.RemoveAllData();
    EXPECT_EQ(node.blobs.Serialize(0, ""), "<blobs/>");
}

TEST(TreechartBlobs, TempPathGainsATrailingSeparator)
{
    TreechartBlobs blobs;
    // The added separator follows the style of the path: a backslash here, while a path that
    // already ends in one is left alone.
    blobs.setTempPath("C:\\Pictures");
    EXPECT_EQ(blobs.TempPath(), "C:\\Pictures\\");
    blobs.setTempPath("/tmp/p/");
    EXPECT_EQ(blobs.TempPath(), "/tmp/p/");
}

TEST(TreechartBlobs, PicturesOfAChartItemLandInTheChartAndSurviveAnUpdate)
{
    TreeChartXML chart;
    ASSERT_TRUE(chart.LoadXML("<treechart><nodes><node id=\"T\"><title>Owner</title><subtitle/><text/>"
                              "<nodes/></node></nodes></treechart>"));
    auto item = chart.GetTreeChartItem("T");
    QTemporaryDir dir;
    QFile file(dir.filePath("p.png"));
    file.open(QIODevice::WriteOnly);
    file.write("PNG");
    // Closed by hand because the file object is still alive when Add reads the path, and buffered
    // bytes might not be on disk yet.
    file.close();
    item->Blobs()->Add(kId, file.fileName());
    // The picture is in the chart before any update is called, so the item's collection works
    // directly on the chart's node.
    EXPECT_FALSE(chart.FindNode("T").selectSingleNode("blobs/blobitem").isNull());
    item->Title = "Founder";
    // The update may replace the title only: the picture and the nodes element have to be there
    // afterwards.
    chart.UpdateTreeChartItem(*item);
    const auto reread = chart.GetTreeChartItem("T");
    EXPECT_EQ(reread->Title, "Founder");
    EXPECT_EQ(reread->Blobs()->Count(), 1);
    EXPECT_FALSE(childElement(chart.FindNode("T"), "nodes").isNull());
}
