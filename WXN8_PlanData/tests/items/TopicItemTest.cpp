/*
 * Checks how a topic becomes XML text and is read back, down to exact tabs, line breaks and
 * element order. Tests fill an item through its setters or Deserialize, then compare the Serialize
 * output with literals or read it into a second item. While Serialize runs, signals let whoever
 * holds the topic supply the text for pictures and children, and lambdas play that holder here.
 * Blobs() works on the stored XML element, so some tests follow that element after a good or a
 * failed read.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TopicItem.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::fileText;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testsupport::fixture;

namespace {

// One exact-output case: options and level go straight to Serialize, and expected is the whole
// element as UTF-8 text.
struct TopicItemLayoutCase
{
    const char* name;
    qint32 options;
    qint16 level;
    const char* expected;
};

// Level sets the tab depth of the outer tags and children sit one tab deeper, so level 1 gives one
// tab and two, level 0 none and one. A date that was never set is written as 12:00:00 AM. With
// sxmlExcludeTopicContent the text element stays in place but empty, while title and notes keep
// their CDATA sections.
const TopicItemLayoutCase kTopicItemLayouts[] = {
    {"DefaultsLevelOne",
     0,
     1,
     "\t<topicitem id=\"\">\r\n\t\t<title><![CDATA[Untitled]]></title>\r\n\t\t<customtitle>False</customtitle>\r\n"
     "\t\t<text><![CDATA[]]></text>\r\n\t\t<lastmodified>12:00:00 AM</lastmodified>\r\n"
     "\t\t<notes><![CDATA[]]></notes>\r\n\t\t<useradded>False</useradded>\r\n"
     "\t\t<importcomponent>False</importcomponent>\r\n\t\t<pagebreak>False</pagebreak>\r\n"
     "\t\t<deleted>False</deleted>\r\n\t</topicitem>"},
    {"DefaultsLevelTwo",
     0,
     2,
     "\t\t<topicitem "
     "id=\"\">\r\n\t\t\t<title><![CDATA[Untitled]]></title>\r\n\t\t\t<customtitle>False</customtitle>\r\n"
     "\t\t\t<text><![CDATA[]]></text>\r\n\t\t\t<lastmodified>12:00:00 AM</lastmodified>\r\n"
     "\t\t\t<notes><![CDATA[]]></notes>\r\n\t\t\t<useradded>False</useradded>\r\n"
     "\t\t\t<importcomponent>False</importcomponent>\r\n\t\t\t<pagebreak>False</pagebreak>\r\n"
     "\t\t\t<deleted>False</deleted>\r\n\t\t</topicitem>"},
    {"ExcludedContentLevelZero",
     sxmlExcludeTopicContent,
     0,
     "<topicitem id=\"\">\r\n\t<title><![CDATA[Untitled]]></title>\r\n\t<customtitle>False</customtitle>\r\n"
     "\t<text/>\r\n\t<lastmodified>12:00:00 AM</lastmodified>\r\n\t<notes><![CDATA[]]></notes>\r\n"
     "\t<useradded>False</useradded>\r\n\t<importcomponent>False</importcomponent>\r\n"
     "\t<pagebreak>False</pagebreak>\r\n\t<deleted>False</deleted>\r\n</topicitem>"},
};

class TopicItemLayout : public testing::TestWithParam<TopicItemLayoutCase>
{};

TEST_P(TopicItemLayout, WritesTheElementExactly)
{
    // No setter is called, so every case shows pure defaults, including the title Untitled and an
    // empty id.
    TopicItem topic;
    EXPECT_EQ(topic.Serialize(GetParam().options, GetParam().level), QString::fromUtf8(GetParam().expected));
}

using testsupport::PrintTo;
// The using-declaration puts PrintTo into the namespace of the case struct, where gtest's
// argument-dependent lookup searches for a printer.
INSTANTIATE_TEST_SUITE_P(Layout, TopicItemLayout, testing::ValuesIn(kTopicItemLayouts), testsupport::CaseName{});

TEST(TopicItem, FilledTopicWritesFlagsDateAndPictures)
{
    TopicItem topic;
    // The read supplies the id and the stored blobs, and the setters then add the fields this
    // input leaves out.
    topic.Deserialize(QStringLiteral("<topicitem id=\"T1\"><blobs><blobitem id=\"B\"/></blobs></topicitem>"));
    topic.setTitle(QStringLiteral("  Plan & <Goals>  "));
    topic.setText(QStringLiteral("<P>x</P>"));
    topic.setNotes(QStringLiteral("n"));
    topic.setIsCustomTitle(true);
    topic.setIsAddedByUser(true);
    topic.setPrintPageBreak(true);
    topic.setLastModified(com::Date::fromParts(2026, 12, 31, 13, 2, 3));
    // The title loses its outer spaces, while & and < stay as typed because CDATA needs no
    // escaping. 13:02:03 comes out on a twelve-hour clock as 1:02:03 PM. The stored blobs follow
    // the deleted element with no line break between them.
    EXPECT_EQ(topic.Serialize(0, 1),
              "\t<topicitem id=\"T1\">\r\n\t\t<title><![CDATA[Plan & <Goals>]]></title>\r\n"
              "\t\t<customtitle>True</customtitle>\r\n\t\t<text><![CDATA[<P>x</P>]]></text>\r\n"
              "\t\t<lastmodified>12/31/2026 1:02:03 PM</lastmodified>\r\n\t\t<notes><![CDATA[n]]></notes>\r\n"
              "\t\t<useradded>True</useradded>\r\n\t\t<importcomponent>False</importcomponent>\r\n"
              "\t\t<pagebreak>True</pagebreak>\r\n\t\t<deleted>False</deleted><blobs><blobitem id=\"B\"/></blobs>\r\n"
              "\t</topicitem>");
}

TEST(TopicItem, HolderAnswersPicturesAndChildrenWhenAsked)
{
    TopicItem topic;
    topic.setID(QStringLiteral("T2"));
    qint16 otherLevel = -1;
    QString childrenFor;
    // Handlers answer by filling the sXML reference, so they must run inside the Serialize call. A
    // lambda connected without a context object is called directly, which ensures that.
    QObject::connect(&topic, &TopicItem::SerializeOther, [&](QString& sXML, qint16 Level) {
        otherLevel = Level;
        sXML = QStringLiteral("<blobs/>");
    });
    QObject::connect(&topic, &TopicItem::SerializeChildren, [&](const QString& id, QString& sXML, qint16) {
        childrenFor = id;
        sXML = QStringLiteral("\t\t<children/>");
    });
    const QString text = topic.Serialize(sxmlIncludeChildren | sxmlPlanComponent, 1);
    // Pictures are requested two levels below the topic, so level 1 asks for 3.
    EXPECT_EQ(otherLevel, 3);
    // sxmlPlanComponent replaces T2 with a new id of 32 characters, and the children are requested
    // under that new id. The opening tag checked below must carry the same one, or the children
    // would be gathered for an id that is not in the output.
    EXPECT_NE(childrenFor, "T2");
    EXPECT_EQ(childrenFor.size(), 32);
    // The picture text is appended exactly as the handler gave it, while the children text starts
    // on a new line.
    EXPECT_TRUE(text.contains("\t\t<otherproperties/><blobs/>\r\n\t\t<children/>\r\n\t</topicitem>"));
    EXPECT_TRUE(text.startsWith("\t<topicitem id=\"" + childrenFor + "\">"));
}

TEST(TopicItem, TextHoldingCdataEndSavesAndReadsBackUnchanged)
{
    TopicItem topic;
    topic.setTitle(QStringLiteral("a]]>b"));
    topic.setText(QStringLiteral("<P>]]></P>"));
    topic.setNotes(QStringLiteral("]]>]]>"));
    XmlDocument document;
    // Loading the text as a document first tells malformed output apart from a reader that fails
    // to restore the section end.
    ASSERT_TRUE(document.loadXML(topic.Serialize(0, 1)));
    TopicItem back;
    back.Deserialize(topic.Serialize(0, 1));
    EXPECT_EQ(back.Title(), "a]]>b");
    EXPECT_EQ(back.Text(), "<P>]]></P>");
    EXPECT_EQ(back.Notes(), "]]>]]>");
}

TEST(TopicItem, NulCutsTheTitleAndVanishesElsewhere)
{
    TopicItem topic;
    // A NUL ends the title, so Head stays and tail is lost. In the notes only the NUL itself goes,
    // and a and b close up to ab.
    topic.setTitle(QStringLiteral("Head") + QChar(0) + QStringLiteral("tail"));
    topic.setNotes(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    const QString text = topic.Serialize(0, 1);
    EXPECT_TRUE(text.contains("<title><![CDATA[Head]]></title>"));
    EXPECT_TRUE(text.contains("<notes><![CDATA[ab]]></notes>"));
}

TEST(TopicItem, ReadsChildrenInAnyOrderAndIgnoresOthers)
{
    TopicItem topic;
    // Element names match by exact case, so Title is skipped and title is used. A body element
    // fills the text. Flags accept true in any case but not -1, and dates are read month first, so
    // 1/2/2026 is 2 January.
    topic.Deserialize(QStringLiteral("<topicitem id=\"R\"><deleted>TRUE</deleted><Title>no</Title>"
                                     "<useradded>-1</useradded><pagebreak>true</pagebreak><body>B</body>"
                                     "<title>T</title><lastmodified>1/2/2026</lastmodified></topicitem>"));
    EXPECT_EQ(topic.ID(), "R");
    EXPECT_EQ(topic.Title(), "T");
    EXPECT_EQ(topic.Text(), "B");
    EXPECT_TRUE(topic.IsDeleted());
    EXPECT_FALSE(topic.IsAddedByUser());
    EXPECT_TRUE(topic.PrintPageBreak());
    EXPECT_EQ(topic.LastModified(), com::Date::fromParts(2026, 1, 2));
}

TEST(TopicItem, NonTopicInputChangesOnlyTheElement)
{
    for (const QString& input : {QStringLiteral("not xml"), QStringLiteral("<tableitem id=\"X\"><title>t</title></tableitem>")}) {
        TopicItem topic;
        topic.setTitle(QStringLiteral("Kept"));
        // Asking for the blobs first lets the topic hold an element, so the null check below
        // covers a read that has something to drop.
        topic.Blobs();
        topic.Deserialize(input);
        EXPECT_EQ(topic.Title(), "Kept");
        EXPECT_TRUE(topic.XMLObject().isNull());
    }
}

TEST(TopicItem, BlobsWorkOnTheLiveStoredElement)
{
    XmlDocument plan;
    ASSERT_TRUE(plan.loadXML(QStringLiteral("<topics><topicitem id=\"L\"><title>t</title></topicitem></topics>")));
    const XmlNode stored = plan.documentElement().firstChild();
    TopicItem topic;
    // The variant carries a handle to the node, not a copy of its XML, so the topic works inside
    // the plan document itself.
    topic.Deserialize(QVariant::fromValue(stored));
    EXPECT_EQ(topic.XMLObject(), stored);
    const auto blobs = topic.Blobs();
    ASSERT_TRUE(blobs);
    // The loaded element had no blobs child; asking for the collection creates one in place. Add
    // then writes the picture there too, so the plan document changes without any Serialize call.
    EXPECT_FALSE(stored.selectSingleNode(QStringLiteral("./blobs")).isNull());
    QVariant misc;
    blobs->Add(QStringLiteral("PIC1"), nodeTopic, misc, fixture("topics/dot.gif"));
    EXPECT_FALSE(stored.selectSingleNode(QStringLiteral("./blobs/blobitem[@id='PIC1']/data")).isNull());
}

TEST(TopicItem, PublishFormWithImagesBecomesTopicWithOneBlobPerImage)
{
    TopicItem topic;
    // Publish input is rebuilt as a topicitem element with one blob per image, so later calls work
    // as they do after a normal read.
    topic.Deserialize(fileText(fixture("topics/planitem-images.xml")));
    EXPECT_EQ(topic.ID(), "66666666666666666666666666666666");
    EXPECT_EQ(topic.Title(), "Published");
    EXPECT_EQ(topic.Text(), "<P>With pictures</P>");
    EXPECT_EQ(topic.XMLObject().nodeName(), "topicitem");
    const auto blobs = topic.Blobs();
    ASSERT_EQ(blobs->Count(), 2);
    // Positions count from 1: with two blobs, 1 is the png and 2 is the gif.
    const auto first = blobs->ItemByIndex(1);
    EXPECT_EQ(first->id().toString(), "0F0E0D0C0B0A09080706050403020100");
    EXPECT_EQ(first->extension(), "png");
    QFile png(fixture("topics/red.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_EQ(first->value().toByteArray(), png.readAll());
    EXPECT_EQ(blobs->ItemByIndex(2)->extension(), "gif");
}

TEST(TopicItem, PlanComponentWritesEmptyPropertiesAndAFreshIdEachTime)
{
    TopicItem topic;
    topic.setID(QStringLiteral("SAME"));
    topic.OtherProperty()->Add(QStringLiteral("region"), QStringLiteral("north"));
    const QString first = topic.Serialize(sxmlPlanComponent, 1);
    const QString second = topic.Serialize(sxmlPlanComponent, 1);
    // Sixty characters cover the whole id: one tab, 15 characters up to the opening quote and 32
    // of id make 48.
    EXPECT_NE(first.left(60), second.left(60));
    // The region property added above is dropped, and an empty container is written in its place.
    EXPECT_TRUE(first.contains("\t\t<otherproperties/>"));
    EXPECT_FALSE(first.contains("SAME"));
}

} // namespace
