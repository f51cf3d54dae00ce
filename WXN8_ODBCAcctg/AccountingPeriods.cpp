/*
 * Does the month arithmetic for imports whose year may start in any month. It steps through
 * calendar months, maps periods to slots, and finds the ledger column that holds a given month. A
 * financial year is named by the calendar year of its first month.
 */
#include "WXN8_ODBCAcctg/AccountingPeriods.h"

namespace WXN8_ODBCAcctg {

// The caller keeps month and year between calls, so step 1 must come first.
void AccountingPeriods::stepMonth(int step,
                                  qint16& month,
                                  qint16& year,
                                  qint16 startMonth,
                                  qint16 startYear,
                                  qint16 planStartingMonth,
                                  qint16 planStartingYear)
{
    if (step == 1) {
        // Month and year fall back separately: a start month of 0 takes the plan's month even when
        // a start year is given.
        month = startMonth != 0 ? startMonth : planStartingMonth;
        year = startYear != 0 ? startYear : planStartingYear;
        return;
    }
    if (month >= 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

// With a start in April (4), period 4 fills slot 1, while period 3 gives 0 and wraps to slot 12.
std::array<qint16, 12> AccountingPeriods::periodSlots(qint16 startMonth)
{
    std::array<qint16, 12> slotTable{};
    for (qint16 period = 1; period <= 12; ++period) {
        qint16 slot = period;
        if (startMonth != 1) {
            slot = qint16(period - startMonth + 1);
            if (slot <= 0)
                slot = qint16(slot + 12);
        }
        slotTable[size_t(period - 1)] = slot;
    }
    return slotTable;
}

const AccountingPeriods::SageColumns& AccountingPeriods::sageMonthColumns()
{
    // Built on first use and shared by later calls.
    static const SageColumns columns = [] {
        SageColumns table;
        for (int period = 1; period <= 12; ++period) {
            const QString p = QString::number(period);
            table[0][size_t(period - 1)] = u"Balance_Mth" + p;
            table[1][size_t(period - 1)] = u"Prior_Yr_Mth" + p;
            // The year just before has no number in its column names, so numbering starts at 2, as
            // in Prior_Yr2_Mth1.
            for (int k = 2; k <= 4; ++k)
                table[size_t(k)][size_t(period - 1)] = u"Prior_Yr" + QString::number(k) + u"_Mth" + p;
        }
        return table;
    }();
    return columns;
}

QString AccountingPeriods::sageMonthColumn(
    qint16 month, qint16 year, qint16 companyStartMonth, qint16 financialYear, const SageColumns& columns)
{
    int yearsBack = financialYear - year;
    int period = month;
    if (companyStartMonth != 1) {
        period = month - companyStartMonth + 1;
        if (period <= 0) {
            period += 12;
            // Months before the start month belong to the year that began earlier. For April and
            // 2005, February 2005 gives -1, so period 11 one year back.
            ++yearsBack;
        }
    }
    // Checked only after that correction: March 2006 starts at -1 years back and ends at 0, period
    // 12 of 2005.
    if (yearsBack < 0 || yearsBack > 4 || period < 1 || period > 12)
        return QString();
    return columns[size_t(yearsBack)][size_t(period - 1)];
}

} // namespace WXN8_ODBCAcctg
