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
    s.text(3, 2, QStringLiteral("Rate"));
    s.bold(3, 1, 3, 3);
    constexpr int kFirst = 4;
    const QString belowNone = QStringLiteral("Taken as 0 %: a rate below zero counts as none");
    const struct
    {
        const char* name;
        const char* label;
        double value;
        QString taken; // the rate as the model takes it
        QString word;
        const char* help;
    } rates[] = {
        {"PS_SalesGrowth",
         "Growth of unit sales in each later year",
         0.1,
         salesGrowth(),
         QStringLiteral("Taken as -100 %: sales cannot fall by more than all of them"),
         "Sales Growth"},
        {"PS_ExpenseGrowth",
         "Growth of expenses and pay in each later year",
         0.03,
         expenseGrowth(),
         QStringLiteral("Taken as -100 %: costs cannot fall by more than all of them"),
         "Expense Growth"},
        {"PS_PayrollBurden", "Payroll burden, on pay", 0.15, payrollBurden(), belowNone, "Payroll Burden"},
        {"PS_InterestRate", "Interest earned on cash, a year", 0.03, cashInterest(), belowNone, "Interest on Cash"},
        {"PS_TaxRate", "Tax rate on profit", 0.25, taxRate(), belowNone, "Tax Rate"},
    };
    int row = kFirst;
    for (const auto& rate : rates) {
        s.text(row, 1, QString::fromLatin1(rate.label));
        s.number(row, 2, rate.value);
        name(book, QString::fromLatin1(rate.name), s.ref(QStringLiteral("$B$%1").arg(row)));
        s.entry(row,
                3,
                QStringLiteral("=IF(%1<>%2,\"%3\",\"\")").arg(rate.taken, QString::fromLatin1(rate.name), rate.word));
        s.rules(row, 0, QString::fromLatin1(rate.help));
        ++row;
    }
    const int last = row - 1;
    s.format(kFirst, 2, last, 2, QStringLiteral("0.0%"));
    s.unlock(kFirst, 2, last, 2);
    s.width(1, 44);
    s.width(2, 10);
    s.width(3, 56);
    name(book, QStringLiteral("table_generalassumptions"), s.ref(QStringLiteral("$A$1:$C$%1").arg(last)));
    name(book, QStringLiteral("db_generalassumptions"), s.ref(QStringLiteral("$A$%1:$B$%2").arg(kFirst).arg(last)));
}

} // namespace seedbook::detail
