#pragma once

#include <QtCore/QtGlobal>

namespace WXN8_Workbook {

/** The tabs of the table and chart views' tab strips, by index. */
enum TableChartTabEnums : qint16 {
    tcPlanned = 0,
    tcActual = 1,
    tcVariance = 2,
    tc1stYearplanned = 3,
    tc2ndYearPlanned = 4,
    tc1stYearActual = 5,
    tc2ndYearActual = 6,
    tc1stYearvariance = 7,
    tc2ndYearVariance = 8,
    tcPreview = 9,
    tcDesign = 10,
};
constexpr int kTabCount = 11;

/** Which tab families a host offers, combined as bits. */
enum TableChartViewEnum : qint32 {
    tcvDefault = 0,
    tcvPlanned = 4,
    tcvActual = 8,
    tcvVariance = 16,
    tcvYear2 = 128,
};

} // namespace WXN8_Workbook
