/*
 * Implements the state and the document life cycle of the page surface. Setters store formatting
 * that later output reads, while startDoc, newPage and endDoc drive openPage and closePage, which
 * append a page, raise its events and finally draw its header and footer. Output calls go through
 * ensureDocument, so the first one opens a document by itself. The page being worked on is the
 * last one in the document, and size, page number and header drawing all rely on that. When
 * recording for RTF is on, the same steps also feed the flow record, which endDoc writes out.
 */
#include "platform/print/PrintControl.h"

#include "platform/print/HeaderPlacement.h"
#include "platform/print/SystemPrinters.h"
#include "platform/print/TextMetrics.h"
#include "platform/print/Units.h"

#include "platform/com/ComError.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace platform::print {

// Both font objects exist from the start and are only changed in place afterwards, so the font
// setters can use them without a null check.
PrintControl::PrintControl(QObject* parent)
    : QObject(parent), m_font(std::make_shared<PrintFont>()), m_headerFont(std::make_shared<PrintFont>())
{
}

// A document still open is dropped here: without endDoc there is no export and no printing.
PrintControl::~PrintControl() = default;

// Fonts and colours.

void PrintControl::setFont(const PrintFont& font)
{
    // Copies the values into the existing object, so whoever holds the pointer from font() sees
    // the change.
    m_font->setSpec(font.spec());
}

void PrintControl::setHeaderFont(const PrintFont& font)
{
    m_headerFont->setSpec(font.spec());
}

void PrintControl::setFontName(const QString& name)
{
    // The family is checked first and an unknown one leaves the old name in place without an
    // error.
    if (TextMetrics::hasFamily(name))
        m_font->Name = name.trimmed();
}

void PrintControl::setFontSize(double points)
{
    // Sizes outside the range are ignored and the old size stays; a NaN fails both comparisons and
    // is ignored too.
    if (points > 0 && points < 1639)
        m_font->Size = points;
}

void PrintControl::setFontBold(bool bold)
{
    m_font->Bold = bold;
}

void PrintControl::setFontItalic(bool italic)
{
    m_font->Italic = italic;
}

void PrintControl::setFontUnderline(bool underline)
{
    m_font->Underline = underline;
}

void PrintControl::setFontStrikethru(bool strikethrough)
{
    m_font->Strikethrough = strikethrough;
}

void PrintControl::setTextColor(qint32 color)
{
    // Keeps the three colour bytes and drops the top one, so -1 is stored as 0xFFFFFF.
    m_textColor = quint32(color) & 0xFFFFFF;
}

void PrintControl::setPenColor(qint32 color)
{
    m_penColor = quint32(color) & 0xFFFFFF;
}

void PrintControl::setBrushColor(qint32 color)
{
    m_brushColor = quint32(color) & 0xFFFFFF;
}

// Margins, indents, spacing, alignment.

void PrintControl::setMarginLeft(qint32 twips)
{
    m_marginLeft = twips;
}

void PrintControl::setMarginTop(qint32 twips)
{
    // openPage reads this to place CurrentY, so a change in the middle of a page does not move the
    // current position.
    m_marginTop = twips;
}

void PrintControl::setMarginRight(qint32 twips)
{
    m_marginRight = twips;
}

void PrintControl::setMarginBottom(qint32 twips)
{
    m_marginBottom = twips;
}

void PrintControl::setMarginHeader(qint32 twips)
{
    m_marginHeader = twips;
}

void PrintControl::setIndentLeft(qint32 twips)
{
    m_indentLeft = twips;
}

void PrintControl::setIndentRight(qint32 twips)
{
    m_indentRight = twips;
}

void PrintControl::setIndentFirst(qint32 twips)
{
    m_indentFirst = twips;
}

void PrintControl::setLineSpacing(qint32 percent)
{
    // Zero or a negative percentage is ignored, since lines would then not advance.
    if (percent > 0)
        m_lineSpacing = percent;
}

void PrintControl::setSpaceBefore(qint32 twips)
{
    m_spaceBefore = twips;
}

void PrintControl::setSpaceBefore(const QVariant& length)
{
    // Text that is no length raises before anything is stored, so the old spacing stays.
    const auto twips = twipsOf(length);
    if (!twips)
        com::raise(com::ComError::InvalidProcedureCall);
    setSpaceBefore(*twips);
}

void PrintControl::setSpaceAfter(qint32 twips)
{
    m_spaceAfter = twips;
}

void PrintControl::setSpaceAfter(const QVariant& length)
{
    const auto twips = twipsOf(length);
    if (!twips)
        com::raise(com::ComError::InvalidProcedureCall);
    setSpaceAfter(*twips);
}

void PrintControl::setTextAlign(qint32 align)
{
    m_textAlign = align;
}

// Page and position.

void PrintControl::setOrientation(qint32 orientation)
{
    // Any value other than 1 counts as portrait.
    orientation = orientation == 1 ? 1 : 0;
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    // A page with nothing printed on it yet turns at once; its page event runs again on the new size.
    if (m_open && !m_pageHasBody && !inEvent() && m_document.pageCount() > 0) {
        // The page is resized in place and emptied, since what a page event put on it was placed
        // for the old size.
        Page& current = page();
        current.width = orientation ? m_paperHeight : m_paperWidth;
        current.height = orientation ? m_paperWidth : m_paperHeight;
        current.items.clear();
        current.tags.clear();
        // The kept block refers to items by their place on this page, and those have just been
        // cleared.
        m_kept.reset();
        // openPage recorded the section with the old size, so the flow's latest segment has to be
        // corrected as well.
        if (m_recordFlow && !m_flow.segments().isEmpty()) {
            m_flow.segments().last().section.width = current.width;
            m_flow.segments().last().section.height = current.height;
        }
        // The open line is discarded, not finished, because its runs were laid out for the old
        // width.
        m_lineOpen = false;
        m_lineRuns.clear();
        m_y = m_marginTop;
        m_xSet = false;
        raisePageEvent(&PrintControl::pageStarted);
        emit pagesChanged();
    }
}

void PrintControl::setCopies(qint32 copies)
{
    // Zero and negative counts become 1.
    m_copies = qMax(1, copies);
}

QString PrintControl::device() const
{
    // The system is asked once, on first use, and the answer is kept; later changes of the default
    // printer are not noticed. A name given to setDevice, even an empty one, stops the question
    // from being asked.
    if (!m_device)
        m_device = SystemPrinters::current().defaultName();
    return *m_device;
}

void PrintControl::setDevice(const QString& name)
{
    m_device = name;
}

QString PrintControl::devices(qint32 index) const
{
    // The list is read once and shared with deviceCount, so a count and the indexes below it stay
    // consistent.
    if (!m_devices)
        m_devices = SystemPrinters::current().names();
    if (index < 0 || index >= m_devices->size())
        com::raise(com::ComError::SubscriptOutOfRange);
    return m_devices->at(index);
}

qint32 PrintControl::deviceCount() const
{
    if (!m_devices)
        m_devices = SystemPrinters::current().names();
    return qint32(m_devices->size());
}

void PrintControl::setPaperSize(qint32 width, qint32 height)
{
    // Both sides must be positive or neither is taken. They describe the portrait sheet; openPage
    // swaps them for landscape, and a page already open keeps its size.
    if (width > 0 && height > 0) {
        m_paperWidth = width;
        m_paperHeight = height;
    }
}

qint32 PrintControl::pageWidth() const
{
    // An open page answers with its own size, because paper or orientation may since have been
    // changed for the pages to follow. Otherwise the next page's size is worked out: letter paper
    // in landscape gives a width of 15840.
    if (m_open && m_document.pageCount() > 0)
        return m_document.pages().last().width;
    return m_orientation ? m_paperHeight : m_paperWidth;
}

qint32 PrintControl::pageHeight() const
{
    if (m_open && m_document.pageCount() > 0)
        return m_document.pages().last().height;
    return m_orientation ? m_paperWidth : m_paperHeight;
}

void PrintControl::setCurrentX(qint32 twips)
{
    m_x = twips;
    // Marks the position as chosen by the caller; a new page clears the mark again.
    m_xSet = true;
}

void PrintControl::setCurrentY(qint32 twips)
{
    m_y = twips;
}

void PrintControl::setPreviewPage(qint32 page)
{
    // The page is held within the kept pages: with 5 pages, 9 becomes 5 and 0 becomes 1. An empty
    // document gives 1.
    page = qBound(1, page, qMax(1, m_document.pageCount()));
    if (page == m_previewPage)
        return;
    m_previewPage = page;
    emit previewPageChanged(page);
}

// Document.

void PrintControl::startDoc()
{
    // Starting again while a document is open throws its pages away without finishing, exporting
    // or printing them.
    m_document.clear();
    m_flow.clear();
    m_tags.clear();
    m_openTags.clear();
    m_lineRuns.clear();
    m_table.reset();
    m_kept.reset();
    m_keepNext = 0;
    m_inKeptParagraph = false;
    m_open = true;
    m_ended = false;
    m_lineOpen = false;
    m_paragraphOpen = false;
    // Recording is decided once per document, so export file and format must be set before the
    // document starts.
    m_recordFlow = m_exportFormat == ExportRtf && !m_exportFile.isEmpty();
    // A page event of an earlier document may have changed the header or footer without touching
    // the flow's copy, so both are brought level here.
    m_flowHeader = m_header;
    m_flowFooter = m_footer;
    m_previewPage = 1;
    // Comes last because it raises pageStarted, whose handler must find the document open and all
    // earlier state cleared.
    openPage(true);
}

void PrintControl::ensureDocument()
{
    if (!m_open)
        startDoc();
}

void PrintControl::endDoc()
{
    if (!m_open)
        return;
    // An unfinished table is laid out first, as that can still add rows and pages before the last
    // line and page are closed.
    if (m_table)
        endTable();
    finishLine(false, false);
    m_paragraphOpen = false;
    m_kept.reset();
    // Runs while the document still counts as open, so that header and footer are placed by the
    // last page's own size.
    closePage();
    m_flow.flush();
    // Closed before export and printing; a second endDoc then returns at once and does not print
    // again.
    m_open = false;
    m_ended = true;
    m_tags.clear();
    m_openTags.clear();
    emit pagesChanged();
    if (m_recordFlow)
        writeExport();
    if (!m_preview)
        printDoc(false);
}

// Discards everything without drawing a header or footer, exporting or printing, and leaves the
// control idle.
void PrintControl::killDoc()
{
    m_document.clear();
    m_flow.clear();
    m_tags.clear();
    m_openTags.clear();
    m_lineRuns.clear();
    m_table.reset();
    m_kept.reset();
    m_keepNext = 0;
    m_inKeptParagraph = false;
    m_open = false;
    m_ended = false;
    m_lineOpen = false;
    m_paragraphOpen = false;
    m_previewPage = 1;
    emit pagesChanged();
}

void PrintControl::newPage()
{
    // A table still being defined is laid out where the position stands when it ends.
    ensureDocument();
    finishLine(false, false);
    m_paragraphOpen = false;
    // A page asked for leaves a kept paragraph where it is.
    m_kept.reset();
    if (m_recordFlow)
        m_flow.flush();
    closePage();
    openPage(true);
}

// Unlike newPage, this leaves the kept block alone, so that turnPage can take the paragraph over
// to the new page.
void PrintControl::newPageForRoom()
{
    ensureDocument();
    finishLine(false, false);
    m_paragraphOpen = false;
    if (m_recordFlow)
        m_flow.flush();
    turnPage(true);
}

void PrintControl::setPreview(bool preview)
{
    m_preview = preview;
}

void PrintControl::setAbortWindow(bool show)
{
    m_abortWindow = show;
}

Page& PrintControl::page()
{
    if (m_document.pageCount() == 0)
        com::raise(com::ComError::ObjectVariableNotSet);
    return m_document.pages().last();
}

FlowSection PrintControl::currentSection() const
{
    FlowSection section;
    section.width = pageWidth();
    section.height = pageHeight();
    section.marginLeft = m_marginLeft;
    section.marginRight = m_marginRight;
    section.marginTop = m_marginTop;
    section.marginBottom = m_marginBottom;
    section.marginHeader = m_marginHeader;
    // Header and footer come from the flow's copies, so text set inside a page event stays out of
    // the section. Both use the header font, as there is no separate footer font.
    section.header = m_flowHeader;
    section.footer = m_flowFooter;
    section.headerFont = m_headerFont->spec();
    section.footerFont = m_headerFont->spec();
    section.pageBorder = m_pageBorder;
    return section;
}

void PrintControl::openPage(bool explicitStart)
{
    Page page;
    page.width = m_orientation ? m_paperHeight : m_paperWidth;
    page.height = m_orientation ? m_paperWidth : m_paperHeight;
    // The page is appended before the section is recorded, because currentSection takes its size
    // from the last page.
    m_document.pages() << page;
    m_pageHasBody = false;
    m_y = m_marginTop;
    m_xSet = false;
    m_x = m_marginLeft + m_indentLeft;
    m_lineOpen = false;
    if (m_recordFlow)
        m_flow.startPage(m_document.pageCount(), explicitStart, currentSection());
    // Raised after position and flow are set up, so a handler sees the new page number and may
    // move the position.
    raisePageEvent(&PrintControl::pageStarted);
    emit pagesChanged();
}

void PrintControl::closePage()
{
    if (m_document.pageCount() == 0)
        return;
    drawHeaderAndFooter();
    if (m_recordFlow) {
        // Taken after the header and footer events, so font or margin changes made by their
        // handlers are part of the recorded section.
        FlowSection section = currentSection();
        m_flow.finishPage(m_document.pageCount(), section);
    }
}

void PrintControl::raisePageEvent(void (PrintControl::*signal)())
{
    // The scope marks what the handler prints as event output, and the open line is put aside so
    // that this output cannot mix with an unfinished line of body text.
    EventScope scope(*this);
    LineState state = takeLineState();
    (this->*signal)();
    restoreLineState(std::move(state));
}

void PrintControl::drawHeaderAndFooter()
{
    raisePageEvent(&PrintControl::headerStarting);
    // Measured after headerStarting, since its handler may change the header font.
    const qint32 headerHeight = TextMetrics::of(m_headerFont->spec()).lineHeight();
    const qint32 headerTop = HeaderPlacement::of(currentSection(), headerHeight, 0).headerTop;
    const qint32 headerBottom = headerTop + headerHeight;
    if (!m_header.isEmpty())
        drawHeaderLine(m_header, headerTop);
    // The border is a pair of bits: 2 rules off the header and 1 the footer, so 3 draws both
    // lines.
    if (m_pageBorder & 2) {
        PageItem line;
        line.kind = PageItem::Line;
        line.x1 = m_marginLeft;
        line.x2 = pageWidth() - m_marginRight;
        line.y1 = line.y2 = headerBottom + 40;
        line.color = m_penColor;
        line.penWidth = 10;
        // The empty tag list keeps header and footer output out of tags that are still open in the
        // body.
        addItemToPage(line, {});
    }
    raisePageEvent(&PrintControl::headerDone);
    raisePageEvent(&PrintControl::footerStarting);
    // The footer handler may set the header font to the footer's.
    const qint32 footerHeight = TextMetrics::of(m_headerFont->spec()).lineHeight();
    const qint32 footerBottom = HeaderPlacement::of(currentSection(), 0, footerHeight).footerBottom;
    const qint32 footerTop = footerBottom - footerHeight;
    if (!m_footer.isEmpty())
        drawHeaderLine(m_footer, footerTop);
    if (m_pageBorder & 1) {
        PageItem line;
        line.kind = PageItem::Line;
        line.x1 = m_marginLeft;
        line.x2 = pageWidth() - m_marginRight;
        line.y1 = line.y2 = footerTop - 40;
        line.color = m_penColor;
        line.penWidth = 10;
        addItemToPage(line, {});
    }
    raisePageEvent(&PrintControl::footerDone);
}

void PrintControl::drawHeaderLine(const QString& text, qint32 top)
{
    const FontSpec font = m_headerFont->spec();
    const TextMetrics& metrics = TextMetrics::of(font);
    const qint32 fontIndex = m_document.fontIndex(font);
    const QStringList parts = text.split(u'|');
    const qint32 left = m_marginLeft;
    const qint32 right = pageWidth() - m_marginRight;
    // Parts after the third are ignored. An empty part is skipped but keeps its place, so
    // "||Total" prints on the right.
    for (qsizetype p = 0; p < qMin<qsizetype>(parts.size(), 3); ++p) {
        // "%d" is the page number, "%%" a percent sign.
        QString shown;
        const QString& part = parts.at(p);
        for (qsizetype i = 0; i < part.size(); ++i) {
            // A percent sign that is last or stands before another character is shown as it is. On
            // page 3, "Page %d|100%%|%" gives "Page 3", "100%" and "%".
            if (part.at(i) == u'%' && i + 1 < part.size()) {
                if (part.at(i + 1) == u'd') {
                    shown += QString::number(currentPage());
                    ++i;
                    continue;
                }
                if (part.at(i + 1) == u'%') {
                    shown += u'%';
                    ++i;
                    continue;
                }
            }
            shown += part.at(i);
        }
        if (shown.isEmpty())
            continue;
        const qint32 width = qint32(metrics.width(shown) + 0.5);
        // On letter paper with 1440 margins the line runs from 1440 to 10800; a text 1000 wide
        // starts at 5620 when centred and at 9800 on the right.
        qint32 x = left;
        if (p == 1)
            x = left + (right - left - width) / 2;
        else if (p == 2)
            x = right - width;
        PageItem item;
        item.kind = PageItem::Text;
        item.x1 = x;
        item.x2 = x + width;
        item.y1 = top;
        item.y2 = top + metrics.lineHeight();
        item.baseline = top + metrics.ascent();
        item.font = fontIndex;
        item.color = 0;
        item.text = shown;
        addItemToPage(item, {});
    }
}

// Header, footer, borders.

void PrintControl::setHeader(const QString& text)
{
    m_header = text;
    // Text set in a page event counts for the pages only; the flow keeps what was set outside
    // events.
    if (!inEvent())
        m_flowHeader = text;
}

void PrintControl::setFooter(const QString& text)
{
    m_footer = text;
    if (!inEvent())
        m_flowFooter = text;
}

void PrintControl::setPageBorder(qint32 border)
{
    // Clamped to 0..3, so only the two bits that drawHeaderAndFooter tests can be set.
    m_pageBorder = qBound(0, border, 3);
}

void PrintControl::setExportFile(const QString& path)
{
    m_exportFile = path;
}

void PrintControl::setExportFormat(qint32 format)
{
    m_exportFormat = format;
}

// Graphics.

void PrintControl::setX1(qint32 twips)
{
    m_x1 = twips;
}

void PrintControl::setY1(qint32 twips)
{
    m_y1 = twips;
}

void PrintControl::setX2(qint32 twips)
{
    m_x2 = twips;
}

void PrintControl::setY2(qint32 twips)
{
    m_y2 = twips;
}

// Takes its corners from the arguments and leaves X1..Y2 alone. The colours are copied into the
// item, so later colour changes do not affect it.
void PrintControl::drawRectangle(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    ensureDocument();
    PageItem item;
    item.kind = PageItem::Rectangle;
    item.x1 = left;
    item.y1 = top;
    item.x2 = right;
    item.y2 = bottom;
    item.color = m_penColor;
    item.penWidth = 10;
    item.filled = true;
    item.fill = m_brushColor;
    addItem(item);
}

// Preview.

void PrintControl::setMouseMode(qint32 mode)
{
    m_mouseMode = mode;
}

void PrintControl::setMousePointer(qint32 pointer)
{
    // An unchanged pointer sends no signal, so this can be called on every mouse move.
    if (pointer == m_mousePointer)
        return;
    m_mousePointer = pointer;
    emit mousePointerChanged(pointer);
}

void PrintControl::showPreviewArea(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    // The corners may come in either order. QRect counts both corner points as inside, so 100 to
    // 200 is 101 wide.
    emit previewAreaRequested(QRect(QPoint(left, top), QPoint(right, bottom)).normalized());
}

// Named formats.

PrintControl::Format PrintControl::currentFormat() const
{
    Format format;
    // Stores the font's values, not the shared object, so later font changes do not alter a saved
    // style. A field added to Format has to be handled both here and in applyFormat.
    format.font = m_font->spec();
    format.textColor = m_textColor;
    format.align = m_textAlign;
    format.marginLeft = m_marginLeft;
    format.marginTop = m_marginTop;
    format.marginRight = m_marginRight;
    format.marginBottom = m_marginBottom;
    format.indentLeft = m_indentLeft;
    format.indentRight = m_indentRight;
    format.indentFirst = m_indentFirst;
    format.lineSpacing = m_lineSpacing;
    format.spaceBefore = m_spaceBefore;
    format.spaceAfter = m_spaceAfter;
    return format;
}

void PrintControl::applyFormat(const Format& format)
{
    // Writes the members directly, so overridden setters do not run; the font is changed in place,
    // as in setFont.
    m_font->setSpec(format.font);
    m_textColor = format.textColor;
    m_textAlign = format.align;
    m_marginLeft = format.marginLeft;
    m_marginTop = format.marginTop;
    m_marginRight = format.marginRight;
    m_marginBottom = format.marginBottom;
    m_indentLeft = format.indentLeft;
    m_indentRight = format.indentRight;
    m_indentFirst = format.indentFirst;
    m_lineSpacing = format.lineSpacing;
    m_spaceBefore = format.spaceBefore;
    m_spaceAfter = format.spaceAfter;
}

void PrintControl::saveStyle(const QString& name)
{
    // Names are kept in lower case, so "Title" and "TITLE" are one style and saving again replaces
    // it.
    m_styles.insert(name.toLower(), currentFormat());
}

void PrintControl::applyStyle(const QString& name)
{
    const auto found = m_styles.constFind(name.toLower());
    // An unknown name raises before any setting is touched.
    if (found == m_styles.constEnd())
        com::raise(com::ComError::InvalidProcedureCall);
    applyFormat(*found);
}

void PrintControl::removeStyle(const QString& name)
{
    m_styles.remove(name.toLower());
}

bool PrintControl::hasStyle(const QString& name) const
{
    return m_styles.contains(name.toLower());
}

// Measuring.

void PrintControl::setMeasureText(const QString& text)
{
    const TextMetrics& metrics = TextMetrics::of(m_font->spec());
    // Adding 0.5 before the cast rounds to the nearest twip: 1234.6 gives 1235.
    m_measuredWidth = qint32(metrics.textWidth(text) + 0.5);
    m_measuredHeight = metrics.textHeight(text);
}

qint32 PrintControl::textWidth(const QString& text) const
{
    return qint32(TextMetrics::of(m_font->spec()).textWidth(text) + 0.5);
}

qint32 PrintControl::textHeight(const QString& text) const
{
    return TextMetrics::of(m_font->spec()).textHeight(text);
}

void PrintControl::getLineExtent()
{
    // Uses the same X1 and X2 that place pictures, so earlier values are lost. The first-line
    // indent is left out: on letter paper with 1440 margins and a left indent of 360 the result is
    // 1800 to 10800.
    m_x1 = m_marginLeft + m_indentLeft;
    m_x2 = pageWidth() - m_marginRight - m_indentRight;
}

} // namespace platform::print
