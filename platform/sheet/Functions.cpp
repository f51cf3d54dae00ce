#include "platform/sheet/Functions.h"

#include "platform/sheet/Evaluator.h"
#include "platform/sheet/FunctionSupport.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace platform::sheet {

namespace {

using namespace functions;

void fnSum(Evaluator& ev, Args a, int argc, Operand& out)
{
    double sum = 0;
    if (collectNumbers(ev, a, argc, out, [&](double x) { sum += x; }))
        out = num(sum);
}

void fnProduct(Evaluator& ev, Args a, int argc, Operand& out)
{
    double product = 1;
    int count = 0;
    if (collectNumbers(ev, a, argc, out, [&](double x) {
            product *= x;
            ++count;
        }))
        out = num(count ? product : 0);
}

void fnSumSq(Evaluator& ev, Args a, int argc, Operand& out)
{
    double sum = 0;
    if (collectNumbers(ev, a, argc, out, [&](double x) { sum += x * x; }))
        out = num(sum);
}

void fnAverage(Evaluator& ev, Args a, int argc, Operand& out)
{
    double sum = 0;
    int count = 0;
    if (collectNumbers(ev, a, argc, out, [&](double x) {
            sum += x;
            ++count;
        }))
        out = count ? num(sum / count) : err(ErrorCode::Div0);
}

void fnMin(Evaluator& ev, Args a, int argc, Operand& out)
{
    double m = INFINITY;
    if (collectNumbers(ev, a, argc, out, [&](double x) { m = std::min(m, x); }))
        out = num(std::isinf(m) ? 0 : m);
}

void fnMax(Evaluator& ev, Args a, int argc, Operand& out)
{
    double m = -INFINITY;
    if (collectNumbers(ev, a, argc, out, [&](double x) { m = std::max(m, x); }))
        out = num(std::isinf(m) ? 0 : m);
}

void fnCount(Evaluator& ev, Args a, int argc, Operand& out)
{
    int count = 0;
    for (int i = 0; i < argc; ++i) {
        ev.forEach(a[i], [&](const Value& v, bool fromRef) {
            double x = 0;
            ErrorCode e = ErrorCode::None;
            if (v.isNumber() || (!fromRef && (v.isBool() || (v.isText() && toNumber(v, x, e)))))
                ++count;
        });
    }
    out = num(count);
}

void fnCountA(Evaluator& ev, Args a, int argc, Operand& out)
{
    int count = 0;
    for (int i = 0; i < argc; ++i) {
        if (a[i].kind == Operand::Kind::Value && a[i].value.isEmpty())
            continue;
        ev.forEach(a[i], [&](const Value& v, bool) {
            if (!v.isEmpty())
                ++count;
        });
    }
    out = num(count);
}

void fnIf(Evaluator& ev, Args a, int argc, Operand& out)
{
    bool condition = false;
    if (!boolArg(ev, a, 0, condition, out))
        return;
    const int pick = condition ? 1 : 2;
    if (pick >= argc) {
        out = condition ? num(0) : boolean(false);
        return;
    }
    out = a[pick];
    if (out.kind == Operand::Kind::Value && out.value.isEmpty())
        out = num(0);
}

void fnIfError(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    out = v.isError() ? Operand::of(ev.scalar(a[1])) : Operand::of(v);
}

template <bool IsAnd>
void fnAndOr(Evaluator& ev, Args a, int argc, Operand& out)
{
    bool result = IsAnd;
    bool any = false;
    ErrorCode error = ErrorCode::None;
    for (int i = 0; i < argc && error == ErrorCode::None; ++i) {
        ev.forEach(a[i], [&](const Value& v, bool fromRef) {
            if (error != ErrorCode::None)
                return;
            bool b = false;
            if (v.isError()) {
                error = v.error();
                return;
            }
            if (v.isEmpty() || (fromRef && v.isText()))
                return;
            if (!toBool(v, b, error))
                return;
            any = true;
            result = IsAnd ? (result && b) : (result || b);
        });
    }
    if (error != ErrorCode::None)
        out = err(error);
    else
        out = any ? boolean(result) : err(ErrorCode::Value);
}

void fnNot(Evaluator& ev, Args a, int, Operand& out)
{
    bool b = false;
    if (boolArg(ev, a, 0, b, out))
        out = boolean(!b);
}

void fnTrue(Evaluator&, Args, int, Operand& out)
{
    out = boolean(true);
}

void fnFalse(Evaluator&, Args, int, Operand& out)
{
    out = boolean(false);
}

void fnNa(Evaluator&, Args, int, Operand& out)
{
    out = err(ErrorCode::NA);
}

enum class RoundMode
{
    Nearest,
    Up,
    Down,
};

template <RoundMode Mode>
void fnRound(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double digits = 0;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, digits, out))
        return;
    const double factor = std::pow(10.0, std::trunc(digits));
    double scaled = clean(x * factor);
    if constexpr (Mode == RoundMode::Nearest)
        scaled = std::round(scaled);
    else if constexpr (Mode == RoundMode::Up)
        scaled = scaled < 0 ? -std::ceil(-scaled) : std::ceil(scaled);
    else
        scaled = std::trunc(scaled);
    out = num(clean(scaled / factor));
}

void fnTrunc(Evaluator& ev, Args a, int argc, Operand& out)
{
    fnRound<RoundMode::Down>(ev, a, argc, out);
}

template <double (*F)(double)>
void fnUnary(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    if (numberArg(ev, a, argc, 0, x, out))
        out = num(F(x));
}

double intOf(double x)
{
    return std::floor(x);
}

double absOf(double x)
{
    return std::fabs(x);
}

double signOf(double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

void fnSqrt(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    if (numberArg(ev, a, argc, 0, x, out))
        out = x < 0 ? err(ErrorCode::Num) : num(std::sqrt(x));
}

void fnMod(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double d = 0;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, d, out))
        return;
    if (d == 0) {
        out = err(ErrorCode::Div0);
        return;
    }
    out = num(x - d * std::floor(x / d));
}

void fnPower(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double y = 0;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, y, out))
        return;
    if (x == 0 && y <= 0)
        out = err(y == 0 ? ErrorCode::Num : ErrorCode::Div0);
    else
        out = num(std::pow(x, y));
}

void fnPi(Evaluator&, Args, int, Operand& out)
{
    out = num(M_PI);
}

void fnLen(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (textArg(ev, a, 0, s, out))
        out = num(s.size());
}

template <int Side>
void fnLeftRight(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString s;
    double n = 1;
    if (!textArg(ev, a, 0, s, out) || !numberArg(ev, a, argc, 1, n, out, 1))
        return;
    if (n < 0) {
        out = err(ErrorCode::Value);
        return;
    }
    const qsizetype count = qsizetype(qMin<double>(n, s.size()));
    out = text(Side == 0 ? s.left(count) : s.right(count));
}

void fnMid(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString s;
    double start = 0;
    double n = 0;
    if (!textArg(ev, a, 0, s, out) || !numberArg(ev, a, argc, 1, start, out) || !numberArg(ev, a, argc, 2, n, out))
        return;
    if (start < 1 || n < 0) {
        out = err(ErrorCode::Value);
        return;
    }
    if (start > s.size()) {
        out = text(QString());
        return;
    }
    out = text(s.mid(qsizetype(start) - 1, qsizetype(qMin<double>(n, s.size()))));
}

void fnUpper(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (textArg(ev, a, 0, s, out))
        out = text(s.toUpper());
}

void fnLower(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (textArg(ev, a, 0, s, out))
        out = text(s.toLower());
}

void fnProper(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (!textArg(ev, a, 0, s, out))
        return;
    bool start = true;
    for (QChar& c : s) {
        c = start ? c.toUpper() : c.toLower();
        start = !c.isLetter();
    }
    out = text(s);
}

void fnTrim(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (!textArg(ev, a, 0, s, out))
        return;
    QString result;
    for (const QString& part : s.split(u' ', Qt::SkipEmptyParts)) {
        if (!result.isEmpty())
            result += u' ';
        result += part;
    }
    out = text(result);
}

void fnConcatenate(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString result;
    for (int i = 0; i < argc; ++i) {
        QString s;
        if (!textArg(ev, a, i, s, out))
            return;
        result += s;
    }
    out = text(result);
}

template <bool CaseSensitive>
void fnFind(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString needle;
    QString hay;
    double start = 1;
    if (!textArg(ev, a, 0, needle, out) || !textArg(ev, a, 1, hay, out) || !numberArg(ev, a, argc, 2, start, out, 1))
        return;
    if (start < 1 || start > hay.size() + 1) {
        out = err(ErrorCode::Value);
        return;
    }
    qsizetype at = -1;
    if constexpr (CaseSensitive) {
        at = hay.indexOf(needle, qsizetype(start) - 1, Qt::CaseSensitive);
    } else {
        QString pattern = QRegularExpression::wildcardToRegularExpression(needle, QRegularExpression::UnanchoredWildcardConversion);
        const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
        const auto match = re.match(hay, qsizetype(start) - 1);
        at = match.hasMatch() ? match.capturedStart() : -1;
    }
    out = at < 0 ? err(ErrorCode::Value) : num(double(at + 1));
}

void fnSubstitute(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString s;
    QString from;
    QString to;
    double instance = 0;
    if (!textArg(ev, a, 0, s, out) || !textArg(ev, a, 1, from, out) || !textArg(ev, a, 2, to, out)
        || !numberArg(ev, a, argc, 3, instance, out))
        return;
    if (from.isEmpty()) {
        out = text(s);
        return;
    }
    if (argc < 4) {
        out = text(s.replace(from, to));
        return;
    }
    if (instance < 1) {
        out = err(ErrorCode::Value);
        return;
    }
    qsizetype at = -1;
    for (int i = 0; i < int(instance); ++i) {
        at = s.indexOf(from, at + 1);
        if (at < 0)
            break;
    }
    if (at >= 0)
        s.replace(at, from.size(), to);
    out = text(s);
}

void fnReplace(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString s;
    double start = 0;
    double count = 0;
    QString with;
    if (!textArg(ev, a, 0, s, out) || !numberArg(ev, a, argc, 1, start, out) || !numberArg(ev, a, argc, 2, count, out)
        || !textArg(ev, a, 3, with, out))
        return;
    if (start < 1 || count < 0) {
        out = err(ErrorCode::Value);
        return;
    }
    const qsizetype from = qMin(qsizetype(start) - 1, s.size());
    out = text(s.left(from) + with + s.mid(from + qsizetype(qMin<double>(count, s.size()))));
}

void fnRept(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString s;
    double n = 0;
    if (!textArg(ev, a, 0, s, out) || !numberArg(ev, a, argc, 1, n, out))
        return;
    if (n < 0 || n * s.size() > 32767)
        out = err(ErrorCode::Value);
    else
        out = text(s.repeated(qsizetype(n)));
}

void fnExact(Evaluator& ev, Args a, int, Operand& out)
{
    QString x;
    QString y;
    if (textArg(ev, a, 0, x, out) && textArg(ev, a, 1, y, out))
        out = boolean(x == y);
}

void fnValue(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    double x = 0;
    ErrorCode e = ErrorCode::None;
    if (v.isBool())
        out = err(ErrorCode::Value);
    else
        out = toNumber(v, x, e) ? num(x) : err(e);
}

void fnT(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    out = v.isError() ? Operand::of(v) : text(v.isText() ? v.text() : QString());
}

void fnN(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    out = v.isError() ? Operand::of(v) : num(v.isNumber() || v.isBool() ? v.number() : 0);
}

enum class Is
{
    Error,
    Err,
    Na,
    Blank,
    Number,
    Text,
    Logical,
    NonText,
};

template <Is Kind>
void fnIs(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    bool r = false;
    switch (Kind) {
    case Is::Error:
        r = v.isError();
        break;
    case Is::Err:
        r = v.isError() && v.error() != ErrorCode::NA;
        break;
    case Is::Na:
        r = v.error() == ErrorCode::NA;
        break;
    case Is::Blank:
        r = v.isEmpty() && a[0].isRef();
        break;
    case Is::Number:
        r = v.isNumber();
        break;
    case Is::Text:
        r = v.isText();
        break;
    case Is::Logical:
        r = v.isBool();
        break;
    case Is::NonText:
        r = !v.isText();
        break;
    }
    out = boolean(r);
}

void fnIsRef(Evaluator&, Args a, int, Operand& out)
{
    out = boolean(a[0].isRef());
}

// The single area of a reference argument, or an error.
bool areaArg(Args a, int i, Area& area, Operand& out)
{
    if (a[i].kind == Operand::Kind::Ref) {
        area = a[i].area;
        return true;
    }
    out = a[i].isError() ? a[i] : err(ErrorCode::Value);
    return false;
}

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

void fnRow(Evaluator& ev, Args a, int argc, Operand& out)
{
    fnRowColumn(ev, a, argc, out, true);
}

void fnColumn(Evaluator& ev, Args a, int argc, Operand& out)
{
    fnRowColumn(ev, a, argc, out, false);
}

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
    const int i = int(index);
    if (i < 1 || i >= argc)
        out = err(ErrorCode::Value);
    else
        out = a[i];
}

void fnIndex(Evaluator& ev, Args a, int argc, Operand& out)
{
    Area area;
    if (!areaArg(a, 0, area, out))
        return;
    double row = 0;
    double col = 0;
    if (!numberArg(ev, a, argc, 1, row, out) || !numberArg(ev, a, argc, 2, col, out))
        return;
    // A one-row range takes the single index as a column.
    if (argc < 3 && area.rows() == 1 && area.columns() > 1) {
        col = row;
        row = 0;
    }
    if (row < 0 || col < 0 || row > area.rows() || col > area.columns()) {
        out = err(ErrorCode::Ref);
        return;
    }
    Area result = area;
    if (row >= 1)
        result.row1 = result.row2 = area.row1 + int(row) - 1;
    if (col >= 1)
        result.col1 = result.col2 = area.col1 + int(col) - 1;
    out = Operand::ref(result);
}

// Matching of a lookup value against a cell: exact, or ordered for approximate lookups.
bool matchesExactly(const Value& cell, const Value& wanted)
{
    if (wanted.isText() && cell.isText()) {
        const QString& w = wanted.text();
        if (w.contains(u'*') || w.contains(u'?')) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(w),
                QRegularExpression::CaseInsensitiveOption);
            return re.match(cell.text()).hasMatch();
        }
        return cell.text().compare(w, Qt::CaseInsensitive) == 0;
    }
    if (cell.isEmpty())
        return false;
    return cell.type() == wanted.type() && compareValues(cell, wanted) == 0;
}

bool sameKind(const Value& a, const Value& b)
{
    return (a.isNumber() && b.isNumber()) || (a.isText() && b.isText()) || (a.isBool() && b.isBool());
}

// Position (0-based) in a row or column vector, or -1.
int lookupPosition(Evaluator& ev, const Area& vector, bool byRow, const Value& wanted, int mode)
{
    const int count = byRow ? vector.columns() : vector.rows();
    int best = -1;
    for (int i = 0; i < count; ++i) {
        const Value& v = byRow ? ev.book().valueAt(vector.sheet, vector.row1, vector.col1 + i)
                               : ev.book().valueAt(vector.sheet, vector.row1 + i, vector.col1);
        if (mode == 0) {
            if (matchesExactly(v, wanted))
                return i;
            continue;
        }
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
        if (c == 0)
            return i;
    }
    return best;
}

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
    bool approximate = true;
    if (argc > 3 && !boolArg(ev, a, 3, approximate, out))
        return;
    const int span = vertical ? table.columns() : table.rows();
    if (index < 1) {
        out = err(ErrorCode::Value);
        return;
    }
    if (index > span) {
        out = err(ErrorCode::Ref);
        return;
    }
    Area keys = table;
    if (vertical)
        keys.col2 = keys.col1;
    else
        keys.row2 = keys.row1;
    const int at = lookupPosition(ev, keys, !vertical, wanted, approximate ? 1 : 0);
    if (at < 0) {
        out = err(ErrorCode::NA);
        return;
    }
    const Value& v = vertical ? ev.book().valueAt(table.sheet, table.row1 + at, table.col1 + int(index) - 1)
                              : ev.book().valueAt(table.sheet, table.row1 + int(index) - 1, table.col1 + at);
    out = v.isEmpty() ? num(0) : Operand::of(v);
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
    Area range;
    if (!areaArg(a, 1, range, out))
        return;
    double mode = 1;
    if (!numberArg(ev, a, argc, 2, mode, out, 1))
        return;
    if (range.rows() > 1 && range.columns() > 1) {
        out = err(ErrorCode::NA);
        return;
    }
    const int at = lookupPosition(ev, range, range.rows() == 1, wanted, mode > 0 ? 1 : (mode < 0 ? -1 : 0));
    out = at < 0 ? err(ErrorCode::NA) : num(at + 1);
}

void fnLookup(Evaluator& ev, Args a, int argc, Operand& out)
{
    const Value wanted = ev.scalar(a[0]);
    if (wanted.isError()) {
        out = Operand::of(wanted);
        return;
    }
    Area keys;
    if (!areaArg(a, 1, keys, out))
        return;
    Area results = keys;
    const bool byRow = keys.columns() > keys.rows();
    if (argc > 2) {
        if (!areaArg(a, 2, results, out))
            return;
    } else if (byRow) {
        keys.row2 = keys.row1;
        results.row1 = results.row2;
    } else {
        keys.col2 = keys.col1;
        results.col1 = results.col2;
    }
    const int at = lookupPosition(ev, keys, byRow, wanted, 1);
    if (at < 0) {
        out = err(ErrorCode::NA);
        return;
    }
    const bool resultsByRow = results.columns() > results.rows();
    const Value& v = resultsByRow ? ev.book().valueAt(results.sheet, results.row1, results.col1 + at)
                                  : ev.book().valueAt(results.sheet, results.row1 + at, results.col1);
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
    QRegularExpression pattern;
    bool hasPattern = false;

    explicit Criterion(const Value& v)
    {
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
        for (const auto& o : kOps) {
            if (s.startsWith(QStringView(o.text))) {
                op = o.op;
                s = s.mid(QStringView(o.text).size());
                break;
            }
        }
        double x = 0;
        ErrorCode e = ErrorCode::None;
        if (!s.isEmpty() && toNumber(Value::fromText(s), x, e)) {
            value = Value::fromNumber(x);
        } else if (s.compare(u"TRUE", Qt::CaseInsensitive) == 0 || s.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            value = Value::fromBool(s.compare(u"TRUE", Qt::CaseInsensitive) == 0);
        } else {
            value = Value::fromText(s);
            if ((op == Op::Eq || op == Op::Ne) && (s.contains(u'*') || s.contains(u'?'))) {
                pattern = QRegularExpression(QRegularExpression::wildcardToRegularExpression(s),
                    QRegularExpression::CaseInsensitiveOption);
                hasPattern = true;
            }
        }
    }

    bool matches(const Value& cell) const
    {
        if (hasPattern) {
            const bool hit = cell.isText() && pattern.match(cell.text()).hasMatch();
            return op == Op::Eq ? hit : !hit;
        }
        if (value.isText() && value.text().isEmpty() && op == Op::Eq)
            return cell.isEmpty() || (cell.isText() && cell.text().isEmpty());
        if (value.isText() && value.text().isEmpty() && op == Op::Ne)
            return !cell.isEmpty();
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
    const Criterion criterion(c);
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
    Area first;
    if (!areaArg(a, 0, first, out))
        return;
    std::vector<double> products(size_t(first.rows()) * first.columns(), 1.0);
    for (int i = 0; i < argc; ++i) {
        Area area;
        if (!areaArg(a, i, area, out))
            return;
        if (area.rows() != first.rows() || area.columns() != first.columns()) {
            out = err(ErrorCode::Value);
            return;
        }
        size_t k = 0;
        for (int r = 0; r < area.rows(); ++r) {
            for (int c = 0; c < area.columns(); ++c, ++k) {
                const Value& v = ev.book().valueAt(area.sheet, area.row1 + r, area.col1 + c);
                if (v.isError()) {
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
    if (argc > 1) {
        bool a1 = true;
        if (!boolArg(ev, a, 1, a1, out))
            return;
        if (!a1) {
            out = err(ErrorCode::Ref);
            return;
        }
    }
    // Only references into this book: a name or "Sheet!A1"; anything else is #REF!.
    std::vector<Area> areas;
    const int name = ev.book().findName(s.trimmed());
    if (name >= 0 && ev.book().names[name].defined) {
        areas = ev.book().names[name].areas;
    } else if (!parseReferenceList(s, ev.book(), ev.sheet(), areas)) {
        areas.clear();
    }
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
    double h = base.rows();
    double w = base.columns();
    if (!numberArg(ev, a, argc, 1, dr, out) || !numberArg(ev, a, argc, 2, dc, out))
        return;
    if (argc > 3 && !(a[3].kind == Operand::Kind::Value && a[3].value.isEmpty()) && !numberArg(ev, a, argc, 3, h, out))
        return;
    if (argc > 4 && !(a[4].kind == Operand::Kind::Value && a[4].value.isEmpty()) && !numberArg(ev, a, argc, 4, w, out))
        return;
    const int r1 = base.row1 + int(dr);
    const int c1 = base.col1 + int(dc);
    const int r2 = r1 + int(h) - 1;
    const int c2 = c1 + int(w) - 1;
    if (h < 1 || w < 1 || r1 < 1 || c1 < 1 || r2 > kMaxRow || c2 > kMaxColumn) {
        out = err(ErrorCode::Ref);
        return;
    }
    out = Operand::ref(Area::range(r1, c1, r2, c2, base.sheet));
}

double serialOf(const QDateTime& moment)
{
    static const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

void fnNow(Evaluator& ev, Args, int, Operand& out)
{
    out = num(serialOf(ev.book().clock()));
}

void fnToday(Evaluator& ev, Args, int, Operand& out)
{
    out = num(std::floor(serialOf(ev.book().clock())));
}

void fnRand(Evaluator&, Args, int, Operand& out)
{
    out = num(QRandomGenerator::global()->generateDouble());
}

enum Flags : quint8
{
    None = 0,
    Volatile = 1,
    DynamicRef = 2,
    Inspects = 4, // looks at error arguments instead of passing them on
};

struct FunctionInfo
{
    const char16_t* name;
    Impl impl;
    qint16 minArgs;
    qint16 maxArgs;
    quint8 flags;
};

constexpr qint16 kMany = 255;

const FunctionInfo kFunctions[] = {
    {u"ABS", fnUnary<absOf>, 1, 1, None},
    {u"AND", fnAndOr<true>, 1, kMany, None},
    {u"ASC", fnSame, 1, 1, None},
    {u"AVERAGE", fnAverage, 1, kMany, None},
    {u"CEILING", fnCeiling, 2, 2, None},
    {u"CHAR", fnChar, 1, 1, None},
    {u"CHOOSE", fnChoose, 2, kMany, None},
    {u"CLEAN", fnClean, 1, 1, None},
    {u"COLUMN", fnColumn, 0, 1, None},
    {u"COLUMNS", fnColumns, 1, 1, None},
    {u"CONCATENATE", fnConcatenate, 1, kMany, None},
    {u"COUNT", fnCount, 1, kMany, None},
    {u"COUNTA", fnCountA, 1, kMany, None},
    {u"COUNTIF", fnCountIf, 2, 2, None},
    {u"DATE", fnDate, 3, 3, None},
    {u"DATEVALUE", fnDateValue, 1, 1, None},
    {u"DAY", fnDay, 1, 1, None},
    {u"DAYS360", fnDays360, 2, 3, None},
    {u"DB", fnDb, 4, 5, None},
    {u"DBCS", fnSame, 1, 1, None},
    {u"DDB", fnDdb, 4, 5, None},
    {u"DOLLAR", fnDollar, 1, 2, None},
    {u"ERROR.TYPE", fnErrorType, 1, 1, Inspects},
    {u"EVEN", fnEven, 1, 1, None},
    {u"EXACT", fnExact, 2, 2, None},
    {u"EXP", fnExp, 1, 1, None},
    {u"FACT", fnFact, 1, 1, None},
    {u"FALSE", fnFalse, 0, 0, None},
    {u"FIND", fnFind<true>, 2, 3, None},
    {u"FINDB", fnFind<true>, 2, 3, None},
    {u"FIXED", fnFixed, 1, 3, None},
    {u"FLOOR", fnFloor, 2, 2, None},
    {u"FV", fnFv, 3, 5, None},
    {u"HLOOKUP", fnHLookup, 3, 4, None},
    {u"HOUR", fnHour, 1, 1, None},
    {u"IF", fnIf, 1, 3, None},
    {u"IFERROR", fnIfError, 2, 2, Inspects},
    {u"INDEX", fnIndex, 2, 3, None},
    {u"INDIRECT", fnIndirect, 1, 2, Volatile | DynamicRef},
    {u"INT", fnUnary<intOf>, 1, 1, None},
    {u"IPMT", fnIpmt, 4, 6, None},
    {u"IRR", fnIrr, 1, 2, None},
    {u"ISBLANK", fnIs<Is::Blank>, 1, 1, Inspects},
    {u"ISERR", fnIs<Is::Err>, 1, 1, Inspects},
    {u"ISERROR", fnIs<Is::Error>, 1, 1, Inspects},
    {u"ISLOGICAL", fnIs<Is::Logical>, 1, 1, Inspects},
    {u"ISNA", fnIs<Is::Na>, 1, 1, Inspects},
    {u"ISNONTEXT", fnIs<Is::NonText>, 1, 1, Inspects},
    {u"ISNUMBER", fnIs<Is::Number>, 1, 1, Inspects},
    {u"ISREF", fnIsRef, 1, 1, Inspects},
    {u"ISTEXT", fnIs<Is::Text>, 1, 1, Inspects},
    {u"LEFT", fnLeftRight<0>, 1, 2, None},
    {u"LEN", fnLen, 1, 1, None},
    {u"LN", fnLn, 1, 1, None},
    {u"LOG", fnLog, 1, 2, None},
    {u"LOG10", fnLog10, 1, 1, None},
    {u"LOOKUP", fnLookup, 2, 3, None},
    {u"LOWER", fnLower, 1, 1, None},
    {u"MATCH", fnMatch, 2, 3, None},
    {u"MAX", fnMax, 1, kMany, None},
    {u"MID", fnMid, 3, 3, None},
    {u"MIN", fnMin, 1, kMany, None},
    {u"MINUTE", fnMinute, 1, 1, None},
    {u"MIRR", fnMirr, 3, 3, None},
    {u"MOD", fnMod, 2, 2, None},
    {u"MONTH", fnMonth, 1, 1, None},
    {u"N", fnN, 1, 1, None},
    {u"NA", fnNa, 0, 0, None},
    {u"NOT", fnNot, 1, 1, None},
    {u"NOW", fnNow, 0, 0, Volatile},
    {u"NPER", fnNper, 3, 5, None},
    {u"NPV", fnNpv, 2, kMany, None},
    {u"ODD", fnOdd, 1, 1, None},
    {u"OFFSET", fnOffset, 3, 5, Volatile | DynamicRef},
    {u"OR", fnAndOr<false>, 1, kMany, None},
    {u"PI", fnPi, 0, 0, None},
    {u"PMT", fnPmt, 3, 5, None},
    {u"POWER", fnPower, 2, 2, None},
    {u"PPMT", fnPpmt, 4, 6, None},
    {u"PRODUCT", fnProduct, 1, kMany, None},
    {u"PROPER", fnProper, 1, 1, None},
    {u"PV", fnPv, 3, 5, None},
    {u"RAND", fnRand, 0, 0, Volatile},
    {u"RATE", fnRate, 3, 6, None},
    {u"REPLACE", fnReplace, 4, 4, None},
    {u"REPT", fnRept, 2, 2, None},
    {u"RIGHT", fnLeftRight<1>, 1, 2, None},
    {u"ROUND", fnRound<RoundMode::Nearest>, 2, 2, None},
    {u"ROUNDDOWN", fnRound<RoundMode::Down>, 2, 2, None},
    {u"ROUNDUP", fnRound<RoundMode::Up>, 2, 2, None},
    {u"ROW", fnRow, 0, 1, None},
    {u"ROWS", fnRows, 1, 1, None},
    {u"SEARCH", fnFind<false>, 2, 3, None},
    {u"SECOND", fnSecond, 1, 1, None},
    {u"SIGN", fnUnary<signOf>, 1, 1, None},
    {u"SQRT", fnSqrt, 1, 1, None},
    {u"STDEV", fnStdev, 1, kMany, None},
    {u"STDEVP", fnStdevP, 1, kMany, None},
    {u"SUBSTITUTE", fnSubstitute, 3, 4, None},
    {u"SUM", fnSum, 1, kMany, None},
    {u"SUMIF", fnSumIf, 2, 3, None},
    {u"SUMPRODUCT", fnSumProduct, 1, kMany, None},
    {u"SUMSQ", fnSumSq, 1, kMany, None},
    {u"SYD", fnSyd, 4, 4, None},
    {u"T", fnT, 1, 1, None},
    {u"TEXT", fnText, 2, 2, None},
    {u"TIME", fnTime, 3, 3, None},
    {u"TIMEVALUE", fnTimeValue, 1, 1, None},
    {u"TODAY", fnToday, 0, 0, Volatile},
    {u"TRIM", fnTrim, 1, 1, None},
    {u"TRUE", fnTrue, 0, 0, None},
    {u"TRUNC", fnTrunc, 1, 2, None},
    {u"TYPE", fnType, 1, 1, Inspects},
    {u"UPPER", fnUpper, 1, 1, None},
    {u"USDOLLAR", fnDollar, 1, 2, None},
    {u"VALUE", fnValue, 1, 1, None},
    {u"VAR", fnVar, 1, kMany, None},
    {u"VARP", fnVarP, 1, kMany, None},
    {u"VDB", fnVdb, 5, 7, None},
    {u"VLOOKUP", fnVLookup, 3, 4, None},
    {u"WEEKDAY", fnWeekday, 1, 2, None},
    {u"YEAR", fnYear, 1, 1, None},
};

constexpr int kFunctionCount = int(sizeof(kFunctions) / sizeof(kFunctions[0]));

const QHash<QString, int>& functionIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kFunctionCount; ++i)
            h.insert(QString::fromUtf16(kFunctions[i].name), i);
        return h;
    }();
    return index;
}

} // namespace

int functionId(QStringView name)
{
    return functionIndex().value(name.toString().toUpper(), -1);
}

QString functionName(int id)
{
    return id >= 0 && id < kFunctionCount ? QString::fromUtf16(kFunctions[id].name) : QString();
}

bool isVolatileFunction(int id)
{
    return id >= 0 && id < kFunctionCount && (kFunctions[id].flags & Volatile);
}

bool isDynamicReferenceFunction(int id)
{
    return id >= 0 && id < kFunctionCount && (kFunctions[id].flags & DynamicRef);
}

void callFunction(int id, Evaluator& evaluator, Operand* args, int argc, Operand& result)
{
    const FunctionInfo& f = kFunctions[id];
    if (argc < f.minArgs || argc > f.maxArgs) {
        result = err(ErrorCode::Value);
        return;
    }
    // Errors in plain arguments propagate, except where the function inspects them or picks one argument.
    if (!(f.flags & Inspects) && f.impl != fnIf && f.impl != fnChoose) {
        for (int i = 0; i < argc; ++i) {
            if (args[i].isError()) {
                result = args[i];
                return;
            }
        }
    }
    f.impl(evaluator, args, argc, result);
}

} // namespace platform::sheet
