#pragma once

#include "WXN8_PlanData/docstore/WordDocRelationshipRows.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class AttachedItem;
class IData;
class IXMLObjectLoad;
class MovingCollectionWordDocXML;
class PlanMarkupTree;

/**
 * The relationships of a plan kept in a word-processor document as markup: the nesting of the item elements is
 * the outline. No rows are kept: they are read from the element tree. Placing an item makes its element through
 * the markup collection, or moves the element that is already there, and styles it for its level.
 */
class WordDocXMLParentChild : public QObject, public IParentChild, public WordDocRelationshipRows
{
    Q_OBJECT
public:
    WordDocXMLParentChild();
    ~WordDocXMLParentChild() override;

    /** Binds the store (may be null) and the document. */
    void Init(IData* Data, const std::shared_ptr<platform::wordproc::WordDocument>& Document);
    MovingCollectionWordDocXML* movingCollection() const { return m_moving.get(); }

    bool DisableSetRelationship() const override { return m_disabled; }
    void setDisableSetRelationship(bool value) override { m_disabled = value; }
    std::shared_ptr<com::KeyedCollection<QVariantList>> GetRootOutline(const QString& = QString()) override
    {
        return nullptr;
    }
    void RemoveRelationship(const QVariant&, const QVariant& = QString()) override {}
    void RemoveChildRelationships(const QVariant&, bool = true) override {}
    void RemoveAllRelationships() override {}
    /** Makes the item's element where parent and order say, or moves the one there, then styles it. */
    void SetRelationship(NodeTypeEnum NodeType,
                         const QVariant& Key,
                         QVariant& ParentKey,
                         const QVariant& Order = QString(),
                         bool RemoveRelationships = false) override;
    /** Places an item object: its type from its class, under "plan" (the top), its own parent or another. */
    void SetRelationship2(std::shared_ptr<QObject>& Item,
                          const QVariant& ParentKey = QString(),
                          const QVariant& Order = QString(),
                          bool RemoveRelationships = false) override;
    std::shared_ptr<AttachedItem> Item(const QVariant& ChildKey) override;
    void SaveChildren(const QVariant&, std::shared_ptr<MyChildren>&) override {}
    std::shared_ptr<MyChildren> GetChildren(const QVariant&) override { return nullptr; }
    /** The type of the key's element; 0 without one. */
    NodeTypeEnum GetNodeType(const QVariant& Key) override;
    void Refresh() override {}
    /** The rows rebuilt from the element tree, each parent before its children. */
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) override;
    /** A table style element or relationship rows; always `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    qint32 Count() override;
    /** Styles the item's title and body for its depth; an appendix table only its body. */
    void SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey) override;

    /** The element name of an item of the type under the parent. */
    QString GetElementName(NodeTypeEnum NodeType, const QString& ParentKey);
    /** The style a part ("WxnTitle", "WxnBody") of an element gets at the level. */
    QString GetStyleName(const QString& Element, const QString& Part, qint16 Level);

private:
    QString SerializeNode(const PlanMarkupTree& tree, int node, const QString& parentId, qint16 level, qint16 order);
    void MoveElement(const QString& element, const QString& Key, const QString& ParentKey, const QVariant& Order);

    std::unique_ptr<MovingCollectionWordDocXML> m_moving;
    bool m_disabled = false;
    QString m_lastAppendixKey;
};

} // namespace WXN8_PlanData
