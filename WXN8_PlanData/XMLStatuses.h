/*
 * Declares the task status collection, which joins IcolTaskStatuses to the section handling of
 * XMLSectionCollection. Init comes first, as it binds the section that the other calls read and
 * change.
 */
#pragma once

#include "WXN8_PlanData/IcolTaskStatuses.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

/** Task statuses over the `tasks` section. */
class XMLStatuses : public IcolTaskStatuses, public XMLSectionCollection
{
public:
    /** Binds to the `tasks` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    // Creates and stores the status in one step, and raises ObjectVariableNotSet when no item
    // could be made.
    std::shared_ptr<TaskStatusItem> Add(const QVariant& ID, TaskStatusEnum Status) override;
    std::shared_ptr<TaskStatusItem> Item(const QVariant& vntIndexKey) override;
    std::shared_ptr<TaskStatusItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TaskStatusItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Save(const std::shared_ptr<TaskStatusItem>& Item) override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    QVariant NewEnum() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    // The criteria are ignored: the result holds the statuses under their ids, and more than 32767
    // of them raise Overflow.
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<TaskStatusItem>>>
    GetAllTaskStatuses(const QString& SelectionCriteria) override;
    QVariant SaveTaskStatuses(QVariant& RHS) override;
};

} // namespace WXN8_PlanData
