/*
 * Builds the model's workbook in memory and writes its computed values out as text. The three
 * named builders differ only in the Figures they hand to buildBook, so a change to the model
 * reaches the seed and both samples alike. There the sheets are created first, the writers then
 * fill them and define names, a sample's settings are put in through those names, and one
 * recalculation comes at the end. writeValueTables only reads a book and expects it to be computed
 * already.
 */
#include "tools/seedbook/SeedBook.h"

#include "tools/seedbook/SeedBookWriters.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>

#include <stdexcept>

namespace seedbook {

using namespace detail;

std::shared_ptr<Book> buildBook(const Figures& figures)
{
    auto book = std::make_shared<Book>();
    book->setDefaultFont(QStringLiteral("Arial"), 10);
    // Every sheet exists before any formula refers to it.
    const QStringList sheets = {QStringLiteral("Logistics"),
                                QStringLiteral("Start-up"),
                                QStringLiteral("Sales Forecast"),
                                QStringLiteral("Sales Actual"),
                                QStringLiteral("Sales Variance"),
                                QStringLiteral("Personnel"),
                                QStringLiteral("Profit and Loss"),
                                QStringLiteral("Cash Flow"),
                                QStringLiteral("Balance Sheet"),
                                QStringLiteral("Break-even"),
                                QStringLiteral("Milestones"),
                                QStringLiteral("Formula Resets"),
                                QStringLiteral("Data Ranges"),
                                QStringLiteral("Table Definitions"),
                                QStringLiteral("Chart Definitions"),
                                QStringLiteral("Cash Pilot"),
                                QStringLiteral("Cash Pilot Year 2"),
                                QStringLiteral("Past Performance"),
                                QStringLiteral("Bookkeeping Expenses"),
                                QStringLiteral("General Assumptions")};
    // The new book's first sheet is renamed and the others are added after it, so the list's order
    // sets each sheet's position. Moving an entry also renumbers the files of writeValueTables:
    // Logistics is 1.csv, General Assumptions 20.csv.
    book->setSheetName(1, sheets.first());
    for (const QString& sheet : sheets.mid(1))
        book->addSheet(sheet);
    writeLogistics(*book, figures);
    writeGeneralAssumptions(*book);
    writeStartup(*book, figures);
    writeSales(*book, figures);
    writePersonnel(*book, figures);
    writeBookkeepingExpenses(*book);
    writeProfit(*book, figures);
    writeCash(*book, figures);
    writeBalance(*book, figures);
    writeCashPilot(*book);
    writePastPerformance(*book, figures);
    // Two writers share this sheet and must keep to different cells: the break-even inputs go to
    // B4:B5, the payroll formulas to C9:N10, each at the address of the cell it restores.
    Sheet resets(*book, QStringLiteral("Formula Resets"));
    resets.text(1, 1, QStringLiteral("Formulas that the tables' formula resets put back"));
    writeBreakEven(*book, resets);
    writeMilestones(*book, figures);
    writeFormulaResets(*book, resets);
    Sheet dataRanges(*book, QStringLiteral("Data Ranges"));
    writeTableDefinitions(*book, dataRanges);
    writeChartDefinitions(*book);
    writeReviewNames(*book);
    // A sample's own answers and assumptions in the cells named for them.
    static const QRegularExpression single(QStringLiteral("^'?(.*?)'?!\\$([A-Z]+)\\$([0-9]+)$"));
    // This has to follow the writers, which define the names looked up here and fill the cells
    // that a setting replaces.
    for (const auto& [name, value] : figures.settings) {
        // A reference such as 'General Assumptions'!$C$10 splits into the sheet, column C and row
        // 10. A range such as $B$4:$B$5 does not match, so a setting that names one stops the
        // build.
        const QRegularExpressionMatch cell = single.match(book->nameRefersTo(name));
        if (!cell.hasMatch())
            throw std::runtime_error("a sample's setting names no single cell");
        // Inside a quoted sheet name an apostrophe is written twice; it is made single again
        // before the sheet is looked up.
        book->setEntry(book->sheetIndex(cell.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"))),
                       cell.captured(3).toInt(),
                       platform::sheet::columnFromName(cell.captured(2)),
                       value);
    }
    for (const QString& hidden : {QStringLiteral("Formula Resets"),
                                  QStringLiteral("Data Ranges"),
                                  QStringLiteral("Table Definitions"),
                                  QStringLiteral("Chart Definitions")})
        book->setSheetVisibility(book->sheetIndex(hidden), Book::SheetVisibility::Hidden);
    // The model holds no circular reference; iteration stays on, as plans' workbooks have always had it.
    book->setIteration(true, 100, 0.001);
    // Runs once all entries and the iteration settings are in place. The modified flag is cleared
    // after it, so that building the book does not count as a change to it.
    book->recalcAll();
    book->setModified(false);
    return book;
}

std::shared_ptr<Book> buildSeedBook()
{
    return buildBook(neutralFigures());
}

std::shared_ptr<Book> buildSampleBook()
{
    return buildBook(bakeryFigures());
}

std::shared_ptr<Book> buildGardenSampleBook()
{
    return buildBook(gardenFigures());
}

void writeValueTables(const Book& book, const QString& folder)
{
    QDir().mkpath(folder);
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        QFile file(QDir(folder).filePath(QStringLiteral("%1.csv").arg(sheet)));
        // A folder that could not be created also shows up here, since the result of mkpath is not
        // checked. Tables of earlier sheets stay on disk when this throws.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the value tables");
        QTextStream out(&file);
        const int rows = book.lastUsedRow(sheet);
        const int cols = book.lastUsedColumn(sheet);
        for (int row = 1; row <= rows; ++row) {
            QStringList cells;
            for (int c = 1; c <= cols; ++c) {
                const Value value = book.value(sheet, row, c);
                // Fifteen significant digits hide the noise of binary fractions: 0.1+0.2 is
                // written as 0.3. The decimal sign is a point whatever the locale, so a number
                // never needs quotes.
                QString text = value.isNumber() ? QString::number(value.number(), 'g', 15) : value.toText();
                // Text holding a separator, quote or line break is quoted and its own quotes
                // doubled: 5" pipe, red becomes "5"" pipe, red".
                if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n'))
                    text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
                cells << text;
            }
            out << cells.join(u',') << '\n';
        }
    }
}

} // namespace seedbook
