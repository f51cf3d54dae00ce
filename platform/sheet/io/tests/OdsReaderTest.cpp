/*
 * Checks how an OpenDocument spreadsheet becomes a workbook model and how its formulas become A1
 * text. A helper wraps a fragment of table XML in a content.xml and packs it in memory, so a
 * document test states just the tables it is about. The formula cases call the converter directly,
 * without a package. The last test feeds damaged documents and expects a refusal with a message.
 */
#include "platform/sheet/io/OdsReader.h"
#include "platform/sheet/io/ZipWriter.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace platform::sheet::io;

namespace {

// The body goes in unescaped and unchecked, which lets the damage test pass broken XML through. A
// body may use the namespace prefixes declared here.
QByteArray odsPackage(const QByteArray& body)
{
    ZipWriter zip;
    zip.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", false);
    zip.add("content.xml",
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
            "<office:body><office:spreadsheet>"
            + body + "</office:spreadsheet></office:body></office:document-content>");
    return zip.finish();
}

struct FormulaCase
{
    const char* name;
    const char* openFormula;
    const char* expected;
};

// Failures name the case.
using testsupport::PrintTo;

// In [$Data.$A$1] the dollar before the sheet is dropped and the point becomes an exclamation
// mark, giving Data!$A$1. Semicolons between arguments become commas, but the one inside a string
// stays.
const FormulaCase kFormulas[] = {
    {"LocalCell", "of:=[.A1]+1", "A1+1"},
    {"RangeAndSeparator", "of:=SUM([.A1:.B2];3)", "SUM(A1:B2,3)"},
    {"OtherSheet", "of:=[$Data.$A$1]*2", "Data!$A$1*2"},
    {"QuotedSheet", "of:=SUM([$'My Sheet'.A1:.B3])", "SUM('My Sheet'!A1:B3)"},
    {"StringKeepsSemicolon", "of:=IF([.A1]=\"a;b\";1;0)", "IF(A1=\"a;b\",1,0)"},
    {"ApostropheInSheet", "of:=['O''Brien'.A1]", "'O''Brien'!A1"},
};

class OpenFormulaCase : public testing::TestWithParam<FormulaCase>
{
};

} // namespace

TEST_P(OpenFormulaCase, BecomesA1Formula)
{
    EXPECT_EQ(formulaFromOpenFormula(GetParam().openFormula).toStdString(), GetParam().expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, OpenFormulaCase, testing::ValuesIn(kFormulas), testsupport::CaseName{});

TEST(OdsReader, ReadsValuesFormulasRepeatsAndNames)
{
    // The repeats span a sheet far larger than the book's: 2 + 1 + 16381 columns make 16384, and 1
    // + 2 + 1048570 rows put the date in row 1048574.
    const QByteArray body =
        "<table:calculation-settings><table:iteration table:status=\"enable\" table:steps=\"50\" "
        "table:minimum-difference=\"0.01\"/></table:calculation-settings>"
        "<table:table table:name=\"Plan\" table:protected=\"true\">"
        "<table:table-column table:number-columns-repeated=\"2\"/>"
        "<table:table-column table:visibility=\"collapse\"/>"
        "<table:table-column table:number-columns-repeated=\"16381\"/>"
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"2.5\"><text:p>2.5</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>b"
        "<text:span>c</text:span></text:p><text:p>second</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=[.A1]/0\" office:value-type=\"float\" office:value=\"0\" "
        "calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"16381\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\" table:visibility=\"collapse\">"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"boolean\" "
        "office:boolean-value=\"true\"><text:p>TRUE</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>"
        "<table:table-row><table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-31\"/>"
        "</table:table-row></table:table>"
        "<table:named-expressions><table:named-range table:name=\"Inputs\" "
        "table:cell-range-address=\"$Plan.$A$1:.$B$3\"/></table:named-expressions>";
    WorkbookModel book;
    QString error;
    ASSERT_TRUE(OdsReader::read(odsPackage(body), book, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    const SheetModel& sheet = book.sheets[0];
    EXPECT_TRUE(sheet.isProtected);
    EXPECT_EQ(sheet.hiddenColumns, std::set<int>({3}));
    EXPECT_EQ(sheet.hiddenRows, std::set<int>({2, 3}));
    // Three cells in row 1, then two repeated columns on two repeated rows: 3 + 2 * 2 = 7. The
    // long empty repeats must add no cells.
    ASSERT_EQ(sheet.cells.size(), 7u);
    EXPECT_EQ(sheet.cells[0].value, CellValue::fromNumber(2.5));
    // The space element with a count of 2 gives two spaces, the span's text joins on, and the
    // second paragraph starts a new line.
    EXPECT_EQ(sheet.cells[1].value, CellValue::fromText("a  bc\nsecond"));
    // The cell also states a float of 0. Its calcext type marks it as an error, and the error's
    // name stands in the cell's text.
    EXPECT_EQ(sheet.cells[2].value, CellValue::fromError("#DIV/0!"));
    EXPECT_EQ(sheet.cells[2].formula, "A1/0");
    EXPECT_EQ(sheet.cells[6].row, 3);
    EXPECT_EQ(sheet.cells[6].col, 2);
    EXPECT_EQ(sheet.cells[6].value, CellValue::fromBool(true));
    EXPECT_EQ(book.warnings.size(), 1);  // the date row lies beyond row 65536
    ASSERT_EQ(book.names.size(), 1u);
    // The sheet is written once, before the first corner, and the point before the second corner
    // goes.
    EXPECT_EQ(book.names[0].refersTo, "Plan!$A$1:$B$3");
    EXPECT_TRUE(book.iterate);
    EXPECT_EQ(book.maxIterations, 50);
}

TEST(OdsReader, DamagedDocumentsGiveAnError)
{
    const QByteArray good = odsPackage("<table:table table:name=\"S\"><table:table-row><table:table-cell "
                                       "office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
                                       "</table:table>");
    // In turn: a package cut in half, which loses the zip directory at its end; a table element
    // left open; a float that is no number; a document without a sheet.
    for (const QByteArray& bad : {good.left(good.size() / 2), odsPackage("<table:table>"),
                                  odsPackage("<table:table table:name=\"S\"><table:table-row><table:table-cell "
                                             "office:value-type=\"float\" office:value=\"x\"/></table:table-row>"
                                             "</table:table>"),
                                  odsPackage("")}) {
        // Fresh on each round, so a message cannot be left over from the round before.
        WorkbookModel book;
        QString error;
        EXPECT_FALSE(OdsReader::read(bad, book, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}
