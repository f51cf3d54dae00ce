/*
 * Adjusts an exported book to the places where its tables lie. The tables are first merged into
 * one span per sheet; apply hides the columns right of that span and widens the ones with numbers,
 * and addPrintAreas turns the same span into print names in the file model. Hiding the sheets
 * outside the plan is a step of its own, and since apply widens visible sheets only, running it
 * after that step leaves the hidden ones as they are. Sheets count from 1 in the book but from 0
 * in the model's names. Nothing is kept between calls.
 */
#include "WXN8_Workbook/master/WorkbookExportLayout.h"

#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using platform::sheet::Book;

namespace WXN8_Workbook {

namespace {

// The widest column a spreadsheet file allows, 255 digits, in units of 1/256 digit.
constexpr int kMaxWidth = 255 * 256;

/** The span of the tables on one sheet. */
struct SheetSpan
{
    int firstRow = 0;
    int lastRow = 0;
    int lastCol = 0;
    int printFirstCol = 0;
    int printLastCol = 0;
};

// Merges the tables of each sheet into one span. Tables in rows 3 to 20 and 25 to 40 of the same
// sheet give rows 3 to 40. A table whose sheet is not in the book, or whose last row or column is
// below 1, is left out.
QHash<int, SheetSpan> spansBySheet(const Book& book, const std::vector<ExportedTable>& tables)
{
    QHash<int, SheetSpan> spans;
    for (const ExportedTable& table : tables) {
        const int sheet = book.sheetIndex(table.worksheet);
        if (sheet < 1 || table.lastRow < 1 || table.lastCol < 1)
            continue;
        // A print column of 0 means none was given, and the table then prints the columns it
        // shows.
        const int printFirst = table.printFirstCol > 0 ? table.printFirstCol : table.firstCol;
        const int printLast = table.printLastCol > 0 ? table.printLastCol : table.lastCol;
        auto found = spans.find(sheet);
        // The first table sets the span as a whole. Starting from a default span would not do, as
        // its zeros would win every std::min below.
        if (found == spans.end()) {
            spans.insert(sheet, SheetSpan{table.firstRow, table.lastRow, table.lastCol, printFirst, printLast});
            continue;
        }
        found->firstRow = std::min(found->firstRow, table.firstRow);
        found->lastRow = std::max(found->lastRow, table.lastRow);
        found->lastCol = std::max(found->lastCol, table.lastCol);
        found->printFirstCol = std::min(found->printFirstCol, printFirst);
        found->printLastCol = std::max(found->printLastCol, printLast);
    }
    return spans;
}

// Widens columns so that their numbers fit, because a spreadsheet shows a number that does not fit
// as a row of # signs. Texts are not measured.
void widenToNumbers(Book& book, int sheet)
{
    const int rows = book.lastUsedRow(sheet);
    const int cols = book.lastUsedColumn(sheet);
    const double defaultSize = book.defaultFontSize() > 0 ? book.defaultFontSize() : 10.0;
    for (int col = 1; col <= cols; ++col) {
        // A hidden or zero-width column is meant to stay out of sight, and setting a width could
        // bring it back.
        if (book.isColumnHidden(sheet, col) || book.columnWidth(sheet, col) <= 0)
            continue;
        int widest = 0;
        for (int row = 1; row <= rows; ++row) {
            if (book.isRowHidden(sheet, row) || !book.value(sheet, row, col).isNumber())
                continue;
            const platform::sheet::CellFormat format = book.format(sheet, row, col);
            const double size = format.fontSize > 0 ? format.fontSize : defaultSize;
            widest = std::max(widest,
                              WorkbookExportLayout::fittingWidth(
                                  book.formattedText(sheet, row, col), size / defaultSize, format.bold));
        }
        // Columns only grow; one that is wider than its numbers need keeps its width.
        if (widest > book.columnWidth(sheet, col))
            book.setColumnWidth(sheet, col, widest);
    }
}

// Puts the name in apostrophes and doubles those inside it, as sheet references require: Year's
// end becomes 'Year''s end'.
QString quotedSheet(const QString& name)
{
    QString quoted = name;
    return u'\'' + quoted.replace(u"'"_s, u"''"_s) + u'\'';
}

} // namespace

// The text "12.5%" counts 5.5 digits; with the margin that makes 7, or 1792 units. In bold it is
// 5.5 * 1.1 + 1.5 = 7.55, rounded up to 8 digits or 2048 units. Empty text needs no width and
// gives 0.
int WorkbookExportLayout::fittingWidth(const QString& text, double fontScale, bool bold)
{
    // A digit's width per character, half as much again for the wide ones, and a digit and a half of margin.
    double digits = 0;
    for (QChar c : text)
        digits += c == u'%' || c == u'M' || c == u'W' || c == u'm' || c == u'w' ? 1.5 : 1.0;
    if (digits == 0)
        return 0;
    // A font smaller than the default counts as the default size, so a small font never makes the
    // result narrower.
    digits = digits * std::max(fontScale, 1.0) * (bold ? 1.1 : 1.0) + 1.5;
    return std::min(kMaxWidth, int(std::ceil(digits)) * 256);
}

void WorkbookExportLayout::apply(Book& book, const std::vector<ExportedTable>& tables)
{
    // Hiding comes before widening, since widenToNumbers passes over hidden columns and so spends
    // no width on the helper columns.
    const QHash<int, SheetSpan> spans = spansBySheet(book, tables);
    for (auto span = spans.cbegin(); span != spans.cend(); ++span) {
        // The rule, help and group columns right of a table never show in the table editor.
        for (int col = span->lastCol + 1; col <= book.lastUsedColumn(span.key()); ++col)
            book.setColumnHidden(span.key(), col, true);
    }
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        if (book.sheetVisibility(sheet) == Book::SheetVisibility::Visible)
            widenToNumbers(book, sheet);
    }
}

void WorkbookExportLayout::hideSheetsOutsideThePlan(Book& book,
                                                    const std::vector<ExportedTable>& tables,
                                                    const QStringList& shownTables)
{
    QSet<int> shownSheets;
    for (const ExportedTable& table : tables) {
        if (shownTables.contains(table.id, Qt::CaseInsensitive))
            shownSheets.insert(book.sheetIndex(table.worksheet));
    }
    bool anyShown = false;
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        // A sheet that is not visible now stays that way, even when it holds a shown table, and
        // does not count as shown.
        if (book.sheetVisibility(sheet) != Book::SheetVisibility::Visible)
            continue;
        if (shownSheets.contains(sheet))
            anyShown = true;
        else
            book.setSheetVisibility(sheet, Book::SheetVisibility::Hidden);
    }
    // A workbook needs at least one visible sheet, so the first one is brought back when the loop
    // has hidden them all.
    if (!anyShown && book.sheetCount() > 0)
        book.setSheetVisibility(1, Book::SheetVisibility::Visible);
}

void WorkbookExportLayout::addPrintAreas(platform::sheet::io::WorkbookModel& model,
                                         const Book& book,
                                         const std::vector<ExportedTable>& tables)
{
    const QHash<int, SheetSpan> spans = spansBySheet(book, tables);
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        const auto span = spans.constFind(sheet);
        if (span == spans.cend())
            continue;
        // A span over columns 1 to 6 and rows 3 to 40 gives $A$3:$F$40.
        const QString area = u"$"_s + platform::sheet::columnName(span->printFirstCol) + u'$' +
                             QString::number(span->firstRow) + u":$"_s +
                             platform::sheet::columnName(span->printLastCol) + u'$' + QString::number(span->lastRow);
        // The tables' area replaces one the book brought from its file.
        std::erase_if(model.names, [&](const platform::sheet::io::DefinedName& name) {
            // localSheet counts from 0, hence sheet - 1. Old print titles go along with the old
            // area, so that the sheet does not end up with two names of one kind.
            return (name.isPrintArea() || name.isPrintTitles()) && name.localSheet == sheet - 1;
        });
        const QString sheetName = quotedSheet(book.sheetName(sheet));
        model.names.push_back({platform::sheet::io::DefinedName::PrintArea, sheetName + u'!' + area, sheet - 1});
        const QString labels = u"$"_s + platform::sheet::columnName(span->printFirstCol);
        model.names.push_back(
            {platform::sheet::io::DefinedName::PrintTitles, sheetName + u'!' + labels + u':' + labels, sheet - 1});
    }
}

} // namespace WXN8_Workbook
