/*
 * Passes the four edges of the selection area that selectionArea returns to callers through
 * reference parameters.
 */
#include "platform/sheet/View.h"

namespace platform::sheet {

void View::GetSelectionBounds(int index, int& row1, int& col1, int& row2, int& col2) const
{
    const Area area = selectionArea(index);
    row1 = area.row1;
    col1 = area.col1;
    row2 = area.row2;
    col2 = area.col2;
}

} // namespace platform::sheet
