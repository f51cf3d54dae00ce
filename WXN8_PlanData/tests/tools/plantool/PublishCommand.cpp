// plantool publish FILE [OPTIONS]: the publish list of the plan's current outline, freshly built. OPTIONS is the
// option bit set as a decimal number (default 0). Nothing answers for table, chart and tree chart content here.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QTextStream>

#include <exception>

using WXN8_PlanData::PlanData;
using WXN8_PlanData::PlanOutline;

namespace {

int publishCommand(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2)
        return plantool::usageError();
    bool ok = true;
    const qint32 options = args.size() == 2 ? args.at(1).toInt(&ok) : 0;
    if (!ok)
        return plantool::usageError(QStringLiteral("OPTIONS must be a number"));
    PlanData plan;
    if (!plantool::openPlan(plan, args.at(0), false))
        return 1;
    const std::shared_ptr<PlanOutline> outline = plan.Outline();
    if (!outline) {
        QTextStream(stderr) << "the plan has no outline\n";
        return 1;
    }
    try {
        outline->Refresh();
        QTextStream(stdout) << outline->Serialize(options) << '\n';
    } catch (const std::exception& e) {
        QTextStream(stderr) << "publish failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

const plantool::Command registered("publish", "publish FILE [OPTIONS]", publishCommand);

} // namespace
