#pragma once

#include <QtCore/QString>

namespace common {
class ResourcesGlobal;
}

namespace WXN8_App {

/** The main program's resource settings (base name "App", its locale); the shell sets locale and name. */
common::ResourcesGlobal& appResources();

/** A text of the program's resource group `group`; empty when either is missing. */
QString appText(const QString& group, const QString& id);

/** The program's locale id, "en-us" until the shell sets another. */
QString appLocale();

} // namespace WXN8_App
