/*
 * Checks the box sizes, positions and orientation that DrawTree computes for small outlines,
 * mostly built by hand. Nodes go in through Layout::draw, which attaches them to a drawing and
 * draws; the tests then read the coordinates back from the nodes and the totals from the tree.
 * Expected positions are written relative to the margin where the test is about spacing, and as
 * plain numbers elsewhere.
 */
#include "WXN8_Treechart/DrawTree.h"
#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "platform/draw/Drawing.h"

#include <QtCore/QDir>

#include <cmath>

#include <gtest/gtest.h>

using namespace WXN8_Treechart;

namespace {

using Nodes = QList<std::shared_ptr<OutlineNode>>;

// Level and ParentID are both given by the caller and must agree, because nothing here derives one
// from the other.
std::shared_ptr<OutlineNode> entry(const QString& id, const QString& parent, qint16 level, const QString& title = "x")
{
    auto node = std::make_shared<OutlineNode>();
    node->ID = id;
    node->ParentID = parent;
    node->Level = level;
    node->Title = title;
    return node;
}

// A top node over two parents; the first has `first` children, the second `second`.
Nodes twoFamilies(int first, int second)
{
    // The list runs parent first, then its children. For twoFamilies(5, 1) the indexes are T 0, P1
    // 1, a0 to a4 2 to 6, P2 7 and b0 8.
    Nodes nodes{entry("T", "", 1), entry("P1", "T", 2)};
    for (int i = 0; i < first; ++i)
        nodes << entry(QString("a%1").arg(i), "P1", 3);
    nodes << entry("P2", "T", 2);
    for (int i = 0; i < second; ++i)
        nodes << entry(QString("b%1").arg(i), "P2", 3);
    return nodes;
}

// Keeps a tree together with the drawing it draws on. The drawing is declared first so that it
// outlives the tree, which is handed a pointer to it.
struct Layout
{
    platform::draw::Drawing drawing;
    DrawTree tree;
    // Passed to Draw, which can also set it: a test can ask for the vertical form beforehand or
    // see afterwards that Draw chose it.
    bool forced = false;
    Layout() { tree.setFontName("Arial"); }
    void draw(Nodes nodes)
    {
        tree.Attach(std::move(nodes), &drawing);
        tree.Draw(forced);
    }
    qint32 x1(int index) const { return tree.Nodes().at(index)->XYCoordinates->X1; }
};

} // namespace

TEST(DrawTree, BoxesAreAtLeastMinimumWidthElseTheirLongerTextTimesOnePointThree)
{
    Layout layout;
    const QString longTitle = "Director of international business development";
    layout.draw({entry("T", "", 1, "CEO"), entry("A", "T", 2, "Ops")});
    layout.draw({entry("T", "", 1, "CEO"), entry("L", "T", 2, longTitle)});
    EXPECT_EQ(layout.tree.Nodes().at(0)->width, 1440);
    const double measured = std::nearbyint(layout.drawing.MeasureTextWidth(longTitle));
    // Makes sure the long title really needs more than the minimum of 1440; otherwise the last
    // check would only meet the minimum width again.
    ASSERT_GT(measured * 1.3, 1440);
    EXPECT_EQ(layout.tree.Nodes().at(1)->width, qint32(std::nearbyint(measured * 1.3)));
}

TEST(DrawTree, FontSizeSetsBoxHeightAndTextSize)
{
    // Box height is 50 per point of font size. Text size is expected as a whole number: 8/12 of
    // 200 is 133.3, and 133 is expected.
    for (const auto& [size, height, text] : {std::tuple{12, 600, 200.0}, std::tuple{8, 400, 133.0}}) {
        Layout layout;
        layout.tree.setFontSize(qint16(size));
        layout.draw({entry("T", "", 1)});
        EXPECT_EQ(layout.tree.BoxHeight(), height);
        EXPECT_EQ(layout.drawing.TextFontSize(), text);
    }
}

// Three boxes of 1440 with four gaps of 105 make 4740. The lone top box gets (4740 - 1440) / 2 =
// 1650 on either side. Boxes start 60 left of their gap, so 1590 for the top and 45 for the first
// child, then 1545 further for the next ones.
TEST(DrawTree, MiddleOfThreeChildrenSitsUnderTheTop)
{
    Layout layout;
    layout.draw({entry("T", "", 1), entry("A", "T", 2), entry("B", "T", 2), entry("C", "T", 2)});
    EXPECT_FALSE(layout.tree.VerticalOrientation());
    EXPECT_EQ(layout.tree.TreeChartWidth(), 4740);
    EXPECT_EQ(layout.tree.Levels().at(0).BoxSpacing, 1650);
    EXPECT_EQ(layout.tree.Levels().at(1).BoxSpacing, 105);
    const qint32 m = layout.tree.Margin();
    EXPECT_EQ(layout.x1(0), m + 1590);
    EXPECT_EQ(layout.x1(1), m + 45);
    EXPECT_EQ(layout.x1(2), m + 1590);
    EXPECT_EQ(layout.x1(3), m + 3135);
}

TEST(DrawTree, HorizontalWhileTheWidestLevelFitsThePage)
{
    const Nodes nodes{entry("T", "", 1), entry("A", "T", 2), entry("B", "T", 2), entry("C", "T", 2)};
    // 4740 is the chart width of the three-children test. A page of exactly 5640 still fits, and
    // one unit less turns the chart vertical.
    for (const auto& [pageWidth, vertical] :
         {std::pair{4740 + 180 + 720, false}, std::pair{4740 + 180 + 721, false}, std::pair{4740 + 180 + 719, true}}) {
        Layout layout;
        layout.tree.setWidth(pageWidth);
        layout.draw(nodes);
        EXPECT_EQ(layout.tree.VerticalOrientation(), vertical) << pageWidth;
    }
}

TEST(DrawTree, HeightsCountRowsGapsAndShadow)
{
    TreeChartXML chart;
    ASSERT_TRUE(chart.LoadFile(QStringLiteral(WXN8_FIXTURES_DIR "/company.xml")));
    chart.outline().Refresh();
    Layout horizontal;
    horizontal.draw(chart.outline().Nodes());
    EXPECT_EQ(horizontal.tree.TreeChartHeight(), 2560);

    Layout vertical;
    vertical.forced = true;
    vertical.draw(chart.outline().Nodes());
    EXPECT_EQ(vertical.tree.TreeChartHeight(), 4640);
    const auto& nodes = vertical.tree.Nodes();
    EXPECT_EQ(nodes.at(0)->XYCoordinates->X1, 360);
    EXPECT_EQ(nodes.at(0)->XYCoordinates->Y1, 360);
    // Two levels below the top at 360, so the indent is 1080 a level. Rows are 680 apart.
    EXPECT_EQ(nodes.at(2)->XYCoordinates->X1, 2520); // level 3
    EXPECT_EQ(nodes.at(1)->XYCoordinates->Y1 - nodes.at(0)->XYCoordinates->Y1, 680);
}

// Five children under the first parent push the layout into a crossing, and Draw sets forced
// itself; three and three stay apart and horizontal.
TEST(DrawTree, CrossingConnectorSendsTheChartVertical)
{
    Layout layout;
    layout.draw(twoFamilies(5, 1));
    EXPECT_TRUE(layout.forced);
    EXPECT_TRUE(layout.tree.VerticalOrientation());

    Layout apart;
    apart.draw(twoFamilies(3, 3));
    EXPECT_FALSE(apart.forced);
    EXPECT_FALSE(apart.tree.VerticalOrientation());
}

TEST(DrawTree, LockedHorizontalDrawsTheCrossingBoxAndKeepsTheLevelsLastBox)
{
    Layout layout;
    layout.tree.setLockOrientation(true);
    layout.draw(twoFamilies(5, 1));
    EXPECT_FALSE(layout.forced);
    EXPECT_FALSE(layout.tree.VerticalOrientation());
    // The level ends with b0, yet a4 is expected: the crossing box is not recorded as the last
    // leaf.
    EXPECT_EQ(layout.tree.Levels().at(2).LastLeafID, "a4");
    EXPECT_EQ(layout.x1(8), 8322); // the crossing box keeps its place
}
