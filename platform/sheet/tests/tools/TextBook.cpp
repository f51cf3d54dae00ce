/*
 * Turns a book into tab-separated text and back, and edits it by command words. Reading first
 * sorts the lines into lists and only then builds sheets, names, cells and formats, so a line may
 * mention a sheet that appears further down. Writing gives each cell's value, formula and shown
 * text, which is not the layout that reading expects. applyCommand runs one command and returns
 * the remaining words, so a caller repeats it until none are left. Edits do not recalculate the
 * book; that takes the recalc command.
 */
#include "platform/sheet/tests/tools/TextBook.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/BookData.h"
#include "platform/sheet/SheetError.h"

#include <QtCore/QFile>

#include <vector>

namespace platform::sheet {

namespace {

// Cuts at the last "!", so a quoted sheet name may contain one itself. Outer quotes go and doubled
// ones become single: 'It''s'!A1 gives It's. The callers make sure that there is a "!".
QString sheetOf(const QString& ref)
{
    const qsizetype bang = ref.lastIndexOf(u'!');
    QString sheet = ref.left(bang);
    if (sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
        sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return sheet;
}

// Never returns, so the code after a failed check can rely on the check having passed.
[[noreturn]] void bad(const QString& what)
{
    throw SheetError(SheetError::Kind::BadArgument, what);
}

// The whole text must be an integer that fits an int; "5x" throws instead of counting as 5.
int toInt(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        bad(u"Not a number: " + text);
    return n;
}

int sheetByName(const Book& book, const QString& name)
{
    // Sheet positions start at 1, and 0 means that no sheet has this name.
    const int sheet = book.sheetIndex(name);
    if (sheet == 0)
        throw SheetError(SheetError::Kind::UnknownSheet, u"No sheet " + name);
    return sheet;
}

} // namespace

int parseSheetArea(const Book& book, const QString& text, Area& area)
{
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang < 0)
        bad(u"Missing sheet in " + text);
    const int sheet = sheetByName(book, sheetOf(text));
    qsizetype pos = bang + 1;
    // parseAreaAt moves pos past what it has read. Anything left over, as in "Data!A1:B2x", makes
    // the reference bad.
    if (!parseAreaAt(text, pos, area) || pos != text.size())
        bad(u"Bad reference " + text);
    return sheet;
}

void readTextBook(Book& book, const QString& text)
{
    struct Item
    {
        QString ref;
        QString content;
    };
    std::vector<Item> cells;
    std::vector<std::pair<QString, QString>> names;
    std::vector<std::pair<QString, QString>> formats;
    QStringList sheets;
    // Names that differ only in case are one sheet, kept in the spelling that came first.
    auto addSheet = [&](const QString& name) {
        if (!sheets.contains(name, Qt::CaseInsensitive))
            sheets << name;
    };
    for (const QString& rawLine : text.split(u'\n')) {
        // Lines ending in CR LF are accepted too; otherwise the CR would become part of the last
        // field.
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        // The field count is part of the match. A "name" line with two or four fields falls
        // through the other branches and is reported as bad.
        if (parts[0] == u"name" && parts.size() == 3) {
            names.emplace_back(parts[1], parts[2]);
        } else if (parts[0] == u"format" && parts.size() == 3) {
            formats.emplace_back(parts[1], parts[2]);
        } else if (parts[0] == u"sheet" && parts.size() == 2) {
            addSheet(parts[1]);
        } else if (parts[0] == u"iteration" && parts.size() >= 2) {
            // Takes effect at once, unlike the other lines. Any word but "on" switches iteration
            // off; the count defaults to 100 and the change to 0.001.
            book.setIteration(parts[1] == u"on", parts.size() > 2 ? toInt(parts[2]) : 100,
                parts.size() > 3 ? parts[3].toDouble() : 0.001);
        } else if (parts.size() >= 2 && parts[0].contains(u'!')) {
            // Sheets are created in the order of first mention, so a "sheet" line placed earlier
            // can fix the tab order.
            addSheet(sheetOf(parts[0]));
            // Splitting also cut any tabs inside the content; joining the remaining fields puts
            // them back.
            cells.push_back({parts[0], parts.mid(1).join(u'\t')});
        } else {
            bad(u"Bad line: " + line);
        }
    }
    if (sheets.isEmpty())
        sheets << QStringLiteral("Sheet1");
    // The book already has one sheet, which takes the first name; only the others are added. All
    // sheets must exist before the references below are resolved.
    book.setSheetName(1, sheets.front());
    for (int i = 1; i < sheets.size(); ++i)
        book.addSheet(sheets[i]);
    for (const auto& [name, ref] : names)
        book.defineName(name, ref);
    for (const Item& item : cells) {
        Area area;
        const int sheet = parseSheetArea(book, item.ref, area);
        // Only the top left cell is filled, even if the reference spans an area. The formats below
        // cover their whole area.
        book.setEntry(sheet, area.row1, area.col1, item.content);
    }
    for (const auto& [ref, code] : formats) {
        Area area;
        const int sheet = parseSheetArea(book, ref, area);
        FormatChange change;
        change.setNumberFormat(code);
        book.applyFormat(sheet, {area}, change);
    }
}

void writeTextBook(const Book& book, const std::function<void(const QString&)>& write, const QLocale& locale)
{
    // Handed over in pieces, so that a large book never exists as one text.
    constexpr qsizetype kPiece = 1 << 16;
    QString out;
    out.reserve(kPiece + 1024);
    // Called only after a complete line, so each piece ends at a line end and may run past 65536
    // characters by part of a line. The last call passes on the rest, and an empty piece is never
    // written.
    auto handOver = [&](bool last) {
        if (out.size() >= kPiece || (last && !out.isEmpty())) {
            write(out);
            out.clear();
        }
    };
    for (int s = 1; s <= book.sheetCount(); ++s) {
        const QString prefix = quotedSheetName(book.sheetName(s)) + u'!';
        const int rows = book.lastUsedRow(s);
        const int cols = book.lastUsedColumn(s);
        // The sheet and column part of each address is built once per sheet, not again for every
        // cell.
        std::vector<QString> columns;
        for (int c = 1; c <= cols; ++c)
            columns.push_back(prefix + columnName(c));
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                const Value v = book.value(s, r, c);
                const QString f = book.formula(s, r, c);
                // A formula whose value is empty is still written. A cell that has only a format
                // is left out.
                if (v.isEmpty() && f.isEmpty())
                    continue;
                out += columns[size_t(c - 1)] + QString::number(r) + u'\t' + v.toText() + u'\t' + f + u'\t'
                    + book.formattedText(s, r, c, locale) + u'\n';
                handOver(false);
            }
        }
    }
    for (int i = 1; i <= book.nameCount(); ++i) {
        const QString name = book.nameAt(i);
        out += u"name\t" + name + u'\t' + book.nameRefersTo(name) + u'\n';
        handOver(false);
    }
    handOver(true);
}

QString writeTextBook(const Book& book, const QLocale& locale)
{
    QString out;
    writeTextBook(book, [&](const QString& piece) { out += piece; }, locale);
    return out;
}

QStringList applyCommand(Book& book, const QStringList& args)
{
    if (args.isEmpty())
        return args;
    const QString cmd = args[0];
    // Counts the arguments after the command word, so the list must hold n + 1 entries. Checking
    // first means that a short command throws before it changes the book.
    auto need = [&](int n) {
        if (args.size() < n + 1)
            bad(cmd + u" needs " + QString::number(n) + u" arguments");
    };
    // Number of words taken, the command included. For "insert-rows Data 2 1 recalc" it becomes 4,
    // which leaves "recalc" for the next call.
    int used = 1;
    if (cmd == u"recalc") {
        book.recalc();
    } else if (cmd == u"insert-rows" || cmd == u"delete-rows" || cmd == u"insert-cols" || cmd == u"delete-cols") {
        need(3);
        const int sheet = sheetByName(book, args[1]);
        const int at = toInt(args[2]);
        const int count = toInt(args[3]);
        if (cmd == u"insert-rows")
            book.insertRows(sheet, at, count);
        else if (cmd == u"delete-rows")
            book.deleteRows(sheet, at, count);
        else if (cmd == u"insert-cols")
            book.insertColumns(sheet, at, count);
        else
            book.deleteColumns(sheet, at, count);
        used = 4;
    } else if (cmd == u"rename-sheet") {
        need(2);
        book.setSheetName(sheetByName(book, args[1]), args[2]);
        used = 3;
    } else if (cmd == u"delete-sheet") {
        need(1);
        book.deleteSheet(sheetByName(book, args[1]));
        used = 2;
    } else if (cmd == u"copy") {
        // copy Sheet!A1:B2 Sheet!C3 [all|formulas|values|formats]
        need(2);
        Area from;
        Area to;
        const int fromSheet = parseSheetArea(book, args[1], from);
        const int toSheet = parseSheetArea(book, args[2], to);
        Book::PasteKind kind = Book::PasteKind::All;
        // The kind is optional. Any other word here is taken as the next command, so "copy S!A1
        // S!B1 recalc" copies everything and leaves "recalc" unused.
        if (args.size() > 3 && (args[3] == u"formulas" || args[3] == u"values" || args[3] == u"formats" || args[3] == u"all")) {
            kind = args[3] == u"formulas" ? Book::PasteKind::Formulas
                : args[3] == u"values"    ? Book::PasteKind::Values
                : args[3] == u"formats"   ? Book::PasteKind::Formats
                                          : Book::PasteKind::All;
            used = 4;
        } else {
            used = 3;
        }
        // Only the top left cell of the target counts; the size comes from the source area.
        book.paste(book.copy(fromSheet, from), toSheet, to.row1, to.col1, kind);
    } else if (cmd == u"paste-from") {
        // paste-from book.txt Sheet!A1:B2 Sheet!C3: a copy from another book
        need(3);
        QFile file(args[1]);
        if (!file.open(QIODevice::ReadOnly))
            bad(u"Cannot read " + args[1]);
        Book other;
        readTextBook(other, QString::fromUtf8(file.readAll()));
        // The book has just been read and its formulas are not yet computed, so it needs this
        // before values are copied out of it.
        other.recalc();
        Area from;
        Area to;
        // The source is looked up in the other book and the target in this one; both may have
        // sheets of the same name.
        const int fromSheet = parseSheetArea(other, args[2], from);
        const int toSheet = parseSheetArea(book, args[3], to);
        book.paste(other.copy(fromSheet, from), toSheet, to.row1, to.col1);
        used = 4;
    } else if (cmd == u"fill-down" || cmd == u"fill-right") {
        need(1);
        Area area;
        const int sheet = parseSheetArea(book, args[1], area);
        cmd == u"fill-down" ? book.fillDown(sheet, area) : book.fillRight(sheet, area);
        used = 2;
    } else if (cmd == u"sort") {
        // sort Sheet!A1:C9 key [key [key]]: absolute column numbers, negative descending
        need(2);
        Area area;
        const int sheet = parseSheetArea(book, args[1], area);
        std::vector<int> keys;
        used = 2;
        // Takes up to three numbers and stops at the first word that is not one, since that begins
        // the next command. In "sort Data!A1:C9 2 -3 recalc" the keys are 2 and -3, and used ends
        // at 4.
        while (used < args.size() && keys.size() < 3) {
            bool ok = false;
            const int key = args[used].toInt(&ok);
            if (!ok)
                break;
            keys.push_back(key);
            ++used;
        }
        book.sortRows(sheet, area, keys);
    } else if (cmd == u"set") {
        need(2);
        Area area;
        const int sheet = parseSheetArea(book, args[1], area);
        // The content must be a single argument, and as in a text book only the top left cell
        // receives it.
        book.setEntry(sheet, area.row1, area.col1, args[2]);
        used = 3;
    } else if (cmd == u"define") {
        need(2);
        book.defineName(args[1], args[2]);
        used = 3;
    } else if (cmd == u"delete-name") {
        need(1);
        book.deleteName(args[1]);
        used = 2;
    } else {
        bad(u"Unknown command " + cmd);
    }
    return args.mid(used);
}

} // namespace platform::sheet
