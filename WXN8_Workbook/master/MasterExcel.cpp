// Spreadsheet files: sheets of an xlsx, ods or csv file imported as new tables, and the workbook exported as xlsx.
#include "WXN8_Workbook/editor/CellEntryRule.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/WorkbookExportLayout.h"

#include "common/TempFolder.h"
#include "platform/sheet/Area.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/Clip.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/View.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/WorkbookModel.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::Book;
using platform::sheet::io::FileError;
using platform::sheet::io::WorkbookFile;

namespace WXN8_Workbook {

namespace {

const QString kNoSheets = u"-2147218504"_s;
const QString kNotOpened = u"-2147219504"_s;

// Breaks up "]]>", the sequence that ends a CDATA section, so a message or file name containing it
// cannot cut the XML short: "a]]>b" becomes "a]] >b".
QString errorXML(const QString& number, const QString& description)
{
    QString text = description;
    return WorkbookHelper::ExcelErrorXML(number, text.replace(u"]]>"_s, u"]] >"_s));
}

/** A formula that reads only its own sheet and no defined name keeps working in the table it moves to. */
bool keepsWorking(const QString& formula, const Book& source)
{
    // "!" marks a reference to a sheet and "[" one to another workbook. The test is on characters,
    // so either one inside quoted text also counts as a reference.
    if (formula.contains(u'!') || formula.contains(u'['))
        return false;
    // Names are matched as whole words in any letter case: a name Rate is found in "A1*rate" but
    // not in "A1*Rates".
    for (int n = 1; n <= source.nameCount(); ++n) {
        const QRegularExpression word(u"\\b"_s + QRegularExpression::escape(source.nameAt(n)) + u"\\b"_s,
                                      QRegularExpression::CaseInsensitiveOption);
        if (word.match(formula).hasMatch())
            return false;
    }
    return true;
}

/** The columns of a table's column list ("A:Q", "A,C:D"): its first and last. */
std::pair<int, int> listSpan(const QString& list)
{
    // Zero stands for no column found yet. "C:D,$A" gives the columns 3, 4 and 1, hence {1, 4}; a
    // list without a usable column gives {0, 0}.
    int first = 0;
    int last = 0;
    for (const QString& piece : list.split(QRegularExpression(u"[,:]"_s), Qt::SkipEmptyParts)) {
        const int col = platform::sheet::columnFromName(piece.trimmed().remove(u'$'));
        if (col < 1)
            continue;
        first = first == 0 ? col : std::min(first, col);
        last = std::max(last, col);
    }
    return {first, last};
}

/** Where each table of the registry lies: the span of its range names, and its print columns. */
std::vector<ExportedTable> exportedTables(const TableRegistry& registry, const Book& book)
{
    std::vector<ExportedTable> tables;
    for (const TableDBRangesItemPtr& entry : registry) {
        ExportedTable table;
        table.id = entry->ID;
        table.worksheet = entry->WorksheetName;
        for (const QString& name : *entry->RangeNames) {
            try {
                for (const Area& area : book.nameAreas(name)) {
                    if (!area.isValid())
                        continue;
                    // A lastRow of 0 means no area has been taken yet, so the first one sets the
                    // minimums instead of being compared with 0. Areas A1:C5 and A10:B12 together
                    // span rows 1 to 12 and columns 1 to 3.
                    const bool first = table.lastRow == 0;
                    table.firstRow = first ? area.row1 : std::min(table.firstRow, area.row1);
                    table.firstCol = first ? area.col1 : std::min(table.firstCol, area.col1);
                    table.lastRow = std::max(table.lastRow, area.row2);
                    table.lastCol = std::max(table.lastCol, area.col2);
                }
            } catch (const std::exception&) {
            }
        }
        std::tie(table.printFirstCol, table.printLastCol) = listSpan(entry->PrintCols);
        // A table whose names lead to no valid area has no place in the workbook and is left out
        // of the list.
        if (table.lastRow > 0)
            tables.push_back(table);
    }
    return tables;
}

} // namespace

// Loads a spreadsheet file to import from and keeps it in m_excelBook until it is closed or
// another is opened. On failure it answers false with the reason as XML in m_excelError.
bool BookviewMaster::OpenExcelWorkbook(const QString& path)
{
    // The earlier workbook is dropped before loading, so a failed open cannot leave its sheets on
    // offer.
    m_excelError.clear();
    m_excelBook.reset();
    m_excelLeftOut = 0;
    std::shared_ptr<Book> book;
    WorkbookFile::Losses losses;
    try {
        book = WorkbookFile::load(path, nullptr, nullptr, &losses);
    } catch (const FileError& error) {
        // A file over the readers' limits or under a password is not called damaged: it may well be sound.
        QString description;
        if (error.kind() == FileError::Kind::TooLarge)
            description = workbookText(u"excel_toolarge"_s,
                                       u"The file \"#FILE#\" is too large to import: it holds more data than this "
                                       "program reads from one spreadsheet file."_s);
        else if (error.kind() == FileError::Kind::Protected)
            description = workbookText(u"excel_protected"_s,
                                       u"The file \"#FILE#\" is protected with a password, and this program cannot "
                                       "read it."_s);
        else
            description = u"The workbook could not be opened: "_s + error.message();
        // The message shows the file name without its folder.
        m_excelError = errorXML(kNotOpened, description.replace(u"#FILE#"_s, QFileInfo(path).fileName()));
        return false;
    } catch (const std::exception& error) {
        m_excelError = errorXML(kNotOpened, u"The workbook could not be opened: "_s + QString::fromUtf8(error.what()));
        return false;
    }
    if (!book || book->sheetCount() < 1) {
        m_excelError = errorXML(kNoSheets, u"There are no worksheets in the workbook"_s);
        return false;
    }
    // Kept after all checks have passed, so a non-null m_excelBook has at least one sheet.
    m_excelBook = book;
    m_excelLeftOut = losses.cellsLeftOut;
    return true;
}

QStringList BookviewMaster::ExcelSheetNames()
{
    m_excelError.clear();
    QStringList names;
    if (!m_excelBook)
        return names;
    for (int sheet = 1; sheet <= m_excelBook->sheetCount(); ++sheet)
        names << m_excelBook->sheetName(sheet);
    return names;
}

// Copies one sheet of the opened file into a new table's sheet and returns the new table's id. The
// id also comes back when nothing could be copied, since the table has been asked for by then.
QString BookviewMaster::ImportExcelSheet(const QString& sheetName)
{
    m_excelError.clear();
    if (sheetName.isEmpty())
        return QString();
    QString answer = sheetName;
    // The receiver answers by writing XML into the same string, so it has to run during the emit.
    // The reply's id attribute becomes the result and its title child names the sheet to fill.
    // Without such a reply the title stays the source sheet's name and the id is empty.
    emit NewSheet(answer);
    QString title = answer;
    QString result;
    platform::xml::XmlDocument document;
    if (document.loadXML(answer) && !document.documentElement().isNull()) {
        const auto titleNode = document.documentElement().selectSingleNode(u"title"_s);
        title = titleNode.isNull() ? QString() : titleNode.text();
        result = document.documentElement().attribute(u"id"_s);
    }
    Book& book = m_view->book();
    // Sheets count from 1, so 0 means not found. The title is matched without regard to letter
    // case, and the first hit ends the search.
    int target = 0;
    for (int sheet = 1; sheet <= book.sheetCount() && target == 0; ++sheet) {
        if (book.sheetName(sheet).compare(title, Qt::CaseInsensitive) == 0)
            target = sheet;
    }
    if (target == 0 || !m_excelBook)
        return result;
    // The sheet is found by its exact name, letter case counting.
    int source = 0;
    for (int sheet = 1; sheet <= m_excelBook->sheetCount() && source == 0; ++sheet) {
        if (m_excelBook->sheetName(sheet) == sheetName)
            source = sheet;
    }
    if (source == 0)
        return result;
    const int rows = m_excelBook->lastUsedRow(source);
    const int cols = m_excelBook->lastUsedColumn(source);
    if (rows < 1 || cols < 1)
        return result;
    try {
        // Set ahead of the paste, so a copy that breaks off halfway still counts as a change.
        book.setModified(true);
        const platform::sheet::Clip clip = m_excelBook->copy(source, Area::range(1, 1, rows, cols, source));
        // Pasted at row 1, column 1, so each cell has the same position in both books and the
        // loops below can use one row and column for the two.
        book.paste(clip, target, 1, 1);
        // Formulas that read other sheets or names of the file keep the values the file computed, and a figure the
        // file keeps as text ("(200)", "$1,234") is the number the table's cells would take when typed. Plain digits
        // kept as text ("00123") are a code, not a figure.
        for (int row = 1; row <= rows; ++row) {
            for (int col = 1; col <= cols; ++col) {
                const QString formula = m_excelBook->formula(source, row, col);
                // Writing the value replaces the pasted formula, which would otherwise look for
                // sheets or names in the wrong workbook.
                if (!formula.isEmpty() && !keepsWorking(formula, *m_excelBook))
                    book.setValue(target, row, col, m_excelBook->value(source, row, col));
                const platform::sheet::Value value = book.value(target, row, col);
                if (!formula.isEmpty() || !value.isText())
                    continue;
                bool plain = false;
                value.text().trimmed().toDouble(&plain);
                if (plain)
                    continue;
                const CellEntryRule rule = CellEntryRule::of(book, target, row, col, false, m_currencySymbol);
                if (const std::optional<double> number = rule.figureOf(value.text()))
                    book.setValue(target, row, col, platform::sheet::Value::fromNumber(*number));
            }
        }
        // Leaves the whole imported area open for editing and its formulas visible, whatever flags
        // the cells carried before.
        platform::sheet::FormatChange unlocked;
        unlocked.setLocked(false);
        unlocked.setHidden(false);
        book.applyFormat(target, {Area::range(1, 1, rows, cols, target)}, unlocked);
        book.recalc();
    } catch (const std::exception&) {
    }
    return result;
}

// Ends an import: the error, the workbook and the left-out count go back to their empty state. The
// system clipboard is emptied too, whatever its contents came from.
void BookviewMaster::CloseExcelWorkbook()
{
    m_excelError.clear();
    m_excelBook.reset();
    m_excelLeftOut = 0;
    if (QGuiApplication::clipboard())
        QGuiApplication::clipboard()->clear();
}

// Saves the open workbook to a temporary copy, loads that as a separate book, prepares it for
// export and writes it to the path. Deleting and hiding sheets thus happens in the copy, not in
// the workbook on screen.
void BookviewMaster::ExportWorkbookFile(const QString& path, const std::optional<QStringList>& shownTables)
{
    // The folder and the copy in it are removed when dir goes out of scope, on an exception as
    // well.
    QTemporaryDir dir(common::TempFolder::path() + u"/export-XXXXXX"_s);
    const QString copy = dir.filePath(u"book.xlsx"_s);
    // Hidden table columns are shown while the copy is written. The returned sheet and column
    // pairs are what both ways out use to hide them again.
    const QList<QPair<int, int>> shown = ShowHiddenTableColumns();
    try {
        writeBookFile(copy);
    } catch (...) {
        for (const auto& [sheet, col] : shown)
            m_view->book().setColumnHidden(sheet, col, true);
        throw;
    }
    for (const auto& [sheet, col] : shown)
        m_view->book().setColumnHidden(sheet, col, true);
    const std::shared_ptr<Book> book = WorkbookFile::load(copy);
    // Counts down because deleting a sheet moves the later ones forward: after sheet 3 goes, the
    // old sheet 4 is the new 3 and an upward count would pass over it.
    for (int sheet = book->sheetCount(); sheet >= 1; --sheet) {
        const QString name = book->sheetName(sheet).toUpper();
        if (name == u"TABLE DEFINITIONS"_s || name == u"CHART DEFINITIONS"_s)
            book->deleteSheet(sheet);
    }
    // Positions are measured in the open workbook, not in the reduced copy.
    const std::vector<ExportedTable> tables = exportedTables(m_registry, m_view->book());
    if (shownTables)
        WorkbookExportLayout::hideSheetsOutsideThePlan(*book, tables, *shownTables);
    WorkbookExportLayout::apply(*book, tables);
    // The model is made from the book once sheets and layout are settled; print areas are then
    // added to the model itself.
    platform::sheet::io::WorkbookModel model = platform::sheet::io::BookModel::fromBook(*book);
    WorkbookExportLayout::addPrintAreas(model, *book, tables);
    // Written whole: an earlier file at the path stays until the new one is complete.
    WorkbookFile::save(model, path);
}

} // namespace WXN8_Workbook
