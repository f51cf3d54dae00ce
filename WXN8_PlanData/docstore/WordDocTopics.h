#pragma once

#include "WXN8_PlanData/docstore/WordDocCollection.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IData;

/**
 * The topics of a plan kept in a word-processor document, read and written through the document's moving
 * collection; nothing is listed here. Members that only an XML plan answers do nothing.
 */
class WordDocTopics : public IcolTopics
{
public:
    WordDocTopics();
    ~WordDocTopics() override;

    /** Binds to the store (borrowed) that places and styles new items and hears of every change. */
    void Init(IData* oData,
              const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
              qint32 PlanType = 0,
              const QString& InitXML = QString());
    /** On its own, without a store: new items are placed and styled here. */
    void Init(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument);
    /** Whether an add, save or remove changed the document since the flag was last cleared. */
    bool IsDirty() const { return m_items.isDirty(); }
    void setIsDirty(bool value) { m_items.setDirty(value); }

    std::shared_ptr<TopicItem> Add(const QVariant& Key = QString(),
                                   const QVariant& ParentKey = QString(),
                                   const QVariant& Order = QString(),
                                   bool RemoveRelationships = false) override;
    std::shared_ptr<TopicItem> Item(const QVariant& Key) override;
    std::shared_ptr<TopicItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TopicItem> ItemByPropertyValue(const QString&, const QString&) override { return nullptr; }
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override {}
    QVariant NewEnum() override { return {}; }
    std::shared_ptr<LinkObject> Link() override { return nullptr; }
    void setLink(const std::shared_ptr<LinkObject>&) override {}
    void Save(std::shared_ptr<TopicItem>& Item) override;
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    /** Adds and saves each `topicitem` of the element (or the lone item); always `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    void Requery() override {}
    QString GetUniqueTitle(const QString&, const QString& = QString()) override { return {}; }

private:
    WordDocItems<TopicItem> m_items;
};

} // namespace WXN8_PlanData
