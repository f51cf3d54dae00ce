#pragma once

#include <QtCore/QString>

namespace com {
class ComError;
}

namespace WXN8_PlanData {

/** Logs an error that `step` went on after (category "wxn8.plandata"). */
void logIgnoredError(const com::ComError& error, const QString& step);

} // namespace WXN8_PlanData
