// Importing a company file's accounts into the plan's tables, with 1x, 4x and 16x the expense accounts.
#include "../tests/PlanFixture.h"

#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

/** The sample company with `accounts` more top-level expense accounts, written into `dir`. */
QString companyWith(const QTemporaryDir& dir, int accounts)
{
    // Each added account is parsed in a document of its own, and its root is then appended to the
    // company's root, so the new accounts stand after everything the sample file already holds.
    platform::xml::XmlDocument company;
    if (!company.load(QStringLiteral(WXN8_COMPANY_FILE)))
        qFatal("cannot read the company file");
    platform::xml::XmlNode root = company.documentElement();
    // The index is padded to seven digits: i = 12 gives the ListID 90000012-1 and the name Expense
    // 0000012. Ids and names therefore stay distinct and equally long for all counts used here.
    for (int i = 0; i < accounts; ++i) {
        platform::xml::XmlDocument account;
        account.loadXML(QStringLiteral("<AccountRet><ListID>9%1-1</ListID><Name>Expense %1</Name><FullName>Expense %1"
                                       "</FullName><IsActive>true</IsActive><Sublevel>0</Sublevel><AccountType>Expense"
                                       "</AccountType><Balance>0.00</Balance><TotalBalance>0.00</TotalBalance>"
                                       "</AccountRet>")
                            .arg(i, 7, 10, QLatin1Char('0')));
        root.appendChild(account.documentElement());
    }
    const QString path = dir.filePath(QStringLiteral("company.qbxml"));
    if (!company.save(path))
        qFatal("cannot write the company file");
    return path;
}

// The company file is written once, before the loop, and read again by each iteration. Plan and
// exchange are built anew, because an import adds rows to the plan and a second run on it would
// find them there.
void CompanyImport(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = companyWith(dir, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        platform::xml::XmlDocument document;
        document.loadXML(accountingPlanXml());
        WXN8_PlanData::PlanData plan;
        plan.setDocument(QVariant::fromValue(document));
        WXN8_QB2004::QBDataExchange exchange;
        exchange.setWXNProduct(WXN8_QB2004::QBDataExchange::QBWXN_VZT);
        exchange.setWXNPlanData(&plan);
        exchange.setWXNStartingMonth(1);
        exchange.setWXNStartingYear(2027);
        // No balances are asked for, so the run brings in rows without amounts.
        exchange.setQBCompany(path);
        exchange.setIncludeExpenseAccounts(true);
        exchange.setIncludeIncomeAccounts(true);
        exchange.setIncludePersonnel(true);
        state.ResumeTiming();
        if (!exchange.Go())
            state.SkipWithError("the import failed");
    }
    state.counters["accounts"] = double(state.range(0));
}

// The sizes are a factor of four apart: linear cost shows as fourfold time per step, quadratic
// cost as sixteenfold.
BENCHMARK(CompanyImport)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
