/*
 * Scans HTML text once from front to back and turns it into text runs, paragraphs and format
 * settings on the print surface. RenderHTML hands each position to the tag, entity or text step,
 * and a tag step returns where to go on, or End to stop. Text collects in m_pending until a format
 * change prints it as a run or a block tag ends the paragraph; m_lineHasContent records that the
 * open line holds something besides m_pending. Fonts, spans and lists are stacks whose bottom
 * entry stays. Tags are matched by their first characters, so the order of the tests matters.
 */
#include "WXN8_Publish/html/HtmlRenderer.h"

#include "WXN8_Publish/engine/PrintJobState.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/TextWrapBlock.h"
#include "WXN8_Publish/html/HtmlFormatting.h"
#include "WXN8_Publish/html/HtmlTable.h"
#include "WXN8_Publish/html/TextRuns.h"

#include "platform/com/ComError.h"
#include "platform/print/PrintControl.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::PrintControl;

namespace WXN8_Publish {

namespace {

constexpr Qt::CaseSensitivity HtmlRendererNoCase = Qt::CaseInsensitive;

// Names are matched without regard to case and with their semicolon. A name that is not listed
// prints as written, because entityStep then takes only the "&" as text.
const std::pair<const char16_t*, char16_t> namedEntities[] = {
    {u"&nbsp;", u' '},
    {u"&amp;", u'&'},
    {u"&lt;", u'<'},
    {u"&gt;", u'>'},
    {u"&copy;", 0x00A9},
    {u"&reg;", 0x00AE},
    {u"&trade;", 0x2122},
    {u"&quot;", u'"'},
    {u"&apos;", u'\''},
};

} // namespace

HtmlRenderer::HtmlRenderer(PrintControl& control, PrintJobState& state, TextRuns& runs)
    : m_control(control), m_state(state), m_runs(runs)
{
    // The table printer works on this renderer's surface and job state. printRule and printImage
    // get no default here, so tagStep tests them before calling.
    printTable = [this](const QString& table, qint16& align) {
        HtmlTable::PrintHTMLTable(m_control, m_state, table, align);
    };
}

HtmlRenderer::~HtmlRenderer() = default;

// A prefix test at a position. A position past the end gives an empty view and so false, which
// lets callers look ahead without checking the length.
bool HtmlRenderer::at(qsizetype pos, QStringView text) const
{
    return QStringView(m_html).mid(pos).startsWith(text, HtmlRendererNoCase);
}

qsizetype HtmlRenderer::find(QStringView text, qsizetype from) const
{
    return from >= m_html.size() ? -1 : QStringView(m_html).indexOf(text, from, HtmlRendererNoCase);
}

// True for 0, 3, 6 and values outside 1 to 8; the centred and right-aligned values 1, 2, 4, 5, 7
// and 8 give false.
bool HtmlRenderer::leftAligned() const
{
    const qint32 align = m_control.textAlign();
    return align == 0 || align == 3 || align == 6 || align < 1 || align > 8;
}

void HtmlRenderer::RenderHTML(const QString& html, const PrintSettings& settings)
{
    m_html = html;
    // Only the address is kept, so the settings have to outlive the render.
    m_settings = &settings;
    m_paragraphStyle.reset();
    m_baseIndent = settings.IndentLeft.toInt();
    // endSteps sets this margin again, since a picture wrap moves the surface's left margin while
    // the text is printed.
    m_baseMargin = settings.MarginLeft.isValid() ? settings.MarginLeft.toInt() : m_control.marginLeft();
    m_listLevels = {ListLevel{}};
    // The bottom font entry is what the surface uses now, so closing the outermost FONT or heading
    // returns to it. The bottom span entry stays blank until the first SPAN fills it.
    m_fontStack = {FontState{m_control.fontName(), qint32(std::nearbyint(m_control.fontSize())), 0}};
    m_spanStack = {FontState{}};
    m_quoteDepth = 0;
    m_inListItem = false;
    m_state.InHTMLTable = false;
    m_tableAlign = 0;
    m_lineHasContent = false;
    m_pending.clear();
    m_control.setIndentLeft(m_baseIndent);
    m_control.setCurrentX(m_baseIndent + m_control.marginLeft());

    qsizetype pos = 0;
    while (pos != End && pos < m_html.size()) {
        // Tested before each step, so a cancel takes effect within one tag or character. Pending
        // text is dropped and endSteps does not run; only the paragraph style's saved format is
        // put back.
        if (m_state.CancelRequested) {
            m_paragraphStyle.reset();
            return;
        }
        const QChar c = m_html.at(pos);
        const qsizetype before = pos;
        try {
            if (c == u'<') {
                pos = tagStep(pos);
            } else if (c == u'&') {
                pos = entityStep(pos);
            } else {
                textStep(c);
                ++pos;
            }
        } catch (const com::ComError&) {
            // The step is skipped; the scan goes on after the character.
            pos = before + 1;
        }
        // Guarantees progress: a step that returns its own or an earlier position would otherwise
        // keep the loop running forever.
        if (pos != End && pos <= before)
            pos = before + 1;
    }
    endSteps();
}

// Drops spaces at the start of a line and turns a line break into one space: in "one\r\ntwo" the
// first character adds a space and the second finds it there, giving "one two". Tabs and other
// control characters are dropped.
void HtmlRenderer::textStep(QChar c)
{
    const bool lineStarted = !m_pending.isEmpty() || m_lineHasContent;
    if (c == u' ') {
        if (lineStarted)
            m_pending += c;
    } else if (c == u'\r' || c == u'\n') {
        if (lineStarted && !m_pending.endsWith(u' '))
            m_pending += u' ';
    } else if (c.unicode() > 32) {
        m_pending += c;
    }
}

// Adds the character straight to m_pending, past the rules of textStep, so a space written as an
// entity is kept even at the start of a line.
qsizetype HtmlRenderer::entityStep(qsizetype pos)
{
    for (const auto& [name, character] : namedEntities) {
        const QStringView entity(name);
        if (at(pos, entity)) {
            m_pending += QChar(character);
            return pos + entity.size();
        }
    }
    if (at(pos, u"&#")) {
        // A full decimal or hexadecimal reference to any character.
        const qsizetype semicolon = m_html.indexOf(u';', pos);
        if (semicolon < 0) {
            m_pending += u'&';
            return pos + 1;
        }
        // For "&#x41;" at position 10 the semicolon is at 15, so three characters remain, "x41",
        // and the number is read as hexadecimal.
        QStringView digits = QStringView(m_html).mid(pos + 2, semicolon - pos - 2);
        bool ok = false;
        uint code = 0;
        if (digits.startsWith(u'x', HtmlRendererNoCase))
            code = digits.mid(1).toUInt(&ok, 16);
        else
            code = digits.toUInt(&ok, 10);
        // Zero, surrogate values and numbers above the Unicode range print nothing, and the scan
        // goes on after the semicolon. A character above 0xFFFF is added as a surrogate pair.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t character = char32_t(code);
            m_pending += QString::fromUcs4(&character, 1);
        }
        return semicolon + 1;
    }
    m_pending += u'&';
    return pos + 1;
}

// Does not clear m_pending; callers do that themselves, or the same text would be printed again
// with the next paragraph.
void HtmlRenderer::endParagraph(bool skipIfEmpty)
{
    m_runs.EndParagraph(m_control, m_pending, skipIfEmpty);
}

// Goes to the surface without passing through m_runs; the steps call it with an empty text to get
// a blank line.
void HtmlRenderer::paragraph(const QString& text)
{
    m_control.addParagraph(text);
}

// Closes the open line before a table, rule, picture or preformatted block. An empty line is left
// alone, so two such blocks in a row add no extra paragraph.
void HtmlRenderer::breakWith(bool skipIfEmpty)
{
    if (!m_pending.isEmpty() || m_lineHasContent)
        endParagraph(skipIfEmpty);
    m_pending.clear();
    m_lineHasContent = false;
}

// Has to run before a font setting changes, because the pending text was read under the old format
// and is printed with whatever is set at that moment.
void HtmlRenderer::emitRun()
{
    if (m_pending.isEmpty())
        return;
    m_runs.PrintTextRun(m_control, m_pending);
    m_pending.clear();
    m_lineHasContent = true;
}

// Called after the new font is set, so the top entry describes the font now in use. Sizes are
// rounded to whole points: 9.75 is stored as 10.
void HtmlRenderer::pushFont()
{
    m_fontStack.append({m_control.fontName(), qint32(std::nearbyint(m_control.fontSize())), m_control.textColor()});
}

// Applies the entry below the removed one, which is the font of the enclosing tag. With only the
// bottom entry left nothing happens, so a surplus closing tag does no harm to the stack.
void HtmlRenderer::popFont()
{
    if (m_fontStack.size() <= 1)
        return;
    m_fontStack.removeLast();
    const FontState& top = m_fontStack.last();
    m_control.setFontName(top.name);
    m_control.setFontSize(top.size);
    m_control.setTextColor(top.color);
}

qsizetype HtmlRenderer::tagStep(qsizetype pos)
{
    // Everything up to the end of the BODY tag, such as a title or style sheet, is skipped. A
    // document without a BODY prints nothing.
    if (at(pos, u"<HTML")) {
        const qsizetype body = find(u"<BODY", pos);
        const qsizetype close = body < 0 ? -1 : find(u">", body);
        return close < 0 ? End : close + 1;
    }
    if (at(pos, u"</BODY>"))
        return End;
    if (at(pos, u"<TABLE")) {
        breakWith(false);
        // The table goes to the printer as one piece, up to and including the first closing tag
        // found after it.
        const qsizetype close = find(u"</TABLE>", pos);
        if (close < 0 || !printTable)
            return pos + 7;
        m_control.setCurrentX(m_baseIndent + m_control.marginLeft());
        printTable(m_html.mid(pos, close + 8 - pos), m_tableAlign);
        m_control.setIndentLeft(m_baseIndent);
        m_pending.clear();
        // The line counts as used although m_pending is empty, so the next block tag ends a
        // paragraph after the table.
        m_lineHasContent = true;
        return close + 8;
    }
    bool handled = false;
    qsizetype next = inlineTag(pos, handled);
    if (handled)
        return next;
    if (at(pos, u"<HR")) {
        breakWith(false);
        const qsizetype close = find(u">", pos + 2);
        if (close < 0)
            return pos + 3;
        if (printRule)
            printRule(m_html.mid(pos, close + 1 - pos));
        m_pending.clear();
        m_lineHasContent = true;
        return close + 1;
    }
    if (at(pos, u"<IMG")) {
        breakWith(false);
        const qsizetype close = find(u">", pos + 2);
        if (close < 0)
            return pos + 5;
        const QString tag = m_html.mid(pos, close + 1 - pos);
        const QString align = GetAttributeValue(u"align"_s, tag, u"="_s);
        // A new picture ends the wrap of an earlier one, even when it does not float itself.
        m_state.WrapBlocks.reset();
        if (align.toLower() == u"left"_s || align.toLower() == u"right"_s) {
            auto block = std::make_shared<TextWrapBlock>();
            block->sAlign = align;
            block->CurrentXLeft = m_control.currentX();
            // The right limit starts at the left edge and the bottom equals the top;
            // PrintHTMLImage moves both once it knows the picture's size. The restore values hold
            // the indent and margin from before the wrap.
            block->CurrentXRight = m_control.indentLeft() + m_control.marginLeft();
            block->CurrentYTop = block->currentYBottom = m_control.currentY();
            block->restoreIndentLeft = m_control.indentLeft();
            block->restoreMarginLeft = m_control.marginLeft();
            block->oVP = &m_control;
            m_state.WrapBlocks = std::make_shared<QList<std::shared_ptr<TextWrapBlock>>>();
            m_state.WrapBlocks->append(block);
        }
        if (printImage)
            printImage(tag);
        m_pending.clear();
        return close + 1;
    }
    // Has to be tested before "<P", which would match it too. The text is taken as it stands,
    // without textStep or entityStep, so line breaks stay, and tags and entities inside are not
    // interpreted.
    if (at(pos, u"<PRE>")) {
        breakWith(false);
        const qsizetype close = find(u"</PRE>", pos);
        if (close < 0)
            return pos + 5;
        m_pending = m_html.mid(pos + 5, close - pos - 5);
        // Face and spacing are saved by hand around the one paragraph, since the font stack holds
        // neither spacing nor a face set without a tag.
        const QString face = m_control.fontName();
        const qint32 after = m_control.spaceAfter();
        const qint32 spacing = m_control.lineSpacing();
        m_control.setSpaceAfter(0);
        m_control.setLineSpacing(100);
        m_control.setFontName(u"Courier New"_s);
        endParagraph(false);
        m_pending.clear();
        m_control.setFontName(face);
        m_control.setSpaceAfter(after);
        m_control.setLineSpacing(spacing);
        return close + 6;
    }
    if (at(pos, u"</P>")) {
        if (!m_pending.isEmpty() || m_lineHasContent) {
            if (leftAligned()) {
                // A paragraph with nothing printed yet may be skipped when empty; one that already
                // has runs on its line has to be ended.
                endParagraph(!m_lineHasContent);
                // A line height above 100 per cent adds a blank line, so 150 adds one and 100
                // none. This is read before the style object is released further down.
                if (m_paragraphStyle && m_paragraphStyle->LineHeightPercent > 100)
                    paragraph(QString());
            } else {
                emitRun();
                if (m_runs.RunTexts())
                    endParagraph(true);
            }
        }
        m_pending.clear();
        m_lineHasContent = false;
        m_paragraphStyle.reset();
        m_control.setTextAlign(0);
        return pos + 4;
    }
    if (at(pos, u"<P")) {
        // Inside a list item the paragraph goes on in the item's own line; ending it here would
        // part the label from its text.
        if (!m_inListItem) {
            if (!m_pending.isEmpty() || m_lineHasContent)
                endParagraph(true);
            // Only an indent below the base is raised, so the deeper one of a BLOCKQUOTE survives.
            // During a picture wrap the horizontal position stays, because it already lies beside
            // the picture.
            if (m_control.indentLeft() < m_baseIndent)
                m_control.setIndentLeft(m_baseIndent);
            if (!m_state.WrapBlocks)
                m_control.setCurrentX(m_control.indentLeft() + m_control.marginLeft());
            m_pending.clear();
            m_lineHasContent = false;
        }
        // The old style has to put its format back before a new one saves, as both use the same
        // saved name.
        m_paragraphStyle.reset();
        if (at(pos, u"<P>")) {
            m_control.setSpaceAfter(m_inListItem ? QVariant(0) : QVariant(u"12pt"_s));
            m_control.setSpaceBefore(0);
            m_control.setLineSpacing(100);
            m_control.setTextAlign(0);
            return pos + 3;
        }
        const qsizetype close = find(u">", pos);
        if (close < 0)
            return End;
        const QString tag = m_html.mid(pos, close + 1 - pos);
        const QString align = GetAttributeValue(u"align"_s, tag, u"="_s).toLower();
        m_control.setTextAlign(align == u"center"_s ? 1 : align == u"right"_s ? 2 : 0);
        ApplyParagraphStyle(m_control, tag, *m_settings, m_paragraphStyle);
        // The space before is spent at once by moving down, then zeroed so that the surface does
        // not add it a second time.
        if (m_control.spaceBefore() > 0) {
            m_control.setCurrentY(m_control.currentY() + m_control.spaceBefore());
            m_control.setSpaceBefore(0);
        }
        return close + 1;
    }
    if (at(pos, u"</DIV>")) {
        if (!m_pending.isEmpty() || m_lineHasContent) {
            if (leftAligned()) {
                // Pending text of nothing but spaces, for instance from an entity, is not to be
                // skipped, so such a DIV can still produce a line.
                if (!m_pending.isEmpty() && m_pending.trimmed().isEmpty())
                    endParagraph(false);
                else
                    endParagraph(!m_lineHasContent);
            } else {
                emitRun();
                if (m_runs.RunTexts())
                    endParagraph(true);
            }
        }
        m_pending.clear();
        m_lineHasContent = false;
        m_control.setTextAlign(0);
        return pos + 6;
    }
    if (at(pos, u"<DIV")) {
        m_control.setLineSpacing(100);
        if (!m_inListItem) {
            // Text left open before a DIV is closed and followed by a blank line, except inside a
            // list item.
            if (!m_pending.isEmpty() || m_lineHasContent) {
                endParagraph(false);
                paragraph(QString());
            }
            m_pending.clear();
            m_lineHasContent = false;
        }
        if (at(pos, u"<DIV>"))
            return pos + 5;
        const qsizetype close = find(u">", pos);
        if (close < 0)
            return End;
        const QString align = GetAttributeValue(u"align"_s, m_html.mid(pos, close + 1 - pos), u"="_s).toLower();
        // Other values leave the alignment as it is, unlike a P tag, which sets it back to left.
        if (align == u"center"_s)
            m_control.setTextAlign(1);
        else if (align == u"right"_s)
            m_control.setTextAlign(2);
        return close + 1;
    }
    next = listTag(pos, handled);
    if (handled)
        return next;
    if (at(pos, u"<BR>")) {
        // The paragraph spacing is switched off for this one line, so a BR inside a P does not get
        // the gap that belongs to the paragraph's end.
        const qint32 after = m_control.spaceAfter();
        const qint32 before = m_control.spaceBefore();
        m_control.setSpaceAfter(0);
        m_control.setSpaceBefore(0);
        if (!m_pending.isEmpty())
            endParagraph(false);
        else
            paragraph(QString());
        // In an item the label counts as content, so the first BR after it adds one more blank
        // paragraph. The flag is then cleared, and a second BR adds just one line.
        if (m_lineHasContent && m_inListItem)
            paragraph(QString());
        m_lineHasContent = false;
        m_pending.clear();
        m_control.setSpaceAfter(after);
        m_control.setSpaceBefore(before);
        return pos + 4;
    }
    const auto headingDigit = [&](qsizetype digitAt) {
        return digitAt < m_html.size() && m_html.at(digitAt).isDigit() ? m_html.at(digitAt).digitValue() : -1;
    };
    if (at(pos, u"<H") && headingDigit(pos + 2) >= 0) {
        // A single space between blocks does not count as text, so it makes no paragraph of its
        // own before a heading.
        if ((!m_pending.isEmpty() && m_pending != u" "_s) || m_lineHasContent)
            endParagraph(true);
        m_control.setSpaceAfter(QVariant(u"12pt"_s));
        m_control.setSpaceBefore(0);
        m_lineHasContent = false;
        m_pending.clear();
        // A heading of the text stays on one page with the first lines under it.
        m_control.keepWithNext(2);
        m_control.setFontBold(true);
        // Indexed by the digit in the tag: H1 is 24 points, H2 18, H3 14, down to 8 for H6; the
        // other digits get 14.
        static const double sizes[] = {14, 24, 18, 14, 12, 10, 8, 14, 14, 14};
        m_control.setFontSize(sizes[headingDigit(pos + 2)]);
        const qsizetype close = find(u">", pos);
        if (close < 0)
            return End;
        const QString tag = m_html.mid(pos, close + 1 - pos);
        if (tag.contains(u"style"_s, HtmlRendererNoCase))
            ParseStyleAttribute(m_control, tag, *m_settings, QString(), u'U');
        pushFont();
        return close + 1;
    }
    if (at(pos, u"</H") && headingDigit(pos + 3) >= 0) {
        if (m_pending != u" "_s && (!m_pending.isEmpty() || m_lineHasContent)) {
            endParagraph(false);
            m_pending.clear();
        }
        m_lineHasContent = false;
        // Underline and bold are cleared by hand because the font stack stores only name, size and
        // colour.
        m_control.setFontUnderline(false);
        m_control.setFontBold(false);
        popFont();
        return pos + 5;
    }
    if (at(pos, u"<BLOCKQUOTE")) {
        ++m_quoteDepth;
        if (!m_pending.isEmpty())
            endParagraph(false);
        m_pending.clear();
        m_lineHasContent = false;
        const qsizetype close = find(u">", pos);
        // Each level moves the text in by 720 twips, half an inch, and the position is only moved
        // if it lies left of the base.
        m_control.setIndentLeft(m_control.indentLeft() + 720);
        if (m_control.currentX() < m_baseIndent + m_control.marginLeft())
            m_control.setCurrentX(m_baseIndent + m_control.marginLeft());
        return close < 0 ? End : close + 1;
    }
    if (at(pos, u"</BLOCKQUOTE>")) {
        if (m_quoteDepth > 0)
            --m_quoteDepth;
        if (!m_pending.isEmpty()) {
            m_runs.PrintTextRun(m_control, m_pending);
            paragraph(QString());
        }
        m_pending.clear();
        m_lineHasContent = false;
        m_control.setFontUnderline(false);
        // Takes one level back but not below the base: with a base of 360, an indent of 1080
        // returns to 360, while 1000 stays, as 280 would be too little.
        if (m_control.indentLeft() - 720 >= m_baseIndent)
            m_control.setIndentLeft(m_control.indentLeft() - 720);
        return pos + 13;
    }
    if (at(pos, u"<DIR")) {
        const qsizetype close = find(u">", pos);
        return close < 0 ? End : close + 1;
    }
    if (at(pos, u"</DIR>"))
        return pos + 6;

    // Any other "<": a tag is skipped; a "<" that starts no tag is text.
    const QChar following = pos + 1 < m_html.size() ? m_html.at(pos + 1) : QChar();
    // In "a < 5" a space follows, so the sign is printed as text.
    if (!(following.isLetter() || following == u'/' || following == u'!' || following == u'?')) {
        m_pending += u'<';
        return pos + 1;
    }
    const qsizetype close = find(u">", pos + 1);
    // Without a closing ">" the rest of the text is taken as part of the tag and dropped; what was
    // read before it is still printed.
    if (close < 0) {
        emitRun();
        return End;
    }
    return close + 1;
}

// Handles links, which show as underlined text without their address. When the tag is something
// else, handled is false and the position comes back unchanged, so tagStep tries the next group.
qsizetype HtmlRenderer::inlineTag(qsizetype pos, bool& handled)
{
    handled = true;
    if (at(pos, u"<A href")) {
        emitRun();
        m_lineHasContent = true;
        const qsizetype close = find(u">", pos + 2);
        if (close < 0)
            return pos + 8;
        m_control.setFontUnderline(true);
        return close + 1;
    }
    if (at(pos, u"</A>")) {
        emitRun();
        m_lineHasContent = true;
        m_control.setFontUnderline(false);
        return pos + 4;
    }
    handled = false;
    return pos;
}

// Covers lists, character formats, fonts and spans, with the same handled contract as inlineTag.
qsizetype HtmlRenderer::listTag(qsizetype pos, bool& handled)
{
    handled = true;
    // Character formats: the tag, whether it is matched exactly, the setter and value, the step without ">".
    struct Format
    {
        QStringView tag;
        bool exact;
        void (PrintControl::*set)(bool);
        bool on;
        qsizetype skip;
    };
    // The space in "<B " keeps BR and BLOCKQUOTE from matching as bold. The last number is used
    // only when a tag matched by its beginning has no ">".
    static const Format formats[] = {
        {u"<B>", true, &PrintControl::setFontBold, true, 3},
        {u"<B ", false, &PrintControl::setFontBold, true, 3},
        {u"</B>", true, &PrintControl::setFontBold, false, 4},
        {u"<STRONG", false, &PrintControl::setFontBold, true, 8},
        {u"</STRONG>", true, &PrintControl::setFontBold, false, 9},
        {u"<I>", true, &PrintControl::setFontItalic, true, 3},
        {u"<I ", false, &PrintControl::setFontItalic, true, 3},
        {u"</I>", true, &PrintControl::setFontItalic, false, 4},
        {u"<EM", false, &PrintControl::setFontItalic, true, 4},
        {u"</EM>", true, &PrintControl::setFontItalic, false, 5},
        {u"<U>", true, &PrintControl::setFontUnderline, true, 3},
        {u"<U ", false, &PrintControl::setFontUnderline, true, 3},
        {u"</U>", true, &PrintControl::setFontUnderline, false, 4},
        {u"<STRIKE>", true, &PrintControl::setFontStrikethru, true, 8},
        {u"</STRIKE>", true, &PrintControl::setFontStrikethru, false, 9},
    };

    if (at(pos, u"<UL") || at(pos, u"<OL")) {
        const bool ordered = at(pos, u"<OL");
        ListLevel level{ordered ? u'O' : u'U', 1, QString(), 1};
        const qsizetype close = find(u">", pos);
        if (close < 0) {
            m_listLevels.append(level);
            return End;
        }
        if (ordered) {
            const QString tag = m_html.mid(pos, close + 1 - pos);
            level.numberType = GetAttributeValue(u"type"_s, tag, u"="_s);
            const QString start = GetAttributeValue(u"start"_s, tag, u"="_s);
            level.start = start.isEmpty() ? 1 : start.toInt();
            // Each level counts for itself, so an outer list that has reached item 3 goes on with
            // 4 after a nested list has ended. With a start of 5 the items are 5, 6 and so on.
            level.counter = level.start;
        }
        m_listLevels.append(level);
        return close + 1;
    }
    if (at(pos, u"</UL>") || at(pos, u"</OL>")) {
        if (!m_pending.isEmpty() || m_lineHasContent) {
            endParagraph(false);
            m_pending.clear();
            m_lineHasContent = false;
            m_control.setIndentLeft(m_baseIndent);
            m_control.setIndentFirst(0);
        }
        m_inListItem = false;
        // The bottom level is not a list, so two entries mean that the last open list is closing.
        // This is read before the level is removed, and only then does a blank line follow; a
        // surplus closing tag adds none.
        const bool outermost = m_listLevels.size() == 2;
        if (m_listLevels.size() > 1)
            m_listLevels.removeLast();
        if (outermost)
            paragraph(QString());
        return pos + 5;
    }
    if (at(pos, u"</LI>")) {
        if (!m_pending.isEmpty() || m_lineHasContent)
            endParagraph(false);
        m_pending.clear();
        m_lineHasContent = false;
        if (m_paragraphStyle) {
            if (m_paragraphStyle->LineHeightPercent > 100)
                paragraph(QString());
            // Released before the indents are set, because putting the saved format back would
            // overwrite them.
            m_paragraphStyle.reset();
        }
        m_control.setIndentLeft(m_baseIndent);
        m_control.setIndentFirst(0);
        return pos + 5;
    }
    if (at(pos, u"<LI")) {
        if (!m_pending.isEmpty() || m_lineHasContent)
            endParagraph(false);
        m_pending.clear();
        // The label is about to be printed, so the line counts as used and even an item without
        // text is ended as a paragraph.
        m_lineHasContent = true;
        m_control.setSpaceBefore(0);
        m_control.setSpaceAfter(0);
        m_inListItem = true;
        // The bottom level does not count: an item of the first list has depth 1, one of a nested
        // list depth 2.
        const qsizetype depth = m_listLevels.size() - 1;
        ListLevel& level = m_listLevels.last();
        const qsizetype close = find(u">", pos);
        const QString tag = close < 0 ? QString() : m_html.mid(pos, close + 1 - pos);
        if (close >= 0)
            ApplyLeadingFontTags(m_control, m_html.mid(close + 1));
        if (tag.contains(u"class"_s, HtmlRendererNoCase) && tag.contains(u"style"_s, HtmlRendererNoCase)) {
            // Word-processor markup: its style places the item and prints the label. The style of an item left
            // open puts its format back before the new one is saved.
            m_paragraphStyle.reset();
            if (level.kind == u'O') {
                m_paragraphStyle = ParseStyleAttribute(
                    m_control, tag, *m_settings, GetListItemLabel(level.counter, level.numberType), level.kind);
                // The number stops at 32767, and later items repeat it.
                if (level.counter < 32767)
                    ++level.counter;
            } else {
                m_paragraphStyle = ParseStyleAttribute(m_control, tag, *m_settings, QString(QChar(0x2022)), u'U');
            }
            // A line break right after the tag is skipped here; since the line already counts as
            // used, textStep would turn it into a space before the item's text.
            return close < 0 ? End : at(close + 1, u"\r\n") ? close + 3 : close + 1;
        }
        if (tag.contains(u"style"_s, HtmlRendererNoCase))
            ApplyParagraphStyle(m_control, tag, *m_settings, m_paragraphStyle);
        if (m_control.spaceBefore() > 0) {
            m_control.setCurrentY(m_control.currentY() + m_control.spaceBefore());
            m_control.setSpaceBefore(0);
        }
        // With a base of 0, a nested item at depth 2 is indented by 1440 twips, and its label is
        // placed 300 twips to the left of the text.
        m_control.setIndentLeft(m_baseIndent + qint32(depth) * 720);
        m_control.setCurrentX(m_control.indentLeft() + m_control.marginLeft() - 300);
        if (level.kind == u'O') {
            const QString label = GetListItemLabel(level.counter, level.numberType);
            // Moving left by the label's width, without the dot, makes the numbers end at the same
            // place, so the dots of "9." and "10." stand under each other.
            m_control.setCurrentX(m_control.currentX() - m_control.textWidth(label));
            m_control.addText(label + u'.');
            if (level.counter < 32767)
                ++level.counter;
        } else {
            m_control.addText(QString(QChar(0x2022)));
        }
        m_control.setCurrentX(m_control.indentLeft() + m_control.marginLeft());
        if (close < 0)
            return End;
        return at(close + 1, u"\r\n") ? close + 3 : close + 1;
    }
    for (const Format& format : formats) {
        if (!at(pos, format.tag))
            continue;
        // Prints what was read so far in the old format before the setter changes it.
        emitRun();
        (m_control.*format.set)(format.on);
        if (format.exact)
            return pos + format.tag.size();
        const qsizetype close = find(u">", pos);
        return close < 0 ? pos + format.skip : close + 1;
    }
    if (at(pos, u"<SUB>") || at(pos, u"<SUP>")) {
        emitRun();
        // The shift is taken from the reduced size: at 18 points the text shrinks to 10, a SUB
        // moves down by 50 twips and a SUP up by 150.
        m_control.setFontSize(m_control.fontSize() / 1.8);
        const qint32 shift = qint32(std::lround((at(pos, u"<SUB>") ? 5 : -15) * m_control.fontSize()));
        m_control.setCurrentY(m_control.currentY() + shift);
        return pos + 5;
    }
    if (at(pos, u"</SUB>") || at(pos, u"</SUP>")) {
        emitRun();
        // Computed while the small size is still set, so that it cancels the opening shift
        // exactly: at 10 points a SUB goes back by 50, and only then does the size return to 18.
        const qint32 shift = qint32(std::lround((at(pos, u"</SUB>") ? -5 : 15) * m_control.fontSize()));
        m_control.setCurrentY(m_control.currentY() + shift);
        m_control.setFontSize(m_control.fontSize() * 1.8);
        return pos + 6;
    }
    if (at(pos, u"<FONT")) {
        emitRun();
        // At the very start of the text the line still counts as empty, so spaces after the tag
        // are dropped there.
        if (pos > 0)
            m_lineHasContent = true;
        const qsizetype close = find(u">", pos);
        if (close < 0)
            return End;
        const QString attributes = close > pos + 6 ? m_html.mid(pos + 6, close - pos - 6) : QString();
        const qsizetype face = attributes.indexOf(u"FACE="_s, 0, HtmlRendererNoCase);
        if (face >= 0) {
            QString value = attributes.mid(face + 5);
            // A quoted face runs to its closing quote, a bare one to the next space, and of a list
            // only the first name is used: "Courier New, monospace" sets Courier New.
            if (value.startsWith(u'"')) {
                const qsizetype end = value.indexOf(u'"', 1);
                value = end < 0 ? value.mid(1) : value.mid(1, end - 1);
            } else {
                const qsizetype end = value.indexOf(u' ');
                value = end < 0 ? value : value.left(end);
            }
            if (value.contains(u','))
                value = value.left(value.indexOf(u',')).trimmed();
            m_control.setFontName(value);
        }
        const qsizetype size = attributes.indexOf(u"SIZE="_s, 0, HtmlRendererNoCase);
        if (size >= 0) {
            QStringView value = QStringView(attributes).mid(size + 5);
            if (value.startsWith(u'"'))
                value = value.mid(1);
            // A plus sign is ignored, so "+2" counts as size 2. A value with a minus has no
            // leading digits, gives 0 and leaves the size unchanged.
            if (value.startsWith(u'+'))
                value = value.mid(1);
            qsizetype digits = 0;
            while (digits < value.size() && value[digits].isDigit())
                ++digits;
            const qint32 n = value.left(digits).toInt();
            if (n > 0)
                m_control.setFontSize(htmlFontPoints(n));
        }
        // Black is the starting point, so a tag without a colour prints black even inside a
        // coloured one.
        m_control.setTextColor(0);
        const qsizetype color = attributes.indexOf(u"COLOR="_s, 0, HtmlRendererNoCase);
        if (color >= 0) {
            QStringView value = QStringView(attributes).mid(color + 6);
            if (value.startsWith(u'"'))
                value = value.mid(1);
            m_control.setTextColor(htmlColor(value));
        }
        pushFont();
        // The innermost open span takes over this font, so that a further SPAN closing inside the
        // FONT tag returns to it and not to the font from before.
        if (m_spanStack.size() > 1)
            m_spanStack.last() = {m_control.fontName(), qint32(std::nearbyint(m_control.fontSize())), 0};
        return close + 1;
    }
    if (at(pos, u"</FONT>")) {
        emitRun();
        m_control.setFontUnderline(false);
        popFont();
        // After the old font is back, the open span's entry has to follow it, or a nested SPAN
        // would bring the closed tag's font back.
        if (m_spanStack.size() > 1)
            m_spanStack.last() = {m_control.fontName(), qint32(std::nearbyint(m_control.fontSize())), 0};
        return pos + 7;
    }
    if (at(pos, u"<TT>")) {
        emitRun();
        m_control.setFontName(u"Courier New"_s);
        return pos + 4;
    }
    if (at(pos, u"</TT>"))
        return pos + 5;
    if (at(pos, u"<SPAN")) {
        const qsizetype close = find(u">", pos);
        if (close < 0)
            return End;
        // With no span open, the bottom entry records the font before the style is applied; the
        // last closing SPAN returns to it.
        if (m_spanStack.size() == 1)
            m_spanStack.first() = {m_control.fontName(), qint32(std::nearbyint(m_control.fontSize())), 0};
        emitRun();
        ApplySpanStyle(m_control, m_html.mid(pos, close + 1 - pos));
        // Like pushFont, this stores the font after the change, so closing a span applies the
        // entry below its own.
        m_spanStack.append({m_control.fontName(), qint32(std::nearbyint(m_control.fontSize())), 0});
        return close + 1;
    }
    if (at(pos, u"</SPAN>")) {
        if (!m_pending.isEmpty())
            m_runs.PrintTextRun(m_control, m_pending);
        m_pending.clear();
        m_lineHasContent = true;
        if (m_spanStack.size() > 1) {
            m_spanStack.removeLast();
            const FontState& top = m_spanStack.last();
            // A blank name or a size of 0 means that nothing was recorded, and the surface keeps
            // what it has.
            if (!top.name.isEmpty())
                m_control.setFontName(top.name);
            if (top.size != 0)
                m_control.setFontSize(top.size);
        }
        return pos + 7;
    }
    handled = false;
    return pos;
}

// Prints text that no closing tag has ended, then sets indent, margin and spacing to their base
// values. A surface error while printing is swallowed so that this still happens.
void HtmlRenderer::endSteps()
{
    try {
        if (!m_pending.isEmpty())
            endParagraph(false);
    } catch (const com::ComError&) {
    }
    m_pending.clear();
    m_control.setIndentLeft(m_baseIndent);
    m_control.setMarginLeft(m_baseMargin);
    m_control.setSpaceAfter(0);
    m_control.setSpaceBefore(0);
    m_control.setLineSpacing(100);
    m_paragraphStyle.reset();
    // The wrap belongs to this text only; what is printed next does not run beside its picture.
    m_state.WrapBlocks.reset();
}

} // namespace WXN8_Publish
