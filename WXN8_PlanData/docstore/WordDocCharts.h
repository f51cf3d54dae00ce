#pragma once

#include "WXN8_PlanData/docstore/WordDocCollection.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IData;

/** The charts of a plan kept in a word-processor document; nothing is listed here. */
class WordDocCharts : public IcolCharts
{
public:
    WordDocCharts();
    ~WordDocCharts() override;

    /** Binds to the store (borrowed) that places and styles new items and hears of every change. */
    void Init(IData* oData,
              const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
              qint32 PlanType = 0,
              const QString& InitXML = QString());

    std::shared_ptr<ChartItem> Add(const QVariant& Key = QString(),
                                   const QVariant& ParentKey = QString(),
                                   const QVariant& Order = QString(),
                                   bool RemoveRelationships = false) override;
    std::shared_ptr<ChartItem> Item(const QVariant& Key) override;
    std::shared_ptr<ChartItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<ChartItem> ItemByPropertyValue(const QString&, const QString&) override { return nullptr; }
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override {}
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    /** Adds and saves each `chartitem` of the element (or the lone item); always `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    QVariant NewEnum() override { return {}; }
    /**
     * Writes the chart; one that brings no picture of its own (read back from the document) takes the picture its
     * plan draws now, or keeps the document's when the plan draws none.
     */
    void Save(std::shared_ptr<ChartItem>& Item) override;
    QString GetUniqueTitle(const QString&, const QString& = QString()) override { return {}; }

private:
    WordDocItems<ChartItem> m_items;
};

} // namespace WXN8_PlanData
