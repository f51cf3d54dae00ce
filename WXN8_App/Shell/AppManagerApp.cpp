/*
 * Finds an edition's launcher through the machine registry and tells whether it can be started.
 * canRun asks GetAppPath, which builds its key from registryKey. An empty string at either step
 * means there is nothing to start, and canRun then answers false.
 */
#include "WXN8_App/Shell/AppManagerApp.h"

#include "common/RegAPI.h"

#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace WXN8_App {

AppManagerApp::AppManagerApp(QObject* parent) : QObject(parent) {}

QString AppManagerApp::ID() const
{
    return m_editionId + u'.' + m_mode;
}

QString AppManagerApp::registryKey(qint16 coreVersion)
{
    switch (coreVersion) {
    case 8:
        return u"SOFTWARE\\Quendral Software\\8.0"_s;
    case 7:
        return u"SOFTWARE\\Quendral Software\\7.0"_s;
    case 6:
        return u"SOFTWARE\\Quendral Software Inc\\6.0\\Templates"_s;
    default:
        return QString();
    }
}

QString AppManagerApp::GetAppPath() const
{
    const QString key = registryKey(m_coreVersion);
    if (key.isEmpty() || m_editionId.isEmpty())
        return QString();
    QString folder =
        common::RegAPI::GetValue(common::RegAPI::Hive::Machine, key + u'\\' + m_editionId, QString(), QString());
    // Without a registered folder there is no launcher to start (never one at the root of the drive).
    if (folder.isEmpty())
        return QString();
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    return folder + u"/Launcher"_s;
}

bool AppManagerApp::canRun() const
{
    const QFileInfo launcher(GetAppPath());
    // isFile turns away a folder that happens to be called Launcher.
    return !launcher.filePath().isEmpty() && launcher.isFile() && launcher.isExecutable();
}

} // namespace WXN8_App
