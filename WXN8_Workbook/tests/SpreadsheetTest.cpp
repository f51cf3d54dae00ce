// The table editor's binding, display and table views, on the sample edition's seed workbook.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <QtWidgets/QFrame>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::Spreadsheet;

namespace {

// Displays tables of the seed workbook in an editor and reads back what follows: the grid's area,
// selection and frozen panes, the tabs offered, the signals sent to the host and the dirty marks
// in the master's registry. Most tests build a SeedEditor, set modes or connect handlers, and then
// call Display, because the tabs are qualified and the view is prepared during that call. A
// prepared view is kept until its definition is reset, so several tests force or detect a new
// preparation. hiddenRows turns a view's hidden rows into text such as "15,22" for comparison.
QString hiddenRows(const platform::sheet::View& view)
{
    QStringList rows;
    // Only rows up to MaxRow are looked at, so rows beyond the table's usable area never appear in
    // the list.
    for (int row = 1; row <= view.MaxRow(); ++row) {
        if (view.RowHidden(row))
            rows << QString::number(row);
    }
    return rows.join(u',');
}

// The state expected after the first display of a table. The hidden rows are written as hiddenRows
// joins them, in ascending order without spaces, and an empty string means that no row is hidden.
struct TableCase
{
    const char* name;
    QString id;
    QString sheet;
    int frozenRows;
    int frozenCols;
    QString selection;
    int lastRow;
    int lastCol;
    QString hidden;
};

class SeedTable : public testing::TestWithParam<TableCase>
{
};

TEST_P(SeedTable, ShowsWithItsFrozenPanesUsableAreaHiddenRowsAndDefaultCell)
{
    const TableCase& c = GetParam();
    SeedEditor e;
    ASSERT_TRUE(e.bound);
    e.editor.Display(c.id);

    const auto& grid = e.gridView();
    EXPECT_EQ(e.editor.CurrentID(), c.id);
    EXPECT_EQ(grid.SheetName(grid.CurrentSheet()), c.sheet);
    EXPECT_EQ(grid.FixedRows(), c.frozenRows);
    EXPECT_EQ(grid.FixedCols(), c.frozenCols);
    EXPECT_EQ(grid.Selection(), c.selection);
    EXPECT_EQ(grid.MaxRow(), c.lastRow);
    EXPECT_EQ(grid.MaxCol(), c.lastCol);
    EXPECT_EQ(hiddenRows(grid), c.hidden);
    EXPECT_FALSE(grid.EnableProtection()) << "predefined tables guard their locked cells themselves";
    EXPECT_FALSE(e.editor.IsDirty()) << "showing a table is no change";
    // The default cell is stored in the definition as well as selected in the grid; a later
    // display of the table starts from that stored selection.
    EXPECT_EQ(e.editor.definition(c.id)->CurrentSelection, c.selection);
}

// Default cell: the first shown column right of the label column (column 2 moves on to 3), from row 5 down. Without
// an accounting program, the rows from the bookkeeping stay hidden while they are empty.
const TableCase kTables[] = {
    // The rows that end the equipment and the loans stay hidden.
    {"StartUp", kStartup, u"Start-up"_s, 3, 1, u"$C$5"_s, 26, 3, u"15,22"_s},
    {"SalesShowsEachProductsCostOfSales",
     kSales,
     u"Sales Forecast"_s,
     3,
     1,
     u"$C$5"_s,
     32,
     17,
     u"24,25,26,27,28,29,30,31,32"_s},
    {"SalesActual", kSalesActual, u"Sales Actual"_s, 3, 1, u"$C$5"_s, 32, 15, u"24,25,26,27,28,29,30,31,32"_s},
    {"Personnel", kPersonnel, u"Personnel"_s, 3, 1, u"$C$5"_s, 19, 17, u"16,17,18,19"_s},
    {"ProfitAndLoss", kProfit, u"Profit and Loss"_s, 3, 1, u"$C$5"_s, 28, 17, u"15,17,18,19,20,24,25"_s},
    {"BreakEvenWithoutLabelColumn", kBreakEven, u"Break-even"_s, 3, 1, u"$A$5"_s, 16, 2, QString()},
    {"MilestonesWithoutFrozenColumns", kMilestones, u"Milestones"_s, 3, 0, u"$A$5"_s, 8, 6, QString()},
    {"GeneralAssumptions", kAssumptions, u"General Assumptions"_s, 3, 1, u"$C$5"_s, 10, 4, QString()},
};

// GoogleTest builds the test names from these strings, so each must be unique within its table and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tables, SeedTable, testing::ValuesIn(kTables), [](const auto& info) {
    return std::string(info.param.name);
});

// One display under a view mode. The asked ids are compared in the order of the questions, and the
// shown list holds the visible tab indexes in ascending order. The current tab is checked
// separately because it need not be among the visible ones.
struct TabCase
{
    const char* name;
    qint32 viewMode;
    QString id;
    QStringList refused; // variants the host does not offer
    QStringList asked;
    QList<int> shown;
    int current;
};

class FamilyTabs : public testing::TestWithParam<TabCase>
{
};

TEST_P(FamilyTabs, AreOfferedWhereTheHostQualifiesTheirTable)
{
    const TabCase& c = GetParam();
    SeedEditor e;
    // The mode and the handler must both be in place before Display, which decides on the tabs and
    // asks the host while it runs.
    e.editor.setViewMode(c.viewMode);
    QStringList asked;
    // The flag is passed by reference and arrives as true. The handler runs directly within the
    // emission, so its answer is already written when the editor goes on.
    QObject::connect(&e.editor, &Spreadsheet::TableQualified, [&](const QString& id, bool& qualified) {
        asked << id;
        EXPECT_TRUE(qualified) << "offered unless the host says otherwise";
        qualified = !c.refused.contains(id);
    });
    e.editor.Display(c.id);
    EXPECT_EQ(asked, c.asked);
    QList<int> shown;
    for (int tab = 0; tab < e.editor.tabStrip()->count(); ++tab) {
        if (e.editor.tabStrip()->isTabVisible(tab))
            shown << tab;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(e.editor.tabStrip()->currentIndex(), c.current);
}

const QString kSalesYear2 = u"24000000000000000000000000000400"_s;
using namespace WXN8_Workbook;

// An empty id among the questions stands for a sibling without a table id: from the variance table
// the actual tab is asked that way, and refusing it leaves planned and variance. When the actual
// table is shown but its own tab is refused, planned and variance stay visible while the current
// index is the first-year actual tab. With the second year in the mode, that table is asked first;
// its refusal leaves the three first-year tabs.
const TabCase kTabs[] = {
    {"PlannedWithActualAndVariance",
     tcvPlanned | tcvActual | tcvVariance,
     kSales,
     {},
     {kSalesActual, kSalesVariance},
     {tcPlanned, tcActual, tcVariance},
     tcPlanned},
    {"HostRefusesTheVariance",
     tcvPlanned | tcvActual | tcvVariance,
     kSales,
     {kSalesVariance},
     {kSalesActual, kSalesVariance},
     {tcPlanned, tcActual},
     tcPlanned},
    {"ActualMember",
     tcvPlanned | tcvActual | tcvVariance,
     kSalesActual,
     {},
     {kSalesActual, kSalesVariance},
     {tcPlanned, tcActual, tcVariance},
     tcActual},
    {"ActualWhoseTabIsRefusedTakesTheFirstYearTab",
     tcvPlanned | tcvActual | tcvVariance,
     kSalesActual,
     {kSalesActual},
     {kSalesActual, kSalesVariance},
     {tcPlanned, tcVariance},
     tc1stYearActual},
    {"SecondYearLayout",
     tcvPlanned | tcvActual | tcvVariance | tcvYear2,
     kSalesActual,
     {kSalesYear2},
     {kSalesYear2, kSalesActual, kSalesVariance},
     {tc1stYearplanned, tc1stYearActual, tc1stYearvariance},
     tc1stYearActual},
    // The variance table names its group: its siblings are the group's members of the tab's family number.
    {"GroupMembersByTheirFamilyNumber",
     tcvPlanned | tcvActual | tcvVariance,
     kSalesVariance,
     {QString()},
     {QString(), kSalesVariance},
     {tcPlanned, tcVariance},
     tcVariance},
    {"DefaultModeOffersOnlyTheSecondYear",
     tcvDefault,
     kSales,
     {},
     {kSalesYear2},
     {tc1stYearplanned, tc2ndYearPlanned},
     tc1stYearplanned},
    {"ATableOutsideAFamilyAsksNothing", tcvPlanned | tcvActual | tcvVariance, kProfit, {}, {}, {tcPlanned}, tcPlanned},
};

INSTANTIATE_TEST_SUITE_P(ViewModes, FamilyTabs, testing::ValuesIn(kTabs), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(Spreadsheet, AClickOnATabAsksTheHostForTheSiblingTable)
{
    SeedEditor e;
    e.editor.setViewMode(tcvActual | tcvVariance | tcvYear2);
    e.editor.Display(kSales);
    e.show();
    EXPECT_TRUE(e.editor.grab().save(screenshot(u"table-editor-family-tabs.png"_s)));
    QStringList chosen;
    // Connected after Display, so only the tab changes below are recorded.
    QObject::connect(&e.editor, &Spreadsheet::SelectedItemChange, [&](const QString& id) { chosen << id; });
    e.editor.tabStrip()->setCurrentIndex(tc1stYearActual);
    // Nothing is displayed in answer to the first change, so the sales table is still the shown
    // one. The sample has no second-year actual table for it, and the editor then reports the
    // shown table's own id.
    e.editor.tabStrip()->setCurrentIndex(tc2ndYearActual);
    EXPECT_EQ(chosen, QStringList({kSalesActual, kSales}));
    EXPECT_EQ(e.editor.TabForVariant(kSales, tc2ndYearPlanned), kSalesYear2);
    // A table that is not known comes back as its own sibling, not as an empty id.
    EXPECT_EQ(e.editor.TabForVariant(u"nosuchtable"_s, tcActual), u"nosuchtable"_s);
}

TEST(Spreadsheet, HiddenTabsAskNothing)
{
    SeedEditor e;
    e.editor.setShowTabs(false);
    e.editor.setViewMode(tcvActual | tcvVariance);
    int asked = 0;
    // Counts the questions and leaves the answers alone; with the tabs hidden, Display must not
    // ask at all.
    QObject::connect(&e.editor, &Spreadsheet::TableQualified, [&](const QString&, bool&) { ++asked; });
    e.editor.Display(kSales);
    EXPECT_EQ(asked, 0);
}

TEST(Spreadsheet, FrozenRowsReachDownToTheTableWhenRowsAboveItAreHidden)
{
    SeedEditor e;
    // The table starts at row 4: rows 1-3 are hidden, and the three frozen rows are counted from row 4.
    e.book().defineName(u"table_milestones"_s, u"Milestones!$A$4:$F$8"_s);
    // The name is redefined after the editor was first bound, so it is bound again before the
    // display. The expected count is then the 3 hidden rows plus 3 frozen ones, 6 in all.
    ASSERT_TRUE(e.editor.Init());
    e.editor.Display(kMilestones);
    EXPECT_EQ(hiddenRows(e.gridView()), u"1,2,3"_s);
    EXPECT_EQ(e.gridView().FixedRows(), 6);
    // This setting governs the frozen rows: with it off, the next display freezes none, not even
    // the hidden rows above the table.
    e.editor.setLockRowLabels(false);
    e.editor.Display(kMilestones);
    EXPECT_EQ(e.gridView().FixedRows(), 0);
}

TEST(Spreadsheet, ASavedSelectionIsKeptWhenUsableAndReplacedWhenHiddenOrInTheLabelColumns)
{
    SeedEditor e;
    e.editor.Display(kSales);
    const struct
    {
        QString saved;
        QString used;
    } cases[] = {
        {u"$E$9"_s, u"$E$9"_s},
        {u"$E$26"_s, u"$C$5"_s}, // a hidden row
        {u"$C$2"_s, u"$C$5"_s},  // column 3 lies within the three frozen rows' count
    };
    for (const auto& c : cases) {
        e.editor.definition(kSales)->CurrentSelection = c.saved;
        // Forgetting the current table makes the next Display begin from the saved selection.
        // Displaying a table that is still current would keep the grid's own selection, and the
        // saved cell would not be tried.
        e.editor.setCurrentID(QString());
        e.editor.Display(kSales);
        EXPECT_EQ(e.gridView().Selection(), c.used) << c.saved.toStdString();
    }
}

TEST(Spreadsheet, ShowingTheShownTableAgainKeepsItsSelectionAndPreparedView)
{
    SeedEditor e;
    e.editor.Display(kSales);
    e.select(9, 6);
    // 30 serves as a marker: preparing the sales view sets 32 rows, so finding 30 after the second
    // display shows that the preparation was skipped.
    e.editor.tableView(kSales)->setMaxRow(30); // a prepared view is not prepared again
    e.editor.Display(kSales);
    EXPECT_EQ(e.gridView().Selection(), u"$F$9"_s);
    EXPECT_EQ(e.gridView().MaxRow(), 30);
}

TEST(Spreadsheet, AnUnknownOrEmptyIdLeavesTheShownTableAndSwitchesUndoOff)
{
    SeedEditor e;
    e.editor.Display(kSales);
    for (const QString& id : {u"nosuchtable"_s, QString()}) {
        e.select(5, 3);
        // Undo is allowed anew in each round, so that the disabled command below is the result of
        // Display(id) and not of an empty history.
        e.editor.undoRedo()->AllowUndoOfCurrentSelection(u"Cell Contents Change"_s);
        e.editor.Display(id);
        EXPECT_EQ(e.editor.CurrentID(), kSales);
        EXPECT_EQ(e.gridView().SheetName(e.gridView().CurrentSheet()), u"Sales Forecast"_s);
        EXPECT_FALSE(e.editor.ActionEnabled(u"edit_undo"_s));
        EXPECT_TRUE(e.grid()->isEnabled());
    }
}

TEST(Spreadsheet, AnEmptyCurrentIdForgetsTheTableButLeavesTheGrid)
{
    SeedEditor e;
    e.editor.Display(kSales);
    e.editor.setCurrentID(QString());
    EXPECT_EQ(e.editor.CurrentID(), QString());
    EXPECT_EQ(e.gridView().SheetName(e.gridView().CurrentSheet()), u"Sales Forecast"_s);
    // Without a current table the first column falls back to 1, although the grid still shows the
    // sales sheet.
    EXPECT_EQ(e.editor.GetFirstColumn(), 1);
    // The workbook is marked as changed to give CheckForDirtyTable something to hand on; with no
    // current table, it must not charge the change to the table shown last.
    e.book().setModified(true);
    e.editor.CheckForDirtyTable();
    EXPECT_FALSE(e.seed.master.tableRegistry().item(kSales)->IsDirty) << "no table, nothing marked";
}

TEST(Spreadsheet, AUserTableIsRegisteredFromTheTitlesAndShownWithoutFrozenColumns)
{
    SeedEditor e;
    const QString id = u"20000000000000000000000000009900"_s;
    auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
    titles->add({kSales, u"Sales Forecast"_s, false, QString()}, kSales);
    titles->add({id, u"Loan schedule"_s, true, QString()}, id);
    e.editor.LoadTitles(titles);
    e.editor.LoadTitles(titles); // a second load creates nothing new

    const auto table = e.editor.definition(id);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->IsUserDefined);
    const int sheet = e.seed.sheet(table->Worksheet);
    // Loading the titles gave the user's table a definition and a sheet; a number above 0 shows
    // that the sheet exists in the workbook.
    ASSERT_GT(sheet, 0) << table->Worksheet.toStdString();
    // Protection is switched on first to show that Display leaves it on here, while it switches it
    // off for predefined tables.
    e.book().setSheetProtected(sheet, true);
    e.editor.Display(id);
    EXPECT_EQ(e.gridView().CurrentSheet(), sheet);
    EXPECT_EQ(e.gridView().FixedCols(), 0);
    EXPECT_EQ(e.gridView().MaxRow(), 256);
    EXPECT_EQ(e.gridView().MaxCol(), 256);
    EXPECT_EQ(e.gridView().Selection(), u"$A$1"_s);
    EXPECT_TRUE(e.gridView().EnableProtection()) << "a user's table keeps its sheet protection";
}

TEST(Spreadsheet, PreviousAndNextFollowThePlaceInTheTitleList)
{
    SeedEditor e;
    // The items are held by reference, so the checks below see the enabled state as each Display
    // updates it.
    auto& previous = e.editor.Toolbars()->item(u"Previous"_s);
    auto& next = e.editor.Toolbars()->item(u"Next"_s);
    e.editor.Display(kStartup); // the first title
    EXPECT_FALSE(previous.isEnabled());
    EXPECT_TRUE(next.isEnabled());
    e.editor.Display(kAssumptions); // the last title
    EXPECT_TRUE(previous.isEnabled());
    EXPECT_FALSE(next.isEnabled());

    // An actual member moves from its planned member's entry.
    e.editor.Display(kSalesActual);
    QStringList chosen;
    QObject::connect(&e.editor, &Spreadsheet::SelectedItemChange, [&](const QString& id) { chosen << id; });
    // The target is reported through SelectedItemChange, and the return value stays an empty
    // QVariant. The actual table counts at the place of the planned sales table, whose next title
    // is Personnel.
    EXPECT_EQ(e.editor.DoAction(u"Next"_s), QVariant());
    e.editor.Display(kMilestones);
    e.editor.DoAction(u"next"_s);
    EXPECT_EQ(chosen, QStringList({kPersonnel, kPastPerformance}));
}

TEST(Spreadsheet, ChangesReachTheRegistryForTheTableItsFamilyAndItsLinkedTables)
{
    // Three kinds of reach: the profit table also marks the linked cash table, an actual table
    // marks its whole family, and the start-up table marks only itself.
    const struct
    {
        QString shown;
        QStringList marked;
    } cases[] = {
        {kProfit, {kProfit, kCash}},
        {kSalesActual, {kSales, kSalesActual, kSalesVariance}},
        {kStartup, {kStartup}},
    };
    for (const auto& c : cases) {
        // A new editor and registry for each case, since marks left by one case would show up in
        // the next.
        SeedEditor e;
        e.editor.Display(c.shown);
        // Resetting the flag hands pending changes to the registry. With nothing edited yet, it
        // must mark no entry.
        e.editor.setIsDirty(false);
        QStringList dirty;
        for (const auto& entry : e.seed.master.tableRegistry())
            dirty << (entry->IsDirty ? entry->ID : QString());
        dirty.removeAll(QString());
        EXPECT_TRUE(dirty.isEmpty()) << "without a change nothing is marked";

        e.gridView().setNumberRC(5, 3, 1234);
        EXPECT_TRUE(e.editor.IsDirty());
        // The editor's own flag goes off, but the change is not lost: it now stands as a mark on
        // the registry entries read below.
        e.editor.setIsDirty(false);
        EXPECT_FALSE(e.editor.IsDirty());
        for (const auto& entry : e.seed.master.tableRegistry()) {
            if (entry->IsDirty)
                dirty << entry->ID;
        }
        // Both lists are sorted because the registry's order has no bearing on which tables are
        // marked.
        std::sort(dirty.begin(), dirty.end());
        QStringList expected = c.marked;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dirty, expected) << c.shown.toStdString();
    }
}

TEST(Spreadsheet, TheMasterAsksForChangesBeforeItReadsItsDirtyFlags)
{
    SeedEditor e;
    e.editor.Display(kPersonnel);
    e.gridView().setNumberRC(5, 3, 2600);
    // Nothing has told the registry of the edit before this call. The question itself makes the
    // editor pass its change on, so the answer is true.
    EXPECT_TRUE(e.seed.master.IsTableDirty(kPersonnel));
    // Sent here in the master's place; the editor takes it as the order to drop its changed state.
    emit e.seed.master.SetTableModifiedFlag(false);
    EXPECT_FALSE(e.editor.IsDirty());
}

TEST(Spreadsheet, ReloadedTableDataPreparesTheTableViewAgain)
{
    SeedEditor e;
    e.editor.Display(kSales);
    ASSERT_TRUE(e.editor.definition(kSales)->IsDisplayInitialized);
    QString lastSaved;
    bool cancel = false;
    platform::xml::XmlNode blocks;
    // The test emits the master's signal itself. The editor answers by resetting the definition's
    // prepared state, so the next display has to prepare the view again.
    emit e.seed.master.LoadTableDataBlocks(kSales, lastSaved, cancel, blocks);
    EXPECT_FALSE(e.editor.definition(kSales)->IsDisplayInitialized);
    // This emission has no expectation of its own: an id without a definition only has to be
    // passed over.
    emit e.seed.master.LoadTableDataBlocks(u"nosuchtable"_s, lastSaved, cancel, blocks);
}

TEST(Spreadsheet, ARefreshedDefinitionOfTheShownTableIsShownAgain)
{
    SeedEditor e;
    e.editor.Display(kSales);
    const auto before = e.editor.definition(kSales);
    e.seed.master.RefreshTableDefinition(kSales);
    const auto after = e.editor.definition(kSales);
    ASSERT_TRUE(after);
    // A refresh puts a new definition object in place of the old one, so code that holds a
    // definition across a refresh has to fetch it again.
    EXPECT_NE(before, after);
    EXPECT_EQ(e.editor.currentTable(), after);
    EXPECT_TRUE(after->IsDisplayInitialized);
}

TEST(Spreadsheet, AWizardChangeMarksTheFamilyAndShowsTheTableAgain)
{
    // The command takes the table id either bare or as the single element of a list, and both
    // forms must have the same effect.
    for (const QVariant& args : {QVariant(kSalesActual), QVariant(QVariantList{kSalesActual})}) {
        SeedEditor e;
        e.editor.Display(kSalesActual);
        e.select(6, 4);
        e.editor.Execute(u"TableModifiedByWizard"_s, args);
        for (const QString& id : {kSales, kSalesActual, kSalesVariance})
            EXPECT_TRUE(e.seed.master.tableRegistry().item(id)->IsDirty) << id.toStdString();
        EXPECT_EQ(e.gridView().Selection(), u"$D$6"_s);
        EXPECT_TRUE(e.editor.definition(kSalesActual)->IsDisplayInitialized) << "prepared again by the display";
    }
}

TEST(Spreadsheet, ADisplayAskedForWhileOneRunsIsIgnored)
{
    SeedEditor e;
    e.editor.setViewMode(WXN8_Workbook::tcvActual | WXN8_Workbook::tcvVariance);
    int asked = 0;
    QObject::connect(&e.editor, &Spreadsheet::TableQualified, [&](const QString&, bool&) {
        ++asked;
        // The editor is still inside the outer Display here. If this nested call ran, the outer
        // one would finish over another table's state; instead it returns without effect, and both
        // sales siblings are still asked.
        e.editor.Display(kProfit); // a host handler showing another table meanwhile
    });
    e.editor.Display(kSales);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(e.editor.CurrentID(), kSales);
    EXPECT_EQ(e.gridView().SheetName(e.gridView().CurrentSheet()), u"Sales Forecast"_s);
    // The block lasts only as long as the outer display. The profit table belongs to no family, so
    // the handler is not called again here.
    e.editor.Display(kProfit);
    EXPECT_EQ(e.editor.CurrentID(), kProfit) << "a later display runs";
}

TEST(Spreadsheet, PreparingATableForPublishingLeavesTheShownTable)
{
    SeedEditor e;
    e.editor.Display(kProfit);
    // The prepared view comes back as a QObject pointer inside the QVariant and is the very object
    // tableView returns. Its 17 columns match the displayed sales table, so it is prepared without
    // being shown.
    QObject* view = e.editor.Execute(u"initforpublishing"_s, kSales).value<QObject*>();
    ASSERT_EQ(view, e.editor.tableView(kSales));
    EXPECT_EQ(e.editor.tableView(kSales)->MaxCol(), 17);
    EXPECT_EQ(e.editor.CurrentID(), kProfit);
    EXPECT_EQ(e.gridView().SheetName(e.gridView().CurrentSheet()), u"Profit and Loss"_s);
}

TEST(Spreadsheet, HeadingsSwitchedOffStayOffForTheNextTable)
{
    SeedEditor e;
    e.editor.Display(kSales);
    // The argument is a list holding one flag. It touches the row headings only, and the next
    // Display must not bring them back.
    e.editor.Execute(u"showrowheading"_s, QVariantList{false});
    e.editor.Display(kProfit);
    EXPECT_FALSE(e.grid()->showRowHeadings());
    EXPECT_TRUE(e.grid()->showColumnHeadings());
}

TEST(Spreadsheet, LockingHeadersWithoutATableOnlyStoresTheValue)
{
    MessageLog messages;
    // Built directly, without the seed support, so there is no master: setters still store their
    // values, Init returns false and Display leaves the current id empty.
    Spreadsheet editor;
    editor.setLockColumnHeaders(true);
    EXPECT_TRUE(editor.LockColumnHeaders());
    EXPECT_FALSE(editor.Init()) << "no master is bound";
    editor.Display(kSales);
    EXPECT_EQ(editor.CurrentID(), QString());
}

TEST(Spreadsheet, HiddenTabsGiveTheGridTheWholeHeightBelowTheToolBar)
{
    SeedEditor e;
    // The window is shown first so that the layout has given the frame its real size before its
    // height is read.
    e.show();
    auto* frame = e.editor.findChild<QFrame*>(u"picF1Book1"_s);
    ASSERT_NE(frame, nullptr);
    const int withTabs = frame->height();
    e.editor.setShowTabs(false);
    EXPECT_GT(frame->height(), withTabs);
    // QRect::bottom() is top plus height minus one, so a frame reaching the lower edge of an
    // editor 400 pixels high ends at 399.
    EXPECT_EQ(frame->geometry().bottom(), e.editor.height() - 1);
    EXPECT_NE(frame->frameShape(), QFrame::NoFrame);
}

TEST(Spreadsheet, AfterDisposeNothingIsShown)
{
    SeedEditor e;
    e.editor.Display(kSales);
    e.editor.Dispose();
    // After Dispose this call is ignored; the current table and the messages are both gone.
    e.editor.Display(kProfit);
    EXPECT_EQ(e.editor.CurrentID(), QString());
    QString title, prompt;
    EXPECT_FALSE(e.editor.LookupMessage(u"err_protectedcells"_s, title, prompt));
}

// The table pane keeps its control from plan to plan: bound to the next plan's workbook, its messages are there again.
TEST(Spreadsheet, BoundAgainAfterDisposeItTellsItsMessagesAgain)
{
    // Declared before the editor and therefore destroyed after it, so the master bound below
    // outlives the editor that points to it.
    SampleMaster next;
    ASSERT_TRUE(next.ok);
    SeedEditor e;
    e.editor.Dispose();
    // Init with a master ends the disposed state. The messages were dropped by Dispose, so finding
    // them below shows that binding loads them again.
    ASSERT_TRUE(e.editor.Init(&next.master));
    QString title, prompt;
    EXPECT_TRUE(e.editor.LookupMessage(u"err_protectedcells"_s, title, prompt));
    EXPECT_EQ(title, u"Table command not allowed"_s);
    EXPECT_TRUE(e.editor.LookupMessage(u"ss_noformula"_s, title, prompt));
    EXPECT_EQ(prompt, u"The selected cell holds no formula."_s);
}

} // namespace
