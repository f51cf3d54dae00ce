/*
 * Turns the levels of an outline walk into dotted numbers; next builds on the level and number its
 * previous call left, so each walk needs its own object and topics in tree order.
 */
#include "WXN8_PlanData/outline/OutlineNumbering.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

OutlineNumbering::OutlineNumbering() : m_levels(1) {}

QString OutlineNumbering::next(qint16 level)
{
    if (level == 1) {
        m_levels.resize(2);
        m_levels[1].prefix.clear();
    } else if (m_previousLevel && *m_previousLevel < level) {
        const qint16 previous = *m_previousLevel;
        // Levels the table lacked (below an unnumbered topic) get empty prefixes.
        m_levels.resize(previous + 2);
        Entry& entry = m_levels[previous + 1];
        entry.count = 0;
        // "2.0" loses its last character and gives the prefix "2.", so the next topic is "2.1";
        // below that the prefix is "2.1." and the number "2.1.1".
        entry.prefix = previous == 1 ? m_previousNumber.chopped(qMin<qsizetype>(1, m_previousNumber.size()))
                                     : m_previousNumber + u'.';
    }

    QString number;
    if (level >= 1 && level < m_levels.size()) {
        Entry& entry = m_levels[level];
        ++entry.count;
        number = entry.prefix + QString::number(entry.count);
        if (level == 1)
            number += u".0"_s;
    }
    m_previousLevel = level;
    m_previousNumber = number;
    return number;
}

} // namespace WXN8_PlanData
