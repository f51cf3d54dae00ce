#pragma once

#include <QtCore/QString>

#include <array>

namespace WXN8_ODBCAcctg {

/** Months of an imported period and where the two packages keep them. */
class AccountingPeriods
{
public:
    /** Twelve months of names: row k (0 to 4) the financial year k years back, column p - 1 its period p. */
    using SageColumns = std::array<std::array<QString, 12>, 5>;

    /**
     * Step 1 sets `month` and `year` to the start (a start month or year of 0 taking the plan's); each later step
     * moves one month on.
     */
    static void stepMonth(int step,
                          qint16& month,
                          qint16& year,
                          qint16 startMonth,
                          qint16 startYear,
                          qint16 planStartingMonth,
                          qint16 planStartingYear);

    /** Entry p - 1 is the slot (1 to 12) that period p fills for a period starting in `startMonth`. */
    static std::array<qint16, 12> periodSlots(qint16 startMonth);

    static const SageColumns& sageMonthColumns();
    /**
     * The ledger column of calendar month `month` of `year` for a company whose financial year `financialYear`
     * begins in `companyStartMonth`; "" when that month lies outside the five years the ledger keeps.
     */
    static QString sageMonthColumn(
        qint16 month, qint16 year, qint16 companyStartMonth, qint16 financialYear, const SageColumns& columns);
};

} // namespace WXN8_ODBCAcctg
