/*
 * Runs chart definitions and cell values through ChartRendering and checks what it asks of a
 * chart. The chart is a RecordingChart, which logs calls as text in its calls list, so a test
 * compares the method, its arguments and, where whole lists are compared, the order. Settings
 * travel from format XML through definition() into a ChartDefItem, which ApplyChartDefinition and
 * ApplySeriesFormats turn into calls. Data travels from the context's rangeValues callback through
 * FillChartData, or straight into FillTableData as an array built by table(). Because the texts
 * are matched literally, a change in how RecordingChart writes a call breaks expectations here.
 */
#include "RecordingChart.h"

#include "WXN8_Workbook/chart/ChartRendering.h"
#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/VariantArray.h"
#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using charttest::RecordingChart;

namespace {

// Colours are decimal numbers with red in the lowest byte: 16711680 is hex FF0000 and comes out as
// blue 0,0,255, while 255 comes out as red. The first series colour, 33554687, is hex 020000FF,
// red with an extra top byte that must be ignored. The second is deliberately no number. TRUE in
// capitals checks that the legend setting is read without regard to case.
const QString kFullFormat = QStringLiteral(
    "<chartformat><titlevisible>true</titlevisible><titlelocation>6</titlelocation>"
    "<legendvisible>TRUE</legendvisible><legendlocation>3</legendlocation><type>clusteredbar</type>"
    "<dimensions>3</dimensions><style>2</style><yformat>$#,##0_);[Red]($#,##0)</yformat><typerows>true</typerows>"
    "<footnote>Before tax</footnote><footnotevisible>true</footnotevisible><footnotelocation>1</footnotelocation>"
    "<backdrop>1</backdrop><backdropcolor>16711680</backdropcolor><frame>2</frame><framewidth>1.5</framewidth>"
    "<framecolor>255</framecolor><seriesformats><seriesformat><fillcolor>33554687</fillcolor></seriesformat>"
    "<seriesformat><fillcolor>oops</fillcolor></seriesformat><seriesformat><fillcolor>65280</fillcolor>"
    "</seriesformat></seriesformats></chartformat>");

// Builds a definition through the real XML parser, so its settings pass the parser's upgrade
// rules. The default range and worksheet names trigger none of the special cases tested further
// down.
std::shared_ptr<ChartDefItem> definition(const QString& format,
                                         const QString& range = QStringLiteral("chart_sales"),
                                         const QString& sheet = QStringLiteral("Sales"))
{
    auto item = std::make_shared<ChartDefItem>();
    // Must stay the ID that context() knows, or titleOf finds no title and the expected "Sales
    // Monthly" is lost.
    item->setID(QStringLiteral("30000000000000000000000000000400"));
    item->RangeName = range;
    item->Worksheet = sheet;
    item->ParseChartFormatXML(format);
    return item;
}

// Gives each font its own size, so a logged call shows which one was used: 12 bold for the title,
// 9 for the legend, 8 for the x labels and 7 for the y labels. rangeValues and the currency
// symbols are left for the tests that need them.
RenderContext context()
{
    RenderContext c;
    c.titleFont = QFont(QStringLiteral("Arial"), 12);
    c.titleFont.setBold(true);
    c.legendFont = QFont(QStringLiteral("Arial"), 9);
    c.xLabelsFont = QFont(QStringLiteral("Arial"), 8);
    c.yLabelsFont = QFont(QStringLiteral("Arial"), 7);
    // Answers for a single ID; any other gets nullopt, meaning no title is known.
    c.titleOf = [](const QString& id) -> std::optional<QString> {
        if (id == u"30000000000000000000000000000400")
            return QStringLiteral("Sales Monthly");
        return std::nullopt;
    };
    return c;
}

// Packs rows into a two-dimensional array like the one a worksheet range yields, with both
// dimensions counted from 1. The width comes from the first row, so no later row may be longer
// than it; the cells a shorter row lacks are never written.
QVariant table(const QList<QVariantList>& rows)
{
    com::VariantArray array({{1, qint32(rows.size())}, {1, qint32(rows.value(0).size())}});
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            // The lists count from 0 and the array from 1, so cell 0,0 of the lists lands at index
            // 1,1.
            const qint32 index[2] = {r + 1, c + 1};
            array.at(index, 2) = rows[r][c];
        }
    }
    return QVariant::fromValue(array);
}

// Pins the full sequence for a definition that sets nearly everything. The reset has to come
// before the settings it would wipe, and the legend is switched off early and on again only once
// its own setting is read. The value format and the size 7 font go to axes 1 and 2, the size 8
// font to axis 0 and the footnote. The series colours of the format do not appear, since
// ApplySeriesFormats applies them separately.
TEST(ChartRendering, AppliesADefinitionInTwentyStepsInOrder)
{
    RecordingChart chart;
    ChartRendering::ApplyChartDefinition(*definition(kFullFormat), chart, true, context());
    const QStringList expected{
        "SetBuildMode 1",
        "ResetToDefaults",
        "SetShowLegend F",
        "SetCategoryScale 0 F F",
        "SetTitleVisible T",
        "SetTitleLocation 6",
        "SetTitleFont Arial 12 bold",
        "SetTitleText Sales Monthly",
        "SetLegendFont Arial 9",
        "SetAxisLabelFormat 1 $#,##0_);[Red]($#,##0)",
        "SetAxisLabelFont 1 Arial 7",
        "SetAxisLabelFormat 2 $#,##0_);[Red]($#,##0)",
        "SetAxisLabelFont 2 Arial 7",
        "SetAxisLabelFont 0 Arial 8",
        "HideAxis 3",
        "SetShowLegend T",
        "SetLegendLocation 3",
        "SetChartType 12",
        "SetSeriesInRows T",
        "SetStacked T",
        "SetBackdropFill 1",
        "SetBackdropColour 0,0,255",
        "SetFrameStyle 2",
        "SetFrameColour 255,0,0",
        "SetFrameWidth 1.5",
        "SetFootnoteFont  0",
        "SetFootnoteLocation 1",
        "SetFootnoteText Before tax",
        "SetFootnoteFont Arial 8",
        "SetFootnoteVisible T",
        "HideAxis 2",
        "SetPlotLayout 45 25 1 0.75 1.5 6 6",
    };
    // Compares the whole list, so an extra, missing or moved call fails the test.
    EXPECT_EQ(chart.calls, expected);
}

// A series whose colour cannot be read is passed over but keeps its place: the third entry, 65280
// or hex 00FF00, still colours series 3 green rather than moving up to series 2.
TEST(ChartRendering, SeriesColoursSkipWhatCannotBeReadAndIgnoreThePaletteByte)
{
    RecordingChart chart;
    ChartRendering::ApplySeriesFormats(*definition(kFullFormat), chart);
    EXPECT_EQ(chart.calls, (QStringList{"SetSeriesFillColour 1 255,0,0", "SetSeriesFillColour 3 0,255,0"}));
}

// One format with the calls it must and must not cause. Entries of present are whole call texts;
// entries of absent are prefixes handed to callsOf, so "SetBackdropColour" rules the call out
// whatever its colour.
struct FallbackCase
{
    const char* name;
    QString format;
    bool showTitle;
    QStringList present;
    QStringList absent;
};

// The odd rules worth knowing: a missing title setting means visible at location 1, but showTitle
// false beats even an explicit true. The value 1 counts as true for the title and as false for the
// legend. Only style 2 stacks, style 1 does not. A backdrop of 2 becomes a gradient from white to
// the colour, and 0 sets the fill but no colour. Halves round to the even neighbour, so 2.5 gives
// 2 and 3.5 gives 4.
const FallbackCase kFallbacks[] = {
    {"NoTitleSettingShowsTheTitle", "<chartformat><type>pie</type></chartformat>", true, {"SetTitleVisible T", "SetTitleLocation 1"}, {}},
    {"HiddenWhenTitlesAreOff", "<chartformat><titlevisible>true</titlevisible><type>pie</type></chartformat>", false,
     {"SetTitleVisible F"}, {"SetTitleLocation 1"}},
    {"TitleVisibleOneShows", "<chartformat><titlevisible>1</titlevisible><type>pie</type></chartformat>", true,
     {"SetTitleVisible T"}, {}},
    {"LegendVisibleOneHides", "<chartformat><legendvisible>1</legendvisible><type>pie</type></chartformat>", true,
     {"SetShowLegend F"}, {"SetShowLegend T"}},
    {"StyleOneNotStacked", "<chartformat><style>1</style><type>pie</type></chartformat>", true, {"SetStacked F"}, {}},
    {"StyleTwoStacked", "<chartformat><style>2</style><type>pie</type></chartformat>", true, {"SetStacked T"}, {}},
    {"GradientFromWhiteToRed", "<chartformat><backdrop>2</backdrop><backdropcolor>255</backdropcolor><type>pie</type></chartformat>",
     true, {"SetBackdropGradient 255,255,255 255,0,0"}, {"SetBackdropColour"}},
    {"NoFillNoColour", "<chartformat><backdrop>0</backdrop><backdropcolor>255</backdropcolor><type>pie</type></chartformat>",
     true, {"SetBackdropFill 0"}, {"SetBackdropColour", "SetBackdropGradient"}},
    {"HalfRoundsToEven", "<chartformat><titlelocation>2.5</titlelocation><legendlocation>3.5</legendlocation><type>pie</type></chartformat>",
     true, {"SetTitleLocation 2", "SetLegendLocation 4"}, {}},
};

class Fallbacks : public ::testing::TestWithParam<FallbackCase>
{
};

TEST_P(Fallbacks, ApplyWhenASettingIsMissingOrOdd)
{
    const FallbackCase& c = GetParam();
    RecordingChart chart;
    auto item = std::make_shared<ChartDefItem>();
    // The collection is created by hand because this test bypasses ParseChartFormatXML, which
    // definition() uses.
    item->FormatSettings = std::make_shared<FormatCollection>();
    // The settings as given, without the upgrade rules that would add missing ones.
    platform::xml::XmlNode root = WorkbookHelper::GetXMLElement(c.format, QString());
    // Each setting is stored as a pair of name and text under the name as its key, the same shape
    // the extra backdrop check below uses.
    for (platform::xml::XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling())
        item->FormatSettings->add(QStringList{child.nodeName(), child.text()}, child.nodeName());
    item->ChartType = 13;
    ChartRendering::ApplyChartDefinition(*item, chart, c.showTitle, context());
    for (const QString& call : c.present)
        EXPECT_TRUE(chart.calls.contains(call)) << call.toStdString();
    for (const QString& prefix : c.absent)
        EXPECT_TRUE(chart.callsOf(prefix).isEmpty()) << prefix.toStdString();
    // One further check rides on this case: a colour without a backdrop setting must cause no
    // backdrop call at all, whereas a backdrop of 0 still sends the fill. The name is turned into
    // a QString because comparing the char pointers would compare addresses, not text.
    if (QString::fromLatin1(c.name) == u"NoFillNoColour") {
        auto missing = std::make_shared<ChartDefItem>();
        missing->FormatSettings = std::make_shared<FormatCollection>();
        missing->FormatSettings->add(QStringList{"backdropcolor", "255"}, QStringLiteral("backdropcolor"));
        RecordingChart other;
        ChartRendering::ApplyChartDefinition(*missing, other, true, context());
        EXPECT_TRUE(other.callsOf(QStringLiteral("SetBackdrop")).isEmpty()) << "no backdrop setting, no colour";
    }
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Settings, Fallbacks, ::testing::ValuesIn(kFallbacks), testsupport::CaseName{});

// A chart whose range name, worksheet or type brings special treatment. The gap is the fifth
// argument expected in SetPlotLayout, kept as text to match the log; automatic is the value scale
// the chart reports before any rescaling.
struct ChartRenderingSpecialCase
{
    const char* name;
    QString range;
    QString sheet;
    QString type;
    platform::chart::ValueScale automatic;
    QString gap;
    bool breakEven;
    bool rescaled;
};

// Break-even is found anywhere in the range name and in any case. The milestones row has the
// break-even extras but a gap of 0.5 instead of 2.5, so its own gap must win over the break-even
// one. The benchmarks row is recognised by its worksheet, as its range name says nothing. Of the
// competitive growth rows only the bubble chart with a scale of 0 to 12 is rescaled; 0 to 20, 10
// to 11 and the bar chart keep theirs.
const ChartRenderingSpecialCase kChartRenderingSpecials[] = {
    {"BreakEvenAnyCase", "Sales_BreakEven_Chart", "Sales", "line", {}, "2.5", true, false},
    {"BreakEvenValues", "chart_breakeven_values", "Break-even", "line", {}, "2.5", true, false},
    {"MilestonesAfterBreakEven", "breakeven_milestones", "Plan", "gantt", {}, "0.5", true, false},
    {"BenchmarksWorksheet", "chart_x", "My Benchmarks", "clusteredbar", {}, "2", false, false},
    {"CompetitiveGrowthSmallScale", "competitive_growth", "Market", "bubble", {true, 0, 12, 6}, "1.5", false, true},
    {"CompetitiveGrowthLargeScale", "competitive_growth", "Market", "bubble", {true, 0, 20, 4}, "1.5", false, false},
    {"CompetitiveGrowthNarrowScale", "competitive_growth", "Market", "bubble", {true, 10, 11, 2}, "1.5", false, false},
    {"CompetitiveGrowthAsBars", "competitive_growth", "Market", "clusteredbar", {true, 0, 12, 6}, "1.5", false, false},
};

class SpecialCharts : public ::testing::TestWithParam<ChartRenderingSpecialCase>
{
};

TEST_P(SpecialCharts, AreKnownByTheirNames)
{
    const ChartRenderingSpecialCase& c = GetParam();
    RecordingChart chart;
    // Set before the definition is applied, because the decision to rescale depends on the scale
    // the chart reports.
    chart.automaticScale = c.automatic;
    // The definition's own footnote is switched off, so a break-even footnote in the log can only
    // come from the special case. The format 0.0 is there to be seen again after a rescale.
    const auto item = definition(QStringLiteral("<chartformat><footnote>x</footnote><footnotevisible>false</footnotevisible><type>") + c.type +
                                     QStringLiteral("</type><yformat>0.0</yformat></chartformat>"),
                                 c.range,
                                 c.sheet);
    ChartRendering::ApplyChartDefinition(*item, chart, true, context());
    // The layout has to be the last call, after any rescaling.
    EXPECT_TRUE(chart.calls.last().startsWith(u"SetPlotLayout 45 25 1 0.75 " + c.gap + u" 6 6")) << chart.calls.last().toStdString();
    // Comparing with the flag checks both directions: break-even charts get the footnote, axis
    // title and crossing, and the others must not.
    EXPECT_EQ(chart.calls.contains(QStringLiteral("SetFootnoteText Break-even point = where line intersects with 0")),
              c.breakEven);
    EXPECT_EQ(chart.calls.contains(QStringLiteral("SetAxisTitle 0 Monthly break-even point 9")), c.breakEven);
    EXPECT_EQ(chart.calls.contains(QStringLiteral("SetAxisCrossing 0 F 2 2 T")), c.breakEven);
    const QStringList rescale{"SetRepaint T", "SetValueScale 1 F -5 15 4", "SetAxisLabelFormat 1 0.0"};
    // indexOf gives -1 when the call is absent, so the neighbours are looked at only when a
    // rescale is expected. They must be the repaint just before and the label format just after,
    // since the format has to be set again once the scale changes.
    const qsizetype at = chart.calls.indexOf(QStringLiteral("SetValueScale 1 F -5 15 4"));
    EXPECT_EQ(at >= 0, c.rescaled);
    if (c.rescaled) {
        EXPECT_EQ(chart.calls.mid(at - 1, 3), rescale) << "the label format is kept over the new scale";
    }
}

INSTANTIATE_TEST_SUITE_P(Names, SpecialCharts, ::testing::ValuesIn(kChartRenderingSpecials), testsupport::CaseName{});

// The value format holds two dollar signs, one for positive and one for negative amounts, and both
// must change. The replacement ends in a dollar sign itself, so the text must be replaced in a
// single pass; going over the result again would insert the symbol repeatedly.
TEST(ChartRendering, CurrencyFormatSymbolReplacesEveryDollarOfTheValueFormat)
{
    RecordingChart chart;
    RenderContext c = context();
    c.currencyFormatSymbol = QStringLiteral("\\N\\Z$");
    ChartRendering::ApplyChartDefinition(*definition(kFullFormat), chart, true, c);
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetAxisLabelFormat 1 \\N\\Z$#,##0_);[Red](\\N\\Z$#,##0)")));
}

// A chart type code with the codes it must turn into when 3-D is switched on and off.
struct ChartRenderingTypeCase
{
    int code;
    int threeD;
    int twoD;
};

// Found by gtest through the type's namespace, so a failing case is shown by its code and not as
// raw bytes.
void PrintTo(const ChartRenderingTypeCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.code);
}

class TypesFor3D : public ::testing::TestWithParam<ChartRenderingTypeCase>
{
};

// Tries both directions from the same code, which also shows that a type already in the wanted
// form stays as it is or takes its listed twin.
TEST_P(TypesFor3D, BecomeTheirTwins)
{
    const ChartRenderingTypeCase& c = GetParam();
    for (bool threeD : {true, false}) {
        // AdjustTypeFor3D changes the item in place, so each direction starts from a fresh one.
        ChartDefItem item;
        item.ChartType = qint16(c.code);
        ChartRendering::AdjustTypeFor3D(item, threeD);
        EXPECT_EQ(item.ChartType, threeD ? c.threeD : c.twoD) << c.code << (threeD ? " in 3-D" : " in 2-D");
    }
}

// Up to 11 the even code is the 3-D form and the odd one above it the 2-D form; for 13 and 14 it
// is the other way round, and 16 pairs with 26. Code 12 does not survive a round trip: it becomes
// 1 in 2-D, and 1 becomes 0 in 3-D. Codes 18, 19 and 21 never change, and 22 becomes 21 either
// way. The code makes the test's name, so it may appear only once.
INSTANTIATE_TEST_SUITE_P(Codes,
                         TypesFor3D,
                         ::testing::Values(ChartRenderingTypeCase{0, 0, 1},
                                           ChartRenderingTypeCase{1, 0, 1},
                                           ChartRenderingTypeCase{2, 2, 3},
                                           ChartRenderingTypeCase{3, 2, 3},
                                           ChartRenderingTypeCase{4, 4, 5},
                                           ChartRenderingTypeCase{5, 4, 5},
                                           ChartRenderingTypeCase{6, 6, 7},
                                           ChartRenderingTypeCase{7, 6, 7},
                                           ChartRenderingTypeCase{8, 8, 9},
                                           ChartRenderingTypeCase{9, 8, 9},
                                           ChartRenderingTypeCase{10, 10, 11},
                                           ChartRenderingTypeCase{11, 10, 11},
                                           ChartRenderingTypeCase{12, 12, 1},
                                           ChartRenderingTypeCase{13, 13, 14},
                                           ChartRenderingTypeCase{14, 13, 14},
                                           ChartRenderingTypeCase{16, 26, 16},
                                           ChartRenderingTypeCase{26, 26, 16},
                                           ChartRenderingTypeCase{18, 18, 18},
                                           ChartRenderingTypeCase{19, 19, 19},
                                           ChartRenderingTypeCase{21, 21, 21},
                                           ChartRenderingTypeCase{22, 21, 21}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// Red is the lowest byte, so hex 336699 gives red 99, green 66 and blue 33. With the top bit set,
// the number is no colour but an index into the system colours: 80000005 asks for number 5. The
// cast is needed because that value does not fit a positive qint32.
TEST(ChartRendering, SplitColourIgnoresThePaletteByteAndReadsSystemColours)
{
    EXPECT_EQ(ChartRendering::SplitColour(33554687), QColor(255, 0, 0));
    EXPECT_EQ(ChartRendering::SplitColour(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(ChartRendering::SplitColour(qint32(0x80000005)), platform::chart::systemColour(5));
}

// The first row is data already: A with 10 becomes row 1 and is not taken for headings. The three
// pairs give a grid of three rows and one column, whose heading is blank.
TEST(ChartRendering, APieRangeHasNoHeaderRow)
{
    RecordingChart chart;
    const auto item = definition(QStringLiteral("<chartformat><type>pie</type></chartformat>"));
    RenderContext c = context();
    c.rangeValues = [](const QString&) { return table({{"A", 10.0}, {"B", 20.0}, {"C", 30.0}}); };
    ChartRendering::FillChartData(*item, chart, c);
    EXPECT_EQ(chart.calls,
              (QStringList{"SetColumnLabelCount 0", "SetGridSize 1 1 3 1", "SetColumnLabel 1 1 ", "SetRowLabel 1 1 A",
                           "SetDataValue 1 1 10", "SetRowLabel 2 1 B", "SetDataValue 2 1 20", "SetRowLabel 3 1 C",
                           "SetDataValue 3 1 30", "SetColumnLabelCount 1"}));
}

// A competitor's name and three values become three neighbouring columns of a single data row,
// with the name over the first and blanks over the other two. The second competitor therefore
// starts at column 4, and two competitors make the grid one row by six columns.
TEST(ChartRendering, ABubbleRangeGivesThreeColumnsPerCompetitor)
{
    RecordingChart chart;
    const auto item = definition(QStringLiteral("<chartformat><type>bubble</type></chartformat>"));
    RenderContext c = context();
    c.rangeValues = [](const QString&) { return table({{"Us", 4.0, 8.0, 30.0}, {"Them", 7.0, 5.0, 55.0}}); };
    ChartRendering::FillChartData(*item, chart, c);
    EXPECT_EQ(chart.callsOf(QStringLiteral("SetColumnLabel")),
              (QStringList{"SetColumnLabel 1 1 Us", "SetColumnLabel 2 1 ", "SetColumnLabel 3 1 ",
                           "SetColumnLabel 4 1 Them", "SetColumnLabel 5 1 ", "SetColumnLabel 6 1 "}));
    EXPECT_EQ(chart.callsOf(QStringLiteral("SetDataValue")),
              (QStringList{"SetDataValue 1 1 4", "SetDataValue 1 2 8", "SetDataValue 1 3 30", "SetDataValue 1 4 7",
                           "SetDataValue 1 5 5", "SetDataValue 1 6 55"}));
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetGridSize 1 2 1 6")));
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetRowLabel 1 1 Competitor")));
}

// The only row is taken as headings and its corner cell is dropped, leaving a grid of no rows and
// two columns. The null definition shows that FillTableData works without one.
TEST(ChartRendering, ATableRangeOfOneRowHasLabelsOnly)
{
    RecordingChart chart;
    ChartRendering::FillTableData(nullptr, chart, table({{"", "Jan", "Feb"}}), context());
    EXPECT_EQ(chart.calls,
              (QStringList{"SetGridSize 1 1 0 2", "SetColumnLabel 1 1 Jan", "SetColumnLabel 2 1 Feb",
                           "SetColumnLabelCount 1"}));
}

// The dollar sign is removed even when the context's symbol is R, and the pound sign when the
// context sets no symbol.
TEST(ChartRendering, CurrencySignsAreCleanedFromValueTexts)
{
    RecordingChart chart;
    RenderContext c = context();
    c.currencySymbol = QStringLiteral("R");
    ChartRendering::FillTableData(nullptr, chart, table({{"", "a", "b"}, {"x", "R1200", "$5"}}), c);
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetDataValue 1 1 1200")));
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetDataValue 1 2 5")));
    RecordingChart dollars;
    // The pound sign is built from its character code, which keeps the source independent of the
    // file's encoding.
    const QVariant pounds = QString(QString(QChar(0xA3)) + QStringLiteral("7"));
    ChartRendering::FillTableData(nullptr, dollars, table({{"", "a"}, {"x", pounds}}), context());
    EXPECT_TRUE(dollars.calls.contains(QStringLiteral("SetDataValue 1 1 7")));
}

// Grouping commas, a trailing space and the dollar sign are dropped, and brackets mean a negative
// amount, so ($1,820) is read as -1820.
TEST(ChartRendering, FormattedAmountsAreReadAsNumbers)
{
    RecordingChart chart;
    ChartRendering::FillTableData(nullptr, chart, table({{"", "Year 1"}, {"Sales", "$149,040 "}, {"Net", "($1,820)"}}), context());
    EXPECT_EQ(chart.callsOf(QStringLiteral("SetDataValue")),
              (QStringList{"SetDataValue 1 1 149040", "SetDataValue 2 1 -1820"}));
}

// Filling stops at the first unreadable cell without undoing anything: row 2 keeps its label and
// the values 4 and 5, row 3 is never reached, and neither is the column label count that closes a
// complete fill.
TEST(ChartRendering, ACellThatIsNoNumberEndsTheTableFill)
{
    RecordingChart chart;
    const auto item = definition(QStringLiteral("<chartformat><type>clusteredbar</type></chartformat>"));
    RenderContext c = context();
    c.rangeValues = [](const QString&) {
        return table({{"", "a", "b", "c"}, {"r1", 1.0, 2.0, 3.0}, {"r2", 4.0, 5.0, "n/a"}, {"r3", 7.0, 8.0, 9.0}});
    };
    ChartRendering::FillChartData(*item, chart, c);
    EXPECT_EQ(chart.callsOf(QStringLiteral("SetDataValue")),
              (QStringList{"SetDataValue 1 1 1", "SetDataValue 1 2 2", "SetDataValue 1 3 3", "SetDataValue 2 1 4",
                           "SetDataValue 2 2 5"}));
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetRowLabel 2 1 r2")));
    EXPECT_FALSE(chart.calls.contains(QStringLiteral("SetRowLabel 3 1 r3")));
    EXPECT_TRUE(chart.callsOf(QStringLiteral("SetColumnLabelCount")).isEmpty());
}

// The range name decides this: the number 12500 in the first column becomes a label with the
// currency symbol, grouped thousands and no decimals.
TEST(ChartRendering, BreakEvenValuesLabelRowsAsCurrency)
{
    RecordingChart chart;
    const auto item = definition(QStringLiteral("<chartformat><type>line</type></chartformat>"),
                                 QStringLiteral("chart_breakeven_values"));
    RenderContext c = context();
    c.currencySymbol = QStringLiteral("R");
    c.rangeValues = [](const QString&) { return table({{QVariant("Monthly sales"), QVariant("Profit")}, {QVariant(12500.0), QVariant(-800.0)}}); };
    ChartRendering::FillChartData(*item, chart, c);
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetRowLabel 1 1 R12,500")));
}

// The exception from rangeValues must not escape FillChartData. The chart instead loses its legend
// and all four axes, gets a grid of 12 rows by 6 columns, and carries the message as its footnote.
TEST(ChartRendering, AnUnknownRangeShowsTheRangeErrorOnAnEmptyGrid)
{
    RecordingChart chart;
    const auto item = definition(QStringLiteral("<chartformat><type>gantt</type></chartformat>"));
    RenderContext c = context();
    c.rangeValues = [](const QString&) -> QVariant { throw std::runtime_error("no such name"); };
    ChartRendering::FillChartData(*item, chart, c);
    EXPECT_EQ(chart.calls,
              (QStringList{"ResetLabels", "SetShowLegend F", "HideAxis 0", "HideAxis 1", "HideAxis 2", "HideAxis 3",
                           "SetGridSize 1 1 12 6", "SetFootnoteText Chart data range not defined",
                           "SetFootnoteLocation 6"}));
}

// Date texts are read month first and become day serial numbers: 1/1/2024 is 45292, and 1/21/2024,
// twenty days later, is 45312.
TEST(ChartRendering, GanttDatesAreReadAsDatesAndTheAxesAdjusted)
{
    RecordingChart chart;
    const auto item = definition(QStringLiteral("<chartformat><type>gantt</type><yformat>m/d/yyyy</yformat></chartformat>"));
    RenderContext c = context();
    c.rangeValues = [](const QString&) { return table({{"Milestone", "Start", "End"}, {"Plan", "1/1/2024", "1/21/2024"}}); };
    ChartRendering::FillChartData(*item, chart, c);
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetDataValue 1 1 45292")));
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("SetDataValue 1 2 45312")));
    // Finds the last call that is exactly "Layout", not one that merely contains the word. Without
    // the assertion a missing call would give -1, and mid(0) would then compare the whole log. The
    // axis adjustments must be all that follows the layout.
    const qsizetype layout = chart.calls.lastIndexOf(QStringLiteral("Layout"));
    ASSERT_GE(layout, 0);
    EXPECT_EQ(chart.calls.mid(layout + 1),
              (QStringList{"SetDateScale 1 F 0", "SetAxisLabelFormat 1 ", "SetAxisCrossing 0 F 1 1 F"}));
}

TEST(ChartRendering, BlackAndWhiteGivesEachSeriesItsPattern)
{
    RecordingChart chart;
    // The recorder holds no data in this test, so the counts that the patterns loop over are set
    // by hand.
    chart.seriesCount = 3;
    chart.pointCount = 1;
    ChartRendering::TurnBlackAndWhite(chart);
    // The pattern number is the series number plus 4, giving 5, 6 and 7, each with the colours
    // white and black. The legend is off while the patterns change and comes back before the one
    // refresh.
    EXPECT_EQ(chart.calls,
              (QStringList{"SetShowLegend F", "SetPointPattern 1 1 255,255,255 0,0,0 5",
                           "SetPointPattern 2 1 255,255,255 0,0,0 6", "SetPointPattern 3 1 255,255,255 0,0,0 7",
                           "SetShowLegend T", "Refresh"}));
}

} // namespace
