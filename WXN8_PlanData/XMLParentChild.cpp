/*
 * Wraps a relationships element whose parentchild items are held in m_items. There are two ways to
 * bind it: Init searches the document for the section, and InitGroup takes a group element the
 * caller already has. One of them must run before the ID, the count or the XML is used, since
 * these read the bound element directly. The flag for disabling relationship setting is kept in
 * the object and not in the XML.
 */
#include "WXN8_PlanData/XMLParentChild.h"

#include "platform/com/KeyedCollection.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLParentChild::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//relationships"_s, u"relationships"_s, u"parentchild"_s);
}

void XMLParentChild::InitGroup(IData* oData, const platform::xml::XmlNode& groupElement, qint32 PlanType)
{
    // No search is needed here, so bindSection is bypassed and the store, plan type and section
    // name are set by hand for the inherited helpers.
    m_store = oData;
    m_planType = PlanType;
    m_sectionName = u"relationships"_s;
    m_items.InitCollection2(groupElement, u"parentchild"_s, nullptr);
}

QString XMLParentChild::ID() const
{
    platform::xml::XmlNode group = m_items.XML();
    // A missing attribute reads as "unknown", but one that is present and empty reads as an empty
    // string. Reading does not add the attribute.
    return group.hasAttribute(u"id"_s) ? group.attribute(u"id"_s) : u"unknown"_s;
}

void XMLParentChild::setID(const QString& value)
{
    m_items.XML().setAttribute(u"id"_s, value);
}

bool XMLParentChild::DisableSetRelationship() const
{
    return m_disableSetRelationship;
}

void XMLParentChild::setDisableSetRelationship(bool value)
{
    // A plain switch, not a counter. The loaders of the other collections set it to true before
    // reading items and to false afterwards, so after nested loads the first one to finish turns
    // it off.
    m_disableSetRelationship = value;
}

std::shared_ptr<com::KeyedCollection<QVariantList>> XMLParentChild::GetRootOutline(const QString& /*SelectionCriteria*/)
{
    return std::make_shared<com::KeyedCollection<QVariantList>>();
}

void XMLParentChild::RemoveRelationship(const QVariant& /*Key*/, const QVariant& /*ParentKey*/) {}

void XMLParentChild::RemoveChildRelationships(const QVariant& /*ParentKey*/, bool /*IncludeDescendants*/) {}

void XMLParentChild::RemoveAllRelationships()
{
    // The dirty mark is set even if there were no relationships to remove.
    markDirty();
    removeAllChildren();
}

void XMLParentChild::SetRelationship(NodeTypeEnum /*NodeType*/,
                                     const QVariant& /*Key*/,
                                     QVariant& /*ParentKey*/,
                                     const QVariant& /*Order*/,
                                     bool /*RemoveRelationships*/)
{
}

void XMLParentChild::SetRelationship2(std::shared_ptr<QObject>& /*Item*/,
                                      const QVariant& /*ParentKey*/,
                                      const QVariant& /*Order*/,
                                      bool /*RemoveRelationships*/)
{
}

std::shared_ptr<AttachedItem> XMLParentChild::Item(const QVariant& /*ChildKey*/)
{
    return nullptr;
}

void XMLParentChild::SaveChildren(const QVariant& /*Key*/, std::shared_ptr<MyChildren>& /*Children*/) {}

std::shared_ptr<MyChildren> XMLParentChild::GetChildren(const QVariant& /*Key*/)
{
    return nullptr;
}

NodeTypeEnum XMLParentChild::GetNodeType(const QVariant& /*Key*/)
{
    return nodePlansetting;
}

void XMLParentChild::Refresh() {}

QString XMLParentChild::Serialize(qint32 /*SerializeOptions*/, qint16 /*Level*/)
{
    // Returns the section's XML as it stands, so the options and level have no influence on the
    // text or its indentation.
    return container().xml();
}

DeserXMLStatus XMLParentChild::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

qint32 XMLParentChild::Count()
{
    // Counts the items of whichever element was bound last, by Init or by InitGroup.
    return m_items.Count();
}

void XMLParentChild::SetFormatting(NodeTypeEnum /*NodeType*/, const QVariant& /*Key*/, QVariant& /*ParentKey*/) {}

} // namespace WXN8_PlanData
