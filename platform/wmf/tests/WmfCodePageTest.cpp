/*
 * Checks encoding text into the bytes of one character set and decoding them again. Encoding
 * returns the bytes with their charset number, and decoding needs both. Where no set holds the
 * whole text, or the number is unknown, Western is the fallback.
 */
#include "platform/wmf/WmfCodePage.h"

#include <gtest/gtest.h>

using namespace platform::wmf;

struct CodePageCase
{
    const char* name;
    QString text;
    quint8 charset;
};

class WmfCodePageCases : public ::testing::TestWithParam<CodePageCase>
{
};

TEST_P(WmfCodePageCases, TextGoesOutInTheFirstCharacterSetThatHoldsItAndComesBack)
{
    const WmfCodePage::Encoded encoded = WmfCodePage::encode(GetParam().text);
    EXPECT_EQ(encoded.charset, GetParam().charset);
    EXPECT_EQ(WmfCodePage::decode(encoded.bytes, encoded.charset), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         WmfCodePageCases,
                         ::testing::Values(CodePageCase{"Plain", QStringLiteral("Sales forecast 2025"), 0},
                                           CodePageCase{
                                               "WesternAccentsAndSigns", QStringLiteral("Café – 20 € “net”"), 0},
                                           CodePageCase{"CentralEuropean", QStringLiteral("Łódź"), 238},
                                           CodePageCase{"Cyrillic", QStringLiteral("План продаж"), 204},
                                           CodePageCase{"Greek", QStringLiteral("Πωλήσεις"), 161},
                                           CodePageCase{"Japanese", QStringLiteral("売上計画"), 128}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WmfCodePage, TextNoCodePageHoldsBecomesWesternWithQuestionMarks)
{
    const WmfCodePage::Encoded encoded = WmfCodePage::encode(QStringLiteral("Łódź План"));
    EXPECT_EQ(encoded.charset, 0);
    // Ł, ź and the four Cyrillic letters each become one question mark, while ó survives as 0xF3.
    // The literal is split because the d after \xF3 would otherwise be read as another hex digit.
    EXPECT_EQ(encoded.bytes,
              QByteArray("?\xF3"
                         "d? ????"));
}

TEST(WmfCodePage, UnknownCharacterSetsReadAsWestern)
{
    EXPECT_EQ(WmfCodePage::decode(QByteArray("caf\xE9"), 77), QStringLiteral("café"));
    // 0x80 is the euro sign in Windows-1252 but a control character in Latin-1.
    EXPECT_EQ(WmfCodePage::decode(QByteArray("\x80"), 0), QStringLiteral("€"));
}
