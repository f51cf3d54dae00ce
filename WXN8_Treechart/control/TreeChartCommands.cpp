// The node commands of the chart editor: tree tool bar, pop-up menu, the name dialog, and drag and drop.
#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/TreechartHelper.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/EditNameDialog.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "common/widgets/PlainMessageBox.h"
#include "platform/xml/XmlNode.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include <exception>

namespace WXN8_Treechart {

namespace {

// Builds the tree tool bar and the pop-up menu from one table and runs the commands that both
// trigger, as well as the drop of a dragged node. A trigger passes its key to runCommand, which
// calls the command; that changes m_chart and then brings the tree, drawing, current item and
// enabled states back in line. Except on removal, the typed node text is stored before the chart
// changes. The tree must be rebuilt before a node is selected in it. A command sets the dirty flag
// as it starts, so a cancelled dialog leaves it set too.
struct Command
{
    const char* key;
    const char* popupKey;
};

// In tool-bar order; a null key is a separator. Captions and tooltips come from the resources by key.
const Command Commands[] = {
    {"rename", "PopupRename"},
    {nullptr, nullptr},
    {"insert", "PopupInsert"},
    {"remove", "PopupRemove"},
    {nullptr, nullptr},
    {"outdent", "PopupOutdent"},
    {"indent", "PopupIndent"},
    {"down", "PopupDown"},
    {"up", "PopupUp"},
};

// Runs a step; a failure ends the command silently with what was done kept.
template <typename Step> void quietly(Step step)
{
    // Only exceptions derived from std::exception stop here. A return inside the step leaves just
    // the lambda, so code after the quietly call still runs.
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

void TreeChart::BuildTreeToolbar()
{
    for (const Command& command : Commands) {
        if (!command.key) {
            m_treeBar->addSeparator();
            continue;
        }
        QAction* action = m_treeBar->addAction(toolIcon(QString::fromLatin1(command.key)), QString());
        // The object name is the command's key: the resources find the action by it and
        // RefreshCommandStates hands it to ActionEnabled, so it must stay a key known there.
        action->setObjectName(QString::fromLatin1(command.key));
        const QString key = QString::fromLatin1(command.key);
        connect(action, &QAction::triggered, this, [this, key] { runCommand(key); });
    }
}

void TreeChart::BuildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("POPUP"));
    for (const Command& command : Commands) {
        if (!command.key) {
            m_popup->addSeparator();
            continue;
        }
        QAction* action = m_popup->addAction(QString());
        action->setObjectName(QString::fromLatin1(command.popupKey));
        const QString key = QString::fromLatin1(command.popupKey);
        connect(action, &QAction::triggered, this, [this, key] { runCommand(key); });
    }
    // The menu hangs hidden on the tree tool bar, so the tool bar's resources reach its items.
    QAction* holder = m_treeBar->addAction(QString());
    holder->setObjectName(QStringLiteral("POPUP"));
    holder->setMenu(m_popup);
    holder->setVisible(false);
}

// Compares keys in their exact case, unlike ActionEnabled, and does not ask whether the command
// applies. That rests on the actions being disabled, so RefreshCommandStates has to run when the
// selection or the order of the nodes changes.
void TreeChart::runCommand(const QString& key)
{
    if (key == u"rename" || key == u"PopupRename")
        RenameSelectedNode();
    else if (key == u"insert" || key == u"PopupInsert")
        InsertTreeNode();
    else if (key == u"remove" || key == u"PopupRemove")
        RemoveSelectedNode();
    else if (key == u"outdent" || key == u"PopupOutdent")
        MoveSelectedNode(MoveOut);
    else if (key == u"indent" || key == u"PopupIndent")
        MoveSelectedNode(MoveIn);
    else if (key == u"down" || key == u"PopupDown")
        MoveSelectedNode(MoveDown);
    else if (key == u"up" || key == u"PopupUp")
        MoveSelectedNode(MoveUp);
    m_treeView->setFocus();
}

QString TreeChart::selectedId() const
{
    return ChartTreeView::nodeId(m_treeView->currentItem());
}

// Also false when nothing is selected, so callers that need a node test for one separately.
bool TreeChart::selectedIsRoot() const
{
    return m_treeView->currentItem() && m_treeView->currentItem() == m_treeView->topLevelItem(0);
}

void TreeChart::selectNode(const QString& id)
{
    // With the tree's signals blocked, selecting here runs no slot connected to the tree; the
    // callers update the current item themselves through setCurrentItem. An id without a tree node
    // leaves the selection as it is.
    const QSignalBlocker block(m_treeView);
    if (QTreeWidgetItem* node = m_treeView->nodeById(id))
        m_treeView->setCurrentItem(node);
}

bool TreeChart::ActionEnabled(const QString& Key) const
{
    const QString key = Key.toLower();
    const bool node = m_treeView->currentItem() != nullptr;
    if (key == u"rename" || key == u"popuprename")
        return true;
    // Insert normally adds a sibling, which beside the root would make a second root. The root
    // qualifies only while it is the chart's sole node, because InsertTreeNode then adds a child
    // instead.
    if (key == u"insert" || key == u"popupinsert")
        return node && (!selectedIsRoot() || m_chart->outline().Nodes().size() == 1);
    if (key == u"remove" || key == u"popupremove")
        return node && !selectedIsRoot();
    // Both need a sibling ahead of the node: the second of three children qualifies, the first
    // does not. The sibling is sought in the chart's XML and not in the tree, so
    // m_currentNodeElement must belong to the selected node.
    if (key == u"indent" || key == u"up" || key == u"popupindent" || key == u"popupup")
        return node && !selectedIsRoot() && !m_currentNodeElement->isNull() &&
               !m_currentNodeElement->previousSibling().isNull();
    if (key == u"down" || key == u"popupdown")
        return node && !selectedIsRoot() && !m_currentNodeElement->isNull() &&
               !m_currentNodeElement->nextSibling().isNull();
    if (key == u"outdent" || key == u"popupoutdent") {
        if (!node || selectedIsRoot() || !m_currentItem)
            return false;
        // The parent must have a parent of its own. With a root, its child A and A's child B, B
        // qualifies because A has the root above it; A does not, because nothing is above the
        // root.
        const QTreeWidgetItem* parent = m_treeView->nodeById(m_currentItem->ParentID);
        return parent && parent->parent();
    }
    // Other keys belong to the text editor, which is asked only while the description tab, index
    // 1, is shown.
    return m_tabs->currentIndex() == 1 && m_editText->ActionEnabled(Key);
}

// The value is ignored, and the answer is an empty QVariant whether or not the editor acted.
QVariant TreeChart::DoAction(const QString& Key, const QVariant&)
{
    if (m_tabs->currentIndex() == 1 && ActionEnabled(Key))
        m_editText->DoAction(Key);
    return QVariant();
}

void TreeChart::RefreshCommandStates()
{
    for (QAction* action : m_treeBar->actions())
        if (!action->isSeparator())
            action->setEnabled(ActionEnabled(action->objectName()));
    for (QAction* action : m_popup->actions())
        if (!action->isSeparator())
            action->setEnabled(ActionEnabled(action->objectName()));
}

void TreeChart::preparePopup(QTreeWidgetItem* node)
{
    if (!node)
        return;
    if (m_mode == modeOrg) {
        m_insertCaption = messageTitle(QStringLiteral("insertname"));
    } else if (m_mode == modeStrategy) {
        // Depth picks the caption: the root and its direct children get the tactic text, deeper
        // nodes the program text in the locale's spelling.
        if (!node->parent() || !node->parent()->parent())
            m_insertCaption = messageTitle(QStringLiteral("inserttactic"));
        else if (m_localeId.toLower() == u"en-uk")
            m_insertCaption = messageTitle(QStringLiteral("insertprogramme"));
        else
            m_insertCaption = messageTitle(QStringLiteral("insertprogram"));
    } else {
        return;
    }
    // Only the menu item gets the dots; m_insertCaption stays bare because InsertTreeNode uses it
    // as a window title.
    for (QAction* action : m_popup->actions())
        if (action->objectName() == u"PopupInsert")
            action->setText(m_insertCaption + QStringLiteral("..."));
}

void TreeChart::markChanged()
{
    // Set again once the chart changed: the host may have stored the chart and cleared the flag while a dialog of
    // the command held the focus.
    m_dirty = true;
}

void TreeChart::RenameSelectedNode()
{
    m_dirty = true;
    quietly([&] {
        // The editor's text goes in first, so the rename works on the node as it stands.
        StoreNodeText();
        // The id is taken before the dialog opens, and the tree node and current item are looked
        // up by it afterwards, since the selection may change while exec runs its event loop.
        const QString id = selectedId();
        std::shared_ptr<TreeChartItem> item = m_chart->GetTreeChartItem(id);
        if (!item)
            return;
        EditNameDialog dialog(this);
        m_editName = &dialog;
        const platform::xml::XmlNode resources = typeResource(QStringLiteral("frmEditName"));
        if (!resources.isNull())
            dialog.DeserializeResources(QVariant::fromValue(resources));
        dialog.Init(enRename, m_mode);
        dialog.setTitle(item->Title);
        dialog.setSubtitle(item->Subtitle);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // The dialog lives on this lambda's stack, so the pointer given out by editNameDialog is
        // cleared as soon as exec returns.
        m_editName = nullptr;
        if (accepted) {
            item->Title = dialog.Title();
            item->Subtitle = dialog.Subtitle();
            m_chart->UpdateTreeChartItem(*item);
            markChanged();
            if (QTreeWidgetItem* node = m_treeView->nodeById(id))
                node->setText(0, NodeLabel(item->Title, item->Subtitle));
            // The current item is read again so a later store of its text keeps the new name.
            if (m_currentItem && m_currentItem->ID == id) {
                m_currentItem = m_chart->GetTreeChartItem(id);
                *m_currentNodeElement = m_chart->FindNode(id);
                if (m_tabs->currentIndex() == 1)
                    m_editText->setTitleCaption(NodeLabel(item->Title, item->Subtitle));
            }
        }
    });
    // A step of its own, so the chart is drawn again after a cancelled or failed rename too.
    quietly([&] { DrawChart(); });
}

// Fills empty arguments from the selected node: a new id, that node's parent, and that node as the
// sibling. With all three empty and sibBefore, a selected B under A gets the new node before it,
// also under A. Returns the id used, or an empty string, with the chart unchanged, when the
// outline has no selected node.
QString TreeChart::AddTreeNode(
    QString ID, QString ParentID, const QString& Title, const QString& Subtitle, qint16 sibPosition, QString SiblingID)
{
    const std::shared_ptr<OutlineNode> selected = m_chart->outline().node(selectedId());
    if (!selected)
        return QString();
    if (ID.isEmpty())
        ID = TreechartHelper::NewItemID();
    if (ParentID.isEmpty())
        ParentID = selected->ParentID;
    if (SiblingID.isEmpty())
        SiblingID = selected->ID;
    TreeChartItem item;
    item.ID = ID;
    item.ParentID = ParentID;
    item.Title = Title;
    item.Subtitle = Subtitle;
    m_chart->AddNewTreeChartItem(item, SiblingEnum(sibPosition), SiblingID);
    return ID;
}

void TreeChart::InsertTreeNode()
{
    m_dirty = true;
    quietly([&] {
        EditNameDialog dialog(this);
        m_editName = &dialog;
        // The dialog's own texts; the caption set after them is the one the last right click chose.
        const platform::xml::XmlNode resources = typeResource(QStringLiteral("frmEditName"));
        if (!resources.isNull())
            dialog.DeserializeResources(QVariant::fromValue(resources));
        dialog.setWindowTitle(m_insertCaption);
        dialog.Init(enNew, m_mode);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        m_editName = nullptr;
        // The selection is checked after the dialog closes, because AddTreeNode takes its defaults
        // from the node selected then.
        if (!accepted || !m_treeView->currentItem())
            return;
        StoreNodeText();
        QString id;
        // A lone root is passed as the parent and so gets a child; otherwise the empty parent
        // makes the new node a sibling of the selected one.
        if (m_chart->outline().Nodes().size() == 1)
            id = AddTreeNode(QString(), selectedId(), dialog.Title(), dialog.Subtitle(), sibLast, QString());
        else
            id = AddTreeNode(QString(), QString(), dialog.Title(), dialog.Subtitle(), sibBefore, QString());
        if (id.isEmpty())
            return;
        markChanged();
        setCurrentItem(m_chart->GetTreeChartItem(id));
        RefreshTreeAndDrawing();
        selectNode(id);
        RefreshCommandStates();
    });
}

void TreeChart::RemoveSelectedNode()
{
    m_dirty = true;
    quietly([&] {
        QTreeWidgetItem* selected = m_treeView->currentItem();
        if (!selected)
            return;
        // Counts the selected node's place in the tree's depth-first order; a position can still
        // be used once the tree has been rebuilt.
        int index = 0;
        for (QTreeWidgetItemIterator it(m_treeView); *it && *it != selected; ++it)
            ++index;
        const QString prompt =
            messagePrompt(QStringLiteral("removename")).replace(QStringLiteral("#name#"), selected->text(0));
        if (common::PlainMessageBox::question(
                this, messageTitle(QStringLiteral("removename")), prompt, QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
            return;
        // The removed node's text is not stored back: the node is gone.
        m_currentItem.reset();
        *m_currentNodeElement = platform::xml::XmlNode();
        m_chart->RemoveNode(ChartTreeView::nodeId(selected));
        markChanged();
        RefreshTreeAndDrawing();
        QList<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(m_treeView); *it; ++it)
            nodes << *it;
        if (nodes.isEmpty())
            return;
        // Selects the node that moved into the removed one's place, or the last node if there is
        // none. With root, A and B, removing A (index 1) selects B; removing B (index 2, two nodes
        // left) selects A.
        QTreeWidgetItem* next = index < nodes.size() ? nodes.at(index) : nodes.last();
        selectNode(ChartTreeView::nodeId(next));
        setCurrentItem(m_chart->GetTreeChartItem(ChartTreeView::nodeId(next)));
        RefreshCommandStates();
    });
}

void TreeChart::MoveSelectedNode(qint16 MoveMode)
{
    m_dirty = true;
    quietly([&] {
        const QString id = selectedId();
        if (id.isEmpty())
            return;
        // The text is stored while the current item still matches the chart. After the move the
        // item is read again, because ActionEnabled judges outdent by its ParentID.
        StoreNodeText();
        m_chart->MoveNode(id, MoveEnums(MoveMode));
        setCurrentItem(m_chart->GetTreeChartItem(id));
        RefreshTreeAndDrawing();
        selectNode(id);
        RefreshCommandStates();
    });
}

void TreeChart::DropNode(const QString& draggedId, const QString& targetId)
{
    m_dirty = true;
    quietly([&] {
        StoreNodeText();
        // If this throws, DragEnded still runs, so the tree again shows what the chart holds.
        m_chart->SetRelationship(draggedId, targetId, QString(), sibLast);
    });
    DragEnded();
}

void TreeChart::DragEnded()
{
    quietly([&] {
        RefreshTreeAndDrawing();
        // The drop may have given the current node another parent, so its item is read again;
        // without a current item, no node is selected.
        if (m_currentItem) {
            setCurrentItem(m_chart->GetTreeChartItem(m_currentItem->ID));
            selectNode(m_currentItem->ID);
        }
        RefreshCommandStates();
        m_treeView->setFocus();
    });
}

} // namespace WXN8_Treechart
