/*
 * Checks how chart definitions are parsed, written as text and stored in a workbook. One group of
 * tests drives a ChartDefItem alone: format text goes into ParseChartFormatXML, and the outcome is
 * read from FormatSettings, ChartType and setting(). The other group goes through the
 * chartDefinitions() collection of a fixture, so the rows of the Chart Definitions sheet and the
 * refresh calls recorded by the fixture's master are checked as well.
 */
#include "WXN8_Workbook/definitions/ChartDefinitions.h"

#include "WorkbookTestSupport.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using namespace workbooktest;

namespace {

// Flattens the settings to name=value strings in stored order, so one list comparison checks
// names, values and order together. FormatSettings is dereferenced without a test, so call this
// only after a parse that leaves settings; a malformed text leaves none. A missing element of an
// entry reads as an empty string.
QStringList entries(const ChartDefItem& item)
{
    QStringList out;
    for (const QStringList& entry : *item.FormatSettings)
        out << entry.value(0) + u'=' + entry.value(1);
    return out;
}

TEST(ChartDefItem, EmptyFormatGivesTheBlankFormat)
{
    ChartDefItem item;
    item.ParseChartFormatXML(QString());
    EXPECT_EQ(item.ChartType, 12);
    // Order counts here: framewidth stands before framecolor, while the older format brought up to
    // date has them the other way round.
    EXPECT_EQ(entries(item),
              (QStringList{"titlevisible=true",
                           "titlelocation=4",
                           "legendvisible=true",
                           "legendlocation=4",
                           "type=clusteredbar",
                           "dimensions=3",
                           "style=2",
                           "yformat=$#,##0_);[Red]($#,##0)",
                           "typerows=true",
                           "footnote=Your footnote here",
                           "footnotevisible=false",
                           "footnotelocation=4",
                           "backdrop=0",
                           "backdropcolor=50331647",
                           "frame=0",
                           "framewidth=1",
                           "framecolor=33554432",
                           "seriesformats=<seriesformats/>"}));
}

// The given legend element turns into legendvisible, and pie is kept. What is filled in differs
// from the blank format: titlelocation is 1 instead of 4, footnotelocation is 6 instead of 4, the
// footnote has another wording, and no dimensions, style, yformat or typerows entries are added.
TEST(ChartDefItem, OlderFormatIsBroughtUpToDate)
{
    ChartDefItem item;
    item.ParseChartFormatXML(QStringLiteral("<chartformat><legend>true</legend><type>pie</type></chartformat>"));
    EXPECT_EQ(item.ChartType, 13);
    EXPECT_EQ(entries(item),
              (QStringList{"titlevisible=true",
                           "titlelocation=1",
                           "legendvisible=true",
                           "legendlocation=4",
                           "type=pie",
                           "footnote=Your footnote goes here",
                           "footnotevisible=false",
                           "footnotelocation=6",
                           "backdrop=0",
                           "backdropcolor=50331647",
                           "frame=0",
                           "framecolor=33554432",
                           "framewidth=1",
                           "seriesformats=<seriesformats/>"}));
}

struct TypeCase
{
    const char* name;
    QString type;
    QString dimensions;
    int code;
};

class ChartTypeWords : public testing::TestWithParam<TypeCase>
{
};

TEST_P(ChartTypeWords, GiveTheControlsCode)
{
    const TypeCase& c = GetParam();
    ChartDefItem item;
    // The case's words are put into the XML unescaped, so a new case must not hold markup
    // characters.
    item.ParseChartFormatXML(u"<chartformat><type>" + c.type + u"</type><dimensions>" + c.dimensions +
                             u"</dimensions></chartformat>");
    EXPECT_EQ(item.ChartType, c.code);
}

// For line the dimensions decide the code: 3 gives 2, and 2 gives 3. The word's case does not
// matter, as RADAR gets the same 18 that radar gets in the round trip test. The word area ends at
// 12, the code the blank clusteredbar format also has.
const TypeCase kTypeCases[] = {
    {"Gantt", QStringLiteral("Gantt"), QStringLiteral("2"), 21},
    {"Pie", QStringLiteral("pie"), QStringLiteral("3"), 13},
    {"Line3D", QStringLiteral("line"), QStringLiteral("3"), 2},
    {"Line2D", QStringLiteral("line"), QStringLiteral("2"), 3},
    {"Bubble", QStringLiteral("bubble"), QStringLiteral("2"), 19},
    {"Radar", QStringLiteral("RADAR"), QStringLiteral("2"), 18},
    {"Other", QStringLiteral("area"), QStringLiteral("2"), 12},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, ChartTypeWords, testing::ValuesIn(kTypeCases), testsupport::CaseName{});

TEST(ChartDefItem, SeriesFormatsEntryIsWrittenInSectionThenUnchanged)
{
    ChartDefItem item;
    item.ParseChartFormatXML(QString());
    const QString first = item.SerializeChartFormat(0, 0);
    // The setting is itself XML, so it is written inside a CDATA section and not as child
    // elements.
    EXPECT_TRUE(first.contains(QStringLiteral("\t<seriesformats><![CDATA[<seriesformats/>]]></seriesformats>\r\n")));
    ChartDefItem back;
    back.ParseChartFormatXML(first);
    // The value read back keeps its own element tags, so it is not the bare text of a series list.
    // Writing it again must not wrap it a second time, which the comparison with the first text
    // proves.
    EXPECT_TRUE(back.setting(QStringLiteral("seriesformats")).startsWith(QStringLiteral("<seriesformats>")));
    EXPECT_EQ(back.SerializeChartFormat(0, 0), first);
}

TEST(ChartDefItem, MalformedFormatLeavesNoSettingsAndSkipsTheBuilderText)
{
    ChartDefItem item;
    // The format text at index 5 breaks off after an open tag, while the builder text at index 6
    // is well formed and names group g. GroupID staying empty therefore shows that reading ends at
    // the failed format.
    item.setDefinitionArray({QStringLiteral("T"),
                             QStringLiteral("S"),
                             QStringLiteral("C1AA"),
                             QString(),
                             QStringLiteral("r"),
                             QStringLiteral("<chartformat><type>"),
                             QStringLiteral("<builderDef><groupID>g</groupID></builderDef>")});
    EXPECT_FALSE(item.FormatSettings);
    // A malformed text gives 0, whereas an empty one gives the blank format and 12.
    EXPECT_EQ(item.ChartType, 0);
    EXPECT_TRUE(item.GroupID.isEmpty());
    EXPECT_EQ(item.PAVNumber, 1);
}

TEST(ChartDefItem, DeserializeOfATableDefinitionReadsNothing)
{
    ChartDefItem item;
    // The text has both an id and a title, so the empty results come from the element's name and
    // not from missing values.
    item.Deserialize(QStringLiteral("<tableDefItem id=\"x\"><title>t</title></tableDefItem>"));
    EXPECT_TRUE(item.ID().isEmpty());
    EXPECT_TRUE(item.Title().isEmpty());
}

TEST(ChartDefItem, ElementRoundTripsWithEscapedValues)
{
    ChartDefItem item;
    // A quote can end an attribute value, "]]>" ends a CDATA section and "&" starts an entity, so
    // writing these values without care would break or change the text.
    item.setID(QStringLiteral("C\"1"));
    item.setTitle(QStringLiteral("Sales ]]> & more"));
    item.RangeName = QStringLiteral("chart_x");
    item.GroupID = QStringLiteral("G1");
    item.PAVNumber = 3;
    item.ParseChartFormatXML(QStringLiteral("<chartformat><type>radar</type></chartformat>"));
    ChartDefItem back;
    back.Deserialize(item.Serialize());
    EXPECT_EQ(back.ID(), item.ID());
    EXPECT_EQ(back.Title(), item.Title());
    EXPECT_EQ(back.RangeName, item.RangeName);
    EXPECT_EQ(back.GroupID, QStringLiteral("G1"));
    EXPECT_EQ(back.PAVNumber, 3);
    EXPECT_EQ(back.ChartType, 18);
}

TEST(ChartDefinitions, SeedWorkbookChartsKeepTheirFormats)
{
    auto f = sampleFixture();
    auto charts = f->builder.chartDefinitions();
    ASSERT_TRUE(charts);
    ASSERT_EQ(charts->Count(), 7);
    charts->setUseLoadFormulas(false);
    auto sales = charts->Item(QStringLiteral("30000000000000000000000000000400"));
    // This wording is the blank format's default; the one expected for the profit chart below is
    // the default filled in for an older format.
    EXPECT_EQ(sales->setting(QStringLiteral("footnote")), QStringLiteral("Your footnote here"));
    EXPECT_EQ(sales->ChartType, 12);
    EXPECT_FALSE(sales->PAVObject);
    auto profit = charts->Item(QStringLiteral("30000000000000000000000000000500"));
    EXPECT_EQ(profit->setting(QStringLiteral("legendvisible")), QStringLiteral("false"));
    EXPECT_EQ(profit->setting(QStringLiteral("footnote")), QStringLiteral("Your footnote goes here"));
    EXPECT_EQ(profit->ChartType, 3);
    auto breakEven = charts->ItemByPropertyValue(QStringLiteral("RangeName"), QStringLiteral("chart_breakeven_values"));
    ASSERT_TRUE(breakEven);
    EXPECT_EQ(breakEven->ChartType, 3);
    EXPECT_EQ(breakEven->Worksheet, QStringLiteral("Break-even"));
    EXPECT_EQ(charts->Item(QStringLiteral("30000000000000000000000000000700"))->ChartType, 21);
    EXPECT_EQ(charts->Item(QStringLiteral("30000000000000000000000000000200"))->ChartType, 13);
}

struct ChartPavCase
{
    const char* name;
    QStringList ids;
    bool pav;
    int pavNumber;
};

class ChartFamily : public testing::TestWithParam<ChartPavCase>
{
};

// Adds the ids in order and checks the first one; further ids are there only as related charts
// that may change its result.
TEST_P(ChartFamily, FollowsTheIdsSecondCharacter)
{
    const ChartPavCase& c = GetParam();
    Fixture f;
    auto charts = f.builder.chartDefinitions();
    for (const QString& id : c.ids)
        charts->Add(id, u"Chart " + id, QString());
    // Read back rows written without a builder text.
    const int sheet = f.book().sheetIndex(QStringLiteral("Chart Definitions"));
    // The charts fill consecutive rows from row 2, so two ids clear rows 2 and 3. Column 7 holds
    // the builder text, and it must be emptied before Item() reads the row, or the stored text
    // could supply the values that should follow from the id.
    for (int row = 2; row < 2 + int(c.ids.size()); ++row)
        f.book().setValue(sheet, row, 7, platform::sheet::Value());
    auto item = charts->Item(c.ids.first());
    EXPECT_EQ(item->PAVObject, c.pav);
    EXPECT_EQ(item->PAVNumber, c.pavNumber);
}

// The second character gives the number: 0 gives 1, 1 gives 2 and 4 gives 100, while a
// one-character id gives 1. The flag of a 0 id also depends on its relatives: 30AB alone is false,
// but it turns true once 34AB or 32AB, the same id with another second character, is present.
const ChartPavCase kChartPavCases[] = {
    {"PlannedAlone", {QStringLiteral("30AB")}, false, 1},
    {"PlannedWithSecondYear", {QStringLiteral("30AB"), QStringLiteral("34AB")}, true, 1},
    {"PlannedWithVariance", {QStringLiteral("30AB"), QStringLiteral("32AB")}, true, 1},
    {"Actual", {QStringLiteral("31AB")}, true, 2},
    {"SecondYear", {QStringLiteral("34AB")}, true, 100},
    {"ShortKey", {QStringLiteral("3")}, true, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChartFamily, testing::ValuesIn(kChartPavCases), testsupport::CaseName{});

TEST(ChartDefinitions, AddedChartReadsBackWithTheBlankFormat)
{
    auto f = sampleFixture();
    auto charts = f->builder.chartDefinitions();
    // Empties the log so that the comparison below sees only what Add causes.
    f->master.calls.clear();
    auto added = charts->Add(QStringLiteral("C9"), QStringLiteral("Cash"), QStringLiteral("table_cash"));
    ASSERT_TRUE(added);
    EXPECT_EQ(f->master.calls,
              (QStringList{QStringLiteral("RefreshChartDefinition C9"), QStringLiteral("RefreshChartTitles")}));
    // Reading from a saved and reopened book proves that the values come from the file and not
    // from objects the first collection still holds.
    Fixture again(saveAndReopen(f->book()));
    auto back = again.builder.chartDefinitions()->Item(QStringLiteral("C9"));
    ASSERT_TRUE(back);
    // Add was given no worksheet; it is found through the range name table_cash. An unknown range
    // name, as at the end of this test, leaves it empty but still yields an item.
    EXPECT_EQ(back->Worksheet, QStringLiteral("Cash Flow"));
    EXPECT_EQ(back->ChartType, 12);
    EXPECT_EQ(back->setting(QStringLiteral("titlelocation")), QStringLiteral("4"));
    EXPECT_EQ(back->setting(QStringLiteral("seriesformats")), QStringLiteral("<seriesformats/>"));
    EXPECT_TRUE(charts->Add(QStringLiteral("C10"), QStringLiteral("Nowhere"), QStringLiteral("no_such_range"))
                    ->Worksheet.isEmpty());
}

TEST(ChartDefinitions, SaveWithoutARowStillRefreshes)
{
    Fixture f;
    auto charts = f.builder.chartDefinitions();
    auto item = std::make_shared<ChartDefItem>();
    item->setID(QStringLiteral("nowhere"));
    // No row has this id, so nothing is stored and the count stays 0. The definition refresh is
    // sent all the same, but without the title refresh that follows an Add.
    charts->Save(item);
    EXPECT_EQ(charts->Count(), 0);
    EXPECT_EQ(f.master.calls, QStringList{QStringLiteral("RefreshChartDefinition nowhere")});
}

TEST(ChartDefinitions, RemoveAllDataLeavesNone)
{
    auto f = sampleFixture();
    auto charts = f->builder.chartDefinitions();
    charts->RemoveAllData();
    EXPECT_EQ(charts->Count(), 0);
    // An empty collection is written as an opening and a closing tag on separate lines, not as one
    // self-closing element.
    EXPECT_EQ(charts->Serialize(0, 0), QStringLiteral("<chartDefinitions>\r\n</chartDefinitions>"));
}

} // namespace
