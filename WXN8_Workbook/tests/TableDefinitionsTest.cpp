/*
 * Checks how rows of the "Table Definitions" sheet become table definition items and how changes
 * are written back. Some tests open a seeded workbook through sampleFixture; others build a bare
 * book with rowsFixture and fill just the cells they need. The builder hands out the definitions
 * collection, and Item combines a row with the defined names it points to. The book's cells, the
 * recorded master calls or a reopened copy then show the effect. Cells and names that a property
 * is derived from must be in place before Item is called.
 */
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/definitions/TableWorksheets.h"

#include "WorkbookTestSupport.h"

#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using namespace workbooktest;

namespace {

// The three sales ids differ only in their first two digits, 20, 21 and 22. The shared remainder
// ties planned, actual and variance tables into one family, so changing one id here means changing
// all three.
const QString kSales = QStringLiteral("20000000000000000000000000000400");
const QString kSalesActual = QStringLiteral("21000000000000000000000000000400");
const QString kSalesVariance = QStringLiteral("22000000000000000000000000000400");
const QString kPersonnel = QStringLiteral("20000000000000000000000000000500");
const QString kProfit = QStringLiteral("20000000000000000000000000001000");
const QString kCash = QStringLiteral("20000000000000000000000000001100");
const QString kBreakEven = QStringLiteral("20000000000000000000000000001300");
const QString kMilestones = QStringLiteral("20000000000000000000000000000700");
// The profit and loss hides its percent rows, expense categories and other income by plan setup's answers.
const QString kProfitHide = QStringLiteral(
    "=IF(PS_ShowPercentRows,\"\",\"rowhide_pl_percent\")&IF(PS_ExpenseCategories,\"\",\",rowhide_pl_categories\")"
    "&IF(PS_NetOtherIncome,\"\",\",rowhide_pl_other\")&\",\"&IF(OR(PS_QuickBooks,'Profit and Loss'!$O$15<>0),\"\","
    "\"rowhide_pl_books\")");

int sheetOf(Fixture& f, const QString& name)
{
    return f.book().sheetIndex(name);
}

TEST(TableDefinitions, SeedWorkbookReadsEveryTable)
{
    auto f = sampleFixture();
    auto tables = f->builder.tableDefinitions();
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->Count(), 13);
    QStringList titles;
    // ItemByIndex counts from 1, so the loop has to include Count() itself; starting at 0 would
    // yield a null item and crash on Title().
    for (int i = 1; i <= tables->Count(); ++i)
        titles << tables->ItemByIndex(i)->Title();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Start-up Costs"),
                           QStringLiteral("Sales Forecast"),
                           QStringLiteral("Sales Actual"),
                           QStringLiteral("Sales Variance"),
                           QStringLiteral("Personnel Plan"),
                           QStringLiteral("Expenses from Your Bookkeeping"),
                           QStringLiteral("Profit and Loss"),
                           QStringLiteral("Cash Flow"),
                           QStringLiteral("Balance Sheet"),
                           QStringLiteral("Break-even Analysis"),
                           QStringLiteral("Milestones"),
                           QStringLiteral("Past Performance"),
                           QStringLiteral("General Assumptions")}));
}

// One seeded table with the facts expected from its id and its row. groupID is filled just for the
// variance table, which points back to the planned table.
struct FamilyCase
{
    const char* name;
    QString id;
    bool pav;
    int pavNumber;
    int firstMonthColumn;
    QStringList dataRanges;
    QString groupID;
};

class SeedFamily : public testing::TestWithParam<FamilyCase>
{
};

// The item is examined straight after Item returns it, so the family facts must already have been
// worked out while the row was loaded, without a further call.
TEST_P(SeedFamily, EventsDeriveTheFamilyFacts)
{
    const FamilyCase& c = GetParam();
    auto f = sampleFixture();
    auto item = f->builder.tableDefinitions()->Item(c.id);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->PAVObject, c.pav);
    EXPECT_EQ(item->PAVNumber, c.pavNumber);
    EXPECT_EQ(item->PAVFirstMonthColumn, c.firstMonthColumn);
    EXPECT_EQ(items(item->colDataRanges), c.dataRanges);
    EXPECT_EQ(item->GroupID, c.groupID);
    EXPECT_TRUE(item->LastSavedID.isEmpty());
}

// The entries copy the id constants during static initialisation, which runs in order of
// definition, so this array must stay below them. The personnel table belongs to no family yet
// still has number 1; PAVObject and the first month column of 0 tell it apart from a planned
// table.
const FamilyCase kFamilyCases[] = {
    {"Planned",
     kSales,
     true,
     1,
     3,
     {QStringLiteral("db_sales_units"),
      QStringLiteral("db_sales_prices"),
      QStringLiteral("db_sales_costs"),
      QStringLiteral("db_sales_values_sales"),
      QStringLiteral("db_sales_values_costs"),
      QStringLiteral("db_sales_values_sales_actual"),
      QStringLiteral("db_sales_values_costs_actual")},
     {}},
    {"Actual", kSalesActual, true, 2, 3, {QStringLiteral("db_sales_actual_units")}, {}},
    {"VarianceFromItsBuilderBlock", kSalesVariance, true, 3, 3, {}, kSales},
    {"NoFamily",
     kPersonnel,
     false,
     1,
     0,
     {QStringLiteral("db_personnel_pay"), QStringLiteral("db_personnel_count"), QStringLiteral("db_personnel_medium")},
     {}},
};

using testsupport::PrintTo;
// The using-declaration above brings PrintTo into the namespace of the case structs, where
// GoogleTest's argument-dependent lookup searches when it prints a parameter.
INSTANTIATE_TEST_SUITE_P(Cases, SeedFamily, testing::ValuesIn(kFamilyCases), testsupport::CaseName{});

// Each member of an insert group gets a rule naming the other members, so pay points to count and
// count to pay. The third data range, db_personnel_medium, is in no group and therefore gets no
// rule.
TEST(TableDefinitions, InsertGroupGivesDuplicateInsertRules)
{
    auto f = sampleFixture();
    auto item = f->builder.tableDefinitions()->Item(kPersonnel);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->DuplicateInsertCol, 21);
    EXPECT_EQ(item->objInsertRules.xml(),
              QStringLiteral("<duplicateInsertRules col=\"21\"><duplicateInsertRule id=\"db_personnel_pay\">"
                             "db_personnel_count</duplicateInsertRule><duplicateInsertRule id=\"db_personnel_count\">"
                             "db_personnel_pay</duplicateInsertRule></duplicateInsertRules>"));
}

TEST(TableDefinitions, SeedRowsCarryHideRangesResetsAndLinks)
{
    auto f = sampleFixture();
    auto tables = f->builder.tableDefinitions();
    auto profit = tables->Item(kProfit);
    ASSERT_TRUE(profit);
    // With formulas on, which is how the collection starts, the hide list is the formula's own
    // text as a single entry, leading equals sign included; it is not split at its commas.
    EXPECT_EQ(items(profit->colHideRanges), QStringList{kProfitHide});
    EXPECT_EQ(items(profit->colShowRanges),
              (QStringList{QStringLiteral("rowhide_pl_percent"),
                           QStringLiteral("rowhide_pl_categories"),
                           QStringLiteral("rowhide_pl_other"),
                           QStringLiteral("rowhide_pl_books"),
                           QStringLiteral("colhide_pl_year")}));
    EXPECT_EQ(items(profit->LinkedTables), QStringList{kCash});
    ASSERT_EQ(profit->colFormulaResets->count(), 1);
    EXPECT_EQ(profit->colFormulaResets->item(1)->FormulaResetRange, QStringLiteral("fr_profit_payroll"));

    auto breakEven = tables->Item(kBreakEven);
    ASSERT_EQ(breakEven->colFormulaResets->count(), 1);
    EXPECT_EQ(breakEven->colFormulaResets->item(1)->TargetRange, QStringLiteral("db_breakeven_inputs"));
    EXPECT_EQ(breakEven->FixedCols2, 1);
    EXPECT_EQ(tables->Item(kMilestones)->InsertRulesCol, 20);

    // Read with formulas off, the hide list is what its formula computes.
    tables->setUseLoadFormulas(false);
    // The item must be fetched again, since the one read earlier holds the formula. The sample's
    // answers show percent rows and hide the other three groups, so the formula gives
    // ",rowhide_pl_categories,rowhide_pl_other,rowhide_pl_books". The empty piece before the first
    // comma is dropped, which leaves three entries.
    EXPECT_EQ(items(tables->Item(kProfit)->colHideRanges),
              (QStringList{QStringLiteral("rowhide_pl_categories"),
                           QStringLiteral("rowhide_pl_other"),
                           QStringLiteral("rowhide_pl_books")}));
}

TEST(TableDefinitions, SaveWritesTwentyFiveColumnsAndKeepsFormulas)
{
    auto f = sampleFixture();
    auto tables = f->builder.tableDefinitions();
    auto profit = tables->Item(kProfit);
    const int sheet = sheetOf(*f, QStringLiteral("Table Definitions"));
    const int row = tables->rows().FindRow(kProfit);
    // Written after the item was loaded, so the item knows nothing of this text. If Save wrote a
    // 26th column, it would replace the text with what was loaded before.
    f->book().setValue(sheet, row, 26, platform::sheet::Value::fromText(QStringLiteral("beyond")));
    // Clearing the record here and again before the second Save leaves just the calls that Save
    // itself makes, so the whole list can be compared.
    f->master.calls.clear();

    tables->Save(profit);
    EXPECT_EQ(f->master.calls, QStringList{u"RefreshTableDefinition " + kProfit});
    // The book returns formulas without the leading equals sign, while the item keeps it, hence
    // mid(1).
    EXPECT_EQ(f->book().formula(sheet, row, 15), kProfitHide.mid(1));
    EXPECT_EQ(f->book().value(sheet, row, 26).toText(), QStringLiteral("beyond"));
    EXPECT_EQ(f->book().value(sheet, row, 27).toText(), QStringLiteral("colhide_pl_year"));

    // A changed title leads to a different master call: the titles are refreshed instead of the
    // single definition, because the title is shown in more places than its own row.
    profit->setTitle(QStringLiteral("Income Statement"));
    f->master.calls.clear();
    tables->Save(profit);
    EXPECT_EQ(f->master.calls, QStringList{QStringLiteral("RefreshTableTitles")});

    // A second fixture on the reopened book shows that the title and the hide formula reached the
    // stored workbook, not just the item in memory.
    auto reopened = saveAndReopen(f->book());
    Fixture again(reopened);
    auto back = again.builder.tableDefinitions()->Item(kProfit);
    EXPECT_EQ(back->Title(), QStringLiteral("Income Statement"));
    EXPECT_EQ(items(back->colHideRanges), items(profit->colHideRanges));
}

// Loading with formulas off puts computed text in the item, and Save writes that text over the
// formula in column 15. Code that means to save an item must therefore load it with formulas on.
TEST(TableDefinitions, ItemReadWithoutFormulasAndSavedTurnsFormulasIntoTexts)
{
    auto f = sampleFixture();
    auto tables = f->builder.tableDefinitions();
    tables->setUseLoadFormulas(false);
    tables->Save(tables->Item(kProfit));
    const int sheet = sheetOf(*f, QStringLiteral("Table Definitions"));
    EXPECT_TRUE(f->book().formula(sheet, tables->rows().FindRow(kProfit), 15).isEmpty());
}

struct TableDefinitionsAddCase
{
    const char* name;
    QString worksheet;
    QString templateId;
    QString tableRange;
};

class TableDefinitionsAdd : public testing::TestWithParam<TableDefinitionsAddCase>
{
};

// Add has to create the sheet, the definition row and two names: table_k1 for the table's area and
// dba_k1 for its list of data ranges. Reopening the book then shows that the new row can be found
// by its key.
TEST_P(TableDefinitionsAdd, MakesSheetRowAndNames)
{
    const TableDefinitionsAddCase& c = GetParam();
    auto f = sampleFixture();
    // Dialogs are switched on only for a case that has a template to choose. With an empty
    // templateId, Add must finish without asking, and the table gets the default area A1:F20.
    f->builder.setUseDialogs(!c.templateId.isEmpty());
    f->dialogs->templateId = c.templateId;
    auto tables = f->builder.tableDefinitions();
    const int before = tables->Count();
    auto item = tables->Add(QStringLiteral("k1"), QStringLiteral("Sales"), c.worksheet);
    ASSERT_TRUE(item);
    EXPECT_EQ(tables->Count(), before + 1);
    EXPECT_GT(f->book().sheetIndex(c.worksheet), 0);
    EXPECT_EQ(f->book().nameRefersTo(QStringLiteral("table_k1")), c.tableRange);
    // The sample's 13 definitions take rows 2 to 14 below the heading row, so the new one lands in
    // row 15. S is column 19 of that row. Adding a seeded table moves this address.
    EXPECT_EQ(f->book().nameRefersTo(QStringLiteral("dba_k1")), QStringLiteral("'Table Definitions'!$S$15"));
    EXPECT_EQ(items(item->RangeNames), QStringList{QStringLiteral("table_k1")});
    EXPECT_EQ(item->dbRangeGroupName, QStringLiteral("dba_k1"));
    EXPECT_EQ(f->master.calls.last(), QStringLiteral("RefreshTableTitles"));

    auto reopened = saveAndReopen(f->book());
    Fixture again(reopened);
    auto back = again.builder.tableDefinitions()->Item(QStringLiteral("k1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Worksheet, c.worksheet);
    EXPECT_EQ(back->Title(), QStringLiteral("Sales"));
}

// In a reference, a sheet name with a blank or an apostrophe needs single quotes around it, and an
// apostrophe inside is doubled: Owner's Draw becomes 'Owner''s Draw'. A plain name such as Sheet9
// stays unquoted.
const TableDefinitionsAddCase kTableDefinitionsAddCases[] = {
    {"PlainSheet", QStringLiteral("Sheet9"), QString(), QStringLiteral("Sheet9!$A$1:$F$20")},
    {"SheetNameWithBlanksIsQuoted", QStringLiteral("My Sales"), QString(), QStringLiteral("'My Sales'!$A$1:$F$20")},
    {"ApostropheDoubled", QStringLiteral("Owner's Draw"), QString(), QStringLiteral("'Owner''s Draw'!$A$1:$F$20")},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         TableDefinitionsAdd,
                         testing::ValuesIn(kTableDefinitionsAddCases),
                         testsupport::CaseName{});

TEST(TableDefinitions, AddAppliesTheChosenTemplateThroughTheMaster)
{
    auto f = sampleFixture();
    f->dialogs->templateId = QStringLiteral("T9");
    auto tables = f->builder.tableDefinitions();
    // The master's template command fills five rows and eight columns of the new sheet.
    f->book().addSheet(QStringLiteral("Sheet9"));
    // The recorded master does not fill the sheet, so one entry in the far corner stands for the
    // template's result. Row 5, column 8 is H5, which makes the table's area A1:H5 rather than the
    // default A1:F20.
    f->book().setEntry(f->book().sheetIndex(QStringLiteral("Sheet9")), 5, 8, QStringLiteral("x"));
    f->master.view.setCurrentSheet(f->book().sheetIndex(QStringLiteral("Sheet9")));
    auto item = tables->Add(QStringLiteral("k2"), QStringLiteral("Templated"), QStringLiteral("Sheet9"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(f->master.calls.contains(QStringLiteral("ApplyTableTemplate k2 T9 Sheet9")));
    EXPECT_EQ(f->book().nameRefersTo(QStringLiteral("table_k2")), QStringLiteral("Sheet9!$A$1:$H$5"));
}

// An empty worksheet name makes Add ask for one. When no answer comes back, it must return null
// before touching the sheet or the names, so the count stays the same and table_k1 is not defined.
TEST(TableDefinitions, AddWithoutAChosenWorksheetWritesNothing)
{
    auto f = sampleFixture();
    auto tables = f->builder.tableDefinitions();
    const int before = tables->Count();
    EXPECT_FALSE(tables->Add(QStringLiteral("k1"), QStringLiteral("Sales"), QString()));
    // Comparing the whole list also shows that the template question is not asked once the
    // worksheet question has gone unanswered.
    EXPECT_EQ(f->dialogs->asked, QStringList{QStringLiteral("worksheet Sales")});
    EXPECT_EQ(tables->Count(), before);
    EXPECT_FALSE(f->book().hasName(QStringLiteral("table_k1")));
}

/** A book whose "Table Definitions" sheet holds rows with the given ids and nothing else. */
std::unique_ptr<Fixture> rowsFixture(const QStringList& ids)
{
    auto f = std::make_unique<Fixture>();
    auto tables = f->builder.tableDefinitions();
    const int sheet = f->book().sheetIndex(QStringLiteral("Table Definitions"));
    // Row 1 is left for the headings, so the first id goes in row 2 and tests can address it
    // there. Column 3 holds the id that Item searches for; the other columns stay blank until a
    // test fills them.
    int row = 2;
    for (const QString& id : ids) {
        f->book().setValue(sheet, row, 1, platform::sheet::Value::fromText(u"Table " + id));
        f->book().setValue(sheet, row, 3, platform::sheet::Value::fromText(id));
        ++row;
    }
    return f;
}

// key is the id under test and others are the ids of the remaining rows, which decide whether key
// has relatives in the book.
struct PavCase
{
    const char* name;
    QStringList others;
    QString key;
    bool pav;
};

class DetermineIsPAVobject : public testing::TestWithParam<PavCase>
{
};

TEST_P(DetermineIsPAVobject, LooksForFamilyMembers)
{
    const PavCase& c = GetParam();
    auto f = rowsFixture(QStringList{c.key} + c.others);
    EXPECT_EQ(f->builder.tableDefinitions()->Item(c.key)->PAVObject, c.pav);
}

// An id starting with 21 is in a family even when alone. One starting with 20 needs a relative
// with the same remainder: 20AB counts with 22AB or 24AB present, but 23AB is not enough.
const PavCase kPavCases[] = {
    {"ActualIsAlwaysInAFamily", {}, QStringLiteral("21AB"), true},
    {"PlannedWithSecondYear", {QStringLiteral("24AB")}, QStringLiteral("20AB"), true},
    {"PlannedWithVariance", {QStringLiteral("22AB")}, QStringLiteral("20AB"), true},
    {"PlannedAlone", {QStringLiteral("23AB")}, QStringLiteral("20AB"), false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DetermineIsPAVobject, testing::ValuesIn(kPavCases), testsupport::CaseName{});

// cells is the content of the dba range from left to right; the other two lists say how it should
// be divided between data ranges and the last saved id.
struct DbaCase
{
    const char* name;
    QStringList cells; // empty: the name is not defined
    QStringList dataRanges;
    QString lastSaved;
};

class GetDBARangeInfo : public testing::TestWithParam<DbaCase>
{
};

TEST_P(GetDBARangeInfo, ListsDataRangesAndTheLastSavedId)
{
    const DbaCase& c = GetParam();
    auto f = rowsFixture({QStringLiteral("30AB")});
    const int sheet = f->book().addSheet(QStringLiteral("Lists"));
    for (int i = 0; i < c.cells.size(); ++i)
        f->book().setEntry(sheet, 1, i + 1, c.cells.at(i));
    // The last column letter comes from the number of cells: three cells give 'A' + 3 - 1 = 'C',
    // so the name refers to Lists!$A$1:$C$1. This arithmetic holds for up to 26 cells.
    if (!c.cells.isEmpty())
        f->book().defineName(QStringLiteral("dba_30AB"),
                             QStringLiteral("Lists!$A$1:$%1$1").arg(QChar(char16_t(u'A' + c.cells.size() - 1))));
    const int defs = f->book().sheetIndex(QStringLiteral("Table Definitions"));
    // Column 5 links the row to its dba name. It is filled in every case, so UndefinedName covers
    // a row that points to a name the book lacks; that gives empty results, not a failure.
    f->book().setValue(defs, 2, 5, platform::sheet::Value::fromText(QStringLiteral("dba_30AB")));
    auto item = f->builder.tableDefinitions()->Item(QStringLiteral("30AB"));
    EXPECT_EQ(items(item->colDataRanges), c.dataRanges);
    EXPECT_EQ(item->LastSavedID, c.lastSaved);
}

// Entries beginning with db_ in either letter case are data ranges and keep their spelling, as
// Db_costs shows. The closing 1234abcd has no such prefix and becomes the last saved id; a blank
// last cell leaves that id empty.
const DbaCase kDbaCases[] = {
    {"RangesThenId",
     {QStringLiteral("db_sales"), QStringLiteral("Db_costs"), QStringLiteral("1234abcd")},
     {QStringLiteral("db_sales"), QStringLiteral("Db_costs")},
     QStringLiteral("1234abcd")},
    {"EmptyLastCell", {QStringLiteral("db_sales"), QString()}, {QStringLiteral("db_sales")}, QString()},
    {"UndefinedName", {}, {}, QString()},
};

INSTANTIATE_TEST_SUITE_P(Cases, GetDBARangeInfo, testing::ValuesIn(kDbaCases), testsupport::CaseName{});

struct GroupCase
{
    const char* name;
    QString marker;
    QString expected;
};

class InsertGroups : public testing::TestWithParam<GroupCase>
{
};

// Builds an insert group by hand. The marker text stands beside each data range and is also a
// defined name, whose cells list the group's members.
TEST_P(InsertGroups, RepeatInsertedRowsInTheOtherMembers)
{
    const GroupCase& c = GetParam();
    auto f = rowsFixture({QStringLiteral("30AB")});
    platform::sheet::Book& book = f->book();
    const int sheet = book.addSheet(QStringLiteral("Data"));
    book.defineName(QStringLiteral("db_a"), QStringLiteral("Data!$A$2:$C$3"));
    book.defineName(QStringLiteral("db_b"), QStringLiteral("Data!$A$5:$C$6"));
    // The marker goes in column 35 on the first row of each range: row 2 for db_a and row 5 for
    // db_b.
    book.setValue(sheet, 2, 35, platform::sheet::Value::fromText(c.marker));
    book.setValue(sheet, 5, 35, platform::sheet::Value::fromText(c.marker));
    for (int i = 0; i < 3; ++i)
        book.setValue(sheet, 10 + i, 2, platform::sheet::Value::fromText(QStringList{"db_a", "db_b", "db_c"}.at(i)));
    book.defineName(c.marker.isEmpty() ? QStringLiteral("unused") : c.marker, QStringLiteral("Data!$B$10:$B$12"));
    const int defs = book.sheetIndex(QStringLiteral("Table Definitions"));
    // The column is given as a letter and comes out as a number: U is the 21st letter, hence
    // col="21" in the expected text.
    book.setValue(defs, 2, 10, platform::sheet::Value::fromText(QStringLiteral("U")));
    book.setValue(defs, 2, 18, platform::sheet::Value());
    // The dba list names db_a and db_b but not db_c. Rules are made for the listed ranges, so db_c
    // turns up as a member inside both rules without getting one of its own.
    book.defineName(QStringLiteral("dba_30AB"), QStringLiteral("Data!$A$20:$B$20"));
    book.setValue(sheet, 20, 1, platform::sheet::Value::fromText(QStringLiteral("db_a")));
    book.setValue(sheet, 20, 2, platform::sheet::Value::fromText(QStringLiteral("db_b")));
    book.setValue(defs, 2, 5, platform::sheet::Value::fromText(QStringLiteral("dba_30AB")));

    auto tables = f->builder.tableDefinitions();
    auto item = tables->Item(QStringLiteral("30AB"));
    EXPECT_EQ(item->objInsertRules.xml(), c.expected);
}

// The insertgroup prefix is matched in any letter case. The name group_x is defined and placed in
// the same way but lacks the prefix, so the element keeps its col attribute and has no rules.
const GroupCase kGroupCases[] = {
    {"LowerCase",
     QStringLiteral("insertgroup_x"),
     QStringLiteral("<duplicateInsertRules col=\"21\"><duplicateInsertRule id=\"db_a\">db_b,db_c</duplicateInsertRule>"
                    "<duplicateInsertRule id=\"db_b\">db_a,db_c</duplicateInsertRule></duplicateInsertRules>")},
    {"AnyLetterCase",
     QStringLiteral("InsertGroup_x"),
     QStringLiteral("<duplicateInsertRules col=\"21\"><duplicateInsertRule id=\"db_a\">db_b,db_c</duplicateInsertRule>"
                    "<duplicateInsertRule id=\"db_b\">db_a,db_c</duplicateInsertRule></duplicateInsertRules>")},
    {"NoMarker", QStringLiteral("group_x"), QStringLiteral("<duplicateInsertRules col=\"21\"/>")},
};

INSTANTIATE_TEST_SUITE_P(Cases, InsertGroups, testing::ValuesIn(kGroupCases), testsupport::CaseName{});

TEST(TableDefinitions, LookupsOutsideTheListAnswerNothing)
{
    auto f = sampleFixture();
    auto tables = f->builder.tableDefinitions();
    EXPECT_FALSE(tables->ItemByIndex(0));
    EXPECT_FALSE(tables->ItemByIndex(tables->Count() + 1));
    // Ids must match exactly: neither a trailing extra digit nor a leading blank is forgiven.
    EXPECT_FALSE(tables->Item(kSales + u'0'));
    EXPECT_FALSE(tables->Item(u' ' + kSales));
    // The property name is matched without regard to letter case, since the member is spelled
    // Worksheet. An unknown property name finds nothing and raises no error.
    auto found = tables->ItemByPropertyValue(QStringLiteral("worksheet"), QStringLiteral("Cash Flow"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ID(), kCash);
    EXPECT_FALSE(tables->ItemByPropertyValue(QStringLiteral("NoSuchProperty"), QStringLiteral("x")));
}

TEST(TableDefinitions, EmptySheetAndNewKeys)
{
    Fixture f;
    auto tables = f.builder.tableDefinitions();
    EXPECT_EQ(tables->Count(), 0);
    EXPECT_FALSE(tables->Item(QStringLiteral("x")));
    EXPECT_EQ(tables->Serialize(0, 0), QStringLiteral("<tableDefinitions>\r\n</tableDefinitions>"));
    auto added = tables->rows().AddNew(QString(), QStringLiteral("First"), QStringLiteral("Sheet1"));
    ASSERT_TRUE(added);
    // An empty key makes AddNew create one of 32 uppercase hexadecimal digits, the same form as
    // the seeded ids. On an empty sheet the new row is row 2.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(added->ID()).hasMatch());
    EXPECT_EQ(tables->rows().FindRow(added->ID()), 2);
}

// Three adjacent rows matter here: if a removal deleted row 2 and moved on to row 3, the
// definition that had slid up into row 2 would be skipped and the count would not reach 0.
TEST(TableDefinitions, RemoveAllDataLeavesNone)
{
    auto f = rowsFixture({QStringLiteral("10AA"), QStringLiteral("10AB"), QStringLiteral("10AC")});
    auto tables = f->builder.tableDefinitions();
    ASSERT_EQ(tables->Count(), 3);
    tables->RemoveAllData();
    EXPECT_EQ(tables->Count(), 0);
}

TEST(TableDefinitions, SerializeWrapsEveryDefinition)
{
    auto f = sampleFixture();
    const QString text = f->builder.tableDefinitions()->Serialize(0, 1);
    // The second argument is the indent depth: 1 puts one tab before the outer element and two
    // before each item, while the empty-sheet test passes 0 and gets none. Lines are joined by
    // CRLF, with none after the closing tag.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("\t<tableDefinitions>\r\n\t\t<tableDefItem id=\"20000000000000000000000000000100")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\t\t</tableDefItem>\r\n\t</tableDefinitions>")));
    EXPECT_EQ(text.count(QStringLiteral("<tableDefItem ")), 13);
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.loadXML(text));
}

// Init must come first, as it ties the object to the builder's workbook. Count then follows the
// book's own sheet count, and Add answers 0 and leaves the book unchanged.
TEST(TableWorksheets, CountsTheWorkbooksSheetsAndAddsNone)
{
    auto f = sampleFixture();
    TableWorksheets sheets;
    sheets.Init(f->builder);
    EXPECT_EQ(sheets.Count(), f->book().sheetCount());
    EXPECT_EQ(sheets.Add(QStringLiteral("New")), 0);
    EXPECT_EQ(sheets.Count(), f->book().sheetCount());
}

} // namespace
