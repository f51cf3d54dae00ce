#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_App::Publish {

/**
 * The steps of a job that failed, recorded while it lives (the latest one made records): the job tells the user
 * once it ends, naming the item of the plan each failure belongs to.
 */
class StepFailures
{
public:
    StepFailures() : m_outer(s_current) { s_current = this; }
    ~StepFailures() { s_current = m_outer; }
    StepFailures(const StepFailures&) = delete;
    StepFailures& operator=(const StepFailures&) = delete;

    /** Records a failure under the item the job is at; nothing when no job records. */
    static void record(const QString& reason)
    {
        if (!s_current)
            return;
        const QString line = s_current->m_item.isEmpty() ? reason : s_current->m_item + QStringLiteral(": ") + reason;
        if (!s_current->m_lines.contains(line))
            s_current->m_lines << line;
    }
    /** The item of the plan the job is at from now on; empty for the document as a whole. */
    static void setItem(const QString& title)
    {
        if (s_current)
            s_current->m_item = title;
    }
    /** One line per item and reason, in the order met. */
    QStringList lines() const { return m_lines; }

private:
    StepFailures* m_outer;
    QString m_item;
    QStringList m_lines;
    static inline StepFailures* s_current = nullptr;
};

} // namespace WXN8_App::Publish
