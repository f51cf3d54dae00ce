/*
 * Declares a collection with the full IcolCollaborate interface but no storage for items; its one
 * piece of state is a flag that Execute sets.
 */
#pragma once

#include "WXN8_PlanData/interfaces/IcolCollaborate.h"

namespace WXN8_PlanData {

/** The collaboration collection: every member answers nothing; the plan store hands out none. */
class XMLCollaborate : public IcolCollaborate
{
public:
    std::shared_ptr<CollaborateItem> Add(const QVariant& Key) override;
    std::shared_ptr<CollaborateItem> Item(const QVariant& vntIndexKey) override;
    std::shared_ptr<CollaborateItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<CollaborateItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Save(const std::shared_ptr<CollaborateItem>& Item) override;
    void Remove(const QVariant& Key) override;
    QVariant NewEnum() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;

    // Not marked as an override, unlike the members above, so a caller needs the concrete class to
    // reach it.
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    IcolCollaborate* Myself() { return this; }

private:
    // True until Execute is called with "UseInitNewItem" and another value.
    bool m_useNewItem = true;
};

} // namespace WXN8_PlanData
