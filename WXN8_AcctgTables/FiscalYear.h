#pragma once

#include <QtCore/QString>

namespace WXN8_AcctgTables {

/** The twelve months from `month` of `year` in English words: "July 2025 to June 2026". */
QString fiscalYearText(qint16 month, qint16 year);

} // namespace WXN8_AcctgTables
