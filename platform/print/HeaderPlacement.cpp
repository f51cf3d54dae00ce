#include "platform/print/HeaderPlacement.h"

#include "platform/print/FlowRecord.h"

#include <algorithm>

namespace platform::print {

namespace {

/** A border line stands 40 twips beyond its header or footer and is 10 wide. */
constexpr qint32 kBorderLine = 50;

/** The distance of a line's outer side from its edge: centred between the printable edge and the text. */
qint32 insideMargin(qint32 margin, qint32 height)
{
    const qint32 room = margin - HeaderPlacement::kUnprintableEdge;
    if (room >= height)
        return HeaderPlacement::kUnprintableEdge + (room - height) / 2;
    return std::max(0, margin - height);
}

} // namespace

HeaderPlacement HeaderPlacement::of(const FlowSection& page, qint32 headerHeight, qint32 footerHeight)
{
    if (page.marginHeader > 0)
        return {page.marginHeader, page.height - page.marginHeader};
    const qint32 header = headerHeight + ((page.pageBorder & 2) ? kBorderLine : 0);
    const qint32 footer = footerHeight + ((page.pageBorder & 1) ? kBorderLine : 0);
    return {insideMargin(page.marginTop, header), page.height - insideMargin(page.marginBottom, footer)};
}

} // namespace platform::print
