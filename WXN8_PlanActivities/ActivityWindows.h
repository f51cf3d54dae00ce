#pragma once

namespace WXN8_PlanActivities {

class Activity;
class PlanActivities;

/**
 * The three modal windows of the reminders. The library shows its own; a test installs a scripted stand-in for the
 * model's tests and drives the real ones with QTest.
 */
class ActivityWindows
{
public:
    virtual ~ActivityWindows() = default;

    virtual void showList(PlanActivities& list) = 0;
    virtual void showProperties(Activity& activity) = 0;
    virtual void fire(Activity& activity) = 0;

    static ActivityWindows& current();
    /** Installs `windows` (nullptr: the library's own) and returns the previous one. */
    static ActivityWindows* install(ActivityWindows* windows);
};

} // namespace WXN8_PlanActivities
