/*
 * Checks the month arithmetic behind the imports: stepping through twelve months from a start, the
 * order of period slots, and the ledger column that holds a given month. The column cases run from
 * a table, with an April and a January financial year, and include months just outside the years
 * the ledger keeps.
 */
#include "WXN8_ODBCAcctg/AccountingPeriods.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using WXN8_ODBCAcctg::AccountingPeriods;

namespace {

QStringList monthsOf(qint16 startMonth, qint16 startYear, qint16 planMonth, qint16 planYear)
{
    QStringList months;
    qint16 month = 0;
    qint16 year = 0;
    for (int step = 1; step <= 12; ++step) {
        AccountingPeriods::stepMonth(step, month, year, startMonth, startYear, planMonth, planYear);
        months.append(QString::number(month) + u'/' + QString::number(year));
    }
    return months;
}

} // namespace

TEST(AccountingPeriods, StepsTwelveMonthsOverTheYearEnd)
{
    // The plan's 4/2010 must not show, as neither start value is zero; the year goes up between
    // the second and third step.
    EXPECT_EQ(monthsOf(11, 2003, 4, 2010),
              QStringList({"11/2003",
                           "12/2003",
                           "1/2004",
                           "2/2004",
                           "3/2004",
                           "4/2004",
                           "5/2004",
                           "6/2004",
                           "7/2004",
                           "8/2004",
                           "9/2004",
                           "10/2004"}));
}

TEST(AccountingPeriods, AStartOfZeroTakesThePlansMonthAndYear)
{
    // Month and year fall back separately: the first call keeps 2003 and takes month 4, the second
    // keeps month 6 and takes 2010.
    EXPECT_EQ(monthsOf(0, 2003, 4, 2010).first(), "4/2003");
    EXPECT_EQ(monthsOf(6, 0, 4, 2010).first(), "6/2010");
}

TEST(AccountingPeriods, PeriodsFillTheSlotsCountedFromTheStartMonth)
{
    const std::array<qint16, 12> fromJanuary = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // After 12 the count goes on with 1, so a July start has 1 as its seventh entry.
    const std::array<qint16, 12> fromJuly = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(AccountingPeriods::periodSlots(1), fromJanuary);
    EXPECT_EQ(AccountingPeriods::periodSlots(7), fromJuly);
}

namespace {

struct ColumnCase
{
    const char* name;
    qint16 companyStartMonth;
    qint16 financialYear;
    qint16 month;
    qint16 year;
    const char* column;
};
using testsupport::PrintTo;

// A financial year bears the calendar year it starts in. With an April start, January 2004 is the
// tenth month of the year from April 2003, hence Prior_Yr_Mth10; March 2000 belongs to the year
// from April 1999, five before 2004, and has no column.
const ColumnCase kColumnCases[] = {
    {"AprilBeforeTheCurrentYear", 4, 2004, 4, 2003, "Prior_Yr_Mth1"},
    {"DecemberBeforeTheCurrentYear", 4, 2004, 12, 2003, "Prior_Yr_Mth9"},
    {"JanuaryClosesTheYearBefore", 4, 2004, 1, 2004, "Prior_Yr_Mth10"},
    {"MarchClosesTheYearBefore", 4, 2004, 3, 2004, "Prior_Yr_Mth12"},
    {"AprilOpensTheCurrentYear", 4, 2004, 4, 2004, "Balance_Mth1"},
    {"MarchClosesTheCurrentYear", 4, 2004, 3, 2005, "Balance_Mth12"},
    {"AfterTheCurrentYearHasNone", 4, 2004, 4, 2005, ""},
    {"FiveYearsBackHasNone", 4, 2004, 3, 2000, ""},
    {"CalendarYearCurrent", 1, 2004, 5, 2004, "Balance_Mth5"},
    {"CalendarYearThreeBack", 1, 2004, 11, 2001, "Prior_Yr3_Mth11"},
    {"CalendarYearFourBack", 1, 2004, 1, 2000, "Prior_Yr4_Mth1"},
};

class SageMonthColumn : public testing::TestWithParam<ColumnCase>
{
};

TEST_P(SageMonthColumn, NamesTheLedgerColumnOfTheMonth)
{
    const ColumnCase& c = GetParam();
    EXPECT_EQ(AccountingPeriods::sageMonthColumn(
                  c.month, c.year, c.companyStartMonth, c.financialYear, AccountingPeriods::sageMonthColumns()),
              QString::fromLatin1(c.column));
}

INSTANTIATE_TEST_SUITE_P(Cases, SageMonthColumn, testing::ValuesIn(kColumnCases), testsupport::CaseName{});

} // namespace
