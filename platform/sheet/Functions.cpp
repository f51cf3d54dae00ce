/*
 * Turns function names into ids and runs the built-in function behind an id; the arithmetic,
 * logical, text, information and clock functions are implemented here, and the others come through
 * FunctionSupport.h. An id is a row position in kFunctions, which holds each function's code,
 * argument limits and flags. callFunction checks the argument count, spreads arrays over
 * single-value functions, passes errors on and then runs the implementation. An implementation
 * reads its arguments through helpers such as numberArg, textArg and collectNumbers; when one of
 * these returns false it has already put the error in out, so the caller just returns.
 */
#include "platform/sheet/Functions.h"

#include "platform/sheet/Evaluator.h"
#include "platform/sheet/FunctionSupport.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::sheet {

namespace functions {

// Moves the wanted decimal place to the units position, rounds to a whole number there and moves
// it back. With 1234 and digits -2 the factor is 100, 12.34 becomes 12 and the result is 1200.
double roundDecimal(double x, int digits, Rounding mode)
{
    // Whole numbers may return early only when digits is not negative, since rounding to tens or
    // hundreds still changes them.
    if (x == 0.0 || !std::isfinite(x) || (digits >= 0 && x == std::trunc(x)))
        return x;
    const double factor = std::pow(10.0, std::abs(digits));
    // 10^309 is beyond a double. With that many decimal places there is nothing to drop, and with
    // that many places to the left the result is 0.
    if (!std::isfinite(factor))
        return digits >= 0 ? x : 0.0;
    double scaled = digits >= 0 ? x * factor : x / factor;
    // From 2^52 on a double holds no fraction: nothing is left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 0x1p52)
        return x;
    // Removes the binary noise of the scaling before a rounding step can act on it. 1.005 * 100
    // gives 100.49999999999999, which would round to 100; cleaned to 100.5 it gives 101, hence
    // 1.01. In the same way 1.1 * 100 gives 110.00000000000001, which Up would lift to 111.
    scaled = clean(scaled);
    switch (mode) {
    case Rounding::Nearest:
        scaled = std::round(scaled);
        break;
    case Rounding::Up:
        // Rounds the magnitude and puts the sign back, because std::ceil alone would move negative
        // numbers toward zero: -2.1 becomes -3.
        scaled = scaled < 0 ? -std::ceil(-scaled) : std::ceil(scaled);
        break;
    case Rounding::Down:
        scaled = std::trunc(scaled);
        break;
    }
    return digits >= 0 ? scaled / factor : scaled * factor;
}

} // namespace functions

namespace {

using namespace functions;

void fnSum(Evaluator& ev, Args a, int argc, Operand& out)
{
    double sum = 0;
    if (collectNumbers(ev, a, argc, out, [&](double x) { sum += x; }))
        out = num(sum);
}

// The count tells a product of no numbers, which gives 0, from a real product; the starting value
// 1 must not show as a result.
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

// Without any number the average is a division by zero and is reported as such.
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

// The infinite starting value loses to any finite number, so a result that is still infinite means
// no number was found and gives 0. fnMax mirrors this.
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

// Does not use collectNumbers, because an error met inside a range must be left uncounted here
// instead of ending the call.
void fnCount(Evaluator& ev, Args a, int argc, Operand& out)
{
    int count = 0;
    for (int i = 0; i < argc; ++i) {
        ev.forEach(a[i], [&](const Value& v, bool fromRef) {
            double x = 0;
            ErrorCode e = ErrorCode::None;
            // In cells only real numbers count. A value written directly as an argument also
            // counts when it is a logical value or a text that converts; x and e are needed for
            // the conversion only.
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
        // An empty direct value, such as an omitted argument, is no entry and is left out.
        if (a[i].kind == Operand::Kind::Value && a[i].value.isEmpty())
            continue;
        ev.forEach(a[i], [&](const Value& v, bool) {
            if (!v.isEmpty())
                ++count;
        });
    }
    out = num(count);
}

// Arguments arrive already evaluated, so this only picks one of them. An error in the branch not
// picked does no harm, because callFunction exempts this function from its error check; an error
// in the condition comes back through boolArg.
void fnIf(Evaluator& ev, Args a, int argc, Operand& out)
{
    bool condition = false;
    if (!boolArg(ev, a, 0, condition, out))
        return;
    const int pick = condition ? 1 : 2;
    // IF(TRUE) has no value to return and gives 0; IF(FALSE, 5) has argc 2 and pick 2 and gives
    // FALSE.
    if (pick >= argc) {
        out = condition ? num(0) : boolean(false);
        return;
    }
    // The operand is taken over whole, without going through scalar, so a picked reference stays a
    // reference. Only an empty direct value turns into 0.
    out = a[pick];
    if (out.kind == Operand::Kind::Value && out.value.isEmpty())
        out = num(0);
}

// Depends on the Inspects flag in kFunctions: without it callFunction would return the error
// before this code could replace it.
void fnIfError(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    out = v.isError() ? Operand::of(ev.scalar(a[1])) : Operand::of(v);
}

// Starts from the neutral value, true for AND and false for OR, and folds each usable value into
// it. The first error ends the work.
template <bool IsAnd>
void fnAndOr(Evaluator& ev, Args a, int argc, Operand& out)
{
    bool result = IsAnd;
    bool any = false;
    ErrorCode error = ErrorCode::None;
    for (int i = 0; i < argc && error == ErrorCode::None; ++i) {
        ev.forEach(a[i], [&](const Value& v, bool fromRef) {
            // The callback cannot stop forEach, so it ignores the remaining values once an error
            // is set; otherwise a later one could replace the first error.
            if (error != ErrorCode::None)
                return;
            bool b = false;
            if (v.isError()) {
                error = v.error();
                return;
            }
            // Empty values and texts in cells are skipped. A text given directly goes on to
            // toBool, and a failed conversion sets the error.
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

// The digits argument falls back to 0 when it is omitted, which TRUNC allows.
template <Rounding Mode>
void fnRound(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double digits = 0;
    // The fraction of digits is cut off, and the range is limited before the cast because
    // converting an oversized double to int is undefined. Powers of ten already overflow at 309,
    // so the limit of 400 changes no result.
    if (numberArg(ev, a, argc, 0, x, out) && numberArg(ev, a, argc, 1, digits, out))
        out = num(roundDecimal(x, int(std::clamp(std::trunc(digits), -400.0, 400.0)), Mode));
}

void fnTrunc(Evaluator& ev, Args a, int argc, Operand& out)
{
    fnRound<Rounding::Down>(ev, a, argc, out);
}

// Wraps a plain function of one number. F is a template argument, so each instance is an ordinary
// function whose address fits in kFunctions.
template <double (*F)(double)>
void fnUnary(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    if (numberArg(ev, a, argc, 0, x, out))
        out = num(F(x));
}

// Rounds toward minus infinity, unlike fnTrunc: -2.5 becomes -3 here and -2 there.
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
    // Using floor gives the result the sign of the divisor, unlike std::fmod: for -3 and 2 it is
    // -3 - 2 * -2 = 1, and for 3 and -2 it is 3 - -2 * -2 = -1.
    out = num(x - d * std::floor(x / d));
}

void fnPower(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double y = 0;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, y, out))
        return;
    // std::pow would give 1 for 0 to the power 0 and infinity for 0 to a negative power; both are
    // reported as errors, with different codes.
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

// Side 0 takes characters from the start, any other value from the end. An omitted count means one
// character.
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
    // The count is limited to the text length while still a double, so a huge count cannot
    // overflow the cast; a fraction is cut off.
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
    // A start past the end gives an empty text, not an error. Returning here also keeps the cast
    // of start below within range.
    if (start > s.size()) {
        out = text(QString());
        return;
    }
    // Positions count from 1 in formulas and from 0 in QString: "abcdef" with start 3 and count 2
    // gives mid(2, 2), which is "cd".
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

// Any character that is not a letter makes the next one upper case, so "it's 2nd" becomes "It'S
// 2Nd".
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

// Splitting without empty parts drops spaces at both ends and reduces inner runs to one: "  a  b "
// becomes "a b". Only the plain space character counts; tabs and no-break spaces stay.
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

// The case-sensitive form looks for the needle literally; the other one reads it as a Wildcard
// pattern, which also ignores letter case.
template <bool CaseSensitive>
void fnFind(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString needle;
    QString hay;
    double start = 1;
    if (!textArg(ev, a, 0, needle, out) || !textArg(ev, a, 1, hay, out) || !numberArg(ev, a, argc, 2, start, out, 1))
        return;
    // The position just after the last character is still a valid start, hence the + 1.
    if (start < 1 || start > hay.size() + 1) {
        out = err(ErrorCode::Value);
        return;
    }
    qsizetype at = -1;
    if constexpr (CaseSensitive) {
        at = hay.indexOf(needle, qsizetype(start) - 1, Qt::CaseSensitive);
    } else {
        at = Wildcard(needle).find(hay, qsizetype(start) - 1);
    }
    // The result counts from the beginning of the text, not from start: "a" in "banana" from 3 is
    // found at index 3 and gives 4.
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
    // An empty search text would match at every position, so the text is returned as it is.
    if (from.isEmpty()) {
        out = text(s);
        return;
    }
    // Tests argc and not the value of instance, because an omitted instance means all occurrences
    // while a given 0 is an error.
    if (argc < 4) {
        // Replacements may multiply the length: refuse an overlong result before building it.
        if (to.size() > from.size()) {
            // Adds the growth of each match to the current length and stops as soon as the limit
            // is passed. The search resumes after the whole match, so that only the
            // non-overlapping matches which QString::replace changes are counted.
            qsizetype length = s.size();
            for (qsizetype at = s.indexOf(from); at >= 0 && length <= kMaxTextLength;
                 at = s.indexOf(from, at + from.size()))
                length += to.size() - from.size();
            if (length > kMaxTextLength) {
                out = err(ErrorCode::Value);
                return;
            }
        }
        out = text(s.replace(from, to));
        return;
    }
    if (instance < 1) {
        out = err(ErrorCode::Value);
        return;
    }
    // Starting at -1 makes the first search begin at index 0. If the text has too few occurrences,
    // at ends as -1 and the text stays unchanged.
    qsizetype at = -1;
    for (int i = 0; i < instance; ++i) {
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
    // A start past the end is moved to the end, so the new text is appended. Otherwise "abcdef"
    // with start 3, count 2 and "X" joins "ab", "X" and "ef".
    const qsizetype from = qMin(qsizetype(start) - 1, s.size());
    out = text(s.left(from) + with + s.mid(from + qsizetype(qMin<double>(count, s.size()))));
}

void fnRept(Evaluator& ev, Args a, int argc, Operand& out)
{
    QString s;
    double n = 0;
    if (!textArg(ev, a, 0, s, out) || !numberArg(ev, a, argc, 1, n, out))
        return;
    // The length is worked out as a double and compared before anything is built, so a huge repeat
    // count neither overflows nor allocates.
    if (n < 0 || n * s.size() > kMaxTextLength)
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
    // Logical values are refused here, before toNumber gets to see them.
    if (v.isBool())
        out = err(ErrorCode::Value);
    else
        out = toNumber(v, x, e) ? num(x) : err(e);
}

// Errors pass through, texts stay, and every other value becomes an empty text.
void fnT(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    out = v.isError() ? Operand::of(v) : text(v.isText() ? v.text() : QString());
}

// Logical values count through their number, errors pass through, and texts and empty values
// become 0.
void fnN(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    out = v.isError() ? Operand::of(v) : num(v.isNumber() || v.isBool() ? v.number() : 0);
}

// Selects the test that an instance of fnIs performs.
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

// The table rows of these tests carry Inspects, so that an error argument reaches the test and is
// not returned as the result.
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
        // Only a reference can be blank: an empty direct value, such as an omitted argument, gives
        // FALSE.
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

// Whole days since 30 December 1899 plus the time as a fraction of a day of 86400000 milliseconds.
// Noon on 1 January 1900 is two days and a half after the epoch and gives 2.5.
double serialOf(const QDateTime& moment)
{
    static const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

// The time comes from the workbook's clock and not from the system directly; fnToday uses the same
// source and drops the time of day.
void fnNow(Evaluator& ev, Args, int, Operand& out)
{
    out = num(serialOf(ev.book().clock()));
}

void fnToday(Evaluator& ev, Args, int, Operand& out)
{
    out = num(std::floor(serialOf(ev.book().clock())));
}

// generateDouble gives a value from 0 up to but not including 1.
void fnRand(Evaluator&, Args, int, Operand& out)
{
    out = num(QRandomGenerator::global()->generateDouble());
}

// Bits that tell callFunction and the query functions below how to treat a function. Arrays
// contains the Ranges bit, so a test for Arrays must compare all its bits; a plain & would also
// accept functions that have only Ranges.
enum Flags : quint8
{
    None = 0,
    Volatile = 1,
    DynamicRef = 2,
    Inspects = 4, // looks at error arguments instead of passing them on
    Ranges = 8,   // reads whole ranges or arrays from its arguments: never runs element by element
    Arrays = 16 | Ranges, // its arguments' expressions combine ranges element by element
};

// One row of the function table. The limits on the argument count are inclusive, and callFunction
// checks them before impl runs, so impl may read its first minArgs arguments without looking at
// argc.
struct FunctionInfo
{
    const char16_t* name;
    Impl impl;
    qint16 minArgs;
    qint16 maxArgs;
    quint8 flags;
};

// Also the largest count that the one-byte argc of Instr can hold.
constexpr qint16 kMany = 255;

// The position of a row is the function's id, so inserting or moving a row renumbers others; ids
// must not outlive the running program. Names have to be upper case, because functionId converts
// what it looks up. Several names may share one implementation, as FIND and FINDB do, but
// functionName still gives back the name that was used.
const FunctionInfo kFunctions[] = {
    {u"ABS", fnUnary<absOf>, 1, 1, None},
    {u"AND", fnAndOr<true>, 1, kMany, Arrays},
    {u"ASC", fnSame, 1, 1, None},
    {u"AVERAGE", fnAverage, 1, kMany, Arrays},
    {u"CEILING", fnCeiling, 2, 2, None},
    {u"CHAR", fnChar, 1, 1, None},
    {u"CHOOSE", fnChoose, 2, kMany, Ranges},
    {u"CLEAN", fnClean, 1, 1, None},
    {u"COLUMN", fnColumn, 0, 1, Ranges},
    {u"COLUMNS", fnColumns, 1, 1, Ranges},
    {u"CONCATENATE", fnConcatenate, 1, kMany, None},
    {u"COUNT", fnCount, 1, kMany, Arrays},
    {u"COUNTA", fnCountA, 1, kMany, Arrays},
    {u"COUNTIF", fnCountIf, 2, 2, Ranges},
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
    {u"HLOOKUP", fnHLookup, 3, 4, Ranges},
    {u"HOUR", fnHour, 1, 1, None},
    {u"IF", fnIf, 1, 3, None},
    {u"IFERROR", fnIfError, 2, 2, Inspects},
    {u"INDEX", fnIndex, 2, 3, Arrays},
    {u"INDIRECT", fnIndirect, 1, 2, Volatile | DynamicRef | Ranges},
    {u"INT", fnUnary<intOf>, 1, 1, None},
    {u"IPMT", fnIpmt, 4, 6, None},
    {u"IRR", fnIrr, 1, 2, Arrays},
    {u"ISBLANK", fnIs<Is::Blank>, 1, 1, Inspects},
    {u"ISERR", fnIs<Is::Err>, 1, 1, Inspects},
    {u"ISERROR", fnIs<Is::Error>, 1, 1, Inspects},
    {u"ISLOGICAL", fnIs<Is::Logical>, 1, 1, Inspects},
    {u"ISNA", fnIs<Is::Na>, 1, 1, Inspects},
    {u"ISNONTEXT", fnIs<Is::NonText>, 1, 1, Inspects},
    {u"ISNUMBER", fnIs<Is::Number>, 1, 1, Inspects},
    {u"ISREF", fnIsRef, 1, 1, Inspects | Ranges},
    {u"ISTEXT", fnIs<Is::Text>, 1, 1, Inspects},
    {u"LEFT", fnLeftRight<0>, 1, 2, None},
    {u"LEN", fnLen, 1, 1, None},
    {u"LN", fnLn, 1, 1, None},
    {u"LOG", fnLog, 1, 2, None},
    {u"LOG10", fnLog10, 1, 1, None},
    {u"LOOKUP", fnLookup, 2, 3, Arrays},
    {u"LOWER", fnLower, 1, 1, None},
    {u"MATCH", fnMatch, 2, 3, Arrays},
    {u"MAX", fnMax, 1, kMany, Arrays},
    {u"MID", fnMid, 3, 3, None},
    {u"MIN", fnMin, 1, kMany, Arrays},
    {u"MINUTE", fnMinute, 1, 1, None},
    {u"MIRR", fnMirr, 3, 3, Arrays},
    {u"MOD", fnMod, 2, 2, None},
    {u"MONTH", fnMonth, 1, 1, None},
    {u"N", fnN, 1, 1, None},
    {u"NA", fnNa, 0, 0, None},
    {u"NOT", fnNot, 1, 1, None},
    {u"NOW", fnNow, 0, 0, Volatile},
    {u"NPER", fnNper, 3, 5, None},
    {u"NPV", fnNpv, 2, kMany, Arrays},
    {u"ODD", fnOdd, 1, 1, None},
    {u"OFFSET", fnOffset, 3, 5, Volatile | DynamicRef | Ranges},
    {u"OR", fnAndOr<false>, 1, kMany, Arrays},
    {u"PI", fnPi, 0, 0, None},
    {u"PMT", fnPmt, 3, 5, None},
    {u"POWER", fnPower, 2, 2, None},
    {u"PPMT", fnPpmt, 4, 6, None},
    {u"PRODUCT", fnProduct, 1, kMany, Arrays},
    {u"PROPER", fnProper, 1, 1, None},
    {u"PV", fnPv, 3, 5, None},
    {u"RAND", fnRand, 0, 0, Volatile},
    {u"RATE", fnRate, 3, 6, None},
    {u"REPLACE", fnReplace, 4, 4, None},
    {u"REPT", fnRept, 2, 2, None},
    {u"RIGHT", fnLeftRight<1>, 1, 2, None},
    {u"ROUND", fnRound<Rounding::Nearest>, 2, 2, None},
    {u"ROUNDDOWN", fnRound<Rounding::Down>, 2, 2, None},
    {u"ROUNDUP", fnRound<Rounding::Up>, 2, 2, None},
    {u"ROW", fnRow, 0, 1, Ranges},
    {u"ROWS", fnRows, 1, 1, Ranges},
    {u"SEARCH", fnFind<false>, 2, 3, None},
    {u"SECOND", fnSecond, 1, 1, None},
    {u"SIGN", fnUnary<signOf>, 1, 1, None},
    {u"SQRT", fnSqrt, 1, 1, None},
    {u"STDEV", fnStdev, 1, kMany, Arrays},
    {u"STDEVP", fnStdevP, 1, kMany, Arrays},
    {u"SUBSTITUTE", fnSubstitute, 3, 4, None},
    {u"SUM", fnSum, 1, kMany, Arrays},
    {u"SUMIF", fnSumIf, 2, 3, Ranges},
    {u"SUMPRODUCT", fnSumProduct, 1, kMany, Arrays},
    {u"SUMSQ", fnSumSq, 1, kMany, Arrays},
    {u"SYD", fnSyd, 4, 4, None},
    {u"T", fnT, 1, 1, None},
    {u"TEXT", fnText, 2, 2, None},
    {u"TIME", fnTime, 3, 3, None},
    {u"TIMEVALUE", fnTimeValue, 1, 1, None},
    {u"TODAY", fnToday, 0, 0, Volatile},
    {u"TRIM", fnTrim, 1, 1, None},
    {u"TRUE", fnTrue, 0, 0, None},
    {u"TRUNC", fnTrunc, 1, 2, None},
    {u"TYPE", fnType, 1, 1, Inspects | Ranges},
    {u"UPPER", fnUpper, 1, 1, None},
    {u"USDOLLAR", fnDollar, 1, 2, None},
    {u"VALUE", fnValue, 1, 1, None},
    {u"VAR", fnVar, 1, kMany, Arrays},
    {u"VARP", fnVarP, 1, kMany, Arrays},
    {u"VDB", fnVdb, 5, 7, None},
    {u"VLOOKUP", fnVLookup, 3, 4, Ranges},
    {u"WEEKDAY", fnWeekday, 1, 2, None},
    {u"YEAR", fnYear, 1, 1, None},
};

constexpr int kFunctionCount = int(sizeof(kFunctions) / sizeof(kFunctions[0]));

// Built from the table on first use; C++ makes the initialization of a local static safe between
// threads, and afterwards the hash is only read.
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

// Gives the row position in kFunctions without regard to letter case, or -1 for an unknown name.
// Both the buffer and the recent names are kept per thread, so no lock is needed.
int functionId(QStringView name)
{
    // ASCII names are upper-cased into a buffer kept between calls; others take the general conversion.
    thread_local QString key;
    key.resize(name.size());
    QChar* out = key.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Leaving in the middle of filling the buffer is harmless, since the next call sets its
        // size and writes it again from the start.
        if (c >= 0x80)
            return functionIndex().value(name.toString().toUpper(), -1);
        out[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    // A sheet's formulas call the same few functions over and over: the last names found are asked first.
    struct Recent
    {
        QString name;
        int id = -1;
    };
    // Four slots replaced in turn, the oldest entry first. Unknown names are stored too, with id
    // -1, so repeating one also avoids the hash.
    thread_local std::array<Recent, 4> recent;
    thread_local size_t nextRecent = 0;
    for (const Recent& entry : recent) {
        // A null name marks a slot not filled yet. It has to be excluded because QString treats
        // null and empty texts as equal.
        if (!entry.name.isNull() && entry.name == key)
            return entry.id;
    }
    const int id = functionIndex().value(key, -1);
    recent[nextRecent] = Recent{QString(key.constData(), key.size()), id}; // a copy: the buffer stays unshared
    nextRecent = (nextRecent + 1) % recent.size();
    return id;
}

// An id outside the table, such as the -1 of an unknown function, gives a null text.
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

bool takesArguments(int id)
{
    return id >= 0 && id < kFunctionCount && kFunctions[id].maxArgs > 0;
}

// Compares with the whole Arrays mask: COUNTIF has only Ranges, so its masked flags are 8 and not
// 24, and the answer is false.
bool takesArrayArguments(int id)
{
    return id >= 0 && id < kFunctionCount && (kFunctions[id].flags & Arrays) == Arrays;
}

// The id must be a valid row, as it is not checked here, unlike in the query functions above. The
// order of steps matters: argument count first, then spreading over arrays, then errors, then the
// function itself.
void callFunction(int id, Evaluator& evaluator, Operand* args, int argc, Operand& result, bool arrayContext)
{
    const FunctionInfo& f = kFunctions[id];
    if (argc < f.minArgs || argc > f.maxArgs) {
        result = err(ErrorCode::Value);
        return;
    }
    // Runs before the error check below so that errors are handled for each element: one bad
    // element spoils only its own place in the result, not the whole matrix.
    if (arrayContext && !(f.flags & Ranges) && std::any_of(args, args + argc, [](const Operand& o) { return o.isMany(); })) {
        // A function of single values given arrays: once for each element, spread as operators spread them.
        int rows = 1;
        int cols = 1;
        // Each argument can enlarge the common shape, so all of them must be seen before the
        // matrix is sized.
        for (int i = 0; i < argc; ++i)
            Evaluator::spreadShape(args[i], rows, cols);
        auto matrix = std::make_shared<Matrix>();
        matrix->rows = rows;
        matrix->cols = cols;
        // The cast makes the multiplication run in size_t, so a large shape does not overflow int.
        matrix->values.reserve(size_t(rows) * cols);
        // One argument list serves all elements; the inner loop overwrites every entry before each
        // call.
        std::vector<Operand> elements(static_cast<size_t>(argc));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                for (int i = 0; i < argc; ++i)
                    elements[size_t(i)] = evaluator.elementOperand(args[i], r, c);
                Operand one;
                // The nested call repeats the checks for this one element, including the passing
                // on of errors.
                callFunction(id, evaluator, elements.data(), argc, one);
                // Values are appended row by row, which the loop order has to keep. Taking the
                // scalar reduces a result such as a reference to the single value that a matrix
                // element holds.
                matrix->values.push_back(evaluator.scalar(one));
            }
        }
        result = Operand::of(std::shared_ptr<const Matrix>(std::move(matrix)));
        return;
    }
    // Errors in plain arguments propagate, except where the function inspects them or picks one argument.
    if (!(f.flags & Inspects) && f.impl != fnIf && f.impl != fnChoose) {
        // With several errors the leftmost argument decides the result. Only errors held by the
        // operand itself are looked for; those inside ranges are left to the implementation.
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
