/*
 * Registers the class under its public name and builds instances whose store reference starts out
 * empty.
 */
#include "WXN8_PlanData/plan/PlanXMLHelper.h"

#include "WXN8_PlanData/interfaces/IData.h"

#include "platform/com/ClassRegistry.h"

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.PlanXMLHelper", PlanXMLHelper);

PlanXMLHelper::PlanXMLHelper(QObject* parent) : QObject(parent) {}

} // namespace WXN8_PlanData
