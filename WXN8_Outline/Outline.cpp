/*
 * Shows a plan's outline as a tree whose items can be selected, ticked and dragged. Update
 * rebuilds the tree from the plan, and addTreeNode records each node in m_nodes, by key, and in
 * m_addOrder, by creation; these pointers are good only until the next rebuild. Selection, ticking
 * and drops find their nodes through those two. m_updating is raised while code sets ticks, so
 * that they are not reported as the user's. Init loads the captions, so it has to run before
 * Update for the groups to have titles.
 */
#include "WXN8_Outline/Outline.h"

#include "WXN8_Outline/OutlineImages.h"
#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Outline/OutlineTreeView.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"

#include "common/Resources.h"
#include "common/widgets/FocusKeeper.h"
#include "platform/com/ComError.h"

#include <QtCore/QCollator>
#include <QtCore/QMimeData>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QScrollBar>

#include <algorithm>

using namespace WXN8_PlanData;

namespace WXN8_Outline {

namespace {

constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
// Holds the last tick state dealt with. Comparing it with the real state tells a tick from the
// other changes that raise itemChanged.
constexpr int CheckRole = Qt::UserRole + 2;

// Each of these names is a node key, a picture name and a resource name for the caption at once,
// so renaming one affects all three.
const QString kPlan = QStringLiteral("plan");
const QString kOthers = QStringLiteral("others");
const QString kTables = QStringLiteral("tables");
const QString kCharts = QStringLiteral("charts");
const QString kTopics = QStringLiteral("topics");

struct TypePicture
{
    qint32 type;
    const char16_t* image;
};

// Read in both directions: GetImageKey goes from type to picture, and typeOfNode from picture back
// to type. A picture must therefore appear only once, or the type of a node could not be recovered
// from it.
constexpr TypePicture kPictures[] = {
    {nodeTOC, u"toc"},
    {nodeAppendix, u"appendix"},
    {nodeLegalPage, u"legalpage"},
    {nodeCoverPage, u"coverpage"},
    {nodeChart, u"chart"},
    {nodeTopic, u"topic"},
    {nodeTable, u"table"},
    {nodeOrgChart, u"orgchart"},
    {nodeStrategyPyramid, u"pyramid"},
};

} // namespace

Outline::Outline(QWidget* parent) : QWidget(parent), m_tree(new OutlineTreeView(this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Outline"));
    m_timer->setInterval(200);
    // One start gives one scroll step, 200 ms later; a further step needs another dragMoved.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Outline::scrollTick);
    // Each control drags under a format of its own, so drops from another control are refused.
    m_dragFormat = QStringLiteral("application/x-wxn-outline-") + OutlineLibrary::NewGUID(false);
    m_tree->setFont(OutlineLibrary::SystemFont(5));
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
        // itemChanged also fires for text, icons and the roles above. Only a tick that differs
        // from the stored one, and was not set by code, goes on to treeCheckChanged.
        if (!m_updating && node->data(0, CheckRole).toInt() != int(node->checkState(0)))
            treeCheckChanged(node);
    });
}

Outline::~Outline()
{
    // The tree is taken down here, while the members its handlers use still exist, rather than
    // later by the QWidget destructor.
    m_tree->prepareToClose();
    delete m_tree;
}

std::shared_ptr<WXN8_Template::ItemTypeRules> Outline::Rules()
{
    // Created at the first request and then kept. CanStartDrag looks at m_rules directly, so
    // asking about a drag does not create the rules.
    if (!m_rules)
        m_rules = std::make_shared<WXN8_Template::ItemTypeRules>();
    return m_rules;
}

// ---- nodes -----------------------------------------------------------------------------------------------------

QString Outline::keyOf(const QTreeWidgetItem* node) const
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

QString Outline::imageOf(const QTreeWidgetItem* node) const
{
    return node ? node->data(0, ImageRole).toString() : QString();
}

// The type is not stored in the node but worked out from its picture. The group nodes, the "other"
// picture and a null node all give 0.
qint32 Outline::typeOfNode(const QTreeWidgetItem* node) const
{
    const QString image = imageOf(node);
    for (const TypePicture& picture : kPictures) {
        if (image == QStringView(picture.image))
            return picture.type;
    }
    return 0;
}

// Turns the forms in which callers name an item into a node: an invalid value or a null object
// means the selected node, an object is looked up by its ID property, and anything else is taken
// as a key. The result is null if there is no such node.
QTreeWidgetItem* Outline::nodeOf(const QVariant& item) const
{
    if (!item.isValid()) {
        QTreeWidgetItem* current = m_tree->currentItem();
        // Qt keeps the current item and the selection apart; a current item that is not selected
        // counts as no selection here.
        return current && current->isSelected() ? current : nullptr;
    }
    if (item.canConvert<QObject*>() && item.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        QObject* object = item.value<QObject*>();
        if (!object) {
            QTreeWidgetItem* current = m_tree->currentItem();
            return current && current->isSelected() ? current : nullptr;
        }
        return m_nodes.value(object->property("ID").toString());
    }
    return m_nodes.value(item.toString());
}

// For callers that cannot go on without a node: raises an error where nodeOf would return null.
QTreeWidgetItem* Outline::existingNode(const QVariant& item) const
{
    QTreeWidgetItem* node = nodeOf(item);
    if (!node)
        com::raise(com::ComError::ObjectVariableNotSet);
    return node;
}

QString Outline::GetImageKey(qint32 NodeType)
{
    for (const TypePicture& picture : kPictures) {
        if (picture.type == NodeType)
            return QString::fromUtf16(picture.image);
    }
    // This name is not in the table, so such a node reports type 0 afterwards.
    return QStringLiteral("other");
}

bool Outline::excluded(qint32 type) const
{
    return m_excludedTypes.contains(type);
}

QTreeWidgetItem*
Outline::addTreeNode(const QString& parentKey, const QString& key, const QString& text, const QString& image)
{
    // The first node with a key wins, and a later one is dropped without an error. Update relies
    // on this when the same item turns up in more than one group.
    if (key.isEmpty() || m_nodes.contains(key))
        return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = m_nodes.value(parentKey);
        // Parents have to be added before their children. A child whose parent was left out is
        // left out too.
        if (!parent)
            return nullptr;
    }
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, ImageRole, image);
    node->setIcon(0, OutlineImages::icon(image));
    node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    if (m_checkboxes) {
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
        node->setData(0, CheckRole, int(Qt::Unchecked));
    }
    m_nodes.insert(key, node);
    // Kept in order of creation, which is the path MoveNext and MoveBack follow.
    m_addOrder.append(node);
    return node;
}

QTreeWidgetItem* Outline::AddNode(const std::shared_ptr<OutlineNodeItem>& item, const QString& parentKey, bool numbered)
{
    if (!item || !Rules()->IsAvailable(item->NodeType()) || excluded(item->NodeType()))
        return nullptr;
    QString text = item->Title();
    // Only topics carry a number, and only if the rules, the caller and the item all provide for
    // it: number "1.2" and title "Market" show as "1.2 Market".
    if (item->NodeType() == nodeTopic && Rules()->UseNumbering() && numbered && !item->OutlineNumber().isEmpty())
        text = item->OutlineNumber() + u' ' + item->Title();
    // Below a parent the node is keyed by WxnID, with ID as the substitute when that is empty; at
    // the top level ID is used directly.
    const QString wxnId = item->WxnID().isEmpty() ? item->ID() : item->WxnID();
    return addTreeNode(parentKey, parentKey.isEmpty() ? item->ID() : wxnId, text, GetImageKey(item->NodeType()));
}

QString Outline::planTitle() const
{
    // Any missing link on the way to the setting leads to the caption loaded by Init.
    if (m_plan && m_plan->Data()) {
        if (const auto settings = m_plan->Data()->PlanSettings()) {
            if (const auto title = settings->Item(QStringLiteral("PlanTitle")))
                return title->Value().toString();
        }
    }
    return m_captionPlan;
}

QString Outline::appendixId() const
{
    try {
        if (!m_plan || !m_plan->Data())
            return QString();
        const auto appendix = m_plan->Data()->Appendix();
        if (!appendix || appendix->Count() < 1)
            return QString();
        // The collection counts from 1, so the test for Count() < 1 above covers exactly the case
        // where this index does not exist.
        const auto first = appendix->ItemByIndex(1);
        return first ? first->ID() : QString();
    } catch (const com::ComError&) {
        return QString();
    }
}

bool Outline::IsInAppendix(const QString& itemId) const
{
    const QString appendix = appendixId();
    // An item shown in the appendix has a joined key: appendix "A7" and item "T3" give "A7.T3".
    // GetID takes such keys apart again.
    return !appendix.isEmpty() && m_nodes.contains(appendix + u'.' + itemId);
}

// An item is "other" if it has no parent-child row, or if its row names a parent that is not among
// the qualified items. A row with an empty parent means it is not. The plan and its data must be
// set before the call.
bool Outline::IsOtherItem(const OutlineNodeItem& item) const
{
    const auto rows = m_plan->Data()->ParentChild();
    const auto row = rows ? rows->Item(item.ID()) : nullptr;
    if (!row)
        return true;
    const QString parent = row->ParentID().toString();
    if (parent.isEmpty())
        return false;
    const auto outline = m_plan->Outline();
    return !(outline && outline->QualifiedItems() && outline->QualifiedItems()->Item(parent));
}

void Outline::Update(bool RememberSelection)
{
    const bool wasEnabled = m_tree->isEnabled();
    if (wasEnabled)
        m_tree->setUpdatesEnabled(false);
    m_updating = true;
    // The key is remembered, not the node, because clear() destroys every node.
    QString remembered;
    if (QTreeWidgetItem* current = m_tree->currentItem(); current && current->isSelected())
        remembered = keyOf(current);
    m_tree->clear();
    // Both containers hold pointers to the nodes just deleted, so they have to be emptied together
    // with the tree.
    m_nodes.clear();
    m_addOrder.clear();

    // Needed on the early return as well as at the end; otherwise m_updating would stay up and
    // later ticks would be ignored.
    const auto finish = [&] {
        m_updating = false;
        if (wasEnabled)
            m_tree->setUpdatesEnabled(true);
    };
    if (!m_plan) {
        finish();
        return;
    }
    QTreeWidgetItem* planNode = addTreeNode(QString(), kPlan, planTitle(), kPlan);
    planNode->setExpanded(true);

    const auto outline = m_plan->Outline();
    const auto nodes = outline ? outline->Nodes() : nullptr;
    const auto qualified = outline ? outline->QualifiedItems() : nullptr;
    if (nodes) {
        for (const auto& item : nodes->items()) {
            const QString parentId = item->ParentID();
            // An item without a parent, or one that names itself as parent, goes directly under
            // the plan node.
            const QString parentKey = parentId.isEmpty() || parentId == item->ID() ? kPlan : parentId;
            // Null when the rules or the exclusions reject the item, and also when its parent was
            // rejected, as the parent's key is then unknown.
            if (QTreeWidgetItem* node = AddNode(item, parentKey, true))
                node->setExpanded(true);
        }
    }
    const auto rules = Rules();
    if (qualified && rules->AllowOthers()) {
        addTreeNode(QString(), kOthers, m_captionOthers, kOthers);
        QList<std::shared_ptr<OutlineNodeItem>> others;
        for (const auto& item : qualified->items()) {
            const qint32 type = item->NodeType();
            if (!rules->IsAvailable(type) || excluded(type) || type == nodeOther || !IsOtherItem(*item))
                continue;
            others.append(item);
        }
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Titles are compared by the locale's rules without regard to case. The stable sort leaves
        // items with equal titles in the plan's order.
        std::stable_sort(others.begin(), others.end(), [&](const auto& a, const auto& b) {
            return collator.compare(a->Title(), b->Title()) < 0;
        });
        for (const auto& item : others) {
            // Added under the plain ID and not through AddNode, which might use WxnID: the
            // children below look for their parent by ParentID. If the item is already in the
            // tree, its children are skipped as well.
            if (!addTreeNode(kOthers, item->ID(), item->Title(), GetImageKey(item->NodeType())))
                continue;
            if (const auto below = outline->GetOutlineNodes(item->ID(), nodeQualified)) {
                for (const auto& child : below->items())
                    AddNode(child, child->ParentID(), false);
            }
        }
    }
    // Key and caption are references to the constants and members, so a group is only good within
    // this call.
    struct Group
    {
        bool allowed;
        qint32 type;
        const QString& key;
        const QString& caption;
    };
    const Group groups[] = {
        {rules->AllowOtherTables(), nodeTable, kTables, m_captionTables},
        {rules->AllowOtherCharts(), nodeChart, kCharts, m_captionCharts},
        {rules->AllowOtherTopics(), nodeTopic, kTopics, m_captionTopics},
    };
    for (const Group& group : groups) {
        if (!qualified || !group.allowed || !rules->IsAvailable(group.type) || excluded(group.type))
            continue;
        // The heading is added even if no item follows, so an allowed group is visible while
        // empty.
        addTreeNode(QString(), group.key, group.caption, group.key);
        for (const auto& item : qualified->items()) {
            // An item already listed under "others" keeps that one node.
            if (item->NodeType() == group.type && !item->HasRelationship().toBool())
                addTreeNode(group.key, item->ID(), item->Title(), GetImageKey(group.type));
        }
    }
    // An empty key is not stored by addTreeNode, so having had no selection needs no test of its
    // own. If the remembered item is gone, nothing is selected.
    if (RememberSelection && m_nodes.contains(remembered)) {
        QTreeWidgetItem* node = m_nodes.value(remembered);
        m_tree->setCurrentItem(node);
        m_tree->scrollToItem(node);
    }
    finish();
}

// ---- queries ---------------------------------------------------------------------------------------------------

bool Outline::IsAvailable(const QString& ID) const
{
    return m_nodes.contains(ID);
}

QString Outline::GetTitle(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    if (!node)
        return QString();
    // The plan's title is preferred because the node's text may begin with an outline number: "1.2
    // Market" on screen gives "Market" here.
    if (m_plan) {
        if (const auto outline = m_plan->Outline(); outline && outline->QualifiedItems()) {
            if (const auto item = outline->QualifiedItems()->Item(GetID(keyOf(node))))
                return item->Title();
        }
    }
    return node->text(0);
}

bool Outline::IsItemSelected() const
{
    return nodeOf(QVariant()) != nullptr;
}

bool Outline::IsParentGroup(const QVariant& Item) const
{
    QTreeWidgetItem* node = existingNode(Item);
    // True for nodes exactly one level below the top: they have a parent, and that parent has
    // none.
    return node->parent() && !node->parent()->parent();
}

bool Outline::IsParentPlan(const QVariant& Item) const
{
    QTreeWidgetItem* node = existingNode(Item);
    return node->parent() && keyOf(node->parent()) == kPlan;
}

// Finds the neighbour step places away, or null past either end. Top-level nodes have no parent
// item, so their neighbours are counted in the tree itself.
QTreeWidgetItem* Outline::siblingOf(QTreeWidgetItem* node, int step)
{
    QTreeWidgetItem* parent = node->parent();
    QTreeWidget* tree = node->treeWidget();
    const int index = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    const int other = index + step;
    if (other < 0 || other >= count)
        return nullptr;
    return parent ? parent->child(other) : tree->topLevelItem(other);
}

bool Outline::IsItemFirst(const QVariant& Item) const
{
    return !siblingOf(existingNode(Item), -1);
}

bool Outline::IsItemLast(const QVariant& Item) const
{
    return !siblingOf(existingNode(Item), 1);
}

bool Outline::IsParentAppendix(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    // An unknown item simply gives false here, whereas IsParentGroup and IsParentPlan raise an
    // error.
    return node && node->parent() && typeOfNode(node->parent()) == nodeAppendix;
}

bool Outline::IsItemGroup(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    return node && !node->parent();
}

qint32 Outline::ItemType(const QVariant& Item) const
{
    return typeOfNode(nodeOf(Item));
}

bool Outline::IsItemPlan(const QVariant& Item) const
{
    return keyOf(nodeOf(Item)) == kPlan;
}

bool Outline::IsInPlan(const QVariant& Item) const
{
    QTreeWidgetItem* node = existingNode(Item);
    while (node->parent())
        node = node->parent();
    return keyOf(node) == kPlan;
}

QString Outline::GetParentID(const QVariant& Item) const
{
    QTreeWidgetItem* node = nodeOf(Item);
    if (!node || !node->parent())
        return QString();
    const QString parentKey = keyOf(node->parent());
    // These headings are not plan items, so an item directly below one has no parent to report.
    if (parentKey == kPlan || parentKey == kTables || parentKey == kCharts)
        return QString();
    return GetID(parentKey);
}

QString Outline::GetID(const QVariant& Item) const
{
    const bool isObject = Item.metaType().flags().testFlag(QMetaType::PointerToQObject);
    // Text is taken as a key without a lookup, so this also works for keys that are not in the
    // tree. An invalid value stands for the selection.
    const QString key = !Item.isValid() || isObject ? keyOf(nodeOf(Item)) : Item.toString();
    const qsizetype dot = key.lastIndexOf(u'.');
    // Keeps what follows the last dot: "A7.T3" gives "T3", and "T3" stays as it is.
    return dot < 0 ? key : key.mid(dot + 1);
}

QString Outline::GetNodeKey(const QVariant& Item) const
{
    return keyOf(nodeOf(Item));
}

qint16 Outline::ItemLevel(const QVariant& Item) const
{
    QTreeWidgetItem* node = existingNode(Item);
    // The number of ancestors: 0 for the plan node, 1 for a node directly below it.
    qint16 level = 0;
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

// ---- selection -------------------------------------------------------------------------------------------------

QString Outline::SelectedItem() const
{
    return GetID(keyOf(nodeOf(QVariant())));
}

void Outline::setSelectedItem(const QString& ID)
{
    if (ID == SelectedItem())
        return;
    m_tree->clearSelection();
    // Cleared before the lookup, so an ID that is not in the tree leaves nothing selected.
    m_tree->setCurrentItem(nullptr);
    if (QTreeWidgetItem* node = m_nodes.value(ID))
        m_tree->setCurrentItem(node);
    // This is where nodeClick returns to when a listener refuses a click.
    m_acceptedSelection = ID;
}

void Outline::selectNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    m_tree->setCurrentItem(node);
    // nodeOf asks for a node that is both current and selected, so both are set.
    node->setSelected(true);
}

void Outline::highlightNode(const QString& key)
{
    QTreeWidgetItem* node = m_nodes.value(key);
    // Also stops here when the key is unknown and nothing is selected, both being null. An unknown
    // key with a selection goes on and merely clears it.
    if (node == nodeOf(QVariant()))
        return;
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr);
    selectNode(node);
}

// Steps in order of creation. Without a selection it starts at the first node, and on the last
// node or in an empty tree it does nothing.
void Outline::MoveNext()
{
    QTreeWidgetItem* current = nodeOf(QVariant());
    QTreeWidgetItem* next = nullptr;
    if (!current) {
        next = m_addOrder.value(0);
    } else {
        const qsizetype index = m_addOrder.indexOf(current);
        if (index >= 0 && index + 1 < m_addOrder.size())
            next = m_addOrder.at(index + 1);
    }
    if (!next)
        return;
    selectNode(next);
    // Moving by code passes through the same click handling, so a listener can refuse this step
    // too.
    nodeClick(next);
}

void Outline::MoveBack()
{
    QTreeWidgetItem* current = nodeOf(QVariant());
    const qsizetype index = current ? m_addOrder.indexOf(current) : -1;
    // Covers both no selection, with index -1, and the first node, with index 0.
    if (index <= 0)
        return;
    QTreeWidgetItem* previous = m_addOrder.at(index - 1);
    selectNode(previous);
    nodeClick(previous);
}

void Outline::nodeClick(QTreeWidgetItem* node)
{
    m_inClick = true;
    bool cancel = false;
    // Read before the signal, since a listener may rebuild the tree and so delete the node;
    // nothing below uses it again.
    const QString id = GetID(keyOf(node));
    emit itemClick(id, cancel);
    if (cancel) {
        // The listener answered through the reference, so it must be connected directly. The tree
        // goes back to the last selection that was accepted.
        setSelectedItem(m_acceptedSelection);
    } else {
        m_acceptedSelection = id;
        if (m_rightButton) {
            // The press is used up by its menu; a later keyboard move shows none.
            m_rightButton = false;
            emit onContextMenu(float(m_mouseDown.x()), float(m_mouseDown.y()));
        }
    }
    m_inClick = false;
}

// ---- properties ------------------------------------------------------------------------------------------------

void Outline::setBorderStyle(qint32 style)
{
    m_borderStyle = style;
    m_tree->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

void Outline::Init(const QString& LocaleID, const QString& Helpfile)
{
    // Comes first because the captions below are read from the resources it prepares. They reach
    // the tree with the next Update.
    OutlineLibrary::init(LocaleID, Helpfile);
    const auto resources = OutlineLibrary::resources();
    m_captionOthers = resources->ItemValue(kOthers);
    m_captionTables = resources->ItemValue(kTables);
    m_captionCharts = resources->ItemValue(kCharts);
    m_captionTopics = resources->ItemValue(kTopics);
    m_captionPlan = resources->ItemValue(kPlan);
}

// Switching on clears all ticks, even if the boxes were on before. m_updating keeps these changes
// from being reported.
void Outline::setCheckboxes(bool on)
{
    m_checkboxes = on;
    m_updating = true;
    for (QTreeWidgetItem* node : std::as_const(m_addOrder)) {
        if (on) {
            node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
            node->setCheckState(0, Qt::Unchecked);
            node->setData(0, CheckRole, int(Qt::Unchecked));
        } else {
            node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
            // Qt draws a box for as long as the item has check-state data, so removing the flag
            // alone would leave it visible.
            node->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    m_updating = false;
    emit propertyChanged(QStringLiteral("Checkboxes"));
}

bool Outline::IsChecked(const QString& ID) const
{
    QTreeWidgetItem* node = m_nodes.value(ID);
    // An unknown key raises an error here and in setIsChecked, while setCheckedItems passes over
    // it.
    if (!node)
        com::raise(35601, QStringLiteral("Outline"), QStringLiteral("Element not found"));
    return node->checkState(0) == Qt::Checked;
}

void Outline::setIsChecked(const QString& ID, bool checked)
{
    QTreeWidgetItem* node = m_nodes.value(ID);
    if (!node)
        com::raise(35601, QStringLiteral("Outline"), QStringLiteral("Element not found"));
    m_updating = true;
    node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    // The stored state must follow each tick set by code, or the next change of any kind to this
    // node would look like a user's tick.
    node->setData(0, CheckRole, int(node->checkState(0)));
    m_updating = false;
}

QStringList Outline::CheckedItems() const
{
    QStringList keys;
    // Walks the tree from top to bottom, so the keys come in display order and include ticked
    // group headings.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            keys.append(keyOf(*it));
    }
    return keys;
}

void Outline::setCheckedItems(const QStringList& keys)
{
    m_updating = true;
    for (QTreeWidgetItem* node : std::as_const(m_addOrder)) {
        // Replaces the whole set: a node missing from the list loses its tick. Neither itemCheck
        // nor the AutoCheck handling runs.
        node->setCheckState(0, keys.contains(keyOf(node)) ? Qt::Checked : Qt::Unchecked);
        node->setData(0, CheckRole, int(node->checkState(0)));
    }
    m_updating = false;
}

void Outline::ExpandAll()
{
    m_tree->expandAll();
}

void Outline::CollapseAll()
{
    m_tree->collapseAll();
}

void Outline::CheckAll()
{
    m_updating = true;
    for (QTreeWidgetItem* node : std::as_const(m_addOrder)) {
        node->setCheckState(0, Qt::Checked);
        node->setData(0, CheckRole, int(Qt::Checked));
    }
    m_updating = false;
}

void Outline::UncheckAll()
{
    m_updating = true;
    for (QTreeWidgetItem* node : std::as_const(m_addOrder)) {
        node->setCheckState(0, Qt::Unchecked);
        node->setData(0, CheckRole, int(Qt::Unchecked));
    }
    m_updating = false;
}

void Outline::treeCheckChanged(QTreeWidgetItem* node)
{
    // Stored first. This write raises itemChanged once more, and the handler then finds both
    // states equal and stops.
    node->setData(0, CheckRole, int(node->checkState(0)));
    bool cancel = false;
    emit itemCheck(keyOf(node), cancel);
    if (cancel) {
        // The refused tick stays until undoPendingCheck runs. The key is kept rather than the
        // node, so a rebuild in between does no harm.
        m_pendingCheckKey = keyOf(node);
        m_pendingCheck = true;
        return;
    }
    if (!m_autoCheck)
        return;
    const Qt::CheckState state = node->checkState(0);
    m_updating = true;
    // Carries the new state down through every level; it is a std::function so that it can call
    // itself.
    const std::function<void(QTreeWidgetItem*)> follow = [&](QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            child->setCheckState(0, state);
            child->setData(0, CheckRole, int(state));
            follow(child);
        }
    };
    follow(node);
    // Only unticking goes upwards, and only to a top-level heading: if one of three ticked tables
    // is unticked, the "tables" heading loses its tick while the other two keep theirs.
    if (state == Qt::Unchecked && node->parent() && !node->parent()->parent()) {
        node->parent()->setCheckState(0, Qt::Unchecked);
        node->parent()->setData(0, CheckRole, int(Qt::Unchecked));
    }
    m_updating = false;
}

void Outline::undoPendingCheck()
{
    if (!m_pendingCheck)
        return;
    m_pendingCheck = false;
    if (QTreeWidgetItem* node = m_nodes.value(m_pendingCheckKey)) {
        m_updating = true;
        // The tick has two states, so flipping it restores the one before the refused click.
        node->setCheckState(0, node->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        node->setData(0, CheckRole, int(node->checkState(0)));
        m_updating = false;
    }
}

void Outline::ReadProperties(const QVariantMap& bag)
{
    // A missing entry keeps the present border style and checkbox setting; the entries below fall
    // back to fixed values.
    setBorderStyle(bag.value(QStringLiteral("BorderStyle"), m_borderStyle).toInt());
    setCheckboxes(bag.value(QStringLiteral("Checkboxes"), m_checkboxes).toBool());
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    setAutoCheck(bag.value(QStringLiteral("AutoCheck"), false).toBool());
    setWhatsThisHelpID2(bag.value(QStringLiteral("WhatsThisHelpID2"), 0).toInt());
}

QVariantMap Outline::WriteProperties() const
{
    QVariantMap bag;
    if (m_borderStyle != 1)
        bag.insert(QStringLiteral("BorderStyle"), m_borderStyle);
    // Written in every case, while the other entries are left out at their usual value:
    // ReadProperties then assumes enabled, no AutoCheck and help ID 0.
    bag.insert(QStringLiteral("Checkboxes"), m_checkboxes);
    if (!isEnabled())
        bag.insert(QStringLiteral("Enabled"), false);
    if (m_autoCheck)
        bag.insert(QStringLiteral("AutoCheck"), true);
    if (m_whatsThisHelpId != 0)
        bag.insert(QStringLiteral("WhatsThisHelpID2"), m_whatsThisHelpId);
    return bag;
}

void Outline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no layout, so the tree has to be fitted to the control by hand.
    m_tree->setGeometry(rect());
}

// ---- drag and drop ---------------------------------------------------------------------------------------------

QMimeData* Outline::dragData(const QString& key) const
{
    // The key travels as UTF-16, low byte first, closed by a zero pair: "T3" becomes 54 00 33 00
    // 00 00. draggedKey reads the same form.
    QByteArray bytes;
    for (const QChar c : key) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    bytes.append('\0');
    bytes.append('\0');
    // Has no parent, so it belongs to the caller.
    auto* data = new QMimeData;
    data->setData(m_dragFormat, bytes);
    return data;
}

QString Outline::draggedKey(const QMimeData* data) const
{
    // A drag from elsewhere lacks this format and gives no bytes, hence an empty key, which
    // dropped refuses.
    const QByteArray bytes = data->data(m_dragFormat);
    QString key;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        // The casts to quint8 stop bytes from 0x80 upwards being sign-extended and spoiling the
        // other half.
        const char16_t unit = char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (unit == 0)
            break;
        key.append(QChar(unit));
    }
    return key;
}

bool Outline::CanStartDrag(const QVariant& Item) const
{
    const qint32 type = ItemType(Item);
    // An outline without rules for the item, as the list of an import's items, moves nothing.
    const auto rule = type != 0 && m_rules ? m_rules->Item(type) : nullptr;
    // Items under the appendix stay put even if their type may be moved; headings and "other"
    // items have type 0 and so no rule.
    return rule && rule->AllowMove() && !IsParentAppendix(Item);
}

bool Outline::askAppendixView(const QString& key)
{
    // Without a listener to say otherwise, the item counts as having an appendix view.
    bool result = true;
    emit hasAppendixView(key, result);
    return result;
}

bool Outline::CanDragOver(const QString& SourceKey, const QVariant& DestItem) const
{
    QTreeWidgetItem* source = m_nodes.value(SourceKey);
    QTreeWidgetItem* dest = DestItem.isValid() ? nodeOf(DestItem) : nullptr;
    if (!source || !dest)
        return false;
    // Dropping an item on the parent it already has would move nothing.
    if (dest == source->parent())
        return false;
    // Climbs from the target to the top. Meeting the source on the way means the item would land
    // on itself or inside its own branch.
    for (QTreeWidgetItem* walk = dest; walk; walk = walk->parent()) {
        if (walk == source)
            return false;
    }
    const qint32 sourceType = typeOfNode(source);
    if (!dest->parent()) {
        const QString key = keyOf(dest);
        if (key == kPlan || key == kOthers)
            return true;
        if (key == kTables)
            return sourceType == nodeTable;
        if (key == kCharts)
            return sourceType == nodeChart;
        // Refuses any remaining heading, such as "topics".
        return false;
    }
    switch (typeOfNode(dest)) {
    case nodeTopic:
        return true;
    case nodeAppendix:
        // The listener is asked only about tables. A table already shown in the appendix is
        // refused, so that it does not appear there twice. The const_cast is needed because
        // emitting the signal is not const.
        return sourceType == nodeTable && const_cast<Outline*>(this)->askAppendixView(SourceKey) &&
               !IsInAppendix(GetID(SourceKey));
    default:
        return false;
    }
}

void Outline::dragMoved(const QPoint& pos, bool&)
{
    QTreeWidgetItem* under = m_tree->itemAt(pos);
    // Kept for dropped, which receives no position. Over blank space the key is empty.
    m_dropHighlight = keyOf(under);
    // A running timer is left alone; restarting it at every mouse move would keep putting off the
    // scroll step.
    if (m_timer->isActive())
        return;
    const int margin = 16;
    // In a viewport 300 pixels high, a position below 284 scrolls down and one above 16 scrolls
    // up.
    if (pos.y() > m_tree->viewport()->height() - margin) {
        m_scrollUp = false;
        m_timer->start();
    } else if (pos.y() < margin) {
        m_scrollUp = true;
        m_timer->start();
    }
}

void Outline::scrollTick()
{
    m_tree->verticalScrollBar()->triggerAction(m_scrollUp ? QAbstractSlider::SliderSingleStepSub
                                                          : QAbstractSlider::SliderSingleStepAdd);
}

bool Outline::dropped(const QMimeData* data)
{
    const QString sourceKey = draggedKey(data);
    // Refuses drags without this control's format and keys that are no longer in the tree.
    if (!m_nodes.contains(sourceKey) || !m_plan)
        return false;
    // Empty after a drop on blank space; CanDragOver then finds no target and the drop is refused.
    const QString destKey = m_dropHighlight;
    try {
        // A drop obeys the same rules as the drag-over: a refused one changes nothing.
        if (!CanStartDrag(sourceKey) || !CanDragOver(sourceKey, destKey))
            return false;
        emit dragItem(sourceKey, destKey);
        forceEvent(QStringLiteral("before_move"));
        // Looked up only after the signal and the event, as their handlers may have rebuilt the
        // tree.
        QTreeWidgetItem* dest = m_nodes.value(destKey);
        // A drop on a heading other than the plan takes the item out of its place; the plan itself
        // or an item becomes its new parent. Detaching works with the plain ID, attaching with the
        // full keys.
        if (dest && !dest->parent() && destKey != kPlan)
            DetachItem(GetID(sourceKey), false);
        else
            AttachItem(sourceKey, destKey);
        forceEvent(QStringLiteral("after_move"));
        // Held while the tree is built again, the outline loses the keys, and gets them back after.
        const common::FocusKeeper keys(m_tree);
        // Runs on every way out of the block, including an exception from the rebuild. It is
        // declared after the focus keeper and so is destroyed before it, while the keeper can
        // still be used.
        const auto enable = qScopeGuard([&] {
            m_tree->setEnabled(true);
            keys.giveBack();
        });
        m_tree->setEnabled(false);
        refreshOutline();
        return true;
    } catch (const com::ComError& error) {
        m_tree->setEnabled(true);
        qWarning("outline drop failed: %s", error.what());
        return false;
    }
}

} // namespace WXN8_Outline
