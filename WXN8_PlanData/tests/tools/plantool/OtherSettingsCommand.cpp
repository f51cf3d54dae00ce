// plantool othersettings FILE: the other settings by group, as group, name, type and value, one a line.
#include "PlanToolCommand.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLOtherSettings.h"

#include <QtCore/QTextStream>

using namespace WXN8_PlanData;

namespace {

int otherSettingsCommand(const QStringList& args)
{
    if (args.size() != 1)
        return plantool::usageError();
    PlanData plan;
    // Data() is asked for only after a successful open, and a null result stops here, since it is
    // dereferenced below. Both failures leave through usageError, as bad arguments do.
    if (!plan.OpenPlan(args.at(0)) || !plan.Data())
        return plantool::usageError(QStringLiteral("cannot open ") + args.at(0));
    const auto settings = plan.Data()->OtherSettings();
    QTextStream out(stdout);
    // The outer loop fixes the order of the groups. Item indexes belong to a group, so they start
    // again at 1 for each one.
    for (const PreferencesEnum group : XMLOtherSettings::groupOrder()) {
        for (qint32 i = 1; i <= settings->Count(group); ++i) {
            const auto item = settings->ItemByIndex(group, i);
            if (!item)
                continue;
            // The same type is printed and passed to valueText, so the value column is always
            // formatted for the type shown beside it.
            const qint16 type = item->GetVarType();
            out << XMLOtherSettings::groupName(group) << '\t' << item->Name() << '\t' << type << '\t'
                << ValueItem::valueText(item->Value(), type) << '\n';
        }
    }
    return 0;
}

const plantool::Command registered("othersettings", "othersettings FILE", otherSettingsCommand);

} // namespace
