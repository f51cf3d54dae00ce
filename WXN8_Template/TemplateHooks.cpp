/*
 * Holds one process-wide hook pointer without owning it; install hands back the previous one for
 * restoring.
 */
#include "WXN8_Template/TemplateHooks.h"

namespace WXN8_Template {

namespace {
TemplateHooks* g_hooks = nullptr;
}

TemplateHooks* TemplateHooks::installed()
{
    return g_hooks;
}

TemplateHooks* TemplateHooks::install(TemplateHooks* hooks)
{
    TemplateHooks* previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

} // namespace WXN8_Template
