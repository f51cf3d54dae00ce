/*
 * Appends text to a string and tracks its reserved size separately, as a multiple of Step. Output
 * and setBuffer check the limits before they touch either field, so a refused call leaves both as
 * they were.
 */
#include "common/StringBuilder.h"

#include "platform/com/ComError.h"

#include <cmath>
#include <limits>

namespace common {

StringBuilder::StringBuilder(QObject* parent)
    : QObject(parent)
{
    Clear();
}

void StringBuilder::OutputLine(const QString& Text)
{
    Output(Text + QStringLiteral("\r\n"));
}

void StringBuilder::Output(const QString& Text)
{
    const qint64 newLength = qint64(m_text.size()) + Text.size();
    if (newLength > std::numeric_limits<qint32>::max())
        throw com::ComError(com::ComError::Overflow);
    // Grows a local copy, so that a throw leaves m_capacity alone: 5000 characters from 2048 take
    // two steps, to 6144.
    qint32 capacity = m_capacity;
    while (newLength > capacity) {
        if (capacity > std::numeric_limits<qint32>::max() - Step)
            throw com::ComError(com::ComError::Overflow);
        capacity += Step;
    }
    if (capacity != m_capacity)
        m_text.reserve(capacity);
    m_text += Text;
    m_capacity = capacity;
}

void StringBuilder::setBuffer(const QString& Text)
{
    // The step count is a 16-bit number, rounded half to even.
    const double steps = std::nearbyint((double(Text.size()) + Step) / Step);
    // 3072 characters give 2.5, rounded to 2 steps, which is 4096 and still enough.
    if (steps > std::numeric_limits<qint16>::max())
        throw com::ComError(com::ComError::Overflow);
    m_capacity = qint32(steps) * Step;
    m_text = Text;
    m_text.reserve(m_capacity);
}

void StringBuilder::Clear()
{
    m_text.clear();
    m_capacity = Step;
    m_text.reserve(Step);
}

} // namespace common
