#pragma once

#include "platform/sheet/Area.h"
#include "platform/sheet/CellFormat.h"

#include <vector>

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {

/** Refuses a change of locked cells while the view's protection is on, as the view's own writes do. */
void checkUnlocked(const View& view, const std::vector<Area>& areas);

/**
 * Gives one side of the view's selection a line: the matching edge of each area, so a top line does not repeat
 * on every row. Side indexes as BorderSide.
 */
void applyBorder(View& view, int side, BorderStyle style, quint32 color);

} // namespace platform::sheet::grid
