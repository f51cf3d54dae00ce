#pragma once

#include "WXN8_PlanData/interfaces/IParentChild.h"

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IData;
class MovingCollectionWordDoc;

/**
 * The relationships of a plan kept in a bookmark document: no rows are kept, the document is the outline. New
 * items are placed under their parent at their order, titles take the heading level of their place, and the
 * rows are read back by walking the items in document order (a table, chart or tree chart right after a topic
 * is that topic's child).
 */
class WordDocOutlineRows : public IParentChild
{
public:
    WordDocOutlineRows();
    ~WordDocOutlineRows() override;

    void Init(IData* Data,
              const std::shared_ptr<platform::wordproc::WordDocument>& Document,
              const QString& DefaultTableStyle);

    bool DisableSetRelationship() const override { return false; }
    void setDisableSetRelationship(bool) override {}
    std::shared_ptr<com::KeyedCollection<QVariantList>> GetRootOutline(const QString& = QString()) override
    {
        return nullptr;
    }
    void RemoveRelationship(const QVariant&, const QVariant& = QString()) override {}
    void RemoveChildRelationships(const QVariant&, bool = true) override {}
    void RemoveAllRelationships() override {}
    /** Places the item when the document does not hold it yet, then styles it ("cancelapplystyle": neither). */
    void SetRelationship(NodeTypeEnum NodeType,
                         const QVariant& Key,
                         QVariant& ParentKey,
                         const QVariant& Order = QString(),
                         bool RemoveRelationships = false) override;
    void SetRelationship2(std::shared_ptr<QObject>&,
                          const QVariant& = QString(),
                          const QVariant& = QString(),
                          bool = false) override
    {
    }
    std::shared_ptr<AttachedItem> Item(const QVariant& ChildKey) override;
    void SaveChildren(const QVariant&, std::shared_ptr<MyChildren>&) override {}
    std::shared_ptr<MyChildren> GetChildren(const QVariant&) override { return nullptr; }
    NodeTypeEnum GetNodeType(const QVariant&) override { return nodePlansetting; }
    void Refresh() override {}
    /** The rows read from the document, in document order, as a `relationships` element. */
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) override;
    /** Rows of a `relationships` or `parentchild` element place their items; a `tablestyle` sets the table style. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    qint32 Count() override;
    /** Gives the item's title and body the styles of its outline level. */
    void SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey) override;

    /** The bookmark prefix of an item of the type ("WxnAppdx" for tables in the appendix). */
    static QString GetKeyPrefix(NodeTypeEnum NodeType, const QString& ParentKey);

private:
    IData* m_data = nullptr;
    std::shared_ptr<platform::wordproc::WordDocument> m_document;
    std::unique_ptr<MovingCollectionWordDoc> m_moving;
};

} // namespace WXN8_PlanData
