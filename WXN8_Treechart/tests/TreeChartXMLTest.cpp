/*
 * Checks that a chart document can be loaded, rearranged, extended, updated and saved without
 * losing nodes, and that its outline keeps up with the edits. Most tests load a fixture, change it
 * by node id and compare the whole tree with a compact string such as "T(A(A1,A2),B,C(C1))". That
 * string is read from the XML elements and not from the outline, so outline checks are made
 * separately and a fault in one cannot hide in the other.
 */
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_Treechart;
using platform::xml::XmlNode;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(WXN8_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

// The tree as "T(A(A1,A2),B,C(C1))", read from the document itself.
QString shape(const XmlNode& node)
{
    QString text = node.attribute("id");
    const XmlNode nodes = childElement(node, "nodes");
    QStringList children;
    for (XmlNode child = nodes.isNull() ? XmlNode() : nodes.firstChild(); !child.isNull(); child = child.nextSibling())
        children << shape(child);
    // A node without a nodes element and one with an empty nodes element both come out as the bare
    // id. A test that cares about the difference has to look at the element itself.
    return children.isEmpty() ? text : text + "(" + children.join(",") + ")";
}

QString shape(const TreeChartXML& chart)
{
    const XmlNode nodes = childElement(chart.RootElement(), "nodes");
    QStringList tops;
    for (XmlNode child = nodes.firstChild(); !child.isNull(); child = child.nextSibling())
        tops << shape(child);
    return tops.join(",");
}

// Loads a fixture and builds its outline, which is the starting state for most tests. The load is
// checked with EXPECT because GoogleTest's fatal assertions cannot be used in a constructor.
struct TreeChartXMLLoaded
{
    TreeChartXML chart;
    explicit TreeChartXMLLoaded(const char* name = "company.xml")
    {
        EXPECT_TRUE(chart.LoadFile(fixture(name)));
        chart.outline().Refresh();
    }
};

} // namespace

TEST(TreeChartXML, LoadsChartAndOutlinesLevelsAndChildren)
{
    TreeChartXMLLoaded loaded;
    QStringList rows;
    // Each row reads id, parent id, level and number of children. Levels start at 1 and the top
    // has no parent, so T with three children is "T::1:3". Rows follow document order, each parent
    // directly before its subtree.
    for (const auto& node : loaded.chart.outline().Nodes())
        rows << QString("%1:%2:%3:%4").arg(node->ID).arg(node->ParentID).arg(node->Level).arg(node->ChildrenCount);
    EXPECT_EQ(rows.join(" "), "T::1:3 A:T:2:2 A1:A:3:0 A2:A:3:0 B:T:2:0 C:T:2:1 C1:C:3:0");
    EXPECT_EQ(loaded.chart.outline().node("T")->Subtitle, "Managing director");
}

TEST(TreeChartXML, TextThatDoesNotParseFailsTheLoadAndLeavesAnEmptyOutline)
{
    TreeChartXML chart;
    EXPECT_FALSE(chart.LoadXML("<treechart><nodes>"));
    chart.outline().Refresh();
    EXPECT_TRUE(chart.outline().Nodes().isEmpty());
    // No path is given and no chart was loaded, so saving has to report failure through its return
    // value.
    EXPECT_FALSE(chart.SaveFile());
}

// One step for one node of the company chart, with the whole tree expected afterwards, so that a
// side effect elsewhere in the tree is noticed too.
struct MoveCase
{
    const char* name;
    const char* id;
    MoveEnums mode;
    const char* expected;
};

class TreeChartMove : public testing::TestWithParam<MoveCase>
{
};

TEST_P(TreeChartMove, FollowsTheStepRules)
{
    TreeChartXMLLoaded loaded;
    loaded.chart.MoveNode(GetParam().id, GetParam().mode);
    EXPECT_EQ(shape(loaded.chart), GetParam().expected);
    // The outline is read without a Refresh, so the move has to keep it current. Seven entries
    // mean that no node was dropped or listed twice.
    EXPECT_EQ(loaded.chart.outline().Nodes().size(), 7);
}

// B moved in goes below its previous sibling A, after A2. A1 moved out leaves A and stands
// directly after it under T. A step with no place to go leaves the tree as it was: B cannot move
// out, because it would then stand beside the top node.
const MoveCase kMoveCases[] = {
    {"InUnderPreviousSiblingsLastChild", "B", MoveIn, "T(A(A1,A2,B),C(C1))"},
    {"InCreatesTheNodesOfALeaf", "C", MoveIn, "T(A(A1,A2),B(C(C1)))"},
    {"InOnAFirstChildMovesNothing", "A", MoveIn, "T(A(A1,A2),B,C(C1))"},
    {"OutLandsRightAfterTheFormerParent", "A1", MoveOut, "T(A(A2),A1,B,C(C1))"},
    {"OutOfAChildOfTheTopMovesNothing", "B", MoveOut, "T(A(A1,A2),B,C(C1))"},
    {"OutOfTheTopMovesNothing", "T", MoveOut, "T(A(A1,A2),B,C(C1))"},
    {"UpSwapsWithThePreviousSibling", "C", MoveUp, "T(A(A1,A2),C(C1),B)"},
    {"UpOnAFirstChildMovesNothing", "A1", MoveUp, "T(A(A1,A2),B,C(C1))"},
    {"DownSwapsWithTheNextSibling", "A", MoveDown, "T(B,A(A1,A2),C(C1))"},
    {"DownOnALastChildMovesNothing", "C", MoveDown, "T(A(A1,A2),B,C(C1))"},
    {"UnknownIdMovesNothing", "Z", MoveUp, "T(A(A1,A2),B,C(C1))"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TreeChartMove, testing::ValuesIn(kMoveCases), [](const auto& info) {
    return std::string(info.param.name);
});

// Where node C should go. position is taken relative to sibling, or to the parent's list of
// children when sibling is empty.
struct RelationshipCase
{
    const char* name;
    const char* parent;
    const char* sibling;
    SiblingEnum position;
    const char* expected;
};

class TreeChartRelationship : public testing::TestWithParam<RelationshipCase>
{
};

// C is the node moved in each case because it has a child: C1 has to travel with it, which shows
// as "C(C1)" in the expected tree.
TEST_P(TreeChartRelationship, PlacesTheNodeWithItsSubtree)
{
    TreeChartXMLLoaded loaded;
    loaded.chart.SetRelationship("C", GetParam().parent, GetParam().sibling, GetParam().position);
    EXPECT_EQ(shape(loaded.chart), GetParam().expected);
}

// The sibling outranks the parent: with parent B and sibling A1, C lands in A, next to A1.
// sibFirst means the start of the list even when a sibling is named, so C goes before A1 and not
// before A2. A value outside the enum appends, so the node stays in the tree.
const RelationshipCase kRelationshipCases[] = {
    {"NoSiblingLastGoesLast", "A", "", sibLast, "T(A(A1,A2,C(C1)),B)"},
    {"NoSiblingBeforeGoesFirst", "A", "", sibBefore, "T(A(C(C1),A1,A2),B)"},
    {"BeforeASibling", "A", "A2", sibBefore, "T(A(A1,C(C1),A2),B)"},
    {"AfterALastSibling", "A", "A2", sibAfter, "T(A(A1,A2,C(C1)),B)"},
    {"FirstBesideASibling", "A", "A2", sibFirst, "T(A(C(C1),A1,A2),B)"},
    {"SiblingElsewhereDecidesTheContainer", "B", "A1", sibAfter, "T(A(A1,C(C1),A2),B)"},
    {"UnknownPositionAppendsInsteadOfLosingIt", "A", "A1", SiblingEnum(9), "T(A(A1,A2,C(C1)),B)"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TreeChartRelationship, testing::ValuesIn(kRelationshipCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(TreeChartXML, RelationshipThatWouldLoseTheSubtreeIsRefusedBeforeAnyChange)
{
    // A under its own child, A under itself, A under an unknown parent, and an unknown node under
    // B. In the first two, the subtree would hang from itself and no longer from the top.
    const std::pair<const char*, const char*> refused[] = {{"A", "A1"}, {"A", "A"}, {"A", "Z"}, {"Z", "B"}};
    for (const auto& [id, parent] : refused) {
        TreeChartXMLLoaded loaded;
        EXPECT_THROW(loaded.chart.SetRelationship(id, parent, "", sibLast), com::ComError) << id << " " << parent;
        // The throw has to come before the node is taken from its old place, or the tree would
        // already be changed here.
        EXPECT_EQ(shape(loaded.chart), "T(A(A1,A2),B,C(C1))");
    }
}

TEST(TreeChartXML, LastChildMovedAwayLeavesAnEmptyNodesElement)
{
    TreeChartXMLLoaded loaded;
    loaded.chart.RemoveNode("C1");
    // Checked on the element, since the shape string cannot show an empty nodes element. The
    // outline follows the removal without a Refresh.
    EXPECT_FALSE(childElement(loaded.chart.FindNode("C"), "nodes").isNull());
    EXPECT_EQ(loaded.chart.outline().node("C")->ChildrenCount, 0);
    EXPECT_EQ(loaded.chart.outline().Nodes().size(), 6);
}

TEST(TreeChartXML, NewNodeOnASingleNodeChartBecomesTheTopsFirstChild)
{
    // T is the only node, so before or after it would create a second top. All four positions must
    // therefore give the same "T(N)".
    for (SiblingEnum position : {sibFirst, sibLast, sibBefore, sibAfter}) {
        TreeChartXMLLoaded loaded("single.xml");
        TreeChartItem item;
        item.ID = "N";
        item.Title = "Grow sales";
        loaded.chart.AddNewTreeChartItem(item, position, "T");
        EXPECT_EQ(shape(loaded.chart), "T(N)");
        EXPECT_EQ(loaded.chart.outline().node("N")->Title, "Grow sales");
    }
}

TEST(TreeChartXML, NewNodesGoBesideTheirSiblingOrLastUnderTheTop)
{
    TreeChartXMLLoaded loaded;
    TreeChartItem first;
    first.ID = "N";
    // With no sibling named, the new node goes last under the top even for sibFirst, so N ends up
    // after C.
    loaded.chart.AddNewTreeChartItem(first, sibFirst, "");
    TreeChartItem second;
    second.ID = "M";
    loaded.chart.AddNewTreeChartItem(second, sibBefore, "A2");
    EXPECT_EQ(shape(loaded.chart), "T(A(A1,M,A2),B,C(C1),N)");
    // The copied sibling's children and text do not come along.
    EXPECT_EQ(loaded.chart.GetTreeChartItem("N")->Text, "");
}

TEST(TreeChartXML, TextsHoldingTheSectionEndMarkerAreStoredWhole)
{
    TreeChartXMLLoaded loaded;
    TreeChartItem item;
    item.ID = "N";
    // The title holds the end marker once, in "[1]]>0", and the text holds it twice, the second
    // time directly before a tag. Each would end a plain CDATA section too early.
    item.Title = "Array[a[1]]>0";
    item.Text = "<p>x]]>y]]></p>";
    loaded.chart.AddNewTreeChartItem(item, sibAfter, "B");
    // Parsing the produced XML again shows that the stored markup is well formed and gives back
    // exactly the same strings.
    TreeChartXML reread;
    ASSERT_TRUE(reread.LoadXML(loaded.chart.xml()));
    const auto stored = reread.GetTreeChartItem("N");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Title, "Array[a[1]]>0");
    EXPECT_EQ(stored->Text, "<p>x]]>y]]></p>");
    EXPECT_EQ(stored->ParentID, "T");
}

TEST(TreeChartXML, UpdatedItemKeepsItsChildrenAndCanBeUpdatedAgain)
{
    TreeChartXMLLoaded loaded;
    auto item = loaded.chart.GetTreeChartItem("A");
    item->Title = "Sales and marketing";
    loaded.chart.UpdateTreeChartItem(*item);
    loaded.chart.RemoveNode("A1");
    // The same item object is written again after A1 has left the chart. The update may write only
    // the item's own fields: A1 must not come back, and A2 must stay.
    item->Subtitle = "Two regions";
    loaded.chart.UpdateTreeChartItem(*item);
    EXPECT_EQ(shape(loaded.chart), "T(A(A2),B,C(C1))");
    const auto entry = loaded.chart.outline().node("A");
    EXPECT_EQ(entry->Title, "Sales and marketing");
    EXPECT_EQ(entry->Subtitle, "Two regions");
}

TEST(TreeChartItem, NewItemSerializesAsFourLines)
{
    TreeChartItem item;
    item.ID = "0123456789ABCDEF0123456789ABCDEF";
    item.Title = "Owner";
    // The argument is the indent in tabs for the node, with its fields one tab deeper. Lines end
    // in CRLF, and the closing tag sits on the text's line, so the layout is compared character by
    // character.
    EXPECT_EQ(item.Serialize(1),
              "\t<node id=\"0123456789ABCDEF0123456789ABCDEF\">\r\n"
              "\t\t<title><![CDATA[Owner]]></title>\r\n"
              "\t\t<subtitle><![CDATA[]]></subtitle>\r\n"
              "\t\t<text><![CDATA[]]></text></node>");
}

TEST(TreeChartXML, SavedChartReadsBackTheSame)
{
    TreeChartXMLLoaded loaded;
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.xml");
    // Changed before saving, so the file has to hold the edited tree and a copy of the fixture
    // would not pass.
    loaded.chart.MoveNode("B", MoveIn);
    ASSERT_TRUE(loaded.chart.SaveFile(path));
    TreeChartXML reread;
    ASSERT_TRUE(reread.LoadFile(path));
    EXPECT_EQ(shape(reread), "T(A(A1,A2,B),C(C1))");
    EXPECT_TRUE(reread.xml().startsWith("<?xml version=\"1.0\""));
}
