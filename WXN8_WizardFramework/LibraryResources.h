#pragma once

#include "common/ResourcesGlobal.h"

#include <QtCore/QString>

namespace WXN8_WizardFramework {

/** The library's resource settings: file "WizardFramework", looked for in ResourceFolder first, then beside us. */
common::ResourcesGlobal& resourcesGlobal();

/** A text of the library's resource file, loaded afresh for each lookup; empty when missing. */
QString resourceText(const QString& id);

/** The help file named by the last Init. */
QString helpFile();
void setHelpFile(const QString& path);

} // namespace WXN8_WizardFramework
