/*
 * Converts variant keys to text and reads numbers from the start of free text. leadingNumber
 * compacts the text, measures the longest numeric prefix and converts just that part; leadingLong
 * rounds its result to an integer. Text without a leading number yields 0 rather than an error.
 */
#include "WXN8_PlanData/items/ItemValueText.h"

#include "platform/com/Variant.h"

namespace WXN8_PlanData::ItemValueText {

QString keyText(const QVariant& value)
{
    if (com::isEmpty(value) || com::isNull(value))
        return QString();
    return com::CStr(value);
}

double leadingNumber(const QString& text)
{
    // Blanks, tabs and line feeds are skipped anywhere, then the longest decimal number prefix is read.
    QString compact;
    // Removing blanks first joins digits that they separate: "1 2.5 kg" becomes "12.5kg" and reads
    // as 12.5.
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact += c;
    }
    qsizetype end = 0;
    const qsizetype size = compact.size();
    auto isDigit = [&](qsizetype i) { return i < size && compact[i] >= QLatin1Char('0') && compact[i] <= QLatin1Char('9'); };
    if (end < size && (compact[end] == QLatin1Char('+') || compact[end] == QLatin1Char('-')))
        ++end;
    // Set by a digit on either side of the point, so "-.5" counts as a number while "-" or "."
    // alone gives 0.
    bool digits = false;
    while (isDigit(end)) {
        ++end;
        digits = true;
    }
    if (end < size && compact[end] == QLatin1Char('.')) {
        ++end;
        while (isDigit(end)) {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (end < size && (compact[end].toUpper() == QLatin1Char('E') || compact[end].toUpper() == QLatin1Char('D'))) {
        qsizetype exponent = end + 1;
        if (exponent < size && (compact[exponent] == QLatin1Char('+') || compact[exponent] == QLatin1Char('-')))
            ++exponent;
        if (isDigit(exponent)) {
            compact[end] = QLatin1Char('e');
            end = exponent;
            while (isDigit(end))
                ++end;
        }
    }
    bool ok = false;
    const double value = compact.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

qint32 leadingLong(const QString& text)
{
    // "2.5" gives 2 and "3.5" gives 4.
    return com::CLng(QVariant(leadingNumber(text)));
}

} // namespace WXN8_PlanData::ItemValueText
