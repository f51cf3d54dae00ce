#pragma once

#include "WXN8_AcctgTables/Subtotals.h"

#include <QtCore/QString>

#include <functional>

namespace WXN8_AcctgTables {

/** Error number of a run refused because the books hold no figures for years of the past performance table. */
constexpr qint32 kNoPastFigures = qint32(0x80040104u);

/**
 * `years` twelve-month periods from `month` of `year` in English words: "July 2025 to June 2026", or "January 2024
 * to December 2026" for three.
 */
QString fiscalYearText(qint16 month, qint16 year, qint16 years = 1);

/**
 * The years of the past performance table that the books hold no figures for, in words, or "" when the table may
 * take its years. The years are the three before `month` of `planYear`; `typeTotal` gives the totals by account
 * type, whose slot 1 is the first year, slot 2 the second and slots 3 to `read` the third (a year without a slot
 * read is not judged). A year has figures when it has income, cost of sales or expenses. Years before the first one
 * with figures are a young business's years before its books and may be empty; a later year may not, nor may all.
 */
QString pastYearsLacking(qint16 month,
                         qint16 planYear,
                         int read,
                         const std::function<const Subtotals*(const QString& type)>& typeTotal);

/**
 * The first year of the past performance table that holds figures (1 to 3), judged as `pastYearsLacking` judges;
 * 0 when none does. The years before it are before the books begin: an import leaves their cells as they are.
 */
int firstPastYearHeld(int read, const std::function<const Subtotals*(const QString& type)>& typeTotal);

/** The years of the past performance table before year `firstHeld` in words, or "" when there are none. */
QString pastYearsBefore(qint16 month, qint16 planYear, int firstHeld);

} // namespace WXN8_AcctgTables
