// The property dialogs of a plan's table and chart items: title, notes, last change and print style.

#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "common/IgnoringErrors.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/dialogs/frmPropsItem.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/Variant.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;
using WXN8_PlanData::ChartItem;
using WXN8_PlanData::TableItem;
using WXN8_Workbook::frmPropsItem;

namespace WXN8_Document {

using common::ignoringErrors;

namespace {

/** The last-change date as the dialog shows it: "n/a" for day zero. */
QString lastModifiedText(com::Date date)
{
    // The cast drops the time of day, so a value of 0.75, a time without a date, also counts as
    // day zero.
    if (qint64(date.days()) == 0)
        return u"n/a"_s;
    return com::CStr(QVariant::fromValue(date));
}

} // namespace

// Records the button last clicked; ShowPropertiesDialog reads it after the dialog closes to tell
// "ok" from the rest. For a table, print options are passed on to listeners, who can set cancel.
void WorkbookWrapper::onPropertiesButtonClick(const QString& tag, bool& cancel, bool table)
{
    if (table && tag == u"printoptions"_s)
        emit SpreadsheetButtonClickedEvent(tag, cancel);
    m_lastPropertiesButton = tag;
}

// The owner form comes first, then the window of a visible view, and last whatever window is
// active, which can be null.
QWidget* WorkbookWrapper::propertiesOwner(QWidget* view) const
{
    // A parentless dialog may never show over the main window: it belongs to the window it was opened from.
    if (QWidget* owner = Ownerform())
        return owner;
    if (view && view->isVisible())
        return view->window();
    return QApplication::activeWindow();
}

void WorkbookWrapper::ShowPropertiesDialog(const std::shared_ptr<QObject>& item)
{
    auto table = std::dynamic_pointer_cast<TableItem>(item);
    auto chart = std::dynamic_pointer_cast<ChartItem>(item);
    if (!table && !chart)
        return;
    // Unsaved edits in the chart view are stored before the dialog opens, because the view's dirty
    // flag is cleared at the end even if the user cancels.
    if (chart)
        ignoringErrors([&] { SaveChart(); });
    const auto& surface = DocumentHooks::current().notesSurface;
    frmPropsItem dialog(table ? frmPropsItem::Kind::Table : frmPropsItem::Kind::Chart,
                        propertiesOwner(table ? static_cast<QWidget*>(m_spreadsheet.data()) : m_chart.data()),
                        surface ? surface() : nullptr);
    connect(&dialog, &frmPropsItem::ButtonClick, this, [this, isTable = bool(table)](const QString& tag, bool& cancel) {
        onPropertiesButtonClick(tag, cancel, isTable);
    });
    ignoringErrors([&] {
        dialog.DeserializeResources(table ? m_tableDialogResources : m_chartDialogResources);
        if (table)
            dialog.selectStyle(table->PublishStyle());
    });

    const QString id = table ? table->ID() : chart->ID();
    // Kept from before the edit, since the item's own title is overwritten before the two are
    // compared.
    const QString oldTitle = table ? table->Title() : chart->Title();
    ignoringErrors([&] {
        dialog.setTitle(oldTitle);
        dialog.setNotes(table ? table->Notes() : chart->Notes());
    });
    // Preset so that closing the dialog without clicking a button counts as cancel.
    m_lastPropertiesButton = u"cancel"_s;
    ignoringErrors(
        [&] { dialog.setLastModified(lastModifiedText(table ? table->LastModified() : chart->LastModified())); });
    // Cleared after the fields are filled, so that only the user's own changes count as edits.
    dialog.setIsDirty(false);
    // The result is read right after this call, so showProperties must not return before the user
    // is done.
    ignoringErrors([&] { DocumentHooks::current().showProperties(dialog); });

    // Clicking "ok" without an edit stores nothing and leaves the last-change date as it was.
    if (m_lastPropertiesButton == u"ok"_s && dialog.IsDirty()) {
        const QString title = dialog.Title();
        const com::Date now = com::Date::fromDateTime(QDateTime::currentDateTime());
        ignoringErrors([&] {
            if (table) {
                table->setTitle(title);
                table->setNotes(dialog.Notes());
                table->setLastModified(now);
                // The table keeps its print style when the dialog has none selected.
                if (const auto style = dialog.selectedStyle())
                    table->setPublishStyle(*style);
                m_planData->Data()->Tables()->Save(table);
            } else {
                chart->setTitle(title);
                chart->setNotes(dialog.Notes());
                chart->setLastModified(now);
                m_planData->Data()->Charts()->Save(chart);
            }
        });
        // A new title takes the same route as a rename in the view, which for a chart also updates
        // the outline nodes and the title list. The item is selected again only if it is the one
        // on show.
        if (title != oldTitle) {
            ignoringErrors([&] {
                if (chart)
                    onChartItemChanged(id, u"title"_s, title);
                else
                    SpreadsheetItemChanged(id, u"title"_s, title);
            });
            if (m_item == id)
                ignoringErrors([&] { setItem(id); });
        }
    }

    // Runs after cancel as well. A table added by the user is registered with the master under its
    // present title and print range.
    if (table) {
        if (table->IsAddedByUser() && m_master)
            ignoringErrors(
                [&] { m_master->AddToDBRangesCollection(table->ID(), table->Title(), table->PrintRange()); });
    } else if (m_chart) {
        ignoringErrors([&] { m_chart->setIsDirty(false); });
    }
}

} // namespace WXN8_Document
