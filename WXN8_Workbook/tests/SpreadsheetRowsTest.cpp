// Row rules of the table editor: inserting and deleting rows under their insert-rule codes, duplicate insertion
// over the ranges that keep the same rows, and row labels.
#include "EditorTestSupport.h"

#include "platform/sheet/io/WorkbookFile.h"
#include "tools/seedbook/SeedBook.h"

#include <QtGui/QClipboard>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::EditorAnswer;

namespace {

const QString kStartupSheet = u"Start-up"_s;
constexpr int kRuleColumn = 20; // T
constexpr int kHelpColumn = 26; // Z

/** What a row of the table holds after an edit: its label, its insert-rule code and its amount (column B). */
struct RowState
{
    QString label;
    int code;
    QVariant amount; // a number, or nothing for an empty cell
};

class StartupRows : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kStartup);
    }

    /** Selects rows first..last in column B. */
    void selectRows(int first, int last) { e.gridView().SetSelection(first, 2, last, 2); }
    RowState row(int r)
    {
        const auto amount = e.book().value(e.seed.sheet(kStartupSheet), r, 2);
        return {e.shown(kStartupSheet, r, 1),
                int(e.number(kStartupSheet, r, kRuleColumn)),
                amount.isNumber() ? QVariant(amount.number()) : QVariant()};
    }
    QString formula(int r, int c) { return e.book().formula(e.seed.sheet(kStartupSheet), r, c); }
    void setAmount(int r, double amount)
    {
        e.book().setValue(e.seed.sheet(kStartupSheet), r, 2, platform::sheet::Value::fromNumber(amount));
        e.book().recalc();
    }

    SeedEditor e;
};

// Start-up expenses: 4 heading (code 1), 5 Legal 800 (2), 6 Stationery 150 (3), 7 Brochures 600 (3),
// 8 Insurance 900 (3), 9 Licences and permits 1500 (4), 10 Total start-up expenses =SUM(B5:B9) (5).
struct InsertCase
{
    const char* name;
    int first;
    int count;
    std::vector<RowState> rows; // from the first selected row on
    int totalRow;
    const char* totalFormula;
    bool counted; // the new rows are part of the total
};

class InsertingRows : public StartupRows, public testing::WithParamInterface<InsertCase>
{
};

TEST_P(InsertingRows, FollowTheRuleCodeOfTheFirstSelectedRow)
{
    const InsertCase& c = GetParam();
    selectRows(c.first, c.first + c.count - 1);
    ASSERT_TRUE(e.editor.ActionEnabled(u"Insert_Rows"_s));
    EXPECT_EQ(e.editor.DoAction(u"Insert_Rows"_s), QVariant(true));

    for (size_t i = 0; i < c.rows.size(); ++i) {
        const int r = c.first + int(i);
        const RowState now = row(r);
        EXPECT_EQ(now.label, c.rows[i].label) << "row " << r;
        EXPECT_EQ(now.code, c.rows[i].code) << "row " << r;
        EXPECT_EQ(now.amount, c.rows[i].amount) << "row " << r;
        EXPECT_EQ(e.shown(kStartupSheet, r, kHelpColumn), u"Start-up Expenses"_s) << "row help kept, row " << r;
    }
    EXPECT_EQ(formula(c.totalRow, 2), QString::fromLatin1(c.totalFormula));
    EXPECT_EQ(e.number(kStartupSheet, c.totalRow, 2), 3950);
    setAmount(c.first, 1000);
    EXPECT_EQ(e.number(kStartupSheet, c.totalRow, 2), c.counted ? 4950 : 3950);

    // One new row asks for its label at once; several are pointed to the label command.
    if (c.count == 1) {
        EXPECT_EQ(e.messages.ids(), QStringList{u"ss_editlabel"_s});
        EXPECT_EQ(e.messages.offered, QStringList{u"Inserted Row"_s});
    } else {
        EXPECT_EQ(e.messages.ids(), QStringList{u"editrowlabels"_s});
    }
    EXPECT_TRUE(e.seed.master.tableRegistry().item(kStartup)->IsDirty);
    EXPECT_FALSE(e.editor.definition(kSales)->IsDisplayInitialized) << "every table's view is prepared again";
    EXPECT_TRUE(e.editor.IsDirty());
}

const RowState kHeading{u"Start-up expenses"_s, 1, {}};
const RowState kLegal{u"Legal"_s, 2, 800.0};
const RowState kLegalMoved{u"Legal"_s, 3, 800.0};
const RowState kStationery{u"Stationery"_s, 3, 150.0};
const RowState kRent{u"Licences and permits"_s, 4, 1500.0};
const RowState kNewRow{u"Inserted Row"_s, 3, 0.0};
const RowState kNewFirstRow{u"Inserted Row"_s, 2, 0.0};
const RowState kNewEmptyRow{u"Inserted Row"_s, 3, {}};

const InsertCase kInserts[] = {
    {"OneAboveAHeading", 4, 1, {kNewEmptyRow, kHeading, kLegal}, 11, "SUM(B6:B10)", false},
    {"ThreeAboveAHeading", 4, 3, {kNewEmptyRow, kNewEmptyRow, kNewEmptyRow, kHeading}, 13, "SUM(B8:B12)", false},
    {"OneBelowTheFirstRow", 5, 1, {kNewFirstRow, kLegalMoved, kStationery}, 11, "SUM(B5:B10)", true},
    {"ThreeBelowTheFirstRow",
     5,
     3,
     {kNewFirstRow, kNewRow, kNewRow, kLegalMoved, kStationery},
     13,
     "SUM(B5:B12)",
     true},
    {"OneInTheMiddle", 6, 1, {kNewRow, kStationery}, 11, "SUM(B5:B10)", true},
    {"ThreeInTheMiddle", 6, 3, {kNewRow, kNewRow, kNewRow, kStationery}, 13, "SUM(B5:B12)", true},
    {"OneAboveTheLastRow", 9, 1, {kNewRow, kRent}, 11, "SUM(B5:B10)", true},
    {"ThreeAboveTheLastRow", 9, 3, {kNewRow, kNewRow, kNewRow, kRent}, 13, "SUM(B5:B12)", true},
};

INSTANTIATE_TEST_SUITE_P(Codes, InsertingRows, testing::ValuesIn(kInserts), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(StartupRows, TheWizardKeyInsertsWithoutAskingForLabels)
{
    selectRows(6, 6);
    e.editor.DoAction(u"Insert_RowsWizard"_s);
    EXPECT_EQ(row(6).label, u"Inserted Row"_s);
    EXPECT_TRUE(e.messages.shown.isEmpty());
}

TEST_F(StartupRows, TheLabelTypedForANewRowReplacesInsertedRow)
{
    e.messages.inputs << u"Delivery van deposit"_s;
    selectRows(9, 9);
    e.editor.DoAction(u"insert_row"_s);
    EXPECT_EQ(row(9).label, u"Delivery van deposit"_s);
}

TEST_F(StartupRows, ANewRowTakesTheFormatsAndFormulasOfItsTemplateAndClearsOnlyTypedNumbers)
{
    // The template row: dates in every date format of the list, numbers in other formats, a formula, a text and
    // the quarterly rule (column AL), which is kept.
    const QStringList dates{
        u"m/d/yyyy"_s, u"m/d/yy"_s, u"m/d"_s, u"d-mmm-yy"_s, u"d-mmm"_s, u"mmm-yy"_s, u"m-d-yy"_s, u"yyyy-m-d"_s};
    const QStringList others{u"#,##0"_s, u"0.00%"_s, u"mmmm d, yyyy"_s};
    platform::sheet::View& grid = e.gridView();
    int col = 3;
    for (const QString& format : dates + others) {
        grid.setNumberRC(6, col, 45658);
        grid.SetSelection(6, col, 6, col);
        grid.setCellNumberFormat(format);
        ++col;
    }
    grid.setFormulaRC(6, col, u"B6*2"_s);
    grid.setTextRC(6, col + 1, u"quarterly"_s);
    grid.setNumberRC(6, 38, 2);
    const int formulaCol = col;

    selectRows(6, 6);
    e.editor.DoAction(u"insert_rows"_s);
    col = 3;
    for (const QString& format : dates) {
        EXPECT_EQ(e.number(kStartupSheet, 6, col), 45658) << format.toStdString();
        EXPECT_EQ(e.book().format(e.seed.sheet(kStartupSheet), 6, col).numberFormat, format);
        ++col;
    }
    for (const QString& format : others) {
        EXPECT_EQ(e.number(kStartupSheet, 6, col), 0) << format.toStdString();
        ++col;
    }
    EXPECT_EQ(formula(6, formulaCol), u"B6*2"_s);
    EXPECT_EQ(e.shown(kStartupSheet, 6, formulaCol + 1), u"quarterly"_s);
    EXPECT_EQ(e.number(kStartupSheet, 6, 38), 2);
    EXPECT_FALSE(e.book().format(e.seed.sheet(kStartupSheet), 6, 2).locked) << "the amount can be typed";
    EXPECT_EQ(e.number(kStartupSheet, 7, 2), 150) << "the template row itself keeps its numbers";
}

TEST_F(StartupRows, InsertingLeavesTheUsersClipboardAlone)
{
    QGuiApplication::clipboard()->setText(u"kept"_s);
    selectRows(6, 8);
    e.editor.DoAction(u"insert_rows"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);
}

// Deletion: rows 6 and 7 are selected; row 7's code decides whether the model allows it.
struct DeleteCase
{
    const char* name;
    int secondCode;
    bool deleted;
};

class DeletingRows : public StartupRows, public testing::WithParamInterface<DeleteCase>
{
};

TEST_P(DeletingRows, RefuseRowsTheModelNeeds)
{
    const DeleteCase& c = GetParam();
    e.gridView().setNumberRC(7, kRuleColumn, c.secondCode);
    selectRows(6, 7);
    ASSERT_TRUE(e.editor.ActionEnabled(u"Delete_Rows"_s));
    e.editor.DoAction(u"Delete_Rows"_s);
    if (c.deleted) {
        EXPECT_EQ(e.messages.ids(), QStringList{u"warning_deletingrows"_s});
        EXPECT_EQ(e.messages.shown.first().buttons, WXN8_Workbook::EditorMessage::Buttons::YesNo);
        EXPECT_EQ(row(6).label, u"Insurance"_s);
        EXPECT_EQ(formula(8, 2), u"SUM(B5:B7)"_s);
        EXPECT_EQ(e.number(kStartupSheet, 8, 2), 3200);
    } else {
        EXPECT_EQ(e.messages.ids(), QStringList{u"warning_hurtfinancials"_s});
        EXPECT_EQ(row(6).label, u"Stationery"_s);
        EXPECT_EQ(formula(10, 2), u"SUM(B5:B9)"_s);
    }
}

const DeleteCase kDeletes[] = {
    {"FixedRow", 0, true},
    {"Heading", 1, false},
    {"FirstOfAList", 2, false},
    {"MiddleOfAList", 3, true},
    {"LastOfAList", 4, false},
    {"Total", 5, true},
};

INSTANTIATE_TEST_SUITE_P(Codes, DeletingRows, testing::ValuesIn(kDeletes), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(StartupRows, NoToTheConfirmationDeletesNothing)
{
    e.messages.answers << EditorAnswer::No;
    selectRows(6, 6);
    e.editor.DoAction(u"delete_row"_s);
    EXPECT_EQ(row(6).label, u"Stationery"_s);
}

TEST_F(StartupRows, TheWizardDeletionAsksOnlyWhenItsValueSaysSo)
{
    selectRows(6, 6);
    e.editor.DoAction(u"Delete_RowsWizard"_s);
    EXPECT_TRUE(e.messages.shown.isEmpty());
    EXPECT_EQ(row(6).label, u"Brochures"_s);

    e.messages.answers << EditorAnswer::No;
    e.editor.DoAction(u"Delete_RowsWizard"_s, false);
    EXPECT_EQ(e.messages.ids(), QStringList{u"warning_deletingrows"_s});
    EXPECT_EQ(row(6).label, u"Brochures"_s);
}

TEST_F(StartupRows, ALabelIsEditedOnlyWhereTheRuleAllowsIt)
{
    e.messages.inputs << u"Printing"_s << u""_s << std::nullopt;
    selectRows(6, 6);
    e.editor.DoAction(u"Edit_RowLabel"_s);
    EXPECT_EQ(e.messages.offered, QStringList{u"Stationery"_s});
    EXPECT_EQ(row(6).label, u"Printing"_s);
    e.editor.DoAction(u"Edit_RowLabel"_s);
    e.editor.DoAction(u"Edit_RowLabel"_s);
    EXPECT_EQ(row(6).label, u"Printing"_s) << "an empty answer and Cancel keep the label";

    // The key follows the first selected row, the edit the active cell's row: a heading refuses.
    e.messages.shown.clear();
    selectRows(5, 5);
    e.gridView().AddSelection(4, 2, 4, 2);
    ASSERT_TRUE(e.editor.ActionEnabled(u"edit_rowlabel"_s));
    e.editor.DoAction(u"edit_rowlabel"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"err_editrowlabel"_s});
    EXPECT_EQ(row(4).label, u"Start-up expenses"_s);
}

// Personnel: pay 5 Owner (2), 6 Baker (3), 7 Shop assistant (4), 8 Total payroll =SUM(C5:C7)+C19 (the pay from
// the bookkeeping, rows 17 to 19); headcount
// 10 Owner (2), 11 Baker (3), 12 Shop assistant (4), 13 Total headcount =SUM(C10:C12). The two ranges are one
// insert group: a row inserted into one is inserted into the other at the same place.
class PersonnelRows : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kPersonnel);
    }
    QString label(int r) { return e.shown(u"Personnel"_s, r, 1); }
    int code(int r) { return int(e.number(u"Personnel"_s, r, kRuleColumn)); }
    double value(int r, int c) { return e.number(u"Personnel"_s, r, c); }
    QString formula(int r, int c) { return e.book().formula(e.seed.sheet(u"Personnel"_s), r, c); }

    SeedEditor e;
};

TEST_F(PersonnelRows, ARoleInsertedIntoThePayIsInsertedIntoTheHeadcountAtTheSamePlace)
{
    e.gridView().SetSelection(6, 3, 6, 3);
    e.editor.DoAction(u"insert_rows"_s);
    for (int r : {6, 12}) {
        EXPECT_EQ(label(r), u"Inserted Row"_s) << r;
        EXPECT_EQ(code(r), 3) << r;
        EXPECT_EQ(value(r, 3), 0) << r;
    }
    EXPECT_EQ(label(7), u"Baker"_s);
    EXPECT_EQ(label(13), u"Baker"_s);
    EXPECT_EQ(formula(6, 15), u"SUM(C6:N6)"_s) << "the formulas of the range's first row";
    EXPECT_EQ(formula(12, 15), u"AVERAGE(C12:N12)"_s);
    EXPECT_EQ(formula(9, 3), u"SUM(C5:C8)+C21"_s);
    EXPECT_EQ(formula(15, 3), u"SUM(C11:C14)"_s);
    EXPECT_EQ(e.book().nameRefersTo(u"db_personnel_pay"_s), u"Personnel!$A$5:$Q$8"_s);
    EXPECT_EQ(e.book().nameRefersTo(u"db_personnel_count"_s), u"Personnel!$A$11:$Q$14"_s);

    e.gridView().setNumberRC(6, 3, 1800);
    e.gridView().setNumberRC(12, 3, 1);
    e.book().recalc();
    // January's pay: the owner's and the baker's (the shop assistant starts in April) and the new role's.
    EXPECT_EQ(value(9, 3), 4600 + 1800);
    EXPECT_EQ(value(15, 3), 3);
    EXPECT_NEAR(value(17, 3), (4600 + 1800) * 1.15, 1e-9) << "payroll burden and total follow";
    // The later years follow the new role's last month too.
    e.gridView().setNumberRC(6, 14, 1800);
    e.gridView().setNumberRC(12, 14, 1);
    e.book().recalc();
    EXPECT_NEAR(value(6, 16), 1800 * 12 * 1.03, 1e-6);
    EXPECT_EQ(value(12, 16), 1);
    EXPECT_NEAR(value(9, 16), (2600 + 2200 + 1000 + 1800) * 12 * 1.03, 1e-6);
    EXPECT_EQ(value(15, 16), 4);
}

TEST_F(PersonnelRows, InsertingBelowTheFirstRoleKeepsItFirstInBothRanges)
{
    e.gridView().SetSelection(5, 3, 5, 3);
    e.editor.DoAction(u"insert_rowswizard"_s);
    for (const auto& [fresh, moved, amount] : {std::tuple{5, 6, 2500.0}, std::tuple{11, 12, 1.0}}) {
        EXPECT_EQ(label(fresh), u"Inserted Row"_s) << fresh;
        EXPECT_EQ(code(fresh), 2) << fresh;
        EXPECT_EQ(value(fresh, 3), 0) << fresh;
        EXPECT_EQ(label(moved), u"Owner"_s) << moved;
        EXPECT_EQ(code(moved), 3) << moved;
        EXPECT_EQ(value(moved, 3), amount) << moved;
    }
    EXPECT_EQ(value(9, 3), 4600) << "January's pay of the owner and the baker";
    EXPECT_EQ(formula(15, 3), u"SUM(C11:C14)"_s);
    EXPECT_EQ(value(15, 3), 2);
}

TEST_F(PersonnelRows, ARoleIsDeletedFromBothRangesAfterOneConfirmation)
{
    e.gridView().SetSelection(6, 3, 6, 3);
    e.editor.DoAction(u"delete_rows"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"warning_deletingrows"_s});
    EXPECT_EQ(label(6), u"Shop assistant (part-time)"_s);
    EXPECT_EQ(label(10), u"Shop assistant (part-time)"_s);
    EXPECT_EQ(formula(7, 3), u"SUM(C5:C6)+C17"_s);
    EXPECT_EQ(formula(11, 3), u"SUM(C9:C10)"_s);
    EXPECT_EQ(value(11, 3), 1);
}

TEST_F(PersonnelRows, ADeletionThatOneRangeRefusesTouchesNoRange)
{
    e.gridView().setNumberRC(11, kRuleColumn, 4);
    e.gridView().SetSelection(6, 3, 6, 3);
    e.editor.DoAction(u"delete_rows"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"warning_hurtfinancials"_s});
    EXPECT_EQ(label(6), u"Baker"_s);
    EXPECT_EQ(label(11), u"Baker"_s);
}

} // namespace

namespace {

TEST_F(PersonnelRows, ASecondYearTableWithoutRulesOfItsOwnBorrowsItsGroupsRules)
{
    // Personnel stands in for a second-year planned table whose group's main table holds the insert rules.
    auto personnel = e.editor.definition(kPersonnel);
    auto group = e.editor.definition(kStartup);
    ASSERT_TRUE(personnel->objInsertRules.hasChildNodes());
    group->objInsertRules = personnel->objInsertRules;
    personnel->objInsertRules = element(u"<duplicateInsertRules/>"_s);
    personnel->PAVNumber = WXN8_Workbook::tbPlannedYear2;
    personnel->GroupID = kStartup;

    e.gridView().SetSelection(6, 3, 6, 3);
    e.editor.DoAction(u"insert_rowswizard"_s);
    EXPECT_EQ(label(12), u"Inserted Row"_s) << "inserted into the headcount too";
    EXPECT_TRUE(personnel->objInsertRules.hasChildNodes()) << "the rules stay borrowed";
}

} // namespace

namespace {

// Sales Forecast: units 5 Loaves (2), 6 Catering (4), 7 Total; prices 9-10; sales 12-13 (units x price), 14 Total
// sales; direct unit costs 16-17; direct cost of sales 19-20, 21 Total. A product's rows in the five blocks are one
// insert group.
class SalesRows : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kSales);
    }
    QString label(int r) { return e.shown(u"Sales Forecast"_s, r, 1); }
    double value(int r, int c) { return e.number(u"Sales Forecast"_s, r, c); }
    void set(int r, double amount)
    {
        e.gridView().setNumberRC(r, 3, amount);
        e.book().recalc();
    }

    SeedEditor e;
};

struct SalesInsertCase
{
    const char* name;
    int clicked;     // the row the insertion starts from
    int units;       // the new product's units row afterwards
    int cateringRow; // where catering's units are afterwards
};

class InsertingAProduct : public SalesRows, public testing::WithParamInterface<SalesInsertCase>
{
};

TEST_P(InsertingAProduct, BringsAllItsRowsAndTheTotalsCountThem)
{
    const SalesInsertCase& c = GetParam();
    e.messages.inputs << u"Wholesale"_s;
    e.gridView().SetSelection(c.clicked, 3, c.clicked, 3);
    e.editor.DoAction(u"insert_rows"_s);
    // Each block grew by one row at the same place: prices +4, sales +8, unit costs +13, cost of sales +18.
    const int units = c.units;
    for (int r : {units, units + 5, units + 9, units + 14, units + 18})
        EXPECT_EQ(label(r), u"Wholesale"_s) << r;
    EXPECT_EQ(label(c.cateringRow + 5), u"Catering orders"_s) << "catering's price row";
    set(units, 100);
    set(units + 5, 3);
    set(units + 14, 1.25);
    EXPECT_EQ(value(units + 9, 3), 300) << "the new product's sales";
    EXPECT_EQ(value(8, 3), 900 + 100 + 20) << "total unit sales";
    EXPECT_EQ(value(17, 3), 900 * 5.0 + 300 + 20 * 220.0) << "total sales";
    EXPECT_EQ(value(26, 3), 900 * 1.6 + 125 + 20 * 72.0) << "total direct cost of sales";
    EXPECT_EQ(value(27, 3), value(17, 3) - value(26, 3)) << "gross margin";
    EXPECT_EQ(value(c.cateringRow + 9, 3), 20 * 220.0) << "catering's sales stay";
    // A year's price and unit cost are the product's own sales and costs over its own units.
    const int year1 = 15;
    const int year2 = 16;
    EXPECT_EQ(value(units + 5, year1), 3) << "the new product's price";
    EXPECT_EQ(value(units + 14, year1), 1.25) << "its unit cost";
    EXPECT_EQ(value(c.cateringRow + 5, year1), 220) << "catering's price";
    EXPECT_NEAR(value(units + 9, year2), 100 * 1.1 * 3, 1e-9) << "the new product's second year";
}

const SalesInsertCase kSalesInsertCases[] = {
    {"AboveTheLastProduct", 6, 6, 7},
    {"BelowTheFirstProduct", 5, 5, 7},
};

INSTANTIATE_TEST_SUITE_P(Places, InsertingAProduct, testing::ValuesIn(kSalesInsertCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(SalesRows, DeletingAProductRemovesAllItsRows)
{
    e.messages.inputs << u"Wholesale"_s;
    e.gridView().SetSelection(6, 3, 6, 3);
    e.editor.DoAction(u"insert_rows"_s);
    ASSERT_EQ(label(15), u"Wholesale"_s);
    e.gridView().SetSelection(6, 3, 6, 3);
    e.editor.DoAction(u"delete_rows"_s);
    EXPECT_TRUE(e.messages.ids().contains(u"warning_deletingrows"_s));
    for (int r : {5, 9, 12, 16, 19})
        EXPECT_EQ(label(r), u"Loaves and cakes"_s) << r;
    for (int r : {6, 10, 13, 17, 20})
        EXPECT_EQ(label(r), u"Catering orders"_s) << r;
    EXPECT_EQ(value(7, 3), 900 + 20) << "total unit sales";
    EXPECT_EQ(value(14, 3), 900 * 5.0 + 20 * 220.0) << "total sales";
    EXPECT_EQ(value(21, 3), 900 * 1.6 + 20 * 72.0) << "total direct cost of sales";
}

// Run by check_rows_libreoffice.sh: rows inserted and deleted under every rule, then the workbook saved with our
// values beside it, for another spreadsheet program to recalculate.
TEST(RowRulesForOtherPrograms, DISABLED_WritesTheEditedWorkbook)
{
    const QString folder = qEnvironmentVariable("WXN8_ROWS_CHECK_DIR");
    ASSERT_FALSE(folder.isEmpty());
    SeedEditor e;
    ASSERT_TRUE(e.bound);
    e.messages.inputs << u"Catering van"_s;
    auto insert = [&](const QString& table, int first, int last, const char* key) {
        e.editor.Display(table);
        e.gridView().SetSelection(first, 3, last, 3);
        e.editor.DoAction(QString::fromLatin1(key));
    };
    // The start-up table's loans and equipment first, from the bottom up, each with its amount.
    insert(kStartup, 21, 21, "insert_rowswizard"); // a second loan at the first loan
    e.gridView().setNumberRC(21, 2, 10000);
    insert(kStartup, 14, 14, "insert_rowswizard"); // a van at the equipment
    e.gridView().setNumberRC(14, 2, 12000);
    insert(kStartup, 4, 4, "insert_rows");         // heading
    insert(kStartup, 6, 8, "insert_rowswizard");   // first row, below it
    insert(kStartup, 10, 10, "insert_rowswizard"); // middle
    insert(kPersonnel, 5, 5, "insert_rowswizard"); // first row of both ranges
    insert(kPersonnel, 7, 9, "insert_rowswizard"); // three rows in both ranges
    insert(kSales, 5, 5, "insert_rowswizard");     // a product above the first, in every sales table
    insert(kSales, 7, 7, "insert_rowswizard");
    e.gridView().setNumberRC(7, 3, 75);
    e.gridView().setNumberRC(7, 9, 40);
    e.editor.Display(kPersonnel);
    for (int row = 6; row <= 9; ++row)
        e.gridView().setNumberRC(row, 4, 1000 + row);
    e.gridView().SetSelection(7, 3, 7, 3);
    e.editor.DoAction(u"delete_rowswizard"_s);
    e.book().recalc();
    platform::sheet::io::WorkbookFile::save(e.book(), folder + u"/saved.xlsx");
    seedbook::writeValueTables(e.book(), folder + u"/values");
}

} // namespace
