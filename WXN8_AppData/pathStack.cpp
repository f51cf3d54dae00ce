/*
 * Keeps the path in a fixed buffer where each segment starts with "/", next to a count of used
 * characters. Pushing writes behind the count; popping moves it back to the last "/" before it,
 * and the characters left behind are ignored.
 */
#include "WXN8_AppData/pathStack.h"

namespace WXN8_AppData {

pathStack::pathStack()
    : m_buffer(kSize, QLatin1Char(' '))
{
}

void pathStack::AddPath(const QString& NodeName, const QString& ID)
{
    const QString segment = QLatin1Char('/') + (ID.isEmpty() ? NodeName : NodeName + QLatin1Char('.') + ID);
    for (qsizetype i = 0; i < segment.size(); ++i) {
        if (m_used + i < kSize)
            m_buffer[m_used + i] = segment.at(i);
    }
    m_used += segment.size();
}

void pathStack::RemovePath()
{
    const qsizetype from = qMin(m_used, kSize) - 1;
    const qsizetype slash = from >= 0 ? m_buffer.lastIndexOf(QLatin1Char('/'), from) : -1;
    m_used = qMax<qsizetype>(slash, 0);
}

QString pathStack::Path() const
{
    const qsizetype end = qMin(m_used, kSize);
    // Skips the leading slash: "/group.g1" gives "group.g1".
    return end > 1 ? m_buffer.mid(1, end - 1) : QString();
}

} // namespace WXN8_AppData
