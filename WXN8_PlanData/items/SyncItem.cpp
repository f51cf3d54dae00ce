/*
 * Registers SyncItem under its class name and defines its constructor and destructor.
 */
#include "WXN8_PlanData/items/SyncItem.h"

#include "platform/com/ClassRegistry.h"

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.SyncItem", SyncItem);

SyncItem::SyncItem(QObject* parent) : QObject(parent) {}

SyncItem::~SyncItem() = default;

} // namespace WXN8_PlanData
