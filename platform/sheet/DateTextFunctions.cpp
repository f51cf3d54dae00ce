/*
 * Computes worksheet functions for dates, times, text, value types, rounding and logarithms. Each
 * reads its arguments through helpers that return false once out holds an error, so the function
 * then returns at once and leaves out alone. Otherwise it writes its result, or an error of its
 * own, to out. Dates and times share one number, the serial, whose whole part counts days and
 * whose fraction is the time of day.
 */
#include "platform/sheet/FunctionSupport.h"
#include "platform/sheet/NumberFormat.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

namespace platform::sheet::functions {

namespace {

// Splits a serial argument into year, month and day. A serial that dateFromSerial refuses becomes
// #NUM!.
bool dateArg(Evaluator& ev, Args a, int argc, int i, int& y, int& m, int& d, Operand& out)
{
    double serial = 0;
    if (!numberArg(ev, a, argc, i, serial, out))
        return false;
    if (!dateFromSerial(serial, y, m, d)) {
        out = err(ErrorCode::Num);
        return false;
    }
    return true;
}

bool timeArg(Evaluator& ev, Args a, int argc, int i, int& seconds, Operand& out)
{
    double serial = 0;
    if (!numberArg(ev, a, argc, i, serial, out))
        return false;
    if (serial < 0) {
        out = err(ErrorCode::Num);
        return false;
    }
    // Rounding to whole seconds absorbs the inexact binary fraction. It can reach a full day, as
    // 0.999999 gives 86400, and the final remainder turns that into midnight.
    seconds = int(std::llround((serial - std::floor(serial)) * 86400.0)) % 86400;
    return true;
}

double serialOfDate(const QDate& date)
{
    return serialFromDate(date.year(), date.month(), date.day());
}

} // namespace

void fnDate(Evaluator& ev, Args a, int argc, Operand& out)
{
    double y = 0;
    double m = 0;
    double d = 0;
    if (!numberArg(ev, a, argc, 0, y, out) || !numberArg(ev, a, argc, 1, m, out) || !numberArg(ev, a, argc, 2, d, out))
        return;
    int year = int(y);
    // Years below 1900 count from 1900, so 99 means 1999. Negative years stay negative and fail
    // the range test below.
    if (year >= 0 && year < 1900)
        year += 1900;
    if (year < 1900 || year > 9999) {
        out = err(ErrorCode::Num);
        return;
    }
    // Months and days beyond their range roll over.
    const QDate date = QDate(year, 1, 1).addMonths(int(m) - 1).addDays(qint64(d) - 1);
    // Starting from the first of January keeps the month step from clamping the day. Month 14 and
    // day 35 of 2024 give 1 February 2025 plus 34 days, which is 7 March 2025.
    const double serial = serialOfDate(date);
    out = serial < 0 ? err(ErrorCode::Num) : num(serial);
}

void fnDateValue(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (!textArg(ev, a, 0, s, out))
        return;
    double serial = 0;
    bool hasDate = false;
    // Text with just a time is refused, and a time next to a date is cut off by the floor.
    if (parseDateTimeText(s, serial, hasDate) && hasDate)
        out = num(std::floor(serial));
    else
        out = err(ErrorCode::Value);
}

void fnDay(Evaluator& ev, Args a, int argc, Operand& out)
{
    int y = 0, m = 0, d = 0;
    if (dateArg(ev, a, argc, 0, y, m, d, out))
        out = num(d);
}

void fnMonth(Evaluator& ev, Args a, int argc, Operand& out)
{
    int y = 0, m = 0, d = 0;
    if (dateArg(ev, a, argc, 0, y, m, d, out))
        out = num(m);
}

void fnYear(Evaluator& ev, Args a, int argc, Operand& out)
{
    int y = 0, m = 0, d = 0;
    if (dateArg(ev, a, argc, 0, y, m, d, out))
        out = num(y);
}

void fnWeekday(Evaluator& ev, Args a, int argc, Operand& out)
{
    double serial = 0;
    double type = 1;
    // The last argument is the default for a missing type, giving the count from Sunday = 1.
    if (!numberArg(ev, a, argc, 0, serial, out) || !numberArg(ev, a, argc, 1, type, out, 1))
        return;
    if (serial < 0) {
        out = err(ErrorCode::Num);
        return;
    }
    // Serial 1 (1900-01-01) is a Sunday in this count.
    const int sunday0 = int(std::fmod(std::floor(serial) + 6, 7)); // 0 = Sunday
    // Type 2 counts Monday as 1 and Sunday as 7, type 3 Monday as 0 and Sunday as 6. Adding 6
    // before the remainder moves the start of the week: Sunday, 0, becomes 6. The comparison is
    // exact, so a type of 1.5 is #NUM!.
    if (type == 1)
        out = num(sunday0 + 1);
    else if (type == 2)
        out = num((sunday0 + 6) % 7 + 1);
    else if (type == 3)
        out = num((sunday0 + 6) % 7);
    else
        out = err(ErrorCode::Num);
}

void fnHour(Evaluator& ev, Args a, int argc, Operand& out)
{
    int s = 0;
    if (timeArg(ev, a, argc, 0, s, out))
        out = num(s / 3600);
}

void fnMinute(Evaluator& ev, Args a, int argc, Operand& out)
{
    int s = 0;
    // Whole minutes since midnight, less the full hours: 3725 seconds are 62 minutes, which leaves
    // 2.
    if (timeArg(ev, a, argc, 0, s, out))
        out = num(s / 60 % 60);
}

void fnSecond(Evaluator& ev, Args a, int argc, Operand& out)
{
    int s = 0;
    if (timeArg(ev, a, argc, 0, s, out))
        out = num(s % 60);
}

void fnTime(Evaluator& ev, Args a, int argc, Operand& out)
{
    double h = 0;
    double m = 0;
    double s = 0;
    if (!numberArg(ev, a, argc, 0, h, out) || !numberArg(ev, a, argc, 1, m, out) || !numberArg(ev, a, argc, 2, s, out))
        return;
    // Each part is truncated on its own, but only the total must not be negative: 1 hour and -30
    // minutes make 1800 seconds.
    const double seconds = std::trunc(h) * 3600 + std::trunc(m) * 60 + std::trunc(s);
    if (seconds < 0) {
        out = err(ErrorCode::Num);
        return;
    }
    // Full days are dropped, so 25 hours come out as 1 hour, or 1/24.
    out = num(std::fmod(seconds, 86400.0) / 86400.0);
}

void fnTimeValue(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (!textArg(ev, a, 0, s, out))
        return;
    double serial = 0;
    bool hasDate = false;
    // Here a date in the text is accepted and ignored, as just the fraction is kept.
    if (parseDateTimeText(s, serial, hasDate))
        out = num(serial - std::floor(serial));
    else
        out = err(ErrorCode::Value);
}

void fnDays360(Evaluator& ev, Args a, int argc, Operand& out)
{
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    if (!dateArg(ev, a, argc, 0, y1, m1, d1, out) || !dateArg(ev, a, argc, 1, y2, m2, d2, out))
        return;
    bool european = false;
    if (argc > 2 && !boolArg(ev, a, 2, european, out))
        return;
    // The European rule caps both days at 30 independently. In the other rule the end day depends
    // on the start day: 15 January to 31 March is 75 days by the first and 76 by the second.
    if (european) {
        d1 = qMin(d1, 30);
        d2 = qMin(d2, 30);
    } else {
        // The last day of February counts as day 30. The start must be settled before the end,
        // which drops from 31 to 30 only if the start is then 30: 28 February to 31 March 2023
        // gives 30.
        const bool lastOfFebruary = m1 == 2 && d1 == QDate(y1, 2, 1).daysInMonth();
        if (d1 == 31 || lastOfFebruary)
            d1 = 30;
        if (d2 == 31 && d1 >= 30)
            d2 = 30;
    }
    out = num((y2 - y1) * 360 + (m2 - m1) * 30 + (d2 - d1));
}

void fnText(Evaluator& ev, Args a, int, Operand& out)
{
    const Value v = ev.scalar(a[0]);
    QString code;
    if (!textArg(ev, a, 1, code, out))
        return;
    double x = 0;
    ErrorCode e = ErrorCode::None;
    // Text that reads as a number is formatted as one; other text goes through the text part of
    // the format. What is left is a value with no number, and its error is passed on.
    if (v.isText() && !toNumber(v, x, e))
        out = text(NumberFormat(code).formatText(v.text()));
    else if (toNumber(v, x, e))
        out = text(NumberFormat::format(x, code));
    else
        out = err(e);
}

namespace {

QString decimalsCode(int decimals)
{
    // Two decimals give .00; zero or fewer give nothing, so the code has no bare point.
    return decimals > 0 ? u'.' + QString(decimals, u'0') : QString();
}

// Reads the count of decimals of DOLLAR and FIXED; more than a format can show is #VALUE!.
bool decimalsOf(double decimals, int& d, Operand& out)
{
    // The limit applies in both directions and is tested before the cast. A negative count passes,
    // and rounds to the left of the decimal point.
    if (std::fabs(decimals) > 127) {
        out = err(ErrorCode::Value);
        return false;
    }
    d = int(decimals);
    return true;
}

} // namespace

void fnDollar(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double decimals = 2;
    int d = 0;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, decimals, out, 2)
        || !decimalsOf(decimals, d, out))
        return;
    // The second section handles negative numbers and puts the minus before the dollar sign. The
    // number is rounded beforehand because the code cannot express a negative count of decimals.
    const QString code = u"$#,##0" + decimalsCode(d) + u";-$#,##0" + decimalsCode(d);
    out = text(NumberFormat::format(roundDecimal(x, d, Rounding::Nearest), code, QLocale(QLocale::English, QLocale::UnitedStates)));
}

void fnFixed(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double decimals = 2;
    bool noCommas = false;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, decimals, out, 2))
        return;
    int d = 0;
    // The third argument is read only if it was given; noCommas then stays false and thousands are
    // grouped.
    if ((argc > 2 && !boolArg(ev, a, 2, noCommas, out)) || !decimalsOf(decimals, d, out))
        return;
    const QString code = (noCommas ? QStringLiteral("0") : QStringLiteral("#,##0")) + decimalsCode(d);
    // The fixed locale keeps point and comma the same whatever the user's settings: 1234.567 with
    // one decimal gives 1,234.6.
    out = text(NumberFormat::format(roundDecimal(x, d, Rounding::Nearest), code, QLocale(QLocale::English, QLocale::UnitedStates)));
}

void fnChar(Evaluator& ev, Args a, int argc, Operand& out)
{
    double n = 0;
    if (!numberArg(ev, a, argc, 0, n, out))
        return;
    // Fractions are cut off after this test, so 255.9 is taken as 255 while 0.5 is refused. The
    // number is used directly as a Unicode code, which makes 233 an e with an acute accent.
    if (n < 1 || n >= 256) {
        out = err(ErrorCode::Value);
        return;
    }
    out = text(QString(QChar(char16_t(int(n)))));
}

void fnClean(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (!textArg(ev, a, 0, s, out))
        return;
    QString result;
    for (QChar c : s) {
        // Drops the control characters below the space, tabs and line breaks among them; codes
        // from 127 up are kept.
        if (c.unicode() >= 32)
            result += c;
    }
    out = text(result);
}

void fnSame(Evaluator& ev, Args a, int, Operand& out)
{
    QString s;
    if (textArg(ev, a, 0, s, out))
        out = text(s);
}

void fnErrorType(Evaluator& ev, Args a, int, Operand& out)
{
    // Reads the value directly because an error is the expected input here, not a reason to stop.
    // The enumerator's number is the result, so renumbering ErrorCode would change what users see.
    const Value v = ev.scalar(a[0]);
    out = v.isError() ? num(int(v.error())) : err(ErrorCode::NA);
}

void fnType(Evaluator& ev, Args a, int, Operand& out)
{
    // A range of several cells is answered without reading any of them. An empty value falls
    // through to 1, the answer for numbers.
    if (a[0].kind == Operand::Kind::Ref && !a[0].area.isSingleCell()) {
        out = num(64);
        return;
    }
    const Value v = ev.scalar(a[0]);
    out = num(v.isText() ? 2 : v.isBool() ? 4 : v.isError() ? 16 : 1);
}

void fnCeiling(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double step = 0;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, step, out))
        return;
    if (step == 0 || x == 0) {
        out = num(0);
        return;
    }
    if (x > 0 && step < 0) {
        out = err(ErrorCode::Num);
        return;
    }
    // The signs decide the direction: -7 with step -2 gives 3.5, then 4, then -8, away from zero;
    // with step 2 it gives -3.5, then -3, then -6.
    out = num(clean(std::ceil(clean(x / step)) * step));
}

void fnFloor(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double step = 0;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, step, out))
        return;
    // Tested before the step, so zero with a zero step is 0 and not a division error.
    if (x == 0) {
        out = num(0);
        return;
    }
    if (step == 0) {
        out = err(ErrorCode::Div0);
        return;
    }
    if (x > 0 && step < 0) {
        out = err(ErrorCode::Num);
        return;
    }
    // The quotient goes through clean before the floor because a tiny error there costs a whole
    // step: 0.3 / 0.1 is just below 3 in doubles, and its floor would be 2.
    out = num(clean(std::floor(clean(x / step)) * step));
}

namespace {

void toParity(Evaluator& ev, Args a, int argc, Operand& out, bool even)
{
    double x = 0;
    if (!numberArg(ev, a, argc, 0, x, out))
        return;
    // The sign is set aside so that rounding goes away from zero: -1.2 becomes -2 for even and -3
    // for odd. Zero is already even, but turns into 1 for odd.
    const double sign = x < 0 ? -1 : 1;
    double n = std::ceil(std::fabs(x));
    if (even ? std::fmod(n, 2) != 0 : std::fmod(n, 2) == 0)
        n += 1;
    out = num(sign * n);
}

} // namespace

void fnEven(Evaluator& ev, Args a, int argc, Operand& out)
{
    toParity(ev, a, argc, out, true);
}

void fnOdd(Evaluator& ev, Args a, int argc, Operand& out)
{
    toParity(ev, a, argc, out, false);
}

void fnExp(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    if (numberArg(ev, a, argc, 0, x, out))
        out = num(std::exp(x));
}

void fnFact(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    if (!numberArg(ev, a, argc, 0, x, out))
        return;
    // 170 is the largest whole number whose factorial fits in a double. Fractions are cut off in
    // the loop, so 4.9 gives 24, and 0 and 1 both give 1.
    if (x < 0 || x > 170) {
        out = err(ErrorCode::Num);
        return;
    }
    double f = 1;
    for (int i = 2; i <= int(x); ++i)
        f *= i;
    out = num(f);
}

void fnLn(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    if (numberArg(ev, a, argc, 0, x, out))
        out = x <= 0 ? err(ErrorCode::Num) : num(std::log(x));
}

void fnLog(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    double base = 10;
    if (!numberArg(ev, a, argc, 0, x, out) || !numberArg(ev, a, argc, 1, base, out, 10))
        return;
    // Base 1 has a logarithm of zero and would divide by it, so it gets the division error, even
    // when x is out of range as well.
    if (x <= 0 || base <= 0 || base == 1)
        out = err(base == 1 ? ErrorCode::Div0 : ErrorCode::Num);
    else
        out = num(std::log(x) / std::log(base));
}

void fnLog10(Evaluator& ev, Args a, int argc, Operand& out)
{
    double x = 0;
    if (numberArg(ev, a, argc, 0, x, out))
        out = x <= 0 ? err(ErrorCode::Num) : num(std::log10(x));
}

} // namespace platform::sheet::functions
