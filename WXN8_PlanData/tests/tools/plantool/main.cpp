// Probe for tests and for checking plans by hand: `plantool COMMAND ARGS...`.
// Each command lives in its own file and registers itself through plantool::Command.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <map>

namespace plantool {
namespace {

struct Entry
{
    QString usage;
    CommandFunction run;
};

// The table is a function-local static, built on the first call, so Command objects constructed
// during static initialisation can register in whatever order their source files initialise.
std::map<QString, Entry>& commands()
{
    static std::map<QString, Entry> table;
    return table;
}

} // namespace

Command::Command(const char* name, const char* usage, CommandFunction run)
{
    // A second command of the same name replaces the first. The map's key order is also the order
    // in which usageError lists the commands.
    commands()[QString::fromLatin1(name)] = Entry{QString::fromLatin1(usage), std::move(run)};
}

bool openPlan(WXN8_PlanData::PlanData& plan, const QString& path, bool withData)
{
    if (plan.OpenPlan(path) && (!withData || plan.Data()))
        return true;
    QTextStream(stderr) << "cannot open " << path << '\n';
    return false;
}

int usageError(const QString& message)
{
    QTextStream err(stderr);
    if (!message.isEmpty())
        err << message << '\n';
    err << "usage:\n";
    for (const auto& [name, entry] : commands())
        err << "  plantool " << entry.usage << '\n';
    return 2;
}

} // namespace plantool

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return plantool::usageError();
    const auto found = plantool::commands().find(args.first());
    if (found == plantool::commands().end())
        return plantool::usageError(QStringLiteral("unknown command: ") + args.first());
    return found->second.run(args.mid(1));
}
