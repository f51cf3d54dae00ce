/*
 * Adds a year of accounting amounts into month-sum records, slots 1 to 12, from payroll, purchase
 * and sales replies. The import methods step through twelve months, send dated requests and pass
 * the replies to helpers that match names or accounts to records. The account, item and employee
 * lists and their sets must be loaded first, since a lookup without them adds nothing. The expense
 * run also fills m_billableLines, which the sales run reads to take re-billed costs back out, so
 * expenses have to be imported before income.
 */
#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_QB2004/QB2004Texts.h"
#include "WXN8_QB2004/QBDataExchangeHelpers.h"

#include "WXN8_AcctgTables/BlockRows.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNodeList.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_AcctgTables::Subtotals;

namespace WXN8_QB2004 {

namespace BlockRows = WXN8_AcctgTables::BlockRows;
using namespace detail;

// ---- Balances from transactions and payroll --------------------------------------------------------------------

void QBDataExchange::ImportPersonnelBalances(SubtotalsSet* target, qint16 startMonth, qint16 startYear)
{
    // Both variables live outside the loop because StepMonth sets them at index 1 and afterwards
    // advances the values left by the previous pass.
    qint16 month = 0;
    qint16 year = 0;
    for (qint16 i = 1; i <= 12; ++i) {
        progress(qint16(std::nearbyint(i / 12.0 * 100)), QB2004Texts::text(u"progress"_s, u"personnel"_s));
        StepMonth(i, month, year, startMonth, startYear);
        QString from;
        QString to;
        MonthPeriod(month, year, from, to);
        importPayrollMonth(BuildRequest(PayrollReport, from, to), target, i);
        // The first month without a usable payroll reply ends the run, and sums already added for
        // earlier months stay in place.
        if (!m_payrollAvailable)
            break;
    }
}

// Adds the amounts of one payroll reply to slot monthIndex. Success is reported through
// m_payrollAvailable, which the calling loop reads, and it is decided even when target is null and
// nothing can be added.
void QBDataExchange::importPayrollMonth(const QString& request, SubtotalsSet* target, qint16 monthIndex)
{
    XmlDocument reply;
    bool loaded = false;
    try {
        loaded = reply.loadXML(QbSerialize(request));
    } catch (const com::ComError&) {
    }
    // Cleared before the reply is looked at, so a failed load, a ComError, a missing response
    // element and a status other than 0 all end as unavailable.
    m_payrollAvailable = false;
    if (loaded) {
        const XmlNode rs = reply.selectSingleNode(u"//PayrollDetailReportQueryRs"_s);
        m_payrollAvailable = !rs.isNull() && rs.attribute(u"statusCode"_s) == u"0"_s;
    }
    if (!m_payrollAvailable)
        return;
    // The name and record outlive a single row: a row without column 4 is credited to the name
    // read from an earlier row.
    Subtotals* record = nullptr;
    QString name;
    for (const XmlNode& row : reply.selectNodes(u"//DataRow"_s)) {
        QList<XmlNode> cols;
        for (const XmlNode& child : BlockRows::elementChildren(row)) {
            if (child.nodeName() == u"ColData"_s)
                cols.append(child);
        }
        if (cols.size() < 2)
            continue;
        // A row without an amount column adds nothing (rather than the amount of the row before it).
        double amount = 0;
        for (const XmlNode& col : cols) {
            if (col.attribute(u"colID"_s) == u"4"_s)
                name = col.attribute(u"value"_s);
            else if (col.attribute(u"colID"_s) == u"8"_s)
                amount = leadingNumber(col.attribute(u"value"_s));
        }
        if (target) {
            if (Subtotals* found = target->find(name))
                record = found;
        }
        if (record && monthIndex >= 1)
            record->addSubTotal(monthIndex, amount);
    }
}

// Returns the ListID of the account an item is booked to, or an empty string when the item or
// account is not found. For income it may instead return a small COGS element as text, so a caller
// asking for IncomeAccounts must test for that before using the result as an id.
QString QBDataExchange::accountOfItem(const QString& itemId, qint16 kind) const
{
    const QString reference = kind == IncomeAccounts    ? u"IncomeAccountRef"_s
                              : kind == ExpenseAccounts ? u"ExpenseAccountRef"_s
                                                        : QString();
    if (reference.isEmpty() || m_items.documentElement().isNull())
        return QString();
    // The id is passed as a variable instead of being joined into the path, so quotes in it cannot
    // change the expression. The match is the ListID element, and its parent is taken as the item.
    const XmlNode item =
        m_items.documentElement().selectSingleNode(u"//ListID[. = $id]"_s, {{u"id"_s, itemId}}).parentNode();
    if (item.isNull())
        return QString();
    // Three layouts are tried in turn. For income these are SalesAndPurchase/IncomeAccountRef,
    // SalesOrPurchase/AccountRef and a direct IncomeAccountRef. The middle one does not depend on
    // kind, so it can return an income account to a caller asking for an expense account;
    // importTransactions copes by trying both account lists.
    QString account = childText(item, u"SalesAndPurchase/"_s + reference + u"/ListID"_s);
    if (account.isEmpty())
        account = childText(item, u"SalesOrPurchase/AccountRef/ListID"_s);
    if (account.isEmpty())
        account = childText(item, reference + u"/ListID"_s);
    // One sale of such an item touches two accounts, so cost account, income account and average
    // cost travel together in the returned string. importSales unpacks them.
    if (kind == IncomeAccounts && !account.isEmpty()) {
        const QString cogs = childText(item, u"COGSAccountRef/ListID"_s);
        const XmlNode cost = item.selectSingleNode(u"AverageCost"_s);
        if (!cogs.isEmpty() && !cost.isNull()) {
            XmlDocument descriptor;
            descriptor.loadXML(u"<COGS/>"_s);
            XmlNode root = descriptor.documentElement();
            root.setAttribute(u"cogsid"_s, cogs);
            root.setAttribute(u"workid"_s, account);
            root.setAttribute(u"averagecost"_s, cost.text());
            return root.xml();
        }
    }
    return account;
}

// Books the lines of one month's purchases. A kind other than Bills or Checks is read as credit
// card charges, and a reply that fails to load leaves this month and kind without sums while the
// caller's loop goes on.
void QBDataExchange::importTransactions(const QString& request, qint16 monthIndex, qint16 kind)
{
    const QString replyName = kind == Bills    ? u"BillQueryRs"_s
                              : kind == Checks ? u"CheckQueryRs"_s
                                               : u"CreditCardChargeQueryRs"_s;
    XmlDocument reply;
    try {
        if (!reply.loadXML(QbSerialize(request)))
            return;
    } catch (const com::ComError&) {
        return;
    }
    SubtotalsSet* expenses = sums(SumSet::Expense);
    SubtotalsSet* income = sums(SumSet::Income);
    const XmlNode rs = reply.selectSingleNode(u"//"_s + replyName);
    for (const XmlNode& txn : BlockRows::elementChildren(rs)) {
        for (const XmlNode& line : txn.selectNodes(u"./ExpenseLineRet|./ItemLineRet"_s)) {
            const QString amountText = childText(line, u"Amount"_s);
            const double amount = leadingNumber(amountText);
            const bool expenseLine = line.nodeName() == u"ExpenseLineRet"_s;
            if (amount != 0) {
                // An expense line names its account itself, while an item line reaches it through
                // the item list.
                const QString account = expenseLine
                                            ? childText(line, u"AccountRef/ListID"_s)
                                            : accountOfItem(childText(line, u"ItemRef/ListID"_s), ExpenseAccounts);
                if (!account.isEmpty()) {
                    const QString expenseName = TopLevelAccountName(account, ExpenseAccounts);
                    // Expense records are tried first. If none fits, the account is looked up
                    // among the income accounts and the amount is subtracted there: 100 spent
                    // against an income account lowers that month's income by 100.
                    if (!expenseName.isEmpty() && expenses && expenses->find(expenseName)) {
                        expenses->find(expenseName)->addSubTotal(monthIndex, amount);
                    } else {
                        const QString incomeName = TopLevelAccountName(account, IncomeAccounts);
                        if (!incomeName.isEmpty() && income && income->find(incomeName))
                            income->find(incomeName)->addSubTotal(monthIndex, -amount);
                    }
                }
            }
            const QString customer = childText(line, u"CustomerRef/ListID"_s);
            if (!customer.isEmpty()) {
                // A billable line records its expense account, so the re-billing on a sale can find it.
                QString account = childText(line, u"AccountRef/ListID"_s);
                if (account.isEmpty())
                    account = accountOfItem(childText(line, u"ItemRef/ListID"_s), ExpenseAccounts);
                // importSales builds the same key from the sale, so the amount is kept as reply
                // text and must match character for character: "120.00" finds "120.00" but not
                // "120".
                const QString key = customer + u',' + amountText;
                // The first line with a given customer and amount keeps its account; later lines
                // with the same key do not replace it.
                if (!account.isEmpty() && !m_billableLines.contains(key))
                    m_billableLines.insert(key, account);
            }
        }
    }
}

// Fills in top-level expense accounts whose record totals zero by spreading the account's listed
// balance evenly over the months. It must run after the transactions of all twelve months, because
// it relies on the totals they leave.
void QBDataExchange::spreadAccountBalances()
{
    SubtotalsSet* expenses = sums(SumSet::Expense);
    if (!expenses)
        return;
    // Counted once before the loop, so amounts spread into one account do not alter the divisor
    // for the next. A balance of 1200 with n = 8 puts 150 into slots 1 to 8; with no activity n
    // becomes 12 and each slot gets 100.
    qint16 n = MonthsOfActivity(expenses);
    if (n == 0)
        n = 12;
    for (const XmlNode& account :
         m_expenseAccounts.selectNodes(u"//AccountRet[AccountType = \"Expense\" and Sublevel = \"0\"]"_s)) {
        const double balance = leadingNumber(childText(account, u"Balance"_s));
        Subtotals* record = expenses->find(childText(account, u"Name"_s));
        // A record that already has a total is skipped, since setSubTotal would replace booked
        // amounts.
        if (balance == 0 || !record || record->Total() != 0)
            continue;
        for (qint16 m = 1; m <= n; ++m)
            record->setSubTotal(m, balance / n);
    }
}

void QBDataExchange::ImportExpenseBalances(qint16 startMonth, qint16 startYear)
{
    // Entries of an earlier run would otherwise match sales of this one. They are kept after this
    // method returns because importSales still needs them.
    m_billableLines.clear();
    qint16 month = 0;
    qint16 year = 0;
    for (qint16 i = 1; i <= 12; ++i) {
        progress(qint16(std::nearbyint(i / 12.0 * 100)), QB2004Texts::text(u"progress"_s, u"expense"_s));
        StepMonth(i, month, year, startMonth, startYear);
        QString from;
        QString to;
        MonthPeriod(month, year, from, to);
        for (qint16 kind : {Bills, Checks, CreditCardCharges})
            importTransactions(BuildRequest(kind, from, to), i, kind);
    }
    spreadAccountBalances();
}

// Books one month's invoice or sales receipt lines: the sale to income, the cost of goods to COGS,
// and re-billed expenses back off the expense account. Kinds other than Invoices are read as sales
// receipts.
void QBDataExchange::importSales(const QString& request, qint16 monthIndex, qint16 kind)
{
    const QString replyName = kind == Invoices ? u"InvoiceQueryRs"_s : u"SalesReceiptQueryRs"_s;
    const QString lineName = kind == Invoices ? u"InvoiceLineRet"_s : u"SalesReceiptLineRet"_s;
    XmlDocument reply;
    try {
        if (!reply.loadXML(QbSerialize(request)))
            return;
    } catch (const com::ComError&) {
        return;
    }
    if (reply.selectSingleNode(u"//"_s + replyName).isNull())
        return;
    SubtotalsSet* expenses = sums(SumSet::Expense);
    SubtotalsSet* income = sums(SumSet::Income);
    SubtotalsSet* cogs = sums(SumSet::COGS);
    for (const XmlNode& line : reply.selectNodes(u"//"_s + lineName)) {
        const QString amountText = childText(line, u"Amount"_s);
        const double amount = leadingNumber(amountText);
        QString item = childText(line, u"ItemRef/ListID"_s);
        // The line's own item comes first, then a group on the line, then the group of the
        // enclosing element, which serves lines nested inside a group.
        if (item.isEmpty())
            item = childText(line, u"ItemGroupRef/ListID"_s);
        if (item.isEmpty())
            item = childText(line.parentNode(), u"ItemGroupRef/ListID"_s);
        if (item.isEmpty() || amount == 0)
            continue;
        QString account = accountOfItem(item, IncomeAccounts);
        if (account.isEmpty()) {
            // A re-billed expense comes off the expense account it was booked to.
            QString customer = childText(line.parentNode(), u"CustomerRef/ListID"_s);
            // A line nested in a group sits one level deeper, so the customer is then found on the
            // grandparent.
            if (customer.isEmpty())
                customer = childText(line.parentNode().parentNode(), u"CustomerRef/ListID"_s);
            // An unknown key yields an empty account and the line adds nothing. A cost of 120
            // booked earlier as +120 gets -120 here, in the month of the sale, not of the
            // purchase.
            const QString billed = m_billableLines.value(customer + u',' + amountText);
            const QString name = billed.isEmpty() ? QString() : TopLevelAccountName(billed, ExpenseAccounts);
            if (!name.isEmpty() && expenses && expenses->find(name))
                expenses->find(name)->addSubTotal(monthIndex, -amount);
            continue;
        }
        // The cost is quantity times average cost, with a missing or zero quantity counted as 1: 3
        // pieces at 12.50 add 37.50 to COGS. The account is then replaced by the plain income id,
        // so the sale amount is booked below like that of other items.
        if (account.startsWith(u"<COGS"_s)) {
            XmlDocument descriptor;
            descriptor.loadXML(account);
            const XmlNode root = descriptor.documentElement();
            float quantity = float(leadingNumber(childText(line, u"Quantity"_s)));
            if (quantity == 0)
                quantity = 1;
            const QString name = TopLevelAccountName(root.attribute(u"cogsid"_s), CostOfGoodsSoldAccounts);
            if (!name.isEmpty() && cogs && cogs->find(name))
                cogs->find(name)->addSubTotal(monthIndex,
                                              double(quantity) * leadingNumber(root.attribute(u"averagecost"_s)));
            account = root.attribute(u"workid"_s);
        }
        const QString incomeName = TopLevelAccountName(account, IncomeAccounts);
        // The mirror of importTransactions: income gains the amount, and an account found only
        // among the expenses is reduced by it.
        if (!incomeName.isEmpty() && income && income->find(incomeName)) {
            income->find(incomeName)->addSubTotal(monthIndex, amount);
        } else {
            const QString expenseName = TopLevelAccountName(account, ExpenseAccounts);
            if (!expenseName.isEmpty() && expenses && expenses->find(expenseName))
                expenses->find(expenseName)->addSubTotal(monthIndex, -amount);
        }
    }
}

// Run this after ImportExpenseBalances; without its m_billableLines the re-billed lines find no
// expense account and are dropped.
void QBDataExchange::ImportIncomeBalances(qint16 startMonth, qint16 startYear)
{
    qint16 month = 0;
    qint16 year = 0;
    for (qint16 i = 1; i <= 12; ++i) {
        progress(qint16(std::nearbyint(i / 12.0 * 100)), QB2004Texts::text(u"progress"_s, u"income"_s));
        StepMonth(i, month, year, startMonth, startYear);
        QString from;
        QString to;
        MonthPeriod(month, year, from, to);
        importSales(BuildRequest(Invoices, from, to), i, Invoices);
        importSales(BuildRequest(SalesReceipts, from, to), i, SalesReceipts);
    }
}

} // namespace WXN8_QB2004
