/*
 * Keeps one unowned process-wide pointer, so an installed object must stay alive until install()
 * replaces it.
 */
#include "WXN8_App/Shell/PlanLifecycle.h"

namespace WXN8_App {

namespace {
PlanLifecycle* g_installed = nullptr;
}

PlanLifecycle* PlanLifecycle::installed()
{
    return g_installed;
}

PlanLifecycle* PlanLifecycle::install(PlanLifecycle* lifecycle)
{
    PlanLifecycle* previous = g_installed;
    g_installed = lifecycle;
    return previous;
}

} // namespace WXN8_App
