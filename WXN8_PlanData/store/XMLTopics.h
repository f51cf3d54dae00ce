#pragma once

#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/store/XMLItemCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

class IXMLObjectLoad;

/** The plan's topics over the `topics` section; each lookup loads a fresh `TopicItem` from its element. */
class XMLTopics : public IcolTopics, public XMLItemCollection
{
public:
    XMLTopics();
    ~XMLTopics() override;
    /** Binds to the `topics` section, appending it to the root element when the plan lacks it. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);

    std::shared_ptr<TopicItem>
    Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships) override;
    std::shared_ptr<TopicItem> Item(const QVariant& Key) override;
    std::shared_ptr<TopicItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TopicItem> ItemByPropertyValue(const QString& prop, const QString& propvalue) override;
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    QVariant NewEnum() override;
    std::shared_ptr<LinkObject> Link() override;
    void setLink(const std::shared_ptr<LinkObject>& value) override;
    void Save(std::shared_ptr<TopicItem>& Item) override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    void Requery() override;
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID) override;

    IcolTopics* Myself() { return this; }

private:
    std::shared_ptr<IXMLObjectLoad> newItem();
    std::shared_ptr<TopicItem> setCurrent(const std::shared_ptr<IXMLObjectLoad>& item);

    std::shared_ptr<TopicItem> m_currItem;
};

} // namespace WXN8_PlanData
