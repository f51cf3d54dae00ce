/*
 * Declares the collection that serves one container of plan strings and is told by `Init` which
 * container and node type that is. It joins the plan's interface for such containers with the
 * shared item handling of `XMLItemCollection`.
 */
#pragma once

#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/store/XMLItemCollection.h"

#include "platform/xml/XmlNode.h"

#include <memory>

namespace WXN8_PlanData {

/** One page container of plan strings (`coverpage`, `legalpage`, `tableofcontents`, `appendix`, `otherelements`). */
class IXMLObjectLoad;

// One item at a time is current and has its child signals connected. A caller that keeps an older
// item should fetch or save it again before having it read or write its children.
class XMLOtherPlanElements : public IcolOtherPlanElements, public XMLItemCollection
{
public:
    XMLOtherPlanElements();
    ~XMLOtherPlanElements() override;
    /** Binds to the container element (appended to the root when missing) for node type `NodeType`. */
    void Init(IData* oData,
              const platform::xml::XmlNode& oXMLDocumentElement,
              qint32 PlanType,
              NodeTypeEnum NodeType,
              const QString& ContainerName,
              const QString& ItemElementName);
    NodeTypeEnum nodeType() const { return m_nodeType; }

    // Both lookups change the current item and set its type from the section name; null comes back
    // when no plan string is found.
    std::shared_ptr<PlanStringItem> Item(const QVariant& Key) override;
    std::shared_ptr<PlanStringItem> ItemByIndex(qint32 Index) override;
    qint32 Count() override;
    bool Exists(const QString& Key) override;
    QString Serialize(qint32 SerializeOptions, qint16 Level, const QString& RootTagName) override;
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<PlanStringItem>
    Add(const QVariant& Key, const QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships) override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override;
    QVariant NewEnum() override;
    std::shared_ptr<SyncItem> Sync() override;
    // Stores under the item's own id; a null item raises an error.
    void Save(std::shared_ptr<PlanStringItem>& Item) override;
    QString GetUniqueTitle(const QString& ProposedTitle, const QString& ID) override;

    IcolOtherPlanElements* Myself() { return this; }

private:
    std::shared_ptr<IXMLObjectLoad> newItem();
    std::shared_ptr<PlanStringItem> setCurrent(const std::shared_ptr<IXMLObjectLoad>& item);
    /** The kind of the container wins over the element's own `type`. */
    std::shared_ptr<PlanStringItem> typed(const std::shared_ptr<IXMLObjectLoad>& item);

    NodeTypeEnum m_nodeType = nodeOther;
    // Shared with callers, so the object can outlive its time as current item. Change it through
    // `setCurrent`, which keeps the connections in step.
    std::shared_ptr<PlanStringItem> m_currItem;
};

} // namespace WXN8_PlanData
