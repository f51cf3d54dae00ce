#pragma once

#include <QtCore/QString>

namespace common {
class ResourcesGlobal;
}

namespace WXN8_App {

/** The main program's own resource file ("App" beside the program). */
namespace AppResources {

common::ResourcesGlobal& global();
/** The text of item `id` in group `group`; empty when either is missing. */
QString text(const QString& group, const QString& id);

} // namespace AppResources
} // namespace WXN8_App
