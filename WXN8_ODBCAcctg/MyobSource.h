#pragma once

#include "WXN8_ODBCAcctg/AccountSource.h"

#include <QtCore/QString>

namespace platform::odbc {
class Recordset;
}

namespace WXN8_ODBCAcctg {

class SubtotalsList;

/** A company kept in tables of account activities and wage history, by financial year and period. */
class MyobSource : public AccountSource
{
public:
    using AccountSource::AccountSource;

    void readCompany() override;
    void loadAccountLists(bool allGroups) override;
    void readMonthlySums(qint16 startMonth, qint16 startYear, bool allGroups) override;
    /** From the first year that activities or wages fall in to the last, or to the current financial year. */
    QList<qint16> yearsKept() override;
    /** Whether the books hold the tables of employees and of their wages. */
    bool keepsWages() override;

private:
    /** Opens the rows of `table` for the twelve periods from `startMonth` of `startYear`, amounts as text. */
    bool openPeriodRows(platform::odbc::Recordset& rows,
                        const QString& table,
                        const QString& yearColumn,
                        const QString& amountColumn,
                        qint16 startMonth,
                        qint16 startYear);
    /** Sets (or, with `addUp`, adds) each row's amount into the slot of its period, in the record of its id. */
    void readSums(platform::odbc::Recordset& rows,
                  SubtotalsList* list,
                  const QString& idColumn,
                  const QString& yearColumn,
                  const QString& amountColumn,
                  qint16 startMonth,
                  bool addUp);
};

} // namespace WXN8_ODBCAcctg
