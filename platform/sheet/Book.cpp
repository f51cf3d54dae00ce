/*
 * Implements the workbook interface on top of one BookData object, which holds sheets, cells,
 * names, formats and settings. Callers address sheets by 1-based position, while cells and
 * references hold permanent sheet ids, so most calls first translate one into the other through
 * sheetAt. Changes to values are marked for the next recalculation, and changes to formulas, names
 * or the set of sheets also invalidate the dependency graph. Bad arguments are reported by
 * throwing SheetError, in general before the stored data is touched. A global table maps numeric
 * handles to living books.
 */
#include "platform/sheet/Book.h"

#include "platform/sheet/BookData.h"
#include "platform/sheet/Evaluator.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/Recalc.h"
#include "platform/sheet/SheetError.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <algorithm>

namespace platform::sheet {

namespace {

// Guards both the table and the counter below.
QMutex g_handleMutex;
// The pointers do not own the books; each book adds itself on construction and takes itself out on
// destruction.
QHash<qint64, Book*> g_books;
// Only ever counts up, so a handle of a destroyed book does not come to mean another one.
qint64 g_nextHandle = 1;


bool isValidName(const QString& name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.'))
            return false;
    }
    // A name must not read as a cell reference.
    qsizetype pos = 0;
    Area area;
    // The reference must span the whole name to rule it out: "AB12" is refused, but "AB12x" is
    // allowed. TRUE and FALSE would read as logical values.
    return !(parseAreaAt(name, pos, area) && pos == name.size()) && name.compare(u"TRUE", Qt::CaseInsensitive) != 0
        && name.compare(u"FALSE", Qt::CaseInsensitive) != 0;
}

bool isValidSheetName(const QString& name)
{
    // A quote at either end is refused, since references put quotes around sheet names; one in the
    // middle is allowed and gets doubled when written.
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (QChar c : name) {
        if (QStringView(u"[]*?/\\:").contains(c))
            return false;
    }
    return true;
}

} // namespace

// The handle is taken inside its own scope, so the lock is released before the first sheet is
// added. Adding that sheet sets the modified flag, which is why it is cleared last: a new book
// counts as unmodified.
Book::Book(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<BookData>())
{
    {
        QMutexLocker lock(&g_handleMutex);
        m_handle = g_nextHandle++;
        g_books.insert(m_handle, this);
    }
    addSheet();
    d->modified = false;
}

Book::~Book()
{
    QMutexLocker lock(&g_handleMutex);
    g_books.remove(m_handle);
}

// Returns null for an unknown handle. The lock covers the lookup only, and the caller does not own
// the result.
Book* Book::fromHandle(qint64 handle)
{
    QMutexLocker lock(&g_handleMutex);
    return g_books.value(handle, nullptr);
}

// Turns a 1-based position into the sheet and throws when it is out of range. The pointer stays
// valid when other sheets are added or removed, because each sheet is held by its own unique_ptr.
Sheet* Book::sheetAt(int sheet) const
{
    if (sheet < 1 || sheet > int(d->sheets.size()))
        throw SheetError(SheetError::Kind::UnknownSheet, u"No sheet " + QString::number(sheet));
    return d->sheets[sheet - 1].get();
}

int Book::sheetIdAt(int sheet) const
{
    return sheetAt(sheet)->id;
}

int Book::sheetCount() const
{
    return int(d->sheets.size());
}

void Book::setSheetCount(int count)
{
    if (count < 1)
        throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("A book keeps at least one sheet"));
    while (sheetCount() < count)
        addSheet();
    // Removing from the end keeps the positions of the remaining sheets. deleteSheet may throw
    // when it meets the last visible sheet, and the sheets removed until then stay removed.
    while (sheetCount() > count)
        deleteSheet(sheetCount());
}

int Book::addSheet(const QString& name)
{
    QString sheetName = name;
    if (sheetName.isEmpty()) {
        // Starts above the current count and skips names in use: with two sheets, one of them
        // called "Sheet3", the new one becomes "Sheet4". The loop ends because only finitely many
        // names are taken.
        for (int n = sheetCount() + 1;; ++n) {
            sheetName = u"Sheet" + QString::number(n);
            if (sheetIndex(sheetName) == 0)
                break;
        }
    } else if (!isValidSheetName(sheetName) || sheetIndex(sheetName) != 0) {
        throw SheetError(SheetError::Kind::BadArgument, u"Bad sheet name " + sheetName);
    }
    auto sheet = std::make_unique<Sheet>();
    // The id is also the sheet's index in sheetsById, as deleteSheet relies on, so the counter and
    // that table must grow together.
    sheet->id = d->nextSheetId++;
    sheet->name = sheetName;
    // Taken before the move below, which leaves the local pointer empty; the sheet object itself
    // does not move.
    d->sheetsById.push_back(sheet.get());
    d->sheets.push_back(std::move(sheet));
    d->modified = true;
    return sheetCount();
}

QString Book::sheetName(int sheet) const
{
    return sheetAt(sheet)->name;
}

void Book::setSheetName(int sheet, const QString& name)
{
    Sheet* s = sheetAt(sheet);
    if (s->name == name)
        return;
    // Finding the sheet itself is allowed, so that a rename may change only the case, as in "data"
    // to "Data".
    const int other = sheetIndex(name);
    if (!isValidSheetName(name) || (other != 0 && other != sheet))
        throw SheetError(SheetError::Kind::BadArgument, u"Bad sheet name " + name);
    // References hold sheet ids, so they follow the new name by themselves.
    s->name = name;
    d->modified = true;
}

// Both refusals come before the first change, so a failed call leaves the book as it was. Then
// references from elsewhere are marked invalid, the sheet's cells are removed, and only at the end
// does the sheet itself go.
void Book::deleteSheet(int sheet)
{
    Sheet* s = sheetAt(sheet);
    if (sheetCount() == 1)
        throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("A book keeps at least one sheet"));
    if (s->visibility == quint8(SheetVisibility::Visible) && visibleSheetCount() == 1)
        throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("A book keeps at least one visible sheet"));
    const int id = s->id;
    for (Cell& cell : d->cells) {
        // Formulas on the deleted sheet are skipped, as their cells are removed below anyway.
        if (!cell.used || !cell.formula || cell.sheet == id)
            continue;
        for (Area& area : cell.formula->areas()) {
            // The area stays in its list with its coordinates; only the flag makes it read as
            // #REF!.
            if (area.sheet == id)
                area.flags |= Area::Invalid;
        }
    }
    for (NameEntry& name : d->names) {
        for (Area& area : name.areas) {
            if (area.sheet == id)
                area.flags |= Area::Invalid;
        }
    }
    for (int c = 1; c <= int(s->columns.size()); ++c) {
        for (int r = 1; r <= int(s->columns[c - 1].size()); ++r)
            d->removeCell(*s, r, c);
    }
    // The slot is emptied and not erased, because erasing would shift the ids of all later sheets.
    d->sheetsById[id] = nullptr;
    // Destroys the sheet, so s must not be used after this.
    d->sheets.erase(d->sheets.begin() + (sheet - 1));
    d->invalidateGraph();
}

// Ignores case, which makes "DATA" and "data" the same sheet. The result is a position, with 0 for
// no match.
int Book::sheetIndex(const QString& name) const
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (d->sheets[i]->name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

int Book::visibleSheetCount() const
{
    return int(std::count_if(d->sheets.begin(), d->sheets.end(),
        [](const auto& s) { return s->visibility == quint8(SheetVisibility::Visible); }));
}

Book::SheetVisibility Book::sheetVisibility(int sheet) const
{
    return SheetVisibility(sheetAt(sheet)->visibility);
}

void Book::setSheetVisibility(int sheet, SheetVisibility visibility)
{
    Sheet* s = sheetAt(sheet);
    // An enum can carry a number outside its listed values, for instance after a cast, so the
    // value is checked before it is stored.
    if (visibility != SheetVisibility::Visible && visibility != SheetVisibility::Hidden
        && visibility != SheetVisibility::VeryHidden)
        throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("Bad sheet visibility"));
    if (s->visibility == quint8(visibility))
        return;
    // Reached only when the visibility really changes, so a visible sheet is about to be hidden
    // here. Going from Hidden to VeryHidden passes even with one visible sheet left.
    if (s->visibility == quint8(SheetVisibility::Visible) && visibleSheetCount() == 1)
        throw SheetError(SheetError::Kind::BadArgument, QStringLiteral("A book keeps at least one visible sheet"));
    s->visibility = quint8(visibility);
    d->modified = true;
}

bool Book::isSheetProtected(int sheet) const
{
    return sheetAt(sheet)->isProtected;
}

void Book::setSheetProtected(int sheet, bool on)
{
    Sheet* s = sheetAt(sheet);
    if (s->isProtected == on)
        return;
    s->isProtected = on;
    d->modified = true;
}

QString Book::printArea(int sheet) const
{
    std::vector<Area> areas;
    // Areas whose cells were deleted are left out. If none remain, the result is empty, the same
    // as when no print area was set.
    for (const Area& area : sheetAt(sheet)->printArea) {
        if (area.isValid())
            areas.push_back(area);
    }
    return areas.empty() ? QString() : referenceListText(areas, *d, true);
}

void Book::setPrintArea(int sheet, const QString& refersTo)
{
    Sheet* s = sheetAt(sheet);
    std::vector<Area> areas;
    // Blank text clears the print area. Parsing goes into a local list, so bad text leaves the old
    // area in place.
    if (!refersTo.trimmed().isEmpty() && !parseReferenceList(refersTo, *d, s->id, areas))
        throw SheetError(SheetError::Kind::BadReference, u"Bad reference " + refersTo);
    for (const Area& area : areas) {
        if (area.sheet != s->id)
            throw SheetError(SheetError::Kind::BadReference, u"A print area lies on its own sheet: " + refersTo);
    }
    s->printArea = std::move(areas);
    d->modified = true;
}

void Book::swapContents(Book& other)
{
    // Each book keeps its own handle and clock; only the contents move.
    std::swap(d, other.d);
    // The clocks travelled along with the data in the first swap, and this one brings them back to
    // their books.
    std::swap(d->clock, other.d->clock);
}

Value Book::value(int sheet, int row, int col) const
{
    return d->valueAt(sheetIdAt(sheet), row, col);
}

// The text is produced from the compiled formula, using current sheet names, and has no leading
// "=". It is empty for a missing cell and for a plain value.
QString Book::formula(int sheet, int row, int col) const
{
    const Sheet* s = sheetAt(sheet);
    const int id = s->cellId(row, col);
    if (id < 0 || !d->cells[id].formula)
        return {};
    return d->cells[id].formula->text(*d);
}

namespace {

void checkCell(int row, int col)
{
    if (row < 1 || row > kMaxRow || col < 1 || col > kMaxColumn)
        throw SheetError(SheetError::Kind::OutOfRange,
            u"Cell out of range: " + QString::number(row) + u',' + QString::number(col));
}

} // namespace

void Book::setValue(int sheet, int row, int col, const Value& value)
{
    checkCell(row, col);
    Sheet* s = sheetAt(sheet);
    // Emptying a cell that does not exist must not create one.
    if (value.isEmpty() && s->cellId(row, col) < 0)
        return;
    Cell& cell = d->cellAt(*s, row, col);
    if (cell.formula) {
        cell.formula.reset();
        // Needed only when a formula disappears, because a plain value has no references of its
        // own. Overwriting one plain value by another keeps the graph.
        d->invalidateGraph();
    }
    cell.value = value;
    // cellAt returns a reference into the cells array, so the distance from its start is the cell
    // id. The reference must not be kept across anything that adds cells.
    d->markChanged(int(&cell - d->cells.data()));
}

void Book::setFormula(int sheet, int row, int col, const QString& formula)
{
    checkCell(row, col);
    Sheet* s = sheetAt(sheet);
    QString error;
    QStringView text(formula);
    if (text.startsWith(u'='))
        text = text.mid(1);
    // Compiled before the cell is looked up or created, so a formula with an error neither creates
    // a cell nor replaces the old content.
    auto compiled = Formula::parse(text, *d, &error);
    if (!compiled)
        throw SheetError(SheetError::Kind::BadFormula, u"Bad formula \"" + formula + u"\": " + error);
    Cell& cell = d->cellAt(*s, row, col);
    cell.formula = std::move(compiled);
    d->invalidateGraph();
    d->markChanged(int(&cell - d->cells.data()));
}

// Treats the text as if typed into a cell, trying formula, number, logical value and error in that
// order before plain text. A lone "=" is not a formula.
void Book::setEntry(int sheet, int row, int col, const QString& entry)
{
    if (entry.startsWith(u'=') && entry.size() > 1) {
        setFormula(sheet, row, col, entry.mid(1));
        return;
    }
    const QString trimmed = entry.trimmed();
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (ok && !trimmed.isEmpty()) {
        setValue(sheet, row, col, Value::fromNumber(number));
    } else if (trimmed.compare(u"TRUE", Qt::CaseInsensitive) == 0) {
        setValue(sheet, row, col, Value::fromBool(true));
    } else if (trimmed.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
        setValue(sheet, row, col, Value::fromBool(false));
    } else if (const ErrorCode e = errorFromText(trimmed); e != ErrorCode::None) {
        setValue(sheet, row, col, Value::fromError(e));
    } else if (entry.isEmpty()) {
        setValue(sheet, row, col, Value());
    } else {
        // Stores the entry and not the trimmed copy, so outer spaces of plain text are kept.
        setValue(sheet, row, col, Value::fromText(entry));
    }
}

// Counterpart of setEntry: a formula wins over its computed value and gets its "=" back.
QString Book::entry(int sheet, int row, int col) const
{
    const QString f = formula(sheet, row, col);
    if (!f.isEmpty())
        return u'=' + f;
    return value(sheet, row, col).toText();
}

void Book::clear(int sheet, const Area& area, PasteKind what)
{
    Sheet* s = sheetAt(sheet);
    // Cutting the area to the stored columns and rows keeps the clearing of whole rows or columns
    // short.
    const int lastCol = qMin(area.col2, int(s->columns.size()));
    for (int c = area.col1; c <= lastCol; ++c) {
        const int lastRow = qMin(area.row2, int(s->columns[c - 1].size()));
        for (int r = area.row1; r <= lastRow; ++r) {
            const int id = s->cellId(r, c);
            if (id < 0)
                continue;
            Cell& cell = d->cells[id];
            // The cell is removed altogether when nothing worth keeping would be left. Clearing
            // the contents of a cell with value 5 and format 0 removes it; with format 3 the cell
            // stays, empty but formatted. Clearing formats removes a cell that has neither value
            // nor formula.
            if (what == PasteKind::All || (what == PasteKind::Formats && cell.value.isEmpty() && !cell.formula)
                || (what != PasteKind::Formats && cell.format == 0)) {
                d->removeCell(*s, r, c);
            } else if (what == PasteKind::Formats) {
                cell.format = 0;
            } else {
                cell.formula.reset();
                cell.value = Value();
                d->markChanged(id);
                d->invalidateGraph();
            }
        }
    }
    d->modified = true;
}

int Book::lastUsedRow(int sheet) const
{
    const Sheet* s = sheetAt(sheet);
    int last = 0;
    for (const auto& column : s->columns) {
        // Looks only at rows below the best found so far. If one column reaches row 5, a column
        // with three stored rows is not scanned at all. An entry of 0 means that there is no cell.
        for (int r = int(column.size()); r > last; --r) {
            if (column[r - 1] != 0) {
                last = r;
                break;
            }
        }
    }
    return last;
}

int Book::lastUsedColumn(int sheet) const
{
    const Sheet* s = sheetAt(sheet);
    // Stored columns may be completely empty, so their number alone is not the answer.
    for (int c = int(s->columns.size()); c >= 1; --c) {
        for (qint32 id : s->columns[c - 1]) {
            if (id != 0)
                return c;
        }
    }
    return 0;
}

void Book::defineName(const QString& name, const QString& refersTo, int defaultSheet)
{
    if (!isValidName(name))
        throw SheetError(SheetError::Kind::BadArgument, u"Bad name " + name);
    std::vector<Area> areas;
    // An unusable default sheet becomes -1 and is not an error yet; the text may name its sheets
    // itself.
    const int sheetId = defaultSheet >= 1 && defaultSheet <= sheetCount() ? sheetIdAt(defaultSheet) : -1;
    if (!parseReferenceList(refersTo, *d, sheetId, areas))
        throw SheetError(SheetError::Kind::BadReference, u"Bad reference " + refersTo);
    for (Area& area : areas) {
        // A negative sheet stands for the sheet of the formula that holds the reference. A name
        // belongs to the whole book and needs a fixed sheet.
        if (area.sheet < 0)
            throw SheetError(SheetError::Kind::BadReference, u"Bad reference " + refersTo);
    }
    const int id = d->nameId(name);
    NameEntry& entry = d->names[id];
    // A new name goes to the end of the order, while redefining an existing one keeps its
    // position. The test must come before the flag is set below.
    if (!entry.defined)
        d->nameOrder.push_back(id);
    // Takes over the spelling of the latest definition.
    entry.text = name;
    entry.defined = true;
    entry.areas = std::move(areas);
    d->invalidateGraph();
}

void Book::deleteName(const QString& name)
{
    const int id = d->findName(name);
    if (id < 0 || !d->names[id].defined)
        throw SheetError(SheetError::Kind::UnknownName, u"No name " + name);
    // Formulas keep the name's text and show #NAME? until it is defined again.
    d->names[id].defined = false;
    d->names[id].areas.clear();
    // Relies on each defined name being listed in nameOrder, as defineName ensures; the defined
    // check above keeps out the others.
    d->nameOrder.erase(std::find(d->nameOrder.begin(), d->nameOrder.end(), id));
    d->invalidateGraph();
}

int Book::nameCount() const
{
    return int(d->nameOrder.size());
}

QString Book::nameAt(int position) const
{
    // Positions count from 1 in the order of definition; a deleted name closes its gap.
    if (position < 1 || position > nameCount())
        throw SheetError(SheetError::Kind::OutOfRange, u"No name number " + QString::number(position));
    return d->names[d->nameOrder[position - 1]].text;
}

bool Book::hasName(const QString& name) const
{
    const int id = d->findName(name);
    return id >= 0 && d->names[id].defined;
}

QString Book::nameRefersTo(const QString& name) const
{
    const int id = d->findName(name);
    if (id < 0 || !d->names[id].defined)
        throw SheetError(SheetError::Kind::UnknownName, u"No name " + name);
    const auto& areas = d->names[id].areas;
    if (areas.empty())
        return QStringLiteral("#REF!");
    return referenceListText(areas, *d, true);
}

std::vector<Area> Book::nameAreas(const QString& name) const
{
    const int id = d->findName(name);
    if (id < 0 || !d->names[id].defined)
        throw SheetError(SheetError::Kind::UnknownName, u"No name " + name);
    return d->names[id].areas;
}

bool Book::nameHolds(const QString& name, int sheet, int row, int col) const
{
    const int id = d->findName(name);
    if (id < 0 || !d->names[id].defined)
        return false;
    // A bad sheet position throws, but only once the name is known; an unknown name simply returns
    // false.
    const int sheetId = sheetIdAt(sheet);
    for (const Area& area : d->names[id].areas) {
        // An invalid area still carries its old coordinates, so the flag has to be checked first.
        if (area.isValid() && area.sheet == sheetId && area.row1 <= row && row <= area.row2 && area.col1 <= col &&
            col <= area.col2)
            return true;
    }
    return false;
}

CellFormat Book::format(int sheet, int row, int col) const
{
    const int id = sheetAt(sheet)->cellId(row, col);
    return id >= 0 ? d->formats[d->cells[id].format] : CellFormat{};
}

// Equal formats share one entry in the formats list, and cells hold only its index. Setting a
// format on a larger area therefore adds at most one entry.
void Book::setFormat(int sheet, const Area& area, const CellFormat& format)
{
    Sheet* s = sheetAt(sheet);
    int formatId = d->formatIds.value(format, -1);
    if (formatId < 0) {
        formatId = int(d->formats.size());
        d->formats.push_back(format);
        d->formatIds.insert(format, formatId);
    }
    for (int c = area.col1; c <= area.col2; ++c) {
        for (int r = area.row1; r <= area.row2; ++r) {
            // A missing cell already counts as format 0. Any other format creates the cell, so
            // formatting an empty A1:C10 creates 30 cells.
            if (formatId == 0 && s->cellId(r, c) < 0)
                continue;
            d->cellAt(*s, r, c).format = formatId;
        }
    }
    d->modified = true;
}

namespace {

// Calls f(cell id or -1, row, col) for the cells of an area; whole rows and columns visit only used cells.
template <typename F>
void forArea(const Sheet& sheet, const Area& area, F&& f)
{
    const bool whole = area.kind == Area::Kind::Rows || area.kind == Area::Kind::Columns;
    const int lastCol = whole ? qMin(area.col2, int(sheet.columns.size())) : area.col2;
    for (int c = area.col1; c <= lastCol; ++c) {
        // A column beyond those stored has no used cells; checking this first avoids reading past
        // the end.
        const int used = c <= int(sheet.columns.size()) ? int(sheet.columns[c - 1].size()) : 0;
        const int lastRow = whole ? qMin(area.row2, used) : area.row2;
        for (int r = area.row1; r <= lastRow; ++r) {
            const int id = sheet.cellId(r, c);
            if (whole && id < 0)
                continue;
            f(id, r, c);
        }
    }
}

} // namespace

void Book::applyFormat(int sheet, const std::vector<Area>& areas, const FormatChange& change)
{
    Sheet* s = sheetAt(sheet);
    // The change is worked out once for each distinct old format: 1000 cells in two formats need
    // two conversions.
    QHash<int, int> converted; // old format id -> new one
    for (const Area& area : areas) {
        forArea(*s, area, [&](int id, int r, int c) {
            const int old = id >= 0 ? d->cells[id].format : 0;
            auto it = converted.constFind(old);
            if (it == converted.cend()) {
                // Works on a copy, because other cells may still use the old format.
                CellFormat f = d->formats[old];
                change.applyTo(f);
                int formatId = d->formatIds.value(f, -1);
                if (formatId < 0) {
                    formatId = int(d->formats.size());
                    d->formats.push_back(f);
                    d->formatIds.insert(f, formatId);
                }
                // Inserting can rearrange the hash, so the iterator is replaced by the one that
                // insert returns.
                it = converted.insert(old, formatId);
            }
            // A missing cell is created only when the result differs from the default format.
            if (id < 0 && it.value() == 0)
                return;
            // Fetched anew for each cell, since creating a cell can move the others in memory.
            Cell& cell = id >= 0 ? d->cells[id] : d->cellAt(*s, r, c);
            cell.format = it.value();
        });
    }
    d->modified = true;
}

FormatChange Book::readFormat(int sheet, const std::vector<Area>& areas) const
{
    const Sheet* s = sheetAt(sheet);
    FormatChange result;
    bool first = true;
    for (const Area& area : areas) {
        forArea(*s, area, [&](int id, int, int) {
            // The first cell starts the result and the later ones are merged into it. Missing
            // cells inside a plain range take part with format 0.
            result.merge(d->formats[id >= 0 ? d->cells[id].format : 0], first);
            first = false;
        });
    }
    // Whole rows or columns without used cells visit nothing, so the default format is reported.
    if (first)
        result.merge(CellFormat{}, true);
    return result;
}

QString Book::formattedText(int sheet, int row, int col, const QLocale& locale) const
{
    const Sheet* s = sheetAt(sheet);
    const int id = s->cellId(row, col);
    if (id < 0)
        return {};
    const Cell& cell = d->cells[id];
    const QString& code = d->formats[cell.format].numberFormat;
    switch (cell.value.type()) {
    case Value::Type::Number:
        return NumberFormat::format(cell.value.number(), code, locale);
    case Value::Type::Text:
        // Text under "General" is shown as it is; under another code the format decides. Logical
        // values, errors and empty cells skip the number format.
        return code == u"General" ? cell.value.text() : NumberFormat(code).formatText(cell.value.text());
    default:
        return cell.value.toText();
    }
}

int Book::rowHeight(int sheet, int row) const
{
    const auto& heights = sheetAt(sheet)->rowHeights;
    const auto it = heights.find(row);
    // Only heights that were set are stored, so a stored 0 differs from an unset row, which gets
    // the standard height.
    return it == heights.end() ? kStandardRowHeight : it->second;
}

void Book::setRowHeight(int sheet, int row, int height)
{
    // Negative heights become 0; setColumnWidth treats widths the same way.
    sheetAt(sheet)->rowHeights[row] = qMax(0, height);
    d->modified = true;
}

int Book::columnWidth(int sheet, int col) const
{
    const auto& widths = sheetAt(sheet)->columnWidths;
    const auto it = widths.find(col);
    return it == widths.end() ? kStandardColumnWidth : it->second;
}

void Book::setColumnWidth(int sheet, int col, int width)
{
    sheetAt(sheet)->columnWidths[col] = qMax(0, width);
    d->modified = true;
}

bool Book::isRowHidden(int sheet, int row) const
{
    return sheetAt(sheet)->hiddenRows.count(row) != 0;
}

void Book::setRowHidden(int sheet, int row, bool hidden)
{
    auto& rows = sheetAt(sheet)->hiddenRows;
    // insert and erase return different types, so both are cast to void to fit in one conditional
    // expression.
    hidden ? void(rows.insert(row)) : void(rows.erase(row));
    d->modified = true;
}

bool Book::isColumnHidden(int sheet, int col) const
{
    return sheetAt(sheet)->hiddenColumns.count(col) != 0;
}

void Book::setColumnHidden(int sheet, int col, bool hidden)
{
    auto& columns = sheetAt(sheet)->hiddenColumns;
    hidden ? void(columns.insert(col)) : void(columns.erase(col));
    d->modified = true;
}

void Book::recalc()
{
    recalculate(*d);
}

void Book::recalcAll()
{
    recalculateAll(*d);
}

bool Book::isIterationEnabled() const
{
    return d->iteration;
}

int Book::maxIterations() const
{
    return d->maxIterations;
}

double Book::maxChange() const
{
    return d->maxChange;
}

void Book::setIteration(bool enabled, int maxIterations, double maxChange)
{
    d->iteration = enabled;
    // Keeps at least one pass and a limit that is not negative: a call with 0 and -1 stores 1 and
    // 0.
    d->maxIterations = qMax(1, maxIterations);
    d->maxChange = qMax(0.0, maxChange);
    d->invalidateGraph();
}

// Names the cell as an absolute reference with its sheet, for example 'My Sheet'!$B$3, or returns
// an empty string if there is none.
QString Book::circularReference() const
{
    if (d->cycleCell < 0 || d->cycleCell >= int(d->cells.size()))
        return {};
    const Cell& cell = d->cells[d->cycleCell];
    const Sheet* sheet = d->sheetById(cell.sheet);
    // The remembered cell may have been removed or lost its formula or sheet since it was
    // recorded, so all three are checked.
    if (!cell.used || !cell.formula || !sheet)
        return {};
    return quotedSheetName(sheet->name) + u'!' + areaText(Area::absolute(cell.row, cell.col, cell.row, cell.col));
}

Value Book::evaluate(const QString& formula, int sheet)
{
    QString error;
    QStringView text(formula);
    if (text.startsWith(u'='))
        text = text.mid(1);
    const auto compiled = Formula::parse(text, *d, &error);
    if (!compiled)
        throw SheetError(SheetError::Kind::BadFormula, u"Bad formula \"" + formula + u"\": " + error);
    // Brings the book up to date first, so that the formula sees current values. It is then
    // evaluated as if it stood in row 1, column 1 of the given sheet, and no cell is changed to
    // hold it.
    recalc();
    Evaluator evaluator(*d);
    return evaluator.evaluate(*compiled, sheetIdAt(sheet), 1, 1);
}

QStringList Book::unknownFunctions(const QString& formula)
{
    QStringView text(formula);
    if (text.startsWith(u'='))
        text = text.mid(1);
    const auto compiled = Formula::parse(text, *d);
    // Text that does not compile also gives an empty list, so an empty result alone does not prove
    // that the formula is valid.
    return compiled ? compiled->unknownFunctions() : QStringList();
}

QStringList Book::unknownFunctions(int sheet, int row, int col) const
{
    const int id = sheetAt(sheet)->cellId(row, col);
    if (id < 0 || !d->cells[id].formula)
        return {};
    return d->cells[id].formula->unknownFunctions();
}

// The clock belongs to this book and stays with it through swapContents. Setting it does not mark
// the book as modified.
void Book::setClock(std::function<QDateTime()> clock)
{
    d->clock = std::move(clock);
}

bool Book::isModified() const
{
    return d->modified;
}

void Book::setModified(bool modified)
{
    d->modified = modified;
}

QString Book::defaultFontName() const
{
    return d->defaultFontName;
}

double Book::defaultFontSize() const
{
    return d->defaultFontSize;
}

// Marks the book as modified even when name and size are the same as before.
void Book::setDefaultFont(const QString& name, double size)
{
    d->defaultFontName = name;
    d->defaultFontSize = size;
    d->modified = true;
}

} // namespace platform::sheet
