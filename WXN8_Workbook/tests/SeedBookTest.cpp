/*
 * Compares the committed plan workbooks with the books their generators build, and checks what the
 * plan and its editor rely on in them: defined names, company titles, help ids and key figures.
 * The parameterised tests take one SeedBookFile at a time; the plain tests load a workbook from
 * disk and walk its sheets by index or pick cells by sheet name. Sheets, rows and columns count
 * from 1, so loops include the last index. Several walks count the rows they really checked and
 * demand a minimum.
 */
#include "tools/seedbook/SeedBook.h"

#include "WorkbookTestSupport.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace workbooktest;

namespace {

// Row comes before column: ("Balance Sheet", 19, 2) is cell B19.
double number(platform::sheet::Book& book, const QString& sheet, int row, int col)
{
    return book.value(book.sheetIndex(sheet), row, col).number();
}

/** A committed workbook, the generator that writes it and the company whose figures it holds (none for the seed). */
struct SeedBookFile
{
    const char* name;
    const char* path; // from the edition's folder
    std::shared_ptr<platform::sheet::Book> (*build)();
    // Must not be null: a test reads its first character to tell a sample from the seed.
    const char* company;
};

const SeedBookFile kSeedBookFiles[] = {
    {"Seed", "default.xlsx", &seedbook::buildSeedBook, ""},
    {"BakerySample", "Samples/HarbourStreetBakery.xlsx", &seedbook::buildSampleBook, "Harbour Street Bakery Ltd"},
    {"GardenSample",
     "Samples/GreenLaneGardenServices.xlsx",
     &seedbook::buildGardenSampleBook,
     "Green Lane Garden Services"},
};

std::shared_ptr<platform::sheet::Book> committed(const SeedBookFile& file)
{
    return platform::sheet::io::WorkbookFile::load(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/") +
                                                   QString::fromLatin1(file.path));
}

class SeedBookCommitted : public testing::TestWithParam<SeedBookFile>
{
};

// A change to a generator fails here until its workbook is written anew. Sheets are matched by
// position as well as name, and the first differing cell ends the test, so one shifted row gives
// one message with its place rather than thousands.
TEST_P(SeedBookCommitted, FileMatchesTheGenerator)
{
    const auto generated = GetParam().build();
    // The leading :: reaches the function, since the new variable of the same name already hides
    // it within its own initialiser.
    const auto committed = ::committed(GetParam());
    ASSERT_EQ(committed->sheetCount(), generated->sheetCount());
    for (int sheet = 1; sheet <= generated->sheetCount(); ++sheet) {
        ASSERT_EQ(committed->sheetName(sheet), generated->sheetName(sheet));
        for (int row = 1; row <= generated->lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= generated->lastUsedColumn(sheet); ++col)
                ASSERT_EQ(committed->entry(sheet, row, col), generated->entry(sheet, row, col))
                    << generated->sheetName(sheet).toStdString() << " " << row << "," << col;
        }
    }
    EXPECT_EQ(committed->nameCount(), generated->nameCount());
}

TEST_P(SeedBookCommitted, ModelBalancesWithoutACircularReference)
{
    // Saved and read back first, so the iteration setting and the formulas checked below have been
    // through the file format.
    auto book = saveAndReopen(*committed(GetParam()));
    EXPECT_TRUE(book->isIterationEnabled());
    // The model needs no iteration: nothing in it reads its own result.
    book->setIteration(false);
    // Iteration is off by now, so a loop in the formulas would be reported as a circular reference
    // instead of being iterated. The recalculation has to come between the switch and the
    // question.
    book->recalcAll();
    EXPECT_EQ(book->circularReference(), QString());
    EXPECT_NEAR(number(*book, QStringLiteral("Balance Sheet"), 19, 2), 0.0, 1e-9);
    EXPECT_NEAR(number(*book, QStringLiteral("Balance Sheet"), 19, 3), 0.0, 1e-9);
    // Each month's interest is earned on its closing balance before the interest, the tax on profit paid counted.
    for (int col = 3; col <= 14; ++col) {
        // Row 26 already includes the interest in row 25, so it is taken off again before the rate
        // of 3 percent a year is applied. A balance of 12,030 with 30 of interest gives 12,000 *
        // 0.03 / 12 = 30. An overdrawn month earns 0, not a negative amount.
        const double balance = number(*book, QStringLiteral("Cash Flow"), 26, col);
        const double interest = number(*book, QStringLiteral("Cash Flow"), 25, col);
        EXPECT_NEAR(interest, qMax(0.0, balance - interest) * 0.03 / 12, 1e-9) << col;
    }
    // A sample's sales forecast holds its figures; the seed's is empty.
    if (*GetParam().company)
        EXPECT_GT(number(*book, QStringLiteral("Sales Forecast"), 14, 15), 0.0);
    else
        EXPECT_EQ(number(*book, QStringLiteral("Sales Forecast"), 14, 15), 0.0);
}

TEST_P(SeedBookCommitted, EveryTableTitleShowsItsCompany)
{
    auto book = committed(GetParam());
    for (const char* sheet : {"Start-up", "Sales Forecast", "Personnel", "Profit and Loss", "Cash Flow"})
        EXPECT_EQ(book->value(book->sheetIndex(QString::fromLatin1(sheet)), 2, 1).toText(),
                  QString::fromLatin1(GetParam().company))
            << sheet;
}

INSTANTIATE_TEST_SUITE_P(Edition, SeedBookCommitted, testing::ValuesIn(kSeedBookFiles), testsupport::CaseName{});

TEST(SeedBook, HoldsTheNamesThePlanUses)
{
    auto book = platform::sheet::io::WorkbookFile::load(seedPath());
    for (const char* name : {"release",
                             "evaluatethis",
                             "PS_currencysymbol",
                             "PS_StartingMonth",
                             "PS_StartingYear",
                             "IS_CompanyName",
                             "chart_breakeven_values",
                             "chart_milestones",
                             "fr_breakeven_inputs",
                             "fr_profit_payroll",
                             "insertgroup_personnel",
                             "insertgroup_sales",
                             "PS_SalesBreakdown3",
                             "db_sales_units"})
        EXPECT_TRUE(book->hasName(QString::fromLatin1(name))) << name;
    EXPECT_EQ(book->evaluate(QStringLiteral("release")).toText(), QStringLiteral("1.0"));
}

TEST(SeedBook, EveryTableTitleShowsTheCompanyNameThePlanWritesAndNoOther)
{
    auto book = platform::sheet::io::WorkbookFile::load(seedPath());
    for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
        for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book->lastUsedColumn(sheet); ++col)
                for (const QString& other : {QStringLiteral("Harbour Street"), QStringLiteral("Green Lane")})
                    ASSERT_FALSE(book->entry(sheet, row, col).contains(other))
                        << book->sheetName(sheet).toStdString() << " " << row << "," << col;
        }
    }
    // The plan writes its company name into IS_CompanyName (Start-up, A2); a plan without a name writes 0.
    ASSERT_TRUE(book->nameRefersTo(QStringLiteral("IS_CompanyName")).endsWith(QStringLiteral("Start-up'!$A$2")));
    // The 0 is written after a real name, so it must also clear the title left by the first round;
    // a formula that merely copied the cell would show 0 here.
    const std::pair<platform::sheet::Value, QString> written[] = {
        {platform::sheet::Value::fromText(QStringLiteral("Quayside Joinery")), QStringLiteral("Quayside Joinery")},
        {platform::sheet::Value::fromNumber(0), QString()},
    };
    for (const auto& [value, title] : written) {
        // Row 2, column 1 is A2, the cell the name was just shown to refer to; if the name moved,
        // this write would no longer stand for the plan's.
        book->setValue(book->sheetIndex(QStringLiteral("Start-up")), 2, 1, value);
        book->recalcAll();
        for (const char* sheet : {"Sales Forecast",
                                  "Sales Actual",
                                  "Sales Variance",
                                  "Personnel",
                                  "Bookkeeping Expenses",
                                  "Profit and Loss",
                                  "Cash Flow",
                                  "Balance Sheet",
                                  "Break-even",
                                  "Milestones",
                                  "Past Performance"}) {
            const int index = book->sheetIndex(QString::fromLatin1(sheet));
            ASSERT_GT(index, 0) << sheet;
            EXPECT_EQ(book->value(index, 2, 1).toText(), title) << sheet;
        }
    }
}

// A row's help id names its help in the edition's row help, as the table host looks it up.
TEST(SeedBook, EveryRowsHelpIdHasItsRowHelp)
{
    QFile file(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/rowbyrow.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The help is searched as plain text, not parsed, so a tag must match to the letter: one
    // space, double quotes and a lower-case id.
    const QString help = QString::fromUtf8(file.readAll());
    auto book = platform::sheet::io::WorkbookFile::load(seedPath());
    constexpr int kHelpColumn = 26;
    int found = 0;
    for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
        for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
            QString id = book->value(sheet, row, kHelpColumn).toText();
            if (id.isEmpty() || book->sheetName(sheet) == u"Table Definitions")
                continue;
            // Both replacements come before the lower-casing, which also turns the inserted
            // Percent into percent. An id of "Sales % Growth" becomes sales_percent_growth.
            id.replace(u' ', u'_');
            id.replace(QStringLiteral("%"), QStringLiteral("Percent"));
            EXPECT_TRUE(help.contains(QStringLiteral("<behavior id=\"%1\">").arg(id.toLower())))
                << book->sheetName(sheet).toStdString() << " " << row << ": " << id.toStdString();
            ++found;
        }
    }
    // Without this floor the test would pass on a workbook whose help column came out empty.
    EXPECT_GT(found, 50);
}

// A row the user cannot type into is never helped with "Enter ...": its help says where its figures come from.
TEST(SeedBook, ACalculatedRowsHelpAsksForNoEntry)
{
    QFile file(QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/rowbyrow.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(file.readAll());
    // The word boundaries let "center" and "entered" through; only the whole word counts, in upper
    // or lower case.
    static const QRegularExpression entry(QStringLiteral("\\benter\\b"), QRegularExpression::CaseInsensitiveOption);
    auto book = platform::sheet::io::WorkbookFile::load(seedPath());
    constexpr int kHelpColumn = 26;
    int calculated = 0;
    for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
        if (book->sheetName(sheet) == u"Table Definitions")
            continue;
        for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
            QString id = book->value(sheet, row, kHelpColumn).toText();
            // The first figure of the row: a month's in C, or a single amount in B (a word beside it in C).
            const int col = book->value(sheet, row, 3).isNumber() ? 3 : 2;
            // A row counts as calculated when its first figure is a formula in a locked cell. An
            // unlocked formula is skipped, because the user can type over it.
            if (id.isEmpty() || book->formula(sheet, row, col).isEmpty() || !book->format(sheet, row, col).locked)
                continue;
            id = id.replace(u' ', u'_').replace(QStringLiteral("%"), QStringLiteral("Percent")).toLower();
            const qsizetype at = help.indexOf(QStringLiteral("<behavior id=\"%1\">").arg(id));
            ASSERT_GE(at, 0) << id.toStdString();
            // Cuts out this row's help alone, from its opening tag up to the next closing tag:
            // found at 100 and closed at 340, it is 240 characters long. Otherwise an "Enter" in a
            // later row's help would count against this one.
            const QString text = help.mid(at, help.indexOf(QStringLiteral("</behavior>"), at) - at);
            EXPECT_FALSE(text.contains(entry))
                << book->sheetName(sheet).toStdString() << " " << row << ": " << id.toStdString();
            ++calculated;
        }
    }
    EXPECT_GT(calculated, 30);
}

// A total is calculated: its help is its own, never that of the rows typed in above it.
TEST(SeedBook, ATotalRowsHelpIsNotThatOfTheRowsItAdds)
{
    auto book = platform::sheet::io::WorkbookFile::load(seedPath());
    constexpr int kRulesColumn = 20;
    constexpr int kHelpColumn = 26;
    // Column 20 holds a row's rule as a number, and only these two values matter here; rows with
    // another number are treated as ordinary rows.
    constexpr int kTotalRule = 5;
    constexpr int kHeadingRule = 1;
    int totals = 0;
    for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
        if (book->sheetName(sheet) == u"Table Definitions")
            continue;
        // Made anew for each sheet, so two sheets may use the same help id.
        QHash<QString, int> rowOf; // a help id of a row that is neither a heading nor a total
        // A first pass gathers the ids of the whole sheet, so a total is also checked against rows
        // below it.
        for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
            const int rule = int(book->value(sheet, row, kRulesColumn).number());
            const QString id = book->value(sheet, row, kHelpColumn).toText();
            if (!id.isEmpty() && rule != kTotalRule && rule != kHeadingRule)
                rowOf.insert(id, row);
        }
        for (int row = 1; row <= book->lastUsedRow(sheet); ++row) {
            if (int(book->value(sheet, row, kRulesColumn).number()) != kTotalRule)
                continue;
            const QString id = book->value(sheet, row, kHelpColumn).toText();
            EXPECT_FALSE(id.isEmpty()) << book->sheetName(sheet).toStdString() << " " << row;
            EXPECT_FALSE(rowOf.contains(id)) << book->sheetName(sheet).toStdString() << " total row " << row
                                             << " shares \"" << id.toStdString() << "\" with row " << rowOf.value(id);
            ++totals;
        }
    }
    EXPECT_GT(totals, 10);
}

// FileMatchesTheGenerator would still pass if the generator and its file were wrong together, so
// these figures are checked against fixed numbers.
TEST(SeedBook, TheGardenSamplesWorkbookHoldsItsOwnFigures)
{
    auto book = platform::sheet::io::WorkbookFile::load(
        QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan/Samples/GreenLaneGardenServices.xlsx"));
    const int sales = book->sheetIndex(QStringLiteral("Sales Forecast"));
    EXPECT_EQ(book->value(sales, 5, 1).toText(), QStringLiteral("Maintenance contracts"));
    EXPECT_EQ(book->value(sales, 5, 3).number(), 152) << "its regular customers";
    EXPECT_NEAR(book->value(sales, 14, 15).number(), 240000, 5000) << "the year's sales its plan names";
    // Column 15 follows the twelve months in columns 3 to 14 and holds the year's total; column 14
    // in the next check is the last month.
    EXPECT_EQ(number(*book, QStringLiteral("Cash Flow"), 19, 15), 25000) << "its loan, received in the year";
    EXPECT_EQ(number(*book, QStringLiteral("Personnel"), 11, 14), 2) << "a second gardener";
    // The cash balance its plan promises stays above 9,000.
    for (int col = 3; col <= 14; ++col)
        EXPECT_GT(number(*book, QStringLiteral("Cash Flow"), 26, col), 9000) << col;
    // Its history balances year by year.
    for (int col = 2; col <= 4; ++col)
        EXPECT_EQ(number(*book, QStringLiteral("Past Performance"), 21, col),
                  number(*book, QStringLiteral("Past Performance"), 33, col))
            << col;
}

} // namespace
