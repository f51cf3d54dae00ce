/*
 * Checks that shiftFormula moves the relative references of a formula by a number of rows and
 * columns, each case giving the formula, the shift and the exact text expected.
 */
#include "platform/sheet/io/FormulaShift.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace platform::sheet::io;

namespace {

struct Case
{
    const char* name;
    const char* formula;
    int rows;
    int columns;
    const char* expected;
};

// Failures name the case.
using testsupport::PrintTo;

// A dollar sign pins the part after it: moved 3 down and 3 right, $A1 becomes $A4 and A$1 becomes
// D$1. LOG10 is spelled like a cell but is a function, so it stays.
const Case kCases[] = {
    {"RelativeCell", "A1+B2", 2, 1, "B3+C4"},
    {"AbsolutePartsStay", "$A1+A$1+$A$1", 3, 3, "$A4+D$1+$A$1"},
    {"Range", "SUM(A1:B2)", 1, 0, "SUM(A2:B3)"},
    {"SheetQualified", "Data!A1+'My Sheet'!B1", 1, 0, "Data!A2+'My Sheet'!B2"},
    {"StringsAndNamesUntouched", "IF(A1=\"B2\",Name1,LOG10(C3))", 1, 0, "IF(A2=\"B2\",Name1,LOG10(C4))"},
    {"NumbersUntouched", "A1*1E+5+2.5", 1, 0, "A2*1E+5+2.5"},
    {"WholeColumnsAndRows", "SUM(A:B)+SUM(2:3)", 1, 1, "SUM(B:C)+SUM(3:4)"},
    {"OffTheSheetIsRef", "A1", -1, 0, "#REF!"},
    {"ThreeLetterColumns", "XFC1", 0, 1, "XFD1"},
};

class FormulaShiftCase : public testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(FormulaShiftCase, MovesRelativeReferencesOnly)
{
    const Case& c = GetParam();
    EXPECT_EQ(shiftFormula(c.formula, c.rows, c.columns).toStdString(), c.expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, FormulaShiftCase, testing::ValuesIn(kCases), testsupport::CaseName{});
