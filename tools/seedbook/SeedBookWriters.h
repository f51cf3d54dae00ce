#pragma once

// The sheet writer and the writers of the seed workbook's parts; included by the seed book's sources only.

#include "tools/seedbook/SeedBook.h"

#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/Value.h"

#include <QtCore/QString>

#include <functional>

namespace seedbook::detail {

using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::columnName;
using platform::sheet::FormatChange;
using platform::sheet::Value;

constexpr int kFirstMonth = 3;  // column C
constexpr int kLastMonth = 14;  // column N
constexpr int kYear1 = 15;      // column O
constexpr int kYear2 = 16;      // column P
constexpr int kYear3 = 17;      // column Q
constexpr int kRulesCol = 20;   // T: insert rule of each row
constexpr int kHelpCol = 26;    // Z: help id of each row
constexpr int kGroupCol = 35;   // AI: insert group of a data range's first row
constexpr int kQuarterCol = 38; // AL: quarterly rule of each row

inline const QString kMoney = QStringLiteral("$#,##0_);[Red]($#,##0)");
// Prices and unit costs carry their cents.
inline const QString kPrice = QStringLiteral("$#,##0.00_);[Red]($#,##0.00)");
inline const QString kPercent = QStringLiteral("0.0%");
// A rate held as its figure in per cent (6.5 for 6.5 % a year), shown with the sign after it.
inline const QString kRateInPerCent = QStringLiteral("0.00\"%\"");
inline const QString kDate = QStringLiteral("m/d/yyyy");
constexpr quint32 kInputShade = 0xCCFFFF; // pale yellow, as 0xBBGGRR

// Rows that an import from the bookkeeping fills: a first row that new rows copy, a blank row kept last, a total.
constexpr int kBookSales = 26;        // Sales Forecast and Sales Actual: "Other sales"; the total two rows below
constexpr int kBookCosts = 30;        // the same for the cost of sales
constexpr int kBookExpenses = 5;      // Bookkeeping Expenses: "Other", "Depreciation", a blank row, the total
constexpr int kBookActual = 11;       // Bookkeeping Expenses: the same rows' actual months
constexpr int kProfitBook = 15;       // Profit and Loss: the expenses from the bookkeeping
constexpr int kProfitCategories = 17; // Profit and Loss: the first of the four expense categories' subtotals
constexpr int kInterestExpense = 23;  // Profit and Loss: interest on the loans
constexpr int kOtherIncome = 24;      // Profit and Loss: other income, then other expenses
constexpr int kProfitTaxes = 26;      // Profit and Loss: taxes incurred
constexpr int kNetProfit = 27;        // Profit and Loss: net profit
constexpr int kNewLoans = 19;         // Cash Flow: loans received in the month
constexpr int kOwnerIn = 21;          // Cash Flow: money the owners put in, then the money they draw
constexpr int kEquipmentBought = 23;  // Cash Flow: equipment bought in the month
constexpr int kCashBalance = 26;      // Cash Flow: each month's closing balance
constexpr int kLoanRate = 30;         // Cash Flow: the interest rate on loans, a year
constexpr int kLoanBalance = 31;      // Cash Flow: the loans still owed at each month's end, the opening one in B
constexpr int kEquipment = 32;        // Cash Flow: equipment net of depreciation at the month's end, opening in B
constexpr int kEquipmentLife = 33;    // Cash Flow: B: the years over which equipment is depreciated
// Start-up: each list of rows a user inserts into counts as one kind, a row inserted anywhere in it as the others:
// the equipment, then a hidden row that ends the list (so a row inserted below the first still falls inside it), and
// the same for the loans. Cash required, the inventory and the owner investment are single rows that take no inserts.
constexpr int kStartupInventory = 13;    // Start-up: the opening stock
constexpr int kStartupEquipment = 14;    // Start-up: the first row of the equipment
constexpr int kStartupEquipmentEnd = 15; // Start-up: the row that ends the equipment
constexpr int kStartupAssets = 16;       // Start-up: total start-up assets
constexpr int kStartupRequired = 17;     // Start-up: total requirements
constexpr int kStartupOwner = 20;        // Start-up: the owner investment
constexpr int kStartupLoan = 21;         // Start-up: the first row of the loans
constexpr int kStartupLoansEnd = 22;     // Start-up: the row that ends the loans
constexpr int kStartupLoanRate = 23;     // Start-up: the interest rate of the start-up loans
constexpr int kStartupFunding = 24;      // Start-up: total funding
constexpr int kStartupShortfall = 25;    // Start-up: the requirements the funding does not cover
constexpr int kStartupCash = 26;         // Start-up: the cash in the bank on opening day
// Past Performance, below its table: the balances a business already trading opens the plan with (cash,
// receivables, inventory, other current assets, long-term assets, payables, other current liabilities, long-term
// liabilities, paid-in capital, retained earnings), zero for a start-up.
constexpr int kPastOpening = 38;

// Cash Flow: the table's rows.
constexpr int kCashReceived = 6;   // "Cash from receivables"
constexpr int kOtherReceived = 7;  // "Other income received"
constexpr int kTaxCollected = 8;   // "Sales tax collected"
constexpr int kExpenditures = 9;   // the heading of the payments
constexpr int kSupplierPaid = 10;  // "Payments to suppliers"
constexpr int kOtherPaid = 13;     // "Other expenses paid"
constexpr int kInterestPaid = 14;  // "Interest paid"
constexpr int kTaxPaid = 16;       // "Sales tax paid"
constexpr int kTotalPaid = 17;     // "Total expenditures"
constexpr int kFinancing = 18;     // the heading of the money lent, repaid, put in, drawn and invested
constexpr int kCashRepayment = 20; // the loan repaid, never more than is owed
constexpr int kOwnerDrawn = 22;    // "Owner money drawn"
constexpr int kNetCashFlow = 24;   // "Net cash flow"
constexpr int kLoans = 28;         // the heading of the loans' and equipment's own rows
constexpr int kRepaymentDue = 29;  // the repayments the loan agreements ask for
constexpr int kCashTableEnd = kEquipmentLife;
// Below the table: the chart block, then the rows that turn plan setup's answers on credit, suppliers, stock and
// sales tax into month-end balances.
constexpr int kCashChart = kCashTableEnd + 3;
constexpr int kCreditShare = kCashChart + 4;   // B: share of sales made on credit
constexpr int kCollection = kCreditShare + 1;  // B: months customers take to pay
constexpr int kPayment = kCreditShare + 2;     // B: months taken to pay suppliers
constexpr int kStockMonths = kCreditShare + 3; // B: months of direct costs held in stock
constexpr int kTaxRate = kCreditShare + 4;     // B: the sales tax rate charged on sales
constexpr int kCreditSales = kCreditShare + 6; // the month's sales on credit
constexpr int kStock = kCreditSales + 1;       // stock at the month's end, the opening stock in column B
constexpr int kPurchases = kCreditSales + 2;   // direct costs plus what the stock grew by
constexpr int kReceivables = kCreditSales + 3; // sales on credit not yet collected at the month's end, opening in B
constexpr int kPayables = kCreditSales + 4;    // purchases not yet paid at the month's end, the opening ones in B
constexpr int kTaxOwed = kCreditSales + 5;     // sales tax collected and not yet paid over at the month's end
// The balance sheet's capital at each month's end and its check, the opening ones in B.
constexpr int kOwnerEnd = kTaxOwed + 1;     // owner investment
constexpr int kRetainedEnd = kTaxOwed + 2;  // retained earnings, less what the owners drew
constexpr int kBalanceCheck = kTaxOwed + 3; // assets less liabilities and capital
// What each month's equipment bought is depreciated by in the second and the third year.
constexpr int kDepreciationYear2 = kTaxOwed + 4;
constexpr int kDepreciationYear3 = kTaxOwed + 5;
// The working capital balances the balance sheet holds, the opening ones in B: on the accrual basis what customers
// owe, the stock and what is owed to suppliers; on the cash basis only what of the opening balances is still unsettled.
constexpr int kCountedReceivables = kTaxOwed + 6;
constexpr int kCountedStock = kTaxOwed + 7;
constexpr int kCountedPayables = kTaxOwed + 8;
// The second and the third year by month, a block each below the rows above: the year's sales and costs spread as the
// first year's months spread theirs, run through the same working capital as the first year's months. The cash flow's
// year columns add up their months, and the cash pilot's second year shows them.
constexpr int kLaterMonths = kCountedPayables + 2; // the second year's heading row; the third year's follows
constexpr int kLaterBlock = 22;                    // rows of a year's block, a blank one included
enum LaterRow {
    LaterSales = 1,
    LaterCredit,
    LaterCollected,
    LaterCosts,
    LaterStock,
    LaterPurchases,
    LaterPaid,
    LaterReceivables,
    LaterPayables,
    LaterTaxCollected,
    LaterTaxPaid,
    LaterTaxOwed,
    LaterCash,
    // The loans by month: the year's loans received and repaid come in even parts, and each month's interest is what
    // was owed at its start at its rate, as in the first year.
    LaterLoanBalance,
    LaterStartRate,
    LaterOwedRate,
    LaterInterest,
    // The month's profit before tax but the interest on cash: the year's profit and loss spread as its sales and costs
    // are, its expenses and other income in even parts, the interest on the loans the month's own.
    LaterProfit,
    // The interest on the month's cash and the tax on profit paid by the quarter, as in the first year.
    LaterCashInterest,
    LaterProfitTaxPaid,
};

/** The row of a later year's (2 or 3) block; its heading at offset 0. */
constexpr int laterRow(int year, int offset)
{
    return kLaterMonths + (year - 2) * kLaterBlock + offset;
}
// Below the blocks, year columns O to Q: the depreciation the bookkeeping brings, the first year's as it is and the
// later years' the same until it reaches the opening equipment's book value.
constexpr int kBookDepreciation = laterRow(4, 0);
// A year's loss carried forward against the later years' profit, years O to Q.
constexpr int kLossesCarried = kBookDepreciation + 1;
// Tax on profit incurred and not yet paid at each month's end: the first year's is paid by the quarter.
constexpr int kProfitTaxOwed = kBookDepreciation + 2;
// Each loan keeps the rate it came with: the rate, % a year, on what was owed at each month's start (a rate typed in a
// month without a new loan re-prices what is owed), and the rate of what is owed at the month's end, each loan
// weighed by what is owed on it; the opening loan's rate in B.
constexpr int kStartRate = kBookDepreciation + 3;
constexpr int kOwedRate = kBookDepreciation + 4;
// The depreciation the bookkeeping holds by month, a month below zero as none (it never writes equipment up), and its
// first year's total in O.
constexpr int kBookDepreciationHeld = kBookDepreciation + 5;

/**
 * The rates of the General Assumptions table as the model takes them: a growth below -100 % as -100 %, a rate below
 * zero as none.
 */
inline QString salesGrowth()
{
    return QStringLiteral("MAX(-1,PS_SalesGrowth)");
}
inline QString expenseGrowth()
{
    return QStringLiteral("MAX(-1,PS_ExpenseGrowth)");
}
inline QString payrollBurden()
{
    return QStringLiteral("MAX(0,PS_PayrollBurden)");
}
inline QString cashInterest()
{
    return QStringLiteral("MAX(0,PS_InterestRate)");
}
inline QString taxRate()
{
    return QStringLiteral("MAX(0,MIN(1,PS_TaxRate))");
}

/** An amount typed in a cell that takes none below zero (a purchase, a loan received), as the model counts it. */
inline QString atLeastZero(const QString& cell)
{
    return u"MAX(0," + cell + u')';
}

/** An amount as a cell entry. */
inline QString amount(double value)
{
    return QString::number(value, 'g', 15);
}

inline QString col(int column)
{
    return columnName(column);
}

inline QString quoted(const QString& sheet)
{
    QString name = sheet;
    name.replace(u'\'', QStringLiteral("''"));
    return u'\'' + name + u'\'';
}

/** One sheet being written. */
class Sheet
{
public:
    Sheet(Book& book, const QString& name)
        : m_book(book), m_name(name), m_index(book.sheetIndex(name) > 0 ? book.sheetIndex(name) : book.addSheet(name))
    {
    }

    const QString& name() const { return m_name; }
    int index() const { return m_index; }
    QString ref(const QString& cells) const { return quoted(m_name) + u'!' + cells; }

    void entry(int row, int column, const QString& content) { m_book.setEntry(m_index, row, column, content); }
    void text(int row, int column, const QString& content)
    {
        m_book.setValue(m_index, row, column, Value::fromText(content));
    }
    void number(int row, int column, double value) { m_book.setValue(m_index, row, column, Value::fromNumber(value)); }
    void format(int row1, int col1, int row2, int col2, const QString& code)
    {
        FormatChange change;
        change.setNumberFormat(code);
        m_book.applyFormat(m_index, {Area::range(row1, col1, row2, col2)}, change);
    }
    /**
     * Cells the user types into: unlocked and shaded. Every other cell stays locked, so the table editor refuses
     * edits there.
     */
    void unlock(int row1, int col1, int row2, int col2)
    {
        FormatChange change;
        change.setLocked(false);
        change.setPattern(1, kInputShade, kInputShade);
        m_book.applyFormat(m_index, {Area::range(row1, col1, row2, col2)}, change);
    }
    void bold(int row1, int col1, int row2, int col2)
    {
        FormatChange change;
        change.setBold(true);
        m_book.applyFormat(m_index, {Area::range(row1, col1, row2, col2)}, change);
    }
    void width(int column, int width) { m_book.setColumnWidth(m_index, column, width * 256); }
    /** A month row: each month column C..N gets the entry made for its column. */
    void months(int row, const std::function<QString(int column)>& make)
    {
        for (int c = kFirstMonth; c <= kLastMonth; ++c)
            entry(row, c, make(c));
    }
    /** The first year's total of a month row. */
    void yearSum(int row) { entry(row, kYear1, QStringLiteral("=SUM(C%1:N%1)").arg(row)); }
    void rules(int row, int rule, const QString& help, int quarterly = 0)
    {
        number(row, kRulesCol, rule);
        if (!help.isEmpty())
            text(row, kHelpCol, help);
        if (quarterly)
            number(row, kQuarterCol, quarterly);
    }
    void heading(const QString& title, const QString& subtitle)
    {
        text(1, 1, title);
        bold(1, 1, 1, 1);
        if (!subtitle.isEmpty())
            entry(2, 1, subtitle);
        width(1, 30);
    }
    void monthHeader(int row, bool years)
    {
        text(row, 1, QString());
        for (int c = kFirstMonth; c <= kLastMonth; ++c)
            entry(row, c, QStringLiteral("=DATE(PS_StartingYear,PS_StartingMonth+%1,1)").arg(c - kFirstMonth));
        format(row, kFirstMonth, row, kLastMonth, QStringLiteral("mmm yy"));
        text(row, kYear1, QStringLiteral("Year 1"));
        if (years) {
            text(row, kYear2, QStringLiteral("Year 2"));
            text(row, kYear3, QStringLiteral("Year 3"));
        }
        bold(row, 1, row, kYear3);
    }

private:
    Book& m_book;
    QString m_name;
    int m_index;
};

inline void name(Book& book, const QString& name, const QString& refersTo)
{
    book.defineName(name, refersTo);
}

/** A chart's block of months: the months of the table's header in `row`, below it `label` and row `source`. */
inline void monthChartBlock(Book& book, Sheet& s, int row, const QString& label, int source, const QString& chart)
{
    s.months(row, [](int c) { return QStringLiteral("=%1%2").arg(col(c)).arg(3); });
    s.format(row, kFirstMonth, row, kLastMonth, QStringLiteral("mmm"));
    s.text(row + 1, 2, label);
    s.months(row + 1, [source](int c) { return QStringLiteral("=%1%2").arg(col(c)).arg(source); });
    name(book, chart, s.ref(QStringLiteral("$B$%1:$N$%2").arg(row).arg(row + 1)));
}

/**
 * What month `month` (1 the plan's first) pays of the amounts by month in `amounts`, from the plan's first month,
 * that fall due `delay` months after their month (SeedBookCashMonths.cpp).
 */
QString delayed(const QStringList& amounts, int month, int opening, const QString& delay);
/** What customers pay in month `month` (1 the plan's first) of the receivables the plan opens with. */
QString openingCollected(int month);
/**
 * The interest on cash of month `month` (1..12) of a year: a twelfth of the rate on the month's closing balance before
 * the interest itself, the tax on profit the month pays counted (SeedBookCashMonths.cpp).
 */
QString interestOnCash(const QString& balance, int month, const QString& profitSoFar, const QString& paidBefore);
/** The tax on profit paid in month `month` (1..12) of a year: by the quarter, the twelfth month settling the year. */
QString profitTaxPaid(int month, const QString& taxSoFar, const QString& paidBefore);
/** The cells of an amount by month from the plan's first month to `month`: the first year's in `row`, the later
 * years' in their blocks' row at `offset`. */
QStringList planMonths(int row, int offset, int month);
/** A later year (2 or 3) by month, in its block below the cash flow. */
void writeLaterMonths(Sheet& s, int year);

// The parts of the model, one sheet each (SeedBookForecasts.cpp, SeedBookStatements.cpp, SeedBookAnalyses.cpp,
// SeedBookCashPilot.cpp)..
void writeLogistics(Book& book, const Figures& figures);
void writeStartup(Book& book, const Figures& figures);
void writeSales(Book& book, const Figures& figures);
void writePersonnel(Book& book, const Figures& figures);
void writeBookkeepingExpenses(Book& book);
void writeProfit(Book& book, const Figures& figures);
void writeCash(Book& book, const Figures& figures);
void writeBalance(Book& book, const Figures& figures);
void writeCashPilot(Book& book);
void writeBreakEven(Book& book, Sheet& resets);
void writeGeneralAssumptions(Book& book);
void writeMilestones(Book& book, const Figures& figures);
void writePastPerformance(Book& book, const Figures& figures);
void writeFormulaResets(Book& book, Sheet& resets);

// The definition sheets and names that describe the tables and charts (SeedBookDefinitions.cpp).
void writeTableDefinitions(Book& book, Sheet& dataRanges);
void writeChartDefinitions(Book& book);
void writeReviewNames(Book& book);

} // namespace seedbook::detail
