#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace Wxn8_SettingRZK::PlanValues {

/** The stored value of a plan setting; an empty value when the plan has none. */
QVariant setting(const QString& name);
/** The stored value of a plan setting; error 91 when the plan has none, as reading a missing item does. */
QVariant requiredSetting(const QString& name);
bool hasSetting(const QString& name);
/** Adds the plan setting or replaces its value. */
void setSetting(const QString& name, const QVariant& value);
/** The value of an other setting of group `type`; an empty value when the group has none. */
QVariant otherSetting(qint32 type, const QString& name);
/** A value as the resource texts show it: text as it is, numbers plainly, true and false as "True" and "False". */
QString text(const QVariant& value);
/** A stored value read as true or false; empty, null and unreadable values read as false. */
bool isTrue(const QVariant& value);
/** "Ready": the setting exists and its "_IsReady" companion is true (a missing companion reads as false). */
bool isReady(const QString& name);
/** The setting exists and its "_IsModified" companion is true (a missing companion reads as false). */
bool isModified(const QString& name);
/** Done: the question does not apply, or it has been answered. */
bool isDone(const QString& name);
/** Re-qualifies the current outline, as after an answer that changes which items qualify. */
void refreshOutline();

} // namespace Wxn8_SettingRZK::PlanValues
