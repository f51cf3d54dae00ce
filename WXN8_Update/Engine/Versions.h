#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace WXN8_Update {

/** Versions of dot-separated whole numbers ("8.0.2", "2.00"), compared part by part as numbers. */
namespace Versions {

/** The parts of a version of one to four whole numbers; nothing for any other text ("1 & x", "8.", "..\x"). */
std::optional<QList<quint32>> parse(const QString& text);
bool isVersion(const QString& text);
/** Negative, zero or positive as `a` is older, the same or newer; missing parts count as 0 ("8.1" = "8.1.0"). */
int compare(const QList<quint32>& a, const QList<quint32>& b);
/** True when both texts are versions and `text` is at least `minimum`. */
bool atLeast(const QString& text, const QString& minimum);
/** True when `offered` is a version newer than `installed` (or `installed` is no version at all). */
bool isNewer(const QString& offered, const QString& installed);

} // namespace Versions
} // namespace WXN8_Update
