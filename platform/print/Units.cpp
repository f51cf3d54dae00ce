/*
 * Turns lengths written as text or numbers into twips, and converts between packed colour numbers
 * and QColor. twipsOf passes strings to twipsFromText and reads other values as twips already; an
 * empty optional reports a value that cannot be read.
 */
#include "platform/print/Units.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::print {

std::optional<double> twipsFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // A sign counts only as the first character. "-.25in" splits into -0.25 and "in", giving -360
    // twips.
    while (end < trimmed.size() && (trimmed.at(end).isDigit() || trimmed.at(end) == u'.' ||
                                    (end == 0 && (trimmed.at(0) == u'-' || trimmed.at(0) == u'+'))))
        ++end;
    bool ok = false;
    const double number = trimmed.left(end).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QString unit = trimmed.mid(end).trimmed().toLower();
    double factor = 1;
    if (unit.isEmpty() || unit == u"tw"_s || unit == u"twip"_s || unit == u"twips"_s)
        factor = 1;
    else if (unit == u"in"_s || unit == u"\""_s)
        factor = kTwipsPerInch;
    else if (unit == u"pt"_s)
        factor = kTwipsPerPoint;
    else if (unit == u"cm"_s)
        factor = kTwipsPerInch / 2.54;
    else if (unit == u"mm"_s)
        factor = kTwipsPerInch / 25.4;
    else if (unit == u"px"_s)
        factor = kTwipsPerPixel;
    else
        return std::nullopt;
    return number * factor;
}

std::optional<qint32> twipsOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        const auto twips = twipsFromText(value.toString());
        if (!twips)
            return std::nullopt;
        return qint32(std::lround(*twips));
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return qint32(std::lround(number));
}

QColor colorOf(quint32 value)
{
    // Red is the lowest byte and the top byte is ignored: 0x0080FF gives red 255, green 128, blue
    // 0.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Alpha is dropped, so a translucent colour comes back opaque from colorOf.
quint32 colorValue(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace platform::print
