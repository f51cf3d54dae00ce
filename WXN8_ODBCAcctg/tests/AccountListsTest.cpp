/*
 * Checks which account and employee lists LoadAccountLists builds for the two fixture companies,
 * depending on the include options and the all-groups flag. Each table row holds the application,
 * the options and the four lists expected; the parameterised test connects, sets the options,
 * loads once and compares the lists as "name=identifier" texts. Two further tests check the kind
 * each list carries and what a failing query does to the lists loaded before.
 */
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"

#include "WXN8_ODBCAcctg/tests/CompanySources.h"
#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

using namespace WXN8_ODBCAcctg;

namespace {

// Stands for a null list, so that a list never built and a list built without entries compare as
// different.
const QStringList kNotBuilt = {"(not built)"};

QStringList describe(const std::shared_ptr<SubtotalsList>& list)
{
    if (!list)
        return kNotBuilt;
    QStringList entries;
    for (const auto& record : *list)
        entries.append(record->Description + u'=' + record->AccountID);
    return entries;
}

const QStringList kWorkshopExpenses = {
    "Shop Rent=131", "Advertising=132", "Owner's Travel=134", "Depreciation of Tools=135", "Payroll Taxes=136"};
const QStringList kWorkshopIncome = {"Bicycle Sales=110", "Repair Services=111", "Parts & Accessories=112"};
const QStringList kWorkshopCosts = {"Bicycles Purchased=121", "Parts Purchased=122"};
const QStringList kWorkshopStaff = {"Okafor, Ada=501", "Lindqvist, Per=502", "O'Neill, Siobhan=503"};
// The identifiers touch the ends of the Sage account ranges (7000 and 9999 here, 4000, 4999, 5000
// and 6999 below), so a range that left out an end would lose an account.
const QStringList kCateringExpenses = {
    "Gross Wages=7000", "Rent and Rates=7100", "Office Costs=7500", "Depreciation=8000", "Mispostings=9999"};
const QStringList kCateringIncome = {"Sales - Events=4000", "Sales - Cafe=4500", "Other Income=4999"};
const QStringList kCateringCosts = {"Food Purchases=5000", "Packaging=6999"};

struct ListCase
{
    const char* name;
    AccountingApp application;
    bool expenses;
    bool income;
    bool pastPerformance;
    bool personnel;
    bool allGroups;
    QStringList expectedExpenses;
    QStringList expectedIncome;
    QStringList expectedCosts;
    QStringList expectedEmployees;
};
using testsupport::PrintTo;

// Past performance alone builds the workshop's income and cost lists but not its expenses, and the
// all-groups flag adds no account list there. For the catering ledger that flag stands in for both
// account options, and no case here expects an employee list from it.
const ListCase kListCases[] = {
    {"WorkshopEverything",
     odbcApp_MYOB,
     true,
     true,
     false,
     true,
     false,
     kWorkshopExpenses,
     kWorkshopIncome,
     kWorkshopCosts,
     kWorkshopStaff},
    {"WorkshopPastPerformanceAlone",
     odbcApp_MYOB,
     false,
     false,
     true,
     false,
     false,
     kNotBuilt,
     kWorkshopIncome,
     kWorkshopCosts,
     kNotBuilt},
    {"WorkshopIgnoresAllGroups",
     odbcApp_MYOB,
     false,
     false,
     false,
     true,
     true,
     kNotBuilt,
     kNotBuilt,
     kNotBuilt,
     kWorkshopStaff},
    {"CateringEverything",
     odbcApp_Sage,
     true,
     true,
     true,
     true,
     false,
     kCateringExpenses,
     kCateringIncome,
     kCateringCosts,
     kNotBuilt},
    {"CateringPersonnelAlone",
     odbcApp_Sage,
     false,
     false,
     false,
     true,
     false,
     kNotBuilt,
     kNotBuilt,
     kNotBuilt,
     kNotBuilt},
    {"CateringAllGroups",
     odbcApp_Sage,
     false,
     false,
     false,
     false,
     true,
     kCateringExpenses,
     kCateringIncome,
     kCateringCosts,
     kNotBuilt},
};

class AccountLists : public CompanySources, public testing::WithParamInterface<ListCase>
{
};

TEST_P(AccountLists, HoldTheAccountsAndEmployeesTheOptionsAskFor)
{
    const ListCase& c = GetParam();
    ODBCAcctgDataExchange exchange;
    connect(exchange, c.application);
    exchange.setIncludeExpenseAccounts(c.expenses);
    exchange.setIncludeIncomeAccounts(c.income);
    exchange.setIncludePastPerformance(c.pastPerformance);
    exchange.setIncludePersonnel(c.personnel);
    exchange.LoadAccountLists(c.allGroups);
    EXPECT_EQ(describe(exchange.expenseList()), c.expectedExpenses);
    EXPECT_EQ(describe(exchange.incomeList()), c.expectedIncome);
    EXPECT_EQ(describe(exchange.costOfSalesList()), c.expectedCosts);
    EXPECT_EQ(describe(exchange.employeeList()), c.expectedEmployees);
    // Loading the lists reads no amounts, so the records start with Totals of 0.
    for (const auto& list : {exchange.expenseList(), exchange.incomeList(), exchange.costOfSalesList()}) {
        // A null list is swapped for an empty one, so the loop can run without dereferencing it;
        // the kind given here plays no part.
        for (const auto& record : list ? *list : SubtotalsList(ListKind::Expense))
            EXPECT_DOUBLE_EQ(record->Total(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountLists, testing::ValuesIn(kListCases), testsupport::CaseName{});

} // namespace

TEST_F(CompanySources, EachListKnowsItsKind)
{
    ODBCAcctgDataExchange exchange;
    // The workshop is used because it has all four lists, the employees included.
    connect(exchange, odbcApp_MYOB);
    exchange.setIncludeExpenseAccounts(true);
    exchange.setIncludeIncomeAccounts(true);
    exchange.setIncludePersonnel(true);
    exchange.LoadAccountLists();
    EXPECT_EQ(exchange.expenseList()->kind(), ListKind::Expense);
    EXPECT_EQ(exchange.incomeList()->kind(), ListKind::Income);
    EXPECT_EQ(exchange.costOfSalesList()->kind(), ListKind::CostOfSales);
    EXPECT_EQ(exchange.employeeList()->kind(), ListKind::Employee);
}

TEST_F(CompanySources, AListQueryThatFailsReachesTheCallerAndKeepsTheListsBefore)
{
    // A readable Company row lets Init succeed, while the absent Nominal_Ledger table makes the
    // later list query fail.
    addSource("Company only",
              "CREATE TABLE Company (Name TEXT, Start_Month INTEGER, Financial_Year INTEGER);"
              "INSERT INTO Company VALUES ('Company only', 1, 2024);");
    ODBCAcctgDataExchange exchange;
    connect(exchange, odbcApp_Sage);
    exchange.setIncludeExpenseAccounts(true);
    exchange.LoadAccountLists();
    ASSERT_TRUE(exchange.Init(odbcApp_Sage, "Company only"));
    EXPECT_NE(testsupport::errorOf([&] { exchange.LoadAccountLists(); }), 0);
    // The ledger is opened before any list is replaced, so the first company's expenses are still
    // there although the exchange is now connected to the second.
    EXPECT_EQ(describe(exchange.expenseList()), kCateringExpenses);
}
