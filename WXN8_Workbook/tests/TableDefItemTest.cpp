/*
 * Checks how a table definition moves between its in-memory item and its two stored forms, a row
 * of 25 cells and an XML element. Row tests build their input with tableDefRow, hand it to
 * setDefinitionArray and look at the resulting fields, while element tests go through Serialize
 * and Deserialize. Where many inputs share one check, a table of case structs feeds a
 * parameterised fixture. The two forms differ in places, for instance in the sign of a fixed
 * column count, so a rule shown for one need not hold for the other.
 */
#include "WXN8_Workbook/definitions/TableDefItem.h"

#include "WorkbookTestSupport.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using workbooktest::items;

namespace {

/** A 25-column row with the given cells set (1-based columns). */
QVariantList tableDefRow(std::initializer_list<std::pair<int, QString>> cells)
{
    // The parentheses give 25 null variants; braces would give a list holding the single value 25.
    // Columns that a test does not name stay null and read as empty text.
    QVariantList values(25);
    // Columns count from 1 and list positions from 0, so column 3 lands at position 2. A column
    // outside 1 to 25 would index past the list, and a column named twice keeps its last text.
    for (const auto& [column, text] : cells)
        values[column - 1] = text;
    return values;
}

// One cell of a definition row and the three fields it should leave in the item. The cases use
// column 10 for the duplicate insert column and column 8 for the fixed columns.
struct ColumnCase
{
    const char* name;
    int column;
    QString text;
    // A column number counted from 1, with 0 for no column.
    int duplicateInsertCol;
    bool fixedCols;
    // In the row form a plain number fills this count and leaves the flag false.
    int fixedCols2;
};

class DefinitionRowColumns : public testing::TestWithParam<ColumnCase>
{
};

TEST_P(DefinitionRowColumns, ReadAsTheRowSays)
{
    const ColumnCase& c = GetParam();
    TableDefItem item;
    // Column 3 holds the same text in each case, so a difference in the result comes from the cell
    // under test.
    item.setDefinitionArray(tableDefRow({{3, QStringLiteral("A0FF")}, {c.column, c.text}}));
    EXPECT_EQ(item.DuplicateInsertCol, c.duplicateInsertCol);
    EXPECT_EQ(item.FixedCols, c.fixedCols);
    EXPECT_EQ(item.FixedCols2, c.fixedCols2);
}

// Letters convert in base 26, so AI is 1 * 26 + 9 = 35. The word True gives column 21, while
// FALSE, an empty cell and (None) give 0. In column 8 the sign is dropped, so -3 becomes 3, and
// the word true sets the flag together with a count of 1.
const ColumnCase kColumnCases[] = {
    {"DuplicateTrue", 10, QStringLiteral("True"), 21, false, 0},
    {"DuplicateFalse", 10, QStringLiteral("FALSE"), 0, false, 0},
    {"DuplicateEmpty", 10, QString(), 0, false, 0},
    {"DuplicateNone", 10, QStringLiteral("(None)"), 0, false, 0},
    {"DuplicateLetters", 10, QStringLiteral("AI"), 35, false, 0},
    {"FixedColsNumber", 8, QStringLiteral("2"), 0, false, 2},
    {"FixedColsNegative", 8, QStringLiteral("-3"), 0, false, 3},
    {"FixedColsTrue", 8, QStringLiteral("true"), 0, true, 1},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, DefinitionRowColumns, testing::ValuesIn(kColumnCases), testsupport::CaseName{});

// A round trip through the row form loses the flag. The word true sets the flag and a count of 1,
// column 8 is written as the number 1, and reading that number back fills FixedCols2 without
// setting FixedCols.
TEST(TableDefItem, FixedColumnsWrittenAsNumberReadBackWithoutTheFlag)
{
    TableDefItem first;
    first.setDefinitionArray(tableDefRow({{8, QStringLiteral("true")}}));
    const QVariantList written = first.DefinitionArray();
    EXPECT_EQ(written.at(7).toInt(), 1);
    TableDefItem second;
    second.setDefinitionArray(written);
    EXPECT_FALSE(second.FixedCols);
    EXPECT_EQ(second.FixedCols2, 1);
}

// The row names no rules column in either half. True in column 9 makes it fall back to 20, and
// False makes it 0.
TEST(TableDefItem, InsertRulesColumnDefaultsOnlyForInsertableTables)
{
    TableDefItem insertable;
    insertable.setDefinitionArray(tableDefRow({{9, QStringLiteral("True")}}));
    EXPECT_EQ(insertable.InsertRulesCol, 20);
    TableDefItem fixed;
    fixed.setDefinitionArray(tableDefRow({{9, QStringLiteral("False")}}));
    EXPECT_EQ(fixed.InsertRulesCol, 0);
}

// With column 17 empty, the link is derived from the identifier in column 3 by turning its second
// character from 4 to 0, so B4CD links to B0CD. A list given in column 17 replaces the derived
// link and is not added to it.
TEST(TableDefItem, SecondYearTableIsLinkedToItsPlannedTable)
{
    TableDefItem derived;
    derived.setDefinitionArray(tableDefRow({{3, QStringLiteral("B4CD")}}));
    EXPECT_EQ(items(derived.LinkedTables), QStringList{QStringLiteral("B0CD")});
    TableDefItem given;
    given.setDefinitionArray(tableDefRow({{3, QStringLiteral("B4CD")}, {17, QStringLiteral("X1,X2")}}));
    EXPECT_EQ(items(given.LinkedTables), (QStringList{QStringLiteral("X1"), QStringLiteral("X2")}));
}

// Repeats are found without regard to letter case, and the first spelling stays: DB_A is dropped
// because db_a came earlier. Text that starts with an equals sign is one entry, since its commas
// separate arguments and not names.
TEST(TableDefItem, SplitListSkipsZerosAndRepeatsAndKeepsAFormulaWhole)
{
    EXPECT_EQ(items(TableDefItem::SplitList(QStringLiteral("db_a,0,db_b,DB_A"))),
              (QStringList{QStringLiteral("db_a"), QStringLiteral("db_b")}));
    EXPECT_EQ(items(TableDefItem::SplitList(QStringLiteral("=IF(x,colhide_a,rowhide_b)"))),
              QStringList{QStringLiteral("=IF(x,colhide_a,rowhide_b)")});
    EXPECT_TRUE(items(TableDefItem::SplitList(QString())).isEmpty());
}

struct TableDefItemResetCase
{
    const char* name;
    QString dataRanges; // the builder block's data ranges
    // The cell text, either a bare source range name or a whole formulaResets element.
    QString column16;
    QStringList expected; // target=source
};

class FormulaResetColumn : public testing::TestWithParam<TableDefItemResetCase>
{
};

TEST_P(FormulaResetColumn, GivesTheResets)
{
    const TableDefItemResetCase& c = GetParam();
    TableDefItem item;
    // A bare name in column 16 gives only the source. Its target comes from the data ranges in the
    // builder block of column 18, so the item has to combine the two cells.
    const QString builder = u"<builderDef><dataRanges>" + c.dataRanges + u"</dataRanges></builderDef>";
    item.setDefinitionArray(tableDefRow({{16, c.column16}, {18, builder}}));
    QStringList got;
    // Order counts as well, because the collected list is compared whole.
    for (const auto& reset : *item.colFormulaResets)
        got << reset->TargetRange + u'=' + reset->FormulaResetRange;
    EXPECT_EQ(got, c.expected);
}

// A bare name is trimmed but keeps its letter case, and without data ranges its target stays
// empty, hence "=FR_sales". An empty cell gives no resets even when data ranges exist. In the
// element form, target A repeats a, so the first entry wins. An unclosed element gives an empty
// collection and no failure.
const TableDefItemResetCase kResetCases[] = {
    {"OldFormWithDataRanges",
     QStringLiteral("db_sales,db_costs"),
     QStringLiteral("fr_sales"),
     {QStringLiteral("db_sales=fr_sales")}},
    {"OldFormWithoutDataRanges", QString(), QStringLiteral(" FR_sales "), {QStringLiteral("=FR_sales")}},
    {"Empty", QStringLiteral("db_sales"), QString(), {}},
    {"Element",
     QString(),
     QStringLiteral("<formulaResets><formulaResetItem targetRange=\"a\" formulaResetRange=\"fr_a\"/>"
                    "<formulaResetItem targetRange=\"A\" formulaResetRange=\"fr_twice\"/></formulaResets>"),
     {QStringLiteral("a=fr_a")}},
    {"NoXml", QString(), QStringLiteral("<formulaResets>"), {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormulaResetColumn, testing::ValuesIn(kResetCases), testsupport::CaseName{});

// Loading a row must work with nothing connected to the item: the facts that the row itself does
// not hold keep their empty defaults. The rules element is still made, and its col attribute
// carries the U of column 10 as 21.
TEST(TableDefItem, NobodyListeningLeavesTheFamilyFactsEmpty)
{
    TableDefItem item;
    item.setDefinitionArray(tableDefRow({{3, QStringLiteral("A2FF")}, {10, QStringLiteral("U")}}));
    EXPECT_FALSE(item.PAVObject);
    EXPECT_EQ(item.PAVFirstMonthColumn, 0);
    EXPECT_TRUE(item.LastSavedID.isEmpty());
    EXPECT_EQ(item.colDataRanges->count(), 0);
    EXPECT_EQ(item.objInsertRules.xml(), QStringLiteral("<duplicateInsertRules col=\"21\"/>"));
}

TEST(TableDefItem, WritesTwentyFiveColumnsWithAnEmptyNineteenth)
{
    TableDefItem item;
    const QVariantList written = item.DefinitionArray();
    // A shorter list would make the at() calls below run out of range, so the test stops here if
    // the size is wrong.
    ASSERT_EQ(written.size(), 25);
    EXPECT_TRUE(written.at(18).toString().isEmpty());
    // Position 15 is column 16. An empty collection is still written as an open and a close tag,
    // and a duplicate column of 0 is written as (None), which reads back as 0.
    EXPECT_EQ(written.at(15).toString(), QStringLiteral("\t<formulaResets>\r\n\t</formulaResets>"));
    EXPECT_EQ(written.at(9).toString(), QStringLiteral("(None)"));
}

// The second argument of Serialize is the indent in tabs. The quote, the angle bracket and the
// ampersand would break the attribute if written raw, so reading the line back shows that they
// were escaped.
TEST(TableDefItem, FormulaResetItemWritesOneEscapedLine)
{
    FormulaResetItem reset;
    reset.TargetRange = QStringLiteral("db_x");
    reset.FormulaResetRange = QStringLiteral("fr_x");
    EXPECT_EQ(reset.Serialize(0, 2),
              QStringLiteral("\t\t<formulaResetItem targetRange=\"db_x\" formulaResetRange=\"fr_x\"/>"));
    reset.TargetRange = QStringLiteral("a\"<&b");
    FormulaResetItem back;
    back.Deserialize(reset.Serialize(0, 0));
    EXPECT_EQ(back.TargetRange, QStringLiteral("a\"<&b"));
}

// The formula names colhide_jan and rowhide_tot. The first is already in the hide list, so only
// the second goes to the show list; the names a and other are passed over.
TEST(TableDefItem, HideRangesFormulaShowsTheHideRangesItDoesNotHide)
{
    TableDefItem item;
    item.colHideRanges = TableDefItem::SplitList(QStringLiteral("colhide_jan"));
    item.ApplyHideRangesFormula(QStringLiteral("IF(a,colhide_jan,rowhide_tot)+other"));
    EXPECT_EQ(items(item.colShowRanges), QStringList{QStringLiteral("rowhide_tot")});
}

// Sets four properties and leaves the rest at their defaults, so the texts expected below also pin
// down those defaults.
QString serializedAt(int level)
{
    TableDefItem item;
    item.setID(QStringLiteral("T1"));
    item.setTitle(QStringLiteral("Sales"));
    item.Worksheet = QStringLiteral("Sheet1");
    item.RangeNames = TableDefItem::SplitList(QStringLiteral("table_T1"));
    return item.Serialize(0, level);
}

// Lines end in CR LF, with none after the closing tag. Empty values still get their element, and
// the rules element has no col attribute here because the duplicate column is 0.
TEST(TableDefItem, SerializeAtLevelZero)
{
    const QString expected = QStringLiteral("<tableDefItem id=\"T1\">\r\n"
                                            "\t<title><![CDATA[Sales]]></title>\r\n"
                                            "\t<worksheetName><![CDATA[Sheet1]]></worksheetName>\r\n"
                                            "\t<rangeNames><![CDATA[table_T1]]></rangeNames>\r\n"
                                            "\t<dbGroupName><![CDATA[]]></dbGroupName>\r\n"
                                            "\t<views><![CDATA[False]]></views>\r\n"
                                            "\t<fixedRows><![CDATA[0]]></fixedRows>\r\n"
                                            "\t<insertRows><![CDATA[False]]></insertRows>\r\n"
                                            "\t<dupInsertCol><![CDATA[(None)]]></dupInsertCol>\r\n"
                                            "\t<sortRows><![CDATA[False]]></sortRows>\r\n"
                                            "\t<printCols><![CDATA[A:F]]></printCols>\r\n"
                                            "\t<appCols><![CDATA[]]></appCols>\r\n"
                                            "\t<hideRanges><![CDATA[]]></hideRanges>\r\n"
                                            "\t<formulaResets>\r\n"
                                            "\t</formulaResets>\r\n"
                                            "\t<linkedTables><![CDATA[]]></linkedTables>\r\n"
                                            "\t<builderDef>\r\n"
                                            "\t\t<pavObject><![CDATA[False]]></pavObject>\r\n"
                                            "\t\t<pavNumber><![CDATA[1]]></pavNumber>\r\n"
                                            "\t\t<groupID><![CDATA[]]></groupID>\r\n"
                                            "\t\t<dataRanges><![CDATA[]]></dataRanges>\r\n"
                                            "\t\t<duplicateInsertRules/>\r\n"
                                            "\t</builderDef>\r\n"
                                            "</tableDefItem>");
    EXPECT_EQ(serializedAt(0), expected);
}

// The level moves the item and its direct children, but the builder block stays at one tab and its
// children at two. Its position, 16, follows from the lines before it, where the empty
// formulaResets element takes up two.
TEST(TableDefItem, SerializeAtLevelTwoKeepsTheBuilderBlockAtLevelOne)
{
    const QStringList lines = serializedAt(2).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("\t\t<tableDefItem id=\"T1\">"));
    EXPECT_EQ(lines.at(1), QStringLiteral("\t\t\t<title><![CDATA[Sales]]></title>"));
    EXPECT_EQ(lines.at(16), QStringLiteral("\t<builderDef>"));
    EXPECT_EQ(lines.at(17), QStringLiteral("\t\t<pavObject><![CDATA[False]]></pavObject>"));
    EXPECT_EQ(lines.last(), QStringLiteral("\t\t</tableDefItem>"));
}

// The title holds the sequence that closes a CDATA section, so writing it unchanged would cut the
// value short and spoil the element. The identifier is an attribute and needs its quote and
// brackets escaped.
TEST(TableDefItem, ValuesWithMarkupAndSectionEndsReadBackUnchanged)
{
    TableDefItem item;
    item.setID(QStringLiteral("id\"<x>"));
    item.setTitle(QStringLiteral("Costs ]]> & <more>"));
    TableDefItem back;
    back.Deserialize(item.Serialize());
    EXPECT_EQ(back.ID(), item.ID());
    EXPECT_EQ(back.Title(), item.Title());
}

struct ElementCase
{
    const char* name;
    QString children;
    int duplicateInsertCol;
    bool fixedCols;
    int fixedCols2;
    int insertRulesCol;
};

class TableDefItemElement : public testing::TestWithParam<ElementCase>
{
};

TEST_P(TableDefItemElement, ReadsItsChildren)
{
    const ElementCase& c = GetParam();
    TableDefItem item;
    // Children that a case leaves out keep the item's defaults, which is why most cases expect 20
    // for the rules column.
    item.Deserialize(QString(u"<tableDefItem>" + c.children + u"</tableDefItem>"));
    EXPECT_EQ(item.DuplicateInsertCol, c.duplicateInsertCol);
    EXPECT_EQ(item.FixedCols, c.fixedCols);
    EXPECT_EQ(item.FixedCols2, c.fixedCols2);
    EXPECT_EQ(item.InsertRulesCol, c.insertRulesCol);
}

// Unlike the row form, a non-zero number here sets the flag and keeps its sign, so -2 stays -2.
// The old flag dupInsertRows gives column 21, which a following dupInsertCol of B replaces by 2.
// The rules column takes a number but no letter: V leaves the default 20.
const ElementCase kElementCases[] = {
    {"NoneReadsAsZero", QStringLiteral("<dupInsertCol>(None)</dupInsertCol>"), 0, false, 0, 20},
    {"FixedColsFalse", QStringLiteral("<fixedCols>false</fixedCols>"), 0, false, 0, 20},
    {"FixedColsThree", QStringLiteral("<fixedCols>3</fixedCols>"), 0, true, 3, 20},
    {"FixedColsNegative", QStringLiteral("<fixedCols>-2</fixedCols>"), 0, true, -2, 20},
    {"OldDuplicateFlag", QStringLiteral("<dupInsertRows>True</dupInsertRows>"), 21, false, 0, 20},
    {"LaterColumnWins",
     QStringLiteral("<dupInsertRows>True</dupInsertRows><dupInsertCol>B</dupInsertCol>"),
     2,
     false,
     0,
     20},
    {"RulesColumnNumber", QStringLiteral("<insertRulesCol>22</insertRulesCol>"), 0, false, 0, 22},
    {"RulesColumnLetterIgnored", QStringLiteral("<insertRulesCol>V</insertRulesCol>"), 0, false, 0, 20},
};

INSTANTIATE_TEST_SUITE_P(Cases, TableDefItemElement, testing::ValuesIn(kElementCases), testsupport::CaseName{});

// Element names are matched with their letter case, so the identifier and title of this root are
// not read at all.
TEST(TableDefItem, ElementOfAnotherLetterCaseChangesNothing)
{
    TableDefItem item;
    item.Deserialize(QStringLiteral("<tabledefitem id=\"x\"><title>t</title></tabledefitem>"));
    EXPECT_TRUE(item.ID().isEmpty());
    EXPECT_TRUE(item.Title().isEmpty());
}

} // namespace
