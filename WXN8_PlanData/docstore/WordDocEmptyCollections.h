/*
 * Puts null objects behind five collection interfaces, so that code walking a plan's settings,
 * reminders, statuses, table sets or collaborators runs on without finding anything. None of the
 * classes holds a field, so no call can affect a later one and no order of calls matters. A loop
 * bounded by Count ends before its first step, while a lookup gives a null pointer that the caller
 * must test before use. Writes are dropped without an exception, and what was passed in cannot be
 * read back.
 */
#pragma once

#include "WXN8_PlanData/interfaces/IcolCollaborate.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolReminders.h"
#include "WXN8_PlanData/interfaces/IcolTableSets.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"

// The collections a plan kept in a word-processor document does not keep: every member succeeds at once and
// keeps nothing (nothing for an object, 0, False, an empty text, `dxmlFailed`).

namespace WXN8_PlanData {

// Each Qualify call takes its item by non-const reference, yet changes neither the pointer nor the
// item.
class WordDocPlanSettings : public IcolPlanSettings
{
public:
    bool QualifyItem(std::shared_ptr<QObject>&) override { return false; }
    bool QualifyTopic(std::shared_ptr<TopicItem>&) override { return false; }
    bool QualifyTreeChart(std::shared_ptr<TreechartItem>&) override { return false; }
    bool QualifyChart(std::shared_ptr<ChartItem>&) override { return false; }
    bool QualifyTable(std::shared_ptr<TableItem>&) override { return false; }
    // Every key and index misses, so a caller cannot tell an unknown name from a collection that
    // holds nothing.
    std::shared_ptr<ValueItem> Item(const QString&) override { return nullptr; }
    std::shared_ptr<ValueItem> ItemByIndex(qint32) override { return nullptr; }
    qint32 Count() override { return 0; }
    void SaveAllSettings() override {}
    void Save(std::shared_ptr<ValueItem>&) override {}
    bool Exists(const QString&) override { return false; }
    // Default arguments follow the static type of the call: through an IcolPlanSettings pointer
    // the defaults declared there apply, and these count only for calls on this class itself. Keep
    // the two alike.
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    DeserXMLStatus Deserialize(const QVariant&) override { return dxmlFailed; }
    // Null even for a new name, so the result cannot be used in a chained call; Exists for the
    // same name still answers false afterwards.
    std::shared_ptr<ValueItem> Add(const QString&, const QVariant&) override { return nullptr; }
    void Remove(const QVariant&) override {}
    void RemoveAllData() override {}
    QVariant NewEnum() override { return {}; }
    // Stays false after setUseAutoContentUpdate(true), because the setter below drops its value.
    bool UseAutoContentUpdate() const override { return false; }
    void setUseAutoContentUpdate(bool) override {}
    std::shared_ptr<ValueItem> ChangeName(const QString&, const QString&) override { return nullptr; }
};

class WordDocReminders : public IcolReminders
{
public:
    // Gives no new item to fill in, and Count stays 0 after it.
    std::shared_ptr<ReminderItem> Add(const QVariant& = QString()) override { return nullptr; }
    std::shared_ptr<ReminderItem> Item(const QVariant&) override { return nullptr; }
    std::shared_ptr<ReminderItem> ItemByIndex(qint32) override { return nullptr; }
    std::shared_ptr<ReminderItem> ItemByPropertyValue(const QString&, const QString&) override { return nullptr; }
    qint32 Count() override { return 0; }
    void Save(const std::shared_ptr<ReminderItem>&) override {}
    void Remove(const QVariant&) override {}
    void RemoveAllData() override {}
    // An invalid QVariant, not an enumerator over nothing, so callers must check it before
    // iterating.
    QVariant NewEnum() override { return {}; }
    // A null QString rather than an empty root element: a caller that parses the result as XML has
    // to allow for text without a root.
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    DeserXMLStatus Deserialize(const QVariant&) override { return dxmlFailed; }
};

class WordDocStatuses : public IcolTaskStatuses
{
public:
    std::shared_ptr<TaskStatusItem> Add(const QVariant&, TaskStatusEnum = TaskStatus_Incomplete) override
    {
        return nullptr;
    }
    std::shared_ptr<TaskStatusItem> Item(const QVariant&) override { return nullptr; }
    std::shared_ptr<TaskStatusItem> ItemByIndex(qint32) override { return nullptr; }
    std::shared_ptr<TaskStatusItem> ItemByPropertyValue(const QString&, const QString&) override { return nullptr; }
    qint32 Count() override { return 0; }
    void Save(const std::shared_ptr<TaskStatusItem>&) override {}
    void Remove(const QVariant&) override {}
    void RemoveAllData() override {}
    QVariant NewEnum() override { return {}; }
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    DeserXMLStatus Deserialize(const QVariant&) override { return dxmlFailed; }
    // Null rather than an empty collection, so even asking the result for its count needs a null
    // test first.
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>
    GetAllTaskStatuses(const QString& = QString()) override
    {
        return nullptr;
    }
    // The variant comes in by non-const reference but is left as it was; the result is an invalid
    // QVariant.
    QVariant SaveTaskStatuses(QVariant&) override { return {}; }
};

class WordDocTableSets : public IcolTableSets
{
public:
    std::shared_ptr<TableSetItem> Add(const QVariant& = QString(), const QVariant& = QString()) override
    {
        return nullptr;
    }
    std::shared_ptr<TableSetItem> Item(const QVariant&) override { return nullptr; }
    std::shared_ptr<TableSetItem> ItemByIndex(qint32) override { return nullptr; }
    std::shared_ptr<TableSetItem> ItemByPropertyValue(const QString&, const QString&) override { return nullptr; }
    qint32 Count() override { return 0; }
    void Remove(const QVariant&) override {}
    QVariant NewEnum() override { return {}; }
    // Stays null after setLink, which keeps no reference to the object it is given.
    std::shared_ptr<LinkObject> Link() override { return nullptr; }
    void setLink(const std::shared_ptr<LinkObject>&) override {}
    void Save(std::shared_ptr<TableSetItem>&) override {}
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    DeserXMLStatus Deserialize(const QVariant&) override { return dxmlFailed; }
};

class WordDocCollaborate : public IcolCollaborate
{
public:
    std::shared_ptr<CollaborateItem> Add(const QVariant&) override { return nullptr; }
    std::shared_ptr<CollaborateItem> Item(const QVariant&) override { return nullptr; }
    std::shared_ptr<CollaborateItem> ItemByIndex(qint32) override { return nullptr; }
    std::shared_ptr<CollaborateItem> ItemByPropertyValue(const QString&, const QString&) override { return nullptr; }
    qint32 Count() override { return 0; }
    void Save(const std::shared_ptr<CollaborateItem>&) override {}
    void Remove(const QVariant&) override {}
    QVariant NewEnum() override { return {}; }
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    // The same answer for well-formed and malformed input, since the argument is never looked at.
    DeserXMLStatus Deserialize(const QVariant&) override { return dxmlFailed; }
};

} // namespace WXN8_PlanData
