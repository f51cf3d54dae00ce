/*
 * Turns the kept item and branch lists of one relationship group into the two lists that callers
 * see: the qualified items, and the numbered tree of branches whose item and parent both qualify.
 * NumberOutline builds both anew from copies, so changed plan settings can be applied without
 * reading the items and rows again. Lists and their nodes hold each other, so dropping a pointer
 * alone frees nothing: a replaced list goes through releaseList, and DisposeNodes breaks the
 * cycles of the current and the retired lists. Errors raised by the plan settings are logged and
 * answered with a default.
 */
#include "WXN8_PlanData/outline/PlanOutline.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/OutlineNumbering.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

// Answers Nothing once "dispose" has dropped the list. The constructor makes an empty one, so a
// new outline already answers a list.
QVariant PlanOutline::nodesValue() const
{
    return m_nodes ? com::fromObject(m_nodes) : com::Nothing();
}

QVariant PlanOutline::qualifiedItemsValue() const
{
    return m_qualifiedItems ? com::fromObject(m_qualifiedItems) : com::Nothing();
}

PlanOutline::PlanOutline(QObject* parent) : QObject(parent), m_nodes(newList()), m_qualifiedItems(newList()) {}

// The lists and nodes hold each other: an outline that ends breaks those cycles.
PlanOutline::~PlanOutline()
{
    DisposeNodes();
}

DeserXMLStatus PlanOutline::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

// The action is matched without regard to case, and an unknown one is passed over.
// "forcefullrefresh" rebuilds nothing itself: it sets a flag that sends the next RefreshOptimized
// down the full path, and Refresh clears it.
QVariant PlanOutline::Execute(const QString& Action, const QVariant& /*Args*/)
{
    const QString action = Action.toLower();
    if (action == u"cancel"_s) {
        if (m_nodes)
            m_nodes->Execute(u"cancel"_s);
    } else if (action == u"dispose"_s) {
        DisposeNodes();
    } else if (action == u"forcefullrefresh"_s) {
        m_forceFullRefresh = true;
    }
    return QVariant();
}

PlanData* PlanOutline::Parent() const
{
    return m_plan.data();
}

void PlanOutline::setParent(PlanData* value)
{
    m_plan = value;
}

bool PlanOutline::IsItemQualified(const QVariant& ID) const
{
    return m_qualifiedItems && m_qualifiedItems->Item(ID.toString()) != nullptr;
}

void PlanOutline::ProgressBarChange(qint16 PercentComplete, qint32 /*IncrementNumber*/, const QString& Description)
{
    emit progressBarChange(PercentComplete, Description);
}

void PlanOutline::SetParentPlan(PlanData* plan)
{
    m_plan = plan;
    if (m_nodes)
        m_nodes->setParent(this);
    if (m_qualifiedItems)
        m_qualifiedItems->setParent(this);
}

// Changes the item list alone. The shown lists hold copies and take the new title when
// NumberOutline next runs, because it copies titles from the items and not from the branch nodes.
void PlanOutline::SetNodeTitle(const QString& ID, const QString& Title)
{
    if (!m_itemNodes)
        return;
    if (const auto node = m_itemNodes->Item(ID))
        node->setTitle(Title);
}

void PlanOutline::NumberOutline()
{
    // Held here so that the settings outlive the call, which works with a bare pointer.
    const std::shared_ptr<IcolPlanSettings> settings = planSettings();
    NumberOutline(settings.get());
}

void PlanOutline::NumberOutline(IcolPlanSettings* settings)
{
    // Dispose the lists being replaced, or their nodes would keep them alive.
    std::shared_ptr<OutlineNodes> oldNodes = std::exchange(m_nodes, newList());
    std::shared_ptr<OutlineNodes> oldQualified = std::exchange(m_qualifiedItems, newList());

    if (m_itemNodes) {
        const QList<std::shared_ptr<OutlineNodeItem>> items = m_itemNodes->items();
        m_qualifiedItems->reserve(items.size());
        for (const auto& item : items) {
            if (m_useQualifiers && !qualifies(item->ItemProperties(), settings))
                continue;
            const auto copy = m_qualifiedItems->Add(item->ID(), item->ID());
            copy->setNodeType(item->NodeType());
            copy->setTitle(item->Title());
            copy->setOutlineNumber(item->OutlineNumber());
            copy->setLevel(item->Level());
            copy->setParentID(item->ParentID());
            copy->setWxnID(item->WxnID());
            copy->setOrder(item->Order());
            copy->setIsAddedByUser(item->IsAddedByUser());
            copy->setGroupID(item->GroupID());
            copy->setView(item->View());
            // True once a branch below stands under the item's id.
            copy->setHasRelationship(false);
        }
    }

    if (m_branchNodes) {
        OutlineNumbering numbering;
        const QList<std::shared_ptr<OutlineNodeItem>> branches = m_branchNodes->items();
        m_nodes->reserve(branches.size());
        for (const auto& branch : branches) {
            const auto item = m_qualifiedItems->itemByKey(branch->ID());
            if (!item)
                continue;
            const QString parentId = branch->ParentID();
            // A top branch has an empty parent or its own id as parent, and so nothing to check.
            // Any other needs its parent among the qualified items, or it would hang under a node
            // that is not shown.
            if (!parentId.isEmpty() && parentId != branch->ID() && !m_qualifiedItems->itemByKey(parentId))
                continue;
            const qint32 before = m_nodes->Count();
            const auto node = m_nodes->Add(branch->ID(), branch->NodeKey());
            // An unchanged count means that the key was there already and Add handed back the node
            // it holds.
            if (m_nodes->Count() != before) {
                // The key is mostly the item's own id; any other names the item it stands for, if any.
                const QString& key = branch->NodeKey();
                const auto keyed = key == branch->ID() ? item : m_qualifiedItems->itemByKey(key);
                if (keyed)
                    keyed->setHasRelationship(true);
            }
            node->setNodeType(branch->NodeType());
            node->setLevel(branch->Level());
            node->setParentID(parentId);
            node->setWxnID(branch->WxnID());
            node->setOrder(branch->Order());
            node->setIsAddedByUser(branch->IsAddedByUser());
            node->setGroupID(branch->GroupID());
            node->setView(branch->View());
            node->setTitle(item->Title());
            node->setHasRelationship(true);
            // Numbers are drawn afresh for the topics kept here instead of being copied from the
            // branch nodes, so a topic left out above uses up none.
            if (branch->NodeType() == nodeTopic)
                node->setOutlineNumber(numbering.next(branch->Level()));
        }
    }

    // Both members can share one list (see BuildNodesFromRows). The second pointer would look like
    // an outside holder to releaseList and keep the list from being disposed now, so one is
    // dropped first.
    if (oldQualified == oldNodes)
        oldQualified.reset();
    releaseList(std::move(oldQualified));
    releaseList(std::move(oldNodes));
}

bool PlanOutline::MatchesNodeFilter(qint32 NodeFilter,
                                    const std::shared_ptr<QObject>& item,
                                    IcolPlanSettings* settings) const
{
    // With qualifiers off the filter has no say: even nodeNotQualified matches.
    if (!m_useQualifiers)
        return true;
    // Without settings an item counts as qualified; when the check fails it counts as not
    // qualified, and so meets nodeNotQualified.
    const auto qualified = [&] {
        if (!settings)
            return true;
        std::shared_ptr<QObject> asked = item;
        try {
            return settings->QualifyItem(asked);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"PlanOutline::MatchesNodeFilter"_s);
            return false;
        }
    };
    switch (NodeFilter) {
    case nodeQualified:
        return qualified();
    case nodeNotQualified:
        return !qualified();
    case nodeAll:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<OutlineNodes> PlanOutline::newList()
{
    auto list = std::make_shared<OutlineNodes>();
    list->setParent(this);
    return list;
}

// Null without a plan or a store, or when reading the settings fails; the callers then take every
// item as qualified.
std::shared_ptr<IcolPlanSettings> PlanOutline::planSettings() const
{
    if (!m_plan || !m_plan->Data())
        return nullptr;
    try {
        return m_plan->Data()->PlanSettings();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanOutline::planSettings"_s);
        return nullptr;
    }
}

bool PlanOutline::qualifies(const std::shared_ptr<OtherProperties>& properties, IcolPlanSettings* settings) const
{
    if (!settings)
        return true;
    std::shared_ptr<QObject> item = properties;
    try {
        return settings->QualifyItem(item);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanOutline::qualifies"_s);
        return false;
    }
}

// Callers must move their pointer in. A copy they kept would count as a holder and the list would
// be retired instead of disposed.
void PlanOutline::releaseList(std::shared_ptr<OutlineNodes> list)
{
    if (!list)
        return;
    // A list that nobody else holds, neither itself nor through one of its nodes, is disposed now. One that is
    // still held stays whole for its holder and is disposed with the outline.
    qsizetype ownNodes = 0;
    bool held = false;
    try {
        const QList<std::shared_ptr<OutlineNodeItem>> nodes = list->items(); // const: no detached copies
        for (const auto& node : nodes) {
            if (node.use_count() > 1)
                held = true;
            if (node->ParentNodes() == list)
                ++ownNodes;
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanOutline::releaseList"_s);
        return; // disposed already
    }
    // The parameter accounts for one reference and each node pointing back for one more. With
    // three such nodes a count of 4 is the list's own, while 5 means that someone else holds it.
    if (held || list.use_count() > 1 + ownNodes) {
        m_retired.removeIf([](const std::weak_ptr<OutlineNodes>& old) { return old.expired(); });
        m_retired.append(list);
        return;
    }
    list->Execute(u"dispose"_s);
}

// Leaves all four members null, so code that runs after a "dispose" has to test them before use.
void PlanOutline::DisposeNodes()
{
    for (auto* list : {&m_nodes, &m_qualifiedItems, &m_itemNodes, &m_branchNodes}) {
        if (*list)
            (*list)->Execute(u"dispose"_s);
        list->reset();
    }
    // The member is emptied before the loop, so a call that led back here would find no retired
    // list to dispose twice.
    for (const std::weak_ptr<OutlineNodes>& old : std::exchange(m_retired, {})) {
        if (const auto list = old.lock())
            list->Execute(u"dispose"_s);
    }
}

} // namespace WXN8_PlanData
