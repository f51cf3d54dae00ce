/*
 * Declares the contract for adding, finding, saving and removing tree charts and for turning them
 * into text and back. Add can also place the new chart, since it takes a parent key and an order
 * along with the chart's own key.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class SyncItem;
class TreechartItem;

/** Organisation charts or strategy pyramids, keyed by item id. */
class IcolTreeCharts
{
public:
    virtual ~IcolTreeCharts() = default;

    virtual std::shared_ptr<TreechartItem> Item(const QVariant& Key) = 0;
    virtual std::shared_ptr<TreechartItem> ItemByIndex(qint32 Index) = 0;
    virtual qint32 Count() = 0;
    virtual bool Exists(const QString& Key) = 0;
    // The caller can choose the root tag, so the same member can write collections that are stored
    // under different element names.
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault,
                              qint16 Level = 1,
                              const QString& RootTagName = QStringLiteral("otherplanelements")) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    // Existing relationships are removed only on request, as the last argument defaults to false.
    virtual std::shared_ptr<TreechartItem> Add(const QVariant& Key = QString(),
                                               const QVariant& ParentKey = QString(),
                                               const QVariant& Order = QString(),
                                               bool RemoveRelationships = false) = 0;
    virtual void Remove(const QVariant& Key) = 0;
    virtual QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID = QString()) = 0;
    virtual void RemoveAllData() = 0;
    virtual QVariant NewEnum() = 0;
    virtual std::shared_ptr<SyncItem> Sync() = 0;
    virtual void Save(std::shared_ptr<TreechartItem>& Item) = 0;
};

} // namespace WXN8_PlanData
