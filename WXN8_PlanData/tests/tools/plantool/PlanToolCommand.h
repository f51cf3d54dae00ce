#pragma once

#include <QtCore/QStringList>

#include <functional>

namespace WXN8_PlanData {
class PlanData;
}

namespace plantool {

/** A command of the probe: its arguments after the command word; returns the exit status (2 for bad arguments). */
using CommandFunction = std::function<int(const QStringList& args)>;

/** Registers a command; the usage line is printed when no command matches. */
struct Command
{
    Command(const char* name, const char* usage, CommandFunction run);
};

int usageError(const QString& message = QString());

/** Opens the plan, with its data when `withData`; on failure says "cannot open PATH" on standard error. */
bool openPlan(WXN8_PlanData::PlanData& plan, const QString& path, bool withData = true);

} // namespace plantool
