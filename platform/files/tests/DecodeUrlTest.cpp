/*
 * Checks, one table row per test, that decodeUrl turns a plus into a space and each percent code
 * into a single character.
 */
#include "platform/files/AnsiCodePage.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using platform::files::AnsiCodePage::decodeUrl;

namespace {

struct DecodeUrlCase
{
    const char* name;
    QString input;
    QString expected;
};

// The codes are read as Windows-1252: %80 gives the euro sign, not U+0080, and %C3%A9 gives two
// characters, not one é. Missing digits add nothing to the code, so "%4" is 4.
const DecodeUrlCase kDecodeUrlCases[] = {
    {"PlusAndPercent", "a+b%41", "a bA"},
    {"WesternCodePage", "caf%E9+%80", QStringLiteral("caf\u00e9 \u20ac")},
    {"PercentAtTheEnd", "ab%", QStringLiteral("ab") + QChar(0)},
    {"PercentAndOneDigitAtTheEnd", "ab%4", QStringLiteral("ab\u0004")},
    {"NoDigitsGiveCodeZero", "%zz", QString(QChar(0))},
    {"NoUtf8Decoding", "%C3%A9", QStringLiteral("\u00c3\u00a9")},
};

class DecodeUrl : public ::testing::TestWithParam<DecodeUrlCase>
{
};

TEST_P(DecodeUrl, DecodesEachCodeToOneCharacter)
{
    EXPECT_EQ(decodeUrl(GetParam().input), GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, DecodeUrl, ::testing::ValuesIn(kDecodeUrlCases), testsupport::CaseName{});

} // namespace
