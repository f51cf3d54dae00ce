#pragma once

#include "common/ResourcesGlobal.h"

namespace WXN8_HTMLViewer {

/** The library's resource settings: file "HTMLViewer" beside the library, one language for every viewer. */
common::ResourcesGlobal& resourcesGlobal();

/** A file that lies beside the library; empty when there is none. */
QString libraryFile(const QString& name);

} // namespace WXN8_HTMLViewer
