#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <array>

namespace platform::chart {

/** Where a title, legend or footnote stands. */
enum ChartLocation : int { LocationTop = 1, LocationLeft = 3, LocationRight = 4, LocationBottom = 6 };

/** The axes by id. */
enum ChartAxis : int { AxisX = 0, AxisY = 1, AxisY2 = 2, AxisZ = 3 };

/** Backdrop fills and frame styles. */
enum BackdropFill : int { FillNone = 0, FillBrush = 1, FillGradient = 2 };
enum FrameStyle : int { FrameNone = 0, FrameSingle = 1, FrameDouble = 2, FrameThickInner = 3, FrameThickOuter = 4 };

/** Picture kinds of WritePicture. */
enum PictureKind : int { PictureRaster = 3, PictureMetafile = 4, PictureJpeg = 6 };

/**
 * A font as the operations pass it. An empty name or a size of 0 keeps what the element had; the flags and the
 * colour always apply.
 */
struct ChartFont
{
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor colour = Qt::black;

    bool operator==(const ChartFont&) const = default;
};

/** A value axis scale; with `automatic` the other fields are what the layout chose. */
struct ValueScale
{
    bool automatic = true;
    double minimum = 0;
    double maximum = 0;
    int majorDivisions = 0;

    bool operator==(const ValueScale&) const = default;
};

/** The fixed view of the plot: 3-D angles and depth, gaps and wall thickness. */
struct PlotLayout
{
    double elevation = 30;
    double rotation = 20;
    int projection = 0;
    double depthGap = 1;
    double clusterGap = 1.5;
    double baseThickness = 0;
    double wallThickness = 0;

    bool operator==(const PlotLayout&) const = default;
};

/** A pattern brush of one data point. */
struct PointPattern
{
    QColor fill = Qt::white;
    QColor pattern = Qt::black;
    int patternNumber = 0;

    bool operator==(const PointPattern&) const = default;
};

/** A text block of the chart: the title or the footnote. */
struct TextPart
{
    bool visible = true;
    int location = LocationTop;
    QString text;
    ChartFont font;
};

struct AxisState
{
    bool hidden = false;
    QString labelFormat;
    ChartFont labelFont;
    bool autoPlacement = true;
    bool standingText = true;
    QString title;
    double titleSize = 0;
    bool autoSpacing = true;
    bool labelsOnTicks = true;
    bool autoCrossing = true;
    int crossingAxis = 0;
    int crossingIndex = 1;
    bool labelsInside = false;
    int tickStyle = 0;
    ValueScale scale;
    bool dateScale = false;
    bool dateAutomatic = true;
    double dateInterval = 0;
};

/** The data grid: values by data row and column (from 1), with labels in levels. */
struct DataGrid
{
    int rowLabelLevels = 1;
    int columnLabelLevels = 1;
    int rows = 0;
    int columns = 0;
    /** rowLabels[level - 1][row - 1], columnLabels[level - 1][column - 1]. */
    QList<QStringList> rowLabels;
    QList<QStringList> columnLabels;
    QList<double> values;
    QList<bool> nulls;
    int columnLabelCount = 1;

    void resize(int rowLevels, int columnLevels, int rowCount, int columnCount);
    double value(int row, int column) const { return values.value((row - 1) * columns + column - 1); }
    bool isNull(int row, int column) const { return nulls.value((row - 1) * columns + column - 1, true); }
    QString rowLabel(int row, int level = 1) const { return rowLabels.value(level - 1).value(row - 1); }
    QString columnLabel(int column, int level = 1) const { return columnLabels.value(level - 1).value(column - 1); }
};

/** Everything a chart shows: what the settings file keeps and what a picture is drawn from. */
struct ChartState
{
    int chartType = 1;
    bool stacked = false;
    bool showLegend = true;
    bool seriesInRows = false;
    TextPart title{true, LocationTop, QString(), ChartFont{QStringLiteral("Arial"), 12, true}};
    int legendLocation = LocationRight;
    ChartFont legendFont{QStringLiteral("Arial"), 9};
    TextPart footnote{false, LocationBottom, QString(), ChartFont{QStringLiteral("Arial"), 8}};
    int backdropFill = FillNone;
    QColor backdropColour = Qt::white;
    QColor gradientFrom = Qt::white;
    QColor gradientTo = Qt::white;
    int frameStyle = FrameNone;
    QColor frameColour = Qt::black;
    double frameWidth = 1;
    std::array<AxisState, 4> axes;
    PlotLayout plot;
    /** Fill colours by series (from 1). */
    QMap<int, QColor> seriesColours;
    /** Pattern brushes by (series, point), both from 1. */
    QMap<QPair<int, int>, PointPattern> patterns;
    DataGrid data;

    ChartState();
};

/** The codes the chart knows, each with the look it draws. */
bool isKnownChartType(int code);
bool isThreeDimensional(int code);
bool isPieType(int code);
bool isBarType(int code);
bool isLineType(int code);
bool isAreaType(int code);
bool isHorizontalBarType(int code);
bool isXYType(int code);
bool isGanttType(int code);
QList<int> knownChartTypes();
/** The resource id of the type's name ("type_12"). */
QString chartTypeTextId(int code);

/** The colour of a system colour index (window, window text, highlight...), as the palette has it now. */
QColor systemColour(int index);

/** A readable automatic scale over the data range: round limits, steps of 1, 2, 2.5 or 5 and at most so many. */
ValueScale niceScale(double low, double high, bool includeZero = true, int maxDivisions = 10);

} // namespace platform::chart
