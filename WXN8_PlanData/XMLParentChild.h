#pragma once

#include "WXN8_PlanData/IParentChild.h"
#include "WXN8_PlanData/IParentChild2.h"
#include "WXN8_PlanData/XMLSectionCollection.h"

#include "platform/xml/XmlNode.h"

namespace WXN8_PlanData {

/** One relationship group over its `relationships` element; rows come with the relationship row class. */
class XMLParentChild : public IParentChild, public IParentChild2, public XMLSectionCollection
{
public:
    /** Binds to the first `relationships` element, appending one to the root when the plan has none. */
    void Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType);
    /** Binds to one group element of `relationshipGroups`. */
    void InitGroup(IData* oData, const platform::xml::XmlNode& groupElement, qint32 PlanType);

    /** The group id: the element's `id` attribute, "unknown" when it has none. */
    QString ID() const override;
    void setID(const QString& value) override;

    bool DisableSetRelationship() const override;
    void setDisableSetRelationship(bool value) override;
    std::shared_ptr<com::KeyedCollection<QVariantList>> GetRootOutline(const QString& SelectionCriteria) override;
    void RemoveRelationship(const QVariant& Key, const QVariant& ParentKey) override;
    void RemoveChildRelationships(const QVariant& ParentKey, bool IncludeDescendants) override;
    void RemoveAllRelationships() override;
    void SetRelationship(NodeTypeEnum NodeType,
                         const QVariant& Key,
                         QVariant& ParentKey,
                         const QVariant& Order,
                         bool RemoveRelationships) override;
    void SetRelationship2(std::shared_ptr<QObject>& Item,
                          const QVariant& ParentKey,
                          const QVariant& Order,
                          bool RemoveRelationships) override;
    std::shared_ptr<AttachedItem> Item(const QVariant& ChildKey) override;
    void SaveChildren(const QVariant& Key, std::shared_ptr<MyChildren>& Children) override;
    std::shared_ptr<MyChildren> GetChildren(const QVariant& Key) override;
    NodeTypeEnum GetNodeType(const QVariant& Key) override;
    void Refresh() override;
    QString Serialize(qint32 SerializeOptions, qint16 Level) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    qint32 Count() override;
    void SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey) override;

private:
    bool m_disableSetRelationship = false;
};

} // namespace WXN8_PlanData
