#include "WXN8_AcctgTables/TableEdits.h"
#include "WXN8_AcctgTables/BlockRows.h"

#include "TableItemText.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_AcctgTables;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

using testsupport::PrintTo;

// A table item written compactly, with the save id "S1".
QString item(const QStringList& specs)
{
    return acctgtablestest::tableItemText(
        specs, "<title>Table</title><lastsavedid>S1</lastsavedid>", "startrow=\"5\" startcol=\"1\"");
}

// The blocks of an item text in the same compact form, and its title and save id.
QStringList read(const QString& text)
{
    XmlDocument document;
    if (!document.loadXML(text))
        return {"(no item)"};
    const XmlNode root = document.documentElement();
    QStringList parts{root.selectSingleNode("title").text(), root.selectSingleNode("lastsavedid").text()};
    for (const XmlNode& block : BlockRows::elementChildren(root.selectSingleNode("tableblocks"))) {
        QStringList rows;
        for (const XmlNode& row : BlockRows::elementChildren(block)) {
            QStringList cells;
            for (const XmlNode& cell : BlockRows::elementChildren(row))
                cells << cell.text();
            rows << cells.join('^');
        }
        parts << block.attribute("id") + '|' + rows.join(';');
    }
    return parts;
}

TEST(WithoutUnits, TheProductsUnitsPricesAndUnitCostsReadZeroAndEverythingElseStays)
{
    const QStringList after = read(TableEdits::withoutUnits(item({
        "db_sales_units|Loaves^units^100^120.5^=C5*2^*null*^=SUM(C5:E5);Orders^units^3^1,200^0^4^=SUM(C6:E6)",
        "db_sales_prices|Loaves^$^2.5^2.5^2.5^2.5^=F9",
        "db_sales_costs|Loaves^$^1^1^1^1^=F16",
        "db_sales_values_sales|Bread Sales^0.05^3010^3020^3030^3040^*null*",
    })));
    ASSERT_EQ(after.size(), 6) << after.join('\n').toStdString();
    EXPECT_EQ(after.at(0), "Table");
    EXPECT_NE(after.at(1), "S1") << "a new save id makes the workbook read the table again";
    EXPECT_FALSE(after.at(1).isEmpty());
    EXPECT_EQ(after.at(2), "db_sales_units|Loaves^units^0^0^=C5*2^*null*^=SUM(C5:E5);Orders^units^0^0^0^0^=SUM(C6:E6)");
    EXPECT_EQ(after.at(3), "db_sales_prices|Loaves^$^0^0^0^0^=F9");
    EXPECT_EQ(after.at(4), "db_sales_costs|Loaves^$^0^0^0^0^=F16");
    EXPECT_EQ(after.at(5), "db_sales_values_sales|Bread Sales^0.05^3010^3020^3030^3040^*null*");
}

struct MoveCase
{
    const char* name;
    int years;
    QStringList rows;     // the sales block's rows before
    QStringList expected; // and after
    bool dropped;
};

class PastYearsMoved : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(PastYearsMoved, KeepEachYearsFiguresUnderItsOwnYear)
{
    const MoveCase& c = GetParam();
    bool dropped = !c.dropped;
    const QStringList after = read(TableEdits::pastYearsMoved(
        item({"db_pastperformance_sales|" + c.rows.join(';'), "db_pastperformance_capital|Equity^5^6^0"}),
        c.years,
        &dropped));
    ASSERT_EQ(after.size(), 4) << after.join('\n').toStdString();
    EXPECT_NE(after.at(1), "S1");
    EXPECT_EQ(after.at(2), "db_pastperformance_sales|" + c.expected.join(';'));
    EXPECT_EQ(dropped, c.dropped);
}

const MoveCase kMoves[] = {
    {"OneYearBack",
     1,
     {"Sales^111^222^333", "Gross margin^11^22^33"},
     {"Sales^0^111^222", "Gross margin^0^11^22"},
     true},
    {"TwoYearsBack", 2, {"Sales^111^222^333"}, {"Sales^0^0^111"}, true},
    {"NothingTypedForTheYearThatLeaves",
     1,
     {"Sales^111^222^0", "Expenses^*null*^5^*null*"},
     {"Sales^0^111^222", "Expenses^0^*null*^5"},
     false},
    {"ARowOfFormulasStays",
     1,
     {"Sales^111^222^333", "Margin %^=B5/B6^=C5/C6^=D5/D6"},
     {"Sales^0^111^222", "Margin %^=B5/B6^=C5/C6^=D5/D6"},
     true},
    {"OneYearOn", -1, {"Sales^111^222^333"}, {"Sales^222^333^0"}, true},
    {"TheSameYear", 0, {"Sales^111^222^333"}, {"Sales^111^222^333"}, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, PastYearsMoved, ::testing::ValuesIn(kMoves), testsupport::CaseName{});

TEST(TableEdits, ATextThatIsNoTableGivesNothing)
{
    EXPECT_EQ(TableEdits::withoutUnits("<tableitem"), QString());
    EXPECT_EQ(TableEdits::pastYearsMoved("", 1), QString());
}

} // namespace
