// plantool outline FILE [GROUP]: the refreshed outline of a relationship group ("main" or the plan's current
// one when none is named), one node a line: level, number, type, id, title.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QTextStream>

using namespace WXN8_PlanData;

namespace {

int outlineCommand(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2)
        return plantool::usageError();
    PlanData plan;
    if (!plantool::openPlan(plan, args.at(0), false))
        return 1;
    std::shared_ptr<PlanOutline> outline = plan.Outline();
    if (args.size() == 2) {
        const auto outlines = plan.outlineCollection();
        outline = outlines ? outlines->Item(args.at(1)) : nullptr;
        const auto store = std::dynamic_pointer_cast<IData2>(plan.Data());
        if (!outline || !store) {
            QTextStream(stderr) << "no relationship group " << args.at(1) << '\n';
            return 1;
        }
        // Children are read from the store's current group: make it the one shown.
        plan.Data()->setParentChild(store->ParentChildCollection()->Item(args.at(1)));
    }
    if (!outline) {
        QTextStream(stderr) << "the plan has no outline\n";
        return 1;
    }
    outline->Refresh();
    QTextStream out(stdout);
    for (const auto& node : outline->Nodes()->items()) {
        out << node->Level() << '\t' << node->OutlineNumber() << '\t' << Helper::NodeTypeName(node->NodeType()) << '\t'
            << node->ID() << '\t' << node->Title() << '\n';
    }
    return 0;
}

const plantool::Command registered("outline", "outline FILE [GROUP]", outlineCommand);

} // namespace
