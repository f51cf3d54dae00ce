/*
 * Puts financial years into English words and judges which of the three years before a plan have
 * figures in the books. pastYearsLacking and firstPastYearHeld both walk the years, oldest first,
 * through yearHolds and stop at one that was not read. booksBegin and pastYearsBeforeBooks work
 * out the beforeBooks answer those two take. Year ranges become text in fiscalYearText.
 */
#include "WXN8_AcctgTables/FiscalYear.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

namespace WXN8_AcctgTables {

QString fiscalYearText(qint16 month, qint16 year, qint16 years)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate first(year, month >= 1 && month <= 12 ? month : 1, 1);
    // April 2023 for 2 years adds 23 months and ends in March 2025. A count below 1 is taken as 1.
    const QDate last = first.addMonths(12 * qMax<qint16>(years, 1) - 1);
    return english.monthName(first.month()) + u' ' + QString::number(first.year()) + QStringLiteral(" to ") +
           english.monthName(last.month()) + u' ' + QString::number(last.year());
}

namespace {

constexpr int kYears = 3;

/** Whether past year `year` has income, cost of sales or expenses; -1 when its slots were not read. */
int yearHolds(int year, int read, const std::function<const Subtotals*(const QString& type)>& typeTotal)
{
    // Years 1 and 2 have one slot each. Year 3 runs from slot 3 to read, so a read of 5 covers
    // slots 3 to 5 and a read of 2 gives -1.
    const int lastSlot = year < kYears ? year : read;
    if (lastSlot < year)
        return -1;
    for (const char16_t* type : {u"Income", u"CostOfGoodsSold", u"Expense"}) {
        const Subtotals* record = typeTotal(QString::fromUtf16(type));
        // Slots are tested singly, not summed, so 100 in one and -100 in the next still count as
        // figures.
        for (int slot = year; record && slot <= lastSlot; ++slot) {
            if (record->SubTotal(qint16(slot)) != 0)
                return 1;
        }
    }
    return 0;
}

} // namespace

QDate booksBegin(const QList<BookYear>& years, qint16 firstMonth)
{
    QDate begin;
    for (const BookYear& year : years) {
        const QDate first(year.year, firstMonth >= 1 && firstMonth <= 12 ? firstMonth : 1, 1);
        if (year.figures && (!begin.isValid() || first < begin))
            begin = first;
    }
    return begin;
}

bool pastYearsBeforeBooks(qint16 month, qint16 planYear, const QDate& begin)
{
    // The third past year ends in the month before the plan's first.
    const QDate planStart(planYear, month >= 1 && month <= 12 ? month : 1, 1);
    // Equal dates pass, since the third past year ends the day before planStart.
    return begin.isValid() && planStart.isValid() && planStart <= begin;
}

QString pastYearsLacking(qint16 month,
                         qint16 planYear,
                         int read,
                         const std::function<const Subtotals*(const QString& type)>& typeTotal,
                         bool beforeBooks)
{
    int judged = 0;      // the last year judged
    int withFigures = 0; // the first year with figures
    int from = 0;        // the empty years after it, from `from` to `to`
    int to = 0;
    for (int year = 1; year <= kYears; ++year) {
        const int holds = yearHolds(year, read, typeTotal);
        if (holds < 0)
            break;
        judged = year;
        if (holds) {
            if (!withFigures)
                withFigures = year;
        } else if (withFigures) {
            // With three years, the empty ones after the first with figures are adjacent, so one
            // range names them. With more years, one with figures could fall inside the range.
            from = from ? from : year;
            to = year;
        }
    }
    if (!withFigures && judged && !beforeBooks) {
        from = 1;
        to = judged;
    }
    if (!from)
        return QString();
    // For a plan from January 2026 with only year 2 lacking, 2026 - 3 - 1 + 2 gives 2024, so the
    // text is January 2024 to December 2024.
    return fiscalYearText(month, qint16(planYear - kYears - 1 + from), qint16(to - from + 1));
}

int firstPastYearHeld(int read, const std::function<const Subtotals*(const QString& type)>& typeTotal, bool beforeBooks)
{
    int judged = 0;
    for (int year = 1; year <= kYears; ++year) {
        const int holds = yearHolds(year, read, typeTotal);
        if (holds < 0)
            break;
        judged = year;
        if (holds)
            return year;
    }
    return judged && beforeBooks ? kEveryPastYearBeforeBooks : 0;
}

QString pastYearsBefore(qint16 month, qint16 planYear, int firstHeld)
{
    if (firstHeld <= 1)
        return QString();
    // The cap at 4 turns kEveryPastYearBeforeBooks into all three years; a firstHeld of 3 gives
    // the first two.
    return fiscalYearText(month, qint16(planYear - kYears), qint16(qMin(firstHeld, kYears + 1) - 1));
}

} // namespace WXN8_AcctgTables
