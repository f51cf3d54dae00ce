/*
 * Holds one workbook in a shared view and lets callers load it, read and write its named ranges,
 * recalculate it and save it. Loading replaces the view, prepares the user's table sheets and
 * builds the registry of tables; writing a range then marks the tables of a changed sheet as
 * dirty. Range access works through the view's selection and leaves it moved. The builder's
 * definitions are bound to the current book, so they are dropped whenever the view is replaced.
 * Saving works on a model of the book, from which prepared cells are removed.
 */
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/master/GridOperations.h"

#include "common/TempFolder.h"
#include "platform/com/ComError.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/WorkbookModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace WXN8_Workbook {

using platform::sheet::Book;
using platform::sheet::View;
using platform::sheet::io::FileError;
using platform::sheet::io::WorkbookFile;
using namespace WorkbookHelper;

// The master keeps ownership. Init and setBookView install another view, so a pointer kept across
// them no longer refers to the current one.
QObject* BookviewMaster::bookViewObject() const
{
    return m_view.get();
}

BookviewMaster::BookviewMaster(QObject* parent) : QObject(parent)
{
    // An empty book from the start lets the other methods use m_view before Init has run.
    m_view = std::make_shared<View>(std::make_shared<Book>());
}

BookviewMaster::~BookviewMaster()
{
    // The registry goes first, then the definitions, then the book.
    m_registry.clear();
    m_builder.reset();
    m_view.reset();
}

// An empty path loads the remembered one again, and a new path is remembered even if loading it
// fails. After a failed load the fresh view stays in place; the earlier book isn't restored.
bool BookviewMaster::Init(const QString& workbookPath)
{
    if (!workbookPath.isEmpty())
        m_workbookPath = workbookPath;
    m_loadFailure.reset();
    m_loadLosses = {};
    try {
        m_builder.reset();
        m_view = std::make_shared<View>(std::make_shared<Book>());
        QCoreApplication::processEvents();
        WorkbookFile::Type type = WorkbookFile::Type::Xlsx;
        try {
            WorkbookFile::loadInto(m_workbookPath, m_view->book(), &type, nullptr, &m_loadLosses);
        } catch (const FileError& error) {
            // Records the kind of file error before the outer handler turns the exception into a
            // plain false. Other exceptions leave m_loadFailure empty.
            m_loadFailure = error.kind();
            throw;
        }
        m_fileType = qint16(type);
        QCoreApplication::processEvents();
        GridOperations::setUpNewBook(*m_view);
        // The file leaves out the cells that only prepare the user's table sheets for typing.
        Book& book = m_view->book();
        // Preparing cells may mark the book as modified. The flag is put back afterwards, so
        // opening a file doesn't by itself count as a change through these cells.
        const bool modified = book.isModified();
        for (const int sheet : userTableSheets())
            PrepareTableSheet(book, sheet);
        book.setModified(modified);
        m_view->Recalc();
        // The builder was reset above, so this call makes a new one, attached while m_view already
        // holds the loaded book.
        if (m_useBuilder)
            setUseBuilder(true);
        return BuildTableRegistry();
    } catch (const std::exception&) {
        return false;
    }
}

// Makes a view of its own on the same book, so edits are shared while selection and current sheet
// can differ from the caller's view. The current sheet is copied once. A null pointer or another
// kind of object throws before anything changes.
void BookviewMaster::setBookView(QObject* view)
{
    auto* grid = qobject_cast<View*>(view);
    if (!grid)
        throw com::ComError(com::ComError::TypeMismatch,
                            QStringLiteral("BookviewMaster"),
                            QStringLiteral("BookView must be a workbook view"));
    m_view = std::make_shared<View>(grid->sharedBook());
    m_view->setCurrentSheet(grid->CurrentSheet());
    // The definitions were bound to the old book.
    m_builder.reset();
    if (m_useBuilder)
        setUseBuilder(true);
}

void BookviewMaster::Recalc()
{
    m_view->Recalc();
}

QString BookviewMaster::circularReference()
{
    // Recalculates first, so the answer fits the cells as they are now.
    m_view->Recalc();
    return m_view->book().circularReference();
}

// Row and column count from 1 inside the range: for a range starting at C5, row 2 and column 1
// read row 5 + 2 - 1 = 6, column 3. A single cell without valuesOnly stays formatted text, where
// RangeValues would turn a numeric text into a number.
QVariant BookviewMaster::GetRangeValues(const QString& rangeName, qint32 row, qint32 col, bool valuesOnly)
{
    if (row == -1 || col == -1)
        return RangeValues(*m_view, rangeName, row, col, valuesOnly);
    m_view->setSelection(rangeName);
    const int r = m_view->SelStartRow() + row - 1;
    const int c = m_view->SelStartCol() + col - 1;
    if (!valuesOnly)
        return m_view->FormattedTextRC(r, c);
    const QString text = m_view->TextRC(r, c);
    return IsNumericText(text) ? QVariant(NumericValue(text)) : QVariant(text);
}

namespace {

// Logicals become the texts that writeContent recognises and writes as logical cells.
QVariant normalisedBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value;
}

} // namespace

// Writes the cell and tells whether its content changed, by comparing formula and constant before
// and after. Replacing a formula with a constant counts as a change; writing the same constant
// again doesn't.
bool BookviewMaster::writeCell(int row, int col, const QVariant& value)
{
    const platform::sheet::Book& book = m_view->book();
    const int sheet = m_view->CurrentSheet();
    const QString formula = book.formula(sheet, row, col);
    // For a formula cell the constant stays empty, because only the formula text is compared
    // later. The value is copied before the write, since book shows the new content afterwards.
    const platform::sheet::Value constant = formula.isEmpty() ? book.value(sheet, row, col) : platform::sheet::Value();
    writeContent(row, col, value);
    // A formula's value may move with the recalculation; only what the cell holds counts as a change.
    const QString written = book.formula(sheet, row, col);
    return written != formula || (written.isEmpty() && !(book.value(sheet, row, col) == constant));
}

// The order of the tests decides the cell's type: missing values become 0, then numbers, numeric
// texts, logicals and formulas are tried, and what remains is text. Only the capital forms TRUE
// and FALSE count as logicals. The text "*null*" leaves the cell as it was, so writeCell reports
// no change for it.
void BookviewMaster::writeContent(int row, int col, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        m_view->setNumberRC(row, col, 0.0);
        return;
    }
    if (platform::sheet::Value::fromVariant(value).isNumber()) {
        m_view->setNumberRC(row, col, value.toDouble());
        return;
    }
    const QString text = value.toString();
    // An empty text leaves the cell empty, as writing it into the grid does; only an empty value counts as 0.
    if (text.isEmpty() && value.typeId() == QMetaType::QString)
        m_view->setTextRC(row, col, text);
    else if (text.isEmpty() || IsNumericText(text))
        m_view->setNumberRC(row, col, NumericValue(text));
    else if (text == u"TRUE")
        m_view->setLogicalRC(row, col, true);
    else if (text == u"FALSE")
        m_view->setLogicalRC(row, col, false);
    else if (text == u"*null*")
        return;
    else if (text.startsWith(u'='))
        m_view->setFormulaRC(row, col, text.mid(1));
    else
        m_view->setTextRC(row, col, text);
}

// With a -1 for row or column the new value must be a two-dimensional array, otherwise the answer
// is false. An exception also gives false, but cells written before it keep their new content. The
// first signal goes out before any check.
bool BookviewMaster::SetRangeValues(const QVariant& newValue, const QString& rangeName, qint32 row, qint32 col)
{
    emit UpdateTableDirtyFlags();
    try {
        m_view->setSelection(rangeName);
        const int firstRow = m_view->SelStartRow();
        const int firstCol = m_view->SelStartCol();
        bool changed = false;
        if (row == -1 || col == -1) {
            if (newValue.typeId() != qMetaTypeId<com::VariantArray>())
                return false;
            const auto array = newValue.value<com::VariantArray>();
            if (array.dimensions() != 2)
                return false;
            const int row1 = row == -1 ? firstRow : firstRow + row - 1;
            const int row2 = row == -1 ? m_view->SelEndRow() : row1;
            const int col1 = col == -1 ? firstCol : firstCol + col - 1;
            const int col2 = col == -1 ? m_view->SelEndCol() : col1;
            // Stops at the shorter of array and range: five array rows for a three-row range write
            // three. Starting from lbound makes arrays counted from 0 or from 1 work alike.
            for (int i = array.lbound(1), r = row1; i <= array.ubound(1) && r <= row2; ++i, ++r) {
                for (int j = array.lbound(2), c = col1; j <= array.ubound(2) && c <= col2; ++j, ++c) {
                    const qint32 index[2] = {i, j};
                    // writeCell stands on the left of the ||, because with changed first the
                    // remaining cells would be skipped after the first change.
                    changed = writeCell(r, c, normalisedBool(array.at(index, 2))) || changed;
                }
            }
        } else {
            changed = writeCell(firstRow + row - 1, firstCol + col - 1, normalisedBool(newValue));
        }
        // SetTableModifiedFlag is emitted after a completed write even when no cell changed; only
        // the dirty mark depends on a change.
        if (m_dirtyTracking) {
            // The same values written again change no table: the plan stays as saved.
            if (changed)
                markSheetDirty(m_view->SheetName(m_view->CurrentSheet()));
            emit SetTableModifiedFlag(false);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Several tables may lie on one sheet, so the loop marks each match and doesn't stop at the first.
// Names are compared with case.
void BookviewMaster::markSheetDirty(const QString& sheetName)
{
    for (const TableDBRangesItemPtr& entry : m_registry) {
        if (entry->WorksheetName == sheetName)
            entry->IsDirty = true;
    }
}

// AppCols takes precedence and PrintCols serves when it is empty. Widths are read from m_view as
// it stands, so the entry's sheet has to be current before the call.
QList<int> BookviewMaster::tableColumns(const TableDBRangesItem& entry)
{
    const QString list = entry.AppCols.isEmpty() ? entry.PrintCols : entry.AppCols;
    return ColumnListNumbers(list, *m_view);
}

// Shows hidden columns that belong to registered tables and returns them as sheet and column, so
// that Save can hide them again. Entries without a PAVObject are passed over, and a failing entry
// doesn't stop the others.
QList<QPair<int, int>> BookviewMaster::ShowHiddenTableColumns()
{
    QList<QPair<int, int>> shown;
    // A second view on the same book can change sheets without moving the current sheet or
    // selection of m_view.
    View second(m_view->sharedBook());
    for (const TableDBRangesItemPtr& entry : m_registry) {
        if (!entry->PAVObject)
            continue;
        try {
            const int sheet = SheetIndex(second, entry->WorksheetName);
            second.setCurrentSheet(sheet);
            const QList<int> columns =
                ColumnListNumbers(entry->AppCols.isEmpty() ? entry->PrintCols : entry->AppCols, second);
            // Index 0 is the placeholder from ColumnListNumbers.
            for (int i = 1; i < columns.size(); ++i) {
                const int col = columns.at(i);
                // A column shown for one table is no longer hidden for the next, so it enters the
                // list once.
                if (second.ColHidden(col) && second.ColWidth(col) > 0) {
                    second.setColHidden(col, false);
                    shown.append({sheet, col});
                }
            }
        } catch (const std::exception&) {
        }
    }
    return shown;
}

void BookviewMaster::writeBookFile(const QString& path)
{
    const Book& book = m_view->book();
    // The model is separate from the book, so removing cells from it leaves the open workbook
    // prepared for typing.
    platform::sheet::io::WorkbookModel model = platform::sheet::io::BookModel::fromBook(book);
    for (const int sheet : userTableSheets()) {
        // Sheets are numbered from 1 in the book but from 0 in the model.
        std::erase_if(model.sheets[size_t(sheet - 1)].cells, [&](const platform::sheet::io::CellRecord& cell) {
            return IsPreparedCell(book, sheet, cell.row, cell.col);
        });
    }
    WorkbookFile::save(model, path);
}

// Shows the hidden table columns, writes the file, hides the columns again and only then reports a
// failure. If the first write fails, the file is built in a temporary folder and its bytes are
// copied over the target. Saving to another path doesn't change m_workbookPath, so a later call
// without a path still goes to the remembered file.
void BookviewMaster::Save(const QString& workbookPath)
{
    const QString target = workbookPath.isEmpty() ? m_workbookPath : workbookPath;
    const QList<QPair<int, int>> shown = ShowHiddenTableColumns();
    QString failure;
    try {
        // A temporary file beside the target renamed over it: the old file stays whole until the new one is.
        writeBookFile(target);
    } catch (const std::exception& first) {
        // When writing in place fails too, the first failure says why (a full disk, say).
        const auto* firstFile = dynamic_cast<const FileError*>(&first);
        const QString firstFailure = firstFile ? firstFile->message() : QString::fromUtf8(first.what());
        try {
            QTemporaryDir dir(common::TempFolder::path() + QStringLiteral("/book-XXXXXX"));
            const QString packed = dir.filePath(QStringLiteral("book.xlsx"));
            // The whole file is built before the target is opened, so a failure here leaves the
            // target's content alone.
            writeBookFile(packed);
            QFile source(packed);
            QFile file(target);
            // Opening the target empties it, so the source is opened first; if that fails, the ||
            // skips the second open.
            if (!source.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw FileError(FileError::Kind::WriteFailed,
                                u"The workbook " + target + u" could not be written: " + file.errorString());
            const QByteArray bytes = source.readAll();
            // A short write counts as a failure, and flush brings out errors that buffering would
            // still hide.
            if (file.write(bytes) != bytes.size() || !file.flush())
                throw FileError(FileError::Kind::WriteFailed,
                                u"The workbook " + target + u" could not be written: " + file.errorString());
        } catch (const std::exception&) {
            failure = firstFailure;
        }
    }
    // Runs after success and failure alike, which is why the failure is kept as text and thrown
    // below.
    for (const auto& [sheet, col] : shown)
        m_view->book().setColumnHidden(sheet, col, true);
    if (!failure.isEmpty())
        throw com::ComError(com::ComError::objectNumber(1), QStringLiteral("BookviewMaster"), failure);
}

// Writes directly, without showing hidden columns and without the second attempt that Save makes.
// A FileError becomes a ComError; other exceptions pass through unchanged.
void BookviewMaster::Save3(const QString& workbookPath)
{
    const QString target = workbookPath.isEmpty() ? m_workbookPath : workbookPath;
    try {
        writeBookFile(target);
    } catch (const FileError& error) {
        throw com::ComError(com::ComError::objectNumber(1), QStringLiteral("BookviewMaster"), error.message());
    }
}

// Repeated calls keep the existing builder. The remembered flag is what makes Init and setBookView
// create a new one after dropping the old.
void BookviewMaster::setUseBuilder(bool on)
{
    m_useBuilder = on;
    // Switching off keeps the definitions made so far.
    if (on && !m_builder) {
        m_builder = std::make_unique<Builder>();
        m_builder->setUseDialogs(false);
        m_builder->AttachMaster(this);
    }
}

// Takes ownership and destroys the previous builder. A null pointer leaves none, and m_useBuilder
// stays as it was.
void BookviewMaster::setBuilder(std::unique_ptr<Builder> builder)
{
    m_builder = std::move(builder);
}

} // namespace WXN8_Workbook
