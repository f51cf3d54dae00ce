/*
 * Converts a live Book to the plain WorkbookModel and back. Going out, the book's column-wise
 * cells are turned into row order and equal formats are merged into one style list, whose entry 0
 * is the default. Coming in, sheets are named first, then cells, sizes and visibility are filled,
 * and names are defined last. Formulas are therefore compiled before their names exist, so cells
 * reading names are remembered and fall back to cached values if a name cannot be defined. Smaller
 * losses become warnings; a model without sheets, or sheets that cannot be set up, throws
 * FileError.
 */
#include "platform/sheet/io/BookModel.h"

#include "platform/sheet/io/FileError.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/BookData.h"
#include "platform/sheet/SheetError.h"

#include <QtCore/QHash>

#include <algorithm>
#include <set>
#include <type_traits>

namespace platform::sheet::io {
namespace {

using namespace Qt::StringLiterals;

// Errors travel as their text, which engineValue turns back into a code; an empty value becomes a
// default CellValue.
CellValue fileValue(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number: return CellValue::fromNumber(v.number());
    case Value::Type::Text: return CellValue::fromText(v.text());
    case Value::Type::Bool: return CellValue::fromBool(v.boolean());
    case Value::Type::Error: return CellValue::fromError(errorText(v.error()));
    case Value::Type::Empty: break;
    }
    return {};
}

Value engineValue(const CellValue& v)
{
    switch (v.type) {
    case CellValue::Type::Number: return Value::fromNumber(v.number);
    case CellValue::Type::Text: return Value::fromText(v.text);
    // A CellValue keeps a boolean in its number field, where anything but 0 counts as true.
    case CellValue::Type::Bool: return Value::fromBool(v.number != 0.0);
    case CellValue::Type::Error: {
        const ErrorCode code = errorFromText(v.text);
        // Error text that matches no known code still has to give an error cell, so it becomes the
        // general Value error.
        return Value::fromError(code == ErrorCode::None ? ErrorCode::Value : code);
    }
    case CellValue::Type::Empty: break;
    }
    return {};
}

BorderLine lineOf(const CellFormat::Border& border)
{
    return BorderLine{int(border.style), border.color};
}

CellFormat::Border borderOf(const BorderLine& line)
{
    // The style is a bare int in the model, so it is held to 0..7 before the cast: -1 becomes 0
    // and 9 becomes 7.
    return CellFormat::Border{BorderStyle(qBound(0, line.style, 7)), line.color};
}

// A format's empty font name and zero size stand for the book's default font, which base carries.
CellStyle styleOf(const CellFormat& format, const CellStyle& base)
{
    CellStyle style;
    style.numberFormat = format.numberFormat;
    style.fontName = format.fontName.isEmpty() ? base.fontName : format.fontName;
    style.fontSize = format.fontSize > 0 ? format.fontSize : base.fontSize;
    style.fontColor = format.fontColor;
    style.bold = format.bold;
    style.italic = format.italic;
    style.underline = format.underline;
    style.strikeout = format.strikeout;
    style.horizontal = int(format.horizontal);
    style.vertical = int(format.vertical);
    style.wrap = format.wrapText;
    style.locked = format.locked;
    style.hidden = format.hidden;
    style.top = lineOf(format.borders[BorderTop]);
    style.left = lineOf(format.borders[BorderLeft]);
    style.bottom = lineOf(format.borders[BorderBottom]);
    style.right = lineOf(format.borders[BorderRight]);
    style.pattern = format.pattern;
    style.patternForeground = format.patternForeground;
    style.patternBackground = format.patternBackground;
    return style;
}

// Reverses styleOf: a font name or size equal to the base is left unset, so the cell goes on
// following the book's default font. With a base size of 10, a style of size 12 sets the size,
// while one of size 10 leaves it at zero.
CellFormat formatOf(const CellStyle& style, const CellStyle& base)
{
    CellFormat format;
    format.numberFormat = style.numberFormat.isEmpty() ? QStringLiteral("General") : style.numberFormat;
    if (style.fontName != base.fontName)
        format.fontName = style.fontName;
    if (style.fontSize != base.fontSize)
        format.fontSize = style.fontSize;
    format.fontColor = style.fontColor;
    format.bold = style.bold;
    format.italic = style.italic;
    format.underline = style.underline;
    format.strikeout = style.strikeout;
    // Alignments start at 1 here, unlike borders and patterns, so a style holding 0 gets the first
    // alignment.
    format.horizontal = HorizontalAlign(qBound(1, style.horizontal, 7));
    format.vertical = VerticalAlign(qBound(1, style.vertical, 3));
    format.wrapText = style.wrap;
    format.locked = style.locked;
    format.hidden = style.hidden;
    format.borders[BorderTop] = borderOf(style.top);
    format.borders[BorderLeft] = borderOf(style.left);
    format.borders[BorderBottom] = borderOf(style.bottom);
    format.borders[BorderRight] = borderOf(style.right);
    format.pattern = quint8(qBound(0, style.pattern, 18));
    format.patternForeground = style.patternForeground;
    format.patternBackground = style.patternBackground;
    return format;
}

// Builds the cell's address for warnings and for formulasAsValues, such as Orders!B3; the sheet
// name is not quoted.
QString cellName(const QString& sheet, int row, int col)
{
    return sheet + u'!' + columnName(col) + QString::number(row);
}

} // namespace

WorkbookModel BookModel::fromBook(const Book& book)
{
    WorkbookModel model;
    CellStyle base;
    base.fontName = book.defaultFontName();
    base.fontSize = book.defaultFontSize();
    // Style 0 must be the base, and the plain CellFormat is mapped to it below: cells without a
    // format of their own then need no style entry, and the test for droppable cells can compare
    // with 0.
    model.styles = {base};
    QHash<CellFormat, int> styleIds{{CellFormat{}, 0}};
    const BookData& data = book.data();
    // Style index by the book's format id, filled as formats turn up.
    std::vector<int> styleOfFormat(data.formats.size(), -1);
    // Looks up a style in two steps: first by format id, then by the format's content, so that ids
    // with equal formats share one style. If ids 3 and 7 hold equal formats, 3 adds style 1 and 7
    // finds it in the hash. An id out of range gets the default style 0.
    auto styleFor = [&](int formatId) {
        if (formatId < 0 || formatId >= int(styleOfFormat.size()))
            return 0;
        int& style = styleOfFormat[size_t(formatId)];
        if (style < 0) {
            const CellFormat& format = data.formats[size_t(formatId)];
            auto found = styleIds.constFind(format);
            if (found == styleIds.cend()) {
                found = styleIds.insert(format, int(model.styles.size()));
                model.styles.push_back(styleOf(format, base));
            }
            style = *found;
        }
        return style;
    };

    for (int s = 1; s <= book.sheetCount(); ++s) {
        const Sheet& source = *data.sheets[size_t(s - 1)];
        SheetModel sheet;
        sheet.name = book.sheetName(s);
        // The cast relies on both visibility enums using the same numbers; fillBook maps them case
        // by case instead.
        sheet.visibility = SheetModel::Visibility(int(book.sheetVisibility(s)));
        sheet.isProtected = book.isSheetProtected(s);
        // Row by row, so the cells come out in file order without sorting.
        size_t rows = 0;
        // Counts the occupied slots only to reserve memory; the loop below may still drop some of
        // those cells.
        size_t used = 0;
        for (const auto& column : source.columns) {
            rows = std::max(rows, column.size());
            used += size_t(std::count_if(column.begin(), column.end(), [](qint32 id) { return id != 0; }));
        }
        sheet.cells.reserve(used);
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < source.columns.size(); ++c) {
                const auto& column = source.columns[c];
                // Columns differ in length, so a short one simply ends early. A slot holds 0 for
                // no cell, otherwise the cell's place in data.cells plus one: 1 means
                // data.cells[0].
                if (r >= column.size() || column[r] == 0)
                    continue;
                const Cell& stored = data.cells[size_t(column[r] - 1)];
                CellRecord cell;
                cell.row = int(r) + 1;
                cell.col = int(c) + 1;
                cell.value = fileValue(stored.value);
                if (stored.formula)
                    cell.formula = book.formula(s, cell.row, cell.col);
                cell.style = styleFor(stored.format);
                // A cell with no value, no formula and the default style tells the reader nothing,
                // so it is not written.
                if (cell.value.type == CellValue::Type::Empty && cell.formula.isEmpty() && cell.style == 0)
                    continue;
                sheet.cells.push_back(std::move(cell));
            }
        }
        for (const auto& [row, height] : source.rowHeights)
            sheet.rowHeights[row] = height;
        for (const auto& [col, width] : source.columnWidths)
            sheet.columnWidths[col] = width;
        sheet.hiddenRows = source.hiddenRows;
        sheet.hiddenColumns = source.hiddenColumns;
        model.sheets.push_back(std::move(sheet));
    }

    for (int i = 1; i <= book.nameCount(); ++i) {
        const QString name = book.nameAt(i);
        // A localSheet of -1 marks a name as belonging to the whole book; zero or more is the
        // index of its sheet.
        model.names.push_back(DefinedName{name, book.nameRefersTo(name), -1});
    }
    // The book keeps print areas with its sheets, not among its names, so they are added here as
    // sheet-level names. The model counts sheets from 0, hence s - 1; fillBook adds the 1 again.
    for (int s = 1; s <= book.sheetCount(); ++s) {
        const QString area = book.printArea(s);
        if (!area.isEmpty())
            model.names.push_back(DefinedName{DefinedName::PrintArea, area, s - 1});
    }
    model.iterate = book.isIterationEnabled();
    model.maxIterations = book.maxIterations();
    model.maxChange = book.maxChange();
    return model;
}

namespace {

/** A name sheet `sheet` of `book` may take for `name`: the characters no sheet name holds become "_", and a name
 *  another sheet has gets a number. */
QString legalSheetName(const Book& book, int sheet, const QString& name)
{
    QString base = name;
    for (QChar& c : base) {
        if (QStringView(u"[]*?/\\:").contains(c))
            c = u'_';
    }
    // Apostrophes are taken off at both ends only; those inside the name stay.
    while (base.startsWith(u'\''))
        base.remove(0, 1);
    while (base.endsWith(u'\''))
        base.chop(1);
    // Cut to 31 characters before trimming, since the cut itself can leave a space at the end.
    base = base.left(31).trimmed();
    if (base.isEmpty())
        base = u"Sheet"_s + QString::number(sheet);
    QString held = base;
    // The sheet's own current name is no clash, so only a different sheet holding the name makes
    // the loop try the next number.
    for (int n = 2; book.sheetIndex(held) != 0 && book.sheetIndex(held) != sheet; ++n) {
        const QString number = u" ("_s + QString::number(n) + u')';
        // The number counts towards the 31 characters: for " (2)" the base keeps at most 27, for "
        // (10)" at most 26.
        held = base.left(31 - number.size()) + number;
    }
    return held;
}

// Fills the book; from a model that may be used up, each cell's formula text is let go once it is compiled, so
// that the book's formulas take the memory the texts held.
template <typename Model>
void fillBook(Model& model, Book& book, QStringList* warnings, QStringList* formulasAsValues)
{
    auto warn = [&](const QString& text) {
        if (warnings)
            warnings->append(text);
    };
    const int count = int(model.sheets.size());
    if (count < 1)
        throw FileError(FileError::Kind::Damaged, u"The file holds no sheet"_s);
    try {
        book.setSheetCount(count);
        // Temporary names first, so that a file name equal to a default name never collides.
        for (int s = 1; s <= count; ++s)
            book.setSheetName(s, u"io" + QString::number(s) + u"x" + QString::number(count));
        for (int s = 1; s <= count; ++s) {
            const QString& name = model.sheets[size_t(s - 1)].name;
            try {
                book.setSheetName(s, name);
            } catch (const SheetError&) {
                // A name no book may hold costs its sheet that name, not the file its other sheets.
                const QString held = legalSheetName(book, s, name);
                // Should this name be refused as well, the exception leaves the inner handler and
                // the outer catch reports the file as damaged.
                book.setSheetName(s, held);
                warn(u"The sheet named "_s + name + u" is read as "_s + held);
            }
        }
    } catch (const SheetError& error) {
        throw FileError(FileError::Kind::Damaged, error.message());
    }

    // The model needs at least this one style, the base that fonts are compared with; fromBook
    // puts it there first.
    const CellStyle& base = model.styles.front();
    book.setDefaultFont(base.fontName, base.fontSize);
    std::vector<CellFormat> formats;
    formats.reserve(model.styles.size());
    for (const CellStyle& style : model.styles)
        formats.push_back(formatOf(style, base));
    // Formats equal to this one are not applied to cells at all.
    const CellFormat plain;
    // Cells whose formulas read defined names: those reading a name the book cannot define keep their values.
    struct NameReader
    {
        int sheet, row, col;
    };
    // Filled during the cell loop and read only after the names have been tried, when it is known
    // which are missing.
    std::vector<NameReader> nameReaders;

    for (int s = 1; s <= count; ++s) {
        auto& sheet = model.sheets[size_t(s - 1)];
        BookData& data = book.data();
        Sheet& into = *data.sheets[size_t(s - 1)];
        // Room for the whole sheet is made at once, as cellAt may add a cell for each record.
        data.cells.reserve(data.cells.size() + sheet.cells.size());
        // Formats go on in runs of neighbouring cells of one style.
        struct Run
        {
            int row = 0, first = 0, last = 0, style = 0;
        } run;
        // Puts the run's format on its whole stretch in one call. Style 0 means nothing to apply,
        // which also makes flushing the initial, empty run harmless.
        auto flush = [&] {
            if (run.style > 0)
                book.setFormat(s, Area::range(run.row, run.first, run.row, run.last), formats[size_t(run.style)]);
            run = Run{};
        };
        for (auto& cell : sheet.cells) {
            // Records outside the grid are passed over without a warning, along with their formula
            // and style.
            if (cell.row < 1 || cell.row > kMaxRow || cell.col < 1 || cell.col > kMaxColumn)
                continue;
            bool stored = false;
            if (!cell.formula.isEmpty()) {
                // As Book::setFormula does, compiled straight into the cell that then takes the cached result,
                // which stays until the next recalculation.
                QStringView text(cell.formula);
                if (text.startsWith(u'='))
                    text = text.mid(1);
                // A formula that does not parse leaves stored false, so the cell gets the file's
                // cached value further down, and its name goes to formulasAsValues.
                if (auto compiled = Formula::parse(text, data)) {
                    if (compiled->usesNames())
                        nameReaders.push_back({s, cell.row, cell.col});
                    Cell& target = data.cellAt(into, cell.row, cell.col);
                    target.formula = std::move(compiled);
                    target.value = engineValue(cell.value);
                    // The cell's index is worked out from its address, so this has to happen while
                    // target is still valid, before another cell is added to data.cells.
                    data.markChanged(int(&target - data.cells.data()));
                    stored = true;
                } else {
                    const QString name = cellName(sheet.name, cell.row, cell.col);
                    warn(u"The formula of "_s + name + u" cannot be read: ="_s + cell.formula);
                    if (formulasAsValues)
                        formulasAsValues->append(name);
                }
            }
            // Has to follow the parse and the warning, since both read this text and the view
            // above points into it. For a const model the assignment is not compiled at all.
            if constexpr (!std::is_const_v<Model>)
                cell.formula = QString();
            if (!stored)
                book.setValue(s, cell.row, cell.col, engineValue(cell.value));
            // A style index outside the list, or one whose format is plain, counts as 0, so it
            // breaks a run but causes no setFormat call.
            const int style = cell.style > 0 && size_t(cell.style) < formats.size()
                                      && !(formats[size_t(cell.style)] == plain)
                                  ? cell.style
                                  : 0;
            // A run goes on only with the same style, in the same row, in the very next column.
            // Style 2 in B3, C3 and D3 gives one run from column 2 to 4; if C3 is missing, B3 and
            // D3 are formatted separately. Records in another order still get their formats, only
            // in more calls.
            if (style != run.style || cell.row != run.row || cell.col != run.last + 1) {
                flush();
                run = Run{cell.row, cell.col, cell.col, style};
            } else {
                run.last = cell.col;
            }
        }
        // The sheet's last run has no following cell to end it, so it is flushed here.
        flush();
        // The formulas went straight into the cells without Book::setFormula, so the graph must be
        // dropped by hand or it would not know them.
        data.invalidateGraph();
        for (const auto& [row, height] : sheet.rowHeights) {
            if (row >= 1 && row <= kMaxRow)
                book.setRowHeight(s, row, height);
        }
        for (const auto& [col, width] : sheet.columnWidths) {
            if (col >= 1 && col <= kMaxColumn)
                book.setColumnWidth(s, col, width);
        }
        for (int row : sheet.hiddenRows) {
            if (row >= 1 && row <= kMaxRow)
                book.setRowHidden(s, row, true);
        }
        for (int col : sheet.hiddenColumns) {
            if (col >= 1 && col <= kMaxColumn)
                book.setColumnHidden(s, col, true);
        }
        book.setSheetProtected(s, sheet.isProtected);
    }

    // A book keeps one sheet visible; a file that hides them all gets its first sheet shown.
    const bool anyVisible = std::any_of(model.sheets.begin(), model.sheets.end(),
        [](const SheetModel& sheet) { return sheet.visibility == SheetModel::Visibility::Visible; });
    if (!anyVisible)
        warn(u"Every sheet is hidden in the file; the sheet "_s + model.sheets.front().name + u" is shown"_s);
    // All sheets are shown before any is hidden. Otherwise hiding sheet 1 while sheet 2 still had
    // a hidden state from before could leave the book with no visible sheet.
    for (int s = 1; s <= count; ++s)
        book.setSheetVisibility(s, Book::SheetVisibility::Visible);
    // Starting at 2 when all are hidden leaves sheet 1 visible, as the warning says.
    for (int s = anyVisible ? 1 : 2; s <= count; ++s) {
        const auto visibility = model.sheets[size_t(s - 1)].visibility;
        book.setSheetVisibility(s, visibility == SheetModel::Visibility::VeryHidden ? Book::SheetVisibility::VeryHidden
                                   : visibility == SheetModel::Visibility::Hidden   ? Book::SheetVisibility::Hidden
                                                                                    : Book::SheetVisibility::Visible);
    }

    // Ids of names that have an entry in the book but no definition; compiled formulas refer to
    // names by these ids.
    std::set<int> namesLeftOut;
    for (const DefinedName& name : model.names) {
        // A print area is the sheet's own, never a name of the book.
        if (name.isPrintArea()) {
            try {
                book.setPrintArea(name.localSheet + 1, name.refersTo);
            } catch (const SheetError&) {
                warn(u"The print area "_s + name.refersTo + u" is left out"_s);
            }
            continue;
        }
        // Print titles belong to the printed page, which the book does not keep: no name the user would see.
        if (name.isPrintTitles())
            continue;
        // The book has one set of names, so a sheet-level name gives way to one that is already
        // defined.
        if (name.localSheet >= 0 && book.hasName(name.name)) {
            warn(u"The sheet-level name "_s + name.name + u" is left out: the book already has that name"_s);
            continue;
        }
        try {
            // The last argument is a sheet number from 1: localSheet 2 gives 3, and a name of the
            // whole book gives 1.
            book.defineName(name.name, name.refersTo, name.localSheet >= 0 ? name.localSheet + 1 : 1);
        } catch (const SheetError&) {
            warn(u"The name "_s + name.name + u" (" + name.refersTo + u") is left out"_s);
            // Only names still undefined are collected. If an earlier entry defined the same name,
            // its readers keep their formulas.
            if (const int id = book.data().findName(name.name); id >= 0 && !book.data().names[id].defined)
                namesLeftOut.insert(id);
        }
    }
    // A name linking to another workbook, or one the book cannot hold otherwise, would leave its readers at #NAME?.
    if (!namesLeftOut.empty()) {
        BookData& data = book.data();
        for (const NameReader& at : nameReaders) {
            const Cell& cell = data.cellAt(*data.sheets[size_t(at.sheet - 1)], at.row, at.col);
            // A model listing a cell twice can have replaced its formula, or put the cell in this
            // list twice, so the formula may be gone.
            if (!cell.formula)
                continue;
            const std::vector<int> ids = cell.formula->nameIds();
            // One missing name is enough to give up the formula; cells reading only defined names
            // are left alone.
            if (std::none_of(ids.begin(), ids.end(), [&](int id) { return namesLeftOut.count(id) > 0; }))
                continue;
            // Copied first, because setValue writes to the very cell that the reference points at.
            const Value cached = cell.value;
            book.setValue(at.sheet, at.row, at.col, cached);
            const QString where = cellName(model.sheets[size_t(at.sheet - 1)].name, at.row, at.col);
            warn(u"The formula of "_s + where + u" reads a name that is left out; it keeps its value"_s);
            if (formulasAsValues)
                formulasAsValues->append(where);
        }
    }
    book.setIteration(model.iterate, model.maxIterations, model.maxChange);
    // Comes last, so that the changes made while filling do not leave a freshly read book marked
    // as modified.
    book.setModified(false);
}

} // namespace

// Here fillBook works on a const model, so the caller's formula texts stay as they are.
void BookModel::toBook(const WorkbookModel& model, Book& book, QStringList* warnings, QStringList* formulasAsValues)
{
    fillBook(model, book, warnings, formulasAsValues);
}

// A named rvalue reference is an lvalue, so fillBook gets a changeable model and empties the
// formula texts as it goes. Callers must not read formulas from the model afterwards; the names
// stay, as later warnings need them.
void BookModel::toBook(WorkbookModel&& model, Book& book, QStringList* warnings, QStringList* formulasAsValues)
{
    fillBook(model, book, warnings, formulasAsValues);
}

} // namespace platform::sheet::io
