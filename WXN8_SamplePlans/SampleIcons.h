#pragma once

#include <QtGui/QIcon>
#include <QtCore/QString>

namespace WXN8_SamplePlans {

/** The library's pictures, drawn here: "plan" (a list entry), "view", "open" and "import". */
namespace SampleIcons {

QIcon icon(const QString& key);

} // namespace SampleIcons

} // namespace WXN8_SamplePlans
