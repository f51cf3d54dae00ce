/*
 * Carries the workbook's cells along when the plan's starting month or year has changed.
 * FollowStart reads the current start from the plan settings, puts earlier cells back if the
 * caller supplies them, moves the figures from the old start to the new one, writes the tables and
 * recalculates.
 */
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_Document/WorkbookTables.h"

#include "WXN8_AcctgTables/PlanTables.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace WXN8_Document {

WXN8_AcctgTables::StartMoved WorkbookWrapper::FollowStart(const WXN8_AcctgTables::PlanStart& from,
                                                          const QStringList& before)
{
    if (!m_planData || !m_planData->Data() || !m_master)
        return {};
    WXN8_AcctgTables::PlanStart now;
    try {
        const auto settings = m_planData->Data()->PlanSettings();
        now = {com::CInt(settings->Item(u"StartingMonth"_s)->Value()),
               com::CInt(settings->Item(u"StartingYear"_s)->Value())};
    } catch (const std::exception&) {
        return {};
    }
    // Cells in before must be put back even when the start is unchanged, so equal months alone do
    // not end the call.
    if (from.monthsTo(now) == 0 && before.isEmpty())
        return {};
    // Every table's cells as the workbook holds them, the figures moved there; the plan's tables take them at the
    // next save, as any edit.
    setIsDirty(true);
    WorkbookTables tables(*m_master);
    // The earlier cells go back first, so that the move works on them too.
    WXN8_AcctgTables::putBack(tables, before);
    WXN8_AcctgTables::StartMoved moved = WXN8_AcctgTables::moveWithStart(tables, from, now);
    tables.write();
    UpdatePlanSettingRanges();
    m_master->Recalc();
    // Setting the same item again makes its view show the rewritten cells.
    if (!m_item.isEmpty() && tableItem(m_item))
        setItem(m_item);
    return moved;
}

} // namespace WXN8_Document
