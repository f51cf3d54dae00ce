/*
 * Starts a table set with null tables and charts until they are set.
 */
#include "WXN8_PlanData/TableSetItem.h"

#include "WXN8_PlanData/IcolCharts.h"
#include "WXN8_PlanData/IcolTables.h"

namespace WXN8_PlanData {

TableSetItem::TableSetItem(QObject* parent) : QObject(parent) {}

TableSetItem::~TableSetItem() = default;

} // namespace WXN8_PlanData
