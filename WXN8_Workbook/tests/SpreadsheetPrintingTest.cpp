// The table editor's print area (set, shown and cleared) and printing the shown table fitted to one page.
#include "EditorTestSupport.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using platform::sheet::grid::GridWidget;
using platform::sheet::grid::PrintSettings;
using WXN8_Workbook::EditorHooks;

namespace {

const QString kSpreadsheetPrintingUserTable = u"20000000000000000000000000009900"_s;

/** Shows a table the user made (a sheet of their own), with the sales table in the title list. */
void showUserTable(SeedEditor& e)
{
    auto titles = std::make_shared<WXN8_Workbook::TableTitles>();
    titles->add({kSales, u"Sales Forecast"_s, false, QString()}, kSales);
    titles->add({kSpreadsheetPrintingUserTable, u"Loan schedule"_s, true, QString()}, kSpreadsheetPrintingUserTable);
    e.editor.LoadTitles(titles);
    e.editor.Display(kSpreadsheetPrintingUserTable);
}

/** Every print or preview the editor starts: the settings and whether it previewed. */
struct PrintLog
{
    PrintLog()
    {
        EditorHooks::current().printer = [this](GridWidget& grid, bool preview) {
            settings << grid.printSettings();
            previews << preview;
            if (!pdf.isEmpty())
                printed = grid.printToPdf(pdf);
        };
    }
    ~PrintLog() { EditorHooks::current().printer = nullptr; }

    QList<PrintSettings> settings;
    QList<bool> previews;
    /** When set, each print is written to this PDF file. */
    QString pdf;
    bool printed = false;
};

/** The pages of a PDF file our printer wrote: its page objects. */
int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(u"/Type\\s*/Page[^s]"_s);
    return int(QString::fromLatin1(file.readAll()).count(page));
}

} // namespace

TEST(PrintArea, IsSetShownAndClearedThroughTheActionKeys)
{
    SeedEditor e;
    showUserTable(e);
    QSignalSpy changed(&e.editor, &WXN8_Workbook::Spreadsheet::ItemChanged);
    e.book().setEntry(e.gridView().CurrentSheet(), 6, 5, u"total"_s);

    e.gridView().SetSelection(2, 2, 5, 4);
    const QString area = e.gridView().Selection();
    e.editor.DoAction(u"File_SetPrintArea"_s);
    EXPECT_EQ(e.editor.definition(kSpreadsheetPrintingUserTable)->PrintRange, area);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0], (QVariantList{kSpreadsheetPrintingUserTable, u"printrange"_s, area}));

    e.select(9, 9);
    e.editor.DoAction(u"file_showprintarea"_s);
    EXPECT_EQ(e.gridView().Selection(), area);

    e.editor.DoAction(u"file_clearprintarea"_s);
    EXPECT_TRUE(e.editor.definition(kSpreadsheetPrintingUserTable)->PrintRange.isEmpty());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1], (QVariantList{kSpreadsheetPrintingUserTable, u"printrange"_s, QString()}));

    // Without a print area, show selects from the first cell to the last one that holds something.
    e.editor.DoAction(u"file_showprintarea"_s);
    const auto shown = e.gridView().selectionArea(0);
    EXPECT_EQ(std::tuple(shown.row1, shown.col1, shown.row2, shown.col2), std::tuple(1, 1, 6, 5));
}

TEST(PrintArea, AnAreaTheGridCannotResolveLeavesTheSelection)
{
    SeedEditor e;
    showUserTable(e);
    e.editor.definition(kSpreadsheetPrintingUserTable)->PrintRange = u"not a range"_s;
    e.select(4, 3);
    const QString before = e.gridView().Selection();
    e.editor.SSShowPrintArea();
    EXPECT_EQ(e.gridView().Selection(), before);
}

TEST(PrintArea, NeedsAShownTable)
{
    SeedEditor e;
    EXPECT_ANY_THROW(e.editor.SSSetPrintArea());
    EXPECT_ANY_THROW(e.editor.SSClearPrintArea());
}

struct FitCase
{
    const char* name;
    const char* planTitle;
    bool listed; // the shown table stands in the title list
    const char* header;
};

class FitToPageHeader : public testing::TestWithParam<FitCase>
{
};

TEST_P(FitToPageHeader, NamesThePlanAndTheTable)
{
    const FitCase& c = GetParam();
    SeedEditor e;
    PrintLog log;
    if (!c.listed)
        e.editor.LoadTitles(std::make_shared<WXN8_Workbook::TableTitles>());
    e.editor.Display(kSales);
    e.grid()->printSettings().header = u"before"_s;
    e.editor.Execute(u"PlanTitle"_s, QString::fromUtf8(c.planTitle));
    e.editor.DoAction(u"print_fittopagepreview"_s);
    ASSERT_EQ(log.settings.size(), 1);
    EXPECT_EQ(log.settings[0].header, QString::fromUtf8(c.header));
    EXPECT_EQ(log.settings[0].footer, u"&R&D  &T"_s);
    EXPECT_TRUE(log.previews[0]);
    EXPECT_EQ(log.settings[0].title, u"Preview Table"_s);
    EXPECT_EQ(e.grid()->printSettings().title, u"Table Error"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Editor,
    FitToPageHeader,
    testing::Values(FitCase{"WithPlanTitle", "Corner Bakery", true, "&B&CCorner Bakery:  Sales Forecast Table"},
                    FitCase{"WithoutPlanTitle", "", true, "&B&CSales Forecast Table"},
                    FitCase{"TableNotListed", "Corner Bakery", false, "before"}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(FitToPage, APredefinedTablePrintsItsUsableRowsFromTheFirstColumn)
{
    SeedEditor e;
    PrintLog log;
    e.editor.Display(kSales);
    const int top = e.gridView().TopRow();
    const int lastRow = e.gridView().MaxRow();
    const int lastCol = e.gridView().MaxCol();
    e.editor.DoAction(u"Print_FitToPage"_s);
    ASSERT_EQ(log.settings.size(), 1);
    const PrintSettings& s = log.settings[0];
    EXPECT_FALSE(log.previews[0]);
    EXPECT_EQ(s.title, u"Print Table"_s);
    EXPECT_TRUE(s.fitToPages);
    EXPECT_EQ(std::tuple(s.scale, s.pagesAcross, s.pagesDown), std::tuple(100, 1, 1));
    ASSERT_TRUE(s.hasPrintArea);
    EXPECT_EQ(std::tuple(s.printArea.row1, s.printArea.col1, s.printArea.row2, s.printArea.col2),
              std::tuple(top, 1, lastRow, lastCol));
}

TEST(FitToPage, AUserTablePrintsWhatItHolds)
{
    SeedEditor e;
    PrintLog log;
    showUserTable(e);
    const int sheet = e.gridView().CurrentSheet();
    e.book().setEntry(sheet, 7, 4, u"Interest"_s);
    e.editor.SSFitToPage(false);
    ASSERT_EQ(log.settings.size(), 1);
    const auto& area = log.settings[0].printArea;
    EXPECT_EQ(std::tuple(area.row1, area.col1, area.row2, area.col2), std::tuple(1, 1, 7, 4));
}

// Writes the sales table fitted to one page as a PDF file; the pages are counted here, and
// tests/check_print_pdftotext.sh reads its text with pdftotext when WXN8_PRINT_CHECK_DIR names a folder.
TEST(FitToPage, TheSalesTablePrintsOnOnePdfPage)
{
    SeedEditor e;
    PrintLog log;
    QTemporaryDir dir;
    const QByteArray checkDir = qgetenv("WXN8_PRINT_CHECK_DIR");
    log.pdf = QDir(checkDir.isEmpty() ? dir.path() : QString::fromLocal8Bit(checkDir)).filePath(u"sales.pdf"_s);
    e.editor.Execute(u"plantitle"_s, u"Corner Bakery"_s);
    e.editor.Display(kSales);
    e.editor.DoAction(u"print_fittopage"_s);
    ASSERT_TRUE(log.printed);
    EXPECT_EQ(pdfPages(log.pdf), 1);
}

namespace {

// The table's own print preview covers the table pane it opens from.
TEST(FitToPage, ThePreviewCoversTheTablePane)
{
    SeedEditor e;
    e.editor.Display(kSales);
    e.show();
    QRect shown;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        shown = preview->geometry();
        preview->reject();
    });
    user.start(20);
    e.editor.DoAction(u"print_fittopagepreview"_s);
    EXPECT_EQ(shown, QRect(e.editor.mapToGlobal(QPoint(0, 0)), e.editor.size()));
}

} // namespace
