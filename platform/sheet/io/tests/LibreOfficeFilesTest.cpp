/*
 * Loads a workbook from an xlsx and from an ods file and holds both to one set of expectations.
 * The sheet names, some input cells, the hidden rows and columns, the defined names and the
 * iteration setting are checked once. The formulas and values of the second sheet are compared
 * twice, as loaded and after a full recalculation, so the stored results and our own must agree.
 */
#include "platform/sheet/io/WorkbookFile.h"

#include "platform/sheet/Book.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using namespace platform::sheet;
using namespace platform::sheet::io;

namespace {

// Row and column count from 1. The formula has no leading equals sign and is the same text for
// both formats.
struct Expected
{
    int row;
    int col;
    const char* formula;
    Value value;
};

// The "Model Data" sheet of libreoffice-source.fods as LibreOffice computed it.
const Expected kModel[] = {
    {1, 1, "Inputs!B1*Inputs!B2", Value::fromNumber(500)},
    {1, 2, "A1*(1+Inputs!B3)", Value::fromNumber(525)},
    {1, 3, "SUM(A1:B1)", Value::fromNumber(1025)},
    {3, 3, "C2+1", Value::fromNumber(1027)},
    {4, 1, "IF(Inputs!B4,\"open\",\"closed\")", Value::fromText("open")},
    {4, 2, "1/0", Value::fromError(ErrorCode::Div0)},
    {4, 3, "SUM(Revenue)", Value::fromNumber(2050)},
    {5, 1, "\"Total: \"&ROUND(C1,2)", Value::fromText("Total: 1025")},
    {5, 2, "B1>400", Value::fromBool(true)},
    {5, 3, "MAX(A1:C3)", Value::fromNumber(1027)},
};

class LibreOfficeFile : public testing::TestWithParam<const char*>
{
};

} // namespace

TEST_P(LibreOfficeFile, LoadsWithTheSameValuesAndFormulas)
{
    const auto book = WorkbookFile::load(testsupport::fixture(GetParam()));
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->sheetName(1), "Inputs");
    EXPECT_EQ(book->sheetName(2), "Model Data");
    EXPECT_TRUE(book->value(1, 1, 2) == Value::fromNumber(12.5));
    EXPECT_TRUE(book->value(1, 3, 2) == Value::fromNumber(0.05));
    EXPECT_TRUE(book->value(1, 4, 2) == Value::fromBool(true));
    EXPECT_TRUE(book->value(1, 5, 2) == Value::fromNumber(45322));  // 2024-01-31
    EXPECT_TRUE(book->value(1, 1, 3) == Value::fromText("hidden column"));
    EXPECT_TRUE(book->isColumnHidden(1, 3));
    EXPECT_TRUE(book->isRowHidden(1, 3));
    EXPECT_FALSE(book->isRowHidden(1, 2));

    // Pass 0 sees the book as loaded, pass 1 the recalculated one. The values build on each other:
    // 500 and 525 in A1 and B1 give 1025 in C1, and Revenue, which is A1:C1, sums to 2050.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Expected& e : kModel) {
            SCOPED_TRACE(QString("pass %1 R%2C%3").arg(pass).arg(e.row).arg(e.col).toStdString());
            EXPECT_EQ(book->formula(2, e.row, e.col).toStdString(), e.formula);
            EXPECT_TRUE(book->value(2, e.row, e.col) == e.value) << book->value(2, e.row, e.col).toText().toStdString();
        }
        // Our own recalculation gives what LibreOffice stored.
        book->recalcAll();
    }
    EXPECT_EQ(book->nameRefersTo("Revenue"), "'Model Data'!$A$1:$C$1");
    EXPECT_EQ(book->nameRefersTo("price"), "Inputs!$B$1");
    EXPECT_TRUE(book->isIterationEnabled());
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Made, LibreOfficeFile, testing::Values("libreoffice-made.xlsx", "libreoffice-made.ods"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The extension names the instance, because the dash and the dot of a
                             // file name may not stand in a test name.
                             return QString(info.param).section('.', -1).toStdString();
                         });
