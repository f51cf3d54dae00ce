/*
 * Applies borders to the selection's edges and guards cell writes against protection. Code that
 * writes to the book directly, as applyBorder does, has to call the check itself first.
 */
#include "platform/sheet/grid/GridFormat.h"

#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

namespace platform::sheet::grid {

void checkUnlocked(const View& view, const std::vector<Area>& areas)
{
    if (!view.EnableProtection())
        return;
    const FormatChange formats = view.book().readFormat(view.CurrentSheet(), areas);
    // An unset Locked means the cells disagree, so at least one is locked and the whole change is
    // refused.
    if (!formats.isSet(FormatChange::Locked) || formats.values().locked)
        throw SheetError(SheetError::Kind::LockedCell, gridText(QStringLiteral("locked")));
}

void applyBorder(View& view, int side, BorderStyle style, quint32 color)
{
    if (side < BorderTop || side > BorderRight)
        throw SheetError(SheetError::Kind::BadArgument, u"Bad border side " + QString::number(side));
    std::vector<Area> edges;
    for (int i = 0; i < view.SelectionCount(); ++i) {
        const Area a = view.selectionArea(i);
        // For rows 2 to 5 and columns 2 to 4, the top edge is row 2 across columns 2 to 4, and the
        // right edge is column 4 down rows 2 to 5.
        switch (side) {
        case BorderTop:
            edges.push_back(Area::range(a.row1, a.col1, a.row1, a.col2));
            break;
        case BorderBottom:
            edges.push_back(Area::range(a.row2, a.col1, a.row2, a.col2));
            break;
        case BorderLeft:
            edges.push_back(Area::range(a.row1, a.col1, a.row2, a.col1));
            break;
        default:
            edges.push_back(Area::range(a.row1, a.col2, a.row2, a.col2));
            break;
        }
    }
    // Only the edge cells are written, so locked cells inside an area don't matter.
    checkUnlocked(view, edges);
    FormatChange change;
    change.setBorder(side, style, color);
    view.book().applyFormat(view.CurrentSheet(), edges, change);
}

} // namespace platform::sheet::grid
