#include "tools/seedbook/SeedBookWriters.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>

namespace seedbook::detail {

namespace {

/** The planned rows that a list of actual rows follows: their sheet's reference prefix (empty for the same sheet)
 * and their first row. */
struct PlannedRows
{
    QString sheet;
    int first = 0;
};

/**
 * Rows filled from the bookkeeping: a heading, then `labels` (the first is the row that an import copies for each
 * new account), a blank row that stays last and the total of the rows above it. Rows that follow `planned` take
 * each label from the planned row at the same place, so rows that an import adds to both lists keep their labels
 * paired. The months start at zero and may be typed over. Returns the total's row.
 */
int writeBookkeepingRows(Sheet& s,
                         int first,
                         const QString& heading,
                         const QStringList& labels,
                         const QString& total,
                         const std::optional<PlannedRows>& planned = std::nullopt)
{
    const QString help = QStringLiteral("From Your Bookkeeping");
    s.text(first - 1, 1, heading);
    s.rules(first - 1, 1, help, 4);
    for (int i = 0; i < labels.size(); ++i) {
        const int row = first + i;
        if (!planned) {
            // The labels may be typed over, and an import names the rows it adds after them.
            s.text(row, 1, labels.at(i));
            s.unlock(row, 1, row, 1);
        } else
            // Counted from the heading above the rows, which no row's own label reads: no label refers to itself.
            s.entry(row,
                    1,
                    QStringLiteral("=\"\"&INDEX(%1$A$%2:$A$%3,ROW()-ROW($A$%4))")
                        .arg(planned->sheet)
                        .arg(planned->first)
                        .arg(planned->first + labels.size())
                        .arg(first - 1));
        s.months(row, [](int) { return QStringLiteral("0"); });
        s.yearSum(row);
        s.rules(row, i == 0 ? 2 : 0, help, 1);
        // Rows that follow planned ones take no insert of their own: an insert into the planned rows brings them.
        if (planned)
            s.entry(row, kRulesCol, QString());
    }
    const int blank = first + int(labels.size());
    s.rules(blank, 0, QString(), 1);
    const int sum = blank + 1;
    s.text(sum, 1, total);
    s.months(sum, [&](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(first).arg(blank); });
    s.yearSum(sum);
    s.rules(sum, 5, QStringLiteral("Total From Your Bookkeeping"), 1);
    s.format(first, kFirstMonth, sum, kYear1, kMoney);
    s.unlock(first, kFirstMonth, blank - 1, kLastMonth);
    // Column B holds the growth that an import applies to each row's months.
    if (!planned)
        s.format(first, 2, blank - 1, 2, QStringLiteral("0%"));
    return sum;
}

/** A product's rows in the sales tables' five blocks: units, prices, sales, unit costs, cost of sales. */
std::vector<std::pair<QString, int>> productBlocks()
{
    return {{QStringLiteral("units"), 5},
            {QStringLiteral("prices"), 9},
            {QStringLiteral("values"), 12},
            {QStringLiteral("costs"), 16},
            {QStringLiteral("cost_values"), 19}};
}

/** Sales forecast layout, shared by the planned and the actual table. */
void writeSalesLayout(Sheet& s, const std::function<QString(int row, int column)>& input, bool years)
{
    s.monthHeader(3, years);
    struct Line
    {
        int row;
        const char* label;
        const char* unit;
        int rule;
        int quarterly;
        const char* help; // the row's help id: the "rowbyrow" behaviour it shows
    };
    const Line lines[] = {
        {4, "Unit sales", "", 1, 4, "Unit Sales"},
        {5, "Loaves and cakes", "units", 2, 1, "Unit Sales"},
        {6, "Catering orders", "units", 4, 1, "Unit Sales"},
        {7, "Total unit sales", "units", 5, 1, "Total Unit Sales"},
        {8, "Unit prices", "", 1, 4, "Unit Prices"},
        {9, "Loaves and cakes", "$", 2, 2, "Unit Prices"},
        {10, "Catering orders", "$", 4, 2, "Unit Prices"},
        {11, "Sales", "", 1, 4, "Sales"},
        {12, "Loaves and cakes", "$", 0, 1, "Sales"},
        {13, "Catering orders", "$", 0, 1, "Sales"},
        {14, "Total sales", "$", 5, 1, "Total Sales"},
        {15, "Direct unit costs", "", 1, 4, "Direct Unit Costs"},
        {16, "Loaves and cakes", "$", 2, 2, "Direct Unit Costs"},
        {17, "Catering orders", "$", 4, 2, "Direct Unit Costs"},
        {18, "Direct cost of sales", "", 1, 4, "Direct Cost of Sales"},
        {19, "Loaves and cakes", "$", 0, 1, "Direct Cost of Sales"},
        {20, "Catering orders", "$", 0, 1, "Direct Cost of Sales"},
        {21, "Total direct cost of sales", "$", 5, 1, "Total Direct Cost of Sales"},
        {22, "Gross margin", "$", 0, 1, "Gross Margin"},
        {23, "Gross margin %", "%", 0, 3, "Gross Margin %"},
    };
    for (const Line& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.text(line.row, 2, QString::fromLatin1(line.unit));
        // The actual table's prices and unit costs are the forecast's.
        const bool fromForecast = !years && (line.row == 9 || line.row == 10 || line.row == 16 || line.row == 17);
        s.rules(line.row,
                line.rule,
                fromForecast ? QStringLiteral("Prices from the Forecast") : QString::fromLatin1(line.help),
                line.quarterly);
    }
    // The groups' unit rows carry the labels the plan's set-up gives them; the group's other rows repeat them. The
    // actual table's products are the forecast's, row for row: their labels are the forecast's, and they take no
    // insert or label of their own (no insert rule), as an insert into the forecast brings them in. A label joined
    // to "" reads as no text while what it repeats is empty, where a plain reference reads 0 in other programs.
    if (years) {
        s.entry(5, 1, QStringLiteral("=\"\"&PS_SalesBreakdown1"));
        s.entry(6, 1, QStringLiteral("=\"\"&PS_SalesBreakdown2"));
    } else {
        for (int row : {5, 6})
            s.entry(row, 1, QStringLiteral("=\"\"&'Sales Forecast'!A%1").arg(row));
    }
    // The rows an insert into a product's units, prices or unit costs brings with it take no insert or deletion of
    // their own, so the product's rows stay together in every block.
    for (int row : {5, 6, 9, 10, 12, 13, 16, 17, 19, 20}) {
        const bool typedInto = row == 5 || row == 6 || row == 9 || row == 10 || row == 16 || row == 17;
        if (!years || !typedInto)
            s.entry(row, kRulesCol, QString());
    }
    for (int row : {9, 12, 16, 19}) {
        s.entry(row, 1, QStringLiteral("=\"\"&A5"));
        s.entry(row + 1, 1, QStringLiteral("=\"\"&A6"));
    }
    for (int row : {5, 6, 9, 10, 16, 17})
        s.months(row, [&](int c) { return input(row, c); });
    s.months(7, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(5).arg(6); });
    s.months(12, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(5).arg(9); });
    s.months(13, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(6).arg(10); });
    s.months(14, [](int c) {
        return QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(col(c)).arg(12).arg(13).arg(kBookSales + 2);
    });
    s.months(19, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(5).arg(16); });
    s.months(20, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(6).arg(17); });
    s.months(21, [](int c) {
        return QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(col(c)).arg(19).arg(20).arg(kBookCosts + 2);
    });
    s.months(22, [](int c) { return QStringLiteral("=%1%2-%1%3").arg(col(c)).arg(14).arg(21); });
    s.months(23, [](int c) { return QStringLiteral("=IF(%1%2=0,0,%1%3/%1%2)").arg(col(c)).arg(14).arg(22); });
    for (int row : {5, 6, 7, 12, 13, 14, 19, 20, 21, 22})
        s.yearSum(row);
    // A year's price and unit cost are its sales and cost of sales over its units; without units, the last month's.
    for (const auto& [row, units, amount] : {std::tuple{9, 5, 12}, {10, 6, 13}, {16, 5, 19}, {17, 6, 20}})
        s.entry(row, kYear1, QStringLiteral("=IF(O%1=0,N%2,O%3/O%1)").arg(units).arg(row).arg(amount));
    s.entry(23, kYear1, QStringLiteral("=IF(O14=0,0,O22/O14)"));
    if (years) {
        // Later years grow the units by the plan's growth rate, in fractions too, and keep the price and unit cost of
        // the first year's last month that sold (the year's own without sales).
        for (int c : {kYear2, kYear3}) {
            const QString prev = col(c - 1);
            const QString me = col(c);
            for (int row : {5, 6})
                s.entry(row, c, QStringLiteral("=%1%2*(1+%3)").arg(prev).arg(row).arg(salesGrowth()));
            for (const auto& [row, units] : {std::pair{9, 5}, {10, 6}, {16, 5}, {17, 6}})
                s.entry(row,
                        c,
                        c == kYear2
                            ? QStringLiteral("=IF(O%1=0,O%2,LOOKUP(2,1/(C%1:N%1<>0),C%2:N%2))").arg(units).arg(row)
                            : QStringLiteral("=%1%2").arg(prev).arg(row));
            s.entry(7, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(me).arg(5).arg(6));
            s.entry(12, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(5).arg(9));
            s.entry(13, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(6).arg(10));
            s.entry(14, c, QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(me).arg(12).arg(13).arg(kBookSales + 2));
            s.entry(19, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(5).arg(16));
            s.entry(20, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(6).arg(17));
            s.entry(21, c, QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(me).arg(19).arg(20).arg(kBookCosts + 2));
            s.entry(22, c, QStringLiteral("=%1%2-%1%3").arg(me).arg(14).arg(21));
            s.entry(23, c, QStringLiteral("=IF(%1%2=0,0,%1%3/%1%2)").arg(me).arg(14).arg(22));
        }
    }
    s.format(5, kFirstMonth, 7, kYear3, QStringLiteral("#,##0"));
    s.format(9, kFirstMonth, 22, kYear3, kMoney);
    for (int row : {9, 16})
        s.format(row, kFirstMonth, row + 1, kYear3, kPrice);
    s.format(23, kFirstMonth, 23, kYear3, kPercent);
    s.width(2, 6);
}

} // namespace

void writeLogistics(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Logistics"));
    s.heading(QStringLiteral("Plan settings"),
              QStringLiteral("Values the plan and its tables share. Each value cell carries the value's name."));
    s.text(1, 5, QStringLiteral("Release"));
    s.text(1, 6, QStringLiteral("1.0"));
    s.text(2, 5, QStringLiteral("Scratch cell"));
    name(book, QStringLiteral("release"), s.ref(QStringLiteral("$F$1")));
    name(book, QStringLiteral("evaluatethis"), s.ref(QStringLiteral("$F$2")));
    s.text(4, 1, QStringLiteral("Name"));
    s.text(4, 2, QStringLiteral("Value"));
    s.text(4, 3, QStringLiteral("Type"));
    s.bold(4, 1, 4, 3);
    struct Setting
    {
        const char* name;
        QString value;
        const char* type;
    };
    const Setting settings[] = {
        // The plan writes its company name into IS_CompanyName; every table title reads it from here.
        // A plan without a name writes its empty name as 0, which shows as no name.
        {"PS_CompanyName", QStringLiteral("=IF(IS_CompanyName=0,\"\",\"\"&IS_CompanyName)"), "text"},
        {"PS_currencysymbol", QStringLiteral("$"), "text"},
        {"PS_StartingMonth", QStringLiteral("1"), "number"},
        {"PS_StartingYear", QStringLiteral("2025"), "number"},
        // The rates the model assumes (tax, interest on cash, payroll burden, the later years' growth) are the
        // General Assumptions table's.
        {"PS_ShowPercentRows", QStringLiteral("TRUE"), "true or false"},
        {"PS_SalesBreakdown1", figures.salesGroups.value(0), "text"},
        {"PS_SalesBreakdown2", figures.salesGroups.value(1), "text"},
        {"PS_Accrual", QStringLiteral("TRUE"), "true or false"},
        {"PS_Receivables", QStringLiteral("FALSE"), "true or false"},
        {"PS_Inventory", QStringLiteral("FALSE"), "true or false"},
        {"PS_NetOtherIncome", QStringLiteral("FALSE"), "true or false"},
        {"PS_PersonnelbyPeople", QStringLiteral("FALSE"), "true or false"},
        {"PS_ExpenseCategories", QStringLiteral("FALSE"), "true or false"},
        {"PS_ExpenseCategory1", QStringLiteral("Sales and marketing"), "text"},
        {"PS_ExpenseCategory2", QStringLiteral("Operations"), "text"},
        {"PS_ExpenseCategory3", QStringLiteral("General and administrative"), "text"},
        {"PS_ExpenseCategory4", QStringLiteral("Other"), "text"},
        // The third sales group's name, for a plan that asks plan setup for three.
        {"PS_SalesBreakdown3", QString(), "text"},
        // Plan setup's answers on the business, the bookkeeping and sales tax (0 none, 1 paid monthly, 2 to 4
        // quarterly from January, February or March), and the sales tax rate in per cent.
        {"PS_Startup", figures.alreadyTrading ? QStringLiteral("FALSE") : QStringLiteral("TRUE"), "true or false"},
        {"PS_QuickBooks", QStringLiteral("FALSE"), "true or false"},
        {"PS_vat_pp", QStringLiteral("0"), "number"},
        {"PS_SalesTaxRate", QStringLiteral("0"), "number"},
    };
    int row = 5;
    for (const Setting& setting : settings) {
        s.text(row, 1, QString::fromLatin1(setting.name));
        if (QString::fromLatin1(setting.type) == u"text" && !setting.value.startsWith(u'='))
            s.text(row, 2, setting.value);
        else
            s.entry(row, 2, setting.value);
        s.text(row, 3, QString::fromLatin1(setting.type));
        name(book, QString::fromLatin1(setting.name), s.ref(QStringLiteral("$B$%1").arg(row)));
        ++row;
    }
    s.text(row + 1, 1, QStringLiteral("New values are added above this line."));
}

void writeStartup(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Start-up"));
    s.heading(QStringLiteral("Start-up Costs"), QString());
    // The company name, empty until the plan writes its own.
    s.text(2, 1, figures.companyName);
    name(book, QStringLiteral("IS_CompanyName"), s.ref(QStringLiteral("$A$2")));
    s.text(3, 2, QStringLiteral("Amount"));
    s.bold(3, 1, 3, 2);
    const struct
    {
        int row;
        const char* label;
        const char* entry;
        int rule;
        const char* help;
    } rows[] = {
        {4, "Start-up expenses", "", 1, "Start-up Expenses"},
        {5, "Legal", "", 2, "Start-up Expenses"},
        {6, "Stationery", "", 3, "Start-up Expenses"},
        {7, "Brochures", "", 3, "Start-up Expenses"},
        {8, "Insurance", "", 3, "Start-up Expenses"},
        {9, "Licences and permits", "", 4, "Start-up Expenses"},
        {10, "Total start-up expenses", "=SUM(B5:B9)", 5, "Total Start-up Expenses"},
        {11, "Start-up assets", "", 1, "Start-up Assets"},
        {12, "Cash required", "", 0, "Cash Required"},
        {kStartupInventory, "Inventory", "", 0, "Start-up Assets"},
        {kStartupEquipment, "Equipment", "", 2, "Start-up Equipment"},
        {kStartupEquipmentEnd, "", "", 0, ""},
        // Stock, equipment or a loan below zero counts as none, and the column beside says so.
        {kStartupAssets, "Total start-up assets", "=B12+MAX(0,B13)+SUMIF(B14:B15,\">0\")", 5, "Total Start-up Assets"},
        {kStartupRequired, "Total requirements", "=B10+B16", 5, "Total Requirements"},
        {19, "Funding", "", 1, "Funding"},
        {kStartupOwner, "Owner investment", "", 0, "Owners Investment"},
        {kStartupLoan, "Loan", "", 2, "Start-up Loan"},
        {kStartupLoansEnd, "", "", 0, ""},
        {kStartupLoanRate, "Interest rate on the loan, % a year", "", 0, "Loan Interest Rate"},
        {kStartupFunding, "Total funding", "=B20+SUMIF(B21:B22,\">0\")", 5, "Total Funding"},
        // Requirements and funding stand apart: what the funding leaves uncovered, and the cash the bank holds on
        // opening day once everything is paid.
        // A business already trading opens with its past balances instead: its start-up table counts nothing.
        {kStartupShortfall, "Shortfall", "=IF(PS_Startup,MAX(0,B17-B24),0)", 5, "Shortfall"},
        {kStartupCash,
         "Cash at opening",
         "=IF(PS_Startup,B24-B10-MAX(0,B13)-SUMIF(B14:B15,\">0\"),0)",
         5,
         "Cash at Opening"},
    };
    // The amounts typed in, in the order of Figures::startup.
    const int amounts[] = {5, 6, 7, 8, 9, kStartupInventory, kStartupEquipment, kStartupOwner, kStartupLoan};
    for (const auto& r : rows) {
        if (*r.label)
            s.text(r.row, 1, QString::fromLatin1(r.label));
        if (*r.entry)
            s.entry(r.row, 2, QString::fromLatin1(r.entry));
        const auto* typed = std::find(std::begin(amounts), std::end(amounts), r.row);
        if (typed != std::end(amounts))
            s.entry(r.row, 2, amount(figures.startup.at(size_t(typed - std::begin(amounts)))));
        s.rules(r.row, r.rule, QString::fromLatin1(r.help));
    }
    s.entry(12, 2, amount(figures.cashRequired));
    s.format(5, 2, kStartupCash, 2, kMoney);
    s.format(kStartupLoanRate, 2, kStartupLoanRate, 2, kRateInPerCent);
    s.entry(kStartupLoanRate, 2, amount(figures.loanRate));
    // A rate the model takes otherwise than it is typed says so in its label.
    s.entry(kStartupLoanRate,
            1,
            QStringLiteral("=IF($B$%1<0,\"Interest rate on the loan, % a year (a rate below zero counts as none)\","
                           "\"Interest rate on the loan, % a year\")")
                .arg(kStartupLoanRate));
    // Beside what is bought and borrowed, a word when a figure below zero counts as none; a row inserted into a list
    // takes its formula.
    const struct
    {
        int row;
        const char* word;
    } atLeastNone[] = {
        {kStartupInventory, "Taken as 0: a purchase below zero counts as none"},
        {kStartupEquipment, "Taken as 0: a purchase below zero counts as none"},
        {kStartupLoan, "Taken as 0: a loan below zero counts as none; repayments go in the Cash Flow's Loan repayments due"},
    };
    for (const auto& line : atLeastNone)
        s.entry(line.row, 3, QStringLiteral("=IF(B%1<0,\"%2\",\"\")").arg(line.row).arg(QString::fromLatin1(line.word)));
    s.unlock(5, 2, 9, 2);
    s.unlock(12, 2, kStartupEquipment, 2);
    s.unlock(kStartupOwner, 2, kStartupLoan, 2);
    s.unlock(kStartupLoanRate, 2, kStartupLoanRate, 2);
    name(book, QStringLiteral("table_startup"), s.ref(QStringLiteral("$A$1:$C$%1").arg(kStartupCash)));
    name(book, QStringLiteral("db_startup_cash_required"), s.ref(QStringLiteral("$A$12:$B$12")));
    name(book, QStringLiteral("db_startup_expenses"), s.ref(QStringLiteral("$A$5:$B$9")));
    name(book,
         QStringLiteral("db_startup_assets"),
         s.ref(QStringLiteral("$A$%1:$B$%2").arg(kStartupInventory).arg(kStartupEquipmentEnd)));
    name(book,
         QStringLiteral("db_startup_funding"),
         s.ref(QStringLiteral("$A$%1:$B$%2").arg(kStartupOwner).arg(kStartupLoansEnd)));
    // The rows that end the equipment and the loans hold nothing to show.
    name(book,
         QStringLiteral("rowhide_startup_ends"),
         s.ref(QStringLiteral("$A$%1:$C$%1").arg(kStartupEquipmentEnd)) + u',' +
             s.ref(QStringLiteral("$A$%1:$C$%1").arg(kStartupLoansEnd)));
    for (int row : {kStartupEquipmentEnd, kStartupLoansEnd})
        book.setRowHidden(s.index(), row, true);
    name(book, QStringLiteral("db_startup_loan_rate"), s.ref(QStringLiteral("$A$%1:$B$%1").arg(kStartupLoanRate)));
    // The stock held on the plan's first day, which plan setup asks for: a start-up's here; a business already
    // trading's is its last past year's, on Past Performance.
    name(book, QStringLiteral("setup_opening_inventory"), s.ref(QStringLiteral("$B$%1").arg(kStartupInventory)));
}

void writeSales(Book& book, const Figures& figures)
{
    Sheet plan(book, QStringLiteral("Sales Forecast"));
    plan.heading(QStringLiteral("Sales Forecast"), QStringLiteral("=PS_CompanyName"));
    writeSalesLayout(
        plan, [&](int row, int c) { return figures.sales(row, c - kFirstMonth); }, true);
    for (int row : {5, 9, 16})
        plan.unlock(row, kFirstMonth, row + 1, kLastMonth);
    // A product inserted into any of its blocks gets its units, price, sales, unit cost and cost of sales rows; an
    // account inserted into the rows from the bookkeeping gets its row of actual months.
    for (int row : {5, 9, 16})
        plan.text(row, kGroupCol, QStringLiteral("insertgroup_sales"));
    plan.text(kBookSales, kGroupCol, QStringLiteral("insertgroup_sales_books"));
    plan.text(kBookCosts, kGroupCol, QStringLiteral("insertgroup_sales_book_costs"));
    // Sales and costs by account from the bookkeeping; later years grow them as the units grow.
    for (const int total : {writeBookkeepingRows(plan,
                                                 kBookSales,
                                                 QStringLiteral("Sales from your bookkeeping"),
                                                 {QStringLiteral("Other sales")},
                                                 QStringLiteral("Total sales from your bookkeeping")),
                            writeBookkeepingRows(plan,
                                                 kBookCosts,
                                                 QStringLiteral("Cost of sales from your bookkeeping"),
                                                 {QStringLiteral("Other costs")},
                                                 QStringLiteral("Total cost of sales from your bookkeeping"))}) {
        for (int c : {kYear2, kYear3})
            plan.entry(total, c, QStringLiteral("=%1%2*(1+%3)").arg(col(c - 1)).arg(total).arg(salesGrowth()));
        plan.format(total, kYear2, total, kYear3, kMoney);
    }
    name(book, QStringLiteral("table_sales"), plan.ref(QStringLiteral("$A$1:$Q$%1").arg(kBookCosts + 2)));
    name(book, QStringLiteral("sales_months"), plan.ref(QStringLiteral("$B$3:$N$3")));
    name(book, QStringLiteral("db_sales_units"), plan.ref(QStringLiteral("$A$5:$Q$6")));
    name(book, QStringLiteral("db_sales_prices"), plan.ref(QStringLiteral("$A$9:$Q$10")));
    name(book, QStringLiteral("db_sales_costs"), plan.ref(QStringLiteral("$A$16:$Q$17")));
    name(book, QStringLiteral("sales_values"), plan.ref(QStringLiteral("$A$12:$Q$13")));
    name(book, QStringLiteral("sales_cost_values"), plan.ref(QStringLiteral("$A$19:$Q$20")));
    // Published plans leave out the per-unit cost assumptions; the cost of sales below them stays.
    name(book, QStringLiteral("pubhide_sales_unitcosts"), plan.ref(QStringLiteral("$A$15:$Q$17")));
    name(book,
         QStringLiteral("db_sales_values_sales"),
         plan.ref(QStringLiteral("$A$%1:$O$%2").arg(kBookSales).arg(kBookSales + 1)));
    name(book,
         QStringLiteral("db_sales_values_costs"),
         plan.ref(QStringLiteral("$A$%1:$O$%2").arg(kBookCosts).arg(kBookCosts + 1)));
    // The chart block below the table: months and total sales.
    constexpr int kChart = kBookCosts + 5;
    plan.text(kChart, 2, QString());
    monthChartBlock(book, plan, kChart, QStringLiteral("Sales"), 14, QStringLiteral("chart_sales_monthly"));
    // The market chart's block: potential customers by segment (a pie range has no header row).
    for (int i = 0; i < 4; ++i) {
        plan.text(kChart + 4 + i, 2, figures.marketSegments.at(size_t(i)).first);
        plan.number(kChart + 4 + i, 3, figures.marketSegments.at(size_t(i)).second);
    }
    name(book, QStringLiteral("chart_market"), plan.ref(QStringLiteral("$B$%1:$C$%2").arg(kChart + 4).arg(kChart + 7)));

    Sheet actual(book, QStringLiteral("Sales Actual"));
    actual.heading(QStringLiteral("Sales Actual"), QStringLiteral("=PS_CompanyName"));
    writeSalesLayout(
        actual,
        [&](int row, int c) {
            if (row == 9 || row == 10 || row == 16 || row == 17)
                return QStringLiteral("='Sales Forecast'!%1%2").arg(col(c)).arg(row);
            return figures.actualUnits(row, c - kFirstMonth);
        },
        false);
    actual.unlock(5, kFirstMonth, 6, kLastMonth);
    // The actual months of the same accounts: each row's label is the forecast's.
    writeBookkeepingRows(actual,
                         kBookSales,
                         QStringLiteral("Sales from your bookkeeping"),
                         {QString()},
                         QStringLiteral("Total sales from your bookkeeping"),
                         PlannedRows{QStringLiteral("'Sales Forecast'!"), kBookSales});
    writeBookkeepingRows(actual,
                         kBookCosts,
                         QStringLiteral("Cost of sales from your bookkeeping"),
                         {QString()},
                         QStringLiteral("Total cost of sales from your bookkeeping"),
                         PlannedRows{QStringLiteral("'Sales Forecast'!"), kBookCosts});
    // An import writes the months from the block's second cell on: the block starts at column B.
    name(book,
         QStringLiteral("db_sales_values_sales_actual"),
         actual.ref(QStringLiteral("$B$%1:$N$%2").arg(kBookSales).arg(kBookSales + 1)));
    name(book,
         QStringLiteral("db_sales_values_costs_actual"),
         actual.ref(QStringLiteral("$B$%1:$N$%2").arg(kBookCosts).arg(kBookCosts + 1)));
    name(book, QStringLiteral("table_sales_actual"), actual.ref(QStringLiteral("$A$1:$O$%1").arg(kBookCosts + 2)));
    // Without an accounting program the rows from the bookkeeping stay hidden while they hold nothing; the blank
    // row above them goes with them.
    for (Sheet* sheet : {&plan, &actual}) {
        name(book,
             sheet == &plan ? QStringLiteral("rowhide_sales_books") : QStringLiteral("rowhide_sales_actual_books"),
             sheet->ref(QStringLiteral("$A$%1:$%2$%3")
                            .arg(kBookSales - 2)
                            .arg(sheet == &plan ? QStringLiteral("Q") : QStringLiteral("O"))
                            .arg(kBookCosts + 2)));
        for (int row = kBookSales - 2; row <= kBookCosts + 2; ++row)
            book.setRowHidden(sheet->index(), row, true);
    }
    name(book, QStringLiteral("sales_actual_labels"), actual.ref(QStringLiteral("$B$3:$B$23")));
    name(book, QStringLiteral("db_sales_actual_units"), actual.ref(QStringLiteral("$A$5:$O$6")));
    // A product's rows in each block, which an insert into the forecast repeats (insertgroup_sales).
    for (const auto& [block, first] : productBlocks())
        if (first != 5)
            name(book, u"sales_actual_" + block, actual.ref(QStringLiteral("$A$%1:$O$%2").arg(first).arg(first + 1)));

    Sheet variance(book, QStringLiteral("Sales Variance"));
    variance.heading(QStringLiteral("Sales Variance"), QStringLiteral("=PS_CompanyName"));
    variance.monthHeader(3, false);
    for (int row = 4; row <= 23; ++row) {
        variance.entry(row, 1, QStringLiteral("=\"\"&'Sales Forecast'!A%1").arg(row));
        const bool heading = row == 4 || row == 8 || row == 11 || row == 15 || row == 18;
        const bool product = !heading && row <= 20 && row != 7 && row != 14;
        // A product's rows follow the forecast's inserts, as the actual table's do.
        if (!product)
            variance.rules(row, 0, QString());
        if (heading)
            continue;
        for (int c = kFirstMonth; c <= kYear1; ++c)
            variance.entry(row, c, QStringLiteral("='Sales Actual'!%1%2-'Sales Forecast'!%1%2").arg(col(c)).arg(row));
    }
    variance.format(5, kFirstMonth, 22, kYear1, QStringLiteral("#,##0;[Red](#,##0)"));
    for (int row : {9, 16})
        variance.format(row, kFirstMonth, row + 1, kYear1, QStringLiteral("#,##0.00;[Red](#,##0.00)"));
    variance.format(23, kFirstMonth, 23, kYear1, kPercent);
    name(book, QStringLiteral("table_sales_variance"), variance.ref(QStringLiteral("$A$1:$O$23")));
    name(book, QStringLiteral("sales_variance_labels"), variance.ref(QStringLiteral("$B$3:$B$23")));
    for (const auto& [block, first] : productBlocks())
        name(book, u"sales_variance_" + block, variance.ref(QStringLiteral("$A$%1:$O$%2").arg(first).arg(first + 1)));
}

void writePersonnel(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Personnel"));
    s.heading(QStringLiteral("Personnel Plan"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, true);
    const struct
    {
        int row;
        const Figures::Person& figures;
        int rule;
        const std::optional<std::array<double, 4>>& later;
    } staff[] = {{5, figures.staff[0], 2, figures.laterStaff[0]},
                 {6, figures.staff[1], 3, figures.laterStaff[1]},
                 {7, figures.staff[2], 4, figures.laterStaff[2]}};
    // A plan that lists each person by name shows their pay alone, a row a person; one of roles shows the headcounts
    // too, each row the pay of everyone in its role.
    s.entry(4,
            1,
            QStringLiteral(
                "=IF(PS_PersonnelbyPeople,\"Monthly pay by person\",\"Monthly pay by role, for everyone in it\")"));
    s.rules(4, 1, QStringLiteral("Payroll"), 4);
    s.text(9, 1, QStringLiteral("Headcount"));
    s.rules(9, 1, QStringLiteral("Headcount"), 4);
    for (const auto& person : staff) {
        s.text(person.row, 1, person.figures.label);
        s.months(person.row, [&](int c) { return amount(person.figures.pay(c - kFirstMonth)); });
        s.yearSum(person.row);
        s.rules(person.row, person.rule, QStringLiteral("Payroll"), 1);
        // A role's headcount row repeats its pay row's label, so a role inserted into the pay is named once.
        s.entry(person.row + 5, 1, QStringLiteral("=\"\"&A%1").arg(person.row));
        s.months(person.row + 5, [&](int c) { return amount(person.figures.headcount(c - kFirstMonth)); });
        s.entry(person.row + 5, kYear1, QStringLiteral("=AVERAGE(C%1:N%1)").arg(person.row + 5));
        s.rules(person.row + 5, person.rule, QStringLiteral("Headcount"), 2);
        // The later years follow the people on the payroll at the year's end: the last month's pay for twelve months,
        // grown with the expenses, and the last month's headcount; either may be typed over.
        for (int c : {kYear2, kYear3}) {
            const int later = c - kYear2;
            const QString before = col(c - 1);
            s.entry(person.row,
                    c,
                    person.later ? amount(person.later->at(size_t(later)))
                    : c == kYear2 ? QStringLiteral("=N%1*12*(1+%2)").arg(person.row).arg(expenseGrowth())
                                  : QStringLiteral("=P%1*(1+%2)").arg(person.row).arg(expenseGrowth()));
            s.entry(person.row + 5,
                    c,
                    person.later ? amount(person.later->at(size_t(later + 2)))
                                 : QStringLiteral("=%1%2").arg(c == kYear2 ? QStringLiteral("N") : before).arg(person.row + 5));
        }
    }
    s.text(8, 1, QStringLiteral("Total payroll"));
    // The pay that an import from the bookkeeping brings in (row 19) counts in the plan's payroll.
    s.months(8, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(col(c)).arg(5).arg(7).arg(19); });
    s.yearSum(8);
    for (int c : {kYear2, kYear3}) {
        const QString y = col(c);
        s.entry(8, c, QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(y).arg(5).arg(7).arg(19));
        s.entry(13, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(y).arg(10).arg(12));
        s.entry(14, c, QStringLiteral("=%1%2*%3").arg(y).arg(8).arg(payrollBurden()));
        s.entry(15, c, QStringLiteral("=%1%2+%1%3").arg(y).arg(8).arg(14));
        // The pay from the bookkeeping: the last month's, as the roles'.
        s.entry(19,
                c,
                c == kYear2 ? QStringLiteral("=N19*12*(1+%1)").arg(expenseGrowth())
                            : QStringLiteral("=P19*(1+%1)").arg(expenseGrowth()));
    }
    s.rules(8, 5, QStringLiteral("Total Payroll"), 1);
    s.text(13, 1, QStringLiteral("Total headcount"));
    s.months(13, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(10).arg(12); });
    s.entry(13, kYear1, QStringLiteral("=AVERAGE(C13:N13)"));
    s.rules(13, 5, QStringLiteral("Total Headcount"), 2);
    s.text(14, 1, QStringLiteral("Payroll burden"));
    s.months(14, [](int c) { return QStringLiteral("=%1%2*%3").arg(col(c)).arg(8).arg(payrollBurden()); });
    s.yearSum(14);
    s.rules(14, 0, QStringLiteral("Payroll Taxes"), 1);
    s.text(15, 1, QStringLiteral("Total personnel cost"));
    s.months(15, [](int c) { return QStringLiteral("=%1%2+%1%3").arg(col(c)).arg(8).arg(14); });
    s.yearSum(15);
    s.rules(15, 5, QStringLiteral("Total Personnel Cost"), 1);
    // Pay from the bookkeeping: a row per employee (or the payroll accounts' sum in "Other"), which an import
    // adds between "Other" and the blank row above the total, so the total takes them in.
    s.text(16, 1, QStringLiteral("Pay from your bookkeeping"));
    s.rules(16, 1, QStringLiteral("Payroll"), 4);
    s.text(17, 1, QStringLiteral("Other"));
    s.months(17, [](int) { return QStringLiteral("0"); });
    s.yearSum(17);
    s.rules(17, 2, QStringLiteral("Payroll"), 1);
    s.rules(18, 0, QString(), 1);
    s.text(19, 1, QStringLiteral("Total pay from your bookkeeping"));
    s.months(19, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(17).arg(18); });
    s.yearSum(19);
    s.rules(19, 5, QStringLiteral("Total From Your Bookkeeping"), 1);
    s.format(17, kFirstMonth, 19, kYear3, kMoney);
    s.unlock(17, kFirstMonth, 17, kLastMonth);
    s.format(5, kFirstMonth, 8, kYear3, kMoney);
    s.format(10, kFirstMonth, 13, kYear3, QStringLiteral("0.0"));
    s.format(14, kFirstMonth, 15, kYear3, kMoney);
    s.unlock(5, kFirstMonth, 7, kLastMonth);
    s.unlock(10, kFirstMonth, 12, kLastMonth);
    s.unlock(5, kYear2, 7, kYear3);
    s.unlock(10, kYear2, 12, kYear3);
    // A row inserted into either data range is repeated in the other one.
    s.text(5, kGroupCol, QStringLiteral("insertgroup_personnel"));
    s.text(10, kGroupCol, QStringLiteral("insertgroup_personnel"));
    name(book, QStringLiteral("table_personnel"), s.ref(QStringLiteral("$A$1:$Q$19")));
    name(book, QStringLiteral("db_personnel_pay"), s.ref(QStringLiteral("$A$5:$Q$7")));
    name(book, QStringLiteral("db_personnel_count"), s.ref(QStringLiteral("$A$10:$Q$12")));
    name(book, QStringLiteral("db_personnel_medium"), s.ref(QStringLiteral("$A$17:$O$18")));
    name(book, QStringLiteral("rowhide_personnel_count"), s.ref(QStringLiteral("$A$9:$Q$13")));
    // Without an accounting program the pay from the bookkeeping stays hidden while it holds nothing.
    name(book, QStringLiteral("rowhide_personnel_books"), s.ref(QStringLiteral("$A$16:$Q$19")));
    for (int row = 16; row <= 19; ++row)
        book.setRowHidden(s.index(), row, true);
}

/**
 * Expenses by account from the bookkeeping, which the profit and loss takes in as one row: planned months with the
 * accounts' depreciation in a row of its own, then the actual months of the same rows.
 */
void writeBookkeepingExpenses(Book& book)
{
    Sheet s(book, QStringLiteral("Bookkeeping Expenses"));
    s.heading(QStringLiteral("Expenses from Your Bookkeeping"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, false);
    const QStringList labels = {QStringLiteral("Other"), QStringLiteral("Depreciation")};
    const int total = writeBookkeepingRows(s,
                                           kBookExpenses,
                                           QStringLiteral("Expenses from your bookkeeping"),
                                           labels,
                                           QStringLiteral("Total expenses from your bookkeeping"));
    const int actualTotal = writeBookkeepingRows(s,
                                                 kBookActual,
                                                 QStringLiteral("Actual expenses from your bookkeeping"),
                                                 {QString(), QString()},
                                                 QStringLiteral("Total actual expenses from your bookkeeping"),
                                                 PlannedRows{QString(), kBookExpenses});
    s.rules(total + 1, 0, QString());
    // Below the rows, a word when a month's depreciation is below zero, which counts as none.
    s.entry(total + 1,
            1,
            QStringLiteral("=IF(ROUND(SUM('Cash Flow'!$C$%1:$N$%1)-SUMIF($A$%2:$A$%3,\"Depreciation\",$O$%2:$O$%3),2)>0,"
                           "\"Depreciation below zero counts as none: depreciation never writes equipment up\",\"\")")
                .arg(kBookDepreciationHeld)
                .arg(kBookExpenses - 1)
                .arg(total));
    // An account inserted into the planned rows gets its row of actual months.
    s.text(kBookExpenses, kGroupCol, QStringLiteral("insertgroup_expense_books"));
    name(book, QStringLiteral("table_bookkeeping_expenses"), s.ref(QStringLiteral("$A$1:$O$%1").arg(actualTotal)));
    name(book,
         QStringLiteral("db_income_range_cat3"),
         s.ref(QStringLiteral("$A$%1:$O$%2").arg(kBookExpenses).arg(kBookExpenses + 2)));
    // An import writes the actual months from the block's second cell on: the block starts at column B.
    name(book,
         QStringLiteral("db_income_range_cat3_actual"),
         s.ref(QStringLiteral("$B$%1:$N$%2").arg(kBookActual).arg(kBookActual + 2)));
}

} // namespace seedbook::detail
