// The tables of the bakery sample's workbook after plan setup's answers on other income, expense categories,
// personnel by person and the accounting program: what each table counts and which of its rows the editor shows.

#include "EditorTestSupport.h"

#include "testsupport/CaseNames.h"

#include "platform/sheet/Value.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace editortest;
using namespace Qt::StringLiterals;

// Named, so that the names below stay apart from other test files built with this one.
namespace setupanswerstest {
namespace {

// Profit and Loss rows
constexpr int kBookkeepingExpenses = 15;
constexpr int kTotalExpenses = 16;
// Four category rows follow one another from 17 to 20, and category n sits in row 16 + n.
constexpr int kFirstCategory = 17;
constexpr int kProfitBeforeInterest = 21;
constexpr int kInterest = 22;
constexpr int kInterestExpense = 23;
constexpr int kOtherIncome = 24;
constexpr int kOtherExpenses = 25;
constexpr int kTaxes = 26;
constexpr int kNetProfit = 27;
// Cash Flow rows
constexpr int kOtherReceived = 7;
constexpr int kTaxCollected = 8;
constexpr int kOtherPaid = 13;
constexpr int kTotalExpenditures = 17;
constexpr int kLoanRepayment = 20;
constexpr int kNetCashFlow = 24;
// Personnel rows: pay, headcount, pay from the bookkeeping
constexpr int kFirstHeadcount = 9;
constexpr int kTotalHeadcount = 13;
constexpr int kBookkeepingPay = 16;
constexpr int kBookkeepingPayTotal = 19;

const QString kProfitSheet = u"Profit and Loss"_s;
const QString kCashSheet = u"Cash Flow"_s;
const QString kPersonnelSheet = u"Personnel"_s;

// The cases below fill these fields by position, so their order must stay as it is. Fields left
// out keep false: {} answers no to everything, and {true, false, false} leaves books false.
struct Answers
{
    bool otherIncome = false;
    bool categories = false;
    bool byPerson = false;
    bool books = false; // an accounting program
};

struct AnswersCase
{
    const char* name;
    Answers answers;
};

const AnswersCase kAnswersCases[] = {
    {"EveryAnswerNo", {}},
    {"OtherIncome", {true, false, false}},
    {"ExpenseCategories", {false, true, false}},
    {"PersonnelByPerson", {false, false, true}},
    {"AccountingProgram", {false, false, false, true}},
    {"EveryAnswerYes", {true, true, true, true}},
};

// Every test gets its own SeedEditor, because gtest makes a new fixture for each. SetUp types
// amounts, writes the answers, recalculates and only then starts the editor; a fatal failure in it
// keeps the test body from running.
class SetupAnswers : public testing::TestWithParam<AnswersCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.seed.ok);
        ASSERT_TRUE(e.bound);
        // Other income and expenses typed in every month: they count only when the answer says so.
        const int profit = e.seed.sheet(kProfitSheet);
        // Columns 3 to 14 are the twelve months. 500 in and 200 out leave 300 a month when
        // counted, and 12 * 500 gives the 6,000 checked for the year.
        for (int col = 3; col <= 14; ++col) {
            e.book().setValue(profit, kOtherIncome, col, platform::sheet::Value::fromNumber(500));
            e.book().setValue(profit, kOtherExpenses, col, platform::sheet::Value::fromNumber(200));
        }
        const Answers& a = GetParam().answers;
        auto& master = e.seed.master;
        ASSERT_TRUE(master.SetRangeValues(a.otherIncome, u"PS_NetOtherIncome"_s, 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.categories, u"PS_ExpenseCategories"_s, 1, 1));
        // Set in every case, even with categories off, because the label test expects this name in
        // the third row either way.
        ASSERT_TRUE(master.SetRangeValues(u"Administration"_s, u"PS_ExpenseCategory3"_s, 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.byPerson, u"PS_PersonnelbyPeople"_s, 1, 1));
        ASSERT_TRUE(master.SetRangeValues(a.books, u"PS_QuickBooks"_s, 1, 1));
        // Needed before Init: the hide lists are formula results and have to reflect the answers
        // just written.
        master.Recalc();
        // The editor reads the tables' hide lists as their formulas compute them when it starts.
        ASSERT_TRUE(e.editor.Init());
    }
    double profit(int row, int col) { return e.number(kProfitSheet, row, col); }
    double cash(int row, int col) { return e.number(kCashSheet, row, col); }
    /** Shows a table in the editor and tells whether each of `rows` is hidden. */
    std::vector<bool> hiddenAfterShowing(const QString& table, const QString& sheet, const std::vector<int>& rows)
    {
        // The hidden state is asked for only after the table has been shown.
        e.editor.Display(table);
        std::vector<bool> hidden;
        for (int row : rows)
            hidden.push_back(e.book().isRowHidden(e.seed.sheet(sheet), row));
        return hidden;
    }

    SeedEditor e;
};

TEST_P(SetupAnswers, OtherIncomeCountsInNetProfitAndCashOnlyWhenAnswered)
{
    const bool counted = GetParam().answers.otherIncome;
    const double rate = e.number(u"General Assumptions"_s, 10, 3);
    ASSERT_EQ(rate, 0.25) << "the tax rate's cell";
    // Tax is worked out on the year so far, not month by month. A loss of 1,000 followed by a
    // profit of 3,000 gives tax of 0 and then 2,000 * 0.25 = 500. After a profit of 1,000 and a
    // loss of 1,000 the second month's tax is -250, which brings the year back to 0.
    double yearSoFar = 0;
    double taxesSoFar = 0;
    for (int col = 3; col <= 14; ++col) {
        const double beforeTaxes = profit(kProfitBeforeInterest, col) + profit(kInterest, col) -
                                   profit(kInterestExpense, col) + (counted ? 300 : 0);
        yearSoFar += beforeTaxes;
        taxesSoFar += profit(kTaxes, col);
        EXPECT_NEAR(taxesSoFar, std::max(0.0, yearSoFar * rate), 1e-6) << col;
        EXPECT_NEAR(profit(kNetProfit, col), beforeTaxes - profit(kTaxes, col), 1e-6) << col;
        EXPECT_EQ(cash(kOtherReceived, col), counted ? 500 : 0) << col;
        EXPECT_EQ(cash(kOtherPaid, col), counted ? 200 : 0) << col;
        EXPECT_NEAR(cash(kNetCashFlow, col),
                    cash(5, col) + cash(6, col) + cash(7, col) + cash(kTaxCollected, col) -
                        cash(kTotalExpenditures, col) - cash(kLoanRepayment, col),
                    1e-6);
    }
    // The typed amounts stay in their row whatever the answer; only the sums that use them change.
    EXPECT_EQ(profit(kOtherIncome, 15), 6000) << "the year's total";
    const QString balance = u"Balance Sheet"_s;
    EXPECT_EQ(e.number(balance, 19, 2), 0);
    EXPECT_NEAR(e.number(balance, 19, 3), 0, 0.01) << "the balance sheet balances";
    EXPECT_NEAR(e.number(balance, 17, 3) - e.number(balance, 17, 2), profit(kNetProfit, 15), 1e-6)
        << "the year's net profit is retained";
}

TEST_P(SetupAnswers, ExpenseCategorySubtotalsAddUpToTheTotalOperatingExpenses)
{
    const bool grouped = GetParam().answers.categories;
    const QStringList names = {u"Sales and marketing"_s, u"Operations"_s, u"Administration"_s, u"Other"_s};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e.shown(kProfitSheet, kFirstCategory + i, 1), names.at(i)) << "labelled with the category's name";
    // Column 15 is included, so the year's total has to add up as each month does. Without
    // categories the four subtotals must come to 0.
    for (int col = 3; col <= 15; ++col) {
        double sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += profit(kFirstCategory + i, col);
        EXPECT_NEAR(sum, grouped ? profit(kTotalExpenses, col) : 0, 1e-6) << col;
    }
    if (!grouped) {
        // The category numbers of the expense rows vanish too, and the checks after this block
        // read them, hence the early return.
        for (int row = 9; row <= 15; ++row)
            EXPECT_EQ(e.shown(kProfitSheet, row, 2), QString()) << "no category number on row " << row;
        return;
    }
    // Marketing alone is selling; rent is the office's.
    EXPECT_EQ(e.shown(kProfitSheet, 12, 2), u"1"_s);
    // Row 12 carries category 1 and is the only row in it, so the subtotal equals that row. Below,
    // row 11 carries 3 and its subtotal is in row 19.
    EXPECT_NEAR(profit(kFirstCategory, 15), profit(12, 15), 1e-6);
    EXPECT_EQ(e.shown(kProfitSheet, 11, 2), u"3"_s);
    EXPECT_NEAR(profit(kFirstCategory + 2, 15), profit(11, 15), 1e-6);
    EXPECT_GT(profit(kFirstCategory + 1, 15), 0) << "payroll runs the bakery";
}

TEST_P(SetupAnswers, EachTableShowsTheRowsItsAnswersAskFor)
{
    const Answers& a = GetParam().answers;
    // The first and last category rows stand for all four. Net profit is the control: it must stay
    // visible with every answer.
    const std::vector<bool> profitRows = hiddenAfterShowing(
        kProfit,
        kProfitSheet,
        {kBookkeepingExpenses, kFirstCategory, kFirstCategory + 3, kOtherIncome, kOtherExpenses, kNetProfit});
    EXPECT_EQ(profitRows,
              (std::vector<bool>{!a.books, !a.categories, !a.categories, !a.otherIncome, !a.otherIncome, false}));
    EXPECT_EQ(hiddenAfterShowing(kCash, kCashSheet, {kOtherReceived, kOtherPaid, kNetCashFlow}),
              (std::vector<bool>{!a.otherIncome, !a.otherIncome, false}));
    // A plan of people lists their pay alone; the pay from the bookkeeping shows with an accounting program.
    std::vector<int> rows;
    for (int row = kFirstHeadcount; row <= kBookkeepingPayTotal; ++row)
        rows.push_back(row);
    const std::vector<bool> personnel = hiddenAfterShowing(kPersonnel, kPersonnelSheet, rows);
    // A row is hidden by either of two rules. By person without an accounting program hides 9 to
    // 13 and 16 to 19; every answer no hides 16 to 19 only; every answer yes hides 9 to 13 only.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(personnel.at(i),
                  (a.byPerson && rows.at(i) <= kTotalHeadcount) || (!a.books && rows.at(i) >= kBookkeepingPay))
            << rows.at(i);
    EXPECT_EQ(e.shown(kPersonnelSheet, 4, 1),
              a.byPerson ? u"Monthly pay by person"_s : u"Monthly pay by role, for everyone in it"_s);
    // Compared as std::string, since == on two char pointers would compare addresses. Only this
    // case takes the pictures, so no other overwrites them.
    if (std::string(GetParam().name) == "EveryAnswerYes") {
        e.editor.resize(1100, 600);
        for (const auto& [table, shot] : {std::pair{kProfit, u"setup-answers-profit.png"_s},
                                          std::pair{kCash, u"setup-answers-cash.png"_s},
                                          std::pair{kPersonnel, u"setup-answers-personnel.png"_s}}) {
            e.editor.Display(table);
            e.editor.grab().save(screenshot(shot));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SetupAnswers, testing::ValuesIn(kAnswersCases), testsupport::CaseName{});

// The percent rows' name has an area at each end of the table; switching them off hides both.
TEST(ProfitPercentRows, HideInEachAreaOfTheirName)
{
    // Not a SetupAnswers test, so it repeats the order of that SetUp itself: write, recalculate,
    // start the editor, then show the table.
    SeedEditor e;
    ASSERT_TRUE(e.seed.ok);
    ASSERT_TRUE(e.bound);
    ASSERT_TRUE(e.seed.master.SetRangeValues(false, u"PS_ShowPercentRows"_s, 1, 1));
    e.seed.master.Recalc();
    ASSERT_TRUE(e.editor.Init());
    e.editor.Display(kProfit);
    const int sheet = e.seed.sheet(kProfitSheet);
    EXPECT_EQ(e.shown(kProfitSheet, kNetProfit + 1, 1), u"Net profit / sales"_s);
    // Row 7 and row 28 hide while row 27 stays, so each area is hidden by itself and not the span
    // between them.
    for (const auto& [row, hidden] :
         {std::pair{7, true}, std::pair{kNetProfit + 1, true}, std::pair{kNetProfit, false}})
        EXPECT_EQ(e.book().isRowHidden(sheet, row), hidden) << row;
}

} // namespace
} // namespace setupanswerstest
