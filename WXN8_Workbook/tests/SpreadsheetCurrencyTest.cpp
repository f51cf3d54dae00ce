// Currency formats of the table editor: the plan's symbol, the selection, every table and the user's region.
#include "EditorTestSupport.h"
#include "FiguresOnScreen.h"

#include "platform/sheet/grid/GridGeometry.h"
#include "platform/sheet/grid/GridPainter.h"

#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetrics>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::EditorAnswer;
using WXN8_Workbook::Spreadsheet;

namespace {

const QString kSalesSheet = u"Sales Forecast"_s;
// The part after the semicolon formats negative amounts, in red and in brackets. The _) leaves a
// gap as wide as a closing bracket, so positive and negative digits line up; as text it becomes a
// trailing blank.
const QString kMoney = u"$#,##0_);[Red]($#,##0)"_s;

class Currency : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kSales);
    }
    QString format(const QString& sheet, int row, int col)
    {
        return e.book().format(e.seed.sheet(sheet), row, col).numberFormat;
    }
    // Reads the symbol from the workbook itself, whereas currencySymbol() gives the editor's own
    // idea of it.
    QString stored() { return e.seed.master.GetRangeValues(u"PS_currencysymbol"_s, 1, 1, true).toString(); }

    SeedEditor e;
};

TEST_F(Currency, ANewPlanSymbolIsStoredAndRewritesEveryTablesCurrencyFormats)
{
    QList<qint16> progress;
    int saves = 0;
    QObject::connect(&e.editor, &Spreadsheet::ProgressBarChange, [&](qint16 percent, const QString& text) {
        progress << percent;
        // The same text is expected with every report, the closing one included.
        EXPECT_EQ(text, u"applying regional currency"_s);
    });
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&](const QString& tag, bool&) {
        // The comparison adds 1 for a save request and 0 for other keys, such as the action's own
        // announcement.
        saves += tag == u"force_workbook_save"_s;
    });
    // The old format and symbol are asserted first, so the later checks prove a change.
    ASSERT_EQ(format(kSalesSheet, 12, 3), kMoney);
    ASSERT_EQ(e.shown(kSalesSheet, 12, 2), u"$"_s);

    // The command sets the symbol and remembers the one before it; the key that follows rewrites
    // the formats. The order matters, as the key is given no symbol of its own.
    e.editor.Execute(u"InitCurrencySymbols"_s, QVariantList{u"€"_s});
    EXPECT_EQ(stored(), u"€"_s);
    EXPECT_EQ(e.editor.currencySymbol(), u"€"_s);
    EXPECT_EQ(e.editor.previousCurrencySymbol(), u"$"_s);
    e.editor.DoAction(u"Format_ApplyCustomCurrency"_s);

    const QString euro = u"€#,##0_);[Red](€#,##0)"_s;
    EXPECT_EQ(format(kSalesSheet, 12, 3), euro);
    // Start-up is not the table on screen, so this shows that the run reaches beyond it.
    EXPECT_EQ(format(u"Start-up"_s, 5, 2), euro);
    EXPECT_EQ(format(kSalesSheet, 5, 3), u"#,##0"_s) << "units carry no currency";
    EXPECT_EQ(format(kSalesSheet, 3, 3), u"mmm yy"_s);
    EXPECT_EQ(e.shown(kSalesSheet, 12, 3), u"€4,500 "_s);
    // The units column names the new symbol beside its amounts; other labels stay.
    EXPECT_EQ(e.shown(kSalesSheet, 12, 2), u"€"_s);
    EXPECT_EQ(e.shown(kSalesSheet, 5, 2), u"units"_s);
    const int tables = int(e.seed.master.tableRegistry().count());
    // One report for each table and a closing -1 that ends the progress display.
    ASSERT_EQ(progress.size(), tables + 1);
    // Integer division: 12 tables would start at 8 percent.
    EXPECT_EQ(progress.front(), 100 / tables);
    EXPECT_EQ(progress.back(), -1);
    // One save in any case and one more for every five full tables, so 12 tables would ask for
    // three.
    EXPECT_EQ(saves, 1 + tables / 5);
    EXPECT_TRUE(e.editor.isEnabled());
}

TEST_F(Currency, TheStoredSymbolIsWrittenOnlyWhenItChanges)
{
    e.editor.Execute(u"initcurrencysymbols"_s, QVariantList{u"€"_s});
    // The first call has written the symbol and marked the book. Clearing the flag lets the second
    // call show whether it writes again.
    e.book().setModified(false);
    e.editor.Execute(u"initcurrencysymbols"_s, QVariantList{u"€"_s});
    // The previous symbol moves on even when the new one is the same, so the dollar is forgotten
    // after the second call.
    EXPECT_EQ(e.editor.previousCurrencySymbol(), u"€"_s) << "the old current symbol";
    EXPECT_FALSE(e.book().isModified()) << "nothing written";

    e.editor.Execute(u"initcurrencysymbols"_s, QVariantList{QString()});
    EXPECT_EQ(e.editor.currencySymbol(), u"€"_s) << "an empty symbol changes nothing else";
}

TEST_F(Currency, TheSelectionAlwaysEndsWithACurrencyFormat)
{
    e.gridView().SetSelection(5, 3, 5, 4); // units: "#,##0", a number format without currency
    e.editor.DoAction(u"Format_Currency"_s);
    // In the format itself there is a single backslash, which makes the dollar a literal
    // character; the plan's own format has none.
    EXPECT_EQ(format(kSalesSheet, 5, 3), u"\\$#,##0_);[Red](\\$#,##0)"_s);

    // A whole row stops at the table's last column; its percentages become currency too.
    e.gridView().SetSelection(23, -1, 23, -1);
    e.editor.DoAction(u"format_currency"_s);
    const int last = e.gridView().MaxCol();
    EXPECT_EQ(format(kSalesSheet, 23, last), u"\\$#,##0_);[Red](\\$#,##0)"_s);
    // The cell just past the last column keeps its default format, so the row was not filled to
    // the end of the sheet.
    EXPECT_EQ(format(kSalesSheet, 23, last + 1), u"General"_s);
}

TEST_F(Currency, ADeclinedRegionalRunChangesAndRaisesNothing)
{
    int events = 0;
    QObject::connect(&e.editor, &Spreadsheet::ProgressBarChange, [&] { ++events; });
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&] { ++events; });
    // The answer has to be waiting before the action asks its question.
    e.messages.answers << EditorAnswer::Cancel;
    e.editor.DoAction(u"format_applyregionalcurrency"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"confirm_regionalsettings"_s});
    // Neither a progress report nor a save request is raised after the refusal.
    EXPECT_EQ(events, 1) << "only the key itself";
    EXPECT_EQ(format(kSalesSheet, 12, 3), kMoney);
}

struct RegionCase
{
    const char* name;
    QLocale locale;
    QString withDecimals;
    QString withoutDecimals;
};

class RegionalCurrency : public testing::TestWithParam<RegionCase>
{
protected:
    // The default locale belongs to the whole process. It is set before the test body builds its
    // editor and put back to the C locale afterwards, so that later tests do not inherit the
    // region.
    void SetUp() override { QLocale::setDefault(GetParam().locale); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(RegionalCurrency, TakesTheRegionsSymbolAndPlace)
{
    const RegionCase& c = GetParam();
    // The function is static and needs no editor: it works from the default locale alone.
    EXPECT_EQ(Spreadsheet::RegionalCurrencyFormat(true), c.withDecimals);
    EXPECT_EQ(Spreadsheet::RegionalCurrencyFormat(false), c.withoutDecimals);

    SeedEditor e;
    e.editor.Display(kStartup);
    const int sheet = e.seed.sheet(u"Start-up"_s);
    platform::sheet::FormatChange change;
    // Three rows get three kinds of format: row 6 an amount with decimals, row 5 keeps one
    // without, row 7 a date. One run must keep the decimals of each and leave the date alone.
    change.setNumberFormat(u"$#,##0.00"_s);
    e.book().applyFormat(sheet, {platform::sheet::Area::cell(6, 2)}, change);
    change.setNumberFormat(u"m/d/yy"_s);
    e.book().applyFormat(sheet, {platform::sheet::Area::cell(7, 2)}, change);
    e.editor.DoAction(u"format_applyregionalcurrency"_s);
    EXPECT_EQ(e.book().format(sheet, 6, 2).numberFormat, c.withDecimals);
    EXPECT_EQ(e.book().format(sheet, 5, 2).numberFormat, c.withoutDecimals);
    EXPECT_EQ(e.book().format(sheet, 7, 2).numberFormat, u"m/d/yy"_s);
}

// Germany puts the symbol behind the digits, and inside the bracket for negative amounts. Only the
// dollar is written with a backslash.
const RegionCase kRegions[] = {
    {"Ireland",
     QLocale(QLocale::English, QLocale::Ireland),
     u"€#,##0.00_);[Red](€#,##0.00)"_s,
     u"€#,##0_);[Red](€#,##0)"_s},
    {"Germany",
     QLocale(QLocale::German, QLocale::Germany),
     u"#,##0.00 €_);[Red](#,##0.00 €)"_s,
     u"#,##0 €_);[Red](#,##0 €)"_s},
    {"UnitedStates",
     QLocale(QLocale::English, QLocale::UnitedStates),
     u"\\$#,##0.00_);[Red](\\$#,##0.00)"_s,
     u"\\$#,##0_);[Red](\\$#,##0)"_s},
};

INSTANTIATE_TEST_SUITE_P(Regions, RegionalCurrency, testing::ValuesIn(kRegions), [](const auto& info) {
    return std::string(info.param.name);
});

/** Where a number of a table would not fit its column on screen: "sheet row,col text", one a line. */
QStringList numbersThatDoNotFit(SeedEditor& e)
{
    QStringList ids;
    for (const auto& entry : e.seed.master.tableRegistry())
        ids << entry->ID;
    // The qualification is needed: the function of the same name here hides the one that the using
    // directive brings in.
    return editortest::numbersThatDoNotFit(e.book(), e.editor, ids);
}

class OfferedCurrencySymbols : public testing::TestWithParam<const char*>
{
};

// Every symbol the options offer (and one typed there) leaves every figure of every table whole on screen: a column
// the longer symbol no longer fits widens.
TEST_P(OfferedCurrencySymbols, LeaveEveryFigureOfEveryTableWhole)
{
    SeedEditor e;
    e.editor.Display(kProfit);
    const QString symbol = QString::fromUtf8(GetParam());
    e.editor.Execute(u"initcurrencysymbols"_s, QVariantList{symbol});
    e.editor.DoAction(u"Format_ApplyCustomCurrency"_s);
    const int sheet = e.seed.sheet(u"Profit and Loss"_s);
    // Asserted first, because the widths below would prove nothing if the figures still had the
    // old symbol.
    ASSERT_TRUE(e.book().formattedText(sheet, 4, 15).contains(symbol))
        << e.book().formattedText(sheet, 4, 15).toStdString();
    const QStringList overflowing = numbersThatDoNotFit(e);
    EXPECT_TRUE(overflowing.isEmpty()) << overflowing.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Symbols,
                         OfferedCurrencySymbols,
                         testing::Values("$A", "HK$", "NZ$", "C$", "€", "£", "¥", "R", "DM", "FF", "Ps"),
                         [](const auto& info) {
                             std::string name;
                             // Test names allow only letters, digits and underscores, so each
                             // other byte becomes an underscore. The pound and the yen sign both
                             // turn into two of them, and the index keeps them apart: __5 and __6.
                             // The cast is needed because isalnum is undefined for negative
                             // values.
                             for (const char c : std::string(info.param))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + std::to_string(info.index);
                         });

// Printed, the profit and loss shows the same whole figures in the new symbol: no "#" in their place.
TEST(CurrencySymbolPrinted, ShowsEveryYearFigureWhole)
{
    SeedEditor e;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"profit.pdf"_s);
    bool printed = false;
    // The hook writes the grid to a file instead of a printer. It holds references to local
    // variables of this test.
    WXN8_Workbook::EditorHooks::current().printer = [&](platform::sheet::grid::GridWidget& grid, bool) {
        printed = grid.printToPdf(pdf);
    };
    e.editor.Display(kProfit);
    e.editor.Execute(u"initcurrencysymbols"_s, QVariantList{u"HK$"_s});
    e.editor.DoAction(u"Format_ApplyCustomCurrency"_s);
    e.editor.Display(kProfit);
    e.editor.DoAction(u"print_fittopage"_s);
    // Reset before the first assertion, since a failed one leaves the test at once and the hook
    // would then refer to variables that are gone.
    WXN8_Workbook::EditorHooks::current().printer = nullptr;
    ASSERT_TRUE(printed);
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    QString text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.getAllText(page).text();
    // A grid shows # where a number is too wide for its column, so one such character on any page
    // is a failure.
    EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
    const int sheet = e.seed.sheet(u"Profit and Loss"_s);
    for (int col = 15; col <= 17; ++col) {
        // The blank left by _) is trimmed, as the text taken from the PDF need not contain it.
        const QString sales = e.book().formattedText(sheet, 4, col).trimmed();
        EXPECT_TRUE(text.contains(sales)) << sales.toStdString();
    }
}

} // namespace
