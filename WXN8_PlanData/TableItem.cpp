/*
 * Forwards the parent to QObject, which deletes the item with it.
 */
#include "WXN8_PlanData/TableItem.h"

namespace WXN8_PlanData {

TableItem::TableItem(QObject* parent) : QObject(parent) {}

} // namespace WXN8_PlanData
