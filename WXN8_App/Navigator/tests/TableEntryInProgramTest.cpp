// Entries into the tables of the running program, with the program's own message boxes answered by Escape as a user
// would: whichever way an entry reaches an input cell (typed, typed again over a refusal, pasted, filled, the
// function dialog), the cell takes a figure, a date or a label as it shows them, or the entry is refused with a box,
// and the saved workbook holds no text in a figure's cell; a cleared input cell stays an input cell.
#include "TableEditorInProgram.h"

#include "WXN8_Workbook/tests/FiguresOnScreen.h"

#include "WXN8_App/Helper/frmHelp.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/frmInsertFunction.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/EventLoop.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using programtest::TableEditorInProgramProgram;

namespace {

const bool kTableEntryEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kEntryStartup = u"20000000000000000000000000000100"_s;
const QString kEntrySales = u"20000000000000000000000000000400"_s;
const QString kEntryMilestones = u"20000000000000000000000000000700"_s;
const QString kEntryAssumptions = u"20000000000000000000000000000900"_s;
const QString kEntryCash = u"20000000000000000000000000001100"_s;

/** Every box the program shows, as "title: text", each answered with Escape; the function dialog picks ABS. */
struct EntryAnswerer
{
    EntryAnswerer()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                said << box->windowTitle() + u": "_s + box->text();
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (auto* dialog = qobject_cast<WXN8_Workbook::frmInsertFunction*>(modal)) {
                auto* list = dialog->findChild<QListWidget*>(u"List1"_s);
                list->setCurrentItem(list->findItems(u"ABS"_s, Qt::MatchExactly).value(0));
                dialog->findChild<QPushButton*>(u"cmdButton0"_s)->click();
            }
        });
        timer.start(10);
    }
    /** The titles of the boxes said so far. */
    QStringList titles() const
    {
        QStringList out;
        for (const QString& line : said)
            out << line.section(u": "_s, 0, 0);
        return out;
    }
    /** Turns the event loop until `count` boxes were said and none is up. */
    bool waitFor(qsizetype count) const
    {
        const bool done =
            testsupport::loopUntil([&] { return said.size() >= count && !QApplication::activeModalWidget(); });
        for (int i = 0; i < 3; ++i)
            testsupport::turnEventLoop();
        return done;
    }

    QTimer timer;
    QStringList said;
};

/** A way an entry reaches a cell. */
enum class EntryPath {
    Typed,            // typed, then Return
    TypedThenTab,     // typed, then Tab
    TypedAfterDelete, // Delete on the cell, then typed and Return
    OverARefusal,     // "$" and Return, the box; a click on the second cell (emptied first), the box again; Delete,
                      // the entry typed after the "$" and Return
    Pasted,           // the entry on the clipboard (tabs between cells), Ctrl+V on the cell
    FilledRight,      // the cell to the second cell of its row selected, Fill Right
    FunctionDialog,   // Insert Function, ABS, OK, then Return
};

/** A cell of a table's sheet and what it holds after the entry: a number, a text, or nothing. */
struct HeldValue
{
    int row;
    int col;
    QVariant value;
};

struct EntryCase
{
    const char* name;
    QString table;
    const char* sheet;
    int row;
    int col;
    EntryPath path;
    const char* entry;
    /** The titles of the boxes said, in order; none when the entry is taken. */
    QStringList boxes;
    std::vector<HeldValue> held;
    int secondRow = 0;
    int secondCol = 0;
};

double entryDate(int year, int month, int day)
{
    return platform::sheet::serialFromDate(year, month, day);
}

const QVariant kEntryNothing;

// The bakery's figures: Sales Forecast C5 900 units, I9 and J9 a price of $5.00; General Assumptions C5 a growth of
// 10.0 %; Start-up B21 the loan of $15,000, B23 its rate, 6.50%, "% a year"; Cash Flow H23 June's equipment bought and
// F19 April's loans received, none; Milestones A4 a milestone's name, B4 and C4 its dates, D4 its budget of $300.
const EntryCase kEntries[] = {
    {"EquipmentBoughtBelowZero",
     kEntryCash,
     "Cash Flow",
     23,
     8,
     EntryPath::Typed,
     "-20000",
     {u"Not a purchase"_s},
     {{23, 8, 0.0}}},
    {"ALoanReceivedBelowZeroPasted",
     kEntryCash,
     "Cash Flow",
     19,
     6,
     EntryPath::Pasted,
     "-50000",
     {u"Not a loan received"_s},
     {{19, 6, 0.0}}},
    {"AStartUpLoanBelowZero",
     kEntryStartup,
     "Start-up",
     21,
     2,
     EntryPath::Typed,
     "-15000",
     {u"Not a loan received"_s},
     {{21, 2, 15000.0}}},
    {"DrawingsBelowZeroAreMoneyPutIn",
     kEntryCash,
     "Cash Flow",
     22,
     8,
     EntryPath::Typed,
     "-500",
     {},
     {{22, 8, -500.0}}},
    {"AFormulaCallingAnUnknownFunction",
     kEntrySales,
     "Sales Forecast",
     5,
     3,
     EntryPath::Typed,
     "=GROWTHRATE(2)",
     {u"Unknown function"_s},
     {{5, 3, 900.0}}},
    {"AWordAfterDeleteInUnits",
     kEntrySales,
     "Sales Forecast",
     5,
     3,
     EntryPath::TypedAfterDelete,
     "abc",
     {u"Not a figure"_s},
     {{5, 3, kEntryNothing}}},
    {"BlanksInAPrice", kEntrySales, "Sales Forecast", 9, 9, EntryPath::Typed, "   ", {}, {{9, 9, kEntryNothing}}},
    {"BlanksEndedByTabInUnits",
     kEntrySales,
     "Sales Forecast",
     5,
     3,
     EntryPath::TypedThenTab,
     " ",
     {},
     {{5, 3, kEntryNothing}}},
    {"APerCentSignInUnits",
     kEntrySales,
     "Sales Forecast",
     5,
     3,
     EntryPath::Typed,
     "7%",
     {u"Not a per cent cell"_s},
     {{5, 3, 900.0}}},
    {"ANumberTooLargeInUnits",
     kEntrySales,
     "Sales Forecast",
     5,
     3,
     EntryPath::Typed,
     "1e309",
     {u"Figure too large"_s},
     {{5, 3, 900.0}}},
    {"AWordOverARefusedPrice",
     kEntrySales,
     "Sales Forecast",
     9,
     9,
     EntryPath::OverARefusal,
     "abc",
     {u"Not a figure"_s, u"Not a figure"_s, u"Not a figure"_s},
     {{9, 9, 5.0}, {9, 10, kEntryNothing}},
     9,
     10},
    {"AWordPastedIntoUnits",
     kEntrySales,
     "Sales Forecast",
     5,
     3,
     EntryPath::Pasted,
     "abc",
     {u"Not a figure"_s},
     {{5, 3, 900.0}}},
    {"TheFunctionDialogsCallInAPrice",
     kEntrySales,
     "Sales Forecast",
     9,
     9,
     EntryPath::FunctionDialog,
     "",
     {u"Not a figure"_s},
     {{9, 9, 5.0}}},
    {"AWordAfterDeleteInAPerCentCell",
     kEntryAssumptions,
     "General Assumptions",
     5,
     3,
     EntryPath::TypedAfterDelete,
     "ten",
     {u"Not a figure"_s},
     {{5, 3, kEntryNothing}}},
    {"APerCentSignInARowOfPerCent", kEntryStartup, "Start-up", 23, 2, EntryPath::Typed, "6%", {}, {{23, 2, 6.0}}},
    {"ADateTypedIntoADate",
     kEntryMilestones,
     "Milestones",
     4,
     2,
     EntryPath::Typed,
     "2027-03-15",
     {},
     {{4, 2, entryDate(2027, 3, 15)}}},
    {"AWordInADate",
     kEntryMilestones,
     "Milestones",
     4,
     2,
     EntryPath::Typed,
     "soon",
     {u"Not a date"_s},
     {{4, 2, entryDate(2026, 11, 1)}}},
    {"AMilestonePastedWithItsNameDatesAndBudget",
     kEntryMilestones,
     "Milestones",
     4,
     1,
     EntryPath::Pasted,
     "Oven hire\t2027-03-15\t2027-03-20\t$1,200",
     {},
     {{4, 1, u"Oven hire"_s}, {4, 2, entryDate(2027, 3, 15)}, {4, 3, entryDate(2027, 3, 20)}, {4, 4, 1200.0}}},
    {"ANameFilledRightOverDatesAndBudget",
     kEntryMilestones,
     "Milestones",
     4,
     1,
     EntryPath::FilledRight,
     "",
     {u"Not a date"_s},
     {{4, 1, u"Business plan finished"_s}, {4, 2, entryDate(2026, 11, 1)}, {4, 4, 300.0}},
     4,
     4},
};

/** The program on a plan with the bakery's figures, its table editor's boxes the program's own. */
class BakeryTablesInTheProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kTableEntryEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = machine.copySamplePlan(u"bakery.sbp"_s);
        ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
        program = std::make_unique<TableEditorInProgramProgram>(machine);
        ASSERT_TRUE(program->open(plan));
        program->window()->resize(1100, 760);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->window()));
        // The window active, so that a click on a cell gives the table the keys and the menu bar's shortcuts act there.
        program->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program->window()));
        // The program's own boxes, as a user meets them.
        WXN8_Workbook::EditorHooks::reset();
    }
    void TearDown() override { program.reset(); }

    platform::sheet::grid::GridWidget* grid() const { return program->editor()->Workbook(); }
    /** Keys go where the keyboard sends them: the cell's editor while it is open, else the grid. */
    QWidget* keys() const
    {
        auto* editor = grid()->findChild<QLineEdit*>(u"cellEditor"_s);
        return grid()->isEditing() && editor ? static_cast<QWidget*>(editor) : static_cast<QWidget*>(grid());
    }
    void type(const QString& text) { QTest::keyClicks(keys(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(keys(), k, modifiers); }

    shelltest::ShellMachine machine;
    QString plan;
    std::unique_ptr<TableEditorInProgramProgram> program;
};

class EntryIntoATableInTheProgram : public BakeryTablesInTheProgram, public testing::WithParamInterface<EntryCase>
{
};

QString describeHeld(const platform::sheet::Value& value)
{
    return value.isEmpty() ? u"(nothing)"_s : value.isText() ? u'"' + value.text() + u'"' : value.toText();
}

QString describeHeld(const QVariant& value)
{
    if (!value.isValid())
        return u"(nothing)"_s;
    if (value.typeId() == QMetaType::QString)
        return u'"' + value.toString() + u'"';
    return platform::sheet::Value::fromNumber(value.toDouble()).toText();
}

/** The unlocked cells of the model's sheets that show figures or dates and hold a text; errors in the statements. */
QStringList textInFigureCells(const platform::sheet::Book& book)
{
    QStringList found;
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        const bool statement =
            QStringList{u"Profit and Loss"_s, u"Cash Flow"_s, u"Balance Sheet"_s}.contains(book.sheetName(sheet));
        for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
            for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
                const platform::sheet::Value value = book.value(sheet, row, col);
                const platform::sheet::CellFormat format = book.format(sheet, row, col);
                const bool figureCell =
                    !format.locked && format.numberFormat.compare(u"General"_s, Qt::CaseInsensitive);
                if ((figureCell && value.isText()) || (statement && value.isError()))
                    found << book.sheetName(sheet) + u'!' + platform::sheet::columnName(col) + QString::number(row) +
                                 u' ' + describeHeld(value);
                // A few name the fault: a text in a figure's cell turns every total after it into errors.
                if (found.size() == 5)
                    return found;
            }
        }
    }
    return found;
}

TEST_P(EntryIntoATableInTheProgram, HoldsWhatItsCellTakesOrIsRefusedWithABox)
{
    const EntryCase& c = GetParam();
    // The milestones, the dated table, are no item of the plan's outline: the editor, shown on another table, shows
    // them from the workbook.
    program->click(c.table == kEntryMilestones ? kEntrySales : c.table);
    if (c.table == kEntryMilestones)
        program->editor()->Display(c.table);
    ASSERT_EQ(program->editor()->CurrentID(), c.table);
    const QString entry = QString::fromUtf8(c.entry);
    EntryAnswerer answerer;
    switch (c.path) {
    case EntryPath::Typed:
    case EntryPath::TypedThenTab:
        program->clickCell(c.row, c.col);
        type(entry);
        key(c.path == EntryPath::Typed ? Qt::Key_Return : Qt::Key_Tab);
        break;
    case EntryPath::TypedAfterDelete:
        program->clickCell(c.row, c.col);
        key(Qt::Key_Delete);
        type(entry);
        key(Qt::Key_Return);
        break;
    case EntryPath::OverARefusal:
        program->clickCell(c.secondRow, c.secondCol);
        key(Qt::Key_Delete);
        program->clickCell(c.row, c.col);
        type(u"$"_s);
        key(Qt::Key_Return);
        ASSERT_TRUE(answerer.waitFor(1));
        program->clickCell(c.secondRow, c.secondCol);
        answerer.waitFor(2);
        key(Qt::Key_Delete);
        type(entry);
        key(Qt::Key_Return);
        break;
    case EntryPath::Pasted:
        QGuiApplication::clipboard()->setText(entry);
        program->clickCell(c.row, c.col);
        key(Qt::Key_V, Qt::ControlModifier);
        break;
    case EntryPath::FilledRight:
        program->clickCell(c.row, c.col);
        QTest::mouseClick(grid()->viewport(),
                          Qt::LeftButton,
                          Qt::ShiftModifier,
                          grid()->cellRect(c.secondRow, c.secondCol).center() -
                              grid()->viewport()->geometry().topLeft());
        program->command(u"Fill_Right"_s);
        break;
    case EntryPath::FunctionDialog:
        program->clickCell(c.row, c.col);
        program->command(u"Insert_Function"_s);
        ASSERT_TRUE(grid()->isEditing());
        EXPECT_EQ(grid()->editorText(), u"=ABS()"_s);
        key(Qt::Key_Return);
        break;
    }
    answerer.waitFor(c.boxes.size());
    EXPECT_EQ(answerer.titles(), c.boxes) << answerer.said.join(u" | "_s).toStdString();
    if (!c.boxes.isEmpty() && !entry.isEmpty() && !answerer.said.isEmpty()) {
        EXPECT_TRUE(answerer.said.last().contains(entry.trimmed())) << "the box names the entry";
    }
    if (grid()->isEditing()) {
        key(Qt::Key_Escape);
    }
    const int sheet = program->book().sheetIndex(QString::fromUtf8(c.sheet));
    for (const HeldValue& held : c.held)
        EXPECT_EQ(describeHeld(program->book().value(sheet, held.row, held.col)), describeHeld(held.value))
            << "row " << held.row << ", column " << held.col;
    EXPECT_EQ(textInFigureCells(program->book()), QStringList());

    // The saved workbook holds what the table does.
    ASSERT_TRUE(program->app->SavePlan(QString(), true));
    const auto saved = platform::sheet::io::WorkbookFile::load(plan.chopped(4) + u".xlsx"_s);
    const int savedSheet = saved->sheetIndex(QString::fromUtf8(c.sheet));
    for (const HeldValue& held : c.held)
        EXPECT_EQ(describeHeld(saved->value(savedSheet, held.row, held.col)), describeHeld(held.value))
            << "saved row " << held.row << ", column " << held.col;
    EXPECT_EQ(textInFigureCells(*saved), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryIntoATableInTheProgram, testing::ValuesIn(kEntries), [](const auto& info) {
    return std::string(info.param.name);
});

/** A command that clears the price of February, D9. */
enum class Clearing {
    DeleteKey,
    EditClear,
    FillRightOfABlank, // Delete on January's price, then Fill Right over February's
};

struct ClearCase
{
    const char* name;
    Clearing clearing;
};

class ClearedInputCellInTheProgram : public BakeryTablesInTheProgram, public testing::WithParamInterface<ClearCase>
{
};

// A cleared input cell keeps its shade, its format and its lock: the next figure typed there is taken.
TEST_P(ClearedInputCellInTheProgram, StaysAnInputCellThatTakesTheNextFigure)
{
    constexpr int kPrice = 9;
    constexpr int kFebruary = 4;
    program->click(kEntrySales);
    const int sheet = program->book().sheetIndex(u"Sales Forecast"_s);
    const platform::sheet::CellFormat input = program->book().format(sheet, kPrice, kFebruary);
    ASSERT_FALSE(input.locked);
    EntryAnswerer answerer;
    switch (GetParam().clearing) {
    case Clearing::DeleteKey:
        program->clickCell(kPrice, kFebruary);
        key(Qt::Key_Delete);
        break;
    case Clearing::EditClear:
        program->clickCell(kPrice, kFebruary);
        program->command(u"Edit_Clear"_s);
        break;
    case Clearing::FillRightOfABlank:
        program->clickCell(kPrice, kFebruary - 1);
        key(Qt::Key_Delete);
        QTest::mouseClick(grid()->viewport(),
                          Qt::LeftButton,
                          Qt::ShiftModifier,
                          grid()->cellRect(kPrice, kFebruary).center() - grid()->viewport()->geometry().topLeft());
        program->command(u"Fill_Right"_s);
        program->clickCell(kPrice, kFebruary);
        break;
    }
    EXPECT_TRUE(program->book().value(sheet, kPrice, kFebruary).isEmpty());
    const platform::sheet::CellFormat cleared = program->book().format(sheet, kPrice, kFebruary);
    EXPECT_FALSE(cleared.locked);
    EXPECT_EQ(cleared.patternForeground, input.patternForeground) << "the input shade";
    EXPECT_EQ(cleared.numberFormat, input.numberFormat);

    type(u"6"_s);
    key(Qt::Key_Return);
    answerer.waitFor(0);
    EXPECT_EQ(answerer.said, QStringList());
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, kPrice, kFebruary), 6);
    ASSERT_TRUE(program->app->SavePlan(QString(), true));
    const auto saved = platform::sheet::io::WorkbookFile::load(plan.chopped(4) + u".xlsx"_s);
    const int savedSheet = saved->sheetIndex(u"Sales Forecast"_s);
    EXPECT_EQ(saved->value(savedSheet, kPrice, kFebruary).number(), 6);
    EXPECT_FALSE(saved->format(savedSheet, kPrice, kFebruary).locked);
}

const ClearCase kClearings[] = {
    {"TheDeleteKey", Clearing::DeleteKey},
    {"EditClear", Clearing::EditClear},
    {"FillRightOfABlank", Clearing::FillRightOfABlank},
};

INSTANTIATE_TEST_SUITE_P(Commands, ClearedInputCellInTheProgram, testing::ValuesIn(kClearings), [](const auto& info) {
    return std::string(info.param.name);
});

/** A plan on file: the seed's plan on the bakery's workbook of the current model, or the bakery of an earlier model. */
struct PlanOnFile
{
    const char* name;
    bool earlierModel;
};

const PlanOnFile kPlansOnFile[] = {{"CurrentModel", false}, {"EarlierModel", true}};

/** What became of an input cell before an entry is typed into it. */
enum class Before {
    Pasted,           // the cell `from` copied and pasted onto it
    BlankFilledRight, // the cell `from`, left of it in its row, deleted and filled right over it
    SavedInGeneral,   // the workbook saved with the cell empty in the General format, as a paste could leave it
};

struct ColumnCase
{
    const char* name;
    const char* sheet;
    int row;
    int col;
    Before before;
    int fromRow;
    int fromCol;
    const char* entry;
    QStringList boxes;
    QVariant held;
};

// Sales Forecast C4 is blank, C5 units and C9 a price; Milestones A4 a milestone's name, B4 its start date, D4 its
// budget and E4 its manager.
const ColumnCase kColumnCases[] = {
    {"AWordInUnitsOverAPastedBlank",
     "Sales Forecast",
     5,
     3,
     Before::Pasted,
     4,
     3,
     "abc",
     {u"Not a figure"_s},
     kEntryNothing},
    {"AFigureInUnitsOverAPastedBlank", "Sales Forecast", 5, 3, Before::Pasted, 4, 3, "1,250", {}, 1250.0},
    {"AWordInAPriceSavedInGeneral",
     "Sales Forecast",
     9,
     3,
     Before::SavedInGeneral,
     0,
     0,
     "abc",
     {u"Not a figure"_s},
     kEntryNothing},
    {"AWordInADateFilledRightWithABlank",
     "Milestones",
     4,
     2,
     Before::BlankFilledRight,
     4,
     1,
     "soon",
     {u"Not a date"_s},
     kEntryNothing},
    {"AWordInADateSavedInGeneral",
     "Milestones",
     4,
     2,
     Before::SavedInGeneral,
     0,
     0,
     "soon",
     {u"Not a date"_s},
     kEntryNothing},
    {"AMilestoneSavedInGeneral",
     "Milestones",
     4,
     1,
     Before::SavedInGeneral,
     0,
     0,
     "Oven hire",
     {},
     u"Oven hire"_s},
    {"AMilestoneOverAPastedBudget", "Milestones", 4, 1, Before::Pasted, 4, 4, "Oven hire", {}, u"Oven hire"_s},
    {"AManagerOverAPastedDate", "Milestones", 4, 5, Before::Pasted, 4, 2, "Baker", {}, u"Baker"_s},
};

/** The program on a plan on file, its table editor's boxes the program's own. */
class InputColumnInTheProgram : public testing::TestWithParam<std::tuple<PlanOnFile, ColumnCase>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kTableEntryEnginePrepared);
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        if (std::get<0>(GetParam()).earlierModel) {
            plan = machine.path("work") + u"/HarbourStreetBakery.sbp"_s;
            for (const QString& file : QStringList{plan, plan.chopped(4) + u".xlsx"_s}) {
                ASSERT_TRUE(shelltest::ShellMachine::copyWritable(
                    testsupport::fixture(u"earlier-model/"_s + QFileInfo(file).fileName()), file));
            }
        } else {
            plan = machine.copySamplePlan(u"bakery.sbp"_s);
            ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
        }
    }
    void TearDown() override { program.reset(); }

    void open()
    {
        program = std::make_unique<TableEditorInProgramProgram>(machine);
        ASSERT_TRUE(program->open(plan));
        program->window()->resize(1100, 760);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->window()));
        WXN8_Workbook::EditorHooks::reset();
    }
    platform::sheet::grid::GridWidget* grid() const { return program->editor()->Workbook(); }
    QWidget* keys() const
    {
        auto* editor = grid()->findChild<QLineEdit*>(u"cellEditor"_s);
        return grid()->isEditing() && editor ? static_cast<QWidget*>(editor) : static_cast<QWidget*>(grid());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(keys(), k, modifiers); }

    shelltest::ShellMachine machine;
    QString plan;
    std::unique_ptr<TableEditorInProgramProgram> program;
};

// A cell that a paste, a fill or an earlier save left in another format, or in General, takes what its column of
// the table takes: a figure, a date or a label, in a workbook of the current model and of an earlier one alike.
TEST_P(InputColumnInTheProgram, TakesWhatItsColumnTakesWhateverFormatACommandLeft)
{
    const ColumnCase& c = std::get<1>(GetParam());
    const QString sheetName = QString::fromUtf8(c.sheet);
    if (c.before == Before::SavedInGeneral) {
        WXN8_Workbook::BookviewMaster master;
        ASSERT_TRUE(master.Init(plan.chopped(4) + u".xlsx"_s));
        platform::sheet::Book& book = master.BookView()->book();
        const int sheet = book.sheetIndex(sheetName);
        ASSERT_FALSE(book.format(sheet, c.row, c.col).locked);
        book.clear(sheet, platform::sheet::Area::cell(c.row, c.col), platform::sheet::Book::PasteKind::Values);
        platform::sheet::FormatChange general;
        general.setNumberFormat(u"General"_s);
        book.applyFormat(sheet, {platform::sheet::Area::cell(c.row, c.col)}, general);
        master.Save(plan.chopped(4) + u".xlsx"_s);
    }
    open();
    const bool milestones = sheetName == u"Milestones"_s;
    program->click(kEntrySales);
    if (milestones)
        program->editor()->Display(kEntryMilestones);
    const int sheet = program->book().sheetIndex(sheetName);
    const QString format = program->book().format(sheet, c.row, c.col).numberFormat;
    EntryAnswerer answerer;
    switch (c.before) {
    case Before::Pasted:
        program->clickCell(c.fromRow, c.fromCol);
        key(Qt::Key_C, Qt::ControlModifier);
        program->clickCell(c.row, c.col);
        key(Qt::Key_V, Qt::ControlModifier);
        break;
    case Before::BlankFilledRight:
        program->clickCell(c.fromRow, c.fromCol);
        key(Qt::Key_Delete);
        QTest::mouseClick(grid()->viewport(),
                          Qt::LeftButton,
                          Qt::ShiftModifier,
                          grid()->cellRect(c.row, c.col).center() - grid()->viewport()->geometry().topLeft());
        program->command(u"Fill_Right"_s);
        break;
    case Before::SavedInGeneral:
        break;
    }
    ASSERT_TRUE(answerer.waitFor(0));
    ASSERT_EQ(answerer.said, QStringList()) << "what came before the entry is taken";
    program->clickCell(c.row, c.col);
    QTest::keyClicks(keys(), QString::fromUtf8(c.entry));
    key(Qt::Key_Return);
    answerer.waitFor(c.boxes.size());
    EXPECT_EQ(answerer.titles(), c.boxes) << answerer.said.join(u" | "_s).toStdString();
    if (grid()->isEditing())
        key(Qt::Key_Escape);
    EXPECT_EQ(describeHeld(program->book().value(sheet, c.row, c.col)), describeHeld(c.held));
    EXPECT_EQ(textInFigureCells(program->book()), QStringList());

    ASSERT_TRUE(program->app->SavePlan(QString(), true));
    const auto saved = platform::sheet::io::WorkbookFile::load(plan.chopped(4) + u".xlsx"_s);
    const int savedSheet = saved->sheetIndex(sheetName);
    EXPECT_EQ(describeHeld(saved->value(savedSheet, c.row, c.col)), describeHeld(c.held));
    EXPECT_EQ(saved->format(savedSheet, c.row, c.col).numberFormat, format) << "the cell keeps its number format";
    EXPECT_FALSE(saved->format(savedSheet, c.row, c.col).locked);
    EXPECT_EQ(textInFigureCells(*saved), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         InputColumnInTheProgram,
                         testing::Combine(testing::ValuesIn(kPlansOnFile), testing::ValuesIn(kColumnCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

/** An entry typed into a cell of the user's own table, and what the cell holds after it. */
struct UsersEntry
{
    int row;
    int col;
    const char* typed; // nullptr: Delete
    QStringList boxes;
    QVariant held;
};

// A table the user added holds what the user means: a figure written as figures are, with its group separators or
// currency symbol, is the number the table's own sum reads, and a word goes in as typed, also where a figure stood
// before it was cleared; only a word over a figure is refused.
TEST_F(BakeryTablesInTheProgram, ATableOfTheUsersOwnTakesItsFiguresAsNumbersAndItsWordsAsTyped)
{
    const QString table = program->addUsersTable(u"Equipment"_s, u"10000000000000000000000000000230"_s);
    ASSERT_FALSE(table.isEmpty());
    const int sheet = program->book().sheetIndex(u"Equipment"_s);
    ASSERT_GT(sheet, 0);
    ASSERT_EQ(program->editor()->CurrentID(), table);
    const UsersEntry entries[] = {
        {1, 1, "Oven", {}, u"Oven"_s},
        {2, 1, "2 mixers", {}, u"2 mixers"_s},
        {1, 2, "1,250", {}, 1250.0},
        {2, 2, "$4,500", {}, 4500.0},
        {3, 2, "=SUM(B1:B2)", {}, 5750.0},
        {1, 2, "tbc", {u"Not a figure"_s}, 1250.0},
        {1, 2, nullptr, {}, kEntryNothing},
        {1, 2, "tbc", {}, u"tbc"_s},
    };
    EntryAnswerer answerer;
    for (const UsersEntry& entry : entries) {
        const qsizetype said = answerer.said.size();
        program->clickCell(entry.row, entry.col);
        if (entry.typed) {
            type(QString::fromUtf8(entry.typed));
            key(Qt::Key_Return);
        } else {
            key(Qt::Key_Delete);
        }
        answerer.waitFor(said + entry.boxes.size());
        EXPECT_EQ(answerer.titles().mid(said), entry.boxes) << (entry.typed ? entry.typed : "Delete");
        if (grid()->isEditing())
            key(Qt::Key_Escape);
        EXPECT_EQ(describeHeld(program->book().value(sheet, entry.row, entry.col)), describeHeld(entry.held))
            << (entry.typed ? entry.typed : "Delete");
    }
    EXPECT_EQ(describeHeld(program->book().value(sheet, 3, 2)), describeHeld(QVariant(4500.0))) << "the sum";

    ASSERT_TRUE(program->app->SavePlan(QString(), true));
    const auto saved = platform::sheet::io::WorkbookFile::load(plan.chopped(4) + u".xlsx"_s);
    const int savedSheet = saved->sheetIndex(u"Equipment"_s);
    EXPECT_EQ(describeHeld(saved->value(savedSheet, 2, 2)), describeHeld(QVariant(4500.0)));
    EXPECT_EQ(describeHeld(saved->value(savedSheet, 3, 2)), describeHeld(QVariant(4500.0)));
    EXPECT_EQ(describeHeld(saved->value(savedSheet, 2, 1)), describeHeld(QVariant(u"2 mixers"_s)));
}

// Deleting a product deletes its rows on the hidden actual and variance sheets too: the question is asked over the
// Sales Forecast, and once the rows are gone the cells' undo is off, as the question says.
TEST_F(BakeryTablesInTheProgram, DeletingAProductAsksOverItsTableAndLeavesNoUndo)
{
    program->click(kEntrySales);
    program->typedLabel = u"Wholesale orders"_s;
    WXN8_Workbook::EditorHooks::current().input = [this](const WXN8_Workbook::EditorMessage&, const QString&) {
        return std::optional<QString>(program->typedLabel);
    };
    const QString second = grid()->view().TextRC(6, 1);
    program->clickCell(6, 3); // the second product, the last of the unit sales: the new one comes above it
    program->command(u"Insert_Rows"_s);
    ASSERT_EQ(grid()->view().TextRC(6, 1), u"Wholesale orders"_s);
    program->clickCell(6, 3);
    type(u"150"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(program->editor()->ActionEnabled(u"Edit_Undo"_s)) << "the figure typed can be undone";

    QStringList askedOver;
    WXN8_Workbook::EditorHooks::current().message = [&](const WXN8_Workbook::EditorMessage& message) {
        askedOver << message.id + u": "_s + grid()->view().SheetName(grid()->view().CurrentSheet());
        return WXN8_Workbook::EditorAnswer::Yes;
    };
    program->clickCell(6, 3);
    program->command(u"Delete_Rows"_s);
    EXPECT_EQ(askedOver, QStringList{u"warning_deletingrows: Sales Forecast"_s});
    EXPECT_EQ(grid()->view().TextRC(6, 1), second) << "the product is gone";
    EXPECT_FALSE(program->editor()->ActionEnabled(u"Edit_Undo"_s));
    EXPECT_FALSE(program->editor()->ActionEnabled(u"Edit_Redo"_s));
}

// The row help belongs to the table shown: another table, shown by the editor's own Next button, or a row help
// still waiting for its pause, leaves the help pane asking for a row of the new table.
TEST_F(BakeryTablesInTheProgram, AnotherTableShownByTheEditorTakesTheLastTablesRowHelpAway)
{
    program->click(kEntrySales);
    auto* host = program->tableHost();
    QStringList pages;
    QObject::connect(
        host, &WXN8_App::PageView::TableWrap::ShowContextHelpEvent, [&](const QString& html) { pages << html; });
    program->clickCell(5, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
    ASSERT_TRUE(pages.last().contains(u"Enter how many units"_s));

    program->clickCell(9, 3); // the price: its help waits for the pause
    const QString shown = program->editor()->CurrentID();
    program->editor()->DoAction(u"Next"_s);
    ASSERT_NE(program->editor()->CurrentID(), shown);
    EXPECT_EQ(pages.last(), u"Select a row of the table to see help on it."_s);
    EXPECT_FALSE(host->findChild<QTimer*>(u"Timer"_s)->isActive())
        << "the price's help is not built for the next table";
}

// A large price typed into the Sales Forecast widens the columns its figures reach, in the table typed into and in
// the statements it feeds: no figure shows as "#".
TEST_F(BakeryTablesInTheProgram, ALargePriceTypedLeavesEveryFigureWhole)
{
    const QStringList tables{kEntrySales, u"20000000000000000000000000001000"_s, u"20000000000000000000000000001100"_s};
    program->click(kEntrySales);
    ASSERT_EQ(editortest::numbersThatDoNotFit(program->book(), *program->editor(), tables), QStringList());
    program->clickCell(9, 9);
    type(u"123456789"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(program->cell(u"Sales Forecast"_s, 9, 9), 123456789);
    testsupport::loopUntil(
        [&] { return editortest::numbersThatDoNotFit(program->book(), *program->editor(), tables).isEmpty(); });
    EXPECT_EQ(editortest::numbersThatDoNotFit(program->book(), *program->editor(), tables), QStringList());
}

struct CostRow
{
    const char* name;
    QString table;
    int row;
    int col;
};

class CostRowHelpInTheProgram : public BakeryTablesInTheProgram, public testing::WithParamInterface<CostRow>
{
};

// The help of a row of costs says how they are typed when the plan charges sales tax: without what is reclaimed, as
// the plan counts them and pays the sales tax over.
TEST_P(CostRowHelpInTheProgram, SaysCostsAreTypedWithoutTheSalesTaxReclaimed)
{
    program->click(GetParam().table);
    ASSERT_EQ(program->editor()->CurrentID(), GetParam().table);
    QStringList pages;
    QObject::connect(program->tableHost(),
                     &WXN8_App::PageView::TableWrap::ShowContextHelpEvent,
                     [&](const QString& html) { pages << html; });
    program->clickCell(GetParam().row, GetParam().col);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 30000));
    EXPECT_TRUE(pages.last().contains(u"type costs without the VAT or sales tax you get back on them"_s))
        << pages.last().toStdString();
}

const CostRow kCostRows[] = {
    {"TheUnitCostOfAProduct", kEntrySales, 16, 3},
    {"TheRent", u"20000000000000000000000000001000"_s, 11, 3},
    {"AStartUpExpense", kEntryStartup, 5, 2},
    {"TheStartUpEquipment", kEntryStartup, 14, 2},
    {"EquipmentBought", u"20000000000000000000000000001100"_s, 23, 3},
};

INSTANTIATE_TEST_SUITE_P(Rows, CostRowHelpInTheProgram, testing::ValuesIn(kCostRows), [](const auto& info) {
    return std::string(info.param.name);
});

// A table shown from the outline, and the focus coming back to its page, open no window of their own: the help on
// entering numbers is the user's to ask for, with F1 or the instructions' link.
TEST_F(BakeryTablesInTheProgram, ATableShownAndWorkedInOpensNoHelpWindow)
{
    const auto helpShown = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<WXN8_App::frmHelp*>(window) && window->isVisible())
                return true;
        }
        return false;
    };
    program->click(kEntrySales);
    program->clickCell(5, 3);
    program->window()->PageView()->GetWorkspace()->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 3; ++i)
        testsupport::turnEventLoop();
    EXPECT_FALSE(helpShown());
}

/** A command given while an entry is open in a cell. */
enum class UnderAnEntry {
    EditClear,
    EditCut,
};

struct UnderAnEntryCase
{
    const char* name;
    UnderAnEntry command;
};

class CommandUnderAnOpenEntryInTheProgram : public BakeryTablesInTheProgram,
                                            public testing::WithParamInterface<UnderAnEntryCase>
{
};

// Edit, Clear (the Delete key's command) and Edit, Cut work on the entry being typed: its cell keeps its figure until
// the entry is done.
TEST_P(CommandUnderAnOpenEntryInTheProgram, WorksOnTheEntryAndLeavesTheCell)
{
    program->click(kEntrySales);
    program->clickCell(9, 9);
    type(u"12"_s);
    auto* editor = grid()->findChild<QLineEdit*>(u"cellEditor"_s);
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0);
    QGuiApplication::clipboard()->setText(u"x"_s);
    switch (GetParam().command) {
    case UnderAnEntry::EditClear:
        program->command(u"Edit_Clear"_s);
        break;
    case UnderAnEntry::EditCut:
        editor->setSelection(0, 1);
        program->command(u"Edit_Cut"_s);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"1"_s);
        break;
    }
    ASSERT_TRUE(grid()->isEditing());
    EXPECT_EQ(grid()->editorText(), u"2"_s);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 9, 9), 5) << "the cell keeps its figure";
    key(Qt::Key_Return);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 9, 9), 2);
}

const UnderAnEntryCase kUnderAnEntry[] = {
    {"EditClear", UnderAnEntry::EditClear},
    {"EditCut", UnderAnEntry::EditCut},
};

INSTANTIATE_TEST_SUITE_P(Commands,
                         CommandUnderAnOpenEntryInTheProgram,
                         testing::ValuesIn(kUnderAnEntry),
                         [](const auto& info) { return std::string(info.param.name); });

/** A command that ends the entry being typed, and where the user gives it. */
enum class EndingCommand {
    PercentFromTheMenu,
    NextTableFromTheEditorsToolBar,
};

struct EndingCase
{
    const char* name;
    EndingCommand command;
};

class CommandAfterARefusedEntryInTheProgram : public BakeryTablesInTheProgram,
                                              public testing::WithParamInterface<EndingCase>
{
};

// A command given while a refused entry is open waits for the entry's answer: the one box says why the entry is
// refused, and the command does not run; the entry stays open to be put right, the cell keeps its figure.
TEST_P(CommandAfterARefusedEntryInTheProgram, DoesNotRunAndOneBoxTellsWhy)
{
    program->click(kEntrySales);
    program->clickCell(9, 9);
    const QString formatBefore =
        program->book().format(program->book().sheetIndex(u"Sales Forecast"_s), 9, 9).numberFormat;
    type(u"abc"_s);
    EntryAnswerer answerer;
    switch (GetParam().command) {
    case EndingCommand::PercentFromTheMenu:
        program->command(u"Format_Percent"_s);
        break;
    case EndingCommand::NextTableFromTheEditorsToolBar: {
        QWidget* next = program->editor()->toolBarView()->widgetOf(u"Next"_s);
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(next, Qt::LeftButton);
        break;
    }
    }
    answerer.waitFor(1);
    EXPECT_EQ(answerer.titles(), QStringList{u"Not a figure"_s}) << answerer.said.join(u" | "_s).toStdString();
    EXPECT_EQ(program->editor()->CurrentID(), kEntrySales) << "the table stays";
    ASSERT_TRUE(grid()->isEditing()) << "the entry stays open to be put right";
    EXPECT_EQ(grid()->editorText(), u"abc"_s);
    EXPECT_EQ(program->cell(u"Sales Forecast"_s, 9, 9), 5) << "the cell keeps its figure";
    EXPECT_EQ(program->book().format(program->book().sheetIndex(u"Sales Forecast"_s), 9, 9).numberFormat, formatBefore)
        << "the command did not run";
    key(Qt::Key_Escape);
}

const EndingCase kEndingCommands[] = {
    {"PercentFromTheMenu", EndingCommand::PercentFromTheMenu},
    {"NextTableFromTheEditorsToolBar", EndingCommand::NextTableFromTheEditorsToolBar},
};

INSTANTIATE_TEST_SUITE_P(Commands,
                         CommandAfterARefusedEntryInTheProgram,
                         testing::ValuesIn(kEndingCommands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
