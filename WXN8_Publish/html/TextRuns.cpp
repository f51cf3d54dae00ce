/*
 * Prints a paragraph's text on the print control and lays out centred or right-aligned text made
 * of several runs. Left-aligned runs go straight to the control, while the others collect in
 * m_runs until EndParagraph is called. A single queued run is left to the control's own alignment;
 * several are measured, broken at blanks and placed line by line with the control switched to
 * alignment 0. Measuring and printing change the control's font, so EndParagraph saves font and
 * alignment first and puts them back after the layout.
 */
#include "WXN8_Publish/html/TextRuns.h"

#include "platform/print/PrintControl.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::FontSpec;
using platform::print::PrintControl;
using platform::print::PrintFont;

namespace WXN8_Publish {

namespace {

enum class Alignment { Left, Centre, Right, None };

// The codes repeat in threes, so the remainder by 3 decides: 7 leaves 1, which is centre. A code
// outside 0 to 8 gives None, for which PrintTextRun drops the text.
Alignment alignmentOf(qint32 align)
{
    switch (align) {
    case 0:
    case 3:
    case 6:
        return Alignment::Left;
    case 1:
    case 4:
    case 7:
        return Alignment::Centre;
    case 2:
    case 5:
    case 8:
        return Alignment::Right;
    default:
        return Alignment::None;
    }
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

void TextRuns::PrintTextRun(PrintControl& control, const QString& text)
{
    if (updateTextWrap)
        updateTextWrap();
    switch (alignmentOf(control.textAlign())) {
    case Alignment::Left:
        // The symbol face's bullet of word-processor lists prints as a real bullet.
        if (control.fontName() == u"Symbol"_s && text.contains(QChar(0x00B7))) {
            for (const QChar c : text) {
                if (c == QChar(0x00B7)) {
                    control.setFontName(u"Arial"_s);
                    control.addText(QString(QChar(0x2022)));
                    control.setFontName(u"Symbol"_s);
                } else {
                    control.addText(QString(c));
                }
            }
        } else {
            control.addText(text);
        }
        return;
    case Alignment::Centre:
    case Alignment::Right:
        if (!m_runs)
            m_runs.emplace();
        // Font and colour are stored with the text, because the control may have moved on to other
        // settings by the time the line is printed.
        m_runs->append({text, control.font()->spec(), control.textColor()});
        return;
    case Alignment::None:
        return;
    }
}

void TextRuns::EndParagraph(PrintControl& control, QString& pendingText, bool skipIfEmpty)
{
    const FontSpec savedFont = control.font()->spec();
    const qint32 savedAlign = control.textAlign();
    if (updateTextWrap)
        updateTextWrap();
    const Alignment alignment = alignmentOf(savedAlign);
    if (alignment == Alignment::Left) {
        // With skipIfEmpty, a text of blanks still counts as content here and is printed, whereas
        // the queued path below trims first and skips it.
        if (!(pendingText.isEmpty() && skipIfEmpty))
            control.addParagraph(pendingText);
        return;
    }
    if (!(pendingText.trimmed().isEmpty() && skipIfEmpty))
        PrintTextRun(control, pendingText);
    if (!m_runs) {
        control.setFont(*PrintFont::create(savedFont));
        return;
    }
    const QList<Run>& runs = *m_runs;
    // The second case is one run followed by the empty closing text queued just above: it prints
    // that run and then an empty paragraph.
    if (runs.size() == 1 || (runs.size() == 2 && pendingText.isEmpty() && runs.at(1).text.isEmpty())) {
        // The control aligns a single run itself.
        for (const Run& run : runs) {
            control.setFont(*PrintFont::create(run.font));
            control.setTextColor(run.color);
            control.addParagraph(run.text);
        }
        pendingText.clear();
    } else {
        layoutQueuedRuns(control, alignment == Alignment::Centre);
    }
    // Without the reset the next paragraph would print these runs again; the reference runs is
    // invalid from here on.
    m_runs.reset();
    control.setTextAlign(savedAlign);
    control.setFont(*PrintFont::create(savedFont));
}

// Fills lines greedily: runs first to i form the current line and lineWidth is their width so far.
// With 9000 available and runs of 5000 and 6000, the second is split to fit the remaining 4000,
// the line prints runs 0 to 1, and the rest of run 1 starts the next line under the same index.
// m_runs must hold a value.
void TextRuns::layoutQueuedRuns(PrintControl& control, bool centred)
{
    control.setTextAlign(0);
    const qint32 available =
        control.pageWidth() - (control.marginLeft() + control.marginRight() + control.indentLeft());
    const qsizetype count = m_runs->size();
    qsizetype i = 0;
    qsizetype first = 0;
    qint32 lineWidth = 0;
    bool firstLineDone = false;
    bool lineFull = false;
    while (i < count) {
        QString rest;
        const qint32 width = MeasureRun(control, m_runs->at(i).text, m_runs->at(i).font);
        if (lineWidth + width > available) {
            rest = SplitRunToFit(control, i, available, lineWidth);
            lineWidth += MeasureRun(control, m_runs->at(i).text, m_runs->at(i).font);
            lineFull = true;
        } else {
            lineWidth += width;
            lineFull = i == count - 1;
        }
        if (lineFull) {
            if (firstLineDone) {
                const qint32 before = control.spaceBefore();
                const qint32 after = control.spaceAfter();
                // Paragraph spacing is zeroed so that these line breaks inside one paragraph don't
                // add it.
                control.setSpaceBefore(0);
                control.setSpaceAfter(0);
                const qint32 top = control.currentY();
                control.addText(u"\r\n"_s);
                // A break that doesn't move down, as at the top of a new page, gets no extra
                // spacing. Otherwise a spacing above 100 adds a second break, and 150 takes half
                // of it back: from 1000 to 1240 to 1480, then back to 1360.
                if (control.lineSpacing() > 100 && control.currentY() > top) {
                    const qint32 second = control.currentY();
                    control.addText(u"\r\n"_s);
                    if (control.lineSpacing() == 150 && control.currentY() > second)
                        control.setCurrentY(control.currentY() - (control.currentY() - second) / 2);
                }
                control.setSpaceBefore(before);
                control.setSpaceAfter(after);
            } else {
                firstLineDone = true;
            }
            PrintAlignedLine(control, first, i, centred, available);
            lineWidth = 0;
        }
        if (rest.isEmpty()) {
            ++i;
            if (lineFull)
                first = i;
        } else {
            (*m_runs)[i].text = rest;
            if (lineFull)
                first = i;
        }
        lineFull = false;
    }
    control.addParagraph(QString());
}

// The blank at the break stays with the rest, so both parts joined give the original text: "one
// two three" with room for "one two" returns " three". When the line is already partly used and
// not even the first word fits, the queue entry becomes empty and the whole text is returned for
// the next line.
QString TextRuns::SplitRunToFit(PrintControl& control, qsizetype run, qint32 available, qint32 used)
{
    const QString text = m_runs->at(run).text;
    const FontSpec& font = m_runs->at(run).font;
    const QStringList words = text.split(u' ');
    QString candidate;
    QString fit;
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (w > 0)
            candidate += u' ';
        candidate += words.at(w);
        if (used + MeasureRun(control, candidate, font) > available) {
            // A word wider than a whole line goes on a line of its own, so the layout always moves on.
            if (used == 0 && fit.trimmed().isEmpty())
                fit = candidate;
            break;
        }
        fit = candidate;
    }
    const QString rest = text.right(text.size() - fit.size());
    (*m_runs)[run].text = fit;
    return rest;
}

void TextRuns::PrintAlignedLine(PrintControl& control, qsizetype first, qsizetype last, bool centred, qint32 available)
{
    qint32 total = 0;
    for (qsizetype r = first; r <= last; ++r) {
        const QString text = r == last ? withoutTrailingBlanks(m_runs->at(r).text) : m_runs->at(r).text;
        total += MeasureRun(control, text, m_runs->at(r).font);
    }
    // With a left margin of 1440, no indent, 9000 available and a total of 3000, x is 4440 centred
    // and 7440 right-aligned. A single word wider than the line makes the difference negative, so
    // it starts further left.
    const qint32 x = centred ? control.marginLeft() + (available - total) / 2 + control.indentLeft()
                             : control.marginLeft() + (available - total) + control.indentLeft();
    control.setCurrentX(x - 50);
    for (qsizetype r = first; r <= last; ++r) {
        control.setFont(*PrintFont::create(m_runs->at(r).font));
        control.setTextColor(m_runs->at(r).color);
        control.addText(r == last ? withoutTrailingBlanks(m_runs->at(r).text) : m_runs->at(r).text);
    }
}

qint32 TextRuns::MeasureRun(PrintControl& control, const QString& text, const FontSpec& font)
{
    control.setFont(*PrintFont::create(font));
    control.setMeasureText(text);
    return control.measuredWidth();
}

} // namespace WXN8_Publish
