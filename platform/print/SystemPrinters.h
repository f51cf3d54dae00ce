#pragma once

#include <QtCore/QStringList>
#include <QtGui/QPageSize>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace platform::print {

/** What the printer set-up dialog starts from and gives back: the printer, the copies and the paper. */
struct PrinterChoice
{
    QString printer;
    qint32 copies = 1;
    QPageSize paper;
    /** The dialog's title and the text of its accept button; empty keeps the dialog's own (a print dialog's). */
    QString title;
    QString acceptText;
};

/**
 * The machine's printers as the page surface meets them: their names, the default one and its paper, the printer
 * set-up dialog, and the print job that receives the pages. A test installs printers of its own in their place.
 */
class SystemPrinters
{
public:
    virtual ~SystemPrinters();

    virtual QStringList names() const;
    /** The system's default printer; empty when there is none. */
    virtual QString defaultName() const;
    /** The paper a printer takes unless told otherwise; invalid for a printer the machine does not have. */
    virtual QPageSize defaultPaper(const QString& printer) const;
    /** The printer set-up dialog over `parent`, showing `current`; nothing when it was cancelled. */
    virtual std::optional<PrinterChoice> setUp(const PrinterChoice& current, QWidget* parent) const;
    /** A print job on a printer: `paint` draws the pages on the job's device; false when the job failed. */
    virtual bool print(const QString& printer,
                       qint32 copies,
                       const std::function<bool(QPagedPaintDevice&)>& paint) const;

    /** The printers in use: the machine's unless a test installed others. */
    static const SystemPrinters& current();
    /** Puts `printers` in use (nullptr: the machine's again); gives back those it replaces. */
    static const SystemPrinters* install(const SystemPrinters* printers);
};

} // namespace platform::print
