#pragma once

#include "WXN8_Workbook/helper/TableChartEnums.h"

#include <QtCore/QtGlobal>

namespace WXN8_Workbook {

/** The month and year column views. */
enum MonthlyViewsEnum : qint32 {
    wbViewFullColumns = 0,
    wbViewFirstYear = 1,
    wbViewYearsOnly = 2,
    wbViewPlanningFocus = 3,
};

/** The scopes of a formula reset. */
enum FormulaResetEnum : qint32 {
    frTableDefault = 0,
    frRow = 1,
    frCell = 2,
};

} // namespace WXN8_Workbook
