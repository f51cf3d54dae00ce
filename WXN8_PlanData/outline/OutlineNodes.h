#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace WXN8_PlanData {

class OutlineNodeItem;
class PlanOutline;

/**
 * The ordered, keyed list of the nodes of one outline. The list and its nodes hold each other; the command
 * "dispose" breaks that cycle, and the owner must send it before it lets the list go.
 */
class OutlineNodes : public QObject, public std::enable_shared_from_this<OutlineNodes>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OutlineNodes(QObject* parent = nullptr);
    ~OutlineNodes() override;

    /** Starts a new empty node list; parent, cancel flag and duplicate elements stay. */
    Q_INVOKABLE void Init();
    /** A new node under `Key` (none when ""); a taken key gives the node held under it. Never raises. */
    std::shared_ptr<OutlineNodeItem> Add(const QString& ID, const QString& Key = QString());
    /** Room for `size` nodes. */
    void reserve(qsizetype size);
    /** The node at a 1-based position or under a key, or nothing. */
    Q_INVOKABLE std::shared_ptr<OutlineNodeItem> Item(const QVariant& vntIndexKey) const;
    /** The node under a key, or nothing. */
    std::shared_ptr<OutlineNodeItem> itemByKey(const QString& key) const;
    /** The first node whose property `prop` (as trimmed text) equals `propvalue` exactly; raises on an empty list. */
    std::shared_ptr<OutlineNodeItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) const;
    /** Raises 91 after "dispose". */
    Q_INVOKABLE qint32 Count() const;
    /** Raises 5 for a missing key, 9 for a missing position, 91 after "dispose". */
    Q_INVOKABLE void Remove(const QVariant& vntIndexKey);
    /** The nodes in list order; raises 91 after "dispose". */
    QList<std::shared_ptr<OutlineNodeItem>> items() const;
    /** The owning outline (borrowed). */
    PlanOutline* Parent() const { return m_parent; }
    void setParent(PlanOutline* value) { m_parent = value; }
    /** "cancel", "removeduplicateitems", "dispose"; other actions do nothing. Always returns empty. */
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** Moves `Item` to the end under `Key` (its ID when ""). */
    void Save(const std::shared_ptr<OutlineNodeItem>& Item, const QString& Key = QString());
    /** The nodes' publish list; "" when cancelled. Without a plan, table and chart content is asked by the
     *  list's own signals below. */
    QString Serialize(qint32 SerializeOptions = sxmlDefault,
                      qint16 Level = 1,
                      const QString& RootTagName = QStringLiteral("outlinenodes"));
    /** Reads a publish list (or a single `planitem`) into the list; always dxmlFailed. */
    DeserXMLStatus Deserialize(const QVariant& SerialData);

    // Library-internal members.
    qint16 SerializeIndex() const { return m_serializeIndex; }
    void setSerializeIndex(qint16 value) { m_serializeIndex = value; }
    /** Reads and clears the cancel flag. */
    bool takeCancel();
    /** Elements of the plan document that hold an item a second time, waiting for "removeduplicateitems". */
    QList<platform::xml::XmlNode> duplicateElements() const { return m_duplicates.value_or(QList<platform::xml::XmlNode>()); }

signals:
    /** Asked while a list that reaches no plan is written: the path of a chart's picture file. */
    void serializePublishChart(const QVariant& ID, QString& DataString);
    /** Asked likewise: a table's publish texts in elements 1 (annual) and 2 (monthly) of the list. */
    void serializePublishTable(const QVariant& ID, QVariant& ArrayDataString);

private:
    using NodeList = com::KeyedCollection<std::shared_ptr<OutlineNodeItem>>;

    void recordDuplicates(const OutlineNodeItem& held, const QString& key);
    platform::xml::XmlNode planDocumentElement() const;
    void dispose();

    std::unique_ptr<NodeList> m_nodes;
    PlanOutline* m_parent = nullptr;
    qint16 m_serializeIndex = 0;
    bool m_cancel = false;
    std::optional<QList<platform::xml::XmlNode>> m_duplicates;
};

} // namespace WXN8_PlanData
