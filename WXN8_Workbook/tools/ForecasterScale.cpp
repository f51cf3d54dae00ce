/*
 * Does the chart's arithmetic: picks axis ends from tables, rounds axis values, captions months,
 * spreads growth or a total over months and reads numbers from input. Results depend on the
 * arguments alone, with no state kept between calls. The lower axis end is chosen with the upper
 * one as an argument, so the upper end has to be known first.
 */
#include "WXN8_Workbook/tools/ForecasterScale.h"

#include "platform/com/Variant.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>

namespace WXN8_Workbook {

namespace {

struct Band
{
    double from;
    double to;
    double axis;
};

// Closed ranges of the largest month up to 900; the first that holds it wins.
constexpr Band kSmall[] = {
    {0, 1.1, 1.5},   {1.1, 1.4, 1.75}, {1.4, 1.75, 2},   {1.75, 2.25, 2.5}, {2.25, 3.75, 4}, {3.75, 4.5, 5},
    {4.5, 9, 10},    {9, 13, 15},      {13, 18, 20},     {18, 22, 25},      {22, 28, 30},    {28, 38, 40},
    {38, 45, 50},    {46, 65, 75},     {65, 90, 100},    {90, 135, 200},    {135, 180, 250}, {180, 280, 400},
    {280, 450, 600}, {450, 800, 1000}, {800, 900, 1500},
};

// Above 900, tried in this order: 3 million falls in the fourth-last-but-one band before the wider one.
constexpr Band kLarge[] = {
    {900, 1200, 1500},
    {1200, 1500, 2000},
    {1500, 2500, 3000},
    {2500, 3250, 4000},
    {3250, 5000, 6000},
    {5000, 7000, 8000},
    {7000, 9000, 10000},
    {9000, 10000, 12000},
    {10000, 14000, 15000},
    {14000, 23000, 25000},
    {23000, 28000, 30000},
    {28000, 36000, 45000},
    {36000, 48000, 50000},
    {48000, 65000, 75000},
    {65000, 90000, 100000},
    {90000, 175000, 200000},
    {175000, 275000, 300000},
    {275000, 350000, 400000},
    {350000, 450000, 500000},
    {450000, 700000, 750000},
    {700000, 900000, 1000000},
    {900000, 1500000, 2000000},
    {1500000, 2500000, 3000000},
    {3000000, 4000000, 4000000},
    {2500000, 4500000, 5000000},
    {4500000, 7000000, 7500000},
    {7000000, 9000000, 10000000},
    {9000000, 100000000, 100000000},
};

struct Floor
{
    double bound;
    double axis;
};

// Rows must stay in rising order of bound, because the search stops at the first bound that is not
// below the size.
constexpr Floor kFloors[] = {
    {0.1, -0.25},
    {0.25, -0.5},
    {0.5, -1},
    {1, -1.25},
    {1.75, -2},
    {2.25, -2.5},
    {3.75, -4},
    {4.5, -5},
    {9, -10},
    {13, -15},
    {18, -20},
    {22, -25},
    {28, -30},
    {38, -40},
    {45, -50},
    {65, -75},
    {90, -100},
    {135, -150},
    {180, -200},
    {350, -500},
    {500, -750},
    {750, -1000},
    {1750, -2000},
    {2500, -3000},
    {3000, -4000},
    {4000, -5000},
    {8000, -10000},
    {12000, -15000},
    {25000, -30000},
    {40000, -50000},
    {65000, -75000},
    {90000, -100000},
    {130000, -150000},
    {175000, -200000},
    {250000, -300000},
    {350000, -400000},
    {400000, -500000},
    {500000, -600000},
    {900000, -1000000},
    {4000000, -5000000},
    {5000000, -10000000},
};

} // namespace

double ForecasterScale::AxisMaximum(double m)
{
    if (m == 0)
        return 1000;
    if (m <= 900) {
        // The table leaves 45 to 46 out; it belongs to 50, which is not below it.
        if (m > 45 && m < 46)
            return 50;
        for (const Band& band : kSmall) {
            if (m >= band.from && m <= band.to)
                return band.axis;
        }
        // Only a negative m gets here, since the bands and the case above cover 0 to 900.
        return 1000;
    }
    for (const Band& band : kLarge) {
        if (m >= band.from && m <= band.to)
            return band.axis;
    }
    // Steps of 100 million: 230 million gives 3.3, rounded to 3, so 300 million. Adding 1 first
    // keeps the axis above m, as rounding takes off at most a half.
    return 100000000.0 * com::roundHalfEven(m / 100000000.0 + 1);
}

double ForecasterScale::AxisMinimum(double d, double axisMaximum)
{
    // A d that is small beside the axis is replaced by a quarter of the upper end: -50 against
    // 1000 is under 200, so g becomes -250 and the 350 row gives -500. Only the size of d counts,
    // not its sign.
    const double g = 0.2 * axisMaximum > std::abs(d) ? -0.25 * axisMaximum : d;
    const double size = std::abs(g);
    for (const Floor& floor : kFloors) {
        if (floor.bound >= size)
            return floor.axis;
    }
    return 0;
}

double ForecasterScale::RoundAxisValue(double v)
{
    const double size = std::abs(v);
    // The unit grows with the size: 12345 is rounded to thousands, giving 12000. Up to 1000 the
    // unit is 0, which means no rounding and must not be divided by.
    const double unit = size > 100000 ? 10000 : size > 10000 ? 1000 : size > 1000 ? 100 : 0;
    return unit == 0 ? v : com::roundHalfEven(v / unit) * unit;
}

QString ForecasterScale::MonthCaption(int month, bool useNames)
{
    static const char* const names[] = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!useNames)
        return QString::number(month);
    // Months are not wrapped round: 13 gives an empty name, though it comes back as "13" when
    // names are off. The check also keeps the array index in range.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QVector<double> ForecasterScale::ApplyGrowth(QVector<double> months, int growthPercent)
{
    const double rate = (growthPercent + 100) / 100.0;
    qsizetype first = 0;
    // Leading zero months stay zero, and everything after the first non-zero month is overwritten:
    // 0, 100, 0, 50 at 10 percent becomes 0, 100, 110, 121. If all are zero, nothing changes.
    while (first < months.size() && months[first] == 0)
        ++first;
    for (qsizetype i = first + 1; i < months.size(); ++i)
        months[i] = rate * months[i - 1];
    return months;
}

QVector<double> ForecasterScale::AllocateTotal(double total, int growthPercent, int columns)
{
    // Spread over as many terms as there are columns, so that the months always add up to the total.
    const int count = qMax(1, columns);
    QVector<double> months(count, 0.0);
    if (growthPercent == 0) {
        months.fill(total / count);
        return months;
    }
    const double rate = growthPercent / 100.0 + 1;
    // Adds up the months as multiples of the first: three months at 10 percent give 1 + 1.1 + 1.21
    // = 3.31, so a total of 331 starts at 100, then 110 and 121.
    double sum = 0;
    double power = 1;
    for (int i = 0; i < count; ++i) {
        sum += power;
        power *= rate;
    }
    // At -200 percent the rate is -1 and an even number of terms cancels out; the months are then
    // all zero.
    months[0] = sum == 0 ? 0 : total / sum;
    for (int i = 1; i < count; ++i)
        months[i] = rate * months[i - 1];
    return months;
}

// Reads the number at the start and ignores the rest: "12.5abc" gives 12.5, and "1,200" gives 1
// because a comma ends it. Text that starts otherwise, such as "$5", or a number too large for a
// double gives 0.
double ForecasterScale::LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint16 ForecasterScale::ClampGrowth(const QVariant& input)
{
    qint16 growth = 0;
    try {
        growth = com::CInt(input);
    } catch (const std::exception&) {
        growth = 0;
    }
    // Only the upper end is limited: 1500 becomes 1000, while negative growth passes unchanged.
    return growth > 1000 ? qint16(1000) : growth;
}

} // namespace WXN8_Workbook
