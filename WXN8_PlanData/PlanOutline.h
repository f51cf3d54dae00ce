#pragma once

#include "WXN8_PlanData/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class IcolPlanSettings;
class OtherProperties;
class OutlineNodes;
class PlanData;

/** The outline of one relationship group of a plan. */
class PlanOutline : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(bool UseQualifiers READ UseQualifiers WRITE setUseQualifiers)
public:
    Q_INVOKABLE explicit PlanOutline(QObject* parent = nullptr);
    ~PlanOutline() override;

    /** The outline as shown: qualified items placed by relationship rows, in tree order. */
    std::shared_ptr<OutlineNodes> Nodes() const { return m_nodes; }
    void setNodes(const std::shared_ptr<OutlineNodes>& value) { m_nodes = value; }
    /** Every qualified item, in store order. */
    std::shared_ptr<OutlineNodes> QualifiedItems() const { return m_qualifiedItems; }
    void setQualifiedItems(const std::shared_ptr<OutlineNodes>& value) { m_qualifiedItems = value; }
    /** The plan the outline belongs to (borrowed). */
    PlanData* Parent() const;
    void setParent(PlanData* value);
    /** "cancel", "dispose" (breaks the node cycles), "forcefullrefresh"; always returns empty. */
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** Whether the last refresh found the item qualified. */
    Q_INVOKABLE bool IsItemQualified(const QVariant& ID) const;
    bool UseQualifiers() const { return m_useQualifiers; }
    void setUseQualifiers(bool value) { m_useQualifiers = value; }

    /** The id of the relationship group the outline shows. */
    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }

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

private:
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
};

} // namespace WXN8_PlanData
