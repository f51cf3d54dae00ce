#include "WXN8_AcctgTables/FiscalYear.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

namespace WXN8_AcctgTables {

QString fiscalYearText(qint16 month, qint16 year)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate first(year, month >= 1 && month <= 12 ? month : 1, 1);
    const QDate last = first.addMonths(11);
    return english.monthName(first.month()) + u' ' + QString::number(first.year()) + QStringLiteral(" to ") +
           english.monthName(last.month()) + u' ' + QString::number(last.year());
}

} // namespace WXN8_AcctgTables
