#include "tools/seedbook/SeedBookWriters.h"

namespace seedbook::detail {

namespace {

/** The months over which equipment is depreciated. */
QString lifeMonths()
{
    return QStringLiteral("(12*MAX(1,'Cash Flow'!$B$%1))").arg(kEquipmentLife);
}

/**
 * What the month or year in column `column` brings in and pays out but the interest on cash and the tax on profit,
 * which follow the interest: the parts of its net cash flow, each read itself, so that the interest reads none of its
 * own results.
 */
QString flowBeforeInterestAndTax(const QString& column)
{
    const auto at = [&](int row) -> QString { return column + QString::number(row); };
    return u"SUM(" + at(5) + u':' + at(kTaxCollected) + u")-SUM(" + at(kSupplierPaid) + u':' + at(kInterestPaid) +
           u")-" + at(kTaxPaid) + u'+' + atLeastZero(at(kNewLoans)) + u'-' + at(kCashRepayment) + u'+' + at(kOwnerIn) +
           u'-' + at(kOwnerDrawn) + u'-' + atLeastZero(at(kEquipmentBought));
}

/**
 * The depreciation the bookkeeping brings in column `column` ("%1" for the month being written): found by its label
 * between the block's heading and its total, which an import keeps while it rebuilds the rows between them.
 */
QString bookkeepingDepreciationIn(const QString& column)
{
    return QStringLiteral(
               "SUMIF('Bookkeeping Expenses'!$A$%1:$A$%2,\"Depreciation\",'Bookkeeping Expenses'!%3$%1:%3$%2)")
        .arg(QString::number(kBookExpenses - 1), QString::number(kBookExpenses + 3), column);
}

/** The equipment the plan starts with that the profit and loss depreciates: none when the bookkeeping brings a
 * depreciation of its own, which stands for that equipment's (a business already trading's past equipment, a start-up's
 * Start-up table's). */
QString openingEquipment()
{
    return QStringLiteral("IF('Cash Flow'!$O$%1=0,'Cash Flow'!$B$%2,0)").arg(kBookDepreciationHeld).arg(kEquipment);
}

/** The bookkeeping's depreciation in year column `c`. */
QString bookkeepingDepreciation(int c)
{
    return QStringLiteral("'Cash Flow'!%1%2").arg(col(c)).arg(kBookDepreciation);
}

/**
 * What the balance sheet holds of a working capital balance (`counted`, one of the counted rows) in `column`,
 * `months` months into the plan, the costs sold so far adding up from `firstCost`: on the accrual basis the balance
 * itself; on the cash basis, where a sale or a cost counts when it is paid, what of the opening balance is still
 * unsettled (receivables and payables settled after their delay, the opening stock sold first).
 */
QString countedBalance(int counted, const QString& column, int months, const QString& firstCost)
{
    if (counted == kCountedStock)
        return QStringLiteral("=IF(PS_Accrual,%1%2,MAX(0,$B$%2-SUM('Sales Forecast'!%3:%1%4)))")
            .arg(column)
            .arg(kStock)
            .arg(firstCost)
            .arg(21);
    const bool receivables = counted == kCountedReceivables;
    return QStringLiteral("=IF(PS_Accrual,%1%2,$B$%2*MAX(0,MIN(1,MAX(1,$B$%3)-%4)))")
        .arg(column)
        .arg(receivables ? kReceivables : kPayables)
        .arg(receivables ? kCollection : kPayment)
        .arg(months);
}

/** Assets less liabilities and capital, rounded to the cent, from the cash flow's rows of the column `at` gives. */
QString balanceDifference(const std::function<QString(int row)>& at)
{
    return u"=ROUND(" + at(kCashBalance) + u'+' + at(kCountedReceivables) + u'+' + at(kCountedStock) +
           u"+'Balance Sheet'!$B$8+" + at(kEquipment) + u'-' + at(kCountedPayables) + u'-' + at(kTaxOwed) + u'-' +
           at(kProfitTaxOwed) + u"-'Balance Sheet'!$B$14-" + at(kLoanBalance) + u'-' + at(kOwnerEnd) + u'-' +
           at(kRetainedEnd) + u",2)";
}

} // namespace

/**
 * The profit and loss's sales (row 4) or direct costs (row 5) in column `column`, the balances' column before it
 * `before`: the forecast's on the accrual basis; on the cash basis what was paid for them, the forecast's less what the
 * balances the accrual basis holds grew by, plus what the balances the cash basis holds grew by.
 */
QString salesOrCosts(int row, const QString& column, const QString& before)
{
    const auto grown = [&](int balance) {
        return QStringLiteral("('Cash Flow'!%1%3-'Cash Flow'!%2%3)").arg(column, before).arg(balance);
    };
    if (row == 4)
        return QStringLiteral("=IF(PS_Accrual,'Sales Forecast'!%1%2,'Sales Forecast'!%1%2-%3+%4)")
            .arg(column)
            .arg(14)
            .arg(grown(kReceivables), grown(kCountedReceivables));
    return QStringLiteral("=IF(PS_Accrual,'Sales Forecast'!%1%2,'Sales Forecast'!%1%2+%3-%4+%5-%6)")
        .arg(column)
        .arg(21)
        .arg(grown(kStock), grown(kPayables), grown(kCountedPayables), grown(kCountedStock));
}

/**
 * The profit and loss's second and third years: sales and their direct costs from the sales forecast's years, the
 * first year's expenses grown by the plan's expense growth, depreciation of what was bought and is left to
 * depreciate, interest on the year's average balances and tax on the year's profit before tax.
 */
void writeProfitYears(Sheet& s)
{
    const int pbit = kProfitCategories + 4;
    const int otherExpenses = kOtherIncome + 1;
    const int percent = kNetProfit + 1;
    const QString cash = QStringLiteral("'Cash Flow'!");
    const QString life = lifeMonths();
    for (int c : {kYear2, kYear3}) {
        const int later = c - kYear1; // years after the first
        const QString y = col(c);
        const QString before = col(c - 1);
        const auto at = [&](int row) -> QString { return y + QString::number(row); };
        for (int row : {4, 5})
            s.entry(row, c, salesOrCosts(row, y, before));
        s.entry(6, c, u'=' + at(4) + u'-' + at(5));
        s.entry(7, c, u"=IF(" + at(4) + u"=0,0," + at(6) + u'/' + at(4) + u')');
        // Payroll and its burden follow the people on the payroll at the first year's end, as the personnel plan's later
        // years hold them; a first year typed over here runs on from its own last month.
        for (const auto& [row, personnel] : {std::pair{9, 8}, std::pair{10, 14}})
            s.entry(row,
                    c,
                    QStringLiteral("=IF(N%1=Personnel!N%2,Personnel!%3%2,%4)")
                        .arg(QString::number(row),
                             QString::number(personnel),
                             y,
                             c == kYear2 ? QStringLiteral("N%1*12*(1+%2)").arg(row).arg(expenseGrowth())
                                         : QStringLiteral("P%1*(1+%2)").arg(row).arg(expenseGrowth())));
        for (int row : {11, 12, 13})
            s.entry(row, c, u'=' + before + QString::number(row) + u"*(1+" + expenseGrowth() + u')');
        // The bookkeeping's expenses grow; its depreciation is the Depreciation row's.
        s.entry(kProfitBook, c, QStringLiteral("=%1*(1+%2)").arg(before + QString::number(kProfitBook), expenseGrowth()));
        // The months of each piece of equipment that fall in the year, over the months it is depreciated.
        QString depreciation = QStringLiteral("=%1*MAX(0,MIN(%2,%3)-%4)/%3+SUM('Cash Flow'!$C$%5:$N$%5)")
                                   .arg(openingEquipment(), QString::number(12 * (later + 1)), life)
                                   .arg(12 * later)
                                   .arg(later == 1 ? kDepreciationYear2 : kDepreciationYear3);
        // Equipment bought in a later year counts from the middle of that year.
        const auto bought = [&](const QString& year) {
            return atLeastZero(cash + year + QString::number(kEquipmentBought));
        };
        if (later == 1)
            depreciation += QStringLiteral("+%1*MIN(6,%2)/%2").arg(bought(QStringLiteral("P")), life);
        else
            depreciation += QStringLiteral("+%1*MAX(0,MIN(18,%3)-6)/%3+%2*MIN(6,%3)/%3")
                                .arg(bought(QStringLiteral("P")), bought(QStringLiteral("Q")), life);
        // Never more than the equipment held at the year's start and bought during it, never below zero; and the
        // bookkeeping's.
        s.entry(14,
                c,
                QStringLiteral("=MAX(0,MIN(%1,MAX(0,%2%3%4+%5)))+%6")
                    .arg(depreciation.mid(1), cash, before, QString::number(kEquipment), bought(y))
                    .arg(bookkeepingDepreciation(c)));
        s.entry(16, c, u"=SUM(" + at(9) + u':' + at(kProfitBook) + u')');
        for (int i = 1; i <= 4; ++i)
            s.entry(kProfitCategories + i - 1,
                    c,
                    QStringLiteral("=SUMIF($B$9:$B$%1,%2,%3$9:%3$%1)").arg(kProfitBook).arg(i).arg(y));
        s.entry(pbit, c, u'=' + at(6) + u'-' + at(16));
        s.entry(pbit + 1, c, u'=' + cash + at(kCashBalance - 1));
        // Interest on loans by month, as in the first year: the months of the year's block below the cash flow.
        s.entry(kInterestExpense,
                c,
                QStringLiteral("=SUM(%1C%2:N%2)").arg(cash).arg(laterRow(later + 1, LaterInterest)));
        s.entry(kOtherIncome, c, QStringLiteral("0"));
        s.entry(otherExpenses, c, QStringLiteral("0"));
        const QString beforeTaxes = at(pbit) + u'+' + at(pbit + 1) + u'-' + at(kInterestExpense) +
                                    u"+IF(PS_NetOtherIncome," + at(kOtherIncome) + u'-' + at(otherExpenses) + u",0)";
        // The losses of the years before are set off against the year's profit first.
        s.entry(kProfitTaxes,
                c,
                QStringLiteral("=MAX(0,%1-'Cash Flow'!%2%3)*%4")
                    .arg(beforeTaxes, before)
                    .arg(kLossesCarried)
                    .arg(taxRate()));
        s.entry(kNetProfit, c, u'=' + beforeTaxes + u'-' + at(kProfitTaxes));
        s.entry(percent, c, u"=IF(" + at(4) + u"=0,0," + at(kNetProfit) + u'/' + at(4) + u')');
    }
}

void writeProfit(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Profit and Loss"));
    s.heading(QStringLiteral("Projected Profit and Loss"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, true);
    const int otherExpenses = kOtherIncome + 1;
    const int pbit = kProfitCategories + 4;
    const int percent = kNetProfit + 1;
    // The cell of row `row` in the month being written: "%1" stands for its column.
    const auto at = [](int row) -> QString { return u"%1" + QString::number(row); };
    // Other income and expenses count only when plan setup was told of them.
    const QString beforeTaxes = at(pbit) + u'+' + at(pbit + 1) + u'-' + at(kInterestExpense) +
                                u"+IF(PS_NetOtherIncome," + at(kOtherIncome) + u'-' + at(otherExpenses) + u",0)";
    const struct
    {
        int row;
        const char* label;
        QString formula; // %1 stands for the column
        int rule;
        const char* help;
    } lines[] = {
        {4, "Sales", QStringLiteral("='Sales Forecast'!%114"), 0, "Sales from the Forecast"},
        {5, "Direct cost of sales", QStringLiteral("='Sales Forecast'!%121"), 0, "Direct Cost of Sales"},
        {6, "Gross margin", QStringLiteral("=%14-%15"), 0, "Gross Margin"},
        {7, "Gross margin %", QStringLiteral("=IF(%14=0,0,%16/%14)"), 0, "Gross Margin %"},
        {8, "Operating expenses", QString(), 1, "Operating Expenses"},
        {9, "Payroll", QStringLiteral("=Personnel!%18"), 0, "Payroll"},
        {10, "Payroll burden", QStringLiteral("=Personnel!%114"), 0, "Payroll Taxes"},
        // The expenses are one list, and a row inserted into it counts as they do: their help is the list's.
        {11, "Rent", QStringLiteral("="), 2, "Operating Expenses"},
        {12, "Marketing", QStringLiteral("="), 3, "Operating Expenses"},
        {13, "Utilities", QStringLiteral("="), 4, "Operating Expenses"},
        // Written below: the equipment at the start, and each month's purchases from the month after, with the
        // bookkeeping's depreciation.
        {14, "Depreciation", QStringLiteral("="), 0, "Depreciation"},
        // The bookkeeping's expenses but its depreciation, which is the row above's.
        {kProfitBook,
         "Expenses from your bookkeeping",
         u"='Bookkeeping Expenses'!%18-" + bookkeepingDepreciationIn(QStringLiteral("%1")),
         0,
         "From Your Bookkeeping"},
        {16, "Total operating expenses", QStringLiteral("=SUM(%19:%115)"), 5, "Total Operating Expenses"},
        {pbit, "Profit before interest and taxes", QStringLiteral("=%16-%116"), 0, "Operating Profit"},
        {pbit + 1, "Interest income", u"='Cash Flow'!" + at(kCashBalance - 1), 0, "Interest Income"},
        // Interest on what was owed at the month's start, at a twelfth of the month's rate in per cent a year.
        {kInterestExpense, "Interest expense", QStringLiteral("=%0"), 0, "Interest Expense"},
        {kOtherIncome, "Other income", QStringLiteral("="), 0, "Other Income"},
        {otherExpenses, "Other expenses", QStringLiteral("="), 0, "Other Expenses"},
        // Written below: each month's tax follows the year's profit before tax so far.
        {kProfitTaxes, "Taxes incurred", QStringLiteral("="), 0, "Taxes Incurred"},
        {kNetProfit, "Net profit", u'=' + beforeTaxes + u'-' + at(kProfitTaxes), 5, "Net Profit"},
        {percent, "Net profit / sales", u"=IF(%14=0,0," + at(kNetProfit) + u"/%14)", 0, "Net Profit %"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.rules(line.row, line.rule, QString::fromLatin1(line.help), line.rule == 1 ? 4 : 1);
        if (line.formula.isEmpty())
            continue;
        // The amounts typed in: the expenses the same each month, other income and expenses from zero.
        QString formula = line.formula;
        if (line.row >= 11 && line.row <= 13)
            formula = amount(figures.expenses.at(size_t(line.row - 11)));
        else if (line.row == kOtherIncome || line.row == otherExpenses)
            formula = QStringLiteral("0");
        s.months(line.row, [&](int c) {
            if (line.row == 12)
                return amount(figures.expenses.at(1) + figures.campaigns.at(size_t(c - kFirstMonth)));
            return QString(formula)
                .replace(QStringLiteral("%0"),
                         QStringLiteral("MAX(0,'Cash Flow'!%1%2)*'Cash Flow'!%3%4/1200")
                             .arg(col(c - 1))
                             .arg(kLoanBalance)
                             .arg(col(c))
                             .arg(kStartRate))
                .replace(QStringLiteral("%1"), col(c));
        });
        if (line.row == 7 || line.row == percent)
            s.entry(line.row, kYear1, QString(formula).replace(QStringLiteral("%1"), col(kYear1)));
        else
            s.yearSum(line.row);
    }
    for (int row : {4, 5})
        s.months(row, [&](int c) { return salesOrCosts(row, col(c), col(c - 1)); });
    // Equipment is depreciated in equal months over the years the cash flow names: what the plan starts with (a
    // business already trading its past equipment net of depreciation, unless its bookkeeping depreciates that
    // itself) and what it buys, from the month after.
    // Never more than the equipment's book value at the month's start, so it never goes below zero, and never below
    // zero itself: a purchase below zero counts as none. The bookkeeping's depreciation comes on top, as far as the
    // equipment it stands for takes it.
    s.months(14, [](int c) {
        const QString life = lifeMonths();
        QString formula = openingEquipment() + u'/' + life;
        if (c > kFirstMonth)
            formula += QStringLiteral("+SUMIF('Cash Flow'!$C$%1:%2%1,\">0\")/%3")
                           .arg(QString::number(kEquipmentBought), col(c - 1), life);
        return QStringLiteral("=MAX(0,MIN(%1,MAX(0,'Cash Flow'!%2%3)))+'Cash Flow'!%4%5")
            .arg(formula, col(c - 1))
            .arg(kEquipment)
            .arg(col(c))
            .arg(kBookDepreciation);
    });
    // A month's tax brings the year's tax so far to the rate on the year's profit before tax so far: a losing month
    // gives back tax charged earlier in the year, and a year that loses money is charged none.
    s.months(kProfitTaxes, [&](int c) {
        // The sum of a row from the first month to this one.
        const auto sofar = [&](int row, int last) {
            return QStringLiteral("SUM($C$%1:%2)").arg(QString::number(row), col(last) + QString::number(row));
        };
        QString formula = QStringLiteral("=MAX(0,%1+%2-%3+IF(PS_NetOtherIncome,%4-%5,0))*%6")
                              .arg(sofar(pbit, c), sofar(pbit + 1, c), sofar(kInterestExpense, c))
                              .arg(sofar(kOtherIncome, c), sofar(otherExpenses, c), taxRate());
        if (c > kFirstMonth)
            formula += u'-' + sofar(kProfitTaxes, c - 1);
        return formula;
    });
    // The four expense categories: each expense row carries its category's number in column B while plan setup's
    // answer asks for categories, and each category's subtotal adds up the rows that carry its number.
    const int categoryOf[] = {2, 2, 3, 1, 2, 2, 4}; // rows 9 to 15
    for (int row = 9; row <= kProfitBook; ++row)
        s.entry(row, 2, QStringLiteral("=IF(PS_ExpenseCategories,%1,\"\")").arg(categoryOf[row - 9]));
    for (int i = 1; i <= 4; ++i) {
        const int row = kProfitCategories + i - 1;
        s.entry(row, 1, QStringLiteral("=\"\"&PS_ExpenseCategory%1").arg(i));
        s.entry(row, 2, QStringLiteral("=IF(PS_ExpenseCategories,%1,\"\")").arg(i));
        s.rules(row, 0, QStringLiteral("Expense Categories"), 1);
        s.months(row, [&](int c) {
            return QStringLiteral("=SUMIF($B$9:$B$%1,%2,%3$9:%3$%1)").arg(kProfitBook).arg(i).arg(col(c));
        });
        s.yearSum(row);
    }
    writeProfitYears(s);
    s.format(9, 2, kProfitCategories + 3, 2, QStringLiteral("0"));
    s.format(4, kFirstMonth, kNetProfit, kYear3, kMoney);
    s.format(7, kFirstMonth, 7, kYear3, kPercent);
    s.format(percent, kFirstMonth, percent, kYear3, kPercent);
    // The payroll rows may be typed over; a formula reset brings their formulas back.
    s.unlock(9, kFirstMonth, 13, kLastMonth);
    // The first year's column adds up its months: only the months and the later years take figures.
    s.unlock(kOtherIncome, kFirstMonth, otherExpenses, kLastMonth);
    s.unlock(kOtherIncome, kYear2, otherExpenses, kYear3);
    const QString last = QString::number(percent);
    name(book, QStringLiteral("table_profit"), s.ref(QStringLiteral("$A$1:$Q$") + last));
    name(book, QStringLiteral("db_profit_expenses"), s.ref(QStringLiteral("$A$11:$O$13")));
    name(book, QStringLiteral("profit_payroll"), s.ref(QStringLiteral("$C$9:$N$10")));
    name(book,
         QStringLiteral("rowhide_pl_percent"),
         s.ref(QStringLiteral("$A$7:$Q$7")) + u',' + s.ref(QStringLiteral("$A$%1:$Q$%1").arg(percent)));
    name(book,
         QStringLiteral("rowhide_pl_categories"),
         s.ref(QStringLiteral("$A$%1:$Q$%2").arg(kProfitCategories).arg(kProfitCategories + 3)));
    // The other income and expenses typed in are the table's data, kept with the plan as the expenses are.
    name(book,
         QStringLiteral("db_profit_other"),
         s.ref(QStringLiteral("$A$%1:$Q$%2").arg(kOtherIncome).arg(otherExpenses)));
    name(book,
         QStringLiteral("rowhide_pl_other"),
         s.ref(QStringLiteral("$A$%1:$Q$%2").arg(kOtherIncome).arg(otherExpenses)));
    name(book, QStringLiteral("colhide_pl_year"), s.ref(QStringLiteral("$O$1:$Q$") + last));
    // Without an accounting program the expenses from the bookkeeping stay hidden while they hold nothing.
    name(book, QStringLiteral("rowhide_pl_books"), s.ref(QStringLiteral("$A$%1:$Q$%1").arg(kProfitBook)));
    book.setRowHidden(s.index(), kProfitBook, true);
    // Plan setup's answers start as no: their rows start hidden, as the table's hide formula leaves them.
    for (int row = kProfitCategories; row <= kProfitCategories + 3; ++row)
        book.setRowHidden(s.index(), row, true);
    for (int row = kOtherIncome; row <= otherExpenses; ++row)
        book.setRowHidden(s.index(), row, true);
    constexpr int kChart = percent + 3;
    monthChartBlock(book, s, kChart, QStringLiteral("Net profit"), kNetProfit, QStringLiteral("chart_profit_monthly"));
    // The highlights chart's block: each year's sales, gross margin and net profit.
    constexpr int kHighlights = kChart + 4;
    s.text(kHighlights + 1, 2, QStringLiteral("Sales"));
    s.text(kHighlights + 2, 2, QStringLiteral("Gross margin"));
    s.text(kHighlights + 3, 2, QStringLiteral("Net profit"));
    for (int year = 1; year <= 3; ++year) {
        const int c = 2 + year;
        const QString y = col(kYear1 + year - 1);
        s.text(kHighlights, c, QStringLiteral("Year %1").arg(year));
        s.entry(kHighlights + 1, c, u'=' + y + u'4');
        s.entry(kHighlights + 2, c, u'=' + y + u'6');
        s.entry(kHighlights + 3, c, u'=' + y + QString::number(kNetProfit));
    }
    s.format(kHighlights + 1, 3, kHighlights + 3, 5, kMoney);
    name(book,
         QStringLiteral("chart_highlights"),
         s.ref(QStringLiteral("$B$%1:$E$%2").arg(kHighlights).arg(kHighlights + 3)));
}

/**
 * The cash flow's second and third years, a year a column: the profit and loss's years received and paid as the
 * year's months in its block below run the working capital; the loans, equipment and capital run on from the first
 * year's end.
 */
void writeCashYears(Sheet& s)
{
    const QString profit = QStringLiteral("'Profit and Loss'!");
    // The first year's column of a balance is its last month.
    for (int row : {kStock,
                    kReceivables,
                    kPayables,
                    kTaxOwed,
                    kOwnerEnd,
                    kRetainedEnd,
                    kBalanceCheck,
                    kCountedReceivables,
                    kCountedStock,
                    kCountedPayables})
        s.entry(row, kYear1, QStringLiteral("=N%1").arg(row));
    for (int row : {kCreditSales, kPurchases})
        s.yearSum(row);
    for (int c : {kYear2, kYear3}) {
        const QString y = col(c);
        const QString before = col(c - 1);
        const auto at = [&](int row) -> QString { return y + QString::number(row); };
        const auto last = [&](int row) -> QString { return before + QString::number(row); };
        const auto put = [&](int row, const QString& formula) { s.entry(row, c, formula); };
        // Working capital: the sums of the year's months and its last month's balances.
        const int year = c - kYear1 + 1;
        const auto sum = [&](int offset) { return QStringLiteral("SUM(C%1:N%1)").arg(laterRow(year, offset)); };
        const auto lastMonth = [&](int offset) { return QStringLiteral("=N%1").arg(laterRow(year, offset)); };
        put(kCreditSales, u'=' + sum(LaterCredit));
        put(kStock, lastMonth(LaterStock));
        put(kPurchases, u'=' + sum(LaterPurchases));
        put(kReceivables, lastMonth(LaterReceivables));
        put(kPayables, lastMonth(LaterPayables));
        put(kTaxOwed, lastMonth(LaterTaxOwed));
        put(kOwnerEnd, u'=' + last(kOwnerEnd) + u'+' + at(kOwnerIn));
        put(kRetainedEnd, u'=' + last(kRetainedEnd) + u'+' + profit + at(kNetProfit) + u'-' + at(kOwnerDrawn));
        for (int counted : {kCountedReceivables, kCountedStock, kCountedPayables})
            put(counted, countedBalance(counted, y, 12 * (c - kYear1 + 1), QStringLiteral("$O$21")));
        // The table.
        put(5, u'=' + sum(LaterSales) + u'-' + at(kCreditSales));
        put(kCashReceived, u'=' + sum(LaterCollected));
        put(kOtherReceived, u"=IF(PS_NetOtherIncome," + profit + at(kOtherIncome) + u",0)");
        put(kTaxCollected, u'=' + sum(LaterTaxCollected));
        put(kSupplierPaid, u'=' + sum(LaterPaid));
        put(11, u'=' + profit + at(9) + u'+' + profit + at(10));
        put(12, u"=SUM(" + profit + at(11) + u':' + at(13) + u")+" + profit + at(kProfitBook));
        put(kOtherPaid, u"=IF(PS_NetOtherIncome," + profit + at(kOtherIncome + 1) + u",0)");
        put(kInterestPaid, u'=' + profit + at(kInterestExpense));
        put(kInterestPaid + 1, u'=' + profit + at(kProfitTaxes));
        put(kTaxPaid, u'=' + sum(LaterTaxPaid));
        put(kTotalPaid, u"=SUM(" + at(kSupplierPaid) + u':' + at(kTaxPaid) + u')');
        put(kNewLoans, QStringLiteral("0"));
        put(kCashRepayment,
            u"=MIN(MAX(0," + at(kRepaymentDue) + u"),MAX(0," + last(kLoanBalance) + u'+' + atLeastZero(at(kNewLoans)) +
                u"))");
        // Drawings go on as the year before's until another figure is typed; money put in, loans received and
        // equipment bought are a year's own.
        put(kOwnerIn, QStringLiteral("0"));
        put(kOwnerDrawn, u'=' + last(kOwnerDrawn));
        put(kEquipmentBought, QStringLiteral("0"));
        put(kNetCashFlow,
            u"=SUM(" + at(5) + u':' + at(kTaxCollected) + u")-" + at(kTotalPaid) + u'+' + atLeastZero(at(kNewLoans)) +
                u'-' + at(kCashRepayment) + u'+' + at(kOwnerIn) + u'-' + at(kOwnerDrawn) + u'-' +
                atLeastZero(at(kEquipmentBought)));
        // Interest on cash by month, in the year's block.
        put(kCashBalance - 1, QStringLiteral("=SUM(C%1:N%1)").arg(laterRow(year, LaterCashInterest)));
        put(kCashBalance, u'=' + last(kCashBalance) + u'+' + at(kNetCashFlow) + u'+' + at(kCashBalance - 1));
        put(kRepaymentDue, c == kYear2 ? QStringLiteral("=12*N%1").arg(kRepaymentDue) : u'=' + last(kRepaymentDue));
        put(kLoanRate, c == kYear2 ? QStringLiteral("=N%1").arg(kLoanRate) : u'=' + last(kLoanRate));
        put(kLoanBalance,
            u'=' + last(kLoanBalance) + u'+' + atLeastZero(at(kNewLoans)) + u'-' + at(kCashRepayment));
        put(kEquipment, u'=' + last(kEquipment) + u'+' + atLeastZero(at(kEquipmentBought)) + u'-' + profit + at(14));
        put(kBalanceCheck, balanceDifference(at));
    }
    s.text(kCreditSales - 1, kYear1, QStringLiteral("Year 1"));
    s.text(kCreditSales - 1, kYear2, QStringLiteral("Year 2"));
    s.text(kCreditSales - 1, kYear3, QStringLiteral("Year 3"));
}

void writeCash(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Cash Flow"));
    s.heading(QStringLiteral("Projected Cash Flow"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, true);
    s.text(3, 2, QStringLiteral("Opening"));
    const QString collectionDelay = QStringLiteral("$B$%1").arg(kCollection);
    const QString paymentDelay = QStringLiteral("$B$%1").arg(kPayment);
    const QString otherIncome = QString::number(kOtherIncome);
    const QString otherExpenses = QString::number(kOtherIncome + 1);
    const QString taxes = QString::number(kProfitTaxes);
    const struct
    {
        int row;
        const char* label;
        QString formula;
        int rule;
        const char* help;
    } lines[] = {
        {4, "Cash received", QString(), 1, "Cash Received"},
        {5, "Cash sales", QStringLiteral("='Sales Forecast'!%114-%1") + QString::number(kCreditSales), 0, "Cash Sales"},
        {kCashReceived, "Cash from receivables", QString(), 0, "Cash from Receivables"},
        // Other income and expenses are received and paid in their month.
        {kOtherReceived,
         "Other income received",
         u"=IF(PS_NetOtherIncome,'Profit and Loss'!%1" + otherIncome + u",0)",
         0,
         "Other Income Received"},
        // Sales tax comes in with the money customers pay for their sales.
        {kTaxCollected,
         "Sales tax collected",
         u"=$B$" + QString::number(kTaxRate) + u"*(%15+%1" + QString::number(kCashReceived) + u')',
         0,
         "Sales Tax Collected"},
        {kExpenditures, "Expenditures", QString(), 1, "Expenditures"},
        {kSupplierPaid, "Payments to suppliers", QString(), 0, "Payments to Suppliers"},
        {11, "Payroll and burden", QStringLiteral("='Profit and Loss'!%19+'Profit and Loss'!%110"), 0, "Expenditures"},
        // The bookkeeping's expenses but their depreciation, which is no payment.
        {12,
         "Operating expenses",
         QStringLiteral("=SUM('Profit and Loss'!%111:%113)+'Bookkeeping Expenses'!%18-") +
             bookkeepingDepreciationIn(QStringLiteral("%1")),
         0,
         "Expenditures"},
        {kOtherPaid,
         "Other expenses paid",
         u"=IF(PS_NetOtherIncome,'Profit and Loss'!%1" + otherExpenses + u",0)",
         0,
         "Other Expenses Paid"},
        {kInterestPaid,
         "Interest paid",
         u"='Profit and Loss'!%1" + QString::number(kInterestExpense),
         0,
         "Interest Paid"},
        {kInterestPaid + 1, "Taxes paid", u"='Profit and Loss'!%1" + taxes, 0, "Expenditures"},
        {kTaxPaid, "Sales tax paid", QString(), 0, "Sales Tax Paid"},
        {kTotalPaid,
         "Total expenditures",
         u"=SUM(%1" + QString::number(kSupplierPaid) + u":%1" + QString::number(kTaxPaid) + u')',
         5,
         "Total Expenditures"},
        {kFinancing, "Financing and investment", QString(), 1, "Financing"},
        {kNewLoans, "New loans received", QStringLiteral("0"), 0, "New Borrowing"},
        // What the agreements ask for, but never more than is still owed.
        {kCashRepayment,
         "Loan repayment",
         u"=MIN(MAX(0,%1" + QString::number(kRepaymentDue) + u"),MAX(0,%0" + QString::number(kLoanBalance) + u"+MAX(0,%1" +
             QString::number(kNewLoans) + u")))",
         0,
         "Principal Repayment"},
        {kOwnerIn, "Owner money put in", QStringLiteral("0"), 0, "Owner Money In"},
        {kOwnerDrawn, "Owner money drawn", QStringLiteral("0"), 0, "Owner Drawings"},
        {kEquipmentBought, "Equipment bought", QStringLiteral("0"), 0, "Equipment Bought"},
        {kNetCashFlow,
         "Net cash flow",
         u"=SUM(%15:%1" + QString::number(kTaxCollected) + u")-%1" + QString::number(kTotalPaid) + u"+MAX(0,%1" +
             QString::number(kNewLoans) + u")-%1" + QString::number(kCashRepayment) + u"+%1" +
             QString::number(kOwnerIn) + u"-%1" + QString::number(kOwnerDrawn) + u"-MAX(0,%1" +
             QString::number(kEquipmentBought) + u')',
         0,
         "Net Cash Flow"},
        // Written below: interest on the month's closing balance, the tax on profit paid counted.
        {kCashBalance - 1, "Interest on cash balance", QString(), 0, "Interest Income"},
        {kCashBalance, "Cash balance", QString(), 5, "Cash Balance"},
        {kLoans, "Loans and equipment", QString(), 1, "Loans"},
        {kRepaymentDue, "Loan repayments due", QStringLiteral("="), 0, "Loan Repayments Due"},
        // The rate entered with the start-up loan, each month the month before's until the user types another.
        {kLoanRate, "Interest rate on loans, % a year", QStringLiteral("=%0"), 0, "Loan Interest Rate"},
        {kLoanBalance,
         "Loan balance",
         u"=%0" + QString::number(kLoanBalance) + u"+MAX(0,%1" + QString::number(kNewLoans) + u")-%1" +
             QString::number(kCashRepayment),
         0,
         "Loan Balance"},
        // What was bought less what the profit and loss depreciates, the bookkeeping's depreciation among it.
        {kEquipment,
         "Equipment, net of depreciation",
         u"=%0" + QString::number(kEquipment) + u"+MAX(0,%1" + QString::number(kEquipmentBought) +
             u")-'Profit and Loss'!%114",
         0,
         "Equipment"},
        {kEquipmentLife, "Years over which equipment is depreciated", QString(), 0, "Equipment Life"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        // A quarter shows a balance's last month and a rate's average.
        const int quarterly = line.row == kCashBalance || line.row == kLoanBalance || line.row == kEquipment ? 3
                              : line.row == kLoanRate                                                        ? 2
                                                                                                             : 1;
        s.rules(line.row, line.rule, QString::fromLatin1(line.help), quarterly);
        if (line.formula.isEmpty())
            continue;
        QString formula = line.formula;
        if (line.row == kRepaymentDue)
            formula = amount(figures.loanRepayment);
        const int repaymentsFrom = kFirstMonth + figures.repaymentsFrom;
        const std::array<double, 12>* typed = line.row == kNewLoans          ? &figures.newLoans
                                              : line.row == kOwnerIn         ? &figures.ownerIn
                                              : line.row == kOwnerDrawn      ? &figures.ownerDrawn
                                              : line.row == kEquipmentBought ? &figures.equipmentBought
                                                                             : nullptr;
        s.months(line.row, [&](int c) {
            if (typed)
                return amount(typed->at(size_t(c - kFirstMonth)));
            if (line.row == kRepaymentDue && c < repaymentsFrom)
                return QStringLiteral("0");
            if (line.row == kLoanRate && c == kFirstMonth && figures.cashFlowLoanRate > 0)
                return amount(figures.cashFlowLoanRate);
            QString entry = formula;
            if (line.row == kLoanRate)
                entry = c == kFirstMonth ? QStringLiteral("='Start-up'!$B$%1").arg(kStartupLoanRate)
                                         : QStringLiteral("=%1%2").arg(col(c - 1)).arg(kLoanRate);
            return entry.replace(QStringLiteral("%0"), col(c - 1)).replace(QStringLiteral("%1"), col(c));
        });
    }
    // Sales on credit come in, and purchases are paid, after the days plan setup was told.
    s.months(kCashReceived, [&](int c) {
        const int month = c - kFirstMonth + 1;
        return delayed(planMonths(kCreditSales, LaterCredit, month), month, kReceivables, collectionDelay);
    });
    s.months(kSupplierPaid, [&](int c) {
        const int month = c - kFirstMonth + 1;
        return delayed(planMonths(kPurchases, LaterPurchases, month), month, kPayables, paymentDelay);
    });
    // Sales tax comes in with the money customers pay, but for the receivables the plan opens with: they were
    // invoiced, and charged their sales tax, before it.
    s.months(kTaxCollected, [](int c) {
        return QStringLiteral("=$B$%1*(%2%3+%2%4-%5)")
            .arg(QString::number(kTaxRate), col(c), QStringLiteral("5"), QString::number(kCashReceived))
            .arg(openingCollected(c - kFirstMonth + 1));
    });
    // Tax on profit is paid by the quarter: the third, sixth and ninth months pay what the year has incurred so far
    // beyond what was paid, never giving any back; the twelfth settles the year, giving back at most what was paid.
    s.months(kInterestPaid + 1, [](int c) {
        const int month = c - kFirstMonth + 1;
        if (month % 3 != 0)
            return QStringLiteral("0");
        const QString settled =
            QStringLiteral("SUM('Profit and Loss'!$C$%1:%2%1)-SUM($C$%3:%4%3)")
                .arg(QString::number(kProfitTaxes), col(c), QString::number(kInterestPaid + 1), col(c - 1));
        return month == 12 ? u'=' + settled : QStringLiteral("=MAX(0,%1)").arg(settled);
    });
    // Sales tax is paid over in the months of the schedule plan setup was told: what was owed at the month's start.
    s.months(kTaxPaid, [](int c) {
        return QStringLiteral("=IF(OR(PS_vat_pp=1,AND(PS_vat_pp>=2,MOD(MONTH(%1$3)-PS_vat_pp+1,3)=0)),%2%3,0)")
            .arg(col(c), col(c - 1))
            .arg(kTaxOwed);
    });
    // Each month's balance starts from the month before; the first from the opening balance in column B, the
    // balance sheet's start.
    s.months(kCashBalance, [](int c) {
        return QStringLiteral("=%1%2+%3%4+%3%5")
            .arg(col(c - 1))
            .arg(kCashBalance)
            .arg(col(c))
            .arg(kNetCashFlow)
            .arg(kCashBalance - 1);
    });
    // Interest on cash is earned each month on the month's closing balance before the interest itself, the tax on
    // profit paid that month counted, which the interest moves: worked out together, without a loop.
    s.months(kCashBalance - 1, [](int c) -> QString {
        const int month = c - kFirstMonth + 1;
        const QString balance = col(c - 1) + QString::number(kCashBalance) + u'+' + flowBeforeInterestAndTax(col(c));
        if (month % 3 != 0)
            return u'=' + interestOnCash(balance, month, QString(), QString());
        // The year's profit before tax so far but the month's interest, and the tax paid before the month.
        const auto sofar = [&](int row, int last) {
            return QStringLiteral("SUM('Profit and Loss'!$C$%1:%2%1)").arg(QString::number(row), col(last));
        };
        const QString profit = QStringLiteral("%1+%2-%3+IF(PS_NetOtherIncome,%4-%5,0)")
                                   .arg(sofar(kProfitCategories + 4, c),
                                        sofar(kProfitCategories + 5, c - 1),
                                        sofar(kInterestExpense, c),
                                        sofar(kOtherIncome, c),
                                        sofar(kOtherIncome + 1, c));
        const QString paid =
            QStringLiteral("SUM($C$%1:%2%1)").arg(QString::number(kInterestPaid + 1), col(c - 1));
        return u'=' + interestOnCash(balance, month, profit, paid);
    });
    s.entry(kCashBalance, 2, QStringLiteral("='Balance Sheet'!B5"));
    s.entry(kLoanBalance, 2, QStringLiteral("='Balance Sheet'!B15"));
    s.entry(kEquipment, 2, QStringLiteral("='Balance Sheet'!B9"));
    s.entry(kEquipmentLife, 2, amount(figures.equipmentLife));
    // A row whose figures the model takes otherwise than they are typed says so in its label.
    s.entry(
        kEquipmentLife,
        1,
        QStringLiteral("=IF($B$%1<1,\"Years over which equipment is depreciated (taken as 1: type the years, 1 or "
                       "more)\",\"Years over which equipment is depreciated\")")
            .arg(kEquipmentLife));
    // A rate, a loan received, equipment bought or a repayment due below zero counts as none: a repayment is what the
    // agreements ask for, and the model sells no equipment.
    const struct
    {
        int row;
        const char* label;
        const char* taken;
    } atLeastNone[] = {
        {kLoanRate, "Interest rate on loans, % a year", "a rate below zero counts as none"},
        {kNewLoans, "New loans received", "a figure below zero counts as none: repayments go in Loan repayments due"},
        {kEquipmentBought, "Equipment bought", "a figure below zero counts as none: the plan sells no equipment"},
        {kRepaymentDue, "Loan repayments due", "a figure below zero counts as none"},
    };
    for (const auto& line : atLeastNone)
        s.entry(line.row,
                1,
                QStringLiteral("=IF(MIN($C$%1:$Q$%1)<0,\"%2 (%3)\",\"%2\")")
                    .arg(QString::number(line.row), QString::fromLatin1(line.label), QString::fromLatin1(line.taken)));
    for (int row = 5; row <= kRepaymentDue; ++row) {
        if (row != kExpenditures && row != kFinancing && row != kCashBalance && row != kCashBalance + 1 &&
            row != kLoans)
            s.yearSum(row);
    }
    // The first year's loans received, equipment bought and repayments due as they count.
    for (int row : {kNewLoans, kEquipmentBought, kRepaymentDue})
        s.entry(row, kYear1, QStringLiteral("=SUMIF(C%1:N%1,\">0\")").arg(row));
    s.entry(kCashBalance, kYear1, QStringLiteral("=N%1").arg(kCashBalance));
    s.entry(kLoanBalance, kYear1, QStringLiteral("=N%1").arg(kLoanBalance));
    s.entry(kEquipment, kYear1, QStringLiteral("=N%1").arg(kEquipment));
    s.format(5, 2, kCashTableEnd, kYear3, kMoney);
    s.format(kLoanRate, kFirstMonth, kLoanRate, kYear3, kRateInPerCent);
    // Years, not an amount.
    s.format(kEquipmentLife, 2, kEquipmentLife, 2, QStringLiteral("0.0"));
    // The later years' inputs are the year's amounts: the repayments due and the rate start from the first year's
    // last month, and may be typed over.
    s.unlock(kRepaymentDue, kFirstMonth, kLoanRate, kLastMonth);
    s.unlock(kRepaymentDue, kYear2, kLoanRate, kYear3);
    s.unlock(kNewLoans, kFirstMonth, kNewLoans, kLastMonth);
    s.unlock(kNewLoans, kYear2, kNewLoans, kYear3);
    s.unlock(kOwnerIn, kFirstMonth, kEquipmentBought, kLastMonth);
    s.unlock(kOwnerIn, kYear2, kEquipmentBought, kYear3);
    s.unlock(kEquipmentLife, 2, kEquipmentLife, 2);
    name(book, QStringLiteral("table_cash"), s.ref(QStringLiteral("$A$1:$Q$%1").arg(kCashTableEnd)));
    name(book, QStringLiteral("db_cash_repayment"), s.ref(QStringLiteral("$A$%1:$Q$%1").arg(kRepaymentDue)));
    name(book, QStringLiteral("db_cash_loan_rate"), s.ref(QStringLiteral("$A$%1:$Q$%1").arg(kLoanRate)));
    name(book, QStringLiteral("db_cash_new_loans"), s.ref(QStringLiteral("$A$%1:$Q$%1").arg(kNewLoans)));
    name(book,
         QStringLiteral("db_cash_owner_equipment"),
         s.ref(QStringLiteral("$A$%1:$Q$%2").arg(kOwnerIn).arg(kEquipmentBought)));
    name(book, QStringLiteral("db_cash_equipment_life"), s.ref(QStringLiteral("$A$%1:$B$%1").arg(kEquipmentLife)));
    // The cells that take no figure below zero, where the table editor refuses one: what is bought (the Start-up
    // table's stock and equipment too) and the loans received.
    const QString startup = quoted(QStringLiteral("Start-up"));
    name(book,
         QStringLiteral("entry_purchases"),
         s.ref(QStringLiteral("$C$%1:$Q$%1").arg(kEquipmentBought)) + u',' + startup +
             QStringLiteral("!$B$%1:$B$%2").arg(kStartupInventory).arg(kStartupEquipmentEnd));
    name(book,
         QStringLiteral("entry_loans"),
         s.ref(QStringLiteral("$C$%1:$Q$%1").arg(kNewLoans)) + u',' + startup +
             QStringLiteral("!$B$%1:$B$%2").arg(kStartupLoan).arg(kStartupLoansEnd));
    const auto rows = [&](int first, int second) -> QString {
        return s.ref(QStringLiteral("$A$%1:$Q$%1").arg(first)) + u',' +
               s.ref(QStringLiteral("$A$%1:$Q$%1").arg(second));
    };
    name(book, QStringLiteral("rowhide_cash_other"), rows(kOtherReceived, kOtherPaid));
    name(book, QStringLiteral("rowhide_cash_tax"), rows(kTaxCollected, kTaxPaid));
    for (int row : {kOtherReceived, kOtherPaid, kTaxCollected, kTaxPaid})
        book.setRowHidden(s.index(), row, true);
    monthChartBlock(
        book, s, kCashChart, QStringLiteral("Cash balance"), kCashBalance, QStringLiteral("chart_cash_monthly"));

    // Working capital: plan setup's answers, each counted only when its question was answered yes. Customers and
    // suppliers pay when they pay whatever the basis: the basis decides only when the profit and loss counts a sale
    // or a cost.
    s.text(kCreditShare - 1, 1, QStringLiteral("Working capital"));
    s.bold(kCreditShare - 1, 1, kCreditShare - 1, 1);
    const struct
    {
        int row;
        const char* label;
        const char* formula;
        const char* format;
    } answers[] = {
        {kCreditShare,
         "Share of sales on credit",
         "=IF(PS_Receivables,MAX(0,MIN(100,CP_CreditShare_Variable1))/100,0)",
         "0%"},
        {kCollection,
         "Months customers take to pay",
         "=IF(PS_Receivables,MAX(0,CP_CollectionDays_Variable1)/30,0)",
         "0.00"},
        {kPayment, "Months taken to pay suppliers", "=MAX(0,CP_PaymentDays_Variable1)/30", "0.00"},
        {kStockMonths,
         "Months of direct costs in stock",
         "=IF(PS_Inventory,MAX(0,CP_InventoryTurns_Variable1),0)",
         "0.00"},
        {kTaxRate, "Sales tax rate", "=IF(PS_vat_pp>0,MAX(0,PS_SalesTaxRate)/100,0)", "0.0%"},
    };
    for (const auto& answer : answers) {
        s.text(answer.row, 1, QString::fromLatin1(answer.label));
        s.entry(answer.row, 2, QString::fromLatin1(answer.formula));
        s.format(answer.row, 2, answer.row, 2, QString::fromLatin1(answer.format));
    }
    // Beside each answer, a word when the model takes it otherwise than it was given.
    const struct
    {
        int row;
        const char* outside;
        const char* word;
    } taken[] = {
        {kCreditShare,
         "OR(CP_CreditShare_Variable1<0,CP_CreditShare_Variable1>100)",
         "\"Taken as \"&B%1*100&\" %: a share lies between 0 and 100\""},
        {kCollection, "CP_CollectionDays_Variable1<0", "\"Taken as 0 days\""},
        {kPayment, "CP_PaymentDays_Variable1<0", "\"Taken as 0 days\""},
        {kStockMonths, "CP_InventoryTurns_Variable1<0", "\"Taken as 0 months\""},
    };
    for (const auto& answer : taken)
        s.entry(answer.row,
                3,
                QStringLiteral("=IF(%1,%2,\"\")")
                    .arg(QString::fromLatin1(answer.outside),
                         QString::fromLatin1(answer.word).replace(QStringLiteral("%1"), QString::number(answer.row))));
    s.text(kCreditSales - 1, 2, QStringLiteral("Opening"));
    s.months(kCreditSales - 1, [](int c) { return QStringLiteral("=%1%2").arg(col(c)).arg(3); });
    s.format(kCreditSales - 1, kFirstMonth, kCreditSales - 1, kLastMonth, QStringLiteral("mmm yy"));
    s.text(kCreditSales, 1, QStringLiteral("Sales on credit"));
    s.months(kCreditSales, [](int c) {
        return QStringLiteral("='Sales Forecast'!%1%2*$B$%3").arg(col(c)).arg(14).arg(kCreditShare);
    });
    // The opening stock is sold first; once it runs down, stock follows the month's direct costs when it is kept and
    // is nothing when it is not.
    s.text(kStock, 1, QStringLiteral("Stock at the month's end"));
    s.entry(kStock, 2, QStringLiteral("='Balance Sheet'!B7"));
    s.months(kStock, [](int c) {
        return QStringLiteral("=MAX(IF(PS_Inventory,'Sales Forecast'!%1%2*$B$%3,0),%4%5-'Sales Forecast'!%1%2)")
            .arg(col(c), QStringLiteral("21"), QString::number(kStockMonths), col(c - 1), QString::number(kStock));
    });
    s.text(kPurchases, 1, QStringLiteral("Purchases"));
    s.months(kPurchases, [](int c) {
        const QString stock = QString::number(kStock);
        return QStringLiteral("='Sales Forecast'!%1%2+(%1%3-%4%5)").arg(col(c)).arg(21).arg(stock, col(c - 1), stock);
    });
    // Each balance runs on from the opening one in column B, the balance sheet's start.
    const struct
    {
        int row;
        const char* label;
        const char* opening;
        int added;
        int paid;
    } balances[] = {
        {kReceivables, "Receivables at the month's end", "='Balance Sheet'!B6", kCreditSales, kCashReceived},
        {kPayables, "Payables at the month's end", "='Balance Sheet'!B12", kPurchases, kSupplierPaid},
        {kTaxOwed, "Sales tax owed at the month's end", "0", kTaxCollected, kTaxPaid},
    };
    for (const auto& balance : balances) {
        s.text(balance.row, 1, QString::fromLatin1(balance.label));
        s.entry(balance.row, 2, QString::fromLatin1(balance.opening));
        s.months(balance.row, [&](int c) {
            return QStringLiteral("=%1%2+%3%4-%3%5")
                .arg(col(c - 1))
                .arg(balance.row)
                .arg(col(c))
                .arg(balance.added)
                .arg(balance.paid);
        });
    }
    // The capital at each month's end, and what the balance sheet would show as its difference that month.
    const auto at = [](int row) -> QString { return u"%1" + QString::number(row); };
    const struct
    {
        int row;
        const char* label;
        const char* opening;
        QString month; // %0 stands for the month before, %1 for the month
    } capital[] = {
        {kOwnerEnd,
         "Owner investment at the month's end",
         "='Balance Sheet'!B16",
         u"=%0" + QString::number(kOwnerEnd) + u'+' + at(kOwnerIn)},
        {kRetainedEnd,
         "Retained earnings at the month's end",
         "='Balance Sheet'!B17",
         u"=%0" + QString::number(kRetainedEnd) + u"+'Profit and Loss'!" + at(kNetProfit) + u'-' + at(kOwnerDrawn)},
        {kBalanceCheck, "Assets less liabilities and capital", "='Balance Sheet'!B19", balanceDifference(at)},
    };
    for (const auto& line : capital) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.entry(line.row, 2, QString::fromLatin1(line.opening));
        s.months(line.row, [&](int c) {
            return QString(line.month).replace(QStringLiteral("%0"), col(c - 1)).replace(QStringLiteral("%1"), col(c));
        });
    }
    // What each month's equipment bought is depreciated by in the second and the third year.
    for (int later : {1, 2}) {
        const int row = later == 1 ? kDepreciationYear2 : kDepreciationYear3;
        s.text(row, 1, QStringLiteral("Depreciation in year %1 of the month's equipment").arg(later + 1));
        s.months(row, [&](int c) {
            // The months from the one after the purchase to the end of its life that fall in the year.
            return QStringLiteral("=MAX(0,%1%2)*MAX(0,MIN(%3,%4+%5)-%6)/%5")
                .arg(col(c))
                .arg(kEquipmentBought)
                .arg(12 * (later + 1))
                .arg(c - kFirstMonth + 1)
                .arg(lifeMonths())
                .arg(12 * later);
        });
    }
    const struct
    {
        int row;
        const char* label;
        int opening;
    } counted[] = {
        {kCountedReceivables, "Receivables in the balance sheet", kReceivables},
        {kCountedStock, "Stock in the balance sheet", kStock},
        {kCountedPayables, "Payables in the balance sheet", kPayables},
    };
    for (const auto& line : counted) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.entry(line.row, 2, QStringLiteral("=B%1").arg(line.opening));
        s.months(line.row,
                 [&](int c) { return countedBalance(line.row, col(c), c - kFirstMonth + 1, QStringLiteral("$C$21")); });
    }
    for (int year : {2, 3})
        writeLaterMonths(s, year);
    // A year's loss, and the losses of the years before it that its profit did not take up, go against the profit
    // of the years after.
    s.text(kLossesCarried, 1, QStringLiteral("Losses carried forward to the next year"));
    for (int c = kYear1; c <= kYear3; ++c) {
        const QString y = col(c);
        const QString beforeTax =
            QStringLiteral("('Profit and Loss'!%1%2+'Profit and Loss'!%1%3-'Profit and Loss'!%1%4+"
                           "IF(PS_NetOtherIncome,'Profit and Loss'!%1%5-'Profit and Loss'!%1%6,0))")
                .arg(y)
                .arg(kProfitCategories + 4)
                .arg(kProfitCategories + 5)
                .arg(kInterestExpense)
                .arg(kOtherIncome)
                .arg(kOtherIncome + 1);
        s.entry(kLossesCarried,
                c,
                c == kYear1 ? QStringLiteral("=MAX(0,-%1)").arg(beforeTax)
                            : QStringLiteral("=MAX(0,%1%2-%3)").arg(col(c - 1)).arg(kLossesCarried).arg(beforeTax));
    }
    // The tax on profit incurred and not yet paid.
    s.text(kProfitTaxOwed, 1, QStringLiteral("Tax on profit owed at the month's end"));
    s.number(kProfitTaxOwed, 2, 0);
    for (int c = kFirstMonth; c <= kYear3; ++c) {
        s.entry(kProfitTaxOwed,
                c,
                c == kYear1 ? QStringLiteral("=N%1").arg(kProfitTaxOwed)
                            : QStringLiteral("=%1%2+'Profit and Loss'!%3%4-%3%5")
                                  .arg(col(c == kYear2 ? kYear1 : c - 1))
                                  .arg(kProfitTaxOwed)
                                  .arg(col(c))
                                  .arg(kProfitTaxes)
                                  .arg(kInterestPaid + 1));
    }
    s.format(kLossesCarried, 2, kProfitTaxOwed, kYear3, kMoney);
    // The loans' rates: a new loan comes with the rate of its month, and what was owed keeps its own unless a month
    // without a new loan types another; a rate below zero counts as none.
    s.text(kStartRate, 1, QStringLiteral("Rate on what was owed at the month's start, % a year"));
    s.text(kOwedRate, 1, QStringLiteral("Rate of what is owed at the month's end, % a year"));
    s.entry(kOwedRate, 2, QStringLiteral("=MAX(0,'Start-up'!$B$%1)").arg(kStartupLoanRate));
    for (int c = kFirstMonth; c <= kYear3; ++c) {
        if (c == kYear1) {
            s.entry(kOwedRate, c, QStringLiteral("=N%1").arg(kOwedRate));
            continue;
        }
        // A later year runs by month in its block: its first month's rate on what was owed, its last month's of
        // what is owed.
        if (c > kYear1) {
            s.entry(kStartRate, c, QStringLiteral("=C%1").arg(laterRow(c - kYear1 + 1, LaterStartRate)));
            s.entry(kOwedRate, c, QStringLiteral("=N%1").arg(laterRow(c - kYear1 + 1, LaterOwedRate)));
            continue;
        }
        // The column before: the year before's last month for the second year.
        const QString before = col(c == kYear2 ? kLastMonth : c - 1);
        const QString owedBefore = col(c == kYear2 ? kLastMonth : c - 1);
        const QString balanceBefore = col(c == kYear2 ? kYear1 : c - 1);
        const QString rateBefore =
            c == kFirstMonth ? QStringLiteral("$B$%1").arg(kOwedRate) : before + QString::number(kLoanRate);
        const QString y = col(c);
        s.entry(kStartRate,
                c,
                QStringLiteral("=IF(AND(%1%2<=0,%1%3<>%4),MAX(0,%1%3),%5%6)")
                    .arg(y, QString::number(kNewLoans), QString::number(kLoanRate), rateBefore, owedBefore)
                    .arg(kOwedRate));
        s.entry(kOwedRate,
                c,
                QStringLiteral("=IF(MAX(0,%2%3)+MAX(0,%1%4)<=0,MAX(0,%1%5),(MAX(0,%2%3)*%1%6+MAX(0,%1%4)*MAX(0,%1%5))/"
                               "(MAX(0,%2%3)+MAX(0,%1%4)))")
                    .arg(y,
                         balanceBefore,
                         QString::number(kLoanBalance),
                         QString::number(kNewLoans),
                         QString::number(kLoanRate),
                         QString::number(kStartRate)));
    }
    s.format(kStartRate, 2, kOwedRate, kYear3, kRateInPerCent);
    // The bookkeeping's depreciation stands for the equipment the plan starts with: it takes no more than what is left
    // of that equipment's opening book value (column B of the equipment's row) after what it charged before, each
    // month of the first year and, in the later years, the first year's typed total.
    s.text(kBookDepreciation, 1, QStringLiteral("Depreciation from the bookkeeping"));
    const auto leftOfTheOpening = [](int c) {
        const int first = c > kYear1 ? kYear1 : kFirstMonth;
        if (c == first)
            return QStringLiteral("MAX(0,$B$%1)").arg(kEquipment);
        return QStringLiteral("MAX(0,$B$%1-SUM($%2$%3:%4%3))")
            .arg(QString::number(kEquipment), col(first), QString::number(kBookDepreciation), col(c - 1));
    };
    s.months(kBookDepreciation, [&](int c) {
        return QStringLiteral("=MIN(%1%2,%3)").arg(col(c)).arg(kBookDepreciationHeld).arg(leftOfTheOpening(c));
    });
    s.yearSum(kBookDepreciation);
    for (int c : {kYear2, kYear3})
        s.entry(kBookDepreciation,
                c,
                QStringLiteral("=MIN($O$%1,%2)").arg(kBookDepreciationHeld).arg(leftOfTheOpening(c)));
    // What the bookkeeping holds, a month below zero as none: depreciation never writes equipment up.
    s.text(kBookDepreciationHeld, 1, QStringLiteral("Depreciation the bookkeeping holds, none below zero"));
    s.months(kBookDepreciationHeld,
             [](int c) { return QStringLiteral("=MAX(0,%1)").arg(bookkeepingDepreciationIn(col(c))); });
    s.yearSum(kBookDepreciationHeld);
    for (int row : {kBookDepreciation, kBookDepreciationHeld})
        s.format(row, kFirstMonth, row, kYear3, kMoney);
    writeCashYears(s);
    s.format(kCreditSales, 2, kCountedPayables, kYear3, kMoney);
}

void writeBalance(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Balance Sheet"));
    s.heading(QStringLiteral("Projected Balance Sheet"), QStringLiteral("=PS_CompanyName"));
    s.text(3, 2, QStringLiteral("Start"));
    for (int year = 1; year <= 3; ++year)
        s.text(3, 2 + year, QStringLiteral("End of year %1").arg(year));
    s.bold(3, 1, 3, 5);
    // Each column wide enough for its heading and its amounts.
    for (int c = 2; c <= 5; ++c)
        s.width(c, 14);
    // The cash flow's balances at the first year's end; the year columns run on to the later years' ends.
    const auto cash = [](int row) { return QStringLiteral("='Cash Flow'!O%1").arg(row); };
    // The start: a business already trading opens with its past year's balances alone; a start-up (whose past
    // balances are zero) with what its start-up table buys and funds, `startup` the cell added (or taken off, with
    // `sign` '-'), or the rows of a list, every row of it.
    // Of what the start-up table buys and borrows (`bought`), a row below zero counts as none.
    const auto past = [](int i, const QString& startup, QChar sign = u'+', bool bought = false) -> QString {
        QString start = QStringLiteral("='Past Performance'!B%1").arg(kPastOpening + i);
        QString cells = u"'Start-up'!" + startup;
        if (startup.contains(u':'))
            cells = bought ? QString(u"SUMIF(" + cells + u",\">0\")") : QString(u"SUM(" + cells + u')');
        else if (bought)
            cells = atLeastZero(cells);
        if (!startup.isEmpty())
            start += sign + QStringLiteral("IF(PS_Startup,%1,0)").arg(cells);
        return start;
    };
    const auto list = [](int first, int end) { return QStringLiteral("B%1:B%2").arg(first).arg(end); };
    constexpr int kOtherAssets = 8;
    constexpr int kTaxOwedRow = 13;
    constexpr int kOtherLiabilities = 14;
    constexpr int kOverdrawn = 20;
    const struct
    {
        int row;
        const char* label;
        QString start;
        QString end;
        const char* help;
    } lines[] = {
        {4, "Assets", {}, {}, "Total Assets"},
        {5, "Cash", past(0, QStringLiteral("B%1").arg(kStartupCash)), cash(kCashBalance), "Cash Balance"},
        {6, "Accounts receivable", past(1, {}), cash(kCountedReceivables), "Accounts Receivable"},
        {7,
         "Inventory",
         past(2, QStringLiteral("B%1").arg(kStartupInventory), u'+', true),
         cash(kCountedStock),
         "Inventory"},
        {kOtherAssets, "Other current assets", past(3, {}), QStringLiteral("=$B8"), "Other Current Assets"},
        {9,
         "Equipment, net of depreciation",
         past(4, list(kStartupEquipment, kStartupEquipmentEnd), u'+', true),
         cash(kEquipment),
         "Equipment"},
        {10, "Total assets", QStringLiteral("=SUM(B5:B9)"), QStringLiteral("=SUM(C5:C9)"), "Total Assets"},
        {11, "Liabilities and capital", {}, {}, "Liabilities and Capital"},
        {12, "Accounts payable", past(5, {}), cash(kCountedPayables), "Accounts Payable"},
        {kTaxOwedRow,
         "Sales tax owed",
         QStringLiteral("='Cash Flow'!B%1").arg(kTaxOwed),
         cash(kTaxOwed),
         "Sales Tax Owed"},
        {kOtherLiabilities,
         "Other current liabilities",
         past(6, {}),
         QStringLiteral("=$B14"),
         "Other Current Liabilities"},
        {15, "Loan", past(7, list(kStartupLoan, kStartupLoansEnd), u'+', true), cash(kLoanBalance), "Loan Balance"},
        {16,
         "Owner investment",
         past(8, QStringLiteral("B%1").arg(kStartupOwner)),
         cash(kOwnerEnd),
         "Owners Investment"},
        {17, "Retained earnings", past(9, QStringLiteral("B10"), u'-'), cash(kRetainedEnd), "Retained Earnings"},
        {18,
         "Total liabilities and capital",
         QStringLiteral("=SUM(B12:B17)"),
         QStringLiteral("=SUM(C12:C17)"),
         "Liabilities and Capital"},
        {19,
         "Difference (always zero)",
         QStringLiteral("=ROUND(B10-B18,2)"),
         QStringLiteral("=ROUND(C10-C18,2)"),
         "Balance Check"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        if (!line.start.isEmpty()) {
            s.entry(line.row, 2, line.start);
            // The end of year 1 (C) reads the cash flow's year 1 (O); years 2 and 3 (D, E) its P and Q.
            for (int year = 1; year <= 3; ++year) {
                QString end = line.end;
                if (end.startsWith(QStringLiteral("='Cash Flow'!O")))
                    end.replace(13, 1, col(kYear1 + year - 1));
                else
                    end.replace(QStringLiteral("C"), col(2 + year));
                s.entry(line.row, 2 + year, end);
            }
        }
        s.rules(line.row, 0, QString::fromLatin1(line.help));
    }
    s.format(5, 2, 19, 5, kMoney);
    // A history that does not balance opens a balance sheet that does not either: the check says where its difference
    // comes from.
    s.entry(19,
            1,
            QStringLiteral("=IF(AND(NOT(PS_Startup),ROUND(INDEX('Past Performance'!$B$35:$D$35,1,'Past "
                           "Performance'!$B$%1),2)<>0),\"Difference (the history in Past Performance does not "
                           "balance)\",\"Difference (always zero)\")")
                .arg(kPastOpening - 1));
    // Cash below zero in any month is money the bank must lend: the table says so under its check.
    const auto monthsOf = [](int row) { return QStringLiteral("'Cash Flow'!$C$%1:$N$%1").arg(row); };
    s.entry(kOverdrawn,
            1,
            QStringLiteral("=IF(MIN(B5:E5,%1,%2,%3)<0,\"Cash falls below zero: the bank must lend the difference (an "
                           "overdraft), or the plan needs more funding\",\"\")")
                .arg(monthsOf(kCashBalance), monthsOf(laterRow(2, LaterCash)), monthsOf(laterRow(3, LaterCash))));
    s.rules(kOverdrawn, 0, QStringLiteral("Cash Balance"));
    name(book, QStringLiteral("table_balance"), s.ref(QStringLiteral("$A$1:$E$%1").arg(kOverdrawn)));
    // A start-up has no other current assets or liabilities; sales tax is owed only when it is charged.
    name(book,
         QStringLiteral("rowhide_balance_past"),
         s.ref(QStringLiteral("$A$%1:$E$%1").arg(kOtherAssets)) + u',' +
             s.ref(QStringLiteral("$A$%1:$E$%1").arg(kOtherLiabilities)));
    name(book, QStringLiteral("rowhide_balance_tax"), s.ref(QStringLiteral("$A$%1:$E$%1").arg(kTaxOwedRow)));
    if (!figures.alreadyTrading) {
        book.setRowHidden(s.index(), kOtherAssets, true);
        book.setRowHidden(s.index(), kOtherLiabilities, true);
    }
    book.setRowHidden(s.index(), kTaxOwedRow, true);
}

} // namespace seedbook::detail
