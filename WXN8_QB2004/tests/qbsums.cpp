// Prints the monthly sums that the exchange reads for each account (and, from the payroll detail, each employee)
// of a company file over the twelve months from a starting month:
//
//     qbsums COMPANY MONTH YEAR
//
// One line per record: the set ("income", "cogs", "expense", "payroll"), the name and twelve amounts, tab-separated.

#include "WXN8_QB2004/QBDataExchange.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <cstdio>

using WXN8_QB2004::QBDataExchange;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: qbsums COMPANY MONTH YEAR\n");
        return 2;
    }
    const qint16 month = qint16(args.at(2).toInt());
    const qint16 year = qint16(args.at(3).toInt());
    QBDataExchange exchange;
    exchange.setQBCompany(args.at(1));
    exchange.setIncludeExpenseAccounts(true);
    exchange.setIncludeIncomeAccounts(true);
    exchange.setIncludePersonnel(true);
    exchange.setBalancesImport(QBDataExchange::BalImport_Planned);
    if (exchange.QBCompany().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(exchange.ErrorDescription()));
        return 1;
    }
    exchange.LoadAccountLists();
    QString from;
    QString to;
    QBDataExchange::TwelveMonthPeriod(month, year, from, to);
    using Set = QBDataExchange::SumSet;
    exchange.ReadAccountReport(exchange.BuildRequest(QBDataExchange::IncomeReport, from, to), exchange.sums(Set::Income));
    exchange.ReadAccountReport(exchange.BuildRequest(QBDataExchange::CostOfSalesReport, from, to), exchange.sums(Set::COGS));
    exchange.ReadAccountReport(exchange.BuildRequest(QBDataExchange::ExpenseReport, from, to), exchange.sums(Set::Expense));
    exchange.ImportPersonnelBalances(exchange.sums(Set::Personnel), month, year);

    QTextStream out(stdout);
    const std::pair<const char*, Set> sets[] = {
        {"income", Set::Income}, {"cogs", Set::COGS}, {"expense", Set::Expense}, {"payroll", Set::Personnel}};
    for (const auto& [label, set] : sets) {
        const auto* sums = exchange.sums(set);
        for (qsizetype i = 0; sums && i < sums->count(); ++i) {
            out << label << '\t' << sums->at(i).Description;
            for (qint16 m = 1; m <= 12; ++m)
                out << '\t' << QString::number(sums->at(i).SubTotal(m), 'f', 2);
            out << '\n';
        }
    }
    exchange.ReleaseSession();
    return 0;
}
