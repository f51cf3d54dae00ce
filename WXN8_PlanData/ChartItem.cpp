/*
 * Builds a chart item that only passes its parent to QObject.
 */
#include "WXN8_PlanData/ChartItem.h"

namespace WXN8_PlanData {

ChartItem::ChartItem(QObject* parent) : QObject(parent) {}

} // namespace WXN8_PlanData
