#pragma once

#include <QtCore/QString>

namespace WXN8_PlanData::PlanTexts {

/**
 * The library's text `id` from its resource file (WXN8_PlanData.xml beside the library, or the folder set below),
 * with "%1".."%n" filled from `args`; `english` when the file has no such text.
 */
QString text(const QString& id, const QString& english, const QStringList& args = {});
/** Looks for the resource file in `folder` first; empty means the library's folder. Drops texts already read. */
void setResourceFolder(const QString& folder);

} // namespace WXN8_PlanData::PlanTexts
