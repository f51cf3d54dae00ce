/*
 * Turns clipboard data into a Block, a two-sheet book anchored at A1. read() tries the gnumeric,
 * OpenDocument and HTML readers in that order, and an empty Block from one of them is the signal
 * to try the next. Each reader fills sheet 1 with what is to be pasted and sheet 2 with plain
 * values at the same positions, so a caller can take either from the same coordinates. Readers
 * keep no state between calls.
 */
#include "platform/sheet/grid/ProgramClipboard.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/io/BookModel.h"
#include "platform/sheet/io/OdsReader.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace platform::sheet::grid {

namespace {

const QString kGnumericType = u"application/x-gnumeric"_s;
const QString kOpenDocumentType = u"application/x-openoffice-embed-source-xml"_s;
// Our own copy carries this type; it is pasted from the engine's clipboard, never read back from text.
const QString kOwnType = u"application/x-wxn8-grid-cells"_s;

/** The first offered type that begins with the given one (programs append their own parameters). */
QString offeredType(const QMimeData& data, const QString& type)
{
    for (const QString& format : data.formats()) {
        // The semicolon keeps out a different type that merely starts with the same letters. The
        // full offered name is returned, parameters included, because QMimeData finds its data by
        // that exact string.
        if (format == type || format.startsWith(type + u';'))
            return format;
    }
    return {};
}

/** A new book of two sheets: the block as the program had it, and the values it computed. */
ProgramClipboard::Block newBlock()
{
    ProgramClipboard::Block block;
    block.book = std::make_shared<Book>();
    // Sheets are addressed from 1 here: the readers write the cells to 1 and the computed values
    // to 2.
    block.book->setSheetCount(2);
    return block;
}

/** Stores a constant read as text: a number when it reads as one, else the text. */
Value constantOf(const QString& text)
{
    double number = 0;
    // The C locale keeps the reading independent of the user's settings, with a point as the
    // decimal sign. Blank text skips the number test; only wholly empty text gives an empty value.
    if (!text.trimmed().isEmpty() && parseNumericText(text.trimmed(), number, QLocale::c()))
        return Value::fromNumber(number);
    return text.isEmpty() ? Value() : Value::fromText(text);
}

/** gnumeric's value types: 20 Boolean, 40 number, 50 error, 60 text. */
Value gnumericValue(int type, const QString& text)
{
    switch (type) {
    case 20:
        return Value::fromBool(text.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0);
    case 40: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        // A number that cannot be parsed is kept as its text, so the entry is not lost.
        return ok ? Value::fromNumber(number) : Value::fromText(text);
    }
    case 50:
        return Value::fromError(ErrorCode::Ref);
    case 60:
        return Value::fromText(text);
    default:
        return Value();
    }
}

/** The children of a node whose local name is given. */
QList<xml::XmlNode> children(const xml::XmlNode& parent, const QString& name)
{
    QList<xml::XmlNode> out;
    for (xml::XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // baseName() leaves out the namespace prefix, so elements are found whatever prefix the
        // document binds. Only direct children are looked at, not deeper descendants.
        if (child.isElement() && child.baseName() == name)
            out << child;
    }
    return out;
}

// Replaces numeric character references, decimal or hexadecimal, and a few named entities with
// their characters; other entities stay as written.
QString decodeEntities(QString text)
{
    static const QRegularExpression numeric(u"&#(x?)([0-9a-fA-F]+);"_s);
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = numeric.match(text, from)).hasMatch()) {
        const uint code = match.captured(2).toUInt(nullptr, match.captured(1).isEmpty() ? 10 : 16);
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        text.replace(match.capturedStart(), match.capturedLength(), character);
        // The search goes on behind the inserted character, so a decoded "&" is not joined with
        // the text after it into another numeric reference.
        from = match.capturedStart() + character.size();
    }
    text.replace(u"&nbsp;"_s, u" "_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s);
    // The ampersand comes last among the named entities: "&amp;lt;" has to end as the text "&lt;",
    // and decoding "&amp;" earlier would turn it into "<".
    text.replace(u"&quot;"_s, u"\""_s).replace(u"&apos;"_s, u"'"_s).replace(u"&amp;"_s, u"&"_s);
    return text;
}

} // namespace

// HTML alone does not count, since programs that are not spreadsheets offer it too; read() uses it
// only as a fallback. A clipboard with the grid's own type is refused even when it also offers one
// of the other formats.
bool ProgramClipboard::holdsProgramBlock(const QMimeData* data)
{
    if (!data || data->hasFormat(kOwnType))
        return false;
    return !offeredType(*data, kGnumericType).isEmpty() || !offeredType(*data, kOpenDocumentType).isEmpty();
}

ProgramClipboard::Block ProgramClipboard::read(const QMimeData& data)
{
    Block block;
    if (const QString type = offeredType(data, kGnumericType); !type.isEmpty())
        block = readGnumeric(data.data(type));
    // Reached with an empty block both when gnumeric's type is not offered and when its content
    // was refused.
    if (block.isEmpty()) {
        if (const QString type = offeredType(data, kOpenDocumentType); !type.isEmpty())
            block = readOpenDocument(data.data(type));
    }
    // readHtml() decodes its bytes as UTF-8, hence the conversion back from the string.
    if (block.isEmpty() && data.hasHtml())
        block = readHtml(data.html().toUtf8());
    return block;
}

ProgramClipboard::Block ProgramClipboard::readGnumeric(const QByteArray& xml)
{
    Block block = newBlock();
    xml::XmlDocument document;
    if (!document.loadBytes(xml))
        return {};
    const xml::XmlNode root = document.documentElement();
    if (root.isNull() || root.baseName() != u"ClipboardRange"_s)
        return {};
    block.rows = root.attribute(u"Rows"_s).toInt();
    block.columns = root.attribute(u"Cols"_s).toInt();
    // The size comes from the document, so it is checked before anything relies on it. Later steps
    // clip styles and cells to these bounds.
    if (block.rows <= 0 || block.columns <= 0 || block.rows > kMaxRow || block.columns > kMaxColumn)
        return {};
    Book& book = *block.book;
    for (const xml::XmlNode& styles : children(root, u"Styles"_s)) {
        for (const xml::XmlNode& region : children(styles, u"StyleRegion"_s)) {
            const QList<xml::XmlNode> style = children(region, u"Style"_s);
            if (style.isEmpty())
                continue;
            FormatChange change;
            const QString format = style.first().attribute(u"Format"_s);
            if (!format.isEmpty())
                change.setNumberFormat(format);
            for (const xml::XmlNode& font : children(style.first(), u"Font"_s)) {
                change.setBold(font.attribute(u"Bold"_s) == u"1"_s);
                change.setItalic(font.attribute(u"Italic"_s) == u"1"_s);
            }
            // gnumeric counts rows and columns from 0, the book from 1. A style region may reach
            // beyond the block and is cut to it: with 3 rows, startRow 0 and endRow 255 become
            // rows 1 to 3. A region that starts below or right of the block fails the test that
            // follows and is skipped.
            const int row2 = qMin(block.rows, region.attribute(u"endRow"_s).toInt() + 1);
            const int col2 = qMin(block.columns, region.attribute(u"endCol"_s).toInt() + 1);
            const int row1 = region.attribute(u"startRow"_s).toInt() + 1;
            const int col1 = region.attribute(u"startCol"_s).toInt() + 1;
            if (row1 <= row2 && col1 <= col2)
                book.applyFormat(1, {Area::range(row1, col1, row2, col2)}, change);
        }
    }
    // A formula gnumeric shares names its first cell by an expression id; the others follow it, shifted.
    QHash<QString, std::pair<int, int>> shared;
    QList<std::pair<int, int>> followers;
    for (const xml::XmlNode& cells : children(root, u"Cells"_s)) {
        for (const xml::XmlNode& cell : children(cells, u"Cell"_s)) {
            const int row = cell.attribute(u"Row"_s).toInt() + 1;
            const int col = cell.attribute(u"Col"_s).toInt() + 1;
            if (row < 1 || col < 1 || row > block.rows || col > block.columns)
                continue;
            const QString text = cell.text();
            const QString expression = cell.attribute(u"ExprID"_s);
            const int type = cell.attribute(u"ValueType"_s).toInt();
            try {
                if (text.startsWith(u'=')) {
                    const Value computed = gnumericValue(type, cell.attribute(u"Value"_s));
                    // The program's result is stored before the formula is tried, so sheet 2 has
                    // it even if the engine cannot read the formula.
                    book.setValue(2, row, col, computed);
                    try {
                        book.setFormula(1, row, col, text.mid(1));
                    } catch (const std::exception&) {
                        // A formula our engine cannot read arrives as the program's value.
                        book.setValue(1, row, col, computed);
                    }
                    // Followers are resolved in document order, so the first cell must be
                    // registered before a cell that only carries its id is met.
                    if (!expression.isEmpty())
                        shared.insert(expression, {row, col});
                } else if (!expression.isEmpty() && shared.contains(expression)) {
                    const auto [fromRow, fromCol] = shared.value(expression);
                    // Copying and pasting the first cell's formula lets the book shift relative
                    // references: "=A1*2" in B1 arrives in B2 as "=A2*2".
                    book.paste(book.copy(1, Area::cell(fromRow, fromCol)), 1, row, col, Book::PasteKind::Formulas);
                    followers << std::pair{row, col};
                } else {
                    const Value value = gnumericValue(type, text);
                    book.setValue(1, row, col, value);
                    book.setValue(2, row, col, value);
                }
            } catch (const std::exception&) {
            }
        }
    }
    // gnumeric writes no value for the cells that follow a shared formula: they are computed here.
    if (!followers.isEmpty()) {
        // Recalculation waits until all cells are in place, because a formula may refer to a cell
        // read after it. Only the followers are then copied to sheet 2; the other cells there keep
        // the program's own results.
        book.recalcAll();
        for (const auto& [row, col] : followers)
            book.setValue(2, row, col, book.value(1, row, col));
    }
    return block;
}

ProgramClipboard::Block ProgramClipboard::readOpenDocument(const QByteArray& package)
{
    io::WorkbookModel model;
    QString error;
    if (!io::OdsReader::read(package, model, &error))
        return {};
    Block block = newBlock();
    auto read = std::make_shared<Book>();
    try {
        io::BookModel::toBook(std::move(model), *read, nullptr);
    } catch (const std::exception&) {
        return {};
    }
    // The program's document holds the block at the place it was copied from: it is moved to A1.
    int first = 0;
    // Takes the first sheet with used rows; the loop ends as soon as first is set, and 0
    // afterwards means that all sheets are blank.
    for (int sheet = 1; sheet <= read->sheetCount() && !first; ++sheet)
        first = read->lastUsedRow(sheet) > 0 ? sheet : 0;
    if (!first)
        return {};
    // The search for the top left corner starts at the last used cell and moves up and left with
    // each cell that has a value or formula. With entries in C5:D7 it starts at row 7, column 4
    // and ends at row 5, column 3, which gives 3 rows and 2 columns, and C5 lands in A1.
    int row1 = read->lastUsedRow(first);
    int col1 = read->lastUsedColumn(first);
    const int row2 = row1;
    const int col2 = col1;
    for (int row = 1; row <= row2; ++row) {
        for (int col = 1; col <= col2; ++col) {
            if (!read->value(first, row, col).isEmpty() || !read->formula(first, row, col).isEmpty()) {
                row1 = qMin(row1, row);
                col1 = qMin(col1, col);
            }
        }
    }
    block.rows = row2 - row1 + 1;
    block.columns = col2 - col1 + 1;
    // Before any recalculation the cells hold the values the program computed.
    for (int row = row1; row <= row2; ++row) {
        for (int col = col1; col <= col2; ++col)
            block.book->setValue(2, row - row1 + 1, col - col1 + 1, read->value(first, row, col));
    }
    block.book->paste(read->copy(first, Area::range(row1, col1, row2, col2)), 1, 1, 1, Book::PasteKind::All);
    return block;
}

ProgramClipboard::Block ProgramClipboard::readHtml(const QByteArray& html)
{
    const QString text = QString::fromUtf8(html);
    // The word boundary keeps other tags that begin with "tr" out. The lazy match ends a row at
    // the next closing tag instead of running on to the last row of the table.
    static const QRegularExpression rowPattern(u"<tr\\b[^>]*>(.*?)</tr>"_s,
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    // The back reference makes a td close with td and a th with th, and the word boundary keeps
    // "thead" from passing as a th.
    static const QRegularExpression cellPattern(u"<t([dh])\\b([^>]*)>(.*?)</t\\1>"_s,
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tagPattern(u"<[^>]*>"_s);
    static const QRegularExpression valuePattern(u"sdval=\"([^\"]*)\""_s);
    // Captures what follows the second semicolon: "1033;0;0.00" gives the format "0.00", while a
    // value with fewer semicolons does not match and leaves the cell's format alone.
    static const QRegularExpression numberFormatPattern(u"sdnum=\"[^;\"]*;[^;\"]*;([^\"]*)\""_s);
    static const QRegularExpression spanPattern(u"colspan=\"?([0-9]+)"_s);
    Block block = newBlock();
    Book& book = *block.book;
    int row = 0;
    auto rows = rowPattern.globalMatch(text);
    while (rows.hasNext() && row < kMaxRow) {
        const QRegularExpressionMatch rowMatch = rows.next();
        ++row;
        int col = 0;
        auto cells = cellPattern.globalMatch(rowMatch.captured(1));
        while (cells.hasNext()) {
            const QRegularExpressionMatch cellMatch = cells.next();
            if (++col > kMaxColumn)
                break;
            const QString attributes = cellMatch.captured(2);
            // Tags are removed before entities are decoded; the other way round, a text such as
            // "&lt;b&gt;" would become a tag and vanish. Trimming comes last, so a cell with
            // nothing but "&nbsp;" ends up empty.
            const QString content = decodeEntities(QString(cellMatch.captured(3)).remove(tagPattern)).trimmed();
            Value value = constantOf(content);
            // The sdval attribute carries the number itself and wins over the displayed text,
            // which may be rounded or formatted: a cell showing "50%" with sdval 0.5 is stored as
            // 0.5.
            if (const auto number = valuePattern.match(attributes); number.hasMatch()) {
                bool ok = false;
                const double parsed = number.captured(1).toDouble(&ok);
                if (ok)
                    value = Value::fromNumber(parsed);
            }
            book.setValue(1, row, col, value);
            // This reader takes no formulas from HTML, so both sheets receive the same value.
            book.setValue(2, row, col, value);
            if (const auto format = numberFormatPattern.match(attributes); format.hasMatch()) {
                FormatChange change;
                change.setNumberFormat(decodeEntities(format.captured(1)));
                book.applyFormat(1, {Area::cell(row, col)}, change);
            }
            block.columns = qMax(block.columns, col);
            if (const auto span = spanPattern.match(attributes); span.hasMatch())
                col += qMax(0, span.captured(1).toInt() - 1);
        }
    }
    // Without a table row this stays 0, and the block counts as empty.
    block.rows = row;
    return block;
}

} // namespace platform::sheet::grid
