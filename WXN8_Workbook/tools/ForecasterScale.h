#pragma once

#include <QtCore/QString>
#include <QtCore/QVector>

namespace WXN8_Workbook {

/** The forecaster's arithmetic: its axis scale, its month names and how growth and a total spread over months. */
class ForecasterScale
{
public:
    /** The top of the value axis for the largest month (never below it); 1000 for no data. */
    static double AxisMaximum(double dataMaximum);
    /** The bottom of the value axis: a negative band under zero, 0 for minima beyond the table. */
    static double AxisMinimum(double dataMinimum, double axisMaximum);
    /** An axis label's value rounded to a multiple of 100, 1000 or 10000 by its size. */
    static double RoundAxisValue(double value);
    /** "Jan".."Dec" for 1..12, empty for other months; the number itself without names. */
    static QString MonthCaption(int month, bool useNames);
    /** Each month after the first non-zero one becomes growth-times the one before it. */
    static QVector<double> ApplyGrowth(QVector<double> months, int growthPercent);
    /** Spreads the total over the columns by the growth rate so that the months add up to it. */
    static QVector<double> AllocateTotal(double total, int growthPercent, int columns);
    /** The leading number of a text: sign, digits, a decimal point and an exponent; 0 when there is none. */
    static double LeadingNumber(const QString& text);
    /** A 16-bit growth rate from a text or number, halves to even; 0 when it does not convert; at most 1000. */
    static qint16 ClampGrowth(const QVariant& input);
};

} // namespace WXN8_Workbook
