/*
 * Draws one chart on a form and writes it to a file, returning the file name or an empty string.
 * CreatePublishChart asks the host through signals whether the chart has a format of its own,
 * takes a private copy of the definition, formats and fills the form's chart, then lets the form
 * write. The local render flag first says whether the definition's look is applied, and at the end
 * whether the form writes unshown through Init or inside a modal loop.
 */
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/chart/frmPublishChart.h"

#include "WXN8_Workbook/definitions/ChartDefItem.h"

#include "platform/chart/ChartControl.h"
#include "platform/chart/ChartSeries.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace WXN8_Workbook {

namespace {

constexpr int kGanttRowTwips = 300;
constexpr int kGanttMostTwips = 12000;

std::function<void(platform::chart::ChartControl&)>& publishObserver()
{
    // One observer for the whole process, shared by every Chart. A new one replaces the last, and
    // an empty function turns it off, since it is tested before the call.
    static std::function<void(platform::chart::ChartControl&)> observer;
    return observer;
}

template <class F> void chartPublishingStep(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

/** A copy to draw from, so that publishing never changes the definitions the view shows. */
std::shared_ptr<ChartDefItem> copyOf(const ChartDefItem& source)
{
    // AdjustTypeFor3D later rewrites ChartType on this copy. The members are carried over by hand,
    // so one added to ChartDefItem reaches the published picture only when it is added here too.
    auto copy = std::make_shared<ChartDefItem>();
    copy->setID(source.ID());
    copy->setTitle(source.Title());
    copy->RangeName = source.RangeName;
    copy->Worksheet = source.Worksheet;
    copy->PAVObject = source.PAVObject;
    copy->FormatSettings = source.FormatSettings;
    copy->ChartType = source.ChartType;
    copy->GroupID = source.GroupID;
    copy->PAVNumber = source.PAVNumber;
    return copy;
}

} // namespace

void Chart::setPublishObserver(std::function<void(platform::chart::ChartControl&)> observer)
{
    publishObserver() = std::move(observer);
}

QString Chart::CreatePublishChart(const QVariant& keyValue,
                                  const QString& chartFileName,
                                  const QString& chartSize,
                                  bool showTitle)
{
    Q_UNUSED(chartSize);
    const QString key = keyValue.toString();
    m_publishedWithoutFigures = false;
    m_publishError.clear();
    frmPublishChart form(m_ownerForm);
    QCoreApplication::processEvents();
    platform::chart::ChartControl& chart = *form.chart();
    const QString fileName = chartFileName.isEmpty() ? TempPath() + key + QStringLiteral(".wmf") : chartFileName;
    form.ChartFileName = fileName;

    bool customFormat = false;
    // The slots answer through the reference arguments, so they must be connected directly: a
    // queued slot would answer after the flags had been read.
    emit CheckForCustomFormat(customFormat, QVariant(key));
    bool userDefined = false;
    bool initData = false;
    if (customFormat)
        emit CheckForUserDefined(QVariant(QString()), userDefined, initData);

    const RenderContext context = renderContext();
    std::shared_ptr<ChartDefItem> publishing;
    if (userDefined) {
        publishing = std::make_shared<ChartDefItem>();
        publishing->setID(key);
        publishing->setTitle(titleOf(key));
        if (initData) {
            chartPublishingStep([&] { publishing->ParseChartFormatXML(ChartRendering::kStockChartFormat); });
            ChartRendering::ApplyChartDefinition(*publishing, chart, showTitle, context);
        }
    } else if (const auto found = definition(key)) {
        publishing = copyOf(*found);
    }
    if (!publishing)
        return QString(); // nothing to draw: no file is written

    bool render = true;
    if (customFormat) {
        emit LoadCustomChart(QVariant(key), TempPath());
        // A format file that was read replaces the definition's look, so the definition is not
        // applied over it.
        if (ReadCustomFormat(TempPath() + key + QStringLiteral(".s"), chart))
            render = false;
    }
    ChartRendering::AdjustTypeFor3D(*publishing, m_useChart3D);
    // The series colours as the shown chart has them.
    if (render) {
        ChartRendering::ApplyChartDefinition(*publishing, chart, showTitle, context);
        ChartRendering::ApplySeriesFormats(*publishing, chart);
    } else
        chartPublishingStep([&] { chart.SetTitleVisible(showTitle); });

    if (!userDefined) {
        ChartRendering::FillChartData(*publishing, chart, context);
    } else if (initData) {
        QVariant values;
        emit GetInitData(QVariant(key), values);
        chartPublishingStep([&] { ChartRendering::FillTableData(nullptr, chart, values, context); });
    }

    // The black-and-white mark holds for this one picture.
    const bool blackAndWhite = m_publishBlackAndWhite;
    // Cleared before the return for missing figures, so that such a chart uses up the mark as
    // well.
    m_publishBlackAndWhite = false;
    // A pie of zeros prints as empty circles: the reader is better told that no figures were entered.
    if (platform::chart::hasNoFigures(chart.state())) {
        m_publishedWithoutFigures = true;
        return QString();
    }
    // Handed over as a callback, since the second ApplySeriesFormats below would bring the colours
    // back if the patterns were set now.
    if (blackAndWhite)
        form.beforeWriting = [](platform::chart::ChartControl& drawn) { ChartRendering::TurnBlackAndWhite(drawn); };

    if (chart.GetChartType() == 21) {
        const int rows = chart.DataRowCount();
        if (kGanttRowTwips * rows > form.chartHeight()) {
            // 50 rows ask for 15000 twips and are held to 12000. grow takes the difference from
            // the present height, not the new height.
            const int height = qMin(kGanttRowTwips * rows, kGanttMostTwips);
            form.grow(height - form.chartHeight());
            render = false;
        }
    }

    if (render) {
        chartPublishingStep([&] { chart.SetBuildMode(0); });
        chartPublishingStep([&] { chart.SetRepaint(true); });
        // This second pass sees the filled data, which the competitive growth scale needs. It
        // leaves build mode 1 and axes set afresh, so Init returns to mode 0 and adjusts the Gantt
        // axes again.
        ChartRendering::ApplyChartDefinition(*publishing, chart, showTitle, context);
        ChartRendering::ApplySeriesFormats(*publishing, chart);
        form.Init();
    } else {
        form.showWhileDrawing();
    }
    if (publishObserver())
        publishObserver()(chart);
    // A file that was not written gives no name: callers never embed a missing or stale picture.
    m_publishError = form.WriteError;
    return m_publishError.isEmpty() && QFileInfo::exists(fileName) ? fileName : QString();
}

} // namespace WXN8_Workbook
