#pragma once

// Helpers shared by the files that implement built-in functions.
#include "platform/sheet/Evaluator.h"

#include <cmath>

namespace platform::sheet::functions {

using Args = Operand*;
using Impl = void (*)(Evaluator&, Args, int, Operand&);

inline Operand err(ErrorCode code)
{
    return Operand::of(Value::fromError(code));
}

inline Operand num(double x)
{
    return Operand::of(Value::fromNumber(x));
}

inline Operand boolean(bool b)
{
    return Operand::of(Value::fromBool(b));
}

inline Operand text(const QString& s)
{
    if (s.size() > kMaxTextLength)
        return err(ErrorCode::Value);
    return Operand::of(Value::fromText(s));
}

// Reads argument i as a number; missing arguments give fallback.
inline bool numberArg(Evaluator& ev, Args a, int argc, int i, double& x, Operand& out, double fallback = 0)
{
    if (i >= argc) {
        x = fallback;
        return true;
    }
    const Value v = ev.scalar(a[i]);
    ErrorCode e = ErrorCode::None;
    if (!toNumber(v, x, e)) {
        out = err(e);
        return false;
    }
    return true;
}

inline bool textArg(Evaluator& ev, Args a, int i, QString& s, Operand& out)
{
    const Value v = ev.scalar(a[i]);
    if (v.isError()) {
        out = Operand::of(v);
        return false;
    }
    s = v.toText();
    return true;
}

inline bool boolArg(Evaluator& ev, Args a, int i, bool& b, Operand& out)
{
    const Value v = ev.scalar(a[i]);
    ErrorCode e = ErrorCode::None;
    if (!toBool(v, b, e)) {
        out = err(e);
        return false;
    }
    return true;
}

// Rounds to 15 significant digits first so that 2.675 rounds like the decimal it shows. From 1E14 on, 15 digits
// would drop the fraction or change a whole number, so such numbers stay as they are.
inline double clean(double x)
{
    if (x == 0.0 || !std::isfinite(x) || std::fabs(x) >= 1e14)
        return x;
    return QString::number(x, 'g', 15).toDouble();
}

enum class Rounding
{
    Nearest, // halves away from zero
    Up,      // away from zero
    Down,    // toward zero
};

// Rounds x to `digits` decimal places (negative: to tens, hundreds...) as its decimal text would round; a number
// without digits to drop comes back unchanged.
double roundDecimal(double x, int digits, Rounding mode);

// Numbers of all arguments for SUM-like functions: cells count numbers only, direct values convert.
template <typename F>
bool collectNumbers(Evaluator& ev, Args a, int argc, Operand& out, F&& f)
{
    ErrorCode error = ErrorCode::None;
    for (int i = 0; i < argc && error == ErrorCode::None; ++i) {
        ev.forEach(a[i], [&](const Value& v, bool fromRef) {
            if (error != ErrorCode::None)
                return;
            if (v.isError()) {
                error = v.error();
            } else if (v.isNumber()) {
                f(v.number());
            } else if (!fromRef && !v.isEmpty()) {
                double x = 0;
                if (toNumber(v, x, error))
                    f(x);
            }
        });
    }
    if (error != ErrorCode::None) {
        out = err(error);
        return false;
    }
    return true;
}


// Every number of the arguments, cells counting numbers only: for the statistics.
inline bool numbersOf(Evaluator& ev, Args a, int argc, Operand& out, std::vector<double>& values)
{
    return collectNumbers(ev, a, argc, out, [&](double x) { values.push_back(x); });
}

/**
 * A pattern of the spreadsheet's wildcards: "*" stands for any run of characters, "?" for any one, and "~" before
 * "*", "?" or "~" takes that character as it is. Letter case does not matter; every other character is plain.
 */
class Wildcard
{
public:
    explicit Wildcard(QStringView pattern);
    /** Whether text has characters that make it a pattern rather than a plain text. */
    static bool isPattern(QStringView text);
    /** Whether the pattern matches the whole text. */
    bool matches(QStringView text) const;
    /** The first position from `from` at which the pattern matches a start of the rest of text, or -1. */
    qsizetype find(QStringView text, qsizetype from = 0) const;

private:
    enum class Kind : quint8
    {
        Plain,
        One,
        Run,
    };
    struct Item
    {
        Kind kind;
        QChar ch; // case-folded
    };
    bool matchAt(QStringView text, qsizetype start, bool whole) const;
    std::vector<Item> m_items;
};

/** Reads an R1C1 reference at text[pos] ("R3C2", "R[-1]C", "R2C1:R3C4", "R5", "C[1]"), relative to a cell. */
bool parseR1C1At(QStringView text, qsizetype& pos, int baseRow, int baseCol, Area& area);

// Date, time and text functions.
void fnDate(Evaluator&, Args, int, Operand&);
void fnDateValue(Evaluator&, Args, int, Operand&);
void fnDay(Evaluator&, Args, int, Operand&);
void fnMonth(Evaluator&, Args, int, Operand&);
void fnYear(Evaluator&, Args, int, Operand&);
void fnWeekday(Evaluator&, Args, int, Operand&);
void fnHour(Evaluator&, Args, int, Operand&);
void fnMinute(Evaluator&, Args, int, Operand&);
void fnSecond(Evaluator&, Args, int, Operand&);
void fnTime(Evaluator&, Args, int, Operand&);
void fnTimeValue(Evaluator&, Args, int, Operand&);
void fnDays360(Evaluator&, Args, int, Operand&);
void fnText(Evaluator&, Args, int, Operand&);
void fnDollar(Evaluator&, Args, int, Operand&);
void fnFixed(Evaluator&, Args, int, Operand&);
void fnChar(Evaluator&, Args, int, Operand&);
void fnClean(Evaluator&, Args, int, Operand&);
void fnSame(Evaluator&, Args, int, Operand&);
void fnErrorType(Evaluator&, Args, int, Operand&);
void fnType(Evaluator&, Args, int, Operand&);
void fnCeiling(Evaluator&, Args, int, Operand&);
void fnFloor(Evaluator&, Args, int, Operand&);
void fnEven(Evaluator&, Args, int, Operand&);
void fnOdd(Evaluator&, Args, int, Operand&);
void fnExp(Evaluator&, Args, int, Operand&);
void fnFact(Evaluator&, Args, int, Operand&);
void fnLn(Evaluator&, Args, int, Operand&);
void fnLog(Evaluator&, Args, int, Operand&);
void fnLog10(Evaluator&, Args, int, Operand&);

// Lookup and reference functions.
void fnRow(Evaluator&, Args, int, Operand&);
void fnColumn(Evaluator&, Args, int, Operand&);
void fnRows(Evaluator&, Args, int, Operand&);
void fnColumns(Evaluator&, Args, int, Operand&);
void fnChoose(Evaluator&, Args, int, Operand&);
void fnIndex(Evaluator&, Args, int, Operand&);
void fnVLookup(Evaluator&, Args, int, Operand&);
void fnHLookup(Evaluator&, Args, int, Operand&);
void fnMatch(Evaluator&, Args, int, Operand&);
void fnLookup(Evaluator&, Args, int, Operand&);
void fnSumIf(Evaluator&, Args, int, Operand&);
void fnCountIf(Evaluator&, Args, int, Operand&);
void fnSumProduct(Evaluator&, Args, int, Operand&);
void fnIndirect(Evaluator&, Args, int, Operand&);
void fnOffset(Evaluator&, Args, int, Operand&);

// Financial and statistical functions.
void fnPv(Evaluator&, Args, int, Operand&);
void fnFv(Evaluator&, Args, int, Operand&);
void fnPmt(Evaluator&, Args, int, Operand&);
void fnNper(Evaluator&, Args, int, Operand&);
void fnRate(Evaluator&, Args, int, Operand&);
void fnIpmt(Evaluator&, Args, int, Operand&);
void fnPpmt(Evaluator&, Args, int, Operand&);
void fnNpv(Evaluator&, Args, int, Operand&);
void fnIrr(Evaluator&, Args, int, Operand&);
void fnMirr(Evaluator&, Args, int, Operand&);
void fnSyd(Evaluator&, Args, int, Operand&);
void fnDdb(Evaluator&, Args, int, Operand&);
void fnDb(Evaluator&, Args, int, Operand&);
void fnVdb(Evaluator&, Args, int, Operand&);
void fnVar(Evaluator&, Args, int, Operand&);
void fnVarP(Evaluator&, Args, int, Operand&);
void fnStdev(Evaluator&, Args, int, Operand&);
void fnStdevP(Evaluator&, Args, int, Operand&);

} // namespace platform::sheet::functions
