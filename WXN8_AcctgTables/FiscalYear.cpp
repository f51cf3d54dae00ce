#include "WXN8_AcctgTables/FiscalYear.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

namespace WXN8_AcctgTables {

QString fiscalYearText(qint16 month, qint16 year, qint16 years)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate first(year, month >= 1 && month <= 12 ? month : 1, 1);
    const QDate last = first.addMonths(12 * qMax<qint16>(years, 1) - 1);
    return english.monthName(first.month()) + u' ' + QString::number(first.year()) + QStringLiteral(" to ") +
           english.monthName(last.month()) + u' ' + QString::number(last.year());
}

QString pastYearsLacking(qint16 month,
                         qint16 planYear,
                         int read,
                         const std::function<const Subtotals*(const QString& type)>& typeTotal)
{
    constexpr int kYears = 3;
    const auto holds = [&](int firstSlot, int lastSlot) {
        for (const char16_t* type : {u"Income", u"CostOfGoodsSold", u"Expense"}) {
            const Subtotals* record = typeTotal(QString::fromUtf16(type));
            for (int slot = firstSlot; record && slot <= lastSlot; ++slot) {
                if (record->SubTotal(qint16(slot)) != 0)
                    return true;
            }
        }
        return false;
    };
    int judged = 0;      // the last year judged
    int withFigures = 0; // the first year with figures
    int from = 0;        // the empty years after it, from `from` to `to`
    int to = 0;
    for (int year = 1; year <= kYears; ++year) {
        const int lastSlot = year < kYears ? year : read;
        if (lastSlot < year)
            break;
        judged = year;
        if (holds(year, lastSlot)) {
            if (!withFigures)
                withFigures = year;
        } else if (withFigures) {
            from = from ? from : year;
            to = year;
        }
    }
    if (!withFigures && judged) {
        from = 1;
        to = judged;
    }
    if (!from)
        return QString();
    return fiscalYearText(month, qint16(planYear - kYears - 1 + from), qint16(to - from + 1));
}

} // namespace WXN8_AcctgTables
