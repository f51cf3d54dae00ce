#pragma once

#include "platform/chart/ChartState.h"

#include <QtCore/QString>
#include <QtGui/QColor>

namespace platform::chart {

/**
 * What a chart view asks of the chart: build and paint switches, type and layout, title, legend, footnote,
 * backdrop and frame, axes and scales, series colours and patterns, the data grid, settings files and pictures,
 * and the chart's own dialogs. Axes by id (0 X, 1 Y, 2 secondary Y, 3 Z), rows, columns and series from 1. A
 * refused call raises.
 */
class ChartOperations
{
public:
    virtual ~ChartOperations() = default;

    virtual void ResetToDefaults() = 0;
    /** 1 while a definition is applied: nothing is drawn until it is 0 again. */
    virtual void SetBuildMode(int mode) = 0;
    virtual void SetRepaint(bool on) = 0;
    virtual bool GetRepaint() const = 0;
    virtual void Refresh() = 0;
    /** Lays the chart out; the automatic scales can be read afterwards. */
    virtual void Layout() = 0;

    virtual void SetChartType(int code) = 0;
    virtual int GetChartType() const = 0;
    virtual void SetStacked(bool stacked) = 0;
    virtual void SetShowLegend(bool show) = 0;
    virtual void SetSeriesInRows(bool inRows) = 0;

    virtual void SetTitleVisible(bool visible) = 0;
    virtual bool GetTitleVisible() const = 0;
    virtual void SetTitleLocation(int location) = 0;
    virtual void SetTitleText(const QString& text) = 0;
    virtual QString GetTitleText() const = 0;
    virtual void SetTitleFont(const ChartFont& font) = 0;
    virtual void SetLegendLocation(int location) = 0;
    virtual void SetLegendFont(const ChartFont& font) = 0;
    virtual void SetFootnoteVisible(bool visible) = 0;
    virtual void SetFootnoteLocation(int location) = 0;
    virtual void SetFootnoteText(const QString& text) = 0;
    virtual void SetFootnoteFont(const ChartFont& font) = 0;

    virtual void SetBackdropFill(int style) = 0;
    virtual int GetBackdropFill() const = 0;
    virtual void SetBackdropColour(const QColor& colour) = 0;
    virtual void SetBackdropGradient(const QColor& from, const QColor& to) = 0;
    virtual void SetFrameStyle(int style) = 0;
    virtual void SetFrameColour(const QColor& colour) = 0;
    virtual void SetFrameWidth(double width) = 0;

    virtual void HideAxis(int axis) = 0;
    /** A number format code ("$#,##0_);[Red]($#,##0)", "m/d/yyyy") for the axis labels. */
    virtual void SetAxisLabelFormat(int axis, const QString& format) = 0;
    virtual QString GetAxisLabelFormat(int axis) const = 0;
    virtual void SetAxisLabelFont(int axis, const ChartFont& font) = 0;
    virtual void SetAxisLabelPlacement(int axis, bool autoPlacement, bool standingText) = 0;
    virtual void SetAxisTitle(int axis, const QString& text, double size) = 0;
    virtual void SetCategoryScale(int axis, bool autoSpacing, bool labelsOnTicks) = 0;
    virtual void SetAxisCrossing(int axis, bool automatic, int crossingAxis, int index, bool labelsInside) = 0;
    virtual void SetTickStyle(int axis, int style) = 0;
    virtual void SetValueScale(int axis, const ValueScale& scale) = 0;
    virtual ValueScale GetValueScale(int axis) const = 0;
    virtual void SetDateScale(int axis, bool automatic, double interval) = 0;
    virtual void SetPlotLayout(const PlotLayout& layout) = 0;

    virtual int SeriesCount() const = 0;
    virtual int PointCount(int series) const = 0;
    /** Colours every data point of the series. */
    virtual void SetSeriesFillColour(int series, const QColor& colour) = 0;
    virtual void SetPointPattern(int series, int point, const PointPattern& pattern) = 0;

    virtual void ResetLabels() = 0;
    virtual void SetGridSize(int rowLabelLevels, int columnLabelLevels, int rows, int columns) = 0;
    virtual void SetColumnLabel(int column, int level, const QString& text) = 0;
    virtual void SetRowLabel(int row, int level, const QString& text) = 0;
    virtual void SetDataValue(int row, int column, double value, bool isNull) = 0;
    virtual void SetColumnLabelCount(int count) = 0;
    virtual int DataRowCount() const = 0;

    /** The chart's settings file, data included. */
    virtual void ReadFormatFile(const QString& path) = 0;
    virtual void WriteFormatFile(const QString& path) = 0;
    /** kind 4 metafile, 6 JPEG (option: quality), 3 the raster format the name's extension says. */
    virtual void WritePicture(const QString& path, int kind, int option) = 0;

    virtual void SetAllowUserChanges(bool allow) = 0;
    virtual void SetAllowUserSelection(bool allow) = 0;
    virtual bool GetAllowUserSelection() const = 0;
    virtual void SetDataEditFlag(int index, bool on) = 0;
    virtual void SetStartOption(int option) = 0;
    virtual void SetChartEnabled(bool enabled) = 0;

    virtual void EditChartData() = 0;
    virtual void OpenChartWizard() = 0;
    virtual void OpenChartDesigner() = 0;
};

} // namespace platform::chart
