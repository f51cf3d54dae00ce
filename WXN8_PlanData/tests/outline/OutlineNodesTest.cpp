/*
 * Checks who keeps whom alive among node lists, nodes, outlines and outline collections. A stored
 * node holds its list and the list holds its nodes, so weak pointers watch whether dispose, or an
 * owner that calls it, lets both go. Lists filled by hand are ended with dispose for that reason.
 * The other tests pin how keys, positions, property lookup, saving and duplicate removal behave,
 * with raised errors read through errorOf.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using plantest::errorOf;

namespace {

// Numbers the nodes from 1 and uses the number as both id and key, so listOf({"one", "two"}) holds
// "two" at position 2 under key "2". The caller has to dispose the list to free it.
std::shared_ptr<OutlineNodes> listOf(std::initializer_list<const char*> titles)
{
    auto list = std::make_shared<OutlineNodes>();
    int n = 0;
    for (const char* title : titles) {
        const QString id = QString::number(++n);
        list->Add(id, id)->setTitle(QString::fromUtf8(title));
    }
    return list;
}

/** Collects the messages logged while it lives. */
struct LogCapture
{
    LogCapture()
    {
        current = this;
        // The pointer is set before the handler goes in, since handle() dereferences it on the
        // first message; the destructor takes the two steps in reverse.
        previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { current->lines << message; }

    QStringList lines;
    QtMessageHandler previous = nullptr;
    // Qt takes a plain function as handler, so the live capture has to be reachable through a
    // static. Use one capture at a time: a nested one would leave this null when it ended.
    static inline LogCapture* current = nullptr;
};

} // namespace

TEST(OutlineNodes, TakenKeyGivesTheHeldNodeAndKeysIgnoreCase)
{
    auto list = std::make_shared<OutlineNodes>();
    const auto first = list->Add("A1", "key");
    const auto again = list->Add("other", "KEY");
    EXPECT_EQ(first, again);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(first->ParentNodes(), list);
    list->Execute("dispose");
}

TEST(OutlineNodes, EmptyKeyAlwaysAppends)
{
    auto list = std::make_shared<OutlineNodes>();
    list->Add("A1");
    list->Add("A1");
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(QVariant(2))->ID(), "A1");
    list->Execute("dispose");
}

TEST(OutlineNodes, SaveMovesTheNodeToTheEndUnderItsId)
{
    auto list = listOf({"one", "two", "three"});
    const auto first = list->Item(QVariant(1));
    list->Save(first);
    // Saving puts node 1 behind the others, giving two, three, one. The count stays 3, so the old
    // entry is gone, and key "1" still finds the node because Save files it under its id.
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(QVariant(3)), first);
    EXPECT_EQ(list->Item("1"), first);
    list->Execute("dispose");
}

TEST(OutlineNodes, MissingItemsAreNothingButRemoveRaises)
{
    auto list = listOf({"one"});
    EXPECT_EQ(list->Item(QVariant(2)), nullptr);
    EXPECT_EQ(list->Item("nope"), nullptr);
    EXPECT_EQ(errorOf([&] { list->Remove("nope"); }), com::ComError::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { list->Remove(QVariant(5)); }), com::ComError::SubscriptOutOfRange);
    list->Execute("dispose");
}

TEST(OutlineNodes, ItemByPropertyValueComparesTrimmedTextWithCase)
{
    auto list = listOf({"Market", "market ", "Sales"});
    // Position 1 differs in case and is passed over; "market " at position 2 matches once its
    // trailing space is trimmed. The property name itself ignores case, as the next line shows.
    EXPECT_EQ(list->ItemByPropertyValue("Title", "market"), list->Item(QVariant(2)));
    EXPECT_EQ(list->ItemByPropertyValue("title", "Sales"), list->Item(QVariant(3)));
    EXPECT_EQ(list->ItemByPropertyValue("Title", "SALES"), nullptr);
    EXPECT_EQ(errorOf([&] { list->ItemByPropertyValue("NoSuchProperty", "x"); }), 438);
    list->Execute("dispose");

    // An empty list raises an error where a filled list without a match returns null.
    auto empty = std::make_shared<OutlineNodes>();
    EXPECT_EQ(errorOf([&] { empty->ItemByPropertyValue("Title", "x"); }), com::ComError::ObjectErrorBase);
}

TEST(OutlineNodes, CancelIsCaseBlindAndOtherActionsDoNothing)
{
    auto list = listOf({"one"});
    EXPECT_FALSE(list->Execute("Cancel").isValid());
    EXPECT_TRUE(list->takeCancel());
    EXPECT_FALSE(list->takeCancel());
    list->Execute("whatever");
    EXPECT_EQ(list->Count(), 1);
    list->Execute("dispose");
}

TEST(OutlineNodes, DisposeBreaksTheCycleAndLeavesNoListUntilInit)
{
    std::weak_ptr<OutlineNodes> watch;
    std::shared_ptr<OutlineNodeItem> kept;
    {
        auto list = listOf({"one", "two"});
        watch = list;
        kept = list->Item(QVariant(1));
        list->Execute("dispose");
        EXPECT_EQ(kept->ParentNodes(), nullptr);
        EXPECT_EQ(list->Item(QVariant(1)), nullptr);
        EXPECT_EQ(errorOf([&] { list->Count(); }), com::ComError::ObjectVariableNotSet);
        EXPECT_EQ(errorOf([&] { list->Remove(QVariant(1)); }), com::ComError::ObjectVariableNotSet);
        // After dispose, Add still makes a usable node and Save accepts it without an error,
        // though Count and Remove raise. Init gives the list an empty store again.
        const auto unstored = list->Add("x", "x");
        EXPECT_EQ(unstored->ID(), "x");
        list->Save(unstored);
        list->Init();
        EXPECT_EQ(list->Count(), 0);
    }
    // The held node no longer points to its list, so the list dies with the block while the node
    // keeps its title.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(kept->Title(), "one");
}

TEST(OutlineNodes, WithoutDisposeTheListAndItsNodesKeepEachOther)
{
    std::weak_ptr<OutlineNodes> watch;
    std::shared_ptr<OutlineNodeItem> node;
    {
        auto list = listOf({"one"});
        watch = list;
        node = list->Item(QVariant(1));
    }
    // The node still holds its list: this is the cycle that "dispose" exists for.
    EXPECT_FALSE(watch.expired());
    // The temporary from lock() is the last owner once dispose has cut the nodes loose, so the
    // list ends with this statement.
    watch.lock()->Execute("dispose");
    EXPECT_TRUE(watch.expired());
}

TEST(OutlineNodeItem, HasRelationshipIsABooleanAndPropertiesAreMadeOnce)
{
    OutlineNodeItem node;
    node.setHasRelationship(QVariant(-1));
    EXPECT_EQ(node.HasRelationship().typeId(), QMetaType::Bool);
    EXPECT_TRUE(node.HasRelationship().toBool());
    node.setHasRelationship(QVariant(0));
    EXPECT_FALSE(node.HasRelationship().toBool());
    const auto properties = node.ItemProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(node.ItemProperties(), properties);
}

TEST(OutlineNodes, RemoveDuplicateItemsKeepsTheFirstCopyInThePlan)
{
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("outline/duplicate-topics.xml")));
    auto outline = std::make_shared<PlanOutline>();
    outline->SetParentPlan(&plan);
    auto list = std::make_shared<OutlineNodes>();
    // The list gets to the plan's document through its outline, so the plan and the outline are
    // declared first and outlive it.
    list->setParent(outline.get());
    list->Add("T1", "T1")->setNodeType(nodeTopic);
    list->Add("T1", "T1");
    list->Add("T2", "T2")->setNodeType(nodeTopic);
    ASSERT_EQ(list->duplicateElements().size(), 2);
    {
        const LogCapture log;
        list->Execute("removeduplicateitems");
        ASSERT_EQ(log.lines.size(), 2);
        for (const QString& line : log.lines)
            EXPECT_TRUE(line.endsWith(" T1")) << line.toStdString();
    }
    EXPECT_TRUE(list->duplicateElements().isEmpty());

    const auto document = plan.Document().value<platform::xml::XmlDocument>();
    const auto left = document.documentElement().selectNodes("//topicitem");
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ(left.item(0).selectSingleNode("title").text(), "First copy");
    // Ids that differ in case share a key in the list, yet "t1" stays in the document: the removal
    // took exact copies of T1.
    EXPECT_EQ(left.item(2).attribute("id"), "t1");
    list->Execute("dispose");
}

TEST(OutlineCollection, AddWithoutOutlineStoresANewOneAndEndingDisposesThem)
{
    std::weak_ptr<OutlineNodes> nodes;
    {
        OutlineCollection outlines;
        outlines.Add(nullptr, "main");
        ASSERT_NE(outlines.Item("MAIN"), nullptr);
        EXPECT_EQ(errorOf([&] { outlines.Add(nullptr, "main"); }), com::ComError::KeyAlreadyAssociated);
        nodes = outlines.Item("main")->Nodes();
        // A stored node closes the cycle, so the list can expire only if the ending collection
        // disposes its outline.
        nodes.lock()->Add("A", "A");
        EXPECT_EQ(errorOf([&] { outlines.Remove("other"); }), com::ComError::InvalidProcedureCall);
    }
    EXPECT_TRUE(nodes.expired());
}

TEST(PlanOutline, DisposeDropsEveryListAndForcesAFullRefresh)
{
    PlanOutline outline;
    std::weak_ptr<OutlineNodes> nodes = outline.Nodes();
    outline.Nodes()->Add("A", "A");
    outline.Execute("DISPOSE");
    EXPECT_EQ(outline.Nodes(), nullptr);
    EXPECT_EQ(outline.QualifiedItems(), nullptr);
    EXPECT_TRUE(nodes.expired());
    EXPECT_FALSE(outline.forceFullRefresh());
    outline.Execute("ForceFullRefresh");
    EXPECT_TRUE(outline.forceFullRefresh());
}

TEST(OutlineLifetime, OpeningAndClosingAPlanReleasesItsOutlineNodes)
{
    std::weak_ptr<OutlineNodes> nodes;
    std::weak_ptr<OutlineNodeItem> node;
    // The weak pointers are overwritten in each round, so the checks after the loop speak for the
    // last plan. Two refreshes a round make lists get replaced as well as built.
    for (int i = 0; i < 100; ++i) {
        PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(testsupport::fixture("outline/worked-example.xml")));
        ASSERT_NE(plan.Outline(), nullptr);
        plan.Outline()->Refresh();
        plan.Outline()->RefreshOptimized();
        nodes = plan.Outline()->Nodes();
        node = nodes.lock()->Item("A");
        ASSERT_FALSE(node.expired());
        plan.ClosePlan();
    }
    EXPECT_TRUE(nodes.expired());
    EXPECT_TRUE(node.expired());
}
