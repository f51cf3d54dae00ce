/*
 * Pins the XML form of a parent-child row: what Serialize writes, what Deserialize takes over, and
 * how missing or odd attributes are treated. Rows are filled by setters or read from a literal
 * element and then inspected, and some go through both directions. Reading changes the row in
 * place, so several tests fill it first to show which fields survive.
 */
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

void fillTopicRow(AttachedItem& row)
{
    row.setIDValue("A");
    row.setParentID("P");
    row.setOrder(3);
    row.setTypeID(nodeTopic);
    row.setOutlineLevel(2);
    row.setOutlineNumber("1.2");
}

// The second argument sets the number of leading tabs and whether the level attribute appears, but
// not its value. With an outline level of 2, an argument of 1 gives one tab and level="2", while 0
// gives no tab and no level.
TEST(AttachedItem, WritesOneLineWithLevelAttributeOnlyAboveLevelZero)
{
    AttachedItem row;
    fillTopicRow(row);
    EXPECT_EQ(row.Serialize(0, 2),
              "\t\t<parentchild id=\"A\" type=\"topic\" parentid=\"P\" order=\"3\" level=\"2\" "
              "outlinenumber=\"1.2\"/>");
    EXPECT_EQ(row.Serialize(0, 0),
              "<parentchild id=\"A\" type=\"topic\" parentid=\"P\" order=\"3\" outlinenumber=\"1.2\"/>");
    EXPECT_EQ(row.Serialize(0, 1, "row"),
              "\t<row id=\"A\" type=\"topic\" parentid=\"P\" order=\"3\" level=\"2\" outlinenumber=\"1.2\"/>");
}

// The type set, the name written for it and the type that name gives when read, which need not be
// the one set.
struct AttachedItemTypeCase
{
    const char* name;
    qint32 type;
    const char* written;
    qint32 readBack;
};

// The first three types have no name of their own and are written as "other", so a tree chart
// comes back as nodeOther. The rest survive the round trip.
const AttachedItemTypeCase kAttachedItemTypeCases[] = {
    {"TreeChartIsOther", nodeTreeChart, "other", nodeOther},
    {"WorkbookIsOther", nodeWorkbook, "other", nodeOther},
    {"PlanSettingIsOther", nodePlansetting, "other", nodeOther},
    {"Appendix", nodeAppendix, "appendix", nodeAppendix},
    {"Table", nodeTable, "table", nodeTable},
    {"OrgChart", nodeOrgChart, "orgchart", nodeOrgChart},
};

class AttachedItemType : public ::testing::TestWithParam<AttachedItemTypeCase>
{
};

TEST_P(AttachedItemType, IsWrittenByNameAndReadBack)
{
    AttachedItem row;
    row.setIDValue("A");
    row.setTypeID(GetParam().type);
    const QString text = row.Serialize();
    EXPECT_TRUE(text.contains(QString(" type=\"%1\"").arg(GetParam().written))) << text.toStdString();
    AttachedItem back;
    back.Deserialize(text.trimmed());
    EXPECT_EQ(back.TypeID(), GetParam().readBack);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Examples,
                         AttachedItemType,
                         ::testing::ValuesIn(kAttachedItemTypeCases),
                         testsupport::CaseName{});

TEST(AttachedItem, TitleWithMarkupCharactersStaysWellFormed)
{
    AttachedItem row;
    row.setIDValue("A");
    row.setTitleField("Say \"a < b & c\"");
    const QString text = row.Serialize(0, 0);
    // The quotes must be escaped as well as the angle bracket and ampersand, because the title
    // sits in a quoted attribute. Loading the line then gives back the original text.
    EXPECT_TRUE(text.contains("title=\"Say &quot;a &lt; b &amp; c&quot;\"")) << text.toStdString();
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(text));
    EXPECT_EQ(document.documentElement().attribute("title"), "Say \"a < b & c\"");
}

// Key, parent, order and type are taken from the element. Title, level and outline number keep the
// row's earlier values even though the element carries all three.
TEST(AttachedItem, ReadingKeepsTitleLevelAndOutlineNumber)
{
    AttachedItem row;
    row.setTitleField("Mine");
    row.setOutlineLevel(4);
    row.setOutlineNumber("2.1");
    row.Deserialize("<parentchild id=\"X\" type=\"chart\" parentid=\"Y\" order=\"2.5\" title=\"T\" level=\"1\" "
                    "outlinenumber=\"9\"/>");
    EXPECT_EQ(row.IDValue().toString(), "X");
    EXPECT_EQ(row.ParentID().toString(), "Y");
    // 2.5 lies halfway and goes to the even neighbour 2, not up to 3.
    EXPECT_EQ(row.Order(), 2); // halves to even
    EXPECT_EQ(row.TypeID(), nodeChart);
    EXPECT_EQ(row.titleField(), "Mine");
    EXPECT_EQ(row.OutlineLevel(), 4);
    EXPECT_EQ(row.OutlineNumber(), "2.1");
}

TEST(AttachedItem, ReadingWithoutIdLeavesANullThatTheLoadIdCannotRead)
{
    AttachedItem row;
    row.Deserialize("<parentchild type=\"topic\" order=\"1\"/>");
    EXPECT_TRUE(com::isNull(row.IDValue()));
    EXPECT_TRUE(com::isNull(row.ParentID()));
    // The variant IDValue can hold the null, but ID() cannot turn it into its result and raises.
    // The cast discards the unused return value.
    EXPECT_THROW(static_cast<void>(row.ID()), com::ComError);
}

// The keys are stored before the type is looked at, so a caller that catches the error holds a
// partly filled row.
TEST(AttachedItem, ReadingWithoutTypeRaisesAfterSettingTheKeys)
{
    AttachedItem row;
    EXPECT_THROW(row.Deserialize("<parentchild id=\"B\" parentid=\"P\" order=\"1\"/>"), com::ComError);
    EXPECT_EQ(row.IDValue().toString(), "B");
    EXPECT_EQ(row.ParentID().toString(), "P");
}

// A received plan's row keeps its place in the outline, after its siblings, whatever its order holds.
TEST(AttachedItem, AnOrderThatIsMissingOrNoSixteenBitNumberReadsAsAfterAll)
{
    // In turn: no order, one above the 16-bit maximum of 32767, one too long for a 64-bit integer,
    // one just below the 32-bit minimum, and no number. None may raise, and the type must still be
    // read.
    for (const char* order :
         {"", " order=\"40000\"", " order=\"99999999999999999999999\"", " order=\"-2147483649\"", " order=\"x\""}) {
        AttachedItem row;
        row.Deserialize(QString("<parentchild id=\"A\" parentid=\"P\" type=\"topic\"%1/>").arg(order));
        EXPECT_EQ(row.Order(), AttachedItem::AfterAll) << order;
        EXPECT_EQ(row.TypeID(), nodeTopic);
    }
}

// An element of another name is ignored without an error, and the row keeps its key.
TEST(AttachedItem, OtherElementsChangeNothing)
{
    AttachedItem row;
    fillTopicRow(row);
    row.Deserialize("<topicitem id=\"Z\"/>");
    EXPECT_EQ(row.IDValue().toString(), "A");
}

TEST(AttachedItem, LoadInterfaceHasAFixedTitleAndEmptyBody)
{
    AttachedItem row;
    fillTopicRow(row);
    // Through this interface only the key can be changed here: the title and body setters have no
    // effect, and the title read is a constant, not the row's own titleField.
    IXMLObjectLoad& load = row;
    load.setTitle("New");
    EXPECT_EQ(load.Title(), "Untitled");
    EXPECT_EQ(row.titleField(), "");
    load.setID("K");
    EXPECT_EQ(row.IDValue().toString(), "K");
    load.setBody("x");
    EXPECT_EQ(load.Body(), "");
    // Without arguments the interface writes the row at indent level 1.
    EXPECT_EQ(load.Serialize(), row.Serialize(0, 1));
}

} // namespace
