/*
 * Gathers the tables that belong to the plan's appendix, prints them in a landscape section of
 * their own, and prints the cover and legal pages kept back during the body. The job record m_job
 * is the shared state: table ids lead to prepared entries, and the entries are printed and then
 * dropped. PrintAppendixTables drives the first part, calling PreprocessTableAppendixes to fill
 * the entries and PrintAppendixInitSettings to switch the page settings. PrintCoverAndLegalPages
 * works from a list of node ids that PrintOutlineItem fills, so it has to run after the body
 * items. Both printing methods clear their lists when they reach the end.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Publish/PublishSteps.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintFont.h"
#include "platform/sheet/View.h"

#include <utility>

// The appendix: its tables prepared in the appendix column set and printed in a landscape section of their own,
// and the cover and legal pages printed last.

using namespace Qt::StringLiterals;
using WXN8_Publish::IPrintExport;

namespace WXN8_App::Publish {

namespace {

const QString kAppendixProgress = u"building appendix tables"_s;

// Finds an entry by its full id, or null when there is no list or no match. The pointer leads into
// the list itself, so it must not be held across an append, which may move the elements.
const AppendixTable* entryOf(const std::optional<QList<AppendixTable>>& tables, const QString& id)
{
    if (!tables)
        return nullptr;
    for (const AppendixTable& entry : *tables) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Fills m_job.AppendixTables with one entry per table id. It can be called again for the same job:
// existing ids are kept, and tables already prepared are passed over. bExportFormat selects which
// kind of content is accepted, text or cell data.
void PublishWrapper::PreprocessTableAppendixes(bool bExportFormat)
{
    // One try block spans the whole run, so an exception at one table ends the preparation of
    // those after it. Entries appended before that stay and are still printed.
    try {
        if (!m_job.GivenNodeList)
            m_job.GivenNodeList = need(m_outline).Nodes();
        WXN8_PlanData::OutlineNodes& given = need(m_job.GivenNodeList);
        // Only an empty id list is worked out from the outline; ids set beforehand are taken as
        // they are.
        if (m_job.AppendixTableIDs.isEmpty()) {
            // The walk depends on outline order. A table counts only if its parent is the appendix
            // node met last, so with appendix A, table T1 (parent A), chapter C, table T2 (parent
            // C), just T1 is taken.
            QString lastAppendix;
            for (const auto& node : given.items()) {
                if (node->NodeType() == WXN8_PlanData::nodeAppendix) {
                    lastAppendix = node->ID();
                    continue;
                }
                if (node->NodeType() != WXN8_PlanData::nodeTable || node->ParentID() != lastAppendix ||
                    node->ParentID() == node->ID() || node->ParentID().isEmpty())
                    continue;
                // The parent is looked up again by id and must itself be an appendix node. The
                // contains test keeps a table from being listed twice.
                const auto parent = given.Item(node->ParentID());
                if (parent && parent->NodeType() == WXN8_PlanData::nodeAppendix &&
                    !m_job.AppendixTableIDs.contains(node->ID()))
                    m_job.AppendixTableIDs << node->ID();
            }
        }
        if (!m_job.AppendixTables)
            m_job.AppendixTables = QList<AppendixTable>();
        const QStringList ids = m_job.AppendixTableIDs;
        const qsizetype n = ids.size();
        qsizetype done = 0;
        for (const QString& id : ids) {
            // An appendix entry of a word-processor plan is named "appendix.table": its table is the last part.
            const QString tableId = id.section(u'.', -1);
            // The full id is tried first and the bare table id second. For "appendix.cash" that
            // means "appendix.cash", then "cash"; an id without a dot gives the same string both
            // times.
            auto item = need(need(m_outline).QualifiedItems()).Item(id);
            if (!item)
                item = m_outline->QualifiedItems()->Item(tableId);
            const QString title = need(item).Title();
            ++done;
            if (!IsAppendixTablePrepared(id)) {
                // The sheet view is set up for this table first, and the year columns and the
                // style go to the master next, because PublishGetTable below takes its content
                // from that view and master.
                auto* view = qobject_cast<platform::sheet::View*>(
                    need(spreadsheet()).Execute(u"initforpublishing"_s, tableId).value<QObject*>());
                WXN8_Workbook::BookviewMaster& master = need(m_master);
                master.Execute(u"AddAppendixYearColumns"_s, QVariantList{m_job.IncludeYears});
                const auto table = need(need(m_data).Tables()).Item(tableId);
                QString styleId = m_job.DefaultTableStyle;
                QString styleXML = m_job.DefaultTableStyleXML;
                // A PublishStyle of 0 means the table has no style of its own and keeps the job's
                // default id and XML. Both values change together below, so the id stored in the
                // entry matches the XML given to the master.
                if (need(table).PublishStyle() != 0) {
                    const QString own = QString::number(table->PublishStyle());
                    const QString ownXML =
                        com::CStr(need(m_printExport).Execute(u"serializetablestyleitem"_s, QVariantList{own}));
                    // A style the engine does not have leaves the table in the default style; "1000" (shown as in
                    // the workbook) has none to hand over.
                    if (!ownXML.isEmpty() || own == u"1000"_s) {
                        styleId = own;
                        styleXML = ownXML;
                    }
                }
                setMasterTableStyle(styleXML);
                // The option values add up. For printing with quarters and style "1000" the sum is
                // 24 + 256 + 1024 = 1304; for export without either it is 20.
                const qint32 options =
                    (bExportFormat ? 20 : 24) + (m_job.IncludeQuarters ? 256 : 0) + (styleId == u"1000"_s ? 1024 : 0);
                const QVariant content =
                    master.PublishGetTable(need(view), tableId, options, m_docTablePrintSettings.get(), 0);
                const bool text = content.typeId() == QMetaType::QString;
                // What counts as content depends on the format. An object is refused in both
                // cases, a string is accepted only for export and only when not empty, and other
                // values need just be valid.
                const bool add = com::isObject(content)
                                     ? false
                                     : (text ? bExportFormat && !content.toString().isEmpty() : content.isValid());
                // The second test matters for a table with an empty title: IsAppendixTablePrepared
                // reports it as not prepared, so it comes through here again and would otherwise
                // be appended twice.
                if (add && !entryOf(m_job.AppendixTables, id))
                    m_job.AppendixTables->append(AppendixTable{title, content, id, styleId});
            }
            // Three tables report 33, 66 and then 100 followed by -1. The division is done before
            // narrowing to qint16, so a long list does not overflow the percentage.
            if (done == n) {
                progress(100, kAppendixProgress);
                progress(-1, kAppendixProgress);
            } else {
                progress(qint16(done * 100 / n), kAppendixProgress);
            }
        }
    } catch (const std::exception& error) {
        qCWarning(lcPublishJob) << "The appendix tables were prepared in part:" << error.what();
        StepFailures::record(QString::fromUtf8(error.what()));
    }
}

// An entry with an empty title does not count as prepared, even though it is in the list.
bool PublishWrapper::IsAppendixTablePrepared(const QString& id) const
{
    const AppendixTable* entry = entryOf(m_job.AppendixTables, id);
    return entry && !entry->title.isEmpty();
}

// Switches the table settings and the engine to the appendix layout. PrintAppendixTables calls it
// once, before the first table, and only when there are entries to print.
void PublishWrapper::PrintAppendixInitSettings()
{
    // Reads a font stored as XML under the given key and falls back to Arial in the given size, so
    // a plan without appendix fonts still gets 14 for the header, 10 for the footer and 7 for the
    // tables.
    const auto fontSetting = [this](const QString& key, qint32 size) {
        return XMLToFont(com::CStr(GetValue(key, MakeFontXML(u"Arial"_s, size, false))));
    };
    WXN8_Publish::PrintSettings* table = m_docTablePrintSettings.get();
    skipping([&] { need(table).HeaderFont = fontSetting(u"appendixheaderfont"_s, 14); });
    skipping([&] {
        // The built-in header is used as it stands; a custom one first goes through
        // ExpandHeaderFields. The footer below follows the same pattern.
        if (com::CBool(GetValue(u"appendixheaderdefault"_s, true)))
            need(table).setHeader(u"|Appendix|"_s);
        else
            need(table).setHeader(ExpandHeaderFields(com::CStr(GetValue(u"appendixheaderstring"_s, u"|Appendix|"_s))));
    });
    skipping([&] { need(table).FooterFont = fontSetting(u"appendixfooterfont"_s, 10); });
    skipping([&] {
        if (com::CBool(GetValue(u"appendixfooterdefault"_s, true)))
            need(table).setFooter(u"||Page %d"_s);
        else
            need(table).setFooter(ExpandHeaderFields(com::CStr(GetValue(u"appendixfooterstring"_s, u"||Page %d"_s))));
    });
    // Landscape has to be set before the NewPage further down, so that the page opened there is
    // already an appendix page.
    skipping([&] { need(m_printExport).setOrientation(1); });
    skipping([&] { need(table).DefaultFont = fontSetting(u"fontappendix"_s, 7); });
    // The appendix stands between the plan's own left and right margins, as its body does.
    skipping([&] {
        const WXN8_Publish::PrintSettings& document = need(m_docPrintSettings);
        need(table).MarginLeft = document.MarginLeft;
        table->MarginRight = document.MarginRight;
        table->IndentLeft = 0;
    });
    skipping([&] {
        // With nothing printed before the appendix, a new page would leave an empty one in front
        // of it.
        if (m_job.ContentPrinted)
            need(m_printExport).NewPage();
    });
    skipping([&] { need(m_printExport).Execute(u"printappendixflag"_s, true); });
}

// Prints the prepared tables, one to a page, then puts the orientation back and clears the job's
// appendix lists. For a whole outline with tables switched off it returns at once, leaving the
// lists alone.
void PublishWrapper::PrintAppendixTables()
{
    if (m_job.WholeOutline && !UseTables)
        return;
    IPrintExport& engine = need(m_printExport);
    if (UseAppendix) {
        if (!m_job.ContentPrinted) {
            // Nothing printed yet: the document starts afresh, in landscape.
            skipping([&] {
                engine.setOrientation(1);
                engine.CancelDoc();
                engine.StartDoc();
            });
        }
        PreprocessTableAppendixes(false);
    }
    // A copy of the list, so the loop and the page decision after it do not depend on
    // m_job.AppendixTables, which is reset at the end.
    const QList<AppendixTable> entries = m_job.AppendixTables.value_or(QList<AppendixTable>());
    qint32 saved = 0;
    if (!entries.isEmpty() && UseAppendix) {
        // Read before PrintAppendixInitSettings sets landscape. When there are no entries, saved
        // stays 0 and that value is set below.
        skipping([&] { saved = engine.Orientation(); });
        PrintAppendixInitSettings();
        if (m_job.JobDocType == pdtRTF)
            skipping([&] {
                // The appendix section lies across the plan's paper.
                const QSize sheet = paperTwips();
                const WXN8_Publish::PrintSettings& margins = need(m_docTablePrintSettings);
                // Width and height are exchanged to turn the sheet: paper of 12240 by 15840 twips
                // is written as a section 15840 wide and 12240 high. The top and bottom margins
                // are fixed at 1440 twips, one inch, while the left and right ones come from the
                // table settings.
                engine.PrintText(u"{\\sect } \\sectd \\lndscpsxn\\pgwsxn%1\\pghsxn%2\\marglsxn%3\\margrsxn%4"
                                 u"\\margtsxn1440\\margbsxn1440\\linex0"_s.arg(sheet.height())
                                     .arg(sheet.width())
                                     .arg(com::CLng(margins.MarginLeft))
                                     .arg(com::CLng(margins.MarginRight)));
            });
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const AppendixTable& entry = entries.at(i);
            StepFailures::setItem(entry.title);
            skipping([&] {
                // Only the first table carries a tag, so the appendix as a whole is marked once.
                // The tag has the same three parts as in PrintTreeChart, with 0 in the place of
                // the prefix.
                if (i == 0) {
                    engine.StartTag(u"Appendix|Appendix|0"_s, true, 0, 0, 0, 0);
                    engine.PrintParagraph(u" "_s);
                    engine.EndTag();
                } else {
                    engine.PrintParagraph(QString());
                }
            });
            skipping([&] {
                const WXN8_Publish::PrintSettings& table = need(m_docTablePrintSettings);
                // The font is cloned because DefaultFont is shared with the settings; setting Bold
                // on it directly would make it bold there too.
                auto bold = need(table.DefaultFont).clone();
                bold->Bold = true;
                engine.setFont(bold);
                engine.setCurrentX(com::CLng(table.MarginLeft) + com::CLng(table.IndentLeft));
                engine.Execute(kKeepWithNext, kKeptLines);
                engine.PrintParagraph(u"Appendix Table:  "_s + entry.title);
                engine.PrintParagraph(QString());
                need(engine.Font()).Bold = table.DefaultFont->Bold;
            });
            skipping([&] {
                // An entry with style "0" takes the job's default style at the time of printing.
                engine.PrintTable(
                    entry.content, QString(), entry.styleId == u"0"_s ? m_job.DefaultTableStyle : entry.styleId);
            });
            // Breaks go between tables only: three tables give two. The break after the last one
            // depends on what follows and is decided below.
            if (i + 1 < entries.size())
                skipping([&] { engine.NewPage(); });
        }
        StepFailures::setItem(QString());
    }
    skipping([&] { engine.setOrientation(saved); });
    skipping([&] {
        // A page is opened only if something comes after the appendix: cover or legal pages that
        // were collected, or a table of contents when both page kinds are off. The orientation was
        // set back just before, so this page no longer belongs to the landscape section.
        const bool pagesFollow = m_job.CoverAndLegalPages && !m_job.CoverAndLegalPages->isEmpty();
        if (pagesFollow && (UseCoverPage || UseLegalPage))
            engine.NewPage();
        else if (!entries.isEmpty() && UseTOC && !UseCoverPage && !UseLegalPage)
            engine.NewPage();
    });
    skipping([&] {
        if (UseCoverPage || UseLegalPage || UseTOC)
            engine.Execute(u"printappendixflag"_s, false);
    });
    // Clearing the ids matters as much as clearing the entries, because PreprocessTableAppendixes
    // searches the outline only when the id list is empty.
    m_job.AppendixTables.reset();
    m_job.AppendixTableIDs.clear();
    m_job.BodyTableIDs.clear();
}

// Prints the pages whose ids PrintOutlineItem collected. Without a list there is nothing to do; an
// empty list passes through and is reset.
void PublishWrapper::PrintCoverAndLegalPages()
{
    if (m_job.WholeOutline && !UseCoverPage && !UseLegalPage)
        return;
    if (!m_job.CoverAndLegalPages)
        return;
    const QStringList ids = *m_job.CoverAndLegalPages;
    IPrintExport& engine = need(m_printExport);
    if (!ids.isEmpty() && m_job.ContentPrinted)
        engine.NewPage();
    bool first = true;
    for (const QString& id : ids) {
        // Ids that no longer lead to an outline node are passed over.
        const auto node = need(need(m_outline).Nodes()).Item(id);
        if (!node)
            continue;
        StepFailures::setItem(node->Title());
        // The cover and legal switches apply to a whole outline only. Items chosen individually
        // are printed whatever the switches say.
        if (m_job.WholeOutline && !((node->NodeType() == WXN8_PlanData::nodeLegalPage && UseLegalPage) ||
                                    (node->NodeType() == WXN8_PlanData::nodeCoverPage && UseCoverPage)))
            continue;
        auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(node->GetDataItem().get());
        WXN8_Publish::PrintSettings& settings = need(m_docPrintSettings);
        // These pages carry no header or footer and start at the left margin. The settings are
        // changed on the shared document settings and take effect through ApplyPrintSettings.
        settings.UseHeaderAndFooter = false;
        settings.IndentLeft = 0;
        engine.ApplyPrintSettings();
        // Each page must begin at the top of a sheet. The comparison avoids a blank sheet when the
        // position is already at the top margin, as it can be after the NewPage above.
        if (com::CLng(engine.CurrentY()) != com::CLng(settings.MarginTop))
            engine.NewPage();
        // The engine puts these pages in front of the document when it ends, with or without contents.
        if (std::exchange(first, false))
            engine.Execute(u"frontpages"_s, true);
        engine.PrintHTML(need(page).Value());
    }
    StepFailures::setItem(QString());
    m_job.CoverAndLegalPages.reset();
}

} // namespace WXN8_App::Publish
