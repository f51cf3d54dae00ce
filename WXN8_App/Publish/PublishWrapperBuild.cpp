/*
 * Turns an item set into a finished document. BuildDocument picks the route by document type: HTML
 * and publish XML go to their own exporters, while other types are printed item by item on the
 * engine, followed by the appendix, the contents and the cover and legal pages. PrintOutlineItems
 * walks a collection and hands each entry to PrintOutlineItem, printString or PrintTable. The
 * parts are tied together by m_job, whose Cancelled flag is checked between stages and whose
 * ContentPrinted flag tells later stages whether anything is on the page yet.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Publish/ItemSet.h"
#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "platform/com/Variant.h"
#include "platform/files/AtomicFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

// The document build: the item set walked item by item onto the print engine, then the appendix, the contents and
// the cover and legal pages, and the document ended.

using namespace Qt::StringLiterals;
using WXN8_Publish::IPrintExport;

namespace WXN8_App::Publish {

namespace {

const QString kBuilding = u"building document"_s;

} // namespace

// Accepts a node list, a collection of members, a single object or a plain string. Apart from a
// job cancelled beforehand, the routes all end in FinishPrintExport, including a locked target and
// a cancellation on the way.
void PublishWrapper::BuildDocument(const QVariant& itemSet)
{
    if (m_job.Cancelled)
        return;
    // True only for a node list. The switches for charts, tables, pyramids and so on are honoured
    // only then, so items picked one by one print even when their kind is switched off.
    m_job.WholeOutline = false;
    bool locked = false;
    if (m_job.JobDocType == pdtHTML) {
        ExportHTML();
    } else if (m_job.JobDocType == pdtPublishXML) {
        // The lock test is made on the final Word or PowerPoint file before any work is done,
        // since the build itself writes only the intermediate publish XML.
        if (m_job.ConvertToWord)
            locked = IsExportFileLocked(m_job.WordTargetFile, u"wordexportcancelled"_s);
        else if (m_job.ConvertToPowerPoint)
            locked = IsExportFileLocked(m_job.PowerPointTargetFile, u"presentationexportcancelled"_s);
        if (!locked)
            ExportPublishXML();
    } else {
        if (const auto list = ItemSet::nodeList(itemSet)) {
            m_job.WholeOutline = true;
            QVariantList nodes;
            for (const auto& node : list->items())
                nodes << com::fromObject(std::static_pointer_cast<QObject>(node));
            PrintOutlineItems(nodes);
        } else if (const auto members = ItemSet::members(itemSet)) {
            PrintOutlineItems(*members);
        } else if (ItemSet::isObject(itemSet)) {
            PrintOutlineItem(itemSet);
            progress(100, kBuilding);
            progress(-1, kBuilding);
        } else if (itemSet.typeId() == QMetaType::QString) {
            printString(itemSet.toString());
            progress(100, kBuilding);
            progress(-1, kBuilding);
        }
        if (!m_job.Cancelled && UseAppendix)
            PrintAppendixTables();
        // Contents are created after the appendix, so that its tag is already in the document. An
        // appendix may have left the engine in another orientation, hence the job's own is set
        // again, with 0 when it has none.
        if (!m_job.Cancelled && UseTOC && m_job.ContentPrinted) {
            IPrintExport& engine = need(m_printExport);
            engine.setOrientation(com::isEmpty(m_job.JobOrientation) ? 0 : com::CLng(m_job.JobOrientation));
            engine.setFont(XMLToFont(com::CStr(GetValue(u"fonttoc"_s, MakeFontXML(u"Times New Roman"_s, 10, false)))));
            engine.CreateTOC();
        }
        if (!m_job.Cancelled)
            PrintCoverAndLegalPages();
    }
    // The conversions read the publish XML the build wrote; without it there is nothing to convert.
    const bool written = !locked && !m_job.Cancelled && QFile::exists(m_job.ExportFile);
    if (!locked && m_job.ConvertToWord) {
        // The flag is cleared whether or not the conversion runs, so it does not carry over to the
        // next build.
        m_job.ConvertToWord = false;
        if (written)
            CreateWordDocFromPublishXML(m_job.ExportFile, m_job.WordTargetFile);
    } else if (!locked && m_job.ConvertToPowerPoint) {
        m_job.ConvertToPowerPoint = false;
        if (written)
            CreatePowerPointDocFromPublishXML(m_job.ExportFile, m_job.PowerPointTargetFile);
    }
    QCoreApplication::processEvents();
    FinishPrintExport(false);
}

// Prints the items in order and reports progress. Each item has its own try block, so one that
// fails is recorded and the rest still print.
void PublishWrapper::PrintOutlineItems(const QVariantList& items)
{
    const qint16 n = qint16(items.size());
    // Holds the id of the appendix node met last. Until one is met, it has a placeholder to
    // compare parent ids with.
    QString appendixKey = u"appendixnode"_s;
    for (qint16 i = 1; i <= n; ++i) {
        // Handling events here lets the user cancel between items, which is why the flag is read
        // straight afterwards.
        QCoreApplication::processEvents();
        if (m_job.Cancelled)
            return;
        const QVariant& element = items.at(i - 1);
        if (const WXN8_PlanData::OutlineNodeItem* node = ItemSet::node(element))
            StepFailures::setItem(node->Title());
        try {
            if (WXN8_PlanData::OutlineNodeItem* node = ItemSet::node(element)) {
                // The appendix and its own children print in the appendix section, from its lists.
                if (node->NodeType() == WXN8_PlanData::nodeAppendix)
                    appendixKey = node->ID();
                else if (node->ParentID() != appendixKey)
                    PrintOutlineItem(element);
            } else if (ItemSet::isObject(element)) {
                PrintOutlineItem(element);
            } else if (element.typeId() == QMetaType::QString) {
                printString(element.toString());
            } else {
                // A value that is neither object nor string is taken as table content. It is set
                // off by a blank paragraph unless CheckNewPageTrigger reports true.
                IPrintExport& engine = need(m_printExport);
                if (!engine.CheckNewPageTrigger())
                    engine.PrintParagraph(QString());
                PrintTable(element, QString());
            }
        } catch (const std::exception& error) {
            qCWarning(lcPublishJob) << "An item was not printed:" << error.what();
            StepFailures::record(QString::fromUtf8(error.what()));
        }
        StepFailures::setItem(QString());
        if (i == n) {
            progress(100, kBuilding);
            progress(-1, kBuilding);
        } else {
            // With eight items the first reports 12 (100 / 8, cut to a whole number) and the
            // second 25; the last reports 100 and then -1.
            progress(qint16(i * 100 / n), kBuilding);
        }
    }
}

// Prints one item by the class of its data object. A node is resolved to its data first, while a
// bare object is used directly and has an empty prefix.
void PublishWrapper::PrintOutlineItem(const QVariant& item)
{
    QString prefix;
    std::shared_ptr<QObject> data;
    if (WXN8_PlanData::OutlineNodeItem* node = ItemSet::node(item)) {
        // The prefix ends up in the contents tags. A node numbered 2.1 gives "2.1 " with a
        // trailing space; an unnumbered node on level 3 gives "3".
        prefix = node->OutlineNumber().isEmpty() ? QString::number(node->Level()) : node->OutlineNumber() + u' ';
        data = node->GetDataItem();
    } else {
        data = com::objectRefOf(item);
    }
    if (!data)
        return;
    if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(data.get())) {
        // The topic's pictures are fetched before its text is printed; page items below do the
        // same.
        PrepareItemBlobs(WXN8_PlanData::nodeTopic, topic->ID());
        PrintTopic(data, prefix);
    } else if (qobject_cast<WXN8_PlanData::ChartItem*>(data.get())) {
        PrintChart(data, prefix);
    } else if (qobject_cast<WXN8_PlanData::TreechartItem*>(data.get())) {
        PrintTreeChart(data, prefix);
    } else if (qobject_cast<WXN8_PlanData::TableItem*>(data.get())) {
        IPrintExport& engine = need(m_printExport);
        if (!engine.CheckNewPageTrigger())
            engine.PrintParagraph(QString());
        PrintTable(com::fromObject(data), prefix);
    } else if (auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(data.get())) {
        std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node;
        skipping([&] { node = need(need(m_outline).Nodes()).Item(page->ID()); });
        if (node) {
            PrepareItemBlobs(node->NodeType(), node->ID());
            // Cover and legal pages are not printed here but noted for PrintCoverAndLegalPages.
            // The return comes before ContentPrinted is set, so they alone do not count as body
            // content.
            if (node->NodeType() == WXN8_PlanData::nodeLegalPage || node->NodeType() == WXN8_PlanData::nodeCoverPage) {
                if (m_job.CoverAndLegalPages)
                    m_job.CoverAndLegalPages->append(node->ID());
                return;
            }
        }
        // An empty page does not count as content, so later stages neither break the page nor
        // build contents because of it.
        if (!page->Value().isEmpty())
            m_job.ContentPrinted = true;
        need(m_printExport).PrintHTML(page->Value());
    }
}

// A string can be a print instruction, HTML or plain text, tested in that order; one that
// ApplyPrintInstruction accepts is not printed.
void PublishWrapper::printString(const QString& text)
{
    if (ApplyPrintInstruction(text))
        return;
    if (IsHTMLText(text))
        need(m_printExport).PrintHTML(text);
    else
        need(m_printExport).PrintParagraph(text);
}

// Looks for a few block tags anywhere in the text, with case taken into account. "<p" has no
// closing bracket so that tags with attributes match, which also lets "<pre" through; text with
// just "<b>" counts as plain.
bool PublishWrapper::IsHTMLText(const QString& text)
{
    static const QStringList marks{u"<p"_s, u"<P"_s, u"<BODY>"_s, u"<div"_s, u"<OL"_s, u"<UL"_s, u"<FONT"_s, u"<DIV"_s};
    for (const QString& mark : marks) {
        if (text.contains(mark))
            return true;
    }
    return false;
}

// Returns true after telling the user, so the caller need only skip the export. The path is put
// into the message in place of #file#.
bool PublishWrapper::IsExportFileLocked(const QString& path, const QString& captionId)
{
    // The target stays as it is: a write test that removed it would lose the user's file if the export failed.
    if (!platform::files::AtomicFile::isLocked(path))
        return false;
    qCWarning(lcPublishJob) << "The export target is locked:" << path;
    ShellPrompts::current().Message(
        captionId, text(u"lockedfile"_s).replace(u"#file#"_s, path), ShellPrompts::Icon::Information);
    return true;
}

void PublishWrapper::PrepareItemBlobs(qint32 nodeType, const QString& id)
{
    skipping([&] {
        // A store without a picture collection (a word-processor plan keeps its pictures in its text) has none to
        // prepare.
        if (const auto blobs = need(m_data).Blobs())
            blobs->GetAllBlobs(WXN8_PlanData::NodeTypeEnum(nodeType), id);
    });
}

// Prints through the spreadsheet itself rather than the print engine. The plan title is passed on
// before the action starts, and the document type decides between preview and printer.
void PublishWrapper::PrintTableFitToPage(qint32 docType)
{
    try {
        const QString title = planTitle(QString());
        WXN8_Workbook::Spreadsheet& grid = need(spreadsheet());
        grid.Execute(u"PlanTitle"_s, title);
        grid.DoAction(docType == pdtPreview ? u"Print_FitToPagePreview"_s : u"Print_FitToPage"_s);
    } catch (const std::exception& error) {
        qCWarning(lcPublishJob) << "The table was not printed fitted to the page:" << error.what();
    }
}

// Gives null when there is no workbook wrapper; callers here pass the result through need().
WXN8_Workbook::Spreadsheet* PublishWrapper::spreadsheet() const
{
    return WorkBookWrapperObject() ? m_workbook->Spreadsheet() : nullptr;
}

} // namespace WXN8_App::Publish
