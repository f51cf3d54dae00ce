/*
 * Checks how number formats move to another currency symbol, first as plain text and then across a
 * workbook. Tables of cases drive RewriteCurrencyFormat and IsCurrencyFormat, while the custom
 * currency command runs through the master's Execute on a sample workbook, whose formats, cell
 * texts, progress signals and protection are read back. A disabled test reuses the rewrite table
 * to write a workbook file for comparison with LibreOffice.
 */
#include "MasterTestSupport.h"

#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/CaseNames.h"

#include <QtTest/QSignalSpy>

using namespace mastertest;
using namespace WXN8_Workbook::WorkbookHelper;

namespace {

// The texts are UTF-8 bytes, since symbols such as € take more than one, and must be converted
// with fromUtf8. The previous symbol may be empty.
struct RewriteCase
{
    const char* format;
    const char* symbol;
    const char* previous;
    const char* expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the format as a label
// instead of the bytes of the struct.
void PrintTo(const RewriteCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.format);
}

class CurrencyRewrite : public testing::TestWithParam<RewriteCase>
{
};

TEST_P(CurrencyRewrite, PutsTheNewSymbolInPlaceOfTheOld)
{
    const RewriteCase& c = GetParam();
    EXPECT_EQ(
        RewriteCurrencyFormat(QString::fromUtf8(c.format), QString::fromUtf8(c.symbol), QString::fromUtf8(c.previous)),
        QString::fromUtf8(c.expected))
        << c.format;
}

// The symbol's form depends on its text: € stands bare, R and $ get a backslash, and longer ones
// such as EUR are quoted. A format that already has the new symbol is not changed twice:
// "HK$"#,##0.00 stays as it is although it contains the old $. Colour tags come out as [Red]
// however they were typed. With an empty previous symbol the tag is dropped and nothing replaces
// it, so [$£-809]#,##0 becomes #,##0.
const RewriteCase kRewrites[] = {
    {"$#,##0", "€", "$", "€#,##0"},
    {"$#,##0.00", "EUR", "$", "\"EUR\"#,##0.00"},
    // A one-letter symbol is escaped, as "$" is.
    {"[Red]($#,##0)", "R", "$", "[Red](\\R#,##0)"},
    {"$#,##0;[RED]-$#,##0", "R", "$", "\\R#,##0;[Red]-\\R#,##0"},
    {"\\R#,##0", "R", "R", "\\R#,##0"},
    {"R#,##0;[red]-R#,##0", "$", "R", "\\$#,##0;[Red]-\\$#,##0"},
    {"$#,##0", "HK$", "$", "\"HK$\"#,##0"},
    {"\"HK$\"#,##0.00", "HK$", "$", "\"HK$\"#,##0.00"},
    {"[$£-809]#,##0.00", "€", "£", "€#,##0.00"},
    {"[$$-1009]#,##0", "£", "$", "£#,##0"},
    {"[$£-809]#,##0", "€", "", "#,##0"},
    {"\"EUR\"#,##0", "EUR", "$", "\"EUR\"#,##0"},
    {"€#,##0", "£", "€", "£#,##0"},
    {"€#,##0", "$", "€", "\\$#,##0"},
    {"$#,##0", "$", "$", "\\$#,##0"},
    {"\\$#,##0", "$", "$", "\\$#,##0"},
    // Locale currency tags become the symbol, whatever symbol they carry.
    {"[$$-1009]#,##0.00", "€", "$", "€#,##0.00"},
    {"[$£-809]#,##0", "€", "$", "€#,##0"},
    {"[$€-407] #,##0", "CHF", "€", "\"CHF\" #,##0"},
    // A locale tag without a symbol sets the language only and stays.
    {"[$-409]$#,##0", "€", "$", "[$-409]€#,##0"},
};
using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases,
                         CurrencyRewrite,
                         testing::ValuesIn(kRewrites),
                         testsupport::NameFrom<&RewriteCase::format>{});

struct EligibleCase
{
    const char* format;
    bool eligible;
};

void PrintTo(const EligibleCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.format);
}

class CurrencyEligible : public testing::TestWithParam<EligibleCase>
{
};

TEST_P(CurrencyEligible, OnlyCurrencyFormatsAreTouched)
{
    EXPECT_EQ(IsCurrencyFormat(QString::fromUtf8(GetParam().format), QStringLiteral("€")), GetParam().eligible)
        << GetParam().format;
}

// The test passes € as the symbol, yet $ formats count too. A percent sign or a date pattern
// outweighs a symbol, so $0% and MM/DD/YY $ are refused, and so is #,##0.00, which has no symbol
// at all.
const EligibleCase kEligible[] = {
    {"$#,##0", true},
    {"€0.00", true},
    {"0", false},
    {"General", false},
    {"GENERAL", false},
    {"0.0%", false},
    {"$0%", false},
    {"MM/DD/YY $", false},
    {"#,##0.00", false},
    {"[$$-1009]0", true},
};
INSTANTIATE_TEST_SUITE_P(Cases,
                         CurrencyEligible,
                         testing::ValuesIn(kEligible),
                         testsupport::NameFrom<&EligibleCase::format>{});

TEST(CustomCurrency, RewritesTheWholeUsedRangeOfEverySheetOnce)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& book = seed.book();
    const int sheet = seed.sheet(QStringLiteral("Start-up"));
    platform::sheet::FormatChange dollars;
    dollars.setNumberFormat(QStringLiteral("$#,##0"));
    platform::sheet::FormatChange percent;
    percent.setNumberFormat(QStringLiteral("0.0%"));
    // Far beyond 256 rows and 128 columns.
    book.setValue(sheet, 300, 200, platform::sheet::Value::fromNumber(5));
    book.applyFormat(sheet, {platform::sheet::Area::cell(300, 200)}, dollars);
    book.applyFormat(sheet, {platform::sheet::Area::cell(2, 2)}, percent);
    book.applyFormat(sheet, {platform::sheet::Area::cell(3, 3)}, dollars);
    // Protection is switched on before the command, which must still change the formats and leave
    // it on at the end.
    seed.view().setEnableProtection(true);
    QSignalSpy progress(&seed.master, &WXN8_Workbook::BookviewMaster::TablesSavedPercent);
    seed.master.Execute(QStringLiteral("Format_ApplyCustomCurrency"), {QStringLiteral("€")});
    EXPECT_EQ(book.format(sheet, 300, 200).numberFormat, QStringLiteral("€#,##0"));
    EXPECT_EQ(book.format(sheet, 3, 3).numberFormat, QStringLiteral("€#,##0"));
    EXPECT_EQ(book.format(sheet, 2, 2).numberFormat, QStringLiteral("0.0%"));
    // Only the format changes; the stored number is still 5.
    EXPECT_EQ(book.formattedText(sheet, 300, 200), QStringLiteral("€5"));
    EXPECT_EQ(seed.master.currencySymbol(), QStringLiteral("€"));
    EXPECT_TRUE(seed.view().EnableProtection());
    // A book of 3 sheets must give 4 signals: the last carries -1 as the end mark, and the one
    // before it 100. Asserting the count first keeps the index count() - 2 below within range.
    ASSERT_EQ(progress.count(), book.sheetCount() + 1);
    EXPECT_EQ(progress.last().at(0).toInt(), -1);
    EXPECT_EQ(progress.at(progress.count() - 2).at(0).toInt(), 100);

    // Two elements name the symbol to look for.
    seed.master.Execute(QStringLiteral("format_applycustomcurrency"), {QStringLiteral("CHF"), QStringLiteral("€")});
    EXPECT_EQ(seed.master.replacedCurrencySymbol(), QStringLiteral("€"));
    EXPECT_EQ(book.format(sheet, 300, 200).numberFormat, QStringLiteral("\"CHF\"#,##0"));
}

// A unit label that is the symbol alone ("$" beside the amounts of the Sales Forecast) follows the new symbol; a
// longer text holding it, and a formula's result, do not.
TEST(CustomCurrency, ALabelThatIsTheSymbolAloneFollowsIt)
{
    SampleMaster seed;
    ASSERT_TRUE(seed.ok);
    auto& book = seed.book();
    const int sheet = seed.sheet(QStringLiteral("Sales Forecast"));
    // Without a $ here to begin with, the check for £ after the command would have nothing to
    // prove, so the test stops.
    ASSERT_EQ(book.value(sheet, 9, 2).toText(), QStringLiteral("$")) << "the unit of the first price";
    book.setValue(sheet, 300, 2, platform::sheet::Value::fromText(QStringLiteral("$ a unit")));
    // This formula shows the same $ as the label, so only its being a formula can keep it from
    // being replaced.
    book.setFormula(sheet, 301, 2, QStringLiteral("=\"$\""));
    seed.master.Execute(QStringLiteral("format_applycustomcurrency"), {QStringLiteral("£"), QStringLiteral("$")});
    EXPECT_EQ(book.value(sheet, 9, 2).toText(), QStringLiteral("£"));
    EXPECT_EQ(book.value(sheet, 300, 2).toText(), QStringLiteral("$ a unit"));
    // Writing a symbol into the cell as plain text would have removed the formula.
    EXPECT_FALSE(book.formula(sheet, 301, 2).isEmpty());
}

} // namespace

namespace {

/** Writes rewritten currency formats beside the texts our formatter shows (check_currency_libreoffice.sh). */
TEST(CustomCurrency, DISABLED_WritesRewrittenFormatsForLibreOffice)
{
    // The DISABLED_ prefix keeps this test out of normal runs. When it is asked for, the variable
    // must name the output folder, or the test fails before writing anything.
    const QString folder = qEnvironmentVariable("WXN8_LIBREOFFICE_CHECK_DIR");
    ASSERT_FALSE(folder.isEmpty());
    platform::sheet::Book book;
    book.setSheetCount(1);
    int row = 0;
    for (const RewriteCase& c : kRewrites) {
        const QString format = RewriteCurrencyFormat(
            QString::fromUtf8(c.format), QString::fromUtf8(c.symbol), QString::fromUtf8(c.previous));
        // A positive and a negative amount exercise both sections of formats split by a semicolon.
        // Each case thus takes two rows, the first case rows 1 and 2.
        for (double value : {1234.5, -1234.5}) {
            ++row;
            book.setValue(1, row, 1, platform::sheet::Value::fromText(format));
            book.setValue(1, row, 2, platform::sheet::Value::fromNumber(value));
            platform::sheet::FormatChange change;
            change.setNumberFormat(format);
            book.applyFormat(1, {platform::sheet::Area::cell(row, 2)}, change);
            // Column 3 holds the text our formatter gives for column 2, so the format must be
            // applied first. The C locale keeps the separators independent of the machine's
            // settings.
            book.setValue(1, row, 3, platform::sheet::Value::fromText(book.formattedText(1, row, 2, QLocale::c())));
        }
    }
    platform::sheet::io::WorkbookFile::save(book, folder + u"/currency.xlsx");
}

} // namespace
