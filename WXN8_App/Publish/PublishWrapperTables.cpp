/*
 * Prints one plan table at a time: in the body, into the list collected for the appendix, or both.
 * PrintTable chooses the style, hands it to the workbook master, fetches the cells from there and
 * passes them to the print engine, then sets the master back to the default style. The job state
 * in m_job decides where a table goes and remembers what was done. The page set-ups from
 * ApplyPrintSettings must exist first, since fonts, margins and the fetch itself depend on them.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Publish/ItemSet.h"
#include "WXN8_App/Publish/PublishSteps.h"

#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/print/PaperSize.h"
#include "platform/print/PrintFont.h"
#include "platform/sheet/View.h"

// Plan tables from the workbook in their table styles, in the body and collected for the appendix.

using namespace Qt::StringLiterals;
using WXN8_Publish::IPrintExport;

namespace WXN8_App::Publish {

namespace {

const QString kShownAsInWorkbook = u"1000"_s;

/** The upper bound of the rows of table data (rows from 0); -1 for no rows. */
qint32 lastRow(const QVariant& data)
{
    // Three rows give 2 and an empty list gives -1.
    if (data.metaType() == QMetaType::fromType<QList<QStringList>>())
        return qint32(data.value<QList<QStringList>>().size()) - 1;
    if (data.metaType() == QMetaType::fromType<com::VariantArray>())
        return data.value<com::VariantArray>().ubound(1);
    if (data.typeId() == QMetaType::QVariantList)
        return qint32(data.toList().size()) - 1;
    // An invalid value, as left by a failed fetch, also ends here; in PrintTable this drops only
    // the page break check.
    com::raise(com::ComError::TypeMismatch);
}

/** What the print engine takes as a table: anything but an object or a text. */
bool isTableData(const QVariant& data)
{
    // Keeps a failed fetch, which leaves the value invalid, out of the appendix list.
    return data.isValid() && !com::isObject(data) && data.typeId() != QMetaType::QString;
}

} // namespace

void PublishWrapper::PrintTable(const QVariant& item, const QString& prefix)
{
    IPrintExport& engine = need(m_printExport);
    auto* table = com::isObject(item) ? qobject_cast<WXN8_PlanData::TableItem*>(com::objectOf(item)) : nullptr;
    // Anything but a TableItem goes to the engine as ready table data, without a style or contents
    // entry.
    if (!table) {
        skipping([&] { engine.PrintTable(item, QString(), QString()); });
        setMasterTableStyle(m_job.DefaultTableStyleXML);
        return;
    }
    // With tables switched off for a whole outline, the table is left out of the appendix too. No
    // style has been set yet, so there is none to put back.
    if (m_job.WholeOutline && !UseTables)
        return;
    const QString id = table->ID();
    QString styleId = m_job.DefaultTableStyle;
    // Settles the style: 0 means the table has none of its own and keeps the default. styleId
    // changes only once the engine has delivered the style, so if that call fails the default id
    // stays.
    skipping([&] {
        if (table->PublishStyle() == 0)
            return;
        const QString own = QString::number(table->PublishStyle());
        // Shown as in the workbook: there is no style to hand over.
        if (own == kShownAsInWorkbook) {
            styleId = own;
            return;
        }
        const QString styleXML = com::CStr(engine.Execute(u"serializetablestyleitem"_s, QVariantList{own}));
        // A style the engine does not have leaves the table in the default style.
        if (styleXML.isEmpty())
            return;
        styleId = own;
        setMasterTableStyle(styleXML);
    });
    // If this fails, view stays null and the fetches below fail in their own steps, leaving data
    // invalid.
    platform::sheet::View* view = nullptr;
    skipping([&] {
        view = qobject_cast<platform::sheet::View*>(
            need(spreadsheet()).Execute(u"initforpublishing"_s, id).value<QObject*>());
    });
    const WXN8_Publish::PrintSettings* tableSettings = m_docTablePrintSettings.get();
    if (IsBodyTable(id)) {
        // Outside a whole outline this makes a table print only once in the body, even if it is
        // met again.
        m_job.BodyTableIDs.removeAll(id);
        // With the 32 added at the call, the options come to 40, or 1064 for style 1000.
        const qint32 options = 8 + (styleId == u"1000"_s ? 1024 : 0);
        // Stays 0 for upright Letter paper and when the step below fails.
        qint32 width = 0;
        skipping([&] {
            const WXN8_Publish::PrintSettings& doc = need(m_docPrintSettings);
            const qint32 margins = com::CLng(doc.MarginRight) + com::CLng(doc.MarginLeft) + com::CLng(doc.IndentLeft);
            const QSize sheet = paperTwips();
            // Across, the sheet's height becomes the printable width. Letter is 15840 twips high;
            // with margins of 1440 and 720 and an indent of 720, the width is 15840 - 2880 =
            // 12960.
            if (!com::isEmpty(m_job.JobOrientation) && com::CLng(m_job.JobOrientation) != 0)
                width = sheet.height() - margins;
            else if (sheet != platform::print::PaperSize::twips(QPageSize(QPageSize::Letter)))
                // The workbook's own width is that of Letter paper: other paper gets its own.
                width = sheet.width() - margins;
        });
        QVariant data;
        skipping([&] { data = need(m_master).PublishGetTable(need(view), id, options + 32, tableSettings, width); });
        skipping([&] { engine.setFont(need(need(tableSettings).DefaultFont).clone()); });
        // Passes the number of rows plus two: ten rows have the last index 9 and give 12.
        skipping([&] { engine.Execute(u"checkfortablepagebreak"_s, qint16(lastRow(data) + 3)); });
        skipping([&] {
            // The tag is opened and closed under the same flag, so StartTag and EndTag stay
            // paired.
            if (UseTOCIncludeTablesCharts)
                engine.StartTag(id + u"|Table: "_s + table->Title() + u'|' + prefix, true, 0, 0, 0, 0);
        });
        skipping([&] {
            // The font is cloned because the settings are shared: setting Bold on the original
            // would make later tables bold as well.
            auto bold = need(need(tableSettings).DefaultFont).clone();
            bold->Bold = true;
            engine.setFont(bold);
            const WXN8_Publish::PrintSettings& engineTable = need(engine.DocTablePrintSettings());
            engine.setCurrentX(com::CLng(engineTable.MarginLeft) + com::CLng(engineTable.IndentLeft));
            engine.Execute(kKeepWithNext, kKeptLines);
            engine.PrintParagraph(u"Table:  "_s + table->Title());
            engine.PrintParagraph(QString());
            need(engine.Font()).Bold = false;
        });
        skipping([&] {
            if (UseTOCIncludeTablesCharts)
                engine.EndTag();
        });
        skipping([&] { engine.PrintTable(data, QString(), styleId); });
        m_job.ContentPrinted = true;
    }
    // A table can be in the body and the appendix; it is fetched again here, with other options
    // and a width of 0.
    if (UseAppendix && IsAppendixTable(id)) {
        skipping([&] {
            need(m_master).Execute(u"AddAppendixYearColumns"_s,
                                   QVariantList{m_job.IncludeYears ? QVariant(true) : QVariant(QString())});
        });
        const qint32 options = 24 + (styleId == u"1000"_s ? 1024 : 0) + (m_job.IncludeQuarters ? 256 : 0);
        QVariant data;
        skipping([&] { data = need(m_master).PublishGetTable(need(view), id, options, tableSettings, 0); });
        skipping([&] {
            if (!isTableData(data) || !m_job.AppendixTables)
                return;
            // A table met twice keeps its first entry.
            for (const AppendixTable& entry : std::as_const(*m_job.AppendixTables)) {
                if (entry.id == id)
                    return;
            }
            m_job.AppendixTables->append(AppendixTable{table->Title(), data, id, styleId});
        });
    }
    // Puts the default back, because a table without a style of its own sets none and would
    // otherwise come out in this table's style.
    setMasterTableStyle(m_job.DefaultTableStyleXML);
}

// In a whole outline the list of ids is not consulted, so the removal in PrintTable has no effect
// there.
bool PublishWrapper::IsBodyTable(const QString& id) const
{
    if (m_job.WholeOutline)
        return UseTables;
    return m_job.BodyTableIDs.contains(id);
}

bool PublishWrapper::IsAppendixTable(const QString& id) const
{
    return m_job.AppendixTableIDs.contains(id);
}

void PublishWrapper::setMasterTableStyle(const QString& styleXML)
{
    // A master that is missing or rejects the style does not stop the table from printing.
    skipping([&] { need(m_master).Execute(u"deserializetablestyleitem"_s, QVariantList{styleXML}); });
}

} // namespace WXN8_App::Publish
