#pragma once

#include "WXN8_PlanData/interfaces/IPlanProgressBar.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/KeyedCollection.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IcolPlanSettings;
class OtherProperties;
class OutlineNodeItem;
class OutlineNodes;
class PlanData;

/** The outline of one relationship group of a plan. */
class PlanOutline : public QObject, public IPlanProgressBar
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(bool UseQualifiers READ UseQualifiers WRITE setUseQualifiers)
    Q_PROPERTY(QVariant Nodes READ nodesValue)
    Q_PROPERTY(QVariant QualifiedItems READ qualifiedItemsValue)
public:
    Q_INVOKABLE explicit PlanOutline(QObject* parent = nullptr);
    ~PlanOutline() override;

    /** Rebuilds the item list, the branch list and both outline lists from the store; never raises. */
    Q_INVOKABLE void Refresh();
    /** The outline as shown: qualified items placed by relationship rows, in tree order. */
    std::shared_ptr<OutlineNodes> Nodes() const { return m_nodes; }
    void setNodes(const std::shared_ptr<OutlineNodes>& value) { m_nodes = value; }
    /** Every qualified item, in store order. */
    std::shared_ptr<OutlineNodes> QualifiedItems() const { return m_qualifiedItems; }
    void setQualifiedItems(const std::shared_ptr<OutlineNodes>& value) { m_qualifiedItems = value; }
    /** Both lists for callers by name, Nothing before the first refresh. */
    QVariant nodesValue() const;
    QVariant qualifiedItemsValue() const;
    /** The plan the outline belongs to (borrowed). */
    PlanData* Parent() const;
    void setParent(PlanData* value);
    /** `publishplan` holding `Nodes` as "planoutline" and `QualifiedItems` as "qualifieditems"; errors reach the
     *  caller (91 before the first refresh, 6 for level 32767). */
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1);
    /** An outline is only ever rebuilt from its plan: reads nothing and answers `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData);
    /** Saves a topic item through the store; any other value is ignored. */
    Q_INVOKABLE void SaveDataItem(const QVariant& vItem);
    /** "cancel", "dispose" (breaks the node cycles), "forcefullrefresh"; always returns empty. */
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    using NodeItems = com::KeyedCollection<std::shared_ptr<OutlineNodeItem>>;
    /** New nodes for every item of the store that meets the filter, keyed by item id, by kind. */
    std::shared_ptr<NodeItems> GetNodeItems(qint32 NodeFilter = nodeQualified);
    /** Whether the last refresh found the item qualified. */
    Q_INVOKABLE bool IsItemQualified(const QVariant& ID) const;
    bool UseQualifiers() const { return m_useQualifiers; }
    void setUseQualifiers(bool value) { m_useQualifiers = value; }
    /** Renumbers and requalifies the kept lists; a full refresh when there are none or one is forced. */
    Q_INVOKABLE void RefreshOptimized();

    /** The id of the relationship group the outline shows. */
    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    /** The branch below `RootID` as the rows place it, with branch numbers; filtered for `nodeQualified`. */
    std::shared_ptr<OutlineNodes> GetOutlineNodes(const QString& RootID, qint32 NodeFilter = nodeQualified);
    /** Raised again as `progressBarChange`; the increment is dropped. */
    void ProgressBarChange(qint16 PercentComplete, qint32 IncrementNumber, const QString& Description) override;

    // Library-internal members.
    void SetParentPlan(PlanData* plan);
    /** Sets the title of the item-list node with that id; a missing list or node is passed over. */
    void SetNodeTitle(const QString& ID, const QString& Title);
    /** The kept item list and branch list that `NumberOutline` works from. */
    std::shared_ptr<OutlineNodes> itemNodes() const { return m_itemNodes; }
    void setItemNodes(const std::shared_ptr<OutlineNodes>& value) { m_itemNodes = value; }
    std::shared_ptr<OutlineNodes> branchNodes() const { return m_branchNodes; }
    void setBranchNodes(const std::shared_ptr<OutlineNodes>& value) { m_branchNodes = value; }
    bool forceFullRefresh() const { return m_forceFullRefresh; }
    /** Whether `item` (a plan item object) meets `NodeFilter` under the plan settings. */
    bool MatchesNodeFilter(qint32 NodeFilter, const std::shared_ptr<QObject>& item, IcolPlanSettings* settings) const;
    /** Builds `QualifiedItems` and `Nodes` (qualified, numbered) from the item and branch lists. */
    void NumberOutline();
    /** As NumberOutline, qualifying by `settings` (none: every item qualifies). */
    void NumberOutline(IcolPlanSettings* settings);
    /** The item list: one node per item of the store, keyed by item id. */
    std::shared_ptr<OutlineNodes> BuildOutlineNodes();
    /** Places the row's item and, for topics and appendix pages, its children; False when nothing was placed. */
    bool AddOutlineBranch(qint32 NodeType,
                          const QString& Key,
                          qint32 Order,
                          const QString& ParentKey,
                          const QString& BranchNumber,
                          OutlineNodes& Target);
    /** `Nodes` straight from the store's rows, for plans kept in a word-processor document. */
    void BuildNodesFromRows();

signals:
    void progressBarChange(qint16 PercentComplete, const QString& Description);
    void afterRefresh();
    void beforeRefresh(bool& Cancel);

private:
    void addStoreItems(OutlineNodes& list);
    void addDocumentItems(OutlineNodes& list);
    /** Places at the top the rows no root reaches (a missing parent, a cycle of rows), so no content is hidden. */
    void placeUnreachableRows(qint32& chapter);
    /** Drops a replaced list: disposed now when nobody else holds it, else when the outline is disposed. */
    void releaseList(std::shared_ptr<OutlineNodes> list);
    std::shared_ptr<OutlineNodes> newList();
    std::shared_ptr<IcolPlanSettings> planSettings() const;
    bool qualifies(const std::shared_ptr<OtherProperties>& properties, IcolPlanSettings* settings) const;
    void DisposeNodes();

    QString m_id;
    QPointer<PlanData> m_plan; // cleared when the plan goes
    bool m_useQualifiers = true;
    bool m_forceFullRefresh = false;
    std::shared_ptr<OutlineNodes> m_nodes;
    std::shared_ptr<OutlineNodes> m_qualifiedItems;
    std::shared_ptr<OutlineNodes> m_itemNodes;
    std::shared_ptr<OutlineNodes> m_branchNodes;
    // Child rows read once per refresh, by parent key (none: ask the store each time).
    struct ChildIndex;
    std::shared_ptr<ChildIndex> m_children;
    QList<std::weak_ptr<OutlineNodes>> m_retired;
};

} // namespace WXN8_PlanData
