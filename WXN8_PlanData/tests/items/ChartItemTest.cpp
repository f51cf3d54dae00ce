/*
 * Checks a chart item through its XML forms: the normal chartitem element, the publish form that
 * carries a picture, and the plan component form that gets a new id. The normal form is written by
 * one item and read by another. For the publish form, Deserialize comes first, and Body and Blobs
 * then derive a paragraph and a picture from what was loaded. Signal handlers play the part of the
 * item's holder, which can supply or replace XML while Serialize runs.
 */
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/store/XMLBlobs.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlNode;

namespace {

// The whole text is compared, so element order, tabs and line endings are part of the format. The
// date of a new item is written as midnight without a day.
const char* const kNewChart = "\t<chartitem id=\"\">\r\n"
                              "\t\t<title><![CDATA[Untitled]]></title>\r\n"
                              "\t\t<customtitle>False</customtitle>\r\n"
                              "\t\t<useradded>True</useradded>\r\n"
                              "\t\t<importcomponent>False</importcomponent>\r\n"
                              "\t\t<initdata>True</initdata>\r\n"
                              "\t\t<lastmodified>12:00:00 AM</lastmodified>\r\n"
                              "\t\t<views>1</views>\r\n"
                              "\t\t<defaultformat>False</defaultformat>\r\n"
                              "\t\t<groupid></groupid>\r\n"
                              "\t</chartitem>";

// A publish form as the word-processor store hands it over: the picture travels as typed base64.
const char* const kPlanItem = "<planitem type=\"chart\" id=\"C9\"><title>Sales</title>"
                              "<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"jpg\" "
                              "dt:dt=\"bin.base64\">/9j/4GNoYXJ0/9k=</image></planitem>";

TEST(ChartItem, NewItemWritesTheChartLayout)
{
    ChartItem item;
    EXPECT_EQ(item.Serialize(0, 1), QString(kNewChart));
}

// The flag is written as False for a chart not added by the user. Once read, it is a stored value,
// so changing the user flag afterwards does not turn it back to True.
TEST(ChartItem, InitDataIsFalseOnceStoredForATemplateChart)
{
    ChartItem item;
    item.setIsAddedByUser(false);
    const QString text = item.Serialize(0, 1);
    EXPECT_TRUE(text.contains("<initdata>False</initdata>"));

    ChartItem read;
    read.Deserialize(text);
    read.setIsAddedByUser(true);
    EXPECT_FALSE(read.InitData());
}

// When both ids are set, the template id takes the id attribute and A1 is not written there. A
// reader finds a single id, so it fills ID and leaves WxnID empty.
TEST(ChartItem, TemplateIdIsWrittenAndReadBackAsTheId)
{
    ChartItem item;
    item.setID("A1");
    item.setWxnID("WXN_CHART_1");
    const QString text = item.Serialize(0, 1);
    EXPECT_TRUE(text.startsWith("\t<chartitem id=\"WXN_CHART_1\">"));

    ChartItem read;
    read.Deserialize(text);
    EXPECT_EQ(read.ID(), "WXN_CHART_1");
    EXPECT_TRUE(read.WxnID().isEmpty());
}

TEST(ChartItem, FirstBlobsReadAddsAnEmptyBlobsElementAfterTheGroupLine)
{
    ChartItem item;
    // The getter has a side effect: calling it creates the collection, and from then on the empty
    // element is written directly after groupid with no line break between them.
    ASSERT_TRUE(item.Blobs());
    EXPECT_TRUE(item.Serialize(0, 1).contains("<groupid></groupid><blobs/>\r\n\t</chartitem>"));
}

TEST(ChartItem, ReadsEveryWrittenValueBack)
{
    ChartItem item;
    item.setID("C1");
    // The title contains the sequence that closes a CDATA section, so writing it unchanged would
    // cut the title short and break the element.
    item.setTitle("Cash & <flow> ]]> end");
    item.setIsCustomTitle(true);
    item.setIsImportComponent(true);
    item.setInitData(false);
    item.setView(3);
    item.setUseDefaultFormat(true);
    item.setGroupID("G&1");
    item.setLastModified(com::Date::fromDateTime(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 1))));
    item.OtherProperty()->Add("region", "north");

    ChartItem read;
    // Level 2 is used here, so the reader also has to cope with a deeper indent.
    read.Deserialize(item.Serialize(0, 2));
    EXPECT_EQ(read.ID(), "C1");
    EXPECT_EQ(read.Title(), item.Title());
    EXPECT_TRUE(read.IsCustomTitle());
    EXPECT_TRUE(read.IsImportComponent());
    EXPECT_FALSE(read.InitData());
    EXPECT_EQ(read.View(), 3);
    EXPECT_TRUE(read.UseDefaultFormat());
    EXPECT_EQ(read.GroupID().toString(), "G&1");
    EXPECT_EQ(read.LastModified(), item.LastModified());
    EXPECT_EQ(read.OtherProperty()->Count(), 1);
}

TEST(ChartItem, NulCharactersAreLeftOutOfEveryForm)
{
    ChartItem item;
    item.setID("OLD");
    item.setTitle(QString("Sa") + QChar(0) + "les");
    // XML has no way to hold a NUL character, so it must be dropped both in the normal form and in
    // the plan component form.
    for (const qint32 options : {0, int(sxmlPlanComponent)}) {
        const QString text = item.Serialize(options, 1);
        EXPECT_TRUE(text.contains("<![CDATA[Sales]]>")) << options;
        EXPECT_FALSE(text.contains(QChar(0))) << options;
    }
    EXPECT_FALSE(item.Serialize(sxmlPlanComponent, 1).contains("OLD"));
}

TEST(ChartItem, NotesStayInMemory)
{
    ChartItem item;
    item.setNotes("private");
    EXPECT_FALSE(item.Serialize(0, 1).contains("private"));
}

TEST(ChartItem, UnreadableInputChangesNothing)
{
    ChartItem item;
    item.setTitle("Kept");
    item.setView(4);
    // The inputs are a well-formed element of another kind, a truncated tag and an empty string.
    // In each case the earlier title and view must remain.
    for (const char* input : {"<tableitem id=\"X\"><title>Other</title></tableitem>", "<chartitem id=", ""}) {
        item.Deserialize(QString(input));
        EXPECT_EQ(item.Title(), "Kept") << input;
        EXPECT_EQ(item.View(), 4) << input;
    }
}

TEST(ChartItem, PublishFormGivesThePictureParagraphAndItsBlob)
{
    ChartItem item;
    item.Deserialize(QString(kPlanItem));
    EXPECT_EQ(item.ID(), "C9");
    // The image source is built from the item id and the picture's extension, the same name the
    // picture file gets below.
    EXPECT_EQ(item.Body(), "<P align=center><IMG src=\"C9.jpg\"></P>");

    auto folder = std::make_shared<PlanPictureFolder>();
    // The folder is set before Blobs is called, so that the picture has somewhere to be written
    // when it is fetched.
    item.setPictureFolder(folder);
    const std::shared_ptr<IcolBlobs> blobs = item.Blobs();
    ASSERT_TRUE(blobs);
    ASSERT_EQ(blobs->Count(), 1);
    const std::shared_ptr<BlobItem> blob = blobs->Item("C9");
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->extension(), "jpg");
    // The literal is split because the c of chart is a hex digit and would otherwise be read as
    // part of the escape before it. The value is 11 bytes: four, then five letters, then two.
    EXPECT_EQ(blob->value().toByteArray(),
              QByteArray("\xff\xd8\xff\xe0"
                         "chart\xff\xd9"));
    // The picture file goes to the plan's private folder under its checked name.
    EXPECT_TRUE(QFile::exists(folder->path() + "C9.jpg"));
}

// The id becomes part of a file name, so one that climbs out of the folder must produce an error
// and no file, either inside the folder or beside it.
TEST(ChartItem, PublishPictureWithAnUnsafeIdWritesNoFile)
{
    QString text = kPlanItem;
    text.replace("id=\"C9\"", "id=\"../escape\"");
    ChartItem item;
    item.Deserialize(text);
    auto folder = std::make_shared<PlanPictureFolder>();
    item.setPictureFolder(folder);
    const auto blobs = std::dynamic_pointer_cast<XMLBlobs>(item.Blobs());
    ASSERT_TRUE(blobs);
    // The result is ignored; the call is made because fetching the blob is what tries to write its
    // file. Indexes start at 1.
    blobs->ItemByIndex(1);
    EXPECT_FALSE(blobs->lastFileError().isEmpty());
    EXPECT_TRUE(QDir(folder->path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(folder->path()).filePath("../escape.jpg")));
}

TEST(ChartItem, PublishItemWithoutPictureFailsTheBody)
{
    ChartItem item;
    EXPECT_TRUE(item.Body().isEmpty());
    item.Deserialize(QString("<publishitem type=\"chart\" id=\"C9\"><publishitem id=\"P\"/></publishitem>"));
    // Loading a publish element without an image succeeds, and the error comes when the body is
    // asked for. Before loading, the body is simply empty.
    EXPECT_THROW(item.Body(), com::ComError);
}

TEST(ChartItem, EmptyHolderAnswerWritesTheRetainedPublishElement)
{
    ChartItem item;
    item.Deserialize(QString(kPlanItem));
    int asked = 0;
    // The handler receives the text by reference. Leaving it empty means the holder has nothing to
    // offer, so the item falls back on the element it kept from loading.
    QObject::connect(&item, &ChartItem::GetPublishXML, [&](const QVariant&, QString& text, qint32&) {
        ++asked;
        text.clear();
    });
    const QString text = item.Serialize(sxmlIncludePublishXML, 1);
    EXPECT_EQ(asked, 1);
    // The element was loaded as planitem but is written as publishitem, with its attributes kept.
    EXPECT_TRUE(text.contains("<publishitem type=\"chart\" id=\"C9\">"));
}

TEST(ChartItem, PlanComponentTakesANewIdForElementAndGroup)
{
    ChartItem item;
    item.setID("OLD");
    item.setIsAddedByUser(false);
    item.setUseDefaultFormat(true);
    item.setGroupID("G");
    item.OtherProperty()->Add("region", "north");
    QString seenNewId;
    QObject::connect(&item, &ChartItem::SerializePlanComponent, [&](XmlNode& element, qint32&) {
        // The new id travels to the handler in a temporary newid attribute. It must match the
        // final id and be gone from the finished text.
        seenNewId = element.attribute("newid");
    });

    const XmlNode element = [&] {
        platform::xml::XmlDocument document;
        document.loadXML(item.Serialize(sxmlPlanComponent, 1));
        // The node is used after its document has gone out of scope, so it has to keep the parsed
        // tree alive by itself.
        return document.documentElement();
    }();
    ASSERT_FALSE(element.isNull());
    const QString id = element.attribute("id");
    EXPECT_EQ(id.size(), 32);
    EXPECT_NE(id, "OLD");
    EXPECT_EQ(id, seenNewId);
    EXPECT_FALSE(element.hasAttribute("newid"));
    // The group takes the new id too, replacing G.
    EXPECT_EQ(element.selectSingleNode("./groupid").text(), id);
    // The next three values are fixed by this form: the item was set to not added by the user and
    // to the default format, yet the opposite is written.
    EXPECT_EQ(element.selectSingleNode("./useradded").text(), "True");
    EXPECT_EQ(element.selectSingleNode("./importcomponent").text(), "True");
    EXPECT_EQ(element.selectSingleNode("./defaultformat").text(), "False");
    EXPECT_TRUE(element.selectNodes(".//prop").isEmpty());
}

TEST(ChartItem, PlanComponentWorksOnTheElementTheHolderHandsBack)
{
    ChartItem item;
    QObject::connect(&item, &ChartItem::SerializePlanComponent, [](XmlNode& element, qint32&) {
        platform::xml::XmlDocument document;
        document.loadXML("<chartitem newid=\"" + element.attribute("newid") +
                         "\"><groupid/><extra>workbook</extra></chartitem>");
        // Assigning to the reference swaps in another element. The id step must then work on this
        // one, which is why the replacement carries the newid attribute over.
        element = document.documentElement();
    });
    const QString text = item.Serialize(sxmlPlanComponent, 1);
    EXPECT_TRUE(text.contains("<extra>workbook</extra>"));
    EXPECT_FALSE(text.contains("newid"));
}

} // namespace
