#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <functional>
#include <optional>

namespace platform::chart {
class ChartOperations;
}

namespace WXN8_Workbook {

class ChartDefItem;

/** What drawing a definition takes from the chart view: fonts, 3-D switch, currency, titles and the workbook. */
struct RenderContext
{
    QFont titleFont;
    QFont legendFont;
    QFont xLabelsFont;
    QFont yLabelsFont;
    bool useChart3D = true;
    QString currencySymbol = QStringLiteral("$");
    QString currencyFormatSymbol = QStringLiteral("$");
    /** The title the host gave the chart id, or nothing when its list has no entry. */
    std::function<std::optional<QString>(const QString& id)> titleOf;
    /** The values of a named range (1-based rows by columns); raises when the workbook lacks the name. */
    std::function<QVariant(const QString& rangeName)> rangeValues;
};

/** Drawing a chart definition and its data onto a chart; every step that fails is skipped. */
namespace ChartRendering {

/** Rewrites the definition's type code to its 3-D or 2-D twin. */
void AdjustTypeFor3D(ChartDefItem& definition, bool useChart3D);
/** Applies every format setting in a fixed order; leaves the chart in build mode 1. */
void ApplyChartDefinition(const ChartDefItem& definition,
                          platform::chart::ChartOperations& chart,
                          bool showTitle,
                          const RenderContext& context);
void ApplySeriesFormats(const ChartDefItem& definition, platform::chart::ChartOperations& chart);
/** Red, green and blue of a stored colour value: a negative value is a system colour, the top byte is ignored. */
std::optional<QColor> SplitColour(qint32 colour);
void FillChartData(const ChartDefItem& definition, platform::chart::ChartOperations& chart, const RenderContext& context);
/** Fills the data grid from a range's values; definition may be null (a user chart's initial data). */
void FillTableData(const ChartDefItem* definition,
                   platform::chart::ChartOperations& chart,
                   const QVariant& values,
                   const RenderContext& context);
void FillBubbleData(platform::chart::ChartOperations& chart, const QVariant& values);
/** The values with an empty row in front of them. */
QVariant PrependEmptyRow(const QVariant& values);
void AdjustGanttAxes(platform::chart::ChartOperations& chart);
void ShowRangeError(platform::chart::ChartOperations& chart, const QString& text);
/** Patterns instead of colours: series i gets the pattern i + 4 in black on white. */
void TurnBlackAndWhite(platform::chart::ChartOperations& chart);

/** The fixed look of user charts. */
extern const QString kStockChartFormat;

} // namespace ChartRendering

} // namespace WXN8_Workbook
