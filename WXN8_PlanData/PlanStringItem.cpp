#include "WXN8_PlanData/PlanStringItem.h"

namespace WXN8_PlanData {

PlanStringItem::PlanStringItem(QObject* parent) : QObject(parent) {}

} // namespace WXN8_PlanData
