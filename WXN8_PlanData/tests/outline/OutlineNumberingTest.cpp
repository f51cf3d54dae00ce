/*
 * Checks outline numbers in three steps: the bare number sequence, the numbering of hand-built
 * lists, and the filter that decides which items count. The first feeds levels to one
 * OutlineNumbering. The second gives a PlanOutline an item list and a tree list that share ids and
 * runs NumberOutline, so no plan is opened. In the last two, RefusingSettings plays the qualifiers
 * and refuses chosen property sets.
 */
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/OutlineNumbering.h"
#include "WXN8_PlanData/outline/PlanOutline.h"

#include "PlanSettingsDouble.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

using namespace WXN8_PlanData;

namespace {

struct NumberingCase
{
    const char* name;
    QList<qint16> levels;
    QStringList expected;
};

// A level 1 topic takes the next chapter and ends in .0; a level 2 topic below it replaces the 0,
// and level 3 adds a part, so {1, 2, 2, 3} gives 1.0, 1.1, 1.2, 1.2.1. Before the first chapter
// there is no prefix: in {2, 3, 2, 1} the first topic is blank, its child is ".1", the next is a
// bare "1", and the chapters then start at 1.0.
const NumberingCase kNumberingCases[] = {
    {"WorkedExampleAfterQualification", {1, 2, 2, 3, 1, 2}, {"1.0", "1.1", "1.2", "1.2.1", "2.0", "2.1"}},
    {"LevelOneAfterLevelThreeContinuesChapters",
     {1, 1, 1, 2, 3, 1, 2},
     {"1.0", "2.0", "3.0", "3.1", "3.1.1", "4.0", "4.1"}},
    {"TopicUnderAppendixFollowsPreviousTopic", {1, 1, 1, 2, 2, 2}, {"1.0", "2.0", "3.0", "3.1", "3.2", "3.3"}},
    {"FirstTopicAtLevelTwoIsUnnumbered", {2, 1, 2}, {"", "1.0", "1.1"}},
    {"TopicWithoutItsGrandparentNumbersOn", {1, 2, 3, 3}, {"1.0", "1.1", "1.1.1", "1.1.2"}},
    {"TopicsAfterAnUnnumberedOneGetBareCounts", {2, 3, 2, 1}, {"", ".1", "1", "1.0"}},
};

class OutlineNumberingCases : public testing::TestWithParam<NumberingCase>
{
};

TEST_P(OutlineNumberingCases, NumbersFollowThePreviousTopic)
{
    // The numbering carries state from one call to the next, so each case needs a fresh object and
    // its levels in order.
    OutlineNumbering numbering;
    QStringList numbers;
    for (qint16 level : GetParam().levels)
        numbers << numbering.next(level);
    EXPECT_EQ(numbers, GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(OutlineNumbering,
                         OutlineNumberingCases,
                         testing::ValuesIn(kNumberingCases),
                         testsupport::CaseName{});

/** Plan settings that refuse the property sets they were told to refuse. */
class RefusingSettings : public PlanSettingsDouble
{
public:
    // Compares addresses and owns nothing, so a refused property set must stay alive while the
    // settings are in use.
    bool QualifyItem(std::shared_ptr<QObject>& Item) override { return !refused.contains(Item.get()); }
    QSet<QObject*> refused;
};

struct Row
{
    const char* id;
    qint32 type;
    qint16 level;
    const char* parent; // "" for a root
};

// The worked example: topics A..C1 and a table T under A, in tree order.
const Row kExample[] = {
    {"A", nodeTopic, 1, ""},    {"A1", nodeTopic, 2, "A"}, {"A2", nodeTopic, 2, "A"},  {"A2x", nodeTopic, 3, "A2"},
    {"A3", nodeTopic, 2, "A"},  {"A3a", nodeTopic, 3, "A3"}, {"T", nodeTable, 2, "A"}, {"B", nodeTopic, 1, ""},
    {"B1", nodeTopic, 2, "B"},  {"C", nodeTopic, 1, ""},   {"C1", nodeTopic, 2, "C"},
};

// Titles go on the items and levels on the tree rows, so a shown node with both a title and a
// number proves that NumberOutline joined the two lists.
class NumberOutlineExample : public testing::Test
{
protected:
    void SetUp() override
    {
        auto items = std::make_shared<OutlineNodes>();
        auto branch = std::make_shared<OutlineNodes>();
        for (const Row& row : kExample) {
            const QString id = QString::fromLatin1(row.id);
            const auto item = items->Add(id, id);
            item->setNodeType(row.type);
            item->setTitle(QString("Title ") + id);
            const auto node = branch->Add(id, id);
            node->setNodeType(row.type);
            node->setLevel(row.level);
            // A root names itself as parent, so the table's empty string becomes the row's own id.
            node->setParentID(*row.parent ? QString::fromLatin1(row.parent) : id);
            node->setNodeKey(id);
        }
        outline.setItemNodes(items);
        outline.setBranchNodes(branch);
    }

    void refuse(const char* id) { settings.refused.insert(outline.itemNodes()->Item(QString::fromLatin1(id))->ItemProperties().get()); }

    QStringList shown() const
    {
        QStringList lines;
        for (const auto& node : outline.Nodes()->items())
            lines << node->ID() + u' ' + node->OutlineNumber();
        return lines;
    }

    PlanOutline outline;
    RefusingSettings settings;
};

TEST_F(NumberOutlineExample, DisqualifiedTopicsAndTheirChildrenLeaveNoGap)
{
    refuse("A2");
    refuse("B");
    outline.NumberOutline(&settings);
    // A2 takes A2x with it and B takes B1, leaving 7 of 11 rows. A3 moves up from 1.3 to 1.2 and C
    // from 3.0 to 2.0. The qualified list loses just A2 and B, hence 9.
    EXPECT_EQ(shown(), QStringList({"A 1.0", "A1 1.1", "A3 1.2", "A3a 1.2.1", "T ", "C 2.0", "C1 2.1"}));
    EXPECT_EQ(outline.QualifiedItems()->Count(), 9);
    EXPECT_FALSE(outline.IsItemQualified("B"));
    EXPECT_TRUE(outline.IsItemQualified("B1"));
    // B1 qualifies but its parent does not: it is not shown, so it has no relationship.
    EXPECT_FALSE(outline.QualifiedItems()->Item("B1")->HasRelationship().toBool());
    EXPECT_TRUE(outline.QualifiedItems()->Item("A3a")->HasRelationship().toBool());
    EXPECT_EQ(outline.Nodes()->Item("A3")->Title(), "Title A3");
}

TEST_F(NumberOutlineExample, WithoutQualifiersEveryTopicIsNumbered)
{
    refuse("A2");
    outline.setUseQualifiers(false);
    outline.NumberOutline(&settings);
    // With qualifiers off the refusal of A2 is ignored, so A3 stays at 1.3.
    EXPECT_EQ(shown(),
              QStringList({"A 1.0", "A1 1.1", "A2 1.2", "A2x 1.2.1", "A3 1.3", "A3a 1.3.1", "T ", "B 2.0", "B1 2.1",
                           "C 3.0", "C1 3.1"}));
}

TEST_F(NumberOutlineExample, RenumberingReleasesThePreviousLists)
{
    outline.NumberOutline(&settings);
    // Held weakly, as a shared pointer here would itself keep the replaced list alive.
    std::weak_ptr<OutlineNodes> previous = outline.Nodes();
    outline.NumberOutline(&settings);
    EXPECT_TRUE(previous.expired());
    // The title goes to the item, not to the shown node, so the next numbering picks it up.
    outline.SetNodeTitle("C", "Renamed");
    outline.NumberOutline(&settings);
    EXPECT_EQ(outline.Nodes()->Item("C")->Title(), "Renamed");
}

} // namespace

namespace {

struct FilterCase
{
    const char* name;
    bool useQualifiers;
    qint32 filter;
    bool qualifies;
    bool expected;
};

// Whether qualifiers are in use outweighs the filter: with them off even 7 matches, with them on 7
// matches nothing, not even a qualifying item.
const FilterCase kFilterCases[] = {
    {"QualifiedKeepsQualified", true, nodeQualified, true, true},
    {"QualifiedDropsOthers", true, nodeQualified, false, false},
    {"NotQualifiedListsOthers", true, nodeNotQualified, false, true},
    {"NotQualifiedDropsQualified", true, nodeNotQualified, true, false},
    {"AllListsEverything", true, nodeAll, false, true},
    {"UnknownFilterListsNothing", true, 7, true, false},
    {"WithoutQualifiersEveryFilterMatches", false, nodeNotQualified, true, true},
    {"WithoutQualifiersEvenUnknownFiltersMatch", false, 7, false, true},
};

class NodeFilterCases : public testing::TestWithParam<FilterCase>
{
};

TEST_P(NodeFilterCases, FilterFollowsQualification)
{
    const FilterCase& c = GetParam();
    PlanOutline outline;
    outline.setUseQualifiers(c.useQualifiers);
    RefusingSettings settings;
    auto item = std::make_shared<OtherProperties>();
    if (!c.qualifies)
        settings.refused.insert(item.get());
    EXPECT_EQ(outline.MatchesNodeFilter(c.filter, item, &settings), c.expected);
}

INSTANTIATE_TEST_SUITE_P(PlanOutline, NodeFilterCases, testing::ValuesIn(kFilterCases), testsupport::CaseName{});

} // namespace
