/*
 * Declares storage for named setting values together with yes-or-no tests that take a plan item.
 * Settings are added, found, renamed and saved by name or as value items, and the whole set can be
 * turned into text and back.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_PlanData {

class ChartItem;
class TableItem;
class TopicItem;
class TreechartItem;
class ValueItem;

/** The plan settings, keyed by name. */
class IcolPlanSettings
{
public:
    virtual ~IcolPlanSettings() = default;

    // Takes the item as a plain QObject, while the four tests below take one item class each. The
    // reference is non-const, so a typed pointer has to be copied into a `shared_ptr<QObject>`
    // variable before the call.
    virtual bool QualifyItem(std::shared_ptr<QObject>& Item) = 0;
    virtual bool QualifyTopic(std::shared_ptr<TopicItem>& Item) = 0;
    virtual bool QualifyTreeChart(std::shared_ptr<TreechartItem>& Item) = 0;
    virtual bool QualifyChart(std::shared_ptr<ChartItem>& Item) = 0;
    virtual bool QualifyTable(std::shared_ptr<TableItem>& Item) = 0;
    virtual std::shared_ptr<ValueItem> Item(const QString& Key) = 0;
    virtual std::shared_ptr<ValueItem> ItemByIndex(qint32 Index) = 0;
    virtual qint32 Count() = 0;
    virtual void SaveAllSettings() = 0;
    virtual void Save(std::shared_ptr<ValueItem>& oPlanSettingItem) = 0;
    virtual bool Exists(const QString& Key) = 0;
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    virtual std::shared_ptr<ValueItem> Add(const QString& Key, const QVariant& Value) = 0;
    virtual void Remove(const QVariant& Key) = 0;
    virtual void RemoveAllData() = 0;
    virtual QVariant NewEnum() = 0;
    virtual bool UseAutoContentUpdate() const = 0;
    virtual void setUseAutoContentUpdate(bool value) = 0;
    // Returns a value item, so the caller can go on with the result without a second lookup.
    virtual std::shared_ptr<ValueItem> ChangeName(const QString& OldKey, const QString& NewKey) = 0;
};

} // namespace WXN8_PlanData
