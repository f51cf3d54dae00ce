/*
 * Checks how PlanStringItem turns its fields into an XML element and back. The layout suite and
 * the filled item compare the output of Serialize as a whole string, so tabs, line breaks and
 * child order are part of the contract. Other tests feed that output, or hand-written XML, to
 * Deserialize and look at the getters. The rest deals with ids, with children supplied through a
 * signal, and with the blobs that live in the element the item holds.
 */
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/PlanStringItem.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using testsupport::fixture;

namespace {

struct PlanStringItemLayoutCase
{
    const char* name;
    qint32 options;
    qint16 level;
    const char* expected;
};

// The level is the number of tabs before the element, and its children get one more: level 2 gives
// two tabs and three. No line break follows the closing tag. Apart from the tabs both texts are
// the same, so sxmlExcludeTopicContent has no effect on an empty item.
const PlanStringItemLayoutCase kLayouts[] = {
    {"DefaultsLevelOne",
     0,
     1,
     "\t<planstringitem id=\"\">\r\n\t\t<title><![CDATA[]]></title>\r\n\t\t<customtitle>False</customtitle>\r\n"
     "\t\t<type>0</type>\r\n\t\t<lastmodified>12:00:00 AM</lastmodified>\r\n\t\t<lastmodifiedby></lastmodifiedby>\r\n"
     "\t\t<value><![CDATA[]]></value>\r\n\t\t<notes><![CDATA[]]></notes>\r\n\t\t<useradded>False</useradded>\r\n"
     "\t\t<importcomponent>False</importcomponent>\r\n\t\t<pagebreak>False</pagebreak>\r\n\t</planstringitem>"},
    {"ExcludedContentIgnoredLevelTwo",
     sxmlExcludeTopicContent,
     2,
     "\t\t<planstringitem id=\"\">\r\n\t\t\t<title><![CDATA[]]></title>\r\n\t\t\t<customtitle>False</customtitle>\r\n"
     "\t\t\t<type>0</type>\r\n\t\t\t<lastmodified>12:00:00 AM</lastmodified>\r\n"
     "\t\t\t<lastmodifiedby></lastmodifiedby>\r\n\t\t\t<value><![CDATA[]]></value>\r\n"
     "\t\t\t<notes><![CDATA[]]></notes>\r\n\t\t\t<useradded>False</useradded>\r\n"
     "\t\t\t<importcomponent>False</importcomponent>\r\n\t\t\t<pagebreak>False</pagebreak>\r\n\t\t</planstringitem>"},
};

class PlanStringItemLayout : public testing::TestWithParam<PlanStringItemLayoutCase>
{};

TEST_P(PlanStringItemLayout, WritesTheElementExactly)
{
    PlanStringItem item;
    EXPECT_EQ(item.Serialize(GetParam().options, GetParam().level), QString::fromUtf8(GetParam().expected));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Layout, PlanStringItemLayout, testing::ValuesIn(kLayouts), testsupport::CaseName{});

TEST(PlanStringItem, FilledItemWritesValueEscapeAndPictureLine)
{
    PlanStringItem item;
    // Reading this element supplies the id and an empty blobs child. None of the setters below
    // touches blobs, so the <blobs/> line in the output comes from here.
    item.Deserialize(QStringLiteral("<planstringitem id=\"C1\"><blobs/></planstringitem>"));
    item.setTitle(QStringLiteral("Cover & <Title>"));
    item.setTypeID(9);
    item.setLastModifiedBy(QStringLiteral("Ann & <Bob>"));
    item.setValue(QStringLiteral("<P>a ]]> b</P>"));
    item.setIsCustomTitle(true);
    // Title and value stand in CDATA, where & and < stay as they are, while lastmodifiedby is
    // plain text and needs entities. A CDATA section ends at the first "]]>", so that sequence
    // inside the value is written as "]]&gt;".
    EXPECT_EQ(item.Serialize(0, 1),
              "\t<planstringitem id=\"C1\">\r\n\t\t<title><![CDATA[Cover & <Title>]]></title>\r\n"
              "\t\t<customtitle>True</customtitle>\r\n\t\t<type>9</type>\r\n"
              "\t\t<lastmodified>12:00:00 AM</lastmodified>\r\n"
              "\t\t<lastmodifiedby>Ann &amp; &lt;Bob&gt;</lastmodifiedby>\r\n"
              "\t\t<value><![CDATA[<P>a ]]&gt; b</P>]]></value>\r\n\t\t<notes><![CDATA[]]></notes>\r\n"
              "\t\t<useradded>False</useradded>\r\n\t\t<importcomponent>False</importcomponent>\r\n"
              "\t\t<pagebreak>False</pagebreak>\r\n\t\t<blobs/>\r\n\t</planstringitem>");
}

TEST(PlanStringItem, ValueAndNotesReadBackUnchanged)
{
    PlanStringItem item;
    // The value holds real entities next to a raw "]]>". Reading must turn back only the "]]&gt;"
    // made by Serialize and leave "&lt;" and "&amp;" alone, or the stored markup would change.
    item.setValue(QStringLiteral("<P>1 &lt; 2 &amp; ]]> end</P>"));
    item.setNotes(QStringLiteral("x]]>y"));
    item.setLastModifiedBy(QStringLiteral("R&D <team>"));
    const QString text = item.Serialize(0, 1);
    XmlDocument document;
    // Parsing the text separately shows that it is well-formed, which a tolerant Deserialize alone
    // would not prove.
    ASSERT_TRUE(document.loadXML(text));
    PlanStringItem back;
    back.Deserialize(text);
    EXPECT_EQ(back.Value(), "<P>1 &lt; 2 &amp; ]]> end</P>");
    EXPECT_EQ(back.Notes(), "x]]>y");
    EXPECT_EQ(back.LastModifiedBy(), "R&D <team>");
}

TEST(PlanStringItem, WxnIdIsTheId)
{
    PlanStringItem item;
    item.setWxnID(QStringLiteral("NEWID"));
    EXPECT_EQ(item.ID(), "NEWID");
    EXPECT_TRUE(item.Serialize(0, 1).startsWith("\t<planstringitem id=\"NEWID\">"));
}

TEST(PlanStringItem, ChildrenAreAskedUnderTheOwnIdWhileTheElementGetsAFreshOne)
{
    PlanStringItem item;
    item.setID(QStringLiteral("OWN"));
    QString askedFor;
    // The handler returns its XML through the sXML reference, including its own indentation.
    // Serialize adds the line break in front of it, as the endsWith check below shows.
    QObject::connect(&item, &PlanStringItem::SerializeChildren, [&](const QString& id, QString& sXML, qint16) {
        askedFor = id;
        sXML = QStringLiteral("\t\t<children/>");
    });
    // A plan component gets a new id in its element, but the signal still carries "OWN", the id
    // under which a holder knows the children.
    const QString text = item.Serialize(sxmlPlanComponent | sxmlIncludeChildren, 1);
    EXPECT_EQ(askedFor, "OWN");
    EXPECT_FALSE(text.startsWith("\t<planstringitem id=\"OWN\""));
    EXPECT_TRUE(text.endsWith("\r\n\t\t<children/>\r\n\t</planstringitem>"));
}

TEST(PlanStringItem, AnyRootIsReadAsFarAsItsChildrenGo)
{
    PlanStringItem item;
    item.Deserialize(QStringLiteral("<tableitem id=\"TI\"><title>t</title><type>x</type><value>v</value></tableitem>"));
    EXPECT_EQ(item.ID(), "TI");
    EXPECT_EQ(item.Title(), "t");
    // "x" is not a number, so the type stays 0, and reading goes on to the value element behind it
    // instead of stopping.
    EXPECT_EQ(item.TypeID(), 0);
    EXPECT_EQ(item.Value(), "v");
}

TEST(PlanStringItem, PublishFormImagesBecomeBlobs)
{
    QFile file(fixture("topics/planitem-images.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PlanStringItem item;
    item.Deserialize(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(item.Value(), "<P>With pictures</P>");
    EXPECT_EQ(item.XMLObject().nodeName(), "planstringitem");
    // Asserted, not just expected, because the next line fetches the second blob. ItemByIndex
    // counts from one, so index 2 is the last of the two.
    ASSERT_EQ(item.Blobs()->Count(), 2);
    EXPECT_EQ(item.Blobs()->ItemByIndex(2)->id().toString(), "logo_2");
}

TEST(PlanStringItem, BlobsOfAnItemWithoutElementUseTheRootName)
{
    PlanStringItem item;
    // Called for its side effect: the item has no element yet, and asking for the blobs creates
    // one with a blobs child. The root name is "PlanStringItem" in mixed case, unlike the
    // lower-case name Serialize writes, and XML names are case-sensitive.
    item.Blobs();
    EXPECT_EQ(item.XMLObject().nodeName(), "PlanStringItem");
    EXPECT_FALSE(item.XMLObject().selectSingleNode(QStringLiteral("./blobs")).isNull());
}

} // namespace
