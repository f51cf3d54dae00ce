/*
 * Checks the XLSX writer and reader against each other, and the reader alone against packages put
 * together by hand. One sample WorkbookModel feeds the round trip, the test for repeatable bytes
 * and the truncated inputs; a field added to it is covered only if the round trip compares it. For
 * markup that needs to be exact or broken, a helper wraps raw sheet XML in a small ZIP package. A
 * read either fills the model, with skipped cells showing up as warnings, or returns false with an
 * error text.
 */
#include "platform/sheet/io/XlsxReader.h"
#include "platform/sheet/io/XlsxWriter.h"
#include "platform/sheet/io/ZipWriter.h"

#include <gtest/gtest.h>

using namespace platform::sheet::io;

namespace {

// The style is an index into WorkbookModel::styles; 0 picks the default CellStyle that the sample
// book puts first.
CellRecord cell(int row, int col, CellValue value, const QString& formula = {}, int style = 0)
{
    return CellRecord{row, col, value, formula, style};
}

WorkbookModel xlsxSampleBook()
{
    WorkbookModel book;
    CellStyle money;
    money.numberFormat = "$#,##0_);[Red]($#,##0)";
    money.fontName = "Verdana";
    money.fontSize = 12;
    money.fontColor = 0x0000FF;  // red
    money.bold = true;
    money.italic = true;
    money.underline = true;
    money.strikeout = true;
    money.horizontal = 4;
    money.vertical = 1;
    money.wrap = true;
    money.locked = false;
    money.hidden = true;
    // The four borders differ in style and colour, so a mix-up of sides shows, and 0x123456 would
    // change if its bytes were reversed.
    money.left = {1, 0x00FF00};
    money.right = {2, 0};
    money.top = {5, 0xFF0000};
    money.bottom = {6, 0x123456};
    money.pattern = 1;
    money.patternForeground = 0x00FFFF;
    CellStyle unit;
    // The quotes belong to the number format and have to survive being stored in an XML attribute.
    unit.numberFormat = "0.0\" kg\"";
    unit.vertical = 2;
    unit.pattern = 9;
    unit.patternForeground = 0x808080;
    unit.patternBackground = 0x102030;
    // Cells refer to styles by position, 1 for money and 2 for unit, so this order must stay in
    // step with the style arguments below.
    book.styles = {CellStyle{}, money, unit};

    SheetModel first;
    first.name = "Plan Data";
    first.isProtected = true;
    // Listed by row, then column, because expectSameCells compares by index. 0.1 + 0.2 is
    // 0.30000000000000004 and needs 17 significant digits to survive. NOW() has a formula but no
    // stored result. In row 4, \x01 is not allowed in XML 1.0, and the literal _x0041_ looks like
    // the escape for the letter A, so both depend on the _xHHHH_ escaping of SpreadsheetML. Row
    // 65536 and column 256 are the last ones of the grid.
    first.cells = {
        cell(1, 1, CellValue::fromText("  leading and trailing  ")),
        cell(1, 2, CellValue::fromNumber(0.1 + 0.2), {}, 1),
        cell(1, 3, CellValue::fromBool(true)),
        cell(2, 1, CellValue::fromError("#DIV/0!")),
        cell(2, 2, CellValue::fromNumber(-1.5e-300), {}, 2),
        cell(3, 1, CellValue::fromNumber(42), "SUM(B1:B2)*2"),
        cell(3, 2, CellValue::fromText("a<b & \"c\""), "A1&\"<x>\""),
        cell(3, 3, CellValue::fromBool(false), "B1>5"),
        cell(3, 4, CellValue::fromError("#REF!"), "#REF!+1"),
        cell(3, 5, CellValue{}, "NOW()"),
        cell(4, 256, CellValue::fromText(QString::fromUtf8("line\nbreak\ttab \x01 _x0041_ \xe2\x82\xac"))),
        cell(65536, 1, CellValue::fromNumber(1)),
    };
    // Column 3 and row 7 combine a size of 0 with the hidden flag, while column 2 and row 9 are
    // hidden without a size. Both forms must come back as they went in.
    first.columnWidths = {{1, 2304 * 2}, {3, 0}, {256, 100}};
    first.hiddenColumns = {2, 3};
    first.rowHeights = {{2, 600}, {7, 0}};
    first.hiddenRows = {7, 9};

    SheetModel second;
    second.name = "O'Brien's";
    second.visibility = SheetModel::Visibility::Hidden;
    second.cells = {cell(1, 1, CellValue::fromText("x"), {}, 2)};
    SheetModel third;
    third.name = "Very";
    third.visibility = SheetModel::Visibility::VeryHidden;

    book.sheets = {first, second, third};
    // The last field is a zero-based sheet index that ties the name to one sheet, here 2 for Very;
    // -1 leaves it open to the whole workbook. Inputs joins two areas with a comma.
    book.names = {{"Inputs", "'Plan Data'!$A$1:$B$2,'Plan Data'!$C$3", -1},
                  {"other", "'O''Brien''s'!$A$1", -1},
                  {"Local", "Very!$B$2", 2}};
    book.iterate = true;
    book.maxIterations = 250;
    book.maxChange = 0.0005;
    return book;
}

// Compares by position, so equal cells in another order count as different. The size check keeps
// the indexing within b.cells; being an ASSERT in a helper, it leaves only this function and the
// calling test goes on.
void expectSameCells(const SheetModel& a, const SheetModel& b)
{
    ASSERT_EQ(a.cells.size(), b.cells.size()) << a.name.toStdString();
    for (size_t i = 0; i < a.cells.size(); ++i) {
        SCOPED_TRACE(QString("%1 R%2C%3").arg(a.name).arg(a.cells[i].row).arg(a.cells[i].col).toStdString());
        EXPECT_EQ(b.cells[i].row, a.cells[i].row);
        EXPECT_EQ(b.cells[i].col, a.cells[i].col);
        EXPECT_TRUE(b.cells[i].value == a.cells[i].value) << b.cells[i].value.text.toStdString();
        EXPECT_EQ(b.cells[i].formula, a.cells[i].formula);
        EXPECT_EQ(b.cells[i].style, a.cells[i].style);
    }
}

// Builds a package with one sheet named S around the given row markup, which goes in unescaped so
// that a caller can pass broken XML on purpose. A relative sheetTarget starts from the workbook's
// folder, so the default folds to xl/worksheets/s.xml; one with a leading slash starts at the
// package root.
QByteArray package(const QByteArray& sheetXml,
                   const QByteArray& sharedStrings = {},
                   const QByteArray& sheetTarget = "worksheets/../worksheets/s.xml")
{
    ZipWriter zip;
    zip.add("_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"r1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"/xl/workbook.xml\"/></Relationships>");
    zip.add("xl/workbook.xml",
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
            "name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"" + sheetTarget + "\"/><Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"strings.xml\"/></Relationships>");
    zip.add("xl/worksheets/s.xml", "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                   "<sheetData>" + sheetXml + "</sheetData></worksheet>");
    if (!sharedStrings.isEmpty())
        zip.add("xl/strings.xml", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                  + sharedStrings + "</sst>");
    return zip.finish();
}

} // namespace

TEST(Xlsx, RoundTripKeepsEverythingTheBookHolds)
{
    const WorkbookModel book = xlsxSampleBook();
    const QByteArray bytes = XlsxWriter::write(book);
    ASSERT_FALSE(bytes.isEmpty());
    WorkbookModel back;
    QString error;
    ASSERT_TRUE(XlsxReader::read(bytes, back, &error)) << error.toStdString();

    // The loop indexes both books, so a wrong count has to stop the test here.
    ASSERT_EQ(back.sheets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const SheetModel& a = book.sheets[i];
        const SheetModel& b = back.sheets[i];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.visibility, a.visibility);
        EXPECT_EQ(b.isProtected, a.isProtected);
        EXPECT_EQ(b.columnWidths, a.columnWidths);
        EXPECT_EQ(b.hiddenColumns, a.hiddenColumns);
        EXPECT_EQ(b.rowHeights, a.rowHeights);
        EXPECT_EQ(b.hiddenRows, a.hiddenRows);
        expectSameCells(a, b);
    }
    ASSERT_EQ(back.styles.size(), book.styles.size());
    // Compared by position: merged or reordered styles would leave the style numbers in the cells
    // pointing elsewhere.
    for (size_t i = 0; i < book.styles.size(); ++i)
        EXPECT_TRUE(back.styles[i] == book.styles[i]) << "style " << i;
    ASSERT_EQ(back.names.size(), book.names.size());
    for (size_t i = 0; i < book.names.size(); ++i) {
        EXPECT_EQ(back.names[i].name, book.names[i].name);
        EXPECT_EQ(back.names[i].refersTo, book.names[i].refersTo);
        EXPECT_EQ(back.names[i].localSheet, book.names[i].localSheet);
    }
    EXPECT_TRUE(back.iterate);
    EXPECT_EQ(back.maxIterations, 250);
    EXPECT_DOUBLE_EQ(back.maxChange, 0.0005);
    EXPECT_TRUE(back.warnings.isEmpty());
}

// The two books are built separately, so the bytes may depend only on the content, not on object
// addresses or the clock.
TEST(Xlsx, SameBookGivesSameBytes)
{
    EXPECT_EQ(XlsxWriter::write(xlsxSampleBook()), XlsxWriter::write(xlsxSampleBook()));
}

TEST(Xlsx, ReadsSharedFormulasSharedAndInlineStringsAndDates)
{
    // B1 defines shared formula 0 and B3 only refers to it. C1 holds index 1, the second string,
    // whose two runs are joined while the phonetic text in rPh is left out. F1 has no value and
    // still counts as a cell.
    const QByteArray sheet =
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*2+$A$1</f>"
        "<v>3</v></c><c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line"
        "</t></r></is></c><c r=\"E1\" t=\"d\"><v>2024-01-31T12:00:00</v></c><c r=\"F1\"><f>_xlfn.CONCAT(C1)</f>"
        "</c></row><row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>7</v></c><c r=\"IW3\"><v>9</v></c></row>";
    const QByteArray strings =
        "<si><t>plain</t></si><si><r><rPr><b/></rPr><t xml:space=\"preserve\">rich </t></r><r><t>text</t></r>"
        "<rPh><t>skip</t></rPh></si>";
    WorkbookModel book;
    QString error;
    ASSERT_TRUE(XlsxReader::read(package(sheet, strings), book, &error)) << error.toStdString();
    const auto& cells = book.sheets.at(0).cells;
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[1].formula, "A1*2+$A$1");
    EXPECT_EQ(cells[2].value.text, "rich text");
    EXPECT_EQ(cells[3].value.text, "inline");
    // Day 45322 is 2024-01-31 in the 1900 date system, and noon adds half a day.
    EXPECT_DOUBLE_EQ(cells[4].value.number, 45322.5);
    EXPECT_EQ(cells[5].formula, "CONCAT(C1)");
    // B3 is two rows below B1, so the relative A1 becomes A3 while $A$1 stays.
    EXPECT_EQ(cells[6].formula, "A3*2+$A$1");
    EXPECT_EQ(cells[6].value.number, 7);
    EXPECT_EQ(book.warnings.size(), 1);  // IW3 lies beyond column 256
}

TEST(Xlsx, DamagedPackagesGiveAnErrorNeverACrash)
{
    const QByteArray good = XlsxWriter::write(xlsxSampleBook());
    std::vector<QByteArray> bad = {
        QByteArray(),
        "PK\3\4 nothing",
        package("<row r=\"1\"><c r=\"A1\"><v>1</v></c>"),  // unclosed row
        package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"),  // no such shared string
        package("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"),
        package("<row r=\"1\"><c r=\"A1\"><v>12abc</v></c></row>"),
        package("<!DOCTYPE x [<!ENTITY a \"b\">]><row/>"),
        // The sheet's relationship leads to the workbook part itself, or to the shared strings.
        package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", {}, "workbook.xml"),
        package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "<si><t>a</t></si>", "/xl/strings.xml"),
    };
    // Cuts at 1/16 to 15/16 of the file, so each piece lacks the end of the ZIP directory.
    for (int cut = 1; cut < 16; ++cut)
        bad.push_back(good.left(good.size() * cut / 16));
    for (const QByteArray& bytes : bad) {
        WorkbookModel book;
        QString error;
        EXPECT_FALSE(XlsxReader::read(bytes, book, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}
