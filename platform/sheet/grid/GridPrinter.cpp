/*
 * Prints a view's current sheet to a printer, a preview or a PDF file. The layout step measures
 * the shown rows and columns in units of 1/96 inch, picks a scale and cuts both axes into
 * page-sized runs; print() then pairs each column run with each row run and paints one page per
 * pair. The page count comes from the same layout, so both cut the sheet alike. The widget methods
 * at the end set up a QPrinter from m_print and hand it to print().
 */
#include "platform/sheet/grid/GridPrinter.h"

#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/grid/GridPainter.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>

#include <cstdio>

namespace platform::sheet::grid {

namespace {

constexpr double kUnitsPerInch = 96.0;
constexpr double kBand = 48.0; // header and footer bands, half an inch each

/** Spans split into runs that each fit length (scaled), at least one span a run. */
std::vector<std::vector<Span>> splitSpans(const std::vector<Span>& spans, double length, double scale)
{
    // With length 100, scale 1 and three spans of 40, the third would end at 120, so it opens a
    // second run and its pos becomes 80 - 80 = 0. A span longer than length gets a run of its own
    // rather than being cut.
    std::vector<std::vector<Span>> runs;
    std::vector<Span> run;
    int start = 0;
    for (const Span& s : spans) {
        // A scale made to fit a length gives that length back only within rounding.
        if (!run.empty() && (s.pos + s.size - start) * scale > length + 1e-6) {
            runs.push_back(std::move(run));
            run.clear();
        }
        if (run.empty())
            start = s.pos;
        run.push_back({s.index, s.pos - start, s.size});
    }
    if (!run.empty())
        runs.push_back(std::move(run));
    return runs;
}

/** A printer for the settings: named after the job, on their paper. */
void preparePrinter(QPrinter& printer, const PrintSettings& settings)
{
    printer.setDocName(settings.title.isEmpty() ? gridText(QStringLiteral("print_title")) : settings.title);
    if (settings.paper.isValid())
        printer.setPageSize(settings.paper);
}

} // namespace

// The scale applies to the cells alone: body and paper are unscaled, and the spans in the runs are
// unscaled pixels counted from the start of their run.
struct GridPrinter::Layout
{
    double scale = 1;
    QRectF body;  // in units of 1/96 inch
    QRectF paper; // printable page in the same units
    std::vector<std::vector<Span>> rowRuns;
    std::vector<std::vector<Span>> colRuns;
};

GridPrinter::GridPrinter(const View& view, const PrintSettings& settings)
    : m_view(view)
    , m_settings(settings)
{
}

GridPrinter::Layout GridPrinter::layout(QPrinter& printer) const
{
    const Book& book = m_view.book();
    const int sheet = m_view.CurrentSheet();
    Area area = m_settings.printArea;
    if (!m_settings.hasPrintArea)
        area = Area::range(1, 1, qMax(1, book.lastUsedRow(sheet)), qMax(1, book.lastUsedColumn(sheet)));
    // A print area of whole columns is cut back to the used rows: rows 1 to 65536 with 40 used
    // give 1 to 40. An area starting past the used cells, say at row 50, keeps that one row.
    area.row2 = qMin(area.row2, qMax(area.row1, book.lastUsedRow(sheet)));
    area.col2 = qMin(area.col2, qMax(area.col1, book.lastUsedColumn(sheet)));
    const GridGeometry g(m_view, cellFont(book.defaultFontName(), book.defaultFontSize(), false, false, false));
    std::vector<Span> rows;
    std::vector<Span> cols;
    int pos = 0;
    for (int row = area.row1; row <= area.row2; ++row) {
        if (const int size = g.rowPixels(row); size > 0) {
            rows.push_back({row, pos, size});
            pos += size;
        }
    }
    const int height = pos;
    pos = 0;
    for (int col = area.col1; col <= area.col2; ++col) {
        if (const int size = g.columnPixels(col); size > 0) {
            cols.push_back({col, pos, size});
            pos += size;
        }
    }
    const int width = pos;

    Layout l;
    const QRectF page = printer.pageRect(QPrinter::Inch);
    l.paper = QRectF(0, 0, page.width() * kUnitsPerInch, page.height() * kUnitsPerInch);
    l.body = l.paper.adjusted(0, kBand, 0, -kBand);
    if (m_settings.fitToPages) {
        // A sheet 1440 wide and 864 high on a body of 720 by 864, fitted to one page each way,
        // gives 0.5 across and 1 down, and the smaller wins. The cap of 1 lets fitting shrink but
        // not enlarge; the qMax on width and height avoids a division by zero when no row or
        // column is shown.
        const double across = qMax(1, m_settings.pagesAcross) * l.body.width() / qMax(1, width);
        const double down = qMax(1, m_settings.pagesDown) * l.body.height() / qMax(1, height);
        l.scale = qMin(1.0, qMin(across, down));
    } else {
        l.scale = qBound(10, m_settings.scale, 400) / 100.0;
    }
    l.rowRuns = splitSpans(rows, l.body.height(), l.scale);
    l.colRuns = splitSpans(cols, l.body.width(), l.scale);
    return l;
}

int GridPrinter::pageCount(QPrinter& printer) const
{
    const Layout l = layout(printer);
    return int(qMax<size_t>(1, l.rowRuns.size()) * qMax<size_t>(1, l.colRuns.size()));
}

std::array<GridPrinter::Part, 3> GridPrinter::parseHeader(const QString& codes, const QDateTime& now)
{
    std::array<Part, 3> parts;
    int current = 0;
    bool bold = false;
    const QLocale locale;
    // Bold is a switch that holds across parts; a part is bold when its text is written while it is on.
    auto add = [&](const QString& text) {
        parts[size_t(current)].text += text;
        parts[size_t(current)].bold = parts[size_t(current)].bold || bold;
    };
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar c = codes.at(i);
        // An ampersand at the very end has no code after it and stays as text; a code not listed
        // below is dropped with its ampersand. So "Sum&R&BTotal" gives "Sum" on the left and a
        // bold "Total" on the right.
        if (c != u'&' || i + 1 >= codes.size()) {
            add(QString(c));
            continue;
        }
        const QChar code = codes.at(++i).toUpper();
        if (code == u'L')
            current = 0;
        else if (code == u'C')
            current = 1;
        else if (code == u'R')
            current = 2;
        else if (code == u'B')
            bold = !bold;
        else if (code == u'D')
            add(locale.toString(now.date(), QLocale::ShortFormat));
        else if (code == u'T')
            add(locale.toString(now.time(), QLocale::ShortFormat));
        else if (code == u'&')
            add(QStringLiteral("&"));
    }
    return parts;
}

// Header text sits at the bottom of its band and footer text at the top of its own, so both keep
// close to the cells.
void GridPrinter::paintHeader(QPainter& painter, const QString& codes, const QRectF& band, bool top) const
{
    if (codes.isEmpty())
        return;
    const auto parts = parseHeader(codes, m_clock ? m_clock() : QDateTime::currentDateTime());
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].text.isEmpty())
            continue;
        painter.setFont(cellFont(m_view.book().defaultFontName(), m_view.book().defaultFontSize(), parts[i].bold,
            false, false));
        painter.setPen(Qt::black);
        painter.drawText(band, int(aligns[i] | (top ? Qt::AlignBottom : Qt::AlignTop)), parts[i].text);
    }
}

bool GridPrinter::print(QPrinter& printer) const
{
    const Layout l = layout(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // At 1200 dots per inch this is 12.5 device pixels a unit, so the painting below can work in
    // 1/96 inch.
    const double device = printer.resolution() / kUnitsPerInch;
    const GridPainter cells(m_view.book(), m_view.CurrentSheet());
    bool first = true;
    // Pages run down first, then across: with two column runs and three row runs, the first three
    // pages show the first column run.
    for (const auto& colRun : l.colRuns) {
        for (const auto& rowRun : l.rowRuns) {
            if (!first)
                printer.newPage();
            first = false;
            painter.save();
            painter.scale(device, device);
            paintHeader(painter, m_settings.header, QRectF(0, 0, l.paper.width(), kBand - 8), true);
            paintHeader(painter, m_settings.footer, QRectF(0, l.paper.height() - kBand + 8, l.paper.width(), kBand),
                false);
            // Moving before scaling keeps the body 48 units from the top at any scale. Runs count
            // from 0, so the cells need no further origin.
            painter.translate(l.body.topLeft());
            painter.scale(l.scale, l.scale);
            cells.paintCells(painter, rowRun, colRun, QPoint(), m_settings.gridLines);
            painter.restore();
        }
    }
    return painter.end();
}

void GridWidget::setPrintAreaFromSelection()
{
    m_print.hasPrintArea = true;
    m_print.printArea = m_view->selectionArea(0);
}

bool GridWidget::FilePrint(bool showDialog)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, m_print);
    if (showDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return GridPrinter(*m_view, m_print).print(printer);
}

QDialog* GridWidget::createPrintPreview()
{
    auto* dialog = new QPrintPreviewDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    preparePrinter(*dialog->printer(), m_print);
    dialog->setWindowTitle(m_print.title.isEmpty() ? gridText(QStringLiteral("print_title")) : m_print.title);
    // The handler runs each time the preview needs its pages again. It holds a copy of the
    // settings, so later changes to m_print do not reach it, but a plain pointer to the view,
    // which must outlive the dialog.
    const PrintSettings settings = m_print;
    View* view = m_view;
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
        [view, settings](QPrinter* printer) { GridPrinter(*view, settings).print(*printer); });
    return dialog;
}

void GridWidget::FilePrintPreview()
{
    // exec() itself deletes a dialog marked WA_DeleteOnClose, so nothing is left to free here.
    createPrintPreview()->exec();
}

bool GridWidget::printToPdf(const QString& path)
{
    // Printed beside the target first, then moved over it, so a failed print never leaves half a file.
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + u"/." + target.fileName() + u".XXXXXX");
    if (!temp.open())
        return false;
    // Closing leaves the file on disk, so its unique name stays taken while the printer writes to
    // that path.
    temp.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temp.fileName());
    preparePrinter(printer, m_print);
    if (!GridPrinter(*m_view, m_print).print(printer))
        return false;
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // On the early returns above, the destructor still deletes the temporary file; after the
    // rename its old name is gone and there is nothing to remove.
    temp.setAutoRemove(false);
    return true;
}

} // namespace platform::sheet::grid
