#pragma once

#include "common/plan/ConditionParser.h"

#include <memory>

namespace WXN8_PlanData {

class PlanData;

/** The settings of an open plan as template conditions read them; a null plan raises 91 on the first lookup. */
std::shared_ptr<const common::ConditionSettings> conditionSettings(std::shared_ptr<PlanData> plan);

} // namespace WXN8_PlanData
