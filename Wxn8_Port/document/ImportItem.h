#pragma once

#include "Wxn8_Port/PlanRef.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {
class OutlineNodeItem;
class OutlineNodes;
} // namespace WXN8_PlanData

namespace Wxn8_Port {

class ImportItems;

/** One entry of the item list: a source item, the target item it may replace, and what the import does with it. */
class ImportItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Import READ Import WRITE setImport)
    Q_PROPERTY(bool AddAsNew READ AddAsNew WRITE setAddAsNew)
    Q_PROPERTY(bool AllowMap READ AllowMap WRITE setAllowMap)
    Q_PROPERTY(bool AllowAdd READ AllowAdd WRITE setAllowAdd)
    Q_PROPERTY(QString Reason READ Reason WRITE setReason)
public:
    using Node = std::shared_ptr<WXN8_PlanData::OutlineNodeItem>;
    using NodeItems = WXN8_PlanData::PlanOutline::NodeItems;

    const Node& SourceItem() const { return m_source; }
    void setSourceItem(const Node& value) { m_source = value; }
    const Node& TargetItem() const { return m_target; }
    void setTargetItem(const Node& value) { m_target = value; }
    bool Import() const { return m_import; }
    void setImport(bool value) { m_import = value; }
    bool AddAsNew() const { return m_addAsNew; }
    void setAddAsNew(bool value) { m_addAsNew = value; }
    bool AllowMap() const { return m_allowMap; }
    void setAllowMap(bool value) { m_allowMap = value; }
    bool AllowAdd() const { return m_allowAdd; }
    void setAllowAdd(bool value) { m_allowAdd = value; }
    QString Reason() const { return m_reason; }
    void setReason(const QString& value) { m_reason = value; }
    bool TargetQualified() const { return m_targetQualified; }
    bool TargetUnqualified() const { return m_targetUnqualified; }
    bool TargetExcluded() const { return m_targetExcluded; }
    bool TargetExists() const { return m_targetExists; }
    bool TargetUserAdded() const { return m_targetUserAdded; }
    std::shared_ptr<WXN8_PlanData::OutlineNodes> TargetQualifiedItems() const { return m_targetQualifiedItems; }
    void setTargetQualifiedItems(const std::shared_ptr<WXN8_PlanData::OutlineNodes>& value)
    {
        m_targetQualifiedItems = value;
    }
    std::shared_ptr<NodeItems> TargetGetNodeItems_nodeAll() const { return m_targetAll; }
    void setTargetGetNodeItems_nodeAll(const std::shared_ptr<NodeItems>& value) { m_targetAll = value; }

    /** Remembers the owning list. */
    void Init(ImportItems* ImporItemsNew) { m_list = ImporItemsNew; }
    /** Sets the five target flags for a target id. */
    void SetTarget(const PlanRef& TargetPlandata, const QString& TargetID, WXN8_PlanData::OutlineNodeItem* SourceNode);
    /** One `importitem` element as text. */
    QString
    Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName, const QVariant& PublishContent);
    /**
     * Reads one `importitem` element checked by isWellFormed: creates its item in the list's stage plan and adds the
     * entry to the list. False when the stage cannot show the item.
     */
    bool Deserialize(ImportItems& Items, const PlanRef& TargetPlandata, const platform::xml::XmlNode& element);
    /**
     * Deserialize's first half: the element's item created in the list's stage plan under the entry's key; its id,
     * "" when none.
     */
    QString stageItem(ImportItems& Items, const platform::xml::XmlNode& element);
    /**
     * Deserialize's second half, once the stage's outline knows the staged item: finds its node among the stage's
     * qualified or all nodes, then reads the target and the flags. False when neither holds it.
     */
    bool readStaged(const QString& id,
                    const platform::xml::XmlNode& element,
                    const std::shared_ptr<WXN8_PlanData::OutlineNodes>& stageQualified,
                    const std::shared_ptr<NodeItems>& stageAll);
    void KillChildren();

    /** Whether an `importitem` element has the form the writer gives it, with ids of the plain pattern. */
    static bool isWellFormed(const platform::xml::XmlNode& element);
    /** The id of the item an `importitem` element carries; a plan component gives its items fresh ids. */
    static QString carriedId(const platform::xml::XmlNode& element);

private:
    ImportItems* m_list = nullptr;
    Node m_source;
    Node m_target;
    bool m_import = false;
    bool m_addAsNew = false;
    bool m_allowMap = false;
    bool m_allowAdd = false;
    QString m_reason;
    bool m_targetQualified = false;
    bool m_targetUnqualified = false;
    bool m_targetExcluded = false;
    bool m_targetExists = false;
    bool m_targetUserAdded = false;
    std::shared_ptr<WXN8_PlanData::OutlineNodes> m_targetQualifiedItems;
    std::shared_ptr<NodeItems> m_targetAll;
};

} // namespace Wxn8_Port
