#include "WXN8_ODBCAcctg/SagePastPerformance.h"

#include "WXN8_AcctgTables/BlockRows.h"
#include "WXN8_ODBCAcctg/AccountingPeriods.h"
#include "WXN8_ODBCAcctg/ExchangeData.h"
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
                                        u"Equity"};

/** A ledger value, or nothing when the field cannot be read. */
bool readValue(const Recordset& rows, const QString& column, double* value)
{
    try {
        *value = com::CDbl(rows.field(column));
        return true;
    } catch (const com::ComError&) {
        return false;
    }
}

/** Slot p of `target`: the range's rows over the twelve months from `month` of `year`, an opening balance
 *  counted once when the window starts the current financial year or closes the one before. */
void addRangeBalance(const ExchangeData& data,
                     qint16 month,
                     qint16 year,
                     Recordset& rows,
                     const QString& filter,
                     qint16 p,
                     cSubtotals& target,
                     bool negate)
{
    rows.setFilter(filter);
    const auto& columns = AccountingPeriods::sageMonthColumns();
    cSubtotals temporary;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        double opening = 0;
        readValue(rows, QStringLiteral("Balance"), &opening);
        for (const QString& column : columns[0]) {
            double value = 0;
            if (readValue(rows, column, &value))
                opening -= value;
        }
        qint16 m = 0;
        qint16 y = 0;
        for (qint16 i = 1; i <= 12; ++i) {
            AccountingPeriods::stepMonth(i, m, y, month, year, data.planStartingMonth, data.planStartingYear);
            const QString column =
                AccountingPeriods::sageMonthColumn(m, y, data.companyStartMonth, data.companyFinancialYear, columns);
            if (column.isEmpty())
                continue;
            const QString upper = column.toUpper();
            double value = 0;
            if (upper == u"PRIOR_YR_MTH12") {
                for (qint16 k = 1; k < i; ++k)
                    temporary.setSubTotal(k, 0);
                temporary.setSubTotal(i, temporary.SubTotal(i) + opening);
                continue;
            }
            if (upper == u"BALANCE_MTH1" && i == 1) {
                temporary.setSubTotal(1, temporary.SubTotal(1) + opening);
                opening = 0;
            }
            if (readValue(rows, column, &value))
                temporary.setSubTotal(i, temporary.SubTotal(i) + value);
        }
    }
    target.setSubTotal(p, negate ? -temporary.Total() : temporary.Total());
}

} // namespace

std::shared_ptr<SubtotalsList> SagePastPerformance::buildTypeTotals(ExchangeData& data, SageSource& source)
{
    Recordset ledger;
    try {
        ledger.open(data.connection,
                    u"SELECT " + SageSource::monthColumnList() +
                        u" FROM Nominal_Ledger WHERE Account_Ref >= ? and Account_Ref <= ?",
                    {0, 3299});
    } catch (const com::ComError&) {
        return nullptr;
    }
    auto totals = std::make_shared<SubtotalsList>(ListKind::AccountTypes);
    for (const char16_t* name : kRecordNames) {
        const QString text = QString::fromUtf16(name);
        totals->tryAppend(SubtotalsLists::createRecord(text), text);
    }
    qint16 year = qint16(data.planStartingYear - 4);
    for (qint16 p = 1; p <= kPeriods; ++p) {
        const qint16 month = data.planStartingMonth;
        ++year;
        try {
            source.loadAccountLists(true);
        } catch (const com::ComError&) {
        }
        data.readFailure.reset();
        source.readMonthlySums(month, year, true);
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
        for (const Range& range : kRanges) {
            try {
                addRangeBalance(data,
                                month,
                                year,
                                ledger,
                                QString::fromUtf16(range.filter),
                                p,
                                *totals->find(QString::fromUtf16(range.record)),
                                range.negate);
            } catch (const com::ComError&) {
            }
        }
    }
    return totals;
}

QString SagePastPerformance::writeTable(const QString& tableXml, const SubtotalsList* totals, int from)
{
    platform::xml::XmlDocument document;
    if (!document.loadXML(tableXml))
        return QString();
    const platform::xml::XmlNode root = document.documentElement();
    if (!totals)
        return root.xml();
    using Value = std::function<double(qint16 p)>;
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
    const Value margin = income && costs ? Value([income, costs](qint16 p) { return income(p) - costs(p); }) : Value();
    // The retained earnings row has no source in the ledger's ranges and keeps its cells.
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
        if (cell.row >= rows.size())
            continue;
        for (qint16 p = qint16(qMax(from, 1)); p <= kPeriods; ++p)
            Rows::setCell(rows.at(cell.row), p, Rows::amountText(cell.value(p)));
    }
    return root.xml();
}

} // namespace WXN8_ODBCAcctg
