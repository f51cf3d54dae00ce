#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class LinkObject;
class OtherProperties;
class OutlineNodes;

/** One entry of a plan outline: the id, type, title and place of one plan item. */
class OutlineNodeItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(bool IsAddedByUser READ IsAddedByUser WRITE setIsAddedByUser)
    Q_PROPERTY(qint32 NodeType READ NodeType WRITE setNodeType)
    Q_PROPERTY(QString ParentID READ ParentID WRITE setParentID)
    Q_PROPERTY(qint32 Order READ Order WRITE setOrder)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(QString WxnID READ WxnID WRITE setWxnID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString OutlineNumber READ OutlineNumber WRITE setOutlineNumber)
    Q_PROPERTY(qint16 Level READ Level WRITE setLevel)
    Q_PROPERTY(QVariant GroupID READ GroupID WRITE setGroupID)
    Q_PROPERTY(qint32 View READ View WRITE setView)
    Q_PROPERTY(QVariant HasRelationship READ HasRelationship WRITE setHasRelationship)
    Q_PROPERTY(bool IsChapter READ IsChapter WRITE setIsChapter)
public:
    Q_INVOKABLE explicit OutlineNodeItem(QObject* parent = nullptr);
    ~OutlineNodeItem() override;

    const QString& ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    bool IsAddedByUser() const { return m_addedByUser; }
    void setIsAddedByUser(bool value) { m_addedByUser = value; }
    qint32 NodeType() const { return m_nodeType; }
    void setNodeType(qint32 value) { m_nodeType = value; }
    const QString& ParentID() const { return m_parentId; }
    void setParentID(const QString& value) { m_parentId = value; }
    qint32 Order() const { return m_order; }
    void setOrder(qint32 value) { m_order = value; }
    bool IsDirty() const { return m_dirty; }
    void setIsDirty(bool value) { m_dirty = value; }
    const QString& WxnID() const { return m_wxnId; }
    void setWxnID(const QString& value) { m_wxnId = value; }
    /** An item object a holder attaches; the node never fills it itself. */
    std::shared_ptr<QObject> DataItem() const { return m_dataItem; }
    void setDataItem(const std::shared_ptr<QObject>& value) { m_dataItem = value; }
    const QString& Title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    /**
     * The node's item, asked of the plan's store by `NodeType` (nothing for other types or a missing item).
     * Raises 91 when the node reaches no store through its list, outline and plan.
     */
    std::shared_ptr<QObject> GetDataItem();
    std::shared_ptr<LinkObject> Link() const { return m_link; }
    void setLink(const std::shared_ptr<LinkObject>& value) { m_link = value; }
    /**
     * The node's publish element. `PublishContent` replaces the content built from the item when it is given
     * (a valid variant). Returns "" when anything fails.
     */
    QString Serialize(qint32 SerializeOptions = sxmlDefault,
                      qint16 Level = 1,
                      const QString& RootTagName = QStringLiteral("planitem"),
                      const QVariant& PublishContent = QVariant());
    /** Reads a `planitem` element (text or node); nested nodes are not read. Always dxmlFailed. */
    DeserXMLStatus Deserialize(const QVariant& SerialData);
    const QString& OutlineNumber() const { return m_outlineNumber; }
    void setOutlineNumber(const QString& value) { m_outlineNumber = value; }
    qint16 Level() const { return m_level; }
    void setLevel(qint16 value) { m_level = value; }
    const QVariant& GroupID() const { return m_groupId; }
    void setGroupID(const QVariant& value) { m_groupId = value; }
    qint32 View() const { return m_view; }
    void setView(qint32 value) { m_view = value; }
    /** Always a Boolean; a written value is converted. */
    const QVariant& HasRelationship() const { return m_hasRelationship; }
    void setHasRelationship(const QVariant& value);
    void setHasRelationship(bool value) { m_hasRelationship = value; }
    bool IsChapter() const { return m_chapter; }
    void setIsChapter(bool value) { m_chapter = value; }

    // Library-internal members.
    /** The list that holds the node; it and the node keep each other until the list's "dispose". */
    std::shared_ptr<OutlineNodes> ParentNodes() const { return m_parentNodes; }
    void setParentNodes(const std::shared_ptr<OutlineNodes>& value) { m_parentNodes = value; }
    /** The item's properties for qualification; reading while none is set creates and keeps an empty set. */
    std::shared_ptr<OtherProperties> ItemProperties();
    void setItemProperties(const std::shared_ptr<OtherProperties>& value) { m_itemProperties = value; }
    /** The relationship key the node was added under in a branch list. */
    const QString& NodeKey() const { return m_nodeKey; }
    void setNodeKey(const QString& value) { m_nodeKey = value; }

private:
    QString openingTag(qint32 SerializeOptions, qint16 Level, const QString& RootTagName) const;
    QString relationshipData(qint32 SerializeOptions, qint16 Level) const;
    QString nestedChildren(qint32 SerializeOptions, qint16 Level, const QString& RootTagName);

    QString m_id;
    bool m_addedByUser = false;
    qint32 m_nodeType = 0;
    QString m_parentId;
    qint32 m_order = 0;
    bool m_dirty = false;
    QString m_wxnId;
    std::shared_ptr<QObject> m_dataItem;
    QString m_title;
    std::shared_ptr<LinkObject> m_link;
    QString m_outlineNumber;
    qint16 m_level = 0;
    QVariant m_groupId;
    qint32 m_view = 0;
    QVariant m_hasRelationship = false;
    bool m_chapter = false;
    std::shared_ptr<OutlineNodes> m_parentNodes;
    std::shared_ptr<OtherProperties> m_itemProperties;
    QString m_nodeKey;
};

} // namespace WXN8_PlanData
