/*
 * Feeds pages to DataIslands and checks both results of extract(): the HTML it returns without the
 * xml elements, and the islands it keeps for lookup by id. Three tests share one page that mixes
 * quoting styles, tag case, a repeated id and a missing one. The last two use malformed input,
 * where an unclosed island and an unparsable one end differently.
 */
#include "platform/html/DataIslands.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using platform::html::DataIslands;

namespace {

const QString kPage = QStringLiteral(
    "<p>Before</p>\r\n"
    "<xml id=\"onchange_Sales\">\r\n<action type=\"script\">\r\n<![CDATA[\r\n"
    "If a < b Then x = \"</xml>\"\r\n]]>\r\n</action>\r\n</xml>\r\n"
    "<XML ID='ondirty_sales'><action type=\"updatesetting\" id=\"Sales\"/></XML>"
    "<xml id=onchange_Sales><action type=\"second\"/></xml>"
    "<xml><action type=\"noid\"/></xml>"
    "<xmlish id=\"keep\">text</xmlish><p>After</p>");

TEST(DataIslands, IslandsLeaveTheHtmlAndTheRestStays)
{
    DataIslands islands;
    const QString html = islands.extract(kPage);
    // The two line breaks are those after the first paragraph and after the first island;
    // extraction takes the element alone and leaves the whitespace around it.
    EXPECT_EQ(html, QStringLiteral("<p>Before</p>\r\n\r\n<xmlish id=\"keep\">text</xmlish><p>After</p>"));
    // Four islands leave the page but two count: one repeats the id onchange_Sales and one has no
    // id.
    EXPECT_EQ(islands.count(), 2);
}

struct Lookup
{
    const char* name;
    QString id;
    QString actionType; // empty: no island
};

const Lookup kLookups[] = {
    {"ExactCase", "onchange_Sales", "script"},
    {"OtherCase", "ONCHANGE_sales", "script"},
    {"SingleQuotedUpperCaseTag", "ondirty_Sales", "updatesetting"},
    {"FirstOfTwoWins", "onchange_sales", "script"},
    {"Missing", "onchange_Costs", ""},
};

class DataIslandLookup : public ::testing::TestWithParam<Lookup>
{
};

TEST_P(DataIslandLookup, FindsTheIslandIgnoringCase)
{
    DataIslands islands;
    islands.extract(kPage);
    const auto doc = islands.document(GetParam().id);
    // A null element gives an empty attribute, so an empty actionType serves both checks for the
    // missing id.
    EXPECT_EQ(islands.contains(GetParam().id), !GetParam().actionType.isEmpty());
    EXPECT_EQ(doc.documentElement().attribute(QStringLiteral("type")), GetParam().actionType);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, DataIslandLookup, ::testing::ValuesIn(kLookups), testsupport::CaseName{});

TEST(DataIslands, CdataSurvivesWithTheCloseTagInside)
{
    DataIslands islands;
    islands.extract(kPage);
    const auto action = islands.document(QStringLiteral("onchange_sales")).documentElement();
    EXPECT_TRUE(action.text().contains(QStringLiteral("If a < b Then x = \"</xml>\"")));
}

TEST(DataIslands, AnIslandWithoutItsEndStaysInTheHtml)
{
    DataIslands islands;
    const QString broken = QStringLiteral("<p>x</p><xml id=\"a\"><action/>");
    EXPECT_EQ(islands.extract(broken), broken);
    EXPECT_EQ(islands.count(), 0);
}

TEST(DataIslands, AnIslandThatDoesNotParseGivesAnEmptyDocument)
{
    DataIslands islands;
    islands.extract(QStringLiteral("<xml id=\"bad\"><action><b></action></xml>"));
    // The id is registered although parsing fails, so contains() alone does not prove there is
    // content to read.
    EXPECT_TRUE(islands.contains(QStringLiteral("bad")));
    EXPECT_TRUE(islands.document(QStringLiteral("bad")).documentElement().isNull());
}

} // namespace
