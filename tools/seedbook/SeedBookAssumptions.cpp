#include "tools/seedbook/SeedBookWriters.h"

namespace seedbook::detail {

/**
 * General Assumptions: the rates the model assumes, each in the cell named after it, which plan setup and the
 * imports write too and the statements read. Beside each, a word when the model takes it otherwise than it is typed.
 */
void writeGeneralAssumptions(Book& book)
{
    Sheet s(book, QStringLiteral("General Assumptions"));
    s.heading(QStringLiteral("General Assumptions"), QStringLiteral("=PS_CompanyName"));
    s.text(3, 3, QStringLiteral("Rate"));
    s.bold(3, 1, 3, 4);
    const QString belowNone = QStringLiteral("Taken as 0 %: a rate below zero counts as none");
    const QString fallBeyondAll = QStringLiteral("Taken as -100 %: nothing falls by more than all");
    const struct
    {
        int row;
        const char* name; // empty: a heading
        const char* label;
        double value;
        QString taken; // the rate as the model takes it
        QString word;
        const char* help;
    } rows[] = {
        {4, "", "Growth in the later years", 0, {}, {}, "General Assumptions"},
        {5, "PS_SalesGrowth", "Unit sales, a year", 0.1, salesGrowth(), fallBeyondAll, "Sales Growth"},
        {6, "PS_ExpenseGrowth", "Expenses and pay, a year", 0.03, expenseGrowth(), fallBeyondAll, "Expense Growth"},
        {7, "", "Rates", 0, {}, {}, "General Assumptions"},
        {8, "PS_PayrollBurden", "Payroll burden, on pay", 0.15, payrollBurden(), belowNone, "Payroll Burden"},
        {9, "PS_InterestRate", "Interest earned on cash, a year", 0.03, cashInterest(), belowNone, "Interest on Cash"},
        {10, "PS_TaxRate", "Tax rate on profit", 0.25, taxRate(), belowNone, "Tax Rate"},
    };
    // A rate the model takes at most at 100 %, and what it then says.
    const struct
    {
        const char* name;
        const char* word;
    } atMostAll[] = {{"PS_TaxRate", "Taken as 100 %: tax takes at most all of the profit"}};
    constexpr int kFirst = 4;
    constexpr int kLast = 10;
    for (const auto& line : rows) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.rules(line.row, 0, QString::fromLatin1(line.help));
        const QString rate = QString::fromLatin1(line.name);
        if (rate.isEmpty()) {
            s.bold(line.row, 1, line.row, 1);
            continue;
        }
        s.number(line.row, 3, line.value);
        name(book, rate, s.ref(QStringLiteral("$C$%1").arg(line.row)));
        QString word = QStringLiteral("IF(%1<>%2,\"%3\",\"\")").arg(line.taken, rate, line.word);
        for (const auto& most : atMostAll) {
            if (rate == QLatin1String(most.name))
                word = QStringLiteral("IF(%1>1,\"%2\",%3)").arg(rate, QString::fromLatin1(most.word), word);
        }
        s.entry(line.row, 4, u'=' + word);
        s.format(line.row, 3, line.row, 3, QStringLiteral("0.0%"));
        s.unlock(line.row, 3, line.row, 3);
    }
    s.width(1, 36);
    // Column B stays empty, as the label column's neighbour does in the other tables: the rates stand in C.
    s.width(2, 2);
    s.width(3, 10);
    s.width(4, 46);
    name(book, QStringLiteral("table_generalassumptions"), s.ref(QStringLiteral("$A$1:$D$%1").arg(kLast)));
    name(book, QStringLiteral("db_generalassumptions"), s.ref(QStringLiteral("$A$%1:$C$%2").arg(kFirst).arg(kLast)));
}

} // namespace seedbook::detail
