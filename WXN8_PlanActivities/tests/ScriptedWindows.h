/*
 * Replaces the real windows during a test: each request is logged and may be answered by script,
 * so nothing opens on screen.
 */
#pragma once

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/ActivityWindows.h"

#include <QtCore/QStringList>

#include <functional>

namespace WXN8_PlanActivities::tests {

/** Records the windows the model opens; the due window may answer "Don't show this again". */
class ScriptedWindows : public ActivityWindows
{
public:
    // Keeps whatever install returns so that the destructor can put it back. Nested instances must
    // therefore end in reverse order.
    ScriptedWindows() { m_previous = install(this); }
    ~ScriptedWindows() override { install(m_previous); }

    void showList(PlanActivities&) override { shown << QStringLiteral("list"); }
    void showProperties(Activity& activity) override
    {
        shown << QStringLiteral("properties ") + activity.ID();
        if (onProperties)
            onProperties(activity);
    }
    void fire(Activity& activity) override
    {
        shown << QStringLiteral("fire ") + activity.ID();
        if (dontShowAgain) {
            activity.setActive(false);
            activity.setDirty(true);
        }
    }

    // Entries in call order, such as "properties x2".
    QStringList shown;
    bool dontShowAgain = false;
    std::function<void(Activity&)> onProperties;

private:
    ActivityWindows* m_previous = nullptr;
};

} // namespace WXN8_PlanActivities::tests
