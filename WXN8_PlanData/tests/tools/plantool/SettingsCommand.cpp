// plantool settings FILE: every plan setting as name, type and value, one a line.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QTextStream>

using WXN8_PlanData::PlanData;

namespace {

int settingsCommand(const QStringList& args)
{
    if (args.size() != 1)
        return plantool::usageError();
    PlanData plan;
    // A plan that does not open or has no data leaves through usageError, so Data() can be
    // dereferenced below.
    if (!plan.OpenPlan(args.at(0)) || !plan.Data())
        return plantool::usageError(QStringLiteral("cannot open ") + args.at(0));
    const auto settings = plan.Data()->PlanSettings();
    QTextStream out(stdout);
    // Indexes start at 1, and an index without an item gives no line.
    for (qint32 i = 1; i <= settings->Count(); ++i) {
        const auto item = settings->ItemByIndex(i);
        if (!item)
            continue;
        const qint16 type = item->GetVarType();
        // Uses plainValueText, where othersettings uses valueText. The type selects how the value
        // is turned into text: a company name of type 8 prints as R&D <North>, a tax rate of type
        // 14 as 0.19.
        out << item->Name() << '\t' << type << '\t' << WXN8_PlanData::ValueItem::plainValueText(item->Value(), type)
            << '\n';
    }
    return 0;
}

const plantool::Command registered("settings", "settings FILE", settingsCommand);

} // namespace
