/*
 * Checks the code page conversions: a table of samples is run through encoding and decoding, and
 * separate tests cover characters that have no byte and the choice between UTF-8 and the code
 * page.
 */
#include "platform/files/AnsiCodePage.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace platform::files;

namespace {

struct Case
{
    const char* name;
    QString text;
    QByteArray bytes;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"Ascii", "Plan 4/5", "Plan 4/5"},
    {"Latin1", QString::fromUtf8("caf\u00e9"), "caf\xe9"},
    {"EuroSign", QString::fromUtf8("\u20ac"), "\x80"},
    {"CurlyQuotes", QString::fromUtf8("\u201cx\u201d"), "\x93x\x94"},
};

class AnsiCodePageCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(AnsiCodePageCases, EncodesAndDecodesBothWays)
{
    EXPECT_EQ(AnsiCodePage::encode(GetParam().text), GetParam().bytes);
    EXPECT_EQ(AnsiCodePage::decode(GetParam().bytes), GetParam().text);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(AnsiCodePage, AnsiCodePageCases, ::testing::ValuesIn(kCases), testsupport::CaseName{});

TEST(AnsiCodePage, CharacterOutsideTheCodePageBecomesQuestionMark)
{
    // The first "?" stands for U+4E2D, a single UTF-16 unit, and the second for U+1F600, whose two
    // surrogates count as one character.
    EXPECT_EQ(AnsiCodePage::encode(QString::fromUtf8("a\u4e2d\U0001F600b")), QByteArray("a??b"));
}

TEST(AnsiCodePage, TextReadsUtf8FirstAndCodePageSecond)
{
    // The literal is split because "\xbf" would otherwise take the following "ca" as further
    // hexadecimal digits.
    EXPECT_EQ(AnsiCodePage::decodeText("\xef\xbb\xbf"
                                       "caf\xc3\xa9"),
              QString::fromUtf8("caf\u00e9"));
    // In UTF-8, 0xE9 opens a three-byte sequence, which is incomplete here, so the code page is
    // used.
    EXPECT_EQ(AnsiCodePage::decodeText("caf\xe9"), QString::fromUtf8("caf\u00e9"));
}

} // namespace
