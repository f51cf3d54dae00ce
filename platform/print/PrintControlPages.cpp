/*
 * Puts items, tags and pictures on the retained pages, then saves, reorders, exports and prints
 * those pages. Item coordinates are in twips, and page numbers count from 1, with 0 meaning not
 * found. A tag is an index into m_tags whose entries map a page number to a position in that
 * page's tag list, so code that replaces or reorders pages has to drop these entries. Pictures are
 * also recorded in the flow, from which the RTF export is written, while printing paints the
 * retained pages directly.
 */
#include "platform/print/PrintControl.h"

#include "platform/print/PageRenderer.h"
#include "platform/print/PaperSize.h"
#include "platform/print/RtfWriter.h"
#include "platform/print/SystemPrinters.h"
#include "platform/print/TextMetrics.h"

#include "platform/com/ComError.h"
#include "platform/files/AtomicFile.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace platform::print {

namespace {

constexpr qint32 kPrinterError = 482;
constexpr qint32 kFileAccessError = 75;

QPageLayout layoutOf(const Page& page)
{
    const bool landscape = page.isLandscape();
    // Twenty twips make a point. A sheet of 16838 by 11906 gives a portrait size of 595.3 by
    // 841.9, and the orientation is passed separately.
    const QSizeF portrait(qMin(page.width, page.height) / 20.0, qMax(page.width, page.height) / 20.0);
    // A sheet within a point or two of a standard paper is that paper, so that a printer takes it by its name.
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

} // namespace

// Items and tags.

void PrintControl::addItem(PageItem item)
{
    // Items added during an event don't count as body, so they alone never make a kept paragraph
    // movable.
    if (!inEvent())
        m_pageHasBody = true;
    addItemToPage(std::move(item), m_openTags);
}

void PrintControl::addItemToPage(PageItem item, const QList<qint32>& tags)
{
    if (m_document.pageCount() == 0)
        return;
    const qint32 pageNumber = m_document.pageCount();
    Page& current = m_document.pages().last();
    const QRect bounds = item.bounds();
    for (qint32 id : tags) {
        if (id < 0 || size_t(id) >= m_tags.size())
            continue;
        TagState& tag = m_tags[size_t(id)];
        const auto entry = tag.entries.constFind(pageNumber);
        // The first item under a tag on this page creates its area, and later ones widen it. A tag
        // running over two pages gets one entry on each.
        if (entry == tag.entries.constEnd()) {
            tag.entries.insert(pageNumber, qint32(current.tags.size()));
            current.tags << PageTag{tag.text, bounds};
        } else {
            current.tags[*entry].area |= bounds;
        }
    }
    current.items.push_back(std::move(item));
}

void PrintControl::startTag(const QString& text)
{
    ensureDocument();
    TagState tag;
    tag.text = text;
    tag.startPage = m_document.pageCount();
    tag.startArea = QRect(m_x, m_y, 1, TextMetrics::of(m_font->spec()).lineHeight());
    // The id is the index the new tag is about to get, so it must be read before the push below.
    m_openTags << qint32(m_tags.size());
    m_tags.push_back(tag);
}

void PrintControl::endTag()
{
    if (m_openTags.isEmpty())
        return;
    // Tags close innermost first, as the last one opened is taken.
    const qint32 id = m_openTags.takeLast();
    TagState& tag = m_tags[size_t(id)];
    tag.open = false;
    if (!tag.entries.isEmpty())
        return;
    // Text of the open line is not on a page yet, so a tag without entries may still have a
    // pending run. Marking it as empty here would give it a false area.
    for (const PendingRun& run : std::as_const(m_lineRuns)) {
        if (run.tags.contains(id))
            return; // the open line puts it on its page
    }
    // A tag around nothing marks where it began.
    if (tag.startPage >= 1 && tag.startPage <= m_document.pageCount()) {
        // The index is the list size before the append, so this has to come before the next line.
        tag.entries.insert(tag.startPage, qint32(m_document.pages()[tag.startPage - 1].tags.size()));
        m_document.pages()[tag.startPage - 1].tags << PageTag{tag.text, tag.startArea};
    }
}

// Searches in page order and returns the first match, leaving its box in the current coordinates.
// Without a match they stay as they were. An empty prefix matches the first tag there is.
qint32 PrintControl::findTag(const QString& prefix)
{
    const QList<Page>& pages = m_document.pages();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        for (const PageTag& tag : pages.at(p).tags) {
            if (tag.text.startsWith(prefix)) {
                m_x1 = tag.area.left();
                m_y1 = tag.area.top();
                // QRect's right edge is inclusive: a box at 100 with width 50 has right() 149, so
                // 150 is handed back. tagAt takes the 1 off again.
                m_x2 = tag.area.right() + 1;
                m_y2 = tag.area.bottom() + 1;
                return qint32(p + 1);
            }
        }
    }
    return 0;
}

QString PrintControl::tagAt(qint32 left, qint32 top, qint32 right, qint32 bottom, qint32 pageNumber) const
{
    if (pageNumber < 1 || pageNumber > m_document.pageCount())
        return QString();
    const QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    const QList<PageTag>& tags = m_document.pages().at(pageNumber - 1).tags;
    const PageTag* best = nullptr;
    qint64 bestSize = std::numeric_limits<qint64>::max();
    for (const PageTag& tag : tags) {
        // An exact match wins at once. Otherwise the smallest touching tag is chosen, so an inner
        // tag beats the one around it, and the earlier one wins a tie.
        if (tag.area == area)
            return tag.text;
        if (!tag.area.intersects(area) && !tag.area.contains(area.topLeft()))
            continue;
        const qint64 size = qint64(tag.area.width()) * tag.area.height();
        if (size < bestSize) {
            best = &tag;
            bestSize = size;
        }
    }
    return best ? best->text : QString();
}

QString PrintControl::tagAtPreview(qint32 x, qint32 y) const
{
    // The point is widened to a box of one unit, which tagAt needs for its intersection test.
    return tagAt(x, y, x + 1, y + 1, m_previewPage);
}

// Pictures.

void PrintControl::setPicture(const QImage& image)
{
    auto picture = std::make_shared<PagePicture>();
    picture->image = image;
    placePicture(std::shared_ptr<const PagePicture>(picture));
}

void PrintControl::setPicture(const QPicture& vector)
{
    auto picture = std::make_shared<PagePicture>();
    picture->vector = vector;
    placePicture(std::shared_ptr<const PagePicture>(picture));
}

void PrintControl::placePicture(std::shared_ptr<const PagePicture> picture)
{
    ensureDocument();
    PageItem item;
    item.kind = PageItem::Picture;
    item.x1 = m_x1;
    item.y1 = m_y1;
    item.x2 = m_x2;
    item.y2 = m_y2;
    item.picture = picture;
    addItem(item);
    // A picture is all a kept paragraph needs below it.
    if (!inEvent() && m_kept && m_kept->paragraphEnded)
        m_kept.reset();
    if (recordsFlow()) {
        FlowPicture flow;
        QImage image = picture->image;
        if (image.isNull() && !picture->vector.isNull()) {
            const QRect box = picture->vector.boundingRect();
            // Fifteen twips per pixel is 96 dpi, so a width of 3000 becomes 200 pixels. The lower
            // bound of 1 keeps a flat box from giving a null image.
            image = QImage(qMax(1, qAbs(m_x2 - m_x1) / 15), qMax(1, qAbs(m_y2 - m_y1) / 15), QImage::Format_ARGB32);
            // A new QImage holds uninitialized pixels, so it is filled before painting.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(double(image.width()) / qMax(1, box.width()), double(image.height()) / qMax(1, box.height()));
            // Called after scale, this still acts first on the picture's points: its top left
            // corner goes to 0,0 and is then scaled.
            painter.translate(-box.topLeft());
            painter.drawPicture(0, 0, picture->vector);
        }
        QBuffer buffer(&flow.png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        flow.pixelWidth = image.width();
        flow.pixelHeight = image.height();
        flow.width = qAbs(m_x2 - m_x1);
        flow.height = qAbs(m_y2 - m_y1);
        m_flow.addPicture(flow);
    }
}

// Retained pages.

void PrintControl::saveDoc(const QString& path, qint32 first, qint32 last)
{
    QString error;
    const bool saved = platform::files::AtomicFile::save(
        path, [&](QIODevice& device) { return m_document.save(device, first, last); }, &error);
    if (!saved)
        com::raise(kFileAccessError, u"PrintControl"_s, error);
}

void PrintControl::loadDoc(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        com::raise(com::ComError::FileNotFound, u"PrintControl"_s, file.errorString());
    if (!m_document.load(file))
        com::raise(com::ComError::BadFileNameOrNumber, u"PrintControl"_s, path);
    // The loaded pages count as a finished document. Tags, open line and kept block belonged to
    // the replaced pages, and their page numbers and indexes would point into the wrong ones.
    m_open = false;
    m_ended = true;
    m_tags.clear();
    m_openTags.clear();
    m_lineRuns.clear();
    m_lineOpen = false;
    m_kept.reset();
    m_previewPage = 1;
    emit pagesChanged();
}

void PrintControl::movePages(qint32 first, qint32 last)
{
    const QList<qint32> order = m_document.movePages(first, last);
    if (order.isEmpty())
        return;
    // Tag entries are keyed by page number, which no longer holds after the move. The tags stored
    // on the pages themselves remain searchable.
    m_tags.clear();
    m_flow.movePages(order);
    emit pagesChanged();
    // Before the document has ended there is no export to renew here; afterwards the file is
    // written again in the new order.
    if (m_ended && m_recordFlow)
        writeExport();
}

void PrintControl::writeExport()
{
    QString error;
    const QByteArray rtf = RtfWriter::write(m_flow, m_pageNumberStart);
    if (platform::files::AtomicFile::isLocked(m_exportFile))
        error = m_exportFile + u" is locked or read-only"_s;
    else
        platform::files::AtomicFile::save(m_exportFile, rtf, &error);
    if (!error.isEmpty()) {
        // Reported once: moving pages later does not try again.
        m_recordFlow = false;
        com::raise(kFileAccessError, u"PrintControl"_s, error);
    }
}

// Printing.

bool PrintControl::paintPages(QPagedPaintDevice& device) const
{
    const QList<Page>& pages = m_document.pages();
    if (pages.isEmpty())
        return false;
    // The first page's layout must be set before the painter begins, and each later one before
    // newPage, because a layout applies from the next page started.
    device.setPageLayout(layoutOf(pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const PageRenderer renderer(m_document);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const Page& page = pages.at(i);
        if (i > 0) {
            device.setPageLayout(layoutOf(page));
            if (!device.newPage())
                return false;
        }
        const double scale = double(device.logicalDpiX()) / 1440.0;
        // The scale would otherwise multiply from page to page. At 600 dpi, 1440 twips become 600
        // device units.
        painter.resetTransform();
        painter.scale(scale, double(device.logicalDpiY()) / 1440.0);
        renderer.paint(painter, page);
    }
    return painter.end();
}

void PrintControl::printDoc(bool showDialog)
{
    if (m_document.pageCount() == 0)
        return;
    // Cancelling the dialog ends the call quietly, with no error raised.
    if (showDialog && printDialog(0) == 0)
        return;
    const QString name = device();
    // Output to a file needs no installed printer, so the name is checked only without one.
    if (m_printFile.isEmpty() && (name.isEmpty() || !SystemPrinters::current().names().contains(name))) {
        emit printError(kPrinterError);
        com::raise(kPrinterError, u"PrintControl"_s, u"No printer"_s);
    }
    bool printed = false;
    if (m_printFile.isEmpty()) {
        printed = SystemPrinters::current().print(
            name, m_copies, [this](QPagedPaintDevice& device) { return paintPages(device); });
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(m_printFile);
        // Full page mode puts the origin at the paper's corner instead of the printable area's,
        // matching page coordinates.
        printer.setFullPage(true);
        printer.setCopyCount(m_copies);
        printed = paintPages(printer);
    }
    if (!printed) {
        emit printError(kPrinterError);
        com::raise(kPrinterError, u"PrintControl"_s, name);
    }
}

// Returns 1 when the choice was accepted and 0 when it was cancelled or the kind is not 0; in
// those cases no setting changes.
qint32 PrintControl::printDialog(qint32 kind)
{
    if (kind != 0)
        return 0;
    const QPageSize paper = PaperSize::ofTwips(m_paperWidth, m_paperHeight);
    const std::optional<PrinterChoice> chosen =
        SystemPrinters::current().setUp({device(), m_copies, paper, m_setUpTitle, m_setUpAccept}, nullptr);
    if (!chosen)
        return 0;
    m_device = chosen->printer;
    m_copies = qMax(1, chosen->copies);
    // Without a valid paper in the choice, the current paper size stays.
    if (chosen->paper.isValid()) {
        const QSize sheet = PaperSize::twips(chosen->paper);
        setPaperSize(sheet.width(), sheet.height());
    }
    return 1;
}

} // namespace platform::print
