/*
 * Gives access to the `tables` section of the XML plan. Init binds it to the `tableitem` entries,
 * after which counting, removal and title checks run through m_items. Lookups and Add answer null,
 * so callers must test the result before using it.
 */
#include "WXN8_PlanData/XMLTables.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

void XMLTables::Init(IData* oData, const platform::xml::XmlNode& oXMLDocumentElement, qint32 PlanType)
{
    bindSection(oData, oXMLDocumentElement, PlanType, u"//tables"_s, u"tables"_s, u"tableitem"_s);
}

std::shared_ptr<TableItem> XMLTables::Add(const QVariant& /*Key*/,
                                          const QVariant& /*ParentKey*/,
                                          const QVariant& /*Order*/,
                                          bool /*RemoveRelationships*/)
{
    return nullptr;
}

std::shared_ptr<TableItem> XMLTables::Item(const QVariant& /*Key*/)
{
    return nullptr;
}

std::shared_ptr<TableItem> XMLTables::ItemByIndex(qint32 /*Index*/)
{
    return nullptr;
}

std::shared_ptr<TableItem> XMLTables::ItemByPropertyValue(const QString& /*prop*/, const QString& /*propvalue*/)
{
    return nullptr;
}

qint32 XMLTables::Count()
{
    // Reflects the entries in the bound section, so it can be above 0 although ItemByIndex answers
    // null.
    return m_items.Count();
}

void XMLTables::Remove(const QVariant& Key)
{
    markDirty();
    m_items.RemoveItem(Key);
}

void XMLTables::RemoveAllData()
{
    // Empties the section as a whole, because ItemByIndex supplies no ids to remove entries by.
    markDirty();
    removeAllChildren();
}

QString XMLTables::Serialize(qint32 /*SerializeOptions*/, qint16 Level)
{
    // Depends on the section name and level alone, not on the options or the entries.
    return emptySectionText(m_sectionName, Level);
}

DeserXMLStatus XMLTables::Deserialize(const QVariant& /*SerialData*/)
{
    return dxmlFailed;
}

QVariant XMLTables::NewEnum()
{
    return QVariant();
}

void XMLTables::Save(std::shared_ptr<TableItem>& /*Item*/) {}

QString XMLTables::GetUniqueTitle(const QString& ProposedTitle, const QString& ID)
{
    return m_items.GetUniqueTitle(ProposedTitle, ID);
}

} // namespace WXN8_PlanData
