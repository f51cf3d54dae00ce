#include "WXN8_AcctgTables/ImportedFigures.h"

#include "TableItemText.h"

#include <gtest/gtest.h>

using namespace WXN8_AcctgTables;
using acctgtablestest::monthsRow;
using acctgtablestest::numbers;
using acctgtablestest::zeros;

namespace {

const QString kTable = "T";
const QString kBlock = "db_sales_values_sales";
const QStringList kBlocks{"db_sales_values_sales"};
const PlanStart kJanuary{1, 2025};

// The sales table with the rows `rows` in its block of the rows from the books.
QString sales(const QStringList& rows)
{
    return acctgtablestest::tableItemText(
        {kBlock + '|' + rows.join(';')}, "<lastsavedid>S1</lastsavedid>", "startrow=\"5\" startcol=\"1\"");
}

const QString kTyped = monthsRow("Other sales", QStringList{"4444"} + zeros(11));
const QString kBread = monthsRow("Bread Sales", numbers(1, 12));

// A run that wrote a row of figures: they are the import's, by their month, also once the record is read back from
// its text; the figure typed before the run, and any other figure, are not.
TEST(ImportedFigures, KnowTheNumbersARunWroteByTheirMonth)
{
    ImportedFigures run;
    EXPECT_TRUE(run.isEmpty());
    run.update({sales({kTyped})}, {sales({kTyped, kBread})}, kJanuary, kBlocks);
    const ImportedFigures read(run.text());
    for (const ImportedFigures* record : std::initializer_list<const ImportedFigures*>{&run, &read}) {
        EXPECT_FALSE(record->isEmpty());
        EXPECT_TRUE(record->wrote(kTable, kBlock, "Bread Sales", {2, 2025}, "2"));
        EXPECT_TRUE(record->wrote(kTable, "DB_SALES_VALUES_SALES", "Bread Sales", {12, 2025}, "12.0"));
        EXPECT_FALSE(record->wrote(kTable, kBlock, "Bread Sales", {2, 2025}, "7")) << "another figure";
        EXPECT_FALSE(record->wrote(kTable, kBlock, "Bread Sales", {2, 2026}, "2")) << "another month";
        EXPECT_FALSE(record->wrote("U", kBlock, "Bread Sales", {2, 2025}, "2")) << "another table";
        EXPECT_FALSE(record->wrote(kTable, kBlock, "Other sales", {1, 2025}, "4444")) << "typed before the run";
    }
    EXPECT_TRUE(ImportedFigures("<importedfigures").isEmpty());
}

// A later run keeps what an earlier one wrote while it stands, and forgets a figure typed over it and the months that
// are no longer in the plan's first year.
TEST(ImportedFigures, ForgetFiguresTypedOverThemAndMonthsThatLeftTheYear)
{
    ImportedFigures record;
    record.update({sales({kTyped})}, {sales({kTyped, kBread})}, kJanuary, kBlocks);
    const QString typedOver = monthsRow("Bread Sales", QStringList{"1", "7"} + numbers(3, 12));
    const QString scones = monthsRow("Scones", numbers(101, 112));
    record.update({sales({kTyped, typedOver})}, {sales({kTyped, typedOver, scones})}, kJanuary, kBlocks);
    EXPECT_TRUE(record.wrote(kTable, kBlock, "Bread Sales", {1, 2025}, "1"));
    EXPECT_FALSE(record.wrote(kTable, kBlock, "Bread Sales", {2, 2025}, "7"));
    EXPECT_FALSE(record.wrote(kTable, kBlock, "Bread Sales", {2, 2025}, "2"));
    EXPECT_TRUE(record.wrote(kTable, kBlock, "Scones", {3, 2025}, "103"));
    // The plan now starts a month later, its figures under their months: January 2025 has left.
    const QString moved = monthsRow("Bread Sales", QStringList{"7"} + numbers(3, 12) + zeros(1));
    record.update({sales({moved})}, {sales({moved})}, {2, 2025}, kBlocks);
    EXPECT_FALSE(record.wrote(kTable, kBlock, "Bread Sales", {1, 2025}, "1"));
    EXPECT_TRUE(record.wrote(kTable, kBlock, "Bread Sales", {3, 2025}, "3"));
    EXPECT_FALSE(record.wrote(kTable, kBlock, "Scones", {3, 2025}, "103")) << "its row is gone";
}

} // namespace
