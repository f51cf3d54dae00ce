#include "WXN8_PlanData/TopicItem.h"

namespace WXN8_PlanData {

TopicItem::TopicItem(QObject* parent) : QObject(parent) {}

} // namespace WXN8_PlanData
