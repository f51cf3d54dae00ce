#pragma once

#include "WXN8_PlanData/interfaces/IcolReminders.h"
#include "WXN8_PlanData/items/ReminderItem.h"
#include "WXN8_PlanData/store/XMLEntryCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

/**
 * Plan reminders over the `reminders` section. One ReminderItem serves every lookup: each answer is that same
 * object, filled from the element asked for, and a new element is written from its state at that moment.
 */
class XMLReminders : public IcolReminders,
                     public XMLEntryCollection<ReminderItem>,
                     public std::enable_shared_from_this<XMLReminders>
{
public:
    XMLReminders();
    ~XMLReminders() override;

    /** Binds to the `reminders` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<ReminderItem> Add(const QVariant& Key) override;
    std::shared_ptr<ReminderItem> Item(const QVariant& vntIndexKey) override;
    std::shared_ptr<ReminderItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<ReminderItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Save(const std::shared_ptr<ReminderItem>& Item) override;
    void Remove(const QVariant& Key) override;
    /** Removes from the last entry to the first; raises 91 at an entry that cannot be loaded. */
    void RemoveAllData() override;
    QVariant NewEnum() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    /** Adds and saves each `reminderitem` child that has an id; other children are skipped. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;

    std::shared_ptr<IcolReminders> Myself();
};

} // namespace WXN8_PlanData
