#pragma once

#include <QtCore/QString>
#include <QtGui/QIcon>

namespace WXN8_PlanActivities {

/** The windows' pictures, drawn here: "add", "remove", "properties", "activity", "lt" and "bell" (due window). */
QIcon reminderIcon(const QString& key, int size = 16);

} // namespace WXN8_PlanActivities
