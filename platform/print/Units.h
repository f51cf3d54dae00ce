#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>

#include <optional>

namespace platform::print {

/** Twips in one inch, one point and one pixel at 96 dots per inch. */
inline constexpr qint32 kTwipsPerInch = 1440;
inline constexpr qint32 kTwipsPerPoint = 20;
inline constexpr qint32 kTwipsPerPixel = 15;

/**
 * A length written as text: a number with an optional unit "in", "pt", "cm", "mm", "px" or "tw" (twips, also when
 * no unit is given), letter case ignored ("12pt", "0.25in", "-.25in"). Empty when the text holds no number.
 */
std::optional<double> twipsFromText(const QString& text);
/** A length given as a number of twips or as text with a unit; empty when it reads as neither. */
std::optional<qint32> twipsOf(const QVariant& value);

/** A Windows colour value 0x00BBGGRR as a colour, and back. */
QColor colorOf(quint32 value);
quint32 colorValue(const QColor& color);

} // namespace platform::print
