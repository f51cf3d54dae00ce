#pragma once

namespace WXN8_PlanActivities {

/** How a reminder moves on after it fell due. */
enum EnumRepeatPattern : int {
    Repeat_None = 0,
    Repeat_Daily = 1,
    Repeat_Weekly = 2,
    Repeat_Monthly = 3,
};

} // namespace WXN8_PlanActivities
