// Exports written without the print engine: chart pictures, the workbook as a spreadsheet file, one item as an
// HTML page, the publish XML file and the whole outline as HTML pages.
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_App/Publish/ItemSet.h"
#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_App/Publish/PublishWrapper.h"
#include "WXN8_App/Publish/TreeChartControl.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/Variant.h"
#include "platform/files/CheckedSaveFile.h"
#include "platform/htmledit/TopicMarkup.h"
#include "platform/print/PrintFont.h"
#include "platform/publishxml/PublishXML.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App::Publish {

namespace {

/** The folder part of a path, with its separator; either separator counts. */
QString folderOf(const QString& path)
{
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// The result starts with the opening head tag itself. ExportItemHTML tests for that start to put
// its charset meta into this head instead of adding a second one, so nothing may be put in front
// of it.
QString fontHead(const QString& fontName, bool bold)
{
    // The name stands in a quoted string of the style sheet, keeping only what font names are made of.
    QString family = fontName;
    // Double quotes, semicolons, braces and angle brackets drop out here; any of them could end
    // the quoted name or the style element early.
    family.remove(QRegularExpression(u"[^\\p{L}\\p{N} ._,'&-]"_s));
    return u"<head><style> .default, .default font, .default p, .default div, .default ol, .default ul, "
           ".default b, .default table, .default tr, .default td{font-family : \""_s +
           family + u"\"; color : navy; font-weight : "_s + (bold ? u"True"_s : u"False"_s) + u";}</style></head>"_s;
}

} // namespace

// Returns true only after commitWhole has succeeded. On failure the reason goes to error if the
// caller gave one; on success error is left untouched, so callers can start with an empty string
// and read "still empty" as success.
bool PublishWrapper::writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    platform::files::CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(bytes);
    if (file.commitWhole())
        return true;
    if (error)
        *error = file.failure();
    return false;
}

// Logs the reason and shows it in a critical message, putting the text from writeFailure in place
// of #description# in the conversion message.
void PublishWrapper::tellWriteFailure(const QString& file, const QString& reason)
{
    qCWarning(lcPublishJob).noquote() << "Export:" << file << reason;
    ShellPrompts::current().Message(u"publish_conversion"_s,
                                    text(u"conversionerror"_s).replace(u"#description#"_s, writeFailure(file, reason)),
                                    ShellPrompts::Icon::Critical);
}

// Takes either a single picture node or a set with one among its members, and writes that picture
// to exportFile. A set without a picture, or an empty file name, ends the export without a
// message.
void PublishWrapper::ExportImage(const QVariant& itemSet, qint32, const QString& exportFile)
{
    using namespace WXN8_PlanData;
    // Gives the node back only for the three types that can be drawn as a picture; every other
    // member gives null.
    const auto picture = [](const QVariant& member) -> OutlineNodeItem* {
        OutlineNodeItem* node = ItemSet::node(member);
        if (node && (node->NodeType() == nodeChart || node->NodeType() == nodeOrgChart ||
                     node->NodeType() == nodeStrategyPyramid))
            return node;
        return nullptr;
    };
    OutlineNodeItem* found = picture(itemSet);
    if (!found) {
        // The loop runs to the end, so of several pictures in the set the last one is exported.
        for (const QVariant& member : ItemSet::members(itemSet).value_or(QVariantList())) {
            if (const auto node = picture(member))
                found = node;
        }
    }
    if (!found || exportFile.isEmpty())
        return;
    QString failure;
    skipping([&] {
        // Charts are drawn by the workbook's chart view from their ID. Organisation charts and
        // pyramids are drawn by the tree chart from the value stored in the plan, so that value
        // has to be fetched first.
        if (found->NodeType() == nodeChart) {
            WXN8_Workbook::Chart& view = need(ChartControl());
            view.CreatePublishChart(found->ID(), exportFile, QString(), true);
            failure = view.PublishError();
        } else {
            // The stored value is looked up as nodePlansetting, not under the type of the outline
            // node. An item of another class makes the cast null, which need then stops at.
            auto* chart = qobject_cast<TreechartItem*>(need(m_data).Item(found->ID(), nodePlansetting).get());
            treeChart().CreatePublishChart(need(chart).Value(), exportFile);
            failure = treeChart().PublishError();
        }
    });
    // A picture that could not be written is told as every export's failure is; the file is as it was.
    if (!failure.isEmpty())
        tellWriteFailure(exportFile, failure);
}

// Collects the IDs of the outline's tables, then has the master write the file with that list as a
// second argument.
void PublishWrapper::ExportWorkbookXLS(const QString& exportFile)
{
    // The tables the outline shows: the sheets of the others are hidden in the file.
    std::optional<QStringList> shown;
    // The list is handed to shown only after the whole walk. If the walk fails, shown stays unset
    // and the export runs with the path alone; an outline without tables gives an empty list
    // instead, which is still passed on.
    skipping([&] {
        QStringList ids;
        for (const auto& node : need(need(m_outline).Nodes()).items()) {
            // Only the part after the last dot is kept: "a.t5" gives "t5", and an ID without a dot
            // stays whole.
            if (node && node->NodeType() == WXN8_PlanData::nodeTable)
                ids << node->ID().section(u'.', -1);
        }
        shown = ids;
    });
    QString failure;
    skipping([&] {
        // The command answers with the reason of a failure as text; an empty answer counts as
        // success.
        if (m_master)
            failure = com::CStr(m_master->Execute(
                u"xlsexport"_s, shown ? QVariantList{exportFile, *shown} : QVariantList{exportFile}));
    });
    if (!failure.isEmpty())
        tellWriteFailure(exportFile, failure);
}

// Builds the page in memory first, writes its pictures next and the page itself last. The first
// failure stops the writing, removes the pictures this call added and is told to the user.
void PublishWrapper::ExportItemHTML(const QVariant& itemSet, const QString& exportFile)
{
    using namespace WXN8_PlanData;
    if (!ItemSet::isObject(itemSet) || exportFile.isEmpty())
        return;
    QVariant item = itemSet;
    // Of a set with several members only the first one becomes the page.
    if (const auto members = ItemSet::members(itemSet); members && !members->isEmpty())
        item = members->first();
    QString body;
    OutlineNodeItem* node = ItemSet::node(item);
    const QString folder = folderOf(exportFile);
    // The first file of the page that could not be written and why; the pictures this export added.
    QString failedFile;
    QString failure;
    QStringList added;
    // Keeps only the first failure, since that is the one told at the end. A file is listed as
    // added only if it was absent before the write and is there after it, so the clean-up cannot
    // delete a picture that stood in the folder earlier.
    const auto note = [&](const QString& file, bool existed, const QString& error) {
        if (!error.isEmpty() && failure.isEmpty()) {
            failedFile = file;
            failure = error;
        } else if (error.isEmpty() && !existed && QFileInfo::exists(file)) {
            added << file;
        }
    };
    QString pictureFolder;
    if (node) {
        skipping([&] { ApplyPrintSettings(); });
        // Arial stands when the print settings or their default font cannot be read.
        QString fontName = u"Arial"_s;
        skipping([&] { fontName = need(need(m_docPrintSettings).DefaultFont).Name; });
        const QString fontOpen = u"<font face=\""_s + platform::xml::escapeAttribute(fontName) + u"\">"_s;
        const QString id = node->ID();
        // Pictures go in a folder beside the page named after it, created when one is written.
        pictureFolder = platform::publishxml::PublishXML::pictureFolderOf(exportFile.mid(folder.size()));
        // folder is empty or already ends with its separator, so the parts are joined without
        // adding one.
        const QString picturePath = folder + pictureFolder + u'/';
        const auto pictureFile = [&](const QString& name) {
            QDir().mkpath(picturePath);
            return picturePath + name;
        };
        // An empty answer from the drawing call gives no image tag at all. The link is made of the
        // folder name and the file name, not the full path, so it holds when page and folder are
        // moved together.
        const auto pictureBody = [&](const QString& written) {
            return written.isEmpty() ? QString()
                                     : u"<img src=\""_s +
                                           platform::xml::escapeAttribute(platform::publishxml::PublishXML::pictureLink(
                                               pictureFolder, QFileInfo(written).fileName())) +
                                           u"\">"_s;
        };
        // The pictures of a topic or page go in that folder under their stored names; its text may show only those.
        QHash<QString, std::shared_ptr<BlobItem>> pictures;
        // Only these three types carry text with embedded pictures; for the others the table stays
        // empty and the writing loop further down does nothing.
        if (node->NodeType() == nodeTopic || node->NodeType() == nodeCoverPage || node->NodeType() == nodeLegalPage) {
            skipping([&] {
                const auto blobs = need(need(m_data).Blobs()).GetAllBlobs(NodeTypeEnum(node->NodeType()), QVariant(id));
                // Each picture is taken in a step of its own, so one with an unusable name is left
                // out without losing the rest.
                for (const std::shared_ptr<BlobItem>& blob : need(blobs))
                    skipping([&] {
                        pictures.insert(PlanPictureFolder::checkedFileName(blob->ID(), blob->extension()), blob);
                    });
            });
        }
        // Cleans stored markup and asks for a new link for each picture source it meets. A source
        // that matches none of the pictures collected above gets an empty answer.
        const auto pageText = [&](const QString& html) {
            return platform::htmledit::TopicMarkup::clean(html, [&](const QString& source) {
                const QString name = platform::htmledit::TopicMarkup::planPictureName(source);
                for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
                    // Names are compared without regard to case, but the link uses the stored
                    // spelling, because the file is written under that spelling and some file
                    // systems tell the two apart.
                    if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                        return platform::publishxml::PublishXML::pictureLink(pictureFolder, it.key());
                }
                return QString();
            });
        };
        skipping([&] {
            switch (node->NodeType()) {
            case nodeTable: {
                // A word-processor plan names an appendix row "appendix.table": the table is the last part.
                const QString table = id.section(u'.', -1);
                // The wysiwyg option depends on table style "1000"; the appendix view then decides
                // between adding 20 and 36. Without a master the table counts as not being in
                // appendix view.
                qint32 options = m_job.DefaultTableStyle == u"1000"_s ? WXN8_Workbook::BookviewMaster::pubWysiwig : 0;
                const bool appendixView = m_master && com::CBool(m_master->Execute(u"appendixview"_s, {table}));
                options += appendixView ? 20 : 36;
                body = com::CStr(
                    need(WorkBookWrapperObject()).PublishGetTable(table, options, m_docTablePrintSettings.get(), 0));
                break;
            }
            case nodeTopic: {
                const std::shared_ptr<TopicItem> topic = need(need(m_data).Topics()).Item(id);
                body = fontOpen + u"<P><strong>"_s + platform::xml::escapeText(node->Title()) + u"</strong></P>"_s +
                       pageText(need(topic).Text()) + u"</font>"_s;
                break;
            }
            case nodeCoverPage:
            case nodeLegalPage: {
                auto* page = qobject_cast<PlanStringItem*>(need(m_data).Item(id, nodePlansetting).get());
                body = fontOpen + pageText(need(page).Value()) + u"</font>"_s;
                break;
            }
            // This text and the contents table bring a head of their own, which the page assembly
            // below takes over.
            case nodeAppendix:
                body = AppendixHTML();
                break;
            case nodeChart: {
                WXN8_Workbook::Chart& view = need(ChartControl());
                const QString file = pictureFile(PlanPictureFolder::checkedFileName(id, u"jpg"_s));
                // Has to be asked before the chart is drawn. Asked afterwards, a new picture would
                // look like an old one and would stay behind when the export fails.
                const bool existed = QFileInfo::exists(file);
                body = pictureBody(view.CreatePublishChart(id, file));
                note(file, existed, view.PublishError());
                break;
            }
            case nodeOrgChart:
            case nodeStrategyPyramid: {
                auto* chart = qobject_cast<TreechartItem*>(need(m_data).Item(id, nodePlansetting).get());
                const QString file = pictureFile(PlanPictureFolder::checkedFileName(id, u"jpg"_s));
                const bool existed = QFileInfo::exists(file);
                // Drawn from the stored value, while the file is named after the node's ID, as for
                // workbook charts.
                body = pictureBody(treeChart().CreatePublishChart(need(chart).Value(), file));
                note(file, existed, treeChart().PublishError());
                break;
            }
            case nodeTOC:
                body = TOCHTML();
                break;
            default:
                break;
            }
        });
        // The failure test is part of the loop condition, so no further picture is written after
        // the first one that fails.
        for (auto it = pictures.cbegin(); it != pictures.cend() && failure.isEmpty(); ++it)
            skipping([&] {
                const QString file = pictureFile(it.key());
                const bool existed = QFileInfo::exists(file);
                QString error;
                writeWhole(file, it.value()->pictureBytes(), &error);
                note(file, existed, error);
            });
    }
    QString head = u"<head><meta charset=\"utf-8\"></head>"_s;
    // The opening head tag is 6 characters long, so inserting at 6 puts the charset meta first
    // inside the head the body brought. In that case the default head is emptied, otherwise the
    // page would have two.
    if (body.startsWith(u"<head>"_s)) {
        head.clear();
        body.insert(6, u"<meta charset=\"utf-8\">"_s);
    }
    const QString page = u"<html>"_s + head + body + u"</html>\r\n"_s;
    // The page is written only once its pictures are in place, so a failed picture leaves an
    // existing page untouched. Passing true for existed keeps the page itself out of the list of
    // added files.
    if (failure.isEmpty()) {
        QString error;
        writeWhole(exportFile, page.toUtf8(), &error);
        note(exportFile, true, error);
    }
    // A page that could not be written whole leaves nothing behind: the pictures it added go with it.
    if (!failure.isEmpty()) {
        // Pictures that replaced a file of the same name are not in this list and stay with their
        // new content.
        for (const QString& file : std::as_const(added))
            QFile::remove(file);
        tellWriteFailure(failedFile, failure);
    }
    // A folder that no picture went into does not stay.
    if (!pictureFolder.isEmpty())
        QDir(folder).rmdir(pictureFolder);
}

// Gathers the appendix tables through the job's AppendixTables list: opened here, filled by
// PreprocessTableAppendixes, joined into one text and closed again. The text starts with a style
// head in the contents font.
QString PublishWrapper::AppendixHTML()
{
    // Sets an empty list rather than none, and drops tables left from before.
    m_job.AppendixTables = QList<AppendixTable>();
    // Tables with a style of their own take it from a print engine; a page export has none of its own.
    const bool ownEngine = !m_printExport;
    // An engine is made only when none is there, and only that one is released afterwards. One
    // that already belongs to a running job is used as it is and left in place.
    if (ownEngine)
        skipping([&] { m_printExport = makePrintExport(); });
    skipping([&] { PreprocessTableAppendixes(true); });
    if (ownEngine)
        m_printExport.reset();
    // The default font stays in use when the stored one cannot be read, so the head can still be
    // built.
    auto font = std::make_shared<platform::print::PrintFont>();
    skipping([&] {
        font = XMLToFont(com::CStr(GetValue(u"fonttoc"_s, MakeFontXML(u"Times New Roman"_s, 10, false), 104)));
    });
    QString text = fontHead(need(font).Name, font->Bold);
    // Table content is put in as markup and not escaped, unlike the titles in the contents table.
    for (const AppendixTable& table : m_job.AppendixTables.value_or(QList<AppendixTable>())) {
        text += u"<DIV align=\"center\"><font class=\"default\" size=\"-1\"><b>Planned Appendix Table</b><br></font>"
                "</DIV>"_s +
                com::CStr(table.content) + u"<P>"_s;
    }
    // Leaves the job without a list again, so the tables do not carry over into later work.
    m_job.AppendixTables.reset();
    return text;
}

// Builds one table row for each topic in outline order, with its number and escaped title. Other
// node types, such as tables and charts, get no row.
QString PublishWrapper::TOCHTML()
{
    auto font = std::make_shared<platform::print::PrintFont>();
    skipping([&] {
        font = XMLToFont(com::CStr(GetValue(u"fonttoc"_s, MakeFontXML(u"Times New Roman"_s, 10, false), 104)));
    });
    QString text = fontHead(need(font).Name, font->Bold) + u"<table>"_s;
    // If the walk breaks off, the rows gathered so far are kept and the table is still closed
    // below.
    skipping([&] {
        for (const auto& node : need(need(m_outline).Nodes()).items()) {
            if (node->NodeType() != WXN8_PlanData::nodeTopic)
                continue;
            // Five hard spaces for each level below the first: level 1 gets none, level 3 gets
            // ten. qMax keeps a level of 0 from asking for a negative repeat.
            const QString indent = u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"_s.repeated(qMax(0, int(node->Level()) - 1));
            text += u"<tr><td>"_s + indent + u"<font class=\"default\" size=\"-1\">"_s + node->OutlineNumber() +
                    u" "_s + platform::xml::escapeText(node->Title()) + u"</font></td></tr>"_s;
        }
    });
    return text + u"</table>"_s;
}

// When the job's items come from the node list of another plan, points the workbook and the tree
// chart at that plan, so that the publish XML is made from its data. Each call needs a
// RestorePlanData with the same record once the XML is made.
void PublishWrapper::SwitchPlanData(PlanDataSwitch& saved)
{
    // Cleared before the early returns, so that a restore after one of them changes nothing.
    saved.workbookSwitched = saved.treeChartSwitched = false;
    const auto list = ItemSet::nodeList(m_job.JobItemSet);
    if (!m_data || !list || !list->Parent())
        return;
    // The plan is two steps up from the node list. A list without that chain, or an item set that
    // is no node list, leaves both wrappers as they are.
    WXN8_PlanData::PlanData* other = list->Parent()->Parent();
    if (!other)
        return;
    // Switched only if it has a plan and that plan is a different one. The old plan is saved
    // before it is replaced, and the flag tells the restore that there is something to undo.
    if (WXN8_Document::WorkbookWrapper* workbook = WorkBookWrapperObject();
        workbook && workbook->PlanDataObject() != other && workbook->PlanDataObject()) {
        saved.workbookPlan = workbook->PlanDataObject();
        workbook->setPlanDataObject(other);
        saved.workbookSwitched = true;
    }
    auto* tree = qobject_cast<PageView::TreeChartWrapper*>(m_treeChartWrapper.data());
    if (tree && tree->PlanDataObject() != other && tree->PlanDataObject()) {
        saved.treeChartPlan = tree->PlanDataObject();
        tree->setPlanDataObject(other);
        saved.treeChartSwitched = true;
    }
}

// Undoes only what the flags say was switched. The record is emptied at the end, so a second call
// with it does nothing.
void PublishWrapper::RestorePlanData(PlanDataSwitch& saved)
{
    if (saved.workbookSwitched && WorkBookWrapperObject())
        WorkBookWrapperObject()->setPlanDataObject(saved.workbookPlan);
    if (auto* tree = qobject_cast<PageView::TreeChartWrapper*>(m_treeChartWrapper.data());
        saved.treeChartSwitched && tree)
        tree->setPlanDataObject(saved.treeChartPlan);
    saved = PlanDataSwitch();
}

// The order matters: switch plans, set up the appendix years and the picture folder, make the XML,
// switch back, and only then write the file.
void PublishWrapper::ExportPublishXML()
{
    using namespace WXN8_PlanData;
    PlanDataSwitch switched;
    SwitchPlanData(switched);
    skipping([&] {
        // The year switch is passed as true or as an empty string, not as false. ExportHTML passes
        // it in the same way.
        if (UseAppendix && m_master)
            m_master->Execute(u"addappendixyearcolumns"_s, {m_job.IncludeYears ? QVariant(true) : QVariant(QString())});
    });
    // Chart pictures of the publish XML go to the chart view's folder; without a chart view there are none.
    if (ChartControl())
        m_job.ExportFolder = ChartControl()->TempPath();
    qint32 options = sxmlNestOutline;
    // These options are added only when the XML goes on to Word. With table style "1000" and
    // quarters on, the sum is nest outline, wysiwyg, quarterly view and WMF images; with any other
    // style the table formatting is excluded instead of kept.
    if (m_job.ConvertToWord) {
        options += m_job.DefaultTableStyle == u"1000"_s ? qint32(sxmlWysiwig) : qint32(sxmlExcludeTableFormatting);
        if (m_job.IncludeQuarters)
            options += sxmlTableQuarterlyView;
        options += sxmlImagesAsWMF;
    }
    const QString text = GetPublishXML(options, m_job.JobItemSet) + u"\r\n"_s;
    RestorePlanData(switched);
    // A failed write is only logged here; the user gets no message, unlike in the HTML export.
    if (!writeWhole(m_job.ExportFile, text.toUtf8()))
        qCWarning(lcPublishJob) << "The publish XML could not be written:" << m_job.ExportFile;
}

// Makes the publish XML of the job, takes the appendix out if it is not wanted, and has PublishXML
// turn the result into pages beside the export file.
void PublishWrapper::ExportHTML()
{
    using namespace WXN8_PlanData;
    const auto reportFailure = [this](const QString& reason) {
        qCWarning(lcPublishJob).noquote() << "Web page export:" << reason;
        ShellPrompts::current().Message(
            u"publish_html"_s,
            text(u"conversionerror"_s).replace(u"#description#"_s, writeFailure(m_job.ExportFile, reason)),
            ShellPrompts::Icon::Critical);
    };
    PlanDataSwitch switched;
    SwitchPlanData(switched);
    const QString file = m_job.ExportFile;
    m_job.ExportFolder = folderOf(file);
    const QString fileName = file.mid(m_job.ExportFolder.size());
    skipping([&] {
        if (UseAppendix && m_master)
            m_master->Execute(u"addappendixyearcolumns"_s, {m_job.IncludeYears ? QVariant(true) : QVariant(QString())});
    });
    qint32 options = m_job.DefaultTableStyle == u"1000"_s ? qint32(sxmlWysiwig) : 0;
    if (m_job.IncludeQuarters)
        options += sxmlTableQuarterlyView;
    // Exactly one of the two is added: a nested outline, or else the option to include the publish
    // XML.
    options += m_job.NestedOutline ? qint32(sxmlNestOutline) : qint32(sxmlIncludePublishXML);
    QString xml = GetPublishXML(options, m_job.JobItemSet);
    RestorePlanData(switched);
    // The XML is replaced only after the appendix has been removed. Text that cannot be parsed, or
    // that has no appendix element, goes on unchanged.
    if (!UseAppendix) {
        skipping([&] {
            const XmlNode root = AsXMLElement(xml, QString());
            if (root.isNull())
                return;
            const XmlNode appendix = root.selectSingleNode(u"//planitem[@type=\"appendix\"]"_s);
            if (appendix.isNull())
                return;
            appendix.parentNode().removeChild(appendix);
            xml = root.xml();
        });
    }
    QString error;
    if (!platform::publishxml::PublishXML::Go(xml, m_transform, m_job.ExportFolder, fileName, &error))
        reportFailure(error);
}

} // namespace WXN8_App::Publish
