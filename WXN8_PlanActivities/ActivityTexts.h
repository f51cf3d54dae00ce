#pragma once

#include <QtCore/QString>

#include <memory>

namespace common {
class Resources;
}

namespace WXN8_PlanActivities {

/**
 * The library's texts: "PlanActivities.xml" beside the library, by the localized lookup, read anew on every request.
 * Without the file every text is empty.
 */
namespace ActivityTexts {

std::shared_ptr<common::Resources> load(const QString& localeId);

} // namespace ActivityTexts

} // namespace WXN8_PlanActivities
