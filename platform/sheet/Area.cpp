/*
 * Converts between reference text such as "$A$1:B2", "A:C" or "3:5" and the Area structure, and
 * decides when a sheet name needs quotes. Parsing is built from small readers that take a
 * position, work on a copy of it and move the caller's position only on success, which lets
 * parseAreaAt try one form after another from the same start. Writing goes through a fixed stack
 * buffer that areaText and appendAreaText share. Rows and columns are 1-based throughout, so 0 can
 * mean that nothing was read.
 */
#include "platform/sheet/Area.h"

#include <charconv>

namespace platform::sheet {

namespace {

// Characters that would continue a name; endsHere uses them to reject a reference that is only the
// start of a longer word.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads "$"? letters; returns the column or 0.
int readColumn(QStringView text, qsizetype& pos, bool& absolute)
{
    qsizetype p = pos;
    absolute = p < text.size() && text[p] == u'$';
    if (absolute)
        ++p;
    const qsizetype start = p;
    // Three letters are taken although the last column, "IV", has two. The smallest three-letter
    // value, "AAA", is 703 and lies beyond 256, so such a word fails as a whole.
    while (p < text.size() && isAsciiLetter(text[p]) && p - start < 3)
        ++p;
    if (p == start)
        return 0;
    const int column = columnFromName(text.mid(start, p - start));
    if (column == 0)
        return 0;
    pos = p;
    return column;
}

// Reads "$"? digits; returns the row or 0.
int readRow(QStringView text, qsizetype& pos, bool& absolute)
{
    qsizetype p = pos;
    absolute = p < text.size() && text[p] == u'$';
    if (absolute)
        ++p;
    const qsizetype start = p;
    int row = 0;
    // Six digits are one more than kMaxRow needs, so row stays below 1000000 and cannot overflow
    // before the range check.
    while (p < text.size() && isDigit(text[p]) && p - start < 6) {
        row = row * 10 + (text[p].unicode() - u'0');
        ++p;
    }
    if (p == start || row < 1 || row > kMaxRow)
        return 0;
    pos = p;
    return row;
}

// Flags and position change only after both column and row are read. A failed attempt at a second
// corner therefore leaves the marks of the first corner intact, though row and col may have been
// overwritten.
bool readCell(QStringView text, qsizetype& pos, int& row, int& col, quint8& flags, bool second)
{
    qsizetype p = pos;
    bool absCol = false;
    bool absRow = false;
    col = readColumn(text, p, absCol);
    if (col == 0)
        return false;
    row = readRow(text, p, absRow);
    if (row == 0)
        return false;
    if (absCol)
        flags |= second ? Area::AbsCol2 : Area::AbsCol1;
    if (absRow)
        flags |= second ? Area::AbsRow2 : Area::AbsRow1;
    pos = p;
    return true;
}

// A following "(" also blocks the match, so "AB12(" can be read as a function call and not as a
// cell.
bool endsHere(QStringView text, qsizetype pos)
{
    return pos >= text.size() || !(isNameChar(text[pos]) || text[pos] == u'(');
}

// Reference pieces written straight into a buffer: "$AB", "12".
char16_t* putColumn(char16_t* out, int col, bool absolute)
{
    if (absolute)
        *out++ = u'$';
    char16_t letters[8];
    int count = 0;
    // The letters come out last one first and are reversed below. There is no zero digit, hence
    // the minus one: 256 gives V, then 255 / 26 = 9 gives I, which reads "IV".
    for (; col > 0; col = (col - 1) / 26)
        letters[count++] = char16_t(u'A' + (col - 1) % 26);
    while (count > 0)
        *out++ = letters[--count];
    return out;
}

char16_t* putRow(char16_t* out, int row, bool absolute)
{
    if (absolute)
        *out++ = u'$';
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    for (const char* p = digits; p < end; ++p)
        *out++ = char16_t(*p);
    return out;
}

} // namespace

Area Area::cell(int row, int col, int sheet)
{
    Area a;
    a.sheet = sheet;
    a.row1 = a.row2 = row;
    a.col1 = a.col2 = col;
    return a;
}

// Expects ordered corners, since it does not swap them. The kind follows from the extent: rows 3
// to 5 over columns 1 to 256 become Rows, and one cell becomes Cell.
Area Area::range(int row1, int col1, int row2, int col2, int sheet)
{
    Area a;
    a.sheet = sheet;
    a.row1 = row1;
    a.col1 = col1;
    a.row2 = row2;
    a.col2 = col2;
    a.kind = (row1 == row2 && col1 == col2) ? Kind::Cell : Kind::Range;
    if (col1 == 1 && col2 == kMaxColumn)
        a.kind = Kind::Rows; // the whole sheet counts as all rows
    else if (row1 == 1 && row2 == kMaxRow && !(col1 == 1 && col2 == kMaxColumn))
        a.kind = Kind::Columns;
    return a;
}

Area Area::absolute(int row1, int col1, int row2, int col2, int sheet)
{
    Area a = range(row1, col1, row2, col2, sheet);
    a.flags = AbsRow1 | AbsCol1 | AbsRow2 | AbsCol2;
    return a;
}

QString columnName(int column)
{
    QString name;
    // Column 28 gives "B" first, as 27 % 26 is 1, then 27 / 26 = 1 gives "A" in front: "AB". Zero
    // or less gives an empty string.
    while (column > 0) {
        const int rest = (column - 1) % 26;
        name.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

int columnFromName(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (QChar c : letters) {
        if (!isAsciiLetter(c))
            return 0;
        // Each letter is a digit from 1 to 26, in either case: "IV" is 9 * 26 + 22 = 256, the last
        // valid column.
        column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return column <= kMaxColumn ? column : 0;
}

bool parseAreaAt(QStringView text, qsizetype& pos, Area& area)
{
    Area a;
    qsizetype p = pos;
    int row = 0;
    int col = 0;
    if (readCell(text, p, row, col, a.flags, false)) {
        a.row1 = a.row2 = row;
        a.col1 = a.col2 = col;
        a.kind = Area::Kind::Cell;
        if (p < text.size() && text[p] == u':') {
            qsizetype q = p + 1;
            int row2 = 0;
            int col2 = 0;
            // When no cell follows the colon, p still points at the colon and the first cell alone
            // is the result. The colon is left for the caller.
            if (readCell(text, q, row2, col2, a.flags, true)) {
                // Corners may be written in any order; "B2:A1" is stored as rows 1 to 2 and
                // columns 1 to 2.
                a.row1 = qMin(row, row2);
                a.row2 = qMax(row, row2);
                a.col1 = qMin(col, col2);
                a.col2 = qMax(col, col2);
                // "A1:A1" stays a Range, so it is written back with both corners, whereas
                // Area::range would make it a Cell.
                a.kind = Area::Kind::Range;
                p = q;
            }
        } else {
            // A single cell has one set of marks for both corners, so "$A1" sets AbsCol1 and
            // AbsCol2.
            a.flags |= (a.flags & Area::AbsRow1 ? Area::AbsRow2 : 0) | (a.flags & Area::AbsCol1 ? Area::AbsCol2 : 0);
        }
        if (!endsHere(text, p))
            return false;
        pos = p;
        area = a;
        return true;
    }
    // Whole columns "A:C" or whole rows "3:5".
    p = pos;
    bool abs1 = false;
    bool abs2 = false;
    if (const int c1 = readColumn(text, p, abs1); c1 != 0 && p < text.size() && text[p] == u':') {
        ++p;
        if (const int c2 = readColumn(text, p, abs2); c2 != 0 && endsHere(text, p)) {
            a.kind = Area::Kind::Columns;
            a.col1 = qMin(c1, c2);
            a.col2 = qMax(c1, c2);
            a.row1 = 1;
            a.row2 = kMaxRow;
            // The rows were not written, but they span the whole sheet and are therefore marked
            // absolute. The whole-row form below does the same for its columns.
            a.flags = (abs1 ? Area::AbsCol1 : 0) | (abs2 ? Area::AbsCol2 : 0) | Area::AbsRow1 | Area::AbsRow2;
            pos = p;
            area = a;
            return true;
        }
    }
    p = pos;
    if (const int r1 = readRow(text, p, abs1); r1 != 0 && p < text.size() && text[p] == u':') {
        ++p;
        if (const int r2 = readRow(text, p, abs2); r2 != 0 && endsHere(text, p)) {
            a.kind = Area::Kind::Rows;
            a.row1 = qMin(r1, r2);
            a.row2 = qMax(r1, r2);
            a.col1 = 1;
            a.col2 = kMaxColumn;
            a.flags = (abs1 ? Area::AbsRow1 : 0) | (abs2 ? Area::AbsRow2 : 0) | Area::AbsCol1 | Area::AbsCol2;
            pos = p;
            area = a;
            return true;
        }
    }
    return false;
}

namespace {

// The reference text into a buffer large enough for any area; returns its length.
qsizetype writeAreaText(const Area& a, char16_t (&buffer)[48])
{
    char16_t* out = buffer;
    if (!a.isValid()) {
        for (const char16_t c : u"#REF!")
            *out++ = c;
        // The loop also copies the terminating zero of the literal, so one is taken off: 7 units
        // written, length 6.
        return out - buffer - 1;
    }
    switch (a.kind) {
    case Area::Kind::Rows:
        out = putRow(out, a.row1, a.flags & Area::AbsRow1);
        *out++ = u':';
        out = putRow(out, a.row2, a.flags & Area::AbsRow2);
        break;
    case Area::Kind::Columns:
        out = putColumn(out, a.col1, a.flags & Area::AbsCol1);
        *out++ = u':';
        out = putColumn(out, a.col2, a.flags & Area::AbsCol2);
        break;
    case Area::Kind::Cell:
    case Area::Kind::Range:
        // The longest text within the sheet limits, "$IV$65536:$IV$65536", has 19 characters and
        // fits well into the buffer.
        out = putRow(putColumn(out, a.col1, a.flags & Area::AbsCol1), a.row1, a.flags & Area::AbsRow1);
        if (a.kind == Area::Kind::Range) {
            *out++ = u':';
            out = putRow(putColumn(out, a.col2, a.flags & Area::AbsCol2), a.row2, a.flags & Area::AbsRow2);
        }
        break;
    }
    return out - buffer;
}

} // namespace

QString areaText(const Area& a)
{
    char16_t buffer[48];
    const qsizetype size = writeAreaText(a, buffer);
    // The buffer has no terminator, so the length must be passed along. The cast works because
    // QChar holds a single UTF-16 unit.
    return QString(reinterpret_cast<const QChar*>(buffer), size);
}

void appendAreaText(QString& out, const Area& a)
{
    char16_t buffer[48];
    const qsizetype size = writeAreaText(a, buffer);
    out.append(reinterpret_cast<const QChar*>(buffer), size);
}

bool sheetNameNeedsQuotes(QStringView name)
{
    if (name.isEmpty() || isDigit(name[0]))
        return true;
    // Stricter than the name characters above: a dot or "$" in a sheet name already calls for
    // quotes.
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_'))
            return true;
    }
    // A name that reads as a cell ("AB12") or a logical must be quoted.
    qsizetype pos = 0;
    Area area;
    // The reference must cover the whole name. A name that merely starts like a cell, such as
    // "AB12x", needs no quotes.
    if (parseAreaAt(name, pos, area) && pos == name.size())
        return true;
    return name.compare(u"TRUE", Qt::CaseInsensitive) == 0 || name.compare(u"FALSE", Qt::CaseInsensitive) == 0;
}

QString quotedSheetName(const QString& name)
{
    if (!sheetNameNeedsQuotes(name))
        return name;
    QString escaped = name;
    // Inner quotes are doubled so that the closing one can be told apart: Bob's becomes 'Bob''s'.
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

} // namespace platform::sheet
