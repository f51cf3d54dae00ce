/*
 * Checks how header codes are split into parts and how a wide table is paged, written to PDF and
 * previewed. The TwelveMonths fixture builds a table too wide for one page at full size, and its
 * tests change the grid's print settings before they count pages or print. The PDF tests read the
 * finished file back, one through the external pdftotext tool and one through a page reader. The
 * locale is set explicitly because dates and times appear in its short format.
 */
#include "platform/sheet/grid/GridPrinter.h"
#include "platform/sheet/grid/GridWidget.h"

#include "platform/print/tests/PrintedPages.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

using namespace platform::sheet;
using namespace platform::sheet::grid;

namespace {

// A header string and the text expected in its left, centre and right parts; bold is checked for
// the centre only.
struct HeaderCase
{
    const char* name;
    const char* codes;
    const char* left;
    const char* centre;
    const char* right;
    bool centreBold;
};

// The first case has &B before &C, so bold set ahead of a part carries into it. In the last, text
// before any part code goes to the left, and a doubled ampersand stands for one, so "A&&B" gives
// "A&B" and no bold code.
const HeaderCase kHeaderCases[] = {
    {"BoldCentre", "&B&CPlan: Sales Table", "", "Plan: Sales Table", "", true},
    {"DateAndTime", "&R&D  &T", "", "", "1/31/24  11:59 PM", false},
    {"LeftByDefault", "Draft&CPage&RA&&B", "Draft", "Page", "A&B", false},
};

class HeaderCodes : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(HeaderCodes, SplitIntoParts)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const HeaderCase& c = GetParam();
    // The date and time are passed in, so the expected text does not depend on when the test runs.
    const auto parts = GridPrinter::parseHeader(c.codes, QDateTime(QDate(2024, 1, 31), QTime(23, 59)));
    EXPECT_EQ(parts[0].text, c.left);
    EXPECT_EQ(parts[1].text, c.centre);
    // simplified() turns any run of white space into one plain space, so the kind of space the
    // locale puts before PM does not matter.
    EXPECT_EQ(parts[2].text.simplified(), QString(c.right).simplified());
    EXPECT_EQ(parts[1].bold, c.centreBold);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Codes, HeaderCodes, ::testing::ValuesIn(kHeaderCases), testsupport::CaseName{});

/** A 12-month table: a label column, twelve month columns, twenty rows. */
class TwelveMonths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        book->setEntry(1, 1, 1, "Sales forecast");
        // Month m goes to column m + 2, so Jan is column 2 and Dec column 13. Column 1 keeps the
        // labels.
        for (int m = 0; m < 12; ++m) {
            book->setEntry(1, 2, m + 2, months[m]);
            for (int row = 3; row <= 20; ++row)
                book->setValue(1, row, m + 2, Value::fromNumber(1000 * row + m));
            // Twelve columns of 14 characters and a label column of 24 make 192 characters, which
            // is what pushes the full-size table past one page.
            book->setColumnWidth(1, m + 2, 14 * 256);
        }
        for (int row = 3; row <= 20; ++row)
            book->setEntry(1, row, 1, QString("Product line %1").arg(row - 2));
        book->setColumnWidth(1, 1, 24 * 256);
        grid.printSettings().title = "Printing Table";
        grid.printSettings().header = "&B&CPlan: Sales Table";
        grid.printSettings().footer = "&R&D  &T";
    }

    // The order matters: the view is built on the book and the grid on the view, and they are
    // destroyed in reverse.
    std::shared_ptr<Book> book = std::make_shared<Book>();
    View view{book};
    GridWidget grid{&view};
    QTemporaryDir dir;
};

TEST_F(TwelveMonths, FitToOnePageNeedsOnePageWhereFullSizeNeedsMore)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Each count uses a new GridPrinter, made after the settings were changed.
    EXPECT_GT(GridPrinter(view, grid.printSettings()).pageCount(printer), 1);
    grid.printSettings().fitToPages = true;
    EXPECT_EQ(GridPrinter(view, grid.printSettings()).pageCount(printer), 1);
    grid.printSettings().fitToPages = false;
    grid.printSettings().scale = 40;
    EXPECT_EQ(GridPrinter(view, grid.printSettings()).pageCount(printer), 1);
}

TEST_F(TwelveMonths, PdfShowsHeaderFooterAndTheTable)
{
    grid.printSettings().fitToPages = true;
    // Rows 1 to 20 and columns 1 to 13 are the whole table, so the last month and the last product
    // line must both be in the PDF.
    view.SetSelection(1, 1, 20, 13);
    grid.setPrintAreaFromSelection();
    const QString pdf = dir.filePath("table.pdf");
    ASSERT_TRUE(grid.printToPdf(pdf));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the PDF was written but its text is not checked";
    QProcess process;
    // The final "-" sends the extracted text to standard output, where it is read below.
    process.start(tool, {"-layout", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Plan: Sales Table")) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
    EXPECT_TRUE(text.contains("Dec"));
    EXPECT_TRUE(text.contains("Product line 18"));
    // pdftotext ends each page with a form feed, so their number is the page count.
    EXPECT_EQ(text.count(u'\f'), 1) << "one page";
}

// The folder is not created on the way: printing reports failure through its result.
TEST_F(TwelveMonths, PdfIntoAMissingFolderFailsAndWritesNothing)
{
    EXPECT_FALSE(grid.printToPdf(dir.filePath("missing/table.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/table.pdf")));
}

// The paper the settings name is that of the PDF, the printer and the preview.
struct SheetPaperCase
{
    const char* name;
    QPageSize paper;
    QSize points; // of the PDF's page
};

// Points are 1/72 inch. Legal is 8.5 by 14 inches, which gives 612 by 1008; A5 is 148 by 210 mm,
// which rounds to 420 by 595.
const SheetPaperCase kSheetPaperCases[] = {
    {"Legal", QPageSize(QPageSize::Legal), QSize(612, 1008)},
    {"A5", QPageSize(QPageSize::A5), QSize(420, 595)},
};

class SheetPaper : public TwelveMonths, public ::testing::WithParamInterface<SheetPaperCase>
{
};

TEST_P(SheetPaper, IsThatOfThePdfAndThePreview)
{
    const SheetPaperCase& c = GetParam();
    grid.printSettings().fitToPages = true;
    grid.printSettings().paper = c.paper;
    const QString pdf = dir.filePath("table.pdf");
    ASSERT_TRUE(grid.printToPdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const printtest::PrintedPages pages(file.readAll());
    // Comparing with a list of one size also checks that the table took a single page.
    EXPECT_EQ(pages.sizes, QList<QSize>{c.points});

    // A local owner, so the dialog is deleted before the fixture's grid.
    std::unique_ptr<QDialog> preview(grid.createPrintPreview());
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(preview.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->printer()->pageLayout().pageSize().sizePoints(), c.points);
}

INSTANTIATE_TEST_SUITE_P(Papers, SheetPaper, ::testing::ValuesIn(kSheetPaperCases), testsupport::CaseName{});

TEST_F(TwelveMonths, PrintPreviewScreenshot)
{
    grid.printSettings().fitToPages = true;
    QDialog* preview = grid.createPrintPreview();
    preview->resize(900, 700);
    preview->show();
    // Lets the preview lay out and draw its page before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(preview->grab().save(testsupport::built("platform/sheet/grid/print-preview.png")));
    preview->close();
    QApplication::processEvents();
}

} // namespace
