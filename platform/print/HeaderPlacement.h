#pragma once

#include <QtCore/QtGlobal>

namespace platform::print {

struct FlowSection;

/**
 * Where a page's header and footer lines stand, in twips from the page's top edge. A header distance of 0 places
 * them in the top and bottom margins, each with its border line, centred in the part of the margin that printers
 * can print (all but the outer quarter inch); a margin too narrow for that gets them against the text instead. A
 * distance above 0 puts the header's top and the footer's bottom that far from their edges.
 */
struct HeaderPlacement
{
    /** The outer strip of the paper that most printers cannot print. */
    static constexpr qint32 kUnprintableEdge = 360;

    qint32 headerTop = 0;
    qint32 footerBottom = 0;

    static HeaderPlacement of(const FlowSection& page, qint32 headerHeight, qint32 footerHeight);
};

} // namespace platform::print
