/*
 * Turns dotted version texts into lists of numbers and orders them part by part. The text-level
 * tests go through parse first, so a text it turns down never reaches compare.
 */
#include "WXN8_Update/Engine/Versions.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace WXN8_Update::Versions {

std::optional<QList<quint32>> parse(const QString& text)
{
    // At most nine digits keep each part at 999999999 or less, which fits quint32, so toUInt
    // cannot overflow.
    static const QRegularExpression pattern(u"^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"_s);
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    QList<quint32> parts;
    for (const QString& part : text.split(u'.'))
        parts.append(part.toUInt());
    return parts;
}

bool isVersion(const QString& text)
{
    return parse(text).has_value();
}

int compare(const QList<quint32>& a, const QList<quint32>& b)
{
    const qsizetype count = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Comparing numbers puts {8, 10} after {8, 9}: at i = 1, 10 against 9 returns 1, where
        // text order would say the opposite.
        const quint32 left = i < a.size() ? a.at(i) : 0;
        const quint32 right = i < b.size() ? b.at(i) : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

bool atLeast(const QString& text, const QString& minimum)
{
    const auto version = parse(text);
    const auto least = parse(minimum);
    return version && least && compare(*version, *least) >= 0;
}

bool isNewer(const QString& offered, const QString& installed)
{
    const auto newer = parse(offered);
    const auto older = parse(installed);
    // An edition without a recorded version takes any offered one.
    return newer && (!older || compare(*newer, *older) > 0);
}

} // namespace WXN8_Update::Versions
