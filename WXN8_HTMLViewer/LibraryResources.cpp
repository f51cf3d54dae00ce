/*
 * Builds the settings object once, on first use, and looks up files in the folder it reports.
 */
#include "WXN8_HTMLViewer/LibraryResources.h"

#include <QtCore/QFileInfo>

namespace WXN8_HTMLViewer {

namespace {
// Only its address counts, passed to moduleFolder().
const int anchor = 0;
}

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global(QStringLiteral("HTMLViewer"), common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

QString libraryFile(const QString& name)
{
    const QString path = resourcesGlobal().LibraryFolder() + u'/' + name;
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace WXN8_HTMLViewer
