#include "tools/seedbook/SeedBookWriters.h"

namespace seedbook::detail {

/**
 * The cash pilot: working capital tried out month by month, on a sheet for each of the first two years. Each sheet's
 * table shows the plan's own cash flow by month, the first year's from the cash flow's months and the second year's
 * from its block of months: the cash balance, what customers owe, the stock and what is owed to suppliers. The input
 * rows hold collection days, payment days and months of inventory on hand, each month following column P, the plan's
 * own term that the cash flow reads (the second sheet's terms are the first's): the pilot tries a figure by writing it
 * there, so the plan's terms show the plan's balances and other terms what the cash flow would show with them. The
 * plan's balances are copied to the "opened" rows when the pilot opens.
 */
void writeCashPilot(Book& book)
{
    const QString first = QStringLiteral("Cash Pilot");
    constexpr int kSources = 28;    // on the first sheet: the plan's balances, a row per year for each balance
    constexpr int kTargets = 38;    // the same balances as the pilot found them when it opened
    constexpr int kChart = 12;      // each sheet's chart block: a header row and twelve months
    constexpr int kPlanColumn = 16; // P: the plan's own assumption of each input row
    const char* const balances[] = {"AccountsReceivable", "Inventory", "AccountsPayable", "Cash"};
    const char* const captions[] = {"Accounts receivable", "Inventory on hand", "Accounts payable", "Cash balance"};
    Sheet shared(book, first);
    shared.text(kSources - 1, 1, QStringLiteral("The plan's balances"));
    shared.text(kTargets - 1, 1, QStringLiteral("Balances when the pilot opened"));
    shared.bold(kSources - 1, 1, kSources - 1, 1);
    shared.bold(kTargets - 1, 1, kTargets - 1, 1);
    for (int year = 1; year <= 2; ++year) {
        Sheet s(book, year == 1 ? first : QStringLiteral("Cash Pilot Year 2"));
        s.width(1, 30);
        s.width(2, 1);
        s.width(kPlanColumn, 10);
        const int offset = year - 1;
        constexpr int collection = 7;
        constexpr int payment = 8;
        constexpr int inventory = 9;
        // The cash flow's row of each balance (in the order of `captions`) for the year's months.
        const int rows[] = {year == 1 ? kReceivables : laterRow(2, LaterReceivables),
                            year == 1 ? kStock : laterRow(2, LaterStock),
                            year == 1 ? kPayables : laterRow(2, LaterPayables),
                            year == 1 ? kCashBalance : laterRow(2, LaterCash)};
        const auto planMonth = [&](int balance, int c) {
            return QStringLiteral("='Cash Flow'!%1%2").arg(col(c)).arg(rows[balance]);
        };
        // The table: a header row of months, then cash, receivables, inventory and payables.
        s.text(1, 1, QStringLiteral("Cash pilot, year %1").arg(year));
        s.months(1, [&](int c) {
            return QStringLiteral("=DATE(PS_StartingYear,PS_StartingMonth+%1,1)").arg(c - kFirstMonth + 12 * offset);
        });
        s.format(1, kFirstMonth, 1, kLastMonth, QStringLiteral("mmm yy"));
        s.bold(1, 1, 1, kLastMonth);
        for (int i = 0; i < 4; ++i) {
            const int row = 2 + (i + 1) % 4;
            s.text(row, 1, QString::fromLatin1(captions[i]));
            s.months(row, [&](int c) { return planMonth(i, c); });
        }
        s.format(2, kFirstMonth, 5, kLastMonth, kMoney);
        // Below the balances, why the collection days change nothing when no sale is on credit.
        s.entry(6,
                1,
                QStringLiteral("=IF('Cash Flow'!$B$%1=0,\"No sales on credit: collection days count once Plan Setup "
                               "says some sales are.\",\"\")")
                    .arg(kCreditShare));
        name(book,
             year == 1 ? QStringLiteral("tool_cash_pilot") : QStringLiteral("tool_cash_pilot2"),
             s.ref(QStringLiteral("$A$1:$N$6")));
        // Inputs: the plan's term in column P, each month following it until the pilot writes the row.
        s.text(6, kPlanColumn, QStringLiteral("Plan"));
        const struct
        {
            int row;
            const char* label;
            const char* name;
            double value;
        } inputs[] = {{collection, "Collection days", "CollectionDays", 30},
                      {payment, "Payment days", "PaymentDays", 20},
                      {inventory, "Months of inventory on hand", "InventoryTurns", 0.5}};
        for (const auto& input : inputs) {
            s.text(input.row, 1, QString::fromLatin1(input.label));
            if (year == 1)
                s.number(input.row, kPlanColumn, input.value);
            else
                s.entry(input.row, kPlanColumn, u'=' + shared.ref(QStringLiteral("P%1").arg(input.row)));
            s.months(input.row, [&](int) { return QStringLiteral("=$P%1").arg(input.row); });
            // Days are whole numbers; months of inventory may be a fraction.
            s.format(input.row,
                     kFirstMonth,
                     input.row,
                     kPlanColumn,
                     input.row == inventory ? QStringLiteral("0.0") : QStringLiteral("0"));
            const QString stem = u"CP_" + QString::fromLatin1(input.name);
            name(book, stem + QString::number(year), s.ref(QStringLiteral("$C$%1:$N$%1").arg(input.row)));
            name(book,
                 stem + QStringLiteral("_Variable%1").arg(year),
                 shared.ref(QStringLiteral("$P$%1").arg(input.row)));
        }
        if (year == 1) {
            constexpr int creditShare = 10;
            s.text(creditShare, 1, QStringLiteral("Per cent of sales on credit"));
            s.number(creditShare, kPlanColumn, 100);
            s.format(creditShare, kPlanColumn, creditShare, kPlanColumn, QStringLiteral("0"));
            name(book, QStringLiteral("CP_CreditShare_Variable1"), s.ref(QStringLiteral("$P$%1").arg(creditShare)));
        }
        // The plan's balances and the copies of them the pilot makes when it opens.
        for (int i = 0; i < 4; ++i) {
            const int source = kSources + offset + 2 * i;
            const QString label = QStringLiteral("%1, year %2").arg(QString::fromLatin1(captions[i])).arg(year);
            shared.text(source, 1, label);
            shared.months(source, [&](int c) { return planMonth(i, c); });
            shared.text(kTargets + offset + 2 * i, 1, label);
            shared.months(kTargets + offset + 2 * i,
                          [&](int c) { return QStringLiteral("=%1%2").arg(col(c)).arg(source); });
        }
        // The chart block: a month per row, a balance per column.
        s.text(kChart, 2, QString());
        for (int i = 0; i < 4; ++i)
            s.text(kChart, 3 + i, QString::fromLatin1(captions[(i + 3) % 4]));
        for (int m = 0; m < 12; ++m) {
            const QString month = col(kFirstMonth + m);
            s.entry(kChart + 1 + m, 2, QStringLiteral("=%1%2").arg(month).arg(1));
            for (int i = 0; i < 4; ++i)
                s.entry(kChart + 1 + m, 3 + i, QStringLiteral("=%1%2").arg(month).arg(2 + i));
        }
        s.format(kChart + 1, 2, kChart + 12, 2, QStringLiteral("mmm"));
        s.format(kChart + 1, 3, kChart + 12, 6, kMoney);
        name(book,
             year == 1 ? QStringLiteral("chart_cash_pilot") : QStringLiteral("chart_cash_pilot2"),
             s.ref(QStringLiteral("$B$%1:$F$%2").arg(kChart).arg(kChart + 12)));
    }
    shared.format(kSources, kFirstMonth, kTargets + 7, kLastMonth, kMoney);
    for (int i = 0; i < 4; ++i) {
        const QString stem = u"CP_" + QString::fromLatin1(balances[i]);
        name(book,
             stem + QStringLiteral("_Source"),
             shared.ref(QStringLiteral("$C$%1:$N$%2").arg(kSources + 2 * i).arg(kSources + 2 * i + 1)));
        name(book,
             stem + QStringLiteral("_Target"),
             shared.ref(QStringLiteral("$C$%1:$N$%2").arg(kTargets + 2 * i).arg(kTargets + 2 * i + 1)));
    }
}

} // namespace seedbook::detail
