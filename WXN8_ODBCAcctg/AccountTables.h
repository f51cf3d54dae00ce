#pragma once

#include "WXN8_ODBCAcctg/cSubtotals.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace WXN8_AcctgTables {
class PlanTables;
class SubtotalsSet;
} // namespace WXN8_AcctgTables

namespace WXN8_ODBCAcctg {

/**
 * The plan tables an account list is written into: its rows through the shared table writers, chosen by the
 * list's kind, and the amounts of its records. Every result is a table batch for the plan.
 */
class AccountTables
{
public:
    struct Settings
    {
        qint32 product = 1;
        bool nonUSLocale = false;
        qint32 balances = 0;
        qint16 rateIncome = 0;
        qint16 rateCOGS = 0;
        qint16 rateExpenses = 0;
        qint16 ratePersonnel = 0;
        /** Whether the host set a selection of expense accounts; the RZK expense table is written only then. */
        bool expensesSelected = false;
    };

    AccountTables(WXN8_AcctgTables::PlanTables* plan, const Settings& settings);

    /** The rows of the list's accounts or employees; a list that was never built writes nothing. */
    QString writeRows(const SubtotalsList* list) const;
    /** The expense table's amounts (the RZK expense table's for product 2). */
    QString fillExpenseValues(const QString& batch, const SubtotalsList* list) const;
    QString fillSalesValues(const QString& batch, const SubtotalsList* list) const;
    QString fillCostOfSalesValues(const QString& batch, const SubtotalsList* list) const;
    /** Each employee's row gets the growth rate and, with planned balances, the employee's months. */
    QString fillPersonnelValues(const QString& batch, const SubtotalsList* list) const;

    static WXN8_AcctgTables::SubtotalsSet toSet(const SubtotalsList& list);

private:
    WXN8_AcctgTables::PlanTables* m_plan;
    Settings m_settings;
};

} // namespace WXN8_ODBCAcctg
