/*
 * Lets template conditions read plan settings. Each lookup walks from the plan to its store, its
 * settings and the item, and caches nothing, so a later change of store or setting is seen.
 */
#include "WXN8_PlanData/plan/PlanConditions.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"

namespace WXN8_PlanData {

namespace {

class PlanConditions final : public common::ConditionSettings
{
public:
    explicit PlanConditions(std::shared_ptr<PlanData> plan) : m_plan(std::move(plan)) {}

    Setting setting(const QString& key) const override
    {
        if (!m_plan || !m_plan->Data())
            throw com::ComError(com::ComError::ObjectVariableNotSet);
        const auto settings = m_plan->Data()->PlanSettings();
        if (!settings)
            throw com::ComError(com::ComError::ObjectVariableNotSet);
        // An unknown key raises the same error as a missing plan or store; callers get no default
        // value.
        const auto item = settings->Item(key);
        if (!item)
            throw com::ComError(com::ComError::ObjectVariableNotSet);
        return {item->Value(), item->GetVarType()};
    }

private:
    // Shared ownership keeps the plan alive as long as the reader.
    std::shared_ptr<PlanData> m_plan;
};

} // namespace

std::shared_ptr<const common::ConditionSettings> conditionSettings(std::shared_ptr<PlanData> plan)
{
    return std::make_shared<PlanConditions>(std::move(plan));
}

} // namespace WXN8_PlanData
