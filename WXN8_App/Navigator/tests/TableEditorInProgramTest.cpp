// The table editor in the running program: the real application, main window, navigator and plan document on the
// sample edition, driven with the mouse and keys as a user would.
#include "ProgramInProcess.h"

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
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
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kSales = u"20000000000000000000000000000400"_s;

/** The program with the table editor's own helpers. */
struct Program : programtest::ProgramInProcess
{
    using ProgramInProcess::ProgramInProcess;

    WXN8_App::PageView::TableWrap* tableHost() const
    {
        return qobject_cast<WXN8_App::PageView::TableWrap*>(window()->PageView()->GetWorkspace()->GetTableEditor());
    }
    WXN8_Workbook::Spreadsheet* editor() const { return tableHost()->TableEditor(); }
    platform::sheet::Book& book() const { return app->Document()->Workbook()->BookViewMaster()->BookView()->book(); }
    double cell(const QString& sheet, int row, int col) const
    {
        return book().value(book().sheetIndex(sheet), row, col).number();
    }
    /** A click on a cell of the table editor's grid. */
    void clickCell(int row, int col)
    {
        auto* grid = editor()->Workbook();
        const QPoint point = grid->cellRect(row, col).center() - grid->viewport()->geometry().topLeft();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, point);
    }
};

TEST(TableEditorInTheProgram, AMonthsUnitsTypedIntoTheSalesForecastRecalculateAndAreSavedWithThePlan)
{
    ASSERT_TRUE(kEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.path("work") + u"/bakery.sbp"_s;
    QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);

    double yearBefore = 0;
    {
        Program program(machine);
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
        const QPoint march = grid->cellRect(5, 5).center() - grid->viewport()->geometry().topLeft();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, march);
        QTest::keyClicks(grid, u"1500"_s);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 5), 1500);
        const double yearAfter = program.cell(u"Sales Forecast"_s, 5, 15);
        EXPECT_EQ(yearAfter, yearBefore + 1500 - 980) << "March held 980 loaves";
        EXPECT_EQ(program.cell(u"Profit and Loss"_s, 4, 5) - program.cell(u"Profit and Loss"_s, 4, 3),
                  (1500 - 900) * 5.0 + (24 - 20) * 220.0)
            << "March's sales follow the units";

        program.command(u"Edit_Undo"_s);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 5), 980);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 15), yearBefore);
        program.command(u"Edit_Redo"_s);
        EXPECT_EQ(program.cell(u"Sales Forecast"_s, 5, 15), yearAfter);

        // The row help follows the row after a pause; the screenshot shows it below the table.
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::qWait(WXN8_App::PageView::TableWrap::kRowHelpDelay + 1500);
        auto* help = program.window()->PageView()->GetWorkspace()->contextHelp();
        EXPECT_TRUE(help->isVisible()) << "row-by-row help is on at first start";
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(program.window()->grab().save(
            QStringLiteral(WXN8_BINARY_DIR "/screenshots/table-editor-in-main-window.png")));

        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
        program.app->ClosePlan();
    }

    // Started again: the month is in the workbook and in the plan's table block.
    Program again(machine);
    ASSERT_TRUE(again.open(plan));
    EXPECT_EQ(again.cell(u"Sales Forecast"_s, 5, 5), 1500);
    EXPECT_EQ(again.cell(u"Sales Forecast"_s, 5, 15), yearBefore + 1500 - 980);
    EXPECT_NE(again.cell(u"Profit and Loss"_s, 4, 3), 0);
    platform::xml::XmlDocument saved;
    ASSERT_TRUE(saved.load(plan));
    const auto tables = saved.documentElement().selectNodes(u"//tableitem"_s);
    QString blocks;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (tables.item(i).attribute(u"id"_s) == kSales)
            blocks = tables.item(i).selectSingleNode(u"./tableblocks"_s).xml();
    }
    EXPECT_TRUE(blocks.contains(u">1500<"_s)) << blocks.left(2000).toStdString();
}

/** The program on a fresh machine with a plan file of the sample edition. */
class TableHostInTheProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.path("work") + u"/bakery.sbp"_s;
        QFile::copy(machine.sampleEdition() + u"/default.xml"_s, plan);
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    }

    std::unique_ptr<Program> start()
    {
        auto program = std::make_unique<Program>(machine);
        EXPECT_TRUE(program->open(plan));
        program->window()->resize(1100, 760);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program->window()));
        return program;
    }

    shelltest::ShellMachine machine;
    QString plan;
};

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
    EXPECT_TRUE(host->ActionAvailable(u"edit_copy"_s));
    EXPECT_FALSE(host->ActionAvailable(u"format_font"_s));
    EXPECT_EQ(editor->ViewMode(), WXN8_Workbook::tcvYear2) << "the sample edition offers a second year";
    EXPECT_TRUE(editor->ShowTabs());
    EXPECT_FALSE(host->HasChanged());
    program->clickCell(5, 4);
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
    program->click(u"20000000000000000000000000001000"_s);
    program->click(kSales);
    EXPECT_FALSE(document->IsDirty()) << "tables shown, nothing typed";

    program->clickCell(5, 4);
    QTest::keyClicks(program->editor()->Workbook(), u"777"_s);
    QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
    EXPECT_TRUE(document->IsDirty()) << "a typed number is a change of the plan";
}

TEST_F(TableHostInTheProgram, RowHelpFollowsTheRowTheUserStopsOn)
{
    const auto program = start();
    program->click(kSales);
    auto* host = program->tableHost();
    QStringList pages;
    QObject::connect(
        host, &WXN8_App::PageView::TableWrap::ShowContextHelpEvent, [&](const QString& html) { pages << html; });
    program->clickCell(9, 3); // Loaves and cakes, unit price
    program->clickCell(5, 3); // Loaves and cakes, units: typed in
    EXPECT_TRUE(pages.isEmpty()) << "built once, after the pause";
    QTest::qWait(WXN8_App::PageView::TableWrap::kRowHelpDelay + 500);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"Row 5: Loaves and cakes"_s)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(u"Enter how many units"_s));
    EXPECT_TRUE(pages[0].contains(u"disabled style=\"cursor:default\">Formula Backstep..."_s))
        << "no formula to step back through";

    for (int row = 5; row < 23; ++row) // down to Gross margin %, a formula, without stopping
        QTest::keyClick(program->editor()->Workbook(), Qt::Key_Down);
    QTest::qWait(WXN8_App::PageView::TableWrap::kRowHelpDelay + 500);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(u"gross margin as a share of sales"_s)) << "found as gross_margin_percent";
    EXPECT_TRUE(pages[1].contains(u"<a href=\"wxn:Edit_FormulaBackstep\">Formula Backstep...</a>"_s));

    // Another table: the help asks for a row at once, and the table starts unchanged.
    program->click(u"20000000000000000000000000001000"_s);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2], u"Select a row of the table to see help on it."_s);
    EXPECT_FALSE(host->HasChanged());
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
        auto* button = editor->findChild<QWidget*>(u"rowbyrowhelp"_s);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(toggled, QList<bool>{false});
        EXPECT_FALSE(program->window()->PageView()->GetWorkspace()->contextHelp()->isVisible());
        program->app->ClosePlan();
    }
    const auto program = start();
    program->click(kSales);
    EXPECT_EQ(program->editor()->DoAction(u"rowhelpstatus"_s), QVariant(false));
}

TEST_F(TableHostInTheProgram, ARowInsertedIntoTheSalesForecastIsCountedInTheTotalsBelowIt)
{
    const auto program = start();
    program->click(kSales);
    program->typedLabel = u"Wholesale orders"_s;
    program->clickCell(6, 3); // Catering orders, the last product of the unit sales
    program->command(u"Insert_Rows"_s);

    EXPECT_EQ(program->editor()->Workbook()->view().TextRC(6, 1), u"Wholesale orders"_s);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 7, 3), 20) << "catering moved down";
    program->clickCell(6, 3);
    QTest::keyClicks(program->editor()->Workbook(), u"150"_s);
    QTest::keyClick(program->editor()->Workbook(), Qt::Key_Return);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 8, 3), 900 + 150 + 20) << "total unit sales";
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 6, 15), 150) << "the year total of the new row";
    EXPECT_TRUE(program->tableHost()->HasChanged());
    EXPECT_TRUE(program->app->Document()->IsDirty());
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(program->window()->grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/sales-row-inserted.png")));
    ASSERT_TRUE(program->app->SavePlan(QString(), true));
}

TEST_F(TableHostInTheProgram, ABlockCopiedFromOneTableIsPastedIntoAnotherAndCountedInItsTotals)
{
    const auto program = start();
    const QString profit = u"20000000000000000000000000001000"_s;
    program->click(kSales);
    program->clickCell(10, 3); // the catering price, January to March
    program->editor()->Workbook()->view().SetSelection(10, 3, 10, 5);
    program->command(u"Edit_Copy"_s);

    program->click(profit);
    ASSERT_EQ(program->editor()->CurrentID(), profit);
    const double expenses = program->cell(u"Profit and Loss"_s, 15, 4);
    program->clickCell(12, 3); // marketing, January
    program->command(u"Edit_Paste"_s);
    for (int col = 3; col <= 5; ++col)
        EXPECT_EQ(program->cell(u"Profit and Loss"_s, 12, col), 220) << col;
    EXPECT_EQ(program->cell(u"Profit and Loss"_s, 15, 4), expenses - 400 + 220) << "total operating expenses";
    EXPECT_TRUE(program->tableHost()->HasChanged());
    EXPECT_TRUE(program->prompts.asked.isEmpty()) << program->prompts.asked.join(u'|').toStdString();
}

} // namespace

TEST_F(TableHostInTheProgram, TheForecasterOnTheSalesRowWritesADraggedMonthBackIntoTheTable)
{
    const auto program = start();
    program->click(kSales);
    program->clickCell(5, 4); // Loaves and cakes, units in February
    const double marchBefore = program->cell(u"Sales Forecast"_s, 5, 5);
    const double yearBefore = program->cell(u"Sales Forecast"_s, 5, 15);
    int shown = 0;
    WXN8_Workbook::ToolHooks::current().showModal = [&](QDialog& dialog) {
        ++shown;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* forecaster = dialog.findChild<WXN8_Workbook::Forecaster*>(u"Forecaster1"_s);
        ASSERT_NE(forecaster, nullptr);
        ASSERT_EQ(forecaster->Columns(), 12);
        QWidget* march = nullptr;
        for (QWidget* point : forecaster->findChildren<QWidget*>(u"picPoint"_s)) {
            if (point->property("Index").toInt() == 3)
                march = point;
        }
        ASSERT_NE(march, nullptr);
        const QPoint grab(march->width() / 2, march->height() / 2);
        QTest::mousePress(march, Qt::LeftButton, {}, grab);
        QTest::mouseMove(march, grab - QPoint(0, 40));
        QTest::mouseRelease(march, Qt::LeftButton, {}, grab - QPoint(0, 40));
        EXPECT_GT(forecaster->month(3), marchBefore) << "dragged up";
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/forecaster-in-program.png")));
        for (QPushButton* button : dialog.findChildren<QPushButton*>(u"cmdButton"_s)) {
            if (button->property("Index").toInt() == 0)
                button->click(); // OK
        }
    };
    program->command(u"Edit_Forecaster"_s);
    WXN8_Workbook::ToolHooks::reset();
    ASSERT_EQ(shown, 1);
    const double march = program->cell(u"Sales Forecast"_s, 5, 5);
    EXPECT_GT(march, marchBefore) << "the table's March cell";
    EXPECT_DOUBLE_EQ(program->cell(u"Sales Forecast"_s, 5, 15), yearBefore + march - marchBefore) << "the year";
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 5, 4), 940) << "the other months keep their numbers";
    EXPECT_TRUE(program->tableHost()->HasChanged());
}
