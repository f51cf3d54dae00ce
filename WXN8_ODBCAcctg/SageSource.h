#pragma once

#include "WXN8_ODBCAcctg/AccountSource.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::odbc {
class Recordset;
}

namespace WXN8_ODBCAcctg {

class SubtotalsList;

/** A company kept in one nominal ledger whose rows carry the monthly balances of five financial years. */
class SageSource : public AccountSource
{
public:
    using AccountSource::AccountSource;

    /** How a ledger value becomes a slot value: income is kept as a credit, so it is turned round. */
    enum class Sign { AsKept, Negated };

    void readCompany() override;
    void loadAccountLists(bool allGroups) override;
    void readMonthlySums(qint16 startMonth, qint16 startYear, bool allGroups) override;
    /** The ledger's five financial years. */
    QList<qint16> yearsKept() override;

    /** The ledger's columns that the monthly sums read, in query order. */
    static QString monthColumnList();
    /** The ledger's columns of amounts: the balance and the months; read as the text the ledger holds. */
    static QStringList amountColumns();

private:
    void readSums(platform::odbc::Recordset& rows, SubtotalsList* list, qint16 startMonth, qint16 startYear, Sign sign);
};

} // namespace WXN8_ODBCAcctg
