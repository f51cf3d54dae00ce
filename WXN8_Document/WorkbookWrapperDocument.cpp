// A plan kept in a word-processor document shows the figures of its tables and charts in the document itself: a save
// writes again each table and chart picture whose figures differ from those the document last got, found by a digest
// per table and chart, as the workbook finds the tables whose blocks a save hands over.
#include "WXN8_Document/WorkbookWrapper.h"

#include "common/IgnoringErrors.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;
using WXN8_Workbook::BookviewMaster;

namespace WXN8_Document {

using common::ignoringErrors;

bool WorkbookWrapper::keptInDocument() const
{
    return m_planData && m_planData->PlanDataStorage() == u"WXNWordDoc"_s;
}

QStringList WorkbookWrapper::documentItems(qint32 nodeType) const
{
    QStringList ids;
    QSet<QString> seen;
    ignoringErrors([&] {
        const auto nodes = m_planOutline ? m_planOutline->QualifiedItems() : nullptr;
        if (!nodes)
            return;
        for (const auto& node : nodes->items()) {
            // An appendix row ("appendix.table") stands for the table its last part names.
            const QString id = node->ID().section(u'.', -1);
            if (node->NodeType() == nodeType && !seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
        }
    });
    return ids;
}

QByteArray WorkbookWrapper::tableFigures(const QString& id)
{
    QByteArray digest;
    ignoringErrors([&] {
        if (m_master)
            digest = BookviewMaster::blocksDigest(m_master->shownBlocksOf(id));
    });
    return digest;
}

QByteArray WorkbookWrapper::chartFigures(const QString& id)
{
    QString data;
    SerializePublishChartData(id, data, 0);
    platform::xml::XmlDocument chart;
    if (!chart.loadXML(u"<chart>"_s + data + u"</chart>"_s))
        return QByteArray();
    return BookviewMaster::blocksDigest(chart.documentElement());
}

void WorkbookWrapper::rememberDocumentFigures(bool shown)
{
    m_documentTables.clear();
    m_documentCharts.clear();
    m_documentAppendix = printedAppendix();
    m_documentChartsPending = shown && keptInDocument();
    if (!m_documentChartsPending)
        return;
    for (const QString& id : documentItems(WXN8_PlanData::nodeTable))
        m_documentTables.insert(id, tableFigures(id));
    rememberDocumentCharts();
}

void WorkbookWrapper::rememberDocumentCharts()
{
    // A chart's figures are read through the chart view, which a host binds once the plan is open.
    if (!m_documentChartsPending || !m_chart)
        return;
    m_documentChartsPending = false;
    for (const QString& id : documentItems(WXN8_PlanData::nodeChart))
        m_documentCharts.insert(id, chartFigures(id));
}

std::pair<bool, bool> WorkbookWrapper::printedAppendix()
{
    // Read as the print reads them, without storing a default the option pages would then show.
    const auto option = [this](const QString& name) {
        bool on = false;
        ignoringErrors([&] {
            const auto item = m_planData->Data()->OtherSettings()->Item(WXN8_PlanData::prefPrinting, name);
            on = item && com::CBool(item->Value());
        });
        return on;
    };
    return {option(u"includeyears"_s), option(u"includequarters"_s)};
}

void WorkbookWrapper::forgetDocumentFigures()
{
    m_documentTables.clear();
    m_documentCharts.clear();
}

void WorkbookWrapper::writeChangedDocumentFigures()
{
    if (!keptInDocument())
        return;
    m_documentChartsPending = false;
    // The tables show the years and quarters of the appendix the plan's print shows: all of them again when those
    // changed.
    const auto [years, quarters] = printedAppendix();
    if (std::pair(years, quarters) != m_documentAppendix)
        forgetDocumentFigures();
    m_documentAppendix = {years, quarters};
    m_documentQuarters = quarters;
    // The workbook publishes the appendix years as the print does from now on, for the tables written afterwards too.
    if (m_master)
        ignoringErrors(
            [&] { m_master->Execute(u"addappendixyearcolumns"_s, {years ? QVariant(true) : QVariant(QString())}); });
    const auto noQuartersAfter = qScopeGuard([this] { m_documentQuarters = false; });
    const auto changed = [](QHash<QString, QByteArray>& shown, const QString& id, const QByteArray& now) {
        const auto known = shown.constFind(id);
        if (known != shown.cend() && *known == now)
            return false;
        shown.insert(id, now);
        return true;
    };
    for (const QString& id : documentItems(WXN8_PlanData::nodeTable)) {
        if (!changed(m_documentTables, id, tableFigures(id)))
            continue;
        // A table read back from the document is written where the document holds it, with its figures of now.
        if (auto item = tableItem(id))
            ignoringErrors([&] { m_planData->Data()->Tables()->Save(item); });
    }
    for (const QString& id : documentItems(WXN8_PlanData::nodeChart)) {
        if (!changed(m_documentCharts, id, chartFigures(id)))
            continue;
        // A chart read back from the document takes the picture the chart view draws now.
        if (auto item = chartItem(id))
            ignoringErrors([&] { m_planData->Data()->Charts()->Save(item); });
    }
}

} // namespace WXN8_Document
