// The editing commands of the outline tree: moves, rename, remove, insert, and the attach and detach steps that
// drag and drop share.
#include "WXN8_Outline/Outline.h"

#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/frmInsert.h"

#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"

#include "platform/com/ComError.h"

using namespace WXN8_PlanData;

namespace WXN8_Outline {

namespace {

// The runner lives in a function-local static, so it is built on first use and shared by all
// outlines.
Outline::InsertDialogRunner& insertRunner()
{
    static Outline::InsertDialogRunner runner;
    return runner;
}

/** Every relationship group of the plan but the main one. */
QList<std::shared_ptr<IParentChild>> otherGroups(const std::shared_ptr<IData>& data)
{
    QList<std::shared_ptr<IParentChild>> groups;
    const auto store = std::dynamic_pointer_cast<IData2>(data);
    const auto collection = store ? store->ParentChildCollection() : nullptr;
    // Without an IData2 store or a collection the list stays empty, so callers can loop over the
    // result without a check.
    if (!collection)
        return groups;
    const auto main = data->ParentChild();
    // The collection counts from 1, so the loop includes Count() itself.
    for (qint32 i = 1; i <= collection->Count(); ++i) {
        const auto group = collection->ItemByIndex(i);
        // The main group is told apart by comparing pointers, not ids or contents.
        if (group && group != main)
            groups.append(group);
    }
    return groups;
}

} // namespace

// Replaces the runner for all outlines at once; an empty one makes InsertNode open the dialog
// itself.
void Outline::setInsertDialogRunner(InsertDialogRunner runner)
{
    insertRunner() = std::move(runner);
}

// Raises a ComError instead of returning null, so callers can use the result directly. The tests
// below check for type 0 first, which keeps a node without a type a plain "no" instead of an
// exception.
std::shared_ptr<WXN8_Template::ItemTypeRule> Outline::ruleOf(qint32 type) const
{
    const auto rule = m_rules ? m_rules->Item(type) : nullptr;
    if (!rule)
        com::raise(com::ComError::ObjectVariableNotSet);
    return rule;
}

// Sends the event with no item attached. m_plan is used unchecked, so a plan must be set before
// any editing command runs.
void Outline::forceEvent(const QString& action)
{
    std::shared_ptr<QObject> none;
    m_plan->ForceEvent(action, none);
}

void Outline::refreshOutline()
{
    if (const auto outline = m_plan->Outline())
        outline->Refresh();
}

// Gives null when there is no plan or no data, so callers test one result instead of three.
std::shared_ptr<QObject> Outline::planItem(const QString& itemId) const
{
    return m_plan && m_plan->Data() ? m_plan->Data()->Item(itemId) : nullptr;
}

// ---- tests -----------------------------------------------------------------------------------------------------

bool Outline::CanMoveLeft(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    const qint32 type = typeOfNode(node);
    if (!node || type == 0)
        return false;
    // The check for a parent must stay ahead of the row lookup below, which takes the key of that
    // parent.
    if (!ruleOf(type)->AllowMove() || IsParentGroup(keyOf(node)) || !node->parent() || IsParentAppendix(keyOf(node)))
        return false;
    // Without a row for the parent there is no place to go to: the move would drop the item from the outline.
    const auto rows = m_plan && m_plan->Data() ? m_plan->Data()->ParentChild() : nullptr;
    return rows && rows->Item(keyOf(node->parent()));
}

// Moving right makes the node a child of the sibling before it, so that sibling must exist and its
// type must accept children. Of the siblings A, B and C, B can go under A, but A has nothing to go
// under.
bool Outline::CanMoveRight(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    const qint32 type = typeOfNode(node);
    if (!node || type == 0 || !ruleOf(type)->AllowMove())
        return false;
    QTreeWidgetItem* previous = siblingOf(node, -1);
    return previous && ruleOf(typeOfNode(previous))->PotentialParent();
}

bool Outline::CanMoveUp(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    const qint32 type = typeOfNode(node);
    if (!node || type == 0 || !ruleOf(type)->AllowMove())
        return false;
    // The previous sibling must be movable too, because the move changes its place as well: it
    // ends up behind this node.
    QTreeWidgetItem* previous = siblingOf(node, -1);
    return previous && ruleOf(typeOfNode(previous))->AllowMove() &&
           (IsParentPlan(keyOf(node)) || !IsParentGroup(keyOf(node)));
}

// Mirrors CanMoveUp with the sibling that follows, so the last node of a branch cannot move down.
bool Outline::CanMoveDown(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    const qint32 type = typeOfNode(node);
    if (!node || type == 0 || !ruleOf(type)->AllowMove())
        return false;
    QTreeWidgetItem* next = siblingOf(node, 1);
    return next && ruleOf(typeOfNode(next))->AllowMove() && (IsParentPlan(keyOf(node)) || !IsParentGroup(keyOf(node)));
}

bool Outline::CanRename(const QVariant& Item) const
{
    // The plan is accepted first, so it can be renamed even if it also counts as a group; any
    // other group is refused.
    return IsItemPlan(Item) || !IsItemGroup(Item);
}

bool Outline::CanRemove(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    const qint32 type = typeOfNode(node);
    if (!node || type == 0 || !ruleOf(type)->AllowDelete())
        return false;
    // For a node in the plan the type's rule is enough: unless the user added the item, removing
    // it only unlinks it and its data stays.
    if (IsInPlan(keyOf(node)))
        return true;
    // Outside the plan only items added by the user qualify, the same ones whose data DetachItem
    // deletes. A missing item gives false.
    const auto item = planItem(GetID(keyOf(node)));
    return item && item->property("IsAddedByUser").toBool();
}

// An empty result means there is no explanation to show; it does not mean that the node can be
// removed, which only CanRemove answers.
QString Outline::CannotRemoveBecause(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    const auto* store = m_plan ? dynamic_cast<WordDocData*>(m_plan->Data().get()) : nullptr;
    if (!node || !store || store->storageMode() != QStringLiteral("xmlmarkup"))
        return QString();
    const auto item = planItem(GetID(keyOf(node)));
    if (item && item->property("IsAddedByUser").toBool())
        return QString();
    QString reason = OutlineLibrary::commandText(QStringLiteral("prompt_cannotremove"));
    return reason.replace(QStringLiteral("#title#"), GetTitle(Item));
}

// ---- moves -----------------------------------------------------------------------------------------------------

void Outline::MoveLeft(const QVariant& Item)
{
    QTreeWidgetItem* node = existingNode(Item);
    const QString key = keyOf(node);
    const QString ownParent = GetParentID(key);
    QTreeWidgetItem* parent = node->parent();
    const auto rows = m_plan->Data()->ParentChild();
    const auto parentRow = parent ? rows->Item(keyOf(parent)) : nullptr;
    // Leaves before any event is raised or row removed, so a move without a parent row changes
    // nothing.
    if (!parentRow)
        return;
    // One past the parent's order puts the item directly behind it: a parent at order 4 gives 5.
    const qint32 newOrder = parentRow->Order() + 1;
    const QString newParent = IsParentGroup(keyOf(parent)) ? GetID(key) : GetParentID(keyOf(parent));
    auto item = planItem(GetID(key));
    // Listeners hear before_move ahead of the first change and after_move once the rows are final.
    // The refresh comes last so that the outline reads the new rows.
    forceEvent(QStringLiteral("before_move"));
    rows->RemoveRelationship(key, ownParent);
    rows->SetRelationship2(item, newParent, newOrder);
    forceEvent(QStringLiteral("after_move"));
    refreshOutline();
}

// Hangs the node under its previous sibling. The sibling's PotentialParent rule is not tested
// here, so a caller has to ask CanMoveRight first.
void Outline::MoveRight(const QVariant& Item)
{
    QTreeWidgetItem* node = existingNode(Item);
    const QString key = keyOf(node);
    QTreeWidgetItem* previous = siblingOf(node, -1);
    if (!previous)
        return;
    const auto rows = m_plan->Data()->ParentChild();
    auto item = planItem(GetID(key));
    forceEvent(QStringLiteral("before_move"));
    rows->RemoveRelationship(key, GetParentID(key));
    // The order is left empty, so no position among the new siblings is asked for.
    rows->SetRelationship2(item, GetID(keyOf(previous)), QString());
    forceEvent(QStringLiteral("after_move"));
    refreshOutline();
}

void Outline::MoveUp(const QVariant& Item)
{
    moveBeside(Item, -1);
}

void Outline::MoveDown(const QVariant& Item)
{
    moveBeside(Item, 1);
}

// Serves MoveUp with step -1 and MoveDown with step 1. The parent stays the same and only the
// order among the siblings changes.
void Outline::moveBeside(const QVariant& Item, int step)
{
    QTreeWidgetItem* node = existingNode(Item);
    QTreeWidgetItem* neighbour = siblingOf(node, step);
    if (!neighbour)
        return;
    const QString key = keyOf(node);
    const QString ownParent = GetParentID(key);
    const auto rows = m_plan->Data()->ParentChild();
    auto item = planItem(GetID(key));
    forceEvent(QStringLiteral("before_move"));
    rows->RemoveRelationship(key, ownParent);
    // Up takes the previous sibling's place; down lands right after the next sibling.
    const auto row = rows->Item(keyOf(neighbour));
    // The order is read after the item's own row is gone, so any renumbering by the removal is
    // already in it. A neighbour at order 3 gives 3 for up and 4 for down. Without a row for the
    // neighbour an empty order is passed.
    const QVariant order = row ? QVariant(qint32(row->Order()) + (step > 0 ? 1 : 0)) : QVariant(QString());
    rows->SetRelationship2(item, ownParent, order);
    forceEvent(QStringLiteral("after_move"));
    refreshOutline();
}

// ---- rename and remove -----------------------------------------------------------------------------------------

void Outline::Rename(const QVariant& Item)
{
    QTreeWidgetItem* node = existingNode(Item);
    // The click may rebuild the tree (the item left saves a new title): the node is found again by its key.
    const QString key = keyOf(node);
    selectNode(node);
    nodeClick(node);
    node = m_nodes.value(key);
    if (!node)
        return;
    // Qt opens an editor only on an item that carries the editable flag, so the flag must be set
    // before editItem.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_tree->editItem(node, 0);
}

// The text works both ways: it comes in as typed and goes out as the label should read. Leaving
// early keeps it as typed.
void Outline::afterLabelEdit(QTreeWidgetItem* node, QString& text)
{
    // Only a ComError is absorbed here; other exceptions reach the caller.
    try {
        // A node without a parent has no item to rename, so its text goes to the plan settings as
        // the plan's title.
        if (!node->parent()) {
            m_plan->Data()->PlanSettings()->Add(QStringLiteral("PlanTitle"), text);
            return;
        }
        const QString key = keyOf(node);
        const auto outline = m_plan->Outline();
        auto nodeItem = outline->Nodes()->Item(key);
        // Nodes are looked up by the full key and qualified items by the bare id, so an item that
        // is not in the outline can be renamed too.
        if (!nodeItem)
            nodeItem = outline->QualifiedItems()->Item(GetID(key));
        if (!nodeItem)
            return;
        auto item = nodeItem->GetDataItem();
        if (!item)
            return;
        QString title = text;
        const QString number = nodeItem->OutlineNumber();
        // The label of a topic may start with its outline number, which must not become part of
        // the title. With number "2.1", the text "2.1 Market" is cut to " Market" and then to
        // "Market". A text typed without the number is kept whole.
        if (nodeItem->NodeType() == nodeTopic && !number.isEmpty() && text.startsWith(number)) {
            title = text.mid(number.size());
            while (title.startsWith(u' '))
                title.remove(0, 1);
        }
        item->setProperty("Title", title);
        item->setProperty("IsCustomTitle", true);
        m_plan->Data()->Save(item);
        refreshOutline();
        // The kept text reads as the tree shows the item after an update.
        auto refreshed = m_plan->Outline()->Nodes()->Item(key);
        // The item is looked up again after the refresh, because the one found earlier may no
        // longer belong to the outline.
        if (!refreshed)
            refreshed = m_plan->Outline()->QualifiedItems()->Item(GetID(key));
        if (refreshed) {
            text = refreshed->Title();
            // The number goes back in front only for a topic in the plan, with numbering on and a
            // number present: "Market" at 2.1 reads "2.1 Market".
            if (refreshed->NodeType() == nodeTopic && Rules()->UseNumbering() && IsInPlan(key) &&
                !refreshed->OutlineNumber().isEmpty())
                text = refreshed->OutlineNumber() + u' ' + refreshed->Title();
        }
    } catch (const com::ComError&) {
        // The typed text stays.
    }
}

void Outline::Remove(const QVariant& Item)
{
    QTreeWidgetItem* node = existingNode(Item);
    const QString key = keyOf(node);
    // The node to select afterwards is chosen while the old one still has its place: the next
    // sibling, else the previous one, else the parent.
    QTreeWidgetItem* next = siblingOf(node, 1);
    if (!next)
        next = siblingOf(node, -1);
    if (!next)
        next = node->parent();
    // The selection moves away before the item goes. The click may rebuild the tree, so from here
    // on only the key is used and not the node pointer.
    if (next) {
        selectNode(next);
        nodeClick(next);
    }
    DetachItem(key, true);
    refreshOutline();
}

// Takes the item's row out of the main group and, where needed, its appendix entry too. With
// deleteData set, an item added by the user is also deleted from the plan's data; any other item
// is only unlinked.
void Outline::DetachItem(const QString& itemKey, bool deleteData)
{
    const auto data = m_plan->Data();
    const auto main = data->ParentChild();
    const QString id = GetID(itemKey);
    // When the key itself names an appendix entry, only that entry's row goes, and the item keeps
    // its data and its place in the plan.
    if (!IsParentAppendix(itemKey)) {
        bool deleted = false;
        if (deleteData) {
            const auto item = planItem(id);
            if (item && item->property("IsAddedByUser").toBool()) {
                data->Remove(id);
                for (const auto& group : otherGroups(data))
                    group->RemoveRelationship(itemKey, QString());
                // Its branch cannot come back with it: what stood under it leaves the outline, to be placed again.
                main->RemoveChildRelationships(id, true);
                deleted = true;
            }
        }
        const QString appendix = appendixId();
        // An appendix entry is keyed by the appendix id, a dot and the item id: item 17 in
        // appendix A is "A.17".
        const QString entryKey = appendix + u'.' + id;
        if (!appendix.isEmpty() && m_nodes.contains(entryKey)) {
            // Once the data is deleted the entry has nothing left to show, so it goes without a
            // question. Otherwise the user decides whether the item stays in the appendix.
            bool remove = deleted;
            if (!deleted) {
                QString prompt = OutlineLibrary::text(QStringLiteral("prompt_appendixremove"));
                prompt.replace(QStringLiteral("#title#"), m_nodes.value(entryKey)->text(0));
                remove = OutlineLibrary::askYesNo(prompt, OutlineLibrary::text(QStringLiteral("title_appendixremove")));
            }
            if (remove) {
                main->RemoveRelationship(entryKey, GetParentID(entryKey));
                if (deleted) {
                    for (const auto& group : otherGroups(data))
                        group->RemoveRelationship(entryKey, QString());
                }
            }
        }
    }
    // Reached on every path, also when the user chose to keep the appendix entry.
    main->RemoveRelationship(itemKey, QString());
}

// ---- insert and attach -----------------------------------------------------------------------------------------

void Outline::AttachItem(const QString& itemKey, const QString& targetKey)
{
    const auto data = m_plan->Data();
    const auto main = data->ParentChild();
    const QString id = GetID(itemKey);
    const QString appendix = appendixId();
    QTreeWidgetItem* target = m_nodes.value(targetKey);
    // The appendix branch returns before the existing row is touched, so a table can stand in the
    // plan and in the appendix at once.
    if (typeOfNode(target) == nodeAppendix) {
        QVariant parent = GetID(targetKey);
        main->SetRelationship(nodeTable, QString(GetID(targetKey) + u'.' + id), parent, QString());
        return;
    }
    // The old row goes first, so that the item does not end up in two places of the plan.
    if (main->Item(itemKey))
        main->RemoveRelationship(id, GetParentID(itemKey));
    auto item = planItem(id);
    if (!item)
        return;
    // The top node "plan" is not an item that could be a parent, so what hangs directly under it
    // gets an empty parent.
    if (targetKey == QStringLiteral("plan"))
        main->SetRelationship2(item, QString(), QString());
    else
        main->SetRelationship2(item, GetID(targetKey), QString());
    // The question is put only for a table that is not yet in the appendix, and only when the plan
    // has one. A yes adds an entry there and leaves the place just set as it is.
    if (!appendix.isEmpty() && !IsInAppendix(id) && std::dynamic_pointer_cast<TableItem>(item) && askAppendixView(id)) {
        QString prompt = OutlineLibrary::text(QStringLiteral("prompt_appendixadd"));
        prompt.replace(QStringLiteral("#title#"), GetTitle(itemKey));
        if (OutlineLibrary::askYesNo(prompt, OutlineLibrary::text(QStringLiteral("title_appendixadd")))) {
            QVariant parent = appendix;
            main->SetRelationship(nodeTable, QString(appendix + u'.' + id), parent, QString());
        }
    }
}

// Lists the items of one type that the insert dialog may offer for a target. Without a target, a
// plan or qualified items the list is empty.
QList<std::shared_ptr<OutlineNodeItem>> Outline::insertOffers(qint32 NodeType, QTreeWidgetItem* target)
{
    QList<std::shared_ptr<OutlineNodeItem>> offers;
    if (!target || !m_plan)
        return offers;
    const QString targetKey = keyOf(target);
    const bool targetInPlan = IsInPlan(targetKey);
    const bool targetIsAppendix = typeOfNode(target) == nodeAppendix;
    const auto outline = m_plan->Outline();
    if (const auto candidates = outline->GetNodeItems(nodeQualified)) {
        for (const auto& candidate : candidates->items()) {
            if (candidate->NodeType() != NodeType)
                continue;
            const bool inOutline = outline->Nodes() && outline->Nodes()->Item(candidate->ID());
            bool offered = false;
            // The appendix offers what may be shown there and is not there yet. Any other target
            // in the plan offers what the outline lacks. A target outside the plan offers what the
            // outline holds, since choosing an item on a top node there takes it out.
            if (targetInPlan && targetIsAppendix)
                offered = askAppendixView(candidate->ID()) && !IsInAppendix(candidate->ID());
            else if (targetInPlan)
                offered = !inOutline;
            else
                offered = inOutline;
            if (offered)
                offers.append(candidate);
        }
    }
    return offers;
}

// Uses the same filter as InsertNode, so the answer matches the list that the dialog will show.
bool Outline::HasInsertOffers(qint32 NodeType, const QVariant& Item)
{
    return !insertOffers(NodeType, nodeOf(Item)).isEmpty();
}

void Outline::InsertNode(qint32& NodeType, const QVariant& Item, bool AllowAddNew)
{
    QTreeWidgetItem* target = nodeOf(Item);
    if (!target || !m_plan)
        return;
    // These facts are read before the dialog opens. After it closes only they are used and not the
    // node pointer, which a rebuilt tree would leave dangling.
    const QString targetKey = keyOf(target);
    const bool targetIsAppendix = typeOfNode(target) == nodeAppendix;
    const bool targetIsTop = !target->parent();
    const QList<std::shared_ptr<OutlineNodeItem>> offers = insertOffers(NodeType, target);

    frmInsert dialog(this);
    dialog.setAddNew(AllowAddNew);
    if (OutlineLibrary::helpfile().isEmpty())
        dialog.DisableHelp();
    dialog.setAvailableItems(offers);
    dialog.Init(NodeType);
    if (insertRunner())
        insertRunner()(dialog);
    else
        dialog.exec();
    // A cancelled dialog ends here, before any event or change.
    if (!dialog.OK())
        return;

    const auto data = m_plan->Data();
    const auto main = data->ParentChild();
    forceEvent(QStringLiteral("before_move"));
    QString itemId;
    if (dialog.IsNew()) {
        std::shared_ptr<QObject> item;
        const auto type = NodeTypeEnum(NodeType);
        if (targetIsTop) {
            item = data->Add(type);
            if (!item)
                return;
            // Under "plan" the new item gets a row without a parent. Under any other top node its
            // row is removed instead, so it stays out of the outline.
            if (targetKey == QStringLiteral("plan"))
                main->SetRelationship2(item, QString(), QString());
            else
                main->RemoveRelationship(item->property("ID"), item->property("ID"));
        } else if (targetIsAppendix) {
            item = data->Add(type);
            if (!item)
                return;
            QVariant parent = targetKey;
            main->SetRelationship(type, QString(targetKey + u'.' + item->property("ID").toString()), parent, QString());
        } else {
            // Here Add receives the parent's id itself, so no separate relationship is set.
            item = data->Add(type, QString(), GetID(targetKey), QString());
            if (!item)
                return;
        }
        if (const auto table = std::dynamic_pointer_cast<TableItem>(item)) {
            if (const auto value = table->OtherProperty()->Add(QStringLiteral("Tessaly"), true))
                value->setUseToQualify(true);
            data->Save(item);
        }
        // IsAddedByUser is what later lets CanRemove accept the item outside the plan and
        // DetachItem delete its data.
        item->setProperty("Title", dialog.Title());
        item->setProperty("IsAddedByUser", true);
        data->Save(item);
        itemId = item->property("ID").toString();
    } else {
        itemId = dialog.Key();
        // A top node other than "plan" stands for what is outside the plan, so choosing an
        // existing item there detaches it; false keeps its data.
        if (targetKey == QStringLiteral("plan") || !targetIsTop)
            AttachItem(itemId, targetKey);
        else
            DetachItem(itemId, false);
    }
    forceEvent(QStringLiteral("after_move"));
    refreshOutline();
    // In the appendix the node is found by the combined key, such as "A.17"; elsewhere the item id
    // alone is the key.
    const QString selectKey = targetIsAppendix ? targetKey + u'.' + itemId : itemId;
    if (QTreeWidgetItem* node = m_nodes.value(selectKey)) {
        selectNode(node);
        nodeClick(node);
        // Looked up once more because the click may have rebuilt the tree and deleted the first
        // node.
        if ((node = m_nodes.value(selectKey)))
            m_tree->scrollToItem(node);
    }
}

} // namespace WXN8_Outline
