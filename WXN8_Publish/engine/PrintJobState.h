#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace common {
class colTableStyles;
class ResXMLMessageItem;
} // namespace common

namespace WXN8_Publish {

class TextWrapBlock;

/** The state of one print job that the engine's parts share. */
struct PrintJobState
{
    QString TargetFile;
    qint32 TargetDocType = 0;
    bool DocumentEnded = false;
    /** The user cancelled in the wait window (or closed the preview while the document was built). */
    bool CancelRequested = false;
    bool AppendixMode = false;
    qint16 AppendixPageCount = 0;
    /** Build first, then keep only the print range. */
    bool RangeBuild = false;
    /** After the range build send the pages to the printer instead of showing the preview. */
    bool PrintAfterRangeBuild = false;
    bool TOCOnly = false;
    /** First page number minus one. */
    qint16 FirstPageOffset = 0;
    /** The next NewPage starts no page. */
    bool SkipNextNewPage = false;
    bool UsePrintRange = false;
    /** Page numbers as the user sees them; an end of -1 means up to the last page. */
    qint16 PrintRangeFrom = 0;
    qint16 PrintRangeTo = 0;
    /** Pen colour kept while a header or footer is drawn. */
    qint32 SavedPenColor = 0;

    // Contents.
    /** Per contents entry: the tag text and the page current when it was tagged. */
    QList<std::pair<QString, QString>> TOCEntries;
    qint16 TOCEntryCount = 0;
    qint16 TOCFirstPage = 0;
    qint16 TOCLastPage = 0;
    /** The first of the pages printed last that go in front of the document (cover and legal pages); 0: none. */
    qint16 FrontFirstPage = 0;

    // Layout state of tables, pictures and text wrap.
    bool InPlanTable = false;
    bool InHTMLTable = false;
    qint32 HTMLTableLeft = 0;
    qint32 ImageWrapMargin = 0;
    qint32 ImageBottom = 0;
    /** The left edge of the last picture drawn. */
    qint32 ImageLeft = 0;
    /** The active text wrap beside a floating picture, or none. */
    std::shared_ptr<QList<std::shared_ptr<TextWrapBlock>>> WrapBlocks;

    /** The title of the item being printed, as its contents entry names it. */
    QString CurrentItem;
    /** One line per picture of the document that could not be printed, told once the document is done. */
    QStringList UnprintedPictures;
};

} // namespace WXN8_Publish
