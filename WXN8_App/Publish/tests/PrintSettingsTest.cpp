// The plan's print settings as a job's page set-up: the defaults a first print writes into the plan, the header
// and footer fields, fonts and margins.
#include "PublishTestSupport.h"

#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "platform/com/FakeClock.h"
#include "platform/print/PrintFont.h"

#include "testsupport/CaseNames.h"

using namespace publishtest;
using namespace Qt::StringLiterals;
using WXN8_App::Publish::PublishWrapper;
using WXN8_PlanData::PreferencesEnum;

namespace {

// One setting as it should read back from the plan after a first print. The group is part of the
// address: printSetting() is asked for key and group together.
struct DefaultCase
{
    const char* name;
    PreferencesEnum group;
    QString key;
    QString stored;
};
using testsupport::PrintTo;

const DefaultCase kDefaults[] = {
    {"TopicHeadings",
     WXN8_PlanData::prefPrinting,
     u"fonttopicheadings"_s,
     uR"(<fontformat name="Arial" ptsize="12" bold="True"/>)"_s},
    {"TopicSubheadings",
     WXN8_PlanData::prefPrinting,
     u"fonttopicsubheadings"_s,
     uR"(<fontformat name="Arial" ptsize="12" bold="True"/>)"_s},
    {"HeaderFont",
     WXN8_PlanData::prefPrinting,
     u"planheaderfont"_s,
     uR"(<fontformat name="Arial" ptsize="14" bold="False"/>)"_s},
    {"FooterFont",
     WXN8_PlanData::prefPrinting,
     u"planfooterfont"_s,
     uR"(<fontformat name="Arial" ptsize="10" bold="False"/>)"_s},
    {"Indent", WXN8_PlanData::prefPrinting, u"marginindent"_s, u"0.5"_s},
    {"Top", WXN8_PlanData::prefPrinting, u"margintop"_s, u"1.0"_s},
    {"Left", WXN8_PlanData::prefPrinting, u"marginleft"_s, u"1.0"_s},
    {"Right", WXN8_PlanData::prefPrinting, u"marginright"_s, u"0.5"_s},
    {"Bottom", WXN8_PlanData::prefPrinting, u"marginbottom"_s, u"0.5"_s},
    {"BorderTop", WXN8_PlanData::prefPrinting, u"bordertop"_s, u"True"_s},
    {"BorderBottom", WXN8_PlanData::prefPrinting, u"borderbottom"_s, u"True"_s},
    {"HeaderDefault", WXN8_PlanData::prefPrinting, u"planheaderdefault"_s, u"True"_s},
    {"FooterDefault", WXN8_PlanData::prefPrinting, u"planfooterdefault"_s, u"True"_s},
    {"TableFont",
     WXN8_PlanData::prefPrinting,
     u"fonttables"_s,
     uR"(<fontformat name="Arial" ptsize="8" bold="False"/>)"_s},
    {"ChartsBlackAndWhite", WXN8_PlanData::prefPrinting, u"chartsbw"_s, u"False"_s},
    {"TopicFont",
     WXN8_PlanData::prefTopics,
     u"defaultfont"_s,
     uR"(<fontformat name="Times New Roman" ptsize="10" bold="False"/>)"_s},
    {"OrgChartFont",
     WXN8_PlanData::prefOrgCharts,
     u"defaultFontOrgchart"_s,
     uR"(<fontformat name="Times New Roman" ptsize="10" bold="True"/>)"_s},
    {"PyramidFont",
     WXN8_PlanData::prefStrategyPyramids,
     u"defaultFontPyramid"_s,
     uR"(<fontformat name="Times New Roman" ptsize="10" bold="True"/>)"_s},
    {"ChartTitleFont",
     WXN8_PlanData::prefCharts,
     u"fontcharttitle"_s,
     uR"(<fontformat name="Arial" ptsize="12" bold="False"/>)"_s},
    // Written only when the default switch is off.
    {"NoHeaderString", WXN8_PlanData::prefPrinting, u"planheaderstring"_s, u"<none>"_s},
    {"NoFooterString", WXN8_PlanData::prefPrinting, u"planfooterstring"_s, u"<none>"_s},
};

// One plan without print settings, printed once.
class FirstPrint : public testing::TestWithParam<DefaultCase>
{
protected:
    // The rows share one job because they only read the plan after a single ApplyPrintSettings()
    // call. A row that changed a setting would make the others depend on the order they run in.
    static void SetUpTestSuite()
    {
        job = std::make_unique<RecordedJob>();
        ASSERT_TRUE(job->plan.opened);
        job->job.ApplyPrintSettings();
    }
    // Releases the job and its plan when the suite ends, instead of leaving them to the
    // destruction of static objects at exit.
    static void TearDownTestSuite() { job.reset(); }
    // Static because GoogleTest builds a new fixture object for each row.
    static inline std::unique_ptr<RecordedJob> job;
};

TEST_P(FirstPrint, WritesTheDefaultIntoThePlan)
{
    const DefaultCase& c = GetParam();
    EXPECT_EQ(com::CStr(job->plan.printSetting(c.key, c.group)), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Settings, FirstPrint, testing::ValuesIn(kDefaults), testsupport::CaseName{});

TEST(PrintSettings, DefaultsGiveThePageSetUpWithTheTitleInTheHeader)
{
    RecordedJob job;
    ASSERT_TRUE(job.plan.opened);
    // The ampersand shows that the title reaches the header as plain text, with no XML escaping.
    job.plan.plan.Data()->PlanSettings()->Add(u"PlanTitle"_s, u"Smith & Sons"_s);
    job.job.ApplyPrintSettings();
    const auto doc = job.job.DocPrintSettings();
    ASSERT_TRUE(doc);
    // Bars part the left, centre and right fields, so the title stands in the centre and, in the
    // footer below, the page number on the right. The %d is left in place for the page number.
    EXPECT_EQ(doc->Header(), u"|Smith & Sons|"_s);
    EXPECT_EQ(doc->Footer(), u"||Page %d"_s);
    // Margins are stored in inches and applied in twips, 1440 to the inch: the default "1.0" gives
    // 1440 and "0.5" gives 720.
    EXPECT_EQ(doc->MarginLeft, 1440);
    EXPECT_EQ(doc->MarginTop, 1440);
    EXPECT_EQ(doc->MarginRight, 720);
    EXPECT_EQ(doc->MarginBottom, 720);
    EXPECT_EQ(doc->IndentLeft, 720);
    EXPECT_EQ(doc->MarginHeader, 0);
    EXPECT_TRUE(doc->MarginTopBorder());
    // FontSpec's bold and italic are off when left out, so this also checks that the font is not
    // bold.
    EXPECT_EQ(doc->DefaultFont->spec(), (platform::print::FontSpec{u"Times New Roman"_s, 10}));
    EXPECT_EQ(doc->HeaderFont->spec(), (platform::print::FontSpec{u"Arial"_s, 14}));
    EXPECT_EQ(job.job.TopicHeadingFont()->spec(), (platform::print::FontSpec{u"Arial"_s, 12, true}));
    EXPECT_EQ(doc->TOCHeader, u"|Table of Contents|"_s) << "the plan's contents page keeps its title";

    // The table set-up takes its own default font, 8 points instead of 10, while header text and
    // right margin match the document's.
    const auto table = job.job.DocTablePrintSettings();
    EXPECT_EQ(table->DefaultFont->spec(), (platform::print::FontSpec{u"Arial"_s, 8}));
    EXPECT_EQ(table->Header(), doc->Header());
    EXPECT_EQ(table->MarginRight, doc->MarginRight);
    // The two page set-ups share their header and footer fonts.
    table->HeaderFont->Bold = true;
    // A change made for tables alone would therefore show in the document's header as well; a
    // separate look needs a font object of its own.
    EXPECT_TRUE(doc->HeaderFont->Bold);
}

TEST(PrintSettings, OwnHeaderAndFooterStringsAreExpandedWhenTheDefaultsAreOff)
{
    // Set before the settings are applied, because the date and time are filled in then. 15:04
    // becomes 3:04 PM, with no leading zero on the hour, and the date is written month first.
    com::FakeClock clock{2024, 3, 7, 15, 4};
    RecordedJob job;
    // With the default switch on, the plan's title and page number are used, so the switches go
    // off along with setting the strings.
    job.plan.setPrintSetting(u"planheaderdefault"_s, false);
    job.plan.setPrintSetting(u"planheaderstring"_s, u"[DATE]||[PAGE#]"_s);
    job.plan.setPrintSetting(u"planfooterdefault"_s, false);
    job.plan.setPrintSetting(u"planfooterstring"_s, u"|[TIME]|"_s);
    job.job.ApplyPrintSettings();
    EXPECT_EQ(job.job.DocPrintSettings()->Header(), u"03/07/2024||%d"_s);
    EXPECT_EQ(job.job.DocPrintSettings()->Footer(), u"|3:04 PM|"_s);
}

TEST(PrintSettings, AnEmptyFontSettingIsReplacedOnlyInThePrintGroup)
{
    RecordedJob job;
    // An empty text counts as missing in the print group, so the default is written over it. The
    // same emptiness in the topics group is kept, as the checks below show.
    job.plan.setPrintSetting(u"planheaderfont"_s, QString());
    job.plan.setPrintSetting(u"defaultfont"_s, QString(), WXN8_PlanData::prefTopics);
    job.job.ApplyPrintSettings();
    EXPECT_EQ(com::CStr(job.plan.printSetting(u"planheaderfont"_s)),
              uR"(<fontformat name="Arial" ptsize="14" bold="False"/>)"_s);
    EXPECT_EQ(com::CStr(job.plan.printSetting(u"defaultfont"_s, WXN8_PlanData::prefTopics)), QString());
    // An empty topic font leaves the platform's default font.
    EXPECT_EQ(job.job.DocPrintSettings()->DefaultFont->spec(), platform::print::PrintFont().spec());
}

struct FieldCase
{
    const char* name;
    QString text;
    QString expanded;
};

// Field names match exactly, capitals and # included: [page#] and [PAGE] stay as typed, while a
// field that occurs twice is replaced both times. At 9:05 the minutes keep their leading zero and
// the hour gets none.
const FieldCase kFields[] = {
    {"PageNumber", u"||Page [PAGE#]"_s, u"||Page %d"_s},
    {"DateLeftPageRight", u"[DATE]|Plan|[PAGE#]"_s, u"12/31/2024|Plan|%d"_s},
    {"MorningTime", u"[TIME]"_s, u"9:05 AM"_s},
    {"EveryOccurrence", u"[PAGE#] of [PAGE#]"_s, u"%d of %d"_s},
    {"LowerCaseStays", u"[page#]|[date]"_s, u"[page#]|[date]"_s},
    {"OtherFieldsStay", u"[TITLE]|[PAGE]"_s, u"[TITLE]|[PAGE]"_s},
};

class HeaderFields : public testing::TestWithParam<FieldCase>
{
};

TEST_P(HeaderFields, AreExpandedAtTheTimeOfThePrint)
{
    // Must be in place before the call below, which reads the time. The expansion is a static
    // function and needs neither a plan nor a job.
    com::FakeClock clock{2024, 12, 31, 9, 5};
    EXPECT_EQ(PublishWrapper::ExpandHeaderFields(GetParam().text), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(Fields, HeaderFields, testing::ValuesIn(kFields), testsupport::CaseName{});

struct FontCase
{
    const char* name;
    QString text;
    platform::print::FontSpec font;
};

// Each attribute falls back on its own to Arial, 10 points, not bold: a bad size still keeps the
// name and bold given, and text that is not XML gives the whole default. Large sizes are read as
// hundredths of a point, so 1200 becomes 12, but 600 is still taken as points; the limit lies
// between the two.
const FontCase kFonts[] = {
    {"AllFour",
     uR"(<fontformat name="Verdana" ptsize="11" bold="True" italic="True"/>)"_s,
     {u"Verdana"_s, 11, true, true}},
    {"HundredthsOfAPoint", uR"(<fontformat name="Arial" ptsize="1200" bold="False"/>)"_s, {u"Arial"_s, 12}},
    {"SixHundredStays", uR"(<fontformat name="Arial" ptsize="600" bold="False"/>)"_s, {u"Arial"_s, 600}},
    {"MissingAttributesKeepTheDefault", uR"(<fontformat name="Georgia"/>)"_s, {u"Georgia"_s, 10}},
    {"BadSizeKeepsTheDefault", uR"(<fontformat name="Arial" ptsize="big" bold="True"/>)"_s, {u"Arial"_s, 10, true}},
    {"NotXml", u"Arial 12"_s, {u"Arial"_s, 10}},
    {"EscapedName",
     uR"(<fontformat name="Smith &amp; Sons Sans" ptsize="9" bold="False"/>)"_s,
     {u"Smith & Sons Sans"_s, 9}},
};

class FontTexts : public testing::TestWithParam<FontCase>
{
};

TEST_P(FontTexts, GiveTheirFont)
{
    // The result is used without a null check, so XMLToFont has to return a font even for text it
    // can't read.
    EXPECT_EQ(PublishWrapper::XMLToFont(GetParam().text)->spec(), GetParam().font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontTexts, testing::ValuesIn(kFonts), testsupport::CaseName{});

TEST(PrintSettings, FontTextsEscapeTheNameAndReadBack)
{
    // No italic is asked for, and the text then has no italic attribute; reading it back gives a
    // font that is not italic.
    const QString text = PublishWrapper::MakeFontXML(u"Smith & <Sons>"_s, 12, true);
    // The name's own ampersand is escaped once, and the ones that escaping the angle brackets
    // brings in are not escaped again. Otherwise the name would not read back as it was.
    EXPECT_EQ(text, uR"(<fontformat name="Smith &amp; &lt;Sons&gt;" ptsize="12" bold="True"/>)"_s);
    EXPECT_EQ(PublishWrapper::XMLToFont(text)->spec(), (platform::print::FontSpec{u"Smith & <Sons>"_s, 12, true}));
}

struct MarginCase
{
    const char* name;
    // A QVariant because a margin can arrive as stored text or as a number; the table has both.
    QVariant inches;
    qint32 twips;
};

// Reading stops at the first character that doesn't belong to a number with a point: "1,25" counts
// as 1 and gives 1440, where "1.25" gives 1800. A leading blank and a trailing unit do no harm, so
// " 2in" gives 2880. Text without a number gives 0, and 0.0007 inches, 1.008 twips, gives 1.
const MarginCase kMargins[] = {
    {"QuarterWithPoint", u"1.25"_s, 1800},
    {"CommaReadUpToIt", u"1,25"_s, 1440},
    {"Number", 0.75, 1080},
    {"NearestTwip", u"0.0007"_s, 1},
    {"NoNumber", u"wide"_s, 0},
    {"LeadingBlank", u" 2in"_s, 2880},
};

class Margins : public testing::TestWithParam<MarginCase>
{
};

TEST_P(Margins, AreReadInInchesWithAPoint)
{
    // The comparison is exact because the result is a whole number of twips, already rounded by
    // the conversion.
    EXPECT_EQ(PublishWrapper::InchesToTwips(GetParam().inches), GetParam().twips);
}

INSTANTIATE_TEST_SUITE_P(Inches, Margins, testing::ValuesIn(kMargins), testsupport::CaseName{});

} // namespace
