#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace WXN8_PlanData {

/**
 * Dotted topic numbers for one walk of an outline in tree order. Numbers follow the previous numbered topic, not
 * the parent: one level deeper starts a new counter under it, back up continues that level's counter, and level 1
 * continues the chapter counter.
 */
class OutlineNumbering
{
public:
    OutlineNumbering();

    /** The number of the next topic at `level` (1 = chapter, "N.0"); "" when the table has no entry for it. */
    QString next(qint16 level);

private:
    struct Entry
    {
        qint32 count = 0;
        QString prefix;
    };

    QList<Entry> m_levels; // entry 0 is never used
    std::optional<qint16> m_previousLevel;
    QString m_previousNumber;
};

} // namespace WXN8_PlanData
