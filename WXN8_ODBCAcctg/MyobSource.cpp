#include "WXN8_ODBCAcctg/MyobSource.h"

#include "WXN8_ODBCAcctg/AccountingPeriods.h"
#include "WXN8_ODBCAcctg/ExchangeData.h"
#include "WXN8_ODBCAcctg/SubtotalsLists.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/odbc/Recordset.h"

namespace WXN8_ODBCAcctg {

using platform::odbc::Recordset;

void MyobSource::readCompany()
{
    Recordset rows;
    rows.open(m_data.connection,
              QStringLiteral("SELECT CompanyName, CurrentFinancialYear, LastMonthInFinancialYear "
                             "FROM DataFileInformation"));
    rows.moveFirst();
    const QString name = com::CStr(rows.field(QStringLiteral("CompanyName")));
    const qint16 lastMonth = com::CInt(rows.field(QStringLiteral("LastMonthInFinancialYear")));
    const qint16 year = com::CInt(rows.field(QStringLiteral("CurrentFinancialYear")));
    m_data.companyName = name;
    m_data.companyStartMonth = lastMonth - 11 > 0 ? qint16(lastMonth - 11) : qint16(lastMonth + 1);
    m_data.companyFinancialYear = year;
}

void MyobSource::loadAccountLists(bool)
{
    Recordset accounts;
    accounts.open(m_data.connection,
                  QStringLiteral("SELECT AccountID, AccountName, ParentAccountID, AccountNumber, "
                                 "AccountClassificationID, AccountLevel, AccountTypeID, CurrentAccountBalance, "
                                 "LastYearOpeningBalance, ThisYearOpeningBalance FROM Accounts"));
    Recordset employees;
    if (m_data.includePersonnel) {
        employees.open(m_data.connection,
                       QStringLiteral("SELECT EmployeeID, CardRecordID, Name, LastName, FirstName FROM Employees"));
    }
    const QString name = QStringLiteral("AccountName");
    const QString id = QStringLiteral("AccountID");
    if (m_data.includeExpenseAccounts) {
        accounts.setFilter(QStringLiteral("AccountClassificationID = 'EXP' and AccountLevel = 3"));
        m_data.expenses = SubtotalsLists::build(accounts, name, id, ListKind::Expense);
    }
    if (m_data.includePersonnel)
        m_data.employees = SubtotalsLists::buildEmployees(employees);
    if (m_data.includeIncomeAccounts || m_data.includePastPerformance) {
        accounts.setFilter(QStringLiteral("AccountClassificationID = 'I' and AccountLevel = 3"));
        m_data.income = SubtotalsLists::build(accounts, name, id, ListKind::Income);
        accounts.setFilter(QStringLiteral("AccountClassificationID = 'COG' and AccountLevel = 3"));
        m_data.costOfSales = SubtotalsLists::build(accounts, name, id, ListKind::CostOfSales);
    }
}

void MyobSource::readMonthlySums(qint16 startMonth, qint16 startYear, bool)
{
    const QString id = QStringLiteral("AccountID");
    const QString amount = QStringLiteral("Amount");
    if (m_data.includeExpenseAccounts || m_data.includeIncomeAccounts) {
        Recordset activities;
        if (openPeriodRows(activities,
                           QStringLiteral("AccountActivities"),
                           QStringLiteral("FinancialYear"),
                           startMonth,
                           startYear)) {
            if (m_data.includeExpenseAccounts)
                readSums(activities, m_data.expenses.get(), id, amount, startMonth, false);
            if (m_data.includeIncomeAccounts) {
                readSums(activities, m_data.income.get(), id, amount, startMonth, false);
                // Cost-of-sales accounts have activities as income accounts do; their rows get them too.
                readSums(activities, m_data.costOfSales.get(), id, amount, startMonth, false);
            }
        }
    }
    if (m_data.includePersonnel) {
        Recordset wages;
        if (openPeriodRows(
                wages, QStringLiteral("WageDollarHistory"), QStringLiteral("PayrollYear"), startMonth, startYear))
            readSums(wages,
                     m_data.employees.get(),
                     QStringLiteral("CardRecordID"),
                     QStringLiteral("Dollars"),
                     startMonth,
                     true);
    }
}

bool MyobSource::openPeriodRows(
    Recordset& rows, const QString& table, const QString& yearColumn, qint16 startMonth, qint16 startYear)
{
    // The table and column names are fixed here; month and year go to the driver as parameters.
    const QString select = u"SELECT * FROM " + table + u" WHERE ";
    try {
        if (startMonth == 1) {
            rows.open(m_data.connection, select + yearColumn + u" = ?", {qint32(startYear)});
        } else {
            rows.open(m_data.connection,
                      select + u'(' + yearColumn + u" = ? and Period >= ?) OR (" + yearColumn + u" = ? and Period < ?)",
                      {qint32(startYear), qint32(startMonth), qint32(startYear + 1), qint32(startMonth)});
        }
    } catch (const com::ComError& error) {
        if (!m_data.readFailure)
            m_data.readFailure = error;
        return false;
    }
    return true;
}

void MyobSource::readSums(Recordset& rows,
                          SubtotalsList* list,
                          const QString& idColumn,
                          const QString& amountColumn,
                          qint16 startMonth,
                          bool addUp)
{
    if (!list)
        return;
    SubtotalsLists::buildAccountIndex(*list, m_data.accountIndex);
    for (const auto& record : *list)
        record->Init();
    const auto slotTable = AccountingPeriods::periodSlots(startMonth);
    const QString period = QStringLiteral("Period");
    // Rows are matched to records through the index of the list's own identifiers, compared as data, so the
    // identifiers read from the source never become part of a criteria text.
    rows.setFilter(QString());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        try {
            const qint16 p = com::CInt(rows.field(period));
            if (p < 1 || p > 12)
                continue;
            const QString key = com::CStr(rows.field(idColumn));
            if (!m_data.accountIndex.contains(key))
                continue;
            const auto record = list->find(m_data.accountIndex.item(key));
            if (!record)
                continue;
            double value = 0;
            if (!SubtotalsLists::readAmount(m_data, rows.field(amountColumn), record->Description, p, value))
                continue;
            const qint16 slot = slotTable[size_t(p - 1)];
            record->setSubTotal(slot, addUp ? record->SubTotal(slot) + value : value);
        } catch (const com::ComError& error) {
            // The run fails on it, as on a query that cannot run.
            if (error.number() == SubtotalsLists::kAmountBeyondBooks && !m_data.readFailure)
                m_data.readFailure = error;
        }
    }
}

} // namespace WXN8_ODBCAcctg
