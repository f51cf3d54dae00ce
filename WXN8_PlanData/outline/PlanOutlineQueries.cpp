/*
 * Answers questions about a plan's items and branches on demand, without changing the outline's
 * own lists, and passes a topic on to the store for saving. GetNodeItems walks the store's
 * collections kind by kind and filters each item, or hands out the kept nodes when the plan lives
 * in a word-processor document. GetOutlineNodes builds one branch with AddOutlineBranch from the
 * item list, so a refresh must have filled that list first. In both, a step that fails is logged
 * and skipped, so the answer can be partial.
 */
#include "WXN8_PlanData/outline/PlanOutline.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTableSets.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

template <class Step> void step(Step&& run)
{
    try {
        run();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanOutlineQueries"_s);
    }
}

} // namespace

std::shared_ptr<PlanOutline::NodeItems> PlanOutline::GetNodeItems(qint32 NodeFilter)
{
    auto result = std::make_shared<NodeItems>();
    // These are the kept nodes themselves, not new ones, so a change made by the caller shows in
    // the outline. While the caller holds one, releaseList sees its count above 1 and retires the
    // list instead of disposing it.
    if (m_plan && m_plan->PlanDataStorage() == u"WXNWordDoc"_s) {
        // The outline's items and the qualified ones the body leaves out.
        const std::shared_ptr<OutlineNodes> items = m_qualifiedItems ? m_qualifiedItems : m_nodes;
        if (NodeFilter == nodeNotQualified || !items)
            return result;
        const QList<std::shared_ptr<OutlineNodeItem>> nodes = items->items();
        for (const auto& node : nodes)
            step([&] { result->add(node, node->ID()); });
        return result;
    }
    const std::shared_ptr<IData> store = m_plan ? m_plan->Data() : nullptr;
    if (!store)
        return result;
    const std::shared_ptr<IcolPlanSettings> settings = planSettings();

    // Steps are nested so that a failing item costs that item, and a failing count costs its
    // collection. Indexes run from 1. An id already in the result is passed over, so the kind
    // offered first wins.
    const auto offerAll = [&](const auto& collection, qint32 type) {
        step([&] {
            const qint32 count = collection ? collection->Count() : 0;
            for (qint32 i = 1; i <= count; ++i) {
                step([&] {
                    const auto item = collection->ItemByIndex(i);
                    if (!item || result->contains(item->ID()))
                        return;
                    if (!MatchesNodeFilter(NodeFilter, item, settings.get()))
                        return;
                    auto node = std::make_shared<OutlineNodeItem>();
                    node->setID(item->ID());
                    node->setTitle(item->Title());
                    node->setNodeType(type);
                    node->setParentNodes(m_nodes);
                    result->add(node, item->ID());
                });
            }
        });
    };
    step([&] { offerAll(store->CoverPage(), nodeCoverPage); });
    step([&] { offerAll(store->LegalPage(), nodeLegalPage); });
    step([&] { offerAll(store->TableOfContents(), nodeTOC); });
    step([&] { offerAll(store->Appendix(), nodeAppendix); });
    step([&] { offerAll(store->Topics(), nodeTopic); });
    std::shared_ptr<TableSetItem> tableSet;
    // Tables and charts are taken from the first table set; without one the result simply has
    // none.
    step([&] { tableSet = store->TableSets()->ItemByIndex(1); });
    if (tableSet) {
        step([&] { offerAll(tableSet->Tables(), nodeTable); });
        step([&] { offerAll(tableSet->Charts(), nodeChart); });
    }
    step([&] { offerAll(store->OrgCharts(), nodeOrgChart); });
    step([&] { offerAll(store->StrategyPyramids(), nodeStrategyPyramid); });
    return result;
}

// An unknown root gives an empty list for nodeQualified but null for any other filter, so callers
// must test the answer. For those other filters the whole branch comes back unfiltered.
std::shared_ptr<OutlineNodes> PlanOutline::GetOutlineNodes(const QString& RootID, qint32 NodeFilter)
{
    const std::shared_ptr<OutlineNodeItem> root = m_itemNodes ? m_itemNodes->Item(RootID) : nullptr;
    if (!root)
        return NodeFilter == nodeQualified ? newList() : nullptr;

    // Built without an outline as parent, so that no list here records plan duplicates.
    auto branch = std::make_shared<OutlineNodes>();
    // The root counts as chapter 1: as a topic it gets "1.0" and its first topic child "1.1". No
    // child index is kept outside a refresh, so the child rows are asked of the store here.
    step([&] { AddOutlineBranch(root->NodeType(), RootID, 1, RootID, u"1"_s, *branch); });
    if (NodeFilter != nodeQualified) {
        branch->setParent(this);
        return branch;
    }

    auto result = std::make_shared<OutlineNodes>();
    const QList<std::shared_ptr<OutlineNodeItem>> nodes = branch->items();
    for (const auto& node : nodes) {
        step([&] {
            if (!m_qualifiedItems || !m_qualifiedItems->Item(node->ID()))
                return;
            const QString parentId = node->ParentID();
            if (!parentId.isEmpty() && parentId != node->ID() && !m_qualifiedItems->Item(parentId))
                return;
            // A second branch node of the same item updates the copy made for the first.
            const auto copy = result->Add(node->ID(), node->ID());
            copy->setNodeType(node->NodeType());
            copy->setTitle(node->Title());
            // Numbers stay as given before filtering, unlike in NumberOutline: when "1.1" is left
            // out, its neighbour is still "1.2".
            copy->setOutlineNumber(node->OutlineNumber());
            copy->setLevel(node->Level());
            copy->setParentID(parentId);
            copy->setWxnID(node->WxnID());
            copy->setOrder(node->Order());
            copy->setIsAddedByUser(node->IsAddedByUser());
            copy->setGroupID(node->GroupID());
            copy->setView(node->View());
            copy->setHasRelationship(true);
        });
    }
    // The result holds copies, so the working branch can go; without this its list and nodes would
    // keep each other alive.
    branch->Execute(u"dispose"_s);
    result->setParent(this);
    return result;
}

// Unlike the queries above, this logs and hides nothing: an error from saving reaches the caller.
void PlanOutline::SaveDataItem(const QVariant& vItem)
{
    auto topic = std::dynamic_pointer_cast<TopicItem>(com::objectRefOf(vItem));
    if (!topic || !m_plan || !m_plan->Data())
        return;
    m_plan->Data()->Topics()->Save(topic);
}

} // namespace WXN8_PlanData
