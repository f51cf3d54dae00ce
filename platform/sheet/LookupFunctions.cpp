/*
 * Evaluates the sheet functions that look up, pick, count or sum cells, together with the wildcard
 * matcher and the R1C1 reader they rest on. A function takes its operands in a and leaves one
 * operand in out; when an argument helper returns false, the error is already in out and the
 * caller just returns. The lookups share lookupPosition, whose 0-based position they turn into a
 * cell or a 1-based number, while SUMIF and COUNTIF test cells through one Criterion. CHOOSE,
 * INDEX, INDIRECT and OFFSET can hand back a reference instead of a value, so their results still
 * work as ranges.
 */
#include "platform/sheet/FunctionSupport.h"

#include <optional>

namespace platform::sheet::functions {

// Plain characters are stored case-folded, so matchAt has to fold the text's side alone. "a~*b*"
// becomes plain a, plain *, plain b and a run.
Wildcard::Wildcard(QStringView pattern)
{
    m_items.reserve(size_t(pattern.size()));
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A "~" escapes only when "*", "?" or "~" follows; before any other character, or at the
        // end, it stands for itself.
        if (c == u'~' && i + 1 < pattern.size() && (pattern[i + 1] == u'*' || pattern[i + 1] == u'?' || pattern[i + 1] == u'~'))
            m_items.push_back({Kind::Plain, pattern[++i]});
        else if (c == u'*')
            m_items.push_back({Kind::Run, c});
        else if (c == u'?')
            m_items.push_back({Kind::One, c});
        else
            m_items.push_back({Kind::Plain, c.toCaseFolded()});
    }
}

bool Wildcard::isPattern(QStringView text)
{
    // "~" counts as well, because an escaped text such as "~*" has to go through Wildcard to lose
    // its escape before it is compared.
    return text.contains(u'*') || text.contains(u'?') || text.contains(u'~');
}

bool Wildcard::matches(QStringView text) const
{
    return matchAt(text, 0, true);
}

qsizetype Wildcard::find(QStringView text, qsizetype from) const
{
    // The end of the text is tried too, since an empty pattern or a lone "*" matches there.
    for (qsizetype start = from; start <= text.size(); ++start) {
        if (matchAt(text, start, false))
            return start;
    }
    return -1;
}

// With whole set the match must reach the end of the text; otherwise it may stop as soon as the
// items are used up. For "*ab" on "aab" the run first takes nothing, "b" fails against the second
// "a", the run grows by one character, and "ab" then matches.
bool Wildcard::matchAt(QStringView text, qsizetype start, bool whole) const
{
    // Greedy match that backs up to the last "*" on a mismatch.
    size_t p = 0;
    qsizetype t = start;
    size_t runItem = 0;
    // Stays negative until a "*" has been passed; until then a mismatch is final, as nothing can
    // give way.
    qsizetype runText = -1;
    while (true) {
        // When text is left over in a whole match, control falls through to the backup below, so
        // that the last "*" can take one more character.
        if (p == m_items.size()) {
            if (!whole || t == text.size())
                return true;
        } else if (m_items[p].kind == Kind::Run) {
            runItem = p++;
            runText = t;
            continue;
        } else if (t < text.size() && (m_items[p].kind == Kind::One || text[t].toCaseFolded() == m_items[p].ch)) {
            ++p;
            ++t;
            continue;
        }
        // A run that already covers the rest of the text cannot grow, so the match fails and the
        // loop ends.
        if (runText < 0 || runText >= text.size())
            return false;
        p = runItem + 1;
        t = ++runText;
    }
}

namespace {

// One part of an R1C1 reference: "R3" (absolute), "R[-1]" (relative to base), "R" (the base itself).
bool readR1C1Part(QStringView text, qsizetype& pos, QChar letter, int base, int limit, int& value)
{
    // pos and value change only on success. After a bad number such as "R0" the letter stays
    // unread, and the caller stumbles over it.
    if (pos >= text.size() || text[pos].toUpper() != letter)
        return false;
    qsizetype p = pos + 1;
    // A bare letter keeps this value, the base row or column itself.
    qint64 number = base;
    bool ok = true;
    if (p < text.size() && text[p] == u'[') {
        const qsizetype close = text.indexOf(u']', p);
        // With base 5, "[-1]" gives 4. A missing "]" gives 0, which the range check below refuses;
        // empty brackets fail in toInt. The sum is taken in 64 bits so that a large offset cannot
        // overflow.
        number = close > p ? qint64(base) + text.mid(p + 1, close - p - 1).toInt(&ok) : 0;
        p = close + 1;
    } else if (p < text.size() && text[p].isDigit()) {
        const qsizetype start = p;
        while (p < text.size() && text[p].isDigit())
            ++p;
        number = text.mid(start, p - start).toInt(&ok);
    }
    if (!ok || number < 1 || number > limit)
        return false;
    value = int(number);
    pos = p;
    return true;
}

// A row, a column or a cell in R1C1 notation; a missing row or column part spans the whole sheet.
bool readR1C1Corner(QStringView text, qsizetype& pos, int baseRow, int baseCol, int& row, int& col, bool& hasRow,
    bool& hasCol)
{
    // The row part is read before the column part. In "C1R1" the row is therefore missing, and the
    // "R" left behind makes parseR1C1At refuse the text.
    hasRow = readR1C1Part(text, pos, u'R', baseRow, kMaxRow, row);
    hasCol = readR1C1Part(text, pos, u'C', baseCol, kMaxColumn, col);
    return hasRow || hasCol;
}

} // namespace

// Reads one reference starting at pos, and moves pos and sets area only when all of it is good.
bool parseR1C1At(QStringView text, qsizetype& pos, int baseRow, int baseCol, Area& area)
{
    qsizetype p = pos;
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool row1 = false, col1 = false, row2 = false, col2 = false;
    if (!readR1C1Corner(text, p, baseRow, baseCol, r1, c1, row1, col1))
        return false;
    // A single corner stands for both ends until a ":" brings a second one.
    r2 = r1;
    c2 = c1;
    row2 = row1;
    col2 = col1;
    if (p < text.size() && text[p] == u':') {
        ++p;
        // Both corners must have the same parts: "R1:R3" is fine, "R1:C2" is not.
        if (!readR1C1Corner(text, p, baseRow, baseCol, r2, c2, row2, col2) || row1 != row2 || col1 != col2)
            return false;
    }
    // Letters, digits, "_" or "." directly after the reference mean that it was the start of a
    // longer name, as "R" is in "Rate".
    if (p < text.size() && (text[p].isLetterOrNumber() || text[p] == u'_' || text[p] == u'.'))
        return false;
    // Without a row part, "C3" covers column 3 from the first row to the last; the column case
    // below mirrors this.
    if (!row1) {
        r1 = 1;
        r2 = kMaxRow;
    }
    if (!col1) {
        c1 = 1;
        c2 = kMaxColumn;
    }
    // The corners may come in any order: "R5C3:R2C1" becomes rows 2 to 5 and columns 1 to 3.
    area = Area::range(qMin(r1, r2), qMin(c1, c2), qMax(r1, r2), qMax(c1, c2));
    pos = p;
    return true;
}

namespace {

// The single area of a reference argument, or an error.
bool areaArg(Args a, int i, Area& area, Operand& out)
{
    // On failure an error operand is passed on as it is, and anything else that is not a single
    // reference turns into #VALUE!.
    if (a[i].kind == Operand::Kind::Ref) {
        area = a[i].area;
        return true;
    }
    out = a[i].isError() ? a[i] : err(ErrorCode::Value);
    return false;
}

// A reference or an array argument.
bool rangeArg(Args a, int i, Operand& out)
{
    // The area is thrown away; areaArg is called here for its check and for the error it leaves in
    // out.
    Area area;
    return a[i].kind == Operand::Kind::Array || areaArg(a, i, area, out);
}

// The first or last row (byRow) or column of a reference or an array.
Operand edgeOf(const Evaluator& ev, const Operand& o, bool byRow, bool last)
{
    // A reference is narrowed to a smaller reference on the same sheet, whereas an array has its
    // edge copied into a new matrix.
    if (o.kind == Operand::Kind::Ref) {
        Area area = o.area;
        if (byRow && last)
            area.row1 = area.row2;
        else if (byRow)
            area.row2 = area.row1;
        else if (last)
            area.col1 = area.col2;
        else
            area.col2 = area.col1;
        return Operand::ref(area);
    }
    int rows = 1;
    int cols = 1;
    Evaluator::shape(o, rows, cols);
    auto edge = std::make_shared<Matrix>();
    edge->rows = byRow ? 1 : rows;
    edge->cols = byRow ? cols : 1;
    for (int i = 0; i < (byRow ? cols : rows); ++i)
        edge->values.push_back(ev.element(o, byRow ? (last ? rows - 1 : 0) : i, byRow ? i : (last ? cols - 1 : 0)));
    return Operand::of(std::shared_ptr<const Matrix>(std::move(edge)));
}

// Without an argument, or with an empty one, the answer is the position of the cell being
// computed. For a reference it is the first row or column of its area.
void fnRowColumn(Evaluator& ev, Args a, int argc, Operand& out, bool row)
{
    if (argc == 0 || a[0].kind == Operand::Kind::Value) {
        if (argc > 0 && !a[0].value.isEmpty()) {
            out = err(ErrorCode::Value);
            return;
        }
        out = num(row ? ev.row() : ev.col());
        return;
    }
    Area area;
    if (areaArg(a, 0, area, out))
        out = num(row ? area.row1 : area.col1);
}

// Matching of a lookup value against a cell: exact, or ordered for approximate lookups.
bool matchesExactly(const Value& cell, const Value& wanted)
{
    // Wildcards are taken from the wanted text alone and must cover the whole cell text; a "*"
    // inside a cell is an ordinary character.
    if (wanted.isText() && cell.isText()) {
        const QString& w = wanted.text();
        if (Wildcard::isPattern(w))
            return Wildcard(w).matches(cell.text());
        return cell.text().compare(w, Qt::CaseInsensitive) == 0;
    }
    if (cell.isEmpty())
        return false;
    // The types have to agree, so the number 1 does not find the text "1".
    return cell.type() == wanted.type() && compareValues(cell, wanted) == 0;
}

// Empty and error values are of no kind here, not even the same kind as each other, so ordered
// comparisons pass them over.
bool sameKind(const Value& a, const Value& b)
{
    return (a.isNumber() && b.isNumber()) || (a.isText() && b.isText()) || (a.isBool() && b.isBool());
}

// Position (0-based) in a row or column vector (a reference or an array), or -1.
int lookupPosition(Evaluator& ev, const Operand& vector, bool byRow, const Value& wanted, int mode)
{
    // Scans from the start. Mode 0 wants an exact match, 1 the last value not above the wanted one
    // in ascending data, -1 the smallest value not below it in descending data. In 10, 20, 20, 30
    // with mode 1, both 20 and 25 give position 2, and 5 gives -1.
    int rows = 1;
    int cols = 1;
    Evaluator::shape(vector, rows, cols);
    const int count = byRow ? cols : rows;
    int best = -1;
    for (int i = 0; i < count; ++i) {
        const Value v = ev.element(vector, byRow ? 0 : i, byRow ? i : 0);
        if (mode == 0) {
            if (matchesExactly(v, wanted))
                return i;
            continue;
        }
        // Cells of another kind, such as a text heading above numbers, are skipped without ending
        // the scan.
        if (!sameKind(v, wanted))
            continue;
        const int c = compareValues(v, wanted);
        if (c == 0)
            best = i;
        else if ((mode > 0 && c < 0) || (mode < 0 && c > 0))
            best = i;
        else
            break;
        if (c == 0 && mode > 0) {
            // Keep the last of equal values, as sorted lookups do.
            continue;
        }
        // In descending mode the first equal value wins.
        if (c == 0)
            return i;
    }
    return best;
}

// Serves VLOOKUP when vertical is set and HLOOKUP otherwise: finds the key in the first column or
// row, then reads the cell at the same offset in the column or row that index names.
void lookupInTable(Evaluator& ev, Args a, int argc, Operand& out, bool vertical)
{
    const Value wanted = ev.scalar(a[0]);
    if (wanted.isError()) {
        out = Operand::of(wanted);
        return;
    }
    Area table;
    if (!areaArg(a, 1, table, out))
        return;
    double index = 0;
    if (!numberArg(ev, a, argc, 2, index, out))
        return;
    // Leaving out the fourth argument means an approximate match, which relies on ascending keys.
    bool approximate = true;
    if (argc > 3 && !boolArg(ev, a, 3, approximate, out))
        return;
    const int span = vertical ? table.columns() : table.rows();
    // An index below 1 is a bad value, while one beyond the table points outside it, hence the two
    // different errors.
    if (index < 1) {
        out = err(ErrorCode::Value);
        return;
    }
    if (index > span) {
        out = err(ErrorCode::Ref);
        return;
    }
    // The search covers just the first column, or the first row, of the table.
    Area keys = table;
    if (vertical)
        keys.col2 = keys.col1;
    else
        keys.row2 = keys.row1;
    const int at = lookupPosition(ev, Operand::ref(keys), !vertical, wanted, approximate ? 1 : 0);
    if (at < 0) {
        out = err(ErrorCode::NA);
        return;
    }
    const Value& v = vertical ? ev.book().valueAt(table.sheet, table.row1 + at, table.col1 + int(index) - 1)
                              : ev.book().valueAt(table.sheet, table.row1 + int(index) - 1, table.col1 + at);
    // An empty cell that was found shows as 0.
    out = v.isEmpty() ? num(0) : Operand::of(v);
}

// A SUMIF/COUNTIF criterion: an operator and a value.
struct Criterion
{
    enum class Op
    {
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
    };
    Op op = Op::Eq;
    Value value;
    std::optional<Wildcard> pattern;

    explicit Criterion(const Value& v)
    {
        // A criterion that is not text means equality with that value, and an empty one counts as
        // 0.
        if (!v.isText()) {
            value = v.isEmpty() ? Value::fromNumber(0) : v;
            return;
        }
        QString s = v.text();
        static const struct
        {
            const char16_t* text;
            Op op;
        } kOps[] = {{u"<>", Op::Ne}, {u"<=", Op::Le}, {u">=", Op::Ge}, {u"<", Op::Lt}, {u">", Op::Gt}, {u"=", Op::Eq}};
        // The two-character operators stand first in the table; otherwise "<>5" would be taken as
        // "<" followed by ">5".
        for (const auto& o : kOps) {
            if (s.startsWith(QStringView(o.text))) {
                op = o.op;
                s = s.mid(QStringView(o.text).size());
                break;
            }
        }
        double x = 0;
        ErrorCode e = ErrorCode::None;
        // ">=10" leaves "10", which becomes a number and so compares with numeric cells. An empty
        // rest is kept as text, because "=" and "<>" alone ask about blank cells.
        if (!s.isEmpty() && toNumber(Value::fromText(s), x, e)) {
            value = Value::fromNumber(x);
        } else if (s.compare(u"TRUE", Qt::CaseInsensitive) == 0 || s.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            value = Value::fromBool(s.compare(u"TRUE", Qt::CaseInsensitive) == 0);
        } else {
            value = Value::fromText(s);
            // Wildcards work for equality and inequality only; after "<" or ">" a "*" is an
            // ordinary character.
            if ((op == Op::Eq || op == Op::Ne) && Wildcard::isPattern(s))
                pattern.emplace(s);
        }
    }

    bool matches(const Value& cell) const
    {
        if (pattern) {
            // A cell that is not text cannot hit a pattern, so it passes an inequality such as
            // "<>a*".
            const bool hit = cell.isText() && pattern->matches(cell.text());
            return op == Op::Eq ? hit : !hit;
        }
        // "=" accepts empty cells and empty texts, whereas "<>" below accepts whatever is not an
        // empty cell, an empty text included.
        if (value.isText() && value.text().isEmpty() && op == Op::Eq)
            return cell.isEmpty() || (cell.isText() && cell.text().isEmpty());
        if (value.isText() && value.text().isEmpty() && op == Op::Ne)
            return !cell.isEmpty();
        // Across kinds just "<>" holds: "<>5" accepts texts and blanks, while ">5" refuses the
        // text "7".
        if (!sameKind(cell, value))
            return op == Op::Ne;
        const int c = compareValues(cell, value);
        switch (op) {
        case Op::Eq:
            return c == 0;
        case Op::Ne:
            return c != 0;
        case Op::Lt:
            return c < 0;
        case Op::Gt:
            return c > 0;
        case Op::Le:
            return c <= 0;
        case Op::Ge:
            return c >= 0;
        }
        return false;
    }
};

// Counts the matching cells of the first argument, or with sum set adds up the cells at the same
// offsets in the target.
void conditional(Evaluator& ev, Args a, int argc, Operand& out, bool sum)
{
    Area range;
    if (!areaArg(a, 0, range, out))
        return;
    const Value c = ev.scalar(a[1]);
    if (c.isError()) {
        out = Operand::of(c);
        return;
    }
    // Built once ahead of the loops, so the text is parsed a single time for the whole range.
    const Criterion criterion(c);
    // Without a third argument the tested cells are themselves added. With one, its top-left
    // corner alone matters: for A1:A3 and a target of C1, the cells read are C1 to C3.
    Area target = range;
    if (sum && argc > 2) {
        if (!areaArg(a, 2, target, out))
            return;
    }
    double total = 0;
    for (int r = 0; r < range.rows(); ++r) {
        for (int col = 0; col < range.columns(); ++col) {
            const Value& v = ev.book().valueAt(range.sheet, range.row1 + r, range.col1 + col);
            if (!criterion.matches(v))
                continue;
            if (!sum) {
                total += 1;
                continue;
            }
            const Value& t = ev.book().valueAt(target.sheet, target.row1 + r, target.col1 + col);
            if (t.isNumber())
                total += t.number();
        }
    }
    out = num(total);
}

} // namespace

void fnRow(Evaluator& ev, Args a, int argc, Operand& out)
{
    fnRowColumn(ev, a, argc, out, true);
}

void fnColumn(Evaluator& ev, Args a, int argc, Operand& out)
{
    fnRowColumn(ev, a, argc, out, false);
}

// A single value counts as one row; an error goes on through areaArg, which keeps it.
void fnRows(Evaluator&, Args a, int, Operand& out)
{
    Area area;
    if (a[0].kind == Operand::Kind::Value && !a[0].value.isError())
        out = num(1);
    else if (areaArg(a, 0, area, out))
        out = num(area.rows());
}

void fnColumns(Evaluator&, Args a, int, Operand& out)
{
    Area area;
    if (a[0].kind == Operand::Kind::Value && !a[0].value.isError())
        out = num(1);
    else if (areaArg(a, 0, area, out))
        out = num(area.columns());
}

void fnChoose(Evaluator& ev, Args a, int argc, Operand& out)
{
    double index = 0;
    if (!numberArg(ev, a, argc, 0, index, out))
        return;
    // The fraction is cut off, so 2.9 picks the second choice. a[0] is the index itself, which is
    // why choice i sits at a[i] and must lie below argc.
    const int i = int(index);
    if (i < 1 || i >= argc)
        out = err(ErrorCode::Value);
    else
        out = a[i];
}

// A reference gives a smaller reference and an array gives a value or a smaller array. An index of
// 0 stands for all rows or all columns.
void fnIndex(Evaluator& ev, Args a, int argc, Operand& out)
{
    Area area;
    if (a[0].kind != Operand::Kind::Array && !areaArg(a, 0, area, out))
        return;
    double row = 0;
    double col = 0;
    if (!numberArg(ev, a, argc, 1, row, out) || !numberArg(ev, a, argc, 2, col, out))
        return;
    int rows = 1;
    int cols = 1;
    Evaluator::shape(a[0], rows, cols);
    // A one-row range takes the single index as a column.
    if (argc < 3 && rows == 1 && cols > 1) {
        col = row;
        row = 0;
    }
    if (row < 0 || col < 0 || row > rows || col > cols) {
        out = err(ErrorCode::Ref);
        return;
    }
    if (a[0].kind == Operand::Kind::Array) {
        // A whole row or column of an array when its index is 0.
        auto part = std::make_shared<Matrix>();
        // For an array of 3 rows and 2 columns with row 2 and column 0, the part has 1 row and 2
        // columns, copied from the second row.
        part->rows = row >= 1 ? 1 : rows;
        part->cols = col >= 1 ? 1 : cols;
        for (int r = 0; r < part->rows; ++r) {
            for (int c = 0; c < part->cols; ++c)
                part->values.push_back(ev.element(a[0], row >= 1 ? int(row) - 1 : r, col >= 1 ? int(col) - 1 : c));
        }
        // A part of one element is handed back as a plain value.
        out = part->values.size() == 1 ? Operand::of(part->values.front()) : Operand::of(std::shared_ptr<const Matrix>(std::move(part)));
        return;
    }
    // Starts from the whole area, so an index of 0 leaves that direction untouched. In B2:D5, row
    // 2 and column 3 give D3.
    Area result = area;
    if (row >= 1)
        result.row1 = result.row2 = area.row1 + int(row) - 1;
    if (col >= 1)
        result.col1 = result.col2 = area.col1 + int(col) - 1;
    out = Operand::ref(result);
}

void fnVLookup(Evaluator& ev, Args a, int argc, Operand& out)
{
    lookupInTable(ev, a, argc, out, true);
}

void fnHLookup(Evaluator& ev, Args a, int argc, Operand& out)
{
    lookupInTable(ev, a, argc, out, false);
}

void fnMatch(Evaluator& ev, Args a, int argc, Operand& out)
{
    const Value wanted = ev.scalar(a[0]);
    if (wanted.isError()) {
        out = Operand::of(wanted);
        return;
    }
    if (!rangeArg(a, 1, out))
        return;
    double mode = 1;
    if (!numberArg(ev, a, argc, 2, mode, out, 1))
        return;
    int rows = 1;
    int cols = 1;
    Evaluator::shape(a[1], rows, cols);
    // The position is a single number, so a block with several rows and several columns has no
    // answer.
    if (rows > 1 && cols > 1) {
        out = err(ErrorCode::NA);
        return;
    }
    // Only the sign of the mode counts. The position found is 0-based and goes out 1-based.
    const int at = lookupPosition(ev, a[1], rows == 1, wanted, mode > 0 ? 1 : (mode < 0 ? -1 : 0));
    out = at < 0 ? err(ErrorCode::NA) : num(at + 1);
}

void fnLookup(Evaluator& ev, Args a, int argc, Operand& out)
{
    const Value wanted = ev.scalar(a[0]);
    if (wanted.isError()) {
        out = Operand::of(wanted);
        return;
    }
    // The third argument is checked just when it is there, and both may be references or arrays.
    if (!rangeArg(a, 1, out) || (argc > 2 && !rangeArg(a, 2, out)))
        return;
    int rows = 1;
    int cols = 1;
    Evaluator::shape(a[1], rows, cols);
    // A block wider than it is tall is searched along its first row, any other along its first
    // column. With 2 rows and 3 columns the keys are the first row and the results the second.
    const bool byRow = cols > rows;
    // Without a result vector, the first row or column holds the keys and the last one the results.
    const Operand keys = argc > 2 ? a[1] : edgeOf(ev, a[1], byRow, false);
    const Operand results = argc > 2 ? a[2] : edgeOf(ev, a[1], byRow, true);
    const int at = lookupPosition(ev, keys, byRow, wanted, 1);
    if (at < 0) {
        out = err(ErrorCode::NA);
        return;
    }
    // The result vector has its own direction, so keys in a row can go with results in a column.
    Evaluator::shape(results, rows, cols);
    const bool resultsByRow = cols > rows;
    Value v;
    if (results.kind == Operand::Kind::Ref) {
        // A shorter result vector reads on past its end, as a longer one would.
        const Area& r = results.area;
        v = resultsByRow ? ev.book().valueAt(r.sheet, r.row1, r.col1 + at) : ev.book().valueAt(r.sheet, r.row1 + at, r.col1);
    } else {
        v = ev.element(results, resultsByRow ? 0 : at, resultsByRow ? at : 0);
    }
    out = v.isEmpty() ? num(0) : Operand::of(v);
}

void fnSumIf(Evaluator& ev, Args a, int argc, Operand& out)
{
    conditional(ev, a, argc, out, true);
}

void fnCountIf(Evaluator& ev, Args a, int argc, Operand& out)
{
    conditional(ev, a, argc, out, false);
}

void fnSumProduct(Evaluator& ev, Args a, int argc, Operand& out)
{
    // Ranges and arrays of one size; what is not a number counts as 0.
    int rows = 1;
    int cols = 1;
    Evaluator::shape(a[0], rows, cols);
    // One running product per position, row by row, starting at 1 so that the first argument sets
    // it. {1,2} and {3,4} give 3 and 8, in sum 11.
    std::vector<double> products(size_t(rows) * cols, 1.0);
    for (int i = 0; i < argc; ++i) {
        int r = 1;
        int c = 1;
        Evaluator::shape(a[i], r, c);
        if (a[i].kind == Operand::Kind::RefList || r != rows || c != cols) {
            out = err(ErrorCode::Value);
            return;
        }
        size_t k = 0;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col, ++k) {
                const Value v = ev.element(a[i], row, col);
                if (v.isError()) {
                    // The first error met ends the work and becomes the result.
                    out = Operand::of(v);
                    return;
                }
                products[k] *= v.isNumber() ? v.number() : 0.0;
            }
        }
    }
    double sum = 0;
    for (double p : products)
        sum += p;
    out = num(sum);
}

void fnIndirect(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString s;
    if (!textArg(ev, a, 0, s, out))
        return;
    bool a1 = true;
    if (argc > 1 && !boolArg(ev, a, 1, a1, out))
        return;
    // Only references into this book: a name or "Sheet!A1" ("Sheet!R1C1"); anything else is #REF!.
    std::vector<Area> areas;
    // A defined name is tried before the text is read as a reference; a name that exists but is
    // not defined falls through to the reader.
    const int name = ev.book().findName(s.trimmed());
    if (name >= 0 && ev.book().names[name].defined) {
        areas = ev.book().names[name].areas;
    } else {
        const int row = ev.row();
        const int col = ev.col();
        // Relative R1C1 parts such as "R[-1]" count from the cell being computed, so its row and
        // column are captured here.
        const AreaReader r1c1 = [row, col](QStringView text, qsizetype& pos, Area& area) {
            return parseR1C1At(text, pos, row, col, area);
        };
        if (!parseReferenceList(s, ev.book(), ev.sheet(), areas, a1 ? AreaReader(parseAreaAt) : r1c1))
            areas.clear();
    }
    // A list of several areas is refused as well as an unreadable text, since the result has to be
    // one reference.
    if (areas.size() != 1 || !areas.front().isValid()) {
        out = err(ErrorCode::Ref);
        return;
    }
    out = Operand::ref(areas.front());
}

void fnOffset(Evaluator& ev, Args a, int argc, Operand& out)
{
    Area base;
    if (!areaArg(a, 0, base, out))
        return;
    double dr = 0;
    double dc = 0;
    // The size of the base serves when height or width is left out or given as an empty argument.
    double h = base.rows();
    double w = base.columns();
    if (!numberArg(ev, a, argc, 1, dr, out) || !numberArg(ev, a, argc, 2, dc, out))
        return;
    if (argc > 3 && !(a[3].kind == Operand::Kind::Value && a[3].value.isEmpty()) && !numberArg(ev, a, argc, 3, h, out))
        return;
    if (argc > 4 && !(a[4].kind == Operand::Kind::Value && a[4].value.isEmpty()) && !numberArg(ev, a, argc, 4, w, out))
        return;
    // Fractions are cut off toward zero. From B2:C3, one row down and two columns right give
    // D3:E4.
    const int r1 = base.row1 + int(dr);
    const int c1 = base.col1 + int(dc);
    const int r2 = r1 + int(h) - 1;
    const int c2 = c1 + int(w) - 1;
    if (h < 1 || w < 1 || r1 < 1 || c1 < 1 || r2 > kMaxRow || c2 > kMaxColumn) {
        out = err(ErrorCode::Ref);
        return;
    }
    // The result stays on the sheet of the base, which need not be that of the formula.
    out = Operand::ref(Area::range(r1, c1, r2, c2, base.sheet));
}

} // namespace platform::sheet::functions
