#pragma once

#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/items/TaskStatusItem.h"
#include "WXN8_PlanData/store/XMLEntryCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

/** Task statuses over the `tasks` section; every lookup hands out a new TaskStatusItem. */
class XMLStatuses : public IcolTaskStatuses,
                    public XMLEntryCollection<TaskStatusItem>,
                    public std::enable_shared_from_this<XMLStatuses>
{
public:
    XMLStatuses();
    ~XMLStatuses() override;

    /** Binds to the `tasks` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    /** The status with that id (loaded, or appended when new), its status set to Status and saved. */
    std::shared_ptr<TaskStatusItem> Add(const QVariant& ID, TaskStatusEnum Status) override;
    std::shared_ptr<TaskStatusItem> Item(const QVariant& vntIndexKey) override;
    std::shared_ptr<TaskStatusItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TaskStatusItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Save(const std::shared_ptr<TaskStatusItem>& Item) override;
    void Remove(const QVariant& Key) override;
    /** Removes from the last entry to the first; raises 91 at an entry that cannot be loaded. */
    void RemoveAllData() override;
    QVariant NewEnum() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    /** Adds and saves each `taskitem` child that has an id; other children are skipped. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    /** The statuses keyed by id, in document order; raises 457 for a repeated id, 6 past 32767 entries. */
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>
    GetAllTaskStatuses(const QString& SelectionCriteria) override;
    QVariant SaveTaskStatuses(QVariant& RHS) override;

    std::shared_ptr<IcolTaskStatuses> Myself();
};

} // namespace WXN8_PlanData
