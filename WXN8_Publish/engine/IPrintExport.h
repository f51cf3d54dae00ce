#pragma once

#include "WXN8_Publish/engine/PrintExportEnums.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

class QWidget;

namespace platform::print {
class PrintFont;
}

namespace WXN8_Publish {

class PrintSettings;

/**
 * How the publishing pipeline lays out a document page by page and sends it to a printer, a preview window, an RTF
 * or a PDF file. Members stand in their fixed order. Positions and sizes are twips.
 *
 * A caller creates the engine, sets TempPath, LocaleID, HelpFile and Watermark, calls Init with the target, sets
 * the printer and the print range through Execute, sets DocPrintSettings and DocTablePrintSettings, calls StartDoc,
 * builds the document at once or in the BuildDocument event that ShowModal raises, calls CreateTOC after the body
 * and appendix, and ends with EndDoc (or CancelDoc after an Error event).
 */
class IPrintExport
{
public:
    virtual ~IPrintExport() = default;

    virtual std::shared_ptr<PrintSettings> DocPrintSettings() const = 0;
    /** Stores the settings and applies them to the page surface at once. */
    virtual void setDocPrintSettings(const std::shared_ptr<PrintSettings>& settings) = 0;
    virtual std::shared_ptr<PrintSettings> DocTablePrintSettings() const = 0;
    virtual void setDocTablePrintSettings(const std::shared_ptr<PrintSettings>& settings) = 0;
    virtual QVariant Device() const = 0;
    virtual void setDevice(const QVariant& device) = 0;
    virtual bool AbortWindow() const = 0;
    virtual void setAbortWindow(bool show) = 0;
    virtual QString PreviewFormCaption() const = 0;
    virtual void setPreviewFormCaption(const QString& caption) = 0;
    virtual qint32 Orientation() const = 0;
    virtual void setOrientation(qint32 orientation) = 0;
    virtual QWidget* OwnerForm() const = 0;
    virtual void setOwnerForm(QWidget* form) = 0;
    /** Accepted and dropped; reads as nothing. */
    virtual QVariant PlanStyles() const = 0;
    virtual void setPlanStyles(const QVariant& styles) = 0;
    virtual std::shared_ptr<platform::print::PrintFont> Font() const = 0;
    virtual void setFont(const std::shared_ptr<platform::print::PrintFont>& font) = 0;
    /** Reads 0 and ignores writes: the trigger is fixed at 75 per cent. */
    virtual qint16 PageBreakTriggerPercent() const = 0;
    virtual void setPageBreakTriggerPercent(qint16 percent) = 0;
    virtual QVariant CurrentX() const = 0;
    virtual void setCurrentX(const QVariant& x) = 0;
    virtual QVariant CurrentY() const = 0;
    virtual void setCurrentY(const QVariant& y) = 0;
    /** Folder for temporary files, ending with a separator; the process's private folder when empty. */
    virtual QString TempPath() const = 0;
    virtual void setTempPath(const QString& path) = 0;
    virtual void PrintText(const QString& Item) = 0;
    virtual void PrintHTML(const QString& Item) = 0;
    virtual void PrintParagraph(const QString& Item) = 0;
    virtual void PrintTable(const QVariant& Item,
                            const QString& Title = QString(),
                            const QString& FormatStyleID = QStringLiteral("100")) = 0;
    virtual void PrintImage(const QVariant& Image,
                            const QVariant& ResizeImage,
                            QVariant* Args = nullptr,
                            QString* Title = nullptr) = 0;
    virtual void Init(bool bPrintPreview,
                      const QString& sExportFile = QString(),
                      qint16 ExportDocType = 0,
                      QWidget* oOwnerForm = nullptr) = 0;
    virtual void StartDoc() = 0;
    virtual void CancelDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void ClearDoc() = 0;
    virtual void KillDoc() = 0;
    virtual qint16 PageCount() const = 0;
    virtual void SaveDoc(qint32 DocType) = 0;
    virtual QStringList GetPrinterDevices() = 0;
    virtual QString GetCurrentPrinter() = 0;
    virtual bool ShowPrinterSetup() = 0;
    virtual void ApplyPrintSettings() = 0;
    virtual bool CheckNewPageTrigger() = 0;
    virtual void ShowModal() = 0;
    virtual void StartTag(const QString& Tag,
                          bool forTOC = true,
                          const QVariant& RecLeft = 0,
                          const QVariant& RecTop = 0,
                          const QVariant& RecRight = 0,
                          const QVariant& RecBottom = 0) = 0;
    virtual void EndTag() = 0;
    virtual void CreateTOC() = 0;
    virtual QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) = 0;
    virtual void DeserializeResources(const QVariant& ResourceData) = 0;
    virtual QString Watermark() const = 0;
    virtual void setWatermark(const QString& text) = 0;
    /** Reads 0 and ignores writes. */
    virtual qint16 WatermarkAlign() const = 0;
    virtual void setWatermarkAlign(qint16 align) = 0;
    /** Reads "100"; setting it has no effect. */
    virtual QVariant TableFormatStyle() const = 0;
    virtual void setTableFormatStyle(const QVariant& style) = 0;
    virtual QString LocaleID() const = 0;
    virtual void setLocaleID(const QString& locale) = 0;
    virtual QString HelpFile() const = 0;
    virtual void setHelpFile(const QString& path) = 0;
};

} // namespace WXN8_Publish
