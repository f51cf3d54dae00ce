/*
 * Implements the script language's date and time functions and puts them in the lookup table of
 * built-ins. Each body receives evaluated arguments, converts them through the com:: helpers,
 * mostly with the calling script's region, and returns a QVariant. The interval functions first
 * turn their text code into a Part and then switch on it. Weekday arithmetic goes through
 * weekdayOf, so the caller's first day of the week is handled in one place. The bodies index
 * arguments without checking the count, so the minimum counts in kDateBuiltins must match what
 * each one reads.
 */
#include "platform/script/Builtins.h"
#include "platform/script/ScriptErrors.h"

#include "platform/com/Clock.h"
#include "platform/com/Variant.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <cmath>

namespace platform::script {

void registerDateBuiltins(QHash<QString, const BuiltinDef*>& table);

namespace {

using builtin::fail;
using builtin::has;
using builtin::intArg;
using builtin::val;

QVariant dateValue(com::Date d)
{
    return QVariant::fromValue(d);
}

// Weekday 1..7 counted from `firstDay` (1 = Sunday).
int weekdayOf(QDate d, int firstDay)
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0 before 1 is added.
    const int sundayBased = d.dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
    // Adding 7 keeps the left side of the remainder from going negative. With Monday first (2), a
    // Sunday gives (1 - 2 + 7) % 7 + 1 = 7 and a Wednesday (4 - 2 + 7) % 7 + 1 = 3.
    return (sundayBased - firstDay + 7) % 7 + 1;
}

// Reads the optional first day of the week: left out or 0 means Sunday, 1 to 7 is taken as given,
// and anything else raises an error. weekdayOf relies on this range.
int firstDayArg(const ArgList& a, size_t i)
{
    const int first = intArg(a, i, 1);
    if (first < 0 || first > 7)
        fail(ScriptErrors::InvalidProcedureCall);
    return first == 0 ? 1 : first;
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Matches the interval code without regard to case, but otherwise exactly, so surrounding spaces
// make it fail. Note that "m" is the month and "n" the minute, while "y" is the day of the year
// and "yyyy" the year.
Part partOf(const QVariant& v)
{
    const QString s = com::CStr(v).toLower();
    if (s == u"yyyy")
        return Part::Year;
    if (s == u"q")
        return Part::Quarter;
    if (s == u"m")
        return Part::Month;
    if (s == u"y")
        return Part::DayOfYear;
    if (s == u"d")
        return Part::Day;
    if (s == u"w")
        return Part::Weekday;
    if (s == u"ww")
        return Part::Week;
    if (s == u"h")
        return Part::Hour;
    if (s == u"n")
        return Part::Minute;
    if (s == u"s")
        return Part::Second;
    fail(ScriptErrors::InvalidProcedureCall);
}

// The time of day rounded to the whole second, as Hour, Minute and Second read it.
int secondOfDay(const com::Date& d)
{
    // Adding 500 ms before the division rounds to the nearest second, so 10:59:59.999 reads as
    // 11:00:00. The last half second of the day would give 86400, which the remainder wraps to 0;
    // the date is not moved on.
    return (d.time().msecsSinceStartOfDay() + 500) / 1000 % 86400;
}

// Builds a one-argument function in which `expr` can use the converted date `d`. Null is tested
// before the conversion and handed back as Null.
#define WXN8_DATE_PART(fname, expr)                                                                                  \
    QVariant fname(Interpreter&, ArgList& a)                                                                         \
    {                                                                                                                \
        if (com::isNull(val(a, 0)))                                                                                  \
            return com::NullValue();                                                                                 \
        const com::Date d = com::CDate(val(a, 0), scriptRegion());                                                                   \
        return QVariant::fromValue(qint16(expr));                                                                    \
    }

WXN8_DATE_PART(fYear, d.date().year())
WXN8_DATE_PART(fMonth, d.date().month())
WXN8_DATE_PART(fDay, d.date().day())
WXN8_DATE_PART(fHour, secondOfDay(d) / 3600)
WXN8_DATE_PART(fMinute, secondOfDay(d) / 60 % 60)
WXN8_DATE_PART(fSecond, secondOfDay(d) % 60)

#undef WXN8_DATE_PART

QVariant fWeekday(Interpreter&, ArgList& a)
{
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    return QVariant::fromValue(qint16(weekdayOf(com::CDate(val(a, 0), scriptRegion()).date(), firstDayArg(a, 1))));
}

QVariant fNow(Interpreter&, ArgList&) { return dateValue(com::Date::fromDateTime(com::Clock::now())); }
QVariant fDate(Interpreter&, ArgList&) { return dateValue(com::Date::fromDate(com::Clock::today())); }
QVariant fTime(Interpreter&, ArgList&) { return dateValue(com::Date::fromTime(com::Clock::now().time())); }
QVariant fTimer(Interpreter&, ArgList&) { return QVariant(float(com::Clock::secondsSinceMidnight())); }

// Expands two-digit years around a fixed pivot: 29 becomes 2029 and 30 becomes 1930. Negative
// years and those from 100 up pass through unchanged.
int fullYear(int y)
{
    if (y >= 0 && y < 30)
        return 2000 + y;
    if (y >= 30 && y < 100)
        return 1900 + y;
    return y;
}

QVariant fDateSerial(Interpreter&, ArgList& a)
{
    return dateValue(com::Date::fromParts(fullYear(com::CInt(val(a, 0), scriptRegion())), com::CInt(val(a, 1), scriptRegion()), com::CInt(val(a, 2), scriptRegion())));
}

// Sums the three parts as seconds, so none of them has to be in its clock range: 1 hour 90 minutes
// is 9000 seconds, or 02:30. A total past 24 hours carries into the day part.
QVariant fTimeSerial(Interpreter&, ArgList& a)
{
    const double seconds = double(com::CInt(val(a, 0), scriptRegion())) * 3600.0 + double(com::CInt(val(a, 1), scriptRegion())) * 60.0
        + double(com::CInt(val(a, 2), scriptRegion()));
    const double days = seconds / 86400.0;
    if (days < 0) {
        // Negative times count back from midnight of day zero: -1 hour is 1899-12-29 23:00.
        const double whole = std::floor(days);
        // In a negative date value the fraction still counts forward from midnight, so it is
        // subtracted from the whole day. For -1 hour, days is about -0.0417, whole is -1 and the
        // fraction 0.9583, giving -1.9583.
        return dateValue(com::Date(whole - (days - whole)));
    }
    return dateValue(com::Date(days));
}

QVariant fDateValue(Interpreter&, ArgList& a)
{
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    return dateValue(com::Date::fromDate(com::CDate(val(a, 0), scriptRegion()).date()));
}

QVariant fTimeValue(Interpreter&, ArgList& a)
{
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    return dateValue(com::Date::fromTime(com::CDate(val(a, 0), scriptRegion()).time()));
}

QVariant fDateAdd(Interpreter&, ArgList& a)
{
    // The interval is checked before the Null test, so an unknown code raises an error even when
    // the date is Null.
    const Part part = partOf(val(a, 0));
    const double number = com::CDbl(val(a, 1), scriptRegion());
    if (com::isNull(val(a, 2)))
        return com::NullValue();
    const com::Date d = com::CDate(val(a, 2), scriptRegion());
    const QDateTime dt = d.toDateTime();
    // Fractions are dropped toward zero: 1.9 adds 1 and -1.9 adds -1.
    const qint64 n = qint64(std::trunc(number));
    QDateTime out;
    switch (part) {
    case Part::Year: out = dt.addYears(int(n)); break;
    case Part::Quarter: out = dt.addMonths(int(n * 3)); break;
    // Qt keeps the result inside the target month, so January 31 plus one month is the last day of
    // February. Years and quarters behave the same way.
    case Part::Month: out = dt.addMonths(int(n)); break;
    case Part::DayOfYear:
    case Part::Day:
    // The weekday interval adds plain calendar days here, without skipping weekends.
    case Part::Weekday: out = dt.addDays(n); break;
    case Part::Week: out = dt.addDays(n * 7); break;
    case Part::Hour: out = dt.addSecs(n * 3600); break;
    case Part::Minute: out = dt.addSecs(n * 60); break;
    case Part::Second: out = dt.addSecs(n); break;
    }
    if (!out.isValid())
        fail(ScriptErrors::InvalidProcedureCall);
    return dateValue(com::Date::fromDateTime(out));
}

// Counts seconds from midnight of day zero, negative for earlier moments. Starting at midnight
// lines up multiples of 60 and 3600 with clock minutes and hours.
qint64 secondsOf(const com::Date& d)
{
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base.secsTo(d.toDateTime());
}

// Rounds the quotient down, where C++ division rounds toward zero. One second before the base must
// fall in hour -1, not 0, or the boundary at the base would go uncounted.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Mostly counts the calendar or clock boundaries between the two dates, not the elapsed time:
// December 31 to January 1 is one year. The result is negative when the second date is earlier.
QVariant fDateDiff(Interpreter&, ArgList& a)
{
    const Part part = partOf(val(a, 0));
    if (com::isNull(val(a, 1)) || com::isNull(val(a, 2)))
        return com::NullValue();
    const com::Date d1 = com::CDate(val(a, 1), scriptRegion());
    const com::Date d2 = com::CDate(val(a, 2), scriptRegion());
    const QDate a1 = d1.date();
    const QDate a2 = d2.date();
    qint64 r = 0;
    switch (part) {
    case Part::Year: r = a2.year() - a1.year(); break;
    // The divisions number the quarters 0 to 3, so December to the next January gives 4 + 0 - 3 =
    // 1.
    case Part::Quarter: r = (a2.year() - a1.year()) * 4 + (a2.month() - 1) / 3 - (a1.month() - 1) / 3; break;
    case Part::Month: r = (a2.year() - a1.year()) * 12 + a2.month() - a1.month(); break;
    case Part::DayOfYear:
    case Part::Day: r = a1.daysTo(a2); break;
    // Counts full spans of seven days, whatever day they start on: 13 days give 1.
    case Part::Weekday: r = a1.daysTo(a2) / 7; break;
    case Part::Week: {
        const int first = firstDayArg(a, 3);
        // Both dates move back to the start of their own week, so the distance is an exact
        // multiple of 7. With Sunday first, a Saturday and the next day are one week apart, though
        // the "w" interval gives 0.
        const QDate w1 = a1.addDays(-(weekdayOf(a1, first) - 1));
        const QDate w2 = a2.addDays(-(weekdayOf(a2, first) - 1));
        r = w1.daysTo(w2) / 7;
        break;
    }
    // Each side is floored before subtracting, so 10:59 to 11:01 counts as one hour.
    case Part::Hour: r = floorDiv(secondsOf(d2), 3600) - floorDiv(secondsOf(d1), 3600); break;
    case Part::Minute: r = floorDiv(secondsOf(d2), 60) - floorDiv(secondsOf(d1), 60); break;
    case Part::Second: r = secondsOf(d2) - secondsOf(d1); break;
    }
    // A count that fits is returned as a Long. Larger ones, such as seconds across more than about
    // 68 years, become a Double.
    if (r >= INT32_MIN && r <= INT32_MAX)
        return QVariant::fromValue(qint32(r));
    return QVariant(double(r));
}

QVariant fDatePart(Interpreter&, ArgList& a)
{
    const Part part = partOf(val(a, 0));
    if (com::isNull(val(a, 1)))
        return com::NullValue();
    const com::Date d = com::CDate(val(a, 1), scriptRegion());
    const QDate date = d.date();
    const QTime time = d.time();
    const int first = firstDayArg(a, 2);
    int r = 0;
    switch (part) {
    case Part::Year: r = date.year(); break;
    case Part::Quarter: r = (date.month() - 1) / 3 + 1; break;
    case Part::Month: r = date.month(); break;
    case Part::DayOfYear: r = date.dayOfYear(); break;
    case Part::Day: r = date.day(); break;
    case Part::Weekday: r = weekdayOf(date, first); break;
    case Part::Week: {
        // Week 1 holds January 1.
        const QDate jan1(date.year(), 1, 1);
        // Start of the week that contains January 1, which may lie in the previous year. With
        // Sunday first, 2025 starts on a Wednesday, so this is December 29, 2024, and January 5
        // falls in week 2.
        const QDate start = jan1.addDays(-(weekdayOf(jan1, first) - 1));
        r = int(start.daysTo(date) / 7) + 1;
        break;
    }
    case Part::Hour: r = time.hour(); break;
    case Part::Minute: r = time.minute(); break;
    case Part::Second: r = time.second(); break;
    }
    return QVariant::fromValue(qint32(r));
}

QVariant fMonthName(Interpreter&, ArgList& a)
{
    const qint32 m = com::CLng(val(a, 0), scriptRegion());
    if (m < 1 || m > 12)
        fail(ScriptErrors::InvalidProcedureCall);
    const bool abbreviate = has(a, 1) && com::CBool(val(a, 1), scriptRegion());
    return scriptRegion().monthName(m, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat);
}

QVariant fWeekdayName(Interpreter&, ArgList& a)
{
    const qint32 w = com::CLng(val(a, 0), scriptRegion());
    if (w < 1 || w > 7)
        fail(ScriptErrors::InvalidProcedureCall);
    const bool abbreviate = has(a, 1) && com::CBool(val(a, 1), scriptRegion());
    const int first = firstDayArg(a, 2);
    // Turns a position in the caller's week into a Sunday-based day. With Monday first, position 1
    // gives 2 (Monday) and position 7 wraps round to 1 (Sunday).
    const int sundayBased = (w - 1 + first - 1) % 7 + 1; // 1 = Sunday
    // Back to Qt's numbering, where Sunday is 7 and Monday 1.
    const int qtDay = sundayBased == 1 ? 7 : sundayBased - 1;
    return scriptRegion().dayName(qtDay, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat);
}

QVariant fFormatDateTime(Interpreter&, ArgList& a)
{
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    const com::Date d = com::CDate(val(a, 0), scriptRegion());
    const qint32 format = intArg(a, 1, 0);
    const QLocale locale;
    switch (format) {
    case 0: return com::dateText(d, locale);
    case 1: return locale.toString(d.date(), QLocale::LongFormat);
    case 2: return com::dateText(com::Date::fromDate(d.date()), locale);
    case 3: return com::dateText(com::Date::fromTime(d.time()), locale);
    case 4: return d.time().toString(QStringLiteral("HH:mm"));
    default: fail(ScriptErrors::InvalidProcedureCall);
    }
}

// Names are in lower case because lookups use a lower-case key. The two numbers are the fewest and
// the most arguments.
const BuiltinDef kDateBuiltins[] = {
    {u"year", 1, 1, fYear},
    {u"month", 1, 1, fMonth},
    {u"day", 1, 1, fDay},
    {u"hour", 1, 1, fHour},
    {u"minute", 1, 1, fMinute},
    {u"second", 1, 1, fSecond},
    {u"weekday", 1, 2, fWeekday},
    {u"now", 0, 0, fNow},
    {u"date", 0, 0, fDate},
    {u"time", 0, 0, fTime},
    {u"timer", 0, 0, fTimer},
    {u"dateserial", 3, 3, fDateSerial},
    {u"timeserial", 3, 3, fTimeSerial},
    {u"datevalue", 1, 1, fDateValue},
    {u"timevalue", 1, 1, fTimeValue},
    {u"dateadd", 3, 3, fDateAdd},
    {u"datediff", 3, 5, fDateDiff},
    {u"datepart", 2, 4, fDatePart},
    {u"monthname", 1, 2, fMonthName},
    {u"weekdayname", 1, 3, fWeekdayName},
    {u"formatdatetime", 1, 2, fFormatDateTime},
};

} // namespace

// The table keeps pointers into kDateBuiltins, which stay valid because that array has static
// storage. Inserting a name that is already present replaces the earlier entry.
void registerDateBuiltins(QHash<QString, const BuiltinDef*>& table)
{
    for (const BuiltinDef& b : kDateBuiltins)
        table.insert(QString::fromUtf16(b.name), &b);
}

} // namespace platform::script
