#pragma once

#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChild2.h"
#include "WXN8_PlanData/store/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <optional>
#include <vector>

namespace WXN8_PlanData {

/**
 * One relationship group over its `relationships` element: `parentchild` rows that place an item key under a
 * parent key at an order. Rows stay in stored order until `Refresh` sorts them.
 */
class XMLParentChild : public IParentChild, public IParentChild2, public XMLSectionCollection
{
public:
    XMLParentChild();
    ~XMLParentChild() override;

    /** Binds to the first element `Query` finds ("//relationships" when empty), appending one when none. */
    void Init(IData* oData,
              const platform::xml::XmlNode& oXMLDocumentElement,
              qint32 PlanType,
              const QString& Query = QString());
    /** Binds to one group element; the group id is its `id`, "unknown" when it has none. */
    void InitFromElement(IData* oData, const platform::xml::XmlNode& Element, qint32 PlanType);

    /** The group id; empty for an object bound by `Init`. */
    QString ID() const override;
    void setID(const QString& value) override;

    bool DisableSetRelationship() const override;
    void setDisableSetRelationship(bool value) override;
    std::shared_ptr<com::KeyedCollection<QVariantList>> GetRootOutline(const QString& SelectionCriteria) override;
    void RemoveRelationship(const QVariant& Key, const QVariant& ParentKey) override;
    void RemoveChildRelationships(const QVariant& ParentKey, bool IncludeDescendants) override;
    void RemoveAllRelationships() override;
    void SetRelationship(NodeTypeEnum NodeType,
                         const QVariant& Key,
                         QVariant& ParentKey,
                         const QVariant& Order,
                         bool RemoveRelationships) override;
    void SetRelationship2(std::shared_ptr<QObject>& Item,
                          const QVariant& ParentKey,
                          const QVariant& Order,
                          bool RemoveRelationships) override;
    std::shared_ptr<AttachedItem> Item(const QVariant& ChildKey) override;
    void SaveChildren(const QVariant& Key, std::shared_ptr<MyChildren>& Children) override;
    std::shared_ptr<MyChildren> GetChildren(const QVariant& Key) override;
    /** A child row as `GetChildren` gives it. */
    struct ChildRow
    {
        qint32 type = 0;
        QString id;
        qint16 order = 0;
    };
    /**
     * The rows `GetChildren` gives for each parent key, read in one pass over the group. Once the group is sorted,
     * the rows without a parent also make the root list when none is kept.
     */
    QHash<QString, QList<ChildRow>> ChildrenByParent();
    /** Refresh(), then ChildrenByParent(); a sort that moves the rows where they stand hands on its reading. */
    QHash<QString, QList<ChildRow>> RefreshAndReadChildren();
    NodeTypeEnum GetNodeType(const QVariant& Key) override;
    void Refresh() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    qint32 Count() override;
    void SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey) override;

    /** "UseInitNewItem": every fetched row is read into a fresh object while Args is True. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** Rebuilds the element with its rows in sorted order; the new element takes the old one's place. */
    void SortParentChildElements();

private:
    struct RowRead;
    /** Sorts the rows; when they are moved where they stand, `sorted` gets them as read, in their new order. */
    void sortRows(std::vector<RowRead>* sorted);
    /** The children index of rows read in document order; the root list too when none is kept. */
    QHash<QString, QList<ChildRow>> indexChildren(const std::vector<RowRead>& rows);
    /** The `parentchild` rows whose attribute `name` is `value`, in document order. */
    QList<platform::xml::XmlNode> rowsWhere(const QString& name, const QString& value) const;
    platform::xml::XmlNode firstRowOf(const QString& key) const;
    /** The rows under one parent key in document order, and the order a row appended among them takes. */
    struct Siblings
    {
        QList<platform::xml::XmlNode> rows;
        /** For a key that has no row yet, once worked out from the rows; unset when not known. */
        std::optional<qint16> nextOrder;
    };
    /** The rows whose parentid is `parent`, from an index that one walk builds again after any edit of the rows'
     *  element but this object's own rows. */
    Siblings& siblingsUnder(const QString& parent) const;
    /** The order that appending `key` under `parent` gives; `keyHasRow` when some row carries the key. */
    qint16 appendOrder(const QString& parent, const QString& key, bool keyHasRow) const;
    /** After the row `written` took the place of `stored` (or was appended when that is null): the index
     *  follows when nothing else changed the document since it was built. */
    void
    rowWritten(const platform::xml::XmlNode& stored, const platform::xml::XmlNode& written, qint16 order, bool indexed);
    std::shared_ptr<AttachedItem> newRowObject();
    void markChanged();
    void removeChildRows(const QString& parentKey, bool includeDescendants, QSet<QString>& visiting);

    QString m_groupId;
    std::shared_ptr<AttachedItem> m_currentRow;
    bool m_useNewItem = true;
    bool m_disableSetRelationship = false;
    bool m_refreshNeeded = true;
    std::shared_ptr<com::KeyedCollection<QVariantList>> m_rootList;
    mutable QHash<QString, Siblings> m_rowsByParent;
    /** The container that m_rowsByParent was built for, and its edit stamp then. */
    mutable quint64 m_rowsStamp = 0;
    mutable platform::xml::XmlNode m_rowsContainer;
};

} // namespace WXN8_PlanData
