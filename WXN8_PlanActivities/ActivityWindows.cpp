/*
 * Opens the reminder windows through one replaceable object, so that the model needs no knowledge
 * of the dialogs. Callers go through current(), which gives the installed object or else the modal
 * default. Each default window is built on the stack, given its data and run to its end before the
 * call returns.
 */
#include "WXN8_PlanActivities/ActivityWindows.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/PlanActivities.h"
#include "WXN8_PlanActivities/frmFire.h"
#include "WXN8_PlanActivities/frmProperties.h"
#include "WXN8_PlanActivities/frmReminders.h"

#include <QtWidgets/QApplication>

namespace WXN8_PlanActivities {

namespace {

QString localeOf(const Activity& activity)
{
    // A reminder that is detached from its list has no locale to ask for and gets the English
    // texts.
    return activity.Parent() ? activity.Parent()->localeID() : QStringLiteral("en-us");
}

/** The library's own modal windows, owned by the active window. */
class ModalActivityWindows : public ActivityWindows
{
public:
    void showList(PlanActivities& list) override
    {
        frmReminders form(list.localeID(), QApplication::activeWindow());
        form.setActivities(&list);
        form.exec();
    }

    void showProperties(Activity& activity) override
    {
        frmProperties form(localeOf(activity), QApplication::activeWindow());
        form.setActivity(&activity);
        form.exec();
    }

    void fire(Activity& activity) override
    {
        frmFire form(localeOf(activity), QApplication::activeWindow());
        form.setActivity(&activity);
        form.exec();
    }
};

ModalActivityWindows& modalWindows()
{
    static ModalActivityWindows windows;
    return windows;
}

ActivityWindows* installed = nullptr;

} // namespace

ActivityWindows& ActivityWindows::current()
{
    return installed ? *installed : modalWindows();
}

ActivityWindows* ActivityWindows::install(ActivityWindows* windows)
{
    ActivityWindows* previous = installed;
    // Only the pointer is kept: the object must outlive its installation, and the caller can put
    // the returned one back afterwards.
    installed = windows;
    return previous;
}

} // namespace WXN8_PlanActivities
