/*
 * Lets a test run print code without a printer or a preview window and then check the order of the
 * engine calls. The logging calls append to one shared list, so settings, text and page control
 * stand in it interleaved as they happened. Table rows go to a second list, because a log line
 * holds just their count. Public members filled beforehand steer the answers the job gets, and
 * several setters keep their value for the matching getter. Calls with empty bodies leave no
 * trace, so their absence from the log proves nothing.
 */
#pragma once

#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintSettings.h"

#include "platform/com/Variant.h"
#include "platform/print/PrintFont.h"

#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <deque>

namespace publishtest {

/**
 * A print engine that records how the job drives it, one line per call ("StartDoc", "Execute setcopies 2",
 * "PrintParagraph Table:  Sales"). Its window raises BuildDocument at once, as the engine's windows do when they
 * show; CheckNewPageTrigger answers from a queue (false when it is empty).
 */
class RecordingPrintExport : public QObject, public WXN8_Publish::IPrintExport
{
    Q_OBJECT
public:
    QStringList calls;
    /** The rows of every table printed. */
    QList<QList<QStringList>> tables;
    // Consumed from the front, one answer per check. With {false, true} queued, the second check
    // reports a page break and later ones report none.
    std::deque<bool> pageTriggers;
    // Set to false to play a user who cancels the printer setup.
    bool printerSetupAccepted = true;
    QString currentPrinter = QStringLiteral("Office Laser");
    qint32 currentY = 1440;
    qint32 orientation = 0;

    std::shared_ptr<WXN8_Publish::PrintSettings> DocPrintSettings() const override { return m_doc; }
    void setDocPrintSettings(const std::shared_ptr<WXN8_Publish::PrintSettings>& settings) override
    {
        // The pointer is shared, not copied, and the log line carries no values. A test reads the
        // settings back through the getter, where later changes to the object show as well.
        m_doc = settings;
        calls << QStringLiteral("DocPrintSettings");
    }
    std::shared_ptr<WXN8_Publish::PrintSettings> DocTablePrintSettings() const override { return m_table; }
    void setDocTablePrintSettings(const std::shared_ptr<WXN8_Publish::PrintSettings>& settings) override
    {
        m_table = settings;
        calls << QStringLiteral("DocTablePrintSettings");
    }
    QVariant Device() const override { return m_device; }
    void setDevice(const QVariant& device) override
    {
        // Kept as text whatever type came in, so Device() hands back a string.
        m_device = device.toString();
        calls << QStringLiteral("Device ") + m_device;
    }
    bool AbortWindow() const override { return m_abort; }
    void setAbortWindow(bool show) override
    {
        m_abort = show;
        calls << QStringLiteral("AbortWindow %1").arg(show ? 1 : 0);
    }
    QString PreviewFormCaption() const override { return QString(); }
    void setPreviewFormCaption(const QString&) override {}
    qint32 Orientation() const override { return orientation; }
    void setOrientation(qint32 value) override
    {
        orientation = value;
        calls << QStringLiteral("Orientation %1").arg(value);
    }
    QWidget* OwnerForm() const override { return nullptr; }
    void setOwnerForm(QWidget*) override {}
    QVariant PlanStyles() const override { return QVariant(); }
    void setPlanStyles(const QVariant&) override {}
    std::shared_ptr<platform::print::PrintFont> Font() const override { return m_font; }
    void setFont(const std::shared_ptr<platform::print::PrintFont>& font) override
    {
        // Copies the spec into the font object made at construction instead of swapping the
        // pointer, so a pointer taken earlier from Font() sees the change. The font passed in must
        // not be null.
        m_font->setSpec(font->spec());
        calls << QStringLiteral("Font %1 %2%3").arg(font->Name).arg(font->Size).arg(font->Bold ? " bold" : "");
    }
    qint16 PageBreakTriggerPercent() const override { return 75; }
    void setPageBreakTriggerPercent(qint16) override {}
    QVariant CurrentX() const override { return m_x; }
    void setCurrentX(const QVariant& x) override
    {
        m_x = x;
        calls << QStringLiteral("CurrentX ") + com::CStr(x);
    }
    QVariant CurrentY() const override { return currentY; }
    // Moves the position without a log line; a test reads the outcome from currentY.
    void setCurrentY(const QVariant& y) override { currentY = com::CLng(y); }
    QString TempPath() const override { return m_tempPath; }
    void setTempPath(const QString& path) override { m_tempPath = path; }
    void PrintText(const QString& Item) override { calls << QStringLiteral("PrintText ") + Item; }
    // Cut to 40 characters, so an expected line must be cut the same way.
    void PrintHTML(const QString& Item) override { calls << QStringLiteral("PrintHTML ") + Item.left(40); }
    void PrintParagraph(const QString& Item) override { calls << QStringLiteral("PrintParagraph ") + Item; }
    void PrintTable(const QVariant& Item, const QString& Title, const QString& FormatStyleID) override
    {
        // Stored before the log line is built, since the line takes its row count from
        // tables.last(). An item that does not convert to a list of string lists is stored as an
        // empty table and logged as 0 rows.
        tables << Item.value<QList<QStringList>>();
        calls << QStringLiteral("PrintTable %1 rows|%2|%3").arg(tables.last().size()).arg(Title, FormatStyleID);
    }
    void PrintImage(const QVariant& Image, const QVariant& ResizeImage, QVariant* Args, QString*) override
    {
        QStringList args;
        // Args may be null, in which case the argument part stays empty.
        if (Args)
            for (const QVariant& arg : Args->toList())
                args << com::CStr(arg);
        // Logs the file name without its folder. "/tmp/a/chart.png" with resizing on and arguments
        // 10 and 20 gives "PrintImage chart.png 1 10,20". Existence is tested during the call, so
        // an image deleted afterwards still counts as present.
        calls << QStringLiteral("PrintImage %1 %2 %3%4")
                     .arg(Image.toString().section(u'/', -1), ResizeImage.toBool() ? "1" : "0", args.join(u','))
                     .arg(QFile::exists(Image.toString()) ? QString() : QStringLiteral(" (no file)"));
    }
    void Init(bool bPrintPreview, const QString& sExportFile, qint16 ExportDocType, QWidget*) override
    {
        calls << QStringLiteral("Init %1|%2|%3").arg(bPrintPreview ? 1 : 0).arg(sExportFile).arg(ExportDocType);
    }
    void StartDoc() override { calls << QStringLiteral("StartDoc"); }
    void CancelDoc() override { calls << QStringLiteral("CancelDoc"); }
    void NewPage() override { calls << QStringLiteral("NewPage"); }
    void EndDoc() override { calls << QStringLiteral("EndDoc"); }
    void ClearDoc() override {}
    void KillDoc() override {}
    qint16 PageCount() const override { return 1; }
    void SaveDoc(qint32) override {}
    QStringList GetPrinterDevices() override { return {currentPrinter}; }
    QString GetCurrentPrinter() override { return currentPrinter; }
    bool ShowPrinterSetup() override
    {
        calls << QStringLiteral("ShowPrinterSetup");
        return printerSetupAccepted;
    }
    void ApplyPrintSettings() override { calls << QStringLiteral("ApplyPrintSettings"); }
    bool CheckNewPageTrigger() override
    {
        bool answer = false;
        if (!pageTriggers.empty()) {
            answer = pageTriggers.front();
            pageTriggers.pop_front();
        }
        calls << QStringLiteral("CheckNewPageTrigger %1").arg(answer ? 1 : 0);
        return answer;
    }
    void ShowModal() override
    {
        // Logged before the signal, so what directly connected slots print follows "ShowModal" in
        // the log and is finished when this call returns.
        calls << QStringLiteral("ShowModal");
        emit BuildDocument();
    }
    void StartTag(
        const QString& Tag, bool forTOC, const QVariant&, const QVariant&, const QVariant&, const QVariant&) override
    {
        calls << QStringLiteral("StartTag %1 %2").arg(Tag).arg(forTOC ? 1 : 0);
    }
    void EndTag() override { calls << QStringLiteral("EndTag"); }
    void CreateTOC() override { calls << QStringLiteral("CreateTOC"); }
    QVariant Execute(const QString& Action, const QVariant& Args) override
    {
        // A list argument is logged by its first element alone. The trim below drops the blank
        // that an empty value would leave at the end of the line.
        QString value = Args.typeId() == QMetaType::QVariantList ? com::CStr(Args.toList().value(0)) : com::CStr(Args);
        calls << QStringLiteral("Execute %1 %2").arg(Action, value).trimmed();
        // This action has a result the caller can use: the value "100" returns a tableStyleItem
        // element whose id is 100. Other actions return an invalid QVariant.
        if (Action == QStringLiteral("serializetablestyleitem"))
            return QStringLiteral("<tableStyleItem id=\"%1\"/>").arg(value);
        return QVariant();
    }
    void DeserializeResources(const QVariant&) override {}
    QString Watermark() const override { return QString(); }
    void setWatermark(const QString&) override {}
    qint16 WatermarkAlign() const override { return 0; }
    void setWatermarkAlign(qint16) override {}
    // Fixed answer; the setter below does not change it.
    QVariant TableFormatStyle() const override { return QStringLiteral("100"); }
    void setTableFormatStyle(const QVariant&) override {}
    QString LocaleID() const override { return m_locale; }
    void setLocaleID(const QString& locale) override { m_locale = locale; }
    QString HelpFile() const override { return QString(); }
    void setHelpFile(const QString&) override {}

signals:
    void BuildDocument();
    void NotifyEvent(const QString& NotifyEventID);
    void Error(const QVariant& ErrCode);

private:
    std::shared_ptr<WXN8_Publish::PrintSettings> m_doc;
    std::shared_ptr<WXN8_Publish::PrintSettings> m_table;
    // Created up front so that Font() has an object to return before a font is set.
    std::shared_ptr<platform::print::PrintFont> m_font = std::make_shared<platform::print::PrintFont>();
    QString m_device;
    bool m_abort = false;
    QVariant m_x;
    QString m_tempPath;
    QString m_locale;
};

} // namespace publishtest
