/*
 * Declares the contract for recording a status per task, finding it by id, number or property
 * value, and turning the set into text and back. GetAllTaskStatuses hands out a keyed collection,
 * optionally with a selection text, and SaveTaskStatuses takes its input as a variant.
 */
#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace com {
template <class T> class KeyedCollection;
}

namespace WXN8_PlanData {

class TaskStatusItem;

/** Task statuses, keyed by task id. */
class IcolTaskStatuses
{
public:
    virtual ~IcolTaskStatuses() = default;

    // A task added without a status is incomplete.
    virtual std::shared_ptr<TaskStatusItem> Add(const QVariant& ID, TaskStatusEnum Status = TaskStatus_Incomplete) = 0;
    virtual std::shared_ptr<TaskStatusItem> Item(const QVariant& vntIndexKey) = 0;
    virtual std::shared_ptr<TaskStatusItem> ItemByIndex(qint32 Index) = 0;
    virtual std::shared_ptr<TaskStatusItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) = 0;
    virtual qint32 Count() = 0;
    virtual void Save(const std::shared_ptr<TaskStatusItem>& Item) = 0;
    virtual void Remove(const QVariant& Key) = 0;
    virtual void RemoveAllData() = 0;
    virtual QVariant NewEnum() = 0;
    virtual QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 1) = 0;
    virtual DeserXMLStatus Deserialize(const QVariant& SerialData) = 0;
    virtual std::shared_ptr<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>
    GetAllTaskStatuses(const QString& SelectionCriteria = QString()) = 0;
    // The non-const reference needs a variant variable; a temporary does not bind to it.
    virtual QVariant SaveTaskStatuses(QVariant& RHS) = 0;
};

} // namespace WXN8_PlanData
