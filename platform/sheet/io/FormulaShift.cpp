/*
 * Rewrites a formula text with its relative references moved by a number of rows and columns. One
 * pass from left to right steps over quoted and bracketed parts, then tries each token as a cell,
 * as whole columns or rows and as a number, and otherwise copies it as a name. The parsers fill a
 * Part for each coordinate, which is then moved, checked against the grid and written back; a
 * reference pushed off the grid becomes #REF!.
 */
#include "platform/sheet/io/FormulaShift.h"

namespace platform::sheet::io {
namespace {

constexpr int kFileMaxRow = 1048576;
constexpr int kFileMaxColumn = 16384;

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// '$' counts as a name character so that "$A$1" is scanned as one token.
bool isNameChar(QChar c)
{
    return isLetter(c) || isDigit(c) || c == u'_' || c == u'.' || c == u'\\' || c == u'$' || c == u'?'
           || c.unicode() > 0x7F;
}

// There is no zero digit, hence the column - 1 in both steps: 28 gives 27 % 26 = 1, a 'B', then 27
// / 26 = 1, an 'A', so "AB".
QString columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

struct Part
{
    bool absolute = false;
    int value = 0;  // column or row number
};

// Parses "$?LETTERS" at pos.
bool columnPart(QStringView t, qsizetype& pos, Part& part)
{
    // Works on a copy of the position: pos stays put on failure, and the caller can try another
    // reading from the same place.
    qsizetype p = pos;
    part.absolute = p < t.size() && t[p] == u'$';
    if (part.absolute)
        ++p;
    int value = 0;
    qsizetype start = p;
    while (p < t.size() && isLetter(t[p]) && p - start < 3) {
        value = value * 26 + (t[p].toUpper().unicode() - u'A' + 1);
        ++p;
    }
    if (p == start || (p < t.size() && isLetter(t[p])))
        return false;
    part.value = value;
    pos = p;
    return true;
}

// Parses "$?DIGITS" at pos.
bool rowPart(QStringView t, qsizetype& pos, Part& part)
{
    qsizetype p = pos;
    part.absolute = p < t.size() && t[p] == u'$';
    if (part.absolute)
        ++p;
    qint64 value = 0;
    const qsizetype start = p;
    while (p < t.size() && isDigit(t[p]) && p - start < 8) {
        value = value * 10 + (t[p].unicode() - u'0');
        ++p;
    }
    // At most 8 digits are taken, so the value fits an int; a ninth digit or row 0 refuses the
    // part.
    if (p == start || (p < t.size() && isDigit(t[p])) || value < 1)
        return false;
    part.value = int(value);
    pos = p;
    return true;
}

// An absolute part stays put but is still checked against the limit. False means the reference is
// off the grid: column 3 moved by -3 gives 0.
bool move(Part& part, int by, int limit)
{
    if (!part.absolute)
        part.value += by;
    return part.value >= 1 && part.value <= limit;
}

QString text(const Part& p, bool column)
{
    return (p.absolute ? QStringLiteral("$") : QString()) + (column ? columnLetters(p.value) : QString::number(p.value));
}

} // namespace

QString shiftFormula(const QString& formula, int rows, int columns)
{
    // Returning here keeps the text exactly; the scan would rewrite "b2" as "B2".
    if (rows == 0 && columns == 0)
        return formula;
    const QStringView t(formula);
    QString out;
    out.reserve(formula.size() + 8);
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == u'"' || c == u'\'') {
            // String literal or quoted sheet name: copied as it stands.
            qsizetype j = i + 1;
            while (j < t.size()) {
                if (t[j] == c) {
                    if (j + 1 < t.size() && t[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j is already at the end, and the bound keeps it there.
            j = qMin(j + 1, t.size());
            out.append(t.mid(i, j - i));
            i = j;
            continue;
        }
        if (c == u'[') {
            // Structured or external parts are left alone.
            qsizetype j = t.indexOf(u']', i);
            j = j < 0 ? t.size() : j + 1;
            out.append(t.mid(i, j - i));
            i = j;
            continue;
        }
        const bool startsToken = isLetter(c) || c == u'$' || isDigit(c) || c == u'_' || c == u'\\';
        // Keeps the tail of a name from passing for a cell: in "ÄB1" the Ä starts no token and is
        // copied alone, so B1 must be copied too.
        const bool afterName = i > 0 && isNameChar(t[i - 1]) && t[i - 1] != u'$';
        if (!startsToken || afterName) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < t.size() && isNameChar(t[end]))
            ++end;
        // "LOG10(" and "Q1!" would parse as cells, so the character after the token decides.
        const bool call = end < t.size() && t[end] == u'(';
        const bool sheetPrefix = end < t.size() && t[end] == u'!';

        // A cell: $?COL$?ROW filling the whole token.
        qsizetype p = i;
        Part col, row;
        if (!call && !sheetPrefix && columnPart(t, p, col) && rowPart(t, p, row) && p == end) {
            const bool ok = move(col, columns, kFileMaxColumn) && move(row, rows, kFileMaxRow);
            out.append(ok ? text(col, true) + text(row, false) : QStringLiteral("#REF!"));
            i = end;
            continue;
        }
        // Whole columns "A:C" or whole rows "1:3".
        p = i;
        // The token is only the part before the colon, and "A" or "1" alone would pass for a name
        // or a number, so ranges are tried before those. One end off the grid turns the whole
        // range into #REF!, while the corners of "A1:B2" go through the cell branch one by one.
        if (!call && !sheetPrefix) {
            Part first, last;
            qsizetype q = i;
            if (columnPart(t, q, first) && q < t.size() && t[q] == u':') {
                qsizetype r = q + 1;
                if (columnPart(t, r, last) && (r >= t.size() || !isNameChar(t[r]))) {
                    const bool ok = move(first, columns, kFileMaxColumn) && move(last, columns, kFileMaxColumn);
                    out.append(ok ? text(first, true) + u':' + text(last, true) : QStringLiteral("#REF!"));
                    i = r;
                    continue;
                }
            }
            q = i;
            if (rowPart(t, q, first) && q < t.size() && t[q] == u':') {
                qsizetype r = q + 1;
                if (rowPart(t, r, last) && (r >= t.size() || !isNameChar(t[r]))) {
                    const bool ok = move(first, rows, kFileMaxRow) && move(last, rows, kFileMaxRow);
                    out.append(ok ? text(first, false) + u':' + text(last, false) : QStringLiteral("#REF!"));
                    i = r;
                    continue;
                }
            }
        }
        if (isDigit(c)) {
            // A number literal, exponent included.
            qsizetype j = i;
            while (j < t.size() && (isDigit(t[j]) || t[j] == u'.'))
                ++j;
            if (j < t.size() && (t[j] == u'E' || t[j] == u'e')) {
                qsizetype k = j + 1;
                if (k < t.size() && (t[k] == u'+' || t[k] == u'-'))
                    ++k;
                // Without a digit the E is no exponent: "1.5E+3" is copied whole, "2E" only up to
                // the 2.
                if (k < t.size() && isDigit(t[k])) {
                    j = k;
                    while (j < t.size() && isDigit(t[j]))
                        ++j;
                }
            }
            out.append(t.mid(i, j - i));
            i = j;
            continue;
        }
        out.append(t.mid(i, end - i));
        i = end;
    }
    return out;
}

} // namespace platform::sheet::io
