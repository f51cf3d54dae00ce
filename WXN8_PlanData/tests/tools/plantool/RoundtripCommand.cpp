// plantool roundtrip FILE OUT: opens FILE and saves it to OUT; status 0 only when both succeed.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"

#include <QtCore/QTextStream>

using WXN8_PlanData::PlanData;

namespace {

int roundtripCommand(const QStringList& args)
{
    if (args.size() != 2)
        return plantool::usageError();
    PlanData plan;
    if (!plantool::openPlan(plan, args.at(0), false))
        return 1;
    try {
        plan.SavePlan(args.at(1));
    } catch (const com::ComError& error) {
        QTextStream(stderr) << "cannot save " << args.at(1) << ": " << error.description() << '\n';
        return 1;
    }
    return 0;
}

const plantool::Command registered("roundtrip", "roundtrip FILE OUT", roundtripCommand);

} // namespace
