// What the two accounting imports' steps share: the fiscal-year list.
#include "Wxn8_ImportWizard/accounting/AccountingSteps.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Wxn8_ImportWizard;

namespace {

using testsupport::PrintTo;

struct FiscalCase
{
    const char* name;
    qint16 firstMonth;
    qint16 year;
    QString fourth;
};

class FiscalYears : public ::testing::TestWithParam<FiscalCase>
{
};

TEST_P(FiscalYears, ReadFromTheFirstMonthToTheMonthBeforeIt)
{
    const QStringList entries = AccountingSteps::fiscalYears(GetParam().firstMonth, GetParam().year);
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries.at(3), GetParam().fourth);
    EXPECT_EQ(entries.at(0).left(entries.at(0).indexOf(" to ")).right(4).toInt(), GetParam().year + 3);
    EXPECT_EQ(entries.at(6).left(entries.at(6).indexOf(" to ")).right(4).toInt(), GetParam().year - 3);
}

const FiscalCase kFiscal[] = {
    {"JulyStart", 7, 2006, "July 2006 to June 2007"},
    {"CalendarYear", 1, 2006, "January 2006 to December 2006"},
    {"NoFirstMonthKnown", 0, 2006, " 2006 to November 2007"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FiscalYears, ::testing::ValuesIn(kFiscal), testsupport::CaseName{});

} // namespace
