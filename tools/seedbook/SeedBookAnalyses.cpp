#include "tools/seedbook/SeedBookWriters.h"

#include <array>

namespace seedbook::detail {

void writeBreakEven(Book& book, Sheet& resets)
{
    Sheet s(book, QStringLiteral("Break-even"));
    s.heading(QStringLiteral("Break-even Analysis"), QStringLiteral("=PS_CompanyName"));
    // Products of different prices add up in sales, not in units: the break-even is the sales whose gross margin
    // pays the fixed costs, the operating expenses and the interest on the loans. Both inputs start from the first
    // year's figures; no sales give no margin, not an error.
    const struct
    {
        int row;
        const char* label;
        const char* entry;
        const char* help;
    } lines[] = {
        {4,
         "Average gross margin, % of sales",
         "=IF('Sales Forecast'!O14=0,0,100*'Sales Forecast'!O22/'Sales Forecast'!O14)",
         "Average Gross Margin"},
        {5,
         "Average monthly fixed costs",
         "=('Profit and Loss'!O16+'Profit and Loss'!O23)/12",
         "Average Monthly Fixed Costs"},
        {6, "Break-even sales per month", "=IF(B4<=0,\"Cannot be reached\",B5/B4*100)", "Break-even Sales"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.entry(line.row, 2, QString::fromLatin1(line.entry));
        s.rules(line.row, 0, QString::fromLatin1(line.help));
        if (line.row <= 5)
            resets.entry(line.row, 2, QString::fromLatin1(line.entry));
    }
    // The margin is a figure in per cent, shown with its sign; typed, it stays the figure typed.
    s.format(4, 2, 4, 2, QStringLiteral("0.0\"%\""));
    s.format(5, 2, 6, 2, kMoney);
    s.unlock(4, 2, 5, 2);
    // The chart's sales levels around the break-even, or around the first year's average month when it cannot be
    // reached, each with its profit.
    s.text(11, 1, QStringLiteral("Monthly sales"));
    s.text(11, 2, QStringLiteral("Profit"));
    for (int i = 0; i < 5; ++i) {
        s.entry(
            12 + i, 1, QStringLiteral("=ROUND(IF(ISNUMBER($B$6),$B$6,'Sales Forecast'!$O$14/12)*%1,0)").arg(i * 0.5));
        // In whole units of money: at the break-even itself the profit is nil, not a loss of a fraction of a cent.
        s.entry(12 + i, 2, QStringLiteral("=ROUND(A%1*$B$4/100-$B$5,0)").arg(12 + i));
    }
    s.format(12, 1, 16, 2, kMoney);
    name(book, QStringLiteral("table_breakeven"), s.ref(QStringLiteral("$A$1:$B$16")));
    name(book, QStringLiteral("db_breakeven_inputs"), s.ref(QStringLiteral("$B$4:$B$5")));
    name(book, QStringLiteral("fr_breakeven_inputs"), resets.ref(QStringLiteral("$B$4:$B$5")));
    name(book, QStringLiteral("chart_breakeven_values"), s.ref(QStringLiteral("$A$11:$B$16")));
}

void writeMilestones(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Milestones"));
    s.heading(QStringLiteral("Milestones"), QStringLiteral("=PS_CompanyName"));
    const QStringList headers = {QStringLiteral("Milestone"),
                                 QStringLiteral("Start date"),
                                 QStringLiteral("End date"),
                                 QStringLiteral("Budget"),
                                 QStringLiteral("Manager"),
                                 QStringLiteral("Department")};
    for (int c = 0; c < headers.size(); ++c)
        s.text(3, c + 1, headers.at(c));
    s.bold(3, 1, 3, 6);
    int row = 4;
    for (const Figures::Milestone& r : figures.milestones) {
        s.text(row, 1, r.name);
        if (r.startDay) {
            s.entry(row, 2, QStringLiteral("=DATE(PS_StartingYear,PS_StartingMonth,%1)").arg(*r.startDay));
            s.entry(row, 3, QStringLiteral("=B%1+%2").arg(row).arg(r.days));
        }
        s.number(row, 4, r.budget);
        s.text(row, 5, r.manager);
        s.text(row, 6, r.department);
        s.rules(row, row == 4 ? 2 : row == 8 ? 4 : 3, QStringLiteral("Milestones"));
        ++row;
    }
    s.format(4, 2, 8, 3, kDate);
    s.format(4, 4, 8, 4, kMoney);
    s.unlock(4, 1, 8, 6);
    name(book, QStringLiteral("table_milestones"), s.ref(QStringLiteral("$A$1:$F$8")));
    name(book, QStringLiteral("db_milestones"), s.ref(QStringLiteral("$A$4:$F$8")));
    name(book, QStringLiteral("chart_milestones"), s.ref(QStringLiteral("$A$3:$C$8")));
}

/**
 * Past Performance: three years before the plan's first year, the profit and loss figures and the balance sheet
 * at each year's end. An import from the bookkeeping fills the six data ranges; the totals follow.
 */
void writePastPerformance(Book& book, const Figures& figures)
{
    Sheet s(book, QStringLiteral("Past Performance"));
    s.heading(QStringLiteral("Past Performance"), QStringLiteral("=PS_CompanyName"));
    for (int c = 2; c <= 4; ++c)
        s.entry(3, c, QStringLiteral("=PS_StartingYear-%1").arg(5 - c));
    s.format(3, 2, 3, 4, QStringLiteral("0"));
    s.bold(3, 1, 3, 4);
    struct Line
    {
        int row;
        const char* label;
        std::array<const char*, 3> values; // a formula's "%1" stands for the column; "#" takes the typed figures
        bool bold = false;
    };
    const Line lines[] = {
        {4, "Profit and loss", {"", "", ""}, true},
        {5, "Sales", {"#", "", ""}},
        {6, "Gross margin", {"#", "", ""}},
        {7, "Gross margin %", {"=IF(%15=0,0,%16/%15)", "", ""}},
        {8, "Operating expenses", {"#", "", ""}},
        {10, "Balance sheet", {"", "", ""}, true},
        {11, "Current assets", {"", "", ""}, true},
        {12, "Cash", {"#", "", ""}},
        {13, "Accounts receivable", {"#", "", ""}},
        {14, "Inventory", {"#", "", ""}},
        {15, "Other current assets", {"#", "", ""}},
        {16, "Total current assets", {"=SUM(%112:%115)", "", ""}},
        {17, "Long-term assets", {"", "", ""}, true},
        {18, "Long-term assets", {"#", "", ""}},
        {19, "Accumulated depreciation", {"#", "", ""}},
        {20, "Total long-term assets", {"=%118-%119", "", ""}},
        {21, "Total assets", {"=%116+%120", "", ""}, true},
        {22, "Liabilities", {"", "", ""}, true},
        {23, "Accounts payable", {"#", "", ""}},
        {24, "Credit cards", {"#", "", ""}},
        {25, "Other current liabilities", {"#", "", ""}},
        {26, "Total current liabilities", {"=SUM(%123:%125)", "", ""}},
        {27, "Long-term liabilities", {"#", "", ""}},
        {28, "Total liabilities", {"=%126+%127", "", ""}, true},
        {29, "Capital", {"", "", ""}, true},
        {30, "Paid-in capital", {"#", "", ""}},
        {31, "Retained earnings", {"#", "", ""}},
        {32, "Total capital", {"=%130+%131", "", ""}},
        {33, "Total liabilities and capital", {"=%128+%132", "", ""}, true},
        {34, "Net worth", {"=%121-%128", "", ""}},
        // A history typed in whose sides do not meet shows by how much.
        {35, "Difference (should be zero)", {"=ROUND(%121-%133,2)", "", ""}},
    };
    size_t typed = 0; // the next row of figures.pastPerformance
    for (const Line& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.rules(line.row, 0, QString());
        if (line.bold)
            s.bold(line.row, 1, line.row, 1);
        const QString first = QString::fromLatin1(line.values[0]);
        for (int c = 2; c <= 4; ++c) {
            if (first.startsWith(u'=')) {
                s.entry(line.row, c, QString(first).replace(QStringLiteral("%1"), col(c)));
            } else if (!first.isEmpty()) {
                s.entry(line.row, c, amount(figures.pastPerformance.at(typed).at(size_t(c - 2))));
                s.unlock(line.row, c, line.row, c);
            }
        }
        if (first == u"#")
            ++typed;
    }
    s.format(5, 2, 35, 4, kMoney);
    s.format(7, 2, 7, 4, kPercent);
    // Below the table: the balances a business already trading opens the plan with, from the last past year that
    // holds figures, the retained earnings as typed: a history that does not balance opens a balance sheet that
    // does not either, and says so.
    constexpr int kYearRow = kPastOpening - 1;
    s.text(kYearRow - 1, 1, QStringLiteral("Opening balances of the plan"));
    s.bold(kYearRow - 1, 1, kYearRow - 1, 1);
    s.text(kYearRow, 1, QStringLiteral("From the year"));
    s.entry(kYearRow, 2, QStringLiteral("=IF(SUMSQ(D12:D33)>0,3,IF(SUMSQ(C12:C33)>0,2,IF(SUMSQ(B12:B33)>0,1,3)))"));
    s.entry(kYearRow, 3, QStringLiteral("=INDEX($B$3:$D$3,1,$B$%1)").arg(kYearRow));
    s.format(kYearRow, 3, kYearRow, 3, QStringLiteral("0"));
    const auto past = [](int row) { return QStringLiteral("INDEX($B$%1:$D$%1,1,$B$%2)").arg(row).arg(kYearRow); };
    const std::pair<const char*, QString> openings[] = {
        {"Cash", past(12)},
        {"Accounts receivable", past(13)},
        {"Inventory", past(14)},
        {"Other current assets", past(15)},
        {"Long-term assets, net of depreciation", past(20)},
        {"Accounts payable", past(23)},
        {"Other current liabilities", past(24) + u'+' + past(25)},
        {"Long-term liabilities", past(27)},
        {"Paid-in capital", past(30)},
        {"Retained earnings", past(31)},
    };
    int opening = kPastOpening;
    for (const auto& [label, value] : openings) {
        s.text(opening, 1, QString::fromLatin1(label));
        s.entry(opening, 2, QStringLiteral("=IF(PS_Startup,0,%1)").arg(value));
        ++opening;
    }
    s.format(kPastOpening, 2, opening - 1, 2, kMoney);
    s.width(2, 12);
    s.width(3, 12);
    s.width(4, 12);
    name(book, QStringLiteral("table_pastperformance"), s.ref(QStringLiteral("$A$1:$D$35")));
    name(book, QStringLiteral("db_pastperformance_sales"), s.ref(QStringLiteral("$A$5:$D$8")));
    name(book, QStringLiteral("db_pastperformance_shorttermassets"), s.ref(QStringLiteral("$A$12:$D$15")));
    name(book, QStringLiteral("db_pastperformance_longtermassets"), s.ref(QStringLiteral("$A$18:$D$19")));
    name(book, QStringLiteral("db_pastperformance_liabilities"), s.ref(QStringLiteral("$A$23:$D$25")));
    name(book, QStringLiteral("db_pastperformance_longtermliabilities"), s.ref(QStringLiteral("$A$27:$D$27")));
    name(book, QStringLiteral("db_pastperformance_capital"), s.ref(QStringLiteral("$A$30:$D$31")));
    // The stock a business already trading holds on the plan's first day, which plan setup asks for: the year before
    // the plan's.
    name(book, QStringLiteral("setup_opening_inventory_past"), s.ref(QStringLiteral("$D$14")));
}

void writeFormulaResets(Book& book, Sheet& resets)
{
    // The formulas a reset puts back stand at the same addresses as the cells they restore.
    for (int row : {9, 10}) {
        const QString source = row == 9 ? QStringLiteral("=Personnel!%18") : QStringLiteral("=Personnel!%114");
        for (int c = kFirstMonth; c <= kLastMonth; ++c)
            resets.entry(row, c, QString(source).replace(QStringLiteral("%1"), col(c)));
    }
    name(book, QStringLiteral("fr_profit_payroll"), resets.ref(QStringLiteral("$C$9:$N$10")));
}

} // namespace seedbook::detail
