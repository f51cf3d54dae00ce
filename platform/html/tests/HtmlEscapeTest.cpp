/*
 * Runs escapeHtml over a table of inputs and compares each result exactly, including the empty
 * string.
 */
#include "platform/html/HtmlEscape.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using platform::html::escapeHtml;

namespace {

struct Case
{
    const char* name;
    QString input;
    QString expected;
};

// Input counts as plain text, so an entity already in it has its ampersand escaped again. Escaping
// ampersands after the other characters would damage the entities just written.
const Case kCases[] = {
    {"PlainTextStays", "Acme Bakery 2027", "Acme Bakery 2027"},
    {"MarkupBecomesText", R"("><img src=x onerror=alert(1)>)", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
    {"AmpersandFirst", "R&D &amp; more", "R&amp;D &amp;amp; more"},
    {"SingleQuotesCannotCloseAnAttribute", "it's", "it&#39;s"},
    {"EmptyStaysEmpty", "", ""},
};

class EscapeHtml : public ::testing::TestWithParam<Case>
{
};

TEST_P(EscapeHtml, WritesValuesAsText)
{
    EXPECT_EQ(escapeHtml(GetParam().input), GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, EscapeHtml, ::testing::ValuesIn(kCases), testsupport::CaseName{});

} // namespace
