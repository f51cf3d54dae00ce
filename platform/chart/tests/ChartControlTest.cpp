/*
 * Drives ChartControl through its public calls and checks the outcome in three ways: by its state
 * and counts, by pixels of the image from renderImage, and by the items in its view's scene.
 * fillSample and fillFor load the data, drawType turns a type code into an image, and shownChart
 * redraws and hands back the chart on display. Parameterised cases hold the type codes, refused
 * calls, scales and pies. Several drawing tests also save their image under shotFolder.
 */
#include "platform/chart/ChartControl.h"
#include "platform/chart/ChartSeries.h"

#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QGraphicsView>

using namespace platform::chart;

namespace platform::chart {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in ValueScale's own
// namespace. A failed comparison then reads "fixed -5..15 in 4" instead of raw bytes.
void PrintTo(const ValueScale& scale, std::ostream* out)
{
    *out << (scale.automatic ? "auto " : "fixed ") << scale.minimum << ".." << scale.maximum << " in "
         << scale.majorDivisions;
}
} // namespace platform::chart

namespace {

QString shotFolder()
{
    // mkpath also succeeds when the folder is already there, so every test may call this. The path
    // has no slash at its end; callers add it with the file name.
    const QString folder = testsupport::built(QStringLiteral("screenshots/chart"));
    QDir().mkpath(folder);
    return folder;
}

// Monthly sales of three products: three series in rows, four categories.
void fillSample(ChartOperations& chart)
{
    // The grid comes first, since labels and values are refused outside it. Rows and columns count
    // from 1, the arrays below from 0.
    chart.SetGridSize(1, 1, 3, 4);
    const QStringList quarters{"Q1", "Q2", "Q3", "Q4"};
    for (int c = 1; c <= 4; ++c)
        chart.SetColumnLabel(c, 1, quarters[c - 1]);
    const QStringList products{"Bread", "Cakes", "Catering"};
    // Other tests rely on these numbers: the values run from 90 to 560, and the last column adds
    // up to 560 + 280 + 310 = 1150.
    const double values[3][4] = {{420, 510, 480, 560}, {210, 260, 300, 280}, {90, 140, 220, 310}};
    for (int r = 1; r <= 3; ++r) {
        chart.SetRowLabel(r, 1, products[r - 1]);
        for (int c = 1; c <= 4; ++c)
            chart.SetDataValue(r, c, values[r - 1][c - 1], false);
    }
    chart.SetSeriesInRows(true);
}

// Data shaped for the chart types that read columns in groups.
void fillFor(ChartControl& chart, int type)
{
    if (type == 19) {
        // One row of nine columns makes three bubbles of three columns. The name stands over the
        // first column of a group, and the other two get an empty label: i = 3 labels column 4
        // "Corner Bakery".
        chart.SetGridSize(1, 2, 1, 9);
        const char* names[] = {"Us", "Corner Bakery", "Supermarket"};
        const double v[] = {4, 8, 30, 7, 5, 55, 2, 2, 90};
        chart.SetRowLabel(1, 1, QStringLiteral("Competitor"));
        for (int i = 0; i < 9; ++i) {
            chart.SetColumnLabel(i + 1, 1, i % 3 == 0 ? QString::fromLatin1(names[i / 3]) : QString());
            chart.SetDataValue(1, i + 1, v[i], false);
        }
    } else if (type == 21 || type == 22) {
        chart.SetGridSize(1, 1, 4, 2);
        chart.SetColumnLabel(1, 1, QStringLiteral("Start"));
        chart.SetColumnLabel(2, 1, QStringLiteral("End"));
        const char* tasks[] = {"Plan written", "Shop fitted", "Opening week", "Catering"};
        // Start and end are day numbers, where 45292 is 1/1/2024. The first task thus runs 20
        // days, to 45312, and the date format set below makes the value axis show days rather than
        // five-digit numbers.
        const double spans[4][2] = {{45292, 45312}, {45306, 45351}, {45351, 45361}, {45381, 45411}};
        for (int r = 1; r <= 4; ++r) {
            chart.SetRowLabel(r, 1, QString::fromLatin1(tasks[r - 1]));
            chart.SetDataValue(r, 1, spans[r - 1][0], false);
            chart.SetDataValue(r, 2, spans[r - 1][1], false);
        }
        chart.SetAxisLabelFormat(AxisY, QStringLiteral("m/d/yyyy"));
    } else if (type == 16 || type == 26) {
        // Four columns hold two series of two columns, which is why only columns 1 and 3 carry a
        // label.
        chart.SetGridSize(1, 1, 5, 4);
        chart.SetColumnLabel(1, 1, QStringLiteral("Price"));
        chart.SetColumnLabel(3, 1, QStringLiteral("Advertising"));
        const double v[5][4] = {{1, 40, 100, 20}, {2, 55, 200, 28}, {3, 61, 300, 41}, {4, 70, 400, 45}, {5, 72, 500, 60}};
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 4; ++c)
                chart.SetDataValue(r, c, v[r - 1][c - 1], false);
        }
    } else {
        fillSample(chart);
    }
}

struct TypeCase
{
    int code;
    const char* name;
};

// The codes have gaps, so a loop from 0 to 26 would not do: 15, for one, is refused by
// SetChartType. The names become part of the test names and of the screenshot files.
const TypeCase kTypes[] = {
    {0, "Bar3DInDepth"},      {1, "Bar"},          {2, "Line3D"},       {3, "Line"},          {4, "Area3D"},
    {5, "Area"},              {6, "Step3D"},       {7, "Step"},         {8, "Combination3D"}, {9, "Combination"},
    {10, "HorizontalBar3D"},  {11, "HorizontalBar"}, {12, "ClusteredBar3D"}, {13, "Pie3D"},    {14, "Pie"},
    {16, "XY"},               {18, "Radar"},       {19, "Bubble"},      {21, "Gantt"},        {22, "Gantt3D"},
    {26, "XY3D"},
};

class ChartTypes : public ::testing::TestWithParam<TypeCase>
{
};

// Draws one type from a fresh control, so nothing set for an earlier type can carry over. The type
// is passed on to fillFor as well, because the grid's shape depends on it.
QImage drawType(int code)
{
    ChartControl chart;
    chart.resize(605, 349);
    // Build mode holds back the picture while type, data and title are set one after another; it
    // has to be off again before the image is taken.
    chart.SetBuildMode(1);
    chart.SetChartType(code);
    fillFor(chart, code);
    chart.SetTitleText(QString::fromLatin1("Type %1").arg(code));
    chart.SetBuildMode(0);
    return chart.renderImage();
}

TEST_P(ChartTypes, DrawsAPictureOfItsOwn)
{
    const TypeCase& type = GetParam();
    const QImage image = drawType(type.code);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(shotFolder() + QStringLiteral("/type-%1-%2.png").arg(type.code).arg(type.name)));
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough to count colours and takes a ninth of the
    // reads. Smoothed edges, fills and text bring the count above 20, which a bare background with
    // a few lines would hardly reach.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 20) << "an almost empty picture";
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(EveryCode, ChartTypes, ::testing::ValuesIn(kTypes), testsupport::CaseName{});

TEST(ChartControl, EveryTypeCodeDrawsDifferently)
{
    // Maps a digest of the pixels to the type code that gave it, so a repeat can name the earlier
    // code in the message.
    QHash<QByteArray, int> seen;
    for (const TypeCase& type : kTypes) {
        const QImage image = drawType(type.code);
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        EXPECT_FALSE(seen.contains(key)) << type.code << " draws the same as " << seen.value(key);
        seen.insert(key, type.code);
    }
}

// The same grid is counted in different ways: three rows and four columns are 3 series of 4 points
// by rows, but 4 series of 3 points by columns. For the grouped types, nine columns divide into 3
// bubbles and two columns into 1 span, with a point per row.
TEST(ChartControl, SeriesFollowRowsOrColumnsAndColumnGroups)
{
    ChartControl chart;
    fillSample(chart);
    EXPECT_EQ(chart.SeriesCount(), 3);
    EXPECT_EQ(chart.PointCount(1), 4);
    chart.SetSeriesInRows(false);
    EXPECT_EQ(chart.SeriesCount(), 4);
    EXPECT_EQ(chart.PointCount(4), 3);
    chart.SetChartType(19);
    fillFor(chart, 19);
    EXPECT_EQ(chart.SeriesCount(), 3) << "a bubble is three columns";
    EXPECT_EQ(chart.PointCount(1), 1);
    chart.SetChartType(21);
    fillFor(chart, 21);
    EXPECT_EQ(chart.SeriesCount(), 1) << "a Gantt span is two columns";
    EXPECT_EQ(chart.PointCount(1), 4);
    EXPECT_EQ(chart.DataRowCount(), 4);
}

// A call that the control must refuse, kept as a function so that the test can run it under
// errorOf.
struct RefusedCase
{
    const char* name;
    std::function<void(ChartControl&)> call;
};

// The limits come from fillSample where the data matters: column 5 lies past four columns, and
// series 4 past three rows. The other cases use a code, level or picture kind that isn't accepted,
// or a scale whose minimum 10 is above its maximum 5.
const RefusedCase kRefused[] = {
    {"AxisFour", [](ChartControl& c) { c.HideAxis(4); }},
    {"TypeFifteen", [](ChartControl& c) { c.SetChartType(15); }},
    {"LocationTwo", [](ChartControl& c) { c.SetTitleLocation(2); }},
    {"RowZero", [](ChartControl& c) { c.SetRowLabel(0, 1, QStringLiteral("x")); }},
    {"ColumnPastTheGrid", [](ChartControl& c) { c.SetDataValue(1, 5, 1, false); }},
    {"LabelLevelTwo", [](ChartControl& c) { c.SetColumnLabel(1, 2, QStringLiteral("x")); }},
    {"SeriesPastTheData", [](ChartControl& c) { c.PointCount(4); }},
    {"FillThree", [](ChartControl& c) { c.SetBackdropFill(3); }},
    {"FrameFive", [](ChartControl& c) { c.SetFrameStyle(5); }},
    {"ScaleUpsideDown", [](ChartControl& c) { c.SetValueScale(1, ValueScale{false, 10, 5, 2}); }},
    {"PictureKindNine", [](ChartControl& c) { c.WritePicture(QDir::tempPath() + QStringLiteral("/x.bmp"), 9, 0); }},
};

class RefusedCalls : public ::testing::TestWithParam<RefusedCase>
{
};

// The state is copied before the call, so it can't change along with the chart. The call must
// raise error number 5 and leave chart type, title location and values as they were.
TEST_P(RefusedCalls, RaiseAndChangeNothing)
{
    ChartControl chart;
    fillSample(chart);
    const ChartState before = chart.state();
    EXPECT_EQ(testsupport::errorOf([&] { GetParam().call(chart); }), 5);
    EXPECT_EQ(chart.state().chartType, before.chartType);
    EXPECT_EQ(chart.state().title.location, before.title.location);
    EXPECT_EQ(chart.state().data.values, before.data.values);
}

INSTANTIATE_TEST_SUITE_P(Calls, RefusedCalls, ::testing::ValuesIn(kRefused), testsupport::CaseName{});

TEST(ChartControl, FontsKeepNameAndSizeWhenOnlyTheStyleIsGiven)
{
    ChartControl chart;
    chart.SetFootnoteFont(ChartFont{QStringLiteral("Liberation Serif"), 14, true});
    // An empty name and a size of 0 mean "keep what is there", so the font stays at 14 points.
    // Bold has no such value and is taken as given.
    chart.SetFootnoteFont(ChartFont{QString(), 0, false});
    EXPECT_EQ(chart.state().footnote.font.name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(chart.state().footnote.font.size, 14);
    EXPECT_FALSE(chart.state().footnote.font.bold);
}

TEST(ChartControl, ResetKeepsTheDataAndForgetsTheLook)
{
    ChartControl chart;
    fillSample(chart);
    chart.SetChartType(3);
    chart.SetTitleText(QStringLiteral("Sales"));
    chart.SetSeriesFillColour(1, Qt::red);
    // Type, title and series colours go back to their defaults, with type 1 in place of 3, while
    // the three rows of data stay.
    chart.ResetToDefaults();
    EXPECT_EQ(chart.GetChartType(), 1);
    EXPECT_TRUE(chart.GetTitleText().isEmpty());
    EXPECT_TRUE(chart.state().seriesColours.isEmpty());
    EXPECT_EQ(chart.DataRowCount(), 3);
}

TEST(ChartControl, ColouringASeriesDropsItsPatterns)
{
    ChartControl chart;
    fillSample(chart);
    // The pattern belongs to point 1 of series 2. Giving the whole series a colour has to remove
    // it.
    chart.SetPointPattern(2, 1, PointPattern{Qt::white, Qt::black, 6});
    chart.SetSeriesFillColour(2, QColor(255, 0, 0));
    EXPECT_TRUE(chart.state().patterns.isEmpty());
    EXPECT_EQ(seriesColour(chart.state(), 2), QColor(255, 0, 0));
}

// The lowest and highest value of some data, and the scale that niceScale should choose for them.
struct ScaleCase
{
    const char* name;
    double low, high;
    bool includeZero;
    ValueScale expected;
    // Stands last and has a default, so that cases which don't ask for a limit can leave it out.
    int maxDivisions = 10;
};

// The expected steps are 1, 2 or 5 times a power of ten: 90 to 560 becomes 0 to 600 in 6 steps of
// 100. The dates get 7 steps of 20, and with at most 5 divisions allowed 4 steps of 50. Without
// includeZero the scale stays near the data, and data that is all zero still gets a range of 1, so
// the scale never has zero length.
const ScaleCase kScales[] = {
    {"SmallCounts", 0, 12, true, {true, 0, 12, 6}},
    {"Sales", 90, 560, true, {true, 0, 600, 6}},
    {"Losses", -340, 120, true, {true, -400, 200, 6}},
    {"AllNegative", -90, -20, true, {true, -100, 0, 5}},
    {"DatesWithoutZero", 45292, 45411, false, {true, 45280, 45420, 7}},
    {"OneValue", 7, 7, true, {true, 0, 7, 7}},
    {"AllZero", 0, 0, true, {true, 0, 1, 1}},
    {"FewDivisionsAsked", 45292, 45411, false, {true, 45250, 45450, 4}, 5},
};

class NiceScales : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(NiceScales, AreRoundAndReadable)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(niceScale(c.low, c.high, c.includeZero, c.maxDivisions), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, NiceScales, ::testing::ValuesIn(kScales), testsupport::CaseName{});

TEST(ChartControl, AutomaticScaleAfterLayoutCoversStackedTotals)
{
    ChartControl chart;
    fillSample(chart);
    chart.SetStacked(true);
    // The automatic scale is read after the layout. Stacking makes the difference here: the
    // largest single value is 560, so a scale that ignored the stacks would end far below 1150.
    chart.Layout();
    const ValueScale scale = chart.GetValueScale(AxisY);
    EXPECT_TRUE(scale.automatic);
    EXPECT_EQ(scale.minimum, 0);
    EXPECT_GE(scale.maximum, 1150) << "the tallest stack is 1150";
    // A fixed scale must come back unchanged, even though the data lies far outside -5 to 15.
    chart.SetValueScale(AxisY, ValueScale{false, -5, 15, 4});
    EXPECT_EQ(chart.GetValueScale(AxisY), (ValueScale{false, -5, 15, 4}));
}

TEST(ChartControl, AxisLabelsGoThroughTheNumberFormatter)
{
    // Three divisions give four labels, as both ends are labelled: -1000, 0, 1000 and 2000. The
    // colour name and the blank that the format reserves for a bracket do not show up in the text.
    const QStringList labels =
        scaleLabels(ValueScale{false, -1000, 2000, 3}, QStringLiteral("$#,##0_);[Red]($#,##0)"));
    EXPECT_EQ(labels, (QStringList{"($1,000)", "$0", "$1,000", "$2,000"}));
    // Shows that the formatter reads values as day numbers, one day per division.
    const QStringList dates = scaleLabels(ValueScale{false, 45292, 45294, 2}, QStringLiteral("m/d/yyyy"));
    EXPECT_EQ(dates, (QStringList{"1/1/2024", "1/2/2024", "1/3/2024"}));
}

TEST(ChartControl, TextsStandWhereTheyAreToldAndTheLegendFollows)
{
    ChartControl chart;
    chart.resize(605, 349);
    fillSample(chart);
    chart.SetChartType(1);
    chart.SetTitleText(QStringLiteral("Sales by Product"));
    chart.SetTitleLocation(LocationLeft);
    chart.SetFootnoteText(QStringLiteral("Figures in dollars"));
    chart.SetFootnoteVisible(true);
    chart.SetFootnoteLocation(LocationTop);
    chart.SetLegendLocation(LocationBottom);
    chart.SetBackdropFill(FillGradient);
    chart.SetBackdropGradient(Qt::white, QColor(255, 220, 180));
    chart.SetFrameStyle(FrameDouble);
    chart.SetFrameColour(QColor(0, 0, 128));
    const QImage image = chart.renderImage();
    image.save(shotFolder() + QStringLiteral("/texts-and-backdrop.png"));
    // The pixel lies in the first column and well below the corner, so only something drawn along
    // the very edge can colour it.
    EXPECT_EQ(image.pixelColor(0, 100), QColor(0, 0, 128)) << "the frame is drawn at the edge";
    // Both points share a column, so a difference between them comes from the height. They lie 12
    // and 14 pixels from the edges, inside the double frame.
    EXPECT_NE(image.pixelColor(300, image.height() - 12), image.pixelColor(300, 14)) << "the gradient runs down";
}

TEST(ChartControl, ATitleBesideThePlotReadsAcrossBesideItsMiddle)
{
    for (const int location : {int(LocationLeft), int(LocationRight)}) {
        ChartControl chart;
        chart.resize(605, 349);
        fillSample(chart);
        chart.SetChartType(1);
        // Without the legend, the title is the only text block placed beside the plot.
        chart.SetShowLegend(false);
        chart.SetTitleText(QStringLiteral("Sales by Product"));
        chart.SetTitleVisible(true);
        chart.SetTitleLocation(location);
        // A colour that stands out from the rest lets the title be found by its pixels alone.
        ChartFont magenta;
        magenta.size = 14;
        magenta.colour = QColor(255, 0, 255);
        chart.SetTitleFont(magenta);
        const QImage image = chart.renderImage();
        image.save(shotFolder() + QStringLiteral("/title-beside-%1.png").arg(location));
        QRect title;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits are loose because smoothing blends the letters' edges with the
                // background. Each hit widens the rectangle, which ends up as the bounds of the
                // title.
                if (c.red() > 200 && c.green() < 90 && c.blue() > 200)
                    title |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(title.isEmpty()) << location;
        // Sixteen letters on one line are much wider than high; turned by 90 degrees, the height
        // would be the larger side.
        EXPECT_GT(title.width(), 3 * title.height()) << "read across, not turned; at " << location;
        // With an image 349 high the middle is 174, so the title's centre may lie between 144 and
        // 204.
        EXPECT_NEAR(title.center().y(), image.height() / 2, 30) << location;
        if (location == LocationLeft)
            EXPECT_LT(title.right(), image.width() / 2);
        else
            EXPECT_GT(title.left(), image.width() / 2);
    }
}

TEST(ChartControl, DepthOfThreeDimensionalBarsStaysInsideThePicture)
{
    ChartControl chart;
    chart.resize(605, 349);
    fillSample(chart);
    chart.SetChartType(12);
    chart.SetShowLegend(false);
    const QImage image = chart.renderImage();
    image.save(shotFolder() + QStringLiteral("/depth-without-legend.png"));
    // The top right corner serves as the background colour, and the last three columns must match
    // it from top to bottom. With the legend hidden, nothing else keeps the bars' depth away from
    // that edge.
    const QColor background = image.pixelColor(image.width() - 1, 0);
    for (int x = image.width() - 3; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            ASSERT_EQ(image.pixelColor(x, y), background) << "drawn at the right edge, " << x << "," << y;
    }
}

/** The chart the control shows, drawn anew at its size. */
QChart* shownChart(ChartControl& chart)
{
    // Comes first, so that the chart found below reflects the latest settings. The pointer is
    // borrowed from the scene; callers must not delete it.
    chart.Refresh();
    for (QGraphicsItem* item : chart.view()->scene()->items()) {
        // The scene also lists the parts a chart is made of, such as axes and legend, so the chart
        // is picked out by its type. Without one, the result is null.
        if (auto* shown = dynamic_cast<QChart*>(item))
            return shown;
    }
    return nullptr;
}

QStringList legendEntries(const QChart& chart)
{
    QStringList labels;
    // A hidden legend counts as having no entries, even if it still holds markers.
    if (!chart.legend()->isVisible())
        return labels;
    for (QLegendMarker* marker : chart.legend()->markers()) {
        if (marker->isVisible())
            labels.append(marker->label());
    }
    return labels;
}

// A pie of market segments: the names and counts a plan holds, or none yet.
struct PieCase
{
    const char* name;
    QStringList segments;
    QList<double> counts;
    // False when all counts are zero. It decides both what hasNoFigures must say and whether the
    // middle of the pie should be filled.
    bool filled;
};

const PieCase kPies[] = {
    {"Figures", {"Households", "Offices", "Events"}, {2400, 850, 300}, true},
    {"NamesWithoutFigures", {"Households", "Offices", "Events"}, {0, 0, 0}, false},
    {"NeitherNamesNorFigures", {"", "", ""}, {0, 0, 0}, false},
    {"OneUnnamedSegment", {"Households", "", "Events"}, {2400, 850, 300}, true},
};

class Pies : public ::testing::TestWithParam<PieCase>
{
};

TEST_P(Pies, ListOnlyNamedSegmentsAndDrawAnOutlineWithoutFigures)
{
    const PieCase& pie = GetParam();
    ChartControl chart;
    chart.resize(605, 349);
    chart.SetChartType(14);
    chart.SetGridSize(1, 1, int(pie.segments.size()), 1);
    for (int r = 1; r <= pie.segments.size(); ++r) {
        chart.SetRowLabel(r, 1, pie.segments.at(r - 1));
        chart.SetDataValue(r, 1, pie.counts.at(r - 1), false);
    }
    // With a single column, this makes a series of each row, so the rows become the slices of one
    // pie.
    chart.SetSeriesInRows(true);
    EXPECT_EQ(platform::chart::hasNoFigures(chart.state()), !pie.filled);
    QChart* shown = shownChart(chart);
    ASSERT_NE(shown, nullptr);
    // A null string equals an empty one in Qt, so this removes the unnamed segments: "Households",
    // "", "Events" leaves two legend entries, and three empty names leave none.
    QStringList named = pie.segments;
    named.removeAll(QString());
    EXPECT_EQ(legendEntries(*shown), named);

    const QImage image = chart.renderImage();
    image.save(shotFolder() + QStringLiteral("/pie-%1.png").arg(QString::fromLatin1(pie.name)));
    const QRectF plot = shown->plotArea();
    const int y = int(plot.center().y());
    // One pixel inside the plot's left edge, at mid-height, stands for the background. This holds
    // as long as the pie doesn't reach that far.
    const QColor background = image.pixelColor(int(plot.left()) + 1, y);
    int drawn = 0;
    int looked = 0;
    // Looks at every second pixel of a square around the centre, an eighth of the plot's height in
    // each direction. For a height of 240 that is -30 to 30, or 31 by 31 = 961 points, of which a
    // filled pie must cover more than 480.
    const int reach = int(plot.height() / 8);
    for (int dy = -reach; dy <= reach; dy += 2) {
        for (int dx = -reach; dx <= reach; dx += 2, ++looked)
            drawn += image.pixelColor(int(plot.center().x()) + dx, y + dy) != background;
    }
    if (pie.filled)
        EXPECT_GT(drawn, looked / 2) << "the pie's middle is filled";
    else
        EXPECT_EQ(drawn, 0) << "the pie's middle is empty";
    // Across the middle, the pie's left and right edges stand as far from its centre.
    int left = -1;
    int right = -1;
    // Keeps the first and the last pixel that differ from the background. Gaps between them don't
    // matter, so an outline is measured just like a filled pie.
    for (int x = int(plot.left()) + 1; x < int(plot.right()); ++x) {
        if (image.pixelColor(x, y) != background) {
            right = x;
            if (left < 0)
                left = x;
        }
    }
    ASSERT_GE(left, 0) << "nothing drawn across the plot";
    // The centre is half the sum of both edges, so the sums are compared: a centre at 300 allows
    // edges at 180 and 421, whose sum 601 is within 3 of 600.
    EXPECT_NEAR(left + right, 2 * plot.center().x(), 3);
    EXPECT_GT(right - left, plot.height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Segments, Pies, ::testing::ValuesIn(kPies), testsupport::CaseName{});

TEST(ChartControl, MouseClicksAreReported)
{
    ChartControl chart;
    chart.resize(300, 200);
    chart.show();
    QSignalSpy downs(&chart, &ChartControl::MouseDown);
    QSignalSpy ups(&chart, &ChartControl::MouseUp);
    // The click goes to the viewport, the widget inside the view that receives mouse events. One
    // click is a press and a release, so each signal must come once.
    QTest::mouseClick(chart.view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 30));
    ASSERT_EQ(downs.size(), 1);
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups.at(0).at(0).toInt(), 1);
    // The modifier arrives as 1, not as Qt's own far larger flag for Shift, so the control
    // translates it. The x position is that of the click in the viewport.
    EXPECT_EQ(ups.at(0).at(1).toInt(), 1);
    EXPECT_EQ(ups.at(0).at(2).toDouble(), 40);
}

TEST(ChartControl, NothingIsDrawnWhileBuilding)
{
    ChartControl chart;
    chart.resize(300, 200);
    chart.show();
    // Lets the event loop run, so that a drawing put off until then takes place before the count.
    QTest::qWait(10);
    // Looks the chart up anew on each call, since a redraw may replace it. No chart gives -1,
    // which can't be mistaken for a chart without series.
    auto shownSeries = [&] {
        for (QGraphicsItem* item : chart.view()->scene()->items()) {
            if (auto* shown = dynamic_cast<QChart*>(item))
                return int(shown->series().size());
        }
        return -1;
    };
    EXPECT_EQ(shownSeries(), 1) << "an empty bar chart";
    chart.SetBuildMode(1);
    fillSample(chart);
    chart.SetChartType(14);
    // Gives a delayed redraw the chance to happen; the count below would then no longer be 1.
    QTest::qWait(10);
    EXPECT_EQ(shownSeries(), 1) << "the old picture stays while building";
    chart.SetBuildMode(0);
    chart.Refresh();
    // The sample has four columns and its series are in rows, so type 14 draws one pie for each
    // column, with the three products as slices.
    EXPECT_EQ(shownSeries(), 4) << "a pie per quarter";
}

} // namespace
