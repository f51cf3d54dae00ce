// The edition's financial model recomputed by the workbook master as the program uses it, read from the exported
// workbook as an accountant reads it: each scenario types its figures into a copy of a committed workbook, and its
// statements must hold the scenario's figures and balance at every month's and year's end.

#include "EditorTestSupport.h"
#include "MasterTestSupport.h"

#include "platform/sheet/Value.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

using platform::sheet::Book;

const QString kStartup = QStringLiteral("Start-up");
const QString kSales = QStringLiteral("Sales Forecast");
const QString kProfit = QStringLiteral("Profit and Loss");
const QString kCash = QStringLiteral("Cash Flow");
const QString kBalance = QStringLiteral("Balance Sheet");
const QString kPersonnel = QStringLiteral("Personnel");
constexpr int kFirstMonth = 3; // column C
constexpr int kYear1 = 15;     // column O
// Interest on the cash balance is a loop that iteration settles to within this; what it reaches is compared so.
constexpr double kSettled = 0.01;

/** "Sheet!cell #VALUE!" for every error on the statements' sheets. */
QStringList errorsInTheStatements(Book& book)
{
    QStringList found;
    for (const QString& name : {kProfit, kCash, kBalance}) {
        const int sheet = book.sheetIndex(name);
        for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                if (book.value(sheet, row, col).isError())
                    found << QStringLiteral("%1!%2%3 %4")
                                 .arg(name, platform::sheet::columnName(col))
                                 .arg(row)
                                 .arg(book.value(sheet, row, col).toText());
            }
        }
    }
    return found;
}

/** The row of a sheet whose label in column A is `label`; 0 when there is none. */
int rowOf(const Book& book, const QString& sheet, const QString& label)
{
    const int index = book.sheetIndex(sheet);
    for (int row = 1; row <= book.lastUsedRow(index); ++row) {
        if (book.value(index, row, 1).toText() == label)
            return row;
    }
    return 0;
}

/** The statements of an exported workbook, found by their sheets' and rows' labels. */
class Statements
{
public:
    explicit Statements(std::shared_ptr<Book> book) : m_book(std::move(book)) {}

    Book& book() const { return *m_book; }
    double at(const QString& sheet, const QString& label, int col) const
    {
        const int row = rowOf(*m_book, sheet, label);
        EXPECT_GT(row, 0) << sheet.toStdString() << ": no row " << label.toStdString();
        const auto value = m_book->value(m_book->sheetIndex(sheet), row, col);
        EXPECT_TRUE(value.isNumber() || value.isEmpty())
            << sheet.toStdString() << " " << label.toStdString() << " " << col << ": " << value.toText().toStdString();
        return value.number();
    }
    /** Month 1..12 of a monthly table's row. */
    double month(const QString& sheet, const QString& label, int m) const
    {
        return at(sheet, label, kFirstMonth + m - 1);
    }
    /** Year 1..3 of a monthly table's row. */
    double year(const QString& sheet, const QString& label, int y) const { return at(sheet, label, kYear1 + y - 1); }
    /** Column `col` of the row `offset` rows below the row labelled `heading`. */
    double below(const QString& sheet, const QString& heading, int offset, int col) const
    {
        const int row = rowOf(*m_book, sheet, heading);
        EXPECT_GT(row, 0) << sheet.toStdString() << ": no row " << heading.toStdString();
        return m_book->value(m_book->sheetIndex(sheet), row + offset, col).number();
    }
    /** The plan's rate of tax on profit, as the model takes it: none below zero. */
    double taxRate() const { return std::max(0.0, m_book->evaluate(QStringLiteral("PS_TaxRate")).number()); }
    /** The balance sheet's column of "Start" (0) or a year's end (1..3). */
    double balance(const QString& label, int end) const { return at(kBalance, label, 2 + end); }

private:
    std::shared_ptr<Book> m_book;
};

/** A copy of one of the edition's workbooks in the master, typed into as in the table editor. */
class Plan
{
public:
    explicit Plan(const QString& workbook)
    {
        m_path = m_dir.filePath(QStringLiteral("plan.xlsx"));
        QFile::copy(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/") + workbook, m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_ok = m_master.Init(m_path);
    }

    bool ok() const { return m_ok; }
    Book& book() { return m_master.BookView()->book(); }
    /** Types `entry` into the cell of the row labelled `label` in column `col`. */
    void type(const QString& sheet, const QString& label, int col, const QString& entry)
    {
        const int row = rowOf(book(), sheet, label);
        ASSERT_GT(row, 0) << sheet.toStdString() << ": no row " << label.toStdString();
        book().setEntry(book().sheetIndex(sheet), row, col, entry);
    }
    /** Types `entry` into months `from`..`to` (1..12) of a row. */
    void months(const QString& sheet, const QString& label, int from, int to, const QString& entry)
    {
        for (int m = from; m <= to; ++m)
            type(sheet, label, kFirstMonth + m - 1, entry);
    }
    /** Types `entry` into months `from`..`to` of the row `offset` rows below the heading `heading`. */
    void monthsBelow(const QString& sheet, const QString& heading, int offset, int from, int to, const QString& entry)
    {
        const int row = rowOf(book(), sheet, heading);
        ASSERT_GT(row, 0) << sheet.toStdString() << ": no row " << heading.toStdString();
        for (int m = from; m <= to; ++m)
            book().setEntry(book().sheetIndex(sheet), row + offset, kFirstMonth + m - 1, entry);
    }
    /** The first product's units and price in months `from`..`to`. */
    void sell(int from, int to, double units, double price)
    {
        monthsBelow(kSales, QStringLiteral("Unit sales"), 1, from, to, QString::number(units, 'g', 15));
        monthsBelow(kSales, QStringLiteral("Unit prices"), 1, from, to, QString::number(price, 'g', 15));
    }
    /** Sets a plan setting's value in the workbook, as plan setup does. */
    void setting(const QString& name, const QVariant& value)
    {
        ASSERT_TRUE(m_master.SetRangeValues(value, name, 1, 1));
    }
    /** The start-up table's amount of a row. */
    void startup(const QString& label, double amount) { type(kStartup, label, 2, QString::number(amount, 'g', 15)); }
    /** Recomputes, exports the workbook as File, Export does and reads the exported file. */
    Statements exported()
    {
        m_master.Recalc();
        const QString path = m_dir.filePath(QStringLiteral("exported.xlsx"));
        m_master.Execute(QStringLiteral("xlsexport"), {path});
        auto book = platform::sheet::io::WorkbookFile::load(path);
        EXPECT_TRUE(book);
        return Statements(book ? book : std::make_shared<Book>());
    }

    WXN8_Workbook::BookviewMaster& master() { return m_master; }

    /**
     * Inserts a row labelled `label` into a table as Insert, Rows does in the table editor, on the row `offset` of the
     * data range `range`.
     */
    void insertRow(const QString& table, const QString& range, int offset, const QString& label)
    {
        if (!m_editor) {
            m_editor = std::make_unique<Editor>();
            ASSERT_TRUE(m_editor->spreadsheet.Init(&m_master));
            auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
            for (const auto& entry : m_master.tableRegistry())
                titles->add(WXN8_Workbook::TableTitle{entry->ID, QString(), false, QString()}, entry->ID);
            m_editor->spreadsheet.LoadTitles(titles);
        }
        WXN8_Workbook::Spreadsheet& editor = m_editor->spreadsheet;
        editor.Display(table);
        platform::sheet::View view(m_master.BookView()->sharedBook());
        view.setSelection(range);
        const int row = view.SelStartRow() + offset;
        editor.Workbook()->view().SetSelection(row, kFirstMonth, row, kFirstMonth);
        ASSERT_TRUE(editor.ActionEnabled(QStringLiteral("Insert_Rows"))) << range.toStdString();
        m_editor->messages.inputs << label;
        editor.DoAction(QStringLiteral("Insert_Rows"));
    }

private:
    struct Editor
    {
        editortest::MessageLog messages;
        WXN8_Workbook::Spreadsheet spreadsheet;
    };

    QTemporaryDir m_dir;
    QString m_path;
    WXN8_Workbook::BookviewMaster m_master;
    std::unique_ptr<Editor> m_editor;
    bool m_ok = false;
};

// June's "Catering orders" units on the bakery's sales forecast.
constexpr int kCateringUnits = 6;
constexpr int kJune = 8;

TEST(FinancialModel, ACorrectedEntryBringsTheStatementsBackAtOnce)
{
    mastertest::SampleMaster sample;
    ASSERT_TRUE(sample.ok);
    Book& book = sample.book();
    const int sales = sample.sheet(kSales);
    book.setEntry(sales, kCateringUnits, kJune, QStringLiteral("x"));
    sample.master.Recalc();
    ASSERT_FALSE(errorsInTheStatements(book).isEmpty()) << "the wrong entry shows";
    book.setEntry(sales, kCateringUnits, kJune, QStringLiteral("30"));
    sample.master.Recalc();
    EXPECT_EQ(errorsInTheStatements(book), QStringList());
}

TEST(FinancialModel, AWorkbookSavedWhileBrokenRecomputesClean)
{
    mastertest::SampleMaster sample;
    ASSERT_TRUE(sample.ok);
    Book& book = sample.book();
    const int sales = sample.sheet(kSales);
    book.setEntry(sales, kCateringUnits, kJune, QStringLiteral("x"));
    sample.master.Recalc();
    ASSERT_FALSE(errorsInTheStatements(book).isEmpty());
    // The entry corrected, and the workbook saved with the errors its loop still held.
    book.setValue(sales, kCateringUnits, kJune, platform::sheet::Value::fromNumber(30));
    const QString saved = sample.dir.filePath(QStringLiteral("saved.xlsx"));
    sample.master.Save(saved);
    WXN8_Workbook::BookviewMaster reopened;
    ASSERT_TRUE(reopened.Init(saved));
    reopened.Recalc();
    EXPECT_EQ(errorsInTheStatements(reopened.BookView()->book()), QStringList());
}

// A price and a unit cost of a few units of currency read with their cents, in the plan's own currency too.
TEST(FinancialModel, PricesAndUnitCostsShowTheirCents)
{
    for (const QString& currency : {QStringLiteral("$"), QStringLiteral("€")}) {
        Plan plan(QStringLiteral("default.xlsx"));
        ASSERT_TRUE(plan.ok());
        plan.sell(1, 12, 100, 3.5);
        plan.monthsBelow(kSales, QStringLiteral("Direct unit costs"), 1, 1, 12, QStringLiteral("0.9"));
        if (currency != u"$")
            plan.master().Execute(QStringLiteral("format_applycustomcurrency"), {currency});
        const Statements s = plan.exported();
        const Book& book = s.book();
        const int sheet = book.sheetIndex(kSales);
        for (const auto& [heading, shown] :
             {std::pair{"Unit prices", "3.50"}, std::pair{"Direct unit costs", "0.90"}}) {
            const int row = rowOf(book, kSales, QString::fromLatin1(heading)) + 1;
            for (int col : {kFirstMonth, kYear1, kYear1 + 2})
                EXPECT_EQ(book.formattedText(sheet, row, col).trimmed(), currency + QString::fromLatin1(shown))
                    << heading << " " << col;
        }
        EXPECT_EQ(book.formattedText(sheet, rowOf(book, kSales, QStringLiteral("Total sales")), kFirstMonth).trimmed(),
                  currency + u"350")
            << "whole amounts stay whole";
    }
}

// The break-even as the table shows it, in the plan's currency: the margin in per cent with its sign, and no loss at
// the break-even sales themselves.
TEST(FinancialModel, TheBreakEvenShowsItsMarginInPerCentAndNothingLostAtTheBreakEven)
{
    const QString sheetName = QStringLiteral("Break-even");
    for (const QString& currency : {QStringLiteral("$"), QStringLiteral("£")}) {
        // A margin of 60 % on 2,000 of rent: the break-even, 3,333.33 a month, is not a whole amount.
        Plan plan(QStringLiteral("default.xlsx"));
        ASSERT_TRUE(plan.ok());
        plan.sell(1, 12, 100, 100);
        plan.monthsBelow(kSales, QStringLiteral("Direct unit costs"), 1, 1, 12, QStringLiteral("40"));
        plan.months(kProfit, QStringLiteral("Rent"), 1, 12, QStringLiteral("2000"));
        if (currency != u"$")
            plan.master().Execute(QStringLiteral("format_applycustomcurrency"), {currency});
        const Statements s = plan.exported();
        const Book& book = s.book();
        const int sheet = book.sheetIndex(sheetName);
        const QString margin =
            book.formattedText(sheet, rowOf(book, sheetName, QStringLiteral("Average gross margin, % of sales")), 2);
        EXPECT_TRUE(margin.trimmed().endsWith(u'%')) << margin.toStdString();
        // The middle of the chart's five sales levels is the break-even.
        const int level = rowOf(book, sheetName, QStringLiteral("Monthly sales")) + 3;
        const int breakEven = rowOf(book, sheetName, QStringLiteral("Break-even sales per month"));
        EXPECT_EQ(book.formattedText(sheet, level, 1), book.formattedText(sheet, breakEven, 2));
        EXPECT_EQ(book.formattedText(sheet, level, 2).trimmed(), currency + u"0") << "no loss at the break-even";
    }
}

// A rate or a share shows its per cent sign wherever its row's label says it is in per cent ("% a year", "% of
// sales"), in the seed and in both samples: in the tables, the printed plan and the exported workbook alike.
TEST(FinancialModel, EveryFigureOfARowInPerCentShowsItsSign)
{
    for (const char* workbook :
         {"default.xlsx", "Samples/HarbourStreetBakery.xlsx", "Samples/GreenLaneGardenServices.xlsx"}) {
        const auto book = platform::sheet::io::WorkbookFile::load(
            QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/") + QString::fromLatin1(workbook));
        ASSERT_TRUE(book) << workbook;
        QStringList bare;
        int shown = 0;
        for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
            if (book->sheetVisibility(sheet) != Book::SheetVisibility::Visible)
                continue;
            for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
                if (!book->formattedText(sheet, row, 1).contains(u'%'))
                    continue;
                // The table's columns: the year 3 column is the last a table shows.
                for (int col = 2; col <= 17; ++col) {
                    if (!book->value(sheet, row, col).isNumber())
                        continue;
                    const QString text = book->formattedText(sheet, row, col).trimmed();
                    if (text.endsWith(u'%'))
                        ++shown;
                    else
                        bare << book->sheetName(sheet) + u'!' + platform::sheet::columnName(col) +
                                    QString::number(row) + u' ' + text;
                }
            }
        }
        EXPECT_GT(shown, 0) << workbook;
        EXPECT_EQ(bare.mid(0, 5), QStringList()) << workbook << ": " << bare.size() << " figures without their sign";
    }
}

// The balance sheet as the table editor shows it: each column as wide as its heading and its amounts, a digit or
// letter a character and one of margin.
TEST(FinancialModel, TheBalanceSheetsColumnsHoldTheirHeadingsAndAmounts)
{
    for (const char* workbook :
         {"default.xlsx", "Samples/HarbourStreetBakery.xlsx", "Samples/GreenLaneGardenServices.xlsx"}) {
        Plan plan(QString::fromLatin1(workbook));
        ASSERT_TRUE(plan.ok());
        plan.master().Recalc();
        Book& book = plan.book();
        const int sheet = book.sheetIndex(kBalance);
        for (int col = 2; col <= 5; ++col) {
            for (int row = 3; row <= 19; ++row) {
                const QString text = book.formattedText(sheet, row, col);
                EXPECT_LE((text.size() + 1) * 256, book.columnWidth(sheet, col))
                    << workbook << " " << row << "," << col << ": " << text.toStdString();
            }
        }
    }
}

/** A sample plan and where its paragraphs stand among each topic's examples: the bakery's first, the garden's second. */
struct Sample
{
    const char* file;
    int example; // the instructions show each topic's first example
};

constexpr Sample kBakery{"HarbourStreetBakery", 0};
constexpr Sample kGarden{"GreenLaneGardenServices", 1};

/** The text of a paragraph as it prints: its words, the markup left out. */
QString plainText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]+>")));
    return html.simplified();
}

/** The text of a sample plan's topic, as it prints; `id` takes the topic's id. */
QString topicText(const QString& sample, const QString& title, QString* id = nullptr)
{
    QFile file(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/") + sample + u".sbp");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString plan = QString::fromUtf8(file.readAll());
    const QRegularExpression topic(
        QStringLiteral("<topicitem id=\"(\\d+)\">\\s*<title><!\\[CDATA\\[%1\\]\\]></title>\\s*"
                       "<customtitle>[^<]*</customtitle>\\s*<text><!\\[CDATA\\[(.*?)\\]\\]></text>")
            .arg(QRegularExpression::escape(title)),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = topic.match(plan);
    if (id)
        *id = match.captured(1);
    return plainText(match.captured(2));
}

/** The edition's resource file `name`, whole. */
QString editionFile(const char* name)
{
    QFile file(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/** The examples the edition offers for a topic, in order, as they print. */
QStringList topicExamples(const QString& id)
{
    const QString examples = editionFile("examples.xml");
    const QRegularExpression group(QStringLiteral("<examples id=\"%1\">(.*?)</examples>").arg(id),
                                   QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression example(QStringLiteral("<example>(.*?)</example>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList texts;
    for (const auto& match : example.globalMatch(group.match(examples).captured(1)))
        texts << plainText(match.captured(1).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>")));
    return texts;
}

/** The example paragraphs of a topic's instructions, as they print. */
QStringList instructionExamples(const QString& id)
{
    const QString instructions = editionFile("instructions.xml");
    const QRegularExpression instruction(QStringLiteral("<instruction id=\"%1\">(.*?)</instruction>").arg(id),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression example(QStringLiteral("<p class=\"example\">(.*?)</p>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList texts;
    for (const auto& match : example.globalMatch(instruction.match(instructions).captured(1)))
        texts << plainText(match.captured(1));
    return texts;
}

using Figure = std::function<double(const Statements&)>;

/** A figure a sample's text quotes, as the text shows it: the sample's topic, its example and the instructions'. */
struct Quote
{
    const char* name;
    Sample sample;
    const char* topic;
    std::function<QString(const Statements&)> shown;
};

/** `figure` rounded to the nearest `step` and shown as the texts show amounts: "1,900", "67.6", "5.00". */
QString amountText(double figure, double step)
{
    const double rounded = std::round(figure / step) * step;
    const int decimals = step < 1 ? int(std::lround(-std::log10(step))) : 0;
    return decimals ? QLocale(QLocale::English).toString(rounded, 'f', decimals)
                    : QLocale(QLocale::English).toString(qint64(rounded));
}

/** The figure rounded to the nearest `step`, in `phrase` ("%1"). */
std::function<QString(const Statements&)> amount(double step, Figure figure, const char* phrase = "%1")
{
    return [=](const Statements& s) { return QString::fromLatin1(phrase).arg(amountText(figure(s), step)); };
}

/** A floor the figure stays above ("never falls below", "above ... percent"): rounded down to `step`. */
std::function<QString(const Statements&)> atLeast(double step, Figure figure, const char* phrase = "%1")
{
    return [=](const Statements& s) {
        return QString::fromLatin1(phrase).arg(amountText(std::floor(figure(s) / step) * step, step));
    };
}

/** A year, shown without a thousands separator. */
std::function<QString(const Statements&)> yearOf(Figure figure)
{
    return [=](const Statements& s) { return QString::number(qint64(figure(s))); };
}

/** A small whole number in words ("over five years"). */
std::function<QString(const Statements&)> inWords(Figure figure, const char* phrase)
{
    return [=](const Statements& s) {
        static const QStringList words = QStringLiteral("none one two three four five six seven eight").split(u' ');
        const qsizetype n = qsizetype(std::lround(figure(s)));
        return QString::fromLatin1(phrase).arg(n >= 0 && n < words.size() ? words.at(n) : QString::number(n));
    };
}

/** The name of a month (1..12) of the plan's first year. */
QString monthName(const Statements& s, int month)
{
    const Book& book = s.book();
    const double serial = book.value(book.sheetIndex(kCash), 3, kFirstMonth + month - 1).number();
    return QLocale(QLocale::English).monthName(QDate(1899, 12, 30).addDays(qint64(serial)).month());
}

/** A month the figure names (1..12), in `phrase` ("from %1"). */
std::function<QString(const Statements&)> inMonth(std::function<int(const Statements&)> month, const char* phrase)
{
    return [=](const Statements& s) { return QString::fromLatin1(phrase).arg(monthName(s, month(s))); };
}

/** The month-end cash of a month (1..12) of a year (1..3): the later years' from their blocks of months. */
double cashAt(const Statements& s, int year, int month)
{
    if (year == 1)
        return s.month(kCash, QStringLiteral("Cash balance"), month);
    const Book& book = s.book();
    const int sheet = book.sheetIndex(kCash);
    const int block = rowOf(book, kCash, QStringLiteral("Year %1 by month").arg(year));
    EXPECT_GT(block, 0) << year;
    for (int row = block + 1; block > 0 && row <= book.lastUsedRow(sheet); ++row) {
        if (book.value(sheet, row, 1).toText() == u"Cash balance")
            return book.value(sheet, row, kFirstMonth + month - 1).number();
    }
    ADD_FAILURE() << "no cash balance for year " << year;
    return 0;
}

/** The lowest month-end cash of a year (1..3), and its month (1..12), the later one of equals. */
std::pair<double, int> lowestCash(const Statements& s, int year)
{
    std::pair<double, int> lowest{cashAt(s, year, 1), 1};
    for (int m = 2; m <= 12; ++m) {
        if (cashAt(s, year, m) <= lowest.first)
            lowest = {cashAt(s, year, m), m};
    }
    return lowest;
}

Figure lowestCashOf(int year)
{
    return [=](const Statements& s) { return lowestCash(s, year).first; };
}

std::function<int(const Statements&)> lowestCashMonthOf(int year)
{
    return [=](const Statements& s) { return lowestCash(s, year).second; };
}

/** The lowest month-end cash of the plan's three years. */
double lowestCashOfThePlan(const Statements& s)
{
    return std::min({lowestCash(s, 1).first, lowestCash(s, 2).first, lowestCash(s, 3).first});
}

/** The first month whose sales reach the break-even sales. */
int breakEvenMonth(const Statements& s)
{
    const double needed = s.at(QStringLiteral("Break-even"), QStringLiteral("Break-even sales per month"), 2);
    for (int m = 1; m <= 12; ++m) {
        if (s.month(kProfit, QStringLiteral("Sales"), m) >= needed)
            return m;
    }
    return 13;
}

/** The month from which every month of the first year makes a net profit. */
int profitableFrom(const Statements& s)
{
    int from = 13;
    while (from > 1 && s.month(kProfit, QStringLiteral("Net profit"), from - 1) > 0)
        --from;
    return from;
}

/** The first month of a row of the cash flow that holds an amount. */
std::function<int(const Statements&)> firstMonthOf(const char* label)
{
    return [=](const Statements& s) {
        int m = 1;
        while (m < 12 && s.month(kCash, QString::fromLatin1(label), m) == 0)
            ++m;
        return m;
    };
}

double beforeTax(const Statements& s, int period, bool year);

/** The figure beside `label` in a column of a sheet. */
Figure atCell(const QString& sheet, const char* label, int col)
{
    return [=](const Statements& s) { return s.at(sheet, QString::fromLatin1(label), col); };
}

/** The figure beside `label` in a month's column (1..12) of a sheet. */
Figure inMonthOf(const QString& sheet, const char* label, int month)
{
    return [=](const Statements& s) { return s.month(sheet, QString::fromLatin1(label), month); };
}

/** The figure beside `label` in a year's column (1..) of a sheet. */
Figure inYear(const QString& sheet, const char* label, int year)
{
    return [=](const Statements& s) { return s.year(sheet, QString::fromLatin1(label), year); };
}

/** The figure beside `label` on the balance sheet at the end of a year (1..). */
Figure onBalance(const char* label, int end)
{
    return [=](const Statements& s) { return s.balance(QString::fromLatin1(label), end); };
}

/** A rate of the General Assumptions table in per cent. */
Figure assumed(const char* name)
{
    return [=](const Statements& s) { return 100 * s.book().evaluate(QString::fromLatin1(name)).number(); };
}

/** Payroll with its burden as a share of a year's sales, in per cent. */
Figure payrollShare(int year)
{
    return [=](const Statements& s) {
        return 100 * s.year(kPersonnel, QStringLiteral("Total personnel cost"), year) /
               s.year(kProfit, QStringLiteral("Sales"), year);
    };
}

/** A product's unit cost as a share of its price, in per cent: `product` is its row in a block (0, 1). */
Figure costShare(int product)
{
    return [=](const Statements& s) {
        return 100 * s.below(kSales, QStringLiteral("Direct unit costs"), 1 + product, kFirstMonth) /
               s.below(kSales, QStringLiteral("Unit prices"), 1 + product, kFirstMonth);
    };
}

/** The years a start-up loan takes to repay at the first year's repayments. */
Figure yearsToRepay(const QString& sheet, const char* loan, int col)
{
    return [=](const Statements& s) {
        return s.at(sheet, QString::fromLatin1(loan), col) / s.year(kCash, QStringLiteral("Loan repayment"), 2);
    };
}

/** The last past year's operating profit: its gross margin less its operating expenses. */
double lastYearsOperatingProfit(const Statements& s)
{
    const QString past = QStringLiteral("Past Performance");
    return s.at(past, QStringLiteral("Gross margin"), 4) - s.at(past, QStringLiteral("Operating expenses"), 4);
}

const QString kBreakEven = QStringLiteral("Break-even");
const QString kPast = QStringLiteral("Past Performance");

const Quote kQuotes[] = {
    {"BakerySales", kBakery, "Executive Summary", amount(1000, inYear(kProfit, "Sales", 1))},
    {"BakeryFirstYearsLoss",
     kBakery,
     "Executive Summary",
     amount(100, [](const Statements& s) { return -s.year(kProfit, QStringLiteral("Net profit"), 1); }, "loss of %1")},
    {"BakeryProfitableMonths", kBakery, "Executive Summary", inMonth(profitableFrom, "every month from %1")},
    {"BakeryLoan", kBakery, "Executive Summary", amount(1, atCell(kStartup, "Loan", 2))},
    {"BakeryOwnersMoney", kBakery, "Executive Summary", amount(1, atCell(kStartup, "Owner investment", 2))},
    {"BakeryFirstYearsSalesObjective", kBakery, "Objectives", amount(1000, inYear(kProfit, "Sales", 1))},
    {"BakerySecondYearsSales", kBakery, "Objectives", amount(1000, inYear(kProfit, "Sales", 2))},
    {"BakeryMarginObjective",
     kBakery,
     "Objectives",
     atLeast(5, atCell(kBreakEven, "Average gross margin, % of sales", 2), "above %1 percent")},
    {"BakeryLoavesInDecember",
     kBakery,
     "Objectives",
     atLeast(100, [](const Statements& s) { return s.below(kSales, QStringLiteral("Unit sales"), 1, kFirstMonth + 11); })},
    {"BakeryCateringInDecember",
     kBakery,
     "Objectives",
     atLeast(10,
             [](const Statements& s) { return s.below(kSales, QStringLiteral("Unit sales"), 2, kFirstMonth + 11); },
             "%1 catering orders")},
    {"BakeryPayrollShareFirstYear", kBakery, "Keys to Success", amount(1, payrollShare(1), "%1 percent of sales")},
    {"BakeryPayrollShareSecondYear", kBakery, "Keys to Success", amount(1, payrollShare(2), "%1 percent of sales")},
    {"BakeryPayrollShareThirdYear", kBakery, "Keys to Success", amount(1, payrollShare(3), "%1 percent in the third")},
    {"BakeryStartUpCosts", kBakery, "Start-up Summary", amount(1, atCell(kStartup, "Total requirements", 2))},
    {"BakeryEquipment", kBakery, "Start-up Summary", amount(1, atCell(kStartup, "Equipment", 2), "%1 for ovens")},
    {"BakeryFirstStock", kBakery, "Start-up Summary", amount(1, atCell(kStartup, "Inventory", 2), "%1 for the first")},
    {"BakeryStartUpExpenses",
     kBakery,
     "Start-up Summary",
     amount(1, atCell(kStartup, "Total start-up expenses", 2), "%1 for legal")},
    {"BakeryCashRequired", kBakery, "Start-up Summary", amount(1, atCell(kStartup, "Cash required", 2), "%1 of cash")},
    {"BakeryCashAtOpening", kBakery, "Start-up Summary", amount(1, atCell(kStartup, "Cash at opening", 2))},
    {"BakeryLoafPrice",
     kBakery,
     "Product and Service Description",
     amount(0.01, [](const Statements& s) { return s.below(kSales, QStringLiteral("Unit prices"), 1, kFirstMonth); })},
    {"BakeryCateringPrice",
     kBakery,
     "Product and Service Description",
     amount(1, [](const Statements& s) { return s.below(kSales, QStringLiteral("Unit prices"), 2, kFirstMonth); })},
    {"BakeryLoafCost", kBakery, "Sourcing and Fulfilment", amount(1, costShare(0), "%1 percent of the price")},
    {"BakeryCateringCost", kBakery, "Sourcing and Fulfilment", amount(1, costShare(1), "%1 percent of a catering")},
    {"BakeryMarketingMonth", kBakery, "Marketing Strategy", amount(1, inMonthOf(kProfit, "Marketing", 2), "%1 a month")},
    {"BakeryMarketing", kBakery, "Marketing Strategy", amount(100, inYear(kProfit, "Marketing", 1))},
    {"BakeryPayroll", kBakery, "Personnel Plan", amount(100, atCell(kPersonnel, "Total payroll", kYear1))},
    {"BakeryPersonnelCost",
     kBakery,
     "Personnel Plan",
     amount(100, atCell(kPersonnel, "Total personnel cost", kYear1), "%1 with its charges")},
    {"BakerySecondYearsPayroll", kBakery, "Personnel Plan", amount(100, atCell(kPersonnel, "Total payroll", kYear1 + 1))},
    {"BakeryBreakEvenMonth", kBakery, "Financial Plan", inMonth(breakEvenMonth, "breaks even in %1")},
    {"BakeryProfitableMonthsInThePlan", kBakery, "Financial Plan", inMonth(profitableFrom, "every month from %1")},
    {"BakeryLowestCashOfThePlan", kBakery, "Financial Plan", atLeast(1000, lowestCashOfThePlan, "never falls below %1")},
    {"BakeryLoanInThePlan", kBakery, "Financial Plan", amount(1, atCell(kStartup, "Loan", 2), "loan of %1")},
    {"BakeryRepayment", kBakery, "Financial Plan", amount(1, inMonthOf(kCash, "Loan repayment", 1), "%1 a month")},
    {"BakeryYearsToRepay", kBakery, "Financial Plan", inWords(yearsToRepay(kStartup, "Loan", 2), "over %1 years")},
    {"BakeryLoanRate",
     kBakery,
     "Important Assumptions",
     amount(0.1, atCell(kStartup, "Interest rate on the loan, % a year", 2), "loan: %1 percent")},
    {"BakeryTaxRate", kBakery, "Important Assumptions", amount(1, assumed("PS_TaxRate"), "profits: %1 percent")},
    {"BakerySupplierDays",
     kBakery,
     "Important Assumptions",
     amount(1, [](const Statements& s) { return 30 * s.at(kCash, QStringLiteral("Months taken to pay suppliers"), 2); },
            "paid in %1 days")},
    {"BakerySalesGrowth", kBakery, "Important Assumptions", amount(1, assumed("PS_SalesGrowth"), "grow %1 percent")},
    {"BakeryExpenseGrowth",
     kBakery,
     "Important Assumptions",
     amount(1, assumed("PS_ExpenseGrowth"), "costs and pay %1 percent")},
    {"BakeryPayrollBurden", kBakery, "Important Assumptions", amount(1, assumed("PS_PayrollBurden"), "%1 percent of pay")},
    {"BakeryInterestOnCash",
     kBakery,
     "Important Assumptions",
     amount(1, assumed("PS_InterestRate"), "the bank pays %1 percent")},
    {"BakeryEquipmentLife",
     kBakery,
     "Important Assumptions",
     inWords(atCell(kCash, "Years over which equipment is depreciated", 2), "over %1 years")},
    {"BakeryFixedCosts",
     kBakery,
     "Break-even Analysis",
     amount(100, atCell(kBreakEven, "Average monthly fixed costs", 2), "about %1 a month")},
    {"BakeryMargin", kBakery, "Break-even Analysis", amount(0.1, atCell(kBreakEven, "Average gross margin, % of sales", 2))},
    {"BakeryBreakEven", kBakery, "Break-even Analysis", amount(100, atCell(kBreakEven, "Break-even sales per month", 2))},
    {"BakeryBreakEvenReached", kBakery, "Break-even Analysis", inMonth(breakEvenMonth, "reaches in %1")},
    {"BakeryFirstYearsLossInTheStatement",
     kBakery,
     "Projected Profit and Loss",
     amount(100, [](const Statements& s) { return -s.year(kProfit, QStringLiteral("Net profit"), 1); }, "loss of %1")},
    {"BakerySecondYearsProfit",
     kBakery,
     "Projected Profit and Loss",
     amount(100, [](const Statements& s) { return beforeTax(s, 2, true); }, "profit of %1 before tax")},
    {"BakerySecondYearsNetProfit",
     kBakery,
     "Projected Profit and Loss",
     amount(100, inYear(kProfit, "Net profit", 2), "%1 after it")},
    {"BakeryThirdYearsProfit",
     kBakery,
     "Projected Profit and Loss",
     amount(100, [](const Statements& s) { return beforeTax(s, 3, true); }, "third %1 before tax")},
    {"BakeryLowestCash", kBakery, "Projected Cash Flow", amount(100, lowestCashOf(1), "at %1")},
    {"BakeryLowestCashMonth", kBakery, "Projected Cash Flow", inMonth(lowestCashMonthOf(1), "lowest in %1")},
    {"BakeryCashAtTheFirstYearsEnd",
     kBakery,
     "Projected Cash Flow",
     amount(100, onBalance("Cash", 1), "first year at %1")},
    {"BakerySecondYearsLowestCash", kBakery, "Projected Cash Flow", amount(100, lowestCashOf(2), "dips to %1")},
    {"BakerySecondYearsLowestCashMonth",
     kBakery,
     "Projected Cash Flow",
     inMonth(lowestCashMonthOf(2), "in %1 and ends")},
    {"BakeryCashAtTheSecondYearsEnd", kBakery, "Projected Cash Flow", amount(100, onBalance("Cash", 2), "ends at %1")},
    {"BakeryEquipmentAfterTwoYears",
     kBakery,
     "Projected Balance Sheet",
     amount(1, onBalance("Equipment, net of depreciation", 2))},
    {"BakeryLoanAfterTwoYears", kBakery, "Projected Balance Sheet", amount(1, onBalance("Loan", 2))},

    {"GardenLoan", kGarden, "Executive Summary", amount(1, inYear(kCash, "New loans received", 1))},
    {"GardenLastYearsSalesInTheSummary", kGarden, "Executive Summary", amount(1, atCell(kPast, "Sales", 4), "from %1")},
    {"GardenSales", kGarden, "Executive Summary", amount(1000, inYear(kProfit, "Sales", 1))},
    {"GardenNewContracts",
     kGarden,
     "Executive Summary",
     amount(1,
            [](const Statements& s) {
                return s.below(kSales, QStringLiteral("Unit sales"), 1, kFirstMonth + 11) -
                       s.below(kSales, QStringLiteral("Unit sales"), 1, kFirstMonth);
            },
            "%1 new contracts")},
    {"GardenContractPrice",
     kGarden,
     "Objectives",
     amount(1, [](const Statements& s) { return s.below(kSales, QStringLiteral("Unit prices"), 1, kFirstMonth); },
            "at %1 or more")},
    {"GardenFirstPastYear", kGarden, "Company History", yearOf([](const Statements& s) {
         return s.book().value(s.book().sheetIndex(kPast), 3, 2).number();
     })},
    {"GardenOwnersMoney", kGarden, "Company History", amount(1, atCell(kPast, "Paid-in capital", 4), "%1 of the owner")},
    {"GardenFirstPastYearsSales", kGarden, "Company History", amount(1, atCell(kPast, "Sales", 2))},
    {"GardenLastYearsSales", kGarden, "Company History", amount(1, atCell(kPast, "Sales", 4))},
    {"GardenLastYearsOperatingProfit",
     kGarden,
     "Company History",
     amount(1, lastYearsOperatingProfit, "operating profit of %1")},
    {"GardenContractPriceOfTheService",
     kGarden,
     "Product and Service Description",
     amount(1, [](const Statements& s) { return s.below(kSales, QStringLiteral("Unit prices"), 1, kFirstMonth); },
            "from %1 a month")},
    {"GardenSecondYearsPayroll",
     kGarden,
     "Personnel Plan",
     amount(100, atCell(kPersonnel, "Total payroll", kYear1 + 1), "payroll %1 in year two")},
    {"GardenLastYearsSalesInThePlan", kGarden, "Financial Plan", amount(1, atCell(kPast, "Sales", 4), "from %1")},
    {"GardenSalesInThePlan", kGarden, "Financial Plan", amount(1000, inYear(kProfit, "Sales", 1), "to %1")},
    {"GardenLoanInThePlan", kGarden, "Financial Plan", amount(1, inYear(kCash, "New loans received", 1), "loan of %1")},
    {"GardenLoanMonth", kGarden, "Financial Plan", inMonth(firstMonthOf("New loans received"), "arrives in %1")},
    {"GardenYearsToRepay",
     kGarden,
     "Financial Plan",
     inWords(yearsToRepay(kCash, "New loans received", kYear1), "over %1 years")},
    {"GardenFirstRepayment", kGarden, "Financial Plan", inMonth(firstMonthOf("Loan repayment"), "from %1")},
    {"GardenLowestCashOfThePlan", kGarden, "Financial Plan", atLeast(1000, lowestCashOfThePlan, "above %1 in every")},
    {"GardenLoanRate",
     kGarden,
     "Important Assumptions",
     amount(1, inMonthOf(kCash, "Interest rate on loans, % a year", 1), "loan: %1 percent")},
    {"GardenSalesGrowth", kGarden, "Important Assumptions", amount(1, assumed("PS_SalesGrowth"), "grow %1 percent")},
    {"GardenExpenseGrowth",
     kGarden,
     "Important Assumptions",
     amount(1, assumed("PS_ExpenseGrowth"), "other costs %1 percent")},
    {"GardenEquipmentLife",
     kGarden,
     "Important Assumptions",
     inWords(atCell(kCash, "Years over which equipment is depreciated", 2), "over %1 years")},
    {"GardenFixedCosts",
     kGarden,
     "Break-even Analysis",
     amount(100, atCell(kBreakEven, "Average monthly fixed costs", 2), "about %1 a month")},
    {"GardenMargin",
     kGarden,
     "Break-even Analysis",
     amount(1, atCell(kBreakEven, "Average gross margin, % of sales", 2), "%1 percent")},
    {"GardenBreakEven", kGarden, "Break-even Analysis", amount(100, atCell(kBreakEven, "Break-even sales per month", 2))},
    {"GardenBreakEvenReached", kGarden, "Break-even Analysis", inMonth(breakEvenMonth, "reach from %1")},
    {"GardenLastYearsOperatingProfitInTheStatement",
     kGarden,
     "Projected Profit and Loss",
     amount(1, lastYearsOperatingProfit, "from %1 last year")},
    {"GardenFirstYearsOperatingProfit",
     kGarden,
     "Projected Profit and Loss",
     amount(100, inYear(kProfit, "Profit before interest and taxes", 1))},
    {"GardenSecondYearsOperatingProfit",
     kGarden,
     "Projected Profit and Loss",
     amount(100, inYear(kProfit, "Profit before interest and taxes", 2))},
    {"GardenFirstYearsNetProfit", kGarden, "Projected Profit and Loss", amount(100, inYear(kProfit, "Net profit", 1))},
    {"GardenSecondYearsNetProfit", kGarden, "Projected Profit and Loss", amount(100, inYear(kProfit, "Net profit", 2))},
    {"GardenLowestCash", kGarden, "Projected Cash Flow", amount(100, lowestCashOf(1), "at %1")},
    {"GardenLowestCashMonth", kGarden, "Projected Cash Flow", inMonth(lowestCashMonthOf(1), "tightest in %1")},
    {"GardenVanMonth", kGarden, "Projected Cash Flow", inMonth(firstMonthOf("Equipment bought"), "tightest in %1")},
    {"GardenCashAtTheYearsEnd", kGarden, "Projected Cash Flow", amount(100, onBalance("Cash", 1), "year at %1")},
    {"GardenVansAfterTwoYears",
     kGarden,
     "Projected Balance Sheet",
     amount(100, onBalance("Equipment, net of depreciation", 2))},
    {"GardenLoanAfterTwoYears", kGarden, "Projected Balance Sheet", amount(1000, onBalance("Loan", 2))},
};

/** A sample's statements, exported once. */
const Statements& sampleStatements(const char* sample)
{
    static std::map<std::string, Statements> exported;
    auto found = exported.find(sample);
    if (found == exported.end()) {
        Plan plan(QStringLiteral("Samples/") + QString::fromLatin1(sample) + u".xlsx");
        EXPECT_TRUE(plan.ok()) << sample;
        found = exported.emplace(sample, plan.exported()).first;
    }
    return found->second;
}

/** Whether `text` holds `quoted` as it stands, not inside a longer number or word ("300" is not in "1,300"). */
bool quotes(const QString& text, const QString& quoted)
{
    const QRegularExpression alone(QStringLiteral("(?<![\\w.,])") + QRegularExpression::escape(quoted) +
                                   QStringLiteral("(?![\\w]|[.,]\\d)"));
    return alone.match(text).hasMatch();
}

class SampleText : public testing::TestWithParam<Quote>
{
};

// A sample's text quotes its own tables, and so do its paragraph among the edition's examples of the topic and, for
// the sample whose paragraphs come first, the example the topic's instructions show: each figure is the exported
// workbook's, rounded as the text rounds it, where the text puts it.
TEST_P(SampleText, QuotesItsOwnTables)
{
    const Quote& q = GetParam();
    const QString shown = q.shown(sampleStatements(q.sample.file));
    QString id;
    const QString topic = topicText(QString::fromLatin1(q.sample.file), QString::fromLatin1(q.topic), &id);
    ASSERT_FALSE(topic.isEmpty()) << q.topic;
    std::vector<std::pair<std::string, QString>> places{{"the sample's topic", topic}};
    const QStringList examples = topicExamples(id);
    ASSERT_GT(examples.size(), q.sample.example) << q.topic << ": no example of the sample";
    places.emplace_back("its example", examples.at(q.sample.example));
    if (q.sample.example == 0) {
        const QStringList shownInInstructions = instructionExamples(id);
        ASSERT_FALSE(shownInInstructions.isEmpty()) << q.topic << ": no example in the instructions";
        for (const QString& paragraph : shownInInstructions)
            places.emplace_back("the instructions' example", paragraph);
    }
    for (const auto& [place, text] : places)
        EXPECT_TRUE(quotes(text, shown)) << q.topic << ", " << place << ", should say \"" << shown.toStdString()
                                         << "\": " << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleText, testing::ValuesIn(kQuotes), testsupport::CaseName{});

/** The month (1..12) a milestone of a sample's workbook starts in, and its budget. */
std::pair<int, double> milestone(const Statements& s, const char* name)
{
    const Book& book = s.book();
    const int sheet = book.sheetIndex(QStringLiteral("Milestones"));
    const int row = rowOf(book, QStringLiteral("Milestones"), QString::fromLatin1(name));
    EXPECT_GT(row, 0) << name;
    const double start = book.value(sheet, row, 2).number();
    const double planStart = book.value(book.sheetIndex(kCash), 3, kFirstMonth).number();
    // Dates as day numbers: the months between the plan's first day and the milestone's start.
    const QDate epoch(1899, 12, 30);
    const QDate first = epoch.addDays(qint64(planStart));
    const QDate begins = epoch.addDays(qint64(start));
    return {(begins.year() - first.year()) * 12 + begins.month() - first.month() + 1,
            book.value(sheet, row, 4).number()};
}

// What a sample's milestones and staff say happens is what its tables count: each campaign's budget is spent on
// marketing in its month, the van is bought for its budget, the shop assistant is paid from the month the text names.
TEST(SampleTables, AgreeWithTheirMilestonesAndStaff)
{
    Plan bakery(QStringLiteral("Samples/HarbourStreetBakery.xlsx"));
    ASSERT_TRUE(bakery.ok());
    const Statements b = bakery.exported();
    const QString marketing = QStringLiteral("Marketing");
    const double monthly = b.month(kProfit, marketing, 2);
    std::array<double, 13> campaigns{};
    for (const char* name : {"Opening week promotion", "Catering menu launched", "Website orders open"}) {
        const auto [month, budget] = milestone(b, name);
        ASSERT_GE(month, 1) << name;
        campaigns.at(size_t(month)) += budget;
    }
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(b.month(kProfit, marketing, m), monthly + campaigns.at(size_t(m))) << m;
    const QString assistant = QStringLiteral("Shop assistant (part-time)");
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(b.month(QStringLiteral("Personnel"), assistant, m) > 0, m >= 4) << "pay, month " << m;
        EXPECT_EQ(b.below(QStringLiteral("Personnel"), QStringLiteral("Headcount"), 3, kFirstMonth + m - 1) > 0, m >= 4)
            << "headcount, month " << m;
    }
    EXPECT_TRUE(topicText(QStringLiteral("HarbourStreetBakery"), QStringLiteral("Personnel Plan"))
                    .contains(QStringLiteral("shop assistant from April")));

    Plan garden(QStringLiteral("Samples/GreenLaneGardenServices.xlsx"));
    ASSERT_TRUE(garden.ok());
    const Statements g = garden.exported();
    const auto [vanMonth, vanBudget] = milestone(g, "Second van bought");
    EXPECT_EQ(g.month(kCash, QStringLiteral("Equipment bought"), vanMonth), vanBudget);
    EXPECT_EQ(milestone(g, "Limited company formed").first, 12) << "formed at the end of the plan's first year";
    EXPECT_LT(milestone(g, "Second gardener hired").first, 12);
    const QString ownership = topicText(QStringLiteral("GreenLaneGardenServices"), QStringLiteral("Company Ownership"));
    EXPECT_TRUE(ownership.contains(QStringLiteral("at the end of the plan's first year"))) << ownership.toStdString();
}

/** A plan's figures and what its exported statements must show. */
struct Scenario
{
    const char* name;
    const char* workbook; // from the edition's folder
    std::function<void(Plan&)> inputs;
    std::function<void(const Statements&)> checks;
};

/** A start-up with the owner's money, a loan and equipment, and a month of sales that covers its costs. */
void startupWithLoan(Plan& plan, double loan, double rate, double repayment)
{
    plan.startup(QStringLiteral("Owner investment"), 20000);
    plan.startup(QStringLiteral("Loan"), loan);
    plan.startup(QStringLiteral("Equipment"), 30000);
    if (rate > 0)
        plan.startup(QStringLiteral("Interest rate on the loan, % a year"), rate);
    plan.months(kCash, QStringLiteral("Loan repayments due"), 1, 12, QString::number(repayment));
}

/** The profit before tax of a month (1..12) or, with `year`, of a year. */
double beforeTax(const Statements& s, int period, bool year)
{
    const std::pair<const char*, double> terms[] = {
        {"Profit before interest and taxes", 1}, {"Interest income", 1}, {"Interest expense", -1}};
    double sum = 0;
    for (const auto& [label, sign] : terms) {
        const QString row = QString::fromLatin1(label);
        sum += sign * (year ? s.year(kProfit, row, period) : s.month(kProfit, row, period));
    }
    return sum;
}

/** The tax of each month brings the year's tax so far to the rate on the year's profit before tax so far. */
void taxFollowsTheYearSoFar(const Statements& s)
{
    double profit = 0;
    double taxes = 0;
    for (int m = 1; m <= 12; ++m) {
        profit += beforeTax(s, m, false);
        taxes += s.month(kProfit, QStringLiteral("Taxes incurred"), m);
        EXPECT_NEAR(taxes, std::max(0.0, profit) * s.taxRate(), kSettled) << m;
        EXPECT_NEAR(s.month(kProfit, QStringLiteral("Net profit"), m),
                    beforeTax(s, m, false) - s.month(kProfit, QStringLiteral("Taxes incurred"), m),
                    kSettled)
            << m;
    }
    EXPECT_NEAR(s.year(kProfit, QStringLiteral("Taxes incurred"), 1),
                std::max(0.0, beforeTax(s, 1, true)) * s.taxRate(),
                kSettled);
}

/** How much a row of the profit and loss grew from the year before to year `y`. */
double grown(const Statements& s, const QString& label, int y)
{
    return s.year(kProfit, label, y) / s.year(kProfit, label, y - 1);
}

/** A business already trading whose last past year ends with `net` of equipment after `depreciated` of it. */
void alreadyTrading(Plan& plan, double net, double depreciated)
{
    plan.setting(QStringLiteral("PS_Startup"), false);
    const QString past = QStringLiteral("Past Performance");
    const int lastYear = 4; // column D
    plan.type(past, QStringLiteral("Cash"), lastYear, QStringLiteral("10000"));
    plan.type(past, QStringLiteral("Accumulated depreciation"), lastYear, QString::number(depreciated));
    const int row = rowOf(plan.book(), past, QStringLiteral("Accumulated depreciation")) - 1;
    plan.book().setEntry(plan.book().sheetIndex(past), row, lastYear, QString::number(net + depreciated));
    plan.type(past, QStringLiteral("Paid-in capital"), lastYear, QString::number(net + 10000));
}

// Past Performance takes the retained earnings typed in, and a history whose sides do not meet says by how much, in
// its own table and in the balance sheet the plan opens with.
TEST(FinancialModel, APastBalanceSheetThatDoesNotBalanceSaysByHowMuch)
{
    Plan plan(QStringLiteral("default.xlsx"));
    ASSERT_TRUE(plan.ok());
    alreadyTrading(plan, 18000, 12000);
    const QString past = QStringLiteral("Past Performance");
    plan.type(past, QStringLiteral("Retained earnings"), 4, QStringLiteral("-8100"));
    const Statements s = plan.exported();
    EXPECT_EQ(s.at(past, QStringLiteral("Difference (should be zero)"), 4), 8100);
    EXPECT_EQ(s.balance(QStringLiteral("Retained earnings"), 0), -8100) << "as typed";
    // The check does not call itself always zero: it says where its difference comes from, at every year's end.
    EXPECT_EQ(rowOf(s.book(), kBalance, QStringLiteral("Difference (always zero)")), 0);
    for (int end = 0; end <= 3; ++end)
        EXPECT_EQ(s.balance(QStringLiteral("Difference (the history in Past Performance does not balance)"), end), 8100)
            << end;
}

/** Repayments due without a loan repay nothing, in any month or year: the loan is never below zero. */
void expectNoRepaymentWithoutALoan(const Statements& s)
{
    EXPECT_GT(s.year(kCash, QStringLiteral("Loan repayments due"), 2), 0) << "repayments are still due";
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(s.year(kCash, QStringLiteral("Loan repayment"), y), 0) << y;
        EXPECT_EQ(s.balance(QStringLiteral("Loan"), y), 0) << y;
        EXPECT_EQ(s.year(kProfit, QStringLiteral("Interest expense"), y), 0) << y;
    }
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(s.month(kCash, QStringLiteral("Loan balance"), m), 0) << m;
}

// The life's label when the model takes the years typed as one.
const QString kLifeTakenAsOneYear =
    QStringLiteral("Years over which equipment is depreciated (taken as 1: type the years, 1 or more)");

/** 12,000 of start-up equipment over a life typed as `years`, which the model takes as one year and says so. */
Scenario lifeTakenAsOneYear(const char* name, const char* years)
{
    return {name,
            "default.xlsx",
            [years](Plan& plan) {
                plan.startup(QStringLiteral("Owner investment"), 20000);
                plan.startup(QStringLiteral("Equipment"), 12000);
                plan.type(kCash, QStringLiteral("Years over which equipment is depreciated"), 2, QString::fromLatin1(years));
            },
            [](const Statements& s) {
                EXPECT_NEAR(s.month(kProfit, QStringLiteral("Depreciation"), 1), 1000, 1e-9) << "over a year";
                EXPECT_GT(rowOf(s.book(), kCash, kLifeTakenAsOneYear), 0);
            }};
}

const Scenario kScenarios[] = {
    {"LoanInterestFollowsTheBalanceAndIsPaid",
     "default.xlsx",
     [](Plan& plan) { startupWithLoan(plan, 50000, 6, 1000); },
     [](const Statements& s) {
         const QString interest = QStringLiteral("Interest expense");
         EXPECT_NEAR(s.month(kProfit, interest, 1), 50000 * 0.06 / 12, 1e-9);
         EXPECT_NEAR(s.month(kProfit, interest, 2), 49000 * 0.06 / 12, 1e-9);
         EXPECT_NEAR(s.year(kProfit, interest, 1), (50000 + 39000) / 2.0 * 12 * 0.06 / 12, 1e-6);
         for (int m = 1; m <= 12; ++m)
             EXPECT_EQ(s.month(kCash, QStringLiteral("Interest paid"), m), s.month(kProfit, interest, m)) << m;
         EXPECT_EQ(s.balance(QStringLiteral("Loan"), 1), 38000);
         EXPECT_EQ(s.year(kCash, QStringLiteral("Loan repayment"), 1), 12000);
     }},
    {"ALoanWithoutARateCostsNothing",
     "default.xlsx",
     [](Plan& plan) { startupWithLoan(plan, 50000, 0, 1000); },
     [](const Statements& s) {
         EXPECT_EQ(s.year(kProfit, QStringLiteral("Interest expense"), 1), 0);
         EXPECT_EQ(s.year(kCash, QStringLiteral("Interest paid"), 1), 0);
         EXPECT_EQ(s.balance(QStringLiteral("Loan"), 1), 38000);
     }},
    {"RepaymentsStopAtTheBalance",
     "default.xlsx",
     [](Plan& plan) { startupWithLoan(plan, 1000, 12, 300); },
     [](const Statements& s) {
         const double repaid[] = {300, 300, 300, 100, 0};
         for (int m = 1; m <= 5; ++m)
             EXPECT_EQ(s.month(kCash, QStringLiteral("Loan repayment"), m), repaid[m - 1]) << m;
         EXPECT_EQ(s.month(kCash, QStringLiteral("Loan balance"), 4), 0);
         EXPECT_NEAR(s.month(kProfit, QStringLiteral("Interest expense"), 4), 100 * 0.01, 1e-9);
         EXPECT_EQ(s.month(kProfit, QStringLiteral("Interest expense"), 5), 0);
         EXPECT_EQ(s.balance(QStringLiteral("Loan"), 1), 0);
     }},
    {"RepaymentsWithoutALoanRepayNothing",
     "default.xlsx",
     [](Plan& plan) { plan.months(kCash, QStringLiteral("Loan repayments due"), 1, 12, QStringLiteral("250")); },
     &expectNoRepaymentWithoutALoan},
    // The garden service's loan and van of January and February gone, as a start moved to March leaves it: its
    // repayments due stay, and no cash goes out for the loan it no longer holds.
    {"TheGardenServiceWithoutItsLoanRepaysNothing",
     "Samples/GreenLaneGardenServices.xlsx",
     [](Plan& plan) {
         plan.months(kCash, QStringLiteral("New loans received"), 1, 1, QStringLiteral("0"));
         plan.months(kCash, QStringLiteral("Equipment bought"), 2, 2, QStringLiteral("0"));
     },
     &expectNoRepaymentWithoutALoan},
    {"ARateTypedInAMonthHoldsFromThatMonthOn",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 12000, 6, 0);
         plan.type(kCash, QStringLiteral("Interest rate on loans, % a year"), kFirstMonth + 6, QStringLiteral("9"));
     },
     [](const Statements& s) {
         for (int m = 1; m <= 12; ++m)
             EXPECT_NEAR(s.month(kProfit, QStringLiteral("Interest expense"), m), m < 7 ? 60 : 90, 1e-9) << m;
     }},
    {"AYearThatLosesMoneyIsChargedNoTax",
     "default.xlsx",
     [](Plan& plan) {
         plan.sell(1, 6, 100, 100);
         plan.months(kProfit, QStringLiteral("Rent"), 1, 12, QStringLiteral("6000"));
     },
     [](const Statements& s) {
         EXPECT_GT(s.month(kProfit, QStringLiteral("Taxes incurred"), 1), 0) << "a profitable month";
         EXPECT_LT(beforeTax(s, 1, true), 0);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Taxes incurred"), 1), 0, 1e-9);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Net profit"), 1), beforeTax(s, 1, true), 1e-6);
         taxFollowsTheYearSoFar(s);
     }},
    {"AProfitableYearIsChargedTheRateOnItsProfit",
     "default.xlsx",
     [](Plan& plan) {
         plan.sell(1, 6, 100, 100);
         plan.months(kProfit, QStringLiteral("Rent"), 1, 12, QStringLiteral("3000"));
     },
     [](const Statements& s) {
         EXPECT_GT(beforeTax(s, 1, true), 24000);
         EXPECT_LT(s.month(kProfit, QStringLiteral("Taxes incurred"), 7), 0) << "a losing month gives tax back";
         taxFollowsTheYearSoFar(s);
     }},
    {"ALossIsSetOffAgainstTheLaterYearsProfit",
     "default.xlsx",
     [](Plan& plan) {
         plan.setting(QStringLiteral("PS_SalesGrowth"), 0.6);
         plan.sell(1, 12, 100, 100);
         plan.months(kProfit, QStringLiteral("Rent"), 1, 12, QStringLiteral("14000"));
     },
     [](const Statements& s) {
         const double lost = -(beforeTax(s, 1, true));
         ASSERT_GT(lost, 40000);
         EXPECT_LT(beforeTax(s, 2, true), lost) << "the second year's profit does not make up the first year's loss";
         EXPECT_GT(beforeTax(s, 2, true), 0);
         EXPECT_EQ(s.year(kProfit, QStringLiteral("Taxes incurred"), 2), 0);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Taxes incurred"), 3),
                     (beforeTax(s, 3, true) - (lost - beforeTax(s, 2, true))) * s.taxRate(),
                     kSettled)
             << "the third year is taxed on what is left after the losses";
     }},
    {"TheBakerysTaxFollowsItsYear", "Samples/HarbourStreetBakery.xlsx", [](Plan&) {}, &taxFollowsTheYearSoFar},
    {"MoneyInAndOutDuringTheYearReachesTheBalanceSheet",
     "default.xlsx",
     [](Plan& plan) {
         plan.sell(1, 12, 100, 100);
         plan.months(kCash, QStringLiteral("New loans received"), 3, 3, QStringLiteral("20000"));
         plan.months(kCash, QStringLiteral("Loan repayments due"), 4, 12, QStringLiteral("500"));
         plan.months(kCash, QStringLiteral("Interest rate on loans, % a year"), 1, 1, QStringLiteral("6"));
         plan.months(kCash, QStringLiteral("Owner money put in"), 2, 2, QStringLiteral("5000"));
         plan.months(kCash, QStringLiteral("Owner money drawn"), 6, 6, QStringLiteral("1000"));
         plan.months(kCash, QStringLiteral("Owner money drawn"), 12, 12, QStringLiteral("1000"));
         plan.months(kCash, QStringLiteral("Equipment bought"), 3, 3, QStringLiteral("12000"));
     },
     [](const Statements& s) {
         EXPECT_EQ(s.month(kProfit, QStringLiteral("Interest expense"), 3), 0) << "received during the month";
         EXPECT_NEAR(s.month(kProfit, QStringLiteral("Interest expense"), 4), 100, 1e-9);
         EXPECT_EQ(s.balance(QStringLiteral("Loan"), 1), 20000 - 9 * 500);
         // Bought in March, the equipment is depreciated over five years from April.
         EXPECT_EQ(s.month(kProfit, QStringLiteral("Depreciation"), 3), 0);
         EXPECT_NEAR(s.month(kProfit, QStringLiteral("Depreciation"), 4), 12000 / 60.0, 1e-9);
         EXPECT_NEAR(s.balance(QStringLiteral("Equipment, net of depreciation"), 1), 12000 - 9 * 200, 1e-9);
         EXPECT_EQ(s.balance(QStringLiteral("Owner investment"), 1),
                   s.balance(QStringLiteral("Owner investment"), 0) + 5000);
         EXPECT_NEAR(s.balance(QStringLiteral("Retained earnings"), 1),
                     s.balance(QStringLiteral("Retained earnings"), 0) +
                         s.year(kProfit, QStringLiteral("Net profit"), 1) - 2000,
                     1e-6)
             << "the drawings come out of the earnings, not the profit";
         const QString net = QStringLiteral("Net cash flow");
         EXPECT_NEAR(
             s.month(kCash, net, 3) - s.month(kCash, net, 4),
             20000 - 12000 + 500 + s.month(kCash, QStringLiteral("Interest paid"), 4) -
                 (s.month(kCash, QStringLiteral("Taxes paid"), 3) - s.month(kCash, QStringLiteral("Taxes paid"), 4)),
             1e-6)
             << "the loan and the equipment in March, a repayment and interest in April";
     }},
    {"DrawingsGoOnInTheLaterYearsUntilAnotherFigureIsTyped",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 20000, 7, 400);
         plan.sell(1, 12, 100, 100);
         plan.months(kCash, QStringLiteral("Owner money drawn"), 1, 12, QStringLiteral("1500"));
         plan.months(kCash, QStringLiteral("Owner money put in"), 6, 6, QStringLiteral("3000"));
         plan.months(kCash, QStringLiteral("Equipment bought"), 4, 4, QStringLiteral("6000"));
     },
     [](const Statements& s) {
         const QString drawn = QStringLiteral("Owner money drawn");
         for (int y = 1; y <= 3; ++y)
             EXPECT_EQ(s.year(kCash, drawn, y), 18000) << y;
         for (const char* once : {"Owner money put in", "Equipment bought", "New loans received"})
             EXPECT_EQ(s.year(kCash, QString::fromLatin1(once), 2), 0) << once << " is the first year's own";
         EXPECT_EQ(s.year(kCash, QStringLiteral("Loan repayment"), 2), 4800) << "as repayments go on";
     }},
    {"ADrawingTypedInALaterYearGoesOnFromThatYear",
     "default.xlsx",
     [](Plan& plan) {
         plan.months(kCash, QStringLiteral("Owner money drawn"), 1, 12, QStringLiteral("1000"));
         plan.type(kCash, QStringLiteral("Owner money drawn"), kYear1 + 1, QStringLiteral("6000"));
     },
     [](const Statements& s) {
         const QString drawn = QStringLiteral("Owner money drawn");
         EXPECT_EQ(s.year(kCash, drawn, 1), 12000);
         EXPECT_EQ(s.year(kCash, drawn, 2), 6000);
         EXPECT_EQ(s.year(kCash, drawn, 3), 6000);
     }},
    {"AStartUpsEquipmentIsDepreciatedOverTheYearsGiven",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 10000, 0, 0);
         plan.type(kCash, QStringLiteral("Years over which equipment is depreciated"), 2, QStringLiteral("4"));
     },
     [](const Statements& s) {
         for (int m = 1; m <= 12; ++m)
             EXPECT_NEAR(s.month(kProfit, QStringLiteral("Depreciation"), m), 30000 / 48.0, 1e-9) << m;
         EXPECT_NEAR(s.balance(QStringLiteral("Equipment, net of depreciation"), 1), 30000 - 7500, 1e-6);
     }},
    {"AnEstablishedBusinessesEquipmentIsDepreciatedOverTheYearsGiven",
     "default.xlsx",
     [](Plan& plan) {
         alreadyTrading(plan, 18000, 12000);
         plan.type(kCash, QStringLiteral("Years over which equipment is depreciated"), 2, QStringLiteral("6"));
     },
     [](const Statements& s) {
         EXPECT_EQ(s.balance(QStringLiteral("Equipment, net of depreciation"), 0), 18000);
         EXPECT_NEAR(s.month(kProfit, QStringLiteral("Depreciation"), 1), 18000 / 72.0, 1e-9);
         EXPECT_NEAR(s.balance(QStringLiteral("Equipment, net of depreciation"), 1), 18000 - 3000, 1e-6);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Net profit"), 1),
                     -3000 + s.year(kProfit, QStringLiteral("Interest income"), 1),
                     1e-6)
             << "no sales, no other cost";
     }},
    {"AProductLaunchedMidYearKeepsItsPriceInTheLaterYears",
     "default.xlsx",
     [](Plan& plan) { plan.sell(7, 12, 10, 220); },
     [](const Statements& s) {
         const QString prices = QStringLiteral("Unit prices");
         for (int year = 1; year <= 3; ++year)
             EXPECT_EQ(s.below(kSales, prices, 1, kYear1 + year - 1), 220) << year;
         const QString sales = QStringLiteral("Total sales");
         EXPECT_NEAR(s.at(kSales, sales, kYear1 + 1), 1.1 * s.at(kSales, sales, kYear1), 1e-6) << "grown by 10 %";
     }},
    {"AFewUnitsAYearGrowToo",
     "default.xlsx",
     [](Plan& plan) { plan.sell(1, 4, 1, 50); },
     [](const Statements& s) {
         const QString units = QStringLiteral("Unit sales");
         EXPECT_NEAR(s.below(kSales, units, 1, kYear1 + 1), 4.4, 1e-9);
         EXPECT_NEAR(s.below(kSales, units, 1, kYear1 + 2), 4.84, 1e-9);
     }},
    {"PricesThatChangeDuringTheYearAverageOverTheUnitsSold",
     "default.xlsx",
     [](Plan& plan) {
         plan.sell(1, 6, 30, 5);
         plan.sell(7, 12, 10, 8);
     },
     [](const Statements& s) {
         EXPECT_NEAR(s.below(kSales, QStringLiteral("Unit prices"), 1, kYear1), (180 * 5 + 60 * 8) / 240.0, 1e-9);
     }},
    {"ThreeYearsOfAStartUpRunOnFromItsFirst",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 50000, 6, 1000);
         plan.sell(1, 12, 100, 100);
         plan.months(kProfit, QStringLiteral("Rent"), 1, 12, QStringLiteral("3000"));
         const int year2 = kYear1 + 1;
         plan.type(kCash, QStringLiteral("Owner money drawn"), year2, QStringLiteral("5000"));
         plan.type(kCash, QStringLiteral("Equipment bought"), year2, QStringLiteral("10000"));
     },
     [](const Statements& s) {
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Sales"), 2), 1.1 * 120000, 1e-6);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Sales"), 3), 1.21 * 120000, 1e-6);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Rent"), 2), 1.03 * 36000, 1e-6) << "the expenses grow";
         EXPECT_EQ(s.year(kCash, QStringLiteral("Loan repayment"), 2), 12000);
         EXPECT_EQ(s.balance(QStringLiteral("Loan"), 2), 26000);
         EXPECT_EQ(s.balance(QStringLiteral("Loan"), 3), 14000);
         // Each month's interest on what was owed at its start, the year's repayments by month.
         EXPECT_NEAR(
             s.year(kProfit, QStringLiteral("Interest expense"), 2), (38000 * 12 - 1000 * 66) * 0.06 / 12, 1e-6);
         // The start's equipment over five years; the second year's purchase from the middle of its year.
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Depreciation"), 2), 6000 + 1000, 1e-6);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Depreciation"), 3), 6000 + 2000, 1e-6);
         EXPECT_NEAR(
             s.balance(QStringLiteral("Equipment, net of depreciation"), 3), 30000 + 10000 - 18000 - 3000, 1e-6);
         EXPECT_GT(s.year(kProfit, QStringLiteral("Net profit"), 2), s.year(kProfit, QStringLiteral("Net profit"), 1));
     }},
    {"ThreeYearsOnCreditWithStockSalesTaxAndSuppliersPaidLater",
     "Samples/HarbourStreetBakery.xlsx",
     [](Plan& plan) {
         plan.setting(QStringLiteral("PS_Receivables"), true);
         plan.setting(QStringLiteral("CP_CreditShare_Variable1"), 40);
         plan.setting(QStringLiteral("CP_CollectionDays_Variable1"), 45);
         plan.setting(QStringLiteral("PS_Inventory"), true);
         plan.setting(QStringLiteral("CP_InventoryTurns_Variable1"), 0.5);
         plan.setting(QStringLiteral("CP_PaymentDays_Variable1"), 30);
         plan.setting(QStringLiteral("PS_vat_pp"), 3);
         plan.setting(QStringLiteral("PS_SalesTaxRate"), 20);
     },
     [](const Statements& s) {
         // A later year's months are the first year's grown as its sales and costs grew: its credit sales are owed for
         // a month and a half at its end, its stock is half its last month's costs.
         EXPECT_NEAR(s.balance(QStringLiteral("Accounts receivable"), 2),
                     s.balance(QStringLiteral("Accounts receivable"), 1) * grown(s, QStringLiteral("Sales"), 2),
                     1e-6);
         EXPECT_NEAR(s.balance(QStringLiteral("Inventory"), 3),
                     s.balance(QStringLiteral("Inventory"), 2) * grown(s, QStringLiteral("Direct cost of sales"), 3),
                     1e-6);
         EXPECT_GT(s.balance(QStringLiteral("Accounts payable"), 2), 0);
         EXPECT_GT(s.balance(QStringLiteral("Sales tax owed"), 3), 0);
     }},
    {"BalancesGrowWithSalesAcrossTheYearsSeam",
     "Samples/HarbourStreetBakery.xlsx",
     [](Plan& plan) {
         plan.setting(QStringLiteral("PS_Receivables"), true);
         plan.setting(QStringLiteral("CP_CreditShare_Variable1"), 100);
         plan.setting(QStringLiteral("CP_CollectionDays_Variable1"), 90);
     },
     [](const Statements& s) {
         for (const auto& [balance, grownBy] : {std::pair{"Accounts receivable", "Sales"},
                                                std::pair{"Inventory", "Direct cost of sales"},
                                                std::pair{"Accounts payable", "Direct cost of sales"}}) {
             for (int y = 2; y <= 3; ++y) {
                 const double before = s.balance(QString::fromLatin1(balance), y - 1);
                 EXPECT_GT(before, 0) << balance << " " << y;
                 EXPECT_NEAR(s.balance(QString::fromLatin1(balance), y),
                             before * grown(s, QString::fromLatin1(grownBy), y),
                             1e-6)
                     << balance << " at the end of year " << y;
             }
         }
         // Customers pay what they owed at the year's start and what they bought since, less what they still owe.
         for (int y = 2; y <= 3; ++y) {
             const double owed = s.balance(QStringLiteral("Accounts receivable"), y - 1);
             const double sold = s.year(kProfit, QStringLiteral("Sales"), y);
             EXPECT_NEAR(s.year(kCash, QStringLiteral("Cash from receivables"), y),
                         owed + sold - s.balance(QStringLiteral("Accounts receivable"), y),
                         1e-6)
                 << y;
             EXPECT_LT(s.year(kCash, QStringLiteral("Cash from receivables"), y), owed + sold) << y;
         }
     }},
    {"TheBookkeepingsDepreciationIsNoPaymentAndTakesTheOpeningEquipmentsPlace",
     "default.xlsx",
     [](Plan& plan) {
         alreadyTrading(plan, 18000, 12000);
         plan.months(
             QStringLiteral("Bookkeeping Expenses"), QStringLiteral("Depreciation"), 1, 12, QStringLiteral("300"));
     },
     [](const Statements& s) {
         EXPECT_EQ(s.year(kProfit, QStringLiteral("Depreciation"), 1), 3600) << "the bookkeeping's, and no other";
         EXPECT_EQ(s.year(kProfit, QStringLiteral("Expenses from your bookkeeping"), 1), 0) << "not twice";
         EXPECT_EQ(s.year(kCash, QStringLiteral("Operating expenses"), 1), 0);
         EXPECT_NEAR(s.balance(QStringLiteral("Equipment, net of depreciation"), 1), 18000 - 3600, 1e-6);
     }},
    {"TheBookkeepingsDepreciationNeverGrowsAndStopsAtTheBookValue",
     "default.xlsx",
     [](Plan& plan) {
         alreadyTrading(plan, 7000, 5000);
         const QString books = QStringLiteral("Bookkeeping Expenses");
         plan.months(books, QStringLiteral("Depreciation"), 1, 12, QStringLiteral("500"));
         plan.months(books, QStringLiteral("Other"), 1, 12, QStringLiteral("100"));
     },
     [](const Statements& s) {
         const QString books = QStringLiteral("Expenses from your bookkeeping");
         const double depreciated[] = {6000, 1000, 0}; // the last 1,000 of book value, then nothing left
         for (int y = 1; y <= 3; ++y) {
             EXPECT_NEAR(s.year(kProfit, books, y), 1200 * std::pow(1.03, y - 1), 1e-6) << y;
             EXPECT_NEAR(s.year(kProfit, QStringLiteral("Depreciation"), y), depreciated[y - 1], 1e-6) << y;
             EXPECT_NEAR(s.balance(QStringLiteral("Equipment, net of depreciation"), y), y == 1 ? 1000 : 0, 1e-6) << y;
             EXPECT_NEAR(s.year(kCash, QStringLiteral("Operating expenses"), y), 1200 * std::pow(1.03, y - 1), 1e-6)
                 << "depreciation is no payment";
         }
     }},
    {"AStartUpThatIsNotFullyFundedShowsItsShortfall",
     "default.xlsx",
     [](Plan& plan) {
         plan.startup(QStringLiteral("Owner investment"), 5000);
         plan.startup(QStringLiteral("Legal"), 2150);
         plan.startup(QStringLiteral("Equipment"), 12000);
     },
     [](const Statements& s) {
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Total requirements"), 2), 14150);
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Total funding"), 2), 5000);
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Shortfall"), 2), 9150);
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Cash at opening"), 2), -9150);
         EXPECT_EQ(s.balance(QStringLiteral("Cash"), 0), -9150) << "the plan opens overdrawn";
     }},
    {"FundingBeyondTheRequirementsStaysInTheBank",
     "default.xlsx",
     [](Plan& plan) {
         plan.startup(QStringLiteral("Owner investment"), 20000);
         plan.startup(QStringLiteral("Cash required"), 5000);
         plan.startup(QStringLiteral("Equipment"), 10000);
     },
     [](const Statements& s) {
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Total requirements"), 2), 15000);
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Shortfall"), 2), 0);
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Cash at opening"), 2), 10000);
         EXPECT_EQ(s.balance(QStringLiteral("Cash"), 0), 10000);
     }},
    {"ABusinessAlreadyTradingOpensWithItsPastAloneWhateverItsStartUpTableHolds",
     "Samples/GreenLaneGardenServices.xlsx",
     [](Plan& plan) {
         plan.startup(QStringLiteral("Inventory"), 5000);
         plan.startup(QStringLiteral("Equipment"), 8000);
         plan.startup(QStringLiteral("Loan"), 3000);
     },
     [](const Statements& s) {
         const QString past = QStringLiteral("Past Performance");
         const int lastYear = 4; // column D
         for (const auto& [line, history] : {std::pair{"Cash", "Cash"},
                                             std::pair{"Inventory", "Inventory"},
                                             std::pair{"Accounts receivable", "Accounts receivable"}})
             EXPECT_EQ(s.balance(QString::fromLatin1(line), 0), s.at(past, QString::fromLatin1(history), lastYear))
                 << line;
         EXPECT_EQ(s.balance(QStringLiteral("Equipment, net of depreciation"), 0),
                   s.at(past, QStringLiteral("Total long-term assets"), lastYear));
         EXPECT_EQ(s.balance(QStringLiteral("Loan"), 0), s.at(past, QStringLiteral("Long-term liabilities"), lastYear));
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Shortfall"), 2), 0) << "no start-up, no shortfall";
     }},
    {"TheBreakEvenIsTheSalesWhoseMarginPaysTheFixedCosts",
     "Samples/HarbourStreetBakery.xlsx",
     [](Plan&) {},
     [](const Statements& s) {
         const QString breakEven = QStringLiteral("Break-even");
         const double margin =
             s.year(kSales, QStringLiteral("Gross margin"), 1) / s.year(kSales, QStringLiteral("Total sales"), 1);
         const double fixed = (s.year(kProfit, QStringLiteral("Total operating expenses"), 1) +
                               s.year(kProfit, QStringLiteral("Interest expense"), 1)) /
                              12;
         EXPECT_NEAR(s.at(breakEven, QStringLiteral("Average gross margin, % of sales"), 2), 100 * margin, 1e-9);
         EXPECT_NEAR(s.at(breakEven, QStringLiteral("Break-even sales per month"), 2), fixed / margin, 1e-6)
             << "loaves and catering add up in sales, not in units";
     }},
    {"TheBreakEvensFixedCostsPayTheLoansInterest",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 50000, 6, 0);
         plan.sell(1, 12, 100, 100);
         plan.monthsBelow(kSales, QStringLiteral("Direct unit costs"), 1, 1, 12, QStringLiteral("40"));
         plan.months(kProfit, QStringLiteral("Rent"), 1, 12, QStringLiteral("2000"));
     },
     [](const Statements& s) {
         const QString breakEven = QStringLiteral("Break-even");
         EXPECT_NEAR(s.at(breakEven, QStringLiteral("Average monthly fixed costs"), 2),
                     2000 + 30000 / 60.0 + 50000 * 0.06 / 12,
                     1e-6)
             << "rent, depreciation and interest";
         EXPECT_NEAR(s.at(breakEven, QStringLiteral("Break-even sales per month"), 2), (2000 + 500 + 250) / 0.6, 1e-6);
     }},
    {"EachLoanKeepsTheRateItCameWith",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 20000, 6, 0);
         plan.months(kCash, QStringLiteral("New loans received"), 4, 4, QStringLiteral("10000"));
         plan.months(kCash, QStringLiteral("Interest rate on loans, % a year"), 4, 4, QStringLiteral("9"));
     },
     [](const Statements& s) {
         const QString interest = QStringLiteral("Interest expense");
         EXPECT_NEAR(s.month(kProfit, interest, 4), 20000 * 0.06 / 12, 1e-9) << "the new loan arrives during month 4";
         EXPECT_NEAR(s.month(kProfit, interest, 5), (20000 * 0.06 + 10000 * 0.09) / 12, 1e-9)
             << "the start-up loan keeps its 6 %";
         EXPECT_NEAR(s.year(kProfit, interest, 2), 20000 * 0.06 + 10000 * 0.09, 1e-6);
     }},
    {"WithoutStockKeptTheOpeningStockIsSoldFirst",
     "default.xlsx",
     [](Plan& plan) {
         plan.setting(QStringLiteral("CP_PaymentDays_Variable1"), 0);
         plan.startup(QStringLiteral("Owner investment"), 20000);
         plan.startup(QStringLiteral("Inventory"), 3000);
         plan.sell(1, 12, 100, 100);
         plan.monthsBelow(kSales, QStringLiteral("Direct unit costs"), 1, 1, 12, QStringLiteral("10"));
     },
     [](const Statements& s) {
         const double stock[] = {2000, 1000, 0, 0};
         const double paid[] = {0, 0, 0, 1000};
         for (int m = 1; m <= 4; ++m) {
             EXPECT_NEAR(s.month(kCash, QStringLiteral("Stock at the month's end"), m), stock[m - 1], 1e-9) << m;
             EXPECT_NEAR(s.month(kCash, QStringLiteral("Payments to suppliers"), m), paid[m - 1], 1e-9) << m;
         }
         for (int y = 1; y <= 3; ++y)
             EXPECT_EQ(s.balance(QStringLiteral("Inventory"), y), 0) << y;
     }},
    {"AStockKeptAboveItsMonthsIsSoldDownBeforeMoreIsBought",
     "default.xlsx",
     [](Plan& plan) {
         plan.setting(QStringLiteral("PS_Inventory"), true);
         plan.setting(QStringLiteral("CP_InventoryTurns_Variable1"), 0.5);
         plan.startup(QStringLiteral("Owner investment"), 20000);
         plan.startup(QStringLiteral("Inventory"), 3000);
         plan.sell(1, 12, 100, 100);
         plan.monthsBelow(kSales, QStringLiteral("Direct unit costs"), 1, 1, 12, QStringLiteral("10"));
     },
     [](const Statements& s) {
         const double stock[] = {2000, 1000, 500, 500};
         for (int m = 1; m <= 4; ++m) {
             EXPECT_NEAR(s.month(kCash, QStringLiteral("Stock at the month's end"), m), stock[m - 1], 1e-9) << m;
             EXPECT_GE(s.month(kCash, QStringLiteral("Payments to suppliers"), m), 0) << "no supplier pays back " << m;
         }
     }},
    {"APriceRaisedDuringTheYearHoldsInTheLaterYears",
     "default.xlsx",
     [](Plan& plan) {
         plan.sell(1, 6, 100, 5);
         plan.sell(7, 11, 100, 6);
         plan.monthsBelow(kSales, QStringLiteral("Unit prices"), 1, 12, 12, QStringLiteral("9"));
     },
     [](const Statements& s) {
         const QString prices = QStringLiteral("Unit prices");
         EXPECT_NEAR(s.below(kSales, prices, 1, kYear1), (600 * 5 + 500 * 6) / 1100.0, 1e-9) << "the year's average";
         EXPECT_EQ(s.below(kSales, prices, 1, kYear1 + 1), 6) << "November's, the last month that sold";
         EXPECT_EQ(s.below(kSales, prices, 1, kYear1 + 2), 6);
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Sales"), 2), 1100 * 1.1 * 6, 1e-6);
     }},
    {"ACreditShareAboveAllIsTakenAsAllAndSaysSo",
     "Samples/HarbourStreetBakery.xlsx",
     [](Plan& plan) {
         plan.setting(QStringLiteral("PS_Receivables"), true);
         plan.setting(QStringLiteral("CP_CreditShare_Variable1"), 150);
         plan.setting(QStringLiteral("CP_CollectionDays_Variable1"), 30);
     },
     [](const Statements& s) {
         for (int m = 1; m <= 12; ++m)
             EXPECT_EQ(s.month(kCash, QStringLiteral("Cash sales"), m), 0) << m;
         const Book& book = s.book();
         const int row = rowOf(book, kCash, QStringLiteral("Share of sales on credit"));
         EXPECT_EQ(book.value(book.sheetIndex(kCash), row, 3).toText(),
                   QStringLiteral("Taken as 100 %: a share lies between 0 and 100"));
     }},
    lifeTakenAsOneYear("AnEquipmentLifeOfZeroSaysHowItIsTaken", "0"),
    lifeTakenAsOneYear("AnEquipmentLifeBelowOneYearSaysHowItIsTaken", "0.5"),
    // A row inserted into the start-up equipment counts a figure below zero as none, as the list's first row does, and
    // says so beside it.
    {"AVanBelowZeroInsertedBesideTheEquipmentCountsAsNone",
     "Samples/HarbourStreetBakery.xlsx",
     [](Plan& plan) {
         plan.insertRow(mastertest::kStartup, QStringLiteral("db_startup_assets"), 1, QStringLiteral("Van"));
         plan.startup(QStringLiteral("Van"), -5000);
     },
     [](const Statements& s) {
         EXPECT_EQ(s.balance(QStringLiteral("Equipment, net of depreciation"), 0), 7200) << "the ovens alone";
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Total start-up assets"), 2), 20000 + 3000 + 7200);
         const Book& book = s.book();
         EXPECT_EQ(book.value(book.sheetIndex(kStartup), rowOf(book, kStartup, QStringLiteral("Van")), 3).toText(),
                   QStringLiteral("Taken as 0: a purchase below zero counts as none"));
     }},
    {"CashBelowZeroIsSaidInTheBalanceSheet",
     "default.xlsx",
     [](Plan& plan) { plan.startup(QStringLiteral("Legal"), 5000); },
     [](const Statements& s) {
         EXPECT_EQ(s.balance(QStringLiteral("Cash"), 0), -5000);
         EXPECT_GT(
             rowOf(s.book(),
                   kBalance,
                   QStringLiteral("Cash falls below zero: the bank must lend the difference (an overdraft), or the "
                                  "plan needs more funding")),
             0);
     }},
    {"AMidYearHireIsPaidAllYearInTheLaterYears",
     "default.xlsx",
     [](Plan& plan) {
         const QString personnel = QStringLiteral("Personnel");
         plan.months(personnel, QStringLiteral("Employee"), 3, 12, QStringLiteral("3200"));
         plan.monthsBelow(personnel, QStringLiteral("Headcount"), 2, 3, 12, QStringLiteral("1"));
     },
     [](const Statements& s) {
         const QString payroll = QStringLiteral("Payroll");
         EXPECT_EQ(s.year(kProfit, payroll, 1), 32000) << "ten months";
         EXPECT_NEAR(s.year(kProfit, payroll, 2), 3200 * 12 * 1.03, 1e-6) << "twelve months, grown";
         EXPECT_NEAR(s.year(kProfit, payroll, 3), 3200 * 12 * 1.03 * 1.03, 1e-6);
         for (int y = 2; y <= 3; ++y) {
             EXPECT_NEAR(s.year(kProfit, QStringLiteral("Payroll burden"), y), 0.15 * s.year(kProfit, payroll, y), 1e-6);
             EXPECT_NEAR(s.year(kCash, QStringLiteral("Payroll and burden"), y),
                         1.15 * s.year(kProfit, payroll, y),
                         1e-6)
                 << "paid";
             EXPECT_EQ(s.below(QStringLiteral("Personnel"), QStringLiteral("Headcount"), 2, kYear1 + y - 1), 1)
                 << "on the payroll at the year's end";
         }
     }},
    {"ALaterYearsLoanIsChargedByMonthAtItsOwnRate",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 20000, 6, 0);
         plan.type(kCash, QStringLiteral("New loans received"), kYear1 + 1, QStringLiteral("30000"));
         plan.type(kCash, QStringLiteral("Interest rate on loans, % a year"), kYear1 + 1, QStringLiteral("9"));
     },
     [](const Statements& s) {
         const QString interest = QStringLiteral("Interest expense");
         // The start-up loan at its 6 % all year; the new one coming in twelfths, each charged from the month after.
         EXPECT_NEAR(s.year(kProfit, interest, 2), 20000 * 0.06 + 2500 * 66 * 0.09 / 12, 1e-6);
         EXPECT_NEAR(s.year(kProfit, interest, 3), 20000 * 0.06 + 30000 * 0.09, 1e-6);
         EXPECT_EQ(s.year(kCash, QStringLiteral("Interest paid"), 2), s.year(kProfit, interest, 2));
     }},
    {"ALaterYearsRateWithoutALoanRepricesWhatIsOwed",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 24000, 6, 1000);
         plan.type(kCash, QStringLiteral("Interest rate on loans, % a year"), kYear1 + 1, QStringLiteral("8"));
     },
     [](const Statements& s) {
         // Owed at each month's start: 12,000 less the month's repayments so far.
         EXPECT_NEAR(s.year(kProfit, QStringLiteral("Interest expense"), 2), (12000 * 12 - 1000 * 66) * 0.08 / 12, 1e-6);
         EXPECT_EQ(s.year(kProfit, QStringLiteral("Interest expense"), 3), 0) << "repaid";
     }},
    {"AStartUpLoanRateBelowZeroCountsAsNoneAndSaysSo",
     "default.xlsx",
     [](Plan& plan) {
         startupWithLoan(plan, 15000, 0, 250);
         plan.startup(QStringLiteral("Interest rate on the loan, % a year"), -5);
     },
     [](const Statements& s) {
         for (int m = 1; m <= 12; ++m)
             EXPECT_EQ(s.month(kProfit, QStringLiteral("Interest expense"), m), 0) << m;
         for (int y = 1; y <= 3; ++y)
             EXPECT_EQ(s.year(kProfit, QStringLiteral("Interest expense"), y), 0) << y;
         EXPECT_EQ(s.at(kStartup, QStringLiteral("Interest rate on the loan, % a year (a rate below zero counts as none)"), 2),
                   -5);
     }},
    {"ATaxRateBelowZeroCountsAsNoneAndSaysSo",
     "Samples/HarbourStreetBakery.xlsx",
     [](Plan& plan) { plan.setting(QStringLiteral("PS_TaxRate"), -0.25); },
     [](const Statements& s) {
         EXPECT_GT(beforeTax(s, 3, true), 0) << "a year that would be taxed";
         for (int y = 1; y <= 3; ++y)
             EXPECT_EQ(s.year(kProfit, QStringLiteral("Taxes incurred"), y), 0) << y;
         const QString assumptions = QStringLiteral("General Assumptions");
         const int row = rowOf(s.book(), assumptions, QStringLiteral("Tax rate on profit"));
         EXPECT_EQ(s.book().value(s.book().sheetIndex(assumptions), row, 4).toText(),
                   QStringLiteral("Taken as 0 %: a rate below zero counts as none"));
     }},
    {"CashBelowZeroInAnyMonthIsSaid",
     "default.xlsx",
     [](Plan& plan) {
         plan.startup(QStringLiteral("Owner investment"), 10000);
         plan.months(kProfit, QStringLiteral("Rent"), 1, 6, QStringLiteral("3000"));
         plan.sell(7, 12, 100, 100);
     },
     [](const Statements& s) {
         for (int end = 0; end <= 3; ++end)
             EXPECT_GE(s.balance(QStringLiteral("Cash"), end), 0) << end;
         EXPECT_LT(lowestCash(s, 1).first, 0);
         EXPECT_GT(
             rowOf(s.book(),
                   kBalance,
                   QStringLiteral("Cash falls below zero: the bank must lend the difference (an overdraft), or the "
                                  "plan needs more funding")),
             0);
     }},
    {"ABreakEvenThatCannotBeReachedSaysSo",
     "default.xlsx",
     [](Plan& plan) {
         plan.sell(1, 12, 100, 5);
         plan.monthsBelow(kSales, QStringLiteral("Direct unit costs"), 1, 1, 12, QStringLiteral("6"));
         plan.months(kProfit, QStringLiteral("Rent"), 1, 12, QStringLiteral("500"));
     },
     [](const Statements& s) {
         const Book& book = s.book();
         const int sheet = book.sheetIndex(QStringLiteral("Break-even"));
         const int row = rowOf(book, QStringLiteral("Break-even"), QStringLiteral("Break-even sales per month"));
         EXPECT_EQ(book.value(sheet, row, 2).toText(), QStringLiteral("Cannot be reached"));
         // The chart still draws profit at sales around the average month.
         const int first = rowOf(book, QStringLiteral("Break-even"), QStringLiteral("Monthly sales")) + 1;
         EXPECT_EQ(book.value(sheet, first + 2, 1).number(), 500);
         EXPECT_EQ(book.value(sheet, first + 2, 2).number(), -100 - 500);
     }},
};

/**
 * Tax on profit is paid by the quarter and never given back beyond what was paid: the third, sixth, ninth and twelfth
 * months pay, the twelfth settles the year's tax, and a later year pays its own.
 */
void expectTaxPaidByTheQuarterWithoutRefundsOfTaxNotPaid(const Statements& s)
{
    const QString paid = QStringLiteral("Taxes paid");
    double sofar = 0;
    for (int m = 1; m <= 12; ++m) {
        const double month = s.month(kCash, paid, m);
        if (m % 3 != 0) {
            EXPECT_EQ(month, 0) << m;
        } else if (m < 12) {
            EXPECT_GE(month, 0) << m;
        }
        sofar += month;
        EXPECT_GE(sofar, -kSettled) << "more given back than was paid by month " << m;
    }
    for (int y = 1; y <= 3; ++y)
        EXPECT_NEAR(s.year(kCash, paid, y), s.year(kProfit, QStringLiteral("Taxes incurred"), y), kSettled) << y;
}

/**
 * What every plan's statements hold: the balance sheet balances at the start, every month's end and every year's
 * end; each year's end is the cash flow's; the earnings kept roll on with the year's net profit less what the owners
 * drew; a later year's tax is the rate on its profit before tax beyond the losses carried forward from the years
 * before; nothing is owed below zero.
 */
void expectEveryPeriodBalances(const Statements& s)
{
    const QString check = QStringLiteral("Difference (always zero)");
    const QString monthCheck = QStringLiteral("Assets less liabilities and capital");
    EXPECT_NEAR(s.balance(check, 0), 0, 1e-9) << "start";
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(s.month(kCash, monthCheck, m), 0, 1e-9) << "month " << m;
    double carried = 0; // losses carried forward
    for (int y = 1; y <= 3; ++y) {
        EXPECT_NEAR(s.balance(check, y), 0, 1e-9) << "year " << y;
        EXPECT_NEAR(s.year(kCash, monthCheck, y), 0, 1e-9) << "year " << y;
        EXPECT_EQ(s.balance(QStringLiteral("Cash"), y), s.year(kCash, QStringLiteral("Cash balance"), y)) << y;
        EXPECT_EQ(s.balance(QStringLiteral("Loan"), y), s.year(kCash, QStringLiteral("Loan balance"), y)) << y;
        EXPECT_GE(s.balance(QStringLiteral("Loan"), y), 0) << y;
        const QString kept = QStringLiteral("Retained earnings");
        EXPECT_NEAR(s.balance(kept, y),
                    s.balance(kept, y - 1) + s.year(kProfit, QStringLiteral("Net profit"), y) -
                        s.year(kCash, QStringLiteral("Owner money drawn"), y),
                    0.01)
            << y;
        if (y > 1) {
            EXPECT_NEAR(s.year(kProfit, QStringLiteral("Taxes incurred"), y),
                        std::max(0.0, beforeTax(s, y, true) - carried) * s.taxRate(),
                        kSettled)
                << y;
        }
        carried = std::max(0.0, carried - beforeTax(s, y, true));
    }
    expectTaxPaidByTheQuarterWithoutRefundsOfTaxNotPaid(s);
}

class FinancialScenario : public testing::TestWithParam<Scenario>
{
};

TEST_P(FinancialScenario, StatementsHoldTheFiguresAndBalance)
{
    Plan plan(QString::fromLatin1(GetParam().workbook));
    ASSERT_TRUE(plan.ok());
    GetParam().inputs(plan);
    const Statements statements = plan.exported();
    ASSERT_EQ(errorsInTheStatements(statements.book()), QStringList());
    GetParam().checks(statements);
    expectEveryPeriodBalances(statements);
}

INSTANTIATE_TEST_SUITE_P(Plans, FinancialScenario, testing::ValuesIn(kScenarios), testsupport::CaseName{});

} // namespace

// Rows inserted through the table editor: in every block of every table that offers Insert, Rows, on both samples, a
// row with a figure counts as the block's other rows count and reaches the statements it belongs to while the balance
// sheet balances in every month and year; deleted again, it leaves the statements as they were.
namespace {

using editortest::SeedEditor;

const QString kTestRow = QStringLiteral("Test row");
const QString kBookkeepingTable = QStringLiteral("20000000000000000000000000000600");

/** The workbook the table editor works on, exported as File, Export writes it. */
Statements exportedFrom(SeedEditor& e)
{
    e.seed.master.Recalc();
    const QString path = e.seed.dir.filePath(QStringLiteral("exported.xlsx"));
    QFile::remove(path);
    e.seed.master.Execute(QStringLiteral("xlsexport"), {path});
    auto book = platform::sheet::io::WorkbookFile::load(path);
    EXPECT_TRUE(book);
    return Statements(book ? book : std::make_shared<Book>());
}

/** The rows of a sheet labelled `label`, top to bottom. */
QList<int> rowsLabelled(const Book& book, const QString& sheet, const QString& label = kTestRow)
{
    QList<int> rows;
    const int index = book.sheetIndex(sheet);
    for (int row = 1; row <= book.lastUsedRow(index); ++row) {
        if (book.value(index, row, 1).toText() == label)
            rows << row;
    }
    return rows;
}

/** What a row of the statements grew by from `before` to `after` in column `col`. */
double change(const Statements& before, const Statements& after, const QString& sheet, const char* label, int col)
{
    const QString row = QString::fromLatin1(label);
    return after.at(sheet, row, col) - before.at(sheet, row, col);
}

/** The table editor's rows labelled as the inserted one, into which a case types its figures. */
struct Typing
{
    SeedEditor& e;
    /** Types `value` into column `col` of the `nth` (from 0) row of the shown sheet labelled as the inserted one. */
    void type(int nth, int col, double value)
    {
        const platform::sheet::View& grid = e.gridView();
        const QList<int> rows = rowsLabelled(e.book(), grid.SheetName(grid.CurrentSheet()));
        ASSERT_GT(rows.size(), nth) << grid.SheetName(grid.CurrentSheet()).toStdString();
        e.gridView().setNumberRC(rows.at(nth), col, value);
    }
};

/** A block of rows a user inserts into, where the row is clicked, what is typed and where it must arrive. */
struct BlockCase
{
    const char* name;
    QString table;
    QString range;
    /** The row clicked: its place in the range, from the end when below zero. */
    int offset;
    /** The block shows with an accounting program. */
    bool books;
    std::function<void(Typing&)> type;
    /** What the figure changed; `startup` for a start-up, whose start-up table counts. */
    std::function<void(const Statements& before, const Statements& after, bool startup)> reaches;
};

constexpr int kJanuary = kFirstMonth;

/** A new product inserted into any block of the sales forecast: 100 units at 3.00, each costing 1.00 to make. */
void typeProduct(Typing& t)
{
    t.type(0, kJanuary, 100);
    t.type(1, kJanuary, 3);
    t.type(3, kJanuary, 1);
}

/** The product's sales and costs reach the profit and loss; the actual and variance tables hold it, row for row. */
void productReaches(const Statements& before, const Statements& after, bool)
{
    EXPECT_NEAR(change(before, after, kProfit, "Sales", kJanuary), 300, 1e-6);
    EXPECT_NEAR(change(before, after, kProfit, "Direct cost of sales", kJanuary), 100, 1e-6);
    const QString actual = QStringLiteral("Sales Actual");
    const QList<int> rows = rowsLabelled(after.book(), actual);
    ASSERT_EQ(rows.size(), 5) << "units, price, sales, unit cost and cost of sales";
    EXPECT_EQ(rowsLabelled(after.book(), QStringLiteral("Sales Variance")), rows);
    const int sheet = after.book().sheetIndex(actual);
    EXPECT_EQ(after.book().value(sheet, rows.at(1), kJanuary).number(), 3) << "the actual price is its own";
    EXPECT_EQ(after.book().value(sheet, rows.at(3), kJanuary).number(), 1) << "and its unit cost";
    EXPECT_NEAR(change(before, after, QStringLiteral("Sales Variance"), "Total sales", kJanuary), -300, 1e-6)
        << "no actual units typed for it";
    // Every product of the actual table reads its own forecast rows.
    const Book& book = after.book();
    const int forecast = book.sheetIndex(kSales);
    const int products =
        rowOf(book, kSales, QStringLiteral("Total unit sales")) - rowOf(book, kSales, QStringLiteral("Unit sales")) - 1;
    for (const char* heading : {"Unit prices", "Direct unit costs"}) {
        const int first = rowOf(book, kSales, QString::fromLatin1(heading)) + 1;
        for (int row = first; row < first + products; ++row) {
            EXPECT_EQ(book.value(sheet, row, 1).toText(), book.value(forecast, row, 1).toText()) << row;
            EXPECT_EQ(book.value(sheet, row, kJanuary).number(), book.value(forecast, row, kJanuary).number()) << row;
        }
    }
}

/** What typing a figure into January of the first inserted row does. */
std::function<void(Typing&)> january(double value)
{
    return [value](Typing& t) { t.type(0, kJanuary, value); };
}

/** The start-up table's amount, in column B of the first inserted row. */
std::function<void(Typing&)> amountOf(double value)
{
    return [value](Typing& t) { t.type(0, 2, value); };
}

const BlockCase kBlocks[] = {
    {"StartUpExpenses",
     mastertest::kStartup,
     QStringLiteral("db_startup_expenses"),
     0,
     false,
     amountOf(1000),
     [](const Statements& before, const Statements& after, bool startup) {
         EXPECT_EQ(change(before, after, kStartup, "Total start-up expenses", 2), 1000);
         EXPECT_EQ(change(before, after, kBalance, "Cash", 2), startup ? -1000 : 0);
         EXPECT_EQ(change(before, after, kBalance, "Retained earnings", 2), startup ? -1000 : 0);
     }},
    // A van beside the equipment is equipment: paid from the funding and depreciated.
    {"StartUpEquipment",
     mastertest::kStartup,
     QStringLiteral("db_startup_assets"),
     1,
     false,
     amountOf(12000),
     [](const Statements& before, const Statements& after, bool startup) {
         EXPECT_EQ(change(before, after, kStartup, "Total start-up assets", 2), 12000);
         EXPECT_EQ(change(before, after, kBalance, "Equipment, net of depreciation", 2), startup ? 12000 : 0);
         EXPECT_EQ(change(before, after, kBalance, "Cash", 2), startup ? -12000 : 0);
         const double life = after.at(kCash, QStringLiteral("Years over which equipment is depreciated"), 2);
         EXPECT_NEAR(change(before, after, kProfit, "Depreciation", kJanuary), startup ? 12000 / (12 * life) : 0, 1e-6);
     }},
    // A second loan is a loan: at the start-up loans' rate, repaid with them.
    {"StartUpLoans",
     mastertest::kStartup,
     QStringLiteral("db_startup_funding"),
     1,
     false,
     amountOf(10000),
     [](const Statements& before, const Statements& after, bool startup) {
         EXPECT_EQ(change(before, after, kStartup, "Total funding", 2), 10000);
         EXPECT_EQ(change(before, after, kBalance, "Loan", 2), startup ? 10000 : 0);
         EXPECT_EQ(change(before, after, kBalance, "Cash", 2), startup ? 10000 : 0);
         const double rate = after.at(kStartup, QStringLiteral("Interest rate on the loan, % a year"), 2);
         EXPECT_NEAR(
             change(before, after, kProfit, "Interest expense", kJanuary), startup ? 10000 * rate / 1200 : 0, 1e-6);
     }},
    {"SalesUnits", mastertest::kSales, QStringLiteral("db_sales_units"), 0, false, &typeProduct, &productReaches},
    {"SalesPrices", mastertest::kSales, QStringLiteral("db_sales_prices"), -1, false, &typeProduct, &productReaches},
    {"SalesUnitCosts", mastertest::kSales, QStringLiteral("db_sales_costs"), 0, false, &typeProduct, &productReaches},
    {"SalesFromTheBookkeeping",
     mastertest::kSales,
     QStringLiteral("db_sales_values_sales"),
     0,
     true,
     january(500),
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_NEAR(change(before, after, kProfit, "Sales", kJanuary), 500, 1e-6);
         EXPECT_EQ(rowsLabelled(after.book(), QStringLiteral("Sales Actual")).size(), 1) << "its actual months";
     }},
    {"CostOfSalesFromTheBookkeeping",
     mastertest::kSales,
     QStringLiteral("db_sales_values_costs"),
     0,
     true,
     january(500),
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_NEAR(change(before, after, kProfit, "Direct cost of sales", kJanuary), 500, 1e-6);
         EXPECT_EQ(rowsLabelled(after.book(), QStringLiteral("Sales Actual")).size(), 1) << "its actual months";
     }},
    {"PersonnelPay",
     mastertest::kPersonnel,
     QStringLiteral("db_personnel_pay"),
     0,
     false,
     january(1000),
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_NEAR(change(before, after, kProfit, "Payroll", kJanuary), 1000, 1e-6);
         const double burden = after.book().evaluate(QStringLiteral("PS_PayrollBurden")).number();
         EXPECT_NEAR(change(before, after, kProfit, "Payroll burden", kJanuary), 1000 * burden, 1e-6);
         EXPECT_EQ(rowsLabelled(after.book(), QStringLiteral("Personnel")).size(), 2) << "its pay and headcount";
     }},
    {"PersonnelHeadcount",
     mastertest::kPersonnel,
     QStringLiteral("db_personnel_count"),
     1,
     false,
     [](Typing& t) {
         t.type(0, kJanuary, 1000);
         t.type(1, kJanuary, 1);
     },
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_NEAR(change(before, after, kProfit, "Payroll", kJanuary), 1000, 1e-6);
         EXPECT_EQ(change(before, after, QStringLiteral("Personnel"), "Total headcount", kJanuary), 1);
         EXPECT_EQ(rowsLabelled(after.book(), QStringLiteral("Personnel")).size(), 2) << "its pay and headcount";
     }},
    {"PayFromTheBookkeeping",
     mastertest::kPersonnel,
     QStringLiteral("db_personnel_medium"),
     0,
     true,
     january(1000),
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_NEAR(change(before, after, kProfit, "Payroll", kJanuary), 1000, 1e-6);
     }},
    {"ExpensesFromTheBookkeeping",
     kBookkeepingTable,
     QStringLiteral("db_income_range_cat3"),
     0,
     true,
     january(400),
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_NEAR(change(before, after, kProfit, "Expenses from your bookkeeping", kJanuary), 400, 1e-6);
         EXPECT_NEAR(change(before, after, kCash, "Operating expenses", kJanuary), 400, 1e-6);
         EXPECT_EQ(rowsLabelled(after.book(), QStringLiteral("Bookkeeping Expenses")).size(), 2)
             << "its planned and its actual months";
     }},
    {"OperatingExpenses",
     mastertest::kProfit,
     QStringLiteral("db_profit_expenses"),
     0,
     false,
     january(700),
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_NEAR(change(before, after, kProfit, "Total operating expenses", kJanuary), 700, 1e-6);
         EXPECT_NEAR(change(before, after, kCash, "Operating expenses", kJanuary), 700, 1e-6);
         const double growth = after.book().evaluate(QStringLiteral("PS_ExpenseGrowth")).number();
         EXPECT_NEAR(change(before, after, kProfit, "Total operating expenses", kYear1 + 1), 700 * (1 + growth), 1e-6);
         const QList<int> rows = rowsLabelled(after.book(), kProfit);
         ASSERT_EQ(rows.size(), 1);
         constexpr int kHelpColumn = 26;
         EXPECT_EQ(after.book().value(after.book().sheetIndex(kProfit), rows.first(), kHelpColumn).toText(),
                   QStringLiteral("Operating Expenses"))
             << "the list's help, not its neighbour's";
     }},
    {"Milestones",
     mastertest::kMilestones,
     QStringLiteral("db_milestones"),
     1,
     false,
     [](Typing& t) { t.type(0, 4, 5000); },
     [](const Statements& before, const Statements& after, bool) {
         EXPECT_EQ(rowsLabelled(after.book(), QStringLiteral("Milestones")).size(), 1);
         EXPECT_NEAR(change(before, after, kProfit, "Net profit", kYear1), 0, 1e-9) << "a budget, not a cost";
     }},
};

struct SampleBook
{
    const char* name;
    QString path;
};

const SampleBook kSampleBooks[] = {{"Bakery", workbooktest::sampleBookPath()},
                                   {"Garden", workbooktest::gardenBookPath()}};

/** The row of a range at `offset` (from the end when below zero). */
int rowOfRange(SeedEditor& e, const QString& range, int offset)
{
    platform::sheet::View view(e.seed.master.BookView()->sharedBook());
    view.setSelection(range);
    return offset >= 0 ? view.SelStartRow() + offset : view.SelEndRow() + 1 + offset;
}

/** Every numeric cell of the statements as it was, to the cent the interest's iteration settles to. */
void expectSameStatements(const Statements& before, const Statements& again)
{
    for (const QString& name : {kProfit, kCash, kBalance}) {
        const Book& a = before.book();
        const Book& b = again.book();
        const int sa = a.sheetIndex(name);
        const int sb = b.sheetIndex(name);
        ASSERT_EQ(a.lastUsedRow(sa), b.lastUsedRow(sb)) << name.toStdString();
        for (int row = 1; row <= a.lastUsedRow(sa); ++row) {
            for (int col = 1; col <= a.lastUsedColumn(sa); ++col) {
                const auto was = a.value(sa, row, col);
                const auto is = b.value(sb, row, col);
                if (was.isNumber())
                    EXPECT_NEAR(is.number(), was.number(), kSettled) << name.toStdString() << " " << row << "," << col;
                else
                    EXPECT_EQ(is.toText(), was.toText()) << name.toStdString() << " " << row << "," << col;
            }
        }
    }
}

class RowInEveryBlock : public testing::TestWithParam<std::tuple<BlockCase, SampleBook>>
{
};

TEST_P(RowInEveryBlock, CountsAsItsBlockCountsAndGoesAgain)
{
    const auto& [c, sample] = GetParam();
    SeedEditor e(sample.path);
    ASSERT_TRUE(e.bound);
    if (c.books) {
        ASSERT_TRUE(e.seed.master.SetRangeValues(true, QStringLiteral("PS_QuickBooks"), 1, 1));
    }
    const Statements before = exportedFrom(e);
    const bool startup = before.book().evaluate(QStringLiteral("PS_Startup")).boolean();

    e.editor.Display(c.table);
    const QString sheet = e.gridView().SheetName(e.gridView().CurrentSheet());
    e.select(rowOfRange(e, c.range, c.offset), kJanuary);
    ASSERT_TRUE(e.editor.ActionEnabled(QStringLiteral("Insert_Rows")));
    e.messages.inputs << kTestRow;
    e.editor.DoAction(QStringLiteral("Insert_Rows"));
    ASSERT_EQ(e.gridView().SheetName(e.gridView().CurrentSheet()), sheet) << "the table stays shown";
    Typing typing{e};
    c.type(typing);
    const Statements after = exportedFrom(e);
    ASSERT_EQ(errorsInTheStatements(after.book()), QStringList());
    c.reaches(before, after, startup);
    expectEveryPeriodBalances(after);

    // Deleted again, from the row the insertion labelled.
    const QList<int> rows = rowsLabelled(e.book(), sheet);
    ASSERT_FALSE(rows.isEmpty());
    e.select(rows.first(), kJanuary);
    ASSERT_TRUE(e.editor.ActionEnabled(QStringLiteral("Delete_Rows")));
    e.editor.DoAction(QStringLiteral("Delete_Rows"));
    for (int index = 1; index <= e.book().sheetCount(); ++index)
        EXPECT_EQ(rowsLabelled(e.book(), e.book().sheetName(index)), QList<int>())
            << e.book().sheetName(index).toStdString();
    expectSameStatements(before, exportedFrom(e));
}

INSTANTIATE_TEST_SUITE_P(Samples,
                         RowInEveryBlock,
                         testing::Combine(testing::ValuesIn(kBlocks), testing::ValuesIn(kSampleBooks)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

class EveryInsertOffered : public testing::TestWithParam<SampleBook>
{
};

// Every row of every table where Insert, Rows is offered lies in a block above; above a heading, the row an insertion
// makes takes no figure (its cells are the heading's, locked), and goes again.
TEST_P(EveryInsertOffered, IsIntoABlockThatCountsOrTakesNoFigure)
{
    SeedEditor e(GetParam().path);
    ASSERT_TRUE(e.bound);
    constexpr int kRulesColumn = 20;
    for (const auto& entry : e.seed.master.tableRegistry()) {
        e.editor.Display(entry->ID);
        const int sheet = e.gridView().CurrentSheet();
        QList<int> headings;
        for (int row = 1; row <= e.book().lastUsedRow(sheet); ++row) {
            e.select(row, kJanuary);
            if (!e.editor.ActionEnabled(QStringLiteral("Insert_Rows")))
                continue;
            if (e.book().value(sheet, row, kRulesColumn).number() == 1) {
                headings.prepend(row);
                continue;
            }
            bool inBlock = false;
            for (const BlockCase& c : kBlocks) {
                if (c.table == entry->ID)
                    inBlock = inBlock || (rowOfRange(e, c.range, 0) <= row && row <= rowOfRange(e, c.range, -1));
            }
            EXPECT_TRUE(inBlock) << e.book().sheetName(sheet).toStdString() << " row " << row
                                 << ": an insert offered outside every block";
        }
        for (int heading : headings) {
            e.select(heading, kJanuary);
            e.editor.DoAction(QStringLiteral("Insert_RowsWizard"));
            for (int col = 2; col <= 17; ++col)
                EXPECT_TRUE(e.book().format(sheet, heading, col).locked)
                    << e.book().sheetName(sheet).toStdString() << " above row " << heading << ", column " << col;
            e.select(heading, kJanuary);
            e.editor.DoAction(QStringLiteral("Delete_RowsWizard"));
            EXPECT_EQ(e.book().value(sheet, heading, 1).toText().isEmpty(), false) << "the heading is back in place";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, EveryInsertOffered, testing::ValuesIn(kSampleBooks), [](const auto& info) {
    return std::string(info.param.name);
});

/** A plan with bookkeeping depreciation beyond the equipment it holds. */
struct DepreciationCase
{
    const char* name;
    const char* workbook;
    const char* monthly;
    std::function<void(Plan&)> inputs;
};

class DepreciationCap : public testing::TestWithParam<DepreciationCase>
{
};

// The bookkeeping's depreciation and the plan's own never take the equipment below zero, in any month or year.
TEST_P(DepreciationCap, NeverTakesTheEquipmentBelowZero)
{
    Plan plan(QString::fromLatin1(GetParam().workbook));
    ASSERT_TRUE(plan.ok());
    GetParam().inputs(plan);
    plan.months(QStringLiteral("Bookkeeping Expenses"),
                QStringLiteral("Depreciation"),
                1,
                12,
                QString::fromLatin1(GetParam().monthly));
    const Statements s = plan.exported();
    const QString equipment = QStringLiteral("Equipment, net of depreciation");
    const double opening = s.balance(equipment, 0);
    double charged = 0;
    for (int m = 1; m <= 12; ++m) {
        EXPECT_GE(s.month(kCash, equipment, m), -1e-9) << "month " << m;
        charged += s.month(kProfit, QStringLiteral("Depreciation"), m); // the bookkeeping's among it
    }
    EXPECT_NEAR(
        s.balance(equipment, 1), opening + s.year(kCash, QStringLiteral("Equipment bought"), 1) - charged, 1e-6);
    for (int y = 1; y <= 3; ++y)
        EXPECT_GE(s.balance(equipment, y), -1e-9) << "year " << y;
    EXPECT_NEAR(s.balance(equipment, 3), 0, 1e-6) << "used up, and no further";
    expectEveryPeriodBalances(s);
}

const DepreciationCase kDepreciationCases[] = {
    {"ABakeryWhoseBookkeepingDepreciatesToo", "Samples/HarbourStreetBakery.xlsx", "300", [](Plan&) {}},
    {"AGardenServiceWithoutItsNewVan",
     "Samples/GreenLaneGardenServices.xlsx",
     "1000",
     [](Plan& plan) { plan.months(kCash, QStringLiteral("Equipment bought"), 1, 12, QStringLiteral("0")); }},
};

INSTANTIATE_TEST_SUITE_P(Plans, DepreciationCap, testing::ValuesIn(kDepreciationCases), testsupport::CaseName{});

} // namespace

// The bookkeeping's depreciation stands for the equipment the plan starts with, the plan's own for what it buys: each
// piece of equipment is written off once, over its own life, and the bookkeeping never charges more than the
// equipment it stands for, in any month or year.
namespace {

const QString kBookkeeping = QStringLiteral("Bookkeeping Expenses");
const QString kEquipmentNet = QStringLiteral("Equipment, net of depreciation");
const QString kFromTheBooks = QStringLiteral("Depreciation from the bookkeeping");

/** The depreciation a plan's equipment takes, by the month of the first year and by the year. */
struct Depreciation
{
    std::array<double, 12> ownMonths{}, bookMonths{};
    std::array<double, 3> ownYears{}, bookYears{};
};

/**
 * Asset by asset: the equipment the plan starts with from the first month, unless the bookkeeping brings a
 * depreciation of its own, which then writes it off at its own pace until nothing of it is left; equipment bought in a
 * month from the month after, in a later year from the year's middle; each over the years the cash flow names.
 */
Depreciation expectedDepreciation(const Statements& s)
{
    const double life = 12 * std::max(1.0, s.at(kCash, QStringLiteral("Years over which equipment is depreciated"), 2));
    const double opening = s.balance(kEquipmentNet, 0);
    std::array<double, 12> typed{};
    double typedYear = 0;
    // A month's depreciation below zero, and a purchase below zero, count as none.
    for (int m = 1; m <= 12; ++m) {
        typed[size_t(m - 1)] = std::max(0.0, s.month(kBookkeeping, QStringLiteral("Depreciation"), m));
        typedYear += typed[size_t(m - 1)];
    }
    // An asset of `cost` written off evenly over the months [from, from + life) of the plan (0 its start).
    std::vector<std::pair<double, double>> assets;
    if (typedYear == 0)
        assets.emplace_back(opening, 0);
    const QString bought = QStringLiteral("Equipment bought");
    for (int m = 1; m <= 12; ++m)
        assets.emplace_back(std::max(0.0, s.month(kCash, bought, m)), m);
    assets.emplace_back(std::max(0.0, s.year(kCash, bought, 2)), 18);
    assets.emplace_back(std::max(0.0, s.year(kCash, bought, 3)), 30);
    const auto within = [life](double cost, double from, double start, double end) {
        return cost * std::max(0.0, std::min(end, from + life) - std::max(start, from)) / life;
    };
    Depreciation d;
    for (const auto& [cost, from] : assets) {
        for (int m = 0; m < 12; ++m)
            d.ownMonths[size_t(m)] += within(cost, from, m, m + 1);
        for (int y = 0; y < 3; ++y)
            d.ownYears[size_t(y)] += within(cost, from, 12 * y, 12 * (y + 1));
    }
    double left = std::max(0.0, opening);
    for (int m = 0; m < 12; ++m) {
        d.bookMonths[size_t(m)] = std::min(typed[size_t(m)], left);
        left -= d.bookMonths[size_t(m)];
        d.bookYears[0] += d.bookMonths[size_t(m)];
    }
    for (int y = 1; y < 3; ++y) {
        d.bookYears[size_t(y)] = std::min(typedYear, left);
        left -= d.bookYears[size_t(y)];
    }
    return d;
}

/** The profit and loss's depreciation is the plan's own and the bookkeeping's, each piece of equipment once. */
void expectEachAssetWrittenOffOnce(const Statements& s)
{
    const Depreciation d = expectedDepreciation(s);
    const QString own = QStringLiteral("Depreciation");
    const double opening = std::max(0.0, s.balance(kEquipmentNet, 0));
    double charged = 0;
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NEAR(s.month(kProfit, own, m), d.ownMonths[size_t(m - 1)] + d.bookMonths[size_t(m - 1)], 1e-6)
            << "month " << m;
        EXPECT_NEAR(s.month(kCash, kFromTheBooks, m), d.bookMonths[size_t(m - 1)], 1e-6) << "month " << m;
        charged += s.month(kCash, kFromTheBooks, m);
        EXPECT_LE(charged, opening + 1e-6) << "the bookkeeping beyond the opening equipment by month " << m;
    }
    double held = s.balance(kEquipmentNet, 0);
    for (int y = 1; y <= 3; ++y) {
        EXPECT_NEAR(s.year(kProfit, own, y), d.ownYears[size_t(y - 1)] + d.bookYears[size_t(y - 1)], 1e-6)
            << "year " << y;
        EXPECT_NEAR(s.year(kCash, kFromTheBooks, y), d.bookYears[size_t(y - 1)], 1e-6) << "year " << y;
        if (y > 1)
            charged += s.year(kCash, kFromTheBooks, y);
        EXPECT_LE(charged, opening + 1e-6) << "the bookkeeping beyond the opening equipment by year " << y;
        held += std::max(0.0, s.year(kCash, QStringLiteral("Equipment bought"), y)) - d.ownYears[size_t(y - 1)] -
                d.bookYears[size_t(y - 1)];
        EXPECT_NEAR(s.balance(kEquipmentNet, y), held, 1e-6) << "year " << y;
    }
}

struct BookDepreciationCase
{
    const char* name;
    const char* workbook;
    /** The bookkeeping's depreciation each month of the first year, as an accounting import writes it. */
    const char* monthly;
    std::function<void(Plan&)> inputs;
    std::function<void(const Statements&)> figures;
};

class BookkeepingDepreciation : public testing::TestWithParam<BookDepreciationCase>
{
};

TEST_P(BookkeepingDepreciation, WritesOffTheOpeningEquipmentOnceAndTheRestOverItsLife)
{
    Plan plan(QString::fromLatin1(GetParam().workbook));
    ASSERT_TRUE(plan.ok());
    GetParam().inputs(plan);
    plan.months(kBookkeeping, QStringLiteral("Depreciation"), 1, 12, QString::fromLatin1(GetParam().monthly));
    const Statements s = plan.exported();
    ASSERT_EQ(errorsInTheStatements(s.book()), QStringList());
    expectEachAssetWrittenOffOnce(s);
    GetParam().figures(s);
    expectEveryPeriodBalances(s);
}

const BookDepreciationCase kBookDepreciationCases[] = {
    // 7,000 of past equipment and the van bought in February: the bookkeeping writes off the 7,000, the plan the van.
    {"TheGardenServicesPastEquipmentBesideItsNewVan",
     "Samples/GreenLaneGardenServices.xlsx",
     "500",
     [](Plan&) {},
     [](const Statements& s) {
         EXPECT_EQ(s.balance(kEquipmentNet, 0), 7000);
         const double years[] = {6000, 1000, 0};
         for (int y = 1; y <= 3; ++y)
             EXPECT_NEAR(s.year(kCash, kFromTheBooks, y), years[y - 1], 1e-6) << y;
         EXPECT_NEAR(s.balance(kEquipmentNet, 3), 34000 * (1 - 34 / 60.0), 1e-6) << "the van after 34 of its 60 months";
     }},
    // The ovens the bakery opens with are the bookkeeping's, written off in two years at its 300 a month.
    {"TheBakerysOvensWrittenOffByTheBookkeepingAlone",
     "Samples/HarbourStreetBakery.xlsx",
     "300",
     [](Plan&) {},
     [](const Statements& s) {
         const double years[] = {3600, 3600, 0};
         for (int y = 1; y <= 3; ++y)
             EXPECT_NEAR(s.year(kProfit, QStringLiteral("Depreciation"), y), years[y - 1], 1e-6)
                 << "the bookkeeping's alone, year " << y;
         EXPECT_NEAR(s.year(kCash, kFromTheBooks, 2), 3600, 1e-6);
         EXPECT_NEAR(s.balance(kEquipmentNet, 2), 0, 1e-6);
     }},
    {"AStartUpWithoutEquipmentChargesNothing",
     "default.xlsx",
     "200",
     [](Plan& plan) { plan.startup(QStringLiteral("Owner investment"), 5000); },
     [](const Statements& s) {
         for (int y = 1; y <= 3; ++y)
             EXPECT_EQ(s.year(kCash, kFromTheBooks, y), 0) << y;
         EXPECT_EQ(s.year(kProfit, QStringLiteral("Profit before interest and taxes"), 1), 0);
     }},
    {"ABusinessAlreadyTradingThatBuysMore",
     "default.xlsx",
     "600",
     [](Plan& plan) {
         alreadyTrading(plan, 18000, 12000);
         plan.months(kCash, QStringLiteral("Equipment bought"), 3, 3, QStringLiteral("12000"));
         plan.type(kCash, QStringLiteral("Equipment bought"), kYear1 + 1, QStringLiteral("6000"));
         plan.type(kCash, QStringLiteral("Equipment bought"), kYear1 + 2, QStringLiteral("6000"));
     },
     [](const Statements& s) {
         const double years[] = {7200, 7200, 3600};
         for (int y = 1; y <= 3; ++y)
             EXPECT_NEAR(s.year(kCash, kFromTheBooks, y), years[y - 1], 1e-6) << "the 18,000 it held, year " << y;
     }},
    {"AStartUpThatBuysMore",
     "default.xlsx",
     "1000",
     [](Plan& plan) {
         startupWithLoan(plan, 10000, 0, 0);
         plan.months(kCash, QStringLiteral("Equipment bought"), 6, 6, QStringLiteral("10000"));
     },
     [](const Statements& s) {
         const double years[] = {12000, 12000, 6000};
         for (int y = 1; y <= 3; ++y)
             EXPECT_NEAR(s.year(kCash, kFromTheBooks, y), years[y - 1], 1e-6)
                 << "the 30,000 of start-up equipment, " << y;
         EXPECT_NEAR(s.month(kProfit, QStringLiteral("Depreciation"), 7), 10000 / 60.0 + 1000, 1e-9)
             << "the new equipment's own and the bookkeeping's";
     }},
};

INSTANTIATE_TEST_SUITE_P(Plans,
                         BookkeepingDepreciation,
                         testing::ValuesIn(kBookDepreciationCases),
                         testsupport::CaseName{});

class RandomPlan : public testing::TestWithParam<int>
{
};

// Plans drawn at random from a seed: a start-up or a business already trading, its equipment (a row inserted beside
// the start-up's too), equipment bought in months and later years, the years over which it is depreciated and the
// bookkeeping's depreciation.
TEST_P(RandomPlan, WritesEachAssetOffOnceOverItsOwnLife)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(GetParam()));
    const auto pick = [&](int count) { return int(random() % unsigned(count)); };
    const auto amount = [&](int most) { return QString::number(100 * pick(most / 100 + 1)); };
    const char* workbooks[] = {
        "default.xlsx", "Samples/HarbourStreetBakery.xlsx", "Samples/GreenLaneGardenServices.xlsx"};
    const int workbook = pick(3);
    Plan plan(QString::fromLatin1(workbooks[workbook]));
    ASSERT_TRUE(plan.ok());
    bool startup = workbook == 1;
    if (workbook == 0) {
        startup = pick(2) == 0;
        if (startup) {
            plan.startup(QStringLiteral("Owner investment"), 40000);
            plan.startup(QStringLiteral("Equipment"), 100 * pick(300));
        } else {
            alreadyTrading(plan, 100 * pick(400), 100 * pick(200));
        }
    } else if (workbook == 1 && pick(2) == 0) {
        plan.startup(QStringLiteral("Equipment"), 100 * pick(300));
    }
    if (startup && pick(2) == 0) {
        plan.insertRow(mastertest::kStartup, QStringLiteral("db_startup_assets"), 1, QStringLiteral("Van"));
        plan.startup(QStringLiteral("Van"), 100 * pick(200));
    }
    if (pick(2) == 0)
        plan.months(kCash, QStringLiteral("Equipment bought"), 1, 12, QStringLiteral("0"));
    for (int bought = pick(4); bought > 0; --bought) {
        const int month = 1 + pick(12);
        plan.months(kCash, QStringLiteral("Equipment bought"), month, month, amount(20000));
    }
    for (int year : {2, 3}) {
        if (pick(2) == 0)
            plan.type(kCash, QStringLiteral("Equipment bought"), kYear1 + year - 1, amount(15000));
    }
    if (pick(2) == 0)
        plan.type(kCash, QStringLiteral("Years over which equipment is depreciated"), 2, QString::number(1 + pick(7)));
    if (pick(4) != 0) {
        const int each = 10 * pick(150);
        for (int m = 1; m <= 12; ++m)
            plan.months(kBookkeeping, QStringLiteral("Depreciation"), m, m, QString::number(pick(4) == 0 ? 0 : each));
    }
    const Statements s = plan.exported();
    ASSERT_EQ(errorsInTheStatements(s.book()), QStringList());
    expectEachAssetWrittenOffOnce(s);
    expectEveryPeriodBalances(s);
}

INSTANTIATE_TEST_SUITE_P(Plans, RandomPlan, testing::Range(1, 81), [](const auto& info) {
    return "Seed" + std::to_string(info.param);
});

} // namespace

// Interest on cash at any rate the General Assumptions table takes: the statements balance in every month and year and
// hold no error anywhere in the workbook.
namespace {

/** "Sheet!cell #VALUE!" for every error in the workbook. */
QStringList errorsAnywhere(const Book& book)
{
    QStringList found;
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                if (book.value(sheet, row, col).isError())
                    found << QStringLiteral("%1!%2%3 %4")
                                 .arg(book.sheetName(sheet), platform::sheet::columnName(col))
                                 .arg(row)
                                 .arg(book.value(sheet, row, col).toText());
            }
        }
    }
    return found;
}

struct InterestCase
{
    const char* name;
    const char* workbook;
    double percent;
};

class InterestOnCash : public testing::TestWithParam<InterestCase>
{
};

TEST_P(InterestOnCash, KeepsTheStatementsBalancedWithoutAnError)
{
    Plan plan(QString::fromLatin1(GetParam().workbook));
    ASSERT_TRUE(plan.ok());
    plan.setting(QStringLiteral("PS_InterestRate"), GetParam().percent / 100);
    const Statements s = plan.exported();
    ASSERT_EQ(errorsAnywhere(s.book()), QStringList());
    expectEveryPeriodBalances(s);
    const QString interest = QStringLiteral("Interest income");
    const QString balance = QStringLiteral("Cash balance");
    for (int y = 1; y <= 3; ++y) {
        const double earned = s.year(kProfit, interest, y);
        EXPECT_EQ(earned, s.year(kCash, QStringLiteral("Interest on cash balance"), y)) << y;
        EXPECT_NEAR(s.year(kCash, balance, y),
                    (y == 1 ? s.balance(QStringLiteral("Cash"), 0) : s.year(kCash, balance, y - 1)) +
                        s.year(kCash, QStringLiteral("Net cash flow"), y) + earned,
                    1e-6 * std::max(1.0, std::abs(earned)))
            << "the year's cash takes its interest, year " << y;
        if (GetParam().percent <= 0)
            EXPECT_EQ(earned, 0) << y;
        else
            EXPECT_GT(earned, 0) << "the cash the plan holds earns interest, year " << y;
    }
}

const InterestCase kInterestCases[] = {
    {"NoneAtTheBakery", "Samples/HarbourStreetBakery.xlsx", 0},
    {"ThreePercentAtTheBakery", "Samples/HarbourStreetBakery.xlsx", 3},
    {"ThreePercentAtTheGardenService", "Samples/GreenLaneGardenServices.xlsx", 3},
    {"OneHundredAndFiftyPercent", "Samples/GreenLaneGardenServices.xlsx", 150},
    {"TwoHundredPercent", "Samples/GreenLaneGardenServices.xlsx", 200},
    {"TwoHundredAndFiftyPercent", "Samples/HarbourStreetBakery.xlsx", 250},
    {"ThreeHundredPercent", "Samples/GreenLaneGardenServices.xlsx", 300},
    {"ThreeHundredPercentAtTheBakery", "Samples/HarbourStreetBakery.xlsx", 300},
    {"AThousandPercent", "Samples/GreenLaneGardenServices.xlsx", 1000},
    {"BelowZero", "Samples/GreenLaneGardenServices.xlsx", -4},
};

INSTANTIATE_TEST_SUITE_P(Plans, InterestOnCash, testing::ValuesIn(kInterestCases), testsupport::CaseName{});

} // namespace

// A figure below zero in any input row of the Cash Flow, the Start-up table and the expenses from the bookkeeping,
// whichever way it reaches its cell: typed, pasted or filled in the table editor, imported into the table, or held by
// the workbook the plan opens with. The editor refuses a purchase or a loan received below zero where it arrives, with
// its message, and the statements stay as they were; what arrives anyway counts as none and is said beside its row; any
// other figure counts as the model takes it. No path makes equipment, depreciation or a loan below zero, and the
// balance sheet balances in every month and year.
namespace {

enum class Arrival { Typed, Pasted, Filled, Imported, Held };

/** How the statements take a figure below zero. */
enum class Taken {
    AsTyped,   // an amount that may be below zero: money given back, a refund
    AsNone,    // as if the cell held nothing
    Otherwise, // a rate or a life, taken as the model can
};

struct BelowZeroRow
{
    const char* name;
    QString table;
    QString sheet;
    const char* label; // the row's label in the plan as it starts
    int col;
    double value;
    /** An input cell before the cell (to its left, or above an amount in B) from which a fill brings the figure. */
    bool fillable;
    const char* refusedWith; // the editor's message, "" where it takes the figure
    Taken taken;
    const char* said; // what the table then says beside the row, "" for nothing
    const char* workbook = "Samples/HarbourStreetBakery.xlsx";
};

constexpr int kJuneColumn = kFirstMonth + 5;
constexpr int kYear3Column = kYear1 + 2;
const QString kCashSheet = QStringLiteral("Cash Flow");
const QString kStartupSheet = QStringLiteral("Start-up");
const QString kBooksSheet = QStringLiteral("Bookkeeping Expenses");
const char* const kPurchaseRefused = "err_purchasebelowzero";
const char* const kLoanRefused = "err_loanbelowzero";
const char* const kCountsAsNone = "(a figure below zero counts as none";

const BelowZeroRow kBelowZeroRows[] = {
    {"NewLoansInApril", mastertest::kCash, kCashSheet, "New loans received", kFirstMonth + 3, -50000, true,
     kLoanRefused, Taken::AsNone, kCountsAsNone},
    {"NewLoansInYear3", mastertest::kCash, kCashSheet, "New loans received", kYear3Column, -50000, true,
     kLoanRefused, Taken::AsNone, kCountsAsNone},
    {"OwnerMoneyPutIn", mastertest::kCash, kCashSheet, "Owner money put in", kJuneColumn, -5000, true, "",
     Taken::AsTyped, ""},
    {"OwnerMoneyDrawn", mastertest::kCash, kCashSheet, "Owner money drawn", kJuneColumn, -5000, true, "",
     Taken::AsTyped, ""},
    {"EquipmentBoughtInJune", mastertest::kCash, kCashSheet, "Equipment bought", kJuneColumn, -20000, true,
     kPurchaseRefused, Taken::AsNone, kCountsAsNone},
    {"EquipmentBoughtInYear3", mastertest::kCash, kCashSheet, "Equipment bought", kYear3Column, -20000, true,
     kPurchaseRefused, Taken::AsNone, kCountsAsNone},
    {"LoanRepaymentsDue", mastertest::kCash, kCashSheet, "Loan repayments due", kJuneColumn, -500, true, "",
     Taken::AsNone, kCountsAsNone},
    {"LoanRate", mastertest::kCash, kCashSheet, "Interest rate on loans, % a year", kJuneColumn, -5, true, "",
     Taken::Otherwise, "(a rate below zero counts as none)"},
    {"EquipmentLife", mastertest::kCash, kCashSheet, "Years over which equipment is depreciated", 2, -2, false, "",
     Taken::Otherwise, "(taken as 1"},
    {"Legal", mastertest::kStartup, kStartupSheet, "Legal", 2, -1000, false, "", Taken::AsTyped, ""},
    {"Stationery", mastertest::kStartup, kStartupSheet, "Stationery", 2, -1000, true, "", Taken::AsTyped, ""},
    {"Brochures", mastertest::kStartup, kStartupSheet, "Brochures", 2, -1000, true, "", Taken::AsTyped, ""},
    {"Insurance", mastertest::kStartup, kStartupSheet, "Insurance", 2, -1000, true, "", Taken::AsTyped, ""},
    {"LicencesAndPermits", mastertest::kStartup, kStartupSheet, "Licences and permits", 2, -1000, true, "",
     Taken::AsTyped, ""},
    {"CashRequired", mastertest::kStartup, kStartupSheet, "Cash required", 2, -5000, false, "", Taken::AsTyped, ""},
    {"StartUpInventory", mastertest::kStartup, kStartupSheet, "Inventory", 2, -3000, true, kPurchaseRefused,
     Taken::AsNone, "Taken as 0: a purchase below zero counts as none"},
    {"StartUpEquipment", mastertest::kStartup, kStartupSheet, "Equipment", 2, -7200, true, kPurchaseRefused,
     Taken::AsNone, "Taken as 0: a purchase below zero counts as none"},
    {"OwnerInvestment", mastertest::kStartup, kStartupSheet, "Owner investment", 2, -5000, false, "",
     Taken::AsTyped, ""},
    {"StartUpLoan", mastertest::kStartup, kStartupSheet, "Loan", 2, -15000, true, kLoanRefused, Taken::AsNone,
     "Taken as 0: a loan below zero counts as none"},
    {"StartUpLoanRate", mastertest::kStartup, kStartupSheet, "Interest rate on the loan, % a year", 2, -5, false, "",
     Taken::Otherwise, "(a rate below zero counts as none)"},
    {"OtherExpensesFromTheBooks", kBookkeepingTable, kBooksSheet, "Other", kJuneColumn, -300, true, "",
     Taken::AsTyped, ""},
    {"DepreciationFromTheBooks", kBookkeepingTable, kBooksSheet, "Depreciation", kJuneColumn, -300, true, "",
     Taken::AsNone, "Depreciation below zero counts as none"},
    // The garden service, a business already trading, sells its past equipment or takes a loan below zero.
    {"GardenEquipmentBoughtInMarch", mastertest::kCash, kCashSheet, "Equipment bought", kFirstMonth + 2, -7000, true,
     kPurchaseRefused, Taken::AsNone, kCountsAsNone, "Samples/GreenLaneGardenServices.xlsx"},
    {"GardenNewLoansInJanuary", mastertest::kCash, kCashSheet, "New loans received", kFirstMonth, -25000, false,
     kLoanRefused, Taken::AsNone, kCountsAsNone, "Samples/GreenLaneGardenServices.xlsx"},
};

const char* arrivalName(Arrival arrival)
{
    switch (arrival) {
    case Arrival::Typed:
        return "Typed";
    case Arrival::Pasted:
        return "Pasted";
    case Arrival::Filled:
        return "Filled";
    case Arrival::Imported:
        return "Imported";
    case Arrival::Held:
        return "Held";
    }
    return "";
}

/** Every row with every way a figure reaches it: a fill only where an input cell before it brings one. */
std::vector<std::pair<BelowZeroRow, Arrival>> belowZeroCases()
{
    std::vector<std::pair<BelowZeroRow, Arrival>> cases;
    for (const BelowZeroRow& row : kBelowZeroRows) {
        for (Arrival arrival : {Arrival::Typed, Arrival::Pasted, Arrival::Filled, Arrival::Imported, Arrival::Held}) {
            if (arrival != Arrival::Filled || row.fillable)
                cases.emplace_back(row, arrival);
        }
    }
    return cases;
}

/** Equipment, depreciation and what the loans owe, in every month and year the statements hold, are never below 0. */
void expectNothingBelowZero(const Statements& s)
{
    const Book& book = s.book();
    const auto each = [&](const QString& sheet, const QString& label, int from, int to, const char* what) {
        const int row = rowOf(book, sheet, label);
        ASSERT_GT(row, 0) << label.toStdString();
        for (int col = from; col <= to; ++col) {
            EXPECT_GE(book.value(book.sheetIndex(sheet), row, col).number(), -1e-9)
                << what << ", " << sheet.toStdString() << " column " << platform::sheet::columnName(col).toStdString();
        }
    };
    each(kCash, QStringLiteral("Equipment, net of depreciation"), 2, kYear1 + 2, "equipment");
    each(kBalance, QStringLiteral("Equipment, net of depreciation"), 2, 5, "equipment");
    each(kProfit, QStringLiteral("Depreciation"), kFirstMonth, kYear1 + 2, "depreciation");
    each(kCash, QStringLiteral("Depreciation from the bookkeeping"), kFirstMonth, kYear1 + 2, "depreciation");
    each(kCash, QStringLiteral("Loan balance"), 2, kYear1 + 2, "loan");
    each(kBalance, QStringLiteral("Loan"), 2, 5, "loan");
    const int sheet = book.sheetIndex(kCash);
    for (int year : {2, 3}) {
        const int block = rowOf(book, kCash, QStringLiteral("Year %1 by month").arg(year));
        ASSERT_GT(block, 0);
        int row = block + 1;
        while (row <= book.lastUsedRow(sheet) && book.value(sheet, row, 1).toText() != u"Loan balance at the month's end")
            ++row;
        for (int col = kFirstMonth; col < kYear1; ++col) {
            EXPECT_GE(book.value(sheet, row, col).number(), -1e-9) << "loan, year " << year << " column " << col;
        }
    }
}

/** The figures of the statements as `expected` holds them, but the cell the case typed into. */
void expectSameFigures(const Statements& expected, const Statements& actual, const QString& typedSheet, int typedRow,
                       int typedCol)
{
    for (const QString& name : {kProfit, kCash, kBalance}) {
        const Book& a = expected.book();
        const Book& b = actual.book();
        const int sa = a.sheetIndex(name);
        const int sb = b.sheetIndex(name);
        for (int row = 1; row <= a.lastUsedRow(sa); ++row) {
            for (int col = 2; col <= kYear1 + 2; ++col) {
                if (name == typedSheet && row == typedRow && col == typedCol)
                    continue;
                if (a.value(sa, row, col).isNumber()) {
                    EXPECT_NEAR(b.value(sb, row, col).number(), a.value(sa, row, col).number(), kSettled)
                        << name.toStdString() << " " << row << "," << col;
                }
            }
        }
    }
}

/** Whether some cell of a sheet shows `text`. */
bool sheetSays(const Book& book, const QString& sheet, const QString& text)
{
    const int index = book.sheetIndex(sheet);
    for (int row = 1; row <= book.lastUsedRow(index); ++row) {
        for (int col = 1; col <= book.lastUsedColumn(index); ++col) {
            if (book.value(index, row, col).toText().contains(text))
                return true;
        }
    }
    return false;
}

/** Puts a figure into a table's cell as an import does: into the table's blocks, which the workbook then reads. */
void importFigure(WXN8_Workbook::BookviewMaster& master, const QString& table, const QString& sheet, int row, int col,
                  const QString& figure)
{
    Book& book = master.BookView()->book();
    platform::xml::XmlNode blocks = master.TableBlocks(table);
    ASSERT_FALSE(blocks.isNull());
    bool written = false;
    for (const platform::xml::XmlNode& block : blocks.selectNodes(QStringLiteral("block"))) {
        const QString range = block.attribute(QStringLiteral("id"));
        if (!book.hasName(range) || !book.nameHolds(range, book.sheetIndex(sheet), row, col))
            continue;
        const platform::sheet::Area area = book.nameAreas(range).front();
        const platform::xml::XmlNode cell =
            block.selectNodes(QStringLiteral("r")).item(row - area.row1).selectNodes(QStringLiteral("c")).item(col - area.col1);
        ASSERT_FALSE(cell.isNull()) << range.toStdString();
        platform::xml::XmlNode(cell).setText(figure);
        written = true;
    }
    ASSERT_TRUE(written) << "no block of the table holds the cell";
    ASSERT_TRUE(master.LoadTableBlocks(table, blocks));
}

class FigureBelowZero : public testing::TestWithParam<std::pair<BelowZeroRow, Arrival>>
{
};

TEST_P(FigureBelowZero, NeverMakesEquipmentDepreciationOrALoanBelowZero)
{
    const auto& [c, arrival] = GetParam();
    const QString workbook = QString::fromLatin1(c.workbook);
    const QString sample = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/") + workbook;
    const auto original = platform::sheet::io::WorkbookFile::load(sample);
    ASSERT_TRUE(original);
    const int sheet = original->sheetIndex(c.sheet);
    const int row = rowOf(*original, c.sheet, QString::fromLatin1(c.label));
    ASSERT_GT(row, 0) << c.label;
    const QString figure = QString::number(c.value, 'g', 15);
    // A fill brings the figure from the input cell before the case's: to its left, or above an amount in B.
    const int sourceRow = c.col == 2 ? row - 1 : row;
    const int sourceCol = c.col == 2 ? 2 : c.col - 1;
    const bool books = c.table == kBookkeepingTable;

    // What a figure that counts as none leaves: the plan with nothing in the cell (nor in the fill's source).
    Plan none(workbook);
    ASSERT_TRUE(none.ok());
    if (books)
        none.setting(QStringLiteral("PS_QuickBooks"), true);
    none.book().setEntry(sheet, row, c.col, QString());
    if (arrival == Arrival::Filled)
        none.book().setEntry(sheet, sourceRow, sourceCol, QString());
    const Statements asNone = none.exported();

    QTemporaryDir dir;
    QString source = sample;
    if (arrival == Arrival::Held) {
        original->setEntry(sheet, row, c.col, figure);
        source = dir.filePath(QStringLiteral("held.xlsx"));
        platform::sheet::io::WorkbookFile::save(*original, source);
    }
    SeedEditor e(source);
    ASSERT_TRUE(e.bound);
    if (books) {
        ASSERT_TRUE(e.seed.master.SetRangeValues(true, QStringLiteral("PS_QuickBooks"), 1, 1));
    }
    e.editor.Display(c.table);
    e.show();
    if (arrival == Arrival::Filled) {
        ASSERT_FALSE(e.book().format(sheet, sourceRow, sourceCol).locked) << "the fill's source is an input cell";
        // The source holds the figure as a workbook may: the fill brings it on.
        e.book().setEntry(sheet, sourceRow, sourceCol, figure);
        e.book().recalc();
    }
    const double held = e.number(c.sheet, row, c.col);
    const Statements before = exportedFrom(e);
    switch (arrival) {
    case Arrival::Typed:
        e.select(row, c.col);
        QTest::keyClicks(e.grid(), figure);
        QTest::keyClick(e.grid(), Qt::Key_Return);
        break;
    case Arrival::Pasted:
        QGuiApplication::clipboard()->setText(figure);
        e.select(row, c.col);
        e.editor.DoAction(QStringLiteral("Edit_Paste"));
        break;
    case Arrival::Filled:
        e.gridView().SetSelection(sourceRow, sourceCol, row, c.col);
        e.editor.DoAction(c.col == 2 ? QStringLiteral("Fill_Down") : QStringLiteral("Fill_Right"));
        break;
    case Arrival::Imported:
        importFigure(e.seed.master, c.table, c.sheet, row, c.col, figure);
        break;
    case Arrival::Held:
        break;
    }
    const bool refused = *c.refusedWith && arrival != Arrival::Imported && arrival != Arrival::Held;
    if (refused) {
        ASSERT_TRUE(testsupport::loopUntil([&] { return !e.messages.shown.isEmpty(); }));
        testsupport::turnEventLoop();
        ASSERT_EQ(e.messages.ids(), QStringList{QString::fromLatin1(c.refusedWith)});
        EXPECT_TRUE(e.messages.shown[0].prompt.contains(figure)) << "the message names the figure";
        if (e.grid()->isEditing())
            QTest::keyClick(e.grid()->focusWidget(), Qt::Key_Escape);
    } else {
        testsupport::turnEventLoop();
        EXPECT_EQ(e.messages.ids(), QStringList());
    }
    const Statements after = exportedFrom(e);
    ASSERT_EQ(errorsInTheStatements(after.book()), QStringList());
    expectNothingBelowZero(after);
    expectEveryPeriodBalances(after);
    if (refused) {
        EXPECT_EQ(e.number(c.sheet, row, c.col), held) << "the cell keeps its figure";
        expectSameStatements(before, after);
        return;
    }
    EXPECT_EQ(e.number(c.sheet, row, c.col), c.value) << "the figure arrives";
    if (c.taken == Taken::AsNone)
        expectSameFigures(asNone, after, c.sheet, row, c.col);
    if (*c.said) {
        EXPECT_TRUE(sheetSays(after.book(), c.sheet, QString::fromLatin1(c.said))) << "said beside the row";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FigureBelowZero, testing::ValuesIn(belowZeroCases()), [](const auto& info) {
    return std::string(info.param.first.name) + arrivalName(info.param.second);
});

} // namespace

// Interest on cash follows the cash the plan carries month by month in every year: a month earns a twelfth of the rate
// on its closing balance as the plan shows it (the tax on profit paid that month counted) before the interest itself,
// and a year earns the sum of its months'.
namespace {

struct MonthlyInterestCase
{
    const char* name;
    const char* workbook;
    double percent;
};

class InterestByMonth : public testing::TestWithParam<MonthlyInterestCase>
{
};

/** A row of a later year's block of months (2 or 3), by its label. */
int blockRow(const Book& book, int year, const QString& label)
{
    const int sheet = book.sheetIndex(kCash);
    const int block = rowOf(book, kCash, QStringLiteral("Year %1 by month").arg(year));
    for (int row = block + 1; block > 0 && row <= book.lastUsedRow(sheet); ++row) {
        if (book.value(sheet, row, 1).toText().startsWith(u"Year "))
            break;
        if (book.value(sheet, row, 1).toText() == label)
            return row;
    }
    ADD_FAILURE() << "no row " << label.toStdString() << " in year " << year;
    return 0;
}

TEST_P(InterestByMonth, EachYearEarnsItsMonthsInterestOnTheirBalance)
{
    Plan plan(QString::fromLatin1(GetParam().workbook));
    ASSERT_TRUE(plan.ok());
    plan.setting(QStringLiteral("PS_InterestRate"), GetParam().percent / 100);
    const Statements s = plan.exported();
    ASSERT_EQ(errorsAnywhere(s.book()), QStringList());
    const Book& book = s.book();
    const int sheet = book.sheetIndex(kCash);
    const double monthly = GetParam().percent / 100 / 12;
    constexpr double kCent = 0.01;
    for (int y = 1; y <= 3; ++y) {
        const int interestRow = y == 1 ? rowOf(book, kCash, QStringLiteral("Interest on cash balance"))
                                       : blockRow(book, y, QStringLiteral("Interest on cash"));
        const int cashRow = y == 1 ? rowOf(book, kCash, QStringLiteral("Cash balance"))
                                   : blockRow(book, y, QStringLiteral("Cash balance"));
        const int taxRow =
            y == 1 ? rowOf(book, kCash, QStringLiteral("Taxes paid")) : blockRow(book, y, QStringLiteral("Taxes paid"));
        ASSERT_GT(interestRow * cashRow * taxRow, 0);
        double months = 0;
        double taxes = 0;
        for (int m = 1; m <= 12; ++m) {
            const int col = kFirstMonth + m - 1;
            const double interest = book.value(sheet, interestRow, col).number();
            const double balance = book.value(sheet, cashRow, col).number();
            EXPECT_NEAR(interest, monthly * std::max(0.0, balance - interest), kCent)
                << "year " << y << ", month " << m << ": on its balance " << balance;
            months += monthly * std::max(0.0, balance - interest);
            taxes += book.value(sheet, taxRow, col).number();
        }
        EXPECT_NEAR(s.year(kProfit, QStringLiteral("Interest income"), y), months, 12 * kCent) << "year " << y;
        EXPECT_GT(months, 0) << "year " << y;
        // The months carry the year's cash and pay its tax on profit.
        EXPECT_NEAR(book.value(sheet, cashRow, kFirstMonth + 11).number(), s.year(kCash, QStringLiteral("Cash balance"), y),
                    kCent)
            << "year " << y;
        EXPECT_NEAR(taxes, s.year(kCash, QStringLiteral("Taxes paid"), y), kCent) << "year " << y;
    }
    expectEveryPeriodBalances(s);
}

const MonthlyInterestCase kMonthlyInterestCases[] = {
    {"BakeryAtThreePercent", "Samples/HarbourStreetBakery.xlsx", 3},
    {"BakeryAtTwelvePercent", "Samples/HarbourStreetBakery.xlsx", 12},
    {"GardenAtThreePercent", "Samples/GreenLaneGardenServices.xlsx", 3},
    {"GardenAtTwelvePercent", "Samples/GreenLaneGardenServices.xlsx", 12},
    // A rate at which the interest moves the tax paid by much: the two are still worked out together exactly.
    {"GardenAtThreeHundredPercent", "Samples/GreenLaneGardenServices.xlsx", 300},
};

INSTANTIATE_TEST_SUITE_P(Samples, InterestByMonth, testing::ValuesIn(kMonthlyInterestCases), testsupport::CaseName{});

} // namespace
