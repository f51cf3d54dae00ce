// What the two accounting imports' steps share: the fiscal-year list.
#include "Wxn8_ImportWizard/accounting/AccountingSteps.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Wxn8_ImportWizard;
using WXN8_AcctgTables::BookYear;

namespace {

using testsupport::PrintTo;

struct FiscalCase
{
    const char* name;
    qint16 firstMonth;
    QList<BookYear> years; // the latest first
    QStringList entries;
    // An index into entries. It is also 0 when no year holds figures and when the list is empty,
    // so 0 alone does not prove that an entry exists.
    int chosen; // the entry chosen first
};

class FiscalYears : public ::testing::TestWithParam<FiscalCase>
{
};

TEST_P(FiscalYears, AreTheBooksYearsFromTheFirstMonthWithTheLatestThatHoldsFiguresChosen)
{
    // Years without figures stay in the list, so both results count positions alike: in
    // TheLatestYearStillEmpty entry 0 is the empty year from April 2025, and 1 is chosen.
    EXPECT_EQ(AccountingSteps::fiscalYears(GetParam().firstMonth, GetParam().years), GetParam().entries);
    EXPECT_EQ(AccountingSteps::latestWithFigures(GetParam().years), GetParam().chosen);
}

// A year is named by the calendar year it starts in: 2006 with first month 7 runs to June 2007.
const FiscalCase kFiscal[] = {
    {"JulyStart", 7, {{2006, true}, {2005, true}}, {"July 2006 to June 2007", "July 2005 to June 2006"}, 0},
    {"CalendarYearsWithAnEmptyOneBetween",
     1,
     {{2026, true}, {2025, false}, {2024, true}},
     {"January 2026 to December 2026",
      "January 2025 to December 2025 (no figures in your books)",
      "January 2024 to December 2024"},
     0},
    {"TheLatestYearStillEmpty",
     4,
     {{2025, false}, {2024, true}},
     {"April 2025 to March 2026 (no figures in your books)", "April 2024 to March 2025"},
     1},
    {"NoYearWithFigures", 1, {{2025, false}}, {"January 2025 to December 2025 (no figures in your books)"}, 0},
    {"NoYears", 1, {}, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, FiscalYears, ::testing::ValuesIn(kFiscal), testsupport::CaseName{});

} // namespace
