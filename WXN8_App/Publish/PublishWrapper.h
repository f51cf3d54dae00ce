#pragma once

#include "WXN8_App/Publish/PublishJob.h"
#include "WXN8_App/Publish/PublishWrapperEnums.h"
#include "WXN8_App/Shell/IPublisher.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

namespace platform::print {
class PrintFont;
}
namespace platform::wordproc {
class WordDocument;
}
namespace WXN8_Publish {
class IPrintExport;
class PrintSettings;
} // namespace WXN8_Publish
namespace WXN8_PlanData {
class IData;
class OutlineNodeItem;
class OutlineNodes;
class PlanData;
class PlanOutline;
class ValueItem;
} // namespace WXN8_PlanData
namespace WXN8_Document {
class WorkbookWrapper;
}
namespace WXN8_Workbook {
class BookviewMaster;
class Chart;
class Spreadsheet;
} // namespace WXN8_Workbook

namespace WXN8_App::Publish {

class TreeChartControl;

/**
 * One publishing job: prints, previews or exports the plan or some of its items. The application makes a new one
 * for every job (`Application.PrintObject`), the caller runs one job on it with Go or ShowDialog and drops it.
 * No error reaches the caller: a failed job is logged and shown once, a cancelled one ends quietly.
 */
class PublishWrapper : public IPublisher
{
    Q_OBJECT
    Q_PROPERTY(bool UseCoverPage MEMBER UseCoverPage)
    Q_PROPERTY(bool UseLegalPage MEMBER UseLegalPage)
    Q_PROPERTY(bool UseTables MEMBER UseTables)
    Q_PROPERTY(bool UseCharts MEMBER UseCharts)
    Q_PROPERTY(bool UseOrgCharts MEMBER UseOrgCharts)
    Q_PROPERTY(bool UsePyramids MEMBER UsePyramids)
    Q_PROPERTY(bool UseTOC MEMBER UseTOC)
    Q_PROPERTY(bool UseTOCIncludeTablesCharts MEMBER UseTOCIncludeTablesCharts)
    Q_PROPERTY(bool UseAppendix MEMBER UseAppendix)
    Q_PROPERTY(QString PrinterDevice READ PrinterDevice WRITE setPrinterDevice)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString Helpfile READ Helpfile WRITE setHelpfile)
    Q_PROPERTY(bool UseOutlineNumbers READ UseOutlineNumbers WRITE setUseOutlineNumbers)
    Q_PROPERTY(qint32 ContentType READ ContentType WRITE setContentType)
    Q_PROPERTY(QString Transform READ Transform WRITE setTransform)

public:
    using PrintExportFactory = std::function<std::shared_ptr<WXN8_Publish::IPrintExport>()>;

    Q_INVOKABLE explicit PublishWrapper(QObject* parent = nullptr);
    ~PublishWrapper() override;

    // The job's content switches, set from the item set.
    bool UseCoverPage = false;
    bool UseLegalPage = false;
    bool UseTables = false;
    bool UseCharts = false;
    bool UseOrgCharts = false;
    bool UsePyramids = false;
    bool UseTOC = false;
    bool UseTOCIncludeTablesCharts = false;
    bool UseAppendix = false;

    void
    Init(QObject* oWorkbookwrapper, QObject* oTreeChartWrapper, QObject* oPlanData, QWidget* frmOwnerform) override;
    /** The print dialog, then the job chosen there. */
    Q_INVOKABLE void ShowDialog(const QVariant& Mode, const QVariant& Ownerform = QVariant());
    /** Runs one job on an item set: a node list, a collection, one node, a print job (text or element). */
    Q_INVOKABLE void Go(const QVariant& ItemsToPrint,
                        const QVariant& DocType,
                        const QVariant& ExportFile = QVariant(),
                        const QVariant& IncludeOutlineNumber = QVariant(),
                        const QVariant& Silent = QVariant());
    /** Prepares the appendix tables not prepared yet: for the print engine, or as HTML text. */
    Q_INVOKABLE void PreprocessTableAppendixes(bool bExportFormat);
    /** Switches the print engine to the appendix's landscape pages, header, footer and fonts. */
    Q_INVOKABLE void PrintAppendixInitSettings();
    QObject* Application() const { return m_application; }
    void setApplication(QObject* application) override { m_application = application; }
    std::shared_ptr<WXN8_PlanData::IData> Data() const { return m_data; }
    void setData(const std::shared_ptr<WXN8_PlanData::IData>& data) { m_data = data; }
    std::shared_ptr<WXN8_PlanData::PlanOutline> Outline() const { return m_outline; }
    /** Also binds the outline's plan. */
    void setOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline);
    QObject* EditTextWrapperObject() const { return m_editTextWrapper; }
    void setEditTextWrapperObject(QObject* wrapper) override { m_editTextWrapper = wrapper; }
    QObject* TreechartWrapperObject() const { return m_treeChartWrapper; }
    void setTreechartWrapperObject(QObject* wrapper);
    WXN8_Document::WorkbookWrapper* WorkBookWrapperObject() const { return m_workbookAlive ? m_workbook : nullptr; }
    /** Also takes the binding's workbook master and chart control. */
    void setWorkBookWrapperObject(WXN8_Document::WorkbookWrapper* workbook);
    WXN8_Workbook::BookviewMaster* BookViewMaster() const { return m_master; }
    void setBookViewMaster(WXN8_Workbook::BookviewMaster* master) { m_master = master; }
    WXN8_Workbook::Chart* ChartControl() const { return m_chartAlive ? m_chart : nullptr; }
    void setChartControl(WXN8_Workbook::Chart* chart);
    QWidget* Ownerform() const { return m_ownerform; }
    void setOwnerform(QWidget* form) { m_ownerform = form; }
    QString Transform() const { return m_transform; }
    void setTransform(const QString& transform) { m_transform = transform; }
    /** A grouped setting of the plan; a missing or empty one is stored with the default first. A plan that keeps
     *  no such setting gives the default. */
    Q_INVOKABLE QVariant GetValue(const QString& key, const QVariant& DefaultValue, qint32 lPref = 104);
    QString PrinterDevice() const { return m_printerDevice; }
    void setPrinterDevice(const QString& device) { m_printerDevice = device; }
    QString LocaleID() const { return m_localeID; }
    void setLocaleID(const QString& localeID) override { m_localeID = localeID; }
    QString Helpfile() const { return m_helpfile; }
    void setHelpfile(const QString& helpfile) override { m_helpfile = helpfile; }
    void DeserializeResources(const platform::xml::XmlNode& resources) override { m_publishResources = resources; }
    bool UseOutlineNumbers() const { return m_useOutlineNumbers; }
    void setUseOutlineNumbers(bool use) override { m_useOutlineNumbers = use; }
    /** Reads the print values of the plan: chapter page breaks, years, quarters and the default table style. */
    Q_INVOKABLE void LoadPrintSettings() override;
    qint32 ContentType() const { return m_contentType; }
    void setContentType(qint32 type) { m_contentType = type; }

    /** The tree chart editor that draws tree chart pictures: the one handed over, else the tree chart binding's,
     *  else a hidden editor of the job's own, made when the first tree chart prints. */
    TreeChartControl* treeChartControl() const { return m_treeChart; }
    void setTreeChartControl(TreeChartControl* control) { m_treeChart = control; }
    /** Makes every job's print engine; none restores the print engine of the publishing library. */
    static void setPrintExportFactory(PrintExportFactory factory);

    // The settings layer (PublishWrapperSettings.cpp)
    void ApplyPrintSettings();
    QVariant GetTopicValue(const QString& key, const QVariant& DefaultValue);
    /** <fontformat name="..." ptsize="..." bold="True|False"/>, the name escaped. */
    static QString MakeFontXML(const QString& name, qint32 size, bool bold);
    /** A new font from a fontformat text; a text that does not load gives the default font. */
    static std::shared_ptr<platform::print::PrintFont> XMLToFont(const QString& text);
    static qint32 InchesToTwips(const QVariant& value);
    /** The plan's paper as an upright sheet in twips: its "papersize" print setting, stored with the paper a new
     *  plan takes (the default printer's, else the locale's) when first read. */
    QSize paperTwips();
    /** Makes a sheet so many twips wide and high the plan's paper; a paper the plan has already changes nothing. */
    void setPaperTwips(const QSize& sheet);
    /** The printer set-up dialog on the plan's paper; the paper chosen becomes the plan's. False when cancelled. */
    bool showPrinterSetup(WXN8_Publish::IPrintExport& engine);
    /** "[PAGE#]", "[DATE]" and "[TIME]" replaced by the page number field, today's date and the time. */
    static QString ExpandHeaderFields(const QString& text);

    // Word-processor and presentation documents from publish XML (PublishWrapperWord.cpp)
    Q_INVOKABLE void CreateWordDocFromPublishXML(const QString& sPublishXMLFile, const QString& sTargetWordFile);
    Q_INVOKABLE void CreatePowerPointDocFromPublishXML(const QString& sPublishXMLFile, const QString& sTargetPPTFile);
    /** The document's table style for the job's default table style; empty when it has none. */
    QString WordTableStyleName() const;
    void ApplyWordStyles(platform::wordproc::WordDocument& document);
    /** The header and footer fragment: header, footer, appendix header and appendix footer. */
    QString WordHeaderFooterXML();
    QString HeaderFooterElement(const QString& elementName,
                                const QString& useDefaultKey,
                                const QString& textKey,
                                const QString& defaultText,
                                const QString& fontKey,
                                const QString& fontName,
                                qint32 fontSize);

    // The item set and print options (PublishWrapperOptions.cpp)
    void PrepareItemSet(QVariant& itemSet);
    bool ParsePrintJob(QVariant& itemSet);
    void ReadPrintOptions(const QVariant& itemSet);
    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> FindNode(const QString& id) const;

    // The document build (PublishWrapperBuild.cpp)
    void BuildDocument(const QVariant& itemSet);
    static bool IsHTMLText(const QString& text);
    /** True when the target cannot be written; the user was told why. The target is never removed. */
    bool IsExportFileLocked(const QString& path, const QString& captionId);
    void PrintTableFitToPage(qint32 docType);

    // The publish XML (PublishWrapperXML.cpp)
    /** The publish XML of the item set (none: the whole outline); options 1024 are completed from the job. */
    Q_INVOKABLE QString GetPublishXML(qint32 SerializeOptions, const QVariant& ItemsToPrint = QVariant());
    /** The same with topics, cover and legal pages carrying their relations instead of content. */
    Q_INVOKABLE QString GetPublishXMLNoTopicContent(const QVariant& ItemsToPrint = QVariant());
    static QString Indent(qint16 n);
    QString GetStylesXML(qint16 level);
    static QString StyleXML(const QString& id,
                            qint16 level,
                            const QString& fontName,
                            double size,
                            bool bold,
                            const QString& colour,
                            bool underline,
                            bool italic);
    /** A text parsed, or an element, whose name is tagName (any when empty); a null node otherwise. */
    static platform::xml::XmlNode AsXMLElement(const QVariant& value, const QString& tagName);
    static void ReadEmbeddedText(const QVariant& value, QString& text, QString& blobsXML);
    /** "&amp;", then "&lt;", then "&gt;" resolved; a number is left as it is. */
    static QString UnescapeEntities(const QString& text);

    // Exports written without the print engine (PublishWrapperExports.cpp)
    void ExportImage(const QVariant& itemSet, qint32 docType, const QString& exportFile);
    void ExportWorkbookXLS(const QString& exportFile);
    void ExportItemHTML(const QVariant& itemSet, const QString& exportFile);
    void ExportPublishXML();
    void ExportHTML();
    QString AppendixHTML();
    QString TOCHTML();
    /** Points the workbook and tree chart bindings at the plan of a node list from another plan. */
    void SwitchPlanData(PlanDataSwitch& saved);
    /** Points them back; a second call changes nothing. */
    void RestorePlanData(PlanDataSwitch& saved);

    // What a job's parts share.
    const PublishJob& job() const { return m_job; }
    std::shared_ptr<WXN8_Publish::PrintSettings> DocPrintSettings() const { return m_docPrintSettings; }
    std::shared_ptr<WXN8_Publish::PrintSettings> DocTablePrintSettings() const { return m_docTablePrintSettings; }
    std::shared_ptr<platform::print::PrintFont> TopicHeadingFont() const { return m_topicHeadingFont; }
    std::shared_ptr<platform::print::PrintFont> TopicSubheadingFont() const { return m_topicSubheadingFont; }
    std::shared_ptr<platform::print::PrintFont> OrgChartFont() const { return m_orgChartFont; }
    std::shared_ptr<platform::print::PrintFont> PyramidFont() const { return m_pyramidFont; }
    std::shared_ptr<platform::print::PrintFont> ChartTitleFont() const { return m_chartTitleFont; }
    bool ChartsBlackAndWhite() const { return m_chartsBlackAndWhite; }

private slots:
    void onDialogButton(const QString& id);
    void onGetPrintDevices(QVariant& colDevices, QString& CurrDevice);
    void onShowPrinterSetup();
    void onShowSelectItems(QVariant& colSelectedItems);
    void onBuildDocument();
    void onNotifyEvent(const QString& NotifyEventID);
    void onPrintError(const QVariant& ErrCode);

private:
    // The job (PublishWrapper.cpp)
    void runGo(QVariant itemSet, qint32 docType, QString exportFile);
    void runDocumentJob(const QVariant& itemSet, qint32 docType, const QString& exportFile);
    void KeepItemSet(const QVariant& itemSet);
    QVariant NodeListFromCollection(const QVariant& itemSet);
    bool PreparePrintExport(bool force, qint32 docType, const QString& exportFile);
    void FinishPrintExport(bool cancelled);
    void bindPrintExport(bool bind);
    void readDialogChoices(QObject* dialog, const QString& id);
    /** The printing options window, when the program has one. */
    void showPrintOptions();
    void copyDefaultTableStyle();
    void failed(const QString& what, const QString& reason);
    /** The cause of a failed write of `file` as the user is told it. */
    QString writeFailure(const QString& file, const QString& reason) const;
    /** Tells the user once that `file` could not be written, and why. */
    void tellWriteFailure(const QString& file, const QString& reason);
    /** A target whose export is not part of the program yet: logged and shown once. */
    void unavailable(const QString& what);
    /** Tells the user once per job that the plan's tables and charts come from the starting workbook, its own
     *  workbook having been missing when the plan was opened. */
    void tellMissingWorkbook();
    /** Tells the user once which parts of the job failed (item and reason each), when any did. */
    void tellFailedSteps(QStringList lines);
    QString text(const QString& id) const;
    /** The plan's title; `fallback` for a plan without one (a new plan, or one whose settings could not be read). */
    QString planTitle(const QString& fallback) const;
    void progress(qint16 percent, const QString& description);
    /** Stores a setting read for the first time with its default, leaving the plan as changed as it was. */
    std::shared_ptr<WXN8_PlanData::ValueItem> addDefault(qint32 group, const QString& key, const QVariant& value);

    // The publish XML
    QString publishXML(qint32 SerializeOptions, const QVariant& ItemsToPrint, bool noTopicContent);
    void onSerializePublishChart(const QVariant& ID, QString& DataString);
    void onSerializePublishTable(const QVariant& ID, QVariant& ArrayDataString);
    /** Writes a file whole through a temporary one: the target is replaced only once the text is written; `error`
     *  says why it was not. */
    static bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    /** A print engine from the job's factory. */
    static std::shared_ptr<WXN8_Publish::IPrintExport> makePrintExport();

    // The item set (PublishWrapperOptions.cpp)
    void TagJobItems(const platform::xml::XmlNode& body);
    QVariantList BuildJobItemSet(const platform::xml::XmlNode& body);
    void ApplyNodeOptions(const QVariant& item);
    bool printOption(const QString& key, bool defaultValue);

    // The build (PublishWrapperBuild.cpp)
    void PrintOutlineItems(const QVariantList& items);
    void PrintOutlineItem(const QVariant& item);
    void printString(const QString& text);
    void PrepareItemBlobs(qint32 nodeType, const QString& id);

    // Topics and instructions (PublishWrapperTopics.cpp)
    void PrintTopic(const std::shared_ptr<QObject>& item, const QString& prefix);
    bool ApplyPrintInstruction(const QString& text);

    // Charts and tree charts (PublishWrapperCharts.cpp)
    void PrintChart(const std::shared_ptr<QObject>& item, const QString& prefix);
    void PrintTreeChart(const std::shared_ptr<QObject>& item, const QString& prefix);
    void PrintTreeChartDescriptions(const QString& treeChartXML);
    TreeChartControl& treeChart();

    // Tables and the appendix (PublishWrapperTables.cpp, PublishWrapperAppendix.cpp)
    void PrintTable(const QVariant& item, const QString& prefix);
    bool IsBodyTable(const QString& id) const;
    bool IsAppendixTable(const QString& id) const;
    void PrintAppendixTables();
    void PrintCoverAndLegalPages();
    bool IsAppendixTablePrepared(const QString& id) const;
    void setMasterTableStyle(const QString& styleXML);
    WXN8_Workbook::Spreadsheet* spreadsheet() const;

    PublishJob m_job;
    std::shared_ptr<WXN8_Publish::IPrintExport> m_printExport;
    QList<QMetaObject::Connection> m_printExportEvents;
    /** The print dialog while it is shown. */
    QPointer<QObject> m_dialog;
    QPointer<QObject> m_application;
    std::shared_ptr<WXN8_PlanData::IData> m_data;
    std::shared_ptr<WXN8_PlanData::PlanOutline> m_outline;
    QPointer<WXN8_PlanData::PlanData> m_planData;
    QMetaObject::Connection m_planEvents;
    QPointer<QObject> m_editTextWrapper;
    QPointer<QObject> m_treeChartWrapper;
    TreeChartControl* m_treeChart = nullptr;
    std::unique_ptr<TreeChartControl> m_ownTreeChart;
    WXN8_Document::WorkbookWrapper* m_workbook = nullptr;
    QPointer<QObject> m_workbookAlive;
    WXN8_Workbook::BookviewMaster* m_master = nullptr;
    WXN8_Workbook::Chart* m_chart = nullptr;
    QPointer<QObject> m_chartAlive;
    QPointer<QWidget> m_ownerform;
    QString m_transform;
    QString m_printerDevice;
    QString m_localeID = QStringLiteral("en-us");
    QString m_helpfile;
    platform::xml::XmlNode m_publishResources;
    bool m_useOutlineNumbers = true;
    qint32 m_contentType = ctDefault;

    std::shared_ptr<WXN8_Publish::PrintSettings> m_docPrintSettings;
    std::shared_ptr<WXN8_Publish::PrintSettings> m_docTablePrintSettings;
    std::shared_ptr<platform::print::PrintFont> m_topicHeadingFont;
    std::shared_ptr<platform::print::PrintFont> m_topicSubheadingFont;
    std::shared_ptr<platform::print::PrintFont> m_orgChartFont;
    std::shared_ptr<platform::print::PrintFont> m_pyramidFont;
    std::shared_ptr<platform::print::PrintFont> m_chartTitleFont;
    bool m_chartsBlackAndWhite = false;
    QString m_wordTableStyleName;
};

} // namespace WXN8_App::Publish
