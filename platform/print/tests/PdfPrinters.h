#pragma once

#include "platform/print/SystemPrinters.h"

#include <QtCore/QBuffer>
#include <QtGui/QPdfWriter>

#include <vector>

namespace printtest {

/**
 * Printers of the test's own in place of the machine's, for as long as it lives: named `printers` (the first is the
 * default), taking `paper` unless told otherwise, their set-up dialog answered with `answer`. Each job they receive
 * is kept as the PDF a printer that writes PDF files makes of it.
 */
class PdfPrinters : public platform::print::SystemPrinters
{
public:
    struct Job
    {
        QString printer;
        qint32 copies = 0;
        QByteArray pdf;
    };

    explicit PdfPrinters(QStringList printers = {QStringLiteral("Office Laser")},
                         QPageSize paper = QPageSize(QPageSize::Letter))
        : printerNames(std::move(printers)), paper(std::move(paper))
    {
        m_previous = install(this);
    }
    ~PdfPrinters() override { install(m_previous); }
    PdfPrinters(const PdfPrinters&) = delete;
    PdfPrinters& operator=(const PdfPrinters&) = delete;

    QStringList names() const override { return printerNames; }
    QString defaultName() const override { return printerNames.value(0); }
    QPageSize defaultPaper(const QString& printer) const override
    {
        return printerNames.contains(printer) ? paper : QPageSize();
    }
    std::optional<platform::print::PrinterChoice> setUp(const platform::print::PrinterChoice& current,
                                                        QWidget*) const override
    {
        setUpFrom.push_back(current);
        return answer;
    }
    bool print(const QString& printer,
               qint32 copies,
               const std::function<bool(QPagedPaintDevice&)>& paint) const override
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        bool painted = false;
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            painted = paint(writer);
        }
        jobs.push_back({printer, copies, buffer.data()});
        return painted;
    }

    QStringList printerNames;
    QPageSize paper;
    /** What the set-up dialog gives back: nothing is a cancelled dialog. */
    std::optional<platform::print::PrinterChoice> answer;
    /** What each showing of the set-up dialog started from. */
    mutable std::vector<platform::print::PrinterChoice> setUpFrom;
    mutable std::vector<Job> jobs;

private:
    const SystemPrinters* m_previous = nullptr;
};

} // namespace printtest
