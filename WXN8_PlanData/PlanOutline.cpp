/*
 * Constructs an outline and releases its borrowed plan on "dispose", in any letter case; Execute
 * returns an empty variant whatever the action.
 */
#include "WXN8_PlanData/PlanOutline.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

PlanOutline::PlanOutline(QObject* parent) : QObject(parent) {}

QVariant PlanOutline::Execute(const QString& Action, const QVariant& /*Args*/)
{
    if (Action.compare(u"dispose"_s, Qt::CaseInsensitive) == 0)
        m_plan = nullptr;
    return QVariant();
}

void PlanOutline::SetNodeTitle(const QString& /*ID*/, const QString& /*Title*/) {}

} // namespace WXN8_PlanData
