#pragma once

#include "WXN8_ODBCAcctg/cSubtotals.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <memory>

namespace WXN8_ODBCAcctg {

struct ExchangeData;
class SageSource;

/**
 * The past performance of a company kept in a nominal ledger: for three past years, the income, expense and
 * cost-of-sales totals and the balance-sheet values of fixed code ranges, and the table blocks they go into.
 */
class SagePastPerformance
{
public:
    static constexpr int kPeriods = 3;

    /**
     * The account-type records, slot p holding past year p (the twelve months from the plan's first month of the
     * plan's year - 4 + p): the year's income, expenses and cost of sales, and the balances at the year's end, each
     * rolled back from the balance now through every later month's movements. Retained earnings are what the net
     * worth holds beyond the paid-in capital. `unread` gets each year's amounts that are no numbers. Null when the
     * ledger cannot be read; raises when the source stops answering part-way or an amount is beyond any books.
     */
    static std::shared_ptr<SubtotalsList>
    buildTypeTotals(ExchangeData& data, SageSource& source, std::array<QStringList, kPeriods>* unread = nullptr);

    /** The past performance table item with the values of `totals` for years `from` to 3 written into its six
     *  blocks; "" when the text does not load. A record that is missing, and an earlier year, a year before the
     *  books begin, leave their cells as they were. */
    static QString writeTable(const QString& tableXml, const SubtotalsList* totals, int from = 1);
};

} // namespace WXN8_ODBCAcctg
