// The review's texts: placeholders between two "#", what counts as an item id, and what counts as a blank topic.
#include "WXN8_Review/ReviewText.h"
#include "WXN8_Review/UnModified.h"

#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QHash>

#include <gtest/gtest.h>

namespace {

using testsupport::PrintTo;

struct IdCase
{
    const char* name;
    const char16_t* text;
    bool isId;
};

// Only the length after stripping and the digits decide: the braced form has 38 characters, and
// dropping 2 braces and 4 dashes leaves 32. The short and long cases have 31 and 33 digits. The
// one ending in G has the right length, so a check on length alone would wrongly accept it.
const IdCase kIdCases[] = {
    {"PlainDigits", u"20000000000000000000000000000400", true},
    {"LowerCaseLetters", u"2000000000000000000000000000abcd", true},
    {"BracesAndDashes", u"{20000000-0000-0000-0000-000000000400}", true},
    {"OneDigitShort", u"2000000000000000000000000000040", false},
    {"OneDigitLong", u"200000000000000000000000000004000", false},
    {"NotHexadecimal", u"2000000000000000000000000000040G", false},
    {"RangeName", u"CashBalance", false},
};

class ItemIds : public testing::TestWithParam<IdCase>
{
};

TEST_P(ItemIds, AreThirtyTwoHexadecimalDigitsOnceBracesAndDashesAreDropped)
{
    EXPECT_EQ(WXN8_Review::isItemId(QString::fromUtf16(GetParam().text)), GetParam().isId);
}

INSTANTIATE_TEST_SUITE_P(Names, ItemIds, testing::ValuesIn(kIdCases), testsupport::CaseName{});

struct PlaceholderCase
{
    const char* name;
    const char16_t* text;
    const char16_t* expected; // nullptr: the text cannot be filled
};

// The values: "Loop" names itself, "Hash" brings a "#" of its own, "Other" leads on to "Sales".
const PlaceholderCase kPlaceholderCases[] = {
    {"NoPlaceholder", u"<p>Plain</p>", u"<p>Plain</p>"},
    {"OneName", u"Sales: #Sales#.", u"Sales: 1,200."},
    {"TwoNames", u"#Sales# and #Sales#", u"1,200 and 1,200"},
    {"InsertedValueIsScannedAgain", u"#Other#", u"1,200"},
    {"InsertedHashPairsWithTheRest", u"#Hash##", u"a1,200"},
    {"SingleHash", u"100# of sales", nullptr},
    {"EndlessValue", u"#Loop#", nullptr},
    {"LineFeedsBecomeCrLf", u"one\ntwo", u"one\r\ntwo"},
    {"CrLfBecomesCrCrLf", u"one\r\ntwo", u"one\r\r\ntwo"},
};

class Placeholders : public testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(Placeholders, AreReplacedByTheirValues)
{
    // Replaced text is searched again from the inserted value on: "#Other#" becomes "#Sales#" and
    // then "1,200". "#Hash##" becomes "a#Sales#", where the inserted "#" pairs with the one left
    // over, giving "a1,200". "#Loop#" yields itself and would never finish.
    const QHash<QString, QString> values = {
        {QStringLiteral("Sales"), QStringLiteral("1,200")},
        {QStringLiteral("Other"), QStringLiteral("#Sales#")},
        {QStringLiteral("Hash"), QStringLiteral("a#Sales")},
        {QStringLiteral("Loop"), QStringLiteral("#Loop#")},
    };
    const auto value = [&](const QString& name) { return values.value(name); };
    const QString text = QString::fromUtf16(GetParam().text);
    // A null expectation selects the error path and has to be tested first, because fromUtf16
    // would turn it into an empty string and the comparison below would lose its meaning.
    if (!GetParam().expected) {
        // An unpaired "#" and a value that never settles must raise the same error. The second
        // case also shows that replacement gives up instead of running on.
        EXPECT_EQ(testsupport::errorOf([&] { WXN8_Review::replacePlaceholders(text, value); }),
                  com::ComError::InvalidProcedureCall);
        return;
    }
    EXPECT_EQ(WXN8_Review::replacePlaceholders(text, value), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Texts, Placeholders, testing::ValuesIn(kPlaceholderCases), testsupport::CaseName{});

struct BlankCase
{
    const char* name;
    const char16_t* text;
    bool blank;
};

// Tags are dropped even when they span lines, and what remains may only be spaces, tabs or line
// breaks. An entity is not decoded, so "&nbsp;" counts as text and makes the topic not blank.
const BlankCase kBlankCases[] = {
    {"Empty", u"", true},
    {"EmptyParagraph", u"<P></P>", true},
    {"SpaceAndLineBreak", u"<P> </P>\r\n<BR>", true},
    {"TagAcrossLines", u"<P\r\nclass=x>\t</P>", true},
    {"NonBreakingSpaceEntity", u"<P>&nbsp;</P>", false},
    {"Words", u"<P>We bake bread.</P>", false},
};

class BlankTopics : public testing::TestWithParam<BlankCase>
{
};

TEST_P(BlankTopics, HoldNothingButTagsAndWhiteSpace)
{
    EXPECT_EQ(WXN8_Review::UnModified::isBlank(QString::fromUtf16(GetParam().text)), GetParam().blank);
}

INSTANTIATE_TEST_SUITE_P(Texts, BlankTopics, testing::ValuesIn(kBlankCases), testsupport::CaseName{});

} // namespace
