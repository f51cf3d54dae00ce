#pragma once

#include "WXN8_PlanData/IcolReminders.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

/** Plan reminders over the `reminders` section. */
class XMLReminders : public IcolReminders, public XMLSectionCollection
{
public:
    /** Binds to the `reminders` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<ReminderItem> Add(const QVariant& Key) override;
    std::shared_ptr<ReminderItem> Item(const QVariant& vntIndexKey) override;
    std::shared_ptr<ReminderItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<ReminderItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Save(const std::shared_ptr<ReminderItem>& Item) override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    QVariant NewEnum() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
};

} // namespace WXN8_PlanData
