#pragma once

#include "platform/print/FlowRecord.h"
#include "platform/print/PageDocument.h"
#include "platform/print/PrintFont.h"
#include "platform/print/TableModel.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace platform::print {

/**
 * The page surface: flows paragraphs and text runs over pages between margins and indents, builds tables cell by
 * cell, places pictures and rectangles, draws headers and footers, keeps tags that can be found by their leading
 * text and by area, keeps the finished pages (which can be moved, saved, reloaded, previewed, printed and written
 * as PDF), and records the same calls as a flow that is written as RTF when the document ends.
 *
 * Lengths are twips; font sizes points; colours 0x00BBGGRR; line spacing per cent. Text is laid out by lines:
 * a line's top is CurrentY where the line begins, its baseline lies the first font's ascent below that top, and
 * the line advances by the tallest font seen on it (times LineSpacing inside a paragraph). A later, larger run
 * cannot push the line down after the fact. CR LF (or a lone CR) ends a paragraph, LF breaks the line within it.
 *
 * Events are raised synchronously: lineStarted before each new line is placed (a handler may set MarginLeft,
 * IndentLeft and CurrentX for that line), pageStarted as each page begins, and headerStarting, headerDone,
 * footerStarting, footerDone around the header and footer, which are drawn when a page is finished. Output made
 * inside a handler never breaks a page and is not part of the flow.
 *
 * Errors raise com::ComError.
 */
class PrintControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FontName READ fontName WRITE setFontName)
    Q_PROPERTY(double FontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(bool FontBold READ fontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ fontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontUnderline READ fontUnderline WRITE setFontUnderline)
    Q_PROPERTY(bool FontStrikethru READ fontStrikethru WRITE setFontStrikethru)
    Q_PROPERTY(qint32 TextColor READ textColor WRITE setTextColor)
    Q_PROPERTY(qint32 PenColor READ penColor WRITE setPenColor)
    Q_PROPERTY(qint32 BrushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(qint32 MarginLeft READ marginLeft WRITE setMarginLeft)
    Q_PROPERTY(qint32 MarginTop READ marginTop WRITE setMarginTop)
    Q_PROPERTY(qint32 MarginRight READ marginRight WRITE setMarginRight)
    Q_PROPERTY(qint32 MarginBottom READ marginBottom WRITE setMarginBottom)
    Q_PROPERTY(qint32 MarginHeader READ marginHeader WRITE setMarginHeader)
    Q_PROPERTY(qint32 IndentLeft READ indentLeft WRITE setIndentLeft)
    Q_PROPERTY(qint32 IndentRight READ indentRight WRITE setIndentRight)
    Q_PROPERTY(qint32 IndentFirst READ indentFirst WRITE setIndentFirst)
    Q_PROPERTY(qint32 LineSpacing READ lineSpacing WRITE setLineSpacing)
    Q_PROPERTY(qint32 SpaceBefore READ spaceBefore WRITE setSpaceBefore)
    Q_PROPERTY(qint32 SpaceAfter READ spaceAfter WRITE setSpaceAfter)
    Q_PROPERTY(qint32 TextAlign READ textAlign WRITE setTextAlign)
    Q_PROPERTY(qint32 Orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(qint32 Copies READ copies WRITE setCopies)
    Q_PROPERTY(QString Device READ device WRITE setDevice)
    Q_PROPERTY(qint32 PageWidth READ pageWidth)
    Q_PROPERTY(qint32 PageHeight READ pageHeight)
    Q_PROPERTY(qint32 CurrentX READ currentX WRITE setCurrentX)
    Q_PROPERTY(qint32 CurrentY READ currentY WRITE setCurrentY)
    Q_PROPERTY(qint32 CurrentPage READ currentPage)
    Q_PROPERTY(qint32 PageCount READ pageCount)
    Q_PROPERTY(qint32 PreviewPage READ previewPage WRITE setPreviewPage)
    Q_PROPERTY(bool Preview READ isPreview WRITE setPreview)
    Q_PROPERTY(bool AbortWindow READ abortWindow WRITE setAbortWindow)
    Q_PROPERTY(QString ExportFile READ exportFile WRITE setExportFile)
    Q_PROPERTY(qint32 ExportFormat READ exportFormat WRITE setExportFormat)
    Q_PROPERTY(QString Header READ header WRITE setHeader)
    Q_PROPERTY(QString Footer READ footer WRITE setFooter)
    Q_PROPERTY(qint32 PageBorder READ pageBorder WRITE setPageBorder)
    Q_PROPERTY(qint32 X1 READ x1 WRITE setX1)
    Q_PROPERTY(qint32 Y1 READ y1 WRITE setY1)
    Q_PROPERTY(qint32 X2 READ x2 WRITE setX2)
    Q_PROPERTY(qint32 Y2 READ y2 WRITE setY2)
    Q_PROPERTY(qint32 TableBorder READ tableBorder WRITE setTableBorder)
    Q_PROPERTY(qint32 TableLineWidth READ tableLineWidth WRITE setTableLineWidth)
    Q_PROPERTY(qint32 TableInnerBorderWidth READ tableInnerBorderWidth WRITE setTableInnerBorderWidth)
    Q_PROPERTY(qint32 TableBorderWidth READ tableBorderWidth WRITE setTableBorderWidth)
    Q_PROPERTY(qint32 MouseMode READ mouseMode WRITE setMouseMode)
    Q_PROPERTY(qint32 MousePointer READ mousePointer WRITE setMousePointer)
    Q_PROPERTY(qint32 EngineState READ engineState)

public:
    enum : qint32 {
        ExportRtf = 4,
        PointerLink = 50,
    };

    explicit PrintControl(QObject* parent = nullptr);
    ~PrintControl() override;

    // Text.
    /** Prints a paragraph: continues an open line, wraps, aligns, and ends the paragraph; "" is a blank line. */
    virtual void addParagraph(const QString& text);
    /** Prints text at the current position without ending the paragraph; it wraps at the right edge. */
    virtual void addText(const QString& text);
    /** An RTF fragment for the RTF file; it draws nothing on the pages. */
    virtual void addRtf(const QString& rtf);
    /** A bookmark at this place of the RTF file, which a page reference can name; it draws nothing on the pages. */
    virtual void addBookmark(const QString& name);
    /**
     * A contents line for the RTF file only: number and title from indent (twips right of the text's left edge,
     * the title numberWidth further), then a dotted leader and the page of the bookmark, ending width right of the
     * text's left edge. page is shown until the reader works out the bookmark's page.
     */
    virtual void addContentsLine(qint32 indent,
                                 qint32 numberWidth,
                                 qint32 width,
                                 const QString& number,
                                 const QString& title,
                                 const QString& bookmark,
                                 const QString& page);
    /** While held, what is printed goes on the pages only and stays out of the RTF file. */
    void holdFlow(bool held) { m_flowHeld = held; }
    /** Ends an open line where it is, without moving down. */
    virtual void textLineReset();
    /**
     * The next paragraph stays on one page with the first `lines` lines that follow it (lines of text or table rows;
     * a picture counts for all): when they would begin a new page, the paragraph goes over with them, unless it
     * stands at the top of its page. A page begun by newPage leaves it where it is. The RTF file keeps it with the
     * next paragraph.
     */
    void keepWithNext(qint32 lines);

    // Fonts and colours.
    /** The current font object; its values are the control's font. */
    std::shared_ptr<PrintFont> font() const { return m_font; }
    virtual void setFont(const PrintFont& font);
    /** The font of header and footer; the same object until it is replaced. */
    std::shared_ptr<PrintFont> headerFont() const { return m_headerFont; }
    virtual void setHeaderFont(const PrintFont& font);
    QString fontName() const { return m_font->Name; }
    /** A face the control does not have is refused: the name stays as it was. */
    virtual void setFontName(const QString& name);
    double fontSize() const { return m_font->Size; }
    virtual void setFontSize(double points);
    bool fontBold() const { return m_font->Bold; }
    virtual void setFontBold(bool bold);
    bool fontItalic() const { return m_font->Italic; }
    virtual void setFontItalic(bool italic);
    bool fontUnderline() const { return m_font->Underline; }
    virtual void setFontUnderline(bool underline);
    bool fontStrikethru() const { return m_font->Strikethrough; }
    virtual void setFontStrikethru(bool strikethrough);
    qint32 textColor() const { return qint32(m_textColor); }
    virtual void setTextColor(qint32 color);
    /** Colour of lines, table borders and rectangle outlines. */
    qint32 penColor() const { return qint32(m_penColor); }
    virtual void setPenColor(qint32 color);
    /** Fill of rectangles. */
    qint32 brushColor() const { return qint32(m_brushColor); }
    virtual void setBrushColor(qint32 color);

    // Margins, indents, spacing, alignment.
    qint32 marginLeft() const { return m_marginLeft; }
    virtual void setMarginLeft(qint32 twips);
    qint32 marginTop() const { return m_marginTop; }
    virtual void setMarginTop(qint32 twips);
    qint32 marginRight() const { return m_marginRight; }
    virtual void setMarginRight(qint32 twips);
    qint32 marginBottom() const { return m_marginBottom; }
    virtual void setMarginBottom(qint32 twips);
    /** Distance of the header from the top edge, and of the footer from the bottom edge; 0 places both inside the
     * margins, clear of the paper's unprintable strip (HeaderPlacement). */
    qint32 marginHeader() const { return m_marginHeader; }
    virtual void setMarginHeader(qint32 twips);
    qint32 indentLeft() const { return m_indentLeft; }
    virtual void setIndentLeft(qint32 twips);
    qint32 indentRight() const { return m_indentRight; }
    virtual void setIndentRight(qint32 twips);
    /** Extra indent of a paragraph's first line. */
    qint32 indentFirst() const { return m_indentFirst; }
    virtual void setIndentFirst(qint32 twips);
    qint32 lineSpacing() const { return m_lineSpacing; }
    virtual void setLineSpacing(qint32 percent);
    qint32 spaceBefore() const { return m_spaceBefore; }
    virtual void setSpaceBefore(qint32 twips);
    /** A length as twips or as text with a unit ("12pt", "0.25in"); raises InvalidProcedureCall for other text. */
    void setSpaceBefore(const QVariant& length);
    qint32 spaceAfter() const { return m_spaceAfter; }
    virtual void setSpaceAfter(qint32 twips);
    void setSpaceAfter(const QVariant& length);
    /** 0, 3, 6 left; 1, 4, 7 centred; 2, 5, 8 right. */
    qint32 textAlign() const { return m_textAlign; }
    virtual void setTextAlign(qint32 align);

    // Page and position.
    /** 0 portrait, 1 landscape: the pages that follow, and the current page while nothing is printed on it. */
    qint32 orientation() const { return m_orientation; }
    virtual void setOrientation(qint32 orientation);
    qint32 copies() const { return m_copies; }
    virtual void setCopies(qint32 copies);
    /** The printer; the system's default printer until set. */
    QString device() const;
    virtual void setDevice(const QString& name);
    /** The installed printers, 0-based; raises SubscriptOutOfRange beyond them. */
    QString devices(qint32 index) const;
    qint32 deviceCount() const;
    /** The paper, as width and height of a portrait page; letter (12240 by 15840) until set. */
    void setPaperSize(qint32 width, qint32 height);
    qint32 paperWidth() const { return m_paperWidth; }
    qint32 paperHeight() const { return m_paperHeight; }
    /** Size of the current page, or of the next when no page is open. */
    qint32 pageWidth() const;
    qint32 pageHeight() const;
    qint32 currentX() const { return m_x; }
    virtual void setCurrentX(qint32 twips);
    qint32 currentY() const { return m_y; }
    virtual void setCurrentY(qint32 twips);
    qint32 currentPage() const { return m_document.pageCount(); }
    qint32 pageCount() const { return m_document.pageCount(); }
    qint32 previewPage() const { return m_previewPage; }
    virtual void setPreviewPage(qint32 page);

    // Document.
    virtual void startDoc();
    /** Finishes the last page; writes the RTF export file; prints the pages when not previewing. */
    virtual void endDoc();
    virtual void killDoc();
    virtual void newPage();
    /** A new page for output that needs the room: a paragraph kept with what follows goes over with it. */
    void newPageForRoom();
    /** 1 while a document is open, else 0 (idle). */
    qint32 engineState() const { return m_open ? 1 : 0; }
    bool isDocumentOpen() const { return m_open; }
    /** True keeps the pages; false sends them to the printer when the document ends. */
    bool isPreview() const { return m_preview; }
    virtual void setPreview(bool preview);
    bool abortWindow() const { return m_abortWindow; }
    virtual void setAbortWindow(bool show);
    /** Prints the kept pages on the printer (or the print file); raises PrinterError when it cannot. */
    virtual void printDoc(bool showDialog);
    /** Kind 0: the printer dialog; 1 when the user confirmed (printer, copies and paper then change), else 0. */
    virtual qint32 printDialog(qint32 kind);
    /** The title and accept button of the printer dialog while it sets the printer up rather than prints; empty
     *  texts give the print dialog's own. */
    void setSetUpTexts(const QString& title, const QString& acceptText)
    {
        m_setUpTitle = title;
        m_setUpAccept = acceptText;
    }
    /** Prints into a PDF file instead of the printer; "" prints on the printer again. */
    void setPrintFile(const QString& path) { m_printFile = path; }
    QString printFile() const { return m_printFile; }

    /** Writes pages first..last (1-based; -1 for the last) to a file; raises on failure, the file unchanged. */
    virtual void saveDoc(const QString& path, qint32 first = 1, qint32 last = -1);
    /** Replaces the pages with a file written by saveDoc; raises for a file it cannot read. */
    virtual void loadDoc(const QString& path);
    /** Moves pages first..last in front of all others (and the flow with them; a written RTF file follows). */
    virtual void movePages(qint32 first, qint32 last);

    /** The file the flow is written to as RTF when the document ends (with ExportFormat 4). */
    QString exportFile() const { return m_exportFile; }
    virtual void setExportFile(const QString& path);
    qint32 exportFormat() const { return m_exportFormat; }
    virtual void setExportFormat(qint32 format);
    /** The number the RTF file gives its first page. */
    void setPageNumberStart(qint32 number) { m_pageNumberStart = number; }

    // Header, footer, borders.
    /** Up to three parts split by "|" (left, centre, right); "%d" is the page number and "%%" a percent sign. */
    QString header() const { return m_header; }
    virtual void setHeader(const QString& text);
    QString footer() const { return m_footer; }
    virtual void setFooter(const QString& text);
    /** 0 none, 1 a line above the footer, 2 a line under the header, 3 both. */
    qint32 pageBorder() const { return m_pageBorder; }
    virtual void setPageBorder(qint32 border);

    // Graphics.
    qint32 x1() const { return m_x1; }
    virtual void setX1(qint32 twips);
    qint32 y1() const { return m_y1; }
    virtual void setY1(qint32 twips);
    qint32 x2() const { return m_x2; }
    virtual void setX2(qint32 twips);
    qint32 y2() const { return m_y2; }
    virtual void setY2(qint32 twips);
    /** Draws a picture into X1, Y1, X2, Y2. */
    virtual void setPicture(const QImage& image);
    virtual void setPicture(const QPicture& picture);
    /** A rectangle filled with BrushColor and outlined with PenColor. */
    virtual void drawRectangle(qint32 left, qint32 top, qint32 right, qint32 bottom);

    // Tags.
    /** Tags what is output until endTag; tags nest. */
    virtual void startTag(const QString& text);
    virtual void endTag();
    /** The page of the first tag whose text begins with prefix (case-sensitive), its area in X1..Y2; 0 when none. */
    virtual qint32 findTag(const QString& prefix);
    /** The text of the tag found in an area of a page (an exact area first, else the smallest that meets it). */
    virtual QString tagAt(qint32 left, qint32 top, qint32 right, qint32 bottom, qint32 page) const;
    /** The tag under a point of the preview page. */
    virtual QString tagAtPreview(qint32 x, qint32 y) const;

    // Measuring.
    virtual void setMeasureText(const QString& text);
    qint32 measuredWidth() const { return m_measuredWidth; }
    qint32 measuredHeight() const { return m_measuredHeight; }
    virtual qint32 textWidth(const QString& text) const;
    virtual qint32 textHeight(const QString& text) const;
    /** Sets X1 and X2 to the free line between the margins and indents. */
    virtual void getLineExtent();

    // Tables.
    /** 0 none, 1 a line under the table, 2 above it, 3 above and under it, 4 a box around it, 7 a box and every
     *  line between cells. */
    qint32 tableBorder() const { return m_tableBorder; }
    virtual void setTableBorder(qint32 code);
    /** Stored; tables have no heading rows for it to rule off. */
    qint32 tableLineWidth() const { return m_tableLineWidth; }
    virtual void setTableLineWidth(qint32 twips);
    qint32 tableInnerBorderWidth() const { return m_tableInnerBorderWidth; }
    virtual void setTableInnerBorderWidth(qint32 twips);
    qint32 tableBorderWidth() const { return m_tableBorderWidth; }
    virtual void setTableBorderWidth(qint32 twips);
    virtual void startTable();
    /** Ends the table definition and lays the table out below the current position, breaking pages between rows. */
    virtual void endTable();
    /** A row (see TableModel::addRow); the header is not used. Outside a table definition the row prints at once. */
    virtual void addTable(const QString& format, const QString& header, const QString& body);
    virtual void setTableCell(CellSetting setting,
                              const QVariant& value,
                              qint32 row = 0,
                              qint32 column = 0,
                              qint32 row2 = 0,
                              qint32 column2 = 0);
    virtual QVariant tableCell(CellSetting setting, qint32 row = 0, qint32 column = 0) const;
    bool isTableOpen() const { return m_table.has_value(); }

    // Preview.
    qint32 mouseMode() const { return m_mouseMode; }
    virtual void setMouseMode(qint32 mode);
    /** 0 the default pointer, 50 the link pointer. */
    qint32 mousePointer() const { return m_mousePointer; }
    virtual void setMousePointer(qint32 pointer);
    /** Asks the preview to bring an area of the preview page into view. */
    virtual void showPreviewArea(qint32 left, qint32 top, qint32 right, qint32 bottom);

    // Named formats: font, colour, alignment, margins, indents and spacing.
    virtual void saveStyle(const QString& name);
    /** Raises InvalidProcedureCall for an unknown name. */
    virtual void applyStyle(const QString& name);
    virtual void removeStyle(const QString& name);
    bool hasStyle(const QString& name) const;

    const PageDocument& document() const { return m_document; }
    const FlowRecord& flow() const { return m_flow; }
    /** Paints the kept pages on a paged device (a printer or a PDF writer), one device page each. */
    bool paintPages(QPagedPaintDevice& device) const;

signals:
    void lineStarted();
    void pageStarted();
    void headerStarting();
    void headerDone();
    void footerStarting();
    void footerDone();
    void printError(qint32 number);
    /** Pages were added, finished, moved, loaded or discarded. */
    void pagesChanged();
    void previewPageChanged(qint32 page);
    void previewAreaRequested(const QRect& area);
    void mousePointerChanged(qint32 pointer);

private:
    /** What a named format keeps. */
    struct Format
    {
        FontSpec font;
        quint32 textColor = 0;
        qint32 align = 0;
        qint32 marginLeft = 0;
        qint32 marginTop = 0;
        qint32 marginRight = 0;
        qint32 marginBottom = 0;
        qint32 indentLeft = 0;
        qint32 indentRight = 0;
        qint32 indentFirst = 0;
        qint32 lineSpacing = 100;
        qint32 spaceBefore = 0;
        qint32 spaceAfter = 0;
    };
    /** A tag and where its output landed: an area on each page, as an index into that page's tags. */
    struct TagState
    {
        QString text;
        bool open = true;
        qint32 startPage = 1;
        QRect startArea;
        QHash<qint32, qint32> entries;
    };
    /** Text of the open line, placed when the line ends (then aligned) with the tags open when it was printed. */
    struct PendingRun
    {
        PageItem item;
        QList<qint32> tags;
    };
    /** The open line and paragraph, put aside while a page event runs. */
    struct LineState
    {
        bool lineOpen = false;
        bool paragraphOpen = false;
        bool firstLine = true;
        bool xSet = false;
        bool lineHasText = false;
        qint32 lineTop = 0;
        qint32 lineBaseline = 0;
        qint32 lineHeight = 0;
        qint32 lineLeft = 0;
        qint32 lineRight = 0;
        qint32 lineAlign = 0;
        QList<PendingRun> runs;
    };
    /** A paragraph kept with the lines that follow it: where it began, and how many of them are still to come. */
    struct KeptBlock
    {
        qint32 page = 0;
        size_t item = 0;
        qsizetype tag = 0;
        qint32 top = 0;
        qsizetype flowSegment = 0;
        qsizetype flowItem = 0;
        /** Something stands above it on its page, so a new page gives it more room. */
        bool movable = false;
        bool paragraphEnded = false;
        bool followed = false;
        qint32 linesToCome = 0;
    };
    /** What a page turn takes over to the next page: the kept paragraph and what followed it. */
    struct CarriedBlock
    {
        std::vector<PageItem> items;
        QList<PageTag> tags;
        /** Tags with an area among them, and that area's place among the carried areas. */
        QList<std::pair<qint32, qsizetype>> tagAreas;
        QList<FlowItem> flowItems;
        qint32 top = 0;
        qint32 height = 0;
    };
    /** Marks output made inside an event handler: it never breaks a page and stays out of the flow. */
    class EventScope
    {
    public:
        explicit EventScope(PrintControl& control) : m_control(control) { ++m_control.m_eventDepth; }
        ~EventScope() { --m_control.m_eventDepth; }
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        PrintControl& m_control;
    };

    Format currentFormat() const;
    void applyFormat(const Format& format);
    void ensureDocument();
    void openPage(bool explicitStart);
    void closePage();
    /** Ends the page for output that did not fit, and begins the next with a kept paragraph that was left alone. */
    void turnPage(bool explicitStart);
    std::optional<CarriedBlock> takeKeptBlock(bool explicitStart);
    void putCarriedBlock(CarriedBlock&& block);
    void startKeptParagraph();
    void endKeptParagraph();
    /** Lines of text or table rows placed after a kept paragraph. */
    void countFollowing(qint32 lines);
    void drawHeaderAndFooter();
    void drawHeaderLine(const QString& text, qint32 top);
    FlowSection currentSection() const;
    Page& page();
    bool inEvent() const { return m_eventDepth > 0; }
    /** Output now goes into the flow of the RTF file too. */
    bool recordsFlow() const { return m_recordFlow && !inEvent() && !m_flowHeld; }
    /** Puts an item on the current page, in the open tags. */
    void addItem(PageItem item);
    void addItemToPage(PageItem item, const QList<qint32>& tags);

    // Text flow.
    void flowText(const QString& text, bool paragraph);
    void flowPiece(const QString& piece, bool paragraph);
    void startLine();
    void finishLine(bool advance, bool paragraph);
    void endParagraph(bool paragraph);
    LineState takeLineState();
    void restoreLineState(LineState&& state);
    /** Raises a page event with the open line put aside. */
    void raisePageEvent(void (PrintControl::*signal)());
    void placeRun(const QString& text, qint32 width);
    qint32 lineLeft() const;
    qint32 lineRight() const;
    qint32 bodyBottom() const;
    FlowParagraph flowFormat() const;
    FlowRun flowRun(const QString& text) const;

    // Tables.
    void layoutTable(const TableModel& table);
    /** Lays out a table's rows in columns of the widths given, its row height following its type scale. */
    void placeTable(const TableModel& table, const QList<qint32>& widths, double typeScale);
    FlowTable flowTable(const TableModel& table, const QList<qint32>& widths, qint32 left) const;

    void writeExport();
    void placePicture(std::shared_ptr<const PagePicture> picture);

    PageDocument m_document;
    FlowRecord m_flow;
    bool m_open = false;
    bool m_ended = false;
    bool m_pageHasBody = false;
    int m_eventDepth = 0;

    std::shared_ptr<PrintFont> m_font;
    std::shared_ptr<PrintFont> m_headerFont;
    quint32 m_textColor = 0;
    quint32 m_penColor = 0;
    quint32 m_brushColor = 0xFFFFFF;

    qint32 m_marginLeft = 1440;
    qint32 m_marginTop = 1440;
    qint32 m_marginRight = 1440;
    qint32 m_marginBottom = 1440;
    qint32 m_marginHeader = 720;
    qint32 m_indentLeft = 0;
    qint32 m_indentRight = 0;
    qint32 m_indentFirst = 0;
    qint32 m_lineSpacing = 100;
    qint32 m_spaceBefore = 0;
    qint32 m_spaceAfter = 0;
    qint32 m_textAlign = 0;

    qint32 m_orientation = 0;
    qint32 m_paperWidth = 12240;
    qint32 m_paperHeight = 15840;
    qint32 m_copies = 1;
    mutable std::optional<QString> m_device;
    mutable std::optional<QStringList> m_devices;
    QString m_printFile;
    QString m_setUpTitle;
    QString m_setUpAccept;
    bool m_preview = true;
    bool m_abortWindow = false;
    qint32 m_previewPage = 1;

    QString m_exportFile;
    qint32 m_exportFormat = 0;
    bool m_recordFlow = false;
    bool m_flowHeld = false;
    qint32 m_pageNumberStart = 1;

    QString m_header;
    QString m_footer;
    // Header and footer as set outside the page events: what the flow keeps per section.
    QString m_flowHeader;
    QString m_flowFooter;
    qint32 m_pageBorder = 0;

    qint32 m_x = 1440;
    qint32 m_y = 1440;
    bool m_xSet = false;
    qint32 m_x1 = 0;
    qint32 m_y1 = 0;
    qint32 m_x2 = 0;
    qint32 m_y2 = 0;

    // The open line and paragraph.
    bool m_lineOpen = false;
    bool m_paragraphOpen = false;
    bool m_firstLine = true;
    qint32 m_lineTop = 0;
    qint32 m_lineBaseline = 0;
    qint32 m_lineHeight = 0;
    qint32 m_lineLeft = 0;
    qint32 m_lineRight = 0;
    qint32 m_lineAlign = 0;
    bool m_lineHasText = false;
    QList<PendingRun> m_lineRuns;

    qint32 m_measuredWidth = 0;
    qint32 m_measuredHeight = 0;

    std::optional<TableModel> m_table;
    qint32 m_tableBorder = 0;
    qint32 m_tableLineWidth = 10;
    qint32 m_tableInnerBorderWidth = 10;
    qint32 m_tableBorderWidth = 10;

    qint32 m_mouseMode = 0;
    qint32 m_mousePointer = 0;

    qint32 m_keepNext = 0;
    bool m_inKeptParagraph = false;
    std::optional<KeptBlock> m_kept;

    std::vector<TagState> m_tags;
    QList<qint32> m_openTags;
    QHash<QString, Format> m_styles;
};

} // namespace platform::print
