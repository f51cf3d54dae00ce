#pragma once

#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintJobState.h"
#include "WXN8_Publish/html/TextRuns.h"

#include "platform/com/KeyedCollection.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

namespace common {
class colTableStyles;
class ResXMLMessageItem;
} // namespace common

namespace platform::print {
class PrintControl;
}

namespace WXN8_Publish {

class ctlVSPrintExport;
class frmPrintExport;
class frmWait;
class TableOfContents;

/**
 * The print engine: drives one page surface through one print job. Its page surface lives on a hidden preview
 * window that the engine makes when it is created. Events reach the holder synchronously from inside the engine's
 * own calls. After an Error event the engine has dropped its page surface: every member that needs it then raises
 * error 91, and the holder ends the job with CancelDoc.
 */
class VSPrintExport : public QObject, public IPrintExport
{
    Q_OBJECT
public:
    using ResourceItems = com::KeyedCollection<std::shared_ptr<common::ResXMLMessageItem>>;

    Q_INVOKABLE explicit VSPrintExport(QObject* parent = nullptr);
    ~VSPrintExport() override;

    std::shared_ptr<PrintSettings> DocPrintSettings() const override { return m_docPrintSettings; }
    void setDocPrintSettings(const std::shared_ptr<PrintSettings>& settings) override;
    std::shared_ptr<PrintSettings> DocTablePrintSettings() const override { return m_docTablePrintSettings; }
    void setDocTablePrintSettings(const std::shared_ptr<PrintSettings>& settings) override;
    QVariant Device() const override;
    void setDevice(const QVariant& device) override;
    bool AbortWindow() const override;
    void setAbortWindow(bool show) override;
    QString PreviewFormCaption() const override { return m_previewFormCaption; }
    void setPreviewFormCaption(const QString& caption) override { m_previewFormCaption = caption; }
    qint32 Orientation() const override;
    void setOrientation(qint32 orientation) override;
    QWidget* OwnerForm() const override { return m_ownerForm; }
    void setOwnerForm(QWidget* form) override { m_ownerForm = form; }
    QVariant PlanStyles() const override { return QVariant(); }
    void setPlanStyles(const QVariant&) override {}
    std::shared_ptr<platform::print::PrintFont> Font() const override;
    void setFont(const std::shared_ptr<platform::print::PrintFont>& font) override;
    qint16 PageBreakTriggerPercent() const override { return 0; }
    void setPageBreakTriggerPercent(qint16) override {}
    QVariant CurrentX() const override;
    void setCurrentX(const QVariant& x) override;
    QVariant CurrentY() const override;
    void setCurrentY(const QVariant& y) override;
    QString TempPath() const override;
    void setTempPath(const QString& path) override { m_tempPath = path; }
    /** The template's folder: topic pictures may come from it as well as from TempPath. */
    QString TemplatePath() const { return m_templatePath; }
    void setTemplatePath(const QString& path) { m_templatePath = path; }
    void PrintText(const QString& Item) override;
    void PrintHTML(const QString& Item) override;
    void PrintParagraph(const QString& Item) override;
    void PrintTable(const QVariant& Item,
                    const QString& Title = QString(),
                    const QString& FormatStyleID = QStringLiteral("100")) override;
    void PrintImage(const QVariant& Image,
                    const QVariant& ResizeImage,
                    QVariant* Args = nullptr,
                    QString* Title = nullptr) override;
    void Init(bool bPrintPreview,
              const QString& sExportFile = QString(),
              qint16 ExportDocType = 0,
              QWidget* oOwnerForm = nullptr) override;
    void StartDoc() override;
    void CancelDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void ClearDoc() override;
    void KillDoc() override;
    qint16 PageCount() const override;
    void SaveDoc(qint32 DocType) override;
    QStringList GetPrinterDevices() override;
    QString GetCurrentPrinter() override;
    bool ShowPrinterSetup() override;
    void ApplyPrintSettings() override;
    bool CheckNewPageTrigger() override;
    void ShowModal() override;
    void StartTag(const QString& Tag,
                  bool forTOC = true,
                  const QVariant& RecLeft = 0,
                  const QVariant& RecTop = 0,
                  const QVariant& RecRight = 0,
                  const QVariant& RecBottom = 0) override;
    void EndTag() override;
    void CreateTOC() override;
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) override;
    void DeserializeResources(const QVariant& ResourceData) override;
    QString Watermark() const override { return m_watermark; }
    void setWatermark(const QString& text) override { m_watermark = text; }
    qint16 WatermarkAlign() const override { return 0; }
    void setWatermarkAlign(qint16) override {}
    QVariant TableFormatStyle() const override { return QStringLiteral("100"); }
    void setTableFormatStyle(const QVariant&) override {}
    QString LocaleID() const override { return m_localeId; }
    void setLocaleID(const QString& locale) override;
    QString HelpFile() const override;
    void setHelpFile(const QString& path) override;

    // What the engine's parts share.
    /** The page surface; raises ObjectVariableNotSet (91) once it was dropped. */
    platform::print::PrintControl& printer() const;
    bool hasPrinter() const { return m_printer != nullptr; }
    PrintJobState& state() { return m_state; }
    const PrintJobState& state() const { return m_state; }
    std::shared_ptr<common::colTableStyles> TableStyles() const { return m_tableStyles; }
    std::shared_ptr<ResourceItems> OtherResources() const { return m_otherResources; }
    /** The preview window (kept until the engine goes, also after it was closed). */
    frmPrintExport* previewWindow() const { return m_previewWindow.get(); }
    /** The wait window while ShowModal shows one, else null. */
    frmWait* waitWindow() const { return m_waitWindow; }
    /** The page settings in force: the table settings in appendix mode, else the document settings. */
    std::shared_ptr<PrintSettings> pageSettings() const;

signals:
    /** The holder adds all content, CreateTOC, then EndDoc (or CancelDoc), before returning. */
    void BuildDocument();
    /** "earlyexit": a page began past the print range; "help_preview": F1 in the preview window. */
    void NotifyEvent(const QString& NotifyEventID);
    /** 0: the user cancelled; another number: the page surface failed while the document was open. */
    void Error(const QVariant& ErrCode);

private:
    void connectPrinter();
    void dropPrinter();
    void raiseError(const QVariant& code);
    void showFailure(const QString& messageId, const QString& file, const QString& reason);
    void convertToPdf();
    /** Puts the contents and the cover and legal pages printed after the body in front of it. */
    void moveFrontPages();
    void saveAndLoadRange(const QString& file);
    QString resourceText(const QString& id, const QString& fallbackTitle, QString* title) const;
    qint16 messageLoop() const;
    /** Draws a picture (a file path or an image) at the current position, or inserts it into a word-processor
     *  document; false when nothing was drawn on the page. Height and width 0 take the picture's own size. */
    bool placePicture(const QVariant& image, bool resize, const QString& align, qint32 height, qint32 width);
    /** Reads a picture file, refusing one too large to print before it is decoded; a refusal is noted for the
     *  user (tellUnprintedPictures) and gives a null image. */
    QImage readPicture(const QString& path);
    void noteUnprintedPicture(const QString& path, const QString& reason);
    /** One message naming the pictures the document left out, if any. */
    void tellUnprintedPictures();

    // Page events.
    void onLineStarted();
    void onPageStarted();
    void onHeaderStarting();
    void onHeaderDone();
    void onFooterStarting();
    void onFooterDone();
    void DrawWatermark();
    void CheckTablePageBreak(qint16 lines);

    std::unique_ptr<frmPrintExport> m_previewWindow;
    // Belongs to the preview window; null once the window was closed.
    ctlVSPrintExport* m_host = nullptr;
    std::shared_ptr<platform::print::PrintControl> m_printer;
    frmWait* m_waitWindow = nullptr;
    std::unique_ptr<TableOfContents> m_toc;
    std::shared_ptr<PrintSettings> m_docPrintSettings;
    std::shared_ptr<PrintSettings> m_docTablePrintSettings;
    QString m_previewFormCaption;
    QPointer<QWidget> m_ownerForm;
    qint16 m_triggerPercent = 75;
    QString m_watermark;
    QString m_localeId;
    QString m_tempPath;
    QString m_templatePath;
    PrintJobState m_state;
    TextRuns m_runs;
    std::shared_ptr<common::colTableStyles> m_tableStyles;
    std::shared_ptr<ResourceItems> m_otherResources;
    std::shared_ptr<ResourceItems> m_messages;

    friend class TableOfContents;
};

} // namespace WXN8_Publish
