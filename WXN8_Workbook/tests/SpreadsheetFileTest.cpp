// Spreadsheet files through the master's commands: an xlsx, an ods and a csv file opened, their sheets listed and
// imported into new tables, a damaged or missing file refused with its error text, and the workbook exported
// without its definition sheets, laid out as its tables show.
#include "ExportedBookChecks.h"
#include "MasterTestSupport.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "platform/sheet/io/WorkbookFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace mastertest;
using namespace Qt::StringLiterals;

namespace {

const QString kFixtures = QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/");

/** The master with a host that answers NewSheet as the plan does: a user table titled by the sheet. */
struct ImportingMaster
{
    ImportingMaster()
    {
        QObject::connect(&seed.master, &WXN8_Workbook::BookviewMaster::NewSheet, [this](QString& name) {
            const QString id = u"AAAA00000000000000000000000000%1"_s.arg(++tables, 2, 10, QChar(u'0'));
            const QString title = u"Table %1"_s.arg(tables);
            seed.master.AddToDBRangesCollection(id, title, QString());
            asked << name;
            name = u"<tableitem id=\""_s + id + u"\"><title>"_s + title + u"</title></tableitem>"_s;
        });
    }
    QVariant run(const QString& command, const QVariantList& args = {}) { return seed.master.Execute(command, args); }
    QString cell(const QString& sheet, int row, int col)
    {
        return seed.book().value(seed.sheet(sheet), row, col).toText();
    }

    SampleMaster seed;
    int tables = 0;
    QStringList asked;
};

TEST(SpreadsheetFiles, SheetsOfXlsxAndOdsFilesAreListedAndImportedWithTheirValues)
{
    for (const QString& file : {u"libreoffice-made.xlsx"_s, u"libreoffice-made.ods"_s}) {
        SCOPED_TRACE(file.toStdString());
        ImportingMaster host;
        ASSERT_TRUE(host.seed.ok);
        ASSERT_TRUE(host.run(u"open_excel_workbook"_s, {QString(kFixtures + file)}).toBool());
        EXPECT_EQ(host.run(u"get_excel_error"_s).toString(), QString());
        EXPECT_EQ(host.run(u"get_excel_sheetnames"_s).toStringList(), (QStringList{u"Inputs"_s, u"Model Data"_s}));
        const QString id = host.run(u"import_excel_sheet"_s, {u"Model Data"_s}).toString();
        EXPECT_EQ(id, u"AAAA0000000000000000000000000001"_s);
        host.run(u"import_excel_sheet"_s, {u"Inputs"_s});
        EXPECT_EQ(host.asked, (QStringList{u"Model Data"_s, u"Inputs"_s}));
        EXPECT_EQ(host.cell(u"Table 2"_s, 1, 1), u"Price"_s);
        EXPECT_EQ(host.cell(u"Table 2"_s, 2, 2), u"40"_s);
        // Formulas reading another sheet or a name of the file keep the file's values; the others keep working.
        EXPECT_EQ(host.cell(u"Table 1"_s, 1, 1), u"500"_s);
        EXPECT_EQ(host.cell(u"Table 1"_s, 1, 3), u"1025"_s);
        const int sheet = host.seed.sheet(u"Table 1"_s);
        EXPECT_EQ(host.seed.book().formula(sheet, 1, 1), QString());
        EXPECT_EQ(host.seed.book().formula(sheet, 1, 3), u"SUM(A1:B1)"_s);
        EXPECT_FALSE(host.seed.book().format(sheet, 1, 1).locked);
        host.run(u"close_excel_workbook"_s);
        EXPECT_EQ(host.run(u"get_excel_sheetnames"_s).toStringList(), QStringList());
    }
}

TEST(SpreadsheetFiles, ACsvFileIsOneSheetAndAMissingSheetLeavesTheTableEmpty)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(u"sales.csv"_s);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Month,Units\nJanuary,120\nFebruary,135\n");
    file.close();
    ImportingMaster host;
    ASSERT_TRUE(host.run(u"open_excel_workbook"_s, {csv}).toBool());
    const QStringList names = host.run(u"get_excel_sheetnames"_s).toStringList();
    ASSERT_EQ(names.size(), 1);
    host.run(u"import_excel_sheet"_s, {names.at(0)});
    EXPECT_EQ(host.cell(u"Table 1"_s, 3, 2), u"135"_s);
    // A name differing only in letter case is not the sheet: the table is made and stays empty.
    const QString upper = names.at(0).toUpper();
    EXPECT_FALSE(host.run(u"import_excel_sheet"_s, {upper}).toString().isEmpty());
    EXPECT_EQ(host.cell(u"Table 2"_s, 1, 1), QString());
    EXPECT_EQ(host.run(u"import_excel_sheet"_s, {QString()}).toString(), QString());
    EXPECT_EQ(host.asked.size(), 2) << "an empty name raises no event";
}

// Figures a file keeps as text, as written in a ledger or pasted from a statement, come in as the numbers the table's
// cells take when typed; a code of digits and words stay text. From a workbook's text cells, and from a CSV file.
TEST(SpreadsheetFiles, FiguresTheFileKeepsAsTextComeInAsTheNumbersTheTableTakesTyped)
{
    const QStringList written{u"(200)"_s, u"$1,234"_s, u"1 234"_s, u"00123"_s, u"Flour"_s};
    QTemporaryDir dir;
    platform::sheet::Book ledger;
    ledger.setSheetName(1, u"Ledger"_s);
    for (int row = 1; row <= written.size(); ++row)
        ledger.setValue(1, row, 2, platform::sheet::Value::fromText(written.at(row - 1)));
    const QString xlsx = dir.filePath(u"ledger.xlsx"_s);
    platform::sheet::io::WorkbookFile::save(ledger, xlsx);
    const QString csv = dir.filePath(u"ledger.csv"_s);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Refund,(200)\nOven,\"$1,234\"\nFlour,1 234\n");
    file.close();

    ImportingMaster host;
    ASSERT_TRUE(host.run(u"open_excel_workbook"_s, {xlsx}).toBool());
    host.run(u"import_excel_sheet"_s, {u"Ledger"_s});
    const int sheet = host.seed.sheet(u"Table 1"_s);
    const platform::sheet::Book& book = host.seed.book();
    const QList<double> numbers{-200, 1234, 1234};
    for (int row = 1; row <= 3; ++row) {
        ASSERT_TRUE(book.value(sheet, row, 2).isNumber()) << book.value(sheet, row, 2).toText().toStdString();
        EXPECT_EQ(book.value(sheet, row, 2).number(), numbers.at(row - 1));
    }
    EXPECT_EQ(book.value(sheet, 4, 2), platform::sheet::Value::fromText(u"00123"_s));
    EXPECT_EQ(book.value(sheet, 5, 2), platform::sheet::Value::fromText(u"Flour"_s));

    ASSERT_TRUE(host.run(u"open_excel_workbook"_s, {csv}).toBool());
    host.run(u"import_excel_sheet"_s, {host.run(u"get_excel_sheetnames"_s).toStringList().value(0)});
    const int fromCsv = host.seed.sheet(u"Table 2"_s);
    for (int row = 1; row <= 3; ++row) {
        ASSERT_TRUE(book.value(fromCsv, row, 2).isNumber()) << book.value(fromCsv, row, 2).toText().toStdString();
        EXPECT_EQ(book.value(fromCsv, row, 2).number(), numbers.at(row - 1));
    }
    EXPECT_EQ(book.value(fromCsv, 1, 1), platform::sheet::Value::fromText(u"Refund"_s));
}

TEST(SpreadsheetFiles, AFileThatCannotBeOpenedGivesFalseAndAClearError)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(u"damaged.xlsx"_s);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 this is not a workbook");
    file.close();
    for (const QString& path : {damaged, dir.filePath(u"missing.xlsx"_s)}) {
        ImportingMaster host;
        EXPECT_FALSE(host.run(u"open_excel_workbook"_s, {path}).toBool());
        const QString error = host.run(u"get_excel_error"_s).toString();
        EXPECT_TRUE(error.startsWith(u"<excelError><number>-2147219504</number><description><![CDATA[The workbook "
                                     "could not be opened: "_s))
            << error.toStdString();
        EXPECT_GT(error.size(), 120) << "the reason follows";
        EXPECT_EQ(host.run(u"get_excel_sheetnames"_s).toStringList(), QStringList());
        EXPECT_EQ(host.run(u"get_excel_error"_s).toString(), QString()) << "listing empties the error";
    }
}

TEST(SpreadsheetFiles, AFileUnderAPasswordIsSaidToBeProtectedNotDamaged)
{
    ImportingMaster host;
    EXPECT_FALSE(host.run(u"open_excel_workbook"_s, {QString(kFixtures + u"password-protected.xlsx"_s)}).toBool());
    const QString error = host.run(u"get_excel_error"_s).toString();
    const QString protectedText = WXN8_Workbook::workbookText(u"excel_protected"_s, QString());
    ASSERT_TRUE(protectedText.contains(u"#FILE#"_s));
    EXPECT_TRUE(error.contains(QString(protectedText).replace(u"#FILE#"_s, u"password-protected.xlsx"_s)))
        << error.toStdString();
}

TEST(SpreadsheetFiles, TheExportLeavesOutTheDefinitionSheetsAndKeepsTheMastersBook)
{
    ImportingMaster host;
    ASSERT_TRUE(host.seed.ok);
    auto& book = host.seed.book();
    book.setSheetName(host.seed.sheet(u"Table Definitions"_s), u"table DEFINITIONS"_s);
    const int sheets = book.sheetCount();
    QTemporaryDir dir;
    const QString target = dir.filePath(u"plan.xlsx"_s);
    host.run(u"XLSExport"_s, {target});
    const auto exported = platform::sheet::io::WorkbookFile::load(target);
    EXPECT_EQ(exported->sheetCount(), sheets - 2);
    EXPECT_EQ(exported->sheetIndex(u"table DEFINITIONS"_s), 0);
    EXPECT_EQ(exported->sheetIndex(u"Chart Definitions"_s), 0);
    const int startup = exported->sheetIndex(u"Start-up"_s);
    ASSERT_GT(startup, 0);
    EXPECT_EQ(exported->value(startup, 5, 2).toText(), book.value(host.seed.sheet(u"Start-up"_s), 5, 2).toText());
    EXPECT_EQ(book.sheetCount(), sheets);
}

TEST(SpreadsheetFiles, TheExportShowsEveryNumberWholeHidesTheHelperColumnsAndPrintsOnlyTheTables)
{
    ImportingMaster host;
    ASSERT_TRUE(host.seed.ok);
    auto& book = host.seed.book();
    // Sales in the millions: totals with a currency sign and thousands separators wider than nine digits.
    const int sales = host.seed.sheet(u"Sales Forecast"_s);
    for (int col = 3; col <= 14; ++col)
        book.setValue(sales, 5, col, platform::sheet::Value::fromNumber(250000));
    book.recalc();
    QTemporaryDir dir;
    const QString target = dir.filePath(u"plan.xlsx"_s);
    host.run(u"XLSExport"_s, {target});

    const exportedbook::ExportedBook file(target);
    EXPECT_EQ(file.numbersWiderThanTheirColumn(), QStringList());
    // The insert rule (T), row help (Z), insert group (AI) and quarterly rule (AL) columns beside the table.
    const std::set<int> hidden = file.hiddenColumns(u"Sales Forecast"_s);
    for (int col : {20, 26, 35, 38})
        EXPECT_EQ(hidden.count(col), 1u) << "column " << col;
    for (int col = 1; col <= 17; ++col)
        EXPECT_EQ(hidden.count(col), 0u) << "column " << col;
    EXPECT_EQ(file.printArea(u"Sales Forecast"_s), u"'Sales Forecast'!$A$1:$Q$32"_s);
    EXPECT_EQ(file.printArea(u"Balance Sheet"_s), u"'Balance Sheet'!$A$1:$E$20"_s);
    EXPECT_EQ(file.printArea(u"Logistics"_s), QString());
    EXPECT_FALSE(book.isColumnHidden(sales, 20)) << "the master's own book is left as it was";
}

// The export of a plan that shows some of its tables: the other tables' sheets and the sheets without a table
// (settings, tools) are hidden, and every table sheet repeats its row labels on each printed page.
TEST(SpreadsheetFiles, TheExportShowsOnlyTheSheetsOfTheTablesThePlanShowsAndRepeatsTheirRowLabels)
{
    ImportingMaster host;
    ASSERT_TRUE(host.seed.ok);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"plan.xlsx"_s);
    const QStringList shown{kStartup, kSales, kProfit, kCash};
    host.run(u"XLSExport"_s, {target, shown});

    const exportedbook::ExportedBook file(target);
    const QStringList hidden = file.hiddenSheets();
    for (const QString& sheet : {u"Logistics"_s,
                                 u"Sales Actual"_s,
                                 u"Sales Variance"_s,
                                 u"Personnel"_s,
                                 u"Balance Sheet"_s,
                                 u"Past Performance"_s,
                                 u"Bookkeeping Expenses"_s,
                                 u"Cash Pilot"_s})
        EXPECT_TRUE(hidden.contains(sheet)) << sheet.toStdString();
    for (const QString& sheet : {u"Start-up"_s, u"Sales Forecast"_s, u"Profit and Loss"_s, u"Cash Flow"_s})
        EXPECT_FALSE(hidden.contains(sheet)) << sheet.toStdString();
    EXPECT_EQ(file.printTitles(u"Sales Forecast"_s), u"'Sales Forecast'!$A:$A"_s);
    EXPECT_EQ(file.printTitles(u"Cash Flow"_s), u"'Cash Flow'!$A:$A"_s);
    for (int i = 1; i <= file.book->nameCount(); ++i)
        EXPECT_FALSE(file.book->nameAt(i).startsWith(u"_xlnm"_s, Qt::CaseInsensitive)) << "no name the user sees";
}

} // namespace
