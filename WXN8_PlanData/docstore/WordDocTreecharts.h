#pragma once

#include "WXN8_PlanData/docstore/WordDocCollection.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"

#include <QtCore/QSet>

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IData;

/**
 * The organisation charts or the strategy pyramids of a plan kept in a word-processor document, told apart by
 * the key prefix of the init text ("<init><keyprefix>WxnPyram</keyprefix></init>" for pyramids).
 */
class WordDocTreecharts : public IcolTreeCharts
{
public:
    WordDocTreecharts();
    ~WordDocTreecharts() override;

    /** Raises when the init text is not XML or names no key prefix. */
    void Init(IData* oData,
              const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
              qint32 PlanType,
              const QString& InitXML);
    NodeTypeEnum nodeType() const { return m_nodeType; }

    std::shared_ptr<TreechartItem> Item(const QVariant& Key) override;
    std::shared_ptr<TreechartItem> ItemByIndex(qint32 Index) override;
    qint32 Count() override;
    bool Exists(const QString&) override { return false; }
    QString Serialize(qint32 = sxmlDefault, qint16 = 1, const QString& = QString()) override { return {}; }
    /** Adds and saves each `treechartitem` of the element (or the lone item); always `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<TreechartItem> Add(const QVariant& Key = QString(),
                                       const QVariant& ParentKey = QString(),
                                       const QVariant& Order = QString(),
                                       bool RemoveRelationships = false) override;
    void Remove(const QVariant& Key) override;
    QString GetUniqueTitle(const QString&, const QString& = QString()) override { return {}; }
    void RemoveAllData() override {}
    QVariant NewEnum() override { return {}; }
    std::shared_ptr<SyncItem> Sync() override { return nullptr; }
    /** Writes the item; one that brings no picture of its own keeps the document's until `drawPictures`. */
    void Save(std::shared_ptr<TreechartItem>& Item) override;
    /**
     * Gives each chart saved without a picture since the last call the picture its plan draws of it now (raising
     * `serializePublishTreeChart`); a chart its plan draws no picture of keeps the one the document has.
     */
    void drawPictures();

private:
    WordDocItems<TreechartItem> m_items;
    NodeTypeEnum m_nodeType = nodeOrgChart;
    /** The charts saved without a picture of their own, by id. */
    QSet<QString> m_withoutPicture;
};

} // namespace WXN8_PlanData
