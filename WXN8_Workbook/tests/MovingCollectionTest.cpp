/*
 * Checks the definition collections that use the rows of a workbook sheet as their storage. The
 * tests put cells into the sheet directly and read them through the collection, or go the other
 * way round, so both directions of the mapping are covered. The fixture supplies the book, the
 * builder that hands out the collections, and a master that records the calls it receives.
 */
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"

#include "WorkbookTestSupport.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using namespace workbooktest;
using platform::sheet::Value;

namespace {

int definitionsSheet(Fixture& f)
{
    return f.book().sheetIndex(QStringLiteral("Table Definitions"));
}

// Writes behind the collection's back, title in column 1 and id in column 3. An empty title
// becomes an empty cell, not a cell with empty text.
void putRow(Fixture& f, int row, const QString& title, const QString& id)
{
    const int sheet = definitionsSheet(f);
    f.book().setValue(sheet, row, 1, title.isEmpty() ? Value() : Value::fromText(title));
    f.book().setValue(sheet, row, 3, Value::fromText(id));
}

// The list reaches down to the last row with a title. With a title in row 2 only, the untitled row
// 3 lies outside and the count is 1; a title in row 4 draws row 3 in and the count is 3.
TEST(MovingCollectionWxn6, RowWithoutTitleCountsOnlyInsideTheList)
{
    Fixture f;
    auto tables = f.builder.tableDefinitions();
    putRow(f, 2, QStringLiteral("First"), QStringLiteral("10A1"));
    putRow(f, 3, QString(), QStringLiteral("10A2"));
    EXPECT_EQ(tables->Count(), 1);
    EXPECT_FALSE(tables->Item(QStringLiteral("10A2")));
    putRow(f, 4, QStringLiteral("Third"), QStringLiteral("10A3"));
    EXPECT_EQ(tables->Count(), 3);
    auto untitled = tables->Item(QStringLiteral("10A2"));
    ASSERT_TRUE(untitled);
    EXPECT_TRUE(untitled->Title().isEmpty());
}

// The cell stores the formula without its equals sign, and reading the title puts the sign back.
// With load formulas switched off the same cell gives its calculated text, Sales 2025.
TEST(MovingCollectionWxn6, TitleBeginningWithEqualsIsWrittenAsFormula)
{
    Fixture f;
    auto tables = f.builder.tableDefinitions();
    auto item = tables->Add(QStringLiteral("k1"), QStringLiteral("=\"Sales \"&2025"), QStringLiteral("Sheet9"));
    ASSERT_TRUE(item);
    const int row = tables->rows().FindRow(QStringLiteral("k1"));
    EXPECT_EQ(f.book().formula(definitionsSheet(f), row, 1), QStringLiteral("\"Sales \"&2025"));
    EXPECT_EQ(tables->Item(QStringLiteral("k1"))->Title(), QStringLiteral("=\"Sales \"&2025"));
    tables->setUseLoadFormulas(false);
    EXPECT_EQ(tables->Item(QStringLiteral("k1"))->Title(), QStringLiteral("Sales 2025"));
}

// Saving rewrites the item's own columns, including the empty ones, so the stray text in column 4
// goes. Column 8 lies past them and is left alone.
TEST(MovingCollectionWxn6, WritingClearsTheColumnsTheItemLeavesEmpty)
{
    Fixture f;
    auto charts = f.builder.chartDefinitions();
    auto chart = charts->Add(QStringLiteral("C1"), QStringLiteral("Chart"), QString());
    const int sheet = f.book().sheetIndex(QStringLiteral("Chart Definitions"));
    f.book().setValue(sheet, 2, 4, Value::fromText(QStringLiteral("stray")));
    f.book().setValue(sheet, 2, 8, Value::fromText(QStringLiteral("beyond")));
    charts->Save(chart);
    EXPECT_TRUE(f.book().value(sheet, 2, 4).isEmpty());
    EXPECT_EQ(f.book().value(sheet, 2, 8).toText(), QStringLiteral("beyond"));
}

// The row stays at 2 and only its key changes. A second change from old_key fails because no row
// carries that key any more.
TEST(MovingCollectionWxn6, ChangeKeyDropsARangeNameOfTheOldKey)
{
    Fixture f;
    auto tables = f.builder.tableDefinitions();
    putRow(f, 2, QStringLiteral("First"), QStringLiteral("old_key"));
    f.book().defineName(QStringLiteral("old_key"), QStringLiteral("Sheet1!$A$1"));
    auto moved = tables->rows().ChangeKey(QStringLiteral("old_key"), QStringLiteral("new_key"));
    ASSERT_TRUE(moved);
    EXPECT_FALSE(f.book().hasName(QStringLiteral("old_key")));
    EXPECT_EQ(tables->rows().FindRow(QStringLiteral("new_key")), 2);
    EXPECT_FALSE(tables->rows().ChangeKey(QStringLiteral("old_key"), QStringLiteral("other")));
    // Without a name of the old key nothing else happens.
    EXPECT_TRUE(tables->rows().ChangeKey(QStringLiteral("new_key"), QStringLiteral("third")));
}

TEST(MovingCollectionWxn6, SaveOfAKeyWithoutARowWritesNothing)
{
    Fixture f;
    auto tables = f.builder.tableDefinitions();
    auto item = std::make_shared<TableDefItem>();
    item->setID(QStringLiteral("nowhere"));
    tables->Save(item);
    EXPECT_EQ(tables->Count(), 0);
    // The refresh is reported to the master even though no row was found and nothing was written.
    EXPECT_EQ(f.master.calls, QStringList{QStringLiteral("RefreshTableDefinition nowhere")});
}

} // namespace
