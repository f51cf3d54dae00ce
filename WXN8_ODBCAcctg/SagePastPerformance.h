#pragma once

#include "WXN8_ODBCAcctg/cSubtotals.h"

#include <QtCore/QString>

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
     * The fourteen account-type records, slot p holding past year p (the twelve months from the plan's first month
     * of the plan's year - 4 + p). Null when the ledger cannot be read; raises when the source stops answering
     * part-way.
     */
    static std::shared_ptr<SubtotalsList> buildTypeTotals(ExchangeData& data, SageSource& source);

    /** The past performance table item with the values of `totals` for years `from` to 3 written into its six
     *  blocks; "" when the text does not load. A record that is missing, and an earlier year, a year before the
     *  books begin, leave their cells as they were. */
    static QString writeTable(const QString& tableXml, const SubtotalsList* totals, int from = 1);
};

} // namespace WXN8_ODBCAcctg
