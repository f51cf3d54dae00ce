// Fill and growth series, the custom number format, formula resets, show formula and the milestone sort.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/definitions/FormulaResetItem.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "testsupport/Modal.h"

#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::EditorAnswer;

namespace {

// Checks the editor commands that fill, reset, sort and show formulas, by running them on a seeded
// workbook and reading cells, formulas and recorded messages back. Each fixture displays the table
// it needs first, because selections and grid writes go to the table on screen. Answers and inputs
// are queued before the command that asks for them. The reset tests overwrite formulas with
// numbers, so that a formula found afterwards must have come from the reset sources on their own
// sheet.
const QString kSpreadsheetFormulasSalesSheet = u"Sales Forecast"_s;
const QString kProfitSheet = u"Profit and Loss"_s;

class FillCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kSales);
    }
    // Reads the sales sheet by its title, whatever table is on screen.
    double sales(int row, int col) { return e.number(kSpreadsheetFormulasSalesSheet, row, col); }

    SeedEditor e;
};

TEST_F(FillCommands, AGrowthSeriesMultipliesEachCellByTheFactor)
{
    // The months the series leaves alone, H5 to N5, are summed up front. The year total in column
    // 15 can then be checked as 610.51 from the five new cells plus this rest.
    double rest = 0;
    for (int col = 8; col <= 14; ++col)
        rest += sales(5, col);
    e.gridView().setNumberRC(5, 3, 100);
    e.gridView().SetSelection(5, 3, 5, 7);
    e.messages.inputs << u"1.1"_s;
    e.editor.DoAction(u"Fill_Series"_s);
    EXPECT_EQ(e.messages.offered, QStringList{u"1"_s});
    // Each cell is the one before it times 1.1: 100, 110, 121, 133.1, 146.41. The comparison
    // allows a small difference because 1.1 has no exact binary form.
    const double expected[] = {100, 110, 121, 133.1, 146.41};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(sales(5, 3 + i), expected[i], 1e-9) << i;
    EXPECT_NEAR(sales(5, 15), 100 + 110 + 121 + 133.1 + 146.41 + rest, 1e-6) << "the year total follows";
    EXPECT_EQ(e.gridView().Selection(), u"$C$5:$G$5"_s);
    EXPECT_TRUE(e.editor.ActionEnabled(u"edit_undo"_s));
    e.editor.DoAction(u"edit_undo"_s);
    EXPECT_EQ(sales(5, 4), 940);
}

// An answer without a value stands for a cancelled question, while an empty text is a confirmed
// but blank one. Both have to leave the cells alone.
struct FactorCase
{
    const char* name;
    std::optional<QString> answer;
};

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class GrowthFactor : public FillCommands, public testing::WithParamInterface<FactorCase>
{
};

TEST_P(GrowthFactor, WithoutANumberChangesNothingAndOffersNoUndo)
{
    e.gridView().SetSelection(5, 3, 5, 7);
    e.messages.inputs << GetParam().answer;
    e.editor.DoAction(u"fill_series"_s);
    EXPECT_EQ(sales(5, 4), 940);
    // Nothing is written before the command in this test, so an undo on offer could only come from
    // the refused fill.
    EXPECT_FALSE(e.editor.ActionEnabled(u"edit_undo"_s));
}

const FactorCase kFactors[] = {{"Cancel", std::nullopt}, {"Blank", u""_s}, {"Text", u"fast"_s}};

INSTANTIATE_TEST_SUITE_P(Answers, GrowthFactor, testing::ValuesIn(kFactors), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(FillCommands, FillDownAndRightCopyTheFirstCell)
{
    e.gridView().SetSelection(5, 3, 6, 3);
    e.editor.DoAction(u"Fill_Down"_s);
    EXPECT_EQ(sales(6, 3), 900);
    e.gridView().setNumberRC(9, 3, 6);
    e.gridView().SetSelection(9, 3, 9, 6);
    e.editor.DoAction(u"Fill_Right"_s);
    EXPECT_EQ(sales(9, 6), 6);
    // Units in row 5 times the price in row 9 give row 12, so F12 shows that cells depending on a
    // filled cell are calculated again without a separate call.
    EXPECT_EQ(sales(12, 6), sales(5, 6) * 6) << "sales follow the price";
}

TEST_F(FillCommands, FillsAreNotOfferedOverLockedCellsOfAPlanTable)
{
    e.gridView().SetSelection(6, 3, 7, 3);
    EXPECT_FALSE(e.editor.ActionEnabled(u"fill_down"_s));
    // Run although it is not offered, to show that the command itself refuses and not just its
    // enabled state. C7 would otherwise lose its sum to a copy of C6.
    e.editor.DoAction(u"fill_down"_s);
    EXPECT_EQ(e.book().formula(e.seed.sheet(kSpreadsheetFormulasSalesSheet), 7, 3), u"SUM(C5:C6)"_s);
}

/** A table the user added, whose cells A1:E3 are unlocked except D2. */
class UserTableFills : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        // The editor learns of the user's table here, before Display is asked for it by id.
        auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
        titles->add({kUserTable, u"Loan schedule"_s, true, QString()}, kUserTable);
        e.editor.LoadTitles(titles);
        e.editor.Display(kUserTable);
        platform::sheet::FormatChange unlocked;
        unlocked.setLocked(false);
        sheet = e.gridView().CurrentSheet();
        // The block is unlocked first and D2 locked after it; the other way round the block would
        // unlock D2 again.
        e.book().applyFormat(sheet, {platform::sheet::Area::range(1, 1, 3, 5)}, unlocked);
        platform::sheet::FormatChange locked;
        locked.setLocked(true);
        e.book().applyFormat(sheet, {platform::sheet::Area::cell(2, 4)}, locked);
        // The grid call writes to the locked D2 as well, so the whole row starts at 10 and a cell
        // changed by a fill stands out.
        for (int col = 1; col <= 5; ++col)
            e.gridView().setNumberRC(2, col, 10);
    }
    double value(int row, int col) { return e.book().value(sheet, row, col).number(); }

    const QString kUserTable = u"20000000000000000000000000009900"_s;
    SeedEditor e;
    int sheet = 0;
};

TEST_F(UserTableFills, AGrowthSeriesStopsAtTheFirstLockedCell)
{
    // From B2 the factor 2 makes C2 20, then D2 is locked and ends the series, so E2 keeps its 10.
    // What was filled before the stop is kept.
    e.gridView().SetSelection(2, 2, 2, 5);
    e.messages.inputs << u"2"_s;
    e.editor.DoAction(u"fill_series"_s);
    EXPECT_EQ(value(2, 3), 20);
    EXPECT_EQ(value(2, 4), 10) << "locked";
    EXPECT_EQ(value(2, 5), 10) << "not reached";
    EXPECT_EQ(e.messages.ids(), (QStringList{u"seriesgrowthfactor"_s, u"err_copyrightlockedcell"_s}));
    EXPECT_EQ(e.gridView().Selection(), u"$D$2"_s) << "left on the locked cell";
}

TEST_F(UserTableFills, FillDownIsRefusedWithTheLockedCellMessage)
{
    e.gridView().SetSelection(1, 4, 2, 4);
    // D1 gets a value different from D2, so a copy that went through would show as 5 instead of
    // 10.
    e.gridView().setNumberRC(1, 4, 5);
    e.editor.DoAction(u"fill_down"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"err_protectedcells"_s});
    EXPECT_EQ(value(2, 4), 10);
}

TEST_F(FillCommands, ACustomNumberFormatGoesOnlyDownToTheLastUsedRowAndNotAfterCancel)
{
    const int sheet = e.seed.sheet(kSpreadsheetFormulasSalesSheet);
    // The format is to end at the last used row or the table's last row, whichever comes first,
    // although the selection covers the whole sheet column.
    const int lastRow = qMin(e.book().lastUsedRow(sheet), e.gridView().MaxRow());
    e.gridView().SetSelection(1, 4, platform::sheet::kMaxRow, 4);
    testsupport::whenModal<QDialog>([](QDialog* dialog) {
        // The box is found by its object name, so renaming it in the dialog breaks this test.
        dialog->findChild<QComboBox*>(u"cboNumberFormat"_s)->setCurrentText(u"#,##0.0"_s);
        dialog->accept();
    });
    e.editor.DoAction(u"Format_CustomNumber"_s);
    EXPECT_EQ(e.book().format(sheet, 5, 4).numberFormat, u"#,##0.0"_s);
    EXPECT_EQ(e.book().format(sheet, lastRow, 4).numberFormat, u"#,##0.0"_s);
    EXPECT_NE(e.book().format(sheet, lastRow + 1, 4).numberFormat, u"#,##0.0"_s) << "past the table's rows";
    EXPECT_EQ(e.gridView().Selection(), u"$D$"_s + QString::number(lastRow)) << "ends on the last cell";

    e.gridView().SetSelection(5, 5, 6, 5);
    testsupport::whenModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
    e.editor.DoAction(u"Format_CustomNumber"_s);
    // E6 was selected for the cancelled dialog and F6 was not, so equal formats show that nothing
    // was applied. This relies on the two cells being formatted alike in the seed.
    EXPECT_EQ(e.book().format(sheet, 6, 5).numberFormat, e.book().format(sheet, 6, 6).numberFormat);
}

// Payroll (row 9) and its burden (row 10) of the profit and loss come back from the formula reset sources.
struct ResetCase
{
    const char* name;
    const char* key;
    int row1, col1, row2, col2; // the selection
    // Row and column of the cells that must hold their formula again. An empty list means the
    // command does nothing and does not even ask.
    std::vector<std::pair<int, int>> reset;
};

class ResettingFormulas : public testing::TestWithParam<ResetCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kProfit);
        // Numbers replace the formulas in C9:E10, so a formula found there later can only come
        // from the reset.
        for (int row : {9, 10})
            for (int col = 3; col <= 5; ++col)
                e.gridView().setNumberRC(row, col, 1);
    }

    SeedEditor e;
};

TEST_P(ResettingFormulas, PutBackTheFormulasOfTheirScope)
{
    const ResetCase& c = GetParam();
    e.gridView().SetSelection(c.row1, c.col1, c.row2, c.col2);
    e.editor.DoAction(QString::fromLatin1(c.key));
    for (int row : {9, 10}) {
        for (int col = 3; col <= 5; ++col) {
            const bool reset = std::find(c.reset.begin(), c.reset.end(), std::pair{row, col}) != c.reset.end();
            const QString formula = e.book().formula(e.seed.sheet(kProfitSheet), row, col);
            if (reset)
                EXPECT_EQ(formula, u"Personnel!"_s + platform::sheet::columnName(col) + (row == 9 ? u"8"_s : u"14"_s))
                    << row << "," << col;
            else
                EXPECT_TRUE(formula.isEmpty()) << row << "," << col;
        }
    }
    EXPECT_EQ(e.messages.shown.size(), c.reset.empty() ? 0 : 1) << "one confirmation when the key is offered";
}

// From the same starting cells the scope narrows from the whole table to one row to one cell. For
// the table the selection does not matter: A1 lies outside both rows. Two selected rows, or a row
// without a target, reset nothing.
const ResetCase kResets[] = {
    {"Table", "Edit_Reset", 1, 1, 1, 1, {{9, 3}, {9, 4}, {9, 5}, {10, 3}, {10, 4}, {10, 5}}},
    {"Row", "Edit_ResetRow", 10, 4, 10, 4, {{10, 3}, {10, 4}, {10, 5}}},
    {"Cell", "Edit_ResetCell", 10, 4, 10, 4, {{10, 4}}},
    {"RowWithTwoRowsSelected", "edit_resetrow", 9, 4, 10, 4, {}},
    {"RowOutsideEveryTarget", "edit_resetrow", 11, 4, 11, 4, {}},
};

INSTANTIATE_TEST_SUITE_P(Scopes, ResettingFormulas, testing::ValuesIn(kResets), [](const auto& info) {
    return std::string(info.param.name);
});

// The confirmation is still shown, but after Cancel C9 keeps the typed number in place of its
// formula.
TEST(FormulaReset, CancelChangesNothing)
{
    SeedEditor e;
    e.editor.Display(kProfit);
    e.gridView().setNumberRC(9, 3, 1);
    e.messages.answers << EditorAnswer::Cancel;
    e.editor.DoAction(u"edit_reset"_s);
    EXPECT_EQ(e.messages.ids(), QStringList{u"ss_formulareset"_s});
    EXPECT_TRUE(e.book().formula(e.seed.sheet(kProfitSheet), 9, 3).isEmpty());
}

/**
 * The profit and loss with reset items of our own: targets below the table (rows 40 on) and sources at the same
 * rows of the formula reset sheet, each source cell holding a formula that names its place: "5*1000+44" at E44.
 */
class ResetShapes : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e.bound);
        e.editor.Display(kProfit);
        // Each target cell starts as a plain 1, so cells that a reset leaves alone can be told
        // from those it fills.
        for (int row = 40; row <= 50; ++row)
            for (int col = 3; col <= 14; ++col)
                e.book().setValue(profit(), row, col, platform::sheet::Value::fromNumber(1));
        // The table's own reset items are removed, so Edit_Reset works only on those a test adds.
        e.editor.definition(kProfit)->colFormulaResets->clear();
    }
    int profit() { return e.seed.sheet(kProfitSheet); }
    // Ranges come without a sheet name, since the prefix is put on here. It stands before the
    // first area only, so a further area in the source has to bring its own sheet name. The
    // counter keeps the names of several items apart.
    void addReset(const QString& target, const QString& source)
    {
        const QString name = u"reset_target"_s + QString::number(++m_count);
        e.book().defineName(name, u"'Profit and Loss'!"_s + target);
        e.book().defineName(u"fr_"_s + name, u"'Formula Resets'!"_s + source);
        for (const auto& area : e.book().nameAreas(u"fr_"_s + name))
            for (int row = area.row1; row <= area.row2; ++row)
                for (int col = area.col1; col <= area.col2; ++col)
                    e.book().setFormula(e.seed.sheet(u"Formula Resets"_s),
                                        row,
                                        col,
                                        QString::number(col) + u"*1000+"_s + QString::number(row));
        auto item = std::make_shared<WXN8_Workbook::FormulaResetItem>();
        // The item holds names, not addresses, so both names must be defined in the book for the
        // reset to find its ranges.
        item->TargetRange = name;
        item->FormulaResetRange = u"fr_"_s + name;
        e.editor.definition(kProfit)->colFormulaResets->add(item);
    }
    /** The rows and columns of rows row1..row2 that hold formulas, as "row:first-last" texts. */
    QStringList formulas(int row1, int row2)
    {
        QStringList out;
        for (int row = row1; row <= row2; ++row) {
            // Zero means no formula seen yet, which works because columns count from 1. The scan
            // goes to column 16, past the last target column N, so a paste running over the right
            // edge shows up. A row without formulas adds no text.
            int first = 0;
            int last = 0;
            for (int col = 1; col <= 16; ++col) {
                if (!e.book().formula(profit(), row, col).isEmpty()) {
                    first = first ? first : col;
                    last = col;
                }
            }
            if (first)
                out << QString::number(row) + u':' + platform::sheet::columnName(first) + u'-' +
                           platform::sheet::columnName(last);
        }
        return out;
    }

    SeedEditor e;
    int m_count = 0;
};

TEST_F(ResetShapes, OneSourceCellFillsTheWholeTarget)
{
    addReset(u"$C$40:$E$41"_s, u"$C$40"_s);
    e.editor.DoAction(u"edit_reset"_s);
    EXPECT_EQ(formulas(40, 41), (QStringList{u"40:C-E"_s, u"41:C-E"_s}));
    // E41 shows 3040, the value of source cell C40, and not the 5041 that a source cell of its own
    // would give.
    EXPECT_EQ(e.number(kProfitSheet, 41, 5), 3040) << "the one formula fills every cell";
}

TEST_F(ResetShapes, ASourceRowReachingOutsideTheTargetPastesNothing)
{
    // The source begins in column B, one column left of the target. The whole item is then
    // skipped, including columns C and D, which both ranges share.
    addReset(u"$C$42:$F$42"_s, u"$B$42:$D$42"_s);
    e.editor.DoAction(u"edit_reset"_s);
    EXPECT_TRUE(formulas(42, 42).isEmpty());
}

TEST_F(ResetShapes, ANarrowerSourceOfSeveralRowsFillsTheRightEndOfTheTarget)
{
    addReset(u"$C$44:$N$45"_s, u"$E$44:$N$45"_s);
    e.editor.DoAction(u"edit_reset"_s);
    EXPECT_EQ(formulas(44, 45), (QStringList{u"44:E-N"_s, u"45:E-N"_s}));
    EXPECT_EQ(e.number(kProfitSheet, 44, 3), 1) << "the first columns keep what was typed";
    // Both ranges end in column N, so ten source columns fill E to N of the twelve in the target.
    // N45 gets 14 * 1000 + 45 = 14045.
    EXPECT_EQ(e.number(kProfitSheet, 45, 14), 14045);
}

TEST_F(ResetShapes, ACellOfANarrowerSourceIsFoundFromTheRightEnd)
{
    addReset(u"$C$44:$N$45"_s, u"$E$44:$N$45"_s);
    e.gridView().SetSelection(45, 7, 45, 7);
    e.editor.DoAction(u"edit_resetcell"_s);
    EXPECT_EQ(formulas(44, 45), QStringList{u"45:G-G"_s});
    // Counted from the right end, G45 matches source cell G45 and gives 7045. Counted from the
    // left, the fifth target column would match I45 and give 9045.
    EXPECT_EQ(e.number(kProfitSheet, 45, 7), 7045) << "source and target end in the same column";
}

TEST_F(ResetShapes, ACellWhoseSourceCellHoldsNoFormulaIsLeftAlone)
{
    addReset(u"$C$42:$N$42"_s, u"$C$42:$F$42"_s);
    // Overwrites the formula addReset put into D42 of the source sheet, so it has to come after
    // that call.
    e.book().setValue(e.seed.sheet(u"Formula Resets"_s), 42, 4, platform::sheet::Value::fromNumber(7));
    e.gridView().SetSelection(42, 4, 42, 4);
    e.editor.DoAction(u"edit_resetcell"_s);
    EXPECT_TRUE(formulas(42, 42).isEmpty());
}

TEST_F(ResetShapes, ASourceOfSeveralAreasResetsEachAreasRows)
{
    // The second area names its sheet itself, because addReset prefixes just the first. Row 48
    // lies between the areas and must stay without formulas, as must rows 46 and 50 around the
    // target.
    addReset(u"$C$47:$N$49"_s, u"$C$47:$N$47,'Formula Resets'!$C$49:$N$49"_s);
    e.editor.DoAction(u"edit_reset"_s);
    EXPECT_EQ(formulas(46, 50), (QStringList{u"47:C-N"_s, u"49:C-N"_s}));
}

TEST_F(ResetShapes, NumberedCopiesOfNamesAreFoldedBackOnlyWhereTheOriginalExists)
{
    addReset(u"$C$40:$F$40"_s, u"$C$40:$F$40"_s);
    e.book().defineName(u"Growth"_s, u"Logistics!$B$12"_s);
    // Here both the plain and the numbered name exist in the book, so folding Growth_2 back would
    // change which cell the formula reads.
    e.book().defineName(u"Growth_2"_s, u"Logistics!$B$9"_s);
    const int sources = e.seed.sheet(u"Formula Resets"_s);
    // These replace the formulas addReset wrote into the source row, so they have to follow it.
    e.book().setFormula(sources, 40, 3, u"PS_TaxRate_2*100"_s);
    e.book().setFormula(sources, 40, 4, u"Growth_2*100"_s);
    e.book().setFormula(sources, 40, 5, u"LEN(\"PS_TaxRate_2\")"_s);
    e.editor.DoAction(u"edit_reset"_s);
    EXPECT_EQ(e.book().formula(profit(), 40, 3), u"PS_TaxRate*100"_s);
    // The folded name resolves to the book's own rate: 0.25 * 100 = 25.
    EXPECT_EQ(e.number(kProfitSheet, 40, 3), 25);
    EXPECT_EQ(e.book().formula(profit(), 40, 4), u"Growth_2*100"_s) << "a name of the book stays";
    EXPECT_EQ(e.book().formula(profit(), 40, 5), u"LEN(\"PS_TaxRate_2\")"_s) << "texts stay";
}

struct StripCase
{
    const char* name;
    const char* formula;
    const char* expected;
};

class FoldingNames : public testing::TestWithParam<StripCase>
{
};

TEST_P(FoldingNames, DropUnderscoreDigitsFromAcceptedTokens)
{
    const QStringList names{u"Sales"_s, u"Cost"_s, u"x"_s, u"A2"_s};
    const QString result = WXN8_Workbook::WorkbookHelper::StripUnderscoreDigits(
        QString::fromLatin1(GetParam().formula),
        [&](const QString&, const QString& stripped) { return names.contains(stripped); });
    EXPECT_EQ(result, QString::fromLatin1(GetParam().expected));
}

// One digit goes with each underscore, so A_12 becomes A2 and x_1_2 becomes x. The db_ token would
// become db_Sales_BreakdownValues, which is not among the accepted names, so it is kept whole.
// Quoted texts and quoted sheet names are skipped, while the same token outside the quotes is
// still folded.
const StripCase kStrips[] = {
    {"TwoNames", "Sales_1+Cost_2", "Sales+Cost"},
    {"OnlyOneDigitGoesWithTheUnderscore", "A_12", "A2"},
    {"SeveralPairs", "x_1_2*2", "x*2"},
    {"AnUnderscoreAtTheEndStays", "Sales_", "Sales_"},
    {"AnUnknownOriginalStays", "db_Sales_Breakdown_1Values", "db_Sales_Breakdown_1Values"},
    {"TextsStay", "\"Sales_1\"&Sales_1", "\"Sales_1\"&Sales"},
    {"QuotedSheetNamesStay", "'Cost_1 sheet'!A1+Cost_1", "'Cost_1 sheet'!A1+Cost"},
};

INSTANTIATE_TEST_SUITE_P(Tokens, FoldingNames, testing::ValuesIn(kStrips), [](const auto& info) {
    return std::string(info.param.name);
});

// Milestones 4..8: Business plan finished (budget 300, 20 days), Shop fitted out (7200, 45), Opening week
// promotion (900, 10), Catering menu launched (400, 30), Website orders open (1200, 45).
TEST(MilestoneSort, MovesTheRowsAndLeavesTheFormatsInPlace)
{
    SeedEditor e;
    e.editor.Display(kMilestones);
    const int sheet = e.seed.sheet(u"Milestones"_s);
    platform::sheet::FormatChange bold;
    bold.setBold(true);
    // Marks the place of "Shop fitted out", the largest budget, which the sort moves to row 8. A
    // format travelling with its row would be found there.
    e.book().applyFormat(sheet, {platform::sheet::Area::cell(5, 1)}, bold);
    ASSERT_TRUE(e.editor.ActionEnabled(u"sort_budget"_s));
    e.editor.DoAction(u"Sort_Budget"_s);
    QStringList order;
    QList<double> days;
    for (int row = 4; row <= 8; ++row) {
        order << e.shown(u"Milestones"_s, row, 1);
        // Column 3 less column 2 is the length in days, which must stay with its milestone
        // although the rows change places.
        days << e.number(u"Milestones"_s, row, 3) - e.number(u"Milestones"_s, row, 2);
    }
    EXPECT_EQ(order,
              (QStringList{u"Business plan finished"_s,
                           u"Catering menu launched"_s,
                           u"Opening week promotion"_s,
                           u"Website orders open"_s,
                           u"Shop fitted out"_s}));
    EXPECT_EQ(days, (QList<double>{20, 30, 10, 45, 45})) << "each end date still follows its own start";
    EXPECT_TRUE(e.book().format(sheet, 5, 1).bold) << "the format stays with the place";
    EXPECT_FALSE(e.book().format(sheet, 8, 1).bold);

    // By name the last two rows come out the other way round than by budget, so these checks
    // cannot pass on the order left by the first sort.
    e.editor.DoAction(u"sort_name"_s);
    EXPECT_EQ(e.shown(u"Milestones"_s, 8, 1), u"Website orders open"_s);
    EXPECT_EQ(e.shown(u"Milestones"_s, 7, 1), u"Shop fitted out"_s);
}

// The kind of table set in PAVNumber, and the column its start dates are expected in.
struct SortColumnCase
{
    const char* name;
    qint32 member;
    int column;
};

class MilestoneSortColumns : public testing::TestWithParam<SortColumnCase>
{
};

TEST_P(MilestoneSortColumns, ActualAndVarianceTablesSortByTheirOwnColumns)
{
    SeedEditor e;
    e.editor.Display(kMilestones);
    e.editor.definition(kMilestones)->PAVNumber = GetParam().member;
    // Rows 4 to 8 get 6 down to 2 in the column under test, so an ascending sort by it turns the
    // order round. Sorting by another column would not bring the last milestone to the top in this
    // way.
    for (int row = 4; row <= 8; ++row)
        e.gridView().setNumberRC(row, GetParam().column, 10 - row);
    e.editor.DoAction(u"sort_startdate"_s);
    EXPECT_EQ(e.shown(u"Milestones"_s, 4, 1), u"Website orders open"_s);
    EXPECT_EQ(e.shown(u"Milestones"_s, 8, 1), u"Business plan finished"_s);
}

const SortColumnCase kSortColumns[] = {
    {"Planned", WXN8_Workbook::tbplanned, 2},
    {"Actual", WXN8_Workbook::tbActual, 28},
    {"Variance", WXN8_Workbook::tbVariance, 54},
};

INSTANTIATE_TEST_SUITE_P(Members, MilestoneSortColumns, testing::ValuesIn(kSortColumns), [](const auto& info) {
    return std::string(info.param.name);
});

// The formula is given without its equals sign, and the text in the message box has one in front.
struct FormulaCase
{
    const char* name;
    QString formula;
    QString shown;
};

class ShowingFormulas : public testing::TestWithParam<FormulaCase>
{
};

TEST_P(ShowingFormulas, BreakALongFormulaOnceAfterADivisionOrProduct)
{
    SeedEditor e;
    e.editor.Display(kBreakEven);
    e.gridView().setFormulaRC(20, 2, GetParam().formula);
    // The formula shown is that of the selected cell, so B20 must be selected after it is filled
    // and before the call.
    e.gridView().SetSelection(20, 2, 20, 2);
    e.editor.SSShowFormula();
    // An ASSERT, because the next lines read the first message and there must be one.
    ASSERT_EQ(e.messages.shown.size(), 1);
    EXPECT_EQ(e.messages.shown[0].title, u"Spreadsheet Formula Details"_s);
    EXPECT_EQ(e.messages.shown[0].prompt, GetParam().shown);
}

// Fifty characters of "B4+" and the rest.
const QString kHead = QString(u"B4+"_s).repeated(16) + u"B4"_s;
// The head is 16 * 3 + 2 = 50 characters long, so the operators after it lie past the limit. A
// division is where the break goes; without one it follows the first product, and the second
// product stays on the same line. The short formula has a division too but is left whole.
const FormulaCase kFormulas[] = {
    {"Short", u"B6/(B4-B5)"_s, u"=B6/(B4-B5)"_s},
    {"DivisionPastFifty", kHead + u"+B5/B6"_s, u"="_s + kHead + u"+B5/\nB6"_s},
    {"ProductWhenNoDivision", kHead + u"+B5*B6*B7"_s, u"="_s + kHead + u"+B5*\nB6*B7"_s},
    {"NothingToBreakAt", kHead + u"+B5+B6"_s, u"="_s + kHead + u"+B5+B6"_s},
};

INSTANTIATE_TEST_SUITE_P(Lengths, ShowingFormulas, testing::ValuesIn(kFormulas), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(ShowFormula, F3InTheGridShowsTheActiveCellsFormula)
{
    SeedEditor e;
    e.editor.Display(kBreakEven);
    // The key is sent to the grid widget itself, so the editor is put on screen first.
    e.show();
    e.gridView().SetSelection(6, 2, 6, 2);
    QTest::keyClick(e.grid(), Qt::Key_F3);
    ASSERT_EQ(e.messages.shown.size(), 1);
    // At 39 characters the formula stays below the length at which a break is put in, though it
    // holds a division and a product.
    EXPECT_EQ(e.messages.shown[0].prompt, u"=IF(B4<=0,\"Cannot be reached\",B5/B4*100)"_s);
}

// A cell that holds a number or nothing has no formula to show: the box says so.
TEST(ShowFormula, F3OnACellWithoutAFormulaSaysItHoldsNone)
{
    SeedEditor e;
    e.editor.Display(kBreakEven);
    e.show();
    e.gridView().SetSelection(20, 2, 20, 2);
    e.gridView().setNumberRC(20, 2, 12.5);
    QTest::keyClick(e.grid(), Qt::Key_F3);
    // The same cell is tried again once emptied, so the number and the empty cell each bring up
    // one message, two in all.
    e.gridView().ClearRange(20, 2, 20, 2);
    QTest::keyClick(e.grid(), Qt::Key_F3);
    ASSERT_EQ(e.messages.shown.size(), 2);
    for (const auto& shown : e.messages.shown) {
        EXPECT_EQ(shown.title, u"Spreadsheet Formula Details"_s);
        EXPECT_EQ(shown.prompt, u"The selected cell holds no formula."_s);
    }
}

} // namespace
