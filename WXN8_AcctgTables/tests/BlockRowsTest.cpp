/*
 * Pins the exact cell texts that BlockRows leaves in a table's XML and the strings it formats for
 * it. The row tests build a small document from compact specs, let BlockRows change it in place
 * through its tableblocks node, then flatten a block back to one string per row and compare. The
 * text tests compare finished strings for growth formulas, amounts, rates, day numbers and a whole
 * table item. The tests share no document, so each can run alone and in any order.
 */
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

// A table's blocks written compactly.
XmlDocument blocks(const QStringList& specs)
{
    XmlDocument document;
    // A spec is the block id, '|', then rows parted by ';' and cells by '^'. A failed load is
    // recorded but does not stop the test, since the fatal ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(document.loadXML(acctgtablestest::tableItemText(specs, QString(), "startrow=\"10\"")));
    return document;
}

// Gives each row as its cells' texts joined with '^', so formulas and *null* are compared as
// stored, not as evaluated.
QStringList rowsOf(const XmlDocument& document, const QString& blockId)
{
    QStringList rows;
    const XmlNode tableBlocks = document.documentElement().selectSingleNode("tableblocks");
    for (const XmlNode& row : BlockRows::elementChildren(BlockRows::findBlock(tableBlocks, blockId))) {
        QStringList cells;
        for (const XmlNode& cell : BlockRows::elementChildren(row))
            cells << cell.text();
        rows << cells.join('^');
    }
    return rows;
}

// The node refers into the document and is no copy: what BlockRows changes through it shows up
// when rowsOf reads the same document.
XmlNode tableBlocksOf(const XmlDocument& document)
{
    return document.documentElement().selectSingleNode("tableblocks");
}

TEST(MergeAccountRows, NewRowsComeInReplyOrderRightAfterTheFirstRowAndCompanionsFollow)
{
    XmlDocument document =
        blocks({"named|Rent^0.05^100;Total^*null*^=SUM(C10:C10);Check^*null*^0", "actual|Rent^5;Total^=C1;Check^0"});
    QStringList added;
    BlockRows::mergeAccountRows(
        tableBlocksOf(document), "named", {"Rent", "Travel", "rent", "Owner's Draw"}, added, {"ACTUAL"});
    // "Rent" has its row already, while "rent" counts as a new name because names are matched by
    // case. The companion id "ACTUAL" still finds the block "actual".
    EXPECT_EQ(added, (QStringList{"Travel", "rent", "Owner's Draw"}));
    EXPECT_EQ(
        rowsOf(document, "named"),
        (QStringList{
            "Rent^0.05^100", "Travel^0^0", "rent^0^0", "Owner's Draw^0^0", "Total^*null*^*null*", "Check^*null*^0"}));
    // The companion gets three unnamed rows to stay level with the named block. In both blocks the
    // Total formula turns to *null* once rows come in, while the plain 0 of Check stays.
    EXPECT_EQ(rowsOf(document, "actual"),
              (QStringList{"Rent^5", "*null*^0", "*null*^0", "*null*^0", "Total^*null*", "Check^0"}));
}

TEST(MergeAccountRows, SecondRunAddsNothingAndKeepsFormulas)
{
    XmlDocument document = blocks({"named|Rent^=B1;Total^=SUM(C10:C10)"});
    QStringList added;
    BlockRows::mergeAccountRows(tableBlocksOf(document), "named", {"Rent"}, added, {});
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(rowsOf(document, "named"), (QStringList{"Rent^=B1", "Total^=SUM(C10:C10)"}));
}

TEST(MergeAccountRows, EmptyBlockIdOnlyGivesCompanionsTheNamesAddedBefore)
{
    XmlDocument document = blocks({"named|A^1", "actual|x^1"});
    QStringList added{"Earlier"};
    // With no block id "B" is ignored; the single new companion row comes from "Earlier", which
    // was in the list before the call.
    BlockRows::mergeAccountRows(tableBlocksOf(document), QString(), {"B"}, added, {"actual"});
    EXPECT_EQ(rowsOf(document, "named"), QStringList{"A^1"});
    EXPECT_EQ(rowsOf(document, "actual"), (QStringList{"x^1", "*null*^0"}));
}

struct BlankRowCase
{
    const char* name;
    QString rows;
    QString newName;
    QStringList expected;
};

class BlankRows : public ::testing::TestWithParam<BlankRowCase>
{
};

TEST_P(BlankRows, CopyTheFirstRowWithNumbersZeroAndTheRestEmpty)
{
    XmlDocument document = blocks({"b|" + GetParam().rows});
    BlockRows::insertBlankRow(BlockRows::findBlock(tableBlocksOf(document), "b"), GetParam().newName);
    EXPECT_EQ(rowsOf(document, "b"), GetParam().expected);
}

// In the first case 0.05 and the grouped 1,200 both count as numbers and become 0, while the
// formula and the missing name become *null*.
const BlankRowCase kBlankRows[] = {
    {"Unnamed", "Rent^0.05^=C1*2^1,200", "", {"Rent^0.05^=C1*2^1,200", "*null*^0^*null*^0"}},
    {"Named", "Rent^0.05^=C1*2^1,200", "Travel", {"Rent^0.05^=C1*2^1,200", "Travel^0^*null*^0"}},
    {"OneRowBlockGetsItLast", "Total^5", "New", {"Total^5", "New^0"}},
    // Where the workbook inserts the rows it fits a block to: the rows below meet their own sheet rows.
    {"RightAfterTheFirstRow", "A^1;B^2;T^3", "N", {"A^1", "N^0", "B^2", "T^3"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, BlankRows, ::testing::ValuesIn(kBlankRows), testsupport::CaseName{});

// A new row is modelled on the first one, so an empty block has nothing to copy and stays empty
// even when a name is given.
TEST(BlankRows, ABlockWithoutRowsGetsNone)
{
    XmlDocument document = blocks({"b|"});
    BlockRows::insertBlankRow(BlockRows::findBlock(tableBlocksOf(document), "b"), "N");
    EXPECT_TRUE(rowsOf(document, "b").isEmpty());
}

struct TextCase
{
    const char* name;
    QString actual;
    QString expected;
};

class Texts : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(Texts, AreWrittenAsTheSheetReadsThem)
{
    EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// The day number rounds at noon: 11:59 stays on 45292, 12:01 gives 45293, and noon itself,
// 45292.5, goes to the even 45292. The sum 0.1 + 0.2 is slightly above 0.3 as a double and reads
// 0.3 at fifteen digits.
const TextCase kTexts[] = {
    {"SalesFormula", BlockRows::growthFormula(1200, " * (1 + B", 13), "=1200 * (1 + B13)"},
    {"CostFormula", BlockRows::growthFormula(1200, "* (1 + B", 13), "=1200* (1 + B13)"},
    {"FractionAmount", BlockRows::amountText(1234.5), "1234.5"},
    {"LargeAmountWithoutGrouping", BlockRows::amountText(1234567.25), "1234567.25"},
    {"FifteenDigits", BlockRows::amountText(0.1 + 0.2), "0.3"},
    {"NegativeAmount", BlockRows::amountText(-75), "-75"},
    {"RateFive", BlockRows::rateText(5), "0.05"},
    {"RateTen", BlockRows::rateText(10), "0.1"},
    {"RateZero", BlockRows::rateText(0), "0"},
    {"MorningKeepsTheDay",
     "QB" + QString::number(BlockRows::dayNumber(QDateTime(QDate(2024, 1, 1), QTime(9, 0)))),
     "QB45292"},
    {"JustBeforeNoon", QString::number(BlockRows::dayNumber(QDateTime(QDate(2024, 1, 1), QTime(11, 59)))), "45292"},
    {"AfterNoonIsTomorrow", QString::number(BlockRows::dayNumber(QDateTime(QDate(2024, 1, 1), QTime(12, 1)))), "45293"},
    {"NoonRoundsToEven", QString::number(BlockRows::dayNumber(QDateTime(QDate(2024, 1, 1), QTime(12, 0)))), "45292"},
};
INSTANTIATE_TEST_SUITE_P(Cases, Texts, ::testing::ValuesIn(kTexts), testsupport::CaseName{});

TEST(TableItemText, CarriesTheStampAndTheBlocks)
{
    // The CR LF stands before each line and not after the last, so items joined together each
    // start on their own line.
    EXPECT_EQ(BlockRows::tableItemText(
                  "20000000000000000000000000000400", "<tableblocks/>", QDateTime(QDate(2024, 1, 1), QTime(8, 0))),
              "\r\n<tableitem id=\"20000000000000000000000000000400\">\r\n<lastsavedid>QB45292</lastsavedid>"
              "\r\n<tableblocks/>\r\n</tableitem>");
}

} // namespace
