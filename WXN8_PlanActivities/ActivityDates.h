#pragma once

#include "platform/com/Date.h"

#include <QtCore/QString>

namespace WXN8_PlanActivities {

/** The date forms of a reminder: M/D/YYYY text in the plan, day steps and calendar months. */
namespace ActivityDates {

/** "1/5/2007" for 5 January 2007; empty text for the date value 0. */
QString toText(com::Date date);
/**
 * Month, day and year split at "/" and built with the date-serial overflow rules (month 13 is January of the next
 * year, day 0 the last day of the month before). A text that is not three numbers is read in the user's short date
 * form; `ok` is false when neither reads.
 */
com::Date fromText(const QString& text, bool* ok);
/** Today as a date value without a time of day, from the program's clock. */
com::Date today();
com::Date addDays(com::Date date, int days);
/** One calendar month on: the same day of the month, clamped to the last day of a shorter month. */
com::Date addMonth(com::Date date);
/** The date in the user's short date form, for lists. */
QString toShortText(com::Date date);

} // namespace ActivityDates

} // namespace WXN8_PlanActivities
