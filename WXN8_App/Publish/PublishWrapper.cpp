/*
 * Takes plan items and a target type and makes a printout, a preview or an exported file, started
 * from the print dialog or directly through Go. Go passes the items to runGo, which brings them
 * into shape and sends fit-to-page tables, single HTML items, workbooks and pictures to their own
 * exporters, and the rest to runDocumentJob. That prepares a print engine and builds the content
 * at once or when the engine's window asks for it. The steps share m_job and m_printExport, so
 * choices must be in m_job before PreparePrintExport hands them to the engine. Steps run under
 * skipping record a failure and let the job go on; other exceptions end it in Go or
 * onBuildDocument.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Options/OptionDialog.h"
#include "common/TempFolder.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_App/Publish/ItemSet.h"
#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_App/Publish/TreeChartEditor.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QDialog>

// The publishing job: Go brings the item set into shape and dispatches it; document jobs run on the print engine,
// whose events come back here while the job runs.

using namespace Qt::StringLiterals;
using WXN8_Publish::IPrintExport;

namespace WXN8_App::Publish {

Q_LOGGING_CATEGORY(lcPublishJob, "wxn8.app.publish")

WXN8_REGISTER_CLASS("WXN8_App.PublishWrapper", PublishWrapper);

namespace {

PublishWrapper::PrintExportFactory& printExportFactory()
{
    // A local static is built on first use, so the factory can be set at any point of program
    // start. The reference lets the setter and newPrintExport share one slot.
    static PublishWrapper::PrintExportFactory factory;
    return factory;
}

std::shared_ptr<IPrintExport> newPrintExport()
{
    // An empty function tests false, which leads to the standard engine below. The first call
    // fetches the slot, the second pair of brackets runs the factory in it.
    if (printExportFactory())
        return printExportFactory()();
    return std::make_shared<WXN8_Publish::VSPrintExport>();
}

/** An optional argument the caller gave (not left out, not Empty). */
bool given(const QVariant& argument)
{
    return argument.isValid() && !com::isMissing(argument);
}

bool isDocumentTarget(qint32 type)
{
    // HTML, PowerPoint and publish XML are left out: for them PreparePrintExport returns before
    // the device, the page settings and StartDoc. Word targets reach it as publish XML when they
    // come through runDocumentJob.
    return type == pdtPrinter || type == pdtPreview || type == pdtRTF || type == pdtWord || type == pdtPDF ||
           type == pdtWordXML;
}

} // namespace

PublishWrapper::PublishWrapper(QObject* parent) : IPublisher(parent) {}

PublishWrapper::~PublishWrapper()
{
    // Someone else may still hold the engine, so its events are cut before the members that the
    // slots use are destroyed.
    bindPrintExport(false);
    // Normally empty, since FinishPrintExport removes the files and clears the list; this catches
    // a job that ended without it.
    for (const QString& file : std::as_const(m_job.TemporaryFiles))
        QFile::remove(file);
}

void PublishWrapper::setPrintExportFactory(PrintExportFactory factory)
{
    // Holds for the whole process, not for one job. Passing an empty factory brings back the
    // standard engine.
    printExportFactory() = std::move(factory);
}

void PublishWrapper::Init(QObject* oWorkbookwrapper,
                          QObject* oTreeChartWrapper,
                          QObject* oPlanData,
                          QWidget* frmOwnerform)
{
    // Each argument is optional: a null or an object of another class fails the cast and leaves
    // the earlier binding as it was.
    if (auto* workbook = qobject_cast<WXN8_Document::WorkbookWrapper*>(oWorkbookwrapper))
        setWorkBookWrapperObject(workbook);
    if (oTreeChartWrapper)
        setTreechartWrapperObject(oTreeChartWrapper);
    if (auto* plan = qobject_cast<WXN8_PlanData::PlanData*>(oPlanData)) {
        setOutline(plan->Outline());
        setData(plan->Data());
        // Taken before the print settings are read with their defaults, which the plan then holds too.
        m_job.PlanOptions.clear();
        skipping([&] {
            // need raises when the plan has no data or no other settings; the text then stays
            // empty from the clear above and the rest of Init still runs.
            m_job.PlanOptions = need(need(m_data).OtherSettings())
                                    .Serialize(WXN8_PlanData::sxmlDefault, 0, WXN8_PlanData::prefAll);
        });
    }
    if (frmOwnerform)
        setOwnerform(frmOwnerform);
}

void PublishWrapper::setOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline)
{
    m_outline = outline;
    WXN8_PlanData::PlanData* plan = outline ? outline->Parent() : nullptr;
    // Another outline of the same plan needs no new connection; connecting again would deliver
    // each plan event twice.
    if (!plan || plan == m_planData)
        return;
    // The former plan must be let go first, or a change of its current outline would still replace
    // m_outline here.
    disconnect(m_planEvents);
    m_planData = plan;
    m_planEvents = connect(plan,
                           &WXN8_PlanData::PlanData::forceEvent,
                           this,
                           [this](const QString& ActionID, std::shared_ptr<QObject>& EventArgs) {
                               if (ActionID != u"CurrOutlineChange"_s)
                                   return;
                               // An event argument that is not a plan outline leaves the present
                               // outline in place.
                               if (auto outline = std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(EventArgs))
                                   m_outline = outline;
                           });
}

void PublishWrapper::setTreechartWrapperObject(QObject* wrapper)
{
    m_treeChartWrapper = wrapper;
    // The binding's editor draws the pictures when it hosts one.
    auto* binding = qobject_cast<PageView::TreeChartWrapper*>(wrapper);
    if (binding && binding->TreeChartControl()) {
        // The assignment destroys the former editor, so m_treeChart has to be pointed at the new
        // one straight away.
        m_ownTreeChart = std::make_unique<TreeChartEditor>(binding->TreeChartControl());
        m_treeChart = m_ownTreeChart.get();
    }
}

void PublishWrapper::setWorkBookWrapperObject(WXN8_Document::WorkbookWrapper* workbook)
{
    m_workbook = workbook;
    m_workbookAlive = workbook;
    if (!workbook)
        return;
    m_master = workbook->BookViewMaster();
    // A workbook without a chart view keeps the chart that setChartControl was given earlier.
    if (WXN8_Workbook::Chart* chart = workbook->chartView())
        setChartControl(chart);
}

void PublishWrapper::setChartControl(WXN8_Workbook::Chart* chart)
{
    m_chart = chart;
    m_chartAlive = chart;
}

QString PublishWrapper::text(const QString& id) const
{
    // Texts handed in as publish resources win over the program's own. The first child element
    // with the id decides, even when its text is empty; without a match the program's text for the
    // same id is used.
    if (!m_publishResources.isNull()) {
        for (platform::xml::XmlNode child = m_publishResources.firstChild(); !child.isNull();
             child = child.nextSibling()) {
            if (child.isElement() && child.attribute(u"id"_s) == id)
                return child.text();
        }
    }
    return appText(u"publish"_s, id);
}

void PublishWrapper::failed(const QString& what, const QString& reason)
{
    // The reason goes to the log alone; the user sees the general text for a failed job.
    qCWarning(lcPublishJob).noquote() << what << reason;
    ShellPrompts::current().Message(u"publish_failed"_s, text(u"failed"_s), ShellPrompts::Icon::Critical);
}

void PublishWrapper::progress(qint16 percent, const QString& description)
{
    emit ProgressBarChange(percent, description);
}

// The print dialog.

void PublishWrapper::ShowDialog(const QVariant& Mode, const QVariant& Ownerform)
{
    if (!m_data || !m_master)
        return;
    // What fails around the dialog is said once it has closed; a job it starts says its own.
    StepFailures failures;
    // Declared after failures, so it runs while the collected lines still exist, and it runs on
    // the early returns below too.
    const auto tell = qScopeGuard([&] { tellFailedSteps(failures.lines()); });
    // The engine has to exist before the window opens, because the printer set-up raises an error
    // without one. An engine already held is kept, since force is false.
    skipping([&] { PreparePrintExport(false, 0, QString()); });
    // Closing the window without a choice, or with cancel, leaves this value, and the method then
    // ends without a job.
    m_job.DialogResult = puiCancel;
    const QString dialogClass = u"WXN8_App.frmPrintPlanDialog"_s;
    if (!com::ClassRegistry::isRegistered(dialogClass)) {
        qCWarning(lcPublishJob) << "No print dialog is installed: nothing is printed";
        ShellPrompts::current().Message(u"publish_nodialog"_s, text(u"nodialog"_s), ShellPrompts::Icon::Information);
        m_printExport.reset();
        return;
    }
    std::shared_ptr<QObject> dialog;
    skipping([&] { dialog = com::ClassRegistry::create(dialogClass); });
    auto* window = qobject_cast<QDialog*>(dialog.get());
    if (!window) {
        m_printExport.reset();
        return;
    }
    if (!m_publishResources.isNull())
        skipping([&] {
            QVariantList args{QVariant::fromValue(m_publishResources)};
            com::Dispatch::call(window, u"DeserializeResources"_s, args);
        });
    // The window's buttons and the choices' requests come to the job while the dialog is open.
    QObject* control = nullptr;
    // If the inner control cannot be fetched it stays null: the window's buttons still work, but
    // the requests for printers, set-up and items are not connected.
    skipping([&] { control = com::objectOf(com::Dispatch::get(window, u"PrintPlanDialog1"_s)); });
    QList<QMetaObject::Connection> events;
    // Signals are matched by their text because the window is known here by its registered name. A
    // signature that does not match shows up at run time, not when compiling.
    events << connect(window, SIGNAL(ButtonClick(QString)), this, SLOT(onDialogButton(QString)));
    if (control) {
        events << connect(
            control, SIGNAL(GetPrintDevices(QVariant&, QString&)), this, SLOT(onGetPrintDevices(QVariant&, QString&)));
        events << connect(control, SIGNAL(ShowPrinterSetup()), this, SLOT(onShowPrinterSetup()));
        events << connect(control, SIGNAL(ShowSelectItems(QVariant&)), this, SLOT(onShowSelectItems(QVariant&)));
    }
    // A set m_dialog makes onDialogButton listen and makes PreparePrintExport keep the engine it
    // has.
    m_dialog = window;
    skipping([&] {
        // The three values share one step, so a failure leaves those after it unset. Mode comes
        // after the connections because a new mode makes the print controls ask for their lists.
        com::Dispatch::set(window, u"ExportFileName"_s, planTitle(QString()));
        com::Dispatch::set(window, u"Data"_s, com::fromObject(std::dynamic_pointer_cast<QObject>(m_data)));
        com::Dispatch::set(window, u"Mode"_s, com::CLng(Mode));
    });
    // Passing the window's own flags keeps it a separate window; setParent with the owner alone
    // would clear them and embed the dialog in the owner.
    if (auto* owner = qobject_cast<QWidget*>(com::isObject(Ownerform) ? com::objectOf(Ownerform) : nullptr))
        window->setParent(owner, window->windowFlags());
    ShellPrompts::current().ShowDialog(u"frmPrintPlanDialog"_s, *window);
    for (const QMetaObject::Connection& connection : std::as_const(events))
        disconnect(connection);
    // Cleared before Go runs, so PreparePrintExport builds a new engine there instead of reusing
    // the dialog's. The choices carry over through m_job and m_printerDevice.
    m_dialog = nullptr;
    if (m_job.DialogResult == puiCancel)
        return;
    QVariant items = m_job.EntirePlan && m_outline ? com::fromObject(m_outline->Nodes()) : m_job.SelectedItems;
    switch (m_job.DialogResult) {
    case puiPrint:
        // Missing leaves IncludeOutlineNumberGiven false, which keeps "not said" apart from a
        // plain no.
        Go(items, pdtPrinter, QString(), com::Missing(), false);
        break;
    case puiPreview:
        Go(items, pdtPreview, QString(), com::Missing(), false);
        break;
    case puiExport:
        Go(items, m_job.DialogExportFormat, m_job.ExportFile, com::Missing(), false);
        break;
    default:
        break;
    }
    // A workbook or picture export returns from runGo before the document path, so the engine made
    // for the dialog can still be held here.
    m_printExport.reset();
}

void PublishWrapper::onDialogButton(const QString& id)
{
    if (!m_dialog || id == u"cancel"_s)
        return;
    if (id == u"options"_s) {
        skipping([&] { showPrintOptions(); });
        return;
    }
    // Help passes through here as well: its id matches none of the results, so the choices are
    // stored but DialogResult stays as it was.
    skipping([&] { readDialogChoices(m_dialog, id); });
    if (id == u"help"_s)
        skipping([&] { HelpLib::ShowContext(2, QString()); });
}

void PublishWrapper::onGetPrintDevices(QVariant& colDevices, QString& CurrDevice)
{
    // Both arguments belong to the sender and are written in place. If the engine fails before an
    // assignment, that one keeps the value it came with.
    skipping([&] {
        PreparePrintExport(false, 0, QString());
        IPrintExport& engine = need(m_printExport);
        colDevices = engine.GetPrinterDevices();
        CurrDevice = engine.GetCurrentPrinter();
    });
}

void PublishWrapper::onShowPrinterSetup()
{
    skipping([&] { showPrinterSetup(need(m_printExport)); });
}

bool PublishWrapper::showPrinterSetup(IPrintExport& engine)
{
    // The engine is given the plan's sheet first, so the set-up starts from the plan's paper and
    // not from a paper of its own.
    const QSize planSheet = paperTwips();
    engine.Execute(u"papersize"_s, QVariantList{planSheet.width(), planSheet.height()});
    if (!engine.ShowPrinterSetup())
        return false;
    // The paper chosen there is the plan's from now on, for its prints and its documents alike.
    const QVariantList sheet = engine.Execute(u"papersize"_s).toList();
    // With no arguments the command reads the sheet back as width and height; a reply of another
    // length leaves the plan's paper alone. Failing to store it does not count as a cancelled
    // set-up, so the result is still true.
    if (sheet.size() == 2)
        skipping([&] { setPaperTwips(QSize(com::CLng(sheet.at(0)), com::CLng(sheet.at(1)))); });
    return true;
}

void PublishWrapper::onShowSelectItems(QVariant& colSelectedItems)
{
    skipping([&] { emit ShowSelectItems(colSelectedItems); });
}

void PublishWrapper::showPrintOptions()
{
    // The options of the plan being printed, which need not be the open plan.
    Options::showPrintOptions(m_application.data(), QString(), m_data);
}

void PublishWrapper::readDialogChoices(QObject* dialog, const QString& id)
{
    QObject* control = com::objectOf(com::Dispatch::get(dialog, u"PrintPlanDialog1"_s));
    const auto read = [control](const char* name) { return com::Dispatch::get(control, QString::fromLatin1(name)); };
    m_printerDevice = com::CStr(read("Device"));
    m_job.EntirePlan = com::CBool(read("PrintEntirePlan"));
    m_job.UsePrintRange = com::CBool(read("UsePrintRange"));
    m_job.PrintRangeFrom = com::CInt(read("PrintRangeFrom"));
    // The engine's mark for "no limit" is -1, while an empty box may read as 0. So 0 becomes -1, 3
    // stays 3 and a -1 for all pages passes through.
    if (m_job.PrintRangeFrom == 0)
        m_job.PrintRangeFrom = -1;
    m_job.PrintRangeTo = com::CInt(read("PrintRangeTo"));
    if (m_job.PrintRangeTo == 0)
        m_job.PrintRangeTo = -1;
    m_job.FirstPageNumber = com::CInt(read("FirstPageNumber"));
    if (m_job.FirstPageNumber == 0)
        m_job.FirstPageNumber = 1;
    // An empty copies box prints once.
    m_job.Copies = qMax<qint16>(1, com::CInt(read("Copies")));
    if (!m_job.EntirePlan) {
        QVariantList chosen;
        const QVariant ids = read("SelectedItems");
        // The dialog gives keys, the job needs nodes. Anything that is not a collection counts as
        // an empty choice, and a key that FindNode does not know is dropped: three keys with one
        // unknown give two nodes.
        const QVariantList list = ItemSet::members(ids).value_or(QVariantList());
        for (const QVariant& entry : list) {
            if (const auto node = FindNode(com::CStr(entry)))
                chosen << com::fromObject(std::static_pointer_cast<QObject>(node));
        }
        m_job.SelectedItems = chosen;
    }
    // The result is set after the common choices are read. If one of those reads raises on the
    // first click, DialogResult is still puiCancel and no job starts.
    if (id == u"preview"_s) {
        m_job.DialogResult = puiPreview;
    } else if (id == u"print"_s) {
        m_job.DialogResult = puiPrint;
    } else if (id == u"export"_s) {
        m_job.DialogResult = puiExport;
        m_job.DialogExportFormat = com::CInt(read("ExportFormat"));
        m_job.ExportFile = com::CStr(com::Dispatch::get(dialog, u"ExportFileName"_s));
        m_contentType = com::CLng(read("ContentType"));
    }
}

// The job.

std::shared_ptr<IPrintExport> PublishWrapper::makePrintExport()
{
    // The new engine belongs to the caller; m_printExport is not touched.
    return newPrintExport();
}

void PublishWrapper::Go(const QVariant& ItemsToPrint,
                        const QVariant& DocType,
                        const QVariant& ExportFile,
                        const QVariant& IncludeOutlineNumber,
                        const QVariant& Silent)
{
    StepFailures failures;
    const QDateTime started = QDateTime::currentDateTime();
    QString target;
    try {
        m_job.Silent = given(Silent) && com::CBool(Silent);
        // When the argument is left out, IncludeOutlineNumber keeps its former value, so it means
        // something only together with this flag.
        m_job.IncludeOutlineNumberGiven = given(IncludeOutlineNumber);
        if (m_job.IncludeOutlineNumberGiven)
            m_job.IncludeOutlineNumber = com::CBool(IncludeOutlineNumber);
        // The items count as nested until NodeListFromCollection builds a list of its own from
        // separate nodes.
        m_job.NestedOutline = true;
        target = given(ExportFile) ? com::CStr(ExportFile) : QString();
        runGo(ItemsToPrint, com::CLng(DocType), target);
    } catch (const std::exception& error) {
        // The engine's events are cut first, so a failed job cannot be called back. The general
        // failure message then stands in for the list of skipped steps.
        bindPrintExport(false);
        failed(u"The publishing job failed:"_s, QString::fromUtf8(error.what()));
        return;
    }
    // A cancelled job ends quietly, and an export that wrote no file has told why; a document made without parts it
    // was asked for says which.
    const QFileInfo written(target);
    // Some file systems keep coarse times, hence the one-second margin: a job started at
    // 10:00:05.7 may write a file stamped 10:00:05.0, which passes the limit of 10:00:04.7. A file
    // left from an hour earlier does not pass. A printout has no target and skips the file test.
    if (!m_job.Cancelled && (target.isEmpty() || (written.exists() && written.lastModified() >= started.addSecs(-1))))
        tellFailedSteps(failures.lines());
}

void PublishWrapper::tellFailedSteps(QStringList lines)
{
    if (lines.isEmpty())
        return;
    // Logged before the list is cut, so the log has every line. With 15 failures the message shows
    // 12 and a closing "...".
    qCWarning(lcPublishJob).noquote() << "The document lacks parts that failed:" << lines.join(u"; "_s);
    constexpr qsizetype kMostLines = 12;
    if (lines.size() > kMostLines) {
        lines = lines.mid(0, kMostLines);
        lines << u"..."_s;
    }
    ShellPrompts::current().Message(u"publish_stepsfailed"_s,
                                    text(u"stepsfailed"_s).replace(u"#steps#"_s, lines.join(u"\r\n"_s)),
                                    ShellPrompts::Icon::Critical);
}

void PublishWrapper::runGo(QVariant itemSet, qint32 docType, QString exportFile)
{
    // Text still being edited must be in the plan before the items are read. The two editors are
    // saved in separate steps, so a failure in one does not keep the other from saving.
    skipping([&] {
        if (m_editTextWrapper && com::Dispatch::hasMember(m_editTextWrapper, u"Save"_s))
            com::Dispatch::call(m_editTextWrapper, u"Save"_s);
    });
    skipping([&] {
        if (m_treeChartWrapper && com::Dispatch::hasMember(m_treeChartWrapper, u"Save"_s))
            com::Dispatch::call(m_treeChartWrapper, u"Save"_s);
    });
    // Taken before the set is rebuilt below, so the job still knows the list its caller passed.
    m_job.GivenNodeList = ItemSet::nodeList(itemSet);
    if ((docType == pdtHTML || docType == pdtWord || docType == pdtPowerPoint || docType == pdtWordXML) &&
        ItemSet::isObject(itemSet)) {
        // A document made from publish XML takes a lone node as a list of one.
        if (docType != pdtHTML && ItemSet::node(itemSet))
            itemSet = QVariantList{itemSet};
        itemSet = NodeListFromCollection(itemSet);
    }
    // TOCOnly, FitToPage and the other switches tested below come from the item set, so this must
    // run before them.
    PrepareItemSet(itemSet);
    if (UseCharts || UseTables || docType == pdtImageJPG || docType == pdtImageGIF || docType == pdtImageBMP ||
        docType == pdtImageWMF)
        skipping([&] { tellMissingWorkbook(); });
    if (m_job.TOCOnly && docType != pdtHTML) {
        if (!ItemSet::nodeList(itemSet)) {
            itemSet = com::fromObject(need(m_outline).Nodes());
            PrepareItemSet(itemSet);
            // A contents-only job needs an outline to list, so any other set is replaced by the
            // whole outline. Preparing that new set works the switches out afresh, and the wish
            // for contents only has to be put back.
            m_job.TOCOnly = true;
        }
    } else if (!m_job.TOCOnly && m_job.FitToPage && UseTables) {
        PrintTableFitToPage(docType);
        return;
    }
    switch (docType) {
    case pdtHTML:
        copyDefaultTableStyle();
        // A single item has its own HTML exporter; an outline leaves the switch and goes on to
        // runDocumentJob.
        if (!m_job.ItemSetIsOutline) {
            ExportItemHTML(itemSet, exportFile);
            return;
        }
        break;
    case pdtWorkbookXLS:
        ExportWorkbookXLS(exportFile);
        return;
    case pdtImageJPG:
    case pdtImageGIF:
    case pdtImageBMP:
    case pdtImageWMF:
        ExportImage(itemSet, docType, exportFile);
        return;
    default:
        break;
    }
    runDocumentJob(itemSet, docType, exportFile);
}

void PublishWrapper::runDocumentJob(const QVariant& itemSet, qint32 docType, const QString& exportFile)
{
    // m_job outlasts a single job: without this, a PDF made after a Word document would still
    // carry the Word conversion flag.
    m_job.Cancelled = m_job.ConvertToWord = m_job.ConvertToPowerPoint = m_job.WordXML = false;
    m_job.ContentPrinted = false;
    QString file = exportFile;
    if (docType == pdtWord || docType == pdtWordXML || docType == pdtPowerPoint) {
        // The document is made from publish XML written to the temporary folder first.
        if (docType == pdtPowerPoint) {
            m_job.ConvertToPowerPoint = true;
            m_job.PowerPointTargetFile = file;
        } else {
            m_job.WordXML = docType == pdtWordXML;
            m_job.ConvertToWord = true;
            m_job.WordTargetFile = file;
        }
        // From here on the job counts as publish XML; the wanted format lives on in the conversion
        // flags and the target file name.
        docType = pdtPublishXML;
        // Without a chart view the program's own temporary folder holds it, never the current folder.
        file = (ChartControl() ? ChartControl()->TempPath() : common::TempFolder::path() + u'/') + u"tmppublish.xml"_s;
        // A publish XML file of an earlier job must not be converted in place of this job's.
        QFile::remove(file);
    }
    m_job.JobDocType = docType;
    if (!file.isEmpty())
        m_job.ExportFile = file;
    // False means the set-up was cancelled. The engine is already released and no events are
    // connected, so there is nothing to undo.
    if (!PreparePrintExport(true, m_job.JobDocType, m_job.ExportFile)) {
        qCInfo(lcPublishJob) << "The printer set-up was cancelled: nothing is printed";
        return;
    }
    // Held here too: the job lets go of the engine when the document ends, inside the engine's own window.
    const std::shared_ptr<IPrintExport> engine = m_printExport;
    bindPrintExport(true);
    m_job.AppendixTables = QList<AppendixTable>();
    m_job.CoverAndLegalPages = QStringList();
    // This relies on the order of the enum values: a new type placed between preview and publish
    // XML would take this path, with the engine's window unless the job is silent.
    if (docType >= pdtPreview && docType <= pdtPublishXML) {
        KeepItemSet(itemSet);
        if (m_job.Silent)
            BuildDocument(m_job.JobItemSet);
        else
            need(engine).ShowModal();
    } else if (m_job.UsePrintRange || m_job.TOCOnly) {
        // PreparePrintExport uses the same condition to choose the pass before printing, so the
        // two tests must stay alike. A plain printout builds directly below.
        KeepItemSet(itemSet);
        need(engine).ShowModal();
    } else {
        BuildDocument(itemSet);
    }
    // Works even when the job has already let go of the engine, because the stored connections are
    // cut and not looked up through it.
    bindPrintExport(false);
}

void PublishWrapper::KeepItemSet(const QVariant& itemSet)
{
    // The engine's BuildDocument event carries no arguments, so onBuildDocument takes the items
    // from here. A lone value that is not an object becomes a list of one.
    m_job.JobItemSet = ItemSet::isObject(itemSet) ? itemSet : QVariant(QVariantList{itemSet});
}

QVariant PublishWrapper::NodeListFromCollection(const QVariant& itemSet)
{
    const auto members = ItemSet::members(itemSet);
    if (!members || members->isEmpty())
        return itemSet;
    for (const QVariant& member : *members) {
        // All or nothing: a single member that is not a node returns the whole set unchanged.
        if (!ItemSet::node(member))
            return itemSet;
    }
    m_job.NestedOutline = false;
    auto list = std::make_shared<WXN8_PlanData::OutlineNodes>();
    list->setParent(m_outline.get());
    for (const QVariant& member : *members)
        skipping([&] { list->Deserialize(ItemSet::node(member)->Serialize(256, 1, u"planitem"_s)); });
    return com::fromObject(list);
}

bool PublishWrapper::PreparePrintExport(bool force, qint32 docType, const QString& exportFile)
{
    if (!force && m_printExport)
        return true;
    // A job gets a fresh engine, but while the dialog is open the existing one is kept, so that
    // printer list and set-up work on the same engine.
    if (!m_dialog || !m_printExport) {
        m_printExport = newPrintExport();
        IPrintExport& engine = need(m_printExport);
        if (ChartControl())
            engine.setTempPath(ChartControl()->TempPath());
        engine.setLocaleID(m_localeID);
        engine.setHelpFile(m_helpfile);
    }
    IPrintExport& engine = need(m_printExport);
    // Asks for a printer when a printout has none. The test reads the type in m_job, not the
    // argument, so runDocumentJob must store it before calling.
    if (m_printerDevice.isEmpty() && m_job.JobDocType == pdtPrinter) {
        if (!showPrinterSetup(engine)) {
            m_printExport.reset();
            return false;
        }
        m_printerDevice = engine.GetCurrentPrinter();
    }
    if (m_job.TOCOnly) {
        UseTOC = true;
        engine.Execute(u"tableofcontentsonly"_s, true);
    }
    switch (docType) {
    case pdtPrinter:
        // A page range or a contents-only printout needs a first pass over the whole document
        // before printing; other printouts go straight to the printer.
        if (m_job.UsePrintRange || m_job.TOCOnly) {
            engine.Init(true, QString(), 0, m_ownerform);
            engine.setAbortWindow(false);
            engine.Execute(u"prepassandprint"_s, true);
        } else {
            engine.Init(false, QString(), 0, m_ownerform);
            engine.setAbortWindow(true);
        }
        break;
    case pdtPreview:
        engine.Init(true, QString(), 0, m_ownerform);
        engine.setAbortWindow(true);
        break;
    case pdtHTML:
    case pdtRTF:
    case pdtWord:
    case pdtPDF:
    case pdtPublishXML:
    case pdtWordXML:
        engine.Init(true, exportFile, qint16(docType), m_ownerform);
        engine.setAbortWindow(false);
        break;
    default:
        break;
    }
    if (!isDocumentTarget(docType))
        return true;
    engine.setDevice(m_printerDevice);
    // Read after the device is set, so that it is the orientation of that printer.
    m_job.JobOrientation = engine.Orientation();
    if (!m_printerDevice.isEmpty()) {
        engine.Execute(u"setcopies"_s, qMax<qint16>(1, m_job.Copies));
        engine.Execute(u"setfirstpagenumber"_s, m_job.FirstPageNumber);
        engine.Execute(u"setuseprintrange"_s, m_job.UsePrintRange);
        engine.Execute(u"setprintrangefrom"_s, m_job.PrintRangeFrom);
        engine.Execute(u"setprintrangeto"_s, m_job.PrintRangeTo);
    }
    ApplyPrintSettings();
    engine.setDocPrintSettings(m_docPrintSettings);
    engine.setDocTablePrintSettings(m_docTablePrintSettings);
    const QSize sheet = paperTwips();
    engine.Execute(u"papersize"_s, QVariantList{sheet.width(), sheet.height()});
    // Starts the document last, once device, page settings and paper are known to the engine.
    engine.StartDoc();
    return true;
}

void PublishWrapper::FinishPrintExport(bool cancelled)
{
    // The local pointer keeps the engine alive through EndDoc and the events handled after it,
    // even if m_printExport is reset meanwhile. A later call without an engine does not emit Done
    // again, but still clears the items and files.
    if (const std::shared_ptr<IPrintExport> engine = m_printExport) {
        skipping([&] {
            if (cancelled)
                engine->CancelDoc();
            else
                engine->EndDoc();
        });
        QCoreApplication::processEvents();
        m_printExport.reset();
        emit Done();
    }
    progress(-1, u"building document"_s);
    m_job.JobItemSet = QVariant();
    for (const QString& file : std::as_const(m_job.TemporaryFiles))
        QFile::remove(file);
    m_job.TemporaryFiles.clear();
}

void PublishWrapper::bindPrintExport(bool bind)
{
    for (const auto& connection : std::as_const(m_printExportEvents))
        disconnect(connection);
    // The old connections are always dropped first, so binding twice does not deliver an event
    // twice.
    m_printExportEvents.clear();
    // The interface is cast across to QObject; no engine, or one that is not a QObject, gives null
    // and connects nothing.
    auto* events = dynamic_cast<QObject*>(m_printExport.get());
    if (!bind || !events)
        return;
    m_printExportEvents << connect(events, SIGNAL(BuildDocument()), this, SLOT(onBuildDocument()))
                        << connect(events, SIGNAL(NotifyEvent(QString)), this, SLOT(onNotifyEvent(QString)))
                        << connect(events, SIGNAL(Error(QVariant)), this, SLOT(onPrintError(QVariant)));
}

void PublishWrapper::onBuildDocument()
{
    // Called from inside the engine's signal. Qt does not support exceptions passing through its
    // event handling, so a failure is reported here and not left for Go.
    try {
        BuildDocument(m_job.JobItemSet);
    } catch (const std::exception& error) {
        failed(u"The document build failed:"_s, QString::fromUtf8(error.what()));
    }
}

void PublishWrapper::onPrintError(const QVariant&)
{
    // Marks the job cancelled first, so that Go does not list skipped steps for it.
    m_job.Cancelled = true;
    skipping([&] { need(m_outline).Execute(u"cancel"_s); });
    FinishPrintExport(true);
}

void PublishWrapper::onNotifyEvent(const QString& NotifyEventID)
{
    if (NotifyEventID == u"earlyexit"_s) {
        // This only marks the job; the engine is not ended here. Other ids are passed on to the
        // job's holder as button clicks.
        m_job.Cancelled = true;
        return;
    }
    bool cancel = false;
    emit ButtonClick(NotifyEventID, cancel);
}

void PublishWrapper::copyDefaultTableStyle()
{
    if (!WorkBookWrapperObject())
        return;
    skipping([&] {
        // A borrowed or temporary engine will do to read the style. The temporary one is not
        // stored, so it cannot be taken for the job's own.
        std::shared_ptr<IPrintExport> engine = m_printExport ? m_printExport : newPrintExport();
        m_job.DefaultTableStyleXML =
            com::CStr(need(engine).Execute(u"serializetablestyleitem"_s, QVariantList{m_job.DefaultTableStyle}));
        setMasterTableStyle(m_job.DefaultTableStyleXML);
    });
}

void PublishWrapper::tellMissingWorkbook()
{
    if (m_job.MissingWorkbookTold || !WorkBookWrapperObject())
        return;
    const auto* application = qobject_cast<WXN8_App::Application*>(m_application.data());
    const std::shared_ptr<WXN8_Document::Document> document = application ? application->Document() : nullptr;
    // The missing workbook is known only for the open document, so a job bound to another plan's
    // workbook says nothing.
    if (!document || document->Workbook() != WorkBookWrapperObject())
        return;
    const QString missing = document->MissingWorkbook();
    if (missing.isEmpty())
        return;
    // Set once the message is certain to follow; the earlier returns leave it clear, so a later
    // job can still tell the user.
    m_job.MissingWorkbookTold = true;
    qCWarning(lcPublishJob) << "The plan's workbook was missing when it was opened:" << missing;
    ShellPrompts::current().Message(u"publish_workbookmissing"_s,
                                    text(u"workbookmissing"_s).replace(u"#filename#"_s, missing),
                                    ShellPrompts::Icon::Information);
}

void PublishWrapper::unavailable(const QString& what)
{
    // The log names the export that was asked for; the user gets the general text.
    qCWarning(lcPublishJob).noquote() << "This export is not available yet:" << what;
    ShellPrompts::current().Message(u"publish_unavailable"_s, text(u"unavailable"_s), ShellPrompts::Icon::Information);
}

} // namespace WXN8_App::Publish
