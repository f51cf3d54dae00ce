// The edition's financial model recomputed by the workbook master as the program uses it: wrong entries and their
// correction.

#include "MasterTestSupport.h"

#include "platform/sheet/Value.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::sheet::Book;

/** "Sheet!cell #VALUE!" for every error on the statements' sheets. */
QStringList errorsInTheStatements(Book& book)
{
    QStringList found;
    for (const char* name : {"Profit and Loss", "Cash Flow", "Balance Sheet"}) {
        const int sheet = book.sheetIndex(QString::fromLatin1(name));
        for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                if (book.value(sheet, row, col).isError())
                    found << QStringLiteral("%1!%2%3 %4")
                                 .arg(QString::fromLatin1(name), platform::sheet::columnName(col))
                                 .arg(row)
                                 .arg(book.value(sheet, row, col).toText());
            }
        }
    }
    return found;
}

// June's "Catering orders" units on the bakery's sales forecast.
constexpr int kCateringUnits = 6;
constexpr int kJune = 8;

TEST(FinancialModel, ACorrectedEntryBringsTheStatementsBackAtOnce)
{
    mastertest::SampleMaster sample;
    ASSERT_TRUE(sample.ok);
    Book& book = sample.book();
    const int sales = sample.sheet(QStringLiteral("Sales Forecast"));
    book.setEntry(sales, kCateringUnits, kJune, QStringLiteral("x"));
    sample.master.Recalc();
    ASSERT_FALSE(errorsInTheStatements(book).isEmpty()) << "the wrong entry shows";
    book.setEntry(sales, kCateringUnits, kJune, QStringLiteral("30"));
    sample.master.Recalc();
    EXPECT_EQ(errorsInTheStatements(book), QStringList());
}

TEST(FinancialModel, AWorkbookSavedWhileBrokenRecomputesClean)
{
    mastertest::SampleMaster sample;
    ASSERT_TRUE(sample.ok);
    Book& book = sample.book();
    const int sales = sample.sheet(QStringLiteral("Sales Forecast"));
    book.setEntry(sales, kCateringUnits, kJune, QStringLiteral("x"));
    sample.master.Recalc();
    ASSERT_FALSE(errorsInTheStatements(book).isEmpty());
    // The entry corrected, and the workbook saved with the errors its loop still held.
    book.setValue(sales, kCateringUnits, kJune, platform::sheet::Value::fromNumber(30));
    const QString saved = sample.dir.filePath(QStringLiteral("saved.xlsx"));
    sample.master.Save(saved);
    WXN8_Workbook::BookviewMaster reopened;
    ASSERT_TRUE(reopened.Init(saved));
    reopened.Recalc();
    EXPECT_EQ(errorsInTheStatements(reopened.BookView()->book()), QStringList());
}

} // namespace
