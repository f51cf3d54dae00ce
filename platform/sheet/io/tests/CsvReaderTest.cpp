#include "platform/sheet/io/CsvReader.h"

#include <gtest/gtest.h>

using namespace platform::sheet::io;

namespace {

std::vector<CellRecord> cellsOf(const QByteArray& bytes)
{
    WorkbookModel book;
    QString error;
    EXPECT_TRUE(CsvReader::read(bytes, "Import", book, &error));
    EXPECT_EQ(book.sheets.size(), 1u);
    return book.sheets.empty() ? std::vector<CellRecord>() : book.sheets[0].cells;
}

} // namespace

TEST(CsvReader, ReadsTypedFieldsQuotesAndLineBreaks)
{
    const auto cells = cellsOf("\xEF\xBB\xBF" "1.5,text,TRUE,12%,\"a, \"\"quoted\"\"\nline\"\r\n"
                               ",=SUM(A1),\"-3e2\"\r\n\n\"last\"");
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0].value, CellValue::fromNumber(1.5));
    EXPECT_EQ(cells[1].value, CellValue::fromText("text"));
    EXPECT_EQ(cells[2].value, CellValue::fromBool(true));
    EXPECT_EQ(cells[3].value, CellValue::fromNumber(0.12));
    EXPECT_EQ(cells[4].value, CellValue::fromText("a, \"quoted\"\nline"));
    EXPECT_EQ(cells[5].row, 2);
    EXPECT_EQ(cells[5].col, 2);
    EXPECT_EQ(cells[5].value, CellValue::fromText("=SUM(A1)"));
    EXPECT_TRUE(cells[5].formula.isEmpty());
    EXPECT_EQ(cells[6].value, CellValue::fromNumber(-300));
    EXPECT_EQ(cells[7].row, 4);
    EXPECT_EQ(cells[7].value, CellValue::fromText("last"));
}

TEST(CsvReader, FallsBackToWindows1252WhenTheBytesAreNoUtf8)
{
    const auto cells = cellsOf("caf\xE9,\x80" "5");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].value.text, QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(cells[1].value.text, QString::fromUtf8("\xE2\x82\xAC" "5"));
}

TEST(CsvReader, LeavesOutFieldsBeyondTheSheet)
{
    WorkbookModel book;
    QString error;
    const QByteArray wide = QByteArray("x,").repeated(300);
    ASSERT_TRUE(CsvReader::read(wide, {}, book, &error));
    EXPECT_EQ(book.sheets[0].cells.size(), 256u);
    EXPECT_EQ(book.sheets[0].name, "Sheet1");
    EXPECT_EQ(book.warnings.size(), 1);
}
