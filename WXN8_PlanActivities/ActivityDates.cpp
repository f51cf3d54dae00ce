/*
 * Converts reminder dates between date serials, plan text and the user's short date form, and
 * steps them by days or months. Reading tries the month-first slash form before the system locale,
 * so "3/4/2007" is 4 March whatever the locale. The functions keep no state of their own.
 */
#include "WXN8_PlanActivities/ActivityDates.h"

#include "platform/com/Clock.h"
#include "platform/com/ComError.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <limits>

using namespace Qt::StringLiterals;

namespace WXN8_PlanActivities::ActivityDates {

namespace {

bool readShort(const QString& text, int* value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // Each part must fit a signed 16-bit number, -32768 to 32767; "40000" is refused and fromText
    // goes on to the regional reading.
    if (!ok || number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return false;
    *value = number;
    return true;
}

} // namespace

QString toText(com::Date date)
{
    if (date.days() == 0.0)
        return QString();
    const QDate day = date.date();
    return QString::number(day.month()) + u'/' + QString::number(day.day()) + u'/' +
           QString::number(day.year()).rightJustified(4, u'0');
}

com::Date fromText(const QString& text, bool* ok)
{
    *ok = false;
    const QStringList parts = text.split(u'/');
    int month = 0;
    int day = 0;
    int year = 0;
    if (parts.size() == 3 && readShort(parts.at(0), &month) && readShort(parts.at(1), &day) &&
        readShort(parts.at(2), &year)) {
        try {
            const com::Date date = com::Date::fromParts(year, month, day);
            *ok = true;
            return date;
        } catch (const com::ComError&) {
            // Three numbers that make no date end here with ok still false; the regional form is
            // not tried for them.
            return com::Date();
        }
    }
    const QDate regional = QLocale::system().toDate(text.trimmed(), QLocale::ShortFormat);
    if (!regional.isValid())
        return com::Date();
    *ok = true;
    return com::Date::fromDate(regional);
}

com::Date today()
{
    return com::Date::fromDate(com::Clock::today());
}

com::Date addDays(com::Date date, int days)
{
    return com::Date(date.days() + days);
}

com::Date addMonth(com::Date date)
{
    // The fraction of the serial is the time of day: 39087.75 leaves 0.75, which is added back
    // after the calendar step, since QDate carries no time.
    const double timeOfDay = date.days() - double(qint64(date.days()));
    const QDate day = date.date();
    // QDate::addMonths clamps the day to the end of a shorter month.
    return com::Date(com::Date::fromDate(day.addMonths(1)).days() + timeOfDay);
}

QString toShortText(com::Date date)
{
    return QLocale::system().toString(date.date(), QLocale::ShortFormat);
}

} // namespace WXN8_PlanActivities::ActivityDates
