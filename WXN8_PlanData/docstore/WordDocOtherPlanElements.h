#pragma once

#include "WXN8_PlanData/docstore/WordDocCollection.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IData;

/**
 * The cover page, legal page, table of contents or appendix of a plan kept in a word-processor document, told
 * apart by the node type given to `Init`.
 */
class WordDocOtherPlanElements : public IcolOtherPlanElements
{
public:
    WordDocOtherPlanElements();
    ~WordDocOtherPlanElements() override;

    void Init(IData* oData,
              const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
              qint32 PlanType,
              NodeTypeEnum NodeType,
              const QString& InitXML = QString());
    NodeTypeEnum nodeType() const { return m_nodeType; }

    /** A cover or legal page without a title is given its default title. */
    std::shared_ptr<PlanStringItem> Item(const QVariant& Key) override;
    std::shared_ptr<PlanStringItem> ItemByIndex(qint32 Index) override;
    qint32 Count() override;
    bool Exists(const QString&) override { return false; }
    QString Serialize(qint32 = sxmlDefault, qint16 = 1, const QString& = QString()) override { return {}; }
    /** Adds and saves each `planstringitem` child of the element; always `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<PlanStringItem> Add(const QVariant& Key = QString(),
                                        const QVariant& ParentKey = QString(),
                                        const QVariant& Order = QString(),
                                        bool RemoveRelationships = false) override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override {}
    QVariant NewEnum() override { return {}; }
    std::shared_ptr<SyncItem> Sync() override { return nullptr; }
    void Save(std::shared_ptr<PlanStringItem>& Item) override;
    QString GetUniqueTitle(const QString&, const QString& = QString()) override { return {}; }

private:
    std::shared_ptr<PlanStringItem> fetched(const std::shared_ptr<IXMLObjectLoad>& found);

    WordDocItems<PlanStringItem> m_items;
    NodeTypeEnum m_nodeType = nodeCoverPage;
    QString m_keyPrefix;
};

} // namespace WXN8_PlanData
