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
class MovingCollectionWordDoc;
class XMLParentChild;

/**
 * The relationships of a plan kept in a word-processor document in bookmark form. The body shows them: `Serialize`
 * reads them from the document's text top to bottom, a topic's depth from its heading level, a table or chart right
 * after a topic becoming its child. The rows of the outline the body shows are kept in the plan part (the store's
 * `shownRows`): taking an item out of the outline, placing it, moving it change those rows, and the store brings the
 * body into them when the outline is next read. Placing a new item writes it through the bookmark collection and
 * styles it for its level.
 */
class WordDocParentChild : public QObject, public IParentChild, public WordDocRelationshipRows
{
    Q_OBJECT
public:
    /** The id of the plan's root, which stands for the appendix of a document without an appendix page. */
    static QString RootID();
    /** The prefix of a contents list's bookmark, followed by the id of the plan's contents page. */
    static QString ContentsPrefix();

    WordDocParentChild();
    ~WordDocParentChild() override;

    /** Binds the store (may be null), the document and the store's table style. */
    void Init(IData* Data,
              const std::shared_ptr<platform::wordproc::WordDocument>& Document,
              const QString& DefaultTableStyle);
    MovingCollectionWordDoc* movingCollection() const { return m_moving.get(); }

    bool DisableSetRelationship() const override { return false; }
    void setDisableSetRelationship(bool) override {}
    std::shared_ptr<com::KeyedCollection<QVariantList>> GetRootOutline(const QString& = QString()) override
    {
        return nullptr;
    }
    void RemoveRelationship(const QVariant& Key, const QVariant& ParentKey = QString()) override;
    void RemoveChildRelationships(const QVariant& ParentKey, bool IncludeDescendants = true) override;
    /** The body keeps its items: a document's outline is never emptied at once. */
    void RemoveAllRelationships() override {}
    void SetRelationship(NodeTypeEnum NodeType,
                         const QVariant& Key,
                         QVariant& ParentKey,
                         const QVariant& Order = QString(),
                         bool RemoveRelationships = false) override;
    void SetRelationship2(std::shared_ptr<QObject>& Item,
                          const QVariant& ParentKey = QString(),
                          const QVariant& Order = QString(),
                          bool RemoveRelationships = false) override;
    /** The kept row of the key; without kept rows, the one the body gives. */
    std::shared_ptr<AttachedItem> Item(const QVariant& ChildKey) override;
    void SaveChildren(const QVariant&, std::shared_ptr<MyChildren>&) override {}
    std::shared_ptr<MyChildren> GetChildren(const QVariant&) override { return nullptr; }
    NodeTypeEnum GetNodeType(const QVariant&) override { return NodeTypeEnum(0); }
    void Refresh() override {}
    /** The rows rebuilt from the document, in document order. */
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) override;
    /** A table style element or relationship rows; always `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    qint32 Count() override;
    /** Styles the item's title and body for its outline level. */
    void SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey) override;

    /** The bookmark prefix of an item of the type under the parent. */
    static QString GetKeyPrefix(NodeTypeEnum NodeType, const QString& ParentKey);
    /** The style a part ("WxnTitle", "WxnBody", "WxnABody") of an item of the prefix gets at the level. */
    QString GetStyleName(const QString& Prefix, const QString& Part, qint16 Level);

private:
    /** The rows of the outline the body shows, kept by the store; none while it arranges the body. */
    std::shared_ptr<XMLParentChild> keptRows() const;

    std::unique_ptr<MovingCollectionWordDoc> m_moving;
};

} // namespace WXN8_PlanData
