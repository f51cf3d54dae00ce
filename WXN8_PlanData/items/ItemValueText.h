#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

/** Small value-to-text rules shared by the reminder and task status items. */
namespace WXN8_PlanData::ItemValueText {

/** The key as text; "" for an empty or null value. */
QString keyText(const QVariant& value);
/** The number at the start of the text (blanks ignored, 0 when none), as VB's Val reads it. */
double leadingNumber(const QString& text);
/** leadingNumber rounded half to even to a 32-bit integer; raises overflow (6) out of range. */
qint32 leadingLong(const QString& text);

} // namespace WXN8_PlanData::ItemValueText
