/*
 * Reads a company out of one nominal ledger table over the connection in the shared ExchangeData
 * and writes the results back into that data. loadAccountLists builds the account lists, and
 * readMonthlySums later fills their twelve slots, matching ledger rows to records by name, so the
 * lists have to be there first. Both divide the ledger by the same account ranges. A failed query
 * leaves loadAccountLists as an exception, while readMonthlySums keeps it in readFailure.
 */
#include "WXN8_ODBCAcctg/SageSource.h"

#include "WXN8_ODBCAcctg/AccountingPeriods.h"
#include "WXN8_ODBCAcctg/ExchangeData.h"
#include "WXN8_ODBCAcctg/SubtotalsLists.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/odbc/Recordset.h"

#include <QtCore/QStringList>

namespace WXN8_ODBCAcctg {

using platform::odbc::Recordset;

namespace {

// The ranges take in both their ends and do not overlap: 4999 is income, 5000 and 6999 are cost of
// sales, 7000 is an expense.
const QString kExpenseRange = QStringLiteral("Account_Ref >= 7000 and Account_Ref <= 9999");
const QString kIncomeRange = QStringLiteral("Account_Ref >= 4000 and Account_Ref <= 4999");
const QString kCostRange = QStringLiteral("Account_Ref >= 5000 and Account_Ref <= 6999");

} // namespace

void SageSource::readCompany()
{
    Recordset rows;
    rows.open(m_data.connection, QStringLiteral("SELECT Name, Start_Month, Financial_Year FROM Company"));
    rows.moveFirst();
    // All three fields are converted before the first is stored, so a row with a Null year raises
    // and leaves the former company whole.
    const QString name = com::CStr(rows.field(QStringLiteral("Name")));
    const qint16 startMonth = com::CInt(rows.field(QStringLiteral("Start_Month")));
    const qint16 year = com::CInt(rows.field(QStringLiteral("Financial_Year")));
    m_data.companyName = name;
    m_data.companyStartMonth = startMonth;
    m_data.companyFinancialYear = year;
}

void SageSource::loadAccountLists(bool allGroups)
{
    Recordset ledger;
    ledger.open(m_data.connection, QStringLiteral("SELECT Account_Ref, Name, Account_Type FROM Nominal_Ledger"));
    const QString name = QStringLiteral("Name");
    const QString id = QStringLiteral("Account_Ref");
    if (m_data.includeExpenseAccounts || allGroups) {
        // The ledger is queried once and then narrowed by a filter for each list. Had the query
        // failed, no list would have been replaced yet.
        ledger.setFilter(kExpenseRange);
        m_data.expenses = SubtotalsLists::build(ledger, name, id, ListKind::Expense);
    }
    // Cost of sales has no option of its own and comes with income.
    if (m_data.includeIncomeAccounts || allGroups) {
        ledger.setFilter(kIncomeRange);
        m_data.income = SubtotalsLists::build(ledger, name, id, ListKind::Income);
        ledger.setFilter(kCostRange);
        m_data.costOfSales = SubtotalsLists::build(ledger, name, id, ListKind::CostOfSales);
    }
}

QString SageSource::monthColumnList()
{
    const QStringList names = {QStringLiteral("Account_Ref"), QStringLiteral("Name"), QStringLiteral("Account_Type")};
    return (names + amountColumns()).join(QStringLiteral(", "));
}

QStringList SageSource::amountColumns()
{
    QStringList names = {QStringLiteral("Balance")};
    for (const auto& year : AccountingPeriods::sageMonthColumns()) {
        for (const QString& column : year)
            names.append(column);
    }
    return names;
}

void SageSource::readMonthlySums(qint16 startMonth, qint16 startYear, bool allGroups)
{
    Recordset ledger;
    try {
        ledger.open(m_data.connection, u"SELECT " + monthColumnList() + u" FROM Nominal_Ledger", {}, amountColumns());
        if (m_data.includeExpenseAccounts || allGroups) {
            ledger.setFilter(kExpenseRange);
            readSums(ledger, m_data.expenses.get(), startMonth, startYear, Sign::AsKept);
        }
        if (m_data.includeIncomeAccounts || allGroups) {
            ledger.setFilter(kIncomeRange);
            readSums(ledger, m_data.income.get(), startMonth, startYear, Sign::Negated);
            ledger.setFilter(kCostRange);
            readSums(ledger, m_data.costOfSales.get(), startMonth, startYear, Sign::AsKept);
        }
    } catch (const com::ComError& error) {
        // A ledger that cannot be read leaves every record as it was.
        if (!m_data.readFailure)
            m_data.readFailure = error;
    }
}

QList<qint16> SageSource::yearsKept()
{
    QList<qint16> years;
    // Counts down so that the oldest year comes first: with five years of columns and a financial
    // year of 2024 the list runs from 2020 to 2024.
    for (int back = int(AccountingPeriods::sageMonthColumns().size()) - 1; back >= 0; --back)
        years << qint16(m_data.companyFinancialYear - back);
    return years;
}

void SageSource::readSums(Recordset& rows, SubtotalsList* list, qint16 startMonth, qint16 startYear, Sign sign)
{
    if (!list)
        return;
    const auto& columns = AccountingPeriods::sageMonthColumns();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        std::shared_ptr<cSubtotals> record;
        try {
            record = list->find(com::CStr(rows.field(QStringLiteral("Name"))));
        } catch (const com::ComError&) {
            continue;
        }
        if (!record)
            continue;
        qint16 month = 0;
        qint16 year = 0;
        for (int i = 1; i <= 12; ++i) {
            // Slot i gets the i-th month from the start, whatever the calendar month: with a start
            // of 11/2003, slot 3 holds January 2004.
            AccountingPeriods::stepMonth(
                i, month, year, startMonth, startYear, m_data.planStartingMonth, m_data.planStartingYear);
            const QString column = AccountingPeriods::sageMonthColumn(
                month, year, m_data.companyStartMonth, m_data.companyFinancialYear, columns);
            // The ledger has no column for a month outside its five years, and the slot keeps what
            // it held.
            if (column.isEmpty())
                continue;
            try {
                double value = 0;
                // Income kept as -500 becomes 500. A field that is no number goes to the unread
                // amounts and leaves the slot alone.
                if (SubtotalsLists::readAmount(m_data, rows.field(column), record->Description, month, year, value))
                    record->setSubTotal(qint16(i), sign == Sign::Negated ? -value : value);
            } catch (const com::ComError& error) {
                // Other errors cost just this month; an amount beyond the books ends the whole
                // reading and is caught in readMonthlySums.
                if (error.number() == SubtotalsLists::kAmountBeyondBooks)
                    throw;
            }
        }
    }
}

} // namespace WXN8_ODBCAcctg
