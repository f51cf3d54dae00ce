/*
 * Gives the texts and ids of a plan's tables and loads changed texts back, through a plan pointer
 * it does not own. Without a store, tableText raises, while tableIds gives an empty list and
 * deserialize does nothing.
 */
#include "WXN8_AcctgTables/PlanDataTables.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"

namespace WXN8_AcctgTables {

QString PlanDataTables::tableText(const QString& id)
{
    if (!m_plan || !m_plan->Data() || !m_plan->Data()->Tables())
        com::raiseError(com::ComError::ObjectVariableNotSet);
    const std::shared_ptr<WXN8_PlanData::TableItem> item = m_plan->Data()->Tables()->Item(id);
    if (!item)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return item->Serialize(0, 1);
}

QStringList PlanDataTables::tableIds()
{
    QStringList ids;
    const auto tables = m_plan && m_plan->Data() ? m_plan->Data()->Tables() : nullptr;
    // Items are numbered from 1, so the loop includes Count itself. An index that gives no item is
    // passed over.
    for (qint32 i = 1; tables && i <= tables->Count(); ++i) {
        if (const auto item = tables->ItemByIndex(i))
            ids << item->ID();
    }
    return ids;
}

void PlanDataTables::deserialize(const QString& text)
{
    if (!m_plan || !m_plan->Data() || text.isEmpty())
        return;
    m_plan->Data()->Deserialize(QVariant(text));
}

} // namespace WXN8_AcctgTables
