// The table editor's monthly views and the tabs of a table's family, on the sample edition's seed workbook.
#include "EditorTestSupport.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using namespace WXN8_Workbook;

namespace {

/** The hidden columns among the month, year and term columns a view may touch. */
QString hiddenColumns(platform::sheet::Book& book, int sheet)
{
    QStringList hidden;
    // Looks at columns 3 to 19 and 29 to 33. Columns 20 to 28 are passed over, so a hidden column
    // there never shows up in the result.
    for (int col = 3; col <= 33; ++col) {
        if ((col <= 19 || col >= 29) && book.isColumnHidden(sheet, col))
            hidden << QString::number(col);
    }
    // Gives text such as "32,33". With nothing hidden it is empty, which compares equal to the
    // `QString()` used in the cases.
    return hidden.join(u',');
}

/** Chooses a caption of the tool bar's views list as the user does. */
void chooseView(Spreadsheet& editor, const QString& caption)
{
    auto& views = editor.Toolbars()->item(u"views"_s);
    // Commits the caption through the command bar, so the test takes the path of a tool bar choice
    // instead of setting the view directly.
    editor.Toolbars()->commitValue(&views, caption);
}

/** The plan's standard-term setting, as the workbook holds it. */
void setStandardTerm(SeedEditor& e, bool on)
{
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    // Row 60, column 1 is the cell $A$60 that the name on the next line points to; the two must be
    // changed together.
    e.book().setEntry(sheet, 60, 1, on ? u"TRUE"_s : u"FALSE"_s);
    e.book().defineName(u"PS_StandardTerm"_s, u"'Sales Forecast'!$A$60"_s);
    // The setting is read when the editor initialises, so it has to be in the workbook before this
    // call, and the table is displayed only afterwards.
    ASSERT_TRUE(e.editor.Init());
}

struct MonthlyCase
{
    const char* name;
    QString id;
    // The worksheet whose columns are inspected; it must be the one that holds the table `id`.
    QString sheet;
    QString view;
    // Decides what happens to the term columns: First Year hides 29 to 33 with a standard term,
    // but only 29 to 31 without it.
    bool standardTerm;
    // The exact text `hiddenColumns` must return, in ascending order, so both a column too many
    // and one too few fail the case.
    QString hidden;
};

class MonthlyView : public testing::TestWithParam<MonthlyCase>
{
};

// Also checks that choosing a view keeps the current table and that the views list goes on showing
// the chosen caption.
TEST_P(MonthlyView, HidesAndShowsTheMonthYearAndTermColumns)
{
    const MonthlyCase& c = GetParam();
    SeedEditor e;
    setStandardTerm(e, c.standardTerm);
    e.editor.Display(c.id);
    chooseView(e.editor, c.view);
    EXPECT_EQ(e.editor.CurrentID(), c.id);
    EXPECT_EQ(hiddenColumns(e.book(), e.seed.sheet(c.sheet)), c.hidden);
    EXPECT_EQ(e.editor.Toolbars()->item(u"views"_s).value().toString(), c.view);
}

// The sales table's months are columns 3 to 14, its years 15 to 17; 29 to 33 are the long-term columns.
const MonthlyCase kMonthly[] = {
    {"FullColumnsStandardTerm", kSales, u"Sales Forecast"_s, u"Full Columns"_s, true, u"32,33"_s},
    {"FullColumnsLongTerm", kSales, u"Sales Forecast"_s, u"Full Columns"_s, false, QString()},
    {"FirstYearHidesTheLaterYears", kSales, u"Sales Forecast"_s, u"First Year"_s, true, u"29,30,31,32,33"_s},
    {"FirstYearLongTermLeavesTheTermColumns", kSales, u"Sales Forecast"_s, u"First Year"_s, false, u"29,30,31"_s},
    {"YearsOnlyHidesEveryMonth",
     kSales,
     u"Sales Forecast"_s,
     u"Years Only"_s,
     true,
     u"3,4,5,6,7,8,9,10,11,12,13,14,32,33"_s},
    {"YearsOnlyLongTerm", kSales, u"Sales Forecast"_s, u"Years Only"_s, false, u"3,4,5,6,7,8,9,10,11,12,13,14"_s},
    {"PlanningFocusKeepsTheFirstAndLastMonth",
     kSales,
     u"Sales Forecast"_s,
     u"Planning Focus"_s,
     true,
     u"4,5,6,7,8,9,10,11,12,13,32,33"_s},
    // An actual table: the year column after the months, then two more years, then the two term columns.
    {"ActualFullColumnsStandardTerm", kSalesActual, u"Sales Actual"_s, u"Full Columns"_s, true, u"18,19,32,33"_s},
    {"ActualFullColumnsLongTerm", kSalesActual, u"Sales Actual"_s, u"Full Columns"_s, false, QString()},
    {"ActualFirstYearShowsOnlyItsYear", kSalesActual, u"Sales Actual"_s, u"First Year"_s, false, u"16,17"_s},
    {"ActualYearsOnly",
     kSalesActual,
     u"Sales Actual"_s,
     u"Years Only"_s,
     true,
     u"3,4,5,6,7,8,9,10,11,12,13,14,18,19,32,33"_s},
};

INSTANTIATE_TEST_SUITE_P(Views, MonthlyView, testing::ValuesIn(kMonthly), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(MonthlyViews, SwitchingBackToFullColumnsShowsTheMonthsAgain)
{
    SeedEditor e;
    e.editor.Display(kSales);
    chooseView(e.editor, u"Years Only"_s);
    chooseView(e.editor, u"Full Columns"_s);
    // Columns 3 to 14 are back, while 32 and 33 stay hidden as in the standard-term case; this
    // test leaves the workbook's own setting alone.
    EXPECT_EQ(hiddenColumns(e.book(), e.seed.sheet(u"Sales Forecast"_s)), u"32,33"_s);
    EXPECT_EQ(e.editor.columnView(), wbViewFullColumns);
}

TEST(MonthlyViews, ACaptionNoEntryHoldsChangesNothing)
{
    SeedEditor e;
    e.editor.Display(kSales);
    // Starts from a view other than Full Columns, so that a fall back to the default on the
    // unknown caption would be noticed.
    chooseView(e.editor, u"Planning Focus"_s);
    const QString before = hiddenColumns(e.book(), e.seed.sheet(u"Sales Forecast"_s));
    chooseView(e.editor, u"Quarters"_s);
    EXPECT_EQ(e.editor.columnView(), wbViewPlanningFocus);
    EXPECT_EQ(hiddenColumns(e.book(), e.seed.sheet(u"Sales Forecast"_s)), before);
}

TEST(MonthlyViews, AMonthOutsideTheTablesOwnColumnsStaysHidden)
{
    SeedEditor e;
    // The table's own columns stop before December: showing the months never shows column 14.
    e.book().defineName(u"table_sales"_s, u"'Sales Forecast'!$A$1:$M$23"_s);
    // Both ranges end at column M, which is column 13, so column 14 lies just outside the table.
    e.book().defineName(u"sales_months"_s, u"'Sales Forecast'!$B$3:$M$3"_s);
    // The names are redefined in the workbook, so the editor has to initialise again before it
    // works with the new ranges.
    ASSERT_TRUE(e.editor.Init());
    e.editor.Display(kSales);
    chooseView(e.editor, u"Planning Focus"_s);
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    EXPECT_FALSE(e.book().isColumnHidden(sheet, 3));
    EXPECT_TRUE(e.book().isColumnHidden(sheet, 14)) << "asked to show, but not the table's own column";
}

TEST(MonthlyViews, PublishingShowsEveryMonthWhateverTheChosenView)
{
    SeedEditor e;
    e.editor.Display(kPersonnel);
    // The view is chosen on the personnel table, while the one published next is the sales table,
    // which is not on show.
    chooseView(e.editor, u"Years Only"_s);
    // Publishing prepares the table named by the argument and must not disturb the view of the
    // table on show.
    e.editor.Execute(u"initforpublishing"_s, kSales);
    const int sheet = e.seed.sheet(u"Sales Forecast"_s);
    for (int col = 3; col <= 14; ++col)
        EXPECT_FALSE(e.book().isColumnHidden(sheet, col)) << col;
    EXPECT_EQ(e.editor.columnView(), wbViewYearsOnly) << "the table shown keeps its chosen view";
}

struct YearsOnlyCase
{
    const char* name;
    QString id;
    QString sheet;
};

// Runs on a table with variants and on tables that stand alone, since the years must appear beside
// the labels in both.
class YearsOnly : public testing::TestWithParam<YearsOnlyCase>
{
};

// Chosen with the grid scrolled to December, the years show beside the row labels, which stay frozen at the left.
TEST_P(YearsOnly, ShowsTheYearsBesideTheRowLabels)
{
    const YearsOnlyCase& c = GetParam();
    SeedEditor e;
    e.show();
    e.editor.Display(c.id);
    // Column 14 is December. Scrolling there first puts the grid on a column that the view is
    // about to hide, so the grid has to move to keep the years in sight.
    e.select(5, 14);
    e.grid()->ShowActiveCell();
    chooseView(e.editor, u"Years Only"_s);
    const int sheet = e.seed.sheet(c.sheet);
    for (int col = 1; col <= 2; ++col)
        EXPECT_FALSE(e.book().isColumnHidden(sheet, col)) << "label column " << col;
    for (int col = 3; col <= 14; ++col)
        EXPECT_TRUE(e.book().isColumnHidden(sheet, col)) << "month column " << col;
    // A cell that is off screen has an empty rectangle, so this checks what the user sees and not
    // just which columns are hidden.
    EXPECT_FALSE(e.grid()->cellRect(5, 1).isEmpty()) << "the row's label is on screen";
    EXPECT_FALSE(e.grid()->cellRect(5, 15).isEmpty()) << "so is its first year";
    EXPECT_GT(e.gridView().FixedCols(), 0) << "the labels stay when the years scroll";
}

// The sales forecast belongs to a planned, actual and variance family; the others stand alone.
const YearsOnlyCase kYearsOnly[] = {
    {"SalesForecast", kSales, u"Sales Forecast"_s},
    {"Personnel", kPersonnel, u"Personnel"_s},
    {"ProfitAndLoss", kProfit, u"Profit and Loss"_s},
    {"CashFlow", kCash, u"Cash Flow"_s},
};

INSTANTIATE_TEST_SUITE_P(Tables, YearsOnly, testing::ValuesIn(kYearsOnly), [](const auto& info) {
    return std::string(info.param.name);
});

// A view chosen on one table stays with it: the next table shows its own, every column until one is chosen there.
TEST(MonthlyViews, AChosenViewStaysWithItsTable)
{
    SeedEditor e;
    // Taken once and read after each change of table, so the checks follow one and the same list
    // item throughout.
    auto& views = e.editor.Toolbars()->item(u"views"_s);
    e.editor.Display(kSales);
    chooseView(e.editor, u"Years Only"_s);
    e.editor.Display(kProfit);
    EXPECT_EQ(e.editor.columnView(), wbViewFullColumns);
    EXPECT_EQ(views.value().toString(), u"Full Columns"_s);
    EXPECT_FALSE(e.book().isColumnHidden(e.seed.sheet(u"Profit and Loss"_s), 3));
    chooseView(e.editor, u"Planning Focus"_s);

    // The choice made on the planned sales table must also reach its actual table, although that
    // one sits on another sheet and was not shown before.
    e.editor.Display(kSalesActual);
    EXPECT_EQ(e.editor.columnView(), wbViewYearsOnly) << "the variants of a family share its choice";
    EXPECT_TRUE(e.book().isColumnHidden(e.seed.sheet(u"Sales Actual"_s), 3));
    e.editor.Display(kSales);
    EXPECT_EQ(views.value().toString(), u"Years Only"_s);
    EXPECT_TRUE(e.book().isColumnHidden(e.seed.sheet(u"Sales Forecast"_s), 3));
    e.editor.Display(kProfit);
    EXPECT_EQ(views.value().toString(), u"Planning Focus"_s);
    // Planning Focus keeps the first month, column 3, and hides from column 4 on, so column 4 is
    // the one that tells it from Full Columns.
    EXPECT_TRUE(e.book().isColumnHidden(e.seed.sheet(u"Profit and Loss"_s), 4));
}

// Publishing reads the tables: the one shown stays as changed as it was, so an export leaves nothing to save.
TEST(MonthlyViews, PublishingLeavesTheShownTableAsChangedAsItWas)
{
    SeedEditor e;
    e.editor.Display(kSales);
    chooseView(e.editor, u"Years Only"_s);
    auto& registry = e.seed.master.tableRegistry();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        e.editor.setIsDirty(changed);
        // Reset after the editor's own flag is set, so that the registry's flag at the end
        // reflects only what happens from here on.
        registry.item(kSales)->IsDirty = false;
        // Publishes the table on show and another one, as neither may alter the editor's changed
        // state.
        for (const QString& table : {kSales, kPersonnel})
            e.editor.Execute(u"initforpublishing"_s, table);
        EXPECT_EQ(e.editor.IsDirty(), changed);
        // Clearing the editor's flag is the step that hands a pending change on to the registry.
        // The registry's entry must therefore become dirty in the changed round and stay clean in
        // the other.
        e.editor.setIsDirty(false);
        EXPECT_EQ(registry.item(kSales)->IsDirty, changed) << "the table is saved with the plan only when changed";
    }
}

struct SpreadsheetViewsStripCase
{
    const char* name;
    // A combination of the `tcv` flags, joined with a bitwise or.
    qint32 viewMode;
    // An index into the tab strip, one of the `tc` values; these are plain positions and are not
    // to be mixed with the `tcv` flags.
    int shownTab;
};

class TabStrip : public testing::TestWithParam<SpreadsheetViewsStripCase>
{
};

// No table is displayed here, so the tabs depend on the view mode alone. The whole strip is
// scanned, and exactly one tab may be visible.
TEST_P(TabStrip, ARebuildShowsTheFirstTabOfTheLayout)
{
    SeedEditor e;
    e.editor.setViewMode(GetParam().viewMode);
    QList<int> shown;
    for (int tab = 0; tab < e.editor.tabStrip()->count(); ++tab) {
        if (e.editor.tabStrip()->isTabVisible(tab))
            shown << tab;
    }
    EXPECT_EQ(shown, QList<int>{GetParam().shownTab});
    EXPECT_TRUE(e.editor.tabStrip()->isEnabled());
}

// The last two cases differ only in `tcvYear2`: adding it moves the visible tab from `tcPlanned`
// to `tc1stYearplanned`.
const SpreadsheetViewsStripCase kSpreadsheetViewsStrips[] = {
    {"DefaultIsTheSecondYearLayout", tcvDefault, tc1stYearplanned},
    {"PlannedActualVariance", tcvPlanned | tcvActual | tcvVariance, tcPlanned},
    {"WithASecondYear", tcvPlanned | tcvActual | tcvVariance | tcvYear2, tc1stYearplanned},
};

INSTANTIATE_TEST_SUITE_P(ViewModes, TabStrip, testing::ValuesIn(kSpreadsheetViewsStrips), [](const auto& info) {
    return std::string(info.param.name);
});

struct VariantCase
{
    const char* name;
    QString id;
    int tab;
    // The id expected back. It equals `id` where the tab leads to no other table, and is empty
    // where a group has no member for the tab.
    QString shown;
};

class TabVariant : public testing::TestWithParam<VariantCase>
{
};

// The table is displayed first, then its id is mapped. The unknown id goes through both calls as
// well and must come back unchanged.
TEST_P(TabVariant, MapsATabToTheTableToShow)
{
    const VariantCase& c = GetParam();
    SeedEditor e;
    e.editor.Display(c.id);
    EXPECT_EQ(e.editor.TabForVariant(c.id, c.tab), c.shown);
}

// The id expected for the second-year tab of the sales table.
const QString kSpreadsheetViewsSalesYear2 = u"24000000000000000000000000000400"_s;

// A tab without a table has two outcomes. From `kSales`, `tc2ndYearActual` gives back `kSales`;
// from `kSalesVariance`, which names a group, `tcActual` gives an empty id.
const VariantCase kVariants[] = {
    {"PlannedToActual", kSales, tcActual, kSalesActual},
    {"PlannedToFirstYearActual", kSales, tc1stYearActual, kSalesActual},
    {"PlannedToVariance", kSales, tc1stYearvariance, kSalesVariance},
    {"PlannedToSecondYear", kSales, tc2ndYearPlanned, kSpreadsheetViewsSalesYear2},
    {"ActualToPlanned", kSalesActual, tc1stYearplanned, kSales},
    {"SecondYearActualKeepsTheId", kSales, tc2ndYearActual, kSales},
    {"SecondYearVarianceKeepsTheId", kSales, tc2ndYearVariance, kSales},
    {"PreviewKeepsTheId", kSales, tcPreview, kSales},
    {"UnknownTableKeepsTheId", u"nosuchtable"_s, tcActual, u"nosuchtable"_s},
    // The variance table names a group: the tab's member is the group's table of that family number.
    {"GroupMemberOfTheActualTab", kSalesVariance, tcActual, QString()},
    {"GroupMemberOfTheVarianceTab", kSalesVariance, tcVariance, kSalesVariance},
};

INSTANTIATE_TEST_SUITE_P(Tabs, TabVariant, testing::ValuesIn(kVariants), [](const auto& info) {
    return std::string(info.param.name);
});

// Rebuilding a tab bar can move its current tab and signal a change as if the user had clicked.
// Such signals must not turn into requests for another table.
TEST(TabStrip, ClicksWhileTheStripIsRebuiltSwitchNothing)
{
    SeedEditor e;
    e.editor.Display(kSales);
    QStringList chosen;
    QObject::connect(&e.editor, &Spreadsheet::SelectedItemChange, [&](const QString& id) { chosen << id; });
    // Two rebuilds in a row, to a layout without a second year and back to the default, so the
    // visible tab has to change both times.
    e.editor.setViewMode(tcvPlanned | tcvActual | tcvVariance);
    e.editor.setViewMode(tcvDefault);
    EXPECT_TRUE(chosen.isEmpty());
}

} // namespace
