#pragma once

#include <QtCore/QString>

#include <functional>

namespace WXN8_PlanData {

/**
 * Questions and messages that library code shows go through here. The default logs the message; the program
 * installs a hook that shows a message box, and tests install one that records.
 */
class UiHooks
{
public:
    using MessageHook = std::function<void(const QString& message)>;

    /** Replaces the message hook; an empty function restores the default (log only). */
    static void setMessageHook(MessageHook hook);
    /** A message with an OK button. */
    static void showMessage(const QString& message);
};

} // namespace WXN8_PlanData
