/*
 * Turns list replies into table rows and supplies what the monthly imports depend on. A reply goes
 * through WXNDeserialize to dispatchReply, whose request id picks the table writer and the names
 * that get rows. LoadAccountLists fetches the lists and builds the month-sum sets;
 * ReadAccountReport fills sets from reports, and TopLevelAccountName searches the loaded lists for
 * the ancestor an amount belongs to. The lists and sets are shared members, so loading has to come
 * before any summing.
 */
#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_QB2004/QBDataExchangeHelpers.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/TableWriter.h"

#include "common/RegAPI.h"
#include "platform/com/Clock.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_AcctgTables::Subtotals;

namespace WXN8_QB2004 {

namespace BlockRows = WXN8_AcctgTables::BlockRows;
using namespace detail;

namespace {

// Accepts True and False in any case, or a number, where anything but zero is true, so "-1" reads
// as true. Other text, including an empty string, raises TypeMismatch.
bool readsTrue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        com::raiseError(com::ComError::TypeMismatch);
    return value != 0;
}

// The names of a list reply's entries that get rows: top-level accounts, or every employee.
QStringList rowNames(const XmlNode& reply, bool everyEntry)
{
    QStringList names;
    for (const XmlNode& entry : BlockRows::elementChildren(reply)) {
        // Here a missing Sublevel does not pass as top-level, unlike in buildSubtotalsList.
        if (!everyEntry && childText(entry, u"Sublevel"_s) != u"0"_s)
            continue;
        const XmlNode name = entry.selectSingleNode(u"Name"_s);
        if (!name.isNull())
            names << name.text();
    }
    return names;
}

} // namespace

// ---- The years the books hold ---------------------------------------------------------------------------------

QList<WXN8_AcctgTables::BookYear> QBDataExchange::YearsHeld()
{
    QList<WXN8_AcctgTables::BookYear> years;
    // A session that failed only because the fiscal month is unknown is good enough here; the
    // years are then counted from January.
    if (!EnsureSession() && m_errorNumber != kFiscalMonthUnknown)
        return years;
    const qint16 first = m_fiscalMonth >= 1 && m_fiscalMonth <= 12 ? m_fiscalMonth : qint16(1);
    // The result depends on the first fiscal month, so the cached list is used only while that
    // month is unchanged.
    if (m_yearsHeld && m_yearsHeldMonth == first)
        return *m_yearsHeld;
    QSet<int> held;
    const auto take = [&](const QString& text) {
        const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
        // A date before the first fiscal month belongs to the year that began the calendar year
        // before. With first = 7, 2023-08-15 counts as 2023 and 2024-03-01 also as 2023. Text that
        // is not an ISO date is ignored.
        if (date.isValid())
            held.insert(date.month() >= first ? date.year() : date.year() - 1);
    };
    // The transactions of every kind, without a filter of dates, and the paychecks the payroll report lists.
    for (const qint16 kind : {Invoices, SalesReceipts, Bills, Checks, CreditCardCharges}) {
        XmlDocument reply;
        // A reply that does not load is passed over, but a ComError is not caught in this method:
        // it reaches the caller before anything is cached.
        if (!reply.loadXML(QbSerialize(BuildRequest(kind))))
            continue;
        for (const XmlNode& date : reply.selectNodes(u"//TxnDate"_s))
            take(date.text());
    }
    if (QBMajorVersion() >= 3) {
        XmlDocument reply;
        if (reply.loadXML(QbSerialize(BuildRequest(PayrollReport, u"1900-01-01"_s, u"9999-12-31"_s)))) {
            for (const XmlNode& date : reply.selectNodes(u"//DataRow/ColData[@colID = '2']"_s))
                take(date.attribute(u"value"_s));
        }
    }
    // The list runs from newest to oldest and includes the gaps, marked as not held: 2019 and 2022
    // give 2022 true, 2021 false, 2020 false, 2019 true. The check for empty is needed because
    // minmax_element would return end iterators, which must not be dereferenced.
    if (!held.isEmpty()) {
        const auto [low, high] = std::minmax_element(held.cbegin(), held.cend());
        for (int year = *high; year >= *low; --year)
            years.append({qint16(year), held.contains(year)});
    }
    // An empty list is cached as well, so books without dated entries are not queried again on the
    // next call.
    m_yearsHeld = years;
    m_yearsHeldMonth = first;
    return years;
}

// ---- Reply dispatch --------------------------------------------------------------------------------------------

QString QBDataExchange::WXNDeserialize(const QVariant& reply)
{
    // Declared at function level so that a document parsed from text still exists while
    // dispatchReply works on its element.
    XmlDocument loaded;
    XmlNode element;
    if (reply.canConvert<XmlNode>() && reply.userType() == qMetaTypeId<XmlNode>()) {
        element = reply.value<XmlNode>();
    } else if (reply.userType() == qMetaTypeId<XmlDocument>()) {
        element = reply.value<XmlDocument>().documentElement();
    } else if (loaded.loadXML(reply.toString())) {
        element = loaded.documentElement();
    }
    if (element.isNull())
        return QString();
    // Errors derived from std::exception that are raised during dispatch become an empty string,
    // so the caller cannot tell them from an unreadable reply.
    try {
        return dispatchReply(element);
    } catch (const std::exception&) {
        return QString();
    }
}

QString QBDataExchange::dispatchReply(const XmlNode& element)
{
    // The search covers the whole owner document, so the element passed in may be any node of the
    // reply.
    XmlNode reply = element.ownerDocument().selectSingleNode(u"//AccountQueryRs"_s);
    if (reply.isNull())
        reply = element.ownerDocument().selectSingleNode(u"//EmployeeQueryRs"_s);
    if (reply.isNull() || !reply.hasAttribute(u"requestID"_s))
        com::raiseError(com::ComError::ObjectVariableNotSet);
    static const QRegularExpression kDigits(u"^\\d+"_s);
    // Only the leading digits count, so "12-a" gives 12, and an id without leading digits gives 0.
    // An id that matches no branch below still returns a batch, built from no items.
    const qint32 id = kDigits.match(reply.attribute(u"requestID"_s)).captured(0).toInt();
    if (!m_tables)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    const QDateTime now = com::Clock::now();
    QString items;
    if (id == IncomeAccounts)
        items = WXN8_AcctgTables::writeRows(
            *m_tables, WXN8_AcctgTables::Writers::sales(), rowNames(reply, false), now, &m_written);
    else if (id == ExpenseAccounts)
        items = routeExpenseReply(reply);
    else if (id == Employees)
        items = WXN8_AcctgTables::writeRows(
            *m_tables, WXN8_AcctgTables::Writers::personnel(), rowNames(reply, true), now, &m_written);
    else if (id == CostOfGoodsSoldAccounts)
        items = WXN8_AcctgTables::writeRows(
            *m_tables, WXN8_AcctgTables::Writers::costOfSales(), rowNames(reply, false), now, &m_written);
    return WXN8_AcctgTables::tableBatch(items);
}

// The product decides the table: two products write the top-level accounts as expenses, one writes
// the selected accounts to the contribution margin table, and others get an empty string.
QString QBDataExchange::routeExpenseReply(const XmlNode& reply)
{
    const QDateTime now = com::Clock::now();
    if (m_product == QBWXN_VZT || m_product == QBWXN_YOV)
        return WXN8_AcctgTables::writeRows(
            *m_tables, WXN8_AcctgTables::Writers::expenses(), rowNames(reply, false), now, &m_written);
    if (m_product != QBWXN_RZK)
        return QString();
    // Only the accounts the user left selected, and only top-level ones.
    QSet<QString> dropped;
    const XmlNode selected = SelectedExpenses();
    if (selected.isNull())
        return QString();
    // The ids present in the reply are collected first, so that a deselected account the reply
    // does not contain raises an error instead of being passed over. Accounts still selected are
    // not checked this way.
    QSet<QString> ids;
    for (const XmlNode& account : reply.selectNodes(u"AccountRet/ListID"_s))
        ids.insert(account.text());
    for (const XmlNode& account : selected.selectNodes(u"account"_s)) {
        // A missing attribute is an error, not a deselection.
        if (!account.hasAttribute(u"selected"_s))
            com::raiseError(com::ComError::InvalidUseOfNull);
        if (readsTrue(account.attribute(u"selected"_s)))
            continue;
        if (!ids.contains(account.attribute(u"id"_s)))
            com::raiseError(com::ComError::ObjectVariableNotSet);
        dropped.insert(account.attribute(u"id"_s));
    }
    QStringList names;
    for (const XmlNode& entry : BlockRows::elementChildren(reply)) {
        if (dropped.contains(childText(entry, u"ListID"_s)) || childText(entry, u"Sublevel"_s) != u"0"_s)
            continue;
        names << childText(entry, u"Name"_s);
    }
    return WXN8_AcctgTables::writeRows(
        *m_tables, WXN8_AcctgTables::Writers::contributionMargin(), names, now, &m_written);
}

// ---- Monthly sums ----------------------------------------------------------------------------------------------

SubtotalsSet* QBDataExchange::sums(SumSet set) const
{
    // The pointer is borrowed from m_sums and is null when that set was not built, so callers test
    // it. LoadAccountLists resets the sets, so do not keep the pointer across that call.
    return m_sums[size_t(set)].get();
}

void QBDataExchange::LoadAccountLists()
{
    // Every set is dropped first, so one whose option is now off stays null and does not show sums
    // of an earlier load.
    for (auto& set : m_sums)
        set.reset();
    auto build = [this](SumSet set, const XmlDocument& list, bool employees) {
        m_sums[size_t(set)] = buildSubtotalsList(list, employees);
    };
    const bool amounts = m_balances != 0;
    if (m_includeExpenses || m_includePersonnel || m_includePast) {
        m_expenseAccounts = fetchList(ExpenseAccounts);
        if (amounts) {
            // The second year gets its own set built from the same list, so both years have the
            // same names but separate sums.
            build(SumSet::Expense, m_expenseAccounts, false);
            if (m_secondYear)
                build(SumSet::Expense2, m_expenseAccounts, false);
        }
    }
    if (m_includePersonnel) {
        m_employees = fetchList(Employees);
        if (amounts)
            build(SumSet::Personnel, m_employees, true);
    }
    if (m_includeIncome || m_includePast) {
        m_incomeAccounts = fetchList(IncomeAccounts);
        if (amounts) {
            build(SumSet::Income, m_incomeAccounts, false);
            m_cogsAccounts = fetchList(CostOfGoodsSoldAccounts);
            build(SumSet::COGS, m_cogsAccounts, false);
            if (m_secondYear) {
                build(SumSet::Income2, m_incomeAccounts, false);
                build(SumSet::Personnel2, m_employees, true);
                build(SumSet::COGS2, m_cogsAccounts, false);
            }
        } else {
            // Without amounts the COGS list is replaced by an empty document, so nothing from an
            // earlier load remains to be found.
            m_cogsAccounts = XmlDocument();
        }
    }
    // Items serve only to lead transaction lines to accounts, so they are fetched just when
    // amounts are wanted.
    if (amounts)
        m_items = fetchList(Items);
}

// Must be called with index 1 first and then once per month with the same two variables. A start
// of 11/2023 gives 11/2023, 12/2023, then 1/2024. A start month or year of 0 falls back to
// m_wxnMonth or m_wxnYear, each on its own.
void QBDataExchange::StepMonth(qint16 index, qint16& month, qint16& year, qint16 startMonth, qint16 startYear)
{
    if (index == 1) {
        month = startMonth != 0 ? startMonth : m_wxnMonth;
        year = startYear != 0 ? startYear : m_wxnYear;
        return;
    }
    if (month == 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

// Marks for the four years after m_year whether each has reached its last month; the first day of
// that month is enough. With start = 7, the year beginning in July 2023 counts from June 2024.
void QBDataExchange::SetAnnualAvailability()
{
    const QDate today = com::Clock::today();
    const int start = m_month;
    for (int k = 1; k <= 4; ++k) {
        const int y = m_year + k;
        bool ended = false;
        // A year starting in January ends in its own calendar year, while other starts end in the
        // next one, hence the separate test.
        if (start == 1)
            ended = y < today.year() || (y == today.year() && today.month() == 12);
        else
            ended = y < today.year() - 1 || (y == today.year() - 1 && today.month() >= start - 1);
        m_annualAvailable[size_t(k - 1)] = ended;
    }
}

// With slot 0 the month columns are added to slots 1 to 12; with another slot the report's column
// 13 replaces that one slot. Without a set, or when the request fails, nothing changes.
void QBDataExchange::ReadAccountReport(const QString& request, SubtotalsSet* sums, qint16 slot)
{
    if (!sums)
        return;
    XmlDocument reply;
    try {
        if (!reply.loadXML(QbSerialize(request)))
            return;
    } catch (const com::ComError&) {
        return;
    }
    static const QString kDot = u" \u00b7 "_s;
    for (const XmlNode& row : reply.selectNodes(u"//RowData[@rowType=\"account\"]"_s)) {
        if (!row.hasAttribute(u"value"_s))
            continue;
        QString name = row.attribute(u"value"_s);
        // Names containing a colon are left out before the lookup, so their amounts are not added
        // to any record.
        if (name.contains(u':'))
            continue;
        // Cuts a prefix in front of the dot, since the records are keyed by the bare name: "4000 ·
        // Sales" becomes "Sales".
        if (name.contains(kDot))
            name = name.mid(name.indexOf(kDot) + kDot.size()).trimmed();
        Subtotals* record = sums->find(name);
        if (!record)
            continue;
        QList<XmlNode> cols;
        for (const XmlNode& child : BlockRows::elementChildren(row.parentNode())) {
            if (child.nodeName() == u"ColData"_s)
                cols.append(child);
        }
        if (slot != 0) {
            // Index 13 follows one label and twelve months, so a shorter row has no such column
            // and is left out.
            if (cols.size() > 13 && slot >= 1 && slot <= 16)
                record->setSubTotal(slot, leadingNumber(cols.at(13).attribute(u"value"_s)));
            continue;
        }
        // The label comes first and the total last: only the month columns between them count, so a report of
        // fewer than twelve months does not add its total as a month.
        const qsizetype months = std::min<qsizetype>(12, cols.size() - 2);
        // Eight columns give 6 months, read from columns 1 to 6. With two columns or fewer the
        // count is zero or negative and the loop does not run.
        for (qint16 k = 1; k <= months; ++k)
            record->addSubTotal(k, leadingNumber(cols.at(k).attribute(u"value"_s)));
    }
}

// Climbs from an account to its ancestor at Sublevel 0 and returns that name, the key used in the
// month-sum sets. Empty means the id was not resolved in this list, which callers use as the
// signal to try another list.
QString QBDataExchange::TopLevelAccountName(const QString& listId, qint16 listKind) const
{
    const XmlDocument* list = listKind == ExpenseAccounts           ? &m_expenseAccounts
                              : listKind == IncomeAccounts          ? &m_incomeAccounts
                              : listKind == CostOfGoodsSoldAccounts ? &m_cogsAccounts
                                                                    : nullptr;
    if (!list || list->documentElement().isNull())
        return QString();
    XmlNode account =
        list->documentElement().selectSingleNode(u"//ListID[. = $id]"_s, {{u"id"_s, listId}}).parentNode();
    // The limit of 64 steps ends the climb even if the parent references form a ring.
    for (int depth = 0; depth < 64 && !account.isNull(); ++depth) {
        if (childText(account, u"Sublevel"_s) == u"0"_s)
            return childText(account, u"Name"_s);
        const QString parent = childText(account, u"ParentRef/ListID"_s);
        account = list->documentElement().selectSingleNode(u"//ListID[. = $id]"_s, {{u"id"_s, parent}}).parentNode();
    }
    return QString();
}

} // namespace WXN8_QB2004
