/*
 * Records printed output as a list of segments, one added at each page start, with the items of
 * each in the order they came. Runs gather in one open paragraph until flush files it in the
 * segment where it began. Adding any other kind of item flushes first, so that the paragraph
 * before it is recorded before it. Moving or keeping pages also flushes, then reorders or filters
 * the segments and renumbers them.
 */
#include "platform/print/FlowRecord.h"

#include <algorithm>
#include <utility>

namespace platform::print {

void FlowRecord::clear()
{
    m_segments.clear();
    m_open.reset();
}

// Makes a default segment when there is none, so items may come before the first startPage. The
// reference holds only until m_segments next changes.
FlowSegment& FlowRecord::current()
{
    if (m_segments.isEmpty())
        m_segments << FlowSegment();
    return m_segments.last();
}

void FlowRecord::startPage(qint32 page, bool explicitStart, const FlowSection& section)
{
    // A paragraph running over the page end stays in the segment where it began.
    if (explicitStart)
        flush();
    FlowSegment segment;
    segment.page = page;
    // Both start equal, but movePages and keepPages rewrite only page, so number keeps the value
    // given here.
    segment.number = page;
    segment.explicitStart = explicitStart;
    segment.section = section;
    m_segments << segment;
}

void FlowRecord::finishPage(qint32 page, const FlowSection& section)
{
    // Searches from the end, so the latest segment with this page is the one updated; if none has
    // it, nothing changes.
    for (qsizetype i = m_segments.size() - 1; i >= 0; --i) {
        if (m_segments.at(i).page == page) {
            // A copy, not a reference, because the section it is read from is overwritten two
            // lines below.
            const FlowSection start = m_segments.at(i).section;
            FlowSection& kept = m_segments[i].section;
            kept = section;
            // Margins and size are those the page began with.
            kept.width = start.width;
            kept.height = start.height;
            kept.marginLeft = start.marginLeft;
            kept.marginRight = start.marginRight;
            kept.marginTop = start.marginTop;
            kept.marginBottom = start.marginBottom;
            return;
        }
    }
}

void FlowRecord::addRun(const FlowRun& run, const FlowParagraph& format)
{
    // The first run fixes the paragraph's format; formats passed while it is open are ignored.
    // Runs already in the format are dropped, so only those added here count.
    if (!m_open) {
        m_open = format;
        m_open->runs.clear();
        m_openSegment = qint32(qMax<qsizetype>(0, m_segments.size() - 1));
    }
    // An empty run still opens the paragraph above, which lets endParagraph record a blank one.
    if (!run.text.isEmpty())
        m_open->runs << run;
}

void FlowRecord::endParagraph(const FlowRun& lastRun, const FlowParagraph& format)
{
    addRun(lastRun, format);
    flush();
}

void FlowRecord::flush()
{
    if (!m_open)
        return;
    FlowItem item;
    item.kind = FlowItem::Paragraph;
    item.paragraph = *m_open;
    m_open.reset();
    if (m_segments.isEmpty())
        m_segments << FlowSegment();
    // A paragraph begun in segment 0 goes there even if startPage has since added segment 1
    // without an explicit start.
    const qint32 index = qBound(0, m_openSegment, qint32(m_segments.size() - 1));
    m_segments[index].items << item;
}

void FlowRecord::addTable(const FlowTable& table)
{
    flush();
    FlowItem item;
    item.kind = FlowItem::Table;
    item.table = table;
    current().items << item;
}

void FlowRecord::addPicture(const FlowPicture& picture)
{
    flush();
    FlowItem item;
    item.kind = FlowItem::Picture;
    item.picture = picture;
    current().items << item;
}

void FlowRecord::addRtf(const QString& rtf)
{
    flush();
    FlowItem item;
    item.kind = FlowItem::Rtf;
    item.rtf = rtf;
    current().items << item;
}

void FlowRecord::addBookmark(const QString& name)
{
    flush();
    FlowItem item;
    item.kind = FlowItem::Bookmark;
    // A bookmark's name shares the rtf field; the item's kind tells which of the two it holds.
    item.rtf = name;
    current().items << item;
}

void FlowRecord::addContentsLine(const FlowContentsLine& line)
{
    flush();
    FlowItem item;
    item.kind = FlowItem::ContentsLine;
    item.contentsLine = line;
    current().items << item;
}

// Removes and returns the items from first to the segment's end. An unknown segment gives an empty
// list, and a first beyond the end takes nothing. A paragraph still open is not among them.
QList<FlowItem> FlowRecord::takeItems(qsizetype segment, qsizetype first)
{
    if (segment < 0 || segment >= m_segments.size())
        return {};
    QList<FlowItem>& items = m_segments[segment].items;
    first = qBound<qsizetype>(0, first, items.size());
    const QList<FlowItem> taken = items.mid(first);
    items.remove(first, items.size() - first);
    return taken;
}

void FlowRecord::prependItems(const QList<FlowItem>& items)
{
    QList<FlowItem>& last = current().items;
    last = items + last;
}

// The order lists present page numbers in their new sequence and must name every page. With {3, 1,
// 2}, page 3 comes first; pages 3 and 1 then start explicitly where 1 no longer follows its
// neighbour, while 2 still follows 1 and keeps its flag. Renumbering to 1, 2, 3 comes last because
// that check needs the old numbers.
void FlowRecord::movePages(const QList<qint32>& order)
{
    if (order.isEmpty())
        return;
    flush();
    std::stable_sort(m_segments.begin(), m_segments.end(), [&order](const FlowSegment& a, const FlowSegment& b) {
        return order.indexOf(a.page) < order.indexOf(b.page);
    });
    // A page that ran on from another starts a page of its own once that other no longer comes right before it.
    for (qsizetype i = 1; i < m_segments.size(); ++i) {
        if (m_segments.at(i - 1).page != m_segments.at(i).page - 1)
            m_segments[i].explicitStart = true;
    }
    for (FlowSegment& segment : m_segments)
        segment.page = qint32(order.indexOf(segment.page)) + 1;
}

// A negative last keeps everything from first on. Kept pages are renumbered from 1: keeping 3 to 5
// gives 1 to 3.
void FlowRecord::keepPages(qint32 first, qint32 last)
{
    flush();
    QList<FlowSegment> kept;
    for (const FlowSegment& segment : std::as_const(m_segments)) {
        if (segment.page >= first && (last < 0 || segment.page <= last)) {
            kept << segment;
            kept.last().page = segment.page - first + 1;
        }
    }
    // The first kept page has no page before it to run on from.
    if (!kept.isEmpty())
        kept.first().explicitStart = true;
    m_segments = kept;
}

} // namespace platform::print
