// A figure typed into a table of a plan kept in a word-processor document, in the running program: the save writes
// every table and chart picture of the document whose figures changed, as the plan now prints them; so too in a
// document that LibreOffice Writer saved again.
#include "ProgramInProcess.h"
#include "WordDocPlanInProgram.h"

#include "../../Shell/tests/WordProcessorPlanPackage.h"
#include "../../Shell/tests/WordProcessorPlanSample.h"

#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/wordproc/DocxReader.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using programtest::shownItems;

namespace {

const bool kWordDocFiguresEnginePrepared = (platform::html::prepareWebEngine(), true);

/** One figure typed over a cell of a table, as the table editor shows it. */
struct Edit
{
    QString table;
    QString sheet;
    int row = 0;
    int col = 0;
    QString figure;
};

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

/**
 * Opens the plan in the program, clicks the table in the outline and the cell in the table editor, types the figure
 * and saves with Ctrl+S.
 */
void typeAndSave(shelltest::ShellMachine& machine, const QString& plan, const Edit& edit)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan)) << program.prompts.asked.join(u'|').toStdString();
    program.window()->resize(1100, 760);
    program.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program.window()));
    program.click(edit.table);
    auto* host =
        qobject_cast<WXN8_App::PageView::TableWrap*>(program.window()->PageView()->GetWorkspace()->GetTableEditor());
    ASSERT_NE(host, nullptr);
    auto* grid = host->TableEditor()->Workbook();
    if (grid->cellRect(edit.row, edit.col).isEmpty())
        grid->setTopRow(edit.row);
    const QPoint point = grid->cellRect(edit.row, edit.col).center() - grid->viewport()->geometry().topLeft();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, point);
    QTest::keyClicks(grid, edit.figure);
    QTest::keyClick(grid, Qt::Key_Return);
    platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    ASSERT_EQ(book.value(book.sheetIndex(edit.sheet), edit.row, edit.col).number(), edit.figure.toDouble());
    const QByteArray before = fileDigest(plan);
    QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileDigest(plan) != before && !program.app->Document()->IsDirty(); },
                                60000))
        << program.prompts.asked.join(u'|').toStdString();
    program.app->ClosePlan();
}

/**
 * What the plan prints after the edit: the bakery sample as a plan file, the same figure typed and saved, exported as
 * a word-processor document.
 */
QMap<QString, QString> printedAfter(shelltest::ShellMachine& machine, const Edit& edit, bool look = true)
{
    const QString plan = machine.copySample(u"HarbourStreetBakery"_s);
    EXPECT_FALSE(plan.isEmpty());
    typeAndSave(machine, plan, edit);
    const QString printed = machine.path("work") + u"/printed.docx"_s;
    const shelltest::RunResult run = machine.run(
        {u"/id=SBP"_s, plan}, u"doc|"_s + printed, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return shownItems(printed, look);
}

/** Each item shown as the plan prints it, but those named in `kept`, which show what the document held. */
void expectShownAsPrinted(const QMap<QString, QString>& shown,
                          const QMap<QString, QString>& printed,
                          const QMap<QString, QString>& kept = {})
{
    ASSERT_FALSE(shown.isEmpty());
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        ASSERT_TRUE(printed.contains(it.key())) << it.key().toStdString();
        const QString expected = kept.contains(it.key()) ? kept.value(it.key()) : printed.value(it.key());
        EXPECT_EQ(it.value().toStdString(), expected.toStdString()) << it.key().toStdString();
    }
}

const Edit kJanuaryLoaves{u"20000000000000000000000000000400"_s, u"Sales Forecast"_s, 5, 3, u"777"_s};
const Edit kOwnersJanuaryPay{u"20000000000000000000000000000500"_s, u"Personnel"_s, 5, 3, u"2800"_s};

} // namespace

// The bakery exported as a document, January's loaves typed over in the Sales Forecast, saved: every statement, its
// appendix copy and every chart picture of the document read as the plan now prints them; the Start-up table, whose
// figures stay, keeps the words a word processor gave it.
TEST(WordDocFiguresInTheProgram, AFigureTypedAndSavedReachesEveryTableAndChartPictureOfTheDocument)
{
    ASSERT_TRUE(kWordDocFiguresEnginePrepared);
    shelltest::ShellMachine machine;
    const QString plan = shelltest::exportedWordProcessorPlan(machine, u"HarbourStreetBakery"_s, u"plan.docx"_s);
    ASSERT_FALSE(plan.isEmpty());
    QMap<QString, QByteArray> package = shelltest::packageEntries(plan);
    QByteArray& body = package[u"word/document.xml"_s];
    ASSERT_EQ(body.count(">Stationery<"), 1) << "a row of the Start-up table";
    body.replace(">Stationery<", ">Stationery and stamps<");
    ASSERT_TRUE(shelltest::writePackage(plan, package));
    const QMap<QString, QString> exported = shownItems(plan);
    const QString startup = u"WxnTable20000000000000000000000000000100"_s;
    ASSERT_TRUE(exported.value(startup).contains(u"Stationery and stamps"_s));
    typeAndSave(machine, plan, kJanuaryLoaves);
    const QMap<QString, QString> saved = shownItems(plan);
    const QMap<QString, QString> printed = printedAfter(machine, kJanuaryLoaves);
    EXPECT_EQ(saved.keys(), exported.keys()) << "no table or chart is added or lost";
    expectShownAsPrinted(saved, printed, {{startup, exported.value(startup)}});
    for (const QString& moved : {u"WxnTable20000000000000000000000000001000"_s, u"WxnAppdx20000000000000000000000000001100"_s,
                                 u"WxnTable20000000000000000000000000001200"_s, u"WxnChart30000000000000000000000000000100"_s})
        EXPECT_NE(printed.value(moved), exported.value(moved)) << moved.toStdString() << " follows the sales";
}

// The part of the bakery that LibreOffice Writer saved again, which splits the bookmarks around each table: the
// owner's pay typed over in the Personnel table and saved, each table and the chart read as the plan prints them.
// (The document comes from a release that put no wide table on a landscape page: its tables fit the pages it has.)
TEST(WordDocFiguresInTheProgram, AFigureTypedAndSavedReachesTheTablesOfADocumentSavedByLibreOffice)
{
    ASSERT_TRUE(kWordDocFiguresEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerSampleEdition();
    const QString plan = machine.path("work") + u"/resaved.docx"_s;
    ASSERT_TRUE(shelltest::ShellMachine::copyWritable(
        testsupport::fixture(u"../../../Shell/tests/fixtures/wordplan/resaved-by-libreoffice.docx"_s), plan));
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    const QMap<QString, QString> before = shownItems(plan, false);
    typeAndSave(machine, plan, kOwnersJanuaryPay);
    const QMap<QString, QString> saved = shownItems(plan, false);
    EXPECT_EQ(saved.keys(), before.keys());
    for (const QString& table : {u"WxnTable20000000000000000000000000000500"_s, u"WxnAppdx20000000000000000000000000000500"_s,
                                 u"WxnTable20000000000000000000000000001000"_s, u"WxnTable20000000000000000000000000001100"_s})
        EXPECT_TRUE(saved.contains(table)) << table.toStdString();
    expectShownAsPrinted(saved, printedAfter(machine, kOwnersJanuaryPay, false));
}
