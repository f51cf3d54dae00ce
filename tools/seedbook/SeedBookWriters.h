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
constexpr int kStartupLoanRate = 21;  // Start-up: the interest rate of the start-up loan
constexpr int kStartupShortfall = 23; // Start-up: the requirements the funding does not cover
constexpr int kStartupCash = 24;      // Start-up: the cash in the bank on opening day
// Past Performance, below its table: the balances a business already trading opens the plan with (cash,
// receivables, inventory, other current assets, long-term assets, payables, other current liabilities, long-term
// liabilities, paid-in capital, retained earnings), zero for a start-up.
constexpr int kPastOpening = 38;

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

// The parts of the model, one sheet each (SeedBookForecasts.cpp, SeedBookStatements.cpp, SeedBookAnalyses.cpp).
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
void writeMilestones(Book& book, const Figures& figures);
void writePastPerformance(Book& book, const Figures& figures);
void writeFormulaResets(Book& book, Sheet& resets);

// The definition sheets and names that describe the tables and charts (SeedBookDefinitions.cpp).
void writeTableDefinitions(Book& book, Sheet& dataRanges);
void writeChartDefinitions(Book& book);
void writeReviewNames(Book& book);

} // namespace seedbook::detail
