/*
 * Works out three past years of a company's figures from a Sage ledger and writes them into the
 * past performance table. buildTypeTotals sums the income, expense and cost accounts year by year,
 * then derives each balance-sheet group by walking back from today's balance, and last sets
 * retained earnings as the remainder. The result is a list of named records whose slots 1 to 3 run
 * from the oldest year to the one just before the plan starts. writeTable maps those records by
 * name to fixed rows of the table's blocks, so the record names tie the two halves together.
 */
#include "WXN8_ODBCAcctg/SagePastPerformance.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_ODBCAcctg/AccountingPeriods.h"
#include "WXN8_ODBCAcctg/ExchangeData.h"
#include "WXN8_ODBCAcctg/ODBCAcctgTexts.h"
#include "WXN8_ODBCAcctg/SageSource.h"
#include "WXN8_ODBCAcctg/SubtotalsLists.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/odbc/Recordset.h"
#include "platform/xml/XmlDocument.h"

#include <functional>

namespace WXN8_ODBCAcctg {

using platform::odbc::Recordset;
namespace Rows = WXN8_AcctgTables::BlockRows;

namespace {

// One balance-sheet group: the record to fill, the ledger filter that picks its accounts, and
// whether the sign is turned. The filters don't overlap, so no account counts in two groups, and
// each lies within the codes 0 to 3299 that the ledger query fetches; a range outside them would
// find no rows.
struct Range
{
    const char16_t* record;
    const char16_t* filter;
    bool negate;
};

// Balance-sheet groups by nominal code; liabilities and capital are kept as credits and turned round.
const Range kRanges[] = {
    {u"Bank", u"Account_Ref >= 1200 and Account_Ref <= 1209", false},
    {u"Stock", u"Account_Ref >= 1000 and Account_Ref <= 1099", false},
    {u"AccountsReceivable", u"Account_Ref >= 1100 and Account_Ref <= 1199", false},
    {u"OtherAsset", u"Account_Ref >= 1210 and Account_Ref <= 1239", false},
    {u"FixedAsset", u"Account_Ref >= 0010 and Account_Ref <= 0059", false},
    {u"AccountsPayable", u"Account_Ref >= 2100 and Account_Ref <= 2199", true},
    {u"CreditCard", u"Account_Ref >= 1240 and Account_Ref <= 1240", true},
    {u"OtherCurrentLiability", u"Account_Ref >= 2200 and Account_Ref <= 2299", true},
    {u"LongTermLiability", u"Account_Ref >= 2300 and Account_Ref <= 2399", true},
    {u"Equity", u"Account_Ref >= 3000 and Account_Ref <= 3099", true},
};

// Each name used in kRanges, in the yearly groups and in setRetainedEarnings has to be here,
// because those look the record up and use it without a null test.
const char16_t* const kRecordNames[] = {u"Income",
                                        u"Expense",
                                        u"CostOfGoodsSold",
                                        u"Depreciation",
                                        u"Bank",
                                        u"Stock",
                                        u"AccountsReceivable",
                                        u"OtherAsset",
                                        u"FixedAsset",
                                        u"AccountsPayable",
                                        u"CreditCard",
                                        u"OtherCurrentLiability",
                                        u"LongTermLiability",
                                        u"Equity",
                                        u"RetainedEarnings"};

/** Months counted from January of year 0, so that months of different years compare. */
int monthIndex(int month, int year)
{
    // April 2021 gives 2021 * 12 + 3 = 24255; dividing by 12 gives the year back, and the
    // remainder plus 1 the month.
    return year * 12 + month - 1;
}

/** The month index of each ledger column: row k the financial year k years back, column p - 1 its period p. */
std::array<std::array<int, 12>, 5> columnMonths(const ExchangeData& data)
{
    // A start month outside 1 to 12 counts as January. With a year starting in April 2023, row 0
    // runs from 24279 (April 2023) to 24290 (March 2024), and row 1 lies twelve lower.
    const int first = data.companyStartMonth >= 1 && data.companyStartMonth <= 12 ? data.companyStartMonth : 1;
    std::array<std::array<int, 12>, 5> months{};
    for (int k = 0; k < 5; ++k) {
        for (int p = 0; p < 12; ++p)
            months[size_t(k)][size_t(p)] = monthIndex(first, data.companyFinancialYear - k) + p;
    }
    return months;
}

/**
 * Slots 1 to kPeriods of `target`: what the range's accounts held at the end of each past year, the balance now
 * less every movement the ledger keeps after that year's last month (`yearEnds`, month indexes). A movement that is
 * no number counts as none and is listed under each year it was to be taken from.
 */
void addClosingBalances(const ExchangeData& data,
                        const std::array<int, SagePastPerformance::kPeriods>& yearEnds,
                        Recordset& rows,
                        const QString& filter,
                        cSubtotals& target,
                        bool negate,
                        std::array<QStringList, SagePastPerformance::kPeriods>& unread)
{
    // The recordset is shared by all ranges, so each call replaces the filter and starts again
    // from the first row.
    rows.setFilter(filter);
    const auto& columns = AccountingPeriods::sageMonthColumns();
    const auto months = columnMonths(data);
    std::array<double, SagePastPerformance::kPeriods> closing{};
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString name = com::CStr(rows.field(QStringLiteral("Name")));
        // Listed under each year whose balance it was to be taken from.
        const auto listUnread = [&](const QString& where, const QVariant& field, int years) {
            for (int p = 0; p < years; ++p)
                unread[size_t(p)] << where + QStringLiteral(": ") + field.toString().trimmed();
        };
        double balance = 0;
        const QVariant now = rows.field(QStringLiteral("Balance"));
        const QString nowWhere = name + QStringLiteral(", ") + odbcAcctgText(QStringLiteral("BalanceNow"));
        // Each closing balance starts from the present one, so an unreadable balance is listed
        // under all three years.
        if (SubtotalsLists::amountOf(now, nowWhere, balance) == SubtotalsLists::Amount::NotANumber)
            listUnread(nowWhere, now, SagePastPerformance::kPeriods);
        // Per past year, the account's movements after that year's end. With a balance of 1000 and
        // movements of 100 in the second year, 200 in the third and 50 since, this becomes 350,
        // 250 and 50, and the closing balances 650, 750 and 950.
        std::array<double, SagePastPerformance::kPeriods> later{};
        for (size_t k = 0; k < columns.size(); ++k) {
            for (size_t p = 0; p < 12; ++p) {
                const int month = months[k][p];
                // A movement up to the end of the oldest year is already part of all three closing
                // balances, so nothing is taken off for it.
                if (month <= yearEnds[0])
                    continue;
                const QVariant field = rows.field(columns[k][p]);
                const QString where = SubtotalsLists::amountWhere(name, month % 12 + 1, month / 12);
                double value = 0;
                const SubtotalsLists::Amount read = SubtotalsLists::amountOf(field, where, value);
                // The years that end before this month: the years end in order.
                int years = 0;
                // This relies on yearEnds ascending. A month in the third past year lies after two
                // year ends, so it gives 2 and is taken from the first two balances only.
                while (years < SagePastPerformance::kPeriods && month > yearEnds[size_t(years)])
                    ++years;
                if (read == SubtotalsLists::Amount::NotANumber)
                    listUnread(where, field, years);
                if (read != SubtotalsLists::Amount::Number)
                    continue;
                for (int y = 0; y < years; ++y)
                    later[size_t(y)] += value;
            }
        }
        for (size_t y = 0; y < closing.size(); ++y)
            closing[y] += balance - later[y];
    }
    // Stored only once all rows are read, so a range that raises midway leaves its record without
    // partial sums.
    for (qint16 p = 1; p <= SagePastPerformance::kPeriods; ++p)
        target.setSubTotal(p, negate ? -closing[size_t(p - 1)] : closing[size_t(p - 1)]);
}

/** Retained earnings: what the books' net worth holds beyond the paid-in capital, so that the table balances. */
void setRetainedEarnings(const SubtotalsList& totals, qint16 p)
{
    // Reads slot p of the other records, so those must be filled first. Liabilities and equity are
    // positive by then: assets of 500, liabilities of 200 and equity of 100 leave 200.
    const auto value = [&](const char16_t* name) { return totals.find(QString::fromUtf16(name))->SubTotal(p); };
    const double assets = value(u"Bank") + value(u"Stock") + value(u"AccountsReceivable") + value(u"OtherAsset") +
                          value(u"FixedAsset") - value(u"Depreciation");
    const double liabilities = value(u"AccountsPayable") + value(u"CreditCard") + value(u"OtherCurrentLiability") +
                               value(u"LongTermLiability");
    totals.find(QStringLiteral("RetainedEarnings"))->setSubTotal(p, assets - liabilities - value(u"Equity"));
}

} // namespace

// Returns null, with `unread` untouched, when the ledger cannot be opened; writeTable then leaves
// the table's figures as they are. A failed read of the monthly sums or an amount beyond the
// books' limit raises instead.
std::shared_ptr<SubtotalsList>
SagePastPerformance::buildTypeTotals(ExchangeData& data, SageSource& source, std::array<QStringList, kPeriods>* unread)
{
    Recordset ledger;
    try {
        // Opened once for all balance-sheet ranges, which then only filter it.
        ledger.open(data.connection,
                    u"SELECT " + SageSource::monthColumnList() +
                        u" FROM Nominal_Ledger WHERE Account_Ref >= ? and Account_Ref <= ?",
                    {0, 3299},
                    SageSource::amountColumns());
    } catch (const com::ComError&) {
        return nullptr;
    }
    auto totals = std::make_shared<SubtotalsList>(ListKind::AccountTypes);
    for (const char16_t* name : kRecordNames) {
        const QString text = QString::fromUtf16(name);
        totals->tryAppend(SubtotalsLists::createRecord(text), text);
    }
    std::array<QStringList, kPeriods> notNumbers;
    // Last month of each past year. For a plan starting in April 2024 the years begin in April
    // 2021, 2022 and 2023, so the first entry is 24255 + 11 = 24266, March 2022.
    std::array<int, kPeriods> yearEnds{};
    const qint16 month = data.planStartingMonth >= 1 && data.planStartingMonth <= 12 ? data.planStartingMonth : 1;
    qint16 year = qint16(data.planStartingYear - 4);
    for (qint16 p = 1; p <= kPeriods; ++p) {
        ++year;
        yearEnds[size_t(p - 1)] = monthIndex(month, year) + 11;
        try {
            // A failure here doesn't end the run; a list that is null afterwards is passed over
            // when the groups are summed.
            source.loadAccountLists(true);
        } catch (const com::ComError&) {
        }
        // Cleared after the lists are loaded, so that the test below sees only a failure of this
        // year's sums.
        data.readFailure.reset();
        // The year's amounts that are no numbers are kept apart: a year before the books is left as it was.
        const QStringList before = data.unreadAmounts;
        data.unreadAmounts.clear();
        source.readMonthlySums(month, year, true);
        notNumbers[size_t(p - 1)] = data.unreadAmounts;
        // Put back before the failure test, so the caller's list is intact even when this raises.
        data.unreadAmounts = before;
        // readMonthlySums keeps its failure in `data` rather than raising it, so it has to be
        // raised here.
        if (data.readFailure)
            throw *data.readFailure;
        const std::pair<const char16_t*, const SubtotalsList*> groups[] = {
            {u"Income", data.income.get()},
            {u"Expense", data.expenses.get()},
            {u"CostOfGoodsSold", data.costOfSales.get()}};
        for (const auto& [name, list] : groups) {
            if (list)
                SubtotalsLists::totalTheMonthsAndStore(p, *totals->find(QString::fromUtf16(name)), *list);
        }
    }
    // Needs all of yearEnds, so it runs after the loop over the years.
    for (const Range& range : kRanges) {
        try {
            addClosingBalances(data,
                               yearEnds,
                               ledger,
                               QString::fromUtf16(range.filter),
                               *totals->find(QString::fromUtf16(range.record)),
                               range.negate,
                               notNumbers);
        } catch (const com::ComError& error) {
            // An amount beyond the limit ends the whole build, while another error costs only this
            // group and the next range still runs.
            if (error.number() == SubtotalsLists::kAmountBeyondBooks)
                throw;
        }
    }
    // Has to come last, since it is the remainder of the records filled above.
    for (qint16 p = 1; p <= kPeriods; ++p)
        setRetainedEarnings(*totals, p);
    if (unread)
        *unread = notNumbers;
    return totals;
}

// Writes periods `from` to 3 and leaves earlier columns as they were; a `from` below 1 counts as
// 1, and one above 3 writes nothing. Text that doesn't load as XML gives an empty string.
QString SagePastPerformance::writeTable(const QString& tableXml, const SubtotalsList* totals, int from)
{
    platform::xml::XmlDocument document;
    if (!document.loadXML(tableXml))
        return QString();
    const platform::xml::XmlNode root = document.documentElement();
    if (!totals)
        return root.xml();
    using Value = std::function<double(qint16 p)>;
    // A missing record gives an empty function, which marks its cells to be skipped rather than
    // written as 0.
    auto slot = [totals](const QString& name) -> Value {
        const auto record = totals->find(name);
        if (!record)
            return {};
        return [record](qint16 p) { return record->SubTotal(p); };
    };
    struct Cell
    {
        const char16_t* block;
        int row;
        Value value;
    };
    const Value income = slot(QStringLiteral("Income"));
    const Value costs = slot(QStringLiteral("CostOfGoodsSold"));
    // Gross margin is worked out per period, 900 of income less 600 of costs giving 300, and needs
    // both records.
    const Value margin = income && costs ? Value([income, costs](qint16 p) { return income(p) - costs(p); }) : Value();
    // Rows count from 0 within their block. Row 2 of the sales block isn't listed, so it keeps
    // what the table holds.
    const Cell cells[] = {
        {u"db_pastperformance_sales", 0, income},
        {u"db_pastperformance_sales", 1, margin},
        {u"db_pastperformance_sales", 3, slot(QStringLiteral("Expense"))},
        {u"db_pastperformance_shorttermassets", 0, slot(QStringLiteral("Bank"))},
        {u"db_pastperformance_shorttermassets", 1, slot(QStringLiteral("AccountsReceivable"))},
        {u"db_pastperformance_shorttermassets", 2, slot(QStringLiteral("Stock"))},
        {u"db_pastperformance_shorttermassets", 3, slot(QStringLiteral("OtherAsset"))},
        {u"db_pastperformance_longtermassets", 0, slot(QStringLiteral("FixedAsset"))},
        {u"db_pastperformance_longtermassets", 1, slot(QStringLiteral("Depreciation"))},
        {u"db_pastperformance_liabilities", 0, slot(QStringLiteral("AccountsPayable"))},
        {u"db_pastperformance_liabilities", 1, slot(QStringLiteral("CreditCard"))},
        {u"db_pastperformance_liabilities", 2, slot(QStringLiteral("OtherCurrentLiability"))},
        {u"db_pastperformance_longtermliabilities", 0, slot(QStringLiteral("LongTermLiability"))},
        {u"db_pastperformance_capital", 0, slot(QStringLiteral("Equity"))},
        {u"db_pastperformance_capital", 1, slot(QStringLiteral("RetainedEarnings"))},
    };
    for (const Cell& cell : cells) {
        if (!cell.value)
            continue;
        const platform::xml::XmlNode block = Rows::findBlockAnywhere(root, QString::fromUtf16(cell.block));
        const QList<platform::xml::XmlNode> rows = Rows::elementChildren(block);
        // A table whose block has fewer rows than expected just loses this figure; the others are
        // still written.
        if (cell.row >= rows.size())
            continue;
        // The period number serves as the cell index too, so slot 1, the oldest year, goes to cell
        // 1.
        for (qint16 p = qint16(qMax(from, 1)); p <= kPeriods; ++p)
            Rows::setCell(rows.at(cell.row), p, Rows::amountText(cell.value(p)));
    }
    return root.xml();
}

} // namespace WXN8_ODBCAcctg
