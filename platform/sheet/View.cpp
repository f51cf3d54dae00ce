/*
 * Keeps a current sheet, a list of selected areas and an active cell on top of a shared Book, and
 * turns calls about them into calls on that book. Sheets, rows and columns count from 1. Cell
 * content and formats live in the book, so views attached to the same book work on the same cells.
 * The selection must hold at least one area, because many operations take its first one without
 * looking. Direct cell edits, clearing, pasting and filling pass the lock check before the book is
 * changed.
 */
#include "platform/sheet/View.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/BookData.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/SheetError.h"

namespace platform::sheet {

namespace {

// One clipboard for every book of the process, so copies can cross books.
Clip& clipboard()
{
    static Clip clip;
    return clip;
}

// Works on a copy, so the stored area keeps its own flags; the assignment replaces the flags
// instead of adding to them.
Area selectionWithAllMarks(Area area)
{
    area.flags = Area::AbsRow1 | Area::AbsCol1 | Area::AbsRow2 | Area::AbsCol2;
    return area;
}

} // namespace

// A null book is replaced by a new one, so the other methods can use m_book without a test. The
// initial cell gives the selection its required first area.
View::View(std::shared_ptr<Book> book, QObject* parent)
    : QObject(parent)
    , m_book(book ? std::move(book) : std::make_shared<Book>())
{
    m_selection.push_back(Area::cell(1, 1));
}

View::~View() = default;

qint64 View::BookHandle() const
{
    return m_book->handle();
}

// The exception comes before the first assignment, so after an unknown handle the view still shows
// its old book.
void View::AttachBook(qint64 handle)
{
    Book* book = Book::fromHandle(handle);
    // The handle yields a raw pointer; locking its weak reference gives the view a share in the
    // ownership, and gives null if no shared pointer owns the book any more.
    std::shared_ptr<Book> shared = book ? book->weak_from_this().lock() : nullptr;
    if (!shared)
        throw SheetError(SheetError::Kind::BadArgument, u"No book with handle " + QString::number(handle));
    m_book = std::move(shared);
    // Sheet and selection belonged to the old book and start afresh. Other view state, such as
    // protection and fixed rows, is carried over.
    m_sheet = 1;
    m_selection = {Area::cell(1, 1)};
    m_activeRow = m_activeCol = 1;
}

void View::setCurrentSheet(int sheet)
{
    if (sheet < 1 || sheet > m_book->sheetCount())
        throw SheetError(SheetError::Kind::UnknownSheet, u"No sheet " + QString::number(sheet));
    m_sheet = sheet;
}

int View::SheetCount() const
{
    return m_book->sheetCount();
}

void View::setSheetCount(int count)
{
    m_book->setSheetCount(count);
    // The current sheet must stay within the book: with sheet 5 current, a cut to 3 sheets makes
    // sheet 3 current.
    m_sheet = qMin(m_sheet, m_book->sheetCount());
}

QString View::SheetName(int sheet) const
{
    return m_book->sheetName(sheet);
}

void View::setSheetName(int sheet, const QString& name)
{
    m_book->setSheetName(sheet, name);
}

QString View::Selection() const
{
    QString text;
    for (const Area& area : m_selection) {
        if (!text.isEmpty())
            text += u',';
        text += areaText(selectionWithAllMarks(area));
    }
    return text;
}

// Takes names and references separated by commas; a part is looked up as a name first, so a name
// wins over a reference spelled the same. Everything is collected and checked in a local list, so
// an exception leaves sheet, selection and active cell as they were.
void View::setSelection(const QString& reference)
{
    const BookData& data = m_book->data();
    std::vector<Area> areas;
    for (const QString& part : reference.split(u',', Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (m_book->hasName(item)) {
            const auto named = m_book->nameAreas(item);
            for (const Area& a : named) {
                if (!a.isValid())
                    throw SheetError(SheetError::Kind::BadReference, u"Name refers to deleted cells: " + item);
            }
            areas.insert(areas.end(), named.begin(), named.end());
            continue;
        }
        std::vector<Area> parsed;
        // m_sheet is a position counted from 1, while areas carry the sheet's id, which need not
        // equal the position.
        const int currentId = data.sheets[m_sheet - 1]->id;
        if (!parseReferenceList(item, data, currentId, parsed))
            throw SheetError(SheetError::Kind::UnknownName, u"No name or reference " + item);
        areas.insert(areas.end(), parsed.begin(), parsed.end());
    }
    if (areas.empty())
        throw SheetError(SheetError::Kind::UnknownName, u"No name or reference " + reference);
    for (const Area& a : areas) {
        if (a.sheet != areas.front().sheet)
            throw SheetError(SheetError::Kind::BadReference, u"Selection spans sheets: " + reference);
    }
    // Translates the common sheet id back to a position. If no sheet has that id, the current
    // sheet stays.
    for (int i = 0; i < int(data.sheets.size()); ++i) {
        if (data.sheets[i]->id == areas.front().sheet)
            m_sheet = i + 1;
    }
    selectAreas(std::move(areas));
}

// Needs a non-empty list, since the active cell moves to the top left of the first area. The sheet
// id is dropped because m_sheet alone says which sheet the selection is on.
void View::selectAreas(std::vector<Area> areas)
{
    for (Area& a : areas) {
        a.sheet = -1;
        a.flags &= ~Area::Invalid;
    }
    m_selection = std::move(areas);
    m_activeRow = m_selection.front().row1;
    m_activeCol = m_selection.front().col1;
}

void View::SetSelection(int row1, int col1, int row2, int col2)
{
    // A -1 in either column stands for all columns, and likewise for rows: 3, -1, 5, -1 selects
    // rows 3 to 5 in full width. This must come before checkCell, which rejects -1.
    if (col1 == -1 || col2 == -1) {
        col1 = 1;
        col2 = kMaxColumn;
    }
    if (row1 == -1 || row2 == -1) {
        row1 = 1;
        row2 = kMaxRow;
    }
    checkCell(row1, col1);
    checkCell(row2, col2);
    // Corners may come in any order: 5, 4, 2, 1 becomes rows 2 to 5 and columns 1 to 4.
    selectAreas({Area::range(qMin(row1, row2), qMin(col1, col2), qMax(row1, row2), qMax(col1, col2))});
}

void View::AddSelection(int row1, int col1, int row2, int col2)
{
    // SetSelection does the checking and ordering but overwrites m_selection, so the old list is
    // saved first. The active cell ends up in the added area, while the first area stays first.
    std::vector<Area> areas = m_selection;
    SetSelection(row1, col1, row2, col2);
    areas.push_back(m_selection.front());
    m_selection = std::move(areas);
}

Area View::selectionArea(int index) const
{
    if (index < 0 || index >= int(m_selection.size()))
        throw SheetError(SheetError::Kind::OutOfRange, u"No selection area " + QString::number(index));
    return m_selection[index];
}

void View::setActiveRow(int row)
{
    checkCell(row, m_activeCol);
    m_activeRow = row;
}

void View::setActiveCol(int col)
{
    checkCell(m_activeRow, col);
    m_activeCol = col;
}

void View::checkCell(int row, int col) const
{
    if (row < 1 || row > kMaxRow || col < 1 || col > kMaxColumn)
        throw SheetError(SheetError::Kind::OutOfRange,
            u"Cell out of range: " + QString::number(row) + u',' + QString::number(col));
}

void View::checkWritable(const std::vector<Area>& areas) const
{
    if (!m_protection)
        return;
    const FormatChange formats = m_book->readFormat(m_sheet, areas);
    // Only a format that reports the lock flag as set and false lets the write through; an unset
    // flag counts as locked.
    if (!formats.isSet(FormatChange::Locked) || formats.values().locked)
        throw SheetError(SheetError::Kind::LockedCell, QStringLiteral("The cell is locked"));
}

FormatChange View::GetCellFormat() const
{
    return m_book->readFormat(m_sheet, m_selection);
}

// The whole selection is checked first, so one locked area keeps the change from all of them.
void View::SetCellFormat(const FormatChange& change)
{
    checkWritable(m_selection);
    m_book->applyFormat(m_sheet, m_selection, change);
}

QString View::CellNumberFormat() const
{
    const FormatChange f = GetCellFormat();
    return f.isSet(FormatChange::NumberFormat) ? f.values().numberFormat : QString();
}

void View::setCellNumberFormat(const QString& code)
{
    FormatChange change;
    change.setNumberFormat(code);
    SetCellFormat(change);
}

// Gives 1 for locked, 0 for unlocked and -1 when the format read for the selection leaves the flag
// unset.
int View::SelectionLocked() const
{
    const FormatChange f = GetCellFormat();
    return f.isSet(FormatChange::Locked) ? int(f.values().locked) : -1;
}

void View::setSelectionLocked(bool locked)
{
    // The lock flags themselves stay settable while protection is on.
    FormatChange change;
    change.setLocked(locked);
    m_book->applyFormat(m_sheet, m_selection, change);
}

int View::SelectionHidden() const
{
    const FormatChange f = GetCellFormat();
    return f.isSet(FormatChange::Hidden) ? int(f.values().hidden) : -1;
}

void View::setSelectionHidden(bool hidden)
{
    FormatChange change;
    change.setHidden(hidden);
    m_book->applyFormat(m_sheet, m_selection, change);
}

QString View::TextRC(int row, int col) const
{
    checkCell(row, col);
    return m_book->value(m_sheet, row, col).toText();
}

// Empty text stores an empty value, not a text of length zero. Other text is stored as text
// without interpretation, so "12" does not become a number here.
void View::setTextRC(int row, int col, const QString& text)
{
    checkWritable(row, col);
    m_book->setValue(m_sheet, row, col, text.isEmpty() ? Value() : Value::fromText(text));
}

// A logical reads as 1 or 0; empty cells, texts and errors read as 0.
double View::NumberRC(int row, int col) const
{
    checkCell(row, col);
    return m_book->value(m_sheet, row, col).number();
}

// Strings are parsed with a decimal point whatever the locale, so "1.5" is accepted and "1,5" is
// refused. The conversion precedes the lock check, so a bad number is reported as such even for a
// locked cell. An infinity or NaN is stored as #NUM!.
void View::setNumberRC(int row, int col, const QVariant& number)
{
    double x = 0;
    if (number.typeId() == QMetaType::QString) {
        bool ok = false;
        x = number.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw SheetError(SheetError::Kind::BadArgument, u"Not a number: " + number.toString());
    } else {
        bool ok = false;
        x = number.toDouble(&ok);
        if (!ok)
            throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("Not a number"));
    }
    checkWritable(row, col);
    m_book->setValue(m_sheet, row, col, Value::fromNumber(x));
}

void View::setLogicalRC(int row, int col, bool value)
{
    checkWritable(row, col);
    m_book->setValue(m_sheet, row, col, Value::fromBool(value));
}

QString View::FormulaRC(int row, int col) const
{
    checkCell(row, col);
    return m_book->formula(m_sheet, row, col);
}

void View::setFormulaRC(int row, int col, const QString& formula)
{
    checkWritable(row, col);
    m_book->setFormula(m_sheet, row, col, formula);
}

QString View::FormattedTextRC(int row, int col) const
{
    checkCell(row, col);
    return m_book->formattedText(m_sheet, row, col);
}

QString View::ActiveCellEntry() const
{
    return m_book->entry(m_sheet, m_activeRow, m_activeCol);
}

void View::setActiveCellEntry(const QString& entry)
{
    checkWritable(m_activeRow, m_activeCol);
    m_book->setEntry(m_sheet, m_activeRow, m_activeCol, entry);
}

int View::LastUsedRow() const
{
    return m_book->lastUsedRow(m_sheet);
}

int View::LastCol() const
{
    return m_book->lastUsedColumn(m_sheet);
}

void View::ClearRange(int row1, int col1, int row2, int col2)
{
    checkCell(row1, col1);
    checkCell(row2, col2);
    checkWritable({Area::range(row1, col1, row2, col2)});
    m_book->clear(m_sheet, Area::range(row1, col1, row2, col2));
}

// Kind 1 clears everything, 2 the formats and 3 the values. All areas are checked before the first
// is cleared, so a locked one leaves the whole selection untouched.
void View::EditClear(int kind)
{
    if (kind < 1 || kind > 3)
        throw SheetError(SheetError::Kind::BadArgument, u"Bad clear kind " + QString::number(kind));
    checkWritable(m_selection);
    const Book::PasteKind what = kind == 2 ? Book::PasteKind::Formats
        : kind == 3                        ? Book::PasteKind::Values
                                           : Book::PasteKind::All;
    for (const Area& area : m_selection)
        m_book->clear(m_sheet, area, what);
}

// The display limits and scroll positions are clamped instead of rejected: 0 is stored as 1 here.
void View::setMaxRow(int row)
{
    m_maxRow = qBound(1, row, kMaxRow);
}

void View::setMaxCol(int col)
{
    m_maxCol = qBound(1, col, kMaxColumn);
}

void View::setTopRow(int row)
{
    m_topRow = qBound(1, row, kMaxRow);
}

void View::setLeftCol(int col)
{
    m_leftCol = qBound(1, col, kMaxColumn);
}

// Zero is allowed here, unlike for the top row, and means that no rows are fixed.
void View::setFixedRows(int rows)
{
    m_fixedRows = qBound(0, rows, kMaxRow);
}

void View::setFixedCols(int cols)
{
    m_fixedCols = qBound(0, cols, kMaxColumn);
}

// An unknown name gives a null string, not an exception.
QString View::DefinedName(const QString& name) const
{
    return m_book->hasName(name) ? m_book->nameRefersTo(name) : QString();
}

void View::setDefinedName(const QString& name, const QString& reference)
{
    m_book->defineName(name, reference, m_sheet);
}

void View::DeleteDefinedName(const QString& name)
{
    m_book->deleteName(name);
}

int View::DefinedNameCount() const
{
    return m_book->nameCount();
}

QString View::DefinedNameByIndex(int position) const
{
    return m_book->nameAt(position);
}

// Codes 2 and 3 insert whole rows, 1 and 4 whole columns. Place and count come from the first area
// alone: rows 3 to 5 insert three rows at row 3.
void View::InsertCells(int code)
{
    const Area& a = m_selection.front();
    if (code == 2 || code == 3)
        m_book->insertRows(m_sheet, a.row1, a.rows());
    else if (code == 1 || code == 4)
        m_book->insertColumns(m_sheet, a.col1, a.columns());
    else
        throw SheetError(SheetError::Kind::BadArgument, u"Bad insert code " + QString::number(code));
}

// Uses the codes of InsertCells. The stored selection is not adjusted, so afterwards it covers
// whatever moved into its place.
void View::DeleteCells(int code)
{
    const Area& a = m_selection.front();
    if (code == 2 || code == 3)
        m_book->deleteRows(m_sheet, a.row1, a.rows());
    else if (code == 1 || code == 4)
        m_book->deleteColumns(m_sheet, a.col1, a.columns());
    else
        throw SheetError(SheetError::Kind::BadArgument, u"Bad delete code " + QString::number(code));
}

int View::ColWidth(int col) const
{
    return m_book->columnWidth(m_sheet, col);
}

void View::setColWidth(int col, int width)
{
    m_book->setColumnWidth(m_sheet, col, width);
}

int View::RowHeight(int row) const
{
    return m_book->rowHeight(m_sheet, row);
}

void View::setRowHeight(int row, int height)
{
    m_book->setRowHeight(m_sheet, row, height);
}

bool View::ColHidden(int col) const
{
    return m_book->isColumnHidden(m_sheet, col);
}

void View::setColHidden(int col, bool hidden)
{
    m_book->setColumnHidden(m_sheet, col, hidden);
}

bool View::RowHidden(int row) const
{
    return m_book->isRowHidden(m_sheet, row);
}

void View::setRowHidden(int row, bool hidden)
{
    m_book->setRowHidden(m_sheet, row, hidden);
}

// The two rows may come in either order and both are included; each row gets the standard height
// whatever its cells hold.
void View::FitRowHeights(int row1, int, int row2, int, bool)
{
    for (int r = qMin(row1, row2); r <= qMax(row1, row2); ++r)
        m_book->setRowHeight(m_sheet, r, Book::kStandardRowHeight);
}

// Copies only the first area and replaces the clip that all views share.
void View::EditCopy()
{
    clipboard() = m_book->copy(m_sheet, m_selection.front());
}

void View::EditPaste()
{
    EditPasteSpecial(0, 0);
}

void View::EditPasteSpecial(int what, int /*operation*/)
{
    const Clip& clip = clipboard();
    if (clip.isEmpty())
        return;
    // Any code other than 1, 2 or 3 pastes everything, which is what EditPaste relies on with its
    // 0.
    Book::PasteKind kind = Book::PasteKind::All;
    if (what == 1)
        kind = Book::PasteKind::Formulas;
    else if (what == 2)
        kind = Book::PasteKind::Values;
    else if (what == 3)
        kind = Book::PasteKind::Formats;
    // A selection that is a multiple of the copied block is filled with copies of it.
    const Area& target = m_selection.front();
    // A clip of 2 by 3 cells on a target of 4 by 6 gives 2 down and 2 across, so four pastes. On 5
    // rows the division leaves a remainder and the clip goes in once downwards.
    const int down = target.rows() % clip.rows == 0 ? target.rows() / clip.rows : 1;
    const int across = target.columns() % clip.columns == 0 ? target.columns() / clip.columns : 1;
    // Whole rows or columns take a single block at their top left; otherwise one copied cell would
    // be pasted once for each row of a selected column.
    const bool wholeRows = target.kind == Area::Kind::Rows || target.kind == Area::Kind::Columns;
    // A clip larger than the target spills over it, so the check covers the larger extent: 3 rows
    // pasted at row 5 check rows 5 to 7. Checking ahead of the loop avoids a half-finished paste.
    checkWritable({Area::range(target.row1, target.col1, qMax(target.row2, target.row1 + clip.rows - 1),
        qMax(target.col2, target.col1 + clip.columns - 1))});
    for (int i = 0; i < (wholeRows ? 1 : down); ++i) {
        for (int j = 0; j < (wholeRows ? 1 : across); ++j)
            m_book->paste(clip, m_sheet, target.row1 + i * clip.rows, target.col1 + j * clip.columns, kind);
    }
}

// The lock check covers every selected area, but only the first is filled.
void View::FillDown()
{
    checkWritable(m_selection);
    m_book->fillDown(m_sheet, m_selection.front());
}

void View::FillRight()
{
    checkWritable(m_selection);
    m_book->fillRight(m_sheet, m_selection.front());
}

void View::Sort3(int row1, int col1, int row2, int col2, bool byRows, int key1, int key2, int key3)
{
    if (!byRows)
        throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("Only sorting by rows is supported"));
    std::vector<int> keys;
    // A key of 0 means unused and is skipped; the others keep their order, so 2, 0, 5 sorts with
    // keys 2 and 5.
    for (int key : {key1, key2, key3}) {
        if (key != 0)
            keys.push_back(key);
    }
    m_book->sortRows(m_sheet, Area::range(row1, col1, row2, col2), keys);
}

void View::Recalc()
{
    m_book->recalc();
}

// Only logicals keep their type. Numbers are returned as general text, an error as its spelling
// such as #DIV/0!, and an empty result as an empty string, so the caller cannot tell the number 5
// from the text "5".
QVariant View::Evaluate(const QString& formula)
{
    const Value v = m_book->evaluate(formula, m_sheet);
    if (v.isBool())
        return v.boolean();
    if (v.isNumber())
        return generalText(v.number());
    return v.toText();
}

} // namespace platform::sheet
