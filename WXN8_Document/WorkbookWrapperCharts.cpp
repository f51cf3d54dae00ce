/*
 * Ties the workbook's chart view to the plan's chart items and carries titles, formats and
 * pictures between them. InitChart binds the view and connects its signals; after that the view
 * asks for formats, flags and start data through handlers that look the items up by id in the
 * plan. Showing another chart first saves the one being left, so ShowChartItem and SaveChart share
 * m_item, the id on show, and m_currentChart, the chart item last loaded. A custom format is a
 * temporary file towards the view and a blob towards the item. Steps wrapped in skipping fail on
 * their own, without stopping those after them.
 */
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_PlanData/store/XMLBlobs.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QScopeGuard>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Document {

namespace {

// Runs one step and reports whether it finished. Only exceptions derived from std::exception are
// absorbed; anything else still reaches the caller. A return inside the step leaves just that step
// and counts as success.
template <class Step> bool skipping(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A key the list does not hold, a failing lookup and a null list all come back as null, so callers
// need a single test.
std::shared_ptr<WXN8_PlanData::OutlineNodeItem> nodeIn(const std::shared_ptr<WXN8_PlanData::OutlineNodes>& nodes,
                                                       const QString& key)
{
    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node;
    if (nodes)
        skipping([&] { node = nodes->Item(key); });
    return node;
}

} // namespace

// Each link from the plan to its charts is tested in turn, and a lookup that throws counts as not
// found. Callers can pass any key from the view and test for null.
std::shared_ptr<WXN8_PlanData::ChartItem> WorkbookWrapper::chartItem(const QString& id) const
{
    if (id.isEmpty() || !m_planData)
        return nullptr;
    const auto data = m_planData->Data();
    const auto charts = data ? data->Charts() : nullptr;
    std::shared_ptr<WXN8_PlanData::ChartItem> item;
    if (charts)
        skipping([&] { item = charts->Item(id); });
    return item;
}

void WorkbookWrapper::InitChart(WXN8_Workbook::Chart* chart, QWidget* ownerForm)
{
    // A null chart keeps the view already bound and only sets it up again. The same view is not
    // connected twice, which would run each handler twice per signal, and a replaced view is
    // disconnected so that it can no longer change this plan.
    if (chart && chart != m_chart) {
        if (m_chart)
            disconnect(m_chart, nullptr, this, nullptr);
        m_chart = chart;
        connectChart();
    }
    if (!m_chart)
        return;
    // Init comes before the fonts, titles and currency symbol are handed over. Each step is
    // skipped separately, so a bad font setting, for example, does not cost the chart its titles.
    skipping([&] { m_chart->Init(m_master.get()); });
    skipping([&] { InitChartFonts(); });
    skipping([&] { LoadChartTitles(); });
    skipping([&] {
        const QString symbol = com::CStr(GetTableSetting(u"currencysymbol"_s, u"$"_s));
        // An empty symbol setting is replaced by the dollar sign here, since the default passed to
        // GetTableSetting need not cover a setting stored as empty text.
        m_chart->Execute(u"initcurrencysymbols"_s, {symbol.isEmpty() ? u"$"_s : symbol});
    });
    skipping([&] { rememberDocumentCharts(); });
    if (ownerForm)
        m_chart->setOwnerForm(ownerForm);
}

// Expects m_chart to be set and not yet connected. Several of these signals carry a reference
// argument, which the handler fills as its answer to the view.
void WorkbookWrapper::connectChart()
{
    using WXN8_Workbook::Chart;
    connect(m_chart, &Chart::LoadCustomChart, this, &WorkbookWrapper::onLoadCustomChart);
    connect(m_chart, &Chart::SaveCustomChart, this, &WorkbookWrapper::onSaveCustomChart);
    connect(m_chart, &Chart::RemoveCustomChart, this, &WorkbookWrapper::onRemoveCustomChart);
    // Listeners hear of the selection before ShowChartItem saves the old chart and moves m_item
    // and m_currentChart to the new one.
    connect(m_chart, &Chart::SelectedItemChange, this, [this](const QVariant& key) {
        emit SelectedItemChange(key.toString());
        skipping([&] { ShowChartItem(key.toString()); });
    });
    connect(m_chart, &Chart::ItemChanged, this, &WorkbookWrapper::onChartItemChanged);
    // An empty key means the chart on show. When no item is found the flag keeps the value the
    // view passed in.
    connect(m_chart, &Chart::CheckForCustomFormat, this, [this](bool& customFormat, const QVariant& key) {
        const auto item = key.toString().isEmpty() ? m_currentChart : chartItem(key.toString());
        if (item)
            customFormat = !item->UseDefaultFormat();
    });
    connect(m_chart, &Chart::CheckForUserDefined, this, [this](const QVariant& key, bool& userDefined, bool& initData) {
        const auto item = key.toString().isEmpty() ? m_currentChart : chartItem(key.toString());
        if (!item)
            return;
        userDefined = item->IsAddedByUser();
        initData = item->InitData();
    });
    connect(m_chart, &Chart::ButtonClicked, this, [this](const QString& tag, bool& cancel) {
        emit ChartButtonClicked(tag, cancel);
        // The built-in properties dialog opens only if no listener has set cancel while
        // ChartButtonClicked was emitted.
        if (!cancel && tag == u"properties"_s && m_currentChart)
            ShowPropertiesDialog(m_currentChart);
    });
    connect(m_chart, &Chart::GetInitData, this, &WorkbookWrapper::onChartGetInitData);
    connect(m_chart, &Chart::ChartQualified, this, [this](const QString& chartID, QVariant& qualified) {
        if (!m_planOutline)
            return;
        // nodeIn already absorbs a failed lookup, so this catch serves a failure to get the
        // qualified list itself, which is answered with false. Without an outline the view's own
        // value stands.
        try {
            qualified = nodeIn(m_planOutline->QualifiedItems(), chartID) != nullptr;
        } catch (const std::exception&) {
            qualified = false;
        }
    });
}

void WorkbookWrapper::InitChartFonts()
{
    if (!m_chart)
        return;
    m_chart->setUseChart3D(com::CBool(GetChartSetting(u"charts3D"_s, true)));
    // Pairs each font setting with its default Arial size and the view's setter, so one loop can
    // serve them all. A further chart font needs only a row here.
    const struct
    {
        const char* name;
        qint16 size;
        void (WXN8_Workbook::Chart::*set)(const QFont&);
    } fonts[] = {{"fontcharttitle", 12, &WXN8_Workbook::Chart::setFontChartTitle},
                 {"fontchartlegend", 9, &WXN8_Workbook::Chart::setFontChartLegend},
                 {"fontchartxlabels", 8, &WXN8_Workbook::Chart::setFontChartXLabels},
                 {"fontchartylabels", 8, &WXN8_Workbook::Chart::setFontChartYLabels}};
    for (const auto& font : fonts) {
        skipping([&] {
            const QVariant setting =
                GetChartSetting(QString::fromLatin1(font.name), FontFormatXML(u"Arial"_s, font.size));
            (m_chart->*font.set)(FontFromFormatXML(com::CStr(setting)));
        });
    }
    // Showing the current chart again makes the new fonts visible. ShowChartItem saves unsaved
    // edits first, so they survive the redraw.
    if (m_currentChart)
        skipping([&] { ShowChartItem(m_currentChart->ID()); });
}

// Gives the view the charts of the qualified outline as id, title and added-by-user flag, keyed by
// id. The titles come from the outline nodes, so a renamed node must be updated before this is
// called.
void WorkbookWrapper::LoadChartTitles()
{
    if (!m_chart || !m_planOutline)
        return;
    auto titles = std::make_shared<WXN8_Workbook::ChartTitleList>();
    const auto nodes = m_planOutline->QualifiedItems();
    // The outline counts from 1, so the last index is Count itself. A missing list ends the loop
    // at once and the view gets an empty title list.
    for (qint32 i = 1; nodes && i <= nodes->Count(); ++i) {
        const auto node = nodes->Item(i);
        if (!node || node->NodeType() != WXN8_PlanData::nodeChart)
            continue;
        titles->add(QVariantList{node->ID(), node->Title(), node->IsAddedByUser()}, node->ID());
    }
    m_chart->LoadTitles(titles);
}

void WorkbookWrapper::ShowChartItem(const QString& id)
{
    // Saving must come before m_item changes: SaveChart compares m_item with the current chart's
    // id and would otherwise drop the edits of the chart being left.
    skipping([&] { SaveChart(); });
    m_item = id;
    if (id.isEmpty()) {
        if (m_chart)
            m_chart->setCurrentID(QString());
        return;
    }
    // For an id without a chart item, m_item already holds the new id while m_currentChart stays
    // as it was. The two then differ, which keeps SaveChart from storing anything for the old
    // chart.
    const auto item = chartItem(id);
    if (!item)
        return;
    m_currentChart = item;
    if (m_chart)
        m_chart->Display(id);
}

// Does nothing unless forced or a refresh is pending, so callers may ask for it freely.
void WorkbookWrapper::RefreshChart(bool force)
{
    if (!(force || m_chartRefreshPending) || !m_chart)
        return;
    m_chartRefreshPending = false;
    skipping([&] { m_chart->Init(); });
    skipping([&] { LoadChartTitles(); });
    if (!m_currentChart)
        return;
    // The same chart when it is still there, else the first chart the outline offers.
    QString id = m_currentChart->ID();
    if (m_planOutline && !nodeIn(m_planOutline->QualifiedItems(), id)) {
        const auto nodes = m_planOutline->QualifiedItems();
        id.clear();
        // The loop stops as soon as id is filled. If the outline has no chart left, id stays empty
        // and ShowChartItem clears the view's current id.
        for (qint32 i = 1; nodes && i <= nodes->Count() && id.isEmpty(); ++i) {
            const auto node = nodes->Item(i);
            if (node && node->NodeType() == WXN8_PlanData::nodeChart)
                id = node->ID();
        }
    }
    skipping([&] { ShowChartItem(id); });
}

// Stores the chart on show if the view holds unsaved edits. Nothing is saved while m_item names
// something other than m_currentChart, because the view's state could then not be matched to the
// item.
void WorkbookWrapper::SaveChart()
{
    if (!m_chart || !m_currentChart || m_item != m_currentChart->ID() || !com::CBool(m_chart->IsDirty()))
        return;
    bool cancel = false;
    emit BeforeSaveItem(m_currentChart.get(), cancel);
    // A listener that sets cancel leaves the item untouched and the chart dirty, so a later call
    // tries again.
    if (cancel)
        return;
    const auto item = m_currentChart;
    // The format goes first from the view into a file and from there into the item's blobs, so the
    // item already holds it when it is passed to Save below.
    skipping([&] {
        QString path;
        if (m_chart->SaveChartFormat(path))
            onSaveCustomChart(item->ID(), path);
    });
    skipping([&] {
        item->setInitData(false);
        item->setUseDefaultFormat(m_chart->UseDefaultFormat());
    });
    skipping([&] {
        auto stored = item;
        m_planData->Data()->Charts()->Save(stored);
    });
    m_chart->setIsDirty(false);
}

// Writes the chart's stored format where the view will look for it: folder "tmp/" and key "c1"
// give "tmp/c1." plus the format extension.
void WorkbookWrapper::onLoadCustomChart(const QVariant& key, const QString& tempFilePath)
{
    const QString id = key.toString();
    QString folder = tempFilePath;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString file = folder + id + u'.' + WXN8_PlanData::BlobItem::chartFormatExtension();
    // The old file goes first, so a chart without a stored format leaves no file behind instead of
    // one from an earlier load.
    skipping([&] { QFile::remove(file); });
    skipping([&] {
        const auto item = m_currentChart && m_currentChart->ID() == id ? m_currentChart : chartItem(id);
        const auto blobs = item ? item->Blobs() : nullptr;
        if (!blobs || blobs->Count() < 1)
            return;
        // The chart's format is its blob of the format's kind: a chart read back from a document holds its picture too.
        std::shared_ptr<WXN8_PlanData::BlobItem> format = blobs->ItemByIndex(1);
        // The first blob stays the choice when none has the format's extension, compared without
        // regard to case.
        for (qint32 i = 1; i <= blobs->Count(); ++i) {
            const auto blob = blobs->ItemByIndex(i);
            if (blob &&
                blob->extension().compare(WXN8_PlanData::BlobItem::chartFormatExtension(), Qt::CaseInsensitive) == 0) {
                format = blob;
                break;
            }
        }
        const QByteArray bytes = format->pictureBytes();
        // QSaveFile puts the file in place only on commit, so after a short write the view finds
        // no file rather than a truncated one.
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
            out.commit();
    });
}

void WorkbookWrapper::onSaveCustomChart(const QVariant& key, const QString& tempChartFile)
{
    if (!m_currentChart)
        return;
    skipping([&] {
        m_currentChart->setInitData(false);
        const auto blobs = m_currentChart->Blobs();
        QFile file(tempChartFile);
        if (!blobs || !file.open(QIODevice::ReadOnly))
            return;
        // The format's bytes are kept, not the file's name: the same temporary file is written for every chart.
        const QByteArray bytes = file.readAll();
        // The old blob is removed only once the new bytes are read, so an unreadable file costs
        // nothing. A failed removal, as when the chart had no format yet, must not stop the add.
        skipping([&] { blobs->Remove(key); });
        QVariant miscID = key;
        const QVariant added = blobs->Add(key, WXN8_PlanData::nodeChart, miscID, bytes);
        if (const auto blob =
                std::dynamic_pointer_cast<WXN8_PlanData::BlobItem>(added.value<std::shared_ptr<QObject>>())) {
            // onLoadCustomChart recognises the format by this extension, so it has to be set
            // before the blob is saved.
            blob->setExtension(WXN8_PlanData::BlobItem::chartFormatExtension());
            blobs->Save(blob);
        }
    });
}

void WorkbookWrapper::onRemoveCustomChart(const QVariant& key)
{
    if (!m_currentChart)
        return;
    skipping([&] {
        const auto blobs = m_currentChart->Blobs();
        if (!blobs || blobs->Count() < 1)
            return;
        // The temporary file is named after the blob's id and extension, so it has to be deleted
        // while the blob still exists.
        const auto first = blobs->ItemByIndex(1);
        QFile::remove(blobs->TempPath() + first->ID() + u'.' + first->extension());
    });
    // A step of its own, so the blob is also removed when the file step above returned early or
    // failed.
    skipping([&] { m_currentChart->Blobs()->Remove(key); });
}

// Stores a change made in the view and then announces it. Only title and usedefaultformat are
// written to the plan; other properties go straight to the signal. If storing throws,
// ChartItemChanged is not emitted.
void WorkbookWrapper::onChartItemChanged(const QVariant& keyValue, const QString& propName, const QVariant& value)
{
    const QString key = keyValue.toString();
    try {
        auto item = chartItem(key);
        if (propName == u"title"_s) {
            if (item) {
                item->setTitle(com::CStr(value));
                m_planData->Data()->Charts()->Save(item);
                // The chart shown is saved again when it is left: from the item that holds the new title.
                if (m_currentChart && m_currentChart->ID() == item->ID())
                    m_currentChart = item;
            }
            skipping([&] {
                // The full outline and the qualified one are both renamed, and a list without the
                // key is passed over. This comes before LoadChartTitles, which reads the node
                // titles.
                for (const auto& nodes : {m_planOutline->Nodes(), m_planOutline->QualifiedItems()}) {
                    if (const auto node = nodeIn(nodes, key))
                        node->setTitle(com::CStr(value));
                }
            });
            LoadChartTitles();
        } else if (propName == u"usedefaultformat"_s && item) {
            item->setUseDefaultFormat(com::CBool(value));
            m_planData->Data()->Charts()->Save(item);
            m_currentChart = item;
        }
    } catch (const std::exception&) {
        return;
    }
    emit ChartItemChanged(key, propName, value);
}

// Fills a 6 by 5 sample grid with bounds from 1, the same for every chart. With a starting year of
// 2024, column 1 runs from "2024" in row 2 to "2028" in row 6. Row 1 has "A" (2 + 63 = 65) to "D"
// in columns 2 to 5, and the cell in row 3, column 4 is 400. The top left corner stays unset.
void WorkbookWrapper::onChartGetInitData(const QVariant& key, QVariant& initArray)
{
    Q_UNUSED(key);
    qint32 startYear = 0;
    skipping([&] { startYear = com::CLng(m_master->GetRangeValues(u"ps_StartingYear"_s, 1, 1, true)); });
    com::VariantArray array({{1, 6}, {1, 5}});
    for (qint32 i = 1; i <= 6; ++i) {
        for (qint32 j = 1; j <= 5; ++j) {
            const qint32 index[2] = {i, j};
            if (i == 1 && j == 1)
                continue;
            if (j == 1)
                array.at(index, 2) = QString::number(startYear + i - 2);
            else if (i == 1)
                array.at(index, 2) = QString(QChar(j + 63));
            else
                array.at(index, 2) = qint32(j * 100);
        }
    }
    initArray = QVariant::fromValue(array);
}

QObject* WorkbookWrapper::chartObject() const
{
    return m_chart.data();
}

void WorkbookWrapper::serializeChartComponent(XmlNode& element)
{
    // The plan's call cannot carry an error back: without a chart view the element keeps no format.
    skipping([&] {
        // An earlier format is taken out before the view is tested, so the element never keeps an
        // outdated one.
        const XmlNode old = element.selectSingleNode(u"./blobs"_s);
        if (!old.isNull())
            element.removeChild(old);
        if (!m_chart)
            return;
        const QString path = m_chart->TempPath() + u"chartcomponent."_s + WXN8_PlanData::BlobItem::chartFormatExtension();
        // The guard deletes the temporary file on every way out, exceptions included. The QFile is
        // declared later and so is closed before the deletion.
        const auto removeFile = qScopeGuard([&] { QFile::remove(path); });
        m_chart->CreatePublishChart(element.attribute(u"id"_s), path, QString());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        // The blobs live in a new child of the element itself.
        WXN8_PlanData::XMLBlobs blobs;
        blobs.Init(nullptr, element, 102, QString());
        // The picture was made under the element's id, but the blob is filed under newid, the id
        // the element is to carry.
        const QString newId = element.attribute(u"newid"_s);
        QVariant miscID = newId;
        const QVariant added = blobs.Add(newId, WXN8_PlanData::nodeChart, miscID, bytes);
        if (const auto blob =
                std::dynamic_pointer_cast<WXN8_PlanData::BlobItem>(added.value<std::shared_ptr<QObject>>())) {
            blob->setExtension(WXN8_PlanData::BlobItem::chartFormatExtension());
            blobs.Save(blob);
        }
    });
}

void WorkbookWrapper::SerializePublishChart(const QVariant& id, QString& dataString, qint32 serializeOptions)
{
    // Cleared first, so a missing view, an unknown id or a failure gives the caller an empty
    // string and not its old text.
    dataString.clear();
    skipping([&] {
        if (!m_chart || !chartItem(com::CStr(id)))
            return;
        // The option bit picks the metafile; without it the picture is a JPEG. Both file names are
        // fixed, so a later chart uses the same path again.
        const bool metafile = serializeOptions & WXN8_PlanData::sxmlImagesAsWMF;
        const QString file = m_chart->TempPath() + (metafile ? u"SerChart.wmf"_s : u"SerChart.jpg"_s);
        dataString = m_chart->CreatePublishChart(id, file, QString());
    });
}

void WorkbookWrapper::SerializePublishChartData(const QVariant& id, QString& dataString, qint32)
{
    // Each part is fetched separately and becomes empty on failure, so a broken format does not
    // lose the data. Without a view the result is just the line break between the two parts.
    const auto text = [&](const QString& action) {
        QString result;
        skipping([&] {
            if (m_chart)
                result = com::CStr(m_chart->Execute(action, {com::CStr(id)}));
        });
        return result;
    };
    dataString = text(u"serializechartformat"_s) + u"\r\n"_s + text(u"serializechartdata"_s);
}

} // namespace WXN8_Document
