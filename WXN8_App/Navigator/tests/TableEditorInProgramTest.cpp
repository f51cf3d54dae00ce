// The table editor in the running program: the real application, main window, navigator and plan document on the
// sample edition, driven with the mouse and keys as a user would.
#include "OptionsInProgram.h"
#include "PlanSetupInProgram.h"
#include "ProgramInProcess.h"
#include "TableEditorInProgram.h"

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_SamplePlans/Browser.h"
#include "WXN8_SamplePlans/frmSamplePlanBrowser.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/dialogs/frmPropsItem.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/tools/CashPilot.h"
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/frmCashPilot.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/OverwritePrompt.h"
#include "Wxn8_SettingRZK/pages/ColumnPage.h"
#include "Wxn8_SettingRZK/pages/ListPages.h"
#include "Wxn8_SettingRZK/pages/LocationPage.h"
#include "Wxn8_SettingRZK/pages/OptionPage.h"
#include "Wxn8_SettingRZK/pages/TextPage.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_SettingRZK/wizard/frmWizard.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"
#include "Wxn8_TableWizard2/commonEditColumn.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "Wxn8_TableWizard2/commonTextSetting.h"
#include "common/AppGlobal.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"
#include "testsupport/OpenWatch.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using programtest::answerPlanSetup;
using programtest::runPlanSetup;
using programtest::TableEditorInProgramProgram;
using WXN8_App::Application;

namespace {

// Plays whole sessions of the program and reads the outcome from the workbook's book, the plan
// data and the saved files. A shared fixture writes a plan file with a workbook beside it and
// opens it as often as asked, so a test can save, close and start again to see what was kept.
// Clicks and keys go through the grid, Plan Setup is answered page by page in callbacks, and hooks
// work the modal dialogs in the user's place. Those hooks are static, so a test that sets one has
// to reset it. The web engine is prepared in this constant's initialiser, ahead of the first test.
const bool kTableEditorInProgramEnginePrepared = (platform::html::prepareWebEngine(), true);
// Items are addressed by such ids everywhere: the same string is clicked in the outline, reported
// by the editor as its current table and stored as the id attribute in the plan file.
const QString kSales = u"20000000000000000000000000000400"_s;

/** The row of a sheet of the program's workbook whose label is `label`; 0 when there is none. */
int rowLabelled(TableEditorInProgramProgram& program, const QString& sheet, const QString& label)
{
    const platform::sheet::Book& book = program.book();
    const int index = book.sheetIndex(sheet);
    // Rows count from 1, which leaves 0 free to mean "not found". The label must match exactly,
    // and the first row wins, so for a product name that recurs in several blocks of a sales table
    // rowsLabelled is the one to use.
    for (int row = 1; row <= book.lastUsedRow(index); ++row) {
        if (book.value(index, row, 1).toText() == label)
            return row;
    }
    return 0;
}

/** Every error value on the statements' sheets, as "sheet row,column". */
QStringList statementErrors(TableEditorInProgramProgram& program)
{
    // The positions are collected instead of counted, so that a comparison with an empty list
    // prints the offending cells when it fails. Each sheet is searched to its own last used row
    // and column.
    QStringList found;
    const platform::sheet::Book& book = program.book();
    for (const QString& name : {u"Profit and Loss"_s, u"Cash Flow"_s, u"Balance Sheet"_s}) {
        const int sheet = book.sheetIndex(name);
        for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                if (book.value(sheet, row, col).isError())
                    found << name + u' ' + QString::number(row) + u',' + QString::number(col);
            }
        }
    }
    return found;
}

/** The program on `plan`, its window laid out at a size the tables show in. */
std::unique_ptr<TableEditorInProgramProgram> startShown(shelltest::ShellMachine& machine, const QString& plan)
{
    auto program = std::make_unique<TableEditorInProgramProgram>(machine);
    // A function that returns a value cannot use the fatal assertions, so a failed open is only
    // recorded here and the program is returned all the same. Callers that must not go on look at
    // HasFailure.
    EXPECT_TRUE(program->open(plan));
    program->window()->resize(1100, 760);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(program->window()));
    return program;
}

/** The program on a copy of the edition's sample `name`, shown; none when the sample could not be copied. */
std::unique_ptr<TableEditorInProgramProgram> startOnSample(shelltest::ShellMachine& machine, const QString& name)
{
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySample(name);
    EXPECT_FALSE(plan.isEmpty()) << name.toStdString();
    // The null pointer stops the caller at its own assertion; without it the program would be
    // asked to open an empty path.
    return plan.isEmpty() ? nullptr : startShown(machine, plan);
}

// A plan saved with the model of an earlier release keeps its own workbook: it opens, recomputes, takes a new figure
// and is saved again without a question and without an error in its statements.
TEST(TableEditorInTheProgram, APlanOfTheEarlierModelOpensAndRecomputesWithoutAQuestionOrAnError)
{
    // Names the precondition and at the same time uses the constant, which otherwise exists only
    // for what its initialiser does.
    ASSERT_TRUE(kTableEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString folder = machine.path("work") + u'/';
    for (const QString& file : {u"HarbourStreetBakery.sbp"_s, u"HarbourStreetBakery.xlsx"_s}) {
        // Plan and workbook belong together through their common base name, so both are copied
        // into one folder. The copies have to be writable because the plan is saved over them at
        // the end.
        ASSERT_TRUE(
            shelltest::ShellMachine::copyWritable(testsupport::fixture(u"earlier-model/"_s + file), folder + file));
    }
    TableEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.open(folder + u"HarbourStreetBakery.sbp"_s));
    // The name still gives the earlier model's own value, which shows that the open kept the
    // plan's workbook and did not put a new one in its place.
    EXPECT_EQ(program.book().evaluate(u"release"_s).toText(), u"1.0"_s);
    // Checked here for the recalculation at opening and again after the edit, so a failure tells
    // which of the two brought the error in.
    EXPECT_EQ(statementErrors(program), QStringList());
    program.click(kSales);
    program.clickCell(5, 3);
    QTest::keyClicks(program.editor()->Workbook(), u"1000"_s);
    // Return ends the edit and puts the figure into the book; until then the book would still give
    // the old number.
    QTest::keyClick(program.editor()->Workbook(), Qt::Key_Return);
    EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 3), 1000);
    EXPECT_EQ(statementErrors(program), QStringList());
    EXPECT_EQ(program.cell(u"Balance Sheet"_s, 19, 3), 0) << "the earlier model's balance sheet still balances";
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    // The prompts raised during the session gather in this list, so an empty one covers the open,
    // the edit and the save together. On failure the message lists what was asked.
    EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
}

// The garden sample with its bookkeeping's depreciation typed into the table editor, 500 a month as an accounting
// import writes it: the bookkeeping writes off the 7,000 of past equipment and no more, the plan's own depreciation
// the van bought in February, over its five years.
TEST(TableEditorInTheProgram, TheBookkeepingsDepreciationWritesOffThePastEquipmentOnceBesideTheNewVan)
{
    ASSERT_TRUE(kTableEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    const auto shown = startOnSample(machine, u"GreenLaneGardenServices"_s);
    // The pointer alone is not enough: startShown also returns a program whose plan failed to open
    // or whose window never came up, with the failure merely recorded.
    ASSERT_TRUE(shown && !testing::Test::HasFailure());
    TableEditorInProgramProgram& program = *shown;
    answerPlanSetup(program, [](const QString& id, QWidget* page) {
        // Option 1 says that an accounting program is used. The bookkeeping's table is clicked
        // right after this, and it is in the outline only with that answer.
        if (id == u"stepSetQuickbooks1")
            qobject_cast<Wxn8_SettingRZK::OptionPage*>(page)->body()->setPOptionIndex(1);
    });
    program.click(u"20000000000000000000000000000600"_s);
    QStringList pages;
    QObject::connect(program.tableHost(),
                     &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                     [&](const QString& html) { pages << html; });
    const QString books = u"Bookkeeping Expenses"_s;
    // The row is looked up by its label, and 0 would mean that it is missing, so the assertion
    // comes before the first click on it.
    const int depreciation = rowLabelled(program, books, u"Depreciation"_s);
    ASSERT_GT(depreciation, 0);
    // Columns 3 to 14 are the twelve months, column 15 is the year's total, and 16 and 17 are the
    // second and third year. The same layout holds in the other monthly tables read here.
    for (int col = 3; col <= 14; ++col) {
        program.clickCell(depreciation, col);
        QTest::keyClicks(program.editor()->Workbook(), u"500"_s);
        QTest::keyClick(program.editor()->Workbook(), Qt::Key_Return);
    }
    // The row's help, once the user stops on the row, says what the figures stand for.
    program.clickCell(depreciation, 14);
    const QString standsFor = u"stands for the depreciation of the equipment the plan starts with"_s;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // All pages received so far are searched, because stops on the way through the months
            // may have brought pages of their own before the one that is wanted.
            return std::any_of(
                pages.cbegin(), pages.cend(), [&](const QString& page) { return page.contains(standsFor); });
        },
        30000))
        << pages.join(u'\n').toStdString();
    // Twelve months of 500 make 6,000, so the total also proves that each of the twelve entries
    // arrived.
    ASSERT_EQ(program.cell(books, depreciation, 15), 6000);
    const QString cash = u"Cash Flow"_s;
    const int fromTheBooks = rowLabelled(program, cash, u"Depreciation from the bookkeeping"_s);
    ASSERT_GT(fromTheBooks, 0);
    // Of the 7,000 of past equipment the first year writes off 6,000. The second year could take
    // another 6,000 but finds only 1,000 left, and the third finds nothing.
    const double years[] = {6000, 1000, 0};
    for (int y = 0; y < 3; ++y)
        EXPECT_NEAR(program.cell(cash, fromTheBooks, 15 + y), years[y], 1e-6) << "year " << y + 1;
    // The Profit and Loss's depreciation: the van, 34,000 from March, a sixtieth a month, and the bookkeeping's.
    const QString profit = u"Profit and Loss"_s;
    // 34,000 over 60 months is about 566.67 a month. Ten months from March give 5,666.67, and the
    // bookkeeping's 6,000 brings the year to 11,666.67.
    EXPECT_NEAR(program.cell(profit, 14, 15), 34000 * 10 / 60.0 + 6000, 1e-6);
    // A full year of the van is 6,800, and the last 1,000 of the old equipment makes it 7,800.
    EXPECT_NEAR(program.cell(profit, 14, 16), 34000 * 12 / 60.0 + 1000, 1e-6);
    const QString balance = u"Balance Sheet"_s;
    // On the balance sheet column 2 is the opening balance and columns 3 to 5 are the ends of the
    // three years.
    EXPECT_EQ(program.cell(balance, 9, 2), 7000);
    // Ten months in the first year and twelve in each of the next two make 34, so 26 sixtieths of
    // the price remain, about 14,733.33. The old equipment adds nothing any more.
    EXPECT_NEAR(program.cell(balance, 9, 5), 34000 * (1 - 34 / 60.0), 1e-6) << "the van after 34 of its 60 months";
    // Row 19 is the difference between the two sides. It is compared exactly with 0, for the
    // opening balance and for each year's end.
    for (int end = 2; end <= 5; ++end)
        EXPECT_EQ(program.cell(balance, 19, end), 0) << end;
    EXPECT_EQ(statementErrors(program), QStringList());
}

// Interest on cash typed far above any bank's, 300 % a year, into the General Assumptions: the statements still
// balance at every year's end, hold no error, and the later years' cash earns its interest.
TEST(TableEditorInTheProgram, AnInterestOnCashOfThreeHundredPercentKeepsTheStatementsBalanced)
{
    ASSERT_TRUE(kTableEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    const auto shown = startOnSample(machine, u"GreenLaneGardenServices"_s);
    ASSERT_TRUE(shown && !testing::Test::HasFailure());
    TableEditorInProgramProgram& program = *shown;
    program.click(u"20000000000000000000000000000900"_s);
    // Row and column of the interest rate on the General Assumptions sheet; the neighbouring
    // column 4 is read below as well.
    constexpr int kInterest = 9;
    constexpr int kRate = 3;
    program.clickCell(kInterest, kRate);
    QTest::keyClicks(program.editor()->Workbook(), u"300"_s);
    QTest::keyClick(program.editor()->Workbook(), Qt::Key_Return);
    // The cell takes its figure in per cent, so 300 typed stands in the model as the rate 3. This
    // must hold before the statements are looked at, or they would be checked with the old rate.
    ASSERT_DOUBLE_EQ(program.book().evaluate(u"PS_InterestRate"_s).number(), 3);
    EXPECT_EQ(program.book().value(program.book().sheetIndex(u"General Assumptions"_s), kInterest, 4).toText(),
              QString())
        << "the rate is taken as typed";
    EXPECT_EQ(statementErrors(program), QStringList());
    const QString balance = u"Balance Sheet"_s;
    // The label is checked first because a row that had moved away would leave an empty cell here,
    // and an empty cell reads as 0 and would pass for a balanced sheet.
    EXPECT_EQ(program.book().value(program.book().sheetIndex(balance), 19, 1).toText(), u"Difference (always zero)"_s);
    for (int end = 2; end <= 5; ++end)
        EXPECT_EQ(program.cell(balance, 19, end), 0) << end;
    const QString cash = u"Cash Flow"_s;
    const int earned = rowLabelled(program, cash, u"Interest on cash balance"_s);
    // Year n stands in column 2 + n of the balance sheet and in column 14 + n of the cash flow.
    // For year 2 the loop compares column 4 with 3 and column 16 with 15.
    for (int year = 2; year <= 3; ++year) {
        EXPECT_GT(program.cell(balance, 5, 2 + year), program.cell(balance, 5, 1 + year)) << "cash, year " << year;
        EXPECT_GT(program.cell(cash, earned, 14 + year), program.cell(cash, earned, 13 + year)) << "year " << year;
    }
    EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
}

// Two sessions on the same files. The first types a month, follows it through totals and profit
// and loss, undoes and redoes it and saves; the second finds it in the reopened plan, and the plan
// file is then read as plain XML to find it in the table's own block.
TEST(TableEditorInTheProgram, AMonthsUnitsTypedIntoTheSalesForecastRecalculateAndAreSavedWithThePlan)
{
    ASSERT_TRUE(kTableEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan)) << "the test types over the bakery's figures";

    // Declared outside the first session because the reopened plan is compared with it too.
    double yearBefore = 0;
    {
        // This program lives in a scope of its own, so it is gone before a second one is started
        // on the same machine and the same files.
        TableEditorInProgramProgram program(machine);
        ASSERT_NE(program.window(), nullptr);
        ASSERT_TRUE(program.open(plan));
        program.window()->resize(1100, 760);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
        program.click(kSales);
        auto* editor = program.editor();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->CurrentID(), kSales);
        EXPECT_TRUE(program.tableHost()->isVisible());
        EXPECT_GT(program.tableHost()->height(), 300) << "laid out in the workspace before it is shown";

        yearBefore = program.cell(u"Sales Forecast"_s, 5, 15);
        auto* grid = editor->Workbook();
        // The cell rectangle is given in the grid's coordinates, but the mouse event goes to the
        // viewport inside it, so the viewport's offset has to come off.
        const QPoint march = grid->cellRect(5, 5).center() - grid->viewport()->geometry().topLeft();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, march);
        QTest::keyClicks(grid, u"1500"_s);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 5), 1500);
        const double yearAfter = program.cell(u"Sales Forecast"_s, 5, 15);
        // The total may move only by what the month moved: 1,500 in place of 980 is 520 more.
        EXPECT_EQ(yearAfter, yearBefore + 1500 - 980) << "March held 980 loaves";
        // Compares March with January in the profit and loss. Bread sells 600 more at 5 and
        // catering 4 more at 220, so the difference is 3,000 + 880 = 3,880.
        EXPECT_EQ(program.cell(u"Profit and Loss"_s, 4, 5) - program.cell(u"Profit and Loss"_s, 4, 3),
                  (1500 - 900) * 5.0 + (24 - 20) * 220.0)
            << "March's sales follow the units";

        // One step back must undo the whole typed entry. The year's total is checked as well as
        // the cell, since it has to be recalculated on the way back and forth.
        program.command(u"Edit_Undo"_s);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 5), 980);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 15), yearBefore);
        program.command(u"Edit_Redo"_s);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 15), yearAfter);

        // The row help follows the row after a pause; the screenshot shows it below the table.
        QTest::keyClick(grid, Qt::Key_Up);
        auto* help = program.window()->PageView()->GetWorkspace()->contextHelp();
        // The help comes only after the user has rested on a row, so its pane is waited for and
        // not expected at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 30000))
            << "row-by-row help is on at first start";
        EXPECT_TRUE(testsupport::saveScreenshot(*program.window(), u"table-editor-in-main-window"_s));

        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
        program.app->ClosePlan();
    }

    // Started again: the month is in the workbook and in the plan's table block.
    TableEditorInProgramProgram again(machine);
    ASSERT_TRUE(again.open(plan));
    EXPECT_EQ(again.cell(u"Sales Forecast"_s, 5, 5), 1500);
    EXPECT_EQ(again.cell(u"Sales Forecast"_s, 5, 15), yearBefore + 1500 - 980);
    EXPECT_NE(again.cell(u"Profit and Loss"_s, 4, 3), 0);
    // Reopening alone could be satisfied by the workbook beside the plan. Reading the plan file
    // directly shows that the figure is in there too.
    platform::xml::XmlDocument saved;
    ASSERT_TRUE(saved.load(plan));
    const auto tables = saved.documentElement().selectNodes(u"//tableitem"_s);
    QString blocks;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // The sales table is picked by its id among all the tables of the file. If it were
        // missing, the text would stay empty and the check below would fail.
        if (tables.item(i).attribute(u"id"_s) == kSales)
            blocks = tables.item(i).selectSingleNode(u"./tableblocks"_s).xml();
    }
    // The angle brackets tie the match to a whole element text, so a longer number such as 11500
    // does not count.
    EXPECT_TRUE(blocks.contains(u">1500<"_s)) << blocks.left(2000).toStdString();
}

/** The program on a fresh machine with a plan file of the sample edition. */
class TableHostInTheProgram : public testing::Test
{
protected:
    // The plan is the edition's own default file and the figures come from the bakery's workbook
    // put beside it. An assertion that fails in here keeps the test body from running on half a
    // setup.
    void SetUp() override
    {
        ASSERT_TRUE(kTableEditorInProgramEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.path("work") + u"/bakery.sbp"_s;
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
        // The copy takes over the permissions of its source. Should that be read-only, the tests
        // could not save the plan, so the owner is given write access.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        // The tests work on the bakery's figures.
        ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    }

    // Opens whatever is at the plan path now. A second call in a test therefore sees what the
    // first session saved, because the setup does not run again in between.
    std::unique_ptr<TableEditorInProgramProgram> start() { return startShown(machine, plan); }
    /** The program on `table`, the row help's pages gathered in `pages`, once the help of the cell clicked is in. */
    std::unique_ptr<TableEditorInProgramProgram> onTheCell(QStringList& pages, const QString& table, int row, int col)
    {
        auto program = start();
        program->click(table);
        // The connection is made before the click, or the first page could be missed. The list is
        // captured by reference, so a caller has to declare it ahead of the returned program.
        QObject::connect(program->tableHost(),
                         &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                         [&pages](const QString& html) { pages << html; });
        program->clickCell(row, col);
        // Only recorded, since this function returns a value. Callers test that the list is not
        // empty before they read its last page.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
        return program;
    }
    /** The program on the sales forecast, once the first line's help is in. */
    std::unique_ptr<TableEditorInProgramProgram> onTheFirstUnits(QStringList& pages)
    {
        return onTheCell(pages, kSales, 5, 3);
    }
    /** The program, its window active, on the sales forecast's cell (5, `col`). */
    std::unique_ptr<TableEditorInProgramProgram> withTheMenuBarOnTheSales(int col)
    {
        // The application reports a focus widget only while one of its windows is active, so the
        // window is activated and waited for before anything is asked about the keys.
        auto program = start();
        program->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(program->window()));
        program->click(kSales);
        program->clickCell(5, col);
        return program;
    }
    /** Whether the table editor's grid has the keys; where they are, for a failure. */
    static testing::AssertionResult keysIn(const QWidget* grid)
    {
        // A descendant counts as the grid itself, because the focus may sit in a child of the
        // grid. The no-focus case is reported in words instead of following a null pointer.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == grid || grid->isAncestorOf(focus)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "keys went to " << (focus ? focus->metaObject()->className() : "no widget");
    }

    // Belongs to the fixture, so it outlives the programs that a test body starts on it.
    shelltest::ShellMachine machine;
    QString plan;
};

// The answers are put into the plan's settings directly and the wizard is then run to its end, so
// what is tested is the way from the settings through Finish into the workbook.
TEST_F(TableHostInTheProgram, PlanSetupsAnswersReachTheSalesForecast)
{
    const auto program = start();
    auto settings = program->app->Document()->Plandata()->Data()->PlanSettings();
    settings->Add(u"SalesBreakdown1"_s, u"Bread and rolls"_s);
    settings->Add(u"StartingMonth"_s, 9);
    // The setup wizard on the program's plan, taken through every page to Finish.
    Wxn8_SettingRZK::SetupHooks::setModalRunner([](QDialog& dialog) {
        // The method is called by name over a direct connection, so the wizard is through all its
        // pages before this runner returns to the code that wanted to show the dialog.
        QMetaObject::invokeMethod(&dialog, "applyAnswer", Qt::DirectConnection, Q_ARG(QString, u"finish"_s));
    });
    // The wizard is made from its registered class name and called through the dispatch layer,
    // with the document passed as a plain object in the argument list.
    const auto wizard = com::ClassRegistry::create(u"Wxn8_SettingRZK.Wizard"_s);
    QVariantList args{QVariant::fromValue<QObject*>(program->app->Document().get())};
    com::Dispatch::call(wizard.get(), u"Init"_s, args);
    // The runner is static and would otherwise answer the next wizard opened in this process as
    // well.
    Wxn8_SettingRZK::SetupHooks::setModalRunner({});
    // Everything below reads what Finish writes, so a wizard that stopped on the way is reported
    // here and not as wrong labels.
    ASSERT_TRUE(settings->Item(u"PSComplete"_s)) << "the wizard ran to its end";
    program->click(kSales);
    platform::sheet::Book& book = program->book();
    const int sheet = book.sheetIndex(u"Sales Forecast"_s);
    EXPECT_EQ(book.value(sheet, 5, 1).toText(), u"Bread and rolls"_s);
    // With two products row 12 is the first one's line in the sales block (units on 5 and 6,
    // prices on 9 and 10), so its name has to follow the units row.
    EXPECT_EQ(book.value(sheet, 12, 1).toText(), u"Bread and rolls"_s);
    // The heading is a date shown as a month, and only its first three letters matter. Starting
    // month 9 has to read as Sep.
    EXPECT_EQ(book.formattedText(sheet, 3, 3).left(3), u"Sep"_s) << book.formattedText(sheet, 3, 3).toStdString();
}

// The new name is looked for in the title cell of each listed sheet, and then the whole book is
// searched for the old one, which also covers sheets that are not on the list.
TEST_F(TableHostInTheProgram, EveryTableTitleNamesTheCompanyGivenInPlanSetupAndNoOther)
{
    const auto program = start();
    answerPlanSetup(*program, [](const QString& id, QWidget* page) {
        if (id == u"stepSetLocation1")
            qobject_cast<Wxn8_SettingRZK::LocationPage*>(page)->box(1)->setText(u"Quayside Joinery"_s);
    });
    const platform::sheet::Book& book = program->book();
    for (const QString& sheet : {u"Start-up"_s,
                                 u"Sales Forecast"_s,
                                 u"Sales Actual"_s,
                                 u"Sales Variance"_s,
                                 u"Personnel"_s,
                                 u"Bookkeeping Expenses"_s,
                                 u"Profit and Loss"_s,
                                 u"Cash Flow"_s,
                                 u"Balance Sheet"_s,
                                 u"Break-even"_s,
                                 u"Milestones"_s,
                                 u"Past Performance"_s})
        EXPECT_EQ(book.value(book.sheetIndex(sheet), 2, 1).toText(), u"Quayside Joinery"_s) << sheet.toStdString();
    // Sheets, rows and columns all count from 1, so the upper bounds are included. The fatal
    // assertion stops at the first leftover instead of reporting every cell of a title that was
    // missed.
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book.lastUsedColumn(sheet); ++col)
                ASSERT_FALSE(book.value(sheet, row, col).toText().contains(u"Harbour Street"_s))
                    << book.sheetName(sheet).toStdString() << " " << row << "," << col;
        }
    }
}

// Three groups go in through Plan Setup, figures are typed for the third, and they are followed
// through sales, costs, profit and loss and the variance. The same layout check runs once more on
// the plan after it is saved and reopened.
TEST_F(TableHostInTheProgram, ThreeSalesGroupsAskedInPlanSetupAreThreeProductsOfTheSalesForecast)
{
    const QString sales = u"Sales Forecast"_s;
    // The ampersand in the third name has to come through saving and reopening as plain text,
    // because this list is compared again with the reopened plan.
    const QStringList groups{u"Bread"_s, u"Catering"_s, u"Coffee & drinks"_s};
    // The groups stand in the order they were entered; the second keeps its figures and what refers to them:
    // units 5-7, prices 10-12, sales 14-16, unit costs 19-21, cost of sales 23-25.
    // The actual and variance tables hold the same products, row for row.
    const auto checkGroups = [&](TableEditorInProgramProgram& program) {
        const platform::sheet::Book& book = program.book();
        for (const QString& table : {sales, u"Sales Actual"_s, u"Sales Variance"_s}) {
            const int sheet = book.sheetIndex(table);
            // These are the first rows of the five blocks, and each block lists the products in
            // the same order, so product i is on row block + i.
            for (int block : {5, 10, 14, 19, 23}) {
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(book.value(sheet, block + i, 1).toText(), groups.at(i))
                        << table.toStdString() << " " << block + i;
            }
            EXPECT_EQ(book.value(sheet, 8, 1).toText(), u"Total unit sales"_s);
            EXPECT_EQ(book.value(sheet, 17, 1).toText(), u"Total sales"_s);
            EXPECT_EQ(book.value(sheet, 26, 1).toText(), u"Total direct cost of sales"_s);
        }
        EXPECT_EQ(program.cell(sales, 6, 3), 20) << "the second group keeps its units";
        for (int row : {10, 11, 12, 19, 20, 21})
            EXPECT_EQ(program.cell(u"Sales Actual"_s, row, 3), program.cell(sales, row, 3))
                << "the actual price and unit cost are the forecast's, row " << row;
        // The variance is actual less forecast, and the forecast for this row is the 20 checked
        // above.
        EXPECT_EQ(program.cell(u"Sales Variance"_s, 6, 3), program.cell(u"Sales Actual"_s, 6, 3) - 20);
        EXPECT_EQ(book.value(book.sheetIndex(u"Sales Variance"_s), 6, 1).toText(), groups.at(1));
        // February is read on purpose. January's price is typed later, and this check has to hold
        // again after the plan is reopened.
        EXPECT_EQ(program.cell(sales, 12, 4), 0) << "the third group starts at zero";
    };
    {
        const auto program = start();
        answerPlanSetup(*program, [&](const QString& id, QWidget* page) {
            if (id == u"stepSetSalesBreakdown") {
                auto* control = qobject_cast<Wxn8_SettingRZK::BreakdownPage*>(page)->control();
                control->option1()->click();
                // The list counts from 0, so index 2 asks for three groups.
                control->pullDown()->setCurrentIndex(2);
            } else if (id.startsWith(u"stepSetSalesB"_s) && id.size() == 14) {
                // The last character of the page's id is the group's number: stepSetSalesB3 gives
                // groups.value(2). The length of 14 keeps out longer ids with the same beginning.
                qobject_cast<Wxn8_SettingRZK::TextPage*>(page)->body()->textBox()->setText(
                    groups.value(id.right(1).toInt() - 1));
            }
        });
        checkGroups(*program);
        program->click(kSales);
        // Row 7 holds the third group's units, row 12 its price and row 21 its unit cost, all for
        // January. Nothing is typed into the calculated blocks between them.
        for (const auto& [row, text] : {std::pair{7, u"300"_s}, std::pair{12, u"3"_s}, std::pair{21, u"1"_s}}) {
            program->clickCell(row, 3);
            QTest::keyClicks(program->editor()->Workbook(), text);
            QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
        }
        // 900 loaves, 300 of the new group and 20 catering orders come to 1,220.
        EXPECT_EQ(program->cell(sales, 8, 3), 900 + 300 + 20) << "total unit sales";
        EXPECT_EQ(program->cell(sales, 16, 3), 300 * 3.0) << "the third group's sales";
        // 4,500 + 900 + 4,400 = 9,800. A total that still added only the old rows would miss the
        // 900.
        EXPECT_EQ(program->cell(sales, 17, 3), 900 * 5.0 + 300 * 3.0 + 20 * 220.0) << "total sales";
        // 1,440 + 300 + 1,440 = 3,180, by the same three products.
        EXPECT_EQ(program->cell(sales, 26, 3), 900 * 1.6 + 300 * 1.0 + 20 * 72.0) << "total direct cost of sales";
        EXPECT_EQ(program->cell(u"Profit and Loss"_s, 4, 3), program->cell(sales, 17, 3));
        // The year's price and unit cost are the third group's own sales and costs over its own units.
        EXPECT_EQ(program->cell(sales, 12, 15), 3) << "the third group's price for the year";
        EXPECT_EQ(program->cell(sales, 21, 15), 1) << "its unit cost for the year";
        // The yearly price is not typed but an average weighted by units, so it is checked as
        // sales over units for a group whose months differ.
        EXPECT_NEAR(program->cell(sales, 10, 15), program->cell(sales, 14, 15) / program->cell(sales, 5, 15), 1e-9)
            << "the first group's price";
        // Actual units entered exactly as planned: no variance, the third group's included.
        for (int row = 1; row <= 3; ++row)
            ASSERT_TRUE(program->app->Document()->Workbook()->SetRangeValues(
                program->cell(sales, 4 + row, 3), u"db_sales_actual_units"_s, row, 3));
        // The actual units were written through the workbook wrapper, range row r standing on
        // sheet row 4 + r, and not typed into the grid. The book is therefore recalculated before
        // its results are read.
        program->book().recalc();
        EXPECT_EQ(program->cell(u"Sales Actual"_s, 17, 3), program->cell(sales, 17, 3)) << "actual total sales";
        // Units in total, the sales of the second and third product, total sales and total costs.
        // All of them are differences of equal figures and must be exactly 0.
        for (int row : {8, 15, 16, 17, 26})
            EXPECT_EQ(program->cell(u"Sales Variance"_s, row, 3), 0) << row;
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
        program->app->ClosePlan();
    }
    // Opened again: still three products, the third with its figures.
    const auto again = start();
    checkGroups(*again);
    // January's 900 for the third group comes out of the reopened model, so units and price were
    // both kept.
    EXPECT_EQ(again->cell(sales, 16, 3), 300 * 3.0);
    EXPECT_EQ(again->cell(sales, 12, 15), 3);
    EXPECT_EQ(again->cell(u"Sales Actual"_s, 7, 3), 300) << "the third group's actual units";
    EXPECT_EQ(again->cell(u"Sales Variance"_s, 17, 3), 0);
}

/** The rows of a sales table labelled `label`, top to bottom. */
QList<int> rowsLabelled(TableEditorInProgramProgram& program, const QString& table, const QString& label)
{
    // Collects every match where rowLabelled stops at the first. The size tells in how many blocks
    // a product stands, and the first entry is its units row, because the units block is on top.
    const platform::sheet::Book& book = program.book();
    const int sheet = book.sheetIndex(table);
    QList<int> rows;
    for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
        if (book.value(sheet, row, 1).toText() == label)
            rows << row;
    }
    return rows;
}

/** Plan Setup answered with `count` sales groups: bread, catering and coffee. */
void answerSalesGroups(TableEditorInProgramProgram& program, int count)
{
    // The names are fixed, and the count only decides how many groups are asked for. A page for a
    // group that was not asked for would still get its name if the wizard showed it.
    const QStringList groups{u"Bread"_s, u"Catering"_s, u"Coffee"_s};
    answerPlanSetup(program, [&](const QString& id, QWidget* page) {
        if (id == u"stepSetSalesBreakdown") {
            auto* control = qobject_cast<Wxn8_SettingRZK::BreakdownPage*>(page)->control();
            control->option1()->click();
            // Converts the count into the list's index, which starts at 0: three groups are index
            // 2.
            control->pullDown()->setCurrentIndex(count - 1);
        } else if (id.startsWith(u"stepSetSalesB"_s) && id.size() == 14) {
            qobject_cast<Wxn8_SettingRZK::TextPage*>(page)->body()->textBox()->setText(
                groups.value(id.right(1).toInt() - 1));
        }
    });
}

// These tables hold the same products in the same rows, so a product that came in or went out is
// looked for in each of them.
const QStringList kSalesTables{u"Sales Forecast"_s, u"Sales Actual"_s, u"Sales Variance"_s};

// Plan Setup's third sales group comes in beside a product the user inserted, as a product of its own in every block
// of the three sales tables, and counts in the totals.
TEST_F(TableHostInTheProgram, AThirdSalesGroupComesInBesideAProductTheUserInserted)
{
    const QString sales = u"Sales Forecast"_s;
    const auto program = start();
    program->click(kSales);
    // This is the answer to the question for the new row's name. It has to be set before the
    // command, which asks while it runs.
    program->typedLabel = u"Wholesale orders"_s;
    program->clickCell(6, 3); // the second sales group
    program->command(u"Insert_Rows"_s);
    // One row each for units, price, sales, unit cost and cost of sales.
    ASSERT_EQ(rowsLabelled(*program, sales, u"Wholesale orders"_s).size(), 5);
    // With three products total sales stand on row 17. The inserted product has no figures yet, so
    // this is still the sales of the sample's two.
    const double twoProducts = program->cell(sales, 17, 3);
    answerSalesGroups(*program, 3);
    for (const QString& table : kSalesTables) {
        EXPECT_EQ(rowsLabelled(*program, table, u"Coffee"_s).size(), 5) << table.toStdString();
        EXPECT_EQ(rowsLabelled(*program, table, u"Wholesale orders"_s).size(), 5) << table.toStdString();
    }
    const QList<int> coffee = rowsLabelled(*program, sales, u"Coffee"_s);
    // The first and second entry are used below as units and price row, which is right only with
    // the full set of five.
    ASSERT_EQ(coffee.size(), 5);
    // The products before it are on rows 5, 6 and 7, the inserted one among them.
    EXPECT_EQ(coffee.first(), 8) << "after the products there were";
    program->click(kSales);
    for (const auto& [row, text] : {std::pair{coffee.at(0), u"300"_s}, std::pair{coffee.at(1), u"3"_s}}) {
        program->clickCell(row, 3);
        QTest::keyClicks(program->editor()->Workbook(), text);
        QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
    }
    // The fourth product pushed the total further down, so it is found by its label and not by a
    // fixed row.
    const int totalSales = rowsLabelled(*program, sales, u"Total sales"_s).value(0);
    // 300 units at 3 add 900 to January. The inserted product still adds nothing.
    EXPECT_EQ(program->cell(sales, totalSales, 3), twoProducts + 300 * 3.0);
    EXPECT_EQ(program->cell(u"Profit and Loss"_s, 4, 3), twoProducts + 300 * 3.0);
}

// The parameter says whether the user inserts a product of their own before the third group comes
// in. Both runs share all other steps, so only the expected counts differ.
class GoingBackToTwoSalesGroups : public TableHostInTheProgram, public testing::WithParamInterface<bool>
{
};

// Going back from three sales groups to two takes the third group's product out of every block of the three sales
// tables and its figures out of the totals; a product the user inserted stays, in the plan saved and opened again.
TEST_P(GoingBackToTwoSalesGroups, TakesTheThirdGroupOutAndLeavesAnInsertedProduct)
{
    const QString sales = u"Sales Forecast"_s;
    const bool inserted = GetParam();
    {
        const auto program = start();
        // Taken from the profit and loss, whose sales row stays in place while the rows of the
        // sales tables move.
        const double twoProducts = program->cell(u"Profit and Loss"_s, 4, 3);
        if (inserted) {
            program->click(kSales);
            program->typedLabel = u"Wholesale orders"_s;
            program->clickCell(6, 3);
            program->command(u"Insert_Rows"_s);
        }
        answerSalesGroups(*program, 3);
        const QList<int> coffee = rowsLabelled(*program, sales, u"Coffee"_s);
        ASSERT_EQ(coffee.size(), 5);
        // The units range starts on sheet row 5, so the sheet row less 4 is the row in the range:
        // 3 for a third group on row 7, 4 when it stands on row 8 below an inserted product. The
        // price range lists the products in the same order and takes the same number.
        ASSERT_TRUE(
            program->app->Document()->Workbook()->SetRangeValues(300, u"db_sales_units"_s, coffee.first() - 4, 3));
        ASSERT_TRUE(
            program->app->Document()->Workbook()->SetRangeValues(3, u"db_sales_prices"_s, coffee.first() - 4, 3));
        // The two figures did not come in through the editor, so the totals are recalculated
        // before they are compared.
        program->book().recalc();
        // Makes sure that the group really counts, 300 at 3, before it is taken out. Otherwise
        // unchanged sales at the end would prove nothing.
        ASSERT_EQ(program->cell(u"Profit and Loss"_s, 4, 3), twoProducts + 900) << "the third group sells";
        answerSalesGroups(*program, 2);
        for (const QString& table : kSalesTables) {
            EXPECT_EQ(rowsLabelled(*program, table, u"Coffee"_s), QList<int>()) << table.toStdString();
            EXPECT_EQ(rowsLabelled(*program, table, u"Wholesale orders"_s).size(), inserted ? 5 : 0)
                << table.toStdString();
        }
        EXPECT_EQ(program->cell(u"Profit and Loss"_s, 4, 3), twoProducts) << "the sales without the third group";
        // The difference between the sides of the balance sheet at the first year's end, after
        // rows were removed from the tables it depends on.
        EXPECT_EQ(program->cell(u"Balance Sheet"_s, 19, 3), 0);
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
        program->app->ClosePlan();
    }
    const auto again = start();
    EXPECT_EQ(rowsLabelled(*again, sales, u"Coffee"_s), QList<int>());
    EXPECT_EQ(rowsLabelled(*again, sales, u"Wholesale orders"_s).size(), inserted ? 5 : 0);
    // The total comes straight after the units: on row 7 below two products, on row 8 when the
    // inserted one is kept. The list also shows that there is exactly one such row.
    EXPECT_EQ(rowsLabelled(*again, sales, u"Total unit sales"_s), QList<int>{inserted ? 8 : 7});
}

// The names take the place of true and false in the test's own name.
INSTANTIATE_TEST_SUITE_P(InTheProgram, GoingBackToTwoSalesGroups, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "BesideAnInsertedProduct" : "Alone");
});

/** The text that the plan file at `path` holds for topic `id`. */
QString storedText(const QString& path, const QString& id)
{
    // Reads the file on disk, so it sees only what a save has written. A file that does not load
    // and a topic that is not found both give an empty string, and the caller's comparison then
    // fails without a crash.
    platform::xml::XmlDocument saved;
    if (!saved.load(path))
        return QString();
    for (const auto& topic : saved.documentElement().selectNodes(u"//topics/topicitem"_s)) {
        if (topic.attribute(u"id"_s) == id)
            return topic.selectSingleNode(u"./text"_s).text();
    }
    return QString();
}

/** The navigator's plan outline, as the user sees it. */
const WXN8_Outline::Outline& navigatorOutline(TableEditorInProgramProgram& program)
{
    // Mode 1 brings up the plan outline, and the pending events are handled before it is read. The
    // reference points into the navigator's own tree, so callers fetch it again after a change and
    // do not keep it.
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program.window()->Navigator());
    pane->setNavigationMode(1);
    QApplication::processEvents();
    return *pane->planOutline()->superOutline()->outline();
}

// One session goes from a start-up to a trading business and back again. Each state is checked in
// the plan's outline and in the navigator's tree, and text written along the way has to survive
// being hidden.
TEST_F(TableHostInTheProgram, ABusinessAlreadyTradingHasItsHistoryWithPastPerformanceInPlaceOfTheStartUp)
{
    const QString company = u"10000000000000000000000000000200"_s;
    const QString startupSummary = u"10000000000000000000000000000220"_s;
    const QString startupTable = u"20000000000000000000000000000100"_s;
    const QString history = u"10000000000000000000000000000240"_s;
    const QString pastPerformance = u"20000000000000000000000000000800"_s;
    const auto program = start();
    // Asks for the collection at each use, so that nodes from before an answer are never looked at
    // after it.
    const auto nodes = [&] { return program->app->Document()->Plandata()->Outline()->Nodes(); };
    const auto answerStartup = [&](qint16 option) {
        answerPlanSetup(*program, [option](const QString& id, QWidget* page) {
            if (id == u"stepSetStartup1")
                qobject_cast<Wxn8_SettingRZK::OptionPage*>(page)->body()->setPOptionIndex(option);
        });
    };
    const auto write = [&](const QString& id, const QString& text) {
        const auto data = program->app->Document()->Plandata()->Data();
        const auto topic = data->Topics()->Item(id);
        ASSERT_NE(topic, nullptr) << id.toStdString();
        topic->setText(text);
        std::shared_ptr<QObject> saved = topic;
        data->Save(saved);
    };
    // Goes to the plan data and not to the outline, so it still finds the text of a section that
    // the last answer has hidden.
    const auto stored = [&](const QString& id) {
        return program->app->Document()->Plandata()->Data()->Topics()->Item(id)->Text();
    };
    // A start-up, then the same business already trading, then a start-up again.
    const struct
    {
        qint16 option;
        // The section comes first and its table second. The checks below take them by position.
        QStringList shown;
        QStringList hidden;
    } kAnswers[] = {{0, {startupSummary, startupTable}, {history, pastPerformance}},
                    {2, {history, pastPerformance}, {startupSummary, startupTable}},
                    {1, {startupSummary, startupTable}, {history, pastPerformance}}};
    for (const auto& answer : kAnswers) {
        SCOPED_TRACE(answer.option);
        // Option 0 stands for the new plan as it comes, before the question has been answered, so
        // Plan Setup is not run for it.
        if (answer.option)
            answerStartup(answer.option);
        for (const QString& id : answer.hidden)
            EXPECT_EQ(nodes()->Item(id), nullptr) << id.toStdString();
        // Fatal because the nodes found here are used straight away below.
        for (const QString& id : answer.shown)
            ASSERT_NE(nodes()->Item(id), nullptr) << id.toStdString();
        // The section stands second in the Company chapter with its table under it, and no table waits unplaced.
        const QString& section = answer.shown.at(0);
        EXPECT_EQ(nodes()->Item(section)->OutlineNumber(), u"2.2"_s);
        const WXN8_Outline::Outline& tree = navigatorOutline(*program);
        ASSERT_NE(tree.nodeItem(section), nullptr);
        ASSERT_NE(tree.nodeItem(answer.shown.at(1)), nullptr);
        EXPECT_EQ(tree.nodeItem(section)->parent(), tree.nodeItem(company));
        EXPECT_EQ(tree.nodeItem(answer.shown.at(1))->parent(), tree.nodeItem(section));
        const QTreeWidgetItem* unplaced = tree.nodeItem(u"tables"_s);
        ASSERT_NE(unplaced, nullptr);
        // The message is evaluated only on failure, that is, when there is a child to name, so the
        // first child is not read from an empty node.
        EXPECT_EQ(unplaced->childCount(), 0) << unplaced->child(0)->text(0).toStdString();
        if (answer.option == 0)
            write(startupSummary, u"<P>We open in March.</P>"_s);
        if (answer.option == 2) {
            // Written while the section is shown. The next answer hides it, which gives the final
            // check something that could have been lost.
            write(history, u"<P>Trading since 2019.</P>"_s);
            testsupport::saveScreenshot(*program->window(), u"outline-already-trading"_s);
        }
    }
    // What the user wrote in either section is kept, in the plan and in its saved file.
    ASSERT_TRUE(program->app->SavePlan(QString(), true));
    for (const auto& [id, text] :
         {std::pair{startupSummary, u"We open in March."_s}, std::pair{history, u"Trading since 2019."_s}}) {
        EXPECT_TRUE(stored(id).contains(text)) << stored(id).toStdString();
        EXPECT_TRUE(storedText(plan, id).contains(text)) << id.toStdString();
    }
    // The past performance table has instructions of its own, not the generic ones of a table.
    const platform::xml::XmlNode instruction = WXN8_App::PageView::templateItem(
        program->app.get(), u"instructions"_s, u"instruction.20000000000000000000000000000800"_s);
    ASSERT_FALSE(instruction.isNull());
    EXPECT_TRUE(instruction.text().contains(u"three years before the plan starts"_s));
}

// The bookkeeping's table and rows show while Plan Setup is told of an accounting program, before and after reopening.
TEST_F(TableHostInTheProgram, TheBookkeepingTableAndRowsFollowTheAccountingAnswer)
{
    const QString bookkeeping = u"20000000000000000000000000000600"_s;
    // Not const, since reopening puts another program in its place. The lambdas below use it by
    // reference and so work on the current one.
    auto program = start();
    const auto answerBooks = [&](qint16 option) {
        answerPlanSetup(*program, [option](const QString& id, QWidget* page) {
            if (id == u"stepSetQuickbooks1")
                qobject_cast<Wxn8_SettingRZK::OptionPage*>(page)->body()->setPOptionIndex(option);
        });
    };
    const auto reopen = [&] {
        EXPECT_TRUE(program->app->SavePlan(QString(), true));
        program->app->ClosePlan();
        // The old program has to go first. A plain assignment would start the new one, on the same
        // files, while the old one was still alive.
        program.reset();
        program = start();
    };
    const auto expectShown = [&](bool shown, const char* when) {
        SCOPED_TRACE(when);
        auto document = program->app->Document();
        // The answer is looked for in each place that keeps or shows it: the plan's setting, the
        // workbook's range, the outline, the navigator, the editor's list of tables and the rows
        // of two tables.
        EXPECT_EQ(com::CBool(document->Plandata()->Data()->PlanSettings()->Item(u"QuickBooks"_s)->Value()), shown);
        EXPECT_EQ(com::CBool(document->Workbook()->GetRangeValues(u"PS_QuickBooks"_s, 1, 1)), shown);
        EXPECT_EQ(document->Plandata()->Outline()->Nodes()->Item(bookkeeping) != nullptr, shown) << "outline";
        EXPECT_EQ(navigatorOutline(*program).nodeItem(bookkeeping) != nullptr, shown) << "navigator";
        // Shows the profit and loss before its toolbar and rows are read, so that both belong to
        // the table on the screen.
        program->click(u"20000000000000000000000000001000"_s);
        QStringList tables;
        for (const auto& entry : program->editor()->Toolbars()->item(u"Title"_s).subItems().items())
            tables << entry->key();
        EXPECT_TRUE(tables.contains(kSales));
        EXPECT_EQ(tables.contains(bookkeeping), shown) << "the table editor's list of tables";
        const auto& book = program->book();
        // Row state is the reverse of the answer: hidden is expected when nothing is to be shown.
        EXPECT_EQ(book.isRowHidden(book.sheetIndex(u"Profit and Loss"_s), 15), !shown)
            << "the profit and loss's row of the bookkeeping's expenses";
        program->click(kSales);
        EXPECT_EQ(book.isRowHidden(book.sheetIndex(u"Sales Forecast"_s), 26), !shown)
            << "the sales forecast's row of the bookkeeping's sales";
    };
    expectShown(false, "a new plan");
    answerBooks(1);
    expectShown(true, "an accounting program");
    // The no follows a yes, so table and rows have to go away again here, which is more than never
    // having come in.
    answerBooks(2);
    expectShown(false, "no accounting program yet");
    reopen();
    expectShown(false, "no accounting program, reopened");
    answerBooks(1);
    // Saved and reopened with the yes in force, as the earlier reopening was with the no, so both
    // answers are checked for being kept.
    reopen();
    expectShown(true, "an accounting program, reopened");
}

// The wizard is stepped through by hand here, because the pages passed have to be recorded and
// some are answered by typing. The answers are then traced into settings, named ranges, statements
// and outline, and a second session looks whether the wizard shows them again.
TEST_F(TableHostInTheProgram, PlanSetupsFurtherQuestionsReachTheOutlineAndTheWorkbook)
{
    using Wxn8_SettingRZK::ColumnPage;
    using Wxn8_SettingRZK::OptionPage;
    using Wxn8_SettingRZK::TextPage;
    // The figure to type for each page, by the page's id: days, per cent, days, an amount and
    // months of stock.
    const QHash<QString, QString> figures = {{u"stepSetPaymentDelay"_s, u"14"_s},
                                             {u"stepSetReceivPercent"_s, u"25"_s},
                                             {u"stepSetReceivCollect"_s, u"36"_s},
                                             {u"stepSetInvenPurchase"_s, u"2500"_s},
                                             {u"stepSetInvenOnhand"_s, u"0.25"_s}};
    QStringList visited;
    {
        const auto program = start();
        // The state to compare with: cash received equals sales in the first month, so nothing is
        // on credit yet.
        EXPECT_EQ(program->cell(u"Cash Flow"_s, 5, 3), program->cell(u"Profit and Loss"_s, 4, 3))
            << "before the answers, every sale is a cash sale";
        runPlanSetup(*program, [&](Wxn8_SettingRZK::frmWizard& form) {
            auto* body = form.body();
            // The bound keeps a page that will not go on from looping forever. The wizard is then
            // unfinished, and the check after the loop says so.
            for (int guard = 0; guard < 80 && !form.IsFinished; ++guard) {
                const QString id = body->wizard()->CurrentStep()->ID();
                visited << id;
                QWidget* page = body->page(id);
                // On these pages option 1 is the yes that opens further questions; the page on
                // personnel takes option 2 for a plan by people.
                if (id == u"stepSetAccrual1" || id == u"stepSetReceivables1" || id == u"stepSetInventory1" ||
                    id == u"stepSetFunctional1" || id == u"stepSetOtherIncome1")
                    qobject_cast<OptionPage*>(page)->body()->setPOptionIndex(1);
                else if (id == u"stepSetbyPeople1")
                    qobject_cast<OptionPage*>(page)->body()->setPOptionIndex(2);
                if (auto* column = qobject_cast<ColumnPage*>(page)) {
                    QLineEdit* box = column->body()->dataBox(1);
                    box->setFocus();
                    box->selectAll();
                    // A column page without an entry yields an empty string, so no key is sent and
                    // the box keeps its content. Where there is an entry, the selection made
                    // before it is replaced.
                    QTest::keyClicks(box, figures.value(id));
                } else if (id == u"stepSetFuncLabel3") {
                    qobject_cast<TextPage*>(page)->body()->textBox()->setText(u"Administration"_s);
                }
                if (id.contains(u"Accrual"_s) || id.contains(u"Receiv"_s) || id.contains(u"Inven"_s) ||
                    id.contains(u"Func"_s) || id.contains(u"byPeople"_s) || id.contains(u"OtherIncome"_s) ||
                    id == u"stepSetPaymentDelay"_s || id == u"stepSummaryIntro"_s) {
                    testsupport::saveScreenshot(form, u"setup-in-program/"_s + id);
                }
                // The step changes only now, after the page was answered, recorded and
                // photographed. The next round asks the wizard anew which page it is on.
                body->wizard()->Nav_Next();
            }
            EXPECT_TRUE(form.IsFinished);
            form.close();
        });
        // The list holds the first questions and the pages that depend on them, so it shows that
        // each yes led on to its details.
        for (const char* id : {"stepSetAccrual1",
                               "stepSetPaymentDelay",
                               "stepSetReceivables1",
                               "stepSetReceivPercent",
                               "stepSetReceivCollect",
                               "stepSetInventory1",
                               "stepSetInvenPurchase",
                               "stepSetInvenOnhand",
                               "stepSetFunctional1",
                               "stepSetFuncLabel1",
                               "stepSetFuncLabel4",
                               "stepSetbyPeople1",
                               "stepSetOtherIncome1"})
            EXPECT_TRUE(visited.contains(QString::fromLatin1(id))) << id << " in " << visited.join(u' ').toStdString();

        auto document = program->app->Document();
        auto settings = document->Plandata()->Data()->PlanSettings();
        for (const char* yes :
             {"Accrual", "Receivables", "Inventory", "ExpenseCategories", "PersonnelbyPeople", "NetOtherIncome"})
            EXPECT_TRUE(settings->Item(QString::fromLatin1(yes))->Value().toBool()) << yes;
        EXPECT_EQ(settings->Item(u"ExpenseCategory3"_s)->Value().toString(), u"Administration"_s);
        // The figures stand in the workbook and the plan's working capital follows them.
        auto* workbook = document->Workbook();
        // Reads row 1 of a named range, the first column unless told otherwise, and converts it to
        // a number.
        const auto number = [&](const QString& range, int col = 1) {
            return com::CDbl(workbook->GetRangeValues(range, 1, col));
        };
        EXPECT_EQ(number(u"CP_PaymentDays_Variable1"_s), 14);
        // The share on credit is kept in per cent as it was typed, 25, while the stock below is
        // kept in months, 0.25.
        EXPECT_EQ(number(u"CP_CreditShare_Variable1"_s), 25);
        EXPECT_EQ(number(u"CP_CollectionDays_Variable1"_s), 36);
        EXPECT_EQ(number(u"CP_InventoryTurns_Variable1"_s), 0.25);
        EXPECT_EQ(program->cell(u"Start-up"_s, 13, 2), 2500) << "the opening inventory of the start-up table";
        EXPECT_EQ(workbook->GetRangeValues(u"PS_ExpenseCategory3"_s, 1, 1).toString(), u"Administration"_s)
            << "the plan's values reach the workbook";
        EXPECT_TRUE(com::CBool(workbook->GetRangeValues(u"PS_ExpenseCategories"_s, 1, 1)));
        const double firstMonthSales = program->cell(u"Profit and Loss"_s, 4, 3);
        ASSERT_GT(firstMonthSales, 0);
        // A quarter of the first month's sales, because at 36 days nothing of it has come in when
        // the month ends.
        EXPECT_NEAR(number(u"CP_AccountsReceivable_Source"_s), firstMonthSales * 0.25, 0.01)
            << "the pilot reads the cash flow's receivables: the first month's sales on credit, not yet paid";
        // The cash flow and balance sheet follow the answers: a quarter of the sales on credit, paid 36 days later
        // (1.2 months: 80 % a month later, 20 % two months later), suppliers paid in 14 days, a quarter month's stock.
        const auto sales = [&](int m) { return program->cell(u"Profit and Loss"_s, 4, m + 2); };
        // Month m stands in column m + 2, here and in the sales above: month 1 is column 3 and
        // month 12 is column 14.
        const auto costs = [&](int m) { return program->cell(u"Profit and Loss"_s, 5, m + 2); };
        const QString cashFlow = u"Cash Flow"_s;
        // Three quarters of the sales are paid at once, the rest goes on credit.
        EXPECT_NEAR(program->cell(cashFlow, 5, 3), 0.75 * firstMonthSales, 0.01) << "cash sales";
        EXPECT_EQ(program->cell(cashFlow, 6, 3), 0) << "nothing is collected in the first month";
        // 36 days are 1.2 months, so 80 % of a month's credit sales arrive one month later. In the
        // second month that is a fifth of the first month's sales.
        EXPECT_NEAR(program->cell(cashFlow, 6, 4), 0.25 * 0.8 * firstMonthSales, 0.01);
        // The third month takes 80 % of the second month's credit sales and the 20 % that remained
        // of the first's.
        EXPECT_NEAR(program->cell(cashFlow, 6, 5), 0.25 * (0.8 * sales(2) + 0.2 * sales(1)), 0.01);
        const QString balance = u"Balance Sheet"_s;
        // At the year's end all of December's credit sales are still out and the last fifth of
        // November's.
        EXPECT_NEAR(program->cell(balance, 6, 3), 0.25 * (sales(12) + 0.2 * sales(11)), 0.01) << "receivables";
        // Stock is a quarter of a month's cost, taken from the last month.
        EXPECT_NEAR(program->cell(balance, 7, 3), 0.25 * costs(12), 0.01) << "stock";
        // Purchases are the month's cost plus what the stock grew by, a quarter of the rise in
        // cost from November to December. Paid after 14 days, 14 thirtieths of them are still
        // owed.
        EXPECT_NEAR(program->cell(balance, 12, 3), 14.0 / 30 * (costs(12) + 0.25 * (costs(12) - costs(11))), 0.01)
            << "payables";
        EXPECT_NEAR(program->cell(balance, 19, 3), 0, 0.01);
        // Other income typed into the profit and loss counts in the net profit and the cash.
        const QString profit = u"Profit and Loss"_s;
        program->click(u"20000000000000000000000000001000"_s);
        // Profit, taxes and cash are all noted before the entry, because the new income changes
        // the three of them together.
        const double netProfitBefore = program->cell(profit, 27, 3);
        const double taxesBefore = program->cell(profit, 26, 3);
        const double cashBefore = program->cell(cashFlow, 26, 3);
        program->clickCell(24, 3);
        QTest::keyClicks(program->editor()->Workbook(), u"1000"_s);
        QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
        EXPECT_EQ(program->cell(profit, 24, 3), 1000) << "other income";
        // Less the taxes it brings, plus the month's interest on it.
        const double kept = 1000 - (program->cell(profit, 26, 3) - taxesBefore);
        // The tolerance of 5 leaves room for the interest that the extra cash earns in the month,
        // which is not worked out here.
        EXPECT_NEAR(program->cell(profit, 27, 3) - netProfitBefore, kept, 5) << "net profit";
        EXPECT_NEAR(program->cell(cashFlow, 26, 3) - cashBefore, kept, 5) << "cash balance";
        EXPECT_NEAR(program->cell(balance, 19, 3), 0, 0.01);
        // The expense categories subtotal the expenses under the names given.
        const auto& book = program->book();
        EXPECT_EQ(book.value(book.sheetIndex(profit), 19, 1).toText(), u"Administration"_s);
        // The four categories have to add up to the total operating expenses on row 16, so no
        // expense is left out or counted twice.
        EXPECT_NEAR(program->cell(profit, 17, 15) + program->cell(profit, 18, 15) + program->cell(profit, 19, 15) +
                        program->cell(profit, 20, 15),
                    program->cell(profit, 16, 15),
                    0.01);
        EXPECT_FALSE(book.isRowHidden(book.sheetIndex(profit), 19));
        testsupport::saveScreenshot(*program->window(), u"setup-in-program/profit-and-loss"_s);
        // A personnel plan of people hides its headcount rows.
        program->click(u"20000000000000000000000000000500"_s);
        EXPECT_TRUE(book.isRowHidden(book.sheetIndex(u"Personnel"_s), 10));
        testsupport::saveScreenshot(*program->window(), u"setup-in-program/personnel"_s);
        for (const auto& [table, shot] : {std::pair{u"20000000000000000000000000001100"_s, u"cash-flow"_s},
                                          std::pair{u"20000000000000000000000000001200"_s, u"balance-sheet"_s}}) {
            program->click(table);
            testsupport::saveScreenshot(*program->window(), u"setup-in-program/"_s + shot);
        }
        // Each yes brought its section into the outline.
        const auto nodes = document->Plandata()->Outline()->Nodes();
        for (const char* id : {"10000000000000000000000000000340",
                               "10000000000000000000000000000760",
                               "10000000000000000000000000000770",
                               "10000000000000000000000000000780"})
            EXPECT_NE(nodes->Item(QString::fromLatin1(id)), nullptr) << id;
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
        program->app->ClosePlan();
    }

    // Opened again: Plan Setup shows the answers given.
    const auto again = start();
    EXPECT_EQ(again->cell(u"Profit and Loss"_s, 24, 3), 1000) << "the other income typed is kept with the plan";
    runPlanSetup(*again, [&](Wxn8_SettingRZK::frmWizard& form) {
        auto* body = form.body();
        for (const char* first : {"stepSetAccrual1",
                                  "stepSetReceivables1",
                                  "stepSetInventory1",
                                  "stepSetFunctional1",
                                  "stepSetOtherIncome1"}) {
            // The wizard is sent straight to the page, without passing the ones before, so the
            // page itself must show the stored answer.
            body->Navigate(QString::fromLatin1(first));
            EXPECT_EQ(qobject_cast<OptionPage*>(body->page(QString::fromLatin1(first)))->body()->pOptionIndex(), 1)
                << first;
        }
        body->Navigate(u"stepSetReceivCollect"_s);
        EXPECT_EQ(qobject_cast<ColumnPage*>(body->page(u"stepSetReceivCollect"_s))->body()->dataBox(1)->text(),
                  u"36"_s);
        body->Navigate(u"stepSetFuncLabel3"_s);
        EXPECT_EQ(qobject_cast<TextPage*>(body->page(u"stepSetFuncLabel3"_s))->body()->textBox()->text(),
                  u"Administration"_s);
        body->Navigate(u"stepSummaryIntro"_s);
        testsupport::saveScreenshot(form, u"setup-in-program/stepSummaryIntro-again"_s);
        form.applyAnswer(u"finish"_s);
    });
}

// A services business already trading, on the cash basis, a part of its sales on invoice, charging sales tax paid
// quarterly from March, without an accounting program: its history opens the plan, and every table follows the
// answers, before and after the plan is saved and opened again.
TEST_F(TableHostInTheProgram, AnAlreadyTradingBusinessOpensWithItsPastBalancesAndEachTableFollowsTheAnswers)
{
    using Wxn8_SettingRZK::ColumnPage;
    using Wxn8_SettingRZK::OptionPage;
    using Wxn8_SettingRZK::VatPage;
    const QString pastPerformance = u"20000000000000000000000000000800"_s;
    const QString cashFlow = u"Cash Flow"_s;
    const QString balance = u"Balance Sheet"_s;
    const QString pilot = u"Cash Pilot"_s;
    // Used on the session that typed the figures and again on the reopened plan. It goes from
    // table to table but types nothing, so it can run on either.
    const auto check = [&](TableEditorInProgramProgram& program) {
        // A business already trading opens with its history alone: the bakery's start-up table, which it has none
        // of, adds nothing.
        const double cash = 35000;
        EXPECT_EQ(program.cell(balance, 5, 2), cash) << "opening cash";
        EXPECT_EQ(program.cell(balance, 6, 2), 8000) << "opening receivables";
        EXPECT_EQ(program.cell(balance, 9, 2), 60000) << "long-term assets";
        EXPECT_EQ(program.cell(balance, 16, 2), 70000) << "paid-in capital";
        // 35,000 cash, 8,000 receivables and 60,000 long-term assets are 103,000. On the other
        // side stand 70,000 of capital and 33,000 of retained earnings.
        EXPECT_EQ(program.cell(balance, 19, 2), 0) << "the opening balance sheet balances";
        EXPECT_NEAR(program.cell(balance, 19, 3), 0, 0.01);
        EXPECT_EQ(program.cell(cashFlow, 26, 2), cash) << "the cash flow opens with the cash";
        EXPECT_NEAR(
            program.cell(cashFlow, 26, 3), cash + program.cell(cashFlow, 24, 3) + program.cell(cashFlow, 25, 3), 0.01)
            << "the first month runs on from the opening cash";
        // Sales tax: collected at 20 % with each payment for the plan's sales, paid over in March, June, September
        // and December. The opening receivables, half of them paid in each of the first two months (45 days), were
        // charged theirs before the plan.
        const auto ofTheOpening = [](int m) { return m <= 2 ? 4000.0 : 0.0; };
        // The tax collected and not yet handed over. A month's payment is compared with it before
        // that month's own tax is added, so a payment in June covers what came in up to May.
        double owed = 0;
        int payments = 0;
        for (int m = 1; m <= 12; ++m) {
            // Money from the opening receivables, 4,000 in each of the first two months, is taken
            // off first, and the 20 % are counted on the rest.
            const double collected =
                0.2 * (program.cell(cashFlow, 5, m + 2) + program.cell(cashFlow, 6, m + 2) - ofTheOpening(m));
            EXPECT_NEAR(program.cell(cashFlow, 8, m + 2), collected, 0.01) << m;
            // The heading on row 3 is a spreadsheet day number, counted from 30 December 1899.
            // Turning it into a date gives the calendar month, so the check does not depend on the
            // month the plan starts in. Months divisible by 3 are the payment months.
            const int month = QDate(1899, 12, 30).addDays(qint64(program.cell(cashFlow, 3, m + 2))).month();
            EXPECT_NEAR(program.cell(cashFlow, 16, m + 2), month % 3 == 0 ? owed : 0, 0.01) << m;
            payments += program.cell(cashFlow, 16, m + 2) > 0 ? 1 : 0;
            owed += collected - program.cell(cashFlow, 16, m + 2);
        }
        // Twelve months contain four payment months, but if the plan opens with one of them
        // nothing is owed yet and its payment is 0, so three are asked for.
        EXPECT_GE(payments, 3) << "a payment each quarter";
        // What the loop has left over after the twelfth month must be the liability on the balance
        // sheet.
        EXPECT_NEAR(program.cell(balance, 13, 3), owed, 0.01) << "the tax still owed at the year's end";
        // Customers and suppliers pay after their terms on the cash basis too, and the pilot shows what they owe and
        // are owed; no stock is kept and there was none at the start. On the cash basis a sale counts when its money
        // comes in, and the balance sheet holds only what of the opening balances is still unsettled.
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(program.cell(pilot, 4, m + 2), 0) << m;
            EXPECT_GT(program.cell(pilot, 5, m + 2), 0) << m;
            EXPECT_GT(program.cell(pilot, 3, m + 2), 0) << m;
            // On the cash basis the month's sales are the money received in cash and on invoice,
            // less the part that settles the opening receivables.
            EXPECT_NEAR(program.cell(u"Profit and Loss"_s, 4, m + 2),
                        program.cell(cashFlow, 5, m + 2) + program.cell(cashFlow, 6, m + 2) - ofTheOpening(m),
                        0.01)
                << m;
        }
        EXPECT_EQ(program.cell(cashFlow, 6, 3), 4000) << "half the opening receivables in the first month";
        EXPECT_EQ(program.cell(balance, 6, 3), 0) << "the opening receivables are settled by the year's end";
        // What the user sees: each product's cost of sales, the sales tax rows, no rows from a bookkeeping.
        const auto& book = program.book();
        program.click(kSales);
        for (int row : {19, 20})
            EXPECT_FALSE(book.isRowHidden(book.sheetIndex(u"Sales Forecast"_s), row)) << row;
        for (int row : {26, 30})
            EXPECT_TRUE(book.isRowHidden(book.sheetIndex(u"Sales Forecast"_s), row)) << row;
        program.click(u"20000000000000000000000000000500"_s);
        EXPECT_TRUE(book.isRowHidden(book.sheetIndex(u"Personnel"_s), 17));
        program.click(u"20000000000000000000000000001100"_s);
        for (int row : {8, 15})
            EXPECT_FALSE(book.isRowHidden(book.sheetIndex(cashFlow), row)) << row;
    };
    {
        const auto program = start();
        answerPlanSetup(*program, [](const QString& id, QWidget* page) {
            // Chooses an option on the page this call is about. The pointer is copied, since page
            // is a parameter of the callback.
            const auto choose = [page](qint16 option) {
                qobject_cast<OptionPage*>(page)->body()->setPOptionIndex(option);
            };
            const auto type = [page](const QString& figure) {
                QLineEdit* box = qobject_cast<ColumnPage*>(page)->body()->dataBox(1);
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, figure);
            };
            // Option 2 on these pages means already trading, no accounting program, the cash basis
            // and no stock.
            if (id == u"stepSetStartup1" || id == u"stepSetQuickbooks1" || id == u"stepSetAccrual1" ||
                id == u"stepSetInventory1")
                choose(2);
            else if (id == u"stepSetReceivables1")
                choose(1);
            else if (id == u"stepSetVAT")
                qobject_cast<VatPage*>(page)->setPOptionIndex(4);
            else if (id == u"stepSetVATRate")
                type(u"20"_s);
            else if (id == u"stepSetReceivPercent")
                type(u"40"_s);
            else if (id == u"stepSetReceivCollect")
                type(u"45"_s);
        });
        // The last year of its history, typed into the past performance table: the retained earnings make its sides
        // meet.
        program->click(pastPerformance);
        // Rows of the history's last year: cash, receivables, long-term assets, a zero on row 19,
        // then capital and retained earnings. The first, second, third and fifth return as opening
        // balances in the check.
        for (const auto& [row, figure] : {std::pair{12, u"35000"_s},
                                          std::pair{13, u"8000"_s},
                                          std::pair{18, u"60000"_s},
                                          std::pair{19, u"0"_s},
                                          std::pair{30, u"70000"_s},
                                          std::pair{31, u"33000"_s}}) {
            program->clickCell(row, 4);
            QTest::keyClicks(program->editor()->Workbook(), figure);
            QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
            // Each figure is read back at once, so a click that landed on another row is noticed
            // here and not later as a balance that does not meet.
            ASSERT_EQ(program->cell(u"Past Performance"_s, row, 4), figure.toDouble()) << row;
        }
        check(*program);
        program->click(u"20000000000000000000000000001200"_s);
        testsupport::saveScreenshot(*program->window(), u"already-trading/balance-sheet"_s);
        program->click(u"20000000000000000000000000001100"_s);
        testsupport::saveScreenshot(*program->window(), u"already-trading/cash-flow"_s);
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
        program->app->ClosePlan();
    }
    const auto again = start();
    check(*again);
}

// A personnel row holds the row's total pay: its instructions say so, and a headcount typed below leaves the payroll
// as it was.
TEST_F(TableHostInTheProgram, APersonnelRowsPayIsItsTotalAsItsInstructionsSay)
{
    const auto program = start();
    program->click(u"20000000000000000000000000000500"_s);
    // The instructions are found under the table's id with a fixed prefix. The node is null when
    // there are none, so that is tested before the text is read.
    const platform::xml::XmlNode instruction = WXN8_App::PageView::templateItem(
        program->app.get(), u"instructions"_s, u"instruction.20000000000000000000000000000500"_s);
    ASSERT_FALSE(instruction.isNull());
    EXPECT_TRUE(instruction.text().contains(u"total monthly pay"_s)) << instruction.text().toStdString();
    EXPECT_TRUE(instruction.text().contains(u"headcount does not multiply the pay"_s));
    const QString personnel = u"Personnel"_s;
    // The heading and a pay row's help say the same: the bakery lists roles, each row the pay of all in the role.
    QStringList pages;
    QObject::connect(program->tableHost(),
                     &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                     [&](const QString& html) { pages << html; });
    program->clickCell(6, 3);
    // Fatal, because the last page is read further down and an empty list has none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
    const platform::sheet::Book& book = program->book();
    EXPECT_TRUE(book.value(book.sheetIndex(personnel), 4, 1).toText().startsWith(u"Monthly pay by role"_s));
    EXPECT_TRUE(pages.last().contains(u"each row is a role and holds the pay of everyone in the role together"_s))
        << pages.last().toStdString();
    // Noted before the headcount is typed and required to be above zero; an empty payroll would
    // stay unchanged whatever the headcount did.
    const double payroll = program->cell(personnel, 8, 3);
    ASSERT_GT(payroll, 0);
    program->clickCell(10, 3);
    QTest::keyClicks(program->editor()->Workbook(), u"3"_s);
    QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
    // The headcount has to be in the sheet before the payroll is compared, or a lost entry would
    // look like a payroll that ignores it.
    ASSERT_EQ(program->cell(personnel, 10, 3), 3);
    EXPECT_EQ(program->cell(personnel, 8, 3), payroll);
}

// A pay typed into year 2 runs into year 3 as typed, grown: a later year has no months for a run rate, and the row's
// help says so, and to type year 3 too for someone who joins during year 2.
TEST_F(TableHostInTheProgram, APayTypedIntoYearTwoRunsIntoYearThreeAsTheRowHelpSays)
{
    constexpr int kAssistant = 7;
    // Column 15 is the first year's total, so the second year is column 16 and the third is the
    // one after it.
    constexpr int kYear2 = 16;
    QStringList pages;
    const auto program = onTheCell(pages, u"20000000000000000000000000000500"_s, kAssistant, 3);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.last().contains(u"Year 3 takes year 2's figure, typed or not, grown the same"_s))
        << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(u"type their part of year 2 and their whole of year 3"_s));
    // Along the row to year 2, as the keys go.
    for (int col = 3; col < kYear2; ++col)
        QTest::keyClick(program->editor()->Workbook(), Qt::Key_Right);
    // Thirteen steps to the right lead from column 3 to column 16. Typing then opens the edit in
    // the cell that the keys have reached, without another click.
    QTest::keyClicks(program->editor()->Workbook(), u"6000"_s);
    QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
    // The growth is read from the model, so the check follows the plan's assumption instead of
    // repeating its number.
    const double growth = program->book().evaluate(u"PS_ExpenseGrowth"_s).number();
    EXPECT_EQ(program->cell(u"Personnel"_s, kAssistant, kYear2), 6000);
    EXPECT_NEAR(program->cell(u"Personnel"_s, kAssistant, kYear2 + 1), 6000 * (1 + growth), 1e-9);
}

// A new plan's outline holds its General Assumptions under Important Assumptions: the rates the statements read,
// each typed in per cent as it shows, with a row help that says what it drives; they are saved with the plan.
TEST_F(TableHostInTheProgram, TheGeneralAssumptionsUnderImportantAssumptionsHoldTheRatesTheStatementsRead)
{
    const QString assumptions = u"20000000000000000000000000000900"_s;
    const QString profit = u"Profit and Loss"_s;
    {
        const auto program = start();
        // Asks the plan data which item the table hangs under. The result is tested before it is
        // used because a table that is not placed may have no entry.
        const auto placed = program->app->Document()->Plandata()->Data()->ParentChild()->Item(assumptions);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->ParentID().toString(), u"10000000000000000000000000000710"_s) << "7.1 Important Assumptions";
        program->click(assumptions);
        ASSERT_EQ(program->editor()->CurrentID(), assumptions);
        QStringList pages;
        QObject::connect(program->tableHost(),
                         &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                         [&](const QString& html) { pages << html; });
        constexpr int kInterest = 9;
        constexpr int kTaxRate = 10;
        constexpr int kRate = 3;
        // The second year's tax at the old rate, taken before anything is typed. It must be above
        // zero for the comparison by ratio below to mean something.
        const double taxes = program->cell(profit, 26, 16);
        ASSERT_GT(taxes, 0);
        program->clickCell(kTaxRate, kRate);
        // The page is awaited before typing, because Return moves on to the next row and the help
        // would follow it there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
        EXPECT_TRUE(pages.last().contains(u"The rate of tax on profit, in per cent"_s)) << pages.last().toStdString();
        QTest::keyClicks(program->editor()->Workbook(), u"30"_s);
        QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(program->book().evaluate(u"PS_TaxRate"_s).number(), 0.3);
        // Tax moves in step with the rate: from 25 to 30 per cent it grows by a fifth. The
        // comparison allows a difference of 1.
        EXPECT_NEAR(program->cell(profit, 26, 16), taxes * 0.3 / 0.25, 1) << "the second year's tax";
        program->clickCell(kInterest, kRate);
        QTest::keyClicks(program->editor()->Workbook(), u"0"_s);
        QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
        // Column 15 is the first year and 16 and 17 the later ones, so a rate of 0 must clear the
        // interest in all three.
        for (int col = 15; col <= 17; ++col)
            EXPECT_EQ(program->cell(profit, 22, col), 0) << "no interest on cash, year column " << col;
        EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u'|').toStdString();
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
        program->app->ClosePlan();
    }
    const auto again = start();
    EXPECT_DOUBLE_EQ(again->book().evaluate(u"PS_TaxRate"_s).number(), 0.3);
    EXPECT_DOUBLE_EQ(again->book().evaluate(u"PS_InterestRate"_s).number(), 0);
}

// Talks to the host and watches the editor's own signal for what arrives there. Afterwards it
// checks what the host reports about available actions, about leaving the table and about changes.
TEST_F(TableHostInTheProgram, ItHandsKeysToTheEditorAndAnswersForIt)
{
    const auto program = start();
    program->click(kSales);
    auto* host = program->tableHost();
    auto* editor = program->editor();
    QStringList keys;
    QObject::connect(
        editor, &WXN8_Workbook::Spreadsheet::ButtonClicked, [&](const QString& tag, bool&) { keys << tag; });
    host->DoAction(u"SetFocus"_s);
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus());
    host->DoAction(u"Edit_Copy"_s);
    host->DoAction(u"Format_Style"_s);
    EXPECT_EQ(keys, QStringList({u"Edit_Copy"_s, u"Format_Style"_s})) << "keys reach the editor as written";
    // The name is given in lower case here and in mixed case above, and it is recognised all the
    // same.
    EXPECT_TRUE(host->ActionAvailable(u"edit_copy"_s));
    EXPECT_FALSE(host->ActionAvailable(u"format_font"_s));
    EXPECT_EQ(editor->ViewMode(), WXN8_Workbook::tcvYear2) << "the sample edition offers a second year";
    EXPECT_TRUE(editor->ShowTabs());
    EXPECT_FALSE(host->HasChanged());
    program->clickCell(5, 4);
    // Return is left out on purpose: the edit is still open when the host is asked to let go of
    // the table.
    QTest::keyClicks(editor->Workbook(), u"999"_s);
    EXPECT_TRUE(host->ShowItem(QVariant())) << "the table may always be left";
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 4), 999) << "leaving commits the edit under way";
    EXPECT_TRUE(host->HasChanged());
}

TEST_F(TableHostInTheProgram, APlanOpenedAndLookedAtIsUnchangedUntilACellIsEdited)
{
    // The plan file has no workbook beside it: the open mirrors its settings into a fresh book.
    const auto program = start();
    const auto document = program->app->Document();
    EXPECT_FALSE(document->IsDirty()) << "just opened";
    program->click(kSales);
    // Going to another table and back passes through the point where a table may be written away,
    // and that alone must not count as a change.
    program->click(u"20000000000000000000000000001000"_s);
    program->click(kSales);
    EXPECT_FALSE(document->IsDirty()) << "tables shown, nothing typed";

    program->clickCell(5, 4);
    QTest::keyClicks(program->editor()->Workbook(), u"777"_s);
    QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
    EXPECT_TRUE(document->IsDirty()) << "a typed number is a change of the plan";
}

struct EditOpenAtSave
{
    const char* name;
    QString typedBeforeSave; // typed into a cell and left open; empty: the table is only shown
    QString typedAfterSave;  // typed into the edit the save leaves open; empty: nothing
    bool changed;            // whether the plan has changed once the focus leaves the table
    double kept;             // the cell's figure once the plan is closed and opened anew; 0: as it was
};

// In the last case the 5 goes into an edit that still holds 777, so the figure ends as 7775 and
// not as 5. Only there does the plan differ from what was saved.
const EditOpenAtSave kEditsOpenAtSave[] = {
    {"NoEdit", QString(), QString(), false, 0},
    {"NothingTypedAfterwards", u"777"_s, QString(), false, 777},
    {"AnotherFigureTypedAfterwards", u"777"_s, u"5"_s, true, 7775},
};

class EditOpenAtSaveInTheProgram : public TableHostInTheProgram, public testing::WithParamInterface<EditOpenAtSave>
{
};

// A plan saved with a table shown, or with a figure still being typed there (saved with its table, its edit left
// open), is unchanged when the focus leaves for the sample browser and the browser's import is cancelled; more typed
// is a change.
TEST_P(EditOpenAtSaveInTheProgram, ChangesThePlanOnlyWhenMoreIsTyped)
{
    const EditOpenAtSave& c = GetParam();
    // The cell's figure before any typing; the case without an edit must find it again in the
    // reopened plan.
    double held = 0;
    {
        const auto program = start();
        const auto document = program->app->Document();
        program->click(kSales);
        auto* grid = program->editor()->Workbook();
        held = program->cell(u"Sales Forecast"_s, 5, 4);
        if (!c.typedBeforeSave.isEmpty()) {
            program->clickCell(5, 4);
            QTest::keyClicks(grid, c.typedBeforeSave);
        }
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
        // The edit has to survive the save. If it were closed by it, the keys sent afterwards
        // would start a new entry in place of continuing this one.
        EXPECT_EQ(grid->isEditing(), !c.typedBeforeSave.isEmpty()) << "the save leaves an edit open";
        EXPECT_FALSE(document->IsDirty()) << "just saved";
        // An empty string sends no key, so the cases without further typing leave the edit as the
        // save left it.
        QTest::keyClicks(grid, c.typedAfterSave);

        program->app->OpenSamplesBrowser(QString());
        auto* browser = program->app->SamplesBrowser()->window();
        ASSERT_NE(browser, nullptr);
        // The edit ends only once the focus has moved to the browser. Until then the plan's state
        // could still change, so this is awaited before it is asked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->isEditing(); }, 30000)) << "the edit ends with the focus";
        browser->selectKey(u"GreenLaneGardenServices"_s);
        QStringList mapsShown;
        // Stands in for the user in front of the import's dialog: it notes the name, presses the
        // cancelling button, and rejects the dialog should it still be open.
        Wxn8_Port::PortLibrary::setModalRunner([&](QDialog& dialog) {
            mapsShown << dialog.objectName();
            dialog.findChild<QPushButton*>(u"Command2"_s)->click();
            if (dialog.isVisible())
                dialog.done(QDialog::Rejected);
        });
        // The runner is static and refers to a local list, so it has to be removed on every way
        // out of this block, a failed assertion included. Declared after the list, the guard also
        // runs before the list goes.
        const auto noRunnerAfter = qScopeGuard([] { Wxn8_Port::PortLibrary::setModalRunner({}); });
        browser->runCommand(u"import"_s);
        EXPECT_EQ(mapsShown.size(), 1) << "the import's item map is shown and cancelled";
        EXPECT_EQ(document->IsDirty(), c.changed);
        program->app->SamplesBrowser()->Shutdown();

        // Closing asks to save only a change; the answer Yes saves it.
        program->prompts.asked.clear();
        // The list was emptied just before, so a question about saving can only come from this
        // call.
        EXPECT_TRUE(program->app->CanClose());
        EXPECT_EQ(program->prompts.asked.contains(u"prompt_savechanges"_s), c.changed);
        program->app->ClosePlan();
    }
    if (c.kept != 0) {
        // The figure is in the table's blocks of the plan file, not only in the workbook beside it.
        platform::xml::XmlDocument saved;
        ASSERT_TRUE(saved.load(plan));
        QString blocks;
        const auto tables = saved.documentElement().selectNodes(u"//tableitem"_s);
        for (qsizetype i = 0; i < tables.size(); ++i) {
            if (tables.item(i).attribute(u"id"_s) == kSales)
                blocks = tables.item(i).selectSingleNode(u"./tableblocks"_s).xml();
        }
        // The file must hold the figure as the complete text of an element, 777 or 7775, so the
        // first is not mistaken for part of the second.
        EXPECT_TRUE(blocks.contains(u">%1<"_s.arg(c.kept))) << blocks.left(2000).toStdString();
    }
    const auto again = start();
    // Where no figure was to be kept, the cell is compared with the value noted at the start.
    EXPECT_EQ(again->cell(u"Sales Forecast"_s, 5, 4), c.kept != 0 ? c.kept : held);
    EXPECT_FALSE(again->app->Document()->IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         EditOpenAtSaveInTheProgram,
                         testing::ValuesIn(kEditsOpenAtSave),
                         testsupport::CaseName{});

TEST_F(TableHostInTheProgram, ANumberTypedAndNotSavedOutlivesTheImportOfATopic)
{
    const auto program = start();
    program->click(kSales);
    program->clickCell(5, 4);
    QTest::keyClicks(program->editor()->Workbook(), u"777"_s);
    QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
    ASSERT_EQ(program->cell(u"Sales Forecast"_s, 5, 4), 777);

    // One topic of another plan, over the plan's own.
    Wxn8_Port::PortLibrary::setModalRunner(
        [](QDialog& dialog) { static_cast<Wxn8_Port::OverwritePrompt&>(dialog).button("btnYestoAll")->click(); });
    // Takes the static runner away again however the test ends. Without it the next dialog of this
    // kind in the process would be answered as well.
    struct NoRunnerAfter
    {
        ~NoRunnerAfter() { Wxn8_Port::PortLibrary::setModalRunner({}); }
    } noRunnerAfter;
    platform::xml::XmlDocument component;
    // Source and target are the same topic and it is not to be added as new, so it goes over the
    // plan's own one. The item stands alone in the component, with no table in it.
    ASSERT_TRUE(component.loadXML(
        uR"(<importitems EditionID="SBP8" Version="8"><importitem sourceid="10000000000000000000000000000100" targetid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12"><planitem id="10000000000000000000000000000100"><title><![CDATA[Executive Summary]]></title><text><![CDATA[<P>From the other plan.</P>]]></text></planitem></importitem><editions><edition id="SBP"/></editions></importitems>)"_s));
    program->app->DoImport(component.documentElement());

    // Shows that the import happened. If it had not, the kept number below would say nothing.
    EXPECT_TRUE(program->app->Document()->Plandata()->Data()->Serialize().contains(u"From the other plan."_s));
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 4), 777) << "the typed number is kept";
    EXPECT_TRUE(program->app->Document()->IsDirty());
}

TEST_F(TableHostInTheProgram, RowHelpFollowsTheRowTheUserStopsOn)
{
    const auto program = start();
    program->click(kSales);
    auto* host = program->tableHost();
    QStringList pages;
    QObject::connect(
        host, &WXN8_App::PageView::TableWrap::ShowContextHelpEvent, [&](const QString& html) { pages << html; });
    // Two clicks in quick succession on different rows. Only the second is rested on, so one page
    // for row 5 is expected and none for row 9.
    program->clickCell(9, 3); // the first sales group, unit price
    program->clickCell(5, 3); // the first sales group, units: typed in
    EXPECT_TRUE(pages.isEmpty()) << "built once, after the pause";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
    // Exactly one, and fatal because the page is read by its index next.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"Row 5: Sales group 1"_s)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(u"Enter how many units"_s));
    EXPECT_TRUE(pages[0].contains(u"disabled style=\"cursor:default\">Formula Backstep..."_s))
        << "no formula to step back through";

    // Eighteen presses lead from row 5 to row 23.
    for (int row = 5; row < 23; ++row) // down to Gross margin %, a formula, without stopping
        QTest::keyClick(program->editor()->Workbook(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages.size() > 1; }, 30000));
    // One more page for the whole way down. A page for each row passed would show up as a larger
    // number.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(u"gross margin as a share of sales"_s)) << "found as gross_margin_percent";
    EXPECT_TRUE(pages[1].contains(u"<a href=\"wxn:Edit_FormulaBackstep\">Formula Backstep...</a>"_s));

    // Another table: the help asks for a row at once, and the table starts unchanged.
    program->click(u"20000000000000000000000000001000"_s);
    // Read straight after the click, with no waiting: this page does not depend on a pause.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2], u"Select a row of the table to see help on it."_s);
    EXPECT_FALSE(host->HasChanged());
}

TEST_F(TableHostInTheProgram, RowHelpNamesTheRowByTheLabelItWasJustGiven)
{
    QStringList pages;
    const auto program = onTheFirstUnits(pages);
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_TRUE(pages.last().contains(u"Row 5: Sales group 1"_s)) << pages.last().toStdString();

    // Set first, since the command asks for the label while it runs and gets this answer.
    program->typedLabel = u"Wholemeal loaves"_s;
    program->command(u"Edit_RowLabel"_s);
    EXPECT_EQ(program->book().value(program->book().sheetIndex(u"Sales Forecast"_s), 5, 1).toText(),
              u"Wholemeal loaves"_s);
    // One page is there already, so a second one means that the help was built again although the
    // user did not leave the row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.size() > 1; }, 30000)) << "the help is built again";
    EXPECT_TRUE(pages.last().contains(u"Row 5: Wholemeal loaves"_s)) << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(u"Enter how many units"_s)) << "the same row's help";
}

struct RenamedBySetupCase
{
    const char* name;
    QString shownMeanwhile; // the item on the screen while Plan Setup runs; none: the table stays
};

class RowRenamedBySetup : public TableHostInTheProgram, public testing::WithParamInterface<RenamedBySetupCase>
{
};

// Plan Setup names the first sales group while its units row's help is shown: once the table shows again, the help
// names the row by its new label.
TEST_P(RowRenamedBySetup, TheRowHelpNamesTheRowByItsNewLabel)
{
    QStringList pages;
    const auto program = onTheFirstUnits(pages);
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_TRUE(pages.last().contains(u"Row 5: Sales group 1"_s)) << pages.last().toStdString();
    // Empty when the table stays on the screen during the setup. In that case neither of the two
    // clicks around the wizard is made.
    const QString meanwhile = GetParam().shownMeanwhile;
    if (!meanwhile.isEmpty())
        program->click(meanwhile);
    answerPlanSetup(*program, [](const QString& id, QWidget* page) {
        if (id == u"stepSetSalesB1")
            qobject_cast<Wxn8_SettingRZK::TextPage*>(page)->body()->textBox()->setText(u"Bicycle repairs"_s);
    });
    if (!meanwhile.isEmpty())
        program->click(kSales);
    ASSERT_EQ(program->editor()->CurrentID(), kSales);
    ASSERT_EQ(program->book().value(program->book().sheetIndex(u"Sales Forecast"_s), 5, 1).toText(),
              u"Bicycle repairs"_s);
    // The help speaks of the active row, so the cursor must be back where it was before the page
    // can be expected to name it.
    ASSERT_EQ(program->editor()->Workbook()->view().ActiveRow(), 5) << "the row the user was on";
    // Waits for the wording and not for a number of pages, as the setup and the way back may bring
    // other pages first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages.last().contains(u"Row 5: Bicycle repairs"_s); }, 30000))
        << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(u"Enter how many units"_s)) << "the same row's help";
}

const RenamedBySetupCase kRenamedBySetupCases[] = {
    {"OverTheTable", QString()},
    {"FromATopic", u"10000000000000000000000000000100"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, RowRenamedBySetup, testing::ValuesIn(kRenamedBySetupCases), testsupport::CaseName{});

// A row inserted above the one the help is on, its name left as the editor gives it: the help names the new row.
TEST_F(TableHostInTheProgram, RowHelpNamesTheRowInsertedWhereItWas)
{
    QStringList pages;
    const auto program = onTheCell(pages, u"20000000000000000000000000000500"_s, 6, 3);
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_TRUE(pages.last().contains(u"Row 6: Baker"_s)) << pages.last().toStdString();

    program->typedLabel = QString(); // the name box left empty: the row keeps the editor's name
    program->command(u"Insert_Rows"_s);
    const platform::sheet::View& view = program->editor()->Workbook()->view();
    ASSERT_EQ(view.ActiveRow(), 6);
    // The old row went down to 7 and the new one took its place at 6, where the cursor stayed.
    ASSERT_EQ(view.TextRC(7, 1), u"Baker"_s) << "moved down";
    // The editor chooses this name, so it is read from the grid. The closing tag in the comparison
    // makes sure that the help shows it in full and nothing after it.
    const QString inserted = view.TextRC(6, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages.last().contains(u"Row 6: "_s + inserted + u"</p>"_s); }, 30000))
        << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(u"The wages of this row"_s)) << "the pay rows' help";
}

// A label typed into a table the user added, then undone and deleted: the help names the row as it is each time.
TEST_F(TableHostInTheProgram, RowHelpFollowsALabelTypedUndoneAndDeleted)
{
    const auto program = start();
    const QString id = program->addUsersTable(u"Workshop"_s, u"10000000000000000000000000000100"_s);
    ASSERT_FALSE(id.isEmpty());
    QStringList pages;
    QObject::connect(program->tableHost(),
                     &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                     [&](const QString& html) { pages << html; });
    auto* grid = program->editor()->Workbook();
    // Waits until the last page names row 3 by exactly this label. The closing tag ends the match,
    // so an empty label is recognised too: the tag then follows directly after the colon and the
    // space.
    const auto helpNames = [&](const QString& label) {
        return QTest::qWaitFor(
            [&] { return !pages.isEmpty() && pages.last().contains(u"Row 3: "_s + label + u"</p>"_s); }, 30000);
    };
    // Two labels one after the other, so that the undo below has an earlier label to return to.
    // The second click in the loop is needed because Return leaves the row.
    for (const QString& label : {u"Tyres"_s, u"Chains"_s}) {
        program->clickCell(3, 1);
        QTest::keyClicks(grid, label);
        QTest::keyClick(grid, Qt::Key_Return);
        program->clickCell(3, 1);
        ASSERT_TRUE(helpNames(label)) << pages.join(u'\n').toStdString();
    }
    // Takes back the second label only. The grid is checked before the help, to tell a failed undo
    // from help that did not follow.
    program->command(u"Edit_Undo"_s);
    ASSERT_EQ(grid->view().TextRC(3, 1), u"Tyres"_s);
    EXPECT_TRUE(helpNames(u"Tyres"_s)) << pages.last().toStdString();
    // Empties the cell, so the help has to name a row without a label instead of holding on to the
    // last one.
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(grid->view().TextRC(3, 1), QString());
    EXPECT_TRUE(helpNames(QString())) << pages.last().toStdString();
}

// Tab goes from input cell to input cell: from the year's last month past the locked year columns to the next row's
// first month, never into a year column that takes no typing; the row help follows the row Tab and Return end on.
TEST_F(TableHostInTheProgram, TabLeavesTheYearColumnsOutAndTheRowHelpFollowsTheKeys)
{
    QStringList pages;
    const auto program = onTheFirstUnits(pages);
    ASSERT_FALSE(pages.isEmpty());
    auto* grid = program->editor()->Workbook();
    const platform::sheet::View& view = grid->view();
    // Eleven presses lead from January in column 3 to December in column 14.
    for (int month = 2; month <= 12; ++month)
        QTest::keyClick(grid, Qt::Key_Tab);
    ASSERT_EQ(view.ActiveCol(), 14) << "December";
    // The twelfth press skips columns 15 to 17, which take no typing, and lands at the start of
    // row 6.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(view.ActiveRow(), 6);
    EXPECT_EQ(view.ActiveCol(), 3) << "January of the next line, not the year's total";
    EXPECT_FALSE(grid->cellRect(6, 3).isEmpty()) << "shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.last().contains(u"Row 6: Sales group 2"_s); }, 30000))
        << pages.last().toStdString();
    // Return goes down a row, unlike Tab, and ends on row 7, the calculated total. The help has to
    // come for that row as well.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(view.ActiveRow(), 7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.last().contains(u"Row 7: "_s); }, 30000))
        << pages.last().toStdString();
}

struct TotalRowHelpCase
{
    const char* name;
    QString table;
    int row;
    const char* header;
    const char* says;
};

// The rows hold for the bakery as it comes: two products put the unit total on row 7, and the
// headcounts add up on row 13 of the personnel table.
const TotalRowHelpCase kTotalRowHelps[] = {
    {"TotalUnitSales", kSales, 7, "Row 7: Total unit sales", "units of all your products together"},
    {"TotalHeadcount", u"20000000000000000000000000000500"_s, 13, "Row 13: Total headcount", "people on the payroll"},
};

class TotalRowHelp : public TableHostInTheProgram, public testing::WithParamInterface<TotalRowHelpCase>
{
};

// A total row's help says what it adds up and that it is calculated, not what to type into the rows above it.
TEST_P(TotalRowHelp, SaysTheRowIsCalculated)
{
    const TotalRowHelpCase& c = GetParam();
    const auto program = start();
    program->click(c.table);
    QStringList pages;
    QObject::connect(program->tableHost(),
                     &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                     [&](const QString& html) { pages << html; });
    program->clickCell(c.row, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
    const QString& page = pages.last();
    EXPECT_TRUE(page.contains(QString::fromLatin1(c.header))) << page.toStdString();
    EXPECT_TRUE(page.contains(QString::fromLatin1(c.says))) << page.toStdString();
    EXPECT_TRUE(page.contains(u"calculated and takes no typing"_s)) << page.toStdString();
    // The word that opens the instructions of an input row must not appear, or the total would be
    // explained like the rows above it.
    EXPECT_FALSE(page.contains(u"Enter "_s)) << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TotalRowHelp, testing::ValuesIn(kTotalRowHelps), testsupport::CaseName{});

TEST_F(TableHostInTheProgram, ARowLabelWithMarkupShowsInTheRowHelpAsWrittenAndRunsNothing)
{
    // A received workbook whose first sales group is labelled with markup: script that would clear the clicked cell
    // through the program's actions, a frame that would show a file outside the plan, and a field of the help page
    // that would become the page's own link.
    QTemporaryDir outside;
    // Lies in a folder of its own, away from the plan. The label below names it as the source of a
    // frame.
    const QString canary = outside.filePath(u"private.txt"_s);
    {
        QFile file(canary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("private");
    }
    const QString label = u"Gadgets<img src=\"x\" onerror=\"location.href='wxn:Edit_Clear'\"><iframe src=\""_s +
                          QUrl::fromLocalFile(canary).toString() + u"\"></iframe> #Edit_FormulaBackstep#"_s;
    // The workbook has the plan's path with another extension, so changing it before the program
    // starts is like receiving it that way.
    const QString workbook = plan.left(plan.lastIndexOf(u'.')) + u".xlsx"_s;
    {
        const auto received = platform::sheet::io::WorkbookFile::load(workbook);
        received->setEntry(received->sheetIndex(u"Sales Forecast"_s), 5, 1, label);
        platform::sheet::io::WorkbookFile::save(*received, workbook);
    }
    // Starts after the file was written and before the program runs, so the test's own writing is
    // not taken for a reading by the program.
    testsupport::OpenWatch watch(canary);
    ASSERT_TRUE(watch.isWatching());

    const auto program = start();
    program->click(kSales);
    const double units = program->cell(u"Sales Forecast"_s, 5, 3);
    // The figure must not be 0 to begin with, since a cleared cell would then look the same.
    ASSERT_NE(units, 0) << "the bakery sells in the first month";
    QStringList pages;
    QObject::connect(program->tableHost(),
                     &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                     [&](const QString& html) { pages << html; });
    program->clickCell(5, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));

    // The pane shows the label as its text, with no picture and no frame of it.
    WXN8_HTMLViewer::HTMLViewerBasic* help = program->window()->PageView()->GetWorkspace()->contextHelp();
    QString shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // While the page is still loading nothing is read from it, and the poll comes round
            // again. A page without a body gives an empty text and is polled again too.
            if (help->browser()->isBusy())
                return false;
            const auto body = help->document()->object(u"body"_s);
            shown = body ? com::CStr(body->get(u"innerText"_s)) : QString();
            return shown.contains(u"Row 5"_s);
        },
        30000));
    // The text as displayed holds the whole label, angle brackets and number signs included, so it
    // was put in as characters.
    EXPECT_TRUE(shown.contains(u"Row 5: "_s + label)) << shown.toStdString();
    const auto page = help->document();
    // Counted in the loaded page itself: the text check alone would not show an element that
    // displays nothing.
    EXPECT_EQ(com::CLng(page->object(u"images"_s)->get(u"length"_s)), 0);
    EXPECT_EQ(com::CLng(page->object(u"getElementsByTagName"_s, {u"iframe"_s})->get(u"length"_s)), 0);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 3), units) << "the clicked cell keeps its figure";
    // Neither the click nor the page built for it may have changed the plan.
    EXPECT_FALSE(program->app->Document()->IsDirty());
    EXPECT_FALSE(watch.opened()) << "the row help read a file outside the plan";
    EXPECT_TRUE(testsupport::saveScreenshot(*program->window(), u"row-help-label-with-markup"_s));
}

TEST_F(TableHostInTheProgram, TheRowHelpButtonIsRememberedForTheNextStart)
{
    {
        const auto program = start();
        program->click(kSales);
        auto* editor = program->editor();
        EXPECT_EQ(editor->DoAction(u"rowhelpstatus"_s), QVariant(true)) << "on at the first start";
        QList<bool> toggled;
        QObject::connect(
            program->tableHost(), &WXN8_App::PageView::TableWrap::ToggleContextHelp, [&](bool on) { toggled << on; });
        // The real button is pressed, found by its object name, so signal, pane and stored state
        // are tested together.
        auto* button = editor->findChild<QWidget*>(u"rowbyrowhelp"_s);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(toggled, QList<bool>{false});
        EXPECT_FALSE(program->window()->PageView()->GetWorkspace()->contextHelp()->isVisible());
        // The plan is closed without a call to save it, so the next start cannot owe the button's
        // state to one.
        program->app->ClosePlan();
    }
    const auto program = start();
    program->click(kSales);
    EXPECT_EQ(program->editor()->DoAction(u"rowhelpstatus"_s), QVariant(false));
}

// A product is inserted in the units block alone, and its rows must appear in the other four
// blocks too. Figures are typed for it and followed through the totals, and the same check runs on
// the reopened plan.
TEST_F(TableHostInTheProgram, AProductInsertedIntoTheSalesForecastBringsItsWholeRowSetAndTheTotalsCountIt)
{
    const QString sales = u"Sales Forecast"_s;
    const auto typeInto = [](TableEditorInProgramProgram& program, int row, int col, const QString& text) {
        program.clickCell(row, col);
        QTest::keyClicks(program.editor()->Workbook(), text);
        QTest::keyClick(program.editor()->Workbook(), Qt::Key_Return);
    };
    // After the insertion above catering: units 5-7, prices 10-12, sales 14-16, unit costs 19-21, costs 23-25.
    const auto checkNewProduct = [&](TableEditorInProgramProgram& program) {
        const platform::sheet::Book& book = program.book();
        const int sheet = book.sheetIndex(sales);
        // One row in each of the five blocks: units, price, sales, unit cost and cost of sales.
        for (int row : {6, 11, 15, 20, 24})
            EXPECT_EQ(book.value(sheet, row, 1).toText(), u"Wholesale orders"_s) << row;
        EXPECT_EQ(program.cell(sales, 7, 3), 20) << "catering moved down";
        EXPECT_EQ(program.cell(sales, 8, 3), 900 + 150 + 20) << "total unit sales";
        EXPECT_EQ(program.cell(sales, 6, 15), 150) << "the year total of the new row";
        EXPECT_EQ(program.cell(sales, 15, 3), 150 * 4.0) << "the product's sales";
        // 150 units at 4 are 600. With 4,500 of bread and 4,400 of catering that makes the 9,500
        // expected in the total below.
        EXPECT_EQ(program.cell(sales, 17, 3), 900 * 5.0 + 150 * 4.0 + 20 * 220.0) << "total sales";
        EXPECT_EQ(program.cell(sales, 24, 3), 150 * 1.5) << "the product's direct cost";
        // 1,440 + 225 + 1,440 = 3,105, the middle one being the new product's 150 units at 1.5.
        EXPECT_EQ(program.cell(sales, 26, 3), 900 * 1.6 + 150 * 1.5 + 20 * 72.0) << "total direct cost of sales";
        EXPECT_EQ(program.cell(u"Profit and Loss"_s, 4, 3), program.cell(sales, 17, 3));
        // The year's price and unit cost are the product's own sales and costs over its own units.
        EXPECT_EQ(program.cell(sales, 11, 15), 4) << "the new product's price for the year";
        // Only January has units, so the year's average is that month's own cost, 225 over 150.
        EXPECT_EQ(program.cell(sales, 20, 15), 1.5) << "its unit cost for the year";
        // Catering moved down a row in each block. Its average must still divide its own sales by
        // its own units, row 16 by row 7, and not by those of a neighbour.
        EXPECT_NEAR(program.cell(sales, 12, 15), program.cell(sales, 16, 15) / program.cell(sales, 7, 15), 1e-9)
            << "catering's price";
        EXPECT_NEAR(program.cell(sales, 21, 15), program.cell(sales, 25, 15) / program.cell(sales, 7, 15), 1e-9)
            << "catering's unit cost";
    };
    {
        const auto program = start();
        program->click(kSales);
        program->typedLabel = u"Wholesale orders"_s;
        program->clickCell(6, 3); // the second sales group, the last product of the unit sales
        program->command(u"Insert_Rows"_s);
        EXPECT_EQ(program->editor()->Workbook()->view().TextRC(6, 1), u"Wholesale orders"_s);
        // The three rows are those after the insertion: units on 6, price on 11 and unit cost on
        // 20. The other two rows of the product are calculated.
        typeInto(*program, 6, 3, u"150"_s);
        typeInto(*program, 11, 3, u"4"_s);
        typeInto(*program, 20, 3, u"1.5"_s);
        checkNewProduct(*program);
        EXPECT_TRUE(program->tableHost()->HasChanged());
        EXPECT_TRUE(program->app->Document()->IsDirty());
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(
            program->window()->grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/sales-row-inserted.png")));
        ASSERT_TRUE(program->app->SavePlan(QString(), true));
        program->app->ClosePlan();
    }
    // Opened again: the product keeps its rows and the totals still count it.
    const auto again = start();
    checkNewProduct(*again);
}

// Copies three prices from the sales table, goes to the profit and loss and pastes them over an
// expense row there. The copy has to last through the change of table, and the new table's total
// has to count what was pasted.
TEST_F(TableHostInTheProgram, ABlockCopiedFromOneTableIsPastedIntoAnotherAndCountedInItsTotals)
{
    const auto program = start();
    const QString profit = u"20000000000000000000000000001000"_s;
    program->click(kSales);
    program->clickCell(10, 3); // the catering price, January to March
    // The click makes the grid's cell active, and the selection is then widened to three columns
    // through the view.
    program->editor()->Workbook()->view().SetSelection(10, 3, 10, 5);
    program->command(u"Edit_Copy"_s);

    program->click(profit);
    ASSERT_EQ(program->editor()->CurrentID(), profit);
    // February's total operating expenses before the paste, read while the new table is already
    // shown.
    const double expenses = program->cell(u"Profit and Loss"_s, 16, 4);
    program->clickCell(12, 3); // marketing, January
    program->command(u"Edit_Paste"_s);
    for (int col = 3; col <= 5; ++col)
        EXPECT_EQ(program->cell(u"Profit and Loss"_s, 12, col), 220) << col;
    // February's marketing was 400 and becomes 220, so the total falls by 180.
    EXPECT_EQ(program->cell(u"Profit and Loss"_s, 16, 4), expenses - 400 + 220) << "total operating expenses";
    EXPECT_TRUE(program->tableHost()->HasChanged());
    EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u'|').toStdString();
}

} // namespace

// Opens the Forecaster on a row of the table, drags March upwards in it and accepts. The checks
// afterwards look at the table: March has changed, the year with it, and February has not.
TEST_F(TableHostInTheProgram, TheForecasterOnTheSalesRowWritesADraggedMonthBackIntoTheTable)
{
    const auto program = start();
    program->click(kSales);
    program->clickCell(5, 4); // the first sales group, units in February
    const double marchBefore = program->cell(u"Sales Forecast"_s, 5, 5);
    const double yearBefore = program->cell(u"Sales Forecast"_s, 5, 15);
    int shown = 0;
    // Takes the place of the modal call: the dialog is shown, worked and closed by its own OK
    // button in here. A fatal assertion leaves only this function, which is why the calls are
    // counted and the count is tested outside.
    WXN8_Workbook::ToolHooks::current().showModal = [&](QDialog& dialog) {
        ++shown;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* forecaster = dialog.findChild<WXN8_Workbook::Forecaster*>(u"Forecaster1"_s);
        ASSERT_NE(forecaster, nullptr);
        ASSERT_EQ(forecaster->Columns(), 12);
        QWidget* march = nullptr;
        for (QWidget* point : forecaster->findChildren<QWidget*>(u"picPoint"_s)) {
            // The points share one object name and are told apart by an index that counts the
            // months from 1.
            if (point->property("Index").toInt() == 3)
                march = point;
        }
        ASSERT_NE(march, nullptr);
        // The drag starts in the middle of the point and goes 40 pixels up; y grows downwards, so
        // the distance is subtracted.
        const QPoint grab(march->width() / 2, march->height() / 2);
        QTest::mousePress(march, Qt::LeftButton, {}, grab);
        QTest::mouseMove(march, grab - QPoint(0, 40));
        QTest::mouseRelease(march, Qt::LeftButton, {}, grab - QPoint(0, 40));
        EXPECT_GT(forecaster->month(3), marchBefore) << "dragged up";
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/forecaster-in-program.png")));
        // The buttons share a name as well, and index 0 is OK. Without it the dragged month would
        // not be handed back to the table.
        for (QPushButton* button : dialog.findChildren<QPushButton*>(u"cmdButton"_s)) {
            if (button->property("Index").toInt() == 0)
                button->click(); // OK
        }
    };
    program->command(u"Edit_Forecaster"_s);
    // The hook refers to variables of this test, so it is removed as soon as the command is done.
    WXN8_Workbook::ToolHooks::reset();
    ASSERT_EQ(shown, 1);
    const double march = program->cell(u"Sales Forecast"_s, 5, 5);
    EXPECT_GT(march, marchBefore) << "the table's March cell";
    // The year may move only by what March moved, which would fail if another month had been
    // changed along with it.
    EXPECT_DOUBLE_EQ(program->cell(u"Sales Forecast"_s, 5, 15), yearBefore + march - marchBefore) << "the year";
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 4), 940) << "the other months keep their numbers";
    EXPECT_TRUE(program->tableHost()->HasChanged());
}

// A total typed into the Forecaster is spread as the months show it: the table's months add up to its year.
TEST_F(TableHostInTheProgram, AForecastTotalSpreadOverTheMonthsIsWhatTheTableShowsAndAddsUp)
{
    const auto program = start();
    program->click(kSales);
    program->clickCell(5, 4);
    QStringList boxes;
    QString shownTotal;
    // Agrees to the question whether the typed total is to be spread over the months.
    WXN8_Workbook::ToolHooks::current().message = [](const WXN8_Workbook::ToolMessage&) {
        return WXN8_Workbook::ToolAnswer::Yes; // spread the total
    };
    WXN8_Workbook::ToolHooks::current().showModal = [&](QDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* forecaster = dialog.findChild<WXN8_Workbook::Forecaster*>(u"Forecaster1"_s);
        ASSERT_NE(forecaster, nullptr);
        // The growth is set to 0 before the total is typed, so the spreading starts from a known
        // rate.
        auto* growth = forecaster->findChild<QLineEdit*>(u"Text1"_s);
        growth->setFocus();
        growth->selectAll();
        QTest::keyClicks(growth, u"0"_s);
        auto* total = forecaster->findChild<QLineEdit*>(u"txtTotal"_s);
        QTest::mouseClick(total, Qt::LeftButton);
        total->selectAll();
        // 637 is no multiple of 12, as 12 times 53 is 636. Months rounded one by one could
        // therefore miss the total, and this is the figure to show it.
        QTest::keyClicks(total, u"637"_s);
        // Leaving the box is what makes the typed total take effect.
        QTest::keyClick(total, Qt::Key_Tab);
        // The question about the total comes once the focus change is over.
        testsupport::turnEventLoop();
        shownTotal = total->text();
        for (QLineEdit* box : forecaster->findChildren<QLineEdit*>(u"txtData"_s))
            boxes << box->text();
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/forecaster-total-in-program.png")));
        for (QPushButton* button : dialog.findChildren<QPushButton*>(u"cmdButton"_s)) {
            if (button->property("Index").toInt() == 0)
                button->click(); // OK
        }
    };
    program->command(u"Edit_Forecaster"_s);
    WXN8_Workbook::ToolHooks::reset();
    EXPECT_EQ(shownTotal, u"637"_s);
    ASSERT_EQ(boxes.size(), 12);
    double shownSum = 0;
    // The text is copied because removing the commas changes it in place. Without them a figure
    // with a thousands separator could not be read as a number.
    for (const QString& box : boxes)
        shownSum += QString(box).remove(u',').toDouble();
    EXPECT_EQ(shownSum, 637) << boxes.join(u' ').toStdString();
    double months = 0;
    for (int col = 3; col <= 14; ++col) {
        const double month = program->cell(u"Sales Forecast"_s, 5, col);
        // A fraction that the table merely shows rounded would fail here, even if all the months
        // added up.
        EXPECT_EQ(month, std::round(month)) << "a whole number of units, as shown, in column " << col;
        months += month;
    }
    EXPECT_EQ(months, 637);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 15), 637) << "the year";
}

namespace {

/** Right-clicks a cell of the table editor's grid and hands the context menu to `work` while it shows. */
bool onContextMenu(TableEditorInProgramProgram& program, int row, int col, const std::function<void(QMenu&)>& work)
{
    auto* grid = program.editor()->Workbook();
    bool shown = false;
    // An open menu can hold the right click in an event loop of its own. The timer, started before
    // the click, fires within that loop, so the menu is worked and closed from there and the click
    // can return.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the work begins, so that a menu action that handles events itself does
        // not start the work a second time.
        poll.stop();
        shown = true;
        work(*menu);
        menu->close();
    });
    poll.start(5);
    const QPoint point = grid->cellRect(row, col).center() - grid->viewport()->geometry().topLeft();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, point);
    // False when no menu was seen by then, so callers can tell that their work was never done.
    return shown;
}

// Looks for the exact caption among the menu's own entries, without going into submenus, and gives
// null when it is not there.
QAction* menuAction(QMenu& menu, const QString& caption)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

} // namespace

// Asks in two places, the active pane and the grid's context menu, whether Fill Right is offered,
// first for a block with a calculated row and then for input cells alone. The second time the menu
// entry is also used.
TEST_F(TableHostInTheProgram, FillRightIsOfferedOnlyWhereItFillsAndThenCopiesTheFirstMonth)
{
    const auto program = start();
    program->click(kSales);
    auto* grid = program->editor()->Workbook();
    WXN8_App::Actions::IComponent* pane = program->window()->PageView()->GetWorkspace()->activeIComponent();
    ASSERT_NE(pane, nullptr);

    // Units of both groups and their calculated total, January to March.
    program->clickCell(5, 3);
    // The Shift click extends the selection from C5 to E7, whose last row is the calculated total.
    QTest::mouseClick(grid->viewport(),
                      Qt::LeftButton,
                      Qt::ShiftModifier,
                      grid->cellRect(7, 5).center() - grid->viewport()->geometry().topLeft());
    ASSERT_EQ(grid->view().Selection(), u"$C$5:$E$7"_s);
    EXPECT_FALSE(pane->ActionAvailable(u"Fill_Right"_s)) << "Edit, Fill";
    // Starts out as true, so that a menu that never came up, or one without the entry, fails the
    // check below instead of passing it.
    bool offered = true;
    EXPECT_TRUE(onContextMenu(*program, 5, 3, [&](QMenu& menu) {
        QAction* fill = menuAction(menu, u"Fill Right"_s);
        ASSERT_NE(fill, nullptr);
        offered = fill->isEnabled() || menuAction(menu, u"Fill Down"_s)->isEnabled();
    }));
    EXPECT_FALSE(offered) << "the context menu agrees with Edit, Fill";

    // The first group's units alone: offered in both places, and the months take January's number.
    program->clickCell(5, 3);
    QTest::mouseClick(grid->viewport(),
                      Qt::LeftButton,
                      Qt::ShiftModifier,
                      grid->cellRect(5, 5).center() - grid->viewport()->geometry().topLeft());
    ASSERT_EQ(grid->view().Selection(), u"$C$5:$E$5"_s);
    EXPECT_TRUE(pane->ActionAvailable(u"Fill_Right"_s));
    const double january = program->cell(u"Sales Forecast"_s, 5, 3);
    // If January and February were equal, a fill that did nothing would not be noticed.
    ASSERT_NE(january, program->cell(u"Sales Forecast"_s, 5, 4)) << "the bakery's months differ";
    EXPECT_TRUE(onContextMenu(*program, 5, 3, [&](QMenu& menu) {
        QAction* fill = menuAction(menu, u"Fill Right"_s);
        ASSERT_NE(fill, nullptr);
        // Fatal, as triggering a disabled action does nothing and the months would then fail for a
        // reason harder to see.
        ASSERT_TRUE(fill->isEnabled());
        fill->trigger();
    }));
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 4), january);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 5), january);
    EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u'|').toStdString();
}

// Format, Column, AutoFit Selection, picked from the menu bar, leaves the keys with the table: Ctrl+Z straight after
// it puts the column's width back, and Edit offers Undo.
TEST_F(TableHostInTheProgram, AutoFitFromTheFormatMenuLeavesTheKeysWithTheTableSoCtrlZUndoesIt)
{
    const auto program = withTheMenuBarOnTheSales(3);
    auto* grid = program->editor()->Workbook();
    ASSERT_TRUE(keysIn(grid)) << "a click on a cell gives the table the keys";
    // The width to return to. Further down the test insists that AutoFit changed it, because
    // undoing no change would prove nothing.
    const int before = grid->view().ColWidth(3);
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program->window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    // The menu is opened before its entries are read or used, in the order a user would go.
    bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Format"_s));
    ASSERT_TRUE(bar->menuStrip().item(u"Format_ColumnAutoFit"_s).isEnabled());
    bar->OnCommand(&bar->menuStrip().item(u"Format_ColumnAutoFit"_s), true);
    QApplication::processEvents();
    ASSERT_NE(grid->view().ColWidth(3), before) << "the bakery's column is wider than its figures";

    EXPECT_TRUE(keysIn(grid));
    bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Edit"_s));
    EXPECT_TRUE(bar->menuStrip().item(u"Edit_Undo"_s).isEnabled());
    // The keys go to whatever widget has the focus at this moment, and to the window if none has.
    // Sending them to the grid directly would work even if the menu had kept the keyboard.
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : program->window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid->view().ColWidth(3), before);
}

namespace {

using testsupport::PrintTo;

/** A format the table editor puts on every table, showing its progress meanwhile. */
struct FormatOfEveryTableCase
{
    const char* name;
    std::function<void(TableEditorInProgramProgram&)> apply;
    /** Asked for in a dialog, which has the keys meanwhile. */
    bool fromADialog = false;
};

const FormatOfEveryTableCase kFormatsOfEveryTable[] = {
    {"ANewCurrency",
     [](TableEditorInProgramProgram& program) {
         // The symbol is handed over first, and the action that follows puts it on the tables.
         program.editor()->Execute(u"InitCurrencySymbols"_s, QVariantList{u"€"_s});
         program.editor()->DoAction(u"Format_ApplyCustomCurrency"_s);
     }},
    {"TheRegionalCurrency",
     [](TableEditorInProgramProgram& program) { program.editor()->DoAction(u"Format_ApplyRegionalCurrency"_s); }},
    {"TheDataEntryFormat",
     [](TableEditorInProgramProgram& program) {
         program.editor()->Execute(u"Format_ApplyDataEntryFormat2"_s,
                                   u"<format><font name=\"Tahoma\" bold=\"true\"/></format>"_s);
     }},
    {"TheTableFont",
     [](TableEditorInProgramProgram& program) {
         program.editor()->Execute(u"Format_ApplyTableFont"_s, u"Georgia"_s);
     }},
    // Tools, Options: the currency chosen on the tables page goes into every table as OK closes the dialog.
    {"ACurrencyChosenInToolsOptions",
     [](TableEditorInProgramProgram& program) {
         programtest::useOptions(program, u"frmPropsTables"_s, [](QWidget& page) {
             page.window()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(page.window()));
             programtest::chooseCurrency(page, u"€"_s);
         });
         // The window system makes the main window the active one again.
         program.window()->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(program.window()));
     },
     true},
};

class FormatOfEveryTable : public TableHostInTheProgram, public testing::WithParamInterface<FormatOfEveryTableCase>
{
};

// The table is held while a format goes over every table: the keys typed then, as the window system hands them on,
// and those typed after it go into the cell the user was on, in order.
TEST_P(FormatOfEveryTable, LeavesTheKeysWithTheTableAndTakesWhatIsTypedMeanwhile)
{
    const auto program = withTheMenuBarOnTheSales(4);
    auto* editor = program->editor();
    auto* grid = editor->Workbook();
    ASSERT_TRUE(keysIn(grid)) << "a click on a cell gives the table the keys";
    // Keys sent to the window itself take the route of real ones and reach the widget that has the
    // focus. Sent to the grid, they would not show where the keyboard is.
    QWindow* window = program->window()->windowHandle();
    bool held = false;
    QTimer hand;
    hand.setInterval(1);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        // Acts once, on the first tick that finds the editor disabled. It depends on the format
        // handling events while it runs, since otherwise the timer could not fire in between.
        if (held || editor->isEnabled())
            return;
        held = true;
        // In the dialog's case the keyboard belongs to the dialog while the table is held, so
        // nothing is typed then.
        if (!GetParam().fromADialog)
            QTest::keyClick(window, '1');
    });
    hand.start();
    GetParam().apply(*program);
    hand.stop();
    // A format that never disabled the table would make the rest pass without having tested the
    // keys typed meanwhile.
    ASSERT_TRUE(held) << "the table was never held";
    // The focus may return a little after the format is finished, so up to five seconds are
    // allowed before it is checked.
    testsupport::loopUntil([&] { return bool(keysIn(grid)); }, 5000);
    EXPECT_TRUE(keysIn(grid));
    QTest::keyClick(window, '2');
    QTest::keyClick(window, '3');
    QTest::keyClick(window, Qt::Key_Return);
    // The 1 typed while the table was held must come before the 2 and 3 typed afterwards, giving
    // 123. Without it only 23 is expected.
    const double typed = GetParam().fromADialog ? 23 : 123;
    EXPECT_TRUE(testsupport::loopUntil([&] { return program->cell(u"Sales Forecast"_s, 5, 4) == typed; }, 5000))
        << program->cell(u"Sales Forecast"_s, 5, 4);
}

INSTANTIATE_TEST_SUITE_P(InTheProgram,
                         FormatOfEveryTable,
                         testing::ValuesIn(kFormatsOfEveryTable),
                         testsupport::CaseName{});

} // namespace

// Renames the sales table and then its chart through the properties dialog. Each new title is
// looked for in the plan data and in the outline's tree, and the table's also in the editor's list
// of tables.
TEST_F(TableHostInTheProgram, TheOutlinesPropertiesRenameATableAndAChart)
{
    const auto program = start();
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program->window()->Navigator());
    ASSERT_NE(pane, nullptr);
    auto* outline = pane->planOutline()->superOutline();
    QStringList shown;
    // Works the dialog in the user's place and notes its title. The first call is for the table
    // and the second for the chart, which decides the name that is typed.
    WXN8_Document::DocumentHooks::current().showProperties = [&](WXN8_Workbook::frmPropsItem& dialog) {
        shown << dialog.windowTitle();
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        dialog.show();
        dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/") + dialog.objectName() +
                           u"-in-program.png"_s);
        dialog.titleBox()->setText(shown.size() == 1 ? u"Bread and cake sales"_s : u"Sales by month"_s);
        dialog.okButton()->click();
    };
    // The hook refers to the list above, so the guard takes it away before the list goes, also
    // when an assertion ends the test early.
    const auto reset = qScopeGuard([] { WXN8_Document::DocumentHooks::reset(); });
    // Reads the tree anew at each call and walks through all its levels, since a renamed item may
    // sit at any depth.
    const auto treeTitles = [&] {
        QStringList titles;
        auto* tree = outline->findChild<QTreeWidget*>();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            titles << (*it)->text(0);
        return titles;
    };

    program->click(kSales);
    outline->outline()->setSelectedItem(kSales);
    // The outline's signal is sent directly, in place of the menu entry, with the item already
    // shown and selected.
    emit outline->editProperties(kSales);
    QApplication::processEvents();
    const auto data = program->app->Document()->Workbook()->PlanDataObject()->Data();
    EXPECT_EQ(data->Tables()->Item(kSales)->Title(), u"Bread and cake sales"_s);
    EXPECT_TRUE(treeTitles().contains(u"Bread and cake sales"_s)) << treeTitles().join(u", "_s).toStdString();
    // The editor keeps its own list of tables in the title box, and it has to offer the new name
    // as well.
    QStringList offered;
    for (const auto& entry : program->editor()->Toolbars()->item(u"Title"_s).subItems().items())
        offered << entry->caption();
    EXPECT_TRUE(offered.contains(u"Bread and cake sales"_s));

    const QString salesChart = u"30000000000000000000000000000400"_s;
    program->click(salesChart);
    outline->outline()->setSelectedItem(salesChart);
    emit outline->editProperties(salesChart);
    QApplication::processEvents();
    EXPECT_EQ(data->Charts()->Item(salesChart)->Title(), u"Sales by month"_s);
    EXPECT_TRUE(treeTitles().contains(u"Sales by month"_s));
    // One dialog of each kind, in this order, and no further one.
    EXPECT_EQ(shown, (QStringList{u"Table Properties and Notes"_s, u"Chart Properties and Notes"_s}));
}

// F2 on an item the page does not show yet opens it before its label: leaving the table saves the title typed into
// its title box, and the outline is built anew meanwhile.
TEST_F(TableHostInTheProgram, F2OnAnotherItemAfterATitleTypedIntoTheTitleBoxRenamesThatItem)
{
    const auto program = start();
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(program->window()->Navigator());
    ASSERT_NE(pane, nullptr);
    WXN8_Outline::Outline* outline = pane->planOutline()->superOutline()->outline();
    program->click(kSales);
    // The title box is a combo box in the editor's toolbar, and its line edit is where the user
    // types.
    auto* box = qobject_cast<QComboBox*>(program->editor()->toolBarView()->widgetOf(u"Title"_s));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    box->lineEdit()->setFocus();
    QApplication::processEvents();
    box->lineEdit()->selectAll();
    // No Return is sent, so the title is still only in the box. It can reach the plan only if
    // leaving the table stores it.
    QTest::keyClicks(box->lineEdit(), u"Sales by month"_s);

    // The outline's selection is on Mission while the page still shows the table, as after a click the page did
    // not follow; the key reaches the tree with the title box still holding the keyboard.
    const QString mission = u"10000000000000000000000000000120"_s;
    outline->setSelectedItem(mission);
    QTest::keyClick(outline->treeView(), Qt::Key_F2);

    // The page must have moved to the item on which F2 was pressed before its label is edited.
    EXPECT_EQ(program->window()->PageView()->CurrentID(), mission);
    auto* label = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(label, nullptr) << "no label is being edited";
    // The title box is a line edit too, so the class alone would not do. Being inside the tree
    // tells the label from it.
    EXPECT_TRUE(outline->treeView()->isAncestorOf(label));
    // Only the end is compared, which leaves room for something in front of the title, such as an
    // outline number.
    EXPECT_TRUE(label->text().endsWith(u"Mission"_s)) << label->text().toStdString();
    const auto data = program->app->Document()->Workbook()->PlanDataObject()->Data();
    // The title typed earlier has to be in the plan although the outline changed items meanwhile.
    EXPECT_EQ(data->Tables()->Item(kSales)->Title(), u"Sales by month"_s);
    // Gives up the label's edit, so that the program is not taken down with one still open.
    QTest::keyClick(label, Qt::Key_Escape);
}

// Starts once without the setting and once with it. The setting is stored between the two
// sessions, while no program is running, so the second start is the first to see it.
TEST_F(TableHostInTheProgram, BuilderModeIsOffUnlessATemplateAuthorSwitchesItOn)
{
    {
        const auto program = start();
        EXPECT_FALSE(program->editor()->UseBuilder());
        program->app->ClosePlan();
    }
    ASSERT_TRUE(common::AppGlobal::SaveSetting(true, QString(), u"TableBuilder"_s, true));
    const auto program = start();
    program->click(kSales);
    EXPECT_TRUE(program->editor()->UseBuilder());
    EXPECT_TRUE(program->editor()->ActionEnabled(u"BuilderSetRange"_s));
    auto* chart = qobject_cast<WXN8_Workbook::Chart*>(
        program->window()->PageView()->GetWorkspace()->findChild<WXN8_Workbook::Chart*>());
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->UseBuilder()) << "the chart definitions are open to the author too";
}

struct CashPilotCase
{
    const char* name;
    int button; // the dialog's OK (0) or Cancel (1)
    bool kept;  // the tried collection days stay in the plan
};

class CashPilotInTheProgram : public TableHostInTheProgram, public testing::WithParamInterface<CashPilotCase>
{
};

// The pilot's sheet: its table's cash (row 2) and receivables (row 3) by month from column C, and the month's
// collection days (row 7), which the sample plan sets to 30. In a plan kept in euros, customers taking 90 days instead
// of 30 owe the first month's sales at its end, as the plan's own cash flow counts them.
TEST_P(CashPilotInTheProgram, TheToolOverTheCashFlowTriesCollectionDaysOnThePlansOwnModel)
{
    const CashPilotCase& c = GetParam();
    {
        QFile file(plan);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Replacing text that is not there would silently change nothing, and the plan would go on
        // with its old currency.
        ASSERT_TRUE(text.contains(u"<tablesettings/>"_s));
        // The currency goes into the plan file before the program opens it, as part of the
        // settings of the tables.
        text.replace(u"<tablesettings/>"_s,
                     u"<tablesettings><setting id=\"currencysymbol\"><type>8</type><value>\u20AC</value></setting>"
                     u"</tablesettings>"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    const auto program = start();
    // Customers buy on credit: the pilot has receivables to try.
    answerPlanSetup(*program, [](const QString& id, QWidget* page) {
        if (id == u"stepSetReceivables1")
            qobject_cast<Wxn8_SettingRZK::OptionPage*>(page)->body()->setPOptionIndex(1);
    });
    program->click(u"20000000000000000000000000001100"_s); // Cash Flow
    const QString pilot = u"Cash Pilot"_s;
    auto* workbook = program->app->Document()->Workbook();
    // Reads the plan's cash balance for a month, from 1 to 12, by the range's name, so no row of
    // the cash flow sheet is assumed.
    const auto planCash = [&](int month) { return com::CDbl(workbook->GetRangeValues(u"CashBalance"_s, 1, month)); };
    const auto days = [&] { return com::CDbl(workbook->GetRangeValues(u"CP_CollectionDays_Variable1"_s, 1, 1)); };
    const double sales = program->cell(u"Profit and Loss"_s, 4, 3);
    // December's cash under the plan's own terms; it must come back after Cancel and must differ
    // after OK.
    const double cashBefore = planCash(12);
    ASSERT_GT(sales, 0);
    ASSERT_EQ(days(), 30);

    int shown = 0;
    double owedTried = 0;
    double cashTried = 0;
    QStringList asked;
    // Collects the titles of the questions and answers each with yes. How many were asked is
    // compared later: one after OK, none after Cancel.
    WXN8_Workbook::ToolHooks::current().message = [&](const WXN8_Workbook::ToolMessage& message) {
        asked << message.title;
        return WXN8_Workbook::ToolAnswer::Yes;
    };
    WXN8_Workbook::ToolHooks::current().showModal = [&](QDialog& dialog) {
        ++shown;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* form = qobject_cast<WXN8_Workbook::frmCashPilot*>(&dialog);
        ASSERT_NE(form, nullptr);
        // The plan's own terms give the plan's own cash, in the plan's currency.
        EXPECT_NEAR(program->cell(pilot, 2, 14), cashBefore, 0.01);
        // At 30 days the first month's sales come in during the next month, so all of them are
        // owed at the end of the first.
        EXPECT_NEAR(program->cell(pilot, 3, 3), sales, 0.01) << "paid the month after";
        const QString owed = form->CashPilot1()->grid()->view().FormattedTextRC(3, 3);
        EXPECT_TRUE(owed.contains(u"\u20AC"_s) && !owed.contains(u'$')) << owed.toStdString();
        QLineEdit* box = nullptr;
        // The input boxes share an object name, and index 0 is the one for the collection days.
        for (QLineEdit* input : form->CashPilot1()->findChildren<QLineEdit*>(u"txtInput"_s)) {
            if (input->property("Index").toInt() == 0)
                box = input;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), u"30"_s) << "the plan's own collection days";
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, u"90"_s);
        // Both figures are taken while the dialog is still open, because Cancel puts the old terms
        // back.
        owedTried = program->cell(pilot, 3, 3);
        cashTried = program->cell(pilot, 2, 14);
        EXPECT_NEAR(cashTried, planCash(12), 0.01) << "the plan's cash flow with the days tried";
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/cash-pilot-in-program.png")));
        form->cmdButton(c.button)->click();
    };
    QWidget* tool = program->editor()->toolBarView()->widgetOf(u"cashpilot"_s);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isVisible());
    // The tool is clicked in the toolbar, which tests the way from the button to the dialog along
    // with the dialog.
    QTest::mouseClick(tool, Qt::LeftButton);
    WXN8_Workbook::ToolHooks::reset();

    ASSERT_EQ(shown, 1);
    // After one month only one month has been sold, so 90 days can leave no more owing than that.
    EXPECT_NEAR(owedTried, sales, 0.01) << "the first month's sales, not three months of them";
    EXPECT_LT(cashTried, cashBefore) << "money owed longer is not in the bank";
    EXPECT_EQ(asked.size(), c.kept ? 1 : 0) << asked.join(u'|').toStdString();
    // The days have to agree with the button pressed, here in the plan's range and below on the
    // pilot's own sheet.
    EXPECT_EQ(days(), c.kept ? 90 : 30);
    EXPECT_EQ(program->cell(pilot, 7, 3), c.kept ? 90 : 30);
    EXPECT_NEAR(planCash(12), c.kept ? cashTried : cashBefore, 0.01);
    // The year-end receivables on the balance sheet and December's on the pilot's sheet, column
    // 14, come from one model and must agree after either button.
    EXPECT_NEAR(program->cell(u"Balance Sheet"_s, 6, 3), program->cell(pilot, 3, 14), 0.01) << "receivables";
    EXPECT_NEAR(program->cell(u"Balance Sheet"_s, 19, 3), 0, 0.01);
}

const CashPilotCase kCashPilotCases[] = {
    {"OkKeepsThem", 0, true},
    {"CancelPutsThePlanBack", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Buttons, CashPilotInTheProgram, testing::ValuesIn(kCashPilotCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The title is changed in the same visit, after the print options were opened from the dialog, so
// that side trip must not cost the user the dialog or the entry.
TEST_F(TableHostInTheProgram, ThePropertiesToolOpensTheTablesDialogWhosePrintOptionsOpenThePrintOptions)
{
    const auto program = start();
    program->click(kSales);
    ASSERT_FALSE(program->editor()->UseBuilder());
    QStringList seen;
    WXN8_Document::DocumentHooks::current().showProperties = [&](WXN8_Workbook::frmPropsItem& dialog) {
        seen << dialog.windowTitle();
        // Pressed while the properties dialog is open. The form it leads to is looked for by name
        // in the list of prompts further down.
        dialog.printOptionsButton()->click();
        dialog.titleBox()->setText(u"Bakery sales"_s);
        dialog.okButton()->click();
    };
    QWidget* tool = program->editor()->toolBarView()->widgetOf(u"properties"_s);
    ASSERT_NE(tool, nullptr);
    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{u"Table Properties and Notes"_s});
    EXPECT_TRUE(program->prompts.asked.contains(u"frmPropsPrinting"_s))
        << program->prompts.asked.join(u'|').toStdString();
    EXPECT_EQ(program->app->Document()->Plandata()->Data()->Tables()->Item(kSales)->Title(), u"Bakery sales"_s);
}

struct ImportedSheetCase
{
    const char* name;
    QString shownBefore; // the item on the screen while the wizard runs
};

class ImportedSheetInTheProgram : public TableHostInTheProgram, public testing::WithParamInterface<ImportedSheetCase>
{
};

// Steps through the import wizard with a spreadsheet file, goes to the table this made and
// compares the grid with the book's new sheet. The parameter sets what was on the screen
// meanwhile, a topic or another table.
TEST_P(ImportedSheetInTheProgram, TheNewTableShowsTheSheetsCellsWithoutReopeningThePlan)
{
    const auto program = start();
    program->click(GetParam().shownBefore);
    // File, Import: a spreadsheet file, its first sheet picked.
    bool ran = false;
    // Registered before the wizard is opened, because the call that opens it keeps control until
    // the wizard is done. The flag shows afterwards that this code ran at all.
    testsupport::whenModal<QDialog>([&](QDialog* window) {
        ran = true;
        const auto next = [&] { window->findChild<QPushButton*>(u"cmdNext"_s)->click(); };
        // Finds the page of a class that is visible at the moment, or null. The argument serves
        // only to name the class and is always a null pointer.
        const auto shown = [&]<class Page>(Page*) -> Page* {
            for (Page* page : window->findChildren<Page*>()) {
                if (page->isVisible())
                    return page;
            }
            return nullptr;
        };
        auto* kinds = shown(static_cast<Wxn8_ImportWizard::ImportTypeStep*>(nullptr));
        ASSERT_NE(kinds, nullptr);
        // The list counts from 0, so this is its second entry, the one for a spreadsheet file.
        kinds->Listbox()->setCurrentRow(1);
        next();
        auto* file = shown(static_cast<Wxn8_ImportWizard::GetFileStep*>(nullptr));
        ASSERT_NE(file, nullptr);
        file->Text()->setText(QStringLiteral(WXN8_FIXTURES_DIR "/../../../../platform/sheet/io/tests/fixtures/"
                                                               "libreoffice-made.xlsx"));
        next();
        auto* sheets = shown(static_cast<Wxn8_ImportWizard::ShowXlsStep*>(nullptr));
        ASSERT_NE(sheets, nullptr) << program->prompts.asked.join(u'|').toStdString();
        QListWidget* list = sheets->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 1);
        // The sheet is chosen by its check mark; making its row the current one would be a
        // different thing.
        list->item(0)->setCheckState(Qt::Checked);
        next();
        // Dismisses a wizard that is still open after its last page, so that the call which opened
        // it can return.
        if (window->isVisible())
            window->reject();
    });
    program->app->ImportWizard();
    ASSERT_TRUE(ran);
    // The new table carries the title of the imported sheet, and this is the only thing known
    // about it beforehand. Its id is taken from the item found.
    const auto table =
        program->app->Document()->Plandata()->Data()->Tables()->ItemByPropertyValue(u"title"_s, u"Inputs"_s);
    ASSERT_NE(table, nullptr);

    // The user goes to the new table in the outline.
    program->click(table->ID());
    auto* editor = program->editor();
    ASSERT_EQ(editor->CurrentID(), table->ID());
    EXPECT_TRUE(editor->Workbook()->isVisible());
    platform::sheet::Book& book = program->book();
    const int sheet = book.sheetIndex(u"Inputs"_s);
    ASSERT_GT(sheet, 0);
    const platform::sheet::View& grid = editor->Workbook()->view();
    EXPECT_EQ(grid.CurrentSheet(), sheet);
    // The grid's limits must cover the new sheet. Limits left from the table shown before could
    // cut off its cells.
    EXPECT_GE(grid.MaxRow(), book.lastUsedRow(sheet));
    EXPECT_GE(grid.MaxCol(), book.lastUsedColumn(sheet));
    EXPECT_EQ(grid.FormattedTextRC(2, 2), u"40"_s);
    // Hidden rows and columns belong to the view, so any left from the previous table would hide
    // cells that the book has.
    for (int col = 1; col <= book.lastUsedColumn(sheet); ++col)
        EXPECT_FALSE(grid.ColHidden(col)) << col;
    for (int row = 1; row <= book.lastUsedRow(sheet); ++row)
        EXPECT_FALSE(grid.RowHidden(row)) << row;
    EXPECT_TRUE(testsupport::saveScreenshot(*program->window(),
                                            u"imported-sheet-in-main-window-"_s + QLatin1StringView(GetParam().name)));
}

const ImportedSheetCase kImportedSheetCases[] = {
    {"FromATopic", u"10000000000000000000000000000100"_s},
    {"FromATable", kSales},
};
INSTANTIATE_TEST_SUITE_P(Cases,
                         ImportedSheetInTheProgram,
                         testing::ValuesIn(kImportedSheetCases),
                         testsupport::CaseName{});
