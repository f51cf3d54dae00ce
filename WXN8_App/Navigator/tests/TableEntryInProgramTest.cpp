// Clearing the input cells of a table in the running program, with the program's own message boxes answered by
// Escape as a user would: a cleared input cell stays an input cell.
#include "TableEditorInProgram.h"

#include "WXN8_App/Shell/Application.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/frmInsertFunction.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/EventLoop.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using programtest::TableEditorInProgramProgram;

namespace {

const bool kTableEntryEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kEntrySales = u"20000000000000000000000000000400"_s;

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

} // namespace