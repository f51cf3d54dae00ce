/*
 * Checks how LoadMonthlySums() turns the amounts in MYOB and Sage books into the twelve monthly
 * slots of each account's or employee's record. The fixture connects to a source, builds the lists
 * and then reads the sums, in that order, because the sums go into records the lists already hold.
 * Slot 1 is the month the caller starts from, so the same amount moves to another slot when the
 * period changes. Further tests cover closing entries, amounts stored as text and source tables
 * that cannot be read. The last one writes the slots to files for a check outside the program.
 */
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"

#include "WXN8_ODBCAcctg/tests/CompanySources.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

using namespace WXN8_ODBCAcctg;

namespace {

/** Slots 1 to 12 of the record of `name` in `list`. */
QList<double> slotsOf(const std::shared_ptr<SubtotalsList>& list, const QString& name)
{
    QList<double> values;
    // A null list or an unknown name gives an empty list. A comparison with twelve values then
    // fails, whereas value(n) on the empty list reads as 0.
    const auto record = list ? list->find(name) : nullptr;
    if (!record)
        return values;
    // Slots count from 1 and the result from 0, so value(8) in a test is slot 9.
    for (qint16 slot = 1; slot <= 12; ++slot)
        values.append(record->SubTotal(slot));
    return values;
}

QList<double> repeated(double value, int count)
{
    return QList<double>(count, value);
}

class MonthlySums : public CompanySources
{
protected:
    /** Connects, builds every list and reads the twelve months from `month` of `year`. */
    void load(AccountingApp application, qint16 month, qint16 year, bool allGroups = false)
    {
        connect(exchange, application);
        // With allGroups the three options are switched off, so whatever is read then is due to
        // the argument and not to the options.
        exchange.setIncludeExpenseAccounts(!allGroups);
        exchange.setIncludeIncomeAccounts(!allGroups);
        exchange.setIncludePersonnel(!allGroups);
        // This has to come before LoadMonthlySums(), which fills the records built here.
        exchange.LoadAccountLists(allGroups);
        exchange.LoadMonthlySums(month, year, allGroups);
    }

    ODBCAcctgDataExchange exchange;
};

} // namespace

TEST_F(MonthlySums, WorkshopPeriodsFillTheSlotsFromTheStartMonthOn)
{
    // From July, slots 1 to 5 hold 1,800 each, slot 6 is December with 1,800 + 60,000 = 61,800,
    // and slots 7 to 12 hold the new rent of 1,875.
    load(odbcApp_MYOB, 7, 2024);
    // Rent went up in January 2025, the seventh month from July; the opening (period 0) counts not, the closing
    // entry of 2024 (period 13) counts in December, the sixth month.
    EXPECT_EQ(slotsOf(exchange.expenseList(), "Shop Rent"),
              repeated(1800, 5) + QList<double>{61800} + repeated(1875, 6));
}

// Two rows of one account for the same month do not add up: the later amount stands. Wages do add
// up: Okafor's December and June hold 3,850 + 385 = 4,235. O'Neill's first wages fall in March
// 2024, slot 9, so eight zeros come before them.
TEST_F(MonthlySums, WorkshopRowsOfOneMonthReplaceAndWagesAddUp)
{
    load(odbcApp_MYOB, 7, 2023);
    EXPECT_DOUBLE_EQ(slotsOf(exchange.expenseList(), "Advertising").value(8), 412.5);
    EXPECT_EQ(slotsOf(exchange.employeeList(), "Okafor, Ada"),
              repeated(3850, 5) + QList<double>{4235} + repeated(3850, 5) + QList<double>{4235});
    EXPECT_EQ(slotsOf(exchange.employeeList(), "O'Neill, Siobhan"),
              repeated(0, 8) + repeated(2440, 3) + QList<double>{2684});
}

TEST_F(MonthlySums, WorkshopCalendarYearAndAnEmptyAmount)
{
    load(odbcApp_MYOB, 1, 2024);
    // August's second travel row has no amount: the first row's amount stays.
    EXPECT_DOUBLE_EQ(slotsOf(exchange.expenseList(), "Owner's Travel").value(7), 167.99);
    // In a calendar year December is slot 12, so the closing entry of 60,000 is found there and
    // not in slot 6 as with a July start.
    EXPECT_EQ(slotsOf(exchange.expenseList(), "Shop Rent"), repeated(1800, 11) + QList<double>{61800});
}

// The year's closing entries, kept as period 13 (rent of 2024: 60,000; wages of 2024: 1,000), count in the month of
// the twelfth period, added to it, and are listed; a period that starts after December 2024 holds none of them.
struct ClosingCase
{
    const char* name;
    qint16 month;
    qint16 year;
    int december; // the slot of December, 0 for none
    QStringList listed;
};

class MonthlySumsClosing : public MonthlySums, public testing::WithParamInterface<ClosingCase>
{
};

TEST_P(MonthlySumsClosing, CountInTheYearsLastMonthAndAreListed)
{
    const ClosingCase& c = GetParam();
    load(odbcApp_MYOB, c.month, c.year);
    EXPECT_EQ(exchange.YearEndAmounts(), c.listed);
    const QList<double> rent = slotsOf(exchange.expenseList(), "Shop Rent");
    const QList<double> wages = slotsOf(exchange.employeeList(), "Okafor, Ada");
    // The sizes are asserted first because at() below needs the index to exist.
    ASSERT_EQ(rent.size(), 12);
    ASSERT_EQ(wages.size(), 12);
    // The period from July 2023 holds December 2023 but not December 2024, so the empty list
    // checked above is all there is to test.
    if (c.december == 0)
        return;
    EXPECT_DOUBLE_EQ(rent.at(c.december - 1), 61800);
    // The month's wage, the second row that adds to it and the closing entry make 5,235.
    EXPECT_DOUBLE_EQ(wages.at(c.december - 1), 3850 + 385 + 1000);
}

// The slot follows from the start month: December is the twelfth month from January and the sixth
// from July. In the list the account comes before the employee, and amounts are written with a
// thousands separator.
const ClosingCase kClosings[] = {
    {"CalendarYear", 1, 2024, 12, {"Shop Rent, December 2024: 60,000", "Okafor, Ada, December 2024: 1,000"}},
    {"FromJuly", 7, 2024, 6, {"Shop Rent, December 2024: 60,000", "Okafor, Ada, December 2024: 1,000"}},
    {"FromTheJulyBefore", 7, 2023, 0, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MonthlySumsClosing, testing::ValuesIn(kClosings), testsupport::CaseName{});

// Cost of sales has no option of its own: load() switches on expenses, income and personnel, and
// this list must be filled as well.
TEST_F(MonthlySums, WorkshopCostOfSalesAccountsGetTheirActivitiesWithTheIncome)
{
    load(odbcApp_MYOB, 7, 2023);
    for (const auto& record : *exchange.costOfSalesList())
        EXPECT_GT(record->Total(), 0) << record->Description.toStdString();
    for (const auto& record : *exchange.incomeList())
        EXPECT_GT(record->Total(), 0) << record->Description.toStdString();
}

// For MYOB each load starts from zero: the 99s put into slots 3 and 16 are gone after reading a
// period without activity, so slots beyond the twelve are cleared too. The record found before the
// second load is still the one in use after it.
TEST_F(MonthlySums, WorkshopAccountsWithoutActivityEndAtZero)
{
    load(odbcApp_MYOB, 7, 2023);
    const auto rent = exchange.expenseList()->find("Shop Rent");
    rent->setSubTotal(3, 99);
    rent->setSubTotal(16, 99);
    exchange.LoadMonthlySums(7, 2030, false);
    EXPECT_EQ(slotsOf(exchange.expenseList(), "Shop Rent"), repeated(0, 12));
    EXPECT_DOUBLE_EQ(rent->SubTotal(16), 0);
}

TEST_F(MonthlySums, CateringLedgerColumnsFollowTheFinancialYear)
{
    load(odbcApp_Sage, 4, 2023);
    const QList<double> priorYear = slotsOf(exchange.expenseList(), "Gross Wages");
    EXPECT_DOUBLE_EQ(priorYear.value(0), 4925.82);
    EXPECT_DOUBLE_EQ(priorYear.value(11), 5795.84);

    // This period crosses two ledger years: January to March 2024 belong to the one that began in
    // April 2023, and April, at index 3, opens the next.
    exchange.LoadMonthlySums(1, 2024, false);
    const QList<double> calendarYear = slotsOf(exchange.expenseList(), "Gross Wages");
    EXPECT_DOUBLE_EQ(calendarYear.value(0), 7301.29);
    EXPECT_DOUBLE_EQ(calendarYear.value(3), 5185.07);
    EXPECT_DOUBLE_EQ(calendarYear.value(11), 7930.63);
}

// Sales and purchases both come out positive with their pence kept. The import tests find the same
// amounts in the plan's formulas.
TEST_F(MonthlySums, CateringIncomeIsTurnedRoundAndKeepsItsFraction)
{
    load(odbcApp_Sage, 4, 2024);
    const QList<double> cafe = slotsOf(exchange.incomeList(), "Sales - Cafe");
    EXPECT_DOUBLE_EQ(cafe.value(0), 3485.23);
    EXPECT_DOUBLE_EQ(cafe.value(1), 3034.91);
    EXPECT_DOUBLE_EQ(slotsOf(exchange.costOfSalesList(), "Food Purchases").value(0), 2465.41);
}

TEST_F(MonthlySums, CateringNamesDifferingInCaseShareARecordTheLaterRowFilling)
{
    load(odbcApp_Sage, 4, 2024);
    const QList<double> rent = slotsOf(exchange.expenseList(), "Rent and Rates");
    EXPECT_DOUBLE_EQ(rent.value(0), 51.07);
    EXPECT_DOUBLE_EQ(rent.value(1), 1073.42);
}

// Unlike the MYOB reading, a Sage month for which the ledger has no column is skipped and not set
// to zero. The 5 put into slot 1 survives the second load, and slot 2 still holds an amount.
TEST_F(MonthlySums, CateringMonthsWithoutAColumnKeepTheirSlots)
{
    load(odbcApp_Sage, 4, 2024);
    const auto wages = exchange.expenseList()->find("Gross Wages");
    wages->setSubTotal(1, 5);
    exchange.LoadMonthlySums(4, 2026, false);
    EXPECT_DOUBLE_EQ(wages->SubTotal(1), 5);
    EXPECT_NE(wages->SubTotal(2), 0);
}

// load() leaves the three options off here, so the amounts can only come from the allGroups
// argument.
TEST_F(MonthlySums, CateringAllGroupsReadsEveryGroupWhateverTheOptions)
{
    load(odbcApp_Sage, 4, 2024, true);
    EXPECT_DOUBLE_EQ(slotsOf(exchange.expenseList(), "Gross Wages").value(0), 5185.07);
    EXPECT_DOUBLE_EQ(slotsOf(exchange.incomeList(), "Sales - Cafe").value(0), 3485.23);
    EXPECT_DOUBLE_EQ(slotsOf(exchange.costOfSalesList(), "Food Purchases").value(0), 2465.41);
}

TEST_F(MonthlySums, ALedgerThatCannotBeReadLeavesTheRecordsAsTheyWere)
{
    // The ledger has the columns that the account list needs but none for the months, so the list
    // can be built and only the reading of the sums fails.
    addSource("Short ledger",
              "CREATE TABLE Company (Name TEXT, Start_Month INTEGER, Financial_Year INTEGER);"
              "INSERT INTO Company VALUES ('Short', 4, 2024);"
              "CREATE TABLE Nominal_Ledger (Account_Ref INTEGER, Name TEXT, Account_Type INTEGER);"
              "INSERT INTO Nominal_Ledger VALUES (7000, 'Gross Wages', 3);");
    // Hides the fixture's exchange, which stays unconnected in this test.
    ODBCAcctgDataExchange exchange;
    ASSERT_TRUE(exchange.Init(odbcApp_Sage, "Short ledger"));
    exchange.setIncludeExpenseAccounts(true);
    exchange.LoadAccountLists();
    exchange.expenseList()->find("Gross Wages")->setSubTotal(2, 12);
    exchange.LoadMonthlySums(4, 2024, false);
    // The 12 put into slot 2 is still there, so a failed reading neither clears nor fills the
    // record.
    EXPECT_EQ(slotsOf(exchange.expenseList(), "Gross Wages"), repeated(0, 1) + QList<double>{12} + repeated(0, 10));
}

namespace {

// One amount of a calendar-year book's rent, January 2025, as the books hold it in a column of the type given.
struct WrittenAmountCase
{
    const char* name;
    const char* column; // the amount column's declared type
    const char* held;   // the SQL literal stored
    double read;        // the slot's value
    const char* listed; // what the unread list says of it; null when read
};

class WrittenAmounts : public MonthlySums, public testing::WithParamInterface<WrittenAmountCase>
{
};

} // namespace

TEST_P(WrittenAmounts, AreReadAsBooksWriteThemWhateverTheColumnTypeAndTheRestListedAsHeld)
{
    const WrittenAmountCase& c = GetParam();
    // SQLite keeps text such as '-5,000.00' as text even in a REAL column, so the type declared
    // does not tell what the reader gets. %1 is that type and %2 the stored literal. The 700 for
    // February shows that a January that cannot be read does not stop the rows after it.
    addSource("Written amounts",
              QString("CREATE TABLE DataFileInformation (CompanyName TEXT, CurrentFinancialYear INTEGER,"
                      " LastMonthInFinancialYear INTEGER);"
                      "INSERT INTO DataFileInformation VALUES ('Elm Cafe', 2025, 12);"
                      "CREATE TABLE Accounts (AccountID INTEGER, AccountName TEXT, ParentAccountID INTEGER,"
                      " AccountNumber TEXT, AccountClassificationID TEXT, AccountLevel INTEGER, AccountTypeID TEXT,"
                      " CurrentAccountBalance REAL, LastYearOpeningBalance REAL, ThisYearOpeningBalance REAL);"
                      "INSERT INTO Accounts VALUES (140, 'Rent', 130, '6-140', 'EXP', 3, 'D', 0, 0, 0);"
                      "CREATE TABLE Employees (EmployeeID INTEGER, CardRecordID INTEGER, Name TEXT);"
                      "CREATE TABLE WageDollarHistory (CardRecordID INTEGER, PayrollYear INTEGER, Period INTEGER,"
                      " Dollars REAL);"
                      "CREATE TABLE AccountActivities (AccountID INTEGER, FinancialYear INTEGER, Period INTEGER,"
                      " Amount %1);"
                      "INSERT INTO AccountActivities VALUES (140, 2025, 1, %2);"
                      "INSERT INTO AccountActivities VALUES (140, 2025, 2, 700);")
                  .arg(c.column, c.held));
    ASSERT_TRUE(exchange.Init(odbcApp_MYOB, "Written amounts"));
    exchange.setIncludeExpenseAccounts(true);
    exchange.LoadAccountLists();
    exchange.LoadMonthlySums(1, 2025, false);
    EXPECT_EQ(slotsOf(exchange.expenseList(), "Rent").mid(0, 2), QList<double>({c.read, 700}));
    EXPECT_EQ(exchange.UnreadAmounts(),
              c.listed ? QStringList{QString("Rent, January 2025: ") + c.listed} : QStringList());
}

namespace {

// Grouping commas are dropped and brackets mean a negative amount: '(200.00)' is read as -200.
// What is no number leaves the slot at 0 and is listed as the books hold it; NaN is among these,
// and NULL is listed as "(no number)".
const WrittenAmountCase kWrittenAmounts[] = {
    {"GroupedNegativeInANumberColumn", "REAL", "'-5,000.00'", -5000, nullptr},
    {"GroupedInANumberColumn", "REAL", "'1,234.56'", 1234.56, nullptr},
    {"BracketedInANumberColumn", "REAL", "'(200.00)'", -200, nullptr},
    {"PlainNumberInANumberColumn", "REAL", "812.5", 812.5, nullptr},
    {"GroupedNegativeInATextColumn", "TEXT", "'-5,000.00'", -5000, nullptr},
    {"GroupedInATextColumn", "TEXT", "'1,234.56'", 1234.56, nullptr},
    {"BracketedInATextColumn", "TEXT", "'(200.00)'", -200, nullptr},
    {"WordsInANumberColumn", "REAL", "'abc'", 0, "abc"},
    {"NotANumberInATextColumn", "TEXT", "'NaN'", 0, "NaN"},
    {"NothingInANumberColumn", "REAL", "NULL", 0, "(no number)"},
};
INSTANTIATE_TEST_SUITE_P(Cases, WrittenAmounts, testing::ValuesIn(kWrittenAmounts), testsupport::CaseName{});

struct ReportCase
{
    const char* name;
    AccountingApp application;
    qint16 month;
    qint16 year;
};
using testsupport::PrintTo;

// The periods whose sums tests/check_monthly_sums.sh computes again with sqlite3 from the same fixtures.
const ReportCase kReportCases[] = {
    {"workshop-2023-07", odbcApp_MYOB, 7, 2023},
    {"workshop-2024-01", odbcApp_MYOB, 1, 2024},
    {"workshop-2024-07", odbcApp_MYOB, 7, 2024},
    {"catering-2023-04", odbcApp_Sage, 4, 2023},
    {"catering-2024-01", odbcApp_Sage, 1, 2024},
    {"catering-2024-04", odbcApp_Sage, 4, 2024},
};

class MonthlySumsReport : public MonthlySums, public testing::WithParamInterface<ReportCase>
{
};

TEST_P(MonthlySumsReport, WritesEveryRecordsSlotsForTheOutsideCheck)
{
    const ReportCase& c = GetParam();
    load(c.application, c.month, c.year);
    const QString folder = testsupport::built("WXN8_ODBCAcctg/monthly-sums");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(QString::fromLatin1(c.name) + ".csv"));
    // Truncate drops the lines of an earlier run, so the file holds this run's records only.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    // Declared after the file, so it is destroyed first and writes out its buffer while the file
    // is still open.
    QTextStream out(&file);
    const std::pair<const char*, std::shared_ptr<SubtotalsList>> lists[] = {{"expense", exchange.expenseList()},
                                                                            {"income", exchange.incomeList()},
                                                                            {"cost", exchange.costOfSalesList()},
                                                                            {"employee", exchange.employeeList()}};
    int records = 0;
    for (const auto& [kind, list] : lists) {
        // A list may be null, and is then left out of the file.
        if (!list)
            continue;
        for (const auto& record : *list) {
            // A line holds the kind, the AccountID and twelve amounts, parted by "|". Each amount
            // has two decimals and a point whatever the locale, so 1800 is written as 1800.00.
            out << kind << '|' << record->AccountID;
            for (qint16 slot = 1; slot <= 12; ++slot)
                out << '|' << QString::number(record->SubTotal(slot), 'f', 2);
            out << '\n';
            ++records;
        }
    }
    // Without this check a source that gave no records would leave an empty file and still pass.
    EXPECT_GT(records, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthlySumsReport, testing::ValuesIn(kReportCases), testsupport::CaseName{});

} // namespace
