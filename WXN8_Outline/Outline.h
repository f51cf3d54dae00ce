#pragma once

#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QTimer;
class QTreeWidgetItem;
class QMimeData;

namespace WXN8_PlanData {
class OutlineNodeItem;
}
namespace WXN8_Template {
class ItemTypeRule;
class ItemTypeRules;
} // namespace WXN8_Template

namespace WXN8_Outline {

class OutlineTreeView;
class frmInsert;

/**
 * One open plan as a tree: the plan node, the plan's outline under it, and the groups of items outside the
 * outline. Edits change the plan's relationship rows and refresh its outline; hosts call Update on the outline's
 * afterRefresh. An `Item` argument is a node key (text) or an object with an `ID`; an invalid variant means the
 * selected node.
 */
class Outline : public QWidget
{
    Q_OBJECT
public:
    explicit Outline(QWidget* parent = nullptr);
    ~Outline() override;

    WXN8_PlanData::PlanData* Plandata() const { return m_plan; }
    void setPlandata(WXN8_PlanData::PlanData* plan) { m_plan = plan; }
    /** Created empty on first use when the host left it unset. */
    std::shared_ptr<WXN8_Template::ItemTypeRules> Rules();
    void setRules(const std::shared_ptr<WXN8_Template::ItemTypeRules>& rules) { m_rules = rules; }
    /** Node types the tree leaves out. */
    QSet<qint32>& ExcludedTypes() { return m_excludedTypes; }
    bool AllowOtherCharts = true;
    bool AllowOtherTables = true;

    bool IsAvailable(const QString& ID) const;
    void MoveBack();
    void MoveNext();
    QString GetTitle(const QVariant& Item = QVariant()) const;
    bool IsItemSelected() const;
    bool IsParentGroup(const QVariant& Item = QVariant()) const;
    bool IsParentPlan(const QVariant& Item = QVariant()) const;
    bool IsItemFirst(const QVariant& Item = QVariant()) const;
    bool IsItemLast(const QVariant& Item = QVariant()) const;
    bool IsParentAppendix(const QVariant& Item = QVariant()) const;
    bool IsItemGroup(const QVariant& Item = QVariant()) const;
    qint32 ItemType(const QVariant& Item = QVariant()) const;
    void Update(bool RememberSelection = true);
    static QString GetImageKey(qint32 NodeType);
    bool IsItemPlan(const QVariant& Item = QVariant()) const;
    bool IsInPlan(const QVariant& Item = QVariant()) const;
    QString GetParentID(const QVariant& Item = QVariant()) const;
    QString GetID(const QVariant& Item = QVariant()) const;
    QString GetNodeKey(const QVariant& Item = QVariant()) const;
    QString SelectedItem() const;
    void setSelectedItem(const QString& ID);
    qint32 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 style);
    void Init(const QString& LocaleID, const QString& Helpfile = QString());
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    /** Raises 35601 (element not found) when no node has that key. */
    bool IsChecked(const QString& ID) const;
    void setIsChecked(const QString& ID, bool checked);
    /** Keys of the checked nodes in tree order. */
    QStringList CheckedItems() const;
    void setCheckedItems(const QStringList& keys);
    void ExpandAll();
    void CollapseAll();
    void CheckAll();
    void UncheckAll();
    bool AutoCheck() const { return m_autoCheck; }
    void setAutoCheck(bool on) { m_autoCheck = on; }
    qint32 WhatsThisHelpID2() const { return m_whatsThisHelpId; }
    void setWhatsThisHelpID2(qint32 id) { m_whatsThisHelpId = id; }
    qint16 ItemLevel(const QVariant& Item = QVariant()) const;

    // Editing.
    bool CanMoveLeft(const QVariant& Item = QVariant()) const;
    void MoveLeft(const QVariant& Item = QVariant());
    bool CanMoveRight(const QVariant& Item = QVariant()) const;
    void MoveRight(const QVariant& Item = QVariant());
    bool CanMoveUp(const QVariant& Item = QVariant()) const;
    void MoveUp(const QVariant& Item = QVariant());
    bool CanMoveDown(const QVariant& Item = QVariant()) const;
    void MoveDown(const QVariant& Item = QVariant());
    bool CanRename(const QVariant& Item = QVariant()) const;
    void Rename(const QVariant& Item = QVariant());
    bool CanRemove(const QVariant& Item = QVariant()) const;
    /**
     * Why the item cannot be taken out of the outline though Remove is offered on it: a plan kept in a document of the
     * enhanced (markup) form keeps no item outside its outline, so only an item the user added, which goes for good,
     * can be removed there. Empty when it can.
     */
    QString CannotRemoveBecause(const QVariant& Item = QVariant()) const;
    void Remove(const QVariant& Item = QVariant());
    void InsertNode(qint32& NodeType, const QVariant& Item = QVariant(), bool AllowAddNew = true);
    /** Whether InsertNode would offer any existing item of that type under the node. */
    bool HasInsertOffers(qint32 NodeType, const QVariant& Item = QVariant());

    // Drag and drop.
    bool CanStartDrag(const QVariant& Item = QVariant()) const;
    bool CanDragOver(const QString& SourceKey, const QVariant& DestItem) const;
    /** The drag data of a node key under this control's own format. */
    QMimeData* dragData(const QString& key) const;
    QString dragFormat() const { return m_dragFormat; }

    /** Property bag: "BorderStyle", "Checkboxes", "Enabled", "AutoCheck", "WhatsThisHelpID2". */
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    QTreeWidgetItem* nodeItem(const QString& key) const { return m_nodes.value(key); }
    OutlineTreeView* treeView() const { return m_tree; }

    /** How the insert dialog is shown; the default runs it modally. Tests answer it instead. */
    using InsertDialogRunner = std::function<void(frmInsert&)>;
    static void setInsertDialogRunner(InsertDialogRunner runner);

signals:
    void onContextMenu(float x, float y);
    void itemClick(const QString& ItemKey, bool& Cancel);
    void itemCheck(const QString& ItemKey, bool& Cancel);
    void hasAppendixView(const QString& ItemKey, bool& result);
    void mouseDown(qint16& Button, qint16& Shift, float& x, float& y);
    void mouseUp(qint16& Button, qint16& Shift, float& x, float& y);
    void dragItem(const QString& SourceID, const QString& DestID);
    void propertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class OutlineTreeView;

    QTreeWidgetItem* nodeOf(const QVariant& item) const;
    /** The sibling `step` places away, or nullptr. */
    static QTreeWidgetItem* siblingOf(QTreeWidgetItem* node, int step);
    void moveBeside(const QVariant& Item, int step);
    /** nodeOf, raising 91 when there is no node. */
    QTreeWidgetItem* existingNode(const QVariant& item) const;
    QString keyOf(const QTreeWidgetItem* node) const;
    QString imageOf(const QTreeWidgetItem* node) const;
    qint32 typeOfNode(const QTreeWidgetItem* node) const;
    QTreeWidgetItem*
    addTreeNode(const QString& parentKey, const QString& key, const QString& text, const QString& image);
    QTreeWidgetItem*
    AddNode(const std::shared_ptr<WXN8_PlanData::OutlineNodeItem>& item, const QString& parentKey, bool numbered);
    bool IsOtherItem(const WXN8_PlanData::OutlineNodeItem& item) const;
    bool excluded(qint32 type) const;
    QString planTitle() const;
    QString appendixId() const;
    bool IsInAppendix(const QString& itemId) const;
    /** The rule of a type; raises 91 when the rules hold none. */
    std::shared_ptr<WXN8_Template::ItemTypeRule> ruleOf(qint32 type) const;
    bool askAppendixView(const QString& key);
    QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>> insertOffers(qint32 NodeType, QTreeWidgetItem* target);

    void nodeClick(QTreeWidgetItem* node);
    void selectNode(QTreeWidgetItem* node);
    /** Highlights the node of that key (none when it is empty or gone), without an event. */
    void highlightNode(const QString& key);
    void forceEvent(const QString& action);
    void refreshOutline();
    void AttachItem(const QString& itemKey, const QString& targetKey);
    void DetachItem(const QString& itemKey, bool deleteData);
    std::shared_ptr<QObject> planItem(const QString& itemId) const;

    // Tree events.
    void treeCheckChanged(QTreeWidgetItem* node);
    void undoPendingCheck();
    void afterLabelEdit(QTreeWidgetItem* node, QString& text);
    QString draggedKey(const QMimeData* data) const;
    void dragMoved(const QPoint& pos, bool& accept);
    bool dropped(const QMimeData* data);
    void scrollTick();

    OutlineTreeView* m_tree;
    QTimer* m_timer;
    QPointer<WXN8_PlanData::PlanData> m_plan;
    std::shared_ptr<WXN8_Template::ItemTypeRules> m_rules;
    QSet<qint32> m_excludedTypes;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QList<QTreeWidgetItem*> m_addOrder;
    QString m_captionOthers, m_captionTables, m_captionCharts, m_captionTopics, m_captionPlan;
    QString m_acceptedSelection;
    QPointF m_mouseDown;
    bool m_rightButton = false;
    bool m_inClick = false;
    bool m_scrollUp = false;
    bool m_updating = false;
    QString m_dragFormat;
    QString m_pendingCheckKey;
    bool m_pendingCheck = false;
    bool m_autoCheck = false;
    bool m_checkboxes = false;
    qint32 m_borderStyle = 1;
    qint32 m_whatsThisHelpId = 0;
    QString m_dropHighlight;
};

} // namespace WXN8_Outline
