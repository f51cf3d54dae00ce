/*
 * Runs the outline against fixture plans: a plan is opened, its outline refreshed, and the lists
 * compared with tables of expected rows. A refresh reads the items, places them in a tree
 * (branchNodes), and derives the qualifying items (QualifiedItems) and the numbered rows to show
 * (Nodes). The optimized refresh must give the same result as the full one and fall back to it
 * when forced or when the lists are gone. Further tests cover cancelling, signals, titles,
 * filters, saving, duplicates and rows that no root reaches.
 */
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace WXN8_PlanData;

namespace {

// The key is unique in a list, the id is not: table T stands under A as "T" and under AP as
// "AP.T", both with id T.
struct PlanOutlineRow
{
    const char* key;
    const char* id;
    qint32 type;
    const char* number;
    qint16 level;
    const char* parent;
    bool chapter;
};

// Rows in tree order; a missing root item takes no chapter, an appendix page takes the current one without
// consuming it, and the row that places X under Y (a cycle) adds nothing.
const PlanOutlineRow kBranches[] = {
    {"CP", "CP", nodeCoverPage, "", 1, "CP", false},
    {"A", "A", nodeTopic, "1.0", 1, "A", true},
    {"A1", "A1", nodeTopic, "1.1", 2, "A", false},
    {"A2", "A2", nodeTopic, "1.2", 2, "A", false},
    {"A2x", "A2x", nodeTopic, "1.2.1", 3, "A2", false},
    {"A3", "A3", nodeTopic, "1.3", 2, "A", false},
    {"A3a", "A3a", nodeTopic, "1.3.1", 3, "A3", false},
    {"T", "T", nodeTable, "", 2, "A", false},
    {"B", "B", nodeTopic, "2.0", 1, "B", true},
    {"B1", "B1", nodeTopic, "2.1", 2, "B", false},
    {"C", "C", nodeTopic, "3.0", 1, "C", true},
    {"C1", "C1", nodeTopic, "3.1", 2, "C", false},
    {"AP", "AP", nodeAppendix, "", 1, "AP", false},
    {"AP.T", "T", nodeTable, "", 2, "AP", false},
    {"AP.AT", "AT", nodeTopic, "4.1", 2, "AP", false},
    {"X", "X", nodeTopic, "4.0", 1, "X", true},
    {"Y", "Y", nodeTopic, "4.1", 2, "X", false},
};

// A2 and B do not qualify: they go, with A2x and B1 below them, and the numbers close up.
const PlanOutlineRow kShown[] = {
    {"CP", "CP", nodeCoverPage, "", 1, "CP", false},
    {"A", "A", nodeTopic, "1.0", 1, "A", false},
    {"A1", "A1", nodeTopic, "1.1", 2, "A", false},
    {"A3", "A3", nodeTopic, "1.2", 2, "A", false},
    {"A3a", "A3a", nodeTopic, "1.2.1", 3, "A3", false},
    {"T", "T", nodeTable, "", 2, "A", false},
    {"C", "C", nodeTopic, "2.0", 1, "C", false},
    {"C1", "C1", nodeTopic, "2.1", 2, "C", false},
    {"AP", "AP", nodeAppendix, "", 1, "AP", false},
    {"AP.T", "T", nodeTable, "", 2, "AP", false},
    {"AP.AT", "AT", nodeTopic, "2.2", 2, "AP", false},
    {"X", "X", nodeTopic, "3.0", 1, "X", false},
    {"Y", "Y", nodeTopic, "3.1", 2, "X", false},
};

// A failed ASSERT leaves this function but not the calling test. The size check comes before the
// loop so that no position past the end is read.
void expectRows(const std::shared_ptr<OutlineNodes>& list, const PlanOutlineRow* rows, size_t count, bool byKey)
{
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(size_t(list->Count()), count);
    for (size_t i = 0; i < count; ++i) {
        const PlanOutlineRow& row = rows[i];
        SCOPED_TRACE(row.key);
        const auto node = list->Item(QVariant(qint32(i + 1)));
        if (byKey) {
            EXPECT_EQ(list->Item(QString::fromUtf8(row.key)), node);
        }
        EXPECT_EQ(node->ID(), row.id);
        EXPECT_EQ(node->NodeType(), row.type);
        EXPECT_EQ(node->OutlineNumber(), row.number);
        EXPECT_EQ(node->Level(), row.level);
        EXPECT_EQ(node->ParentID(), row.parent);
        EXPECT_EQ(node->IsChapter(), row.chapter);
        EXPECT_TRUE(node->HasRelationship().toBool());
    }
}

/** Everything an outline list shows, one line a node, to compare two outlines. */
QStringList describe(const std::shared_ptr<OutlineNodes>& list)
{
    QStringList lines;
    if (!list)
        return lines;
    for (const auto& node : list->items()) {
        // Flags become a word or nothing and blank fields keep their bars, so the twelve fields
        // stay in fixed places and two lines can be compared as text.
        lines << QStringList{node->ID(),
                             QString::number(node->NodeType()),
                             node->Title(),
                             node->OutlineNumber(),
                             QString::number(node->Level()),
                             node->ParentID(),
                             node->WxnID(),
                             QString::number(node->Order()),
                             node->IsAddedByUser() ? "user" : "",
                             node->GroupID().toString(),
                             QString::number(node->View()),
                             node->HasRelationship().toBool() ? "placed" : ""}
                     .join('|');
    }
    return lines;
}

/** Records the outline's signals in order. */
struct Events
{
    // The handlers capture this and are not disconnected, so the recorder must live until the
    // outline has sent its last signal.
    explicit Events(PlanOutline& outline, bool cancel = false)
    {
        QObject::connect(&outline, &PlanOutline::beforeRefresh, [this, cancel](bool& Cancel) {
            seen << "before";
            // Writing to the reference is how a listener stops the refresh that raised the signal.
            Cancel = cancel;
        });
        QObject::connect(&outline, &PlanOutline::afterRefresh, [this] { seen << "after"; });
        QObject::connect(&outline, &PlanOutline::progressBarChange, [this](qint16 percent, const QString& text) {
            seen << QString("progress %1 '%2'").arg(percent).arg(text);
        });
    }
    QStringList seen;
};

class PlanOutlineWorkedExample : public testing::Test
{
protected:
    // Leaves each test with a full refresh done, so branch rows, shown rows and qualified items
    // exist before it starts.
    void SetUp() override
    {
        ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("outline/worked-example.xml")));
        outline = plan.Outline();
        ASSERT_NE(outline, nullptr);
        outline->Refresh();
    }

    void setSetting(const char* name, const QVariant& value)
    {
        auto setting = plan.Data()->PlanSettings()->Item(name);
        ASSERT_NE(setting, nullptr);
        setting->setValue(value);
        plan.Data()->PlanSettings()->Save(setting);
    }

    PlanData plan;
    std::shared_ptr<PlanOutline> outline;
};

} // namespace

TEST_F(PlanOutlineWorkedExample, BranchNumbersCountPlacedTopicsAndStopAtCycles)
{
    // Chapters run A 1.0, B 2.0, C 3.0. The appendix page AP borrows chapter 4, so AT below it is
    // 4.1, and X then takes 4.0 itself, which makes Y 4.1 too. Numbers can therefore repeat in
    // this list; keys can't.
    expectRows(outline->branchNodes(), kBranches, std::size(kBranches), true);
}

TEST_F(PlanOutlineWorkedExample, NumbersCloseUpOverTopicsThatDoNotQualify)
{
    // Here AT follows the previous shown topic instead: C1 is 2.1, so AT becomes 2.2 and X opens
    // chapter 3. A3 falls from 1.3 to 1.2 and C from 3.0 to 2.0. None of these rows carries the
    // chapter flag, unlike A, B, C and X in the branch list.
    expectRows(outline->Nodes(), kShown, std::size(kShown), true);
    EXPECT_EQ(outline->Nodes()->Item("A")->Title(), "A");
    EXPECT_EQ(outline->Nodes()->Item("AP.T")->Title(), "Sales");
}

TEST_F(PlanOutlineWorkedExample, QualifiedItemsHoldEveryQualifyingItemInStoreOrder)
{
    QStringList ids;
    for (const auto& node : outline->QualifiedItems()->items())
        ids << node->ID();
    // The two topics that fail, A2 and B, are missing, but A2x and B1 stay: qualifying is judged
    // item by item, while being shown also needs a parent that is shown.
    EXPECT_EQ(ids,
              QStringList({"CP", "A", "A1", "A2x", "A3", "A3a", "B1", "C", "C1", "AT", "X", "Y", "LOOSE", "T", "AP"}));
    // LOOSE has no place in the outline and A2x has lost its parent, so neither is marked as
    // placed.
    EXPECT_FALSE(outline->QualifiedItems()->Item("LOOSE")->HasRelationship().toBool());
    EXPECT_FALSE(outline->QualifiedItems()->Item("A2x")->HasRelationship().toBool());
    EXPECT_TRUE(outline->QualifiedItems()->Item("A1")->IsAddedByUser());
    EXPECT_EQ(outline->QualifiedItems()->Item("T")->View(), 2);
    EXPECT_EQ(outline->QualifiedItems()->Item("T")->GroupID().toString(), "G1");
    EXPECT_TRUE(outline->IsItemQualified("LOOSE"));
    EXPECT_FALSE(outline->IsItemQualified("A2"));
    EXPECT_FALSE(outline->IsItemQualified("GONE"));
}

TEST_F(PlanOutlineWorkedExample, WithoutQualifiersEveryPlacedTopicIsShown)
{
    outline->setUseQualifiers(false);
    outline->RefreshOptimized();
    // Turning qualifiers off brings back the whole tree, 17 rows, and the optimized refresh is
    // enough to apply the change.
    ASSERT_EQ(outline->Nodes()->Count(), qint32(std::size(kBranches)));
    EXPECT_EQ(outline->Nodes()->Item("B1")->OutlineNumber(), "2.1");
}

TEST_F(PlanOutlineWorkedExample, OptimizedRefreshRequalifiesAfterASettingChange)
{
    setSetting("appdataversion", 904);
    EXPECT_TRUE(outline->IsItemQualified("C1")); // the state of the last refresh
    Events events(*outline);
    outline->RefreshOptimized();
    EXPECT_EQ(events.seen, QStringList({"before", "after"}));
    // C1 no longer qualifies, so AT now follows C at 2.0 and closes up from 2.2 to 2.1.
    EXPECT_FALSE(outline->IsItemQualified("C1"));
    EXPECT_EQ(outline->Nodes()->Item("C1"), nullptr);
    EXPECT_EQ(outline->Nodes()->Item("AP.AT")->OutlineNumber(), "2.1");
}

TEST_F(PlanOutlineWorkedExample, OptimizedAndFullRefreshGiveTheSameOutline)
{
    const QStringList nodes = describe(outline->Nodes());
    const QStringList qualified = describe(outline->QualifiedItems());
    outline->RefreshOptimized();
    EXPECT_EQ(describe(outline->Nodes()), nodes);
    EXPECT_EQ(describe(outline->QualifiedItems()), qualified);
    outline->Refresh();
    EXPECT_EQ(describe(outline->Nodes()), nodes);
    EXPECT_EQ(describe(outline->QualifiedItems()), qualified);
}

TEST(PlanOutline, DocumentPathOfNewerPlansMatchesTheStorePath)
{
    // The same plan as version 6 is read through the store's item objects.
    QTemporaryDir folder;
    QFile source(testsupport::fixture("outline/worked-example.xml"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll().replace("ver=\"8.00.00\"", "ver=\"6.00.00\"");
    const QString older = folder.filePath("v6.xml");
    QFile target(older);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(text);
    // Closing flushes the text; the plan is opened from this file below and must find it whole.
    target.close();

    PlanData newer, old;
    ASSERT_TRUE(newer.OpenPlan(testsupport::fixture("outline/worked-example.xml")));
    ASSERT_TRUE(old.OpenPlan(older));
    // Guards the comparison: had the version text not been replaced, both plans would take the
    // same path and agree without proving anything.
    ASSERT_EQ(old.PlanType(), wxnZURI6);
    newer.Outline()->Refresh();
    old.Outline()->Refresh();
    EXPECT_EQ(describe(old.Outline()->Nodes()).join('\n').toStdString(),
              describe(newer.Outline()->Nodes()).join('\n').toStdString());
    // The store path sets a topic's parent only once a previous outline shows it.
    old.Outline()->Refresh();
    // In the field order of describe(): type 12, title Loose, no number, level 0, no parent, order
    // 0, view 0, not placed. filter() keeps the lines that contain the given text.
    EXPECT_EQ(describe(old.Outline()->QualifiedItems()).filter("LOOSE"), QStringList({"LOOSE|12|Loose||0|||0|||0|"}));
    EXPECT_EQ(describe(old.Outline()->QualifiedItems()).filter("A3a"),
              describe(newer.Outline()->QualifiedItems()).filter("A3a"));
}

TEST_F(PlanOutlineWorkedExample, CancelledRefreshChangesNothingButClearsTheForcedRefresh)
{
    const auto nodes = outline->Nodes();
    const auto items = outline->itemNodes();
    outline->Execute("forcefullrefresh");
    Events events(*outline, true);
    outline->Refresh();
    // The refresh stops before it touches the lists, and no "after" or progress follows. The
    // forced flag goes down all the same, so a cancelled request has to be made again.
    EXPECT_EQ(events.seen, QStringList({"before"}));
    EXPECT_EQ(outline->Nodes(), nodes);
    EXPECT_EQ(outline->itemNodes(), items);
    EXPECT_FALSE(outline->forceFullRefresh());
}

TEST_F(PlanOutlineWorkedExample, ForcedOptimizedRefreshRefreshesInFull)
{
    const auto items = outline->itemNodes();
    outline->Execute("ForceFullRefresh");
    Events events(*outline);
    outline->RefreshOptimized();
    // There are two "before" events because the optimized refresh raises its own and then hands
    // over to the full refresh, which raises another. A listener can thus be asked twice, while
    // the end is reported once.
    EXPECT_EQ(events.seen, QStringList({"before", "before", "after", "progress -1 ''"}));
    EXPECT_NE(outline->itemNodes(), items);
    EXPECT_FALSE(outline->forceFullRefresh());
}

TEST_F(PlanOutlineWorkedExample, DisposeDropsTheListsAndTheNextOptimizedRefreshIsFull)
{
    outline->Execute("dispose");
    EXPECT_EQ(outline->Nodes(), nullptr);
    EXPECT_EQ(outline->QualifiedItems(), nullptr);
    Events events(*outline);
    outline->RefreshOptimized();
    // The second "before" shows the fall back to a full refresh, brought on here by the missing
    // lists without the ForceFullRefresh action.
    EXPECT_EQ(events.seen.count("before"), 2);
    expectRows(outline->Nodes(), kShown, std::size(kShown), true);
}

TEST_F(PlanOutlineWorkedExample, AListHeldAcrossARefreshStaysReadable)
{
    const auto held = outline->Nodes();
    outline->Refresh();
    EXPECT_NE(outline->Nodes(), held);
    EXPECT_EQ(held->Count(), qint32(std::size(kShown)));
    // Dispose also reaches a list that a refresh has replaced: the held one, readable until now,
    // loses its nodes.
    outline->Execute("dispose");
    EXPECT_EQ(held->Item("A"), nullptr);
}

TEST_F(PlanOutlineWorkedExample, CancelReachesTheNodeList)
{
    outline->Execute("CANCEL");
    EXPECT_TRUE(outline->Nodes()->takeCancel());
}

TEST_F(PlanOutlineWorkedExample, NodeTitleShowsAfterTheNextOptimizedRefresh)
{
    // The title is stored with the item, so the shown nodes keep the old one until they are
    // rebuilt.
    outline->SetNodeTitle("A1", "Renamed");
    EXPECT_EQ(outline->Nodes()->Item("A1")->Title(), "A1");
    outline->RefreshOptimized();
    EXPECT_EQ(outline->Nodes()->Item("A1")->Title(), "Renamed");
    EXPECT_EQ(outline->QualifiedItems()->Item("A1")->Title(), "Renamed");
    outline->SetNodeTitle("NOPE", "x");
}

struct NodeItemsCase
{
    const char* name;
    qint32 filter;
    bool useQualifiers;
    QStringList ids;
};

// The order is by kind: cover page and appendix, then topics in store order, then the table T. A2
// and B are the two that fail, so the qualified case has 15 ids out of 17. With qualifiers off the
// filter no longer matters, and even the not-qualified case lists all 17.
const NodeItemsCase kNodeItemsCases[] = {
    {"AllListsPagesFirstAndChartsLast",
     nodeAll,
     true,
     {"CP", "AP", "A", "A1", "A2", "A2x", "A3", "A3a", "B", "B1", "C", "C1", "AT", "X", "Y", "LOOSE", "T"}},
    {"QualifiedLeavesOutWhatDoesNotQualify",
     nodeQualified,
     true,
     {"CP", "AP", "A", "A1", "A2x", "A3", "A3a", "B1", "C", "C1", "AT", "X", "Y", "LOOSE", "T"}},
    {"NotQualifiedListsTheRest", nodeNotQualified, true, {"A2", "B"}},
    {"WithoutQualifiersNotQualifiedListsEverything",
     nodeNotQualified,
     false,
     {"CP", "AP", "A", "A1", "A2", "A2x", "A3", "A3a", "B", "B1", "C", "C1", "AT", "X", "Y", "LOOSE", "T"}},
};

class PlanOutlineNodeItems : public testing::TestWithParam<NodeItemsCase>
{
};

TEST_P(PlanOutlineNodeItems, FollowTheFilter)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("outline/worked-example.xml")));
    plan.Outline()->setUseQualifiers(GetParam().useQualifiers);
    const auto items = plan.Outline()->GetNodeItems(GetParam().filter);
    QStringList ids;
    for (const auto& node : *items)
        ids << node->ID();
    EXPECT_EQ(ids, GetParam().ids);
    // The cover page is absent from the case that lists what fails, so it is looked up where
    // present; the lower case key must still find it.
    if (items->contains("cp")) {
        EXPECT_EQ(items->item("cp")->NodeType(), nodeCoverPage);
    }
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(PlanOutline,
                         PlanOutlineNodeItems,
                         testing::ValuesIn(kNodeItemsCases),
                         testsupport::CaseName{});

TEST_F(PlanOutlineWorkedExample, BranchOfAnItemCarriesBranchNumbers)
{
    const auto all = outline->GetOutlineNodes("C", nodeAll);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->Count(), 2);
    // The branch is numbered on its own, so C, chapter 3 in the whole plan, starts at 1.0.
    EXPECT_EQ(all->Item("C")->OutlineNumber(), "1.0");
    EXPECT_TRUE(all->Item("C")->IsChapter());
    EXPECT_EQ(all->Item("C1")->OutlineNumber(), "1.1");
    EXPECT_EQ(all->Parent(), outline.get());
    all->Execute("dispose");

    // A qualified branch keeps the gaps of what does not qualify.
    const auto qualified = outline->GetOutlineNodes("A", nodeQualified);
    QStringList numbers;
    for (const auto& node : qualified->items())
        numbers << node->ID() + "=" + node->OutlineNumber();
    // A3 stays at 1.3 although A2 is left out, where the shown list has it at 1.2. A2x goes with
    // its parent, and table T has no number.
    EXPECT_EQ(numbers, QStringList({"A=1.0", "A1=1.1", "A3=1.3", "A3a=1.3.1", "T="}));
    qualified->Execute("dispose");

    // An unknown item gives null with nodeAll but an empty list with nodeQualified, so callers
    // must be ready for both.
    EXPECT_EQ(outline->GetOutlineNodes("GONE", nodeAll), nullptr);
    const auto none = outline->GetOutlineNodes("GONE", nodeQualified);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count(), 0);
}

TEST_F(PlanOutlineWorkedExample, SaveDataItemSavesTopicsOnly)
{
    auto topic = plan.Data()->Topics()->Item("A1");
    ASSERT_NE(topic, nullptr);
    topic->setTitle("Saved through the outline");
    outline->SaveDataItem(com::fromObject(topic));
    EXPECT_EQ(plan.Data()->Topics()->Item("A1")->Title(), "Saved through the outline");
    // Values that hold no topic, be it text or an outline node, are passed over without an error.
    outline->SaveDataItem(QVariant("not an item"));
    outline->SaveDataItem(com::fromObject(std::make_shared<OutlineNodeItem>()));
}

TEST_F(PlanOutlineWorkedExample, RowsReadAsTheyStandMakeOneListForBoth)
{
    // Takes the rows as stored, without separate shown and qualified lists: both accessors give
    // one object, so a change through one shows in the other.
    outline->BuildNodesFromRows();
    EXPECT_EQ(outline->Nodes(), outline->QualifiedItems());
    const auto cover = outline->Nodes()->Item("CP");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->ParentID(), "CP");
    EXPECT_EQ(cover->NodeType(), nodeCoverPage);
    EXPECT_EQ(outline->Nodes()->Item("A1")->ParentID(), "A");
}

TEST_F(PlanOutlineWorkedExample, ReadingItsOwnPublishListChangesNothing)
{
    const qint32 count = outline->Nodes()->Count();
    // The publish list is not accepted as input here: the call reports failure and the shown list
    // keeps its count.
    EXPECT_EQ(outline->Deserialize(outline->Serialize()), dxmlFailed);
    EXPECT_EQ(outline->Nodes()->Count(), count);
}

TEST(PlanOutline, WithoutAPlanARefreshEndsWithEmptyListsAndItsEvents)
{
    PlanOutline outline;
    Events events(outline);
    outline.Refresh();
    // The lists exist and are empty, not null, so they can be read after a refresh without a plan.
    // The closing progress of -1 with no text is sent here as well.
    EXPECT_EQ(events.seen, QStringList({"before", "after", "progress -1 ''"}));
    EXPECT_EQ(outline.Nodes()->Count(), 0);
    EXPECT_EQ(outline.QualifiedItems()->Count(), 0);
}

TEST(PlanOutline, RefreshKeepsTheFirstCopyOfADuplicatedItem)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("outline/duplicate-topics.xml")));
    plan.Outline()->Refresh();
    const auto items = plan.Outline()->itemNodes();
    ASSERT_EQ(items->Count(), 2); // T1 and T2; ids differing in case are the same key
    EXPECT_EQ(items->Item("T1")->Title(), "First copy");
    const auto document = plan.Document().value<platform::xml::XmlDocument>();
    const auto left = document.documentElement().selectNodes("//topicitem");
    // Two items but three elements: the refresh took the extra copies of T1 out of the document,
    // while an element whose id differs in case stays there and shares T1's key in the list.
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ(left.item(0).selectSingleNode("title").text(), "First copy");
}

TEST(PlanOutline, RowsThatNoRootReachesAreShownAtTheTopInsteadOfHidden)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("outline/unreachable-rows.xml")));
    // The second round checks that placing stray rows is repeatable: nothing is added twice or
    // moved.
    for (int refresh = 0; refresh < 2; ++refresh) {
        plan.Outline()->Refresh();
        QStringList placed;
        for (const auto& node : plan.Outline()->branchNodes()->items())
            placed << node->ID() + ' ' + node->OutlineNumber() + ' ' + node->ParentID();
        // P and O become chapters 2 and 3, with Q and O1 below them. T has no number, hence the
        // two spaces between its id and its parent.
        EXPECT_EQ(placed, QStringList({"A 1.0 A", "P 2.0 P", "Q 2.1 P", "O 3.0 O", "O1 3.1 O", "T  T"}));
    }
    EXPECT_FALSE(plan.Outline()->branchNodes()->Item(QStringLiteral("LOOSE"))) << "an item without a row stays out";
    // A branch taken out of the outline whole stays out with its head, which the outline places again with it.
    EXPECT_FALSE(plan.Outline()->branchNodes()->Item(QStringLiteral("D1")));
    const auto detached = plan.Outline()->GetOutlineNodes(QStringLiteral("D"));
    ASSERT_TRUE(detached);
    EXPECT_TRUE(detached->Item(QStringLiteral("D1")));
}

TEST(PlanOutline, ProgressOfItsListsIsRaisedWithoutTheIncrement)
{
    PlanOutline outline;
    Events events(outline);
    outline.ProgressBarChange(40, 7, "Writing");
    // The 7 is the increment; the signal has no place for it.
    EXPECT_EQ(events.seen, QStringList({"progress 40 'Writing'"}));
}
