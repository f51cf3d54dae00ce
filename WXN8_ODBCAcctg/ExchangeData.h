#pragma once

#include "WXN8_ODBCAcctg/cSubtotals.h"
#include "platform/com/ComError.h"
#include "platform/com/KeyedCollection.h"
#include "platform/odbc/OdbcConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

namespace WXN8_ODBCAcctg {

/** What the exchange and its package sources share: the connection, the company, the options and the lists. */
struct ExchangeData
{
    platform::odbc::OdbcConnection connection;

    QString companyName;
    qint16 companyStartMonth = 0;
    qint16 companyFinancialYear = 0;

    bool includeExpenseAccounts = false;
    bool includeIncomeAccounts = false;
    bool includePastPerformance = false;
    bool includePersonnel = false;
    // The plan's first month and year as stored, for periods that start at month or year 0.
    qint16 planStartingMonth = 0;
    qint16 planStartingYear = 0;

    // Null until built; a list a run does not build keeps what an earlier build left.
    std::shared_ptr<SubtotalsList> expenses;
    std::shared_ptr<SubtotalsList> income;
    std::shared_ptr<SubtotalsList> costOfSales;
    std::shared_ptr<SubtotalsList> employees;
    /** Record names by the data source's identifier, rebuilt from one list before its amounts are read. */
    com::KeyedCollection<QString> accountIndex;
    /** How many amounts other than 0 the monthly sums found in the asked period since this was last cleared. */
    int amountsRead = 0;
    /** The amounts of the asked period that are no numbers, as "account, month year: text", left out of the sums. */
    QStringList unreadAmounts;
    /**
     * The amounts of the asked period's periods past the twelfth (the closing entries of a year, kept as a 13th
     * period), as "account, month year: amount", counted in the month of the twelfth.
     */
    QStringList yearEndAmounts;
    /** The first query the monthly sums could not run since this was last cleared. */
    std::optional<com::ComError> readFailure;
};

} // namespace WXN8_ODBCAcctg
