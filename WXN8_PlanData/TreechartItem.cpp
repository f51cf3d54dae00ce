#include "WXN8_PlanData/TreechartItem.h"

namespace WXN8_PlanData {

TreechartItem::TreechartItem(QObject* parent) : QObject(parent) {}

} // namespace WXN8_PlanData
