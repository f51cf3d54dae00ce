/*
 * Keeps a paragraph together with the lines meant to follow it when a page break falls between
 * them. The requested line count becomes a marker of where the paragraph begins among the page's
 * items, its tags and the recorded flow. Ending the paragraph arms the marker, and lines counted
 * afterwards use it up. If the page turns first, what lies from the marker on is cut from the old
 * page and put on the new one, with its tag entries renumbered.
 */
#include "platform/print/PrintControl.h"

#include <utility>

namespace platform::print {

void PrintControl::keepWithNext(qint32 lines)
{
    m_keepNext = qMax(1, lines);
}

void PrintControl::startKeptParagraph()
{
    const qint32 lines = std::exchange(m_keepNext, 0);
    m_inKeptParagraph = true;
    // A paragraph right under one still waiting for its lines goes over with it.
    if (m_kept && !m_kept->followed) {
        m_kept->paragraphEnded = false;
        m_kept->linesToCome = lines;
        return;
    }
    KeptBlock block;
    block.page = m_document.pageCount();
    block.item = page().items.size();
    block.tag = page().tags.size();
    block.top = m_y;
    // With no body above it, moving the paragraph would leave the old page without any.
    block.movable = m_pageHasBody;
    block.linesToCome = lines;
    if (m_recordFlow && !m_flow.segments().isEmpty()) {
        block.flowSegment = m_flow.segments().size() - 1;
        block.flowItem = m_flow.segments().last().items.size();
    }
    m_kept = block;
}

void PrintControl::endKeptParagraph()
{
    m_inKeptParagraph = false;
    if (m_kept)
        m_kept->paragraphEnded = true;
}

void PrintControl::countFollowing(qint32 lines)
{
    if (!m_kept || !m_kept->paragraphEnded)
        return;
    m_kept->followed = true;
    // After a request for 2 lines, counting 1 leaves 1 and the block stays; one more drops it.
    m_kept->linesToCome -= lines;
    if (m_kept->linesToCome <= 0)
        m_kept.reset();
}

void PrintControl::turnPage(bool explicitStart)
{
    // This must come before closePage, because the block is measured with the m_y, items and page
    // count of the page being left.
    std::optional<CarriedBlock> carried = takeKeptBlock(explicitStart);
    closePage();
    openPage(explicitStart);
    if (carried)
        putCarriedBlock(std::move(*carried));
}

std::optional<PrintControl::CarriedBlock> PrintControl::takeKeptBlock(bool explicitStart)
{
    const std::optional<KeptBlock> kept = std::exchange(m_kept, std::nullopt);
    // Whatever happens, the lines that follow now begin on a page of their own.
    if (!kept || !kept->movable || kept->page != m_document.pageCount())
        return std::nullopt;
    const qint32 height = m_y - kept->top;
    // Only a block of at most half the body height moves: with 12000 between margin and bottom,
    // 6000 goes over and 6001 stays.
    if (height <= 0 || height > (bodyBottom() - m_marginTop) / 2)
        return std::nullopt;
    Page& current = page();
    CarriedBlock block;
    block.top = kept->top;
    block.height = height;
    const size_t first = qMin(kept->item, current.items.size());
    block.items.assign(std::make_move_iterator(current.items.begin() + qsizetype(first)),
                       std::make_move_iterator(current.items.end()));
    current.items.erase(current.items.begin() + qsizetype(first), current.items.end());
    const qsizetype firstTag = qMin(kept->tag, current.tags.size());
    block.tags = current.tags.mid(firstTag);
    current.tags.remove(firstTag, current.tags.size() - firstTag);
    for (size_t id = 0; id < m_tags.size(); ++id) {
        auto entry = m_tags[id].entries.find(kept->page);
        if (entry == m_tags[id].entries.end() || *entry < firstTag)
            continue;
        // The index is kept relative to the first moved tag: 5 with firstTag 3 becomes 2, and
        // lands at 3 on a page that already holds one tag.
        block.tagAreas.append({qint32(id), *entry - firstTag});
        m_tags[id].entries.erase(entry);
    }
    // The RTF file starts its page before the kept paragraph too.
    if (explicitStart && m_recordFlow)
        block.flowItems = m_flow.takeItems(kept->flowSegment, kept->flowItem);
    return block;
}

void PrintControl::putCarriedBlock(CarriedBlock&& block)
{
    // Moving up gives a negative shift: from top 9000 to m_y 1440 it is -7560.
    const qint32 shift = m_y - block.top;
    Page& current = page();
    for (PageItem& item : block.items) {
        item.y1 += shift;
        item.y2 += shift;
        item.baseline += shift;
        current.items.push_back(std::move(item));
    }
    const qsizetype firstTag = current.tags.size();
    for (PageTag tag : std::as_const(block.tags)) {
        tag.area.translate(0, shift);
        current.tags << tag;
    }
    for (const auto& [id, index] : std::as_const(block.tagAreas))
        m_tags[size_t(id)].entries.insert(m_document.pageCount(), qint32(firstTag + index));
    if (!block.flowItems.isEmpty())
        m_flow.prependItems(block.flowItems);
    m_y += block.height;
    m_pageHasBody = true;
}

} // namespace platform::print
