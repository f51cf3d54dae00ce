/*
 * Checks the XML a treechart item writes and what it accepts back, including the separate publish
 * form. Most tests set fields, call Serialize and then either search the text or Deserialize it
 * into a fresh item, so a value must survive both directions. The item also keeps an XML element
 * for its attachments, and with no such element it asks its holder through a signal. The root tag
 * given to Serialize is remembered and shapes the element that Blobs() creates later.
 */
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlNode;

namespace {

// Only title, value and notes are wrapped in CDATA; lastmodifiedby is plain text, so markup in it
// has to be escaped instead.
const char* const kNewTreechart = "\t<treechartitem id=\"\">\r\n"
                                  "\t\t<title><![CDATA[Untitled]]></title>\r\n"
                                  "\t\t<customtitle>False</customtitle>\r\n"
                                  "\t\t<type>0</type>\r\n"
                                  "\t\t<lastmodified>12:00:00 AM</lastmodified>\r\n"
                                  "\t\t<lastmodifiedby></lastmodifiedby>\r\n"
                                  "\t\t<value><![CDATA[]]></value>\r\n"
                                  "\t\t<notes><![CDATA[]]></notes>\r\n"
                                  "\t\t<useradded>False</useradded>\r\n"
                                  "\t\t<importcomponent>False</importcomponent>\r\n"
                                  "\t\t<pagebreak>False</pagebreak>\r\n"
                                  "\t</treechartitem>";

TEST(TreechartItem, NewItemWritesTheTreechartLayout)
{
    TreechartItem item;
    EXPECT_EQ(item.Serialize(0, 1), QString(kNewTreechart));
}

TEST(TreechartItem, SectionEndInTheValueIsProtectedAndRestored)
{
    TreechartItem item;
    // A CDATA section cannot hold its own end mark, so the > of the inner mark is written as an
    // entity. The reader turns it back, and the value matches the one that was set.
    item.setValue("<nodes><node><![CDATA[a]]></node></nodes>");
    const QString text = item.Serialize(0, 1);
    EXPECT_TRUE(text.contains("<value><![CDATA[<nodes><node><![CDATA[a]]&gt;</node></nodes>]]></value>"));

    TreechartItem read;
    read.Deserialize(text);
    EXPECT_EQ(read.Value(), item.Value());
}

TEST(TreechartItem, EditorEntitiesInTheValueStayAsWritten)
{
    // The entities belong to the editor's own markup. The reader may restore a protected section
    // end but must not decode these, or the inner text would turn into a real b tag.
    const QString value = "<nodes><node text=\"a &amp; b\">&lt;b&gt;</node></nodes>";
    TreechartItem item;
    item.setValue(value);
    TreechartItem read;
    read.Deserialize(item.Serialize(0, 1));
    EXPECT_EQ(read.Value(), value);
}

TEST(TreechartItem, ReadsEveryWrittenValueBack)
{
    TreechartItem item;
    item.setID("T1");
    // The title and notes carry a section end as well as markup, and the modifier's name needs
    // ordinary escaping, so both ways of protecting text are exercised.
    item.setTitle("Board ]]> & <staff>");
    item.setNotes("note ]]> with <markup> & more");
    item.setLastModifiedBy("A & <B>");
    item.setTypeID(nodeStrategyPyramid);
    item.setIsCustomTitle(true);
    item.setIsAddedByUser(true);
    item.setIsImportComponent(true);
    item.setPrintPageBreak(true);
    item.setLastModified(com::Date::fromDateTime(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 1))));
    item.OtherProperty()->Add("region", "north");

    TreechartItem read;
    // Written at level 3 and read without being told the depth, so indentation must not affect the
    // values.
    read.Deserialize(item.Serialize(0, 3));
    EXPECT_EQ(read.ID(), "T1");
    EXPECT_EQ(read.Title(), item.Title());
    EXPECT_EQ(read.Notes(), item.Notes());
    EXPECT_EQ(read.LastModifiedBy(), item.LastModifiedBy());
    EXPECT_EQ(read.TypeID(), nodeStrategyPyramid);
    EXPECT_TRUE(read.IsCustomTitle());
    EXPECT_TRUE(read.IsAddedByUser());
    EXPECT_TRUE(read.IsImportComponent());
    EXPECT_TRUE(read.PrintPageBreak());
    EXPECT_EQ(read.LastModified(), item.LastModified());
    EXPECT_EQ(read.OtherProperty()->Count(), 1);
}

TEST(TreechartItem, TemplateIdAndIdAreOneValue)
{
    TreechartItem item;
    // Both setters write the same stored value, so the last call wins whichever name it uses.
    item.setWxnID("W1");
    EXPECT_EQ(item.ID(), "W1");
    item.setID("I2");
    EXPECT_EQ(item.WxnID(), "I2");
}

TEST(TreechartItem, RootTagIsRememberedButOnlyTreechartElementsAreRead)
{
    TreechartItem item;
    item.setTitle("Written");
    // The tag replaces the usual root name for this text and stays with the item afterwards.
    const QString text = item.Serialize(0, 1, "orgchart");
    EXPECT_TRUE(text.startsWith("\t<orgchart id=\"\">"));
    EXPECT_TRUE(text.endsWith("</orgchart>"));

    TreechartItem read;
    read.Deserialize(text);
    // The root is not treechartitem, so nothing is read and the title keeps its default instead of
    // Written.
    EXPECT_EQ(read.Title(), "Untitled");

    // The item has no stored element yet, so Blobs() creates one and names it after the tag of the
    // last Serialize call.
    ASSERT_TRUE(item.Blobs());
    EXPECT_EQ(item.XMLObject().nodeName(), "orgchart");
}

TEST(TreechartItem, PlanComponentTakesANewIdAndEmptyProperties)
{
    TreechartItem item;
    item.setID("OLD");
    item.setIsImportComponent(false);
    item.setPrintPageBreak(true);
    item.OtherProperty()->Add("region", "north");
    // One counter serves both signals, since a plan component must raise neither, even though
    // sxmlIncludePublishXML is set as well.
    int events = 0;
    QObject::connect(&item, &TreechartItem::SerializeOther, [&](QString&, qint16) { ++events; });
    QObject::connect(&item, &TreechartItem::GetPublishXML, [&](const QVariant&, QString&, qint32&) { ++events; });

    const QString text = item.Serialize(sxmlPlanComponent | sxmlIncludePublishXML, 1);
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(text));
    const QString id = document.documentElement().attribute("id");
    EXPECT_EQ(id.size(), 32);
    EXPECT_NE(id, "OLD");
    EXPECT_TRUE(text.contains("\r\n\t\t<otherproperties/>"));
    // Writing as a plan component does not turn the importcomponent flag on; it shows the item's
    // own value, as pagebreak does.
    EXPECT_TRUE(text.contains("<importcomponent>False</importcomponent>"));
    EXPECT_TRUE(text.contains("<pagebreak>True</pagebreak>"));
    EXPECT_EQ(events, 0);
}

TEST(TreechartItem, AttachmentsComeFromTheHolderWithoutAnElement)
{
    TreechartItem item;
    qint16 askedLevel = 0;
    // The handler only notes the level, two below the item's own, and leaves the text empty, so no
    // blobs element appears.
    QObject::connect(&item, &TreechartItem::SerializeOther, [&](QString&, qint16 level) { askedLevel = level; });
    EXPECT_FALSE(item.Serialize(0, 2).contains("blobs"));
    EXPECT_EQ(askedLevel, 4);
}

TEST(TreechartItem, StoredAttachmentsAreWrittenOnTheirOwnLine)
{
    TreechartItem item;
    item.Deserialize(QString("<treechartitem id=\"T\"><blobs><blobitem id=\"B\"/></blobs></treechartitem>"));
    // Stored blobs start on a new line here, indented one tab deeper than the item.
    EXPECT_TRUE(item.Serialize(0, 1).contains("\r\n\t\t<blobs><blobitem id=\"B\"/></blobs>\r\n\t</treechartitem>"));
}

TEST(TreechartItem, PublishFormKeepsItsTypeAsBaseNameAndGivesThePicture)
{
    TreechartItem item;
    // The type attribute becomes the base name. The image is decoded from base64 into the first
    // blob, whose bytes read WMF-bytes.
    item.Deserialize(QString("<planitem type=\"orgchart\" id=\"O7\"><title>Staff</title>"
                             "<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" extension=\"wmf\" "
                             "dt:dt=\"bin.base64\">V01GLWJ5dGVz</image></planitem>"));
    EXPECT_EQ(item.Basename(), "orgchart");
    EXPECT_EQ(item.Title(), "Staff");
    // The body is generated, not read: the picture source is the id, a dot and the extension,
    // giving O7.wmf.
    EXPECT_EQ(item.Body(), "<P align=center><IMG src=\"O7.wmf\"></P>");
    const std::shared_ptr<IcolBlobs> blobs = item.Blobs();
    ASSERT_TRUE(blobs);
    const std::shared_ptr<BlobItem> blob = blobs->ItemByIndex(1);
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->value().toByteArray(), QByteArray("WMF-bytes"));
}

TEST(TreechartItem, ElementObjectMustBeAnElement)
{
    TreechartItem item;
    // A variant without an XML node raises instead of leaving the item with an element it cannot
    // use.
    EXPECT_THROW(item.setXMLObject(QVariant("text")), com::ComError);
    platform::xml::XmlDocument document;
    document.loadXML("<treechartitem id=\"X\"/>");
    item.setXMLObject(QVariant::fromValue(document.documentElement()));
    EXPECT_EQ(item.XMLObject().attribute("id"), "X");
}

} // namespace
