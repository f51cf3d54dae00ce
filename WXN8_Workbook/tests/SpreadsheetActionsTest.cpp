// The table editor's action keys: enabling rules, the dispatcher and the host commands.
#include "EditorTestSupport.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <QtGui/QClipboard>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::Spreadsheet;

namespace {

// The tests register this id through LoadTitles with the third field true, which marks it as a
// table of the user's own; kSales is registered with false.
const QString kSpreadsheetActionsUserTable = u"20000000000000000000000000009900"_s;

/** Start-up rows by their insert-rule code (column T). */
int startupRowOf(int code)
{
    // Codes 0 to 4 have a row each, so code 3 selects row 6. Every other code falls through to row
    // 10, the total, which the cases reach with code 5.
    switch (code) {
    case 0:
        return 12;
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 6;
    case 4:
        return 9;
    default:
        return 10;
    }
}

// One case sets the editor up, picks a row and gives the expected answers. One flag covers three
// keys for insert and three for delete, because the keys of a group must agree.
struct RuleCase
{
    const char* name;
    bool userTable;
    bool builder;
    bool actualTab; // builder mode with the "Actual" tab current
    // On a user's table the code still picks the row number, but the rules of Start-up must not
    // apply there: code 0 selects row 12 and expects insert and delete to be allowed.
    int code;
    bool insert;
    bool remove;
    bool label;
    // The default lets most cases leave the field out, so it has to stay last in the struct.
    int row = 0; // the Start-up row selected; 0 for the row of the code's own
};

class RowRules : public testing::TestWithParam<RuleCase>
{
};

TEST_P(RowRules, DecideWhichRowKeysAreEnabled)
{
    const RuleCase& c = GetParam();
    SeedEditor e;
    if (c.userTable) {
        // The title is loaded before Display, so the table is already listed as the user's when it
        // is shown.
        auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
        titles->add({kSpreadsheetActionsUserTable, u"Loan schedule"_s, true, QString()}, kSpreadsheetActionsUserTable);
        e.editor.LoadTitles(titles);
        e.editor.Display(kSpreadsheetActionsUserTable);
    } else {
        e.editor.Display(kStartup);
    }
    e.editor.setUseBuilder(c.builder);
    if (c.actualTab)
        e.editor.tabStrip()->setCurrentIndex(WXN8_Workbook::tcActual);
    // A row given by the case wins over the code. FirstOfAListWithoutAMiddleRow has code 2, which
    // would select row 5, but asks for row 14.
    e.select(c.row ? c.row : startupRowOf(c.code), 2);
    for (const char* key : {"insert_rows", "Insert_Row", "insert_rowswizard"})
        EXPECT_EQ(e.editor.ActionEnabled(QString::fromLatin1(key)), c.insert) << key;
    for (const char* key : {"delete_rows", "Delete_Row", "delete_rowswizard"})
        EXPECT_EQ(e.editor.ActionEnabled(QString::fromLatin1(key)), c.remove) << key;
    EXPECT_EQ(e.editor.ActionEnabled(u"edit_rowlabel"_s), c.label);
    // The column key follows no row rule. Builder mode alone does not enable it either:
    // BuilderTotal expects false, BuilderOnTheActualTabAllowsAnything expects true.
    EXPECT_EQ(e.editor.ActionEnabled(u"insert_column"_s), c.userTable || c.actualTab);
}

// Cases that share a code show what the mode changes. Code 0 refuses everything on Start-up, yet
// allows insert and delete in builder mode on the Actual tab. The label key stays off in every
// builder case, and on the user's table too.
const RuleCase kRules[] = {
    {"FixedRow", false, false, false, 0, false, false, false},
    {"Heading", false, false, false, 1, true, false, false},
    // A list's first row goes while a middle row follows to take its place; the equipment is a list of one.
    {"FirstOfAList", false, false, false, 2, true, true, true},
    {"FirstOfAListWithoutAMiddleRow", false, false, false, 2, true, false, true, 14},
    {"MiddleOfAList", false, false, false, 3, true, true, true},
    {"LastOfAList", false, false, false, 4, true, false, true},
    {"Total", false, false, false, 5, false, true, true},
    {"BuilderKeepsTheRulesButNotTheLabel", false, true, false, 3, true, true, false},
    {"BuilderTotal", false, true, false, 5, false, true, false},
    {"BuilderOnTheActualTabAllowsAnything", false, true, true, 0, true, true, false},
    {"UserTableAllowsAnything", true, false, false, 0, true, true, false},
    {"UserTableInBuilderMode", true, true, false, 5, true, true, false},
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codes, RowRules, testing::ValuesIn(kRules), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(SpreadsheetActions, KeysAreMatchedInAnyCaseAndAnnouncedAsWritten)
{
    SeedEditor e;
    e.editor.Display(kSales);
    QStringList announced;
    // The handler leaves the cancel argument alone, so it records the tags without stopping any
    // action.
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&](const QString& tag, bool&) { announced << tag; });
    EXPECT_EQ(e.editor.DoAction(u"Format_Style"_s), QVariant(true));
    // An unknown key gives an invalid QVariant and raises no error, the same answer as a known key
    // that is disabled.
    EXPECT_EQ(e.editor.DoAction(u"No_Such_Key"_s), QVariant());
    EXPECT_EQ(e.editor.DoAction(u"format_font"_s), QVariant()) << "never enabled";
    // All three tags arrive, in call order and in the caller's spelling, so a key is announced
    // even when nothing will run for it.
    EXPECT_EQ(announced, QStringList({u"Format_Style"_s, u"No_Such_Key"_s, u"format_font"_s}));
    EXPECT_FALSE(e.editor.ActionEnabled(u"No_Such_Key"_s));
    for (const char* key : {"format_font", "format_row", "format_column", "delete_cells", "insert_columns"})
        EXPECT_FALSE(e.editor.ActionEnabled(QString::fromLatin1(key))) << key;
}

TEST(SpreadsheetActions, AHostThatTakesAKeyOverLeavesTheGridAlone)
{
    SeedEditor e;
    e.editor.Display(kSales);
    e.select(5, 3);
    // The text differs from the 900 already in C5, so a paste that went through in spite of the
    // cancel would show in the last check.
    QGuiApplication::clipboard()->setText(u"4321"_s);
    // The second argument is a reference, and setting it is how the host claims the key; DoAction
    // then answers with an invalid QVariant.
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&](const QString&, bool& cancel) { cancel = true; });
    EXPECT_EQ(e.editor.DoAction(u"edit_paste"_s), QVariant());
    EXPECT_EQ(e.number(u"Sales Forecast"_s, 5, 3), 900);
}

TEST(SpreadsheetActions, NoKeyRunsWhileATableIsBeingShown)
{
    SeedEditor e;
    e.editor.setViewMode(WXN8_Workbook::tcvActual);
    // The start value is a valid QVariant, so the check for an invalid one also fails if
    // TableQualified is never raised.
    QVariant answer = u"not asked"_s;
    int announced = 0;
    QObject::connect(&e.editor, &Spreadsheet::ButtonClicked, [&](const QString&, bool&) { ++announced; });
    // The signal comes from inside Display, so this calls DoAction while the table is still being
    // brought up. The key must be refused before ButtonClicked is raised, hence the count of zero.
    QObject::connect(&e.editor, &Spreadsheet::TableQualified, [&](const QString&, bool&) {
        answer = e.editor.DoAction(u"format_style"_s);
    });
    e.editor.Display(kSales);
    EXPECT_EQ(answer, QVariant());
    EXPECT_EQ(announced, 0);
}

TEST(SpreadsheetActions, ProtectionIsPutBackAfterEachActionAndStaysOffOnAUsersTable)
{
    SeedEditor e;
    auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
    titles->add({kSales, u"Sales Forecast"_s, false, QString()}, kSales);
    titles->add({kSpreadsheetActionsUserTable, u"Loan schedule"_s, true, QString()}, kSpreadsheetActionsUserTable);
    e.editor.LoadTitles(titles);
    // The second value of each pair is the protection expected after the action: on for the plan's
    // table, off for the user's.
    for (const auto& [id, after] : {std::pair{kSales, true}, std::pair{kSpreadsheetActionsUserTable, false}}) {
        e.editor.Display(id);
        for (const char* key : {"format_style", "edit_recalc", "format_hiderow"}) {
            // Protection is switched on before every key, so the state read afterwards is the
            // action's doing and not a leftover of the key before it.
            e.gridView().setEnableProtection(true);
            EXPECT_EQ(e.editor.DoAction(QString::fromLatin1(key)), QVariant(true)) << key;
            EXPECT_EQ(e.gridView().EnableProtection(), after) << key << " on " << id.toStdString();
        }
    }
}

TEST(SpreadsheetActions, MovingToAnotherTableLeavesTheModifiedFlagAsItWas)
{
    SeedEditor e;
    e.editor.Display(kSales);
    // Both states are tried, so an action that sets the flag and one that clears it would each be
    // caught.
    for (const bool modified : {false, true}) {
        e.book().setModified(modified);
        // A move to the next table has no result to give, so the invalid QVariant is no sign of
        // failure here.
        EXPECT_EQ(e.editor.DoAction(u"next"_s), QVariant());
        EXPECT_EQ(e.editor.IsDirty(), modified);
        EXPECT_EQ(e.editor.DoAction(u"rowhelpinit"_s, true), QVariant(true));
        EXPECT_EQ(e.editor.DoAction(u"rowhelpstatus"_s), QVariant(true));
        EXPECT_EQ(e.editor.IsDirty(), modified);
    }
    // Without an argument the key turns the row help off, and the status read after it confirms
    // that. The loop left it on, so the order matters.
    EXPECT_EQ(e.editor.DoAction(u"rowhelpinit"_s), QVariant(false));
    EXPECT_EQ(e.editor.DoAction(u"rowhelpstatus"_s), QVariant(false));
}

TEST(SpreadsheetActions, FormulaResetKeysFollowTheSelectedRowsAndColumns)
{
    SeedEditor e;
    e.editor.Display(kProfit); // rows 9 and 10 are reset from their formulas
    // The row key needs a selection within a single reset row, the cell key a single cell in such
    // a row. D10:E10 therefore allows only the row key, and C9:C10 allows neither although both
    // rows qualify.
    const struct
    {
        int row1, col1, row2, col2;
        bool row, cell;
    } cases[] = {
        {9, 3, 9, 3, true, true},
        {10, 4, 10, 5, true, false},
        {9, 3, 10, 3, false, false},
        {11, 3, 11, 3, false, false},
    };
    // This key depends on the table and not on the selection, so it is asked before any cell is
    // selected.
    EXPECT_TRUE(e.editor.ActionEnabled(u"edit_reset"_s));
    for (const auto& c : cases) {
        e.gridView().SetSelection(c.row1, c.col1, c.row2, c.col2);
        EXPECT_EQ(e.editor.ActionEnabled(u"edit_resetrow"_s), c.row) << c.row1 << "," << c.col1;
        EXPECT_EQ(e.editor.ActionEnabled(u"edit_resetcell"_s), c.cell) << c.row1 << "," << c.col1;
    }
    e.editor.Display(kSales);
    EXPECT_FALSE(e.editor.ActionEnabled(u"edit_reset"_s));
}

TEST(SpreadsheetActions, TableBoundKeysFollowTheShownTable)
{
    SeedEditor e;
    const struct
    {
        QString table;
        const char* key;
        bool enabled;
    } cases[] = {
        {kMilestones, "sort_name", true},
        {kSales, "sort_name", false},
        {kSales, "edit_forecaster", true},
        {kStartup, "edit_forecaster", false},
        {kSales, "file_setprintarea", false},
        {kSales, "insert_column", false},
        {kSales, "buildersetrange", false},
    };
    for (const auto& c : cases) {
        e.editor.Display(c.table);
        EXPECT_EQ(e.editor.ActionEnabled(QString::fromLatin1(c.key)), c.enabled) << c.key;
    }
    // An empty id stands for no table shown. Keys bound to a table are then off, while copying
    // stays available.
    e.editor.setCurrentID(QString());
    EXPECT_FALSE(e.editor.ActionEnabled(u"sort_name"_s)) << "no table shown";
    EXPECT_TRUE(e.editor.ActionEnabled(u"edit_copy"_s));
}

TEST(SpreadsheetActions, BackStepNeedsAFormulaInTheFirstSelectedCell)
{
    SeedEditor e;
    e.editor.Display(kSales);
    // C7 holds a sum and C5 a plain number, so the two selections differ only in having a formula.
    e.select(7, 3);
    EXPECT_TRUE(e.editor.ActionEnabled(u"Edit_FormulaBackstep"_s));
    e.select(5, 3);
    EXPECT_FALSE(e.editor.ActionEnabled(u"Edit_FormulaBackstep"_s));
}

TEST(SpreadsheetActions, HostCommandsWithoutATable)
{
    // Declared before the editor, the log is destroyed after it and outlives everything the editor
    // does.
    MessageLog messages;
    Spreadsheet editor;
    EXPECT_EQ(editor.Execute(u"GetFirstColumn"_s), QVariant(qint16(1)));
    EXPECT_EQ(editor.Execute(u"editmode"_s), QVariant(false));
    EXPECT_EQ(editor.Execute(u"no such command"_s), QVariant());
}

TEST(SpreadsheetActions, HidingAndShowingRowsAndColumnsOfTheSelection)
{
    SeedEditor e;
    e.editor.Display(kSales);
    // Both keys work on this one selection, D9:E10: the first hides its rows, the second its
    // columns. A hidden row or column is one of size 0.
    e.gridView().SetSelection(9, 4, 10, 5);
    e.editor.DoAction(u"format_hiderow"_s);
    EXPECT_EQ(e.gridView().RowHeight(9), 0);
    EXPECT_EQ(e.gridView().RowHeight(10), 0);
    e.editor.DoAction(u"format_hidecolumn"_s);
    EXPECT_EQ(e.gridView().ColWidth(4), 0);
    EXPECT_EQ(e.gridView().ColWidth(5), 0);
    EXPECT_TRUE(e.editor.IsDirty());
}

} // namespace
