/*
 * Breaks text into lines on the page and, when the flow is recorded, passes the same text on
 * unbroken. flowText splits at line ends, flowPiece wraps each piece, and startLine, placeRun and
 * finishLine open a line, gather its runs and put them on the page. Runs wait in m_lineRuns until
 * the line is finished, because alignment needs the whole width. Handlers can run while a line
 * starts or a page turns, so takeLineState and restoreLineState set the line in progress aside and
 * bring it back.
 */
#include "platform/print/PrintControl.h"

#include "platform/print/TextMetrics.h"

#include <utility>

namespace platform::print {

namespace {

// Only these two let a line break; a no-break space holds its words together.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype skipBlanks(const QString& text, qsizetype from)
{
    while (from < text.size() && isBlank(text.at(from)))
        ++from;
    return from;
}

} // namespace

// Ends the paragraph even for empty text, which gives a blank line. addText leaves its line open,
// so the next call continues on it.
void PrintControl::addParagraph(const QString& text)
{
    ensureDocument();
    flowText(text, true);
    endParagraph(true);
}

void PrintControl::addText(const QString& text)
{
    ensureDocument();
    flowText(text, false);
}

// Goes to the flow alone; nothing is placed on the page.
void PrintControl::addRtf(const QString& rtf)
{
    ensureDocument();
    if (recordsFlow())
        m_flow.addRtf(rtf);
}

void PrintControl::addBookmark(const QString& name)
{
    ensureDocument();
    if (recordsFlow())
        m_flow.addBookmark(name);
}

void PrintControl::addContentsLine(qint32 indent,
                                   qint32 numberWidth,
                                   qint32 width,
                                   const QString& number,
                                   const QString& title,
                                   const QString& bookmark,
                                   const QString& page)
{
    ensureDocument();
    if (!recordsFlow())
        return;
    const FlowSection section = m_flow.segments().isEmpty() ? currentSection() : m_flow.segments().last().section;
    FlowContentsLine line;
    const qint32 textLeft = m_marginLeft + m_indentLeft - section.marginLeft;
    // Both edges count from the text's left edge: with that at 0, an indent of 200 and a width of
    // 9000 give 200 and 9000, not 9200.
    line.left = textLeft + indent;
    line.numberWidth = numberWidth;
    line.right = textLeft + width;
    line.number = number;
    line.title = title;
    line.bookmark = bookmark;
    line.page = page;
    line.font = m_font->spec();
    line.color = m_textColor;
    m_flow.addContentsLine(line);
}

// Places the waiting runs without moving m_y, so the next line starts at the same height.
void PrintControl::textLineReset()
{
    finishLine(false, false);
}

qint32 PrintControl::lineLeft() const
{
    return m_marginLeft + m_indentLeft + (m_firstLine ? m_indentFirst : 0);
}

qint32 PrintControl::lineRight() const
{
    return pageWidth() - m_marginRight - m_indentRight;
}

qint32 PrintControl::bodyBottom() const
{
    return pageHeight() - m_marginBottom;
}

FlowParagraph PrintControl::flowFormat() const
{
    FlowParagraph format;
    const FlowSection section = m_flow.segments().isEmpty() ? currentSection() : m_flow.segments().last().section;
    // Brings any code into 0 to 2, negative ones too: 4 becomes 1 and -1 becomes 2.
    format.align = ((m_textAlign % 3) + 3) % 3;
    format.leftIndent = m_marginLeft + m_indentLeft - section.marginLeft;
    format.rightIndent = m_marginRight + m_indentRight - section.marginRight;
    format.firstIndent = m_indentFirst;
    format.spaceBefore = m_spaceBefore;
    format.spaceAfter = m_spaceAfter;
    format.lineSpacing = m_lineSpacing;
    // flowPiece records a run before startLine opens the paragraph, so a paragraph about to be
    // kept must be recognized by m_keepNext.
    format.keepWithNext = m_inKeptParagraph || (!m_paragraphOpen && m_keepNext > 0);
    return format;
}

FlowRun PrintControl::flowRun(const QString& text) const
{
    return FlowRun{text, m_font->spec(), m_textColor};
}

// A carriage return, alone or with a line feed, ends the paragraph; a line feed alone only breaks
// the line. addParagraph("a\r") therefore gives "a" and then a blank line.
void PrintControl::flowText(const QString& text, bool paragraph)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            flowPiece(text.mid(start, i - start), paragraph);
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endParagraph(paragraph);
            start = i + 1;
        } else if (c == u'\n') {
            flowPiece(text.mid(start, i - start), paragraph);
            if (!m_lineOpen)
                startLine();
            if (recordsFlow())
                m_flow.addRun(flowRun(QStringLiteral("\n")), flowFormat());
            finishLine(true, paragraph);
            start = i + 1;
        }
    }
    flowPiece(text.mid(start), paragraph);
}

void PrintControl::flowPiece(const QString& piece, bool paragraph)
{
    if (piece.isEmpty())
        return;
    if (recordsFlow())
        m_flow.addRun(flowRun(piece), flowFormat());
    QString rest = piece;
    while (!rest.isEmpty()) {
        if (!m_lineOpen)
            startLine();
        // Fetched after startLine, whose lineStarted handler may have changed the font.
        const TextMetrics& metrics = TextMetrics::of(m_font->spec());
        m_lineHeight = qMax(m_lineHeight, metrics.lineHeight());
        const double available = m_lineRight - m_x;
        const double whole = metrics.width(rest);
        if (whole <= available) {
            placeRun(rest, qint32(whole + 0.5));
            break;
        }
        // The last word end where the start still fits.
        qsizetype cut = -1;
        // Tries each blank that follows a word. If "one two" fits but "one two three" does not,
        // cut ends at 7 and the next line starts with "three".
        for (qsizetype i = 1; i < rest.size(); ++i) {
            if (isBlank(rest.at(i)) && !isBlank(rest.at(i - 1))) {
                if (metrics.width(rest.left(i)) > available)
                    break;
                cut = i;
            }
        }
        if (cut < 0) {
            // A line already in use is finished and the word tried again on a fresh one.
            if (m_lineHasText || m_x > m_lineLeft) {
                finishLine(true, paragraph);
                rest = rest.mid(skipBlanks(rest, 0));
                continue;
            }
            // A word wider than the whole line is cut between characters.
            cut = metrics.fittingLength(rest, available, true);
        }
        const QString part = rest.left(cut);
        placeRun(part, qint32(metrics.width(part) + 0.5));
        rest = rest.mid(skipBlanks(rest, cut));
        if (!rest.isEmpty())
            finishLine(true, paragraph);
    }
}

// The order matters: the space before counts in the page test, and a kept paragraph starts only
// after a page turn. m_x is set again after the event because a handler may move the margins,
// unless an x was set explicitly.
void PrintControl::startLine()
{
    const TextMetrics& metrics = TextMetrics::of(m_font->spec());
    const bool paragraphStarts = !m_paragraphOpen;
    if (!m_paragraphOpen) {
        m_paragraphOpen = true;
        m_firstLine = true;
        m_y += m_spaceBefore;
    }
    // At the top of the page a line is placed even if it does not fit, as another page would have
    // no more room.
    if (!inEvent() && m_y + metrics.lineHeight() > bodyBottom() && m_y > m_marginTop)
        turnPage(false);
    if (paragraphStarts && m_keepNext > 0 && !inEvent())
        startKeptParagraph();
    if (!m_xSet)
        m_x = lineLeft();
    if (!inEvent()) {
        EventScope scope(*this);
        emit lineStarted();
    }
    if (!m_xSet)
        m_x = lineLeft();
    m_xSet = false;
    m_lineOpen = true;
    m_lineTop = m_y;
    m_lineBaseline = m_y + metrics.ascent();
    m_lineHeight = metrics.lineHeight();
    m_lineLeft = lineLeft();
    m_lineRight = lineRight();
    m_lineAlign = ((m_textAlign % 3) + 3) % 3;
    m_lineHasText = false;
}

void PrintControl::placeRun(const QString& text, qint32 width)
{
    const FontSpec font = m_font->spec();
    if (!text.trimmed().isEmpty()) {
        const TextMetrics& metrics = TextMetrics::of(font);
        // Follows m_y if it moved since the line began: a top of 2000, a baseline of 2200 and m_y
        // at 2300 give 2500.
        const qint32 baseline = m_lineBaseline + (m_y - m_lineTop);
        PendingRun run;
        run.item.kind = PageItem::Text;
        run.item.x1 = m_x;
        run.item.x2 = m_x + width;
        run.item.baseline = baseline;
        run.item.y1 = baseline - metrics.ascent();
        run.item.y2 = baseline + metrics.descent();
        run.item.font = m_document.fontIndex(font);
        run.item.color = m_textColor;
        run.item.text = text;
        // Tags are copied now, since others may be open by the time the line is finished.
        run.tags = m_openTags;
        m_lineRuns << run;
        m_lineHasText = true;
        if (!inEvent())
            m_pageHasBody = true;
    }
    m_x += width;
}

void PrintControl::finishLine(bool advance, bool paragraph)
{
    if (!m_lineOpen)
        return;
    if (!m_lineRuns.isEmpty() && m_lineAlign != 0) {
        qint32 left = m_lineRuns.first().item.x1;
        qint32 right = m_lineRuns.first().item.x2;
        for (const PendingRun& run : std::as_const(m_lineRuns)) {
            left = qMin(left, run.item.x1);
            right = qMax(right, run.item.x2);
        }
        const qint32 width = right - left;
        // For a line from 1000 to 9000 with runs from 1000 to 5000, centering moves them by 2000
        // and right alignment by 4000.
        const qint32 target =
            m_lineAlign == 1 ? m_lineLeft + (m_lineRight - m_lineLeft - width) / 2 : m_lineRight - width;
        const qint32 offset = target - left;
        for (PendingRun& run : m_lineRuns) {
            run.item.x1 += offset;
            run.item.x2 += offset;
        }
    }
    const QList<PendingRun> runs = std::exchange(m_lineRuns, {});
    for (const PendingRun& run : runs)
        addItemToPage(run.item, run.tags);
    m_lineOpen = false;
    if (!runs.isEmpty() && !inEvent())
        countFollowing(1);
    if (advance) {
        // Line spacing is a percentage and applies to paragraphs only: a height of 240 at 150
        // gives 360. The step below never moves m_y back up.
        const qint32 height = m_lineHeight * (paragraph ? m_lineSpacing : 100) / 100;
        m_y = qMax(m_lineTop + height, m_y);
    }
    m_firstLine = false;
    m_xSet = false;
    m_x = lineLeft();
}

PrintControl::LineState PrintControl::takeLineState()
{
    LineState state;
    state.lineOpen = std::exchange(m_lineOpen, false);
    state.paragraphOpen = std::exchange(m_paragraphOpen, false);
    state.firstLine = std::exchange(m_firstLine, true);
    state.xSet = std::exchange(m_xSet, false);
    // The values from here to lineAlign need no reset, because startLine sets them before they are
    // used again.
    state.lineHasText = m_lineHasText;
    state.lineTop = m_lineTop;
    state.lineBaseline = m_lineBaseline;
    state.lineHeight = m_lineHeight;
    state.lineLeft = m_lineLeft;
    state.lineRight = m_lineRight;
    state.lineAlign = m_lineAlign;
    state.runs = std::exchange(m_lineRuns, {});
    return state;
}

void PrintControl::restoreLineState(LineState&& state)
{
    // Output a handler left on an open line is placed where it stands.
    finishLine(false, false);
    m_lineOpen = state.lineOpen;
    m_paragraphOpen = state.paragraphOpen;
    m_firstLine = state.firstLine;
    m_xSet = state.xSet;
    m_lineHasText = state.lineHasText;
    m_lineTop = state.lineTop;
    m_lineBaseline = state.lineBaseline;
    m_lineHeight = state.lineHeight;
    m_lineLeft = state.lineLeft;
    m_lineRight = state.lineRight;
    m_lineAlign = state.lineAlign;
    m_lineRuns = std::move(state.runs);
}

// With no line open it starts one, so an empty paragraph still takes a line's height and the space
// after it.
void PrintControl::endParagraph(bool paragraph)
{
    if (!m_lineOpen)
        startLine();
    finishLine(true, paragraph);
    m_y += m_spaceAfter;
    m_paragraphOpen = false;
    m_firstLine = true;
    m_x = lineLeft();
    m_xSet = false;
    if (recordsFlow()) {
        FlowParagraph format = flowFormat();
        // A blank line between a kept paragraph and what it is kept with stays with both.
        format.keepWithNext = format.keepWithNext || (m_kept && m_kept->paragraphEnded && !m_kept->followed);
        m_flow.endParagraph(FlowRun{QString(), m_font->spec(), m_textColor}, format);
    }
    // Comes after the flow is written, because flowFormat reads m_inKeptParagraph.
    if (m_inKeptParagraph && !inEvent())
        endKeptParagraph();
}

} // namespace platform::print
