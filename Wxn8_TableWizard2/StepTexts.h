#pragma once

#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace Wxn8_TableWizard2 {

/** The answers of an option array: elements 1 to the upper bound; error 13 when the value is no array of texts. */
QStringList answersOf(const QVariant& texts);

/** The remembered position of the context's key, or 0 (none, or no key). */
qint16 rememberedChoice();
/** Keeps `index` under the context's key; nothing without a key. */
void rememberChoice(qint16 index);
/** A run-log line through the context's document: "key", a tab and "(n)". */
void logStep(const QString& key, qint32 number);

} // namespace Wxn8_TableWizard2
