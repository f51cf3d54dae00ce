// plantool open FILE: the identity of the plan and the error of OpenPlan.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QTextStream>

using namespace Qt::StringLiterals;
using WXN8_PlanData::PlanData;

namespace {

int openCommand(const QStringList& args)
{
    if (args.size() != 1)
        return plantool::usageError();
    PlanData plan;
    // Calls OpenPlan directly instead of plantool::openPlan, because a refused plan is a result to
    // print here and not a reason to stop.
    const bool opened = plan.OpenPlan(args.at(0));
    // Read after OpenPlan, whose error it holds. A null node leaves both error values empty, but
    // their lines are still printed, so the output has the same nine names either way.
    const platform::xml::XmlNode error = plan.Error();
    QTextStream out(stdout);
    out << "OpenPlan=" << (opened ? "True" : "False") << '\n'
        << "PlanType=" << plan.PlanType() << '\n'
        << "MajorVersion=" << plan.MajorVersion() << '\n'
        << "PlanProduct=" << plan.PlanProduct() << '\n'
        << "Version=" << plan.Version() << '\n'
        << "PlanDataStorage=" << plan.PlanDataStorage() << '\n'
        << "PlanLocaleID=" << plan.PlanLocaleID() << '\n'
        << "ErrorNumber=" << (error.isNull() ? QString() : error.selectSingleNode(u"number"_s).text()) << '\n'
        << "ErrorDescription=" << (error.isNull() ? QString() : error.selectSingleNode(u"description"_s).text())
        << '\n';
    // Status 0 means that the report was printed; callers learn from the OpenPlan line whether the
    // plan opened.
    return 0;
}

const plantool::Command registered("open", "open FILE", openCommand);

} // namespace
