// The table editor in the running program after the plan went to the publishing job (print preview, export): the
// shown table keeps its grid, and the user's clicks and keys reach the cells on the screen.
#include "BakeryWithPublishing.h"
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/PageView/TableWrap.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Publish/tests/ExportWizardWalk.h"
#include "WXN8_App/Publish/tests/RtfFileChecks.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_ExportWizard/ExportTypes.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Opens the real program in this process on the bakery plan, hands the plan to publishing in
// several ways and then works the table editor's grid with the mouse and keys. Each way is a named
// entry with a callable. The parameterised test shows the sales table, runs the callable, and goes
// on with the same editor and grid pointers it took beforehand. A second fixture adds a user's
// table, exports the plan as rich text and compares the row fills in the written file. Machine and
// plan path come from the base fixture, and a plan has to be open before anything is clicked.
const QString kPublishedSales = u"20000000000000000000000000000400"_s;
const QString kPublishedSalesChart = u"30000000000000000000000000000400"_s;

struct PublishingCase
{
    const char* name;
    /** What the user does that hands the plan to the publishing job. */
    std::function<void(programtest::ProgramInProcess&)> publish;
};

/** Closes the print preview window whenever it comes up. */
struct PreviewCloser
{
    // The timer looks for the window every 20 ms, so it can act from inside a modal window's event
    // loop while the calling code waits. The object has to exist before the preview is opened.
    PreviewCloser()
    {
        QObject::connect(&poll, &QTimer::timeout, [] {
            // Only a visible window of this name is closed; another modal dialog stays up instead
            // of being dismissed unnoticed.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && modal->objectName() == u"frmPrintExport"_s)
                modal->close();
        });
        poll.start(20);
    }
    QTimer poll;
};

/** File, Export to each format in turn, the wizard driven as a user drives it, every file written. */
void exportToEveryFormat(programtest::ProgramInProcess& program)
{
    QTemporaryDir folder;
    // A fatal assertion leaves only this function, and the calling test still runs its own checks.
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        WXN8_ExportWizard::EnumExportType type;
        const char* file;
    } formats[] = {
        {WXN8_ExportWizard::Export_PDF, "Bakery.pdf"},          {WXN8_ExportWizard::Export_Word, "Bakery.docx"},
        {WXN8_ExportWizard::Export_Excel, "Bakery.xlsx"},       {WXN8_ExportWizard::Export_RTF, "Bakery.rtf"},
        {WXN8_ExportWizard::Export_HTML, "Bakery.htm"},         {WXN8_ExportWizard::Export_PowerPoint, "Bakery.pptx"},
    };
    for (const auto& format : formats) {
        const QString target = folder.filePath(QString::fromLatin1(format.file));
        // The callback gets each step's name and the form. It answers three steps and returns true
        // for the others without touching them.
        publishtest::walkExportWizard(*program.app, [&](const QString& step, WXN8_Wizard::frmWizard& form) {
            if (step == u"choices"_s) {
                publishtest::chooseExportFormat(form, format.type);
            } else if (step == u"saveas"_s) {
                form.findChild<WXN8_ExportWizard::SaveAs*>()->setPath(target);
            } else if (step == u"finish"_s) {
                if (auto* open = form.findChild<QCheckBox*>(u"chkOpen"_s))
                    open->setChecked(false);
            }
            return true;
        });
        // A missing file has size 0 too, so one check covers both a file not written and an empty
        // one.
        EXPECT_TRUE(QFileInfo(target).size() > 0) << format.file;
    }
}

const PublishingCase kPublishingCases[] = {
    {"WholePlanPreviewedTwice",
     [](programtest::ProgramInProcess& program) {
         PreviewCloser closer;
         program.app->Helper()->PrintPreviewPlan();
         program.app->Helper()->PrintPreviewPlan();
     }},
    // Every export of the wizard starts from the publishing object, as the preview does.
    {"PublishingObjectOfAnExport", [](programtest::ProgramInProcess& program) {
         // The object is asked for only because of what that sets up; its result is dropped, and
         // the null puts the application back without one.
         program.app->PrintObject();
         program.app->setPrintObject(nullptr);
     }},
    {"EveryExportInARow", &exportToEveryFormat},
};

class TableAfterPublishing : public programtest::BakeryWithPublishing, public testing::WithParamInterface<PublishingCase>
{
};

TEST_P(TableAfterPublishing, TheShownTableKeepsItsGridAndTakesAPasteIntoItsInputCells)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    // The clicks below do not scroll, so the window has to be large enough for the cells they aim
    // at.
    program.window()->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    program.click(kPublishedSales);
    auto* host =
        qobject_cast<WXN8_App::PageView::TableWrap*>(program.window()->PageView()->GetWorkspace()->GetTableEditor());
    ASSERT_NE(host, nullptr);
    // Editor and grid are fetched before publishing and used after it, so the checks are about the
    // widgets the user already had on the screen.
    WXN8_Workbook::Spreadsheet* editor = host->TableEditor();
    platform::sheet::grid::GridWidget* grid = editor->Workbook();
    ASSERT_TRUE(grid->isVisible());

    GetParam().publish(program);
    QApplication::processEvents();

    EXPECT_EQ(editor->CurrentID(), kPublishedSales);
    EXPECT_TRUE(grid->isVisible()) << "the grid is drawn, not left grey";
    platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    // The editor's id could be right while the view stands on another sheet of the book, so the
    // sheet is compared as well.
    EXPECT_EQ(grid->view().CurrentSheet(), book.sheetIndex(u"Sales Forecast"_s));
    EXPECT_TRUE(testsupport::saveScreenshot(*program.window(),
                                            u"table-after-publishing-"_s + QLatin1StringView(GetParam().name)));

    // February's units copied into March, with the mouse and the keys.
    const auto clickCell = [&](int row, int col) {
        // The cell rectangle counts from the grid's corner and the mouse event from the
        // viewport's, hence the subtraction.
        const QPoint point = grid->cellRect(row, col).center() - grid->viewport()->geometry().topLeft();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, point);
    };
    const int sheet = book.sheetIndex(u"Sales Forecast"_s);
    const double february = book.value(sheet, 5, 4).number();
    // With equal figures a paste that did nothing would pass.
    ASSERT_NE(february, book.value(sheet, 5, 5).number());
    clickCell(5, 4);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    clickCell(5, 5);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
    EXPECT_EQ(book.value(sheet, 5, 5).number(), february);

    // A paste onto a calculated cell is refused with a message, and nothing changes.
    int calculated = 6;
    // The search for the first formula below row 5 stops at row 60, and the assertion after it
    // reports a column without one.
    while (calculated < 60 && book.formula(sheet, calculated, 5).isEmpty())
        ++calculated;
    ASSERT_LT(calculated, 60);
    const QString formula = book.formula(sheet, calculated, 5);
    clickCell(calculated, 5);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(program.prompts.asked.join(u'|').contains(u"protected cells"_s))
        << program.prompts.asked.join(u'|').toStdString();
    // The formula is compared, not the value, because a pasted number could equal the result.
    EXPECT_EQ(book.formula(sheet, calculated, 5), formula);

    // Away to the chart and back: the table shows as it was left.
    program.click(kPublishedSalesChart);
    program.click(kPublishedSales);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(book.value(sheet, 5, 5).number(), february);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableAfterPublishing, testing::ValuesIn(kPublishingCases), testsupport::CaseName{});

class UserTableExport : public programtest::BakeryWithPublishing
{
};

// A table the user added has no title row: exported as rich text, its first row prints as the rows under it do,
// not on the dark band of a title row.
TEST_F(UserTableExport, TheFirstRowOfATableTheUserAddedPrintsAsAFigureNotOnTheTitleBand)
{
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    const QString table = program.addUsersTable(u"Equipment"_s, u"10000000000000000000000000000230"_s);
    ASSERT_FALSE(table.isEmpty());
    platform::sheet::Book& book = program.app->Document()->Workbook()->BookViewMaster()->BookView()->book();
    const int sheet = book.sheetIndex(u"Equipment"_s);
    // Sheets count from 1, so a positive index means the new table has its sheet.
    ASSERT_GT(sheet, 0);
    book.setValue(sheet, 1, 1, platform::sheet::Value::fromText(u"Oven"_s));
    book.setValue(sheet, 1, 2, platform::sheet::Value::fromNumber(4500));
    book.setValue(sheet, 2, 1, platform::sheet::Value::fromText(u"Mixer"_s));
    book.setValue(sheet, 2, 2, platform::sheet::Value::fromNumber(1200));

    QTemporaryDir folder;
    const QString target = folder.filePath(u"Bakery.rtf"_s);
    publishtest::walkExportWizard(*program.app, [&](const QString& step, WXN8_Wizard::frmWizard& form) {
        if (step == u"choices"_s)
            publishtest::chooseExportFormat(form, WXN8_ExportWizard::Export_RTF);
        else if (step == u"saveas"_s)
            form.findChild<WXN8_ExportWizard::SaveAs*>()->setPath(target);
        else if (auto* open = form.findChild<QCheckBox*>(u"chkOpen"_s))
            open->setChecked(false);
        return true;
    });
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray rtf = written.readAll();
    // An invalid colour means the row was not found in the file, which is why both are tested
    // before they are compared.
    const QColor first = rtfcheck::rowFill(rtf, "Oven");
    const QColor second = rtfcheck::rowFill(rtf, "Mixer");
    ASSERT_TRUE(first.isValid() && second.isValid()) << "the table is in the export";
    // Lightness runs from 0 to 255: above 200 is a light row, below 128 the dark band.
    EXPECT_GT(first.lightness(), 200) << first.name().toStdString();
    EXPECT_EQ(first, second);
    // The search text goes on to the end of the cell, so it finds the title cell and not a mention
    // of the table in running text.
    EXPECT_LT(rtfcheck::rowFill(rtf, "Sales Forecast}\\cell").lightness(), 128) << "a plan table keeps its title band";
}

} // namespace
