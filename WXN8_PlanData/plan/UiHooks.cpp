/*
 * Passes library messages to one hook shared by the whole process, or logs them as warnings while
 * no hook is set.
 */
#include "WXN8_PlanData/plan/UiHooks.h"

#include <QtCore/QDebug>

namespace WXN8_PlanData {

namespace {
UiHooks::MessageHook& hook()
{
    static UiHooks::MessageHook current;
    return current;
}
} // namespace

void UiHooks::setMessageHook(MessageHook newHook)
{
    hook() = std::move(newHook);
}

void UiHooks::showMessage(const QString& message)
{
    if (hook()) {
        hook()(message);
        return;
    }
    qWarning().noquote() << message;
}

} // namespace WXN8_PlanData
