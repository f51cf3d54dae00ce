#include "tools/seedbook/SeedBook.h"

#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/Value.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace seedbook {

using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::columnName;
using platform::sheet::FormatChange;
using platform::sheet::Value;

namespace {

constexpr int kFirstMonth = 3;  // column C
constexpr int kLastMonth = 14;  // column N
constexpr int kYear1 = 15;      // column O
constexpr int kYear2 = 16;      // column P
constexpr int kYear3 = 17;      // column Q
constexpr int kRulesCol = 20;   // T: insert rule of each row
constexpr int kHelpCol = 26;    // Z: help id of each row
constexpr int kGroupCol = 35;   // AI: insert group of a data range's first row
constexpr int kQuarterCol = 38; // AL: quarterly rule of each row

const QString kMoney = QStringLiteral("$#,##0_);[Red]($#,##0)");
const QString kPercent = QStringLiteral("0.0%");
const QString kDate = QStringLiteral("m/d/yyyy");
constexpr quint32 kInputShade = 0xCCFFFF; // pale yellow, as 0xBBGGRR

// Table ids: 32 hex digits; the second names the family member (0 planned, 1 actual, 2 variance).
const QString kStartupId = QStringLiteral("20000000000000000000000000000100");
const QString kSalesId = QStringLiteral("20000000000000000000000000000400");
const QString kSalesActualId = QStringLiteral("21000000000000000000000000000400");
const QString kSalesVarianceId = QStringLiteral("22000000000000000000000000000400");
const QString kPersonnelId = QStringLiteral("20000000000000000000000000000500");
const QString kProfitId = QStringLiteral("20000000000000000000000000001000");
const QString kCashId = QStringLiteral("20000000000000000000000000001100");
const QString kBalanceId = QStringLiteral("20000000000000000000000000001200");
const QString kBreakEvenId = QStringLiteral("20000000000000000000000000001300");
const QString kMilestonesId = QStringLiteral("20000000000000000000000000000700");
const QString kPastId = QStringLiteral("20000000000000000000000000000800");
const QString kBookkeepingId = QStringLiteral("20000000000000000000000000000600");

// Rows that an import from the bookkeeping fills: a first row that new rows copy, a blank row kept last, a total.
constexpr int kBookSales = 26;   // Sales Forecast and Sales Actual: "Other sales"; the total two rows below
constexpr int kBookCosts = 30;   // the same for the cost of sales
constexpr int kBookExpenses = 5; // Bookkeeping Expenses: "Other", "Depreciation", a blank row, the total
constexpr int kBookActual = 11;  // Bookkeeping Expenses: the same rows' actual months
constexpr int kProfitBook = 15;  // Profit and Loss: the expenses from the bookkeeping

QString col(int column)
{
    return columnName(column);
}

QString quoted(const QString& sheet)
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

void name(Book& book, const QString& name, const QString& refersTo)
{
    book.defineName(name, refersTo);
}

/** A chart's block of months: the months of the table's header in `row`, below it `label` and row `source`. */
void monthChartBlock(Book& book, Sheet& s, int row, const QString& label, int source, const QString& chart)
{
    s.months(row, [](int c) { return QStringLiteral("=%1%2").arg(col(c)).arg(3); });
    s.format(row, kFirstMonth, row, kLastMonth, QStringLiteral("mmm"));
    s.text(row + 1, 2, label);
    s.months(row + 1, [source](int c) { return QStringLiteral("=%1%2").arg(col(c)).arg(source); });
    name(book, chart, s.ref(QStringLiteral("$B$%1:$N$%2").arg(row).arg(row + 1)));
}

// ---------------------------------------------------------------------------------------------- the model

void writeLogistics(Book& book)
{
    Sheet s(book, QStringLiteral("Logistics"));
    s.heading(QStringLiteral("Plan settings"),
              QStringLiteral("Values the plan and its tables share. Each value cell carries the value's name."));
    s.text(1, 5, QStringLiteral("Release"));
    s.text(1, 6, QStringLiteral("1.0"));
    s.text(2, 5, QStringLiteral("Scratch cell"));
    name(book, QStringLiteral("release"), s.ref(QStringLiteral("$F$1")));
    name(book, QStringLiteral("evaluatethis"), s.ref(QStringLiteral("$F$2")));
    s.text(4, 1, QStringLiteral("Name"));
    s.text(4, 2, QStringLiteral("Value"));
    s.text(4, 3, QStringLiteral("Type"));
    s.bold(4, 1, 4, 3);
    struct Setting
    {
        const char* name;
        QString value;
        const char* type;
    };
    const Setting settings[] = {
        {"PS_CompanyName", QStringLiteral("Harbour Street Bakery"), "text"},
        {"PS_currencysymbol", QStringLiteral("$"), "text"},
        {"PS_StartingMonth", QStringLiteral("1"), "number"},
        {"PS_StartingYear", QStringLiteral("2025"), "number"},
        {"PS_TaxRate", QStringLiteral("0.25"), "number"},
        {"PS_InterestRate", QStringLiteral("0.03"), "number"},
        {"PS_PayrollBurden", QStringLiteral("0.15"), "number"},
        {"PS_SalesGrowth", QStringLiteral("0.1"), "number"},
        {"PS_ShowPercentRows", QStringLiteral("TRUE"), "true or false"},
        {"PS_SalesBreakdown1", QStringLiteral("Loaves and cakes"), "text"},
        {"PS_SalesBreakdown2", QStringLiteral("Catering orders"), "text"},
        {"PS_Accrual", QStringLiteral("TRUE"), "true or false"},
        {"PS_Receivables", QStringLiteral("FALSE"), "true or false"},
        {"PS_Inventory", QStringLiteral("FALSE"), "true or false"},
        {"PS_NetOtherIncome", QStringLiteral("FALSE"), "true or false"},
        {"PS_PersonnelbyPeople", QStringLiteral("FALSE"), "true or false"},
        {"PS_ExpenseCategories", QStringLiteral("FALSE"), "true or false"},
        {"PS_ExpenseCategory1", QStringLiteral("Sales and marketing"), "text"},
        {"PS_ExpenseCategory2", QStringLiteral("Operations"), "text"},
        {"PS_ExpenseCategory3", QStringLiteral("General and administrative"), "text"},
        {"PS_ExpenseCategory4", QStringLiteral("Other"), "text"},
    };
    int row = 5;
    for (const Setting& setting : settings) {
        s.text(row, 1, QString::fromLatin1(setting.name));
        if (QString::fromLatin1(setting.type) == u"text")
            s.text(row, 2, setting.value);
        else
            s.entry(row, 2, setting.value);
        s.text(row, 3, QString::fromLatin1(setting.type));
        name(book, QString::fromLatin1(setting.name), s.ref(QStringLiteral("$B$%1").arg(row)));
        ++row;
    }
    s.text(row + 1, 1, QStringLiteral("New values are added above this line."));
}

void writeStartup(Book& book)
{
    Sheet s(book, QStringLiteral("Start-up"));
    s.heading(QStringLiteral("Start-up Costs"), QString());
    s.text(2, 1, QStringLiteral("Harbour Street Bakery"));
    name(book, QStringLiteral("IS_CompanyName"), s.ref(QStringLiteral("$A$2")));
    s.text(3, 2, QStringLiteral("Amount"));
    s.bold(3, 1, 3, 2);
    const struct
    {
        int row;
        const char* label;
        const char* entry;
        int rule;
        const char* help;
    } rows[] = {
        {4, "Start-up expenses", "", 1, "Start-up Expenses"},
        {5, "Legal", "800", 2, "Start-up Expenses"},
        {6, "Stationery", "150", 3, "Start-up Expenses"},
        {7, "Brochures", "600", 3, "Start-up Expenses"},
        {8, "Insurance", "900", 3, "Start-up Expenses"},
        {9, "Rent deposit", "1500", 4, "Start-up Expenses"},
        {10, "Total start-up expenses", "=SUM(B5:B9)", 5, "Start-up Expenses"},
        {11, "Start-up assets", "", 1, "Start-up Assets"},
        {12, "Cash required", "=B22-B10-B13-B14", 0, "Cash Required"},
        {13, "Inventory", "3000", 2, "Start-up Assets"},
        {14, "Equipment", "7200", 4, "Start-up Assets"},
        {15, "Total start-up assets", "=SUM(B12:B14)", 5, "Start-up Assets"},
        {16, "Total requirements", "=B10+B15", 5, "Total Requirements"},
        {18, "Funding", "", 1, "Funding"},
        {19, "Owner investment", "20000", 2, "Owners Investment"},
        {20, "Loan", "15000", 4, "New Borrowing"},
        {22, "Total funding", "=SUM(B19:B20)", 5, "Funding"},
    };
    for (const auto& r : rows) {
        s.text(r.row, 1, QString::fromLatin1(r.label));
        if (*r.entry)
            s.entry(r.row, 2, QString::fromLatin1(r.entry));
        s.rules(r.row, r.rule, QString::fromLatin1(r.help));
    }
    s.format(5, 2, 22, 2, kMoney);
    s.unlock(5, 2, 9, 2);
    s.unlock(13, 2, 14, 2);
    s.unlock(19, 2, 20, 2);
    name(book, QStringLiteral("table_startup"), s.ref(QStringLiteral("$A$1:$C$22")));
    name(book, QStringLiteral("db_startup_expenses"), s.ref(QStringLiteral("$A$5:$B$9")));
    name(book, QStringLiteral("db_startup_assets"), s.ref(QStringLiteral("$A$13:$B$14")));
    name(book, QStringLiteral("db_startup_funding"), s.ref(QStringLiteral("$A$19:$B$20")));
    // The stock held on the plan's first day, which plan setup asks for.
    name(book, QStringLiteral("setup_opening_inventory"), s.ref(QStringLiteral("$B$13")));
}

/** Sales forecast layout, shared by the planned and the actual table. */
/** The planned rows that a list of actual rows follows: their sheet's reference prefix (empty for the same sheet)
 * and their first row. */
struct PlannedRows
{
    QString sheet;
    int first = 0;
};

/**
 * Rows filled from the bookkeeping: a heading, then `labels` (the first is the row that an import copies for each
 * new account), a blank row that stays last and the total of the rows above it. Rows that follow `planned` take
 * each label from the planned row at the same place, so rows that an import adds to both lists keep their labels
 * paired. The months start at zero and may be typed over. Returns the total's row.
 */
int writeBookkeepingRows(Sheet& s,
                         int first,
                         const QString& heading,
                         const QStringList& labels,
                         const QString& total,
                         const std::optional<PlannedRows>& planned = std::nullopt)
{
    const QString help = QStringLiteral("From Your Bookkeeping");
    s.text(first - 1, 1, heading);
    s.rules(first - 1, 1, help, 4);
    for (int i = 0; i < labels.size(); ++i) {
        const int row = first + i;
        if (!planned) {
            // The labels may be typed over, and an import names the rows it adds after them.
            s.text(row, 1, labels.at(i));
            s.unlock(row, 1, row, 1);
        } else
            s.entry(row,
                    1,
                    QStringLiteral("=\"\"&INDEX(%1$A$%2:$A$%3,ROW()-ROW($A$%4)+1)")
                        .arg(planned->sheet)
                        .arg(planned->first)
                        .arg(planned->first + labels.size())
                        .arg(first));
        s.months(row, [](int) { return QStringLiteral("0"); });
        s.yearSum(row);
        s.rules(row, i == 0 ? 2 : 0, help, 1);
    }
    const int blank = first + int(labels.size());
    s.rules(blank, 0, QString(), 1);
    const int sum = blank + 1;
    s.text(sum, 1, total);
    s.months(sum, [&](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(first).arg(blank); });
    s.yearSum(sum);
    s.rules(sum, 5, help, 1);
    s.format(first, kFirstMonth, sum, kYear1, kMoney);
    s.unlock(first, kFirstMonth, blank - 1, kLastMonth);
    // Column B holds the growth that an import applies to each row's months.
    if (!planned)
        s.format(first, 2, blank - 1, 2, QStringLiteral("0%"));
    return sum;
}

void writeSalesLayout(Sheet& s, const std::function<QString(int row, int column)>& input, bool years)
{
    s.monthHeader(3, years);
    struct Line
    {
        int row;
        const char* label;
        const char* unit;
        int rule;
        int quarterly;
        const char* help; // the row's help id: the "rowbyrow" behaviour it shows
    };
    const Line lines[] = {
        {4, "Unit sales", "", 1, 4, "Unit Sales"},
        {5, "Loaves and cakes", "units", 2, 1, "Unit Sales"},
        {6, "Catering orders", "units", 4, 1, "Unit Sales"},
        {7, "Total unit sales", "units", 5, 1, "Unit Sales"},
        {8, "Unit prices", "", 1, 4, "Unit Prices"},
        {9, "Loaves and cakes", "$", 2, 2, "Unit Prices"},
        {10, "Catering orders", "$", 4, 2, "Unit Prices"},
        {11, "Sales", "", 1, 4, "Sales"},
        {12, "Loaves and cakes", "$", 0, 1, "Sales"},
        {13, "Catering orders", "$", 0, 1, "Sales"},
        {14, "Total sales", "$", 5, 1, "Sales"},
        {15, "Direct unit costs", "", 1, 4, "Direct Unit Costs"},
        {16, "Loaves and cakes", "$", 2, 2, "Direct Unit Costs"},
        {17, "Catering orders", "$", 4, 2, "Direct Unit Costs"},
        {18, "Direct cost of sales", "", 1, 4, "Direct Cost of Sales"},
        {19, "Loaves and cakes", "$", 0, 1, "Direct Cost of Sales"},
        {20, "Catering orders", "$", 0, 1, "Direct Cost of Sales"},
        {21, "Total direct cost of sales", "$", 5, 1, "Direct Cost of Sales"},
        {22, "Gross margin", "$", 0, 1, "Gross Margin"},
        {23, "Gross margin %", "%", 0, 3, "Gross Margin %"},
    };
    for (const Line& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.text(line.row, 2, QString::fromLatin1(line.unit));
        s.rules(line.row, line.rule, QString::fromLatin1(line.help), line.quarterly);
    }
    // The groups' rows carry the labels the plan's set-up gives them.
    for (int row : {5, 9, 12, 16, 19})
        s.entry(row, 1, QStringLiteral("=PS_SalesBreakdown1"));
    for (int row : {6, 10, 13, 17, 20})
        s.entry(row, 1, QStringLiteral("=PS_SalesBreakdown2"));
    for (int row : {5, 6, 9, 10, 16, 17})
        s.months(row, [&](int c) { return input(row, c); });
    s.months(7, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(5).arg(6); });
    s.months(12, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(5).arg(9); });
    s.months(13, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(6).arg(10); });
    s.months(14, [](int c) {
        return QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(col(c)).arg(12).arg(13).arg(kBookSales + 2);
    });
    s.months(19, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(5).arg(16); });
    s.months(20, [](int c) { return QStringLiteral("=%1%2*%1%3").arg(col(c)).arg(6).arg(17); });
    s.months(21, [](int c) {
        return QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(col(c)).arg(19).arg(20).arg(kBookCosts + 2);
    });
    s.months(22, [](int c) { return QStringLiteral("=%1%2-%1%3").arg(col(c)).arg(14).arg(21); });
    s.months(23, [](int c) { return QStringLiteral("=IF(%1%2=0,0,%1%3/%1%2)").arg(col(c)).arg(14).arg(22); });
    for (int row : {5, 6, 7, 12, 13, 14, 19, 20, 21, 22})
        s.yearSum(row);
    for (int row : {9, 10, 16, 17})
        s.entry(row, kYear1, QStringLiteral("=AVERAGE(C%1:N%1)").arg(row));
    s.entry(23, kYear1, QStringLiteral("=IF(O14=0,0,O22/O14)"));
    if (years) {
        // Later years grow the units by the plan's growth rate and keep the prices.
        for (int c : {kYear2, kYear3}) {
            const QString prev = col(c - 1);
            const QString me = col(c);
            for (int row : {5, 6})
                s.entry(row, c, QStringLiteral("=ROUND(%1%2*(1+PS_SalesGrowth),0)").arg(prev).arg(row));
            for (int row : {9, 10, 16, 17})
                s.entry(row, c, QStringLiteral("=%1%2").arg(prev).arg(row));
            s.entry(7, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(me).arg(5).arg(6));
            s.entry(12, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(5).arg(9));
            s.entry(13, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(6).arg(10));
            s.entry(14, c, QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(me).arg(12).arg(13).arg(kBookSales + 2));
            s.entry(19, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(5).arg(16));
            s.entry(20, c, QStringLiteral("=%1%2*%1%3").arg(me).arg(6).arg(17));
            s.entry(21, c, QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(me).arg(19).arg(20).arg(kBookCosts + 2));
            s.entry(22, c, QStringLiteral("=%1%2-%1%3").arg(me).arg(14).arg(21));
            s.entry(23, c, QStringLiteral("=IF(%1%2=0,0,%1%3/%1%2)").arg(me).arg(14).arg(22));
        }
    }
    s.format(5, kFirstMonth, 7, kYear3, QStringLiteral("#,##0"));
    s.format(9, kFirstMonth, 22, kYear3, kMoney);
    s.format(23, kFirstMonth, 23, kYear3, kPercent);
    s.width(2, 6);
}

void writeSales(Book& book)
{
    Sheet plan(book, QStringLiteral("Sales Forecast"));
    plan.heading(QStringLiteral("Sales Forecast"), QStringLiteral("=PS_CompanyName"));
    writeSalesLayout(
        plan,
        [](int row, int c) {
            const int month = c - kFirstMonth;
            switch (row) {
            case 5:
                return QString::number(900 + 40 * month);
            case 6:
                return QString::number(20 + 2 * month);
            case 9:
                return QStringLiteral("5");
            case 10:
                return QStringLiteral("220");
            case 16:
                return QStringLiteral("1.6");
            default:
                return QStringLiteral("72");
            }
        },
        true);
    for (int row : {5, 9, 16})
        plan.unlock(row, kFirstMonth, row + 1, kLastMonth);
    // Sales and costs by account from the bookkeeping; later years grow them as the units grow.
    for (const int total : {writeBookkeepingRows(plan,
                                                 kBookSales,
                                                 QStringLiteral("Sales from your bookkeeping"),
                                                 {QStringLiteral("Other sales")},
                                                 QStringLiteral("Total sales from your bookkeeping")),
                            writeBookkeepingRows(plan,
                                                 kBookCosts,
                                                 QStringLiteral("Cost of sales from your bookkeeping"),
                                                 {QStringLiteral("Other costs")},
                                                 QStringLiteral("Total cost of sales from your bookkeeping"))}) {
        for (int c : {kYear2, kYear3})
            plan.entry(total, c, QStringLiteral("=%1%2*(1+PS_SalesGrowth)").arg(col(c - 1)).arg(total));
        plan.format(total, kYear2, total, kYear3, kMoney);
    }
    name(book, QStringLiteral("table_sales"), plan.ref(QStringLiteral("$A$1:$Q$%1").arg(kBookCosts + 2)));
    name(book, QStringLiteral("sales_months"), plan.ref(QStringLiteral("$B$3:$N$3")));
    name(book, QStringLiteral("db_sales_units"), plan.ref(QStringLiteral("$A$5:$Q$6")));
    name(book, QStringLiteral("db_sales_prices"), plan.ref(QStringLiteral("$A$9:$Q$10")));
    name(book, QStringLiteral("db_sales_costs"), plan.ref(QStringLiteral("$A$16:$Q$17")));
    // Published plans leave out the per-unit cost assumptions; the cost of sales below them stays.
    name(book, QStringLiteral("pubhide_sales_unitcosts"), plan.ref(QStringLiteral("$A$15:$Q$17")));
    name(book, QStringLiteral("rowhide_sales_detail"), plan.ref(QStringLiteral("$A$19:$Q$20")));
    name(book,
         QStringLiteral("db_sales_values_sales"),
         plan.ref(QStringLiteral("$A$%1:$O$%2").arg(kBookSales).arg(kBookSales + 1)));
    name(book,
         QStringLiteral("db_sales_values_costs"),
         plan.ref(QStringLiteral("$A$%1:$O$%2").arg(kBookCosts).arg(kBookCosts + 1)));
    // The chart block below the table: months and total sales.
    constexpr int kChart = kBookCosts + 5;
    plan.text(kChart, 2, QString());
    monthChartBlock(book, plan, kChart, QStringLiteral("Sales"), 14, QStringLiteral("chart_sales_monthly"));
    // The market chart's block: potential customers by segment (a pie range has no header row).
    const struct
    {
        const char* segment;
        int customers;
    } segments[] = {{"Households", 2400}, {"Offices", 850}, {"Cafes and restaurants", 120}, {"Events", 300}};
    for (int i = 0; i < 4; ++i) {
        plan.text(kChart + 4 + i, 2, QString::fromLatin1(segments[i].segment));
        plan.number(kChart + 4 + i, 3, segments[i].customers);
    }
    name(book, QStringLiteral("chart_market"), plan.ref(QStringLiteral("$B$%1:$C$%2").arg(kChart + 4).arg(kChart + 7)));

    Sheet actual(book, QStringLiteral("Sales Actual"));
    actual.heading(QStringLiteral("Sales Actual"), QStringLiteral("=PS_CompanyName"));
    writeSalesLayout(
        actual,
        [](int row, int c) {
            const int month = c - kFirstMonth;
            if (row == 9 || row == 10 || row == 16 || row == 17)
                return QStringLiteral("='Sales Forecast'!%1%2").arg(col(c)).arg(row);
            if (month >= 3)
                return QStringLiteral("0");
            return QString::number(row == 5 ? 870 + 55 * month : 18 + 3 * month);
        },
        false);
    actual.unlock(5, kFirstMonth, 6, kLastMonth);
    // The actual months of the same accounts: each row's label is the forecast's.
    writeBookkeepingRows(actual,
                         kBookSales,
                         QStringLiteral("Sales from your bookkeeping"),
                         {QString()},
                         QStringLiteral("Total sales from your bookkeeping"),
                         PlannedRows{QStringLiteral("'Sales Forecast'!"), kBookSales});
    writeBookkeepingRows(actual,
                         kBookCosts,
                         QStringLiteral("Cost of sales from your bookkeeping"),
                         {QString()},
                         QStringLiteral("Total cost of sales from your bookkeeping"),
                         PlannedRows{QStringLiteral("'Sales Forecast'!"), kBookCosts});
    // An import writes the months from the block's second cell on: the block starts at column B.
    name(book,
         QStringLiteral("db_sales_values_sales_actual"),
         actual.ref(QStringLiteral("$B$%1:$N$%2").arg(kBookSales).arg(kBookSales + 1)));
    name(book,
         QStringLiteral("db_sales_values_costs_actual"),
         actual.ref(QStringLiteral("$B$%1:$N$%2").arg(kBookCosts).arg(kBookCosts + 1)));
    name(book, QStringLiteral("table_sales_actual"), actual.ref(QStringLiteral("$A$1:$O$%1").arg(kBookCosts + 2)));
    name(book, QStringLiteral("sales_actual_labels"), actual.ref(QStringLiteral("$B$3:$B$23")));
    name(book, QStringLiteral("db_sales_actual_units"), actual.ref(QStringLiteral("$A$5:$O$6")));

    Sheet variance(book, QStringLiteral("Sales Variance"));
    variance.heading(QStringLiteral("Sales Variance"), QStringLiteral("=PS_CompanyName"));
    variance.monthHeader(3, false);
    for (int row = 4; row <= 23; ++row) {
        variance.entry(row, 1, QStringLiteral("='Sales Forecast'!A%1").arg(row));
        variance.rules(row, 0, QString());
        const bool heading = row == 4 || row == 8 || row == 11 || row == 15 || row == 18;
        if (heading)
            continue;
        for (int c = kFirstMonth; c <= kYear1; ++c)
            variance.entry(row, c, QStringLiteral("='Sales Actual'!%1%2-'Sales Forecast'!%1%2").arg(col(c)).arg(row));
    }
    variance.format(5, kFirstMonth, 22, kYear1, QStringLiteral("#,##0;[Red](#,##0)"));
    variance.format(23, kFirstMonth, 23, kYear1, kPercent);
    name(book, QStringLiteral("table_sales_variance"), variance.ref(QStringLiteral("$A$1:$O$23")));
    name(book, QStringLiteral("sales_variance_labels"), variance.ref(QStringLiteral("$B$3:$B$23")));
}

void writePersonnel(Book& book)
{
    Sheet s(book, QStringLiteral("Personnel"));
    s.heading(QStringLiteral("Personnel Plan"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, false);
    const struct
    {
        int row;
        const char* label;
        double pay;
        int rule;
    } staff[] = {{5, "Owner", 2500, 2}, {6, "Baker", 2100, 3}, {7, "Shop assistant (part-time)", 900, 4}};
    s.text(4, 1, QStringLiteral("Monthly pay"));
    s.rules(4, 1, QStringLiteral("Payroll"), 4);
    s.text(9, 1, QStringLiteral("Headcount"));
    s.rules(9, 1, QStringLiteral("Headcount"), 4);
    for (const auto& person : staff) {
        s.text(person.row, 1, QString::fromLatin1(person.label));
        s.months(person.row, [&](int c) { return QString::number(person.pay + (c >= 9 ? 100 : 0)); });
        s.yearSum(person.row);
        s.rules(person.row, person.rule, QStringLiteral("Payroll"), 1);
        s.text(person.row + 5, 1, QString::fromLatin1(person.label));
        s.months(person.row + 5,
                 [&](int c) { return person.row == 7 && c < 6 ? QStringLiteral("0") : QStringLiteral("1"); });
        s.entry(person.row + 5, kYear1, QStringLiteral("=AVERAGE(C%1:N%1)").arg(person.row + 5));
        s.rules(person.row + 5, person.rule, QStringLiteral("Headcount"), 2);
    }
    s.text(8, 1, QStringLiteral("Total payroll"));
    // The pay that an import from the bookkeeping brings in (row 19) counts in the plan's payroll.
    s.months(8, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)+%1%4").arg(col(c)).arg(5).arg(7).arg(19); });
    s.yearSum(8);
    s.rules(8, 5, QStringLiteral("Payroll"), 1);
    s.text(13, 1, QStringLiteral("Total headcount"));
    s.months(13, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(10).arg(12); });
    s.entry(13, kYear1, QStringLiteral("=AVERAGE(C13:N13)"));
    s.rules(13, 5, QStringLiteral("Headcount"), 2);
    s.text(14, 1, QStringLiteral("Payroll burden"));
    s.months(14, [](int c) { return QStringLiteral("=%1%2*PS_PayrollBurden").arg(col(c)).arg(8); });
    s.yearSum(14);
    s.rules(14, 0, QStringLiteral("Payroll Taxes"), 1);
    s.text(15, 1, QStringLiteral("Total personnel cost"));
    s.months(15, [](int c) { return QStringLiteral("=%1%2+%1%3").arg(col(c)).arg(8).arg(14); });
    s.yearSum(15);
    s.rules(15, 5, QStringLiteral("Payroll"), 1);
    // Pay from the bookkeeping: a row per employee (or the payroll accounts' sum in "Other"), which an import
    // adds between "Other" and the blank row above the total, so the total takes them in.
    s.text(16, 1, QStringLiteral("Pay from your bookkeeping"));
    s.rules(16, 1, QStringLiteral("Payroll"), 4);
    s.text(17, 1, QStringLiteral("Other"));
    s.months(17, [](int) { return QStringLiteral("0"); });
    s.yearSum(17);
    s.rules(17, 2, QStringLiteral("Payroll"), 1);
    s.rules(18, 0, QString(), 1);
    s.text(19, 1, QStringLiteral("Total pay from your bookkeeping"));
    s.months(19, [](int c) { return QStringLiteral("=SUM(%1%2:%1%3)").arg(col(c)).arg(17).arg(18); });
    s.yearSum(19);
    s.rules(19, 5, QStringLiteral("Payroll"), 1);
    s.format(17, kFirstMonth, 19, kYear1, kMoney);
    s.unlock(17, kFirstMonth, 17, kLastMonth);
    s.format(5, kFirstMonth, 8, kYear1, kMoney);
    s.format(10, kFirstMonth, 13, kYear1, QStringLiteral("0.0"));
    s.format(14, kFirstMonth, 15, kYear1, kMoney);
    s.unlock(5, kFirstMonth, 7, kLastMonth);
    s.unlock(10, kFirstMonth, 12, kLastMonth);
    // A row inserted into either data range is repeated in the other one.
    s.text(5, kGroupCol, QStringLiteral("insertgroup_personnel"));
    s.text(10, kGroupCol, QStringLiteral("insertgroup_personnel"));
    name(book, QStringLiteral("table_personnel"), s.ref(QStringLiteral("$A$1:$O$19")));
    name(book, QStringLiteral("db_personnel_pay"), s.ref(QStringLiteral("$A$5:$O$7")));
    name(book, QStringLiteral("db_personnel_count"), s.ref(QStringLiteral("$A$10:$O$12")));
    name(book, QStringLiteral("db_personnel_medium"), s.ref(QStringLiteral("$A$17:$O$18")));
}

/**
 * Expenses by account from the bookkeeping, which the profit and loss takes in as one row: planned months with the
 * accounts' depreciation in a row of its own, then the actual months of the same rows.
 */
void writeBookkeepingExpenses(Book& book)
{
    Sheet s(book, QStringLiteral("Bookkeeping Expenses"));
    s.heading(QStringLiteral("Expenses from Your Bookkeeping"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, false);
    const QStringList labels = {QStringLiteral("Other"), QStringLiteral("Depreciation")};
    const int total = writeBookkeepingRows(s,
                                           kBookExpenses,
                                           QStringLiteral("Expenses from your bookkeeping"),
                                           labels,
                                           QStringLiteral("Total expenses from your bookkeeping"));
    const int actualTotal = writeBookkeepingRows(s,
                                                 kBookActual,
                                                 QStringLiteral("Actual expenses from your bookkeeping"),
                                                 {QString(), QString()},
                                                 QStringLiteral("Total actual expenses from your bookkeeping"),
                                                 PlannedRows{QString(), kBookExpenses});
    s.rules(total + 1, 0, QString());
    name(book, QStringLiteral("table_bookkeeping_expenses"), s.ref(QStringLiteral("$A$1:$O$%1").arg(actualTotal)));
    name(book,
         QStringLiteral("db_income_range_cat3"),
         s.ref(QStringLiteral("$A$%1:$O$%2").arg(kBookExpenses).arg(kBookExpenses + 2)));
    // An import writes the actual months from the block's second cell on: the block starts at column B.
    name(book,
         QStringLiteral("db_income_range_cat3_actual"),
         s.ref(QStringLiteral("$B$%1:$N$%2").arg(kBookActual).arg(kBookActual + 2)));
}

void writeProfit(Book& book)
{
    Sheet s(book, QStringLiteral("Profit and Loss"));
    s.heading(QStringLiteral("Projected Profit and Loss"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, false);
    const struct
    {
        int row;
        const char* label;
        const char* formula; // %1 stands for the column
        int rule;
        const char* help;
    } lines[] = {
        {4, "Sales", "='Sales Forecast'!%114", 0, "Sales"},
        {5, "Direct cost of sales", "='Sales Forecast'!%121", 0, "Direct Cost of Sales"},
        {6, "Gross margin", "=%14-%15", 0, "Gross Margin"},
        {7, "Gross margin %", "=IF(%14=0,0,%16/%14)", 0, "Gross Margin %"},
        {8, "Operating expenses", "", 1, "Total Operating Expenses"},
        {9, "Payroll", "=Personnel!%18", 0, "Payroll"},
        {10, "Payroll burden", "=Personnel!%114", 0, "Payroll Taxes"},
        {11, "Rent", "1200", 2, "Rent"},
        {12, "Marketing", "400", 3, "Marketing"},
        {13, "Utilities", "150", 4, "Utilities"},
        {14, "Depreciation", "='Start-up'!$B$14/36", 0, "Depreciation"},
        {kProfitBook, "Expenses from your bookkeeping", "='Bookkeeping Expenses'!%18", 0, "From Your Bookkeeping"},
        {16, "Total operating expenses", "=SUM(%19:%115)", 5, "Total Operating Expenses"},
        {17, "Profit before interest and taxes", "=%16-%116", 0, "Operating Profit"},
        {18, "Interest income", "='Cash Flow'!%114", 0, "Interest Income"},
        {19, "Taxes incurred", "=MAX(0,(%117+%118)*PS_TaxRate)", 0, "Taxes Incurred"},
        {20, "Net profit", "=%117+%118-%119", 5, "Net Profit"},
        {21, "Net profit / sales", "=IF(%14=0,0,%120/%14)", 0, "Net Profit %"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.rules(line.row, line.rule, QString::fromLatin1(line.help), line.rule == 1 ? 4 : 1);
        if (!*line.formula)
            continue;
        const QString formula = QString::fromLatin1(line.formula);
        s.months(line.row, [&](int c) { return QString(formula).replace(QStringLiteral("%1"), col(c)); });
        if (line.row == 7 || line.row == 21)
            s.entry(line.row, kYear1, QString(formula).replace(QStringLiteral("%1"), col(kYear1)));
        else
            s.yearSum(line.row);
    }
    s.format(4, kFirstMonth, 20, kYear1, kMoney);
    s.format(7, kFirstMonth, 7, kYear1, kPercent);
    s.format(21, kFirstMonth, 21, kYear1, kPercent);
    // The payroll rows may be typed over; a formula reset brings their formulas back.
    s.unlock(9, kFirstMonth, 13, kLastMonth);
    name(book, QStringLiteral("table_profit"), s.ref(QStringLiteral("$A$1:$O$21")));
    name(book, QStringLiteral("db_profit_expenses"), s.ref(QStringLiteral("$A$11:$O$13")));
    name(book, QStringLiteral("profit_payroll"), s.ref(QStringLiteral("$C$9:$N$10")));
    name(book,
         QStringLiteral("rowhide_pl_percent"),
         s.ref(QStringLiteral("$A$7:$O$7")) + u',' + s.ref(QStringLiteral("$A$21:$O$21")));
    name(book, QStringLiteral("colhide_pl_year"), s.ref(QStringLiteral("$O$1:$O$21")));
    monthChartBlock(book, s, 24, QStringLiteral("Net profit"), 20, QStringLiteral("chart_profit_monthly"));
    // The highlights chart's block: the first year's sales, gross margin and net profit.
    s.text(28, 3, QStringLiteral("Year 1"));
    s.text(29, 2, QStringLiteral("Sales"));
    s.entry(29, 3, QStringLiteral("=O4"));
    s.text(30, 2, QStringLiteral("Gross margin"));
    s.entry(30, 3, QStringLiteral("=O4-O5"));
    s.text(31, 2, QStringLiteral("Net profit"));
    s.entry(31, 3, QStringLiteral("=O20"));
    s.format(29, 3, 31, 3, kMoney);
    name(book, QStringLiteral("chart_highlights"), s.ref(QStringLiteral("$B$28:$C$31")));
}

void writeCash(Book& book)
{
    Sheet s(book, QStringLiteral("Cash Flow"));
    s.heading(QStringLiteral("Projected Cash Flow"), QStringLiteral("=PS_CompanyName"));
    s.monthHeader(3, false);
    s.text(3, 2, QStringLiteral("Opening"));
    const struct
    {
        int row;
        const char* label;
        const char* formula;
        int rule;
        const char* help;
    } lines[] = {
        {4, "Cash received", "", 1, "Cash Received"},
        {5, "Cash sales", "='Profit and Loss'!%14", 0, "Cash Received"},
        {6, "Expenditures", "", 1, "Expenditures"},
        {7, "Direct cost of sales", "='Profit and Loss'!%15", 0, "Expenditures"},
        {8, "Payroll and burden", "='Profit and Loss'!%19+'Profit and Loss'!%110", 0, "Expenditures"},
        // The bookkeeping's expenses but their depreciation, which is no payment.
        {9,
         "Operating expenses",
         "=SUM('Profit and Loss'!%111:%113)+'Bookkeeping Expenses'!%18-'Bookkeeping Expenses'!%16",
         0,
         "Expenditures"},
        {10, "Taxes paid", "='Profit and Loss'!%119", 0, "Expenditures"},
        {11, "Loan repayment", "250", 2, "Principal Repayment"},
        {12, "Total expenditures", "=SUM(%17:%111)", 5, "Expenditures"},
        {13, "Net cash flow", "=%15-%112", 0, "Net Cash Flow"},
        // Interest is earned on the month's closing balance, which includes the interest: settled by iteration.
        {14, "Interest on cash balance", "=MAX(0,%115)*PS_InterestRate/12", 0, "Interest Income"},
        {15, "Cash balance", "", 5, "Cash Balance"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.rules(line.row, line.rule, QString::fromLatin1(line.help), line.row == 15 ? 3 : 1);
        if (!*line.formula)
            continue;
        const QString formula = QString::fromLatin1(line.formula);
        s.months(line.row, [&](int c) { return QString(formula).replace(QStringLiteral("%1"), col(c)); });
    }
    // Each month's balance starts from the month before; the first from the opening balance in column B.
    s.months(15, [](int c) {
        return QStringLiteral("=%1%2+%3%4+%3%5").arg(col(c - 1)).arg(15).arg(col(c)).arg(13).arg(14);
    });
    s.entry(15, 2, QStringLiteral("='Start-up'!B12"));
    for (int row : {5, 7, 8, 9, 10, 11, 12, 13, 14})
        s.yearSum(row);
    s.entry(15, kYear1, QStringLiteral("=N15"));
    s.format(5, 2, 15, kYear1, kMoney);
    s.unlock(11, kFirstMonth, 11, kLastMonth);
    name(book, QStringLiteral("table_cash"), s.ref(QStringLiteral("$A$1:$O$15")));
    name(book, QStringLiteral("db_cash_repayment"), s.ref(QStringLiteral("$A$11:$O$11")));
    monthChartBlock(book, s, 18, QStringLiteral("Cash balance"), 15, QStringLiteral("chart_cash_monthly"));
}

void writeBalance(Book& book)
{
    Sheet s(book, QStringLiteral("Balance Sheet"));
    s.heading(QStringLiteral("Projected Balance Sheet"), QStringLiteral("=PS_CompanyName"));
    s.text(3, 2, QStringLiteral("Start"));
    s.text(3, 3, QStringLiteral("End of year 1"));
    s.bold(3, 1, 3, 3);
    const struct
    {
        int row;
        const char* label;
        const char* start;
        const char* end;
        const char* help;
    } lines[] = {
        {4, "Assets", "", "", "Total Assets"},
        {5, "Cash", "='Start-up'!B12", "='Cash Flow'!N15", "Cash Balance"},
        {6, "Inventory", "='Start-up'!B13", "=B6", "Inventory"},
        {7,
         "Equipment, net of depreciation",
         "='Start-up'!B14",
         "=B7-'Profit and Loss'!O14-'Bookkeeping Expenses'!O6",
         "Equipment"},
        {8, "Total assets", "=SUM(B5:B7)", "=SUM(C5:C7)", "Total Assets"},
        {9, "Liabilities and capital", "", "", "Liabilities and Capital"},
        {10, "Loan", "='Start-up'!B20", "=B10-'Cash Flow'!O11", "Loan Balance"},
        {11, "Owner investment", "='Start-up'!B19", "=B11", "Owners Investment"},
        {12, "Retained earnings", "=-'Start-up'!B10", "=B12+'Profit and Loss'!O20", "Retained Earnings"},
        {13, "Total liabilities and capital", "=SUM(B10:B12)", "=SUM(C10:C12)", "Liabilities and Capital"},
        {14, "Difference (always zero)", "=ROUND(B8-B13,2)", "=ROUND(C8-C13,2)", "Balance Check"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        if (*line.start) {
            s.entry(line.row, 2, QString::fromLatin1(line.start));
            s.entry(line.row, 3, QString::fromLatin1(line.end));
        }
        s.rules(line.row, 0, QString::fromLatin1(line.help));
    }
    s.format(5, 2, 14, 3, kMoney);
    name(book, QStringLiteral("table_balance"), s.ref(QStringLiteral("$A$1:$C$14")));
}

/**
 * The cash pilot: working capital tried out month by month, on a sheet for each of the first two years. Each
 * sheet's table shows the pilot's balances; its input rows hold collection days, payment days and months of
 * inventory on hand (the plan's own assumptions in column P); the plan's balances are copied to the "opened" rows
 * when the pilot opens, and the pilot's cash is the plan's cash less what changed receivables and inventory tie
 * up, plus what changed payables free.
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
    auto at = [&](int c, int row) { return QStringLiteral("%1!%2%3").arg(quoted(first), col(c)).arg(row); };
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
        auto sales = [year](int c) {
            return year == 1 ? QStringLiteral("'Profit and Loss'!%1%2").arg(col(c)).arg(4)
                             : QStringLiteral("'Sales Forecast'!$P$14/12");
        };
        auto cost = [year](int c) {
            return year == 1 ? QStringLiteral("'Profit and Loss'!%1%2").arg(col(c)).arg(5)
                             : QStringLiteral("'Sales Forecast'!$P$21/12");
        };
        // The table: a header row of months, then the pilot's four balances.
        s.text(1, 1, QStringLiteral("Cash pilot, year %1").arg(year));
        s.months(1, [&](int c) {
            return QStringLiteral("=DATE(PS_StartingYear,PS_StartingMonth+%1,1)").arg(c - kFirstMonth + 12 * offset);
        });
        s.format(1, kFirstMonth, 1, kLastMonth, QStringLiteral("mmm yy"));
        s.bold(1, 1, 1, kLastMonth);
        s.text(2, 1, QString::fromLatin1(captions[3]));
        s.text(3, 1, QString::fromLatin1(captions[0]));
        s.text(4, 1, QString::fromLatin1(captions[1]));
        s.text(5, 1, QString::fromLatin1(captions[2]));
        // Only the share of sales made on credit waits to be collected (in whole per cent, as plan setup asks).
        constexpr int creditShare = 10;
        const QString share = QStringLiteral("%1!$P$%2").arg(quoted(first)).arg(creditShare);
        s.months(3, [&](int c) {
            return QStringLiteral("=%1*%2%3/30*%4/100").arg(sales(c), col(c)).arg(collection).arg(share);
        });
        s.months(4, [&](int c) { return QStringLiteral("=%1*%2%3").arg(cost(c), col(c)).arg(inventory); });
        s.months(5, [&](int c) { return QStringLiteral("=%1*%2%3/30").arg(cost(c), col(c)).arg(payment); });
        s.months(2, [&](int c) {
            const QString m = col(c);
            return QStringLiteral("=%1+(%2-%3%4)+(%5-%3%6)+(%3%7-%8)")
                .arg(at(c, kTargets + 6 + offset), at(c, kTargets + offset), m)
                .arg(3)
                .arg(at(c, kTargets + 2 + offset))
                .arg(4)
                .arg(5)
                .arg(at(c, kTargets + 4 + offset));
        });
        s.format(2, kFirstMonth, 5, kLastMonth, kMoney);
        name(book,
             year == 1 ? QStringLiteral("tool_cash_pilot") : QStringLiteral("tool_cash_pilot2"),
             s.ref(QStringLiteral("$A$1:$N$5")));
        // Inputs: the plan's assumption in column P, each month following it until the pilot writes the row.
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
            s.number(input.row, kPlanColumn, input.value);
            s.months(input.row, [&](int) { return QStringLiteral("=$P%1").arg(input.row); });
            // Days are whole numbers; months of inventory may be a fraction.
            s.format(input.row,
                     kFirstMonth,
                     input.row,
                     kPlanColumn,
                     input.row == inventory ? QStringLiteral("0.0") : QStringLiteral("0"));
            const QString stem = u"CP_" + QString::fromLatin1(input.name);
            name(book, stem + QString::number(year), s.ref(QStringLiteral("$C$%1:$N$%1").arg(input.row)));
            name(book, stem + QStringLiteral("_Variable%1").arg(year), s.ref(QStringLiteral("$P$%1").arg(input.row)));
        }
        if (year == 1) {
            s.text(creditShare, 1, QStringLiteral("Per cent of sales on credit"));
            s.number(creditShare, kPlanColumn, 100);
            s.format(creditShare, kPlanColumn, creditShare, kPlanColumn, QStringLiteral("0"));
            name(book, QStringLiteral("CP_CreditShare_Variable1"), s.ref(QStringLiteral("$P$%1").arg(creditShare)));
        }
        // The plan's balances, from its own assumptions, and the copies the pilot compares with.
        const QString assumption = quoted(s.name()) + QStringLiteral("!$P$%1");
        const int source = kSources + offset;
        shared.months(source, [&](int c) {
            return QStringLiteral("=%1*%2/30*%3/100").arg(sales(c), assumption.arg(collection), share);
        });
        shared.months(source + 2,
                      [&](int c) { return QStringLiteral("=%1*%2").arg(cost(c), assumption.arg(inventory)); });
        shared.months(source + 4,
                      [&](int c) { return QStringLiteral("=%1*%2/30").arg(cost(c), assumption.arg(payment)); });
        shared.months(source + 6, [&](int c) {
            return year == 1
                       ? QStringLiteral("='Cash Flow'!%1%2").arg(col(c)).arg(15)
                       : QStringLiteral("='Cash Flow'!$N$15+%1*'Profit and Loss'!$O$20/12").arg(c - kFirstMonth + 1);
        });
        for (int i = 0; i < 4; ++i) {
            const QString label = QStringLiteral("%1, year %2").arg(QString::fromLatin1(captions[i])).arg(year);
            shared.text(source + 2 * i, 1, label);
            shared.text(kTargets + offset + 2 * i, 1, label);
            shared.months(kTargets + offset + 2 * i,
                          [&](int c) { return QStringLiteral("=%1%2").arg(col(c)).arg(source + 2 * i); });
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

void writeBreakEven(Book& book, Sheet& resets)
{
    Sheet s(book, QStringLiteral("Break-even"));
    s.heading(QStringLiteral("Break-even Analysis"), QStringLiteral("=PS_CompanyName"));
    const struct
    {
        int row;
        const char* label;
        const char* entry;
        const char* help;
    } lines[] = {
        {4, "Average unit price", "='Sales Forecast'!O14/'Sales Forecast'!O7", "Average Unit Price"},
        {5, "Average unit variable cost", "='Sales Forecast'!O21/'Sales Forecast'!O7", "Average Unit Variable Cost"},
        {6, "Average monthly fixed costs", "='Profit and Loss'!O16/12", "Average Monthly Fixed Costs"},
        {7, "Break-even units per month", "=IF(B4-B5<=0,0,B6/(B4-B5))", "Break-even Units"},
        {8, "Break-even sales per month", "=B7*B4", "Break-even Sales"},
    };
    for (const auto& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.entry(line.row, 2, QString::fromLatin1(line.entry));
        s.rules(line.row, 0, QString::fromLatin1(line.help));
        if (line.row <= 6)
            resets.entry(line.row, 2, QString::fromLatin1(line.entry));
    }
    s.format(4, 2, 6, 2, QStringLiteral("$#,##0.00"));
    s.format(7, 2, 7, 2, QStringLiteral("#,##0"));
    s.format(8, 2, 8, 2, kMoney);
    s.unlock(4, 2, 6, 2);
    s.text(11, 1, QStringLiteral("Monthly sales"));
    s.text(11, 2, QStringLiteral("Profit"));
    for (int i = 0; i < 5; ++i) {
        s.entry(12 + i, 1, QStringLiteral("=ROUND($B$8*%1,0)").arg(i * 0.5));
        s.entry(12 + i, 2, QStringLiteral("=A%1*(1-$B$5/$B$4)-$B$6").arg(12 + i));
    }
    s.format(12, 1, 16, 2, kMoney);
    name(book, QStringLiteral("table_breakeven"), s.ref(QStringLiteral("$A$1:$B$16")));
    name(book, QStringLiteral("db_breakeven_inputs"), s.ref(QStringLiteral("$B$4:$B$6")));
    name(book, QStringLiteral("fr_breakeven_inputs"), resets.ref(QStringLiteral("$B$4:$B$6")));
    name(book, QStringLiteral("chart_breakeven_values"), s.ref(QStringLiteral("$A$11:$B$16")));
}

void writeMilestones(Book& book)
{
    Sheet s(book, QStringLiteral("Milestones"));
    s.heading(QStringLiteral("Milestones"), QStringLiteral("=PS_CompanyName"));
    const QStringList headers = {QStringLiteral("Milestone"),
                                 QStringLiteral("Start date"),
                                 QStringLiteral("End date"),
                                 QStringLiteral("Budget"),
                                 QStringLiteral("Manager"),
                                 QStringLiteral("Department")};
    for (int c = 0; c < headers.size(); ++c)
        s.text(3, c + 1, headers.at(c));
    s.bold(3, 1, 3, 6);
    const struct
    {
        const char* name;
        int startDay;
        int days;
        int budget;
        const char* manager;
        const char* department;
    } rows[] = {
        {"Business plan finished", 1, 20, 300, "Owner", "Management"},
        {"Shop fitted out", 15, 45, 7200, "Owner", "Operations"},
        {"Opening week promotion", 60, 10, 900, "Shop assistant", "Marketing"},
        {"Catering menu launched", 90, 30, 400, "Baker", "Sales"},
        {"Website orders open", 120, 45, 1200, "Owner", "Marketing"},
    };
    int row = 4;
    for (const auto& r : rows) {
        s.text(row, 1, QString::fromLatin1(r.name));
        s.entry(row, 2, QStringLiteral("=DATE(PS_StartingYear,PS_StartingMonth,%1)").arg(r.startDay));
        s.entry(row, 3, QStringLiteral("=B%1+%2").arg(row).arg(r.days));
        s.number(row, 4, r.budget);
        s.text(row, 5, QString::fromLatin1(r.manager));
        s.text(row, 6, QString::fromLatin1(r.department));
        s.rules(row, row == 4 ? 2 : row == 8 ? 4 : 3, QStringLiteral("Milestones"));
        ++row;
    }
    s.format(4, 2, 8, 3, kDate);
    s.format(4, 4, 8, 4, kMoney);
    s.unlock(4, 1, 8, 6);
    name(book, QStringLiteral("table_milestones"), s.ref(QStringLiteral("$A$1:$F$8")));
    name(book, QStringLiteral("db_milestones"), s.ref(QStringLiteral("$A$4:$F$8")));
    name(book, QStringLiteral("chart_milestones"), s.ref(QStringLiteral("$A$3:$C$8")));
}

/**
 * Past Performance: three years before the plan's first year, the profit and loss figures and the balance sheet
 * at each year's end. An import from the bookkeeping fills the six data ranges; the totals follow.
 */
void writePastPerformance(Book& book)
{
    Sheet s(book, QStringLiteral("Past Performance"));
    s.heading(QStringLiteral("Past Performance"), QStringLiteral("=PS_CompanyName"));
    for (int c = 2; c <= 4; ++c)
        s.entry(3, c, QStringLiteral("=PS_StartingYear-%1").arg(5 - c));
    s.format(3, 2, 3, 4, QStringLiteral("0"));
    s.bold(3, 1, 3, 4);
    struct Line
    {
        int row;
        const char* label;
        std::array<const char*, 3> values; // a formula's "%1" stands for the column
        bool bold = false;
    };
    const Line lines[] = {
        {4, "Profit and loss", {"", "", ""}, true},
        {5, "Sales", {"142000", "158500", "171200"}},
        {6, "Gross margin", {"79500", "90300", "98600"}},
        {7, "Gross margin %", {"=IF(%15=0,0,%16/%15)", "", ""}},
        {8, "Operating expenses", {"71200", "78400", "84100"}},
        {10, "Balance sheet", {"", "", ""}, true},
        {11, "Current assets", {"", "", ""}, true},
        {12, "Cash", {"8200", "11400", "14900"}},
        {13, "Accounts receivable", {"1200", "1500", "1700"}},
        {14, "Inventory", {"2600", "2900", "3100"}},
        {15, "Other current assets", {"400", "500", "500"}},
        {16, "Total current assets", {"=SUM(%112:%115)", "", ""}},
        {17, "Long-term assets", {"", "", ""}, true},
        {18, "Long-term assets", {"24000", "26500", "31000"}},
        {19, "Accumulated depreciation", {"6000", "9500", "13400"}},
        {20, "Total long-term assets", {"=%118-%119", "", ""}},
        {21, "Total assets", {"=%116+%120", "", ""}, true},
        {22, "Liabilities", {"", "", ""}, true},
        {23, "Accounts payable", {"3100", "3400", "3600"}},
        {24, "Credit cards", {"600", "750", "800"}},
        {25, "Other current liabilities", {"1800", "2000", "2200"}},
        {26, "Total current liabilities", {"=SUM(%123:%125)", "", ""}},
        {27, "Long-term liabilities", {"15000", "12500", "10000"}},
        {28, "Total liabilities", {"=%126+%127", "", ""}, true},
        {29, "Capital", {"", "", ""}, true},
        {30, "Paid-in capital", {"10000", "10000", "10000"}},
        {31, "Retained earnings", {"-100", "4650", "11200"}},
        {32, "Total capital", {"=%130+%131", "", ""}},
        {33, "Total liabilities and capital", {"=%128+%132", "", ""}, true},
        {34, "Net worth", {"=%121-%128", "", ""}},
    };
    for (const Line& line : lines) {
        s.text(line.row, 1, QString::fromLatin1(line.label));
        s.rules(line.row, 0, QString());
        if (line.bold)
            s.bold(line.row, 1, line.row, 1);
        const QString first = QString::fromLatin1(line.values[0]);
        for (int c = 2; c <= 4; ++c) {
            if (first.startsWith(u'=')) {
                s.entry(line.row, c, QString(first).replace(QStringLiteral("%1"), col(c)));
            } else if (!first.isEmpty()) {
                s.entry(line.row, c, QString::fromLatin1(line.values[size_t(c - 2)]));
                s.unlock(line.row, c, line.row, c);
            }
        }
    }
    s.format(5, 2, 34, 4, kMoney);
    s.format(7, 2, 7, 4, kPercent);
    s.width(2, 12);
    s.width(3, 12);
    s.width(4, 12);
    name(book, QStringLiteral("table_pastperformance"), s.ref(QStringLiteral("$A$1:$D$34")));
    name(book, QStringLiteral("db_pastperformance_sales"), s.ref(QStringLiteral("$A$5:$D$8")));
    name(book, QStringLiteral("db_pastperformance_shorttermassets"), s.ref(QStringLiteral("$A$12:$D$15")));
    name(book, QStringLiteral("db_pastperformance_longtermassets"), s.ref(QStringLiteral("$A$18:$D$19")));
    name(book, QStringLiteral("db_pastperformance_liabilities"), s.ref(QStringLiteral("$A$23:$D$25")));
    name(book, QStringLiteral("db_pastperformance_longtermliabilities"), s.ref(QStringLiteral("$A$27:$D$27")));
    name(book, QStringLiteral("db_pastperformance_capital"), s.ref(QStringLiteral("$A$30:$D$31")));
}

void writeFormulaResets(Book& book, Sheet& resets)
{
    // The formulas a reset puts back stand at the same addresses as the cells they restore.
    for (int row : {9, 10}) {
        const QString source = row == 9 ? QStringLiteral("=Personnel!%18") : QStringLiteral("=Personnel!%114");
        for (int c = kFirstMonth; c <= kLastMonth; ++c)
            resets.entry(row, c, QString(source).replace(QStringLiteral("%1"), col(c)));
    }
    name(book, QStringLiteral("fr_profit_payroll"), resets.ref(QStringLiteral("$C$9:$N$10")));
}

// ------------------------------------------------------------------------------------- the definitions

struct TableRow
{
    QString title, sheet, id, ranges, dba;
    QString views = QStringLiteral("False");
    int fixedRows = 3;
    QString fixedCols = QStringLiteral("True");
    QString insertRows = QStringLiteral("False");
    QString dupInsert = QStringLiteral("(None)");
    QString sortRows = QStringLiteral("False");
    QString printCols = QStringLiteral("A:F");
    QString appCols, helpId, hide, resets, linked, builderDef, publishHide, appYearCols;
    QString rulesCol = QStringLiteral("T"), quartersCol = QStringLiteral("AL"), helpCol = QStringLiteral("Z");
    QString rowIdCol = QStringLiteral("(None)");
    QString hide27;
};

void writeTableDefinitions(Book& book, Sheet& dataRanges)
{
    Sheet s(book, QStringLiteral("Table Definitions"));
    const QStringList captions = {QStringLiteral("Title"),
                                  QStringLiteral("Worksheet"),
                                  QStringLiteral("ID"),
                                  QStringLiteral("Range names"),
                                  QStringLiteral("Data range list"),
                                  QStringLiteral("Views"),
                                  QStringLiteral("Fixed rows"),
                                  QStringLiteral("Fixed columns"),
                                  QStringLiteral("Insert rows"),
                                  QStringLiteral("Duplicate insert column"),
                                  QStringLiteral("Sort rows"),
                                  QStringLiteral("Print columns"),
                                  QStringLiteral("Appendix columns"),
                                  QStringLiteral("Help id"),
                                  QStringLiteral("Hide ranges"),
                                  QStringLiteral("Formula resets"),
                                  QStringLiteral("Linked tables"),
                                  QStringLiteral("Builder"),
                                  QStringLiteral("Last saved"),
                                  QStringLiteral("Publish hide ranges"),
                                  QStringLiteral("Appendix year columns"),
                                  QStringLiteral("Insert rules column"),
                                  QStringLiteral("Quarterly rules column"),
                                  QStringLiteral("Row help column"),
                                  QStringLiteral("Row id column"),
                                  QString(),
                                  QStringLiteral("More hide ranges"),
                                  QStringLiteral("More hide ranges"),
                                  QStringLiteral("More hide ranges")};
    for (int c = 0; c < captions.size(); ++c)
        s.text(1, c + 1, captions.at(c));
    s.bold(1, 1, 1, 29);

    auto dba = [&](int row, const QString& id, const QStringList& ranges) {
        // The group range: the stamp of the data last saved, then the table's data ranges.
        for (int i = 0; i < ranges.size(); ++i)
            dataRanges.text(row, i + 2, ranges.at(i));
        const QString nameText = u"dba_" + id;
        name(book, nameText, dataRanges.ref(QStringLiteral("$A$%1:$%2$%1").arg(row).arg(col(ranges.size() + 1))));
        return nameText;
    };
    dataRanges.text(1, 1, QStringLiteral("Last saved"));
    dataRanges.text(1, 2, QStringLiteral("Data ranges"));
    constexpr int kInsertGroups = 12; // right of the longest list of data ranges
    dataRanges.text(1, kInsertGroups, QStringLiteral("Insert group"));

    std::vector<TableRow> rows;
    TableRow startup;
    startup.title = QStringLiteral("Start-up Costs");
    startup.sheet = QStringLiteral("Start-up");
    startup.id = kStartupId;
    startup.ranges = QStringLiteral("table_startup");
    startup.dba = dba(2,
                      kStartupId,
                      {QStringLiteral("db_startup_expenses"),
                       QStringLiteral("db_startup_assets"),
                       QStringLiteral("db_startup_funding")});
    startup.insertRows = QStringLiteral("True");
    startup.printCols = QStringLiteral("A:B");
    startup.helpId = QStringLiteral("1010");
    rows.push_back(startup);

    TableRow sales;
    sales.title = QStringLiteral("Sales Forecast");
    sales.sheet = QStringLiteral("Sales Forecast");
    sales.id = kSalesId;
    sales.ranges = QStringLiteral("table_sales,sales_months");
    sales.dba = dba(3,
                    kSalesId,
                    {QStringLiteral("db_sales_units"),
                     QStringLiteral("db_sales_prices"),
                     QStringLiteral("db_sales_costs"),
                     QStringLiteral("db_sales_values_sales"),
                     QStringLiteral("db_sales_values_costs"),
                     // The actual months of the same accounts, on the family's actual sheet.
                     QStringLiteral("db_sales_values_sales_actual"),
                     QStringLiteral("db_sales_values_costs_actual")});
    sales.views = QStringLiteral("True");
    sales.printCols = QStringLiteral("A:Q");
    sales.appCols = QStringLiteral("A:N");
    sales.appYearCols = QStringLiteral("O:Q");
    sales.helpId = QStringLiteral("1020");
    sales.hide = QStringLiteral("rowhide_sales_detail");
    sales.publishHide = QStringLiteral("pubhide_sales_unitcosts");
    rows.push_back(sales);

    TableRow actual = sales;
    actual.title = QStringLiteral("Sales Actual");
    actual.sheet = QStringLiteral("Sales Actual");
    actual.id = kSalesActualId;
    actual.ranges = QStringLiteral("table_sales_actual,sales_actual_labels");
    actual.dba = dba(4, kSalesActualId, {QStringLiteral("db_sales_actual_units")});
    actual.printCols = QStringLiteral("A:O");
    actual.appYearCols = QStringLiteral("O");
    actual.hide.clear();
    actual.publishHide.clear();
    rows.push_back(actual);

    TableRow variance = actual;
    variance.title = QStringLiteral("Sales Variance");
    variance.sheet = QStringLiteral("Sales Variance");
    variance.id = kSalesVarianceId;
    variance.ranges = QStringLiteral("table_sales_variance,sales_variance_labels");
    variance.dba.clear();
    // The variance table carries its family facts itself instead of having them derived.
    variance.builderDef =
        QStringLiteral("\t<builderDef>\r\n\t\t<pavObject><![CDATA[True]]></pavObject>\r\n"
                       "\t\t<pavNumber><![CDATA[3]]></pavNumber>\r\n\t\t<groupID><![CDATA[%1]]></groupID>\r\n"
                       "\t\t<dataRanges><![CDATA[]]></dataRanges>\r\n"
                       "\t\t<duplicateInsertRules></duplicateInsertRules>\r\n\t</builderDef>")
            .arg(kSalesId);
    rows.push_back(variance);

    TableRow personnel;
    personnel.title = QStringLiteral("Personnel Plan");
    personnel.sheet = QStringLiteral("Personnel");
    personnel.id = kPersonnelId;
    personnel.ranges = QStringLiteral("table_personnel");
    personnel.dba = dba(5,
                        kPersonnelId,
                        {QStringLiteral("db_personnel_pay"),
                         QStringLiteral("db_personnel_count"),
                         QStringLiteral("db_personnel_medium")});
    personnel.views = QStringLiteral("True");
    personnel.insertRows = QStringLiteral("True");
    personnel.dupInsert = QStringLiteral("True");
    personnel.printCols = QStringLiteral("A:O");
    personnel.helpId = QStringLiteral("1030");
    rows.push_back(personnel);

    TableRow bookkeeping;
    bookkeeping.title = QStringLiteral("Expenses from Your Bookkeeping");
    bookkeeping.sheet = QStringLiteral("Bookkeeping Expenses");
    bookkeeping.id = kBookkeepingId;
    bookkeeping.ranges = QStringLiteral("table_bookkeeping_expenses");
    bookkeeping.dba = dba(
        11, kBookkeepingId, {QStringLiteral("db_income_range_cat3"), QStringLiteral("db_income_range_cat3_actual")});
    bookkeeping.printCols = QStringLiteral("A:O");
    bookkeeping.helpId = QStringLiteral("1040");
    rows.push_back(bookkeeping);

    TableRow profit;
    profit.title = QStringLiteral("Profit and Loss");
    profit.sheet = QStringLiteral("Profit and Loss");
    profit.id = kProfitId;
    profit.ranges = QStringLiteral("table_profit");
    profit.dba = dba(6, kProfitId, {QStringLiteral("db_profit_expenses")});
    profit.views = QStringLiteral("True");
    profit.printCols = QStringLiteral("A:O");
    profit.helpId = QStringLiteral("1040");
    profit.hide = QStringLiteral("=IF(PS_ShowPercentRows,\"\",\"rowhide_pl_percent\")");
    profit.hide27 = QStringLiteral("colhide_pl_year");
    profit.resets = QStringLiteral("<formulaResets><formulaResetItem targetRange=\"profit_payroll\" "
                                   "formulaResetRange=\"fr_profit_payroll\"/></formulaResets>");
    profit.linked = kCashId;
    rows.push_back(profit);

    TableRow cash;
    cash.title = QStringLiteral("Cash Flow");
    cash.sheet = QStringLiteral("Cash Flow");
    cash.id = kCashId;
    cash.ranges = QStringLiteral("table_cash");
    cash.dba = dba(7, kCashId, {QStringLiteral("db_cash_repayment")});
    cash.views = QStringLiteral("True");
    cash.printCols = QStringLiteral("A:O");
    cash.helpId = QStringLiteral("1050");
    cash.linked = kProfitId;
    rows.push_back(cash);

    TableRow balance;
    balance.title = QStringLiteral("Balance Sheet");
    balance.sheet = QStringLiteral("Balance Sheet");
    balance.id = kBalanceId;
    balance.ranges = QStringLiteral("table_balance");
    balance.printCols = QStringLiteral("A:C");
    balance.helpId = QStringLiteral("1060");
    rows.push_back(balance);

    TableRow breakEven;
    breakEven.title = QStringLiteral("Break-even Analysis");
    breakEven.sheet = QStringLiteral("Break-even");
    breakEven.id = kBreakEvenId;
    breakEven.ranges = QStringLiteral("table_breakeven");
    breakEven.dba = dba(8, kBreakEvenId, {QStringLiteral("db_breakeven_inputs")});
    breakEven.fixedCols = QStringLiteral("1");
    breakEven.printCols = QStringLiteral("A:B");
    breakEven.helpId = QStringLiteral("1070");
    breakEven.resets = QStringLiteral("fr_breakeven_inputs");
    rows.push_back(breakEven);

    TableRow milestones;
    milestones.title = QStringLiteral("Milestones");
    milestones.sheet = QStringLiteral("Milestones");
    milestones.id = kMilestonesId;
    milestones.ranges = QStringLiteral("table_milestones");
    milestones.dba = dba(9, kMilestonesId, {QStringLiteral("db_milestones")});
    milestones.insertRows = QStringLiteral("True");
    milestones.sortRows = QStringLiteral("True");
    milestones.fixedCols = QStringLiteral("False");
    milestones.rulesCol.clear();
    milestones.helpId = QStringLiteral("1080");
    rows.push_back(milestones);

    TableRow past;
    past.title = QStringLiteral("Past Performance");
    past.sheet = QStringLiteral("Past Performance");
    past.id = kPastId;
    past.ranges = QStringLiteral("table_pastperformance");
    past.dba = dba(10,
                   kPastId,
                   {QStringLiteral("db_pastperformance_sales"),
                    QStringLiteral("db_pastperformance_shorttermassets"),
                    QStringLiteral("db_pastperformance_longtermassets"),
                    QStringLiteral("db_pastperformance_liabilities"),
                    QStringLiteral("db_pastperformance_longtermliabilities"),
                    QStringLiteral("db_pastperformance_capital")});
    past.printCols = QStringLiteral("A:D");
    rows.push_back(past);

    dataRanges.text(2, kInsertGroups, QStringLiteral("db_personnel_pay"));
    dataRanges.text(3, kInsertGroups, QStringLiteral("db_personnel_count"));
    name(book,
         QStringLiteral("insertgroup_personnel"),
         dataRanges.ref(QStringLiteral("$%1$2:$%1$3").arg(col(kInsertGroups))));

    const QString emptyResets = QStringLiteral("\t<formulaResets>\r\n\t</formulaResets>");
    int row = 2;
    for (const TableRow& t : rows) {
        const QStringList values = {t.title,
                                    t.sheet,
                                    t.id,
                                    t.ranges,
                                    t.dba,
                                    t.views,
                                    QString::number(t.fixedRows),
                                    t.fixedCols,
                                    t.insertRows,
                                    t.dupInsert,
                                    t.sortRows,
                                    t.printCols,
                                    t.appCols,
                                    t.helpId,
                                    t.hide,
                                    t.resets.isEmpty() ? emptyResets : t.resets,
                                    t.linked,
                                    t.builderDef,
                                    QString(),
                                    t.publishHide,
                                    t.appYearCols,
                                    t.rulesCol,
                                    t.quartersCol,
                                    t.helpCol,
                                    t.rowIdCol};
        for (int c = 0; c < values.size(); ++c) {
            const QString& value = values.at(c);
            if (value.startsWith(u'='))
                book.setFormula(s.index(), row, c + 1, value.mid(1));
            else if (c + 1 == 7 || c + 1 == 14)
                s.entry(row, c + 1, value);
            else if (!value.isEmpty())
                s.text(row, c + 1, value);
        }
        if (!t.hide27.isEmpty())
            s.text(row, 27, t.hide27);
        ++row;
    }
}

void writeChartDefinitions(Book& book)
{
    Sheet s(book, QStringLiteral("Chart Definitions"));
    const QStringList captions = {QStringLiteral("Title"),
                                  QStringLiteral("Worksheet"),
                                  QStringLiteral("ID"),
                                  QString(),
                                  QStringLiteral("Range name"),
                                  QStringLiteral("Chart format"),
                                  QStringLiteral("Builder")};
    for (int c = 0; c < captions.size(); ++c)
        s.text(1, c + 1, captions.at(c));
    s.bold(1, 1, 1, 7);
    const QString full = QStringLiteral(
        "\t<chartformat>\r\n\t\t<titlevisible><![CDATA[true]]></titlevisible>\r\n"
        "\t\t<titlelocation><![CDATA[1]]></titlelocation>\r\n\t\t<legendvisible><![CDATA[%2]]></legendvisible>\r\n"
        "\t\t<legendlocation><![CDATA[4]]></legendlocation>\r\n\t\t<type><![CDATA[%1]]></type>\r\n"
        "\t\t<dimensions><![CDATA[2]]></dimensions>\r\n\t\t<style><![CDATA[1]]></style>\r\n"
        "\t\t<yformat><![CDATA[%3]]></yformat>\r\n\t\t<typerows><![CDATA[true]]></typerows>\r\n"
        "\t\t<footnote><![CDATA[%4]]></footnote>\r\n\t\t<footnotevisible><![CDATA[false]]></footnotevisible>\r\n"
        "\t\t<footnotelocation><![CDATA[6]]></footnotelocation>\r\n\t\t<backdrop><![CDATA[0]]></backdrop>\r\n"
        "\t\t<backdropcolor><![CDATA[50331647]]></backdropcolor>\r\n\t\t<frame><![CDATA[0]]></frame>\r\n"
        "\t\t<framewidth><![CDATA[1]]></framewidth>\r\n\t\t<framecolor><![CDATA[33554432]]></framecolor>\r\n"
        "\t\t<seriesformats><seriesformat><fillcolor>%5</fillcolor></seriesformat></seriesformats>\r\n"
        "\t</chartformat>");
    const struct
    {
        QString title, sheet, id, range, format;
    } charts[] = {
        // The four charts of the plan's outline, under the plan's chart ids. An empty format gets the blank one.
        {QStringLiteral("Highlights"),
         QStringLiteral("Profit and Loss"),
         QStringLiteral("30000000000000000000000000000100"),
         QStringLiteral("chart_highlights"),
         full.arg(QStringLiteral("clusteredbar"),
                  QStringLiteral("true"),
                  QStringLiteral("$#,##0_);[Red]($#,##0)"),
                  QStringLiteral("The first year at a glance"),
                  QStringLiteral("11562798"))},
        {QStringLiteral("Market Analysis"),
         QStringLiteral("Sales Forecast"),
         QStringLiteral("30000000000000000000000000000200"),
         QStringLiteral("chart_market"),
         full.arg(QStringLiteral("pie"),
                  QStringLiteral("true"),
                  QStringLiteral("#,##0"),
                  QStringLiteral("Potential customers in the first year"),
                  QStringLiteral("3381166"))},
        {QStringLiteral("Sales Monthly"),
         QStringLiteral("Sales Forecast"),
         QStringLiteral("30000000000000000000000000000400"),
         QStringLiteral("chart_sales_monthly"),
         QString()},
        {QStringLiteral("Cash"),
         QStringLiteral("Cash Flow"),
         QStringLiteral("30000000000000000000000000001100"),
         QStringLiteral("chart_cash_monthly"),
         full.arg(QStringLiteral("clusteredbar"),
                  QStringLiteral("false"),
                  QStringLiteral("$#,##0_);[Red]($#,##0)"),
                  QStringLiteral("Closing balance of each month"),
                  QStringLiteral("4626992"))},
        // Charts the outline does not hold yet. A format of an older release: upgraded when read.
        {QStringLiteral("Net Profit by Month"),
         QStringLiteral("Profit and Loss"),
         QStringLiteral("30000000000000000000000000000500"),
         QStringLiteral("chart_profit_monthly"),
         QStringLiteral(
             "<chartformat><legend>false</legend><type>line</type><dimensions>2</dimensions></chartformat>")},
        {QStringLiteral("Break-even Analysis"),
         QStringLiteral("Break-even"),
         QStringLiteral("30000000000000000000000000000600"),
         QStringLiteral("chart_breakeven_values"),
         full.arg(QStringLiteral("line"),
                  QStringLiteral("false"),
                  QStringLiteral("$#,##0_);[Red]($#,##0)"),
                  QStringLiteral("Profit at each monthly sales level"),
                  QStringLiteral("255"))},
        {QStringLiteral("Milestones"),
         QStringLiteral("Milestones"),
         QStringLiteral("30000000000000000000000000000700"),
         QStringLiteral("chart_milestones"),
         full.arg(QStringLiteral("gantt"),
                  QStringLiteral("true"),
                  QStringLiteral("m/d/yyyy"),
                  QStringLiteral("Dates follow the plan's starting month"),
                  QStringLiteral("16711680"))},
    };
    int row = 2;
    for (const auto& chart : charts) {
        s.text(row, 1, chart.title);
        s.text(row, 2, chart.sheet);
        s.text(row, 3, chart.id);
        s.text(row, 5, chart.range);
        if (!chart.format.isEmpty())
            s.text(row, 6, chart.format);
        ++row;
    }
}

// The plan review's checks read the first year's months of these rows by name.
void writeReviewNames(Book& book)
{
    const auto months = [](const QString& sheet, int row) -> QString {
        return quoted(sheet) + QStringLiteral("!$%1$%3:$%2$%3").arg(col(kFirstMonth), col(kLastMonth)).arg(row);
    };
    name(book, QStringLiteral("Sales"), months(QStringLiteral("Sales Forecast"), 14));
    name(book, QStringLiteral("GrossMarginPercent"), months(QStringLiteral("Sales Forecast"), 23));
    name(book, QStringLiteral("NetProfit"), months(QStringLiteral("Profit and Loss"), 20));
    name(book, QStringLiteral("CashBalance"), months(QStringLiteral("Cash Flow"), 15));
}

} // namespace

std::shared_ptr<Book> buildSeedBook()
{
    auto book = std::make_shared<Book>();
    book->setDefaultFont(QStringLiteral("Arial"), 10);
    // Every sheet exists before any formula refers to it.
    const QStringList sheets = {QStringLiteral("Logistics"),
                                QStringLiteral("Start-up"),
                                QStringLiteral("Sales Forecast"),
                                QStringLiteral("Sales Actual"),
                                QStringLiteral("Sales Variance"),
                                QStringLiteral("Personnel"),
                                QStringLiteral("Profit and Loss"),
                                QStringLiteral("Cash Flow"),
                                QStringLiteral("Balance Sheet"),
                                QStringLiteral("Break-even"),
                                QStringLiteral("Milestones"),
                                QStringLiteral("Formula Resets"),
                                QStringLiteral("Data Ranges"),
                                QStringLiteral("Table Definitions"),
                                QStringLiteral("Chart Definitions"),
                                QStringLiteral("Cash Pilot"),
                                QStringLiteral("Cash Pilot Year 2"),
                                QStringLiteral("Past Performance"),
                                QStringLiteral("Bookkeeping Expenses")};
    book->setSheetName(1, sheets.first());
    for (const QString& sheet : sheets.mid(1))
        book->addSheet(sheet);
    writeLogistics(*book);
    writeStartup(*book);
    writeSales(*book);
    writePersonnel(*book);
    writeBookkeepingExpenses(*book);
    writeProfit(*book);
    writeCash(*book);
    writeBalance(*book);
    writeCashPilot(*book);
    writePastPerformance(*book);
    Sheet resets(*book, QStringLiteral("Formula Resets"));
    resets.text(1, 1, QStringLiteral("Formulas that the tables' formula resets put back"));
    writeBreakEven(*book, resets);
    writeMilestones(*book);
    writeFormulaResets(*book, resets);
    Sheet dataRanges(*book, QStringLiteral("Data Ranges"));
    writeTableDefinitions(*book, dataRanges);
    writeChartDefinitions(*book);
    writeReviewNames(*book);
    for (const QString& hidden : {QStringLiteral("Formula Resets"),
                                  QStringLiteral("Data Ranges"),
                                  QStringLiteral("Table Definitions"),
                                  QStringLiteral("Chart Definitions")})
        book->setSheetVisibility(book->sheetIndex(hidden), Book::SheetVisibility::Hidden);
    book->setIteration(true, 100, 0.001);
    book->recalcAll();
    book->setModified(false);
    return book;
}

void writeValueTables(const Book& book, const QString& folder)
{
    QDir().mkpath(folder);
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        QFile file(QDir(folder).filePath(QStringLiteral("%1.csv").arg(sheet)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the value tables");
        QTextStream out(&file);
        const int rows = book.lastUsedRow(sheet);
        const int cols = book.lastUsedColumn(sheet);
        for (int row = 1; row <= rows; ++row) {
            QStringList cells;
            for (int c = 1; c <= cols; ++c) {
                const Value value = book.value(sheet, row, c);
                QString text = value.isNumber() ? QString::number(value.number(), 'g', 15) : value.toText();
                if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n'))
                    text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
                cells << text;
            }
            out << cells.join(u',') << '\n';
        }
    }
}

} // namespace seedbook
