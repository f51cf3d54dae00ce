/*
 * Checks how separated text becomes the cells of one sheet: types, quoting, encodings, separators
 * and the sheet's size. Apart from the size test, raw bytes go to a helper that reads them into a
 * fresh model and returns the cells of its single sheet. Empty fields give no cell, so the
 * expected counts cover filled fields, and rows and columns count from 1. The parameterized cases
 * also ask for the separator and the decimal mark on their own before the whole read.
 */
#include "platform/sheet/io/CsvReader.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

using namespace platform::sheet::io;

namespace {

// These checks do not stop the test: after a failed read the caller may get an empty list, so a
// test that indexes the result must assert its size first.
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
    // The byte order mark stands in a literal of its own because a hex escape takes all the hex
    // digits that follow it, and the 1 of 1.5 would be one of them.
    const auto cells = cellsOf("\xEF\xBB\xBF" "1.5,text,TRUE,12%,\"a, \"\"quoted\"\"\nline\"\r\n"
                               ",=SUM(A1),\"-3e2\"\r\n\n\"last\"");
    // Five cells on the first line, two on the second, none on the empty third and one on the
    // fourth.
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0].value, CellValue::fromNumber(1.5));
    EXPECT_EQ(cells[1].value, CellValue::fromText("text"));
    EXPECT_EQ(cells[2].value, CellValue::fromBool(true));
    EXPECT_EQ(cells[3].value, CellValue::fromNumber(0.12));
    EXPECT_EQ(cells[4].value, CellValue::fromText("a, \"quoted\"\nline"));
    // The empty field before the first comma gives no cell but still takes column 1.
    EXPECT_EQ(cells[5].row, 2);
    EXPECT_EQ(cells[5].col, 2);
    EXPECT_EQ(cells[5].value, CellValue::fromText("=SUM(A1)"));
    EXPECT_TRUE(cells[5].formula.isEmpty());
    EXPECT_EQ(cells[6].value, CellValue::fromNumber(-300));
    // The break inside the quoted field starts no row, while the empty line takes row 3.
    EXPECT_EQ(cells[7].row, 4);
    EXPECT_EQ(cells[7].value, CellValue::fromText("last"));
}

TEST(CsvReader, FallsBackToWindows1252WhenTheBytesAreNoUtf8)
{
    // 0xE9 followed by a comma is no UTF-8 sequence, so the text is read as Windows-1252, where
    // 0x80 is the euro sign.
    const auto cells = cellsOf("caf\xE9,\x80" "5");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].value.text, QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(cells[1].value.text, QString::fromUtf8("\xE2\x82\xAC" "5"));
}

// Thousands grouped by commas stand in quotes in a comma file: read in their en-US form whatever the user's region.
TEST(CsvReader, QuotedThousandsOfACommaFileAreNumbersInEveryRegion)
{
    // A default-constructed QLocale holds the current default. It is put back right after the
    // read, ahead of the ASSERT, which can leave the test early.
    const QLocale before;
    // German has a decimal comma, so a reading by region would turn 1,001 into 1.001.
    for (const QLocale& region : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(region.name().toStdString());
        QLocale::setDefault(region);
        const auto cells = cellsOf("Fee,\"1,001\",\"paid monthly, by card\"\nTotal,\"-12,345,678.5\",x\nRate,12.5,y\n");
        QLocale::setDefault(before);
        ASSERT_EQ(cells.size(), 9u);
        EXPECT_EQ(cells[1].value, CellValue::fromNumber(1001));
        EXPECT_EQ(cells[2].value, CellValue::fromText("paid monthly, by card"));
        EXPECT_EQ(cells[4].value, CellValue::fromNumber(-12345678.5));
        EXPECT_EQ(cells[7].value, CellValue::fromNumber(12.5));
    }
}

// "Unicode text" as spreadsheet programs save it: UTF-16 in either byte order, with its mark or without.
TEST(CsvReader, ReadsUtf16TextWithOrWithoutItsMark)
{
    const QString text = QString::fromUtf8("Caf\xC3\xA9\t1,001\t12.5\r\nTea\t3\t4\r\n");
    // Writes each UTF-16 unit as two bytes in the chosen order: U+00E9 becomes E9 00 in
    // little-endian order and 00 E9 in big-endian.
    const auto utf16 = [&](bool littleEndian, bool mark) {
        QByteArray bytes = mark ? QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") : QByteArray();
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
        }
        return bytes;
    };
    for (const bool littleEndian : {true, false}) {
        for (const bool mark : {true, false}) {
            SCOPED_TRACE(std::string(littleEndian ? "little" : "big") + (mark ? " with mark" : " without"));
            const auto cells = cellsOf(utf16(littleEndian, mark));
            ASSERT_EQ(cells.size(), 6u);
            EXPECT_EQ(cells[0].value, CellValue::fromText(QString::fromUtf8("Caf\xC3\xA9")));
            // The 12.5 beside it has a decimal point, so the comma in 1,001 groups thousands.
            EXPECT_EQ(cells[1].value, CellValue::fromNumber(1001));
            EXPECT_EQ(cells[2].value, CellValue::fromNumber(12.5));
            EXPECT_EQ(cells[5].row, 2);
            EXPECT_EQ(cells[5].value, CellValue::fromNumber(4));
        }
    }
}

TEST(CsvReader, LeavesOutFieldsBeyondTheSheet)
{
    WorkbookModel book;
    QString error;
    // 300 filled fields on one line: the first 256 fit the sheet, and the other 44 share one
    // warning.
    const QByteArray wide = QByteArray("x,").repeated(300);
    ASSERT_TRUE(CsvReader::read(wide, {}, book, &error));
    EXPECT_EQ(book.sheets[0].cells.size(), 256u);
    EXPECT_EQ(book.sheets[0].name, "Sheet1");
    EXPECT_EQ(book.warnings.size(), 1);
}

namespace {

struct SeparatedCase
{
    const char* name;
    QByteArray bytes;
    QChar separator;
    bool decimalComma;
    std::vector<CellValue> secondColumn; // the figures of the lines, in order
};

class CsvSeparators : public testing::TestWithParam<SeparatedCase>
{
};

} // namespace

TEST_P(CsvSeparators, AreFoundFromTheFileWithItsDecimalMark)
{
    const SeparatedCase& c = GetParam();
    const QString text = QString::fromUtf8(c.bytes);
    EXPECT_EQ(CsvReader::separatorOf(text), c.separator);
    EXPECT_EQ(CsvReader::decimalCommaIn(text, c.separator), c.decimalComma);
    std::vector<CellValue> figures;
    QStringList notes;
    for (const CellRecord& cell : cellsOf(c.bytes)) {
        if (cell.col == 2)
            figures.push_back(cell.value);
        if (cell.col == 3)
            notes << cell.value.text;
    }
    EXPECT_EQ(figures, c.secondColumn);
    // Text keeps its commas and points.
    EXPECT_TRUE(notes.contains("paid monthly, by card. Or cash")) << notes.join('|').toStdString();
}

// Each case has the note about paying by card in its third column, since the test looks for it. In
// the first case the point in 1.234,56 groups thousands, giving 1234.56, and the semicolon in the
// quoted field does not split it.
const SeparatedCase kSeparated[] = {
    {"SemicolonsAndDecimalCommas",
     "Rate;12,5;per hour\r\nHours;40;a week\r\nFee;1.234,56;paid monthly, by card. Or cash\r\nRefund;-0,5;\"a; b\"\r\n",
     u';',
     true,
     {CellValue::fromNumber(12.5), CellValue::fromNumber(40), CellValue::fromNumber(1234.56),
      CellValue::fromNumber(-0.5)}},
    {"SemicolonsAndDecimalPoints",
     "Rate;12.5;per hour\nFee;1234.56;paid monthly, by card. Or cash\n",
     u';',
     false,
     {CellValue::fromNumber(12.5), CellValue::fromNumber(1234.56)}},
    {"Tabs",
     "Rate\t12,5\tper hour\nFee\t3,25\tpaid monthly, by card. Or cash\n",
     u'\t',
     true,
     {CellValue::fromNumber(12.5), CellValue::fromNumber(3.25)}},
    {"CommasWithQuotedText",
     "Rate,12.5,per hour\nFee,3.25,\"paid monthly, by card. Or cash\"\n",
     u',',
     false,
     {CellValue::fromNumber(12.5), CellValue::fromNumber(3.25)}},
    {"Pipes",
     "Rate|12.5|per hour\nFee|1,234.56|paid monthly, by card. Or cash\n",
     u'|',
     false,
     {CellValue::fromNumber(12.5), CellValue::fromNumber(1234.56)}},
    // A title line above the figures, and a line of one field between them.
    {"SemicolonsOnMostLines",
     "Figures for 2025\nRate;12,5;per hour\n\nFee;3,25;paid monthly, by card. Or cash\n",
     u';',
     true,
     {CellValue::fromNumber(12.5), CellValue::fromNumber(3.25)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CsvSeparators, testing::ValuesIn(kSeparated), [](const auto& info) {
    return std::string(info.param.name);
});
