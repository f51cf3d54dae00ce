/*
 * Keeps margins, pen, fonts and footer text right while the print control lays out pages, working
 * from the state kept in m_state. A header or footer start handler saves the pen colour and its
 * done handler puts it back. Both pairs share the one SavedPenColor, so a pair has to finish
 * before the other starts.
 */
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/TextWrapBlock.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "platform/com/Variant.h"
#include "platform/print/PrintControl.h"

#include <QtCore/QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::PrintControl;

namespace WXN8_Publish {

namespace {

/** Sets the page surface's left margin to a setting's margin, when the setting gives one. */
void setMarginFrom(PrintControl& control, const QVariant& margin, const QVariant& indent = QVariant())
{
    if (!margin.isValid() || margin.isNull())
        return;
    control.setMarginLeft(margin.toInt() + (indent.isValid() ? indent.toInt() : 0));
}

} // namespace

void VSPrintExport::onLineStarted()
{
    if (!m_state.WrapBlocks || m_state.WrapBlocks->isEmpty())
        return;
    PrintControl& control = printer();
    const std::shared_ptr<TextWrapBlock> block = m_state.WrapBlocks->first();
    // Only the first block steers lines, and only down to its bottom; a line that starts exactly
    // there still wraps.
    if (control.currentY() > block->currentYBottom)
        return;
    const QString align = block->sAlign.toLower();
    if (align == u"left"_s) {
        control.setIndentLeft(0);
        control.setMarginLeft(block->TempMarginLeft);
        control.setCurrentX(block->TempMarginLeft);
    } else if (align == u"right"_s) {
        control.setIndentLeft(0);
        control.setMarginLeft(block->restoreMarginLeft);
        control.setCurrentX(block->restoreIndentLeft + control.marginLeft());
    }
}

void VSPrintExport::onPageStarted()
{
    // A block's bottom is a Y position on the page just left, so it means nothing here and would
    // shift the first lines.
    m_state.WrapBlocks.reset();
    if (!m_watermark.isEmpty())
        DrawWatermark();
    PrintControl& control = printer();
    if (m_state.InPlanTable && m_docTablePrintSettings)
        setMarginFrom(control, m_docTablePrintSettings->MarginLeft, m_docTablePrintSettings->IndentLeft);
    // The range end is a printed number, so the offset comes off first: with an end of 12 and an
    // offset of 4, page 8 is the last and page 9 sends earlyexit.
    if (m_state.UsePrintRange && m_state.PrintRangeTo != -1 &&
        m_state.PrintRangeTo - m_state.FirstPageOffset < control.currentPage())
        emit NotifyEvent(u"earlyexit"_s);
    // Set last, so inside an HTML table this margin wins over the plan table's.
    if (m_state.InHTMLTable)
        control.setMarginLeft(m_state.HTMLTableLeft);
}

void VSPrintExport::onHeaderStarting()
{
    PrintControl& control = printer();
    m_state.SavedPenColor = control.penColor();
    control.setPenColor(0);
    if (const auto settings = pageSettings())
        setMarginFrom(control, settings->MarginLeft);
}

void VSPrintExport::onFooterStarting()
{
    PrintControl& control = printer();
    m_state.SavedPenColor = control.penColor();
    control.setPenColor(0);
    const auto settings = pageSettings();
    if (settings) {
        setMarginFrom(control, settings->MarginLeft);
        // The footer is drawn with the control's header font, so that font is swapped here and
        // onFooterDone puts the header's own back.
        if (settings->FooterFont)
            control.setHeaderFont(*settings->FooterFont);
    }
    if (m_state.AppendixMode)
        m_state.AppendixPageCount = qint16(m_state.AppendixPageCount + 1);
    // The contents pages go before the body, whose pages they number: they keep the empty footer of their set-up.
    const bool contentsPage = m_state.TOCFirstPage > 0 && control.currentPage() >= m_state.TOCFirstPage &&
                              (m_state.TOCLastPage == 0 || control.currentPage() <= m_state.TOCLastPage);
    // A TOCLastPage of 0 leaves the contents open-ended. The number goes into a copy of the
    // template, so %d is there again for the next page: page 3 with an offset of 4 prints 7.
    if (settings && !contentsPage) {
        static const QRegularExpression pageNumber(u"%d"_s, QRegularExpression::CaseInsensitiveOption);
        QString footer = settings->Footer();
        footer.replace(pageNumber, QString::number(control.currentPage() + m_state.FirstPageOffset));
        control.setFooter(footer);
    } else if (contentsPage) {
        control.setFooter(QString());
    }
}

void VSPrintExport::onHeaderDone()
{
    printer().setPenColor(m_state.SavedPenColor);
}

void VSPrintExport::onFooterDone()
{
    PrintControl& control = printer();
    const auto settings = pageSettings();
    if (settings && settings->HeaderFont)
        control.setHeaderFont(*settings->HeaderFont);
    control.setPenColor(m_state.SavedPenColor);
}

// Borrows the control's current font, colour, alignment and position, and has to give them back,
// since body text continues from them.
void VSPrintExport::DrawWatermark()
{
    if (m_watermark.isEmpty())
        return;
    PrintControl& control = printer();
    const double size = com::roundHalfEven(control.fontSize());
    const qint32 align = control.textAlign();
    const qint32 y = control.currentY();
    const qint32 x = control.currentX();
    const qint32 color = control.textColor();
    const QString name = control.fontName();
    const bool bold = control.fontBold();
    const bool italic = control.fontItalic();
    const qint32 indent = control.indentLeft();

    control.setFontSize(20);
    control.setTextAlign(7);
    control.setIndentLeft(0);
    // With a page height of 15840, margins up to 720 put the text at 15190 and a margin of 1440
    // puts it at 14470. The two formulas meet at 720, so there is no jump.
    if (control.marginBottom() <= 720)
        control.setCurrentY(control.pageHeight() - 650);
    else
        control.setCurrentY(control.pageHeight() - control.marginBottom() + 70);
    control.setTextColor(200 | 200 << 8 | 200 << 16);
    control.setFontName(u"Arial"_s);
    control.setFontBold(true);
    control.setFontItalic(false);
    control.addText(m_watermark);
    control.textLineReset();

    control.setFontSize(size);
    control.setTextAlign(align);
    control.setIndentLeft(indent);
    control.setCurrentY(y);
    control.setCurrentX(x);
    control.setTextColor(color);
    control.setFontName(name);
    control.setFontBold(bold);
    control.setFontItalic(italic);
}

} // namespace WXN8_Publish
