/*
 * Rebuilds the outline from the plan in stages: the item list from the store or the plan document,
 * then the branch list from the relationship rows, then the shown lists through NumberOutline.
 * AddOutlineBranch places a row and descends into its children, and placeUnreachableRows
 * afterwards lifts up rows that no root led to. During that stage m_children holds the child rows,
 * read once for all nodes. Plans kept in a word-processor document skip these stages and get their
 * nodes straight from the rows. Nearly all the work runs in small steps that log a failure and go
 * on, so one bad item does not cost the rest.
 */
#include "WXN8_PlanData/outline/PlanOutline.h"

#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTableSets.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanTexts.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/MyChildren.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

// An index that exists but lacks a parent means that the parent has no children; no index at all
// makes AddOutlineBranch ask the store.
struct PlanOutline::ChildIndex
{
    QHash<QString, QList<XMLParentChild::ChildRow>> byParent;
};

namespace {

Q_LOGGING_CATEGORY(lcRefresh, "wxn8.plandata.outline")

/** Runs one step of a refresh; a step that fails is passed over and the next one runs. */
template <class Step> void planOutlineRefreshStep(Step&& run)
{
    try {
        run();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanOutlineRefresh"_s);
    }
}

/** The item a relationship key stands for: the part after the first ".", or the whole key. */
QString itemIdOf(const QString& key)
{
    // Cuts at the first dot alone: "3.120" gives "120", and "3.4.120" gives "4.120".
    const qsizetype dot = key.indexOf(u'.');
    return dot < 0 ? key : key.mid(dot + 1);
}

/** A new node under `id`, or nothing when the list holds that id already (the first copy stays). */
std::shared_ptr<OutlineNodeItem> addItemNode(OutlineNodes& list, const QString& id, qint32 nodeType)
{
    // A held id leaves the count as it is; the list then records the plan's second copy.
    const qint32 before = list.Count();
    const std::shared_ptr<OutlineNodeItem> node = list.Add(id, id);
    if (list.Count() == before)
        return nullptr;
    node->setNodeType(nodeType);
    return node;
}

// Each page has a step of its own, so one that fails does not stop those after it. An id the list
// holds already is passed over and keeps its first title.
template <class Collection> void addPages(OutlineNodes& list, const std::shared_ptr<Collection>& pages, qint32 type)
{
    if (!pages)
        return;
    const qint32 count = pages->Count();
    for (qint32 i = 1; i <= count; ++i) {
        planOutlineRefreshStep([&] {
            const auto page = pages->ItemByIndex(i);
            if (const auto node = page ? addItemNode(list, page->ID(), type) : nullptr)
                node->setTitle(page->Title());
        });
    }
}

// One step per field, so a field that cannot be read leaves the others filled. The properties set
// here are what NumberOutline later hands to the plan settings to decide whether the item
// qualifies.
template <class Item> void copyItemFields(OutlineNodeItem& node, Item& item)
{
    planOutlineRefreshStep([&] { node.setTitle(item.Title()); });
    planOutlineRefreshStep([&] { node.setIsAddedByUser(item.IsAddedByUser()); });
    planOutlineRefreshStep([&] { node.setItemProperties(item.OtherProperty()); });
}

template <class Item> void copyTableFields(OutlineNodeItem& node, Item& item)
{
    copyItemFields(node, item);
    planOutlineRefreshStep([&] { node.setGroupID(item.GroupID()); });
    planOutlineRefreshStep([&] { node.setView(item.View()); });
}

} // namespace

void PlanOutline::Refresh()
{
    m_forceFullRefresh = false;
    bool cancel = false;
    // The handler answers through the reference, so it has to be connected directly: a queued one
    // would run after the test below.
    emit beforeRefresh(cancel);
    if (cancel)
        return;
    if (m_plan && m_plan->PlanDataStorage() == u"WXNWordDoc"_s) {
        // The body shows the outline's rows as they stand, under the plan settings as they stand.
        planOutlineRefreshStep([&] {
            if (auto* store = dynamic_cast<WordDocData*>(m_plan->Data().get()))
                store->arrangeBody();
        });
        // Must follow arrangeBody, since it reads the rows as they then stand. This path fills
        // neither the item list nor the branch list.
        BuildNodesFromRows();
        emit afterRefresh();
        return;
    }

    planOutlineRefreshStep([&] {
        if (m_plan)
            m_plan->Execute(u"InitNewObjectItems"_s, true);
    });
    // The new list is complete before it takes the member's place. The old one is kept until
    // NumberOutline has worked from the new lists, and is released at the end.
    std::shared_ptr<OutlineNodes> oldItems = std::exchange(m_itemNodes, BuildOutlineNodes());
    // Without a parent while it is built, a repeated key records no plan duplicates.
    std::shared_ptr<OutlineNodes> oldBranches = std::exchange(m_branchNodes, std::make_shared<OutlineNodes>());
    // A plan places each item about once.
    planOutlineRefreshStep([&] { m_branchNodes->reserve(m_itemNodes ? m_itemNodes->Count() : 0); });

    planOutlineRefreshStep([&] {
        const std::shared_ptr<IData> store = m_plan ? m_plan->Data() : nullptr;
        const auto groups = std::dynamic_pointer_cast<IData2>(store);
        if (!groups)
            return;
        // Without a group of this id the branch list stays empty: the outline then shows no nodes,
        // while the qualified items are still built.
        const std::shared_ptr<IParentChild> group = groups->ParentChildCollection()->Item(m_id);
        if (!group)
            return;
        // Children come from the store's current group; read its rows once instead of once per node. When that
        // is the outline's group, the sort's reading serves, and gives its root list too.
        const auto current = std::dynamic_pointer_cast<XMLParentChild>(store->ParentChild());
        if (current && current == group) {
            m_children = std::make_shared<ChildIndex>(ChildIndex{current->RefreshAndReadChildren()});
        } else {
            // The roots come from this group and the children from the current one, so the group
            // needs a refresh of its own before its roots are read. If the current group is of
            // another type, no index is made and each node asks the store.
            group->Refresh();
            if (current)
                m_children = std::make_shared<ChildIndex>(ChildIndex{current->ChildrenByParent()});
        }
        const auto roots = group->GetRootOutline(QString());
        // Counts placed topics only. With a cover page followed by topics A and B, the page is
        // passed "1" but gets no outline number, A becomes "1.0" and B "2.0".
        qint32 chapter = 1;
        for (const QVariantList& row : *roots) {
            planOutlineRefreshStep([&] {
                const QString key = com::CStr(row.value(0));
                const qint32 type = row.value(1).toInt();
                // The row's own key is passed as its parent as well, which is how a top node is
                // told from a child.
                if (AddOutlineBranch(type, key, row.value(2).toInt(), key, QString::number(chapter), *m_branchNodes) &&
                    type == nodeTopic)
                    ++chapter;
            });
        }
        // Runs after all the roots, since a row counts as unreachable only if none of them led to
        // it, and chapter numbers go on from the last root.
        placeUnreachableRows(chapter);
    });
    // The index describes the rows as read just now. Left in place, it would answer later calls
    // such as GetOutlineNodes with old rows.
    m_children.reset();
    m_branchNodes->setParent(this);

    // Needs both kept lists finished: it copies titles from the items and order from the branches.
    NumberOutline();
    planOutlineRefreshStep([&] {
        if (m_plan)
            m_plan->Execute(u"InitNewObjectItems"_s, true);
    });
    releaseList(std::move(oldItems));
    releaseList(std::move(oldBranches));
    emit afterRefresh();
    emit progressBarChange(-1, QString());
}

// Works from the child index, so nothing is lifted up when the children are asked of the store one
// by one.
void PlanOutline::placeUnreachableRows(qint32& chapter)
{
    if (!m_children || !m_itemNodes)
        return;
    struct Unplaced
    {
        XMLParentChild::ChildRow row;
        QString parent;
    };
    // Turns the index round, from parent to rows into row to parent, so that the walk below can
    // climb.
    QHash<QString, QString> parentOf;
    for (auto it = m_children->byParent.cbegin(); it != m_children->byParent.cend(); ++it) {
        for (const XMLParentChild::ChildRow& row : it.value())
            parentOf.insert(row.id, it.key());
    }
    // A row under an item that the outline holds no row of belongs to that item's branch, which was taken out of
    // the outline whole (removed, or dragged outside it) and comes back with it: it stays out with it. Only a
    // parent that is no item of the plan, or a cycle of rows, leaves content no one can reach.
    const auto outOfOutlineWithItsParent = [&](const QString& key) {
        QSet<QString> seen;
        // Climbs until the answer is known; seen ends the climb in a cycle. With A under B and B
        // under A it visits A, then B, meets A again and answers false, so the pair gets placed.
        // With C under P, where P has no row but is an item of the plan, it answers true and C
        // stays out.
        for (QString at = key; !seen.contains(at); at = parentOf.value(at)) {
            seen.insert(at);
            const QString parent = parentOf.value(at);
            if (parent.isEmpty())
                return false;
            if (!parentOf.contains(parent))
                return m_itemNodes->itemByKey(itemIdOf(parent)) != nullptr;
        }
        return false;
    };
    // Grouped by item because several rows can stand for one: "1.7" and "2.7" both belong to item
    // "7".
    QHash<QString, QList<Unplaced>> byItem;
    for (auto it = m_children->byParent.cbegin(); it != m_children->byParent.cend(); ++it) {
        // An empty key names no parent, so these rows cannot be missing one.
        if (it.key().isEmpty())
            continue;
        for (const XMLParentChild::ChildRow& row : it.value()) {
            if (!m_branchNodes->itemByKey(row.id) && !outOfOutlineWithItsParent(row.id))
                byItem[itemIdOf(row.id)].append({row, it.key()});
        }
    }
    if (byItem.isEmpty())
        return;
    // In the store's order of items, so that the outline comes out the same on every refresh.
    for (const std::shared_ptr<OutlineNodeItem>& item : m_itemNodes->items()) {
        QList<Unplaced> rows = byItem.value(item->ID());
        // The rows were gathered from a hash, whose order is not fixed, so they are sorted. Ids
        // compare as text: "10.7" comes before "2.7".
        std::sort(rows.begin(), rows.end(), [](const Unplaced& a, const Unplaced& b) { return a.row.id < b.row.id; });
        for (const Unplaced& unplaced : std::as_const(rows)) {
            // An earlier one may have placed it as its child.
            if (m_branchNodes->itemByKey(unplaced.row.id))
                continue;
            planOutlineRefreshStep([&] {
                const XMLParentChild::ChildRow& row = unplaced.row;
                // The row becomes its own parent. Under its old one, which may be no item at all,
                // NumberOutline would drop it again. In a cycle the item that comes first in the
                // store goes to the top and, if it can have children, takes the other below it.
                if (!AddOutlineBranch(row.type, row.id, row.order, row.id, QString::number(chapter), *m_branchNodes))
                    return;
                qCWarning(lcRefresh).noquote() << PlanTexts::text(
                    u"rowplacedattop"_s,
                    u"Item %1 is shown at the top of outline %2: its parent %3 is missing or part of a cycle."_s,
                    {row.id, m_id, unplaced.parent});
                if (row.type == nodeTopic)
                    ++chapter;
            });
        }
    }
}

// Qualifies and numbers again from the lists of the last full refresh, so rows or items changed in
// the store since then do not show. When it falls through to Refresh, beforeRefresh is raised a
// second time and can still cancel.
void PlanOutline::RefreshOptimized()
{
    bool cancel = false;
    emit beforeRefresh(cancel);
    if (cancel)
        return;
    if (m_itemNodes && m_branchNodes && !m_forceFullRefresh) {
        NumberOutline();
        emit afterRefresh();
        return;
    }
    Refresh();
}

// The order of the kinds matters: when two items share an id, the first one added stays, and
// placeUnreachableRows follows this order too. Without a store the list is empty but never null.
std::shared_ptr<OutlineNodes> PlanOutline::BuildOutlineNodes()
{
    const std::shared_ptr<OutlineNodes> list = newList();
    list->Init();
    const std::shared_ptr<IData> store = m_plan ? m_plan->Data() : nullptr;
    if (!store)
        return list;

    planOutlineRefreshStep([&] { addPages(*list, store->CoverPage(), nodeCoverPage); });
    planOutlineRefreshStep([&] { addPages(*list, store->LegalPage(), nodeLegalPage); });
    planOutlineRefreshStep([&] { addPages(*list, store->TableOfContents(), nodeTOC); });
    if (m_plan->PlanDataStorage() == u"XML"_s && m_plan->PlanType() >= wxnVODO7)
        addDocumentItems(*list);
    else
        addStoreItems(*list);
    for (const auto& [charts, type] : {std::pair{&IData::OrgCharts, qint32(nodeOrgChart)},
                                       std::pair{&IData::StrategyPyramids, qint32(nodeStrategyPyramid)}}) {
        // The getter is called through a member pointer, so both tree chart kinds share this loop.
        // A shared pointer has no such operator, hence the bare pointer from get().
        planOutlineRefreshStep([&] {
            const std::shared_ptr<IcolTreeCharts> collection = (store.get()->*charts)();
            const qint32 count = collection ? collection->Count() : 0;
            for (qint32 i = 1; i <= count; ++i) {
                planOutlineRefreshStep([&] {
                    const auto chart = collection->ItemByIndex(i);
                    if (const auto node = chart ? addItemNode(*list, chart->ID(), type) : nullptr)
                        copyItemFields(*node, *chart);
                });
            }
        });
    }
    planOutlineRefreshStep([&] { addPages(*list, store->Appendix(), nodeAppendix); });
    planOutlineRefreshStep([&] { list->Execute(u"removeduplicateitems"_s); });
    return list;
}

// Plans from version 7 on: topics, tables and charts straight from the plan document, without item objects.
void PlanOutline::addDocumentItems(OutlineNodes& list)
{
    XmlNode root;
    planOutlineRefreshStep([&] { root = m_plan->Document().value<platform::xml::XmlDocument>().documentElement(); });
    // If the document cannot be read, the list goes without topics, tables and charts, and the
    // pages and tree charts are still added.
    if (root.isNull())
        return;
    const std::pair<QString, qint32> queries[] = {{u"//topics/topicitem"_s, nodeTopic},
                                                  {u"//tables/tableitem"_s, nodeTable},
                                                  {u"//charts/chartitem"_s, nodeChart}};
    // All three selections are made before any node is added, so that room for the total can be
    // reserved at once. A query that fails leaves its section empty.
    std::pair<platform::xml::XmlNodeList, qint32> sections[std::size(queries)];
    qsizetype total = list.Count();
    for (size_t k = 0; k < std::size(queries); ++k) {
        sections[k].second = queries[k].second;
        planOutlineRefreshStep([&] { sections[k].first = root.selectNodes(queries[k].first); });
        total += sections[k].first.size();
    }
    list.reserve(total);
    for (const auto& [elements, type] : sections) {
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const XmlNode element = elements.item(i);
            const auto node = addItemNode(list, element.attribute(u"id"_s), type);
            // An element that repeats an id is skipped whole, so none of its fields overwrite
            // those of the first.
            if (!node)
                continue;
            node->setParentID(node->ID());
            // Attached before anything is read, so an element without "otherproperties" still has
            // an empty set for the plan settings to judge.
            auto properties = std::make_shared<OtherProperties>();
            node->setItemProperties(properties);
            // The first child of each name counts, as "./name" would select it.
            bool seenTitle = false, seenUserAdded = false, seenGroup = false, seenViews = false, seenProps = false;
            for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (!child.isElement())
                    continue;
                const QString name = child.nodeName();
                // The exchange runs only once the name matches. The first title finds false and is
                // taken; a second finds true, fails this test and matches none of the later names.
                if (name == u"title"_s && !std::exchange(seenTitle, true)) {
                    node->setTitle(child.text());
                } else if (name == u"useradded"_s && !std::exchange(seenUserAdded, true)) {
                    node->setIsAddedByUser(Helper::TextToBool(child.text()));
                } else if (type != nodeTopic && name == u"groupid"_s && !std::exchange(seenGroup, true)) {
                    node->setGroupID(child.text());
                } else if (type != nodeTopic && name == u"views"_s && !std::exchange(seenViews, true)) {
                    // A text that is no number fails inside the step and leaves the view unset.
                    planOutlineRefreshStep([&] { node->setView(com::CLng(child.text())); });
                } else if (name == u"otherproperties"_s && !std::exchange(seenProps, true)) {
                    planOutlineRefreshStep([&] { properties->Deserialize(QVariant::fromValue(child)); });
                }
            }
        }
    }
}

void PlanOutline::addStoreItems(OutlineNodes& list)
{
    const std::shared_ptr<IData> store = m_plan->Data();
    planOutlineRefreshStep([&] {
        const std::shared_ptr<IcolTopics> topics = store->Topics();
        const qint32 count = topics->Count();
        for (qint32 i = 1; i <= count; ++i) {
            planOutlineRefreshStep([&] {
                const auto topic = topics->ItemByIndex(i);
                const auto node = topic ? addItemNode(list, topic->ID(), nodeTopic) : nullptr;
                if (!node)
                    return;
                copyItemFields(*node, *topic);
                // At this point m_nodes is still the outline from before the refresh, as
                // NumberOutline replaces it later. A topic shown there becomes its own parent; any
                // other gets no parent here.
                if (m_nodes && m_nodes->Item(topic->ID()))
                    node->setParentID(topic->ID());
            });
        }
    });
    std::shared_ptr<TableSetItem> tableSet;
    // Only the first table set is read; if there is none, or reading it fails, the list gets no
    // tables or charts.
    planOutlineRefreshStep([&] { tableSet = store->TableSets()->ItemByIndex(1); });
    if (!tableSet)
        return;
    planOutlineRefreshStep([&] {
        const std::shared_ptr<IcolTables> tables = tableSet->Tables();
        const qint32 count = tables->Count();
        for (qint32 i = 1; i <= count; ++i) {
            planOutlineRefreshStep([&] {
                const auto table = tables->ItemByIndex(i);
                if (const auto node = table ? addItemNode(list, table->ID(), nodeTable) : nullptr)
                    copyTableFields(*node, *table);
            });
        }
    });
    planOutlineRefreshStep([&] {
        const std::shared_ptr<IcolCharts> charts = tableSet->Charts();
        const qint32 count = charts->Count();
        for (qint32 i = 1; i <= count; ++i) {
            planOutlineRefreshStep([&] {
                const auto chart = charts->ItemByIndex(i);
                if (const auto node = chart ? addItemNode(list, chart->ID(), nodeChart) : nullptr)
                    copyTableFields(*node, *chart);
            });
        }
    });
}

// Looks the item up by the id inside the key but stores the node under the whole key, so one item
// can stand in several places, as "1.7" and "2.7". Returns true even when children fail; callers
// use the answer to decide whether a number was used up.
bool PlanOutline::AddOutlineBranch(qint32 NodeType,
                                   const QString& Key,
                                   qint32 Order,
                                   const QString& ParentKey,
                                   const QString& BranchNumber,
                                   OutlineNodes& Target)
{
    const std::shared_ptr<OutlineNodeItem> item = m_itemNodes ? m_itemNodes->itemByKey(itemIdOf(Key)) : nullptr;
    if (!item)
        return false;
    // A key already placed ends the branch: a row that stands twice, or a cycle of rows. The list then keeps
    // its count and hands back the node it holds, which stays as it is.
    const qint32 before = Target.Count();
    const std::shared_ptr<OutlineNodeItem> node = Target.Add(item->ID(), Key);
    if (Target.Count() == before)
        return false;
    node->setNodeType(NodeType);
    node->setTitle(item->Title());
    const bool topic = NodeType == nodeTopic;
    // The dots give the depth: "2" is a chapter, numbered "2.0" at level 1, and "2.1.3" has two
    // dots and so level 3. Nodes other than topics get the level but no number.
    if (!BranchNumber.contains(u'.')) {
        if (topic) {
            node->setOutlineNumber(BranchNumber + u".0"_s);
            node->setIsChapter(true);
        }
        node->setLevel(1);
    } else {
        if (topic)
            node->setOutlineNumber(BranchNumber);
        node->setLevel(qint16(BranchNumber.count(u'.') + 1));
    }
    node->setParentID(ParentKey);
    // From plan type wxnZURI6 on, the row's key serves as this id; older plans, or no plan, use
    // the item's own.
    node->setWxnID(m_plan && m_plan->PlanType() >= wxnZURI6 ? Key : item->WxnID());
    node->setOrder(Order);
    node->setHasRelationship(true);
    node->setIsAddedByUser(item->IsAddedByUser());
    node->setGroupID(item->GroupID());
    node->setView(item->View());
    node->setNodeKey(Key);

    if (topic || NodeType == nodeAppendix) {
        QList<XMLParentChild::ChildRow> rows;
        if (m_children) {
            // Looked up by item id, not by key. A second row of the same item therefore reads the
            // same children, finds their keys placed already and stays without them.
            rows = m_children->byParent.value(item->ID());
        } else {
            planOutlineRefreshStep([&] {
                const std::shared_ptr<IData> store = m_plan ? m_plan->Data() : nullptr;
                const std::shared_ptr<IParentChild> relationships = store ? store->ParentChild() : nullptr;
                const std::shared_ptr<MyChildren> children =
                    relationships ? relationships->GetChildren(item->ID()) : nullptr;
                if (!children)
                    return;
                // Rows are collected before any is placed, so a failure part way keeps those read
                // so far.
                for (const std::shared_ptr<AttachedItem>& row : children->rows())
                    planOutlineRefreshStep([&] { rows.append({row->TypeID(), row->ID(), row->Order()}); });
            });
        }
        // Moves on for placed topics only. Below "2", the rows topic, table, topic give "2.1",
        // then a table that is passed "2.2" just for its level, then a topic numbered "2.2".
        qint32 child = 1;
        for (const XMLParentChild::ChildRow& row : std::as_const(rows)) {
            planOutlineRefreshStep([&] {
                if (AddOutlineBranch(row.type,
                                     row.id,
                                     row.order,
                                     item->ID(),
                                     BranchNumber + u'.' + QString::number(child),
                                     Target) &&
                    row.type == nodeTopic)
                    ++child;
            });
        }
    }
    return true;
}

// Trusts the rows for order, level and number, so neither AddOutlineBranch nor NumberOutline takes
// part. The outline list is filled again in place, so whoever holds it sees the new nodes.
void PlanOutline::BuildNodesFromRows()
{
    if (!m_nodes)
        m_nodes = newList();
    XmlNode rows;
    planOutlineRefreshStep([&] {
        const std::shared_ptr<IParentChild> relationships = m_plan->Data()->ParentChild();
        rows = Helper::GetXMLElement(relationships->Serialize(0, 1), QString());
    });
    m_nodes->Init();
    // Whether the user added an item the document's part may say: an item's id alone tells it only of the template's.
    auto* store = dynamic_cast<WordDocData*>(m_plan->Data().get());
    for (XmlNode row = rows.isNull() ? XmlNode() : rows.firstChild(); !row.isNull(); row = row.nextSibling()) {
        if (!row.isElement())
            continue;
        const QString id = row.attribute(u"id"_s);
        // For a repeated id Add hands back the node it holds, and the lines below overwrite it:
        // the last row wins.
        const std::shared_ptr<OutlineNodeItem> node = m_nodes->Add(id, id);
        planOutlineRefreshStep([&] { node->setTitle(row.attribute(u"title"_s).trimmed()); });
        planOutlineRefreshStep([&] { node->setNodeType(Helper::NodeTypeFromName(row.attribute(u"type"_s))); });
        const QString parentId = row.attribute(u"parentid"_s);
        // A row without a parent is a top node and gets its own id, as the top rows do in Refresh.
        node->setParentID(parentId.isEmpty() ? id : parentId);
        planOutlineRefreshStep([&] { node->setLevel(com::CInt(row.attribute(u"level"_s))); });
        node->setWxnID(id);
        planOutlineRefreshStep([&] { node->setOrder(com::CLng(row.attribute(u"order"_s))); });
        node->setOutlineNumber(row.attribute(u"outlinenumber"_s));
        // A first answer that the step below may replace: id "1204" counts as added by the user
        // unless the item's part has a "useradded" element that says otherwise. If reading the
        // part fails, this answer stands.
        node->setIsAddedByUser(com::IsNumeric(id));
        planOutlineRefreshStep([&] {
            const XmlNode fields = store ? store->itemFields(id) : XmlNode();
            const XmlNode added = fields.isNull() ? XmlNode() : fields.selectSingleNode(u"useradded"_s);
            if (!added.isNull())
                node->setIsAddedByUser(Helper::TextToBool(added.text()));
        });
        node->setHasRelationship(true);
    }
    // The qualified items are those of the outline and those the body leaves out that the plan settings qualify,
    // which the outline may place again.
    QList<WordDocData::LeftOut> leftOut;
    planOutlineRefreshStep([&] {
        if (store)
            leftOut = store->leftOutItems();
    });
    // With nothing left out, both members share one list. Code that releases or replaces either
    // must allow for that, as NumberOutline does.
    if (leftOut.isEmpty()) {
        if (m_qualifiedItems != m_nodes) {
            std::shared_ptr<OutlineNodes> old = std::exchange(m_qualifiedItems, m_nodes);
            releaseList(std::move(old));
        }
        return;
    }
    // A separate list of copies is needed now: adding the left out items to the shared one would
    // make them show in the outline.
    std::shared_ptr<OutlineNodes> qualified = newList();
    qualified->Init();
    for (const auto& node : m_nodes->items()) {
        const auto copy = qualified->Add(node->ID(), node->ID());
        copy->setTitle(node->Title());
        copy->setNodeType(node->NodeType());
        copy->setParentID(node->ParentID());
        copy->setLevel(node->Level());
        copy->setWxnID(node->WxnID());
        copy->setOrder(node->Order());
        copy->setOutlineNumber(node->OutlineNumber());
        copy->setIsAddedByUser(node->IsAddedByUser());
        copy->setHasRelationship(true);
    }
    for (const WordDocData::LeftOut& item : std::as_const(leftOut)) {
        // An item that the outline already has is not added again, so its copy keeps its place and
        // number.
        if (qualified->Item(item.id))
            continue;
        const auto node = qualified->Add(item.id, item.id);
        node->setTitle(item.title);
        node->setNodeType(item.type);
        // Its own parent, with no level, order or number, since it has no place in the outline;
        // the relationship flag is false for the same reason.
        node->setParentID(item.id);
        node->setWxnID(item.id);
        node->setIsAddedByUser(item.addedByUser);
        node->setHasRelationship(false);
    }
    std::shared_ptr<OutlineNodes> old = std::exchange(m_qualifiedItems, qualified);
    // If the members shared a list until now, the old one is still in use as the outline and there
    // is nothing to release.
    if (old != m_nodes)
        releaseList(std::move(old));
}

} // namespace WXN8_PlanData
