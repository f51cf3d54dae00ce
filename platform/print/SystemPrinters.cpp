/*
 * Puts the machine's printers, the set-up dialog and the print job behind virtual methods built on
 * Qt's print support. Callers reach them through current(), which gives the installed object if
 * there is one and a shared default otherwise.
 */
#include "platform/print/SystemPrinters.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

namespace platform::print {

namespace {

// Not owned: whoever installs an object keeps it alive until another takes its place.
const SystemPrinters* installed = nullptr;

} // namespace

SystemPrinters::~SystemPrinters() = default;

QStringList SystemPrinters::names() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::defaultName() const
{
    return QPrinterInfo::defaultPrinterName();
}

QPageSize SystemPrinters::defaultPaper(const QString& printer) const
{
    if (printer.isEmpty())
        return QPageSize();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    return info.isNull() ? QPageSize() : info.defaultPageSize();
}

// The dialog edits the local printer, and the choice is read back from it only after acceptance.
// Empty or invalid fields of the current choice are not set, so Qt's defaults stand.
std::optional<PrinterChoice> SystemPrinters::setUp(const PrinterChoice& current, QWidget* parent) const
{
    QPrinter printer;
    if (!current.printer.isEmpty())
        printer.setPrinterName(current.printer);
    printer.setCopyCount(current.copies);
    if (current.paper.isValid())
        printer.setPageSize(current.paper);
    QPrintDialog dialog(&printer, parent);
    if (!current.title.isEmpty())
        dialog.setWindowTitle(current.title);
    // Set up, not print: the accept button says so.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(); buttons && !current.acceptText.isEmpty()) {
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(current.acceptText);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrinterChoice chosen;
    chosen.printer = printer.printerName();
    chosen.copies = qMax(1, printer.copyCount());
    chosen.paper = printer.pageLayout().pageSize();
    return chosen;
}

// The result is that of the paint function, which must finish painting before it returns, because
// the printer is destroyed here. Full page puts the origin at the paper's corner instead of the
// printable area's.
bool SystemPrinters::print(const QString& printerName,
                           qint32 copies,
                           const std::function<bool(QPagedPaintDevice&)>& paint) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printer.setFullPage(true);
    printer.setCopyCount(copies);
    return paint(printer);
}

const SystemPrinters& SystemPrinters::current()
{
    static const SystemPrinters machine;
    return installed ? *installed : machine;
}

// Keep the returned pointer and install it again to restore the earlier state; nullptr is valid
// both ways.
const SystemPrinters* SystemPrinters::install(const SystemPrinters* printers)
{
    const SystemPrinters* previous = installed;
    installed = printers;
    return previous;
}

} // namespace platform::print
