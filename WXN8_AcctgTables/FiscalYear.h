#pragma once

#include "WXN8_AcctgTables/Subtotals.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace WXN8_AcctgTables {

/** Error number of a run refused because the books hold no figures for years of the past performance table. */
constexpr qint32 kNoPastFigures = qint32(0x80040104u);

/** What `firstPastYearHeld` gives when every year of the table comes before the books begin: no slot is written. */
constexpr int kEveryPastYearBeforeBooks = 0x7fff;

/** A financial year the books keep: the year its first month falls in, and whether it holds figures. */
struct BookYear
{
    qint16 year = 0;
    bool figures = false;
};

/** The first day of the earliest of `years` that holds figures, its year starting in `firstMonth`; null if none. */
QDate booksBegin(const QList<BookYear>& years, qint16 firstMonth);

/** Whether the three years of the past performance table, before `month` of `planYear`, end before `begin`. */
bool pastYearsBeforeBooks(qint16 month, qint16 planYear, const QDate& begin);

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
 * with figures are a young business's years before its books and may be empty; a later year may not, nor may all,
 * unless all three come before the books begin (`beforeBooks`, as `pastYearsBeforeBooks` tells).
 */
QString pastYearsLacking(qint16 month,
                         qint16 planYear,
                         int read,
                         const std::function<const Subtotals*(const QString& type)>& typeTotal,
                         bool beforeBooks = false);

/**
 * The first year of the past performance table that holds figures (1 to 3), judged as `pastYearsLacking` judges;
 * 0 when none does, or kEveryPastYearBeforeBooks when none does and all come before the books begin
 * (`beforeBooks`). The years before it are before the books begin: an import leaves their cells as they are.
 */
int firstPastYearHeld(int read,
                      const std::function<const Subtotals*(const QString& type)>& typeTotal,
                      bool beforeBooks = false);

/** The years of the past performance table before year `firstHeld` in words, or "" when there are none. */
QString pastYearsBefore(qint16 month, qint16 planYear, int firstHeld);

} // namespace WXN8_AcctgTables
