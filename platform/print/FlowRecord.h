#pragma once

#include "platform/print/PrintFont.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace platform::print {

/** A piece of text in one font and colour; a "\n" in it breaks the line. */
struct FlowRun
{
    QString text;
    FontSpec font;
    quint32 color = 0;
};

/** A paragraph as the flow keeps it; indents are relative to the page margins of its section. */
struct FlowParagraph
{
    QList<FlowRun> runs;
    qint32 align = 0; // 0 left, 1 centre, 2 right
    qint32 leftIndent = 0;
    qint32 rightIndent = 0;
    qint32 firstIndent = 0;
    qint32 spaceBefore = 0;
    qint32 spaceAfter = 0;
    qint32 lineSpacing = 100;
    /** Stays on one page with the paragraph that follows. */
    bool keepWithNext = false;
};

struct FlowTableCell
{
    QString text;
    FontSpec font;
    quint32 color = 0;
    qint32 align = 0; // horizontal plus 3 times vertical, as the table cells take it
    quint32 backColor = 0;
    qint32 width = 0;
    /** Continues the cell above, which spans this row. */
    bool mergedWithAbove = false;
    /** Spans the rows below. */
    bool startsRowSpan = false;
    qint32 borderTop = 0;
    qint32 borderBottom = 0;
    qint32 borderLeft = 0;
    qint32 borderRight = 0;
};

struct FlowTable
{
    /** Left edge relative to the section's left margin. */
    qint32 left = 0;
    QList<QList<FlowTableCell>> rows;
    quint32 borderColor = 0;
};

struct FlowPicture
{
    QByteArray png;
    qint32 pixelWidth = 0;
    qint32 pixelHeight = 0;
    qint32 width = 0; // twips
    qint32 height = 0;
};

/** A line of the document's contents: number and title, a dotted leader, and the page of a bookmark. */
struct FlowContentsLine
{
    /** Left edge relative to the section's left margin; the title starts numberWidth further right. */
    qint32 left = 0;
    qint32 numberWidth = 0;
    /** Where the page number ends, relative to the section's left margin. */
    qint32 right = 0;
    QString number;
    QString title;
    /** The bookmark whose page the line shows; page is shown until the reader works it out. */
    QString bookmark;
    QString page;
    FontSpec font;
    quint32 color = 0;
};

/** Page set-up that a word processor keeps per section. */
struct FlowSection
{
    qint32 width = 12240;
    qint32 height = 15840;
    qint32 marginLeft = 1440;
    qint32 marginRight = 1440;
    qint32 marginTop = 1440;
    qint32 marginBottom = 1440;
    qint32 marginHeader = 720;
    QString header;
    QString footer;
    FontSpec headerFont;
    FontSpec footerFont;
    qint32 pageBorder = 0;

    bool operator==(const FlowSection& other) const = default;
};

struct FlowItem
{
    enum Kind {
        Paragraph,
        Table,
        Picture,
        Rtf,
        Bookmark,
        ContentsLine,
    };
    Kind kind = Paragraph;
    FlowParagraph paragraph;
    FlowTable table;
    FlowPicture picture;
    /** The fragment of an Rtf item, the name of a Bookmark. */
    QString rtf;
    FlowContentsLine contentsLine;
};

/** What was laid out from one page start on: an explicit page start, or the page the flow ran on to. */
struct FlowSegment
{
    qint32 page = 1;
    /** The page's place in the document as it was built, which its printed page number counts; moving keeps it. */
    qint32 number = 1;
    bool explicitStart = true;
    FlowSection section;
    QList<FlowItem> items;
};

/**
 * The document as a flow of paragraphs, tables, pictures, page starts and RTF fragments, recorded from the same
 * calls that lay out the pages, so that it can be written as a word-processor document. Segments follow the pages
 * when pages are moved.
 */
class FlowRecord
{
public:
    void clear();
    /** Opens a segment for a page that has just begun. */
    void startPage(qint32 page, bool explicitStart, const FlowSection& section);
    /** The set-up of the segment of a page, as it stands when the page is finished. */
    void finishPage(qint32 page, const FlowSection& section);
    /** Adds a run to the open paragraph, opening one with the format when none is open. */
    void addRun(const FlowRun& run, const FlowParagraph& format);
    /** Ends the open paragraph (an empty one when none is open) with the runs' format. */
    void endParagraph(const FlowRun& lastRun, const FlowParagraph& format);
    /** Ends an open paragraph, keeping what it holds; nothing when none is open. */
    void flush();
    void addTable(const FlowTable& table);
    void addPicture(const FlowPicture& picture);
    void addRtf(const QString& rtf);
    /** Marks the place that a page reference can name. */
    void addBookmark(const QString& name);
    void addContentsLine(const FlowContentsLine& line);
    /** Takes the items of a segment from `first` on, which go over to the page begun after it. */
    QList<FlowItem> takeItems(qsizetype segment, qsizetype first);
    /** Puts items in front of what the last segment holds. */
    void prependItems(const QList<FlowItem>& items);
    /** Reorders the segments as the pages were moved: order lists the old page numbers in their new order. */
    void movePages(const QList<qint32>& order);
    /** Keeps the segments of pages first..last, numbered from 1. */
    void keepPages(qint32 first, qint32 last);

    const QList<FlowSegment>& segments() const { return m_segments; }
    QList<FlowSegment>& segments() { return m_segments; }

private:
    FlowSegment& current();

    QList<FlowSegment> m_segments;
    std::optional<FlowParagraph> m_open;
    /** The segment the open paragraph began in. */
    qint32 m_openSegment = 0;
};

} // namespace platform::print
