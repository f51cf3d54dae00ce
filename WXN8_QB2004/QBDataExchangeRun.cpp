/*
 * Runs the import: it reads lists and amounts from the books, fills them into table texts and
 * hands these to the plan. Go drives it. It snapshots the affected tables, then, when balances are
 * wanted, makes a silent trial read that raises before a table is written if figures are lacking.
 * Two passes follow, the first handing over the rows and the second filling in the amounts.
 * Amounts travel through the subtotal sets in m_sums, filled by readAmounts and used by
 * runAmounts, but BuildAccountTypeTotals replaces some of them, so past performance comes last.
 * Errors raised on the way end in Go, which restores the snapshot.
 */
#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_QB2004/QB2004Texts.h"
#include "WXN8_QB2004/QBDataExchangeHelpers.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_AcctgTables/FiscalYear.h"
#include "WXN8_AcctgTables/PlanTables.h"
#include "WXN8_AcctgTables/TableWriter.h"

#include "platform/acctg/RequestProcessor.h"
#include "platform/com/ComError.h"
#include "platform/com/Interruption.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_AcctgTables::Subtotals;

namespace WXN8_QB2004 {

namespace BlockRows = WXN8_AcctgTables::BlockRows;
using namespace detail;

// ---- Past performance ----------------------------------------------------------------------------------------

namespace {

/** The slots of the past performance totals that are read: major version 1 reads no income for the last year's
 *  single months. */
int pastSlotsRead(qint16 product, qint16 major)
{
    if (product != QBDataExchange::QBWXN_YOV)
        return 3;
    // Slots 1 and 2 are whole years and 3 to 14 single months, as BuildAccountTypeTotals fills
    // them.
    return major == 1 ? 2 : 14;
}

} // namespace

// Returns the table's text with the past figures written in. It also leaves m_typeTotals and
// m_pastBeforeBooks behind for requirePastFigures, which therefore has to be called after it.
// Totals are rebuilt only when balances and past figures are both wanted; otherwise those of an
// earlier call are used, or an empty set if there are none.
QString QBDataExchange::WritePastPerformanceTable(const QString& tableXml)
{
    const int periods = m_product == QBWXN_YOV ? 14 : 3;
    if (m_balances != 0 && m_includePast)
        m_typeTotals = BuildAccountTypeTotals();
    static const SubtotalsSet kNone;
    // Years before the books begin have no figures to give: what the table holds for them stays.
    const auto typeTotal = [this](const QString& type) -> const Subtotals* {
        return m_typeTotals ? m_typeTotals->find(type) : nullptr;
    };
    int first = WXN8_AcctgTables::firstPastYearHeld(pastSlotsRead(m_product, m_major), typeTotal);
    m_pastBeforeBooks = false;
    // Only when no past year is found to hold figures are the books asked where they begin. The
    // search is then repeated with that knowledge, so that years before the books can be told from
    // years that merely lack figures.
    if (first == 0 && m_typeTotals) {
        const QDate begin = WXN8_AcctgTables::booksBegin(YearsHeld(), m_fiscalMonth);
        m_pastBeforeBooks = WXN8_AcctgTables::pastYearsBeforeBooks(m_wxnMonth, m_wxnYear, begin);
        first = WXN8_AcctgTables::firstPastYearHeld(pastSlotsRead(m_product, m_major), typeTotal, m_pastBeforeBooks);
    }
    m_pastYearsLeft = WXN8_AcctgTables::pastYearsBefore(m_wxnMonth, m_wxnYear, first);
    return WXN8_AcctgTables::writePastPerformance(tableXml, m_typeTotals ? *m_typeTotals : kNone, periods, first);
}

// Gives one record per account type, with one slot per past period. Version 1 takes the balances
// from the account list and the income from ImportIncomeBalances; later versions take income,
// costs and expenses from monthly reports and the rest from a balance sheet at the end of each
// period.
std::unique_ptr<SubtotalsSet> QBDataExchange::BuildAccountTypeTotals()
{
    const bool monthly = m_product == QBWXN_YOV;
    const int periods = monthly ? 14 : 3;
    auto totals = std::make_unique<SubtotalsSet>();
    // These five records must exist whatever the books hold: the find calls further down use the
    // result without a test, and Depreciation and RetainedEarnings are targets made here, not
    // types taken from the reply.
    for (const QString& name :
         {u"Income"_s, u"Expense"_s, u"CostOfGoodsSold"_s, u"Depreciation"_s, u"RetainedEarnings"_s})
        totals->add(name);
    XmlDocument accounts;
    try {
        accounts.loadXML(QbSerialize(BuildRequest(AllAccounts)));
    } catch (const com::ComError&) {
    }
    for (const XmlNode& account : accounts.selectNodes(u"//AccountRet"_s)) {
        // Subaccounts are left out, and so is an account with no Sublevel, since its text is then
        // not "0".
        if (childText(account, u"Sublevel"_s) != u"0"_s || account.selectSingleNode(u"AccountType"_s).isNull())
            continue;
        const QString type = childText(account, u"AccountType"_s);
        // The record is added before the version test because ReadBalanceSheetByType skips a type
        // that has none.
        totals->add(type);
        if (m_major != 1)
            continue;
        bool ok = false;
        const double balance = childText(account, u"TotalBalance"_s).trimmed().toDouble(&ok);
        if (!ok)
            continue;
        // A fixed asset with a negative balance is counted as depreciation: of two such accounts
        // with 10000 and -2000, the first stays under FixedAsset and the second goes to
        // Depreciation.
        QString target = type;
        if (type == u"FixedAsset"_s && balance < 0)
            target = u"Depreciation"_s;
        else if (type == u"Equity"_s && childText(account, u"Name"_s) == u"Retained Earnings"_s)
            target = u"RetainedEarnings"_s;
        Subtotals* record = totals->find(target);
        // The account list knows just one balance, so the sum so far is copied to slots 2 and 3:
        // accounts of 100 and 250 leave 350 in all three.
        record->addSubTotal(1, balance);
        record->setSubTotal(2, record->SubTotal(1));
        record->setSubTotal(3, record->SubTotal(1));
    }
    auto sum = [](const SubtotalsSet* set) {
        double total = 0;
        for (qsizetype i = 0; set && i < set->count(); ++i)
            total += set->at(i).Total();
        return total;
    };
    qint16 month = m_wxnMonth;
    // Starts one year early because the loop steps the year before using it: with m_wxnYear 2004,
    // period 1 begins in 2001, period 2 in 2002 and period 3 in 2003.
    qint16 year = qint16(m_wxnYear - 4);
    for (qint16 p = 1; p <= periods; ++p) {
        // New sets for each period keep one period's amounts from adding to the next. They replace
        // what readAmounts put in these three, so runAmounts must be done with them by then.
        m_sums[size_t(SumSet::Expense)] = buildSubtotalsList(m_expenseAccounts, false);
        m_sums[size_t(SumSet::Income)] = buildSubtotalsList(m_incomeAccounts, false);
        m_sums[size_t(SumSet::COGS)] = buildSubtotalsList(m_cogsAccounts, false);
        // In the monthly layout period 3 starts the last year with its first month, and periods 4
        // to 14 move on from there by StepMonth.
        const bool single = monthly && p >= 3;
        if (!monthly || p < 4) {
            month = m_wxnMonth;
            ++year;
        } else {
            StepMonth(2, month, year, 0, 0);
        }
        QString from;
        QString to;
        if (single)
            MonthPeriod(month, year, from, to);
        else
            TwelveMonthPeriod(month, year, from, to);
        if (m_major == 1) {
            // Single months are not imported for version 1, which is why pastSlotsRead stops at 2
            // there.
            if (!monthly || p <= 2) {
                ImportExpenseBalances(month, year);
                ImportIncomeBalances(month, year);
            }
        } else {
            ReadAccountReport(BuildRequest(IncomeReport, from, to), sums(SumSet::Income));
            ReadAccountReport(BuildRequest(CostOfSalesReport, from, to), sums(SumSet::COGS));
            ReadAccountReport(BuildRequest(ExpenseReport, from, to), sums(SumSet::Expense));
        }
        totals->find(u"Income"_s)->setSubTotal(p, sum(sums(SumSet::Income)));
        // Version 1 writes 0 for expenses and cost of goods sold, though ImportExpenseBalances has
        // run.
        totals->find(u"Expense"_s)->setSubTotal(p, m_major > 1 ? sum(sums(SumSet::Expense)) : 0);
        totals->find(u"CostOfGoodsSold"_s)->setSubTotal(p, m_major > 1 ? sum(sums(SumSet::COGS)) : 0);
        if (m_major > 1) {
            // Both dates are the period's last day, as a balance sheet shows a state and not a
            // span: for the year 2003 that is 2003-12-31 twice.
            const QString request = BuildRequest(BalanceSheetReport, to, to);
            // Counted per period here: period 1 of 14 shows 200 / 15, rounded to 13, and period 14
            // shows 100. The yearly layout shows its progress per account type instead.
            if (monthly)
                progress(qint16(std::nearbyint((p + 1) * 100.0 / (periods + 1))),
                         QB2004Texts::text(u"progress"_s, u"processing"_s));
            ReadBalanceSheetByType(p, request, totals.get(), !monthly);
        }
    }
    return totals;
}

// Sends one request per account type and adds the top-level balances to that type's slot for the
// period. A type whose request fails, does not parse or has no record is passed over, and the
// others are still read.
void QBDataExchange::ReadBalanceSheetByType(qint16 period,
                                            const QString& request,
                                            SubtotalsSet* totals,
                                            bool showProgress)
{
    // The names serve both as filter values in the request and as record names in the totals. The
    // progress below divides by 12, the length of this list, so the two must change together.
    static const QStringList kTypes = u"Bank,AccountsReceivable,OtherAsset,OtherCurrentAsset,FixedAsset,Depreciation,"
                                      u"AccountsPayable,CreditCard,OtherCurrentLiability,LongTermLiability,Equity,"
                                      u"RetainedEarnings"_s.split(u',');
    for (int k = 0; k < kTypes.size(); ++k) {
        const QString& type = kTypes.at(k);
        // Stands outside the try block, so a stop raised by progress ends the run and is not taken
        // for a failed request.
        if (showProgress)
            progress(qint16(std::nearbyint((k + 1) * 100.0 / 12)), QB2004Texts::text(u"progress"_s, u"processing"_s));
        XmlDocument reply;
        try {
            if (!reply.loadXML(QbSerialize(QString(request).replace(u"AccountTypeFilterValue"_s, type))))
                continue;
        } catch (const com::ComError&) {
            continue;
        }
        Subtotals* record = totals ? totals->find(type) : nullptr;
        if (!record)
            continue;
        for (const XmlNode& row : reply.selectNodes(u"//RowData[@rowType=\"account\"]"_s)) {
            // A colon separates a parent from its subaccount, as in "Utilities:Gas"; such rows are
            // skipped so that top-level accounts alone are added.
            if (!row.hasAttribute(u"value"_s) || row.attribute(u"value"_s).contains(u':'))
                continue;
            QList<XmlNode> cols;
            for (const XmlNode& child : BlockRows::elementChildren(row.parentNode())) {
                if (child.nodeName() == u"ColData"_s)
                    cols.append(child);
            }
            // The first column is the row's label and the second its amount, so a row with a
            // single column adds nothing.
            if (cols.size() > 1)
                record->addSubTotal(period, leadingNumber(cols.at(1).attribute(u"value"_s)));
        }
    }
}

// ---- The import run --------------------------------------------------------------------------------------------

void QBDataExchange::progress(qint16 percent, const QString& text)
{
    // A silent run returns before the check for a stop too, so such a request takes effect at the
    // next progress call that is not silent.
    if (m_silent)
        return;
    emit ProgressBarChange(percent, text);
    // A stop asked for while the host showed the progress ends the run as a failure does: the tables as before.
    com::Interruption::check();
}

void QBDataExchange::handToPlan(const QString& text)
{
    if (!m_tables)
        return;
    m_tables->deserialize(text);
}

void QBDataExchange::snapshotTables()
{
    m_snapshot.clear();
    if (!m_tables)
        return;
    for (const QString& id : GetTablesAffected()) {
        // A table that cannot be read is left out of the snapshot, and a restore then does not
        // touch it.
        try {
            m_snapshot << m_tables->tableText(id);
        } catch (const std::exception&) {
        }
    }
}

void QBDataExchange::restoreTables()
{
    // The saved texts go back in one call under a common root. Clearing the list afterwards makes
    // a second restore do nothing.
    if (m_tables && !m_snapshot.isEmpty())
        m_tables->deserialize(u"<tables>"_s + m_snapshot.join(QString()) + u"</tables>"_s);
    m_snapshot.clear();
}

// Fills the subtotal sets for the wanted periods and ends by raising if they hold no figures.
// Later versions read one report per set and period; version 1 has no reports here and imports
// balances for the first period.
void QBDataExchange::readAmounts()
{
    const bool first = m_planned || m_actual;
    if (m_major != 1) {
        QString from1;
        QString to1;
        QString from2;
        QString to2;
        TwelveMonthPeriod(StartingMonth(), StartingYear(), from1, to1);
        TwelveMonthPeriod(StartingMonth2(), StartingYear2(), from2, to2);
        // Has to come before the later years are read, as they look at m_annualAvailable.
        if (m_annualColumns)
            SetAnnualAvailability();
        // Reads up to four further years into a first-period set, giving each a number after the
        // twelve months: with m_year 2004, k = 1 reads the year that starts in 2005 as 13, and k =
        // 4 the one from 2008 as 16. Years marked as not available are passed over.
        auto laterYears = [&](qint16 kind, SubtotalsSet* set) {
            if (!m_annualColumns)
                return;
            for (qint16 k = 1; k <= 4; ++k) {
                if (!m_annualAvailable[size_t(k - 1)])
                    continue;
                QString from;
                QString to;
                TwelveMonthPeriod(m_month, qint16(m_year + k), from, to);
                ReadAccountReport(BuildRequest(kind, from, to), set, qint16(12 + k));
            }
        };
        if (m_includeIncome) {
            if (first) {
                ReadAccountReport(BuildRequest(IncomeReport, from1, to1), sums(SumSet::Income));
                laterYears(IncomeReport, sums(SumSet::Income));
                if (m_major >= 3)
                    ImportPersonnelBalances(sums(SumSet::Personnel), StartingMonth(), StartingYear());
                ReadAccountReport(BuildRequest(CostOfSalesReport, from1, to1), sums(SumSet::COGS));
                laterYears(CostOfSalesReport, sums(SumSet::COGS));
            }
            if (m_secondYear) {
                ReadAccountReport(BuildRequest(IncomeReport, from2, to2), sums(SumSet::Income2));
                if (m_major >= 3)
                    ImportPersonnelBalances(sums(SumSet::Personnel2), StartingMonth2(), StartingYear2());
                ReadAccountReport(BuildRequest(CostOfSalesReport, from2, to2), sums(SumSet::COGS2));
            }
        }
        // Personnel needs the expense report as well, because runAmounts falls back on the expense
        // sets when there are no payroll figures.
        if (m_includeExpenses || m_includePersonnel) {
            if (first) {
                ReadAccountReport(BuildRequest(ExpenseReport, from1, to1), sums(SumSet::Expense));
                laterYears(ExpenseReport, sums(SumSet::Expense));
            }
            if (m_secondYear)
                ReadAccountReport(BuildRequest(ExpenseReport, from2, to2), sums(SumSet::Expense2));
        }
    } else if (m_includeExpenses || m_includeIncome) {
        ImportExpenseBalances(StartingMonth(), StartingYear());
        ImportIncomeBalances(StartingMonth(), StartingYear());
    }
    requireFigures();
}

// A trial read that puts the same checks before the first table is handed to the plan. Whatever
// requireFigures or requirePastFigures raises here reaches Go while the tables are still
// untouched.
void QBDataExchange::refuseBeforeWriting()
{
    m_silent = true;
    // The guard lifts the silence also when one of the calls below raises; otherwise later runs
    // would show no progress.
    const auto speak = qScopeGuard([this] { m_silent = false; });
    LoadAccountLists();
    readAmounts();
    if ((m_product == QBWXN_VZT || m_product == QBWXN_YOV) && m_includePast && m_tables) {
        // The returned text is dropped: the call is made for the totals it leaves behind, which
        // requirePastFigures examines.
        WritePastPerformanceTable(m_tables->tableText(u"20000000000000000000000000000800"_s));
        requirePastFigures();
    }
}

// Reads the amounts and fills them into the three texts in place. The texts must already hold
// their rows, as Go gets them from WXNDeserialize.
void QBDataExchange::runAmounts(QString& expenseText, QString& salesText, QString& personnelText)
{
    namespace T = WXN8_AcctgTables;
    const bool first = m_planned || m_actual;
    readAmounts();

    T::FillOptions options;
    options.balances = m_balances;
    options.valueMode = m_nonUS;
    options.annualColumns = m_annualColumns;
    options.annualAvailable = m_annualAvailable;
    if (m_includeExpenses) {
        const T::ValueFiller filler =
            m_product == QBWXN_RZK ? T::Fillers::contributionMargin() : T::Fillers::expenses();
        // For other products than these three the expense text stays as it came in.
        const bool known = m_product == QBWXN_RZK || m_product == QBWXN_VZT || m_product == QBWXN_YOV;
        if (known && first)
            expenseText =
                T::fillValues(expenseText, filler, sums(SumSet::Expense), T::Period::First, m_rateExpenses, options);
        if (known && m_secondYear)
            expenseText =
                T::fillValues(expenseText, filler, sums(SumSet::Expense2), T::Period::Second, m_rateExpenses, options);
    }
    if (m_includeIncome) {
        if (first) {
            // Each step works on the text the step before it returned, so income and cost of
            // sales, and then the second period, build up in the same sales text.
            salesText = T::fillValues(
                salesText, T::Fillers::sales(), sums(SumSet::Income), T::Period::First, m_rateIncome, options);
            salesText = T::fillValues(
                salesText, T::Fillers::costOfSales(), sums(SumSet::COGS), T::Period::First, m_rateCogs, options);
        }
        if (m_secondYear) {
            salesText = T::fillValues(
                salesText, T::Fillers::sales(), sums(SumSet::Income2), T::Period::Second, m_rateIncome, options);
            salesText = T::fillValues(
                salesText, T::Fillers::costOfSales(), sums(SumSet::COGS2), T::Period::Second, m_rateCogs, options);
        }
    }
    if (m_includePersonnel) {
        // Payroll figures need version 3 or later and m_payrollAvailable; without them the
        // personnel rows are filled from the expense sets, and the flag tells the filler which
        // kind it gets.
        const bool payroll = m_major >= 3 && m_payrollAvailable;
        if (m_planned)
            personnelText = T::fillPersonnelValues(personnelText,
                                                   sums(payroll ? SumSet::Personnel : SumSet::Expense),
                                                   payroll,
                                                   T::Period::First,
                                                   m_ratePersonnel,
                                                   options);
        if (m_secondYear)
            personnelText = T::fillPersonnelValues(personnelText,
                                                   sums(payroll ? SumSet::Personnel2 : SumSet::Expense2),
                                                   payroll,
                                                   T::Period::Second,
                                                   m_ratePersonnel,
                                                   options);
    }
}

// One month of activity in one set is enough for a period to pass: books with expenses but no
// income in the first period are accepted. Each wanted period is tested for itself, so an empty
// second year is refused even when the first has figures.
void QBDataExchange::requireFigures()
{
    const auto holds = [this](std::initializer_list<SumSet> sets) {
        for (const SumSet set : sets) {
            if (sums(set) && WXN8_AcctgTables::monthsOfActivity(sums(set)) > 0)
                return true;
        }
        return false;
    };
    // Books that hold nothing for a period change nothing: their zeros are no figures.
    const auto refuse = [](qint16 month, qint16 year) {
        com::raise(kNoFigures,
                   QString(),
                   errorText(u"no-figures"_s).replace(u"#Period#"_s, WXN8_AcctgTables::fiscalYearText(month, year)));
    };
    // A run for past performance alone has no sets to test here; requirePastFigures covers it.
    if (!m_includeExpenses && !m_includeIncome && !m_includePersonnel)
        return;
    if ((m_planned || m_actual) && !holds({SumSet::Income, SumSet::COGS, SumSet::Expense, SumSet::Personnel}))
        refuse(StartingMonth(), StartingYear());
    if (m_secondYear && !holds({SumSet::Income2, SumSet::COGS2, SumSet::Expense2, SumSet::Personnel2}))
        refuse(StartingMonth2(), StartingYear2());
}

// Raises with the lacking years named in the message. It reads what WritePastPerformanceTable
// stored, and an empty text from pastYearsLacking means there is nothing to refuse.
void QBDataExchange::requirePastFigures()
{
    const QString lacking = WXN8_AcctgTables::pastYearsLacking(
        m_wxnMonth,
        m_wxnYear,
        pastSlotsRead(m_product, m_major),
        [this](const QString& type) -> const Subtotals* { return m_typeTotals ? m_typeTotals->find(type) : nullptr; },
        m_pastBeforeBooks);
    if (!lacking.isEmpty())
        com::raise(kNoPastFigures, QString(), errorText(u"no-figures"_s).replace(u"#Period#"_s, lacking));
}

void QBDataExchange::keepUnreadAmounts()
{
    m_unread.clear();
    if (!m_processor)
        return;
    // The end is exclusive: a period from month 4 of 2003 takes 2003-04-01 up to and including
    // 2004-03-31. A month or year that gives no valid date matches nothing.
    const auto within = [](const QDate& date, qint16 month, qint16 year) {
        const QDate first(year, month, 1);
        return first.isValid() && date >= first && date < first.addMonths(12);
    };
    for (const platform::acctg::UnreadAmount& amount : m_processor->unreadAmounts()) {
        if (!within(amount.date, StartingMonth(), StartingYear()) &&
            !(m_secondYear && within(amount.date, StartingMonth2(), StartingYear2())))
            continue;
        const QString text = amount.text.isEmpty() ? QB2004Texts::text(u"progress"_s, u"empty-amount"_s) : amount.text;
        // Gives lines such as "2003-05-14, Rent: 12x", with a set text where the amount was empty.
        m_unread << amount.date.toString(Qt::ISODate) + u", "_s + amount.where + u": "_s + text;
    }
}

bool QBDataExchange::Go()
{
    // The host's messages run once during a run: a second call then is refused, not nested.
    if (m_running) {
        m_errorNumber = kRunning;
        m_errorDescription = errorText(u"running"_s);
        return false;
    }
    m_running = true;
    // Clears the flag on each way out, early returns and exceptions included; a flag left set
    // would refuse all later runs.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_running};

    // With nothing chosen the run counts as done, and the session is released as after a full run.
    if (!m_includeExpenses && !m_includeIncome && !m_includePersonnel && !m_includePast) {
        ReleaseSession();
        return true;
    }
    QString expenseText;
    QString salesText;
    QString personnelText;
    // Turns true once the first pass has its session and version. A failure before that comes
    // ahead of the first write, while one in the second pass has to undo what the first handed
    // over.
    bool sessionChecked = false;
    m_written.clear();
    m_unread.clear();
    m_pastYearsLeft.clear();
    try {
        // Must come before the first handToPlan, or a restore would bring back tables that are
        // already changed.
        snapshotTables();
        // The first pass hands over the rows and lets the host react to them; the second reads the
        // texts again from that state and fills in the amounts. Without balances the loop ends
        // after the first pass, and the rows are handed over below it.
        for (bool secondPass : {false, true}) {
            const QString processing = QB2004Texts::text(u"progress"_s, u"processing"_s);
            progress(17, processing);
            // A company file that does not open fails the run with the session's reason, not a later request's.
            if (QBCompany().isEmpty() || !IsSessionOpen()) {
                if (sessionChecked)
                    restoreTables();
                return false;
            }
            progress(33, processing);
            if (!requireRequestVersion()) {
                if (sessionChecked)
                    restoreTables();
                return false;
            }
            sessionChecked = true;
            // Runs in the first pass alone, before a table is written.
            if (!secondPass && m_balances != 0)
                refuseBeforeWriting();
            progress(50, processing);
            LoadAccountLists();
            progress(67, processing);
            if (m_includeExpenses)
                expenseText = WXNDeserialize(QVariant::fromValue(m_expenseAccounts.documentElement()));
            progress(83, processing);
            if (m_includeIncome) {
                salesText = WXNDeserialize(QVariant::fromValue(m_incomeAccounts.documentElement()));
                // The cost of goods sold text replaces salesText, so the income rows must be with
                // the plan first or they would be lost with the old text.
                handToPlan(salesText);
                if (!m_cogsAccounts.documentElement().isNull())
                    salesText = WXNDeserialize(QVariant::fromValue(m_cogsAccounts.documentElement()));
            }
            progress(100, processing);
            if (m_includePersonnel) {
                personnelText = WXNDeserialize(QVariant::fromValue(m_employees.documentElement()));
                handToPlan(personnelText);
            }
            if (m_balances == 0)
                break;
            if (!secondPass) {
                if (m_includeExpenses)
                    handToPlan(expenseText);
                if (m_includeIncome)
                    handToPlan(salesText);
                QVariant none;
                emit XMLprocessing(none);
                // Lets the host handle its pending messages before the second pass. Go can be
                // called again from there, which m_running refuses.
                QCoreApplication::processEvents();
                continue;
            }
            // Comes before the past performance, whose totals replace the income, expense and cost
            // sets used here.
            runAmounts(expenseText, salesText, personnelText);
            if ((m_product == QBWXN_VZT || m_product == QBWXN_YOV) && m_includePast) {
                if (!m_tables)
                    com::raiseError(com::ComError::ObjectVariableNotSet);
                const QString past =
                    WritePastPerformanceTable(m_tables->tableText(u"20000000000000000000000000000800"_s));
                requirePastFigures();
                handToPlan(past);
                // The table is listed as written only if the text holds a name with this prefix.
                if (past.contains(u"db_pastperformance_"_s))
                    m_written << u"20000000000000000000000000000800"_s;
            }
        }
        if (m_includeExpenses)
            handToPlan(expenseText);
        if (m_includeIncome)
            handToPlan(salesText);
        if (m_includePersonnel)
            handToPlan(personnelText);
        // From here on the new tables stand: with the snapshot gone, an error raised by a handler
        // of AfterImport no longer brings the old ones back.
        m_snapshot.clear();
        keepUnreadAmounts();
        emit AfterImport();
        ReleaseSession();
        return true;
    } catch (const com::ComError& error) {
        // A failed run leaves the plan's tables as they were before it.
        restoreTables();
        m_written.clear();
        ReleaseSession();
        m_errorNumber = error.number();
        // A stop asked for by the user gets its own text. For other errors the description is used
        // as it is, and processorErrorText supplies one when it is blank.
        if (error.number() == com::Interruption::ErrorNumber)
            m_errorDescription = errorText(u"interrupted"_s);
        else
            m_errorDescription = error.description().trimmed().isEmpty()
                                     ? processorErrorText(error.number(), error.description())
                                     : error.description();
        return false;
    } catch (const std::exception& error) {
        // Such an exception carries no number, so the general ObjectErrorBase is reported with its
        // text.
        restoreTables();
        ReleaseSession();
        m_errorNumber = com::ComError::ObjectErrorBase;
        m_errorDescription = QString::fromUtf8(error.what());
        return false;
    }
}

} // namespace WXN8_QB2004
