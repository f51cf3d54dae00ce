#include "tools/seedbook/SeedBookWriters.h"

namespace seedbook::detail {

namespace {

/** The first year's row of a balance that a later year's block carries on from (its offset in the block). */
int firstYearRow(int offset)
{
    switch (offset) {
    case LaterStock:
        return kStock;
    case LaterReceivables:
        return kReceivables;
    case LaterPayables:
        return kPayables;
    case LaterTaxOwed:
        return kTaxOwed;
    case LaterLoanBalance:
        return kLoanBalance;
    case LaterOwedRate:
        return kOwedRate;
    default:
        return kCashBalance;
    }
}

} // namespace

/**
 * What month `month` (1 the plan's first) pays of the amounts by month in `amounts`, from the plan's first month,
 * that fall due `delay` months after their month: a delay of 1.5 months pays half of a month's amount one month later
 * and half two months later. The opening balance in column B of `opening` (receivables after sales on credit,
 * payables after purchases) is paid the same way, at the earliest in the first month.
 */
QString delayed(const QStringList& amounts, int month, int opening, const QString& delay)
{
    QStringList terms;
    for (int from = 1; from <= month; ++from)
        terms << QStringLiteral("%1*MAX(0,1-ABS(%2-%3))").arg(amounts.at(from - 1)).arg(month - from).arg(delay);
    terms << QStringLiteral("$B$%1*MAX(0,1-ABS(%2-MAX(1,%3)))").arg(opening).arg(month).arg(delay);
    return u'=' + terms.join(u'+');
}

QString openingCollected(int month)
{
    return QStringLiteral("$B$%1*MAX(0,1-ABS(%2-MAX(1,$B$%3)))").arg(kReceivables).arg(month).arg(kCollection);
}

/**
 * `balance` is the month's closing balance before the interest and the tax on profit; in the months that pay that
 * tax, `profitSoFar` is the year's profit before tax so far but the month's interest (less the losses carried
 * forward) and `paidBefore` the tax the year paid before the month. The tax paid rises with the interest, at the tax
 * rate, once the year's tax so far passes what was paid: the interest is the lower of what it is on the balance less
 * the tax paid without it (none, or the twelfth month's refund of what was paid) and what it is where the tax grows
 * with it. So the interest reads neither itself nor the tax it moves: no loop, whatever the rates.
 */
QString interestOnCash(const QString& balance, int month, const QString& profitSoFar, const QString& paidBefore)
{
    const QString rate = u'(' + cashInterest() + u"/12)";
    if (month % 3 != 0)
        return QStringLiteral("MAX(0,%1)*%2").arg(balance, rate);
    const QString flat = month == 12 ? balance + u'+' + paidBefore : balance;
    return QStringLiteral("MIN(MAX(0,%1)*%2,MAX(0,%3-(%4*(%5)-%6))*%2/(1+%2*%4))")
        .arg(flat, rate, balance, taxRate(), profitSoFar, paidBefore);
}

/**
 * The third, sixth and ninth months pay what the year's tax so far (`taxSoFar`) is beyond what was paid before, never
 * giving any back; the twelfth settles the year, giving back at most what was paid.
 */
QString profitTaxPaid(int month, const QString& taxSoFar, const QString& paidBefore)
{
    if (month % 3 != 0)
        return QStringLiteral("0");
    if (month == 12)
        return QStringLiteral("%1-%2").arg(taxSoFar, paidBefore);
    return QStringLiteral("MAX(0,%1-%2)").arg(taxSoFar, paidBefore);
}

/**
 * The cells of an amount by month from the plan's first month to month `month`: the first year's in `row`, the
 * later years' in their blocks' row at `offset`.
 */
QStringList planMonths(int row, int offset, int month)
{
    QStringList cells;
    for (int m = 1; m <= month; ++m) {
        const int c = kFirstMonth + (m - 1) % 12;
        cells << col(c) + QString::number(m <= 12 ? row : laterRow((m - 1) / 12 + 1, offset));
    }
    return cells;
}

/**
 * A later year (2 or 3) by month, in its block below the cash flow: the year's sales and direct costs spread over
 * its months as the first year's spread theirs (evenly when the first year has none), then the first year's working
 * capital: sales on credit collected after their delay, stock, purchases paid after theirs, sales tax collected and
 * paid over on its schedule, each balance running on from the year before's last month; and the cash at each
 * month's end, the year's other money in and out coming in even parts.
 */
void writeLaterMonths(Sheet& s, int year)
{
    const QString y = col(kYear1 + year - 1);
    const auto row = [&](int offset) { return laterRow(year, offset); };
    // The month's cell of a row of the block, and the month before's: the year before's last month for the first.
    const auto at = [&](int offset, int c) -> QString { return col(c) + QString::number(row(offset)); };
    const auto before = [&](int offset, int c) -> QString {
        if (c > kFirstMonth)
            return at(offset, c - 1);
        return col(kLastMonth) + QString::number(year == 2 ? firstYearRow(offset) : laterRow(year - 1, offset));
    };
    s.text(row(0), 1, QStringLiteral("Year %1 by month").arg(year));
    s.bold(row(0), 1, row(0), 1);
    s.months(row(0), [&](int c) {
        return QStringLiteral("=DATE(PS_StartingYear,PS_StartingMonth+%1,1)").arg(12 * (year - 1) + c - kFirstMonth);
    });
    s.format(row(0), kFirstMonth, row(0), kLastMonth, QStringLiteral("mmm yy"));
    // The year's sales or costs (row 14 or 21 of the forecast) in the share of the first year's that month had.
    const auto spread = [&](int total, int c) {
        return QStringLiteral("='Sales Forecast'!$%1$%2*IF('Sales Forecast'!$O$%2=0,1/12,'Sales Forecast'!%3%2/"
                              "'Sales Forecast'!$O$%2)")
            .arg(y, QString::number(total), col(c));
    };
    // A loan received or equipment bought in the year's column, none below zero.
    const auto counted = [&](int row) { return atLeastZero(QStringLiteral("$%1$%2").arg(y).arg(row)); };
    // The year's other money in and out, in even parts: other income received, the payroll, the expenses and the
    // interest on the loans paid, and the loans, owners' money and equipment; but the tax on profit, which the
    // month's interest moves.
    const QString others =
        QStringLiteral("($%1$%2-SUM($%1$11:$%1$%3)+%4-$%1$%5+$%1$%6-$%1$%7-%8)/12")
            .arg(y, QString::number(kOtherReceived), QString::number(kInterestPaid))
            .arg(counted(kNewLoans))
            .arg(kCashRepayment)
            .arg(kOwnerIn)
            .arg(kOwnerDrawn)
            .arg(counted(kEquipmentBought));
    // The month's closing balance before the interest on cash and the tax on profit.
    const auto beforeInterest = [&](int c) {
        return QStringLiteral("%1+%2-%3+%4+%5-%6-%7+%8")
            .arg(before(LaterCash, c),
                 at(LaterSales, c),
                 at(LaterCredit, c),
                 at(LaterCollected, c),
                 at(LaterTaxCollected, c),
                 at(LaterPaid, c),
                 at(LaterTaxPaid, c),
                 others);
    };
    const auto sumTo = [&](int offset, int c) {
        return QStringLiteral("SUM($C$%1:%2)").arg(row(offset)).arg(at(offset, c));
    };
    // The year's profit before tax so far but the month's interest on cash, beyond the losses carried forward to it.
    const auto profitSoFar = [&](int c) {
        return QStringLiteral("%1+%2-'Cash Flow'!$%3$%4")
            .arg(sumTo(LaterProfit, c), sumTo(LaterCashInterest, c - 1), col(kYear1 + year - 2))
            .arg(kLossesCarried);
    };
    const auto taxSoFar = [&](int c) {
        return QStringLiteral("%1*MAX(0,%2+%3)").arg(taxRate(), profitSoFar(c), at(LaterCashInterest, c));
    };
    const auto share = [&](int total, int c) {
        return QStringLiteral("IF('Sales Forecast'!$O$%1=0,1/12,'Sales Forecast'!%2%1/'Sales Forecast'!$O$%1)")
            .arg(QString::number(total), col(c));
    };
    const struct
    {
        int offset;
        const char* label;
        std::function<QString(int c)> formula;
    } lines[] = {
        {LaterSales, "Sales", [&](int c) { return spread(14, c); }},
        {LaterCredit,
         "Sales on credit",
         [&](int c) { return QStringLiteral("=%1*$B$%2").arg(at(LaterSales, c)).arg(kCreditShare); }},
        {LaterCollected,
         "Cash from receivables",
         [&](int c) {
             const int month = 12 * (year - 1) + c - kFirstMonth + 1;
             return delayed(planMonths(kCreditSales, LaterCredit, month),
                            month,
                            kReceivables,
                            QStringLiteral("$B$%1").arg(kCollection));
         }},
        {LaterCosts, "Direct cost of sales", [&](int c) { return spread(21, c); }},
        {LaterStock,
         "Stock at the month's end",
         [&](int c) {
             return QStringLiteral("=MAX(IF(PS_Inventory,%1*$B$%2,0),%3-%1)")
                 .arg(at(LaterCosts, c), QString::number(kStockMonths), before(LaterStock, c));
         }},
        {LaterPurchases,
         "Purchases",
         [&](int c) {
             return QStringLiteral("=%1+(%2-%3)").arg(at(LaterCosts, c), at(LaterStock, c), before(LaterStock, c));
         }},
        {LaterPaid,
         "Payments to suppliers",
         [&](int c) {
             const int month = 12 * (year - 1) + c - kFirstMonth + 1;
             return delayed(planMonths(kPurchases, LaterPurchases, month),
                            month,
                            kPayables,
                            QStringLiteral("$B$%1").arg(kPayment));
         }},
        {LaterReceivables,
         "Receivables at the month's end",
         [&](int c) {
             return QStringLiteral("=%1+%2-%3")
                 .arg(before(LaterReceivables, c), at(LaterCredit, c), at(LaterCollected, c));
         }},
        {LaterPayables,
         "Payables at the month's end",
         [&](int c) {
             return QStringLiteral("=%1+%2-%3").arg(before(LaterPayables, c), at(LaterPurchases, c), at(LaterPaid, c));
         }},
        // The receivables the plan opens with were invoiced, and charged their sales tax, before it.
        {LaterTaxCollected,
         "Sales tax collected",
         [&](int c) {
             return QStringLiteral("=$B$%1*(%2-%3+%4-%5)")
                 .arg(kTaxRate)
                 .arg(at(LaterSales, c),
                      at(LaterCredit, c),
                      at(LaterCollected, c),
                      openingCollected(12 * (year - 1) + c - kFirstMonth + 1));
         }},
        {LaterTaxPaid,
         "Sales tax paid",
         [&](int c) {
             return QStringLiteral("=IF(OR(PS_vat_pp=1,AND(PS_vat_pp>=2,MOD(MONTH(%1)-PS_vat_pp+1,3)=0)),%2,0)")
                 .arg(at(0, c), before(LaterTaxOwed, c));
         }},
        {LaterTaxOwed,
         "Sales tax owed at the month's end",
         [&](int c) {
             return QStringLiteral("=%1+%2-%3")
                 .arg(before(LaterTaxOwed, c), at(LaterTaxCollected, c), at(LaterTaxPaid, c));
         }},
        {LaterCash,
         "Cash balance",
         [&](int c) {
             return QStringLiteral("=%1+%2-%3")
                 .arg(beforeInterest(c), at(LaterCashInterest, c), at(LaterProfitTaxPaid, c));
         }},
        // The year's loans received and repaid come in even parts, like its other money in and out.
        {LaterLoanBalance,
         "Loan balance at the month's end",
         [&](int c) {
             return QStringLiteral("=%1+(%2-$%3$%4)/12")
                 .arg(before(LaterLoanBalance, c), counted(kNewLoans), y)
                 .arg(kCashRepayment);
         }},
        // What was owed keeps its rate; the year's first month re-prices it when the year's rate is typed without a
        // new loan.
        {LaterStartRate,
         "Loan rate at the month's start, % a year",
         [&](int c) {
             if (c > kFirstMonth)
                 return QString(u'=' + before(LaterOwedRate, c));
             return QStringLiteral("=IF(AND($%1$%2<=0,$%1$%3<>$%4$%3),MAX(0,$%1$%3),%5)")
                 .arg(y, QString::number(kNewLoans), QString::number(kLoanRate), col(year == 2 ? kLastMonth : kYear2))
                 .arg(before(LaterOwedRate, c));
         }},
        // The loans of the month come at the year's rate, what was owed keeps its own: each weighed by what is owed.
        {LaterOwedRate,
         "Loan rate at the month's end, % a year",
         [&](int c) {
             const QString owed = QStringLiteral("MAX(0,%1)").arg(before(LaterLoanBalance, c));
             const QString received = counted(kNewLoans) + u"/12";
             const QString rate = QStringLiteral("MAX(0,$%1$%2)").arg(y).arg(kLoanRate);
             return QStringLiteral("=IF(%1+%2<=0,%3,(%1*%4+%2*%3)/(%1+%2))")
                 .arg(owed, received, rate, at(LaterStartRate, c));
         }},
        {LaterInterest,
         "Interest on the loans",
         [&](int c) {
             return QStringLiteral("=MAX(0,%1)*%2/1200").arg(before(LaterLoanBalance, c), at(LaterStartRate, c));
         }},
        {LaterProfit,
         "Profit before tax, but the interest on cash",
         [&](int c) {
             const QString profit = QStringLiteral("'Profit and Loss'!$%1$").arg(y);
             return QStringLiteral("=%1%2*%3-%1%4*%5-%1%6/12-%7+IF(PS_NetOtherIncome,(%1%8-%1%9)/12,0)")
                 .arg(profit, QStringLiteral("4"), share(14, c), QStringLiteral("5"), share(21, c))
                 .arg(QString::number(16), at(LaterInterest, c))
                 .arg(kOtherIncome)
                 .arg(kOtherIncome + 1);
         }},
        {LaterCashInterest,
         "Interest on cash",
         [&](int c) {
             const int month = c - kFirstMonth + 1;
             const QString paid = month == 1 ? QStringLiteral("0") : sumTo(LaterProfitTaxPaid, c - 1);
             return QString(u'=' + interestOnCash(beforeInterest(c), month, month == 1 ? QString() : profitSoFar(c), paid));
         }},
        {LaterProfitTaxPaid,
         "Taxes paid",
         [&](int c) {
             const int month = c - kFirstMonth + 1;
             if (month % 3 != 0)
                 return QStringLiteral("=0");
             return QString(u'=' + profitTaxPaid(month, taxSoFar(c), sumTo(LaterProfitTaxPaid, c - 1)));
         }},
    };
    for (const auto& line : lines) {
        s.text(row(line.offset), 1, QString::fromLatin1(line.label));
        s.months(row(line.offset), line.formula);
    }
    s.format(row(LaterSales), kFirstMonth, row(LaterProfitTaxPaid), kLastMonth, kMoney);
    s.format(row(LaterStartRate), kFirstMonth, row(LaterOwedRate), kLastMonth, kRateInPerCent);
}

} // namespace seedbook::detail
