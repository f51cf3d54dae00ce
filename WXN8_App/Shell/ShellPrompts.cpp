/*
 * Keeps one process-wide pointer to the prompts in use and falls back to a silent object, so
 * callers of current() need no null check.
 */
#include "WXN8_App/Shell/ShellPrompts.h"

namespace WXN8_App {

namespace {

class SilentPrompts : public ShellPrompts
{
public:
    void Message(const QString&, const QString&, Icon) override {}
    bool Question(const QString&, const QString&) override { return false; }
    FirstRunAnswers FirstRun(bool, bool) override { return {}; }
};

ShellPrompts* g_installed = nullptr;

} // namespace

ShellPrompts& ShellPrompts::current()
{
    static SilentPrompts silent;
    return g_installed ? *g_installed : silent;
}

ShellPrompts* ShellPrompts::install(ShellPrompts* prompts)
{
    // Ownership does not move: the installer keeps its object alive while installed.
    ShellPrompts* previous = g_installed;
    g_installed = prompts;
    return previous;
}

} // namespace WXN8_App
