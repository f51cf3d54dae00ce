/*
 * Runs readAmount over a table of texts as books write them and checks whether each is taken as an
 * amount and which value it gives.
 */
#include "platform/acctg/AmountText.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::PrintTo;

struct AmountCase
{
    const char* name;
    const char* text;
    std::optional<double> value; // none: not an amount
};

class Amounts : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(Amounts, AreReadAsBooksWriteThem)
{
    // Starts at a number that no row of the table yields, so a write made for a refused text shows
    // up in the last check.
    double value = 12345;
    const bool read = platform::acctg::readAmount(QString::fromUtf8(GetParam().text), value);
    ASSERT_EQ(read, GetParam().value.has_value());
    if (read)
        EXPECT_DOUBLE_EQ(value, *GetParam().value);
    else
        EXPECT_DOUBLE_EQ(value, 12345) << "nothing is written for a text that is no amount";
}

// 1e308 still fits a double while 1e400 overflows it, so the second is refused. Parentheses
// already mean negative.
const AmountCase kAmounts[] = {
    {"Plain", "2200.00", 2200},
    {"GroupedNegative", "-5,000.00", -5000},
    {"Parentheses", "(200.00)", -200},
    {"GroupedInParentheses", " (1,234,567.5) ", -1234567.5},
    {"PointFirst", ".5", 0.5},
    {"Exponent", "1e308", 1e308},
    {"Words", "abc", std::nullopt},
    {"NotANumber", "NaN", std::nullopt},
    {"Infinite", "1e400", std::nullopt},
    {"Empty", "", std::nullopt},
    {"BadGrouping", "1,23,4", std::nullopt},
    {"SignInParentheses", "(-200)", std::nullopt},
    {"PointAlone", ".", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Cases, Amounts, ::testing::ValuesIn(kAmounts), testsupport::CaseName{});

} // namespace
