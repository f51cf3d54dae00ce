#pragma once

#include "WXN8_PlanData/plan/PlanData.h"

#include <memory>

namespace Wxn8_Port {

/** A plan the port works on: owned by the port, or borrowed from its host (see borrowed()). */
using PlanRef = std::shared_ptr<WXN8_PlanData::PlanData>;

/** A plan someone else owns, held without owning it. */
inline PlanRef borrowed(WXN8_PlanData::PlanData* plan)
{
    return PlanRef(plan, [](WXN8_PlanData::PlanData*) {});
}

/** True when the plan has a store (it was opened or given a document). */
inline bool hasData(const PlanRef& plan)
{
    return plan && plan->Data() != nullptr;
}

} // namespace Wxn8_Port
