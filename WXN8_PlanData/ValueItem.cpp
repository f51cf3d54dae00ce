/*
 * Hands the parent to QObject; the fields take their header defaults.
 */
#include "WXN8_PlanData/ValueItem.h"

namespace WXN8_PlanData {

ValueItem::ValueItem(QObject* parent) : QObject(parent) {}

} // namespace WXN8_PlanData
