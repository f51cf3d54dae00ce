/*
 * Reads a company's accounts, employees and monthly amounts over the shared ODBC connection into
 * the shared exchange data. readCompany comes first, because yearsKept relies on the start month
 * and financial year it stores. loadAccountLists then builds the lists of records, and
 * readMonthlySums fills their monthly slots, opening the rows with openPeriodRows and placing them
 * with readSums. A query that fails while sums are read is noted in the exchange data for the
 * caller to test, not thrown.
 */
#include "WXN8_ODBCAcctg/MyobSource.h"

#include "WXN8_ODBCAcctg/AccountingPeriods.h"
#include "WXN8_ODBCAcctg/ExchangeData.h"
#include "WXN8_ODBCAcctg/SubtotalsLists.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/odbc/Recordset.h"

#include <QtCore/QLocale>

namespace WXN8_ODBCAcctg {

using platform::odbc::Recordset;

namespace {

// Years a row may name; a row of another year is a slip in the books.
constexpr qint16 kFirstYear = 1900;
// Reading the sums of a year can also ask for the year after it, so a year taken from a row leads
// to 9999 at most.
constexpr qint16 kLastYear = 9998;
// The years offered are the latest ones of books that go back further.
constexpr qint16 kYearsListed = 50;

} // namespace

// The three values are read and converted before one is stored, so a row that cannot be converted
// leaves the company data as it was.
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
    // The year starts in the month after its last one. A last month of 6 gives 6 - 11 = -5, so the
    // start is 6 + 1 = 7; a last month of 12 gives 12 - 11 = 1.
    m_data.companyStartMonth = lastMonth - 11 > 0 ? qint16(lastMonth - 11) : qint16(lastMonth + 1);
    m_data.companyFinancialYear = year;
}

// One set of account rows serves up to three lists, with the filter changed before each build.
// Both queries are opened before a list is replaced, so a query that fails leaves the lists as
// they were. Lists of groups not asked for are left alone.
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
    // Past performance alone also builds these two lists, but readMonthlySums does not fill them
    // for that option.
    if (m_data.includeIncomeAccounts || m_data.includePastPerformance) {
        accounts.setFilter(QStringLiteral("AccountClassificationID = 'I' and AccountLevel = 3"));
        m_data.income = SubtotalsLists::build(accounts, name, id, ListKind::Income);
        accounts.setFilter(QStringLiteral("AccountClassificationID = 'COG' and AccountLevel = 3"));
        m_data.costOfSales = SubtotalsLists::build(accounts, name, id, ListKind::CostOfSales);
    }
}

// The lists must be loaded first, because the amounts go into their records. The activity rows are
// opened once and walked for each list in turn. If opening fails, readSums is not called and the
// records keep what they held.
void MyobSource::readMonthlySums(qint16 startMonth, qint16 startYear, bool)
{
    const QString id = QStringLiteral("AccountID");
    const QString year = QStringLiteral("FinancialYear");
    const QString amount = QStringLiteral("Amount");
    if (m_data.includeExpenseAccounts || m_data.includeIncomeAccounts) {
        Recordset activities;
        if (openPeriodRows(activities, QStringLiteral("AccountActivities"), year, amount, startMonth, startYear)) {
            if (m_data.includeExpenseAccounts)
                readSums(activities, m_data.expenses.get(), id, year, amount, startMonth, false);
            if (m_data.includeIncomeAccounts) {
                readSums(activities, m_data.income.get(), id, year, amount, startMonth, false);
                // Cost-of-sales accounts have activities as income accounts do; their rows get them too.
                readSums(activities, m_data.costOfSales.get(), id, year, amount, startMonth, false);
            }
        }
    }
    // Wage rows of one employee and period are added up, while an activity row replaces what its
    // slot holds.
    if (m_data.includePersonnel) {
        Recordset wages;
        const QString payrollYear = QStringLiteral("PayrollYear");
        const QString dollars = QStringLiteral("Dollars");
        if (openPeriodRows(wages, QStringLiteral("WageDollarHistory"), payrollYear, dollars, startMonth, startYear))
            readSums(
                wages, m_data.employees.get(), QStringLiteral("CardRecordID"), payrollYear, dollars, startMonth, true);
    }
}

// Both tables are looked at, whichever groups are included. Each row is turned into the year in
// which its twelve months start, and the result runs from the oldest year to the latest.
QList<qint16> MyobSource::yearsKept()
{
    const qint16 first =
        m_data.companyStartMonth >= 1 && m_data.companyStartMonth <= 12 ? m_data.companyStartMonth : qint16(1);
    // The financial year that ends in the last month of the current one.
    qint16 from = first == 1 ? m_data.companyFinancialYear : qint16(m_data.companyFinancialYear - 1);
    // With no usable row the range stays at this one year, so the list is not empty for a new
    // company.
    qint16 to = from;
    const std::pair<const char16_t*, const char16_t*> tables[] = {{u"AccountActivities", u"FinancialYear"},
                                                                  {u"WageDollarHistory", u"PayrollYear"}};
    for (const auto& [table, yearColumn] : tables) {
        Recordset rows;
        try {
            // The names are fixed here.
            rows.open(m_data.connection,
                      u"SELECT DISTINCT " + QString::fromUtf16(yearColumn) + u" AS Y, Period FROM " +
                          QString::fromUtf16(table));
        } catch (const com::ComError&) {
            // Books without wages keep no such table; a source that stopped answering fails the sums read next.
            continue;
        }
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            // A year or period that cannot be converted costs its own row and no other.
            try {
                const qint16 year = com::CInt(rows.field(QStringLiteral("Y")));
                const qint16 period = com::CInt(rows.field(QStringLiteral("Period")));
                if (period < 1 || year < kFirstYear || year > kLastYear)
                    continue;
                // A period past the twelfth belongs to the year of the twelfth.
                const qint16 starts = qMin(period, qint16(12)) >= first ? year : qint16(year - 1);
                // With books starting in month 7, period 8 of 2023 counts for 2023, and so does
                // period 3 of 2024, because 3 lies before 7.
                from = qMin(from, starts);
                to = qMax(to, starts);
            } catch (const com::ComError&) {
            }
        }
    }
    QList<qint16> years;
    // Rows from 1960 to 2024 give 1975 to 2024: 2024 - 50 + 1 = 1975.
    for (qint16 year = qMax(from, qint16(to - kYearsListed + 1)); year <= to; ++year)
        years << year;
    return years;
}

bool MyobSource::keepsWages()
{
    // The names are fixed here; the queries read no rows.
    for (const QString& select : {QStringLiteral("SELECT CardRecordID FROM Employees WHERE 1 = 0"),
                                  QStringLiteral("SELECT CardRecordID, PayrollYear, Period, Dollars FROM "
                                                 "WageDollarHistory WHERE 1 = 0")}) {
        // Opening succeeds if the table and the named columns can be queried; a ComError of
        // whatever cause counts as no wages.
        try {
            Recordset rows;
            rows.open(m_data.connection, select);
        } catch (const com::ComError&) {
            return false;
        }
    }
    return true;
}

bool MyobSource::openPeriodRows(Recordset& rows,
                                const QString& table,
                                const QString& yearColumn,
                                const QString& amountColumn,
                                qint16 startMonth,
                                qint16 startYear)
{
    // The table and column names are fixed here; month and year go to the driver as parameters.
    const QString select = u"SELECT * FROM " + table + u" WHERE ";
    try {
        // Twelve periods from month 1 lie in one year. From month 7 of 2023 they are periods 7 and
        // up of 2023 and periods 1 to 6 of 2024. Neither query sets an upper limit of 12, so
        // closing rows come along for readSums to handle.
        if (startMonth == 1) {
            rows.open(m_data.connection, select + yearColumn + u" = ?", {qint32(startYear)}, {amountColumn});
        } else {
            rows.open(m_data.connection,
                      select + u'(' + yearColumn + u" = ? and Period >= ?) OR (" + yearColumn + u" = ? and Period < ?)",
                      {qint32(startYear), qint32(startMonth), qint32(startYear + 1), qint32(startMonth)},
                      {amountColumn});
        }
    } catch (const com::ComError& error) {
        // The first failure is kept; a later one does not replace it.
        if (!m_data.readFailure)
            m_data.readFailure = error;
        return false;
    }
    return true;
}

void MyobSource::readSums(Recordset& rows,
                          SubtotalsList* list,
                          const QString& idColumn,
                          const QString& yearColumn,
                          const QString& amountColumn,
                          qint16 startMonth,
                          bool addUp)
{
    if (!list)
        return;
    // The index is shared through the exchange data and serves one list at a time, so it is
    // rebuilt before rows are matched.
    SubtotalsLists::buildAccountIndex(*list, m_data.accountIndex);
    // Adding up and the closing entries both build on what a slot holds, so the records are
    // initialised before the first row.
    for (const auto& record : *list)
        record->Init();
    const auto slotTable = AccountingPeriods::periodSlots(startMonth);
    const QString period = QStringLiteral("Period");
    // A period past the twelfth holds the year's closing entries: they count in the month of the twelfth, on top of
    // what that month holds, whichever row comes first.
    struct Closing
    {
        std::shared_ptr<cSubtotals> record;
        QString where;
        double value;
    };
    QList<Closing> closing;
    // Rows are matched to records through the index of the list's own identifiers, compared as data, so the
    // identifiers read from the source never become part of a criteria text.
    rows.setFilter(QString());
    // The same rows may already have been walked for another list, so the walk starts again at the
    // first.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // A row that cannot be converted is dropped and the walk goes on. An amount beyond the
        // books is also noted as the failure, unless one is noted already.
        try {
            const qint16 p = com::CInt(rows.field(period));
            if (p < 1)
                continue;
            const qint16 month = qMin(p, qint16(12));
            const QString key = com::CStr(rows.field(idColumn));
            // Activity rows cover accounts of other lists too, so an unknown identifier is passed
            // over and is no failure.
            if (!m_data.accountIndex.contains(key))
                continue;
            const auto record = list->find(m_data.accountIndex.item(key));
            if (!record)
                continue;
            double value = 0;
            const int year = com::CInt(rows.field(yearColumn));
            if (!SubtotalsLists::readAmount(m_data, rows.field(amountColumn), record->Description, month, year, value))
                continue;
            // Held back because a row of period 12 may follow and set the slot. If 200 for period
            // 13 were added at once, a later 1000 for period 12 would replace it; added after the
            // walk, the slot gets 1200.
            if (p > 12) {
                closing.append({record, SubtotalsLists::amountWhere(record->Description, month, year), value});
                continue;
            }
            const qint16 slot = slotTable[size_t(p - 1)];
            record->setSubTotal(slot, addUp ? record->SubTotal(slot) + value : value);
        } catch (const com::ComError& error) {
            // The run fails on it, as on a query that cannot run.
            if (error.number() == SubtotalsLists::kAmountBeyondBooks && !m_data.readFailure)
                m_data.readFailure = error;
        }
    }
    // A fixed locale keeps the wording of the entries the same on each machine: 1234.5 is written
    // as 1,234.5.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const qint16 last = slotTable[11];
    for (const Closing& entry : std::as_const(closing)) {
        entry.record->setSubTotal(last, entry.record->SubTotal(last) + entry.value);
        // A zero entry changes no sum, so it is not reported.
        if (entry.value != 0)
            m_data.yearEndAmounts << entry.where + QStringLiteral(": ") +
                                         english.toString(entry.value, 'f', QLocale::FloatingPointShortest);
    }
}

} // namespace WXN8_ODBCAcctg
