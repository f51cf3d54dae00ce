/*
 * Declares the keyed collection through which callers reach a plan's relationship groups by id or
 * by position, and which ties each group to its element in the plan document.
 */
#pragma once

#include "WXN8_PlanData/interfaces/IParentChildCollection.h"

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

class IData;
class XMLParentChild;

/**
 * The plan's relationship groups: one per `relationships` child of `relationshipGroups`, or the one group
 * "main" made from a lone `relationships` element.
 */
class XMLParentChildCollection : public IParentChildCollection
{
public:
    XMLParentChildCollection();
    ~XMLParentChildCollection() override;

    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<IParentChild> Add(const QString& Key) override;
    std::shared_ptr<IParentChild> Item(const QVariant& Key) override;
    std::shared_ptr<IParentChild> ItemByIndex(qint32 Index) override;
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    QVariant NewEnum() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;

private:
    std::shared_ptr<XMLParentChild> addGroup(const platform::xml::XmlNode& element);

    // Not owned: it is handed on to each group, so it must outlive this collection and its groups.
    // `Add` and `Remove` accept null here and then skip marking it dirty.
    IData* m_store = nullptr;
    qint32 m_planType = 0;
    // Null when the plan has no `relationshipGroups` element; new groups cannot be added then.
    platform::xml::XmlNode m_groupsElement;
    com::KeyedCollection<std::shared_ptr<XMLParentChild>> m_groups;
};

} // namespace WXN8_PlanData
