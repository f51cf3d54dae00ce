/*
 * Checks the chart arithmetic of ForecasterScale, called without an object or a window: the ends
 * of the value axis, the rounding of axis values, growth from month to month, the spreading of a
 * total, and the reading of typed numbers. Five case tables each feed one parameterised test, and
 * plain tests cover results that need several values side by side. Many rows sit exactly on a
 * boundary or on a half, so shifting such a number slightly can leave its rule untested.
 */
#include "WXN8_Workbook/tools/ForecasterScale.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <numeric>

using WXN8_Workbook::ForecasterScale;

namespace {

struct AxisCase
{
    const char* name;
    double data;
    double axis;
};

// Both sides of a band's edge are listed: 45 and 45.5 still get 50, while 46 already gets 75. The
// result does not always rise with the data: 2,600,000 gets 5,000,000, but 3,000,000 gets the
// smaller 4,000,000, so the order in which bands are tried matters.
const AxisCase kMaxima[] = {
    {"NoData", 0, 1000},
    {"Tiny", 0.4, 1.5},
    {"UpperBoundOfFirstBand", 1.1, 1.5},
    {"ThirtyEight", 38, 40},
    {"FortyFive", 45, 50},
    {"BetweenFortyFiveAndFortySix", 45.5, 50},
    {"FortySix", 46, 75},
    {"EightHundred", 800, 1000},
    {"NineHundred", 900, 1500},
    {"JustAboveNineHundred", 900.5, 1500},
    {"ThirtyThousand", 30000, 45000},
    {"TwoPointSixMillion", 2600000, 5000000},
    {"ThreeMillionTakesTheEarlierBand", 3000000, 4000000},
    {"OneHundredMillion", 100000000, 100000000},
    {"OneHundredFiftyMillionRoundsHalfToEven", 150000000, 200000000},
    {"TwoHundredFiftyMillionRoundsHalfToEven", 250000000, 400000000},
};

class AxisMaximumTable : public testing::TestWithParam<AxisCase>
{
};

TEST_P(AxisMaximumTable, GivesTheTopOfTheAxis)
{
    EXPECT_EQ(ForecasterScale::AxisMaximum(GetParam().data), GetParam().axis);
    // Holds for each row whatever its expected number says: an axis that ended below its largest
    // value would push that point off the plot.
    EXPECT_GE(ForecasterScale::AxisMaximum(GetParam().data), GetParam().data);
}

// The last argument is googletest's name generator. Its results must be unique within the suite,
// so two rows should not share a name.
INSTANTIATE_TEST_SUITE_P(Cases, AxisMaximumTable, testing::ValuesIn(kMaxima), testsupport::CaseName{});

struct FloorCase
{
    const char* name;
    double data;
    double axisMaximum;
    double axis;
};

// The bottom depends on the data and on the top already chosen. With a top of 1000, the values 0,
// -150 and -300 all get -500, whereas -1800 needs a band of its own. The last two rows mark the
// end of the table, where one step past -5,000,000 gives 0.
const FloorCase kMinima[] = {
    {"AllZeroGetsANegativeBand", 0, 1000, -500},
    {"SmallNegativeBelowAFifthOfTheTop", -150, 1000, -500},
    {"NegativeBeyondAFifthOfTheTop", -300, 1000, -500},
    {"NegativeTakesItsOwnBand", -1800, 1000, -3000},
    {"SmallScale", 0, 1.5, -1},
    {"TinyScale", -0.05, 0.1, -0.25},
    {"FiveMillion", -5000000, 1000, -10000000},
    {"BeyondTheTableIsZero", -5000001, 1000, 0},
};

class AxisMinimumTable : public testing::TestWithParam<FloorCase>
{
};

TEST_P(AxisMinimumTable, GivesTheBottomOfTheAxis)
{
    EXPECT_EQ(ForecasterScale::AxisMinimum(GetParam().data, GetParam().axisMaximum), GetParam().axis);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisMinimumTable, testing::ValuesIn(kMinima), testsupport::CaseName{});

struct RoundCase
{
    const char* name;
    double value;
    double rounded;
};

const RoundCase kRounds[] = {
    {"SmallStays", 333.3, 333.3},
    {"HundredsHalfToEven", 1050, 1000},
    {"HundredsUp", 1150, 1200},
    {"ThousandsHalfToEven", 10500, 10000},
    {"TenThousands", 125000, 120000},
    {"NegativeTenThousands", -135000, -140000},
};

class AxisValueRounding : public testing::TestWithParam<RoundCase>
{
};

TEST_P(AxisValueRounding, RoundsByTheValuesSize)
{
    EXPECT_EQ(ForecasterScale::RoundAxisValue(GetParam().value), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisValueRounding, testing::ValuesIn(kRounds), testsupport::CaseName{});

TEST(ForecasterScale, GrowthStartsAfterTheFirstNonZeroMonth)
{
    // The first month that is not zero is the base and stays. Later months are replaced, not
    // scaled: the 0 becomes 110 and the 7 becomes 121, both derived from 100.
    const QVector<double> grown = ForecasterScale::ApplyGrowth({0, 0, 100, 0, 7}, 10);
    ASSERT_EQ(grown.size(), 5);
    EXPECT_EQ(grown[0], 0);
    EXPECT_EQ(grown[1], 0);
    EXPECT_EQ(grown[2], 100);
    EXPECT_DOUBLE_EQ(grown[3], 110);
    EXPECT_DOUBLE_EQ(grown[4], 121);
    EXPECT_EQ(ForecasterScale::ApplyGrowth({0, 0, 0}, 10), QVector<double>({0, 0, 0})) << "nothing to grow from";
    // The factor is 1 + rate / 100, so -100 gives 0 and empties the later months, and 1000 gives
    // 11.
    EXPECT_EQ(ForecasterScale::ApplyGrowth({5, 9, 9}, -100), QVector<double>({5, 0, 0}));
    EXPECT_EQ(ForecasterScale::ApplyGrowth({5, 9, 9}, 1000), QVector<double>({5, 55, 605})) << "eleven times";
}

struct AllocationCase
{
    const char* name;
    double total;
    int growth;
    int columns;
};

const AllocationCase kAllocations[] = {
    {"FlatTwelve", 12000, 0, 12},
    {"GrowingTwelve", 12000, 10, 12},
    {"GrowingSix", 12000, 10, 6},
    {"ShrinkingEighteen", 9000, -5, 18},
    {"OneColumn", 500, 25, 1},
};

class TotalAllocation : public testing::TestWithParam<AllocationCase>
{
};

TEST_P(TotalAllocation, MonthsAddUpToTheTotalAndFollowTheRate)
{
    const auto& c = GetParam();
    const QVector<double> months = ForecasterScale::AllocateTotal(c.total, c.growth, c.columns);
    ASSERT_EQ(months.size(), c.columns);
    EXPECT_NEAR(std::accumulate(months.begin(), months.end(), 0.0), c.total, 1e-6);
    // Starts at the second month because each one is compared with its predecessor. With OneColumn
    // the loop does not run, and only the sum is checked.
    for (int i = 1; i < months.size(); ++i)
        EXPECT_NEAR(months[i], months[i - 1] * (1 + c.growth / 100.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, TotalAllocation, testing::ValuesIn(kAllocations), testsupport::CaseName{});

TEST(ForecasterScale, AllocationWithTwelveColumnsStartsFromTheTotalOverTheTwelveTermSum)
{
    // The months form a geometric series, so the first is the total divided by the sum of the
    // powers. For 10 percent over twelve months that sum is about 21.384, and 12000 / 21.384 gives
    // about 561.16.
    double sum = 0;
    for (int k = 0; k < 12; ++k)
        sum += std::pow(1.1, k);
    EXPECT_NEAR(ForecasterScale::AllocateTotal(12000, 10, 12).first(), 12000 / sum, 1e-9);
    EXPECT_EQ(ForecasterScale::AllocateTotal(12000, 0, 12), QVector<double>(12, 1000.0));
}

struct GrowthCase
{
    const char* name;
    QVariant input;
    qint16 growth;
};

// Rates above 1000 are cut to 1000, but 40000 does not fit a qint16 and gives 0 instead of the
// limit. Text that is no number gives 0 as well.
const GrowthCase kGrowths[] = {
    {"Typed", QStringLiteral("15"), 15},
    {"AboveTheLimit", QStringLiteral("1500"), 1000},
    {"Negative", QStringLiteral("-50"), -50},
    {"HalfToEven", QStringLiteral("12.5"), 12},
    {"NotANumber", QStringLiteral("ten"), 0},
    {"Empty", QString(), 0},
    {"TooLargeForSixteenBits", 40000, 0},
};

class GrowthInput : public testing::TestWithParam<GrowthCase>
{
};

TEST_P(GrowthInput, BecomesAWholeRateOfAtMostAThousand)
{
    EXPECT_EQ(ForecasterScale::ClampGrowth(GetParam().input), GetParam().growth);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowthInput, testing::ValuesIn(kGrowths), testsupport::CaseName{});

TEST(ForecasterScale, LeadingNumbersAndMonthCaptions)
{
    EXPECT_EQ(ForecasterScale::LeadingNumber(QStringLiteral("12000")), 12000);
    EXPECT_EQ(ForecasterScale::LeadingNumber(QStringLiteral(" -12.5 loaves")), -12.5);
    // Reading stops at the first character that cannot continue the number, so the second point
    // ends it. In the next case the dollar sign comes before any digit, which leaves 0.
    EXPECT_EQ(ForecasterScale::LeadingNumber(QStringLiteral("12.5.3")), 12.5);
    EXPECT_EQ(ForecasterScale::LeadingNumber(QStringLiteral("$12")), 0);
    EXPECT_EQ(ForecasterScale::MonthCaption(4, true), QStringLiteral("Apr"));
    EXPECT_EQ(ForecasterScale::MonthCaption(13, true), QString());
    EXPECT_EQ(ForecasterScale::MonthCaption(4, false), QStringLiteral("4"));
}

} // namespace
